// The bodies of pillars.
#include "std/wall/pillar/pillarbody.h"

#include <algorithm>
#include <cmath>

#include "kernel/common/prop.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/wall/body3dslot.h"
#include "std/wall/pillar/pillar.h"

namespace {
constexpr double kPi = 3.141592653589793;
}

WallMesh BuildBoxBody(double x0, double y0, double x1, double y1, double z0, double z1)
{
    // The eight corners are shared by the faces. Corner 5 is binary 101, so it takes x1, y0 and
    // z1. The face table below relies on this numbering.
    WallMesh m;
    // Corner k: x from bit 0, y from bit 1, z from bit 2.
    for (int k = 0; k < 8; k++)
        m.vertices.push_back({k & 1 ? x1 : x0, k & 2 ? y1 : y0, k & 4 ? z1 : z0});
    // Each face as a quad turning counter-clockwise seen from outside.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    // Both triangles share the diagonal q[0] to q[2] and keep the quad's turn: 0, 2, 3, 1 gives 0,
    // 2, 3 and 0, 3, 1.
    for (const auto& q : quads) {
        m.triangles.push_back({q[0], q[1], q[2]});
        m.triangles.push_back({q[0], q[2], q[3]});
    }
    return m;
}

int32_t GetCylinderSegments(double r, double tolerance)
{
    // The negated tests also catch NaN, and a tolerance as large as the radius falls back to the
    // minimum.
    if (!(r > 0) || !(tolerance > 0) || tolerance >= r) return 8;
    // A chord over the angle step strays r * (1 - cos(step / 2)) from the arc, solved here for
    // step. With r 0.25 and tolerance 0.005, step is about 0.4007 and the quotient 15.7, so 16
    // chords.
    const double step = 2 * std::acos(1 - tolerance / r);
    return std::max(8, int32_t(std::ceil(2 * kPi / step - 1e-9)));
}

WallMesh BuildCylinderBody(double r, double z0, double z1, int32_t n)
{
    WallMesh m;
    if (n < 3) return m;
    for (int32_t k = 0; k < n; k++) {
        const double a = 2 * kPi * k / n;
        m.vertices.push_back({r * std::cos(a), r * std::sin(a), z0});
        m.vertices.push_back({r * std::cos(a), r * std::sin(a), z1});
    }
    auto bottom = [](int32_t k) { return 2 * k; };
    auto top = [](int32_t k) { return 2 * k + 1; };
    for (int32_t k = 0; k < n; k++) {
        // The modulo joins the last side to corner 0 and closes the ring.
        const int32_t j = (k + 1) % n;
        m.triangles.push_back({bottom(k), bottom(j), top(j)});
        m.triangles.push_back({bottom(k), top(j), top(k)});
    }
    // The caps as fans: the bottom seen from below turns the other way.
    for (int32_t k = 1; k + 1 < n; k++) {
        m.triangles.push_back({top(0), top(k), top(k + 1)});
        m.triangles.push_back({bottom(0), bottom(k + 1), bottom(k)});
    }
    return m;
}

WallMesh GetPillarBody(Snapper* pillar)
{
    if (IsLeftOutOf3D(pillar)) return {};
    // The level z counts downward, so z = -0.5 puts the foot at 0.5.
    const double z0 = -GetRealPropOrZero(pillar, &zp::z);
    const double h = GetPillarHeight(pillar);
    const double w = GetRealPropOrZero(pillar, &zcs::width);
    if (!(h > 0) || !(w > 0)) return {};
    // A round pillar's width is its diameter, and its depth is not read.
    if (IsRoundPillar(pillar))
        return BuildCylinderBody(w / 2, z0, z0 + h,
                                 GetCylinderSegments(w / 2, kPillarChordTolerance));
    const double d = GetRealPropOrZero(pillar, &zcs::depth);
    return BuildBoxBody(-w / 2, -d / 2, w / 2, d / 2, z0, z0 + h);
}

intptr_t GetPillar3D(Snapper* pillar, int32_t)
{
    return MakeWallMesh3D(pillar, GetPillarBody(pillar), "Wall");
}
