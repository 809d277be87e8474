// Double lines: two parallel lines a thickness apart, drawn in three steps (start, end, then the
// side and thickness chosen with the pointer), and the double polylines, chains of them whose
// second lines meet in mitred corners. A placed double line keeps the side "left" (2): the second
// line lies at +thickness in its frame, from the start offset to the length plus the end offset
// of its record.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct Snap;
struct Graph;

// The record of a double polyline's segment: the previous segment (itself for the first; null
// once read from a file) and where its second line starts and ends.
struct PolyLine2Link {
    Snapper* link;
    double startOffset;
    double endOffset;
};

PolyLine2Link* NewPolyLine2Link(Snapper* segment);
void FreeIfNotNull(void* block);
// The segment's own record, or null.
PolyLine2Link* GetPolyLine2Link(const Snapper* segment);
void RegisterPolyLine2Methods();

// ---- Geometry (local frame: x along the base line, y to its left) ----
Graph* MakeLine2Graph(double length, double thick, int32_t lineType, int32_t weight, rgb colour,
                      int32_t side, int32_t preview, int32_t choosing, double s, double e);
Snap* MakeLine2Snaps(Snap* existing, double length, double thick, double s, double e);
void GetPolyLine3Offsets(int32_t side, double s, double e, double t, double* d, double* a1,
                         double* a2, double* b1, double* b2);
Graph* MakePolyLine3Graph(double length, double thick, int32_t lineType, int32_t weight, rgb colour,
                          int32_t side, int32_t choosing, double s, double e);
Snap* MakePolyLine3Snaps(Snap* existing, double length, double thick, int32_t side, double s,
                         double e);
// The position offset (local y) that describes the same lines with the side "left".
double GetLine2SideShift(int32_t side, double thick);
// The mitre length of the turn from rotation a to rotation b for the thickness: HugeCoord when
// its magnitude exceeds 15 (the offsets stay as they are).
double GetLine2Mitre(double fromRot, double toRot, double thick);
// Where the offset lines of two segments meet, as the signed start offset of the second.
double GetPolyLine3Corner(LineValue previous, LineValue current, int32_t side, double thick);

// ---- Shapes ----
void NormalizeLine2Side(Snapper* shape);
LineValue GetLine2LineAtPoint(const Snapper* shape, double x, double y);
void MitrePolyLine2Corner(Snapper* segment);
void MitrePolyLine3Corner(Snapper* segment);
void ConvertPolyLine3Chain(Snapper* cursor);
// A repeated polyline's next segment follows the finished one: the records are linked.
void LinkPolyLine2Segment(Snapper* next, Snapper* finished);
// The corner of two placed segments, the base line of the first ending where that of the
// second begins: their second lines, each at its own thickness, meet where they cross. False
// (nothing changed) when they would meet more than 15 m away.
bool JoinPolyLine2Corner(Snapper* before, Snapper* after);
// The corners at both ends of a placed segment joined again with the segments that meet it
// there (found by place: a drawing read has no links), each change recorded for undo.
void RejoinPolyLine2Corners(Snapper* segment);
// A double line's thickness changed: the openings that stand across it (from its base line to
// its second line, or back) take the new thickness, those on its second line moving with it.
void FitLine2Openings(Snapper* shape, double oldThick, double newThick);

void InitLine2StretchClass();
void InitLine2();
void InitPolyLine2();
void InitPolyLine3();
