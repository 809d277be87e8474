// The rubber band and the pick-one-more cursor.
#include "std/common/select/seltools.h"

#include <vector>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "std/common/select/multisel.h"
#include "std/common/select/scalerect.h"

namespace {

// Provides two cursor tools that build a multi-selection: a band dragged over the drawing, and a
// cursor that toggles the one object it is attached to. StartTool puts a cursor of either class
// into the current window, and the Init functions fill the slots through which input reaches the
// Band and Plus handlers. For the band, BandSelect begins the stretch, BandAnimate resizes it, and
// BandDragRelease hands the positive rectangle to SelectInBand, which asks IsTakenByBand about the
// candidates. The band's handlers share gBandActive. After a completed use the old cursor goes to
// the deadpool and a new one is started.
constexpr const char* kPkg = "StdCommon";
constexpr int32_t kDoubleClickDragRelease = 154;
constexpr double kMinDeviceExtent = 0.002;
constexpr double kFlatness = 0.01;

// Set by BandSelect at the press and cleared on release or on entering. It decides whether moves
// stretch the band and which line type the band is drawn with.
int32_t gBandActive = 0;

typedef void (*PointSlot)(Snapper*, PointValue);
typedef intptr_t (*KeySlot)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t);

SnapperClass* CursorParent() { return GetObjCursorClass(); }

// Null for a null class or an empty slot, so callers test the result before calling. Fn must match
// the slot's real signature, since the cast checks nothing.
template <class Fn> Fn SlotOf(SnapperClass* klass, int32_t slot)
{
    return klass ? reinterpret_cast<Fn>(ClassSlots(klass)[slot]) : nullptr;
}

// Initialises the package when the first lookup fails; the second may still give null, which
// StartTool handles.
SnapperClass* FindClass(const char* name)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, name));
    if (!klass) {
        InitPkg(kPkg);
        klass = static_cast<SnapperClass*>(GetClass(kPkg, name));
    }
    return klass;
}

// A fresh tool cursor of the class follows the pointer in the current drawing window.
void StartTool(const char* className, const char* statusKey)
{
    SnapperClass* klass = FindClass(className);
    CanvasWindow* w = GetCurWindow();
    // Checked before anything is touched, so a failed start leaves the object in hand and the
    // status text as they were.
    if (!klass || !w) return;
    if (Snapper* old = GetCursorObj(w))
        if (IsFullyAlive(old))
            if (auto exit = SlotOf<PointSlot>(ObjClass(old), kObjExit)) exit(old, MakePoint(0, 0));
    // The toolbox entry the object in hand came from is given up with it, or it would still look
    // chosen while the tool is in use.
    if (CanvasWindow* toolbox = GetCurToolboxWindow())
        if (GetWindowSelectObjAlive(toolbox)) CancelSelect();
    Snapper* cursor = NewSnapper(klass, 0);
    if (!cursor) return;
    PutProp(cursor, &zcp::dropped, 0);
    PutCursorObj(w, cursor);
    PutStatusText(GetRs(kPkg, statusKey));
}

// ---- The band's test ----

std::vector<PointValue> TakePoints(pseq* points)
{
    // Takes over the sequence: the points are copied out and the sequence is deleted here, so the
    // caller must not use it again. Null gives an empty list.
    std::vector<PointValue> out;
    for (int i = points ? points->first : 0; points && i <= points->last; i++)
        out.push_back(*static_cast<PointValue*>(GetPSeq(points, i)));
    if (points) DeletePointSeq(points);
    return out;
}

bool Crosses(const std::vector<PointValue>& a, const std::vector<PointValue>& b)
{
    // Both lists are treated as closed outlines: the modulo joins the last point to the first, so
    // four band corners give four sides. A list with fewer than two points crosses nothing.
    const size_t na = a.size(), nb = b.size();
    for (size_t i = 0; na > 1 && i < na; i++)
        for (size_t j = 0; nb > 1 && j < nb; j++) {
            const LineValue s = {a[i], a[(i + 1) % na]};
            const LineValue t = {b[j], b[(j + 1) % nb]};
            if (DoSegmentsIntersect(s, t)) return true;
        }
    return false;
}

bool Inside(const std::vector<PointValue>& points, RectValue band)
{
    // Without this an outline with no points would pass the loop and count as enclosed.
    if (points.empty()) return false;
    for (const PointValue& p : points)
        if (!IsPointInRect(p, band)) return false;
    return true;
}

std::vector<PointValue> BandOutline(RectValue band)
{
    // The corners run round the rectangle, so that neighbours in the list form its sides, as
    // Crosses expects.
    return {MakePoint(band.x, band.y), MakePoint(band.x + band.width, band.y),
            MakePoint(band.x + band.width, band.y + band.height),
            MakePoint(band.x, band.y + band.height)};
}

bool IsLocked(const Snapper* obj)
{
    return GetPropOrNil(obj, &zp::LockedOnDrawing) || GetPropOrNil(obj, &zp::TmpLockedOnDrawing);
}

// ---- The rubber band's slots ----

double BandWidth(const Snapper* band) { return GetRealPropOrZero(band, &zcs::width); }
double BandDepth(const Snapper* band) { return GetRealPropOrZero(band, &zcs::depth); }

void BandReshape(Snapper* band) { ReshapeToolRect(band, gBandActive); }

void BandEnter(Snapper* band, PointValue p, int32_t flag)
{
    gBandActive = 0;
    if (auto enter = SlotOf<void (*)(Snapper*, PointValue, int32_t)>(CursorParent(), kStdEnter))
        enter(band, p, flag);
    // Sized only after the parent's enter has run, and only if the band is still alive then.
    if (IsFullyAlive(band)) SetToolRectStartSize(band, 1.5);
}

void BandAnimate(Snapper* band, PointValue p)
{
    // Until the press the parent's handler moves the band with the pointer; from then on its
    // corner stays and the size follows.
    if (!gBandActive) {
        if (auto follow = SlotOf<PointSlot>(CursorParent(), kStdAnimate)) follow(band, p);
        return;
    }
    StretchToolRect(band, p, gBandActive);
}

void BandSelect(Snapper* band, PointValue)
{
    // A repeated select during one stretch must not clear the selection again.
    if (gBandActive) return;
    gBandActive = 1;
    // A band drawn without Shift or Ctrl replaces the selection.
    if (!ZrIsShiftOrCtrl())
        if (CanvasWindow* w = GetObjWindow(band)) {
            // Marks and the selected object are cleared separately. With Shift or Ctrl both stay,
            // and SelectInBand adds to them.
            UnmarkAll(w);
            ClearSelectObj(w);
        }
}

void BandRelease(Snapper* band, PointValue p)
{
    // Ends a click without a drag and also finishes a drag. The animation ends while the band is
    // still the window's cursor, then the band is given up and its replacement enters at p.
    if (GetAnimation()) EndAnimation(band);
    PutInDeadpool(band, 1);
    gBandActive = 0;
    StartMultiSelectRect();
    ReenterCursorObj(p);
}

void BandDragRelease(Snapper* band, PointValue p)
{
    EraseSnapper(band);
    View* view = GetObjView(band);
    // Without a stretch or a view nothing is selected and no new band is started.
    if (!gBandActive || !view) {
        PutInDeadpool(band, 1);
        gBandActive = 0;
        return;
    }
    const double w = BandWidth(band), d = BandDepth(band);
    ClearStatusText();
    // A band of 2 mm or less takes nothing. BandSelect has already run by then, so without Shift
    // or Ctrl such a band still leaves the old selection cleared.
    if (GetRectDeviceExtent(band, w, d) > kMinDeviceExtent) {
        const int pushed = ZrPushCursor(ZR_CURSOR_WAIT);
        SelectInBand(view, MakePositiveRect(band->p, w, d), band);
        // Popped only if the push took effect, to keep the cursor stack balanced.
        if (pushed) ZrPopCursor();
        DissolveSingleMultiSelect();
    }
    // The tool stays armed, whatever the band took.
    if (IsFullyAlive(band))
        BandRelease(band, p);
    else {
        // The band did not outlive the selecting, so there is nothing to end or give up; only the
        // replacement is started.
        StartMultiSelectRect();
        ReenterCursorObj(p);
    }
    MarkInfoControlDirty();
    gBandActive = 0;
}

intptr_t ParentKey(Snapper* cursor, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                   int32_t alt)
{
    // BandKey may arrive here after running a command, so the cursor is tested again before the
    // parent sees it.
    if (!IsFullyAlive(cursor)) return 0;
    auto parent = SlotOf<KeySlot>(CursorParent(), kStdKey);
    return parent ? parent(cursor, key, down, shift, ctrl, alt) : 0;
}

intptr_t BandKey(Snapper* band, int32_t key, int32_t down, int32_t shift, int32_t ctrl, int32_t alt)
{
    // These keys are handled only while the band is in hand. Group, ungroup, redo and undo break
    // out of the switch, so the key still goes on to the parent; the other listed cases return 0
    // and stop here.
    if (IsAnimating(band)) {
        switch (key) {
        case 7:
            GroupCmd();
            break;
        case 21:
            UnGroupCmd();
            break;
        case 25:
            RedoCmd();
            break;
        case 26:
            UndoCmd();
            break;
        // The armed band follows the pointer: the menu keys of a selection, which an object
        // being dragged leaves alone, run here.
        case 3:
        case 14:
        case 15:
        case 16:
        case 19:
        case 22:
        case 24:
            // The hook is optional; the key is used up even when none is set.
            if (auto run = GetObjCursorHooks().runMenuKey) run(key);
            return 0;
        case 8:
        case 127: {
            CanvasWindow* w = GetObjWindow(band);
            Snapper* first = w ? GetFirstMarked(w) : nullptr;
            // For a multi-selection its first member stands in, and an empty one leaves nothing to
            // delete.
            if (first && IsFullyAlive(first) && IsMultiSelect(first))
                first = GetMultiSelectMembers(first).empty() ? nullptr
                                                             : GetMultiSelectMembers(first)[0];
            if (first && IsFullyAlive(first)) {
                // DeleteCmd gets no argument, so the object is made the selected one first.
                SetSelectObj(first, nullptr);
                Invalidate3DObj(first);
                DeleteCmd();
                SetDrawingModified(1);
            }
            return 0;
        }
        default:
            break;
        }
    }
    return ParentKey(band, key, down, shift, ctrl, alt);
}

void RemoveOnPoint(Snapper* cursor, PointValue) { RemoveToolCursor(cursor); }

// ---- Pick one more ----

void PlusNothing(Snapper*, PointValue) { }

void PlusTake(Snapper* cursor, PointValue p)
{
    // The picked object is the one the cursor is attached to. Without a live one the click does
    // nothing and the same cursor stays in use.
    Attach* attach = GetAnimateAttach();
    if (!attach || !attach->obj || !IsFullyAlive(attach->obj)) return;
    ToggleMultiSelectObj(attach->obj);
    MarkInfoControlDirty();
    // The attachment has been read and used by now; ending the animation earlier could lose it.
    if (GetAnimation()) EndAnimation(cursor);
    PutInDeadpool(cursor, 1);
    StartMultiSelectPlus1();
    CanvasWindow* w = GetCurWindow();
    Snapper* next = w ? GetCursorObj(w) : nullptr;
    // The pointer is already over the drawing, so the new cursor's enter slot is called directly,
    // unless the cursor is being animated already.
    if (next && IsFullyAlive(next) && !IsAnimating(next))
        if (auto enter = SlotOf<void (*)(Snapper*, PointValue, int32_t)>(ObjClass(next), kStdEnter))
            enter(next, p, 0);
}

Graph* PlusGraph()
{
    Graph* graph = NewGraph();
    // Falls back to a fixed text when the resource is missing, so the cursor is not left without a
    // label.
    const char* text = GetRs(kPkg, "MultiSelectPlus1");
    AddGText(graph, 0.2, text ? text : "+1", 0, 0, 1, 1, 0, &gd::Text);
    return graph;
}

}  // namespace

// ---- Band ----

int32_t IsTakenByBand(Snapper* obj, RectValue band)
{
    auto shape = ObjSlot<Graph* (*)(Snapper*)>(obj, kStdSelectOutline);
    Graph* graph = shape ? shape(obj) : nullptr;
    if (!graph) {
        // Without a selection shape the boxes are compared, and shared edges count: a box spanning
        // x 0 to 2 and a band spanning 2 to 5 meet at 2, so the object is taken if the y ranges
        // meet too.
        const RectValue box = GetObjBoundBox(obj);
        return box.x <= band.x + band.width && band.x <= box.x + box.width &&
                       box.y <= band.y + band.height && band.y <= box.y + box.height
                   ? 1
                   : 0;
    }
    pseq* paths = NewPSeq(4);
    CollectGPaths(graph, paths);
    const std::vector<PointValue> outline = BandOutline(band);
    bool taken = false;
    for (int i = paths->first; i <= paths->last && !taken; i++) {
        auto* path = static_cast<Graph*>(GetPSeq(paths, i));
        // The outline is placed with the object's position and rotation, which puts it in the same
        // coordinates as the band.
        const std::vector<PointValue> points =
            TakePoints(GetGPathOutline(path, obj->p, obj->rot, 1, kFlatness));
        // One path is enough. A band from (4, 4) to (5, 5) within a 10 by 10 outline from (0, 0)
        // neither encloses nor crosses it, so that path does not take the object.
        taken = Inside(points, band) || Crosses(points, outline);
    }
    DeleteSeq(paths);
    // The shape was made for this call and is freed here, after the loop that uses its paths.
    DeleteGraph(graph);
    return taken ? 1 : 0;
}

int32_t SelectInBand(View* view, RectValue band, const Snapper* cursor)
{
    if (!view) return 0;
    // A set, so an object reported more than once is still considered once.
    HashSet* found = NewHash(256);
    GetGridObjsInRect(view, found, band);
    // Copied out first, so that selecting objects does not happen while the set is being walked.
    std::vector<Snapper*> candidates;
    // The mask is the highest bucket index, hence the inclusive bound.
    for (int b = 0; b <= found->mask; b++)
        for (auto* l = static_cast<HashLink*>(found->buckets[b]); l; l = l->next)
            candidates.push_back(reinterpret_cast<Snapper*>(l->key));
    DeleteHash(found);
    int32_t taken = 0;
    for (Snapper* obj : candidates) {
        // The band itself lies in the searched area and must not select itself. Liveness is tested
        // at each object's turn, since selecting earlier ones may have changed it. These cheap
        // tests come before the outline test.
        if (obj == cursor || !IsFullyAlive(obj) || IsLocked(obj) || !IsZVisible(obj)) continue;
        if (!IsTakenByBand(obj, band)) continue;
        MultiSelectObj(obj);
        taken++;
    }
    return taken;
}

void StartMultiSelectRect() { StartTool("MultiSelectRect", "MultiSelectRectToolTip"); }
void StartMultiSelectPlus1() { StartTool("MultiSelectPlus1", "MultiSelectPlus1ToolTip"); }

void InitMultiSelectRectClass()
{
    SnapperClass* klass =
        NewSnapperClass(kPkg, "MultiSelectRect", CursorParent(),
                        NewScaleRectGraph(0.282, 1.0 / 7, 3), NewToolRectPickGraph(0.282, 1.0 / 7));
    SetClassOwnGraphs(klass);
    PutClassSecondLayer(klass, 0, 0, MakePoint(0.1, 0.1));
    SetStdSlot(klass, kStdDrag, &ScaleRectDrag);
    SetStdSlot(klass, kStdDragRelease, &BandDragRelease);
    SetStdSlot(klass, kStdDragExit, &RemoveOnPoint);
    SetStdSlot(klass, kStdSelect, &BandSelect);
    SetStdSlot(klass, kStdRelease, &BandRelease);
    SetStdSlot(klass, kStdEnter, &BandEnter);
    SetStdSlot(klass, kStdAnimate, &BandAnimate);
    SetStdSlot(klass, kStdReshape, &BandReshape);
    SetStdSlot(klass, kStdKey, &BandKey);
    SetStdSlot(klass, kStdUpdateStateChange, &RemoveToolCursor);
    SetStdSlot(klass, kDoubleClickDragRelease, &RemoveOnPoint);
    PutClassSnaps(klass, nullptr, 0.9, nullptr);
    // Matches the class graphs above, 0.282 by about 0.143; change them together.
    PutRealProp(klass, &zcs::width, 0.282);
    PutRealProp(klass, &zcs::depth, 1.0 / 7);
    gBandActive = 0;
}

void InitMultiSelectPlus1Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass =
        NewSnapperClass(kPkg, "MultiSelectPlus1", parent, PlusGraph(), NewGraph());
    SetClassOwnGraphs(klass);
    Snap* snap = NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, 0, 0, 0, &zt::Draw, &zn::none);
    PutSnapShowSymbol(snap, 1);
    PutSnapNoStationary(snap, 1);
    PutClassSnaps(klass, snap, 0.6, nullptr);
    // An empty handler, so that a press does nothing of its own and the choice is made on release.
    SetStdSlot(klass, kStdSelect, &PlusNothing);
    // The same handler serves a release with and without a drag, so a slight slip of the mouse
    // still picks.
    SetStdSlot(klass, kStdRelease, &PlusTake);
    SetStdSlot(klass, kStdDragRelease, &PlusTake);
}
