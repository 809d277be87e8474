// Cutting polygons into triangles: the triangles cover exactly the polygon, also where parts of
// it are joined by cuts of zero width (the stroke font's dots and counters), so that nothing
// between the cuts is filled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "libs/lads/scene/triangulate.h"

namespace {

struct Case {
    const char* what;
    std::vector<lads::Point2> outline;  // counter-clockwise
};

double Area(const std::vector<lads::Point2>& p) { return lads::SignedArea(p); }

TEST(LadsTriangulate, TrianglesCoverThePolygonExactly)
{
    const Case cases[] = {
        {"L", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}},
        // A body with two dots above it, each reached along a cut of zero width.
        {"two dots on cuts", {{0, 0},   {4, 0},   {4, 2},   {3, 2}, {3, 3}, {3.5, 3}, {3.5, 4},
                              {2.5, 4}, {2.5, 3}, {3, 3},   {3, 2}, {1, 2}, {1, 3},   {1.5, 3},
                              {1.5, 4}, {0.5, 4}, {0.5, 3}, {1, 3}, {1, 2}, {0, 2}}},
        // A ring: the counter reached along a cut from the outside.
        {"counter on a cut",
         {{0, 0},
          {3, 0},
          {3, 3},
          {0, 3},
          {0, 1.5},
          {1, 1.5},
          {1, 2},
          {2, 2},
          {2, 1},
          {1, 1},
          {1, 1.5},
          {0, 1.5}}},
        // Two dots one above the other on a cut (the colon).
        {"colon",
         {{0, 0},
          {1, 0},
          {1, 1},
          {0.5, 1},
          {0.5, 3},
          {1, 3},
          {1, 4},
          {0, 4},
          {0, 3},
          {0.5, 3},
          {0.5, 1},
          {0, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<lads::Vec3> corners;
        for (lads::Point2 p : c.outline) corners.push_back({p.x, p.y, 0});
        const std::vector<lads::Corner3> triangles = lads::TriangulatePolygon(corners);
        double covered = 0;
        for (const lads::Corner3& t : triangles) {
            lads::Point2 a = c.outline[t.a], b = c.outline[t.b], d = c.outline[t.c];
            double area = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
            EXPECT_GE(area, 0) << c.what;
            covered += std::fabs(area);
        }
        EXPECT_NEAR(covered, Area(c.outline), 1e-9) << c.what;
    }
}

// The wall of a row of windows, as its face is trimmed: the parameter square less one clockwise
// loop per opening. The triangles cover the wall and nothing of an opening, with several cuts
// meeting at one corner (each opening joined to the next one's corner) and with openings whose
// sides line up (one above the other, rounded onto the diagonals that cut them).
struct Holes {
    std::string what;
    std::vector<std::vector<lads::Point2>> loops;  // clockwise
};

std::vector<lads::Point2> Box(double u0, double v0, double u1, double v1)
{
    return {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
}

// Strictly inside the loop, by the parity of its crossings.
bool InLoop(lads::Point2 p, const std::vector<lads::Point2>& loop)
{
    bool in = false;
    for (size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++) {
        const lads::Point2 a = loop[i], b = loop[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

void ExpectWallCovered(const Holes& c)
{
    const std::vector<lads::Point2> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<lads::Point2> pts;
    const std::vector<lads::Corner3> triangles = lads::TriangulateRegion(c.loops, square, &pts);
    double wall = 1;
    for (const auto& loop : c.loops) wall += lads::SignedArea(loop);
    double covered = 0;
    for (const lads::Corner3& t : triangles) {
        const lads::Point2 a = pts[t.a], b = pts[t.b], d = pts[t.c];
        const double area = ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) / 2;
        ASSERT_GE(area, 0) << c.what;
        covered += area;
        const lads::Point2 centre {(a.x + b.x + d.x) / 3, (a.y + b.y + d.y) / 3};
        for (const auto& loop : c.loops)
            ASSERT_FALSE(InLoop(centre, loop)) << c.what << ": a face across an opening";
    }
    EXPECT_NEAR(covered, wall, 1e-9) << c.what;
}

TEST(LadsTriangulate, AWallsTrianglesLeaveEachOpeningOpen)
{
    const Holes cases[] = {
        {"three windows, the first from the foot",
         {Box(0.0514, 0.0001, 0.2053, 0.8103), Box(0.3083, 0.0179, 0.3992, 0.4531),
          Box(0.4613, 0.1600, 0.6550, 0.6060)}},
        {"a row at one height",
         {Box(0.1, 0.35, 0.2, 0.75), Box(0.3, 0.35, 0.4, 0.75), Box(0.5, 0.35, 0.6, 0.75),
          Box(0.7, 0.35, 0.8, 0.75)}},
        {"one above the other, their sides in line",
         {Box(0.1, 0.0001, 0.2, 0.1), Box(0.1, 0.3, 0.2, 0.7), Box(0.3, 0.2, 0.4, 0.5),
          Box(0.3, 0.6, 0.4, 0.7), Box(0.4, 0.8, 0.7, 0.9), Box(0.7, 0.5, 0.8, 0.7)}},
    };
    for (const Holes& c : cases) ExpectWallCovered(c);
    // Rows of one to five windows of many widths and gaps, on one grid of 0.05 or free.
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return double(seed >> 8) / double(1u << 24);
    };
    for (int n = 0; n < 3000; n++) {
        const double grid = n % 3 == 0 ? 0 : 0.05;
        auto snap = [&](double v) { return grid > 0 ? std::round(v / grid) * grid : v; };
        Holes c {"row " + std::to_string(n), {}};
        double u = 0.0001;
        const double v0 = snap(0.0001 + 0.4 * next()), v1 = snap(v0 + 0.1 + 0.4 * next());
        for (int k = 0, count = 1 + n % 5; k < count; k++) {
            const double u0 = snap(u + 0.02 + 0.15 * next()), u1 = snap(u0 + 0.05 + 0.15 * next());
            if (u0 <= u || u1 > 0.9999 || u1 - u0 < 0.01) break;
            const bool low = next() < 0.3;
            c.loops.push_back(
                Box(u0, low ? 0.0001 : std::fmax(v0, 0.0001), u1, std::fmin(v1, 0.9999)));
            u = u1;
        }
        ExpectWallCovered(c);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace
