// Circular arcs: the arc by radius (centre, radius and start, side, end), the arc through three
// points, and the placed arc every arc tool leaves behind (ArcR) with its handles. A placed arc's
// position is its centre; ArcR, ArcA1 and ArcA2 give its radius and its counter-clockwise angles
// in its own frame. While an arc is drawn, ArcCcw mirrors it about the frame's x axis; the drop
// folds the mirror into the angles. The double arc by radius (ArcR2) is two concentric curves a
// thickness apart, the second inside. The arc by two tangents and the tangent arc leave an ArcR
// too, the double arcs through three points and by two tangents an ArcR2. The reference arc
// (ArcRefPoint3P) is drawn through three points and kept in the centre form of a placed arc; the
// double tangent arc leaves an ArcR2.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct Graph;

// Radii a placed arc may have: below the first it is no arc, from the second on it is refused.
constexpr double kSpdMinArcRadius = 1e-10;
constexpr double kSpdMaxArcRadius = 40000;

// ---- Geometry ----
// The counter-clockwise sweep from a to b, in [0, 2 pi).
double GetArcSweep(double a, double b);
// The sweep a typed value gives on a radius: kind 0 the panel's angle (2 pi minus the sweep),
// 1 an arc length, 2 a chord. 0 (and *sweep untouched) when the value gives none: no radius, a
// chord longer than the diameter, or a value that is no number.
int32_t SweepFromTypedValue(int32_t kind, double value, double radius, double* sweep);
// The arc through (0, 0), p2 and p3 (local points of a three-point arc): its centre, radius and
// the counter-clockwise angles from one end to the other through p2; ccw is 1 when the
// construction runs clockwise. 0 when the points give no arc (collinear, or a radius outside the
// placed arc's limits); the out-arguments are then untouched.
int32_t GetArc3PGeometry(PointValue p2, PointValue p3, PointValue* centre, double* radius,
                         double* start, double* end, int32_t* ccw);
// The arc touching the line a0-a1 at a0 and tangent to the line b0-b1: inside the corner at the
// lines' crossing, radius d tan(phi / 2) (d from a0 to the crossing, phi the corner between the
// rays from the crossing to a0 and to b0), or for parallel lines the half circle on the
// perpendicular from a0, bulging along a0-a1. The counter-clockwise angles from one end to the
// other. 0 (the out-arguments untouched) when the lines give no arc: a line of no length,
// coinciding lines, a0 at the crossing, or a radius outside the placed arc's limits.
int32_t GetTangentArcGeometry(PointValue a0, PointValue a1, PointValue b0, PointValue b1,
                              PointValue* centre, double* radius, double* start, double* end);
// The tangent arc in its frame (origin at its start, x along its direction): the centre at
// (0, r) on the left, else at (0, -r) with the end angle a2 stored mirrored; the
// counter-clockwise angles of the arc from one end to the other.
void GetArcTGeometry(double radius, double a1, double a2, int32_t left, PointValue* centre,
                     double* start, double* end);
// The three-point construction's steps the reference arc shares: the third point (or the end,
// as the 20-pixel decision gives) following the pointer; the points stored while dragged.
void MoveArc3PThirdPoint(Snapper* shape, PointValue mouse);
void AnimateArc3PPoints(Snapper* shape, double rot, PointValue position, PointValue p2,
                        PointValue p3);
// A reference arc started at the point as if its page entry had been chosen there; its first
// point placed at once when it snapped onto geometry. A drag under way is left alone and
// answered (non-zero); otherwise the snap result (1 snapped and placed, -1 not).
intptr_t StartRefArcAt(PointValue point);
// A placed arc's geometry may be kept: a finite radius from kSpdMinArcRadius up to (not
// including) kSpdMaxArcRadius, finite angles.
int32_t IsArcGeometryValid(double radius, double start, double end);

// ---- Placed arcs ----
Snapper* NewArcRSnapper();
// A finished ArcR at the centre with absolute angles, with the template's properties (not its
// typed-input locks), inserted as a drop would; null (nothing inserted) when the geometry is not
// valid.
Snapper* InsertArcR(PointValue centre, double radius, double start, double end, Snapper* temp);
// The same without the drop slot, the drop hooks and the edge insertion (imported drawings).
Snapper* InsertArcRForImport(PointValue centre, double radius, double start, double end,
                             Snapper* temp);
// A finished double arc (ArcR2) of the outer radius and the thickness, the second curve inside,
// inserted as a drop would; null when the geometry is not valid.
Snapper* InsertArcR2(PointValue centre, double radius, double start, double end, double thickness,
                     Snapper* temp);
// A double arc being drawn takes the side (field 4) and thickness (field 5) typed, else keeps
// its own; nothing outside a drag.
void ApplyTypedDoubleArcThick(Snapper* shape);
// The key slot of the double arcs being drawn: in their side step an arrow key flips the second
// curve between inside and outside and keeps that choice; other keys as the double arcs' parent.
intptr_t DoubleArcKey(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                      int32_t alt);
// One drag step of an arc by radius; nothing outside a drag or when nothing changes.
void AnimateArcR(Snapper* shape, PointValue position, double radius, double start, double end);
// The same with the radius typed in field 0 when it is locked.
void AnimateArcRTyped(Snapper* shape, PointValue position, double radius, double start, double end);
// The handle steps: the ends (their sweep snapping to quarter turns, the end also to the angle
// step; field is the panel's sweep field), the radius and the centre.
void StretchArcRStart(Snapper* shape, PointValue point, int32_t field);
void StretchArcREnd(Snapper* shape, PointValue point, int32_t field);
void StretchArcRRadius(Snapper* shape, PointValue point);
void MoveArcRCentre(Snapper* shape, PointValue point);
// The arc's values into the panel's fields 0 to 5 (radius, angle, x, y, clockwise, sweep).
void ShowArcRInput(Snapper* shape);
// The handles of an arc: "center", "top" (the middle of the arc), "left" (start), "right" (end).
Snap* MakeArcRSnaps(Snap* existing, double radius, double start, double end);
// The centre snap and the radius handle of a tool that shows a circle while it is drawn.
Snap* MakeArcCenterRadiusSnaps(Snap* existing, PointValue centre, double radius, double start);
// The magenta marks of an arc being drawn: a dot, and a vector of the line type.
void AddArcMarkDot(Graph* graph, PointValue p);
void AddArcMarkVector(Graph* graph, PointValue a, PointValue b, int32_t lineType);
// The placed arc's load check (verifyLoad) and load step (loaded), shared by the double arc.
intptr_t VerifyArcRLoad(Snapper* shape, int32_t version);
void ArcRLoaded(Snapper* shape);
// The current toolbox entry started again at the point, unless a new tool already follows.
void RepeatToolAt(Snapper* shape, PointValue point);

// ---- Classes ----
// In a namespace of their own: the 2D drawing package has classes of the same names.
namespace superdraw {
void InitBasicArc();
void InitArc();
void InitArcR();
void InitArc2();
void InitArcR2();
void InitArcR2StretchClass();
void InitArc3P();
void InitArc3P2();
void InitArcRefPoint3P();
void InitArcRefPoint3PStretchClass();
void InitArc2T();
void InitArc2T2();
void InitArcT();
void InitArcT2();
void InitEArcT();
void InitArcRStretchClass();
}  // namespace superdraw
