/*
 * Plays a random user on the drawing program: it picks, clicks, drags, inserts and deletes
 * objects, turns settings and tries popups by calling window, object and snap slots directly.
 * RandomTestProgramOps gathers these actions in a table of function pointers. Many actions start
 * with SelectRandomObj, whose click sets the selection that the following command works on.
 * TestUpdateStep runs between inputs to flush updates and pump messages, and since that can delete
 * objects or destroy windows, held pointers are tested again afterwards. Long loops also poll
 * Stop(), because a quit seen by the pump ends the test.
 */
#include "kernel/ui/test/actions.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/wtimer.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/window/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/exportcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/tbwidget.h"
#include "kernel/ui/popup/angle.h"
#include "kernel/ui/popup/objmove.h"
#include "kernel/ui/popup/singlepanel.h"
#include "kernel/ui/test/random.h"

ZR_SOURCE_NAME("kernel/custom/test");

namespace {

RandomTestState& State() { return GetRandomTestState(); }
bool Stop() { return IsAutoTestStopped() != 0; }

template <class... A> void Detail(const char* format, A... args)
{
    // Only the printing is conditional. The arguments are evaluated by the caller even with the
    // log off, so they must be valid for a null object too, as ClassName is.
    if (State().detailedLog) zprintf(format, args...);
}

// Above zero while SelectRandomObj clicks its choice. That click can lead through ReleaseOrDrag
// and ShiftSelections back into SelectRandomObj, which then still returns an object but does not
// click it, so the recursion ends there.
int32_t gSelectNesting = 0;

const char* ClassName(const Snapper* obj)
{
    // A null object or a class without a name gives an empty string, so callers can hand the
    // result to strcmp and to the log without a test of their own.
    const SnapperClass* k = obj ? ObjClass(obj) : nullptr;
    return k && k->name ? k->name : "";
}

// Asked again after each step that may run program code, since a simulated press or a message pump
// can delete the object that a caller still holds.
bool Live(const Snapper* obj) { return obj && IsFullyAlive(obj); }

PointValue Jitter(PointValue p, double d)
{
    // The two axes are drawn separately, so the result lies in a square reaching d to each side of
    // p, not in a circle.
    return MakePoint(p.x + RandomReal(-d, d), p.y + RandomReal(-d, d));
}

PointValue RandomPointIn(RectValue r)
{
    return MakePoint(RandomReal(r.x, r.x + r.width), RandomReal(r.y, r.y + r.height));
}

// The window class's slots, called as the input layer calls them.
intptr_t WinPoint(CanvasWindow* w, int32_t slot, PointValue sp)
{
    // A null window or an empty slot makes the call a no-op that answers 0, so callers need no
    // check of the window class.
    WindowMethod m = w ? GetWindowSlot(w->klass, slot) : nullptr;
    return m ? reinterpret_cast<WindowPointFn>(m)(w, sp) : 0;
}
intptr_t WinEnter(CanvasWindow* w, PointValue sp, int32_t flag)
{
    WindowMethod m = w ? GetWindowSlot(w->klass, kWinOnEnter) : nullptr;
    return m ? reinterpret_cast<WindowPointArgFn>(m)(w, sp, flag) : 0;
}

PointValue ToScreen(CanvasWindow* w, PointValue p)
{
    // Window slots take screen points while object and snap slots take model points, so a model
    // point has to pass through here before it goes to WinPoint or ClickAt. Without a view the
    // point is returned unchanged.
    View* view = GetWindowView(w);
    return view ? ModelToScreen(view, p) : p;
}

// A dead object ends the action; every call is guarded by it.
void ObjPoint(Snapper* obj, int32_t slot, PointValue p)
{
    if (Live(obj)) CallObjPoint(obj, slot, p);
}

// A running animation is taken as the sign that something is being dragged. The press functions
// ask this before starting a drag of their own and after ending one.
bool Dragging() { return GetAnimation() != nullptr; }

// The object itself is asked, and an answer of zero forbids the deletion. Null is refused too, so
// the result of a failed pick can be passed straight in.
bool DeleteAllowed(Snapper* obj) { return Live(obj) && AskObj(obj, kObjGroupDeleteOk) != 0; }

void QuitSeen(int)
{
    // A quit met inside the test's pump ends the test; the main loop sees the quit again.
    StopAutoTest();
    ZrPostQuit();
}

// Group and align commands on a multi-selection made while the modifier is forced.
void ShiftSelections()
{
    // The loop below stops by its condition and has no return, so the end call is reached on a
    // stopped test as well. A return added between the two calls would leave the modifier forced
    // for later input.
    ZrBeginForcedModifier();
    for (int32_t n = RandomInt(3, 12); n > 0 && !Stop(); --n) SelectRandomObj(GetCurWindow());
    ZrEndForcedModifier();
    const ObjCursorHooks& hooks = GetObjCursorHooks();
    if (hooks.multiSelection && hooks.multiSelection() && RandomInt(1, 1000) < 80) {
        int32_t l = RandomInt(1, 100);
        // The limits are cumulative: 1 to 49 groups, 50 to 64 aligns left, 65 to 78 right, 79 to
        // 89 up and the rest down. A roll of 70, for example, fails the first two tests and aligns
        // right.
        if (l < 50)
            GroupCmd();
        else if (l < 65)
            AlignLeftCmd();
        else if (l < 79)
            AlignRightCmd();
        else if (l < 90)
            AlignUpCmd();
        else
            AlignDownCmd();
    }
    // Rolled independently of the branch above, so a group made a moment ago may be taken apart
    // again at once.
    if (RandomInt(1, 100) < 25 && GetSelectObj()) UnGroupCmd();
}

// After a press on s at p: a release, or a drag that ends in a release or an exit.
void ReleaseOrDrag(Snapper* s, PointValue p, bool doubleClick)
{
    // About one press in four takes this branch. While an animation runs it is not taken at all,
    // and the press is finished by a plain release at the bottom.
    if (!Dragging() && RandomInt(1, 100) >= 75) {
        if (!doubleClick && RandomInt(1, 1000) < 900) ShiftSelections();
        if (RandomInt(1, 100) < 50) {
            // A drag after a double click has its own pair of slots. Both are chosen together so
            // that the release matches the kind of drag that was sent.
            const int32_t drag = doubleClick ? kObjDoubleClickDrag : kObjDrag;
            const int32_t dragRelease = doubleClick ? kObjDoubleClickDragRelease : kObjDragRelease;
            for (int32_t n = RandomInt(1, 10); n > 0 && Live(s); --n) {
                ObjPoint(s, drag, Jitter(p, 3));
                TestUpdateStep();
            }
            PointValue q = Jitter(p, 2);
            // About seven drags in ten end in a release and the others in an exit. ObjPoint drops
            // the call if the object died during the drag.
            ObjPoint(s, RandomInt(1, 1000) >= 300 ? dragRelease : kObjDragExit, q);
            // If the animation is still running after that, an exit is sent as well, so the drag
            // is not simply left open for the next action.
            if (Dragging()) ObjPoint(s, kObjDragExit, Jitter(p, 2));
        }
        TestUpdateStep();
        return;
    }
    ObjPoint(s, doubleClick ? kObjDoubleClickRelease : kObjRelease, p);
}

bool IsCandidate(Snapper* obj)
{
    // An object can be picked only if it is alive, not an edge, already dropped into the drawing
    // and visible, and if it has a graph that is not of the empty kind.
    if (!Live(obj) || IsEdge(obj) || !IsDropped(obj) || !IsZVisible(obj)) return false;
    Graph* g = GetObjGraph2(obj);
    return g && g->kind != kGEmpty;
}

int32_t CountViewObjects(CanvasWindow* w)
{
    // Live objects are counted whether or not IsCandidate would accept them, so the count can stay
    // above zero when there is nothing left to pick.
    int32_t n = 0;
    for (ViewEntry* e = GetViewObjects(w); e; e = e->next)
        if (Live(e->link->obj)) ++n;
    return n;
}

// The snap handlers: press, drag, drag release, drag exit and release.
enum : int32_t {
    kHandleDrag = 3,
    kHandleDragRelease = 6,
    kHandleDragExit = 7,
    kHandlePress = 8,
    kHandleRelease = 11,
};

void PressSnap(Snap* snap, PointValue p)
{
    CallSnapPoint(snap, kHandlePress, p);
    TestUpdateStep();
    Snapper* owner = snap->obj;
    if (Live(owner)) {
        // About four presses in ten become drags of one to ten steps. The owner is tested on each
        // pass because the update step may delete it, and its snaps are not called after that.
        if (!Dragging() && RandomInt(1, 100) >= 60) {
            for (int32_t n = RandomInt(1, 10); n > 0 && Live(owner); --n) {
                CallSnapPoint(snap, kHandleDrag, Jitter(p, 3));
                TestUpdateStep();
            }
            if (!Live(owner)) return;
            CallSnapPoint(snap, RandomInt(1, 1000) >= 300 ? kHandleDragRelease : kHandleDragExit,
                          Jitter(p, 2));
            if (Dragging() && Live(owner)) CallSnapPoint(snap, kHandleDragExit, Jitter(p, 2));
        } else {
            CallSnapPoint(snap, kHandleRelease, p);
        }
    }
    TestUpdateStep();
}

// The page's toolbox objects (name -> entry), or null.
HashTable* ToolboxEntries(const char* pkg)
{
    return pkg ? GetToolboxTable(&GetToolboxTables().objects, pkg, 0) : nullptr;
}

std::vector<Snapper*> EntriesOf(HashTable* table)
{
    std::vector<Snapper*> entries;
    if (!table) return entries;
    // The table has mask + 1 buckets, hence the <= in the loop. The values are copied out so that
    // callers can pump messages and insert objects between entries without standing in the middle
    // of a bucket chain.
    for (int b = 0; b <= table->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(table->buckets[b]); e; e = e->next)
            if (e->value) entries.push_back(reinterpret_cast<Snapper*>(e->value));
    return entries;
}

typedef void (*EntryFn)(Snapper*);
typedef intptr_t (*EntryAskFn)(Snapper*);
void EntryInitMap(Snapper* entry)
{
    // Starts the walk over the variants of an entry. EntryNextMap then moves to the next variant
    // and answers zero when there is none, so this has to be called before each new walk.
    if (SnapperMethod m = ClassSlots(ObjClass(entry))[kSelInitMap])
        reinterpret_cast<EntryFn>(m)(entry);
}
intptr_t EntryNextMap(Snapper* entry)
{
    // A class without this slot answers zero at once and so counts as having no variants.
    SnapperMethod m = ClassSlots(ObjClass(entry))[kSelNextMap];
    return m ? reinterpret_cast<EntryAskFn>(m)(entry) : 0;
}

bool SkippedEntry(Snapper* entry)
{
    // Entries are recognised by class name. This list holds for random insertion only:
    // InsertToolboxObjects leaves out just the first of the three, and RoomTest looks for
    // _RoomSelect on purpose.
    const char* name = ClassName(entry);
    return !std::strcmp(name, "_PrintOutFrameSelect") || !std::strcmp(name, "_RoomSelect") ||
           !std::strcmp(name, "_RoomClearSelect");
}

// A random entry of the current toolbox, entered into the window at (0, 0).
void EnterRandomEntry(CanvasWindow* w)
{
    std::vector<Snapper*> entries = EntriesOf(ToolboxEntries(State().toolbox.c_str()));
    if (entries.empty()) return;
    // k counts down over the usable entries. With k = 3 the first two bring it to 2 and 1 and are
    // passed over, and the third brings it to 0 and is tried. Skipped and dead entries do not
    // count, so a k larger than the number of usable ones enters nothing.
    int32_t k = RandomInt(1, static_cast<int32_t>(entries.size()));
    for (Snapper* entry : entries) {
        if (!Live(entry) || SkippedEntry(entry)) continue;
        if (--k >= 1) continue;
        // Counts the steps, including the last one that fails. An entry with 4 variants gives
        // calls = 5 and so variants = 4. The limit of 1000 ends the walk for an entry that never
        // answers zero.
        int32_t calls = 0;
        EntryInitMap(entry);
        do ++calls;
        while (EntryNextMap(entry) && calls < 1000);
        const int32_t variants = calls - 1;
        if (variants < 1) continue;  // the choice goes on to the next entry
        int32_t pick = RandomInt(1, variants);
        // The counting walk has used up the variants, so the walk starts anew and takes pick
        // steps. With pick = 2 it steps twice and stands on the second variant when the window is
        // entered.
        EntryInitMap(entry);
        while (pick >= 1 && EntryNextMap(entry)) --pick;
        WinEnter(w, MakePoint(0, 0), 1);
        return;
    }
}

RectValue GrownViewBox(CanvasWindow* w, double least)
{
    // The box keeps its origin and grows only in width and height. An empty or tiny drawing thus
    // still gives an area in which random points can differ.
    RectValue r = GetViewObjectsBox(w);
    if (r.width < least) r.width = least;
    if (r.height < least) r.height = least;
    return r;
}

// ---- The table's operations ----

void Prune(int32_t target)
{
    CanvasWindow* w = GetCurWindow();
    Detail("    Rand test: prune no objs to %d (current %d)\n", target, CountViewObjects(w));
    CloseTestPopups();
    // The number of tries is limited because a pick need not lead to a deletion: DeleteAllowed may
    // refuse the same objects again and again, and the target would then never be reached.
    for (int32_t tries = 0; tries < 1001 && CountViewObjects(w) > target && !Stop(); ++tries) {
        Snapper* obj = SelectRandomObj(w);
        if (DeleteAllowed(obj)) {
            // Logged before the command, while the object can still be asked for its class name.
            Detail("      deleting %p %s...\n", static_cast<void*>(obj), ClassName(obj));
            // The command takes no object. It works on the selection made by the click in
            // SelectRandomObj, which is why the pick must come first and why more than one object
            // may go.
            DeleteCmd();
        }
        TestUpdateStep();
        if (!obj) break;  // nothing left that a click can pick
    }
}

void DeleteRandom()
{
    if (RandomInt(1, 100) > 5) CloseTestPopups();
    if (DeleteAllowed(SelectRandomObj(GetCurWindow()))) DeleteCmd();
    TestUpdateStep();
}

void DragAndSnap()
{
    CloseTestPopups();
    CanvasWindow* w = GetCurWindow();
    // Measured once, so that all drags of this call stay within the box the drawing had at the
    // start, even when objects are moved on the way.
    RectValue r = GrownViewBox(w, 5);
    for (int32_t n = RandomInt(1, 5); n > 0 && !Stop(); --n) {
        Snapper* obj = SelectRandomObj(w);
        if (!Live(obj)) continue;
        Detail("    Random test: z: %p %s\n", static_cast<void*>(obj), ClassName(obj));
        PointValue p = RandomPointIn(r);
        // Gives zero to four drag steps. With none, the release below is sent at the first random
        // point without a drag before it.
        for (int32_t k = RandomInt(1, 5) - 1; k > 0 && Live(obj); --k) {
            p = RandomPointIn(r);
            ObjPoint(obj, kObjDrag, p);
            // An attachment shows that the object has found a snap. Nine times in ten the drag
            // stops here and keeps p, so that the release falls on the very point where the snap
            // was found.
            if (GetAnimateAttach() && RandomInt(1, 100) < 90) {
                Detail("      -> snap succeeded %p %s\n", static_cast<void*>(obj), ClassName(obj));
                TestUpdateStep();
                break;
            }
        }
        ObjPoint(obj, kObjDragRelease, p);
        TestUpdateStep();
    }
}

void DragShownSnaps(int32_t count)
{
    // The loop starts at 1 and makes count - 1 picks: a count of 5 gives four, and a count of 1
    // gives none.
    for (int32_t i = 1; i < count && !Stop(); ++i) {
        Snapper* obj = SelectRandomObj(GetCurWindow());
        for (Snap* s = Live(obj) ? obj->snap : nullptr; s && Live(obj); s = s->next)
            if (RandomInt(1, 100) < 40 && IsSnapShown(s)) PressSnap(s, TransformObjPos(obj, s->p));
    }
}

void InsertAndSnap()
{
    CanvasWindow* w = GetCurWindow();
    // Taken before anything is inserted, so the new objects land among those already drawn and
    // have a chance to meet their snaps.
    RectValue r = GrownViewBox(w, 10);
    if (RandomInt(1, 100) > 5) CloseTestPopups();
    for (int32_t n = RandomInt(1, 12); n > 0 && !Stop(); --n) {
        EnterRandomEntry(w);
        TestUpdateStep();
        // Also called when no entry could be entered; it returns early if the cursor carries no
        // live object.
        PlaceCursorObj(r);
    }
}

void Disconnect()
{
    CloseTestPopups();
    CanvasWindow* w = GetCurWindow();
    Snapper* obj = nullptr;
    Snapper* last = nullptr;
    int32_t connected = 0;
    // Looks for an object with at least one connected snap. The search gives up after nine picks,
    // or sooner when the same unconnected object comes up twice running, as it does in a drawing
    // with a single candidate.
    for (int32_t picks = 0; picks < 9 && !Stop(); ++picks) {
        obj = SelectRandomObj(w);
        Detail("    Random test: disconnect SelectRandomObj ODNE\n");
        if (!obj) return;
        connected = 0;
        for (Snap* s = obj->snap; s; s = s->next)
            if (IsSnapConnected(s)) ++connected;
        if (connected || obj == last) break;
        last = obj;
    }
    if (!Live(obj) || !connected) {
        TestUpdateStep();
        return;
    }
    // k is the number of the wanted snap among the connected ones, counted from 1, and j is the
    // number of the connected snap reached so far.
    int32_t k = RandomInt(1, connected);
    int32_t chances = 8;
    int32_t j = 0;
    for (Snap* s = obj->snap; s && Live(obj); s = s->next) {
        if (IsSnapConnected(s)) ++j;
        // The wanted snap can be pressed only if it is also shown. If it is hidden, the walk goes
        // on and j may pass k.
        if (j == k && IsSnapConnected(s) && IsSnapShown(s)) {
            PressSnap(s, TransformObjPos(obj, s->p));
            if (Live(obj))
                Detail("       -> disconnect succeeded %p %s\n", static_cast<void*>(obj),
                       ClassName(obj));
            return;
        }
        // Each snap passed without a press uses up one chance, so the restarts below cannot go on
        // for ever.
        if (chances > 0) {
            --chances;
            // The wanted snap was hidden and lies behind. With three connected snaps and k = 1,
            // this is first true at the second one, where j = 2. In about three cases of ten a new
            // k is drawn and the walk starts again at the first snap.
            if (j > k && RandomInt(1, 100) < 30) {
                k = RandomInt(1, connected);
                j = 0;
                s = obj->snap;
                // The step of the for loop will move on from the first snap, so that one must be
                // counted and tried here or a restart would miss it. As k is at least 1, j == k
                // also means that this snap is connected.
                if (IsSnapConnected(s)) ++j;
                if (j == k && IsSnapShown(s)) {
                    PressSnap(s, TransformObjPos(obj, s->p));
                    return;
                }
            }
        }
    }
    TestUpdateStep();
}

void DoubleClickSnapper()
{
    DoubleClickObj(SelectRandomObj(GetCurWindow()));
    TestUpdateStep();
}

void CopyPaste(int32_t cut) { CopyPastePicked(SelectRandomObj(GetCurWindow()), cut); }

void MoveStep()
{
    // The returned object is not needed. The call is made for its click, since MoveSelectionStep
    // works on the selection.
    SelectRandomObj(GetCurWindow());
    MoveSelectionStep(RandomInt(0, 8));
    TestUpdateStep();
}

void Angle()
{
    if (!SelectRandomObj(GetCurWindow())) return;
    SetSelectionAngle(RandomInt(1, 360));
    TestUpdateStep();
}

void Recalc()
{
    TestUpdateStep();
    // The price is marked as out of date before it is asked for, after the updates still pending
    // have been flushed.
    InvalidatePrice();
    RecalcPriceNow();
    TestUpdateStep();
}

void PackageTest(int32_t slot)
{
    if (slot == kSlotTest39)
        RunPkgsTest39();
    else if (slot == kSlotTest40)
        RunPkgsTest40();
    else if (slot == kSlotTest47)
        RunPkgsTest47();
}

void ExercisePopup(void (*open)(), const char* popup, bool closeFirst)
{
    open();
    // The popup is opened and its callback run before the window is looked up, because the window
    // may not exist until then. If there is still none, the controls are not tried but the update
    // step is made all the same.
    RunPopupCallback("ZR", popup);
    if (ZrWidget window = ZrGetWidget("ZR", popup, "Window")) AutoTestPopup(window);
    if (closeFirst) CloseTestPopups();
    TestUpdateStep();
}
void ObjMovePopup() { ExercisePopup(OpenObjectMovePopup, "ObjectMove", false); }
void AnglePopupOp() { ExercisePopup(OpenAnglePopup, "Angle", true); }

void PackagePrefs()
{
    CompanyPreferencesCmd();
    TestUpdateStep();
    RecalcPriceNow();
    TestUpdateStep();
    CloseTestPopups();
    TestUpdateStep();
}

// The page's setting widgets: its toolbox choices and its widget windows.
std::vector<TbWidget*> PageChoices(const char* pkg)
{
    std::vector<TbWidget*> out;
    // A null package or a page without a table gives an empty list, so callers can loop over the
    // result directly.
    HashTable* t = pkg ? GetToolboxTable(&GetToolboxTables().choices, pkg, 0) : nullptr;
    for (int b = 0; t && b <= t->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(t->buckets[b]); e; e = e->next)
            if (e->value) out.push_back(reinterpret_cast<TbWidget*>(e->value));
    return out;
}
std::vector<ZrWidget> PageWidgets(const char* pkg)
{
    std::vector<ZrWidget> out;
    HashTable* t = pkg ? GetToolboxTable(&GetToolboxTables().widgets, pkg, 0) : nullptr;
    for (int b = 0; t && b <= t->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(t->buckets[b]); e; e = e->next)
            if (e->value) out.push_back(reinterpret_cast<ZrWidget>(e->value));
    return out;
}
bool IsChoice(const TbWidget* w, const char* type)
{
    return w->typeName && !std::strcmp(w->typeName, type);
}

int32_t HasToolboxSettings(const char* pkg)
{
    // Only the two choice types and text fields count as settings. A page that has nothing but
    // numeric or distance fields answers 0, although RandomToolboxSettings would fill them in.
    for (TbWidget* w : PageChoices(pkg))
        if (IsChoice(w, "HChoice") || IsChoice(w, "CChoice")) return 1;
    for (ZrWidget w : PageWidgets(pkg))
        if (ZrIsWindow(w) && ZrGetWidgetKind(w) == ZR_WK_TXT_FIELD) return 1;
    return 0;
}

void RandomToolboxSettings(const char* pkg)
{
    CanvasWindow* window = GetCurWindow();
    // The cursor object is let go before the settings are changed and once more at the end, for
    // the window that is current by then. A stopped test returns without the second release.
    ReleaseCursorObj(window);
    for (TbWidget* w : PageChoices(pkg)) {
        if (Stop()) return;
        if (!IsTbWidgetDrawn(w) || !IsTbWidgetEnabled(w)) continue;
        if (IsChoice(w, "HChoice")) {
            auto* h = static_cast<HChoice*>(w);
            const int n = CountHChoiceItems(h);
            if (n <= 0) continue;
            const int i = RandomInt(0, n - 1);
            // A disabled item is not replaced by another draw; the widget just keeps its setting
            // in this round.
            if (h->items[static_cast<size_t>(i)]->enabled) SelectHChoiceIndex(h, i);
        } else if (IsChoice(w, "CChoice")) {
            auto* c = static_cast<CChoice*>(w);
            const int n = CountCChoiceColours(c);
            if (n > 0) SelectCChoiceIndex(c, RandomInt(0, n - 1));
        }
    }
    for (ZrWidget w : PageWidgets(pkg)) {
        if (Stop()) return;
        if (!ZrIsWindow(w)) continue;
        switch (ZrGetWidgetKind(w)) {
        case ZR_WK_TXT_FIELD: {
            char text[32] = "";
            const int32_t v = RandomInt(-500, 5000);
            // Values up to 1 leave the text empty, so about one draw in eleven clears the field
            // instead of filling it.
            if (v > 1) mSafeSPrintf(text, "%d", v);
            ZrSetTextFieldInput(w, text);
            break;
        }
        case ZR_WK_NUM_FIELD:
            ZrSetNumericFieldInput(w, RandomInt(1, 100));
            break;
        case ZR_WK_DIST_FIELD:
            // Drawing whole thousandths gives values from 0.01 to 2: a draw of 1250 becomes 1.25.
            ZrSetDistFieldInput(w, RandomInt(10, 2000) / 1000.0);
            break;
        default:
            break;
        }
        ZrRethrowPendingUnwind();
    }
    ReleaseCursorObj(GetCurWindow());
}

// The settings rounds after a double-click popup: RandomInt(1, 2) is drawn anew for each round.
void SettingsRounds()
{
    const char* pkg = State().toolbox.c_str();
    if (!HasToolboxSettings(pkg)) return;
    // The first round always runs, since 0 is below either draw. The second runs when a fresh draw
    // gives 2, about half the time, and a third cannot happen because 2 is below neither.
    for (int32_t n = 0; n < RandomInt(1, 2) && !Stop(); ++n) {
        RandomToolboxSettings(pkg);
        TestUpdateStep();
    }
}

void ControlPanel()
{
    OpenControlPanel();
    RunPopupCallback("ZR", "ControlPanel");
    if (ZrWidget window = ZrGetWidget("ZR", "ControlPanel", "Window")) AutoTestPopup(window);
    TestUpdateStep();
}

void Reload()
{
    TestUpdateStep();
    ReloadUserInterface();
}

void DoubleClickPopup(int32_t longForm)
{
    CloseTestPopups();
    TestUpdateStep();
    if (longForm) {
        // The limits are cumulative: below 20 the picked object gets a simulated double click, 20
        // to 84 calls PkgHook25, 85 to 91 PkgHook26 and the rest PkgHook27. The hooks take no
        // object, so the pick must already have set the selection.
        int32_t a = RandomInt(1, 100);
        Snapper* obj = SelectRandomObj(GetCurWindow());
        if (a < 20)
            DoubleClickObj(obj);
        else if (a < 85)
            PkgHook25();
        else if (a < 92)
            PkgHook26();
        else
            PkgHook27();
        TestUpdateStep();
        SettingsRounds();
        ExerciseCurrentPopups();
        TestUpdateStep();
        Recalc();
        TestUpdateStep();
        CloseTestPopups();
        return;
    }
    // The short form always uses the same hook. It does not exercise the open popups or
    // recalculate the price.
    SelectRandomObj(GetCurWindow());
    PkgHook25();
    TestUpdateStep();
    SettingsRounds();
    TestUpdateStep();
    CloseTestPopups();
}

double WindowHeight()
{
    CanvasWindow* w = GetCurWindow();
    return w ? GetWindowHeight(w) : 0;
}

// The toolbox model builds a package's page on its first selection.
void ShowPage(const char* pkg)
{
    if (HasToolbox(pkg)) SelectToolboxPkg(pkg);
}

int32_t ScreenUpdatePref() { return GetPrefINT("ZR", "ProgRandTestScreenUpdate"); }
int32_t DetailedLogPref() { return GetPrefINT("ZR", "ProgRandTestDetailedLog"); }

}  // namespace

// ---- Shared operations ----

void TestUpdateStep()
{
    // Updates are flushed before messages are handled. Afterwards any object or window a caller
    // holds may be gone, and Stop() may have become true, because a quit message is passed to
    // QuitSeen.
    FlushUpdates();
    ZrPumpMessages(QuitSeen);
}

void CloseTestPopups()
{
    // The returned set is freed here once its keys are copied. Working from the copy matters, as
    // hiding one popup may run code that destroys others; each handle is therefore tested again
    // before use.
    HashSet* popups = ZrGetAllPopups();
    if (!popups) return;
    std::vector<ZrWidget> shown;
    for (int b = 0; b <= popups->mask; ++b)
        for (auto* e = static_cast<HashLink*>(popups->buckets[b]); e; e = e->next)
            shown.push_back(reinterpret_cast<ZrWidget>(e->key));
    DeleteHash(popups);
    for (ZrWidget popup : shown) {
        if (!ZrIsWindow(popup) || !ZrIsPopupVisible(popup)) continue;
        char title[200] = "";
        ZrWindowTitle(popup, title, sizeof title);
        // The popup with this title stays open. ExerciseCurrentPopups passes over it by the same
        // comparison, so the two must be changed together.
        if (std::strcmp(title, "Programming") != 0) ZrPopupHide(popup);
    }
}

void ExerciseCurrentPopups()
{
    Detail("    Random test: current popups\n");
    HashSet* popups = ZrGetAllPopups();
    if (!popups) return;
    std::vector<ZrWidget> all;
    for (int b = 0; b <= popups->mask; ++b)
        for (auto* e = static_cast<HashLink*>(popups->buckets[b]); e; e = e->next)
            all.push_back(reinterpret_cast<ZrWidget>(e->key));
    DeleteHash(popups);
    for (ZrWidget popup : all) {
        if (Stop()) return;
        if (!ZrIsWindow(popup) || !ZrIsPopupVisible(popup)) continue;
        char title[200] = "";
        ZrWindowTitle(popup, title, sizeof title);
        if (!std::strcmp(title, "Programming")) continue;
        AutoTestPopup(popup);
        // The controls tried just before may already have hidden or destroyed the popup, so it is
        // tested again before its default button is pressed.
        if (ZrIsWindow(popup) && ZrIsPopupVisible(popup)) ZrPressDefaultButton(popup);
    }
}

void RandomSampleText(char* buffer, size_t size)
{
    if (!buffer || !size) return;
    // Ends the string at once, so a valid empty text is there whatever happens below. A null
    // buffer or a size of zero has already returned.
    buffer[0] = 0;
    int32_t k = RandomInt(1, 10);
    if (k == 1) {
        mSafeStrCpyN(buffer, size, "Hi dude");
    } else if (k == 2) {
        mSafeStrCpyN(buffer, size, "Sample Name");
    } else if (k == 3) {
        mSafeStrCpyN(buffer, size, "Rum 3");
    } else if (k <= 5) {
        size_t n = 0;
        // The limit is drawn anew for each character. The first always passes, the second fails
        // one time in 30, the third two times in 30 and so on, so texts stay well short of the
        // maximum of 30. The codes run from 32 to 127, and one byte is kept for the terminator.
        while (n + 1 < size && static_cast<int32_t>(n) < RandomInt(1, 30))
            buffer[n++] = static_cast<char>(RandomInt(0, 95) + 32);
        buffer[n] = 0;
    } else if (RandomInt(1, 100) >= 50) {
        mSafeSPrintfN(buffer, size, "%.2f", RandomReal(1, 100));
    } else {
        mSafeSPrintfN(buffer, size, "%d", RandomInt(1, 100));
    }
}

void AutoTestPopup(ZrWidget popup)
{
    if (!popup || !ZrIsWindow(popup)) return;
    char title[200] = "";
    ZrWindowTitle(popup, title, sizeof title);
    Detail("        AutoTestPopup: %s\n", title);
    const char* clear = GetRs("ZR", "ClearPr1");
    const char* setup = GetRs("ZR", "Setup");
    // The descendants are gathered again in each round, because a callback or a change of tab in
    // the previous one may have created or destroyed controls.
    for (int32_t round = RandomInt(1, 3); round > 0; --round) {
        std::vector<ZrWidget> widgets;
        if (HashSet* set = ZrGatherDescendants(popup)) {
            for (int b = 0; b <= set->mask; ++b)
                for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next)
                    widgets.push_back(reinterpret_cast<ZrWidget>(e->key));
            DeleteHash(set);
        }
        // Tabs are turned before anything else, so that the other controls are tried with a random
        // page in front.
        for (ZrWidget wd : widgets)
            if (ZrIsWindow(wd) && ZrGetWidgetKind(wd) == ZR_WK_TAB_CONTROL) {
                int pages = ZrGetTabControlPageCount(wd);
                if (pages > 0) ZrSelectTabControlTab(wd, RandomInt(0, pages - 1));
            }
        for (ZrWidget wd : widgets) {
            // Any control may have closed the popup, and there is nothing left to try then, so the
            // whole test of this popup ends rather than just this round.
            if (Stop() || !ZrIsWindow(popup) || !ZrIsPopupVisible(popup)) return;
            if (!ZrIsWindow(wd) || RandomInt(1, 100) >= 85 || !ZrIsWidgetEnabled(wd)) continue;
            char text[200] = "";
            switch (ZrGetWidgetKind(wd)) {
            case ZR_WK_BUTTON: {
                // About one button in five is pressed. Default and cancel buttons are never
                // pressed here; ExerciseCurrentPopups presses the default one itself when the
                // controls are done.
                if (RandomInt(1, 100) >= 20 || ZrIsDefaultButton(wd) || ZrIsCancelButton(wd)) break;
                ZrGetButtonText(wd, text, sizeof text);
                // The clear button is recognised by its whole caption, the setup button by a part
                // of it. The test for an empty setup string is needed because strstr finds an
                // empty string in any text, and no button would be pressed at all.
                if ((clear && !std::strcmp(text, clear)) ||
                    (setup && *setup && std::strstr(text, setup)))
                    break;
                // The callback is called directly, and a nonzero answer hides the popup. The
                // callback may also have destroyed the popup, hence the test before hiding it.
                if (ZrButtonCB press = ZrGetButtonCallback(wd))
                    if (press(wd) && ZrIsWindow(popup)) ZrPopupHide(popup);
                break;
            }
            case ZR_WK_SETTING: {
                int items = ZrCountSetting(wd);
                if (items > 0) ZrSelectSettingIndex(wd, RandomInt(0, items - 1));
                break;
            }
            case ZR_WK_CHECK_BOX:
                if (!ZrIsExclusiveCheckBox(wd)) ZrToggleCheckBoxWidget2(wd, 1);
                break;
            case ZR_WK_TXT_FIELD:
                if (ZrIsTextFieldReadOnly(wd)) break;
                RandomSampleText(text, sizeof text);
                ZrSetTextFieldInput(wd, text);
                break;
            case ZR_WK_NUM_FIELD:
                if (RandomInt(1, 100) < 50) ZrSetNumericFieldInput(wd, RandomInt(1, 30));
                break;
            case ZR_WK_SLIDER:
                ZrSetSliderWidgetValue(wd, RandomInt(ZrSliderWidgetMin(wd), ZrSliderWidgetMax(wd)));
                break;
            case ZR_WK_TAB_CONTROL: {
                int pages = ZrGetTabControlPageCount(wd);
                if (pages > 0) ZrSelectTabControlTab(wd, RandomInt(0, pages - 1));
                break;
            }
            case ZR_WK_DIST_FIELD:
                if (RandomInt(1, 100) < 50) ZrSetDistFieldInput(wd, RandomInt(10, 2000) / 1000.0);
                break;
            default:
                break;
            }
            ZrRethrowPendingUnwind();
        }
    }
}

// ---- Simulated input ----

void CopyPastePicked(Snapper* obj, int32_t cut)
{
    Detail(cut ? "    Random test: cut/paste %p %s\n" : "    Random test: copy/paste %p %s\n",
           static_cast<void*>(obj), ClassName(obj));
    // Copy and Cut take the selection's group, and the click that picked the object may have left
    // another one selected (a Shift-click takes a member out of a multi-selection and selects one
    // that stays): asked of the pick, a group holding an elevation whose plan stands outside
    // would go, as the Cut command never lets it.
    if (!Live(obj) || !DeleteAllowed(GetSelectObj())) return;
    if (cut)
        CutObj();
    else
        CopyObj();
    TestUpdateStep();
    if (RandomInt(0, 1))
        PasteCmd(0);
    else
        PasteRefCopyCmd(0);
    TestUpdateStep();
}

void ClickObj(Snapper* obj)
{
    if (!Live(obj)) return;
    // The press falls slightly beside the reference point of the object, by the same amount on
    // both axes.
    PointValue p = MakePoint(obj->p.x + 0.002, obj->p.y + 0.002);
    ObjPoint(obj, kObjSelect, p);
    TestUpdateStep();
    // The press and the update step may have deleted the object, in which case nothing is
    // released.
    if (Live(obj)) ReleaseOrDrag(obj, p, false);
}

void DoubleClickObj(Snapper* obj)
{
    if (!Live(obj)) return;
    PointValue p = MakePoint(obj->p.x + 0.002, obj->p.y + 0.002);
    ObjPoint(obj, kObjSelect, p);
    TestUpdateStep();
    // The first click is completed before the second press is sent, with an update step after each
    // part, so the object sees the order select, release, second click. ReleaseOrDrag then
    // finishes with the double-click slots.
    ObjPoint(obj, kObjRelease, p);
    TestUpdateStep();
    ObjPoint(obj, kObjClick2, p);
    if (Live(obj)) ReleaseOrDrag(obj, p, true);
    CloseTestPopups();
    // The double click may have left something moving with the cursor. It is placed now, so that
    // it does not hang over into the next action.
    if (Dragging()) PlaceCursorObj(GrownViewBox(GetCurWindow(), 1));
}

Snapper* SelectRandomObj(CanvasWindow* w)
{
    if (RandomInt(1, 100) > 30) CloseTestPopups();
    TestUpdateStep();
    Snapper* choice = nullptr;
    // The last candidate seen is kept, and each one has a chance of about 4 in 1000 to end the
    // walk. The choice therefore leans strongly to the end of the list: with 100 candidates the
    // last one is taken about two times in three.
    for (ViewEntry* e = GetViewObjects(w); e; e = e->next) {
        Snapper* obj = e->link->obj;
        if (!IsCandidate(obj)) continue;
        choice = obj;
        if (RandomInt(1, 1000) < 5) break;
    }
    if (choice && gSelectNesting == 0) {
        ++gSelectNesting;
        // The roll is kept because it decides both the begin and the end of the forced modifier.
        // About one click in ten is made with it, which can extend or reduce a selection.
        int32_t a = RandomInt(1, 1000);
        if (a < 100) ZrBeginForcedModifier();
        ClickObj(choice);
        if (a < 100) ZrEndForcedModifier();
        --gSelectNesting;
    }
    // The click itself may have deleted the choice. Callers get null then, just as when the view
    // holds no candidate.
    return Live(choice) ? choice : nullptr;
}

void ClickAt(CanvasWindow* w, PointValue q)
{
    WinPoint(w, kWinOnPress, q);
    TestUpdateStep();
    // Fewer than two presses in a hundred turn into a drag; the others are finished by the click
    // slot. All points here are screen points.
    if (!Dragging() && RandomInt(1, 1000) >= 985) {
        for (int32_t n = RandomInt(1, 10); n > 0; --n) {
            WinPoint(w, kWinOnDrag, Jitter(q, 2));
            TestUpdateStep();
        }
        WinPoint(w, kWinOnDragRelease, Jitter(q, 1));
    } else {
        WinPoint(w, kWinOnClick, q);
    }
    TestUpdateStep();
}

void PlaceCursorObj(RectValue r)
{
    CanvasWindow* w = GetCurWindow();
    if (RandomInt(1, 100) > 5) CloseTestPopups();
    Snapper* obj = GetCursorObj(w);
    if (!Live(obj)) return;
    PointValue p = RandomPointIn(r);
    // Objects of this package are not dropped by a single press. They are drawn by a series of
    // clicks sent through the window, in the second branch.
    const bool superDraw = !std::strcmp(GetObjPkgName(obj), "StdCommonSuperDraw");
    if (!superDraw) {
        for (int32_t e = RandomInt(1, 5) - 1; e > 0 && Live(obj); --e) {
            if (Stop()) return;
            ObjPoint(obj, kObjMove, RandomPointIn(r));
            // When the move has found a snap, six times in ten no further moves are made.
            if (GetAnimateAttach() && RandomInt(1, 100) < 60) {
                Detail("      -> snap succeeded %p %s\n", static_cast<void*>(obj), ClassName(obj));
                TestUpdateStep();
                break;
            }
            TestUpdateStep();
        }
        if (Live(obj)) {
            p = RandomPointIn(r);
            ObjPoint(obj, kObjSelect, p);
            if (Live(obj)) ReleaseOrDrag(obj, p, false);
            TestUpdateStep();
        }
    } else {
        if (Stop()) return;
        ObjPoint(obj, kObjMove, p);
        if (RandomInt(1, 1000) >= 500) {
            TestUpdateStep();
        } else {
            Detail("      -> superdraw snap succeeded %p %s\n", static_cast<void*>(obj),
                   ClassName(obj));
            TestUpdateStep();
            // Up to ten random points are clicked until the object counts as dropped. The points
            // are converted because ClickAt works in screen units, and a rare roll breaks the
            // drawing off with an exit.
            for (int32_t n = 0; n < 10 && Live(obj) && !IsDropped(obj); ++n) {
                p = RandomPointIn(r);
                ClickAt(w, ToScreen(w, p));
                TestUpdateStep();
                if (RandomInt(1, 1000) < 3) {
                    ObjPoint(obj, kObjExit, p);
                    TestUpdateStep();
                    break;
                }
            }
        }
    }
    // Ends the pointer's stay in the window at the last point used. The early returns for a
    // stopped test do not come this far.
    WinPoint(w, kWinOnExit, ToScreen(w, p));
    TestUpdateStep();
}

// ---- Toolbox insertion ----

namespace {

// The insertion point moves right past the object; a row ends past x = 400.
void Advance(CanvasWindow* w, Snapper* obj, PointValue* p, double* rowHeight)
{
    // Without a placed object the insertion point stays where it is, so the next one is tried at
    // the same place.
    if (!Live(obj)) return;
    View* view = GetWindowView(w);
    RectValue b = obj->boundBox;
    // The box is in model units and the insertion point in screen units, hence the conversion. An
    // object 60 wide on the screen moves x from 100 to 169: 60, the 4 added here and the gap of 5
    // added below.
    double width = view ? ModelToScreenDist(view, b.width) + 4 : 4;
    double height = view ? ModelToScreenDist(view, b.height) + 4 : 4;
    p->x += width + 5;
    if (height > *rowHeight) *rowHeight = height;
    // The tallest object of a row sets the distance to the next. An object 36 high gives a row
    // height of 40, so y grows by 45 when the row ends and x goes back to 100.
    if (p->x > 400) {
        p->x = 100;
        p->y += *rowHeight + 5;
        *rowHeight = 5;
    }
}

}  // namespace

void InsertToolboxEntry(CanvasWindow* w, Snapper* entry, PointValue* p, double* rowHeight)
{
    CloseTestPopups();
    if (!Live(entry)) return;
    EntryInitMap(entry);
    // Places every variant the walk offers, up to the limit. A stopped test or the death of the
    // entry also ends it.
    for (int32_t guard = 0; guard < 1000 && Live(entry) && EntryNextMap(entry) && !Stop();
         ++guard) {
        WinEnter(w, *p, 1);
        Snapper* obj = GetCursorObj(w);
        // A variant that puts no object on the cursor is passed over without moving the insertion
        // point.
        if (!Live(obj)) continue;
        ClickAt(w, *p);
        TestUpdateStep();
        WinPoint(w, kWinOnExit, *p);
        TestUpdateStep();
        // The object just placed is taken from the window's selection. The point and the row
        // height belong to the caller, so a row goes on from one entry to the next.
        Advance(w, GetWindowSelectObj(w), p, rowHeight);
    }
}

void InsertToolboxObjects(const char* pkg, PointValue* p, double* rowHeight)
{
    CloseTestPopups();
    // Advance spaces the objects by their size on the screen, which depends on the scale, so the
    // scale is set before the first insertion.
    SetDrawingScale(150);
    if (Stop() || !pkg || !HasToolbox(pkg)) return;
    Detail("        toolbox %s\n", pkg);
    // The page has to be selected before its table is looked up, since a page is built on its
    // first selection. A table still missing after that is reported as an error.
    SelectToolboxPkg(pkg);
    TestUpdateStep();
    HashTable* table = ToolboxEntries(pkg);
    if (!table) {
        ZR_ERROR("ERROR", "no such toolbox (%s)", pkg);
        return;
    }
    CanvasWindow* w = GetCurWindow();
    for (Snapper* entry : EntriesOf(table)) {
        if (Stop()) return;
        if (!Live(entry) || !std::strcmp(ClassName(entry), "_PrintOutFrameSelect")) continue;
        InsertToolboxEntry(w, entry, p, rowHeight);
    }
}

namespace {

// ---- Rooms, trees and the render window ----

// The first live room of the window's view: a room marker, a rectangular or polygonal room, or a
// room's label of the standard package.
Snapper* FindRoom(CanvasWindow* w)
{
    static const char* const kKinds[] = {"Room", "RectRoom", "PolyRoom", "AreaRoomTextField"};
    for (ViewEntry* e = GetViewObjects(w); e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!Live(obj)) continue;
        for (const char* kind : kKinds)
            if (ClassRecord* klass = HasPkg("StdCommon") ? LookupClass("StdCommon", kind) : nullptr)
                if (IsInstanceOf(klass, obj)) return obj;
    }
    return nullptr;
}

// A standard-package popup opened when it is not shown, its callback run and its controls tried.
void ExerciseStdPopup(const char* popup)
{
    ZrWidget window = ZrGetWidget("StdCommon", popup, "Window");
    // A popup that is already shown is tried as it stands. Otherwise it is opened if an open route
    // is set, and the window is looked up again because it may only have been created by that.
    if (!window || !ZrIsPopupVisible(window)) {
        if (GetExportRoutes().openDialog) GetExportRoutes().openDialog("StdCommon", popup);
        RunPopupCallback("StdCommon", popup);
        window = ZrGetWidget("StdCommon", popup, "Window");
    }
    if (window) AutoTestPopup(window);
}

void RoomTest()
{
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    // Two times in ten the search is left out, so that a new room is inserted even when the
    // drawing already has one. A room is also inserted when the search finds none.
    Snapper* room = RandomInt(1, 100) < 80 ? FindRoom(w) : nullptr;
    if (!room && HasToolbox("StdCommon")) {
        ShowPage("StdCommon");
        TestUpdateStep();
        HashTable* table = ToolboxEntries("StdCommon");
        if (!table) {
            ZR_ERROR("ERROR", "no such toolbox (%s)", "StdCommon");
            return;
        }
        PointValue p = MakePoint(RandomInt(25, 400), RandomInt(25, 400));
        double rowHeight = 5;
        for (Snapper* entry : EntriesOf(table))
            if (Live(entry) && !std::strcmp(ClassName(entry), "_RoomSelect"))
                InsertToolboxEntry(w, entry, &p, &rowHeight);
        // The insertion returns no object, so the room is searched for again. It may be an older
        // one, and null means that the insertion brought no room.
        room = FindRoom(w);
    }
    if (!room || Stop()) return;
    // An insertion still under way is cancelled first, if the window class has a slot for it, so
    // that the click below goes to the room and not along with an unfinished insertion.
    if (auto cancel = reinterpret_cast<WindowFn>(GetWindowSlot(w->klass, kWinOnCancelInsert)))
        cancel(w);
    ClickObj(room);
    for (const char* popup : {"Room", "RoomPref"}) ExerciseStdPopup(popup);
    CloseTestPopups();
    for (int i = 0; i < 3 && Live(room) && !Stop(); ++i) DoubleClickObj(room);
}

std::vector<TreeViewItem*> TreeItems(TreeView* tree)
{
    std::vector<TreeViewItem*> items;
    // The stack holds the first item of each sibling list still to be walked, so depth needs no
    // recursion. For A with a child A1, followed by B, the result is A, B, A1. The root itself is
    // not listed, and an empty tree puts a null here that the inner loop passes over.
    std::vector<TreeViewItem*> open {TreeViewGetFirstChild(TreeViewGetRootItem(tree))};
    while (!open.empty()) {
        TreeViewItem* item = open.back();
        open.pop_back();
        for (; item; item = TreeViewGetNextSibling(item)) {
            items.push_back(item);
            if (TreeViewItem* child = TreeViewGetFirstChild(item)) open.push_back(child);
        }
    }
    return items;
}

void SelectTreeItems(const char* pkg)
{
    for (ZrWidget widget : PageWidgets(pkg)) {
        if (Stop()) return;
        TreeView* tree = TreeViewFromWidget(widget);
        const std::vector<TreeViewItem*> items =
            tree ? TreeItems(tree) : std::vector<TreeViewItem*> {};
        // An empty list stands for a widget that is not a tree as well as for a tree without
        // items. Neither may reach the draw, whose upper limit would be -1.
        if (!items.empty())
            TreeViewSelectItem(items[RandomInt(0, static_cast<int32_t>(items.size()) - 1)]);
    }
}

// The render window is closed between cycles while it is shown.
void CloseRenderWindows()
{
    ZrWidget window = ZrGetWidget("StdCommon", "MainRenderWindow", "Window");
    if (window && ZrIsPopupVisible(window)) ZrPopupHide(window);
}

}  // namespace

// ---- Registration ----

const RandomTestOps& RandomTestProgramOps()
{
    // The table is filled once, on the first call, and lives until the program ends, so callers
    // may keep the reference.
    static const RandomTestOps ops = [] {
        // The braces set all members to null, so an operation that is not assigned below can be
        // recognised by its null pointer.
        RandomTestOps o {};
        o.updateStep = TestUpdateStep;
        o.closePopups = CloseTestPopups;
        o.windowHeight = WindowHeight;
        o.zoomExtents = ZoomExtents;
        o.setScale = SetDrawingScale;
        o.showToolbox = ShowPage;
        o.prune = Prune;
        o.hasToolboxSettings = HasToolboxSettings;
        o.randomToolboxSettings = RandomToolboxSettings;
        o.controlPanel = ControlPanel;
        o.reload = Reload;
        o.insertToolboxObjects = InsertToolboxObjects;
        o.deleteRandom = DeleteRandom;
        o.dragAndSnap = DragAndSnap;
        o.dragShownSnaps = DragShownSnaps;
        o.insertAndSnap = InsertAndSnap;
        o.disconnect = Disconnect;
        o.doubleClickSnapper = DoubleClickSnapper;
        o.exercisePopups = ExerciseCurrentPopups;
        o.copyPaste = CopyPaste;
        o.saveTest = TestSave;
        o.loadTest = TestLoad;
        o.newDrawing = NewDrawing;
        o.loadAutoTest = TestLoadAuto;
        o.moveStep = MoveStep;
        o.angle = Angle;
        o.recalc = Recalc;
        o.packageTest = PackageTest;
        o.objMovePopup = ObjMovePopup;
        o.anglePopup = AnglePopupOp;
        o.packagePrefs = PackagePrefs;
        o.doubleClickPopup = DoubleClickPopup;
        o.roomTest = RoomTest;
        o.selectTreeItems = SelectTreeItems;
        o.closeRenderWindows = CloseRenderWindows;
        o.hasUndo = HasUndo;
        o.hasRedo = HasRedo;
        o.undo = UndoCmd;
        o.redo = RedoCmd;
        // The two preferences are handed over as functions, so their values are read when they are
        // called and not when the table is built.
        o.readScreenUpdatePref = ScreenUpdatePref;
        o.readDetailedLogPref = DetailedLogPref;
        return o;
    }();
    return ops;
}
