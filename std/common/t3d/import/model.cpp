// The model caches, the kinds of model files and the Viz3I forms of the models.
#include "std/common/t3d/import/model.h"

#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "kernel/basic/file.h"
#include "kernel/t3d/viz3i.h"

namespace {

// Shared by path for the whole run; the models themselves are freed only on release.
struct Caches {
    std::unordered_map<std::string, Import3DModel*> raw;
    std::unordered_map<std::string, Viz3IEntity*> plan;
};

Caches& TheCaches()
{
    static Caches* caches = new Caches;
    return *caches;
}

bool EndsWith(const char* path, const char* tail)
{
    const size_t n = std::strlen(path), t = std::strlen(tail);
    return n > t && _stricmp(path + n - t, tail) == 0;
}

}  // namespace

void FreeImport3DModel(Import3DModel* model)
{
    if (!model) return;
    FreeViz3IEntity(model->tree);
    delete model;
}

int32_t Import3DKindOf(const char* path)
{
    if (!path) return 0;
    if (EndsWith(path, ".3ds")) return Import3DModel::k3DS;
    if (EndsWith(path, ".stl")) return Import3DModel::kSTL;
    if (EndsWith(path, ".3d") || EndsWith(path, ".3dc")) return Import3DModel::kViz3I;
    return 0;
}

Import3DModel* GetImport3DModel(const char* path)
{
    if (!path) return nullptr;
    auto it = TheCaches().raw.find(path);
    return it == TheCaches().raw.end() ? nullptr : it->second;
}

void PutImport3DModel(const char* path, Import3DModel* model)
{
    if (path) TheCaches().raw[path] = model;
}

Viz3IEntity* GetImport3DPlanModel(const char* path)
{
    if (!path) return nullptr;
    auto it = TheCaches().plan.find(path);
    return it == TheCaches().plan.end() ? nullptr : it->second;
}

void PutImport3DPlanModel(const char* path, Viz3IEntity* entity)
{
    if (path) TheCaches().plan[path] = entity;
}

void RemoveImport3DPlanModel(const char* path)
{
    if (path) TheCaches().plan.erase(path);
}

void ReleaseImport3DModel(const char* path)
{
    Import3DModel* model = GetImport3DModel(path);
    if (!model) return;
    Viz3IEntity* plan = GetImport3DPlanModel(path);
    if (plan && plan != model->tree) FreeViz3IEntity(plan);
    FreeImport3DModel(model);
    TheCaches().raw.erase(path);
    TheCaches().plan.erase(path);
}

int32_t CountImport3DModels() { return static_cast<int32_t>(TheCaches().raw.size()); }

Import3DModel* LoadImport3DModel(const char* path)
{
    if (!path || !*path) return nullptr;
    if (Import3DModel* cached = GetImport3DModel(path)) return cached;
    if (!CanReadFile(path)) return nullptr;
    Import3DModel* model = nullptr;
    switch (Import3DKindOf(path)) {
    case Import3DModel::k3DS: model = Load3DSModel(path); break;
    case Import3DModel::kSTL: model = LoadSTLModel(path); break;
    case Import3DModel::kViz3I: model = LoadViz3IModel(path); break;
    default: break;
    }
    // A file that gives nothing is not kept: the next call reads it again.
    if (model && model->meshes.empty()) {
        FreeImport3DModel(model);
        model = nullptr;
    }
    if (model) PutImport3DModel(path, model);
    return model;
}

Viz3IEntity* MeshesAsViz3IBlock(const Import3DModel& model, const char* blockName, int32_t byMaterial)
{
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* block = NewViz3IBlock(blockName, origin);
    for (const ImportMesh& mesh : model.meshes) {
        const std::string& name = byMaterial ? mesh.material : mesh.name;
        const bool normals = mesh.normals.size() == mesh.vertices.size();
        if (Viz3IEntity* entity = NewViz3IMesh(
                name.c_str(), static_cast<int32_t>(mesh.counts.size()), mesh.counts.data(),
                mesh.indices.data(), mesh.VertexCount(), mesh.vertices.data(),
                normals ? mesh.normals.data() : nullptr))
            AppendViz3IBlock(block, entity);
    }
    return block;
}

void MirrorViz3IBlockY(Viz3IEntity* block)
{
    std::vector<Viz3IEntity*> pending {block};
    const double c = std::cos(3.141592653589793), s = std::sin(3.141592653589793);
    while (!pending.empty()) {
        Viz3IEntity* e = pending.back();
        pending.pop_back();
        if (Viz3IBlock* b = GetViz3IBlock(e)) {
            for (Viz3IEntity* child : b->children) pending.push_back(child);
        } else if (Viz3IMesh* m = GetViz3IMesh(e)) {
            for (size_t v = 0; v + 2 < m->vertices.size(); v += 3) {
                const double x = m->vertices[v], y = m->vertices[v + 1];
                const double x1 = -(x * c - y * s);
                const double y1 = y * c + x1 * s;
                m->vertices[v] = static_cast<float>(x1);
                m->vertices[v + 1] = static_cast<float>(y1);
            }
        }
    }
}
