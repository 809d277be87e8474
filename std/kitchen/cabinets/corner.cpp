// The rectangular floor corner cabinets and their base.
#include "std/kitchen/cabinets/corner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/class/snapper/base.h"
#include "std/kitchen/geometry/choices.h"
#include "std/kitchen/geometry/look.h"
#include "std/kitchen/geometry/pen.h"
#include "std/kitchen/geometry/plan.h"
#include "std/kitchen/symbols.h"
#include "std/kitchen/zlevel.h"

// Registers four floor corner cabinets, two cut-cornered and two with one rounded corner, each as
// an Inner and an Outer twin, on a common base class. A class name yields a Kind, and the Kind
// with width and depth decides the plan, snaps, attaches and 3D body, so these are rebuilt
// together on each reshape. The first placement may replace a cabinet by its twin, depending on
// the side of the snap point it is dragged to. Selecting sets CabinetActive, which adds the
// open-end marks to the plan. Solid bodies come from outlines raised to prisms, with convex
// clipping to make room for the doors.
ZR_SOURCE_NAME("std/kitchen/cabinets/corner");

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kCut = 0.014142135623730952;  // the 45° cut of 0.01 along each side
constexpr double kMark = 0.2;
constexpr int32_t kSlotJoinAttachLines = 171;

namespace kp = KitchenProp;
namespace ks = KitchenSnap;

struct Kind {
    int family;  // 1 cut corners, 2 one corner rounded
    bool inner;
};

// The row order is shared with kInits: GetCornerCabinetInit finds a row here and returns the
// initialiser at the same index. A new row therefore needs its own InitNth entry, or that index
// runs past the array.
const struct {
    const char* name;
    Kind kind;
} kClasses[] = {{"InnerCornerCabinet1", {1, true}},
                {"OuterCornerCabinet1", {1, false}},
                {"InnerCornerCabinet2", {2, true}},
                {"OuterCornerCabinet2", {2, false}}};

const char* NameOf(Kind k)
{
    for (const auto& c : kClasses)
        if (c.kind.family == k.family && c.kind.inner == k.inner) return c.name;
    return "";
}

SnapperClass* ClassNamed(const char* name)
{
    return static_cast<SnapperClass*>(GetClass(kPkg, name));
}

// The kind of exactly this class (an object or a class record by its name); family 0 for none.
Kind KindOfName(const char* className)
{
    // The full name has to match. Each Outer class derives from its Inner twin, so an instance
    // test would take an Outer cabinet for an Inner one.
    for (const auto& c : kClasses)
        if (className && !std::strcmp(c.name, className)) return c.kind;
    return {0, false};
}
Kind KindOfObj(const Snapper* obj)
{
    return obj && obj->klass ? KindOfName(ObjClass(obj)->name) : Kind {0, false};
}

double W(const PropertyHolder* h) { return GetRealPropOrZero(h, &zcs::width); }
double D(const PropertyHolder* h) { return GetRealPropOrZero(h, &zcs::depth); }

bool Active(const PropertyHolder* h)
{
    return HasProp(h, &kp::CabinetActive) && GetProp(h, &kp::CabinetActive) != 0;
}

// ---- snaps and attaches ----

Snap* MakeSnaps(Snap* list, const PropertyHolder* h, Kind k)
{
    // With a list the existing handles are reshaped and that same list is returned; with null four
    // new ones are made and the first is returned. The calls stay in the same order for both uses.
    if (list) BeginSnapReshape(list);
    const double w = W(h), d = D(h);
    auto* stretch = static_cast<SnapClass*>(GetClass(kPkg, "WidthDepthStretchClass"));
    if (!stretch) stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    // The points sit 0.1 off the back line of the run that joins there, not in the middle of the
    // side. y grows from the back to the front, so "up" is the back edge and its outward angle is
    // 3π/2. The Inner twin's second run has its back along x = w and joins at the front, hence w -
    // 0.1; the Outer's has its back along x = 0 and joins at the back, hence 0.1.
    Snap* left = NewSnapXY(kPkg, stretch, nullptr, 0, 0.1, kPi, &ks::CabinetLeft, &zn::left);
    Snap* right = NewSnapXY(kPkg, stretch, left, w, 0.1, 0, nullptr, &zn::right);
    Snap* up = NewSnapXY(kPkg, stretch, right, 0.1, 0, 3 * kPi / 2,
                         k.inner ? nullptr : &ks::CabinetRight, &zn::up);
    Snap* down = NewSnapXY(kPkg, stretch, up, w - 0.1, d, kPi / 2,
                           k.inner ? &ks::CabinetRight : nullptr, &zn::down);
    // Each handle is drawn in the middle of its side although it snaps elsewhere: on a 0.6 by 0.6
    // cabinet the left one snaps at (0, 0.1) and is drawn at (0, 0.3).
    PutSnapDrawPos(left, PointValue {0, d / 2});
    PutSnapDrawPos(right, PointValue {w, d / 2});
    PutSnapDrawPos(up, PointValue {w / 2, 0});
    PutSnapDrawPos(down, PointValue {w / 2, d});
    // The rounded family marks the handles that do not stretch.
    if (k.family == 2 && !list) {
        // The pair marked here is the pair Stretchable refuses, so a change to one belongs in the
        // other as well. It is set only on creation, not on a reshape.
        PutSnapShowSymbol(right, 1);
        PutSnapShowSymbol(k.inner ? up : down, 1);
    }
    return list ? list : left;
}

Attach* Point(Attach* prev, Attach* list, EnumSym name, double x, double y, double angle,
              EnumSym type)
{
    Attach* a = AttachPointXY(prev, name, x, y, type);
    // The angle depends on the kind and not on the size, so it is given once on creation and a
    // reshape moves only the point.
    if (!list && a) AttachAngleXY(a, x, y, angle, nullptr);
    return a;
}

Attach* Back(Attach* prev, EnumSym name, double x0, double y0, double x1, double y1, double angle,
             EnumSym type)
{
    return AttachLineXY(prev, name, x0, y0, x1, y1, angle, 0.01, type);
}

Attach* MakeAttaches(Attach* list, const PropertyHolder* h, Kind k)
{
    if (list) BeginAttachReshape(list);
    // Only the kind decides which attaches exist, never the size, so a reshape goes through the
    // same sequence the list was created with. The smaller side m bounds the rounded corner; back
    // lines run only along what is left straight beside it.
    const double w = W(h), d = D(h), m = std::min(w, d);
    namespace kz = KitchenZname;
    // The types are the opposite of the snaps': the left handle snaps as CabinetLeft, while the
    // left attach offers CabinetRight.
    Attach* first = Point(nullptr, list, &zn::left, 0, 0.1, kPi, &ks::CabinetRight);
    Attach* last = first;
    if (k.family == 2 && !k.inner)
        last = Point(last, list, &zn::right, 0, 0, kPi / 4, &ks::OuterCorner);
    else
        last = Point(last, list, &zn::right, w, 0.1, 0, nullptr);
    last = Point(last, list, &zn::up, 0.1, 0, 3 * kPi / 2, k.inner ? nullptr : &ks::CabinetLeft);
    last = Point(last, list, &zn::down, w - 0.1, d, kPi / 2, k.inner ? &ks::CabinetLeft : nullptr);
    if (k.inner && k.family == 1) {
        // The wall corner itself, at the back right. Both back edges are straight over their full
        // length here, so each carries two lines: one for wall cabinets facing into the cabinet
        // and one for cabinet backs facing out of it.
        last = Point(last, list, &zn::upRight, w, 0, 3 * kPi / 4, &ks::InnerCorner);
        last =
            Back(last, &kz::WallCabinetBack, 0, 0.0001, w, 0.0001, kPi / 2, &ks::WallCabinetBack);
        last = Back(last, &kz::WallCabinetBack, w - 0.0001, 0, w - 0.0001, d, kPi,
                    &ks::WallCabinetBack);
        last = Back(last, &kz::CabinetBack, 0, 0.0001, w, 0.0001, 3 * kPi / 2, &ks::CabinetBack);
        last = Back(last, &kz::CabinetBack, w - 0.0001, 0, w - 0.0001, d, 0, &ks::CabinetBack);
    } else if (k.inner) {
        // A second attach named "right", near the middle of the rounded back corner. At 0.6 by 0.6
        // it lies at (0.4, 0.2), while the arc of radius 0.59 passes its middle at about (0.427,
        // 0.173).
        last = Point(last, list, &zn::right, 2 * w / 3, m / 3, 3 * kPi / 4, &ks::InnerCorner);
        last = Back(last, &kz::WallCabinetBack, 0, 0.0001, w - m, 0.0001, kPi / 2,
                    &ks::WallCabinetBack);
        last = Back(last, &kz::WallCabinetBack, w - 0.0001, m, w - 0.0001, d, kPi,
                    &ks::WallCabinetBack);
    } else {
        // Both lines start at the wall corner (0, 0) and shrink with the shape: 0.9 by 0.6 leaves
        // 0.3 along the back and nothing along the left side, and a square cabinet leaves both
        // with length zero.
        last = Back(last, &kz::WallCabinetBack, 0, 0.0001, w - m, 0.0001, kPi / 2,
                    &ks::WallCabinetBack);
        last = Back(last, &kz::WallCabinetBack, 0.0001, 0, 0.0001, d - m, 0, &ks::WallCabinetBack);
        if (k.family == 1) last = Point(last, list, &zn::upRight, 0, 0, kPi / 4, &ks::OuterCorner);
    }
    // The drawing attaches go behind the cabinet's own, and in a reshape this has to come before
    // EndAttachReshape closes the pass.
    AppendAttachList(last, MakeDrawAttaches(0, w, d), list);
    if (list) EndAttachReshape();
    return list ? list : first;
}

// ---- plan ----

Graph* Vector(Graph* g, double x0, double y0, double x1, double y1)
{
    Graph* v = AddGVector(g, x0, y0, x1, y1, &gd::None);
    SetGraphLineType(v, 2);
    SetGraphLineWidth(v, 18);
    return v;
}

// Two edges carried on past each side without a neighbour, while the cabinet is active.
void AddOpenEndMarks(Graph* g, const PropertyHolder* h, Kind k)
{
    // Only a placed cabinet is ever active: a class record holds no CabinetActive.
    if (!Active(h)) return;
    const double w = W(h), d = D(h);
    // The cast to Snapper relies on the check above; a class record passed to the same function
    // has returned by now.
    const auto* obj = static_cast<const Snapper*>(h);
    // The left side is open without a neighbour: both long edges of the run are carried on from x
    // = 0 to x = -0.2.
    if (!GetSnapNameConnect(obj, &zn::left)) {
        Vector(g, 0, 0, -kMark, 0);
        Vector(g, 0, d, -kMark, d);
    }
    // The second run's side is tested last because a neighbour there ends the function; the marks
    // of the left side are already drawn.
    if (GetSnapNameConnect(obj, k.inner ? &zn::down : &zn::up)) return;
    if (k.inner) {
        Vector(g, 0, d, 0, d + kMark);
        Vector(g, w, d, w, d + kMark);
    } else {
        Vector(g, 0, 0, 0, -kMark);
        Vector(g, w, 0, w, -kMark);
    }
}

// The rounded family's outline: three corners cut 0.01 along each side, the back corner (Inner)
// or the front corner (Outer) a quarter circle of radius m - 0.01.
Graph* AddRoundedOutline(Graph* g, const PropertyHolder* h, Kind k, rgb fill, bool filled)
{
    // Headings are in degrees with 270 towards the back edge. The pen starts in the middle of the
    // left side, goes to (0, 0.01) and over the first cut to (0.01, 0), and both twins continue
    // from there.
    const double w = W(h), d = D(h), r = std::min(w, d) - 0.01;
    std::vector<PenStep> steps = {Line(270, d / 2 - 0.01), Line(315, kCut)};
    // A straight piece beside the arc vanishes when the sides are equal. At 0.6 by 0.6, w - r -
    // 0.01 is 0.6 - 0.59 - 0.01 = 0, or a rounding remainder of either sign, and is dropped; at
    // 0.9 by 0.6 it is 0.3.
    auto longEnough = [&](double heading, double length) {
        if (length >= 1e-10) steps.push_back(Line(heading, length));
    };
    if (k.inner) {
        longEnough(0, w - r - 0.01);
        steps.push_back(ArcFrom(90, r, 0));
        longEnough(90, d - r - 0.01);
        steps.insert(steps.end(), {Line(135, kCut), Line(180, w - 0.02), Line(225, kCut)});
    } else {
        steps.insert(steps.end(), {Line(0, w - 0.02), Line(45, kCut)});
        longEnough(90, d - r - 0.01);
        steps.push_back(ArcFrom(90, r, 90));
        longEnough(180, w - r - 0.01);
        steps.push_back(Line(225, kCut));
    }
    Graph* path = AddPenPath(g, 0, d / 2, 0, 0, steps);
    if (filled) SetGraphFillColor(path, fill);
    return path;
}

}  // namespace

// Chooses the twin by the side of the snap's direction on which p lies, seen from the snap point
// q. The angle is brought into 0..2π first: a difference of -π/2 becomes 3π/2, which is outside
// 0..π, so a left snap gives Outer and another snap Inner. Exactly 0 or π counts as outside too.
bool CornerCabinetWantsInner(PointValue q, PointValue p, double ownerRot, double alpha,
                             EnumSym snapName)
{
    double h = GetPointAngle(q, p) - ownerRot - alpha;
    if (h < 0 || h >= kTwoPi) h = std::fmod(h + 4 * kTwoPi, kTwoPi);
    const bool side = 0 < h && h < kPi;
    return snapName == &zn::left ? side : !side;
}

Graph* MakeCornerCabinetPlanGraph(const PropertyHolder* holder, const char* className)
{
    // The class name is passed beside the holder because the holder may be a class record under
    // construction as well as a placed cabinet. It has to be one of the four names; both callers
    // have ruled out family 0 beforehand.
    const Kind k = KindOfName(className);
    Graph* g = nullptr;
    if (k.family == 1) {
        g = NewFloorCabinetGraph(ReadHolderLook(holder, className));
    } else {
        g = NewGraph();
        const bool bench =
            HasProp(holder, &kp::WorkBenchType) && GetProp(holder, &kp::WorkBenchType) != 0;
        // Without a worktop both twins show the body's colour.
        AddRoundedOutline(g, holder, k, GetSurfaceRGB(holder, bench ? "WorkBench" : "CabinetBody"),
                          true);
    }
    AddOpenEndMarks(g, holder, k);
    return g;
}

Graph* MakeCornerCabinetFootprint(const PropertyHolder* holder, const char* className)
{
    const Kind k = KindOfName(className);
    // The footprint leaves out the fill and the open-end marks, so it stays the same whether the
    // cabinet is selected or not.
    if (k.family == 1) return MakeCabinetFootprintGraph(holder);
    Graph* g = NewGraph();
    AddRoundedOutline(g, holder, k, 0, false);
    return g;
}

namespace {

void Reshape(Snapper* cabinet)
{
    const Kind k = KindOfObj(cabinet);
    if (!k.family) return;
    const char* name = NameOf(k);
    Graph* second = MakeCornerCabinetFootprint(cabinet, name);
    PutObjGraphs(cabinet, MakeCornerCabinetPlanGraph(cabinet, name), second);
    // The present lists are handed in and come back as the same heads, so the results need not be
    // stored. The bounding box is invalidated last, once the new graphs are in place.
    MakeSnaps(cabinet->snap, cabinet, k);
    MakeAttaches(cabinet->attach, cabinet, k);
    InvalidateBoundBox(cabinet);
}

// The Inner twin stretches only where its runs join it (left, down), the Outer at left and up.
intptr_t Stretchable(Snapper* cabinet, Snap* snap)
{
    const Kind k = KindOfObj(cabinet);
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    if (k.family && name == &zn::right) return 0;
    if (k.family && name == (k.inner ? &zn::up : &zn::down)) return 0;
    // The other sides are left to the base class, looked up by its name. The slot of the object's
    // own class would be this function again. Without a base method the side can be stretched.
    auto parent =
        ClassSlot<intptr_t (*)(Snapper*, Snap*)>(kPkg, "CornerCabinetBase", kStdStretchable);
    return parent ? parent(cabinet, snap) : 1;
}

int32_t DoSnap(Snapper* cabinet, PointValue p, const SnapAngle* placement)
{
    if (!placement || !placement->attach || !placement->snap) return 0;
    const Kind k = KindOfObj(cabinet);
    Attach* a = placement->attach;
    const double ownerRot = a->obj ? a->obj->rot : 0;
    const bool wantInner = CornerCabinetWantsInner(placement->point, p, ownerRot, placement->angle,
                                                   GetSnapName(placement->snap));
    // A plain snap is made when the twin already fits, and also when the cabinet has any
    // connection: exchanging the object would concern its neighbours too.
    if (!k.family || wantInner == k.inner || CountConnects(cabinet) > 0)
        return SnapToAttach(cabinet, placement->snap, a, placement->angle, placement->point);
    // Outside an animation a cabinet on the wrong side is neither snapped nor exchanged. During
    // one, an InnerCornerCabinet1 dragged to the Outer side becomes an OuterCornerCabinet1; the
    // family never changes here.
    if (!IsAnimating(cabinet)) return 0;
    SnapperClass* twin = ClassNamed(NameOf({k.family, wantInner}));
    return twin && ReplaceAnimated(cabinet, p, placement->point, placement->angle, placement->snap,
                                   a, twin)
               ? 1
               : 0;
}

// ---- 3D ----

// The outline without its 0.01 cuts, counter-clockwise from the back left corner; the rounded
// corner in steps of the quality's size.
std::vector<PointValue> Outline(const PropertyHolder* h, Kind k, int32_t quality)
{
    const double w = W(h), d = D(h), r = std::min(w, d) - 0.01;
    const int steps = quality > 0 ? 16 : 6;
    std::vector<PointValue> pts;
    // Drops a point that falls on the previous one. The arc's ends can coincide with neighbouring
    // corners, and a side of length zero would make a degenerate face in the prism.
    auto add = [&](double x, double y) {
        if (pts.empty() || std::hypot(pts.back().x - x, pts.back().y - y) > 1e-9)
            pts.push_back({x, y});
    };
    // A quarter turn of steps + 1 points around the centre, ends included. The Inner arc goes from
    // (w - r, 0) to (w, r), the Outer one from (w, d - r) to (w - r, d).
    auto arc = [&](double cx, double cy, double from) {
        for (int i = 0; i <= steps; i++) {
            const double a = from + kPi / 2 * i / steps;
            add(cx + r * std::cos(a), cy + r * std::sin(a));
        }
    };
    add(0, 0);
    if (k.family == 2 && k.inner) {
        arc(w - r, r, -kPi / 2);
    } else {
        add(w, 0);
    }
    if (k.family == 2 && !k.inner)
        arc(w - r, d - r, 0);
    else
        add(w, d);
    // Where the second run ends on the Inner twin's front: its doors' edge.
    if (k.family == 2 && k.inner && w - std::min(w, d) > 1e-9) add(w - std::min(w, d), d);
    add(0, d);
    return pts;
}

// The outline as a closed prism from z0 up by h over the cabinet's underside.
void Prism(Snapper* cabinet, const SolidFrame& frame, const std::vector<PointValue>& pts, double z0,
           double h, const char* surface, pseq* parts)
{
    const int32_t n = static_cast<int32_t>(pts.size());
    // Clipping hands over empty polygons and the skirting may have no height; both end here
    // without a part, so callers need not check.
    if (n < 3 || h <= 0) return;
    std::vector<Point3Value> v;
    // The frame's z points down.
    for (const PointValue& p : pts) v.push_back({p.x, p.y, -z0});
    for (const PointValue& p : pts) v.push_back({p.x, p.y, -(z0 + h)});
    std::vector<std::vector<int32_t>> faces;
    std::vector<int32_t> bottom, top;
    // Vertices 0..n-1 form the bottom and n..2n-1 the top. The top is listed backwards so that the
    // two caps wind in opposite senses. For n = 4 the bottom is 0 1 2 3, the top 7 6 5 4, and the
    // last side 3 7 4 0.
    for (int32_t i = 0; i < n; i++) {
        bottom.push_back(i);
        top.push_back(2 * n - 1 - i);
        const int32_t j = (i + 1) % n;
        faces.push_back({i, n + i, n + j, j});
    }
    faces.push_back(bottom);
    faces.push_back(top);
    Obj3D prim = SolidMesh3D(frame, v, faces);
    if (prim) AppendPSeq(parts, reinterpret_cast<void*>(DressSolid3D(cabinet, prim, surface)));
}

// The rounded family: skirting, carcass and worktop over the outline; the cut family is a
// straight floor cabinet's body.
intptr_t Corner3D(Snapper* cabinet, int32_t quality)
{
    const Kind k = KindOfObj(cabinet);
    if (k.family != 2) return GetCabinet3D(cabinet, quality);
    const double height = GetRealPropOrZero(cabinet, &zcs::height);
    if (W(cabinet) <= 0 || D(cabinet) <= 0 || height <= 0) return 0;
    double skirt = GetRealPropOrZero(cabinet, &kp::SkirtingHeight);
    // A skirting outside 0..height counts as none, which keeps the carcass height positive.
    if (skirt < 0 || skirt >= height) skirt = 0;
    const bool bench =
        HasProp(cabinet, &kp::WorkBenchType) && GetProp(cabinet, &kp::WorkBenchType) != 0;
    const std::vector<PointValue> outline = Outline(cabinet, k, quality);
    // Doors once the cabinet is given some: the Outer twin's on its free right side, rounded
    // corner and front; the Inner twin's on the part of its front that the second run leaves.
    const int32_t doors = HasProp(cabinet, &kp::NrOfDoors)
                              ? static_cast<int32_t>(GetProp(cabinet, &kp::NrOfDoors))
                              : 0;
    const bool doorKind =
        HasProp(cabinet, &StdCommonProp::DoorType) && GetProp(cabinet, &StdCommonProp::DoorType);
    std::vector<PointValue> front;
    if (doors > 0 && doorKind) {
        // The Outer front is the outline without its first point, from (w, 0) round to (0, d). The
        // Inner front is an edge of the outline only because Outline adds the point (w - m, d);
        // EdgesOn matches edges by both ends and would otherwise find none. At 1.0 by 0.6 it runs
        // from x = 0.4 to 0; a remainder of 0.1 or less gets no doors.
        const double w = W(cabinet), d = D(cabinet), m = std::min(w, d);
        if (!k.inner)
            front.assign(outline.begin() + 1, outline.end());
        else if (w - m > 0.1)
            front = {{w - m, d}, {0, d}};
    }
    // One door gives one leaf and any higher number gives two.
    const int32_t leaves = front.empty() ? 0 : doors == 1 ? 1 : 2;
    return MakeFrontedBody(cabinet, {outline}, front, leaves, skirt, height, bench, quality);
}

// ---- the base ----

template <class Fn> Fn BaseSlot(int32_t slot) { return ClassSlot<Fn>(kPkg, "Base", slot); }

void Enter(Snapper* cabinet, PointValue p)
{
    // If either choice fails, nothing further happens, the base's own Enter included. The depth
    // must be settled before the next step copies it into the width: a chosen depth of 0.65 gives
    // 0.65 by 0.65, whatever width the class has.
    if (!ApplyCabinetHeightChoice(cabinet, kPkg) || !ApplyCabinetDepthChoice(cabinet, kPkg)) return;
    // A new corner cabinet starts square.
    PutRealProp(cabinet, &zcs::width, D(cabinet));
    // Creates the property on the object. It has to be set before the reshape, which reads it to
    // draw the marks.
    PutProp(cabinet, &kp::CabinetActive, 1);
    ReshapeObj(cabinet);
    if (auto parent = BaseSlot<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(cabinet, p);
}

// The marks show while the cabinet is selected: its picture is drawn again cleanly.
intptr_t SetActive(Snapper* cabinet, bool on)
{
    // The marks reach 0.2 beyond the footprint, so the extent changes with the flag. The old
    // picture and grid entry are removed while the old shape still stands; the new shape enters
    // the grid and is drawn only after the reshape.
    EraseSnapper(cabinet);
    FlushGridObj(cabinet);
    InvalidateBoundBox(cabinet);
    PutProp(cabinet, &kp::CabinetActive, on ? 1 : 0);
    ReshapeObj(cabinet);
    PutInGrid(cabinet);
    return RedrawSnapper(cabinet, 0);
}

intptr_t Selected(Snapper* cabinet, Snapper* other)
{
    // The base's handler runs first and its result is not used; the caller gets the result of the
    // redraw.
    if (auto parent = BaseSlot<void (*)(Snapper*, Snapper*)>(kStdSelectObjSelected))
        parent(cabinet, other);
    return SetActive(cabinet, true);
}

intptr_t Deselected(Snapper* cabinet, Snapper* other)
{
    if (auto parent = BaseSlot<void (*)(Snapper*, Snapper*)>(kStdSelectObjDeselected))
        parent(cabinet, other);
    return SetActive(cabinet, false);
}

// A depth stretch also moves the run joined at the front (Inner) or the back (Outer).
void MoveNeighbors(Snapper* cabinet, PointValue move, double angle, const void* snapName)
{
    BaseMoveNeighbors(cabinet, move, angle, snapName);
    if (snapName == &zn::up || snapName == &zn::down)
        MoveAttachConnected(cabinet, &zn::down, move, angle);
}

intptr_t Parts(Snapper* cabinet, ItemList* list)
{
    // All four kinds are listed under this one component and differ there by their size note.
    return AddCabinetSizeItem(cabinet, list, "CornerCabinet");
}

// One start value of a class; "real" chooses between PutRealProp and PutProp, so a whole number
// kept here as a double is converted before it is stored.
struct Default {
    EnumSym symbol;
    double value;
    bool real;
};

void InitCorner(const char* name)
{
    const Kind k = KindOfName(name);
    if (!k.family) return;
    // An Outer class derives from the Inner twin of its family. That is why the three slots are
    // set only on Inner classes: the Outer ones inherit them, and the methods tell the twins apart
    // by the class name.
    const char* parentName = k.inner ? "CornerCabinetBase" : NameOf({k.family, true});
    SnapperClass* parent = ClassNamed(parentName);
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    if (k.inner) {
        SetStdSlot(klass, kStdReshape, &Reshape);
        SetStdSlot(klass, kStdStretchable, &Stretchable);
        SetStdSlot(klass, kStdDoSnap, &DoSnap);
    }
    // Only the Outer twin of the cut family has a door (with its handle) to start with.
    const bool door = k.family == 1 && !k.inner;
    const Default defaults[] = {{&zcs::width, 0.6, true},
                                {&zcs::depth, 0.6, true},
                                {&zcs::height, 0.87, true},
                                {&zap::UpThick, 0.3, true},
                                {&zap::DownThick, 0.3, true},
                                {&kp::HasCabinetWall, 1, false},
                                {&kp::CabinetWallHeight, 0.3, true},
                                {&kp::WorkBenchType, 2, false},
                                {&kp::WorkBenchPosition, 0, false},
                                {&kp::HasCuttingBoard, 0, false},
                                {&kp::HandleType, door ? 3.0 : 0.0, false},
                                {&kp::NrOfSize1Drawers, 0, false},
                                {&kp::NrOfSize2Drawers, 0, false},
                                {&kp::NrOfSize3Drawers, 0, false},
                                {&kp::NrOfSize4Drawers, 0, false},
                                {&StdCommonProp::DoorType, door ? 1.0 : 0.0, false},
                                {&kp::NrOfDoors, door ? 1.0 : 0.0, false},
                                {&kp::NrOfDoorsOnEachRow, door ? 1.0 : 0.0, false},
                                {&kp::LeftHangedDoor, 0, false}};
    // The values and surfaces must be in the class before its graphs, snaps and attaches are made,
    // since these read width, depth, worktop kind and colours from the class record.
    for (const Default& d : defaults)
        if (d.real)
            PutRealProp(klass, d.symbol, d.value);
        else
            PutProp(klass, d.symbol, static_cast<intptr_t>(d.value));
    PutFloorCabinetSurfaces(klass);
    Graph* second = MakeCornerCabinetFootprint(klass, name);
    PutClassGraphs(klass, MakeCornerCabinetPlanGraph(klass, name), second);
    // Null lists select creation, so the heads of the new lists are returned and given to the
    // class.
    PutClassSnaps(klass, MakeSnaps(nullptr, klass, k), 0.9, MakeAttaches(nullptr, klass, k));
}

// An initialiser takes no argument, so the table index is built into a function of its own for
// each class.
template <int N> void InitNth() { InitCorner(kClasses[N].name); }
void (*const kInits[])() = {&InitNth<0>, &InitNth<1>, &InitNth<2>, &InitNth<3>};

}  // namespace

void InitCornerCabinetBaseClass()
{
    auto* base = static_cast<SnapperClass*>(GetClass(kPkg, "Base"));
    if (!base) return;
    // Reshape, Stretchable and DoSnap are missing from the base on purpose of structure: they need
    // a Kind, and the base's name has none.
    SnapperClass* klass = NewSnapperClass(kPkg, "CornerCabinetBase", base, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdSelectObjSelected, &Selected);
    SetStdSlot(klass, kStdSelectObjDeselected, &Deselected);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &FloorCabinetDrop);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdUpdateStateChange, &CabinetUpdateStateChange);
    SetStdSlot(klass, kSlotJoinAttachLines, &JoinFloorCabinetLines);
    SetStdSlot(klass, kSlotGet3D, &Corner3D);
    PutProp(klass, &zp::IsLeft, 0);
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

intptr_t MakeOutlineBody(Snapper* cabinet, const std::vector<PointValue>& outline, double skirt,
                         double height, bool worktop)
{
    // Without a front and leaves the body is only skirting, carcass and, if wanted, worktop; no
    // door or handle can arise.
    return MakeFrontedBody(cabinet, {outline}, {}, 0, skirt, height, worktop);
}

namespace {

bool Same(PointValue a, PointValue b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-9; }

// The part of a convex polygon where (p - a) . n >= c.
std::vector<PointValue> KeepSide(const std::vector<PointValue>& poly, PointValue a, PointValue n,
                                 double c)
{
    // Walks the edges, keeps each corner on the wanted side and adds the crossing point where an
    // edge changes sides. With distances 0.3 and -0.1 the crossing lies at t = 0.3 / 0.4 = 0.75 of
    // the edge. The normal n must have length 1 when c is not zero, because c is measured in its
    // units. Fewer than three remaining points give an empty polygon.
    std::vector<PointValue> out;
    auto add = [&](PointValue p) {
        if (out.empty() || !Same(out.back(), p)) out.push_back(p);
    };
    const size_t count = poly.size();
    for (size_t i = 0; i < count; i++) {
        const PointValue p = poly[i], q = poly[(i + 1) % count];
        const double dp = (p.x - a.x) * n.x + (p.y - a.y) * n.y - c;
        const double dq = (q.x - a.x) * n.x + (q.y - a.y) * n.y - c;
        if (dp >= -1e-12) add(p);
        if ((dp < -1e-12 && dq > 1e-12) || (dp > 1e-12 && dq < -1e-12)) {
            const double t = dp / (dp - dq);
            add({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
        }
    }
    if (out.size() > 1 && Same(out.front(), out.back())) out.pop_back();
    if (out.size() < 3) out.clear();
    return out;
}

// One straight piece of the front. The normal (-u.y, u.x) points inward only if the front runs in
// the same direction as the outline, which the matching in EdgesOn needs as well.
struct FrontEdge {
    PointValue a, u, n;     // start, direction, inward normal
    double at, length;      // along the whole front
    PointValue fromU, toU;  // the planes the edge's part of the doors lies between
    bool first, last;       // the front's ends
};

PointValue Plus(PointValue a, PointValue b) { return {a.x + b.x, a.y + b.y}; }
PointValue Minus(PointValue a) { return {-a.x, -a.y}; }

// The front's edges that are edges of the piece. Two edges of the front meet on their
// bisector; the front's ends are square to it.
std::vector<FrontEdge> EdgesOn(const std::vector<PointValue>& piece,
                               const std::vector<PointValue>& front)
{
    std::vector<FrontEdge> all;
    double at = 0;
    for (size_t j = 0; j + 1 < front.size(); j++) {
        const PointValue a = front[j], b = front[j + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        if (length < 1e-9) continue;
        const PointValue u {(b.x - a.x) / length, (b.y - a.y) / length};
        // "at" counts along the whole front, not per piece, so leaves are divided evenly even when
        // the front spans several pieces. Both limiting directions start as the edge's own, which
        // makes the front's ends square.
        all.push_back({a, u, {-u.y, u.x}, at, length, u, u, all.empty(), false});
        at += length;
    }
    if (!all.empty()) all.back().last = true;
    for (size_t j = 1; j < all.size(); j++) {
        // Neighbouring edges share one plane through their corner, so their door parts meet in a
        // mitre without gap or overlap. Directions (0, 1) and (-1, 0) give (-1, 1). The sum is not
        // of length 1, which is harmless as it is only used with an offset of 0.
        const PointValue bisector = Plus(all[j - 1].u, all[j].u);
        all[j - 1].toU = bisector;
        all[j].fromU = bisector;
    }
    std::vector<FrontEdge> edges;
    for (const FrontEdge& e : all)
        for (size_t i = 0; i < piece.size(); i++)
            if (Same(piece[i], e.a) && Same(piece[(i + 1) % piece.size()],
                                            {e.a.x + e.length * e.u.x, e.a.y + e.length * e.u.y})) {
                edges.push_back(e);
                break;
            }
    return edges;
}

}  // namespace

intptr_t MakeFrontedBody(Snapper* cabinet, const std::vector<std::vector<PointValue>>& pieces,
                         const std::vector<PointValue>& front, int32_t leaves, double skirt,
                         double height, bool worktop, int32_t quality)
{
    SolidFrame frame = GetSolidFrame(cabinet, 0, 0, 0, {0, 0, 0});
    // Replaces the frame's height by the level the cabinet stands on; every prism is measured up
    // from there.
    frame.origin.z = KitchenStandOnLevel(GetRealPropOrZero(cabinet, &zp::z));
    double total = 0;
    for (size_t j = 0; j + 1 < front.size(); j++)
        total += std::hypot(front[j + 1].x - front[j].x, front[j + 1].y - front[j].y);
    // A front without length has no room for leaves, and the divisions along it are skipped.
    if (total < 1e-9) leaves = 0;
    const double f = kCornerDoorThickness, h = height - skirt;
    pseq* parts = NewPSeq(8);
    auto prism = [&](const std::vector<PointValue>& pts, double z0, double high,
                     const char* surface) { Prism(cabinet, frame, pts, z0, high, surface, parts); };
    for (const std::vector<PointValue>& piece : pieces) {
        prism(piece, 0, skirt, "Skirting");
        const std::vector<FrontEdge> edges =
            leaves > 0 ? EdgesOn(piece, front) : std::vector<FrontEdge> {};
        std::vector<PointValue> carcass = piece;
        // The carcass is set back by the door's thickness along each door edge. The skirting and
        // the worktop keep the full piece.
        for (const FrontEdge& e : edges) carcass = KeepSide(carcass, e.a, e.n, f);
        prism(carcass, skirt, h, "CabinetBody");
        for (const FrontEdge& e : edges) {
            const PointValue b {e.a.x + e.length * e.u.x, e.a.y + e.length * e.u.y};
            // The layer of thickness f behind the edge. Both the normal and the offset are
            // negated, which turns "at least f deep" into "at most f deep".
            const std::vector<PointValue> strip = KeepSide(piece, e.a, Minus(e.n), -f);
            // Beside the doors at the front's ends the carcass comes up to the front.
            if (e.first) prism(KeepSide(strip, e.a, Minus(e.u), 0), skirt, h, "CabinetBody");
            if (e.last) prism(KeepSide(strip, b, e.u, 0), skirt, h, "CabinetBody");
            const std::vector<PointValue> part =
                KeepSide(KeepSide(strip, e.a, e.fromU, 0), b, Minus(e.toU), 0);
            // Each leaf's share of the edge.
            for (int32_t l = 0; l < leaves; l++) {
                // Leaves divide the total length and give up half a gap on each inner side only.
                // With a length of 1.2 and two leaves, the first runs from 0 to 0.6 less half a
                // gap and the second from 0.6 plus half a gap to 1.2.
                const double from = total * l / leaves + (l > 0 ? kCornerDoorGap / 2 : 0);
                const double to =
                    total * (l + 1) / leaves - (l + 1 < leaves ? kCornerDoorGap / 2 : 0);
                // A leaf may cover several edges of a rounded front and gets one prism on each. It
                // is cut only where it begins or ends within the edge; elsewhere the mitred part
                // is used whole.
                if (to <= e.at + 1e-9 || from >= e.at + e.length - 1e-9) continue;
                std::vector<PointValue> door = part;
                if (from > e.at + 1e-9) door = KeepSide(door, e.a, e.u, from - e.at);
                if (to < e.at + e.length - 1e-9) door = KeepSide(door, e.a, Minus(e.u), e.at - to);
                prism(door, skirt, h, "Door");
            }
        }
        // The worktop lies on top of the height, not within it: the default 0.87 ends at 0.90.
        if (worktop) prism(piece, height, 0.03, "WorkBench");
    }
    // Handles stand out of the front: a pair meets in the middle, a single leaf opens away from
    // its hinge (the front runs from the viewer's left to the right). A cabinet without a handle
    // type of its own (the curved corners) has the plain one.
    const bool handles =
        quality > 0 && leaves > 0 &&
        (!HasProp(cabinet, &kp::HandleType) || GetProp(cabinet, &kp::HandleType) != 0) &&
        h > kCornerHandle + 0.05;
    const bool leftHung =
        HasProp(cabinet, &kp::LeftHangedDoor) && GetProp(cabinet, &kp::LeftHangedDoor) != 0;
    for (int32_t l = 0; handles && l < leaves; l++) {
        const double from = total * l / leaves, to = total * (l + 1) / leaves;
        // Of two leaves the first has its handle near its end and the second near its start. A
        // single leaf hung on the left has it near its end, otherwise near its start.
        const bool nearEnd = leaves == 2 ? l == 0 : leftHung;
        const double at = nearEnd ? to - kCornerHandleInset : from + kCornerHandleInset;
        double along = 0;
        for (size_t j = 0; j + 1 < front.size(); j++) {
            const PointValue a = front[j], b = front[j + 1];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // Steps along the front to the edge that holds the handle. The last edge also takes a
            // position that rounding has put beyond the total, and the clamp below brings it back
            // onto the edge.
            if (length < 1e-9 || (at > along + length && j + 2 < front.size())) {
                along += length;
                continue;
            }
            const PointValue u {(b.x - a.x) / length, (b.y - a.y) / length}, n {-u.y, u.x};
            const double t = std::clamp(at - along, 0.0, length);
            const PointValue p {a.x + t * u.x, a.y + t * u.y};
            const double half = 0.01, out = 0.02;
            // s runs along the front and o out of it, against the inward normal. The handle is
            // 0.02 wide, stands 0.02 out and touches the front with its back.
            auto pt = [&](double s, double o) {
                return PointValue {p.x + s * u.x - o * n.x, p.y + s * u.y - o * n.y};
            };
            prism({pt(-half, out), pt(half, out), pt(half, 0), pt(-half, 0)},
                  height - 0.05 - kCornerHandle, kCornerHandle, "Handle");
            break;
        }
    }
    // An empty sequence gives body 0. The sequence is only a collector and is deleted here in
    // either case.
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

int32_t FloorCornerKindOf(const Snapper* obj)
{
    // Goes by the exact class: 0 for anything but the four, 1 for Inner, 2 for Outer, in both
    // families.
    const Kind k = KindOfObj(obj);
    return !k.family ? 0 : k.inner ? 1 : 2;
}

int32_t IsFloorCornerCabinet(Snapper* obj)
{
    // Goes by inheritance, so an object of another class derived from the base answers 1 here but
    // 0 in FloorCornerKindOf.
    auto* base = ClassNamed("CornerCabinetBase");
    return obj && base && IsInstanceOf(base, obj) ? 1 : 0;
}

void (*GetCornerCabinetInit(const char* name))()
{
    // The name is compared directly and must not be null, unlike in KindOfName; an unknown name
    // gives null.
    for (size_t i = 0; i < std::size(kClasses); i++)
        if (!std::strcmp(kClasses[i].name, name)) return kInits[i];
    return nullptr;
}
