// The kernel's control-panel tabs: general, visualization and JPG. Every tab registers its
// widgets under its package and the window "TabbedControlPanel"; the general tab also reads and
// stores the visualization tab's "StepDropDownList" and "StepDF".
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// What the general and visualization tabs store through modules not in the kernel yet; each
// registers its part. Unset: the autosave settings are greyed, the move step and the rotation
// step are kept in their preferences ("ZRObjectMoveStepDF", "SnapperBasicAngle") only, and the
// drawing-window steps (regrid, refresh, measures, print-out frames, updates) are left out.
struct ControlPanelHooks {
    int32_t (*IsAutoSaveActive)();
    int32_t (*GetAutoSaveMinutes)();
    void (*StartAutoSave)(int32_t minutes);
    void (*StopAutoSave)();
    double (*GetObjectMoveStep)();
    void (*SetObjectMoveStep)(double metres);
    void (*PutRotateStep)(double radians);
    void (*RegridWindowObjects)();
    void (*RefreshWindow)();
    void (*UpdateMeasures)();
    void (*ClearPrintOutFramePrinters)();
    void (*FlushUpdates)();
};
void SetControlPanelHooks(const ControlPanelHooks& hooks);
const ControlPanelHooks& GetControlPanelHooks();

void BuildGeneralTab(const char* package, const char* window, ZrWidget page);
void RefreshGeneralTab(ZrWidget page);
int32_t ApplyGeneralTab(ZrWidget page);
void CloseGeneralTab(ZrWidget page);

void BuildVisualizationTab(const char* package, const char* window, ZrWidget page);
void RefreshVisualizationTab(ZrWidget page);
int32_t ApplyVisualizationTab(ZrWidget page);
void ResetVisualizationTab();
void UpdateCountPriceCheckBoxes();

void BuildJpgTab(const char* package, const char* window, ZrWidget page);
void RefreshJpgTab(ZrWidget page);
int32_t ApplyJpgTab(ZrWidget page);
void ResetJpgTab();
// The "StdCommon" preference "JpgCompression": 85 when absent or 0.
int32_t ReadJpgQuality();
// The preset a quality shows: "Low", "Medium", "High" or "Max".
const char* JpgPresetFor(int32_t quality);

// The import settings tab: its hooks and the DWG model-space unit that follows the length unit.
void BuildImportSettingsTab(const char* package, const char* window, ZrWidget page);
void RefreshImportSettingsTab(ZrWidget page);
int32_t ApplyImportSettingsTab(ZrWidget page);
void ImportSettingsTabSelected(ZrWidget page);
const char* DefaultACadModelSpaceUnit();
// The model-space unit item (drawing units per metre) that stands for a length-unit kind.
const char* ACadModelSpaceUnitOf(int32_t distUnit);
// The DWG/DXF scale items every dialog of those drawings offers, the last opening a field for
// a scale of the user's own; the model-space units, each with its label's text key, its item
// (drawing units in one metre) and its length in metres.
inline constexpr const char* kACadCustomScale = "...";
inline constexpr const char* kACadScaleItems[] = {"1", "50", "100", kACadCustomScale};
struct ACadUnitItem {
    const char* key;
    const char* item;
    double metres;
};
inline constexpr ACadUnitItem kACadUnitItems[] = {{"MM", "1000", 0.001},
                                                  {"CM", "100", 0.01},
                                                  {"DM", "10", 0.1},
                                                  {"METER", "1", 1},
                                                  {"FOOT", "3.2808398950", 0.3048},
                                                  {"INCHES", "39.3700787401", 0.0254}};

// The stored move step (0.05 metres when none is) and rotation step (15 degrees when none is).
double CurrentObjectMoveStep();
double CurrentSnapperBasicAngle();
// Removes, in every package, the remembered printer choices (names holding "Windows" and "Pr").
void ClearPrinterPrefs();
