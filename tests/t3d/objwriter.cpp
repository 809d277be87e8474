/*
 * Collects the polygons met on the kernel's primitive walks as faces in world coordinates and
 * prints them as OBJ text. ExportObj hands the walk an Exporter with a table of callbacks.
 * Primitive pushes a world matrix, lets the kernel map the primitive and pops the matrix again; in
 * between, Polygon opens a face, VertexRef adds its corners and the finished face goes to the
 * writer. The callbacks share their state through the Exporter, so both stacks must stay balanced
 * and hold an entry when a polygon arrives.
 */
#include "tests/t3d/objwriter.h"

#include <cstdio>

#include "kernel/basic/seq.h"
#include "kernel/t3d/transform3d.h"

namespace {

using M = std::array<double, 16>;

M Mul(const M& a, const M& b)
{
    M r {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[size_t(i * 4 + j)] += a[size_t(i * 4 + k)] * b[size_t(k * 4 + j)];
    return r;
}

struct Exporter : PrimExporter3D {
    ObjWriter* writer = nullptr;
    std::vector<M> matrices;  // world matrix of each primitive being walked
    std::vector<Obj3D> primitives;
    bool facetsNext = false;
    ObjFace face;
};

// The cast is unchecked and holds because ExportObj starts the walk with an Exporter.
Exporter* Of(PrimExporter3D* e) { return static_cast<Exporter*>(e); }

void Primitive(PrimExporter3D* e, Obj3D primitive)
{
    Exporter* x = Of(e);
    M parent = x->matrices.empty() ? M {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}
                                   : x->matrices.back();
    M world = parent;
    // Facets share their surface's transform, which is applied already.
    if (!x->facetsNext) {
        Matrix3D* own = GetPrimMatrix3D(primitive);
        M m {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) m[size_t(row * 4 + col)] = own->m[row * 3 + col];
        FreeMatrix3D(own);
        // The primitive's own transform acts first, then that of the groups above it.
        world = Mul(m, parent);
    }
    // Cleared before mapPrim, so that primitives nested below this one apply their own transforms
    // again.
    x->facetsNext = false;
    x->matrices.push_back(world);
    x->primitives.push_back(primitive);
    e->ops->mapPrim(e, primitive);
    x->matrices.pop_back();
    x->primitives.pop_back();
}

void Polygon(PrimExporter3D* e, const LiContentsPolygon* polygon)
{
    Exporter* x = Of(e);
    x->face = ObjFace {};
    e->ops->walkPolygonVertices(e, x->primitives.back(), polygon);
    x->writer->faces.push_back(x->face);
}

void VertexRef(PrimExporter3D* e, const LiContentsVertexRef* reference)
{
    Exporter* x = Of(e);
    const M& m = x->matrices.back();
    const float* p = reference->vertex->position;
    // A row vector times the matrix, with the translation in m[12] to m[14].
    x->face.corners.push_back({p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12],
                               p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
                               p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]});
}

// Corners are taken from the vertex references, so there is nothing to do for the vertices
// themselves.
void Vertex(PrimExporter3D*, const LiContentsVertex*) { }

void ExportSeq(PrimExporter3D* e, pseq* primitives) { e->ops->walkSeq(e, primitives); }

void WalkFacets(PrimExporter3D* e, Obj3D primitive)
{
    Of(e)->facetsNext = true;
    WalkPrimFacets3D(e, primitive);
    // Primitive clears the flag when it is called; this covers a facet walk that never reaches it.
    Of(e)->facetsNext = false;
}

void Release(PrimExporter3D*) { }

PrimVisitorOps3D MakeOps()
{
    PrimVisitorOps3D ops {};
    // Runs before the assignments, so that it cannot overwrite the callbacks set below.
    InitPrimVisitor3D(&ops);
    ops.polygon = Polygon;
    ops.vertex = Vertex;
    ops.vertexRef = VertexRef;
    ops.primitive = Primitive;
    ops.exportSeq = ExportSeq;
    ops.walkFacets = WalkFacets;
    ops.release = Release;
    return ops;
}

}  // namespace

void ExportObj(ObjWriter* writer, pseq* primitives)
{
    // Built on the first call and kept, so the pointer in the exporter stays valid throughout the
    // walk.
    static const PrimVisitorOps3D ops = MakeOps();
    Exporter exporter;
    exporter.ops = &ops;
    exporter.writer = writer;
    ops.exportSeq(&exporter, primitives);
    ops.release(&exporter);
}

std::string ObjWriter::Text() const
{
    std::string text = "# faces of the 3D kernel's export walks\n";
    char line[128];
    for (const ObjFace& f : faces)
        for (const auto& c : f.corners) {
            std::snprintf(line, sizeof line, "v %.6f %.6f %.6f\n", c[0], c[1], c[2]);
            text += line;
        }
    // OBJ counts vertices from 1 through the whole file. Corners are not shared between faces, so
    // two triangles give "f 1 2 3" and "f 4 5 6"; the order must match that of the "v" lines
    // above.
    size_t index = 1;
    for (const ObjFace& f : faces) {
        text += "f";
        for (size_t i = 0; i < f.corners.size(); ++i) text += " " + std::to_string(index++);
        text += "\n";
    }
    return text;
}
