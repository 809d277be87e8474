/*
 * Turns a frame's triangles into a picture of nearest facets and depths. A Raster first moves the
 * vertices into camera space; Setup then culls, clips and hands each surviving polygon to Emit,
 * which cuts it into screen triangles in whole 1/256 pixels. Draw fills those triangles into rows
 * of a depth and a facet buffer, using integer edge tests so that neighbours meet without gaps or
 * overlap. DrawAll runs these steps on the calling thread, while DrawView splits setup by facet
 * range and drawing by bands of rows. Setup and Draw change nothing in the Raster, so threads can
 * share one.
 */
#include "libs/lads/render/raster.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lads {
namespace {

constexpr double kSub = 256;      // sub-pixel steps a pixel
constexpr double kGuard = 1.25;   // facets are cut this far beyond the picture's edge
// Cutting a convex polygon by a plane adds at most one corner, so a triangle after five planes has
// at most 8 and fits.
constexpr int kMostCorners = 12;  // a triangle cut by five planes

struct Plane {
    double a, b, c, d;  // inside: a x + b y + c z + d >= 0 (camera space)
    double At(const Vec3& p) const { return a * p.x + b * p.y + c * p.z + d; }
};

// Cuts a convex polygon by one plane, walking its edges in order: corners inside are kept, and an
// edge that changes sides adds its crossing point. The order of corners survives, so the result
// can be cut again by the next plane. The output must not be the input array, because corners are
// still read after others have been written.
int Clip(const Plane& plane, const Vec3* in, int n, Vec3* out)
{
    int m = 0;
    for (int i = 0; i < n; i++) {
        const Vec3& p = in[i];
        const Vec3& q = in[(i + 1) % n];
        double dp = plane.At(p), dq = plane.At(q);
        if (dp >= 0) out[m++] = p;
        if ((dp >= 0) != (dq >= 0)) {
            // The two distances have different sides, so the divisor is not zero. With dp = 3 and
            // dq = -1, t = 0.75: the crossing lies three quarters of the way to q.
            double t = dp / (dp - dq);
            out[m++] = p + (q - p) * t;
        }
    }
    return m;
}

}  // namespace

double FrameExtent(const Frame& frame)
{
    double extent = 0;
    for (int a = 0; a < 3; a++) extent = std::max(extent, frame.boundsMax[a] - frame.boundsMin[a]);
    return extent;
}

Camera Camera::OfView(const FrameView& view, double factor, double closest)
{
    Camera c;
    c.eye = Vec3::Of(view.eye);
    c.right = Vec3::Of(view.right);
    c.up = Vec3::Of(view.up);
    c.forward = Vec3::Of(view.forward);
    c.parallel = view.projection == LI_PROJ_ORTHOGRAPHIC;
    c.width = uint32_t(std::ceil(view.width * factor));
    c.height = uint32_t(std::ceil(view.height * factor));
    // The angle is the full opening in degrees, so dividing by 360 gives half of it in radians. A
    // picture 800 wide at 90 degrees has t = 1 and a scale of 400 pixels per unit at depth 1.
    double t = std::tan(view.angle * 3.141592653589793 / 360.0);
    double s = (view.width / 2.0) / std::max(t, 1e-12) * factor;
    // Dividing by the target distance gives a parallel view the size a perspective one would have
    // at the target: the 400 above becomes 40 for a target 10 units away.
    if (c.parallel) s /= std::max(view.targetDistance, 1e-12);
    c.scaleX = s;
    c.scaleY = s * view.pixelAspect;
    c.centreX = view.width * factor / 2.0;
    c.centreY = view.height * factor / 2.0;
    if (c.parallel)
        c.nearDist = view.nearDist > 0 ? view.nearDist : -std::numeric_limits<double>::max();
    else
        c.nearDist = view.nearDist > 0 ? view.nearDist : closest;
    // A far distance that is not positive or not beyond the near one counts as none; the 0 set
    // here also survives the widening below.
    c.farDist = view.farDist > c.nearDist && view.farDist > 0 ? view.farDist : 0;
    // The automatic distances touch the scene's nearest and farthest corners: what lies there
    // stays in the picture, rounding notwithstanding.
    if (c.nearDist > 0) c.nearDist *= 1 - 1e-5;
    c.farDist *= 1 + 1e-5;
    return c;
}

// Gives the grid position and depth of a world point. Rows grow downwards, hence the minus for y.
// In a perspective view a point at or behind the eye returns false with px and py unset, though
// depth is already written.
bool Camera::Project(Vec3 world, double* px, double* py, double* depth) const
{
    Vec3 d = world - eye;
    double xc = Dot(d, right), yc = Dot(d, up), zc = Dot(d, forward);
    if (depth) *depth = zc;
    if (parallel) {
        *px = centreX + scaleX * xc;
        *py = centreY - scaleY * yc;
        return true;
    }
    if (zc <= 0) return false;
    *px = centreX + scaleX * xc / zc;
    *py = centreY - scaleY * yc / zc;
    return true;
}

void Camera::Ray(double px, double py, Vec3* origin, Vec3* direction) const
{
    // Undoes the scaling of Project: the offsets are those at depth 1, which is why forward is
    // added with weight 1 before normalising.
    double xc = (px - centreX) / scaleX, yc = (centreY - py) / scaleY;
    if (parallel) {
        *origin = eye + right * xc + up * yc;
        *direction = forward;
        return;
    }
    *origin = eye;
    *direction = Normalize(forward + right * xc + up * yc);
}

// Keeps a reference to the frame, which must outlive the raster, and a copy of the camera.
Raster::Raster(const Frame& frame, const Camera& camera) : frame_(frame), camera_(camera)
{
    cam_.resize(frame.vertices.size() * 3);
    for (size_t v = 0; v < frame.vertices.size(); v++) {
        // The eye is subtracted before narrowing to float, so a scene far from the origin does not
        // spend the float's digits on its offset.
        Vec3 d = Vec3::Of(frame.vertices[v].position) - camera.eye;
        cam_[3 * v] = float(Dot(d, camera.right));
        cam_[3 * v + 1] = float(Dot(d, camera.up));
        cam_[3 * v + 2] = float(Dot(d, camera.forward));
    }
    // The guard is a half width at depth 1, or in plain units when parallel. For a picture 800
    // pixels wide with the axis in its middle it allows 500 pixels to each side, so columns -100
    // to 900, which keeps the snapped integers small enough for the 64-bit edge products.
    guardX_ = kGuard * std::max(camera.centreX, camera.width - camera.centreX) / camera.scaleX;
    guardY_ = kGuard * std::max(camera.centreY, camera.height - camera.centreY) / camera.scaleY;
}

void Raster::Setup(uint32_t first, uint32_t last, const FacetFilter& filter,
                   std::vector<ScreenFacet>* out) const
{
    const Camera& c = camera_;
    Plane planes[5];
    int planeCount = 0;
    // A parallel view without a near distance carries a huge negative one; a plane that far away
    // would cut nothing.
    if (c.nearDist > -1e300) planes[planeCount++] = {0, 0, 1, -c.nearDist};
    if (c.parallel) {
        planes[planeCount++] = {-1, 0, 0, guardX_};
        planes[planeCount++] = {1, 0, 0, guardX_};
        planes[planeCount++] = {0, -1, 0, guardY_};
        planes[planeCount++] = {0, 1, 0, guardY_};
    } else {
        // Here the bound grows with depth: guardX_ * z - x >= 0 means x / z <= guardX_. The near
        // plane stands first in the list, so corners behind the eye are gone before these four
        // cut.
        planes[planeCount++] = {-1, 0, guardX_, 0};
        planes[planeCount++] = {1, 0, guardX_, 0};
        planes[planeCount++] = {0, -1, guardY_, 0};
        planes[planeCount++] = {0, 1, guardY_, 0};
    }
    const Vec3 eye = c.eye;
    // The range may reach past the last triangle; the second test ends it there.
    for (uint32_t t = first; t < last && t < frame_.triangles.size(); t++) {
        if (filter.skip && (*filter.skip)[t]) continue;
        const FrameTriangle& tri = frame_.triangles[t];
        const FrameObject& obj = frame_.objects[tri.object];
        if (filter.castersOnly && !obj.castsShadow) continue;
        if (filter.cullBack && obj.sidedness == 2) {
            Vec3 p0 = Vec3::Of(frame_.vertices[tri.v[0]].position);
            Vec3 n = Cross(Vec3::Of(frame_.vertices[tri.v[1]].position) - p0,
                           Vec3::Of(frame_.vertices[tri.v[2]].position) - p0);
            // Positive when the corners' winding faces the viewer. Every parallel ray has the same
            // direction, so the eye's position matters only in perspective. An edge-on facet gives
            // 0 and is dropped too.
            double facing = c.parallel ? -Dot(n, c.forward) : Dot(n, eye - p0);
            if (facing <= 0) continue;
        }
        Vec3 corners[3];
        for (int k = 0; k < 3; k++) {
            const float* p = &cam_[3 * size_t(tri.v[k])];
            corners[k] = {p[0], p[1], p[2]};
        }
        // Only a facet wholly beyond the far distance is dropped here. One that crosses it goes on
        // whole, and Draw rejects its far pixels one by one.
        if (c.farDist > 0 && corners[0].z > c.farDist && corners[1].z > c.farDist &&
            corners[2].z > c.farDist)
            continue;
        // Three corners outside the same plane put the whole facet outside. With all three inside
        // every plane no cutting is needed, which spares most of the work below; only the mixed
        // cases are clipped.
        bool outside = false, cut = false;
        for (int i = 0; i < planeCount && !outside; i++) {
            int in = 0;
            for (int k = 0; k < 3; k++) in += planes[i].At(corners[k]) >= 0;
            outside = in == 0;
            cut = cut || in < 3;
        }
        if (outside) continue;
        if (!cut) {
            Emit(corners, 3, t, out);
            continue;
        }
        Vec3 a[kMostCorners], b[kMostCorners];
        int n = 3;
        std::copy(corners, corners + 3, a);
        // Cutting can still leave nothing, as for a facet that passes a corner of the guard band,
        // so the loop ends once fewer than three corners remain.
        for (int i = 0; i < planeCount && n >= 3; i++) {
            n = Clip(planes[i], a, n, b);
            std::copy(b, b + n, a);
        }
        if (n >= 3) Emit(a, n, t, out);
    }
}

void Raster::Emit(const Vec3* corners, int count, uint32_t facet,
                  std::vector<ScreenFacet>* out) const
{
    const Camera& c = camera_;
    double sx[kMostCorners], sy[kMostCorners];
    float q[kMostCorners], zq[kMostCorners];
    for (int k = 0; k < count; k++) {
        const Vec3& p = corners[k];
        double w = c.parallel ? 1 : std::max(p.z, 1e-30);
        sx[k] = c.centreX + c.scaleX * p.x / w;
        sy[k] = c.centreY - c.scaleY * p.y / w;
        // In perspective 1/w and the constant 1 are stored, in parallel the constant 1 and the
        // depth. Either way Draw finds depth as zq / q. Halfway on screen between depths 2 and 4,
        // q is 0.375 and the depth 2.67, not 3.
        q[k] = float(1 / w);
        zq[k] = float(c.parallel ? p.z : 1);
    }
    // The polygon is convex, so a fan from corner 0 covers it: five corners give three triangles,
    // all carrying the same facet number.
    for (int k = 1; k + 1 < count; k++) {
        const int idx[3] = {0, k, k + 1};
        ScreenFacet f;
        for (int i = 0; i < 3; i++) {
            f.x[i] = std::llround(sx[idx[i]] * kSub);
            f.y[i] = std::llround(sy[idx[i]] * kSub);
            f.q[i] = q[idx[i]];
            f.zq[i] = zq[idx[i]];
        }
        int64_t area =
            (f.x[1] - f.x[0]) * (f.y[2] - f.y[0]) - (f.y[1] - f.y[0]) * (f.x[2] - f.x[0]);
        // Snapping can flatten a sliver to nothing. Dropping it here also keeps Draw from dividing
        // by a zero area.
        if (area == 0) continue;
        // Swapping two corners with all their values turns the winding round, so that inside means
        // positive edge values in Draw for front and back alike.
        if (area < 0) {
            std::swap(f.x[1], f.x[2]);
            std::swap(f.y[1], f.y[2]);
            std::swap(f.q[1], f.q[2]);
            std::swap(f.zq[1], f.zq[2]);
        }
        int64_t minX = std::min({f.x[0], f.x[1], f.x[2]}),
                maxX = std::max({f.x[0], f.x[1], f.x[2]});
        int64_t minY = std::min({f.y[0], f.y[1], f.y[2]}),
                maxY = std::max({f.y[0], f.y[1], f.y[2]});
        // Pixel i's centre is at i * 256 + 128.
        auto firstCentre = [](int64_t v) { return (v - 128 + 255) >> 8; };
        // With the rounding of firstCentre, an extent from 300 to 700 covers pixels 1 to 2, whose
        // centres are at 384 and 640. The shift rounds down for negative values too, which a
        // division would not.
        auto lastCentre = [](int64_t v) { return (v - 128) >> 8; };
        f.left = int32_t(std::max<int64_t>(firstCentre(minX), 0));
        f.right = int32_t(std::min<int64_t>(lastCentre(maxX), int64_t(c.width) - 1));
        f.top = int32_t(std::max<int64_t>(firstCentre(minY), 0));
        f.bottom = int32_t(std::min<int64_t>(lastCentre(maxY), int64_t(c.height) - 1));
        // A triangle that lies between pixel centres, or in the guard band outside the picture,
        // covers no pixel.
        if (f.left > f.right || f.top > f.bottom) continue;
        f.facet = facet;
        out->push_back(f);
    }
}

void Raster::Draw(const ScreenFacet& f, uint32_t y0, uint32_t y1, float* depth, uint32_t* facet,
                  const float* limit) const
{
    // Rows are cut to the band, so one facet can be drawn by several calls, each touching just its
    // own rows.
    const int32_t top = std::max<int32_t>(f.top, int32_t(y0));
    const int32_t bottom = std::min<int32_t>(f.bottom, int32_t(y1) - 1);
    if (top > bottom) return;
    const uint32_t width = camera_.width;
    const double farDist = camera_.farDist;
    // Edge i runs from corner i to corner i + 1; its weight belongs to the corner opposite.
    int64_t dx[3], dy[3], bias[3];
    for (int i = 0; i < 3; i++) {
        int j = (i + 1) % 3;
        dx[i] = f.x[j] - f.x[i];
        dy[i] = f.y[j] - f.y[i];
        // A centre exactly on an edge has the value 0 and passes only with bias 0. The neighbour
        // runs along the shared edge in the opposite direction and gets the other bias, so one of
        // the two takes the pixel.
        bias[i] = (dy[i] > 0 || (dy[i] == 0 && dx[i] < 0)) ? 0 : -1;
    }
    const double area = double(dx[0] * (f.y[2] - f.y[0]) - dy[0] * (f.x[2] - f.x[0]));
    const double inv = 1 / area;
    for (int32_t y = top; y <= bottom; y++) {
        const int64_t py = int64_t(y) * 256 + 128, px0 = int64_t(f.left) * 256 + 128;
        int64_t e[3];
        // Edge values at the centre of the box's first column. They are exact integers; each step
        // of one pixel to the right subtracts dy * 256.
        for (int i = 0; i < 3; i++) e[i] = dx[i] * (py - f.y[i]) - dy[i] * (px0 - f.x[i]);
        // Only the pixels between the edges on this row are visited: a long thin facet's box is
        // mostly empty.
        int64_t from = 0, to = int64_t(f.right) - f.left;
        for (int i = 0; i < 3 && from <= to; i++) {
            const int64_t have = e[i] + bias[i], step = dy[i] * 256;
            if (step == 0) {
                // A horizontal edge has the same value along the whole row, so it either admits
                // the row or empties it.
                if (have < 0) from = to + 1;
            } else if (step > 0) {
                to = have < 0 ? -1 : std::min(to, have / step);
            } else if (have < 0) {
                // Rounds up to the first pixel inside. With have = -600 and step = -256 the result
                // is 855 / 256 = 3: two steps reach -88, three reach 168.
                from = std::max(from, (-have - step - 1) / -step);
            }
        }
        if (from > to) continue;
        for (int i = 0; i < 3; i++) e[i] -= dy[i] * 256 * from;
        // The buffers start at row y0, not at the picture's top, while columns count from the
        // picture's left.
        const size_t row = size_t(y - y0) * width;
        for (int32_t x = f.left + int32_t(from); x <= f.left + int32_t(to); x++) {
            if (e[0] + bias[0] >= 0 && e[1] + bias[1] >= 0 && e[2] + bias[2] >= 0) {
                // Edge 1 (corners 1-2) weighs corner 0, edge 2 corner 1, edge 0 corner 2.
                const double w0 = double(e[1]) * inv, w1 = double(e[2]) * inv,
                             w2 = double(e[0]) * inv;
                const double q = w0 * f.q[0] + w1 * f.q[1] + w2 * f.q[2];
                const double zq = w0 * f.zq[0] + w1 * f.zq[1] + w2 * f.zq[2];
                const float d = float(zq / q);
                const size_t i = row + size_t(x);
                // At equal depth the facet drawn first stays, so the order of drawing decides
                // ties.
                if (d < depth[i] && (!limit || d < limit[i]) && (farDist <= 0 || d <= farDist)) {
                    depth[i] = d;
                    facet[i] = f.facet;
                }
            }
            for (int i = 0; i < 3; i++) e[i] -= dy[i] * 256;
        }
    }
}

void DrawAll(const Raster& raster, const FacetFilter& filter, DepthImage* out)
{
    const Camera& c = raster.camera();
    out->width = c.width;
    out->height = c.height;
    out->depth.assign(size_t(c.width) * c.height, std::numeric_limits<float>::infinity());
    out->facet.assign(size_t(c.width) * c.height, kNoFacet);
    std::vector<ScreenFacet> facets;
    // The largest facet number serves as an end beyond every triangle; Setup stops at the real
    // count.
    raster.Setup(0, kNoFacet, filter, &facets);
    for (const ScreenFacet& f : facets)
        raster.Draw(f, 0, c.height, out->depth.data(), out->facet.data());
}

LtStatus DrawView(const Raster& raster, const FacetFilter& filter, Crew& crew, DepthImage* out)
{
    const Camera& c = raster.camera();
    out->width = c.width;
    out->height = c.height;
    out->depth.assign(size_t(c.width) * c.height, std::numeric_limits<float>::infinity());
    out->facet.assign(size_t(c.width) * c.height, kNoFacet);
    const size_t count = raster.FacetCount();
    constexpr uint32_t kPieces = 64, kBandRows = 16;
    // Each piece fills its own list, so the threads need no lock. Pieces are consecutive ranges of
    // facets: with 100 facets, piece 0 takes facet 0 and piece 1 facets 1 and 2.
    std::vector<std::vector<ScreenFacet>> set(kPieces);
    if (LtStatus st = crew.Run(0, kPieces, [&](size_t i) {
            const uint32_t first = uint32_t(count * i / kPieces),
                           last = uint32_t(count * (i + 1) / kPieces);
            // Room for each facet at once: the pieces grow side by side on the shared heap.
            set[i].reserve(last - first);
            raster.Setup(first, last, filter, &set[i]);
        }))
        return st;
    // Rounded up: 100 rows make 7 bands, the last with 4 rows.
    const uint32_t bands = (c.height + kBandRows - 1) / kBandRows;
    // The bins point into the lists of set, which must not grow or move from here on. They are
    // filled piece by piece, so each band draws its facets in the frame's order and ties in depth
    // fall as in DrawAll, whatever the threads do.
    std::vector<std::vector<const ScreenFacet*>> binned(bands);
    for (const auto& piece : set)
        for (const ScreenFacet& f : piece)
            for (uint32_t b = uint32_t(f.top) / kBandRows; b <= uint32_t(f.bottom) / kBandRows; b++)
                binned[b].push_back(&f);
    return crew.Run(0, bands, [&](size_t b) {
        const uint32_t y0 = uint32_t(b) * kBandRows, y1 = std::min(y0 + kBandRows, c.height);
        // Bands are disjoint ranges of rows, so their threads write to different parts of the same
        // two buffers.
        const size_t at = size_t(y0) * c.width;
        for (const ScreenFacet* f : binned[b])
            raster.Draw(*f, y0, y1, out->depth.data() + at, out->facet.data() + at);
    });
}

}  // namespace lads
