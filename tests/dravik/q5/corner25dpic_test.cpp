// The corner ends of the 2.5D corners against values worked out from their measures here: the
// anchors of the faces in plan (the 45-degree directions of the upright, the diagonal of the
// gable), their drawings through the oblique projection (x + k y, k y - height, k = 0.65 / sqrt 2),
// the bars at 0.0315 + k 0.0915 and the rungs at 0.0385 + k 0.183 below the top.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dravik/q5/corner25dpic.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "tests/support/model_fixture.h"

namespace {

constexpr double kK = 0.65 / 1.4142135623730951;
constexpr double kR2 = 0.7071067811865476;

struct Path {
    double x, y;
    int filled, lineType;
    rgb fill;
    int depth;  // 0 directly in the result, 1 in a sub-graph
};

void Collect(const Graph* g, int depth, std::vector<Path>* out, int* groups)
{
    for (const Graph* n = static_cast<const GCollection*>(g)->first; n; n = n->next) {
        if (n->kind == kGCollection) {
            ++*groups;
            Collect(n, depth + 1, out, groups);
        } else if (n->kind == kGPath) {
            const auto* p = static_cast<const GPath*>(n);
            out->push_back({p->location.x, p->location.y, p->filled,
                            static_cast<int>(p->lineType & 0xffffff), p->fillColor, depth});
        }
    }
}

class Q5CornerPictures : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        *GetProjectionContext() = InitialProjectionContext();
    }
    void TearDown() override
    {
        *GetProjectionContext() = InitialProjectionContext();
        ModelTest::TearDown();
    }
    static bool AtRest()
    {
        const ProjectionContext c = *GetProjectionContext(), r = InitialProjectionContext();
        return c.x0 == r.x0 && c.y0 == r.y0 && c.xx == r.xx && c.xy == r.xy && c.xz == r.xz &&
               c.yx == r.yx && c.yy == r.yy && c.yz == r.yz;
    }
    // The drawing of the plan point at that height.
    static void Drawn(double x, double y, double height, double* u, double* v)
    {
        *u = x + kK * y;
        *v = kK * y - height;
    }
    const rgb fill_ = MakeRgb(200, 100, 50);
};

TEST_F(Q5CornerPictures, TheWallUprightsBarsFollowThePitchBelowItsTop)
{
    struct Case {
        double height;
        int bars;
    } const cases[] = {{0.0315, 0},          {0.02, 0},  {0.12, 1},
                       {0.0315 + 0.0915, 1}, {1.17, 13}, {2.0, 22}};
    for (const Case& c : cases) {
        Graph* g = Q5Shelf25DCornerWandGraph(0.3, 0.1, c.height, 0, fill_, 1);
        std::vector<Path> paths;
        int groups = 0;
        Collect(g, 0, &paths, &groups);
        ASSERT_EQ(paths.size(), 6u + 3u * c.bars) << c.height;
        EXPECT_EQ(groups, 0);
        // Each bar's top face starts at P4, 0.0035 + 0.0084 along the two directions from the
        // -u flange's outer edge: P4 = P0 - 0.023 u + 0.0084 v with u = (r, -r), v = (r, r).
        const double p4x = 0.3 - 0.023 * kR2 + 0.0084 * kR2;
        const double p4y = 0.1 - 0.021 + 0.023 * kR2 + 0.0084 * kR2;
        for (int k = 0; k < c.bars; ++k) {
            double u, v;
            Drawn(p4x, p4y, 0.0315 + k * 0.0915, &u, &v);
            const Path& top = paths[3 + 3 * k + 2];
            EXPECT_NEAR(top.x, u, 1e-9) << c.height << " bar " << k;
            EXPECT_NEAR(top.y, v, 1e-9) << c.height << " bar " << k;
        }
        for (const Path& p : paths) {
            EXPECT_EQ(p.filled, 1);
            EXPECT_EQ(p.lineType, 4);
            EXPECT_EQ(p.fill, fill_);
        }
        EXPECT_TRUE(AtRest()) << c.height;
        DeleteGraph(g);
    }
}

TEST_F(Q5CornerPictures, LeftAndRightUprightsAreMirrorImages)
{
    const double x = 1, y = 0.5, h = 1.17;
    struct Case {
        int left;
        // The plan anchors of the first flange's side face and the last flange's top face.
        double firstX, firstY, lastX, lastY;
    } const cases[] = {
        // Right end: u = (r, -r); first P2 = P0 + 0.023 u, last P1 = P0 - 0.03 u.
        {0, x + 0.023 * kR2, y - 0.021 - 0.023 * kR2, x - 0.03 * kR2, y - 0.021 + 0.03 * kR2},
        // Left end: u = (r, r); first P3 = P0 - 0.023 u, last P2 = P0 + 0.023 u.
        {1, x - 0.023 * kR2, y - 0.021 - 0.023 * kR2, x + 0.023 * kR2, y - 0.021 + 0.023 * kR2},
    };
    for (const Case& c : cases) {
        Graph* g = Q5Shelf25DCornerWandGraph(x, y, h, c.left, fill_, 0);
        std::vector<Path> paths;
        int groups = 0;
        Collect(g, 0, &paths, &groups);
        ASSERT_EQ(paths.size(), 45u);
        double u, v;
        Drawn(c.firstX, c.firstY, h, &u, &v);
        EXPECT_NEAR(paths.front().x, u, 1e-9) << c.left;
        EXPECT_NEAR(paths.front().y, v, 1e-9) << c.left;
        Drawn(c.lastX, c.lastY, h, &u, &v);
        EXPECT_NEAR(paths.back().x, u, 1e-9) << c.left;
        EXPECT_NEAR(paths.back().y, v, 1e-9) << c.left;
        for (const Path& p : paths) EXPECT_EQ(p.lineType, 2) << "line flag clear";
        DeleteGraph(g);
    }
}

TEST_F(Q5CornerPictures, TheCornerGablesRungsPostsAndStrip)
{
    const double x = 0.2, y = 0.1, depth = 0.383, d45 = 0.383 * kR2;
    struct Case {
        double height;
        int left, type;
        int rungs;
        bool strip;
    } const cases[] = {
        {0.3, 0, 0, 2, true},  {0.2215, 0, 1, 1, true}, {0.0385, 1, 2, 0, true},
        {0.03, 0, 0, 0, true}, {2.0, 1, 3, 11, false},  {0.44, 0, 3, 3, false},
    };
    for (const Case& c : cases) {
        Graph* g = Q5Shelf25DCornerGableGraph(x, y, depth, c.height, c.left, fill_, 1, c.type);
        std::vector<Path> paths;
        int groups = 0;
        Collect(g, 0, &paths, &groups);
        const int posts = c.strip ? 3 : 2;
        EXPECT_EQ(groups, posts) << c.height;
        ASSERT_EQ(paths.size(), static_cast<size_t>(3 * posts + c.rungs)) << c.height;
        const double sign = c.left ? -1 : 1;
        // The first post, the strip half way along the diagonal, the rungs from the second post,
        // then the second post one depth along the diagonal.
        double u, v;
        Drawn(x - 0.0105, y, c.height, &u, &v);
        EXPECT_NEAR(paths[0].x, u, 1e-9);
        EXPECT_NEAR(paths[0].y, v, 1e-9);
        EXPECT_EQ(paths[0].depth, 1);
        if (c.strip) {
            Drawn(x + sign * d45 / 2 - 0.0105, y + d45 / 2, c.height, &u, &v);
            EXPECT_NEAR(paths[3].x, u, 1e-9) << c.height;
            EXPECT_NEAR(paths[3].y, v, 1e-9) << c.height;
        }
        for (int k = 0; k < c.rungs; ++k) {
            const Path& rung = paths[3 * (posts - 1) + k];
            EXPECT_EQ(rung.depth, 0) << "rungs lie in the result";
            Drawn(x + sign * d45, y + d45, 0.0385 + k * 0.183, &u, &v);
            EXPECT_NEAR(rung.x, u, 1e-9) << c.height << " rung " << k;
            EXPECT_NEAR(rung.y, v, 1e-9) << c.height << " rung " << k;
        }
        Drawn(x + sign * d45 - 0.0105, y + d45, c.height, &u, &v);
        EXPECT_NEAR(paths[paths.size() - 3].x, u, 1e-9) << c.height;
        EXPECT_NEAR(paths[paths.size() - 3].y, v, 1e-9) << c.height;
        for (const Path& p : paths) {
            EXPECT_EQ(p.fill, fill_);
            EXPECT_EQ(p.lineType, 4);
        }
        EXPECT_TRUE(AtRest());
        DeleteGraph(g);
    }
}

}  // namespace
