// The 3D form of imported drawings.
#include "std/common/acad/body3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/text3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/acad/acad3.h"
#include "std/common/acad/acadblock.h"
#include "std/common/acad/acis.h"
#include "std/common/acad/colour.h"
#include "std/common/acad/graph.h"
#include "std/common/acad/ocs.h"
#include "std/common/acad/surfaces.h"
#include "std/common/acad/transform.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The plan graph's bounds against damaged or hostile drawings, here too.
constexpr int64_t kMostExpanded = 200000;
constexpr int64_t kMostPieces = 250000;

struct P3 {
    double x, y, z;
};

struct Mesh {
    std::vector<float> positions;
    std::vector<int32_t> sizes, indices;
};

// What dresses a part of the body: the surface of the layer it takes its colour from, in the table
// of its owner (the object, or the layers' holder), else a plain colour.
struct Look {
    rgb colour = 0;
    const Snapper* owner = nullptr;
    std::string surface;
    bool operator<(const Look& o) const
    {
        return std::tie(owner, surface, colour) < std::tie(o.owner, o.surface, o.colour);
    }
};

struct Ctx {
    Snapper* obj = nullptr;
    const Snapper* holder = nullptr;
    const ACad3DrawingRec* drawing = nullptr;
    double s = 1, z0 = 0;
    std::map<Look, Mesh> meshes;
    std::map<rgb, State3D*> states;  // one material a colour
    // The parts of each surface, dressed once as a group: a material a line would not fit in
    // memory for the largest drawings.
    std::map<Look, std::vector<Obj3D>> surfaced;
    std::vector<Obj3D> prims;
    // The Viz3I export's ACIS bodies, as the converter made them.
    std::vector<const Viz3IEntity*> bodies;
    // The Viz3I export's faces by layer (null: none gathered), and the layer of the entity.
    std::map<std::string, Mesh>* layers = nullptr;
    // The name as the layer record holds it, not a copy: a copy an entity would cost more than
    // what an array insert's cells draw.
    const std::string* layer = nullptr;
    ACad3Body3DCount count;
    int64_t expanded = 0, pieces = 0;
    std::vector<P3> corners;  // a face's corners, one buffer for all
    // An area's bottom or top, and a wide segment's centre line and outline, one buffer each
    // for the whole walk: an array insert makes the same few points in each of its many cells,
    // and a cell whose area comes to nothing must cost nothing.
    std::vector<P3> side;
    std::vector<ACad3Point> line, outline;
    bool Full() const { return expanded >= kMostExpanded || pieces >= kMostPieces; }
    void Made()
    {
        if (GetInsertTransform().insert) pieces++;
    }
};

// How the entity being converted stands up: along its extrusion by its thickness, or, on an
// extruded layer, from the layer's floor to its height along the plan's up.
struct Stand {
    ACad3Point normal {0, 0, 1};
    double thickness = 0;  // drawing units
    bool extruded = false;
    double floor = 0, height = 0;  // metres
    Look look;
    bool Thick() const { return extruded || std::fabs(thickness) >= 1e-10; }
};

// A drawing point (world coordinates of the current block) in the plan's 3D frame.
P3 To3D(const Ctx& c, const ACad3Point& p)
{
    const ACad3Point w = GetInsertTransform().forward.Apply(p);
    const PointValue local = MakePoint(c.s * w.x, -c.s * w.y);
    const PointValue q = c.obj ? TransformObjPos(c.obj, local) : local;
    return {q.x, q.y, c.z0 - c.s * w.z};
}

P3 Bottom(const Ctx& c, const Stand& st, const ACad3Point& p)
{
    P3 q = To3D(c, p);
    if (st.extruded) q.z -= st.floor;
    return q;
}

P3 Top(const Ctx& c, const Stand& st, const ACad3Point& p)
{
    if (st.extruded) {
        P3 q = To3D(c, p);
        q.z -= st.floor + st.height;
        return q;
    }
    const double t = st.thickness;
    return To3D(c, {p.x + st.normal.x * t, p.y + st.normal.y * t, p.z + st.normal.z * t});
}

void Dress(Ctx& c, Obj3D prim, rgb colour)
{
    State3D*& state = c.states[colour];
    if (!state) state = NewRgbWordState3D(colour);
    if (state) PutPrimMaterial3D(prim, state);
}

// A part of the body kept with its look: a plain colour at once, a surface with its group.
void Keep(Ctx& c, Obj3D prim, const Look& look)
{
    if (look.owner) {
        c.surfaced[look].push_back(prim);
        return;
    }
    Dress(c, prim, look.colour);
    c.prims.push_back(prim);
}

void Face(Ctx& c, const Look& look, const std::vector<P3>& corners)
{
    std::vector<P3>& pts = c.corners;
    pts.clear();
    for (const P3& p : corners)
        if (pts.empty() || std::fabs(p.x - pts.back().x) + std::fabs(p.y - pts.back().y) +
                                   std::fabs(p.z - pts.back().z) >
                               1e-12)
            pts.push_back(p);
    while (pts.size() > 1 && std::fabs(pts.front().x - pts.back().x) +
                                     std::fabs(pts.front().y - pts.back().y) +
                                     std::fabs(pts.front().z - pts.back().z) <=
                                 1e-12)
        pts.pop_back();
    if (pts.size() < 3) return;
    // The Viz3I export gathers by layer alone: the faces by colour would only double its memory.
    static const std::string none;
    Mesh& m = c.layers ? (*c.layers)[c.layer ? *c.layer : none] : c.meshes[look];
    const int32_t first = static_cast<int32_t>(m.positions.size() / 3);
    for (const P3& p : pts) {
        m.positions.push_back(static_cast<float>(p.x));
        m.positions.push_back(static_cast<float>(p.y));
        m.positions.push_back(static_cast<float>(p.z));
    }
    m.sizes.push_back(static_cast<int32_t>(pts.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(pts.size()); i++) m.indices.push_back(first + i);
    c.Made();
    c.count.faces++;
}

void Line(Ctx& c, const Look& look, const P3& a, const P3& b)
{
    c.Made();
    // The Viz3I export takes faces only.
    if (c.layers) return;
    Obj3D line = Line3D(a.x, a.y, a.z, b.x, b.y, b.z);
    if (!line) return;
    Keep(c, line, look);
    c.count.lines++;
}

// A chain of points (world coordinates of the current block): thin lines, or the wall each
// segment sweeps.
void Chain(Ctx& c, const Stand& st, const std::vector<ACad3Point>& pts)
{
    for (size_t i = 1; i < pts.size() && !c.Full(); i++) {
        if (st.Thick())
            Face(c, st.look,
                 {Bottom(c, st, pts[i - 1]), Bottom(c, st, pts[i]), Top(c, st, pts[i]),
                  Top(c, st, pts[i - 1])});
        else
            Line(c, st.look, Bottom(c, st, pts[i - 1]), Bottom(c, st, pts[i]));
    }
}

// A filled outline: a flat face, or the closed body it sweeps.
void Area(Ctx& c, const Stand& st, const std::vector<ACad3Point>& outline)
{
    std::vector<P3>& side = c.side;
    side.clear();
    for (const ACad3Point& p : outline) side.push_back(Bottom(c, st, p));
    Face(c, st.look, side);
    if (!st.Thick()) return;
    side.clear();
    for (const ACad3Point& p : outline) side.push_back(Top(c, st, p));
    std::reverse(side.begin(), side.end());
    Face(c, st.look, side);
    std::vector<ACad3Point> ring = outline;
    ring.push_back(outline.front());
    Chain(c, st, ring);
}

ACad3Point Ocs(const ACad3Ent* e, const ACad3Point& p)
{
    return OcsToWorld(GetOcsMatrix(e->header.extrusion), p);
}

std::vector<ACad3Point> ToWorld(const ACad3Ent* e, const std::vector<ACad3Point>& pts)
{
    std::vector<ACad3Point> out;
    out.reserve(pts.size());
    for (const ACad3Point& p : pts) out.push_back(Ocs(e, p));
    return out;
}

// The stroke-font text of a line: the glyphs' frame (x right, y down, cap height 1 for size
// 1/0.00032) mapped onto the entity's plane at base, turned by rot, widened by the factor.
void Text(Ctx& c, const Stand& st, const ACad3Ent* e, const std::string& text,
          const ACad3Point& base, double height, double rot, double widthFactor)
{
    if (std::fabs(height) < 1e-10 || text.find_first_not_of(' ') == std::string::npos) return;
    const double depth = st.extruded ? 0 : -st.thickness / height;
    if (c.layers) return;
    Obj3D glyphs = Text3D(0, 0, 0, 1 / 0.00032, depth, text.c_str(), nullptr);
    if (!glyphs) return;
    const double cr = std::cos(rot), sr = std::sin(rot), wf = widthFactor > 0 ? widthFactor : 1;
    // A glyph point g lies at base + R (wf g.x, -g.y) h in the plane, -g.z h above it.
    auto at = [&](double gx, double gy, double gz) {
        const double x = wf * gx * height, y = -gy * height;
        return To3D(
            c, Ocs(e, {base.x + cr * x - sr * y, base.y + sr * x + cr * y, base.z - gz * height}));
    };
    const P3 o = at(0, 0, 0), ex = at(1, 0, 0), ey = at(0, 1, 0), ez = at(0, 0, 1);
    Matrix3D m {};
    const P3 axes[3] = {ex, ey, ez};
    for (int i = 0; i < 3; i++) {
        m.m[3 * i] = static_cast<float>(axes[i].x - o.x);
        m.m[3 * i + 1] = static_cast<float>(axes[i].y - o.y);
        m.m[3 * i + 2] = static_cast<float>(axes[i].z - o.z);
    }
    m.m[9] = static_cast<float>(o.x);
    m.m[10] = static_cast<float>(o.y);
    m.m[11] = static_cast<float>(o.z - (st.extruded ? st.floor : 0));
    TransformPrim3D(glyphs, &m);
    Keep(c, glyphs, st.look);
    c.Made();
    c.count.texts++;
}

void Mtext(Ctx& c, const Stand& st, const ACad3Ent* e)
{
    const ACad3Payload& p = *e->payload;
    std::string whole;
    for (const auto& piece : p.pieces) whole += piece;
    const std::vector<std::string> lines = SplitACad3MtextText(whole);
    const double h = p.d[0];
    if (!(h > 0)) return;
    const double rot = std::atan2(p.p[1].y, p.p[1].x);
    const double cr = std::cos(rot), sr = std::sin(rot);
    // Baselines a line and two thirds apart, the first a height below the insertion point.
    for (size_t i = 0; i < lines.size(); i++) {
        const double dy = -(h + h * 5 / 3 * static_cast<double>(i));
        const ACad3Point at = {p.p[0].x - sr * dy, p.p[0].y + cr * dy, p.p[0].z};
        Text(c, st, e, lines[i], at, h, rot, 1);
    }
}

void Polyline(Ctx& c, const Stand& st, const ACad3Ent* e)
{
    const ACad3Payload& p = *e->payload;
    const auto& v = p.vertices;
    const int32_t flags = p.i[5];
    if (flags & 16) {
        // A polygon mesh: a short vertex list makes no faces.
        const int32_t m = p.i[3], n = p.i[4];
        if (m <= 0 || n <= 0 || static_cast<int64_t>(m) * n > static_cast<int64_t>(v.size()))
            return;
        auto at = [&](int32_t i, int32_t j) { return To3D(c, v[size_t(i) * n + j].point); };
        const int32_t rows = (flags & 1) ? m : m - 1, columns = (flags & 32) ? n : n - 1;
        for (int32_t i = 0; i < rows && !c.Full(); i++)
            for (int32_t j = 0; j < columns; j++)
                Face(c, st.look,
                     {at(i, j), at((i + 1) % m, j), at((i + 1) % m, (j + 1) % n),
                      at(i, (j + 1) % n)});
        return;
    }
    if (flags & 64) {
        // A polyface mesh: a face with a corner number of 0 or past the positions is skipped.
        std::vector<const ACad3Vertex*> positions;
        for (const auto& x : v)
            if ((x.flags & 128) && (x.flags & 64)) positions.push_back(&x);
        for (const auto& x : v) {
            if (!(x.flags & 128) || (x.flags & 64) || c.Full()) continue;
            const int32_t k = std::min(x.face[0], 4);
            std::vector<P3> corners;
            bool whole = k >= 3;
            for (int32_t i = 0; i < k && whole; i++) {
                const int32_t n = std::abs(x.face[1 + i]);
                if (n == 0 || n > static_cast<int32_t>(positions.size()))
                    whole = false;
                else
                    corners.push_back(To3D(c, positions[size_t(n) - 1]->point));
            }
            if (whole) Face(c, st.look, corners);
        }
        return;
    }
    const bool plane = !(flags & 8);
    std::vector<const ACad3Vertex*> pts;
    for (const auto& x : v)
        if (!(x.flags & 16)) pts.push_back(&x);
    if (pts.size() < 2) return;
    const size_t count = (flags & 1) ? pts.size() : pts.size() - 1;
    std::vector<ACad3Point> line;
    for (size_t i = 0; i < count; i++) {
        const ACad3Vertex& a = *pts[i];
        const ACad3Vertex& b = *pts[(i + 1) % pts.size()];
        std::vector<ACad3Point> piece;
        if (plane)
            ACad3BulgePoints({a.point.x, a.point.y, p.d[0]}, {b.point.x, b.point.y, p.d[0]},
                             a.bulge, &piece);
        else
            piece = {a.point, b.point};
        if (!line.empty()) piece.erase(piece.begin());
        line.insert(line.end(), piece.begin(), piece.end());
    }
    Chain(c, st, plane ? ToWorld(e, line) : line);
}

void LwPolyline(Ctx& c, const Stand& st, const ACad3Ent* e)
{
    const ACad3Payload& p = *e->payload;
    const auto& v = p.lwVertices;
    if (v.empty()) return;
    const bool closed = (p.i[1] & 1) || (p.i[1] & 512);
    const size_t count = closed ? v.size() : v.size() - 1;
    for (size_t i = 0; i < count && !c.Full(); i++) {
        const ACad3LwVertex& a = v[i];
        const ACad3LwVertex& b = v[(i + 1) % v.size()];
        std::vector<ACad3Point>& line = c.line;
        line.clear();
        ACad3BulgePoints({a.point.x, a.point.y, p.d[0]}, {b.point.x, b.point.y, p.d[0]}, a.bulge,
                         &line);
        double w0 = a.startWidth, w1 = a.endWidth;
        if (w0 == 0 && w1 == 0) w0 = w1 = p.d[1];
        if (w0 <= 1e-10 && w1 <= 1e-10) {
            Chain(c, st, ToWorld(e, line));
            continue;
        }
        // A wide segment: one flat face a chord piece, its half widths laid off both sides.
        for (size_t k = 1; k < line.size(); k++) {
            const ACad3Point& q0 = line[k - 1];
            const ACad3Point& q1 = line[k];
            double tx = q1.x - q0.x, ty = q1.y - q0.y;
            const double len = std::hypot(tx, ty);
            if (len < 1e-12) continue;
            tx /= len, ty /= len;
            const double n = static_cast<double>(line.size() - 1);
            const double h0 = (w0 + (w1 - w0) * double(k - 1) / n) / 2,
                         h1 = (w0 + (w1 - w0) * double(k) / n) / 2;
            std::vector<ACad3Point>& outline = c.outline;
            outline.clear();
            for (const ACad3Point& q : {ACad3Point {q0.x + ty * h0, q0.y - tx * h0, q0.z},
                                        ACad3Point {q1.x + ty * h1, q1.y - tx * h1, q1.z},
                                        ACad3Point {q1.x - ty * h1, q1.y + tx * h1, q1.z},
                                        ACad3Point {q0.x - ty * h0, q0.y + tx * h0, q0.z}})
                outline.push_back(Ocs(e, q));
            Area(c, st, outline);
        }
    }
}

void Entities(Ctx& c, const ACad3Ents& ents);

// A hatch's area: each boundary path a flat face in the hatch's plane at its elevation (or the
// body it sweeps on an extruded layer); arcs and ellipses by their points, a spline by its
// control polygon. Islands are faces of their own, not holes.
void Hatch(Ctx& c, const Stand& st, const ACad3Ent* e)
{
    const ACad3Hatch* h = e->payload->hatch.get();
    if (!h) return;
    const double z = h->elevation.z;
    for (const ACad3HatchPath& path : h->paths) {
        if (c.Full()) return;
        std::vector<ACad3Point> outline;
        auto add = [&](const std::vector<ACad3Point>& pts) {
            for (const ACad3Point& q : pts)
                if (outline.empty() ||
                    std::fabs(q.x - outline.back().x) + std::fabs(q.y - outline.back().y) > 1e-12)
                    outline.push_back(q);
        };
        if (path.flags & 2) {
            const size_t n = path.points.size();
            if (n < 3) continue;
            for (size_t i = 0; i < n; i++) {
                const ACad3Point2& a = path.points[i];
                const ACad3Point2& b = path.points[(i + 1) % n];
                const double bulge = path.hasBulge && i < path.bulges.size() ? path.bulges[i] : 0;
                std::vector<ACad3Point> piece;
                ACad3BulgePoints({a.x, a.y, z}, {b.x, b.y, z}, bulge, &piece);
                add(piece);
            }
        } else {
            for (const ACad3HatchEdge& g : path.edges) {
                std::vector<ACad3Point> pts;
                if (g.type == 1) {
                    pts = {{g.a.x, g.a.y, z}, {g.b.x, g.b.y, z}};
                } else if (g.type == 2 || g.type == 3) {
                    double start = g.start, end = g.end;
                    if (!g.counterClockwise) start = 2 * kPi - g.end, end = 2 * kPi - g.start;
                    double sweep = end - start;
                    if (sweep > 2 * kPi) sweep = 2 * kPi;
                    sweep = ACad3Sweep(sweep, false);
                    if (g.type == 2) {
                        ACad3ArcPoints({g.a.x, g.a.y, z}, g.radius, start, sweep, &pts);
                    } else {
                        constexpr int32_t kSteps = 48;
                        for (int32_t i = 0; i <= kSteps; i++) {
                            const double t = start + sweep * i / kSteps;
                            const double ct = std::cos(t), sn = std::sin(t);
                            pts.push_back({g.a.x + g.b.x * ct - g.b.y * g.radius * sn,
                                           g.a.y + g.b.y * ct + g.b.x * g.radius * sn, z});
                        }
                    }
                } else {
                    for (const ACad3Point2& q : g.controls) pts.push_back({q.x, q.y, z});
                }
                add(pts);
            }
        }
        while (outline.size() > 1 && std::fabs(outline.front().x - outline.back().x) +
                                             std::fabs(outline.front().y - outline.back().y) <=
                                         1e-12)
            outline.pop_back();
        if (outline.size() >= 3) Area(c, st, ToWorld(e, outline));
    }
}

// A body of ACIS data: in developer mode the outside converter's model, turned over as the plan's
// frame is and placed at the body's point; else nothing.
void AcisBody(Ctx& c, const Stand& st, const ACad3Payload& p)
{
    if (!IsDeveloperMode()) return;
    const Viz3IEntity* model = GetACad3BodyModel(p);
    if (model && c.layers) {
        c.bodies.push_back(model);
        c.count.bodies++;
        return;
    }
    Obj3D body = model && !c.layers ? GetObj3DFromViz3IEntity(model) : 0;
    if (!body) return;
    ScalePrim3D(body, -1, 1, -1);
    const P3 at = To3D(c, p.p[0]);
    TranslatePrim3D(body, at.x, at.y, at.z);
    Keep(c, body, st.look);
    c.count.bodies++;
}

// The surface of the layer whose colour the entity takes, when the object or the holder has one;
// else the colour the plan draws it in.
Look EntityLook(const Ctx& c, const ACad3Ent* e, const ACad3LayerRec* layer)
{
    const ACad3InsertContext& context = GetInsertColorContext();
    const void* carrier = nullptr;
    if (ResolveACad3EntColor(e, layer, c.drawing, context, &carrier) == kACad3ColorFromLayer &&
        carrier) {
        const auto* from = static_cast<const ACad3LayerRec*>(carrier);
        if (const Snapper* owner = PickACad3SurfaceOwner(c.obj, c.holder, from->name.c_str()))
            return Look {0, owner, from->name};
    }
    return Look {GetACad3EntRgb(e, layer, c.drawing, context), nullptr, {}};
}

void Entity(Ctx& c, const ACad3Ent* e)
{
    const ACad3LayerRec* layer = GetEntityLayer(e);
    if (!e->payload || !IsACad3EntVisible(e, layer)) return;
    if (layer->show3D == kACad3LayerLeftOut) return;
    // An insert's entities on layer "0" stay on the insert's layer.
    const std::string* outer = c.layer;
    struct Back {
        Ctx& c;
        const std::string* layer;
        ~Back() { c.layer = layer; }
    } back {c, outer};
    if (!outer || outer->empty() || layer->name != "0") c.layer = &layer->name;
    Stand st;
    st.normal = e->header.extrusion;
    st.thickness = e->header.thickness;
    if (layer->show3D == kACad3LayerExtruded) {
        if (std::fabs(e->header.thickness) >= 1e-10) return;
        st.thickness = 0;
        st.extruded = true;
        st.floor = layer->floor;
        st.height = layer->height;
    }
    st.look = EntityLook(c, e, layer);
    const ACad3Payload& p = *e->payload;
    switch (e->header.kind) {
    case kACad3Line:
        Chain(c, st, {p.p[0], p.p[1]});
        break;
    case kACad3Circle:
    case kACad3Arc: {
        double start = 0, sweep = 2 * kPi;
        if (e->header.kind == kACad3Arc) {
            start = p.d[1];
            sweep = p.d[2] - p.d[1];
            sweep = ACad3Sweep(sweep, true);
        }
        std::vector<ACad3Point> pts;
        ACad3ArcPoints(p.p[0], p.d[0], start, sweep, &pts);
        Chain(c, st, ToWorld(e, pts));
        break;
    }
    case kACad3Ellipse: {
        const ACad3Point n = e->header.extrusion, a = p.p[1];
        const ACad3Point b = {(n.y * a.z - n.z * a.y) * p.d[0], (n.z * a.x - n.x * a.z) * p.d[0],
                              (n.x * a.y - n.y * a.x) * p.d[0]};
        double sweep = p.d[2] - p.d[1];
        sweep = ACad3Sweep(sweep, false);
        const int32_t steps = std::max(2, static_cast<int32_t>(std::ceil(sweep / (kPi / 36))));
        std::vector<ACad3Point> pts;
        for (int32_t i = 0; i <= steps; i++) {
            const double t = p.d[1] + sweep * i / steps, ct = std::cos(t), sn = std::sin(t);
            pts.push_back({p.p[0].x + a.x * ct + b.x * sn, p.p[0].y + a.y * ct + b.y * sn,
                           p.p[0].z + a.z * ct + b.z * sn});
        }
        Chain(c, st, pts);
        break;
    }
    case kACad3Trace:
    case kACad3Solid:
        Area(c, st, ToWorld(e, {p.p[0], p.p[1], p.p[3], p.p[2]}));
        break;
    case kACad3Hatch:
        Hatch(c, st, e);
        break;
    case kACad3Face3D: {
        std::vector<P3> corners;
        for (int i = 0; i < 4; i++) {
            P3 q = To3D(c, p.p[i]);
            if (st.extruded) q.z -= st.floor;
            corners.push_back(q);
        }
        Face(c, st.look, corners);
        break;
    }
    case kACad3Text:
        Text(c, st, e, p.text, p.p[0], p.attrs.height, p.attrs.rotation, p.attrs.widthFactor);
        break;
    case kACad3Attdef:
        if (!GetInsertTransform().insert)
            Text(c, st, e, p.prompt.empty() ? p.tag : p.prompt, p.p[0], p.attrs.height,
                 p.attrs.rotation, p.attrs.widthFactor);
        break;
    case kACad3Attrib:
        if (!(p.b[0] & 1))
            Text(c, st, e, p.text, p.p[0], p.attrs.height, p.attrs.rotation, p.attrs.widthFactor);
        break;
    case kACad3Mtext:
        Mtext(c, st, e);
        break;
    case kACad3LwPoly:
        LwPolyline(c, st, e);
        break;
    case kACad3Polyline:
        Polyline(c, st, e);
        break;
    case kACad3Insert:
    case kACad3Dimension:
        WalkACad3Insert(
            e, [&](const ACad3Ents& ents) { Entities(c, ents); }, [&] { return c.Full(); },
            [&] { c.expanded++; });
        break;
    case kACad3Region:
    case kACad3Solid3D:
    case kACad3Body:
        AcisBody(c, st, p);
        break;
    default:
        break;
    }
}

void Entities(Ctx& c, const ACad3Ents& ents)
{
    for (const auto& e : ents)
        if (e && !c.Full()) Entity(c, e.get());
}

}  // namespace

namespace {

Obj3D Convert(Snapper* obj, ACad3Data* data, ACad3Body3DCount* count,
              std::map<std::string, Mesh>* layers = nullptr,
              std::vector<const Viz3IEntity*>* bodies = nullptr)
{
    if (count) *count = {};
    ACad3DrawingRec* drawing = data && data->loaded ? GetACad3DataDrawing(data) : nullptr;
    if (!drawing || !drawing->show || !drawing->show3D) return 0;
    Ctx c;
    c.layers = layers;
    c.obj = obj;
    // Looked up once: the holder is found by a walk over the view.
    c.holder = GetACad3Surfaces();
    c.drawing = drawing;
    c.s = GetACad3GraphScale(drawing);
    c.z0 = obj ? GetRealPropOrZero(obj, &zp::z) : 0;
    ClearInsertTransforms();
    Entities(c, data->ents);
    ClearInsertTransforms();
    if (bodies) *bodies = c.bodies;
    if (layers) return 0;
    for (auto& [look, m] : c.meshes) {
        Obj3D mesh = PolygonMesh3D(static_cast<int32_t>(m.sizes.size()), m.sizes.data(),
                                   m.indices.data(), m.positions.data());
        if (mesh) Keep(c, mesh, look);
    }
    for (auto& [look, parts] : c.surfaced) {
        Obj3D group = parts.size() == 1
                          ? parts.front()
                          : NewPrimList3D(static_cast<int32_t>(parts.size()), parts.data());
        if (!group) continue;
        ApplyACad3LayerSurface(look.owner, group, look.surface.c_str());
        c.prims.push_back(group);
    }
    if (count) *count = c.count;
    if (c.prims.empty()) return 0;
    if (c.prims.size() == 1) return c.prims.front();
    return NewPrimList3D(static_cast<int32_t>(c.prims.size()), c.prims.data());
}

}  // namespace

Obj3D MakeACad3Body3D(Snapper* obj, ACad3Body3DCount* count)
{
    if (count) *count = {};
    return IsACad3Object(obj) || IsACad3Block(obj) ? Convert(obj, GetACad3Data(obj), count) : 0;
}

Obj3D MakeACad3DataBody3D(ACad3Data* data, ACad3Body3DCount* count)
{
    return Convert(nullptr, data, count);
}

intptr_t ACad3Get3D(Snapper* obj, int32_t) { return static_cast<intptr_t>(MakeACad3Body3D(obj)); }

namespace {

// The developer's clean-up of a layer's mesh: corners nearer than the tolerance welded into one,
// repeated corners of a face dropped, and faces left with fewer than three dropped.
void OptimiseMesh(Mesh* m, double tolerance)
{
    if (tolerance < 1e-10) tolerance = 1e-6;
    std::map<std::array<int64_t, 3>, int32_t> cells;
    std::vector<float> positions;
    std::vector<int32_t> remap(m->positions.size() / 3);
    for (size_t v = 0; v < remap.size(); v++) {
        std::array<int64_t, 3> key;
        for (int k = 0; k < 3; k++)
            key[size_t(k)] =
                static_cast<int64_t>(std::llround(m->positions[3 * v + size_t(k)] / tolerance));
        auto [it, fresh] = cells.emplace(key, static_cast<int32_t>(positions.size() / 3));
        if (fresh)
            positions.insert(positions.end(), m->positions.begin() + long(3 * v),
                             m->positions.begin() + long(3 * v + 3));
        remap[v] = it->second;
    }
    std::vector<int32_t> sizes, indices;
    sizes.reserve(m->sizes.size());
    indices.reserve(m->indices.size());
    size_t at = 0;
    // One buffer for every face: a plan of a million faces would make as many small ones.
    std::vector<int32_t> face;
    for (int32_t n : m->sizes) {
        face.clear();
        for (int32_t i = 0; i < n; i++) {
            const int32_t q = remap[size_t(m->indices[at + size_t(i)])];
            if (face.empty() || face.back() != q) face.push_back(q);
        }
        at += size_t(n);
        while (face.size() > 1 && face.front() == face.back()) face.pop_back();
        if (face.size() < 3) continue;
        sizes.push_back(static_cast<int32_t>(face.size()));
        indices.insert(indices.end(), face.begin(), face.end());
    }
    m->positions = std::move(positions);
    m->sizes = std::move(sizes);
    m->indices = std::move(indices);
}

}  // namespace

int32_t WriteACad3DataViz3I(ACad3Data* data, const char* path)
{
    if (!data || !path || !*path) return 0;
    std::map<std::string, Mesh> layers;
    std::vector<const Viz3IEntity*> bodies;
    Convert(nullptr, data, nullptr, &layers, &bodies);
    const ACad3DrawingRec* drawing = GetACad3DataDrawing(data);
    // The option is set only where developer mode offers it.
    if (drawing && drawing->optimise3D)
        for (auto& [layer, m] : layers) OptimiseMesh(&m, drawing->precision3D);
    std::string name = drawing ? drawing->path : "";
    const size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name = name.substr(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0)
        name = name.substr(0, dot);
    if (name.empty()) name = "ACad3";
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* block = NewViz3IBlock(name.c_str(), origin);
    int32_t meshes = 0;
    for (const auto& [layer, m] : layers) {
        if (m.sizes.empty()) continue;
        if (Viz3IEntity* mesh =
                NewViz3IMesh(layer.c_str(), static_cast<int32_t>(m.sizes.size()), m.sizes.data(),
                             m.indices.data(), static_cast<int32_t>(m.positions.size() / 3),
                             m.positions.data(), nullptr)) {
            AppendViz3IBlock(block, mesh);
            meshes++;
        }
    }
    // The ACIS bodies as the converter made them, beside the layers' meshes.
    for (const Viz3IEntity* body : bodies)
        if (Viz3IEntity* copy = DupViz3IEntity(body)) {
            AppendViz3IBlock(block, copy);
            meshes++;
        }
    // The file's root holds the drawing's block.
    Viz3IEntity* root = NewViz3IRootBlock("root", origin);
    AppendViz3IBlock(root, block);
    SetViz3IBinaryByName(path);
    OpenViz3IFile(path);
    int32_t written = 0;
    if (GetViz3IFile()) {
        if (IsViz3IBinary())
            PrintViz3IBinary(root, 0);
        else
            PrintViz3I(root, 0);
        written = CloseViz3IFile();
    }
    DeleteViz3IEntity(root);
    return written ? meshes : 0;
}

int32_t WriteACad3Viz3I(Snapper* obj, const char* path)
{
    return IsACad3Object(obj) || IsACad3Block(obj) ? WriteACad3DataViz3I(GetACad3Data(obj), path)
                                                   : 0;
}
