// The round wall.
#include "std/wall/wall/round.h"

#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/obj3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/draw/shapes.h"
#include "std/wall/apply.h"
#include "std/wall/body3d.h"
#include "std/wall/body3dslot.h"
#include "std/wall/upgrade.h"
#include "std/wall/wall/roundcalc.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wall/wallmenu.h"
#include "std/wall/wallsyms.h"

// Defines the round wall, a ring segment given by a middle radius, a depth and two angles, as a
// class derived from RadiusCenterClass. DefineRoundWallClass fills the slots and builds the
// default shape; from then on the handlers work on single walls through those slots. The
// properties are the source of the geometry: Reshape reads them and renews outline, pick graph,
// snaps and attaches together. Changes of connection first settle the end-line flags and then
// reshape, and several handlers pass on to the parent class after their own part.
ZR_SOURCE_NAME("std/wall/wall/round");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180;
constexpr int32_t kLineWeight = 18;

// These numbers index the class's slot table, so they must agree with the parent class's layout.
enum RoundSlot : int32_t {
    kSlotReconnectAngle1 = 42,
    kSlotReconnectAngle2 = 43,
    kSlotAnimate = 14,
};

// Dragging on with the other end while the guard is set does not swap again.
bool gSwapping = false;

// Fetches the parent's own handler, so an override can extend it. The cast is unchecked: Fn must
// match the slot's real signature. The result is null when the class is not found or the slot is
// empty, so callers test it.
template <class Fn> Fn Parent(int32_t slot)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

// A missing property counts as on, so a wall without the flag still shows its end line.
bool Flag(const Snapper* obj, EnumSym s) { return !HasProp(obj, s) || GetProp(obj, s) != 0; }

// All parts are built from the same four values, so what is drawn, picked and snapped to stays in
// step. The existing snap and attach lists are passed in to be reshaped, and the bounding box is
// invalidated because it belonged to the old shape.
void Reshape(Snapper* w)
{
    double r = Real(w, &zcp::radius), d = Real(w, &zcs::depth);
    double a1 = Real(w, &zcp::angle1), a2 = Real(w, &zcp::angle2);
    PutObjGraphs(w,
                 BuildRoundWallOutline(r, d, a1, a2, Flag(w, &StdWallProp::leftSideOn),
                                       Flag(w, &StdWallProp::rightSideOn)),
                 NewArc2PickGraph(r, d, a1, a2));
    BuildRoundWallSnaps(w->snap, r, d, a1, a2);
    BuildRoundWallAttaches(w->attach, r, d, a1, a2);
    InvalidateBoundBox(w);
}

// Asks for each end whether its line shows, from whether something is connected there and from
// both depths; a free end passes depth 0. The flags must be stored before the refresh, as Reshape
// reads them for the outline.
void UpdateStateChange(Snapper* w)
{
    const double depth = Real(w, &zcs::depth);
    for (auto [attach, flag] : {std::pair {&zn::left, &StdWallProp::leftSideOn},
                                std::pair {&zn::right, &StdWallProp::rightSideOn}}) {
        Snapper* other = GetAttachNameConnect(w, attach);
        PutProp(
            w, flag,
            IsRoundWallEndLineOn(other != nullptr, other ? Real(other, &zcs::depth) : 0, depth));
    }
    RefreshObj(w, [w] { ReshapeObj(w); });
}

// Old colours go first, then the values are checked, and only a wall with finite values reaches
// the parent's own check. Without a parent handler the wall is accepted.
int32_t VerifyLoad(Snapper* w, int32_t version)
{
    DropOldWallColours(w, version);
    if (!CheckFiniteOnLoad(w, "RoundWall", w->p, w->rot, kRoundWallRealProps,
                           kRoundWallRealPropCount))
        return 0;
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kStdVerifyLoad);
    return parent ? parent(w, version) : 1;
}

void ApplyWallPartsVisibility(Snapper* obj) { PutZVisible(obj, GetWallPartsVisible()); }

void Loaded(Snapper* w)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(w);
    ApplyWallPartsVisibility(w);
}

// When the choices are not applied, neither the reshape nor the parent's handler runs. Otherwise
// the wall is reshaped first, so the parent enters it with the chosen sizes.
void Enter(Snapper* w, PointValue p)
{
    if (!ApplyWallChoices(w, kRoundWallEnterChoices)) return;
    ReshapeObj(w);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(w, p);
}

// A connected snap cannot be stretched, whatever the parent would say, because dragging it would
// pull the end off its joint.
int32_t Stretchable(Snapper* w, Snap* snap)
{
    if (GetSnapConnect(w, snap)) return 0;
    auto parent = Parent<int32_t (*)(Snapper*, Snap*)>(kWallSlotStretchable);
    return parent ? parent(w, snap) : 1;
}

void Reconnect(Snapper* w, double oldAngle, double newAngle, std::initializer_list<EnumSym> groups)
{
    for (EnumSym g : groups) ReangleConnections(w, oldAngle, newAngle, g);
}

void ReconnectAngle1(Snapper* w, double oldAngle, double newAngle)
{
    Reconnect(w, oldAngle, newAngle, {&zg::left, &zg::DrawDownLeft, &zg::DrawUpLeft});
}

void ReconnectAngle2(Snapper* w, double oldAngle, double newAngle)
{
    Reconnect(w, oldAngle, newAngle, {&zg::right, &zg::DrawDownRight, &zg::DrawUpRight});
}

// The end a dragged round wall snaps with follows the pointer's side of the matched end.
int32_t DoSnap(Snapper* w, PointValue p, const SnapAngle* placement)
{
    int32_t end =
        ChooseRoundWallEnd(placement->point, p, placement->attach->obj->rot, placement->angle);
    EnumSym wanted = end == 1 ? &zcn::extendAngle1 : &zcn::extendAngle2;
    EnumSym other = end == 1 ? &zcn::extendAngle2 : &zcn::extendAngle1;
    // The match was made with the end that does not suit the pointer's side. The suitable snap is
    // selected and the move run again; the guard sends a DoSnap reached from there straight to
    // SnapToAttach, where two ends could otherwise swap back and forth without end. If the
    // suitable snap is missing, the original match is used.
    if (GetSnapName(placement->snap) == other && !gSwapping) {
        if (Snap* m = FindSnap(w, wanted)) {
            PutSelectSnap(m);
            gSwapping = true;
            if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(w, kSlotAnimate))
                animate(w, p);
            gSwapping = false;
            // A wall still being moved gives up the forced snap, so the selection does not outlast
            // this step.
            if (!IsDropped(w)) PutSelectSnap(nullptr);
            return 1;
        }
    }
    return SnapToAttach(w, placement->snap, placement->attach, placement->angle, placement->point);
}

// Heights are negative in this z: a wall 2.7 high answers -2.7. GetRoundWall3D likewise negates z
// for the body.
double StandOn3Dz(Snapper* w) { return -Real(w, &zp::WallLeftHeight); }

Snap* FirstDropStretch(Snapper* w, PointValue) { return FindSnap(w, &zcn::extendRadius); }

intptr_t GetRoundWall3D(Snapper* w, int32_t)
{
    // Type 1 has no body of its own and answers 0; a wall without the property gets one.
    if (HasProp(w, &StdWallProp::Wall3DType) && GetProp(w, &StdWallProp::Wall3DType) == 1) return 0;
    WallMesh mesh = BuildRoundWallBody(Real(w, &zcp::radius), Real(w, &zcs::depth),
                                       Real(w, &zcp::angle1), Real(w, &zcp::angle2),
                                       -Real(w, &zp::z), Real(w, &zp::WallLeftHeight), 0.005);
    // The mesh goes out as flat arrays: a size of 3 for each triangle, then its three vertex
    // indices, then x, y and z per vertex. Two triangles give sizes 3, 3 and six indices.
    std::vector<int32_t> sizes(mesh.triangles.size(), 3), indices;
    for (const auto& t : mesh.triangles) indices.insert(indices.end(), t.begin(), t.end());
    std::vector<float> positions;
    for (const Point3Value& q : mesh.vertices)
        positions.insert(positions.end(), {float(q.x), float(q.y), float(q.z)});
    if (sizes.empty()) return 0;
    return static_cast<intptr_t>(
        PolygonMesh3D(int32_t(sizes.size()), sizes.data(), indices.data(), positions.data()));
}

}  // namespace

Graph* BuildRoundWallOutline(double r, double d, double a1, double a2, int32_t leftOn,
                             int32_t rightOn)
{
    Graph* g = NewGraph();
    PointValue o {0, 0};
    for (auto [on, a] : {std::pair {leftOn, a1}, std::pair {rightOn, a2}}) {
        if (!on) continue;
        PointValue p = GetPolarPoint(o, a, r - d / 2), q = GetPolarPoint(o, a, r + d / 2);
        SetGraphLineWidth(AddGVector(g, p.x, p.y, q.x, q.y, &gd::None), kLineWeight);
    }
    AddGArc(g, 0, 0, r - d / 2, a1, a2, &gd::None);
    AddGArc(g, 0, 0, r + d / 2, a1, a2, &gd::None);
    return g;
}

// A null list builds the class's snaps; an existing list is reshaped in place and returned. Both
// uses run through the same calls, so the order of depth, radius, first angle and second angle
// must stay the same. Only the two angle ends carry the Wall symbol, which their attaches carry
// too.
Snap* BuildRoundWallSnaps(Snap* list, double r, double d, double a1, double a2)
{
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "RadiusStretchClass"));
    RoundWallShape s = GetRoundWallShape(r, d, a1, a2);
    Snap* first = NewSnapXY("StdCommonWall", stretch, nullptr, s.depthHandle.x, s.depthHandle.y,
                            s.depthHandleAngle, nullptr, &zcn::extendDepth);
    // On a reshape the rest of the chain hangs on the existing head, and that head is what the
    // caller gets back.
    if (list) first = list;
    PutSnapZGroup(first, &zg::down);
    Snap* p = NewSnapXY("StdCommonWall", stretch, first, s.radiusHandle.x, s.radiusHandle.y,
                        s.radiusHandleAngle, nullptr, &zcn::extendRadius);
    PutSnapZGroup(p, &zg::up);
    p = NewSnapXY("StdCommonWall", stretch, p, s.end1.x, s.end1.y, s.end1Angle, &StdWallSnap::Wall,
                  &zcn::extendAngle1);
    PutSnapZGroup(p, &zg::left);
    PutSnapShowSymbol(p, 0);
    p = NewSnapXY("StdCommonWall", stretch, p, s.end2.x, s.end2.y, s.end2Angle, &StdWallSnap::Wall,
                  &zcn::extendAngle2);
    PutSnapZGroup(p, &zg::right);
    PutSnapShowSymbol(p, 0);
    PutSnapShowSymbol(first, 1);
    // Relies on the radius handle being chained directly after the depth handle.
    PutSnapShowSymbol(first->next, 1);
    return first;
}

// Works in the same two ways as the snaps. The arc's attaches are made between the begin and end
// of a reshape, so they follow the new shape as well.
Attach* BuildRoundWallAttaches(Attach* list, double r, double d, double a1, double a2)
{
    if (list) BeginAttachReshape(list);
    RoundWallShape s = GetRoundWallShape(r, d, a1, a2);
    Attach* left = AttachPointXY(nullptr, &zn::left, s.end1.x, s.end1.y, &StdWallSnap::Wall);
    PutAttachZGroup(left, &zg::left);
    Attach* right = AttachPointXY(left, &zn::right, s.end2.x, s.end2.y, &StdWallSnap::Wall);
    PutAttachZGroup(right, &zg::right);
    Attach* arc = MakeArcDrawAttaches(r, d, a1, a2);
    if (!list) {
        AttachAngleXY(left, s.end1.x, s.end1.y, s.end1Angle, nullptr);
        AttachAngleXY(right, s.end2.x, s.end2.y, s.end2Angle, nullptr);
        // Only a new list needs linking; on a reshape the arc's attaches already follow the right
        // end.
        right->next = arc;
    }
    if (list) EndAttachReshape();
    return list ? list : left;
}

// A function set into a slot must have the signature its callers cast to, since the table does not
// keep the type.
void DefineRoundWallClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    SnapperClass* klass = NewSnapperClass("StdCommonWall", "RoundWall", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kStdClick2, &WallClick2);
    SetStdSlot(klass, kStdGetContextMenu, &GetWallContextMenu);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrawingTypeChanged, &ApplyWallPartsVisibility);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kWallSlotStretchable, &Stretchable);
    SetStdSlot(klass, kSlotReconnectAngle1, &ReconnectAngle1);
    SetStdSlot(klass, kSlotReconnectAngle2, &ReconnectAngle2);
    SetStdSlot(klass, kWallSlotDoSnap, &DoSnap);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kWallSlotFirstDropStretch, &FirstDropStretch);
    SetStdSlot(klass, kWallSlotGet3D, &GetRoundWall3D);
    // The default is a quarter ring: from 3 * pi / 2, or 270 degrees, round to 0. The same
    // constants feed the graphs, snaps, attaches and property defaults, so the class's picture and
    // its values agree.
    const double r = 0.9, d = 0.3, a1 = 3 * kPi / 2, a2 = 0;
    PutClassGraphs(klass, BuildRoundWallOutline(r, d, a1, a2, 1, 1),
                   NewArc2PickGraph(r, d, a1, a2));
    PutClassSnaps(klass, BuildRoundWallSnaps(nullptr, r, d, a1, a2), 0.9,
                  BuildRoundWallAttaches(nullptr, r, d, a1, a2));
    // Angles are in radians, so limits and steps given in degrees are multiplied by kDegree. The
    // radius direction, 7 * pi / 4, is 315 degrees, the middle of the default arc.
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcp::radius, r},
        {&zcs::depth, d},
        {&zcp::angle1, a1},
        {&zcp::angle2, a2},
        {&zcs::height, 2.7},
        {&zp::z, 0},
        {&zp::WallLeftHeight, 2.7},
        {&zp::WallRightHeight, 2.7},
        {&zcp::radiusExtendDir, 7 * kPi / 4},
        {&zcp::minRadius, 0.2},
        {&zcp::maxRadius, 1000},
        {&zcp::stepRadius, 0.05},
        {&zcs::minDepth, 0.1},
        {&zcs::maxDepth, 10000},
        {&zcs::stepDepth, 0.05},
        {&zcp::minAngle, 5 * kDegree},
        {&zcp::maxAngle, 2 * kPi},
        {&zcp::stepAngle, kDegree},
        {&zcp::RotateStep, 5 * kDegree},
    };
    for (const Default& v : reals) PutRealProp(klass, v.symbol, v.value);
    PutPointProp(klass, &zcp::basePoint, 0, 0);
    // Both ends start with their lines on, matching the two ones passed to the default outline.
    PutProp(klass, &StdWallProp::leftSideOn, 1);
    PutProp(klass, &StdWallProp::rightSideOn, 1);
    PutProp(klass, &StdWallProp::SkirtingType, 1);
    PutProp(klass, &StdWallProp::CovingType, 0);
    DeclareWallSurfaces(klass);
}
