/*
 * Turns one primitive into triangles or line segments, as finely as the facet criteria and the
 * screen scale ask. Tessellate empties the result and chooses by shape: stored vertex data is
 * copied, then triangulated or joined into segments, while an analytic shape becomes a Surface, a
 * function over the unit parameter square with its divisions counted by Segments. Grid samples
 * that function when the shape is untrimmed, TrimmedGrid when it has trimming loops. Vertices stay
 * separate at seams, and weld records for each one an earlier vertex at the same place, or itself.
 */
#include "libs/lads/scene/tessellate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "libs/lads/scene/store.h"

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr uint32_t kMostSegments = 4096;

// The first vertex at each exact position.
void WeldByPosition(LocalMesh* m)
{
    struct Key {
        float x, y, z;
        // Compares bits, in step with the hash below, which also works on bits; keys that compare
        // equal must hash alike. Three floats leave no padding to upset the comparison.
        bool operator==(const Key& o) const { return std::memcmp(this, &o, sizeof *this) == 0; }
    };
    struct Hash {
        size_t operator()(const Key& k) const
        {
            uint32_t b[3];
            std::memcpy(b, &k, sizeof b);
            return size_t(b[0]) * 73856093u ^ size_t(b[1]) * 19349663u ^ size_t(b[2]) * 83492791u;
        }
    };
    std::unordered_map<Key, uint32_t, Hash> first;
    first.reserve(m->positions.size());
    m->weld.resize(m->positions.size());
    for (uint32_t i = 0; i < m->positions.size(); i++) {
        Vec3 p = m->positions[i];
        // emplace keeps an entry that is already there, so a repeat gets the index of the first
        // vertex. Positions A, B, A give weld {0, 1, 0}. The doubles are narrowed to float first,
        // so points that round to the same floats are joined.
        m->weld[i] = first.emplace(Key {float(p.x), float(p.y), float(p.z)}, i).first->second;
    }
}

void VertexData(const PrimitiveObject& p, LocalMesh* m)
{
    const MeshData& d = *p.mesh;
    uint32_t n = d.VertexCount();
    m->positions.resize(n);
    for (uint32_t v = 0; v < n; v++) m->positions[v] = d.Position(v);
    // Normals count only when there is one for each position; otherwise m->normals stays empty.
    if (d.normals.size() == d.positions.size()) {
        m->normals.resize(n);
        for (uint32_t v = 0; v < n; v++) m->normals[v] = Normalize(Vec3::Of(&d.normals[3 * v]));
    }
    // uv is filled with zeros even without texture coordinates, so it can be indexed like
    // positions; hasTexture tells whether the values mean anything. Of the three floats stored per
    // vertex the third is not used.
    m->uv.assign(n, Point2 {0, 0});
    if (d.texture.size() == d.positions.size()) {
        m->hasTexture = true;
        for (uint32_t v = 0; v < n; v++) m->uv[v] = {d.texture[3 * v], d.texture[3 * v + 1]};
    }
    WeldByPosition(m);
}

void PolygonFacets(const PrimitiveObject& p, LocalMesh* m)
{
    VertexData(p, m);
    const MeshData& d = *p.mesh;
    // Start of the current polygon in the index list. The triangulator numbers corners from 0
    // within a polygon, so at is added to get back to the mesh: with sizes {4, 3}, corner 1 of the
    // second polygon is indices[5].
    size_t at = 0;
    std::vector<Vec3> corners;
    for (uint32_t size : d.sizes) {
        corners.clear();
        for (uint32_t k = 0; k < size; k++) corners.push_back(d.Position(d.indices[at + k]));
        for (const Corner3& t : TriangulatePolygon(corners))
            m->triangles.push_back(
                {d.indices[at + t.a], d.indices[at + t.b], d.indices[at + t.c], t.outlineEdges});
        at += size;
    }
}

void PolyLineSegments(const PrimitiveObject& p, LocalMesh* m)
{
    VertexData(p, m);
    // Written as v + 1 < size because size - 1 would wrap for an empty array. Three vertices give
    // the pairs 0, 1 and 1, 2.
    for (uint32_t v = 0; v + 1 < m->positions.size(); v++) {
        m->segments.push_back(v);
        m->segments.push_back(v + 1);
    }
}

// A surface over the parameter square: position and normal at (s, t).
struct Surface {
    std::function<void(double s, double t, Vec3* pos, Vec3* normal)> eval;
    // Numbers of divisions along s and t; a grid has one more row and column of points than this.
    uint32_t ns = 1, nt = 1;
    bool wrapS = false;  // s = 1 meets s = 0
    bool wrapT = false;
    bool poleT0 = false;  // every s at t = 0 is one point
    bool poleT1 = false;
};

// Rows run along s and hold ns + 1 points, because a seam or a pole keeps its repeated vertices.
uint32_t GridIndex(const Surface& f, uint32_t i, uint32_t j) { return j * (f.ns + 1) + i; }

void Grid(const Surface& f, LocalMesh* m)
{
    uint32_t base = uint32_t(m->positions.size());
    for (uint32_t j = 0; j <= f.nt; j++)
        for (uint32_t i = 0; i <= f.ns; i++) {
            // A seam repeats the positions of its other side exactly, so that welds find it.
            double s = (f.wrapS && i == f.ns) ? 0 : double(i) / f.ns;
            double t = (f.wrapT && j == f.nt) ? 0 : double(j) / f.nt;
            // At a pole s is fixed, so that the whole row gets the same position and normal.
            if ((f.poleT0 && j == 0) || (f.poleT1 && j == f.nt)) s = 0;
            Vec3 pos, normal;
            f.eval(s, t, &pos, &normal);
            m->positions.push_back(pos);
            m->normals.push_back(normal);
            // uv keeps the true i and j, not the wrapped s and t, so texture runs up to 1 at a
            // seam instead of jumping back to 0.
            m->uv.push_back({double(i) / f.ns, double(j) / f.nt});
            // Found from the grid's layout, with no search by position: a pole row welds to its
            // first point, and the last column to the first.
            uint32_t weld = base + GridIndex(f, i, j);
            if ((f.poleT0 && j == 0) || (f.poleT1 && j == f.nt))
                weld = base + GridIndex(f, 0, j);
            else if (f.wrapS && i == f.ns)
                weld = base + GridIndex(f, 0, j);
            // Reads the weld already settled for row 0 instead of that row's plain index, so the
            // corner where both seams meet leads straight to the first vertex.
            if (f.wrapT && j == f.nt) weld = m->weld[base + GridIndex(f, i, 0)];
            m->weld.push_back(weld);
        }
    for (uint32_t j = 0; j < f.nt; j++)
        for (uint32_t i = 0; i < f.ns; i++) {
            uint32_t a = base + GridIndex(f, i, j), b = base + GridIndex(f, i + 1, j);
            uint32_t c = base + GridIndex(f, i + 1, j + 1), d = base + GridIndex(f, i, j + 1);
            // Each quad in two triangles; at a pole one of them has no area and is left out.
            if (!(f.poleT0 && j == 0)) m->triangles.push_back({a, b, c, uint8_t(1 | 2)});
            if (!(f.poleT1 && j + 1 == f.nt)) m->triangles.push_back({a, c, d, uint8_t(2 | 4)});
        }
}

// A trimmed surface: the region of the trimming loops in the parameter square, each of its
// triangles divided as finely as the untrimmed grid would be.
void TrimmedGrid(const Surface& f, const std::vector<TrimLoop>& trimming, LocalMesh* m)
{
    std::vector<std::vector<Point2>> loops;
    for (const TrimLoop& l : trimming) {
        std::vector<Point2> loop;
        // Points outside the unit square are moved to its border, since the surface is defined
        // over that square.
        for (size_t k = 0; k + 1 < l.uv.size(); k += 2)
            loop.push_back({std::clamp(l.uv[k], 0.0, 1.0), std::clamp(l.uv[k + 1], 0.0, 1.0)});
        loops.push_back(std::move(loop));
    }
    std::vector<Point2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, pts;
    std::vector<Corner3> region = TriangulateRegion(loops, square, &pts);
    for (const Corner3& tri : region) {
        Point2 A = pts[tri.a], B = pts[tri.b], C = pts[tri.c];
        double du = std::max({A.x, B.x, C.x}) - std::min({A.x, B.x, C.x});
        double dv = std::max({A.y, B.y, C.y}) - std::min({A.y, B.y, C.y});
        // The triangle's larger extent, measured in grid cells: spanning half of s with ns = 24
        // and all of t with nt = 1 gives max(12, 1) = 12. The cap of 256 bounds the output, as one
        // region triangle becomes k * k facets.
        uint32_t k = std::clamp(uint32_t(std::ceil(std::max(du * f.ns, dv * f.nt))), 1u, 256u);
        uint32_t base = uint32_t(m->positions.size());
        // Rows of the triangle's barycentric grid: row r holds k - r + 1 points.
        auto at = [&](uint32_t r, uint32_t c) { return base + r * (k + 1) - r * (r - 1) / 2 + c; };
        for (uint32_t r = 0; r <= k; r++)
            for (uint32_t c = 0; c + r <= k; c++) {
                double wb = double(c) / k, wc = double(r) / k, wa = 1 - wb - wc;
                Point2 uv {wa * A.x + wb * B.x + wc * C.x, wa * A.y + wb * B.y + wc * C.y};
                Vec3 pos, normal;
                f.eval(uv.x, uv.y, &pos, &normal);
                m->positions.push_back(pos);
                m->normals.push_back(normal);
                m->uv.push_back(uv);
            }
        for (uint32_t r = 0; r < k; r++)
            for (uint32_t c = 0; c + r < k; c++) {
                uint8_t edges = 0;
                // Outline edges carry over only when the triangle is not divided.
                if (k == 1) edges = tri.outlineEdges;
                m->triangles.push_back({at(r, c), at(r, c + 1), at(r + 1, c), edges});
                // The last cell of a row has no second triangle, as the next row is one point
                // shorter.
                if (c + r + 1 < k)
                    m->triangles.push_back({at(r, c + 1), at(r + 1, c + 1), at(r + 1, c), 0});
            }
    }
    // Neighbouring region triangles each make their own points along a shared edge, so the joins
    // are found by position.
    WeldByPosition(m);
}

void SurfaceFacets(const PrimitiveObject& p, const Surface& f, LocalMesh* m)
{
    if (p.trimming.empty())
        Grid(f, m);
    else
        TrimmedGrid(f, p.trimming, m);
}

double Radians(double degrees) { return degrees * kPi / 180; }

}  // namespace

// sweep is in radians, unlike c.maxAngle, which is in degrees. Angle and flatness ask for a number
// of segments, then level, size and pixel area hold it down. A pixelsPerUnit of 0 switches off the
// criteria measured on screen.
uint32_t Segments(double sweep, double radius, const FacetCriteria& c, double pixelsPerUnit)
{
    const bool full = sweep >= 2 * kPi - 1e-9;
    // Starts from the ceiling, so without a maximum angle only the limits further down reduce it.
    double n = kMostSegments;
    if (c.maxAngle > 0)
        n = std::ceil(sweep * 180 / kPi / c.maxAngle * (1 + std::max(0.0, c.silhoFlatness)) - 1e-9);
    if (pixelsPerUnit > 0 && c.imageFlatness > 0 && radius > 0) {
        // The chord's sagitta r (1 - cos(a / 2)) on screen no larger than the flatness.
        double x = 1 - c.imageFlatness / (radius * pixelsPerUnit);
        // A sagitta cannot exceed the diameter, so a flatness that large asks for nothing. For a
        // radius of 100 pixels and a flatness of 0.5, x is 0.995, a about 0.2 and a full turn
        // needs 32 segments.
        if (x > -1) {
            double a = 2 * std::acos(std::clamp(x, -1.0, 1.0));
            // x can round to 1 for a very large radius, making a zero, which must not be divided
            // by.
            if (a > 0) n = std::max(n, std::ceil(sweep / a));
        }
    }
    // The clamp keeps the shift below in range. Level 0 allows 4 segments for a full turn and
    // level 3 allows 32, with shorter sweeps in proportion.
    int level = std::clamp(c.maxLevel, 0, 20);
    n = std::min(n, std::ceil(sweep / (2 * kPi) * 4 * double(1u << level) - 1e-9));
    // The arc's length over the smallest size. This may floor to 0, which the last line lifts
    // again.
    if (c.minSize > 0 && radius > 0) n = std::min(n, std::floor(sweep * radius / c.minSize));
    if (c.minPixelArea > 0 && pixelsPerUnit > 0 && radius > 0)
        n = std::min(n, std::floor(sweep * radius * pixelsPerUnit / std::sqrt(c.minPixelArea)));
    n = std::min(n, double(kMostSegments));
    // A closed ring needs three segments to enclose an area, while an open arc can do with one.
    return uint32_t(std::max(n, full ? 3.0 : 1.0));
}

void Tessellate(const PrimitiveObject& p, const FacetCriteria& c, double ppu, LocalMesh* m)
{
    *m = LocalMesh();
    const ShapeData& d = p.data;
    Surface f;
    switch (p.shape) {
    case Shape::Polygon:
    case Shape::Mesh:
        PolygonFacets(p, m);
        // Returns at once, as there is no Surface to hand to SurfaceFacets at the end.
        return;
    case Shape::PolyLine:
        PolyLineSegments(p, m);
        return;
    case Shape::Instance:
        // An instance has no geometry of its own, so the result stays empty.
        return;
    case Shape::Patch: {
        Vec3 p00 = d.p[0], p01 = d.p[1], p10 = d.p[2], p11 = d.p[3];
        f.eval = [=](double u, double v, Vec3* pos, Vec3* normal) {
            *pos = (1 - u) * (1 - v) * p00 + (1 - u) * v * p01 + u * (1 - v) * p10 + u * v * p11;
            Vec3 du = (1 - v) * (p10 - p00) + v * (p11 - p01);
            Vec3 dv = (1 - u) * (p01 - p00) + u * (p11 - p10);
            *normal = Normalize(Cross(du, dv));
        };
        // A twisted patch is divided by how far its normal turns from corner to corner.
        Vec3 n[4], pos;
        f.eval(0, 0, &pos, &n[0]);
        f.eval(0, 1, &pos, &n[1]);
        f.eval(1, 0, &pos, &n[2]);
        f.eval(1, 1, &pos, &n[3]);
        double turn = 0;
        for (int i = 0; i < 4; i++)
            for (int j = i + 1; j < 4; j++)
                turn = std::max(turn, std::acos(std::clamp(Dot(n[i], n[j]), -1.0, 1.0)));
        // The turn stands in for a sweep at radius 1. A flat patch needs one division, and the
        // scale of 0 leaves the pixel criteria out.
        uint32_t k = turn < 1e-9 ? 1 : Segments(turn, 1, c, 0);
        f.ns = f.nt = k;
        break;
    }
    case Shape::Disk: {
        Vec3 centre = d.p[0], axis = d.axis, u, v;
        Basis(axis, &u, &v);
        double inner = d.r1, outer = d.r2;
        // From the rim (t = 0) inwards, so that the facets turn counter-clockwise about the normal.
        f.eval = [=](double s, double t, Vec3* pos, Vec3* normal) {
            double a = 2 * kPi * s, r = outer - (outer - inner) * t;
            *pos = centre + r * (std::cos(a) * u + std::sin(a) * v);
            *normal = axis;
        };
        f.ns = Segments(2 * kPi, outer, c, ppu);
        f.nt = 1;
        f.wrapS = true;
        // A full disk shrinks to its centre at t = 1, so the facets without area there are left
        // out; a ring has a real inner edge.
        f.poleT1 = inner == 0;
        break;
    }
    case Shape::Sphere: {
        Vec3 centre = d.p[0], axis {0, 0, 1}, u {1, 0, 0}, v {0, 1, 0};
        double r = d.r1;
        f.ns = Segments(2 * kPi, r, c, ppu);
        // With a single band, the rules for both poles would drop both triangles of each quad and
        // leave nothing, so two bands are the least.
        f.nt = std::max(2u, Segments(kPi, r, c, ppu));
        f.eval = [=](double s, double t, Vec3* pos, Vec3* normal) {
            double a = 2 * kPi * s, b = kPi * (t - 0.5);
            double cb = std::cos(b), sb = std::sin(b);
            // Sets the poles exactly, because the cosine of half a turn's half is not quite zero
            // in floating point.
            if (t == 0 || t == 1) cb = 0, sb = t == 0 ? -1 : 1;
            *normal = cb * std::cos(a) * u + cb * std::sin(a) * v + sb * axis;
            *pos = centre + r * *normal;
        };
        f.wrapS = true;
        f.poleT0 = f.poleT1 = true;
        break;
    }
    case Shape::Cylinder: {
        Vec3 base = d.p[0], axis = d.axis, s0 = d.start, w = Cross(axis, s0);
        double r = d.r1, h = Length(d.p[1] - d.p[0]), sweep = Radians(d.sweep);
        f.eval = [=](double s, double t, Vec3* pos, Vec3* normal) {
            double a = sweep * s;
            *normal = std::cos(a) * s0 + std::sin(a) * w;
            *pos = base + r * *normal + h * t * axis;
        };
        f.ns = Segments(sweep, r, c, ppu);
        f.nt = 1;
        // Adds rings along the height so that facets are not too long for their width. With r = 1,
        // h = 2, 24 segments and a ratio of 1, the chord is about 0.26 wide and 8 rings result.
        if (c.aspectRatio > 0) {
            double width = 2 * r * std::sin(sweep / (2 * f.ns));
            if (width > 0)
                f.nt =
                    std::clamp(uint32_t(std::ceil(h / (c.aspectRatio * width))), 1u, kMostSegments);
        }
        f.wrapS = d.sweep >= 360;
        break;
    }
    case Shape::Torus: {
        Vec3 centre = d.p[0], axis = d.axis, s0 = d.start, w = Cross(axis, s0);
        double R = d.r1, r = d.r2, sweep = Radians(d.sweep), from = Radians(d.tubeFrom);
        double tube = Radians(d.tubeTo - d.tubeFrom);
        f.eval = [=](double s, double t, Vec3* pos, Vec3* normal) {
            double a = sweep * s, b = from + tube * t;
            Vec3 out = std::cos(a) * s0 + std::sin(a) * w;
            *normal = std::cos(b) * out + std::sin(b) * axis;
            *pos = centre + R * out + r * *normal;
        };
        // Counted at the outermost circle, R + r from the axis, where facets are widest.
        f.ns = Segments(sweep, R + r, c, ppu);
        f.nt = Segments(tube, r, c, ppu);
        f.wrapS = d.sweep >= 360;
        // The tube closes on itself separately from the sweep, so a torus can have one seam, both
        // or none.
        f.wrapT = d.tubeTo - d.tubeFrom >= 360;
        break;
    }
    }
    SurfaceFacets(p, f, m);
}

}  // namespace lads
