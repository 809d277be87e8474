// The geometry of an elliptic arc as a plain value, for every part of the package that walks one:
// the placed arc's drawing and handles, trimming, an ellipse's explode and the outlines of
// surfaces. A point at parameter t is centre + R(rotation) (ra cos t, rb sin t); the parameters
// are eccentric angles, not the directions seen from the centre. The arc runs counter-clockwise
// in its parameter from start to end; start equal to end (within 1e-10) is the whole ellipse.
// Nothing is allocated but the flattened points; degenerate radii give points on the remaining
// axis (or the centre) and never a failure.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct EArcValue {
    PointValue centre;
    double ra;        // radius A, along the rotation
    double rb;        // radius B, across it
    double rotation;  // direction of the A axis
    double start;     // parameters, any real value
    double end;
};

// ---- The rules of the placed arc ----

// An angle into [0, 2 pi): x < 0 or x >= 2 pi becomes fmod(x + 8 pi, 2 pi).
double NormEArcAngle(double a);
// The parameter of the ellipse point that lies in the polar direction from the centre, in
// [0, 2 pi) (the local frame: no rotation).
double EArcParamAngle(double ra, double rb, double polar);
// The end of the A axis (0 or pi) and of the B axis (pi/2 or 3 pi/2) on the side of the arc,
// as the handles sit; ccw is the drawing-time direction flag.
double EArcAxisAHandleAngle(double a1, double a2, int32_t ccw);
double EArcAxisBHandleAngle(double a1, double a2, int32_t ccw);

// ---- Points, tangents, sweep ----

// The counter-clockwise parameter sweep from start to end, in (0, 2 pi]: a whole ellipse is 2 pi.
double EArcSweep(const EArcValue& e);
int32_t IsFullEArc(const EArcValue& e);
PointValue EArcPointAt(const EArcValue& e, double t);
// The point in the arc's own frame (centre at the origin, A axis along x).
PointValue EArcLocalPointAt(const EArcValue& e, double t);
// The direction of travel at t (counter-clockwise in t), radians in [0, 2 pi); where the curve
// stands still (no radius), that of a circle at t.
double EArcTangentAt(const EArcValue& e, double t);
PointValue EArcStartPoint(const EArcValue& e);
PointValue EArcEndPoint(const EArcValue& e);
// Whether parameter t lies on the arc (ends included within tol of parameter).
int32_t IsParamOnEArc(const EArcValue& e, double t, double tol);
// How far along the arc t lies, as the sweep from start to t in [0, 2 pi).
double EArcParamOffset(const EArcValue& e, double t);

// ---- Nearest point ----

// The parameter of the point of the whole ellipse nearest p, in [0, 2 pi).
double EllipseNearestParam(const EArcValue& e, PointValue p);
// The parameter of the arc's point nearest p: the foot on the ellipse when it lies on the arc,
// else the nearer end (start or end, as given in e).
double EArcNearestParam(const EArcValue& e, PointValue p);
PointValue EArcNearestPoint(const EArcValue& e, PointValue p);
double EArcDistance(const EArcValue& e, PointValue p);

// ---- Splitting ----

// The arc cut at parameter t into start..t and t..end. 0 (outputs untouched) when t is not on
// the arc, lies within 1e-10 of an end, or the arc is a whole ellipse (it has no ends to keep:
// take EArcPiece between two cuts).
int32_t SplitEArcAtParam(const EArcValue& e, double t, EArcValue* first, EArcValue* second);
// The same at the arc's point nearest p.
int32_t SplitEArcAt(const EArcValue& e, PointValue p, EArcValue* first, EArcValue* second);
// The piece between two parameters on the arc, in the arc's direction (t0 before t1 along it).
EArcValue EArcPiece(const EArcValue& e, double t0, double t1);

// ---- Flattening ----

// The points from the start to the end of the arc, both included, no chord straying more than
// tolerance from the curve; at least two points and at most kMaxEArcFlattenPoints. A tolerance
// that is no positive number gives the most points.
constexpr int32_t kMaxEArcFlattenPoints = 4097;
void FlattenEArc(const EArcValue& e, double tolerance, std::vector<PointValue>* points);
