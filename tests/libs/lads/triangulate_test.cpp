// Cutting polygons into triangles: the triangles cover exactly the polygon, also where parts of
// it are joined by cuts of zero width (the stroke font's dots and counters), so that nothing
// between the cuts is filled.
#include <gtest/gtest.h>

#include <cmath>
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

}  // namespace
