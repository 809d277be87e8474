// The closed shapes: the circle (CircleR) and the rectangles (Rect, RectDR, Square) with their
// handles. A circle's position is its centre and its rotation the direction of its rim handle;
// CircleR is its radius. A rectangle's position is its first corner and its rotation the
// direction of its base edge; ZR:property(width) runs along the base edge (never negative once
// stretched), ZR:property(depth) across it, a negative depth lying to the right of the base edge.
#pragma once

#include <cstdint>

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

// ---- Rectangles ----
// The double rectangles (Rect2, Rect2DR) are walls: thick is the thickness, its sign the side
// (positive: the second outline inside the first, for a positive width and depth).
// The outline (and, with a thickness, the inner outline; with alt the other side's, dashed).
Graph* MakeRectGraph(double width, double depth, double thick, int32_t lineType, int32_t weight,
                     uint32_t colour, int32_t alt, int32_t dashedInner);
// The handles: eight, or with single only "right" at (width, 0).
Snap* MakeRectSnaps(Snap* existing, double width, double depth, int32_t single);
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
void InitRect();
void InitSquare();
void InitRectDR();
void InitRectStretchClass();
void InitRect2();
void InitRect2DR();
}  // namespace superdraw
