// The bodies of pillars and beams: closed boxes and cylinders whose bounds, triangle counts and
// volumes match the solids worked out here (a cylinder against the volume of its polygon). Each
// body is written as STL under build/tests/artifacts/wall for admesh and assimp.
#include "std/wall/pillar/pillarbody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Writes the mesh as binary STL, and beside it a .counts file with the facets, volume and parts
// expected of it.
void WriteStl(const WallMesh& mesh, const std::string& name)
{
    std::filesystem::path dir = ZR_WALL_ARTIFACTS;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / (name + ".stl"), std::ios::binary);
    // The rest of the 80 bytes is zero. The text must not begin with "solid", by which readers
    // recognise the text form of STL.
    char header[80] = "pillar body";
    out.write(header, 80);
    uint32_t n = uint32_t(mesh.triangles.size());
    out.write(reinterpret_cast<const char*>(&n), 4);
    for (const auto& t : mesh.triangles) {
        const Point3Value& a = mesh.vertices[t[0]];
        const Point3Value& b = mesh.vertices[t[1]];
        const Point3Value& c = mesh.vertices[t[2]];
        double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        // The cross product of the two edges from a, so the order of the corners decides which way
        // the normal points. It is divided by its length, so a triangle must have an area.
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        float f[12] = {float(nx / nl), float(ny / nl), float(nz / nl), float(a.x),
                       float(a.y),     float(a.z),     float(b.x),     float(b.y),
                       float(b.z),     float(c.x),     float(c.y),     float(c.z)};
        out.write(reinterpret_cast<const char*>(f), sizeof f);
        // A facet takes 50 bytes, 48 of floats and 2 of attribute. They are written separately
        // because a struct of both would be padded to 52.
        uint16_t attr = 0;
        out.write(reinterpret_cast<const char*>(&attr), 2);
    }
    std::ofstream counts(dir / (name + ".counts"));
    char volume[64];
    std::snprintf(volume, sizeof volume, "%.6f", GetWallMeshVolume(mesh));
    // The part count is fixed at 1, so a mesh passed here must be a single piece.
    counts << "facets " << n << "\nvolume " << volume << "\nparts 1\n";
}

void ExpectBounds(const WallMesh& mesh, Point3Value lo, Point3Value hi)
{
    Point3Value a, b;
    GetWallMeshBounds(mesh, &a, &b);
    EXPECT_NEAR(a.x, lo.x, 1e-12);
    EXPECT_NEAR(a.y, lo.y, 1e-12);
    EXPECT_NEAR(a.z, lo.z, 1e-12);
    EXPECT_NEAR(b.x, hi.x, 1e-12);
    EXPECT_NEAR(b.y, hi.y, 1e-12);
    EXPECT_NEAR(b.z, hi.z, 1e-12);
}

TEST(PillarBody, BoxesAreClosedAndHoldTheirVolume)
{
    const struct {
        const char* name;
        Point3Value lo, hi;
    } cases[] = {
        {"pillar-square", {-0.15, -0.15, 0}, {0.15, 0.15, 2.7}},
        {"pillar-flat-raised", {-2, -0.05, 0.5}, {2, 0.05, 2.9}},
        {"beam-under-a-ceiling", {0, 0, 2.3}, {4, 0.1, 2.4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two x, y corners come first and the two heights last, not one whole corner after the
        // other.
        WallMesh m = BuildBoxBody(c.lo.x, c.lo.y, c.hi.x, c.hi.y, c.lo.z, c.hi.z);
        EXPECT_EQ(m.triangles.size(), 12u);
        EXPECT_TRUE(IsWallMeshClosed(m));
        // The raised case shows that the height is the difference of the two levels: 4 * 0.1 *
        // (2.9 - 0.5) = 0.96.
        EXPECT_NEAR(GetWallMeshVolume(m), (c.hi.x - c.lo.x) * (c.hi.y - c.lo.y) * (c.hi.z - c.lo.z),
                    1e-12);
        ExpectBounds(m, c.lo, c.hi);
        WriteStl(m, c.name);
    }
}

TEST(PillarBody, CylindersAreClosedPolygonPrisms)
{
    // The checks below pin the first two counts to 13 and 50 segments. The coarse one would meet
    // its tolerance with 3 and so falls to the least count.
    const struct {
        const char* name;
        double r, z0, z1, tolerance;
    } cases[] = {
        {"pillar-round-small", 0.15, 0, 2.7, 0.005},
        {"pillar-round-wide", 2.5, 0.2, 3.0, 0.005},
        {"pillar-round-coarse", 0.05, 0, 1, 0.04},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t n = GetCylinderSegments(c.r, c.tolerance);
        // Each chord's middle strays r (1 - cos(pi / n)) from the round: within the tolerance,
        // and one chord fewer would not be (unless the least count of 8 holds).
        EXPECT_LE(c.r * (1 - std::cos(kPi / n)), c.tolerance + 1e-12);
        if (n > 8) {
            EXPECT_GT(c.r * (1 - std::cos(kPi / (n - 1))), c.tolerance);
        }
        WallMesh m = BuildCylinderBody(c.r, c.z0, c.z1, n);
        // 2n triangles round the side and n - 2 on each cap.
        EXPECT_EQ(m.triangles.size(), size_t(4 * n - 4));
        EXPECT_TRUE(IsWallMeshClosed(m));
        // The polygon is n triangles from the centre, each r * r * sin(2 pi / n) / 2. For r = 0.15
        // and n = 13 that is about 0.0680, against 0.0707 for the full disc.
        const double polygon = n / 2.0 * c.r * c.r * std::sin(2 * kPi / n);
        EXPECT_NEAR(GetWallMeshVolume(m), polygon * (c.z1 - c.z0), 1e-9);
        Point3Value lo, hi;
        GetWallMeshBounds(m, &lo, &hi);
        EXPECT_NEAR(lo.z, c.z0, 1e-12);
        EXPECT_NEAR(hi.z, c.z1, 1e-12);
        EXPECT_NEAR(hi.x, c.r, 1e-12);  // a corner lies on the x axis
        // Just a limit, not an equality: with an odd n such as 13 no corner lies opposite the one
        // on the x axis.
        EXPECT_GE(lo.x, -c.r - 1e-12);
        WriteStl(m, c.name);
    }
}

}  // namespace
