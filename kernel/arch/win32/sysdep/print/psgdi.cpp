// The GDI back end of PSS.
#include "kernel/arch/win32/sysdep/print/psgdi.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/win32.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/timer.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/psgdi");

namespace {

PssPageHooks gPageHooks = {};
PssSpoolPageHooks gSpoolHooks = {};
int gRop = 0;

HDC DcOf(PixWindowRec* px) { return px ? reinterpret_cast<HDC>(px->dc) : nullptr; }

POINT* BufferPoints() { return reinterpret_cast<POINT*>(ScrnPolygonBuffer()->points); }

int BufferCount() { return ScrnPolygonBuffer()->count; }

double LogicalMagnitude(HDC dc, int x, int y, bool wantX)
{
    POINT p = {x, y};
    DPtoLP(dc, &p, 1);
    return std::fabs(double(wantX ? p.x : p.y));
}

// The device point of the page's far corner: the page store, a memory bitmap, a window, the
// device's printable area.
POINT PageCorner(PixWindowRec* px)
{
    POINT p = {0, 0};
    HDC dc = DcOf(px);
    if (px->pages) {
        p.x = MemBmpPagesWidth(px->pages);
        p.y = MemBmpPagesHeight(px->pages);
    } else if (px->window) {
        RECT r;
        GetClientRect(reinterpret_cast<HWND>(px->window), &r);
        p.x = r.right - r.left;
        p.y = r.bottom - r.top;
    } else if (GetObjectType(dc) == OBJ_MEMDC) {
        BITMAP bm = {};
        HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
        if (bitmap && GetObjectA(bitmap, sizeof bm, &bm)) {
            p.x = bm.bmWidth;
            p.y = std::abs(bm.bmHeight);
        }
    } else {
        p.x = GetDeviceCaps(dc, HORZRES);
        p.y = GetDeviceCaps(dc, VERTRES);
    }
    return p;
}

const char* MapModeName(int mode)
{
    switch (mode) {
    case MM_ANISOTROPIC:
        return "MM_ANISOTROPIC\n";
    case MM_HIENGLISH:
        return "MM_HIENGLISH\n";
    case MM_HIMETRIC:
        return "MM_HIMETRIC\n";
    case MM_ISOTROPIC:
        return "MM_ISOTROPIC\n";
    case MM_LOENGLISH:
        return "MM_LOENGLISH\n";
    case MM_LOMETRIC:
        return "MM_LOMETRIC\n";
    case MM_TWIPS:
        return "MM_TWIPS\n";
    default:
        return "MM_TEXT\n";
    }
}

}  // namespace

double TwipsPerMetre() { return kTwipsPerMetre; }

// ---- Device context ----

void PssGdiBegin(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR("PssGdiBegin");
        return;
    }
    ZrAcquirePxDC(px);
}

void PssGdiEnd(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR("PssGdiEnd");
        return;
    }
    if (px->dc) SetMapMode(DcOf(px), MM_TEXT);
    ZrReleasePxDC(px);
}

void PssGdiSetTwipsMapping(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return;
    SetMapMode(dc, MM_TWIPS);
    SIZE window, viewport;
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, window.cx, window.cy, nullptr);
    SetViewportExtEx(dc, viewport.cx, -viewport.cy, nullptr);
}

void PssGdiResetClip(PixWindowRec* px)
{
    if (DcOf(px)) SelectClipRgn(DcOf(px), nullptr);
}

// ---- Fonts and text ----

int PssGdiFontEscapement(double angle)
{
    return RoundToInt(3600 - angle * 180 / 3.141592653589793 * 10);
}

HFONT__* PssGdiCreateFont(PixWindowRec* px, const char* face, double height, double angle, int bold,
                          int italic, int underline, int strikeout, const char* language)
{
    (void)px;
    int cell = RoundToInt(height);
    int escapement = PssGdiFontEscapement(angle);
    int weight = bold ? FW_BOLD : FW_NORMAL;
    const char* name = face ? face : "";
    DWORD charset = DWORD(ZrGetLanguageCharset(language));
    HFONT font = CreateFontA(cell, 0, escapement, escapement, weight, DWORD(italic != 0),
                             DWORD(underline != 0), DWORD(strikeout != 0), charset,
                             OUT_TT_ONLY_PRECIS, 0, 0, 0, name);
    if (!font)
        font = CreateFontA(cell, 0, escapement, escapement, weight, DWORD(italic != 0),
                           DWORD(underline != 0), DWORD(strikeout != 0), DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, 0, 0, 0, name);
    if (!font)
        font = CreateFontA(cell, 0, escapement, escapement, weight, DWORD(italic != 0),
                           DWORD(underline != 0), DWORD(strikeout != 0), DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, 0, 0, 0, "Times");
    return reinterpret_cast<HFONT__*>(font);
}

void PssGdiDeleteObject(void* object)
{
    if (object) DeleteObject(static_cast<HGDIOBJ>(object));
}

void PssGdiTextOut(PixWindowRec* px, HFONT__* font, double x, double y, const char* text,
                   int alignment, rgb colour)
{
    HDC dc = DcOf(px);
    if (!dc || !text) return;
    HGDIOBJ previous = font ? SelectObject(dc, reinterpret_cast<HFONT>(font)) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour & 0xFFFFFF);
    UINT align = TA_LEFT;
    if (alignment == 1)
        align = TA_CENTER;
    else if (alignment == 2)
        align = TA_RIGHT;
    else if (alignment != 0) {
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        align = UINT(alignment);
    }
    SetTextAlign(dc, align | TA_BASELINE);
    TextOutA(dc, int(x), int(y), text, int(std::strlen(text)));
    if (previous) SelectObject(dc, previous);
}

double PssGdiTextWidth(PixWindowRec* px, HFONT__* font, const char* text)
{
    HDC dc = DcOf(px);
    if (!dc || !text) return 0;
    HGDIOBJ previous = font ? SelectObject(dc, reinterpret_cast<HFONT>(font)) : nullptr;
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, int(std::strlen(text)), &size);
    if (previous) SelectObject(dc, previous);
    return size.cx;
}

namespace {

TEXTMETRICA Metrics(PixWindowRec* px, HFONT__* font)
{
    TEXTMETRICA tm = {};
    HDC dc = DcOf(px);
    if (!dc) return tm;
    HGDIOBJ previous = font ? SelectObject(dc, reinterpret_cast<HFONT>(font)) : nullptr;
    GetTextMetricsA(dc, &tm);
    if (previous) SelectObject(dc, previous);
    return tm;
}

int gFontCount = 0;

int CALLBACK ListFamily(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD, LPARAM)
{
    const auto* full = reinterpret_cast<const ENUMLOGFONTA*>(logFont);
    zprintf("%-20s ", reinterpret_cast<const char*>(full->elfFullName));
    if (++gFontCount % 3 == 0) zprintf("\n");
    return 1;
}

}  // namespace

double PssGdiFontAscent(PixWindowRec* px, HFONT__* font)
{
    return std::abs(Metrics(px, font).tmAscent);
}

double PssGdiFontDescent(PixWindowRec* px, HFONT__* font)
{
    return std::abs(Metrics(px, font).tmDescent);
}

double PssGdiFontLineSpacing(PixWindowRec* px, HFONT__* font)
{
    TEXTMETRICA tm = Metrics(px, font);
    return std::abs(tm.tmAscent) + std::abs(tm.tmDescent) + std::abs(tm.tmExternalLeading);
}

void PssGdiEnumFonts(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return;
    gFontCount = 0;
    EnumFontFamiliesA(dc, nullptr, ListFamily, 0);
}

// ---- Page measures ----

namespace {

bool SpooledPage(PixWindowRec* px, double* width, double* height)
{
    HDC dc = DcOf(px);
    if (px->pages || !(px->metafile || GetObjectType(dc) == OBJ_ENHMETADC)) return false;
    return gSpoolHooks.pageSize && gSpoolHooks.pageSize(px, width, height);
}

}  // namespace

void SetPssSpoolPageHooks(const PssSpoolPageHooks& hooks) { gSpoolHooks = hooks; }

double PssGdiPageWidth(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return 0;
    double w, h;
    if (SpooledPage(px, &w, &h)) return w;
    POINT corner = PageCorner(px);
    return LogicalMagnitude(dc, corner.x, 0, true);
}

double ZrPssPageHeight(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return 0;
    double w, h;
    if (SpooledPage(px, &w, &h)) return h;
    POINT corner = PageCorner(px);
    if (PssDebugTopicOn()) {
        zprintf("## preview->h %d\n", px->pages ? MemBmpPagesHeight(px->pages) : 0);
        zprintf("%s", MapModeName(GetMapMode(dc)));
        zprintf(" ** ZrPssPageHeight %d\n", int(corner.y));
    }
    return LogicalMagnitude(dc, 0, corner.y, false);
}

double PssGdiRealPageWidth(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return 0;
    double w = LogicalMagnitude(dc, GetDeviceCaps(dc, PHYSICALWIDTH), 0, true);
    return w < 1e-10 ? PssGdiPageWidth(px) : w;
}

double PssGdiRealPageHeight(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return 0;
    double h = LogicalMagnitude(dc, 0, GetDeviceCaps(dc, PHYSICALHEIGHT), false);
    return h < 1e-10 ? ZrPssPageHeight(px) : h;
}

double PssGdiPageXMargin(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    return dc ? LogicalMagnitude(dc, GetDeviceCaps(dc, PHYSICALOFFSETX), 0, true) : 0;
}

double PssGdiPageYMargin(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    return dc ? LogicalMagnitude(dc, 0, GetDeviceCaps(dc, PHYSICALOFFSETY), false) : 0;
}

void SetPssPageHooks(const PssPageHooks& hooks) { gPageHooks = hooks; }

void PssGdiShowPage(PixWindowRec* px)
{
    if (!px) return;
    if (gPageHooks.endPage) gPageHooks.endPage(px);
    if (gPageHooks.beginPage) gPageHooks.beginPage(px);
}

// ---- Point lists ----

void PssGdiResetPoints() { ScrnResetPolygon(); }

void PssGdiAddStrokePoint(double x, double y) { ScrnAddPolyLineXY(int(x), int(y)); }

void PssGdiAddFillPoint(double x, double y) { ScrnAddPolygonXY(int(x), int(y)); }

void PssGdiAddClipPoint(PixWindowRec* px, double x, double y)
{
    POINT p = {int(x), int(y)};
    if (DcOf(px)) LPtoDP(DcOf(px), &p, 1);
    ScrnAddPolygonXY(p.x, p.y);
}

void PssGdiStrokePoints(PixWindowRec* px, double width, rgb colour, int dotted)
{
    HDC dc = DcOf(px);
    int n = BufferCount();
    if (!dc || n < 1) return;
    LOGBRUSH brush = {BS_SOLID, colour & 0xFFFFFF, 0};
    DWORD style = PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_SQUARE | (dotted ? PS_DOT : PS_SOLID);
    HPEN pen = ExtCreatePen(style, DWORD(RoundToInt(width)), &brush, 0, nullptr);
    if (!pen) return;
    if (dotted) SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, pen);
    // One call per subpath, in pieces the device takes when it is very long.
    POINT* points = BufferPoints();
    if (n == 1) {
        POINT two[2] = {points[0], points[0]};
        Polyline(dc, two, 2);
    }
    for (int start = 0; start < n - 1; start += cMaxGdiPoints - 1) {
        int count = n - start < cMaxGdiPoints ? n - start : cMaxGdiPoints;
        Polyline(dc, points + start, count);
    }
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void PssGdiFillPoints(PixWindowRec* px, rgb colour)
{
    HDC dc = DcOf(px);
    int n = BufferCount();
    if (!dc || n < 3) return;
    HRGN region = CreatePolygonRgn(BufferPoints(), n, WINDING);
    if (!region) return;
    HBRUSH brush = CreateSolidBrush(colour & 0xFFFFFF);
    FillRgn(dc, region, brush);
    DeleteObject(region);
    DeleteObject(brush);
}

void PssGdiClipPoints(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    int n = BufferCount();
    if (!dc) return;
    HRGN region = n >= 3 ? CreatePolygonRgn(BufferPoints(), n, WINDING) : CreateRectRgn(0, 0, 0, 0);
    if (!region) return;
    SelectClipRgn(dc, region);
    DeleteObject(region);
}

// ---- Metafiles ----

namespace {

// The smallest record of each type (0: a type that is refused), and for the types that carry
// counts or pictures the checks of what their counts and offsets claim. The system player
// trusts them and reads wherever they point.
constexpr uint16_t kLeastRecord[] = {
    0,  88, 28,  28, 28,  28, 28, 32, 32, 16, 16, 16, 16,  16,  20,  20,   // 0-15
    12, 12, 12,  12, 12,  12, 12, 32, 12, 12, 16, 16, 8,   24,  24,  24,   // 16-31
    24, 8,  12,  32, 36,  12, 28, 24, 12, 28, 24, 24, 32,  40,  40,  40,   // 32-47
    12, 16, 20,  16, 8,   24, 16, 40, 28, 12, 12, 8,  8,   8,   24,  24,   // 48-63
    24, 8,  8,   12, 8,   0,  12, 36, 44, 32, 32, 16, 100, 108, 128, 140,  // 64-79
    76, 80, 104, 76, 76,  28, 28, 28, 28, 28, 32, 32, 28,  32,  32,  52,   // 80-95
    0,  0,  12,  0,  12,  12, 0,  0,  48, 0,  0,  0,  0,   0,   0,   24,   // 96-111
    0,  0,  108, 12, 108, 0,  36, 0,  16, 0,  0,                           // 112-122
};

struct MetaFileCheck {
    const uint8_t* r;  // the record
    uint64_t size;     // its length
    uint32_t handles;  // the header's object table size

    uint32_t W(uint64_t at) const
    {
        uint32_t v;
        std::memcpy(&v, r + at, 4);
        return v;
    }
    uint16_t H(uint64_t at) const
    {
        uint16_t v;
        std::memcpy(&v, r + at, 2);
        return v;
    }
    bool Inside(uint64_t offset, uint64_t length) const
    {
        return length == 0 || (offset >= 8 && offset <= size && length <= size - offset);
    }
    bool Object(uint64_t at) const { return W(at) < handles; }
    bool ObjectOrStock(uint64_t at) const { return (W(at) & 0x80000000u) || W(at) < handles; }

    // A packed bitmap given by its header and bits: both inside, the bits as many as the
    // header's rows need.
    bool Picture(uint64_t offBmi, uint64_t cbBmi, uint64_t offBits, uint64_t cbBits) const
    {
        const uint64_t ob = W(offBmi), cb = W(cbBmi), obits = W(offBits), cbits = W(cbBits);
        if (cb == 0) return cbits == 0;
        if (!Inside(ob, cb) || !Inside(obits, cbits) || cb < 40) return false;
        const uint8_t* h = r + ob;
        int32_t width, height;
        uint32_t headerSize, compression, used;
        uint16_t bits;
        std::memcpy(&headerSize, h, 4);
        std::memcpy(&width, h + 4, 4);
        std::memcpy(&height, h + 8, 4);
        std::memcpy(&bits, h + 14, 2);
        std::memcpy(&compression, h + 16, 4);
        std::memcpy(&used, h + 32, 4);
        if (headerSize < 40 || headerSize > cb || width <= 0 || height == 0) return false;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            return false;
        if (compression != BI_RGB && compression != BI_BITFIELDS) return false;
        const uint64_t colours = bits <= 8 ? (used ? used : (1u << bits)) : 0;
        const uint64_t masks = compression == BI_BITFIELDS && headerSize == 40 ? 12 : 0;
        if (colours > 256 || headerSize + masks + colours * 4 > cb) return false;
        const uint64_t rows = height < 0 ? uint64_t(-int64_t(height)) : uint64_t(height);
        const uint64_t stride = (uint64_t(width) * bits + 31) / 32 * 4;
        return stride * rows <= cbits;
    }
    bool Region(uint64_t cbAt, uint64_t dataAt) const
    {
        const uint64_t cb = W(cbAt);
        if (!Inside(dataAt, cb) || cb < 32) return false;
        const uint64_t count = W(dataAt + 8);
        return 32 + 16 * count <= cb;
    }

    bool Sound(uint32_t type) const
    {
        switch (type) {
        case EMR_POLYBEZIER:
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYBEZIERTO:
        case EMR_POLYLINETO:
            return 28 + 8 * uint64_t(W(24)) <= size;
        case EMR_POLYBEZIER16:
        case EMR_POLYGON16:
        case EMR_POLYLINE16:
        case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            return 28 + 4 * uint64_t(W(24)) <= size;
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON:
        case EMR_POLYPOLYLINE16:
        case EMR_POLYPOLYGON16: {
            const uint64_t polys = W(24), points = W(28);
            const uint64_t point = type == EMR_POLYPOLYLINE || type == EMR_POLYPOLYGON ? 8 : 4;
            if (32 + 4 * polys + point * points > size) return false;
            uint64_t sum = 0;
            for (uint64_t i = 0; i < polys; ++i) sum += W(32 + 4 * i);
            return sum <= points;
        }
        case EMR_POLYDRAW:
            return 28 + 9 * uint64_t(W(24)) <= size;
        case EMR_POLYDRAW16:
            return 28 + 5 * uint64_t(W(24)) <= size;
        case EMR_EXTTEXTOUTA:
        case EMR_EXTTEXTOUTW: {
            const uint64_t chars = W(44), options = W(52);
            const uint64_t unit = type == EMR_EXTTEXTOUTW ? 2 : 1;
            if (!Inside(W(48), chars * unit)) return false;
            return W(72) == 0 || Inside(W(72), chars * 4 * ((options & ETO_PDY) ? 2 : 1));
        }
        case EMR_GDICOMMENT:
            return 12 + uint64_t(W(8)) <= size;
        case EMR_CREATEPALETTE:
            return Object(8) && 16 + 4 * uint64_t(H(14)) <= size && H(14) <= 256;
        case EMR_SETPALETTEENTRIES:
            return Object(8) && 20 + 4 * uint64_t(W(16)) <= size;
        case EMR_RESIZEPALETTE:
        case EMR_SELECTPALETTE:
            return ObjectOrStock(8);
        case EMR_CREATEPEN:
        case EMR_CREATEBRUSHINDIRECT:
        case EMR_EXTCREATEFONTINDIRECTW:
            return Object(8) && W(8) > 0;
        case EMR_SELECTOBJECT:
        case EMR_DELETEOBJECT:
            return ObjectOrStock(8);
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT:
            return Object(8) && W(8) > 0 && Picture(16, 20, 24, 28);
        case EMR_EXTCREATEPEN:
            return Object(8) && W(8) > 0 && 52 + 4 * uint64_t(W(48)) <= size &&
                   Picture(12, 16, 20, 24);
        case EMR_EXTSELECTCLIPRGN:
            return W(8) == 0 || Region(8, 16);
        case EMR_FILLRGN:
            return Object(28) && Region(24, 32);
        case EMR_FRAMERGN:
            return Object(28) && Region(24, 40);
        case EMR_INVERTRGN:
        case EMR_PAINTRGN:
            return Region(24, 28);
        case EMR_BITBLT:
        case EMR_STRETCHBLT:
        case EMR_ALPHABLEND:
        case EMR_TRANSPARENTBLT:
            return Picture(84, 88, 92, 96);
        case EMR_MASKBLT:
            return Picture(84, 88, 92, 96) && Picture(112, 116, 120, 124);
        case EMR_PLGBLT:
            return Picture(96, 100, 104, 108) && Picture(124, 128, 132, 136);
        case EMR_SETDIBITSTODEVICE:
        case EMR_STRETCHDIBITS:
            return Picture(48, 52, 56, 60);
        case EMR_GRADIENTFILL: {
            const uint64_t vertices = W(24), shapes = W(28);
            return 36 + 16 * vertices + (W(32) == GRADIENT_FILL_TRIANGLE ? 12 : 8) * shapes <= size;
        }
        case EMR_EOF:
            return W(8) == 0 || Inside(W(12), 4 * uint64_t(W(8)));
        default:
            return true;
        }
    }
};

}  // namespace

int PssGdiMetaFileBytesSound(const uint8_t* bytes, size_t size)
{
    auto word = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, bytes + at, 4);
        return v;
    };
    constexpr size_t kSmallestHeader = 88;  // the first version's, up to the size in millimetres
    if (!bytes || size < kSmallestHeader || word(4) < kSmallestHeader) return 0;
    // The header: its type, its signature, the whole length it claims and a reference device
    // the player can divide by.
    if (word(0) != EMR_HEADER || word(40) != ENHMETA_SIGNATURE) return 0;
    const size_t total = word(48);
    if (total > size || total < word(4)) return 0;
    for (size_t at : {72, 76, 80, 84})
        if (int32_t(word(at)) <= 0) return 0;
    const uint32_t handles = word(56) & 0xffffu;
    const uint64_t description = word(60);
    if (description && (word(64) < kSmallestHeader || word(64) + 2 * description > word(4)))
        return 0;
    // Every record at least as long as its type needs, whole words, inside the file, up to the
    // end record; and what its counts and offsets claim inside it.
    for (size_t at = word(4); at + 8 <= total;) {
        const uint32_t type = word(at), length = word(at + 4);
        if (length < 8 || length % 4 != 0 || length > total - at) return 0;
        if (type >= sizeof kLeastRecord / sizeof kLeastRecord[0] || kLeastRecord[type] == 0 ||
            type == EMR_HEADER || length < kLeastRecord[type])
            return 0;
        if (!MetaFileCheck {bytes + at, length, handles}.Sound(type)) return 0;
        at += length;
        if (type == EMR_EOF) return at == total;
    }
    return 0;
}

void* PssGdiOpenMetaFile(const char* path)
{
    if (!path) return nullptr;
    char expanded[kPathVarBufSize];
    ExpandPathVars(expanded, path);
    // The records are checked before the system reads them: a damaged length can make it loop
    // for ever.
    FILE* f = std::fopen(MakeAbsolutePath(expanded), "rb");
    if (!f) return nullptr;
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0 && bytes.size() <= kMaxMetaFileBytes)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    if (bytes.size() > kMaxMetaFileBytes || !PssGdiMetaFileBytesSound(bytes.data(), bytes.size()))
        return nullptr;
    return SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
}

void PssGdiDeleteMetaFile(void* metafile)
{
    if (metafile) DeleteEnhMetaFile(static_cast<HENHMETAFILE>(metafile));
}

int PssGdiPlayMetaFile(void* metafile, PixWindowRec* px, double x, double y, double scale)
{
    HDC dc = DcOf(px);
    if (!dc || !metafile) return 0;
    ENHMETAHEADER header = {};
    if (!GetEnhMetaFileHeader(static_cast<HENHMETAFILE>(metafile), sizeof header, &header))
        return 0;
    // The frame is in hundredths of a millimetre; one metre is TwipsPerMetre device units at
    // the default scale of 20.
    double f = kTwipsPerMetre * scale / 20 / 100000.0;
    RECT r;
    r.left = int(x + header.rclFrame.left * f);
    r.top = int(y + header.rclFrame.top * f);
    r.right = int(x + header.rclFrame.right * f);
    r.bottom = int(y + header.rclFrame.bottom * f);
    return PlayEnhMetaFile(dc, static_cast<HENHMETAFILE>(metafile), &r) ? 1 : 0;
}

// ---- Pictures and graphs ----

int PssGdiGetRop() { return gRop; }

void PssGdiSetRop(int rop) { gRop = rop; }

void PssGdiSetRopByName(const char* name)
{
    gRop = name && std::strcmp(name, "SRCAND") == 0 ? 1 : 0;
}

int PssGdiReadBmp(PixWindowRec* px, const char* picture, double x, double y, const char* alignment,
                  double scale)
{
    HDC dc = DcOf(px);
    if (!dc || !picture) return 0;
    DibHandle dib = picture[0] == '#' ? ZrLoadDIBResource(std::atoi(picture + 1))
                                      : ZrLoadDIB(MakeAbsolutePath(picture));
    if (!dib) return 0;
    RectValue size;
    if (!ZrGetDIBSize(dib, &size)) {
        ZrFreeDIB(dib);
        return 0;
    }
    double w = size.width * scale;
    double h = size.height * scale;
    double left = x;
    if (alignment && std::strcmp(alignment, "center") == 0)
        left -= w / 2;
    else if (alignment && std::strcmp(alignment, "right") == 0)
        left -= w;
    int result = 0;
    auto* header = static_cast<BITMAPINFO*>(GlobalLock(reinterpret_cast<HGLOBAL>(dib)));
    if (header) {
        const uint8_t* bits = ZrDIBBits(header);
        int lines = StretchDIBits(dc, int(left), int(y), int(w), int(h), 0, 0, int(size.width),
                                  int(size.height), bits, header, DIB_RGB_COLORS,
                                  gRop == 1 ? SRCAND : SRCCOPY);
        result = lines > 0 ? 1 : 0;
        GlobalUnlock(reinterpret_cast<HGLOBAL>(dib));
    }
    ZrFreeDIB(dib);
    return result;
}

int PssGdiReadTga(PixWindowRec*, const char*, double, double, const char*, double, int)
{
    // Targa pictures go to PDF pages only.
    return 1;
}

void PssGraphAnchor(void* graph, double x, double y, const char* alignment, double scale,
                    double* outX, double* outY)
{
    double ax = 0, ay = 0;
    double box[4];
    const PssGraphHooks& hooks = PssGraphHooksNow();
    bool left = alignment && std::strcmp(alignment, "left") == 0;
    bool center = alignment && std::strcmp(alignment, "center") == 0;
    bool right = alignment && std::strcmp(alignment, "right") == 0;
    if ((left || center || right) && hooks.bounds && hooks.bounds(graph, 0, 1, box)) {
        double width = box[2] - box[0];
        ax = box[0] + (center ? width / 2 : right ? width : 0);
        ay = box[1];
    }
    *outX = ax - x / scale;
    *outY = ay - y / scale;
}

void PssGdiDrawGraph(PixWindowRec* px, void* graph, double x, double y, const char* alignment,
                     double scale, double rotation, int32_t flags)
{
    const PssGraphHooks& hooks = PssGraphHooksNow();
    if (!px || !graph || !hooks.draw || std::fabs(scale) < 1e-300) return;
    double ax, ay;
    PssGraphAnchor(graph, x, y, alignment, scale, &ax, &ay);
    // The anchor point lands on (x, y): the graph's origin sits at -anchor · scale from it.
    hooks.draw(px, graph, -ax * scale, -ay * scale, scale, rotation, flags);
}

// ---- Device mappings ----

ZrDCMapping* ZrGetDCMapping(ZrDCMapping* out, PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!out || !dc) return out;
    SIZE s;
    POINT p;
    GetViewportExtEx(dc, &s);
    out->viewportExtX = s.cx;
    out->viewportExtY = s.cy;
    GetWindowExtEx(dc, &s);
    out->windowExtX = s.cx;
    out->windowExtY = s.cy;
    GetViewportOrgEx(dc, &p);
    out->viewportOrgX = p.x;
    out->viewportOrgY = p.y;
    GetWindowOrgEx(dc, &p);
    out->windowOrgX = p.x;
    out->windowOrgY = p.y;
    return out;
}

void ZrSetDCMapping(PixWindowRec* px, const ZrDCMapping& m)
{
    HDC dc = DcOf(px);
    if (!dc) return;
    SetMapMode(dc, MM_ANISOTROPIC);
    SetViewportExtEx(dc, m.viewportExtX, m.viewportExtY, nullptr);
    SetWindowExtEx(dc, m.windowExtX, m.windowExtY, nullptr);
    SetViewportOrgEx(dc, m.viewportOrgX, m.viewportOrgY, nullptr);
    SetWindowOrgEx(dc, m.windowOrgX, m.windowOrgY, nullptr);
}

double ZrWin9xDeviceScale(PixWindowRec* px)
{
    if (!ZrIsWin95() && !ZrIsWin98()) return 1;
    HDC dc = DcOf(px);
    if (!dc) return 1;
    int x = GetDeviceCaps(dc, LOGPIXELSX);
    int y = GetDeviceCaps(dc, LOGPIXELSY);
    zprintf("Inconsistent horz & vert resolotion %d %d\n", x, y);
    zprintf("  map mode remains MM_TWIPS\n");
    return 1;
}

void ZrScaleViewport(PixWindowRec* px, double factor)
{
    HDC dc = DcOf(px);
    if (!dc) return;
    SetMapMode(dc, MM_TEXT);
    if (std::fabs(factor - 1) < 1e-10) return;
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE s;
    GetViewportExtEx(dc, &s);
    SetViewportExtEx(dc, RoundToInt(factor * s.cx), RoundToInt(factor * s.cy), nullptr);
}
