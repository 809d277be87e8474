// The OpenGL view's cut of large faces for lighting by the vertex: edges no longer than asked,
// the faces' area, planes, normals and winding kept, no cracks between faces that share an edge,
// small faces and the faces left out untouched, and a huge face bounded by the rounds and the
// total.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "libs/lads/gl/lightgrid.h"

namespace {

using lads::FrameTriangle;
using lads::FrameVertex;
using lads::gl::CutForLighting;
using lads::gl::GridLimits;
using lads::gl::LightingMesh;

struct V3 {
    double x, y, z;
};
V3 P(const FrameVertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
V3 Sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Len(V3 a) { return std::sqrt(Dot(a, a)); }

FrameVertex Vertex(double x, double y, double z, float u, float v, uint32_t weld)
{
    FrameVertex f {};
    f.position[0] = float(x);
    f.position[1] = float(y);
    f.position[2] = float(z);
    f.local[0] = float(x * 2);
    f.local[1] = float(y * 2);
    f.local[2] = float(z * 2);
    f.normal[1] = -1;
    f.localNormal[1] = -1;
    f.uv[0] = u;
    f.uv[1] = v;
    f.weld = weld;
    return f;
}

// A wall's face in the x-z plane, w by h, as two flat triangles facing -y.
void Wall(std::vector<FrameVertex>& vs, std::vector<FrameTriangle>& ts, double w, double h,
          uint32_t material = 1)
{
    const uint32_t b = uint32_t(vs.size());
    vs.push_back(Vertex(0, 0, 0, 0, 0, b));
    vs.push_back(Vertex(w, 0, 0, 1, 0, b + 1));
    vs.push_back(Vertex(w, 0, h, 1, 1, b + 2));
    vs.push_back(Vertex(0, 0, h, 0, 1, b + 3));
    ts.push_back({{b, b + 1, b + 2}, material, 0, lads::kTriangleFlat | lads::kTriangleEdge0});
    ts.push_back({{b, b + 2, b + 3}, material, 0, lads::kTriangleFlat});
}

V3 Normal(const LightingMesh& m, const FrameTriangle& t)
{
    return Cross(Sub(P(m.vertices[t.v[1]]), P(m.vertices[t.v[0]])),
                 Sub(P(m.vertices[t.v[2]]), P(m.vertices[t.v[0]])));
}

double Area(const LightingMesh& m)
{
    double area = 0;
    for (const FrameTriangle& t : m.triangles) area += Len(Normal(m, t)) / 2;
    return area;
}

double LongestEdge(const LightingMesh& m)
{
    double longest = 0;
    for (const FrameTriangle& t : m.triangles)
        for (int e = 0; e < 3; e++)
            longest =
                std::max(longest, Len(Sub(P(m.vertices[t.v[e]]), P(m.vertices[t.v[(e + 1) % 3]]))));
    return longest;
}

// Edges by their ends' places: how many triangles use each (a crack or a T leaves an edge that
// only one uses inside the face).
std::map<std::tuple<float, float, float, float, float, float>, int> Edges(const LightingMesh& m)
{
    std::map<std::tuple<float, float, float, float, float, float>, int> edges;
    for (const FrameTriangle& t : m.triangles)
        for (int e = 0; e < 3; e++) {
            const float* a = m.vertices[t.v[e]].position;
            const float* b = m.vertices[t.v[(e + 1) % 3]].position;
            auto ka = std::make_tuple(a[0], a[1], a[2]), kb = std::make_tuple(b[0], b[1], b[2]);
            if (kb < ka) std::swap(ka, kb);
            edges[std::tuple_cat(ka, kb)]++;
        }
    return edges;
}

TEST(LightGrid, ALongWallIsCutIntoSmallPiecesOfTheSameAreaPlaneAndWinding)
{
    std::vector<FrameVertex> vs;
    std::vector<FrameTriangle> ts;
    Wall(vs, ts, 6, 2.5);
    const LightingMesh m = CutForLighting(vs, ts, {});
    ASSERT_GT(m.triangles.size(), 150u);
    ASSERT_EQ(m.source.size(), m.triangles.size());
    EXPECT_LE(LongestEdge(m), 0.3 + 1e-5);
    EXPECT_NEAR(Area(m), 15.0, 15.0 * 1e-5);
    // The given vertices come first, unchanged.
    for (size_t i = 0; i < vs.size(); i++)
        EXPECT_EQ(std::memcmp(&m.vertices[i], &vs[i], sizeof vs[i]), 0) << i;
    for (size_t t = 0; t < m.triangles.size(); t++) {
        const FrameTriangle& piece = m.triangles[t];
        ASSERT_LT(m.source[t], ts.size());
        EXPECT_EQ(piece.material, 1u);
        EXPECT_EQ(piece.flags & lads::kTriangleFlat, lads::kTriangleFlat);
        // In the wall's plane, turned as the wall (its normal -y), not folded.
        const V3 n = Normal(m, piece);
        ASSERT_GT(Len(n), 0) << t;
        EXPECT_GT(Dot(n, {0, -1, 0}) / Len(n), 0.999999) << t;
        for (int c = 0; c < 3; c++) {
            const FrameVertex& v = m.vertices[piece.v[c]];
            EXPECT_NEAR(v.position[1], 0, 1e-6);
            EXPECT_GE(v.position[0], -1e-6);
            EXPECT_LE(v.position[0], 6 + 1e-5);
            // The means of the ends: the picture and object places follow the position.
            EXPECT_NEAR(v.uv[0], v.position[0] / 6, 1e-5);
            EXPECT_NEAR(v.uv[1], v.position[2] / 2.5, 1e-5);
            EXPECT_NEAR(v.local[0], 2 * v.position[0], 1e-5);
            EXPECT_FLOAT_EQ(v.normal[1], -1);
            EXPECT_FLOAT_EQ(v.localNormal[1], -1);
        }
    }
    // No cracks: inside the wall every edge has two triangles, the border's only one, and the
    // border's edges add up to the wall's outline.
    double border = 0;
    for (const auto& [edge, uses] : Edges(m)) {
        const auto [ax, ay, az, bx, by, bz] = edge;
        const bool onBorder =
            (ax == bx && (ax == 0 || ax == 6)) || (az == bz && (az == 0 || az == 2.5f));
        EXPECT_EQ(uses, onBorder ? 1 : 2) << ax << " " << az << " - " << bx << " " << bz;
        if (onBorder) border += std::hypot(bx - ax, bz - az);
    }
    EXPECT_NEAR(border, 17.0, 1e-4);
}

TEST(LightGrid, FacesSharingAnEdgeWithoutItsVerticesAreCutAlikeThere)
{
    // Two walls side by side, each with its own vertices along x = 4.
    std::vector<FrameVertex> vs;
    std::vector<FrameTriangle> ts;
    Wall(vs, ts, 4, 2.5);
    std::vector<FrameVertex> right;
    std::vector<FrameTriangle> rt;
    Wall(right, rt, 3, 2.5, 2);
    for (FrameVertex& v : right) v.position[0] += 4;
    const uint32_t base = uint32_t(vs.size());
    for (FrameTriangle t : rt) {
        for (uint32_t& i : t.v) i += base;
        ts.push_back(t);
    }
    vs.insert(vs.end(), right.begin(), right.end());
    const LightingMesh m = CutForLighting(vs, ts, {});
    int shared = 0;
    for (const auto& [edge, uses] : Edges(m)) {
        const auto [ax, ay, az, bx, by, bz] = edge;
        if (ax == 4 && bx == 4) {
            EXPECT_EQ(uses, 2) << "a crack at z " << az << " - " << bz;
            shared++;
        }
    }
    EXPECT_GE(shared, 9);  // 2.5 m in pieces of at most 0.3
}

TEST(LightGrid, SmallFacesAndTheFacesLeftOutStayWhole)
{
    std::vector<FrameVertex> vs;
    std::vector<FrameTriangle> ts;
    Wall(vs, ts, 0.2, 0.15);  // its diagonal 0.25 m
    LightingMesh m = CutForLighting(vs, ts, {});
    EXPECT_EQ(m.vertices.size(), vs.size());
    ASSERT_EQ(m.triangles.size(), ts.size());
    for (size_t t = 0; t < ts.size(); t++) {
        EXPECT_EQ(std::memcmp(&m.triangles[t], &ts[t], sizeof ts[t]), 0);
        EXPECT_EQ(m.source[t], t);
    }
    // A large wall whose triangles are left out, beside one that is cut.
    vs.clear();
    ts.clear();
    Wall(vs, ts, 5, 2.5);
    Wall(vs, ts, 5, 2.5, 3);
    for (size_t i = 4; i < vs.size(); i++) vs[i].position[1] = 1;
    m = CutForLighting(vs, ts, {0, 0, 1, 1});
    size_t whole = 0;
    for (size_t t = 0; t < m.triangles.size(); t++)
        if (m.source[t] < 2) {
            whole++;
            EXPECT_EQ(std::memcmp(&m.triangles[t], &ts[m.source[t]], sizeof ts[0]), 0);
        }
    EXPECT_EQ(whole, 2u);
    EXPECT_GT(m.triangles.size(), 100u);
}

TEST(LightGrid, AHugeFaceIsBoundedByTheRoundsAndTheTotal)
{
    std::vector<FrameVertex> vs;
    std::vector<FrameTriangle> ts;
    Wall(vs, ts, 2000, 1000);
    const LightingMesh m = CutForLighting(vs, ts, {});
    // Each edge halved at most six times: at most 4^6 pieces a triangle.
    EXPECT_LE(m.triangles.size(), 2u * 4096u);
    EXPECT_GT(m.triangles.size(), 2u * 1024u);
    EXPECT_NEAR(Area(m), 2e6, 2e6 * 1e-5);
    // A total that a further round would pass stops the cut before it, the area kept.
    GridLimits few;
    few.triangles = 100;
    const LightingMesh capped = CutForLighting(vs, ts, {}, few);
    EXPECT_LE(capped.triangles.size(), 100u);
    EXPECT_GT(capped.triangles.size(), 2u);
    EXPECT_NEAR(Area(capped), 2e6, 2e6 * 1e-5);
}

TEST(LightGrid, SmoothNormalsOfNewCornersAreTheUnitMeanOfTheEnds)
{
    // A bent strip: its corners' normals differ; the new ones between them are unit means.
    std::vector<FrameVertex> vs = {Vertex(0, 0, 0, 0, 0, 0), Vertex(1, 0, 0, 1, 0, 1),
                                   Vertex(0, 0, 0.1, 0, 1, 2)};
    const float a[3] = {0, -1, 0}, b[3] = {1, 0, 0};
    std::copy(a, a + 3, vs[0].normal);
    std::copy(b, b + 3, vs[1].normal);
    std::copy(a, a + 3, vs[2].normal);
    std::vector<FrameTriangle> ts = {{{0, 1, 2}, 0, 0, 0}};
    const LightingMesh m = CutForLighting(vs, ts, {});
    ASSERT_GT(m.vertices.size(), 3u);
    bool between = false;
    for (size_t i = 3; i < m.vertices.size(); i++) {
        const float* n = m.vertices[i].normal;
        EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1, 1e-5);
        if (std::fabs(m.vertices[i].position[0] - 0.5f) < 1e-6 && m.vertices[i].position[2] == 0) {
            between = true;
            EXPECT_NEAR(n[0], std::sqrt(0.5), 1e-5);
            EXPECT_NEAR(n[1], -std::sqrt(0.5), 1e-5);
        }
    }
    EXPECT_TRUE(between);
    EXPECT_EQ(m.triangles[0].flags & lads::kTriangleFlat, 0);
}

}  // namespace
