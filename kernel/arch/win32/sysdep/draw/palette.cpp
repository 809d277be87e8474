// Colours, the colour-cube palette of 8-bit screens and the off-screen drawing surfaces.
#include "kernel/arch/win32/sysdep/draw/palette.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/win32draw.h"

// Supplies colours and off-screen surfaces to the Win32 drawing code. Named colours live in a
// table that is filled once and dropped by ZrFreeColors; the 8-bit palette is made on first use
// and shared by the functions that select it. Off-screen bitmaps come as plain memory bitmaps, as
// a store that collects them page by page, and as pixel windows registered in a side table. Each
// surface remembers the bitmap its DC held at first, because GDI needs that one selected back
// before the surface's own can be deleted. The two screen depth flags are 0 until
// ZrInitScreenDepth has read a device context.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/palette");

namespace {

const char* const kColorSrc = "kernel/arch/win32/sysdep/color";
const char* const kMemSrc = "kernel/arch/win32/sysdep/mem";
const char* const kPixwinSrc = "kernel/arch/win32/sysdep/pixwin";

constexpr int kCubeEntries = 216;
// The entry right after the cube, whose own indices run from 0 to 215.
constexpr int kReservedIndex = 216;

bool gColorsInitDone = false;
// Null before ZrInitWindowsColor and after ZrFreeColors; lookups then find nothing.
std::unordered_map<std::string, COLORREF>* gNamedColors = nullptr;

HPALETTE gCubePalette = nullptr;
// Cube index constants, 0 until the palette is made.
int gCubeSteps = 0, gCubeRedMul = 0, gCubeGreenMul = 0, gCubeBlueMul = 0, gCubeBase = 0;

// Memory pixel windows compatible with a window, with the bitmap their DC held before.
std::unordered_map<PixWindowRec*, HBITMAP>* gCompatTable = nullptr;

rgb SysColor(int index) { return ZrColorRefToRgb(GetSysColor(index)); }

// Returns the LOGPALETTE as raw bytes, since its entry array has a variable length, and sets the
// cube constants that ZrCubeColorIndex uses.
std::vector<uint8_t> MakeCubeLogPalette()
{
    std::vector<uint8_t> block(sizeof(LOGPALETTE) + (kCubeEntries + 1) * sizeof(PALETTEENTRY));
    LOGPALETTE* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = kCubeEntries + 1;
    PALETTEENTRY* e = lp->palPalEntry;
    // Red varies slowest and blue fastest, in levels 51 apart: i 5, j 0, k 2 is entry 182 with the
    // colour (255, 0, 102).
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k)
                e[36 * i + 6 * j + k] = {BYTE(i * 51), BYTE(j * 51), BYTE(k * 51), 0};
    // PC_RESERVED is what lets AnimatePalette change this entry later; the cube entries lack the
    // flag and stay fixed.
    e[kReservedIndex] = {255, 255, 255, PC_RESERVED};
    // The highest level, not the number of levels: each channel has six, 0 to 5.
    gCubeSteps = 5;
    gCubeRedMul = 36;
    gCubeGreenMul = 6;
    gCubeBlueMul = 1;
    gCubeBase = 0;
    return block;
}

}  // namespace

// Owns its pages: current is the one being drawn, or null between MemBmpPagesEnd and the next
// begin, and finished holds the completed ones in order. The pixel window is only borrowed and is
// used again for each new page, so it must stay valid while pages are begun.
struct MemBmpPages {
    PixWindowRec* px;
    int32_t width;
    int32_t height;
    ZrMemBmpRec* current;
    std::vector<ZrMemBmpRec*> finished;
};

// ---- System colours ----

rgb ZrColorRefToRgb(uint32_t colorRef)
{
    // A COLORREF keeps red in its low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return MakeRgb(GetRValue(colorRef), GetGValue(colorRef), GetBValue(colorRef));
}
rgb ZrGetBtnHighlightColor() { return SysColor(COLOR_BTNHIGHLIGHT); }
rgb ZrGetBtnShadowColor() { return SysColor(COLOR_BTNSHADOW); }
rgb ZrGet3DDkShadowColor() { return SysColor(COLOR_3DDKSHADOW); }
rgb ZrGetBtnFaceColor() { return SysColor(COLOR_BTNFACE); }
rgb ZrGetWindowColor() { return SysColor(COLOR_WINDOW); }
rgb ZrGetWindowTextColor() { return SysColor(COLOR_WINDOWTEXT); }
rgb ZrGetBtnTextColor() { return SysColor(COLOR_BTNTEXT); }
rgb ZrGetHighlightTextColor() { return SysColor(COLOR_HIGHLIGHTTEXT); }

// Runs once until ZrFreeColors resets it. The device context is only tested for null; the colours
// don't depend on it.
void ZrInitWindowsColor(HDC__* dc)
{
    if (gColorsInitDone) return;
    gColorsInitDone = true;
    if (!dc) {
        ZR_NIL_PTR_AS(kColorSrc, "ZrInitWindowsColor");
        return;
    }
    gNamedColors = new std::unordered_map<std::string, COLORREF>();
    static const struct {
        const char* name;
        int r, g, b;
    } kNamed[] = {
        {"LightGrey", 220, 220, 220},  {"Grey", 198, 198, 198},        {"DarkGrey", 145, 145, 145},
        {"White", 255, 255, 255},      {"LightRed", 235, 175, 175},    {"Red", 212, 151, 151},
        {"DarkRed", 210, 120, 120},    {"LightGreen", 114, 191, 134},  {"Green", 128, 163, 135},
        {"DarkGreen", 110, 135, 110},  {"LightBlue", 155, 197, 230},   {"Blue", 135, 177, 248},
        {"DarkBlue", 126, 126, 200},   {"LightYellow", 230, 231, 186}, {"Yellow", 229, 231, 164},
        {"DarkYellow", 208, 203, 115}, {"LightBrown", 211, 200, 169},  {"Brown", 192, 176, 138},
        {"DarkBrown", 172, 153, 110},  {"LightBeige", 205, 205, 180},  {"Beige", 224, 211, 175},
        {"DarkBeige", 229, 204, 133},  {"LightOrange", 238, 200, 140}, {"Orange", 245, 194, 98},
        {"DarkOrange", 220, 170, 70},  {"LightPurple", 213, 183, 229}, {"Purple", 198, 137, 229},
        {"DarkPurple", 165, 114, 191},
    };
    // ZrPutWindowsColor drops a colour while there is no table, so the table has to be made before
    // this loop.
    for (const auto& c : kNamed) ZrPutWindowsColor(c.name, RGB(c.r, c.g, c.b));
}

// Adds the name or replaces its colour; without a table the call has no effect.
void ZrPutWindowsColor(const char* name, uint32_t colorRef)
{
    if (!name) {
        ZR_NIL_PTR_AS(kColorSrc, "ZrPutWindowsColor");
        return;
    }
    if (gNamedColors) (*gNamedColors)[name] = colorRef;
}

// The match is case-sensitive. On 0 the output is left untouched; it may be null to ask only
// whether the name exists.
int ZrGetWindowsColor(const char* name, uint32_t* colorRef)
{
    if (!name || !gNamedColors) return 0;
    auto it = gNamedColors->find(name);
    if (it == gNamedColors->end()) return 0;
    if (colorRef) *colorRef = it->second;
    return 1;
}

// Accepts exactly "#RRGGBB", in either letter case: "#FF8000" gives 255, 128, 0. Anything else,
// null included, gives the default colour kind.
rgb ZrParseColorString(const char* text)
{
    rgb fallback = MakeRgbKind(RgbKindDefault);
    if (!text || std::strlen(text) != 7 || text[0] != '#') return fallback;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        char pair[3] = {text[1 + 2 * i], text[2 + 2 * i], 0};
        // Each pair must be used up entirely: two hexadecimal digits, no sign or blank.
        if (!std::isxdigit(static_cast<unsigned char>(pair[0])) ||
            !std::isxdigit(static_cast<unsigned char>(pair[1])))
            return fallback;
        channel[i] = int(std::strtol(pair, nullptr, 16));
    }
    return MakeRgb(channel[0], channel[1], channel[2]);
}

void ZrFreeColors()
{
    delete gNamedColors;
    gNamedColors = nullptr;
    // Freed, the named colours are made again by the next main window's start.
    gColorsInitDone = false;
    // The cube constants keep their values, so ZrCubeColorIndex works on unchanged, and the next
    // palette selection makes a new palette.
    if (gCubePalette) DeleteObject(gCubePalette);
    gCubePalette = nullptr;
}

// ---- Colour-cube palette ----

int ZrCubeColorIndex(rgb color)
{
    // The palette's constants; before it is made they follow the same cube.
    int steps = gCubeSteps ? gCubeSteps : 5;
    int rm = gCubeRedMul ? gCubeRedMul : 36, gm = gCubeGreenMul ? gCubeGreenMul : 6,
        bm = gCubeBlueMul ? gCubeBlueMul : 1;
    // The integer division rounds each channel down to a level, and only 255 reaches level 5. For
    // (255, 128, 0) the levels are 5, 2 and 0, so the index is 180 + 12 + 0 = 192, the entry (255,
    // 102, 0).
    return ((GetRgbRed(color) + 1) * steps / 256) * rm +
           ((GetRgbGreen(color) + 1) * steps / 256) * gm +
           ((GetRgbBlue(color) + 1) * steps / 256) * bm + gCubeBase;
}

// Call it only while gCubePalette is null, as the selecting functions do: the new handle replaces
// the old one without deleting it.
void ZrInitColormap()
{
    std::vector<uint8_t> block = MakeCubeLogPalette();
    gCubePalette = CreatePalette(reinterpret_cast<LOGPALETTE*>(block.data()));
    if (!gCubePalette)
        ZR_ERROR_AS(kColorSrc, "ASSERT", "%s",
                    "ZrInitColormap: failed to create the color palette");
}

// Returns how many entries RealizePalette remapped. 0 can mean that none changed, that the pixel
// window isn't an 8-bit one or has no DC, or that there was a failure.
int ZrSelectCubePalette(PixWindowRec* px)
{
    if (!px || px->bitsPerPixel * px->planes != 8 || px->deviceFlag || !px->dc) return 0;
    if (!gCubePalette) ZrInitColormap();
    if (!gCubePalette) return 0;
    if (!SelectPalette(px->dc, gCubePalette, FALSE))
        ZR_ERROR_AS(kColorSrc, "ERROR", "%s", "SelectPalette failed");
    UINT n = RealizePalette(px->dc);
    if (n == GDI_ERROR) {
        ZR_ERROR_AS(kColorSrc, "ERROR", "%s", "RealizePalette failed");
        return 0;
    }
    return int(n);
}

// For a bare device context: it goes by the screen depth flag instead of a pixel window's own
// depth, so it does nothing before ZrInitScreenDepth.
void ZrSetCubeColormap(HDC__* dc)
{
    if (!ZrIsPaletteScreen() || !dc) return;
    if (!gCubePalette) ZrInitColormap();
    if (!gCubePalette) return;
    if (!SelectPalette(dc, gCubePalette, FALSE))
        ZR_ERROR_AS(kColorSrc, "ERROR", "%s", "ZrSetCubeColormap: SelectPalette failed");
    if (RealizePalette(dc) == GDI_ERROR)
        ZR_ERROR_AS(kColorSrc, "ERROR", "%s", "ZrSetCubeColormap: RealizePalette failed");
}

// Without a palette this gives 0, which is also the index of the cube's black.
int ZrCubeReservedIndex() { return gCubePalette ? kReservedIndex : 0; }

void ZrSetReservedPaletteColor(int index, rgb color)
{
    if (!gCubePalette) return;
    PALETTEENTRY e = {BYTE(GetRgbRed(color)), BYTE(GetRgbGreen(color)), BYTE(GetRgbBlue(color)),
                      PC_RESERVED};
    // Pixels already drawn with this entry change colour on a palette screen without a redraw. GDI
    // ignores entries not marked PC_RESERVED, so the index should come from ZrCubeReservedIndex.
    AnimatePalette(gCubePalette, UINT(index), 1, &e);
}

// ---- Memory bitmaps ----

ZrMemBmpRec* ZrMemBmp(PixWindowRec* px, int width, int height)
{
    // Zeroed, so whatever isn't created stays null and ZrFreeMemBmp can skip it.
    ZrMemBmpRec* bmp = new ZrMemBmpRec {};
    bmp->width = width;
    bmp->height = height;
    if (px) {
        ZrAcquirePxDC(px);
        if (px->dc) {
            bmp->dc = CreateCompatibleDC(px->dc);
            bmp->bitmap = CreateCompatibleBitmap(px->dc, width, height);
            bmp->previous = static_cast<HBITMAP>(SelectObject(bmp->dc, bmp->bitmap));
            // A new compatible bitmap has no defined contents; it is filled here only when the
            // pixel window has a background brush.
            if (px->bgBrush) {
                RECT r = {0, 0, width, height};
                FillRect(bmp->dc, &r, px->bgBrush);
            }
        }
        ZrReleasePxDC(px);
    } else {
        HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        bmp->dc = CreateCompatibleDC(display);
        bmp->bitmap = CreateCompatibleBitmap(bmp->dc, width, height);
        if (display) DeleteDC(display);
        if (!bmp->bitmap)
            ZR_ERROR_AS(kMemSrc, "ASSERT",
                        "ZrMemBmp: can't create compat. bitmap hdc %d, w %d, h %d",
                        int(reinterpret_cast<intptr_t>(bmp->dc)), width, height);
        else
            bmp->previous = static_cast<HBITMAP>(SelectObject(bmp->dc, bmp->bitmap));
    }
    return bmp;
}

void ZrFreeMemBmp(ZrMemBmpRec* bmp)
{
    if (!bmp) return;
    // The order matters: GDI won't delete a bitmap that is still selected into a DC.
    if (bmp->dc && bmp->previous) SelectObject(bmp->dc, bmp->previous);
    if (bmp->bitmap) DeleteObject(bmp->bitmap);
    if (bmp->dc) DeleteDC(bmp->dc);
    delete bmp;
}

// Source and target use the same coordinates, so the bitmap is taken as a pixel-for-pixel image of
// the window, and any part of it can be restored alone.
void ZrCopyMemBmpToPixWindow(ZrMemBmpRec* bmp, PixWindowRec* px, double x, double y, float width,
                             float height)
{
    if (!bmp || !px) return;
    ZrAcquirePxDC(px);
    if (px->dc)
        BitBlt(px->dc, int(x), int(y), int(width), int(height), bmp->dc, int(x), int(y), SRCCOPY);
    ZrReleasePxDC(px);
}

// ---- Page store ----

MemBmpPages* NewMemBmpPages(PixWindowRec* px, int width, int height)
{
    MemBmpPages* store = new MemBmpPages {px, width, height, nullptr, {}};
    store->current = ZrMemBmp(px, width, height);
    return store;
}

HDC__* MemBmpPagesBegin(MemBmpPages* store)
{
    if (!store) return nullptr;
    // The first begin hands out the page made with the store, and repeats return that same page
    // until one is finished. From then on each begin discards a page that was not ended and makes
    // a new one.
    if (!store->finished.empty() || !store->current) {
        ZrFreeMemBmp(store->current);
        store->current = ZrMemBmp(store->px, store->width, store->height);
    }
    return store->current->dc;
}

void MemBmpPagesEnd(MemBmpPages* store)
{
    // A second end without a begin in between finds no current page and adds nothing.
    if (!store || !store->current) return;
    store->finished.push_back(store->current);
    store->current = nullptr;
}

int MemBmpPagesCount(MemBmpPages* store) { return store ? int(store->finished.size()) : 0; }
int MemBmpPagesWidth(MemBmpPages* store) { return store ? store->width : 0; }
int MemBmpPagesHeight(MemBmpPages* store) { return store ? store->height : 0; }

// The page still belongs to the store and lasts until FreeMemBmpPages; the caller must not free
// it.
ZrMemBmpRec* MemBmpPagesGet(MemBmpPages* store, int index)
{
    if (!store) return nullptr;
    if (index < 0 || index >= int(store->finished.size())) {
        ZR_ERROR_AS(kMemSrc, "ERROR", "%s", "index out of bounds");
        return nullptr;
    }
    return store->finished[size_t(index)];
}

void FreeMemBmpPages(MemBmpPages* store)
{
    if (!store) return;
    ZrFreeMemBmp(store->current);
    for (ZrMemBmpRec* page : store->finished) ZrFreeMemBmp(page);
    delete store;
}

// ---- Compatible memory pixel windows ----

PixWindowRec* CreateCompatibleMemPx(PixWindowRec* px, int width, int height)
{
    if (!px || !px->window) {
        ZR_NIL_PTR_AS(kPixwinSrc, "CreateCompatibleMemPx");
        return nullptr;
    }
    HDC windowDc = GetDC(px->window);
    if (!windowDc) return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width, height);
    HDC memDc = CreateCompatibleDC(windowDc);
    PixWindowRec* memPx = nullptr;
    if (bitmap && memDc) {
        // The DC's first bitmap goes into the table under the new record, which is how the
        // clearing functions recognise it and what they select back.
        HBITMAP previous = static_cast<HBITMAP>(SelectObject(memDc, bitmap));
        memPx = NewPixWindow(nullptr, nullptr, memDc, nullptr, 0);
        if (!gCompatTable) gCompatTable = new std::unordered_map<PixWindowRec*, HBITMAP>();
        (*gCompatTable)[memPx] = previous;
    } else {
        if (bitmap) DeleteObject(bitmap);
        if (memDc) DeleteDC(memDc);
    }
    // The window's DC was only needed as a model for the bitmap and the memory DC, so it is
    // returned whether or not they were made.
    ReleaseDC(px->window, windowDc);
    return memPx;
}

void ClearCompatibleMemPx(PixWindowRec* memPx)
{
    if (!memPx) {
        ZR_NIL_PTR_AS(kPixwinSrc, "ClearCompatibleMemPx");
        return;
    }
    if (!gCompatTable) return;
    auto it = gCompatTable->find(memPx);
    if (it == gCompatTable->end()) return;
    if (!memPx->dc) {
        ZR_NIL_PTR_AS(kPixwinSrc, "ClearCompatibleMemPx");
        return;
    }
    // Selecting the first bitmap back returns the one drawn into, which can then be deleted. The
    // table value has to be read before the entry is erased.
    HGDIOBJ bitmap = SelectObject(memPx->dc, it->second);
    gCompatTable->erase(it);
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(memPx->dc);
    memPx->dc = nullptr;
}

void DeleteCompatibleMemPx(PixWindowRec* memPx)
{
    if (!memPx) {
        ZR_NIL_PTR_AS(kPixwinSrc, "DeleteCompatibleMemPx");
        return;
    }
    // This must be tested before ClearCompatibleMemPx, which erases the entry. Pixel windows that
    // are not in the table are left alone.
    if (!gCompatTable || !gCompatTable->count(memPx)) return;
    ClearCompatibleMemPx(memPx);
    ZrClearPixWindow(memPx);
}

HBITMAP__* GetCompatibleMemPxBitmap(PixWindowRec* px)
{
    if (!gCompatTable || !px) return nullptr;
    auto it = gCompatTable->find(px);
    return it == gCompatTable->end() ? nullptr : it->second;
}

void FreeCompatibleMemPxTable()
{
    // Drops only the table, not the DCs and bitmaps of pixel windows still in it. Clear those
    // first, since they are no longer recognised afterwards.
    delete gCompatTable;
    gCompatTable = nullptr;
}

// ---- Screen depth ----

static int gLowColor;
static int gPalette;

int ZrIsLowColorScreen() { return gLowColor; }
int ZrIsPaletteScreen() { return gPalette; }

void ZrInitScreenDepth(HDC dc)
{
    // Only the first call counts, even one with a null device context, which leaves both flags 0.
    static bool done;
    if (done) return;
    done = true;
    if (!dc) {
        ZR_NIL_PTR_AS("kernel/arch/win32/sysdep/wgeometry", "ZrInitScreenDepth");
        return;
    }
    int bits = GetDeviceCaps(dc, BITSPIXEL);
    // The flags exclude each other: 4 bits sets low colour, 8 sets palette, and 16 or more sets
    // neither.
    gLowColor = bits < 8;
    gPalette = bits == 8;
}
