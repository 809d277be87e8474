// The graph walks shared by every device: a table of small functions per node kind for the
// device walk, one for the shapes that the device and outline walks share, and one for the
// shadow walk; the back end draws.
#include "kernel/core/graph/walk.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/error.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/kind.h"

// Walks a tree of graph nodes in three ways, for normal drawing, for outlines and for shadows, and
// hands what it finds to the callbacks of a back end. On the way down each collection turns the
// placement it was given into one for its children; a leaf maps its points with that, or passes
// the placement on for the back end to apply. Tables indexed by node kind choose the drawing
// function. Shape functions set no attributes, so line type and colours must be on the window
// before one is called.
ZR_SOURCE_NAME("kernel/core/graph/walk");

namespace {

// Errors raised here are reported under this name and not under the one given to ZR_SOURCE_NAME.
constexpr const char* kGraphSource = "kernel/core/graph/graph";
constexpr double kTwoPi = 6.283185307179586;
// Counts points, the starting one included, so a full piece holds 240 line segments.
constexpr int kPieceMax = 241;

#define IMPOSSIBLE()                   \
    ZR_ERROR_AS(kGraphSource, "ERROR", \
                "Ostravend has produced an error that should be logically impossible")

// Angles keep their sign when reduced; those within a turn are already reduced.
double Reduce(double a) { return std::fabs(a) < kTwoPi ? a : std::fmod(a, kTwoPi); }

bool HasText(const char* t) { return t && *t; }

// Where a node is drawn: its collection's base, rotation and scale.
struct At {
    PointValue base;
    double rotation;
    double scale;

    // Turned first, then scaled, then moved: with base (10, 20), rotation 0 and scale 2, the point
    // (3, 4) lands on (16, 28).
    PointValue Map(PointValue p) const { return TransformScalePoint(p, base, rotation, scale); }
    // The placement of a collection's children.
    At Inside(const GCollection* c) const
    {
        // The collection's position is mapped with the outer scale, before its own scale counts.
        // From base (100, 50), rotation 0 and scale 2, a collection at (10, 5) with scale 3 gives
        // its children base (120, 60) and scale 6, so a child's point (1, 0) lands on (126, 60).
        return At {Map(c->position), Reduce(c->rotation + rotation), scale * c->scale};
    }
};

using KindFn = void (*)(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at);
using KindTable = GraphKindTable<KindFn>;

// ---- Shapes: the device and outline walks draw them alike, with the attributes set before ----

void VectorShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* v = static_cast<const GVector*>(node);
    b.vector(px, at.Map(v->start), at.Map(v->end));
}

void PolygonShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    // The node goes over with its points unmapped; the back end has to apply the placement itself.
    b.polygon(px, node, at.base, at.rotation, at.scale);
}

void ArcShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* a = static_cast<const GArc*>(node);
    // The summed angles are passed on unreduced, so they may exceed a full turn.
    b.arc(px, at.Map(a->centre), a->radius * at.scale, a->start + at.rotation,
          a->end + at.rotation);
}

void Arc2Shape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* a = static_cast<const GArc2*>(node);
    b.arc2(px, at.Map(a->centre), a->radius1 * at.scale, a->radius2 * at.scale,
           a->start + at.rotation, a->end + at.rotation);
}

void CircleShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* c = static_cast<const GCircle*>(node);
    b.circle(px, at.Map(c->centre), c->radius * at.scale);
}

void PathShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    b.path(px, node, at.base, at.rotation, at.scale);
}

// Polylines in pieces of at most kPieceMax points, each continuing where the last ended.
struct Pieces {
    const GraphBackEnd& b;
    PixWindowRec* px;
    // Points in the open piece; 0 means none is open yet, and then neither Start nor Finish ends
    // one.
    int count = 0;
    // Last point handed over, kept so that a split can begin the next piece exactly there.
    PointValue last {0, 0};

    void Start(PointValue q)
    {
        // The flag tells the back end whether more of the same node follows: true here and at a
        // split, false from Finish.
        if (count > 0) b.pieceEnd(px, count, true);
        b.pieceStart(px, q);
        count = 1;
        last = q;
    }
    void Line(PointValue q)
    {
        // A line with nothing before it has no point to come from, so it opens a piece like a move
        // does.
        if (count == 0) {
            Start(q);
            return;
        }
        // Splitting before the new point is added keeps the count within the limit. With 300
        // joined points the first piece takes points 1 to 241; point 242 ends it, and the second
        // piece starts at point 241 again and holds 60. Without the repeated point there would be
        // a gap in the line.
        if (count >= kPieceMax) {
            b.pieceEnd(px, count, true);
            b.pieceStart(px, last);
            count = 1;
        }
        b.pieceLine(px, q);
        ++count;
        last = q;
    }
    void Finish()
    {
        if (count > 0) b.pieceEnd(px, count, false);
    }
};

void PxlineShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* p = static_cast<const GPxline*>(node);
    b.beginLines(px);
    Pieces pieces {b, px};
    for (int i = 0; i < p->count; ++i) {
        const PxlineEntry& e = p->entries[i];
        // Pen 0 moves and 1 draws. Any other entry is reported and skipped without touching the
        // open piece, so the next line runs from the last good point.
        if (e.pen != 0 && e.pen != 1) {
            IMPOSSIBLE();
            continue;
        }
        PointValue q = at.Map(e.point);
        if (e.pen == 0)
            pieces.Start(q);
        else
            pieces.Line(q);
    }
    pieces.Finish();
}

void CplineShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* c = static_cast<const GCpline*>(node);
    b.beginLines(px);
    Pieces pieces {b, px};
    for (int i = 0; i < c->count; ++i) {
        // The lowest bit of the packed word is the pen, and its sense is the reverse of a
        // pxline's: set starts a new line, clear draws to the point.
        uint32_t w = c->words[i];
        PointValue q = at.Map(DecodeCplinePoint(w, c->divisor));
        if (w & 1)
            pieces.Start(q);
        else
            pieces.Line(q);
    }
    pieces.Finish();
}

void EllipseShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* e = static_cast<const GEllipse*>(node);
    b.ellipse(px, at.Map(e->centre), e->rx * at.scale, e->ry * at.scale, e->rotation + at.rotation);
}

// Start and end stay relative to the ellipse's axes: only its rotation turns with the walk.
void EArcShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* e = static_cast<const GEArc*>(node);
    // Reduce keeps the sign: a start of 7.0 becomes about 0.717, while -1.0 stays as it is.
    b.earc(px, at.Map(e->centre), e->rx * at.scale, e->ry * at.scale, e->rotation + at.rotation,
           Reduce(e->start), Reduce(e->end));
}

// Kinds left out here keep an empty entry, which the device table tests for when it is filled.
const KindTable kShapes = [] {
    KindTable t;
    t[kGVector] = VectorShape;
    t[kGPolygon] = PolygonShape;
    t[kGArc] = ArcShape;
    t[kGArc2] = Arc2Shape;
    t[kGCircle] = CircleShape;
    t[kGPath] = PathShape;
    t[kGPxline] = PxlineShape;
    t[kGCpline] = CplineShape;
    t[kGEllipse] = EllipseShape;
    t[kGEArc] = EArcShape;
    return t;
}();

// ---- The device walk's kinds ----

// A shape in its own line type, weight and colours; a fill colour only for kinds that have one.
void DeviceShape(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const GraphKindOps* k = GetGraphKindOps(node->kind);
    // The colour and weight accessors take a node that is not const; the values are only read
    // through them.
    Graph* n = const_cast<Graph*>(node);
    // Kinds without a fill have no fillColor accessor, so it must be tested before it is called.
    if (k->fillColor)
        ScrnSetPx3(px, k->lineType(node), *k->lineWeight(n), *k->lineColor(n), *k->fillColor(n));
    else
        ScrnSetPx2(px, k->lineType(node), *k->lineWeight(n), *k->lineColor(n));
    kShapes[node->kind](b, px, node, at);
}

void DeviceText(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* t = static_cast<const GText*>(node);
    // Leaving before the colour is set means an empty text does not change the window's
    // attributes.
    if (!HasText(t->text)) return;
    ScrnSetLineColor(px, t->lineColor);
    PointValue m = at.Map(t->position);
    // The height is passed unscaled with the scale beside it. Justified text takes an angle, which
    // is 0 for this kind: the walk's rotation moves its position but does not turn the letters.
    if (t->flags & kGTextJustified)
        b.justifiedText(px, m, 0, t->height, t->font, t->text, t->flags & kGTextOpaque, at.scale);
    else
        b.plainText(px, m, t->height, at.scale, t->font, t->text, t->flags & kGTextOpaque);
}

void DeviceRText(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* t = static_cast<const GRText*>(node);
    if (!HasText(t->text)) return;
    ScrnSetLineColor(px, t->lineColor);
    PointValue m = at.Map(t->position);
    // Bit 0 chooses justified text; the 0 after the text stands where DeviceText passes its opaque
    // flag.
    if (t->flags & 1)
        b.justifiedText(px, m, t->angle + at.rotation, t->height, t->font, t->text, 0, at.scale);
    else
        b.rotatedText(px, m, t->angle + at.rotation, t->height, at.scale, t->font, t->text);
}

void DeviceFText(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* t = static_cast<const GFText*>(node);
    if (!HasText(t->text)) return;
    ScrnSetLineColor(px, t->lineColor);
    // Box width and height go over unscaled, like the text heights above; at.scale is there for
    // the back end to apply.
    b.fittedText(px, at.Map(t->position), t->angle + at.rotation, t->layout, t->font, t->text,
                 t->box.width, t->box.height, at.scale);
}

void DevicePoint(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* p = static_cast<const GPoint*>(node);
    ScrnSetLineColor(px, p->lineColor);
    b.point(px, at.Map(p->position));
}

// Shades, shade circles and frames belong to output mode 0.
void DeviceShade(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* s = static_cast<const GShade*>(node);
    // The callback is optional, and the test comes before any attribute is set, so a skipped shade
    // leaves the window as it was.
    if (GetGraphOutputMode() != 0 || !b.shade) return;
    ScrnSetPx3(px, s->lineType, s->lineWeight, s->lineColor,
               (s->flags & 1) ? s->shadeColor : s->fillColor);
    b.shade(px, node, at.base, at.rotation, at.scale);
}

void DeviceShadeCircle(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* c = static_cast<const GShadeCircle*>(node);
    if (GetGraphOutputMode() != 0 || !b.shadeCircle) return;
    // No attributes are set for this kind; the colour goes straight to the callback, color1 when
    // bevel is nonzero and color0 otherwise.
    b.shadeCircle(px, at.Map(c->centre), c->radius * at.scale, c->bevel ? c->color1 : c->color0,
                  c->bevel);
}

void DeviceFrame(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* f = static_cast<const GFrame*>(node);
    if (GetGraphOutputMode() != 0 || !f->shown || !b.frame) return;
    b.frame(px, at.Map(f->position), f->width * at.scale, f->height * at.scale, f->bevel, f->color1,
            f->color2);
}

void DevicePixmap(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    // No rotation is passed: a turned collection moves the picture's base but does not turn the
    // picture.
    b.pixmap(px, node, at.base, at.scale);
}

void DeviceEText(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    if (!b.etext) return;
    ScrnSetLineColor(px, static_cast<const GEText*>(node)->lineColor);
    ScrnSetLineType(px, 1);
    b.etext(px, node, at.base, at.rotation, at.scale);
}

void DeviceDwg(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    b.dwg(px, static_cast<const GDwg*>(node)->block, at.base, at.rotation, at.scale);
}

// The device walk calls its table entry without a null test, so a kind that draws nothing needs
// this function and not an empty entry.
void Nothing(const GraphBackEnd&, PixWindowRec*, const Graph*, const At&) { }

// Collections never reach the table: the walk descends them first.
const KindTable kDevice = [] {
    KindTable t;
    // Reads kShapes, which therefore has to be defined above this table: within one source, such
    // objects are initialised in order of definition.
    for (int kind = 0; kind < kGraphKindCount; ++kind)
        if (kShapes[kind]) t[kind] = DeviceShape;
    t[kGText] = DeviceText;
    t[kGShade] = DeviceShade;
    t[kGShadeCircle] = DeviceShadeCircle;
    t[kGFrame] = DeviceFrame;
    t[kGCollection] = Nothing;
    t[kGEmpty] = Nothing;
    t[kGPixmap] = DevicePixmap;
    t[kGEText] = DeviceEText;
    t[kGRText] = DeviceRText;
    t[kGPoint] = DevicePoint;
    t[kGFText] = DeviceFText;
    t[kGDwg] = DeviceDwg;
    return t;
}();

// A collection's placement, worked out when a node inside it is first drawn: a walk for one
// second layer passes most collections without drawing anything in them.
struct LazyAt {
    // Points into the caller's stack frame, so it is valid only while the walk is inside that
    // collection. The root has null here and is known from the start, which ends the chain.
    const LazyAt* outer;
    const GCollection* c;
    mutable At at;
    mutable bool known;

    const At& Get() const
    {
        if (!known) {
            // Asks the outer placement first, which may in turn work out its own. The first node
            // drawn three collections deep settles all three, and its later siblings reuse the
            // result.
            at = outer->Get().Inside(c);
            known = true;
        }
        return at;
    }
};

void Walk(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const LazyAt& at, int layer2)
{
    if (!node) return;
    // The scale tested is that of the surroundings, not yet multiplied by a collection's own. A
    // refusal at a collection drops everything inside it.
    if (b.drawsAtScale && !b.drawsAtScale(at.Get().scale)) return;
    if (node->kind == kGCollection) {
        const auto* c = static_cast<const GCollection*>(node);
        LazyAt inside {&at, c, {}, false};
        // The back end may draw the whole collection in one go. True means it is dealt with; false
        // sends the children through the ordinary walk one by one.
        if (c->vectors && b.vectors) {
            const At& in = inside.Get();
            if (b.vectors(px, c, in.base, in.rotation, in.scale, layer2)) return;
        }
        for (const Graph* n = c->first; n; n = n->next) Walk(b, px, n, inside, layer2);
        return;
    }
    // A negative layer2 lets all nodes through; 3 draws just the nodes whose layer2 is 3. The test
    // sits after the collection branch, so a collection's own layer2 does not hide its children.
    if (layer2 >= 0 && layer2 != node->layer2) return;
    // Must come before the table lookup, which would otherwise read past its end.
    if (node->kind >= kGraphKindCount) {
        IMPOSSIBLE();
        return;
    }
    kDevice[node->kind](b, px, node, at.Get());
}

void Walk(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at, int layer2)
{
    // The temporary root lives until this call returns, long enough for the nested placements that
    // point to it.
    Walk(b, px, node, LazyAt {nullptr, nullptr, at, true}, layer2);
}

// ---- The outline walk ----

void Outline(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    // An invisible collection hides its whole subtree, because its children are not reached.
    if (!node || !node->visible) return;
    switch (node->kind) {
    case kGCollection: {
        const auto* c = static_cast<const GCollection*>(node);
        // Worked out at once, unlike in the device walk: there is no layer filter here that would
        // pass over the children.
        At inside = at.Inside(c);
        for (const Graph* n = c->first; n; n = n->next) Outline(b, px, n, inside);
        return;
    }
    case kGText:
    case kGRText:
    case kGFText:
        if (!HasText(GetGraphTextOf(node))) return;
        ScrnSetLineColor(px, *GetGraphLineColorOf(node));
        ScrnSetLineType(px, 1);
        // The device functions for these texts set the line colour again but not the line type, so
        // type 1 has to be set here. The -1 switches the layer filter off.
        Walk(b, px, node, at, -1);
        return;
    case kGPixmap:
    case kGEText:
    case kGPoint:
        Walk(b, px, node, at, -1);
        return;
    case kGShade:
    case kGShadeCircle:
    case kGFrame:
    case kGEmpty:
        return;
    default:
        break;
    }
    // The shape entry below is called without a null test, so a kind up to kGEArc that has no
    // shape must be caught by a case above.
    if (node->kind > kGEArc) {
        IMPOSSIBLE();
        return;
    }
    // Line type 2 in the node's own line colour, nothing filled.
    ScrnSetPx3(px, 2, *GetGraphLineColorOf(node), MakeRgbKind(RgbKindNone));
    kShapes[node->kind](b, px, node, at);
}

// ---- The shadow walk ----

void ShadowAttrs(PixWindowRec* px, int shadowType)
{
    // Type 0 paints line and fill in the shadow colour; type 1 uses line type 1 with a foreground
    // line and a background fill.
    if (shadowType == 0)
        ScrnSetPx3(px, 0, GetShadowColor(), GetShadowColor());
    else if (shadowType == 1)
        ScrnSetPx3(px, 1, MakeRgbKind(RgbKindForeground), MakeRgbKind(RgbKindBackground));
    else
        ZR_ERROR_AS(kGraphSource, "ERROR", "mSetPx3Shadow: unknown shadow type: %d", shadowType);
}

// The shadow's angles are reduced like the collections'.
void ShadowArc2(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* a = static_cast<const GArc2*>(node);
    // A start of 4.0 in a walk turned by 3.0 gives 7.0, passed on as about 0.717; Arc2Shape would
    // pass 7.0.
    b.arc2(px, at.Map(a->centre), a->radius1 * at.scale, a->radius2 * at.scale,
           Reduce(a->start + at.rotation), Reduce(a->end + at.rotation));
}

void ShadowEllipse(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at)
{
    const auto* e = static_cast<const GEllipse*>(node);
    b.ellipse(px, at.Map(e->centre), e->rx * at.scale, e->ry * at.scale,
              Reduce(e->rotation + at.rotation));
}

// The kinds that cast a shadow when filled.
const KindTable kShadows = [] {
    KindTable t;
    t[kGPolygon] = PolygonShape;
    t[kGArc2] = ShadowArc2;
    t[kGCircle] = CircleShape;
    t[kGPath] = PathShape;
    t[kGEllipse] = ShadowEllipse;
    return t;
}();

void Shadow(const GraphBackEnd& b, PixWindowRec* px, const Graph* node, const At& at,
            int shadowType)
{
    if (!node) return;
    if (node->kind == kGCollection) {
        const auto* c = static_cast<const GCollection*>(node);
        At inside = at.Inside(c);
        for (const Graph* n = c->first; n; n = n->next) Shadow(b, px, n, inside, shadowType);
        return;
    }
    if (node->kind >= kGraphKindCount) {
        IMPOSSIBLE();
        return;
    }
    KindFn draw = kShadows[node->kind];
    // An empty entry means the kind casts no shadow. Leaving here also keeps such kinds from the
    // fill colour lookup, whose result is used without a null test.
    if (!draw) return;
    const rgb* fill = GetGraphFillColorOf(const_cast<Graph*>(node));
    // An unfilled shape casts no shadow, even if its line is drawn.
    if (*fill == MakeRgbKind(RgbKindNone)) return;
    ShadowAttrs(px, shadowType);
    draw(b, px, node, at);
}

}  // namespace

void WalkGraph(const GraphBackEnd& device, PixWindowRec* px, const Graph* node, PointValue base,
               double rotation, double scale, int layer2)
{
    // The placement is that of the node's surroundings: if the node is a collection, its own
    // position, rotation and scale are applied on top.
    Walk(device, px, node, At {base, rotation, scale}, layer2);
}

void WalkGraphOutline(const GraphBackEnd& device, PixWindowRec* px, const Graph* node,
                      PointValue base, double rotation, double scale)
{
    Outline(device, px, node, At {base, rotation, scale});
}

void WalkGraphShadow(const GraphBackEnd& device, PixWindowRec* px, const Graph* node,
                     PointValue base, double rotation, double scale, int shadowType)
{
    Shadow(device, px, node, At {base, rotation, scale}, shadowType);
}
