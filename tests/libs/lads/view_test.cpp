// The frame's view: the pinhole formula of render/frame.h, checked against points placed by hand.
#include <gtest/gtest.h>

#include "libs/lads/render/frame.h"

namespace lads {
namespace {

FrameView LookDownX()
{
    // Eye at the origin looking along +x, up -z (the kernel's up):
    // right = forward x up = (1, 0, 0) x (0, 0, -1) = (0, 1, 0).
    FrameView v;
    v.eye[0] = v.eye[1] = v.eye[2] = 0;
    v.target[0] = 10, v.target[1] = 0, v.target[2] = 0;
    v.forward[0] = 1, v.forward[1] = 0, v.forward[2] = 0;
    v.up[0] = 0, v.up[1] = 0, v.up[2] = -1;
    v.right[0] = 0, v.right[1] = 1, v.right[2] = 0;
    v.targetDistance = 10;
    v.angle = 90;
    v.width = 200;
    v.height = 100;
    return v;
}

TEST(LadsView, PinholePutsPointsWhereTheFormulaSays)
{
    FrameView v = LookDownX();
    double px, py, depth;
    // tan(45 degrees) = 1: a point at distance 5 and 5 to the right lands on the right edge.
    double p[3] = {5, 5, 0};
    ASSERT_TRUE(v.Project(p, &px, &py, &depth));
    EXPECT_NEAR(px, 200, 1e-9);
    EXPECT_NEAR(py, 50, 1e-9);
    EXPECT_NEAR(depth, 5, 1e-12);
    // 2.5 up (z = -2.5) at distance 5 is a quarter of the width above the middle row.
    double q[3] = {5, 0, -2.5};
    ASSERT_TRUE(v.Project(q, &px, &py, &depth));
    EXPECT_NEAR(px, 100, 1e-9);
    EXPECT_NEAR(py, 0, 1e-9);
    double behind[3] = {-1, 0, 0};
    EXPECT_FALSE(v.Project(behind, &px, &py, &depth));
}

TEST(LadsView, RayAndProjectionAgree)
{
    for (uint32_t projection : {uint32_t(LI_PROJ_PERSPECTIVE), uint32_t(LI_PROJ_ORTHOGRAPHIC)}) {
        FrameView v = LookDownX();
        v.projection = projection;
        for (double px : {0.5, 37.25, 150.0})
            for (double py : {3.0, 50.0, 99.5}) {
                double o[3], d[3];
                v.Ray(px, py, o, d);
                double p[3] = {o[0] + 7 * d[0], o[1] + 7 * d[1], o[2] + 7 * d[2]};
                double qx, qy, depth;
                ASSERT_TRUE(v.Project(p, &qx, &qy, &depth));
                EXPECT_NEAR(qx, px, 1e-9);
                EXPECT_NEAR(qy, py, 1e-9);
            }
    }
}

}  // namespace
}  // namespace lads
