// The closed shapes: the circle (CircleR), the ellipse (EllipseR) and the rectangles (Rect, RectDR,
// Square) with their handles, their walls and the walls open on a side or two. A circle's
// position is its centre and its rotation the direction of its rim handle; CircleR is its radius. A
// rectangle's position is its first corner and its rotation the direction of its base edge;
// ZR:property(width) runs along the base edge (never negative once stretched), ZR:property(depth)
// across it, a negative depth lying to the right of the base edge.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct Graph;

// ---- Circles ----
// The circular wall (CircleR2) is two circles a thickness (thick) apart; a placed one lies inside
// its reference circle of radius CircleR.
// A new CircleR on layer 9, in no drawing yet (the DWG import places it).
Snapper* NewCircleR();
// The new circle auto-inserted at the point with the radius; with a source it takes the source's
// properties but not its typed-input locks. The circle, or null when it did not survive.
Snapper* InsertCircleAt(Snapper* circle, PointValue centre, double radius, Snapper* source);
// The rim handle's step: the radius (field 0 when typed) and the direction to the point.
void StretchCircleRadius(Snapper* circle, PointValue point);
// A circle's radius may be kept: finite, from 0 up to (not including) 40000.
int32_t IsCircleRadiusValid(double radius);

// ---- What the circles and the ellipses share ----
// The drawing steps past the second click of a wall drawn in four (the elliptic wall).
constexpr int32_t kClosedThirdDown = 8;
constexpr int32_t kClosedThirdPlaced = 10;
// The shape's featureSnap slot; 1 when the point moved.
int32_t ClosedFeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* p);
// ExtendStretchClass's operation of that snap slot (the behaviour of a connected shape).
intptr_t CallExtendStretchSlot(int32_t slot, Snap* snap, PointValue p);
// The release and drag-release slots: a press's state becomes its placed state, the last placed
// state completes the shape through the parent's slot; a placed shape passes them up.
void ClosedShapeRelease(Snapper* shape, PointValue p);
void ClosedShapeDragRelease(Snapper* shape, PointValue p);
// The typedInput slot (the pointer step again) and endAnimation (the zoom reshape flag dropped).
intptr_t ClosedShapeTypedInput(Snapper* shape, PointValue p, int32_t field);
void ClosedShapeEndAnimation(Snapper* shape, PointValue moved, double turned);
// The walls' thickness kept on their class (ThickSave) for the next wall: enter starts with it
// (the package's default thickness when none), a drop passes a changed non-zero one on, exit
// forgets it.
intptr_t ClosedWallEnter(Snapper* shape, PointValue p, int32_t flag);
void PassWallThickOn(Snapper* shape, double t);
void ForgetWallThick(Snapper* shape);

// ---- Ellipses ----
// An ellipse (EllipseR) is its centre (the position), radius A (EllipseRA) along its rotation and
// radius B (EllipseRB) across it; the elliptic wall (EllipseR2) adds thick, placed inside.
// A new EllipseR on layer 9, in no drawing yet (the DWG import places it).
Snapper* NewEllipseR();
// The new ellipse auto-inserted at the centre with the radii and rotation; with a source it takes
// the source's properties but not its typed-input locks. Null when it did not survive.
Snapper* InsertEllipseAt(Snapper* ellipse, PointValue centre, double rotation, double a, double b,
                         Snapper* source);
// The hit band around the line (the ring between the inner and the outer line), w wide.
Graph* MakeEllipseBand(double a, double b, double innerA, double innerB, double w);
// The four handles: centre, rotation (half-way along A), radius A and radius B.
Snap* MakeEllipseSnaps(Snap* existing, double a, double b);
// Radii a placed ellipse may have: finite, within 40000.
int32_t IsEllipseGeometryValid(double a, double b);

// ---- Rectangles ----
// The double rectangles (Rect2, Rect2DR) are walls: thick is the thickness, its sign the side
// (positive: the second outline inside the first, for a positive width and depth).
// The outline (and, with a thickness, the inner outline; with alt the other side's, dashed).
Graph* MakeRectGraph(double width, double depth, double thick, int32_t lineType, int32_t weight,
                     uint32_t colour, int32_t alt, int32_t dashedInner);
// The handles: eight, or with single only "right" at (width, 0).
Snap* MakeRectSnaps(Snap* existing, double width, double depth, int32_t single);
// The handles of the open double rectangles (Rect2ThreeSide, Rect2TwoSide): those of a
// rectangle without the middle of the open base edge, and with two sides without the right one.
Snap* MakeOpenRectSnaps(Snap* existing, double width, double depth, int32_t threeSides);
// The open rectangles' wall line (inner lines first, then outer, each in the order explode makes
// them) on whose infinite line the point lies; the zero line when none.
LineValue Rect2ThreeSideEdgeAt(const Snapper* rect, double x, double y);
LineValue Rect2TwoSideEdgeAt(const Snapper* rect, double x, double y);
// The length step of the package (DefaultLineLengthStep) applied to a length the pointer gave,
// unless the point snapped onto geometry.
double StepRectLength(const Snapper* rect, double length, int32_t snapped);
// The common end of every stretch: the depth clamped to +-1000 and taken from the typed fields,
// a square kept square, a negative width turned round; then stored while the rectangle is
// dragged and something changed.
void ApplyRectStretch(Snapper* rect, int32_t snapped, PointValue position, double rotation,
                      double width, double depth);
// The eight handle steps, also the drawing steps.
void StretchRectUpRight(Snapper* rect, PointValue q);
void StretchRectRight(Snapper* rect, PointValue q);
void StretchRectDown(Snapper* rect, PointValue q);
void StretchRectDownRight(Snapper* rect, PointValue q);
void StretchRectLeft(Snapper* rect, PointValue q);
void StretchRectUp(Snapper* rect, PointValue q);
void StretchRectDownLeft(Snapper* rect, PointValue q);
void StretchRectUpLeft(Snapper* rect, PointValue q);
// The depth setters of the property pages; a depth below 1e-6 is ignored. The first keeps the
// far edge where it is.
void SetRectDepthKeepFarEdge(Snapper* rect, double depth);
void SetRectDepth(Snapper* rect, double depth);
// The outer edge on whose line the point lies, the first in the order of the outline; the zero
// line when none.
LineValue GetRectEdgeAt(const Snapper* rect, double x, double y);
// A new rectangle of the class inserted at the first corner as a drop would, with the source's
// properties (not its locks); null when none could be made.
Snapper* InsertSpdShapeAt(Snapper* shape, PointValue position, double rotation, double width,
                          double depth, Snapper* source);
// The start and the end of placing a new closed shape as a drop would: inserted at the point
// (null when it did not survive), the source's properties taken but not its typed-input locks,
// out of the grid; then reshaped, back in the grid and queued for redraw.
Snapper* BeginClosedShapePlace(Snapper* shape, PointValue at, Snapper* source);
Snapper* EndClosedShapePlace(Snapper* shape);
// Width and depth a rectangle may have: finite, within 40000.
int32_t IsRectGeometryValid(double width, double depth);

// ---- Classes ----
namespace superdraw {
void InitBasicCircle();
void InitCircle();
void InitCircleR();
void InitCircleRStretchClass();
void InitCircle2();
void InitCircleR2();
void InitCircleR2StretchClass();
void InitEllipseR();
void InitEllipseR2();
void InitEllipseRStretchClass();
void InitRect();
void InitSquare();
void InitRectDR();
void InitRectStretchClass();
void InitRect2();
void InitRect2DR();
void InitRect2ThreeSide();
void InitRect2TwoSide();
}  // namespace superdraw
