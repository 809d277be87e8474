// The bodies of the default route's export: each object's 3D shape, faceted and walked by the 3D
// kernel's export walk, becomes polyface meshes in the object's block, in the block's own
// coordinates (the object's place and turn taken out, the plan's y and the kernel's z turned up),
// on a layer of its material or on "Ostravend 3D".
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/material3d.h"
#include "kernel/t3d/matrix3D.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/dwg/export.h"

namespace {

using M = std::array<double, 16>;  // row vectors: p' = p M, the translation in the last row

constexpr M kIdentity {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

M Times(const M& a, const M& b)
{
    M r {};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                r[size_t(i * 4 + j)] += a[size_t(i * 4 + k)] * b[size_t(k * 4 + j)];
    return r;
}

struct Bodies : PrimExporter3D {
    CRoot* root = nullptr;
    const std::map<Snapper*, CBlock*>* blocks = nullptr;
    DwgHandle defaultLayer = 0;
    std::vector<M> matrices;
    std::vector<Obj3D> primitives;
    std::vector<DwgHandle> layers;
    CBlock* block = nullptr;
    bool facetsNext = false;
    std::vector<CPoint3D> corners;
    // One builder per layer of the current block.
    std::map<DwgHandle, DwgMeshBuilder> meshes;
    int32_t made = 0;
};

Bodies* Of(PrimExporter3D* e) { return static_cast<Bodies*>(e); }

DwgHandle MaterialLayer(Bodies* x, Obj3D primitive)
{
    if (HasDefaultMaterial3D(primitive)) return 0;
    rgb colour = 0;
    if (!GetPrimRGB3D(primitive, &colour)) return 0;
    const State3D* state = GetPrimState3D(primitive);
    const std::string name = MaterialLayerName(state && state->package ? state->package : "",
                                               state && state->name ? state->name : "");
    if (CLayer* l = x->root->FindLayer(name.c_str())) return l->GetHandle();
    const CLineType* cont = x->root->FindLineType("Continuous");
    auto* l = new CLayer(name.c_str(), cont ? cont->GetHandle() : 0, x->root, x->root->NewHandle());
    l->SetColor(CColor(colour));
    x->root->AddLayer(l);
    return l->GetHandle();
}

// Kernel coordinates into the object's block: its place and turn taken out, y and z turned up.
M IntoBlock(const Snapper* obj)
{
    const PointValue p = GetObjPos(obj);
    const double a = -GetObjRot(obj), c = std::cos(a), s = std::sin(a);
    const M move {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, 0, 1};
    const M turn {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const M flip {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1};
    return Times(Times(move, turn), flip);
}

void Primitive(PrimExporter3D* e, Obj3D primitive)
{
    Bodies* x = Of(e);
    CBlock* outer = x->block;
    M parent = kIdentity;
    if (x->matrices.empty()) {
        Snapper* owner = GetPrimOwner3D(primitive);
        auto it = owner ? x->blocks->find(owner) : x->blocks->end();
        if (it == x->blocks->end()) return;
        x->block = it->second;
        x->meshes.clear();
        parent = IntoBlock(owner);
    } else {
        parent = x->matrices.back();
    }
    M world = parent;
    // Facets share their surface's transform, applied already.
    if (!x->facetsNext) {
        Matrix3D* own = GetPrimMatrix3D(primitive);
        M m = kIdentity;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col) m[size_t(row * 4 + col)] = own->m[row * 3 + col];
        FreeMatrix3D(own);
        world = Times(m, parent);
    }
    x->facetsNext = false;
    DwgHandle layer = MaterialLayer(x, primitive);
    if (!layer) layer = x->layers.empty() ? x->defaultLayer : x->layers.back();
    x->matrices.push_back(world);
    x->primitives.push_back(primitive);
    x->layers.push_back(layer);
    e->ops->mapPrim(e, primitive);
    x->matrices.pop_back();
    x->primitives.pop_back();
    x->layers.pop_back();
    if (x->matrices.empty()) {
        for (auto& [l, b] : x->meshes) x->made += int32_t(b.made.size());
        x->meshes.clear();
        x->block = outer;
    }
}

void Polygon(PrimExporter3D* e, const LiContentsPolygon* polygon)
{
    Bodies* x = Of(e);
    x->corners.clear();
    e->ops->walkPolygonVertices(e, x->primitives.back(), polygon);
    if (x->corners.size() < 3 || !x->block) return;
    const DwgHandle layer = x->layers.back();
    auto it = x->meshes.find(layer);
    if (it == x->meshes.end())
        it = x->meshes.emplace(layer, DwgMeshBuilder {x->root, x->block, layer, nullptr, {}}).first;
    // A polygon of more corners is cut into a fan of triangles.
    for (size_t i = 2; i < x->corners.size(); i++)
        it->second.AddTriangle(x->corners[0], x->corners[i - 1], x->corners[i]);
}

void VertexRef(PrimExporter3D* e, const LiContentsVertexRef* reference)
{
    Bodies* x = Of(e);
    const M& m = x->matrices.back();
    const float* p = reference->vertex->position;
    x->corners.push_back(CPoint3D(p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12],
                                  p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
                                  p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]));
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

PrimVisitorOps3D BodyOps()
{
    PrimVisitorOps3D ops {};
    InitPrimVisitor3D(&ops);
    ops.polygon = Polygon;
    ops.vertex = Vertex;
    ops.vertexRef = VertexRef;
    ops.primitive = Primitive;
    ops.exportSeq = Sequence;
    ops.walkFacets = Facets;
    ops.release = Done;
    return ops;
}

struct BodyWriter : PrimWriter3D {
    Bodies* bodies;
};

PrimExporter3D* NewBodies(PrimWriter3D* writer) { return static_cast<BodyWriter*>(writer)->bodies; }

}  // namespace

int32_t ExportDwgBodies(CRoot* root, const std::map<Snapper*, CBlock*>& blocks,
                        const DwgExportFrame&)
{
    static const PrimVisitorOps3D ops = BodyOps();
    Bodies bodies;
    bodies.ops = &ops;
    bodies.root = root;
    bodies.blocks = &blocks;
    const CLayer* layer = root->FindLayer(kDwgLayer3D);
    bodies.defaultLayer = layer ? layer->GetHandle() : 0;
    HashTable* set = NewHash(64);
    for (const auto& [obj, block] : blocks) PutHashSet(set, intptr_t(obj));
    static const PrimWriterOps3D writerOps {nullptr, nullptr, NewBodies};
    BodyWriter writer;
    writer.ops = &writerOps;
    writer.bodies = &bodies;
    ExportPrims3D(&writer, set);
    DeleteHash(set);
    return bodies.made;
}
