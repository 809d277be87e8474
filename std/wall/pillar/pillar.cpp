// Pillars and their handles.
#include "std/wall/pillar/pillar.h"

#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "std/common/classkit.h"
#include "std/wall/apply.h"
#include "std/wall/body3dslot.h"
#include "std/wall/pillar/pillarbody.h"
#include "std/wall/upgrade.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wall/wallmenu.h"
#include "std/wall/wallsyms.h"

// Defines the pillar classes: a common base with the behaviour, and a rectangular and a round
// class that add their own shape. Graphs, snaps and attaches are all computed about the centre
// from the width and depth properties, and reshaping rebuilds them from there. Dragging a side
// handle runs through HandleBegin, HandleStretch and HandleRelease, which share the old size
// through the saveDist property; the release then moves the connected neighbours by the change.
// Classes are looked up by name, so the stretch class and the base class have to be defined before
// the two shapes.
ZR_SOURCE_NAME("std/wall/pillar/pillar");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr const char* kPkg = "StdCommonWall";

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

bool IsRound(const Snapper* obj) { return IsRoundPillar(obj) != 0; }

// Fetches the parent class's handler from a slot so that an override can call on to it. The cast
// is unchecked: Fn has to match the signature the slot is declared with. The result can be null,
// which the callers test before calling.
template <class Fn> Fn CursorSlot(int32_t slot)
{
    SnapperClass* parent = GetObjCursorClass();
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

void ApplyWallPartsVisibility(Snapper* obj) { PutZVisible(obj, GetWallPartsVisible()); }

// ---- rebuilding ----

void ReshapeRect(Snapper* obj)
{
    // While the automatic test runs no side grows beyond 10000.
    if (IsAutoTestRunning())
        for (EnumSym s : {&zcs::width, &zcs::depth})
            if (Real(obj, s) > 10000) PutRealProp(obj, s, 10000);
    // Read after the limit above, so that graphs, snaps and attaches are all built from the same
    // sizes.
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    PutObjGraphs(obj, PillarRectSymbol(w, d), PillarRectOutline(w, d));
    // Given the object's existing list, this and the next call rework it and return that same
    // list, so the results need not be stored.
    PillarRectSnaps(obj->snap, w, d);
    PillarRectAttaches(obj->attach, w, d);
    InvalidateBoundBox(obj);
}

void ReshapeRound(Snapper* obj)
{
    const double r = Real(obj, &zcs::width) / 2;
    PutObjGraphs(obj, PillarRoundSymbol(r), PillarRoundOutline(r));
    PillarRoundSnaps(obj->snap, r);
    PillarRoundAttaches(obj->attach, r);
    InvalidateBoundBox(obj);
}

// ---- the toolbox, the panel and the status line ----

void PillarEnter(Snapper* obj, PointValue p)
{
    const bool round = IsRound(obj);
    // When the choices are not applied the pillar does not enter: neither the reshape nor the
    // parent's handler runs.
    if (!ApplyWallChoices(obj, round ? kPillarRoundEnterChoices : kPillarRectEnterChoices)) return;
    // Rebuilt before the parent's handler, which then works with a shape that fits the chosen
    // sizes, and once more after it to take up any size changed there.
    ReshapeObj(obj);
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kCursorEnter)) parent(obj, p);
    ReshapeObj(obj);
}

// Sets up the fields that ShowMessage fills in by name, so the names in both must agree. A round
// pillar gets a single field labelled as radius, though it keeps the name RectWidthValue. Returns
// 0 when no display is set up in the current cursor mode.
int32_t BeginDisplay(Snapper* obj)
{
    if (GetCursorMode() != 3) return 0;
    auto text = [](const char* key) { return GetRs(kPkg, key); };
    SetDisplayTabs(obj, text("WallStretchTabs"));
    const bool round = IsRound(obj);
    NewDisplayTextField(obj, "RectWidth", text(round ? "Radius" : "Width"), 1);
    NewDisplayValueField(obj, "RectWidthValue", 0);
    if (!round) {
        NewDisplayLine(obj);
        NewDisplayTextField(obj, "RectDepth", text("Depth"), 0);
        NewDisplayValueField(obj, "RectDepthValue", 0);
    }
    return 1;
}

void ShowMessage(Snapper* obj)
{
    if (GetCursorMode() != 3) return;
    if (HasDisplay(obj)) {
        const bool round = IsRound(obj);
        const double w = Real(obj, &zcs::width);
        // The round pillar's field shows the radius, half of the stored width.
        SetDisplayFieldDist(obj, "RectWidthValue", round ? w / 2 : w);
        if (!round) SetDisplayFieldDist(obj, "RectDepthValue", Real(obj, &zcs::depth));
        InvalidateDisplay(obj);
    }
    // Outside the display test, so the status line is kept up to date even without a display.
    PutPillarStatusText(obj);
}

void Drag(Snapper* obj, PointValue p)
{
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(0)) parent(obj, p);
    PutPillarStatusText(obj);
}

// ---- sizes ----

void LimitWidth(Snapper* obj, double* w)
{
    *w = LimitToSteps(*w, Real(obj, &zcs::stepWidth), Real(obj, &zcs::minWidth),
                      Real(obj, &zcs::maxWidth));
}

// Called through its slot by HandleStretch before the new size is stored. Pillar2 is given no
// depth limits by PutSizeDefaults; it has no up or down handle that would lead here.
void LimitDepth(Snapper* obj, double* d)
{
    *d = LimitToSteps(*d, Real(obj, &zcs::stepDepth), Real(obj, &zcs::minDepth),
                      Real(obj, &zcs::maxDepth));
}

// Serves both width and depth. The size argument is ignored because HandleStretch has already
// stored it in the property from which the reshape reads. HandleStretch passes the pillar's own
// position, so the centre stays in place.
void AnimateSide(Snapper* obj, PointValue p, double)
{
    AnimatePos(obj, p);
    ReshapeObj(obj);
}

// What hangs on the draw points and the side lines moves with its face. The offset is the local
// (delta / 2 along the handle's axis) turned into drawing axes.
void MoveNeighbors(Snapper* obj, PointValue offset, double angle, EnumSym handle)
{
    // HandleRelease turned the offset by the pillar's rotation; this turns it back, so that the
    // whole change can be read off one axis. Widening from 0.3 to 0.5 arrives as local (0.1, 0)
    // and gives delta 0.2.
    const PointValue local = GetLocalOffset(obj, offset);
    const bool alongX = handle == &zn::left || handle == &zn::right;
    const double delta = 2 * (alongX ? local.x : local.y);
    const bool round = IsRound(obj);
    for (Attach* a = obj->attach; a; a = a->next) {
        EnumSym name = GetAttachName(a);
        PointValue shift = GetPillarAttachShift(handle, name, delta, round);
        // Attaches that stay in place, such as the centre, leave their neighbours alone.
        if (shift.x == 0 && shift.y == 0) continue;
        // The shift was computed in the pillar's own axes and has to be turned into drawing axes
        // first.
        MoveAttachConnected(obj, name, GetGlobalOffset(obj, shift), angle);
    }
}

// Negative because elevation is minus z: a pillar 2.7 high gives -2.7. The point is not used, as
// the top is level.
double StandOn3Dz(Snapper* obj, PointValue) { return -Real(obj, &zp::WallLeftHeight); }

int32_t VerifyLoad(Snapper* obj, int32_t version)
{
    // The upgrades come first, so that the check below sees the heights as they leave them.
    UpgradeWallHeights(obj, version);
    DropOldWallColours(obj, version);
    // A size that is no number would build no outline: the pillar is refused.
    static const EnumSym kReals[] = {&zcs::width, &zcs::depth, &zp::WallLeftHeight,
                                     &zp::WallRightHeight};
    // The last argument is the number of entries in kReals and has to follow it.
    if (!CheckFiniteOnLoad(obj, "Pillar", obj->p, obj->rot, kReals, 4)) return 0;
    auto parent = CursorSlot<int32_t (*)(Snapper*, int32_t)>(kCursorVerifyLoad);
    // Without a parent handler the pillar is accepted.
    return parent ? parent(obj, version) : 1;
}

void Loaded(Snapper* obj)
{
    if (auto parent = CursorSlot<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    // Done after the parent's handler, so that the current setting for wall parts has the last
    // word on visibility.
    ApplyWallPartsVisibility(obj);
}

// ---- the handles ----

template <class Fn> Fn StretchSlot(int32_t slot)
{
    // Precondition: the basic stretch class exists and fills the slot, as the callers call the
    // result directly.
    return reinterpret_cast<Fn>(SnapClassSlots(GetBasicStretchClass())[slot]);
}

bool IsSide(EnumSym n)
{
    return n == &zn::left || n == &zn::right || n == &zn::up || n == &zn::down;
}
bool IsWidthHandle(EnumSym n) { return n == &zn::left || n == &zn::right; }
bool IsStretching() { return GetCursorMode() == kCursorModeStretch; }

void HandleBegin(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    EnumSym n = GetSnapName(s);
    // Anything but a side handle in stretch mode is left to the basic stretch class.
    if (!IsStretching() || !IsSide(n))
        return StretchSlot<void (*)(Snap*, PointValue)>(kSnapBeginStretch)(s, p);
    auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(o, kStdStretchable);
    // The object's class can refuse the stretch. The early return leaves saveDist unset, so
    // HandleStretch passes on to the basic class and HandleRelease skips its own part.
    if (stretchable && !stretchable(o, s)) {
        SetSnapHandleFlag();
        return;
    }
    // Holds the size before the stretch, and its presence tells the other two handlers that a side
    // stretch is under way.
    PutRealProp(o, &StdWallProp::saveDist, Real(o, IsWidthHandle(n) ? &zcs::width : &zcs::depth));
    // Matched by InsertEdges in HandleRelease.
    RemoveEdges(o);
    BeginAnimationAt(o, MakePoint(0, 0), o->rot, s);
}

void HandleStretch(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    EnumSym n = GetSnapName(s);
    if (!IsStretching() || !IsSide(n) || !HasOwnProp(o, &StdWallProp::saveDist))
        return StretchSlot<void (*)(Snap*, PointValue)>(kSnapStretch)(s, p);
    // Measured from the pillar's centre on each move rather than added up, so rounding to steps
    // does not build up over a long drag.
    double v = GetPillarHandleSize(n, o->p, o->rot, p);
    const bool width = IsWidthHandle(n);
    // Taken from the object's slot, so a derived class can bring its own limits. It changes v in
    // place, and the limited value is what gets stored.
    if (auto limit =
            ObjSlot<void (*)(Snapper*, double*)>(o, width ? kStdLimitWidth : kStdLimitDepth))
        limit(o, &v);
    AnimateReshaped(o);
    // Has to come before the animate slot: AnimateSide rebuilds the shape from this property and
    // not from its argument.
    PutRealProp(o, width ? &zcs::width : &zcs::depth, v);
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue, double)>(o, width ? kStdAnimateWidth
                                                                                : kStdAnimateDepth))
        animate(o, o->p, v);
    ShowMessage(o);
}

void HandleRelease(Snap* s, PointValue p)
{
    Snapper* o = s->obj;
    EnumSym n = GetSnapName(s);
    // Stretch mode is not asked for here; the saved size alone decides, so a stretch that was
    // begun is also wound up.
    if (IsSide(n) && HasOwnProp(o, &StdWallProp::saveDist)) {
        // Read before the property is removed, since the change in size is computed from it.
        const double saved = Real(o, &StdWallProp::saveDist);
        RemoveProp(o, &StdWallProp::saveDist);
        if (IsAnimating(o)) EndAnimationOn(o, s);
        const bool width = IsWidthHandle(n);
        const double delta = Real(o, width ? &zcs::width : &zcs::depth) - saved;
        if (delta != 0) {
            // The pillar grows about its centre, so each face moves by half the change: from 0.3
            // to 0.5 that is 0.1.
            const PointValue local = width ? MakePoint(delta / 2, 0) : MakePoint(0, delta / 2);
            if (auto move =
                    ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(o, kStdMoveNeighbors))
                move(o, GetGlobalOffset(o, local), 0, n);
        }
        // Also needed when the size came out unchanged, because HandleBegin took the edges out
        // either way.
        InsertEdges(o);
        RedrawGroupArea(o, 0);
    }
    StretchSlot<void (*)(Snap*, PointValue)>(kSnapDragRelease)(s, p);
    // The basic release has run by now, so the object is checked before its sizes are read again.
    if (IsFullyAlive(o)) PutPillarStatusText(o);
}

// ---- classes ----

SnapperClass* MakePillarClass(const char* name, SnapperClass* parent)
{
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    // Each pillar needs graphs of its own, as the reshape functions build them from that object's
    // sizes.
    SetClassOwnGraphs(klass);
    return klass;
}

// Writes the defaults into the class, where objects without a value of their own find them. An
// entry of -1 means that the shape does not get that property, which is how the round pillar is
// left without depth values. Its width limits are diameters: 0.1 to 50 allows radii from 0.05 to
// 25.
void PutSizeDefaults(SnapperClass* klass, bool round)
{
    struct Default {
        EnumSym symbol;
        double rect, round;
    } const reals[] = {
        {&zcs::width, 0.3, 0.3},     {&zcs::depth, 0.3, -1},    {&zcs::height, 2.7, 2.7},
        {&zcs::minWidth, 0.05, 0.1}, {&zcs::maxWidth, 100, 50}, {&zcs::stepWidth, 0.05, 0.05},
        {&zcs::minDepth, 0.05, -1},  {&zcs::maxDepth, 100, -1}, {&zcs::stepDepth, 0.05, -1},
    };
    for (const Default& d : reals) {
        const double v = round ? d.round : d.rect;
        if (v >= 0) PutRealProp(klass, d.symbol, v);
    }
    PutProp(klass, &StdWallProp::CovingType, 0);
    PutProp(klass, &StdWallProp::SkirtingType, 1);
}

// Makes one side handle and chains it after prev; a null prev starts a list. The stretch class is
// found by name, so DefinePillarStretchClass has to run before the first call.
Snap* HandleSnap(Snap* prev, double x, double y, double angle, EnumSym name)
{
    auto* handle = static_cast<SnapClass*>(GetClass(kPkg, "PillarStretchClass"));
    Snap* s = NewSnapXY(kPkg, handle, prev, x, y, angle, nullptr, name);
    PutSnapShowSymbol(s, 1);
    return s;
}

struct DrawPointDef {
    EnumSym name;
    EnumSym group;
    double x, y;
};

// Chains n draw points and returns the first; last receives the final one so that the caller can
// append more. Expects n to be at least 1, otherwise both come out null.
Attach* DrawPoints(Attach* list, const DrawPointDef* points, int n, Attach** last)
{
    Attach* first = nullptr;
    Attach* a = nullptr;
    for (int i = 0; i < n; i++) {
        a = AttachPointXY(a, points[i].name, points[i].x, points[i].y, &zt::Draw);
        if (!first) first = a;
        PutAttachZGroup(a, points[i].group);
        // Set only while a new list is being built, not when an existing one is reshaped.
        if (!list) PutAttachCarry(a);
    }
    *last = a;
    return first;
}

}  // namespace

// Accepts Pillar2 and classes derived from it. A null object, an object without a class or a class
// not yet defined gives 0.
int32_t IsRoundPillar(const Snapper* obj)
{
    auto* round = GetClass(kPkg, "Pillar2");
    return obj && obj->klass && round && IsInstanceOf(round, obj) ? 1 : 0;
}

// True for both shapes, as Pillar1 and Pillar2 have Pillar as their parent.
int32_t IsPillar(const Snapper* obj)
{
    auto* base = GetClass(kPkg, "Pillar");
    return obj && obj->klass && base && IsInstanceOf(base, obj) ? 1 : 0;
}

Graph* PillarRectSymbol(double w, double d)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    GPathMoveToXY(path, -w / 2, -d / 2);
    GPathLineToXY(path, w / 2, -d / 2);
    GPathLineToXY(path, w / 2, d / 2);
    GPathLineToXY(path, -w / 2, d / 2);
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, 2);
    return g;
}

Graph* PillarRectOutline(double w, double d)
{
    Graph* g = NewGraph();
    // Takes one corner and the two sizes, unlike the symbol's path, which goes from corner to
    // corner.
    AddGRect(g, -w / 2, -d / 2, w, d, &gd::None);
    return g;
}

// The circle is drawn as two half arcs, from (r, 0) to (-r, 0) and back. The start directions,
// along +y and then along -y, make both turn the same way; with equal directions the second half
// would retrace the first side.
Graph* PillarRoundSymbol(double r)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    GPathMoveToXY(path, r, 0);
    ResetGPathAttr();
    PutGPathAttrEndPoint(-r, 0);
    PutGPathAttrStartDir(kPi / 2);
    AddGPathArc(path);
    // The arc attributes are shared state used by the next AddGPathArc, so those of the first half
    // are cleared before the second is set.
    ResetGPathAttr();
    PutGPathAttrEndPoint(r, 0);
    PutGPathAttrStartDir(3 * kPi / 2);
    AddGPathArc(path);
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, 2);
    return g;
}

Graph* PillarRoundOutline(double r)
{
    Graph* g = NewGraph();
    AddGCircle(g, 0, 0, r, &gd::None);
    return g;
}

// The handles sit in the middle of the sides, and each angle points outwards. Up lies at -d / 2
// because y grows downwards.
Snap* PillarRectSnaps(Snap* list, double w, double d)
{
    if (list) BeginSnapReshape(list);
    Snap* first = HandleSnap(nullptr, 0, -d / 2, 3 * kPi / 2, &zn::up);
    Snap* s = HandleSnap(first, 0, d / 2, kPi / 2, &zn::down);
    s = HandleSnap(s, -w / 2, 0, kPi, &zn::left);
    HandleSnap(s, w / 2, 0, 0, &zn::right);
    return list ? list : first;
}

// Left and right are the only handles, so stretching a round pillar changes the width alone.
Snap* PillarRoundSnaps(Snap* list, double r)
{
    if (list) BeginSnapReshape(list);
    Snap* first = HandleSnap(nullptr, -r, 0, kPi, &zn::left);
    HandleSnap(first, r, 0, 0, &zn::right);
    return list ? list : first;
}

// The names given here are the ones GetPillarAttachShift compares; an attach it does not know
// would leave its neighbours behind in a stretch.
Attach* PillarRectAttaches(Attach* list, double w, double d)
{
    if (list) BeginAttachReshape(list);
    const double x0 = -w / 2, x1 = w / 2, y0 = -d / 2, y1 = d / 2;
    const DrawPointDef points[] = {
        {&zn::DrawUpLeft, &zg::DrawUpLeft, x0, y0},
        {&zn::DrawDownLeft, &zg::DrawDownLeft, x0, y1},
        {&zn::DrawUpRight, &zg::DrawUpRight, x1, y0},
        {&zn::DrawDownRight, &zg::DrawDownRight, x1, y1},
        {&zn::DrawCenter, &zg::DrawCenter, 0, 0},
    };
    Attach* a = nullptr;
    // The side lines below are chained on from a, the last draw point.
    Attach* first = DrawPoints(list, points, 5, &a);
    struct Line {
        EnumSym name, group, type;
        double xa, ya, xb, yb, angle;
    } const lines[] = {
        {&StdWallZname::upLine, &StdWallZgroup::upLine, &zt::WallUpLine, x0, y0, x1, y0,
         3 * kPi / 2},
        {&StdWallZname::downLine, &StdWallZgroup::downLine, &zt::WallDownLine, x0, y1, x1, y1,
         kPi / 2},
        {&StdWallZname::leftLine, &StdWallZgroup::leftLine, &zt::WallUpLine, x0, y0, x0, y1, kPi},
        {&StdWallZname::rightLine, &StdWallZgroup::rightLine, &zt::WallDownLine, x1, y0, x1, y1, 0},
    };
    for (const Line& l : lines) {
        a = AttachLineXY(a, l.name, l.xa, l.ya, l.xb, l.yb, l.angle, 0.01, l.type);
        PutAttachZGroup(a, l.group);
    }
    if (list) EndAttachReshape();
    return list ? list : first;
}

// Four quarter points on the rim and the centre, without side lines, as a circle has no straight
// faces.
Attach* PillarRoundAttaches(Attach* list, double r)
{
    if (list) BeginAttachReshape(list);
    const DrawPointDef points[] = {
        {&zn::DrawLeft, &zg::DrawLeft, -r, 0},    {&zn::DrawRight, &zg::DrawRight, r, 0},
        {&zn::DrawUp, &zg::DrawUp, 0, -r},        {&zn::DrawDown, &zg::DrawDown, 0, r},
        {&zn::DrawCenter, &zg::DrawCenter, 0, 0},
    };
    Attach* last = nullptr;
    Attach* first = DrawPoints(list, points, 5, &last);
    if (list) EndAttachReshape();
    return list ? list : first;
}

// Projects the line between centre and pointer onto the handle's axis and doubles it, since the
// opposite face moves as well. Left and up measure from the pointer to the centre, so pulling
// outwards is positive for all four. Centre (0, 0), no rotation, right handle and pointer (0.25,
// 0.1): the projection is 0.25 and the size 0.5. Past the centre the result turns negative.
double GetPillarHandleSize(EnumSym handle, PointValue p, double rot, PointValue m)
{
    const double dist = GetDistance(p, m);
    if (handle == &zn::left) return 2 * dist * std::cos(GetPointAngle(m, p) - rot);
    if (handle == &zn::right) return 2 * dist * std::cos(GetPointAngle(p, m) - rot);
    if (handle == &zn::up) return 2 * dist * std::sin(GetPointAngle(m, p) - rot);
    if (handle == &zn::down) return 2 * dist * std::sin(GetPointAngle(p, m) - rot);
    return 0;
}

// Gives how far an attach moves, in the pillar's own axes, when the size changes by delta.
// Opposite handles give the same result because the centre stays fixed. With delta 0.2 on the
// right handle DrawUpLeft moves by (-0.1, 0), DrawUpRight by (0.1, 0) and DrawCenter not at all.
PointValue GetPillarAttachShift(EnumSym handle, EnumSym attach, double delta, bool round)
{
    const double h = delta / 2;
    const bool alongX = handle == &zn::left || handle == &zn::right;
    const bool alongY = handle == &zn::up || handle == &zn::down;
    if (round) {
        // A round pillar grows in every direction: each quarter point moves out with the rim.
        if (!alongX && !alongY) return {0, 0};
        if (attach == &zn::DrawLeft) return {-h, 0};
        if (attach == &zn::DrawRight) return {h, 0};
        if (attach == &zn::DrawUp) return {0, -h};
        if (attach == &zn::DrawDown) return {0, h};
        return {0, 0};
    }
    // A corner belongs to two faces, so it can be both left and up; the stretched axis decides
    // below which of them counts.
    const bool left = attach == &zn::DrawUpLeft || attach == &zn::DrawDownLeft ||
                      attach == &StdWallZname::leftLine;
    const bool right = attach == &zn::DrawUpRight || attach == &zn::DrawDownRight ||
                       attach == &StdWallZname::rightLine;
    const bool up =
        attach == &zn::DrawUpLeft || attach == &zn::DrawUpRight || attach == &StdWallZname::upLine;
    const bool down = attach == &zn::DrawDownLeft || attach == &zn::DrawDownRight ||
                      attach == &StdWallZname::downLine;
    // The up and down lines do not shift in a width stretch, as their faces stay where they are.
    if (alongX) return {left ? -h : right ? h : 0, 0};
    if (alongY) return {0, up ? -h : down ? h : 0};
    return {0, 0};
}

void PutPillarStatusText(Snapper* pillar)
{
    char a[30], b[30], text[200];
    if (IsRound(pillar)) {
        FormatDist(a, sizeof a, Real(pillar, &zcs::width) / 2);
        mSafeSPrintf(text, "%s %s", GetRs(kPkg, "Radius"), a);
    } else {
        // The stored width appears under the Length text and the depth under the Width text.
        FormatDist(a, sizeof a, Real(pillar, &zcs::width));
        FormatDist(b, sizeof b, Real(pillar, &zcs::depth));
        mSafeSPrintf(text, "%s %s  %s %s", GetRs(kPkg, "Length"), a, GetRs(kPkg, "Width"), b);
    }
    PutStatusText(text);
}

double GetPillarHeight(const Snapper* pillar)
{
    // A pillar of an old drawing may lack its own height: the class height stands in.
    if (HasProp(pillar, &zp::WallLeftHeight)) return Real(pillar, &zp::WallLeftHeight);
    return Real(pillar, &zcs::height);
}

// Replaces just the three steps of a drag; everything else comes from the basic stretch class.
void DefinePillarStretchClass()
{
    auto* klass = NewSnapClass(kPkg, "PillarStretchClass", GetBasicStretchClass());
    SetStdSnapSlot(klass, kSnapBeginStretch, &HandleBegin);
    SetStdSnapSlot(klass, kSnapStretch, &HandleStretch);
    SetStdSnapSlot(klass, kSnapDragRelease, &HandleRelease);
}

// Holds what both shapes share. No reshape slot is set here because that depends on the shape:
// Pillar1 and Pillar2 each set their own.
void DefinePillarClass()
{
    SnapperClass* klass = MakePillarClass("Pillar", GetObjCursorClass());
    SetStdSlot(klass, kStdEnter, &PillarEnter);
    SetStdSlot(klass, kStdDrag, &Drag);
    SetStdSlot(klass, kStdLimitWidth, &LimitWidth);
    SetStdSlot(klass, kStdLimitDepth, &LimitDepth);
    SetStdSlot(klass, kStdAnimateWidth, &AnimateSide);
    SetStdSlot(klass, kStdAnimateDepth, &AnimateSide);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdDrawingTypeChanged, &ApplyWallPartsVisibility);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kWallSlotGet3D, &GetPillar3D);
    // The walls' menu and double click: the properties and the coving and skirting.
    SetStdSlot(klass, kStdGetContextMenu, &GetWallContextMenu);
    SetStdSlot(klass, kStdClick2, &WallClick2);
    RecordSizeStretches(klass);
}

void DefinePillar1Class()
{
    SnapperClass* klass =
        MakePillarClass("Pillar1", static_cast<SnapperClass*>(GetClass(kPkg, "Pillar")));
    SetStdSlot(klass, kStdReshape, &ReshapeRect);
    PutSizeDefaults(klass, false);
    // The 0.3 here and below repeats the default width and depth in PutSizeDefaults; they should
    // change together, or the class shape and its sizes disagree.
    PutClassGraphs(klass, PillarRectSymbol(0.3, 0.3), PillarRectOutline(0.3, 0.3));
    PutClassSnaps(klass, PillarRectSnaps(nullptr, 0.3, 0.3), 0.9,
                  PillarRectAttaches(nullptr, 0.3, 0.3));
    DeclareWallSurfaces(klass);
}

void DefinePillar2Class()
{
    SnapperClass* klass =
        MakePillarClass("Pillar2", static_cast<SnapperClass*>(GetClass(kPkg, "Pillar")));
    SetStdSlot(klass, kStdReshape, &ReshapeRound);
    SetStdSlot(klass, kWallSlotFirstDropStretch, &PickLeftRightStretchSnap);
    PutSizeDefaults(klass, true);
    // The radius 0.15 is half the default width of 0.3.
    PutClassGraphs(klass, PillarRoundSymbol(0.15), PillarRoundOutline(0.15));
    PutClassSnaps(klass, PillarRoundSnaps(nullptr, 0.15), 0.9, PillarRoundAttaches(nullptr, 0.15));
    DeclareWallSurfaces(klass);
}
