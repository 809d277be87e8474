// Graph drawing into a PDF page: the walks that DrawGraph and its siblings take while a PDF page
// is open and the drawing is printed or exported. They are the graph walks of
// kernel/core/graph/walk.h with PDF's back end, which keeps the mapped points unrounded and
// writes through the PDF output; it takes device units of the twips mapping and writes points
// (device units / 20).
#pragma once

#include "kernel/core/graph/graph.h"

struct PixWindowRec;

// Whether a graph drawn now goes into the PDF page.
int IsGraphPdfRoute();

void DrawGraph_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                   double scale, int layer2);
void DrawGraphOutline_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                          double scale);
void DrawGraphShadowPdf(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                        double scale, int shadowType);
void DrawVector_PDF(PixWindowRec* px, PointValue start, PointValue end);
void DrawPolygon_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                     double scale);
void DrawGPath_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                   double scale);
void DrawGPixmap_PDF(PixWindowRec* px, const Graph* node, PointValue base, double scale);
// 0 for an empty text, else 1.
int DrawJustifiedText_PDF(PixWindowRec* px, PointValue position, double angle, double height,
                          FontWord font, const char* text, double scale);
int DrawFText_PDF(PixWindowRec* px, PointValue position, double angle, double size, FontWord font,
                  const char* text, float boxWidth, float boxHeight, double scale);
// The point size of a graph text of the height at the scale: whole when within 0.1 of a whole
// number, else cut down.
double GraphPdfTextSize(double height, double scale);
