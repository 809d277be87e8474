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

// Face normals summed into their corners, each sum normalised as it grows and once more at the
// end; a vertex of no face (or of degenerate faces only) keeps zero.
void ComputeImportNormals(ImportMesh& mesh)
{
    const size_t nv = mesh.vertices.size() / 3;
    mesh.normals.assign(nv * 3, 0.0f);
    std::vector<uint8_t> has(nv, 0);
    auto normalise = [](float* v) {
        const double len =
            std::sqrt(double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2]);
        for (int c = 0; c < 3; ++c) v[c] = len > 0 ? static_cast<float>(v[c] / len) : 0.0f;
    };
    for (size_t f = 0; f + 2 < mesh.indices.size(); f += 3) {
        const float* a = &mesh.vertices[size_t(mesh.indices[f]) * 3];
        const float* b = &mesh.vertices[size_t(mesh.indices[f + 1]) * 3];
        const float* c = &mesh.vertices[size_t(mesh.indices[f + 2]) * 3];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const float w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                      u[0] * w[1] - u[1] * w[0]};
        normalise(n);
        for (int k = 0; k < 3; ++k) {
            const size_t v = size_t(mesh.indices[f + k]);
            float* out = &mesh.normals[v * 3];
            if (!has[v]) {
                std::memcpy(out, n, sizeof n);
                has[v] = 1;
            } else {
                for (int c2 = 0; c2 < 3; ++c2) out[c2] += n[c2];
                normalise(out);
            }
        }
    }
    for (size_t v = 0; v < nv; ++v) normalise(&mesh.normals[v * 3]);
}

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

int32_t IsImport3DFileTooLarge(const char* path)
{
    return path && GetFileSize(path) > kImport3DMaxFileBytes ? 1 : 0;
}

Import3DModel* LoadImport3DModel(const char* path)
{
    if (!path || !*path) return nullptr;
    if (Import3DModel* cached = GetImport3DModel(path)) return cached;
    // A model on another computer is missing until the user agreed to read it.
    if (!MayReadNamedFile(path) || !CanReadFile(path) || IsImport3DFileTooLarge(path))
        return nullptr;
    Import3DModel* model = nullptr;
    switch (Import3DKindOf(path)) {
    case Import3DModel::k3DS:
        model = Load3DSModel(path);
        break;
    case Import3DModel::kSTL:
        model = LoadSTLModel(path);
        break;
    case Import3DModel::kViz3I:
        model = LoadViz3IModel(path);
        break;
    default:
        break;
    }
    // A file that gives nothing is not kept: the next call reads it again.
    if (model && model->meshes.empty()) {
        FreeImport3DModel(model);
        model = nullptr;
    }
    if (model) PutImport3DModel(path, model);
    return model;
}

Viz3IEntity* MeshesAsViz3IBlock(const Import3DModel& model, const char* blockName,
                                int32_t byMaterial)
{
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* block = NewViz3IBlock(blockName, origin);
    for (const ImportMesh& mesh : model.meshes) {
        const std::string& name = byMaterial ? mesh.material : mesh.name;
        const bool normals = mesh.normals.size() == mesh.vertices.size();
        if (Viz3IEntity* entity =
                NewViz3IMesh(name.c_str(), static_cast<int32_t>(mesh.counts.size()),
                             mesh.counts.data(), mesh.indices.data(), mesh.VertexCount(),
                             mesh.vertices.data(), normals ? mesh.normals.data() : nullptr))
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
