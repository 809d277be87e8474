// Openings, windows and doors.
#include "std/wall/window/basic.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "std/common/classkit.h"
#include "std/wall/apply.h"
#include "std/wall/body3dslot.h"
#include "std/wall/upgrade.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wall/wallmenu.h"
#include "std/wall/wallsyms.h"
#include "std/wall/window/place.h"
#include "std/wall/window/stretch.h"

ZR_SOURCE_NAME("std/wall/window/basic");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kJamb = 0.05;
constexpr int32_t kLineWeight = 18;

enum OpeningSlot : int32_t {
    kSlotDrag = 0,
    kSlotClick2 = 9,
    kSlotRelease = 10,
    kSlotAnimate = 14,
    kSlotDrop = 15,
    kSlotDragRelease = 1,
    kSlotSetRoom = 109,
};

template <class Fn> Fn CursorSlot(int32_t slot)
{
    SnapperClass* parent = GetObjCursorClass();
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

bool IsExactly(const Snapper* obj, const char* className)
{
    return obj && obj->klass == GetClass("StdCommonWall", className);
}

int32_t IsOpeningItem(Snapper* obj) { return IsOpening(obj); }

int32_t StateOf(const Snapper* obj)
{
    return HasProp(obj, &zp::State) ? static_cast<int32_t>(GetProp(obj, &zp::State)) : 1;
}

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

void Sizes(const Snapper* obj, double* l, double* r, double* u, double* d)
{
    *l = Real(obj, &StdWallProp::leftWidth);
    *r = Real(obj, &StdWallProp::rightWidth);
    *u = Real(obj, &StdWallProp::upDepth);
    *d = Real(obj, &StdWallProp::downDepth);
}

Graph* FilledRect(Graph* g, double x, double y, double w, double h, int colour)
{
    Graph* path = AddGPath(g, x, y, 1, &gd::None);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, w, 0);
    GPathLineToXY(path, w, h);
    GPathLineToXY(path, 0, h);
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, colour);
    return path;
}

Graph* Line(Graph* g, double x0, double y0, double x1, double y1, int type)
{
    Graph* v = AddGVector(g, x0, y0, x1, y1, &gd::None);
    SetGraphLineWidth(v, kLineWeight);
    if (type >= 0) SetGraphLineType(v, type);
    return v;
}

void Jambs(Graph* g, double l, double r, double u, double d)
{
    FilledRect(g, -l, -u, kJamb, u + d, 2);
    FilledRect(g, r - kJamb, -u, kJamb, u + d, 2);
}

void ApplyWallPartsVisibility(Snapper* obj) { PutZVisible(obj, GetWallPartsVisible()); }

// While the automatic test runs no side grows beyond 10000.
void CapForAutoTest(Snapper* obj)
{
    if (!IsAutoTestRunning()) return;
    for (EnumSym s : {&StdWallProp::leftWidth, &StdWallProp::rightWidth, &StdWallProp::upDepth,
                      &StdWallProp::downDepth})
        if (Real(obj, s) > 10000) PutRealProp(obj, s, 10000);
}

void ReshapeOpening(Snapper* obj, Graph* symbol)
{
    double l, r, u, d;
    Sizes(obj, &l, &r, &u, &d);
    PutObjGraphs(obj, symbol, BuildOpeningOutline(l, r, u, d));
    BuildOpeningSnaps(obj->snap, l, r, u, d);
    BuildOpeningAttaches(obj->attach, l, r, u, d);
    InvalidateBoundBox(obj);
    PutRealProp(obj, &zcs::UpThick, l);
    PutRealProp(obj, &zcs::DownThick, r);
}

void WindowReshape(Snapper* obj)
{
    CapForAutoTest(obj);
    double l, r, u, d;
    Sizes(obj, &l, &r, &u, &d);
    ReshapeOpening(obj, BuildWindowSymbol(l, r, u, d,
                                          static_cast<int32_t>(
                                              GetPropOrNil(obj, &StdWallProp::WindowAlignment))));
    InvalidateBoundBox(obj);
}

void DoorReshape(Snapper* obj)
{
    CapForAutoTest(obj);
    double l, r, u, d;
    Sizes(obj, &l, &r, &u, &d);
    int32_t angle = HasProp(obj, &StdWallProp::DoorAngle)
                        ? static_cast<int32_t>(GetProp(obj, &StdWallProp::DoorAngle))
                        : 2;
    ReshapeOpening(obj,
                   BuildDoorSymbol(l, r, u, d, static_cast<int32_t>(GetPropOrNil(obj, &zp::IsUp)),
                                   static_cast<int32_t>(GetPropOrNil(obj, &zp::IsLeft)), angle));
}

void SetDepths(Snapper* obj, double wallDepth, const int32_t* alignment)
{
    RefreshObj(obj, [&] {
        if (alignment) PutProp(obj, &StdWallProp::WindowAlignment, *alignment);
        PutRealProp(obj, &StdWallProp::upDepth, wallDepth / 2);
        PutRealProp(obj, &StdWallProp::downDepth, wallDepth / 2);
        ReshapeObj(obj);
    });
}

// The opening in hand whose pointer lies over a wall that cannot take it, and the status key
// saying why: the click does not leave it there over the wall, hiding the wall under its mask
// without standing on it.
Snapper* gRefusedOpening = nullptr;
const char* gRefusedWhy = nullptr;

void FollowPointer(Snapper* obj, PointValue p)
{
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kCursorDontSnap)) parent(obj, p);
    DeleteDisplay(obj);
}

void DontSnap(Snapper* obj, PointValue p)
{
    if (gRefusedOpening == obj) gRefusedOpening = nullptr;
    FollowPointer(obj, p);
}

void Refuse(Snapper* obj, PointValue p, const char* why)
{
    FollowPointer(obj, p);
    gRefusedOpening = obj;
    gRefusedWhy = why;
    PutStatusText(GetRs("StdCommonWall", why));
}

// An opening over a wall piece too short for it, by the piece's joint with a wall running on in
// line that takes it, hangs on that wall instead, its edge on the joint as over any joint: the
// pointer within a quarter of the opening's width of the joint, on the joint's half of the piece.
bool HangsBeyondJoint(const SnapAngle* placement, double u, double d, SnapAngle* beyond)
{
    Attach* attach = placement->attach;
    Snapper* piece = attach->obj;
    const LineValue line = GetAttachLineGlobal(attach);
    if (!IsWall(piece) || GetDistance(line.p1, line.p2) >= u + d) return false;
    // The centre line runs from the right end to the left one.
    const double toRight = GetDistance(placement->point, line.p1),
                 toLeft = GetDistance(placement->point, line.p2);
    const bool right = toRight < toLeft;
    if (std::min(toRight, toLeft) >= (u + d) / 4) return false;
    // Joined at the end itself or at one of its corners.
    Snapper* next = nullptr;
    for (EnumSym end : {right ? &zn::right : &zn::left, right ? &zn::upRight : &zn::upLeft,
                        right ? &zn::downRight : &zn::downLeft})
        if (!next) next = GetSnapNameConnect(piece, end);
    if (!next || next == piece || !IsWall(next) ||
        std::fabs(std::sin(next->rot - piece->rot)) > 1e-6)
        return false;
    Attach* centre = FindAttach(next, &zn::center);
    if (!centre || !IsAttachActive(centre)) return false;
    const LineValue on = GetAttachLineGlobal(centre);
    if (GetDistance(on.p1, on.p2) < u + d) return false;
    double ignored;
    PointValue joint;
    GetSegmentClosest(right ? line.p1 : line.p2, on.p1, on.p2, &ignored, &joint);
    *beyond = SnapAngle {placement->snap, GetAttachLineAngle(centre), centre, joint};
    return true;
}

int32_t PlaceOpeningOnWall(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    const double u = Real(obj, &zcs::UpThick), d = Real(obj, &zcs::DownThick);
    SnapAngle beyond {};
    if (HangsBeyondJoint(placement, u, d, &beyond)) placement = &beyond;
    Attach* attach = placement->attach;
    Snapper* wall = attach->obj;
    const double wallDepth = Real(wall, &zcs::depth);
    const bool depthsFit = std::fabs(wallDepth - (Real(obj, &StdWallProp::upDepth) +
                                                  Real(obj, &StdWallProp::downDepth))) < 1e-10;
    if (IsExactly(obj, "Window")) {
        int32_t wanted =
            GetWantedWindowAlignment(placement->point, p, wall->rot, GetAttachLineAngle(attach));
        int32_t now = static_cast<int32_t>(GetPropOrNil(obj, &StdWallProp::WindowAlignment));
        if (wanted != now || !depthsFit) SetDepths(obj, wallDepth, &wanted);
    } else if (IsExactly(obj, "Door") && !depthsFit) {
        SetDepths(obj, wallDepth, nullptr);
    }
    int32_t noRoom = 0;
    PointValue point = placement->point;
    FindFreeAttachPos(obj, attach, point, &IsOpeningItem, nullptr, 4, 0, &noRoom, &point);
    LineValue line = GetAttachLineGlobal(attach);
    if (noRoom) {
        // A wall shorter than the opening has no free place either: say the plainer reason.
        const bool tooShort = GetDistance(line.p1, line.p2) < u + d;
        Refuse(obj, p, tooShort ? "OpeningWallTooShort" : "OpeningWallFull");
        return 0;
    }
    if (!KeepOpeningOnLine(line.p1, line.p2, u, d, &point)) {
        Refuse(obj, p, "OpeningWallTooShort");
        return 0;
    }
    if (gRefusedOpening == obj) gRefusedOpening = nullptr;
    int32_t matched = SnapToAttach(obj, placement->snap, attach, placement->angle, point);
    PutOpeningStatusText(obj);
    return matched;
}

int32_t BeginDisplay(Snapper* obj)
{
    if (GetCursorMode() != 3) return 0;
    auto text = [](const char* key) { return GetRs("StdCommonWall", key); };
    SetDisplayTabs(obj, text("WindowTabs"));
    NewDisplayTextField(obj, "RectWidth", text("Length"), 1);
    NewDisplayValueField(obj, "RectWidthValue", 0);
    NewDisplayLine(obj);
    NewDisplayTextField(obj, "RectDepth", text("Depth"), 0);
    NewDisplayValueField(obj, "RectDepthValue", 0);
    NewDisplayLine(obj);
    NewDisplayTextField(obj, "EdgeDist", text("EdgeDist"), 0);
    NewDisplayValueField(obj, "EdgeDist1Value", 0);
    NewDisplayValueField(obj, "EdgeDist2Value", 0);
    NewDisplayLine(obj);
    NewDisplayTextField(obj, "CenterDist", text("CenterDist"), 0);
    NewDisplayValueField(obj, "CenterDist1Value", 0);
    NewDisplayValueField(obj, "CenterDist2Value", 0);
    return 1;
}

// The panel's sizes and the distances to the neighbouring openings or the wall's ends.
void ShowMessage(Snapper* obj)
{
    if (GetCursorMode() != 3) return;
    double c1 = 0, e1 = 0, c2 = 0, e2 = 0;
    const double l = Real(obj, &StdWallProp::leftWidth), r = Real(obj, &StdWallProp::rightWidth);
    Snapper* wall = GetSnapNameConnect(obj, &zn::center);
    Attach* line = wall ? FindAttach(wall, &zn::center) : nullptr;
    if (line) {
        LineValue g = GetAttachLineGlobal(line);
        UpDownNeighbours n = FindUpDownNeighbours(obj, line, obj->p, &IsOpeningItem, obj, 0);
        auto opening = [](const UpDownItem* item) {
            return item && item->snapper && !item->temporary && IsOpening(item->snapper);
        };
        // Toward the line's end (the wall's left end), then toward its start.
        if (opening(n.above)) {
            c1 = n.aboveDist;
            e1 = c1 - l - Real(n.above->snapper, &StdWallProp::rightWidth);
        } else {
            e1 = GetDistance(obj->p, g.p2) - l;
        }
        if (opening(n.below)) {
            c2 = n.belowDist;
            e2 = c2 - r - Real(n.below->snapper, &StdWallProp::leftWidth);
        } else {
            e2 = GetDistance(obj->p, g.p1) - r;
        }
    }
    if (HasDisplay(obj)) {
        SetDisplayFieldDist(obj, "RectWidthValue", l + r - 0.1);
        SetDisplayFieldDist(obj, "RectDepthValue",
                            Real(obj, &StdWallProp::upDepth) + Real(obj, &StdWallProp::downDepth));
        SetDisplayFieldDist(obj, "EdgeDist1Value", std::fabs(e1));
        SetDisplayFieldDist(obj, "EdgeDist2Value", std::fabs(e2));
        SetDisplayFieldDist(obj, "CenterDist1Value", std::fabs(c1));
        SetDisplayFieldDist(obj, "CenterDist2Value", std::fabs(c2));
        InvalidateDisplay(obj);
    }
    PutOpeningStatusText(obj);
}

void Animate(Snapper* obj, PointValue p)
{
    int32_t state = StateOf(obj);
    if (state == 1 || state == 3) {
        if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kSlotAnimate)) parent(obj, p);
        return;
    }
    if (state != 2) return;
    int32_t isUp = 0, isLeft = 0;
    GetDoorSwing(obj->p, obj->rot, p, &isUp, &isLeft);
    if (isUp == GetPropOrNil(obj, &zp::IsUp) && isLeft == GetPropOrNil(obj, &zp::IsLeft)) return;
    AnimateReshaped(obj);
    PutProp(obj, &zp::IsUp, isUp);
    PutProp(obj, &zp::IsLeft, isLeft);
    FlushGridObj(obj);
    ReshapeObj(obj);
    PutInGrid(obj);
    if (!IsAnimating(obj)) RedrawSnapper(obj, 0);
}

// The placed opening being slid along a wall, from the drag's start to its drop.
Snapper* gSliding = nullptr;

// A placed opening dragged slides along its wall: the drag takes it off the wall on its own (the
// walls stay where they are), and its placement finds a wall's centre line again as for a new
// opening. The undo step keeps the joint as it was.
void Drag(Snapper* obj, PointValue p)
{
    Snap* centre = FindSnap(obj, &zn::center);
    Snapper* wall = centre ? GetSnapNameConnect(obj, &zn::center) : nullptr;
    if (wall && !GetAnimation() && IsDropped(obj) && !IsAnimating(obj) &&
        !HasProp(obj, &zp::PasteAnimate) && !IsFirstDropPending() && !IsRotateMode()) {
        UndoChangeObj(obj);
        UndoChangeObj(wall);
        if (auto loosen = ObjSlot<void (*)(Snapper*, Snap*, int32_t)>(obj, kCursorDisconnect))
            loosen(obj, centre, 0);
        if (!IsInConnectedSet(obj, wall)) gSliding = obj;
    }
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kSlotDrag)) parent(obj, p);
}

void Drop(Snapper* obj, PointValue p)
{
    // The wall a slid opening joins changes with it.
    if (gSliding == obj) {
        if (Attach* onto = GetAnimateAttach()) UndoChangeObj(onto->obj);
        gSliding = nullptr;
    }
    auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kSlotDrop);
    int32_t state = StateOf(obj);
    if (IsExactly(obj, "Window") || state != 1) {
        if (state == 2) PutProp(obj, &zp::State, 3);
        if (parent) parent(obj, p);
    } else {
        // The door hangs where it is; the pointer now chooses its swing.
        PutProp(obj, &zp::State, 2);
    }
    DeleteDisplay(obj);
}

bool IsMatchedOnCentre()
{
    Snap* snap = GetAnimateSnap();
    return GetAnimateAttach() && snap && GetSnapName(snap) == &zn::center;
}

// The toolbox entry no longer armed: placing the object in hand makes no next one.
void DisarmToolboxEntry()
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    if (!toolbox || !toolbox->klass || !GetWindowSelectObjAlive(toolbox)) return;
    if (auto cancel = reinterpret_cast<WindowFn>(GetWindowSlot(toolbox->klass, kWinOnCancelInsert)))
        cancel(toolbox);
}

void ReleaseWith(Snapper* obj, PointValue p, int32_t parentSlot)
{
    auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(parentSlot);
    if (gRefusedOpening == obj && StateOf(obj) == 1 && !IsDropped(obj) &&
        !HasProp(obj, &zp::PasteAnimate) && !IsMatchedOnCentre()) {
        // Over a wall that cannot take it a new opening stays in hand; the status line says why.
        HoldStatusText(GetRs("StdCommonWall", gRefusedWhy));
        return;
    }
    if (!IsExactly(obj, "Window") && StateOf(obj) == 2 && !IsDropped(obj)) {
        // The click that fixes a hung door's swing ends the insertion: a next door would hang on
        // the same wall at once, beside this one, and look like a second door placed.
        DisarmToolboxEntry();
        if (parent) parent(obj, p);
    } else if (!IsExactly(obj, "Window") && StateOf(obj) == 1) {
        if (IsMatchedOnCentre()) {
            Drop(obj, p);
            Animate(obj, p);
        } else {
            // Away from any wall a door is placed at once.
            PutProp(obj, &zp::State, 3);
            if (parent) parent(obj, p);
        }
    } else if (parent) {
        parent(obj, p);
    }
    PutOpeningStatusText(obj);
}

void Release(Snapper* obj, PointValue p) { ReleaseWith(obj, p, kSlotRelease); }
void DragRelease(Snapper* obj, PointValue p) { ReleaseWith(obj, p, kSlotDragRelease); }

void Click2(Snapper* obj, PointValue p)
{
    if (!IsDropped(obj) && IsAnimating(obj) && StateOf(obj) == 2) Release(obj, p);
    if (!IsAnimating(obj)) OpenWallPropertiesFromMenu();
}

void Enter(Snapper* obj, PointValue p)
{
    if (gRefusedOpening == obj) gRefusedOpening = nullptr;
    if (!ApplyWallChoices(obj, kOpeningEnterChoices)) return;
    double depth = HasOwnProp(obj, &zcs::depth) ? GetRealProp(obj, &zcs::depth) : 0.2;
    PutRealProp(obj, &StdWallProp::upDepth, depth / 2);
    PutRealProp(obj, &StdWallProp::downDepth, depth / 2);
    RemovePropIfAny(obj, &zcs::depth);
    ReshapeObj(obj);
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kCursorEnter)) parent(obj, p);
}

int32_t VerifyLoad(Snapper* obj, int32_t version)
{
    UpgradeWallHeights(obj, version);
    if (!CheckFiniteOnLoad(obj, "Opening", obj->p, obj->rot, kOpeningRealProps,
                           kOpeningRealPropCount))
        return 0;
    auto parent = CursorSlot<int32_t (*)(Snapper*, int32_t)>(kCursorVerifyLoad);
    return parent ? parent(obj, version) : 1;
}

void Loaded(Snapper* obj)
{
    if (auto parent = CursorSlot<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    ApplyWallPartsVisibility(obj);
}

void NoRoom(Snapper*, Snapper*) { }

void LimitWidth(Snapper* obj, double* w)
{
    *w = LimitToSteps(*w, Real(obj, &zcs::stepWidth), Real(obj, &zcs::minWidth),
                      Real(obj, &zcs::maxWidth));
}

void LimitDepth(Snapper* obj, double* d)
{
    *d = LimitToSteps(*d, Real(obj, &zcs::stepDepth), Real(obj, &zcs::minDepth),
                      Real(obj, &zcs::maxDepth));
}

void AnimateSide(Snapper* obj, PointValue p, double)
{
    AnimatePos(obj, p);
    ReshapeObj(obj);
}

void StretchBreak(Snapper* obj, Snap*) { BreakSnapNameConnect(obj, &zn::center); }
void StretchMend(Snapper* obj, Snap*) { MendSnapNameConnect(obj, &zn::center); }

SnapperClass* MakeOpeningClass(const char* name, SnapperClass* parent)
{
    SnapperClass* klass = NewSnapperClass("StdCommonWall", name, parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    return klass;
}

void PutOpeningDefaults(SnapperClass* klass)
{
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&StdWallProp::leftWidth, 0.45},
        {&StdWallProp::rightWidth, 0.45},
        {&StdWallProp::upDepth, 0.15},
        {&StdWallProp::downDepth, 0.15},
        {&zcs::height, 2.7},
        {&zcs::minWidth, 0.15},
        {&zcs::maxWidth, 100},
        {&zcs::stepWidth, 0.05},
        {&zcs::minDepth, 0.05},
        {&zcs::maxDepth, 3},
        {&zcs::stepDepth, 0.05},
        {&zcs::UpThick, 0.45},
        {&zcs::DownThick, 0.45},
    };
    for (const Default& d : reals) PutRealProp(klass, d.symbol, d.value);
    PutProp(klass, &zp::AutoTestTwoStepSnap, 1);
    PutClassSnaps(klass, BuildOpeningSnaps(nullptr, 0.45, 0.45, 0.15, 0.15), 0.9,
                  BuildOpeningAttaches(nullptr, 0.45, 0.45, 0.15, 0.15));
}

}  // namespace

Graph* BuildWindowSymbol(double l, double r, double u, double d, int32_t alignment)
{
    Graph* g = NewGraph();
    FilledRect(g, -l, -u, l + r, u + d, 8);
    Jambs(g, l, r, u, d);
    double m = GetWindowPaneLine(u, d, alignment);
    Line(g, kJamb - l, m - 0.0125, r - kJamb, m - 0.0125, -1);
    Line(g, kJamb - l, m + 0.0125, r - kJamb, m + 0.0125, -1);
    return g;
}

Graph* BuildDoorSymbol(double l, double r, double u, double d, int32_t isUp, int32_t isLeft,
                       int32_t doorAngle)
{
    Graph* g = NewGraph();
    SetGraphLineType(FilledRect(g, -l, -u - 0.02, l + r, u + d + 0.04, 8), 0);
    Jambs(g, l, r, u, d);
    DoorSymbolShape s = GetDoorSymbolShape(l, r, u, d, isUp, isLeft, doorAngle);
    Line(g, kJamb - l, s.closedY, r - kJamb, s.closedY, s.open ? 2 : 1);
    if (!s.open) return g;
    SetGraphLineType(AddGArc(g, s.hinge.x, s.hinge.y, s.radius, s.arcStart, s.arcEnd, &gd::None),
                     2);
    Line(g, s.hinge.x, s.hinge.y, s.leafEnd.x, s.leafEnd.y, 1);
    return g;
}

Graph* BuildOpeningOutline(double l, double r, double u, double d)
{
    Graph* g = NewGraph();
    AddGRect(g, -l, -u, l + r, u + d, &gd::None);
    return g;
}

Snap* BuildOpeningSnaps(Snap* list, double l, double r, double u, double d)
{
    if (list) BeginSnapReshape(list);
    auto* handle = static_cast<SnapClass*>(GetClass("StdCommonWall", "WindowStretchClass"));
    auto* basic = static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass"));
    Snap* first = NewSnapXY("StdCommonWall", handle, nullptr, 0, -u, 3 * kPi / 2, nullptr, &zn::up);
    if (list) first = list;
    PutSnapDrawPos(first, {0, -u - 0.1});
    Snap* s = NewSnapXY("StdCommonWall", handle, first, 0, d, kPi / 2, nullptr, &zn::down);
    PutSnapDrawPos(s, {0, d + 0.1});
    s = NewSnapXY("StdCommonWall", handle, s, -l, 0, kPi, nullptr, &zn::left);
    s = NewSnapXY("StdCommonWall", handle, s, r, 0, 0, nullptr, &zn::right);
    s = NewSnapXY("StdCommonWall", basic, s, 0, 0, kPi / 2, &StdWallSnap::WallCenterLine,
                  &zn::center);
    PutSnapZGroup(s, &zg::center);
    for (Snap* p = first; p; p = p->next)
        if (GetSnapName(p) != &zn::center) PutSnapShowSymbol(p, 1);
    return first;
}

Attach* BuildOpeningAttaches(Attach* list, double l, double r, double u, double d)
{
    if (list) BeginAttachReshape(list);
    struct Point {
        EnumSym name;
        EnumSym group;
        double x, y;
    } const points[] = {
        {&zn::DrawUpLeft, &zg::DrawUpLeft, kJamb - l, -u},
        {&zn::DrawDownLeft, &zg::DrawDownLeft, kJamb - l, d},
        {&zn::DrawUpRight, &zg::DrawUpRight, r - kJamb, -u},
        {&zn::DrawDownRight, &zg::DrawDownRight, r - kJamb, d},
        {&zn::DrawCenter, &zg::DrawCenter, 0, 0},
        {&zn::DrawLeft, &zg::DrawLeft, -l, 0},
        {&zn::DrawRight, &zg::DrawRight, r, 0},
    };
    Attach* first = nullptr;
    Attach* a = nullptr;
    for (const Point& p : points) {
        a = AttachPointXY(a, p.name, p.x, p.y, &zt::Draw);
        if (!first) first = a;
        PutAttachZGroup(a, p.group);
        if (!list) PutAttachCarry(a);
    }
    if (list) EndAttachReshape();
    return list ? list : first;
}

void PutOpeningStatusText(Snapper* opening)
{
    double g1 = 0, g2 = 0;
    Snapper* wall = GetSnapNameConnect(opening, &zn::center);
    Attach* line = wall ? FindAttach(wall, &zn::center) : nullptr;
    if (line) {
        InvalidateUpDown(wall, &zn::center);
        std::vector<OpeningOnLine> items;
        size_t at = SIZE_MAX;
        if (pseq* list = GetUpDownItems(wall, line, &IsOpeningItem))
            for (int i = list->first; i <= list->last; i++) {
                auto* item = static_cast<UpDownItem*>(list->cells[i]);
                if (!item || !item->snapper || item->temporary) continue;
                if (item->snapper == opening) at = items.size();
                items.push_back({item->pos, item->upThick, item->downThick});
            }
        if (at != SIZE_MAX) GetOpeningGaps(items, at, Real(wall, &zcs::width), &g1, &g2);
    }
    const double l = Real(opening, &StdWallProp::leftWidth),
                 r = Real(opening, &StdWallProp::rightWidth);
    char nominal[30], full[30], depth[30], left[30], right[30], text[1000];
    FormatDist(nominal, sizeof nominal, l + r - 0.1);
    FormatDist(full, sizeof full, l + r);
    FormatDist(depth, sizeof depth,
               Real(opening, &StdWallProp::upDepth) + Real(opening, &StdWallProp::downDepth));
    FormatDist(left, sizeof left, g2);
    FormatDist(right, sizeof right, g1);
    mSafeSPrintf(text, "%s %s (%s)  %s %s\n%s %s  %s %s", GetRs("StdCommonWall", "Length"), nominal,
                 full, GetRs("StdCommonWall", "Width"), depth,
                 GetRs("StdCommonWall", "DistanceLeft"), left,
                 GetRs("StdCommonWall", "DistanceRight"), right);
    PutStatusText(text);
}

void DefineWindowStretchClass()
{
    SetWindowStretchSlots(
        NewSnapClass("StdCommonWall", "WindowStretchClass",
                     static_cast<SnapClass*>(GetClass("ZR", "BasicStretchClass"))));
}

void DefineBasicWindowClass()
{
    SnapperClass* klass = MakeOpeningClass("BasicWindow", GetObjCursorClass());
    SetStdSlot(klass, kSlotDrag, &Drag);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kSlotRelease, &Release);
    SetStdSlot(klass, kSlotDragRelease, &DragRelease);
    SetStdSlot(klass, kSlotAnimate, &Animate);
    SetStdSlot(klass, kWallSlotDoSnap, &PlaceOpeningOnWall);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kSlotClick2, &Click2);
    SetStdSlot(klass, kStdGetContextMenu, &GetOpeningContextMenu);
    SetStdSlot(klass, kWallSlotStretchBreak, &StretchBreak);
    SetStdSlot(klass, kWallSlotStretchMend, &StretchMend);
    SetStdSlot(klass, kWallSlotAnimateWidth, &AnimateSide);
    SetStdSlot(klass, kWallSlotAnimateDepth, &AnimateSide);
    SetStdSlot(klass, kWallSlotMoveNeighbors, &MoveOpeningNeighbours);
    SetStdSlot(klass, kStdLimitWidth, &LimitWidth);
    SetStdSlot(klass, kStdLimitDepth, &LimitDepth);
    SetStdSlot(klass, kStdDrawingTypeChanged, &ApplyWallPartsVisibility);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kSlotSetRoom, &NoRoom);
    SetStdSlot(klass, kWallSlotBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    PutProp(klass, &zp::State, 1);
    PutProp(klass, &zp::IsUp, 1);
    PutProp(klass, &zp::IsLeft, 1);
    for (EnumSym s : {&zcs::UpMargin, &zcs::DownMargin, &zcs::MinUpMargin, &zcs::MinDownMargin})
        PutRealProp(klass, s, 0);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
}

void DefineWindowClass()
{
    auto* basic = static_cast<SnapperClass*>(GetClass("StdCommonWall", "BasicWindow"));
    SnapperClass* klass = MakeOpeningClass("Window", basic);
    SetStdSlot(klass, kStdReshape, &WindowReshape);
    PutClassGraphs(klass, BuildWindowSymbol(0.45, 0.45, 0.15, 0.15, 0),
                   BuildOpeningOutline(0.45, 0.45, 0.15, 0.15));
    PutOpeningDefaults(klass);
    PutProp(klass, &StdWallProp::WindowAlignment, 0);
    SetStdSlot(klass, kWallSlotGet3D, &GetWindow3D);
    SetStdSlot(klass, kWallSlotFirstDropStretch, &PickLeftRightStretchSnap);
    DeclareWindowSurfaces(klass);
}

void DefineDoorClass()
{
    auto* basic = static_cast<SnapperClass*>(GetClass("StdCommonWall", "BasicWindow"));
    SnapperClass* klass = MakeOpeningClass("Door", basic);
    SetStdSlot(klass, kStdReshape, &DoorReshape);
    PutClassGraphs(klass, BuildDoorSymbol(0.45, 0.45, 0.15, 0.15, 1, 1, 2),
                   BuildOpeningOutline(0.45, 0.45, 0.15, 0.15));
    PutOpeningDefaults(klass);
    PutProp(klass, &StdWallProp::DoorAngle, 2);
    SetStdSlot(klass, kWallSlotGet3D, &GetDoor3D);
    DeclareDoorSurfaces(klass);
}
