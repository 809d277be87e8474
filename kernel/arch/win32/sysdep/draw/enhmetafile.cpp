// Recording and playing enhanced metafiles through pixel windows, and metaprint.emf.
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/lasterror.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/enhmetafile");

namespace {

int32_t (*gVersionSource)();

constexpr size_t kDescriptionSize = 200;

// "Ostravend 5.60\0<description>\0\0", or "Ostravend" alone without a description; the
// caller's text is cut so that the whole fits the buffer.
std::string DescriptionBuffer(const char* description)
{
    if (!description) return std::string("Ostravend") + '\0';
    char application[64];
    if (gVersionSource)
        std::snprintf(application, sizeof application, "Ostravend %.2f", gVersionSource() / 100.0);
    else
        std::snprintf(application, sizeof application, "Ostravend");
    std::string text = application;
    size_t room = kDescriptionSize - text.size() - 3;
    text += '\0';
    text.append(description, std::min(std::strlen(description), room));
    text += '\0';
    text += '\0';
    return text;
}

HDC ReferenceDC(PixWindowRec* reference, bool* borrowed)
{
    *borrowed = false;
    if (reference->dc) return reference->dc;
    *borrowed = true;
    return GetDC(reference->window);
}

// Device pixels to hundredths of a millimetre by the reference device's size and resolution.
RECT FrameOf(HDC dc, double x, double y, double width, double height)
{
    double mmX = GetDeviceCaps(dc, HORZSIZE), mmY = GetDeviceCaps(dc, VERTSIZE);
    double resX = GetDeviceCaps(dc, HORZRES), resY = GetDeviceCaps(dc, VERTRES);
    if (resX <= 0) resX = 1;
    if (resY <= 0) resY = 1;
    auto scale = [](double v, double mm, double res) {
        return LONG(std::clamp(v * mm * 100 / res, -2e9, 2e9));
    };
    return {scale(x, mmX, resX), scale(y, mmY, resY), scale(x + width, mmX, resX),
            scale(y + height, mmY, resY)};
}

unsigned Word(const void* p) { return unsigned(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

void ZrSetDrawingFileVersionSource(int32_t (*source)()) { gVersionSource = source; }

HDC__* ZrCreateEnhMetaFile(PixWindowRec* reference, const char* fileName, const char* description,
                           const RectValue* rect)
{
    if (!reference || (!reference->dc && !reference->window)) return nullptr;
    bool borrowed;
    HDC refDc = ReferenceDC(reference, &borrowed);
    RECT frame = {};
    if (rect) {
        frame = FrameOf(refDc, rect->x, rect->y, rect->width, rect->height);
        RECT client;
        if (reference->window && GetClientRect(reference->window, &client)) {
            RECT bound = FrameOf(refDc, 0, 0, client.right, client.bottom);
            frame.left = std::max(frame.left, bound.left);
            frame.top = std::max(frame.top, bound.top);
            frame.right = std::min(frame.right, bound.right);
            frame.bottom = std::min(frame.bottom, bound.bottom);
        }
        if (frame.left >= frame.right || frame.top >= frame.bottom)
            ZR_ERROR(
                "ASSERT",
                "ZrCreateEnhMetaFile: Invalid bounding rect (left %d top %d right %d bottom %d)",
                int(frame.left), int(frame.top), int(frame.right), int(frame.bottom));
    }
    std::string text = DescriptionBuffer(description);
    std::string path;
    if (fileName) path = MakeAbsolutePath(fileName);
    SetLastError(0);
    HDC dc = CreateEnhMetaFileA(refDc, fileName ? path.c_str() : nullptr, rect ? &frame : nullptr,
                                text.c_str());
    if (!dc && !IsAutoTestRunning())
        ZrReportLastError("CreateEnhMetaFile: hdcRef 0x%x, path %s", Word(refDc),
                          fileName ? path.c_str() : "(nil)");
    if (borrowed) ReleaseDC(reference->window, refDc);
    return dc;
}

PixWindowRec* NewEnhMetaFilePixWindow(PixWindowRec* reference, const char* fileName,
                                      const char* description, const RectValue* rect)
{
    HDC dc = ZrCreateEnhMetaFile(reference, fileName, description, rect);
    if (!dc) return nullptr;
    PixWindowRec* px = NewPixWindow(nullptr, nullptr, dc, nullptr, 0);
    if (!px) {
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        return nullptr;
    }
    px->metafile = 1;
    return px;
}

int ZrReinitEmfPixWindow(PixWindowRec* px, PixWindowRec* reference, const char* fileName,
                         const char* description, const RectValue* rect)
{
    if (!px) {
        ZR_NIL_PTR("ZrReinitEmfPixWindow");
        return 0;
    }
    HDC dc = ZrCreateEnhMetaFile(reference, fileName, description, rect);
    if (!dc) return 0;
    void* data = px->data;
    if (!InitPixWindow(px, data, nullptr, dc, nullptr, 0)) {
        DeleteEnhMetaFile(CloseEnhMetaFile(dc));
        return 0;
    }
    px->metafile = 1;
    return 1;
}

HENHMETAFILE__* ZrCloseEnhMetaFile(PixWindowRec* px)
{
    if (!px || !px->dc) return nullptr;
    // The pixel window's own pen and brush leave the DC before it goes.
    SelectObject(px->dc, GetStockObject(BLACK_PEN));
    SelectObject(px->dc, GetStockObject(WHITE_BRUSH));
    px->savedPen = nullptr;
    px->savedBrush = nullptr;
    HDC dc = px->dc;
    HENHMETAFILE metafile = CloseEnhMetaFile(dc);
    if (!metafile && !IsAutoTestRunning())
        ZrReportLastError("CloseEnhMetaFile: hdcEnhMeta 0x%x", Word(dc));
    px->dc = nullptr;
    return metafile;
}

void ZrDeleteEnhMetaFile(HENHMETAFILE__* metafile)
{
    if (metafile) DeleteEnhMetaFile(metafile);
}

int ZrPlayEnhMetaFile(PixWindowRec* px, HENHMETAFILE__* metafile, const RectValue* rect)
{
    if (!px || !metafile) return 0;
    ZrAcquirePxDC(px);
    int result = 0;
    if (px->dc) {
        RECT target;
        if (rect)
            target = {LONG(rect->x), LONG(rect->y), LONG(rect->x + rect->width),
                      LONG(rect->y + rect->height)};
        else
            target = {0, 0, LONG(PixWindowWidth(px)), LONG(PixWindowHeight(px))};
        result = PlayEnhMetaFile(px->dc, metafile, &target);
    }
    ZrReleasePxDC(px);
    return result;
}

int ZrPlayEnhMetaFile(PixWindowRec* px, HENHMETAFILE__* metafile)
{
    return ZrPlayEnhMetaFile(px, metafile, nullptr);
}

int ZrPlayEnhMetaFileByName(PixWindowRec* px, const char* fileName)
{
    HENHMETAFILE metafile = ZrReadEnhMetaFile(fileName);
    if (!metafile) return 0;
    int result = ZrPlayEnhMetaFile(px, metafile, nullptr);
    DeleteEnhMetaFile(metafile);
    return result;
}

int ZrGetEnhMetaFileFrame(HENHMETAFILE__* metafile, RectValue* out)
{
    ENHMETAHEADER header;
    if (!metafile || !GetEnhMetaFileHeader(metafile, sizeof header, &header)) return 0;
    if (out) {
        const RECTL& f = header.rclFrame;
        *out = MakeRect(f.left * 0.01 / 1000, f.top * 0.01 / 1000,
                        (double(f.right) - f.left) * 0.01 / 1000,
                        (double(f.bottom) - f.top) * 0.01 / 1000);
    }
    return 1;
}

// ---- metaprint.emf ----

const char* MetaPrintFile()
{
    static char path[260];
    mSafeSPrintfAt("kernel/arch/win32/sysdep/print", __LINE__, path, sizeof path,
                   "%s/metaprint.emf", GetUserDataDir());
    return path;
}

int PlayMetaPrintFile(PixWindowRec* px) { return ZrPlayEnhMetaFileByName(px, MetaPrintFile()); }
