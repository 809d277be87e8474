// Screen output primitives: lines, clipping, rectangles, scrolling, image rows, polygons and
// polylines from the shared point buffer, arcs, circles and ellipses, and graph paths.
//
// GDI is never handed more than cMaxGdiPoints points in one call, so no count overflows the 16
// bits that older drivers keep: an outline is drawn in pieces, a filled figure that large is
// refused with a report.
#include "kernel/arch/win32/sysdep/draw/scrn.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/palette.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/file.h"
#include "kernel/basic/timer.h"

// Draws lines, figures, arcs, image rows and clip regions through GDI into the DC of a pixel
// window. A primitive acquires the DC, draws only if it got one and releases it again;
// acquisitions nest, so primitives call each other freely. Outlines are gathered first in one of
// two process-wide buffers, gPoly for polygons and arcs and gPath for graph paths: reset or start
// the buffer, add points, then draw. The points stay until the next reset or start. Image rows go
// through cached one-row bitmaps, or straight into the memory of an image pixel window.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/scrn");

namespace {

// Source names the primitives report errors under, one for each group, in place of this file's own
// name.
const char* const kOutputSrc = "kernel/arch/win32/sysdep/output";
const char* const kPolygonSrc = "kernel/arch/win32/sysdep/polygon";
const char* const kArcSrc = "kernel/arch/win32/sysdep/arc";
const char* const kGPathSrc = "kernel/arch/win32/sysdep/gpath";

constexpr double kTwoPi = 6.283185307179586;
// Device coordinates a line is cut to, far beyond any window: GDI takes them safely.
constexpr int kFarPixels = 1 << 20;

// Depth of ScrnSuspendClip calls. While it is above zero, setting and resetting the clip return
// before they touch the DC or the stored region.
int gClipSuspend = 0;
PolygonPointBuffer gPoly = {};
// The block behind points holds two points more than capacity says, both when first allocated and
// after growing.
GPathPointBuffer gPath = {nullptr, 0, 0};

// Absolute tolerance, used for coordinates and for angles in radians alike.
bool Same(double a, double b) { return std::fabs(a - b) < 1e-10; }

// Makes an arc from start over sweep safe for the stepping loops: non-finite angles give false.
// Angles far beyond the first turns, where adding a step changes nothing, are brought into the
// first turn through sine and cosine, which keeps every point where it was; a sweep of more than
// one turn keeps one whole turn and its remainder, so the arc still ends where it did.
bool TameArc(double* start, double* sweep)
{
    if (!std::isfinite(*start) || !std::isfinite(*sweep)) return false;
    // Ordinary arcs, up to four turns from zero and two turns long, pass unchanged, so their
    // points are not disturbed by rounding in sine and arctangent.
    if (std::fabs(*start) <= 4 * kTwoPi && std::fabs(*sweep) <= 2 * kTwoPi) return true;
    double end = *start + *sweep;
    // Start 100 with sweep 1 becomes start -0.531 (100 less 16 turns) and sweep 1: the same
    // points, at angles where a step of 0.035 still counts.
    double s = std::atan2(std::sin(*start), std::cos(*start));
    double d = std::atan2(std::sin(end), std::cos(end)) - s;
    if (*sweep >= 0) {
        // Both arctangents lie within half a turn of zero, so one turn is enough to give the
        // difference the sign of the sweep. Start 0 with sweep 20 ends at 1.150; the next line
        // adds the one whole turn that is kept, giving 7.434.
        if (d < 0) d += kTwoPi;
        if (*sweep >= kTwoPi) d += kTwoPi;
    } else {
        if (d > 0) d -= kTwoPi;
        if (*sweep <= -kTwoPi) d -= kTwoPi;
    }
    *start = s;
    *sweep = d;
    return true;
}

// ---- Image headers ----

std::vector<uint8_t> NewDibHeader(int colors, int used, int bits)
{
    // One block holds the header with the colour table right behind it, as GDI expects a
    // BITMAPINFO. The vector zeroes it, so biWidth stays 0 until a caller fills it in before
    // drawing.
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + size_t(colors) * sizeof(RGBQUAD));
    BITMAPINFOHEADER* h = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    h->biSize = sizeof(BITMAPINFOHEADER);
    h->biHeight = 1;
    h->biPlanes = 1;
    h->biBitCount = WORD(bits);
    h->biCompression = BI_RGB;
    h->biClrUsed = DWORD(used);
    return block;
}

// Points into the vector's own memory, so it holds only as long as the header is neither resized
// nor replaced.
RGBQUAD* ColorTable(std::vector<uint8_t>& header)
{
    return reinterpret_cast<RGBQUAD*>(header.data() + sizeof(BITMAPINFOHEADER));
}

std::vector<uint8_t> NewMonoDibHeader()
{
    std::vector<uint8_t> h = NewDibHeader(2, 2, 1);
    // A clear bit is white and a set bit black; PackScanline1 relies on this when it sets bits for
    // zero values.
    ColorTable(h)[0] = {255, 255, 255, 0};
    ColorTable(h)[1] = {0, 0, 0, 0};
    return h;
}

std::vector<uint8_t> NewColour16DibHeader()
{
    std::vector<uint8_t> h = NewDibHeader(16, 16, 4);
    for (int i = 0; i < 16; ++i) {
        // The low three bits of the index switch red, green and blue fully on: index 5 (4 + 1) is
        // red with blue. Entries 8 to 15 are plain white.
        BYTE r = (i & 4) ? 255 : 0, g = (i & 2) ? 255 : 0, b = (i & 1) ? 255 : 0;
        ColorTable(h)[i] = i < 8 ? RGBQUAD {b, g, r, 0} : RGBQUAD {255, 255, 255, 0};
    }
    return h;
}

std::vector<uint8_t> NewCubeDibHeader()
{
    std::vector<uint8_t> h = NewDibHeader(256, 256, 8);
    for (int i = 0; i < 256; ++i) ColorTable(h)[i] = {255, 255, 255, 0};
    // A cube of six levels per channel, 51 apart, at index 36r + 6g + b: red 5, green 2, blue 1 is
    // entry 193, with the channels 255, 102 and 51. The 40 entries from 216 up keep the white set
    // above.
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                ColorTable(h)[36 * r + 6 * g + b] = {BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0};
    return h;
}

std::vector<uint8_t> NewTrueColourDibHeader() { return NewDibHeader(0, 0, 24); }

BITMAPINFO* Info(std::vector<uint8_t>& header)
{
    return reinterpret_cast<BITMAPINFO*>(header.data());
}

// One reusable one-row bitmap per device depth.
struct RowWriter {
    std::vector<uint8_t> header;
    std::vector<uint8_t> row;
    HDC memDc = nullptr;
    HBITMAP bitmap = nullptr;
    int width = -1;

    // Frees the bitmap and its DC; the bitmap is not selected at this point, because
    // PutScanlineDepth puts the earlier one back after each row. Width -1 matches no real row, so
    // the next row builds everything anew.
    void Free()
    {
        if (bitmap) DeleteObject(bitmap);
        if (memDc) DeleteDC(memDc);
        bitmap = nullptr;
        memDc = nullptr;
        width = -1;
        row.clear();
    }
};
RowWriter gWriters[4];  // 1, 4, 8 bits per pixel, true colour
std::vector<uint8_t> g3DHeader;

void PackScanline1(uint8_t* out, int width, const uint32_t* values)
{
    int bytes = (width + 7) / 8;
    // Bitmap rows are padded to four bytes; clearing three bytes beyond the data covers that
    // padding for every width, and the row buffer is allocated with room for it.
    std::memset(out, 0, size_t(bytes) + 3);
    // The leftmost pixel is the highest bit. With width 10, a zero value at pixel 9 sets 0x80 >> 1
    // = 0x40 in byte 1.
    for (int i = 0; i < width; ++i)
        if (values[i] == 0) out[i / 8] |= uint8_t(0x80 >> (i % 8));
}

void PackScanline4(uint8_t* out, int width, const uint32_t* values)
{
    for (int i = 0; i < width; ++i) {
        // The even pixel takes the high half of the byte and is assigned, not or-ed, which also
        // wipes what the previous row left in the low half.
        if (i % 2 == 0)
            out[i / 2] = uint8_t((values[i] & 0xF) << 4);
        else
            out[i / 2] |= uint8_t(values[i] & 0xF);
    }
}

void PutScanlineDepth(PixWindowRec* px, int which, int y, int width, const void* pixels)
{
    RowWriter& w = gWriters[which];
    // A bitmap fits one width only, so a row of another width discards it and the block below
    // makes a new one.
    if (w.width != width) w.Free();
    if (!w.memDc) {
        switch (which) {
        case 0:
            w.header = NewMonoDibHeader();
            break;
        case 1:
            w.header = NewColour16DibHeader();
            break;
        case 2:
            w.header = NewCubeDibHeader();
            break;
        default:
            w.header = NewTrueColourDibHeader();
            break;
        }
        // Both are made compatible with the target DC, so the copy at the end needs no change of
        // colour format.
        w.memDc = CreateCompatibleDC(px->dc);
        w.bitmap = CreateCompatibleBitmap(px->dc, width, 1);
        w.width = width;
        // The packed depths need a buffer of their own, with spare bytes for the padding to four.
        // True colour gets none, since there the caller's bytes go to GDI as they are.
        if (which == 0) w.row.assign(size_t((width + 7) / 8 + 3 + 4), 0);
        if (which == 1 || which == 2) w.row.assign(size_t(width + 4), 0);
        if (which == 2 && !px->deviceFlag) ZrSetCubeColormap(w.memDc);
    }
    if (!w.memDc || !w.bitmap) return;
    const uint32_t* values = static_cast<const uint32_t*>(pixels);
    const void* bits = pixels;
    // For the three indexed depths the caller passes one 32-bit value per pixel, which is packed
    // here to 1, 4 or 8 bits.
    if (which == 0) {
        PackScanline1(w.row.data(), width, values);
        bits = w.row.data();
    } else if (which == 1) {
        PackScanline4(w.row.data(), width, values);
        bits = w.row.data();
    } else if (which == 2) {
        for (int i = 0; i < width; ++i) w.row[size_t(i)] = uint8_t(values[i] & 0xFF);
        bits = w.row.data();
    }
    Info(w.header)->bmiHeader.biWidth = width;
    Info(w.header)->bmiHeader.biHeight = 1;
    // The bitmap is selected only for this row. Were it left in the memory DC, Free could not
    // delete it.
    HGDIOBJ previous = SelectObject(w.memDc, w.bitmap);
    // The row is converted to the device's format inside the memory bitmap first and then copied
    // to line y of the target.
    SetDIBitsToDevice(w.memDc, 0, 0, DWORD(width), 1, 0, 0, 0, 1, bits, Info(w.header),
                      DIB_RGB_COLORS);
    BitBlt(px->dc, 0, y, width, 1, w.memDc, 0, 0, SRCCOPY);
    SelectObject(w.memDc, previous);
}

void PutScanlineToBuffer(PixWindowRec* px, int y, int width, const void* pixels)
{
    // Rows are stored bottom-up while y counts from the top: with height 100, y 0 goes to row 99
    // and y 99 to row 0.
    int rowIndex = px->imageHeight - 1 - y;
    if (rowIndex < 0 || width <= 0) return;
    const uint8_t* src = static_cast<const uint8_t*>(pixels);
    if (px->imageTrueColour) {
        // Rows are rounded up to four bytes: five true-colour pixels are 15 bytes and take 16. The
        // offset is computed in 64 bits, so a large image cannot wrap past the size test.
        int rowLength = (3 * width + 3) & ~3;
        long long offset = (long long)rowIndex * rowLength;
        if (offset + rowLength > px->imageBytes) return;
        uint8_t* dst = px->image + offset;
        std::memcpy(dst, src, size_t(3 * width));
        // The padding repeats the last byte of the row instead of keeping what was there.
        for (int i = 3 * width; i < rowLength; ++i) dst[i] = src[3 * width - 1];
    } else {
        int rowLength = (width + 3) & ~3;
        long long offset = (long long)rowIndex * rowLength;
        if (offset + rowLength > px->imageBytes) return;
        uint8_t* dst = px->image + offset;
        const uint32_t* values = static_cast<const uint32_t*>(pixels);
        // Indexed images keep one byte per pixel, the low eight bits of each 32-bit value.
        for (int i = 0; i < width; ++i) dst[i] = uint8_t(values[i] & 0xFF);
        for (int i = width; i < rowLength; ++i) dst[i] = uint8_t(values[width - 1] & 0xFF);
    }
}

RECT PageRect(HDC dc)
{
    // In text mode the logical unit is the pixel, so the pixel resolution is the page size.
    if (GetMapMode(dc) == MM_TEXT)
        return {0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    // Every other mapping mode is taken to be in twips, 1440 to the inch: a page 210 mm wide gives
    // 11905. The fraction is cut off.
    auto twips = [](int mm) { return LONG(mm / 1000.0 * 1440 / 0.0254); };
    return {0, 0, twips(GetDeviceCaps(dc, HORZSIZE)), twips(GetDeviceCaps(dc, VERTSIZE))};
}

// Clip regions are in device units; the primitives give logical ones, which differ on a device
// mapped to other units (a printer page in twips).
RECT DeviceRect(HDC dc, LONG left, LONG top, LONG right, LONG bottom)
{
    // The corners are sorted after conversion, because a mapping whose y axis points up swaps top
    // and bottom.
    POINT p[2] = {{left, top}, {right, bottom}};
    LPtoDP(dc, p, 2);
    return {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y), std::max(p[0].x, p[1].x),
            std::max(p[0].y, p[1].y)};
}

void SelectStoredClip(PixWindowRec* px, HRGN rgn)
{
    // GDI selects a copy of the region, so the handle stays ours. The pixel window takes ownership
    // of it, to select it again on later acquisitions, and the region it held before is deleted.
    SelectClipRgn(px->dc, rgn);
    if (px->clip) DeleteObject(px->clip);
    px->clip = rgn;
}

// Appends without the duplicate test: arc points stay within the add limit, a closing copy may
// take the one extra place; anything beyond is dropped.
void AppendPoint(int x, int y, int limit)
{
    if (gPoly.count >= limit) return;
    gPoly.points[gPoly.count] = {x, y};
    gPoly.count++;
}

void AddPoint(int x, int y, bool polyline)
{
    if (gPoly.count < cMaxPoints) {
        // A point equal to the last one is dropped. Coordinates are already whole pixels here, so
        // fine steps along a curve often land on the same one and would only use up the buffer.
        if (gPoly.count > 0 && gPoly.points[gPoly.count - 1].x == x &&
            gPoly.points[gPoly.count - 1].y == y)
            return;
        gPoly.points[gPoly.count] = {x, y};
        gPoly.count++;
        return;
    }
    // The buffer is full and the point is lost; only a developer is told.
    if (!IsDeveloper()) return;
    if (polyline)
        ZR_ERROR_AS(kPolygonSrc, "ERROR", "ScrnAddPolyLineXY-line to large %d, cMaxPoints %d",
                    gPoly.count, cMaxPoints);
    else
        ZR_ERROR_AS(kPolygonSrc, "ERROR", "ScrnAddPolygonXY: polygon to large %d, cMaxPoints %d",
                    gPoly.count, cMaxPoints);
}

// An open figure in pieces of at most cMaxGdiPoints, each starting where the last ended.
void DrawPolylinePieces(HDC dc, const ZrDevicePoint* points, int count)
{
    // The cast relies on ZrDevicePoint having the layout of POINT, two 32-bit integers.
    const POINT* pts = reinterpret_cast<const POINT*>(points);
    if (count <= cMaxGdiPoints) {
        Polyline(dc, pts, count);
        return;
    }
    // Stepping by one less than the limit repeats the joint point, so no gap opens between pieces.
    // Were the limit 1000, 2500 points would go out from 0, 999 and 1998, with 1000, 1000 and 502
    // points.
    for (int start = 0; start < count - 1; start += cMaxGdiPoints - 1)
        Polyline(dc, pts + start, std::min(cMaxGdiPoints, count - start));
}

// Draws a closed figure filled or as an outline; a filled one beyond the GDI limit is refused.
void DrawFigure(PixWindowRec* px, const ZrDevicePoint* points, int count, bool filled,
                const char* source)
{
    const POINT* pts = reinterpret_cast<const POINT*>(points);
    // A filled figure cannot be cut in pieces as an outline can: each piece would be closed and
    // filled by itself.
    if (filled && count > cMaxGdiPoints) {
        ZR_ERROR_AS(source, "ERROR",
                    "figure of %d points not filled, at most %d points can be filled", count,
                    cMaxGdiPoints);
        return;
    }
    if (filled) {
        DoPxLineType(px);
        DoPxFillColor(px);
        Polygon(px->dc, pts, count);
        return;
    }
    // Polygon also fills with whatever brush is selected; the null brush leaves just the outline.
    // The earlier brush is put back afterwards.
    HGDIOBJ previous = SelectObject(px->dc, GetStockObject(NULL_BRUSH));
    DoPxLineType(px);
    // Polygon closes the figure by itself, the pieces do not. A large outline is closed only
    // because ScrnPolygon has appended the first point again.
    if (count <= cMaxGdiPoints)
        Polygon(px->dc, pts, count);
    else
        DrawPolylinePieces(px->dc, points, count);
    SelectObject(px->dc, previous);
}

bool PolygonIsFilled(PixWindowRec* px)
{
    // Outline-only wins over forced fill here. Without it, draw mode 0 gives an outline unless
    // fill is forced, and the other modes fill.
    return !(ScrnGetOutlineOnly() || (px->drawMode == 0 && !ScrnGetForcedFill()));
}

PointValue EllipsePoint(double x, double y, double rx, double ry, double rotation, double t)
{
    // t is the parameter of the unrotated ellipse, not the direction seen from the centre. The
    // point is then turned about the centre: rx 10, ry 5, rotation of a quarter turn and t 0 give
    // (x, y + 10).
    double ex = rx * std::cos(t), ey = ry * std::sin(t);
    double c = std::cos(rotation), s = std::sin(rotation);
    return {x + ex * c - ey * s, y + ex * s + ey * c};
}

void AddPathPoint(int x, int y)
{
    // Growth starts one point before the capacity is reached: 500 doubles to 1000 when the 500th
    // point arrives.
    if (gPath.count >= gPath.capacity - 1) {
        int capacity = gPath.capacity * 2;
        // The result goes to a local first, since a failed realloc leaves the old block valid and
        // gPath must not lose it.
        void* grown = std::realloc(gPath.points, (size_t(capacity) + 2) * sizeof(ZrDevicePoint));
        // Without memory the subpath keeps the points it has.
        if (!grown) return;
        gPath.points = static_cast<ZrDevicePoint*>(grown);
        gPath.capacity = capacity;
    }
    gPath.points[gPath.count] = {x, y};
    gPath.count++;
}

}  // namespace

// ---- Lines ----

int ScrnVector(PixWindowRec* px, double x0, double y0, double x1, double y1)
{
    // A line of no length is answered with 1, even before the pixel window is looked at; the other
    // paths return 0.
    if (Same(x0, x1) && Same(y0, y1)) return 1;
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnVector");
        return 0;
    }
    ZrAcquirePxDC(px);
    if (px->dc) {
        DoPxLineType(px);
        // Cut only to keep the coordinates in range, to a box that does not follow the clip
        // region: a line cut at a redrawn area's edge would pass other pixels than the same
        // line drawn whole, and a partial redraw would leave it a pixel aside there.
        RECT clip {-kFarPixels, -kFarPixels, kFarPixels, kFarPixels};
        // A printer or preview page cuts lines to its own page instead of the far box.
        if (px->deviceFlag || px->pages) clip = PageRect(px->dc);
        PointValue a = {x0, y0}, b = {x1, y1};
        int startMoved = 0, endMoved = 0;
        // False means that nothing of the line lies in the box. Otherwise a and b have been moved
        // to the cut ends; the two moved flags are not needed here.
        if (ClipSegmentToBox(&a, &b, &startMoved, &endMoved, clip.left, clip.top, clip.right,
                             clip.bottom)) {
            MoveToEx(px->dc, int(a.x), int(a.y), nullptr);
            LineTo(px->dc, int(b.x), int(b.y));
        }
    }
    ZrReleasePxDC(px);
    return 0;
}

int ScrnVectorRun(PixWindowRec* px, const PointValue* points, int count)
{
    if (count < 2 || !points) return 1;
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnVectorRun");
        return 0;
    }
    // A point beyond the far box is cut as ScrnVector cuts it; a printer or page store cuts to
    // its page.
    bool chain = ZrPxLineTypeIsSolid(px) && !px->deviceFlag && !px->pages;
    // One point outside the far box sends the whole run to single lines. A coordinate that is not
    // a number fails the comparison too and goes the same way.
    for (int i = 0; i < count && chain; i++)
        chain = std::fabs(points[i].x) < kFarPixels && std::fabs(points[i].y) < kFarPixels;
    // Drawn one by one, each segment is cut by itself. A patterned line type also comes here, so
    // its pattern is not carried from one line to the next.
    if (!chain) {
        for (int i = 1; i < count; i++)
            ScrnVector(px, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
        return 0;
    }
    // Kept between calls so that its memory is reused; each run clears it first.
    static std::vector<ZrDevicePoint> device;
    device.clear();
    for (int i = 0; i < count; i++) {
        // Duplicates are judged after truncation: x 3.2 and 3.9 at the same y are one device
        // point.
        const ZrDevicePoint d {int(points[i].x), int(points[i].y)};
        // A line of no length draws nothing either way.
        if (!device.empty() && device.back().x == d.x && device.back().y == d.y) continue;
        device.push_back(d);
    }
    // All points fell on one pixel, so there is no line; 1 says so, as it does for a run too short
    // to draw.
    if (device.size() < 2) return 1;
    ZrAcquirePxDC(px);
    if (px->dc) {
        DoPxLineType(px);
        DrawPolylinePieces(px->dc, device.data(), int(device.size()));
    }
    ZrReleasePxDC(px);
    return 0;
}

int ScrnVectorInt(PixWindowRec* px, int x0, int y0, int x1, int y1)
{
    return ScrnVector(px, x0, y0, x1, y1);
}

// ---- Clipping ----

void ScrnSetClip(PixWindowRec* px, double x, double y, double width, double height)
{
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnSetClip");
        return;
    }
    if (gClipSuspend > 0) return;
    mScrnBeginPaint(px, 1);
    if (px->dc) {
        int ix = int(x), iy = int(y);
        // One pixel of margin on every side, and one more on the far edges because a region leaves
        // them out. With x 10 and width 20 the region runs from 9 to 32 and covers pixels 9 to 31.
        RECT d = DeviceRect(px->dc, ix - 1, iy - 1, ix + int(width) + 2, iy + int(height) + 2);
        HRGN rgn = CreateRectRgn(d.left, d.top, d.right, d.bottom);
        // If the region cannot be made, the clip in force stays.
        if (rgn) SelectStoredClip(px, rgn);
    }
    ZrReleasePxDC(px);
}

void ScrnSetClip(PixWindowRec* px, const RectValue* rects, int count)
{
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnSetClip");
        return;
    }
    if (gClipSuspend > 0) return;
    // A negative count, or a missing array, is treated as an empty list.
    if (count < 0 || (count > 0 && !rects)) count = 0;
    mScrnBeginPaint(px, 1);
    if (px->dc) {
        // RGNDATA has a variable length: the header, followed directly by the rectangles, in one
        // block.
        std::vector<uint8_t> data(sizeof(RGNDATAHEADER) + size_t(count) * sizeof(RECT));
        RGNDATA* rd = reinterpret_cast<RGNDATA*>(data.data());
        rd->rdh.dwSize = sizeof(RGNDATAHEADER);
        rd->rdh.iType = RDH_RECTANGLES;
        rd->rdh.nCount = DWORD(count);
        rd->rdh.nRgnSize = DWORD(count * sizeof(RECT));
        RECT bound = {0, 0, 0, 0};
        RECT* out = reinterpret_cast<RECT*>(rd->Buffer);
        for (int i = 0; i < count; ++i) {
            const RectValue& r = rects[i];
            // The far edges get one pixel here, not the two of the single rectangle: x 10 with
            // width 20 runs from 9 to 31 and covers pixels 9 to 30.
            RECT g = DeviceRect(px->dc, LONG(int(r.x)) - 1, LONG(int(r.y)) - 1,
                                LONG(int(r.x + r.width)) + 1, LONG(int(r.y + r.height)) + 1);
            out[i] = g;
            if (i == 0)
                bound = g;
            else
                UnionRect(&bound, &bound, &g);
        }
        // GDI wants the bounding box of all rectangles in the header; it has been gathered in the
        // same device units as the rectangles.
        rd->rdh.rcBound = bound;
        HRGN rgn = ExtCreateRegion(nullptr, DWORD(data.size()), rd);
        if (rgn) SelectStoredClip(px, rgn);
    }
    ZrReleasePxDC(px);
}

void ScrnSetClipRect(PixWindowRec* px, RectValue rect)
{
    ScrnSetClip(px, rect.x, rect.y, rect.width, rect.height);
}

void ScrnResetClip(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnResetClip");
        return;
    }
    if (gClipSuspend > 0) return;
    mScrnBeginPaint(px, 1);
    // A null region removes clipping from the DC. The stored region must go as well, even when
    // there is no DC, or the next acquisition would select it again.
    if (px->dc) SelectClipRgn(px->dc, nullptr);
    if (px->clip) DeleteObject(px->clip);
    px->clip = nullptr;
    ZrReleasePxDC(px);
}

// Suspending leaves the present clip in place and only blocks changes to it. Calls nest, so each
// one needs its ScrnResumeClip.
void ScrnSuspendClip() { gClipSuspend++; }
void ScrnResumeClip() { gClipSuspend--; }

int ScrnGetClipRect(PixWindowRec* px, RectValue* out)
{
    // This does not acquire the DC: outside an acquisition a window has none, and the answer is 0
    // with out left untouched.
    if (!px || !px->dc || !out) return 0;
    RECT r;
    int kind = GetClipBox(px->dc, &r);
    if (kind == ERROR) return 0;
    // An empty clip is a success with a rectangle of no size, unlike a failure, which returns 0.
    if (kind == NULLREGION)
        *out = MakeRect(0, 0, 0, 0);
    else
        *out = MakeRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 1;
}

// ---- Rectangles ----

void ScrnClear(PixWindowRec* px, double x, double y, double width, double height)
{
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnClear");
        return;
    }
    ZrAcquirePxDC(px);
    // The background brush is borrowed: without one nothing is cleared, and it is not deleted
    // here.
    if (px->dc && px->bgBrush) {
        // The far edges are truncated from the sum, so neighbours meet exactly: 0 with width 10.5
        // ends at 10, where a rectangle starting at 10.5 begins.
        RECT r = {int(x), int(y), int(x + width), int(y + height)};
        FillRect(px->dc, &r, px->bgBrush);
    }
    ZrReleasePxDC(px);
}

void ScrnFillRect(PixWindowRec* px, double x, double y, double width, double height, rgb color)
{
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnFillRect");
        return;
    }
    // The colour kind "none" draws nothing and leaves the pixel window's fill colour as it was.
    if (GetRgbKind(color) == RgbKindNone) return;
    // The colour stays the fill colour of later primitives, whether or not a DC is obtained.
    px->fillColor = color;
    ZrAcquirePxDC(px);
    if (px->dc) {
        int temporary = 0;
        HBRUSH brush = GetPxFillBrush(px, color, &temporary);
        if (brush) {
            RECT r = {int(x), int(y), int(x + width), int(y + height)};
            FillRect(px->dc, &r, brush);
            // Only a brush flagged as temporary belongs to this call; any other remains with its
            // keeper.
            if (temporary) DeleteObject(brush);
        }
    }
    ZrReleasePxDC(px);
}

void ScrnFillRect(PixWindowRec* px, double x, double y, float width, float height, rgb color)
{
    ScrnFillRect(px, x, y, double(width), double(height), color);
}

void ScrnFillRectExactColor(PixWindowRec* px, double x, double y, double width, double height,
                            rgb color)
{
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnFillRectExactColor");
        return;
    }
    // Only a palette device needs the detour through a reserved entry; elsewhere the ordinary fill
    // does the job.
    if (!PixWindowIs8Bit(px)) {
        ScrnFillRect(px, x, y, width, height, color);
        return;
    }
    ZrAcquirePxDC(px);
    if (px->dc) {
        int index = ZrCubeReservedIndex();
        // The reserved palette entry is set to the colour and the brush names that entry by index,
        // so GDI does not match the colour to a nearby one.
        ZrSetReservedPaletteColor(index, color);
        HBRUSH brush = CreateSolidBrush(PALETTEINDEX(index));
        HBRUSH replaced = px->fillBrush;
        // The new brush takes the place of the pixel window's own fill brush and belongs to it
        // from now on.
        px->fillBrush = brush;
        px->keyedBrush = nullptr;  // a reserved palette entry's colour changes: never reused
        px->selFillBrush = brush;
        HGDIOBJ previous = SelectObject(px->dc, brush);
        RECT r = {int(x), int(y), int(x) + int(width), int(y) + int(height)};
        FillRect(px->dc, &r, brush);
        SelectObject(px->dc, previous);
        if (replaced) DeleteObject(replaced);
    }
    ZrReleasePxDC(px);
}

// ---- Scrolling ----

void ScrnScroll(PixWindowRec* px, double dx, double dy)
{
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnScroll");
        return;
    }
    // Only a window can scroll; printers, metafiles and image buffers have none, and the call
    // returns.
    if (!px->window) return;
    RECT client;
    GetClientRect(px->window, &client);
    HRGN update = CreateRectRgnIndirect(&client);
    // Null rectangles scroll the whole client area. The uncovered strip is invalidated and its
    // background erased at the next paint; the region that receives it is thrown away.
    ScrollWindowEx(px->window, int(dx), int(dy), nullptr, nullptr, update, nullptr,
                   SW_ERASE | SW_INVALIDATE);
    if (update) DeleteObject(update);
}

void ScrnScrollInvalidate(PixWindowRec* px, double dx, double dy)
{
    if (!px) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnScrollInvalidate");
        return;
    }
    if (!px->window) return;
    RECT client;
    GetClientRect(px->window, &client);
    // Unlike ScrnScroll, this does not ask for the background to be erased, so the repaint has to
    // cover the uncovered strip itself.
    ScrollWindowEx(px->window, int(dx), int(dy), &client, &client, nullptr, nullptr, SW_INVALIDATE);
}

void ScrnTextOutDC(HDC__* dc, double x, double y, const char* text, int length)
{
    // The length is passed on as given, so the text need not end in a zero.
    if (dc && text) TextOutA(dc, int(x), int(y), text, length);
}

// ---- Image rows ----

void ScrnPutScanline(PixWindowRec* px, int y, int width, const void* pixels)
{
    if (!px || !pixels) {
        ZR_NIL_PTR_AS(kOutputSrc, "ScrnPutScanline");
        return;
    }
    // An image pixel window is only memory, so its rows are stored without any DC.
    if (px->image) {
        PutScanlineToBuffer(px, y, width, pixels);
        return;
    }
    ZrAcquirePxDC(px);
    if (px->dc) {
        // Row 0 starts a new picture. The row bitmaps were made for the DC that was drawn on last
        // and are otherwise replaced only when the width changes, so they are dropped here.
        if (y == 0) FreeScanlineBuffers();
        // The depth also fixes how pixels is read: 32-bit values for 1, 4 and 8 bits, and three
        // bytes per pixel, blue first, for all others.
        switch (px->bitsPerPixel) {
        case 1:
            PutScanlineDepth(px, 0, y, width, pixels);
            break;
        case 4:
            PutScanlineDepth(px, 1, y, width, pixels);
            break;
        case 8:
            PutScanlineDepth(px, 2, y, width, pixels);
            break;
        default:
            PutScanlineDepth(px, 3, y, width, pixels);
            break;
        }
    }
    ZrReleasePxDC(px);
}

void ScrnPutScanline3D(PixWindowRec* px, int y, int width, const void* pixels)
{
    if (!px || !pixels) return;
    ZrAcquirePxDC(px);
    if (px->dc) {
        // The row is true colour at every device depth; GDI does the conversion.
        if (g3DHeader.empty()) g3DHeader = NewTrueColourDibHeader();
        Info(g3DHeader)->bmiHeader.biWidth = width;
        Info(g3DHeader)->bmiHeader.biHeight = 1;
        HPALETTE halftone = nullptr, previous = nullptr;
        // With 256 colours or fewer, the halftone palette and stretch mode let GDI approximate the
        // true colours by dithering.
        if (px->bitsPerPixel <= 8) {
            halftone = CreateHalftonePalette(px->dc);
            if (halftone) {
                previous = SelectPalette(px->dc, halftone, TRUE);
                RealizePalette(px->dc);
            }
            SetStretchBltMode(px->dc, HALFTONE);
        }
        if (StretchDIBits(px->dc, 0, y, width, 1, 0, 0, width, 1, pixels, Info(g3DHeader),
                          DIB_RGB_COLORS, SRCCOPY) == int(GDI_ERROR)) {
            if (FILE* log = OpenErrorLog(kOutputSrc, __LINE__)) {
                if (log == stdout || log == stderr)
                    zprintf("ScrnPutScanline3D Failed... y = %d w2 = %d\n", y, width);
                else
                    ErrorLogPrintf(log, "ScrnPutScanline3D Failed... y = %d w2 = %d\n", y, width);
                FClose(log);
            }
        }
        if (halftone) {
            // The halftone palette has to leave the DC before it can be deleted.
            SelectPalette(px->dc, previous, TRUE);
            DeleteObject(halftone);
        }
    }
    ZrReleasePxDC(px);
}

void FreeScanlineBuffers()
{
    for (RowWriter& w : gWriters) w.Free();
}

PixWindowRec* NewImageBufferPixWindow(int cellCount, int height, int trueColour)
{
    // A null result is for negative sizes only. If just the buffer cannot be allocated, the record
    // is still returned, with image null and imageBytes 0.
    if (cellCount < 0 || height < 0) return nullptr;
    PixWindowRec* px = new PixWindowRec {};
    // Room for the padding of every row beyond the cells.
    long long bytes = (long long)cellCount * (trueColour ? 4 : 2) + 4LL * height + 4;
    // Ten true-colour cells in two rows of five get 10 * 4 + 2 * 4 + 4 = 52 bytes, where the two
    // padded rows use 32. The buffer starts zeroed.
    px->image = static_cast<uint8_t*>(std::calloc(size_t(bytes), 1));
    px->imageBytes = px->image ? int32_t(bytes) : 0;
    px->imageHeight = height;
    px->imageTrueColour = trueColour ? 1 : 0;
    px->drawMode = 2;
    px->lineType = 1;
    px->dashScale = 1.0;
    return px;
}

int PixWindowImageIsTrueColour(PixWindowRec* px) { return px ? px->imageTrueColour : 0; }

void ScrnStretchImage(PixWindowRec* px, double dx, double dy, double dw, double dh,
                      PixWindowRec* image, int sx, int sy, int sw, int sh)
{
    if (!px || !image || !image->image || sw <= 0 || sh <= 0) return;
    ZrAcquirePxDC(px);
    if (px->dc) {
        SetLastError(0);
        SetStretchBltMode(px->dc, HALFTONE);
        // GDI asks for the brush origin to be set again after halftone mode is chosen, or the
        // dither pattern may be misaligned.
        SetBrushOrgEx(px->dc, 0, 0, nullptr);
        int x = int(dx), y = int(dy), w = int(dw), h = int(dh);
        if (!image->imageTrueColour) {
            std::vector<uint8_t> header = NewCubeDibHeader();
            Info(header)->bmiHeader.biWidth = sw;
            Info(header)->bmiHeader.biHeight = sh;
            StretchDIBits(px->dc, x, y, w, h, 0, 0, sw, sh, image->image, Info(header),
                          DIB_RGB_COLORS, SRCCOPY);
        } else if (!ZrIsWin95() && !ZrIsWin98()) {
            std::vector<uint8_t> header = NewTrueColourDibHeader();
            Info(header)->bmiHeader.biWidth = sw;
            Info(header)->bmiHeader.biHeight = sh;
            StretchDIBits(px->dc, x, y, w, h, sx, sy, sw, sh, image->image, Info(header),
                          DIB_RGB_COLORS, SRCCOPY);
        } else {
            // Windows 95 and 98 take at most 16,000,000 bytes of bits per call.
            std::vector<uint8_t> header = NewTrueColourDibHeader();
            Info(header)->bmiHeader.biWidth = sw;
            // Strips are whole rows. With sw 4000 a row is 12000 bytes, so 2000 rows make
            // 24,000,000 bytes and a strip takes 1333 rows; stretched to a height of 2000, D is
            // 1333 too.
            long long rowLength = (3LL * sw + 3) & ~3LL;
            long long total = rowLength * sh;
            int b = total <= 16000000 ? sh : int(16000000 / rowLength);
            // A single row beyond the limit still goes out, one row per call.
            if (b < 1) b = 1;
            int D = b == sh ? h : RoundToInt(h / (double(sh) / b));
            for (int r = sy, d = y; r < sh; r += b, d += D) {
                int rows = b, destRows = D;
                // The last strip takes what is left of source and target, which absorbs the
                // rounding of D: with sy 0, the second strip of that example has 667 rows and 667
                // target lines.
                if (r + b > sh) {
                    rows = sh + sy - r;
                    destRows = h + y - d;
                }
                Info(header)->bmiHeader.biHeight = rows;
                // The strips run from the top while the buffer starts with the bottom row. The
                // first strip of the example begins 2000 - 0 - 1333 = 667 rows into the buffer,
                // the second at its start.
                const uint8_t* bits = image->image + (sh - r - rows) * rowLength;
                StretchDIBits(px->dc, x, d, w, destRows, sx, 0, sw, rows, bits, Info(header),
                              DIB_RGB_COLORS, SRCCOPY);
            }
        }
    }
    ZrReleasePxDC(px);
}

// ---- Polygon point buffer ----

PolygonPointBuffer* ScrnPolygonBuffer() { return &gPoly; }

void ScrnResetPolygon() { gPoly.count = 0; }
void ScrnAddPolygonXY(int x, int y) { AddPoint(x, y, false); }
void ScrnAddPolygonPoint(double x, double y) { AddPoint(int(x), int(y), false); }
void ScrnAddPolyLineXY(int x, int y) { AddPoint(x, y, true); }
void ScrnAddPolyLinePoint(double x, double y) { AddPoint(int(x), int(y), true); }

void ScrnClosePolygon()
{
    // This appends without the duplicate test and may use the place beyond cMaxPoints, so even a
    // full buffer can be closed.
    if (gPoly.count > 0) AppendPoint(gPoly.points[0].x, gPoly.points[0].y, cMaxPoints + 1);
}

int ScrnPolygon(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kPolygonSrc, "ScrnPolygon");
        return 0;
    }
    if (gPoly.count <= 1) return 0;
    ZrAcquirePxDC(px);
    // The closing point stays in the shared buffer after drawing; reset it before building the
    // next figure.
    ScrnClosePolygon();
    if (px->dc) DrawFigure(px, gPoly.points, gPoly.count, PolygonIsFilled(px), kPolygonSrc);
    ZrReleasePxDC(px);
    return 0;
}

int ScrnPolyLine(PixWindowRec* px)
{
    if (!px) {
        ZR_NIL_PTR_AS(kPolygonSrc, "ScrnPolyLine");
        return 0;
    }
    // One point makes no line. Unlike ScrnPolygon, nothing is appended, so the figure stays open.
    if (gPoly.count <= 1) return 0;
    ZrAcquirePxDC(px);
    if (px->dc) {
        DoPxLineType(px);
        DrawPolylinePieces(px->dc, gPoly.points, gPoly.count);
    }
    ZrReleasePxDC(px);
    return 0;
}

// ---- Arcs, circles and ellipses ----

double ScrnArcStep(double radius) { return radius < 8 ? 0.18 : radius < 14 ? 0.07 : 0.035; }

void ScrnAddArcPoints(double x, double y, double r, double start, double end)
{
    double step = ScrnArcStep(r);
    // The end pixels come from the angles as given, before any turn is added or TameArc changes
    // them.
    int sx = int(x + r * std::cos(start)), sy = int(y + r * std::sin(start));
    int ex = int(x + r * std::cos(end)), ey = int(y + r * std::sin(end));
    // An end at or before the start means going on through zero: start 3 and end 1 sweep 4.283.
    // Equal angles give the full circle.
    if (end < start || Same(end, start)) end += kTwoPi;
    double sweep = end - start;
    if (!TameArc(&start, &sweep)) return;
    end = start + sweep;
    ScrnAddPolygonXY(sx, sy);
    // The step follows the radius: at radius 10 it is 0.07, about 90 points for a full circle.
    // These inner points are added without the duplicate test.
    for (double a = start + step; a < end; a += step)
        AppendPoint(int(x + r * std::cos(a)), int(y + r * std::sin(a)), cMaxPoints);
    ScrnAddPolygonXY(ex, ey);
}

void ScrnAddArcPointsReverse(double x, double y, double r, double start, double end)
{
    double step = ScrnArcStep(r);
    int sx = int(x + r * std::cos(start)), sy = int(y + r * std::sin(start));
    int ex = int(x + r * std::cos(end)), ey = int(y + r * std::sin(end));
    if (end < start || Same(end, start)) end += kTwoPi;
    double sweep = end - start;
    if (!TameArc(&start, &sweep)) return;
    end = start + sweep;
    // The same arc walked from end to start, so that it can continue an outline that has just
    // arrived at the end angle.
    AppendPoint(ex, ey, cMaxPoints);
    for (double a = end - step; a > start; a -= step)
        AppendPoint(int(x + r * std::cos(a)), int(y + r * std::sin(a)), cMaxPoints);
    AppendPoint(sx, sy, cMaxPoints);
}

void ScrnAddRingSectorPoints(double x, double y, double r1, double r2, double start, double end)
{
    ScrnResetPolygon();
    // One arc forwards, the other backwards, then the closing point: together they trace the
    // border of the sector as a single outline, and either radius may be the larger.
    ScrnAddArcPoints(x, y, r1, start, end);
    ScrnAddArcPointsReverse(x, y, r2, start, end);
    ScrnClosePolygon();
}

void ScrnAddEllipseArcPoints(double x, double y, double rx, double ry, double rotation,
                             double start, double end)
{
    // The smaller radius picks the step: radii 100 and 5 use the coarse 0.18.
    double step = ScrnArcStep(std::min(rx, ry));
    PointValue s = EllipsePoint(x, y, rx, ry, rotation, start);
    PointValue e = EllipsePoint(x, y, rx, ry, rotation, end);
    if (end < start || Same(end, start)) end += kTwoPi;
    double sweep = end - start;
    if (!TameArc(&start, &sweep)) return;
    end = start + sweep;
    ScrnAddPolygonXY(int(s.x), int(s.y));
    // Inner points lie on multiples of the step, not at offsets from the start: start 1 with step
    // 0.035 begins at 29 * 0.035 = 1.015. Arcs of one ellipse thus share their inner points
    // wherever they start.
    for (double t = step * (std::trunc(start / step) + 1); t < end; t += step) {
        PointValue p = EllipsePoint(x, y, rx, ry, rotation, t);
        ScrnAddPolygonPoint(p.x, p.y);
    }
    ScrnAddPolygonXY(int(e.x), int(e.y));
}

void ScrnArc(PixWindowRec* px, double x, double y, double r, double start, double end)
{
    if (!px) {
        ZR_NIL_PTR_AS(kArcSrc, "ScrnArc");
        return;
    }
    // Below one pixel nothing is drawn, and the fill colour is not changed either.
    if (int(r) < 1) return;
    ZrAcquirePxDC(px);
    // This lasts beyond the call: the pixel window's fill colour is "none" until it is set again.
    ScrnSetFillColor(px, MakeRgbKind(RgbKindNone));
    if (px->dc) {
        DoPxFillColor(px);
        DoPxLineType(px);
        ScrnResetPolygon();
        ScrnAddArcPoints(x, y, r, start, end);
        // ScrnPolyLine acquires the DC a second time; the use count keeps it held until the
        // release below.
        ScrnPolyLine(px);
    }
    ZrReleasePxDC(px);
}

void ScrnEArc(PixWindowRec* px, double x, double y, double rx, double ry, double rotation,
              double start, double end)
{
    if (!px) {
        ZR_NIL_PTR_AS(kArcSrc, "ScrnEArc");
        return;
    }
    // With equal radii, rotating only shifts the angles. A whole turn from 0 to two pi becomes 0
    // and 0 after fmod, which ScrnArc reads as the full circle.
    if (Same(rx, ry)) {
        ScrnArc(px, x, y, rx, std::fmod(start + rotation, kTwoPi),
                std::fmod(end + rotation, kTwoPi));
        return;
    }
    if (int(rx) < 1 || int(ry) < 1) return;
    ZrAcquirePxDC(px);
    ScrnSetFillColor(px, MakeRgbKind(RgbKindNone));
    if (px->dc) {
        DoPxFillColor(px);
        DoPxLineType(px);
        ScrnResetPolygon();
        ScrnAddEllipseArcPoints(x, y, rx, ry, rotation, start, end);
        ScrnPolyLine(px);
    }
    ZrReleasePxDC(px);
}

void ScrnArc2(PixWindowRec* px, double x, double y, double r1, double r2, double start, double end)
{
    if (!px) {
        ZR_NIL_PTR_AS(kArcSrc, "ScrnArc2");
        return;
    }
    // This replaces whatever the shared polygon buffer held; ScrnPolygon then decides between
    // filling and outline.
    ScrnAddRingSectorPoints(x, y, r1, r2, start, end);
    ScrnPolygon(px);
}

void ScrnCircle(PixWindowRec* px, double x, double y, double r)
{
    if (!px) {
        ZR_NIL_PTR_AS(kArcSrc, "ScrnCircle");
        return;
    }
    ZrAcquirePxDC(px);
    if (px->dc) {
        DoPxLineType(px);
        // A circle too small to have an outline becomes one black pixel, whatever the line colour.
        if (int(r) < 1) {
            SetPixelV(px->dc, int(x), int(y), RGB(0, 0, 0));
        } else {
            // GDI leaves out the right and bottom edges of the box: centre 10 and radius 5 give
            // the box 5 to 15, drawn up to pixel 14.
            int l = int(x - r), t = int(y - r), rr = int(x + r), b = int(y + r);
            if (PolygonIsFilled(px)) {
                DoPxFillColor(px);
                Ellipse(px->dc, l, t, rr, b);
            } else {
                HGDIOBJ previous = SelectObject(px->dc, GetStockObject(NULL_BRUSH));
                Ellipse(px->dc, l, t, rr, b);
                SelectObject(px->dc, previous);
            }
        }
    }
    ZrReleasePxDC(px);
}

void ScrnEllipse(PixWindowRec* px, double x, double y, double rx, double ry, double rotation)
{
    if (!px) {
        ZR_NIL_PTR_AS(kArcSrc, "ScrnEllipse");
        return;
    }
    if (Same(rx, ry)) {
        ScrnCircle(px, x, y, rx);
        return;
    }
    // Radii between 0 and 1 pass this test, so a very thin ellipse still shows as a line, where
    // ScrnEArc would draw nothing.
    if (int(rx) < 0 || int(ry) < 0) return;
    ScrnResetPolygon();
    ScrnAddEllipseArcPoints(x, y, rx, ry, rotation, 0, kTwoPi);
    ScrnClosePolygon();
    ScrnPolygon(px);
}

int ScrnPoint(PixWindowRec* px, double x, double y)
{
    if (!px) {
        ZR_NIL_PTR_AS(kArcSrc, "ScrnPoint");
        return 0;
    }
    // Single pixels never go into metafiles.
    if (px->dc && GetObjectType(px->dc) == OBJ_ENHMETADC) return 0;
    // The pixel is black and takes nothing from the drawing state.
    ZrAcquirePxDC(px);
    if (px->dc) SetPixelV(px->dc, int(x), int(y), RGB(0, 0, 0));
    ZrReleasePxDC(px);
    return 0;
}

// ---- Graph paths ----

const GPathPointBuffer* ScrnGPathBuffer() { return &gPath; }

void ScrnGPathStart(int x, int y)
{
    // The buffer is allocated at the first path and reused by later ones until ScrnGPathFree.
    if (!gPath.points) {
        gPath.points = static_cast<ZrDevicePoint*>(std::calloc(502, sizeof(ZrDevicePoint)));
        if (!gPath.points) return;
        gPath.capacity = 500;
    }
    gPath.count = 0;
    AddPathPoint(x, y);
}

void ScrnGPathLineTo(int x, int y)
{
    // Without a started path there is no buffer, and the point is ignored.
    if (gPath.points) AddPathPoint(x, y);
}

// A point that no device coordinate can hold is left out rather than turned into a wild vertex.
void ScrnGPathAddPoint(double x, double y)
{
    const double lo = -2147483648.0, hi = 2147483647.0;
    // The comparison is written as a negated "inside" so that a coordinate that is not a number is
    // left out as well.
    if (!(x >= lo && x <= hi && y >= lo && y <= hi)) return;
    ScrnGPathLineTo(int(x), int(y));
}

void ScrnGPathArcTo(double x0, double y0, double x1, double y1, double startDirection)
{
    PointValue centre;
    double radius = 0, start = 0, sweep = 0;
    GetTangentArc(MakePoint(x0, y0), MakePoint(x1, y1), startDirection, &centre, &radius, &start,
                  &sweep);
    // An end on the tangent line is reached by a straight segment.
    if (radius == HugeCoord) {
        // No arc is computed in this case; the end point alone makes the segment, since the path
        // already stands at the start.
        ScrnGPathAddPoint(x1, y1);
        return;
    }
    ScrnGPathAddArc(centre.x, centre.y, radius, start, sweep);
}

void ScrnGPathAddArc(double cx, double cy, double r, double start, double sweep)
{
    double step = ScrnArcStep(r);
    if (!TameArc(&start, &sweep)) return;
    double end = start + sweep;
    // The sign of the sweep gives the direction. The start point is not added, as the path is
    // expected to be there already.
    if (start < end) {
        for (double a = start + step; a < end; a += step)
            ScrnGPathAddPoint(cx + r * std::cos(a), cy + r * std::sin(a));
    } else {
        for (double a = start - step; a > end; a -= step)
            ScrnGPathAddPoint(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    // The exact end is added separately, because the steps stop short of it: radius 20 and sweep 1
    // give 28 inner points up to 0.98, then the end.
    ScrnGPathAddPoint(cx + r * std::cos(end), cy + r * std::sin(end));
}

void ScrnGPathEArcTo(double x0, double y0, double x1, double y1, double startDirection,
                     double rotation, double rx, double ry)
{
    // An ellipse without extent joins its ends by a straight segment.
    if (!(rx > 0 && ry > 0)) {
        ScrnGPathAddPoint(x1, y1);
        return;
    }
    PointValue centre;
    double start = 0, sweep = 0;
    GetTangentEllipseArc(MakePoint(x0, y0), MakePoint(x1, y1), startDirection, rotation, rx, ry,
                         &centre, &start, &sweep);
    ScrnGPathAddEArc(centre.x, centre.y, start, sweep, rotation, rx, ry);
}

void ScrnGPathAddEArc(double cx, double cy, double start, double sweep, double rotation, double rx,
                      double ry)
{
    // The larger radius picks the step here, finer than in ScrnAddEllipseArcPoints: radii 100 and
    // 5 use 0.035.
    double step = ScrnArcStep(std::max(rx, ry));
    if (!TameArc(&start, &sweep)) return;
    double end = start + sweep;
    PointValue c = MakePoint(cx, cy);
    // Takes the point on the upright ellipse and turns it about the centre, then adds it under the
    // same range test as other path points.
    auto add = [&](double t) {
        PointValue p =
            RotatePoint(MakePoint(cx + rx * std::cos(t), cy + ry * std::sin(t)), c, rotation);
        ScrnGPathAddPoint(p.x, p.y);
    };
    if (start < end) {
        for (double t = start + step; t < end; t += step) add(t);
    } else {
        for (double t = start - step; t > end; t -= step) add(t);
    }
    add(end);
}

void ScrnGPath(PixWindowRec* px, uint8_t fill)
{
    if (!px) {
        ZR_NIL_PTR_AS(kGPathSrc, "ScrnGPath");
        return;
    }
    ZrAcquirePxDC(px);
    if (px->dc && gPath.points) {
        // Forced fill wins over outline-only here, the reverse of PolygonIsFilled. Otherwise a
        // fill needs the caller's flag and a draw mode other than 0.
        bool filled =
            ScrnGetForcedFill() || (!ScrnGetOutlineOnly() && fill != 0 && px->drawMode != 0);
        if (filled) {
            DrawFigure(px, gPath.points, gPath.count, true, kGPathSrc);
        } else {
            HGDIOBJ previous = SelectObject(px->dc, GetStockObject(NULL_BRUSH));
            DoPxLineType(px);
            // The outline is drawn as an open line, closed only if the path itself returns to its
            // start; a filled path is closed by GDI. The points remain, so the same path can be
            // drawn again.
            DrawPolylinePieces(px->dc, gPath.points, gPath.count);
            SelectObject(px->dc, previous);
        }
    }
    ZrReleasePxDC(px);
}

void ScrnGPathFree()
{
    std::free(gPath.points);
    // Clearing the pointer and the capacity makes the next ScrnGPathStart allocate afresh.
    gPath = {nullptr, 0, 0};
}
