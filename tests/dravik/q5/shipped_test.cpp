// The shipped catalogue of the series read by the program: the widths and heights of a section
// from q5.db, the wheels' heights, and for every colour, depth, height and kind of upright the
// tables offer, a gable key of the series that has its article in the shipped article.db.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dravik/main/series.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/desk.h"
#include "dravik/q5/init.h"
#include "kernel/dbms/tabledb.h"
#include "tests/dravik/q5/sides_fixture.h"

namespace {

class Q5Shipped : public Q5SidesTest {
protected:
    void SetUp() override
    {
        Q5SidesTest::SetUp();
        FreeAllDbs();
        FreeDbBinding();
        // Copies: opening a database writes its compiled form beside it.
        const std::filesystem::path home = ZR_SHIPPED_HOME;
        for (const char* file : {"dravik/res/main/article.db", "dravik/res/q5/q5.db"}) {
            const std::filesystem::path copy = dir() / std::filesystem::path(file).filename();
            std::filesystem::copy_file(home / file, copy);
            OpenDataBase(copy.string().c_str());
        }
    }
    static std::string Seq(const Snapper* obj, EnumSym symbol)
    {
        const auto* s = reinterpret_cast<const fseq*>(GetPropOrNil(obj, symbol));
        std::string out;
        char number[32];
        for (int i = s ? s->first : 0; s && i <= s->last; ++i) {
            std::snprintf(number, sizeof number, "%s%.4g", out.empty() ? "" : " ", s->cells[i]);
            out += number;
        }
        return out;
    }
};

TEST_F(Q5Shipped, SectionSizesAndWheelsFromTheShippedTables)
{
    struct Case {
        const char* colour;
        double depth;
        int32_t wall, upright;
        const char* widths;
        const char* heights;
    } const cases[] = {
        {"Chrome", 0.383, 0, 1, "0.27 0.46 0.65 0.85 1.04 1.24",
         "0.44 0.806 1.172 1.538 1.904 2.087"},
        {"Clear", 0.25, 0, 1, "0.27 0.46 0.65 0.85", "0.44 0.806 1.172 1.538 1.904 2.087"},
        {"Chrome", 0.383, 0, 3, "0.27 0.46 0.65 0.85 1.04 1.24", "0.44 0.806 1.172 1.538 1.904"},
        {"Clear", 0.6, 1, 1, "0.27 0.46 0.65 0.85 1.04 1.24", "1.24 2 2.2"},
    };
    for (const Case& c : cases) {
        Snapper* s = Section(0, c.depth);
        DravikColor* colour = DravikNewStdColor(c.colour);
        DravikQ5BuildValidWidths(s, colour, c.depth);
        DravikQ5BuildValidHeights(s, colour, c.depth, c.wall, c.upright);
        DravikDeleteColor(&colour);
        EXPECT_EQ(Seq(s, &DravikProp::Widths), c.widths) << c.colour << " " << c.depth;
        EXPECT_EQ(Seq(s, &DravikProp::Heights), c.heights) << c.colour << " " << c.depth;
    }
    Snapper* sindor = Section(0, 0.52);
    PutProp(sindor, &DravikQ5Prop::ProductGroup, 2);
    DravikQ5BuildValidWidths(sindor, nullptr, 0.52);
    EXPECT_EQ(Seq(sindor, &DravikProp::Widths), "0.46 0.65 0.85");
    const double zdiff[] = {0, 0.012, 0.05, 0.075, 0.1, 0.1, 0.125};
    for (int32_t kind = 0; kind <= 6; ++kind)
        EXPECT_DOUBLE_EQ(DravikGetWheelZDiff(kind), zdiff[kind]) << kind;
}

TEST_F(Q5Shipped, EveryGableKeyTheTablesFormHasItsArticle)
{
    int32_t checked = 0;
    for (const char* colour : {"Chrome", "Clear"})
        for (double depth : {0.25, 0.383, 0.52, 0.6})
            for (int32_t upright : {1, 3})
                for (int32_t wall : {0, 1}) {
                    if (upright == 3 && (depth != 0.383 || std::string(colour) != "Chrome"))
                        continue;
                    Snapper* s = Section(0, depth);
                    DravikQ5PutStdColor(s, &DravikProp::FrameColor, colour);
                    DravikQ5BuildValidHeights(
                        s, static_cast<DravikColor*>(GetObjProp(s, &DravikProp::FrameColor)), depth,
                        wall, upright);
                    const auto* heights =
                        reinterpret_cast<const fseq*>(GetPropOrNil(s, &DravikProp::Heights));
                    ASSERT_NE(heights, nullptr) << colour << " " << depth;
                    for (int i = heights->first; i <= heights->last; ++i) {
                        PutRealProp(s, &DravikProp::LeftHeight, heights->cells[i]);
                        PutProp(s, &DravikProp::LeftIsWand, wall);
                        PutProp(s, &DravikProp::LeftUprightType, upright);
                        char key[256];
                        DravikQ5GetGableKey(RefOf(s), 1, key, sizeof key);
                        EXPECT_NE(FindTuplePkg("DravikMain", "ArticleLookup", key), nullptr) << key;
                        EXPECT_EQ(std::string(key).find("Q5 "), 0u) << key;
                        ++checked;
                    }
                }
    EXPECT_GE(checked, 57);
}

// A wire shelf hangs at the depth of a chrome section where the shipped tables give that width
// at that depth (a shelf less deep in the narrow 60 cm section lies off the levels a sliding door
// checks), and the key the list forms for it has its article.
TEST_F(Q5Shipped, WireShelvesOfTheSectionsDepthHaveTheirWidthsAndArticles)
{
    Snapper* shelf = Make(Q5ElevClass("WireShelf"), 0, 0);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    const struct Case {
        double width, depth;
        int32_t fits;
        const char* key;
    } cases[] = {
        {0.46, 0.6, 1, "Q5 WireShelf46x60Chrome"},
        {0.65, 0.6, 1, "Q5 WireShelf65x60Chrome"},
        {1.04, 0.6, 1, "Q5 WireShelf104x60Chrome"},
        {0.46, 0.383, 1, "Q5 WireShelf46x38Chrome"},
        {0.27, 0.6, 0, nullptr},
        {1.24, 0.6, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.depth);
        EXPECT_EQ(DravikQ5IsStraightShelfWidth(chrome, c.width, c.depth, shelf), c.fits);
        if (!c.key) continue;
        char key[128];
        ASSERT_EQ(DravikQ5WireShelfKey(1, c.width, c.depth, "Chrome", key, sizeof key, nullptr), 1);
        EXPECT_STREQ(key, c.key);
        EXPECT_NE(FindTuplePkg("DravikMain", "ArticleLookup", key), nullptr) << key;
    }
    DravikDeleteColor(&chrome);
}

// Every desk the width rule lets the catalogue colours take, and every castor kind.
TEST_F(Q5Shipped, EveryDeskAndWheelHasItsArticle)
{
    for (const char* colour : {"Black", "Beech", "MilkGlass", "Clear"})
        for (double asked : {1.3, 1.6}) {
            char key[256];
            Q5DeskKey(colour, Q5DeskAllowedWidth(colour, asked), key, sizeof key);
            EXPECT_NE(FindTuplePkg("DravikMain", "ArticleLookup", key), nullptr) << key;
        }
    for (int32_t kind = 2; kind <= 6; ++kind)
        EXPECT_NE(FindTuplePkg("DravikMain", "ArticleLookup", DravikWheelName(kind)), nullptr)
            << kind;
}

}  // namespace
