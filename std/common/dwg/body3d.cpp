// The 3D form of a DwgBlock and its Viz3I export.
#include "std/common/dwg/body3d.h"

#include <map>
#include <utility>
#include <vector>

#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/entbase.h"
#include "kernel/custom/dwgdirect/facemesh.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"

namespace {

struct Mesh {
    std::vector<float> positions;
    std::vector<int32_t> sizes, indices;
};

// The renderer's meshes, one a layer and colour.
class Bodies : public CShapeSink {
public:
    Bodies() { facesOnly = true; }
    void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
    void Face(const CPoint3D* corners, int32_t count, const CBasic* layer, uint32_t rgb) override
    {
        if (count < 3) return;
        Mesh& m = meshes[{layer, rgb}];
        const int32_t first = int32_t(m.positions.size() / 3);
        for (int32_t i = 0; i < count; i++) {
            const PointValue p = place(corners[i]);
            m.positions.push_back(float(p.x));
            m.positions.push_back(float(p.y));
            m.positions.push_back(float(z0 + corners[i].z));
            m.indices.push_back(first + i);
        }
        m.sizes.push_back(count);
        faces++;
    }
    std::map<std::pair<const CBasic*, uint32_t>, Mesh> meshes;
    Snapper* obj = nullptr;
    double z0 = 0;
    int64_t faces = 0;

private:
    PointValue place(const CPoint3D& p) const
    {
        const PointValue local = MakePoint(p.x, p.y);
        return obj ? TransformObjPos(obj, local) : local;
    }
};

// The Viz3I meshes, one a layer, equal corners merged.
class LayerMeshes : public CShapeSink {
public:
    LayerMeshes() { facesOnly = true; }
    void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
    void Face(const CPoint3D* corners, int32_t count, const CBasic* layer, uint32_t) override
    {
        // The accumulator takes four corners at most: a larger polygon goes as a fan.
        for (int32_t i = 1; i + 1 < count; i += 2) {
            const CPoint3D part[4] = {corners[0], corners[i], corners[i + 1],
                                      corners[i + 2 < count ? i + 2 : i + 1]};
            meshes[layer].AddFace(part, i + 2 < count ? 4 : 3);
        }
    }
    std::map<const CBasic*, CFaceMeshAccumulator> meshes;
};

std::string LayerName(const CBasic* layer)
{
    return layer && layer->GetType() == kDwgLayer ? static_cast<const CLayer*>(layer)->GetName()
                                                  : "";
}

}  // namespace

Obj3D MakeDwgBlockBody3D(Snapper* obj, int64_t* faces)
{
    if (faces) *faces = 0;
    const DwgDataRefInfo* info = IsDwgBlock(obj) ? GetDwgDataRef(obj) : nullptr;
    const CEntBase* entity = ResolveDwgDataRef(info);
    if (!entity) return 0;
    Bodies bodies;
    bodies.obj = obj;
    bodies.z0 = GetRealPropOrZero(obj, &zp::z);
    CBlockInfo walk;
    walk.PushTransform(MakeDwgInsertTransform(info->offset.x, info->offset.y, 0, info->scale));
    entity->MakeShapes(walk, &bodies);
    std::vector<Obj3D> prims;
    std::map<uint32_t, State3D*> states;
    for (auto& [key, m] : bodies.meshes) {
        Obj3D mesh = PolygonMesh3D(int32_t(m.sizes.size()), m.sizes.data(), m.indices.data(),
                                   m.positions.data());
        if (!mesh) continue;
        const uint32_t c = key.second;
        State3D*& state = states[c];
        if (!state)
            state =
                NewRgbWordState3D(MakeRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)));
        if (state) PutPrimMaterial3D(mesh, state);
        prims.push_back(mesh);
    }
    if (faces) *faces = bodies.faces;
    if (prims.empty()) return 0;
    if (prims.size() == 1) return prims.front();
    return NewPrimList3D(int32_t(prims.size()), prims.data());
}

intptr_t DwgBlockGet3D(Snapper* obj, int32_t) { return intptr_t(MakeDwgBlockBody3D(obj)); }

Viz3IEntity* MakeDwgEntityViz3I(const CEntBase* entity, double scale)
{
    if (!entity) return nullptr;
    LayerMeshes layers;
    CBlockInfo walk;
    walk.PushTransform(MakeDwgInsertTransform(0, 0, 0, scale));
    entity->MakeShapes(walk, &layers);
    if (layers.meshes.empty()) return nullptr;
    const float origin[3] = {0, 0, 0};
    Viz3IEntity* block = NewViz3IBlock("Block", origin);
    // By the layers' names, so that the file reads the same every time.
    std::map<std::string, const CFaceMeshAccumulator*> byName;
    for (const auto& [layer, m] : layers.meshes) byName[LayerName(layer)] = &m;
    for (const auto& [name, m] : byName) {
        std::vector<float> points;
        for (const CPoint3D& p : m->GetVertices()) {
            points.push_back(float(p.x));
            points.push_back(float(p.y));
            points.push_back(float(p.z));
        }
        std::vector<int32_t> sizes, indices;
        for (const auto& f : m->GetFaces()) {
            const int32_t n = f[3] == f[2] ? 3 : 4;
            sizes.push_back(n);
            for (int32_t k = 0; k < n; k++) indices.push_back(f[size_t(k)] - 1);
        }
        Viz3IEntity* mesh =
            NewViz3IMesh(name.empty() ? nullptr : name.c_str(), int32_t(sizes.size()), sizes.data(),
                         indices.data(), int32_t(m->GetVertices().size()), points.data(), nullptr);
        if (!mesh) continue;
        SmoothViz3I(mesh, 60, 0);
        AppendViz3IBlock(block, mesh);
    }
    return block;
}

bool WriteDwgBlockViz3I(const Snapper* obj, const std::string& path)
{
    const DwgDataRefInfo* info = IsDwgBlock(obj) ? GetDwgDataRef(obj) : nullptr;
    Viz3IEntity* block = MakeDwgEntityViz3I(ResolveDwgDataRef(info), info ? info->scale : 1);
    if (!block) return false;
    SetViz3IBinaryByName(path.c_str());
    OpenViz3IFile(path.c_str());
    if (IsViz3IBinary())
        PrintViz3IBinary(block, 0);
    else
        PrintViz3I(block, 0);
    FreeViz3IEntity(block);
    return CloseViz3IFile() == 1;
}
