// Sketch styles and the printing of rendered pictures: parameters set, copied and freed, their
// preference keys, the kit calls of a style's execution, the pencil for a sketch render without
// a style, and the band arithmetic of printing on Windows 95 and 98 as a table.
#include <gtest/gtest.h>

#include "kernel/basic/colour.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/t3d/print.h"
#include "kernel/t3d/render3d.h"
#include "kernel/t3d/sketch3d.h"
#include "tests/t3d/reckit.h"

namespace {

// Runs each sketch test on the recording kit and clears the preferences it may have saved, since a
// key left behind would be loaded by a later test that uses the same section and style name.
class SketchTest : public KitTest {
protected:
    void TearDown() override
    {
        // Sketch_Pencil_Unknown is not in this list; the test that writes it removes it itself. A
        // test that saves further keys has to add them here or do the same.
        for (const char* key : {"Sketch_Pencil_Width", "Sketch_Pencil_Hatch", "Pencil_Line_R",
                                "Pencil_Line_G", "Pencil_Line_B", "Sketch_Pencil_Density"})
            RemovePref("TestSketch", key);
        KitTest::TearDown();
    }
};

// The i-th parameter in the order of first setting, counted from 0 whatever index the sequence
// starts at. The style must already have a parameter, because the list pointer is null until then.
// The result belongs to the style and dies with it.
const SketchParam3D* ParamAt(const SketchStyle3D* s, int i)
{
    return static_cast<const SketchParam3D*>(
        GetStrPSeq(s->parameters, s->parameters->first + i)->value);
}
// Booleans, counts and colours are read as int32_t, reals as double. Neither reader checks the
// kind, so the caller has to pick the one that fits.
int32_t WholeOf(const SketchParam3D* p) { return *static_cast<const int32_t*>(p->value); }
double RealOf(const SketchParam3D* p) { return *static_cast<const double*>(p->value); }

TEST_F(SketchTest, ParametersKeepTheirKindOrderAndValuesInCopies)
{
    SketchStyle3D* s = NewSketchStyle3D("Pencil");
    EXPECT_EQ(s->parameters, nullptr);
    PutSketchColour3D(s, "Line", static_cast<int32_t>(MakeRgb(10, 20, 30)));
    PutSketchReal3D(s, "Width", 2.5);
    PutSketchBool3D(s, "Hatch", 1);
    PutSketchCount3D(s, "Density", 6);
    PutSketchCount3D(s, "", 9);  // no name: nothing
    PutSketchCount3D(nullptr, "X", 9);
    // Fatal on failure, because the lines below index parameters up to 3.
    ASSERT_EQ(CountSeq(s->parameters), 4);
    // Set again: the value changes, the kind stays; a real given to a count is rounded.
    PutSketchReal3D(s, "Density", 7.6);
    // The opposite case to Density: a count given to a real is stored as the double 3.0. Both
    // parameters also keep their places, 1 and 3, instead of being appended again.
    PutSketchCount3D(s, "Width", 3);
    EXPECT_EQ(ParamAt(s, 3)->kind, kSketchCount3D);
    EXPECT_EQ(WholeOf(ParamAt(s, 3)), 8);
    EXPECT_EQ(ParamAt(s, 1)->kind, kSketchReal3D);
    EXPECT_EQ(RealOf(ParamAt(s, 1)), 3.0);

    SketchStyle3D* copy = CopySketchStyle3D(s);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->name, "Pencil");
    // Compares the pointers, not the text: the copy needs a name of its own, as each style is
    // freed separately below.
    EXPECT_NE(copy->name, s->name);
    ASSERT_EQ(CountSeq(copy->parameters), 4);
    const char* names[] = {"Line", "Width", "Hatch", "Density"};
    for (int i = 0; i < 4; i++) {
        EXPECT_STREQ(ParamAt(copy, i)->name, names[i]);
        EXPECT_EQ(ParamAt(copy, i)->kind, ParamAt(s, i)->kind);
        // Different addresses show that the values are copied too, so setting one style cannot
        // change the other.
        EXPECT_NE(ParamAt(copy, i)->value, ParamAt(s, i)->value);
    }
    EXPECT_EQ(WholeOf(ParamAt(copy, 0)), static_cast<int32_t>(MakeRgb(10, 20, 30)));
    EXPECT_EQ(RealOf(ParamAt(copy, 1)), 3.0);
    // The original goes first and then the copy; any storage they shared would be freed twice
    // here.
    FreeSketchStyle3D(s);
    FreeSketchStyle3D(copy);
    FreeSketchStyle3D(nullptr);
}

TEST_F(SketchTest, PreferenceKeysOfEachKind)
{
    SketchStyle3D* s = NewSketchStyle3D("Pencil");
    PutSketchColour3D(s, "Line", static_cast<int32_t>(MakeRgb(200, 100, 50)));
    PutSketchReal3D(s, "Width", 1.75);
    PutSketchBool3D(s, "Hatch", 1);
    SaveSketchStyle3D(s, "TestSketch");
    // A colour is spread over three keys that start with the style's name, while the other kinds
    // use one key with Sketch_ in front. The HasPref check makes sure that no single key is
    // written for the colour as well.
    EXPECT_EQ(GetPrefINT("TestSketch", "Pencil_Line_R"), 200);
    EXPECT_EQ(GetPrefINT("TestSketch", "Pencil_Line_G"), 100);
    EXPECT_EQ(GetPrefINT("TestSketch", "Pencil_Line_B"), 50);
    EXPECT_FALSE(HasPref("TestSketch", "Sketch_Pencil_Line"));
    EXPECT_DOUBLE_EQ(GetPrefREAL("TestSketch", "Sketch_Pencil_Width"), 1.75);
    EXPECT_EQ(GetPrefINT("TestSketch", "Sketch_Pencil_Hatch"), 1);

    // Loaded into a style of other values: a missing blue key gives 0, a missing key leaves the
    // value, keys of parameters the style lacks are ignored.
    SketchStyle3D* t = NewSketchStyle3D("Pencil");
    PutSketchColour3D(t, "Line", static_cast<int32_t>(MakeRgb(1, 2, 3)));
    PutSketchReal3D(t, "Width", 9);
    PutSketchBool3D(t, "Hatch", 0);
    PutSketchCount3D(t, "Density", 5);
    RemovePref("TestSketch", "Pencil_Line_B");
    PutPrefINT("TestSketch", "Sketch_Pencil_Unknown", 3);
    LoadSketchStyle3D(t, "TestSketch");
    // Red and green come from the saved keys. Blue is 0, neither the 50 that was saved nor the 3
    // the style held before loading.
    EXPECT_EQ(WholeOf(ParamAt(t, 0)), static_cast<int32_t>(MakeRgb(200, 100, 0)));
    EXPECT_DOUBLE_EQ(RealOf(ParamAt(t, 1)), 1.75);
    EXPECT_EQ(WholeOf(ParamAt(t, 2)), 1);
    // The saved style had no Density, so there is no key for it and the 5 set above survives.
    EXPECT_EQ(WholeOf(ParamAt(t, 3)), 5);
    EXPECT_EQ(CountSeq(t->parameters), 4);
    RemovePref("TestSketch", "Sketch_Pencil_Unknown");

    // A style without parameters writes and reads nothing.
    SketchStyle3D* bare = NewSketchStyle3D("Bare");
    SaveSketchStyle3D(bare, "TestSketch");
    LoadSketchStyle3D(bare, "TestSketch");
    EXPECT_EQ(bare->parameters, nullptr);
    FreeSketchStyle3D(s);
    FreeSketchStyle3D(t);
    FreeSketchStyle3D(bare);
}

TEST_F(SketchTest, ExecutionHandsEveryParameterToTheStylesInterface)
{
    SketchStyle3D* s = NewSketchStyle3D("pencil");
    PutSketchBool3D(s, "hatching", 1);
    PutSketchCount3D(s, "hatch density", 6);
    PutSketchReal3D(s, "line width", 2.5);
    PutSketchColour3D(s, "paper colour", static_cast<int32_t>(MakeRgb(128, 64, 0)));
    ExecuteSketchStyle3D(s);
    // The whole log is compared, so order counts: the arguments go in the order they were set, all
    // before the execution, and the interface is destroyed last. The colour's 0.5 and 0.25 are
    // 128/256 and 64/256.
    const std::vector<std::string> expected = {
        "LiInterfaceCreate(\"pencil\")",
        "LiShaderSetArg(100, \"hatching\", bool 1)",
        "LiShaderSetArg(100, \"hatch density\", nat 6)",
        "LiShaderSetArg(100, \"line width\", float 2.5)",
        "LiShaderSetArg(100, \"paper colour\", colour(0.5, 0.25, 0))",
        "LiRenderStyleExecute(100)",
        "LiShaderDestroy(100)"};
    EXPECT_EQ(Kit().log, expected);
    FreeSketchStyle3D(s);

    Kit().log.clear();
    SketchStyle3D* bare = NewSketchStyle3D("pencil");
    ExecuteSketchStyle3D(bare);
    // Clearing the log does not reset the kit's handles, so the second interface is 101. Without
    // parameters the style is still created, executed and destroyed.
    EXPECT_EQ(Kit().log,
              std::vector<std::string>({"LiInterfaceCreate(\"pencil\")",
                                        "LiRenderStyleExecute(101)", "LiShaderDestroy(101)"}));
    Kit().log.clear();
    SketchStyle3D* nameless = NewSketchStyle3D("");
    ExecuteSketchStyle3D(nameless);
    ExecuteSketchStyle3D(nullptr);
    // An empty name or a null style makes no kit call at all, not even a create.
    EXPECT_TRUE(Kit().log.empty());
    FreeSketchStyle3D(bare);
    FreeSketchStyle3D(nameless);
}

TEST_F(SketchTest, ASketchRenderWithoutAStyleDrawsWithThePencil)
{
    seq* primitives = NewSeq(2);
    AppendSeq(primitives, 11);
    RenderSketch3D(primitives, nullptr, 320, 240, 320, 240, "image.tga", nullptr, 1, nullptr,
                   nullptr);
    std::vector<std::string> log = LogFrom("LiInterfaceCreate");
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "LiInterfaceCreate(\"pencil\")");
    // A prefix test, as the handle's number does not matter here. Coming straight after the
    // create, it also shows that no argument is set on this pencil.
    EXPECT_EQ(log[1].rfind("LiRenderStyleExecute(", 0), 0u);
    // Goes through the whole log, not just the part from LiInterfaceCreate on, so an ordinary
    // execution before the pencil would fail too.
    for (const std::string& line : Kit().log) EXPECT_NE(line, "LiExecute(0x820001)");
    DeleteSeq(primitives);
}

TEST(PrintBands, EveryBandHoldsWholeRowsAndAtLeastOne)
{
    // W and H are the picture's size in pixels, y and h the top and height on the page. In the
    // expected bands sourceY falls to 0 while destY grows from y, so the first band takes the
    // highest source rows. Heights are rounded: 1,333 of 3,000 rows on a height of 1,500 give
    // 666.5, so 667, and the last band gets 1,500 - 2 x 667 = 166, which keeps the sum exact.
    struct Case {
        int32_t W, H, y, h;
        std::vector<PrintBand3D> bands;
    } cases[] = {
        // 6,000 bytes a row, 9,000,000 in all: one band.
        {2000, 1500, 0, 1500, {{0, 1500, 0, 1500}}},
        // 12,000 a row, 36,000,000: 1,333 rows a band, 667 high; the last takes the rest.
        {4000, 3000, 50, 1500, {{1667, 1333, 50, 667}, {334, 1333, 717, 667}, {0, 334, 1384, 166}}},
        // One pixel is 3 bytes padded to 4: 16,000,000 exactly is not more.
        {1, 4000000, 0, 400, {{0, 4000000, 0, 400}}},
        {1, 4000001, 0, 400, {{1, 4000000, 0, 400}, {0, 1, 400, 0}}},
        // A row of 18,000,000 bytes: a row a band, never zero rows.
        {6000000, 3, 10, 300, {{2, 1, 10, 100}, {1, 1, 110, 100}, {0, 1, 210, 100}}},
    };
    for (const Case& c : cases) {
        std::vector<PrintBand3D> got = PrintBands3D(c.W, c.H, c.y, c.h);
        // Fatal, since the loop below indexes the expected bands by the number received; the cases
        // after a mismatch are then not run.
        ASSERT_EQ(got.size(), c.bands.size()) << c.W << " x " << c.H;
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_EQ(got[i].sourceY, c.bands[i].sourceY) << c.W << " band " << i;
            EXPECT_EQ(got[i].rows, c.bands[i].rows) << c.W << " band " << i;
            EXPECT_EQ(got[i].destY, c.bands[i].destY) << c.W << " band " << i;
            EXPECT_EQ(got[i].destHeight, c.bands[i].destHeight) << c.W << " band " << i;
        }
    }
    // A picture without width gives no band, in spite of the rule of at least one row a band.
    EXPECT_TRUE(PrintBands3D(0, 10, 0, 10).empty());
}

}  // namespace
