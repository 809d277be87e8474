/*
 * Draws a depth image for each face of each shadow-casting light, then tells how much light
 * reaches a point by comparing the point's depth with the stored ones. Make has to run first: it
 * fills the maps and keeps a pointer to the scene, which must therefore outlive the lookups. Reach
 * and ReachInAir pick a face through FaceFor and share Lit for the comparison. Both answer fully
 * lit where a light has no map.
 */
#include "libs/lads/render/shadowmap.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lads {
namespace {

constexpr double kPi = 3.141592653589793;

// Taps spread evenly over the unit disk (a sunflower pattern).
struct Disk {
    // The square root gives each tap an equal share of the disk's area; radii run from about 0.18
    // (i = 0) to 0.98 (i = 15).
    double x[16], y[16];
    Disk()
    {
        for (int i = 0; i < 16; i++) {
            double r = std::sqrt((i + 0.5) / 16), a = i * 2.399963229728653;
            x[i] = r * std::cos(a);
            y[i] = r * std::sin(a);
        }
    }
};
const Disk kDisk;

// Sets only the position, axes and image size; the caller must still fill in the scale, near
// distance and kind of projection.
Camera Aimed(Vec3 eye, Vec3 forward, uint32_t size)
{
    Camera c;
    Vec3 up, other;
    Basis(forward, &other, &up);
    c.eye = eye;
    c.forward = forward;
    c.up = up;
    c.right = Cross(forward, up);
    c.width = c.height = size;
    c.centreX = c.centreY = size / 2.0;
    return c;
}

}  // namespace

LtStatus ShadowMaps::Make(const RenderScene& scene, Crew& crew, double scale, bool soft)
{
    scene_ = &scene;
    const Frame& frame = scene.frame;
    const auto& lights = scene.lights.direct;
    // Entries stay parallel to the scene's direct lights, so a skipped light keeps an entry with
    // no faces rather than shifting the later ones.
    maps_.assign(lights.size(), Map());
    Vec3 lo = Vec3::Of(frame.boundsMin), hi = Vec3::Of(frame.boundsMax);
    Vec3 centre = (lo + hi) * 0.5;
    const double extent = std::max(Length(hi - lo), 1e-9);
    extent_ = extent;
    struct Job {
        size_t light, face;
    };
    std::vector<Job> jobs;
    for (size_t i = 0; i < lights.size(); i++) {
        const Light& l = lights[i];
        if (!l.shadows || frame.triangles.empty()) continue;
        Map& m = maps_[i];
        m.soft = soft && l.soft && l.softness > 0;
        m.softness = l.softness;
        // For example, a resolution of 512 at scale 0.05 gives 25.6, which is raised to 64.
        const uint32_t size = uint32_t(std::clamp(l.shadowResolution * scale, 64.0, 4096.0));
        if (l.type == LightType::Distant) {
            Camera c = Aimed(centre, l.aim, size);
            c.parallel = true;
            double halfX = 0, halfY = 0, deep = 0;
            // The bits of k choose the box corner: k = 5 takes hi.x, lo.y and hi.z. The largest
            // offsets along the camera's axes then size the map to hold the whole scene.
            for (int k = 0; k < 8; k++) {
                Vec3 corner {k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z};
                Vec3 d = corner - centre;
                halfX = std::max(halfX, std::fabs(Dot(d, c.right)));
                halfY = std::max(halfY, std::fabs(Dot(d, c.up)));
                deep = std::max(deep, std::fabs(Dot(d, c.forward)));
            }
            // Stepping back by the box's half depth and a little more puts the whole scene in
            // front of the eye.
            c.eye = centre - c.forward * (deep + extent * 0.01);
            // The 1% margin keeps the outermost facets off the border, and the tiny addend avoids
            // dividing by zero when the scene has no width along this axis.
            c.scaleX = (size / 2.0) / (halfX * 1.01 + 1e-9);
            c.scaleY = (size / 2.0) / (halfY * 1.01 + 1e-9);
            c.nearDist = -std::numeric_limits<double>::max();
            m.faces.push_back({c, {}});
        } else if (l.type == LightType::Spot && l.halfCone < 80 * kPi / 180) {
            Camera c = Aimed(l.position, l.aim, size);
            // The map reaches slightly past the cone so that filters at its rim still find depths:
            // 40 degrees becomes 43, while 79 would give 83.95 and is held at 82, short of where
            // the tangent runs away.
            double half = std::min(l.halfCone * 1.05 + kPi / 180, 82 * kPi / 180);
            c.scaleX = c.scaleY = (size / 2.0) / std::tan(half);
            c.nearDist = extent * 1e-4;
            m.faces.push_back({c, {}});
        } else {
            // FaceFor picks faces by index in this order, so the two must change together.
            const Vec3 axes[6] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                  {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
            for (const Vec3& axis : axes) {
                Camera c = Aimed(l.position, axis, size);
                // A little more than a quarter turn, so filters at a face's edge stay on it.
                c.scaleX = c.scaleY = (size / 2.0) / std::tan(46.5 * kPi / 180);
                c.nearDist = extent * 1e-4;
                m.faces.push_back({c, {}});
            }
        }
        for (size_t f = 0; f < m.faces.size(); f++) jobs.push_back({i, f});
    }
    FacetFilter filter;
    filter.castersOnly = true;
    filter.skip = &scene.seeThrough;
    // Each job writes the depth of its own face alone, and no face is added once the jobs are
    // listed, so the jobs need no locking among themselves.
    return crew.Run(kProcessShadowMap, jobs.size(), [&](size_t j) {
        Face& face = maps_[jobs[j].light].faces[jobs[j].face];
        Raster raster(frame, face.camera);
        DepthImage image;
        DrawAll(raster, filter, &image);
        face.depth = std::move(image.depth);
    });
}

// The axis with the largest offset from the light chooses the cube face: an offset of (3, -5, 2)
// gives face 3. Ties go to x before y before z, and a point at the light itself gets face 0.
const ShadowMaps::Face* ShadowMaps::FaceFor(const Map& m, const Light& l, Vec3 point) const
{
    if (m.faces.size() == 1) return &m.faces[0];
    if (m.faces.size() != 6) return nullptr;
    Vec3 d = point - l.position;
    double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    if (ax >= ay && ax >= az) return &m.faces[d.x >= 0 ? 0 : 1];
    if (ay >= az) return &m.faces[d.y >= 0 ? 2 : 3];
    return &m.faces[d.z >= 0 ? 4 : 5];
}

double ShadowMaps::Lit(const Map& m, const Face& f, Vec3 point, Vec3 normal, Vec3 toLight,
                       uint32_t sample) const
{
    const Camera& c = f.camera;
    double depth = Dot(point - c.eye, c.forward);
    // The world size of one map pixel at the point's depth. In perspective it grows with distance:
    // scale 500 at depth 10 gives 0.02. The offset and bias below follow it, so they suit any map
    // resolution.
    const double texel = c.parallel ? 1 / c.scaleX : std::max(depth, 0.0) / c.scaleX;
    // Moved off the surface by a texel or two against self-shadowing.
    Vec3 p = point + normal * (1.5 * texel) + toLight * texel;
    double px, py, d;
    // A point that can't be projected, or that falls outside the map, counts as lit.
    if (!c.Project(p, &px, &py, &d)) return 1;
    const int size = int(c.width);
    if (px < 0 || py < 0 || px >= size || py >= size) return 1;
    const float* map = f.depth.data();
    const double bias = 0.5 * texel;
    auto at = [&](int x, int y) {
        x = std::clamp(x, 0, size - 1);
        y = std::clamp(y, 0, size - 1);
        return double(map[size_t(y) * size + x]);
    };
    auto litAt = [&](double x, double y) {
        // Four texels weighed by where the point falls between them.
        double fx = x - 0.5, fy = y - 0.5;
        // Texel centres lie at halves, hence the shift: x = 10.2 gives x0 = 9 and tx = 0.7. The
        // results of the depth comparisons are blended, not the depths, which would invent a
        // surface between near and far blockers.
        int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
        double tx = fx - x0, ty = fy - y0;
        double l00 = d <= at(x0, y0) + bias, l10 = d <= at(x0 + 1, y0) + bias;
        double l01 = d <= at(x0, y0 + 1) + bias, l11 = d <= at(x0 + 1, y0 + 1) + bias;
        return (l00 * (1 - tx) + l10 * tx) * (1 - ty) + (l01 * (1 - tx) + l11 * tx) * ty;
    };
    if (!m.soft) return litAt(px, py);

    // Soft: the penumbra grows with the distance from the blockers to the point.
    const double spread = std::tan(m.softness);
    // The low 16 bits of the sample turn the tap pattern, 0x4000 being a quarter turn, so
    // different samples probe different texels.
    const double angle = (sample & 0xFFFF) * (2 * kPi / 65536.0);
    const double cs = std::cos(angle), sn = std::sin(angle);
    auto texelsAt = [&](double worldSize, double atDepth) {
        double t =
            c.parallel ? worldSize * c.scaleX : worldSize * c.scaleX / std::max(atDepth, 1e-9);
        return std::clamp(t, 1.0, 40.0);
    };
    // Blockers far from the point shadow it over a wider patch of the map.
    const double search = texelsAt((c.parallel ? extent_ : depth) * spread * 0.5, depth);
    double blockers = 0, blockerDepth = 0;
    for (int i = 0; i < 16; i++) {
        double ox = (kDisk.x[i] * cs - kDisk.y[i] * sn) * search;
        double oy = (kDisk.x[i] * sn + kDisk.y[i] * cs) * search;
        double z = at(int(std::floor(px + ox)), int(std::floor(py + oy)));
        if (z + bias < d) {
            blockers++;
            blockerDepth += z;
        }
    }
    // Also guards the division below.
    if (blockers == 0) return 1;
    blockerDepth /= blockers;
    const double gap = std::max(d - blockerDepth, 0.0);
    // With a parallel light, a gap of 4, a spread of 0.05 and 50 texels per unit give a radius of
    // 10 texels.
    const double radius = texelsAt(gap * spread, depth);
    double lit = 0;
    for (int i = 0; i < 16; i++) {
        double ox = (kDisk.x[i] * cs - kDisk.y[i] * sn) * radius;
        double oy = (kDisk.x[i] * sn + kDisk.y[i] * cs) * radius;
        lit += litAt(px + ox, py + oy);
    }
    return lit / 16;
}

Vec3 ShadowMaps::Reach(size_t light, const ShadePoint& p, const LightSample& s,
                       uint32_t sample) const
{
    if (light >= maps_.size() || maps_[light].faces.empty()) return {1, 1, 1};
    const Map& m = maps_[light];
    const Face* f = FaceFor(m, scene_->lights.direct[light], p.position);
    if (!f || f->depth.empty()) return {1, 1, 1};
    double lit = Lit(m, *f, p.position, p.geometric, s.toLight, sample);
    return {lit, lit, lit};
}

Vec3 ShadowMaps::ReachInAir(size_t light, Vec3 point) const
{
    if (light >= maps_.size() || maps_[light].faces.empty()) return {1, 1, 1};
    const Map& m = maps_[light];
    const Light& l = scene_->lights.direct[light];
    const Face* f = FaceFor(m, l, point);
    if (!f || f->depth.empty()) return {1, 1, 1};
    // A default Map isn't soft, so Lit takes its hard path whatever the light's own setting. With
    // a zero normal, the point is shifted only towards the light.
    Map hard;
    LightSample s;
    if (!Illuminate(l, point, &s)) return {0, 0, 0};
    double lit = Lit(hard, *f, point, Vec3 {0, 0, 0}, s.toLight, 0);
    return {lit, lit, lit};
}

}  // namespace lads
