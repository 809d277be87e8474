// The open arc Arc: an Arc2 drawn as one circular arc without fill, its end and radius handles on
// the centre line, with Draw attaches at its centre and its two ends.
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/select/single.h"
#include "std/draw/arcpriv.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/shapes.h"
#include "std/draw/shapeutil.h"

ZR_SOURCE_NAME("std/draw/arc");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Rebuilds all that depends on the radius and the two angles, about the object's origin. The
// existing snaps and attaches are handed to the makers, and their results are not stored here. The
// bound box is invalidated last, after the new geometry is in place.
intptr_t ArcReshape(Snapper* obj)
{
    ArcSize s = GetArcSize(obj);
    DrawAttrs a = GetDrawAttrs(obj);
    PutObjGraphs(obj, NewArcGraph(s.r, s.a1, s.a2, a.lineType, a.lineColor),
                 NewArcPickGraph(s.r, s.a1, s.a2));
    MakeArcSnaps(GetObjSnaps(obj), s.r, s.a1, s.a2);
    MakeArcAttaches(GetObjAttaches(obj), s.r, s.a1, s.a2);
    InvalidateBoundBox(obj);
    return 0;
}

// Fills the fill colour slot with a function that does nothing, so that a colour set on an open
// arc has no effect.
void NoFill(Snapper*, int32_t) { }

// What hangs on an end moves with it: by the drawing vector an end handle hands over, and by the
// radius's growth along the end's direction for the radius handle, which the kernel hands over
// once for each end.
void ArcMoveNeighbors(Snapper* obj, PointValue v, double angle, EnumSym snapName)
{
    // Handles are told apart by the address of their symbol, and a name matching none of the four
    // moves nothing. The left attach belongs to angle1 and the right one to angle2, as
    // MakeArcAttaches places them.
    if (snapName == &zcn::extendAngle1)
        MoveAttachConnected(obj, &zn::DrawLeft, v, angle);
    else if (snapName == &zcn::extendAngle2)
        MoveAttachConnected(obj, &zn::DrawRight, v, angle);
    else if (snapName == &zcn::extendRadius)
        MoveAttachConnected(obj, &zn::DrawLeft,
                            BandGrowthAt(obj, v, GetRealPropOrZero(obj, &zcp::angle1)), angle);
    else if (snapName == &zcn::extendRadius2)
        MoveAttachConnected(obj, &zn::DrawRight,
                            BandGrowthAt(obj, v, GetRealPropOrZero(obj, &zcp::angle2)), angle);
}

// Angle 1 is the left end, so only connections of the DrawLeft group are turned; Reconnect2 does
// the same for angle 2 and DrawRight.
void Reconnect1(Snapper* obj, double from, double to)
{
    ReplaceConnectAngle(obj, from, to, &zg::DrawLeft);
}
void Reconnect2(Snapper* obj, double from, double to)
{
    ReplaceConnectAngle(obj, from, to, &zg::DrawRight);
}

intptr_t ArcBeginDisplay(Snapper* obj)
{
    // The value names, RValue and DiffValue, are the fields ArcShowMessage fills, so a rename has
    // to be made in both. The count passed below must match the rows.
    static const PanelRow kRows[] = {
        {"R", "ArcStretchR", "RValue", nullptr, nullptr},
        {"Diff", "ArcStretchDiff", "DiffValue", "DiffUnit", "ArcAngleUnit"}};
    BeginShapePanel(obj, "ArcStretchTabs", kRows, 2);
    return 0;
}

void ArcShowMessage(Snapper* obj)
{
    ArcSize s = GetArcSize(obj);
    char angle[100];
    // Formatted once, ahead of the test, because both the panel and the status line use it.
    FormatArcSweep(angle, s.a1, s.a2);
    // The fields are written only while the panel is shown and the object has a display; the
    // status text is put in either case.
    if (ShowsShapePanel(obj) && HasDisplay(obj)) {
        SetDisplayFieldDist(obj, "RValue", s.r);
        SetDisplayField(obj, "DiffValue", angle);
        InvalidateDisplay(obj);
    }
    char radius[30], text[200];
    FormatShapeDist(radius, s.r);
    mSafeSPrintf(text, "%s %s, %s %s%s", GetRs(kDrawPkg, "ArcStretchR"), radius,
                 GetRs(kDrawPkg, "ArcStretchDiff"), angle, GetRs(kDrawPkg, "Degrees"));
    PutStatusText(text);
}

}  // namespace

Graph* NewArcGraph(double r, double a1, double a2, int32_t lt, int32_t lc)
{
    Graph* graph = NewGraph();
    PutLineAttrs(AddGArc(graph, 0, 0, r, a1, a2, &gd::None), lt, lc);
    return graph;
}

// The pick area is a band reaching 0.05 to each side of the centre line, so that a thin arc can be
// hit: a radius of 0.22 gives a band from 0.17 to 0.27.
Graph* NewArcPickGraph(double r, double a1, double a2)
{
    Graph* graph = NewGraph();
    AddGArc2(graph, 0, 0, r - 0.05, r + 0.05, a1, a2, &gd::None);
    return graph;
}

Snap* MakeArcSnaps(Snap* existing, double r, double a1, double a2)
{
    // The sweep, brought into one turn. Two turns are added because fmod keeps the sign of its
    // first argument: from 3π/2 to 0 the difference is -3π/2, which becomes 5π/2 and then π/2.
    // Equal angles give 0.
    const double s = std::fmod(a2 - a1 + 2 * kTwoPi, kTwoPi);
    // Half the sweep on from the start, not the mean of the angles, which would be wrong for an
    // arc crossing zero: 3π/2 to 0 has its middle at 7π/4, while the mean is 3π/4, on the opposite
    // side.
    const double m = a1 + s / 2;
    const PointValue o = MakePoint(0, 0);
    // The end handles point along the tangent away from the arc, a quarter turn back from angle 1
    // and a quarter turn on from angle 2; the radius handle points to the centre. For 3π/2 to 0
    // these are π, π/2 and 3π/4. Keep extendDepth fourth, since the code below finds it by
    // position.
    const ArcSnapPlace kPlaces[] = {
        {&zcn::extendAngle1, GetPolarPoint(o, a1, r), std::fmod(a1 + 3 * kPi / 2, kTwoPi),
         &zg::left, true, &zt::NilDraw},
        {&zcn::extendAngle2, GetPolarPoint(o, a2, r), std::fmod(a2 + kPi / 2, kTwoPi), &zg::right,
         true, &zt::NilDraw},
        {&zcn::extendRadius, GetPolarPoint(o, m, r), std::fmod(m + kPi, kTwoPi), &zg::up, true,
         &zt::NilDraw},
        {&zcn::extendDepth, o, 0, nullptr, false, nullptr}};
    Snap* first = MakeArcSnapList(existing, kPlaces, 4);
    // An open arc has no width to change.
    Snap* depth = first;
    // Three links lead from the first snap to the fourth; a shorter list ends the walk with null,
    // and nothing is switched off.
    for (int i = 0; i < 3 && depth; i++) depth = depth->next;
    // The snap stays in the list at the centre, but inactive and closed to dragging.
    if (depth) {
        PutSnapActive(depth, 0);
        PutSnapNoStationary(depth, 1);
        PutSnapNoDrag(depth, 1);
    }
    return first;
}

Attach* MakeArcAttaches(Attach* existing, double r, double a1, double a2)
{
    const PointValue o = MakePoint(0, 0);
    const PointValue left = GetPolarPoint(o, a1, r), right = GetPolarPoint(o, a2, r);
    const struct {
        zname* name;
        zgroup* group;
        PointValue at;
    } kPlaces[] = {{&zn::DrawCenter, &zg::DrawCenter, o},
                   {&zn::DrawLeft, &zg::DrawLeft, left},
                   {&zn::DrawRight, &zg::DrawRight, right}};
    // Opens the rebuilding of the existing list; EndAttachReshape has to close it, which is why a
    // failure in the loop breaks out instead of returning.
    BeginAttachReshape(existing);
    Attach* first = nullptr;
    Attach* prev = nullptr;
    for (const auto& place : kPlaces) {
        // Each attach is made after the previous one, the first with a null predecessor, so the
        // order of kPlaces is the order of the list.
        Attach* attach = AttachPointXY(prev, place.name, place.at.x, place.at.y, &zt::Draw);
        if (!attach) break;
        PutAttachZGroup(attach, place.group);
        PutAttachCarry(attach);
        if (!first) first = attach;
        prev = attach;
    }
    EndAttachReshape();
    // When not even the first attach could be made, the caller gets back the list it passed in.
    return first ? first : existing;
}

SnapperClass* DefArcSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, kDrawPkg, "Arc", 1, antiAlias, forceFrame,
                                 DrawClass("ArcSelectClass"));
}

void InitArc()
{
    // The class's default shape is a quarter circle, from 3π/2 through the zero direction's end at
    // 0.
    constexpr double r = 0.22, a1 = 3 * kPi / 2, a2 = 0;
    SnapperClass* klass = NewSnapperClass(kDrawPkg, "Arc", DrawClass("Arc2"),
                                          NewArcGraph(r, a1, a2, 1, 1), NewArcPickGraph(r, a1, a2));
    // Without a class there is nothing to fill in, so the slots and snaps are skipped.
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetSlot(klass, kDsReshape, &ArcReshape);
    SetSlot(klass, kDsSetFillColor, &NoFill);
    SetSlot(klass, kDsMoveNeighbors, &ArcMoveNeighbors);
    SetSlot(klass, kDsReconnectAngle1, &Reconnect1);
    SetSlot(klass, kDsReconnectAngle2, &Reconnect2);
    SetSlot(klass, kDsBeginDisplay, &ArcBeginDisplay);
    SetSlot(klass, kDsShowMessage, &ArcShowMessage);
    // The class has no earlier snaps or attaches to hand over, so both makers start from null,
    // unlike in ArcReshape.
    PutClassSnaps(klass, MakeArcSnaps(nullptr, r, a1, a2), 0.9,
                  MakeArcAttaches(nullptr, r, a1, a2));
}
