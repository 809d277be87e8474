// Where things land in the renderers' pictures, against the geometry computed here: a cube's
// outline by the pinhole formula, its edges in hidden lines, a box's shadow by the light's
// projection, the mirrored sphere, and the exact pixels of plain backgrounds.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/libs/lads/capture.h"
#include "tests/libs/lads/scenes.h"

namespace lads_test {
namespace {

constexpr uint32_t kShadedModes[] = {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_PHOTO_FULL,
                                     LI_EXECUTE_RAYTRACE, LI_EXECUTE_GOURAUD};
// Gouraud shading casts no shadows.
constexpr uint32_t kShadowModes[] = {LI_EXECUTE_PHOTO_PREVIEW, LI_EXECUTE_PHOTO_FULL,
                                     LI_EXECUTE_RAYTRACE};

struct Corner {
    double x, y;
};

// The convex hull's left and right edge on the horizontal line y; false when it misses.
bool HullSpan(const std::vector<Corner>& pts, double y, double* left, double* right)
{
    *left = 1e300, *right = -1e300;
    for (size_t i = 0; i < pts.size(); i++)
        for (size_t j = i + 1; j < pts.size(); j++) {
            const Corner &a = pts[i], &b = pts[j];
            if ((a.y - y) * (b.y - y) > 0 || a.y == b.y) continue;
            double x = a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
            *left = std::min(*left, x);
            *right = std::max(*right, x);
        }
    return *left <= *right;
}

// The convex hull, counter-clockwise (Andrew's monotone chain).
std::vector<Corner> Hull(std::vector<Corner> p)
{
    std::sort(p.begin(), p.end(),
              [](Corner a, Corner b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto turn = [](Corner o, Corner a, Corner b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Corner> h(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); i++) {
        while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) k--;
        h[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(h[k - 2], h[k - 1], p[i]) <= 0) k--;
        h[k++] = p[i];
    }
    h.resize(k - 1);
    return h;
}

// The distance of a point inside the hull from its outline (negative outside).
double Inside(const std::vector<Corner>& hull, double x, double y)
{
    double inside = 1e300;
    for (size_t i = 0; i < hull.size(); i++) {
        Corner a = hull[i], b = hull[(i + 1) % hull.size()];
        double side =
            ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
        inside = std::min(inside, side);
    }
    return inside;
}

struct ViewSpec {
    double eye[3], target[3], up[3], angle;
    uint32_t width, height;
    bool parallel;
    Pinhole Pin() const { return Pinhole(eye, target, up, angle, width, height, parallel); }
    void Set() const
    {
        View({float(eye[0]), float(eye[1]), float(eye[2])},
             {float(target[0]), float(target[1]), float(target[2])},
             {float(up[0]), float(up[1]), float(up[2])}, angle, width, height);
        if (parallel) LiViewSetProjection(LI_VIEW_CURRENT, LI_PROJ_ORTHOGRAPHIC);
    }
};

const ViewSpec kCubeViews[] = {
    {{3, 2.2, -4}, {0, 0, 0}, {0, 1, 0}, 40, 320, 240, false},
    {{-2.5, 3, 3.2}, {0.1, 0, 0}, {0, 0, -1}, 30, 240, 320, false},
    {{3, 2.2, -4}, {0, 0, 0}, {0, 1, 0}, 40, 320, 240, true},
};

const double kCube[8][3] = {{-0.5, -0.5, -0.5}, {0.5, -0.5, -0.5}, {0.5, 0.5, -0.5},
                            {-0.5, 0.5, -0.5},  {-0.5, -0.5, 0.5}, {0.5, -0.5, 0.5},
                            {0.5, 0.5, 0.5},    {-0.5, 0.5, 0.5}};

void AmbientOnly(double intensity)
{
    InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", intensity}})});
}

class LadsGeometry : public ::testing::Test {
protected:
    Kit kit;
    CaptureDrivers drivers;
};

// Each row of the cube's picture runs from the outline's left edge to its right edge, both where
// the pinhole formula puts the corners (to a pixel), in perspective and parallel views.
TEST_F(LadsGeometry, CubeCornersLandByThePinholeFormula)
{
    for (const ViewSpec& v : kCubeViews) {
        InstallPrimitives(
            {Dressed(Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), Matte(1, 1, 1, 1, 0))});
        AmbientOnly(2);
        v.Set();
        ASSERT_EQ(LiExecute(LI_EXECUTE_PHOTO_PREVIEW), 0u);
        const Captured& c = drivers.captured;
        ASSERT_EQ(c.width, v.width);
        Pinhole pin = v.Pin();
        std::vector<Corner> corners;
        double top = 1e300, bottom = -1e300;
        for (const auto& p : kCube) {
            Corner k;
            pin.Project(p, &k.x, &k.y);
            corners.push_back(k);
            top = std::min(top, k.y), bottom = std::max(bottom, k.y);
        }
        int rows = 0, litTop = -1, litBottom = -1;
        for (uint32_t y = 0; y < c.height; y++) {
            int first = -1, last = -1;
            for (uint32_t x = 0; x < c.width; x++)
                if (c.Grey(x, y) > 128) {
                    if (first < 0) first = int(x);
                    last = int(x);
                }
            if (first >= 0 && litTop < 0) litTop = int(y);
            if (first >= 0) litBottom = int(y);
            double left, right;
            const double centre = y + 0.5;
            if (centre < top + 1 || centre > bottom - 1) continue;
            ASSERT_TRUE(HullSpan(corners, centre, &left, &right));
            ASSERT_GE(first, 0) << "row " << y;
            EXPECT_NEAR(first, std::ceil(left - 0.5), 1) << "row " << y;
            EXPECT_NEAR(last, std::floor(right - 0.5), 1) << "row " << y;
            rows++;
        }
        EXPECT_NEAR(litTop, std::ceil(top - 0.5), 1);
        EXPECT_NEAR(litBottom, std::floor(bottom - 0.5), 1);
        EXPECT_GT(rows, 60);
    }
}

// The cube's twelve edges in hidden lines: nine seen from here (all but the three that meet at
// the corner farthest from the eye), all twelve without the mask; each ends at its corners. At
// the view's own size and at the 8000 pixels of the program's line drawings, whose depth is
// coarser than their pixels.
TEST_F(LadsGeometry, HiddenLinesOfACube)
{
    ViewSpec drawing = kCubeViews[0];
    drawing.width = 8000;
    drawing.height = 6000;
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const ViewSpec& v : {kCubeViews[0], drawing}) {
        int farthest = 0;
        double most = 0;
        for (int i = 0; i < 8; i++) {
            double d =
                std::hypot(kCube[i][0] - v.eye[0], kCube[i][1] - v.eye[1], kCube[i][2] - v.eye[2]);
            if (d > most) most = d, farthest = i;
        }
        for (uint32_t mode : {LI_EXECUTE_HIDDEN_LINES_MASKED, LI_EXECUTE_HIDDEN_LINES}) {
            InstallPrimitives({Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f)});
            v.Set();
            Control(LI_CONTROL_HIDDEN_EDGE_GEOMETRY, Int(1, LI_TYPE_BOOLEAN));
            ASSERT_EQ(LiExecute(mode), 0u);
            const Captured& c = drivers.captured;
            const bool masked = mode == LI_EXECUTE_HIDDEN_LINES_MASKED;
            ASSERT_EQ(c.lines.size(), masked ? 9u : 12u);
            Pinhole pin = v.Pin();
            std::vector<bool> found(12, false);
            for (const auto& line : c.lines) {
                int match = -1;
                for (int e = 0; e < 12; e++) {
                    double ax, ay, bx, by;
                    pin.Project(kCube[edges[e][0]], &ax, &ay);
                    pin.Project(kCube[edges[e][1]], &bx, &by);
                    auto closeTo = [](double px, double py, int32_t x, int32_t y) {
                        return std::fabs(px - x) <= 1.5 && std::fabs(py - y) <= 1.5;
                    };
                    if ((closeTo(ax, ay, line[0], line[1]) && closeTo(bx, by, line[2], line[3])) ||
                        (closeTo(bx, by, line[0], line[1]) && closeTo(ax, ay, line[2], line[3])))
                        match = e;
                }
                ASSERT_GE(match, 0)
                    << line[0] << "," << line[1] << " - " << line[2] << "," << line[3];
                EXPECT_FALSE(found[size_t(match)]);
                found[size_t(match)] = true;
                if (masked) {
                    EXPECT_TRUE(edges[match][0] != farthest && edges[match][1] != farthest);
                }
            }
        }
    }
}

class LadsModes : public ::testing::TestWithParam<uint32_t> {
protected:
    Kit kit;
    CaptureDrivers drivers;
};

// A plain background is its colour exactly; a graduated one runs from its top colour at the
// picture's top edge to its bottom colour at the bottom edge.
TEST_P(LadsModes, PlainBackgroundsGiveExactPixels)
{
    InstallPrimitives({Moved(Dressed(Box(0, 0, 0, 1, 1, 1), Matte(1, 0, 0)), 40, 0, 0)});
    View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 40, 64, 48);
    SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "plain", {{"colour", 0.2f, 0.6f, 0.8f}}));
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    const Captured& c = drivers.captured;
    ASSERT_EQ(c.rgb.size(), 64u * 48 * 3);
    for (uint32_t y = 0; y < c.height; y++)
        for (uint32_t x = 0; x < c.width; x++) {
            const uint8_t* p = c.At(x, y);
            ASSERT_EQ(p[0], 51);
            ASSERT_EQ(p[1], 153);
            ASSERT_EQ(p[2], 204);
        }

    const float top[3] = {0.1f, 0.9f, 0.3f}, bottom[3] = {0.7f, 0.2f, 1.0f};
    SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "graduated",
                         {{"top colour", top[0], top[1], top[2]},
                          {"bottom colour", bottom[0], bottom[1], bottom[2]}}));
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    for (uint32_t y = 0; y < c.height; y++) {
        double t = (y + 0.5) / c.height;
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(c.At(17, y)[k], (top[k] * (1 - t) + bottom[k] * t) * 255, 1.0)
                << "row " << y;
    }
}

// A slab over a floor in a distant light: the floor is dark inside the slab's shadow, as the
// light's direction projects the slab onto it, and lit outside.
using LadsShadows = LadsModes;

TEST_P(LadsShadows, ShadowFallsWhereTheLightProjectsTheBox)
{
    LtHandle floor = Dressed(Floor(4), Matte(1, 1, 1, 0.2, 0.8));
    LtHandle slab = Dressed(Box(-0.5f, -0.5f, -1.1f, 0.5f, 0.5f, -1.0f), Matte(0.2f, 0.4f, 0.9f));
    InstallPrimitives({floor, slab});
    const double dir[3] = {0.6, 0.3, 1};  // the way the light travels: down and across
    InstallLights({DistantLight(float(dir[0]), float(dir[1]), float(dir[2]), 1, true),
                   Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 1.0}})},
                  true);
    const ViewSpec v {{-2.5, -3, -4.5}, {0.5, 0.3, 0}, {0, 0, -1}, 45, 240, 180, false};
    v.Set();
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    const Captured& c = drivers.captured;

    // The shadow's outline: the slab's corners carried along the light onto z = 0.
    std::vector<Corner> shadow;
    for (double x : {-0.5, 0.5})
        for (double y : {-0.5, 0.5})
            for (double z : {-1.1, -1.0}) {
                double t = -z / dir[2];
                shadow.push_back({x + dir[0] * t, y + dir[1] * t});
            }
    const std::vector<Corner> hull = Hull(shadow);
    Pinhole pin = v.Pin();
    int dark = 0, lit = 0, wrong = 0;
    for (uint32_t y = 0; y < c.height; y++)
        for (uint32_t x = 0; x < c.width; x++) {
            double o[3], d[3];
            pin.Ray(x + 0.5, y + 0.5, o, d);
            double t = -o[2] / d[2];
            double px = o[0] + d[0] * t, py = o[1] + d[1] * t;
            if (t <= 0 || std::fabs(px) > 3.9 || std::fabs(py) > 3.9) continue;
            // Not where the slab itself stands in front of the floor.
            double lo = 0, hi = t;
            const double bmin[3] = {-0.55, -0.55, -1.15}, bmax[3] = {0.55, 0.55, -0.95};
            for (int a = 0; a < 3; a++) {
                double t0 = (bmin[a] - o[a]) / d[a], t1 = (bmax[a] - o[a]) / d[a];
                lo = std::max(lo, std::min(t0, t1));
                hi = std::min(hi, std::max(t0, t1));
            }
            if (lo <= hi) continue;
            const double side = Inside(hull, px, py);
            if (std::fabs(side) < 0.06) continue;
            const int where = side > 0 ? 1 : -1;
            const double grey = c.Grey(x, y);
            if (where > 0) {
                dark++;
                wrong += grey > 60;
            } else {
                lit++;
                wrong += grey < 100;
            }
        }
    EXPECT_GT(dark, 300);
    EXPECT_GT(lit, 3000);
    EXPECT_LE(wrong, (dark + lit) / 200) << dark << " in shadow, " << lit << " lit";
}

// The share of a distant light's disc (half angle `half`, travelling along `travel`) that a box
// leaves open at a point, by rays over a fine grid of the disc.
double OpenShare(const double point[3], const double travel[3], double half, const double lo[3],
                 const double hi[3])
{
    double n = std::sqrt(travel[0] * travel[0] + travel[1] * travel[1] + travel[2] * travel[2]);
    const double to[3] = {-travel[0] / n, -travel[1] / n, -travel[2] / n};
    // Two directions across the light: one square to it and to y, and y's part square to it.
    double a[3] = {to[2], 0, -to[0]};
    double an = std::sqrt(a[0] * a[0] + a[2] * a[2]);
    for (double& x : a) x /= an;
    const double b[3] = {to[1] * a[2] - to[2] * a[1], to[2] * a[0] - to[0] * a[2],
                         to[0] * a[1] - to[1] * a[0]};
    const double spread = std::tan(half);
    int open = 0, all = 0;
    const int grid = 48;
    for (int i = 0; i < grid; i++)
        for (int j = 0; j < grid; j++) {
            const double u = (i + 0.5) / grid * 2 - 1, v = (j + 0.5) / grid * 2 - 1;
            if (u * u + v * v > 1) continue;
            all++;
            double t0 = 0, t1 = 1e300;
            for (int k = 0; k < 3; k++) {
                const double d = to[k] + (a[k] * u + b[k] * v) * spread;
                if (std::fabs(d) < 1e-15) {
                    if (point[k] < lo[k] || point[k] > hi[k]) t0 = 1, t1 = 0;
                    continue;
                }
                const double ta = (lo[k] - point[k]) / d, tb = (hi[k] - point[k]) / d;
                t0 = std::max(t0, std::min(ta, tb));
                t1 = std::min(t1, std::max(ta, tb));
            }
            open += t0 > t1;
        }
    return double(open) / all;
}

// Two slabs in a soft distant light, one high over the floor and one low: the full and the
// ray-traced photo blur each shadow's edge over the width that the light's disc and the slab
// give (computed here ray by ray); the preview keeps every edge sharp.
TEST_P(LadsShadows, SoftEdgesFollowTheLightsDisc)
{
    const double softness = 10;  // degrees across the light's disc
    const double slabs[2][6] = {{-3, -1.5, -1.55, -2, 1.5, -1.5}, {1, -1.5, -0.35, 2, 1.5, -0.3}};
    const double travel[3] = {1, 0, 1};
    std::vector<LtHandle> prims = {Dressed(Floor(4), Matte(1, 1, 1, 0.2, 0.8))};
    for (const auto& b : slabs)
        prims.push_back(Dressed(
            Box(float(b[0]), float(b[1]), float(b[2]), float(b[3]), float(b[4]), float(b[5])),
            Matte(0.2f, 0.4f, 0.9f)));
    InstallPrimitives(prims);
    InstallLights({Shader(LI_SHADER_CLASS_LIGHT, "distant",
                          {{"location", 0.0f, 0.0f, 0.0f},
                           {"to", float(travel[0]), float(travel[1]), float(travel[2])},
                           {"shadows", true},
                           {"shadow type", 1},
                           {"shadow softness", softness},
                           {"shadow resolution", 1024}}),
                   Shader(LI_SHADER_CLASS_LIGHT, "ambient", {{"intensity", 1.0}})},
                  true);
    // Straight down on the floor, 8 units across 400 pixels.
    const ViewSpec v {{0, 0, -10}, {0, 0, 0}, {0, 1, 0}, 43.6028, 400, 100, true};
    v.Set();
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    const Captured& c = drivers.captured;
    // The columns' grey, over the middle rows, by the floor's x (growing).
    Pinhole pin = v.Pin();
    std::vector<double> xs, grey;
    for (uint32_t x = 0; x < c.width; x++) {
        double o[3], d[3];
        pin.Ray(x + 0.5, 50, o, d);
        double sum = 0;
        for (uint32_t y = 20; y < 80; y++) sum += c.Grey(x, y);
        xs.push_back(o[0] - d[0] * o[2] / d[2]);
        grey.push_back(sum / 60);
    }
    if (xs.front() > xs.back()) {
        std::reverse(xs.begin(), xs.end());
        std::reverse(grey.begin(), grey.end());
    }
    auto at = [&](double x) {
        size_t i = 0;
        while (i + 1 < xs.size() && xs[i + 1] < x) i++;
        return grey[i];
    };
    const double dark = at(-1.0), lit = (at(0.4) + at(3.6)) / 2;
    ASSERT_GT(lit - dark, 60);
    // From where the light's share first reaches 10 % to where it reaches 90 %, over the columns
    // from `from` to `to`: as rendered, and as the light's disc and the slab give it.
    auto width = [&](double from, double to, const double* slab) {
        double x10 = 0, x90 = 0, t10 = 0, t90 = 0;
        for (size_t i = 0; i < xs.size(); i++) {
            if (xs[i] < from || xs[i] > to) continue;
            const double share = (grey[i] - dark) / (lit - dark);
            if (x10 == 0 && share >= 0.1) x10 = xs[i];
            if (x90 == 0 && share >= 0.9) x90 = xs[i];
            const double point[3] = {xs[i], 0, 0};
            const double open =
                OpenShare(point, travel, softness / 2 * 3.141592653589793 / 180, slab, slab + 3);
            if (t10 == 0 && open >= 0.1) t10 = xs[i];
            if (t90 == 0 && open >= 0.9) t90 = xs[i];
        }
        return std::make_pair(x90 - x10, t90 - t10);
    };
    // The shadows' right edges, where the light carries the slabs' right sides.
    const auto [wide, wideWanted] = width(-1.0, 0.2, slabs[0]);
    const auto [narrow, narrowWanted] = width(2.05, 3.0, slabs[1]);
    ASSERT_GT(wideWanted, 3 * narrowWanted);
    if (GetParam() == LI_EXECUTE_PHOTO_PREVIEW) {
        EXPECT_LE(wide, 0.05);
        EXPECT_LE(narrow, 0.05);
    } else {
        // Within a third, and two pixels (0.04) for the columns' steps.
        EXPECT_NEAR(wide, wideWanted, wideWanted / 3 + 0.04);
        EXPECT_NEAR(narrow, narrowWanted, narrowWanted / 3 + 0.04);
    }
}

// A black slab's edge across a white background, at several places within a pixel: the preview
// takes each pixel's middle, the full photo the mean of four samples on a 2 x 2 grid, so the
// edge's pixel is as grey as the share of those samples the slab covers, and every other pixel
// pure.
TEST_F(LadsGeometry, FullPhotoAveragesFourSamplesAPixel)
{
    const ViewSpec v {{0, 0, -10}, {0, 0, 0}, {0, 1, 0}, 43.6028, 80, 20, true};
    const Pinhole pin = v.Pin();
    const struct {
        uint32_t mode;
        std::vector<double> samples;  // across a pixel, from its left edge
    } modes[] = {{LI_EXECUTE_PHOTO_PREVIEW, {0.5}}, {LI_EXECUTE_PHOTO_FULL, {0.25, 0.75}}};
    for (const auto& m : modes)
        for (double within : {0.1, 0.4, 0.6, 0.9}) {
            // The edge at column 40 + within: the slab reaches from it to the world's x = 9
            // (wherever that lands in the picture).
            double px, py, farX;
            const double x9[3] = {9, 0, 0}, x0[3] = {0, 0, 0};
            pin.Project(x9, &farX, &py);
            pin.Project(x0, &px, &py);
            const double perPixel = 9 / (farX - px);
            const double edge = (40 + within - px) * perPixel;
            InstallPrimitives({Dressed(Box(float(edge), -5, -0.1f, 9, 5, 0.1f), Matte(0, 0, 0))});
            View({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, v.angle, v.width, v.height,
                 LI_PROJ_ORTHOGRAPHIC);
            SetBackground(
                Shader(LI_SHADER_CLASS_BACKGROUND, "plain", {{"colour", 1.0f, 1.0f, 1.0f}}));
            ASSERT_EQ(LiExecute(m.mode), 0u);
            const Captured& c = drivers.captured;
            for (uint32_t x = 0; x < c.width; x++) {
                double covered = 0;
                for (double s : m.samples) covered += (x + s < 40 + within) == (farX < px);
                const double expected = 255 * (1 - covered / m.samples.size());
                EXPECT_NEAR(c.At(x, 10)[0], expected, 2)
                    << "mode " << m.mode << ", edge at " << 40 + within << ", column " << x;
            }
        }
}

// The view's clipping distances: of three boxes, one before the near plane, one beyond the far
// one, only the middle box shows.
TEST_P(LadsModes, ClippingDistancesHold)
{
    InstallPrimitives({Dressed(Box(-1.0f, -0.2f, -3.2f, -0.7f, 0.2f, -2.8f), Matte(1, 0, 0, 1, 0)),
                       Dressed(Box(-0.5f, -0.4f, -0.2f, 0.5f, 0.4f, 0.2f), Matte(0, 1, 0, 1, 0)),
                       Dressed(Box(1.5f, -0.4f, 3.8f, 2.5f, 0.4f, 4.2f), Matte(0, 0, 1, 1, 0))});
    AmbientOnly(2);
    View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 60, 120, 60);
    ASSERT_EQ(LiViewSetClipping(LI_VIEW_CURRENT, 3.5, 7), 0u);
    ASSERT_EQ(LiExecute(GetParam()), 0u);
    int seen[3] = {0, 0, 0};
    const Captured& c = drivers.captured;
    for (uint32_t y = 0; y < c.height; y++)
        for (uint32_t x = 0; x < c.width; x++)
            for (int k = 0; k < 3; k++) seen[k] += c.At(x, y)[k] > 128;
    EXPECT_EQ(seen[0], 0) << "before the near plane";
    EXPECT_GT(seen[1], 100);
    EXPECT_EQ(seen[2], 0) << "beyond the far plane";
}

// The software renderers' backgrounds.
class LadsSky : public LadsModes { };

// A clouds background mixes its sky's and its clouds' colours pixel by pixel: every pixel lies
// between the two, clear sky and thick cloud both show, and larger clouds change less from one
// pixel to the next.
TEST_P(LadsSky, CloudsMixSkyAndCloud)
{
    View({0, 0, -5}, {0, 0, 0}, {0, 1, 0}, 40, 160, 120);
    const float sky[3] = {0.2f, 0.4f, 0.9f}, cloud[3] = {1.0f, 0.9f, 0.8f};
    std::vector<double> change;
    for (double scale : {0.5, 2.0}) {
        SetBackground(Shader(LI_SHADER_CLASS_BACKGROUND, "clouds",
                             {{"background colour", sky[0], sky[1], sky[2]},
                              {"cloud colour", cloud[0], cloud[1], cloud[2]},
                              {"scale", scale},
                              {"detail", 4}}));
        ASSERT_EQ(LiExecute(GetParam()), 0u);
        const Captured& c = drivers.captured;
        ASSERT_EQ(c.rgb.size(), 160u * 120 * 3);
        int clear = 0, thick = 0, off = 0;
        double steps = 0;
        for (uint32_t y = 0; y < c.height; y++) {
            double before = 0;
            for (uint32_t x = 0; x < c.width; x++) {
                const uint8_t* p = c.At(x, y);
                // The cloud's share by the red channel, which differs most.
                const double t = (p[0] / 255.0 - sky[0]) / (cloud[0] - sky[0]);
                for (int k = 0; k < 3; k++)
                    off += std::abs(p[k] - (sky[k] + t * (cloud[k] - sky[k])) * 255) > 2.5;
                clear += t < 0.1;
                thick += t > 0.5;
                if (x > 0) steps += std::fabs(t - before);
                before = t;
            }
        }
        EXPECT_EQ(off, 0) << "scale " << scale;
        EXPECT_GT(clear, 100) << "scale " << scale;
        EXPECT_GT(thick, 100) << "scale " << scale;
        change.push_back(steps / (c.height * (c.width - 1)));
    }
    EXPECT_LT(change[1] * 2, change[0]);
}

INSTANTIATE_TEST_SUITE_P(Modes, LadsModes, ::testing::ValuesIn(kShadedModes));
INSTANTIATE_TEST_SUITE_P(Modes, LadsSky, ::testing::ValuesIn(kShadowModes));
INSTANTIATE_TEST_SUITE_P(Modes, LadsShadows, ::testing::ValuesIn(kShadowModes));

// A mirror shows a red sphere where the sphere's mirror image projects, and nothing red beside.
TEST_F(LadsGeometry, MirrorShowsTheObjectWhereGeometryPutsIt)
{
    LtHandle mirror = Dressed(
        Mesh({0, -1.5f, -1.5f, 0, 1.5f, -1.5f, 0, 1.5f, 1.5f, 0, -1.5f, 1.5f}, {4}, {0, 1, 2, 3}),
        Material(Shader(LI_SHADER_CLASS_COLOUR, "plain", {{"colour", 1.0f, 1.0f, 1.0f}}),
                 Shader(LI_SHADER_CLASS_REFLECTANCE, "mirror")));
    const double centre[3] = {1.5, 0.6, 0};
    LtHandle ball = Dressed(LiPrimitiveCreateSphere(centre, 0.3), Matte(1, 0, 0, 1, 0));
    InstallPrimitives({mirror, ball});
    AmbientOnly(2);
    const ViewSpec v {{3.5, -1.2, -0.4}, {0, 0.2, 0}, {0, 0, -1}, 50, 240, 180, false};
    v.Set();
    Control(LI_CONTROL_RAYTRACE_LEVEL, Int(4));
    ASSERT_EQ(LiExecute(LI_EXECUTE_RAYTRACE), 0u);
    const Captured& c = drivers.captured;

    Pinhole pin = v.Pin();
    const double image[3] = {-centre[0], centre[1], centre[2]};
    double vx, vy;
    pin.Project(image, &vx, &vy);
    double sx = 0, sy = 0, n = 0;
    for (uint32_t y = 0; y < c.height; y++)
        for (uint32_t x = 0; x < c.width; x++) {
            const uint8_t* p = c.At(x, y);
            if (p[0] < 60 || p[0] < 2 * (p[1] + 10)) continue;
            double o[3], d[3];
            pin.Ray(x + 0.5, y + 0.5, o, d);
            double t = -o[0] / d[0];  // where the ray meets the mirror's plane
            double my = o[1] + d[1] * t, mz = o[2] + d[2] * t;
            if (t <= 0 || std::fabs(my) > 1.5 || std::fabs(mz) > 1.5) continue;
            // The real sphere stands in front of the mirror: leave its own pixels out.
            double oc[3] = {o[0] - centre[0], o[1] - centre[1], o[2] - centre[2]};
            double b = oc[0] * d[0] + oc[1] * d[1] + oc[2] * d[2];
            if (b * b - (oc[0] * oc[0] + oc[1] * oc[1] + oc[2] * oc[2] - 0.35 * 0.35) > 0) continue;
            sx += x + 0.5, sy += y + 0.5, n++;
        }
    ASSERT_GT(n, 50);
    EXPECT_NEAR(sx / n, vx, 2);
    EXPECT_NEAR(sy / n, vy, 2);
    const uint8_t* middle = c.At(uint32_t(vx), uint32_t(vy));
    EXPECT_GT(middle[0], 100);
}

}  // namespace
}  // namespace lads_test
