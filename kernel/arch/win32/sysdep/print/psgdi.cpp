// The GDI back end of PSS.
#include "kernel/arch/win32/sysdep/print/psgdi.h"

#include <cmath>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/dib.h"
#include "kernel/arch/win32/sysdep/draw/enhmetafile.h"
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/timer.h"

// Turns the drawing requests of the print language into GDI calls on the device context of a
// PixWindowRec. PssGdiBegin acquires that context and PssGdiEnd releases it; the drawing and
// measuring calls in between fetch it through DcOf and give up quietly when there is none. Paths
// pass through one shared point buffer: it is reset, filled point by point, then read by the
// stroke, fill or clip call. Measures come back in logical units, so they depend on the mapping in
// force at the time. The hooks, the raster mode and the font counter are shared by the whole
// process.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/psgdi");

namespace {

PssPageHooks gPageHooks = {};
PssSpoolPageHooks gSpoolHooks = {};
// 1 makes PssGdiReadBmp combine pictures with the page by SRCAND; other values copy them. It stays
// in force for later pictures until it is set again.
int gRop = 0;

HDC DcOf(PixWindowRec* px) { return px ? reinterpret_cast<HDC>(px->dc) : nullptr; }

// The cast relies on the buffer's points having the same layout as POINT.
POINT* BufferPoints() { return reinterpret_cast<POINT*>(ScrnPolygonBuffer()->points); }

int BufferCount() { return ScrnPolygonBuffer()->count; }

// Converts a device position under the current mapping, origins included. The sign is dropped
// because an axis may run either way. With a twips mapping at 600 dots per inch and origins at 0,
// x = 4800 is 8 inches and gives 11520.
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
    // The order of the tests matters: a page store decides the size even when the record also has
    // a window or a memory context.
    if (px->pages) {
        p.x = MemBmpPagesWidth(px->pages);
        p.y = MemBmpPagesHeight(px->pages);
    } else if (px->window) {
        RECT r;
        GetClientRect(reinterpret_cast<HWND>(px->window), &r);
        p.x = r.right - r.left;
        p.y = r.bottom - r.top;
    } else if (GetObjectType(dc) == OBJ_MEMDC) {
        // For a memory context GetDeviceCaps describes the device it is compatible with, not the
        // bitmap, so the size is read from the selected bitmap. If that fails, the corner stays at
        // (0, 0).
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
    // The mapping goes back to MM_TEXT while the context is still held, so the twips mapping does
    // not stay on it for its next user.
    if (px->dc) SetMapMode(DcOf(px), MM_TEXT);
    ZrReleasePxDC(px);
}

void PssGdiSetTwipsMapping(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return;
    // MM_TWIPS is set first only to let GDI work out the extents for this device. They are then
    // reused in MM_ANISOTROPIC, which accepts extents of one's own, with the viewport height
    // negated. The scale stays at 1440 units per inch, but y now grows downward: y = 1440 lies one
    // inch below the origin instead of above it.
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
    // A null region removes the clip, so drawing reaches the whole surface again.
    if (DcOf(px)) SelectClipRgn(DcOf(px), nullptr);
}

// ---- Fonts and text ----

int PssGdiFontEscapement(double angle)
{
    // Turns radians into GDI's tenths of a degree and reverses the sense of rotation: a quarter
    // turn, pi / 2, gives 3600 - 900 = 2700. An angle of 0 gives 3600, a full turn.
    return RoundToInt(3600 - angle * 180 / 3.141592653589793 * 10);
}

HFONT__* PssGdiCreateFont(PixWindowRec* px, const char* face, double height, double angle, int bold,
                          int italic, int underline, int strikeout, const char* language)
{
    (void)px;
    // A positive height asks GDI for the cell height, internal leading included; a negative one
    // would mean the character height.
    int cell = RoundToInt(height);
    int escapement = PssGdiFontEscapement(angle);
    int weight = bold ? FW_BOLD : FW_NORMAL;
    const char* name = face ? face : "";
    DWORD charset = DWORD(ZrGetLanguageCharset(language));
    // Each attempt runs only if the one before returned null: first TrueType fonts with the
    // language's character set, then any font type with the default set, and last the face
    // "Times". GDI replaces an unknown face by itself, so null means that creation failed, not
    // that the face is missing. Escapement and orientation get the same angle, as the normal
    // graphics mode requires. The caller owns the font and frees it with PssGdiDeleteObject.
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
    // Without a font the text is drawn in whichever one is selected. The previous font goes back
    // at the end, because a font cannot be deleted while a context still holds it.
    HGDIOBJ previous = font ? SelectObject(dc, reinterpret_cast<HFONT>(font)) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    // The high byte of a COLORREF selects palette lookups, so only the three colour bytes are
    // kept.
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
    // y is the baseline of the text, not its top. Alignment, colour and background mode stay set
    // on the context after the call; only the font is restored.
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
    // The extent is in logical units, so under the twips mapping the width is in twips.
    return size.cx;
}

namespace {

TEXTMETRICA Metrics(PixWindowRec* px, HFONT__* font)
{
    // Zeroed first, so without a context the ascent, descent and line spacing all come out as 0.
    TEXTMETRICA tm = {};
    HDC dc = DcOf(px);
    if (!dc) return tm;
    HGDIOBJ previous = font ? SelectObject(dc, reinterpret_cast<HFONT>(font)) : nullptr;
    GetTextMetricsA(dc, &tm);
    if (previous) SelectObject(dc, previous);
    return tm;
}

// Counts families across the calls of ListFamily; PssGdiEnumFonts sets it to 0 before each
// listing, so the rows of three start afresh.
int gFontCount = 0;

int CALLBACK ListFamily(const LOGFONTA* logFont, const TEXTMETRICA*, DWORD, LPARAM)
{
    // EnumFontFamiliesA passes an ENUMLOGFONTA, whose first member is the LOGFONTA, so the full
    // name can be reached by this cast.
    const auto* full = reinterpret_cast<const ENUMLOGFONTA*>(logFont);
    zprintf("%-20s ", reinterpret_cast<const char*>(full->elfFullName));
    if (++gFontCount % 3 == 0) zprintf("\n");
    // A nonzero result keeps the enumeration going.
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
    // External leading is the extra gap the font asks for between rows: ascent 800, descent 200
    // and leading 50 give 1050.
    return std::abs(tm.tmAscent) + std::abs(tm.tmDescent) + std::abs(tm.tmExternalLeading);
}

void PssGdiEnumFonts(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return;
    gFontCount = 0;
    // A null family name lists one font of each family instead of the styles of one family.
    EnumFontFamiliesA(dc, nullptr, ListFamily, 0);
}

// ---- Page measures ----

namespace {

// Applies to a page recorded into a metafile without a page store. It reads px directly, so
// callers must first have found a context, which DcOf denies to a null px.
bool SpooledPage(PixWindowRec* px, double* width, double* height)
{
    HDC dc = DcOf(px);
    if (px->pages || !(px->metafile || GetObjectType(dc) == OBJ_ENHMETADC)) return false;
    // The callers' width and height start without a value, so a hook that returns nonzero must
    // have filled in both.
    return gSpoolHooks.pageSize && gSpoolHooks.pageSize(px, width, height);
}

}  // namespace

void SetPssSpoolPageHooks(const PssSpoolPageHooks& hooks) { gSpoolHooks = hooks; }

const PssSpoolPageHooks& PssSpoolPageHooksNow() { return gSpoolHooks; }

double PssGdiPageWidth(PixWindowRec* px)
{
    HDC dc = DcOf(px);
    if (!dc) return 0;
    double w, h;
    // The hook's size is returned as it stands and does not pass through the mapping.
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
    // Only the height is logged, and that includes calls arriving from PssGdiRealPageHeight when
    // it falls back to this function.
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
    // PHYSICALWIDTH is the whole sheet with the edges a printer cannot reach. Devices that are not
    // printers report 0, and a measure of practically 0 falls back to the ordinary page width. The
    // height below works the same way.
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
    // The distance from the sheet's edge to the start of the printable area.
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
    // The current page is closed before the next one is opened; either hook may be unset and is
    // then passed over.
    if (gPageHooks.endPage) gPageHooks.endPage(px);
    if (gPageHooks.beginPage) gPageHooks.beginPage(px);
}

// ---- Point lists ----

void PssGdiResetPoints() { ScrnResetPolygon(); }

// Coordinates are cut toward zero, not rounded: 10.9 becomes 10 and -0.5 becomes 0. Fill points
// and clip points are cut the same way.
void PssGdiAddStrokePoint(double x, double y) { ScrnAddPolyLineXY(int(x), int(y)); }

void PssGdiAddFillPoint(double x, double y) { ScrnAddPolygonXY(int(x), int(y)); }

void PssGdiAddClipPoint(PixWindowRec* px, double x, double y)
{
    POINT p = {int(x), int(y)};
    // SelectClipRgn takes a region in device units, so each point is converted as it is added,
    // under the mapping in force at that moment. Stroke and fill points stay in logical units.
    if (DcOf(px)) LPtoDP(DcOf(px), &p, 1);
    ScrnAddPolygonXY(p.x, p.y);
}

void PssGdiStrokePoints(PixWindowRec* px, double width, rgb colour, int dotted)
{
    HDC dc = DcOf(px);
    int n = BufferCount();
    if (!dc || n < 1) return;
    LOGBRUSH brush = {BS_SOLID, colour & 0xFFFFFF, 0};
    // A geometric pen has its width in logical units, so lines scale with the mapping, and it lets
    // the join and the end caps be chosen.
    DWORD style = PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_SQUARE | (dotted ? PS_DOT : PS_SOLID);
    HPEN pen = ExtCreatePen(style, DWORD(RoundToInt(width)), &brush, 0, nullptr);
    if (!pen) return;
    // Keeps the gaps of a dotted line from being painted with the background colour.
    if (dotted) SetBkMode(dc, TRANSPARENT);
    HGDIOBJ previous = SelectObject(dc, pen);
    // One call per subpath, in pieces the device takes when it is very long.
    POINT* points = BufferPoints();
    // A line needs two points, so a lone point is given twice. The loop below makes no round when
    // n is 1.
    if (n == 1) {
        POINT two[2] = {points[0], points[0]};
        Polyline(dc, two, 2);
    }
    // Neighbouring pieces share a point, so the line has no gap between them. If cMaxGdiPoints
    // were 1000, 2500 points would start pieces at 0, 999 and 1998 with 1000, 1000 and 502 points.
    // Stopping at n - 1 prevents a last piece of a single point.
    for (int start = 0; start < n - 1; start += cMaxGdiPoints - 1) {
        int count = n - start < cMaxGdiPoints ? n - start : cMaxGdiPoints;
        Polyline(dc, points + start, count);
    }
    // The pen must leave the context before it can be deleted.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void PssGdiFillPoints(PixWindowRec* px, rgb colour)
{
    HDC dc = DcOf(px);
    int n = BufferCount();
    // Fewer than three points enclose no area.
    if (!dc || n < 3) return;
    // FillRgn reads the region in logical units, which is why the fill points were added
    // unconverted. WINDING also fills areas the outline encircles more than once in the same
    // direction.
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
    // With fewer than three points the clip becomes an empty region, so nothing shows until the
    // clip is reset or replaced.
    HRGN region = n >= 3 ? CreatePolygonRgn(BufferPoints(), n, WINDING) : CreateRectRgn(0, 0, 0, 0);
    if (!region) return;
    // Replaces the previous clip instead of intersecting with it. The context keeps its own copy,
    // so the region can be deleted right away.
    SelectClipRgn(dc, region);
    DeleteObject(region);
}

// ---- Metafiles ----

void* PssGdiOpenMetaFile(const char* path)
{
    if (!path) return nullptr;
    char expanded[kPathVarBufSize];
    ExpandPathVars(expanded, path);
    // Read as every metafile from outside: the records are checked before the system reads
    // them, as a damaged length or count makes its player loop for ever or read past a record.
    return ZrReadEnhMetaFile(MakeAbsolutePath(expanded));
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
    // The frame keeps its own offset from (x, y). At scale 20 a frame edge at 10000, which is 100
    // mm, lands a tenth of kTwipsPerMetre away from x or y.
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
    // The comparison is exact; null and other names select plain copying.
    gRop = name && std::strcmp(name, "SRCAND") == 0 ? 1 : 0;
}

int PssGdiReadBmp(PixWindowRec* px, const char* picture, double x, double y, const char* alignment,
                  double scale)
{
    HDC dc = DcOf(px);
    if (!dc || !picture) return 0;
    // "#120" loads the bitmap resource numbered 120; other text is taken as a file path.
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
    // Alignment moves the picture only sideways. At x = 1000 a picture 200 pixels wide at scale 2
    // covers 400 units, so its left edge is at 800 for "center" and 600 for "right". Null or
    // another word leaves the left edge at x.
    if (alignment && std::strcmp(alignment, "center") == 0)
        left -= w / 2;
    else if (alignment && std::strcmp(alignment, "right") == 0)
        left -= w;
    int result = 0;
    // The DIB lives in global memory and has to be locked to get at its header and bits. If the
    // lock fails the result stays 0, and the handle is still freed below.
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
    // The bounds are asked for unrotated at scale 1, so the box is in graph units, the same units
    // x / scale gives. Without a known alignment or without bounds the graph's own origin is the
    // anchor.
    if ((left || center || right) && hooks.bounds && hooks.bounds(graph, 0, 1, box)) {
        double width = box[2] - box[0];
        // Take a box from x 10 to 110 with its lowest y at 5, centred on (300, 400) at scale 2.
        // The anchor is (60, 5), and the results are 60 - 150 = -90 and 5 - 200 = -195.
        // PssGdiDrawGraph then puts the origin at (180, 390), and 180 + 60 * 2 brings the anchor
        // back to 300.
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
    // PssGraphAnchor divides by the scale, so one of practically 0 must be turned away before the
    // call.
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
    // Without a context the record comes back untouched, so a caller that goes on to use it must
    // have filled it beforehand.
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
    // The extents below take effect only in a mode that allows them to be set. The saved record
    // holds no mode, so a context that was in MM_TWIPS comes back as MM_ANISOTROPIC with the same
    // extents and origins.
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
    // Passing through MM_TEXT drops the extents set earlier, so the factors of repeated calls do
    // not multiply. With a factor of 1 the context is simply left in MM_TEXT.
    SetMapMode(dc, MM_TEXT);
    if (std::fabs(factor - 1) < 1e-10) return;
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE s;
    GetViewportExtEx(dc, &s);
    SetViewportExtEx(dc, RoundToInt(factor * s.cx), RoundToInt(factor * s.cy), nullptr);
}

// The print language pumps the progress popup while it reads and runs a template, and a print
// stops once that popup's Cancel is pressed.
[[maybe_unused]] static const bool kPssProgressRegistered = [] {
    // Runs while static objects are initialised, so no start-up code has to call it. The constant
    // exists only to make the lambda run.
    SetPssProgressHooks({ZrResetProgressPumpCount, ZrProgressPumpEvery, ZrIsProgressRunning,
                         ZrWasProgressCancelled});
    return true;
}();
