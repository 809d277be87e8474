// Screen output primitives on a pixel window: lines, clipping, rectangles, scrolling, image
// rows, the shared polygon point buffer with its polygons and polylines, arcs, circles and
// ellipses, and the path point buffer of graph paths.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/geom.h"

struct HDC__;

// Lines.
int ScrnVector(PixWindowRec* px, double x0, double y0, double x1, double y1);
int ScrnVectorInt(PixWindowRec* px, int x0, int y0, int x1, int y1);
// The open chain of lines through the points, passing the pixels that ScrnVector would give each
// line: with a solid pen in one GDI call (a wide pen's round joins cover what the lines' round
// ends covered), else line by line so that a dash pattern starts anew on each.
int ScrnVectorRun(PixWindowRec* px, const PointValue* points, int count);

// Clipping.
void ScrnSetClip(PixWindowRec* px, double x, double y, double width, double height);
void ScrnSetClip(PixWindowRec* px, const RectValue* rects, int count);
void ScrnSetClipRect(PixWindowRec* px, RectValue rect);
void ScrnResetClip(PixWindowRec* px);
void ScrnSuspendClip();
void ScrnResumeClip();
int ScrnGetClipRect(PixWindowRec* px, RectValue* out);

// Rectangles.
void ScrnClear(PixWindowRec* px, double x, double y, double width, double height);
void ScrnFillRect(PixWindowRec* px, double x, double y, double width, double height, rgb color);
void ScrnFillRect(PixWindowRec* px, double x, double y, float width, float height, rgb color);
void ScrnFillRectExactColor(PixWindowRec* px, double x, double y, double width, double height,
                            rgb color);

// Scrolling of window pixel windows.
void ScrnScroll(PixWindowRec* px, double dx, double dy);
void ScrnScrollInvalidate(PixWindowRec* px, double dx, double dy);

void ScrnTextOutDC(HDC__* dc, double x, double y, const char* text, int length);

// Image rows.
void ScrnPutScanline(PixWindowRec* px, int y, int width, const void* pixels);
void ScrnPutScanline3D(PixWindowRec* px, int y, int width, const void* pixels);
void FreeScanlineBuffers();
PixWindowRec* NewImageBufferPixWindow(int cellCount, int height, int trueColour);
int PixWindowImageIsTrueColour(PixWindowRec* px);
void ScrnStretchImage(PixWindowRec* px, double dx, double dy, double dw, double dh,
                      PixWindowRec* image, int sx, int sy, int sw, int sh);

// The shared polygon point buffer: 64,000 points and a closing point, laid out as Win32 POINTs.
struct ZrDevicePoint {
    int32_t x;
    int32_t y;
};
constexpr int cMaxPoints = 64000;
struct PolygonPointBuffer {
    ZrDevicePoint points[cMaxPoints + 1];
    int32_t count;
};
PolygonPointBuffer* ScrnPolygonBuffer();
// The most points one GDI polygon or polyline call is given: counts stay within 16 bits.
constexpr int cMaxGdiPoints = 32768;

void ScrnResetPolygon();
void ScrnAddPolygonXY(int x, int y);
void ScrnAddPolygonPoint(double x, double y);
void ScrnAddPolyLineXY(int x, int y);
void ScrnAddPolyLinePoint(double x, double y);
void ScrnClosePolygon();
int ScrnPolygon(PixWindowRec* px);
int ScrnPolyLine(PixWindowRec* px);

// Arcs, circles and ellipses.
void ScrnArc(PixWindowRec* px, double x, double y, double r, double start, double end);
void ScrnArc2(PixWindowRec* px, double x, double y, double r1, double r2, double start, double end);
void ScrnCircle(PixWindowRec* px, double x, double y, double r);
void ScrnEllipse(PixWindowRec* px, double x, double y, double rx, double ry, double rotation);
void ScrnEArc(PixWindowRec* px, double x, double y, double rx, double ry, double rotation,
              double start, double end);
int ScrnPoint(PixWindowRec* px, double x, double y);
void ScrnAddArcPoints(double x, double y, double r, double start, double end);
void ScrnAddArcPointsReverse(double x, double y, double r, double start, double end);
void ScrnAddRingSectorPoints(double x, double y, double r1, double r2, double start, double end);
void ScrnAddEllipseArcPoints(double x, double y, double rx, double ry, double rotation,
                             double start, double end);
double ScrnArcStep(double radius);

// The path point buffer of graph paths.
struct GPathPointBuffer {
    ZrDevicePoint* points;
    int32_t capacity;
    int32_t count;
};
const GPathPointBuffer* ScrnGPathBuffer();
void ScrnGPathStart(int x, int y);
void ScrnGPathLineTo(int x, int y);
void ScrnGPathAddPoint(double x, double y);
void ScrnGPathArcTo(double x0, double y0, double x1, double y1, double startDirection);
void ScrnGPathAddArc(double cx, double cy, double r, double start, double sweep);
void ScrnGPathEArcTo(double x0, double y0, double x1, double y1, double startDirection,
                     double rotation, double rx, double ry);
void ScrnGPathAddEArc(double cx, double cy, double start, double sweep, double rotation, double rx,
                      double ry);
void ScrnGPath(PixWindowRec* px, uint8_t fill);
void ScrnGPathFree();
