// The ellipse by centre, axis A and radius B: a first click fixes the centre, the pointer sets
// radius A and the rotation (snapped to the axes within 3 degrees), a second click fixes them and
// the pointer sets radius B up to the third click; a radius B typed beforehand ends it at the
// second. Four handles move, turn and resize it. The elliptic wall takes a fourth click for the
// side of its second line, and is placed with that line inside.
#include <cmath>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/wall.h"

// Builds the plain ellipse and the elliptic wall from one set of slot functions that branch on
// IsWall. Radii, thickness and side live as properties on the shape, and every graph, handle and
// hit band is derived from them. A press in EllipseSelect advances the drawing state, EllipseMove
// turns the pointer into values for that state, ApplyEllipseInput lets locked typed fields
// override them, and SetEllipseTo stores the result and reshapes. Handle drags join that path at
// SetEllipseTo. Steps not handled here go to the Circle or Circle2 slot. The stretch class and the
// parent classes must be registered before the ellipse classes, which look them up by name.
ZR_SOURCE_NAME("std/superdraw/circle/ellipseR");

namespace {

// These indices are the order in which EllipseBeginAnimation adds the input fields, so the two
// must change together. Fields 3 and 4 are X and Y. Indices 5 and 6 are side and thickness for a
// wall only; a plain ellipse has its SnapTo choice at 5, hence the IsWall tests around them.
constexpr int32_t kFieldA = 0, kFieldB = 1, kFieldAngle = 2;
constexpr int32_t kFieldInside = 5, kFieldThick = 6;
constexpr double kTiny = 1e-10;

double RA(const Snapper* s) { return GetRealPropOrZero(s, &spd::EllipseRA); }
double RB(const Snapper* s) { return GetRealPropOrZero(s, &spd::EllipseRB); }
double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
// A wall without the property counts as inside, which is what Ellipse2Drop relies on when it
// removes it.
bool Inside(const Snapper* s)
{
    return HasProp(s, &spd::LeftThick) ? GetProp(s, &spd::LeftThick) != 0 : true;
}
int32_t IntProp(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}
bool IsWall(const Snapper* s) { return IsSpdInstance("EllipseR2", s) != 0; }
// The parent is looked up by name, so the two names must match those given to MakeEllipseClass in
// InitEllipseR and InitEllipseR2. The result can be null and callers test it.
template <class Fn> Fn UpSlot(const Snapper* shape, int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass(IsWall(shape) ? "Circle2" : "Circle"), slot);
}
void UpPoint(int32_t slot, Snapper* shape, PointValue p)
{
    if (auto fn = UpSlot<void (*)(Snapper*, PointValue)>(shape, slot)) fn(shape, p);
}

void AddEllipseLine(Graph* g, double a, double b, int32_t type, int32_t weight, rgb colour)
{
    // Callers pass radii reduced by the thickness, which may fall below zero; those are drawn as
    // 0.
    Graph* e = AddGEllipse(g, 0, 0, std::fmax(a, 0), std::fmax(b, 0), 0, &gd::None);
    SetGraphLineType(e, type);
    SetGraphLineColor(e, colour);
    SetGraphLineWidth(e, weight);
}

// The magenta marks of the drawing: centre, axis ends and the dashed axes.
void AddEllipseGuides(Graph* g, double a, double b)
{
    for (PointValue p : {MakePoint(0, 0), MakePoint(a, 0), MakePoint(0, b)}) AddArcMarkDot(g, p);
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(a, 0), 2);
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(0, b), 2);
}

int32_t LineType(const Snapper* shape)
{
    // While a new shape is still being drawn its own SpdLineType is ignored in favour of 1, so
    // that type 2 can tell the guides and the other candidate line apart.
    return !IsDropped(shape) && IsAnimating(shape) ? 1 : IntProp(shape, &spd::SpdLineType, 1);
}

Graph* MakeEllipseGraph(const Snapper* shape)
{
    Graph* g = NewGraph();
    if (IsAnimating(shape)) AddEllipseGuides(g, RA(shape), RB(shape));
    AddEllipseLine(g, RA(shape), RB(shape), LineType(shape), IntProp(shape, &spd::SpdLineWidth, 0),
                   GetSurfaceRGB(shape, "LineFace"));
    return g;
}

// A placed wall shows the reference line and its second line on its side; while it is drawn both
// candidates show, the one on the other side (and with the guides both) dashed.
Graph* MakeEllipse2Graph(const Snapper* shape)
{
    Graph* g = NewGraph();
    const int32_t state = GetShapeState(shape);
    // The guides go away at the wall's last step, where the chosen side turns to the normal line
    // type and only the other candidate keeps type 2.
    const bool guides = IsAnimating(shape) && state < kClosedThirdPlaced;
    const bool drawing =
        state == kSpdFirstPlaced || state == kSpdSecondPlaced || state == kClosedThirdPlaced;
    const bool inside = Inside(shape);
    const int32_t lt = LineType(shape), weight = IntProp(shape, &spd::SpdLineWidth, 0);
    const rgb colour = GetSurfaceRGB(shape, "LineFace");
    const double a = RA(shape), b = RB(shape), t = Thick(shape);
    if (guides) AddEllipseGuides(g, a, b);
    // With radii 5 and 3 and thickness 0.5, a wall at rest with its side inside gives 4.5 by 2.5
    // and 5 by 3. While drawing, 5.5 by 3.5 is added as the other candidate.
    if (drawing || inside)
        AddEllipseLine(g, a - t, b - t, inside && !guides ? lt : 2, weight, colour);
    AddEllipseLine(g, a, b, lt, weight, colour);
    if (drawing || !inside)
        AddEllipseLine(g, a + t, b + t, !inside && !guides ? lt : 2, weight, colour);
    return g;
}

void PathEArc(Graph* path, double startDir, double endDir, double rx, double ry)
{
    // The arc attributes are not tied to a path until AddGPathEArc uses them, so they are cleared
    // first to keep the previous arc's values out.
    ResetGPathAttr();
    PutGPathAttrStartDir(startDir);
    PutGPathAttrEndDir(endDir);
    PutGPathAttrRotation(0);
    PutGPathAttrRadius(rx);
    PutGPathAttrRadius2(ry);
    AddGPathEArc(path);
}

// An inner band radius that would be negative falls back on the given one.
double InnerBand(double r, double fallback) { return r <= -kTiny ? fallback : r; }

Graph* EllipsePickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17), a = RA(shape), b = RB(shape);
    // For a radius of 0.05 and a band 0.17 wide the inner radius would be 0.05 - 0.085 = -0.035,
    // so half the radius, 0.025, is used and the band keeps a hole.
    return MakeEllipseBand(a, b, InnerBand(a - w / 2, a / 2), InnerBand(b - w / 2, b / 2), w);
}

Graph* Ellipse2PickShape(Snapper* shape)
{
    const double w = ScaleByViewZoom(0.17), a = RA(shape), b = RB(shape), t = Thick(shape);
    // The fallback is half the wall's inner radius, or half the outer one when the thickness
    // exceeds the radius. With a = 1, t = 0.95 and w = 0.17, a - t - w / 2 is -0.035 and the band
    // starts at 0.025 instead.
    const double fa = InnerBand(a - t, a) / 2, fb = InnerBand(b - t, b) / 2;
    return MakeEllipseBand(a, b, InnerBand(a - t - w / 2, fa), InnerBand(b - t - w / 2, fb), w);
}

// The inner line of a band never lies further out than the outer one plus the wall.
RectValue EllipseBandBox(Snapper* shape, double t)
{
    // The box is in the shape's own unrotated frame and must enclose the whole band of the
    // matching pick shape. Radii 2 and 1 with w = 0.17 and no thickness give a box from (-2.085,
    // -1.085), 4.17 by 2.17.
    const double w = ScaleByViewZoom(0.17) / 2 + std::fabs(t);
    const double a = std::fabs(RA(shape)) + w, b = std::fabs(RB(shape)) + w;
    return MakeRect(-a, -b, 2 * a, 2 * b);
}

RectValue EllipsePickBox(Snapper* shape) { return EllipseBandBox(shape, 0); }

RectValue Ellipse2PickBox(Snapper* shape) { return EllipseBandBox(shape, Thick(shape)); }

// The geometry other shapes snap onto: the ellipse's own lines.
Graph* EllipseFeatureShape(Snapper* shape) { return GetObjGraph(shape); }

void ShowEllipseInput(Snapper* shape)
{
    const double a = RA(shape), rot = shape->rot;
    SetSpdInputValue(kFieldA, a);
    SetSpdInputValue(kFieldB, RB(shape));
    SetSpdInputValue(kFieldAngle, rot);
    // X and Y are the end of axis A relative to the centre, with Y counted opposite to the sine: a
    // = 2 and a rotation of a quarter turn show X 0 and Y -2.
    SetSpdInputValue(3, a * std::cos(rot));
    SetSpdInputValue(4, -(a * std::sin(rot)));
    if (IsWall(shape)) {
        SetSpdInputValue(kFieldInside, Inside(shape) ? 1 : 0);
        SetSpdInputValue(kFieldThick, Thick(shape));
    }
}

// Radii are kept as magnitudes (a typed negative radius too); side and thickness only for walls.
void SetEllipseTo(Snapper* shape, PointValue centre, double rot, double a, double b, bool inside,
                  double t)
{
    // Outside an animation nothing is stored, so callers need not test for it, but cannot use this
    // to edit a shape at rest.
    if (!IsAnimating(shape)) return;
    a = std::fabs(a);
    b = std::fabs(b);
    const bool wall = IsWall(shape);
    const bool changeA = std::fabs(a - RA(shape)) >= kTiny;
    const bool changeB = std::fabs(b - RB(shape)) >= kTiny;
    const bool changeSide = wall && inside != Inside(shape);
    const bool changeT = wall && std::fabs(t - Thick(shape)) >= kTiny;
    // Leaving early when every value is within kTiny of the stored one spares a reshape for
    // pointer steps that change nothing.
    if (!changeA && !changeB && !changeSide && !changeT && IsSamePoint(centre, shape->p) &&
        std::fabs(rot - shape->rot) < kTiny)
        return;
    AnimateReshaped(shape);
    if (changeA) PutRealProp(shape, &spd::EllipseRA, a);
    if (changeB) PutRealProp(shape, &spd::EllipseRB, b);
    if (changeSide) PutProp(shape, &spd::LeftThick, inside ? 1 : 0);
    if (changeT) PutRealProp(shape, &spd::thick, t);
    AnimatePosRot(shape, centre, rot);
    // The reshape comes after all properties are written, because EllipseReshape reads them back
    // from the shape to build graphs and handles.
    SpdReshape(shape);
}

// The locked typed fields win over what the pointer gave.
void ApplyEllipseInput(Snapper* shape, PointValue centre, double rot, double a, double b,
                       bool inside, double t)
{
    // A typed radius is taken as it stands here; SetEllipseTo makes it a magnitude, so -3 ends as
    // 3. The thickness gets no such treatment.
    if (IsSpdInputLocked(kFieldA)) a = GetSpdInputValue(kFieldA);
    if (IsSpdInputLocked(kFieldB)) b = GetSpdInputValue(kFieldB);
    if (IsSpdInputLocked(kFieldAngle)) rot = GetSpdInputValue(kFieldAngle);
    if (IsWall(shape)) {
        if (IsSpdInputLocked(kFieldInside)) inside = IsSpdInputNonZero(kFieldInside) != 0;
        if (IsSpdInputLocked(kFieldThick)) t = GetSpdInputValue(kFieldThick);
    }
    SetEllipseTo(shape, centre, rot, a, b, inside, t);
}
// For steps that settle only place, turn or radii: the stored side and thickness are passed
// through, though locked wall fields still win.
void ApplyEllipseInput(Snapper* shape, PointValue centre, double rot, double a, double b)
{
    ApplyEllipseInput(shape, centre, rot, a, b, Inside(shape), Thick(shape));
}

intptr_t EllipseReshape(Snapper* shape)
{
    // Both the graph and the handles are rebuilt from the current radii, and the bounding box is
    // dropped because it still describes the old size.
    PutObjGraphs(shape, IsWall(shape) ? MakeEllipse2Graph(shape) : MakeEllipseGraph(shape),
                 NewGraph());
    MakeEllipseSnaps(GetObjSnaps(shape), RA(shape), RB(shape));
    if (GetObjAttaches(shape)) PutObjAttaches(shape, nullptr);
    InvalidateBoundBox(shape);
    return 0;
}

// Each drawing state lets the pointer drive only the values still open; the others are passed back
// as stored. States without a case hand the unsnapped point to the parent.
void EllipseMove(Snapper* shape, PointValue p)
{
    if (!GetAnimation()) return;
    const int32_t state = GetShapeState(shape);
    FollowSpdInputPanel(shape, p, &ShowEllipseInput);
    const PointValue c = shape->p;
    // A copy is snapped so that the original pointer position stays available for the wall's side
    // test and for the parent's slot at the end.
    PointValue at = p;
    switch (state) {
    case kSpdWaiting:
        ClosedFeatureSnap(shape, 1, c, &at);
        UpPoint(kSpdMove, shape, at);
        SpdReshape(shape);
        return;
    case kSpdFirstPlaced: {
        ClosedFeatureSnap(shape, 1, c, &at);
        // One pointer step gives both values: the distance from the centre is radius A and the
        // direction is the rotation. When the angle snaps to an axis the radius stays the full
        // distance, not its projection on that axis.
        double angle = GetPointAngle(c, at);
        const double r = GetDistance(c, at), axis = SnapAngleToAxes(angle);
        // An unset result means no axis was near enough, and the pointer's own angle is kept.
        if (!IsUnsetReal(axis)) angle = axis;
        // The wall's thickness stays at the one it started with unless the user unlocks it.
        if (IsWall(shape)) LockSpdInput(kFieldThick);
        ApplyEllipseInput(shape, c, angle, r, RB(shape));
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kSpdSecondPlaced: {
        ClosedFeatureSnap(shape, 1, c, &at);
        // Only the part across axis A counts, and the pointer may be on either side of it: with
        // the centre at (0, 0), rotation 0 and the pointer at (5, -2), radius B is 2.
        const double b = std::fabs(GetProjectedLength(c, at, shape->rot + kSpdPi / 2));
        if (!IsWall(shape)) {
            // Axis A is fixed now, so X and Y are closed to typing; the focus is read before and
            // put back after, so the user keeps typing in the same field. A wall closes its fields
            // in EllipseSelect instead.
            const int32_t current = GetSpdInputFocus();
            DisableSpdInputRange(3, 4);
            SetSpdInputFocus(current);
        }
        ApplyEllipseInput(shape, c, shape->rot, RA(shape), b);
        SpdCallVoid(shape, kSpdShowMessage);
        return;
    }
    case kClosedThirdPlaced:
        if (IsWall(shape)) {
            const double a = RA(shape), b = RB(shape);
            // The pointer is moved into the ellipse's own frame, centre at the origin and axis A
            // along x, so that the side can be read from the unit-circle equation.
            const PointValue l = RotatePoint(SubPoint(p, c), MakePoint(0, 0), -shape->rot);
            // With radii 4 and 2, the local point (2, 1) gives 0.25 + 0.25 = 0.5 and is inside,
            // while (4, 1) gives 1.25 and is outside. A zero radius yields an infinite term and so
            // counts as outside, without a division by zero.
            const double x = a != 0 ? l.x / a : HUGE_VAL, y = b != 0 ? l.y / b : HUGE_VAL;
            const bool inside = x * x + y * y < 1 + kTiny;
            // Snapping follows the side test on purpose of order: the side comes from the raw
            // pointer and the thickness from the snapped point, so a snap across the line does not
            // flip the side.
            ClosedFeatureSnap(shape, 0, MakePoint(0, 0), &at);
            const PointValue n = GetRotatedEllipseClosestPoint(at, c, a, b, shape->rot);
            // The distance to the nearest point of the ellipse becomes the thickness only once the
            // field is unlocked; the lock set in the first step otherwise keeps the starting
            // value.
            ApplyEllipseInput(shape, c, shape->rot, a, b, inside, GetDistance(at, n));
            return;
        }
        break;
    default:
        break;
    }
    UpPoint(kSpdMove, shape, p);
}

// Works in two passes: the first moves the state on or lets the parent do so, the second sets up
// the input fields for the state just reached. The state therefore has to be read again between
// them.
void EllipseSelect(Snapper* shape, PointValue p)
{
    if (IsDropped(shape)) {
        UpPoint(kSpdSelect, shape, p);
        return;
    }
    const bool wall = IsWall(shape);
    switch (GetShapeState(shape)) {
    case kSpdWaiting:
    case kClosedThirdPlaced:
        UpPoint(kSpdSelect, shape, p);
        break;
    case kSpdSecondPlaced:
        // A plain ellipse is finished by the parent at this press; a wall goes on to a further
        // step that picks side and thickness, and reaches the parent from kClosedThirdPlaced.
        if (wall)
            SetShapeState(shape, kClosedThirdDown);
        else
            UpPoint(kSpdSelect, shape, p);
        break;
    case kSpdFirstPlaced:
        SetShapeState(shape, kSpdSecondDown);
        break;
    default:
        break;
    }
    switch (GetShapeState(shape)) {
    case kSpdFirstDown:
        EnableSpdInputRange(0, 4);
        // A wall cannot take radius B before axis A is fixed, so the early finish on a typed B
        // exists for the plain ellipse only.
        if (wall) DisableSpdInput(kFieldB);
        SetSpdInputFocus(kFieldA);
        break;
    case kSpdSecondDown:
        if (wall) {
            // Everything is closed before the fields of this step are opened again; index 7 is the
            // wall's SnapTo choice.
            DisableSpdInputRange(0, 7);
            EnableSpdInputRange(kFieldA, kFieldB);
            EnableSpdInput(7);
        }
        SetSpdInputFocus(kFieldB);
        // A radius B typed beforehand ends the ellipse at this click.
        if (!wall && IsSpdInputLocked(kFieldB)) {
            // The parent's release is run at once from kSpdWaiting, within this press, so the
            // state must be set before the call.
            SetShapeState(shape, kSpdWaiting);
            UpPoint(kSpdRelease, shape, p);
        }
        break;
    case kClosedThirdDown:
        DisableSpdInputRange(0, 7);
        EnableSpdInputRange(kFieldInside, kFieldThick);
        SetSpdInputFocus(kFieldInside);
        break;
    default:
        break;
    }
}

void EllipseBeginAnimation(Snapper* shape, PointValue offset)
{
    const bool wall = IsWall(shape);
    // An automatic insertion has no user typing, so the input panel is left alone.
    if (!IsAutoInsert()) {
        ResetSpdInputFields();
        AddSpdInputField("EllipseInputRadiusA", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("EllipseInputRadiusB", kSpdInputLength, &DeriveInputLength);
        AddSpdInputField("LineInputAngle", kSpdInputAngle, &DeriveInputAngle);
        AddSpdInputField("LineInputX", kSpdInputLength, &DeriveInputX);
        AddSpdInputField("LineInputY", kSpdInputLength, &DeriveInputY);
        if (wall) {
            AddSpdInputField("Arc2InputInner", kSpdInputYesNo, nullptr);
            AddSpdInputField("RectInputThick", kSpdInputDistance, nullptr);
        }
        AddSpdInputField("SnapTo", kSpdInputChoice, &FillSnapToChoice);
        // Nothing can be typed until the centre is placed, except SnapTo, which sits just past the
        // disabled range in both variants. EllipseSelect opens the fields on the first press.
        if (GetShapeState(shape) == kSpdWaiting) DisableSpdInputRange(0, wall ? 6 : 4);
    }
    // Marks a shape not yet dropped as needing a reshape when the zoom changes;
    // ClosedShapeEndAnimation takes the flag off again.
    if (!IsDropped(shape)) PutProp(shape, &spd::SpdNeedScaleReshape, 1);
    if (auto fn = UpSlot<void (*)(Snapper*, PointValue)>(shape, kSpdBeginAnimation))
        fn(shape, offset);
}

// Leaving the window mid-way leaves the ellipse drawn so far (0.2 by 0.1 round a fixed centre,
// radius A and the turn once axis A is fixed); Escape leaves nothing. A wall is left with its
// second line inside.
void EllipseExit(Snapper* shape, PointValue p)
{
    const bool wall = IsWall(shape);
    if (wall) ForgetWallThick(shape);
    const int32_t state = GetShapeState(shape);
    // Nothing is left behind when the centre was not yet fixed or the shape was only pasted, since
    // there is no partial drawing to keep.
    if (!IsEscapeCancel() && IsFullyAlive(shape) && state != kSpdWaiting &&
        state != kSpdJustPasted && state != kSpdIdle) {
        double a = 0.2, b = 0.1, rot = 0;
        // Only values already fixed by a click are kept. A wall with radius A of 3 and a current B
        // of 2 leaves 3 by 0.1 in the second step, where B still follows the pointer, and 3 by 2
        // in the third.
        if (state == kSpdSecondPlaced || state == kClosedThirdPlaced) {
            a = RA(shape);
            rot = shape->rot;
        }
        if (state == kClosedThirdPlaced) b = RB(shape);
        const double t = Thick(shape);
        SnapperClass* klass = SpdClass(wall ? "EllipseR2" : "EllipseR");
        if (Snapper* made = klass ? NewSnapper(klass, GetObjLayer(shape)) : nullptr)
            if (InsertEllipseAt(made, shape->p, rot, a, b, shape)) {
                if (wall) {
                    // InsertEllipseAt sets only place, turn and radii, so thickness and side are
                    // written here and need the reshape below to show.
                    PutRealProp(made, &spd::thick, t);
                    PutProp(made, &spd::LeftThick, 1);
                }
                // The new ellipse never went through the clicks and the drop, so it is marked idle
                // and dropped by hand before it is reshaped and selected.
                SetShapeState(made, kSpdIdle);
                PutProp(made, &zcp::dropped, 1);
                SpdReshape(made);
                SpdCallPoint(made, kSpdSelect, made->p);
            }
    }
    // The parent's exit runs in every case, and last, after everything needed has been read from
    // the shape.
    UpPoint(kSpdExit, shape, p);
}

// A wall drawn outside keeps its outer line as its reference, so that every placed wall lies
// inside it; its thickness goes on to the next wall.
void Ellipse2Drop(Snapper* shape, PointValue p)
{
    // The thickness is read once and the side tested before LeftThick is removed, since Inside
    // answers true afterwards. Drawn outside with radii 3 and 2 and thickness 0.5, the wall is
    // stored as 3.5 by 2.5, so its inner line falls on the 3 by 2 that was drawn.
    const double t = Thick(shape);
    PassWallThickOn(shape, t);
    if (!Inside(shape)) {
        PutRealProp(shape, &spd::EllipseRA, RA(shape) + t);
        PutRealProp(shape, &spd::EllipseRB, RB(shape) + t);
    }
    RemovePropIfAny(shape, &spd::LeftThick);
    UpPoint(kSpdDrop, shape, p);
}

// EllipseMove calls this through its slot after each step that changes a radius, so the status
// text follows the pointer.
void EllipseShowMessage(Snapper* shape)
{
    char a[30], b[30], height[30], elevation[30];
    FormatDist(elevation, sizeof elevation, GetRealPropOrZero(shape, &spd::Elevation));
    FormatDist(height, sizeof height, GetRealPropOrZero(shape, &zcs::height));
    FormatDist(b, sizeof b, RB(shape));
    FormatDist(a, sizeof a, RA(shape));
    char text[200];
    mSafeSPrintf(text, "%s %s  %s %s  %s %s  %s %s %s %s", SpdText("EllipseInputRadiusA"), a,
                 SpdText("EllipseInputRadiusB"), b, SpdText("Height"), height, SpdText("Elevation"),
                 elevation, SpdText("Color"), SpdText(GetLineFaceColorText(shape)));
    PutStatusText(text);
}

void AddToolboxEllipse(Graph* g, double a, double b, rgb colour)
{
    Graph* path = AddGPath(g, 0, -b, 1, &gd::None);
    SetGraphLineColor(path, colour);
    ResetGPathAttr();
    PutGPathAttrStartDir(3 * kSpdPi / 2);
    PutGPathAttrEndDir(3 * kSpdPi / 2);
    AddGPathEllipse(path, a, b, 0.05);
    EndGPath(path, 0);
}

void AddToolboxDots(Graph* g, std::initializer_list<PointValue> at)
{
    for (PointValue p : at) {
        Graph* dot = AddGCircle(g, p.x, p.y, 0.07, &gd::None);
        SetGraphLineColor(dot, MakeRgbKind(1));
        SetGraphFillColor(dot, MakeRgbKind(1));
    }
}

// Fixed toolbox sizes, with A 1.3 times B, independent of the radii of the shape passed in.
constexpr double kToolA = 0.48750000000000004, kToolB = 0.375;

Graph* EllipseToolboxShape(Snapper* shape)
{
    Graph* g = NewGraph();
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(kToolA, 0), 2);
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(0, kToolB), 2);
    AddToolboxEllipse(g, kToolA, kToolB, GetSurfaceRGB(shape, "LineFace"));
    AddToolboxDots(g, {MakePoint(0, 0), MakePoint(kToolA, 0), MakePoint(0, kToolB)});
    return g;
}

Graph* Ellipse2ToolboxShape(Snapper* shape)
{
    const double t = 0.3 * kToolB;
    Graph* g = NewGraph();
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(kToolA, 0), 2);
    AddArcMarkVector(g, MakePoint(0, 0), MakePoint(0, kToolB), 2);
    AddToolboxEllipse(g, kToolA, kToolB, GetSurfaceRGB(shape, "LineFace"));
    AddToolboxEllipse(g, kToolA - t, kToolB - t, GetSurfaceRGB(shape, "LineFace"));
    AddToolboxDots(
        g, {MakePoint(0, 0), MakePoint(kToolA, 0), MakePoint(kToolA - t, 0), MakePoint(0, kToolB)});
    return g;
}

// Damaged radii or thickness would draw and save as no number: the ellipse is not kept.
intptr_t EllipseVerifyLoad(Snapper* shape, int32_t version)
{
    // The shape's own values are checked before the parent's slot sees it, and 0 rejects it. With
    // no parent slot the answer is 1.
    if (!IsEllipseGeometryValid(RA(shape), RB(shape))) return 0;
    if (IsWall(shape)) {
        const double t = Thick(shape);
        // The finite test is needed beside the range: a NaN would pass both comparisons.
        if (!std::isfinite(t) || t < 0 || t >= kSpdMaxArcRadius) return 0;
    }
    auto fn = UpSlot<intptr_t (*)(Snapper*, int32_t)>(shape, kSpdVerifyLoad);
    return fn ? fn(shape, version) : 1;
}

// The whole ellipse from the end of axis A, a wall's inner one too.
void EllipseWallCurves(const Snapper* shape, std::vector<SpdWallArc>*,
                       std::vector<EArcValue>* earcs)
{
    const double a = RA(shape), b = RB(shape), t = IsWall(shape) ? Thick(shape) : 0;
    earcs->push_back({MakePoint(0, 0), a, b, 0, 0, 0});
    // The inner curve is given only when both its radii stay positive. Radii 2 and 1 with t = 0.3
    // add 1.7 by 0.7; with t = 1 radius B would be 0 and the outer curve stands alone.
    if (t >= 1e-10 && a - t >= 1e-10 && b - t >= 1e-10)
        earcs->push_back({MakePoint(0, 0), a - t, b - t, 0, 0, 0});
}

// Whole elliptic arcs in the ellipse's place, once round from parameter 0; a wall gives its
// second line too.
intptr_t EllipseExplode(Snapper* shape)
{
    const double a = RA(shape), b = RB(shape), t = IsWall(shape) ? Thick(shape) : 0;
    const double offsets[] = {0, t};
    // The first round makes the reference line at offset 0 and the second, for a real thickness
    // only, the inner line. Radii smaller than the thickness are clamped to 0.
    for (int32_t i = 0; i < (t >= kTiny ? 2 : 1); i++) {
        const double d = offsets[i];
        if (Snapper* arc = CreateEArcR(shape->p, std::fmax(a - d, 0.0), std::fmax(b - d, 0.0),
                                       shape->rot, 0, kSpdTwoPi, shape)) {
            // The arc is created with the ellipse as its source, so properties that mean something
            // only to an ellipse are taken off it.
            for (EnumSym sym : {&spd::EllipseRA, &spd::EllipseRB, &spd::LeftThick})
                RemovePropIfAny(arc, sym);
            SpdRedrawInPlace(arc);
        }
    }
    // Deleted only after the loop, because each arc reads its place, turn and source from the
    // ellipse.
    DeleteSpdObject(shape);
    return 1;
}

// ---- EllipseRStretchClass ----

intptr_t StretchEllipseByHandle(Snap* snap, PointValue p)
{
    Snapper* shape = snap ? snap->obj : nullptr;
    if (!shape) return 0;
    // A shape with connections is left to the general behaviour of ExtendStretchClass and none of
    // the radius logic below applies.
    if (CountConnects(shape) > 0) return CallExtendStretchSlot(kSnapStretch, snap, p);
    const int32_t mode = GetExtendStretchMode();
    // Only a drag or a follow opens the input panel; in other modes the fields are not refreshed
    // from the shape.
    const bool typed = mode == kSpdStretchDrag || mode == kSpdStretchFollow;
    const int32_t now = SetSpdInputPanel(typed, nullptr, snap, 1, p);
    if (typed) {
        ShowEllipseInput(shape);
        ClearSpdLocksOnShake(shape);
    }
    if (now) LoadSpdInputLocks(shape);
    const EnumSym name = GetSnapName(snap);
    const PointValue c = shape->p;
    double rot = shape->rot, a = RA(shape), b = RB(shape);
    PointValue centre = c;
    if (name != &zn::right && name != &zn::down && name != &zn::up && name != &zn::center) return 0;
    ClosedFeatureSnap(shape, 1, c, &p);
    // The handle names do not describe what they change: right sets radius A, down radius B, up
    // the rotation, and center moves the shape. With the centre at (1, 1), rotation 0 and the
    // point at (4, 3), right gives A = 3 and down gives B = 2.
    if (name == &zn::right) {
        a = IsSpdInputLocked(kFieldA) ? GetSpdInputValue(kFieldA)
                                      : std::fabs(GetProjectedLength(c, p, rot));
    } else if (name == &zn::down) {
        b = IsSpdInputLocked(kFieldB) ? GetSpdInputValue(kFieldB)
                                      : std::fabs(GetProjectedLength(c, p, rot + kSpdPi / 2));
    } else if (name == &zn::up) {
        // A typed angle is used exactly; only an angle from the pointer is pulled to a nearby
        // axis.
        if (IsSpdInputLocked(kFieldAngle)) {
            rot = GetSpdInputValue(kFieldAngle);
        } else {
            rot = GetPointAngle(c, p);
            const double axis = SnapAngleToAxes(rot);
            if (!IsUnsetReal(axis)) rot = axis;
        }
    } else {
        centre = p;
    }
    SetEllipseTo(shape, centre, rot, a, b, Inside(shape), Thick(shape));
    return 0;
}

// Both variants share nearly all slots, and the slot functions ask IsWall at run time. Returns
// null when the class could not be made, before any slot is set.
SnapperClass* MakeEllipseClass(const char* name, const char* parent, bool wall)
{
    Graph* shape = NewGraph();
    AddEllipseLine(shape, 0.2, 0.1, 1, 18, MakeRgbKind(1));
    SnapperClass* klass = NewSnapperClass(kSpdPkg, name, SpdClass(parent), shape, NewGraph());
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    // The class values serve new shapes as defaults and match the 0.2 by 0.1 used for the class
    // graph, the handles and EllipseExit; change them together.
    PutRealProp(klass, &spd::EllipseRA, 0.2);
    PutRealProp(klass, &spd::EllipseRB, 0.1);
    if (wall) {
        PutRealProp(klass, &spd::thick, 0.01);
        PutProp(klass, &spd::LeftThick, 1);
    }
    PutProp(klass, &spd::CanExplode, 1);
    PutProp(klass, &spd::InputDisplay, 1);
    PutProp(klass, &zp::DefaultColorClassName,
            reinterpret_cast<intptr_t>(&GetSpdDefaultColorClassName));
    PutSpdLineSurfaces(klass);
    PutClassSnaps(klass, MakeEllipseSnaps(nullptr, 0.2, 0.1), 0.9, nullptr);
    SpdSetSlot(klass, kSpdReshape, &EllipseReshape);
    SpdSetSlot(klass, kSpdPickShape, wall ? &Ellipse2PickShape : &EllipsePickShape);
    // The box is registered for the pick function, not the class, so each pick shape needs the one
    // that covers its own band.
    if (wall)
        SetPickGraphBox(&Ellipse2PickShape, &Ellipse2PickBox);
    else
        SetPickGraphBox(&EllipsePickShape, &EllipsePickBox);
    SpdSetSlot(klass, kSpdFeatureSnapShape, &EllipseFeatureShape);
    SpdSetSlot(klass, kSpdBeginAnimation, &EllipseBeginAnimation);
    SpdSetSlot(klass, kSpdEndAnimation, &ClosedShapeEndAnimation);
    SpdSetSlot(klass, kSpdMove, &EllipseMove);
    SpdSetSlot(klass, kSpdSelect, &EllipseSelect);
    SpdSetSlot(klass, kSpdRelease, &ClosedShapeRelease);
    SpdSetSlot(klass, kSpdDragRelease, &ClosedShapeDragRelease);
    SpdSetSlot(klass, kSpdExit, &EllipseExit);
    SpdSetSlot(klass, kSpdShowMessage, &EllipseShowMessage);
    SpdSetSlot(klass, kSpdToolboxShape, wall ? &Ellipse2ToolboxShape : &EllipseToolboxShape);
    SpdSetSlot(klass, kSpdVerifyLoad, &EllipseVerifyLoad);
    SpdSetSlot(klass, kSpdTypedInput, &ClosedShapeTypedInput);
    SpdSetSlot(klass, kSpdExplode, &EllipseExplode);
    PutSpdWallCurves(klass, &EllipseWallCurves);
    if (wall) {
        // Only walls carry a thickness from one shape to the next and have a side to settle at the
        // drop.
        SpdSetSlot(klass, kSpdEnter, &ClosedWallEnter);
        SpdSetSlot(klass, kSpdDrop, &Ellipse2Drop);
    }
    return klass;
}

}  // namespace

int32_t IsEllipseGeometryValid(double a, double b)
{
    // The sign is ignored, so negative radii pass, while the limit itself, NaN and infinities do
    // not.
    return std::isfinite(a) && std::isfinite(b) && std::fabs(a) < kSpdMaxArcRadius &&
                   std::fabs(b) < kSpdMaxArcRadius
               ? 1
               : 0;
}

Graph* MakeEllipseBand(double a, double b, double ai, double bi, double w)
{
    const double ao = a + w / 2, bo = b + w / 2;
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    // A flat ellipse has no ring, so a plain rectangle stands in: a = 2, b = 0 and w = 0.17 give
    // one from (-2.085, -0.085) to (2.085, 0.085) that can still be hit.
    if (std::fabs(a) < kTiny || std::fabs(b) < kTiny) {
        GPathMoveToXY(path, -ao, -bo);
        GPathLineToXY(path, ao, -bo);
        GPathLineToXY(path, ao, bo);
        GPathLineToXY(path, -ao, bo);
    } else {
        // Up the inner line's right half, over to the outer line and round it clockwise, back
        // to the inner line's top and down its left half.
        GPathMoveToXY(path, 0, -bi);
        PathEArc(path, 0, kSpdPi, ai, bi);
        GPathLineToXY(path, 0, bo);
        PathEArc(path, 0, -kSpdPi, ao, bo);
        PathEArc(path, kSpdPi, -kSpdTwoPi, ao, bo);
        GPathLineToXY(path, 0, bi);
        PathEArc(path, kSpdPi, kSpdTwoPi, ai, bi);
    }
    EndGPath(path, 0);
    return graph;
}

Snap* MakeEllipseSnaps(Snap* existing, double a, double b)
{
    SnapClass* klass = SpdSnapClass("EllipseRStretchClass");
    // At radius A zero the centre, up and right handles would share one point. Centre and up are
    // switched off for any zero radius, which leaves right and down free to pull the radii open
    // again.
    const bool degenerate = std::fabs(a) < kTiny || std::fabs(b) < kTiny;
    // With existing handles the rebuild is bracketed by this call and the one with null after the
    // loop; the two belong together. The order of the rows is the order of the handles.
    if (existing) BeginSnapReshape(existing);
    const PointValue o = MakePoint(0, 0);
    const struct {
        EnumSym name;
        PointValue at;
        double angle;
    } rows[] = {
        {&zn::center, o, 0},
        {&zn::up, GetPolarPoint(o, 0, a / 2), 0},
        {&zn::right, GetPolarPoint(o, 0, a), 0},
        {&zn::down, GetPolarPoint(o, kSpdPi / 2, b), kSpdPi / 2},
    };
    Snap* first = nullptr;
    Snap* prev = nullptr;
    for (const auto& r : rows) {
        prev = NewSnapXY(kSpdPkg, klass, prev, r.at.x, r.at.y, r.angle, nullptr, r.name);
        PutSnapShowSymbol(prev, 1);
        if (!first) first = prev;
        if (r.name == &zn::center || r.name == &zn::up) PutSnapActive(prev, degenerate ? 0 : 1);
    }
    if (existing) BeginSnapReshape(nullptr);
    return first;
}

Snapper* NewEllipseR()
{
    SnapperClass* klass = SpdClass("EllipseR");
    // Null when the class is not registered.
    return klass ? NewSnapper(klass, 9) : nullptr;
}

Snapper* InsertEllipseAt(Snapper* ellipse, PointValue centre, double rotation, double a, double b,
                         Snapper* source)
{
    // Checked before the placement starts, so bad radii insert nothing into the drawing.
    if (!ellipse || !IsEllipseGeometryValid(a, b)) return nullptr;
    if (!BeginClosedShapePlace(ellipse, centre, source)) return nullptr;
    SetObjPos(ellipse, centre.x, centre.y);
    SetObjRot(ellipse, rotation);
    // The radii are written after BeginClosedShapePlace because that takes over the source's
    // properties, which would otherwise replace them. Negative radii are stored as magnitudes.
    PutRealProp(ellipse, &spd::EllipseRA, std::fabs(a));
    PutRealProp(ellipse, &spd::EllipseRB, std::fabs(b));
    return EndClosedShapePlace(ellipse);
}

void superdraw::InitEllipseRStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "EllipseRStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    // Only the start and the step of a stretch are replaced; the rest comes from
    // ExtendStretchClass, which StretchEllipseByHandle also falls back on for connected shapes.
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&BeginSpdShapeStretch);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&StretchEllipseByHandle);
}

void superdraw::InitEllipseR() { MakeEllipseClass("EllipseR", "Circle", false); }
// The class name is the one IsWall tests for, so renaming it would turn every wall into a plain
// ellipse.
void superdraw::InitEllipseR2() { MakeEllipseClass("EllipseR2", "Circle2", true); }
