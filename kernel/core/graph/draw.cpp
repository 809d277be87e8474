// Graph drawing on a pixel window: the device walk, the outline walk and the shadow walk.
#include "kernel/core/graph/draw.h"

#include <algorithm>
#include <cmath>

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
#include "kernel/core/graph/kind.h"

ZR_SOURCE_NAME("kernel/core/graph/draw");

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kPieceMax = 241;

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

// Angles keep their sign when reduced.
double Reduce(double a) { return std::fmod(a, kTwoPi); }

PointValue Map(PointValue p, PointValue base, double rotation, double scale)
{
    return TransformScalePoint(p, base, rotation, scale);
}

int Trunc(double v) { return static_cast<int>(v); }

void LineAttrs(PixWindowRec* px, int lineType, int weight, rgb color)
{
    ScrnSetPx2(px, lineType, weight, color);
}

void ShapeAttrs(PixWindowRec* px, int lineType, int weight, rgb line, rgb fill)
{
    ScrnSetPx3(px, lineType, weight, line, fill);
}

void FillPolygonBuffer(const GPolygon* p, PointValue base, double rotation, double scale)
{
    ScrnResetPolygon();
    for (int i = 0; i < p->count; ++i) {
        PointValue q = Map(p->points[i], base, rotation, scale);
        ScrnAddPolygonXY(Trunc(q.x), Trunc(q.y));
    }
}

// Pieces of polylines: at most kPieceMax points per GDI call, continued without a gap.
struct Pieces {
    PixWindowRec* px;
    int count = 0;
    int lastX = 0, lastY = 0;

    void Start(int x, int y)
    {
        if (count > 1) ScrnPolyLine(px);
        ScrnResetPolygon();
        ScrnAddPolyLineXY(x, y);
        count = 1;
        lastX = x;
        lastY = y;
    }
    void Line(int x, int y)
    {
        if (count == 0) {
            Start(x, y);
            return;
        }
        if (count >= kPieceMax) {
            ScrnPolyLine(px);
            ScrnResetPolygon();
            ScrnAddPolyLineXY(lastX, lastY);
            count = 1;
        }
        ScrnAddPolyLineXY(x, y);
        ++count;
        lastX = x;
        lastY = y;
    }
    void Finish()
    {
        if (count > 1) ScrnPolyLine(px);
    }
};

void DrawPxline(PixWindowRec* px, const GPxline* p, PointValue base, double rotation, double scale)
{
    ScrnResetPolygon();
    Pieces pieces {px};
    for (int i = 0; i < p->count; ++i) {
        const PxlineEntry& e = p->entries[i];
        if (e.pen != 0 && e.pen != 1) {
            IMPOSSIBLE();
            continue;
        }
        PointValue q = Map(e.point, base, rotation, scale);
        if (e.pen == 0)
            pieces.Start(Trunc(q.x), Trunc(q.y));
        else
            pieces.Line(Trunc(q.x), Trunc(q.y));
    }
    pieces.Finish();
}

void DrawCpline(PixWindowRec* px, const GCpline* c, PointValue base, double rotation, double scale)
{
    ScrnResetPolygon();
    Pieces pieces {px};
    for (int i = 0; i < c->count; ++i) {
        uint32_t w = c->words[i];
        PointValue q = Map(DecodeCplinePoint(w, c->divisor), base, rotation, scale);
        if (w & 1)
            pieces.Start(Trunc(q.x), Trunc(q.y));
        else
            pieces.Line(Trunc(q.x), Trunc(q.y));
    }
    pieces.Finish();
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

void DrawOutline(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                 double scale);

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

void DrawGraphDevice(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                     double scale, int layer2)
{
    if (!node) return;
    if (node->kind == kGCollection) {
        const auto* c = static_cast<const GCollection*>(node);
        PointValue b = Map(c->position, base, rotation, scale);
        double r = Reduce(c->rotation + rotation);
        for (const Graph* n = c->first; n; n = n->next)
            DrawGraphDevice(px, n, b, r, scale * c->scale, layer2);
        return;
    }
    if (layer2 >= 0 && layer2 != node->layer2) return;
    switch (node->kind) {
    case kGVector: {
        const auto* v = static_cast<const GVector*>(node);
        LineAttrs(px, v->lineType, v->lineWeight, v->lineColor);
        PointValue a = Map(v->start, base, rotation, scale), b = Map(v->end, base, rotation, scale);
        ScrnVectorInt(px, Trunc(a.x), Trunc(a.y), Trunc(b.x), Trunc(b.y));
        break;
    }
    case kGPolygon: {
        const auto* p = static_cast<const GPolygon*>(node);
        ShapeAttrs(px, p->lineType, p->lineWeight, p->lineColor, p->fillColor);
        DrawPolygonNode(px, node, base, rotation, scale);
        break;
    }
    case kGArc: {
        const auto* a = static_cast<const GArc*>(node);
        LineAttrs(px, a->lineType, a->lineWeight, a->lineColor);
        PointValue c = Map(a->centre, base, rotation, scale);
        ScrnArc(px, c.x, c.y, a->radius * scale, a->start + rotation, a->end + rotation);
        break;
    }
    case kGArc2: {
        const auto* a = static_cast<const GArc2*>(node);
        ShapeAttrs(px, a->lineType, a->lineWeight, a->lineColor, a->fillColor);
        PointValue c = Map(a->centre, base, rotation, scale);
        ScrnArc2(px, c.x, c.y, a->radius1 * scale, a->radius2 * scale, a->start + rotation,
                 a->end + rotation);
        break;
    }
    case kGCircle: {
        const auto* c = static_cast<const GCircle*>(node);
        ShapeAttrs(px, c->lineType, c->lineWeight, c->lineColor, c->fillColor);
        PointValue m = Map(c->centre, base, rotation, scale);
        ScrnCircle(px, m.x, m.y, c->radius * scale);
        break;
    }
    case kGText: {
        const auto* t = static_cast<const GText*>(node);
        if (!HasText(t->text)) break;
        ScrnSetLineColor(px, t->lineColor);
        PointValue m = Map(t->position, base, rotation, scale);
        if (t->flags & kGTextJustified)
            DrawJustifiedText(px, m, 0, t->height, t->font, t->text, t->flags & kGTextOpaque,
                              scale);
        else
            ScrnText(px, m.x, m.y, t->height * scale, t->font, t->text, t->flags & kGTextOpaque);
        break;
    }
    case kGShade: {
        const auto* s = static_cast<const GShade*>(node);
        if (gModes.current != 0) break;
        ShapeAttrs(px, s->lineType, s->lineWeight, s->lineColor,
                   (s->flags & 1) ? s->shadeColor : s->fillColor);
        FillPolygonBuffer(s, base, rotation, scale);
        ScrnDrawShadePolygon(px, s->flags & 1);
        break;
    }
    case kGShadeCircle: {
        const auto* c = static_cast<const GShadeCircle*>(node);
        if (gModes.current != 0) break;
        PointValue m = Map(c->centre, base, rotation, scale);
        ScrnDrawShadeCircle(px, m.x, m.y, c->radius * scale, c->bevel ? c->color1 : c->color0,
                            c->bevel);
        break;
    }
    case kGFrame: {
        const auto* f = static_cast<const GFrame*>(node);
        if (gModes.current != 0 || !f->shown) break;
        PointValue m = Map(f->position, base, rotation, scale);
        ScrnDrawShadeRect(px, m.x, m.y, f->width * scale, f->height * scale, f->bevel, f->color1,
                          f->color2, 1);
        break;
    }
    case kGPath: {
        const auto* g = static_cast<const GPath*>(node);
        ShapeAttrs(px, static_cast<int>(g->lineType & 0xffffffu), g->lineWeight, g->lineColor,
                   g->fillColor);
        DrawGPathNode(px, node, base, rotation, scale);
        break;
    }
    case kGPxline: {
        const auto* p = static_cast<const GPxline*>(node);
        LineAttrs(px, p->lineType, p->lineWeight, p->lineColor);
        DrawPxline(px, p, base, rotation, scale);
        break;
    }
    case kGCpline: {
        const auto* c = static_cast<const GCpline*>(node);
        LineAttrs(px, c->lineType, c->lineWeight, c->lineColor);
        DrawCpline(px, c, base, rotation, scale);
        break;
    }
    case kGRText: {
        const auto* t = static_cast<const GRText*>(node);
        if (!HasText(t->text)) break;
        ScrnSetLineColor(px, t->lineColor);
        PointValue m = Map(t->position, base, rotation, scale);
        if (t->flags & 1)
            DrawJustifiedText(px, m, t->angle + rotation, t->height, t->font, t->text, 0, scale);
        else
            DrawRotatedText(px, m, t->angle + rotation, t->height * scale, t->font, t->text);
        break;
    }
    case kGPoint: {
        const auto* p = static_cast<const GPoint*>(node);
        ScrnSetLineColor(px, p->lineColor);
        PointValue m = Map(p->position, base, rotation, scale);
        ScrnPoint(px, m.x, m.y);
        break;
    }
    case kGFText: {
        const auto* t = static_cast<const GFText*>(node);
        if (!HasText(t->text)) break;
        ScrnSetLineColor(px, t->lineColor);
        PointValue m = Map(t->position, base, rotation, scale);
        DrawFText(px, m, t->angle + rotation, t->layout, t->font, t->text, t->box.width,
                  t->box.height, 0, scale);
        break;
    }
    case kGEllipse: {
        const auto* e = static_cast<const GEllipse*>(node);
        ShapeAttrs(px, e->lineType, e->lineWeight, e->lineColor, e->fillColor);
        PointValue c = Map(e->centre, base, rotation, scale);
        ScrnEllipse(px, c.x, c.y, e->rx * scale, e->ry * scale, e->rotation + rotation);
        break;
    }
    case kGEArc: {
        const auto* e = static_cast<const GEArc*>(node);
        LineAttrs(px, e->lineType, e->lineWeight, e->lineColor);
        PointValue c = Map(e->centre, base, rotation, scale);
        ScrnEArc(px, c.x, c.y, e->rx * scale, e->ry * scale, e->rotation + rotation,
                 Reduce(e->start), Reduce(e->end));
        break;
    }
    case kGEText: {
        const auto* e = static_cast<const GEText*>(node);
        ScrnSetLineColor(px, e->lineColor);
        ScrnSetLineType(px, 1);
        DrawEText(px, const_cast<GEText*>(e), base, rotation, scale, nullptr, nullptr);
        break;
    }
    case kGEmpty:
        break;
    case kGPixmap:
        DrawGPixmap(px, static_cast<const GPixmap*>(node), base, scale);
        break;
    case kGDwg: {
        const GraphDwgHooks* hooks = GetGraphDwgHooks();
        if (hooks && hooks->draw)
            hooks->draw(px, static_cast<const GDwg*>(node)->block, base, rotation, scale);
        break;
    }
    default:
        IMPOSSIBLE();
    }
}

namespace {

void DrawOutline(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                 double scale)
{
    if (!node || !node->visible) return;
    rgb none = MakeRgbKind(RgbKindNone);
    switch (node->kind) {
    case kGCollection: {
        const auto* c = static_cast<const GCollection*>(node);
        PointValue b = Map(c->position, base, rotation, scale);
        double r = Reduce(c->rotation + rotation);
        for (const Graph* n = c->first; n; n = n->next) DrawOutline(px, n, b, r, scale * c->scale);
        return;
    }
    case kGText:
    case kGRText:
    case kGFText: {
        if (!HasText(GetGraphTextOf(node))) return;
        ScrnSetLineType(px, 1);
        DrawGraphDevice(px, node, base, rotation, scale, -1);
        return;
    }
    case kGShade:
    case kGShadeCircle:
    case kGFrame:
    case kGEmpty:
        return;
    case kGPixmap:
    case kGEText:
    case kGPoint:
        DrawGraphDevice(px, node, base, rotation, scale, -1);
        return;
    default:
        break;
    }
    if (node->kind > kGEArc) {
        IMPOSSIBLE();
        return;
    }
    // Outlines: line type 2 in the node's own line colour, nothing filled.
    const GraphKindOps* kind = GetGraphKindOps(node->kind);
    if (!kind->lineType) return;
    const rgb* line = kind->lineColor(const_cast<Graph*>(node));
    ScrnSetPx3(px, 2, *line, none);
    switch (node->kind) {
    case kGVector: {
        const auto* v = static_cast<const GVector*>(node);
        PointValue a = Map(v->start, base, rotation, scale), b = Map(v->end, base, rotation, scale);
        ScrnVectorInt(px, Trunc(a.x), Trunc(a.y), Trunc(b.x), Trunc(b.y));
        break;
    }
    case kGPolygon:
        DrawPolygonNode(px, node, base, rotation, scale);
        break;
    case kGArc: {
        const auto* a = static_cast<const GArc*>(node);
        PointValue c = Map(a->centre, base, rotation, scale);
        ScrnArc(px, c.x, c.y, a->radius * scale, a->start + rotation, a->end + rotation);
        break;
    }
    case kGArc2: {
        const auto* a = static_cast<const GArc2*>(node);
        PointValue c = Map(a->centre, base, rotation, scale);
        ScrnArc2(px, c.x, c.y, a->radius1 * scale, a->radius2 * scale, a->start + rotation,
                 a->end + rotation);
        break;
    }
    case kGCircle: {
        const auto* c = static_cast<const GCircle*>(node);
        PointValue m = Map(c->centre, base, rotation, scale);
        ScrnCircle(px, m.x, m.y, c->radius * scale);
        break;
    }
    case kGPath:
        DrawGPathNode(px, node, base, rotation, scale);
        break;
    case kGPxline:
        DrawPxline(px, static_cast<const GPxline*>(node), base, rotation, scale);
        break;
    case kGCpline:
        DrawCpline(px, static_cast<const GCpline*>(node), base, rotation, scale);
        break;
    case kGEllipse: {
        const auto* e = static_cast<const GEllipse*>(node);
        PointValue c = Map(e->centre, base, rotation, scale);
        ScrnEllipse(px, c.x, c.y, e->rx * scale, e->ry * scale, e->rotation + rotation);
        break;
    }
    case kGEArc: {
        const auto* e = static_cast<const GEArc*>(node);
        PointValue c = Map(e->centre, base, rotation, scale);
        ScrnEArc(px, c.x, c.y, e->rx * scale, e->ry * scale, e->rotation + rotation,
                 Reduce(e->start), Reduce(e->end));
        break;
    }
    default:
        break;
    }
}

void SetShadowAttrs(PixWindowRec* px, int shadowType)
{
    if (shadowType == 0)
        ScrnSetPx3(px, 0, gShadowColor, gShadowColor);
    else if (shadowType == 1)
        ScrnSetPx3(px, 1, MakeRgbKind(RgbKindForeground), MakeRgbKind(RgbKindBackground));
    else
        ZR_ERROR("ERROR", "mSetPx3Shadow: unknown shadow type: %d", shadowType);
}

bool CastsShadow(rgb fill) { return fill != MakeRgbKind(RgbKindNone); }

}  // namespace

void DrawGraphShadowPx(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                       double scale, int shadowType)
{
    if (!node) return;
    switch (node->kind) {
    case kGPolygon:
        if (!CastsShadow(static_cast<const GPolygon*>(node)->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        DrawPolygonNode(px, node, base, rotation, scale);
        return;
    case kGArc2: {
        const auto* a = static_cast<const GArc2*>(node);
        if (!CastsShadow(a->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        PointValue c = Map(a->centre, base, rotation, scale);
        ScrnArc2(px, c.x, c.y, a->radius1 * scale, a->radius2 * scale, Reduce(a->start + rotation),
                 Reduce(a->end + rotation));
        return;
    }
    case kGCircle: {
        const auto* c = static_cast<const GCircle*>(node);
        if (!CastsShadow(c->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        PointValue m = Map(c->centre, base, rotation, scale);
        ScrnCircle(px, m.x, m.y, c->radius * scale);
        return;
    }
    case kGPath:
        if (!CastsShadow(static_cast<const GPath*>(node)->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        DrawGPathNode(px, node, base, rotation, scale);
        return;
    case kGEllipse: {
        const auto* e = static_cast<const GEllipse*>(node);
        if (!CastsShadow(e->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        PointValue c = Map(e->centre, base, rotation, scale);
        ScrnEllipse(px, c.x, c.y, e->rx * scale, e->ry * scale, Reduce(e->rotation + rotation));
        return;
    }
    case kGCollection: {
        const auto* c = static_cast<const GCollection*>(node);
        PointValue b = Map(c->position, base, rotation, scale);
        double r = Reduce(c->rotation + rotation);
        for (const Graph* n = c->first; n; n = n->next)
            DrawGraphShadowPx(px, n, b, r, scale * c->scale, shadowType);
        return;
    }
    default:
        if (node->kind >= kGraphKindCount) IMPOSSIBLE();
    }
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
    if (pdf)
        DrawGraphOutline_PDF(px, graph, base, rotation, scale);
    else
        DrawOutline(px, graph, base, rotation, scale);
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

int DrawJustifiedText(PixWindowRec* px, PointValue position, double angle, double height,
                      FontWord font, const char* text, int opaque, double scale)
{
    if (!HasText(text)) return 0;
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
    double spare = width - w;
    if (spare <= -1e-10) return 1;
    ScrnSetTextJustification(px, text, spare);
    ScrnTextAngle(px, position.x, position.y, angle, ScrnCellToTextHeight(c), font, text, opaque);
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
