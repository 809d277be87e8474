// Drawing graphs onto a pixel window through the screen primitives: the whole graph, its outlines
// only, or its shadow. A node point p lands at base + scale * R(rotation) * p in device units,
// with base = (position - origin) * scale for the root; integer primitives get their coordinates
// truncated toward zero. Pictures of gpixmap nodes are placed at their corner, never turned.
// While a PDF page is open and the drawing is printed or exported, the entries draw into the PDF
// page instead (kernel/core/graph/drawpdf.h).
#pragma once

#include "kernel/core/graph/graph.h"

struct PixWindowRec;

void DrawGraph(PixWindowRec* px, const Graph* graph, PointValue origin, PointValue position,
               double rotation, double scale, int drawMode, int layer2);
void DrawGraphOutline(PixWindowRec* px, const Graph* graph, PointValue origin, PointValue position,
                      double rotation, double scale, int drawMode);
// Shadow type 0 solid, 1 outlined.
void DrawGraphShadow(PixWindowRec* px, const Graph* graph, PointValue origin, PointValue position,
                     double rotation, double scale, int drawMode, int shadowType);

struct GPixmap;
void DrawGPixmap(PixWindowRec* px, const GPixmap* node, PointValue base, double scale);
void DrawGraphDevice(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                     double scale, int layer2);
void DrawGraphShadowPx(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                       double scale, int shadowType);
void DrawPolygonNode(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                     double scale);
void DrawGPathNode(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                   double scale);

// Output modes: while the current mode is not 0, shades, shade circles and frames are left out.
void PushGraphOutputMode(int mode);
void PopGraphOutputMode();
int GetGraphOutputMode();

void SetGraphExporting(int flag);
int IsGraphExporting();

void InitGraphShadowColor();
void SetShadowColorIndex(int index);
int GetDefaultShadowColorIndex();
rgb GetShadowColor();

double GetPixWindowWidthOf(PixWindowRec* px);
double GetPixWindowHeightOf(PixWindowRec* px);

// Texts drawn to keep their model width.
int DrawJustifiedText(PixWindowRec* px, PointValue position, double angle, double height,
                      FontWord font, const char* text, int opaque, double scale);
int DrawRotatedText(PixWindowRec* px, PointValue position, double angle, double height,
                    FontWord font, const char* text);
int DrawFText(PixWindowRec* px, PointValue position, double angle, int size, FontWord font,
              const char* text, float boxWidth, float boxHeight, int opaque, double scale);
