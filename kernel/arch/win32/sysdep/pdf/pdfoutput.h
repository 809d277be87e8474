// The PDF back end: one document at a time written through the PDF library's entry table.
// Template coordinates are points from the printable area's top-left corner, y down; screen
// primitives take device units of the twips mapping (20 per point).
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

class CPdfBase;

// Documents and pages.
int ZrPdfOpen(const char* fileName, int bookmarks);
void ZrPdfSetInfo(const char* subject, const char* creator, const char* author, const char* title);
void ZrPdfClose();
int ZrPdfCloseCountPages();
void ZrPdfAbort();
int ZrPDFView(const char* path);
void ZrPdfSetPageWidth(double points);
void ZrPdfSetPageHeight(double points);
void ZrPdfSetRealPageSize(double width, double height);
void ZrPdfSetPageMargins(double x, double y);
double PdfPageWidth();
double PdfPageHeight();
double PdfRealPageWidth();
double PdfRealPageHeight();
void PdfPageMargins(double* x, double* y);
int ZrPdfBeginPage();
void ZrPdfEndPage();
void PdfStartPage();
void PdfShowPage();
int PdfIsOpen();
void ZrPdfAddBookmark(const char* text, const char* firstChild, int open);
void ZrPdfAddSubBookmark(const char* text);
PixWindowRec* ZrPdfNewPixWindow();
void ZrPdfDeletePixWindow(PixWindowRec* px);
int ZrGetFontsFolder(char* out);
// A newly allocated copy of the library's version (free it with free), null without a library.
char* ZrPdfLibraryVersion();
// The table of the open document, null when none is open.
CPdfBase* PdfTable();
// Fills the print language's PDF back end; done once when the PDF output is linked.
void RegisterPssPdfBackEnd();
// The drawing-file version that names the creator; the program registers it.
void ZrSetPdfCreatorVersionSource(int (*version)());

// Graphics state, lines and colours.
void PdfSave();
void PdfRestore();
void PdfTranslate(double tx, double ty);
void PdfScale(double sx, double sy);
void PdfRotate(double degrees);
void PdfFlipY(double x, double y, double* outX, double* outY);
void PdfSetLineWidth(double width);
void PdfSetDashed(int dashed);
void PdfSetPatternDash(int count);
void PdfSetRgbColor(int r, int g, int b);
void PdfSetStrokeColour(int r, int g, int b);
void PdfSetLineStyle(PixWindowRec* px);
void PdfSetFillFromPixWindow(PixWindowRec* px);
void PdfSetStrokeFromPixWindow(PixWindowRec* px);
void PdfApplyPixWindow(PixWindowRec* px);
// A colour component of a byte: byte / 255, so that 255 is full intensity.
double PdfColourComponent(int byte);

// Paths.
void PdfMoveTo(double x, double y);
void PdfLineTo(double x, double y);
void PdfCirclePath(double cx, double cy, double r);
void PdfStrokePath();
void PdfFillStrokePath();
void PdfClipPath();
void PdfFinishPath(PixWindowRec* px);
double PdfArcStep(double radius);

// Screen primitives.
void PdfPolyline(PixWindowRec* px, const ZrDevicePoint* points, int count);
void PdfPolygon(PixWindowRec* px, const ZrDevicePoint* points, int count);
void PdfArc(PixWindowRec* px, PointValue centre, double r, double start, double end);
void PdfArcBand(PixWindowRec* px, PointValue centre, double r1, double r2, double start,
                double end);
void PdfCircle(PixWindowRec* px, double cx, double cy, double r);
void PdfEllipseArc(PixWindowRec* px, PointValue centre, double rx, double ry, double rotation,
                   double start, double end);
void PdfEllipse(PixWindowRec* px, PointValue centre, double rx, double ry, double rotation);
void PdfEllipse(PixWindowRec* px, double cx, double cy, double rx, double ry, double rotation);
void PdfDot(PixWindowRec* px, double x, double y);
void PdfTangentArc(PointValue start, PointValue end, double direction);
void PdfEllipticArcTo(PointValue start, PointValue end, double direction, double rotation,
                      double rx, double ry);
// The shared polygon buffer handed to the back end: closed, or as it stands.
void ScrnPolygonToPdf(PixWindowRec* px);
void ScrnPolyLineToPdf(PixWindowRec* px);

// Text and fonts.
void PdfLoadFont(const char* face, int bold, int italic, const char* language);
void PdfFindFont(const char* face);
// The font handle of the open document that sizes and texts use until the next font is loaded.
void PdfSetCurrentFont(int font);
void PdfSetFont(const char* face, double size, int bold, int italic, int underline, int strikeout,
                const char* language);
void PdfSetTextVisible(int visible);
double PdfFontSize();
double PdfTextX();
double PdfTextY();
PointValue PdfGetTextPos();
void PdfSetTextPos(double x, double y);
double PdfStringWidth(const char* text);
void PdfShowText(const char* text, double x, double y, int alignment, rgb colour);
void PdfShowLine(const char* text, double x, double y, int alignment, rgb colour);
void PdfShowTextRelative(const char* text, double dx, double dy, rgb colour);
void PdfShowWrapped(const char* text, double x, double y, double width, int alignment,
                    double lineDistance, rgb colour, const char* separators);
void PdfGraphText(PixWindowRec* px, double x, double y, double height, FontWord font,
                  const char* text);
void PdfGraphTextRotated(PixWindowRec* px, double x, double y, double angle, double height,
                         FontWord font, const char* text);
// As PdfGraphTextRotated, the glyphs widened by widthFactor and leant by oblique (radians,
// positive to the right) in the run's own frame.
void PdfGraphTextScaled(PixWindowRec* px, double x, double y, double angle, double height,
                        double widthFactor, double oblique, FontWord font, const char* text);
void PdfGraphTextFitted(PixWindowRec* px, double x, double y, double angle, double height,
                        FontWord font, const char* text, double boxWidth, double boxHeight);
void PdfGraphTextFilled(PixWindowRec* px, double x, double y, double angle, double size,
                        FontWord font, const char* text);
// The PostScript name of a face (at most 31 characters) and the encoding of a language.
void PdfFontName(const char* face, int bold, int italic, char* out);
void PdfEncodingName(const char* face, const char* language, char* out);

// Pictures, notes and links.
// Pictures the PDF library does not read, neither JPEG nor BMP, are first converted into a
// temporary BMP file by the rendering kit, which the 3D kernel registers (1 when converted).
// None registered: such a picture is read as a BMP, which fails unless it is one.
typedef int (*PdfPictureConverter)(const char* from, const char* toBmp);
void SetPdfPictureConverter(PdfPictureConverter convert);
void ZrPDFReadImage(const char* picture, double x, double y, double scale, const char* alignment);
void PdfGraphImage(const char* file, double x, double y, double width, double height);
// An enhanced metafile placed with its frame's top-left corner at (x, y), its frame's size times
// the scale: rendered at 300 dots per inch. 0 when it can not be rendered.
int PdfPlayMetaFile(void* metafile, double x, double y, double scale);
void PdfAddNote(const char* title, const char* contents, double x, double y, double width,
                double height, const char* icon, int open);
void PdfSetWebLink(double borderWidth, const char* borderStyle, const char* url);
void PdfClearWebLink();
int PdfWebLinkPending();
void PdfLinkText(double x, double y);
void PdfLinkImage(double x, double bottomY, double width, double height);
