// The 3D form of an imported drawing's block on the default route, and its Viz3I export.
#include "std/common/dwg/body3d.h"

#include <cmath>
#include <map>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockinfo.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
#include "kernel/custom/dwgdirect/ent/helpers.h"
#include "kernel/custom/dwgdirect/ent/kinds.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/ent/plain.h"
#include "kernel/custom/dwgdirect/facemesh.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/printdot3d.h"
#include "kernel/t3d/printdot3dbinary.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/t3d/viz3i.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/model.h"

namespace {

// The plan graph's bounds against damaged or hostile drawings, here too.
constexpr int64_t kMostPieces = 1500000;
// Compared with the absolute value of each coordinate of an entity's extents; one coordinate
// beyond it leaves out the whole entity.
constexpr double kFarthest = 40000;

// What one layer has gathered during the walk. Positions holds three floats a corner, sizes the
// corner count of each polygon, and indices the corners of the polygons one after another. The
// faces become a single mesh at the end, while lines and solids are primitives already made.
struct Lot {
    std::vector<float> positions;
    std::vector<int32_t> sizes, indices;
    std::vector<Obj3D> lines;
    std::vector<Obj3D> solids;  // closed primitives, in the layer's surface
};

// The state of one walk, passed by reference through the whole recursion. The pieces member counts
// the work against kMostPieces, including lines and cylinders that came to nothing; count holds
// what was really gathered.
struct Ctx {
    Snapper* obj = nullptr;
    double z0 = 0;
    std::map<CLayer*, Lot> lots;
    DwgBody3DCount count;
    int64_t pieces = 0;
};

// A point in output coordinates (plan metres of the object, z down) in the plan's 3D frame.
CPoint3D Place(const Ctx& c, const CPoint3D& p)
{
    // The object's transform acts on x and y only; the height is just shifted by the object's own
    // z.
    const PointValue q = c.obj ? TransformObjPos(c.obj, MakePoint(p.x, p.y)) : MakePoint(p.x, p.y);
    return CPoint3D(q.x, q.y, c.z0 + p.z);
}

void Face(Ctx& c, CLayer* layer, const std::vector<CPoint3D>& corners)
{
    // Corners that repeat their predecessor are dropped, and so are last corners that repeat the
    // first. A triangle stored as a, b, c, c thus comes out with three corners, and a face
    // collapsed to a line has fewer than three and is skipped.
    std::vector<CPoint3D> pts;
    for (const CPoint3D& p : corners)
        if (pts.empty() || (p - pts.back()).Length() > 1e-12) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).Length() <= 1e-12) pts.pop_back();
    if (pts.size() < 3) return;
    // Looked up only after the corner check, since the lookup creates the layer's entry and a
    // collapsed face should not leave an empty one.
    Lot& lot = c.lots[layer];
    // The index of this polygon's first corner: 12 floats already stored mean 4 corners, so the
    // new ones start at 4. Polygons do not share corners here.
    const int32_t first = static_cast<int32_t>(lot.positions.size() / 3);
    for (const CPoint3D& p : pts) {
        const CPoint3D q = Place(c, p);
        lot.positions.push_back(static_cast<float>(q.x));
        lot.positions.push_back(static_cast<float>(q.y));
        lot.positions.push_back(static_cast<float>(q.z));
    }
    lot.sizes.push_back(static_cast<int32_t>(pts.size()));
    for (int32_t i = 0; i < static_cast<int32_t>(pts.size()); i++) lot.indices.push_back(first + i);
    c.pieces++;
    c.count.faces++;
}

void ThinLine(Ctx& c, CLayer* layer, const CPoint3D& a, const CPoint3D& b)
{
    // Counted before the line is made, so that lines the 3D kernel refuses still use up the limit.
    c.pieces++;
    const CPoint3D p = Place(c, a), q = Place(c, b);
    if (const Obj3D line = Line3D(p.x, p.y, p.z, q.x, q.y, q.z)) {
        c.lots[layer].lines.push_back(line);
        c.count.lines++;
    }
}

// Thin lines of whatever the entity shows (output coordinates already).
class ThinSink final : public CShapeSink {
public:
    ThinSink(Ctx& c, CLayer* layer) : c(c), layer(layer) { }
    void Line(const CPoint3D& a, const CPoint3D& b, uint32_t) override
    {
        // The sink has no way to stop the entity that is feeding it, so lines past the limit are
        // dropped one by one.
        if (c.pieces < kMostPieces) ThinLine(c, layer, a, b);
    }

private:
    Ctx& c;
    CLayer* layer;
};

// The polygons of a polygon or polyface mesh (output coordinates already); the meshes give them
// only while 3D faces are shown.
class FaceSink final : public CShapeSink {
public:
    FaceSink(Ctx& c, CLayer* layer) : c(c), layer(layer) { facesOnly = true; }
    void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
    void Face(const CPoint3D* corners, int32_t count, const CBasic*, uint32_t) override
    {
        // The leading colons are needed: inside the class the plain name would find this method
        // instead of the function that stores the polygon.
        if (c.pieces < kMostPieces && count > 0)
            ::Face(c, layer, std::vector<CPoint3D>(corners, corners + count));
    }

private:
    Ctx& c;
    CLayer* layer;
};

bool IsMesh(const CEntBase* e)
{
    // Type 131 covers plain 3D polylines as well as polygon meshes, so the entity itself has to be
    // asked. The plain ones go on to be drawn as thin lines.
    return e->GetType() == kDwgEntPolyFaceMesh ||
           (e->GetType() == 131 && static_cast<const CEnt3dPolyline*>(e)->IsMesh());
}

CPoint3D Unit(const CPoint3D& n)
{
    CPoint3D u = n;
    // A normal too short to have a direction counts as the z axis, which also avoids dividing by a
    // length near zero.
    if (u.Length() < 1e-10) return CPoint3D(0, 0, 1);
    return u.Normalize();
}

// The stroke (entity coordinates, its plane already placed) swept by up into the walls it
// raises.
void Sweep(Ctx& c, CLayer* layer, const CMatrix4x3& m, const std::vector<CPoint3D>& stroke,
           const CPoint3D& up)
{
    // A stroke of three points raises two walls, one of a single point none.
    for (size_t i = 0; i + 1 < stroke.size() && c.pieces < kMostPieces; i++) {
        const CPoint3D& a = stroke[i];
        const CPoint3D& b = stroke[i + 1];
        if ((b - a).Length() < 1e-12) continue;
        // The shift is added before the transform, so that the insert's turn and scale act on the
        // height too. The corners run along the foot and back along the top, which keeps the wall
        // from crossing itself.
        Face(c, layer, {a * m, b * m, (b + up) * m, (a + up) * m});
    }
}

// The thickness and the direction it raises the entity along, for the kinds that have one.
bool Thickness(const CEntBase* e, double* t, CPoint3D* n)
{
    switch (e->GetType()) {
    case kDwgEntLine: {
        const auto* l = static_cast<const CEntLine*>(e);
        *t = l->thickness;
        *n = l->normal;
        break;
    }
    case kDwgEntArc: {
        const auto* a = static_cast<const CEntArc*>(e);
        *t = a->thickness;
        *n = a->normal;
        break;
    }
    case kDwgEntCircle: {
        const auto* a = static_cast<const CEntCircle*>(e);
        *t = a->thickness;
        *n = a->normal;
        break;
    }
    case kDwgEntPolyline: {
        const auto* p = static_cast<const CEntPolyline*>(e);
        *t = p->thickness;
        *n = p->normal;
        break;
    }
    case 118: {
        const auto* p = static_cast<const CEnt2dPolyline*>(e);
        *t = p->thickness;
        *n = p->normal;
        break;
    }
    // Other kinds leave t and n untouched, so callers may read them only after a true result.
    default:
        return false;
    }
    // The sign is kept: a negative thickness counts and raises the entity against its normal.
    return std::fabs(*t) >= 1e-10;
}

// Declared ahead because Entity and Entities call each other, one level deeper for every nested
// insert.
void Entities(Ctx& c, CBlockInfo& info, const CBlock* block);

// A thick circle stands as a closed cylinder from its foot to its raised copy.
void Cylinder(Ctx& c, CLayer* layer, const CMatrix4x3& m, const CEntCircle& circle)
{
    // The circle's centre is given in the coordinates of its own plane. The ocs matrix brings it
    // into the entity's coordinates, m into output coordinates and Place into the plan's 3D frame.
    const CMatrix4x3 ocs = MakeOcsMatrix(circle.normal);
    const CPoint3D foot = Place(c, circle.centre * ocs * m);
    const CPoint3D top = Place(c, (circle.centre + CPoint3D(0, 0, circle.thickness)) * ocs * m);
    const CPoint3D rim = Place(c, (circle.centre + CPoint3D(circle.radius, 0, 0)) * ocs * m);
    // Measured between placed points, so that scaling is included: radius 0.5 under a uniform
    // scale of 2 gives 1.
    const double radius = (rim - foot).Length();
    c.pieces++;
    if ((top - foot).Length() < 1e-10 || radius < 1e-10) return;
    if (const Obj3D cylinder = ClosedCyl3D(foot.x, foot.y, foot.z, top.x, top.y, top.z, radius)) {
        c.lots[layer].solids.push_back(cylinder);
        c.count.cylinders++;
    }
}

// Inserts are opened up recursively and everything else is turned into faces, cylinders or thin
// lines on its effective layer. The transform and block stacks in info must be left as they were
// found, since the caller goes on using them for the next entity.
void Entity(Ctx& c, CBlockInfo& info, const CEntBase* e)
{
    if (c.pieces >= kMostPieces || !IsDrawable(e, info)) return;
    if (e->GetType() == kDwgEntBlockRef) {
        const auto* ref = static_cast<const CEntBlockRef*>(e);
        const CBlock* block = ref->GetBlock();
        // An insert of a block that is already being walked is left out; otherwise a block
        // containing itself would recurse without end.
        if (!block || info.ContainsBlock(ref)) return;
        info.PushBlock(const_cast<CEntBlockRef*>(ref));
        ref->ForEachCell([&](const CPoint3D& offset) {
            // Entities left out of the 3D (hidden layers) count too: the walk ends either way.
            if (!info.Expand(block->GetEntities().size())) return false;
            // An insert may repeat its block in several cells, and each cell adds its own offset
            // at unit scale. The push comes after the check above, whose early return therefore
            // has nothing to pop.
            info.PushTransform(CMatrix4x3(CPoint3D(1, 1, 1), offset));
            Entities(c, info, block);
            info.PopTransform();
            return c.pieces < kMostPieces;
        });
        info.PopBlock();
        // The insert's values are walked after its block is popped, so they come once for the
        // insert and not once for every cell.
        for (const auto& v : ref->values) Entity(c, info, v.get());
        return;
    }
    CLayer* layer = GetEffectiveLayer(e, info);
    if (!layer || !(layer->GetFlags() & CLayer::kShow3d)) return;
    // Whatever lies beyond the plan's reach is damaged and left out.
    CBoundBox3D extent;
    // Taken with the current state of the walk, so the inserts around the entity take part. An
    // entity with empty extents has nothing to show and is skipped.
    e->AddExtents(&extent, info);
    if (extent.IsEmpty()) return;
    for (double v :
         {extent.min.x, extent.min.y, extent.min.z, extent.max.x, extent.max.y, extent.max.z})
        if (std::fabs(v) - kFarthest >= 1e-10) return;
    const CMatrix4x3 m = info.GetTransform();
    if (e->GetType() == kDwgEntLine) {
        const auto* l = static_cast<const CEntLine*>(e);
        double t = 0;
        CPoint3D n;
        if (Thickness(e, &t, &n)) {
            // Without a usable normal a thickness of 3 raises the line by (0, 0, 3). A line
            // without thickness falls through to the thin lines at the end.
            Sweep(c, layer, m, {l->start, l->end},
                  (n.Length() < 1e-10 ? CPoint3D(0, 0, 1) : n) * t);
            return;
        }
    } else if (e->GetType() == kDwgEntFace) {
        const auto* f = static_cast<const CEntFace*>(e);
        // Returns instead of falling through, so that a switched-off face does not come back as
        // thin lines.
        if (!f->IsSwitchedOn()) return;
        std::vector<CPoint3D> corners;
        for (int32_t i = 0; i < f->GetVertexCount(); i++) corners.push_back(f->corner[i] * m);
        Face(c, layer, corners);
        return;
    } else {
        double t = 0;
        CPoint3D n;
        // Asked before the general case below, which would raise only an open wall around the
        // circle.
        if (e->GetType() == kDwgEntCircle && Thickness(e, &t, &n)) {
            Cylinder(c, layer, m, *static_cast<const CEntCircle*>(e));
            return;
        }
        if (Thickness(e, &t, &n)) {
            // The outline's first stroke is the entity's foot in its plane; the rest is the
            // raised copy and the edges between.
            std::vector<std::vector<CPoint3D>> strokes;
            // The cast holds because lines and thick circles are already dealt with. A kind added
            // to Thickness must be a CEntOutlined or get its own branch above.
            static_cast<const CEntOutlined*>(e)->Outline(&strokes);
            if (!strokes.empty()) Sweep(c, layer, m, strokes.front(), Unit(n) * t);
            return;
        }
    }
    if (IsMesh(e)) {
        // Collects polygons instead of edges, so that the mesh becomes part of the layer's
        // surface.
        FaceSink sink(c, layer);
        e->MakeShapes(info, &sink);
        return;
    }
    // What is left, such as entities without thickness, is shown by its strokes.
    ThinSink sink(c, layer);
    e->MakeShapes(info, &sink);
}

void Entities(Ctx& c, CBlockInfo& info, const CBlock* block)
{
    for (const auto& [h, e] : block->GetEntities()) {
        // Asked again before each entity, because a single one can use up what remains of the
        // limit.
        if (c.pieces >= kMostPieces) return;
        if (e) Entity(c, info, e);
    }
}

// The Viz3I meshes, one a layer, equal corners merged.
class LayerMeshes : public CShapeSink {
public:
    // Asks the entities for polygons only; strokes that still arrive are ignored by Line.
    LayerMeshes() { facesOnly = true; }
    void Line(const CPoint3D&, const CPoint3D&, uint32_t) override { }
    void Face(const CPoint3D* corners, int32_t count, const CBasic* layer, uint32_t) override
    {
        // The accumulator takes four corners at most: a larger polygon goes as a fan.
        for (int32_t i = 1; i + 1 < count; i += 2) {
            // Five corners give 0, 1, 2, 3 as a quadrilateral and then 0, 3, 4 as a triangle,
            // whose last corner is repeated to fill the array. A polygon of four passes whole in
            // one round.
            const CPoint3D part[4] = {corners[0], corners[i], corners[i + 1],
                                      corners[i + 2 < count ? i + 2 : i + 1]};
            meshes[layer].AddFace(part, i + 2 < count ? 4 : 3);
        }
    }
    // Keyed by the layer pointer as the sink receives it, which may be null; LayerName copes with
    // that.
    std::map<const CBasic*, CFaceMeshAccumulator> meshes;
};

std::string LayerName(const CBasic* layer)
{
    // Null, or an object that is not a layer, gives the empty name, which the export passes on as
    // no name at all.
    return layer && layer->GetType() == kDwgLayer ? static_cast<const CLayer*>(layer)->GetName()
                                                  : "";
}

// The developer's trace of the export: a line for every polygon and polyface mesh the walk
// reaches, nested inserts included (a cycle of blocks stops at the depth cap).
void TraceViz3I(const CEntBase* entity, int32_t depth)
{
    // Only prints: the exported meshes do not depend on what is found here.
    if (!entity || depth > 64) return;
    switch (entity->GetType()) {
    case kDwgEntBlockRef:
        if (const CBlock* b = static_cast<const CEntBlockRef*>(entity)->GetBlock())
            for (const auto& [handle, e] : b->GetEntities()) TraceViz3I(e, depth + 1);
        break;
    case kDwgEntPolyFaceMesh:
        zprintf("CEntPolyFaceMesh::GetViz3I\n");
        break;
    case 131: {
        zprintf("CEntPolygonMesh::GetViz3I\n");
        // Faces kept in a block of their own: the walk looks for the first polyface there that
        // gives a mesh, and says so when none does.
        const auto* grid = static_cast<const CEnt3dPolyline*>(entity);
        // A null block means that the grid is switched off or keeps no faces apart, and the trace
        // ends with the line above.
        const CBlock* faces = grid->IsSwitchedOn() ? grid->GetFacesBlock() : nullptr;
        if (!faces) break;
        // Serves only to pair the BEGIN and END lines; on a 64-bit system just the low 32 bits are
        // kept.
        const unsigned address = unsigned(reinterpret_cast<uintptr_t>(entity));
        zprintf("=> BEGIN CEntPolygonMesh map (%#x) COUNT %d\n", address,
                int(faces->GetEntities().size()));
        for (const auto& [handle, e] : faces->GetEntities()) {
            if (!e || e->GetType() != kDwgEntPolyFaceMesh) continue;
            zprintf("CEntPolyFaceMesh::GetViz3I\n");
            const auto* mesh = static_cast<const CEntPolyFaceMesh*>(e);
            std::vector<std::vector<CPoint3D>> polygons;
            // A hidden or switched-off mesh leaves the list empty, so the search moves on to the
            // next entity.
            if (mesh->IsVisible() && mesh->IsSwitchedOn()) mesh->Faces(&polygons);
            for (const auto& f : polygons) {
                // A face of no area gives no mesh.
                CPoint3D n(0, 0, 0);
                // Sums over the edges, the last one closing back to the first corner, to a normal
                // twice as long as the area. The unit square (0,0), (1,0), (1,1), (0,1) gives (0,
                // 0, 2).
                for (size_t i = 0; i < f.size(); i++) {
                    const CPoint3D& a = f[i];
                    const CPoint3D& b = f[(i + 1) % f.size()];
                    n += CPoint3D((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                                  (a.x - b.x) * (a.y + b.y));
                }
                // The first face with an area ends the trace at once, so the END line appears only
                // when no face had one.
                if (n.Length() > 1e-12) return;
            }
        }
        zprintf("<= END CEntPolygonMesh map (%#x)\n", address);
        break;
    }
    default:
        break;
    }
}

}  // namespace

Obj3D MakeDwgBlockBody3D(Snapper* obj, DwgBody3DCount* count)
{
    // Cleared before anything can fail, so that the caller reads zeros when there is no block or
    // entity.
    if (count) *count = {};
    const DwgDataRefInfo* ref = IsDwgBlock(obj) ? GetDwgDataRef(obj) : nullptr;
    const CEntBase* entity = ref ? ResolveDwgDataRef(ref) : nullptr;
    if (!entity) return 0;
    Ctx c;
    c.obj = obj;
    c.z0 = GetRealPropOrZero(obj, &zp::z);
    CBlockInfo info;
    // The height is left at 0 here because Place adds the object's z; setting it in both would
    // raise the body twice.
    info.PushTransform(MakeDwgInsertTransform(ref->offset.x, ref->offset.y, 0, ref->scale));
    Entity(c, info, entity);
    std::vector<Obj3D> prims;
    // Turns each layer's lot into primitives: one mesh for its faces, then its solids, then its
    // lines. The layer cannot be null, as Entity turns back before storing anything without one.
    for (auto& [layer, lot] : c.lots) {
        const SurfaceRecord* surface = layer->GetSurface();
        if (!lot.sizes.empty())
            if (const Obj3D mesh =
                    PolygonMesh3D(static_cast<int32_t>(lot.sizes.size()), lot.sizes.data(),
                                  lot.indices.data(), lot.positions.data())) {
                // The surface goes onto the whole mesh, which is why faces are gathered by layer
                // in the first place.
                ApplySurfaceRecord(mesh, surface);
                prims.push_back(mesh);
            }
        for (const Obj3D solid : lot.solids) {
            ApplySurfaceRecord(solid, surface);
            prims.push_back(solid);
        }
        // The layer's lines share one material of its colour (the foreground's black, where its
        // faces are white).
        State3D* state =
            lot.lines.empty() ? nullptr : NewRgbWordState3D(layer->GetColor().GetRgb());
        for (const Obj3D line : lot.lines) {
            if (state) PutPrimMaterial3D(line, state);
            prims.push_back(line);
        }
    }
    if (count) *count = c.count;
    if (prims.empty()) return 0;
    // A single primitive is returned as it is; a list is made only for two or more. A result of 0
    // means there is nothing to show in 3D.
    if (prims.size() == 1) return prims.front();
    return NewPrimList3D(static_cast<int32_t>(prims.size()), prims.data());
}

intptr_t DwgBlockGet3D(Snapper* obj, int32_t)
{
    return static_cast<intptr_t>(MakeDwgBlockBody3D(obj));
}

Viz3IEntity* MakeDwgEntityViz3I(const CEntBase* entity, double scale)
{
    if (!entity) return nullptr;
    // Runs before the meshes are gathered, so the trace is printed even when the result is null.
    TraceViz3I(entity, 0);
    LayerMeshes layers;
    CBlockInfo walk;
    // Only the scale is applied: the export lies about the block's own origin, wherever the object
    // sits in the plan.
    walk.PushTransform(MakeDwgInsertTransform(0, 0, 0, scale));
    // Goes straight to the entity's shapes and not through Entity, so walls raised from a
    // thickness, cylinders and thin lines are not part of the export.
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
            // The accumulator's faces have four indices counted from 1, and a triangle repeats its
            // third. So 1, 2, 3, 3 becomes a size of 3 with the indices 0, 1, 2.
            const int32_t n = f[3] == f[2] ? 3 : 4;
            sizes.push_back(n);
            for (int32_t k = 0; k < n; k++) indices.push_back(f[size_t(k)] - 1);
        }
        Viz3IEntity* mesh =
            NewViz3IMesh(name.empty() ? nullptr : name.c_str(), int32_t(sizes.size()), sizes.data(),
                         indices.data(), int32_t(m->GetVertices().size()), points.data(), nullptr);
        // A layer whose mesh cannot be made is passed over; the others are still exported.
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
    // Left before the file is opened, so a block without faces does not touch a file already at
    // that path.
    if (!block) return false;
    // The file name settles whether the output is binary or text, and the test below picks the
    // matching printer.
    SetViz3IBinaryByName(path.c_str());
    OpenViz3IFile(path.c_str());
    if (IsViz3IBinary())
        PrintViz3IBinary(block, 0);
    else
        PrintViz3I(block, 0);
    FreeViz3IEntity(block);
    // The block is no longer needed once printed, but success is known only when the file closes:
    // any result other than 1 is reported as failure.
    return CloseViz3IFile() == 1;
}
