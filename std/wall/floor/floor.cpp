// Floors.
#include "std/wall/floor/floor.h"

#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"
#include "kernel/custom/snaptools.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"
#include "std/wall/body3dslot.h"
#include "std/wall/floor/floordlg.h"
#include "std/wall/pillar/pillarbody.h"
#include "std/wall/sizedisplay.h"
#include "std/wall/upgrade.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wall/wallkit.h"
#include "std/wall/wallsyms.h"

// Keeps a rectangular floor's plan graphs, stretch handles and attach lines derived from two
// stored numbers, its width and depth. A size change writes the property first and reshapes
// afterwards, and FloorReshape then rebuilds everything from the properties. DefineFloorClass must
// run before the rest is of use: it creates the class, puts the handlers into its slots and sets
// the defaults. Handlers that add to inherited behaviour look up the parent's slot at call time
// and carry on without it when there is none. The drawing lock and the visibility of the wall
// parts are global states, which the handlers copy into the floor.
ZR_SOURCE_NAME("std/wall/floor/floor");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr const char* kPkg = "StdCommonWall";
constexpr double kMark = 0.25;

double Real(const Snapper* obj, EnumSym s) { return GetRealPropOrZero(obj, s); }

// Looks the handler up in the parent class at each call, so an override here can still run what it
// replaced. The cast is unchecked: the signature given as Fn must be the slot's own. The result is
// null when the class is missing, so callers test it before the call.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    return parent ? reinterpret_cast<Fn>(ClassSlots(parent)[slot]) : nullptr;
}

// Takes the handler from the object cursor class instead of RectCenterClass, for an override that
// has to pass over what the direct parent does.
template <class Fn> Fn CursorSlot(int32_t slot)
{
    SnapperClass* cursor = GetObjCursorClass();
    return cursor ? reinterpret_cast<Fn>(ClassSlots(cursor)[slot]) : nullptr;
}

// The legs are 0.25 long whatever the floor's size. At the smallest default side of 0.5 two
// neighbouring marks just meet, 0.25 + 0.25 = 0.5; on a shorter side they would overlap.
void CornerMarks(Graph* g, double w, double d, int colour)
{
    const PointValue tri[4][3] = {
        {{0, 0}, {kMark, 0}, {0, kMark}},
        {{w, 0}, {w - kMark, 0}, {w, kMark}},
        {{0, d}, {0, d - kMark}, {kMark, d}},
        {{w, d}, {w - kMark, d}, {w, d - kMark}},
    };
    for (const auto& t : tri) {
        Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
        GPathMoveToXY(path, t[0].x, t[0].y);
        GPathLineToXY(path, t[1].x, t[1].y);
        GPathLineToXY(path, t[2].x, t[2].y);
        EndGPath(path, 1);
        SetGraphFillColorIndex(path, colour);
    }
}

void FollowLock(Snapper* obj) { PutProp(obj, &zp::LockedOnDrawing, IsSuperDrawLocked()); }
void FollowWallParts(Snapper* obj) { PutZVisible(obj, GetWallPartsVisible()); }

void Select(Snapper* obj, PointValue p)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(obj, p);
    // The parent's handler has run by now and may have ended the object, so its life is tested
    // before its class is read.
    if (IsAlive(obj) && obj->klass) FloorStatusText(obj);
}

// Reshapes first, so that the cursor class's handler meets graphs and handles that agree with the
// current width and depth.
void Enter(Snapper* obj, PointValue p)
{
    ReshapeObj(obj);
    if (auto parent = CursorSlot<void (*)(Snapper*, PointValue)>(kCursorEnter)) parent(obj, p);
}

// The lock and the visibility are taken from the current state after the parent's loading, so they
// replace whatever the object brought along.
void Loaded(Snapper* obj)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    FollowLock(obj);
    FollowWallParts(obj);
}

// One step of a stretch. The reshape comes last because it reads the size back from the property;
// done earlier it would draw the previous size.
void AnimateSide(Snapper* obj, PointValue p, double v, EnumSym size)
{
    AnimatePos(obj, p);
    PutRealProp(obj, size, v);
    ReshapeObj(obj);
}
void AnimateWidth(Snapper* obj, PointValue p, double v) { AnimateSide(obj, p, v, &zcs::width); }
void AnimateDepth(Snapper* obj, PointValue p, double v) { AnimateSide(obj, p, v, &zcs::depth); }

// Puts the figure of a 0.5 by 0.5 floor on the object without touching its width and depth, so the
// object shows this figure until its next reshape. The caller gets a copy, and the object keeps
// its own graph.
Graph* ToolboxShape(Snapper* obj)
{
    PutObjGraphs(obj, FloorGraph(0.5, 0.5), FloorGraph2(0.5, 0.5));
    InvalidateBoundBox(obj);
    return CopyGraph(GetObjGraph(obj));
}

// Changes *w in place, by the step and range read from the object's properties; the class defaults
// are steps of 0.1 between 0.5 and 500. The floor dialog calls this through the slot as well, so a
// change here affects typed sizes too.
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

void ShowMessage(Snapper* obj)
{
    if (ShowSizeDisplay(obj)) FloorStatusText(obj);
}

int32_t VerifyLoad(Snapper* obj, int32_t version)
{
    // Version 304 still loses both properties, 305 keeps them. They go before the check below, so
    // a stored Scale of such an old drawing is not what gets checked.
    if (version <= 304) {
        RemovePropIfAny(obj, &zp::TxtSpcName);
        RemovePropIfAny(obj, &StdWallProp::Scale);
    }
    static const EnumSym kReals[] = {&zcs::width, &zcs::depth, &zp::z, &StdWallProp::Scale};
    // A failed check returns 0 at once and the parent's own verification is not run. The last
    // argument is the length of kReals and has to grow with it.
    if (!CheckFiniteOnLoad(obj, "Floor", obj->p, obj->rot, kReals, 4)) return 0;
    auto parent = ParentSlot<int32_t (*)(Snapper*, int32_t)>(kStdVerifyLoad);
    return parent ? parent(obj, version) : 1;
}

int32_t BeginDisplay(Snapper* obj) { return BeginSizeDisplay(obj, "Length", "Width"); }

void Reshape(Snapper* obj)
{
    FloorReshape(obj);
    InvalidateBoundBox(obj);
}

void FollowDrawingType(Snapper* obj)
{
    FollowWallParts(obj);
    ReshapeObj(obj);
}

// Fills the slot with a handler that does nothing, because leaving it unset would let the parent's
// handler act on floors.
void NoRoom(Snapper*, Snapper*) { }

void Click2(Snapper* obj, PointValue)
{
    if (!IsAnimating(obj)) OpenFloorDialog();
}

// The lock is written after the parent's handler, so the current lock has the last word. Pasted
// does it the other way round, and there the parent's handler already finds the property set.
void StateChanged(Snapper* obj)
{
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    FollowLock(obj);
}

void Pasted(Snapper* obj)
{
    FollowLock(obj);
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kStdPasted)) parent(obj);
}

// The stored z counts downwards, hence the sign: the default of -0.0001 gives a standing height of
// 0.0001. GetFloorBody turns the sign in the same way for the top of the slab, and the two must
// agree.
double StandOn3Dz(Snapper* obj, PointValue) { return -Real(obj, &zp::z); }

// The parent is asked first and may write to reason; the two conditions added here leave reason as
// it is. Without a parent handler the entry counts as active.
intptr_t ToolboxActive(Snapper* obj, char* reason)
{
    auto parent = ParentSlot<intptr_t (*)(Snapper*, char*)>(kSelToolboxActive);
    const intptr_t on = parent ? parent(obj, reason) : 1;
    return on && GetWallPartsVisible() == 1 && IsSuperDrawLocked() == 0 ? 1 : 0;
}

// The floors' entry rests while the lock is on: the walls' page is rebuilt when it changes.
void RefreshWallPage(int32_t) { RefreshToolbox(kPkg); }

void DeclareFloorSurface(SnapperClass* klass)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    SurfaceColor* colour = NewSurfaceColor(GetIndexColor(3), "White", nullptr, nullptr);
    PutStdSurface(table, NewSurface("Floor", "SrfFloor", kSurfaceState, 0, colour,
                                    NewSurfaceMaterialName("AntiqueWhite"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    LoadClassSurfaces(klass);
}

}  // namespace

// Gives 0 for null, for an object without a class and for any call made before DefineFloorClass
// has run.
int32_t IsFloor(const Snapper* obj)
{
    auto* floor = GetClass(kPkg, "Floor");
    return obj && obj->klass && floor && IsInstanceOf(floor, obj) ? 1 : 0;
}

Graph* FloorGraph(double width, double depth)
{
    // While printing or exporting, the caller still gets a graph, an empty one and not null, so it
    // can be handed to the object like any other.
    Graph* g = NewGraph();
    // A floor reshaped while the drawing is printed or exported has no plan figure.
    if (IsPrinting() || IsDwgExporting()) return g;
    Graph* rect = AddGRect(g, 0, 0, width, depth, &gd::None);
    SetGraphLineType(rect, 2);
    SetGraphFillColorIndex(rect, 0);
    CornerMarks(g, width, depth, 13);
    return g;
}

// The same marks as in the plan graph but in colour index 0, and without the test for printing and
// exporting.
Graph* FloorGraph2(double width, double depth)
{
    Graph* g = NewGraph();
    CornerMarks(g, width, depth, 0);
    return g;
}

// Works in two modes. With null it makes eight handles, two at the same place for each side, and
// returns the first; with a list it reshapes those handles and returns the list. Both modes must
// go through the sides in the same order. Y grows downwards: on a 1 by 1 floor the up handle lies
// at (0.5, 0) and the down handle at (0.5, 1).
Snap* FloorSnaps(Snap* list, double width, double depth)
{
    if (list) BeginSnapReshape(list);
    auto* handle = static_cast<SnapClass*>(GetClass("ZR", "LineAltRectStretchClass"));
    const struct {
        EnumSym name;
        double x, y, angle;
    } sides[] = {
        {&zn::up, width / 2, 0, 3 * kPi / 2},
        {&zn::down, width / 2, depth, kPi / 2},
        {&zn::left, 0, depth / 2, kPi},
        {&zn::right, width, depth / 2, 0},
    };
    Snap* first = nullptr;
    Snap* s = nullptr;
    for (const auto& side : sides) {
        Snap* h = NewSnapXY(kPkg, handle, s, side.x, side.y, side.angle, nullptr, side.name);
        if (!first) first = h;
        s = NewSnapXY(kPkg, handle, h, side.x, side.y, side.angle, &StdWallSnap::FloorBorder,
                      side.name);
        // Pairing and the inactive start belong to creation only. Repeated on a reshape, they
        // would switch off a second handle that has become active since.
        if (!list) {
            PairSnaps(h, s);
            PutSnapActiveState(s, 0);
        }
    }
    return list ? list : first;
}

// Only the down and right edges have names, because a size change moves just these two: the origin
// corner is fixed in the floor's own coordinates. FloorMoveNeighbors finds them by these names.
Attach* FloorAttaches(Attach* list, double width, double depth)
{
    if (list) BeginAttachReshape(list);
    const struct {
        EnumSym name;
        double x0, y0, x1, y1, angle;
    } lines[] = {
        {&zn::none, 0, 0, width, 0, 3 * kPi / 2},
        {&zn::down, 0, depth, width, depth, kPi / 2},
        {&zn::none, 0, 0, 0, depth, kPi},
        {&zn::right, width, 0, width, depth, 0},
    };
    Attach* first = nullptr;
    Attach* a = nullptr;
    for (const auto& l : lines) {
        a = AttachLineXY(a, l.name, l.x0, l.y0, l.x1, l.y1, l.angle, 0.05,
                         &StdWallSnap::FloorBorder);
        if (!first) first = a;
    }
    // The drawing shapes' corners: appended when made, reshaped in place.
    Attach* corners = MakeCornerDrawAttaches(0, 0, width, depth);
    if (!list) a->next = corners;
    // Ended only here because the corners above belong to the same reshape pass as the four lines.
    if (list) EndAttachReshape();
    return list ? list : first;
}

// The results of the two list functions can be dropped, as an existing list is changed in place
// and comes back with the same head.
void FloorReshape(Snapper* floor)
{
    const double w = Real(floor, &zcs::width), d = Real(floor, &zcs::depth);
    PutObjGraphs(floor, FloorGraph(w, d), FloorGraph2(w, d));
    FloorSnaps(floor->snap, w, d);
    FloorAttaches(floor->attach, w, d);
    InvalidateBoundBox(floor);
}

// The width property is shown as "Length" and the depth property as "Width": a floor with width 4
// and depth 3 reads Length 4, Width 3.
void FloorStatusText(Snapper* floor)
{
    char w[30], d[30], text[200];
    FormatDist(w, sizeof w, Real(floor, &zcs::width));
    FormatDist(d, sizeof d, Real(floor, &zcs::depth));
    mSafeSPrintf(text, "%s %s  %s %s", GetRs(kPkg, "Length"), w, GetRs(kPkg, "Width"), d);
    PutStatusText(text);
}

// The offset comes in the drawing's axes. The corners need it in the floor's own axes, while the
// edges take it as given. A left handle moves what hangs on the right edge, and up moves what
// hangs on the down edge, since only those edges shift when the size changes. Any other name moves
// the corners alone.
void FloorMoveNeighbors(Snapper* floor, PointValue offset, double angle, EnumSym snapName)
{
    const PointValue local = GetLocalOffset(floor, offset);
    MoveCornerDrawAttachConnected(floor, 0, 0, local.x, local.y, angle);
    if (snapName == &zn::right || snapName == &zn::left)
        MoveAttachConnected(floor, &zn::right, offset, angle);
    else if (snapName == &zn::down || snapName == &zn::up)
        MoveAttachConnected(floor, &zn::down, offset, angle);
}

WallMesh GetFloorBody(Snapper* floor)
{
    if (IsLeftOutOf3D(floor)) return {};
    const double w = Real(floor, &zcs::width), d = Real(floor, &zcs::depth);
    // Written as a negated comparison so that a size that is not a number is turned away together
    // with zero and negative ones.
    if (!(w > 0) || !(d > 0)) return {};
    // With the default z of -0.0001 the level is 0.0001, and the slab reaches from -0.0199 up to
    // 0.0001.
    const double level = -Real(floor, &zp::z);
    return BuildBoxBody(0, 0, w, d, level - kFloorSlabThickness, level);
}

intptr_t GetFloor3D(Snapper* floor, int32_t)
{
    return MakeWallMesh3D(floor, GetFloorBody(floor), "Floor");
}

void DefineFloorClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Floor", parent, nullptr, nullptr);
    SetClassOwnGraphs(klass);
    // The drag and the refused snap of the object cursor itself, not the centre's.
    ClassSlots(klass)[kStdDrag] = ClassSlots(GetObjCursorClass())[kStdDrag];
    ClassSlots(klass)[kStdDontSnap] = ClassSlots(GetObjCursorClass())[kStdDontSnap];
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdMoveNeighbors, &FloorMoveNeighbors);
    SetStdSlot(klass, kStdAnimateWidth, &AnimateWidth);
    SetStdSlot(klass, kStdAnimateDepth, &AnimateDepth);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdLimitWidth, &LimitWidth);
    SetStdSlot(klass, kStdLimitDepth, &LimitDepth);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kStdBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrawingTypeChanged, &FollowDrawingType);
    SetStdSlot(klass, kStdSetRoom, &NoRoom);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdUpdateStateChange, &StateChanged);
    SetStdSlot(klass, kStdPasted, &Pasted);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kSelToolboxActive, &ToolboxActive);
    SetStdSlot(klass, kWallSlotGet3D, &GetFloor3D);
    struct Default {
        EnumSym symbol;
        double value;
    } const reals[] = {
        {&zcs::width, 1},       {&zcs::depth, 1},      {&zcs::height, 2.7},
        {&zp::z, -0.0001},      {&zcs::minWidth, 0.5}, {&zcs::maxWidth, 500},
        {&zcs::stepWidth, 0.1}, {&zcs::minDepth, 0.5}, {&zcs::maxDepth, 500},
        {&zcs::stepDepth, 0.1},
    };
    for (const Default& d : reals) PutRealProp(klass, d.symbol, d.value);
    PutProp(klass, &zp::LockedOnDrawing, 0);
    // The listener list lives with the process: one registration however often the class is made.
    static const bool listening = (AddSuperDrawLockListener(&RefreshWallPage), true);
    (void)listening;
    // The class figures are built for 1 by 1, the same as the default width and depth above, so
    // the two have to change together. The null lists make the functions below create new handles
    // and attach lines.
    PutClassGraphs(klass, FloorGraph(1, 1), FloorGraph2(1, 1));
    PutClassSnaps(klass, FloorSnaps(nullptr, 1, 1), 0.9, FloorAttaches(nullptr, 1, 1));
    DeclareFloorSurface(klass);
}
