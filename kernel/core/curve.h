// Curves: polylines whose points remember the direction of the segment ending at them and the
// length travelled from the first point. Outlines and paths that are walked by length, tested
// against points and saved as property values. All comparisons use the tolerance 1e-10.
#pragma once

#include <cstdio>

#include "kernel/basic/geom.h"

struct Snapper;

struct pseq;
struct Graph;

struct CurvePoint {
    double x;
    double y;
    double tan;     // direction of the segment ending here, [0, 2pi)
    double cumLen;  // length from the first point
};

struct Curve {
    pseq* points;   // owned CurvePoint records in path order
    double arcRes;  // angular step with which arcs were flattened
};

// Construction and ownership.
Curve* NewCurve(int capacity, double arcRes);
void AddCurvePoint(Curve* curve, double x, double y);
void AppendCurvePoints(Curve* curve, const Curve* other);
Curve* CopyCurve(const Curve* curve);  // null gives null
Curve* ReverseCurve(Curve* curve);
Curve* ReplaceCurvePoints(Curve* curve, Curve* donor);  // frees the donor record
void DeleteCurve(Curve* curve);                         // null is ignored
void DeleteCurveSeq(pseq* curves);
void CompactCurve(Curve* curve);

// Queries.
int CurvePointCount(const Curve* curve);
CurvePoint* GetCurvePoint(const Curve* curve, int index);
double GetCurveArcRes(const Curve* curve);
PointValue GetCurveFirstPoint(const Curve* curve);
PointValue GetCurveLastPoint(const Curve* curve);
double GetCurveEndTangent(const Curve* curve);
double GetCurveStartTangent(const Curve* curve);
double GetCurveLength(const Curve* curve);
int IsCurveClosed(const Curve* curve);
void FindCurveSegment(const Curve* curve, double s, CurvePoint** from, CurvePoint** to);
PointValue PointOnCurveSegment(const CurvePoint* from, const CurvePoint* to, double s);
// to, when given, receives the end point of the segment the length fell on (or null).
PointValue GetCurvePointAtLength(const Curve* curve, double s, CurvePoint** to);
int FindPointOnCurve(const Curve* curve, PointValue q, double* length);
int IsPointOnSegment(const CurvePoint* a, const CurvePoint* b, PointValue q);
Curve* SubCurve(const Curve* curve, double from, double to);
BoxValue GetCurveBounds(const Curve* curve);
int IsPointInsideCurve(const Curve* curve, PointValue p);
int CountCurveSegmentCrossings(const Curve* curve, LineValue segment);

// Changes in place.
Curve* TranslateCurve(Curve* curve, double dx, double dy);
Curve* TransformCurve(Curve* curve, PointValue origin, double angle, double scale);
// A local outline of the snapper taken to drawing coordinates (its position and rotation).
Curve* TransformCurveBySnapper(Curve* curve, const Snapper* obj);

// Output and storage.
void DumpCurve(FILE* stream, const Curve* curve);
void BinSaveCurve(const Curve* curve);
// A new curve, or null with the stream's error signalled when the data is not a curve.
Curve* BinLoadCurve();
Curve* NewCurveFromGraph(const Graph* path, double arcRes);
