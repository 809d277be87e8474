// Graph drawing on a pixel window: the entries that choose the screen or the PDF route, the
// screen's back end of the graph walks (kernel/core/graph/walk.h) and the screen's texts.
#include "kernel/core/graph/draw.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/draw/dibdraw.h"
#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/draw/scrn.h"
#include "kernel/arch/win32/sysdep/draw/shade.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/basic/error.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/drawpdf.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/graph/thinlines.h"
#include "kernel/core/graph/walk.h"

ZR_SOURCE_NAME("kernel/core/graph/draw");

namespace {

constexpr double kTwoPi = 6.283185307179586;

#define IMPOSSIBLE() \
    ZR_ERROR("ERROR", "Ostravend has produced an error that should be logically impossible")

struct OutputModes {
    int count = 0;
    int saved[10] = {};
    int current = 0;
};
OutputModes gModes;
int gExporting = 0;
rgb gShadowColor = 0;

// Angles keep their sign when reduced; those within a turn are already reduced.
double Reduce(double a) { return std::fabs(a) < kTwoPi ? a : std::fmod(a, kTwoPi); }

PointValue Map(PointValue p, PointValue base, double rotation, double scale)
{
    return TransformScalePoint(p, base, rotation, scale);
}

int Trunc(double v) { return static_cast<int>(v); }

void FillPolygonBuffer(const GPolygon* p, PointValue base, double rotation, double scale)
{
    ScrnResetPolygon();
    for (int i = 0; i < p->count; ++i) {
        PointValue q = Map(p->points[i], base, rotation, scale);
        ScrnAddPolygonXY(Trunc(q.x), Trunc(q.y));
    }
}

bool HasText(const char* t) { return t && *t; }

// The entry steps shared by the three entries: the draw mode, the route, then the placement of
// the root. On the PDF route old Windows versions scale by their device.
PointValue EnterGraph(PixWindowRec* px, PointValue origin, PointValue position, double* scale,
                      int drawMode, bool* pdf)
{
    ScrnSetDrawMode(px, drawMode);
    *pdf = IsGraphPdfRoute() != 0;
    if (*pdf && (ZrIsWin95() || ZrIsWin98())) *scale *= ZrWin9xDeviceScale(px);
    return PointValue {(position.x - origin.x) * *scale, (position.y - origin.y) * *scale};
}

}  // namespace

// ---- Output modes, export flag, shadow colour ----

void PushGraphOutputMode(int mode)
{
    if (gModes.count >= 10) {
        ZR_ERROR("ASSERT", "stack over/under flow");
        return;
    }
    gModes.saved[gModes.count++] = gModes.current;
    gModes.current = mode;
}

void PopGraphOutputMode()
{
    if (gModes.count <= 0) {
        ZR_ERROR("ASSERT", "stack over/under flow");
        return;
    }
    gModes.current = gModes.saved[--gModes.count];
}

int GetGraphOutputMode() { return gModes.current; }

void SetGraphExporting(int flag) { gExporting = flag; }
int IsGraphExporting() { return gExporting; }

void InitGraphShadowColor() { gShadowColor = GetIndexColor(14); }
void SetShadowColorIndex(int index) { gShadowColor = GetIndexColor(index); }
int GetDefaultShadowColorIndex() { return 14; }
rgb GetShadowColor() { return gShadowColor; }

// ---- Node drawing ----

void DrawPolygonNode(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                     double scale)
{
    FillPolygonBuffer(static_cast<const GPolygon*>(node), base, rotation, scale);
    ScrnPolygon(px);
}

void DrawGPathNode(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                   double scale)
{
    const auto* g = static_cast<const GPath*>(node);
    PointValue b = Map(g->location, base, rotation, scale);
    PointValue prev = b;
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& e = g->elems[i];
        PointValue q = Map(e.end, b, rotation, scale);
        switch (e.type) {
        case kGPathMove:
            if (i > 0) ScrnGPath(px, g->filled);
            ScrnGPathStart(Trunc(q.x), Trunc(q.y));
            break;
        case kGPathLine:
            ScrnGPathLineTo(Trunc(q.x), Trunc(q.y));
            break;
        case kGPathArc:
            ScrnGPathArcTo(prev.x, prev.y, q.x, q.y, Reduce(e.startDir + rotation));
            break;
        case kGPathEArc:
            ScrnGPathEArcTo(prev.x, prev.y, q.x, q.y, Reduce(e.startDir + rotation),
                            Reduce(e.rotation + rotation), e.rx * scale, e.ry * scale);
            break;
        default:
            IMPOSSIBLE();
        }
        prev = q;
    }
    ScrnGPath(px, g->filled);
}

// Pictures are placed, never turned: the walk's rotation does not apply to them.
void DrawGPixmap(PixWindowRec* px, const GPixmap* node, PointValue base, double scale)
{
    DibHandle picture = GetGPixmapBitmap(node);
    RectValue dest = MakeRect(base.x + scale * node->position.x, base.y + scale * node->position.y,
                              node->width * scale, node->height * scale);
    if (node->flags & kGPixmapNaturalSize) dest.width = dest.height = 0;
    if (!((!ScrnGetOutlineOnly() && px->drawMode != 0) || ScrnGetForcedFill())) return;
    if (picture && ZrDrawDIBAt(px, &dest, picture, node->flags & kGPixmapCopyMode ? 1 : 0)) return;
    zprintf("dib = %d\n", static_cast<int>(reinterpret_cast<intptr_t>(picture)));
    zprintf("DrawGPixmap_1: Failed to copy dib <%s> to pixwindow\n", node->name ? node->name : "");
}

// ---- The screen's back end ----

namespace {

void ScreenVector(PixWindowRec* px, PointValue a, PointValue b)
{
    ScrnVectorInt(px, Trunc(a.x), Trunc(a.y), Trunc(b.x), Trunc(b.y));
}

void ScreenArc(PixWindowRec* px, PointValue c, double r, double start, double end)
{
    ScrnArc(px, c.x, c.y, r, start, end);
}

void ScreenArc2(PixWindowRec* px, PointValue c, double r1, double r2, double start, double end)
{
    ScrnArc2(px, c.x, c.y, r1, r2, start, end);
}

void ScreenCircle(PixWindowRec* px, PointValue c, double r) { ScrnCircle(px, c.x, c.y, r); }

void ScreenEllipse(PixWindowRec* px, PointValue c, double rx, double ry, double rotation)
{
    ScrnEllipse(px, c.x, c.y, rx, ry, rotation);
}

void ScreenEArc(PixWindowRec* px, PointValue c, double rx, double ry, double rotation, double start,
                double end)
{
    ScrnEArc(px, c.x, c.y, rx, ry, rotation, start, end);
}

// Polyline pieces in the shared point buffer, each drawn once it holds more than one point.
void ScreenBeginLines(PixWindowRec*) { ScrnResetPolygon(); }

void ScreenPieceStart(PixWindowRec*, PointValue q)
{
    ScrnResetPolygon();
    ScrnAddPolyLineXY(Trunc(q.x), Trunc(q.y));
}

void ScreenPieceLine(PixWindowRec*, PointValue q) { ScrnAddPolyLineXY(Trunc(q.x), Trunc(q.y)); }

void ScreenPieceEnd(PixWindowRec* px, int points, bool)
{
    if (points > 1) ScrnPolyLine(px);
}

void ScreenJustifiedText(PixWindowRec* px, PointValue at, double angle, double height,
                         FontWord font, const char* text, int opaque, double scale)
{
    DrawJustifiedText(px, at, angle, height, font, text, opaque, scale);
}

void ScreenPlainText(PixWindowRec* px, PointValue at, double height, double scale, FontWord font,
                     const char* text, int opaque)
{
    ScrnText(px, at.x, at.y, height * scale, font, text, opaque);
}

void ScreenRotatedText(PixWindowRec* px, PointValue at, double angle, double height, double scale,
                       FontWord font, const char* text)
{
    DrawRotatedText(px, at, angle, height * scale, font, text);
}

void ScreenFittedText(PixWindowRec* px, PointValue at, double angle, int points, FontWord font,
                      const char* text, float boxWidth, float boxHeight, double scale)
{
    DrawFText(px, at, angle, points, font, text, boxWidth, boxHeight, 0, scale);
}

void ScreenPoint(PixWindowRec* px, PointValue at) { ScrnPoint(px, at.x, at.y); }

void ScreenPixmap(PixWindowRec* px, const Graph* node, PointValue base, double scale)
{
    DrawGPixmap(px, static_cast<const GPixmap*>(node), base, scale);
}

void ScreenEText(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                 double scale)
{
    DrawEText(px, const_cast<GEText*>(static_cast<const GEText*>(node)), base, rotation, scale,
              nullptr, nullptr);
}

void ScreenShade(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                 double scale)
{
    const auto* s = static_cast<const GShade*>(node);
    FillPolygonBuffer(s, base, rotation, scale);
    ScrnDrawShadePolygon(px, s->flags & 1);
}

void ScreenShadeCircle(PixWindowRec* px, PointValue c, double r, rgb colour, int sunken)
{
    ScrnDrawShadeCircle(px, c.x, c.y, r, colour, sunken);
}

void ScreenFrame(PixWindowRec* px, PointValue corner, double width, double height, int sunken,
                 rgb fill, rgb sunkenFill)
{
    ScrnDrawShadeRect(px, corner.x, corner.y, width, height, sunken, fill, sunkenFill, 1);
}

void ScreenDwg(PixWindowRec* px, void* block, PointValue base, double rotation, double scale)
{
    const GraphDwgHooks* hooks = GetGraphDwgHooks();
    if (hooks && hooks->draw) hooks->draw(px, block, base, rotation, scale);
}

// The screen draws at every scale.
const GraphBackEnd kScreen = {
    .drawsAtScale = nullptr,
    .vector = ScreenVector,
    .polygon = DrawPolygonNode,
    .arc = ScreenArc,
    .arc2 = ScreenArc2,
    .circle = ScreenCircle,
    .path = DrawGPathNode,
    .ellipse = ScreenEllipse,
    .earc = ScreenEArc,
    .beginLines = ScreenBeginLines,
    .pieceStart = ScreenPieceStart,
    .pieceLine = ScreenPieceLine,
    .pieceEnd = ScreenPieceEnd,
    .justifiedText = ScreenJustifiedText,
    .plainText = ScreenPlainText,
    .rotatedText = ScreenRotatedText,
    .fittedText = ScreenFittedText,
    .point = ScreenPoint,
    .pixmap = ScreenPixmap,
    .etext = ScreenEText,
    .shade = ScreenShade,
    .shadeCircle = ScreenShadeCircle,
    .frame = ScreenFrame,
    .dwg = ScreenDwg,
    .vectors = DrawThinVectorCollection,
};

}  // namespace

void DrawGraphDevice(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                     double scale, int layer2)
{
    PxStateHold held(px);  // only the primitives draw while a screen walk runs
    WalkGraph(kScreen, px, node, base, rotation, scale, layer2);
}

void DrawGraphShadowPx(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                       double scale, int shadowType)
{
    PxStateHold held(px);  // only the primitives draw while a screen walk runs
    WalkGraphShadow(kScreen, px, node, base, rotation, scale, shadowType);
}

void DrawGraph(PixWindowRec* px, const Graph* graph, PointValue origin, PointValue position,
               double rotation, double scale, int drawMode, int layer2)
{
    bool pdf = false;
    PointValue base = EnterGraph(px, origin, position, &scale, drawMode, &pdf);
    if (pdf)
        DrawGraph_PDF(px, graph, base, rotation, scale, layer2);
    else
        DrawGraphDevice(px, graph, base, rotation, scale, layer2);
}

void DrawGraphOutline(PixWindowRec* px, const Graph* graph, PointValue origin, PointValue position,
                      double rotation, double scale, int drawMode)
{
    bool pdf = false;
    PointValue base = EnterGraph(px, origin, position, &scale, drawMode, &pdf);
    if (pdf) {
        DrawGraphOutline_PDF(px, graph, base, rotation, scale);
        return;
    }
    PxStateHold held(px);  // only the primitives draw while a screen walk runs
    WalkGraphOutline(kScreen, px, graph, base, rotation, scale);
}

void DrawGraphShadow(PixWindowRec* px, const Graph* graph, PointValue origin, PointValue position,
                     double rotation, double scale, int drawMode, int shadowType)
{
    bool pdf = false;
    PointValue base = EnterGraph(px, origin, position, &scale, drawMode, &pdf);
    if (pdf)
        DrawGraphShadowPdf(px, graph, base, rotation, scale, shadowType);
    else
        DrawGraphShadowPx(px, graph, base, rotation, scale, shadowType);
}

double GetPixWindowWidthOf(PixWindowRec* px) { return PixWindowWidth(px); }
double GetPixWindowHeightOf(PixWindowRec* px) { return PixWindowHeight(px); }

// ---- Texts ----

int DrawRotatedText(PixWindowRec* px, PointValue position, double angle, double height,
                    FontWord font, const char* text)
{
    if (!HasText(text)) return 0;
    ScrnTextAngle(px, position.x, position.y, angle, height, font, text, 0);
    return 1;
}

namespace {

// The cell height a justified text is drawn at and the width left over, found by measuring the
// text at several cell heights: the same for the same text, font, angle, size and screen. A
// redraw asks it again for every text, mostly the same few, and each cell tried is a font made.
struct JustifiedFit {
    int cell;
    double spare;
};

struct JustifiedKey {
    std::string text;
    FontWord font;
    double angle, height, scale, ppm;
    int depth;
    bool operator==(const JustifiedKey& o) const
    {
        return font == o.font && angle == o.angle && height == o.height && scale == o.scale &&
               ppm == o.ppm && depth == o.depth && text == o.text;
    }
};

struct JustifiedKeyHash {
    size_t operator()(const JustifiedKey& k) const
    {
        size_t h = std::hash<std::string>()(k.text);
        for (double d : {k.angle, k.height, k.scale, k.ppm})
            h = h * 1000003u ^ std::hash<double>()(d);
        return (h * 31u ^ static_cast<size_t>(k.font)) * 31u ^ static_cast<size_t>(k.depth);
    }
};

JustifiedFit FitJustifiedText(PointValue position, double angle, double height, FontWord font,
                              const char* text, double scale)
{
    const double width =
        MeasureTextByScreen(position, height, font, 0, text, scale, nullptr, nullptr).width;
    auto measure = [&](int cell) {
        return MeasureText(position, ScrnCellToTextHeight(cell), font, angle, text, 1.0, 1, nullptr,
                           nullptr)
            .width;
    };
    int c = ScrnTextToCellHeight(height * scale);
    int step = std::max(c / 5, 1);
    c += step;
    double w = 0;
    for (;;) {
        c -= step;
        w = measure(c);
        step = std::max((2 * step) / 3, 1);
        if (w <= width || std::fabs(w - width) < 1e-10) break;
        if (!ScrnCanMakeFont(static_cast<int>(ScrnCellToTextHeight(c - step)))) break;
    }
    if (ScrnCanMakeFont(static_cast<int>(ScrnCellToTextHeight(c)))) {
        int last = c;
        double lastWidth = w;
        for (;;) {
            c += step;
            double wider = measure(c);
            step = std::max((2 * step) / 3, 1);
            if (std::fabs(wider - lastWidth) < 1e-10 || wider >= width) break;
            last = c;
            lastWidth = wider;
        }
        c = last;
        w = lastWidth;
    }
    return JustifiedFit {c, width - w};
}

}  // namespace

int DrawJustifiedText(PixWindowRec* px, PointValue position, double angle, double height,
                      FontWord font, const char* text, int opaque, double scale)
{
    if (!HasText(text)) return 0;
    static std::unordered_map<JustifiedKey, JustifiedFit, JustifiedKeyHash> fits;
    const GraphTextScreenHooks& hooks = GetGraphTextScreenHooks();
    JustifiedKey key {text,
                      font,
                      angle,
                      height,
                      scale,
                      GetGraphTextScreenPixelsPerMeter(),
                      hooks.outputDepth ? hooks.outputDepth() : 0};
    auto found = fits.find(key);
    if (found == fits.end()) {
        if (fits.size() >= 8192) fits.clear();  // a bound: a text fitted again fits the same
        const JustifiedFit fit = FitJustifiedText(position, angle, height, font, text, scale);
        found = fits.emplace(std::move(key), fit).first;
    }
    const JustifiedFit fit = found->second;
    if (fit.spare <= -1e-10) return 1;
    ScrnSetTextJustification(px, text, fit.spare);
    ScrnTextAngle(px, position.x, position.y, angle, ScrnCellToTextHeight(fit.cell), font, text,
                  opaque);
    ScrnSetTextJustification(px, nullptr, 0);
    return 1;
}

int DrawFText(PixWindowRec* px, PointValue position, double angle, int size, FontWord font,
              const char* text, float boxWidth, float boxHeight, int opaque, double scale)
{
    if (!HasText(text)) return 0;
    RectValue unbounded {-HugeCoord, -HugeCoord, 3.0e38f, 3.0e38f};
    auto measure = [&](int points) {
        RectValue r = GetFTextRect(position, angle, points, font, text, scale, unbounded);
        r.width = static_cast<float>(r.width / scale);
        r.height = static_cast<float>(r.height / scale);
        return r;
    };
    RectValue r = measure(size);
    bool shrunk = false;
    while (ScrnCanMakeFont(size) &&
           (r.width - boxWidth >= 1e-10 || r.height - boxHeight >= 1e-10)) {
        --size;
        r = measure(size);
        shrunk = true;
    }
    if (!ScrnCanMakeFont(size)) return 1;
    if (shrunk) ScrnSetTextJustification(px, text, (boxWidth - r.width) * scale);
    ScrnTextAngle(px, position.x, position.y, angle, FontPointsToDevice(px, size), font, text,
                  opaque);
    if (shrunk) ScrnSetTextJustification(px, nullptr, 0);
    return 1;
}
