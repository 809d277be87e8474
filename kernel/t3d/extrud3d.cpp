// Polygon extrusion.
#include "kernel/t3d/extrud3d.h"

#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/graph/gpath.h"
#include "kernel/core/graph/graph.h"
#include "kernel/t3d/matrix3D.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"

// Collects points into one polygon held in file-level state and sweeps it along a vector into a
// mesh of side faces with optional caps. AddExtrudePoint3D appends, ReverseExtrudePolygon3D may
// then flip the order, and ExtrudePolygonMesh copies the points, builds the meshes and empties the
// polygon for the next one. ExtrudeGraphPath3D feeds a path's outline through the same polygon, so
// two extrusions must not be gathered at once. FreeExtrusion3D drops the points and the sequence
// itself.
ZR_SOURCE_NAME("kernel/t3d/extrud3d");

namespace {

// The current polygon: owned Point3f records.
pseq* gPolygon = nullptr;
// Lives as long as the gathered points: ConsumePolygon clears both, so a reversal does not carry
// over to the next polygon.
bool gReversed = false;

bool Same(const Point3f* a, const Point3f* b)
{
    return std::fabs(double(a->x) - b->x) < 1e-10 && std::fabs(double(a->y) - b->y) < 1e-10 &&
           std::fabs(double(a->z) - b->z) < 1e-10;
}

void ConsumePolygon()
{
    // The sequence holds bare pointers, so the points are freed before it is cleared; the emptied
    // sequence stays for reuse.
    if (gPolygon) {
        for (int i = gPolygon->first; i <= gPolygon->last; ++i)
            FreePoint3f(static_cast<Point3f*>(gPolygon->cells[i]));
        ClearPSeq(gPolygon);
    }
    gReversed = false;
}

}  // namespace

void AddExtrudePoint3D(double x, double y, double z)
{
    if (!gPolygon) gPolygon = NewPSeq(6);
    AppendPSeq(gPolygon, NewPoint3f(x, y, z));
}

void ReverseExtrudePolygon3D()
{
    if (gPolygon) {
        for (int i = gPolygon->first, j = gPolygon->last; i < j; ++i, --j)
            std::swap(gPolygon->cells[i], gPolygon->cells[j]);
    }
    gReversed = true;
}

Obj3D ExtrudePolygonMesh(double dx, double dy, double dz, int32_t bottom, int32_t top,
                         double creaseAngle, int32_t closed)
{
    std::vector<Point3f> ring;
    if (gPolygon) {
        for (int i = gPolygon->first; i <= gPolygon->last; ++i)
            ring.push_back(*static_cast<const Point3f*>(gPolygon->cells[i]));
    }
    // A repeated closing point would give a side face of no width: A, B, C, A becomes a ring of 3.
    if (ring.size() >= 2 && Same(&ring.front(), &ring.back())) ring.pop_back();
    const int n = int(ring.size());
    if (n < 3) ZR_ERROR("ERROR", "ExtrudePolygonMesh: extrude on to few vertices (%d)", n);

    std::vector<float> vertices;
    auto add = [&vertices](const Point3f& p, double ox, double oy, double oz) {
        vertices.insert(vertices.end(), {float(p.x + ox), float(p.y + oy), float(p.z + oz)});
        return int32_t(vertices.size() / 3 - 1);
    };
    // Ring point i becomes vertex i, and its shifted copy n + i. The faces and caps count on this,
    // so corner copies may only be appended after these 2n.
    for (const Point3f& p : ring) add(p, 0, 0, 0);
    for (const Point3f& p : ring) add(p, dx, dy, dz);

    std::vector<int32_t> sizes, indices;
    for (int i = 0; i < n; ++i) {
        if (!closed && ((!gReversed && i == n - 1) || (gReversed && i == 0))) continue;
        const int next = (i + 1) % n, prev = (i + n - 1) % n;
        int32_t undefined = 0;
        double turn =
            AngleAtVertex3D(&ring[size_t(prev)], &ring[size_t(i)], &ring[size_t(next)], &undefined);
        // With n = 4 and i = 2, the first sharp corner adds vertices 8 and 9 and the face is 2, 8,
        // 9, 6, 7, 3; a smooth one is 2, 6, 7, 3. An undefined angle counts as smooth.
        if (!undefined && turn > creaseAngle) {
            // A sharp corner: the face starts at vertices of its own.
            int32_t a = add(ring[size_t(i)], 0, 0, 0);
            int32_t b = add(ring[size_t(i)], dx, dy, dz);
            indices.insert(indices.end(), {i, a, b, n + i, n + next, next});
            sizes.push_back(6);
        } else {
            indices.insert(indices.end(), {i, n + i, n + next, next});
            sizes.push_back(4);
        }
    }
    std::vector<Obj3D> meshes;
    auto keep = [&meshes](Obj3D mesh) {
        if (mesh) meshes.push_back(mesh);
    };
    keep(MakePolygonMesh3D(int32_t(sizes.size()), sizes.data(), indices.data(), vertices.data()));
    if (bottom && n > 0) {
        std::vector<int32_t> cap;
        for (int i = 0; i < n; ++i) cap.push_back(i);
        keep(MakePolygonMesh3D(1, &n, cap.data(), vertices.data()));
    }
    if (top && n > 0) {
        std::vector<int32_t> cap;
        // Walked backwards, so that the top cap winds opposite to the bottom one.
        for (int i = 2 * n - 1; i >= n; --i) cap.push_back(i);
        keep(MakePolygonMesh3D(1, &n, cap.data(), vertices.data()));
    }
    ConsumePolygon();
    return NewPrimList3D(int32_t(meshes.size()), meshes.data());
}

void FreeExtrusion3D()
{
    ConsumePolygon();
    if (gPolygon) DeleteSeq(gPolygon);
    gPolygon = nullptr;
}

Obj3D ExtrudeGraphPath3D(Graph* graph, EnumSym id, double step, double height, int32_t reverse,
                         double creaseAngle, int32_t deleteGraph)
{
    Obj3D made = 0;
    Graph* path = graph ? FindGraphById(graph, id) : nullptr;
    if (!path) {
        ZR_ERROR("ERROR", "no such gid in graph (%s)", FindEnumNameOr(id, "?"));
    } else if (pseq* points = GetGPathOutline(path, PointValue {0, 0}, 0, 1, step)) {
        const int n = CountSeq(points);
        for (int i = 0; i < n; i++) {
            const auto* p =
                static_cast<const PointValue*>(GetPSeq(points, reverse ? n - 1 - i : i));
            AddExtrudePoint3D(p->x, p->y, 0);
        }
        DeletePointSeq(points);
        if (n >= 2)
            made = ExtrudePolygonMesh(0, 0, height, 0, 0, creaseAngle, 0);
        else
            FreeExtrusion3D();
    }
    // Comes last because the path is looked up inside this graph.
    if (deleteGraph) DeleteGraph(graph);
    return made;
}
