// The plan to DWG, DXF or DXB on the default route (see export.h).
#include "std/common/dwg/export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "kernel/arch/win32/sysdep/draw/fonttext.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "kernel/custom/printzoom.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/graph.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"

// Turns the plan's objects into a drawing model in a root of its own and hands it to the library
// to be saved. ExportDwgFile drives the run: it collects the view's objects, ExportSnappersToModel
// gives them blocks and references, and the finished root becomes a record tree for
// SaveRecordTree. Graph nodes pass through a Converter, which turns y up and reverses angles. Line
// types and text styles are made on first use and found by name afterwards, but the layers must
// stand before any graph is converted. Print zoom and the exporting flag are shared state, changed
// while graphs are built and then put back.
ZR_SOURCE_NAME("std/common/dwg/export");

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Slack for lengths and angles alike: a step below it in both x and y draws nothing in Strokes,
// and ellipse radii closer than this are not swapped.
constexpr double kEps = 1e-10;

// fmod keeps the sign of a, so a negative rest gets a full turn added: -pi/2 comes back as 3pi/2.
double Mod2Pi(double a)
{
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

CPoint3D P3(const CPoint2D& p) { return CPoint3D(p.x, p.y, 0); }

// 0 stands for a layer the root does not have. Nothing is made here, so PrepareExportTables has to
// run first.
DwgHandle LayerHandle(CRoot* root, const char* name)
{
    const CLayer* l = root->FindLayer(name);
    return l ? l->GetHandle() : 0;
}

DwgHandle Continuous(CRoot* root)
{
    const CLineType* t = root->FindLineType("Continuous");
    return t ? t->GetHandle() : 0;
}

// Lineweights are not set on texts and points.
template <class E> E* Add(CRoot*, CBlock* block, E* e, int32_t graphLineType)
{
    // A weight of -1 means the graph's type has none of its own, and the entity keeps what its
    // constructor gave it.
    const int32_t w = LineWeightOfLineType(graphLineType);
    if (w >= 0) e->SetLineweight(w);
    // The block holds the entity from here on; the pointer is returned so that Polyline's callers
    // can still add vertices.
    block->AddEntity(e);
    return e;
}

// Writes graph nodes as entities of one block. ExportGNode looks the layer handle up once for the
// node and its members; textAngle is the object's own rotation, needed for the texts that stay
// level.
struct Converter {
    CRoot* root;
    CBlock* block;
    double textAngle;
    DwgHandle layer;

    // Makes the line type in the root when it is first asked for; 0 for a type without a dash
    // pattern.
    DwgHandle Type(int32_t lt) { return GetExportLineType(root, lt); }

    void Line(const CPoint2D& a, const CPoint2D& b, int32_t lt)
    {
        Add(root, block, new CEntLine(P3(a), P3(b), layer, Type(lt), block, root->NewHandle()), lt);
    }
    // s and e are radians and the arc runs counterclockwise from s to e, so a graph arc comes in
    // with its flipped end first.
    void Arc(const CPoint2D& c, double r, double s, double e, int32_t lt)
    {
        Add(root, block, new CEntArc(P3(c), r, s, e, layer, Type(lt), block, root->NewHandle()),
            lt);
    }
    // The polyline is already in the block when it comes back, still without vertices; the caller
    // adds them.
    CEntPolyline* Polyline(bool closed, int32_t lt)
    {
        return Add(root, block, new CEntPolyline(closed, layer, Type(lt), block, root->NewHandle()),
                   lt);
    }
    void Ellipse(const CPoint2D& c, const CPoint2D& axis, double ratio, double s, double e,
                 int32_t lt)
    {
        Add(root, block,
            new CEntEllipse(P3(c), P3(axis), ratio, s, e, layer, Type(lt), block,
                            root->NewHandle()),
            lt);
    }
    void Text(const char* text, const CPoint2D& p, uint32_t font, double height, double angle)
    {
        // A null or empty text makes neither an entity nor a text style.
        if (!text || !*text) return;
        block->AddEntity(new CEntText(text, P3(p), GetExportTextStyle(root, font), height / 1.5,
                                      angle, layer, block, root->NewHandle()));
    }

    // Strokes of a pxline or cpline: the first entry starts the path.
    template <class Next> void Strokes(int32_t count, int32_t lt, const DwgPlacement& at, Next next)
    {
        CPoint2D previous;
        bool started = false;
        // With a start at (0,0), a stroke to (1,0), a move to (2,0) and a stroke to (2,1), two
        // lines come out: (0,0)-(1,0) and (2,0)-(2,1). Whether the first entry draws makes no
        // difference.
        for (int32_t i = 0; i < count; i++) {
            bool draws = false;
            const CPoint2D p = PlaceDwgPoint(next(i, &draws), at);
            if (draws && started &&
                !(std::fabs(p.x - previous.x) < kEps && std::fabs(p.y - previous.y) < kEps))
                Line(previous, p, lt);
            else if (draws && started)
                continue;
            // Reached after a drawn line or a move. A stroke too short for a line skips this, so
            // previous stays put and several tiny steps add up until they are long enough to show.
            previous = p;
            started = true;
        }
    }

    void Path(const GPath* g, const DwgPlacement& at)
    {
        // The line type is in the low 24 bits; Node drops a path where these are 0.
        const int32_t lt = int32_t(g->lineType & 0xFFFFFF);
        const CPoint2D location = PlaceDwgPoint(CPoint2D(g->location.x, g->location.y), at);
        // The elements count from the path's location, so the inner placement keeps turn and scale
        // and moves the origin there. previousGraph starts at {0, 0}, the same point before
        // placing.
        DwgPlacement inner = at;
        inner.position = location;
        CEntPolyline* current = nullptr;
        CPoint2D previous = location;
        PointValue previousGraph {0, 0};
        for (int32_t i = 0; i < int32_t(g->count); i++) {
            const GPathElem& e = g->elems[i];
            const CPoint2D p = PlaceDwgPoint(CPoint2D(e.end.x, e.end.y), inner);
            if (e.type == kGPathMove) {
                // A vertex goes in once the segment leaving it is known, so the last point of a
                // run is still owed here, and again after the loop.
                if (current) current->AddVertex(P3(previous));
                current = Polyline(false, lt);
            } else {
                // A path that does not begin with a move starts at its location.
                if (!current) current = Polyline(false, lt);
                double bulge = 0;
                if (e.type == kGPathArc) {
                    // The tangent arc is worked out from the unplaced points, because startDir
                    // comes straight from the graph and has not been flipped or turned.
                    PointValue centre;
                    double radius = 0, start = 0, sweep = 0;
                    GetTangentArc(previousGraph, e.end, e.startDir, &centre, &radius, &start,
                                  &sweep);
                    // Turned over, the arc runs the other way round.
                    if (std::isfinite(sweep)) bulge = std::tan(-sweep / 4);
                }
                // The bulge belongs to the vertex where the arc starts and is the tangent of a
                // quarter of its angle: a sweep of pi/2 gives -tan(pi/8), about -0.414. Without a
                // finite sweep it stays 0, a straight segment.
                current->AddVertex(P3(previous), bulge);
            }
            previous = p;
            previousGraph = e.end;
        }
        if (current) current->AddVertex(P3(previous));
    }

    void Node(const Graph* node, const DwgPlacement& at)
    {
        // Radii and text heights take the x scale alone, so x and y must be scaled alike; a
        // collection multiplies both by the same factor.
        const double sx = at.scale.x;
        switch (node->kind) {
        case kGVector: {
            const auto* v = static_cast<const GVector*>(node);
            // Line type 0 draws nothing, here and in the other shapes that carry one.
            if (!v->lineType) return;
            Line(PlaceDwgPoint(CPoint2D(v->start.x, v->start.y), at),
                 PlaceDwgPoint(CPoint2D(v->end.x, v->end.y), at), v->lineType);
            return;
        }
        case kGPolygon: {
            const auto* p = static_cast<const GPolygon*>(node);
            if (!p->lineType || p->count < 2) return;
            // The closed flag draws the edge back to the first point, so that point is not
            // repeated as a vertex.
            CEntPolyline* e = Polyline(true, p->lineType);
            for (int32_t i = 0; i < int32_t(p->count); i++)
                e->AddVertex(P3(PlaceDwgPoint(CPoint2D(p->points[i].x, p->points[i].y), at)));
            return;
        }
        case kGArc: {
            const auto* a = static_cast<const GArc*>(node);
            if (!a->lineType) return;
            // With y turned up the arc runs the other way round, so its end becomes the start: 0
            // to pi/2 in the graph goes out as 3pi/2 to 0 when at.rotation is 0.
            Arc(PlaceDwgPoint(CPoint2D(a->centre.x, a->centre.y), at), a->radius * sx,
                FlipDwgAngle(a->end, at.rotation), FlipDwgAngle(a->start, at.rotation),
                a->lineType);
            return;
        }
        case kGArc2: {
            const auto* a = static_cast<const GArc2*>(node);
            if (!a->lineType) return;
            // The outline of a ring segment: first the two straight sides between the radii, at
            // the start and the end angle, then the inner and outer arcs.
            for (double angle : {a->start, a->end}) {
                const double c = std::cos(angle), s = std::sin(angle);
                Line(PlaceDwgPoint(
                         CPoint2D(a->centre.x + a->radius1 * c, a->centre.y + a->radius1 * s), at),
                     PlaceDwgPoint(
                         CPoint2D(a->centre.x + a->radius2 * c, a->centre.y + a->radius2 * s), at),
                     a->lineType);
            }
            const CPoint2D centre = PlaceDwgPoint(CPoint2D(a->centre.x, a->centre.y), at);
            for (double r : {a->radius1, a->radius2})
                Arc(centre, r * sx, FlipDwgAngle(a->end, at.rotation),
                    FlipDwgAngle(a->start, at.rotation), a->lineType);
            return;
        }
        case kGCircle: {
            const auto* c = static_cast<const GCircle*>(node);
            if (!c->lineType) return;
            Add(root, block,
                new CEntCircle(P3(PlaceDwgPoint(CPoint2D(c->centre.x, c->centre.y), at)),
                               c->radius * sx, layer, Type(c->lineType), block, root->NewHandle()),
                c->lineType);
            return;
        }
        case kGText: {
            const auto* t = static_cast<const GText*>(node);
            // The angle equals textAngle but for a full turn. The reference to the block is turned
            // by minus the object's rotation, so the two cancel and the text reads level: for pi/2
            // the text gets -3pi/2 and the reference 3pi/2. at.rotation has no part in it, unlike
            // in kGRText.
            Text(t->text, PlaceDwgPoint(CPoint2D(t->position.x, t->position.y), at), t->font,
                 t->height * sx, -Mod2Pi(kTwoPi - textAngle));
            return;
        }
        case kGRText: {
            const auto* t = static_cast<const GRText*>(node);
            Text(t->text, PlaceDwgPoint(CPoint2D(t->position.x, t->position.y), at), t->font,
                 t->height * sx, FlipDwgAngle(t->angle, at.rotation));
            return;
        }
        case kGEText:
            // A formatted text: each run a text where the screen draws it, on its baseline.
            for (const ACad3TextRun& r : GetACad3TextRuns(node))
                Text(r.text.c_str(), PlaceDwgPoint(CPoint2D(r.at.x, r.at.y), at), r.font,
                     r.height * sx, FlipDwgAngle(0, at.rotation));
            return;
        case kGCollection: {
            const auto* c = static_cast<const GCollection*>(node);
            // Position, turn and scale fold into one placement, so collections within collections
            // just recurse. The outer placement flips the collection's origin and the inner one
            // its members, which is why its rotation is reversed before the outer one is added.
            DwgPlacement inner;
            inner.position = PlaceDwgPoint(CPoint2D(c->position.x, c->position.y), at);
            inner.rotation = FlipDwgAngle(c->rotation, at.rotation);
            inner.scale = CPoint2D(at.scale.x * c->scale, at.scale.y * c->scale);
            for (const Graph* n = c->first; n; n = n->next) Node(n, inner);
            return;
        }
        case kGPath: {
            const auto* g = static_cast<const GPath*>(node);
            if (!(g->lineType & 0xFFFFFF)) return;
            Path(g, at);
            return;
        }
        case kGPxline: {
            const auto* p = static_cast<const GPxline*>(node);
            if (!p->lineType) return;
            Strokes(p->count, p->lineType, at, [&](int32_t i, bool* draws) {
                *draws = p->entries[i].pen != 0;
                return CPoint2D(p->entries[i].point.x, p->entries[i].point.y);
            });
            return;
        }
        case kGCpline: {
            const auto* c = static_cast<const GCpline*>(node);
            if (!c->lineType) return;
            // A set low bit marks a move and a clear one a stroke, the opposite sense of the pen
            // in a pxline.
            Strokes(c->count, c->lineType, at, [&](int32_t i, bool* draws) {
                *draws = (c->words[i] & 1) == 0;
                const PointValue q = DecodeCplinePoint(c->words[i], c->divisor);
                return CPoint2D(q.x, q.y);
            });
            return;
        }
        case kGPoint: {
            const auto* p = static_cast<const GPoint*>(node);
            block->AddEntity(
                new CEntPoint(P3(PlaceDwgPoint(CPoint2D(p->position.x, p->position.y), at)), layer,
                              block, root->NewHandle()));
            return;
        }
        case kGEllipse: {
            const auto* g = static_cast<const GEllipse*>(node);
            if (!g->lineType) return;
            double a = g->rx, b = g->ry, c = g->rotation;
            // An ellipse entity takes its longer half axis and a ratio of at most 1. For rx 1, ry
            // 2 and rotation 0 the radii change places and the axis turns to 3pi/2, giving length
            // 2 and ratio 0.5.
            if (b - a >= kEps) {
                std::swap(a, b);
                c = Mod2Pi(c - kPi / 2 + 2 * kTwoPi);
            }
            // Written as a negation so that a NaN is refused along with 0, by which b / a would
            // divide.
            if (!(a > 0)) return;
            const CPoint2D centre = PlaceDwgPoint(CPoint2D(g->centre.x, g->centre.y), at);
            // The axis is the placed end less the placed centre, so flip, turn and scale are
            // already in it.
            const CPoint2D end = PlaceDwgPoint(
                CPoint2D(g->centre.x + std::cos(c) * a, g->centre.y + std::sin(c) * a), at);
            Ellipse(centre, CPoint2D(end.x - centre.x, end.y - centre.y), b / a, 0, kTwoPi,
                    g->lineType);
            return;
        }
        case kGEArc: {
            const auto* g = static_cast<const GEArc*>(node);
            if (!g->lineType) return;
            double r1 = g->rx, r2 = g->ry, c = g->rotation;
            // Both angles are negated for the flipped y. That also reverses the run, so e is
            // passed before s at the end.
            double s = Mod2Pi(kTwoPi - g->start + 2 * kTwoPi),
                   e = Mod2Pi(kTwoPi - g->end + 2 * kTwoPi);
            if (r2 - r1 >= kEps) {
                // c is still a graph angle while s and e are flipped ones. Taking a quarter turn
                // from c moves the placed axis forward by a quarter, and s and e, counted from the
                // axis, lose the same quarter to keep pointing at the same places.
                c = Mod2Pi(c - kPi / 2);
                s = Mod2Pi(s - kPi / 2);
                e = Mod2Pi(e - kPi / 2);
                std::swap(r1, r2);
            }
            if (!(r1 > 0)) return;
            const double ratio = r2 / r1;
            auto param = [&](double q) {
                // tan has no usable value at the quarter turns, so those angles pass unchanged.
                if (std::fabs(q - kPi / 2) < kEps || std::fabs(q - 3 * kPi / 2) < kEps) return q;
                double u = std::atan(std::tan(q) * ratio);
                // atan answers within a quarter turn of 0, so half a turn is added when the result
                // lies on the far side. For q = 3pi/4 and ratio 0.5 it gives -0.464, which becomes
                // 2.678, back in q's quadrant.
                if (std::fabs(Mod2Pi(q) - Mod2Pi(u)) > kPi / 2) u += kPi;
                return u;
            };
            const CPoint2D centre = PlaceDwgPoint(CPoint2D(g->centre.x, g->centre.y), at);
            const CPoint2D end = PlaceDwgPoint(
                CPoint2D(g->centre.x + std::cos(c) * r1, g->centre.y + std::sin(c) * r1), at);
            Ellipse(centre, CPoint2D(end.x - centre.x, end.y - centre.y), ratio, param(e), param(s),
                    g->lineType);
            return;
        }
        default:
            return;  // shades, frames, pictures and the rest have no entity
        }
    }
};

// One dash pattern: positive entries are strokes, negative ones gaps and 0 a dot. length is the
// sum of the entries without their signs, as in 12.7 + 6.35 + 0 + 6.35 = 25.4, so the two have to
// be changed together.
struct LineTypeRow {
    const char* name;
    double length;
    std::vector<double> dashes;
};

// The rows are static, so the returned pointer stays good after the call. Null means a type
// without a pattern, whose entities get the line type handle 0.
const LineTypeRow* LineTypeRowOf(int32_t graphLineType)
{
    static const LineTypeRow kDot {"Ostravend DOT", 6.35, {0, -6.35}};
    static const LineTypeRow kDashDot {"Ostravend DASHDOT", 25.4, {12.7, -6.35, 0, -6.35}};
    static const LineTypeRow kDashDotDot {
        "Ostravend DASHDOTDOT", 31.75, {12.7, -6.35, 0, -6.35, 0, -6.35}};
    static const LineTypeRow kDashed {"Ostravend DASHED", 19.05, {12.7, -6.35}};
    switch (graphLineType) {
    case 2:
    case 7:
        return &kDot;
    case 8:
        return &kDashDot;
    case 9:
        return &kDashDotDot;
    case 10:
        return &kDashed;
    default:
        return nullptr;
    }
}

CLayer* EnsureLayer(CRoot* root, const char* name, bool on)
{
    // A layer already there comes back with its on state as it was; the argument counts for a new
    // one only.
    if (CLayer* l = root->FindLayer(name)) return l;
    auto* l = new CLayer(name, Continuous(root), root, root->NewHandle());
    l->SetOn(on);
    root->AddLayer(l);
    return l;
}

}  // namespace

// Scales, turns y over, rotates and then shifts, in that order. The point (1,2) at scale 1,
// rotation pi/2 and position (10,0) becomes (1,-2), then (2,1) by the turn, and ends at (12,1).
CPoint2D PlaceDwgPoint(const CPoint2D& p, const DwgPlacement& at)
{
    const double x = p.x * at.scale.x, y = -p.y * at.scale.y;
    const double c = std::cos(at.rotation), s = std::sin(at.rotation);
    return CPoint2D(at.position.x + x * c - y * s, at.position.y + x * s + y * c);
}

// Gives r - a brought into one turn: a = pi/2 and r = 0 make 3pi/2, and with r = pi they make
// pi/2.
double FlipDwgAngle(double a, double r) { return Mod2Pi(Mod2Pi(kTwoPi - a + 2 * kTwoPi) + r); }

// Converts one node, with the members if it is a collection; walking the chain of its neighbours
// is left to the caller. Without a root, block or node it does nothing.
void ExportGNode(CRoot* root, CBlock* block, double textAngle, const Graph* node,
                 const DwgPlacement& at)
{
    if (!root || !block || !node) return;
    Converter c {root, block, textAngle, LayerHandle(root, kDwgLayer2D)};
    c.Node(node, at);
}

DwgHandle GetExportLineType(CRoot* root, int32_t graphLineType)
{
    const LineTypeRow* row = LineTypeRowOf(graphLineType);
    if (!row) return 0;
    // The name is the key, so a pattern enters the root once however many entities use it.
    if (CLineType* t = root->FindLineType(row->name)) return t->GetHandle();
    auto* t = new CLineType(row->name, "", row->length, root, root->NewHandle());
    for (double d : row->dashes) t->AddDash(d);
    root->AddLineType(t);
    return t->GetHandle();
}

int32_t LineWeightOfLineType(int32_t graphLineType)
{
    switch (graphLineType) {
    case 3:
        return 40;
    case 4:
        return 9;
    case 6:
        return 60;
    default:
        return -1;
    }
}

namespace {

// Faces without a case of their own, 1 and 4 among them, go out as Arial.
const char* FaceName(int face)
{
    switch (face) {
    case 0:
        return "Times New Roman";
    case 2:
        return "Courier New";
    case 3:
        return "Symbol";
    case 5:
        return "Verdana";
    default:
        return "Arial";
    }
}

}  // namespace

std::string ExportTextStyleName(uint32_t font)
{
    std::string name = std::string("Ostravend ") + FaceName(GetFontFace(font));
    if (GetFontBold(font)) name += " bold";
    if (GetFontItalic(font)) name += " italic";
    if (name.size() > 199) name.resize(199);
    return name;
}

DwgHandle GetExportTextStyle(CRoot* root, uint32_t font)
{
    const std::string name = ExportTextStyleName(font);
    // A style found by name is used without comparing anything else, so whatever is to tell two
    // styles apart must be part of ExportTextStyleName. Fonts alike in face, bold and italic share
    // one.
    if (CStyle* s = root->FindTextStyle(name.c_str())) return s->GetHandle();
    auto* s = new CStyle(name.c_str(), nullptr, FaceName(GetFontFace(font)), GetFontBold(font) != 0,
                         GetFontItalic(font) != 0, ZrGetLanguageCharset(GetRsLanguage()), 0, root,
                         root->NewHandle());
    root->AddTextStyle(s);
    return s->GetHandle();
}

// ---- Context and the objects' export ----

DwgExportContext::~DwgExportContext()
{
    // The context owns its graph chain, so it must hold a copy and not the chain the object itself
    // draws from.
    if (graph) DeleteGraph(graph);
}

void DwgExportContext::AddAttribute(const char* tag, const char* value)
{
    DwgExportAttribute a;
    // The tag serves as the prompt too. Null turns into an empty text, as a std::string cannot be
    // set from a null pointer.
    a.tag = a.prompt = tag ? tag : "";
    a.value = value ? value : "";
    attributes.push_back(a);
}

// Stands in for classes with an empty export slot. It adds the class name as an attribute and
// leaves the flags alone, so whether the object becomes a block rests on their initial value.
void DefaultDwgExportSlot(Snapper* obj, DwgExportContext* context)
{
    const ClassRecord* klass = obj ? ObjClass(obj) : nullptr;
    char value[300];
    mSafeSPrintf(value, "%s::%s", klass && klass->pkgName ? klass->pkgName : "",
                 klass && klass->name ? klass->name : "");
    context->AddAttribute(kDwgClassNameTag, value);
}

std::vector<Snapper*> CollectDwgExportSnappers(int32_t includeImported, int32_t onlyMarked)
{
    std::vector<Snapper*> out;
    View* view = GetCurView();
    // The walk begins behind the first entry, the head of the list. Without a current view the
    // result is empty.
    for (ViewEntry* e = view ? view->objects->next : nullptr; e; e = e->next) {
        Snapper* obj = e->link->obj;
        if (!obj || !IsFullyAlive(obj)) continue;
        // An imported drawing is not a plan object, yet goes out with the imported drawings.
        const bool imported = IsDwgBlock(obj) || IsACad3Object(obj);
        // The two properties hold back plan objects. Imported drawings pass them when they are
        // included, but must still be visible and, with onlyMarked, marked.
        if (!(imported && includeImported) &&
            (GetPropOrNil(obj, &zp::DTNotOnACadExport) || GetPropOrNil(obj, &zp::DTNotOnPrinter)))
            continue;
        if (!IsZVisible(obj)) continue;
        if (onlyMarked && !IsMarked(obj)) continue;
        if (!includeImported && imported) continue;
        out.push_back(obj);
    }
    return out;
}

void PrepareExportTables(CRoot* root, int32_t with2D, int32_t with3D)
{
    // Continuous comes first because EnsureLayer gives its handle to new layers and would find 0
    // before.
    if (!root->FindLineType("Continuous"))
        root->AddLineType(new CLineType("Continuous", "", 0, root, root->NewHandle()));
    EnsureLayer(root, kDwgLayerDrawing, true);
    if (with2D) EnsureLayer(root, kDwgLayer2D, true);
    // The layer for the attributes is made switched off and serves 2D and 3D alike.
    if (with2D || with3D) EnsureLayer(root, kDwgLayerAttributes, false);
    if (with3D) EnsureLayer(root, kDwgLayer3D, true);
}

// The 3D run over the objects that kept a block (export3d.cpp).
int32_t ExportDwgBodies(CRoot* root, const std::map<Snapper*, CBlock*>& blocks,
                        const DwgExportFrame& frame);

namespace {

// An imported drawing's entity as the plan shows it: a copy (with the blocks, layers and styles
// it draws on) in a nested block, referenced at the drawing's origin in the object, scaled to
// plan metres. False when the object shows nothing of the drawing's model.
bool AddImportedEntity(CRoot* root, CBlock* block, const Snapper* obj)
{
    const DwgDataRefInfo* info = GetDwgDataRef(obj);
    CRoot* model = GetDwgModel(false);
    CEntBase* entity = info && model ? ResolveDwgDataRef(info) : nullptr;
    if (!entity) return false;
    // The copy is a root of its own, freed when this function ends. MergeRoot brings its content
    // into the export's root and returns the handle the entity has there.
    std::unique_ptr<CRoot> copy(model->CopyOfEntity(entity->GetHandle()));
    if (!copy) return false;
    const DwgHandle merged = root->MergeRoot(*copy);
    CBlock* ms = root->GetModelSpace();
    // The merged entity is looked for in model space, where it must not stay, or it would show a
    // second time outside the object's block. Its clone in the nested block replaces it.
    CEntBase* placed = ms ? ms->RemoveEntity(merged) : nullptr;
    if (!placed) return false;
    auto* nested = new CBlock("*C", "", CPoint3D(0, 0, 0), root, root->NewHandle());
    CEntBase* moved = placed->Clone(nested, root->NewHandle());
    delete placed;
    if (!moved) {
        // The root has to let go of the block before it is deleted, as with the empty blocks in
        // ExportSnappersToModel.
        root->RemoveObject(nested);
        delete nested;
        return false;
    }
    nested->AddEntity(moved);
    root->AddBlock(nested);
    // The entity keeps its own coordinates and the reference carries scale and offset, the
    // offset's y negated because the plan's y runs down.
    const double s = info->scale;
    block->AddEntity(
        new CEntBlockRef(nested->GetHandle(), CPoint3D(info->offset.x, -info->offset.y, 0),
                         CPoint3D(s, s, s), CPoint3D(0, 0, 1), 0, LayerHandle(root, kDwgLayer2D),
                         Continuous(root), block, root->NewHandle()));
    return true;
}

}  // namespace

DwgExportCounts ExportSnappersToModel(CRoot* root, const std::vector<Snapper*>& objects,
                                      int32_t with2D, int32_t with3D, const DwgExportFrame& frame,
                                      int32_t includeImported)
{
    DwgExportCounts counts;
    // Nothing to export leaves the root untouched and the counts as they were made.
    if (!root || objects.empty() || (!with2D && !with3D)) return counts;
    root->EnsureDefaults();
    PrepareExportTables(root, with2D, with3D);
    CBlock* model = root->GetModelSpace();
    if (!model) return counts;
    const DwgHandle drawing = LayerHandle(root, kDwgLayerDrawing);
    const DwgHandle attrLayer = LayerHandle(root, kDwgLayerAttributes);
    const DwgHandle cont = Continuous(root);
    // The objects build their graphs as a print at half scale shows them.
    View* view = GetCurView();
    // From here until the zoom is put back nothing may return early, or the program would go on
    // with the export's zoom and flag. The view is notified after both are set, so that the graphs
    // are built under the new values.
    const double zoom = GetPrintZoom();
    SetPrintZoom(50.0);
    SetDwgExporting(1);
    if (view) NotifyDrawingTypeChanged(view);
    std::map<Snapper*, CBlock*> bodies;
    // The blocks by the name the object's slot chose; those without a name are not entered and so
    // not shared.
    std::map<std::string, CBlock*> named;
    // What each fresh block gets after its meshes.
    struct Tail {
        CBlock* block = nullptr;
        CBlock* nested = nullptr;
        std::vector<DwgExportAttribute> attributes;
    };
    std::vector<Tail> tails;
    const double k = frame.scale;
    for (Snapper* obj : objects) {
        DwgExportContext context;
        context.snapper = obj;
        if (IsFullyAlive(obj)) {
            // The copy goes with the context at the end of the round, also when one of the
            // continues below leaves it early.
            if (with2D) context.graph = CopyGraphChain(GetObjGraph(obj));
            context.with3D = with3D;
            const PointValue p = GetObjPos(obj);
            context.position = CPoint2D(p.x, p.y);
            context.rotation = GetObjRot(obj);
        }
        // The class's slot sees the filled context and can change it, so the code below goes by
        // the context and not by the arguments. ObjClass is used unchecked, so the list must hold
        // no null.
        auto slot = reinterpret_cast<DwgExportSlot>(ClassSlots(ObjClass(obj))[kSlotDwgExport]);
        (slot ? slot : &DefaultDwgExportSlot)(obj, &context);
        if (!(context.flags & DwgExportContext::kAsBlock)) continue;
        CBlock* block = nullptr;
        bool fresh = true;
        if (!context.blockName.empty()) {
            auto it = named.find(context.blockName);
            // An object whose named block exists adds just a reference: its own graph is not
            // converted, and the shape is that of the first object with the name.
            if (it != named.end()) block = it->second, fresh = false;
        }
        Tail tail;
        if (!block) {
            block = new CBlock(context.blockName.empty() ? "*C" : context.blockName.c_str(), "",
                               CPoint3D(0, 0, 0), root, root->NewHandle());
            // The flip turns the origin over: the graph is placed at minus the origin.
            DwgPlacement at;
            // For an origin of (2,3) the placement is (-2,3); the graph point (2,3) is flipped to
            // (2,-3) and lands on (0,0), the block's own origin.
            at.position = CPoint2D(-context.origin.x, context.origin.y);
            // With kNested2D the 2D part gets a block of its own, whose reference waits in the
            // tail until the meshes are in.
            if (context.graph && (context.flags & DwgExportContext::kNested2D)) {
                auto* nested = new CBlock("*C", "", CPoint3D(0, 0, 0), root, root->NewHandle());
                for (const Graph* n = context.graph; n; n = n->next)
                    ExportGNode(root, nested, context.rotation, n, at);
                if (nested->GetEntities().empty()) {
                    root->RemoveObject(nested);
                    delete nested;
                } else {
                    root->AddBlock(nested);
                    tail.nested = nested;
                }
            } else if (context.graph) {
                for (const Graph* n = context.graph; n; n = n->next)
                    ExportGNode(root, block, context.rotation, n, at);
            }
            const bool imported = IsDwgBlock(obj) != 0;
            if (imported && includeImported) AddImportedEntity(root, block, obj);
            // An empty block stays when meshes are still to come, which an imported drawing does
            // not get. A dropped one leaves no reference, and as its name is not entered the next
            // object of that name tries again.
            if (block->GetEntities().empty() && !tail.nested && (!context.with3D || imported)) {
                root->RemoveObject(block);
                delete block;
                continue;
            }
            root->AddBlock(block);
            counts.blocks++;
            if (!context.blockName.empty()) named[context.blockName] = block;
            if (context.with3D && !imported) bodies[obj] = block;
        }
        // Placed at the object, counted from the zero point, y turned up, in drawing units.
        const CPoint2D at(context.position.x + context.origin.x,
                          context.position.y + context.origin.y);
        // The block holds plan units and the reference scales them by k. With k 1000 and the base
        // point at (1,1), an object at (3,4) is placed at (2000,-3000). The turn is negated for
        // the flipped y.
        auto* ref =
            new CEntBlockRef(block->GetHandle(),
                             CPoint3D((at.x - frame.basePoint.x) * k,
                                      -(at.y - frame.basePoint.y) * k, -frame.basePoint.z * k),
                             CPoint3D(k, k, k), CPoint3D(0, 0, 1), Mod2Pi(-context.rotation),
                             drawing, cont, model, root->NewHandle());
        for (const DwgExportAttribute& a : context.attributes) {
            const int32_t flags = (a.visible ? 0 : 1) | (a.preset ? 2 : 0);
            // Values go on each reference, but the definitions come from the object that made the
            // block, so a shared block defines them once.
            if (fresh) tail.attributes.push_back(a);
            CEntBlockRef::Attribute v;
            v.tag = a.tag;
            v.value = a.value;
            v.height = a.height;
            v.flags = flags;
            v.layer = attrLayer;
            v.lineType = cont;
            ref->attributes.push_back(v);
        }
        model->AddEntity(ref);
        counts.references++;
        // For a shared block the tail is empty, so nothing is queued a second time.
        if (tail.nested || !tail.attributes.empty()) tail.block = block, tails.push_back(tail);
    }
    // Flag and zoom go back before the notice, so that the view's graphs are built again for the
    // screen.
    SetDwgExporting(0);
    SetPrintZoom(zoom);
    if (view) NotifyDrawingTypeChanged(view);
    // Only objects that made their block are in bodies, so a shared block gets its meshes once.
    if (with3D && !bodies.empty()) counts.meshes = ExportDwgBodies(root, bodies, frame);
    // A block's entities go out in handle order, and some readers (assimp among them) stop
    // reading a block at its first reference or attribute definition: those come after the
    // meshes.
    for (const Tail& t : tails) {
        // The handle is drawn here and not in the loop over the objects, which is what sorts the
        // reference behind the meshes.
        if (t.nested)
            t.block->AddEntity(new CEntBlockRef(
                t.nested->GetHandle(), CPoint3D(0, 0, 0), CPoint3D(1, 1, 1), CPoint3D(0, 0, 1), 0,
                LayerHandle(root, kDwgLayer2D), cont, t.block, root->NewHandle()));
        for (const DwgExportAttribute& a : t.attributes)
            t.block->AddEntity(new CEntAttrDef(a.tag.c_str(), a.prompt.c_str(), a.value.c_str(),
                                               (a.visible ? 0 : 1) | (a.preset ? 2 : 0), a.height,
                                               attrLayer, cont, t.block, root->NewHandle()));
    }
    return counts;
}

// ---- Meshes ----

void DwgMeshBuilder::AddTriangle(const CPoint3D& a, const CPoint3D& b, const CPoint3D& c,
                                 uint32_t hidden)
{
    // The current mesh is filled until three more corners would not fit, then a new one is begun.
    // The block holds the meshes; made lists them for the caller.
    auto* mesh = static_cast<CEntPolyFaceMesh*>(current);
    if (!mesh || int32_t(mesh->vertices.size()) + 3 > CEntPolyFaceMesh::kMaxVertices) {
        mesh = new CEntPolyFaceMesh(layer, 0, block, root->NewHandle());
        // coming counts the triangles still announced and serves to size the vectors: 10 of them
        // reserve 30 vertices and 10 faces if a mesh can hold that many. Triangles beyond the
        // announced number are still added.
        if (coming > 0) {
            const int32_t n = std::min(coming, CEntPolyFaceMesh::kMaxVertices / 3);
            mesh->vertices.reserve(size_t(n) * 3);
            mesh->faces.reserve(size_t(n));
        }
        block->AddEntity(mesh);
        made.push_back(mesh);
        current = mesh;
    }
    // Face indices count from 1, so this is taken before the corners go in: after two triangles, 6
    // vertices, the next one gets 7, 8 and 9. Triangles do not share corners.
    const int32_t first = int32_t(mesh->vertices.size()) + 1;
    mesh->vertices.push_back(a);
    mesh->vertices.push_back(b);
    mesh->vertices.push_back(c);
    const std::array<int32_t, 4> i = TriangleCorners(first, hidden);
    mesh->faces.push_back({{i[0], i[1], i[2], i[3]}});
    if (coming > 0) coming--;
}

// Bit k of hidden hides the edge from corner k to the next one. With first 4 and hidden 1 the turn
// is 1 and the result 5, 6, 4, -4; with hidden 7 it is -4, -5, 6, -6.
std::array<int32_t, 4> TriangleCorners(int32_t first, uint32_t hidden)
{
    hidden &= 7;
    // A fourth index of 0 means a plain triangle. This return also protects the search for the
    // turn, which would not end without a set bit.
    if (!hidden) return {{first, first + 1, first + 2, 0}};
    // A negative index hides the edge from its corner, and some readers drop such a corner from
    // the face. Turned so that a hidden edge closes it, the triangle repeats its third corner as
    // the fourth and hides that one's edge: its own three corners stay positive when it hides
    // one edge, and a face with none left shown still keeps one.
    int32_t turn = 0;
    while (!(hidden >> ((turn + 2) % 3) & 1)) turn++;
    int32_t index[3];
    for (int32_t k = 0; k < 3; k++) {
        const int32_t c = (turn + k) % 3;
        // The third corner stays positive although its edge is hidden, since the repeated fourth
        // index carries that sign.
        index[k] = k < 2 && (hidden >> c & 1) ? -(first + c) : first + c;
    }
    return {{index[0], index[1], index[2], -index[2]}};
}

std::string MaterialLayerName(const char* label, const char* description)
{
    std::string text = description ? description : "";
    int r = 0, g = 0, b = 0;
    // A colour is rewritten before the cleaning below, which would make underscores of its commas:
    // "RGB 10, 20, 30" becomes "RGB-10-20-30".
    if (std::sscanf(text.c_str(), "RGB %d, %d, %d", &r, &g, &b) == 3) {
        char rgb[64];
        std::snprintf(rgb, sizeof rgb, "RGB-%d-%d-%d", r, g, b);
        text = rgb;
    } else if (text.size() > 255) {
        text.resize(255);
    }
    std::string name = std::string(kDwgLayer3D) + " " + (label ? label : "") + text;
    // Runs over the whole name, so the label is cleaned along with the description. The test for 0
    // is needed because strchr also finds the end of its own string.
    for (char& c : name)
        if (c && std::strchr("*,/:<=>?\\|\"", c)) c = '_';
    return name;
}

// ---- Rules of the dialog ----

int32_t GetDwgFileKind(const char* path)
{
    // What follows the last dot counts, so "a.dxf/plan" has the ending "dxf/plan" and gives 0, as
    // does a path with no dot or none at all.
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot) return 0;
    std::string ext = dot + 1;
    // Through unsigned char, because tolower is undefined for the negative values a plain char can
    // hold.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == "dxf" ? 1 : ext == "dxb" ? 2 : 0;
}

// The item is the number of drawing units in a metre, compared as text: "1000" is found, while
// "1000.0" is not and gets the default, metric with millimetres, as does null.
void GetDwgUnitCodes(const char* unit, int32_t* measurement, int32_t* insertionUnits)
{
    struct Row {
        const char* item;
        int32_t measurement, units;
    };
    static const Row kRows[] = {{"1000", 1, 4}, {"100", 1, 5},          {"10", 1, 14},
                                {"1", 1, 6},    {"3.2808398950", 0, 2}, {"39.3700787401", 0, 1}};
    *measurement = 1;
    *insertionUnits = 4;
    for (const Row& r : kRows)
        if (unit && std::strcmp(unit, r.item) == 0) {
            *measurement = r.measurement;
            *insertionUnits = r.units;
        }
}

// An unknown or null item gives 8, the same as "AC15".
int32_t GetDwgVersionCode(const char* item)
{
    struct Row {
        const char* item;
        int32_t code;
    };
    static const Row kRows[] = {{"AC21", 10}, {"AC18", 9}, {"AC15", 8},
                                {"AC14", 6},  {"AC13", 5}, {"AC12", 4}};
    for (const Row& r : kRows)
        if (item && std::strcmp(item, r.item) == 0) return r.code;
    return 8;
}

void ExportDwgFile(const DwgExportRequest& request, int32_t* flags, DwgExportCounts* counts)
{
    *counts = DwgExportCounts {};
    // Declared first and so destroyed last: the library binding outlives the root and the record
    // tree made below.
    CVelkDwg binding;
    if (!binding.ok_) {
        zprintf("Failed to initialize velkdwg dll\n");
        *flags = kDwgFlagNoLibrary;
        return;
    }
    // A root of the export's own: the drawing's model is only read (its imported drawings).
    CRoot root;
    root.EnsureDefaults();
    const std::vector<Snapper*> objects =
        CollectDwgExportSnappers(request.includeImported, request.onlyMarked);
    // With neither 2D nor 3D asked for, the default root is still written out, and the counts of
    // blocks and references stay at their start.
    if (request.with2D || request.with3D)
        *counts = ExportSnappersToModel(&root, objects, request.with2D, request.with3D,
                                        request.frame, request.includeImported);
    DwgExportParams params;
    params.measurement = request.measurement;
    params.insertionUnits = request.insertionUnits;
    params.basePoint = request.frame.basePoint;
    params.scale = request.frame.scale;
    params.onlyMarked = request.onlyMarked;
    // The tree is declared after the root and so freed before it. A null tree is reported as out
    // of memory, and nothing is saved.
    std::unique_ptr<velkdwg::RootRecord> tree(root.MakeRecordTree(params));
    if (!tree) {
        *flags |= kDwgFlagCannotWrite;
        counts->notWritten = velkdwg::kSaveNoMemory;
        return;
    }
    counts->leadersLeftOut = CountLeadersLeftOut(root);
    SaveRecordTree(binding, request.path.c_str(), flags, tree.get(), request.versionCode,
                   request.fileKind, &counts->notWritten);
    // Comes last because AddImportedEntity reads the drawing's model during the export.
    PurgeDwgModel();
}
