// SpdBasic, the class under every superdraw shape: a drawing tool is the shape it draws, the
// drawing window's cursor object, counting its presses and releases in its state until it is
// complete and dropped. Also the services the whole package and its users share: the state,
// snapping onto the geometry of other shapes with a tip naming the kind of point, deletion, the
// package's preferences and small geometry functions.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct SnapperClass;
struct Graph;
struct PropertyHolder;

// ---- The shape state ----

// The states SpdBasic itself uses; derived tools add their own (8, 10, 11, 13, 20 ...).
enum SpdState : int32_t {
    kSpdIdle = 0,
    kSpdWaiting = 1,      // follows the mouse, waits for the first press
    kSpdFirstDown = 2,    // the first press is down
    kSpdDragging = 3,     // the line tools: the end dragged with the button held
    kSpdFirstPlaced = 4,  // rubber band
    kSpdSecondDown = 5,
    kSpdSecondPlaced = 7,
    kSpdJustPasted = 21,  // just pasted, placed with the mouse
};

// ZR:property(State); 0 when absent.
int32_t GetShapeState(const Snapper* shape);
// 0 removes the property.
void SetShapeState(Snapper* shape, int32_t state);
// 1 in the rubber-band states 4, 7, 10 and 13.
int32_t IsShapeInRubberBand(const Snapper* shape);

// ---- Snapping onto geometry ----

// Holding Shift or Ctrl, or while blocked, nothing snaps. The slot featureSnap of SpdBasic: the
// position moves onto the nearest point of the geometry of the z-visible shapes around it (end,
// middle, axis, intersection, and with bit 0 of mode tangent and perpendicular points), its kind
// named by a tip below the pointer; a shape that is not waiting for its first press does not snap
// onto its reference point. 1 when it moved.
int32_t SpdFeatureSnap(Snapper* shape, int32_t mode, PointValue reference, PointValue* position);
// As SpdFeatureSnap with the point as its own reference; when nothing is found the tangent,
// perpendicular and centre points are tried too, which sets *fallback (when given) to 1.
int32_t SnapToShapeFeatures(Snapper* shape, PointValue* point, int32_t* fallback);
void SetSpdFeatureSnapBlocked(int32_t flag);
int32_t IsSpdFeatureSnapBlocked();
// What the line tools last learnt of a snap: 1/-1 (start snapped or not), 2/-2 (end).
void SetSpdFeatureSnapResult(int32_t value);
int32_t GetSpdFeatureSnapResult();
// The end or middle of the shape's own geometry near (x, y), in its local frame; (HugeCoord,
// HugeCoord) when none.
PointValue GetShapeNearestEnd(Snapper* shape, double x, double y);
// Lets the end of a dragged or pasted shape land on other geometry; started is 0 at the first
// step of a drag.
void SnapDraggedShapeEnd(Snapper* shape, PointValue position, int32_t started);
// The straight or circular geometry of any shape through (x, y): the one nearest the reference
// point wins, the first found on a tie. 1 when found; the out-arguments untouched otherwise.
int32_t FindLineThrough(double x, double y, PointValue reference, LineValue* segment);
// The straight segment of the shapes but skip nearest the point within the reach, and the point's
// foot on it.
int32_t FindLineNear(const Snapper* skip, PointValue q, double reach, LineValue* segment,
                     PointValue* foot);
int32_t FindArcThrough(double x, double y, PointValue reference, PointValue* centre, double* radius,
                       double* start, double* end);

// ---- Shapes ----

// Undoable deletion through the deferred-deletion pool.
void DeleteSpdObject(Snapper* obj);
// A new shape made like another (a copy, a piece, an offset) takes all of its properties but its
// room: shapes join no room, and the copy is no member of the other's.
void TakeShapeProps(Snapper* shape, const Snapper* from);
// The shape's "LineFace" colour set to the RGB of the colour word (its own surface table made
// first when it still reads the class's); reshaped when asked.
void SetSpdLineColor(Snapper* shape, uint32_t colour, int32_t reshape);
// The box round two points, grown by 2e-6 at its lower corner and 4e-6 in size.
RectValue MakeSpdPickRect(double x1, double y1, double x2, double y2);
// The remembered pick: for a placed shape pressed while it is marked, the object under it that a
// release without a drag selects next.
void RememberPickCandidate(Snapper* shape, PointValue position);
// The drawing-scale reaction of a shape: reshaped when it asks for it, else only its box made
// stale while it is marked.
void SpdScaleChanged(Snapper* obj);

// ---- Slots the arcs and the closed shapes share ----

// The key slot: while the typed-input panel serves a shape, a key pressed goes to the panel (1
// when it used it; a release is taken as used); otherwise SpdBasicWall's key slot, and 0.
intptr_t SpdShapeKeyPress(Snapper* shape, int32_t key, int32_t down, int32_t shift, int32_t ctrl,
                          int32_t alt);
// The toolboxSelectActive slot: SpdBasicWall's answer while the View menu shows line-drawing
// parts, else 0.
intptr_t IsSpdShapeToolActive(Snapper* shape, char* reason);
// The drawingTypeChanged slot: z-visible exactly while line-drawing parts show, redrawn in place.
intptr_t UpdateLinePartsVisibility(Snapper* shape);
// The begin-stretch of a handle: ExtendStretchClass's, then (without connections) the owner
// redrawn and reshaped in place, so that it draws its drag marks.
intptr_t BeginSpdShapeStretch(Snap* snap, PointValue p);

// ---- Geometry ----

// Distance to the segment (its perpendicular foot when on it, else the nearer end) and to the
// counter-clockwise arc.
double GetSegmentDistance(PointValue point, PointValue a, PointValue b);
double GetArcDistance(PointValue point, PointValue centre, double radius, double start, double end);
// An arc element of the path by sweep, start direction and radius; a sweep of 0 or a full turn
// (within 1e-6) as two half turns.
void AddSpdPathArc(Graph* path, double sweep, double startDir, double radius);
void AddSpdPathEArc(Graph* path, double sweep, double startDir, double radius, double rotation,
                    double radius2);
// The bisector of the counter-clockwise arc from a to b, in [0, 2 pi).
double GetMidAngle(double a, double b);
// The angle in degrees with two decimals and the degree sign; buffer of at least 32.
char* FormatSpdAngle(char* buffer, double radians);

// ---- Preferences of the package ----

int32_t GetSpdFontSize();
void SetSpdFontSize(int32_t size);
int32_t GetSpdShowUnit();
void SetSpdShowUnit(int32_t on);
double GetSpdDefaultThickness();
void SetSpdDefaultThickness(double metres);  // the magnitude is stored
int32_t GetSpdDefaultLineWidth();
double GetSpdMeasureDist();
void SetSpdMeasureDist(double metres);
double GetSpdMeasureGap();
void SetSpdMeasureGap(double metres);
int32_t GetSpdInnerMeasures();
void SetSpdInnerMeasures(int32_t on);
int32_t GetSpdArrowType();
void SetSpdArrowType(int32_t type);
int32_t GetSpdHorTextOnVerMeasure();
void SetSpdHorTextOnVerMeasure(int32_t on);
int32_t GetSpdVerTextOnHorMeasure();
void SetSpdVerTextOnHorMeasure(int32_t on);
int32_t GetSpdShowChainMeasure();
void SetSpdShowChainMeasure(int32_t on);
int32_t GetSpdShowAccMeasure();
void SetSpdShowAccMeasure(int32_t on);
// The drawing steps of the page: an angle step counts only as the page accepts it (a whole
// divisor of 360 from 1 to 90, else 0); a length step that is negative or no number counts as 0.
double GetSpdAngleStep();
double GetSpdLengthStep();
// Whether the angle step divides 360 and lies within 0..90 (0 switches it off); the page's
// field takes whole numbers, a stored preference may hold 7.5.
int32_t IsValidSpdAngleStep(double degrees);

// ---- The class ----

void InitSpdBasic();
// The function behind ZR:property(DefaultColorClassName) of every drawn superdraw class.
void GetSpdDefaultColorClassName(const PropertyHolder* ignored, char* buffer, int32_t size);
// The class-surface pattern every drawn class follows: its own table, the surfaces entered, the
// user's saved ones loaded over them. Here: "SideFace" and "LineFace" of a line.
void PutSpdLineSurfaces(SnapperClass* klass);
