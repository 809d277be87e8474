// The print preview window "EmfPreviewer": menus, a tool bar, the tree of jobs and pages with
// their tick boxes, the canvas "Paper" and a status bar; built once, hidden when closed, its
// placement, tree width and zoom kept in the user's preferences.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/arch/win32/sysdep/draw/monitor.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/print/emfprint.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/iconfile.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/slidebar.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/ui/preview/preview.h"

// Builds the preview window and connects its widgets to the preview model reached through
// Preview(). Menus, buttons, keys, mouse and tree selections call the model's Preview functions;
// the functions at the end bring scroll bars, status, buttons and zoom field in line with the
// model. Showing the popup loads the current spool document through PopupShown, and closing it
// saves the preferences and releases the model while the widgets stay for the next opening. The
// widgets are kept in gW, whose null pointers mean that the window has not been built or has been
// destroyed.
ZR_SOURCE_NAME("kernel/ui/preview/preview");

namespace {

constexpr char kPkg[] = "ZR";
constexpr char kWin[] = "EmfPreviewer";
// Used both as the height of the tool bar and as the top of the splitter area, so the two meet
// without a gap.
constexpr int kToolbarHeight = 28;
constexpr char kIconFolder[] = "$ZR_HOME/res/draw/icon/win32/treeview/";

// The widgets outlive a document: closing the popup leaves them in place, and only PopupDestroyed
// resets the whole structure to null. Code that can run without a window therefore tests the
// pointer it needs.
struct Window {
    ZrWidget window = nullptr, menuBar = nullptr, toolbar = nullptr, zoomEdit = nullptr;
    ZrWidget pageSize = nullptr, closeButton = nullptr, splitter = nullptr, bar = nullptr;
    ZrWidget paper = nullptr;
    ZrWidget printMenu = nullptr, viewMenu = nullptr, documentMenu = nullptr;
    ZrWidget first = nullptr, prev = nullptr, next = nullptr, last = nullptr;
    TreeView* tree = nullptr;
    TreeViewCallbacks treeCallbacks = {};
    bool shown = false;
} gW;

const char* Label(const char* name) { return GetRs("ZREmfPreviewer", name); }

void Widget(const char* name, ZrWidget widget) { ZrPutWidget(kPkg, kWin, name, widget); }

// ---- Callbacks ----

int PrintPressed(ZrWidget) { return PrintEmfSpoolDoc(), 0; }
// The comma operator runs the command, which gives no usable result, and then yields 0 as the
// button's answer.
int ZoomInPressed(ZrWidget) { return PreviewZoomIn(), 0; }
int ZoomOutPressed(ZrWidget) { return PreviewZoomOut(), 0; }
int FirstPressed(ZrWidget) { return PreviewFirstPage(), 0; }
int PrevPressed(ZrWidget) { return PreviewPrevPage(), 0; }
int NextPressed(ZrWidget) { return PreviewNextPage(), 0; }
int LastPressed(ZrWidget) { return PreviewLastPage(), 0; }

void PrintItem() { PrintEmfSpoolDoc(); }
void CloseItem() { ZrPopupHide(gW.window); }

// The ticks are worked out each time the menu opens, so zoom changes made elsewhere need not
// update the menu. States 2, 3 and 4 tick one item each; in state 1, a zoom given as a number,
// none is ticked.
void ViewMenuOpened()
{
    if (!Preview().active) return;
    int state = Preview().zoomState;
    ZrCheckMenuItem(gW.viewMenu, "ActualSizeMenuItem", state == 2);
    ZrCheckMenuItem(gW.viewMenu, "PageFitMenuItem", state == 3);
    ZrCheckMenuItem(gW.viewMenu, "WidthFitMenuItem", state == 4);
}

// A null name becomes an empty string, which matches none of the three and leaves the zoom alone.
int PageSizeSelected(ZrWidget, const char*, const char* name)
{
    std::string n = name ? name : "";
    if (n == "ActualSize") PreviewActualSize();
    if (n == "PageFit") PreviewPageFit();
    if (n == "WidthFit") PreviewWidthFit();
    return 0;
}

void ZoomAccepted(ZrWidget field, const void*)
{
    // Reads the leading digits, so "150" gives 150; a missing or non-numeric text is passed on as
    // 0.
    const char* text = ZrGetTextFieldText(field);
    PreviewZoomEntered(text ? std::atoi(text) : 0);
    // Moves the focus from the field to the canvas, so that the next keys reach PaperEvent and
    // turn pages instead of editing the number.
    if (gW.paper) ZrSetWidgetFocus(gW.paper);
}

// Keeps the width of the tree and gives the rest to the paper. With 300 available, a tree of 150
// and a bar of 4, the paper starts at 154 and is 146 wide.
void LayoutSplitter(int height)
{
    if (!gW.splitter || !gW.tree) return;
    ZrWidget tree = gW.tree->container;
    int width = ZrGetWidgetClientWidth(gW.splitter);
    ZrSetWidgetPos(tree, 0, 0);
    ZrSetWidgetHeight(tree, height);
    ZrSetWidgetPos(gW.bar, ZrGetWidgetRight(tree), 0);
    ZrSetWidgetHeight(gW.bar, height);
    int paperX = ZrGetWidgetRight(gW.bar);
    if (width >= paperX) {
        ZrSetWidgetRect(gW.paper, MakeRect(paperX, 0, width - paperX, height));
    } else {
        // Too narrow for tree and bar: the tree gives way. With 100 available and a bar of 4 the
        // tree shrinks to 96, the bar moves to 96 and the paper gets width 0 rather than a
        // negative one.
        ZrSetWidgetWidth(tree, std::max(0, width - ZrGetWidgetWidth(gW.bar)));
        ZrSetWidgetPos(gW.bar, ZrGetWidgetRight(tree), 0);
        ZrSetWidgetRect(gW.paper, MakeRect(ZrGetWidgetRight(gW.bar), 0, 0, height));
    }
}

void SplitterSized(ZrWidget, int, int height) { LayoutSplitter(height); }

void LayoutWindow()
{
    // A minimized window has no useful client size, and laying out against it would squeeze the
    // tree and lose its width.
    if (!gW.window || ZrIsMinimized(gW.window)) return;
    int width = ZrGetWidgetClientWidth(gW.window);
    int height =
        ZrGetWidgetClientHeight(gW.window) - kToolbarHeight - ZrGetPopupStatusBarHeight(gW.window);
    ZrSetWidgetRect(gW.toolbar, MakeRect(0, 0, width, kToolbarHeight));
    // The height is clamped to 0, as a very low window leaves less than nothing below the tool bar
    // and above the status bar.
    ZrSetWidgetRect(gW.splitter, MakeRect(0, kToolbarHeight, width, std::max(0, height)));
    // Called directly so that the panes are placed even if the splitter's own size did not change,
    // as after a new tree width in RestorePrefs.
    LayoutSplitter(std::max(0, height));
}

void WindowResized(ZrWidget, int, int)
{
    if (Preview().active) LayoutWindow();
}

void PaperSized(ZrWidget, int width, int height) { PreviewPaperSized(width, height); }

// Draws one sheet of the grid. If the cache returns no page for the index, nothing is drawn and
// the grey background laid down by PaintPreview stays visible.
void DrawPage(PixWindowRec* px, int index, RectValue area, RectValue sheet, RectValue printable)
{
    EmfSpoolPage* page = GetCachedPage(Preview().cache, Preview().doc, Preview().view->job, index);
    if (!page) return;
    // Set again for each page, so that a page starts from the paint area whatever clip the
    // playback of the one before left behind.
    ScrnSetClip(px, area.x, area.y, area.width, area.height);
    ScrnFillRect(px, sheet.x, sheet.y, double(sheet.width), double(sheet.height),
                 MakeRgb(255, 255, 255));
    PlaySpoolPage(page, px, &printable);
    int x = int(sheet.x), y = int(sheet.y), w = int(sheet.width), h = int(sheet.height);
    ScrnResetPolygon();
    ScrnAddPolyLineXY(x, y);
    // The last pixel of a sheet is x + w - 1: one that starts at 10 and is 100 wide ends at 109.
    // The outline is drawn after the playback so that page content cannot cover it, and the fifth
    // point closes it.
    ScrnAddPolyLineXY(x + w - 1, y);
    ScrnAddPolyLineXY(x + w - 1, y + h - 1);
    ScrnAddPolyLineXY(x, y + h - 1);
    ScrnAddPolyLineXY(x, y);
    ScrnPolyLine(px);
}

// Fills the area grey and draws the visible grid of sheets over it. All early returns come before
// the device context is acquired, so the release at the end is always reached once it is held.
void PaintPreview(ZrWidget window, RectValue area, int)
{
    PreviewState& s = Preview();
    if (!s.active || !s.view) return;
    PixWindowRec* px = PixWindow(nullptr, window);
    if (!px) return;
    ZrAcquirePxDC(px);
    ScrnSetClip(px, area.x, area.y, area.width, area.height);
    ScrnFillRect(px, area.x, area.y, double(area.width), double(area.height),
                 MakeRgb(127, 127, 127));
    RectValue sheet, printable;
    PreviewLayout l;
    if (s.cache && PreviewSheetPixels(s.view->job, &sheet, &printable) &&
        LayoutPreview(s.view, &l)) {
        // Turns the margins into the window position of the first sheet by taking off the scroll
        // offset. A margin of 0 with the view scrolled down by 120 puts the sheet at -120.
        int marginX = l.marginX - s.view->x, marginY = l.marginY - s.view->y;
        // Makes the printable area relative to the sheet's corner, so both can be moved to a cell
        // by adding the same offset. A sheet at -20 with a printable area at 0 becomes a sheet at
        // 0 with the area at 20.
        printable.x -= sheet.x;
        printable.y -= sheet.y;
        sheet.x = sheet.y = 0;
        for (int i = 0; i < l.columns; ++i)
            for (int j = 0; j < l.rows; ++j) {
                double ox = i * double(sheet.width) + marginX,
                       oy = j * double(sheet.height) + marginY;
                RectValue cellSheet = MakeRect(ox, oy, sheet.width, sheet.height);
                RectValue cellPrintable =
                    MakeRect(printable.x + ox, printable.y + oy, printable.width, printable.height);
                // Pages run along a row first. With the view on page 4 and 2 columns, the cell in
                // column 1 of row 1 shows 4 + 1 + 1 * 2 = 7.
                DrawPage(px, s.view->page + i + j * l.columns, area, cellSheet, cellPrintable);
            }
    }
    ZrReleasePxDC(px);
    ZrClearPixWindow(px);
}

// Passes canvas input to the model; without an active document it does nothing. Coordinates and
// scroll actions go through unchanged, so the model does the bounds checking and the updating of
// the window.
void PaperEvent(ZrEvent* event)
{
    if (!Preview().active) return;
    switch (event->kind) {
    case ZR_EV_DRAG:
        PreviewDragTo(event->x, event->y);
        break;
    case ZR_EV_DOWN:
        PreviewDragBegin(event->x, event->y);
        ZrPushCursor(ZR_CURSOR_HAND);
        break;
    case ZR_EV_DRAG_UP:
    case ZR_EV_DRAG_EXIT:
    case ZR_EV_UP:
        // A drag can end in any of these three ways. The test keeps a release without a running
        // drag from popping a cursor that was not pushed here.
        if (Preview().dragging) {
            PreviewDragEnd();
            ZrPopCursor();
        }
        break;
    case ZR_EV_KEY:
        PreviewKey(event->key, event->flags, 0);
        break;
    case ZR_EV_WHEEL:
        PreviewWheel(event->wheelDelta);
        break;
    case ZR_EV_HSCROLL:
        PreviewHorizontalScroll(event->scrollAction, event->scrollPos);
        break;
    case ZR_EV_VSCROLL:
        PreviewVerticalScroll(event->scrollAction, event->scrollPos);
        break;
    default:
        break;
    }
}

void TreeEvent(ZrEvent* event)
{
    // The last argument tells PreviewKey that the key came from the tree; the canvas passes 0.
    // Only a key that PreviewKey took is reported as handled, so the others keep their normal
    // effect in the tree.
    if (event->kind == ZR_EV_KEY && PreviewKey(event->key, event->flags, 1)) TreeViewKeyHandled();
}

// Reacts only to the user's keyboard and mouse. SelectPreviewTreeItem also changes the selection,
// and without the test on the cause that would start another navigation.
void TreeSelected(TreeViewItem*, TreeViewItem* item, int how)
{
    if (!Preview().active || !item || (how != kTreeCauseKeyboard && how != kTreeCauseMouse)) return;
    TreeViewItem* parent = TreeViewGetParentItem(item);
    int job, page = 0;
    // An item below a job is a page, and both keys are zero-based numbers: key "3" under key "1"
    // is the fourth page of the second job. A top-level item is a job and opens at its page 0.
    if (parent && parent != TreeViewGetRootItem(gW.tree)) {
        job = std::atoi(parent->key.c_str());
        page = std::atoi(item->key.c_str());
    } else {
        job = std::atoi(item->key.c_str());
    }
    PreviewGoToPage(EmfDocGetJob(Preview().doc, job), page, 0, 0, 0);
}

// Loading hangs on the show event, so the functions that show the window need not load the
// document themselves.
void PopupShown(ZrWidget) { LoadEmfPreviewDoc(); }

// The document goes while the window still exists, because saving the preferences reads its
// placement and the tree width. The answer 1 lets the closing go on.
int PopupClosing(ZrWidget)
{
    CloseEmfPreviewDoc();
    gW.shown = false;
    return 1;
}

// The order matters: closing the document still reads gW to save the preferences. After the reset
// the next request to show the window builds a new one.
void PopupDestroyed(ZrWidget)
{
    CloseEmfPreviewDoc();
    gW = Window {};
}

// Places a button at *x and moves *x to its right edge, so the caller adds only the gap. The label
// is the icon number after a "#", as in "#150". The button takes no focus, which leaves the keys
// with the canvas or the tree.
ZrWidget ToolButton(int* x, const char* name, int icon, const char* tip, ZrButtonCB callback)
{
    char label[16];
    std::snprintf(label, sizeof label, "#%d", icon);
    ZrWidget button = ZrCreateButton(gW.toolbar, *x, 2, label, nullptr, 0, 0, callback);
    ZrSetButtonNoFocus(button, 1);
    ZrSetToolTip(button, GetRs(kPkg, tip));
    Widget(name, button);
    *x = ZrGetWidgetRight(button);
    return button;
}

// Menus are created, filled and only then installed in the window. The pointers are kept because
// enabling and ticking address items by menu and item name.
void BuildMenus()
{
    ZrWidget bar = ZrCreateMenu();
    gW.menuBar = bar;
    gW.printMenu =
        ZrAppendMenu(bar, ZrNewMenu(bar, "PrintMenu", Label("PrintMenu"), "", nullptr, nullptr));
    ZrAppendMenuItem(gW.printMenu,
                     ZrNewMenuItem(gW.printMenu, "PrintMenuItem", Label("PrintMenuItem"), "", "", 1,
                                   0, 0, &PrintItem, nullptr));
    ZrAppendMenuItem(gW.printMenu, ZrNewMenuItem(gW.printMenu, "Separator", "---", "", "", 1, 0, 0,
                                                 nullptr, nullptr));
    ZrAppendMenuItem(gW.printMenu,
                     ZrNewMenuItem(gW.printMenu, "CloseMenuItem", Label("CloseMenuItem"), "", "", 1,
                                   0, 0, &CloseItem, nullptr));
    gW.viewMenu = ZrAppendMenu(
        bar, ZrNewMenu(bar, "ViewMenu", Label("ViewMenu"), "", nullptr, &ViewMenuOpened));
    struct Item {
        const char* name;
        ZrMenuEntryCB callback;
    };
    // An entry without a callback stands for a separator line; its name is then replaced and no
    // label is looked up.
    for (Item item :
         {Item {"ZoomInMenuItem", &PreviewZoomIn}, Item {"ZoomOutMenuItem", &PreviewZoomOut},
          Item {"---", nullptr}, Item {"ActualSizeMenuItem", &PreviewActualSize},
          Item {"PageFitMenuItem", &PreviewPageFit}, Item {"WidthFitMenuItem", &PreviewWidthFit}})
        ZrAppendMenuItem(gW.viewMenu,
                         ZrNewMenuItem(gW.viewMenu, item.callback ? item.name : "Separator",
                                       item.callback ? Label(item.name) : "---", "", "", 1, 0, 0,
                                       item.callback, nullptr));
    gW.documentMenu = ZrAppendMenu(
        bar, ZrNewMenu(bar, "DocumentMenu", Label("DocumentMenu"), "", nullptr, nullptr));
    for (Item item :
         {Item {"FirstMenuItem", &PreviewFirstPage}, Item {"PrevMenuItem", &PreviewPrevPage},
          Item {"NextMenuItem", &PreviewNextPage}, Item {"LastMenuItem", &PreviewLastPage}})
        ZrAppendMenuItem(gW.documentMenu,
                         ZrNewMenuItem(gW.documentMenu, item.name, Label(item.name), "", "", 1, 0,
                                       0, item.callback, nullptr));
    ZrInstallMenuBar(gW.window, bar);
    Widget("MenuBar", bar);
    Widget("PrintMenu", gW.printMenu);
    Widget("ViewMenu", gW.viewMenu);
    Widget("DocumentMenu", gW.documentMenu);
}

// Lays the tools out from left to right with x as the running position. ToolButton advances x by
// itself; after the zoom field and the page size setting it has to be taken from the widget's
// right edge.
void BuildToolbar()
{
    gW.toolbar = ZrCreateControl(gW.window, 0, 0, 300, kToolbarHeight, "", 0, 0, nullptr, nullptr);
    Widget("Toolbar", gW.toolbar);
    int x = 4;
    ToolButton(&x, "PrintButton", 150, "InfoPrintToolTip", &PrintPressed);
    x += 8;
    ToolButton(&x, "ZoomInButton", 183, "InfoZoomInToolTip", &ZoomInPressed);
    x += 4;
    gW.zoomEdit = ZrCreateNumericField(gW.toolbar, x, 3, 4, "", 0, 0, 1, 800, nullptr, nullptr,
                                       &ZoomAccepted, nullptr);
    ZrSetToolTip(gW.zoomEdit, GetRs(kPkg, "InfoZoomToolTip"));
    Widget("ZoomEdit", gW.zoomEdit);
    x = ZrGetWidgetRight(gW.zoomEdit) + 4;
    ToolButton(&x, "ZoomOutButton", 186, "InfoZoomOutToolTip", &ZoomOutPressed);
    x += 8;
    gW.pageSize = ZrCreateSetting(gW.toolbar, x, 2, "", 1, 0, 0, 1, &PageSizeSelected);
    ZrAppendSetting(gW.pageSize, "#153", "ActualSize", GetRs(kPkg, "InfoActualSizeToolTip"));
    ZrAppendSetting(gW.pageSize, "#156", "PageFit", GetRs(kPkg, "InfoPageFitToolTip"));
    ZrAppendSetting(gW.pageSize, "#159", "WidthFit", GetRs(kPkg, "InfoWidthFitToolTip"));
    ZrLayoutSetting(gW.pageSize);
    Widget("PageSize", gW.pageSize);
    x = ZrGetWidgetRight(gW.pageSize) + 8;
    gW.first = ToolButton(&x, "FirstButton", 102, "InfoFirstToolTip", &FirstPressed);
    gW.prev = ToolButton(&x, "PrevButton", 111, "InfoPrevToolTip", &PrevPressed);
    gW.next = ToolButton(&x, "NextButton", 108, "InfoNextToolTip", &NextPressed);
    gW.last = ToolButton(&x, "LastButton", 105, "InfoLastToolTip", &LastPressed);
    x += 8;
    gW.closeButton =
        ZrCreateButton(gW.toolbar, x, 2, GetRs(kPkg, "Close"), nullptr, 0, 0, &ZrAllowPopupClose);
    Widget("CloseButton", gW.closeButton);
}

// Switches everything that needs a document. The Close menu item and the Close button are enabled
// afterwards in any case, so an empty preview can still be closed.
void EnableControls(int active)
{
    ZrEnableMenuItems(gW.printMenu, active);
    ZrEnableMenuItems(gW.viewMenu, active);
    ZrEnableMenuItems(gW.documentMenu, active);
    ZrEnableMenuItem(gW.printMenu, "CloseMenuItem", 1);
    // Print and the two zoom buttons have no pointer in gW, so they are looked up by name; a null
    // result is skipped.
    for (ZrWidget w :
         {ZrGetWidget(kPkg, kWin, "PrintButton"), ZrGetWidget(kPkg, kWin, "ZoomInButton"),
          gW.zoomEdit, ZrGetWidget(kPkg, kWin, "ZoomOutButton"), gW.pageSize, gW.first, gW.prev,
          gW.next, gW.last})
        if (w) ZrEnableWidget(w, active);
    ZrEnableWidget(gW.closeButton, 1);
}

// Applies the saved tree width, window placement and zoom, in that order, and lays out last so
// that the layout sees the restored sizes.
void RestorePrefs()
{
    if (HasPref(kPkg, "EmfPreviewerBar") && gW.tree)
        ZrSetWidgetWidth(gW.tree->container, GetPrefINT(kPkg, "EmfPreviewerBar"));
    ZrWindowPlacement placement = {};
    // Windows expects the length to be filled in before a placement structure is used.
    placement.length = sizeof placement;
    if (ZrLoadWindowPlacement(kPkg, "EmfPreviewerPlacement", &placement)) {
        ZrSetWindowPlacement(gW.window, &placement);
        // A placement saved from a minimized window would open the preview as an icon, so it is
        // shown normally instead.
        if (ZrIsMinimized(gW.window)) ZrShowWidget(gW.window);
    }
    int state = GetPrefINT(kPkg, "EmfPreviewerZoomState");
    // A value outside 1 to 4 becomes 3, the page fit; a stored 7, for example, opens as page fit.
    if (state < 1 || state > 4) state = 3;
    SetPreviewZoomState(state);
    // Only state 1 depends on a stored number; the other states are named sizes, so their old zoom
    // value is not restored.
    if (state == 1) SetPreviewZoom(GetPrefINT(kPkg, "EmfPreviewerZoom"), 0);
    LayoutWindow();
}

// Does nothing while the program quits or once there is no window to read from. It takes zoom and
// state from the model, so it must run before ClosePreviewModel.
void SavePreviewPrefs()
{
    if (IsQuitting() || !gW.window) return;
    if (gW.tree) PutPrefINT(kPkg, "EmfPreviewerBar", ZrGetWidgetWidth(gW.tree->container));
    ZrWindowPlacement placement = {};
    placement.length = sizeof placement;
    if (ZrGetWindowPlacement(gW.window, &placement))
        ZrSaveWindowPlacement(kPkg, "EmfPreviewerPlacement", &placement);
    PutPrefINT(kPkg, "EmfPreviewerZoomState", Preview().zoomState);
    PutPrefINT(kPkg, "EmfPreviewerZoom", Preview().zoom);
    SavePrefs();
}

}  // namespace

// ---- Window ----

int IsEmfPreviewerShown() { return gW.window && ZrIsPopupVisible(gW.window); }

// A missing document or one with an error key opens nothing. A visible window loads the new
// document in place; otherwise showing the window triggers the load.
void OpenEmfPreviewer()
{
    EmfSpoolDoc* doc = GetEmfSpoolDoc();
    if (!doc || doc->errorKey) return;
    if (IsEmfPreviewerShown()) {
        LoadEmfPreviewDoc();
        return;
    }
    ShowEmfPreviewer();
}

void ShowEmfPreviewer()
{
    if (!gW.window) BuildEmfPreviewer();
    // Tested again because BuildEmfPreviewer can fail and leave the pointer null.
    if (gW.window) ZrPopupShow(gW.window);
}

void ReopenEmfPreviewer(int x, int y)
{
    if (!gW.window) BuildEmfPreviewer();
    if (!gW.window) return;
    ZrSetPopupPos(gW.window, x, y);
    ZrPopupShow(gW.window);
}

// Creates the window and its widgets but neither shows it nor loads a document. If the popup
// cannot be created, it returns with gW.window null, and that is what callers check.
void BuildEmfPreviewer()
{
    if (!GetRSPkgParent("ZREmfPreviewer")) PutRSPkg("ZREmfPreviewer", kPkg);
    ZrWidget owner = ZrGetWidget(kPkg, "Main", "Window");
    // Without a registered main popup the system's main window becomes the owner.
    if (!owner) owner = ZrGetMainWindow();
    gW.window = ZrCreatePopup(owner, 350, 500, GetRs(kPkg, "Previewer"), 0, 0, 0, 0, 0, 1, 1, 1, 1,
                              &PopupShown, &PopupClosing, &PopupDestroyed, &WindowResized, nullptr);
    if (!gW.window) return;
    Widget("Window", gW.window);
    BuildMenus();
    BuildToolbar();
    gW.splitter =
        ZrCreateControl(gW.window, 0, kToolbarHeight, 300, 300, "", 0, 0, nullptr, &SplitterSized);
    Widget("Splitter", gW.splitter);
    gW.paper = ZrCreateCanvas(gW.splitter, 154, 0, 146, 300, "", 0, 1, &PaintPreview, &PaperSized,
                              nullptr, nullptr, 1, 1);
    Widget("Paper", gW.paper);
    gW.bar = ZrCreateSlideBar(gW.splitter, 150, 0, 4, 300, 1);
    Widget("Bar", gW.bar);
    gW.treeCallbacks.selectionChanged = &TreeSelected;
    gW.tree = TreeViewCreateWithChecks(gW.splitter, 0, 0, 150, 300, 1, &gW.treeCallbacks);
    if (gW.tree) {
        gW.tree->propagateChecks = 1;
        Widget("Tree", gW.tree->container);
        PutEventHandler(gW.tree->container, &TreeEvent);
    }
    PutEventHandler(gW.paper, &PaperEvent);
    static const int kParts[] = {20, 20, 20, 40};
    ZrSetPopupStatusParts(gW.window, 4, kParts);
    // The screen resolution is handed to the model here, before any document is loaded. The
    // drawing window is needed only for this query and is given up again at once.
    PixWindowRec* px = PixWindow(nullptr, gW.paper);
    if (px) {
        Preview().resolutionX = PixWindowLogPixelsX(px);
        Preview().resolutionY = PixWindowLogPixelsY(px);
        ZrClearPixWindow(px);
    }
    // Shaped like an upright A4 sheet against the right edge of the work area.
    RectValue monitor, work;
    if (!ZrGetMonitorRectsOfWidget(gW.window, &monitor, &work)) work = MakeRect(0, 0, 800, 600);
    // A sheet of A4 is 210 by 297. A work area 1040 high gives 1040 * 210 / 297 = 735 after
    // truncation, plus 1, so a width of 736.
    int height = int(work.height), width = int(height * 210.0 / 297) + 1;
    ZrSetWidgetRect(gW.window, MakeRect(work.x + work.width - width, work.y, width, height));
    LayoutWindow();
}

// Closes a document that is still open first, which also saves its view settings for RestorePrefs
// to read back. The canvas size is put into the model before the loading, so the model can work
// with it from the start.
void LoadEmfPreviewDoc()
{
    if (Preview().doc) CloseEmfPreviewDoc();
    if (gW.paper)
        Preview().canvasWidth = ZrGetWidgetClientWidth(gW.paper),
        Preview().canvasHeight = ZrGetWidgetClientHeight(gW.paper);
    int active = LoadPreviewModel(GetEmfSpoolDoc());
    // Done for both outcomes: without a usable document the controls are switched off and the
    // function ends here. With one, it must come before UpdatePreviewNavButtons, since it enables
    // all four page buttons regardless of the position.
    EnableControls(active);
    if (!active) return;
    gW.shown = true;
    BuildPreviewTree();
    SetPreviewViewAtY(0, 0);
    UpdatePreviewStatus();
    UpdatePreviewNavButtons();
    SelectPreviewTreeItem();
    RestorePrefs();
}

// Saves before the model is closed, because zoom and state are read from it. With no document
// loaded nothing is saved, so the stored preferences are not overwritten from an empty model.
void CloseEmfPreviewDoc()
{
    if (Preview().doc) SavePreviewPrefs();
    ClosePreviewModel();
}

// ---- Tree ----

void BuildPreviewTree()
{
    if (!gW.tree) return;
    TreeViewDeleteAllItems(gW.tree);
    EmfSpoolDoc* doc = Preview().doc;
    std::vector<std::string> titles = PreviewJobTitles(doc);
    // The image lists belong to the tree, which outlives the documents, so the icons are loaded
    // only on the first build.
    if (!TreeViewGetImageList(gW.tree)) {
        TreeImageList* images = TreeImageListNew(16, 16, 2);
        TreeImageList* states = TreeImageListNew(16, 16, 3);
        auto icon = [](const char* file) {
            return ZrLoadIconFile((std::string(kIconFolder) + file).c_str(), 16);
        };
        TreeImageListAddIcon(images, "page", icon("page.ico"));
        TreeImageListAddIcon(images, "folder", icon("docFolder.ico"));
        // A Windows tree view treats state image 0 as no image, so a filler takes that place and
        // the two real states follow it.
        TreeImageListAddIcon(states, "dummy", icon("unchecked.ico"));
        TreeImageListAddIcon(states, "unchecked", icon("unchecked.ico"));
        TreeImageListAddIcon(states, "checked", icon("checked.ico"));
        TreeViewPutImageList(gW.tree, images);
        TreeViewPutStateImageList(gW.tree, states);
    }
    for (int i = 0; i < EmfDocJobCount(doc); ++i) {
        EmfSpoolJob* job = EmfDocGetJob(doc, i);
        TreeViewItem* item = TreeViewNewItem();
        TreeViewPutItemTitle(item, titles[size_t(i)].c_str());
        char key[16];
        mSafeSPrintf(key, "%d", i);
        TreeViewPutItemKey(item, key);
        TreeViewAppendItem(gW.tree, nullptr, item);
        // Only a job with more than one page becomes a folder with page items. The item of a
        // one-page job stands for the page itself, and its tick is that page's tick.
        bool folder = EmfJobPageCount(job) > 1;
        TreeViewPutItemImage(item, folder ? "folder" : "page");
        TreeViewPutItemSelectedImage(item, folder ? "folder" : "page");
        TreeViewPutItemStateImage(item, "checked");
        for (int n = 0; folder && n < EmfJobPageCount(job); ++n) {
            TreeViewItem* child = TreeViewNewItem();
            char title[20];
            mSafeSPrintf(title, "%s %d", GetRs(kPkg, "Page"), n + 1);
            TreeViewPutItemTitle(child, title);
            mSafeSPrintf(key, "%d", n);
            TreeViewPutItemKey(child, key);
            TreeViewAppendItem(gW.tree, item, child);
            TreeViewPutItemImage(child, "page");
            TreeViewPutItemSelectedImage(child, "page");
            TreeViewPutItemStateImage(child, "checked");
        }
    }
}

// Moves the selection to the page in view. The page item is looked for only if its job is
// expanded; under a collapsed job the job item is selected, so turning pages does not open folders
// the user has closed.
void SelectPreviewTreeItem()
{
    EmfPreviewView* v = Preview().view;
    if (!gW.tree || !v) return;
    char path[40];
    PreviewJobPath(v->job, path, sizeof path);
    TreeViewItem* item = TreeViewFindItem(gW.tree, path);
    if (item && TreeViewIsItemExpanded(item)) {
        PreviewPagePath(v->job, v->page, path, sizeof path);
        if (TreeViewItem* page = TreeViewFindItem(gW.tree, path)) item = page;
    }
    if (item) TreeViewSelectItem(item);
}

// Tells whether a page is ticked for printing. Without a visible preview, a tree or a matching
// item the answer is 1, so pages are left out only where the user can see an "unchecked" box.
int IsEmfPageChecked(EmfSpoolDoc* doc, EmfSpoolJob* job, int page)
{
    if (!IsEmfPreviewerShown() || !gW.tree) return 1;
    std::string path = PreviewCheckPath(doc, job, page);
    TreeViewItem* item = TreeViewFindItem(gW.tree, path.c_str());
    if (!item) return 1;
    const char* name = TreeViewGetItemStateImage(item);
    return name && std::string(name) == "unchecked" ? 0 : 1;
}

// ---- What follows each change ----

void UpdatePreviewScrollBars()
{
    EmfPreviewView* v = Preview().view;
    if (!gW.paper || !v || !Preview().active) return;
    // Called for its effect on the view; the layout itself is not asked for.
    LayoutPreview(v, nullptr);
    int pageHeight = PreviewPageHeight(v->job), pageWidth = PreviewPageWidth(v->job);
    // Keeps the scroll offset inside the page. With a page 1000 high and 400 visible, y is at most
    // 600; a page that fits is put back to 0.
    v->y = pageHeight > v->visibleHeight ? std::min(v->y, pageHeight - v->visibleHeight) : 0;
    v->x = pageWidth > v->visibleWidth ? std::min(v->x, pageWidth - v->visibleWidth) : 0;
    // The vertical bar covers the whole document, so the position is converted from page and
    // offset to a document-wide one. The horizontal bar covers only the width of the current page.
    ZrScrollInfo vertical = {2 | 4 | 8,
                             0,
                             Preview().totalHeight - 1,
                             v->visibleHeight,
                             PreviewGlobalY(v->job, v->page, v->y),
                             0};
    ZrScrollBarSet(gW.paper, 0, &vertical);
    ZrScrollInfo horizontal = {2 | 4 | 8, 0, pageWidth, v->visibleWidth, v->x, 0};
    ZrScrollBarSet(gW.paper, 1, &horizontal);
}

void UpdatePreviewStatus()
{
    EmfPreviewView* v = Preview().view;
    if (!IsEmfPreviewerShown() || !v) return;
    char text[100];
    mSafeSPrintf(text, "%s", v->job->title);
    ZrSetPopupStatusText(gW.window, 0, text);
    // Counts through the whole document: page index 2 of a job whose firstPage is 5 shows as 5 + 2
    // + 1 = 8.
    mSafeSPrintf(text, "%s: %d %s %d", GetRs(kPkg, "Page"), v->job->firstPage + v->page + 1,
                 GetRs(kPkg, "OfPages"), Preview().totalPages);
    ZrSetPopupStatusText(gW.window, 1, text);
    RectValue sheet;
    // Emptied first, so that a job without a sheet size clears the field instead of repeating the
    // page number.
    text[0] = '\0';
    if (EmfJobSheetRect(v->job, &sheet)) {
        char w[40], h[40];
        FormatDist(w, sizeof w, sheet.width);
        FormatDist(h, sizeof h, sheet.height);
        mSafeSPrintf(text, "%s x %s", w, h);
    }
    ZrSetPopupStatusText(gW.window, 2, text);
    mSafeSPrintf(text, "%s", EmfJobPrinterName(v->job));
    ZrSetPopupStatusText(gW.window, 3, text);
}

// Each button is switched together with its menu item, so both offer the same moves. Must follow
// EnableControls, which would otherwise overwrite the result.
void UpdatePreviewNavButtons()
{
    if (!gW.window) return;
    int atStart = PreviewAtStart(), atEnd = PreviewAtEnd();
    ZrEnableWidget(gW.first, !atStart);
    ZrEnableWidget(gW.prev, !atStart);
    ZrEnableWidget(gW.next, !atEnd);
    ZrEnableWidget(gW.last, !atEnd);
    ZrEnableMenuItem(gW.documentMenu, "FirstMenuItem", !atStart);
    ZrEnableMenuItem(gW.documentMenu, "PrevMenuItem", !atStart);
    ZrEnableMenuItem(gW.documentMenu, "NextMenuItem", !atEnd);
    ZrEnableMenuItem(gW.documentMenu, "LastMenuItem", !atEnd);
}

void PreviewInvalidatePaper()
{
    if (gW.paper) ZrInvalidateWidget(gW.paper, 1);
}

// Shifts the canvas by the given amounts. The drawing window is taken just for this call and
// released on the same path.
void PreviewScrollPaper(int dx, int dy)
{
    if (!gW.paper) return;
    PixWindowRec* px = PixWindow(nullptr, gW.paper);
    if (!px) return;
    ScrnScrollInvalidate(px, dx, dy);
    ZrClearPixWindow(px);
}

void PreviewShowZoom()
{
    if (!gW.zoomEdit) return;
    char text[16];
    mSafeSPrintf(text, "%d", Preview().zoom);
    ZrSetTextFieldInput(gW.zoomEdit, text);
}

// States 2 to 4 map to entries 0 to 2, so state 3 selects kItems[1], "PageFit". Any other state
// clears the setting, as no named size applies then.
void PreviewSelectPageSize(int state)
{
    if (!gW.pageSize) return;
    static const char* const kItems[] = {"ActualSize", "PageFit", "WidthFit"};
    if (state >= 2 && state <= 4)
        ZrSelectSettingStrQuiet(gW.pageSize, kItems[state - 2]);
    else
        ZrClearSetting(gW.pageSize);
}

// The initialiser exists for its side effect: it installs the hook during static initialisation,
// without a call from elsewhere. The order of such initialisers across source files is not fixed,
// so the lambda must not depend on objects that others set up.
[[maybe_unused]] static const bool kEmfPageCheckRegistered = [] {
    SetEmfPageCheckHook(&IsEmfPageChecked);
    return true;
}();
