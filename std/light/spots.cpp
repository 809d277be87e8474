// The spot rack and its spots.
#include "std/light/spots.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/parts.h"
#include "std/common/solids/solid.h"
#include "std/common/stdsyms.h"
#include "std/light/ceiling.h"
#include "std/light/init.h"
#include "std/light/lampkit.h"
#include "std/light/lightdialog.h"
#include "std/superdraw/measure/snap.h"

// Draws, snaps, lights and builds a rack of two rails and the spots hung on it. A connected pair
// shares one height: SpotConnected takes it from the rack, SpotReshape hands a changed spot height
// to the rack, and RackStateChanged passes the rack's height to its connected spots. Selecting a
// spot sets its State, which makes SpotGraph draw the lit circle whose radius the handle of
// SpotSnapClass drags. InitSpotClass creates that snap class when it is not there yet, since
// SpotSnaps looks it up by name.
ZR_SOURCE_NAME("std/light/spots");

namespace {

constexpr const char* kPkg = "StdCommonLight";
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kDeg10 = 0.17453292519943295;
// The lamp hangs this far below its mounting height.
constexpr double kHang = 0.24;

namespace sp = StdCommonProp;

double Real(const PropertyHolder* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
double W(const PropertyHolder* h) { return Real(h, &zcs::width); }
double D(const PropertyHolder* h) { return Real(h, &zcs::depth); }

// Racks join end to end by this type, spots hang on the rail by RackType; two types keep the two
// joints apart.
EnumSym RackRackType() { return SpotRackRackSnapType(); }
EnumSym RackType() { return SpotRackSnapType(); }

SnapperClass* SpotClass() { return static_cast<SnapperClass*>(GetClass(kPkg, "Spot")); }
bool IsSpot(const Snapper* obj)
{
    SnapperClass* spot = SpotClass();
    return obj && spot && IsInstanceOf(spot, obj);
}

template <class Fn> Fn ParentOf(const char* parent, int32_t slot)
{
    return ClassSlot<Fn>("ZR", parent, slot);
}

void Part(Snapper* lamp, pseq* parts, Obj3D prim, const char* surface)
{
    if (!prim) return;
    if (surface) DressSolid3D(lamp, prim, surface);
    NoShadowPrim3D(prim);
    AppendPSeq(parts, reinterpret_cast<void*>(prim));
}

Graph* Rect(Graph* g, double x, double y, double w, double h, int32_t fill)
{
    Graph* r = AddGRect(g, x, y, w, h, &gd::None);
    SetGraphFillColor(r, GetIndexColor(fill));
    return r;
}

// ---- the rack ----

Graph* RackGraph(double w, double d)
{
    Graph* g = NewGraph();
    // Rails are 0.004 deep and centred on y 0 and y d, so at depth 0.5 the drawing spans -0.002 to
    // 0.502; the two lines run along these outer edges.
    Rect(g, 0, -0.002, w, 0.004, 13);
    Rect(g, 0, d - 0.002, w, 0.004, 13);
    SetGraphLineWidth(AddGVector(g, 0, -0.002, w, -0.002, &gd::None), 18);
    SetGraphLineWidth(AddGVector(g, 0, d + 0.002, w, d + 0.002, &gd::None), 18);
    return g;
}

Graph* RackSecond(double w, double d)
{
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, w, d, &gd::None);
    return g;
}

Snap* RackSnaps(Snap* list, double w, double d)
{
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    Snap* left = NewSnapXY(kPkg, stretch, nullptr, 0, d / 2, kPi, RackRackType(), &zn::left);
    Snap* right = NewSnapXY(kPkg, stretch, left, w, d / 2, 0, RackRackType(), &zn::right);
    // Types and symbol are given once, when the snaps are created; a reshape moves snaps that
    // already have them.
    if (!list)
        for (Snap* s : {left, right}) {
            AddSnapType1(s, &zt::WallUpLine);
            AddSnapType1(s, &zt::WallDownLine);
            PutSnapShowSymbol(s, 1);
        }
    return list ? list : left;
}

Attach* RackAttaches(Attach* list, double w, double d)
{
    if (list) BeginAttachReshape(list);
    Attach* left = AttachPointXY(nullptr, &zn::left, 0, d / 2, RackRackType());
    Attach* right = AttachPointXY(left, &zn::right, w, d / 2, RackRackType());
    if (!list) {
        AttachAngleXY(left, 0, d / 2, kPi, RackRackType());
        AttachAngleXY(right, w, d / 2, 0, RackRackType());
    }
    // Spots hang along this line at the inner edge of the rail at y 0. A spot of depth 0.5 has its
    // top snap 0.25 from its centre, so the bar reaches across to the second rail.
    AttachLineXY(right, &zn::top, 0, 0.002, w, 0.002, kPi / 2, 0, RackType());
    if (list) EndAttachReshape();
    return list ? list : left;
}

void RackReshape(Snapper* rack)
{
    if (auto parent = ParentOf<void (*)(Snapper*)>("RectCenterClass", kStdReshape)) parent(rack);
    const double w = W(rack), d = D(rack);
    PutObjGraphs(rack, RackGraph(w, d), RackSecond(w, d));
    RackSnaps(rack->snap, w, d);
    RackAttaches(rack->attach, w, d);
    InvalidateBoundBox(rack);
}

// Onto a free place of the line (or a rack's end): without room the object behaves as if
// nothing matched.
int32_t PlaceOnFreeLinePos(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    if (!attach) return 0;
    if (IsAttachLine(attach)) InvalidateUpDown(attach->obj, GetAttachName(attach));
    int32_t noRoom = 0;
    // The search may replace this with another place on the line, so the object need not land
    // where it was matched.
    PointValue at = placement->point;
    FindFreeAttachPos(obj, attach, placement->point, nullptr, nullptr, 4, 0, &noRoom, &at);
    if (noRoom) {
        // Fetched from the object itself, since this function serves racks and spots: a rack goes
        // to RackDontSnap, a spot to what its class inherits.
        if (auto dontSnap = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap))
            dontSnap(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, attach, placement->angle, at);
}

// Across a superdraw line near the pointer, the line midway between the rails.
void RackDontSnap(Snapper* rack, PointValue p)
{
    PointValue at {};
    double a = 0;
    Snapper* owner = nullptr;
    int32_t isPoint = 0;
    if (!FindFeatureSnap(rack, p.x, p.y, &at, &a, &owner, &isPoint)) {
        if (auto parent = ParentOf<void (*)(Snapper*, PointValue)>("RectCenterClass", kStdDontSnap))
            parent(rack, p);
        return;
    }
    // A feature whose owner is missing or no longer alive leaves the rack where it is; the parent
    // is not called either.
    if (!owner || !IsFullyAlive(owner)) return;
    PutAnimateOffset(PointValue {0, 0});
    const double d = D(rack);
    // With a = 0, at (1, 2) and depth 0.5 the rack's origin goes to (1.25, 2), turned 90 degrees.
    // Its depth then runs towards negative x, so the rails stand at x 1.25 and 0.75 with at
    // between them.
    AnimatePosRot(rack, PointValue {at.x + d / 2 * std::cos(a), at.y + d / 2 * std::sin(a)},
                  a + kPi / 2);
}

void ShareRackHeight(Snapper* rack)
{
    const double h = Real(rack, &sp::LightHeight);
    // The connections form a ring with rack->connect as its head, so the walk starts after the
    // head and ends on returning to it; a null also ends it.
    for (Connect* c = rack->connect ? rack->connect->next : nullptr; c && c != rack->connect;
         c = c->next) {
        Snapper* other = GetConnectObj(c);
        // Sets the property without calling the spot's handlers, so the change that SpotReshape
        // sends to the rack is not sent back and forth. Joined racks keep their own height.
        if (other && IsSpot(other)) PutRealProp(other, &sp::LightHeight, h);
    }
}

void RackStateChanged(Snapper* rack)
{
    if (auto parent = ParentOf<void (*)(Snapper*)>("RectCenterClass", kStdUpdateStateChange))
        parent(rack);
    ShareRackHeight(rack);
    RackReshape(rack);
}

// A rack that carries spots or is joined to anything keeps its length.
intptr_t RackStretchable(Snapper* rack, Snap*) { return CountConnects(rack) == 0 ? 1 : 0; }

void ItemLine(Snapper* obj, ItemList* list, const char* name, bool note)
{
    if (!FindTuplePkg("StdCommon", "StdComponents", name)) return;
    if (!note) {
        AddStdComponentItem(list, name, nullptr);
        return;
    }
    char w[30], d[30], text[300];
    FormatDist(w, 30, W(obj));
    FormatDistUnit(d, 30, D(obj), 1);
    mSafeSPrintf(text, "%sx%s", w, d);
    AddStdComponentItem(list, name, text);
}
void RackParts(Snapper* rack, ItemList* list) { ItemLine(rack, list, "SpotRack", true); }

// The two rails under the ceiling at the rack's height.
intptr_t Rack3D(Snapper* rack, int32_t)
{
    const double w = W(rack), d = D(rack), z = -Real(rack, &sp::LightHeight);
    pseq* parts = NewPSeq(2);
    for (double y : {0.0, d}) {
        const PointValue a = TransformObjPos(rack, PointValue {0, y});
        const PointValue b = TransformObjPos(rack, PointValue {w, y});
        Part(rack, parts, ClosedCyl3D(a.x, a.y, z, b.x, b.y, z, 0.008), nullptr);
    }
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

// ---- the spot ----

Graph* SpotBody(const PropertyHolder* h)
{
    // Takes a property holder, not a lamp, so that the class itself can be drawn at start-up
    // before a spot exists. The bar runs from -d/2 to d/2, long enough for a rack of the same
    // depth.
    Graph* g = NewGraph();
    const double d = D(h);
    SetGraphFillColor(AddGCircle(g, 0, 0, 0.06, &gd::None), GetSurfaceRGB(h, "SpotShield"));
    SetGraphFillColor(AddGCircle(g, 0, 0, 0.04, &gd::None), GetIndexColor(13));
    Rect(g, -0.002, -d / 2, 0.004, d, 13);
    return g;
}

Graph* SpotGraph(const PropertyHolder* h)
{
    Graph* g = SpotBody(h);
    // State is 1 while the spot is selected, and this circle shows the area its light covers on
    // the floor, as SpotLight3D computes it.
    if (GetPropOrNil(h, &zp::State)) {
        Graph* lit = AddGCircle(g, 0, 0, Real(h, &zcp::radius), &gd::None);
        SetGraphLineType(lit, 2);
        SetGraphLineColor(lit, GetIndexColor(6));
    }
    return g;
}

Snap* SpotSnaps(Snap* list, double d, double r)
{
    if (list) BeginSnapReshape(list);
    Snap* top =
        NewSnapXY(kPkg, GetBasicSnapClass(), nullptr, 0, -d / 2, 3 * kPi / 2, RackType(), &zn::top);
    // The handle stands at the lit circle's edge on the local x axis and follows the radius with
    // each reshape.
    auto* handle = static_cast<SnapClass*>(GetClass(kPkg, "SpotSnapClass"));
    NewSnapXY(kPkg, handle, top, r, 0, 0, nullptr, &zcn::extendRadius);
    if (!list) PutSnapShowSymbol(top, 1);
    return list ? list : top;
}

void SpotReshape(Snapper* spot)
{
    // A height typed for one spot reaches its rack and, through it, every spot on the rack.
    if (FindSnap(spot, &zn::top))
        if (Snapper* rack = GetSnapNameConnect(spot, &zn::top)) {
            const double a = Real(rack, &sp::LightHeight), own = Real(spot, &sp::LightHeight);
            // A rack height of 0 is taken as unset. The tolerance ends the exchange: a spot typed
            // from 2.2 to 2.4 sets the rack to 2.4, the rack gives 2.4 to its spots, and their
            // next reshape finds no difference.
            if (a != 0 && std::fabs(own - a) >= 1e-10) {
                PutRealProp(rack, &sp::LightHeight, own);
                if (auto changed = ObjSlot<void (*)(Snapper*)>(rack, kStdUpdateStateChange))
                    changed(rack);
            }
        }
    PutObjGraphs(spot, SpotGraph(spot), SpotBody(spot));
    SpotSnaps(spot->snap, D(spot), Real(spot, &zcp::radius));
    InvalidateBoundBox(spot);
}

void ShowLitCircle(Snapper* spot, bool shown)
{
    // Erased and taken out of the grid while the old outline still holds, then entered and drawn
    // with the new one. The circle changes the spot's extent, so flipping State first would clear
    // the wrong area.
    EraseSnapper(spot);
    FlushGridObj(spot);
    InvalidateBoundBox(spot);
    PutProp(spot, &zp::State, shown ? 1 : 0);
    SpotReshape(spot);
    PutInGrid(spot);
    RedrawSnapper(spot, 0);
}
void SpotSelected(Snapper* spot, PointValue p)
{
    if (auto parent = ParentOf<void (*)(Snapper*, PointValue)>("LonelyRemoveClass", kStdSelected))
        parent(spot, p);
    ShowLitCircle(spot, true);
}
void SpotDeselected(Snapper* spot)
{
    if (auto parent = ParentOf<void (*)(Snapper*)>("LonelyRemoveClass", kStdDeselected))
        parent(spot);
    ShowLitCircle(spot, false);
}

// Hung on a rack, the spot takes the rack's height.
void SpotConnected(Snapper* spot, Snapper* other)
{
    if (auto parent = ParentOf<void (*)(Snapper*, Snapper*)>("LonelyRemoveClass", kStdConnected))
        parent(spot, other);
    // Replaces the spot's default of 2.5 by the rack's 2.2; otherwise the next SpotReshape would
    // take 2.5 for a typed height and raise the whole rack. Without another object it becomes 0.
    PutRealProp(spot, &sp::LightHeight, other ? Real(other, &sp::LightHeight) : 0);
}

void SpotStretchBreak(Snapper* spot, Snap* snap)
{
    // The rack joint is opened for the length of a stretch and closed again in SpotStretchMend,
    // which SpotSnapRelease calls at the end of a drag.
    if (FindSnap(spot, &zn::top)) SafeBreakSnapNameConnect(spot, &zn::top);
    if (auto parent = ParentOf<void (*)(Snapper*, Snap*)>("LonelyRemoveClass", kStdStretchBreakObj))
        parent(spot, snap);
}
void SpotStretchMend(Snapper* spot, Snap* snap, int32_t flag)
{
    if (FindSnap(spot, &zn::top)) SafeMendSnapNameConnect(spot, &zn::top);
    if (auto parent =
            ParentOf<void (*)(Snapper*, Snap*, int32_t)>("LonelyRemoveClass", kStdStretchMendObj))
        parent(spot, snap, flag);
}

void SpotShowMessage(Snapper* spot)
{
    if (!HasDisplay(spot)) return;
    SetDisplayFieldDist(spot, "RadiusValue", Real(spot, &zcp::radius));
    InvalidateDisplay(spot);
}

void SpotLight3D(Snapper* spot, int32_t)
{
    if (!LampInt(spot, &zp::LightOn)) return;
    // A spot at height 2.2 shines from 1.96; radius 0.5 then gives a full cone of 2 * atan(0.5 /
    // 1.96), about 28.6 degrees, which meets the floor in a circle of just that radius.
    const double e = Real(spot, &sp::LightHeight) - kHang, r = Real(spot, &zcp::radius);
    const double b = Real(spot, &sp::LightBrightness), x = spot->p.x, y = spot->p.y;
    AddLampSpotLight(spot, x, y, -e, x, y, 0, 2 * std::atan(r / e), b / 20, false);
    // The weaker second spot points straight up, at twice the light's height above the floor, with
    // a fixed narrow cone.
    AddLampSpotLight(spot, x, y, -e, x, y, -2 * e, kDeg10, b / 40, false);
}

void SpotClick2(Snapper* spot, PointValue p)
{
    if (auto parent = ParentOf<void (*)(Snapper*, PointValue)>("LonelyRemoveClass", kStdClick2))
        parent(spot, p);
    // A spot still being moved by the pointer does not open the dialog.
    if (!IsAnimating(spot)) OpenLightDialog();
}

void SpotParts(Snapper* spot, ItemList* list) { ItemLine(spot, list, "Spot", false); }

Graph* SpotToolboxShape(Snapper* spot)
{
    Graph* shown = CopyGraph(SpotGraph(spot));
    // Screens up to 800 pixels wide get the picture at double scale.
    return ZrScreenWidth() < 801 ? PutGraphScale(shown, 2) : shown;
}

// The can on its bar under the rack, open below round its light.
intptr_t Spot3D(Snapper* spot, int32_t)
{
    const double h = Real(spot, &sp::LightHeight), x = spot->p.x, y = spot->p.y;
    pseq* parts = NewPSeq(2);
    // At height 2.2 the bar spans 2.2 to 2.02 and the can 2.02 to 1.92, so the light at 1.96 sits
    // inside the can. Cyl3D rather than ClosedCyl3D leaves the can without end caps.
    Part(spot, parts, ClosedCyl3D(x, y, -h, x, y, -(h - 0.18), 0.006), "SpotShield");
    Part(spot, parts, Cyl3D(x, y, -(h - 0.18), x, y, -(h - 0.28), 0.04), "SpotShield");
    Obj3D body = parts->last >= parts->first ? NewPrimListFromPSeq3D(parts) : 0;
    DeleteSeq(parts);
    return static_cast<intptr_t>(body);
}

// ---- the spot's radius handle ----

// The pointer's distance from the base point measured along the handle's direction; unlike the
// kernel's radius handle no half depth comes off, as the spot's depth is its bar.
void SpotSnapStretch(Snap* snap, PointValue p)
{
    // Mode 3 is a handle being stretched; in other modes the snap behaves as a plain one.
    if (GetCursorMode() != 3) {
        if (auto basic = reinterpret_cast<void (*)(Snap*, PointValue)>(
                SnapClassSlots(GetBasicSnapClass())[kSnapStretch]))
            basic(snap, p);
        return;
    }
    Snapper* spot = snap->obj;
    if (GetSnapName(snap) == &zcn::extendRadius) {
        const PointValue b = GetPointPropOrZero(spot, &zcp::absBasePoint);
        const double s = GetDistance(b, p);
        const double t = std::fmod(Real(spot, &zcp::radiusExtendDir) + spot->rot, kTwoPi);
        // The angle between the handle's direction and the pointer. Adding two turns keeps the
        // value positive before fmod, which would otherwise keep a minus sign.
        const double u = std::fmod(t - GetPointAngle(b, p) + 2 * kTwoPi, kTwoPi);
        // Projects the pointer on that direction: 0.5 away at 53.13 degrees from the handle gives
        // radius 0.3.
        double r = s * std::cos(u);
        if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(spot, kOwnerLimitRadius))
            limit(spot, &r);
        // Behind the base point r is negative; if the limiter does not lift it above 0 the radius
        // stays as it is.
        if (r > 0)
            if (auto animate = ObjSlot<void (*)(Snapper*, double)>(spot, kOwnerAnimateRadius))
                animate(spot, r);
    } else {
        // SpotSnaps gives this snap class to the radius handle alone, so another name means the
        // snaps were set up wrongly.
        ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible");
    }
    SpotShowMessage(spot);
}

void SpotSnapRelease(Snap* snap, PointValue p)
{
    auto* radius = static_cast<SnapClass*>(GetClass("ZR", "RadiusStretchClass"));
    auto release = radius ? reinterpret_cast<void (*)(Snap*, PointValue)>(
                                SnapClassSlots(radius)[kSnapDragRelease])
                          : nullptr;
    // Read before the release, which may end mode 3; the rack joint is mended just after a real
    // stretch.
    const bool stretching = GetCursorMode() == 3;
    if (release) release(snap, p);
    if (stretching) SpotStretchMend(snap->obj, snap, 1);
}

struct RealProp {
    EnumSym symbol;
    double value;
};

}  // namespace

void InitSpotSnapClass()
{
    auto* parent = static_cast<SnapClass*>(GetClass("ZR", "RadiusStretchClass"));
    SnapClass* klass = NewSnapClass(kPkg, "SpotSnapClass", parent);
    // Just these two methods differ; the rest comes from the kernel's radius handle, whose release
    // SpotSnapRelease still runs.
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&SpotSnapStretch);
    SnapClassSlots(klass)[kSnapDragRelease] = reinterpret_cast<SnapMethod>(&SpotSnapRelease);
}

void InitSpotRackClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "SpotRack", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    for (const RealProp& r : {RealProp {&zcs::width, 2.5},
                              {&zcs::depth, 0.5},
                              {&zcs::stepWidth, 0.5},
                              {&zcs::minWidth, 0.5},
                              {&zcs::maxWidth, 4},
                              {&sp::LightHeight, 2.2},
                              {&zap::UpMargin, 0},
                              {&zap::DownMargin, 0.5}})
        PutRealProp(klass, r.symbol, r.value);
    PutProp(klass, &zap::LineStepFloor, 1);
    PutProp(klass, &zap::LineStepRoof, 1);
    // 2.5 and 0.5 repeat the width and depth set above and must follow them, here and in the next
    // call.
    PutClassGraphs(klass, RackGraph(2.5, 0.5), RackSecond(2.5, 0.5));
    PutClassSnaps(klass, RackSnaps(nullptr, 2.5, 0.5), 0.9, RackAttaches(nullptr, 2.5, 0.5));
    SetStdSlot(klass, kStdReshape, &RackReshape);
    SetStdSlot(klass, kStdDoSnap, &PlaceOnFreeLinePos);
    SetStdSlot(klass, kStdDontSnap, &RackDontSnap);
    SetStdSlot(klass, kStdUpdateStateChange, &RackStateChanged);
    SetStdSlot(klass, kStdStretchable, &RackStretchable);
    SetStdSlot(klass, kStdGetParts, &RackParts);
    SetStdSlot(klass, kSlotGet3D, &Rack3D);
}

void InitSpotClass()
{
    if (!GetClass(kPkg, "SpotSnapClass")) InitSpotSnapClass();
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Spot", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    PutLampLightDefaults(klass, 3, 60);
    // These values and the settings below must precede the class graphs, which read depth, State
    // and the shield surface from the class.
    for (const RealProp& r : {RealProp {&zcs::width, 0.12},
                              {&zcs::depth, 0.5},
                              {&zcp::radius, 0.5},
                              {&zcp::minRadius, 0.1},
                              {&zcp::maxRadius, 2},
                              {&zcp::stepRadius, 0.01},
                              {&zcp::radiusExtendDir, 0},
                              {&zcp::angle1, 0},
                              {&zcp::angle2, 0},
                              {&zap::UpThick, 0.06},
                              {&zap::DownThick, 0.06},
                              {&sp::CeilingHeight, 2.5},
                              {&sp::LightHeight, 2.5}})
        PutRealProp(klass, r.symbol, r.value);
    PutPointProp(klass, &zcp::basePoint, 0, 0);
    PutProp(klass, &zp::State, 0);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    const LampSurface shield {"SpotShield", "SrfSpotShield", kSurfaceState, 1, 0,
                              nullptr,      "BlueGlass"};
    PutLampSurfaces(klass, &shield, 1);
    PutClassGraphs(klass, SpotGraph(klass), SpotBody(klass));
    PutClassSnaps(klass, SpotSnaps(nullptr, 0.5, 0.5), 0.9, nullptr);
    SetStdSlot(klass, kStdReshape, &SpotReshape);
    SetStdSlot(klass, kStdSelected, &SpotSelected);
    SetStdSlot(klass, kStdDeselected, &SpotDeselected);
    SetStdSlot(klass, kStdDoSnap, &PlaceOnFreeLinePos);
    SetStdSlot(klass, kStdConnected, &SpotConnected);
    // The radius behaves as a round lamp's.
    auto* round = static_cast<SnapperClass*>(GetClass("ZR", "RadiusCenterClass"));
    // Copied one by one because the spot derives from LonelyRemoveClass, not from the round lamp's
    // class; SpotSnapStretch calls the radius limiter and the radius animation from here.
    for (int32_t slot : {kOwnerAnimateRadius, kOwnerLimitRadius, kOwnerAnimateAngle1,
                         kOwnerLimitAngle1, kOwnerAnimateAngle2, kOwnerLimitAngle2})
        if (round) ClassSlots(klass)[slot] = ClassSlots(round)[slot];
    SetStdSlot(klass, kStdStretchBreakObj, &SpotStretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &SpotStretchMend);
    SetStdSlot(klass, kStdBeginDisplay, &BeginLightRadiusDisplay);
    SetStdSlot(klass, kStdShowMessage, &SpotShowMessage);
    SetStdSlot(klass, kStdGetLight3D, &SpotLight3D);
    SetStdSlot(klass, kStdClick2, &SpotClick2);
    SetStdSlot(klass, kStdGetContextMenu, &AddLightSetupMenu);
    SetStdSlot(klass, kStdGetParts, &SpotParts);
    SetStdSlot(klass, kStdToolboxShape, &SpotToolboxShape);
    SetStdSlot(klass, kSlotGet3D, &Spot3D);
}
