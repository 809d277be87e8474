// Fonts by font word and text height, character sets by language, drawing text on a pixel
// window (also rotated and inverting) and measuring it.
#pragma once

#include <cstddef>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct HFONT__;
struct HDC__;

void ZrInitCharsetTable();
int ZrGetLanguageCharset(const char* language);
int ZrGetLanguageCodePage(const char* language);
void ZrFreeCharsetTable();

HFONT__* ZrCreateFont(FontWord font, double height, double angle, int trueTypeOnly);
HFONT__* ZrCreateFontUnrotated(FontWord font, double height, int trueTypeOnly);
HFONT__* ZrCreateTrueTypeFont(FontWord font, double height);
// The kept font of that description: the caller neither deletes it nor keeps it beyond its call.
HFONT__* ZrSharedTrueTypeFont(FontWord font, double height);
double ScrnCellToTextHeight(int cellHeight);
int ScrnTextToCellHeight(double height);
int ScrnCanMakeFont(int height);
int ScrnFontEscapement(double angle);

void ScrnText(PixWindowRec* px, double x, double y, double height, FontWord font, const char* text,
              int opaque);
void ScrnTextAngle(PixWindowRec* px, double x, double y, double angle, double height, FontWord font,
                   const char* text, int opaque);
void ScrnDrawTextWithFont(PixWindowRec* px, HFONT__* font, double x, double y, const char* text,
                          int opaque);
// A run on its base line from (x, y) at the angle, its glyphs widened by the factor and leaning by
// the obliquing angle (radians, positive to the right); drawn through the DC's world transform.
void ScrnTextScaled(PixWindowRec* px, double x, double y, double angle, double height,
                    double widthFactor, double oblique, FontWord font, const char* text);
// Between these, the runs of one text drawn on the pixel window keep its DC and their fonts
// selected from run to run (nested calls on the same window count; another window's runs are
// drawn as before). Every begin is ended, also when the drawing unwinds.
void ZrBeginTextRuns(PixWindowRec* px);
void ZrEndTextRuns(PixWindowRec* px);
// The device box drawing is clipped to while runs are drawn on the window (0: none known).
int ZrGetTextRunsClip(PixWindowRec* px, RectValue* box);
void ScrnSetTextJustification(PixWindowRec* px, const char* text, double extra);
// The caller frees *out with delete[].
void ScrnFitTextToWidth(PixWindowRec* px, double height, FontWord font, const char* text,
                        double maxWidth, char** out, double* width);
int ScrnTextExtents(double height, FontWord font, const char* text, int* ascent, int* descent);
RectValue ScrnTextSurfaceDC(HDC__* dc, double height, FontWord font, double angle,
                            const char* text);
RectValue ScrnTextSurface(double height, FontWord font, double angle, const char* text);
void ScrnTextHeight(double height, FontWord font, double angle, const char* text, double* ascent,
                    double* descent);
void ScrnTextHeightUnrotated(double height, FontWord font, const char* text, double* ascent,
                             double* descent);
void ScrnTextWidth(double height, FontWord font, double angle, const char* text, double* width);
void ScrnTextWidthUnrotated(double height, FontWord font, const char* text, double* width);
void ScrnSetSysFont(ZrWidget window, int bold);

// The fonts the text calls keep and the measures they answer again are released: at exit, and
// when the screen's resolution or the font settings change.
void ZrFreeTextFonts();
// How many fonts are kept.
size_t ZrCountTextFonts();

// The pixel window that measures text (the current drawing window, or the top of the output
// redirection stack); registered by the layer that owns drawing windows.
void ZrSetTextMeasurePixWindowFn(PixWindowRec* (*fn)());
using ZrTextMeasurePixWindowFn = PixWindowRec* (*)();
ZrTextMeasurePixWindowFn ZrGetTextMeasurePixWindowFn();
