// The programming popup: the developers' tool window, shown in developer mode. Buttons for the
// user-interface reload, dumps and documentation, test saves and loads, the automatic tests, and
// fixed main-window sizes for trying screen layouts; the random tests' settings and the packages'
// developer aids (ProgDeveloperAids: labels and entries only developers want, off by default) and
// the leaders and tolerances of the toolkit route's DWG/DXF export (ProgACadLeaders, off by
// default) in "ZR" preferences ("Prog...") kept by its check boxes.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// What the editing tools, the diagnostics and the main window offer the popup; each registers
// its part. A button whose work is not registered is disabled.
struct ProgrammingHooks {
    void (*dumpEnums)(const char* path);
    void (*openAllPkgPopups)();
    void (*docClasses)();
    void (*docMethods)();
    void (*showColorsTest)();
    void (*saveTestDrawing)();
    void (*loadTestDrawing)();
    void (*removeTestDrawing)();
    int32_t (*testInsertObjs)();
    int32_t (*testTbSettingsStep)();
    int32_t (*testRandomStep)();
    int32_t (*testAllStep)();
    void (*stopAutoTest)();
    void (*setDeveloperWindowSize)(int32_t size);
    void (*refreshToolboxTabs)();
};
void SetProgrammingHooks(const ProgrammingHooks& hooks);
const ProgrammingHooks& GetProgrammingHooks();

void OpenProgrammingPopup();
void BuildProgrammingPopup();
void ReopenProgrammingPopup(double x, double y, float width, float height);
// Any of the check boxes changed: all their preferences are stored and pref.dat written.
void SaveProgPrefs();
int ChooseTestScreenSize(ZrWidget setting, const char* item, const char* name);
// The main window's size for a size number (1 to 3), 28 pixels lower for the taskbar; 0 by 0
// for any other number.
void TestScreenSize(int32_t number, int32_t taskbar, int32_t* width, int32_t* height);
// The last chosen size number (0 before the first choice).
int32_t GetTestScreenSize();
// The preferences in the order of their check boxes.
constexpr int32_t kProgPrefCount = 9;
const char* ProgPrefName(int32_t index);
const char* ProgPrefCheckBox(int32_t index);
