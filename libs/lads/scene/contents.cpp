// The contents rings that the export walks read, the properties of primitives, polygons and
// vertices, recomputed normals, triangulation and facets.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "libs/lads/core/controls.h"
#include "libs/lads/scene/scene.h"
#include "libs/lads/scene/store.h"
#include "libs/lads/scene/tessellate.h"

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;

// The source array may be missing or too short, as with a mesh that has no normals or texture, and
// the triple is then zero. Vertex 2, for example, needs at least nine floats.
void Copy3(float* to, const std::vector<float>& from, uint32_t v)
{
    if (from.size() >= size_t(v) * 3 + 3)
        std::memcpy(to, &from[size_t(v) * 3], 3 * sizeof(float));
    else
        to[0] = to[1] = to[2] = 0;
}

// Sums one cross term per edge, including the closing edge that the modulo supplies, so no single
// corner decides the direction and concave outlines work too. The unit square (0,0), (1,0), (1,1),
// (0,1) at z = 0 gives (0, 0, 2). Callers rely on the unnormalized length as an area weight.
Vec3 PlaneNormal(const MeshData& d, size_t at, uint32_t size)
{
    Vec3 n;
    for (uint32_t k = 0; k < size; k++) {
        Vec3 a = d.Position(d.indices[at + k]), b = d.Position(d.indices[at + (k + 1) % size]);
        n = n +
            Vec3 {(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    return n;  // twice the area long
}

// An instance refers either to a list or directly to one primitive. A list entry that is not a
// primitive keeps its place with handle 0, so ring positions match list positions; a single
// primitive becomes a ring of one whose next is itself.
void BuildMemberRing(PrimitiveObject& p)
{
    std::vector<LtHandle> members;
    if (auto* list = Find<PrimitiveListObject>(p.reference.get())) {
        for (auto& m : list->members)
            members.push_back(KindOf(m->get()) == Kind::Primitive ? m->get() : 0);
    } else if (Find<PrimitiveObject>(p.reference.get())) {
        members.push_back(p.reference.get());
    }
    auto& ring = p.contents.members;
    // Sized in full before any address is taken, because growing the vector later would invalidate
    // the next pointers.
    ring.resize(members.size());
    for (size_t i = 0; i < ring.size(); i++) {
        ring[i].primitive = members[i];
        ring[i].next = &ring[(i + 1) % ring.size()];
    }
}

// Checks a pointer handed in by the caller without dereferencing it. Addresses are compared as
// integers because the pointer may not belong to the array at all, and the remainder test rejects
// one that points into the middle of an element.
template <class T> bool InRing(const std::vector<T>& ring, const T* item)
{
    if (ring.empty() || !item) return false;
    auto at = reinterpret_cast<uintptr_t>(item), first = reinterpret_cast<uintptr_t>(ring.data());
    return at >= first && at < first + ring.size() * sizeof(T) && (at - first) % sizeof(T) == 0;
}

}  // namespace

void BuildContents(PrimitiveObject& p)
{
    // Pointers given to callers point into these vectors, so the rings are kept as long as the
    // built flag stands. Building them again makes every pointer given out earlier invalid.
    if (p.contents.built) return;
    p.contents = Contents();
    // Set before the early returns below, so a primitive without a mesh also counts as built, with
    // empty rings.
    p.contents.built = true;
    if (p.shape == Shape::Instance) {
        BuildMemberRing(p);
        return;
    }
    if (!p.mesh) return;
    const MeshData& d = *p.mesh;
    auto& verts = p.contents.vertices;
    verts.resize(d.VertexCount());
    for (uint32_t v = 0; v < verts.size(); v++) {
        LiContentsVertex& cv = verts[v];
        cv.index = v;
        cv.reserved = 0;
        // The modulo closes the ring: three vertices link 0, 1, 2 and back to 0. A walk must
        // therefore stop when it meets its starting element, not at null.
        cv.next = &verts[(v + 1) % verts.size()];
        Copy3(cv.position, d.positions, v);
        Copy3(cv.normal, d.normals, v);
        Copy3(cv.texture, d.texture, v);
    }
    // A polyline offers its vertices only; its polygon ring stays empty.
    if (p.shape == Shape::PolyLine) return;
    auto& polys = p.contents.polygons;
    auto& refs = p.contents.refs;
    // There is one reference per polygon corner, not per vertex, since a shared vertex needs a
    // different successor in each polygon. With sizes 3 and 4, refs 0 to 2 form the first ring and
    // refs 3 to 6 the second.
    refs.resize(d.indices.size());
    polys.resize(d.sizes.size());
    size_t at = 0;
    for (uint32_t i = 0; i < polys.size(); i++) {
        uint32_t size = d.sizes[i];
        LiContentsPolygon& poly = polys[i];
        poly.index = i;
        poly.count = size;
        poly.next = &polys[(i + 1) % polys.size()];
        // An empty polygon has no reference to point to, and at may already equal refs.size()
        // here.
        poly.first = size ? &refs[at] : nullptr;
        for (uint32_t k = 0; k < size; k++) {
            refs[at + k].vertex = &verts[d.indices[at + k]];
            refs[at + k].next = &refs[at + (k + 1) % size];
        }
        Vec3 n = Normalize(PlaneNormal(d, at, size));
        poly.normal[0] = float(n.x), poly.normal[1] = float(n.y), poly.normal[2] = float(n.z);
        at += size;
    }
}

// The contents object records just the primitive's handle; the rings themselves live in the
// primitive. The handle is made on first use and given out again for as long as it still names a
// contents object.
LtHandle GetPrimitiveContents(LtHandle primitive)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return 0;
    if (!Find<ContentsObject>(p->contentsHandle.get())) {
        auto c = std::make_unique<ContentsObject>();
        c->primitive = primitive;
        p->contentsHandle.Adopt(AddObject(Kind::Contents, std::move(c)));
    }
    BuildContents(*p);
    return p->contentsHandle.get();
}

// Gives the byte offset of the link inside an element, which lets a caller follow a ring without
// knowing the structure. A bad handle or an unknown item gives 0.
intptr_t FindContentsOffset(LtHandle contents, uint32_t item)
{
    if (!Find<ContentsObject>(contents)) return 0;
    switch (item) {
    case LI_CONTENTS_NEXT_POLYGON:
        return intptr_t(offsetof(LiContentsPolygon, next));
    case LI_CONTENTS_NEXT_VERTEX:
        return intptr_t(offsetof(LiContentsVertex, next));
    default:
        return 0;
    }
}

LtStatus GetPrimitiveProperty(LtHandle primitive, uint32_t property, void* out)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (!out) return LI_STATUS_INVALID_CALL;
    void* pointer = nullptr;
    switch (property) {
    case LI_PRIM_PROP_FIRST_POLYGON:
        BuildContents(*p);
        pointer = p->contents.polygons.empty() ? nullptr : &p->contents.polygons[0];
        break;
    case LI_PRIM_PROP_FIRST_VERTEX:
        BuildContents(*p);
        pointer = p->contents.vertices.empty() ? nullptr : &p->contents.vertices[0];
        break;
    case LI_PRIM_PROP_MEMBERS:
        // Made anew each time, so that it shows the members as they are now.
        if (p->shape == Shape::Instance) {
            // The storage is refilled or replaced here, so member pointers from an earlier enquiry
            // must not be kept.
            p->contents.members.clear();
            BuildMemberRing(*p);
        }
        pointer = p->contents.members.empty() ? nullptr : &p->contents.members[0];
        break;
    case LI_PRIM_PROP_FACETS: {
        // Answers a handle rather than a pointer, hence its own copy and return. It is 0 if no
        // facets were made or the stored handle no longer names a primitive.
        LtHandle f = KindOf(p->facets.get()) == Kind::Primitive ? p->facets.get() : 0;
        std::memcpy(out, &f, sizeof f);
        return LI_STATUS_OK;
    }
    default:
        return LI_STATUS_UNSUPPORTED;
    }
    std::memcpy(out, &pointer, sizeof pointer);
    return LI_STATUS_OK;
}

LtStatus GetPolygonProperty(LtHandle primitive, const LiContentsPolygon* polygon, uint32_t property,
                            void* out)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (property != LI_POLY_PROP_FIRST_VERTEX_REF) return LI_STATUS_UNSUPPORTED;
    // The polygon is read only after it is known to lie in this primitive's current ring. Nothing
    // is built here, so the call fails until the contents have been built.
    if (!out || !InRing(p->contents.polygons, polygon)) return LI_STATUS_INVALID_CALL;
    const LiContentsVertexRef* first = polygon->first;
    std::memcpy(out, &first, sizeof first);
    return LI_STATUS_OK;
}

LtStatus GetVertexProperty(LtHandle primitive, const LiContentsVertex* vertex, uint32_t property,
                           void* out)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    const float* from;
    switch (property) {
    case LI_VERTEX_POSITION:
        from = vertex ? vertex->position : nullptr;
        break;
    case LI_VERTEX_NORMAL:
        from = vertex ? vertex->normal : nullptr;
        break;
    case LI_VERTEX_TEXTURE:
        from = vertex ? vertex->texture : nullptr;
        break;
    default:
        return LI_STATUS_UNSUPPORTED;
    }
    // Up to this point only addresses inside the vertex were formed; its memory is first read by
    // the copy below, after this check.
    if (!out || !InRing(p->contents.vertices, vertex)) return LI_STATUS_INVALID_CALL;
    std::memcpy(out, from, 3 * sizeof(float));
    return LI_STATUS_OK;
}

// Normals by corner: the area-weighted planes of the polygons around the corner's vertex (only
// those within the crease angle of the corner's own polygon when creases are kept); a vertex
// whose corners get different normals becomes one vertex per normal.
void RecomputeNormals(MeshData& d, bool creases, double creaseDegrees)
{
    const uint32_t nv = d.VertexCount();
    std::vector<Vec3> planes(d.sizes.size());
    std::vector<uint32_t> polygonOf(d.indices.size());
    std::vector<std::vector<uint32_t>> polygonsAt(nv);
    size_t at = 0;
    for (uint32_t i = 0; i < d.sizes.size(); i++) {
        planes[i] = PlaneNormal(d, at, d.sizes[i]);
        for (uint32_t k = 0; k < d.sizes[i]; k++) {
            polygonOf[at + k] = i;
            auto& around = polygonsAt[d.indices[at + k]];
            // Polygons are visited in ascending order, so comparing with the last entry is enough
            // to list each one once. A polygon that uses a vertex twice would otherwise add its
            // weight twice.
            if (around.empty() || around.back() != i) around.push_back(i);
        }
        at += d.sizes[i];
    }
    // Angles are compared through their cosines. At 60 degrees the limit is 0.5: a neighbour
    // turned by 45 degrees (0.71) is smoothed in, one turned by 90 (0) is not.
    const double cosCrease = std::cos(std::clamp(creaseDegrees, 0.0, 180.0) * kPi / 180);
    MeshData out;
    out.sizes = d.sizes;
    out.indices.resize(d.indices.size());
    // Per original vertex, the normals given out so far and the new vertex of each.
    std::vector<std::vector<std::pair<Vec3, uint32_t>>> made(nv);
    for (size_t c = 0; c < d.indices.size(); c++) {
        uint32_t v = d.indices[c];
        Vec3 own = Normalize(planes[polygonOf[c]]), sum;
        for (uint32_t q : polygonsAt[v]) {
            Vec3 nq = Normalize(planes[q]);
            // Unit normals decide who takes part, but the unnormalized plane is summed, which
            // gives the area weighting. The corner's own polygon always counts, and the small
            // tolerance keeps rounding from excluding planes exactly at the limit.
            if (!creases || q == polygonOf[c] || Dot(own, nq) >= cosCrease - 1e-12)
                sum = sum + planes[q];
        }
        Vec3 n = Normalize(sum);
        // Opposed planes can cancel out, as on a sheet whose front and back share vertices; the
        // corner then takes its own polygon's normal.
        if (Length(n) == 0) n = own;
        uint32_t index = UINT32_MAX;
        for (auto& [normal, made_v] : made[v])
            if (Length(normal - n) < 1e-6) index = made_v;
        // No earlier corner of this vertex had this normal, so a new vertex is made. A cube with
        // eight shared vertices and a 30 degree crease ends up with 24, three per corner.
        if (index == UINT32_MAX) {
            index = out.VertexCount();
            made[v].push_back({n, index});
            for (int k = 0; k < 3; k++) out.positions.push_back(d.positions[3 * v + k]);
            out.normals.push_back(float(n.x));
            out.normals.push_back(float(n.y));
            out.normals.push_back(float(n.z));
            if (!d.texture.empty())
                for (int k = 0; k < 3; k++) out.texture.push_back(d.texture[3 * v + k]);
        }
        out.indices[c] = index;
    }
    // Vertices no polygon uses keep their place at the end, with no normal of their own.
    for (uint32_t v = 0; v < nv; v++)
        if (polygonsAt[v].empty()) {
            for (int k = 0; k < 3; k++) {
                out.positions.push_back(d.positions[3 * v + k]);
                out.normals.push_back(0);
                if (!d.texture.empty()) out.texture.push_back(d.texture[3 * v + k]);
            }
        }
    // Replaced only now, because the loops above still read the old arrays.
    d = std::move(out);
}

// The vertex is merely checked, and null is accepted; the normals of the whole mesh are recomputed
// either way. Since vertices may be split and renumbered, the old contents no longer describe the
// mesh.
LtStatus ResetVertexProperty(LtHandle primitive, const LiContentsVertex* vertex, uint32_t property)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (property != LI_VERTEX_NORMAL) return LI_STATUS_UNSUPPORTED;
    if (!p->mesh || p->shape == Shape::PolyLine) return LI_STATUS_INVALID_CALL;
    if (vertex && !InRing(p->contents.vertices, vertex)) return LI_STATUS_INVALID_CALL;
    // Works on a copy, so any other holder of the shared mesh keeps the old one unchanged.
    auto mesh = std::make_shared<MeshData>(*p->mesh);
    RecomputeNormals(*mesh, (ControlInt(LI_CONTROL_CREASE_MASK) & 4) != 0,
                     ControlDouble(LI_CONTROL_CREASE_ANGLE));
    p->mesh = std::move(mesh);
    p->Changed();
    return LI_STATUS_OK;
}

// Rewrites only sizes and indices; the vertices and their order stay as they were. A polyline
// succeeds untouched, while shapes other than polygons and meshes are refused.
LtStatus Triangulate(LtHandle primitive, uint32_t)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (p->shape == Shape::PolyLine) return LI_STATUS_OK;
    if (p->shape != Shape::Polygon && p->shape != Shape::Mesh) return LI_STATUS_INVALID_CALL;
    const MeshData& d = *p->mesh;
    auto mesh = std::make_shared<MeshData>(d);
    mesh->sizes.clear();
    mesh->indices.clear();
    size_t at = 0;
    std::vector<Vec3> corners;
    for (uint32_t size : d.sizes) {
        corners.clear();
        for (uint32_t k = 0; k < size; k++) corners.push_back(d.Position(d.indices[at + k]));
        for (const Corner3& t : TriangulatePolygon(corners)) {
            mesh->sizes.push_back(3);
            // Triangle corners count from the polygon's own start. For a polygon starting at 3,
            // the triangle (0, 2, 3) takes indices 3, 5 and 6.
            for (uint32_t k : {t.a, t.b, t.c}) mesh->indices.push_back(d.indices[at + k]);
        }
        at += size;
    }
    // This may free the mesh that d refers to, so d must not be used after it.
    p->mesh = std::move(mesh);
    p->Changed();
    return LI_STATUS_OK;
}

// Leaves the primitive's own shape alone and stores the tessellation as a separate mesh primitive,
// which LI_PRIM_PROP_FACETS then answers.
LtStatus CreateFacets(LtHandle primitive, LtHandle refinement)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    FacetCriteria criteria;
    if (refinement) {
        auto* r = Find<RefinementObject>(refinement);
        if (!r) return BadHandle();
        criteria = r->criteria;
    } else {
        criteria = CurrentCriteria();
    }
    if (p->shape == Shape::Instance) return LI_STATUS_INVALID_CALL;
    // Something without a surface is no error: the call succeeds and p->facets stays as it was.
    if (!p->IsSurface()) return LI_STATUS_OK;
    LocalMesh local;
    Tessellate(*p, criteria, 0, &local);
    auto mesh = std::make_shared<MeshData>();
    for (size_t v = 0; v < local.positions.size(); v++) {
        // Vertices are copied in order, so the triangle indices below carry over unchanged.
        // Missing normals become zero, and the two texture coordinates are padded with a third of
        // 0.
        Vec3 pos = local.positions[v], n = local.normals.empty() ? Vec3 {} : local.normals[v];
        for (double x : {pos.x, pos.y, pos.z}) mesh->positions.push_back(float(x));
        for (double x : {n.x, n.y, n.z}) mesh->normals.push_back(float(x));
        mesh->texture.push_back(float(local.uv[v].x));
        mesh->texture.push_back(float(local.uv[v].y));
        mesh->texture.push_back(0);
    }
    for (const Corner3& t : local.triangles) {
        mesh->sizes.push_back(3);
        mesh->indices.insert(mesh->indices.end(), {t.a, t.b, t.c});
    }
    auto facets = std::make_unique<PrimitiveObject>();
    facets->shape = Shape::Mesh;
    facets->mesh = std::move(mesh);
    facets->material.Hold(p->material.get());
    facets->transform.Hold(p->transform.get());
    facets->textureSpace.Hold(p->textureSpace.get());
    facets->sidedness = p->sidedness;
    facets->shadowCast = p->shadowCast;
    LtHandle h = AddObject(Kind::Primitive, std::move(facets));
    // Returning before p->facets is touched keeps any earlier facets in place when the new object
    // could not be added.
    if (!h) return LI_STATUS_MEMORY;
    p->facets.Adopt(h);
    return LI_STATUS_OK;
}

}  // namespace lads
