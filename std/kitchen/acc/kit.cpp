// The accessories' shared pieces.
#include "std/kitchen/acc/kit.h"

#include <cmath>

#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/parts.h"
#include "std/common/solids/solid.h"

namespace {

constexpr double kPi = 3.141592653589793;

}  // namespace

void PutKitchenSurface(SnapperClass* klass, const char* name, const char* label,
                       const char* material, int32_t type, int32_t flag, const char* picture)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    // A missing material or picture goes in as null and is not wrapped in a material name, so the
    // entry carries only what the caller gave.
    PutStdSurface(table, NewSurface(name, label, type, flag, nullptr,
                                    material ? NewSurfaceMaterialName(material) : nullptr,
                                    picture ? NewSurfaceMaterialName(picture) : nullptr,
                                    NewTextureSpace("local auto axis", 0)));
}

void AddKitchenPart(ItemList* list, const char* key, const char* note)
{
    // The row is looked up first, so a key without one leaves the list as it was.
    if (FindTuplePkg("StdCommon", "StdComponents", key)) AddStdComponentItem(list, key, note);
}

double KitchenReal(const PropertyHolder* holder, EnumSym symbol)
{
    return GetRealPropOrZero(holder, symbol);
}

bool IsKitchenClass(const Snapper* obj, const char* className)
{
    // A null object, an object without a class or a kitchen class that is not found all answer
    // false before IsInstanceOf is asked.
    auto* klass = GetClass("StdCommonKitchen", className);
    return obj && obj->klass && klass && IsInstanceOf(klass, obj);
}

Obj3D KitchenBoxMesh(const SolidFrame& frame, double x, double y, double h0, double w, double d,
                     double h)
{
    if (w <= 0 || d <= 0 || h <= 0) return 0;
    // The frame's z points down.
    const double a = -h0, b = -(h0 + h);
    // Corners 0 to 3 are the lower face and 4 to 7 stand right above them, so corner k has its
    // upper twin at k + 4. With h0 = 0.72 and h = 0.03 the faces lie at -0.72 and -0.75. The upper
    // face is listed the other way round from the lower, so that both face outwards.
    return SolidMesh3D(
        frame,
        {{x, y, a},
         {x + w, y, a},
         {x + w, y + d, a},
         {x, y + d, a},
         {x, y, b},
         {x + w, y, b},
         {x + w, y + d, b},
         {x, y + d, b}},
        {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}});
}

void KitchenBody::Box(double x, double y, double h0, double w, double d, double h,
                      const char* surface)
{
    SolidFrame frame = GetSolidFrame(obj, 0, 0, 0, {0, 0, 0});
    // Heights count from the stand-on level, so base replaces whatever z the solid frame came
    // with. Lathe and HalfDisc do the same.
    frame.origin.z = base;
    if (Obj3D prim = KitchenBoxMesh(frame, x, y, h0, w, d, h))
        AppendPSeq(parts, PrimAsPtr(DressSolid3D(obj, prim, surface)));
}

void KitchenBody::Lathe(double cx, double cy, const std::vector<PointValue>& profile, int32_t n,
                        const char* surface)
{
    // Two points would both lie on the axis and leave no ring between them, and fewer than three
    // sides enclose nothing.
    if (profile.size() < 3 || n < 3) return;
    SolidFrame frame = GetSolidFrame(obj, 0, 0, 0, {0, 0, 0});
    frame.origin.z = base;
    // The two ends lie on the axis: one vertex each; every other profile point is a ring.
    const size_t rings = profile.size() - 2;
    std::vector<Point3Value> v;
    v.push_back({cx, cy, -profile.front().y});
    for (size_t i = 1; i <= rings; i++)
        for (int32_t k = 0; k < n; k++) {
            const double t = 2 * kPi * k / n;
            v.push_back(
                {cx + profile[i].x * std::cos(t), cy + profile[i].x * std::sin(t), -profile[i].y});
        }
    v.push_back({cx, cy, -profile.back().y});
    // The vertices are the bottom point, then rings * n ring points, then the top point, which is
    // therefore the last index.
    const int32_t top = static_cast<int32_t>(v.size()) - 1;
    // Index of side k on a ring, past the bottom point at 0. The modulo closes the ring: with n =
    // 8, ring 1 and k = 8 it gives 1 + 8 + 0 = 9, the ring's first vertex.
    auto at = [n](size_t ring, int32_t k) { return static_cast<int32_t>(1 + ring * n + (k % n)); };
    std::vector<std::vector<int32_t>> polys;
    // The frame's z points down: the underside turns counter-clockwise in plan, the top the
    // other way, and each side face goes up before it goes round.
    for (int32_t k = 0; k < n; k++) polys.push_back({0, at(0, k), at(0, k + 1)});
    // Side faces join neighbouring rings; a profile with a single ring has none, and the two fans
    // meet at it.
    for (size_t r = 0; r + 1 < rings; r++)
        for (int32_t k = 0; k < n; k++)
            polys.push_back({at(r, k), at(r + 1, k), at(r + 1, k + 1), at(r, k + 1)});
    for (int32_t k = 0; k < n; k++) polys.push_back({top, at(rings - 1, k + 1), at(rings - 1, k)});
    Obj3D prim = SolidMesh3D(frame, v, polys);
    if (prim) AppendPSeq(parts, PrimAsPtr(DressSolid3D(obj, prim, surface)));
}

void KitchenBody::HalfDisc(double r, double h0, double h, int32_t n, const char* surface)
{
    if (r <= 0 || h <= 0 || n < 2) return;
    SolidFrame frame = GetSolidFrame(obj, 0, 0, 0, {0, 0, 0});
    frame.origin.z = base;
    const double a = -h0, b = -(h0 + h);
    std::vector<Point3Value> v;
    for (int32_t k = 0; k <= n; k++) {
        // The half turn takes n + 1 points, from (0, 0) at -90 degrees over (r, r) to (0, 2r) at
        // +90 degrees.
        const double t = -kPi / 2 + kPi * k / n;
        v.push_back({r * std::cos(t), r + r * std::sin(t), a});
    }
    const int32_t m = n + 1;
    for (int32_t k = 0; k < m; k++) v.push_back({v[k].x, v[k].y, b});
    std::vector<std::vector<int32_t>> polys;
    std::vector<int32_t> bottom, topFace;
    for (int32_t k = 0; k < m; k++) bottom.push_back(k);
    for (int32_t k = m - 1; k >= 0; k--) topFace.push_back(m + k);
    polys.push_back(bottom);
    polys.push_back(topFace);
    for (int32_t k = 0; k < m; k++) {
        // The last side wraps back to vertex 0 and so closes the straight face on x = 0.
        const int32_t j = (k + 1) % m;
        polys.push_back({k, m + k, m + j, j});
    }
    Obj3D prim = SolidMesh3D(frame, v, polys);
    if (prim) AppendPSeq(parts, PrimAsPtr(DressSolid3D(obj, prim, surface)));
}

Obj3D KitchenBody::Last() const
{
    // The cells hold the 3D handles cast to pointers, hence the cast back; an empty list has last
    // below first and answers 0.
    return parts && parts->last >= parts->first
               ? static_cast<Obj3D>(reinterpret_cast<uintptr_t>(parts->cells[parts->last]))
               : 0;
}

Obj3D FinishKitchenBody(KitchenBody& body)
{
    Obj3D result =
        body.parts && body.parts->last >= body.parts->first ? NewPrimListFromPSeq3D(body.parts) : 0;
    // The list is freed even when it held nothing, and the cleared pointer makes a second call
    // answer 0.
    if (body.parts) DeleteSeq(body.parts);
    body.parts = nullptr;
    return result;
}
