// Transforms compose in the order of the calls: each operation moves what the earlier ones made.
// Expected points are worked out by hand from what each operation does to a point.
#include <cmath>
#include <functional>

#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

struct P {
    double x, y, z;
};

P Apply(const double m[16], P p)
{
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
            p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

struct Case {
    const char* name;
    std::function<void(LtHandle)> ops;
    P in, out;
};

TEST(LadsTransforms, OperationsComposeInCallOrder)
{
    Kit kit;
    const float origin[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const float move[3] = {1, 2, 3}, pivot[3] = {1, 1, 0};
    const Case cases[] = {
        {"translate", [&](LtHandle t) { LiTransformTranslate(t, move); }, {1, 0, 0}, {2, 2, 3}},
        // A quarter turn about z takes x to y (right-handed).
        {"rotate",
         [&](LtHandle t) { LiTransformRotateAxis(t, origin, z, 90); },
         {1, 0, 0},
         {0, 1, 0}},
        {"translate then rotate",
         [&](LtHandle t) {
             LiTransformTranslate(t, move);
             LiTransformRotateAxis(t, origin, z, 90);
         },
         {1, 0, 0},
         {-2, 2, 3}},
        {"rotate then translate",
         [&](LtHandle t) {
             LiTransformRotateAxis(t, origin, z, 90);
             LiTransformTranslate(t, move);
         },
         {1, 0, 0},
         {1, 3, 3}},
        // About the line through (1, 1, 0) along z: (2, 1, 0) is 1 to the right of it, goes 1
        // above.
        {"rotate about a point",
         [&](LtHandle t) { LiTransformRotateAxis(t, pivot, z, 90); },
         {2, 1, 0},
         {1, 2, 0}},
        {"rotate about x",
         [&](LtHandle t) { LiTransformRotateAxis(t, origin, x, 90); },
         {0, 1, 0},
         {0, 0, 1}},
        {"scale then translate",
         [&](LtHandle t) {
             LiTransformScale(t, 2, 3, 4);
             LiTransformTranslate(t, move);
         },
         {1, 1, 1},
         {3, 5, 7}},
        {"translate then scale",
         [&](LtHandle t) {
             LiTransformTranslate(t, move);
             LiTransformScale(t, 2, 3, 4);
         },
         {1, 1, 1},
         {4, 9, 16}},
        // Shear along x by tan(45) = 1 times the distance along y.
        {"skew", [&](LtHandle t) { LiTransformSkew(t, y, x, 45); }, {0, 2, 5}, {2, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LtHandle t = LiTransformCreate();
        ASSERT_NE(t, 0u);
        c.ops(t);
        double m[16];
        ASSERT_EQ(LiTransformGetMatrix(t, m), LtStatus(LI_STATUS_OK));
        P got = Apply(m, c.in);
        EXPECT_NEAR(got.x, c.out.x, 1e-6);
        EXPECT_NEAR(got.y, c.out.y, 1e-6);
        EXPECT_NEAR(got.z, c.out.z, 1e-6);
        EXPECT_EQ(LiTransformDestroy(t), LtStatus(LI_STATUS_OK));
    }
}

TEST(LadsTransforms, ConcatenateAndDefine)
{
    Kit kit;
    const float move[3] = {1, 0, 0}, origin[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    LtHandle a = LiTransformCreate(), b = LiTransformCreate();
    LiTransformTranslate(a, move);
    LiTransformRotateAxis(b, origin, z, 90);
    ASSERT_EQ(LiTransformConcatenate(a, b), LtStatus(LI_STATUS_OK));  // a, then b
    double m[16];
    LiTransformGetMatrix(a, m);
    P p = Apply(m, {0, 0, 0});
    EXPECT_NEAR(p.x, 0, 1e-9);
    EXPECT_NEAR(p.y, 1, 1e-9);
    // Define takes the matrix as it is, rows and all.
    const double scaleAndMove[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 5, 6, 7, 1};
    ASSERT_EQ(LiTransformDefine(b, scaleAndMove), LtStatus(LI_STATUS_OK));
    LiTransformGetMatrix(b, m);
    for (int i = 0; i < 16; i++) EXPECT_EQ(m[i], scaleAndMove[i]);
    const double bad[16] = {NAN};
    EXPECT_EQ(LiTransformDefine(b, bad), LtStatus(LI_STATUS_MATHS));
    EXPECT_EQ(LiTransformDefine(b, nullptr), LtStatus(LI_STATUS_INVALID_CALL));
    EXPECT_EQ(LiTransformRotateAxis(b, origin, origin, 30), LtStatus(LI_STATUS_MATHS));
    EXPECT_EQ(LiTransformConcatenate(a, 12345), LtStatus(LI_STATUS_INVALID_CALL));
}

TEST(LadsTransforms, PrimitiveTransformIsSharedAndCounted)
{
    Kit kit;
    LtHandle cube = Cube();
    EXPECT_EQ(LiPrimitiveGetTransform(cube), 0u);  // none until one is set
    LtHandle t = LiTransformCreate();
    ASSERT_EQ(LiPrimitiveSetTransform(cube, t), LtStatus(LI_STATUS_OK));
    const float move[3] = {0, 0, 10};
    LiTransformTranslate(t, move);  // changed in place: the primitive sees it
    LtHandle got = LiPrimitiveGetTransform(cube);
    ASSERT_EQ(got, t);
    EXPECT_EQ(LiTransformDestroy(got), LtStatus(LI_STATUS_OK));  // the getter's reference
    EXPECT_EQ(LiTransformDestroy(t), LtStatus(LI_STATUS_OK));    // the maker's
    double m[16];
    ASSERT_EQ(LiTransformGetMatrix(LiPrimitiveGetTransform(cube), m),
              LtStatus(LI_STATUS_OK));  // the primitive's
    EXPECT_EQ(m[14], 10);
    LiPrimitiveDestroy(cube);
    EXPECT_EQ(LiTransformGetMatrix(t, m), LtStatus(LI_STATUS_OK));  // the last getter's reference
    LiTransformDestroy(t);
    EXPECT_EQ(LiTransformGetMatrix(t, m), LtStatus(LI_STATUS_INVALID_CALL));
}

}  // namespace
}  // namespace lads_test
