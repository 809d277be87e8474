/*
 * Builds the canvas's pop-up menu and shows it, and runs two of its commands. DrawingContextMenu
 * has FillDrawingContextMenu fill the shared menu for the current user level and then tracks it at
 * the client point. With a live selection the items are first collected in a sequence, the fixed
 * ones first, then those of the object's class, then those of the hooks, and PlaceItems moves them
 * into menus in one pass. Without a selection the entries go straight into the shared menu. The
 * handlers are read from gCommands while a menu is filled, so SetDrawingCommands has to run before
 * that.
 */
#include "kernel/class/window/drawmenu.h"

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/window/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/class/window/drawmenu");

namespace {

// The two kinds IsLevelAllowing is asked about: this one covers cut, copy, delete, crop and the
// paste entries, the next one copying to and pasting from a file.
constexpr int32_t kKindClipboard = 11;
constexpr int32_t kKindFiles = 12;
// Far outside any drawing, so that the rectangle starts where nothing is.
constexpr double kFarX = -1e8;
constexpr double kFarY = -1e7;

DrawingCommands gCommands = {};
pseq* gHooks = nullptr;

// The key names the item and also finds its label in the resources of pkg. A null menu leaves the
// choice of menu to PlaceItems. Callers may pass any nonzero value as enabled, since it is brought
// down to 1 here.
ZrMenuItem* Item(ZrWidget menu, const char* key, int32_t enabled, ZrMenuEntryCB command,
                 const char* pkg = "ZRMain")
{
    return ZrNewMenuItem(menu, key, GetRs(pkg, key), "", "", enabled ? 1 : 0, 0, 0, command,
                         nullptr);
}

ZrMenuItem* Separator(ZrWidget menu)
{
    return ZrNewMenuItem(menu, "_separator", "_separator", "", "", 1, 0, 0, nullptr, nullptr);
}

int32_t Ask(int32_t (*question)()) { return question ? question() : 0; }

// Items in list order: a sub-menu record opens a cascading menu under its owner; an item whose
// menu is the most recent sub-menu's record goes into it; others go where they name or into the
// shared menu.
void PlaceItems(ZrWidget shared, pseq* items)
{
    // The record serves only for comparing with item->menu; the handle is the widget that items
    // are really appended to.
    ZrMenu* lastSub = nullptr;
    ZrWidget lastSubHandle = nullptr;
    for (int i = items->first; i <= items->last; i++) {
        auto* item = static_cast<ZrMenuItem*>(GetPSeq(items, i));
        if (!item) continue;
        if (item->subMenu) {
            ZrMenu* sub = item->subMenu;
            item->subMenu = nullptr;
            ZrWidget owner = sub->owner ? sub->owner : shared;
            item->menu = owner;
            lastSubHandle = ZrAppendSubMenu(owner, sub, item);
            ZrPutWidget("ZR", "Main", sub->name.c_str(), lastSubHandle);
            lastSub = sub;
            continue;
        }
        // The items of a sub-menu are made before its widget exists, so they carry the record's
        // address in place of a handle, and it is exchanged here. They must therefore follow their
        // sub-menu's record and come before the next one. With the list sub-menu A, an item naming
        // A, an item naming nothing, the second goes into A's widget and the third into the shared
        // menu.
        if (lastSub && item->menu == reinterpret_cast<ZrWidget>(lastSub))
            item->menu = lastSubHandle;
        else if (!item->menu)
            item->menu = shared;
        ZrAppendMenuItem(item->menu, item);
    }
}

// The user level decides which entries exist at all, while the object and the registered questions
// decide which of them are enabled.
void GatherSelectionItems(Snapper* obj, pseq* items, int32_t level)
{
    const DrawingCommands& c = gCommands;
    bool clipboard = IsLevelAllowing(level, kKindClipboard) != 0;
    bool files = IsLevelAllowing(level, kKindFiles) != 0;
    int32_t deletable = AskObj(obj, kObjGroupDeleteOk) != 0;
    int32_t copyable = AskObj(obj, kObjCopyable) != 0;
    if (clipboard) AppendPSeq(items, Item(nullptr, "CutItem", 1, c.cut));
    if (clipboard) AppendPSeq(items, Item(nullptr, "CopyItem", copyable, c.copy));
    if (files) AppendPSeq(items, Item(nullptr, "CopyToFileItem", deletable, c.copyToFile));
    if (clipboard) AppendPSeq(items, Item(nullptr, "DeleteItem", deletable, c.deleteObj));
    if (clipboard) AppendPSeq(items, Item(nullptr, "CropItem", 1, c.crop));
    if (clipboard || files) AppendPSeq(items, Separator(nullptr));
    AppendPSeq(items, Item(nullptr, "GroupItem", Ask(c.canGroup), c.group));
    AppendPSeq(items, Item(nullptr, "UnGroupItem", Ask(c.canUnGroup), c.unGroup));
    AppendPSeq(items, Separator(nullptr));
    AppendPSeq(items,
               Item(nullptr, "AlignDistributeItem", Ask(c.canDistribute), c.alignDistribute));
    // The question is put last, so canReplicate is asked only when something is selected and the
    // object may be deleted.
    AppendPSeq(items, Item(nullptr, "ReplicateItem",
                           GetSelectObj() && deletable && Ask(c.canReplicate), c.alignReplicate));
}

void AppendPlainItems(CanvasWindow* w, ZrWidget menu, int32_t level)
{
    const DrawingCommands& c = gCommands;
    bool clipboard = IsLevelAllowing(level, kKindClipboard) != 0;
    bool files = IsLevelAllowing(level, kKindFiles) != 0;
    auto add = [](ZrMenuItem* item) { ZrAppendContextMenuItem(item); };
    add(Item(menu, "UndoMenuItem2", HasUndo(), c.undo));
    add(Item(menu, "RedoMenuItem2", HasRedo(), c.redo));
    if (IsDeveloper()) {
        add(Separator(menu));
        add(Item(menu, "SelectRectPopupMenuItem", 1, &SelectRectCommand));
    }
    add(Separator(menu));
    add(Item(menu, "ScaleExtentsPopupMenuItem", HasLiveViewObjects(w), c.zoomExtents));
    add(Item(menu, "ScaleRectPopupMenuItem", Ask(c.canZoomRect), c.zoomRectFromContextMenu));
    if (clipboard || files) add(Separator(menu));
    // Plain paste accepts either form of group on the clipboard, but pasting a reference copy
    // needs the references.
    int32_t group = ZrIsGroupOnClipboard();
    int32_t groupRefs = ZrIsGroupRefsOnClipboard();
    if (clipboard) add(Item(menu, "PasteItem", group || groupRefs, c.pasteAgain));
    if (files) add(Item(menu, "PasteFromFileItem", 1, c.pasteFromFileAgain));
    if (clipboard) add(Item(menu, "PasteRefCopyItem", groupRefs, c.pasteRefCopyAgain));
    if (IsConfigGroup("HarlundVeskGroup")) {
        add(Separator(menu));
        add(Item(menu, "CameraDevelopItem", GetActiveCamera() != nullptr, &CameraDevelopCommand,
                 "StdCommon"));
    }
}

}  // namespace

// The table is copied, so the caller's record need not outlive the call.
void SetDrawingCommands(const DrawingCommands* commands)
{
    gCommands = commands ? *commands : DrawingCommands {};
}
const DrawingCommands& GetDrawingCommands() { return gCommands; }

// The sequence is made with the first hook. A hook registered twice is called twice for each menu.
void PutSelectionMenuHook(SelectionMenuHook hook)
{
    if (!hook) return;
    if (!gHooks) gHooks = NewPSeq(4);
    AppendPSeq(gHooks, reinterpret_cast<void*>(hook));
}

void RunSelectionMenuHooks(Snapper* obj, pseq* items, PointValue p)
{
    if (!gHooks) return;
    for (int i = gHooks->first; i <= gHooks->last; i++)
        reinterpret_cast<SelectionMenuHook>(GetPSeq(gHooks, i))(obj, items, p);
}

// Clearing the pointer lets a later PutSelectionMenuHook start a new sequence.
void FreeDrawingWindowHooks()
{
    if (gHooks) DeleteSeq(gHooks);
    gHooks = nullptr;
}

void CameraDevelopCommand()
{
    const DrawingCommands& c = gCommands;
    // What was placed for the render goes again also when the render is interrupted.
    struct Finish {
        void (*finish)();
        ~Finish()
        {
            if (finish) finish();
        }
    } finish {nullptr};
    // The finishing step is armed only when preparing answered nonzero; otherwise nothing was
    // placed that would have to go. The picture is rendered in both cases.
    if (c.prepareCameraDevelop && c.prepareCameraDevelop()) finish.finish = c.finishCameraDevelop;
    if (c.renderCameraPicture) c.renderCameraPicture();
}

// Starts the rectangle selection and then takes the object at the cursor to a far point, as if the
// pointer had entered the window there.
void SelectRectCommand()
{
    CanvasWindow* w = GetCurWindow();
    int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
    if (WindowHooks().startMultiSelectRect) WindowHooks().startMultiSelectRect();
    FlushUpdates();
    if (pushed) ZrPopCursor();
    // Fetched only after the hook has run and the updates are flushed, so that an object the hook
    // puts at the cursor is the one moved.
    Snapper* obj = w ? GetCursorObj(w) : nullptr;
    View* view = w ? GetWindowView(w) : nullptr;
    if (!obj || !view) return;
    PointValue far = MakePoint(kFarX, kFarY);
    // The enter slot takes a screen point and the animate slot a model point, so the same place is
    // converted for the first and passed as it is to the second.
    if (auto enter = reinterpret_cast<WindowPointArgFn>(GetWindowSlot(w->klass, kWinOnEnter)))
        enter(w, ModelToScreen(view, far), 0);
    CallObjPoint(obj, kObjAnimate, far);
}

ZrWidget FillDrawingContextMenu(CanvasWindow* w, PointValue sp, int32_t userLevel)
{
    // No menu is offered while an animation runs.
    if (!w || GetAnimation()) return nullptr;
    PointValue p = WindowModelPoint(w, sp);
    Snapper* selected = GetWindowSelectObjAlive(w);
    if (!selected) {
        ZrWidget menu = ZrGetContextMenu();
        AppendPlainItems(w, menu, userLevel);
        return menu;
    }
    pseq* items = NewPSeq(16);
    GatherSelectionItems(selected, items, userLevel);
    typedef intptr_t (*MenuFn)(Snapper*, pseq*, PointValue);
    if (SnapperMethod m = ClassSlots(static_cast<SnapperClass*>(
            static_cast<ClassRecordHead*>(selected->klass)))[kObjGetContextMenu])
        reinterpret_cast<MenuFn>(m)(selected, items, p);
    RunSelectionMenuHooks(selected, items, p);
    ZrWidget menu = nullptr;
    if (items->last >= items->first) {
        menu = ZrGetContextMenu();
        PlaceItems(menu, items);
    }
    DeleteSeq(items);
    return menu;
}

intptr_t DrawingContextMenu(CanvasWindow* w, int32_t, PointValue sp)
{
    ZrWidget menu = FillDrawingContextMenu(w, sp, GetUserLevel());
    ZrWidget canvas = ZrGetWidget("ZR", "Main", "DrawCanvas");
    if (menu && canvas)
        ZrTrackContextMenuAt(canvas, menu, 0, static_cast<int>(sp.x), static_cast<int>(sp.y));
    return 0;
}
