/*
 * Stands in for the LightWorks library with functions that keep their objects in memory, so that
 * tests can look at what the 3D kernel made of them. The kernel gets LoadScene, FindScene and
 * ReleaseScene as its library hooks; FindScene looks a name up in kEntries and answers with the
 * matching K_ function. Those functions share one SceneKit, where objects are found by handle,
 * counted by Hold and Release, and kept as dead records once their count runs out. Many calls also
 * add a line to its log. ResetSceneKit has to empty the kernel while the old kit still exists, and
 * only then puts a new kit and the hooks in place.
 */
#include "tests/t3d/scenekit.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "kernel/t3d/extrud3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/scene3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"

namespace {

// Replaced as a whole by ResetSceneKit, so a KitObject pointer or a Scene() reference must not be
// kept across a reset.
SceneKit* gKit = new SceneKit;
constexpr double kPi = 3.141592653589793;

std::string H(LtHandle h) { return std::to_string(h); }

void Log(const std::string& line) { gKit->log.push_back(line); }

// Null for an unknown handle or one of another kind. A dead primitive is still returned, so a
// caller to whom that matters checks dead itself.
KitObject* Prim(LtHandle h)
{
    KitObject* o = gKit->Find(h);
    return o && o->kind == KitObject::kPrimitive ? o : nullptr;
}

Mat4 Identity() { return Mat4 {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// Points are row vectors, so the offsets sit in the last row, elements 12 to 14, where Apply adds
// them.
Mat4 Translation(double x, double y, double z)
{
    Mat4 m = Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// A right-handed turn about the axis through the origin, for row vectors.
Mat4 Rotation(const float* axis, double degrees)
{
    double ax = axis[0], ay = axis[1], az = axis[2];
    double len = std::sqrt(ax * ax + ay * ay + az * az);
    // An axis without length has no direction to turn about and would divide by zero below; it
    // gives no turn at all.
    if (len == 0) return Identity();
    ax /= len;
    ay /= len;
    az /= len;
    // The angle comes in degrees. With 90 about (0, 0, 1), c is 0, s is 1 and k is 1, and the
    // point (1, 0, 0) goes to (0, 1, 0).
    double t = degrees * kPi / 180, c = std::cos(t), s = std::sin(t), k = 1 - c;
    // Column form R, stored transposed for row vectors.
    double r[3][3] = {{c + k * ax * ax, k * ax * ay - s * az, k * ax * az + s * ay},
                      {k * ay * ax + s * az, c + k * ay * ay, k * ay * az - s * ax},
                      {k * az * ax - s * ay, k * az * ay + s * ax, c + k * az * az}};
    Mat4 m = Identity();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[size_t(i * 4 + j)] = r[j][i];
    return m;
}

// Builds two unit vectors, u and w, square to the normal and to each other, and walks round the
// circle with them. A normal of length zero gives the centre alone.
std::vector<Vec3> CirclePoints(const Vec3& centre, const Vec3& normal, double radius)
{
    Vec3 n = normal;
    double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (len == 0) return {centre};
    for (double& v : n) v /= len;
    // The helper axis must not lie along n, or the cross product would vanish and lu would be
    // zero. A normal close to x takes y instead: n = (1, 0, 0) uses (0, 1, 0).
    Vec3 a = std::fabs(n[0]) < 0.9 ? Vec3 {1, 0, 0} : Vec3 {0, 1, 0};
    Vec3 u {n[1] * a[2] - n[2] * a[1], n[2] * a[0] - n[0] * a[2], n[0] * a[1] - n[1] * a[0]};
    double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& v : u) v /= lu;
    Vec3 w {n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0]};
    std::vector<Vec3> points;
    // The angle stops one step short of a full turn, at 63/64, so the first point is not repeated
    // at the end.
    for (int i = 0; i < 64; ++i) {
        double t = 2 * kPi * i / 64;
        points.push_back(Vec3 {centre[0] + radius * (std::cos(t) * u[0] + std::sin(t) * w[0]),
                               centre[1] + radius * (std::cos(t) * u[1] + std::sin(t) * w[1]),
                               centre[2] + radius * (std::cos(t) * u[2] + std::sin(t) * w[2])});
    }
    return points;
}

// The points that bound a primitive in its own coordinates.
std::vector<Vec3> LocalPoints(const KitObject& o)
{
    // Polygons, meshes, polylines and facets are bounded by their vertices. The surfaces have none
    // and are worked out from params, whose order is set by the function that created the shape. A
    // group or instance gives no points of its own.
    std::vector<Vec3> points;
    for (const auto& v : o.vertices) points.push_back(Vec3 {v[0], v[1], v[2]});
    const std::vector<double>& p = o.params;
    auto at = [&p](size_t i) { return Vec3 {p[i], p[i + 1], p[i + 2]}; };
    // The corners of the cube around the sphere, one bit of c for each axis: c = 5 is +x, -y, +z.
    // These corners are what gets transformed, so a unit sphere turned by 45 degrees about z
    // measures about 1.414 to each side in x, not 1.
    if (o.shape == "sphere")
        for (int c = 0; c < 8; ++c)
            points.push_back(Vec3 {p[0] + (c & 1 ? p[3] : -p[3]), p[1] + (c & 2 ? p[3] : -p[3]),
                                   p[2] + (c & 4 ? p[3] : -p[3])});
    // Only the outer radius, p[7], counts here; the hole of radius p[6] does not change the
    // extent.
    if (o.shape == "disk") points = CirclePoints(at(0), at(3), p[7]);
    if (o.shape == "cylinder") {
        // The axis from base to top serves as the normal of both end circles, so it need not have
        // unit length.
        Vec3 axis {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
        points = CirclePoints(at(0), axis, p[6]);
        for (const Vec3& q : CirclePoints(at(3), axis, p[6])) points.push_back(q);
    }
    // The outermost circle round the axis: a major radius of 2 and a minor of 0.5 give points at
    // 2.5 from the centre.
    if (o.shape == "torus") points = CirclePoints(at(0), at(3), p[6] + p[7]);
    if (o.shape == "patch")
        for (size_t i = 0; i < 12; i += 3) points.push_back(at(i));
    return points;
}

// Grows box, laid out as min x, max x, min y, max y, min z, max z, by the primitive and everything
// below it. While any is false the box holds no point yet, and its numbers mean nothing. A dead
// primitive is skipped together with its members.
void Bounds(LtHandle h, const Mat4& parent, double* box, bool* any)
{
    KitObject* o = Prim(h);
    if (!o || o->dead) return;
    // Own matrix first, then the parent's: with row vectors the left factor acts first, so a
    // member is placed in its group before the group is placed in the scene.
    Mat4 m = Mul(gKit->MatrixOf(h), parent);
    if (o->type == LI_PRIM_TYPE_GROUP || o->type == LI_PRIM_TYPE_INSTANCE) {
        for (LtHandle member : o->members) Bounds(member, m, box, any);
        return;
    }
    for (const Vec3& p : LocalPoints(*o)) {
        Vec3 q = Apply(m, p);
        // The first point sets both ends on all three axes. The flag may be raised only after this
        // loop, or y and z of that first point would be compared with the starting zeros.
        for (int i = 0; i < 3; ++i) {
            if (!*any || q[size_t(i)] < box[i * 2]) box[i * 2] = q[size_t(i)];
            if (!*any || q[size_t(i)] > box[i * 2 + 1]) box[i * 2 + 1] = q[size_t(i)];
        }
        *any = true;
    }
}

// The common start of every primitive: a new handle, its shape and type, and a "Create" line in
// the log that tells a test which handle belongs to which shape.
LtHandle NewPrim(const std::string& shape, uint32_t type)
{
    LtHandle h = gKit->Make(KitObject::kPrimitive);
    KitObject* o = gKit->Find(h);
    o->shape = shape;
    o->type = type;
    Log("Create " + shape + " " + H(h));
    return h;
}

void TakeVertices(KitObject* o, uint32_t count, uint32_t propertyCount, const uint32_t* properties,
                  const LiTypedValue* values)
{
    // properties and values run side by side. Only positions are taken, read as three packed
    // floats per vertex; the other properties are passed over.
    for (uint32_t k = 0; k < propertyCount; ++k) {
        if (properties[k] != LI_VERTEX_POSITION) continue;
        const auto* f = static_cast<const float*>(values[k].value.pointer);
        for (uint32_t i = 0; i < count; ++i)
            o->vertices.push_back({f[i * 3], f[i * 3 + 1], f[i * 3 + 2]});
    }
}

// Contents records, made when first asked for.
void MakeContents(KitObject* o)
{
    // Records that exist are kept, so pointers handed out earlier stay good when a property is
    // asked for again. An object without vertices gets no records.
    if (!o->contentVertices.empty() || o->vertices.empty()) return;
    for (size_t i = 0; i < o->vertices.size(); ++i) {
        LiContentsVertex v {};
        v.index = uint32_t(i);
        std::memcpy(v.position, o->vertices[i].data(), sizeof v.position);
        o->contentVertices.push_back(v);
    }
    // Linked in a second pass, when all records are there, into a ring: three vertices go 0, 1, 2
    // and back to 0. Whoever walks it must stop on meeting the first one again, as no next is
    // null.
    for (size_t i = 0; i < o->contentVertices.size(); ++i)
        o->contentVertices[i].next = &o->contentVertices[(i + 1) % o->contentVertices.size()];
    for (size_t p = 0; p < o->polygons.size(); ++p) {
        const auto& poly = o->polygons[p];
        // Each polygon has its own run of corner records in the shared list, closed into its own
        // ring. After a polygon of four corners the next run starts at 4. Corners of different
        // polygons may point to the same vertex record.
        size_t first = o->contentRefs.size();
        for (uint32_t index : poly) {
            LiContentsVertexRef r {};
            r.vertex = &o->contentVertices[index];
            o->contentRefs.push_back(r);
        }
        for (size_t i = 0; i < poly.size(); ++i)
            o->contentRefs[first + i].next = &o->contentRefs[first + (i + 1) % poly.size()];
        LiContentsPolygon c {};
        c.index = uint32_t(p);
        c.count = uint32_t(poly.size());
        c.first = poly.empty() ? nullptr : &o->contentRefs[first];
        o->contentPolygons.push_back(c);
    }
    for (size_t i = 0; i < o->contentPolygons.size(); ++i)
        o->contentPolygons[i].next = &o->contentPolygons[(i + 1) % o->contentPolygons.size()];
}

// The three lists point into one another, so they are cleared together. Pointers given out before
// this are no longer valid; MakeContents builds new records at the next request.
void ForgetContents(KitObject* o)
{
    o->contentVertices.clear();
    o->contentPolygons.clear();
    o->contentRefs.clear();
}

// ---- The kit's functions

LtStatus K_LiControlSet(uint32_t control, const LiTypedValue* value)
{
    Log("LiControlSet " + H(control));
    gKit->controls[control] = *value;
    return 0;
}

LtStatus K_LiControlGet(uint32_t control, LiTypedValue* value)
{
    // Looked up with find so that asking does not add an entry. A control that was never set
    // answers with a zeroed value and still reports success.
    auto found = gKit->controls.find(control);
    *value = found == gKit->controls.end() ? LiTypedValue {} : found->second;
    return 0;
}

LtStatus K_LiBoundsGet(float* bounds)
{
    // With no scene list, or none with a live point in it, these zeros are the answer.
    double box[6] = {0, 0, 0, 0, 0, 0};
    bool any = false;
    if (KitObject* list = gKit->Find(gKit->sceneList))
        for (LtHandle m : list->members) Bounds(m, Identity(), box, &any);
    for (int i = 0; i < 6; ++i) bounds[i] = float(box[i]);
    return 0;
}

LtHandle K_LiPrimitiveListCreate(uint32_t count, const LtHandle* primitives)
{
    LtHandle h = gKit->Make(KitObject::kList);
    KitObject* list = gKit->Find(h);
    for (uint32_t i = 0; i < count; ++i) {
        list->members.push_back(primitives[i]);
        // The list takes a reference of its own to every member, so a primitive stays alive after
        // its maker destroys its handle, for as long as the list lives.
        gKit->Hold(primitives[i]);
    }
    Log("LiPrimitiveListCreate " + H(h));
    return h;
}

LtStatus K_LiPrimitiveListSet(LtHandle list)
{
    // Only noted, with no reference taken; the list's lifetime stays with the caller.
    gKit->sceneList = list;
    return 0;
}

LtStatus K_LiPrimitiveReferenceDestroy(LtHandle reference, uint32_t)
{
    gKit->Release(reference);
    return 0;
}

LtHandle K_LiFacetRefinementCreate()
{
    Log("LiFacetRefinementCreate");
    return gKit->Make(KitObject::kRefinement);
}

// The criterion goes into the log and is not stored; the getter does not depend on it.
LtStatus K_LiFacetRefinementSetCriterion(LtHandle, uint32_t criterion, const LiTypedValue* value)
{
    Log("LiFacetRefinementSetCriterion " + H(criterion) + " " + std::to_string(value->type) + " " +
        std::to_string(value->value.integer));
    return 0;
}

LtStatus K_LiFacetRefinementGetCriterion(LtHandle, uint32_t criterion, LiTypedValue* value)
{
    Log("LiFacetRefinementGetCriterion " + H(criterion));
    // Always the natural number 5, whatever was set before.
    value->type = LI_TYPE_NATURAL;
    value->value.integer = 5;
    return 0;
}

LtHandle K_LiImageRead(const char* name)
{
    Log(std::string("LiImageRead ") + name);
    // A name with "missing" anywhere in it fails with handle 0, which is how a test gets an image
    // that cannot be read.
    return std::strstr(name, "missing") ? 0 : gKit->Make(KitObject::kImage);
}

LtStatus K_LiImageDestroy(LtHandle image)
{
    gKit->Release(image);
    return 0;
}

LtHandle K_LiPrimitiveCreatePolygon(uint32_t count, uint32_t propertyCount,
                                    const uint32_t* properties, const LiTypedValue* values)
{
    LtHandle h = NewPrim("polygon", LI_PRIM_TYPE_POLYGON);
    KitObject* o = gKit->Find(h);
    TakeVertices(o, count, propertyCount, properties, values);
    // One polygon that uses the vertices in the order given: four vertices make 0, 1, 2, 3.
    o->polygons.push_back({});
    for (uint32_t i = 0; i < count; ++i) o->polygons.back().push_back(i);
    return h;
}

LtHandle K_LiPrimitiveCreateMesh(uint32_t polygonCount, const uint32_t* sizes,
                                 const uint32_t* indices, uint32_t vertexCount,
                                 uint32_t propertyCount, const uint32_t* properties,
                                 const LiTypedValue* values)
{
    LtHandle h = NewPrim("mesh", LI_PRIM_TYPE_MESH);
    KitObject* o = gKit->Find(h);
    TakeVertices(o, vertexCount, propertyCount, properties, values);
    // Runs on through all polygons, as indices is one flat list: sizes 4 and 3 take entries 0 to 3
    // and then 4 to 6.
    size_t k = 0;
    for (uint32_t p = 0; p < polygonCount; ++p) {
        o->polygons.push_back({});
        for (uint32_t i = 0; i < sizes[p]; ++i) o->polygons.back().push_back(indices[k++]);
    }
    // Of the properties other than position only their number leaves a trace, kept as text for the
    // tests.
    o->texts["properties"] = std::to_string(propertyCount);
    return h;
}

LtHandle K_LiPrimitiveCreatePolyLine(uint32_t count, uint32_t propertyCount,
                                     const uint32_t* properties, const LiTypedValue* values)
{
    // No polygon is recorded, so its contents offer vertices but a null first polygon.
    LtHandle h = NewPrim("polyline", LI_PRIM_TYPE_POLYLINE);
    TakeVertices(gKit->Find(h), count, propertyCount, properties, values);
    return h;
}

LtHandle K_LiPrimitiveCreateBiLinearPatch(uint32_t, const double* a, const double* b,
                                          const double* c, const double* d)
{
    // The four corners are stored as twelve numbers in a row, which LocalPoints reads back in
    // threes.
    LtHandle h = NewPrim("patch", LI_PRIM_TYPE_SURFACE);
    for (const double* p : {a, b, c, d})
        gKit->Find(h)->params.insert(gKit->Find(h)->params.end(), p, p + 3);
    return h;
}

LtHandle K_LiPrimitiveCreateDisk(const double* centre, const double* normal, double inner,
                                 double outer)
{
    LtHandle h = NewPrim("disk", LI_PRIM_TYPE_SURFACE);
    // LocalPoints relies on this order: centre at 0, normal at 3, inner radius at 6, outer radius
    // at 7.
    gKit->Find(h)->params = {centre[0], centre[1], centre[2], normal[0],
                             normal[1], normal[2], inner,     outer};
    return h;
}

LtHandle K_LiPrimitiveCreateSphere(const double* centre, double radius)
{
    LtHandle h = NewPrim("sphere", LI_PRIM_TYPE_SURFACE);
    gKit->Find(h)->params = {centre[0], centre[1], centre[2], radius};
    return h;
}

LtHandle K_LiPrimitiveCreateCylinder(const double* base, const double* top, double radius)
{
    LtHandle h = NewPrim("cylinder", LI_PRIM_TYPE_SURFACE);
    gKit->Find(h)->params = {base[0], base[1], base[2], top[0], top[1], top[2], radius};
    return h;
}

LtHandle K_LiPrimitiveCreateTorus(const double* centre, const double* axis, double major,
                                  double minor)
{
    LtHandle h = NewPrim("torus", LI_PRIM_TYPE_SURFACE);
    gKit->Find(h)->params = {centre[0], centre[1], centre[2], axis[0],
                             axis[1],   axis[2],   major,     minor};
    return h;
}

LtHandle K_LiPrimitiveCreateInstance(LtHandle of)
{
    KitObject* target = gKit->Find(of);
    // An unknown or dead target gives handle 0, and nothing is created or logged.
    if (!target || target->dead) return 0;
    if (target->kind == KitObject::kList) {
        LtHandle h = NewPrim("group", LI_PRIM_TYPE_GROUP);
        KitObject* o = gKit->Find(h);
        // A group copies the members for reading but holds only the list, which in turn holds
        // them. Release follows the same split: it gives up the list for a group and the member
        // for an instance. Holding the members here as well would keep them alive for good.
        o->list = of;
        o->members = gKit->Find(of)->members;
        gKit->Hold(of);
        return h;
    }
    LtHandle h = NewPrim("instance", LI_PRIM_TYPE_INSTANCE);
    gKit->Find(h)->members = {of};
    gKit->Hold(of);
    return h;
}

LtStatus K_LiPrimitiveSectionCylinder(LtHandle primitive, const float* start, double angle)
{
    // The cut is only logged, with the x of the start point and the angle; params stay as they
    // are, so the bounds are still those of the whole cylinder.
    Log("LiPrimitiveSectionCylinder " + H(primitive) + " " + std::to_string(start[0]) + " " +
        std::to_string(angle));
    return 0;
}

LtStatus K_LiPrimitiveSectionTorus(LtHandle primitive, const float*, double a, double b, double c)
{
    Log("LiPrimitiveSectionTorus " + H(primitive) + " " + std::to_string(a) + " " +
        std::to_string(b) + " " + std::to_string(c));
    return 0;
}

LtStatus K_LiPrimitiveLinearTrimming(LtHandle primitive, uint32_t loops, const uint32_t* counts,
                                     const double* uv)
{
    KitObject* o = Prim(primitive);
    if (!o) return LI_STATUS_INVALID_CALL;
    // New loops replace the old ones, and zero loops leave the primitive untrimmed. counts gives
    // points and each point is a u and a v, so a loop of 4 takes 8 numbers from uv.
    o->trimming.clear();
    size_t k = 0;
    for (uint32_t l = 0; l < loops; ++l) {
        o->trimming.push_back({});
        for (uint32_t i = 0; i < counts[l] * 2; ++i) o->trimming.back().push_back(uv[k++]);
    }
    Log("LiPrimitiveLinearTrimming " + H(primitive) + " " + std::to_string(loops));
    return 0;
}

LtStatus K_LiPrimitiveDestroy(LtHandle primitive)
{
    // Logged before the check, so destroying a dead or unknown handle also shows in the log. A
    // valid call gives up one reference, and the primitive lives on if a list or an instance still
    // holds it.
    Log("LiPrimitiveDestroy " + H(primitive));
    KitObject* o = Prim(primitive);
    if (!o || o->dead) return LI_STATUS_INVALID_CALL;
    gKit->Release(primitive);
    return 0;
}

// Replaces a held reference.
void Replace(LtHandle* slot, LtHandle with)
{
    // Hold comes before Release on purpose: if the slot is given the handle it already has, and
    // that is the last reference, releasing first would kill the object. A zero handle just
    // empties the slot.
    if (with) gKit->Hold(with);
    if (*slot) gKit->Release(*slot);
    *slot = with;
}

LtStatus K_LiPrimitiveSetMaterial(LtHandle primitive, LtHandle material)
{
    KitObject* o = Prim(primitive);
    if (!o) return LI_STATUS_INVALID_CALL;
    Replace(&o->material, material);
    return 0;
}

LtHandle K_LiPrimitiveGetMaterial(LtHandle primitive)
{
    KitObject* o = Prim(primitive);
    // Returned without a new reference, unlike the transform and the texture space below, so the
    // caller has nothing to give back.
    return o ? o->material : 0;
}

LtStatus K_LiPrimitiveSetTransform(LtHandle primitive, LtHandle transform)
{
    KitObject* o = Prim(primitive);
    if (!o) return LI_STATUS_INVALID_CALL;
    Replace(&o->transform, transform);
    return 0;
}

LtHandle K_LiPrimitiveGetTransform(LtHandle primitive)
{
    KitObject* o = Prim(primitive);
    if (!o || !o->transform) return 0;
    // The caller gets a reference of its own and must return it with LiTransformDestroy, or the
    // transform outlives its primitive.
    gKit->Hold(o->transform);
    return o->transform;
}

LtStatus K_LiPrimitiveSetTextureSpace(LtHandle primitive, LtHandle shader)
{
    KitObject* o = Prim(primitive);
    if (!o) return LI_STATUS_INVALID_CALL;
    Replace(&o->textureSpace, shader);
    return 0;
}

LtHandle K_LiPrimitiveGetTextureSpace(LtHandle primitive)
{
    KitObject* o = Prim(primitive);
    if (!o || !o->textureSpace) return 0;
    // Held for the caller as well, who gives it back with LiShaderDestroy.
    gKit->Hold(o->textureSpace);
    return o->textureSpace;
}

LtStatus K_LiPrimitiveSetSidedness(LtHandle primitive, uint32_t sidedness)
{
    if (KitObject* o = Prim(primitive)) o->sidedness = sidedness;
    return 0;
}

LtStatus K_LiPrimitiveSetShadowCast(LtHandle primitive, uint32_t flag)
{
    if (KitObject* o = Prim(primitive)) o->shadowCast = flag;
    return 0;
}

uint32_t K_LiPrimitiveGetFlags(LtHandle primitive)
{
    KitObject* o = Prim(primitive);
    return o ? o->type : 0;
}

// What out points to depends on the property: a record pointer for vertices, polygons and members,
// a handle for the facets. An object with no such records answers null and success.
LtStatus K_LiPrimitiveGetProperty(LtHandle primitive, uint32_t property, void* out)
{
    KitObject* o = Prim(primitive);
    if (!o) return LI_STATUS_INVALID_CALL;
    switch (property) {
    case LI_PRIM_PROP_FIRST_VERTEX:
        MakeContents(o);
        *static_cast<void**>(out) = o->contentVertices.empty() ? nullptr : &o->contentVertices[0];
        return 0;
    case LI_PRIM_PROP_FIRST_POLYGON:
        MakeContents(o);
        *static_cast<void**>(out) = o->contentPolygons.empty() ? nullptr : &o->contentPolygons[0];
        return 0;
    case LI_PRIM_PROP_FACETS:
        *static_cast<LtHandle*>(out) = o->facets;
        return 0;
    case LI_PRIM_PROP_MEMBERS: {
        // Built anew at every request, so member pointers from an earlier request must not be used
        // after it.
        o->contentMembers.clear();
        for (LtHandle m : o->members) o->contentMembers.push_back(LiContentsMember {nullptr, m});
        for (size_t i = 0; i < o->contentMembers.size(); ++i)
            o->contentMembers[i].next = &o->contentMembers[(i + 1) % o->contentMembers.size()];
        *static_cast<void**>(out) = o->contentMembers.empty() ? nullptr : &o->contentMembers[0];
        return 0;
    }
    default:
        return LI_STATUS_UNSUPPORTED;
    }
}

LtStatus K_LiPolygonGetProperty(LtHandle, const LiContentsPolygon* polygon, uint32_t property,
                                void* out)
{
    if (property != LI_POLY_PROP_FIRST_VERTEX_REF) return LI_STATUS_UNSUPPORTED;
    *static_cast<const void**>(out) = polygon->first;
    return 0;
}

LtStatus K_LiVertexGetProperty(LtHandle, const LiContentsVertex*, uint32_t, void*)
{
    // No vertex property can be read back, so callers always see the refusal.
    return LI_STATUS_UNSUPPORTED;
}

LtStatus K_LiVertexResetProperty(LtHandle primitive, const LiContentsVertex*, uint32_t property)
{
    // The crease controls are read at the time of the call. The log therefore shows whether the
    // kernel had set them before it asked for the reset.
    const LiTypedValue& mask = gKit->controls[LI_CONTROL_CREASE_MASK];
    const LiTypedValue& angle = gKit->controls[LI_CONTROL_CREASE_ANGLE];
    Log("LiVertexResetProperty " + H(primitive) + " " + std::to_string(property) + " mask " +
        std::to_string(mask.value.integer) + " angle " + std::to_string(angle.value.dbl));
    return 0;
}

// The contents go by the primitive's own handle; no object is made and no reference is added.
LtHandle K_LiPrimitiveGetContents(LtHandle primitive) { return Prim(primitive) ? primitive : 0; }

intptr_t K_LiContentsFindOffset(LtHandle, uint32_t item)
{
    // Gives the place of the next field within a record, so the caller can walk the rings by
    // offset.
    if (item == LI_CONTENTS_NEXT_VERTEX) return offsetof(LiContentsVertex, next);
    if (item == LI_CONTENTS_NEXT_POLYGON) return offsetof(LiContentsPolygon, next);
    return 0;
}

LtStatus K_LiPrimitiveCreateFacets(LtHandle primitive, LtHandle)
{
    KitObject* o = Prim(primitive);
    // Only the surface shapes can be faceted; polygons, meshes and groups are refused.
    if (!o || o->type != LI_PRIM_TYPE_SURFACE) return LI_STATUS_INVALID_CALL;
    // Facets are made once. A later call keeps them, even if it names another refinement.
    if (o->facets) return 0;
    LtHandle h = NewPrim("facets", LI_PRIM_TYPE_MESH);
    KitObject* f = gKit->Find(h);
    o = Prim(primitive);
    const std::vector<double>& p = o->params;
    if (o->shape == "sphere") {
        // Four bands of eight: two poles and three rings.
        const int around = 8, bands = 4;
        // Vertex 0 is the north pole, ring b starts at 1 + (b - 1) * 8, and the south pole comes
        // last at 25, which makes 1 + 24 + 1 = 26 vertices. The polygons below count on this
        // order.
        f->vertices.push_back({float(p[0]), float(p[1]), float(p[2] + p[3])});
        for (int b = 1; b < bands; ++b)
            for (int a = 0; a < around; ++a) {
                double t = kPi * b / bands, s = 2 * kPi * a / around;
                f->vertices.push_back({float(p[0] + p[3] * std::sin(t) * std::cos(s)),
                                       float(p[1] + p[3] * std::sin(t) * std::sin(s)),
                                       float(p[2] + p[3] * std::cos(t))});
            }
        f->vertices.push_back({float(p[0]), float(p[1]), float(p[2] - p[3])});
        const uint32_t south = uint32_t(f->vertices.size() - 1);
        for (int a = 0; a < around; ++a) {
            // The neighbour round the ring, wrapping from 7 to 0 so that the last facet closes on
            // the first. Each step adds a triangle at either pole and two quads between: 8 + 16 +
            // 8 = 32 polygons in all.
            uint32_t n = uint32_t((a + 1) % around);
            f->polygons.push_back({0, 1 + uint32_t(a), 1 + n});
            for (int b = 1; b < bands - 1; ++b) {
                // For b = 1 the upper ring starts at 1 and the lower at 9, so a = 0 gives the quad
                // 1, 9, 10, 2.
                uint32_t row = 1 + uint32_t((b - 1) * around), next = row + around;
                f->polygons.push_back({row + uint32_t(a), next + uint32_t(a), next + n, row + n});
            }
            uint32_t last = 1 + uint32_t((bands - 2) * around);
            f->polygons.push_back({last + uint32_t(a), south, last + n});
        }
    } else {
        // Every other surface becomes a single polygon through its bounding points.
        for (const Vec3& q : LocalPoints(*o))
            f->vertices.push_back({float(q[0]), float(q[1]), float(q[2])});
        f->polygons.push_back({});
        for (uint32_t i = 0; i < f->vertices.size(); ++i) f->polygons.back().push_back(i);
    }
    // The facets share the transform the primitive has now, with a reference of their own. Giving
    // the primitive another transform later does not move them.
    Replace(&f->transform, o->transform);
    o->facets = h;  // the primitive holds its facets
    return 0;
}

LtStatus K_LiPrimitiveTriangulate(LtHandle primitive, uint32_t)
{
    KitObject* o = Prim(primitive);
    if (!o) return LI_STATUS_INVALID_CALL;
    std::vector<std::vector<uint32_t>> triangles;
    // A fan from the first corner: 0, 1, 2, 3 becomes 0, 1, 2 and 0, 2, 3. Polygons with fewer
    // than three corners disappear.
    for (const auto& poly : o->polygons)
        for (size_t i = 1; i + 1 < poly.size(); ++i)
            triangles.push_back({poly[0], poly[i], poly[i + 1]});
    o->polygons = triangles;
    // Records already handed out describe the old polygons and would be kept by MakeContents, so
    // they have to go.
    ForgetContents(o);
    return 0;
}

LtHandle K_LiTransformCreate() { return gKit->Make(KitObject::kTransform); }

LtStatus K_LiTransformDefine(LtHandle transform, const double* matrix)
{
    KitObject* t = gKit->Find(transform);
    if (!t) return LI_STATUS_INVALID_CALL;
    std::copy(matrix, matrix + 16, t->matrix.begin());
    return 0;
}

LtStatus K_LiTransformDestroy(LtHandle transform)
{
    gKit->Release(transform);
    return 0;
}

LtStatus K_LiTransformGetMatrix(LtHandle transform, double* matrix)
{
    KitObject* t = gKit->Find(transform);
    if (!t) return LI_STATUS_INVALID_CALL;
    std::copy(t->matrix.begin(), t->matrix.end(), matrix);
    return 0;
}

void Then(LtHandle transform, const Mat4& m, const std::string& what)
{
    KitObject* t = gKit->Find(transform);
    if (!t) return;
    // The new step goes on the right and acts after what is already there. Moving by (1, 0, 0) and
    // then scaling by 2 takes the origin to (2, 0, 0).
    t->matrix = Mul(t->matrix, m);
    Log(what + " " + H(transform));
}

LtStatus K_LiTransformConcatenate(LtHandle transform, LtHandle then)
{
    KitObject* b = gKit->Find(then);
    // A transform may be concatenated with itself, as Mul finishes its result before it is
    // assigned.
    if (b) Then(transform, b->matrix, "LiTransformConcatenate");
    return 0;
}

LtStatus K_LiTransformTranslate(LtHandle transform, const float* by)
{
    Then(transform, Translation(by[0], by[1], by[2]), "LiTransformTranslate");
    return 0;
}

LtStatus K_LiTransformRotateAxis(LtHandle transform, const float* point, const float* axis,
                                 double angle)
{
    // Moves the point to the origin, turns, and moves back. About (1, 0, 0), with axis z and 90
    // degrees, the origin goes to (-1, 0, 0), then (0, -1, 0), and ends at (1, -1, 0).
    Mat4 m = Mul(Mul(Translation(-point[0], -point[1], -point[2]), Rotation(axis, angle)),
                 Translation(point[0], point[1], point[2]));
    Then(transform, m, "LiTransformRotateAxis");
    return 0;
}

LtStatus K_LiTransformScale(LtHandle transform, double sx, double sy, double sz)
{
    Mat4 m = Identity();
    m[0] = sx;
    m[5] = sy;
    m[10] = sz;
    Then(transform, m, "LiTransformScale");
    return 0;
}

LtStatus K_LiTransformSkew(LtHandle transform, const float*, const float*, double)
{
    // The skew leaves the matrix as it was; a test can see only the log line.
    Then(transform, Identity(), "LiTransformSkew");
    return 0;
}

LtHandle K_LiMaterialCreate()
{
    LtHandle h = gKit->Make(KitObject::kMaterial);
    Log("LiMaterialCreate " + H(h));
    return h;
}

LtStatus K_LiMaterialDestroy(LtHandle material)
{
    Log("LiMaterialDestroy " + H(material));
    KitObject* m = gKit->Find(material);
    if (!m || m->dead || m->kind != KitObject::kMaterial) return LI_STATUS_INVALID_CALL;
    gKit->Release(material);
    return 0;
}

LtStatus K_LiMaterialSetShader(LtHandle material, LtHandle shader)
{
    KitObject* m = gKit->Find(material);
    KitObject* s = gKit->Find(shader);
    if (!m || !s) return LI_STATUS_INVALID_CALL;
    // A material has one slot per shader class, so a second shader of the same class takes the
    // first one's place and the first loses the material's reference.
    Replace(&m->shaders[s->shaderClass], shader);
    return 0;
}

LtHandle K_LiMaterialGetShader(LtHandle material, uint32_t shaderClass)
{
    KitObject* m = gKit->Find(material);
    // count is asked first so that the lookup does not add an empty slot. The shader found is held
    // for the caller, who must destroy that reference.
    if (!m || !m->shaders.count(shaderClass) || !m->shaders[shaderClass]) return 0;
    gKit->Hold(m->shaders[shaderClass]);
    return m->shaders[shaderClass];
}

LtStatus K_LiMaterialGetAverageColour(LtHandle material, float* colour)
{
    // A colour that a test has put in averageColours wins over the material's shaders.
    auto forced = gKit->averageColours.find(material);
    if (forced != gKit->averageColours.end()) {
        std::copy(forced->second.begin(), forced->second.end(), colour);
        return 0;
    }
    KitObject* m = gKit->Find(material);
    if (!m) return LI_STATUS_INVALID_CALL;
    KitObject* c = m->shaders.count(LI_SHADER_CLASS_COLOUR)
                       ? gKit->Find(m->shaders[LI_SHADER_CLASS_COLOUR])
                       : nullptr;
    // Without a colour shader that has a "colour" argument, the caller's array keeps what it held,
    // and the call still succeeds.
    if (c && c->args.count("colour"))
        std::copy(c->args["colour"].value.triple, c->args["colour"].value.triple + 3, colour);
    return 0;
}

LtStatus K_LiMaterialSetColour(LtHandle material, const float* colour)
{
    // Only the first component is logged and nothing is stored, so the average colour does not
    // follow this call.
    Log("LiMaterialSetColour " + H(material) + " " + std::to_string(colour[0]));
    return 0;
}

LtHandle K_LiShaderCreate(uint32_t shaderClass, const char* name)
{
    LtHandle h = gKit->Make(KitObject::kShader);
    KitObject* s = gKit->Find(h);
    s->shaderClass = shaderClass;
    s->name = name;
    Log("LiShaderCreate " + H(shaderClass) + " " + name + " " + H(h));
    return h;
}

LtStatus K_LiShaderDestroy(LtHandle shader)
{
    KitObject* s = gKit->Find(shader);
    if (!s || s->dead || s->kind != KitObject::kShader) return LI_STATUS_INVALID_CALL;
    gKit->Release(shader);
    return 0;
}

LtStatus K_LiShaderSetArg(LtHandle shader, const char* argument, const LiTypedValue* value)
{
    KitObject* s = gKit->Find(shader);
    if (!s || s->dead) return LI_STATUS_INVALID_CALL;
    s->args[argument] = *value;
    // A string argument holds just a pointer to the caller's characters. The copy in texts stays
    // readable after the caller's buffer is gone.
    if (value->type == LI_TYPE_STRING) s->texts[argument] = value->value.text;
    return 0;
}

void K_LiInstallModules(unsigned char) { Log("LiInstallModules"); }

LtStatus K_LiZrTerminate()
{
    Log("LiZrTerminate");
    return 0;
}

struct Entry {
    const char* name;
    void* address;
};

// Takes both the text and the function from one word, so the name that is looked up always belongs
// to the K_ function of that name.
#define K(name)                                     \
    {                                               \
#name, reinterpret_cast < void*>(&K_##name) \
    }
// The full list of what the kernel can find here. A new K_ function needs a line of its own, or
// FindScene answers null for it.
const Entry kEntries[] = {
    K(LiInstallModules),
    K(LiZrTerminate),
    K(LiControlSet),
    K(LiControlGet),
    K(LiBoundsGet),
    K(LiPrimitiveListCreate),
    K(LiPrimitiveListSet),
    K(LiPrimitiveReferenceDestroy),
    K(LiFacetRefinementCreate),
    K(LiFacetRefinementSetCriterion),
    K(LiFacetRefinementGetCriterion),
    K(LiImageRead),
    K(LiImageDestroy),
    K(LiPrimitiveCreatePolygon),
    K(LiPrimitiveCreateMesh),
    K(LiPrimitiveCreatePolyLine),
    K(LiPrimitiveCreateBiLinearPatch),
    K(LiPrimitiveCreateDisk),
    K(LiPrimitiveCreateSphere),
    K(LiPrimitiveCreateCylinder),
    K(LiPrimitiveCreateTorus),
    K(LiPrimitiveCreateInstance),
    K(LiPrimitiveSectionCylinder),
    K(LiPrimitiveSectionTorus),
    K(LiPrimitiveLinearTrimming),
    K(LiPrimitiveDestroy),
    K(LiPrimitiveSetMaterial),
    K(LiPrimitiveGetMaterial),
    K(LiPrimitiveSetTransform),
    K(LiPrimitiveGetTransform),
    K(LiPrimitiveSetTextureSpace),
    K(LiPrimitiveGetTextureSpace),
    K(LiPrimitiveSetSidedness),
    K(LiPrimitiveSetShadowCast),
    K(LiPrimitiveGetFlags),
    K(LiPrimitiveGetProperty),
    K(LiPolygonGetProperty),
    K(LiVertexGetProperty),
    K(LiVertexResetProperty),
    K(LiPrimitiveGetContents),
    K(LiContentsFindOffset),
    K(LiPrimitiveCreateFacets),
    K(LiPrimitiveTriangulate),
    K(LiTransformCreate),
    K(LiTransformDefine),
    K(LiTransformDestroy),
    K(LiTransformGetMatrix),
    K(LiTransformConcatenate),
    K(LiTransformTranslate),
    K(LiTransformRotateAxis),
    K(LiTransformScale),
    K(LiTransformSkew),
    K(LiMaterialCreate),
    K(LiMaterialDestroy),
    K(LiMaterialSetShader),
    K(LiMaterialGetShader),
    K(LiMaterialGetAverageColour),
    K(LiMaterialSetColour),
    K(LiShaderCreate),
    K(LiShaderDestroy),
    K(LiShaderSetArg),
};
#undef K

}  // namespace

// ---- The kit's bookkeeping

KitObject* SceneKit::Find(LtHandle h)
{
    auto found = objects.find(h);
    return found == objects.end() ? nullptr : &found->second;
}

LtHandle SceneKit::Make(KitObject::Kind kind)
{
    // Handles count upward and are not used again, so the handle of a dead object does not come to
    // mean another one.
    LtHandle h = nextHandle++;
    objects[h].kind = kind;
    return h;
}

void SceneKit::Hold(LtHandle h)
{
    // A dead object is not brought back, and an unknown handle is ignored.
    if (KitObject* o = Find(h))
        if (!o->dead) ++o->refs;
}

void SceneKit::Release(LtHandle h)
{
    KitObject* o = Find(h);
    if (!o || o->dead) return;
    if (--o->refs > 0) return;
    // Marked dead before its parts are released, so a chain that led back here would stop. The
    // record stays in objects, where tests can still read it.
    o->dead = true;
    std::vector<LtHandle> held;
    if (o->kind == KitObject::kPrimitive) {
        // The references this object took are given up in turn: those Replace put in its slots,
        // its facets, and the list or member behind it. Slots that are zero are skipped below.
        held = {o->material, o->transform, o->textureSpace, o->facets};
        if (o->type == LI_PRIM_TYPE_GROUP) held.push_back(o->list);
        if (o->type == LI_PRIM_TYPE_INSTANCE)
            held.insert(held.end(), o->members.begin(), o->members.end());
    } else if (o->kind == KitObject::kList) {
        held = o->members;
    } else if (o->kind == KitObject::kMaterial) {
        for (auto& s : o->shaders) held.push_back(s.second);
    }
    for (LtHandle x : held)
        if (x) Release(x);
}

int SceneKit::Alive(KitObject::Kind kind) const
{
    // Dead records stay in the map and have to be left out. What remains shows a test which
    // objects still have an owner.
    int n = 0;
    for (const auto& o : objects)
        if (o.second.kind == kind && !o.second.dead) ++n;
    return n;
}

Mat4 SceneKit::MatrixOf(LtHandle primitive)
{
    KitObject* o = Find(primitive);
    KitObject* t = o ? Find(o->transform) : nullptr;
    // An unknown primitive, or one without a transform, counts as unmoved, so callers can multiply
    // without asking first.
    return t ? t->matrix : Identity();
}

int SceneKit::Count(const std::string& start) const
{
    int n = 0;
    // Compares the start of each line only, so "LiPrimitiveDestroy 1" also counts the line for
    // handle 12. An empty text counts every line.
    for (const std::string& line : log)
        if (line.compare(0, start.size(), start) == 0) ++n;
    return n;
}

SceneKit& Scene() { return *gKit; }

// With row vectors the product acts as a first and then b, so the order of the arguments matters.
Mat4 Mul(const Mat4& a, const Mat4& b)
{
    Mat4 r {};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r[size_t(i * 4 + j)] += a[size_t(i * 4 + k)] * b[size_t(k * 4 + j)];
    return r;
}

Vec3 Apply(const Mat4& m, const Vec3& p)
{
    // The point is taken with a fourth coordinate of 1, which is why the offsets in 12 to 14 are
    // added whole. The fourth column is not read.
    return Vec3 {p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + m[12],
                 p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + m[13],
                 p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + m[14]};
}

// ---- The scene kit in the library's place

namespace {

// Only its address is used, as a library handle that is not null.
char gModule;

// With bound cleared the load fails, as it would on a machine without the library.
void* LoadScene() { return gKit->bound ? &gModule : nullptr; }

void* FindScene(void*, const char* name)
{
    // Checked before the table, so a test can take away a single function that the kit does have.
    if (gKit->missing.count(name)) return nullptr;
    for (const Entry& e : kEntries)
        if (std::strcmp(e.name, name) == 0) return e.address;
    return nullptr;
}

// There is nothing to unload: the functions are part of the test program, and ResetSceneKit owns
// the kit.
void ReleaseScene(void*) { }

}  // namespace

void ResetSceneKit()
{
    // The kernel's caches, states and materials hold handles of the current kit and are let go
    // through its functions, so all this has to happen before gKit is deleted. Left for later, old
    // handles would be released in the new kit, where the same numbers may mean other objects.
    ReleasePrimCache3D();
    ClearPreviewObj3D();
    FreeStates3D();
    DeleteStateTables3D();
    ReleaseMaterials3D();
    FreeExtrusion3D();
    SetSeeThrough3D(0);
    SetPreview3DBuild(0);
    // Drops the kernel's binding to the old library before the kit behind it goes; the hooks for
    // the new one are set below.
    DeleteLightWorks();
    delete gKit;
    gKit = new SceneKit;
    SetLightWorksLibraryHooks({LoadScene, FindScene, ReleaseScene});
    RegisterScene3D();
}

void UseRealKit()
{
    DeleteLightWorks();
    // The kit object stays, marked as real, so Scene() still works; the next ResetSceneKit
    // replaces it and puts the hooks back.
    gKit->real = true;
    SetLightWorksLibraryHooks({});
}

void RemoveSceneKit()
{
    // The reset empties the kernel but also sets the scene hooks again, so the binding and the
    // hooks are cleared after it. An empty kit remains for Scene() to return.
    ResetSceneKit();
    DeleteLightWorks();
    SetLightWorksLibraryHooks({});
}
