// The bodies of people and hats read back from the scene kit: a person stands at its place from
// its feet to the top of its head, as high as its legs and body say, each part in a material;
// turned, its body turns; a hat on the head sits from the head's top upwards.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "kernel/t3d/transform3d.h"
#include "std/common/people/people.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;

constexpr double kPi = 3.141592653589793;

class People3D : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        ResetSceneKit();
    }
    void TearDown() override
    {
        Std3DTest::TearDown();
        RemoveSceneKit();
    }
    Snapper* Made(const char* name, double x, double y, double rot = 0)
    {
        Snapper* obj = Place(Class(name), x, y, rot, 4);
        ReshapeObj(obj);
        return obj;
    }
    static LtHandle Body(Snapper* obj)
    {
        return static_cast<LtHandle>(
            ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 4));
    }
};

// The box of a body in the kernel's frame (z down), its parts (the members of its list) and how
// many of them have no material.
struct Box {
    std::array<double, 3> lo {1e9, 1e9, 1e9}, hi {-1e9, -1e9, -1e9};
    int parts = 0, bare = 0;
    void Add(const Vec3& p)
    {
        for (int i = 0; i < 3; i++) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    }
};

// A sphere reaches its radius each way, a cylinder from its ends as far across its axis as its
// radius reaches (the bodies are built in the drawing's frame: their transforms only move them).
void AddPart(LtHandle h, const Mat4& parent, Box* box)
{
    KitObject* o = Scene().Find(h);
    ASSERT_NE(o, nullptr);
    const Mat4 m = Mul(Scene().MatrixOf(h), parent);
    if (!o->members.empty()) {
        for (LtHandle member : o->members) AddPart(member, m, box);
        return;
    }
    const std::vector<double>& p = o->params;
    auto reach = [&](const Vec3& at, const Vec3& across) {
        for (int c = 0; c < 8; ++c)
            box->Add(Apply(m, {at[0] + (c & 1 ? across[0] : -across[0]),
                               at[1] + (c & 2 ? across[1] : -across[1]),
                               at[2] + (c & 4 ? across[2] : -across[2])}));
    };
    if (o->shape == "sphere") reach({p[0], p[1], p[2]}, {p[3], p[3], p[3]});
    if (o->shape == "cylinder") {
        const Vec3 a {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
        const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        Vec3 across {};
        for (int i = 0; i < 3; i++)
            across[i] = p[6] * std::sqrt(std::max(0.0, 1 - (a[i] / n) * (a[i] / n)));
        reach({p[0], p[1], p[2]}, across);
        reach({p[3], p[4], p[5]}, across);
    }
    for (const auto& v : o->vertices) box->Add(Apply(m, {v[0], v[1], v[2]}));
}

Box BoxOf(LtHandle h)
{
    Box box;
    AddPart(h, Mat4 {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, &box);
    if (KitObject* body = Scene().Find(h))
        for (LtHandle part : body->members) {
            box.parts++;
            KitObject* o = Scene().Find(part);
            if (!o || !o->material) box.bare++;
        }
    return box;
}

TEST_F(People3D, APersonStandsFromItsFeetToTheTopOfItsHeadAndAHatSitsOnIt)
{
    Snapper* person = Made("CommonPeople", 1, 2);
    const LtHandle body = Body(person);
    ASSERT_NE(body, 0u);
    const Box box = BoxOf(body);
    // Trunk, neck and head, and per side two leg parts, a foot, two arm parts and a hand.
    EXPECT_EQ(box.parts, 15);
    EXPECT_EQ(box.bare, 0) << "parts without a material";
    const double top = GetPeopleLegHeight(person) + 0.972;
    EXPECT_NEAR(box.lo[2], -top, 0.01);
    EXPECT_NEAR(box.hi[2], 0, 0.01);
    EXPECT_GT(box.lo[0], 1 - 0.5);
    EXPECT_LT(box.hi[0], 1 + 0.5);
    EXPECT_GT(box.hi[0] - box.lo[0], 0.4);  // as wide as the shoulders and arms
    EXPECT_GT(box.lo[1], 2 - 0.6);
    EXPECT_LT(box.hi[1], 2 + 0.6);

    // Turned a quarter round, its width lies along y.
    Snapper* turned = Made("CommonPeople", 5, 5, kPi / 2);
    const Box across = BoxOf(Body(turned));
    EXPECT_NEAR(across.hi[1] - across.lo[1], box.hi[0] - box.lo[0], 0.02);
    EXPECT_NEAR(across.hi[0] - across.lo[0], box.hi[1] - box.lo[1], 0.02);

    // A hat on the head: from the head's top up by its crown.
    Snapper* hat = Made("StdCommonHeadGearClass", 1, 2);
    PutRealProp(hat, &zp::z, -top);
    const Box brim = BoxOf(Body(hat));
    EXPECT_EQ(brim.parts, 2);
    EXPECT_NEAR(brim.hi[2], -top, 0.01);
    EXPECT_NEAR(brim.lo[2], -top - 0.1, 0.01);
    EXPECT_NEAR(brim.hi[0] - brim.lo[0], 0.34, 0.01);
    EXPECT_EQ(brim.bare, 0);
}

}  // namespace
