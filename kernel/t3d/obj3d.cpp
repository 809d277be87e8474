// 3D primitives.
#include "kernel/t3d/obj3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/matrix3D.h"
#include "kernel/t3d/transform3d.h"

ZR_SOURCE_NAME("kernel/t3d/obj3d");

namespace {

// Degrees per radian: callers give radians, while crease and section angles go to the kit in
// degrees, so pi / 2 is passed as 90.
constexpr double kDegrees = 180 / 3.141592653589793;
constexpr double kTiny = 1e-10;

// Only the pointer goes into the value, so the array has to outlive the kit call that receives it.
// The const is cast away because the value's pointer field is not const.
LiTypedValue ArrayValue(const float* array)
{
    LiTypedValue v {};
    v.type = LI_TYPE_ARRAY;
    v.value.pointer = const_cast<float*>(array);
    return v;
}

// The vertex arrays carry no length, so it is taken from the highest index plus one: sizes {3, 3}
// with indices {0, 1, 2, 0, 2, 3} read 6 indices, find 3 and give 4. Negative sizes count as 0,
// and when no index is read the start value -1 gives 0 vertices.
uint32_t VertexCount(int32_t polygons, const int32_t* sizes, const int32_t* indices)
{
    int64_t total = 0;
    for (int32_t i = 0; i < polygons; ++i) total += std::max(sizes[i], 0);
    int32_t highest = -1;
    for (int64_t i = 0; i < total; ++i) highest = std::max(highest, indices[i]);
    return uint32_t(highest + 1);
}

// A mesh with as many vertex properties as arrays are given.
Obj3D NewMesh(int32_t polygons, const int32_t* sizes, const int32_t* indices,
              const float* positions, const float* normals, const float* texCoords)
{
    if (polygons <= 0 || !sizes || !indices || !positions) return 0;
    uint32_t properties[3] = {LI_VERTEX_POSITION, LI_VERTEX_NORMAL, LI_VERTEX_TEXTURE};
    LiTypedValue values[3] = {ArrayValue(positions), ArrayValue(normals), ArrayValue(texCoords)};
    // The properties are a prefix of the fixed order position, normal, texture. Texture
    // coordinates therefore take part only together with normals; given alone they are ignored and
    // the count is 1.
    uint32_t count = normals ? (texCoords ? 3 : 2) : 1;
    return LW_CALL(LiPrimitiveCreateMesh, uint32_t(polygons),
                   reinterpret_cast<const uint32_t*>(sizes),
                   reinterpret_cast<const uint32_t*>(indices),
                   VertexCount(polygons, sizes, indices), count, properties, values);
}

Obj3D NewPolygon(const float* vertices, int32_t count)
{
    if (count <= 0 || !vertices) return 0;
    const uint32_t property = LI_VERTEX_POSITION;
    LiTypedValue value = ArrayValue(vertices);
    return LW_CALL(LiPrimitiveCreatePolygon, uint32_t(count), 1u, &property, &value);
}

// The corners run in two rows rather than round the rim: p[0] and p[3] are diagonal to each other,
// as are p[1] and p[2].
Obj3D NewPatch(const double (&p)[4][3], int32_t oneSided)
{
    Obj3D patch = LW_CALL(LiPrimitiveCreateBiLinearPatch, 0u, p[0], p[1], p[2], p[3]);
    if (patch && oneSided) LW_CALL(LiPrimitiveSetSidedness, patch, 1u);
    return patch;
}

Obj3D NewDisk(const double* centre, const double* normal, double radius)
{
    return LW_CALL(LiPrimitiveCreateDisk, centre, normal, 0.0, radius);
}

// Whether the bounds (as the kit reports them, in floats) reach along at least two axes.
bool HasExtent(const double* low, const double* high, double* extent)
{
    int axes = 0;
    for (int i = 0; i < 3; ++i) {
        // Narrowed to float before subtracting, so a difference the stored precision cannot hold
        // counts as none: 100000000 and 100000001 are the same float and give extent 0.
        extent[i] = std::fabs(double(float(high[i])) - double(float(low[i])));
        if (extent[i] >= kTiny) ++axes;
    }
    // Two axes let flat shapes through: a 2 by 3 rectangle in z = 0 has extents 2, 3, 0. A line
    // parallel to an axis has one and fails.
    return axes >= 2;
}

void ReportNoExtent(const char* name, const double* extent)
{
    if (IsDeveloper())
        ZR_ERROR("ERROR", "%s: Invalid rect 3D size w %g d %g h %g", name, extent[0], extent[1],
                 extent[2]);
}

}  // namespace

// On refusal the caller's handle is dead, so only the answer may be used afterwards. Passing 0
// straight through lets constructors nest a creation call here untested. Measuring installs a list
// in the kit as a side effect.
Obj3D CheckPrimSize3D(const char* name, Obj3D primitive)
{
    if (!primitive) return 0;
    float min[3], max[3];
    GetPrimBounds3D(primitive, min, max);
    const double low[3] = {min[0], min[1], min[2]}, high[3] = {max[0], max[1], max[2]};
    double extent[3];
    if (HasExtent(low, high, extent)) return primitive;
    DestroyPrimNow3D(primitive);
    ReportNoExtent(name, extent);
    return 0;
}

// The kit bounds the list that is installed, so a temporary list of the primitives is set and then
// measured. The list installed before is neither saved nor put back here; a caller that depends on
// its own has to set it again.
void GetPrimSeqBounds3D(const pseq* primitives, float* min, float* max)
{
    std::vector<LtHandle> handles;
    for (int i = primitives->first; i <= primitives->last; ++i)
        handles.push_back(PrimOfPtr(primitives->cells[i]));
    LtHandle list = LW_CALL(LiPrimitiveListCreate, uint32_t(handles.size()), handles.data());
    ReportLiStatus(LW_CALL(LiPrimitiveListSet, list), "mLiPrimitiveListSet(primList)");
    float bounds[6] = {0, 0, 0, 0, 0, 0};
    LW_CALL(LiBoundsGet, bounds);
    LW_CALL(LiPrimitiveReferenceDestroy, list, 0u);
    for (int i = 0; i < 3; ++i) {
        // The bounds come as low and high per axis: {0, 4, 1, 3, 0, 0} becomes min {0, 1, 0} and
        // max {4, 3, 0}.
        min[i] = bounds[i * 2];
        max[i] = bounds[i * 2 + 1];
    }
}

void GetPrimBounds3D(Obj3D primitive, float* min, float* max)
{
    pseq* one = NewPSeq(1);
    AppendPSeq(one, PrimAsPtr(primitive));
    GetPrimSeqBounds3D(one, min, max);
    DeleteSeq(one);
}

Obj3D Polygon3D(const float* vertices, int32_t count)
{
    return CheckPrimSize3D("Polygon3D", NewPolygon(vertices, count));
}

Obj3D MakePolygon3D(const float* vertices, int32_t count) { return NewPolygon(vertices, count); }

Obj3D MakePolygonMesh3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                        const float* positions)
{
    return NewMesh(polygons, sizes, indices, positions, nullptr, nullptr);
}

Obj3D Line3D(double x1, double y1, double z1, double x2, double y2, double z2)
{
    const float vertices[6] = {float(x1), float(y1), float(z1), float(x2), float(y2), float(z2)};
    const uint32_t property = LI_VERTEX_POSITION;
    LiTypedValue value = ArrayValue(vertices);
    // The size check would refuse any line parallel to an axis, since its bounds reach along one
    // axis only.
    return LW_CALL(LiPrimitiveCreatePolyLine, 2u, 1u, &property, &value);
}

Obj3D RectWD3D(double x, double y, double z, double width, double depth, int32_t oneSided)
{
    const double p[4][3] = {
        {x, y, z}, {x, y + depth, z}, {x + width, y, z}, {x + width, y + depth, z}};
    return CheckPrimSize3D("RectWD3D", NewPatch(p, oneSided));
}

Obj3D RectWH3D(double x, double y, double z, double width, double height, int32_t oneSided)
{
    const double p[4][3] = {
        {x, y, z}, {x, y, z + height}, {x + width, y, z}, {x + width, y, z + height}};
    return CheckPrimSize3D("RectWH3D", NewPatch(p, oneSided));
}

Obj3D Disk3D(double cx, double cy, double cz, double nx, double ny, double nz, double radius)
{
    const double centre[3] = {cx, cy, cz}, normal[3] = {nx, ny, nz};
    return CheckPrimSize3D("Disk3D", NewDisk(centre, normal, radius));
}

Obj3D Sphere3D(double cx, double cy, double cz, double radius)
{
    const double centre[3] = {cx, cy, cz};
    return CheckPrimSize3D("Sphere3D", LW_CALL(LiPrimitiveCreateSphere, centre, radius));
}

Obj3D Cyl3D(double bx, double by, double bz, double tx, double ty, double tz, double radius)
{
    // A cylinder whose ends coincide has no axis and is refused before the kit sees it. Unlike a
    // refusal by the size check, this one is not reported.
    if (std::fabs(bx - tx) < kTiny && std::fabs(by - ty) < kTiny && std::fabs(bz - tz) < kTiny)
        return 0;
    const double base[3] = {bx, by, bz}, top[3] = {tx, ty, tz};
    return CheckPrimSize3D("Cyl3D", LW_CALL(LiPrimitiveCreateCylinder, base, top, radius));
}

Obj3D ClosedCyl3D(double bx, double by, double bz, double tx, double ty, double tz, double radius)
{
    const double base[3] = {bx, by, bz}, top[3] = {tx, ty, tz};
    // The cap normals point away from the body: base (0, 0, 0) and top (0, 0, 5) give down (0, 0,
    // -5) and up (0, 0, 5). They are not normalized here.
    const double down[3] = {bx - tx, by - ty, bz - tz}, up[3] = {tx - bx, ty - by, tz - bz};
    const Obj3D parts[3] = {LW_CALL(LiPrimitiveCreateCylinder, base, top, radius),
                            NewDisk(base, down, radius), NewDisk(top, up, radius)};
    LtHandle list = LW_CALL(LiPrimitiveListCreate, 3u, parts);
    Obj3D group = LW_CALL(LiPrimitiveCreateInstance, list);
    LW_CALL(LiPrimitiveReferenceDestroy, list, 0u);
    // The list holds the three parts; no batch reaches them, so the maker's hold goes now.
    for (Obj3D part : parts)
        if (part) LW_CALL(LiPrimitiveDestroy, part);
    return CheckPrimSize3D("ClosedCyl3D", group);
}

Obj3D Torus3D(double cx, double cy, double cz, double ax, double ay, double az, double radius1,
              double radius2)
{
    const double centre[3] = {cx, cy, cz}, axis[3] = {ax, ay, az};
    return CheckPrimSize3D("Torus3D",
                           LW_CALL(LiPrimitiveCreateTorus, centre, axis, radius1, radius2));
}

// The arrow is built at the origin along +z, then turned and moved into place. Its four triangles
// share the edge from the start (vertex 0) to the tip (vertex 5), and each reaches out to one of
// the vertices 1 to 4. The result is a cross of fins, widest at the start.
Obj3D Arrow3D(double sx, double sy, double sz, double ex, double ey, double ez, double halfWidth)
{
    const double dx = ex - sx, dy = ey - sy, dz = ez - sz;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float r = float(halfWidth);
    const float vertices[18] = {0, 0, 0, -r, 0, 0, 0, -r, 0, r, 0, 0, 0, r, 0, 0, 0, float(length)};
    const int32_t sizes[4] = {3, 3, 3, 3};
    const int32_t indices[12] = {0, 5, 4, 0, 5, 3, 0, 5, 2, 0, 5, 1};
    Obj3D arrow = PolygonMesh3D(4, sizes, indices, vertices);
    if (!arrow) return 0;
    PutPrimSidedness3D(arrow, 1);
    // When start and end coincide, the divisions give values that are not a number. Both angles
    // then come back as 0 and the arrow is moved to the start without being turned.
    const Point3f u {float(dx / length), float(dy / length), float(dz / length)};
    const Point3f zAxis {0, 0, 1}, xAxis {1, 0, 0};
    const Point3f flat {u.x, u.y, 0};
    int32_t undefined = 0;
    double tilt = AngleBetween3D(&u, &zAxis, &undefined);
    // For a vertical arrow flat has no length and the heading is pi / 2. The direction is
    // unaffected, and a quarter turn about z maps the four fins onto each other.
    double heading = AngleBetween3D(&flat, &xAxis, &undefined);
    if (undefined) heading = 0;
    // The angle between two vectors is never negative, so the side comes from the sign of y:
    // direction (0, -1, 0) gives pi / 2, which becomes -pi / 2.
    if (u.y < 0) heading = -heading;
    // The tilt has to come before the heading: while the arrow still lies on the z axis, turning
    // about z cannot change where it points. The move comes last, so both turns find the start at
    // the origin.
    RotatePrim3D(arrow, 0, 1, 0, tilt);
    RotatePrim3D(arrow, 0, 0, 1, heading);
    TranslatePrim3D(arrow, sx, sy, sz);
    return CheckPrimSize3D("Arrow3D", arrow);
}

// Each face lists its corners counter-clockwise as seen from outside when w, d and h are positive,
// so right-hand normals point outwards. A negative h would turn all six inwards, which the flip
// below prevents: z = 10 with h = -4 becomes z = 6 with h = 4.
Obj3D TubeColor3D(double x, double y, double z, double w, double d, double h, int32_t xOn,
                  int32_t yOn, int32_t zOn, const State3D* s1, const State3D* s2, const State3D* s3,
                  const State3D* s4, const State3D* s5, const State3D* s6)
{
    if (h < 0 && std::fabs(h) >= kTiny) {
        h = std::fabs(h);
        z -= h;
    }
    if (!xOn && !yOn && !zOn) ZR_ERROR("ASSERT", "Tube3D: xOn or yOn or zOn required");
    std::vector<Obj3D> faces;
    // Takes four corners as twelve numbers. A face the kit does not make is left out, so the group
    // may hold fewer faces than were asked for; a null state sets no material.
    auto face = [&faces](const State3D* state, std::initializer_list<double> corners) {
        std::vector<float> v(corners.begin(), corners.end());
        Obj3D f = NewPolygon(v.data(), 4);
        if (!f) return;
        if (state) PutPrimMaterial3D(f, state);
        faces.push_back(f);
    };
    if (xOn) {
        face(s3, {x, y, z, x, y, z + h, x, y + d, z + h, x, y + d, z});
        face(s4, {x + w, y, z, x + w, y + d, z, x + w, y + d, z + h, x + w, y, z + h});
    }
    if (zOn) {
        face(s5, {x, y, z, x, y + d, z, x + w, y + d, z, x + w, y, z});
        face(s6, {x, y, z + h, x + w, y, z + h, x + w, y + d, z + h, x, y + d, z + h});
    }
    if (yOn) {
        face(s1, {x, y + d, z, x, y + d, z + h, x + w, y + d, z + h, x + w, y + d, z});
        face(s2, {x, y, z, x + w, y, z, x + w, y, z + h, x, y, z + h});
    }
    return CheckPrimSize3D("TubeColor3D", NewPrimList3D(int32_t(faces.size()), faces.data()));
}

Obj3D Tube3D(double x, double y, double z, double width, double depth, double height, int32_t xOn,
             int32_t yOn, int32_t zOn)
{
    return TubeColor3D(x, y, z, width, depth, height, xOn, yOn, zOn, nullptr, nullptr, nullptr,
                       nullptr, nullptr, nullptr);
}

Obj3D ClosedTube3D(double x, double y, double z, double width, double depth, double height)
{
    return Tube3D(x, y, z, width, depth, height, 1, 1, 1);
}

Obj3D PolygonMesh3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                    const float* positions)
{
    if (polygons <= 0 || !sizes || !indices || !positions) return 0;
    // The extent from the points themselves, as the kit bounds a mesh: no list installed and
    // dropped again for each mesh.
    const uint32_t n = VertexCount(polygons, sizes, indices);
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (uint32_t v = 0; v < n; ++v)
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], double(positions[v * 3 + a]));
            high[a] = std::max(high[a], double(positions[v * 3 + a]));
        }
    // Without vertices the start values are still in place and would read as a huge extent that
    // passes the check. Setting both to 0 gets the empty mesh refused.
    if (low[0] > high[0])
        for (int a = 0; a < 3; ++a) low[a] = high[a] = 0;
    double extent[3];
    if (!HasExtent(low, high, extent)) {
        ReportNoExtent("PolygonMesh3D", extent);
        return 0;
    }
    return NewMesh(polygons, sizes, indices, positions, nullptr, nullptr);
}

Obj3D SmoothPolygonMesh3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                          const float* positions, double creaseAngle)
{
    if (polygons <= 0 || !sizes || !indices) return 0;
    uint32_t n = VertexCount(polygons, sizes, indices);
    std::vector<float> normals(size_t(n) * 3, 0.0f);
    // Each vertex gets the placeholder normal (0, 0, -1), so the mesh is created with a normal
    // property for the reset below to work on.
    for (uint32_t i = 0; i < n; ++i) normals[i * 3 + 2] = -1;
    Obj3D mesh = NewMesh(polygons, sizes, indices, positions, normals.data(), nullptr);
    if (mesh) {
        // The crease settings are controls of the kit, not of the mesh. They are saved and put
        // back so that this call's angle does not carry over to later work.
        LiTypedValue savedMask {}, savedAngle {};
        LW_CALL(LiControlGet, uint32_t(LI_CONTROL_CREASE_MASK), &savedMask);
        LW_CALL(LiControlGet, uint32_t(LI_CONTROL_CREASE_ANGLE), &savedAngle);
        LiTypedValue mask {}, angle {};
        mask.type = LI_TYPE_MASK;
        mask.value.integer = 4;
        angle.type = LI_TYPE_DOUBLE;
        angle.value.dbl = creaseAngle * kDegrees;
        LW_CALL(LiControlSet, uint32_t(LI_CONTROL_CREASE_MASK), &mask);
        LW_CALL(LiControlSet, uint32_t(LI_CONTROL_CREASE_ANGLE), &angle);
        // Has to run between setting and restoring the controls, while the caller's crease angle
        // is in force; pi / 6 is in force as 30 degrees.
        LW_CALL(LiVertexResetProperty, mesh, static_cast<const LiContentsVertex*>(nullptr),
                uint32_t(LI_VERTEX_NORMAL));
        LW_CALL(LiControlSet, uint32_t(LI_CONTROL_CREASE_MASK), &savedMask);
        LW_CALL(LiControlSet, uint32_t(LI_CONTROL_CREASE_ANGLE), &savedAngle);
    }
    return CheckPrimSize3D("PolygonMesh3D", mesh);
}

Obj3D PolygonMeshNormals3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                           const float* positions, const float* normals)
{
    return CheckPrimSize3D("PolygonMeshNormals3D",
                           NewMesh(polygons, sizes, indices, positions, normals, nullptr));
}

Obj3D PolygonMeshNormalsTexCoords3D(int32_t polygons, const int32_t* sizes, const int32_t* indices,
                                    const float* positions, const float* normals,
                                    const float* texCoords)
{
    return CheckPrimSize3D("PolygonMeshNormalsTexCoords3D",
                           NewMesh(polygons, sizes, indices, positions, normals, texCoords));
}

// Copies the sequences into contiguous arrays and makes the mesh only when they agree; otherwise
// the answer is 0. Counts and indices are cleared in both cases, while the points stay as they
// were.
Obj3D PolygonMeshFromSeq3D(pseq* points, seq* counts, seq* indices)
{
    std::vector<float> flat;
    for (int i = points->first; i <= points->last; ++i) {
        const auto* p = static_cast<const Point3f*>(points->cells[i]);
        flat.insert(flat.end(), {p->x, p->y, p->z});
    }
    std::vector<int32_t> sizes(counts->cells + counts->first, counts->cells + counts->last + 1);
    std::vector<int32_t> order(indices->cells + indices->first, indices->cells + indices->last + 1);
    // The indices must name given points: a mesh never reads past its vertices.
    int64_t needed = 0;
    // Sizes {4, 3} need 7 indices: with 6 the mesh is refused, with 8 the last one is not looked
    // at. Checking stops at the first bad index.
    for (int32_t s : sizes) needed += std::max(s, 0);
    bool valid = needed <= int64_t(order.size());
    for (int64_t i = 0; valid && i < needed; ++i)
        valid = order[size_t(i)] >= 0 && order[size_t(i)] < CountSeq(points);
    Obj3D mesh = valid && !flat.empty() ? NewMesh(int32_t(sizes.size()), sizes.data(), order.data(),
                                                  flat.data(), nullptr, nullptr)
                                        : 0;
    ClearSeq(counts);
    ClearSeq(indices);
    return CheckPrimSize3D("PolygonMeshFromSeq3D", mesh);
}

void SectionCylinder3D(Obj3D primitive, double x, double y, double z, double angle)
{
    // The 0 of a refused constructor may be passed on here; nothing happens then.
    if (!primitive) return;
    const float start[3] = {float(x), float(y), float(z)};
    LW_CALL(LiPrimitiveSectionCylinder, primitive, start, angle * kDegrees);
}

void SectionTorus3D(Obj3D primitive, double x, double y, double z, double angle1, double angle2,
                    double angle3)
{
    const float start[3] = {float(x), float(y), float(z)};
    LW_CALL(LiPrimitiveSectionTorus, primitive, start, angle1 * kDegrees, angle2 * kDegrees,
            angle3 * kDegrees);
}

void NoShadowPrim3D(Obj3D primitive) { LW_CALL(LiPrimitiveSetShadowCast, primitive, 0u); }
