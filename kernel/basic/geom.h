// Plane geometry values and routines: points, angles, rectangles and boxes, lines and segments,
// circles, arcs and ellipses, and the arc and tangent constructions built on them; also the plain
// 3D point value. Everything here is a free function over values: nothing is allocated, no state is
// kept, and degenerate input gives no points or HugeCoord instead of an error. The only reports are
// those of GetAngleSector.
//
// Angles are radians counter-clockwise from the positive x axis (y up), normalised into [0, 2pi).
// Coordinates and angles are the same when they differ by strictly less than 1e-10.
#pragma once

#include <cstdint>

struct PointValue {
    double x;
    double y;
};

// Two floats in one 64-bit value, x in the low half, y in the high half: the compact form in which
// snaps hold their positions.
typedef uint64_t FloatPoint;

struct RectValue {
    double x;
    double y;
    float width;
    float height;
};

struct BoxValue {
    PointValue min;
    PointValue max;
};

// A segment from p1 to p2, or the infinite line through them.
struct LineValue {
    PointValue p1;
    PointValue p2;
};

struct Point3Value {
    double x;
    double y;
    double z;
};

// Marks a missing coordinate; five units in the last place below the largest double. Compare
// exactly.
constexpr double HugeCoord = 1.7976931348623147e308;

// ---- Points (point.cpp)

PointValue MakePoint(double x, double y);
PointValue MakePointFromFloats(FloatPoint fp);
FloatPoint PackPointFloats(PointValue p);
PointValue AddPoint(PointValue p, PointValue q);
PointValue SubPoint(PointValue p, PointValue q);
PointValue NegPoint(PointValue p);
PointValue GetMidPoint(PointValue p, PointValue q);

PointValue RotatePoint(PointValue p, PointValue c, double a);
PointValue RotateOffset(PointValue p, PointValue c, double a);
PointValue TransformPoint(PointValue p, PointValue o, double a);
PointValue TransformFloatPoint(FloatPoint p, PointValue o, double a);
PointValue TransformScalePoint(PointValue p, PointValue o, double a, double s);
PointValue TransformScaleXYPoint(PointValue p, PointValue o, double a, double sx, double sy);
PointValue ScalePoint(PointValue p, PointValue c, double s);
PointValue ScaleOffset(PointValue p, PointValue c, double s);
PointValue TurnQuarter(PointValue v, int ccw);
PointValue GetPolarPoint(PointValue c, double a, double r);

int IsSamePoint(PointValue p, PointValue q);
int IsNearPoint(PointValue p, PointValue q, double tol);
int IsPointLeftOfLine(PointValue p, PointValue a, PointValue b);

double GetDistance(PointValue p, PointValue q);
double GetSqrDistance(PointValue p, PointValue q);
double GetPointAngle(PointValue p, PointValue q);
double GetProjectedLength(PointValue p, PointValue q, double a);
PointValue GetPointAlongLine(PointValue p, PointValue a, PointValue b, double d);
PointValue GetPointAlongLineDirected(PointValue p, PointValue a, PointValue b, double d);

int IsSameAngle(double a, double b);
int IsNearAngle(double a, double b, double tol);
double GetAngleDiff(double a, double b);
double NegAngle(double a);
int IsAngleInArc(double angle, double start, double end);
int IsAngleInArcTol(double angle, double start, double end, double tol);
int GetAngleSector(double angle, double first, double step);

void GetSegmentClosest(PointValue p, PointValue a, PointValue b, double* sqrDist,
                       PointValue* closest);
void GetLineClosest(PointValue p, PointValue a, PointValue b, double* sqrDist, PointValue* foot,
                    int* inside);

RectValue MakeRect(double x, double y, double width, double height);
RectValue NullRect();
RectValue MakeRectAround(PointValue c, double r);
RectValue BoxToRect(PointValue a, PointValue b);
RectValue MakeRectFromCorners(PointValue a, PointValue b);
BoxValue RectToBox(RectValue r);
BoxValue MakeEmptyBox();
PointValue GetRectFarCorner(RectValue r);
PointValue GetRectCenter(RectValue r);
int IsSameRect(const RectValue* a, const RectValue* b);
int IsPointInRect(PointValue p, RectValue r);
int IsPointInRectTol(PointValue p, RectValue r, double tol);
void ExtendRect(RectValue* r, RectValue other);
void IntersectRect(RectValue* r, RectValue other);
int IsRectOverlap(const RectValue* a, const RectValue* b);
int IsBoxOverlap(const BoxValue* a, const BoxValue* b);
int IsRectInside(const RectValue* inner, const RectValue* outer);
RectValue MoveRect(RectValue r, PointValue offset);
RectValue GrowRect(RectValue r, double margin);
RectValue ScaleRect(RectValue r, double sx, double sy);

// ---- 3D point values (point.cpp)

Point3Value MakePoint3(double x, double y, double z);
Point3Value ZeroPoint3();
Point3Value AddPoint3(Point3Value u, Point3Value v);
Point3Value SubPoint3(Point3Value u, Point3Value v);
Point3Value NegPoint3(Point3Value u);
Point3Value ScalePoint3(Point3Value u, double s);
double GetDistance3(Point3Value u, Point3Value v);
Point3Value NormalizePoint3(Point3Value u);
Point3Value CrossPoint3(Point3Value u, Point3Value v);

// ---- Lines, segments and clipping (line.cpp)

LineValue MakeLine(double x1, double y1, double x2, double y2);
LineValue MakeLineFromOffset(PointValue start, PointValue offset);

PointValue GetLineIntersection(PointValue p1, PointValue p2, PointValue p3, PointValue p4);
void IntersectLinesTurn(PointValue p1, PointValue p2, PointValue p3, PointValue p4, int* found,
                        PointValue* point, int* turn);
void IntersectLinesBehind(PointValue p1, PointValue p2, PointValue p3, PointValue p4, int* found,
                          PointValue* point, int* behind);
PointValue MirrorPoint(PointValue p, PointValue a, PointValue b);
int IsPointOutsideSpan(PointValue a, PointValue b, PointValue c);

int IsPointOnSegment(PointValue p, PointValue a, PointValue b, double tol);
PointValue GetSegmentIntersection(LineValue s1, LineValue s2);
PointValue GetSegmentIntersectionTol(LineValue s1, LineValue s2, double tol);
void IntersectSegments(LineValue s1, LineValue s2, int* found, PointValue* point);
void IntersectSegmentsTol(LineValue s1, LineValue s2, int* found, PointValue* point, double tol);
int DoSegmentsIntersect(LineValue s1, LineValue s2);
int DoSegmentsIntersectTol(LineValue s1, LineValue s2, double tol);

void ExtendBox(BoxValue* box, double x, double y);
int ClipSegmentToBox(PointValue* start, PointValue* end, int* startMoved, int* endMoved,
                     double xmin, double ymin, double xmax, double ymax);
int ClipSegmentTest(double p, double q, double* t0, double* t1);

// ---- Circles and arcs (arc.cpp)
// A circular arc runs counter-clockwise from start to end; start equal to end is the full circle.

int IsPointOnArc(PointValue p, PointValue centre, double radius, double start, double end,
                 double tol);
int IsPointOnEllipseArc(PointValue p, PointValue centre, double rx, double ry, double rotation,
                        double t0, double t1, double tol);

void IntersectSegmentCircle(PointValue p1, PointValue p2, PointValue centre, double radius,
                            int* count, PointValue* q1, PointValue* q2);
void IntersectSegmentCircleTol(PointValue p1, PointValue p2, PointValue centre, double radius,
                               int* count, PointValue* q1, PointValue* q2, double tol);
void IntersectSegmentArc(PointValue p1, PointValue p2, PointValue centre, double radius,
                         double start, double end, int* count, PointValue* q1, PointValue* q2);
void IntersectSegmentArcTol(PointValue p1, PointValue p2, PointValue centre, double radius,
                            double start, double end, int* count, PointValue* q1, PointValue* q2,
                            double tol);
// start <= end, end may lie beyond 2pi.
void IntersectSegmentSweptArc(PointValue p1, PointValue p2, PointValue centre, double radius,
                              double start, double end, int* count, PointValue* q1, PointValue* q2,
                              double tol);

void IntersectCircles(PointValue c1, double r1, PointValue c2, double r2, int* count,
                      PointValue* q1, PointValue* q2);
void IntersectArcs(PointValue c1, double r1, double start1, double end1, PointValue c2, double r2,
                   double start2, double end2, int* count, PointValue* q1, PointValue* q2);

void ExtendBoxByArc(BoxValue* box, PointValue centre, double radius, double start, double end);

// ---- Ellipses (ellipse.cpp)
// An ellipse is a centre, semi-axes rx and ry along its own axes and the rotation of its x axis;
// positions on it are parameters t: centre + R(rotation)(rx cos t, ry sin t).

PointValue EllipseTangentPoint(double theta, double rx, double ry);
double EllipseTangentAngle(PointValue centre, PointValue p, double rx, double ry);
double EllipseParamAngle(double angle, double a, double b);
PointValue GetEllipseClosestPoint(double x, double y, double rx, double ry);
PointValue GetRotatedEllipseClosestPoint(PointValue p, PointValue centre, double rx, double ry,
                                         double rotation);

void IntersectSegmentEllipseArc(PointValue p1, PointValue p2, PointValue centre, double rx,
                                double ry, double rotation, double t0, double t1, int* count,
                                PointValue* q1, PointValue* q2);
void IntersectEllipses(PointValue c1, double rx1, double ry1, double rot1, PointValue c2,
                       double rx2, double ry2, double rot2, int* count, PointValue* q1,
                       PointValue* q2, PointValue* q3, PointValue* q4);
void IntersectCircleEllipse(PointValue centre, double radius, PointValue c2, double rx, double ry,
                            double rotation, int* count, PointValue* q1, PointValue* q2,
                            PointValue* q3, PointValue* q4);
void IntersectEllipseArcs(PointValue c1, double rx1, double ry1, double rot1, double start1,
                          double end1, PointValue c2, double rx2, double ry2, double rot2,
                          double start2, double end2, int* count, PointValue* q1, PointValue* q2,
                          PointValue* q3, PointValue* q4);
void IntersectArcEllipseArc(PointValue centre, double radius, double start, double end,
                            PointValue c2, double rx, double ry, double rotation, double start2,
                            double end2, int* count, PointValue* q1, PointValue* q2, PointValue* q3,
                            PointValue* q4);

void ExtendBoxByEllipse(BoxValue* box, PointValue centre, double rx, double ry, double rotation);
PointValue GetEllipseHalfExtents(double rx, double ry, double rotation);

// ---- Arc, tangent and ellipse constructions (construct.cpp)

void GetTangentArc(PointValue s, PointValue e, double tangent, PointValue* centre, double* radius,
                   double* start, double* sweep);
void GetTangentEllipseArc(PointValue p1, PointValue p2, double tangent, double phi, double rx,
                          double ry, PointValue* centre, double* start, double* sweep);
int GetArcFrom3Points(PointValue a, PointValue b, PointValue c, PointValue* centre, double* radius,
                      double* start, double* end);
int GetFilletArc(PointValue p1, PointValue p2, PointValue p3, PointValue p4, PointValue* centre,
                 double* radius, double* angle1, double* angle2);
void GetCircleTangentPoints(PointValue p, PointValue c, double r, PointValue* t1, PointValue* t2,
                            int* count);
void GetEllipseTangentPoints(PointValue p, PointValue c, double rx, double ry, double rotation,
                             PointValue* t1, PointValue* t2, int* count);
void GetEllipseNormalFeet(PointValue p, PointValue c, double rx, double ry, double rotation,
                          double start, double end, int* count, PointValue* f1, PointValue* f2,
                          PointValue* f3, PointValue* f4);
