// The bodies of the default route's export: each object's 3D shape, built at kDwgBodyQuality
// (its finishes on), faceted and walked by the 3D kernel's export walk, becomes polyface meshes
// in the object's block, in the block's own coordinates (the object's place and turn taken out,
// the plan's y and the kernel's z turned up), on a layer of its material or on "Ostravend 3D". A
// part met more than once in the shapes (or one that names its block) is written once per layer
// into a block of its own ("*U", or its name), which the blocks that hold it insert.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kernel/basic/cstr.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/dwgdirect/block.h"
#include "kernel/custom/dwgdirect/ent/blockref.h"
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

// Where an insert puts its block: what the insert record carries.
struct Placement {
    CPoint3D position, scale, normal;
    double rotation = 0;
};

// A block being filled: the faces of its bodies, kept until it is done, and the inserts of the
// shared parts it holds, which go in after its meshes (some readers stop reading a block at its
// first insert).
struct Target {
    CBlock* block = nullptr;
    std::vector<WalkedFace> pending;
    std::vector<std::pair<CBlock*, std::pair<DwgHandle, Placement>>> inserts;
};

struct Bodies : FacetWalker {
    CRoot* root = nullptr;
    const std::map<Snapper*, CBlock*>* blocks = nullptr;
    DwgHandle defaultLayer = 0;
    std::vector<DwgHandle> layers;
    std::vector<Target> targets;  // the block being filled on top
    // How often each part is met below the objects' shapes, counted before anything is written.
    std::map<Obj3D, int32_t> uses;
    // The block made for a part on a layer.
    std::map<std::pair<Obj3D, DwgHandle>, CBlock*> shared;
    // The layer of each material met, with the names it was found by: its name is made (a
    // format scan) and looked up once per material, not once per primitive.
    struct MaterialSeen {
        std::string package, name;
        DwgHandle layer = 0;
    };
    std::unordered_map<const State3D*, MaterialSeen> materials;
    int32_t made = 0;
};

Bodies* Of(PrimExporter3D* e) { return static_cast<Bodies*>(e); }

DwgHandle MaterialLayer(Bodies* x, Obj3D primitive)
{
    if (HasDefaultMaterial3D(primitive)) return 0;
    rgb colour = 0;
    if (!GetPrimRGB3D(primitive, &colour)) return 0;
    const State3D* state = GetPrimState3D(primitive);
    const char* package = state && state->package ? state->package : "";
    const char* label = state && state->name ? state->name : "";
    // A state is known by its address while its names stay the same (the walk may free one and
    // make another in its place).
    Bodies::MaterialSeen& seen = x->materials[state];
    if (seen.layer && seen.package == package && seen.name == label) return seen.layer;
    const std::string name = MaterialLayerName(package, label);
    CLayer* l = x->root->FindLayer(name.c_str());
    if (!l) {
        const CLineType* cont = x->root->FindLineType("Continuous");
        l = new CLayer(name.c_str(), cont ? cont->GetHandle() : 0, x->root, x->root->NewHandle());
        l->SetColor(CColor(colour));
        x->root->AddLayer(l);
    }
    seen = {package, label, l->GetHandle()};
    return seen.layer;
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

void CountUses(Bodies* x, Obj3D primitive)
{
    // A part's members are counted on its first meeting only: each copy of it holds the same.
    if (++x->uses[primitive] != 1) return;
    pseq* members = GetPrimChildren3D(primitive);
    for (int i = members->first; i <= members->last; ++i)
        CountUses(x, PrimOfPtr(members->cells[i]));
    DeleteSeq(members);
}

// The insert that places a block by the transform: turned about the drawing's z and scaled along
// the block's axes (a negative scale turns an axis over), its normal the drawing's z, so that its
// insertion point reads the same in every reader. False for a transform an insert of that kind
// cannot carry (a tilt, a skew, a mirror): such a part is written in place.
bool PlacementOf(const M& w, Placement* out)
{
    const double size = std::fmax(
        1.0, std::fmax(std::fabs(w[0]) + std::fabs(w[1]), std::fabs(w[4]) + std::fabs(w[5])));
    const double slack = 1e-9 * std::fmax(size, std::fabs(w[10]));
    if (std::fabs(w[2]) > slack || std::fabs(w[6]) > slack || std::fabs(w[8]) > slack ||
        std::fabs(w[9]) > slack)
        return false;
    const double sx = std::hypot(w[0], w[1]);
    if (sx < 1e-12) return false;
    const double a = std::atan2(w[1], w[0]), c = std::cos(a), s = std::sin(a);
    const double sy = -w[4] * s + w[5] * c, sz = w[10];
    if (sx * sy * sz <= 0) return false;
    // The turn and the scales must give the transform back.
    if (std::fabs(-sy * s - w[4]) > slack || std::fabs(sy * c - w[5]) > slack) return false;
    out->position = CPoint3D(w[12], w[13], w[14]);
    out->scale = CPoint3D(sx, sy, sz);
    out->normal = CPoint3D(0, 0, 1);
    out->rotation = a;
    return true;
}

// The block's faces into its meshes, one builder per layer, then the inserts it holds.
void Finish(Bodies* x, Target& t)
{
    // Each body wound outward.
    WindOutward(&t.pending);
    x->made += WriteDwgFaces(x->root, t.block, t.pending);
    for (const auto& [block, placed] : t.inserts) {
        const Placement& p = placed.second;
        t.block->AddEntity(new CEntBlockRef(block->GetHandle(), p.position, p.scale, p.normal,
                                            p.rotation, placed.first, 0, t.block,
                                            x->root->NewHandle()));
    }
}

// A part met more than once, or one that names its block, goes into its block (made and filled
// on the first meeting on that layer) and the current block inserts it; false when it is written
// in place.
bool InsertShared(Bodies* x, Obj3D primitive, const M& world, DwgHandle layer)
{
    CStr name;
    const bool named = GetPrimAttribute3D(primitive, "DwgBlockName", &name) && *name;
    auto use = x->uses.find(primitive);
    if (!named && (use == x->uses.end() || use->second < 2)) return false;
    Placement placement;
    if (!PlacementOf(world, &placement)) return false;
    const auto key = std::make_pair(primitive, layer);
    CBlock* block = nullptr;
    auto found = x->shared.find(key);
    if (found != x->shared.end()) {
        block = found->second;
    } else {
        block = named ? x->root->FindBlock(name) : nullptr;
        const bool fill = !block;
        if (fill) {
            block = new CBlock(named ? static_cast<const char*>(name) : "*U", "", CPoint3D(0, 0, 0),
                               x->root, x->root->NewHandle());
            x->root->AddBlock(block);
        }
        x->shared[key] = block;
        if (fill) {
            x->targets.push_back(Target {block, {}, {}});
            WalkPrimAt(x, primitive, kRowIdentity);
            Finish(x, x->targets.back());
            x->targets.pop_back();
        }
    }
    x->targets.back().inserts.push_back({block, {layer, placement}});
    return true;
}

void Primitive(PrimExporter3D* e, Obj3D primitive)
{
    Bodies* x = Of(e);
    const bool top = x->matrices.empty();
    M parent = kRowIdentity;
    if (top) {
        Snapper* owner = GetPrimOwner3D(primitive);
        auto it = owner ? x->blocks->find(owner) : x->blocks->end();
        if (it == x->blocks->end()) return;
        x->targets.push_back(Target {it->second, {}, {}});
        parent = IntoBlock(owner);
    } else {
        parent = x->matrices.back();
    }
    const M world = PrimWorldMatrix(x, primitive, parent);
    DwgHandle layer = MaterialLayer(x, primitive);
    if (!layer) layer = x->layers.empty() ? x->defaultLayer : x->layers.back();
    x->layers.push_back(layer);
    if (top || !InsertShared(x, primitive, world, layer)) WalkPrimAt(x, primitive, world);
    x->layers.pop_back();
    if (top) {
        Finish(x, x->targets.back());
        x->targets.pop_back();
    }
}

void Polygon(PrimExporter3D* e, const LiContentsPolygon* polygon)
{
    Bodies* x = Of(e);
    WalkPolygonCorners(x, polygon);
    if (x->corners.size() < 3 || x->targets.empty()) return;
    x->targets.back().pending.push_back(
        {x->primitives.back(), x->corners, int64_t(x->layers.back())});
}

// The objects' shapes: how often each part below them is met, then the walk.
void Shapes(PrimExporter3D* e, pseq* shapes)
{
    Bodies* x = Of(e);
    for (int i = shapes->first; i <= shapes->last; ++i) {
        pseq* members = GetPrimChildren3D(PrimOfPtr(shapes->cells[i]));
        for (int j = members->first; j <= members->last; ++j)
            CountUses(x, PrimOfPtr(members->cells[j]));
        DeleteSeq(members);
    }
    e->ops->walkSeq(e, shapes);
}

using Corner = std::array<double, 3>;

double Distance(const Corner& a, const Corner& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

bool SamePoint(const Corner& a, const Corner& b)
{
    const double size =
        std::fmax(1.0, std::fmax(std::fabs(a[0]), std::fmax(std::fabs(a[1]), std::fabs(a[2]))));
    return Distance(a, b) <= 1e-9 * size;
}

// Whether the triangle encloses no area: its sides' cross product nothing beside their lengths.
bool NoArea(const Corner& a, const Corner& b, const Corner& c)
{
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double x = u[1] * v[2] - u[2] * v[1], y = u[2] * v[0] - u[0] * v[2],
                 z = u[0] * v[1] - u[1] * v[0];
    return std::sqrt(x * x + y * y + z * z) <= 1e-9 * Distance(a, b) * Distance(a, c);
}

}  // namespace

int32_t WriteDwgFaces(CRoot* root, CBlock* block, const std::vector<WalkedFace>& faces)
{
    const std::vector<uint32_t> inner = InnerFacetEdges(faces);
    std::map<DwgHandle, DwgMeshBuilder> meshes;
    // Triangle (0, i-1, i) of a face's fan: its first and last edges are the polygon's own only
    // at the fan's ends, diagonals otherwise.
    struct Triangle {
        size_t i;
        uint32_t hidden;
        bool flat;
    };
    // One set of buffers for all the faces: the heap gets a few blocks, not three a face.
    std::vector<Corner> at;
    std::vector<uint32_t> cut;
    std::vector<Triangle> fan;
    // The triangles first, so that each mesh is made with room for all of its own: meshes
    // grown triangle by triangle left the heap full of freed pieces that every later request
    // searched, and the export of thousands of bodies grew with the square.
    struct Made {
        DwgMeshBuilder* mesh;
        CPoint3D p[3];
        uint32_t hidden;
    };
    std::vector<Made> triangles;
    size_t most = 0;
    for (const WalkedFace& w : faces) most += w.corners.size() > 2 ? w.corners.size() - 2 : 0;
    triangles.reserve(most);
    for (size_t f = 0; f < faces.size(); f++) {
        const WalkedFace& w = faces[f];
        const DwgHandle layer = DwgHandle(w.tag);
        auto it = meshes.find(layer);
        if (it == meshes.end())
            it = meshes.emplace(layer, DwgMeshBuilder {root, block, layer, nullptr, {}, 0}).first;
        // The corners without repeats (a corner on the one before it starts an edge of no
        // length), each with whether the edge from it is hidden (it only cuts a flat face).
        at.clear();
        cut.clear();
        for (size_t i = 0; i < w.corners.size(); i++) {
            const uint32_t hides = i < 32 && (inner[f] >> i & 1) ? 1u : 0u;
            if (!at.empty() && SamePoint(at.back(), w.corners[i])) {
                cut.back() = hides;
                continue;
            }
            at.push_back(w.corners[i]);
            cut.push_back(hides);
        }
        while (at.size() > 1 && SamePoint(at.back(), at.front())) at.pop_back(), cut.pop_back();
        const size_t n = at.size();
        if (n < 3) continue;
        fan.clear();
        for (size_t i = 2; i < n; i++)
            fan.push_back(
                {i, (i > 2 ? 1u : cut[0]) | cut[i - 1] << 1 | (i + 1 < n ? 4u : cut[n - 1] << 2),
                 NoArea(at[0], at[i - 1], at[i])});
        // A triangle of no area is left out; an edge of the outline it showed lies along the
        // diagonal it shares with its neighbour, which shows it instead.
        for (size_t k = 0; k < fan.size(); k++) {
            if (!fan[k].flat || (fan[k].hidden & 7) == 7) continue;
            if (k + 1 < fan.size())
                fan[k + 1].hidden &= ~1u;
            else if (k > 0)
                fan[k - 1].hidden &= ~4u;
        }
        for (const Triangle& t : fan) {
            if (t.flat) continue;
            auto point = [&](size_t i) { return CPoint3D(at[i][0], at[i][1], at[i][2]); };
            triangles.push_back({&it->second, {point(0), point(t.i - 1), point(t.i)}, t.hidden});
            it->second.coming++;
        }
    }
    // Into the meshes in the faces' order, each mesh counting the triangles it is to hold.
    for (const Made& t : triangles) t.mesh->AddTriangle(t.p[0], t.p[1], t.p[2], t.hidden);
    int32_t made = 0;
    for (auto& [l, b] : meshes) made += int32_t(b.made.size());
    return made;
}

int32_t ExportDwgBodies(CRoot* root, const std::map<Snapper*, CBlock*>& blocks,
                        const DwgExportFrame&)
{
    static const PrimVisitorOps3D ops = [] {
        PrimVisitorOps3D o = FacetWalkOps(Primitive, Polygon);
        o.exportSeq = Shapes;
        return o;
    }();
    Bodies bodies;
    bodies.ops = &ops;
    bodies.root = root;
    bodies.blocks = &blocks;
    const CLayer* layer = root->FindLayer(kDwgLayer3D);
    bodies.defaultLayer = layer ? layer->GetHandle() : 0;
    HashTable* set = NewHash(64);
    for (const auto& [obj, block] : blocks) PutHashSet(set, intptr_t(obj));
    RunFacetWalk(&bodies, set, kDwgBodyQuality);
    DeleteHash(set);
    return bodies.made;
}
