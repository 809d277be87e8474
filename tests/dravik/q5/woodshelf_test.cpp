// The series' wood shelves on small sections without a window, against values worked out from
// their measures here: the depth a new shelf takes from its page's choice and whether the page
// offers it, the six finishes on their parent, the board, snaps and attaches by size, the drag
// shape, the width and depth a section gives, the refusal on a corner section, the keys with the
// class name running into the width, the stand-on height and the elevation pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/woodshelf.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The shared projection at rest draws a model point at (x + k y, z + k y).
constexpr double k = 0.4596194077712559;

int gDontSnaps = 0;
int32_t CountDontSnap(Snapper*, PointValue)
{
    ++gDontSnaps;
    return 0;
}

class Q5WoodShelf : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "wood.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        *GetProjectionContext() = InitialProjectionContext();
    }

    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 4)\n"
        " (TUPLES\n"
        "  (\"Q5 WoodShelfC280x38BeechVeneer\" \"491.080.12\" \"C2\" \"2600\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WoodShelfC380x35OakVeneer\" \"491.080.14\" \"C3\" \"2601\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WoodShelf104x38Beech\" \"491.104.10\" \"Beech\" \"2602\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WoodShelfC465x52GreyLaminate\" \"491.065.30\" \"C4\" \"2603\" 1 \"\" \"Q5\")))\n\n"
        "((TABLE DravikStdColorLookup)\n (SCHEMA ((STR key)\n (INT red)\n (INT green)\n"
        " (INT blue)))\n (SIZE 6)\n (TUPLES\n"
        "  (\"Beech\" 222 184 135)\n  (\"BeechVeneer\" 218 176 124)\n"
        "  (\"GreyLaminate\" 150 150 150)\n  (\"OakVeneer\" 184 142 90)\n"
        "  (\"WalnutVeneer\" 112 72 42)\n  (\"White\" 250 250 250)))\n\n"
        "/DravikQ5\n\n"
        "((TABLE WoodShelfC2BeechVeneer38Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
        " (SIZE 2)\n (TUPLES\n  (\"01\" 46)\n  (\"02\" 85)))\n\n"
        "((TABLE WoodShelfC4GreyLaminate52Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
        " (SIZE 2)\n (TUPLES\n  (\"01\" 46)\n  (\"02\" 65)))\n";

    Snapper* Shelf(const char* klass, double w, double d)
    {
        Snapper* shelf = New(klass);
        if (!shelf) return nullptr;
        PutRealProp(shelf, &zcs::width, w);
        PutRealProp(shelf, &zcs::depth, d);
        ReshapeObj(shelf);
        return shelf;
    }
    static int Types(const Snap* s)
    {
        int n = 0;
        for (const SnapTypeNode* t = s ? s->types : nullptr; t; t = t->next) ++n;
        return n;
    }
};

TEST_F(Q5WoodShelf, ThePagesDepthDecidesTheNewShelfsDepthAndWhetherItIsOffered)
{
    struct Case {
        const char* selection;
        int32_t sindor;
        int32_t keep;
        double depth;
        int32_t autoDepth, offered;
    } const cases[] = {
        {"Auto", 0, 1, 0, 1, 1},   {nullptr, 0, 1, 0, 1, 1}, {"25", 0, 0, 0.25, 0, 0},
        {"38", 0, 0, 0.383, 0, 1}, {"52", 0, 0, 0.52, 0, 0}, {"60", 0, 0, 0.6, 0, 0},
        {"41", 0, 0, 0.6, 0, 1},   {"25", 1, 0, 0.52, 0, 1}, {nullptr, 1, 0, 0.52, 0, 1},
    };
    for (const Case& c : cases) {
        const std::string what =
            std::string(c.selection ? c.selection : "none") + (c.sindor ? " in Sindor" : "");
        const WoodShelfDepth got = WoodShelfDepthFor(c.selection, c.sindor);
        EXPECT_EQ(got.keep, c.keep) << what;
        if (!c.keep) {
            EXPECT_NEAR(got.depth, c.depth, 1e-12) << what;
        }
        EXPECT_EQ(got.autoDepth, c.autoDepth) << what;
        EXPECT_EQ(WoodShelfOffered(c.selection, c.sindor), c.offered) << what;
    }
}

TEST_F(Q5WoodShelf, TheSixFinishesHangOnTheStraightShelfWithTheirColours)
{
    struct Case {
        const char* klass;
        const char* colour;
    } const cases[] = {{"WoodShelf", "Beech"},          {"WoodShelfC2", "BeechVeneer"},
                       {"WoodShelfC3", "OakVeneer"},    {"WoodShelfC4", "GreyLaminate"},
                       {"WoodShelfC5", "WalnutVeneer"}, {"WoodShelfC6", "White"}};
    for (const Case& c : cases) {
        Snapper* shelf = New(c.klass);
        ASSERT_NE(shelf, nullptr) << c.klass;
        EXPECT_EQ(DravikQ5IsA(shelf, "StraighShelfClass"), 1) << c.klass;
        EXPECT_EQ(DravikQ5IsA(shelf, "WoodShelf"), 1) << c.klass;
        EXPECT_STREQ(DravikQ5ColourName(shelf, &DravikProp::FrameColor), c.colour) << c.klass;
        EXPECT_NEAR(Real(shelf, &zcs::width), 1.04, 1e-12) << c.klass;
        EXPECT_NEAR(Real(shelf, &zcs::depth), 0.383, 1e-12) << c.klass;
        EXPECT_NEAR(Real(shelf, &zcs::height), 0.021, 1e-12) << c.klass;
        EXPECT_EQ(GetPropOrNil(shelf, &DravikProp::AutoDepth), 0) << c.klass;
        // The class's own snaps and attaches are built with sizes 0.1.
        SnapperClass* klass = Class(c.klass);
        int attaches = 0;
        for (Attach* a = klass->attaches; a; a = a->next) ++attaches;
        EXPECT_EQ(attaches, 6) << c.klass;
        const Snap* right = klass->snaps;
        while (right && right->next) right = right->next;
        ASSERT_NE(right, nullptr);
        EXPECT_NEAR(right->p.x, 0.1, 1e-12) << c.klass;
    }
}

TEST_F(Q5WoodShelf, TheBoardSnapsAndAttachesFollowTheSize)
{
    Snapper* shelf = Shelf("WoodShelf", 1.04, 0.383);
    ASSERT_NE(shelf, nullptr);
    // The board spans x 0.0105 to 1.0295, its depth drawn k times aside and up.
    const RectValue box = GetGraphBounds(GetObjGraph(shelf));
    EXPECT_NEAR(box.x, 0.0105, 1e-6);
    EXPECT_NEAR(box.x + box.width, 1.0295 + k * 0.383, 1e-6);
    EXPECT_NEAR(box.height, 0.021 + k * 0.383, 1e-6);
    const LineValue hor = GetAttachLineGlobal(FindAttach(shelf, &DravikZname::ShelfHor));
    EXPECT_NEAR(hor.p1.x, 0.035 + k * 0.1915, 1e-12);
    EXPECT_NEAR(hor.p2.x, 1.005 + k * 0.1915, 1e-12);
    EXPECT_NEAR(hor.p1.y, k * 0.1915, 1e-12);
    const LineValue strength = GetAttachLineGlobal(FindAttach(shelf, &DravikZname::Strength));
    EXPECT_NEAR(strength.p1.x, 0.52 + k * 0.02, 1e-12);
    EXPECT_NEAR(strength.p2.x, 0.52 + k * 0.343, 1e-12);
    EXPECT_NEAR(strength.p1.y, 0.021 + k * 0.02, 1e-12);
    const PointValue holder = GetAttachPointPos(FindAttach(shelf, &DravikZname::GarmentHolder));
    EXPECT_NEAR(holder.x, k * 0.383 * 2 / 3, 1e-12);
    EXPECT_NEAR(holder.y, 0.042 + k * 0.383 * 2 / 3, 1e-12);
    const Snap* right = FindSnap(shelf, &zn::right);
    ASSERT_NE(right, nullptr);
    EXPECT_NEAR(right->p.x, 1.04, 1e-12);
    EXPECT_EQ(IsSnapShown(right), 0);
    EXPECT_EQ(IsSnapShown(FindSnap(shelf, &zn::left)), 1);
    // 0.383 deep: the second line types on both end snaps; 0.3831: neither.
    EXPECT_EQ(Types(FindSnap(shelf, &zn::left)), 3);
    EXPECT_EQ(Types(right), 2);
    Attach* before = GetObjAttaches(shelf);
    PutRealProp(shelf, &zcs::depth, 0.3831);
    ReshapeObj(shelf);
    EXPECT_EQ(Types(FindSnap(shelf, &zn::left)), 2);
    EXPECT_EQ(Types(FindSnap(shelf, &zn::right)), 1);
    EXPECT_EQ(GetObjAttaches(shelf), before);
    // The drag shape keeps two outlines 0.021 apart at any thickness.
    PutRealProp(shelf, &zcs::height, 0.03);
    Graph* drag = WoodShelfAnimateShape(shelf);
    const RectValue dragBox = GetGraphBounds(drag);
    EXPECT_NEAR(dragBox.height, 0.021 + k * 0.3831, 1e-6);
    DeleteGraph(drag);
}

TEST_F(Q5WoodShelf, ASectionGivesTheWidthAndWithAutoDepthItsDepth)
{
    struct Case {
        const char* klass;
        double sectionWidth, sectionDepth, ownDepth;
        int32_t autoDepth;
        double width, depth;
        int32_t available;
    } const cases[] = {
        {"WoodShelfC2", 0.85, 0.383, 0.6, 1, 0.85, 0.383, 1},
        // No 60 cm deep board of that width: the series' 38 cm one.
        {"WoodShelfC2", 0.85, 0.6, 0.25, 1, 0.85, 0.383, 1},
        {"WoodShelfC2", 0.46, 0.6, 0.25, 0, 0.46, 0.25, 0},
        {"WoodShelfC2", 1.24, 0.383, 0.383, 1, 1.24, 0.383, 0},
        {"WoodShelfC4", 0.65, 0.52, 0.383, 1, 0.65, 0.52, 1},
        {"WoodShelfC4", 0.85, 0.52, 0.383, 1, 0.85, 0.383, 0},
    };
    for (const Case& c : cases) {
        Snapper* bay = Bay(0, c.sectionWidth, c.sectionDepth);
        Snapper* shelf = Shelf(c.klass, 1.04, c.ownDepth);
        ASSERT_NE(shelf, nullptr);
        PutProp(shelf, &DravikProp::AutoDepth, c.autoDepth);
        double w = 0, d = 0;
        DravikQ5StraightShelfSize(shelf, RefOf(bay), nullptr, nullptr, &w, &d);
        EXPECT_NEAR(w, c.width, 1e-12) << c.klass << " " << c.sectionWidth;
        EXPECT_NEAR(d, c.depth, 1e-12) << c.klass << " " << c.sectionWidth << "x" << c.sectionDepth;
        const auto* colour =
            reinterpret_cast<const DravikColor*>(GetPropOrNil(shelf, &DravikProp::FrameColor));
        EXPECT_EQ(DravikQ5IsStraightShelfWidth(colour, w, d, shelf), c.available)
            << c.klass << " " << w << "x" << d;
    }
}

TEST_F(Q5WoodShelf, ACornerSectionRefusesTheShelf)
{
    auto* base = static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik25D"));
    Snapper* corner =
        Make(NewSnapperClass("DravikQ5", "Q5ShelfCorner2_25D", base, nullptr, nullptr), 0, 0);
    Snapper* bay = Bay(0, 0.85, 0.383);
    Attach line = *FindAttach(RefOf(bay), &DravikZname::LeftVert);
    line.obj = corner;
    Snapper* shelf = Shelf("WoodShelfC5", 0.85, 0.383);
    SetStdSlot(ObjClass(shelf), kStdDontSnap, &CountDontSnap);
    const SnapAngle placement {FindSnap(shelf, &zn::left), kPi / 2, &line, MakePoint(0, -0.5)};
    gDontSnaps = 0;
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(shelf, kStdDoSnap);
    EXPECT_EQ(doSnap(shelf, MakePoint(0, -0.5), &placement), 0);
    EXPECT_EQ(gDontSnaps, 1);
}

TEST_F(Q5WoodShelf, TheKeyRunsTheClassNameIntoTheWidth)
{
    struct Case {
        const char* klass;
        double w, d;
        const char* colour;
        std::vector<std::string> articles;
    } const cases[] = {
        {"WoodShelfC2", 0.8, 0.383, nullptr, {"491.080.12"}},
        {"WoodShelfC3", 0.8, 0.35, nullptr, {"491.080.14"}},
        {"WoodShelf", 1.04, 0.383, nullptr, {"491.104.10"}},
        {"WoodShelfC4", 0.65, 0.52, nullptr, {"491.065.30"}},
        // Rounded half up to whole centimetres.
        {"WoodShelfC2", 0.7951, 0.3849, nullptr, {"491.080.12"}},
        // Another finish makes another key, which the catalogue lacks.
        {"WoodShelfC2", 0.8, 0.383, "White", {}},
    };
    for (const Case& c : cases) {
        Snapper* shelf = Shelf(c.klass, c.w, c.d);
        ASSERT_NE(shelf, nullptr);
        if (c.colour) DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, c.colour);
        EXPECT_EQ(Articles(shelf, shelf), c.articles) << c.klass << " " << c.w;
    }
}

TEST_F(Q5WoodShelf, TheBoardStandsItsThicknessBelowTheParentsHeight)
{
    Snapper* bay = Bay(0, 0.85, 0.383);
    Snapper* elev = RefOf(bay);
    auto parent = ClassSlot<double (*)(Snapper*, PointValue)>("DravikQ5", "StraighShelfClass",
                                                              kStdStandOn3Dz);
    ASSERT_NE(parent, nullptr);
    for (double h : {0.021, 0.03}) {
        Snapper* shelf = Shelf("WoodShelfC6", 0.85, 0.383);
        PutRealProp(shelf, &zcs::height, h);
        ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        auto standOn = SlotOf<double (*)(Snapper*, PointValue)>(shelf, kStdStandOn3Dz);
        EXPECT_NEAR(standOn(shelf, MakePoint(0, 0)), parent(shelf, MakePoint(0, 0)) - h, 1e-12);
    }
}

// The six finishes side by side as they draw themselves on a white canvas, compared with their
// reference by ImageMagick (q5_woodshelves_pictures).
TEST_F(Q5WoodShelf, TheElevationPicturesOfTheFinishes)
{
    constexpr int kW = 720, kH = 80;
    constexpr double kScale = 140;
    MemCanvas canvas(kW, kH);
    struct Finish {
        const char* klass;
        uint32_t rgb;
    } const finishes[] = {{"WoodShelf", 0xDEB887},   {"WoodShelfC2", 0xDAB07C},
                          {"WoodShelfC3", 0xB88E5A}, {"WoodShelfC4", 0x969696},
                          {"WoodShelfC5", 0x70482A}, {"WoodShelfC6", 0xFAFAFA}};
    double x = 0.05;
    for (const Finish& f : finishes) {
        Snapper* shelf = Shelf(f.klass, 0.65, 0.383);
        ASSERT_NE(shelf, nullptr) << f.klass;
        DrawGraph(canvas.px, GetObjGraph(shelf), MakePoint(0, 0), MakePoint(x, 0.3), 0, kScale, 2,
                  -1);
        x += 0.85;
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    // Each board in its sixth of the canvas, its top in its own colour.
    for (int part = 0; part < 6; ++part) {
        int inked = 0, own = 0;
        for (int y = 0; y < kH; ++y)
            for (int px = part * kW / 6; px < (part + 1) * kW / 6; ++px) {
                const uint32_t p = capture.pixels[size_t(y) * kW + px];
                inked += p != 0xFFFFFF;
                own += p == finishes[part].rgb;
            }
        EXPECT_GT(inked, 500) << finishes[part].klass;
        EXPECT_GT(own, 300) << finishes[part].klass;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/woodshelves25d.bmp"));
}

// The shipped catalogue: a beech shelf on "Section" depth takes a 52 or 60 cm deep section's
// depth, and the list names the board of that depth (the 38 cm board was listed before).
class Q5WoodShelfShipped : public Q5WoodShelf {
protected:
    void SetUp() override
    {
        Q5WoodShelf::SetUp();
        FreeAllDbs();
        // Copies: opening a database writes its compiled form beside it.
        const std::filesystem::path home = ZR_SHIPPED_HOME;
        for (const char* file :
             {"dravik/res/main/main.db", "dravik/res/main/article.db", "dravik/res/q5/q5.db"}) {
            const std::filesystem::path copy = dir() / std::filesystem::path(file).filename();
            std::filesystem::copy_file(home / file, copy);
            OpenDataBase(copy.string().c_str());
        }
    }
};

TEST_F(Q5WoodShelfShipped, ABeechShelfOnSectionDepthIsListedAtTheSectionsDepth)
{
    const struct Case {
        double sectionWidth, sectionDepth;
        int32_t autoDepth;
        double depth;
        const char* article;
    } cases[] = {
        {0.46, 0.6, 1, 0.6, "491.046.60"},
        {1.04, 0.6, 1, 0.6, "491.104.60"},
        {0.65, 0.52, 1, 0.52, "491.065.50"},
        {0.85, 0.383, 1, 0.383, "491.085.10"},
        // The 38 cm choice keeps the 38 cm board in the deep section.
        {0.46, 0.6, 0, 0.383, "491.046.10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.article);
        Snapper* bay = Bay(0, c.sectionWidth, c.sectionDepth);
        Snapper* shelf = Shelf("WoodShelf", 1.04, 0.383);
        ASSERT_NE(shelf, nullptr);
        PutProp(shelf, &DravikProp::AutoDepth, c.autoDepth);
        double w = 0, d = 0;
        DravikQ5StraightShelfSize(shelf, RefOf(bay), nullptr, nullptr, &w, &d);
        EXPECT_NEAR(d, c.depth, 1e-12);
        PutRealProp(shelf, &zcs::width, w);
        PutRealProp(shelf, &zcs::depth, d);
        ReshapeObj(shelf);
        EXPECT_EQ(Articles(shelf, shelf), std::vector<std::string> {c.article});
    }
}

}  // namespace
