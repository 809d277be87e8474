// Bounds of the installed list with every transform applied, checked against boxes worked out by
// hand for the shapes placed.
#include <cmath>

#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

struct Box {
    float b[6];
};

Box Bounds(std::vector<LtHandle> prims)
{
    LtHandle list = LiPrimitiveListCreate(uint32_t(prims.size()), prims.data());
    EXPECT_EQ(LiPrimitiveListSet(list), LtStatus(LI_STATUS_OK));
    Box box {};
    EXPECT_EQ(LiBoundsGet(box.b), LtStatus(LI_STATUS_OK));
    LiPrimitiveListSet(0);
    LiPrimitiveReferenceDestroy(list, 0);
    return box;
}

void ExpectBox(const Box& got, std::initializer_list<double> want)
{
    int i = 0;
    for (double w : want) EXPECT_NEAR(got.b[i++], w, 1e-5) << "bound " << i - 1;
}

LtHandle Transform(LtHandle prim)
{
    LtHandle t = LiTransformCreate();
    LiPrimitiveSetTransform(prim, t);
    LiTransformDestroy(t);
    return t;
}

TEST(LadsBounds, ShapesWithTransforms)
{
    Kit kit;
    const double o[3] = {0, 0, 0}, c[3] = {1, 2, 3}, z[3] = {0, 0, 1}, top[3] = {0, 0, 4};
    const float zf[3] = {0, 0, 1}, of[3] = {0, 0, 0}, move[3] = {10, 0, 0};

    // The unit cube, scaled by 2, 3, 4 and moved by 10 along x.
    LtHandle cube = Cube();
    LtHandle t = Transform(cube);
    LiTransformScale(t, 2, 3, 4);
    LiTransformTranslate(t, move);
    ExpectBox(Bounds({cube}), {10, 12, 0, 3, 0, 4});

    // A sphere squashed along x: its box is the ellipsoid's, not the corners of a turned box.
    LtHandle sphere = LiPrimitiveCreateSphere(c, 1);
    LiTransformScale(Transform(sphere), 0.5, 1, 1);
    ExpectBox(Bounds({sphere}), {0, 1, 1, 3, 2, 4});

    // A sphere turned by 45 degrees keeps the same box.
    LtHandle turned = LiPrimitiveCreateSphere(o, 2);
    LiTransformRotateAxis(Transform(turned), of, zf, 45);
    ExpectBox(Bounds({turned}), {-2, 2, -2, 2, -2, 2});

    // A flat disk facing z; a cylinder along z; a torus about z.
    ExpectBox(Bounds({LiPrimitiveCreateDisk(c, z, 0, 2)}), {-1, 3, 0, 4, 3, 3});
    ExpectBox(Bounds({LiPrimitiveCreateCylinder(o, top, 1)}), {-1, 1, -1, 1, 0, 4});
    ExpectBox(Bounds({LiPrimitiveCreateTorus(o, z, 3, 1)}), {-4, 4, -4, 4, -1, 1});
    // A disk tilted by 90 degrees about x stands up: flat in y.
    LtHandle standing = LiPrimitiveCreateDisk(o, z, 0, 1);
    const float xf[3] = {1, 0, 0};
    LiTransformRotateAxis(Transform(standing), of, xf, 90);
    ExpectBox(Bounds({standing}), {-1, 1, 0, 0, -1, 1});
}

TEST(LadsBounds, NestedGroupsComposeTransforms)
{
    Kit kit;
    LtHandle cube = Cube();
    const float a[3] = {1, 0, 0}, b[3] = {0, 5, 0};
    LiTransformTranslate(Transform(cube), a);  // the member's own, applied first
    LtHandle list = LiPrimitiveListCreate(1, &cube);
    LtHandle group = LiPrimitiveCreateInstance(list);
    LiPrimitiveReferenceDestroy(list, 0);
    LtHandle t = Transform(group);
    LiTransformScale(t, 2, 2, 2);  // then the group's: scale, then move
    LiTransformTranslate(t, b);
    ExpectBox(Bounds({group}), {2, 4, 5, 7, 0, 2});
    // Without anything installed the bounds are empty: all six zero.
    Box none {};
    for (float& x : none.b) x = 7;
    LiPrimitiveListSet(0);
    EXPECT_EQ(LiBoundsGet(none.b), LtStatus(LI_STATUS_OK));
    ExpectBox(none, {0, 0, 0, 0, 0, 0});
}

}  // namespace
}  // namespace lads_test
