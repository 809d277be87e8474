// Stroke-font text: advances and kerning as a table, glyphs flat and extruded, the text's
// placement, and spaces that advance without primitives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kernel/t3d/glyphs.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/text3d.h"
#include "tests/t3d/scenetest.h"

namespace {

class Text3DTest : public SceneKitTest { };

TEST_F(Text3DTest, AdvancesAndKerningPlaceEachCell)
{
    struct Case {
        const char* text;
        std::vector<double> cells;
        std::vector<int32_t> kerned;
        double pen;
    } cases[] = {
        {"Te", {0, 4.4}, {0, 1}, 9.4},
        {"AV", {0, 6.5}, {0, 0}, 12},
        {"Fo", {0, 3.4}, {0, 1}, 8.4},
        {"Pa", {0, 3.4}, {0, 1}, 8.4},
        {"fo", {0, 3.9}, {0, 1}, 8.9},
        {"Yo", {0, 3.9}, {0, 1}, 8.9},
        {"7a", {0, 3.4}, {0, 1}, 8.4},
        {"Th", {0, 6}, {0, 0}, 11},
        {"Tk", {0, 6}, {0, 0}, 11},
        {"To", {0, 4.4}, {0, 1}, 9.4},
        {"jj", {-1.6, 1.8}, {1, 1}, 6.8},
        {"oo", {0, 5}, {0, 0}, 10},
        {"a b", {0, 5, 7.3}, {0, 0, 0}, 13.3},
        {"#I", {0, 5}, {0, 0}, 7},
        {"", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout3D layout;
        LayoutText3D(c.text, &layout);
        ASSERT_EQ(c.cells.size(), layout.cellStart.size());
        for (size_t i = 0; i < c.cells.size(); ++i) {
            EXPECT_NEAR(c.cells[i], layout.cellStart[i], 1e-12) << i;
            EXPECT_EQ(c.kerned[i], layout.kerned[i]) << i;
        }
        EXPECT_NEAR(c.pen, layout.pen, 1e-12);
    }
}

// Spaces advance the pen and make nothing: no zero tubes, no size reports.
TEST_F(Text3DTest, SpacesMakeNoPrimitives)
{
    EXPECT_EQ(0u, Text3D(0, 0, 0, 1000, 0, "    ", nullptr));
    EXPECT_EQ(0u, Text3D(0, 0, 0, 1000, 0, "", nullptr));
    EXPECT_EQ(0, Scene().Count("Create"));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Text3DTest, GlyphsSitInTheirCellsAndTheTextMoves)
{
    const double size = 1000, u = GlyphUnit(size);
    Obj3D text = Text3D(10, 20, 30, size, 0, "T e", nullptr);
    ASSERT_NE(0u, text);
    EXPECT_TRUE(Reports().empty());
    // ((T), e): a list of the first glyph and the second, the whole text moved by (x, y, z).
    KitObject* outer = Scene().Find(text);
    ASSERT_EQ(2u, outer->members.size());
    Vec3 moved = Apply(Scene().MatrixOf(text), Vec3 {0, 0, 0});
    EXPECT_NEAR(10, moved[0], 1e-6);
    EXPECT_NEAR(30, moved[2], 1e-6);
    // "T" is shifted 2u right in its cell; "e" after the space starts at 6 + 2.3 units, 2u up.
    Vec3 t = Apply(Scene().MatrixOf(outer->members[0]), Vec3 {0, 0, 0});
    EXPECT_NEAR(2 * u, t[0], 1e-6);
    Vec3 e = Apply(Scene().MatrixOf(outer->members[1]), Vec3 {0, 0, 0});
    EXPECT_NEAR(8.3 * u, e[0], 1e-6);
    EXPECT_NEAR(-2 * u, e[1], 1e-6);
    // Centred: moved further by (-(pen - u) / 2, -4u, -depth / 2).
    Obj3D centred = Text3D(0, 0, 0, size, 0.02, "II", &size);
    Vec3 c = Apply(Scene().MatrixOf(centred), Vec3 {0, 0, 0});
    EXPECT_NEAR(-(4 * u - u) / 2, c[0], 1e-6);
    EXPECT_NEAR(-4 * u, c[1], 1e-6);
    EXPECT_NEAR(-0.01, c[2], 1e-6);
}

TEST_F(Text3DTest, DerivedCharactersTurnAndMirrorTheirOutline)
{
    const double size = 1000, u = GlyphUnit(size);
    struct Case {
        const char* text;
        Vec3 unitX;  // where the glyph's (1, 0, 0) goes, less its origin
    } cases[] = {{"d", {-1, 0, 0}},
                 {"b", {1, 0, 0}},
                 {"q", {-1, 0, 0}},
                 {"u", {-1, 0, 0}},
                 {"p", {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Obj3D glyph = Text3D(0, 0, 0, size, 0, c.text, nullptr);
        ASSERT_NE(0u, glyph);
        Mat4 m = Scene().MatrixOf(glyph);
        Vec3 o = Apply(m, Vec3 {0, 0, 0}), x = Apply(m, Vec3 {1, 0, 0});
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c.unitX[size_t(k)], x[size_t(k)] - o[size_t(k)], 1e-6);
        GlyphLayout g = GetGlyphLayout(c.text[0]);
        EXPECT_NEAR(g.shiftX * u, o[0], 1e-6);
        EXPECT_NEAR(g.shiftY * u, o[1], 1e-6);
    }
}

TEST_F(Text3DTest, GlyphsAreFlatOrSolidWithTheirOrderReversedWhereMirrored)
{
    Obj3D flat = Glyph3D('L', 1000, 0, 0);
    KitObject* mesh = Scene().Find(flat);
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ("mesh", mesh->shape);
    ASSERT_EQ(1u, mesh->polygons.size());
    EXPECT_EQ(6u, mesh->vertices.size());
    EXPECT_FLOAT_EQ(float(GlyphUnit(1000) * 4), mesh->vertices[1][0]);
    // A solid: side, bottom and top.
    Obj3D solid = Glyph3D('L', 1000, 0.01, 0);
    ASSERT_EQ(3u, Scene().Find(solid)->members.size());
    KitObject* side = Scene().Find(Scene().Find(solid)->members[0]);
    EXPECT_FLOAT_EQ(0.01f, side->vertices[6][2]);
    // Every corner of the L turns by a right angle: sharp at 20 degrees.
    EXPECT_EQ(6u, side->polygons[0].size());
    // Negative depth reverses the order; a mirrored glyph outside a preview build once more.
    auto second = [](Obj3D glyph) {
        return Scene().Find(Scene().Find(glyph)->members[0])->vertices[1];
    };
    const auto forward = second(Glyph3D('L', 1000, 0.01, 0));
    const auto reversed = second(Glyph3D('L', 1000, -0.01, 0));
    EXPECT_NE(forward, reversed);
    EXPECT_EQ(forward, second(Glyph3D('L', 1000, -0.01, 1)));
    SetPreview3DBuild(1);
    EXPECT_EQ(reversed, second(Glyph3D('L', 1000, -0.01, 1)));
}

}  // namespace
