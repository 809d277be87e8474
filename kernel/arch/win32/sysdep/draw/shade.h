// Shaded ("3D") edges: bevelled rectangles, etched lines, shaded circles and polygons whose edges
// are coloured by the direction they face.
#pragma once

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/colour.h"

struct HDC__;

void ScrnDrawShadeRect(PixWindowRec* px, double x, double y, double w, double h, int sunken,
                       rgb normalFill, rgb sunkenFill, int lightShadow);
void ScrnDrawShadeRect2(PixWindowRec* px, double x, double y, double w, double h, int sunken,
                        rgb normalFill, rgb sunkenFill, int lightShadow);
void ScrnDrawThinShadeRect(PixWindowRec* px, double x, double y, float width, float height,
                           int sunken);
void ScrnDrawShadeFrameDC(HDC__* dc, int left, int top, int right, int bottom, int sunken);
void ScrnDrawThinShadeFrameDC(HDC__* dc, int left, int top, int right, int bottom, int sunken);
void ScrnDrawHzShadeLine(PixWindowRec* px, double x, double y, double length, int lightShadow);
void ScrnDrawVertShadeLine(PixWindowRec* px, double x, double y, double length, int lightShadow);
void ScrnDrawShadeCircle(PixWindowRec* px, double x, double y, double r, rgb fill, int sunken);
void ScrnDrawShadePolygon(PixWindowRec* px, int reversedLight);
void ScrnDrawShadeVector(PixWindowRec* px, int x0, int y0, int x1, int y1, double lightStart,
                         double lightEnd);
