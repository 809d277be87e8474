/*
 * Draws, sizes, places and models the straight wall openings: the basic window, the straight
 * window and the divided, elliptical and open kinds built on it. Pointer input arrives through
 * class slots, is turned by the insertion state or the dragged handle into a position, rotation,
 * width and signed depth, and ends in AnimateWindow, which stores the sizes and has the plan
 * rebuilt. The sign of the depth tells on which side of the base line the opening lies. Insertion,
 * pasting and dragging share one wall memory, which has to be filled before a wall snap reads it.
 * The Init functions look parent and handle classes up by name, so a parent must be registered
 * before its children.
 */
#include "std/superdraw/window/straight.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/solids/solid.h"
#include "std/superdraw/basic.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/popup/housedefaults.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/window/geom.h"
#include "std/superdraw/window/symbol.h"
#include "std/superdraw/window/windowpriv.h"

ZR_SOURCE_NAME("std/superdraw/window/straight");

namespace superdraw {

namespace {

// Both places that create a window here, the tool's animator and InsertStraightWindow, put it on
// this layer.
constexpr int32_t kLayer = 10;
// Positions in the input panel, set by the order of the AddSpdInputField calls in
// WindowBeginAnimation: 0 to 3 are length, angle, X and Y, then come these three. A field added in
// between shifts them all.
constexpr int32_t kFieldDepth = 4;
constexpr int32_t kFieldSide = 5;
constexpr int32_t kFieldInside = 6;
// The kinds that can be made by name. StraightWindow is their parent and is not among them, so
// IsWindowKind refuses it.
constexpr const char* kKinds[] = {"DividedWindow", "EllipticalWindow", "OpenRectWindow"};

// What a drag along the walls remembers between its steps, for every straight opening.
struct WallMemory {
    // The direction the opening takes again as soon as no wall catches it.
    double angle;
    // Signed like the depth property, so the side is remembered along with the size.
    double depth;
    WindowGrab grab;
};
WallMemory gWall {0, 0.1, {true, true}};

double Width(const Snapper* s) { return GetRealPropOrZero(s, &zcs::width); }
double Depth(const Snapper* s) { return GetRealPropOrZero(s, &zcs::depth); }
// Position, rotation and sizes as they stand now; a place taken before AnimateWindow runs does not
// follow the change.
WindowPlace Place(const Snapper* s) { return {s->p, s->rot, Width(s), Depth(s)}; }

// Fetches the function a named class holds in a slot, so an override can run its parent's step. Fn
// has to match the slot's real signature, since nothing here checks it, and callers test the
// result for null.
template <class Fn> Fn Up(const char* klass, int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass(klass), slot);
}
// The common case of Up for slots that take a point; an empty slot is passed over silently.
void UpPoint(const char* klass, int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = Up<void (*)(Snapper*, PointValue)>(klass, slot)) fn(shape, p);
}

// Asks the object's own snap slot, so a derived class can snap differently. The point is both
// input and output: it holds the pointer on entry and may hold the snapped place afterwards. The
// answer is brought down to 0 or 1, and an object without the slot counts as not snapped.
int32_t FeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*, int32_t, PointValue, PointValue*)>(shape,
                                                                                   kSpdFeatureSnap);
    return fn && fn(shape, mode, reference, p) ? 1 : 0;
}

// Compares the text exactly, case included. The name must not be null, as strcmp reads it at once.
bool IsWindowKind(const char* name)
{
    for (const char* kind : kKinds)
        if (std::strcmp(kind, name) == 0) return true;
    return false;
}

// ---- Moving and sizing ----

void AnimateWindow(Snapper* w, PointValue position, double rotation, double width, double depth)
{
    // Compared before anything is written, because the properties being compared are the ones
    // overwritten below.
    const bool resized =
        std::fabs(width - Width(w)) >= 1e-10 || std::fabs(depth - Depth(w)) >= 1e-10;
    if (!IsAnimating(w)) return;
    // Two nearly equal angles on either side of zero differ by almost a full turn: 0.0000001 and
    // 6.2831853 give about 6.2831852, which counts as no turn just as a difference near 0 does.
    const double turn = std::fabs(Mod(rotation) - Mod(w->rot));
    if (!resized && std::fabs(position.x - w->p.x) < 1e-6 &&
        std::fabs(position.y - w->p.y) < 1e-6 && (turn < 1e-6 || turn > kSpdTwoPi - 1e-6))
        return;
    AnimatePosRot(w, position, rotation);
    // Both sizes go in before SpdReshape, since ReshapeWindow reads them back from the properties.
    // A pure move or turn skips the rebuilding.
    if (resized) {
        PutRealProp(w, &zcs::width, width);
        PutRealProp(w, &zcs::depth, depth);
        SpdReshape(w);
    }
    SpdCallVoid(w, kSpdShowMessage);
}

// Where the five handle stretches meet: what is locked in the panel is laid over the depth the
// pointer gave, and the result goes on to AnimateWindow.
void ApplyDepthInput(Snapper* w, PointValue position, double rotation, double width, double depth)
{
    // The depth and the side are locked separately, so a typed depth can be combined with a side
    // still chosen by the pointer, or the other way round.
    const WindowDepthLocks locks {IsSpdInputLocked(kFieldDepth) != 0, GetSpdInputValue(kFieldDepth),
                                  IsSpdInputLocked(kFieldSide) != 0, GetSpdInputRaw(kFieldSide)};
    depth = TypedWindowDepth(depth, GetWindowMinDepth(w), locks);
    // Only a window still being inserted carries InsideFirst as its own property, put there by
    // PutDefaultInsideFirst; a dropped one skips the field.
    if (HasOwnProp(w, &spd::InsideFirst) && !IsDropped(w)) ApplyTypedInsideFirst(w, kFieldInside);
    AnimateWindow(w, position, rotation, width, depth);
}

// Moves the end of the base line: the start point stays, and the pointer decides both width and
// angle. The depth is carried over with its sign.
void StretchWidth(Snapper* w, PointValue q)
{
    const PointValue p = w->p;
    const double depth = Depth(w);
    const int32_t snapped = FeatureSnap(w, 1, p, &q);
    SetSpdFeatureSnapResult(snapped ? 2 : -2);
    double width = GetDistance(p, q), angle = GetPointAngle(p, q);
    // Runs after the snap because it needs to know whether the end was caught. It may change the
    // end, the width and the angle, so all three go in by address and the values computed above
    // are only a first proposal.
    ConstrainLineEnd(snapped, p.x, p.y, &q, &width, &angle);
    FitDoubleDoorStretch(w, &width, false);
    ApplyDepthInput(w, p, angle, width, depth);
}

// Moves the face opposite the base line. Only the pointer's distance across the wall counts, and
// it may become negative, which lays the window on the other side.
void StretchFarFace(Snapper* w, PointValue q)
{
    const PointValue p = w->p;
    const PointValue local = InverseTransformObjPos(w, q);
    // The reference is the point of the base line straight across from the pointer, so a snap is
    // judged perpendicular to the wall and not from the window's corner.
    const int32_t snapped = FeatureSnap(w, 0, WindowLocalPoint(Place(w), local.x, 0), &q);
    // Measured again from the possibly snapped point; the earlier local position served only to
    // find the reference.
    double depth = InverseTransformObjPos(w, q).y;
    // Rounding applies to a free pointer only, as it would pull a snapped depth off the point it
    // was caught on. A step of zero is passed over, so there is no rounding to nothing.
    if (!snapped && HasPref(kSpdPkg, "DefaultLineLengthStep")) {
        const double step = GetPrefREAL(kSpdPkg, "DefaultLineLengthStep");
        if (step >= 1e-10) RoundLengthToStep(&depth, step);
    }
    ApplyDepthInput(w, p, w->rot, Width(w), depth);
}

// Moves the base line while the far face stays where it is, so position and depth change together.
void StretchNearFace(Snapper* w, PointValue q)
{
    // Taken from the window before the change; it is the fixed point the new base line is measured
    // back from.
    const PointValue far = WindowLocalPoint(Place(w), 0, Depth(w));
    const double m = GetWindowMinDepth(w);
    const PointValue local = InverseTransformObjPos(w, q);
    FeatureSnap(w, 0, WindowLocalPoint(Place(w), local.x, 0), &q);
    // The part of the way from pointer to far face that runs across the wall; sideways movement
    // drops out. With rotation 0, the far face at y 0.3 and the pointer at y 0.05, d is 0.25
    // whatever the pointer's x.
    double d = std::sin(GetPointAngle(q, far) - w->rot) * GetDistance(q, far);
    // The minimum is applied to the size and the sign is kept, so the window never gets thinner
    // than its frame needs when the pointer passes the far face. A d of exactly 0 becomes +m.
    if (d >= 0 && d < m) d = m;
    if (d < 0 && d > -m) d = -m;
    // Three quarters of a turn on from the rotation points against the window's own y axis, so the
    // new position lies d before the far face: 0.3 less 0.25 gives y 0.05. A negative d puts it
    // beyond.
    const PointValue p = GetPolarPoint(far, w->rot + 3 * kSpdPi / 2, d);
    ApplyDepthInput(w, p, w->rot, Width(w), d);
}

// Moves the right end along the wall. The rotation changes only by a half turn, when the pointer
// passes the left end.
void StretchRight(Snapper* w, PointValue q)
{
    const PointValue p = w->p;
    FeatureSnap(w, 0, p, &q);
    // The pointer's distance projected on the wall direction, negative when it lies behind the
    // start point.
    double width = std::cos(GetPointAngle(p, q) - w->rot) * GetDistance(p, q);
    double rot = w->rot, depth = Depth(w);
    // The width is kept positive by turning the window round. The half turn also reverses its y
    // axis, so the depth changes sign to leave the body on the same side: width -2 with depth 0.1
    // at angle 0 becomes width 2 with depth -0.1 at half a turn.
    if (width < 0) {
        width = -width;
        rot = Mod(rot + kSpdPi);
        depth = -depth;
    }
    // Applied after the turn, so a typed length fixes the size while the pointer still picks the
    // direction.
    if (IsSpdInputLocked(0)) width = GetSpdInputValue(0);
    FitDoubleDoorStretch(w, &width, false);
    ApplyDepthInput(w, p, rot, width, depth);
}

// Mirror of StretchRight: the right end is held and the position moves.
void StretchLeft(Snapper* w, PointValue q)
{
    FeatureSnap(w, 0, w->p, &q);
    // Read before any change, as it depends on the present position, rotation and width.
    const PointValue r = WindowLocalPoint(Place(w), Width(w), 0);
    double width = std::cos(GetPointAngle(q, r) - w->rot) * GetDistance(q, r);
    double rot = w->rot, depth = Depth(w);
    // The same half turn as in StretchRight. With the right end at x 1 and the pointer at x 3, the
    // width of -2 becomes 2, the rotation half a turn, and the position computed below lands on x
    // 3.
    if (width <= -1e-10) {
        width = -width;
        rot = Mod(rot + kSpdPi);
        depth = -depth;
    }
    if (IsSpdInputLocked(0)) width = GetSpdInputValue(0);
    FitDoubleDoorStretch(w, &width, true);
    // Worked out last, from the width after typing and door fitting; taking the pointer itself
    // would let the right end slip whenever either of them changed the width.
    const PointValue p = GetPolarPoint(r, rot + kSpdPi, width);
    ApplyDepthInput(w, p, rot, width, depth);
}

// Begins a drag along walls. Later SnapToWall steps start from the angle, depth and grab stored
// here and not from what the previous step produced, so turns at one wall do not add up at the
// next.
void PrepareWallSnap(Snapper* w, PointValue grab)
{
    gWall.grab = GetWindowGrab(grab, gWall.angle, Width(w), Depth(w));
    gWall.angle = w->rot;
    gWall.depth = Depth(w);
    SpdReshape(w);
}

// One step of a wall drag. A feature snap comes first, then a nearby wall line, then the free
// pointer; when caught on a line the opening is laid along it, otherwise it returns to the
// remembered angle and depth.
void SnapToWall(Snapper* w, PointValue pointer)
{
    PointValue snapped = pointer;
    double angle = gWall.angle, depth = gWall.depth;
    PointValue target = pointer;
    LineValue wall {};
    bool onLine = false;
    // HugeCoord fills the reference argument because there is no fixed point to measure a moving
    // opening from.
    bool caught = FeatureSnap(w, 0, MakePoint(HugeCoord, HugeCoord), &snapped) != 0;
    // Across another wall line away from its ends and middle the opening still turns to that
    // line: its point nearest the pointer within the snap distance. Along its own direction it
    // follows the pointer as before (Shift or Ctrl lets it go free).
    if (!caught && !ZrIsShiftOrCtrl() &&
        FindLineNear(w, pointer, GetSpdSnapTolerance(w), &wall, &snapped) &&
        std::fabs(std::sin(GetPointAngle(wall.p1, wall.p2) - gWall.angle)) > 1e-3)
        caught = onLine = true;
    else if (!caught)
        snapped = pointer;
    if (caught) {
        target = snapped;
        // After a line snap the wall is already known; after a feature snap the line through the
        // caught point still has to be found. If there is none, the opening moves to the point and
        // keeps its remembered angle and depth.
        if (onLine || FindLineThrough(snapped.x, snapped.y, pointer, &wall)) {
            const WindowWallLay lay = LayWindowOnWall(wall, snapped, pointer, gWall.angle, Width(w),
                                                      gWall.depth, gWall.grab);
            target = lay.target;
            angle = lay.angle;
            depth = lay.depth;
        }
        const PointValue offset = GetAnimateOffset();
        target = MakePoint(target.x + offset.x, target.y + offset.y);
    }
    AnimateWindow(w, target, angle, Width(w), depth);
}

// Fills the panel from the window's present sizes. Forward measures from the position towards the
// right end; otherwise the values are seen from the right end towards the left, as the left handle
// drags it.
void ShowValues(Snapper* w, int32_t forward)
{
    const double width = Width(w), depth = Depth(w);
    const double a = forward ? w->rot : w->rot + kSpdPi;
    // The length taken from the origin, so X and Y are differences and not places in the drawing.
    // Backward with width 2 at rotation 0 gives angle half a turn, X -2 and Y 0.
    const PointValue q = GetPolarPoint(MakePoint(0, 0), a, width);
    SetSpdInputValue(0, width);
    SetSpdInputValue(1, a);
    SetSpdInputValue(2, q.x);
    // The panel shows Y with the opposite sign to the drawing's coordinates.
    SetSpdInputValue(3, -q.y);
    // The depth is split in two: its size here and its sign in the side field, 1 for a positive
    // depth. ApplyDepthInput reads the same two fields back.
    SetSpdInputValue(kFieldDepth, std::fabs(depth));
    SetSpdInputValue(kFieldSide, depth > 0 ? 1 : 0);
    if (HasProp(w, &spd::InsideFirst))
        SetSpdInputValue(kFieldInside, IntProp(w, &spd::InsideFirst, 0));
}
void ShowForward(Snapper* w) { ShowValues(w, 1); }

// ---- The look ----

Graph* WindowGraph(double width, double depth, double jamb, double paneThickness, double paneOffset,
                   int32_t lineType, rgb colour, bool arrow, bool inside, bool dashed,
                   int32_t weight, double sash, double mullion, int32_t panes)
{
    // The values are matched to the symbol's fields by position alone, so the order has to be
    // kept. The line type goes in twice: the first can be replaced by 2 for a dashed look, the
    // second stays as it was set.
    return MakeStraightWindowSymbol({width, depth, jamb, paneThickness, paneOffset,
                                     dashed ? 2 : lineType, lineType, colour, arrow, inside, weight,
                                     sash, mullion, panes});
}

// The bare rectangle from the origin, closed by EndGPath. A negative depth or width simply draws
// it on the other side of the origin.
Graph* WindowOutline(double width, double depth)
{
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 0, &gd::None);
    GPathLineToXY(path, width, 0);
    GPathLineToXY(path, width, depth);
    GPathLineToXY(path, 0, depth);
    EndGPath(path, 1);
    return g;
}

// Makes the handles, or with existing handles given, runs the same rows between the two
// BeginSnapReshape calls. Names matter: StretchWindowByHandle picks the action by them.
Snap* WindowSnaps(Snap* existing, double w, double d)
{
    SnapClass* klass = SpdSnapClass("StraightWindowStretchClass");
    if (existing) BeginSnapReshape(existing);
    // Angles follow the signs of the sizes so that handles keep facing outward: with depth 0.1 the
    // down handle sits at y 0.1 facing 90 degrees, with -0.1 it sits at y -0.1 facing 270.
    const double flipW = w < 0 ? 180 : 0;
    const struct {
        EnumSym name;
        double x, y, deg;
    } rows[] = {
        {&zn::upRight, w, 0, flipW},
        {&zn::down, w / 2, d, d < 0 ? 270.0 : 90.0},
        {&zn::right, w, d / 2, flipW},
        {&zn::left, 0, d / 2, w < 0 ? 0.0 : 180.0},
        {&zn::up, w / 2, 0, d < 0 ? 90.0 : 270.0},
    };
    Snap* first = nullptr;
    Snap* prev = nullptr;
    for (const auto& r : rows) {
        // Each handle is chained to the one before it; the first is kept as the head to return.
        prev = NewSnapXY(kSpdPkg, klass, prev, r.x, r.y, r.deg * kSpdPi / 180, nullptr, r.name);
        PutSnapShowSymbol(prev, 1);
        if (!first) first = prev;
    }
    // Ends the reshaping begun above; left on, later handle calls would still run in that mode.
    if (existing) BeginSnapReshape(nullptr);
    return first;
}

// The middles of the two faces, where a sill or a reveal snaps on: down on the far face at the
// depth, up on the base line, each turned away from the window.
Attach* WindowAttaches(Attach* existing, double w, double d)
{
    if (existing) BeginAttachReshape(existing);
    const struct {
        EnumSym name;
        double y, deg;
        EnumSym group;
    } rows[] = {{&zn::down, d, d < 0 ? 270.0 : 90.0, &zg::down},
                {&zn::up, 0, d < 0 ? 90.0 : 270.0, &zg::up}};
    Attach* first = nullptr;
    Attach* prev = nullptr;
    for (const auto& r : rows) {
        prev = AttachPointXY(prev, r.name, w / 2, r.y, &spdzt::SpdWindowMidPoint);
        // A row that yields no point gets no angle or group, and the returned head is the first
        // one that did succeed.
        if (!prev) continue;
        AttachAngleXY(prev, w / 2, r.y, r.deg * kSpdPi / 180, &spdzt::SpdWindowMidPoint);
        PutAttachZGroup(prev, r.group);
        if (!first) first = prev;
    }
    if (existing) EndAttachReshape();
    return first;
}

// Rebuilds what depends on the sizes: the drawn symbol, the outline, the handles and the
// attachment points. The properties must already hold the new values, for everything is read from
// them.
intptr_t ReshapeWindow(Snapper* w)
{
    const bool dropped = IsDropped(w) != 0, dragged = IsAnimating(w) != 0;
    // The side it opens to shows while it is inserted, dragged or marked.
    const bool arrow = !dropped || dragged || IsMarked(w);
    // Dashed while the width is still being pulled out. The comparison relies on the insertion
    // states being numbered in the order they are passed through.
    const bool dashed = !dropped && dragged && GetShapeState(w) < kSpdSecondPlaced;
    const double width = Width(w), depth = Depth(w);
    PutObjGraphs(w,
                 WindowGraph(width, depth, Real(w, spd::SideFrameThickness),
                             Real(w, spd::InnerFrameDepth), Real(w, spd::EdgeDepth),
                             IntProp(w, &spd::SpdLineType, 1), GetSurfaceRGB(w, "LineFace"), arrow,
                             IntProp(w, &spd::InsideFirst, 0) != 0, dashed,
                             IntProp(w, &spd::SpdLineWidth, 18), Real(w, spd::InnerFrameThickness),
                             Real(w, spd::VerticalDividerThickness),
                             DrawnWindowDivisions(Real(w, spd::VerticalDivisions))),
                 WindowOutline(width, depth));
    WindowSnaps(GetObjSnaps(w), width, depth);
    // Attachment points are only adjusted here when the object has some; none are created by a
    // reshape.
    if (Attach* attaches = GetObjAttaches(w)) WindowAttaches(attaches, width, depth);
    // The box still belongs to the old size until it is dropped here.
    InvalidateBoundBox(w);
    return 0;
}

// The lines others snap onto, a copy the package keeps (the callers do not own it).
Graph* gFeatureShape = nullptr;
Graph* WindowFeatureShape(Snapper* w) { return KeepWindowFeatureShape(w, gFeatureShape); }

Graph* WindowSelectOutline(Snapper* w) { return WindowOutline(Width(w), Depth(w)); }

// A window is picked anywhere within its outline; the caller owns the graph.
Graph* WindowPickShape(Snapper* w)
{
    const double width = Width(w), depth = Depth(w);
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    GPathMoveToXY(path, 0, 0);
    GPathLineToXY(path, width, 0);
    GPathLineToXY(path, width, depth);
    GPathLineToXY(path, 0, depth);
    EndGPath(path, 1);
    return g;
}

// Limited on reading too, so a stored height from any source is held within bounds for the body,
// the opening and the status text alike.
double Height(const Snapper* w) { return LimitWindowHeight(GetRealPropOrZero(w, &zcs::height)); }

// The elevation view takes the width without its sign, as a wall opening has no direction.
Graph* RectOpening(Snapper* w)
{
    return MakeRectWindowElevation(std::fabs(Width(w)), Height(w), Real(w, spd::Elevation));
}
Graph* EllipticalOpening(Snapper* w)
{
    return MakeEllipticalWindowElevation(std::fabs(Width(w)), Height(w), Real(w, spd::Elevation));
}

// ---- The body ----

// An elliptic ring (or, with no inner radii, a disc) about (cx, cz) in the window's x-z plane,
// from y across the wall by dy: its faces front and back, its outer and inner rims, in steps
// of 5 degrees.
Obj3D EllipticRing3D(double cx, double cz, double rx, double rz, double ix, double iz, double y,
                     double dy)
{
    constexpr int n = 72;
    if (rx < 1e-6 || rz < 1e-6 || dy < 1e-6) return 0;
    // Both inner radii must be real. If only one has shrunk to nothing the hole is gone, and the
    // full disc is built.
    const bool ring = ix > 1e-6 && iz > 1e-6;
    std::vector<float> at;
    auto point = [&](double x, double yy, double z) {
        at.push_back(float(x));
        at.push_back(float(yy));
        at.push_back(float(z));
    };
    // Per step: outer front, outer back, then (a ring) inner front, inner back.
    for (int i = 0; i < n; i++) {
        const double a = 2 * kSpdPi * i / n, c = std::cos(a), s = std::sin(a);
        point(cx + rx * c, y, cz + rz * s);
        point(cx + rx * c, y + dy, cz + rz * s);
        if (ring) {
            point(cx + ix * c, y, cz + iz * s);
            point(cx + ix * c, y + dy, cz + iz * s);
        }
    }
    // Points per step, and so the stride of every index below; it has to agree with what the loop
    // above pushed.
    const int k = ring ? 4 : 2;
    std::vector<int32_t> sizes, indices;
    auto quad = [&](int a, int b, int c, int d) {
        sizes.push_back(4);
        indices.insert(indices.end(), {a, b, c, d});
    };
    for (int i = 0; i < n; i++) {
        // The remainder closes the oval: after step 71 comes step 0, so in a ring p is 284 and q
        // is 0.
        const int j = (i + 1) % n, p = i * k, q = j * k;
        // Each face turned outward, as the disc's caps are.
        quad(p, p + 1, q + 1, q);  // the outer rim
        if (ring) {
            quad(p + 2, q + 2, q + 3, p + 3);  // the inner rim
            quad(p, q, q + 2, p + 2);          // the front
            quad(p + 1, p + 3, q + 3, q + 1);  // the back
        }
    }
    // The caps use all 72 points of one side. The back one runs through them in reverse, so that
    // the two face opposite ways.
    if (!ring)
        for (int face = 0; face < 2; face++) {
            sizes.push_back(n);
            for (int i = 0; i < n; i++) indices.push_back((face ? n - 1 - i : i) * k + face);
        }
    return PolygonMesh3D(int32_t(sizes.size()), sizes.data(), indices.data(), at.data());
}

// The window's body from its plan and its sizes: outer frame, sash, glass pane and glazing bars,
// in the band of the inner frame's depth across the wall where the plan draws the pane; the
// elliptical window's as rings of the oval. The hole itself is the wall's.
intptr_t Window3D(Snapper* w, int32_t)
{
    const double width = std::fabs(Width(w)), depth = Depth(w), h = Height(w);
    const double e = Real(w, spd::Elevation);
    if (width < 1e-6 || h < 1e-6) return 0;
    // With a negative width the window extends to the left of its position, so the left edge is
    // the width itself; otherwise it is 0.
    const double x0 = std::fmin(0.0, Width(w));
    // At least 0.01, so an inner frame depth of 0 still gives a solid.
    const double band = std::fmax(Real(w, spd::InnerFrameDepth), 0.01);
    const double edge = Real(w, spd::EdgeDepth);
    // The near side of the band, set back from the far face by the edge. Depth 0.1, edge 0.035 and
    // band 0.03 give 0.035; with depth -0.1 it is -0.065, and the band ends at -0.035, just as far
    // from its own far face.
    const double y0 = depth > 0 ? depth - edge - band : depth + edge;
    // The kit's z points down: the window stands from its elevation up by its height.
    const double top = -(e + h);
    std::vector<Obj3D> parts;
    // The x is counted from the left edge and sizes too thin for a solid are dropped, so callers
    // can pass a thickness of 0 without testing it.
    auto box = [&](double x, double z, double wx, double hz, double y, double dy,
                   const char* surface) {
        if (wx < 1e-6 || hz < 1e-6 || dy < 1e-6) return;
        if (Obj3D b = ClosedTube3D(x0 + x, y, z, wx, dy, hz))
            parts.push_back(DressSolid3D(w, b, surface));
    };
    // Side pieces run the full height and the upper and lower ones fit between them, so the
    // corners are not built twice.
    auto frame = [&](double left, double right, double upper, double lower, double y, double dy,
                     const char* surface) {
        box(0, top, left, h, y, dy, surface);
        box(width - right, top, right, h, y, dy, surface);
        box(left, top, width - left - right, upper, y, dy, surface);
        box(left, top + h - lower, width - left - right, lower, y, dy, surface);
    };
    // No piece gets more than half the space, so two opposite ones meet in the middle at most and
    // the remaining opening never becomes negative.
    auto clamp = [&](double t, double size) { return std::fmin(std::fmax(t, 0.0), size / 2); };
    const bool glass = !IsSpdInstance("OpenRectWindow", w);
    // The pane is no thicker than the band and is centred in it: a band of 0.03 starting at 0.035
    // puts a pane of 0.01 at 0.045.
    const double glassThick = std::fmin(0.01, band);
    const double glassY = y0 + (band - glassThick) / 2;
    if (IsSpdInstance("EllipticalWindow", w)) {
        // The oval's frame ring, the sash's ring inside it and the glass pane filling the sash.
        const double rx = width / 2, rz = h / 2, cx = x0 + rx, cz = top + rz;
        // The smaller limit of the two directions is used for both, so the ring is equally thick
        // all round and neither radius falls below 0.
        const double sf = std::fmin(clamp(Real(w, spd::SideFrameThickness), width),
                                    clamp(Real(w, spd::SideFrameThickness), h));
        const double it = std::fmin(clamp(Real(w, spd::InnerFrameThickness), width - 2 * sf),
                                    clamp(Real(w, spd::InnerFrameThickness), h - 2 * sf));
        auto ring = [&](double outer, double inner, double y, double dy, const char* surface) {
            // A negative inner value asks for no hole: both inner radii become 0 and
            // EllipticRing3D makes a disc, as the pane needs.
            if (Obj3D r = EllipticRing3D(cx, cz, rx - outer, rz - outer, inner < 0 ? 0 : rx - inner,
                                         inner < 0 ? 0 : rz - inner, y, dy))
                parts.push_back(DressSolid3D(w, r, surface));
        };
        ring(0, sf, y0, band, "WindowFrameFace");
        if (it > 1e-6) ring(sf, sf + it, y0, band, "WindowInnerFrameFace");
        ring(sf + it, -1, glassY, glassThick, "WindowGlassFace");
    } else {
        const double sf = clamp(Real(w, spd::SideFrameThickness), width);
        const double tf = clamp(Real(w, spd::TopFrameThickness), h);
        const double bf = clamp(Real(w, spd::BottomFrameThickness), h);
        frame(sf, sf, tf, bf, y0, band, "WindowFrameFace");
        if (glass) {
            // The clear space inside the outer frame. The sash is limited by it, and the pane by
            // what the sash leaves: width 1, side frame 0.05 and sash 0.03 give a clear width of
            // 0.9 and a pane 0.84 wide starting at 0.08.
            const double cw = width - 2 * sf, ch = h - tf - bf;
            const double it = std::fmin(clamp(Real(w, spd::InnerFrameThickness), cw),
                                        clamp(Real(w, spd::InnerFrameThickness), ch));
            const double gx = sf + it, gz = top + tf + it, gw = cw - 2 * it, gh = ch - 2 * it;
            box(sf, top + tf, it, ch, y0, band, "WindowInnerFrameFace");
            box(width - sf - it, top + tf, it, ch, y0, band, "WindowInnerFrameFace");
            box(gx, top + tf, gw, it, y0, band, "WindowInnerFrameFace");
            box(gx, top + tf + ch - it, gw, it, y0, band, "WindowInnerFrameFace");
            box(gx, gz, gw, gh, glassY, glassThick, "WindowGlassFace");
            const int32_t across = DrawnWindowDivisions(Real(w, spd::VerticalDivisions));
            const int32_t up = DrawnWindowDivisions(Real(w, spd::HorizontalDivisions));
            const double vb = Real(w, spd::VerticalDividerThickness);
            const double hb = Real(w, spd::HorizontalDividerThickness);
            // Bars stand between divisions, one fewer than there are parts, each centred on its
            // dividing line. With across at 2, a pane 0.84 wide from 0.08 and a bar of 0.04, the
            // single bar runs from 0.48 to 0.52.
            for (int32_t i = 1; i < across; i++)
                box(gx + i * gw / across - vb / 2, gz, vb, gh, y0, band, "WindowInnerFrameFace");
            for (int32_t i = 1; i < up; i++)
                box(gx, gz + i * gh / up - hb / 2, gw, hb, y0, band, "WindowInnerFrameFace");
        }
    }
    return PlaceWindowBody(w, parts);
}

void ShowWindowMessage(Snapper* w)
{
    char width[30], depth[30], height[30], elevation[30];
    FormatDist(width, sizeof width, Width(w));
    // Shown without its sign, which only tells the side.
    FormatDist(depth, sizeof depth, std::fabs(Depth(w)));
    FormatDist(height, sizeof height, Height(w));
    FormatDist(elevation, sizeof elevation, Real(w, spd::Elevation));
    char text[200];
    mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s", SpdText("LineInputLength"), width,
                 SpdText("RectInputDepth"), depth, SpdText("Height"), height, SpdText("Elevation"),
                 elevation);
    PutStatusText(text);
}

// The picture of the toolbox: a window 1 by 0.25 without sash and panes, at 1.5 times.
Graph* WindowToolboxShape(Snapper* w)
{
    // Scales the lengths together, giving a picture 1.5 by 0.375 with the same proportions.
    constexpr double k = 1.5;
    return WindowGraph(k, 0.25 * k, 0.05 * k, 0.05 * k, 0.1 * k, 1, GetSurfaceRGB(w, "LineFace"),
                       false, false, false, 18, 0, 0, 0);
}

// ---- BasicWindow ----

intptr_t BasicWindowEnter(Snapper* w, PointValue p, int32_t flag)
{
    auto up = Up<intptr_t (*)(Snapper*, PointValue, int32_t)>("SpdBasic", kSpdEnter);
    const intptr_t answer = up ? up(w, p, flag) : 0;
    ApplyWindowHouseDefaults(w);
    SpdReshape(w);
    return answer;
}

void BasicWindowLoaded(Snapper* w)
{
    if (auto up = Up<void (*)(Snapper*)>("SpdBasic", kSpdLoaded)) up(w);
    // Drawings from before version 400 have their divisions converted once on loading, and only
    // for classes that have both properties.
    if (BinLoadVersion() < 400 && HasProp(w, &spd::HorizontalDivisions) &&
        HasProp(w, &spd::VerticalDivisions)) {
        // Asked before anything is written, because afterwards both values belong to the object. A
        // null pointer tells LoadedWindowDivisions that the value was inherited and not stored
        // with the window.
        const bool ownH = HasOwnProp(w, &spd::HorizontalDivisions) != 0;
        const bool ownV = HasOwnProp(w, &spd::VerticalDivisions) != 0;
        const double h = Real(w, spd::HorizontalDivisions), v = Real(w, spd::VerticalDivisions);
        const WindowDivisions d =
            LoadedWindowDivisions(BinLoadVersion(), ownH ? &h : nullptr, ownV ? &v : nullptr, h, v);
        PutRealProp(w, &spd::HorizontalDivisions, d.horizontal);
        PutRealProp(w, &spd::VerticalDivisions, d.vertical);
    }
    // Visibility follows the current setting for wall parts and not what the object was last shown
    // with.
    PutZVisible(w, GetWallPartsVisible());
}

intptr_t WallPartsChanged(Snapper* w)
{
    PutZVisible(w, GetWallPartsVisible());
    SpdRedrawInPlace(w);
    return 0;
}

// The parent can refuse and its reason then stands; otherwise the tool needs wall parts to be
// visible and the package unlocked.
intptr_t WindowToolActive(Snapper* w, char* reason)
{
    auto up = Up<intptr_t (*)(Snapper*, char*)>("SpdBasic", kSpdToolboxSelectActive);
    if (up && !up(w, reason)) return 0;
    return GetWallPartsVisible() && !IsSuperDrawLocked() ? 1 : 0;
}

// ---- StraightWindow: the insertion ----

intptr_t WindowEnter(Snapper* w, PointValue p, int32_t flag)
{
    if (!IsAutoInsert()) {
        PutDefaultInsideFirst(w);
        gWall = {0, GetSpdDefaultThickness(), {true, true}};
    }
    return BasicWindowEnter(w, p, flag);
}

// Sets the panel up for an insertion by hand, then lets the parent begin. The order of the fields
// is what the numbers used elsewhere refer to.
void WindowBeginAnimation(Snapper* w, PointValue offset)
{
    if (!IsAutoInsert()) {
        ResetSpdInputFields();
        AddSpdInputField("LineInputLength", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        AddSpdInputField("RectInputDepth", kSpdInputLength, nullptr);
        AddSpdInputField("RectInputOrientation", kSpdInputRightLeft, nullptr);
        AddSpdInputField("WindowInputInsideFirst", kSpdInputYesNo, nullptr);
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        SetLineInputConflicts();
        // Fields 0 to 6 are shut until a press gives them a meaning; WindowSelectPress opens them
        // in two groups. The snap choice, field 7, stays open throughout.
        DisableSpdInputRange(0, kFieldInside);
    }
    UpPoint("SpdBasic", kSpdBeginAnimation, w, offset);
}

// Turns the pointer into a change according to the insertion state: first the whole window moves,
// then the width is pulled, then the depth. Without a running animation nothing happens.
void WindowMove(Snapper* w, PointValue p)
{
    if (!GetAnimation()) return;
    FollowSpdInputPanel(w, p, &ShowForward);
    switch (GetShapeState(w)) {
    case kSpdWaiting: {
        PointValue at = p;
        // Snapped here, before the parent moves the window, so its starting point can be placed
        // exactly; without a snap the pointer is used.
        FeatureSnap(w, 1, MakePoint(HugeCoord, HugeCoord), &at);
        UpPoint("SpdBasic", kSpdMove, w, at);
        return;
    }
    case kSpdFirstPlaced:
        StretchWidth(w, p);
        return;
    case kSpdSecondPlaced:
        StretchFarFace(w, p);
        return;
    case kSpdJustPasted:
        // The parent's move goes first and the wall snap then corrects the position, angle and
        // side it left.
        UpPoint("SpdBasic", kSpdMove, w, p);
        SnapToWall(w, p);
        return;
    default:
        AnimatePosRot(w, p, w->rot);
    }
}

// Advances the insertion at a press. The second press is recorded here; the other cases go to the
// parent, as does a press on a window already dropped.
void WindowSelectPress(Snapper* w, PointValue p)
{
    if (IsDropped(w)) {
        UpPoint("SpdBasic", kSpdSelect, w, p);
        return;
    }
    switch (GetShapeState(w)) {
    case kSpdWaiting:
        UpPoint("SpdBasic", kSpdSelect, w, p);
        break;
    case kSpdFirstPlaced:
        SetShapeState(w, kSpdSecondDown);
        break;
    default:
        UpPoint("SpdBasic", kSpdSelect, w, p);
    }
    // The state is read again because the press above has just changed it. Length, angle, X and Y
    // open after the first point; after the second they close, so the width can no longer be
    // typed, and depth, side and inside-first open.
    if (GetShapeState(w) == kSpdFirstDown) {
        EnableSpdInputRange(0, 3);
        SetSpdInputFocus(0);
    } else if (GetShapeState(w) == kSpdSecondDown) {
        DisableSpdInputRange(0, 3);
        EnableSpdInputRange(kFieldDepth, kFieldInside);
        SetSpdInputFocus(kFieldDepth);
    }
}

// A window inserted inside first lies on the other face once it is in the drawing.
void WindowDrop(Snapper* w, PointValue p)
{
    // Taken before the parent's drop, since it also removes the property and keeps the choice for
    // the next insertion.
    const bool inside = TakeInsideFirst(w);
    UpPoint("SpdBasic", kSpdDrop, w, p);
    // The parent's drop may have ended the object, so it is checked before it is touched again.
    if (!inside || !IsFullyAlive(w)) return;
    const WindowPlace f = FlipWindowSide(Place(w));
    // The window is erased and taken out of the grid while it still has its old place; both depend
    // on where it was. After the change it is entered and drawn at the new one.
    EraseSnapper(w);
    FlushGridObj(w);
    InvalidateBoundBox(w);
    SetObjPos(w, f.p.x, f.p.y);
    PutRealProp(w, &zcs::depth, f.depth);
    SpdReshape(w);
    PutInGrid(w);
    RedrawSnapper(w, 0);
}

// Leaving the tool in the middle of an insertion still gives a window if its first point was set,
// unless the user pressed Escape. A new object is made from the unfinished one, and the parent's
// exit comes last because the unfinished one is read until then.
void WindowExit(Snapper* w, PointValue p)
{
    const int32_t state = GetShapeState(w);
    if (!IsEscapeCancel() && IsFullyAlive(w) && state != kSpdWaiting && state != kSpdJustPasted &&
        state != kSpdIdle) {
        double width = Width(w), depth = Depth(w), rot = w->rot;
        // No width was pulled yet, so the pointer's passing values are replaced by a window 1 wide
        // at rotation 0.
        if (state == kSpdFirstPlaced || state == kSpdFirstDown) {
            rot = 0;
            width = 1;
        }
        // The width is settled but not the depth, so the default thickness stands in for whatever
        // the pointer last gave.
        if (state == kSpdSecondPlaced) depth = GetSpdDefaultThickness();
        for (const char* kind : kKinds)
            if (IsSpdInstance(kind, w)) {
                if (Snapper* made = InsertStraightWindow(kind, w->p, rot, width, depth, w)) {
                    // The new window is made into a finished one: without the insertion's own
                    // property, marked as dropped and idle, and then reshaped, so that it shows
                    // neither dashes nor, unless marked, the arrow.
                    RemovePropIfAny(made, &spd::InsideFirst);
                    PutProp(made, &zcp::dropped, 1);
                    SetShapeState(made, kSpdIdle);
                    SpdReshape(made);
                    SpdCallPoint(made, kSpdSelect, made->p);
                }
                break;
            }
    }
    UpPoint("SpdBasic", kSpdExit, w, p);
}

void WindowDrag(Snapper* w, PointValue p)
{
    if (!IsDropped(w)) {
        UpPoint("SpdBasic", kSpdDrag, w, p);
        return;
    }
    // Asked before the parent's drag, which may start the animation. The first step therefore only
    // fills the wall memory, and the snapping begins with the second.
    const bool started = IsAnimating(w) != 0;
    UpPoint("SpdBasic", kSpdDrag, w, p);
    if (started)
        SnapToWall(w, p);
    else
        PrepareWallSnap(w, GetAnimateOffset());
}

void WindowPasted(Snapper* w)
{
    // Fills the wall memory before the parent takes over, because WindowMove calls SnapToWall for
    // a pasted window without a drag having prepared it. The grab is taken on the far face.
    PrepareWallSnap(w, MakePoint(0, Depth(w)));
    if (auto up = Up<void (*)(Snapper*)>("SpdBasic", kSpdPasted)) up(w);
}

void WindowRedraw(Snapper* w) { SpdRedrawInPlace(w); }

intptr_t WindowTypedInput(Snapper* w, PointValue p, int32_t)
{
    // Goes through the slot and not straight to WindowMove, so a derived class gets its own move
    // for typed values too.
    SpdCallPoint(w, kSpdMove, p);
    return 1;
}

// ---- StraightWindowStretchClass ----

intptr_t StretchWindowByHandle(Snap* snap, PointValue p)
{
    Snapper* w = snap ? snap->obj : nullptr;
    if (!w) return 0;
    // A window with connections is left to the general stretching, as the functions below would
    // change it alone.
    if (CountConnects(w) > 0) return CallExtendStretchSlot(kSnapStretch, snap, p);
    const EnumSym name = GetSnapName(snap);
    const int32_t mode = GetExtendStretchMode();
    const bool typed = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    // Only the left handle counts as backward, because there the right end is the fixed one and
    // length and angle are shown from it.
    const int32_t forward =
        name == &zn::upRight || name == &zn::right || name == &zn::up || name == &zn::down ? 1 : 0;
    const int32_t now = SetSpdInputPanel(typed, nullptr, snap, forward, p);
    if (typed) {
        ShowValues(w, forward);
        ClearSpdLocksOnShake(w);
    }
    // Runs after the values have been shown, and only when SetSpdInputPanel answers with something
    // other than 0.
    if (now) LoadSpdInputLocks(w);
    struct Op {
        EnumSym name;
        void (*fn)(Snapper*, PointValue);
    };
    const Op ops[] = {{&zn::upRight, &StretchWidth},
                      {&zn::down, &StretchFarFace},
                      {&zn::up, &StretchNearFace},
                      {&zn::left, &StretchLeft},
                      {&zn::right, &StretchRight}};
    for (const Op& op : ops)
        if (op.name == name) op.fn(w, p);
    return 0;
}

// ---- The classes ----

void PutWindowClassLook(SnapperClass* klass)
{
    const double t = GetSpdDefaultThickness();
    PutClassSnaps(klass, WindowSnaps(nullptr, 1, t), 0.9, WindowAttaches(nullptr, 1, t));
}

// Gives a class its default picture and outline and marks the graphs as its own, so they are not
// shared with the parent. Null means the class could not be made, and callers stop there.
SnapperClass* MakeWindowClass(const char* name, const char* parent)
{
    const double t = GetSpdDefaultThickness();
    SnapperClass* klass = NewSnapperClass(kSpdPkg, name, SpdClass(parent),
                                          WindowGraph(1, t, 0.05, 0.03, 0.035, 1, MakeRgbKind(1),
                                                      false, false, false, 18, 0.03, 0.04, 2),
                                          WindowOutline(1, t));
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    return klass;
}

SurfaceRecord* MaterialSurface(const char* name, const char* label, const char* material)
{
    return NewSurface(name, label, kSurfaceState, 0, nullptr, NewSurfaceMaterialName(material),
                      nullptr, NewTextureSpace("local auto axis", 0));
}

// The rectangular kinds share these; the elliptical one has a single frame ring and sets its own.
void PutFrameDefaults(SnapperClass* klass)
{
    for (property* p :
         {&spd::TopFrameThickness, &spd::SideFrameThickness, &spd::BottomFrameThickness})
        PutRealProp(klass, p, 0.05);
    for (property* p : {&spd::TopFrameAngle, &spd::SideFrameAngle, &spd::BottomFrameAngle})
        PutRealProp(klass, p, 0);
}

// ---- WindowSelect ----

typedef void (*AnimatorSlot)(Snapper*, Snapper*, const char*);

// Puts a window of the preferred kind in place of the object the tool proposed, then lets the
// parent animate it.
void WindowSelectAnimator(Snapper* entry, Snapper* proposed, const char* text)
{
    const char* kind = HasPref(kSpdPkg, "HouseDefaultWindowType")
                           ? GetPrefSTR(kSpdPkg, "HouseDefaultWindowType")
                           : "DividedWindow";
    // A name the house defaults never store still gives a window.
    if (!IsWindowKind(kind)) kind = "DividedWindow";
    SnapperClass* klass = SpdClass(kind);
    Snapper* window = klass ? NewSnapper(klass, kLayer) : nullptr;
    // The proposed object is given up only once its replacement exists; otherwise it is still the
    // one passed on below.
    if (window && proposed) PutInDeadpool(proposed, 1);
    auto up = Up<AnimatorSlot>("WindowToolTipSelectClass", kSelAnimator);
    if (up) up(entry, window ? window : proposed, text);
}

}  // namespace

// ---- Shared ----

void PutWindowSurfaces(SnapperClass* klass, bool glass)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    if (glass)
        PutStdSurface(table, MaterialSurface("WindowGlassFace", "SrfWindowGlassFace", "Glass"));
    PutStdSurface(table, MaterialSurface("WindowFrameFace", "SrfWindowFrameFace", "DarkGrey"));
    if (glass)
        PutStdSurface(
            table, MaterialSurface("WindowInnerFrameFace", "SrfWindowInnerFrameFace", "LightGrey"));
    PutStdSurface(table,
                  NewSurface("LineFace", "SrfLineFace", kSurfaceRgb, 1,
                             NewSurfaceColor(GetIndexColor(1), "Foreground", nullptr, nullptr),
                             nullptr, nullptr, NewTextureSpace("local auto axis", 0)));
    LoadClassSurfaces(klass);
}

// Holds one graph per slot variable the caller supplies and deletes the former one, so a result
// must not be kept beyond the next call. It is a copy, so deleting it leaves the object's node
// alone; without a node an empty graph is given.
Graph* KeepWindowFeatureShape(Snapper* w, Graph*& kept)
{
    if (kept) DeleteGraph(kept);
    Graph* node = GetObjGraphNode(w, &spdgd::FeatureShape);
    kept = node ? CopyGraph(node) : NewGraph();
    return kept;
}

// Everything except stretching comes from ExtendStretchClass, which must exist before the call.
void MakeWindowStretchClass(const char* name, SnapMethod stretch)
{
    SnapClass* klass = NewSnapClass(kSpdPkg, name, SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapStretch] = stretch;
}

// Writing the property on the object is a mark as well as a value: ApplyDepthInput and
// TakeInsideFirst act only on an object that has its own.
void PutDefaultInsideFirst(Snapper* w)
{
    PutProp(w, &spd::InsideFirst, GetPrefINT(kSpdPkg, "DefaultWindowInsideFirst") ? 1 : 0);
}

void ApplyTypedInsideFirst(Snapper* w, int32_t field)
{
    const bool typed = IsSpdInputNonZero(field) != 0;
    // Called at every stretch step, so an unchanged choice returns before any reshaping.
    if (typed == (IntProp(w, &spd::InsideFirst, 0) != 0)) return;
    AnimateReshaped(w);
    PutProp(w, &spd::InsideFirst, typed ? 1 : 0);
    SpdReshape(w);
}

// Reads the choice, saves it as the default for the next insertion and removes it from the object.
// A window without its own property gives false and leaves the preference as it is.
bool TakeInsideFirst(Snapper* w)
{
    if (!HasOwnProp(w, &spd::InsideFirst)) return false;
    const bool inside = GetProp(w, &spd::InsideFirst) != 0;
    PutPrefINT(kSpdPkg, "DefaultWindowInsideFirst", inside ? 1 : 0);
    RemovePropIfAny(w, &spd::InsideFirst);
    return inside;
}

// Joins the parts and places them once, at the window's position and rotation. The height is
// already in the parts, so z is 0. No parts give 0, which is also the answer for a window without
// a body.
intptr_t PlaceWindowBody(Snapper* w, std::vector<Obj3D>& parts)
{
    if (parts.empty()) return 0;
    Obj3D body = NewPrimList3D(static_cast<int32_t>(parts.size()), parts.data());
    if (body) PlacePrim3D(body, w->p.x, w->p.y, 0, w->rot);
    return static_cast<intptr_t>(body);
}
// The least depth that holds the edge and the inner frame: 0.035 and 0.03 give 0.065. For other
// objects the door's minimum counts, and a negative answer from it means no minimum.
double GetWindowMinDepth(const Snapper* w)
{
    if (IsSpdInstance("StraightWindow", w))
        return Real(w, spd::EdgeDepth) + Real(w, spd::InnerFrameDepth);
    const double door = GetDoorMinDepth(w);
    return door >= 0 ? door : 0;
}

// Overwrites the class values with the user's house settings. Whatever ApplyDoorHouseDefaults
// accepts gets only the general line settings here, and the window table is passed over.
void ApplyWindowHouseDefaults(Snapper* w)
{
    if (ApplyDoorHouseDefaults(w)) {
        PutProp(w, &spd::SpdLineType, GetSpdHouseInt("HouseDefaultGeneralLineType"));
        PutProp(w, &spd::SpdLineWidth, GetSpdHouseInt("HouseDefaultGeneralLineWidth"));
        PutProp(w, &spd::OnlyFrame, 0);
        return;
    }
    const struct {
        const char* key;
        property* sym;
    } reals[] = {
        {"HouseDefaultWindowOuterFrameThicknessTop", &spd::TopFrameThickness},
        {"HouseDefaultWindowOuterFrameThicknessSide", &spd::SideFrameThickness},
        {"HouseDefaultWindowOuterFrameThicknessBottom", &spd::BottomFrameThickness},
        {"HouseDefaultWindowOuterFrameAngleTop", &spd::TopFrameAngle},
        {"HouseDefaultWindowOuterFrameAngleSide", &spd::SideFrameAngle},
        {"HouseDefaultWindowOuterFrameAngBottom", &spd::BottomFrameAngle},
        {"HouseDefaultWindowInnerFrameThickness", &spd::InnerFrameThickness},
        {"HouseDefaultWindowInnerFrameDepth", &spd::InnerFrameDepth},
        {"HouseDefaultWindowInnerFrameEdged", &spd::EdgeDepth},
        {"HouseDefaultWindowDividerThicknessV", &spd::VerticalDividerThickness},
        {"HouseDefaultWindowDividerThicknessH", &spd::HorizontalDividerThickness},
        {"HouseDefaultWindowElevation", &spd::Elevation},
        {"HouseDefaultWindowDepth", &zcs::depth},
    };
    for (const auto& r : reals) PutRealProp(w, r.sym, GetSpdHouseReal(r.key));
    // Read as whole numbers but stored as reals, since the drawing code reads the divisions as
    // reals.
    PutRealProp(w, &spd::HorizontalDivisions,
                GetSpdHouseInt("HouseDefaultWindowDividerDivisionsH"));
    PutRealProp(w, &spd::VerticalDivisions, GetSpdHouseInt("HouseDefaultWindowDividerDivisionsV"));
    PutProp(w, &spd::SpdLineType, GetSpdHouseInt("HouseDefaultGeneralLineType"));
    PutProp(w, &spd::SpdLineWidth, GetSpdHouseInt("HouseDefaultGeneralLineWidth"));
    PutRealProp(w, &zcs::height, LimitWindowHeight(GetSpdHouseReal("HouseDefaultWindowHeight")));
    PutProp(w, &spd::OnlyFrame, 0);
    // The curved kind has a thickness of its own, taken from the default thickness when no
    // preference is stored.
    if (IsSpdInstance("CurvedWindow", w)) {
        const double thick = HasPref(kSpdPkg, "HouseDefaultCurvedWindowThick")
                                 ? GetPrefREAL(kSpdPkg, "HouseDefaultCurvedWindowThick")
                                 : GetSpdDefaultThickness();
        PutRealProp(w, &spd::thick, thick);
    }
}

// Entry points for openings outside this unit. They run the very same steps and share the one wall
// memory, so PrepareOpeningWallSnap has to come before a drag's first SnapOpeningToWall.
void StretchOpeningWidth(Snapper* w, PointValue p) { StretchWidth(w, p); }
void StretchOpeningFarFace(Snapper* w, PointValue p) { StretchFarFace(w, p); }
void StretchOpeningNearFace(Snapper* w, PointValue p) { StretchNearFace(w, p); }
void StretchOpeningLeft(Snapper* w, PointValue p) { StretchLeft(w, p); }
void StretchOpeningRight(Snapper* w, PointValue p) { StretchRight(w, p); }
void ShowOpeningInputValues(Snapper* w, int32_t forward) { ShowValues(w, forward); }
void SnapOpeningToWall(Snapper* w, PointValue p) { SnapToWall(w, p); }
void PrepareOpeningWallSnap(Snapper* w, PointValue grab) { PrepareWallSnap(w, grab); }

intptr_t EnterBasicWindow(Snapper* w, PointValue p, int32_t flag)
{
    return BasicWindowEnter(w, p, flag);
}

// Makes a finished window without the pointer. A null or unlisted kind, or a class that is not
// registered, gives null, which callers have to test.
Snapper* InsertStraightWindow(const char* kind, PointValue position, double rotation, double width,
                              double depth, Snapper* source)
{
    if (!kind || !IsWindowKind(kind)) return nullptr;
    SnapperClass* klass = SpdClass(kind);
    Snapper* w = klass ? NewSnapper(klass, kLayer) : nullptr;
    return w ? InsertSpdShapeAt(w, position, rotation, width, depth, source) : nullptr;
}

// Sets what all windows inherit: entering, loading and visibility with the wall parts. It has to
// run before the classes derived from it are made.
void InitBasicWindow()
{
    SnapperClass* klass =
        NewSnapperClass(kSpdPkg, "BasicWindow", SpdClass("SpdBasic"), nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SpdSetSlot(klass, kSpdEnter, &BasicWindowEnter);
    SpdSetSlot(klass, kSpdLoaded, &BasicWindowLoaded);
    SpdSetSlot(klass, kSpdKeyCommand, &SpdShapeKeyPress);
    SpdSetSlot(klass, kSpdDrawingTypeChanged, &WallPartsChanged);
    SpdSetSlot(klass, kSpdToolboxSelectActive, &WindowToolActive);
    PutRealProp(klass, &zcs::height, 1.2);
    PutRealProp(klass, &spd::Elevation, 0.7);
    PutProp(klass, &spd::OnlyFrame, 0);
}

void InitStraightWindowStretchClass()
{
    MakeWindowStretchClass("StraightWindowStretchClass",
                           reinterpret_cast<SnapMethod>(&StretchWindowByHandle));
}

// Nearly all behaviour is hung on this class and reaches the kinds by inheritance, so a slot
// changed here changes them all. It needs BasicWindow and StraightWindowStretchClass in place
// first.
void InitStraightWindow()
{
    SnapperClass* klass = MakeWindowClass("StraightWindow", "BasicWindow");
    if (!klass) return;
    SpdSetSlot(klass, kSpdDrag, &WindowDrag);
    SpdSetSlot(klass, kSpdSelect, &WindowSelectPress);
    SpdSetSlot(klass, kSpdSelected, &WindowRedraw);
    SpdSetSlot(klass, kSpdDeselected, &WindowRedraw);
    SpdSetSlot(klass, kSpdEnter, &WindowEnter);
    SpdSetSlot(klass, kSpdExit, &WindowExit);
    SpdSetSlot(klass, kSpdMove, &WindowMove);
    SpdSetSlot(klass, kSpdDrop, &WindowDrop);
    SpdSetSlot(klass, kSpdToolboxShape, &WindowToolboxShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &WindowBeginAnimation);
    SpdSetSlot(klass, kSpdShowMessage, &ShowWindowMessage);
    SpdSetSlot(klass, kSpdReshape, &ReshapeWindow);
    SpdSetSlot(klass, kSpdPasted, &WindowPasted);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &WindowFeatureShape);
    SpdSetSlot(klass, kSpdSelectOutline, &WindowSelectOutline);
    SpdSetSlot(klass, kSpdPickShape, &WindowPickShape);
    SpdSetSlot(klass, kSpdTypedInput, &WindowTypedInput);
    SpdSetSlot(klass, kSpdOpeningOutline, &RectOpening);
    SpdSetSlot(klass, kSpdGet3D, &Window3D);
    PutRealProp(klass, &spd::SideFrameThickness, 0.05);
    PutRealProp(klass, &spd::InnerFrameDepth, 0.03);
    PutRealProp(klass, &spd::EdgeDepth, 0.035);
    PutRealProp(klass, &spd::VerticalDividerThickness, 0.04);
    PutRealProp(klass, &spd::VerticalDivisions, 2);
    PutRealProp(klass, &spd::InnerFrameThickness, 0.03);
    PutRealProp(klass, &zcs::depth, GetSpdDefaultThickness());
    PutRealProp(klass, &zcs::width, 1);
    PutProp(klass, &spd::InputDisplay, 1);
    PutWindowClassLook(klass);
    PutWindowSurfaces(klass, true);
}

void InitDividedWindow()
{
    SnapperClass* klass = MakeWindowClass("DividedWindow", "StraightWindow");
    if (!klass) return;
    PutFrameDefaults(klass);
    PutRealProp(klass, &spd::InnerFrameThickness, 0.03);
    PutRealProp(klass, &spd::InnerFrameDepth, 0.03);
    PutRealProp(klass, &spd::EdgeDepth, 0.035);
    PutRealProp(klass, &spd::HorizontalDividerThickness, 0.04);
    PutRealProp(klass, &spd::VerticalDividerThickness, 0.04);
    // A single horizontal division means no bar, as the loop in Window3D starts at 1; two vertical
    // ones give one bar in the middle.
    PutRealProp(klass, &spd::HorizontalDivisions, 1);
    PutRealProp(klass, &spd::VerticalDivisions, 2);
    PutWindowClassLook(klass);
    PutWindowSurfaces(klass, true);
}

void InitEllipticalWindow()
{
    SnapperClass* klass = MakeWindowClass("EllipticalWindow", "StraightWindow");
    if (!klass) return;
    // The only slot that differs from the parent's. The oval body needs none, because Window3D
    // tests for this class itself.
    SpdSetSlot(klass, kSpdOpeningOutline, &EllipticalOpening);
    PutRealProp(klass, &spd::SideFrameThickness, 0.05);
    PutRealProp(klass, &spd::SideFrameAngle, 0);
    PutRealProp(klass, &spd::EdgeDepth, 0.035);
    PutRealProp(klass, &spd::InnerFrameThickness, 0.03);
    PutRealProp(klass, &spd::InnerFrameDepth, 0.03);
    PutRealProp(klass, &zcs::width, 1);
    PutProp(klass, &spd::InputDisplay, 1);
    PutProp(klass, &spd::OnlyFrame, 0);
    PutWindowClassLook(klass);
    PutWindowSurfaces(klass, true);
}

void InitOpenRectWindow()
{
    SnapperClass* klass = MakeWindowClass("OpenRectWindow", "StraightWindow");
    if (!klass) return;
    PutFrameDefaults(klass);
    PutWindowClassLook(klass);
    // No glass or sash surfaces, matching the body, which for this kind is the outer frame alone.
    PutWindowSurfaces(klass, false);
}

void InitWindowSelect()
{
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "WindowSelect",
                                          SpdClass("WindowToolTipSelectClass"), nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    // Only the animator is replaced; it calls the parent's version itself once the window has been
    // chosen.
    SpdSetSlot(klass, kSelAnimator, &WindowSelectAnimator);
}

}  // namespace superdraw
