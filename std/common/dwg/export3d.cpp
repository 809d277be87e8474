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
#include "std/common/acad/facetwalk.h"
#include "std/common/dwg/export.h"

namespace {

using M = RowMatrix4;

struct Bodies : FacetWalker {
    CRoot* root = nullptr;
    const std::map<Snapper*, CBlock*>* blocks = nullptr;
    DwgHandle defaultLayer = 0;
    std::vector<DwgHandle> layers;
    CBlock* block = nullptr;
    // One builder per layer of the current block.
    std::map<DwgHandle, DwgMeshBuilder> meshes;
    int32_t made = 0;
    // The faces of the object being walked, put into its meshes when it is done.
    std::vector<WalkedFace> pending;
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
    return MultiplyRows(MultiplyRows(move, turn), flip);
}

void Primitive(PrimExporter3D* e, Obj3D primitive)
{
    Bodies* x = Of(e);
    CBlock* outer = x->block;
    M parent = kRowIdentity;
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
    const M world = PrimWorldMatrix(x, primitive, parent);
    DwgHandle layer = MaterialLayer(x, primitive);
    if (!layer) layer = x->layers.empty() ? x->defaultLayer : x->layers.back();
    x->layers.push_back(layer);
    WalkPrimAt(x, primitive, world);
    x->layers.pop_back();
    if (x->matrices.empty()) {
        // Each body wound outward; a polygon of more corners cut into a fan of triangles.
        WindOutward(&x->pending);
        for (const WalkedFace& w : x->pending) {
            const DwgHandle layer = DwgHandle(w.tag);
            auto it = x->meshes.find(layer);
            if (it == x->meshes.end())
                it =
                    x->meshes.emplace(layer, DwgMeshBuilder {x->root, x->block, layer, nullptr, {}})
                        .first;
            auto at = [&](size_t i) {
                return CPoint3D(w.corners[i][0], w.corners[i][1], w.corners[i][2]);
            };
            for (size_t i = 2; i < w.corners.size(); i++)
                it->second.AddTriangle(at(0), at(i - 1), at(i));
        }
        x->pending.clear();
        for (auto& [l, b] : x->meshes) x->made += int32_t(b.made.size());
        x->meshes.clear();
        x->block = outer;
    }
}

void Polygon(PrimExporter3D* e, const LiContentsPolygon* polygon)
{
    Bodies* x = Of(e);
    WalkPolygonCorners(x, polygon);
    if (x->corners.size() < 3 || !x->block) return;
    x->pending.push_back({x->primitives.back(), x->corners, int64_t(x->layers.back())});
}

}  // namespace

int32_t ExportDwgBodies(CRoot* root, const std::map<Snapper*, CBlock*>& blocks,
                        const DwgExportFrame&)
{
    static const PrimVisitorOps3D ops = FacetWalkOps(Primitive, Polygon);
    Bodies bodies;
    bodies.ops = &ops;
    bodies.root = root;
    bodies.blocks = &blocks;
    const CLayer* layer = root->FindLayer(kDwgLayer3D);
    bodies.defaultLayer = layer ? layer->GetHandle() : 0;
    HashTable* set = NewHash(64);
    for (const auto& [obj, block] : blocks) PutHashSet(set, intptr_t(obj));
    RunFacetWalk(&bodies, set);
    DeleteHash(set);
    return bodies.made;
}
