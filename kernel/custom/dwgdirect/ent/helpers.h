// Geometry helpers of the entity classes: bulges and arcs as point lists, the object coordinate
// system of an extrusion vector, and the pick tests. The output primitives (screen and PDF),
// the snapping features and the 3D builders join with the entity kinds that draw.
#pragma once

#include <vector>

#include "kernel/basic/point2d.h"
#include "kernel/basic/point3d.h"

void BulgeToArc(const CPoint2D& a, const CPoint2D& b, double bulge, double* radius,
                CPoint2D* centre, double* startAngle, double* endAngle);
// The angle between the points ArcToPoints makes on an arc of that radius, its cosine, and its
// sine (negative for a clockwise walk).
struct ArcTurn {
    double angle, cosine, sine;
};
ArcTurn ArcTurnFor(double radius, bool counterClockwise);
// Counter-clockwise for a positive radius, clockwise for a negative one; equal angles give a
// full circle. The start and the end point are always in the list.
void ArcToPoints(const CPoint3D& centre, double radius, double startAngle, double endAngle,
                 std::vector<CPoint3D>* points);
void ArcEndPoints(const CPoint3D& centre, double radius, double startAngle, double endAngle,
                  CPoint3D* start, CPoint3D* end);
void ArcMidPoint(const CPoint3D& centre, double radius, double startAngle, double endAngle,
                 CPoint3D* middle);
// The arbitrary-axis rule (tested on the unit vector): rows Ax, Ay and the vector as given.
CMatrix4x3 MakeOcsMatrix(const CPoint3D& extrusion);
void GetOcsAxes(const CPoint3D& extrusion, CPoint3D* ax, CPoint3D* ay);
int32_t IsPointNearSegment(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b);
// How far from its line, in screen pixels, a line of this lineweight is picked: two pixels, or
// as far as the screen's pen inks when it is wider.
double GetPickReach(int32_t lineweight);
// The reach of the widest lineweight.
double GetMaxPickReach();
// Whether p lies closer than reach to the segment a-b, past its ends too: the round ends and
// joins of a wide pen are picked as they are drawn. A segment without length is never hit.
int32_t IsPointWithinReach(const CPoint2D& p, const CPoint2D& a, const CPoint2D& b, double reach);
// The even-odd rule with half-open edges: a vertex on the horizontal line through the point is
// counted by exactly those edges that cross that line, so touching vertices do not flip it.
int32_t IsPointInPolygon(const CPoint2D& p, const std::vector<CPoint3D>& points);

// The show switches of imported drawings, set by the drawing's model holder from the user's
// preferences: 3D faces and meshes, and hatch patterns, take part in drawing, bounds, picks and
// snaps only while theirs is on. Both are on at start.
void SetDwgShowSwitches(bool hatchPattern, bool faces3D);
bool GetDwgShowHatchPattern();
bool GetDwgShow3DFaces();
