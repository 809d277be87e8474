// The CAD exports' walk of the plan's bodies (see facetwalk.h).
#include "std/common/acad/facetwalk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kernel/t3d/matrix3D.h"
#include "kernel/t3d/transform3d.h"

namespace {

// Adapts the kernel's export walk, which works by callbacks on a PrimExporter3D, to a FacetWalker
// that keeps stacks of transforms and primitives and a corner buffer. RunFacetWalk hands the
// walker to the kernel; a primitive handler gets its matrix from PrimWorldMatrix and descends with
// WalkPrimAt, and below that WalkPolygonCorners fills the buffer through VertexRef. Both read the
// tops of the stacks, so they need a WalkPrimAt in progress. WindOutward and InnerFacetEdges work
// later on collected faces; the first may reverse corners, so edge bits computed before it would
// no longer match.
FacetWalker* Of(PrimExporter3D* e) { return static_cast<FacetWalker*>(e); }

void VertexRef(PrimExporter3D* e, const LiContentsVertexRef* reference)
{
    FacetWalker* x = Of(e);
    const RowMatrix4& m = x->matrices.back();
    const float* p = reference->vertex->position;
    x->corners.push_back({p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12],
                          p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
                          p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]});
}

void Vertex(PrimExporter3D*, const LiContentsVertex*) { }

void Sequence(PrimExporter3D* e, pseq* primitives) { e->ops->walkSeq(e, primitives); }

void Facets(PrimExporter3D* e, Obj3D primitive)
{
    // Makes the next PrimWorldMatrix call return the parent's matrix unchanged, since the
    // surface's transform is already in it; applying it again would move the facets twice.
    Of(e)->facetsNext = true;
    WalkPrimFacets3D(e, primitive);
    // PrimWorldMatrix clears the flag when it uses it. Clearing it here too keeps a surface that
    // yielded no facets from passing it on to the next primitive.
    Of(e)->facetsNext = false;
}

void Done(PrimExporter3D*) { }

struct Writer : PrimWriter3D {
    FacetWalker* walker;
};

// Gives the kernel the walker the caller already made, so nothing is allocated here. The cast
// holds because RunFacetWalk passes a Writer.
PrimExporter3D* NewWalker(PrimWriter3D* writer) { return static_cast<Writer*>(writer)->walker; }

}  // namespace

RowMatrix4 MultiplyRows(const RowMatrix4& a, const RowMatrix4& b)
{
    RowMatrix4 r {};
    // The order matters: a move by (1, 0, 0) followed by a scale of 2 gives r[12] = 1 * 2 = 2,
    // while the scale followed by the move gives 1.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                r[size_t(i * 4 + j)] += a[size_t(i * 4 + k)] * b[size_t(k * 4 + j)];
    return r;
}

RowMatrix4 PrimWorldMatrix(FacetWalker* walker, Obj3D primitive, const RowMatrix4& parent)
{
    RowMatrix4 world = parent;
    if (!walker->facetsNext) {
        Matrix3D* own = GetPrimMatrix3D(primitive);
        // The kernel's matrix has four rows of three; the identity supplies the last column 0, 0,
        // 0, 1 that the product needs to carry the translation.
        RowMatrix4 m = kRowIdentity;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) m[size_t(row * 4 + col)] = own->m[row * 3 + col];
        FreeMatrix3D(own);
        world = MultiplyRows(m, parent);
    }
    walker->facetsNext = false;
    return world;
}

void WalkPrimAt(FacetWalker* walker, Obj3D primitive, const RowMatrix4& world)
{
    walker->matrices.push_back(world);
    walker->primitives.push_back(primitive);
    walker->ops->mapPrim(walker, primitive);
    walker->matrices.pop_back();
    walker->primitives.pop_back();
}

void WalkPolygonCorners(FacetWalker* walker, const LiContentsPolygon* polygon)
{
    walker->corners.clear();
    walker->ops->walkPolygonVertices(walker, walker->primitives.back(), polygon);
    // A transform that mirrors turns the corners' order round: put it back, so that every face
    // keeps its outward side (the renderer reverses reflected polygons the same way).
    const RowMatrix4& m = walker->matrices.back();
    // The determinant of the upper three by three part: a scale of (-1, 1, 1) gives -1 and
    // reverses the corners, a plain rotation gives 1 and leaves them.
    const double det = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                       m[2] * (m[4] * m[9] - m[5] * m[8]);
    if (det < 0) std::reverse(walker->corners.begin(), walker->corners.end());
}

PrimVisitorOps3D FacetWalkOps(void (*primitive)(PrimExporter3D*, Obj3D),
                              void (*polygon)(PrimExporter3D*, const LiContentsPolygon*))
{
    PrimVisitorOps3D ops {};
    // Filled in first, so that the handlers assigned below are the ones that stay.
    InitPrimVisitor3D(&ops);
    ops.polygon = polygon;
    ops.vertex = Vertex;
    ops.vertexRef = VertexRef;
    ops.primitive = primitive;
    ops.exportSeq = Sequence;
    ops.walkFacets = Facets;
    ops.release = Done;
    return ops;
}

void RunFacetWalk(FacetWalker* walker, const HashTable* objects, int32_t quality)
{
    static const PrimWriterOps3D writerOps {nullptr, nullptr, NewWalker};
    Writer writer;
    writer.ops = &writerOps;
    writer.walker = walker;
    ExportPrims3D(&writer, objects, quality);
}

void WindOutward(std::vector<WalkedFace>* faces)
{
    // The parts of the object's body: its faces joined by the corners they share. A part is
    // closed when it encloses the same volume seen from the origin and from a point away from
    // it; an open or flat one is left as it is, a closed one enclosing a negative volume turned.
    // Faces meeting at a corner are found by sorting the corners: one buffer for the object,
    // not a map node for each corner.
    using Key = std::array<long long, 3>;
    struct Use {
        Key key;
        size_t face;
    };
    std::vector<Use> uses;
    size_t total = 0;
    for (const WalkedFace& w : *faces) total += w.corners.size();
    uses.reserve(total);
    for (size_t f = 0; f < faces->size(); f++)
        for (const auto& p : (*faces)[f].corners)
            uses.push_back(
                {{std::llround(p[0] * 1e6), std::llround(p[1] * 1e6), std::llround(p[2] * 1e6)},
                 f});
    std::vector<size_t> parent(faces->size());
    for (size_t f = 0; f < parent.size(); f++) parent[f] = f;
    // Finds the part's representative face, halving the path as it climbs so that later lookups
    // stay short.
    auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::sort(uses.begin(), uses.end(), [](const Use& a, const Use& b) { return a.key < b.key; });
    // Equal corners are neighbours after the sort, so joining each to the one before links all the
    // faces at a corner. Keys are in millionths: 1.0000004 and 1 both give 1000000.
    for (size_t i = 1; i < uses.size(); i++)
        if (uses[i].key == uses[i - 1].key) parent[root(uses[i].face)] = root(uses[i - 1].face);
    // Six times the signed volume of the tetrahedron from the viewpoint to a triangle. The factor
    // is left in, since only signs and ratios are compared.
    auto det = [](std::array<double, 3> a, std::array<double, 3> b, std::array<double, 3> c,
                  double away) {
        for (auto* p : {&a, &b, &c})
            for (double& v : *p) v -= away;
        return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    };
    struct Sum {
        double fromOrigin = 0, fromAway = 0, size = 0;
    };
    std::vector<Sum> sums(faces->size());
    for (size_t f = 0; f < faces->size(); f++) {
        Sum& sum = sums[root(f)];
        const auto& c = (*faces)[f].corners;
        // A fan from the first corner: a quad gives the triangles 0, 1, 2 and 0, 2, 3. Faces with
        // fewer than three corners add nothing.
        for (size_t i = 2; i < c.size(); i++) {
            const double part = det(c[0], c[i - 1], c[i], 0);
            sum.fromOrigin += part;
            sum.fromAway += det(c[0], c[i - 1], c[i], 1000.5);
            sum.size += std::fabs(part);
        }
    }
    for (size_t f = 0; f < faces->size(); f++) {
        const Sum& sum = sums[root(f)];
        // The tolerance grows with the sums. A unit cube at the origin built inside out gives -6
        // from both points, so it is turned; a lone unit square at height 1 gives 2 and -1999 and
        // counts as open.
        const double slack = 1e-6 * std::max(sum.size, std::fabs(sum.fromAway));
        const bool closed = std::fabs(sum.fromOrigin - sum.fromAway) <= slack;
        if (closed && sum.fromOrigin < -slack)
            std::reverse((*faces)[f].corners.begin(), (*faces)[f].corners.end());
    }
}

std::vector<uint32_t> InnerFacetEdges(const std::vector<WalkedFace>& faces)
{
    using Key = std::array<long long, 3>;
    auto key = [](const std::array<double, 3>& p) {
        return Key {std::llround(p[0] * 1e6), std::llround(p[1] * 1e6), std::llround(p[2] * 1e6)};
    };
    std::vector<std::array<double, 3>> normals(faces.size());
    for (size_t f = 0; f < faces.size(); f++) {
        // Newell's sum: a polygon's normal however many corners it has.
        const auto& c = faces[f].corners;
        std::array<double, 3> n {0, 0, 0};
        for (size_t i = 0; i < c.size(); i++) {
            const auto& a = c[i];
            const auto& b = c[(i + 1) % c.size()];
            n[0] += (a[1] - b[1]) * (a[2] + b[2]);
            n[1] += (a[2] - b[2]) * (a[0] + b[0]);
            n[2] += (a[0] - b[0]) * (a[1] + b[1]);
        }
        const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A face without area gets a zero normal, whose product with another is 0, so its edges
        // are not marked as inner.
        normals[f] = length > 1e-12
                         ? std::array<double, 3> {n[0] / length, n[1] / length, n[2] / length}
                         : std::array<double, 3> {0, 0, 0};
    }
    // The edges by their two ends, whichever way round, sorted so that the uses of one edge
    // lie together.
    struct Edge {
        std::pair<Key, Key> ends;
        size_t face, corner;
    };
    std::vector<Edge> edges;
    size_t total = 0;
    for (const WalkedFace& w : faces) total += w.corners.size();
    edges.reserve(total);
    for (size_t f = 0; f < faces.size(); f++) {
        const auto& c = faces[f].corners;
        for (size_t i = 0; i < c.size(); i++) {
            Key a = key(c[i]), b = key(c[(i + 1) % c.size()]);
            // An edge whose ends round to the same key has no direction and is left out; the
            // corner number i still counts it, so the later bits keep their places.
            if (a == b) continue;
            if (b < a) std::swap(a, b);
            edges.push_back({{a, b}, f, i});
        }
    }
    std::sort(edges.begin(), edges.end(),
              [](const Edge& a, const Edge& b) { return a.ends < b.ends; });
    std::vector<uint32_t> inner(faces.size(), 0);
    for (size_t from = 0, to = 0; from < edges.size(); from = to) {
        while (to < edges.size() && edges[to].ends == edges[from].ends) to++;
        // Every use is compared with every other, so each side of a shared edge sets its own bit.
        // A square cut into triangles 0, 1, 2 and 0, 2, 3 gets bit 2 on the first and bit 0 on the
        // second.
        for (size_t u = from; u < to; u++)
            for (size_t v = from; v < to; v++) {
                const size_t f = edges[u].face, i = edges[u].corner, g = edges[v].face;
                // The mask has 32 bits and a longer shift is undefined, so edges from corner 32 on
                // stay unmarked, which leaves them visible.
                if (g == f || faces[g].primitive != faces[f].primitive ||
                    faces[g].tag != faces[f].tag || i >= 32)
                    continue;
                const auto& m = normals[f];
                const auto& n = normals[g];
                // Allows about 0.00014 radians between the normals. Faces back to back give -1 and
                // keep their edge.
                if (m[0] * n[0] + m[1] * n[1] + m[2] * n[2] > 1 - 1e-8) inner[f] |= 1u << i;
            }
    }
    return inner;
}
