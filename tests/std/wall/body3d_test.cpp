// The wall package's 3D bodies: closed meshes whose volumes match the solids worked out here
// (shoelace areas, box and hole volumes, ring sectors), with triangle counts by Euler's formula
// over the corners and through holes the solid has.
// Each body is also written as STL under build/tests/artifacts/wall for admesh and assimp.
#include "std/wall/body3d.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "tests/std/wall/bodystl.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double Shoelace(const std::vector<PointValue>& p, double* cx)
{
    double a = 0, sx = 0;
    for (size_t i = 0; i < p.size(); i++) {
        const PointValue& u = p[i];
        const PointValue& v = p[(i + 1) % p.size()];
        double c = u.x * v.y - v.x * u.y;
        a += c;
        sx += (u.x + v.x) * c;
    }
    *cx = sx / (3 * a);
    return a / 2;
}

struct WallCase {
    const char* name;
    WallJoinState join;
    double leftH, rightH;
    std::vector<WallHole> holes;
};

// A closed triangulated shell of genus g with V corners has 2V - 4 + 4g triangles (Euler). The
// corners of a wall: the prism's eight, four more (front and back, at the foot and the top) at
// every x where a hole begins or ends, two more for every height a hole's corner takes there
// above the foot, and a centre on the front and the back of a pier between two holes (both of
// its sides hold holes' corners, so no corner of that face has two corners beside it). Its
// genus: the holes through it that do not reach the floor, those that touch counted as one.
size_t WallTriangles(const std::vector<WallHole>& holes)
{
    auto key = [](double v) { return std::llround(v * 1e6); };
    std::map<long long, std::set<long long>> heights;
    for (const WallHole& h : holes)
        for (double x : {h.x0, h.x1}) {
            heights[key(x)].insert(key(h.z1));
            if (h.z0 > 0) heights[key(x)].insert(key(h.z0));
        }
    size_t corners = 8;
    for (const auto& [x, zs] : heights) corners += 4 + 2 * zs.size();
    for (auto it = heights.begin(); it != heights.end() && std::next(it) != heights.end(); ++it) {
        const double mid = (it->first + std::next(it)->first) / 2e6;
        bool pier = true;
        for (const WallHole& h : holes) pier = pier && !(h.x0 < mid && mid < h.x1);
        if (pier) corners += 2;
    }
    std::vector<size_t> group(holes.size());
    for (size_t i = 0; i < holes.size(); i++) group[i] = i;
    std::function<size_t(size_t)> root = [&](size_t i) {
        return group[i] == i ? i : group[i] = root(group[i]);
    };
    for (size_t i = 0; i < holes.size(); i++)
        for (size_t j = 0; j < holes.size(); j++) {
            const WallHole &a = holes[i], &b = holes[j];
            if (key(a.x1) == key(b.x0) && a.z0 < b.z1 && b.z0 < a.z1) group[root(i)] = root(j);
        }
    std::set<size_t> through, floored;
    for (size_t i = 0; i < holes.size(); i++) (holes[i].z0 > 0 ? through : floored).insert(root(i));
    size_t genus = 0;
    for (size_t g : through) genus += floored.count(g) ? 0 : 1;
    return 2 * corners - 4 + 4 * genus;
}

WallJoinState Offsets(double lu, double ld, double ru, double rd)
{
    WallJoinState j;
    j.xLeftUp = lu;
    j.xLeftDown = ld;
    j.xRightUp = ru;
    j.xRightDown = rd;
    return j;
}

TEST(WallBody, PrismWithHolesIsClosedAndHoldsItsVolume)
{
    const double w = 4, d = 0.3, level = 0.5;
    const WallCase cases[] = {
        {"plain", Offsets(0, 0, 0, 0), 2.7, 2.7, {}},
        {"mitred both ways", Offsets(0, 0.3, -0.3, 0), 2.7, 2.7, {}},
        {"sloped top on a mitre", Offsets(0.2, -0.1, 0.3, 0.05), 2.4, 3.1, {}},
        {"window in the middle", Offsets(0, 0, 0, 0), 2.7, 2.7, {{1.5, 2.5, 0.9, 2.1}}},
        {"door from the floor", Offsets(0, 0, 0, 0), 2.7, 2.7, {{1.5, 2.5, 0, 2.1}}},
        {"two touching windows",
         Offsets(0, 0, 0, 0),
         2.7,
         2.7,
         {{1, 2, 0.9, 2.1}, {2, 3, 0.9, 2.1}}},
        {"two windows apart",
         Offsets(0, 0, 0, 0),
         2.7,
         2.7,
         {{0.5, 1.5, 0.9, 2.1}, {2, 3, 1.0, 2.0}}},
        {"window beside a door",
         Offsets(0.3, 0, 0, 0.3),
         2.7,
         2.7,
         {{1, 2, 0.9, 2.1}, {2, 3, 0, 2.0}}},
        {"opening at a wall end", Offsets(0, 0.3, 0, 0), 2.7, 2.7, {{-0.2, 0.8, 0.9, 2.1}}},
        {"opening taller than the wall", Offsets(0, 0, 0, 0), 2.7, 2.4, {{1, 2, 0.9, 3.5}}},
        {"door through a sloped wall", Offsets(0, 0, 0, 0), 2.2, 3.0, {{0.5, 1.4, 0, 2.5}}},
    };
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        WallBodyShape shape {w, d, c.join, level, c.leftH, c.rightH, c.holes};
        WallMesh mesh = BuildWallBody(shape);
        EXPECT_TRUE(IsWallMeshClosed(mesh));
        // The footprint's area and centroid give the prism under the sloped plane.
        std::vector<PointValue> foot {{c.join.xLeftUp, 0},
                                      {c.join.xLeftDown, d},
                                      {w - c.join.xRightDown, d},
                                      {w - c.join.xRightUp, 0}};
        double cx = 0;
        double area = std::fabs(Shoelace(foot, &cx));
        double volume = area * (c.leftH + (c.rightH - c.leftH) * cx / w);
        // The holes as they are cut: inside the full-depth middle, 0.01 under the top.
        double xlo = std::max(c.join.xLeftUp, c.join.xLeftDown) + kWallBodyMinSolid;
        std::vector<WallHole> cut;
        for (const WallHole& h : c.holes) {
            double x0 = std::max(h.x0, xlo);
            double topAt = std::min(c.leftH + (c.rightH - c.leftH) * x0 / w,
                                    c.leftH + (c.rightH - c.leftH) * h.x1 / w);
            double z1 = std::min(h.z1, topAt - kWallBodyMinSolid);
            volume -= (h.x1 - x0) * d * (z1 - h.z0);
            cut.push_back({x0, h.x1, h.z0, z1});
        }
        EXPECT_NEAR(GetWallMeshVolume(mesh), volume, 1e-9);
        EXPECT_EQ(mesh.triangles.size(), WallTriangles(cut));
        Point3Value lo, hi;
        GetWallMeshBounds(mesh, &lo, &hi);
        EXPECT_NEAR(lo.z, level, 1e-12);
        double xmin = std::min(c.join.xLeftUp, c.join.xLeftDown);
        double xmax = w - std::min(c.join.xRightUp, c.join.xRightDown);
        auto top = [&](double x) { return c.leftH + (c.rightH - c.leftH) * x / w; };
        EXPECT_NEAR(hi.z, level + std::max(top(xmin), top(xmax)), 1e-12);
        EXPECT_NEAR(lo.y, 0, 1e-12);
        EXPECT_NEAR(hi.y, d, 1e-12);
        EXPECT_NEAR(lo.x, xmin, 1e-12);
        EXPECT_NEAR(hi.x, xmax, 1e-12);
        std::string file = std::string("wall-") + c.name;
        for (char& ch : file)
            if (ch == ' ') ch = '-';
        WriteBodyStl(mesh, file);
    }
}

TEST(WallBody, HolesKeepClearOfTheEndsAndTheTop)
{
    WallBodyShape shape {3,
                         0.2,
                         Offsets(0.2, 0, 0, -0.1),
                         0,
                         2.5,
                         2.5,
                         {{-1, 0.5, 0.005, 2}, {1, 2, 1, 9}, {2.5, 2.505, 1, 2}, {1, 1.5, 2, 1}}};
    std::vector<WallHole> holes = ClampWallHoles(shape);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_NEAR(holes[0].x0, 0.21, 1e-12);  // the up side's mitred end plus the least solid
    EXPECT_EQ(holes[0].z0, 0);              // a sill of 5 mm is the floor
    EXPECT_NEAR(holes[1].z1, 2.49, 1e-12);
}

TEST(RoundWallBody, RingSectorOfChords)
{
    struct Case {
        const char* name;
        double r, d, a1, a2, tol;
    };
    const Case cases[] = {
        {"quarter", 0.9, 0.3, 3 * kPi / 2, 0, 0.005},
        {"bay", 2.4, 0.24, 0.2, 2.9, 0.002},
        {"coarse", 1.5, 0.3, 0, kPi, 0.05},
        {"full ring", 1.0, 0.2, 0, 0, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double h = 2.7, level = -0.2;
        WallMesh mesh = BuildRoundWallBody(c.r, c.d, c.a1, c.a2, level, h, c.tol);
        int32_t n = GetRoundWallSegments(c.r, c.d, c.a1, c.a2, c.tol);
        double extent = std::fmod(c.a2 - c.a1 + 4 * kPi, 2 * kPi);
        bool ring = extent < 1e-10;
        if (ring) extent = 2 * kPi;
        // Each chord stays within the tolerance of the outer edge.
        double ro = c.r + c.d / 2, ri = c.r - c.d / 2;
        EXPECT_LE(ro * (1 - std::cos(extent / n / 2)), c.tol + 1e-12);
        EXPECT_GT(ro * (1 - std::cos(extent / (n - 1 > 0 ? n - 1 : 1) / 2)), n > 1 ? c.tol : -1);
        EXPECT_TRUE(IsWallMeshClosed(mesh));
        EXPECT_EQ(mesh.triangles.size(), size_t(8 * n + (ring ? 0 : 4)));
        double polygon = n * 0.5 * (ro * ro - ri * ri) * std::sin(extent / n) * h;
        EXPECT_NEAR(GetWallMeshVolume(mesh), polygon, 1e-9);
        double analytic = extent / 2 * (ro * ro - ri * ri) * h;
        // A chord's segment holds at most 0.7 of chord times sagitta (the sagitta is at most the
        // tolerance, the chord at most the arc): the ring loses no more than that.
        EXPECT_GT(analytic - GetWallMeshVolume(mesh), 0);
        EXPECT_LT(analytic - GetWallMeshVolume(mesh), 0.7 * extent * ro * c.tol * h);
        Point3Value lo, hi;
        GetWallMeshBounds(mesh, &lo, &hi);
        EXPECT_NEAR(lo.z, level, 1e-12);
        EXPECT_NEAR(hi.z, level + h, 1e-12);
        EXPECT_LE(hi.x, ro + 1e-12);
        std::string file = std::string("roundwall-") + c.name;
        for (char& ch : file)
            if (ch == ' ') ch = '-';
        WriteBodyStl(mesh, file);
    }
}

TEST(OpeningBody, WindowFrameAndPane)
{
    const double l = 0.5, r = 0.5, u = 0.15, d = 0.15, s = 0.9, h = 1.2;
    for (int32_t align : {0, 1, 2}) {
        SCOPED_TRACE(align);
        WallMesh mesh = BuildWindowBody(l, r, u, d, align, s, h);
        EXPECT_TRUE(IsWallMeshClosed(mesh));
        // The frame a slab with the glass's hole, the pane a box.
        EXPECT_EQ(mesh.triangles.size(),
                  WallTriangles({{0.05, l + r - 0.05, 0.05, h - 0.05}}) + 12u);
        double frame = (l + r) * (u + d) * h - (l + r - 0.1) * (u + d) * (h - 0.1);
        double pane = (l + r - 0.1) * 0.025 * (h - 0.1);
        EXPECT_NEAR(GetWallMeshVolume(mesh), frame + pane, 1e-9);
        Point3Value lo, hi;
        GetWallMeshBounds(mesh, &lo, &hi);
        EXPECT_NEAR(lo.x, -l, 1e-12);
        EXPECT_NEAR(hi.x, r, 1e-12);
        EXPECT_NEAR(lo.y, -u, 1e-12);
        EXPECT_NEAR(lo.z, s, 1e-12);
        EXPECT_NEAR(hi.z, s + h, 1e-12);
        WriteBodyStl(mesh, "window-" + std::to_string(align), 2);
    }
}

TEST(OpeningBody, DoorFrameAndLeafAsDrawn)
{
    const double l = 0.45, r = 0.45, u = 0.15, d = 0.15, h = 2.1;
    const double t = l + r - 0.1;
    for (int32_t angle : {0, 1, 2}) {
        for (int32_t isUp : {0, 1}) {
            for (int32_t isLeft : {0, 1}) {
                SCOPED_TRACE(testing::Message() << angle << isUp << isLeft);
                WallMesh mesh = BuildDoorBody(l, r, u, d, isUp, isLeft, angle, h);
                EXPECT_TRUE(IsWallMeshClosed(mesh));
                // The frame a slab with the doorway to the floor, the leaf a box.
                EXPECT_EQ(mesh.triangles.size(),
                          WallTriangles({{0.05, l + r - 0.05, 0, h - 0.05}}) + 12u);
                double frame = (l + r) * (u + d) * h - (l + r - 0.1) * (u + d) * (h - 0.05);
                double leaf = t * 0.04 * (h - 0.05);
                EXPECT_NEAR(GetWallMeshVolume(mesh), frame + leaf, 1e-9);
                Point3Value lo, hi;
                GetWallMeshBounds(mesh, &lo, &hi);
                // Opened 90 degrees, the leaf reaches t out of its face.
                double m = isUp ? 0.05 - u : d - 0.05;
                if (angle == 2) {
                    EXPECT_NEAR(isUp ? lo.y : hi.y, m + (isUp ? -t : t), 1e-12);
                }
                if (angle == 0) {
                    EXPECT_NEAR(lo.y, -u, 1e-12);
                }
                EXPECT_NEAR(hi.z, h, 1e-12);
                if (isUp == 1 && isLeft == 1)
                    WriteBodyStl(mesh, "door-" + std::to_string(angle), 2);
            }
        }
    }
}

}  // namespace
