/*
 * Gives the double line tools Line2, PolyLine2 and PolyLine3 their behaviour: a base line on the
 * shape's local x axis and a second line one thickness away, on a side held in Adjust. Pointer
 * calls pass through Line2Select, Line2Move and Line2Release, which add a side-and-thickness step
 * to BasicLine's drawing, and the Reshape functions rebuild graphs and handles from the
 * properties. Chain segments also carry a PolyLine2Link: the segment before, and two offsets that
 * trim or extend the second line at its corners. On drop the side becomes a position, except for
 * PolyLine3, which keeps it until exit converts the chain to PolyLine2. The Init functions run
 * parent class first, after InitLine2StretchClass, as each looks up earlier classes by name.
 */
#include "std/superdraw/line/line2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

ZR_SOURCE_NAME("std/superdraw/line/line2");

namespace {

// The zero test for lengths, angles and cross products alike, so it is not a distance in all its
// uses.
constexpr double kTiny = 1e-10;
constexpr int32_t kChoosing = kSpdSecondPlaced;  // state 7: side and thickness
// Positions of the two fields that Line2BeginAnimation adds to the input panel. They hold only
// while the thickness is added before the side and the fields before them keep their number.
constexpr int32_t kFieldThick = 5;
constexpr int32_t kFieldSide = 6;
const rgb kLightBlue = MakeRgb(135, 177, 248);  // the clicked path of a chain

double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}
// Side 2 puts the second line at local y = t, side 1 at -t, and side 0 centres the pair at -t/2
// and t/2. An absent property counts as 2, which is what NormalizeLine2Side relies on when it
// removes it.
int32_t Side(const Snapper* s) { return IntProp(s, &spd::Adjust, 2); }

// Brings an angle into 0 up to but not including a full turn. Adding four turns first keeps fmod's
// result from going negative for ordinary input: -90 degrees becomes 1350, which leaves 270. The
// later test catches angles below minus four turns.
double Norm(double a)
{
    double v = std::fmod(a + 8 * kSpdPi, kSpdTwoPi);
    if (v < 0) v += kSpdTwoPi;
    return v;
}

// The shape's local point in the drawing.
PointValue Local(const Snapper* o, double x, double y)
{
    const double c = std::cos(o->rot), s = std::sin(o->rot);
    return MakePoint(o->p.x + x * c - y * s, o->p.y + x * s + y * c);
}

// Looks the slot up in BasicLine by name instead of in the shape's parent class. A PolyLine2
// method that calls it therefore skips Line2's version of the slot and must repeat what it needs
// from there, as PolyLine2Drop does with RememberThick.
template <class Fn> Fn BasicLineSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("BasicLine"), slot);
}
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = BasicLineSlot<void (*)(Snapper*, PointValue)>(slot)) fn(shape, p);
}

// Also true for a PolyLine3, whose class derives from PolyLine2. Code meant for plain PolyLine2
// segments has to test IsPoly3 as well.
bool IsPoly(const Snapper* s) { return IsSpdInstance("PolyLine2", s) != 0; }
bool IsPoly3(const Snapper* s) { return IsSpdInstance("PolyLine3", s) != 0; }
bool IsFirstSegment(const Snapper* s) { return GetPropOrNil(s, &spd::FirstPolyLine) != 0; }

SnapperClass* ClassOf(Snapper* s) { return ObjClass(s); }
double ClassThickSave(Snapper* s) { return GetRealPropOrZero(ClassOf(s), &spd::ThickSave); }
void PutClassThickSave(Snapper* s, double v) { PutRealProp(ClassOf(s), &spd::ThickSave, v); }

// The width kept by the side-and-thickness step, for a double line left there by exit.
double gChosenWidth = 0;

// ---- The record ----

void SaveLink(PropertyHolder*, intptr_t value)
{
    // Only the offsets are written. The link to the segment before is a pointer, so a record read
    // back has a null link, and a loaded chain finds its neighbours by place through
    // JoinedSegment.
    const auto* r = reinterpret_cast<const PolyLine2Link*>(value);
    BinPutReal(r ? r->startOffset : 0);
    BinPutReal(r ? r->endOffset : 0);
}

void LoadLink(PropertyHolder*, intptr_t* cell)
{
    *cell = 0;
    // Both reals are read, in SaveLink's order, before either is tested, so a rejected record has
    // still consumed its own data from the stream.
    const double s = BinGetReal();
    const double e = BinGetReal();
    // A damaged offset would build lines out in infinity: the segment is not read.
    if (!std::isfinite(s) || !std::isfinite(e)) {
        IOSignalException("DoubleLineOffsetNotFinite", kZrSourceName, __LINE__);
        return;
    }
    PolyLine2Link* r = NewPolyLine2Link(nullptr);
    if (!r) return;
    r->startOffset = s;
    r->endOffset = e;
    *cell = reinterpret_cast<intptr_t>(r);
}

// On entry the cell holds the source's pointer, and on return a block of its own. If the
// allocation fails the cell becomes null rather than keeping the shared pointer, which FreeLink
// would otherwise release twice. The link is copied as it stands and still names the source's
// predecessor.
void CopyLink(PropertyHolder*, intptr_t* cell)
{
    const auto* r = reinterpret_cast<const PolyLine2Link*>(*cell);
    if (!r) return;
    auto* copy = static_cast<PolyLine2Link*>(std::malloc(sizeof(PolyLine2Link)));
    if (copy) *copy = *r;
    *cell = reinterpret_cast<intptr_t>(copy);
}

// The record is released with free, so what is stored under this property has to come from malloc
// or calloc.
void FreeLink(PropertyHolder*, intptr_t value) { FreeIfNotNull(reinterpret_cast<void*>(value)); }

// The record of a segment, made (offsets 0) when a damaged or hand-made file left it out.
PolyLine2Link* EnsureLink(Snapper* segment)
{
    if (PolyLine2Link* r = GetPolyLine2Link(segment)) return r;
    PolyLine2Link* fresh = NewPolyLine2Link(segment);
    if (!fresh) return nullptr;
    PutStructProp(segment, &spd::PolyLine2, reinterpret_cast<intptr_t>(fresh));
    // The fresh block is freed once the property is set, so the stored record is fetched again.
    // Writing through the fresh pointer after this would touch freed memory.
    std::free(fresh);
    return GetPolyLine2Link(segment);
}

// ---- Segments found by place ----

// Ends closer than this are one corner (typed and snapped points meet far closer).
constexpr double kJoinTolerance = 1e-6;

// The objects of the current view whose grid cells meet the box.
std::vector<Snapper*> ObjectsIn(RectValue box)
{
    // The result is a copy of the set, so callers may take objects out of the grid and put them
    // back while they loop over it. The order follows the hash buckets and means nothing, and
    // objects merely near the box can be included, so callers make their own exact test.
    std::vector<Snapper*> found;
    View* view = GetCurView();
    if (!view) return found;
    HashSet* set = NewHash(16);
    GetGridObjsInRect(view, set, box);
    // The mask is the last bucket's index, not the bucket count, hence the inclusive bound.
    for (int bk = 0; bk <= set->mask; bk++)
        for (auto* e = static_cast<HashLink*>(set->buckets[bk]); e; e = e->next)
            found.push_back(reinterpret_cast<Snapper*>(e->key));
    DeleteHash(set);
    return found;
}

PointValue BaseEnd(const Snapper* s) { return Local(s, Width(s), 0); }

// The placed double polyline segments whose base line begins (or ends) at the point.
std::vector<Snapper*> SegmentsAt(PointValue at, const Snapper* except, bool beginning)
{
    std::vector<Snapper*> found;
    // The search box reaches ten tolerances, 1e-5, each way so that rounding in the grid lookup
    // does not lose a segment. The distance test below is the one that decides.
    const double r = 10 * kJoinTolerance;
    for (Snapper* obj : ObjectsIn(MakeRect(at.x - r, at.y - r, 2 * r, 2 * r)))
        if (obj != except && IsFullyAlive(obj) && IsPoly(obj) && !IsPoly3(obj) && IsDropped(obj) &&
            GetPolyLine2Link(obj) &&
            GetDistance(beginning ? obj->p : BaseEnd(obj), at) < kJoinTolerance)
            found.push_back(obj);
    return found;
}

// The one segment that meets the end (or the start) of the segment, or null when none or more
// than one do: three lines at one point make no mitre.
Snapper* JoinedSegment(Snapper* segment, bool atEnd)
{
    // Segments are matched head to tail: at the end of this one, those that begin there; at its
    // start, those that end there. Two segments that both start at one point are not treated as
    // joined.
    const std::vector<Snapper*> there =
        SegmentsAt(atEnd ? BaseEnd(segment) : segment->p, segment, atEnd);
    return there.size() == 1 ? there[0] : nullptr;
}

// Segments whose record a damaged file left out, their corners joined once the drawing is in.
std::vector<Snapper*>& Unjoined()
{
    // Filled by PolyLine2Loaded and emptied by JoinUnjoined, which InitPolyLine2 registers as the
    // hook for the end of loading.
    static std::vector<Snapper*> pending;
    return pending;
}

void JoinUnjoined()
{
    std::vector<Snapper*> pending;
    // Swapping empties the shared list before the work starts, so the same segments are not
    // handled again after the next load.
    pending.swap(Unjoined());
    for (Snapper* s : pending) {
        // The pointers were stored while the drawing was still being read, so each is tested for
        // being alive before its fields are used.
        if (!IsAlive(s) || !s->klass || !IsFullyAlive(s)) continue;
        for (bool atEnd : {false, true})
            if (Snapper* other = JoinedSegment(s, atEnd)) {
                // JoinPolyLine2Corner takes the segments in drawing order. At this segment's end
                // it is the earlier one, at its start the later one.
                if (atEnd ? JoinPolyLine2Corner(s, other) : JoinPolyLine2Corner(other, s))
                    SpdRedrawInPlace(other);
            }
        SpdRedrawInPlace(s);
    }
}

// ---- Graph pieces ----

void AddLine(Graph* g, double x1, double y1, double x2, double y2, int32_t type, int32_t weight,
             rgb colour)
{
    // Type 0 means no line. The graph makers below use it to leave out a line without testing each
    // case themselves.
    if (type == 0) return;
    Graph* v = AddGVector(g, x1, y1, x2, y2, &gd::None);
    SetGraphLineType(v, type);
    SetGraphLineColor(v, colour);
    SetGraphLineWidth(v, weight);
}

void Dot(Graph* graph, double x, double y)
{
    Graph* c = AddGCircle(graph, x, y, 0.07, &gd::None);
    SetGraphLineColor(c, MakeRgbKind(1));
    SetGraphFillColor(c, MakeRgbKind(1));
}

// ---- Line2StretchClass ----

void ApplyLine2Stretch(Snapper* o, PointValue position, double rot, double length, double thick,
                       int32_t side, int32_t force)
{
    // Does nothing unless the shape is being animated, so the side property is not changed outside
    // a drag.
    if (!IsAnimating(o)) return;
    const int32_t old = Side(o);
    PutProp(o, &spd::Adjust, side);
    // A change of side alone leaves position, angle, length and thickness as they were, so it is
    // passed on as a reason to force the update.
    AnimateLine(o, position, rot, length, thick, force || old != side ? 1 : 0);
}

void LoadLine2InputFields(Snapper* o, PointValue p, int32_t atEnd)
{
    FillLineInputFields(o, p, atEnd);
    SetSpdInputValue(kFieldThick, Thick(o));
    SetSpdInputValue(kFieldSide, Side(o));
}

// The locked thickness, when typed, replaces the shape's.
double LockedThick(double t, double* passed)
{
    *passed = t;
    // Two values come out: the return value is used to place the base line, and passed is what
    // gets stored. A typed 0 is stored, but the placement keeps the old thickness, since anything
    // under 1e-6 is not used for geometry.
    const double typed = GetSpdInputValue(kFieldThick);
    if (IsUnsetReal(typed)) return t;
    *passed = typed;
    return std::fabs(typed) >= 1e-6 ? typed : t;
}

// Lets the shape's class pull the point onto a feature, measured from the reference point. Without
// such a slot the answer is 0 and the point stays as given.
intptr_t FeatureSnap(Snapper* o, PointValue reference, PointValue* p)
{
    auto snap =
        SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(o, kSpdFeatureSnap);
    return snap ? snap(o, 1, reference, p) : 0;
}

// Drags the far end of the second line about that line's own start, s2. The base line is then
// worked out from the second line, the reverse of how the shape is stored.
void StretchLine2SecondEnd(Snapper* o, PointValue mouse)
{
    PointValue p = mouse;
    double t = Thick(o);
    const PointValue s2 = Local(o, 0, t);
    const int32_t snapped = FeatureSnap(o, s2, &p) ? 1 : 0;
    double angle = GetPointAngle(s2, p), length = GetDistance(s2, p);
    double passed = t;
    t = LockedThick(t, &passed);
    ConstrainLineEnd(snapped, s2.x, s2.y, &p, &length, &angle);
    // The base start lies one thickness from s2, a quarter turn back from the new direction. With
    // s2 at (0, 0.2), t = 0.2 and angle 0 this gives (0, 0). The side is passed as 2 because the
    // position already accounts for it.
    const PointValue at =
        MakePoint(s2.x + t * std::cos(angle - kSpdPi / 2), s2.y + t * std::sin(angle - kSpdPi / 2));
    ApplyLine2Stretch(o, at, angle, length, passed, 2, 0);
}

// The mirror of StretchLine2SecondEnd: the second line's end e2 stays fixed and its start follows
// the pointer. The angle is measured from the pointer to e2, so the line keeps its direction.
void StretchLine2SecondStart(Snapper* o, PointValue mouse)
{
    const double l = Width(o);
    double t = Thick(o);
    const PointValue e2 = Local(o, l, t);
    PointValue p = mouse;
    const int32_t snapped = FeatureSnap(o, e2, &p) ? 1 : 0;
    SetSpdFeatureSnapResult(snapped ? 2 : -2);
    double angle = GetPointAngle(p, e2), length = GetDistance(p, e2);
    double passed = t;
    t = LockedThick(t, &passed);
    ConstrainLineStart(snapped, e2.x, e2.y, &p, &length, &angle);
    // The start is computed again from e2, because ConstrainLineStart may have changed length and
    // angle since the pointer was read. Using p here could move the fixed end.
    const PointValue s2 =
        MakePoint(e2.x - length * std::cos(angle), e2.y - length * std::sin(angle));
    const PointValue at =
        MakePoint(s2.x + t * std::cos(angle - kSpdPi / 2), s2.y + t * std::sin(angle - kSpdPi / 2));
    ApplyLine2Stretch(o, at, angle, length, passed, 2, 0);
}

// Finds thickness and side from the pointer's distance across the line, measured in the shape's
// frame, while start, angle and length stay put. Values set in the panel take precedence over the
// pointer.
void Line2ThicknessFromPointer(Snapper* o, PointValue mouse)
{
    PointValue p = mouse;
    FeatureSnap(o, o->p, &p);
    const double l = Width(o);
    auto localY = [o](PointValue q) {
        return -(q.x - o->p.x) * std::sin(o->rot) + (q.y - o->p.y) * std::cos(o->rot);
    };
    double y = localY(p);
    const double typed = GetSpdInputValue(kFieldThick);
    double t = IsUnsetReal(typed) ? std::fabs(y) : typed;
    if (t - kSpdMaxDrawnLength > kTiny) t = kSpdMaxDrawnLength;
    // When snapping lands on the base line itself it gives no side, so the side is read from the
    // unsnapped pointer. The thickness already chosen is left alone.
    if (std::fabs(y) < kTiny) y = localY(mouse);
    const double typedSide = GetSpdInputValue(kFieldSide);
    int32_t side;
    // With a thickness of 0.4 in the panel, a pointer at y = -0.3 gives side 1, at 0.1 side 0 and
    // at 0.3 side 2. Without one, t equals the distance of y from the line, so y never falls
    // strictly inside the middle band and the centred side cannot come from the pointer.
    if (!IsUnsetReal(typedSide))
        side = static_cast<int32_t>(typedSide);
    else
        side = y < -t / 2 ? 1 : y < t / 2 ? 0 : 2;
    ApplyLine2Stretch(o, o->p, o->rot, l, t, side, 0);
}

intptr_t Line2StretchTo(Snap* snap, PointValue p)
{
    Snapper* o = snap ? snap->obj : nullptr;
    if (!o) return 0;
    // A double line with connections is left to the parent snap class's stretch, and none of the
    // panel handling below runs for it.
    if (CountConnects(o) > 0) {
        auto base = reinterpret_cast<intptr_t (*)(Snap*, PointValue)>(
            SnapClassSlots(SpdSnapClass("ExtendStretchClass"))[kSnapStretch]);
        return base ? base(snap, p) : 0;
    }
    const int32_t mode = GetExtendStretchMode();
    const bool show = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    EnumSym name = GetSnapName(snap);
    const int32_t atEnd = name == &zn::right || name == &zn::right2 ? 1 : 0;
    // The return value says whether to load the locks. They are loaded after the fields have been
    // filled, so the locked values are not overwritten by the shape's current ones.
    const int32_t now = SetSpdInputPanel(show, nullptr, snap, atEnd, p);
    if (show) {
        LoadLine2InputFields(o, p, atEnd);
        ClearSpdLocksOnShake(o);
    }
    if (now) LoadSpdInputLocks(o);
    // The first pair of handles moves the base line, which is handled as a single line is. The
    // second pair needs the functions above, since the stored position belongs to the other line.
    if (name == &zn::right)
        StretchLineEnd(o, p);
    else if (name == &zn::left)
        StretchLineStart(o, p);
    else if (name == &zn::right2)
        StretchLine2SecondEnd(o, p);
    else if (name == &zn::left2)
        StretchLine2SecondStart(o, p);
    return 0;
}

// ---- Line2 ----

void Line2DragExit(Snapper* shape, PointValue p)
{
    if (GetShapeState(shape) == kSpdFirstPlaced) ClearSegmentHistory();
    CloseSpdInputPanel();
    UpPoint(kSpdDragExit, shape, p);
}

// Inserts a step into BasicLine's drawing. For a Line2 or the first segment of a chain, the click
// that would finish the length starts the choice of side and thickness instead, and the next click
// goes to BasicLine to finish the shape.
void Line2Select(Snapper* shape, PointValue p)
{
    const int32_t state = GetShapeState(shape);
    if (IsDropped(shape) || state == kSpdWaiting) {
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    // Later segments of a chain keep the chain's thickness and side.
    if (state == kSpdFirstPlaced && (!IsPoly(shape) || IsFirstSegment(shape))) {
        SetShapeState(shape, kChoosing);
        DisableSpdInputRange(0, 4);
        SetSpdInputValue(kFieldThick, Thick(shape));
        LockSpdInput(kFieldThick);
        EnableSpdInput(kFieldSide);
        // Digits typed now are the thickness; the arrow keys turn the side.
        SetSpdInputFocus(kFieldThick);
        AnimateReshaped(shape);
        SpdReshape(shape);
        return;
    }
    UpPoint(kSpdSelect, shape, p);
    DropSteppedBackPoints();
    // BasicLine's slot may have dropped or removed the shape, so both are checked before it is set
    // waiting again.
    if (IsFullyAlive(shape) && !IsDropped(shape)) SetShapeState(shape, kSpdWaiting);
}

void Line2Release(Snapper* shape, PointValue p)
{
    // Letting go of the button during the choosing step must not finish the line, so BasicLine's
    // release is not called. The length is kept for LeaveDoubleLine, and the move shows the side
    // and thickness at the pointer at once.
    if (GetShapeState(shape) == kChoosing && !IsDropped(shape)) {
        gChosenWidth = Width(shape);
        SpdCallPoint(shape, kSpdMove, p);
        return;
    }
    UpPoint(kSpdRelease, shape, p);
}

intptr_t Line2Enter(Snapper* shape, PointValue p, int32_t flag)
{
    // The thickness remembered from the last drop on this class comes first. A zero means nothing
    // is remembered, as after Line2Exit, and the default is used.
    double t0 = ClassThickSave(shape);
    if (std::fabs(t0) < kTiny) t0 = GetSpdDefaultThickness();
    auto fn = BasicLineSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    const intptr_t answer = fn ? fn(shape, p, flag) : 0;
    if (IsAnimating(shape)) AnimateReshaped(shape);
    // Set after BasicLine's enter so that these values stand whatever that slot puts there. The
    // width shown before the first click is at least three thicknesses, so a thickness of 0.5
    // gives at least 1.5 and the pair still looks like a line when zoomed in.
    PutRealProp(shape, &spd::thick, t0);
    View* view = GetCurView();
    const double px = view ? ScreenToModelDist(view, 40) : 0.2;
    PutRealProp(shape, &zcs::width, px >= 3 * t0 ? px : 3 * t0);
    SpdReshape(shape);
    return answer;
}

intptr_t PolyLine2Enter(Snapper* shape, PointValue p, int32_t flag)
{
    // The record has to be in place before Line2Enter, which ends in a reshape: PolyLine2Reshape
    // builds nothing for a segment without one. Linking the segment to itself marks it as having
    // no predecessor yet.
    PolyLine2Link* fresh = NewPolyLine2Link(shape);
    if (fresh) {
        PutStructProp(shape, &spd::PolyLine2, reinterpret_cast<intptr_t>(fresh));
        std::free(fresh);
    }
    return Line2Enter(shape, p, flag);
}

// The double line the exit leaves where the pointer left the window in the middle of a step.
void LeaveDoubleLine(Snapper* shape)
{
    const int32_t state = GetShapeState(shape);
    // Nothing is left after an escape, in a state where no point has been placed, or for a later
    // chain segment, whose finished predecessors already stand in the drawing.
    if (IsEscapeCancel() || ((IsPoly(shape)) && !IsFirstSegment(shape)) || !IsFullyAlive(shape) ||
        state == kSpdWaiting || state == kSpdJustPasted || state == kSpdIdle)
        return;
    SnapperClass* klass = SpdClass("Line2");
    Snapper* copy = klass ? NewSnapper(klass, GetObjLayer(shape)) : nullptr;
    if (!copy) return;
    const double t0 = GetSpdDefaultThickness();
    View* view = GetCurView();
    const double px = view ? ScreenToModelDist(view, 40) : 0.2;
    double length = px >= 3 * t0 ? px : 3 * t0;
    double rot = 0;
    // In the choosing step the length and angle are settled, so the copy takes them. In an earlier
    // step it gets angle 0, the default thickness and a length of at least three thicknesses. The
    // kept width is preferred to the shape's present one.
    if (state == kChoosing) {
        length = gChosenWidth > 0 ? gChosenWidth : Width(shape);
        rot = shape->rot;
    }
    const int32_t side = Side(shape);
    const double thick = state == kChoosing ? Thick(shape) : t0;
    AutoInsertObj(copy, shape->p);
    if (!IsFullyAlive(copy)) return;
    TakeShapeProps(copy, shape);
    // The copy is a plain Line2, so the chain properties taken over with the others have to go, or
    // it would be treated as part of a polyline.
    RemovePropIfAny(copy, &spd::Lock);
    RemovePropIfAny(copy, &spd::PolyLine2);
    RemovePropIfAny(copy, &spd::FirstPolyLine);
    RemovePropIfAny(copy, &spd::RepeatAsPolyLine);
    // Taken out of the grid before its place and size change and put back after, so that no entry
    // remains at the old place.
    FlushGridObj(copy);
    SetObjPos(copy, shape->p.x, shape->p.y);
    SetObjRot(copy, rot);
    PutRealProp(copy, &zcs::width, length);
    PutRealProp(copy, &spd::thick, thick);
    PutRealProp(copy, &zcs::depth, thick);
    PutProp(copy, &spd::Adjust, state == kChoosing ? side : 2);
    SpdReshape(copy);
    PutInGrid(copy);
    RedrawSnapper(copy, 0);
    SetShapeState(copy, kSpdIdle);
    NormalizeLine2Side(copy);
    // Marked dropped before the two select calls, so that Line2Select hands them straight to
    // BasicLine. Otherwise it would go on to put the finished copy back into the waiting state.
    PutProp(copy, &zcp::dropped, 1);
    SpdCallPoint(copy, kSpdSelect, copy->p);
    SpdCallPoint(copy, kSpdSelect, copy->p);
}

// Resets the remembered thickness, so the next use of the tool begins with the default. The
// conversion and the left-over line come before BasicLine's exit, since both still read the cursor
// shape: its link, state and width.
void Line2Exit(Snapper* shape, PointValue p)
{
    PutClassThickSave(shape, 0);
    if (IsPoly3(shape) && !IsFirstSegment(shape)) ConvertPolyLine3Chain(shape);
    LeaveDoubleLine(shape);
    gChosenWidth = 0;
    UpPoint(kSpdExit, shape, p);
}

void Line2Move(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    if (GetPropOrNil(shape, &spd::InputDisplay)) {
        const bool band = IsShapeInRubberBand(shape) != 0;
        // The panel is shown while waiting for the first point and while the line is being pulled
        // out. The fields are filled just in the second case, when there is a line to describe.
        const int32_t now = SetSpdInputPanel(state == kSpdWaiting || band, shape, nullptr, 1, p);
        if (band) {
            LoadLine2InputFields(shape, p, 1);
            ClearSpdLocksOnShake(shape);
        }
        if (now) LoadSpdInputLocks(shape);
    }
    if (state == kSpdWaiting) {
        DisableSpdInputRange(0, 3);
        DisableSpdInput(kFieldThick);
        PointValue snapped = p;
        auto snap = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(
            shape, kSpdFeatureSnap);
        // There is no start point yet to measure from, so HugeCoord stands for a missing
        // reference.
        const bool hit = snap && snap(shape, 0, MakePoint(HugeCoord, HugeCoord), &snapped);
        SetSpdFeatureSnapResult(hit ? 1 : -1);
        if (hit && IsAnimating(shape)) {
            // On a snapped feature the shape sits at the snapped point and turns towards the real
            // pointer, so moving the mouse about the point swings the preview. BasicLine's move is
            // skipped, as it would place the shape again.
            AnimatePosRot(shape, snapped, GetPointAngle(snapped, p));
            return;
        }
        UpPoint(kSpdMove, shape, p);
        return;
    }
    // The panel shows the double line as it now stands, as the status line does.
    const bool refill = GetPropOrNil(shape, &spd::InputDisplay) && IsShapeInRubberBand(shape);
    if (state == kSpdFirstPlaced) {
        EnableSpdInputRange(0, 3);
        EnableSpdInput(kFieldThick);
        StretchLineEnd(shape, p);
        if (refill && IsFullyAlive(shape)) LoadLine2InputFields(shape, p, 1);
        return;
    }
    if (state == kChoosing) {
        Line2ThicknessFromPointer(shape, p);
        if (refill && IsFullyAlive(shape)) LoadLine2InputFields(shape, p, 1);
        return;
    }
    UpPoint(kSpdMove, shape, p);
}

void Line2Animate(Snapper* shape, PointValue p)
{
    if (GetShapeState(shape) == kSpdWaiting && !IsDropped(shape)) {
        // Angle and attach are read before BasicLine's slot runs, because that slot can move the
        // shape. If an attach was matched, the rotation is then set back to the direction of the
        // pointer.
        const double angle = GetPointAngle(shape->p, p);
        const bool matched = GetAnimateAttach() != nullptr;
        UpPoint(kSpdAnimate, shape, p);
        if (matched && IsAnimating(shape)) AnimateRot(shape, angle);
        return;
    }
    UpPoint(kSpdAnimate, shape, p);
}

// Keeps the thickness on the shape's class for the next Line2Enter. Once something is remembered,
// a zero thickness does not replace it, and an unchanged value is not written again.
void RememberThick(Snapper* shape)
{
    const double t = Thick(shape);
    const double saved = GetRealPropOrZero(shape, &spd::ThickSave);
    if (saved == 0)
        PutClassThickSave(shape, t);
    else if (t != 0 && std::fabs(t - ClassThickSave(shape)) >= kTiny)
        PutClassThickSave(shape, t);
}

void Line2Drop(Snapper* shape, PointValue p)
{
    // Done before BasicLine's drop, after which the shape may no longer be alive.
    RememberThick(shape);
    UpPoint(kSpdDrop, shape, p);
    // Runs after BasicLine's drop, so that the line is finished with the side still set and then
    // moved once.
    if (IsFullyAlive(shape)) NormalizeLine2Side(shape);
}

// The first segment of the chain a segment is drawn in, when the segment ends where it begins.
Snapper* ChainStart(Snapper* segment)
{
    std::vector<Snapper*> seen;
    Snapper* g = segment;
    // Follows the links back until a segment has no record, no link, a link to itself or a dead
    // predecessor. A loop in the links returns null instead of running forever.
    for (;;) {
        const PolyLine2Link* r = GetPolyLine2Link(g);
        if (!r || !r->link || r->link == g || !IsFullyAlive(r->link)) break;
        if (std::find(seen.begin(), seen.end(), r->link) != seen.end()) return nullptr;
        seen.push_back(g);
        g = r->link;
    }
    return g != segment && GetDistance(BaseEnd(segment), g->p) < kJoinTolerance ? g : nullptr;
}

// The corner of two segments of a construction-line chain, the second following the first:
// where their offset lines meet. False when they run straight on or turn back.
bool MeetPolyLine3Segments(Snapper* before, Snapper* after)
{
    // Segments in one direction or exactly opposed have parallel offset lines, which have no
    // single crossing point, so their offsets are left as they are.
    const double delta = Norm(after->rot - before->rot);
    if (delta < kTiny || std::fabs(delta - kSpdPi) < kTiny) return false;
    PolyLine2Link* rb = EnsureLink(before);
    PolyLine2Link* ra = EnsureLink(after);
    if (!rb || !ra) return false;
    auto base = [](const Snapper* s) {
        // The length is kept at 0.0001 or more, so that a zero-length segment still has two
        // distinct points and therefore a direction.
        const double l = std::fmax(Width(s), 0.0001);
        return LineValue {s->p,
                          MakePoint(s->p.x + l * std::cos(s->rot), s->p.y + l * std::sin(s->rot))};
    };
    const double d = GetPolyLine3Corner(base(before), base(after), Side(after), Thick(after));
    // Both offset lines lie equally far from the path, so the crossing is as far along one as it
    // is back along the other. That is why a single distance serves both with opposite signs. Side
    // and thickness are those of the following segment.
    ra->startOffset = d;
    rb->endOffset = -d;
    return true;
}

void PolyLine2Drop(Snapper* shape, PointValue p)
{
    RememberThick(shape);
    UpPoint(kSpdDrop, shape, p);
    if (!IsFullyAlive(shape)) return;
    const bool three = IsPoly3(shape);
    // A PolyLine3 keeps its side, because its corners are computed from it and ConvertSegment
    // needs it later. A PolyLine2 has its side turned into position before the corner is cut,
    // since its offsets are meant for a second line at +t.
    if (!three) NormalizeLine2Side(shape);
    EnsureLink(shape);
    // The first segment has no predecessor, so there is no corner to cut and nothing that could
    // close the chain.
    if (IsFirstSegment(shape)) return;
    if (three)
        MitrePolyLine3Corner(shape);
    else
        MitrePolyLine2Corner(shape);
    SpdRedrawInPlace(shape);
    PolyLine2Link* r = GetPolyLine2Link(shape);
    // The predecessor's end offset has changed too, so it is redrawn as well. A link to the shape
    // itself means that there is none.
    if (r && r->link && r->link != shape && IsFullyAlive(r->link)) SpdRedrawInPlace(r->link);
    // A chain closed on its first point: that corner is mitred as the others are.
    Snapper* first = three ? ChainStart(shape) : JoinedSegment(shape, true);
    if (!first || first == shape) return;
    if (three ? MeetPolyLine3Segments(shape, first) : JoinPolyLine2Corner(shape, first)) {
        SpdRedrawInPlace(shape);
        SpdRedrawInPlace(first);
    }
}

void Line2Loaded(Snapper* shape)
{
    // The record belongs to chains, so one found on a plain double line is dropped before
    // BasicLine's loading step.
    if (!IsPoly(shape)) RemovePropIfAny(shape, &spd::PolyLine2);
    if (auto fn = BasicLineSlot<void (*)(Snapper*)>(kSpdLoaded)) fn(shape);
}

void PolyLine2Loaded(Snapper* shape)
{
    // A segment read without its record has lost its corners: told, and joined again with its
    // neighbours once the whole drawing is in.
    if (!GetPolyLine2Link(shape) && !IsPoly3(shape)) {
        NoteLoadDamage("DoubleLineCornerMissing");
        Unjoined().push_back(shape);
    }
    // This comes after the test above: once a record with zero offsets has been made, the loss can
    // no longer be seen. PolyLine2Reshape needs the record to draw anything.
    EnsureLink(shape);
    if (auto fn = BasicLineSlot<void (*)(Snapper*)>(kSpdLoaded)) fn(shape);
}

Graph* Line2ToolboxShape(Snapper* shape)
{
    const rgb c = GetSurfaceRGB(shape, "LineFace");
    Graph* g = NewGraph();
    AddLine(g, 0, 1.0 / 6, 0.75, 1.0 / 6, 1, 18, c);
    Dot(g, 0.075, 1.0 / 6);
    Dot(g, 0.75, 1.0 / 6);
    AddLine(g, 0.075, 1.0 / 3, 0.75, 1.0 / 3, 1, 18, c);
    Dot(g, 0.075, 1.0 / 3);
    Dot(g, 0.75, 1.0 / 3);
    Graph* circle = AddGCircle(g, 0.75, 0.5, 0.07, &gd::None);
    SetGraphLineType(circle, 0);
    SetGraphLineColor(circle, c);
    return g;
}

Graph* PolyLine2ToolboxShape(Snapper* shape)
{
    const rgb c = GetSurfaceRGB(shape, "LineFace");
    Graph* g = NewGraph();
    const PointValue a[] = {{0, 0}, {0.25, 0}, {0.75, 0.5}};
    const PointValue b[] = {{0, 1.0 / 6}, {0.181, 1.0 / 6}, {0.514, 0.5}};
    for (const PointValue* pts : {a, b}) {
        for (int i = 0; i < 2; i++)
            AddLine(g, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, 1, 18, c);
        for (int i = 0; i < 3; i++) Dot(g, pts[i].x, pts[i].y);
    }
    return g;
}

void Line2BeginAnimation(Snapper* shape, PointValue offset)
{
    if (auto fn = BasicLineSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation))
        fn(shape, offset);
    // Shapes inserted automatically are not drawn with the pointer, so they add no fields to the
    // panel.
    if (IsAutoInsert()) return;
    auto apply = [](SpdInputPanel*, int32_t) -> intptr_t { return ApplySpdTypedValues(); };
    // The order fixes the numbers kFieldThick and kFieldSide. Both stay disabled until Line2Move
    // or Line2Select reaches the step that uses them.
    AddSpdInputField("RectInputThick", kSpdInputDistance, apply);
    AddSpdInputField("Line2InputSide", kSpdInputSide, apply);
    SetLineInputConflicts();
    DisableSpdInputRange(kFieldThick, kFieldSide);
}

void Line2ShowMessage(Snapper* shape)
{
    char length[30], thick[30], height[30], elevation[30];
    FormatDist(length, sizeof length, Width(shape));
    FormatDist(thick, sizeof thick, Thick(shape));
    FormatDist(height, sizeof height, GetRealPropOrZero(shape, &zcs::height));
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(shape, &spd::Elevation));
    // The displayed angle runs against the stored rotation: a rot of 90 degrees is shown as 270
    // and one of -90 as 90.
    const double angle = Norm(kSpdTwoPi - shape->rot) * 180 / kSpdPi;
    char text[200];
    // The space after the degree sign's escape matters, as a hex escape takes in any hex digits
    // that follow it directly.
    mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s %s %0.2f\xB0 %s %s", SpdText("LineInputLength"),
                 length, SpdText("RectInputThick"), thick, SpdText("Height"), height,
                 SpdText("Elevation"), elevation, SpdText("Angle"), angle, SpdText("Color"),
                 SpdText(GetLineFaceColorText(shape)));
    PutStatusText(text);
}

void Line2Key(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl, int32_t alt)
{
    const bool arrow = key == 257 || key == 259 || key == 261 || key == 263;
    if (arrow && down && GetShapeState(shape) == kChoosing && !IsDropped(shape)) {
        // Keys 257 and 259 step the side up, the other two down, and both wrap within 0 to 2: from
        // 2 up gives 0, from 0 down gives 2.
        int32_t side = Side(shape) + (key == 257 || key == 259 ? 1 : -1);
        if (side == -1) side = 2;
        if (side == 3) side = 0;
        // The new side goes in through the panel field, as though typed. Line2ThicknessFromPointer
        // writes the side on each move and prefers a set field to the pointer, so a value put
        // straight into Adjust would be lost at the next mouse move.
        UnlockSpdInput(kFieldSide);
        SetSpdInputValue(kFieldSide, side);
        LockSpdInput(kFieldSide);
        StoreSpdInputLocks();
        ApplySpdTypedValues();
        return;
    }
    if (auto fn = BasicLineSlot<void (*)(Snapper*, int32_t, int32_t, int32_t, int32_t, int32_t)>(
            kSpdKeyCommand))
        fn(shape, key, down, shift, ctrl, alt);
}

intptr_t Line2VerifyLoad(Snapper* shape, int32_t)
{
    // Turns a LeftThick flag into a side, 2 when set and 1 when zero, and then at once into a
    // position. The flag is removed, so the shift is not applied again the next time the shape is
    // loaded.
    if (HasOwnProp(shape, &spd::LeftThick)) {
        PutProp(shape, &spd::Adjust, GetProp(shape, &spd::LeftThick) ? 2 : 1);
        RemoveProp(shape, &spd::LeftThick);
        NormalizeLine2Side(shape);
    }
    return 1;
}

// The common end of the three Reshape functions: it reads the shape's properties and replaces
// graph and handles. The parameters s and e are the offsets of the second line at its start and
// end, and three selects the PolyLine3 layout.
void BuildLine2(Snapper* shape, double s, double e, bool three)
{
    const int32_t state = GetShapeState(shape);
    const bool dragging = IsAnimating(shape) && !IsDropped(shape);
    // While being drawn the line is shown in type 1 whatever its own type is, so even a line type
    // of 0 remains visible during the drag.
    const int32_t type = dragging ? 1 : IntProp(shape, &spd::SpdLineType, 1);
    const int32_t weight = IntProp(shape, &spd::SpdLineWidth, 0);
    const rgb colour = GetSurfaceRGB(shape, "LineFace");
    const double l = Width(shape), t = Thick(shape);
    const int32_t side = Side(shape);
    const int32_t choosing = state == kChoosing ? 1 : 0;
    if (three) {
        PutObjGraphs(shape, MakePolyLine3Graph(l, t, type, weight, colour, side, choosing, s, e),
                     NewGraph());
        MakePolyLine3Snaps(GetObjSnaps(shape), l, t, side, s, e);
    } else {
        // The plain two-line preview is for the steps before choosing. From state 7 on, the
        // possible sides are drawn instead.
        const int32_t preview = dragging && state <= 6 ? 1 : 0;
        PutObjGraphs(shape,
                     MakeLine2Graph(l, t, type, weight, colour, side, preview, choosing, s, e),
                     NewGraph());
        // The existing handles are passed in to be updated in place instead of being made anew.
        MakeLine2Snaps(GetObjSnaps(shape), l, t, s, e);
    }
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    // The drawn lines may now reach further or less far than before, so a kept bounding box would
    // be out of date.
    InvalidateBoundBox(shape);
}

intptr_t Line2Reshape(Snapper* shape)
{
    BuildLine2(shape, 0, 0, false);
    return 0;
}

intptr_t PolyLine2Reshape(Snapper* shape)
{
    const PolyLine2Link* r = GetPolyLine2Link(shape);
    // Without a record the old graph is left alone. PolyLine2Enter and PolyLine2Loaded make sure
    // that there is one.
    if (!r) return 0;
    BuildLine2(shape, r->startOffset, r->endOffset, false);
    return 0;
}

intptr_t PolyLine3Reshape(Snapper* shape)
{
    const PolyLine2Link* r = GetPolyLine2Link(shape);
    if (!r) return 0;
    BuildLine2(shape, r->startOffset, r->endOffset, true);
    return 0;
}

intptr_t Line2DrawingTypeChanged(Snapper* shape)
{
    PutZVisible(shape, GetLineDrawingPartsVisible() ? 1 : 0);
    SpdReshape(shape);
    RedrawSnapper(shape, 0);
    return 0;
}

double Line2StandOn3Dz(Snapper* shape, PointValue)
{
    return -(GetRealPropOrZero(shape, &spd::Elevation) + GetRealPropOrZero(shape, &zcs::height));
}

// Replaces the shape by two single lines. The second takes in the corner offsets, so the pieces of
// an exploded chain still meet, and it runs backwards, from its end to its start.
intptr_t Line2Explode(Snapper* shape)
{
    const double l = Width(shape), t = Thick(shape);
    double s = 0, e = 0;
    if (IsPoly(shape)) {
        const PolyLine2Link* r = EnsureLink(shape);
        if (r) {
            s = r->startOffset;
            e = r->endOffset;
        }
    }
    const PointValue p = shape->p, b = Local(shape, l, 0);
    const PointValue e2 = Local(shape, l + e, t), s2 = Local(shape, s, t);
    InsertLine(p, b, shape);
    InsertLine(e2, s2, shape);
    // Deleted last, because both new lines are made with this shape as their model.
    DeleteSpdObject(shape);
    return 1;
}

Graph* Line2Outline(Snapper* shape)
{
    const double t = Thick(shape), l = Width(shape);
    const double h = ScaleByViewZoom(0.17);
    // The shift is the local y of the lower of the two lines, so one formula covers the three
    // sides. With t = 0.2, side 1 and h = 0.17 the box runs from -0.285 to 0.085, which is half of
    // h beyond the lines at -0.2 and 0. No margin is added at the ends.
    const double b = GetLine2SideShift(Side(shape), t);
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    const double y0 = b - h / 2, y1 = y0 + t + h;
    GPathMoveToXY(path, 0, y0);
    GPathLineToXY(path, l, y0);
    GPathLineToXY(path, l, y1);
    GPathLineToXY(path, 0, y1);
    EndGPath(path, 1);
    return graph;
}

// Runs the same stretch functions as the pointer does, so typed values go through the same limits.
// During choosing they can change thickness and side but not the ends.
intptr_t Line2TypedInput(Snapper* shape, PointValue p, int32_t atEnd)
{
    if (!IsDropped(shape) && GetShapeState(shape) == kChoosing)
        Line2ThicknessFromPointer(shape, p);
    else if (atEnd)
        StretchLineEnd(shape, p);
    else
        StretchLineStart(shape, p);
    return 1;
}

intptr_t Line2ToolboxSelectActive(Snapper* shape, char* reason)
{
    auto fn = BasicLineSlot<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    // Active only when BasicLine's slot exists and agrees and the line parts of the drawing are
    // visible.
    return fn && fn(shape, reason) && GetLineDrawingPartsVisible() ? 1 : 0;
}

// A double line stands on both its lines, as drawn for its side.
void Line2WallLines(const Snapper* shape, std::vector<LineValue>* lines)
{
    // The lines are given in the shape's own frame. For a centred pair with t = 0.2 they lie at y
    // = -0.1 and 0.1. For PolyLine2 the offsets apply with side 2 alone, the side that a dropped
    // segment has.
    const double l = Width(shape), t = Thick(shape);
    const PolyLine2Link* r = IsPoly(shape) ? GetPolyLine2Link(shape) : nullptr;
    const double s = r ? r->startOffset : 0, e = r ? r->endOffset : 0;
    double d, a1, a2, b1, b2;
    const int32_t side = Side(shape);
    if (IsPoly3(shape)) {
        GetPolyLine3Offsets(side, s, e, t, &d, &a1, &a2, &b1, &b2);
    } else if (side == 2) {
        d = 0, a1 = b1 = 0, a2 = s, b2 = e;
    } else {
        d = side == 1 ? t : t / 2, a1 = a2 = b1 = b2 = 0;
    }
    lines->push_back({MakePoint(a1, -d), MakePoint(l + b1, -d)});
    lines->push_back({MakePoint(a2, t - d), MakePoint(l + b2, t - d)});
}

// Makes a class with what the three tools share. Adjust 2 on the class is the value shapes fall
// back to once NormalizeLine2Side has removed their own. The default handles need
// Line2StretchClass to exist already.
SnapperClass* MakeClass(const char* name, SnapperClass* parent)
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, name, parent,
                        MakeLine2Graph(0.2, 0, 1, 18, MakeRgbKind(1), 2, 0, 0, 0, 0), NewGraph());
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeLine2Snaps(nullptr, 0.2, 0, 0, 0), 0.9, nullptr);
    PutRealProp(klass, &zcs::width, 0.2);
    PutProp(klass, &spd::Adjust, 2);
    PutProp(klass, &spd::InputDisplay, 1);
    PutProp(klass, &spd::CanExplode, 1);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    return klass;
}

// The mirrored offsets of a PolyLine3 side, as the chain's conversion needs them.
struct Converted {
    // Here start is where the new base line begins, dl is what its length gains, and s is the
    // start offset of its second line.
    PointValue start;
    double dl, s;
};
// Describes the same two lines as a PolyLine2 with side 2, whose base is the lower line. For side
// 1 with t = 0.2, s = 0.05, e = -0.05 and length 2, the lower line runs from x = 0.05 to 1.95 at y
// = -0.2. The new start is therefore (0.05, -0.2), dl is -0.1, and the second line, still starting
// at x = 0, gets offset -0.05.
Converted ConvertSegment(const Snapper* g, double s, double e)
{
    const double t = Thick(g);
    const int32_t side = Side(g);
    const double c = std::cos(g->rot), sn = std::sin(g->rot);
    const double rx = std::cos(g->rot - kSpdPi / 2), ry = std::sin(g->rot - kSpdPi / 2);
    if (side == 1) return {MakePoint(g->p.x + t * rx + s * c, g->p.y + t * ry + s * sn), e - s, -s};
    if (side == 2) return {g->p, 0, s};
    return {MakePoint(g->p.x + t / 2 * rx - s * c, g->p.y + t / 2 * ry - s * sn), s - e, 2 * s};
}

}  // namespace

// ---- The record ----

PolyLine2Link* NewPolyLine2Link(Snapper* segment)
{
    // Zeroed memory makes both offsets 0, which is a square end. The caller owns the block and
    // frees it after storing it as a property.
    auto* r = static_cast<PolyLine2Link*>(std::calloc(1, sizeof(PolyLine2Link)));
    if (r) r->link = segment;
    return r;
}

void FreeIfNotNull(void* block)
{
    if (block) std::free(block);
}

PolyLine2Link* GetPolyLine2Link(const Snapper* segment)
{
    return segment && HasOwnProp(segment, &spd::PolyLine2)
               ? reinterpret_cast<PolyLine2Link*>(GetProp(segment, &spd::PolyLine2))
               : nullptr;
}

void RegisterPolyLine2Methods()
{
    PutPropSaveMethod(&spd::PolyLine2, &SaveLink);
    PutPropLoadMethod(&spd::PolyLine2, &LoadLink);
    PutPropCopyMethod(&spd::PolyLine2, &CopyLink);
    PutPropFreeMethod(&spd::PolyLine2, &FreeLink);
}

// ---- Geometry ----

Graph* MakeLine2Graph(double l, double t, int32_t type, int32_t weight, rgb colour, int32_t side,
                      int32_t preview, int32_t choosing, double s, double e)
{
    // The three line types are for y = 0, y = t and y = -t. In the preview the first two are
    // drawn. After that, side 2 draws base and upper, side 1 base and lower, and side 0 the two
    // lines half a thickness from the base. Lines not chosen are drawn in type 2 during the
    // choosing step and left out afterwards.
    int32_t base, upper, lower;
    if (preview) {
        base = upper = 1;
        lower = 0;
    } else {
        const int32_t d = choosing ? 2 : 0;
        upper = side == 2 ? type : d;
        if (side == 1) {
            base = lower = type;
        } else {
            lower = d;
            base = upper;
        }
    }
    Graph* g = NewGraph();
    AddLine(g, 0, 0, l, 0, base, weight, colour);
    AddLine(g, s, t, l + e, t, upper, weight, colour);
    AddLine(g, 0, -t, l, -t, lower, weight, colour);
    if (!preview && side != 1 && side != 2) {
        AddLine(g, 0, t / 2, l, t / 2, type, weight, colour);
        AddLine(g, 0, -t / 2, l, -t / 2, type, weight, colour);
    }
    return g;
}

namespace {
Snap* FourSnaps(Snap* existing, const PointValue (&at)[4])
{
    SnapClass* klass = SpdSnapClass("Line2StretchClass");
    if (existing) BeginSnapReshape(existing);
    // The names match the points by position: start and end of the base line, then start and end
    // of the second. Line2StretchTo tells the handles apart by these names, so the callers' arrays
    // must keep this order.
    zname* const names[] = {&zn::left, &zn::right, &zn::left2, &zn::right2};
    const double angles[] = {kSpdPi, 0, kSpdPi, 0};
    Snap* first = nullptr;
    Snap* prev = nullptr;
    for (int i = 0; i < 4; i++) {
        Snap* s = NewSnapXY(kSpdPkg, klass, prev, at[i].x, at[i].y, angles[i], nullptr, names[i]);
        if (s) {
            PutSnapShowSymbol(s, 1);
            if (!first) first = s;
            prev = s;
        }
    }
    // Ends the update begun above. Left open, handles made later for another shape could be taken
    // for these.
    if (existing) BeginSnapReshape(nullptr);
    return first;
}
}  // namespace

Snap* MakeLine2Snaps(Snap* existing, double l, double t, double s, double e)
{
    const PointValue at[4] = {{0, 0}, {l, 0}, {s, t}, {l + e, t}};
    return FourSnaps(existing, at);
}

// Gives the layout of a PolyLine3: the lower line lies d below the base with end shifts a1 and b1,
// the upper one at t - d with a2 and b2. The line on the clicked path gets no shift, since the
// path's own corners already meet. For side 0 both lines are off the path and shift by equal
// amounts in opposite directions.
void GetPolyLine3Offsets(int32_t side, double s, double e, double t, double* d, double* a1,
                         double* a2, double* b1, double* b2)
{
    if (side == 1) {
        *d = t, *a1 = s, *a2 = 0, *b1 = e, *b2 = 0;
    } else if (side == 2) {
        *d = 0, *a1 = 0, *a2 = s, *b1 = 0, *b2 = e;
    } else {
        *d = t / 2, *a1 = -s, *a2 = s, *b1 = -e, *b2 = e;
    }
}

Graph* MakePolyLine3Graph(double l, double t, int32_t type, int32_t weight, rgb colour,
                          int32_t side, int32_t choosing, double s, double e)
{
    double d, a1, a2, b1, b2;
    GetPolyLine3Offsets(side, s, e, t, &d, &a1, &a2, &b1, &b2);
    Graph* g = NewGraph();
    const bool centred = side != 1 && side != 2;
    // A centred pair has no line on the clicked path, so the path is drawn separately. For the
    // other sides the line that lies on it takes the path's colour below.
    if (centred) AddLine(g, 0, 0, l, 0, 2, weight, kLightBlue);
    if (type != 0) {
        AddLine(g, a1, -d, l + b1, -d, type, weight, side == 2 ? kLightBlue : colour);
        AddLine(g, a2, t - d, l + b2, t - d, type, weight, side == 1 ? kLightBlue : colour);
    }
    // While choosing, the positions not taken are drawn in type 2: both outer ones when centred,
    // otherwise the one across the base line.
    if (choosing) {
        if (centred) {
            AddLine(g, 0, -t, l + b2, -t, 2, weight, colour);
            AddLine(g, 0, t, l + b2, t, 2, weight, colour);
        } else if (side == 1) {
            AddLine(g, 0, t, l + b2, t, 2, weight, colour);
        } else {
            AddLine(g, 0, -t, l + b2, -t, 2, weight, colour);
        }
    }
    return g;
}

Snap* MakePolyLine3Snaps(Snap* existing, double l, double t, int32_t side, double s, double e)
{
    double d, a1, a2, b1, b2;
    GetPolyLine3Offsets(side, s, e, t, &d, &a1, &a2, &b1, &b2);
    const PointValue at[4] = {{a1, -d}, {l + b1, -d}, {a2, t - d}, {l + b2, t - d}};
    return FourSnaps(existing, at);
}

double GetLine2SideShift(int32_t side, double t) { return side == 1 ? -t : side == 2 ? 0 : -t / 2; }

// Gives how far the second line's start moves along the new segment where two segments of equal
// thickness meet. The formula equals t times the tangent of half the turn: with t = 0.2, a turn of
// 90 degrees gives 0.2 and one of 45 degrees about 0.083. Near a full reversal the value grows
// without bound, so anything over 15 or not finite comes back as HugeCoord.
double GetLine2Mitre(double fromRot, double toRot, double t)
{
    const double a = Norm(kSpdTwoPi - fromRot), b = Norm(kSpdTwoPi - toRot);
    const double theta = (a - b) * 180 / kSpdPi;
    const double u = (90 - theta) * kSpdPi / 180;
    const double i = t * (1 - std::sin(u)) / std::cos(u);
    if (!std::isfinite(i) || std::fabs(i) - 15 >= kTiny) return HugeCoord;
    return i;
}

// Shifts both base lines sideways to the drawn offset lines, finds where these cross, and returns
// the signed distance from the start of the current offset line to that point.
double GetPolyLine3Corner(LineValue prev, LineValue cur, int32_t side, double t)
{
    auto offset = [side, t](LineValue l) {
        const double dir = GetPointAngle(l.p1, l.p2);
        const double n = side == 1 ? dir - kSpdPi / 2 : dir + kSpdPi / 2;
        const double dist = side == 1 || side == 2 ? t : t / 2;
        const double dx = dist * std::cos(n), dy = dist * std::sin(n);
        return LineValue {MakePoint(l.p1.x + dx, l.p1.y + dy), MakePoint(l.p2.x + dx, l.p2.y + dy)};
    };
    const LineValue c = offset(cur), p = offset(prev);
    const double d1x = c.p2.x - c.p1.x, d1y = c.p2.y - c.p1.y;
    const double d2x = p.p2.x - p.p1.x, d2y = p.p2.y - p.p1.y;
    // The cross product of the two directions. Near zero means that they are parallel, and the
    // crossing then stays at the largest double.
    const double det = d1x * d2y - d1y * d2x;
    PointValue x = MakePoint(1.7976931348623147e308, 1.7976931348623147e308);
    if (std::fabs(det) >= kTiny) {
        const double k = ((p.p1.x - c.p1.x) * d2y - (p.p1.y - c.p1.y) * d2x) / det;
        x = MakePoint(c.p1.x + k * d1x, c.p1.y + k * d1y);
    }
    const double len = GetDistance(c.p1, c.p2);
    const double from1 = GetDistance(c.p1, x), from2 = GetDistance(c.p2, x);
    // A crossing beyond the segment and not nearer its far end lies before its start and counts as
    // negative. With t = 0.2 and side 2, going along x and then turning to +y gives 0.2, and
    // turning to -y gives -0.2.
    const bool outside = from1 > len || from2 > len;
    const bool nearerEnd = from2 < from1 && std::fabs(from1 - from2) >= kTiny;
    const bool behind = outside && !nearerEnd;
    return behind ? -from1 : from1;
}

// ---- Shapes ----

void NormalizeLine2Side(Snapper* shape)
{
    if (!shape) return;
    // Moves the shape's origin onto the lower of the two lines, so that the same lines are
    // described by side 2. With side 1 and t = 0.2 the lines at -0.2 and 0 become 0 and 0.2 from
    // the new origin. A second call changes nothing, because the side then reads as 2 and the
    // shift is 0.
    const double c = GetLine2SideShift(Side(shape), Thick(shape));
    const PointValue at = Local(shape, 0, c);
    const bool grid = IsFullyAlive(shape) != 0;
    // The grid entry is removed while the shape is still at its old place. Shapes that are not
    // fully alive, for instance during loading, are left out of the grid.
    if (grid) FlushGridObj(shape);
    SetObjPos(shape, at.x, at.y);
    RemovePropIfAny(shape, &spd::Adjust);
    SpdReshape(shape);
    if (grid) PutInGrid(shape);
}

LineValue GetLine2LineAtPoint(const Snapper* o, double x, double y)
{
    const double l = Width(o), t = Thick(o);
    const LineValue b {o->p, Local(o, l, 0)};
    // The second line runs from its end back to its start and leaves the corner offsets out.
    const LineValue s {Local(o, l, t), Local(o, 0, t)};
    auto on = [x, y](LineValue v) {
        const double dx = v.p2.x - v.p1.x, dy = v.p2.y - v.p1.y;
        if (std::fabs(dx) < kTiny && std::fabs(dy) < kTiny) return false;
        // Tests against the endless line through both points, not just the part between them. If
        // the point is on neither line, the result has both its ends at (0, 0), and if it is on
        // both, the base line is returned.
        return std::fabs(dx * (y - v.p1.y) - dy * (x - v.p1.x)) < kTiny;
    };
    if (on(b)) return b;
    if (on(s)) return s;
    return LineValue {MakePoint(0, 0), MakePoint(0, 0)};
}

void MitrePolyLine2Corner(Snapper* k)
{
    PolyLine2Link* r = GetPolyLine2Link(k);
    if (!r || !r->link || r->link == k || !IsFullyAlive(r->link)) return;
    PolyLine2Link* prev = EnsureLink(r->link);
    if (!prev) return;
    const double i = GetLine2Mitre(r->link->rot, k->rot, Thick(k));
    // A corner too sharp to mitre keeps the offsets it had on both segments.
    if (IsUnsetReal(i) || i == HugeCoord) return;
    r->startOffset = i;
    prev->endOffset = -i;
}

void MitrePolyLine3Corner(Snapper* k)
{
    PolyLine2Link* r = GetPolyLine2Link(k);
    if (!r || !r->link || r->link == k || !IsFullyAlive(r->link)) return;
    MeetPolyLine3Segments(r->link, k);
}

// Replaces the finished segments of a PolyLine3 chain by PolyLine2 segments. It starts at the
// segment before the cursor and follows the links backwards, so the first one made is the last one
// drawn.
void ConvertPolyLine3Chain(Snapper* cursor)
{
    const PolyLine2Link* start = GetPolyLine2Link(cursor);
    if (!start) return;
    SnapperClass* klass = SpdClass("PolyLine2");
    std::vector<Snapper*> visited;
    Snapper* g = start->link;
    double next = 0;
    Snapper* first = nullptr;
    Snapper* last = nullptr;
    while (g && g != cursor && IsFullyAlive(g)) {
        bool seen = false;
        // A link back to a segment already handled ends the walk, which would otherwise go round
        // without end.
        for (Snapper* v : visited) seen = seen || v == g;
        if (seen) break;
        visited.push_back(g);
        const PolyLine2Link* r = EnsureLink(g);
        const double s = r ? r->startOffset : 0, e = r ? r->endOffset : 0;
        Snapper* prevLink = r ? r->link : nullptr;
        const Converted c = ConvertSegment(g, s, e);
        Snapper* made = klass ? NewSnapper(klass, GetObjLayer(g)) : nullptr;
        if (made) {
            AutoInsertObj(made, c.start);
            if (IsFullyAlive(made)) {
                TakeShapeProps(made, g);
                RemovePropIfAny(made, &spd::Lock);
                FlushGridObj(made);
                SetObjPos(made, c.start.x, c.start.y);
                SetObjRot(made, g->rot);
                PutRealProp(made, &zcs::width, Width(g) + c.dl);
                PutRealProp(made, &zcs::depth, Thick(g));
                PutProp(made, &spd::Adjust, 2);
                if (PolyLine2Link* m = EnsureLink(made)) {
                    m->startOffset = c.s;
                    // The walk runs backwards, so next holds the start offset of the segment that
                    // follows this one. The two sides of a corner have opposite offsets. For the
                    // last segment drawn next is 0, which gives a square end unless the chain
                    // turns out to be closed.
                    m->endOffset = -next;
                }
                SpdRedrawInPlace(made);
                SetShapeState(made, kSpdIdle);
                NormalizeLine2Side(made);
                PutProp(made, &zcp::dropped, 1);
                if (!first) first = made;
            }
        }
        // Updated even when no new segment could be made, so that the one before still gets the
        // right offset for its end.
        next = c.s;
        last = made;
        if (prevLink == g) break;
        g = prevLink;
    }
    // A closed chain: its first segment's start was mitred with its last segment's end.
    if (first && last && first != last && visited.size() > 2 &&
        GetDistance(BaseEnd(visited.front()), visited.back()->p) < kJoinTolerance)
        if (PolyLine2Link* m = GetPolyLine2Link(first)) {
            // At this point next is the start offset of the chain's first segment, since that one
            // was reached last.
            m->endOffset = -next;
            SpdRedrawInPlace(first);
        }
    // The old segments are removed after the walk, because their links, widths and positions are
    // read up to this point.
    for (Snapper* v : visited)
        if (IsFullyAlive(v) && IsPoly3(v)) PutInDeadpool(v, 1);
    if (first) {
        SpdCallPoint(first, kSpdSelect, first->p);
        SpdCallPoint(first, kSpdSelect, first->p);
    }
}

// Unlike GetLine2Mitre this works from the real positions, so the two segments may differ in
// thickness. It crosses their second lines and stores the result in both records, or returns false
// and leaves the offsets unchanged.
bool JoinPolyLine2Corner(Snapper* before, Snapper* after)
{
    PolyLine2Link* rb = EnsureLink(before);
    PolyLine2Link* ra = EnsureLink(after);
    if (!rb || !ra || before == after) return false;
    const PointValue a = Local(before, 0, Thick(before)), b = Local(after, 0, Thick(after));
    const double dax = std::cos(before->rot), day = std::sin(before->rot);
    const double dbx = std::cos(after->rot), dby = std::sin(after->rot);
    const double det = dax * dby - day * dbx;
    double start = 0, end = 0;
    // Here u is the distance along the earlier second line and v along the later one. Take a
    // segment of length 2 and t = 0.2 along x, then one at (2, 0) turned 90 degrees with t = 0.1:
    // u is 1.9 and v is 0.2, so the later one starts at 0.2 and the earlier one ends at -0.1.
    // Parallel segments get 0 for both.
    if (std::fabs(det) >= kTiny) {
        const double wx = b.x - a.x, wy = b.y - a.y;
        const double u = (wx * dby - wy * dbx) / det;
        const double v = (wx * day - wy * dax) / det;
        start = v;
        end = u - Width(before);
    }
    if (std::fabs(start) - 15 >= kTiny || std::fabs(end) - 15 >= kTiny) return false;
    ra->startOffset = start;
    rb->endOffset = end;
    return true;
}

// Fits both corners after a segment has changed. Only the neighbours are logged for undo and
// redrawn here, not the segment itself.
void RejoinPolyLine2Corners(Snapper* segment)
{
    if (!segment || !IsFullyAlive(segment) || !IsPoly(segment) || IsPoly3(segment)) return;
    for (bool atEnd : {false, true}) {
        Snapper* other = JoinedSegment(segment, atEnd);
        if (!other) continue;
        // Logged before the join, which writes into the neighbour's record.
        UndoChangeObj(other);
        if (atEnd ? JoinPolyLine2Corner(segment, other) : JoinPolyLine2Corner(other, segment))
            SpdRedrawInPlace(other);
    }
}

// Gives objects that span the double line from one line to the other the new thickness as their
// depth. The old thickness comes as a parameter, so the search does not depend on whether the
// shape already has the new one.
void FitLine2Openings(Snapper* shape, double oldThick, double newThick)
{
    if (!shape || !IsFullyAlive(shape) || std::fabs(newThick - oldThick) < kTiny) return;
    constexpr double kOn = 1e-5;
    const double l = Width(shape);
    const PointValue corners[4] = {Local(shape, 0, 0), Local(shape, l, 0),
                                   Local(shape, l, oldThick), Local(shape, 0, oldThick)};
    // The box around the four corners, valid for any rotation. It finds candidates, and the tests
    // in the shape's frame then decide.
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const PointValue& c : corners) {
        x0 = std::fmin(x0, c.x);
        x1 = std::fmax(x1, c.x);
        y0 = std::fmin(y0, c.y);
        y1 = std::fmax(y1, c.y);
    }
    const double c = std::cos(shape->rot), s = std::sin(shape->rot);
    // A drawing point in the shape's frame.
    auto frame = [&](PointValue q) {
        const double dx = q.x - shape->p.x, dy = q.y - shape->p.y;
        return MakePoint(dx * c + dy * s, -dx * s + dy * c);
    };
    for (Snapper* o :
         ObjectsIn(MakeRect(x0 - kOn, y0 - kOn, x1 - x0 + 2 * kOn, y1 - y0 + 2 * kOn))) {
        if (o == shape || !IsFullyAlive(o) ||
            !SpdObjSlot<Graph* (*)(Snapper*)>(o, kSpdOpeningOutline))
            continue;
        // Along the line, either way round.
        if (std::fabs(std::sin(o->rot - shape->rot)) > 1e-6) continue;
        const double depth = GetRealPropOrZero(o, &zcs::depth);
        const double w = GetRealPropOrZero(o, &zcs::width);
        const PointValue base = frame(o->p), far = frame(TransformObjPos(o, MakePoint(0, depth)));
        const PointValue other = frame(TransformObjPos(o, MakePoint(w, 0)));
        if (std::fmax(base.x, other.x) < -kOn || std::fmin(base.x, other.x) > l + kOn) continue;
        // The object must reach from one line exactly to the other, in either direction. One that
        // stands on a single line, or is deeper or shallower than the old thickness, is left as it
        // is.
        const bool fromBase = std::fabs(base.y) < kOn && std::fabs(far.y - oldThick) < kOn;
        const bool fromSecond = std::fabs(base.y - oldThick) < kOn && std::fabs(far.y) < kOn;
        if (!fromBase && !fromSecond) continue;
        UndoChangeObj(o);
        EraseSnapper(o);
        FlushGridObj(o);
        // An object placed on the second line has to move with it. When the thickness goes from
        // 0.5 to 0.75, its base goes from y = 0.5 to 0.75 in the shape's frame and its depth to
        // 0.75, so it still ends on the base line.
        if (fromSecond) {
            const double by = newThick - oldThick;
            SetObjPos(o, o->p.x - by * s, o->p.y + by * c);
        }
        // The sign of the depth is kept, as it says which way the object extends from its base.
        PutRealProp(o, &zcs::depth, depth < 0 ? -std::fabs(newThick) : std::fabs(newThick));
        InvalidateBoundBox(o);
        SpdReshape(o);
        PutInGrid(o);
        RedrawSnapper(o, 0);
    }
}

void LinkPolyLine2Segment(Snapper* next, Snapper* finished)
{
    if (!IsPoly(next) || !IsPoly(finished)) return;
    PolyLine2Link* r = GetPolyLine2Link(next);
    // Only a link still pointing to the segment itself, as PolyLine2Enter leaves it, is replaced.
    // A predecessor already set stays.
    if (r && r->link == next) r->link = finished;
}

// Has to run before InitLine2, whose class handles are built from this snap class, and after the
// one that makes ExtendStretchClass.
void InitLine2StretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "Line2StretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&Line2StretchTo);
}

void InitLine2()
{
    SnapperClass* klass = MakeClass("Line2", SpdClass("BasicLine"));
    if (!klass) return;
    SpdSetSlot(klass, kSpdDragExit, &Line2DragExit);
    SpdSetSlot(klass, kSpdSelect, &Line2Select);
    SpdSetSlot(klass, kSpdRelease, &Line2Release);
    SpdSetSlot(klass, kSpdEnter, &Line2Enter);
    SpdSetSlot(klass, kSpdExit, &Line2Exit);
    SpdSetSlot(klass, kSpdMove, &Line2Move);
    SpdSetSlot(klass, kSpdAnimate, &Line2Animate);
    SpdSetSlot(klass, kSpdDrop, &Line2Drop);
    SpdSetSlot(klass, kSpdLoaded, &Line2Loaded);
    SpdSetSlot(klass, kSpdToolboxShape, &Line2ToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &Line2BeginAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &Line2ShowMessage);
    SpdSetSlot(klass, kSpdKeyCommand, &Line2Key);
    SpdSetSlot(klass, kSpdVerifyLoad, &Line2VerifyLoad);
    SpdSetSlot(klass, kSpdReshape, &Line2Reshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &Line2DrawingTypeChanged);
    SpdSetSlot(klass, kSpdStandOn3Dz, &Line2StandOn3Dz);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &Line2ToolboxSelectActive);
    SpdSetSlot(klass, kSpdExplode, &Line2Explode);
    SpdSetSlot(klass, kSpdSelectOutline, &Line2Outline);
    // Selection outline and pick area share one function, so the shape can be picked exactly
    // within the outline that is shown.
    SpdSetSlot(klass, kSpdPickShape, &Line2Outline);
    SpdSetSlot(klass, kSpdTypedInput, &Line2TypedInput);
    PutSpdWallLines(klass, &Line2WallLines);
}

void InitPolyLine2()
{
    SnapperClass* klass = MakeClass("PolyLine2", SpdClass("Line2"));
    if (!klass) return;
    PutProp(klass, &spd::RepeatAsPolyLine, 1);
    // The class says that a segment is the first of a chain, so later segments need a value of
    // their own that says otherwise.
    PutProp(klass, &spd::FirstPolyLine, 1);
    PutLoadEndHook(&JoinUnjoined);
    SpdSetSlot(klass, kSpdEnter, &PolyLine2Enter);
    SpdSetSlot(klass, kSpdDrop, &PolyLine2Drop);
    SpdSetSlot(klass, kSpdLoaded, &PolyLine2Loaded);
    SpdSetSlot(klass, kSpdToolboxShape, &PolyLine2ToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &PolyLine2Reshape);
}

void InitPolyLine3()
{
    SnapperClass* klass = MakeClass("PolyLine3", SpdClass("PolyLine2"));
    if (!klass) return;
    PutProp(klass, &spd::RepeatAsPolyLine, 1);
    PutProp(klass, &spd::FirstPolyLine, 1);
    // Only the reshape differs by slot. The other PolyLine2 methods serve this class too and
    // branch on IsPoly3 where it needs other treatment.
    SpdSetSlot(klass, kSpdReshape, &PolyLine3Reshape);
}
