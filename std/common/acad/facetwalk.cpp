// The CAD exports' walk of the plan's bodies (see facetwalk.h).
#include "std/common/acad/facetwalk.h"

#include "kernel/t3d/matrix3D.h"
#include "kernel/t3d/transform3d.h"

namespace {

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
    Of(e)->facetsNext = true;
    WalkPrimFacets3D(e, primitive);
    Of(e)->facetsNext = false;
}

void Done(PrimExporter3D*) { }

struct Writer : PrimWriter3D {
    FacetWalker* walker;
};

PrimExporter3D* NewWalker(PrimWriter3D* writer) { return static_cast<Writer*>(writer)->walker; }

}  // namespace

RowMatrix4 MultiplyRows(const RowMatrix4& a, const RowMatrix4& b)
{
    RowMatrix4 r {};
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
}

PrimVisitorOps3D FacetWalkOps(void (*primitive)(PrimExporter3D*, Obj3D),
                              void (*polygon)(PrimExporter3D*, const LiContentsPolygon*))
{
    PrimVisitorOps3D ops {};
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

void RunFacetWalk(FacetWalker* walker, const HashTable* objects)
{
    static const PrimWriterOps3D writerOps {nullptr, nullptr, NewWalker};
    Writer writer;
    writer.ops = &writerOps;
    writer.walker = walker;
    ExportPrims3D(&writer, objects);
}
