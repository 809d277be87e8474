// The rounded floor corner cabinets and their base.
#include "std/kitchen/cabinets/radiuscorner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/join.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/parts.h"
#include "std/draw/draw.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/cabinets/corner.h"
#include "std/kitchen/class/snapper/base.h"
#include "std/kitchen/geometry/choices.h"
#include "std/kitchen/symbols.h"

// Builds the plan drawing, snaps, attaches, 3D body and defaults of eight corner cabinet classes:
// ring sector or tangent shape, Inner or Outer, floor or wall. The geometry starts from SectorOf,
// which reads radius, depth and two angles from a property holder, so a class and its objects pass
// through the same code. The class name is the key to the variant: KindOfName turns it into a
// Kind, and NameOf goes back when DoSnap swaps a cabinet for its twin. An Outer class has the
// matching Inner class as parent, and that one a shared base, so a parent must be obtainable
// before its child is made. In a radius or depth stretch, StretchBreak, MoveNeighbors and
// StretchMend work on the same two end connections.
ZR_SOURCE_NAME("std/kitchen/cabinets/radiuscorner");

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// StateChanged calls through this slot number and the floor base class fills it with JoinLines, so
// both must use the same constant.
constexpr int32_t kSlotJoinAttachLines = 171;

namespace kp = KitchenProp;
namespace ks = KitchenSnap;
namespace kz = KitchenZname;

// Family 0 means that the class is none of the corners below; callers test it before they use the
// other two fields.
struct Kind {
    int family;  // 3 ring sector, 4 tangents
    bool inner;
    bool wall;  // hung on the wall, between wall cabinets
};
// The names are the registered class names and each combination of the three Kind fields occurs
// once, so the table can be searched in both directions. The row order also matters: kInits pairs
// with it by index.
const struct {
    const char* name;
    Kind kind;
} kClasses[] = {
    {"InnerCornerCabinet3", {3, true, false}},    {"OuterCornerCabinet3", {3, false, false}},
    {"InnerCornerCabinet4", {4, true, false}},    {"OuterCornerCabinet4", {4, false, false}},
    {"InnerWallCornerCabinet3", {3, true, true}}, {"OuterWallCornerCabinet3", {3, false, true}},
    {"InnerWallCornerCabinet4", {4, true, true}}, {"OuterWallCornerCabinet4", {4, false, true}}};

// A null or unknown name gives family 0 instead of failing. The match is exact, so a class derived
// under another name is not recognised as a corner.
Kind KindOfName(const char* name)
{
    for (const auto& c : kClasses)
        if (name && !std::strcmp(c.name, name)) return c.kind;
    return {0, false, false};
}
Kind KindOfObj(const Snapper* obj)
{
    return obj && obj->klass ? KindOfName(ObjClass(obj)->name) : Kind {0, false, false};
}
// The reverse of KindOfName. DoSnap uses it to name the twin, InitCorner to name an Outer's
// parent: {3, true, false} gives InnerCornerCabinet3.
const char* NameOf(Kind k)
{
    for (const auto& c : kClasses)
        if (c.kind.family == k.family && c.kind.inner == k.inner && c.kind.wall == k.wall)
            return c.name;
    return "";
}
// The end snap types: a left end meets a neighbour's right attach.
EnumSym LeftType(bool wall) { return wall ? &ks::WallCabinetLeft : &ks::CabinetLeft; }
EnumSym RightType(bool wall) { return wall ? &ks::WallCabinetRight : &ks::CabinetRight; }

double Real(const PropertyHolder* h, EnumSym s) { return GetRealPropOrZero(h, s); }

// The sizes of the sector; the inner edge at the centre at the least, however deep the cabinet.
struct Sector {
    // r is the middle radius and d the depth, half of it on each side of r; a1 and a2 are the end
    // angles, ri and ro the inner and outer radius, m the direction midway between the ends and h
    // half the opening. P gives the point at angle a and distance q from the arc's centre, which
    // is the cabinet's origin.
    double r, d, a1, a2, ri, ro, m, h;
    PointValue P(double a, double q) const { return GetPolarPoint(PointValue {0, 0}, a, q); }
};
Sector SectorOf(double r, double d, double a1, double a2)
{
    Sector s {};
    s.r = r;
    s.d = d;
    s.a1 = a1;
    s.a2 = a2;
    // With radius 0.3 and depth 0.8 the difference is -0.1, so ri becomes 0 while ro is 0.7: the
    // drawn band is then narrower than the depth property says.
    s.ri = std::max(0.0, s.r - s.d / 2);
    // A rounding remainder is taken as zero because ri > 0 decides between the outline with an
    // inner edge and the one that runs to the centre. A remainder would give an inner edge of no
    // visible length.
    if (s.ri < 1e-10) s.ri = 0;
    s.ro = s.r + s.d / 2;
    // Adding two full turns before the remainder keeps the opening positive when the ends pass
    // zero. From 350 to 20 degrees the difference is -330, plus 720 is 390, which leaves 30; m is
    // then 365 degrees, the same direction as 5.
    s.m = s.a1 + std::fmod(s.a2 - s.a1 + 4 * kPi, kTwoPi) / 2;
    // Unlike m, this is not wrapped. From 350 to 20 degrees h is -165, so a1 + h points at 185
    // instead of 5 degrees, but cos(h) is negative too. In the tangent corners, at a1 + h and
    // distance ro / cos(h), the two sign changes cancel, so angle and cosine must be taken from
    // the same h.
    s.h = (s.a2 - s.a1) / 2;
    return s;
}
Sector SectorOf(const PropertyHolder* holder)
{
    return SectorOf(Real(holder, &zcp::radius), Real(holder, &zcs::depth),
                    Real(holder, &zcp::angle1), Real(holder, &zcp::angle2));
}

// ---- snaps and attaches ----

Snap* MakeSnaps(Snap* list, const PropertyHolder* holder, Kind k)
{
    const bool inner = k.inner;
    if (list) BeginSnapReshape(list);
    const Sector s = SectorOf(holder);
    auto* radius = static_cast<SnapClass*>(GetClass("ZR", "RadiusStretchClass"));
    // The end snaps lie 0.1 from the back edge, which is the outer edge of an Inner cabinet and
    // the inner edge of an Outer. With ri 0 and ro 0.6 that is 0.5 from the centre for Inner and
    // 0.1 for Outer. MakeAttaches and MoveEndNeighbors use the same formula, so a change here
    // belongs in all three.
    const double side = inner ? s.ro - 0.1 : s.ri + 0.1;
    // The snap angle points out of the body, square to the end edge: a quarter turn back from a1
    // here, a quarter turn on from a2 below. With the default ends at 270 and 315 degrees these
    // are 180 and 45 degrees. Left and right change places between Inner and Outer because their
    // fronts face opposite ways.
    Snap* a1 = NewSnapXY(kPkg, radius, nullptr, s.P(s.a1, side).x, s.P(s.a1, side).y,
                         std::fmod(s.a1 + 3 * kPi / 2, kTwoPi),
                         inner ? LeftType(k.wall) : RightType(k.wall), &zcn::extendAngle1);
    PutSnapZGroup(a1, inner ? &zg::left : &zg::right);
    // The mark is drawn at the middle of the end edge although the snap itself lies near the back.
    PutSnapDrawPos(a1, s.P(s.a1, s.r));
    Snap* a2 = NewSnapXY(kPkg, radius, a1, s.P(s.a2, side).x, s.P(s.a2, side).y,
                         std::fmod(s.a2 + kPi / 2, kTwoPi),
                         inner ? RightType(k.wall) : LeftType(k.wall), &zcn::extendAngle2);
    PutSnapZGroup(a2, inner ? &zg::right : &zg::left);
    PutSnapDrawPos(a2, s.P(s.a2, s.r));
    // The depth handle sits on the inner edge and the radius handle on the outer one, both on the
    // middle direction m and facing each other.
    Snap* depth = NewSnapXY(kPkg, radius, a2, s.P(s.m, s.ri).x, s.P(s.m, s.ri).y, s.m, nullptr,
                            &zcn::extendDepth);
    PutSnapZGroup(depth, &zg::down);
    Snap* outer = NewSnapXY(kPkg, radius, depth, s.P(s.m, s.ro).x, s.P(s.m, s.ro).y,
                            std::fmod(s.m + kPi, kTwoPi), nullptr, &zcn::extendRadius);
    PutSnapZGroup(outer, &zg::up);
    Snap* centre = NewSnapXY(kPkg, GetBasicSnapClass(), outer, 0, 0, 0, nullptr, &zn::center);
    PutSnapZGroup(centre, &zg::center);
    // Visibility and the inactive centre are set on the first build and left alone when an
    // existing list is reshaped.
    if (!list) {
        PutSnapShowSymbol(depth, 1);
        PutSnapShowSymbol(outer, 1);
        PutSnapActive(centre, 0);
    }
    return list ? list : a1;
}

// Adds one point attach after prev. The angle is handed over on the first build only; a reshape
// passes the position and the group. Returns null if no attach came back.
Attach* Point(Attach* prev, Attach* list, EnumSym name, PointValue p, double angle, EnumSym type,
              EnumSym group)
{
    Attach* a = AttachPointXY(prev, name, p.x, p.y, type);
    if (!a) return a;
    if (!list) AttachAngleXY(a, p.x, p.y, angle, nullptr);
    PutAttachZGroup(a, group);
    return a;
}

Attach* MakeAttaches(Attach* list, const PropertyHolder* holder, Kind k)
{
    if (list) BeginAttachReshape(list);
    const Sector s = SectorOf(holder);
    const double side = k.inner ? s.ro - 0.1 : s.ri + 0.1;
    // The attaches lie exactly on the end snaps and have the same angles, but carry the opposite
    // type: where an Inner has its left snap at a1, the attach there has the right type.
    Attach* first = Point(
        nullptr, list, &zcn::extendAngle1, s.P(s.a1, side), std::fmod(s.a1 + 3 * kPi / 2, kTwoPi),
        k.inner ? RightType(k.wall) : LeftType(k.wall), k.inner ? &zg::right : &zg::left);
    Attach* last =
        Point(first, list, &zcn::extendAngle2, s.P(s.a2, side), std::fmod(s.a2 + kPi / 2, kTwoPi),
              k.inner ? LeftType(k.wall) : RightType(k.wall), k.inner ? &zg::left : &zg::right);
    // Each line is chained behind the last attach, so the order of the calls is the order of the
    // list. The two added turns bring sums such as a1 + pi into the range from 0 to one turn.
    auto line = [&](EnumSym name, PointValue p0, PointValue p1, double angle, EnumSym type) {
        last = AttachLineXY(last, name, p0.x, p0.y, p1.x, p1.y,
                            std::fmod(angle + 2 * kTwoPi, kTwoPi), 0.01, type);
    };
    if (k.wall) {
        // Wall corners carry no back lines: nothing stands behind them to join.
    } else if (k.family == 3 && !k.inner) {
        // The back of an Outer ring sector is offered as the straight chord between its ends at
        // the middle radius. An Inner ring sector matches neither branch and gets no back line.
        line(&kz::WallCabinetBack, s.P(s.a1, s.r), s.P(s.a2, s.r), 3 * kPi / 2,
             &ks::WallCabinetBack);
    } else if (k.family == 4) {
        // The two edges touch the arc at its ends and meet on the middle direction at radius /
        // cos(h). With ro 0.6 and an opening of 45 degrees, h is 22.5 degrees and the corner lies
        // 0.6 / 0.924 = 0.649 from the centre.
        const PointValue qo = s.P(s.a1 + s.h, s.ro / std::cos(s.h));
        const PointValue qi = s.P(s.a1 + s.h, s.ri / std::cos(s.h));
        if (k.inner) {
            // The back lines point out of the body along each back edge's own normal, whichever
            // side the last snap was on.
            const PointValue po1 = s.P(s.a1, s.ro), po2 = s.P(s.a2, s.ro);
            line(&kz::WallCabinetBackLeft, po1, qo, s.a1 + kPi, &ks::WallCabinetBack);
            line(&kz::WallCabinetBackRight, po2, qo, s.a2 + kPi, &ks::WallCabinetBack);
            // The same edges are listed a second time for the floor cabinets' back type, with the
            // angle turned by half a turn against the wall cabinet lines. The Outer branch does
            // this on its inner edges, with both angles reversed.
            line(&kz::CabinetBackLeft, po1, qo, s.a1, &ks::CabinetBack);
            line(&kz::CabinetBackRight, po2, qo, s.a2, &ks::CabinetBack);
        } else {
            const PointValue pi1 = s.P(s.a1, s.ri), pi2 = s.P(s.a2, s.ri);
            line(&kz::WallCabinetBackLeft, pi2, qi, s.a2, &ks::WallCabinetBack);
            line(&kz::WallCabinetBackRight, pi1, qi, s.a1, &ks::WallCabinetBack);
            line(&kz::CabinetBackLeft, pi2, qi, s.a2 + kPi, &ks::CabinetBack);
            line(&kz::CabinetBackRight, pi1, qi, s.a1 + kPi, &ks::CabinetBack);
        }
    }
    // The draw attaches of the band as it is drawn, its inner edge at the centre at the least.
    AppendAttachList(last, MakeArcDrawAttaches((s.ri + s.ro) / 2, s.ro - s.ri, s.a1, s.a2), list);
    if (list) EndAttachReshape();
    return list ? list : first;
}

// ---- plan ----

rgb Fill(const PropertyHolder* h, bool wall)
{
    const bool bench = HasProp(h, &kp::WorkBenchType) && GetProp(h, &kp::WorkBenchType) != 0;
    return GetSurfaceRGB(h, !bench ? "CabinetBody" : wall ? "TopBoard" : "WorkBench");
}

// The outline's corners, counter-clockwise (family 4, or family 3 in chords for the body).
std::vector<PointValue> Corners(const Sector& s, int family, int steps)
{
    std::vector<PointValue> pts;
    if (family == 4) {
        const PointValue qo = s.P(s.a1 + s.h, s.ro / std::cos(s.h));
        if (s.ri > 0) {
            const PointValue qi = s.P(s.a1 + s.h, s.ri / std::cos(s.h));
            return {s.P(s.a1, s.ri), s.P(s.a1, s.ro), qo, s.P(s.a2, s.ro), s.P(s.a2, s.ri), qi};
        }
        return {{0, 0}, s.P(s.a1, s.ro), qo, s.P(s.a2, s.ro)};
    }
    const double open = std::fmod(s.a2 - s.a1 + 4 * kPi, kTwoPi);
    for (int i = 0; i <= steps; i++) pts.push_back(s.P(s.a1 + open * i / steps, s.ro));
    if (s.ri > 0)
        for (int i = steps; i >= 0; i--) pts.push_back(s.P(s.a1 + open * i / steps, s.ri));
    else
        pts.push_back({0, 0});
    return pts;
}

// ---- slots ----

void Reshape(Snapper* cabinet)
{
    const Kind k = KindOfObj(cabinet);
    if (!k.family) return;
    const char* name = NameOf(k);
    Graph* second = MakeRadiusCornerPlanGraph(cabinet, name);
    PutObjGraphs(cabinet, MakeRadiusCornerPlanGraph(cabinet, name), second);
    MakeSnaps(cabinet->snap, cabinet, k);
    MakeAttaches(cabinet->attach, cabinet, k);
    InvalidateBoundBox(cabinet);
}

// Snaps the cabinet to an attach, or swaps it for its Inner or Outer twin if the pointer asks for
// the other bend. Returns 0 when the placement is incomplete or nothing was snapped or replaced.
int32_t DoSnap(Snapper* cabinet, PointValue p, const SnapAngle* placement)
{
    if (!placement || !placement->attach || !placement->snap) return 0;
    Attach* a = placement->attach;
    const EnumSym at = GetAttachName(a);
    const bool leftAttach = at == &zcn::extendAngle1 || at == &zn::left;
    // Pointer side as for the rectangular corners, read from the attach's side: at a left attach
    // the wish turns round.
    const bool wantInner =
        CornerCabinetWantsInner(placement->point, p, a->obj ? a->obj->rot : 0, placement->angle,
                                leftAttach ? nullptr : &zn::left);
    const Kind k = KindOfObj(cabinet);
    // A cabinet that already has connections keeps its bend, whatever the pointer wishes, because
    // the swap would put another object in its place.
    if (!k.family || wantInner == k.inner || CountConnects(cabinet) > 0) {
        const int32_t snapped =
            SnapToAttach(cabinet, placement->snap, a, placement->angle, placement->point);
        PutProp(cabinet, &zp::IsLeft, leftAttach ? 1 : 0);
        return snapped;
    }
    // The swap is made only during an animation. An OuterCornerCabinet3 looks up
    // InnerCornerCabinet3: family and wall stay, the bend changes.
    if (!IsAnimating(cabinet)) return 0;
    auto* twin = static_cast<SnapperClass*>(GetClass(kPkg, NameOf({k.family, wantInner, k.wall})));
    Snapper* made = twin ? ReplaceAnimated(cabinet, p, placement->point, placement->angle,
                                           placement->snap, a, twin)
                         : nullptr;
    // IsLeft goes to the new object; from here on the passed cabinet is no longer the one being
    // placed.
    if (made) PutProp(made, &zp::IsLeft, leftAttach ? 1 : 0);
    return made ? 1 : 0;
}

// Fetches the parent class's own function for a slot that is overridden here. Callers test the
// result for null before they call it.
template <class Fn> Fn Radius(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "RadiusCenterClass", slot);
}

void Enter(Snapper* cabinet, PointValue p)
{
    // The depth choice is applied only if the height choice succeeded, and a failure of either
    // ends the call before the parent's enter runs.
    if (!ApplyCabinetHeightChoice(cabinet, kPkg) || !ApplyCabinetDepthChoice(cabinet, kPkg)) return;
    if (auto parent = Radius<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(cabinet, p);
}

void WallEnter(Snapper* cabinet, PointValue p)
{
    if (!ApplyWallCabinetHeightChoice(cabinet, kPkg) || !ApplyWallCabinetDepthChoice(cabinet, kPkg))
        return;
    if (auto parent = Radius<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(cabinet, p);
}

void Drop(Snapper* cabinet, PointValue p)
{
    if (auto parent = Radius<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(cabinet, p);
    // This comes after the parent's drop, so whatever height that left is replaced. Subtracting
    // from 0.0 turns the sign without making a zero into -0.0.
    PutRealProp(cabinet, &zp::z, 0.0 - StandOnSurfaceBelow(cabinet, p));
}

// An end of the arc that meets a neighbour is not turned.
intptr_t Stretchable(Snapper* cabinet, Snap* snap)
{
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    for (EnumSym end : {&zcn::extendAngle1, &zcn::extendAngle2})
        if (name == end && GetAttachNameConnect(cabinet, end)) return 0;
    auto parent = Radius<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(cabinet, snap) : 1;
}

// The same for a wall corner, read from its end snaps.
intptr_t WallStretchable(Snapper* cabinet, Snap* snap)
{
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    for (EnumSym end : {&zcn::extendAngle1, &zcn::extendAngle2})
        if (name == end && GetSnapNameConnect(cabinet, end)) return 0;
    auto parent = Radius<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(cabinet, snap) : 1;
}

// A radius or depth stretch lets go of the ends and takes them back afterwards.
bool MovesEnds(Snap* snap)
{
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    return name == &zcn::extendDepth || name == &zcn::extendRadius;
}
void StretchBreak(Snapper* cabinet, Snap* snap)
{
    if (!MovesEnds(snap)) return;
    BreakSnapNameConnect(cabinet, &zcn::extendAngle1);
    BreakSnapNameConnect(cabinet, &zcn::extendAngle2);
}
void StretchMend(Snapper* cabinet, Snap* snap, int32_t)
{
    if (!MovesEnds(snap)) return;
    MendSnapNameConnect(cabinet, &zcn::extendAngle1);
    MendSnapNameConnect(cabinet, &zcn::extendAngle2);
}

// A radius or depth stretch moves the end snaps out or in along their sides: what is joined
// there goes along, though the ends are let go while the stretch runs. The stretch reports its
// growth v once for each end, the second under the handle's second name.
void MoveEndNeighbors(Snapper* cabinet, PointValue v, EnumSym snapName)
{
    const bool radius = snapName == &zcn::extendRadius || snapName == &zcn::extendRadius2;
    if (!radius && snapName != &zcn::extendDepth && snapName != &zcn::extendDepth2) return;
    const bool first = snapName == &zcn::extendRadius || snapName == &zcn::extendDepth;
    const Kind k = KindOfObj(cabinet);
    const Sector now = SectorOf(cabinet);
    const double dir = Real(cabinet, &zcp::radiusExtendDir) + cabinet->rot;
    // The part of v along the handle's direction in the plan, so the cabinet's rotation is added
    // first. It is negative when the cabinet shrinks.
    const double growth = v.x * std::cos(dir) + v.y * std::sin(dir);
    // Radius growth counts once, depth growth twice, because depth is shared by both sides of r.
    // If depth is now 0.6 after a growth of 0.05, it was 0.5. At radius 0.5, ro went from 0.75 to
    // 0.8 and an Inner's end moved out by 0.05, while ri went from 0.25 to 0.2 and an Outer's end
    // moved by -0.05.
    const Sector before = radius ? SectorOf(now.r - growth, now.d, now.a1, now.a2)
                                 : SectorOf(now.r, now.d - 2 * growth, now.a1, now.a2);
    auto side = [&](const Sector& s) { return k.inner ? s.ro - 0.1 : s.ri + 0.1; };
    const double moved = side(now) - side(before), a = (first ? now.a1 : now.a2) + cabinet->rot;
    const EnumSym end = first ? &zcn::extendAngle1 : &zcn::extendAngle2;
    Snap* snap = FindSnap(cabinet, end);
    // If ri was 0 before and after, an Outer's end has not moved and the neighbour stays where it
    // is.
    if (!snap || !GetSnapConnect(cabinet, snap) || std::fabs(moved) < 1e-12) return;
    // StretchBreak has let go of this connection, so it is mended for the move and broken again
    // afterwards. That leaves the state StretchMend expects at the end of the stretch.
    const bool broken = IsSnapConnectBroken(cabinet, snap) != 0;
    if (broken) MendSnapConnect(cabinet, snap);
    MoveSnapConnected(cabinet, end, MakePoint(moved * std::cos(a), moved * std::sin(a)), 0);
    if (broken) BreakSnapConnect(cabinet, snap);
}

// Drawing shapes hung on the corners follow a stretch to where the corners now lie, the cabinets
// joined at the ends to where the ends now lie.
void MoveNeighbors(Snapper* cabinet, PointValue v, double angle, EnumSym snapName)
{
    MoveArcDrawAttachesConnected(cabinet, v, angle, snapName);
    MoveEndNeighbors(cabinet, v, snapName);
}

void JoinLines(Snapper* cabinet)
{
    // Each row is one joining pass with its own set of line types: the plain back types alone,
    // then each left or right type together with its plain one.
    const std::vector<std::vector<EnumSym>> lists = {
        {&ks::CabinetBack},
        {&ks::WallCabinetBack},
        {&ks::WallCabinetBackLeft, &ks::WallCabinetBack},
        {&ks::WallCabinetBackRight, &ks::WallCabinetBack},
        {&ks::CabinetBackLeft, &ks::CabinetBack},
        {&ks::CabinetBackRight, &ks::CabinetBack}};
    for (const auto& types : lists) {
        // The sequence lives for one pass and is freed here. The cast is needed because it stores
        // plain void pointers; the symbols are not changed.
        pseq* list = NewPSeq(2);
        for (EnumSym t : types) AppendPSeq(list, const_cast<void*>(t));
        JoinAttachLines(cabinet, list, 0);
        DeleteSeq(list);
    }
}

void StateChanged(Snapper* cabinet)
{
    if (auto parent = Radius<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(cabinet);
    const double r = Real(cabinet, &zcp::radius);
    // Both thicknesses follow the radius: 0.3 gives 0.15, the same values as the floor defaults,
    // so they must change together.
    PutRealProp(cabinet, &zap::UpThick, r / 2);
    PutRealProp(cabinet, &zap::DownThick, r / 2);
    // Called through the object's slot instead of directly, so a derived class can put in its own
    // joining.
    if (auto join = ObjSlot<void (*)(Snapper*)>(cabinet, kSlotJoinAttachLines)) join(cabinet);
}

// The floor and the wall corners are articles of their own.
intptr_t Parts(Snapper* cabinet, ItemList* list, const char* component)
{
    if (!FindTuplePkg("StdCommon", "StdComponents", component)) return 0;
    char h[30], r[30], note[300];
    FormatDistUnit(h, sizeof h, Real(cabinet, &zcs::height), 1);
    FormatDistUnit(r, sizeof r, Real(cabinet, &zcp::radius), 1);
    mSafeSPrintf(note, "%s = %s, %s = %s", GetRs(kPkg, "Height"), h, GetRs(kPkg, "Radius"), r);
    AddStdComponentItem(list, component, note);
    return 1;
}
intptr_t FloorParts(Snapper* cabinet, ItemList* list)
{
    return Parts(cabinet, list, "CornerCabinet");
}
intptr_t WallParts(Snapper* cabinet, ItemList* list)
{
    return Parts(cabinet, list, "WallCornerCabinet");
}

// Skirting, carcass and worktop as prisms over convex pieces of the outline: the ring sector in
// chords of the quality's size, the tangent outline in its two halves.
intptr_t Body3D(Snapper* cabinet, int32_t quality)
{
    const Kind k = KindOfObj(cabinet);
    const Sector s = SectorOf(cabinet);
    const double height = Real(cabinet, &zcs::height);
    if (!k.family || s.ro <= 0 || height <= 0) return 0;
    double skirt = k.wall ? 0 : Real(cabinet, &kp::SkirtingHeight);
    // A skirting that is negative or as high as the whole cabinet would leave no carcass, so it is
    // dropped.
    if (skirt < 0 || skirt >= height) skirt = 0;
    // A wall corner's top board is its carcass' own: no worktop on it.
    const bool bench = !k.wall && HasProp(cabinet, &kp::WorkBenchType) &&
                       GetProp(cabinet, &kp::WorkBenchType) != 0;
    std::vector<std::vector<PointValue>> pieces;
    const int steps = quality > 0 ? 16 : 6;
    const std::vector<PointValue> c = Corners(s, k.family, steps);
    // One curved door on the front: the inner edge of an Inner cabinet, the outer of an Outer,
    // run with the body on its left.
    std::vector<PointValue> front;
    if (k.family == 4 && s.ri > 0) {
        // The outline with an inner edge bends inwards at c[5], so it is cut from c[5] to c[2]
        // into two convex halves.
        pieces = {{c[0], c[1], c[2], c[5]}, {c[5], c[2], c[3], c[4]}};
        front = k.inner ? std::vector<PointValue> {c[4], c[5], c[0]}
                        : std::vector<PointValue> {c[1], c[2], c[3]};
    } else if (k.family == 4 || s.ri <= 0) {
        // The inner edge at the centre leaves an Inner cabinet no front.
        pieces = {c};
        if (!k.inner && k.family == 4) front = {c[1], c[2], c[3]};
        // The first steps + 1 points are the outer arc; the centre, which is last in the list, is
        // left out of the door.
        if (!k.inner && k.family == 3) front.assign(c.begin(), c.begin() + steps + 1);
    } else {
        const size_t n = c.size() / 2;  // outer arc forwards, inner arc backwards
        // Point i on the outer arc and point size - 1 - i on the inner one have the same angle.
        // With 16 steps there are 34 points and n is 17, so the first piece is c[33], c[0], c[1],
        // c[32] and there are 16 pieces.
        for (size_t i = 0; i + 1 < n; i++)
            pieces.push_back({c[c.size() - 1 - i], c[i], c[i + 1], c[c.size() - 2 - i]});
        if (k.inner)
            front.assign(c.begin() + n, c.end());
        else
            front.assign(c.begin(), c.begin() + n);
    }
    return MakeFrontedBody(cabinet, pieces, front, front.empty() ? 0 : 1, skirt, height, bench,
                           quality);
}

// One property default. A double holds both sorts; real decides whether it is stored as a real or
// as an integer.
struct Default {
    EnumSym symbol;
    double value;
    bool real;
};

void InitFloorDefaults(SnapperClass* klass);
void InitWallDefaults(SnapperClass* klass, Kind k);

void InitCorner(const char* name)
{
    const Kind k = KindOfName(name);
    if (!k.family) return;
    const char* base = k.wall ? "RadiusWallCornerCabinetBase" : "RadiusCornerCabinetBase";
    // An Inner class derives from the shared base, an Outer from the Inner of the same family and
    // place. That is why Reshape and DoSnap are set on Inner classes alone. Without the parent the
    // class is not made.
    auto* parent = static_cast<SnapperClass*>(
        GetClass(kPkg, k.inner ? base : NameOf({k.family, true, k.wall})));
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    if (k.inner) {
        SetStdSlot(klass, kStdReshape, &Reshape);
        SetStdSlot(klass, kStdDoSnap, &DoSnap);
    }
    // The defaults must be in place before the drawing, snaps and attaches below, which read
    // radius, depth and angles from the class itself.
    if (k.wall) {
        InitWallDefaults(klass, k);
    } else {
        InitFloorDefaults(klass);
    }
    Graph* second = MakeRadiusCornerPlanGraph(klass, name);
    PutClassGraphs(klass, MakeRadiusCornerPlanGraph(klass, name), second);
    PutClassSnaps(klass, MakeSnaps(nullptr, klass, k), 0.9, MakeAttaches(nullptr, klass, k));
}

void PutDefaults(SnapperClass* klass, const Default* defaults, size_t n)
{
    for (size_t i = 0; i < n; i++) {
        const Default& d = defaults[i];
        if (d.real)
            PutRealProp(klass, d.symbol, d.value);
        else
            PutProp(klass, d.symbol, static_cast<intptr_t>(d.value));
    }
    PutPointProp(klass, &zcp::basePoint, 0, 0);
}

// Radius 0.3 and depth 0.6 give ri 0 and ro 0.6. The ends at 270 and 315 degrees have their middle
// at 292.5, which is 13 pi / 8, the value of radiusExtendDir; if the angles change, that has to
// change with them.
void InitFloorDefaults(SnapperClass* klass)
{
    const Default defaults[] = {{&kp::HasCabinetWall, 1, false},
                                {&kp::CabinetWallHeight, 0.3, true},
                                {&kp::WorkBenchType, 2, false},
                                {&kp::HasCuttingBoard, 0, false},
                                {&zcs::height, 0.87, true},
                                {&zap::UpThick, 0.15, true},
                                {&zap::DownThick, 0.15, true},
                                {&zcp::radiusExtendDir, 13 * kPi / 8, true},
                                {&zcp::radius, 0.3, true},
                                {&zcp::minRadius, 0.15, true},
                                {&zcp::maxRadius, 0.6, true},
                                {&zcp::stepRadius, 0.01, true},
                                {&zcs::depth, 0.6, true},
                                {&zcs::minDepth, 0.3, true},
                                {&zcs::maxDepth, 1.2, true},
                                {&zcs::stepDepth, 0.01, true},
                                {&zcp::minAngle, 5 * kPi / 180, true},
                                {&zcp::maxAngle, kPi / 2, true},
                                {&zcp::stepAngle, kPi / 180, true},
                                {&zcp::angle1, 3 * kPi / 2, true},
                                {&zcp::angle2, 7 * kPi / 4, true},
                                {&zcp::RotateStep, kPi / 12, true},
                                {&zp::IsLeft, 1, false}};
    PutDefaults(klass, defaults, std::size(defaults));
    PutFloorCabinetSurfaces(klass);
}

// A wall corner hangs with its top at the wall cabinets' 2.7 m until the page's heights place it.
void InitWallDefaults(SnapperClass* klass, Kind k)
{
    std::vector<Default> defaults = {{&kp::HasCabinetWall, 0, false},
                                     {&kp::WorkBenchType, 2, false}};
    if (k.family == 3) defaults.push_back({&kp::HasCuttingBoard, 0, false});
    const double depth = 0.33;
    // The underside is the total height less the cabinet height: 2.70 - 0.86 = 1.84. All three
    // entries must agree.
    defaults.insert(defaults.end(), {{&zcs::height, 0.86, true},
                                     {&zp::z, 2.70 - 0.86, true},
                                     {&kp::WallCabinetTotalHeight, 2.70, true},
                                     {&zcp::radiusExtendDir, 13 * kPi / 8, true},
                                     {&zcp::radius, k.inner ? 0.6 - depth / 2 : depth / 2, true},
                                     {&zcp::minRadius, 0.1, true},
                                     {&zcp::maxRadius, 0.6, true},
                                     {&zcp::stepRadius, 0.01, true},
                                     {&zcs::depth, depth, true},
                                     {&zcs::minDepth, 0.2, true},
                                     {&zcs::maxDepth, 1.2, true},
                                     {&zcs::stepDepth, 0.01, true},
                                     {&zcp::minAngle, 5 * kPi / 180, true},
                                     {&zcp::maxAngle, kPi / 2, true},
                                     {&zcp::stepAngle, kPi / 180, true},
                                     {&zcp::angle1, 3 * kPi / 2, true},
                                     {&zcp::angle2, 7 * kPi / 4, true},
                                     {&zcp::RotateStep, kPi / 12, true},
                                     {&zp::IsLeft, 1, false}});
    PutDefaults(klass, defaults.data(), defaults.size());
    PutWallCabinetSurfaces(klass);
}

// Makes a plain function without arguments for each table row, since the init pointers cannot
// carry a name.
template <int N> void InitNth() { InitCorner(kClasses[N].name); }
void (*const kInits[])() = {&InitNth<0>, &InitNth<1>, &InitNth<2>, &InitNth<3>,
                            &InitNth<4>, &InitNth<5>, &InitNth<6>, &InitNth<7>};
// Checks the number of entries, not their order; InitNth<N> must stay at index N for the lookup by
// name to hit the right class.
static_assert(std::size(kInits) == std::size(kClasses));

}  // namespace

// The class name is passed separately because holder may be the class being set up or an object of
// it. Returns a new graph on each call. A name that is not in the table is drawn as the tangent
// outline, so callers check the kind first.
Graph* MakeRadiusCornerPlanGraph(const PropertyHolder* holder, const char* className)
{
    const Kind k = KindOfName(className);
    Graph* g = NewGraph();
    const Sector s = SectorOf(holder);
    Graph* node = nullptr;
    if (k.family == 3) {
        // The ring sector is drawn with true arcs; the chords from Corners serve the 3D body only.
        node = AddGArc2(g, 0, 0, s.ri, s.ro, s.a1, s.a2, &gd::None);
    } else {
        const std::vector<PointValue> c = Corners(s, 4, 0);
        node = AddGPath(g, 0, 0, 1, &gd::GPath);
        GPathMoveToXY(node, c[0].x, c[0].y);
        for (size_t i = 1; i < c.size(); i++) GPathLineToXY(node, c[i].x, c[i].y);
        EndGPath(node, 0);
    }
    if (node) SetGraphFillColor(node, Fill(holder, k.wall));
    return g;
}

void InitRadiusCornerCabinetBaseClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    if (!parent) return;
    SnapperClass* klass =
        NewSnapperClass(kPkg, "RadiusCornerCabinetBase", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdGetParts, &FloorParts);
    SetStdSlot(klass, kStdStretchable, &Stretchable);
    SetStdSlot(klass, kStdStretchBreakObj, &StretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &StretchMend);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdUpdateStateChange, &StateChanged);
    SetStdSlot(klass, kStdStandOn3Dz, &CabinetStandOn3Dz);
    SetStdSlot(klass, kStdGetContextMenu, &CabinetGetContextMenu);
    SetStdSlot(klass, kSlotJoinAttachLines, &JoinLines);
    SetStdSlot(klass, kSlotGet3D, &Body3D);
    PutProp(klass, &zp::IsLeft, 0);
    // This loop stores each value as a real without looking at the real field, so an integer
    // default does not belong in it. The depth limits are set again by InitFloorDefaults on the
    // derived classes.
    for (const Default& d : {Default {&kp::SkirtingHeight, 0.16, true},
                             {&kp::CabinetWallHeight, 0.3, true},
                             {&zcs::minWidth, 0.2, true},
                             {&zcs::maxWidth, 1.8, true},
                             {&zcs::stepWidth, 0.01, true},
                             {&zcs::minDepth, 0.3, true},
                             {&zcs::maxDepth, 1.2, true},
                             {&zcs::stepDepth, 0.01, true}})
        PutRealProp(klass, d.symbol, d.value);
    PutProp(klass, &zap::LineStepFloor, 1);
    PutProp(klass, &zap::LineStepRoof, 1);
}

// Differs from the floor base in its slots: no drop onto a surface, no joining of back lines and
// no thickness update, so for these the parent class's behaviour stays. Its end test reads snap
// connections instead of attach connections.
void InitRadiusWallCornerCabinetBaseClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    if (!parent) return;
    SnapperClass* klass =
        NewSnapperClass(kPkg, "RadiusWallCornerCabinetBase", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdEnter, &WallEnter);
    SetStdSlot(klass, kStdGetParts, &WallParts);
    SetStdSlot(klass, kStdStretchable, &WallStretchable);
    SetStdSlot(klass, kStdStretchBreakObj, &StretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &StretchMend);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdStandOn3Dz, &CabinetStandOn3Dz);
    SetStdSlot(klass, kStdGetContextMenu, &CabinetGetContextMenu);
    SetStdSlot(klass, kSlotGet3D, &Body3D);
    for (const Default& d : {Default {&zcs::minWidth, 0.2, true},
                             {&zcs::maxWidth, 1.2, true},
                             {&zcs::stepWidth, 0.01, true},
                             {&zcs::minDepth, 0.2, true},
                             {&zcs::maxDepth, 1.2, true},
                             {&zcs::stepDepth, 0.01, true}})
        PutRealProp(klass, d.symbol, d.value);
}

// Returns the init function for one of the eight corner classes, or null for other names, the two
// base classes among them. The name must not be null, since it goes straight into strcmp.
void (*GetRadiusCornerCabinetInit(const char* name))()
{
    for (size_t i = 0; i < std::size(kClasses); i++)
        if (!std::strcmp(kClasses[i].name, name)) return kInits[i];
    return nullptr;
}
