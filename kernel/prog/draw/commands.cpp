#include "kernel/prog/draw/commands.h"

#include <cmath>
#include <cstdint>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/basic/error.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/custom/hud/objpicture.h"
#include "kernel/custom/test/random.h"
#include "kernel/prog/draw/randtest.h"
#include "kernel/prog/draw/toolbox.h"
#include "kernel/rswidget/toolbar.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/angle.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/popup/emfexport.h"

ZR_SOURCE_NAME("kernel/prog/draw/commands");

namespace {

template <void (*F)()> int32_t Run()
{
    F();
    return 0;
}
template <int32_t (*F)(int32_t), int32_t kFlag> int32_t RunFlag() { return F(kFlag); }
template <int32_t (*F)()> void Call() { F(); }

// A View toggle: the flag flips, the drawing is drawn again, and the item shows the flag's state.
template <void (*Set)(int), int (*Get)()> int32_t Toggle()
{
    Set(!Get());
    RedrawCurWindow();
    return 0;
}
template <int (*Get)()> int32_t Checked() { return Get(); }

// The file commands save the previews of drawings and groups as 200 by 200 pictures.
int32_t GroupPicture(const char* path, Snapper* obj)
{
    return SaveGroupBitmap(path, obj, 200, 200);
}
int32_t DrawingPicture(const char* path) { return SaveDrawingBitmap(path, 200, 200); }

void RotateBy(double degrees) { RotateSelectionBy(static_cast<int32_t>(std::lround(degrees))); }

// Quitting ends the main loop; the program's end then runs the quit callbacks and closes the
// windows.
void EndMainLoop() { ZrPostQuit(); }

const DrawingCommands kCanvasCommands = [] {
    DrawingCommands c {};
    c.cut = Call<MenuCut>;
    c.copy = Call<MenuCopy>;
    c.copyToFile = CopyToFileCmd;
    c.deleteObj = Call<MenuDelete>;
    c.crop = CropCmd;
    c.group = Call<MenuGroup>;
    c.unGroup = Call<MenuUnGroup>;
    c.alignDistribute = DistributeCmd;
    c.alignReplicate = ReplicateCmd;
    c.undo = Call<MenuUndo>;
    c.redo = Call<MenuRedo>;
    c.newDrawing = Call<MenuNew>;
    c.open = Call<MenuOpen>;
    c.print = Call<MenuPrint>;
    c.save = Call<MenuSave>;
    c.paste = Call<MenuPaste>;
    c.pasteAgain = Call<PasteAgain>;
    c.pasteFromFileAgain = Call<PasteFromFileAgain>;
    c.pasteRefCopyAgain = Call<PasteRefCopyAgain>;
    c.zoomExtents = ZoomExtents;
    c.zoomRectFromContextMenu = ZoomRectTool;
    return c;
}();

// The wheel and the zoom keys step along the Scale menu's ladder; a dropped object repeats the
// toolbox selection it came from.
const WindowClassHooks kWindowHooks = [] {
    WindowClassHooks h {};
    h.stepScale = NextScaleStep;
    h.roundScale = RoundScale;
    h.repeatToolboxSelection = RepeatToolboxSelection;
    h.resetPasteOffset = ResetPasteOffset;
    h.stopAutoTest = StopAutoTest;
    return h;
}();

}  // namespace

void RegisterProgramCommands()
{
    // File menu.
    PutMenuCommand("NewMenuItem", Run<NewCmd>);
    PutMenuCommand("OpenMenuItem", Run<OpenCmd>);
    PutMenuCommand("SaveMenuItem", Run<SaveCmd>);
    PutMenuCommand("SaveAsMenuItem", Run<SaveAsCmd>);
    PutMenuCommand("SendToMenuItem", Run<SendToCmd>);
    PutMenuCommand("CreateArchiveMenuItem", Run<CreateArchiveCmd>);
    PutMenuCommand("ExportToEMFMenuItem", Run<ExportToEmfCmd>);
    PutMenuCommand("ExportToACadMenuItem", Run<ExportToDwgCmd>);
    PutMenuCommand("ExportToVRMLMenuItem", Run<ExportToVrmlCmd>);
    PutMenuCommand("ImportFromACadMenuItem", Run<ImportFromDwgCmd>);
    PutMenuCommand("ImportFromDrawingImageMenuItem", Run<ImportDrawingImageCmd>);
    PutMenuCommand("CompanyPreferencesMenuItem", Run<CompanyPreferencesCmd>);
    PutMenuCommand("PrintMenuItem", Run<PrintCmd>);
    PutMenuCommand("ProgrammingMenuItem", Run<OpenProgrammingPopup>);
    PutMenuCommand("QuitMenuItem", Run<QuitCmd>);
    SetOpenDrawingFileCommand(OpenDrawingPath);
    SetQuitFunction(EndMainLoop);

    // Edit menu and the context menu's pastes.
    PutMenuCommand("CutMenuItem", Run<CutCmd>);
    PutMenuCommand("CopyMenuItem", Run<CopyCmd>);
    PutMenuCommand("CopyToFileMenuItem", Run<CopyToFileCmd>);
    PutMenuCommand("PasteMenuItem", RunFlag<PasteCmd, 0>);
    PutMenuCommand("PasteFromFileMenuItem", RunFlag<PasteFromFileCmd, 0>);
    PutMenuCommand("PasteRefCopyMenuItem", RunFlag<PasteRefCopyCmd, 0>);
    PutMenuCommand("PasteAgain", RunFlag<PasteCmd, 1>);
    PutMenuCommand("PasteFromFileAgain", RunFlag<PasteFromFileCmd, 1>);
    PutMenuCommand("PasteRefCopyAgain", RunFlag<PasteRefCopyCmd, 1>);
    PutMenuCommand("PasteFileAgain", RunFlag<PasteRememberedFile, 1>);
    PutMenuCommand("DeleteMenuItem", Run<DeleteCmd>);
    PutMenuCommand("CropMenuItem", Run<CropCmd>);

    // Arrange menu.
    PutMenuCommand("GroupMenuItem", Run<GroupCmd>);
    PutMenuCommand("UnGroupMenuItem", Run<UnGroupCmd>);
    PutMenuCommand("AlignLeftMenuItem", Run<AlignLeftCmd>);
    PutMenuCommand("AlignRightMenuItem", Run<AlignRightCmd>);
    PutMenuCommand("AlignUpMenuItem", Run<AlignUpCmd>);
    PutMenuCommand("AlignDownMenuItem", Run<AlignDownCmd>);
    PutMenuCommand("AlignDistributeMenuItem", Run<DistributeCmd>);
    PutMenuCommand("ReplicateMenuItem", Run<ReplicateCmd>);
    PutMenuCommand("RedrawMenuItem", Run<RedrawCurWindow>);

    // View menu: what the drawing shows.
    PutMenuCommand("AssemblePartsMenuItem",
                   Toggle<SetAssemblePartsVisible, GetAssemblePartsVisible>, nullptr,
                   Checked<GetAssemblePartsVisible>);
    PutMenuCommand("MeasurePartsMenuItem", Toggle<SetMeasurePartsVisible, GetMeasurePartsVisible>,
                   nullptr, Checked<GetMeasurePartsVisible>);
    PutMenuCommand("LineDrawingPartsMenuItem",
                   Toggle<SetLineDrawingPartsVisible, GetLineDrawingPartsVisible>, nullptr,
                   Checked<GetLineDrawingPartsVisible>);
    PutMenuCommand("DrawingHelpMenuItem", Toggle<SetDrawingHelpVisible, GetDrawingHelpVisible>,
                   nullptr, Checked<GetDrawingHelpVisible>);
    PutMenuCommand("ZRWallPartsMenuItem", Toggle<SetWallPartsVisible, GetWallPartsVisible>, nullptr,
                   Checked<GetWallPartsVisible>);
    PutMenuCommand("3DPartsMenuItem", Toggle<Set3DPartsVisible, Get3DPartsVisible>, nullptr,
                   Checked<Get3DPartsVisible>);

    // Scale and Angle menus.
    PutMenuCommand("ScaleExtentsMenuItem", Run<ZoomExtents>);
    PutMenuCommand("ScaleRectMenuItem", Run<ZoomRectTool>);
    PutMenuCommand("AnglePopupMenuItem", Run<OpenAnglePopup>);
    AngleMenuHooks angle {};
    angle.RotateBy = RotateBy;
    angle.SetAngle = RotateSelectionTo;
    SetAngleMenuHooks(angle);

    // The toolbox model behind the System and Company menus and the main window's layout.
    ToolboxMenuHooks toolbox {};
    toolbox.GetActiveToolboxGroup = GetActiveToolboxGroup;
    toolbox.ActivateToolboxGroup = [](const char* group) { ActivateToolboxGroup(group); };
    toolbox.SelectToolboxTab = [](const char* package) { SelectToolboxPkg(package); };
    SetToolboxMenuHooks(toolbox);
    MainWindowToolboxHooks layout {};
    layout.GetToolboxTabWidth = GetToolboxTabWidth;
    layout.GetToolboxGroupBarHeight = GetToolboxGroupBarHeight;
    layout.RefreshToolboxes = RefreshAllToolboxes;
    SetMainWindowToolboxHooks(layout);

    // The canvas's context menu and keys run the same handlers as the menus.
    SetDrawingCommands(&kCanvasCommands);
    SetWindowClassHooks(&kWindowHooks);
    ObjCursorHooks cursor {};
    cursor.refreshAnglePopup = RefreshAnglePopup;
    cursor.resetAnglePopup = ResetAnglePopup;
    cursor.setStretchStarted = SetStretchStarted;
    cursor.repeatLastPaste = [] { RepeatLastPaste(); };
    cursor.zoomStep = StepScale;
    cursor.stopAutoTest = StopAutoTest;
    SetObjCursorHooks(cursor);
    SetBarSelectionSource([]() -> void* { return GetSelectObj(); });

    // The file commands' routes to the EMF export and the preview pictures.
    ExportRoutes routes {};
    routes.prepareEmfExport = OpenExportEmfPopup;
    routes.saveGroupBitmap = GroupPicture;
    routes.saveDrawingBitmap = DrawingPicture;
    SetExportRoutes(routes);

    RegisterRandomTestCommands();
    RegisterToolboxJoins();
}
