// Drawing DIBs: StretchDIBits copies, AlphaBlend of premultiplied 32-bit pictures, TransparentBlt
// with the top-left pixel's colour as key, and the white canvas for devices that cannot blend.
#include "kernel/arch/win32/sysdep/draw/dibdraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

// Chooses for each picture the way it reaches a device context. The general draw skips what the
// clip box hides, copies pictures without alpha directly, blends 32-bit ones where the device can,
// and otherwise flattens them onto a white canvas first and copies that. The keyed draw converts
// the DIB to a bitmap and falls back to the general draw when its entry point cannot be bound.
// Source rectangles arrive counted from the bottom row; the bitmap routes flip them, the direct
// copy does not. Window DCs are acquired and released in pairs around the drawing.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/dibdraw");

namespace {

// Shared by every StretchDIBits copy, including the copy of a picture flattened onto white. The
// blended and colour-keyed routes ignore it.
uint32_t gDibRasterOp = SRCCOPY;

typedef BOOL(WINAPI* AlphaBlendFn)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);
typedef BOOL(WINAPI* TransparentBltFn)(HDC, int, int, int, int, HDC, int, int, int, int, UINT);

// Each entry is looked up once; a failed lookup stays failed. The library is never freed.
struct Msimg32Binding {
    bool moduleTried = false;
    HMODULE module = nullptr;
    bool alphaTried = false;
    AlphaBlendFn alphaBlend = nullptr;
    bool transparentTried = false;
    TransparentBltFn transparentBlt = nullptr;
};
Msimg32Binding gMsimg32;

HMODULE Msimg32()
{
    if (!gMsimg32.moduleTried) {
        gMsimg32.moduleTried = true;
        gMsimg32.module = LoadLibraryA("msimg32.dll");
    }
    return gMsimg32.module;
}

AlphaBlendFn AlphaBlendEntry()
{
    if (!gMsimg32.alphaTried) {
        gMsimg32.alphaTried = true;
        if (HMODULE m = Msimg32())
            gMsimg32.alphaBlend = reinterpret_cast<AlphaBlendFn>(
                reinterpret_cast<void*>(GetProcAddress(m, "AlphaBlend")));
    }
    return gMsimg32.alphaBlend;
}

TransparentBltFn TransparentBltEntry()
{
    if (!gMsimg32.transparentTried) {
        gMsimg32.transparentTried = true;
        if (HMODULE m = Msimg32())
            gMsimg32.transparentBlt = reinterpret_cast<TransparentBltFn>(
                reinterpret_cast<void*>(GetProcAddress(m, "TransparentBlt")));
    }
    return gMsimg32.transparentBlt;
}

// Toward zero, kept inside what GDI takes.
int Trunc(double v) { return int(std::clamp(v, -1e9, 1e9)); }

struct IntRect {
    int x, y, w, h;
};
// Each field is truncated by itself, not the edges: x 10.6 with width 5.6 gives 10 and 5, so the
// right edge lands on 15 although the sum is 16.2.
IntRect Trunc(const RectValue& r)
{
    return {Trunc(r.x), Trunc(r.y), Trunc(r.width), Trunc(r.height)};
}

// Keeps the low 32 bits of a handle, so that it fits the %#x of the log messages.
unsigned Word(const void* p) { return unsigned(reinterpret_cast<uintptr_t>(p)); }

// The DIB's header locked for one operation.
class Locked {
public:
    // A null handle is not locked at all; it leaves p_ null, as a failed GlobalLock does, and the
    // bool test reports both.
    explicit Locked(DibHandle dib)
        : block_(reinterpret_cast<HGLOBAL>(dib)), p_(block_ ? GlobalLock(block_) : nullptr)
    {
    }
    ~Locked()
    {
        if (p_) GlobalUnlock(block_);
    }
    // A copy would unlock the block a second time and upset its lock count.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    BITMAPINFOHEADER* Header() const { return static_cast<BITMAPINFOHEADER*>(p_); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    HGLOBAL block_;
    void* p_;
};

bool Drawable(PixWindowRec* px) { return px && (px->dc || px->window); }

// A source rectangle counted from the bottom row, in the top-down coordinates of the bitmap made
// from the DIB (a top-down DIB counts from the top already).
RectValue FromTop(DibHandle dib, RectValue source)
{
    RectValue size;
    // A positive height marks a bottom-up DIB. With height 100, a source at y 10 and 30 high
    // becomes y = 100 - 10 - 30 = 60. If the size cannot be read, the rectangle goes through
    // unchanged.
    if (ZrGetDIBSize(dib, &size) && size.height > 0)
        source.y = double(size.height) - source.y - double(source.height);
    return source;
}

// Whether the clip box, when there is one, leaves the destination out; touching is inside.
bool OutsideClip(HDC dc, const RectValue& dest)
{
    RECT clip;
    int kind = GetClipBox(dc, &clip);
    // An empty clip region or a failed call does not count as outside, so the drawing is still
    // attempted.
    if (kind != SIMPLEREGION && kind != COMPLEXREGION) return false;
    // Negative extents mirror the picture, so the edges are sorted first: x 50 with width -20
    // covers 30 to 50.
    double left = std::min(dest.x, dest.x + dest.width);
    double right = std::max(dest.x, dest.x + dest.width);
    double top = std::min(dest.y, dest.y + dest.height);
    double bottom = std::max(dest.y, dest.y + dest.height);
    return right < clip.left || left > clip.right || bottom < clip.top || top > clip.bottom;
}

HDC MemoryDCFor(HDC dc)
{
    // A metafile DC may have no compatible memory DC; the screen's serves as the source then.
    HDC mem = CreateCompatibleDC(dc);
    return mem ? mem : CreateCompatibleDC(nullptr);
}

}  // namespace

// Returns the new operation, not the one it replaces.
uint32_t ZrSetDIBRop(uint32_t rop) { return gDibRasterOp = rop; }

void ZrSetDIBRopByName(const char* name)
{
    gDibRasterOp = name && std::strcmp(name, "SRCAND") == 0 ? SRCAND : SRCCOPY;
}

uint32_t ZrGetDIBRop() { return gDibRasterOp; }

int ZrDeviceCanBlend(HDC__* dc)
{
    if (!dc) return 0;
    // Displays are taken to blend without asking further; printers and plotters must report
    // per-pixel alpha. Every other technology answers 0, which sends 32-bit pictures through the
    // white canvas.
    switch (GetDeviceCaps(dc, TECHNOLOGY)) {
    case DT_RASDISPLAY:
        return 1;
    case DT_PLOTTER:
    case DT_RASPRINTER:
        return (GetDeviceCaps(dc, SHADEBLENDCAPS) & SB_PIXEL_ALPHA) ? 1 : 0;
    default:
        return 0;
    }
}

int ZrDIBHasAlpha(DibHandle dib)
{
    int bits = 0;
    // Goes by the bit count alone and looks at no pixel. It is also 0 when AlphaBlend could not be
    // bound, so 32-bit pictures then take the plain copy.
    return AlphaBlendEntry() && ZrGetDIBInfo(dib, nullptr, &bits) && bits == 32 ? 1 : 0;
}

int ZrCopyDIBToPixWindow(HDC__* dc, RectValue source, RectValue dest, DibHandle dib, int halftone)
{
    if (!dc || !dib) {
        ZR_NIL_PTR("ZrCopyDIBToPixWindow");
        return 0;
    }
    Locked lock(dib);
    if (!lock) return 0;
    HPALETTE halftonePalette = nullptr, previousPalette = nullptr;
    int previousMode;
    if (halftone) {
        halftonePalette = CreateHalftonePalette(dc);
        // TRUE selects the palette as a background one, so that realizing it does not take over
        // the system palette from the foreground window.
        if (halftonePalette) previousPalette = SelectPalette(dc, halftonePalette, TRUE);
        RealizePalette(dc);
        previousMode = SetStretchBltMode(dc, HALFTONE);
        // Windows asks for the brush origin to be set after choosing HALFTONE; otherwise the
        // dither pattern can be misaligned.
        SetBrushOrgEx(dc, 0, 0, nullptr);
    } else {
        previousMode = SetStretchBltMode(dc, COLORONCOLOR);
    }
    IntRect d = Trunc(dest), s = Trunc(source);
    BITMAPINFOHEADER* h = lock.Header();
    // The source rectangle goes in unflipped, since StretchDIBits itself counts y from the bottom
    // row of a bottom-up DIB.
    int lines = StretchDIBits(dc, d.x, d.y, d.w, d.h, s.x, s.y, s.w, s.h, ZrDIBBits(h),
                              reinterpret_cast<BITMAPINFO*>(h), DIB_RGB_COLORS, gDibRasterOp);
    if (previousMode) SetStretchBltMode(dc, previousMode);
    if (halftonePalette) {
        // The halftone palette has to leave the DC before it is deleted.
        if (previousPalette) SelectPalette(dc, previousPalette, TRUE);
        DeleteObject(halftonePalette);
    }
    if (lines == int(GDI_ERROR)) {
        ZrLogLastError("ZrCopyDIBToPixWindow: StretchDIBits hdcDest %#x, hDIB %#x to %d %d %d %d, "
                       "from %d %d %d %d\n",
                       Word(dc), Word(dib), d.x, d.y, d.w, d.h, s.x, s.y, s.w, s.h);
        return 0;
    }
    return 1;
}

int ZrAlphaBlendBitmap(HDC__* dc, RectValue source, RectValue dest, int alpha, HBITMAP__* bitmap)
{
    AlphaBlendFn blend = AlphaBlendEntry();
    if (!blend) return 0;
    if (!dc || !bitmap) {
        ZR_NIL_PTR("ZrAlphaBlendBitmap");
        return 0;
    }
    HDC mem = MemoryDCFor(dc);
    if (!mem) return 0;
    HGDIOBJ previous = SelectObject(mem, bitmap);
    // Clears any older error, so that the logged one belongs to the blend.
    SetLastError(0);
    // The constant alpha scales the alpha of each pixel, whose colours must already be
    // premultiplied. Without the clamp the BYTE cast would wrap, and 256 would draw nothing.
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, BYTE(std::clamp(alpha, 0, 255)), AC_SRC_ALPHA};
    IntRect d = Trunc(dest), s = Trunc(source);
    int result = 1;
    if (!blend(dc, d.x, d.y, d.w, d.h, mem, s.x, s.y, s.w, s.h, bf)) {
        ZrLogLastError("ZrAlphaBlendBitmap: hdcDest %#x, hdcSrc %#x, hbmp %#x to %d %d %d %d, from "
                       "%d %d %d %d",
                       Word(dc), Word(mem), Word(bitmap), d.x, d.y, d.w, d.h, s.x, s.y, s.w, s.h);
        result = 0;
    }
    // The bitmap belongs to the caller, who can delete it only once it is no longer selected into
    // a DC.
    SelectObject(mem, previous);
    DeleteDC(mem);
    return result;
}

int ZrAlphaBlendDIB(HDC__* dc, RectValue source, RectValue dest, int alpha, DibHandle dib)
{
    if (!ZrDIBHasAlpha(dib)) return 0;
    HBITMAP section = ZrDIBToBitmap(dib, nullptr, 0);
    if (!section) return 0;
    // The blend reads from a bitmap with y from the top, hence the flip. The temporary bitmap
    // lives only for this call.
    int result = ZrAlphaBlendBitmap(dc, FromTop(dib, source), dest, alpha, section);
    DeleteObject(section);
    return result;
}

DibHandle ZrComposeDIBOnWhite(DibHandle dib, RectValue source)
{
    // The canvas is the source rectangle's size wherever the rectangle starts, and the picture
    // is blended to its origin, so pictures cut from inside a DIB come out whole.
    int w = Trunc(std::fabs(source.width)), h = Trunc(std::fabs(source.height));
    // The product is taken in 64 bits because each side may reach 1e9. The limit of 2^26 pixels,
    // such as 8192 x 8192, keeps the byte size at 2^28 or less, which fits the DWORD below. A side
    // under one pixel truncates to 0 and is refused.
    if (!dib || w <= 0 || h <= 0 || int64_t(w) * h > (int64_t(1) << 26)) return nullptr;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    bi.bmiHeader.biSizeImage = DWORD(w) * 4 * DWORD(h);
    HDC mem = CreateCompatibleDC(nullptr);
    if (!mem) return nullptr;
    void* bits = nullptr;
    HBITMAP canvas = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    DibHandle result = nullptr;
    if (canvas && bits) {
        // All bytes 0xFF make white with alpha 255. Premultiplied red of 128 with alpha 128
        // blended over it gives red 128 + 127 = 255, green and blue 127, and alpha 255, so the
        // result stays opaque.
        std::memset(bits, 0xFF, bi.bmiHeader.biSizeImage);
        HGDIOBJ previous = SelectObject(mem, canvas);
        int ok = ZrAlphaBlendDIB(mem, source, MakeRect(0, 0, float(w), float(h)), 255, dib);
        // The canvas is taken out of the DC before it is converted and deleted; GDI does not
        // delete a selected bitmap.
        SelectObject(mem, previous);
        // The new DIB belongs to the caller, who releases it with ZrFreeDIB.
        if (ok) result = ZrBitmapToDIB(canvas, nullptr);
    }
    if (canvas) DeleteObject(canvas);
    DeleteDC(mem);
    return result;
}

int ZrDrawDIB(PixWindowRec* px, RectValue source, RectValue dest, DibHandle dib, int halftone)
{
    if (!px) {
        ZR_NIL_PTR("ZrDrawDIB");
        return 0;
    }
    if (!Drawable(px) || !dib) return 0;
    // From here every path runs down to ZrReleasePxDC; an early return would leave the DC
    // acquired.
    ZrAcquirePxDC(px);
    HDC dc = px->dc;
    int result = 0;
    if (!dc) {
        result = 0;
    } else if (OutsideClip(dc, dest)) {
        result = 1;
    } else if (!ZrDIBHasAlpha(dib)) {
        result = ZrCopyDIBToPixWindow(dc, source, dest, dib, halftone);
    } else if (ZrDeviceCanBlend(dc)) {
        result = ZrAlphaBlendDIB(dc, source, dest, 255, dib);
    } else if (DibHandle flat = ZrComposeDIBOnWhite(dib, source)) {
        // The canvas already holds just the source rectangle, so all of it is copied and the
        // original source is not applied twice.
        RectValue whole = ZrGetDIBRect(flat);
        result = ZrCopyDIBToPixWindow(dc, whole, dest, flat, halftone);
        ZrFreeDIB(flat);
    }
    ZrReleasePxDC(px);
    return result;
}

int ZrDrawDIBHalftone(PixWindowRec* px, RectValue source, RectValue dest, DibHandle dib)
{
    return ZrDrawDIB(px, source, dest, dib, 1);
}

int ZrDrawDIBTransparent(PixWindowRec* px, RectValue source, RectValue dest, DibHandle dib)
{
    if (!px) {
        ZR_NIL_PTR("ZrDrawDIBTransparent");
        return 0;
    }
    if (!Drawable(px) || !dib) return 0;
    TransparentBltFn blt = TransparentBltEntry();
    // Without TransparentBlt the picture is drawn with no colour key, so its background shows.
    if (!blt) return ZrDrawDIBHalftone(px, source, dest, dib);
    HPALETTE palette = ZrCreateDIBPalette(dib);
    HBITMAP bitmap = ZrDIBToBitmap(dib, palette, 1);
    // The palette is needed only for the conversion and can go before the bitmap is used.
    if (palette) DeleteObject(palette);
    if (!bitmap) return 0;
    ZrAcquirePxDC(px);
    HDC dc = px->dc;
    int result = 0;
    if (HDC mem = dc ? MemoryDCFor(dc) : nullptr) {
        HGDIOBJ previous = SelectObject(mem, bitmap);
        // The key is read from the converted bitmap, not from the DIB, so it is the colour as the
        // conversion left it. It is the corner of the whole picture even when the source rectangle
        // starts elsewhere.
        COLORREF key = GetPixel(mem, 0, 0);
        IntRect d = Trunc(dest), s = Trunc(FromTop(dib, source));
        SetLastError(0);
        result = 1;
        if (!blt(dc, d.x, d.y, d.w, d.h, mem, s.x, s.y, s.w, s.h, key)) {
            ZrLogLastError("TransparentBlt: hdcDest %#x, hdcSrc %#x, hbmp %#x to %d %d %d %d, from "
                           "%d %d %d %d",
                           Word(dc), Word(mem), Word(bitmap), d.x, d.y, d.w, d.h, s.x, s.y, s.w,
                           s.h);
            result = 0;
        }
        SelectObject(mem, previous);
        DeleteDC(mem);
    }
    ZrReleasePxDC(px);
    DeleteObject(bitmap);
    return result;
}

int ZrDrawDIBAt(PixWindowRec* px, RectValue* dest, DibHandle dib, int transparent)
{
    if (!px || !dest) {
        ZR_NIL_PTR("ZrDrawDIBAt");
        return 0;
    }
    RectValue size;
    if (!Drawable(px) || !ZrGetDIBSize(dib, &size)) return 0;
    // The height may be negative for a top-down DIB; the source rectangle needs the magnitude.
    float w = std::fabs(size.width), h = std::fabs(size.height);
    RectValue source = MakeRect(0, 0, w, h);
    bool widthZero = std::fabs(dest->width) < 1e-10, heightZero = std::fabs(dest->height) < 1e-10;
    // One given extent is enough for halftoning. A 64 x 32 DIB with a destination of 0 x 100 is
    // drawn 64 x 100, halftoned.
    int halftone = widthZero && heightZero ? 0 : 1;
    // Written back before drawing, so the caller has the size even if the drawing fails.
    if (widthZero) dest->width = w;
    if (heightZero) dest->height = h;
    return transparent ? ZrDrawDIBTransparent(px, source, *dest, dib)
                       : ZrDrawDIB(px, source, *dest, dib, halftone);
}
