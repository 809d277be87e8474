// The GDI back end of PSS: the device runs in twips with y pointing down; fonts, text lines,
// point lists stroked, filled or clipped, page measures, metafiles, bitmaps and graphs.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct PixWindowRec;
struct HFONT__;

constexpr double kTwipsPerMetre = 56692.913385826774;
double TwipsPerMetre();

// Device context.
void PssGdiBegin(PixWindowRec* px);
void PssGdiEnd(PixWindowRec* px);
void PssGdiSetTwipsMapping(PixWindowRec* px);
void PssGdiResetClip(PixWindowRec* px);

// Fonts and text (logical units).
HFONT__* PssGdiCreateFont(PixWindowRec* px, const char* face, double height, double angle, int bold,
                          int italic, int underline, int strikeout, const char* language);
void PssGdiDeleteObject(void* object);
// Escapement of a text angle (radians, y down) in tenths of a degree.
int PssGdiFontEscapement(double angle);
void PssGdiTextOut(PixWindowRec* px, HFONT__* font, double x, double y, const char* text,
                   int alignment, rgb colour);
double PssGdiTextWidth(PixWindowRec* px, HFONT__* font, const char* text);
double PssGdiFontAscent(PixWindowRec* px, HFONT__* font);
double PssGdiFontDescent(PixWindowRec* px, HFONT__* font);
double PssGdiFontLineSpacing(PixWindowRec* px, HFONT__* font);
void PssGdiEnumFonts(PixWindowRec* px);

// Page measures, non-negative, in logical units.
double PssGdiPageWidth(PixWindowRec* px);
double ZrPssPageHeight(PixWindowRec* px);
double PssGdiRealPageWidth(PixWindowRec* px);
double PssGdiRealPageHeight(PixWindowRec* px);
double PssGdiPageXMargin(PixWindowRec* px);
double PssGdiPageYMargin(PixWindowRec* px);
void PssGdiShowPage(PixWindowRec* px);

// The page of a metafile pixel window is the spooled page, in logical units: the spool code
// registers how it is read. Without it a metafile measures as its reference device.
struct PssSpoolPageHooks {
    int (*pageSize)(PixWindowRec* px, double* width, double* height);
};
void SetPssSpoolPageHooks(const PssSpoolPageHooks& hooks);
const PssSpoolPageHooks& PssSpoolPageHooksNow();

// Pages: the printer code registers how a page ends and the next begins. Without it showpage
// leaves the device as it is.
struct PssPageHooks {
    void (*endPage)(PixWindowRec* px);
    void (*beginPage)(PixWindowRec* px);
};
void SetPssPageHooks(const PssPageHooks& hooks);

// Point lists, in logical units.
void PssGdiResetPoints();
void PssGdiAddStrokePoint(double x, double y);
void PssGdiAddFillPoint(double x, double y);
void PssGdiAddClipPoint(PixWindowRec* px, double x, double y);
void PssGdiStrokePoints(PixWindowRec* px, double width, rgb colour, int dotted);
void PssGdiFillPoints(PixWindowRec* px, rgb colour);
void PssGdiClipPoints(PixWindowRec* px);

// Metafiles. Opening checks the records first; a damaged file opens nothing.
void* PssGdiOpenMetaFile(const char* path);
void PssGdiDeleteMetaFile(void* metafile);
int PssGdiPlayMetaFile(void* metafile, PixWindowRec* px, double x, double y, double scale);

// Pictures and graphs. The raster operation of bitmap drawing: 0 copy, 1 "and".
int PssGdiReadBmp(PixWindowRec* px, const char* picture, double x, double y, const char* alignment,
                  double scale);
int PssGdiReadTga(PixWindowRec* px, const char* file, double x, double y, const char* alignment,
                  double scale, int monochrome);
int PssGdiGetRop();
void PssGdiSetRop(int rop);
void PssGdiSetRopByName(const char* name);
void PssGdiDrawGraph(PixWindowRec* px, void* graph, double x, double y, const char* alignment,
                     double scale, double rotation, int32_t flags);
void PssGraphAnchor(void* graph, double x, double y, const char* alignment, double scale,
                    double* outX, double* outY);

// Device mappings for the print-zoom, graph and preview code.
struct ZrDCMapping {
    int32_t viewportExtX, viewportExtY, windowExtX, windowExtY;
    int32_t viewportOrgX, viewportOrgY, windowOrgX, windowOrgY;
};
ZrDCMapping* ZrGetDCMapping(ZrDCMapping* out, PixWindowRec* px);
void ZrSetDCMapping(PixWindowRec* px, const ZrDCMapping& mapping);
double ZrWin9xDeviceScale(PixWindowRec* px);
void ZrScaleViewport(PixWindowRec* px, double factor);
