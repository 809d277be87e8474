#include "libs/lads/shade/texspace.h"

#include <algorithm>
#include <cmath>

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;

Vec3 TripleOf(const FrameShader& s, const char* name)
{
    float t[3];
    s.Triple(name, t);
    return Vec3::Of(t);
}

double Positive(double x) { return x > 1e-12 ? x : 1e-12; }

// Picture coordinates in the plane at right angles to the dominant axis of the normal.
TexturePoint AxisPlane(int axis, Vec3 p, double scale)
{
    double s = Positive(scale);
    TexturePoint t;
    switch (axis) {
    case 0:
        t.u = p.y / s, t.v = p.z / s;
        break;
    case 1:
        t.u = p.x / s, t.v = p.z / s;
        break;
    default:
        t.u = p.x / s, t.v = p.y / s;
        break;
    }
    t.unitU = t.unitV = s;
    return t;
}

int DominantAxis(Vec3 n)
{
    double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    if (ax >= ay && ax >= az) return 0;
    return ay >= az ? 1 : 2;
}

// The direction at right angles to the axis towards `origin`, and the third direction.
void ZeroDirection(Vec3 axis, Vec3 centre, Vec3 origin, Vec3* e, Vec3* w)
{
    Vec3 d = origin - centre;
    Vec3 across = d - axis * Dot(d, axis);
    if (Length(across) < 1e-12) {
        Vec3 other;
        Basis(axis, e, &other);
    } else {
        *e = Normalize(across);
    }
    *w = Cross(axis, *e);
}

double Turn(double y, double x)
{
    double a = std::atan2(y, x);
    return a < 0 ? a + 2 * kPi : a;
}

}  // namespace

TexturePoint MapTexture(const FrameShader* space, const SurfaceGeometry& g)
{
    if (!space) {
        if (g.hasTexture) return {g.uv[0], g.uv[1], 1, 1};
        return AxisPlane(DominantAxis(g.worldNormal), g.world, 1);
    }
    const FrameShader& s = *space;
    const std::string& n = s.name;
    const Vec3 p = g.local;
    if (n == "arbitrary plane") {
        Vec3 normal = Normalize(TripleOf(s, "normal vector"));
        Vec3 up = TripleOf(s, "up");
        up = up - normal * Dot(up, normal);
        Vec3 right;
        if (Length(up) < 1e-12)
            Basis(normal, &right, &up);
        else
            up = Normalize(up);
        right = Cross(up, normal);
        double scale = Positive(s.Double("scale"));
        double tall = scale * Positive(s.Double("aspect ratio"));
        Vec3 d = p - TripleOf(s, "origin");
        return {Dot(d, right) / scale, Dot(d, up) / tall, scale, tall};
    }
    if (n == "cylindrical" || n == "spherical") {
        Vec3 axis = Normalize(TripleOf(s, "axis direction"));
        Vec3 centre = TripleOf(s, "centre point"), e, w;
        ZeroDirection(axis, centre, TripleOf(s, "origin"), &e, &w);
        Vec3 d = p - centre;
        double around = Turn(Dot(d, w), Dot(d, e));
        if (n == "cylindrical") {
            double times = Positive(s.Double("scale around axis"));
            double height = Positive(s.Double("scale along axis"));
            double r = Length(d - axis * Dot(d, axis));
            return {around / (2 * kPi) * times, Dot(d, axis) / height,
                    std::max(2 * kPi * r / times, 1e-12), height};
        }
        double lonTimes = Positive(s.Double("longitude scale"));
        double latTimes = Positive(s.Double("latitude scale"));
        double r = Length(d);
        double latitude = r > 0 ? std::asin(std::clamp(Dot(d, axis) / r, -1.0, 1.0)) : 0;
        return {around / (2 * kPi) * lonTimes, (latitude / kPi + 0.5) * latTimes,
                std::max(2 * kPi * r / lonTimes, 1e-12), std::max(kPi * r / latTimes, 1e-12)};
    }
    if (n == "x plane") return AxisPlane(0, p, s.Double("scale"));
    if (n == "y plane") return AxisPlane(1, p, s.Double("scale"));
    if (n == "z plane") return AxisPlane(2, p, s.Double("scale"));
    if (n == "local auto axis") return AxisPlane(DominantAxis(g.localNormal), p, s.Double("scale"));
    if (n == "auto axis") return AxisPlane(DominantAxis(g.worldNormal), g.world, s.Double("scale"));
    if (n == "uv") {
        double su = s.Double("u scale"), sv = s.Double("v scale");
        auto unit = [](double x) { return std::fabs(x) > 1e-12 ? 1 / std::fabs(x) : 1e12; };
        return {g.uv[0] * su, g.uv[1] * sv, unit(su), unit(sv)};
    }
    return AxisPlane(DominantAxis(g.worldNormal), g.world, 1);
}

}  // namespace lads
