// Window and memory-bitmap capture, half-size thumbnails, metafiles rendered to DIBs and BMP files.
#include "kernel/arch/win32/sysdep/draw/capture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/tempfile.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/capture");

namespace {

constexpr int64_t kMaxPixels = int64_t(1) << 26;

bool Printer(PixWindowRec* px) { return px->deviceFlag != 0; }

unsigned Word(const void* p) { return unsigned(reinterpret_cast<uintptr_t>(p)); }

// The drawing bitmap of a memory pixel window, out of its context while it is read: a compatible
// memory pixel window puts back the bitmap its context was made with, any other gets a 1 x 1
// stand-in, since reading a bitmap that is still selected is not defined.
class TakenOut {
public:
    explicit TakenOut(PixWindowRec* px) : dc_(px->dc)
    {
        HBITMAP standIn = GetCompatibleMemPxBitmap(px);
        if (!standIn) standIn = own_ = CreateCompatibleBitmap(dc_, 1, 1);
        if (!standIn) return;
        HGDIOBJ was = SelectObject(dc_, standIn);
        if (was && GetObjectType(was) == OBJ_BITMAP) {
            bitmap_ = static_cast<HBITMAP>(was);
        } else if (was) {
            SelectObject(dc_, was);
        }
    }
    ~TakenOut()
    {
        if (bitmap_) SelectObject(dc_, bitmap_);
        if (own_) DeleteObject(own_);
    }
    TakenOut(const TakenOut&) = delete;
    TakenOut& operator=(const TakenOut&) = delete;
    HBITMAP Bitmap() const { return bitmap_; }

private:
    HDC dc_;
    HBITMAP own_ = nullptr;
    HBITMAP bitmap_ = nullptr;
};

int gScreenFormat;
uint32_t gScreenMasks[3];

// Blue, green and red of one source pixel.
void Channels(const uint8_t* p, int format, unsigned out[3])
{
    if (format == 32 || format == 24) {
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
        return;
    }
    unsigned v = unsigned(p[0]) | unsigned(p[1]) << 8;
    out[0] = (v & 0x1F) << 3;
    if (format == 16) {
        out[1] = ((v >> 5) & 0x3F) << 2;
        out[2] = ((v >> 11) & 0x1F) << 3;
    } else {
        out[1] = ((v >> 5) & 0x1F) << 3;
        out[2] = ((v >> 10) & 0x1F) << 3;
    }
}

DibHandle RenderFrom(PixWindowRec* px, const void* source, RectValue rect, int isHandle,
                     int labelsApart)
{
    int left = int(rect.x), top = int(rect.y);
    int right = int(rect.x + rect.width), bottom = int(rect.y + rect.height);
    if (isHandle)
        return ZrPlayEnhMetaFileToDIB(px, static_cast<HENHMETAFILE>(const_cast<void*>(source)),
                                      left, top, right, bottom, labelsApart);
    return ZrPlayEnhMetaFileFileToDIB(px, static_cast<const char*>(source), left, top, right,
                                      bottom, labelsApart);
}

// Plays each record but the texts whose recorded boxes meet a box of a text already played.
int CALLBACK PlayLabelsApart(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int count,
                             LPARAM data)
{
    auto* played = reinterpret_cast<std::vector<RECT>*>(data);
    if (record->iType == EMR_EXTTEXTOUTW || record->iType == EMR_EXTTEXTOUTA) {
        const RECTL& b = reinterpret_cast<const EMREXTTEXTOUTW*>(record)->rclBounds;
        const RECT box {b.left, b.top, b.right, b.bottom};
        if (box.right > box.left && box.bottom > box.top) {
            RECT both;
            for (const RECT& r : *played)
                if (IntersectRect(&both, &r, &box)) return 1;
            played->push_back(box);
        }
    }
    PlayEnhMetaFileRecord(dc, table, record, UINT(count));
    return 1;
}

void TraceFailure(const char* outName, const void* source, int isHandle)
{
    if (isHandle)
        zprintf("    ZrCreateDIBFromEnhMetaFile >> Failed << %s %p\n", outName ? outName : "",
                source);
    else
        zprintf("    ZrCreateDIBFromEnhMetaFile >> Failed << %s %s\n", outName ? outName : "",
                source ? static_cast<const char*>(source) : "");
}

}  // namespace

DibHandle ZrCaptureWindowDIB(PixWindowRec* px, const RectValue* limit)
{
    if (!px || Printer(px) || !px->window) return nullptr;
    HDC windowDc = GetDC(px->window);
    if (!windowDc) return nullptr;
    RECT client = {};
    GetClientRect(px->window, &client);
    int w = client.right - client.left, h = client.bottom - client.top;
    if (limit) {
        w = std::min(w, int(std::clamp<double>(limit->width, -1e9, 1e9)));
        h = std::min(h, int(std::clamp<double>(limit->height, -1e9, 1e9)));
    }
    DibHandle dib = nullptr;
    if (w > 0 && h > 0) {
        HBITMAP bitmap = CreateCompatibleBitmap(windowDc, w, h);
        HDC mem = CreateCompatibleDC(windowDc);
        if (bitmap && mem) {
            HGDIOBJ previous = SelectObject(mem, bitmap);
            SetStretchBltMode(mem, COLORONCOLOR);
            StretchBlt(mem, 0, 0, w, h, windowDc, 0, 0, w, h, SRCCOPY);
            SelectObject(mem, previous);
        }
        if (mem) DeleteDC(mem);
        if (bitmap) {
            dib = ZrBitmapToDIB(bitmap, nullptr);
            DeleteObject(bitmap);
        }
    }
    ReleaseDC(px->window, windowDc);
    return dib;
}

DibHandle ZrMemPxToDIB(PixWindowRec* px)
{
    if (!px || Printer(px) || px->window || !px->dc) return nullptr;
    TakenOut taken(px);
    if (!taken.Bitmap()) {
        ZR_ERROR("ERROR", "ZrMemPxToDIB: px %#x holds no bitmap that can be read", Word(px));
        return nullptr;
    }
    return ZrBitmapToDIB(taken.Bitmap(), nullptr);
}

int ZrGetScreenPixelFormat(uint32_t* red, uint32_t* green, uint32_t* blue, int recompute)
{
    if (gScreenFormat == 0 || recompute) {
        gScreenFormat = 0;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = screen ? CreateCompatibleBitmap(screen, 1, 1) : nullptr;
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info = {};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        if (bitmap && GetDIBits(screen, bitmap, 0, 1, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                                DIB_RGB_COLORS)) {
            if (info.header.biCompression == BI_BITFIELDS) {
                GetDIBits(screen, bitmap, 0, 1, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_RGB_COLORS);
                std::memcpy(gScreenMasks, info.masks, sizeof gScreenMasks);
                int bits = std::popcount(info.masks[0] | info.masks[1] | info.masks[2]);
                gScreenFormat = info.header.biBitCount == 32 && bits == 24 ? 32 : bits;
            } else {
                std::memset(gScreenMasks, 0, sizeof gScreenMasks);
                gScreenFormat = info.header.biBitCount == 16 ? 15 : info.header.biBitCount;
            }
        }
        if (bitmap) DeleteObject(bitmap);
        if (screen) ReleaseDC(nullptr, screen);
    }
    if (red) *red = gScreenMasks[0];
    if (green) *green = gScreenMasks[1];
    if (blue) *blue = gScreenMasks[2];
    return gScreenFormat;
}

int ZrIsScreenFormatSupported()
{
    uint32_t r, g, b;
    int format = ZrGetScreenPixelFormat(&r, &g, &b, 0);
    bool none = (r | g | b) == 0;
    switch (format) {
    case 32:
        return r == 0xFF0000 && g == 0xFF00 && b == 0xFF;
    case 24:
        return none || (r == 0xFF0000 && g == 0xFF00 && b == 0xFF);
    case 16:
        return none || (r == 0xF800 && g == 0x7E0 && b == 0x1F);
    case 15:
        return none || (r == 0x7C00 && g == 0x3E0 && b == 0x1F);
    default:
        return 0;
    }
}

DibHandle ZrHalfDIBFromBits(const uint8_t* bits, int width, int height, int rowBytes, int format)
{
    int pixelBytes = format == 32 ? 4 : format == 24 ? 3 : format == 16 || format == 15 ? 2 : 0;
    if (!bits || pixelBytes == 0 || width <= 0 || height <= 0 || width % 2 || height % 2 ||
        int64_t(width) * height > kMaxPixels || rowBytes < width * pixelBytes)
        return nullptr;
    int w = width / 2, h = height / 2;
    DWORD rowSize = (DWORD(24) * DWORD(w) + 31) / 32 * 4;
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biCompression = BI_RGB;
    ih.biSizeImage = rowSize * DWORD(h);
    HGLOBAL block = GlobalAlloc(GHND, sizeof ih + ih.biSizeImage);
    if (!block) return nullptr;
    uint8_t* p = static_cast<uint8_t*>(GlobalLock(block));
    if (!p) {
        GlobalFree(block);
        return nullptr;
    }
    std::memcpy(p, &ih, sizeof ih);
    uint8_t* out = p + sizeof ih;
    for (int k = 0; k < h; ++k) {
        const uint8_t* upper = bits + size_t(height - 2 - 2 * k) * size_t(rowBytes);
        const uint8_t* lower = bits + size_t(height - 1 - 2 * k) * size_t(rowBytes);
        uint8_t* row = out + size_t(k) * rowSize;
        for (int c = 0; c < w; ++c) {
            unsigned sum[3] = {0, 0, 0}, v[3];
            for (const uint8_t* source : {upper, lower})
                for (int dx = 0; dx < 2; ++dx) {
                    Channels(source + size_t(2 * c + dx) * pixelBytes, format, v);
                    for (int i = 0; i < 3; ++i) sum[i] += v[i];
                }
            for (int i = 0; i < 3; ++i) row[3 * c + i] = uint8_t(sum[i] >> 2);
        }
    }
    GlobalUnlock(block);
    return reinterpret_cast<DibHandle>(block);
}

DibHandle ZrMemPxToHalfDIB(PixWindowRec* px)
{
    if (!ZrIsScreenFormatSupported() || !px || !px->dc) return nullptr;
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(px->dc, OBJ_BITMAP));
    BITMAP bm;
    if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return nullptr;
    if (bm.bmWidth % 2 || bm.bmHeight % 2 || int64_t(bm.bmWidth) * bm.bmHeight > kMaxPixels)
        return nullptr;
    // The bitmap's own depth decides how its bytes are read; the screen tells 5-5-5 from 5-6-5.
    int depth = bm.bmBitsPixel * bm.bmPlanes;
    int format = depth == 32 ? 32 : depth == 24 ? 24 : 0;
    if (depth == 16) format = ZrGetScreenPixelFormat(nullptr, nullptr, nullptr, 0) == 16 ? 16 : 15;
    if (format == 0) return nullptr;
    size_t size = size_t(bm.bmWidthBytes) * size_t(bm.bmHeight);
    std::vector<uint8_t> copy;
    try {
        copy.resize(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (size_t(GetBitmapBits(bitmap, LONG(size), copy.data())) != size) return nullptr;
    return ZrHalfDIBFromBits(copy.data(), bm.bmWidth, bm.bmHeight, bm.bmWidthBytes, format);
}

DibHandle ZrPlayEnhMetaFileToDIB(PixWindowRec* px, HENHMETAFILE__* metafile, int left, int top,
                                 int right, int bottom, int labelsApart)
{
    if (!px || Printer(px) || !px->dc || !metafile) return nullptr;
    int64_t w = int64_t(right) - left, h = int64_t(bottom) - top;
    if (w <= 0 || h <= 0 || w * h > kMaxPixels) return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(px->dc, int(w), int(h));
    if (!bitmap) return nullptr;
    HDC mem = CreateCompatibleDC(px->dc);
    DibHandle dib = nullptr;
    if (mem) {
        HGDIOBJ previous = SelectObject(mem, bitmap);
        RECT all = {0, 0, LONG(w), LONG(h)};
        FillRect(mem, &all, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
        RECT place = all;
        ENHMETAHEADER header;
        if (GetEnhMetaFileHeader(metafile, sizeof header, &header)) {
            double bw = double(header.rclBounds.right) - header.rclBounds.left;
            double bh = double(header.rclBounds.bottom) - header.rclBounds.top;
            // A picture without extent in one direction has no aspect to keep.
            if (bw > 0 && bh > 0) {
                double a = bw / bh, t = double(w) / double(h);
                if (t < a - 1e-10) {
                    double ph = double(w) / a;
                    place = {0, LONG(h / 2.0 - ph / 2), LONG(w), LONG(h / 2.0 - ph / 2 + ph)};
                } else if (t > a + 1e-10) {
                    double pw = double(h) * a;
                    place = {LONG(w / 2.0 - pw / 2), 0, LONG(w / 2.0 - pw / 2 + pw), LONG(h)};
                }
            }
        }
        if (labelsApart) {
            std::vector<RECT> played;
            EnumEnhMetaFile(mem, metafile, &PlayLabelsApart, &played, &place);
        } else {
            PlayEnhMetaFile(mem, metafile, &place);
        }
        SelectObject(mem, previous);
        DeleteDC(mem);
        dib = ZrBitmapToDIB(bitmap, nullptr);
    }
    DeleteObject(bitmap);
    return dib;
}

DibHandle ZrPlayEnhMetaFileFileToDIB(PixWindowRec* px, const char* fileName, int left, int top,
                                     int right, int bottom, int labelsApart)
{
    if (!px || Printer(px) || !px->dc) return nullptr;
    HENHMETAFILE metafile = ZrReadEnhMetaFile(fileName);
    if (!metafile) return nullptr;
    DibHandle dib = ZrPlayEnhMetaFileToDIB(px, metafile, left, top, right, bottom, labelsApart);
    DeleteEnhMetaFile(metafile);
    return dib;
}

DibHandle ZrRenderEnhMetaFileDIB(const void* source, RectValue rect, int isHandle, int labelsApart)
{
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (!display) return nullptr;
    DibHandle dib = nullptr;
    if (PixWindowRec* px = NewPixWindow(nullptr, nullptr, display, nullptr, 0)) {
        dib = RenderFrom(px, source, rect, isHandle, labelsApart);
        ZrClearPixWindow(px);
    }
    if (!dib) {
        if (isHandle)
            zprintf("    ZrCreateDIBFromEnhMetaFile >> Failed << %p\n", source);
        else
            zprintf("    ZrCreateDIBFromEnhMetaFile >> Failed << %s\n",
                    source ? static_cast<const char*>(source) : "");
    }
    DeleteDC(display);
    return dib;
}

int ZrCreateDIBFromEnhMetaFile(const char* outName, const void* source, RectValue rect,
                               int isHandle, int labelsApart)
{
    DibHandle dib = outName ? ZrRenderEnhMetaFileDIB(source, rect, isHandle, labelsApart) : nullptr;
    if (!dib) {
        TraceFailure(outName, source, isHandle);
        return 0;
    }
    // Written beside the old picture and moved over it only when complete; the picture is made
    // again from its source, so it is not flushed first.
    std::string fresh = std::string(outName) + ".new";
    int result = ZrSaveDIB(dib, fresh.c_str()) && ZrReplaceCopyFile(fresh.c_str(), outName) ? 1 : 0;
    if (!result) DeleteFileA(fresh.c_str());
    ZrFreeDIB(dib);
    return result;
}

int ZrCreateDIBFromEnhMetaFileName(const char* outName, const char* metaFileName, RectValue rect,
                                   int labelsApart)
{
    return ZrCreateDIBFromEnhMetaFile(outName, metaFileName, rect, 0, labelsApart);
}

int ZrCreateDIBFromEnhMetaFileHandle(const char* outName, HENHMETAFILE__* metafile, RectValue rect)
{
    return ZrCreateDIBFromEnhMetaFile(outName, metafile, rect, 1);
}

namespace {

void HeaderKind(const char* prefix, DWORD size)
{
    if (size == sizeof(BITMAPINFOHEADER))
        zprintf("%s: biSize %#x, BITMAPINFOHEADER\n", prefix, unsigned(size));
    else if (size == sizeof(BITMAPV4HEADER))
        zprintf("%s: biSize %#x, BITMAPV4HEADER\n", prefix, unsigned(size));
    else if (size == sizeof(BITMAPV5HEADER))
        zprintf("%s: biSize %#x, BITMAPV5HEADER\n", prefix, unsigned(size));
}

}  // namespace

void PrintDIBInfo(PixWindowRec* px, DibHandle dib)
{
    if (!px || !dib) {
        ZR_NIL_PTR("PrintDIBInfo");
        return;
    }
    zprintf("PrintDIBInfo: px %#x, dib %#x\n", Word(px), Word(dib));
    HGLOBAL block = reinterpret_cast<HGLOBAL>(dib);
    if (const auto* h = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block))) {
        HeaderKind("DIB", h->biSize);
        zprintf("DIB: biPlanes %d, biBitCount %d, biCompression %d\n", h->biPlanes, h->biBitCount,
                int(h->biCompression));
        GlobalUnlock(block);
    }
    if (!px->dc || px->window) return;
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    zprintf("BM: biSize %#x\n", unsigned(info.header.biSize));
    {
        TakenOut taken(px);
        zprintf("BM: px->hdc %#x, hbm %#x\n", Word(px->dc), Word(taken.Bitmap()));
        if (!taken.Bitmap()) return;
        BITMAPINFO* bi = reinterpret_cast<BITMAPINFO*>(&info);
        int result = GetDIBits(px->dc, taken.Bitmap(), 0, 1, nullptr, bi, DIB_RGB_COLORS);
        zprintf("BM; RES (%d)\n", result);
        if (info.header.biCompression == BI_BITFIELDS) {
            result = GetDIBits(px->dc, taken.Bitmap(), 0, 1, nullptr, bi, DIB_RGB_COLORS);
            zprintf("BM: RES (%d), BI_BITFIELDS %d\n", result, int(BI_BITFIELDS));
        }
    }
    HeaderKind("BM", info.header.biSize);
    zprintf("BM: biPlanes %d, biBitCount %d, biCompression %d\n", info.header.biPlanes,
            info.header.biBitCount, int(info.header.biCompression));
    if (info.header.biCompression == BI_BITFIELDS) {
        zprintf("BM: red %#x\n", unsigned(info.masks[0]));
        zprintf("BM: grn %#x\n", unsigned(info.masks[1]));
        zprintf("BM: blu %#x\n", unsigned(info.masks[2]));
    }
}

int ZrSetDesktopWallpaper(const char* fileName)
{
    return SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0,
                                 const_cast<void*>(static_cast<const void*>(fileName)),
                                 SPIF_UPDATEINIFILE);
}
