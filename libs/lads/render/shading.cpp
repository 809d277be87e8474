/*
 * Prepares a frame for shading and works out the colour of a point on a facet. A RenderScene is
 * built once from the frame and then only read: surfaces, lights, backgrounds, a ray offset and
 * which objects are solid glass. For each hit, PointOf gathers position, normals and texture
 * coordinates, and ShadeSurface adds up ambient light, direct lights and mirrored surroundings. It
 * reports separately what share of the light behind shows and in which direction the ray goes on,
 * which is left to the caller to follow. Foregrounded lays the foreground over the finished
 * colour.
 */
#include "libs/lads/render/shading.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace lads {
namespace {

Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
bool Zero(Vec3 a) { return a.x <= 0 && a.y <= 0 && a.z <= 0; }

// Objects whose every facet edge is shared by exactly two facets: glass bends light inside them.
std::vector<uint8_t> SolidObjects(const Frame& frame, const std::vector<Surface>& surfaces)
{
    std::vector<uint8_t> solid(frame.objects.size(), 0);
    for (size_t o = 0; o < frame.objects.size(); o++) {
        const FrameObject& obj = frame.objects[o];
        // Other objects stay marked 0 without being examined, as only glass asks for this.
        if (surfaces[obj.material].model != Reflectance::Glass || obj.triangleCount == 0) continue;
        std::map<std::pair<uint32_t, uint32_t>, int> edges;
        for (uint32_t t = obj.firstTriangle; t < obj.firstTriangle + obj.triangleCount; t++) {
            const FrameTriangle& tri = frame.triangles[t];
            for (int k = 0; k < 3; k++) {
                // Edges are compared by weld number, so two facets with vertices of their own
                // still share an edge when the numbers agree.
                uint32_t a = frame.vertices[tri.v[k]].weld;
                uint32_t b = frame.vertices[tri.v[(k + 1) % 3]].weld;
                // The smaller number goes first, because neighbours walk a shared edge in opposite
                // directions. A cube of 12 facets gives 18 edges counted twice; without one facet,
                // three edges count once and the object is not solid.
                edges[{std::min(a, b), std::max(a, b)}]++;
            }
        }
        bool closed = true;
        for (const auto& e : edges) closed = closed && e.second == 2;
        solid[o] = closed;
    }
    return solid;
}

Vec3 Interpolate(const float* a, const float* b, const float* c, double w0, double w1, double w2)
{
    return {a[0] * w0 + b[0] * w1 + c[0] * w2, a[1] * w0 + b[1] * w1 + c[1] * w2,
            a[2] * w0 + b[2] * w1 + c[2] * w2};
}

// The way light goes on through glass of refractive index `index` (entering or leaving it);
// false at total internal reflection.
bool Refract(Vec3 dir, Vec3 n, double eta, Vec3* out)
{
    // Expects n to face against dir. eta is the index on the near side over that on the far side,
    // and k the squared cosine of the bent ray. Leaving glass of 1.5 at 60 degrees, k = 1 - 2.25 *
    // 0.75 is negative: no light gets out, and *out stays unset.
    double c = -Dot(dir, n);
    double k = 1 - eta * eta * (1 - c * c);
    if (k < 0) return false;
    *out = Normalize(dir * eta + n * (eta * c - std::sqrt(k)));
    return true;
}

}  // namespace

// Keeps a reference to the frame, so the frame must outlive the scene. The surfaces come first, in
// the order of the materials, since the see-through and solid tables below are looked up through
// them.
RenderScene::RenderScene(const Frame& f) : frame(f)
{
    surfaces.reserve(f.materials.size());
    for (const FrameMaterial& m : f.materials) surfaces.push_back(PrepareSurface(m));
    lights = PrepareLights(f.lights, f.view);
    background = PrepareBackground(f.background.get());
    foreground = PrepareForeground(f.foreground.get());
    // Scattering media fill the box round the scene and its lights.
    foreground.lo = Vec3::Of(f.boundsMin);
    foreground.hi = Vec3::Of(f.boundsMax);
    for (const FrameLight& l : f.lights) {
        // Ambient and distant lights have no place in the scene that the box could take in.
        if (l.type == LightType::Ambient || l.type == LightType::Distant) continue;
        const Vec3 at = Vec3::Of(l.location);
        foreground.lo = {std::min(foreground.lo.x, at.x), std::min(foreground.lo.y, at.y),
                         std::min(foreground.lo.z, at.z)};
        foreground.hi = {std::max(foreground.hi.x, at.x), std::max(foreground.hi.y, at.y),
                         std::max(foreground.hi.z, at.z)};
    }
    up = Normalize(Vec3::Of(f.view.upGiven));
    // Falls back to the view's computed up vector when the given one has no length.
    if (Length(up) == 0) up = Vec3::Of(f.view.up);
    double extent = 0;
    for (int a = 0; a < 3; a++) extent = std::max(extent, f.boundsMax[a] - f.boundsMin[a]);
    // The offset must exceed both the scene's fine detail and the rounding of its coordinates. A
    // scene 100 wide at the origin gets about 0.002 from its size; the same scene a million units
    // away gets 4 from its coordinates.
    double reach = 0;
    for (int a = 0; a < 3; a++)
        reach = std::max({reach, std::fabs(f.boundsMax[a]), std::fabs(f.boundsMin[a])});
    // Single floats keep about seven digits of the farthest coordinate.
    epsilon = std::max(extent * 2e-5, reach * 4e-6) + 1e-9;
    seeThrough.resize(f.triangles.size());
    for (size_t t = 0; t < f.triangles.size(); t++)
        seeThrough[t] = surfaces[f.triangles[t].material].SeeThrough();
    solid = SolidObjects(f, surfaces);
}

// Solves for the distance t and the weights u and v of corners 1 and 2 in one go. The sign of det
// is not looked at, so both sides of the facet are met. On false the hit is left untouched.
bool MeetFacet(const Frame& frame, uint32_t facet, Vec3 o, Vec3 d, double tMin, double tMax,
               Hit* hit)
{
    const FrameTriangle& tri = frame.triangles[facet];
    Vec3 p0 = Vec3::Of(frame.vertices[tri.v[0]].position);
    Vec3 e1 = Vec3::Of(frame.vertices[tri.v[1]].position) - p0;
    Vec3 e2 = Vec3::Of(frame.vertices[tri.v[2]].position) - p0;
    Vec3 pv = Cross(d, e2);
    double det = Dot(e1, pv);
    // A ray parallel to the facet, or a facet without area, has no single crossing point.
    if (std::fabs(det) < 1e-300) return false;
    double inv = 1 / det;
    Vec3 tv = o - p0;
    double u = Dot(tv, pv) * inv;
    if (u < 0 || u > 1) return false;
    Vec3 qv = Cross(tv, e1);
    double v = Dot(d, qv) * inv;
    if (v < 0 || u + v > 1) return false;
    double t = Dot(e2, qv) * inv;
    // Both ends of the range are excluded. Written as a negation, the test also turns away a t
    // that is not a number.
    if (!(t > tMin && t < tMax)) return false;
    hit->facet = facet;
    hit->t = t;
    hit->b1 = u;
    hit->b2 = v;
    return true;
}

// For a facet already known to be the one seen, so it gives a hit in every case. A ray that just
// misses the triangle, by rounding at an edge, gets the point on the facet's plane with its
// weights pulled back into the triangle.
Hit HitOnFacet(const Frame& frame, uint32_t facet, Vec3 o, Vec3 d)
{
    Hit h;
    if (MeetFacet(frame, facet, o, d, -1e300, 1e300, &h)) return h;
    const FrameTriangle& tri = frame.triangles[facet];
    Vec3 p0 = Vec3::Of(frame.vertices[tri.v[0]].position);
    Vec3 e1 = Vec3::Of(frame.vertices[tri.v[1]].position) - p0;
    Vec3 e2 = Vec3::Of(frame.vertices[tri.v[2]].position) - p0;
    Vec3 n = Cross(e1, e2);
    double across = Dot(n, d);
    h.facet = facet;
    // A ray running along the plane has no crossing, so distance 0 stands in.
    h.t = std::fabs(across) > 1e-300 ? Dot(n, p0 - o) / across : 0;
    // The point's weights in the plane, clamped into the facet.
    Vec3 q = o + d * h.t - p0;
    double d11 = Dot(e1, e1), d12 = Dot(e1, e2), d22 = Dot(e2, e2);
    // The weights come from the products of the two edges with the point. A facet without area
    // gives det = 0, and corner 0 is used.
    double q1 = Dot(q, e1), q2 = Dot(q, e2), det = d11 * d22 - d12 * d12;
    double u = det != 0 ? (d22 * q1 - d12 * q2) / det : 0;
    double v = det != 0 ? (d11 * q2 - d12 * q1) / det : 0;
    u = std::clamp(u, 0.0, 1.0);
    v = std::clamp(v, 0.0, 1.0);
    if (u + v > 1) {
        double s = u + v;
        // Brings the sum back to 1 in proportion: 0.8 and 0.6 become about 0.57 and 0.43, leaving
        // nothing for corner 0.
        u /= s, v /= s;
    }
    h.b1 = u, h.b2 = v;
    // The ray's own distance stays: the clamped point is only for the surface's attributes.
    return h;
}

ShadePoint PointOf(const RenderScene& scene, const Hit& h, Vec3 origin, Vec3 dir)
{
    const Frame& f = scene.frame;
    const FrameTriangle& tri = f.triangles[h.facet];
    const FrameVertex& a = f.vertices[tri.v[0]];
    const FrameVertex& b = f.vertices[tri.v[1]];
    const FrameVertex& c = f.vertices[tri.v[2]];
    const double w1 = h.b1, w2 = h.b2, w0 = 1 - w1 - w2;
    ShadePoint p;
    p.facet = h.facet;
    // Points into the frame's own array; ShadeSurface finds the object's index from this address,
    // so a copy would not do here.
    p.object = &f.objects[tri.object];
    p.surface = &scene.surfaces[tri.material];
    p.position = origin + dir * h.t;
    Vec3 pa = Vec3::Of(a.position);
    Vec3 plane = Normalize(Cross(Vec3::Of(b.position) - pa, Vec3::Of(c.position) - pa));
    // The order of the corners tells outside from inside: a ray running against the plane's normal
    // enters. The geometric normal is then turned to face the ray, and the offsets by epsilon
    // depend on that.
    p.entering = Dot(plane, dir) <= 0;
    p.geometric = p.entering ? plane : -plane;
    if (tri.flags & kTriangleFlat) {
        p.normal = p.geometric;
    } else {
        Vec3 n = Normalize(Interpolate(a.normal, b.normal, c.normal, w0, w1, w2));
        // The stored normals point outwards, so seen from inside they are turned along with the
        // plane.
        if (!p.entering) n = -n;
        // Interpolated normals can turn away at a silhouette; the facet's plane then stands in.
        p.normal = Dot(n, dir) < 0 ? n : p.geometric;
    }
    p.g.world = p.position;
    p.g.worldNormal = p.normal;
    p.g.local = Interpolate(a.local, b.local, c.local, w0, w1, w2);
    // A flat facet takes its local normal from the local corners, as the vertex normals would
    // round it.
    if (tri.flags & kTriangleFlat) {
        Vec3 la = Vec3::Of(a.local);
        p.g.localNormal = Normalize(Cross(Vec3::Of(b.local) - la, Vec3::Of(c.local) - la));
    } else {
        p.g.localNormal =
            Normalize(Interpolate(a.localNormal, b.localNormal, c.localNormal, w0, w1, w2));
    }
    p.g.uv[0] = a.uv[0] * w0 + b.uv[0] * w1 + c.uv[0] * w2;
    p.g.uv[1] = a.uv[1] * w0 + b.uv[1] * w1 + c.uv[1] * w2;
    p.g.hasTexture = p.object->hasTexture;
    return p;
}

// Returns the light the surface itself sends to the eye. *behind receives the weight of what lies
// behind and *bent the direction in which to look for it; both are set on every call. A null
// follower or a level of 1 leaves mirrors with imagined surroundings.
Vec3 ShadeSurface(const RenderScene& scene, const ShadePoint& p, Vec3 dir,
                  const ShadowTest& shadows, const RayFollower* follower, int level,
                  uint32_t sample, Vec3* behind, Vec3* bent)
{
    const Surface& s = *p.surface;
    const Vec3 toEye = -dir;
    const Vec3 colour = SurfaceColour(s, p.object->textureSpace.get(), p.g);
    // The dented normal serves for light and mirrors. The undented p.normal is kept for bending
    // light through glass.
    const Vec3 n = DentedNormal(s, p.g, p.normal);
    Vec3 out = AmbientReflected(s, colour, scene.lights.ambient);
    // Light from lamps is summed apart, because LampLightSeen is applied once to the whole sum and
    // not to each lamp.
    Vec3 lamps {0, 0, 0};
    for (size_t i = 0; i < scene.lights.direct.size(); i++) {
        const Light& l = scene.lights.direct[i];
        LightSample ls;
        if (!Illuminate(l, p.position, &ls)) continue;
        // A light behind the facet lights only what shows through a frosted surface (bumps
        // can tilt the normal past the facet's plane: the plane decides).
        const bool fromBehind = Dot(p.geometric, ls.toLight) <= 0;
        if (fromBehind ? s.translucent <= 0 : Dot(n, ls.toLight) <= 0) continue;
        Vec3 light = ls.light;
        if (l.shadows) {
            Vec3 reach = shadows.Reach(i, p, ls, sample);
            // A light that is blocked completely is left before the costlier reflection is worked
            // out.
            if (Zero(reach)) continue;
            light = Mul(light, reach);
        }
        const Vec3 given = fromBehind ? ThroughFrosted(s, colour, n, ls.toLight, light)
                                      : Reflected(s, colour, n, toEye, ls.toLight, light);
        if (IsLamp(l))
            lamps = lamps + given;
        else
            out = out + given;
    }
    out = out + LampLightSeen(lamps);
    const double cosine = std::max(0.0, Dot(n, toEye));
    // The direction to the eye mirrored about the normal. The uncut product is used here, while
    // the cosine above is kept from going negative for the weights.
    const Vec3 mirrored = Normalize(n * (2 * Dot(n, toEye)) - toEye);
    if (s.model == Reflectance::Chrome) out = out + ChromeSurroundings(s, mirrored, scene.up);
    const Vec3 mirror = MirrorWeight(s, colour, cosine);
    if (!Zero(mirror)) {
        // Each mirrored ray gets one level less, which ends the game of two facing mirrors: level
        // 4 allows three reflections in a row. The start is lifted off the facet so that the ray
        // does not meet it again.
        Vec3 seen = follower && level > 1
                        ? follower->Follow(p.position + p.geometric * scene.epsilon, mirrored,
                                           level - 1, sample)
                        : ImaginedSurroundings(mirrored, scene.up);
        out = out + Mul(mirror, seen);
    }
    // A partly present surface shows only in part.
    out = Mul(out, Vec3 {1 - s.passes.x, 1 - s.passes.y, 1 - s.passes.z});
    *behind = PassWeight(s, colour, cosine);
    *bent = dir;
    // The distance between the addresses is the object's number, the index into solid.
    const size_t object = size_t(p.object - scene.frame.objects.data());
    if (s.model == Reflectance::Glass && s.refraction != 1 && scene.solid[object]) {
        // Entering glass of index 1.5 the ratio is 0.67, leaving it 1.5. An open pane is not solid
        // and does not bend light, since a ray that entered might find no facet by which to leave.
        double eta = p.entering ? 1 / s.refraction : s.refraction;
        if (!Refract(dir, p.normal, eta, bent)) *bent = mirrored;
    }
    return out;
}

// Lays the foreground between the eye and the surface at `distance`, or the background. Without a
// foreground the colour comes back unchanged and no shadow rays are sent.
Vec3 Foregrounded(const RenderScene& scene, const ShadowTest& shadows, Vec3 origin, Vec3 dir,
                  double distance, bool background, Vec3 colour, double px, double py)
{
    if (scene.foreground.kind == Foreground::Kind::None) return colour;
    auto reach = [&](const Light& l, Vec3 point) {
        if (!l.shadows) return Vec3 {1, 1, 1};
        // The light's number is found from its address, so the callback must receive an element of
        // this very array. Hence the reference in its parameter.
        size_t i = size_t(&l - scene.lights.direct.data());
        return shadows.ReachInAir(i, point);
    };
    return ThroughForeground(scene.foreground, scene.lights, reach, origin, dir, distance,
                             background, colour, px, py);
}

// Mixes pixel and sample number into 32 bits that look unrelated from one pixel to the next. The
// result depends on the arguments alone, so a picture does not change with the number of threads
// or the order of rows. Overflow is intended and well defined for unsigned numbers.
uint32_t Seed(uint32_t x, uint32_t y, uint32_t salt)
{
    uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ salt * 0xCB1AB31Fu;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double Spread(uint32_t seed, uint32_t k)
{
    // The golden-ratio sequence, shifted by the seed: evenly spread for any count.
    double x = double(seed) * (1.0 / 4294967296.0) + k * 0.6180339887498949;
    // Only the fraction is kept, so the result lies from 0 up to but not including 1. A seed of
    // 0x80000000 gives 0.5 for k = 0, about 0.118 for k = 1 and 0.736 for k = 2.
    return x - std::floor(x);
}

}  // namespace lads
