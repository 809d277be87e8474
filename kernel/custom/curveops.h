// Outlines made from curves: parallel offsets, splits at sharp left turns, crossings of two
// curves, trimming a loop of curves at their mutual crossings, joining, the outer outline of two
// overlapping closed curves, and orientation. Positions in drawing units; tolerance 1e-10.
// A positive offset distance lies to the right of the direction of travel.
#pragma once

#include "kernel/core/curve.h"

struct fseq;

// Lengths of the same crossings along the first curve and along the second, entry by entry.
struct CrossingLists {
    fseq* first;
    fseq* second;
};

Curve* OffsetCurve(Curve* curve, double d);
Curve* OffsetCurveAtCorners(Curve* curve, double d, double cornerAngle);
pseq* SplitCurveAtCorners(const Curve* curve, double limitAngle);
CrossingLists GetCurveCrossings(const Curve* a, const Curve* b);
int CountCurveCrossings(const Curve* a, const Curve* b);
void DeleteCrossingLists(CrossingLists lists);
pseq* TrimCurveSeq(const pseq* curves);
pseq* TrimCurveSeq2(const pseq* curves);
Curve* JoinCurveSeq(const pseq* curves);
Curve* UniteClosedCurves(const Curve* a, const Curve* b);
int CurveTurnsLeft(const Curve* curve);
Curve* OrientCurve(Curve* curve);
