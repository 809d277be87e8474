// The loose arrows: a head that catches the nearest end of a line, measure, arc or elliptic arc
// while it is moved, turns along it, and on its drop writes its type and size into that end's
// arrow properties; the arrow itself does not stay.
#include <cmath>
#include <cstdint>
#include <iterator>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/basic/hash.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/objbases.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/feature.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/measure/measurepriv.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"

ZR_SOURCE_NAME("std/superdraw/measure/arrow");

namespace {

constexpr double kTol = 1e-10;
const double kDefaultSize = 0.12 * 1.4;

// Set by InitArrowClass and cleared by ForgetArrow. The arrow kinds derive from this class, and Up
// starts from it to find the inherited handlers.
SnapperClass* gArrow = nullptr;
// The end the last move caught, held until the drop: 1 the start (LeftArrow), 0 the end.
Snapper* gTarget = nullptr;
int32_t gTargetStart = 0;

rgb HeadColour(const Snapper* arrow)
{
    return ObjClass(arrow) == SpdClass("ArrowEraser") ? MakeRgb(255, 0, 0) : MakeRgb(0, 0, 0);
}

// The eraser's type is kArrowNone, which would draw nothing, so it borrows the open 90-degree head
// for display. ArrowDrop reads the property directly and therefore still writes -1 into the
// target.
int32_t DrawnType(const Snapper* arrow)
{
    const int32_t type = MeasureInt(arrow, &spd::ArrowType, 0);
    return type == kArrowNone ? kArrowOpen90 : type;
}

// The search starts at gArrow, the class these handlers are installed on, and not at the object's
// own class. For an ArrowOpen15 the class above is Arrow, whose slot holds the calling handler
// itself, so a search from there would recurse.
template <class Fn> Fn Up(int32_t slot) { return SpdParentSlot<Fn>(gArrow, slot); }

Snap* MakeArrowSnap(Snap* existing)
{
    // The call with null below ends the reshape begun here, so the pair must enclose just the
    // creation of this one snap. MakeArrowClass passes null and gets a fresh snap without a
    // reshape.
    if (existing) BeginSnapReshape(existing);
    Snap* snap =
        NewSnapXY(kSpdPkg, GetBasicSnapClass(), nullptr, 0, 0, kSpdPi, nullptr, &spdzn::arrow);
    if (existing) BeginSnapReshape(nullptr);
    if (snap) {
        PutSnapZGroup(snap, &spdzg::arrow);
        PutSnapShowSymbol(snap, 1);
    }
    return snap;
}

bool IsArrowTarget(const Snapper* obj)
{
    // EndAt works out the ends by the same class names. A name added here without a branch there
    // is treated as a straight piece running from p along rot for its width.
    for (const char* name : {"Line", "Measure", "ArcR", "EArcR", "BasicAngleMeasure"})
        if (IsSpdInstance(name, obj)) return true;
    return false;
}

double Real(const Snapper* s, EnumSym sym) { return GetRealPropOrZero(s, sym); }

// The end of the target at the point: its side and the direction of a head there. 0 when the
// point lies at neither end.
int32_t EndAt(const Snapper* target, PointValue at, int32_t* start, double* angle)
{
    // The three arrays run in step: entry i holds an end's point, the direction of a head's body
    // there, and the side it stands for (1 start, 0 end).
    PointValue ends[2];
    double turns[2];
    int32_t sides[2];
    if (IsSpdInstance("EArcR", target)) {
        const double ra = Real(target, &spd::EArcRA), rb = Real(target, &spd::EArcRB);
        const bool ccw = GetPropOrNil(target, &spd::EArcCcw) != 0;
        double t[2] = {Real(target, &spd::EArcA1), Real(target, &spd::EArcA2)};
        for (int i = 0; i < 2; i++) {
            // The angles are ellipse parameters, so the point is first found in the ellipse's own
            // frame and then turned by rot and moved to p. The tangent needs rot added for the
            // same reason.
            const PointValue local = MakePoint(ra * std::cos(t[i]), rb * std::sin(t[i]));
            const PointValue r = RotatePoint(local, MakePoint(0, 0), target->rot);
            ends[i] = MakePoint(target->p.x + r.x, target->p.y + r.y);
            turns[i] = EllipseTangentAngle(MakePoint(0, 0), local, ra, rb) + target->rot;
        }
        // Entry 0 keeps the tangent direction and entry 1 gets the half turn below, so each body
        // points into the arc. The sides follow the swap, which keeps the A1 end as the start in
        // both cases: with ccw set, entry 0 is A2 with side 0 and entry 1 is A1 with side 1.
        if (ccw) {
            std::swap(ends[0], ends[1]);
            std::swap(turns[0], turns[1]);
        }
        sides[0] = ccw ? 0 : 1;
        sides[1] = ccw ? 1 : 0;
        turns[1] = std::fmod(turns[1] + kSpdPi, kSpdTwoPi);
    } else if (IsSpdInstance("ArcR", target) || IsSpdInstance("BasicAngleMeasure", target)) {
        const PointValue c = target->p;
        const double r = Real(target, &spd::ArcR);
        const bool ccw = GetPropOrNil(target, &spd::ArcCcw) != 0;
        ends[0] = GetPolarPoint(c, target->rot + Real(target, &spd::ArcA1), r);
        ends[1] = GetPolarPoint(c, target->rot + Real(target, &spd::ArcA2), r);
        if (ccw) std::swap(ends[0], ends[1]);
        sides[0] = ccw ? 0 : 1;
        sides[1] = ccw ? 1 : 0;
        // The direction to the centre less a quarter turn is the counter-clockwise tangent. For an
        // end at angle 0 the centre lies at pi, which gives pi / 2: the body goes up along the
        // arc. The other end adds the quarter turn and points the opposite way.
        turns[0] = GetPointAngle(ends[0], c) - kSpdPi / 2;
        turns[1] = GetPointAngle(ends[1], c) + kSpdPi / 2;
    } else {
        ends[0] = target->p;
        ends[1] = GetPolarPoint(target->p, target->rot, Real(target, &zcs::width));
        sides[0] = 1;
        sides[1] = 0;
        // A head at the start of a RadiusMeasure stands a quarter turn off the line; on other
        // straight pieces its body lies along the line, towards the far end.
        turns[0] = target->rot + (IsSpdInstance("RadiusMeasure", target) ? kSpdPi / 2 : 0);
        turns[1] = target->rot + kSpdPi;
    }
    // Entry 0 is tried first and wins if both ends coincide. std::fmod keeps the sign of its
    // argument, so the angle is brought into 0 to 2 pi in two rounds: -pi / 2 becomes 3 pi / 2.
    for (int i = 0; i < 2; i++)
        if (IsNearPoint(at, ends[i], 1e-6)) {
            *start = sides[i];
            *angle = std::fmod(std::fmod(turns[i], kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi);
            return 1;
        }
    return 0;
}

intptr_t ArrowFeatureSnap(Snapper* arrow, int32_t, PointValue, PointValue* pos)
{
    // Forgetting the old catch first means that each early return below leaves no target, and a
    // drop after it changes no line.
    gTarget = nullptr;
    if (!pos || ZrIsShiftOrCtrl() || IsSpdFeatureSnapBlocked()) return 0;
    const PointValue p = *pos;
    const double d = GetSpdSnapTolerance(arrow);
    if (!(d > 0)) return 0;
    HashSet* set = GetSpdSnapObjMap();
    ClearHashSet(set);
    // The search square reaches d to each side of the point, while the filter takes the reach
    // squared.
    const RectValue box = MakeRect(p.x - d, p.y - d, 2 * d, 2 * d);
    if (View* view = GetCurView()) GetGridObjsInRect(view, set, box);
    FeatureFilter* filter = GetSpdSnapFeature();
    InitFeatureFilter(filter, p, d * d, arrow, p);
    PutFeatureFilterRect(filter, box);
    PutFeatureFilterAllKinds(filter, 0);
    // Each kind has the bit one below its number. A caught point that is no end of its owner is
    // sorted out by EndAt further down.
    filter->flags = (1u << (kHitEndPoint - 1)) | (1u << (kHitCenterPoint - 1));
    // The set is walked bucket by bucket, mask being the index of the last one. The moved arrow is
    // skipped so that it can't catch itself.
    for (int b = 0; b <= set->mask; b++)
        for (auto* e = static_cast<HashLink*>(set->buckets[b]); e; e = e->next) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            if (obj == arrow || !IsFullyAlive(obj) || !IsArrowTarget(obj) || !IsZVisible(obj))
                continue;
            auto shape = SpdObjSlot<Graph* (*)(Snapper*)>(obj, kSpdFeatureSnapShape);
            if (Graph* g = shape ? shape(obj) : nullptr)
                CollectGraphFeatures(g, MakePoint(0, 0), obj->p, obj->rot, 1.0, obj, filter);
        }
    if (filter->bestKind == 0 || !filter->bestOwner) {
        ZrHideToolTip();
        return 0;
    }
    auto* target = static_cast<Snapper*>(const_cast<void*>(filter->bestOwner));
    const PointValue at = filter->bestPoint;
    int32_t start = 0;
    double angle = 0;
    // Where a measure's extension line starts on a wall's end, the two points coincide and the
    // search may name either owner: the head goes to one whose own end lies there.
    if (!EndAt(target, at, &start, &angle)) {
        target = nullptr;
        for (int b = 0; b <= set->mask && !target; b++)
            for (auto* e = static_cast<HashLink*>(set->buckets[b]); e && !target; e = e->next) {
                auto* obj = reinterpret_cast<Snapper*>(e->key);
                if (obj != arrow && IsFullyAlive(obj) && IsArrowTarget(obj) && IsZVisible(obj) &&
                    EndAt(obj, at, &start, &angle))
                    target = obj;
            }
        if (!target) return 0;
    }
    gTarget = target;
    gTargetStart = start;
    *pos = at;
    // A head already turned to this angle returns with only *pos changed. Angle 0 is kept out of
    // this shortcut, so a catch at that angle goes through the animation and the reshape each
    // time.
    if (std::fabs(angle - arrow->rot) < kTol && std::fabs(angle) >= kTol) return 1;
    AnimatePosRot(arrow, at, angle);
    SetObjPos(arrow, at.x, at.y);
    SpdReshape(arrow);
    return 1;
}

void ArrowMove(Snapper* arrow, PointValue p)
{
    // Only an arrow being animated searches for an end. The inherited move runs first; the search
    // then starts from the plain pointer position p and refreshes gTarget for the drop.
    if (!IsAnimating(arrow)) return;
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdMove)) fn(arrow, p);
    PointValue at = p;
    ArrowFeatureSnap(arrow, 0, MakePoint(HugeCoord, HugeCoord), &at);
}

void ArrowDrop(Snapper* arrow, PointValue p)
{
    // Target, side, type and size are all read before the inherited drop, because the arrow may no
    // longer be alive once that returns.
    Snapper* target = gTarget;
    const int32_t start = gTargetStart;
    const int32_t type = MeasureInt(arrow, &spd::ArrowType, 0);
    const double size = Real(arrow, &zcs::width);
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(kSpdDrop)) fn(arrow, p);
    // An arrow that is still alive and counts as dropped ends here, and the target's properties
    // stay as they are.
    if (IsFullyAlive(arrow) && IsDropped(arrow)) return;
    gTarget = nullptr;
    if (!target || !IsFullyAlive(target)) return;
    // The target is recorded before its properties change, so that undo has the old values; both
    // writes belong to one step. A filled 15-degree head of width 0.168 dropped on a start sets
    // LeftArrow to 3 and LeftArrowSize to 0.168.
    UndoChangeObj(target);
    PutProp(target, start ? &spd::LeftArrow : &spd::RightArrow, type);
    PutRealProp(target, start ? &spd::LeftArrowSize : &spd::RightArrowSize, size);
    EndUndoStep();
    SpdRedrawInPlace(target);
}

Graph* ArrowToolboxShape(Snapper* arrow)
{
    // The toolbox picture has the fixed size 0.5, whatever width the arrow itself has.
    return BuildArrowHeadGraph(0.5, HeadColour(arrow), DrawnType(arrow), 18);
}

intptr_t ArrowReshape(Snapper* arrow)
{
    // The head is rebuilt from the current width and type, so a change to either shows only after
    // a reshape. The snap is renewed along with it and existing attaches are dropped.
    PutObjGraphs(
        arrow,
        BuildArrowHeadGraph(Real(arrow, &zcs::width), HeadColour(arrow), DrawnType(arrow), 18),
        NewGraph());
    MakeArrowSnap(GetObjSnaps(arrow));
    if (GetObjAttaches(arrow)) PutObjAttaches(arrow, nullptr);
    InvalidateBoundBox(arrow);
    return 0;
}

intptr_t ArrowDrawingTypeChanged(Snapper* arrow)
{
    // Arrows show only while the line parts of the drawing do, the same condition under which
    // ArrowToolboxActive lets them be picked.
    PutZVisible(arrow, GetLineDrawingPartsVisible() ? 1 : 0);
    return SpdReshape(arrow);
}

intptr_t ArrowToolboxActive(Snapper* arrow, char* reason)
{
    auto fn = Up<intptr_t (*)(Snapper*, char*)>(kSpdToolboxSelectActive);
    // The inherited check comes first and is the only one given reason; a locked drawing or hidden
    // line parts yield 0 without a text from here. With no inherited handler the answer is 0 too.
    return fn && fn(arrow, reason) && !IsSuperDrawLocked() && GetLineDrawingPartsVisible() ? 1 : 0;
}

// The eraser's picture: two blocks in the toolbox pictures' projection.
Graph* EraserToolboxShape(Snapper*)
{
    Graph* graph = NewGraph();
    struct Face {
        double w, h, ox, oy, oz, rx, ry, rz;
        int32_t colour;
    };
    // Three faces for each block: the first three start at z 0.4, the others at z 0.
    const Face faces[] = {
        {0.2, 0.1, 0, 0, 0.4, 0, 0, 0, 3},           {0.2, 0.2, 0, 0.1, 0.4, kSpdPi / 2, 0, 0, 3},
        {0.2, 0.1, 0, 0, 0.4, 0, -kSpdPi / 2, 0, 3}, {0.2, 0.1, 0, 0, 0, 0, 0, 0, 6},
        {0.2, 0.4, 0, 0.1, 0, kSpdPi / 2, 0, 0, 6},  {0.4, 0.1, 0, 0, 0, 0, -kSpdPi / 2, 0, 6},
    };
    // A plain oblique projection: x right, y up, z up and to the right.
    auto project = [](double x, double y, double z) {
        return MakePoint(x + 0.5 * z, y + 0.35 * z);
    };
    for (const Face& f : faces) {
        const double cx = std::cos(f.rx), sx = std::sin(f.rx), cy = std::cos(f.ry),
                     sy = std::sin(f.ry);
        // Take the second face at its corner (0.2, 0.2): the quarter turn about x lays the height
        // along z, the offset gives (0.2, 0.1, 0.6), and the projection gives (0.5, 0.31).
        auto corner = [&](double u, double v) {
            // Turned about x, then about y, then moved by the offset.
            double x = u, y = v * cx, z = v * sx;
            const double x2 = x * cy + z * sy, z2 = -x * sy + z * cy;
            return project(x2 + f.ox, y + f.oy, z2 + f.oz);
        };
        Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
        GPathMoveTo(path, corner(0, 0));
        GPathLineTo(path, corner(f.w, 0));
        GPathLineTo(path, corner(f.w, f.h));
        GPathLineTo(path, corner(0, f.h));
        EndGPath(path, 1);
        SetGraphLineType(path, 4);
        SetGraphFillColorIndex(path, f.colour);
    }
    return graph;
}

SnapperClass* MakeArrowClass(const char* name, SnapperClass* parent, int32_t type)
{
    // The colour goes by type here because there is no arrow yet whose class HeadColour could ask.
    const rgb colour = type == kArrowNone ? MakeRgb(255, 0, 0) : MakeRgb(0, 0, 0);
    SnapperClass* klass = NewSnapperClass(
        kSpdPkg, name, parent,
        BuildArrowHeadGraph(kDefaultSize, colour, type == kArrowNone ? kArrowOpen90 : type, 18),
        NewGraph());
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, MakeArrowSnap(nullptr), 0.9, nullptr);
    PutProp(klass, &spd::ArrowType, type);
    return klass;
}

// Runs when the Arrow class is destroyed. Both globals are cleared so that neither Up nor a later
// drop follows a stale pointer.
void ForgetArrow(ClassRecord* record)
{
    DestroySnapperClass(record);
    gArrow = nullptr;
    gTarget = nullptr;
}

}  // namespace

// Must run before the InitArrowKind calls, which look up "Arrow" as their parent class. The
// handlers are set here once; of the kinds only the eraser sets a slot of its own, for its toolbox
// picture.
void InitArrowClass()
{
    SnapperClass* klass = MakeArrowClass(
        "Arrow", static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass")), kArrowOpen90);
    if (!klass) return;
    gArrow = klass;
    klass->destroy = &ForgetArrow;
    PutRealProp(klass, &zcs::width, kDefaultSize);
    SpdSetSlot(klass, kSpdMove, &ArrowMove);
    SpdSetSlot(klass, kSpdDrop, &ArrowDrop);
    SpdSetSlot(klass, kSpdToolboxShape, &ArrowToolboxShape);
    SpdSetSlot(klass, kSpdReshape, &ArrowReshape);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &ArrowDrawingTypeChanged);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &ArrowToolboxActive);
    SpdSetSlot(klass, kSpdFeatureSnap, &ArrowFeatureSnap);
}

void InitArrowKind(const char* name, int32_t type)
{
    SnapperClass* klass = MakeArrowClass(name, SpdClass("Arrow"), type);
    if (klass && type == kArrowNone) SpdSetSlot(klass, kSpdToolboxShape, &EraserToolboxShape);
}

void InitArrowOpen90() { InitArrowKind("ArrowOpen90", kArrowOpen90); }
void InitArrowOpen15() { InitArrowKind("ArrowOpen15", kArrowOpen15); }
void InitArrowFilled90() { InitArrowKind("ArrowFilled90", kArrowFilled90); }
void InitArrowFilled15() { InitArrowKind("ArrowFilled15", kArrowFilled15); }
void InitArrowSlash() { InitArrowKind("ArrowSlash", kArrowSlash); }
void InitArrowCircle() { InitArrowKind("ArrowCircle", kArrowCircle); }
// Dropping this kind writes kArrowNone as the end's type, for which the head builders draw
// nothing.
void InitArrowEraser() { InitArrowKind("ArrowEraser", kArrowNone); }
