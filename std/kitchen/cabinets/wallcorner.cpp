// The wall corner cabinets with a straight front and their base.
#include "std/kitchen/cabinets/wallcorner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/hash.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/cabinets/corner.h"
#include "std/kitchen/class/snapper/base.h"
#include "std/kitchen/geometry/choices.h"
#include "std/kitchen/geometry/pen.h"
#include "std/kitchen/geometry/plan.h"
#include "std/kitchen/symbols.h"

ZR_SOURCE_NAME("std/kitchen/cabinets/wallcorner");

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr double kPi = 3.141592653589793;
constexpr double kDeg = 180 / kPi;

namespace kp = KitchenProp;
namespace ks = KitchenSnap;

struct Kind {
    int family;  // 1 straight front, 2 rounded corner
    bool inner;
};
const struct {
    const char* name;
    Kind kind;
} kClasses[] = {{"InnerWallCornerCabinet1", {1, true}},
                {"OuterWallCornerCabinet1", {1, false}},
                {"InnerWallCornerCabinet2", {2, true}},
                {"OuterWallCornerCabinet2", {2, false}}};

const char* NameOf(Kind k)
{
    for (const auto& c : kClasses)
        if (c.kind.family == k.family && c.kind.inner == k.inner) return c.name;
    return "";
}
Kind KindOfName(const char* name)
{
    for (const auto& c : kClasses)
        if (name && !std::strcmp(c.name, name)) return c.kind;
    return {0, false};
}
// The snap that lands on a floor corner cabinet's corner.
EnumSym CornerSnap(Kind k) { return k.family == 2 ? &zn::center : &zn::upRight; }

SnapperClass* ClassNamed(const char* name)
{
    return static_cast<SnapperClass*>(GetClass(kPkg, name));
}

// By the exact class; family 0 for any other.
Kind KindOf(const Snapper* obj)
{
    return obj && obj->klass ? KindOfName(ObjClass(obj)->name) : Kind {0, false};
}

double W(const PropertyHolder* h) { return GetRealPropOrZero(h, &zcs::width); }
double D(const PropertyHolder* h) { return GetRealPropOrZero(h, &zcs::depth); }
double K(const PropertyHolder* h) { return GetRealPropOrZero(h, &kp::WallCornerCabinetDepth); }

// ---- outline and plan ----

constexpr int kArcSteps = 16;

// The rounded family's corner: a quarter circle of radius r about c from heading a (degrees)
// turning left, in steps.
void AddArc(std::vector<PointValue>* p, PointValue c, double r, double from)
{
    for (int i = 0; i <= kArcSteps; i++) {
        const double a = (from - 90 + 90.0 * i / kArcSteps) / kDeg;
        p->push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
}
void AddIfApart(std::vector<PointValue>* p, PointValue q)
{
    if (p->empty() || std::hypot(p->back().x - q.x, p->back().y - q.y) >= 1e-10) p->push_back(q);
}

// The outer rounded twin's corner arc, from the right side to the front.
std::vector<PointValue> FrontArc(const PropertyHolder* h)
{
    const double w = W(h), d = D(h), r = std::min(w, d) - 0.01;
    std::vector<PointValue> arc;
    AddArc(&arc, {w - r, d - r}, r, 90);
    return arc;
}

std::vector<PointValue> OutlinePoints(const PropertyHolder* h, Kind kind)
{
    const double w = W(h), d = D(h), k = K(h), r = std::min(w, d) - 0.01;
    const bool inner = kind.inner;
    if (kind.family == 2) {
        std::vector<PointValue> p;
        for (PointValue q : {PointValue {0, inner ? k / 2 : d / 2}, {0, 0.01}, {0.01, 0}})
            AddIfApart(&p, q);
        if (inner) {
            AddIfApart(&p, {w - r, 0});
            std::vector<PointValue> arc;
            AddArc(&arc, {w - r, r}, r, 0);
            for (PointValue q : arc) AddIfApart(&p, q);
            for (PointValue q : {PointValue {w, d - 0.01},
                                 {w - 0.01, d},
                                 {w - k + 0.01, d},
                                 {w - k, d - 0.01},
                                 {0.01, k},
                                 {0, k - 0.01}})
                AddIfApart(&p, q);
        } else {
            for (PointValue q : {PointValue {w - 0.01, 0}, {w, 0.01}, {w, d - r}})
                AddIfApart(&p, q);
            for (PointValue q : FrontArc(h)) AddIfApart(&p, q);
            for (PointValue q : {PointValue {0.01, d}, {0, d - 0.01}}) AddIfApart(&p, q);
        }
        return p;
    }
    if (inner)
        return {{0, k / 2},        {0, 0.01},     {0.01, 0},     {w - 0.01, 0},
                {w, 0.01},         {w, d - 0.01}, {w - 0.01, d}, {w - k + 0.01, d},
                {w - k, d - 0.01}, {0.01, k},     {0, k - 0.01}};
    std::vector<PointValue> p = {{0, d - k / 2}, {0, 0.01}, {0.01, 0}, {w - 0.01, 0}, {w, 0.01}};
    if (d > k && d - k >= 1e-10) {
        p.push_back({w, d - k});
        p.push_back({w - k, d});
    } else {
        p.push_back({w - k + 0.02, k - 0.01});
    }
    p.push_back({0.01, d});
    p.push_back({0, d - 0.01});
    return p;
}

// The points as a closed pen path of straight steps, in the cabinet's frame.
Graph* AddOutline(Graph* g, const std::vector<PointValue>& pts)
{
    std::vector<PenStep> steps;
    for (size_t i = 1; i < pts.size(); i++) {
        const double dx = pts[i].x - pts[i - 1].x, dy = pts[i].y - pts[i - 1].y;
        const double length = std::hypot(dx, dy);
        if (length >= 1e-10) steps.push_back(Line(std::atan2(dy, dx) * kDeg, length));
    }
    return AddPenPath(g, 0, 0, pts[0].x, pts[0].y, steps);
}

Graph* PlanGraph(const PropertyHolder* h, Kind kind, bool doors)
{
    const bool inner = kind.inner;
    Graph* g = NewGraph();
    Graph* outline = AddOutline(g, OutlinePoints(h, kind));
    if (!doors) return g;
    const bool top = HasProp(h, &kp::WorkBenchType) && GetProp(h, &kp::WorkBenchType) != 0;
    SetGraphFillColor(outline, GetSurfaceRGB(h, top ? "TopBoard" : "CabinetBody"));
    const auto count = [&](EnumSym s) {
        return HasProp(h, s) ? static_cast<int32_t>(GetProp(h, s)) : 0;
    };
    const int32_t n = count(&kp::NrOfDoors);
    // The rounded outer twin has no straight front to hang doors on.
    if (n <= 0 || (kind.family == 2 && !inner)) return g;
    const double w = W(h), d = D(h), k = K(h);
    const PointValue at = inner ? PointValue {0.01, k} : PointValue {w - k, d};
    const double rot = inner ? std::atan2(d - k - 0.01, w - k - 0.01) : -kPi / 4;
    const double length = inner ? std::hypot(w - k - 0.01, d - k - 0.01) : std::hypot(k, k);
    Graph* sub = AddSubGraphScaled(g, at.x, at.y, rot, 1, &gd::None);
    AppendGraph(sub, NewCabinetDoorsGraph(
                         length, 0, count(&StdCommonProp::DoorType), count(&kp::HandleType),
                         GetSurfaceRGB(h, "Door"), GetSurfaceRGB(h, "Handle"),
                         count(&kp::NrOfDoorsOnEachRow) == 1, count(&kp::LeftHangedDoor), 0, n));
    return g;
}

// ---- snaps and attaches ----

Snap* MakeSnaps(Snap* list, const PropertyHolder* h, Kind kind)
{
    if (list) BeginSnapReshape(list);
    const bool inner = kind.inner;
    const double w = W(h), d = D(h), k = K(h);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    if (kind.family == 2) {
        Snap* left =
            NewSnapXY(kPkg, stretch, nullptr, 0, 0.1, kPi, &ks::WallCabinetLeft, &zn::left);
        PutSnapNoStationary(left, 1);
        PutSnapDrawPos(left, PointValue {0, inner ? k / 2 : d / 2});
        Snap* right = NewSnapXY(kPkg, stretch, left, w, 0.1, 0, nullptr, &zn::right);
        PutSnapDrawPos(right, PointValue {w, d / 2});
        Snap* up = NewSnapXY(kPkg, stretch, right, 0.1, 0, 3 * kPi / 2,
                             inner ? nullptr : &ks::WallCabinetRight, &zn::up);
        PutSnapDrawPos(up, PointValue {w / 2, 0});
        Snap* down = NewSnapXY(kPkg, stretch, up, w - 0.1, d, kPi / 2,
                               inner ? &ks::WallCabinetRight : nullptr, &zn::down);
        PutSnapDrawPos(down, PointValue {inner ? w - k / 2 : w / 2, d});
        PutSnapNoStationary(inner ? down : up, 1);
        Snap* corner = NewSnapXY(kPkg, GetBasicSnapClass(), down, inner ? 2 * w / 3 : 0,
                                 inner ? d / 3 : 0, inner ? 7 * kPi / 4 : 5 * kPi / 4,
                                 inner ? &ks::InnerCorner : &ks::OuterCorner, &zn::center);
        if (!list)
            for (Snap* s : {right, inner ? up : down, corner}) PutSnapShowSymbol(s, 1);
        return list ? list : left;
    }
    Snap* left = NewSnapXY(kPkg, stretch, nullptr, 0, inner ? 0.1 : d - k + 0.1, kPi,
                           &ks::WallCabinetLeft, &zn::left);
    PutSnapNoStationary(left, 1);
    PutSnapDrawPos(left, PointValue {0, inner ? k / 2 : d - k / 2});
    Snap* right = NewSnapXY(kPkg, stretch, left, w, d / 2, 0, nullptr, &zn::right);
    Snap* up = NewSnapXY(kPkg, stretch, right, inner ? w / 2 : w - k + 0.1, 0, 3 * kPi / 2,
                         inner ? nullptr : &ks::WallCabinetRight, &zn::up);
    if (!inner) {
        PutSnapNoStationary(up, 1);
        PutSnapDrawPos(up, PointValue {w - k / 2, 0});
    }
    Snap* down = NewSnapXY(kPkg, stretch, up, inner ? w - 0.1 : w / 2, d, kPi / 2,
                           inner ? &ks::WallCabinetRight : nullptr, &zn::down);
    if (inner) {
        PutSnapNoStationary(down, 1);
        PutSnapDrawPos(down, PointValue {w - k / 2, d});
    }
    Snap* corner = NewSnapXY(kPkg, GetBasicSnapClass(), down, inner ? w : 0, 0,
                             inner ? 7 * kPi / 4 : 5 * kPi / 4,
                             inner ? &ks::InnerCorner : &ks::OuterCorner, &zn::upRight);
    if (!list) {
        PutSnapShowSymbol(corner, 1);
        if (!inner) {
            PutSnapShowSymbol(right, 1);
            PutSnapShowSymbol(down, 1);
        }
    }
    return list ? list : left;
}

Attach* Point(Attach* prev, Attach* list, EnumSym name, double x, double y, double angle,
              EnumSym type)
{
    Attach* a = AttachPointXY(prev, name, x, y, type);
    if (!list && a) AttachAngleXY(a, x, y, angle, nullptr);
    return a;
}

Attach* MakeAttaches(Attach* list, const PropertyHolder* h, Kind kind)
{
    if (list) BeginAttachReshape(list);
    const bool inner = kind.inner;
    const double w = W(h), d = D(h), k = K(h);
    if (kind.family == 2) {
        Attach* first = Point(nullptr, list, &zn::left, 0, 0.1, kPi, &ks::WallCabinetRight);
        Attach* last = Point(first, list, &zn::right, w, 0.1, 0, nullptr);
        last =
            Point(last, list, &zn::up, 0.1, 0, 3 * kPi / 2, inner ? nullptr : &ks::WallCabinetLeft);
        last = Point(last, list, &zn::down, w - 0.1, d, kPi / 2,
                     inner ? &ks::WallCabinetLeft : nullptr);
        if (inner) {
            last = AttachLineXY(last, &KitchenZname::WallCabinetFront, 0.01, k, w - k - 0.01,
                                d - 0.02, std::atan2(d - k - 0.02, w - k - 0.02) - kPi / 2, 0,
                                &ks::WallCabinetFront);
        } else {
            // Along the drawn corner arc itself, so that lights stay on the front as it is
            // stretched.
            const std::vector<PointValue> arc = FrontArc(h);
            Curve* curve = NewCurve(static_cast<int>(arc.size()), 0.1);
            for (auto q = arc.rbegin(); q != arc.rend(); ++q) AddCurvePoint(curve, q->x, q->y);
            last = AttachCurve(last, &KitchenZname::WallCabinetFront, curve, 0, 0, 0, 0, 0,
                               &ks::WallCabinetFront);
            DeleteCurve(curve);
        }
        if (last) PutAttachZGroup(last, &KitchenZgroup::WallCabinetFront);
        AppendAttachList(last, MakeDrawAttaches(0, w, d), list);
        if (list) EndAttachReshape();
        return list ? list : first;
    }
    Attach* first =
        Point(nullptr, list, &zn::left, 0, inner ? 0.1 : d - k + 0.1, kPi, &ks::WallCabinetRight);
    Attach* last = Point(first, list, &zn::right, w, d / 2, 0, nullptr);
    last = Point(last, list, &zn::up, inner ? w / 2 : w - k + 0.1, 0, 3 * kPi / 2,
                 inner ? nullptr : &ks::WallCabinetLeft);
    last = Point(last, list, &zn::down, inner ? w - 0.1 : w / 2, d, kPi / 2,
                 inner ? &ks::WallCabinetLeft : nullptr);
    // The front takes the cabinet lights, as a straight wall cabinet's does.
    if (inner)
        last = AttachLineXY(last, &KitchenZname::WallCabinetFront, 0.01, k, w - k - 0.01, d - 0.02,
                            std::atan2(d - k - 0.02, w - k - 0.02) - kPi / 2, 0,
                            &ks::WallCabinetFront);
    else
        last = AttachLineXY(last, &KitchenZname::WallCabinetFront, w - k + 0.1, d - 0.1, w - 0.1,
                            d - k + 0.1, -3 * kPi / 4, 0, &ks::WallCabinetFront);
    if (last) PutAttachZGroup(last, &KitchenZgroup::WallCabinetFront);
    AppendAttachList(last, MakeDrawAttaches(0, w, d), list);
    if (list) EndAttachReshape();
    return list ? list : first;
}

// ---- slots ----

void Reshape(Snapper* cabinet)
{
    const Kind kind = KindOf(cabinet);
    if (!kind.family) return;
    Graph* footprint = PlanGraph(cabinet, kind, false);
    PutObjGraphs(cabinet, PlanGraph(cabinet, kind, true), footprint);
    MakeSnaps(cabinet->snap, cabinet, kind);
    MakeAttaches(cabinet->attach, cabinet, kind);
    InvalidateBoundBox(cabinet);
}

template <class Fn> Fn BaseSlot(const char* name, int32_t slot)
{
    return ClassSlot<Fn>(kPkg, name, slot);
}

void Enter(Snapper* cabinet, PointValue p)
{
    // A refused field has shown its notice; the cabinet goes on with the sizes it has.
    ApplyWallCabinetHeightChoice(cabinet, kPkg);
    ApplyWallCabinetDepthChoice(cabinet, kPkg);
    const double c = D(cabinet);
    ApplyCabinetDepthChoice(cabinet, kPkg);
    const double e = D(cabinet);
    PutRealProp(cabinet, &kp::WallCornerCabinetDepth, c);
    PutRealProp(cabinet, &kp::InnerWallCornerCabinetSaveW, e);
    PutRealProp(cabinet, &kp::InnerWallCornerCabinetSaveD, e);
    PutRealProp(cabinet, &kp::OuterWallCornerCabinetSaveW, c);
    PutRealProp(cabinet, &kp::OuterWallCornerCabinetSaveD, c);
    const bool inner = KindOf(cabinet).inner;
    PutRealProp(cabinet, &zcs::width, inner ? e : c);
    PutRealProp(cabinet, &zcs::depth, inner ? e : c);
    ReshapeObj(cabinet);
    if (auto parent = BaseSlot<void (*)(Snapper*, PointValue)>("WallCornerCabinetBase", kStdEnter))
        parent(cabinet, p);
}

void StretchBreak(Snapper* cabinet, Snap* snap)
{
    BaseStretchBreakObj(cabinet, snap);
    const Kind kind = KindOf(cabinet);
    if (kind.family && kind.inner) BreakSnapNameConnect(cabinet, CornerSnap(kind));
}

void StretchMend(Snapper* cabinet, Snap* snap, int32_t flag)
{
    BaseStretchMendObj(cabinet, snap, flag);
    const Kind kind = KindOf(cabinet);
    if (kind.family && kind.inner) MendSnapNameConnect(cabinet, CornerSnap(kind));
}

// Lights on the straight front keep the size; the inner one over a floor corner keeps its wings;
// the rounded family stretches only at its left side and front.
intptr_t Stretchable(Snapper* cabinet, Snap* snap)
{
    const Kind kind = KindOf(cabinet);
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    const bool sideOrBack = name == &zn::right || name == &zn::up;
    if (kind.family == 2 && sideOrBack) return 0;
    if (kind.family == 1) {
        if (GetAttachNameConnect(cabinet, &KitchenZname::WallCabinetFront)) return 0;
        if (kind.inner && sideOrBack && GetSnapNameConnect(cabinet, &zn::upRight)) return 0;
    }
    auto parent = BaseSlot<intptr_t (*)(Snapper*, Snap*)>("WallCornerCabinetBase", kStdStretchable);
    return parent ? parent(cabinet, snap) : 1;
}

// The outer twin's chamfer needs sides longer than the wings: a smaller size becomes the wing's
// depth and 5 mm; then the usual rounding and bounds apply.
void LimitSize(Snapper* cabinet, double* value, int32_t slot)
{
    if (*value < K(cabinet)) *value = K(cabinet) + 0.005;
    auto* rect = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    auto parent =
        rect ? reinterpret_cast<void (*)(Snapper*, double*)>(ClassSlots(rect)[slot]) : nullptr;
    if (parent) parent(cabinet, value);
}
void LimitWidth(Snapper* cabinet, double* value) { LimitSize(cabinet, value, kStdLimitWidth); }
void LimitDepth(Snapper* cabinet, double* value) { LimitSize(cabinet, value, kStdLimitDepth); }

int32_t DoSnap(Snapper* cabinet, PointValue p, const SnapAngle* placement)
{
    if (!placement || !placement->attach || !placement->snap) return 0;
    Attach* a = placement->attach;
    const EnumSym name = GetSnapName(placement->snap);
    bool wantInner = CornerCabinetWantsInner(placement->point, p, a->obj ? a->obj->rot : 0,
                                             placement->angle, name);
    if (Snapper* below = FindFloorCornerBelow(cabinet)) wantInner = FloorCornerKindOf(below) == 1;
    const Kind kind = KindOf(cabinet);
    if (!kind.family || wantInner == kind.inner || CountConnects(cabinet) > 0 ||
        name == CornerSnap(kind))
        return SnapToAttach(cabinet, placement->snap, a, placement->angle, placement->point);
    // Each kind comes back with the size it had.
    const EnumSym keepW =
        wantInner ? &kp::OuterWallCornerCabinetSaveW : &kp::InnerWallCornerCabinetSaveW;
    const EnumSym keepD =
        wantInner ? &kp::OuterWallCornerCabinetSaveD : &kp::InnerWallCornerCabinetSaveD;
    const EnumSym takeW =
        wantInner ? &kp::InnerWallCornerCabinetSaveW : &kp::OuterWallCornerCabinetSaveW;
    const EnumSym takeD =
        wantInner ? &kp::InnerWallCornerCabinetSaveD : &kp::OuterWallCornerCabinetSaveD;
    const double w = GetRealPropOrZero(cabinet, takeW), d = GetRealPropOrZero(cabinet, takeD);
    PutRealProp(cabinet, keepW, W(cabinet));
    PutRealProp(cabinet, keepD, D(cabinet));
    PutRealProp(cabinet, &zcs::width, w);
    PutRealProp(cabinet, &zcs::depth, d);
    if (!IsAnimating(cabinet)) return 0;
    SnapperClass* twin = ClassNamed(NameOf({kind.family, wantInner}));
    return twin && ReplaceAnimated(cabinet, p, placement->point, placement->angle, placement->snap,
                                   a, twin)
               ? 1
               : 0;
}

intptr_t Parts(Snapper* cabinet, ItemList* list)
{
    return AddCabinetSizeItem(cabinet, list, "WallCornerCabinet");
}

// The doors of the plan on the diagonal or the chamfer, the rounded outer twin's one door on its
// corner arc.
intptr_t Body3D(Snapper* cabinet, int32_t quality)
{
    const Kind kind = KindOf(cabinet);
    const double height = GetRealPropOrZero(cabinet, &zcs::height);
    const double w = W(cabinet), d = D(cabinet), k = K(cabinet);
    if (!kind.family || w <= 0 || d <= 0 || height <= 0) return 0;
    const int32_t n = HasProp(cabinet, &kp::NrOfDoors)
                          ? static_cast<int32_t>(GetProp(cabinet, &kp::NrOfDoors))
                          : 0;
    const bool onePerRow =
        HasProp(cabinet, &kp::NrOfDoorsOnEachRow) && GetProp(cabinet, &kp::NrOfDoorsOnEachRow) == 1;
    std::vector<PointValue> front;
    int32_t leaves = n <= 0 ? 0 : onePerRow || n == 1 ? 1 : 2;
    if (kind.inner) {
        front = {{w - k, d - 0.01}, {0.01, k}};
    } else if (kind.family == 1) {
        // As the outline chamfers the corner: from the right side to the front, or across the
        // whole corner when the cabinet is no deeper than its wings.
        if (d > k && d - k >= 1e-10)
            front = {{w, d - k}, {w - k, d}};
        else
            front = {{w, 0.01}, {w - k + 0.02, k - 0.01}};
    } else {
        front = FrontArc(cabinet);
        leaves = 1;
    }
    return MakeFrontedBody(cabinet, {OutlinePoints(cabinet, kind)}, front,
                           front.empty() ? 0 : leaves, 0, height, false, quality);
}

struct Default {
    EnumSym symbol;
    double value;
    bool real;
};

void InitClass(const char* name)
{
    const Kind kind = KindOfName(name);
    if (!kind.family) return;
    const bool inner = kind.inner;
    SnapperClass* parent =
        ClassNamed(inner ? "WallCornerCabinetBase" : NameOf({kind.family, true}));
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    if (inner) {
        SetStdSlot(klass, kStdReshape, &Reshape);
        SetStdSlot(klass, kStdEnter, &Enter);
        SetStdSlot(klass, kStdStretchBreakObj, &StretchBreak);
        SetStdSlot(klass, kStdStretchMendObj, &StretchMend);
        SetStdSlot(klass, kStdStretchable, &Stretchable);
        SetStdSlot(klass, kStdDoSnap, &DoSnap);
    } else if (kind.family == 1) {
        SetStdSlot(klass, kStdLimitWidth, &LimitWidth);
        SetStdSlot(klass, kStdLimitDepth, &LimitDepth);
    }
    const double size = inner ? 0.6 : 0.33;
    std::vector<Default> defaults = {{&zcs::width, size, true},
                                     {&zcs::depth, size, true},
                                     {&zcs::height, 0.86, true},
                                     {&zp::z, 2.70 - 0.86, true},
                                     {&kp::WallCornerCabinetDepth, 0.33, true},
                                     {&kp::InnerWallCornerCabinetSaveW, size, true},
                                     {&kp::InnerWallCornerCabinetSaveD, size, true},
                                     {&kp::OuterWallCornerCabinetSaveW, 0.33, true},
                                     {&kp::OuterWallCornerCabinetSaveD, 0.33, true},
                                     {&kp::HasCabinetWall, 0, false},
                                     {&kp::WorkBenchType, 2, false},
                                     {&kp::WorkBenchPosition, 0, false},
                                     {&kp::HandleType, 3, false},
                                     {&StdCommonProp::DoorType, 1, false},
                                     {&kp::NrOfDoors, 2, false},
                                     {&kp::NrOfDoorsOnEachRow, 2, false},
                                     {&kp::LeftHangedDoor, 0, false}};
    if (inner && kind.family == 1)
        defaults.insert(defaults.end(), {{&kp::HasTopDoor, 0, false},
                                         {&kp::TopDoorHeight, 0.32, true},
                                         {&kp::IsTopDoorHandleDown, 1, false}});
    for (const Default& d : defaults)
        if (d.real)
            PutRealProp(klass, d.symbol, d.value);
        else
            PutProp(klass, d.symbol, static_cast<intptr_t>(d.value));
    PutWallCabinetSurfaces(klass);
    Graph* footprint = PlanGraph(klass, kind, false);
    PutClassGraphs(klass, PlanGraph(klass, kind, true), footprint);
    PutClassSnaps(klass, MakeSnaps(nullptr, klass, kind), 0.9, MakeAttaches(nullptr, klass, kind));
}

template <int N> void InitNth() { InitClass(kClasses[N].name); }
void (*const kInits[])() = {&InitNth<0>, &InitNth<1>, &InitNth<2>, &InitNth<3>};

}  // namespace

Snapper* FindFloorCornerBelow(Snapper* cabinet)
{
    View* view = cabinet ? GetObjView(cabinet) : nullptr;
    if (!view) return nullptr;
    // The box round the turned footprint.
    const double w = W(cabinet), d = D(cabinet);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const PointValue c : {PointValue {0, 0}, {w, 0}, {w, d}, {0, d}}) {
        const PointValue g = TransformObjPos(cabinet, c);
        x0 = std::min(x0, g.x);
        y0 = std::min(y0, g.y);
        x1 = std::max(x1, g.x);
        y1 = std::max(y1, g.y);
    }
    const RectValue box {x0, y0, static_cast<float>(x1 - x0), static_cast<float>(y1 - y0)};
    HashTable* found = NewHash(256);
    GetGridObjsInRect(view, found, box);
    const PointValue centre = TransformObjPos(cabinet, PointValue {w / 2, d / 2});
    Snapper* best = nullptr;
    double bestDistance = 0;
    for (int b = 0; b <= found->mask; b++)
        for (auto* l = static_cast<HashLink*>(found->buckets[b]); l; l = l->next) {
            auto* obj = reinterpret_cast<Snapper*>(l->key);
            const int32_t kind = FloorCornerKindOf(obj);
            if (!kind || obj == cabinet) continue;
            const PointValue c = TransformObjPos(obj, PointValue {W(obj) / 2, D(obj) / 2});
            const double distance = std::hypot(c.x - centre.x, c.y - centre.y);
            // Nearest first; of two as near the inner one, whatever the set's order.
            const bool nearer =
                !best || distance < bestDistance - 1e-9 ||
                (distance < bestDistance + 1e-9 && kind == 1 && FloorCornerKindOf(best) != 1);
            if (nearer) {
                best = obj;
                bestDistance = distance;
            }
        }
    DeleteHash(found);
    return best;
}

void InitWallCornerCabinetBaseClass()
{
    auto* base = static_cast<SnapperClass*>(GetClass(kPkg, "Base"));
    if (!base) return;
    SnapperClass* klass = NewSnapperClass(kPkg, "WallCornerCabinetBase", base, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdDrop, &WallCabinetDrop);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kStdLoaded, &WallCabinetLoaded);
    SetStdSlot(klass, kSlotGet3D, &Body3D);
    for (const Default& d : {Default {&zcs::minWidth, 0.2, true},
                             {&zcs::maxWidth, 1.2, true},
                             {&zcs::stepWidth, 0.01, true},
                             {&zcs::minDepth, 0.2, true},
                             {&zcs::maxDepth, 1.2, true},
                             {&zcs::stepDepth, 0.01, true}})
        PutRealProp(klass, d.symbol, d.value);
}

void (*GetWallCornerCabinetInit(const char* name))()
{
    for (size_t i = 0; i < std::size(kClasses); i++)
        if (!std::strcmp(kClasses[i].name, name)) return kInits[i];
    return nullptr;
}
