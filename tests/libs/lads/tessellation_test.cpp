// Facets of the analytic shapes by the refinement criteria: how many, and closed where the shape
// is closed (every edge, found by welded corners, between exactly two facets).
#include <cmath>
#include <map>
#include <utility>

#include "libs/lads/render/frame.h"
#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

struct Criteria {
    double maxAngle = 30, silho = 0, minSize = 0;
    int32_t level = 6;
};

lads::Frame Facets(LtHandle primitive, const Criteria& c)
{
    LtHandle ref = LiFacetRefinementCreate();
    LiTypedValue v = Double(c.maxAngle);
    EXPECT_EQ(LiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MAX_ANGLE, &v),
              LtStatus(LI_STATUS_OK));
    v = Double(c.silho);
    LiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_SILHO_FLATNESS, &v);
    v = Double(c.minSize);
    LiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MIN_SIZE, &v);
    v = Int(c.level);
    LiFacetRefinementSetCriterion(ref, LI_FACET_CRIT_MAX_LEVEL, &v);
    v = Handle(ref);
    EXPECT_EQ(LiControlSet(LI_CONTROL_FACET_REFINEMENT, &v), LtStatus(LI_STATUS_OK));
    LtHandle list = LiPrimitiveListCreate(1, &primitive);
    LiPrimitiveListSet(list);
    lads::Frame frame;
    EXPECT_EQ(lads::BuildFrame(LI_EXECUTE_PHOTO_PREVIEW, frame), LtStatus(LI_STATUS_OK));
    LiPrimitiveListSet(0);
    LiPrimitiveReferenceDestroy(list, 0);
    return frame;
}

// Edges by welded corners: how many facets each has.
std::map<std::pair<uint32_t, uint32_t>, int> EdgeUse(const lads::Frame& f)
{
    std::map<std::pair<uint32_t, uint32_t>, int> use;
    for (const lads::FrameTriangle& t : f.triangles)
        for (int k = 0; k < 3; k++) {
            uint32_t a = f.vertices[t.v[k]].weld, b = f.vertices[t.v[(k + 1) % 3]].weld;
            EXPECT_NE(a, b) << "a facet without area";
            use[{std::min(a, b), std::max(a, b)}]++;
        }
    return use;
}

// Edges met once (the boundary) and whether every other edge is met exactly twice.
int OpenEdges(const lads::Frame& f)
{
    int open = 0;
    for (auto& [edge, n] : EdgeUse(f)) {
        EXPECT_LE(n, 2);
        open += n == 1;
    }
    return open;
}

TEST(LadsTessellation, SphereCountsAndClosure)
{
    Kit kit;
    const double c[3] = {1, 2, 3};
    struct Row {
        Criteria criteria;
        size_t triangles;
    } rows[] = {
        {{30, 0, 0, 6}, 2 * 12 * (6 - 1)},   // 12 around, 6 from pole to pole
        {{30, 1, 0, 6}, 2 * 24 * (12 - 1)},  // silhouette refinement doubles both
        {{30, 0, 0, 2}, 2 * 12 * (6 - 1)},   // level 2 allows 16 around: the angle decides
        {{10, 0, 0, 2}, 2 * 16 * (8 - 1)},   // level 2 caps 36 at 16 around, 18 at 8 down
    };
    for (const Row& r : rows) {
        lads::Frame f = Facets(LiPrimitiveCreateSphere(c, 2), r.criteria);
        EXPECT_EQ(f.triangles.size(), r.triangles);
        EXPECT_EQ(OpenEdges(f), 0);
        for (const lads::FrameVertex& v : f.vertices) {
            double d = std::hypot(v.position[0] - 1, v.position[1] - 2, v.position[2] - 3);
            EXPECT_NEAR(d, 2, 1e-5);
            EXPECT_NEAR(v.normal[0] * (v.position[0] - 1) + v.normal[1] * (v.position[1] - 2) +
                            v.normal[2] * (v.position[2] - 3),
                        2, 1e-4);  // outward
        }
    }
}

TEST(LadsTessellation, CylinderDiskTorus)
{
    Kit kit;
    const double o[3] = {0, 0, 0}, top[3] = {0, 0, 5}, n[3] = {0, 0, 1};
    lads::Frame cyl = Facets(LiPrimitiveCreateCylinder(o, top, 1), {30, 0, 0, 6});
    EXPECT_EQ(cyl.triangles.size(), 24u);
    EXPECT_EQ(OpenEdges(cyl), 24);  // the two rims of 12 edges; the seam is closed

    // No edge shorter than the smallest size: a circle of radius 1 in at most 6 pieces.
    lads::Frame coarse = Facets(LiPrimitiveCreateCylinder(o, top, 1), {10, 0, 1, 6});
    EXPECT_EQ(coarse.triangles.size(), 12u);

    lads::Frame disk = Facets(LiPrimitiveCreateDisk(o, n, 0, 3), {30, 0, 0, 6});
    EXPECT_EQ(disk.triangles.size(), 12u);
    EXPECT_EQ(OpenEdges(disk), 12);
    lads::Frame ring = Facets(LiPrimitiveCreateDisk(o, n, 1, 3), {30, 0, 0, 6});
    EXPECT_EQ(ring.triangles.size(), 24u);
    EXPECT_EQ(OpenEdges(ring), 24);

    lads::Frame torus = Facets(LiPrimitiveCreateTorus(o, n, 3, 1), {30, 0, 0, 6});
    EXPECT_EQ(torus.triangles.size(), 2u * 12 * 12);
    EXPECT_EQ(OpenEdges(torus), 0);

    // A half torus tube: both sweeps open.
    LtHandle half = LiPrimitiveCreateTorus(o, n, 3, 1);
    const float start[3] = {1, 0, 0};
    ASSERT_EQ(LiPrimitiveSectionTorus(half, start, 180, 0, 360), LtStatus(LI_STATUS_OK));
    lads::Frame h = Facets(half, {30, 0, 0, 6});
    EXPECT_EQ(h.triangles.size(), 2u * 6 * 12);
    EXPECT_EQ(OpenEdges(h), 2 * 12);
}

TEST(LadsTessellation, FacetsFaceTheirNormal)
{
    Kit kit;
    const double o[3] = {0, 0, 0}, top[3] = {0, 0, 2}, n[3] = {0, 1, 0};
    for (LtHandle p : {LiPrimitiveCreateSphere(o, 1), LiPrimitiveCreateCylinder(o, top, 1),
                       LiPrimitiveCreateDisk(o, n, 0, 1), LiPrimitiveCreateTorus(o, n, 2, 0.5)}) {
        lads::Frame f = Facets(p, {20, 0, 0, 6});
        ASSERT_FALSE(f.triangles.empty());
        for (const lads::FrameTriangle& t : f.triangles) {
            const float *a = f.vertices[t.v[0]].position, *b = f.vertices[t.v[1]].position,
                        *c = f.vertices[t.v[2]].position;
            double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                   w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            double g[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                           u[0] * w[1] - u[1] * w[0]};
            const float* nn = f.vertices[t.v[0]].normal;
            EXPECT_GT(g[0] * nn[0] + g[1] * nn[1] + g[2] * nn[2], 0);
        }
    }
}

double Area(const lads::Frame& f)
{
    double area = 0;
    for (const lads::FrameTriangle& t : f.triangles) {
        const float *a = f.vertices[t.v[0]].position, *b = f.vertices[t.v[1]].position,
                    *c = f.vertices[t.v[2]].position;
        double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
               w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        area += std::hypot(u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                           u[0] * w[1] - u[1] * w[0]) /
                2;
    }
    return area;
}

TEST(LadsTessellation, TrimmedPatch)
{
    Kit kit;
    // A 4 by 2 wall face with a window: the hole's loop turns clockwise in the parameters.
    const double p00[3] = {0, 0, 0}, p01[3] = {0, 0, 2}, p10[3] = {4, 0, 0}, p11[3] = {4, 0, 2};
    LtHandle wall = LiPrimitiveCreateBiLinearPatch(0, p00, p01, p10, p11);
    EXPECT_NEAR(Area(Facets(wall, {})), 8, 1e-6);
    const uint32_t counts[1] = {5};
    const double window[10] = {0.25, 0.25, 0.25, 0.75, 0.5, 0.75, 0.5, 0.25, 0.25, 0.25};
    ASSERT_EQ(LiPrimitiveLinearTrimming(wall, 1, counts, window), LtStatus(LI_STATUS_OK));
    EXPECT_TRUE(LiPrimitiveGetFlags(wall) & LI_PRIM_FLAG_TRIMMED);
    lads::Frame f = Facets(wall, {});
    EXPECT_NEAR(Area(f), 8 - 1 * 1, 1e-6);
    EXPECT_EQ(OpenEdges(f), 8);  // the wall's outline and the window's
    // An outline turning counter-clockwise keeps only its inside.
    const double piece[8] = {0, 0, 0.5, 0, 0.5, 0.5, 0, 0.5};
    const uint32_t four[1] = {4};
    LiPrimitiveLinearTrimming(wall, 1, four, piece);
    EXPECT_NEAR(Area(Facets(wall, {})), 2, 1e-6);
    EXPECT_EQ(LiPrimitiveLinearTrimming(wall, 1, four, nullptr), LtStatus(LI_STATUS_FAIL));
}

}  // namespace
}  // namespace lads_test
