#include <cmath>
#include <string>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/os/win32.h"
#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"

ZR_SOURCE_NAME("kernel/arch/win32/sysdep/pdfpath");

namespace {

bool gNoOutline = false;
constexpr double kTwoPi = 6.28318530717958647692;
constexpr const char* kImpossible =
    "Ostravend has produced an error that should be logically impossible";

// A device unit of the twips mapping in points.
double P(double device) { return device / 20.0; }

// A pen width in hundredths of a millimetre (a lineweight, as the screen and the printer take it)
// in points: paper widths, whatever the drawing's scale.
double WidthInPoints(double hundredthsMm) { return hundredthsMm / 100.0 / 25.4 * 72.0; }

}  // namespace

void PdfSave()
{
    if (CPdfBase* t = PdfTable()) t->PDF_save();
}

void PdfRestore()
{
    if (CPdfBase* t = PdfTable()) t->PDF_restore();
}

void PdfTranslate(double tx, double ty)
{
    if (CPdfBase* t = PdfTable()) t->PDF_translate(tx, -ty);
}

void PdfScale(double sx, double sy)
{
    if (CPdfBase* t = PdfTable()) t->PDF_scale(sx, sy);
}

void PdfRotate(double degrees)
{
    if (CPdfBase* t = PdfTable()) t->PDF_rotate(degrees);
}

void PdfFlipY(double x, double y, double* outX, double* outY)
{
    *outX = x;
    *outY = -y;
}

void PdfSetLineWidth(double width)
{
    if (CPdfBase* t = PdfTable()) t->PDF_setlinewidth(width);
}

void PdfSetDashed(int dashed)
{
    if (CPdfBase* t = PdfTable()) t->PDF_setdash(dashed ? 1.5 : 0, dashed ? 1.5 : 0);
}

void PdfSetPatternDash(int count)
{
    static float pattern[6] = {2.5f, 1.25f, 1.0f, 1.25f, 1.0f, 1.25f};
    if (CPdfBase* t = PdfTable()) t->PDF_setpolydash(pattern, count);
}

double PdfColourComponent(int byte)
{
    if (byte < 0) byte = 0;
    if (byte > 255) byte = 255;
    return byte / 255.0;
}

void PdfSetRgbColor(int r, int g, int b)
{
    if (CPdfBase* t = PdfTable())
        t->PDF_setrgbcolor(PdfColourComponent(r), PdfColourComponent(g), PdfColourComponent(b));
}

static void SetColour(const char* which, rgb colour)
{
    if (CPdfBase* t = PdfTable())
        t->PDF_setcolor(which, "rgb", PdfColourComponent(GetRgbRed(colour)),
                        PdfColourComponent(GetRgbGreen(colour)),
                        PdfColourComponent(GetRgbBlue(colour)), 0);
}

void PdfSetStrokeColour(int r, int g, int b) { SetColour("stroke", MakeRgb(r, g, b)); }

void PdfSetLineStyle(PixWindowRec* px)
{
    CPdfBase* t = PdfTable();
    if (!t || !px) return;
    t->PDF_setdash(0, 0);
    gNoOutline = false;
    // Width 0 is the thinnest line the device draws.
    PdfSetLineWidth(px->lineWidth > 0 ? WidthInPoints(px->lineWidth) : 0.003528);
    switch (px->lineType) {
    case 0:
        gNoOutline = true;
        break;
    case 1:
        break;
    case 2:
    case 10:
        t->PDF_setdash(1.5, 1.5);
        break;
    case 3:
        PdfSetLineWidth(WidthInPoints(50));
        break;
    case 4:
        PdfSetLineWidth(WidthInPoints(9));
        break;
    case 6:
        PdfSetLineWidth(WidthInPoints(70));
        break;
    case 7:
        t->PDF_setdash(1, 1);
        break;
    case 8:
        PdfSetPatternDash(4);
        break;
    case 9:
        PdfSetPatternDash(6);
        break;
    case 11: {
        std::string values[8];
        int n = 0;
        for (int i = 0; i < px->dashCount && i < 8 && px->dashLengths; ++i) {
            double v = px->dashLengths[i] * px->dashScale / 20;
            if (v > 0.001 && std::fabs(v - 0.001) >= 1e-10) values[n++] = ZrFormat("%g", v);
        }
        if (n < 2) break;
        std::string list = "dasharray {";
        for (int i = 0; i < n; ++i) list += values[i] + (i + 1 < n ? " " : "}");
        if (list.size() > 255) {
            ZR_ERROR("ERROR", "dash pattern too long: %s", list.c_str());
            list.resize(255);
        }
        t->PDF_setdashpattern(list.c_str());
        break;
    }
    default:
        ZR_ERROR("ERROR", "%s", kImpossible);
        break;
    }
}

void PdfSetFillFromPixWindow(PixWindowRec* px)
{
    CPdfBase* t = PdfTable();
    if (!t || !px) return;
    rgb fill = px->fillColor;
    switch (GetRgbKind(fill)) {
    case 0:
        SetColour("fill", MakeRgb(255, 255, 255));
        break;
    case 1:
        SetColour("fill", MakeRgb(0, 0, 0));
        break;
    case 2:
    case 3: {
        DWORD c = GetSysColor(COLOR_WINDOW);
        rgb word = MakeRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        if (GetRgbKind(fill) == 3)
            t->PDF_setrgbcolor_fill(PdfColourComponent(GetRgbRed(word)),
                                    PdfColourComponent(GetRgbGreen(word)),
                                    PdfColourComponent(GetRgbBlue(word)));
        else
            SetColour("fill", word);
        break;
    }
    case 4:
        SetColour("fill", IsBlackAndWhitePrint() ? GetIndexColor(3) : fill);
        break;
    default:
        ZR_ERROR("ERROR", "%s", kImpossible);
        break;
    }
}

void PdfSetStrokeFromPixWindow(PixWindowRec* px)
{
    if (px) SetColour("stroke", px->lineColor);
}

void PdfApplyPixWindow(PixWindowRec* px)
{
    PdfSetLineStyle(px);
    PdfSetStrokeFromPixWindow(px);
    PdfSetFillFromPixWindow(px);
}

void PdfMoveTo(double x, double y)
{
    if (CPdfBase* t = PdfTable()) t->PDF_moveto(x, -y);
}

void PdfLineTo(double x, double y)
{
    if (CPdfBase* t = PdfTable()) t->PDF_lineto(x, -y);
}

void PdfCirclePath(double cx, double cy, double r)
{
    if (r < 0 || std::fabs(r) < 1e-10) r = 1e-6;
    if (CPdfBase* t = PdfTable()) t->PDF_circle(cx, -cy, r);
}

void PdfStrokePath()
{
    if (CPdfBase* t = PdfTable()) gNoOutline ? t->PDF_endpath() : t->PDF_stroke();
    gNoOutline = false;
}

void PdfFillStrokePath()
{
    if (CPdfBase* t = PdfTable()) gNoOutline ? t->PDF_endpath() : t->PDF_fill_stroke();
    gNoOutline = false;
}

void PdfClipPath()
{
    if (CPdfBase* t = PdfTable()) t->PDF_clip();
}

void PdfFinishPath(PixWindowRec* px)
{
    CPdfBase* t = PdfTable();
    if (!t || !px) return;
    bool fill = GetRgbKind(px->fillColor) != 0, line = GetRgbKind(px->lineColor) != 0;
    if (px->lineType == 0)
        fill ? t->PDF_fill() : t->PDF_endpath();
    else if (!fill)
        line ? t->PDF_stroke() : t->PDF_endpath();
    else
        line ? t->PDF_fill_stroke() : t->PDF_fill();
}

double PdfArcStep(double radius) { return radius < 8 ? 0.18 : radius < 14 ? 0.07 : 0.035; }

void PdfPolyline(PixWindowRec* px, const ZrDevicePoint* points, int count)
{
    if (!points || count < 2) return;
    PdfApplyPixWindow(px);
    PdfMoveTo(P(points[0].x), P(points[0].y));
    for (int i = 1; i < count; ++i) PdfLineTo(P(points[i].x), P(points[i].y));
    PdfFinishPath(px);
}

void PdfPolygon(PixWindowRec* px, const ZrDevicePoint* points, int count)
{
    PdfPolyline(px, points, count);
}

void ScrnPolygonToPdf(PixWindowRec* px)
{
    PolygonPointBuffer* b = ScrnPolygonBuffer();
    if (b->count <= 0) return;
    ScrnClosePolygon();
    PdfPolygon(px, b->points, b->count);
}

void ScrnPolyLineToPdf(PixWindowRec* px)
{
    const PolygonPointBuffer* b = ScrnPolygonBuffer();
    PdfPolyline(px, b->points, b->count);
}

// The arc from a0 to a1 (radians) as segments; answers its first point.
static PointValue ArcPath(PointValue c, double r, double a0, double a1)
{
    PointValue first {std::trunc(c.x + r * std::cos(a0)) / 20,
                      std::trunc(c.y + r * std::sin(a0)) / 20};
    PointValue last {std::trunc(c.x + r * std::cos(a1)) / 20,
                     std::trunc(c.y + r * std::sin(a1)) / 20};
    double s = PdfArcStep(r);
    if (a1 < a0 || std::fabs(a1 - a0) < 1e-10) a1 += kTwoPi;
    PdfMoveTo(first.x, first.y);
    for (double a = a0 + s; a < a1; a += s)
        PdfLineTo(P(c.x + r * std::cos(a)), P(c.y + r * std::sin(a)));
    PdfLineTo(last.x, last.y);
    return first;
}

static void ArcPathBack(PointValue c, double r, double a0, double a1)
{
    double s = PdfArcStep(r);
    PointValue start {std::trunc(c.x + r * std::cos(a0)) / 20,
                      std::trunc(c.y + r * std::sin(a0)) / 20};
    PointValue end {std::trunc(c.x + r * std::cos(a1)) / 20,
                    std::trunc(c.y + r * std::sin(a1)) / 20};
    if (a1 < a0 || std::fabs(a1 - a0) < 1e-10) a1 += kTwoPi;
    PdfLineTo(end.x, end.y);
    for (double a = a1 - s; a > a0; a -= s)
        PdfLineTo(P(c.x + r * std::cos(a)), P(c.y + r * std::sin(a)));
    PdfLineTo(start.x, start.y);
}

void PdfArc(PixWindowRec* px, PointValue centre, double r, double start, double end)
{
    PdfApplyPixWindow(px);
    ArcPath(centre, r, start, end);
    PdfStrokePath();
}

void PdfArcBand(PixWindowRec* px, PointValue centre, double r1, double r2, double start, double end)
{
    PdfApplyPixWindow(px);
    PointValue first = ArcPath(centre, r1, start, end);
    ArcPathBack(centre, r2, start, end);
    PdfLineTo(first.x, first.y);
    PdfFinishPath(px);
}

void PdfCircle(PixWindowRec* px, double cx, double cy, double r)
{
    PdfApplyPixWindow(px);
    PdfCirclePath(P(cx), P(cy), P(r));
    PdfFinishPath(px);
}

static void EllipsePath(PointValue c, double rx, double ry, double rotation, double t0, double t1)
{
    auto point = [&](double t) {
        return TransformPoint(PointValue {rx * std::cos(t), ry * std::sin(t)}, c, rotation);
    };
    double s = PdfArcStep(std::min(rx, ry)), end = t1;
    if (t1 < t0 || std::fabs(t1 - t0) < 1e-10) t1 += kTwoPi;
    PointValue p = point(t0);
    PdfMoveTo(P(p.x), P(p.y));
    for (double t = t0 + s; t < t1; t += s) {
        p = point(t);
        PdfLineTo(P(p.x), P(p.y));
    }
    p = point(end);
    PdfLineTo(P(p.x), P(p.y));
}

void PdfEllipseArc(PixWindowRec* px, PointValue centre, double rx, double ry, double rotation,
                   double start, double end)
{
    PdfApplyPixWindow(px);
    EllipsePath(centre, rx, ry, rotation, start, end);
    PdfStrokePath();
}

void PdfEllipse(PixWindowRec* px, PointValue centre, double rx, double ry, double rotation)
{
    PdfApplyPixWindow(px);
    EllipsePath(centre, rx, ry, rotation, 0, kTwoPi);
    PdfFinishPath(px);
}

void PdfEllipse(PixWindowRec* px, double cx, double cy, double rx, double ry, double rotation)
{
    PdfEllipse(px, PointValue {cx, cy}, rx, ry, rotation);
}

void PdfDot(PixWindowRec* px, double x, double y)
{
    CPdfBase* t = PdfTable();
    if (!t) return;
    PdfApplyPixWindow(px);
    t->PDF_moveto(P(x), -P(y));
    t->PDF_stroke();
}

void PdfTangentArc(PointValue start, PointValue end, double direction)
{
    PointValue c;
    double r, a, w;
    GetTangentArc(start, end, direction, &c, &r, &a, &w);
    // An end on the tangent line has no arc through it: a straight segment, as on the screen,
    // not a line to a centre at infinity.
    if (r == HugeCoord) {
        PdfLineTo(P(end.x), P(end.y));
        return;
    }
    double e = a + w, s = PdfArcStep(r);
    if (a < e)
        for (double t = a + s; t < e; t += s)
            PdfLineTo(P(c.x + r * std::cos(t)), P(c.y + r * std::sin(t)));
    else
        for (double t = a - s; t > e; t -= s)
            PdfLineTo(P(c.x + r * std::cos(t)), P(c.y + r * std::sin(t)));
    PdfLineTo(std::trunc(c.x + r * std::cos(e)) / 20, std::trunc(c.y + r * std::sin(e)) / 20);
}

void PdfEllipticArcTo(PointValue start, PointValue end, double direction, double rotation,
                      double rx, double ry)
{
    PointValue c;
    double t0, w;
    GetTangentEllipseArc(start, end, direction, rotation, rx, ry, &c, &t0, &w);
    double t1 = t0 + w, s = PdfArcStep(std::max(rx, ry));
    auto to = [&](double t) {
        PointValue p =
            RotatePoint(PointValue {c.x + rx * std::cos(t), c.y + ry * std::sin(t)}, c, rotation);
        PdfLineTo(P(p.x), P(p.y));
    };
    if (t0 < t1)
        for (double t = t0 + s; t < t1; t += s) to(t);
    else
        for (double t = t0 - s; t > t1; t -= s) to(t);
    to(t1);
}
