// The programming popup.
#include "kernel/ui/popup/develop.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resdoc.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/dump.h"
#include "kernel/core/grid.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/popup/autoload.h"

ZR_SOURCE_NAME("kernel/ui/popup/develop");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Programming";

constexpr const char* kPrefs[kProgPrefCount][2] = {
    {"ProgAdjustForTaskbar", "TaskbarCheck"},
    {"ProgRandTest3D", "RandTest3DCheck"},
    {"ProgRandTestReload", "RandTestReloadCheck"},
    {"ProgRandTestHidePopups", "RandTestHidePopupsCheck"},
    {"ProgRandTestScreenUpdate", "RandTestScreenUpdateCheck"},
    {"ProgRandTestDetailedLog", "RandTestDetailedLogCheck"},
    {"ProgRandTestAllGroups", "RandTestAllGroupsCheck"},
    {"ProgDeveloperAids", "DeveloperAidsCheck"},
    {"ProgACadLeaders", "ACadLeadersCheck"},
};

ProgrammingHooks gHooks;
int32_t gScreenSize = 0;
// Per test button: whether it has defined all classes in this run.
bool gDefinedTbSettings = false;
bool gDefinedRandom = false;
bool gDefinedAll = false;

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

int Reload(ZrWidget)
{
    ReloadUserInterface();
    return 0;
}
int Dump(ZrWidget)
{
    DumpAll();
    return 0;
}
int DocEnum(ZrWidget)
{
    char path[512];
    snprintf(path, sizeof path, "%s/enum_dump", GetUserDataDir());
    if (gHooks.dumpEnums) gHooks.dumpEnums(path);
    return 0;
}
int DocRs(ZrWidget)
{
    if (gHooks.openAllPkgPopups) gHooks.openAllPkgPopups();
    DocRsReport();
    return 0;
}
int DocClass(ZrWidget)
{
    if (gHooks.docClasses) gHooks.docClasses();
    return 0;
}
int DocMethods(ZrWidget)
{
    if (gHooks.docMethods) gHooks.docMethods();
    return 0;
}
int Colors(ZrWidget)
{
    if (gHooks.showColorsTest) gHooks.showColorsTest();
    return 0;
}
int AutoLoad(ZrWidget)
{
    ShowAutoLoadPopup();
    RunPopupCallback(kPkg, "AutoLoad");
    return 0;
}
int SaveTest(ZrWidget)
{
    if (View* view = GetCurView()) DebugGrid(view);
    if (gHooks.saveTestDrawing) gHooks.saveTestDrawing();
    return 0;
}
int LoadTest(ZrWidget)
{
    if (gHooks.loadTestDrawing) gHooks.loadTestDrawing();
    return 0;
}
int RemoveTest(ZrWidget)
{
    if (gHooks.removeTestDrawing) gHooks.removeTestDrawing();
    return 0;
}
int LoadAll(ZrWidget)
{
    InitAllPkgs();
    LoadAllPkgs();
    DefineAllLazyClasses();
    return 0;
}
int CrashNil(ZrWidget)
{
    zprintf("%s\n", GetRs("ZRProgramming", "CrashNilNotify"));
    // A write through a null pointer: the crash guard takes it like any failure of the program.
    volatile int* nil = nullptr;
    *nil = 1;
    return 0;
}
int NoAction(ZrWidget) { return 0; }
int TestInsert(ZrWidget)
{
    if (gHooks.testInsertObjs) ZrPutIdleWork(gHooks.testInsertObjs, 10, "TestInsertObjs");
    return 0;
}
void QueueTest(bool* defined, int32_t (*step)(), const char* name)
{
    if (!step) return;
    if (!*defined) {
        DefineAllLazyClasses();
        *defined = true;
    }
    ZrPutIdleWork(step, 10, name);
}
int TestTbSettings(ZrWidget)
{
    QueueTest(&gDefinedTbSettings, gHooks.testTbSettingsStep, "TestTbSettings");
    return 0;
}
int TestRandom(ZrWidget)
{
    QueueTest(&gDefinedRandom, gHooks.testRandomStep, "TestRandom");
    return 0;
}
int TestAll(ZrWidget)
{
    QueueTest(&gDefinedAll, gHooks.testAllStep, "TestAll");
    return 0;
}
int StopTest(ZrWidget)
{
    if (gHooks.stopAutoTest) gHooks.stopAutoTest();
    return 0;
}
void PrefBoxChanged(ZrWidget, const char*, const char*) { SaveProgPrefs(); }

struct Button {
    const char* name;
    int (*press)(ZrWidget);
    bool offered;  // false: its work is not registered
};

}  // namespace

void SetProgrammingHooks(const ProgrammingHooks& hooks) { gHooks = hooks; }
const ProgrammingHooks& GetProgrammingHooks() { return gHooks; }

const char* ProgPrefName(int32_t index)
{
    return index >= 0 && index < kProgPrefCount ? kPrefs[index][0] : "";
}
const char* ProgPrefCheckBox(int32_t index)
{
    return index >= 0 && index < kProgPrefCount ? kPrefs[index][1] : "";
}

int32_t GetTestScreenSize() { return gScreenSize; }

void OpenProgrammingPopup()
{
    if (!Find("Window")) BuildProgrammingPopup();
    ZrPopupShow(Find("Window"));
}

void BuildProgrammingPopup()
{
    ScriptDialogWindow look;
    look.place = kScriptInKernel;
    look.positionMode = 5;
    const ScriptDialogFrame frame = BeginScriptDialog(kPkg, kPopup, "popup/develop.res",
                                                      &ReopenProgrammingPopup, nullptr, look);
    ZrWidget window = frame.window, control = frame.control;
    const Button buttons[] = {
        {"ReloadButton", &Reload, true},
        {"DumpButton", &Dump, true},
        {"DocEnumButton", &DocEnum, gHooks.dumpEnums != nullptr},
        {"DocRsButton", &DocRs, true},
        {"DocClassButton", &DocClass, gHooks.docClasses != nullptr},
        {"DocMethodsButton", &DocMethods, gHooks.docMethods != nullptr},
        {"ShowColorsButton", &Colors, gHooks.showColorsTest != nullptr},
        {"AutoLoadDrawingsButton", &AutoLoad, true},
        {"SaveTest", &SaveTest, true},
        {"LoadTest", &LoadTest, gHooks.loadTestDrawing != nullptr},
        {"RemoveTest", &RemoveTest, gHooks.removeTestDrawing != nullptr},
        {"LoadAll", &LoadAll, true},
        {"CrashNil", &CrashNil, true},
        {"DebugBreak", &NoAction, false},
        {"PopupTest", &NoAction, true},
        {"UserCB", &NoAction, true},
        {"TestInsert", &TestInsert, gHooks.testInsertObjs != nullptr},
        {"TestTbSettings", &TestTbSettings, gHooks.testTbSettingsStep != nullptr},
        {"TestRandom", &TestRandom, gHooks.testRandomStep != nullptr},
        {"TestAll", &TestAll, gHooks.testAllStep != nullptr},
        {"StopTest", &StopTest, gHooks.stopAutoTest != nullptr},
    };
    for (const Button& b : buttons) {
        ResetRSWidgetProps();
        ZrWidget button = CreateRSButton(kPkg, kPopup, b.name, control, b.press);
        Put(b.name, button);
        if (!b.offered) ZrEnableWidget(button, 0);
    }
    ResetRSWidgetProps();
    ZrWidget sizes = CreateRSSetting(kPkg, kPopup, "ResSetting", control, &ChooseTestScreenSize);
    Put("ResSetting", sizes);
    if (gScreenSize > 0) ZrSelectSettingIndex(sizes, gScreenSize - 1);
    for (const auto& pref : kPrefs) {
        ResetRSWidgetProps();
        ZrWidget box = CreateRSCheckBox(kPkg, kPopup, pref[1], control, &PrefBoxChanged);
        Put(pref[1], box);
        ZrSetNonXCheckBoxWidget2(box, "1", GetPrefINT(kPkg, pref[0]) ? 1 : 0, 0);
    }
    for (const char* message : {"RandTestMessage", "Test"}) {
        ResetRSWidgetProps();
        Put(message, CreateRSMessage(kPkg, kPopup, message, control));
    }
    ClearForthDict();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ReopenProgrammingPopup(double x, double y, float, float)
{
    BuildProgrammingPopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

void SaveProgPrefs()
{
    for (const auto& pref : kPrefs) {
        ZrWidget box = Find(pref[1]);
        PutPrefINT(kPkg, pref[0], box && ZrGetNonXCheckBoxWidget(box, "1") ? 1 : 0);
    }
    SavePrefs();
}

void TestScreenSize(int32_t number, int32_t taskbar, int32_t* width, int32_t* height)
{
    static constexpr int32_t kSizes[][2] = {{800, 600}, {1024, 768}, {1280, 1024}};
    *width = 0;
    *height = 0;
    if (number >= 1 && number <= 3) {
        *width = kSizes[number - 1][0];
        *height = kSizes[number - 1][1];
    }
    if (taskbar) *height -= 28;
}

int ChooseTestScreenSize(ZrWidget, const char*, const char* name)
{
    const int32_t number = name ? atoi(name) : 0;
    // Only the three sizes the script offers change the window.
    if (number == gScreenSize || number < 1 || number > 3) return 0;
    gScreenSize = number;
    ZrWidget main = ZrGetWidget("ZR", "Main", "Window");
    ZrWidget taskbar = Find("TaskbarCheck");
    int32_t width = 0;
    int32_t height = 0;
    TestScreenSize(number, taskbar && ZrGetNonXCheckBoxWidget(taskbar, "1"), &width, &height);
    if (main) {
        RectValue r = ZrGetWidgetRect(main);
        r.width = width;
        r.height = height;
        ZrSetWidgetRect(main, r);
    }
    if (gHooks.setDeveloperWindowSize) gHooks.setDeveloperWindowSize(number);
    ReloadUserInterface();
    if (gHooks.refreshToolboxTabs) gHooks.refreshToolboxTabs();
    return 0;
}
