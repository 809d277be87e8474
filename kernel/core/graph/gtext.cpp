// Text extents of graph texts.
#include "kernel/core/graph/gtext.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/basic/error.h"
#include "kernel/core/graph/graph.h"

ZR_SOURCE_NAME("kernel/core/graph/gtext");

namespace {

constexpr double kPi = 3.141592653589793;

bool Measurable(double size) { return static_cast<int>(size) > 3; }

GraphTextScreenHooks gScreen {};

double DefaultPixelsPerMeter()
{
    int dpi = ZrGetLogPixelsX();
    return (dpi > 0 ? dpi : 96) / 0.0254;
}

// Output goes to the current drawing window's own pixel window while a measure runs; with
// onlyRedirected, only when the output is redirected (else it is that window already).
struct CurWindowOutput {
    explicit CurWindowOutput(bool onlyRedirected = false)
        : pushed(!onlyRedirected || (gScreen.outputDepth && gScreen.outputDepth() > 0))
    {
        if (pushed && gScreen.pushToCurWindow) gScreen.pushToCurWindow();
    }
    ~CurWindowOutput()
    {
        if (pushed && gScreen.popOutput) gScreen.popOutput();
    }
    bool pushed;
};

RectValue MeasureScreenStage(PointValue position, double height, FontWord font, double angle,
                             const char* text, double scale, double r, double* ascent,
                             double* descent)
{
    RectValue out {0, 0, 0, 0};
    CurWindowOutput output;
    double size = height * r;
    if (r <= 0 || !Measurable(size)) return out;
    RectValue a = ScrnTextSurface(size, font, angle, text);
    RectValue b = ScrnTextSurface(size, font, 0, text);
    double f = scale / r;
    out.x = b.x * f + position.x * scale;
    out.y = b.y * f + position.y * scale;
    out.width = static_cast<float>(a.width * f);
    out.height = static_cast<float>(b.height * f);
    if (ascent && descent) {
        ScrnTextHeight(size, font, 0, text, ascent, descent);
        *ascent *= f;
        *descent *= f;
    }
    return out;
}

}  // namespace

void SetGraphTextScreenHooks(const GraphTextScreenHooks* hooks)
{
    gScreen = hooks ? *hooks : GraphTextScreenHooks {};
}

const GraphTextScreenHooks& GetGraphTextScreenHooks() { return gScreen; }

double GetGraphTextScreenPixelsPerMeter()
{
    return gScreen.pixelsPerMeter ? gScreen.pixelsPerMeter() : DefaultPixelsPerMeter();
}

RectValue MeasureTextByScreen(PointValue position, double height, FontWord font, double angle,
                              const char* text, double scale, double* ascent, double* descent)
{
    double ppm = GetGraphTextScreenPixelsPerMeter();
    RectValue r {0, 0, 0, 0};
    for (double divisor : {50.0, 10.0, 1.0}) {
        r = MeasureScreenStage(position, height, font, angle, text, scale, ppm / divisor, ascent,
                               descent);
        if (std::fabs(r.width) >= 1e-10) break;
    }
    return r;
}

double FontPointsToDevice(PixWindowRec* px, int size)
{
    if (gScreen.outputDepth && gScreen.outputDepth() > 0) return size * 20.0;
    return size * static_cast<double>(PixWindowLogPixelsY(px)) / 72;
}

RectValue MeasureText(PointValue position, double height, FontWord font, double angle,
                      const char* text, double scale, int direct, double* ascent, double* descent)
{
    // Measured on the screen also while a print or PDF page is the output: a font of a few
    // twips there comes out at the device's smallest size, many times too wide for its text.
    CurWindowOutput output(true);
    double size = height * scale;
    if (direct && Measurable(size)) {
        RectValue r = ScrnTextSurface(size, font, angle, text);
        r.x += position.x;
        r.y += position.y;
        if (ascent && descent) ScrnTextHeight(size, font, angle, text, ascent, descent);
        return r;
    }
    int ascent10 = 0, descent10 = 0;
    ScrnTextExtents(10, font, text, &ascent10, &descent10);
    RectValue r10 = ScrnTextSurface(10, font, angle, text);
    double k = size / 10;
    RectValue r;
    r.x = position.x + k * r10.x;
    r.y = position.y + k * r10.y + k * descent10;
    r.width = static_cast<float>(r10.width * k);
    r.height = static_cast<float>(r10.height * k);
    if (ascent) *ascent = k * ascent10;
    if (descent) *descent = k * descent10;
    return r;
}

RectValue GetTextRect(PointValue position, double height, FontWord font, const char* text,
                      double scale, int direct)
{
    return MeasureText(position, height, font, 0, text, scale, direct, nullptr, nullptr);
}

void GetTextCorners(PointValue position, double angle, double height, FontWord font, int justified,
                    const char* text, double scale, PointValue corners[4])
{
    double ascent = 0, descent = 0;
    RectValue r =
        justified ? MeasureTextByScreen(position, height, font, 0, text, scale, &ascent, &descent)
                  : MeasureText(position, height, font, angle, text, scale, 1, &ascent, &descent);
    PointValue a = GetPolarPoint(position, angle - kPi / 2, std::fabs(ascent));
    PointValue d = GetPolarPoint(position, angle + kPi / 2, std::fabs(descent));
    corners[0] = a;
    corners[1] = GetPolarPoint(a, angle, r.width);
    corners[2] = GetPolarPoint(d, angle, r.width);
    corners[3] = d;
}

RectValue GetFTextRect(PointValue position, double angle, int size, FontWord font, const char* text,
                       double scale, RectValue box)
{
    RectValue a = ScrnTextSurface(size, font, angle, text);
    RectValue b = ScrnTextSurface(size, font, 0, text);
    RectValue r;
    r.x = position.x + b.x;
    r.y = position.y + b.y;
    r.width = a.width;
    r.height = b.height;
    double maxWidth = box.width * scale, maxHeight = box.height * scale;
    if (r.width - maxWidth >= 1e-10) r.width = static_cast<float>(maxWidth);
    if (r.height - maxHeight >= 1e-10) r.height = static_cast<float>(maxHeight);
    return r;
}

RectValue GetTextExtents(PointValue position, double height, FontWord font, double,
                         const char* text, double scale, double* ascent, double* descent)
{
    return MeasureTextByScreen(position, height, font, 0, text, scale, ascent, descent);
}

RectValue GetTextExtent(PointValue position, double height, FontWord font, double angle,
                        const char* text, double scale)
{
    return GetTextExtents(position, height, font, angle, text, scale, nullptr, nullptr);
}

void GetGraphTextMetrics(const Graph* node, double scale, double* ascent, double* descent)
{
    if (!node || node->kind != kGText) ZR_ERROR("ASSERT", "call inconsistency");
    if (ascent) *ascent = 0;
    if (descent) *descent = 0;
    if (!node || node->kind != kGText) return;
    const auto* t = static_cast<const GText*>(node);
    double size = scale * t->height;
    if (!Measurable(size) || !t->text) return;
    int a = 0, d = 0;
    ScrnTextExtents(size, t->font, t->text, &a, &d);
    if (ascent) *ascent = a / scale;
    if (descent) *descent = d / scale;
}

namespace {

RectValue DrawingUnitsRect(PointValue p, double height, FontWord font, const char* text,
                           double scale)
{
    RectValue r = GetTextRect(PointValue {0, 0}, height, font, text ? text : "", scale, 1);
    return RectValue {p.x + r.x / scale, p.y + r.y / scale, static_cast<float>(r.width / scale),
                      static_cast<float>(r.height / scale)};
}

}  // namespace

RectValue GetGraphTextRect(PointValue position, const Graph* node, double scale)
{
    if (!node || node->kind != kGText) {
        ZR_ERROR("ASSERT", "call inconsistency");
        return RectValue {position.x, position.y, 0, 0};
    }
    const auto* t = static_cast<const GText*>(node);
    return DrawingUnitsRect(position, t->height, t->font, t->text, scale);
}

RectValue GetGraphRTextRect(PointValue position, const Graph* node, double scale)
{
    if (!node || node->kind != kGRText) {
        ZR_ERROR("ASSERT", "call inconsistency");
        return RectValue {position.x, position.y, 0, 0};
    }
    const auto* t = static_cast<const GRText*>(node);
    return DrawingUnitsRect(position, t->height, t->font, t->text, scale);
}
