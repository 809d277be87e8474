// Shaded edges: bevels and etched lines in the system's 3D colours for the own controls, and
// shaded circles and polygons in the symbolic colour kinds for graph shapes.
#include "kernel/arch/win32/sysdep/draw/shade.h"

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/os/win32.h"

// Draws raised or sunken looks by painting the two upper-left and the two lower-right sides in
// contrasting colours, which `sunken` swaps. The rectangle and line functions take a pixel window,
// borrow its DC through OnDC and draw there with pens made from system colours; the two frame
// functions take a DC directly. Circles and polygon edges instead set symbolic colours on the
// pixel window and go through the ScrnArc and ScrnVector primitives. ScrnDrawShadePolygon works on
// the shared point buffer, so its points must be added before the call.
ZR_SOURCE_NAME("kernel/arch/win32/sysdep/shade");

namespace {

const char* const kSrc = "kernel/arch/win32/sysdep/shade";
// The vector and polygon functions report a nil window under this source name, the others under
// kSrc.
const char* const kPolygonSrc = "kernel/arch/win32/sysdep/polygon";

constexpr double kPi = 3.141592653589793;

// Counts total colour depth, so 4 planes of 1 bit give 4 and are low, while 1 plane of 8 bits is
// not. Callers then give up the highlight on some edges.
bool IsLowColor(const PixWindowRec* px) { return px->bitsPerPixel * px->planes < 8; }

// One line in its own one-pixel pen; the end point is not painted.
void Line(HDC dc, int sysColor, int x0, int y0, int x1, int y1)
{
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(sysColor));
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
    // The pen must leave the DC before it is deleted, since GDI does not delete a selected pen.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

// Leaves its pen selected, so the caller has to put the earlier pen back before deleting this one.
// The last point is not painted.
void Polyline3(HDC dc, HPEN pen, int x0, int y0, int x1, int y1, int x2, int y2)
{
    POINT pts[3] = {{x0, y0}, {x1, y1}, {x2, y2}};
    SelectObject(dc, pen);
    Polyline(dc, pts, 3);
}

int ShadowColor(int lightShadow) { return lightShadow ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW; }

// Draws on the window's DC between acquiring and releasing it; nothing when it has none.
template <class Draw> void OnDC(PixWindowRec* px, Draw draw)
{
    ZrAcquirePxDC(px);
    if (px->dc) draw(px->dc);
    // Runs even when no DC was obtained, so that every acquire has its release.
    ZrReleasePxDC(px);
}

}  // namespace

void ScrnDrawShadeRect(PixWindowRec* px, double x, double y, double w, double h, int sunken,
                       rgb normalFill, rgb sunkenFill, int lightShadow)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnDrawShadeRect");
        return;
    }
    // The fill comes first because the top and left edges lie inside the filled area and would be
    // painted over.
    ScrnFillRect(px, x, y, w, h, sunken ? sunkenFill : normalFill);
    OnDC(px, [&](HDC dc) {
        int X = int(x), Y = int(y), W = int(w), H = int(h);
        int S = ShadowColor(lightShadow);
        // With few colours the highlight falls back to the shadow colour, which gives a plain
        // frame of one colour.
        int Hi = IsLowColor(px) ? S : COLOR_BTNHIGHLIGHT;
        int topLeft = sunken ? S : Hi, bottomRight = sunken ? Hi : S;
        Line(dc, topLeft, X, Y, X + W, Y);
        Line(dc, topLeft, X, Y, X, Y + H);
        // The frame is one pixel wider and higher than w by h: with X = 10 and W = 20 the top edge
        // covers columns 10 to 29 and the right edge is column 30. The extra 1 here paints the
        // corner pixel.
        Line(dc, bottomRight, X, Y + H, X + W + 1, Y + H);
        Line(dc, bottomRight, X + W, Y, X + W, sunken ? Y + H : Y + H + 1);
    });
}

void ScrnDrawShadeRect2(PixWindowRec* px, double x, double y, double w, double h, int sunken,
                        rgb normalFill, rgb sunkenFill, int lightShadow)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnDrawShadeRect2");
        return;
    }
    ScrnFillRect(px, x, y, w, h, sunken ? sunkenFill : normalFill);
    OnDC(px, [&](HDC dc) {
        int X = int(x), Y = int(y), W = int(w), H = int(h);
        int S = ShadowColor(lightShadow);
        // Only the outer highlight gives way to the shadow colour at low depth; the inner one
        // stays, so the bevel still shows its direction.
        int outerHi = IsLowColor(px) ? S : COLOR_BTNHIGHLIGHT;
        int innerHi = COLOR_BTNHIGHLIGHT;
        int outerTL = sunken ? S : outerHi, innerTL = sunken ? S : innerHi;
        int outerBR = sunken ? outerHi : S, innerBR = sunken ? innerHi : S;
        Line(dc, outerTL, X, Y, X + W - 1, Y);
        Line(dc, innerTL, X + 1, Y + 1, X + W - 2, Y + 1);
        Line(dc, outerTL, X, Y, X, Y + H);
        Line(dc, innerTL, X + 1, Y + 1, X + 1, Y + H - 1);
        Line(dc, outerBR, X + 1, Y + H, X + W, Y + H);
        Line(dc, innerBR, X + 2, Y + H - 1, X + W - 1, Y + H - 1);
        Line(dc, outerBR, X + W, Y, X + W, Y + H);
        Line(dc, innerBR, X + W - 1, Y + 1, X + W - 1, Y + H - 1);
    });
}

// Here right and bottom are themselves painted, as the last column and row. Four open polylines,
// two per ring, meet without overlapping.
void ScrnDrawShadeFrameDC(HDC__* dc, int left, int top, int right, int bottom, int sunken)
{
    if (!dc) return;
    HPEN dk = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW));
    HPEN sh = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HPEN hi = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    // Selecting a stock pen serves only to learn the DC's own pen, which is restored below before
    // the four pens are deleted.
    HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
    // Ending at top - 1 makes row top the last one painted, so the top right corner belongs to
    // this line; the upper-left line stops at right - 1.
    Polyline3(dc, sunken ? hi : dk, left, bottom, right, bottom, right, top - 1);
    Polyline3(dc, sunken ? face : sh, left + 1, bottom - 1, right - 1, bottom - 1, right - 1, top);
    Polyline3(dc, sunken ? sh : hi, left, bottom - 1, left, top, right, top);
    Polyline3(dc, sunken ? dk : face, left + 1, bottom - 2, left + 1, top + 1, right - 1, top + 1);
    SelectObject(dc, previous);
    DeleteObject(dk);
    DeleteObject(sh);
    DeleteObject(face);
    DeleteObject(hi);
}

void ScrnDrawThinShadeFrameDC(HDC__* dc, int left, int top, int right, int bottom, int sunken)
{
    if (!dc) return;
    HPEN sh = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HPEN hi = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
    Polyline3(dc, sunken ? hi : sh, left, bottom, right, bottom, right, top - 1);
    Polyline3(dc, sunken ? sh : hi, left, bottom - 1, left, top, right, top);
    SelectObject(dc, previous);
    DeleteObject(sh);
    DeleteObject(hi);
}

// Draws the frame only, without a fill, and ignores a nil window without reporting it.
void ScrnDrawThinShadeRect(PixWindowRec* px, double x, double y, float width, float height,
                           int sunken)
{
    if (!px) return;
    OnDC(px, [&](HDC dc) {
        // The far edges are truncated after adding: x = 1.5 and width = 2.5 give right = 4, where
        // truncating each first would give 3.
        ScrnDrawThinShadeFrameDC(dc, int(x), int(y), int(x + width), int(y + height), sunken);
    });
}

void ScrnDrawHzShadeLine(PixWindowRec* px, double x, double y, double length, int lightShadow)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnDrawHzShadeLine");
        return;
    }
    OnDC(px, [&](HDC dc) {
        int X = int(x), Y = int(y), L = int(length);
        // The extra 1 makes up for the unpainted end point: X = 5 and L = 10 cover columns 5 to
        // 15, 11 pixels.
        Line(dc, ShadowColor(lightShadow), X, Y, X + L + 1, Y);
        Line(dc, COLOR_BTNHIGHLIGHT, X, Y + 1, X + L + 1, Y + 1);
    });
}

void ScrnDrawVertShadeLine(PixWindowRec* px, double x, double y, double length, int lightShadow)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnDrawVertShadeLine");
        return;
    }
    OnDC(px, [&](HDC dc) {
        int X = int(x), Y = int(y), L = int(length);
        Line(dc, ShadowColor(lightShadow), X, Y, X, Y + L + 1);
        Line(dc, COLOR_BTNHIGHLIGHT, X + 1, Y, X + 1, Y + L + 1);
    });
}

void ScrnDrawShadeCircle(PixWindowRec* px, double x, double y, double r, rgb fill, int sunken)
{
    if (!px) {
        ZR_NIL_PTR_AS(kSrc, "ScrnDrawShadeCircle");
        return;
    }
    // Holds the DC across the fill and both arcs.
    ZrAcquirePxDC(px);
    if (GetRgbKind(fill) != RgbKindNone) {
        // The window keeps this fill colour after the call, as it does the colour set for the
        // second arc.
        px->fillColor = fill;
        ScrnCircle(px, x, y, r);
    }
    // At low depth a raised circle is drawn exactly like a sunken one.
    bool dark = sunken || IsLowColor(px);
    ScrnSetPx2(px, 1, MakeRgbKind(dark ? RgbKindForeground : RgbKindBackground));
    // The two arcs are half turns, 135 to 315 degrees and on round to 135, and together close the
    // circle.
    ScrnArc(px, x, y, r, 3 * kPi / 4, 7 * kPi / 4);
    ScrnSetPx2(px, 1, MakeRgbKind(dark ? RgbKindBackground : RgbKindForeground));
    ScrnArc(px, x, y, r, 7 * kPi / 4, 3 * kPi / 4);
    ZrReleasePxDC(px);
}

// The order of the end points matters: swapping them turns the direction by 180 degrees, which
// moves an edge to the other side of a half-turn light arc.
void ScrnDrawShadeVector(PixWindowRec* px, int x0, int y0, int x1, int y1, double lightStart,
                         double lightEnd)
{
    if (!px) {
        ZR_NIL_PTR_AS(kPolygonSrc, "ScrnDrawShadeVector");
        return;
    }
    double direction = GetPointAngle(MakePoint(x0, y0), MakePoint(x1, y1));
    int kind = RgbKindForeground;
    if (IsAngleInArc(direction, lightStart, lightEnd))
        kind = IsLowColor(px) ? RgbKindForeground : RgbKindBackground;
    ScrnSetPx2(px, 1, MakeRgbKind(kind));
    ScrnVector(px, x0, y0, x1, y1);
}

void ScrnDrawShadePolygon(PixWindowRec* px, int reversedLight)
{
    if (!px) {
        ZR_NIL_PTR_AS(kPolygonSrc, "ScrnDrawShadePolygon");
        return;
    }
    int lineType = px->lineType;
    // Set to 0 only while the polygon is drawn; the caller's value is back before the edges
    // follow.
    px->lineType = 0;
    ScrnPolygon(px);
    px->lineType = lineType;
    // Reversing the light swaps the ends of the arc, selecting the other half turn: 225 through 0
    // to 45 degrees instead of 45 to 225.
    double start = (reversedLight ? 225 : 45) * kPi / 180;
    double end = (reversedLight ? 45 : 225) * kPi / 180;
    const PolygonPointBuffer* buffer = ScrnPolygonBuffer();
    // Each edge runs from a point back to the one before it, which decides its shade. A square
    // with its closing point has 5 points and gets 4 edges; without that point the last side is
    // not shaded. Fewer than two points give none.
    for (int i = 1; i < buffer->count; ++i)
        ScrnDrawShadeVector(px, buffer->points[i].x, buffer->points[i].y, buffer->points[i - 1].x,
                            buffer->points[i - 1].y, start, end);
}
