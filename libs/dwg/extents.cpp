// The extents of a drawing's model space: every entity's points in world coordinates, through
// its object coordinate system and the placements of the block references it lies in. Curves
// are taken at points along them, texts at their insertion and alignment points and the corners
// of the line they start; infinite lines, ACIS bodies and proxies add nothing.
#include "libs/dwg/codec.h"
#include "libs/dwg/curves.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace dwg {

namespace {

using detail::kMaxDepth;
using detail::kPi;

// x' = m[0..2] . x + m[3], row by row.
struct Affine {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    Vec3 Map(Vec3 p) const
    {
        return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
                m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
                m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
    }
    // this after b
    Affine Then(const Affine& b) const
    {
        Affine r;
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 4; j++) {
                double v = j == 3 ? m[i][3] : 0;
                for (int k = 0; k < 3; k++) v += m[i][k] * b.m[k][j];
                r.m[i][j] = v;
            }
        return r;
    }
};

Vec3 Cross(Vec3 a, Vec3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 Unit(Vec3 v)
{
    double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return l > 0 ? Vec3 {v.x / l, v.y / l, v.z / l} : Vec3 {0, 0, 1};
}

// The object coordinate system of an extrusion direction (the arbitrary axis algorithm of the
// DXF reference): its axes as the columns.
Affine Ocs(Vec3 normal)
{
    Vec3 n = Unit(normal);
    Affine a;
    if (std::fabs(n.x) < 1e-12 && std::fabs(n.y) < 1e-12 && n.z > 0) return a;
    Vec3 ax = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? Cross({0, 1, 0}, n)
                                                                     : Cross({0, 0, 1}, n);
    ax = Unit(ax);
    Vec3 ay = Unit(Cross(n, ax));
    const Vec3 axes[3] = {ax, ay, n};
    for (int c = 0; c < 3; c++) {
        a.m[0][c] = axes[c].x;
        a.m[1][c] = axes[c].y;
        a.m[2][c] = axes[c].z;
    }
    return a;
}

class Extents {
public:
    Extents(const Drawing& d, Version v)
        : d_(d), r12_(v == Version::AC1009), r13_(v == Version::AC1012)
    {
    }

    // The block of the handle, the first of it as the drawing's search finds it: from an index
    // made on the first search, since the inserts inside blocks send that search from one end of
    // thousands of blocks to the other. Without memory for the index, the drawing's search.
    const Block* FindBlock(Handle h)
    {
        if (!indexed_ && !unindexed_) {
            try {
                byHandle_.reserve(d_.blocks.size());
                for (const Block& b : d_.blocks) byHandle_.emplace_back(b.handle, &b);
                std::sort(byHandle_.begin(), byHandle_.end());
                indexed_ = true;
            } catch (const std::bad_alloc&) {
                byHandle_.clear();
                unindexed_ = true;
            }
        }
        if (!indexed_) return const_cast<Drawing&>(d_).FindBlock(h);
        if (!h) return nullptr;
        // The first block of the handle, as a scan finds it.
        auto it = std::lower_bound(byHandle_.begin(), byHandle_.end(),
                                   std::pair<Handle, const Block*>(h, nullptr));
        return it == byHandle_.end() || it->first != h ? nullptr : it->second;
    }

    void Entities(const Vec<Entity>& list, const Affine& m, int depth)
    {
        for (size_t i = 0; i < list.size(); i++) {
            const Entity& e = list[i];
            if (e.header.paperSpace || Dropped(e.kind)) continue;
            if (e.kind == Kind::Polyline) {
                i = Polyline(list, i, m);
                continue;
            }
            Entity1(e, m, depth);
        }
    }

    bool any = false;
    Vec3 lo {0, 0, 0}, hi {0, 0, 0};

private:
    void Add(const Affine& m, Vec3 p)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
        p = m.Map(p);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return;
        budget_--;
        if (!any) {
            lo = hi = p;
            any = true;
            return;
        }
        lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
        hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
    }

    // A point and, with a thickness, its copy along the extrusion (both in the same system).
    void Thick(const Affine& m, Vec3 p, double thickness, Vec3 along)
    {
        Add(m, p);
        if (thickness != 0)
            Add(m,
                {p.x + along.x * thickness, p.y + along.y * thickness, p.z + along.z * thickness});
    }

    // An arc of the x-y plane of `m`, counter-clockwise from `a` to `b`.
    void Arc(const Affine& m, Vec3 c, double r, double a, double b, double thickness)
    {
        if (!std::isfinite(a) || !std::isfinite(b) || !(std::fabs(r) < 1e300)) return;
        while (b <= a) b += 2 * kPi;
        if (b - a > 2 * kPi) b = a + 2 * kPi;
        const int steps = 72;
        for (int k = 0; k <= steps; k++) {
            double t = a + (b - a) * k / steps;
            Thick(m, {c.x + r * std::cos(t), c.y + r * std::sin(t), c.z}, thickness, {0, 0, 1});
        }
    }

    // The arc a bulge draws from p to q (in the plane z of p).
    void Bulge(const Affine& m, Vec3 p, Vec3 q, double bulge, double thickness)
    {
        Thick(m, p, thickness, {0, 0, 1});
        if (bulge == 0 || !std::isfinite(bulge)) return;
        const double dx = q.x - p.x, dy = q.y - p.y, chord = std::hypot(dx, dy);
        if (chord == 0) return;
        // The arc turns by theta counter-clockwise about a centre on the chord's left (right
        // beyond a half turn).
        const double theta = 4 * std::atan(bulge);
        const double d = chord / 2 / std::tan(theta / 2);
        const double r = std::fabs(chord / (2 * std::sin(theta / 2)));
        const double cx = (p.x + q.x) / 2 - dy / chord * d, cy = (p.y + q.y) / 2 + dx / chord * d;
        const double a = std::atan2(p.y - cy, p.x - cx);
        const int steps = 16;
        for (int k = 1; k < steps; k++) {
            const double t = a + theta * k / steps;
            Thick(m, {cx + r * std::cos(t), cy + r * std::sin(t), p.z}, thickness, {0, 0, 1});
        }
    }

    void Text(const Affine& m, const TextData& t)
    {
        Add(m, t.insertion);
        if (t.hAlign != 0 || t.vAlign != 0) Add(m, t.alignment);
        if (t.hAlign != 0 || t.vAlign != 0 || !(std::fabs(t.height) < 1e300)) return;
        // A left-aligned line: its box from an average letter's width.
        const double w = double(t.text.size()) * t.height * t.widthFactor * 0.6;
        const double c = std::cos(t.rotation), s = std::sin(t.rotation);
        const Vec3 o = t.insertion;
        Add(m, {o.x + w * c, o.y + w * s, o.z});
        Add(m, {o.x - t.height * s, o.y + t.height * c, o.z});
        Add(m, {o.x + w * c - t.height * s, o.y + w * s + t.height * c, o.z});
    }

    size_t Polyline(const Vec<Entity>& list, size_t i, const Affine& m)
    {
        const Entity& e = list[i];
        const PolylineData& p = e.As<PolylineData>();
        const bool world = (p.flags & (8 | 16 | 64)) != 0;
        const Affine in = world ? m : m.Then(Ocs(e.header.extrusion));
        size_t j = i + 1;
        const size_t first = j;
        for (; j < list.size() && list[j].kind == Kind::Vertex; j++) {
            const VertexData& v = list[j].As<VertexData>();
            if ((v.flags & 128) && !(v.flags & 64)) continue;  // a polyface's face record
            Vec3 at = v.position;
            if (!world) at.z = p.elevation;
            if (world || v.bulge == 0) {
                Thick(in, at, world ? 0 : e.header.thickness, {0, 0, 1});
                continue;
            }
            size_t next = j + 1 < list.size() && list[j + 1].kind == Kind::Vertex ? j + 1
                          : (p.flags & 1)                                         ? first
                                                                                  : j;
            Vec3 to = list[next].As<VertexData>().position;
            to.z = p.elevation;
            Bulge(in, at, to, v.bulge, e.header.thickness);
        }
        return j < list.size() && list[j].kind == Kind::SeqEnd ? j : j - 1;
    }

    void Entity1(const Entity& e, const Affine& m, int depth)
    {
        const EntityHeader& h = e.header;
        const Affine ocs = m.Then(Ocs(h.extrusion));
        const Vec3 n = Unit(h.extrusion);
        switch (e.kind) {
        case Kind::Line:
            Thick(m, e.As<LineData>().start, h.thickness, n);
            Thick(m, e.As<LineData>().end, h.thickness, n);
            break;
        case Kind::Point:
            Thick(m, e.As<PointData>().position, h.thickness, n);
            break;
        case Kind::Circle:
            Arc(ocs, e.As<CircleData>().centre, e.As<CircleData>().radius, 0, 2 * kPi, h.thickness);
            break;
        case Kind::Arc: {
            const ArcData& a = e.As<ArcData>();
            Arc(ocs, a.centre, a.radius, a.startAngle, a.endAngle, h.thickness);
            break;
        }
        case Kind::Ellipse:
            for (const Vec3& p : detail::EllipsePoints(e.As<EllipseData>(), h.extrusion)) Add(m, p);
            break;
        case Kind::Spline: {
            const SplineData& s = e.As<SplineData>();
            Vec<Vec3> points = detail::SplinePoints(s);
            if (points.empty()) points = s.controlPoints;
            for (const Vec3& p : points) Add(m, p);
            break;
        }
        case Kind::Text:
        case Kind::AttDef:
        case Kind::Attrib:
            Text(ocs, e.As<TextData>());
            break;
        case Kind::MText: {
            const MTextData& t = e.As<MTextData>();
            Add(m, t.insertion);
            if (t.referenceWidth > 0 && t.referenceWidth < 1e300) {
                const Vec3 x = Unit(t.xAxis);
                Add(m,
                    {t.insertion.x + x.x * t.referenceWidth, t.insertion.y + x.y * t.referenceWidth,
                     t.insertion.z + x.z * t.referenceWidth});
            }
            break;
        }
        case Kind::Trace:
        case Kind::Solid:
            for (const Vec3& c : e.As<FaceData>().corner) Thick(ocs, c, h.thickness, {0, 0, 1});
            break;
        case Kind::Face3D:
            for (const Vec3& c : e.As<FaceData>().corner) Add(m, c);
            break;
        case Kind::LwPolyline: {
            const LwPolylineData& p = e.As<LwPolylineData>();
            const size_t count = p.vertices.size();
            for (size_t k = 0; k < count; k++) {
                const LwVertex& v = p.vertices[k];
                const LwVertex& w = p.vertices[k + 1 < count ? k + 1 : 0];
                const bool last = k + 1 == count && !(p.flags & 1);
                Bulge(ocs, {v.x, v.y, p.elevation}, {w.x, w.y, p.elevation}, last ? 0 : v.bulge,
                      h.thickness);
            }
            break;
        }
        case Kind::Insert:
            Insert(e.As<InsertData>(), ocs, depth);
            break;
        case Kind::Dimension: {
            // Its block draws it in world coordinates.
            const Block* b = FindBlock(e.As<DimensionData>().block);
            if (b && depth < kMaxDepth && budget_ > 0) Entities(b->entities, m, depth + 1);
            break;
        }
        case Kind::Hatch: {
            const HatchData& x = e.As<HatchData>();
            const double z = x.elevation.z;
            for (const HatchPath& path : x.paths) {
                for (const Vec2& p : path.points) Add(ocs, {p.x, p.y, z});
                for (const HatchEdge& g : path.edges) {
                    if (g.type == 2) {
                        double a = g.start, b = g.end;
                        if (!g.counterClockwise) {
                            a = -g.end;
                            b = -g.start;
                        }
                        Arc(ocs, {g.a.x, g.a.y, z}, g.radius, a, b, 0);
                    } else if (g.type == 3) {
                        // The ellipse's box: the centre and its axes' ends.
                        const double minor = std::fabs(g.radius);
                        const Vec2 c = g.a, a = g.b;
                        Add(ocs, {c.x + a.x + a.y * minor, c.y + a.y + a.x * minor, z});
                        Add(ocs, {c.x - a.x - a.y * minor, c.y - a.y - a.x * minor, z});
                        Add(ocs, {c.x + a.x - a.y * minor, c.y + a.y - a.x * minor, z});
                        Add(ocs, {c.x - a.x + a.y * minor, c.y - a.y + a.x * minor, z});
                    } else if (g.type == 4) {
                        for (const Vec2& p : g.controlPoints) Add(ocs, {p.x, p.y, z});
                    } else {
                        Add(ocs, {g.a.x, g.a.y, z});
                        Add(ocs, {g.b.x, g.b.y, z});
                    }
                }
            }
            break;
        }
        case Kind::MLine:
            for (const MLineVertex& v : e.As<MLineData>().vertices)
                for (const auto& line : v.parameters) {
                    const double at = line.empty() ? 0 : line[0];
                    Add(m, {v.position.x + v.miter.x * at, v.position.y + v.miter.y * at,
                            v.position.z + v.miter.z * at});
                }
            break;
        case Kind::Leader:
            for (const Vec3& p : e.As<LeaderData>().vertices) Add(m, p);
            break;
        case Kind::Tolerance:
            Add(m, e.As<ToleranceData>().insertion);
            break;
        default:
            break;
        }
    }

    void Insert(const InsertData& p, const Affine& ocs, int depth)
    {
        const Block* b = FindBlock(p.block);
        if (!b || depth >= kMaxDepth) return;
        if (budget_ <= 0) {
            Add(ocs, p.insertion);
            return;
        }
        const int16_t columns = std::max<int16_t>(1, p.columns);
        const int16_t rows = std::max<int16_t>(1, p.rows);
        const double c = std::cos(p.rotation), s = std::sin(p.rotation);
        for (int16_t r = 0; r < rows; r++)
            for (int16_t k = 0; k < columns; k++) {
                // A block point: off its base, scaled, moved to its cell, turned, placed.
                const double ox = k * p.columnSpacing, oy = r * p.rowSpacing;
                Affine local;
                local.m[0][0] = c * p.scale.x;
                local.m[0][1] = -s * p.scale.y;
                local.m[1][0] = s * p.scale.x;
                local.m[1][1] = c * p.scale.y;
                local.m[2][2] = p.scale.z;
                const double bx = -b->base.x * p.scale.x + ox, by = -b->base.y * p.scale.y + oy;
                local.m[0][3] = p.insertion.x + c * bx - s * by;
                local.m[1][3] = p.insertion.y + s * bx + c * by;
                local.m[2][3] = p.insertion.z - b->base.z * p.scale.z;
                // Every cell counts, so that a damaged count of empty cells ends too; once the
                // points are spent the reference stands for the rest by this cell's base.
                if (--budget_ <= 0) {
                    Add(ocs.Then(local), b->base);
                    return;
                }
                Entities(b->entities, ocs.Then(local), depth + 1);
            }
    }

    // The kinds the version written cannot hold draw nothing in it.
    bool Dropped(Kind k) const
    {
        if (k == Kind::Hatch) return r12_ || r13_;
        return r12_ && (k == Kind::MLine || k == Kind::Leader || k == Kind::Tolerance);
    }

    const Drawing& d_;
    bool r12_, r13_;
    // The blocks by handle, in one list (a map's entry each was a request to the heap each).
    Vec<std::pair<Handle, const Block*>> byHandle_;
    bool indexed_ = false, unindexed_ = false;
    int64_t budget_ = 4000000;  // points taken before references stand for their blocks
};

}  // namespace

bool ModelSpaceExtents(const Drawing* drawing, Vec3* lo, Vec3* hi, Version as)
{
    if (!drawing || drawing->blocks.empty()) return false;
    Extents x(*drawing, as == Version::Unknown ? drawing->version : as);
    x.Entities(drawing->blocks[0].entities, Affine {}, 0);
    if (!x.any) return false;
    *lo = x.lo;
    *hi = x.hi;
    return true;
}

}  // namespace dwg
