// The two end handles of a line: stretching, turning about the other end, both at once, and the
// end snapping onto attaches and onto the features of nearby shapes.
#include <cmath>

#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/hud/hud.h"
#include "kernel/custom/shake.h"
#include "kernel/custom/snaptools.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/init.h"
#include "std/draw/stretch.h"
#include "std/superdraw/basic.h"

// Lets the user drag either end of a line while the other end stays put. Press starts the
// animation and breaks the link at the far end, Drag moves the line by cursor mode, and Release
// ends the animation, drops the line and settles that link. After a drag step SnapStep looks for
// an attach: Snapped moves the end to it, or else FeatureStep tries the features of nearby shapes.
// The object's position is its left end and its width the length, so dragging the left end changes
// the position too. Turn and fixed modes go to the basic stretch class.
ZR_SOURCE_NAME("std/draw/class/snap/stretch/line");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr int32_t kTurn = 6;
constexpr int32_t kStretchTurn = 7;

typedef void (*SnapPointFn)(Snap*, PointValue);

void Basic(int32_t slot, Snap* h, PointValue p)
{
    if (auto fn = reinterpret_cast<SnapPointFn>(SnapClassSlots(GetBasicStretchClass())[slot]))
        fn(h, p);
}

bool IsKernelMode(int32_t mode) { return mode == kCursorModeTurn || mode == kCursorModeFixed; }
bool IsLineMode(int32_t mode)
{
    return mode == kCursorModeStretch || mode == kTurn || mode == kStretchTurn;
}

bool IsLeft(const Snap* h) { return GetSnapName(h) == &zn::left; }
bool HasDiode(const Snapper* o) { return HasProp(o, &sdp::Diode) && GetProp(o, &sdp::Diode); }

Snap* Opposite(Snap* h)
{
    auto fn = reinterpret_cast<Snap* (*)(Snap*)>(SnapClassSlots(h->snapClass)[kSnapOpposite]);
    return fn ? fn(h) : nullptr;
}

double Width(const Snapper* o) { return GetRealPropOrZero(o, &zcs::width); }
PointValue RightEnd(const Snapper* o) { return TransformObjPos(o, MakePoint(Width(o), 0)); }

void LimitWidth(Snapper* o, double* length)
{
    if (auto fn = ObjSlotOf<void (*)(Snapper*, double*)>(o, kDsLimitWidth)) fn(o, length);
}
void LimitRot(Snapper* o, double* angle, double other)
{
    if (auto fn = ObjSlotOf<void (*)(Snapper*, double*, double)>(o, kDsLimitRot))
        fn(o, angle, other);
}
void AnimateWidth(Snapper* o, PointValue position, double length)
{
    if (auto fn = ObjSlotOf<void (*)(Snapper*, PointValue, double)>(o, kDsAnimateWidth))
        fn(o, position, length);
}

// The rotation of the object at the other end, the reference of a turn's steps.
double OtherRot(Snap* h)
{
    Snap* opposite = Opposite(h);
    Snapper* other = opposite ? GetSnapConnect(h->obj, opposite) : nullptr;
    return other ? other->rot : 0.0;
}

// ---- the three modes towards a point ----

void StretchTo(Snap* h, PointValue m, bool limits)
{
    Snapper* o = h->obj;
    // Only the part of the movement along the line counts. With rot 0, the right end at (5, 0) and
    // the mouse at (1, 2), the left handle gives length 4 and goes to (1, 0).
    PointValue fixed = IsLeft(h) ? RightEnd(o) : o->p;
    double length = ProjectOntoLine(fixed, m, o->rot, IsLeft(h)).length;
    // The limit comes before the position is worked out: for the left handle the position depends
    // on the length, and the right end would shift if the length were limited later.
    if (limits) LimitWidth(o, &length);
    PointValue position = IsLeft(h) ? GetPolarPoint(fixed, o->rot + kPi, length) : o->p;
    AnimateWidth(o, position, length);
}

// The direction and the position of a line turned so that its end at h points at m.
void TurnTo(Snap* h, PointValue m, bool limits, double* a, PointValue* position)
{
    Snapper* o = h->obj;
    double length = Width(o);
    if (IsLeft(h)) {
        // rot runs from the left end to the right, so for the left handle the angle is taken from
        // the mouse to the right end, and the position lies one length back from there, at *a +
        // kPi. With the right end at (5, 0), length 5 and the mouse at (5, 3), the new position is
        // (5, 5).
        PointValue right = RightEnd(o);
        *a = GetPointAngle(m, right);
        if (limits) LimitRot(o, a, OtherRot(h));
        *position = GetPolarPoint(right, *a + kPi, length);
    } else {
        *a = GetPointAngle(o->p, m);
        if (limits) LimitRot(o, a, OtherRot(h));
        *position = o->p;
    }
}

// Stretch and turn: the end at h goes to m; answers the length (limited when asked).
double StretchTurnTo(Snap* h, PointValue m, bool limits, double* a, PointValue* position)
{
    Snapper* o = h->obj;
    PointValue fixed = IsLeft(h) ? RightEnd(o) : o->p;
    // The length is the straight distance here, so unlike in StretchTo sideways movement counts
    // too. Length and angle are limited before the position is worked out, which keeps the fixed
    // end in place.
    double length = GetDistance(fixed, m);
    if (limits) LimitWidth(o, &length);
    if (IsLeft(h)) {
        *a = GetPointAngle(m, fixed);
        if (limits) LimitRot(o, a, OtherRot(h));
        *position = GetPolarPoint(fixed, *a + kPi, length);
    } else {
        *a = GetPointAngle(fixed, m);
        if (limits) LimitRot(o, a, OtherRot(h));
        *position = fixed;
    }
    return length;
}

// ---- the information panel ----

const char* Text(const char* key) { return GetRs(kDrawPkg, key); }

bool ShowsPanel(const Snapper* o)
{
    return !(HasProp(o, &zcs::DontDisplayText) && GetProp(o, &zcs::DontDisplayText));
}

void OpenPanel(Snapper* o, PointValue p)
{
    NewDisplay(o, p);
    SetDisplayTabs(o, Text("LineStretchTabs"));
    struct Row {
        const char* label;
        const char* key;
        const char* value;
    };
    static const Row kRows[] = {{"X", "LineStretchX", "XValue"},
                                {"Y", "LineStretchY", "YValue"},
                                {"Length", "LineStretchLength", "LengthValue"},
                                {"Angle", "LineStretchAngle", "AngleValue"}};
    for (const Row& row : kRows) {
        NewDisplayTextField(o, row.label, Text(row.key), 1);
        NewDisplayValueField(o, row.value, 0);
        // Compares pointers, not text: it is true for the last row alone, whose unit has to be
        // added before NewDisplayLine.
        if (row.value == kRows[3].value)
            NewDisplayTextField(o, "AngleUnit", Text("LineStretchAngleUnit"), 1);
        NewDisplayLine(o);
    }
}

void FillPanel(Snapper* o)
{
    if (!HasDisplay(o)) return;
    // The end the user holds, or the right end.
    Snap* h = GetSelectSnap();
    if (!h || h->obj != o) h = FindSnap(o, &zn::right);
    double e = o->rot;
    // The angle is read from the fixed end towards the held one, so the left end adds half a turn:
    // a rot of 30 degrees becomes 210. The X and Y values are absolute and come out the same for
    // both ends.
    if (h && IsLeft(h)) e = std::fmod(e + kPi, kTwoPi);
    double length = Width(o);
    SetDisplayFieldDist(o, "XValue", std::fabs(std::cos(e) * length));
    SetDisplayFieldDist(o, "YValue", std::fabs(std::sin(e) * length));
    SetDisplayFieldDist(o, "LengthValue", length);
    SetDisplayFieldDecimal(o, "AngleValue", NegAngle(e) * 180 / kPi, 1);
    InvalidateDisplay(o);
}

// ---- the slots ----

void Press(Snap* h, PointValue p)
{
    int32_t mode = GetCursorMode();
    if (IsKernelMode(mode)) return Basic(kSnapBeginStretch, h, p);
    if (!IsLineMode(mode)) ZR_IMPOSSIBLE_AS(kZrSourceName);
    Snapper* o = h->obj;
    // Release tests HasDiode the same way before it settles the link; the two tests have to agree,
    // or a link stays broken.
    if (!HasDiode(o))
        if (Snap* opposite = Opposite(h)) BreakSnapConnect(o, opposite);
    PutRealProp(o, &zcs::widthSave, Width(o));
    // Pairs with InsertEdges in Release, which is called only while the line is alive.
    RemoveEdges(o);
    BeginAnimationAt(o, MakePoint(0, 0), o->rot, h);
    if (ShowsPanel(o)) OpenPanel(o, p);
    // Clears what an earlier drag left behind, so that ShakeDetected in Drag judges this one
    // alone.
    ResetShake();
}

void Drag(Snap* h, PointValue m)
{
    Snapper* o = h->obj;
    int32_t mode = GetCursorMode();
    if (mode == kCursorModeStretch) {
        PointValue fixed = IsLeft(h) ? RightEnd(o) : o->p;
        double side = ProjectOntoLine(fixed, m, o->rot, IsLeft(h)).side;
        AnimateReshaped(o);
        StretchTo(h, m, true);
        // In this class the slot is SnapStep, which may move the end again onto an attach or
        // feature, so it must follow the plain step.
        CallSnapPoint(h, kSnapStretchSnap, m);
        // A quick shake across the line lets the stretch turn the line too.
        if (ShakeDetected(side)) {
            // From the next drag step on the kStretchTurn branch runs. The rotation display is
            // centred on the end that stays.
            PutCursorMode(kStretchTurn);
            BeginRotationHud(IsLeft(h) ? RightEnd(o) : o->p, 1.0);
            ShowRotationHud(o, m);
        }
    } else if (mode == kTurn) {
        double a = o->rot;
        PointValue position = o->p;
        TurnTo(h, m, !IsLeft(h), &a, &position);
        AnimatePosRot(o, position, a);
        CallSnapPoint(h, kSnapStretchSnap, m);
    } else if (mode == kStretchTurn) {
        double a = o->rot;
        PointValue position = o->p;
        double length = StretchTurnTo(h, m, true, &a, &position);
        AnimateRot(o, a);
        AnimateWidth(o, position, length);
        CallSnapPoint(h, kSnapStretchSnap, m);
        ShowRotationHud(o, m);
    } else if (IsKernelMode(mode)) {
        return Basic(kSnapStretch, h, m);
    } else {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
    }
    if (ShowsPanel(o)) FillPanel(o);
    CallObjVoid(o, kDsShowMessage);
}

// After a drag step: the nearest attach that the end can join, else the features around.
void SnapStep(Snap* h, PointValue m)
{
    Snapper* o = h->obj;
    // Only the dragged end may match, or the line could be caught by its other end. All snaps must
    // be enabled again straight after the search.
    EnableOnlySnap(o, h);
    AttachMatch match = FindSnapAttach(o, m);
    EnableAllSnaps(o);
    SnapAngle placement {nullptr, 0, nullptr, {0, 0}};
    if (match.attach)
        placement = GetMatchSnapAngle(o, m, match.snap, match.attach, match.point, match.angle);
    if (placement.snap && placement.attach) {
        auto fn = reinterpret_cast<void (*)(Snap*, PointValue, const SnapAngle*)>(
            SnapClassSlots(h->snapClass)[kSnapStretchSnapped]);
        if (fn) fn(h, m, &placement);
    } else {
        CallSnapPoint(h, kSnapStretchUnsnapped, m);
    }
}

// A line does not snap back onto the edge that holds its other end.
bool OwnEdge(Snap* h, const Attach* attach)
{
    Snap* opposite = Opposite(h);
    Snapper* other = opposite ? GetSnapConnectRaw(h->obj, opposite) : nullptr;
    return other && IsDrawEdge(other) && attach && attach->obj == other;
}

// Carries on as if no attach had been found, with the mouse point and not the attach point.
// Snapped returns with it before an attach is recorded.
void Unsnap(Snap* h, PointValue m) { CallSnapPoint(h, kSnapStretchUnsnapped, m); }

void Snapped(Snap* h, PointValue m, const SnapAngle* match)
{
    Snapper* o = h->obj;
    PointValue target = match->point;
    double minWidth = GetRealPropOrZero(o, &zcs::minWidth);
    int32_t mode = GetCursorMode();
    if (mode == kCursorModeStretch) {
        PointValue fixed = IsLeft(h) ? RightEnd(o) : o->p;
        double length = ProjectOntoLine(fixed, target, o->rot, IsLeft(h)).length;
        // An attach behind the fixed end gives a negative length, which fails this test too, even
        // when minWidth is absent and read as 0.
        if (length < minWidth) return Unsnap(h, m);
        PointValue position = IsLeft(h) ? GetPolarPoint(fixed, o->rot + kPi, length) : o->p;
        AnimateWidth(o, position, length);
        // The line keeps its direction, so its end may lie beside the attach; the snap line joins
        // the two.
        ShowStretchSnapLine2(o, TransformObjPos(o, h->p), target);
    } else if (mode == kTurn) {
        if (OwnEdge(h, match->attach)) return Unsnap(h, m);
        double a = o->rot;
        PointValue position = o->p;
        // The limits are off, as the attach and not the step decides the angle. The length stays,
        // so the end points at the target without having to reach it.
        TurnTo(h, target, false, &a, &position);
        AnimatePosRot(o, position, a);
        ShowStretchSnapLine2(o, TransformObjPos(o, h->p), target);
    } else if (mode == kStretchTurn) {
        if (OwnEdge(h, match->attach)) return Unsnap(h, m);
        double a = o->rot;
        PointValue position = o->p;
        // With the limits off the end lands right on the target, so no snap line is drawn. The
        // length is tested before anything is animated.
        double length = StretchTurnTo(h, target, false, &a, &position);
        if (length < minWidth) return Unsnap(h, m);
        AnimateRot(o, a);
        AnimateWidth(o, position, length);
    } else {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return;
    }
    PutAnimateSnapAttach(h, match->attach);
}

const char* FeatureKey(int32_t kind)
{
    static const char* const kKeys[] = {"EndPoint",       "MidPoint",     "AxisPoint",
                                        "TangentPoint",   "PerpendPoint", "CenterPoint",
                                        "IntersectPoint", "TextPoint"};
    return kind >= 1 && kind <= 8 ? kKeys[kind - 1] : "Unknown";
}

// No attach near: the end lands on a feature of the shapes within 8 mm on paper.
void FeatureStep(Snap* h, PointValue m)
{
    Snapper* o = h->obj;
    // Goes first so that a snap line from an earlier step does not remain when this one finds no
    // attach.
    EraseStretchSnapLine2(o);
    View* view = GetObjView(o);
    double r = GetSpdSnapTolerance(o);
    if (!view || r <= 0) return;
    HashSet* near = GetSpdSnapObjMap();
    ClearHashSet(near);
    // A square of half side r around the mouse picks the candidates; the filter then works with
    // squared distances, hence r * r.
    RectValue square = MakeRect(m.x - r, m.y - r, 2 * r, 2 * r);
    GetGridObjsInRect(view, near, square);
    FeatureFilter* filter = GetSpdSnapFeature();
    InitFeatureFilter(filter, m, r * r, o, MakePoint(HugeCoord, HugeCoord));
    PutFeatureFilterRect(filter, square);
    PutFeatureFilterAllKinds(filter, 1);
    for (int b = 0; b <= near->mask; b++)
        for (auto* e = static_cast<HashLink*>(near->buckets[b]); e; e = e->next) {
            auto* other = reinterpret_cast<Snapper*>(e->key);
            if (other == o || !IsFullyAlive(other) || !IsZVisible(other)) continue;
            auto shape = ObjSlotOf<Graph* (*)(Snapper*)>(other, kDsFeatureSnapShape);
            if (Graph* graph = shape ? shape(other) : nullptr)
                CollectGraphFeatures(graph, MakePoint(0, 0), other->p, other->rot, 1.0, other,
                                     filter);
        }
    // Without a filter of kinds pushed every kind counts, intersections too.
    const HitKindFilter* kinds = GetTopHitKindFilter();
    // Intersections need the shapes gathered above, so they are offered only after the loop.
    if (!kinds || !IsHitKindExcluded(kinds, kHitIntersectPoint)) OfferFeatureIntersections(filter);
    if (filter->bestKind == 0 || filter->bestSqrDistance > r * r) {
        ZrHideToolTip();
        return;
    }
    ZrShowToolTipAtCursor(Text(FeatureKey(filter->bestKind)));
    // The dragged end lands on the feature; the other end stays.
    PointValue best = filter->bestPoint;
    PointValue fixed = IsLeft(h) ? RightEnd(o) : o->p;
    double length = GetDistance(fixed, best);
    // A feature on the fixed end gives no direction to turn to, so the line is left as it is.
    if (length < 1e-10) return;
    if (IsLeft(h)) {
        // The left end is the object's position, so best itself becomes the position; for the
        // right end the position stays at fixed. Angle and width together place the end on the
        // feature, and no limit slot is asked.
        AnimateRot(o, GetPointAngle(best, fixed));
        AnimateWidth(o, best, length);
    } else {
        AnimateRot(o, GetPointAngle(fixed, best));
        AnimateWidth(o, fixed, length);
    }
}

void KeepCursor(Snap*) { RefreshCursorMode(); }

// The held end never moves in a drag of the other: it keeps what it sat on, whose link was only
// broken for the drag (taken away, the line came off a circle it had just been hung on). When
// the drop joined that end anew, the broken link goes.
void KeepHeldEnd(Snapper* o, Snap* held)
{
    // A link that is only broken and whose partner still lives is mended. With a new link, or a
    // partner gone in the drop, the broken one is removed instead.
    Snapper* other = GetSnapConnect(o, held);
    if (!GetUnbrokenSnapConnect(o, held) && other && IsFullyAlive(other))
        MendSnapConnect(o, held);
    else
        RemoveBrokenSnapConnect(o, held);
}

void Release(Snap* h, PointValue p)
{
    Snapper* o = h->obj;
    DeleteDisplay(o);
    int32_t mode = GetCursorMode();
    if (IsKernelMode(mode)) return Basic(kSnapDragRelease, h, p);
    if (!IsLineMode(mode)) ZR_IMPOSSIBLE_AS(kZrSourceName);
    ZrHideToolTip();
    if (IsAnimating(o)) {
        EraseStretchSnapLine2(o);
        EndAnimationOn(o, h);
        if (auto drop = ObjSlotOf<void (*)(Snapper*, PointValue)>(o, kDsDrop)) drop(o, p);
        // The line may not survive its drop, so it is tested before edges are inserted or links
        // mended.
        if (!IsFullyAlive(o)) return Basic(kSnapDragRelease, h, p);
        InsertEdges(o);
        RedrawGroupArea(o, 0);
    }
    if (IsLineMode(mode) && !HasDiode(o))
        if (Snap* opposite = Opposite(h)) KeepHeldEnd(o, opposite);
    // The held end is settled before the basic release, and the line is tested again after it.
    Basic(kSnapDragRelease, h, p);
    if (IsFullyAlive(o)) InsertEdges(o);
}

}  // namespace

LineStretch ProjectOntoLine(PointValue fixed, PointValue m, double rot, bool leftEnd)
{
    // From the fixed end towards the mouse, or from the mouse towards the fixed end.
    double dx = leftEnd ? fixed.x - m.x : m.x - fixed.x;
    double dy = leftEnd ? fixed.y - m.y : m.y - fixed.y;
    double ux = std::cos(rot), uy = std::sin(rot);
    // length is the dot product with the line's direction and side the cross product. For the left
    // end both differences are reversed, so a handle on its own side still gives a positive
    // length. Fixed (5, 0), mouse (1, 2) and rot 0 give dx = 4 and dy = -2, so length 4 and side
    // -2.
    return LineStretch {dx * ux + dy * uy, ux * dy - uy * dx};
}

void InitLineStretchClass()
{
    SnapClass* klass = NewSnapClass(kDrawPkg, "LineStretchClass", GetBasicStretchClass());
    if (!klass) return;
    SnapMethod* m = SnapClassSlots(klass);
    // The casts drop the signatures, so the compiler cannot tell when a function here no longer
    // matches the type its callers cast the slot back to, such as the three arguments of Snapped
    // in SnapStep.
    m[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&Press);
    m[kSnapStretch] = reinterpret_cast<SnapMethod>(&Drag);
    m[kSnapDragRelease] = reinterpret_cast<SnapMethod>(&Release);
    m[kSnapStretchSnap] = reinterpret_cast<SnapMethod>(&SnapStep);
    m[kSnapStretchSnapped] = reinterpret_cast<SnapMethod>(&Snapped);
    m[kSnapStretchUnsnapped] = reinterpret_cast<SnapMethod>(&FeatureStep);
    m[kSnapSetCursor] = reinterpret_cast<SnapMethod>(&KeepCursor);
}
