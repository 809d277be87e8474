#include "kernel/prog/draw/commands.h"

#include <cmath>
#include <cstdint>

#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/mirror.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/window/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/autosave.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/develop.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/group.h"
#include "kernel/core/input/dispatch.h"
#include "kernel/core/input/update.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/filefilter.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/status.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/view.h"
#include "kernel/custom/autoload.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/display.h"
#include "kernel/custom/hud/hud.h"
#include "kernel/custom/hud/objpicture.h"
#include "kernel/custom/snaptools.h"
#include "kernel/pkg/pkg.h"
#include "kernel/prog/draw/handles.h"
#include "kernel/prog/draw/hud.h"
#include "kernel/prog/draw/randtest.h"
#include "kernel/prog/draw/sizesel.h"
#include "kernel/prog/draw/slots.h"
#include "kernel/prog/draw/toolbox.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/toolbar.h"
#include "kernel/ui/main/mainwin.h"
#include "kernel/ui/main/menus.h"
#include "kernel/ui/popup/angle.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/develop.h"
#include "kernel/ui/popup/editrespopup.h"
#include "kernel/ui/popup/emfexport.h"
#include "kernel/ui/popup/externalfiles.h"
#include "kernel/ui/popup/measure.h"
#include "kernel/ui/popup/shadows.h"
#include "kernel/ui/popup/visible.h"
#include "kernel/ui/test/random.h"
#include "std/common/background/drawimage.h"
#include "std/common/reseditdb.h"
#include "std/common/stdui.h"
#include "std/common/t3d/camera/openglscene.h"
#include "std/common/t3d/render/render.h"

ZR_SOURCE_NAME("kernel/prog/draw/commands");

namespace {

template <void (*F)()> int32_t Run()
{
    F();
    return 0;
}
// A command of the main window's menus that changes the drawing window: it runs under the wait
// cursor and is followed by the update step that the canvas's own input gets, which draws what
// the command queued.
template <void (*F)()> int32_t RunAndUpdate()
{
    int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    F();
    FlushUpdates();
    if (pushed) ZrPopCursor();
    return 0;
}
template <int32_t (*F)(int32_t), int32_t kFlag> int32_t RunFlag() { return F(kFlag); }

// The drawing's external files; the popup takes no call.
void OpenExternalFilesPopup()
{
    OpenExternalFiles();
    RunPopupCallback("ZR", "ExternalFiles");
}

// The resource editor as the standard package's entry opens it: the new languages it makes join
// the control panel's list.
void OpenResourceEditor()
{
    InstallNewLanguageHook();
    OpenEditRes();
    RunPopupCallback("ZR", "EditRes");
}
template <int32_t (*F)()> void Call() { F(); }

// A View toggle: the flag flips, the objects hear that the drawing type changed (parts shown
// by the flag are hidden or shown), the drawing is drawn again, the toolboxes whose entries
// show such parts are rebuilt, and the item shows the flag's state.
template <void (*Set)(int), int (*Get)(), bool kFlush, const char*... kPages> int32_t Toggle()
{
    Set(!Get());
    View* view = GetCurView();
    if (view) NotifyDrawingTypeChanged(view);
    RedrawCurWindow();
    (RefreshToolbox(kPages), ...);
    // The pages' entries changed in place (greyed or not): what they erased is drawn again at
    // once, the rest of the page as it stands.
    if (sizeof...(kPages) > 0)
        if (View* toolbox = GetCurToolboxView()) FlushRedraw(toolbox);
    if (kFlush && view) FlushRedraw(view);
    return 0;
}
constexpr char kSuperDraw[] = "StdCommonSuperDraw";
constexpr char kHouse[] = "StdCommonHouse";
constexpr char kStdCommon[] = "StdCommon";
template <int (*Get)()> int32_t Checked() { return Get(); }

// The View menu's drawing lock flips the setting, unless input is blocked just then; the main
// window's listener rebuilds the toolboxes whose entries lock with it.
int32_t ToggleDrawingLock()
{
    if (!IsInputBlocked()) SetSuperDrawLocked(IsSuperDrawLocked() ? 0 : 1);
    return 0;
}
int32_t DrawingLockChecked() { return IsSuperDrawLocked() ? 1 : 0; }
void RefreshLockedPages(int32_t)
{
    RefreshToolbox(kHouse);
    RefreshToolbox(kStdCommon);
}

// The file commands save the previews of drawings and groups as 200 by 200 pictures.
int32_t GroupPicture(const char* path, Snapper* obj)
{
    return SaveGroupBitmap(path, obj, 200, 200);
}
int32_t DrawingPicture(const char* path) { return SaveDrawingBitmap(path, 200, 200); }

void RotateBy(double degrees) { RotateSelectionBy(static_cast<int32_t>(std::lround(degrees))); }
// The Angle menu's plain numbers set the angle as a finished turn, one undo step, not the drag
// that an animated turn starts.
void SetAngle(double degrees) { SetSelectionAngle(static_cast<int32_t>(std::lround(degrees))); }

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
    c.canGroup = CanGroupCmd;
    c.canUnGroup = CanUnGroupCmd;
    c.canDistribute = CanDistributeCmd;
    c.canReplicate = CanReplicateCmd;
    c.canZoomRect = HasRectZoomTool;
    c.renderCameraPicture = RenderCamera;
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
    h.hideOverlays = HideHudOverlays;
    h.showOverlays = ShowHudOverlays;
    h.stopAutoTest = StopAutoTest;
    return h;
}();

// The object cursor's control keys and the block keys of the edit commands run the main menu's
// items, as their shortcuts there do.
struct MenuKey {
    int32_t key;
    const char* item;
};
constexpr MenuKey kCursorMenuKeys[] = {
    {3, "CopyMenuItem"},     {7, "GroupMenuItem"},  {8, "DeleteMenuItem"},  {14, "NewMenuItem"},
    {15, "OpenMenuItem"},    {16, "PrintMenuItem"}, {19, "SaveMenuItem"},   {21, "UnGroupMenuItem"},
    {22, "PasteMenuItem"},   {24, "CutMenuItem"},   {25, "RedoMenuItem"},   {26, "UndoMenuItem"},
    {127, "DeleteMenuItem"}, {266, "CopyMenuItem"}, {267, "PasteMenuItem"}, {268, "CutMenuItem"},
};

// The visibility popup's four flags are the View menu's.
int32_t AssemblyShown() { return GetAssemblePartsVisible(); }
void ShowAssembly(int32_t on) { SetAssemblePartsVisible(on); }
int32_t MeasuresShown() { return GetMeasurePartsVisible(); }
void ShowMeasures(int32_t on) { SetMeasurePartsVisible(on); }
int32_t DrawingHelpShown() { return GetDrawingHelpVisible(); }
void ShowDrawingHelp(int32_t on) { SetDrawingHelpVisible(on); }
int32_t WallPartsShown() { return GetWallPartsVisible(); }
void ShowWallParts(int32_t on) { SetWallPartsVisible(on); }

// The programming popup's size choice: the main window was given the size just before.
void RememberDeveloperWindowSize(int32_t)
{
    ZrWidget main = ZrGetWidget("ZR", "Main", "Window");
    if (!main) return;
    RectValue r = ZrGetWidgetRect(main);
    SetDeveloperWindowSize(static_cast<int32_t>(r.width), static_cast<int32_t>(r.height));
}

// The symbol dump goes where its writer puts it, the installation folder.
void DumpSymbolRegistry(const char*) { DumpEnums(GetCurDrawing()); }
void ShowColorsTest() { ShowColorChart(GetCurDrawing()); }

void InsertAtPoint(Snapper* obj, double x, double y) { AutoInsertAtPos(obj, MakePoint(x, y), 0); }

int32_t IsReadingDrawing() { return IsLoadingDrawing(); }
// The renderer content marker is inserted once its class exists.
int32_t HasImport3DRoute() { return GetExportRoutes().import3D ? 1 : 0; }
int32_t HasRpcObjectClass() { return GetClass("StdCommon", "RPCObject") ? 1 : 0; }
int32_t IsShiftOrCtrlDown() { return ZrIsShiftOrCtrl() ? 1 : 0; }
int32_t IsAssemblyVisible() { return GetAssemblePartsVisible(); }
void InterruptRecalc() { SetRecalcInterrupted(1); }

}  // namespace

void RunCursorMenuKey(int32_t key)
{
    for (const MenuKey& k : kCursorMenuKeys)
        if (k.key == key) {
            RunMenuCommand(k.item);
            return;
        }
}

void RegridAndRefresh()
{
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    RegridViewObjects(w);
    RefreshWindow(w);
}

void ShowScalePart()
{
    if (View* view = GetCurView()) SetScaleStatusText(GetViewScale(view));
}

void NotifyCurViewDrawingType()
{
    if (View* view = GetCurView()) NotifyDrawingTypeChanged(view);
}

int32_t ChooseAutoSaveCopy(char* path, int32_t* filterIndex, const char* initialFolder)
{
    strpseq* filters = AddDrawingFilters(NewStrPSeq(4), 1);
    int index = *filterIndex;
    char* chosen = ChooseFileWithPreview(path, filters, &index, initialFolder);
    DeleteStrPSeq(filters);
    *filterIndex = index;
    return chosen && *chosen ? 1 : 0;
}

// The File menu and the main loop's start.
static void RegisterFileMenu()
{
    // File menu.
    PutMenuCommand("NewMenuItem", Run<NewCmd>);
    PutMenuCommand("OpenMenuItem", Run<OpenCmd>);
    PutMenuCommand("SaveMenuItem", Run<SaveCmd>);
    PutMenuCommand("SaveAsMenuItem", Run<SaveAsCmd>);
    PutMenuCommand("SendToMenuItem", Run<SendToCmd>);
    PutMenuCommand("CreateArchiveMenuItem", Run<CreateArchiveCmd>);
    PutMenuCommand("ExportToEMFMenuItem", Run<ExportToEmfCmd>);
    PutMenuCommand("ExportToACadMenuItem", Run<ExportToDwgCmd>, HasDwgExportRoute);
    PutMenuCommand("ExportToVRMLMenuItem", Run<ExportToVrmlCmd>);
    PutMenuCommand("ImportFromACadMenuItem", Run<ImportFromDwgCmd>, HasDwgImportRoute);
    PutMenuCommand("ImportFromDrawingImageMenuItem", Run<ImportDrawingImageCmd>);
    PutMenuCommand("ImportFrom3DMenuItem", Run<Import3DCmd>, HasImport3DRoute);
    PutMenuCommand("ImportFromRPCMenuItem", Run<InsertRpcObjectCmd>, HasRpcObjectClass);
    PutMenuCommand("CompanyPreferencesMenuItem", Run<CompanyPreferencesCmd>, HasCompanyPreferences);
    PutMenuCommand("PrintMenuItem", Run<PrintCmd>, HasPrintDialog);
    PutMenuCommand("ProgrammingMenuItem", Run<OpenProgrammingPopup>);
    // The resource editor under the programming window, whichever package is the main one.
    PutMenuCommand("ResEditLabel", Run<OpenResourceEditor>);
    PutMenuCommand("ExternalReferencesMenuItem", Run<OpenExternalFilesPopup>);
    PutMenuCommand("QuitMenuItem", Run<QuitCmd>);
    SetOpenDrawingFileCommand(OpenDrawingPath);
    // The main loop's start: the command line's drawing (or one another start hands over), the
    // load test, the first scale of a start without a drawing, and the programming window.
    ZrSetOpenDocumentHook([](const char* path) { OpenDrawingFile(path); });
    ZrSetLoadTestHook(TestLoad);
    ZrSetNoDocumentHook([] { SetDrawingScale(50); });
    ZrSetProgrammingWindowHook(OpenProgrammingPopup);
    SetQuitFunction(EndMainLoop);
}

// The Edit menu and the context menu's pastes.
static void RegisterEditMenu()
{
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
}

// The Arrange menu and the strip's selection tools.
static void RegisterArrangeMenu()
{
    // Arrange menu.
    PutMenuCommand("GroupMenuItem", RunAndUpdate<GroupCmd>, CanGroupCmd);
    PutMenuCommand("UnGroupMenuItem", RunAndUpdate<UnGroupCmd>, CanUnGroupCmd);
    PutMenuCommand("AlignLeftMenuItem", RunAndUpdate<AlignLeftCmd>, CanAlignCmd);
    PutMenuCommand("AlignRightMenuItem", RunAndUpdate<AlignRightCmd>, CanAlignCmd);
    PutMenuCommand("AlignUpMenuItem", RunAndUpdate<AlignUpCmd>, CanAlignCmd);
    PutMenuCommand("AlignDownMenuItem", RunAndUpdate<AlignDownCmd>, CanAlignCmd);
    PutMenuCommand("AlignDistributeMenuItem", Run<DistributeCmd>, CanDistributeCmd);
    PutMenuCommand("ReplicateMenuItem", Run<ReplicateCmd>, CanReplicateCmd);
    PutMenuCommand("RedrawMenuItem", Run<RedrawCurWindow>);
    // The strip's two selection tools.
    PutMenuCommand("InfoMultiSelectRectButton", Run<MultiSelectRectCmd>, HasSelectTools);
    PutMenuCommand("InfoMultiSelectPlus1Button", Run<MultiSelectPlusOneCmd>, HasSelectTools);
}

// The View menu: what the drawing shows.
static void RegisterViewMenu()
{
    // View menu: what the drawing shows.
    PutMenuCommand("AssemblePartsMenuItem",
                   Toggle<SetAssemblePartsVisible, GetAssemblePartsVisible, true>, nullptr,
                   Checked<GetAssemblePartsVisible>);
    PutMenuCommand("MeasurePartsMenuItem",
                   Toggle<SetMeasurePartsVisible, GetMeasurePartsVisible, true, kSuperDraw>,
                   nullptr, Checked<GetMeasurePartsVisible>);
    PutMenuCommand("LineDrawingPartsMenuItem",
                   Toggle<SetLineDrawingPartsVisible, GetLineDrawingPartsVisible, false, kSuperDraw,
                          kStdCommon>,
                   nullptr, Checked<GetLineDrawingPartsVisible>);
    PutMenuCommand(
        "DrawingHelpMenuItem",
        Toggle<SetDrawingHelpVisible, GetDrawingHelpVisible, false, kSuperDraw, kHouse, kStdCommon>,
        nullptr, Checked<GetDrawingHelpVisible>);
    PutMenuCommand("ZRWallPartsMenuItem",
                   Toggle<SetWallPartsVisible, GetWallPartsVisible, false, kHouse>, nullptr,
                   Checked<GetWallPartsVisible>);
    PutMenuCommand("3DPartsMenuItem",
                   Toggle<Set3DPartsVisible, Get3DPartsVisible, false, kStdCommon>, nullptr,
                   Checked<Get3DPartsVisible>);
    PutMenuCommand("LockSuperDrawMenuItem", ToggleDrawingLock, nullptr, DrawingLockChecked);
    // The listener list lives with the process: register once however often the commands are.
    static const bool lockListener = (AddSuperDrawLockListener(RefreshLockedPages), true);
    (void)lockListener;
}

// The Scale and Angle menus, and the toolbox model behind the System and Company menus.
static void RegisterScaleAndToolboxMenus()
{
    // Scale and Angle menus.
    PutMenuCommand("ScaleExtentsMenuItem", RunAndUpdate<ZoomExtents>);
    PutMenuCommand("ScaleRectMenuItem", Run<ZoomRectTool>, HasRectZoomTool);
    PutMenuCommand("AnglePopupMenuItem", Run<OpenAnglePopup>);
    AngleMenuHooks angle {};
    angle.RotateBy = RotateBy;
    angle.SetAngle = SetAngle;
    SetAngleMenuHooks(angle);

    // The toolbox model behind the System and Company menus and the main window's layout.
    ToolboxMenuHooks toolbox {};
    toolbox.GetActiveToolboxGroup = GetActiveToolboxGroup;
    toolbox.ActivateToolboxGroup = [](const char* group) { ActivateToolboxGroup(group); };
    // The System menu selects the page among the active group's tabs, which shows it.
    toolbox.SelectToolboxTab = [](const char* package) { SelectToolboxTab(package); };
    SetToolboxMenuHooks(toolbox);
    MainWindowToolboxHooks layout {};
    layout.GetToolboxTabWidth = GetToolboxTabWidth;
    layout.GetToolboxGroupBarHeight = GetToolboxGroupBarHeight;
    layout.RefreshToolboxes = RefreshAllToolboxes;
    SetMainWindowToolboxHooks(layout);
}

// The canvas's context menu, keys and cursor.
static void RegisterCanvasJoins()
{
    // The canvas's context menu and keys run the same handlers as the menus.
    SetDrawingCommands(&kCanvasCommands);
    SetWindowClassHooks(&kWindowHooks);
    ObjCursorHooks cursor {};
    cursor.refreshAnglePopup = RefreshAnglePopup;
    cursor.resetAnglePopup = ResetAnglePopup;
    cursor.repeatLastPaste = [] { RepeatLastPaste(); };
    cursor.zoomStep = StepScale;
    cursor.showRotateIndicator = BeginRotationHud;
    cursor.updateRotateIndicator = ShowRotationHud;
    cursor.endRotateIndicator = EndRotationHud;
    cursor.deleteDisplay = DeleteDisplay;
    cursor.refreshDisplay = [](Snapper* obj) { RecreateDisplay(obj); };
    cursor.runMenuKey = RunCursorMenuKey;
    cursor.stopAutoTest = StopAutoTest;
    SetObjCursorHooks(cursor);
    SetBarSelectionSource([]() -> void* { return GetSelectObj(); });
}

// The file commands' routes, the zoom's status and the popups' work on the drawing.
static void RegisterRouteJoins()
{
    // The file commands' routes to the EMF export, the standard package's dialogs and the preview
    // pictures.
    ExportRoutes routes {};
    routes.prepareEmfExport = OpenExportEmfPopup;
    routes.openDialog = OpenStdCommonDialogRoute;
    routes.saveGroupBitmap = GroupPicture;
    routes.saveDrawingBitmap = DrawingPicture;
    routes.insertAt = InsertAtPoint;
    routes.showDrawingImageDialog = ShowDrawingImageDialogFor;
    SetExportRoutes(routes);

    // The scale part of the status bar follows every zoom; the Scale menu marks a stepped scale.
    ZoomCommandHooks zoom {};
    zoom.showScalePart = ShowScalePart;
    zoom.updateScaleMenu = UpdateScaleMenu;
    SetZoomCommandHooks(zoom);

    // The popups' work on the drawing.
    AnglePopupHooks turn {};
    turn.rotateObject = RotateObject;
    SetAnglePopupHooks(turn);
    SetShadowsRedrawHook(RegridAndRefresh);
    VisibilityHooks visibility {};
    visibility.assembly = {AssemblyShown, ShowAssembly};
    visibility.measure = {MeasuresShown, ShowMeasures};
    visibility.drawingHelp = {DrawingHelpShown, ShowDrawingHelp};
    visibility.wallParts = {WallPartsShown, ShowWallParts};
    visibility.notifyDrawingTypeChanged = NotifyCurViewDrawingType;
    visibility.refreshWindow = RedrawCurWindow;
    SetVisibilityHooks(visibility);
    ProgrammingHooks programming = GetProgrammingHooks();
    programming.dumpEnums = DumpSymbolRegistry;
    programming.openAllPkgPopups = RegisterPkgPopups;
    programming.showColorsTest = ShowColorsTest;
    programming.saveTestDrawing = TestSave;
    programming.loadTestDrawing = TestLoad;
    programming.removeTestDrawing = TestDelete;
    programming.setDeveloperWindowSize = RememberDeveloperWindowSize;
    programming.refreshToolboxTabs = RefreshToolboxTabs;
    programming.docClasses = PrintClassTree;
    programming.docMethods = PrintClassSlots;
    SetProgrammingHooks(programming);
}

// The object model's, the preferences' and the autosave's joins.
static void RegisterModelJoins()
{
    // A plan object with a reference centres its text with the editing tools, and its reference
    // lets go of the sides where the plan object was disconnected.
    MirrorHooks mirror {};
    mirror.centreGraphNodeAt = CenterGraphNodeAt;
    mirror.syncRefSides = DetachRefSides;
    SetMirrorHooks(mirror);

    // The object model's questions to the reader and the keyboard; the basic class's view flag.
    ObjectModelHooks model {};
    model.isReadingDrawing = IsReadingDrawing;
    model.isShiftOrCtrlDown = IsShiftOrCtrlDown;
    SetObjectModelHooks(model);
    BasicClassHooks basic = GetBasicClassHooks();
    basic.isAssemblyVisible = IsAssemblyVisible;
    SetBasicClassHooks(basic);

    // The control panel's snap size is the snap markers' factor; the price part empties when
    // prices are no longer counted.
    CommonPrefHooks prefs = GetCommonPrefHooks();
    prefs.GetSnapSize = GetSnapSizeFactor;
    prefs.SetSnapSize = PutSnapSizeFactor;
    prefs.SetPriceStatusText = SetPriceStatusText;
    SetCommonPrefHooks(prefs);

    // Autosave interrupts the price recalculation before it writes, and opens a copy with the
    // preview dialog; the batch load recalculates prices at once.
    AutoSaveHooks autosave {};
    autosave.interruptPriceRecalc = InterruptRecalc;
    autosave.chooseFile = ChooseAutoSaveCopy;
    autosave.nameDrawing = NameRecoveredDrawing;
    autosave.recalcPrice = RecalcPriceNow;
    SetAutoSaveHooks(autosave);
    AutoLoadHooks autoload = GetAutoLoadHooks();
    autoload.recalcPrice = RecalcPriceNow;
    SetAutoLoadHooks(autoload);
    // The automatic photograph behind the strip and the batch load; the camera's help lights.
    RegisterAutoPhoto();
}

void RegisterProgramCommands()
{
    RegisterFileMenu();
    RegisterEditMenu();
    RegisterArrangeMenu();
    RegisterViewMenu();
    RegisterScaleAndToolboxMenus();
    RegisterCanvasJoins();
    RegisterRouteJoins();
    RegisterModelJoins();

    RegisterRandomTestCommands();
    RegisterToolboxJoins();
    RegisterSizeSelectJoins();
    RegisterHudCommands();
    RegisterSlotJoins();
    RegisterHandleJoins();
}
