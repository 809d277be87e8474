// Recording and playing enhanced metafiles through pixel windows, and metaprint.emf.
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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
// caller's text is cut so that the whole fits the buffer. Without one the title is empty, not
// missing: the window system reads the name, the title and three nulls, and would otherwise take
// a byte past the text's end into the picture's header.
std::string DescriptionBuffer(const char* description)
{
    if (!description) return std::string("Ostravend") + '\0' + '\0';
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

// The files of the metafiles being recorded, by their DC, for the cleared copy at the close.
std::map<HDC, std::string>& RecordedFiles()
{
    static std::map<HDC, std::string> files;
    return files;
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

// Clears a name field of count characters after its end; true when a byte changed.
bool ClearAfterName(uint8_t* field, size_t count)
{
    size_t end = 0;
    while (end < count && (field[2 * end] | field[2 * end + 1])) ++end;
    bool changed = false;
    for (size_t i = 2 * end; end < count && i < 2 * count; ++i) {
        changed = changed || field[i];
        field[i] = 0;
    }
    return changed;
}

}  // namespace

size_t ZrClearEnhMetaFontNames(uint8_t* bits, size_t size)
{
    // A font record: type, size, handle, the LOGFONTW (its face name of 32 characters at 28),
    // then either the EXTLOGFONTW tail (full name of 64 and style of 32 characters, numbers, the
    // PANOSE and 2 bytes of padding; 332 bytes in all) or the ENUMLOGFONTEXW's (full name, style
    // and script; 360 and more).
    constexpr uint32_t kFontRecord = 82, kEndRecord = 14;
    constexpr size_t kFace = 40, kFull = 104, kStyle = 232, kScript = 296, kExtSize = 332,
                     kEnumSize = 360;
    size_t cleared = 0;
    for (size_t at = 0; at + 8 <= size;) {
        const uint32_t type = Le32(bits + at), length = Le32(bits + at + 4);
        if (length < 8 || length % 4 || length > size - at) break;
        uint8_t* r = bits + at;
        if (type == kFontRecord && length >= kFull) {
            bool changed = ClearAfterName(r + kFace, 32);
            if (length >= kScript) {
                changed = ClearAfterName(r + kFull, 64) || changed;
                changed = ClearAfterName(r + kStyle, 32) || changed;
            }
            if (length == kExtSize) {
                changed = changed || r[330] || r[331];
                r[330] = r[331] = 0;
            } else if (length >= kEnumSize) {
                changed = ClearAfterName(r + kScript, 32) || changed;
            }
            if (changed) ++cleared;
        }
        if (type == kEndRecord) break;
        at += length;
    }
    return cleared;
}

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
    if (dc && fileName) RecordedFiles()[dc] = path;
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
        RecordedFiles().erase(dc);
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
        RecordedFiles().erase(dc);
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
    std::string path;
    if (auto file = RecordedFiles().find(dc); file != RecordedFiles().end()) {
        path = file->second;
        RecordedFiles().erase(file);
    }
    // The recorder copies a font's names together with what follows their ends, memory it never
    // cleared (addresses among it): cleared, a picture drawn twice is written twice alike and
    // carries nothing of the program's memory.
    const UINT size = metafile ? GetEnhMetaFileBits(metafile, 0, nullptr) : 0;
    std::vector<uint8_t> bits(size);
    if (!size || GetEnhMetaFileBits(metafile, size, bits.data()) != size ||
        !ZrClearEnhMetaFontNames(bits.data(), bits.size()))
        return metafile;
    if (path.empty()) {
        HENHMETAFILE cleared = SetEnhMetaFileBits(size, bits.data());
        if (!cleared) return metafile;
        DeleteEnhMetaFile(metafile);
        return cleared;
    }
    DeleteEnhMetaFile(metafile);
    if (FILE* file = FOpenStd(path.c_str(), "wb")) {
        const bool written = std::fwrite(bits.data(), 1, bits.size(), file) == bits.size();
        if (FClose(file) == 0 && written) return GetEnhMetaFileA(path.c_str());
    }
    // The file could not be written again: the recorder's own is left, in memory as well.
    return SetEnhMetaFileBits(size, bits.data());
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
