/*
 * Grows an axis-aligned box round a primitive by walking down from it through instances and lists.
 * Add multiplies the matrices on the way and, at a shape, adds either its mapped points or a
 * mapped centre plus and minus the reach that CircleReach and SphereReach compute per axis. The
 * caller's box is only ever enlarged, so several primitives can share one.
 */
#include "libs/lads/scene/bounds.h"

#include <cmath>

#include "libs/lads/scene/store.h"

namespace lads {
namespace {

constexpr int kDeepest = 64;

// How far a circle of radius r in the plane of the unit vectors u, v reaches along each world
// axis after the linear part of m.
Vec3 CircleReach(const Mat4& m, Vec3 u, Vec3 v, double r)
{
    Vec3 mu = MapDirection(m, u), mv = MapDirection(m, v);
    // A point of the circle is r (cos t mu + sin t mv), whose largest x is r hypot(mu.x, mv.x):
    // parts of 3 and 4 with r 1 reach 5.
    return {r * std::hypot(mu.x, mv.x), r * std::hypot(mu.y, mv.y), r * std::hypot(mu.z, mv.z)};
}

Vec3 SphereReach(const Mat4& m, double r)
{
    Vec3 reach;
    double* out[3] = {&reach.x, &reach.y, &reach.z};
    for (int a = 0; a < 3; a++)
        *out[a] = r * std::sqrt(m.at(0, a) * m.at(0, a) + m.at(1, a) * m.at(1, a) +
                                m.at(2, a) * m.at(2, a));
    return reach;
}

void AddAround(Box* box, Vec3 centre, Vec3 reach)
{
    box->Add(centre - reach);
    box->Add(centre + reach);
}

void Add(LtHandle handle, const Mat4& above, Box* box, int depth)
{
    PrimitiveObject* p = Find<PrimitiveObject>(handle);
    // The depth limit ends a chain of instances that refers back to itself; a handle that is no
    // primitive adds nothing.
    if (!p || depth > kDeepest) return;
    Mat4 m = PrimitiveMatrix(*p) * above;
    const ShapeData& d = p->data;
    switch (p->shape) {
    case Shape::Polygon:
    case Shape::PolyLine:
    case Shape::Mesh:
        for (uint32_t v = 0; v < p->mesh->VertexCount(); v++)
            box->Add(MapPoint(m, p->mesh->Position(v)));
        break;
    case Shape::Patch:
        for (const Vec3& c : d.p) box->Add(MapPoint(m, c));
        break;
    case Shape::Disk: {
        Vec3 u, v;
        Basis(d.axis, &u, &v);
        AddAround(box, MapPoint(m, d.p[0]), CircleReach(m, u, v, d.r2));
        break;
    }
    case Shape::Sphere:
        AddAround(box, MapPoint(m, d.p[0]), SphereReach(m, d.r1));
        break;
    case Shape::Cylinder: {
        Vec3 u, v;
        Basis(d.axis, &u, &v);
        Vec3 reach = CircleReach(m, u, v, d.r1);
        AddAround(box, MapPoint(m, d.p[0]), reach);
        AddAround(box, MapPoint(m, d.p[1]), reach);
        break;
    }
    case Shape::Torus: {
        Vec3 u, v;
        Basis(d.axis, &u, &v);
        // The tube is a ball of radius r2 moved round a circle of radius r1, so the reaches add:
        // untransformed radii 3 and 1 reach 4 across the axis and 1 along it.
        AddAround(box, MapPoint(m, d.p[0]), CircleReach(m, u, v, d.r1) + SphereReach(m, d.r2));
        break;
    }
    case Shape::Instance:
        if (auto* list = Find<PrimitiveListObject>(p->reference.get())) {
            for (auto& member : list->members) Add(member->get(), m, box, depth + 1);
        } else {
            Add(p->reference.get(), m, box, depth + 1);
        }
        break;
    }
}

}  // namespace

void AddPrimitiveBounds(LtHandle primitive, const Mat4& above, Box* box)
{
    Add(primitive, above, box, 0);
}

Box InstalledBounds()
{
    Box box;
    if (auto* list = Find<PrimitiveListObject>(Scene().primitiveList.get()))
        for (auto& m : list->members) AddPrimitiveBounds(m->get(), Mat4::Identity(), &box);
    return box;
}

}  // namespace lads
