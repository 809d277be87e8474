// What the wall package's body tests share: a body written as binary STL under
// build/tests/artifacts/wall with the counts admesh and assimp must find (tests/std/wall/
// stl_check.sh), and its bounds checked against the solid worked out by the test.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "std/wall/body3d.h"

// parts: the separate closed shells the body is made of.
inline void WriteBodyStl(const WallMesh& mesh, const std::string& name, int parts = 1)
{
    std::filesystem::path dir = ZR_WALL_ARTIFACTS;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / (name + ".stl"), std::ios::binary);
    char header[80] = "wall package body";
    out.write(header, 80);
    uint32_t n = uint32_t(mesh.triangles.size());
    out.write(reinterpret_cast<const char*>(&n), 4);
    for (const auto& t : mesh.triangles) {
        const Point3Value& a = mesh.vertices[t[0]];
        const Point3Value& b = mesh.vertices[t[1]];
        const Point3Value& c = mesh.vertices[t[2]];
        double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
        double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        double nl = std::sqrt(nx * nx + ny * ny + nz * nz);
        float f[12] = {float(nx / nl), float(ny / nl), float(nz / nl), float(a.x),
                       float(a.y),     float(a.z),     float(b.x),     float(b.y),
                       float(b.z),     float(c.x),     float(c.y),     float(c.z)};
        out.write(reinterpret_cast<const char*>(f), sizeof f);
        uint16_t attr = 0;
        out.write(reinterpret_cast<const char*>(&attr), 2);
    }
    std::ofstream counts(dir / (name + ".counts"));
    char volume[64];
    std::snprintf(volume, sizeof volume, "%.6f", GetWallMeshVolume(mesh));
    counts << "facets " << n << "\nvolume " << volume << "\nparts " << parts << "\n";
}

inline void ExpectBodyBounds(const WallMesh& mesh, Point3Value lo, Point3Value hi,
                             double tolerance = 1e-12)
{
    Point3Value a, b;
    GetWallMeshBounds(mesh, &a, &b);
    EXPECT_NEAR(a.x, lo.x, tolerance);
    EXPECT_NEAR(a.y, lo.y, tolerance);
    EXPECT_NEAR(a.z, lo.z, tolerance);
    EXPECT_NEAR(b.x, hi.x, tolerance);
    EXPECT_NEAR(b.y, hi.y, tolerance);
    EXPECT_NEAR(b.z, hi.z, tolerance);
}
