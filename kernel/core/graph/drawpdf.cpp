// Graph drawing into a PDF page: the PDF forms of the device walk, the outline walk and the
// shadow walk, and the PDF texts, lines and pictures of graph nodes.
#include "kernel/core/graph/drawpdf.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/graph/kind.h"

ZR_SOURCE_NAME("kernel/core/graph/drawpdf");

namespace {

constexpr const char* kGraphSource = "kernel/core/graph/graph";
constexpr double kTwoPi = 6.283185307179586;
constexpr int kPieceMax = 241;

#define IMPOSSIBLE()                   \
    ZR_ERROR_AS(kGraphSource, "ERROR", \
                "Ostravend has produced an error that should be logically impossible")

double Reduce(double a) { return std::fmod(a, kTwoPi); }

PointValue Map(PointValue p, PointValue base, double rotation, double scale)
{
    return TransformScalePoint(p, base, rotation, scale);
}

void MoveTo(PointValue q) { PdfMoveTo(q.x / 20, q.y / 20); }
void LineTo(PointValue q) { PdfLineTo(q.x / 20, q.y / 20); }

// A path begun but not painted is ended without painting, so that the page's content stays
// well formed.
void EndUnpainted()
{
    if (CPdfBase* t = PdfTable()) t->PDF_endpath();
}

bool HasText(const char* t) { return t && *t; }

void LineAttrs(PixWindowRec* px, int lineType, int weight, rgb color)
{
    ScrnSetPx2(px, lineType, weight, color);
}

void ShapeAttrs(PixWindowRec* px, int lineType, int weight, rgb line, rgb fill)
{
    ScrnSetPx3(px, lineType, weight, line, fill);
}

// Pieces of polylines in PDF: at most kPieceMax points per stroke, continued without a gap.
struct PdfPieces {
    PixWindowRec* px;
    int count = 0;
    PointValue last {0, 0};

    void Start(PointValue q)
    {
        if (count > 1) {
            PdfStrokePath();
            PdfApplyPixWindow(px);
        } else if (count == 1) {
            EndUnpainted();
            PdfApplyPixWindow(px);
        }
        MoveTo(q);
        count = 1;
        last = q;
    }
    void Line(PointValue q)
    {
        if (count == 0) {
            Start(q);
            return;
        }
        if (count >= kPieceMax) {
            PdfStrokePath();
            PdfApplyPixWindow(px);
            MoveTo(last);
            count = 1;
        }
        LineTo(q);
        ++count;
        last = q;
    }
    void Finish()
    {
        if (count > 1)
            PdfStrokePath();
        else if (count == 1)
            EndUnpainted();
    }
};

void OutlineAttrs(PixWindowRec* px, const Graph* node)
{
    const rgb* line = GetGraphLineColorOf(node);
    ScrnSetPx3(px, 2, line ? *line : MakeRgbKind(RgbKindForeground), MakeRgbKind(RgbKindNone));
}

// One node of the outline walk, drawn with the attributes already set.
void DrawShapePdf(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                  double scale)
{
    switch (node->kind) {
    case kGVector: {
        const auto* v = static_cast<const GVector*>(node);
        DrawVector_PDF(px, Map(v->start, base, rotation, scale),
                       Map(v->end, base, rotation, scale));
        break;
    }
    case kGPolygon:
        DrawPolygon_PDF(px, node, base, rotation, scale);
        break;
    case kGArc: {
        const auto* a = static_cast<const GArc*>(node);
        PdfArc(px, Map(a->centre, base, rotation, scale), a->radius * scale, a->start + rotation,
               a->end + rotation);
        break;
    }
    case kGArc2: {
        const auto* a = static_cast<const GArc2*>(node);
        PdfArcBand(px, Map(a->centre, base, rotation, scale), a->radius1 * scale,
                   a->radius2 * scale, a->start + rotation, a->end + rotation);
        break;
    }
    case kGCircle: {
        const auto* c = static_cast<const GCircle*>(node);
        PointValue m = Map(c->centre, base, rotation, scale);
        PdfCircle(px, m.x, m.y, c->radius * scale);
        break;
    }
    case kGPath:
        DrawGPath_PDF(px, node, base, rotation, scale);
        break;
    case kGPxline:
        DrawPxLine_PDF(px, node, base, rotation, scale);
        break;
    case kGCpline:
        DrawCPLine_PDF(px, node, base, rotation, scale);
        break;
    case kGEllipse: {
        const auto* e = static_cast<const GEllipse*>(node);
        PdfEllipse(px, Map(e->centre, base, rotation, scale), e->rx * scale, e->ry * scale,
                   e->rotation + rotation);
        break;
    }
    case kGEArc: {
        const auto* e = static_cast<const GEArc*>(node);
        PdfEllipseArc(px, Map(e->centre, base, rotation, scale), e->rx * scale, e->ry * scale,
                      e->rotation + rotation, Reduce(e->start), Reduce(e->end));
        break;
    }
    default:
        break;
    }
}

void SetShadowAttrs(PixWindowRec* px, int shadowType)
{
    if (shadowType == 0)
        ScrnSetPx3(px, 0, GetShadowColor(), GetShadowColor());
    else if (shadowType == 1)
        ScrnSetPx3(px, 1, MakeRgbKind(RgbKindForeground), MakeRgbKind(RgbKindBackground));
    else
        ZR_ERROR_AS(kGraphSource, "ERROR", "mSetPx3Shadow: unknown shadow type: %d", shadowType);
}

bool CastsShadow(rgb fill) { return fill != MakeRgbKind(RgbKindNone); }

}  // namespace

int IsGraphPdfRoute() { return PdfIsOpen() && (IsPrinting() || IsDwgExporting()); }

double GraphPdfTextSize(double height, double scale)
{
    const double h = height * scale;
    return std::fabs(h - std::floor(h + 0.5)) < 0.1 ? std::floor(h + 0.5) : std::floor(h);
}

void DrawVector_PDF(PixWindowRec* px, PointValue start, PointValue end)
{
    if (std::fabs(start.x - end.x) < 1e-10 && std::fabs(start.y - end.y) < 1e-10) return;
    PdfApplyPixWindow(px);
    MoveTo(start);
    LineTo(end);
    PdfStrokePath();
}

void DrawPolygon_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                     double scale)
{
    const auto* p = static_cast<const GPolygon*>(node);
    if (p->count <= 0) return;
    PdfApplyPixWindow(px);
    const PointValue first = Map(p->points[0], base, rotation, scale);
    MoveTo(first);
    for (int i = 1; i < p->count; ++i) LineTo(Map(p->points[i], base, rotation, scale));
    LineTo(first);
    PdfFinishPath(px);
}

void DrawGPath_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                   double scale)
{
    const auto* g = static_cast<const GPath*>(node);
    PdfApplyPixWindow(px);
    const PointValue b = Map(g->location, base, rotation, scale);
    PointValue prev = b;
    bool open = false;
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& e = g->elems[i];
        PointValue q = Map(e.end, b, rotation, scale);
        switch (e.type) {
        case kGPathMove:
            if (i > 0) {
                PdfFinishPath(px);
                PdfApplyPixWindow(px);
            }
            MoveTo(q);
            open = true;
            break;
        case kGPathLine:
            // A path that does not begin with a move begins at its location.
            if (!open) MoveTo(prev);
            LineTo(q);
            open = true;
            break;
        case kGPathArc:
            if (!open) MoveTo(prev);
            PdfTangentArc(prev, q, Reduce(e.startDir + rotation));
            open = true;
            break;
        case kGPathEArc:
            if (!open) MoveTo(prev);
            PdfEllipticArcTo(prev, q, Reduce(e.startDir + rotation), Reduce(e.rotation + rotation),
                             e.rx * scale, e.ry * scale);
            open = true;
            break;
        default:
            IMPOSSIBLE();
        }
        prev = q;
    }
    if (g->count > 0) PdfFinishPath(px);
}

void DrawPxLine_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                    double scale)
{
    const auto* p = static_cast<const GPxline*>(node);
    PdfApplyPixWindow(px);
    PdfPieces pieces {px};
    for (int i = 0; i < p->count; ++i) {
        const PxlineEntry& e = p->entries[i];
        if (e.pen != 0 && e.pen != 1) {
            IMPOSSIBLE();
            continue;
        }
        PointValue q = Map(e.point, base, rotation, scale);
        if (e.pen == 0)
            pieces.Start(q);
        else
            pieces.Line(q);
    }
    pieces.Finish();
}

void DrawCPLine_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                    double scale)
{
    const auto* c = static_cast<const GCpline*>(node);
    PdfApplyPixWindow(px);
    PdfPieces pieces {px};
    for (int i = 0; i < c->count; ++i) {
        uint32_t w = c->words[i];
        PointValue q = Map(DecodeCplinePoint(w, c->divisor), base, rotation, scale);
        if (w & 1)
            pieces.Start(q);
        else
            pieces.Line(q);
    }
    pieces.Finish();
}

void DrawGPixmap_PDF(PixWindowRec*, const Graph* node, PointValue base, double scale)
{
    const auto* g = static_cast<const GPixmap*>(node);
    if (!g->name || !*g->name) {
        if (IsDeveloperMode())
            ZR_ERROR_AS(kGraphSource, "ASSERT",
                        "DrawGPixmap_PDF is NYI for none disk based gpixmaps");
        return;
    }
    PdfGraphImage(g->name, (base.x + scale * g->position.x) / 20,
                  (base.y + scale * g->position.y) / 20, g->width * scale / 20,
                  g->height * scale / 20);
}

int DrawJustifiedText_PDF(PixWindowRec* px, PointValue position, double angle, double height,
                          FontWord font, const char* text, double scale)
{
    if (!HasText(text)) return 0;
    RectValue r = MeasureTextByScreen(position, height, font, 0, text, scale, nullptr, nullptr);
    PdfGraphTextFitted(px, position.x, position.y, angle, height * scale, font, text, r.width,
                       r.height);
    return 1;
}

int DrawFText_PDF(PixWindowRec* px, PointValue position, double angle, double size, FontWord font,
                  const char* text, float boxWidth, float boxHeight, double scale)
{
    if (!HasText(text)) return 0;
    const RectValue unbounded {-HugeCoord, -HugeCoord, 3.0e38f, 3.0e38f};
    // The box is in graph units; the measure in device units.
    auto tooBig = [&](double points) {
        RectValue r =
            GetFTextRect(position, angle, int(std::floor(points)), font, text, scale, unbounded);
        return r.width / scale - boxWidth >= 1e-10 || r.height / scale - boxHeight >= 1e-10;
    };
    while (size >= 1 && tooBig(size)) size -= 0.05;
    PdfGraphTextFilled(px, position.x, position.y, angle, size, font, text);
    return 1;
}

void DrawGraph_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                   double scale, int layer2)
{
    if (!node) return;
    if (!std::isfinite(scale)) {
        if (!IsDeveloperMode()) return;
        ZR_ERROR_AS(kGraphSource, "ERROR", "DrawGraph_PDF: scale is NAN or +- INF");
    }
    if (node->kind == kGCollection) {
        const auto* c = static_cast<const GCollection*>(node);
        PointValue b = Map(c->position, base, rotation, scale);
        double r = Reduce(c->rotation + rotation);
        for (const Graph* n = c->first; n; n = n->next)
            DrawGraph_PDF(px, n, b, r, scale * c->scale, layer2);
        return;
    }
    if (layer2 >= 0 && layer2 != node->layer2) return;
    switch (node->kind) {
    case kGVector: {
        const auto* v = static_cast<const GVector*>(node);
        LineAttrs(px, v->lineType, v->lineWeight, v->lineColor);
        break;
    }
    case kGPolygon: {
        const auto* p = static_cast<const GPolygon*>(node);
        ShapeAttrs(px, p->lineType, p->lineWeight, p->lineColor, p->fillColor);
        break;
    }
    case kGArc: {
        const auto* a = static_cast<const GArc*>(node);
        LineAttrs(px, a->lineType, a->lineWeight, a->lineColor);
        break;
    }
    case kGArc2: {
        const auto* a = static_cast<const GArc2*>(node);
        ShapeAttrs(px, a->lineType, a->lineWeight, a->lineColor, a->fillColor);
        break;
    }
    case kGCircle: {
        const auto* c = static_cast<const GCircle*>(node);
        ShapeAttrs(px, c->lineType, c->lineWeight, c->lineColor, c->fillColor);
        break;
    }
    case kGPath: {
        const auto* g = static_cast<const GPath*>(node);
        ShapeAttrs(px, static_cast<int>(g->lineType & 0xffffffu), g->lineWeight, g->lineColor,
                   g->fillColor);
        break;
    }
    case kGPxline: {
        const auto* p = static_cast<const GPxline*>(node);
        LineAttrs(px, p->lineType, p->lineWeight, p->lineColor);
        break;
    }
    case kGCpline: {
        const auto* c = static_cast<const GCpline*>(node);
        LineAttrs(px, c->lineType, c->lineWeight, c->lineColor);
        break;
    }
    case kGEllipse: {
        const auto* e = static_cast<const GEllipse*>(node);
        ShapeAttrs(px, e->lineType, e->lineWeight, e->lineColor, e->fillColor);
        break;
    }
    case kGEArc: {
        const auto* e = static_cast<const GEArc*>(node);
        LineAttrs(px, e->lineType, e->lineWeight, e->lineColor);
        break;
    }
    case kGText: {
        const auto* t = static_cast<const GText*>(node);
        if (!HasText(t->text)) return;
        ScrnSetLineColor(px, t->lineColor);
        PointValue m = Map(t->position, base, rotation, scale);
        if (t->flags & kGTextJustified)
            DrawJustifiedText_PDF(px, m, 0, t->height, t->font, t->text, scale);
        else
            PdfGraphText(px, m.x, m.y, GraphPdfTextSize(t->height, scale), t->font, t->text);
        return;
    }
    case kGRText: {
        const auto* t = static_cast<const GRText*>(node);
        if (!HasText(t->text)) return;
        ScrnSetLineColor(px, t->lineColor);
        PointValue m = Map(t->position, base, rotation, scale);
        if (t->flags & 1)
            DrawJustifiedText_PDF(px, m, t->angle + rotation, t->height, t->font, t->text, scale);
        else
            PdfGraphTextRotated(px, m.x, m.y, t->angle + rotation,
                                GraphPdfTextSize(t->height, scale), t->font, t->text);
        return;
    }
    case kGFText: {
        const auto* t = static_cast<const GFText*>(node);
        if (!HasText(t->text)) return;
        ScrnSetLineColor(px, t->lineColor);
        DrawFText_PDF(px, Map(t->position, base, rotation, scale), t->angle + rotation, t->layout,
                      t->font, t->text, t->box.width, t->box.height, scale);
        return;
    }
    case kGPoint: {
        const auto* p = static_cast<const GPoint*>(node);
        ScrnSetLineColor(px, p->lineColor);
        PointValue m = Map(p->position, base, rotation, scale);
        PdfDot(px, m.x, m.y);
        return;
    }
    case kGPixmap:
        DrawGPixmap_PDF(px, node, base, scale);
        return;
    case kGDwg: {
        const GraphDwgHooks* hooks = GetGraphDwgHooks();
        if (hooks && hooks->drawPdf)
            hooks->drawPdf(px, static_cast<const GDwg*>(node)->block, base, rotation, scale);
        return;
    }
    case kGShade:
    case kGShadeCircle:
    case kGFrame:
    case kGEmpty:
    case kGEText:
        return;
    default:
        IMPOSSIBLE();
        return;
    }
    DrawShapePdf(px, node, base, rotation, scale);
}

void DrawGraphOutline_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                          double scale)
{
    if (!node || !node->visible) return;
    switch (node->kind) {
    case kGCollection: {
        const auto* c = static_cast<const GCollection*>(node);
        PointValue b = Map(c->position, base, rotation, scale);
        double r = Reduce(c->rotation + rotation);
        for (const Graph* n = c->first; n; n = n->next)
            DrawGraphOutline_PDF(px, n, b, r, scale * c->scale);
        return;
    }
    case kGText:
    case kGRText:
    case kGFText:
        if (!HasText(GetGraphTextOf(node))) return;
        ScrnSetLineColor(px, *GetGraphLineColorOf(node));
        ScrnSetLineType(px, 1);
        DrawGraph_PDF(px, node, base, rotation, scale, -1);
        return;
    case kGShade:
    case kGShadeCircle:
    case kGFrame:
    case kGEmpty:
    case kGEText:
        return;
    case kGPixmap:
    case kGPoint:
        DrawGraph_PDF(px, node, base, rotation, scale, -1);
        return;
    default:
        break;
    }
    if (node->kind > kGEArc) {
        IMPOSSIBLE();
        return;
    }
    OutlineAttrs(px, node);
    DrawShapePdf(px, node, base, rotation, scale);
}

void DrawGraphShadowPdf(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                        double scale, int shadowType)
{
    if (!node) return;
    switch (node->kind) {
    case kGPolygon:
        if (!CastsShadow(static_cast<const GPolygon*>(node)->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        DrawPolygon_PDF(px, node, base, rotation, scale);
        return;
    case kGArc2: {
        const auto* a = static_cast<const GArc2*>(node);
        if (!CastsShadow(a->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        PdfArcBand(px, Map(a->centre, base, rotation, scale), a->radius1 * scale,
                   a->radius2 * scale, Reduce(a->start + rotation), Reduce(a->end + rotation));
        return;
    }
    case kGCircle: {
        const auto* c = static_cast<const GCircle*>(node);
        if (!CastsShadow(c->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        PointValue m = Map(c->centre, base, rotation, scale);
        PdfCircle(px, m.x, m.y, c->radius * scale);
        return;
    }
    case kGPath:
        if (!CastsShadow(static_cast<const GPath*>(node)->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        DrawGPath_PDF(px, node, base, rotation, scale);
        return;
    case kGEllipse: {
        const auto* e = static_cast<const GEllipse*>(node);
        if (!CastsShadow(e->fillColor)) return;
        SetShadowAttrs(px, shadowType);
        PdfEllipse(px, Map(e->centre, base, rotation, scale), e->rx * scale, e->ry * scale,
                   Reduce(e->rotation + rotation));
        return;
    }
    case kGCollection: {
        const auto* c = static_cast<const GCollection*>(node);
        PointValue b = Map(c->position, base, rotation, scale);
        double r = Reduce(c->rotation + rotation);
        for (const Graph* n = c->first; n; n = n->next)
            DrawGraphShadowPdf(px, n, b, r, scale * c->scale, shadowType);
        return;
    }
    default:
        if (node->kind >= kGraphKindCount) IMPOSSIBLE();
    }
}
