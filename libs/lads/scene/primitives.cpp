// Making primitives and setting what they carry: geometry from the caller's arrays, the analytic
// shapes, instances, sections, trimming, material, transform, texture space, sidedness, shadows.
#include <cmath>

#include "libs/lads/scene/scene.h"
#include "libs/lads/scene/store.h"

namespace lads {
namespace {

// Stops at the first NaN or infinity. The caller vouches that p holds n floats, since the length
// cannot be checked here.
bool FiniteArray(const float* p, size_t n)
{
    for (size_t i = 0; i < n; i++)
        if (!std::isfinite(p[i])) return false;
    return true;
}

// A null pointer leaves out untouched, but a point that is not finite has already been written
// when false comes back, so callers drop the result on failure.
bool ReadPoint(const double* p, Vec3* out)
{
    if (!p) return false;
    *out = Vec3::Of(p);
    return Finite(*out);
}

// Copies the vertex arrays of a primitive's properties; false for a bad property.
bool ReadVertexData(uint32_t vertexCount, uint32_t propertyCount, const uint32_t* properties,
                    const LiTypedValue* values, MeshData* mesh)
{
    // With no vertices or no properties there could be no positions, which the last check here
    // demands.
    if (vertexCount == 0 || propertyCount == 0 || !properties || !values) return false;
    // Three floats a vertex for each array, texture coordinates included; 4 vertices mean 12
    // floats read from each pointer. The widening to size_t comes before the multiplication, so
    // the product is not formed in 32 bits.
    const size_t n = size_t(vertexCount) * 3;
    for (uint32_t i = 0; i < propertyCount; i++) {
        const LiTypedValue& v = values[i];
        if (v.type != LI_TYPE_ARRAY || !v.value.pointer) return false;
        const float* a = static_cast<const float*>(v.value.pointer);
        if (!FiniteArray(a, n)) return false;
        // The arrays are copied by assign, so a property named twice ends with its later array. On
        // a failure mesh may be partly filled, and the creators then throw it away.
        std::vector<float>* target;
        switch (properties[i]) {
        case LI_VERTEX_POSITION:
            target = &mesh->positions;
            break;
        case LI_VERTEX_NORMAL:
            target = &mesh->normals;
            break;
        case LI_VERTEX_TEXTURE:
            target = &mesh->texture;
            break;
        default:
            return false;
        }
        target->assign(a, a + n);
    }
    // Positions are required, while normals and texture coordinates may be missing. As n is above
    // zero here, an empty vector can only mean that the property was not given.
    return !mesh->positions.empty();
}

// The common last step of creation. The new primitive takes its own reference on the default
// material, and its ownership passes to the handle table. Callers have checked IsInstalled before
// coming here, as the default material belongs to the scene state.
LtHandle AddPrimitive(std::unique_ptr<PrimitiveObject> p)
{
    p->material.Hold(Scene().defaultMaterial);
    return AddObject(Kind::Primitive, std::move(p));
}

LtHandle AddShape(Shape shape, const ShapeData& data)
{
    // The check stands here for the analytic shapes, whose creators validate their numbers first
    // and leave this to the shared path.
    if (!IsInstalled()) return 0;
    auto p = std::make_unique<PrimitiveObject>();
    p->shape = shape;
    p->data = data;
    return AddPrimitive(std::move(p));
}

}  // namespace

// Used when a handle does not resolve to the kind wanted, which is also what happens while nothing
// is installed; the test tells the two cases apart.
LtStatus BadHandle() { return IsInstalled() ? LI_STATUS_INVALID_CALL : LI_STATUS_NOT_INITIALISED; }

uint32_t PrimitiveObject::Type() const
{
    switch (shape) {
    case Shape::Polygon:
        return LI_PRIM_TYPE_POLYGON;
    case Shape::PolyLine:
        return LI_PRIM_TYPE_POLYLINE;
    case Shape::Mesh:
        return LI_PRIM_TYPE_MESH;
    case Shape::Instance:
        // Decided when asked, from what the instance refers to: a list makes it a group, anything
        // else an instance.
        return KindOf(reference.get()) == Kind::PrimitiveList ? LI_PRIM_TYPE_GROUP
                                                              : LI_PRIM_TYPE_INSTANCE;
    default:
        return LI_PRIM_TYPE_SURFACE;
    }
}

LtHandle CreatePolygon(uint32_t vertexCount, uint32_t propertyCount, const uint32_t* properties,
                       const LiTypedValue* values)
{
    if (!IsInstalled()) return 0;
    auto mesh = std::make_shared<MeshData>();
    if (!ReadVertexData(vertexCount, propertyCount, properties, values, mesh.get())) return 0;
    // Stored as a mesh of one polygon, so that the tessellator can treat both alike: 4 vertices
    // give sizes {4} and indices {0, 1, 2, 3}.
    mesh->sizes.push_back(vertexCount);
    for (uint32_t i = 0; i < vertexCount; i++) mesh->indices.push_back(i);
    auto p = std::make_unique<PrimitiveObject>();
    p->shape = Shape::Polygon;
    p->mesh = std::move(mesh);
    return AddPrimitive(std::move(p));
}

LtHandle CreatePolyLine(uint32_t vertexCount, uint32_t propertyCount, const uint32_t* properties,
                        const LiTypedValue* values)
{
    if (!IsInstalled()) return 0;
    auto mesh = std::make_shared<MeshData>();
    if (!ReadVertexData(vertexCount, propertyCount, properties, values, mesh.get())) return 0;
    // Sizes and indices stay empty: the line runs through the vertices in stored order.
    auto p = std::make_unique<PrimitiveObject>();
    p->shape = Shape::PolyLine;
    p->mesh = std::move(mesh);
    return AddPrimitive(std::move(p));
}

LtHandle CreateMesh(uint32_t polygonCount, const uint32_t* sizes, const uint32_t* indices,
                    uint32_t vertexCount, uint32_t propertyCount, const uint32_t* properties,
                    const LiTypedValue* values)
{
    if (!IsInstalled() || polygonCount == 0 || !sizes || !indices) return 0;
    auto mesh = std::make_shared<MeshData>();
    if (!ReadVertexData(vertexCount, propertyCount, properties, values, mesh.get())) return 0;
    // Summed in 64 bits so that large sizes cannot wrap past the limit below. Two sizes of
    // 0x80000000 add up to 0x100000000, which 32 bits would show as 0.
    uint64_t total = 0;
    for (uint32_t i = 0; i < polygonCount; i++) total += sizes[i];
    // No mesh of more corners than a 32-bit index list can hold.
    if (total == 0 || total > 0x3FFFFFFF) return 0;
    // The copies come after the limit on total, which bounds how much is read from indices and
    // allocated.
    mesh->sizes.assign(sizes, sizes + polygonCount);
    mesh->indices.assign(indices, indices + total);
    // MeshData::Position does no bounds check, so an index past the vertices has to be refused
    // here. Nothing has been added to the table yet, and the mesh is freed on return.
    for (uint32_t index : mesh->indices)
        if (index >= vertexCount) return 0;
    auto p = std::make_unique<PrimitiveObject>();
    p->shape = Shape::Mesh;
    p->mesh = std::move(mesh);
    return AddPrimitive(std::move(p));
}

LtHandle CreatePatch(const double* p00, const double* p01, const double* p10, const double* p11)
{
    ShapeData d;
    // The order matters: the tessellator reads p[1] as the corner at u = 0, v = 1 and p[2] as the
    // one at u = 1, v = 0.
    if (!ReadPoint(p00, &d.p[0]) || !ReadPoint(p01, &d.p[1]) || !ReadPoint(p10, &d.p[2]) ||
        !ReadPoint(p11, &d.p[3]))
        return 0;
    return AddShape(Shape::Patch, d);
}

LtHandle CreateDisk(const double* centre, const double* normal, double inner, double outer)
{
    ShapeData d;
    Vec3 n;
    // A normal of length zero has no direction to normalize.
    if (!ReadPoint(centre, &d.p[0]) || !ReadPoint(normal, &n) || Length(n) == 0) return 0;
    // The comparisons are negated so that a NaN, for which each comparison is false, is refused as
    // well. A finite outer above inner also makes inner finite.
    if (!(inner >= 0) || !(outer > 0) || !(outer > inner) || !std::isfinite(outer)) return 0;
    d.axis = Normalize(n);
    d.r1 = inner;
    d.r2 = outer;
    return AddShape(Shape::Disk, d);
}

LtHandle CreateSphere(const double* centre, double radius)
{
    ShapeData d;
    // Infinity passes the test against zero, hence the separate finite check.
    if (!ReadPoint(centre, &d.p[0]) || !(radius > 0) || !std::isfinite(radius)) return 0;
    d.r1 = radius;
    return AddShape(Shape::Sphere, d);
}

LtHandle CreateCylinder(const double* base, const double* top, double radius)
{
    ShapeData d;
    if (!ReadPoint(base, &d.p[0]) || !ReadPoint(top, &d.p[1]) || !(radius > 0) ||
        !std::isfinite(radius))
        return 0;
    // The height is not stored: it is measured again from p[0] and p[1] when the cylinder is
    // tessellated, so both points must be kept along with the unit axis.
    Vec3 axis = d.p[1] - d.p[0];
    if (Length(axis) == 0) return 0;
    d.axis = Normalize(axis);
    d.r1 = radius;
    Vec3 v;
    // Picks a start direction across the axis for the whole turn. The second direction is dropped
    // because the tessellator gets it as the cross product of axis and start.
    Basis(d.axis, &d.start, &v);
    return AddShape(Shape::Cylinder, d);
}

LtHandle CreateTorus(const double* centre, const double* axis, double major, double minor)
{
    ShapeData d;
    Vec3 a;
    if (!ReadPoint(centre, &d.p[0]) || !ReadPoint(axis, &a) || Length(a) == 0) return 0;
    // A major radius of 0 is accepted, but the tube itself must have some thickness.
    if (!(major >= 0) || !(minor > 0) || !std::isfinite(major) || !std::isfinite(minor)) return 0;
    d.axis = Normalize(a);
    d.r1 = major;
    d.r2 = minor;
    Vec3 v;
    Basis(d.axis, &d.start, &v);
    return AddShape(Shape::Torus, d);
}

LtHandle CreateInstance(LtHandle primitiveOrList)
{
    if (!IsInstalled()) return 0;
    Kind k = KindOf(primitiveOrList);
    if (k != Kind::Primitive && k != Kind::PrimitiveList) return 0;
    auto p = std::make_unique<PrimitiveObject>();
    p->shape = Shape::Instance;
    // The instance holds a reference to the original and copies no geometry.
    p->reference.Hold(primitiveOrList);
    return AddPrimitive(std::move(p));
}

namespace {

// A section's start direction: across the axis, from the direction given.
bool SectionStart(const PrimitiveObject& p, const float* start, Vec3* out)
{
    if (!start || !FiniteArray(start, 3)) return false;
    Vec3 s = Vec3::Of(start);
    // Takes away the part of the direction that runs along the axis. With axis (0, 0, 1) and start
    // (1, 0, 5), the dot product is 5 and (1, 0, 0) remains.
    Vec3 across = s - p.data.axis * Dot(s, p.data.axis);
    // A start nearly parallel to the axis leaves only rounding noise to normalize. The tolerance
    // grows with the length of s and stays at 1e-9 for vectors shorter than 1.
    if (Length(across) < 1e-9 * std::max(1.0, Length(s))) return false;
    *out = Normalize(across);
    return true;
}

// Degrees, above 0 and up to a whole turn; 360 itself is accepted and makes the surface close on
// itself when tessellated.
bool AngleOk(double a) { return std::isfinite(a) && a > 0 && a <= 360; }

}  // namespace

LtStatus SectionCylinder(LtHandle primitive, const float* start, double angle)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (p->shape != Shape::Cylinder) return LI_STATUS_INVALID_CALL;
    Vec3 s;
    // The checks come before the first write, so a failed call leaves the earlier section as it
    // was.
    if (!SectionStart(*p, start, &s) || !AngleOk(angle)) return LI_STATUS_FAIL;
    p->data.sectioned = true;
    p->data.start = s;
    p->data.sweep = angle;
    p->Changed();
    return LI_STATUS_OK;
}

LtStatus SectionTorus(LtHandle primitive, const float* start, double sweep, double tubeFrom,
                      double tubeTo)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (p->shape != Shape::Torus) return LI_STATUS_INVALID_CALL;
    Vec3 s;
    // The tube's range is judged by its extent, not by its ends, so tubeFrom may be negative: -90
    // to 90 is an extent of 180 and gives the half facing away from the axis.
    if (!SectionStart(*p, start, &s) || !AngleOk(sweep) || !std::isfinite(tubeFrom) ||
        !std::isfinite(tubeTo) || !AngleOk(tubeTo - tubeFrom))
        return LI_STATUS_FAIL;
    p->data.sectioned = true;
    p->data.start = s;
    p->data.sweep = sweep;
    p->data.tubeFrom = tubeFrom;
    p->data.tubeTo = tubeTo;
    p->Changed();
    return LI_STATUS_OK;
}

LtStatus LinearTrimming(LtHandle primitive, uint32_t loopCount, const uint32_t* counts,
                        const double* uv)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (!p->IsSurface()) return LI_STATUS_INVALID_CALL;
    // A loop count of 0 fails, so this call can replace trimming but not take it off.
    if (loopCount == 0 || !counts || !uv) return LI_STATUS_FAIL;
    // Gathered apart from the primitive, so that a bad value in a later loop leaves the old
    // trimming in place.
    std::vector<TrimLoop> loops;
    // Counts pairs across the loops and is not reset between them. With counts {4, 3} the second
    // loop starts at pair 4, which is uv[8].
    size_t at = 0;
    for (uint32_t i = 0; i < loopCount; i++) {
        if (counts[i] > 0x1000000) return LI_STATUS_FAIL;
        TrimLoop loop;
        for (uint32_t k = 0; k < counts[i]; k++, at++) {
            double u = uv[2 * at], v = uv[2 * at + 1];
            if (!std::isfinite(u) || !std::isfinite(v)) return LI_STATUS_FAIL;
            loop.uv.push_back(u);
            loop.uv.push_back(v);
        }
        loops.push_back(std::move(loop));
    }
    p->trimming = std::move(loops);
    p->Changed();
    return LI_STATUS_OK;
}

LtStatus DestroyPrimitive(LtHandle primitive)
{
    // The lookup confirms that the handle names a primitive before a reference is given back; a
    // handle of another kind is left alone.
    if (!Find<PrimitiveObject>(primitive)) return BadHandle();
    Release(primitive);
    return LI_STATUS_OK;
}

LtStatus SetPrimitiveMaterial(LtHandle primitive, LtHandle material)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p || (material && KindOf(material) != Kind::Material)) return BadHandle();
    // A material of 0 drops the one held. The contents rings stay, since a material does not alter
    // geometry.
    p->material.Hold(material);
    return LI_STATUS_OK;
}

LtHandle GetPrimitiveMaterial(LtHandle primitive)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    // The id comes back without a new reference, unlike the transform and texture space getters
    // below.
    return p && KindOf(p->material.get()) == Kind::Material ? p->material.get() : 0;
}

LtStatus SetPrimitiveTransform(LtHandle primitive, LtHandle transform)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p || (transform && KindOf(transform) != Kind::Transform)) return BadHandle();
    p->transform.Hold(transform);
    return LI_STATUS_OK;
}

LtHandle GetPrimitiveTransform(LtHandle primitive)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    LtHandle t = p ? p->transform.get() : 0;
    // The caller gets a reference of its own and has to give it back. Without a transform the
    // answer is 0.
    return Retain(t) ? t : 0;
}

LtStatus SetPrimitiveTextureSpace(LtHandle primitive, LtHandle shader)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (shader) {
        ShaderObject* s = Find<ShaderObject>(shader);
        if (!s) return BadHandle();
        // A live shader of the wrong class is a different error from a handle that names no
        // shader.
        if (s->spec->shaderClass != LI_SHADER_CLASS_TEXTURE_SPACE) return LI_STATUS_INVALID_CALL;
    }
    p->textureSpace.Hold(shader);
    return LI_STATUS_OK;
}

LtHandle GetPrimitiveTextureSpace(LtHandle primitive)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    LtHandle s = p ? p->textureSpace.get() : 0;
    return Retain(s) ? s : 0;
}

LtStatus SetPrimitiveSidedness(LtHandle primitive, uint32_t sidedness)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    if (sidedness > 2) return LI_STATUS_FAIL;
    p->sidedness = sidedness;
    return LI_STATUS_OK;
}

LtStatus SetPrimitiveShadowCast(LtHandle primitive, uint32_t flag)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return BadHandle();
    p->shadowCast = flag != 0;
    return LI_STATUS_OK;
}

uint32_t GetPrimitiveFlags(LtHandle primitive)
{
    PrimitiveObject* p = Find<PrimitiveObject>(primitive);
    if (!p) return 0;
    // The type and the flags share one word, with the flags or-ed onto the type.
    uint32_t flags = p->Type();
    if (p->mesh && !p->mesh->normals.empty()) flags |= LI_PRIM_FLAG_NORMALS;
    if (p->mesh && !p->mesh->texture.empty()) flags |= LI_PRIM_FLAG_TEXTURE;
    if (p->facets.get()) flags |= LI_PRIM_FLAG_FACETS;
    if (!p->trimming.empty()) flags |= LI_PRIM_FLAG_TRIMMED;
    // A polyline has no sizes, so the loop below would find nothing against it and report
    // triangles. A polygon with three vertices does count as triangles.
    if (p->mesh && p->shape != Shape::PolyLine) {
        bool triangles = true;
        for (uint32_t n : p->mesh->sizes) triangles = triangles && n == 3;
        if (triangles) flags |= LI_PRIM_FLAG_TRIANGLES;
    }
    return flags;
}

Mat4 PrimitiveMatrix(const PrimitiveObject& p)
{
    // A primitive that holds no transform fails the lookup and gets the identity.
    TransformObject* t = Find<TransformObject>(p.transform.get());
    return t ? t->matrix : Mat4::Identity();
}

}  // namespace lads
