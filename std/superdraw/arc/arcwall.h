// The curved faces of the solid wall type, in the shape's own frame: a vertical cylinder face
// under a circular arc (with the curved windows standing in it cut out, or plain) and the face
// extruded under an elliptic arc in fine or coarse steps. Angles are radians, counter-clockwise
// from start to end; start and end within 1e-6 of each other build the whole turn as two
// halves. The kit's z points down: a face of elevation e and height h spans -e to -e - h.
#pragma once

#include "kernel/t3d/material3d.h"

struct Graph;
struct Snapper;
struct pseq;

// The step, halved sweep at most (the sweep from a1 to a2, a whole turn when they meet).
double LimitArcStep(double a1, double a2, double step);

Obj3D MakeArcWallFace3D(Snapper* shape, double cx, double cy, double r, double a1, double a2,
                        double e, double h);
Obj3D MakeArcWallFacePlain3D(Snapper* shape, double cx, double cy, double r, double a1, double a2,
                             double e, double h);
// The outlines of the curved windows in the face, unwrapped: x along the arc from its start, y
// up from the wall's elevation; overlapping ones merged. The caller frees them (DeleteCurveSeq).
pseq* FindArcWallOpenings(Snapper* shape, double cx, double cy, double r, double a1, double a2);

// A new graph of one open path node (gid GPath) holding the elliptic arc about the origin, its
// A radius along the rotation, from parameter a1 counter-clockwise to a2.
Graph* MakeEArcPathGraph(double rx, double ry, double a1, double a2, double rotation);
// Steps of 3 and 15 degrees of the eccentric angle.
Obj3D MakeEArcWallFace3D(Snapper* shape, double cx, double cy, double rx, double ry, double a1,
                         double a2, double rotation, double e, double h);
Obj3D MakeEArcWallFaceCoarse3D(Snapper* shape, double cx, double cy, double rx, double ry,
                               double a1, double a2, double rotation, double e, double h);
