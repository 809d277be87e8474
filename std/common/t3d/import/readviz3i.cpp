// Viz3I files as models of the import: the kernel's readers parse them; the tree is kept and its
// meshes flattened (block positions added, squared meshes as quads), a mesh's name standing for
// its material.
#include <string>
#include <utility>
#include <vector>

#include "kernel/t3d/parse3d.h"
#include "kernel/t3d/parse3dbinary.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/t3d/import/model.h"

namespace {

// Loads a Viz3I file into an import model that keeps both the entity tree and a flat list of its
// meshes. The kernel parses into a shared root, which is copied and then released, so the model
// depends only on its own copy. The tree is walked with a stack instead of recursion, each entry
// carrying the summed position of the blocks above it.
void AddMesh(Import3DModel& model, const std::string& name, const Viz3IMesh& m, const float* at)
{
    const int32_t nv = CountViz3IMeshVertices(&m);
    // Refuses a mesh whose indices reach past its vertices, which also keeps the copies below in
    // range.
    if (nv <= 0 || m.vertices.size() < size_t(nv) * 3) return;
    ImportMesh mesh;
    mesh.name = name;
    mesh.material = name;
    mesh.counts = m.counts;
    mesh.indices = m.indices;
    mesh.vertices.assign(m.vertices.begin(), m.vertices.begin() + size_t(nv) * 3);
    // Only positions are shifted; moving a mesh leaves its normals as they are.
    for (size_t v = 0; v < mesh.vertices.size(); ++v) mesh.vertices[v] += at[v % 3];
    if (m.normals.size() >= size_t(nv) * 3)
        mesh.normals.assign(m.normals.begin(), m.normals.begin() + size_t(nv) * 3);
    model.meshes.push_back(std::move(mesh));
}

void Flatten(const Viz3IEntity* top, Import3DModel& model)
{
    struct Item {
        const Viz3IEntity* e;
        float at[3];
    };
    std::vector<Item> pending {{top, {0, 0, 0}}};
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        if (const Viz3IBlock* b = GetViz3IBlock(item.e)) {
            const float at[3] = {item.at[0] + b->x, item.at[1] + b->y, item.at[2] + b->z};
            // Pushed in reverse, because the stack hands back the last entry first; meshes so come
            // out in tree order.
            for (auto it = b->children.rbegin(); it != b->children.rend(); ++it)
                pending.push_back({*it, {at[0], at[1], at[2]}});
        } else if (const Viz3IMesh* m = GetViz3IMesh(item.e)) {
            AddMesh(model, item.e->name, *m, item.at);
        } else if (GetViz3ISqrMesh(item.e)) {
            if (Viz3IEntity* quads = ConvertViz3ISqrMesh(item.e)) {
                if (const Viz3IMesh* q = GetViz3IMesh(quads))
                    AddMesh(model, item.e->name, *q, item.at);
                FreeViz3IEntity(quads);
            }
        }
    }
}

}  // namespace

Import3DModel* LoadViz3IModel(const char* path)
{
    // Must come before the query below, which reads the mode set here.
    SetViz3IReadBinaryByName(path);
    if (IsViz3IReadBinary())
        Parse3DBinary(path, 1.0, nullptr, nullptr);
    else
        Parse3D(path, 1.0, nullptr, nullptr);
    Viz3IEntity* root = GetViz3IRoot();
    Viz3IEntity* copy = root ? DupViz3IEntity(root) : nullptr;
    FreeViz3IRoot();
    if (!copy) return nullptr;
    auto* model = new Import3DModel {Import3DModel::kViz3I, {}, copy};
    Flatten(copy, *model);
    return model;
}
