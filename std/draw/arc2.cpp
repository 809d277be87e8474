// The curved band Arc2: a ring sector about its position with a radius, a width (depth) and two
// end angles, stretched by the kernel's radius handles, and its Draw attaches at the four corners.
#include <cmath>

#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/centres.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/select/single.h"
#include "kernel/custom/snaptools.h"
#include "std/common/drawattach.h"
#include "std/draw/arcpriv.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/shapes.h"
#include "std/draw/shapeutil.h"

// Draws and handles a ring sector whose shape follows from four properties: radius, depth and two
// end angles. An animating slot stores a new value and calls the reshape slot, which reads the
// four back and rebuilds graphs, snaps and attaches. The limit slots adjust a proposed value
// through a pointer. Radius means the middle of the band, so its edges lie half a depth to either
// side. Angles are in radians, and the band runs from the first to the second as the angle grows.
ZR_SOURCE_NAME("std/draw/arc2");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kDegree = 0.017453292519943295;

// Everything is rebuilt from the properties, so they must be stored before this runs. The snap and
// attach builders get the object's present lists, and the heads they return are not stored here,
// unlike in InitArc2.
intptr_t Arc2Reshape(Snapper* obj)
{
    ArcSize s = GetArcSize(obj);
    DrawAttrs a = GetDrawAttrs(obj);
    PutObjGraphs(obj, NewArc2Graph(s.r, s.d, s.a1, s.a2, a.lineType, a.lineColor, a.fillColor),
                 NewArc2PickGraph(s.r, s.d, s.a1, s.a2));
    MakeArc2Snaps(GetObjSnaps(obj), s.r, s.d, s.a1, s.a2);
    MakeArc2Attaches(GetObjAttaches(obj), s.r, s.d, s.a1, s.a2);
    InvalidateBoundBox(obj);
    return 0;
}

// PutRealProp has to come before CallReshape, because the reshape reads the size back from the
// properties; the other way round the picture would lag one step behind the drag.
void AnimateValue(Snapper* obj, EnumSym symbol, double value)
{
    AnimateReshaped(obj);
    PutRealProp(obj, symbol, value);
    CallReshape(obj);
}
void AnimateRadius(Snapper* obj, double value) { AnimateValue(obj, &zcp::radius, value); }
void AnimateAngle1(Snapper* obj, double value) { AnimateValue(obj, &zcp::angle1, value); }
void AnimateAngle2(Snapper* obj, double value) { AnimateValue(obj, &zcp::angle2, value); }

void AnimateDepth(Snapper* obj, PointValue p, double value)
{
    AnimatePos(obj, p);
    PutRealProp(obj, &zcs::depth, value);
    CallReshape(obj);
}

void LimitRadius(Snapper* obj, double* value)
{
    *value = LimitRadiusValue(*value, GetRealProp(obj, &zcp::stepRadius),
                              GetRealProp(obj, &zcp::minRadius), GetRealProp(obj, &zcp::maxRadius));
}

void LimitDepth(Snapper* obj, double* value) { StepLimitDepth(obj, value); }

void LimitAngle(Snapper* obj, double* value, bool start)
{
    *value = LimitArcEnd(*value, GetRealProp(obj, &zcp::angle1), GetRealProp(obj, &zcp::angle2),
                         GetRealProp(obj, &zcp::stepAngle), GetRealProp(obj, &zcp::minAngle),
                         GetRealProp(obj, &zcp::maxAngle), start);
}
void LimitAngle1(Snapper* obj, double* value) { LimitAngle(obj, value, true); }
void LimitAngle2(Snapper* obj, double* value) { LimitAngle(obj, value, false); }

// End 1 owns the two left corners and end 2 the two right ones, so a change of one angle takes
// only the connections in its own two groups from the old angle to the new.
void Reconnect1(Snapper* obj, double from, double to)
{
    ReplaceConnectAngle(obj, from, to, &zg::DrawDownLeft);
    ReplaceConnectAngle(obj, from, to, &zg::DrawUpLeft);
}
void Reconnect2(Snapper* obj, double from, double to)
{
    ReplaceConnectAngle(obj, from, to, &zg::DrawDownRight);
    ReplaceConnectAngle(obj, from, to, &zg::DrawUpRight);
}

// While dragged the band snaps onto point attaches; until it is dropped it stays unturned.
void Arc2Animate(Snapper* obj, PointValue p)
{
    AttachMatch match = FindSnapAttach(obj, p);
    SnapAngle placement {nullptr, 0, nullptr, {0, 0}};
    // Without a match the placement keeps its null snap and attach, which leads to the unsnapped
    // path below.
    if (match.attach)
        placement = GetMatchSnapAngle(obj, p, match.snap, match.attach, match.point, match.angle);
    if (!placement.snap || !placement.attach) {
        if (auto fn = ObjSlotOf<void (*)(Snapper*, PointValue)>(obj, kDsDontSnap)) fn(obj, p);
        return;
    }
    double angle = IsDropped(obj) ? placement.angle : 0;
    PointValue position {};
    double rot = 0;
    PlaceOnAttach(obj, placement.snap, placement.attach, placement.point.x, placement.point.y,
                  angle, &position, &rot);
    AnimatePosRotOffset(obj, position, rot);
    PutAnimateSnapAttach(placement.snap, placement.attach);
}

intptr_t Arc2BeginDisplay(Snapper* obj)
{
    // The names R1Value, R2Value and DiffValue must match those Arc2ShowMessage fills in, and the
    // last argument of BeginShapePanel must equal the number of rows.
    static const PanelRow kRows[] = {
        {"R1", "Arc2StretchR1", "R1Value", nullptr, nullptr},
        {"R2", "Arc2StretchR2", "R2Value", nullptr, nullptr},
        {"Diff", "Arc2StretchDiff", "DiffValue", "DiffUnit", "Arc2AngleUnit"}};
    BeginShapePanel(obj, "Arc2StretchTabs", kRows, 3);
    return 0;
}

void Arc2ShowMessage(Snapper* obj)
{
    ArcSize s = GetArcSize(obj);
    char angle[100];
    FormatArcSweep(angle, s.a1, s.a2);
    if (ShowsShapePanel(obj) && HasDisplay(obj)) {
        // With a radius of 0.22 and a depth of 0.1 the inner edge reads 0.17 and the outer 0.27.
        SetDisplayFieldDist(obj, "R1Value", s.r - s.d / 2);
        SetDisplayFieldDist(obj, "R2Value", s.r + s.d / 2);
        SetDisplayField(obj, "DiffValue", angle);
        InvalidateDisplay(obj);
    }
    char inner[30], outer[30], text[200];
    FormatShapeDist(inner, s.r - s.d / 2);
    FormatShapeDist(outer, s.r + s.d / 2);
    mSafeSPrintf(text, "%s %s, %s %s, %s %s%s", GetRs(kDrawPkg, "Arc2StretchR1"), inner,
                 GetRs(kDrawPkg, "Arc2StretchR2"), outer, GetRs(kDrawPkg, "Arc2StretchDiff"), angle,
                 GetRs(kDrawPkg, "Degrees"));
    PutStatusText(text);
}

// The drop point is ignored; the handle is the one on the outer edge, found by the name that
// MakeArc2Snaps gives it.
Snap* ArcFirstDropStretch(Snapper* obj, PointValue) { return FindSnap(obj, &zcn::extendRadius); }

}  // namespace

ArcSize GetArcSize(const Snapper* obj)
{
    return ArcSize {GetRealProp(obj, &zcp::radius), GetRealProp(obj, &zcs::depth),
                    GetRealProp(obj, &zcp::angle1), GetRealProp(obj, &zcp::angle2)};
}

void FormatArcSweep(char* buffer, double a1, double a2)
{
    SPrintDecimalNoPad(buffer, ArcSweepDegrees(a1, a2), 1);
}

// Holds just the slots that work on radius, depth, angles and the drag. Reshape, reconnecting,
// neighbours and the panel are set apart in InitArc2.
void SetArcSharedSlots(SnapperClass* klass)
{
    SetSlot(klass, kDsAnimateRadius, &AnimateRadius);
    SetSlot(klass, kDsAnimateDepth, &AnimateDepth);
    SetSlot(klass, kDsLimitDepth, &LimitDepth);
    SetSlot(klass, kDsLimitRadius, &LimitRadius);
    SetSlot(klass, kDsAnimateAngle1, &AnimateAngle1);
    SetSlot(klass, kDsLimitAngle1, &LimitAngle1);
    SetSlot(klass, kDsAnimateAngle2, &AnimateAngle2);
    SetSlot(klass, kDsLimitAngle2, &LimitAngle2);
    SetSlot(klass, kDsAnimate, &Arc2Animate);
    SetSlot(klass, kDsFirstDropStretch, &ArcFirstDropStretch);
}

double ArcSweepDegrees(double a1, double a2)
{
    // fmod keeps the sign of its dividend, so two full turns are added first to keep it positive
    // for any two angles within a turn.
    double degrees = NegAngle(std::fmod(a1 - a2 + 2 * kTwoPi, kTwoPi)) * 180 / kPi;
    // Folds the upper half onto negative values: 270 becomes -90, while exactly 180 stays.
    return degrees > 180 ? degrees - 360 : degrees;
}

// Measures the sweep v from the fixed end, rounds and clamps it, then turns it back into an angle.
// In degrees, with a1 at 270, a step of 1 and a proposed end of 2.4, v is (2.4 - 270 + 720) mod
// 360 = 92.4, rounded to 92, and the result is (270 + 92) mod 360 = 2. For the start handle the
// sweep is taken backwards from a2.
double LimitArcEnd(double proposed, double a1, double a2, double step, double minAngle,
                   double maxAngle, bool startHandle)
{
    // The band's own sweep is limited for either handle, so that it never shrinks to nothing.
    double v = startHandle ? std::fmod(a2 - proposed + 2 * kTwoPi, kTwoPi)
                           : std::fmod(proposed - a1 + 2 * kTwoPi, kTwoPi);
    // A step of about zero means no rounding, and skipping it also avoids a division by zero.
    if (std::fabs(step) >= 1e-10) v = step * RoundReal(v / step);
    // The negated tests also catch a v that is not a number, which ends on maxAngle. The minimum
    // is applied last, so it wins if the two limits cross.
    if (!(v < maxAngle)) v = maxAngle;
    if (!(minAngle <= v)) v = minAngle;
    return startHandle ? std::fmod(a2 - v + 2 * kTwoPi, kTwoPi) : std::fmod(a1 + v, kTwoPi);
}

Graph* NewArc2Graph(double r, double d, double a1, double a2, int32_t lt, int32_t lc, int32_t fc)
{
    Graph* graph = NewGraph();
    Graph* band = AddGArc2(graph, 0, 0, r - d / 2, r + d / 2, a1, a2, &gd::None);
    PutLineAttrs(band, lt, lc);
    SetGraphFillColorIndex(band, fc);
    return graph;
}

Graph* NewArc2PickGraph(double r, double d, double a1, double a2)
{
    Graph* graph = NewGraph();
    AddGArc2(graph, 0, 0, r - d / 2, r + d / 2, a1, a2, &gd::None);
    return graph;
}

Snap* MakeArc2Snaps(Snap* existing, double r, double d, double a1, double a2)
{
    // The sweep is reduced to one turn before halving, so m lies in the middle of the band even
    // where the band crosses zero: 270 to 0 degrees gives s = 90 and m = 315, whereas the plain
    // mean would be 135.
    const double s = std::fmod(a2 - a1 + 2 * kTwoPi, kTwoPi);
    const double m = a1 + s / 2;
    const PointValue o = MakePoint(0, 0);
    // The angle handles sit on the middle radius and point away from the band along the circle.
    // The depth handle sits on the inner edge and the radius handle on the outer one, both at the
    // middle angle.
    const ArcSnapPlace kPlaces[] = {
        {&zcn::extendAngle1, GetPolarPoint(o, a1, r), std::fmod(a1 + 3 * kPi / 2, kTwoPi),
         &zg::left, false, &zt::NilDraw},
        {&zcn::extendAngle2, GetPolarPoint(o, a2, r), std::fmod(a2 + kPi / 2, kTwoPi), &zg::right,
         false, &zt::NilDraw},
        {&zcn::extendDepth, GetPolarPoint(o, m, r - d / 2), m, &zg::down, true, &zt::NilDraw},
        {&zcn::extendRadius, GetPolarPoint(o, m, r + d / 2), std::fmod(m + kPi, kTwoPi), &zg::up,
         true, &zt::NilDraw}};
    return MakeArcSnapList(existing, kPlaces, 4);
}

Snap* MakeArcSnapList(Snap* existing, const ArcSnapPlace* places, int32_t count)
{
    // The kernel's class; the standard package does not lead on to the kernel's classes yet.
    ClassRecord* found = GetClass(kDrawPkg, "RadiusStretchClass");
    auto* klass = static_cast<SnapClass*>(found ? found : GetClass("ZR", "RadiusStretchClass"));
    // The two BeginSnapReshape calls bracket the building: the old list is taken up here and let
    // go with null below, which is reached after a failed snap too.
    BeginSnapReshape(existing);
    Snap* first = nullptr;
    Snap* prev = nullptr;
    for (int32_t i = 0; i < count; i++) {
        const ArcSnapPlace& place = places[i];
        prev = NewSnapXY(kDrawPkg, klass, prev, place.at.x, place.at.y, place.direction, place.type,
                         place.name);
        if (!prev) break;
        if (place.group) PutSnapZGroup(prev, place.group);
        PutSnapShowSymbol(prev, place.shown ? 1 : 0);
        if (!first) first = prev;
    }
    BeginSnapReshape(nullptr);
    return first;
}

Attach* MakeArc2Attaches(Attach* existing, double r, double d, double a1, double a2)
{
    BeginAttachReshape(existing);
    Attach* first = MakeArcDrawAttaches(r, d, a1, a2);
    EndAttachReshape();
    return first ? first : existing;
}

SnapperClass* DefArc2Select(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, kDrawPkg, "Arc2", 1, antiAlias, forceFrame,
                                 DrawClass("Arc2SurfSelectClass"));
}

void InitArc2()
{
    // The default is a quarter ring, from 270 degrees round to 0. The same four values feed the
    // graphs, the handles and the property defaults below; if they differed, the first reshape
    // would change the shape.
    constexpr double r = 0.22, d = 0.1, a1 = 3 * kPi / 2, a2 = 0;
    SnapperClass* klass =
        NewSnapperClass(kDrawPkg, "Arc2", DrawClass("BasicSurf"),
                        NewArc2Graph(r, d, a1, a2, 1, 1, 0), NewArc2PickGraph(r, d, a1, a2));
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetSlot(klass, kDsReshape, &Arc2Reshape);
    SetArcSharedSlots(klass);
    SetSlot(klass, kDsReconnectAngle1, &Reconnect1);
    SetSlot(klass, kDsReconnectAngle2, &Reconnect2);
    SetSlot(klass, kDsMoveNeighbors, &MoveArcNeighbors);
    SetSlot(klass, kDsBeginDisplay, &Arc2BeginDisplay);
    SetSlot(klass, kDsShowMessage, &Arc2ShowMessage);
    PutClassSnaps(klass, MakeArc2Snaps(nullptr, r, d, a1, a2), 0.9,
                  MakeArc2Attaches(nullptr, r, d, a1, a2));
    // The middle of the default band, 270 + 45 = 315 degrees, the same angle as m in
    // MakeArc2Snaps.
    PutRealProp(klass, &zcp::radiusExtendDir, 7 * kPi / 4);
    PutPointProp(klass, &zcp::basePoint, 0, 0);
    const struct {
        property* symbol;
        double value;
    } kDefaults[] = {{&zcp::radius, r},
                     {&zcp::minRadius, 0},
                     {&zcp::maxRadius, 1000},
                     {&zcp::stepRadius, 0.05},
                     {&zcs::depth, d},
                     {&zcs::minDepth, 0.001},
                     {&zcs::maxDepth, 10000},
                     {&zcs::stepDepth, 0.05},
                     {&zcp::minAngle, 5 * kDegree},
                     {&zcp::maxAngle, kTwoPi},
                     {&zcp::stepAngle, kDegree},
                     {&zcp::angle1, a1},
                     {&zcp::angle2, a2},
                     {&zcp::RotateStep, 5 * kDegree}};
    for (const auto& dflt : kDefaults) PutRealProp(klass, dflt.symbol, dflt.value);
}
