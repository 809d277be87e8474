// The PSS operators of the graphics state, text, paths, pictures and graphs, and the graphics
// state itself; the machine enters them in its vocabulary.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/basic/colour.h"

struct HFONT__;

struct PssGState {
    double curX, curY;  // device units; where the last text ended
    double originX, originY;
    double rotation;
    double scaleX, scaleY;  // device units per template unit
    double lineWidth;       // template units
    double textRotation;
    int32_t dashed;
    rgb colour;
    int32_t graphicsEnabled;
    const char* fontFace;  // points into the allocation set
    const char* language;
    double fontSize;
    double pendingFontRotation;
    int32_t bold, italic, underline, strikeout;
    int32_t alignment;  // 0 left, 1 centre, 2 right
    HFONT__* font;      // owned
};

// Graphics state: made, copied and freed with its font.
PssGState* NewPssGState();
void FreePssGState(PssGState* state);
void PssFreeGStateStack();
void PssFreePath();
// Template point to device point.
void PssMapPoint(const PssGState* g, double x, double y, double* outX, double* outY);

// Graphics state, fonts, page.
void PssOpGsave();
void PssOpGrestore();
void PssOpTranslate();
void PssOpScale();
void PssOpRotate();
void PssOpSetLineWidth();
void PssOpDashed();
void PssOpSetGray();
void PssOpSetRgbColor();
void PssOpIgnoreGraphics();
void PssOpFindFont();
void PssOpAlign();
void PssOpBold();
void PssOpSetLang();
void PssOpItalic();
void PssOpUnderline();
void PssOpStrikeout();
void PssOpScaleFont();
void PssOpRotFont();
void PssOpSetFont();
void PssOpStringAscent();
void PssOpStringDescent();
void PssOpFontLineSpc();
void PssOpStringWidth();
void PssOpEnumFonts();
void PssOpPageWidth();
void PssOpPageHeight();
void PssOpRealPageWidth();
void PssOpRealPageHeight();
void PssOpRealPageXMargin();
void PssOpRealPageYMargin();
void PssOpShowPage();
void PssOpNewPath();
// Text.
void PssOpAshow();
void PssOpRshow();
void PssOpNlshow();
void PssOpWlshow();
void PssOpLastTextPos();
// Paths.
void PssOpMoveTo();
void PssOpRMoveTo();
void PssOpLineTo();
void PssOpRLineTo();
void PssOpArc();
void PssOpClosePath();
void PssOpStroke();
void PssOpFill();
void PssOpClip();
void PssOpInitClip();
// Pictures, metafiles, graphs, annotations.
void PssOpOpenMetaFile();
void PssOpCloseMetaFile();
void PssOpPlayMetaFile();
void PssOpReadTga();
void PssOpReadBmp();
void PssOpReadBmpRop();
void PssOpDrawGraph();
void PssOpGraphHeight();
void PssOpGraphWidth();
void PssOpPdfAnnotation();
void PssOpWebLink();

// The current path, for tests: element count and element i (kind 0 move, 1 line).
int32_t PssPathCount();
int PssPathElem(int32_t index, double* x, double* y, int32_t* kind);
int PssPathClosed();
