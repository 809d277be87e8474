// The output primitives of the entity classes: a segment or a dot on the screen (mode 0) or into
// the PDF page (mode 1); any other mode draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kernel/basic/point3d.h"

struct PixWindowRec;

enum EntOutputMode : int32_t {
    kEntOutputScreen = 0,
    kEntOutputPdf = 1
};

void DrawSegment(PixWindowRec* px, int32_t mode, const CPoint3D& a, const CPoint3D& b);
// The segments between consecutive points (output coordinates), with the pixels DrawSegment gives
// each: on the screen in one call (a mesh row, an arc's many short pieces), into PDF one by one.
void DrawSegmentRun(PixWindowRec* px, int32_t mode, const CPoint3D* points, size_t count);
// Whether every point lies in the screen pixel of the first: the chain inks nothing there.
bool IsWithinOnePixel(const CPoint3D* points, size_t count);
// A dot is one pixel on the screen and a mark one output unit long in PDF, where a line of no
// length would be dropped.
// A filled polygon in the pen's colour (at least three corners).
void DrawFilledPolygon(PixWindowRec* px, int32_t mode, const std::vector<CPoint3D>& corners);
// A text's run in Arial on its base line: origin, a point along the line and a point above it
// (the text's height over the base line), all in output coordinates. Drawn at 1.2 times that
// height, and only when that is at least 4 device pixels. along and up move the run back by
// that part of its measured width and of its height (0.5 centres it). On the screen its glyphs
// are widened by the width factor and lean by the obliquing angle.
// Whether a run whose base line point and the point its height above it lie there (output
// coordinates) is drawn at all.
bool IsTextRunTallEnough(const CPoint3D& origin, const CPoint3D& above);
void DrawTextRun(PixWindowRec* px, int32_t mode, const CPoint3D& origin, const CPoint3D& ahead,
                 const CPoint3D& above, double along, double up, const char* text,
                 double widthFactor = 1, double oblique = 0);
// Rings filled together by the even-odd rule (a ring inside another is a hole), without edges.
void DrawFilledRings(PixWindowRec* px, int32_t mode,
                     const std::vector<std::vector<CPoint3D>>& rings);
void DrawDot(PixWindowRec* px, int32_t mode, const CPoint3D& p);
