// The arbitrary axis rule.
#include "std/common/acad/ocs.h"

#include <cmath>

namespace {

ACad3Point Cross(const ACad3Point& a, const ACad3Point& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace

ACad3Ocs GetOcsMatrix(const ACad3Point& n)
{
    const double limit = 1.0 / 64;
    ACad3Point ax = std::fabs(n.x) < limit && std::fabs(n.y) < limit ? Cross({0, 1, 0}, n)
                                                                     : Cross({0, 0, 1}, n);
    const double length = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
    if (length >= 1e-10) ax = {ax.x / length, ax.y / length, ax.z / length};
    return {ax, Cross(n, ax), n};
}

ACad3Point OcsToWorld(const ACad3Ocs& m, const ACad3Point& p)
{
    return {p.x * m.ax.x + p.y * m.ay.x + p.z * m.n.x, p.x * m.ax.y + p.y * m.ay.y + p.z * m.n.y,
            p.x * m.ax.z + p.y * m.ay.z + p.z * m.n.z};
}

ACad3Point MakeACad3Point3D(const ACad3Point* p, int32_t replace, double z)
{
    if (!p) return {};
    return {p->x, p->y, replace ? z : p->z + z};
}
