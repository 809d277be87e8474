// The PDF back end of PSS. While a PDF page is open the operators hand their work to it instead
// of the GDI back end; the PDF output sits above the print tier and registers these entries.
// Coordinates are template units (points); the PDF output keeps its own transformation.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct PixWindowRec;

struct PssPdfBackEnd {
    int (*isOpen)();
    // Graphics state and fonts.
    void (*save)();
    void (*restore)();
    void (*translate)(double tx, double ty);
    void (*scale)(double sx, double sy);
    void (*rotate)(double degrees);
    void (*setStrokeColour)(int red, int green, int blue);
    void (*findFont)(const char* face);
    void (*setFont)(const char* face, double size, int bold, int italic, int underline,
                    int strikeout, const char* language);
    double (*stringWidth)(const char* text);
    // Pages.
    double (*pageWidth)();
    double (*pageHeight)();
    double (*realPageWidth)();
    double (*realPageHeight)();
    void (*pageMargins)(double* x, double* y);
    void (*showPage)();
    // Text.
    void (*setTextVisible)(int visible);
    void (*showText)(const char* text, double x, double y, int alignment, rgb colour);
    void (*showTextRelative)(const char* text, double dx, double dy, rgb colour);
    void (*showLine)(const char* line, double x, double y, int alignment, rgb colour);
    void (*showWrapped)(const char* text, double x, double y, double width, int alignment,
                        double dy, rgb colour, const char* separators);
    void (*getTextPos)(double* x, double* y);
    void (*setTextPos)(double x, double y);
    // Paths.
    void (*applyPixWindow)(PixWindowRec* px);
    void (*setLineWidth)(double width);
    void (*setDashed)(int dashed);
    void (*setRgbColor)(int red, int green, int blue);
    void (*moveTo)(double x, double y);
    void (*lineTo)(double x, double y);
    void (*strokePath)();
    void (*fillStrokePath)();
    void (*clipPath)();
    // Pictures and annotations.
    int (*playMetaFile)(void* metafile, double x, double y, double scale);
    void (*readImage)(const char* picture, double x, double y, double scale, const char* alignment);
    void (*addNote)(const char* title, const char* contents, double x, double y, double width,
                    double height, const char* icon, int open);
    void (*setWebLink)(double width, const char* style, const char* url);
};

// Every entry must be filled; a back end with an entry missing is refused (reported) and PSS
// stays on the GDI back end.
void SetPssPdfBackEnd(const PssPdfBackEnd& backEnd);
void ClearPssPdfBackEnd();
// 1 while a PDF page is open.
int PssPdfMode();
const PssPdfBackEnd& PssPdf();
