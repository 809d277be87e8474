// The 3D tab: the automatic camera's direction and height, the ambient light's colour and
// brightness, the spotlight, the background and the floor. The settings live in eleven
// "StdCommon" preferences whose names begin with "AutoCamera"; the tab also edits the import
// defaults of its neighbour, the import settings tab.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct CanvasWindow;

// The automatic camera's settings as one record; the texts are owned.
struct AutoCameraSettings {
    int32_t ambientBrightness;
    char* ambientColor;
    int32_t spotlightBrightness;
    int32_t angle;  // degrees
    double height;  // metres
    int32_t autoHeight;
    int32_t red, green, blue;
    int32_t floor;
    char* background;
};
// Stores every absent preference with its default and writes pref.dat.
void EnsureAutoCameraDefaults();
// The settings from the preferences, an absent one as its default (nothing is stored).
AutoCameraSettings* GetAutoCameraSettings();
void PutAutoCameraSettings(const AutoCameraSettings* settings);
void FreeAutoCameraSettings(AutoCameraSettings* settings);

void BuildThreeDTab(const char* package, const char* window, ZrWidget page);
void RefreshThreeDTab(ZrWidget page);
int32_t ApplyThreeDTab(ZrWidget page);
int ResetThreeDTab(ZrWidget button);

// The angle map: nine cells of the 100 by 100 picture, in rows from the top left.
constexpr int32_t kAngleCells = 9;
int32_t CameraAngleOfCell(int32_t cell);
// The cell a press at p hits, or -1 outside every cell.
int32_t CameraAngleCellAt(PointValue p);
// The cell of an angle: the one carrying it, else cell 0.
int32_t CameraAngleCellFor(int32_t angle);
// The current cell (-1 before the first refresh); selecting redraws the map.
int32_t GetCameraAngleCell();
void SelectCameraAngle(int32_t angle);
intptr_t CameraAnglePressSlot(CanvasWindow* w, PointValue p);
intptr_t DrawCameraAngleSlot(CanvasWindow* w);
void DeleteCameraAngleWindow();

// The height field's and the slider's reactions; 0 to 17 metres on a slider of 0 to 100.
double ClampCameraHeight(double metres);
int32_t CameraHeightSliderPos(double metres);

// The surface colour chooser of the materials (popup "ZR" "SurfaceSelectRGB"), registered by
// its owner. Unset: the tab's browse button stays disabled.
void SetSurfaceSelectRGBOpener(void (*show)());
