// The program's entry: brings the kernel, the installation settings, the preferences and the main
// window and the packages up in the start-up order and runs the main loop inside the crash guard;
// the program ends through QuitProgram with the loop's result. Steps whose subsystems do not exist
// yet (symbols of the snapper model, tools and class layer, the toolbox and crash information)
// are absent, not faked.
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/arch/win32/sysdep/os/guard.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/os/stackdump.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/ui/console.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/startup.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/crash.h"
#include "kernel/basic/crashreport.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/config.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/autosave.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/progend.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/crashinfo.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/commands.h"
#include "kernel/prog/draw/pkgstart.h"
#include "kernel/prog/draw/randtest.h"
#include "kernel/prog/draw/startres.h"
#include "kernel/prog/draw/toolbox.h"
#include "kernel/ui/main/control.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "kernel/ui/popup/objmove.h"

ZR_SOURCE_NAME("kernel/prog/draw/main");

namespace {

// Autosave and the control panel ask the current drawing, dragging, undo and the drawing window.
void RegisterDrawingWindowUsers()
{
    AutoSaveHooks autosave {};
    autosave.isAutoSavePending = IsAutosavePending;
    autosave.setAutoSavePending = SetAutosavePending;
    autosave.isDragging = [] { return GetAnimation() ? 1 : 0; };
    autosave.isUndoing = IsUndoing;
    SetAutoSaveHooks(autosave);

    CommonPrefHooks prefs = GetCommonPrefHooks();
    prefs.IsDrawingCompressed = GetCompress;
    prefs.SetDrawingCompression = SetCompress;
    prefs.InvalidatePrice = InvalidatePrice;
    SetCommonPrefHooks(prefs);

    // The packages, started before, may have registered their steps already (the frames' printers).
    ControlPanelHooks panel = GetControlPanelHooks();
    panel.IsAutoSaveActive = IsAutoSaveActive;
    panel.GetAutoSaveMinutes = GetAutoSaveMinutes;
    panel.StartAutoSave = StartAutoSave;
    panel.StopAutoSave = StopAutoSave;
    panel.GetObjectMoveStep = GetObjectMoveStep;
    panel.SetObjectMoveStep = SetObjectMoveStep;
    panel.RegridWindowObjects = [] { RegridViewObjects(GetCurWindow()); };
    panel.RefreshWindow = [] {
        if (CanvasWindow* w = GetCurWindow()) RefreshWindow(w);
    };
    panel.FlushUpdates = [] { FlushUpdates(); };
    panel.PutRotateStep = [](double radians) {
        PutRotateStep(GetBasicClass(), radians * 180.0 / 3.141592653589793);
    };
    SetControlPanelHooks(panel);
}

}  // namespace

// OLE lives as long as the process.
static ZrOleScope gOleScope;

static void MakeTempDir()
{
    char path[200];
    mSafeSPrintf(path, "%s/tt", GetUserDataDir());
    if (!MakeParentDirs(path)) ZR_ERROR("ERROR", "Can't create directory %s", GetUserDataDir());
}

static void ParseModeSwitches()
{
    if (ZrHasArgument("dev")) SetDeveloperMode(1, 0);
    if (ZrHasArgument("debug")) SetDeveloperMode(0, 1);
    if (ZrHasArgument("user")) SetDeveloperMode(0, 0);
}

static int RunMainLoop() { return ZrNotifyMainLoop(ZrGetMainWindow()); }

extern "C" int __stdcall WinMain(ZrInstance instance, ZrInstance, char*, int showCommand)
{
    ZrSetProgramInstance(instance, showCommand);
    ZrInitNotices();
    ZrSplitCommandLine();
    RegisterHomeDirs();
    ZrExcludeFromErrorReporting();

    // A second start hands its drawing to the running program and ends.
    const char* document = ZrGetDocumentName();
    if (document && ZrHandOverToRunningInstance(document)) return 0;

    MakeTempDir();
    ParseModeSwitches();
    if (IsDeveloperMode() || IsDebugUser()) ZrOpenConsole(instance, showCommand);
    BasicInit();

    int prefsLoaded = LoadPrefs(1);
    SetConfigExitHook(&QuitProgram);
    LoadConfig("config.dat");
    ZrInitControls();
    InitProgramKernel();

    LoadProgramResources();

    RegisterMainMenuCommands();
    RegisterProgramCommands();
    BuildMainWindow();
    // Housekeeping waits until the window shows.
    RemoveOldTempFiles();
    // The drawing's seat, before any package loads: the toolbox shows 30 pixels per model metre.
    CreateCurDrawing(GetDevicePixelsPerMeter() / 30);
    ZrSetDrawingFileVersionSource(GetDrawingFileVersion);
    ZrSetPdfCreatorVersionSource([] { return static_cast<int>(GetDrawingFileVersion()); });

    while (!prefsLoaded) prefsLoaded = LoadPrefs(0);

    ZrSetFloatControlWord();
    LoadPackages();
    ShowActiveToolbox();
    // The main package gives the title from now on.
    UpdateMainWindowTitle();
    MinimizeRsLangStrings();
    PutCurFileName("");
    ShowPkgsStartDialog();
    AddPkgsUserPathPrefs();
    // What a killed save left needs no later save of the same file to go.
    RemoveStaleSaveFilesAtStart();
    // A report gathers its files in the per-user data folder and goes out as a mail that the
    // user sends from the mail program's compose window.
    SetCrashReportComposer(ComposeCrashReport);
    SetCrashFileFolders(GetDataHomeDir, GetUserDataDir);
    AddCrashReportCallback(AttachCrashFiles);
    InitCrashInfo();
    RegisterCrashMail();
    RegisterDrawingWindowUsers();
    LoadAutoSavePrefs();
    OfferAutoSaveRecovery();
    FillSystemMenu();
    RefreshInfoControl();
    FocusMainWindow();
    StartRandomTestFromCommandLine();

    ZrSetFloatControlWord();
    QuitProgram(ZrRunGuarded(RunMainLoop, CrashFilter, ShowExceptionBox, 1));
}
