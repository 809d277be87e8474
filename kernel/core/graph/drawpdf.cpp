// Graph drawing into a PDF page: PDF's back end of the graph walks (kernel/core/graph/walk.h),
// and the PDF texts, lines, polygons, paths and pictures of graph nodes.
#include "kernel/core/graph/drawpdf.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/pdf/pdf_class.h"
#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/graph/walk.h"

// Supplies the callbacks through which the shared graph walks write into a PDF page, and the three
// entries that start those walks with them. Lines, circles, arcs and plain texts arrive as
// finished coordinates, while polygons, paths, pictures and encoded texts arrive as a node with
// its base and are mapped on this side. Each path built here follows one order: apply the
// attributes of the pixel window, build the path, then paint or end it. The state that the
// callbacks share is the open PDF page and its current path, so a path must be finished before the
// next one begins.
ZR_SOURCE_NAME("kernel/core/graph/drawpdf");

namespace {

// Errors raised here pass this name as their source, so they are reported under the graph module
// and not under the name declared above.
constexpr const char* kGraphSource = "kernel/core/graph/graph";
constexpr double kTwoPi = 6.283185307179586;

#define IMPOSSIBLE()                   \
    ZR_ERROR_AS(kGraphSource, "ERROR", \
                "Ostravend has produced an error that should be logically impossible")

// The remainder keeps the sign of the angle, so the result lies between minus one and plus one
// turn: 7 becomes about 0.717 and -7 about -0.717.
double Reduce(double a) { return std::fmod(a, kTwoPi); }

PointValue Map(PointValue p, PointValue base, double rotation, double scale)
{
    return TransformScalePoint(p, base, rotation, scale);
}

// A device unit is a twentieth of a point, so q = (1440, 720) lands at (72, 36) on the page.
void MoveTo(PointValue q) { PdfMoveTo(q.x / 20, q.y / 20); }
void LineTo(PointValue q) { PdfLineTo(q.x / 20, q.y / 20); }

// A path begun but not painted is ended without painting, so that the page's content stays
// well formed.
void EndUnpainted()
{
    if (CPdfBase* t = PdfTable()) t->PDF_endpath();
}

bool HasText(const char* t) { return t && *t; }

}  // namespace

// An open page is not enough: a drawing made while neither printing nor exporting is under way
// gives 0 here even then.
int IsGraphPdfRoute() { return PdfIsOpen() && (IsPrinting() || IsDwgExporting()); }

double GraphPdfTextSize(double height, double scale)
{
    const double h = height * scale;
    return std::fabs(h - std::floor(h + 0.5)) < 0.1 ? std::floor(h + 0.5) : std::floor(h);
}

void DrawVector_PDF(PixWindowRec* px, PointValue start, PointValue end)
{
    // Both ends are already in device units. A line without length returns before the attributes
    // are applied, so it leaves no path behind.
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
    // The outline is closed by an explicit line back to the first mapped point, so the points need
    // not repeat it at the end. Three points give a move and three lines.
    LineTo(first);
    PdfFinishPath(px);
}

// Walks the elements while prev holds the mapped end of the element before, which is where the
// next line or arc starts. The flag open tells whether the current path has a starting point yet.
void DrawGPath_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                   double scale)
{
    const auto* g = static_cast<const GPath*>(node);
    PdfApplyPixWindow(px);
    // Element ends are relative to the location of the path, so the mapped location becomes their
    // base. With no rotation, scale 20, base (0, 0), location (10, 0) and end (5, 0), b.x is 200
    // and q.x is 300.
    const PointValue b = Map(g->location, base, rotation, scale);
    PointValue prev = b;
    bool open = false;
    for (int i = 0; i < g->count; ++i) {
        const GPathElem& e = g->elems[i];
        PointValue q = Map(e.end, b, rotation, scale);
        switch (e.type) {
        case kGPathMove:
            // A move after the first element begins a new path: the one before is finished and the
            // attributes are applied again. Move, line, line, move, line thus gives two separately
            // finished paths.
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
            // Directions are stored relative to the unrotated node, so the rotation of the graph
            // is added before the angle is reduced. The radii of the elliptic arc need the scale
            // instead, as the mapped ends already contain it.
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
    // The last path has no following move to finish it. Without elements no path was begun, so
    // there is none to finish.
    if (g->count > 0) PdfFinishPath(px);
}

void DrawGPixmap_PDF(PixWindowRec*, const Graph* node, PointValue base, double scale)
{
    const auto* g = static_cast<const GPixmap*>(node);
    // The picture is written by its file name, so one without a name is left out; developer mode
    // also reports it.
    if (!g->name || !*g->name) {
        if (IsDeveloperMode())
            ZR_ERROR_AS(kGraphSource, "ASSERT",
                        "DrawGPixmap_PDF is NYI for none disk based gpixmaps");
        return;
    }
    // The corner is scaled and shifted but not rotated, and the size is scaled alike. With base.x
    // 1440, scale 20 and position.x 10 the left edge is (1440 + 200) / 20 = 82 points.
    PdfGraphImage(g->name, (base.x + scale * g->position.x) / 20,
                  (base.y + scale * g->position.y) / 20, g->width * scale / 20,
                  g->height * scale / 20);
}

// Measures the text as the screen would show it and has the PDF text fitted to that width and
// height, so that the page keeps the layout of the screen.
int DrawJustifiedText_PDF(PixWindowRec* px, PointValue position, double angle, double height,
                          FontWord font, const char* text, double scale)
{
    if (!HasText(text)) return 0;
    RectValue r = MeasureTextByScreen(position, height, font, 0, text, scale, nullptr, nullptr);
    // A text the screen could not measure is not fitted into a box of nothing, which would shrink
    // it out of sight: it is written at its own height.
    if (std::fabs(r.width) < 1e-10) {
        PdfGraphTextRotated(px, position.x, position.y, angle, GraphPdfTextSize(height, scale),
                            font, text);
        return 1;
    }
    // The fitted text gets the unrounded height, unlike the fallback above, which has no box to
    // correct a size and uses the rounded one.
    PdfGraphTextFitted(px, position.x, position.y, angle, height * scale, font, text, r.width,
                       r.height);
    return 1;
}

// Starts at the given size and lowers it in steps of 0.05 until the measured text fits the box in
// both directions or the size falls below 1. The text is written even if it never fitted, and a
// starting size below 1 is not measured at all.
int DrawFText_PDF(PixWindowRec* px, PointValue position, double angle, double size, FontWord font,
                  const char* text, float boxWidth, float boxHeight, double scale)
{
    if (!HasText(text)) return 0;
    const RectValue unbounded {-HugeCoord, -HugeCoord, 3.0e38f, 3.0e38f};
    // The box is in graph units; the measure in device units.
    auto tooBig = [&](double points) {
        // The rectangle comes back in device units, so it is divided by the scale before the
        // comparison: a width of 240 at scale 20 is 12 graph units.
        RectValue r =
            GetFTextRect(position, angle, int(std::floor(points)), font, text, scale, unbounded);
        return r.width / scale - boxWidth >= 1e-10 || r.height / scale - boxHeight >= 1e-10;
    };
    while (size >= 1 && tooBig(size)) size -= 0.05;
    PdfGraphTextFilled(px, position.x, position.y, angle, size, font, text);
    return 1;
}

// ---- PDF's back end ----

namespace {

// Outside developer mode a scale that is not finite draws nothing; in it, it is reported and the
// node drawn anyway.
bool DrawsAtScale(double scale)
{
    if (std::isfinite(scale)) return true;
    if (!IsDeveloperMode()) return false;
    ZR_ERROR_AS(kGraphSource, "ERROR", "DrawGraph_PDF: scale is NAN or +- INF");
    return true;
}

void Arc(PixWindowRec* px, PointValue c, double r, double start, double end)
{
    PdfArc(px, c, r, start, end);
}

void ArcBand(PixWindowRec* px, PointValue c, double r1, double r2, double start, double end)
{
    PdfArcBand(px, c, r1, r2, start, end);
}

void Circle(PixWindowRec* px, PointValue c, double r) { PdfCircle(px, c.x, c.y, r); }

void Ellipse(PixWindowRec* px, PointValue c, double rx, double ry, double rotation)
{
    PdfEllipse(px, c, rx, ry, rotation);
}

void EllipseArc(PixWindowRec* px, PointValue c, double rx, double ry, double rotation, double start,
                double end)
{
    PdfEllipseArc(px, c, rx, ry, rotation, start, end);
}

// Polyline pieces: each stroked when it holds more than one point, a lone point's path ended
// unpainted; the attributes are applied again before the next piece.
void BeginLines(PixWindowRec* px) { PdfApplyPixWindow(px); }

void PieceStart(PixWindowRec*, PointValue q) { MoveTo(q); }

void PieceLine(PixWindowRec*, PointValue q) { LineTo(q); }

// Here points counts the start of the piece too, and more tells whether another piece follows.
void PieceEnd(PixWindowRec* px, int points, bool more)
{
    if (points > 1)
        PdfStrokePath();
    else
        EndUnpainted();
    // PDF does not allow attributes to change between building a path and painting it, so they are
    // set here, after the old path has ended and before the next move.
    if (more) PdfApplyPixWindow(px);
}

void JustifiedText(PixWindowRec* px, PointValue at, double angle, double height, FontWord font,
                   const char* text, int, double scale)
{
    DrawJustifiedText_PDF(px, at, angle, height, font, text, scale);
}

void PlainText(PixWindowRec* px, PointValue at, double height, double scale, FontWord font,
               const char* text, int)
{
    PdfGraphText(px, at.x, at.y, GraphPdfTextSize(height, scale), font, text);
}

void RotatedText(PixWindowRec* px, PointValue at, double angle, double height, double scale,
                 FontWord font, const char* text)
{
    PdfGraphTextRotated(px, at.x, at.y, angle, GraphPdfTextSize(height, scale), font, text);
}

// The whole point size is the starting size that DrawFText_PDF then lowers in fractions.
void FittedText(PixWindowRec* px, PointValue at, double angle, int points, FontWord font,
                const char* text, float boxWidth, float boxHeight, double scale)
{
    DrawFText_PDF(px, at, angle, points, font, text, boxWidth, boxHeight, scale);
}

void Dot(PixWindowRec* px, PointValue at) { PdfDot(px, at.x, at.y); }

void Dwg(PixWindowRec* px, void* block, PointValue base, double rotation, double scale)
{
    const GraphDwgHooks* hooks = GetGraphDwgHooks();
    // Drawing blocks are left out when no hooks are registered or the hooks have no PDF entry.
    if (hooks && hooks->drawPdf) hooks->drawPdf(px, block, base, rotation, scale);
}

// The size was already rounded by the encoded-text interpreter, so it is passed on as it is.
void EncodedRun(PixWindowRec* px, PointValue at, double size, FontWord font, const char* run, int)
{
    PdfGraphText(px, at.x, at.y, size, font, run);
}

void EncodedText(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                 double scale)
{
    // The interpreter takes a node it may write to, because picking stores a position in it.
    // Drawing runs does not pick, so the const node stays unchanged despite the cast.
    DrawETextRuns(px, const_cast<GEText*>(static_cast<const GEText*>(node)), base, rotation, scale,
                  &EncodedRun);
}

// Shades, shade circles and frames are left out of PDF.
const GraphBackEnd kPdf = {
    .drawsAtScale = DrawsAtScale,
    .vector = DrawVector_PDF,
    .polygon = DrawPolygon_PDF,
    .arc = Arc,
    .arc2 = ArcBand,
    .circle = Circle,
    .path = DrawGPath_PDF,
    .ellipse = Ellipse,
    .earc = EllipseArc,
    .beginLines = BeginLines,
    .pieceStart = PieceStart,
    .pieceLine = PieceLine,
    .pieceEnd = PieceEnd,
    .justifiedText = JustifiedText,
    .plainText = PlainText,
    .rotatedText = RotatedText,
    .fittedText = FittedText,
    .point = Dot,
    .pixmap = DrawGPixmap_PDF,
    .etext = EncodedText,
    .shade = nullptr,
    .shadeCircle = nullptr,
    .frame = nullptr,
    .dwg = Dwg,
    .vectors = nullptr,
};

}  // namespace

// The base is the position of the node in device units, already multiplied by the scale.
void DrawGraph_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                   double scale, int layer2)
{
    WalkGraph(kPdf, px, node, base, rotation, scale, layer2);
}

void DrawGraphOutline_PDF(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                          double scale)
{
    WalkGraphOutline(kPdf, px, node, base, rotation, scale);
}

void DrawGraphShadowPdf(PixWindowRec* px, const Graph* node, PointValue base, double rotation,
                        double scale, int shadowType)
{
    WalkGraphShadow(kPdf, px, node, base, rotation, scale, shadowType);
}
