// Normals recomputed with the crease angle (controls 0x20006 and 0x20007), as the kernel's smooth
// meshes ask for them: a cube keeps sharp edges at 0 and 60 degrees and is smoothed at 100.
#include <cmath>
#include <cstring>

#include "tests/libs/lads/kit.h"

namespace lads_test {
namespace {

struct Corner {
    float position[3];
    float normal[3];
};

std::vector<Corner> Vertices(LtHandle prim)
{
    std::vector<Corner> out;
    LtHandle contents = LiPrimitiveGetContents(prim);
    intptr_t next = LiContentsFindOffset(contents, LI_CONTENTS_NEXT_VERTEX);
    void* first = nullptr;
    LiPrimitiveGetProperty(prim, LI_PRIM_PROP_FIRST_VERTEX, &first);
    for (void* v = first; v;) {
        Corner c;
        LiVertexGetProperty(prim, static_cast<LiContentsVertex*>(v), LI_VERTEX_POSITION,
                            c.position);
        LiVertexGetProperty(prim, static_cast<LiContentsVertex*>(v), LI_VERTEX_NORMAL, c.normal);
        out.push_back(c);
        std::memcpy(&v, static_cast<char*>(v) + next, sizeof v);
        if (v == first) break;
    }
    return out;
}

void Smooth(LtHandle prim, double crease)
{
    LiTypedValue mask = Int(4, LI_TYPE_MASK), angle = Double(crease);
    ASSERT_EQ(LiControlSet(LI_CONTROL_CREASE_MASK, &mask), LtStatus(LI_STATUS_OK));
    ASSERT_EQ(LiControlSet(LI_CONTROL_CREASE_ANGLE, &angle), LtStatus(LI_STATUS_OK));
    ASSERT_EQ(LiVertexResetProperty(prim, nullptr, LI_VERTEX_NORMAL), LtStatus(LI_STATUS_OK));
}

TEST(LadsNormals, CubeAtThreeCreaseAngles)
{
    Kit kit;
    const float third = float(1 / std::sqrt(3.0));
    struct Row {
        double crease;
        size_t vertices;
    } rows[] = {{0, 24}, {60, 24}, {100, 8}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.crease);
        LtHandle cube = Cube();
        Smooth(cube, r.crease);
        EXPECT_TRUE(LiPrimitiveGetFlags(cube) & LI_PRIM_FLAG_NORMALS);
        std::vector<Corner> vs = Vertices(cube);
        ASSERT_EQ(vs.size(), r.vertices);
        for (const Corner& c : vs) {
            // Sharp: a face's normal, one axis pointing away from the cube's middle.
            // Smooth: the diagonal out of the corner.
            for (int a = 0; a < 3; a++) {
                float away = c.position[a] > 0.5f ? 1.0f : -1.0f;
                if (r.vertices == 8)
                    EXPECT_NEAR(c.normal[a], away * third, 1e-6);
                else
                    EXPECT_TRUE(c.normal[a] == 0 || std::fabs(c.normal[a] - away) < 1e-6);
            }
            EXPECT_NEAR(std::hypot(c.normal[0], c.normal[1], c.normal[2]), 1, 1e-6);
        }
    }
}

TEST(LadsNormals, WithoutTheMaskEverythingIsSmooth)
{
    Kit kit;
    LtHandle cube = Cube();
    LiTypedValue mask = Int(0, LI_TYPE_MASK), angle = Double(10);
    LiControlSet(LI_CONTROL_CREASE_MASK, &mask);
    LiControlSet(LI_CONTROL_CREASE_ANGLE, &angle);
    ASSERT_EQ(LiVertexResetProperty(cube, nullptr, LI_VERTEX_NORMAL), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(Vertices(cube).size(), 8u);
    EXPECT_EQ(LiVertexResetProperty(cube, nullptr, LI_VERTEX_POSITION),
              LtStatus(LI_STATUS_UNSUPPORTED));
    // The saved controls come back as they were set (the kernel restores them so).
    LiTypedValue got {};
    ASSERT_EQ(LiControlGet(LI_CONTROL_CREASE_ANGLE, &got), LtStatus(LI_STATUS_OK));
    EXPECT_EQ(got.type, LI_TYPE_DOUBLE);
    EXPECT_EQ(got.value.dbl, 10);
}

}  // namespace
}  // namespace lads_test
