// The geometry under every straight superdraw shape and its base class BasicLine: a line's
// position is its start, its rotation the direction and ZR:property(width) its length. The rules
// that turn the pointer into a line end (axes within 3 degrees, the angle step, right angles to
// nearby geometry within 6 degrees, the length step, typed values, 1000 m at most), the handle
// class that stretches a line by its ends, the vertex history of a polyline being drawn (Ctrl+Z,
// Ctrl+Y), the constructors other tools insert lines with and the solid wall faces of a line.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"
#include "kernel/t3d/material3d.h"

struct Curve;
struct Snapper;
struct SnapperClass;
struct SpdInputPanel;
struct pseq;

// Longest line drawn with the mouse, and inserted by other tools.
constexpr double kSpdMaxDrawnLength = 1000;
constexpr double kSpdMaxInsertedLength = 40000;

// ---- Geometry of a line ----
PointValue GetLineEndPoint(const Snapper* line);
LineValue GetLineSegment(const Snapper* line);

// ---- Angle and length rules ----
// 0, pi/2, pi or 3 pi/2 when the angle lies within 3 degrees of it, else HugeCoord.
double SnapAngleToAxes(double angle);
// The candidate nearest the angle (0, then whole degrees advanced by the step, so that 7.5 gives
// 0, 7, 14, ...), HugeCoord when none matches. A step below one degree matches nothing.
double SnapAngleToStep(double angle, double stepDegrees);
// The angle aligned within 6 degrees with the geometry through (x, y) (along, against or across
// it), else HugeCoord.
double SnapAngleToGeometry(double x, double y, double angle);
// To the nearest multiple of the step, a tie going down, never below one step (a length of 0 or
// below goes to the next multiple towards 0, 0 staying 0); a step that is 0,
// negative or no number leaves the length. Skipped while a measure line is the cursor object.
void RoundLengthToStep(double* length, double step);
void ConstrainLineEnd(int32_t pointSnapped, double startX, double startY, PointValue* end,
                      double* length, double* angle);
void ConstrainLineStart(int32_t pointSnapped, double endX, double endY, PointValue* start,
                        double* length, double* angle);

// ---- Moving a line ----
void AnimateLine(Snapper* shape, PointValue start, double angle, double length, double thickness,
                 int32_t force);
void StretchLineEnd(Snapper* shape, PointValue mouse);
void StretchLineStart(Snapper* shape, PointValue mouse);
void SetLineLengthKeepStart(Snapper* shape, double length);
void SetLineLengthKeepEnd(Snapper* shape, double length);

// ---- The typed-input fields of a line ----
intptr_t DeriveInputLength(SpdInputPanel* panel, int32_t field);
intptr_t DeriveInputAngle(SpdInputPanel* panel, int32_t field);
intptr_t DeriveInputX(SpdInputPanel* panel, int32_t field);
intptr_t DeriveInputY(SpdInputPanel* panel, int32_t field);
void SetLineInputConflicts();
void FillLineInputFields(Snapper* shape, PointValue point, int32_t atEnd);
int32_t ApplyArrowKeyAngle(int32_t key);
int32_t HandleLineInputKey(Snapper* shape, int32_t key, int32_t down, int32_t reverse);
// The text naming the colour of the shape's "LineFace" surface (a resource key of the standard
// package or a name), empty without surfaces.
const char* GetLineFaceColorText(const Snapper* shape);

// ---- The vertices of a polyline being drawn ----
void PushSegmentPoint(PointValue point);
void ClearSegmentHistory();
int32_t CountSegmentHistory();
PointValue GetSegmentHistoryPoint(int32_t previous);
int32_t GetSteppedBackSegments();
void DropSteppedBackPoints();
void StepBackSegment(Snapper* shape, PointValue mouse);
void StepForwardSegment(Snapper* shape, PointValue mouse);
void RestartSegmentAt(PointValue mouse, intptr_t lockBits, SnapperClass* klass, int32_t layer,
                      int32_t previous);

// ---- Classes ----
// In a namespace of their own: the 2D drawing package has classes of the same names.
namespace superdraw {
void InitLineStretchClass();
void InitBasicLine();
}  // namespace superdraw
void ContinuePolyLine(Snapper* shape);

// ---- Constructors ----
Snapper* NewLine(int32_t layer);
// A Line in layer 9 from p0 to p1 (at most 40000 long), inserted as a drop would, with the
// template's properties but not its typed-input locks.
Snapper* InsertLine(PointValue p0, PointValue p1, Snapper* temp);
// The same through the plain insertion (no drop slot or hooks) and without the limit.
Snapper* PlaceLine(PointValue p0, PointValue p1, Snapper* temp);

// ---- Solid wall faces (shape's own frame) ----
// The front face (and with twoFaces the back face) of the length and height, the openings
// standing on the line cut out; no face for a length or height below 1e-10.
Obj3D MakeSolidLineWall3D(Snapper* shape, double x, double y, double elevation, double length,
                          double height, double angle, int32_t twoFaces);
Obj3D MakePlainLineWall3D(Snapper* shape, double x, double y, double elevation, double length,
                          double height, double angle);
// The outlines (distance along the line, height) of the openings standing on the segment,
// overlapping ones merged; a sequence of curves the caller frees (DeleteCurveSeq).
pseq* FindLineOpenings(Snapper* shape, LineValue segment);
// Outlines merged where they overlap, until a pass changes nothing.
void MergeOutlines(pseq* outlines);
// A hole in a face's unit square: a closed one kept inside the square's edges, turned clockwise
// (the kit cuts away what a clockwise loop encloses).
void FitFaceHole(Curve* hole);
