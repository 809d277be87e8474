// The mouse tray of the series.
#include "dravik/q5/acc/mouseshelf.h"

#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Hangs a tray by its centre snap on a line of a host shelf and takes its place from that host.
// Snapping looks for a spot free of other trays; connecting and loading then rebuild the plan
// drawing, and connecting or disconnecting makes the host's section update its state. The plan
// drawing depends on the 3D position, which in turn comes from the host's own position, the tray's
// place along the line and the host's stand-on height. The object's depth property serves as the
// upright size throughout, while the size from back to front is the constant kTray.
ZR_SOURCE_NAME("dravik/q5/acc/mouseshelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "MouseShelf";
constexpr double kPi = 3.141592653589793;
// The tray's own depth, whatever the object's depth says.
constexpr double kTray = 0.27;

Q5KeyCheck gKey {"dravik/q5/acc/mouseshelf", 256, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// Null when the base class has no such handler, which is why callers test the result.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikHorizontalAcc", slot);
}
// Null without an object, without a centre snap or with nothing connected to it; the callers treat
// these cases alike as no host.
Snapper* Host(const Snapper* obj)
{
    return obj && FindSnap(obj, &zn::center) ? GetSnapNameConnect(obj, &zn::center) : nullptr;
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    Graph* second = BuildMouseShelfOutline(obj, w, d, h, colour);
    PutObjGraphs(obj, BuildMouseShelfGraph(obj, w, d, h, colour), second);
    BuildMouseShelfSnaps(GetObjSnaps(obj));
    BuildMouseShelfAttaches(GetObjAttaches(obj));
    InvalidateBoundBox(obj);
}

// The chrome frame is set before the reshape, which reads FrameColor, and the reshape is left out
// if the object is no longer fully alive.
void Enter(Snapper* obj, PointValue p)
{
    DravikSetChromeFrame(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    // The finish is set first because the colour is read from the object right after.
    DravikSetChromeFrame(obj);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    // A simplified picture with its own proportions: with the default depth the upright size is
    // 0.3485 - 0.27 = 0.0785, and the object's width is not used.
    const double h = Real(obj, &zcs::height), d = Real(obj, &zcs::depth) - kTray, w = 0.166;
    Graph* root = NewGraph();
    Graph* group = AddSubGraphScaled(root, 0, 0, 0, 2, &gd::None);
    DravikQ5AddProjectedFace(group, {kQ5Front, -w / 2, 0, 0, w, d}, &colour);
    DravikQ5AddProjectedFace(group, {kQ5Top, -w / 2, 0, d / 2, w, h}, &colour);
    DravikQ5AddProjectedFace(group, {kQ5Side, w / 2, 0, 0, d, h}, &colour);
    AppendGraph(group, NewProjectedLineGraph(0, 0, 0, 0.011, 0.383, 0.16));
    return root;
}

// The section of the host updates; nothing for a host that hangs on no section.
void UpdateHostSection(Snapper* host)
{
    Snapper* left =
        host && FindSnap(host, &zn::left) ? GetSnapNameConnect(host, &zn::left) : nullptr;
    if (Snapper* section = DravikGetRef0(left)) CallObjSlot(section, kStdUpdateStateChange);
}

// The plan drawing finds the host through the centre snap, so that connection has to exist by now.
// The section is told last, after the parent has handled the change.
void Connected(Snapper* obj, Snapper* other)
{
    DravikQ5PutExtra2d(obj, BuildMouseShelfPlanGraph(obj));
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    UpdateHostSection(other);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // The former host comes in as an argument, so the update does not depend on the centre snap
    // still being connected.
    UpdateHostSection(other);
}

void Loaded(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    // Redrawn after the parent's handler, since the drawing is derived from the host.
    DravikQ5PutExtra2d(obj, BuildMouseShelfPlanGraph(obj));
}

// The search may move q along the line to a free spot, and the tray snaps there and not at the
// pointer. Without an attach or a free spot it is refused at the original point and 0 is returned.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    PointValue q = placement ? placement->point : p;
    if (!line || !DravikQ5FreePlaceOnLine(obj, line, &IsMouseShelf, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// Without a host the outputs stay as they are.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* host = Host(obj);
    if (!host || !x || !y || !z) return;
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(host, kStdGetRef3DPos))
        pos(host, FindAttach(host, &DravikZname::MouseShelf), x, y, z);
    // With no matching line, l stays zero and the tray's x counts from the origin.
    const Attach* on = FindMatchingAttach(obj, FindSnap(obj, &zn::center));
    const LineValue l = on && IsAttachLine(on) ? GetAttachLineGlobal(on) : LineValue {};
    // The distance from the line's start is added to the host's x, then scaled and shifted: 0.3
    // along the line with a host x of 1.0 gives 1.3 * 0.99 - 0.005 = 1.282.
    const PointValue at = GetSnapGlobalPos(obj, &zn::center);
    *x = (at.x - l.p1.x + *x) * 0.99 - 0.005;
    // A host without a stand-on slot counts as height 0, which leaves z at 0.004.
    auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(host, kStdStandOn3Dz);
    *z = (stand ? stand(host, MakePoint(0, 0)) : 0) + 0.004;
}

// The key is fixed, so size and finish do not change the article.
void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[256];
    DravikQ5AccKey(&gKey, key, "Q5 MouseShelf");
    DravikQ5AccArticle(obj, owner, key, list);
}

// The tray and its two side plates under the host's front edge.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    if (!Host(obj) || !(w > 0) || !(d > 0)) return 0;
    double rot = 0;
    const Point3Value o = DravikQ5ShelfAccOrigin(obj, &zn::center, &rot);
    // The blocks are centred on x = 0. At width 0.24 the side plates start at -0.12 and 0.118, and
    // the tray lies at half the upright size.
    const std::vector<Q5Block3D> parts {DravikQ5AxisBlock(-w / 2, 0, 0, 0.002, kTray, d),
                                        DravikQ5AxisBlock(w / 2 - 0.002, 0, 0, 0.002, kTray, d),
                                        DravikQ5AxisBlock(-w / 2, 0, d / 2, w, kTray, 0.004)};
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D({{parts, finish ? finish : "Chrome"}}, o, rot);
}

}  // namespace

int32_t IsMouseShelf(Snapper* obj) { return DravikQ5IsA(obj, kName); }

Graph* BuildMouseShelfBody(double w, double d, double, rgb colour)
{
    Graph* g = NewGraph();
    DravikQ5AddProjectedFace(g, {kQ5Front, -w / 2, 0, 0, w, d}, &colour);
    DravikQ5AddProjectedFace(g, {kQ5Side, w / 2, 0, 0, d, kTray}, &colour);
    Graph* tray = DravikQ5AddProjectedFace(g, {kQ5Top, -w / 2, 0, d / 2, w, kTray}, nullptr);
    SetGraphFillColorIndex(tray, 13);
    // The near front and the left side go into a group added after the tray, so that they are
    // drawn over it.
    Graph* near = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(near, {kQ5Front, -w / 2, kTray, 0, w, d}, &colour);
    DravikQ5AddProjectedFace(near, {kQ5Side, -w / 2, 0, 0, d, kTray}, &colour);
    return g;
}

Graph* BuildMouseShelfGraph(Snapper*, double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildMouseShelfBody(w, d, h, colour));
    return g;
}

// Lines only, with no colour, and with the top face at z = 0 instead of at half height as in the
// body.
Graph* BuildMouseShelfOutline(Snapper*, double w, double d, double, rgb)
{
    Graph* g = NewGraph();
    Graph* box = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(box, {kQ5Top, -w / 2, 0, 0, w, kTray}, nullptr);
    DravikQ5AddProjectedFace(box, {kQ5Front, -w / 2, kTray, 0, w, d}, nullptr);
    DravikQ5AddProjectedFace(box, {kQ5Side, -w / 2, 0, 0, d, kTray}, nullptr);
    return g;
}

Graph* BuildMouseShelfPlanGraph(Snapper* tray)
{
    const double w = Real(tray, &zcs::width);
    Snapper* host = Host(tray);
    double x = 0, y = 0, hw = 0, hd = 0;
    if (host) {
        // During loading the host is reshaped first, because the position below is read from its
        // attaches.
        if (IsBinLoading()) ReshapeObj(host);
        double z = 0;
        // Goes through the tray's slot, so a derived class with its own position handler is
        // respected.
        if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(
                tray, kStdGetRef3DPos))
            pos(tray, FindAttach(host, &DravikZname::MouseShelf), &x, &y, &z);
        x -= 0.0175;
        hw = Real(host, &zcs::width);
        hd = Real(host, &zcs::depth);
    }
    Graph* g = NewGraph();
    // x counts from the host's left end but the drawing from its middle. With x 0.6, host width
    // 1.04 and tray width 0.24 the rectangle starts at 0.6 - 0.52 - 0.12 = -0.04. Without a host
    // it starts at -0.12.
    Graph* rect = AddGRect(g, x - hw / 2 - w / 2, hd / 2 + y, 0.24, kTray, &gd::None);
    SetGraphFillColor(rect, DravikQ5ColourRgb(tray, &DravikProp::FrameColor));
    return g;
}

// Refills and returns a given list, or returns a new single snap. Its name, center, is what Host
// looks for.
Snap* BuildMouseShelfSnaps(Snap* list)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), kPi / 2,
                      &DravikSnap::MouseShelf, &zn::center);
    PutSnapZGroup(s, &zg::center);
    PutSnapShowSymbol(s, 1);
    return list ? list : s;
}

Attach* BuildMouseShelfAttaches(Attach* list)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    Attach* draw = AttachPoint(nullptr, &zn::DrawCenter, DravikQ5Project(0, 0, 0), &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    // Carry belongs to a newly made attach only; a reshape leaves it out.
    if (!list) PutAttachCarry(draw);
    if (list) EndAttachReshape();
    return list ? list : draw;
}

SnapperClass* SelectMouseShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitMouseShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, "DravikMain", "DravikHorizontalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutRealProp(klass, &zcs::width, 0.24);
    PutRealProp(klass, &zcs::depth, 0.3485);
    PutRealProp(klass, &zcs::height, 0.0115);
    PutRealProp(klass, &zcs::UpThick, 0.12);
    PutRealProp(klass, &zcs::DownThick, 0.12);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    const rgb colour = GetIndexColor(30);
    // There is no object to read sizes from here, so the three numbers repeat the width, depth and
    // height set above and must change with them.
    PutClassGraphs(klass, BuildMouseShelfGraph(nullptr, 0.24, 0.3485, 0.0115, colour),
                   BuildMouseShelfOutline(nullptr, 0.24, 0.3485, 0.0115, colour));
    PutClassSnaps(klass, BuildMouseShelfSnaps(nullptr), 0.9, BuildMouseShelfAttaches(nullptr));
}
