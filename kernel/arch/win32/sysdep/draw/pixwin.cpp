// Pixel windows: creation, release and the deleted list, counted DC acquisition, the drawing
// state, and the pens, brushes and text colours realised from that state.
#include "kernel/arch/win32/sysdep/draw/pixwin.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/basic/devmode.h"

// Callers store line, fill and mode settings in a record, and nothing reaches GDI until a DoPx
// call turns them into a pen, brush, text colour or raster mode on the record's current DC. A
// record made for a window borrows its DC between mScrnBeginPaint and the matching ZrReleasePxDC,
// while one made for a given DC has it from creation. GDI objects are made lazily and reused
// through the pen memo, the small kept tables and, while a record is held, the remembered DC
// state. The pool maps windows to records; releasing one frees its GDI objects at once but parks
// the record itself on the deleted list for a while. The pen memo, the known unit, the gamma
// values and the print switches are shared by all records.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/pixwin");

// Canvases have the window colour behind them, other windows the face colour; the widget
// registry tells them apart.
static ZrPixWindowWidgetHooks gWidgetHooks {};

// The hooks are copied. Until they are set their pointers are null, and background-coloured text
// on a window then takes the button face colour.
void ZrSetPixWindowWidgetHooks(const ZrPixWindowWidgetHooks& hooks) { gWidgetHooks = hooks; }

namespace {

const char* const kSrc = "kernel/arch/win32/sysdep/pixwin";
const char* const kOutputSrc = "kernel/arch/win32/sysdep/output";

// Beyond this many records the oldest is really freed, so a stale pointer can be recognised by its
// deleted flag only while fewer than 30 others have been released after it.
constexpr size_t kMaxDeleted = 30;

// Released records, newest first; a late call on one meets its deleted flag.
std::deque<PixWindowRec*>& DeletedList()
{
    static std::deque<PixWindowRec*> list;
    return list;
}

// The last pen made, so that consecutive lines of one style, width and colour share it.
struct PenMemo {
    PixWindowRec* px;
    int style;
    int width;
    COLORREF color;
};
// Style -1 matches no pen style, so the first request always makes or takes a pen.
PenMemo gPenMemo = {nullptr, -1, -1, 0};

int gBlackAndWhite = 0;
int gOutlineOnly = 0;
int gForcedFill = 0;
// These are exponents, the reciprocals of the gamma values given to the setters; 1.0 leaves a
// channel unchanged.
double gGamma[3] = {1.0, 1.0, 1.0};
// Zero means that nothing is saved for the channel; SuspendGamma and RestoreGamma use it as their
// only marker.
double gSavedGamma[3] = {0.0, 0.0, 0.0};

enum PenStyle {
    kPenSolid = 0,
    kPenDash = 1,
    kPenDot = 2,
    kPenDashDot = 3,
    kPenDashDotDot = 4,
    kPenUser = 7
};

// A window class stores either a brush handle or a system colour index plus one. COLOR_WINDOW is
// 5, so a class value of 6 gives GetSysColorBrush(5); a value of 0 means no background and gives
// the null brush.
HBRUSH ClassBackgroundBrush(HWND window)
{
    ULONG_PTR value = GetClassLongPtrA(window, GCLP_HBRBACKGROUND);
    if (value == 0) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (value <= 64 || GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != OBJ_BRUSH)
        return GetSysColorBrush(static_cast<int>(value - 1));
    return reinterpret_cast<HBRUSH>(value);
}

// Colour depth is the product of both values, such as 32 bits times 1 plane. It stays 0 when no DC
// could be measured at creation, and the tests for 8-bit or deeper devices then all fail.
int DepthOf(const PixWindowRec* px) { return px->bitsPerPixel * px->planes; }

// The low-colour screen keeps only the kind of a symbolic colour: lines draw foreground and
// fills background, with the colour bits that were there.
rgb LowColorLine(PixWindowRec* px, rgb color)
{
    if (!ZrIsLowColorScreen() || GetRgbKind(color) == RgbKindForeground) return color;
    return (px->lineColor & 0x00FFFFFFu) | (uint32_t(RgbKindForeground) << 24);
}
rgb LowColorFill(PixWindowRec* px, rgb color)
{
    if (!ZrIsLowColorScreen() || GetRgbKind(color) == RgbKindForeground) return color;
    return (px->fillColor & 0x00FFFFFFu) | (uint32_t(RgbKindBackground) << 24);
}

COLORREF RgbToColorRef(rgb c) { return RGB(GetRgbRed(c), GetRgbGreen(c), GetRgbBlue(c)); }

// A held pixel window's logical units to a device pixel (PxWidthToDevice): its mapping stays while
// only pixel windows draw. 0 until asked.
struct KnownUnit {
    PixWindowRec* px;
    double ratio;
};
KnownUnit gKnownUnit {};

// Clears what is remembered about the DC, not what is selected in it. Zero can stand for unknown
// because R2_ modes and polygon fill modes start at 1. The shared unit is dropped only if it
// belongs to this record.
void Forget(PixWindowRec* px)
{
    if (gKnownUnit.px == px) gKnownUnit = {};
    px->knownDc = nullptr;
    px->knownPen = nullptr;
    px->knownBrush = nullptr;
    px->knownDpi = 0;
    px->knownRop = 0;
    px->knownFillMode = 0;
}
// The known state of a held pixel window's current DC: from here on what was known of another
// DC is forgotten.
bool Knows(PixWindowRec* px)
{
    if (!px->held || !px->dc) return false;
    if (px->knownDc != px->dc) {
        Forget(px);
        px->knownDc = px->dc;
    }
    return true;
}

// Puts back the pen the DC had before our first selection. Without a DC the saved handle is merely
// dropped, as it belonged to a DC that is gone. Clearing it makes the next SelectPen save afresh.
void RestoreSavedPen(PixWindowRec* px)
{
    if (px->savedPen && px->dc) SelectObject(px->dc, px->savedPen);
    px->savedPen = nullptr;
    px->knownPen = nullptr;
}
void RestoreSavedBrush(PixWindowRec* px)
{
    if (px->savedBrush && px->dc) SelectObject(px->dc, px->savedBrush);
    px->savedBrush = nullptr;
    px->knownBrush = nullptr;
}
void SelectPen(PixWindowRec* px, HPEN pen)
{
    HGDIOBJ previous = SelectObject(px->dc, pen);
    // Only the first selection saves the previous object. Later ones would save a pen of our own,
    // and restoring that would leave it selected when it is to be deleted.
    if (!px->savedPen) px->savedPen = static_cast<HPEN>(previous);
    if (Knows(px)) px->knownPen = pen;
}
// Selecting what the DC has already changes nothing, and the saved one stays: the GDI call is
// left out. Fills mostly keep their brush from shape to shape; lines change pens more often, so
// only a pen chosen again is asked about (SelectPenAgain). A held pixel window asks once.
bool AlreadySelected(PixWindowRec* px, HGDIOBJ object, bool pen)
{
    // With nothing saved the answer must be no, even if the DC happens to have the object: the
    // caller then goes through SelectObject and records the DC's original one.
    if (!(pen ? px->savedPen != nullptr : px->savedBrush != nullptr)) return false;
    bool known = Knows(px);
    HGDIOBJ current = pen ? static_cast<HGDIOBJ>(px->knownPen) : px->knownBrush;
    if (!known || !current) current = GetCurrentObject(px->dc, pen ? OBJ_PEN : OBJ_BRUSH);
    // The answer from GDI is remembered even when it is a different object, because it is still
    // what the DC has.
    if (known && pen)
        px->knownPen = static_cast<HPEN>(current);
    else if (known)
        px->knownBrush = static_cast<HBRUSH>(current);
    return current == object;
}
void SelectPenAgain(PixWindowRec* px, HPEN pen)
{
    if (!AlreadySelected(px, pen, true)) SelectPen(px, pen);
}
void SelectBrush(PixWindowRec* px, HBRUSH brush)
{
    if (AlreadySelected(px, brush, false)) return;
    HGDIOBJ previous = SelectObject(px->dc, brush);
    if (!px->savedBrush) px->savedBrush = static_cast<HBRUSH>(previous);
    if (Knows(px)) px->knownBrush = brush;
}

// A pen or brush of ours still selected into a DC that outlives us (a printer, memory or metafile
// DC) is replaced by a stock object before it is deleted: GDI cannot delete a selected object.
void DeselectOwnObjects(PixWindowRec* px)
{
    // What was remembered goes first, since the selections below bypass SelectPen and SelectBrush
    // and would leave it out of date.
    Forget(px);
    if (!px->dc) return;
    HGDIOBJ pen = GetCurrentObject(px->dc, OBJ_PEN);
    if (pen && pen == px->pen) SelectObject(px->dc, GetStockObject(BLACK_PEN));
    HGDIOBJ brush = GetCurrentObject(px->dc, OBJ_BRUSH);
    if (brush && brush == px->fillBrush) SelectObject(px->dc, GetStockObject(WHITE_BRUSH));
}

void FreeRecord(PixWindowRec* px)
{
    // The memo compares record addresses. If it kept this one, a new record allocated at the same
    // address could match it without ever having made the pen.
    if (gPenMemo.px == px) gPenMemo.px = nullptr;
    delete px;
}

// The colour of the solid brush of an explicit fill colour: white while printing in black and
// white, a palette index on an 8-bit device that asks for palette brushes.
COLORREF ExplicitBrushColor(PixWindowRec* px)
{
    rgb color = gBlackAndWhite ? GetIndexColor(3) : px->fillColor;
    if (px->paletteBrushes && DepthOf(px) == 8) return PALETTEINDEX(ZrCubeColorIndex(color));
    return RgbToColorRef(color);
}

HBRUSH MakeExplicitBrush(PixWindowRec* px) { return CreateSolidBrush(ExplicitBrushColor(px)); }

// Kept pens and brushes are never selected: only the current pen and fill brush are. Taking one
// out keeps the others in order; keeping one when all places are taken deletes the oldest.
HPEN TakeKeptPen(PixWindowRec* px, int style, int width, COLORREF color)
{
    PxKeptPen* kept = px->keptPens;
    for (int i = 0; i < kPxKeptPens && kept[i].pen; ++i) {
        if (kept[i].style != style || kept[i].width != width || kept[i].color != color) continue;
        HPEN pen = kept[i].pen;
        for (int j = i; j + 1 < kPxKeptPens; ++j) kept[j] = kept[j + 1];
        // After the shift the last two places of a full table hold the same handle. Clearing the
        // last keeps a pen from being listed, and later deleted, twice.
        kept[kPxKeptPens - 1] = {};
        return pen;
    }
    return nullptr;
}

// Only solid pens are kept: a patterned pen's dashes follow the mapping of the DC it was made
// for.
void RetirePen(PixWindowRec* px, HPEN pen, int style, int width, COLORREF color)
{
    if (style != kPenSolid) {
        DeleteObject(pen);
        return;
    }
    PxKeptPen* kept = px->keptPens;
    int n = 0;
    while (n < kPxKeptPens && kept[n].pen) ++n;
    if (n == kPxKeptPens) {
        // Place 0 holds the pen retired longest ago. With places A, B, C all taken, retiring D
        // deletes A and leaves B, C, D.
        DeleteObject(kept[0].pen);
        for (int j = 0; j + 1 < kPxKeptPens; ++j) kept[j] = kept[j + 1];
        n = kPxKeptPens - 1;
    }
    kept[n] = {pen, style, width, color};
}

HBRUSH TakeKeptBrush(PixWindowRec* px, COLORREF color)
{
    PxKeptBrush* kept = px->keptBrushes;
    for (int i = 0; i < kPxKeptBrushes && kept[i].brush; ++i) {
        if (kept[i].color != color) continue;
        HBRUSH brush = kept[i].brush;
        for (int j = i; j + 1 < kPxKeptBrushes; ++j) kept[j] = kept[j + 1];
        kept[kPxKeptBrushes - 1] = {};
        return brush;
    }
    return nullptr;
}

// The brush must be deselected already and its colour must be the one it was created with, since
// TakeKeptBrush hands it out again on that colour alone.
void RetireBrush(PixWindowRec* px, HBRUSH brush, COLORREF color)
{
    PxKeptBrush* kept = px->keptBrushes;
    int n = 0;
    while (n < kPxKeptBrushes && kept[n].brush) ++n;
    if (n == kPxKeptBrushes) {
        DeleteObject(kept[0].brush);
        for (int j = 0; j + 1 < kPxKeptBrushes; ++j) kept[j] = kept[j + 1];
        n = kPxKeptBrushes - 1;
    }
    kept[n] = {brush, color};
}

void DeleteKept(PixWindowRec* px)
{
    for (PxKeptPen& k : px->keptPens) {
        if (k.pen) DeleteObject(k.pen);
        k = {};
    }
    for (PxKeptBrush& k : px->keptBrushes) {
        if (k.brush) DeleteObject(k.brush);
        k = {};
    }
    // The current fill brush is deleted separately by the caller. The key is cleared so that no
    // later brush with a reused handle value passes for one whose colour is known.
    px->keyedBrush = nullptr;
}

// Scales a channel by a power curve over 256: 128 with exponent 0.5 gives 256 * 0.7071, cut to
// 181, and exponent 1 returns c itself. The mask keeps the result within one byte.
int ApplyGamma(int c, double e) { return int(256.0 * std::pow(c / 256.0, e)) & 0xFF; }

// The pen becomes the current one and is selected; the one it replaces is kept or deleted.
void UsePen(PixWindowRec* px, HPEN pen, int style, int width, COLORREF color, HPEN oldPen)
{
    px->pen = pen;
    SelectPen(px, pen);
    if (oldPen) RetirePen(px, oldPen, px->penStyle, px->penWidth, px->penColor);
    px->penStyle = style;
    px->penWidth = width;
    px->penColor = color;
    gPenMemo = {px, style, width, color};
}

// Tries the cheapest source first: the current pen if the memo matches, then a kept solid pen,
// then a new GDI pen. The width is in the DC's logical units.
void MakePxPen(PixWindowRec* px, int style, int width, COLORREF color, int dashCount,
               const double* dashes, double scale)
{
    // A user pattern never takes this path: two of them can agree in style, width and colour and
    // still have different dashes, which the memo does not record.
    if (style != kPenUser && gPenMemo.px == px && gPenMemo.style == style &&
        gPenMemo.width == width && gPenMemo.color == color && px->pen) {
        // The memo tells which pen the record owns, not what is selected. A null pen may have been
        // selected since, so the DC is still asked.
        SelectPenAgain(px, px->pen);
        return;
    }
    HPEN oldPen = px->pen;
    if (style == kPenSolid) {
        if (HPEN kept = TakeKeptPen(px, style, width, color)) {
            UsePen(px, kept, style, width, color, oldPen);
            return;
        }
    }
    double m = LogicalUnitInMeter(px);
    // The mapping may give no unit. One pixel at 96 dpi is then assumed, so that the divisions
    // below stay finite.
    if (m <= 0) m = 0.0254 / 96;
    LOGBRUSH brush = {BS_SOLID, color, 0};
    std::vector<DWORD> pattern;
    bool win9x = ZrIsWin95() || ZrIsWin98();
    HPEN pen = nullptr;
    switch (style) {
    case kPenSolid:
        pen = CreatePen(PS_SOLID, width, color);
        break;
    case kPenDash:
        // Dash lengths are metres divided by the logical unit and cut to whole units. With the 96
        // dpi unit of 0.0254 / 96, a dash of 0.0025 becomes 9 units and a dot of 0.001 becomes 3.
        pattern = {DWORD(0.0025 / m), DWORD(0.0025 / m)};
        break;
    case kPenDot:
        pattern = {DWORD(0.001 / m), DWORD(0.001 / m)};
        break;
    case kPenDashDot:
        pattern = {DWORD(0.0025 / m), DWORD(0.00125 / m), DWORD(0.001 / m), DWORD(0.00125 / m)};
        break;
    case kPenDashDotDot:
        pattern = {DWORD(0.0025 / m),  DWORD(0.00125 / m), DWORD(0.001 / m),
                   DWORD(0.00125 / m), DWORD(0.001 / m),   DWORD(0.00125 / m)};
        break;
    case kPenUser:
        for (int i = 0; i < dashCount && dashes; ++i)
            pattern.push_back(DWORD(int(scale * dashes[i])));
        break;
    default:
        ZR_IMPOSSIBLE_AS(kSrc);
        RestoreSavedPen(px);
        return;
    }
    if (style != kPenSolid) {
        // CreatePen draws its dash styles only with thin pens, hence the width 0. The user style
        // has the value 7, outside the table, and is replaced by dots.
        if (win9x) {
            static const int kWin9xStyle[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
            pen = CreatePen(style == kPenUser ? PS_DOT : kWin9xStyle[style], 0, color);
        } else {
            pen = ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_JOIN_MITER, width, &brush,
                               DWORD(pattern.size()), pattern.empty() ? nullptr : pattern.data());
        }
    }
    // On failure the record keeps its old pen and the memo still describes it; only the DC goes
    // back to the pen it had before.
    if (!pen) {
        RestoreSavedPen(px);
        return;
    }
    UsePen(px, pen, style, width, color, oldPen);
}

}  // namespace

// ---- Creation and release ----

PixWindowRec* PixWindow(void* data, ZrWidget window)
{
    if (!window) {
        ZR_NIL_PTR_AS(kSrc, "PixWindow");
        return nullptr;
    }
    return NewPixWindow(data, window, nullptr, nullptr, 0);
}

// If initialisation refuses the arguments the record is freed here, so the caller gets either a
// complete record or null.
PixWindowRec* NewPixWindow(void* data, ZrWidget window, HDC__* dc, MemBmpPages* pages,
                           int deviceFlag)
{
    PixWindowRec* px = new PixWindowRec {};
    if (!InitPixWindow(px, data, window, dc, pages, deviceFlag)) {
        delete px;
        return nullptr;
    }
    return px;
}

// Fills a record that the caller allocated. The reset overwrites every field without deleting
// anything, so the record must not own pens, brushes or a DC, nor be in the pool.
PixWindowRec* InitPixWindow(PixWindowRec* px, void* data, ZrWidget window, HDC__* dc,
                            MemBmpPages* pages, int deviceFlag)
{
    // Exactly one of window and DC must be given; both or neither is refused.
    if (!px || (window == nullptr) == (dc == nullptr)) {
        ZR_NIL_PTR_AS(kSrc, "PixWindow5");
        return nullptr;
    }
    HWND hwnd = ToHwnd(window);
    *px = PixWindowRec {};
    px->window = hwnd;
    px->pages = pages;
    px->clientArea = 1;
    px->dc = dc;
    // A given DC counts as one use from the start, so balanced acquire and release calls never
    // bring the count down to zero.
    px->dcUseCount = dc ? 1 : 0;
    px->data = data;
    px->drawMode = 2;
    px->lineType = 1;
    px->dashScale = 1.0;
    px->lineWidth = 18;
    px->lineColor = MakeRgbKind(RgbKindForeground);
    px->fillColor = MakeRgbKind(RgbKindNone);
    px->paletteBrushes = hwnd ? 1 : 0;
    px->deviceFlag = deviceFlag;
    px->bgBrush =
        hwnd ? ClassBackgroundBrush(hwnd) : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // If the pool already has another record for this window, that one is released here and
    // pointers to it must no longer be used.
    if (hwnd) ZrPutPxPool(window, px);
    HDC measure = dc;
    if (!dc) {
        px->dcUseCount++;
        measure = GetDC(hwnd);
    }
    if (measure) {
        px->bitsPerPixel = GetDeviceCaps(measure, BITSPIXEL);
        px->planes = GetDeviceCaps(measure, PLANES);
    }
    if (!dc) {
        // The DC was borrowed only to read the colour depth; a window record starts without a DC
        // and with a use count of 0.
        if (measure) ReleaseDC(hwnd, measure);
        px->dcUseCount--;
    }
    px->faceColor = ZrColorRefToRgb(GetSysColor(COLOR_BTNFACE));
    // Below 16 bits per pixel the light shade falls back to the button face colour.
    int light = DepthOf(px) >= 16 ? COLOR_3DLIGHT : COLOR_BTNFACE;
    px->lightColor = ZrColorRefToRgb(GetSysColor(light));
    px->lightBrush = GetSysColorBrush(light);
    return px;
}

// Returns 0 only when this call itself released the objects; the record's memory is then still to
// be dealt with, as ZrClearPixWindow does. It returns 1 for null, for a record already deleted,
// and when the pool did the work.
int DeletePixWindow(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ZrClearPixWindow");
        return 1;
    }
    if (px->deleted) {
        ZR_ERROR_AS(kSrc, "ASSERT", "DeletePixWindow: PixWindow already deleted !!! 0x%llx",
                    static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(px)));
        return 1;
    }
    if (px->window) {
        // The pool clears the window and releases the record through ZrClearPixWindow.
        ZrDeleteFromPxPool(ToWidget(px->window));
        // Reading the record is still valid after the pool released it, because it has just been
        // put at the front of the deleted list and only the back is freed.
        if (!px->window) return 1;
        // Not in the pool (made before the pool existed): released here, its DC given back first.
        ZrGiveBackPxDC(px);
    }
    // Everything of ours has to leave the DC before the deletions below, and px->dc must still be
    // set for that.
    RestoreSavedPen(px);
    RestoreSavedBrush(px);
    DeselectOwnObjects(px);
    px->window = nullptr;
    px->pages = nullptr;
    px->dc = nullptr;
    px->data = nullptr;
    if (px->pen) DeleteObject(px->pen);
    px->pen = nullptr;
    if (px->fillBrush) DeleteObject(px->fillBrush);
    px->fillBrush = nullptr;
    DeleteKept(px);
    // The image has to come from malloc, as it is released with free.
    std::free(px->image);
    px->image = nullptr;
    px->deleted = 1;
    if (px->clip) DeleteObject(px->clip);
    px->clip = nullptr;
    if (gPenMemo.px == px) gPenMemo.px = nullptr;
    return 0;
}

// A record released by this call goes on the deleted list. Result 1 from DeletePixWindow means
// there is nothing to add: adding a record twice would free it twice later.
int ZrClearPixWindow(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ZrClearPixWindow");
        return 0;
    }
    if (DeletePixWindow(px) == 0) {
        auto& list = DeletedList();
        list.push_front(px);
        if (list.size() > kMaxDeleted) {
            FreeRecord(list.back());
            list.pop_back();
        }
    }
    return 0;
}

// After this, pointers to released records dangle and their deleted flag can no longer be read.
void ZrFreeDeletedPixWindows()
{
    auto& list = DeletedList();
    for (PixWindowRec* px : list) FreeRecord(px);
    list.clear();
}

// ---- Acquiring the DC ----

int mScrnBeginPaint(PixWindowRec* px, int noPalette)
{
    if (!px) return 0;
    int before = px->dcUseCount++;
    if (px->deleted) {
        // A released record has no window and no device: it is never drawn on again.
        ZR_ERROR_AS(kOutputSrc, "ERROR", "%s", "mScrnBeginPaint deleted pixwindow");
        return before;
    }
    // Nested calls share the DC of the outermost one, and a record made for a given DC has no
    // window to ask.
    if (before > 0 || px->dc || !px->window) return before;
    px->dc = px->clientArea ? GetDC(px->window) : GetWindowDC(px->window);
    if (!px->dc) return before;
    // A DC got again may have the handle of the one given back, never its state.
    Forget(px);
    if (!noPalette) ZrSelectCubePalette(px);
    // The DC has its own pen and brush at this point. Clearing the saved handles lets the first
    // selection record them.
    px->savedPen = nullptr;
    px->savedBrush = nullptr;
    // GDI works with a copy of the region, so the record goes on owning px->clip and can select it
    // again into the next DC.
    if (px->clip) SelectClipRgn(px->dc, px->clip);
    return before;
}

int ZrAcquirePxDC(PixWindowRec* px) { return mScrnBeginPaint(px, 0); }

// Gives the DC back whatever the use count is, and leaves the count alone. Releases still
// outstanding then find no DC and only count down. Records made for a given DC have no window and
// are left untouched.
void ZrGiveBackPxDC(PixWindowRec* px)
{
    if (!px || !px->window || !px->dc) return;
    RestoreSavedPen(px);
    RestoreSavedBrush(px);
    DeselectOwnObjects(px);
    SelectClipRgn(px->dc, nullptr);
    ReleaseDC(px->window, px->dc);
    px->dc = nullptr;
}

void ZrReleasePxDC(PixWindowRec* px)
{
    if (!px) return;
    int before = px->dcUseCount--;
    // Only the step from 1 to 0 gives the DC back. The record's pen and brush survive it, so the
    // next acquisition can select them again without making new ones.
    if (before != 1 || !px->dc || !px->window) return;
    RestoreSavedPen(px);
    RestoreSavedBrush(px);
    SelectClipRgn(px->dc, nullptr);
    ReleaseDC(px->window, px->dc);
    px->dc = nullptr;
}

// ---- Accessors ----

static PixWindowPageSizeFn gPageSize = nullptr;

void SetPixWindowPageSizeFn(PixWindowPageSizeFn fn) { gPageSize = fn; }

// Takes the first source that applies: the window's client area, the page bitmap, the installed
// page size function, then the DC's resolution converted to logical units. Negative results become
// 0.
static double DeviceSize(PixWindowRec* px, bool width)
{
    if (px->window) {
        RECT r;
        if (!GetClientRect(px->window, &r)) return 0;
        double v = width ? r.right - r.left : r.bottom - r.top;
        return v < 0 ? 0 : v;
    }
    if (px->pages) {
        double v = width ? MemBmpPagesWidth(px->pages) : MemBmpPagesHeight(px->pages);
        return v < 0 ? 0 : v;
    }
    if (!px->dc) return 0;
    double w = 0, h = 0;
    if (gPageSize && gPageSize(px, &w, &h)) return std::max(0.0, width ? w : h);
    POINT p = {GetDeviceCaps(px->dc, HORZRES), GetDeviceCaps(px->dc, VERTRES)};
    DPtoLP(px->dc, &p, 1);
    double v = width ? p.x : p.y;
    return v < 0 ? 0 : v;
}

double PixWindowWidth(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "PixWindowWidth");
        return 0;
    }
    return DeviceSize(px, true);
}

double PixWindowHeight(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "PixWindowHeight");
        return 0;
    }
    return DeviceSize(px, false);
}

void* PixWindowData(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "PixWindowData");
        return nullptr;
    }
    return px->data;
}

ZrWidget GetPixWindowWidget(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "GetPixWindowWidget");
        return nullptr;
    }
    return ToWidget(px->window);
}

// Works with or without a current DC: an existing one is used as it is, otherwise one is borrowed
// without selecting the palette. Returns 0 if there is no DC, and that 0 is not remembered, so the
// next call asks again.
static int CapsOfCurrentDC(PixWindowRec* px, int index)
{
    if (!px) return 0;
    // A window's logical pixels per inch are the system's, fixed for the process (it is not
    // aware of monitors' own): asked for every shape a drawing loads, they are taken once
    // rather than through a DC got and given back each time.
    static int logPixels[2] = {0, 0};
    const int logIndex = index == LOGPIXELSX ? 0 : index == LOGPIXELSY ? 1 : -1;
    if (px->window && logIndex >= 0 && logPixels[logIndex] > 0) return logPixels[logIndex];
    mScrnBeginPaint(px, 1);
    int v = px->dc ? GetDeviceCaps(px->dc, index) : 0;
    ZrReleasePxDC(px);
    if (px->window && logIndex >= 0 && v > 0) logPixels[logIndex] = v;
    return v;
}

int PixWindowBitsPerPixel(PixWindowRec* px) { return CapsOfCurrentDC(px, BITSPIXEL); }
int PixWindowPlanes(PixWindowRec* px) { return CapsOfCurrentDC(px, PLANES); }
int PixWindowLogPixelsX(PixWindowRec* px) { return CapsOfCurrentDC(px, LOGPIXELSX); }
int PixWindowLogPixelsY(PixWindowRec* px) { return CapsOfCurrentDC(px, LOGPIXELSY); }
int PixWindowIs8Bit(PixWindowRec* px) { return px && DepthOf(px) == 8; }

void PixWindowUsePaletteBrushes(PixWindowRec* px)
{
    if (px) px->paletteBrushes = 1;
}

void PixWindowRefreshBackground(PixWindowRec* px, ZrWidget window)
{
    if (px && window) px->bgBrush = ClassBackgroundBrush(ToHwnd(window));
}

// Returns the length of one horizontal logical unit in metres, or 0 without a DC or for a mapping
// it cannot measure. Callers have to handle the 0.
double LogicalUnitInMeter(PixWindowRec* px)
{
    if (!px || !px->dc) return 0;
    HDC dc = px->dc;
    int mode = GetMapMode(dc);
    switch (mode) {
    case MM_TEXT:
        return 0.0254 / GetDeviceCaps(dc, LOGPIXELSX);
    case MM_LOMETRIC:
        return 0.0001;
    case MM_HIMETRIC:
        return 0.00001;
    case MM_LOENGLISH:
        return 0.000254;
    case MM_HIENGLISH:
        return 0.0000254;
    case MM_TWIPS:
        return 0.0254 / 1440;
    case MM_ISOTROPIC:
        zprintf("  LogicalUnitInMeter: MM_ISOTROPIC is not handled\n");
        return 0;
    case MM_ANISOTROPIC: {
        SIZE ve;
        GetViewportExtEx(dc, &ve);
        POINT p = {ve.cx, ve.cy};
        DPtoLP(dc, &p, 1);
        if (p.x == 0) return 0;
        // Viewport pixels over dpi give inches, then metres, shared among the logical units they
        // cover. With zero origins, 96 pixels at 96 dpi covering 1440 units give 0.0254 / 1440,
        // the same as MM_TWIPS.
        return double(ve.cx) / GetDeviceCaps(dc, LOGPIXELSX) * 0.0254 / p.x;
    }
    default:
        zprintf("  LogicalUnitInMeter %d Va för map mode sa du?\n", mode);
        return 0;
    }
}

// ---- Drawing state ----

void ScrnSetPx3(PixWindowRec* px, int lineType, rgb lineColor, rgb fillColor)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetPx3");
        return;
    }
    px->lineType = lineType;
    px->lineColor = LowColorLine(px, lineColor);
    px->fillColor = LowColorFill(px, fillColor);
}

void ScrnSetPx3(PixWindowRec* px, int lineType, int lineWidth, rgb lineColor, rgb fillColor)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetPx3");
        return;
    }
    ScrnSetPx3(px, lineType, lineColor, fillColor);
    px->lineWidth = lineWidth;
}

void ScrnSetPx2(PixWindowRec* px, int lineType, rgb lineColor)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetPx2");
        return;
    }
    px->lineType = lineType;
    px->lineColor = LowColorLine(px, lineColor);
}

void ScrnSetPx2(PixWindowRec* px, int lineType, int lineWidth, rgb lineColor)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetPx2");
        return;
    }
    ScrnSetPx2(px, lineType, lineColor);
    px->lineWidth = lineWidth;
}

void ScrnSetLineType(PixWindowRec* px, int lineType)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetLineType");
        return;
    }
    px->lineType = lineType;
}

// Chooses between the dash pattern and a solid line by the pattern's real length. Only the pointer
// to the dashes is stored, so the array must stay valid as long as lines of type 11 are drawn.
void ScrnSetLineType(PixWindowRec* px, double patternLength, int dashCount,
                     const double* dashLengths, double scale)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetLineType");
        return;
    }
    // A window pixel window holds no DC between calls; the measure needs one.
    mScrnBeginPaint(px, 1);
    double v = scale * patternLength * LogicalUnitInMeter(px);
    ZrReleasePxDC(px);
    // Patterns up to 3 mm become solid. In twips, 200 units are 0.0035 m and keep their dashes,
    // while 100 units are 0.0018 m and do not. The second test makes a length equal to the limit
    // but for rounding count as not longer.
    if (v > 0.003 && std::fabs(v - 0.003) >= 1e-10) {
        px->lineType = 11;
        px->dashCount = dashCount;
        px->dashLengths = dashLengths;
        px->dashScale = scale;
    } else {
        px->lineType = 1;
    }
}

void ScrnSetLineColor(PixWindowRec* px, rgb color)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetLineColor");
        return;
    }
    px->lineColor = LowColorLine(px, color);
}

void ScrnSetFillColor(PixWindowRec* px, rgb color)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetFillColor");
        return;
    }
    px->fillColor = LowColorFill(px, color);
}

void ScrnSetDrawMode(PixWindowRec* px, int drawMode)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetDrawMode");
        return;
    }
    px->drawMode = drawMode;
}

void ScrnSetLineWidth(PixWindowRec* px, int width)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnSetLineWidth");
        return;
    }
    px->lineWidth = width;
}

// ---- Pens, brushes and text colours ----

void DoPxDrawMode(PixWindowRec* px)
{
    if (!px || !px->dc) return;
    int rop = px->drawMode == 2                          ? R2_COPYPEN
              : (px->drawMode == 0 || px->drawMode == 1) ? R2_NOTXORPEN
                                                         : R2_WHITE;
    bool known = Knows(px);
    if (known && px->knownRop == rop) return;
    SetROP2(px->dc, rop);
    if (known) px->knownRop = rop;
}

namespace {

// The pens of the line types.
struct LineTypeRow {
    int style;
    int width;  // -1: the pixel window's line width
    bool transparent;
};
// Indexed by line type, so the order of the rows is fixed. Fixed widths are hundredths of a
// millimetre, as PxWidthToDevice reads them: 50 is 0.5 mm. Styles -1 and -2 are markers and must
// not reach MakePxPen.
const LineTypeRow kLineTypes[] = {
    {-1, 0, false},              // 0: no line
    {kPenSolid, -1, false},      // 1
    {kPenDot, 9, true},          // 2
    {kPenSolid, 50, false},      // 3
    {kPenSolid, 9, false},       // 4
    {-2, 0, false},              // 5: not a line type
    {kPenSolid, 70, false},      // 6
    {kPenDot, -1, true},         // 7
    {kPenDashDot, -1, true},     // 8
    {kPenDashDotDot, -1, true},  // 9
    {kPenDash, -1, true},        // 10
    {kPenUser, -1, true},        // 11
};

}  // namespace

void DoPxLineType(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "DoPxLineType");
        return;
    }
    if (!px->dc) return;
    // Selecting our pen keeps the saved pen, so it is put back only where nothing is selected.
    int type = px->lineType;
    if (type == 0) {
        // No line still needs a selection, because shapes drawn next would otherwise be outlined
        // with whatever pen the DC has.
        SelectPen(px, static_cast<HPEN>(GetStockObject(NULL_PEN)));
        return;
    }
    // The range is tested before the table is read; the order of the conditions keeps the index
    // valid.
    if (type < 0 || type > 11 || kLineTypes[type].style == -2) {
        ZR_IMPOSSIBLE_AS(kSrc);
        RestoreSavedPen(px);
        DoPxDrawMode(px);
        return;
    }
    const LineTypeRow& row = kLineTypes[type];
    // The gaps between dashes then show what lies beneath instead of being filled with the
    // background colour.
    if (row.transparent) SetBkMode(px->dc, TRANSPARENT);
    int width = row.width < 0 ? px->lineWidth : row.width;
    DoPxPen(px, row.style, width, px->dashCount, px->dashLengths, px->dashScale);
    DoPxDrawMode(px);
}

// Turns hundredths of a millimetre into logical units of the DC, cut to a whole number. Width 18
// at 96 dpi with ratio 1 is 0.68 and becomes 0, the one-pixel pen; at 300 dpi under twips it is 18
// / 100000 / 0.0254 * 300 * 4.8, which becomes 10.
int PxWidthToDevice(PixWindowRec* px, int width)
{
    if (!px || !px->dc) return 0;
    bool known = Knows(px);
    double r = known && gKnownUnit.px == px ? gKnownUnit.ratio : 0;
    if (r <= 0) {
        SIZE ve, we;
        GetViewportExtEx(px->dc, &ve);
        GetWindowExtEx(px->dc, &we);
        // Logical units to a device pixel, not rounded: a printer's 300 dpi under twips is 4.8,
        // and one finer than twips (2400 dpi) less than one, where a rounded ratio drew hairlines.
        r = ve.cx == 0 ? 1.0 : std::fabs(double(we.cx) / ve.cx);
        if (known) gKnownUnit = {px, r};
    }
    int dpi = known && px->knownDpi ? px->knownDpi : GetDeviceCaps(px->dc, LOGPIXELSX);
    if (known) px->knownDpi = dpi;
    return int(width / 100.0 / 1000.0 * dpi * r / 0.0254);
}

// The same calculation for the screen with a ratio of 1, needing no record: 100, or 1 mm, at 96
// dpi is 3.78 and gives 3. If the dpi cannot be read the result is 0 and the next call tries
// again.
int ZrScreenPenWidth(int lineweight)
{
    // The screen's logical pixels per inch are fixed for the process.
    static int dpi = 0;
    if (dpi <= 0) {
        HDC screen = GetDC(nullptr);
        dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
        if (screen) ReleaseDC(nullptr, screen);
        if (dpi <= 0) return 0;
    }
    return int(lineweight / 100.0 / 1000.0 * dpi / 0.0254);
}

// Holds nest by counting, and only the outermost one starts with nothing known. While held, pens,
// brushes, raster mode, fill mode and mapping of the DC must not be changed behind these
// functions, or a needed GDI call will be left out.
void ZrHoldPxState(PixWindowRec* px)
{
    if (px && px->held++ == 0) Forget(px);
}

void ZrReleasePxState(PixWindowRec* px)
{
    // Without a hold this does nothing, so the count never goes below zero. After the last release
    // others may change the DC, hence nothing stays known.
    if (px && px->held > 0 && --px->held == 0) Forget(px);
}

namespace {

// The colour of the pen for the pixel window's line colour: 1 with *color, 0 for no line, -1 for
// a colour kind that cannot be.
int PenColor(PixWindowRec* px, COLORREF* color)
{
    rgb line = px->lineColor;
    switch (GetRgbKind(line)) {
    case RgbKindNone:
        return 0;
    case RgbKindForeground:
        *color = 0;
        return 1;
    case RgbKindBackground:
    case RgbKindShade:
        *color = GetSysColor(COLOR_WINDOW);
        return 1;
    case RgbKindExplicit: {
        rgb c = gBlackAndWhite ? GetIndexColor(1) : line;
        int r = GetRgbRed(c), g = GetRgbGreen(c), b = GetRgbBlue(c);
        // Gamma correction of lines is applied only for developers, and after the black and white
        // replacement.
        if (IsDeveloper()) {
            r = ApplyGamma(r, gGamma[0]);
            g = ApplyGamma(g, gGamma[1]);
            b = ApplyGamma(b, gGamma[2]);
        }
        if (DepthOf(px) == 8)
            *color = PALETTEINDEX(ZrCubeColorIndex(MakeRgb(r, g, b)));
        else
            *color = RGB(r, g, b);
        return 1;
    }
    default:
        return -1;
    }
}

}  // namespace

void DoPxPen(PixWindowRec* px, int penStyle, int width, int dashCount, const double* dashLengths,
             double scale)
{
    if (!px || !px->dc) return;
    int w = PxWidthToDevice(px, width);
    COLORREF color = 0;
    switch (PenColor(px, &color)) {
    // A line colour of none selects the null pen and leaves the record's own pen and the memo
    // alone, so the next coloured line can reuse them.
    case 0:
        SelectPen(px, static_cast<HPEN>(GetStockObject(NULL_PEN)));
        return;
    case 1:
        break;
    default:
        ZR_IMPOSSIBLE_AS(kSrc);
        RestoreSavedPen(px);
        return;
    }
    MakePxPen(px, penStyle, w, color, dashCount, dashLengths, scale);
}

// Returns 1 if lines of the current state are plain one-pixel solid lines in a window whose device
// and logical coordinates are the same, with their colour and the drawing area's size. The outputs
// are written only on 1. At 96 dpi width 18 qualifies, while line type 3 with width 50 is one unit
// wide and does not.
int ZrPxThinSolidLines(PixWindowRec* px, uint32_t* colour, int* width, int* height)
{
    if (!px || !px->window || px->pages || px->deviceFlag || px->metafile || px->image ||
        px->deleted || px->drawMode != 2 || DepthOf(px) <= 8)
        return 0;
    const int type = px->lineType;
    if (type < 0 || type > 11 || kLineTypes[type].style != kPenSolid) return 0;
    ZrAcquirePxDC(px);
    int thin = 0;
    COLORREF color = 0;
    RECT r {};
    POINT viewport {}, window {};
    // MM_TEXT with both origins at zero means that logical coordinates are pixel coordinates
    // without any shift.
    if (px->dc && GetMapMode(px->dc) == MM_TEXT && GetViewportOrgEx(px->dc, &viewport) &&
        GetWindowOrgEx(px->dc, &window) && !viewport.x && !viewport.y && !window.x && !window.y &&
        PenColor(px, &color) == 1) {
        const int w = kLineTypes[type].width < 0 ? px->lineWidth : kLineTypes[type].width;
        // A pen of width 0 is the one-pixel cosmetic pen.
        if (PxWidthToDevice(px, w) <= 0) {
            if (px->clientArea)
                GetClientRect(px->window, &r);
            else if (GetWindowRect(px->window, &r))
                r = {0, 0, r.right - r.left, r.bottom - r.top};
            thin = r.right > 0 && r.bottom > 0;
        }
    }
    ZrReleasePxDC(px);
    if (!thin) return 0;
    *colour = color;
    *width = r.right;
    *height = r.bottom;
    return 1;
}

// True for types 1, 3, 4 and 6. A null record counts as type 0, no line, and gives 0.
int ZrPxLineTypeIsSolid(const PixWindowRec* px)
{
    const int type = px ? px->lineType : 0;
    return type > 0 && type <= 11 && kLineTypes[type].style == kPenSolid ? 1 : 0;
}

void DoPxFillColor(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "DoPxFillColor");
        return;
    }
    if (!px->dc) return;
    if (!Knows(px) || px->knownFillMode != ALTERNATE) {
        SetPolyFillMode(px->dc, ALTERNATE);
        if (Knows(px)) px->knownFillMode = ALTERNATE;
    }
    // As with pens, the saved brush is put back only where nothing is selected.
    HBRUSH chosen = nullptr;
    HBRUSH replaced = nullptr;
    bool replacedKept = false;
    // Read now, because px->keyedBrushColor is overwritten below when a new brush is chosen, while
    // the old brush has to be retired under its own colour.
    COLORREF replacedColor = px->keyedBrushColor;
    switch (GetRgbKind(px->fillColor)) {
    case RgbKindNone:
        // No fill leaves px->fillBrush as it is, so going back to the same explicit colour needs
        // no new brush.
        px->selFillBrush = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
        SelectBrush(px, px->selFillBrush);
        return;
    case RgbKindForeground:
        chosen = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        break;
    case RgbKindBackground:
        chosen = px->bgBrush;
        break;
    case RgbKindShade:
        chosen = px->lightBrush;
        break;
    case RgbKindExplicit: {
        COLORREF color = ExplicitBrushColor(px);
        // The colour is trusted only if the fill brush is also the keyed one; for another brush in
        // px->fillBrush the recorded colour says nothing.
        if (px->fillBrush && px->fillBrush == px->keyedBrush && px->keyedBrushColor == color) {
            chosen = px->fillBrush;
            break;
        }
        HBRUSH brush = TakeKeptBrush(px, color);
        if (!brush) brush = CreateSolidBrush(color);
        replaced = px->fillBrush;
        // Only a brush whose colour is recorded can be kept for reuse; another one is deleted
        // below.
        replacedKept = replaced && replaced == px->keyedBrush;
        px->fillBrush = brush;
        px->keyedBrush = brush;
        px->keyedBrushColor = color;
        chosen = brush;
        break;
    }
    default:
        ZR_IMPOSSIBLE_AS(kSrc);
        RestoreSavedBrush(px);
        DoPxDrawMode(px);
        return;
    }
    px->selFillBrush = chosen;
    // A brush that could not be created leaves this null, and the DC goes back to its saved brush.
    if (chosen)
        SelectBrush(px, chosen);
    else
        RestoreSavedBrush(px);
    // Done only after the selection above, when the replaced brush is no longer in the DC and can
    // be deleted.
    if (replaced && replacedKept)
        RetireBrush(px, replaced, replacedColor);
    else if (replaced)
        DeleteObject(replaced);
    DoPxDrawMode(px);
}

HBRUSH__* GetPxFillBrush(PixWindowRec* px, rgb color, int* temporary)
{
    if (temporary) *temporary = 0;
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "GetPxFillBrush");
        return nullptr;
    }
    switch (GetRgbKind(color)) {
    case RgbKindNone:
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case RgbKindForeground:
        return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    case RgbKindBackground:
        return px->bgBrush;
    case RgbKindShade:
        return px->lightBrush;
    case RgbKindExplicit:
        // This brush is new on each call and the caller has to delete it. The brushes of the other
        // kinds are shared and must not be deleted, which the 0 tells.
        if (temporary) *temporary = 1;
        return MakeExplicitBrush(px);
    default:
        ZR_IMPOSSIBLE_AS(kSrc);
        return nullptr;
    }
}

void DoPxTextColor(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "DoPxTextColor");
        return;
    }
    if (!px->dc) return;
    int kind = GetRgbKind(px->lineColor);
    COLORREF color = 0;
    // In black and white printing each kind except none is written in the window text colour.
    if (gBlackAndWhite && kind != RgbKindNone) {
        color = GetSysColor(COLOR_WINDOWTEXT);
    } else {
        switch (kind) {
        case RgbKindNone:
            // With no colour the DC keeps both its text colour and its raster mode.
            return;
        case RgbKindForeground:
            color = GetSysColor(COLOR_WINDOWTEXT);
            break;
        case RgbKindBackground:
            if (!px->window)
                color = 0;
            else
                color =
                    GetSysColor(gWidgetHooks.isCanvas && gWidgetHooks.isCanvas(ToWidget(px->window))
                                    ? COLOR_WINDOW
                                    : COLOR_BTNFACE);
            break;
        case RgbKindShade:
            color = RgbToColorRef(px->lightColor);
            break;
        case RgbKindExplicit:
            color = RgbToColorRef(px->lineColor);
            break;
        default:
            ZR_IMPOSSIBLE_AS(kSrc);
            DoPxDrawMode(px);
            return;
        }
    }
    SetTextColor(px->dc, color);
    DoPxDrawMode(px);
}

// ---- Process-wide switches ----

void SetBlackAndWhitePrint(int flag) { gBlackAndWhite = flag; }
int IsBlackAndWhitePrint() { return gBlackAndWhite; }
void ScrnSetOutlineOnly(int flag) { gOutlineOnly = flag; }
int ScrnGetOutlineOnly() { return gOutlineOnly; }
void ScrnSetForcedFill(int flag) { gForcedFill = flag; }
int ScrnGetForcedFill() { return gForcedFill; }
// The reciprocal is stored: a gamma of 2 becomes the exponent 0.5, which brightens the middle
// tones.
void SetGammaRed(double gamma) { gGamma[0] = 1.0 / gamma; }
void SetGammaGreen(double gamma) { gGamma[1] = 1.0 / gamma; }
void SetGammaBlue(double gamma) { gGamma[2] = 1.0 / gamma; }
double GetGammaExponent(int channel) { return channel >= 0 && channel < 3 ? gGamma[channel] : 1.0; }

// Saves the exponents and sets them to 1. Suspensions do not nest: a second call returns early,
// since it would otherwise save the neutral values over the real ones, and one RestoreGamma ends
// them all.
void SuspendGamma()
{
    bool nothingSaved = gSavedGamma[0] == 0 && gSavedGamma[1] == 0 && gSavedGamma[2] == 0;
    if (!nothingSaved) return;
    for (int i = 0; i < 3; ++i) {
        if (gSavedGamma[i] == 0) gSavedGamma[i] = gGamma[i];
        gGamma[i] = 1.0;
    }
}

// Restores only what was saved, so a call without a suspension changes nothing. An exponent set
// during a suspension is replaced by the saved one.
void RestoreGamma()
{
    for (int i = 0; i < 3; ++i) {
        if (gSavedGamma[i] != 0) gGamma[i] = gSavedGamma[i];
        gSavedGamma[i] = 0;
    }
}

// ---- Pixel-window pool ----

// The pool reports under the widget registry's name, where it used to live.
constexpr char kPoolSource[] = "kernel/arch/win32/sysdep/widget";
static std::unordered_map<HWND, PixWindowRec*>* gPxPool;
static ZrPxReleasedFn gPxReleased;

void ZrSetPxReleasedListener(ZrPxReleasedFn listener) { gPxReleased = listener; }

// May be called repeatedly; an existing pool and its records are kept. Until the first call
// ZrPutPxPool stores nothing and ZrGetPxWindow returns null.
void ZrInitPxPool()
{
    if (!gPxPool) gPxPool = new std::unordered_map<HWND, PixWindowRec*>(4);
}

static void ReleasePooled(PixWindowRec* px)
{
    // A DC held by a drawing call goes back to the window first; the window is cleared so that
    // the deletion does not come back to the pool.
    if (gPxReleased) gPxReleased(px);
    ZrGiveBackPxDC(px);
    px->window = nullptr;
    ZrClearPixWindow(px);
}

void ZrExitPxPool()
{
    if (!gPxPool) return;
    // The map must not change during this loop. ReleasePooled clears each record's window before
    // deleting it, so the deletion does not call ZrDeleteFromPxPool and erase entries here.
    for (auto& [window, px] : *gPxPool) ReleasePooled(px);
    delete gPxPool;
    gPxPool = nullptr;
}

void ZrDeleteFromPxPool(ZrWidget widget)
{
    if (!widget) {
        ZR_NIL_PTR_AS(kPoolSource, "ZrDeleteFromPxPool");
        return;
    }
    if (!gPxPool) return;
    auto it = gPxPool->find(ToHwnd(widget));
    if (it == gPxPool->end()) return;
    PixWindowRec* px = it->second;
    // The record's pointer is taken before the entry goes, as erasing invalidates the iterator.
    // Erasing before the release means a lookup from the listener no longer finds the dying
    // record.
    gPxPool->erase(it);
    ReleasePooled(px);
}

void ZrPutPxPool(ZrWidget widget, PixWindowRec* px)
{
    if (!widget) {
        ZR_NIL_PTR_AS(kPoolSource, "ZrPutPxPool");
        return;
    }
    if (!gPxPool) return;
    auto it = gPxPool->find(ToHwnd(widget));
    if (it != gPxPool->end()) {
        // Putting the same record again is only reported. Releasing the old entry, as is done for
        // a different record, would here destroy the record being put.
        if (it->second == px) {
            if (gWidgetHooks.print) gWidgetHooks.print(widget);
            ZR_ERROR_AS(kPoolSource, "ERROR", "ZrPutPxPool: widget and px already in PxPool 0x%x",
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(widget)));
            return;
        }
        ZrDeleteFromPxPool(widget);
    }
    (*gPxPool)[ToHwnd(widget)] = px;
}

// Creates a record on first use. It enters the pool by itself, through InitPixWindow and
// ZrPutPxPool, so the next call finds it; its data pointer is null.
PixWindowRec* ZrGetPxWindow(ZrWidget window)
{
    if (!gPxPool) return nullptr;
    auto it = gPxPool->find(ToHwnd(window));
    if (it != gPxPool->end()) return it->second;
    return PixWindow(nullptr, window);
}

// Unlike ZrGetPxWindow, asking here never creates a record.
int ZrHasPxWindow(ZrWidget widget) { return gPxPool && gPxPool->count(ToHwnd(widget)) ? 1 : 0; }
