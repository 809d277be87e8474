// Pixel windows: the one drawing context of every screen primitive (a window, a printer or
// metafile DC, a preview page store or a memory bitmap), with its drawing state and the pens,
// brushes and text colours made from that state at the moment a primitive draws.
// No Windows header here: the handle fields use Windows' own opaque handle structs, declared
// only by name.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"

struct HWND__;
struct HDC__;
struct HPEN__;
struct HBRUSH__;
struct HRGN__;
struct MemBmpPages;

// Pens and fill brushes a pixel window made before its current ones, kept for reuse: drawings
// alternate a few colours object by object.
constexpr int kPxKeptPens = 8;
constexpr int kPxKeptBrushes = 8;
struct PxKeptPen {
    HPEN__* pen;
    int32_t style;
    int32_t width;
    uint32_t color;
};
struct PxKeptBrush {
    HBRUSH__* brush;
    uint32_t color;
};

// The drawing context record; fields in the order the platform layer relies on (the EMF spool
// printer copies whole records).
struct PixWindowRec {
    HWND__* window;      // drawn into; null for a device pixel window
    MemBmpPages* pages;  // preview page store or null
    int32_t clientArea;  // 1: acquire the client-area DC, 0: the whole window's
    HDC__* dc;           // fixed for a device; held only while acquired for a window
    int32_t bitsPerPixel;
    int32_t planes;
    int32_t dcUseCount;         // depth of nested acquisition
    void* data;                 // the creator's data
    int32_t drawMode;           // 2 copy, 0 and 1 inverting, other white
    int32_t lineType;           // 0-11
    int32_t dashCount;          // dash lengths of line type 11
    const double* dashLengths;  // not owned
    double dashScale;
    int32_t lineWidth;  // hundredths of a millimetre
    rgb lineColor;
    rgb fillColor;
    HPEN__* pen;          // owned: last pen made for this pixel window
    HBRUSH__* fillBrush;  // owned: last brush made for an explicit fill colour
    HPEN__* savedPen;     // the DC's pen before ours; put back on release
    HBRUSH__* savedBrush;
    HBRUSH__* selFillBrush;  // brush currently chosen for fills
    HBRUSH__* bgBrush;       // borrowed
    rgb faceColor;
    rgb lightColor;
    HBRUSH__* lightBrush;    // borrowed
    int32_t paletteBrushes;  // explicit fills on an 8-bit device use palette indices
    int32_t pageCountMode;
    int32_t pageCount;
    int32_t deviceFlag;  // printer: no palette, lines clip against the page
    uint8_t* image;      // owned image buffer (rows bottom-up)
    int32_t imageHeight;
    int32_t imageTrueColour;
    int32_t deleted;     // released: never drawn on again
    HRGN__* clip;        // owned clip region, selected on every acquisition
    int32_t metafile;    // on an enhanced-metafile DC
    int32_t imageBytes;  // size of the image buffer, so rows never write past it
    // The style, width and colour the current pen was made with.
    int32_t penStyle;
    int32_t penWidth;
    uint32_t penColor;
    // The colour the fill brush was made with, while it is this brush.
    HBRUSH__* keyedBrush;
    uint32_t keyedBrushColor;
    PxKeptPen keptPens[kPxKeptPens];          // owned, oldest first, never the current pen
    PxKeptBrush keptBrushes[kPxKeptBrushes];  // owned, oldest first, never the fill brush
    // While the state is held (ZrHoldPxState): the DC whose pen, brush, resolution, mix mode and
    // fill mode are known, and those, each null or 0 until asked or set.
    int32_t held;
    HDC__* knownDc;
    HPEN__* knownPen;
    HBRUSH__* knownBrush;
    int32_t knownDpi;
    int32_t knownRop;
    int32_t knownFillMode;
};

// Creation and release.
PixWindowRec* PixWindow(void* data, ZrWidget window);
PixWindowRec* NewPixWindow(void* data, ZrWidget window, HDC__* dc, MemBmpPages* pages,
                           int deviceFlag);
PixWindowRec* InitPixWindow(PixWindowRec* px, void* data, ZrWidget window, HDC__* dc,
                            MemBmpPages* pages, int deviceFlag);
int ZrClearPixWindow(PixWindowRec* px);
int DeletePixWindow(PixWindowRec* px);
void ZrFreeDeletedPixWindows();

// Counted acquisition of the DC. A released pixel window is reported and gets no DC, so a
// primitive that finds no DC after acquiring draws nothing.
int mScrnBeginPaint(PixWindowRec* px, int noPalette);
int ZrAcquirePxDC(PixWindowRec* px);
void ZrReleasePxDC(PixWindowRec* px);
// A window pixel window that holds its window's DC gives it back now, whatever its use count: for
// a record that leaves the pool while a drawing call is inside it.
void ZrGiveBackPxDC(PixWindowRec* px);

// While a pixel window's state is held, its primitives take the pen and brush they selected last
// and the device's resolution as still in place instead of asking the DC before every shape:
// between the hold and its release only drawing through pixel windows runs, and that selects
// through them or puts back what it selected. Holds nest; the outermost release forgets.
void ZrHoldPxState(PixWindowRec* px);
void ZrReleasePxState(PixWindowRec* px);
// A hold for the life of a scope, released also when an unwind leaves it.
class PxStateHold {
public:
    explicit PxStateHold(PixWindowRec* px) : px_(px) { ZrHoldPxState(px_); }
    ~PxStateHold() { ZrReleasePxState(px_); }
    PxStateHold(const PxStateHold&) = delete;
    PxStateHold& operator=(const PxStateHold&) = delete;

private:
    PixWindowRec* px_;
};

// A device whose DC is not its page (the PDF output draws through a one-pixel bitmap) is given
// its page's size, in the DC's logical units, by the output that made it; false: the DC's own.
using PixWindowPageSizeFn = bool (*)(PixWindowRec* px, double* width, double* height);
void SetPixWindowPageSizeFn(PixWindowPageSizeFn fn);

// Accessors.
double PixWindowWidth(PixWindowRec* px);
double PixWindowHeight(PixWindowRec* px);
void* PixWindowData(PixWindowRec* px);
ZrWidget GetPixWindowWidget(PixWindowRec* px);
int PixWindowBitsPerPixel(PixWindowRec* px);
int PixWindowPlanes(PixWindowRec* px);
int PixWindowLogPixelsX(PixWindowRec* px);
int PixWindowLogPixelsY(PixWindowRec* px);
int PixWindowIs8Bit(PixWindowRec* px);
void PixWindowUsePaletteBrushes(PixWindowRec* px);
void PixWindowRefreshBackground(PixWindowRec* px, ZrWidget window);
double LogicalUnitInMeter(PixWindowRec* px);

// Drawing state.
void ScrnSetPx3(PixWindowRec* px, int lineType, rgb lineColor, rgb fillColor);
void ScrnSetPx3(PixWindowRec* px, int lineType, int lineWidth, rgb lineColor, rgb fillColor);
void ScrnSetPx2(PixWindowRec* px, int lineType, rgb lineColor);
void ScrnSetPx2(PixWindowRec* px, int lineType, int lineWidth, rgb lineColor);
void ScrnSetLineType(PixWindowRec* px, int lineType);
void ScrnSetLineType(PixWindowRec* px, double patternLength, int dashCount,
                     const double* dashLengths, double scale);
void ScrnSetLineColor(PixWindowRec* px, rgb color);
void ScrnSetFillColor(PixWindowRec* px, rgb color);
void ScrnSetDrawMode(PixWindowRec* px, int drawMode);
void ScrnSetLineWidth(PixWindowRec* px, int width);

// Realising the state in the acquired DC.
void DoPxLineType(PixWindowRec* px);
void DoPxDrawMode(PixWindowRec* px);
void DoPxPen(PixWindowRec* px, int penStyle, int width, int dashCount, const double* dashLengths,
             double scale);
int PxWidthToDevice(PixWindowRec* px, int width);
// The device width of the pen a window on the screen draws a lineweight (hundredths of a
// millimetre) with: 0 for the one-pixel pen.
int ZrScreenPenWidth(int lineweight);
// Whether lines drawn now would be thin and solid: on a window (no printer, page store, metafile
// or image) in copy mode with more than 256 colours, in a solid line type whose pen is one device
// pixel. Then *colour is the pen's colour and *width, *height the window's size in pixels.
int ZrPxThinSolidLines(PixWindowRec* px, uint32_t* colour, int* width, int* height);
// Whether the line type draws with a solid pen (of any width): no pattern that a chain of lines
// would carry on from one line to the next.
int ZrPxLineTypeIsSolid(const PixWindowRec* px);
void DoPxFillColor(PixWindowRec* px);
HBRUSH__* GetPxFillBrush(PixWindowRec* px, rgb color, int* temporary);
void DoPxTextColor(PixWindowRec* px);

// Process-wide switches.
void SetBlackAndWhitePrint(int flag);
int IsBlackAndWhitePrint();
void ScrnSetOutlineOnly(int flag);
int ScrnGetOutlineOnly();
void ScrnSetForcedFill(int flag);
int ScrnGetForcedFill();
void SetGammaRed(double gamma);
void SetGammaGreen(double gamma);
void SetGammaBlue(double gamma);
// The exponent 1 / gamma of the channel (0 red, 1 green, 2 blue) that screen lines get.
double GetGammaExponent(int channel);
void SuspendGamma();
void RestoreGamma();

// What pixel windows ask of the widget registry (which registers itself): whether a window is a
// canvas (the background colour) and a developer's description of a window.
struct ZrPixWindowWidgetHooks {
    int (*isCanvas)(ZrWidget window);
    void (*print)(ZrWidget window);
};
void ZrSetPixWindowWidgetHooks(const ZrPixWindowWidgetHooks& hooks);

// Pixel-window pool: each widget's one drawing context, owned by the pool.
void ZrInitPxPool();
void ZrExitPxPool();
void ZrPutPxPool(ZrWidget widget, PixWindowRec* px);
void ZrDeleteFromPxPool(ZrWidget widget);
// The pooled pixel window of the window, or a new one (which enters itself in the pool); null
// before the pool exists.
PixWindowRec* ZrGetPxWindow(ZrWidget window);
int ZrHasPxWindow(ZrWidget widget);
// Told of each pooled pixel window just before the pool deletes it (its window is being
// destroyed, or the pool ends), so that a holder drops its pointer instead of deleting it again.
typedef void (*ZrPxReleasedFn)(PixWindowRec* px);
void ZrSetPxReleasedListener(ZrPxReleasedFn listener);
