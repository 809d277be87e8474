// What a section of the series takes from the toolbox choices and the catalogue tables: depth,
// wall hanging and uprights, the height from the height choice its row names, the widths and
// heights its row gives (text order of the row keys, missing rows), the height code of a gable
// height, the wire shelf's depth, and the colours and measures of the other objects.
#include "dravik/q5/choices.h"

#include <gtest/gtest.h>

#include "dravik/q5/common.h"
#include "kernel/custom/customsym.h"
#include "tests/dravik/q5/choices_fixture.h"

namespace {

// Each row builds its three choices afresh, makes one object and runs both setters on it. The rows
// cover the four known depths, a choice with nothing selected, and a text the setters don't know,
// such as "45" or "Other", which ends at the same values as no selection: 0.383, no wall, upright
// type 1.
TEST_F(Q5ChoicesTest, DepthWallAndUprightsFromTheChoices)
{
    // A null text leaves that choice without a selection. The code of the depth is not simply
    // divided by 100: "25", "52" and "60" give 0.25, 0.52 and 0.6, but "38" gives 0.383. One wall
    // value and one upright value are expected for both ends, since a single choice serves left
    // and right.
    struct Case {
        const char* depth;
        const char* type;
        const char* upright;
        bool sindor;
        double wantDepth;
        int32_t wall, uprightType;
    } const cases[] = {
        {nullptr, nullptr, nullptr, false, 0.383, 0, 1},
        {"25", "Gable", "UprightQ5", false, 0.25, 0, 1},
        {"38", "Wand", "UprightQ5Light", false, 0.383, 1, 3},
        {"52", "Wand", "UprightQ5", false, 0.52, 1, 1},
        {"60", "Gable", "UprightQ5Light", false, 0.6, 0, 3},
        {"45", "Other", "Other", false, 0.383, 0, 1},
        // The Sindor line never hangs on the wall through the choices and is always 0.52 deep.
        {"25", "Wand", "UprightQ5Light", true, 0.52, 0, 1},
    };
    for (const Case& c : cases) {
        // A null text is shown as "-", because a std::string must not be built from a null
        // pointer.
        SCOPED_TRACE(std::string(c.depth ? c.depth : "-") + (c.sindor ? " sindor" : ""));
        // The choices of the row before have to go first, or its selections could still answer for
        // this row. Choose makes the page's tables again before it puts a new choice there.
        FreeToolboxChoices();
        // The item "38" is appended without being selected, so the row with a null depth has a
        // choice that is filled but not picked. That is a different state from having no choice on
        // the page.
        Choose("DravikQ5", "ShelfDepthChoice", c.depth, {"38"});
        Choose("DravikQ5", "ShelfTypeChoice", c.type);
        Choose("DravikQ5", "UprightTypeChoice", c.upright);
        // The product group must be on the object before the setters run. In the last row it is
        // the only thing that turns "25" into 0.52 and keeps "Wand" and "UprightQ5Light" from
        // taking effect.
        Snapper* s = Section(nullptr, c.sindor);
        DravikQ5SetDepthFromChoice(s);
        DravikQ5SetTypesFromChoices(s);
        EXPECT_DOUBLE_EQ(Real(s, &zcs::depth), c.wantDepth);
        EXPECT_EQ(Int(s, &DravikProp::LeftIsWand), c.wall);
        EXPECT_EQ(Int(s, &DravikProp::RightIsWand), c.wall);
        EXPECT_EQ(Int(s, &DravikProp::LeftUprightType), c.uprightType);
        EXPECT_EQ(Int(s, &DravikProp::RightUprightType), c.uprightType);
    }
}

// The height is found in steps: depth, type, upright and line lead to a row of ShelfLookupTable,
// the row names the height choice and the height table, and the code picked there is looked up in
// that table. For H201 this is Chrome38, HeightChrome38, Heights38 and the entry 2013, giving
// 2.013. When a step finds nothing, 0.44 is expected.
TEST_F(Q5ChoicesTest, TheHeightFromTheChoiceItsRowNames)
{
    // The selections decide which height choice is asked, so the choice named in a row must be the
    // one its lookup row carries. With "60", "Gable" and "UprightQ5" the H81 picked in
    // HeightChrome38 is not used and the height is 0.44, while "Wand" at the same depth still
    // reaches HeightWand.
    struct Case {
        const char* page;  // the selecting toolbox (SelectPkg), null for none
        const char* depth;
        const char* type;
        const char* upright;
        const char* choice;  // the height choice set on that page, and its code
        const char* code;
        bool sindor;
        double height;
    } const cases[] = {
        // No choice at all: Chrome38, whose height choice is absent: the start height.
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false, 0.44},
        {nullptr, "38", "Gable", "UprightQ5", "HeightChrome38", "H44", false, 0.44},
        // Two rows carry H81: the later key wins.
        {nullptr, nullptr, nullptr, nullptr, "HeightChrome38", "H81", false, 0.81},
        {nullptr, "38", "Gable", "UprightQ5", "HeightChrome38", "H201", false, 2.013},
        {nullptr, "38", "Wand", "UprightQ5", "HeightWand", "W200", false, 2.0},
        // The wall row whatever the depth.
        {nullptr, "60", "Wand", "UprightQ5Light", "HeightWand", "W124", false, 1.24},
        {nullptr, "38", "Gable", "UprightQ5Light", "HeightChrome38", "H117", false, 1.172},
        {nullptr, "38", "Gable", "UprightQ5", "HeightSindor", "H154", true, 1.538},
        // A code without a row, a row without a height choice, a key without a row.
        {nullptr, "38", "Gable", "UprightQ5", "HeightChrome38", "H999", false, 0.44},
        {nullptr, "60", "Gable", "UprightQ5", "HeightChrome38", "H81", false, 0.44},
        // Picked from another page: that page's choices.
        {"DravikQ5Shelves", "38", "Wand", "UprightQ5", "HeightWand", "W124", false, 1.24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.choice ? c.choice : "-") + " " + (c.code ? c.code : "-"));
        FreeToolboxChoices();
        const char* page = c.page ? c.page : "DravikQ5";
        // With null texts these three choices exist on the page but are empty, and the lookup then
        // works with the defaults. That is how the H81 row without any selection still ends in
        // Heights38.
        Choose(page, "ShelfDepthChoice", c.depth);
        Choose(page, "ShelfTypeChoice", c.type);
        Choose(page, "UprightTypeChoice", c.upright);
        // Height choices are colour-style choices, unlike the three above, so they are made with
        // ChooseColour. The code serves as label and code alike. Without a choice name nothing is
        // put up, which is the case of a missing height choice.
        if (c.choice) ChooseColour(page, c.choice, c.code, c.code);
        // What the series' own page holds does not count for an object picked elsewhere.
        if (c.page) ChooseColour("DravikQ5", c.choice, "H44", "H44");
        // The page goes onto the object as SelectPkg, and the setter gets no other hint of where
        // to look. For a null page the property is not put at all, and the choices of DravikQ5 are
        // expected to count.
        Snapper* s = Section(c.page, c.sindor);
        DravikQ5SetHeightFromChoice(s);
        // One pick has to reach three properties. If the object's height and its two end heights
        // differed after the setter, the section would contradict itself.
        EXPECT_DOUBLE_EQ(Real(s, &zcs::height), c.height);
        EXPECT_DOUBLE_EQ(Real(s, &DravikProp::LeftHeight), c.height);
        EXPECT_DOUBLE_EQ(Real(s, &DravikProp::RightHeight), c.height);
    }
}

// Both lists come from table rows in the text order of their keys, divided by 1000. Widths38 holds
// w46, w100 and w65, which sort as w100, w46, w65 and give "1 0.46 0.65". A current width that is
// not in the list becomes the first entry, not the nearest: 0.5 becomes 1.0 and 0.3 becomes 0.46.
TEST_F(Q5ChoicesTest, WidthsAndHeightsFromTheRowOfColourAndDepth)
{
    // The heights list keeps every row of its table, so 0.806 and 0.81 both appear although they
    // share the code H81. Upright 3 switches Chrome at 0.383 from Heights38 to LightHeights, while
    // the widths stay the same because both lookup rows name Widths38.
    struct Case {
        const char* colour;
        double depth;
        int32_t wall, upright;
        bool sindor;
        double width;
        const char* widths;  // after, "keep" for what was there
        const char* heights;
        double widthAfter;
    } const cases[] = {
        {"Chrome", 0.383, 0, 1, false, 0.46, "1 0.46 0.65", "0.44 2.013 0.806 0.81", 0.46},
        {"Chrome", 0.383, 0, 1, false, 0.5, "1 0.46 0.65", "0.44 2.013 0.806 0.81", 1.0},
        {"Chrome", 0.383, 0, 3, false, 0.65, "1 0.46 0.65", "0.44 1.172", 0.65},
        {"Chrome", 0.383, 1, 1, false, 0.46, "1 0.46 0.65", "1.24 2", 0.46},
        // The wall wins over the Sindor line for heights; widths are always the Sindor row's.
        {"GreyLaminate", 0.52, 1, 1, true, 0.85, "0.46 0.85", "1.24 2", 0.85},
        {"GreyLaminate", 0.52, 0, 1, true, 0.3, "0.46 0.85", "0.806 1.538", 0.46},
        {"Clear", 0.6, 0, 1, false, 0.6, "0.6", "0.44 2.013 0.806 0.81", 0.6},
        // No row: both lists stay; the width is kept valid against the old widths.
        {"Clear", 0.383, 0, 1, false, 0.7, "keep", "keep", 0.4},
        {"Chrome", 0.25, 0, 1, false, 0.8, "keep", "keep", 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.colour) + " " + std::to_string(c.depth));
        Snapper* s = Section(nullptr, c.sindor);
        // The old list 0.4 and 0.8 shares no value with the tables, so a list that was replaced
        // can be told from one that was kept.
        fseq* old = NewFSeq(2);
        AppendFSeq(old, 0.4);
        AppendFSeq(old, 0.8);
        PutProp(s, &DravikProp::Widths, reinterpret_cast<intptr_t>(old));
        // Heights gets a sequence of its own. With one pointer in both properties, a change to one
        // list would show in the other.
        PutProp(s, &DravikProp::Heights, reinterpret_cast<intptr_t>(CopyFSeq(old)));
        // The width has to be there before the widths are built, because that call also corrects
        // it against the resulting list.
        PutRealProp(s, &zcs::width, c.width);
        DravikColor* colour = DravikNewStdColor(c.colour);
        DravikQ5BuildValidWidths(s, colour, c.depth);
        // Wall and upright are passed as arguments here and are not put on the object, so the
        // expected heights follow from the arguments alone.
        DravikQ5BuildValidHeights(s, colour, c.depth, c.wall, c.upright);
        DravikDeleteColor(&colour);
        // Seq writes numbers with up to four significant digits and no trailing zeros, so 2.0
        // reads "2" and 1.0 reads "1". Comparing the text checks the order of the entries as well
        // as their values.
        EXPECT_EQ(Seq(s, &DravikProp::Widths),
                  std::string(c.widths) == "keep" ? "0.4 0.8" : c.widths);
        EXPECT_EQ(Seq(s, &DravikProp::Heights),
                  std::string(c.heights) == "keep" ? "0.4 0.8" : c.heights);
        EXPECT_DOUBLE_EQ(Real(s, &zcs::width), c.widthAfter);
    }
}

// This is the way back from a height to its code. Here both H81 rows count, 0.806 as well as 0.81,
// whereas the way from code to height takes only the later one. The match allows a small
// difference: 2.0125 still finds 2013 and 0.8104 finds 810, but 0.5 finds nothing.
TEST_F(Q5ChoicesTest, TheHeightCodeOfAGableHeight)
{
    // The expected code is an empty string and never null when there is no match. Chrome at 0.52
    // has none because the SindorChrome52 row is for the other line, and this object has no
    // product group.
    struct Case {
        const char* colour;
        double depth, height;
        int32_t wall;
        const char* code;
    } const cases[] = {
        {"Chrome", 0.383, 0.44, 0, "H44"},
        {"Chrome", 0.383, 2.013, 0, "H201"},
        {"Chrome", 0.383, 2.0125, 0, "H201"},
        {"Chrome", 0.383, 0.806, 0, "H81"},
        {"Chrome", 0.383, 0.8104, 0, "H81"},
        {"Chrome", 0.383, 0.5, 0, ""},
        // Whatever the colour and depth, a wall end takes the wall heights.
        {"Clear", 0.25, 2.0, 1, "W200"},
        {"Chrome", 0.383, 2.013, 1, ""},
        // A colour and depth without a row have no code.
        {"Clear", 0.383, 0.44, 0, ""},
        {"Chrome", 0.52, 0.44, 0, ""},
    };
    for (const Case& c : cases) {
        Snapper* s = Section();
        // Frame colour and depth on the object choose the lookup row. The height and the wall flag
        // are arguments, so the object's own height plays no part.
        DravikQ5PutStdColor(s, &DravikProp::FrameColor, c.colour);
        PutRealProp(s, &zcs::depth, c.depth);
        EXPECT_STREQ(DravikQ5GetHeightCode(s, c.height, c.wall), c.code)
            << c.colour << " " << c.height << " wall " << c.wall;
    }
}

// The codes are read once while the tables stay: a changed row is seen at the next ask.
TEST_F(Q5ChoicesTest, AHeightCodeFollowsAChangedHeightTable)
{
    Snapper* s = Section();
    DravikQ5PutStdColor(s, &DravikProp::FrameColor, "Chrome");
    PutRealProp(s, &zcs::depth, 0.383);
    // This first ask must succeed before the table changes. Otherwise the later answers would not
    // show that a code already read is replaced.
    ASSERT_STREQ(DravikQ5GetHeightCode(s, 0.44, 0), "H44");
    // The writes below need the package that holds the table, so the test stops here if none is
    // found.
    const char* holder = FindTablePkg("DravikQ5", "Heights38");
    ASSERT_NE(holder, nullptr);
    PutTupleSTR(holder, "Heights38", "1", "code", "H45");
    EXPECT_STREQ(DravikQ5GetHeightCode(s, 0.44, 0), "H45");
    // Code and height are changed one after the other, so each change is checked alone. After this
    // one, key "1" reads H45 and 450: 0.44 no longer matches any row, and 0.45 does.
    PutTupleINT(holder, "Heights38", "1", "height", 450);
    EXPECT_STREQ(DravikQ5GetHeightCode(s, 0.44, 0), "");
    EXPECT_STREQ(DravikQ5GetHeightCode(s, 0.45, 0), "H45");
}

TEST_F(Q5ChoicesTest, TheWireShelfDepthAndTheShelfAlignment)
{
    struct Case {
        const char* choice;
        bool sindor;
        double depth;
        int32_t autoDepth;
    } const cases[] = {
        {nullptr, false, 0.6, 0}, {"25", false, 0.25, 0}, {"38", false, 0.383, 0},
        {"52", false, 0.52, 0},   {"60", false, 0.6, 0},  {"Auto", false, 0.123, 1},
        {"Auto", true, 0.52, 0},
    };
    for (const Case& c : cases) {
        FreeToolboxChoices();
        Choose("DravikQ5", "WireShelfDepthChoice", c.choice, {"25"});
        Snapper* shelf = Section(nullptr, c.sindor);
        // 0.123 is none of the depths a choice can give, so finding it again after "Auto" shows
        // that the setter left the depth alone.
        PutRealProp(shelf, &zcs::depth, 0.123);
        DravikQ5SetWireShelfDepth(shelf);
        EXPECT_DOUBLE_EQ(Real(shelf, &zcs::depth), c.depth) << (c.choice ? c.choice : "-");
        EXPECT_EQ(Int(shelf, &DravikProp::AutoDepth), c.autoDepth) << (c.choice ? c.choice : "-");
    }
    // The alignment is asked without an object, so only the toolbox decides. "Back" counts on the
    // page DravikQ5Shelves, and the same selection on DravikQ5 gives 0.
    struct Align {
        const char* page;
        const char* selected;
        int32_t back;
    } const aligns[] = {{"DravikQ5Shelves", "Back", 1},
                        {"DravikQ5Shelves", "Front", 0},
                        {"DravikQ5Shelves", nullptr, 0},
                        {"DravikQ5", "Back", 0}};
    for (const Align& a : aligns) {
        FreeToolboxChoices();
        Choose(a.page, "AlignShelfChoice", a.selected, {"Front"});
        EXPECT_EQ(DravikQ5IsAlignShelfBack(), a.back)
            << a.page << " " << (a.selected ? a.selected : "-");
    }
}

// Each setter is tied to one property, one choice name and a rule for the page. Some follow the
// object's SelectPkg, such as the wood plate colour, which ignores "Beech" on DravikQ5 for an
// object from DravikQ5Shelves. The glass door and desk colours are found on their own pages
// although the object has no SelectPkg.
TEST_F(Q5ChoicesTest, ColourSettersByTheirPageAndChoice)
{
    using Setter = void (*)(Snapper*);
    // Rows with a null page give the default colour of the setter, which differs from one to the
    // next. "(none)" is what ColourName returns when the property is missing, so that row shows
    // that the Sindor frame setter does nothing for an object outside that line.
    struct Case {
        Setter set;
        EnumSym property;
        const char* selectPkg;  // of the object
        const char* page;       // where the choice is set, null for nowhere
        const char* choice;
        const char* selected;
        bool sindor;
        const char* colour;  // "(none)": left alone
    } const cases[] = {
        {&DravikQ5SetWoodPlateColor, &DravikProp::ShelfColor, nullptr, nullptr, nullptr, nullptr,
         false, "Chrome"},
        {&DravikQ5SetWoodPlateColor, &DravikProp::ShelfColor, nullptr, "DravikQ5", "WoodPlateColor",
         "Beech", false, "Beech"},
        {&DravikQ5SetWoodPlateColor, &DravikProp::ShelfColor, "DravikQ5Shelves", "DravikQ5",
         "WoodPlateColor", "Beech", false, "Chrome"},
        {&DravikQ5SetGlassPlateColor, &DravikProp::ShelfColor, nullptr, nullptr, nullptr, nullptr,
         false, "Clear"},
        {&DravikQ5SetGlassPlateColor, &DravikProp::ShelfColor, "DravikQ5Shelves", "DravikQ5Shelves",
         "GlassPlateColor", "GreenGlass", false, "GreenGlass"},
        {&DravikQ5SetTopdecoColor, &DravikProp::DravikColor, nullptr, nullptr, nullptr, nullptr,
         false, "Chrome"},
        {&DravikQ5SetWoodCabinetColor, &DravikProp::FrameColor, "DravikQ5Cabinets38",
         "DravikQ5Cabinets38", "WoodCabinetColorChoice", "WalnutVeneer", false, "WalnutVeneer"},
        // The wood cabinet colour belongs to the first cabinet page.
        {&DravikQ5SetWoodCabinetColor, &DravikProp::FrameColor, "DravikQ5Cabinets38II",
         "DravikQ5Cabinets38II", "WoodCabinetColorChoice", "WalnutVeneer", false, "BeechFoil"},
        {&DravikQ5SetWoodCabinetColor, &DravikProp::FrameColor, "DravikQ5Cabinets38", nullptr,
         nullptr, nullptr, false, "BeechFoil"},
        {&DravikQ5SetCabinetWSFColor, &DravikProp::FrameColor, nullptr, nullptr, nullptr, nullptr,
         false, "WalnutVeneer"},
        {&DravikQ5SetCabWSFrontColor, &DravikProp::FrameColor, "DravikQ5Cabinets38II",
         "DravikQ5Cabinets38II", "CabWSFrontColorChoice", "Black", false, "Black"},
        {&DravikQ5SetCabWSFrontGlassColor, &DravikProp::FrameColor, nullptr, nullptr, nullptr,
         nullptr, false, "MilkGlass"},
        {&DravikQ5SetPralveCabinetColor, &DravikProp::FrameColor, nullptr, nullptr, nullptr,
         nullptr, false, "BlackMetallic"},
        {&DravikQ5SetPralve2CabinetColor, &DravikProp::FrameColor, nullptr, nullptr, nullptr,
         nullptr, false, "Black"},
        {&DravikQ5SetAluFrameColor, &DravikProp::FrameColor, nullptr, nullptr, nullptr, nullptr,
         false, "ALU"},
        {&DravikQ5SetGlassDoorColor, &DravikProp::DravikColor, nullptr, "DravikQ5Cabinets38",
         "GlassDoorColor", "MilkGlass", false, "MilkGlass"},
        {&DravikQ5SetGlassDoorColor, &DravikProp::DravikColor, nullptr, nullptr, nullptr, nullptr,
         false, "Clear"},
        {&DravikQ5SetDeskColor, &DravikProp::DravikColor, nullptr, "DravikQ5GableAcc", "DeskColor",
         "Beech", false, "Beech"},
        {&DravikQ5SetDeskColor, &DravikProp::DravikColor, nullptr, nullptr, nullptr, nullptr, false,
         "Black"},
        // Without SelectPkg an object counts as picked from the shelf-accessory page.
        {&DravikQ5SetETVShelfColor, &DravikProp::FrameColor, nullptr, "DravikQ5ShelfAcc",
         "ETVShelfColor", "Black", false, "Black"},
        {&DravikQ5SetETVShelfColor, &DravikProp::FrameColor, "DravikQ5", "DravikQ5ShelfAcc",
         "ETVShelfColor", "Black", false, "BeechFoil"},
        {&DravikQ5SetSindorFrameColor, &DravikProp::FrameColor, nullptr, nullptr, nullptr, nullptr,
         false, "(none)"},
        {&DravikQ5SetSindorFrameColor, &DravikProp::FrameColor, nullptr, nullptr, nullptr, nullptr,
         true, "GreyLaminate"},
        {&DravikQ5SetSindorWoodColor, &DravikProp::DravikColor, nullptr, nullptr, nullptr, nullptr,
         false, "GreyLaminate"},
    };
    for (const Case& c : cases) {
        FreeToolboxChoices();
        // "Oak" stands first in the list and is never selected or expected, so a setter that took
        // the first item instead of the selected one would fail.
        if (c.page) Choose(c.page, c.choice, c.selected, {"Oak"});
        Snapper* obj = Section(c.selectPkg, c.sindor);
        c.set(obj);
        EXPECT_EQ(ColourName(obj, c.property), c.colour)
            << (c.selectPkg ? c.selectPkg : "-") << " " << (c.choice ? c.choice : "-");
    }
    // The Sindor wood colour is a colour-style choice; of its "Other" entry the code picked.
    FreeToolboxChoices();
    // Label and code differ on purpose here. "Buche" is only the label, and both colours below
    // must come out as "Beech", the code.
    ChooseColour("DravikQ5Sindor", "SindorWoodColorChoice", "Buche", "Beech");
    Snapper* sindor = Section(nullptr, true);
    DravikQ5SetSindorWoodColor(sindor);
    DravikQ5SetSindorFrameColor(sindor);
    EXPECT_EQ(ColourName(sindor, &DravikProp::DravikColor), "Beech");
    EXPECT_EQ(ColourName(sindor, &DravikProp::FrameColor), "Beech");
    // The buffer starts with "x", so the empty text checked below proves that the call cleared it
    // and did not just return 0.
    char name[200] = "x";
    EXPECT_EQ(DravikQ5CChoiceColorName("DravikQ5Sindor", "NoSuchChoice", name, sizeof name), 0);
    EXPECT_STREQ(name, "");
}

// An absent wheel type becomes 1, but one that was put as 0 stays 0. Int reads 0 in both states,
// so the setter has to tell a missing property from a zero one.
TEST_F(Q5ChoicesTest, WheelsFittingsAndSlidingDoors)
{
    Snapper* fresh = Section();
    DravikQ5InitWheelType(fresh);
    EXPECT_EQ(Int(fresh, &DravikProp::WheelType), 1);
    Snapper* none = Section();
    PutProp(none, &DravikProp::WheelType, 0);
    DravikQ5InitWheelType(none);
    EXPECT_EQ(Int(none, &DravikProp::WheelType), 0);

    // The table named after the class: every row of the code, the last one winning.
    SnapperClass* vospet = MakeClass("Vospet");
    // L65 stands in the rows "1" and "3" of VospetLength, so 0.672 and 0.66 from row "3" are
    // expected. These columns are FLOAT and are taken as they are, without the division by 1000
    // used for the INT columns.
    struct Fit {
        const char* page;
        const char* selected;
        bool sindor;
        double length, width;
    } const fits[] = {{"DravikQ5GableAcc", "L65", false, 0.672, 0.66},
                      {"DravikQ5GableAcc", "L85", false, 0.871, 0.85},
                      {"DravikQ5Sindor", "L85", true, 0.871, 0.85},
                      {"DravikQ5Sindor", "L85", false, 0.1, 0.2},
                      {"DravikQ5GableAcc", "L99", false, 0.1, 0.2}};
    for (const Fit& f : fits) {
        FreeToolboxChoices();
        Choose(f.page, "VospetLength", f.selected);
        Snapper* v = Make(vospet);
        // The product group decides which page is asked. The same L85 on DravikQ5Sindor counts
        // with group 2 and is ignored without it.
        if (f.sindor) PutProp(v, &DravikQ5Prop::ProductGroup, 2);
        // Length and width start at values that no row holds, so a code without a row, like L99,
        // can be seen to leave both unchanged.
        PutRealProp(v, &DravikProp::VospetL, 0.1);
        PutRealProp(v, &zcs::width, 0.2);
        DravikQ5SetVospetLength(v);
        EXPECT_DOUBLE_EQ(Real(v, &DravikProp::VospetL), f.length) << f.page << " " << f.selected;
        EXPECT_DOUBLE_EQ(Real(v, &zcs::width), f.width) << f.page << " " << f.selected;
    }

    // Frame46 and Frame85 are the same door type 2 and differ only in width. With nothing selected
    // the type is 0, and the width is still set to 0.46.
    struct Door {
        const char* type;
        int32_t doorType;
        double width;
    } const doors[] = {
        {"Glass", 1, 0.46}, {"Frame46", 2, 0.46}, {"Frame85", 2, 0.85}, {nullptr, 0, 0.46}};
    for (const Door& d : doors) {
        FreeToolboxChoices();
        Choose("DravikQ5ShelfAcc", "SlidingDoorType", d.type, {"Glass"});
        Snapper* door = Section();
        // The door colour is put before the setter runs, to check that only the frame colour
        // becomes Chrome and the door keeps its MilkGlass.
        DravikQ5PutStdColor(door, &DravikProp::DravikColor, "MilkGlass");
        DravikQ5SetSlidingDoorType(door);
        EXPECT_EQ(Int(door, &DravikProp::SlidingDoorType), d.doorType);
        EXPECT_DOUBLE_EQ(Real(door, &zcs::width), d.width);
        EXPECT_EQ(ColourName(door, &DravikProp::FrameColor), "Chrome");
        EXPECT_EQ(ColourName(door, &DravikProp::DravikColor), "MilkGlass");
    }
    // A door colour without a name stays the colour it is.
    Snapper* unnamed = Section();
    // This colour is made from an RGB value with a null name, so a setter that carried the colour
    // over by its name would lose it.
    DravikColor* byValue = DravikNewColorSecond(DravikNewColorPart(MakeRgb(1, 2, 3), nullptr));
    PutStructProp(unnamed, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(byValue));
    DravikDeleteColor(&byValue);
    DravikQ5SetSlidingDoorType(unnamed);
    const auto* kept =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(unnamed, &DravikProp::DravikColor));
    ASSERT_NE(kept, nullptr);
    // There is no name to compare, so the RGB value shows that the colour survived.
    EXPECT_EQ(DravikGetColorRgb(kept), MakeRgb(1, 2, 3));

    // All expected measures are multiples of 0.0915: for H208 they are 22, 13 and 10 times that.
    // H117 gives the same height and upper part in both setters, but the lower part is 0.732 in
    // one and 0.6405 in the other. No selection gives 0.732, although the list holds an unselected
    // H73.
    struct Height {
        void (*set)(Snapper*);
        const char* choice;
        const char* selected;
        double height, down, up;
    } const heights[] = {
        {&DravikQ5SetSlidingDoorHeight, "SlidingDoorHeight", "H208", 2.013, 1.1895, 0.915},
        {&DravikQ5SetSlidingDoorHeight, "SlidingDoorHeight", "H117", 1.098, 0.732, 0.549},
        {&DravikQ5SetSlidingDoorHeight, "SlidingDoorHeight", nullptr, 0.732, 0.4575, 0.366},
        {&DravikQ5SetPralveSlidingDoorHeight, "PralveSlidingDoorHeight", "H117", 1.098, 0.6405,
         0.549},
        {&DravikQ5SetPralveSlidingDoorHeight, "PralveSlidingDoorHeight", "H73", 0.732, 0.4575,
         0.366},
    };
    for (const Height& h : heights) {
        FreeToolboxChoices();
        Choose("DravikQ5ShelfAcc", h.choice, h.selected, {"H73"});
        Snapper* door = Section();
        h.set(door);
        // The measures are compared with a tiny tolerance because a calculated value can differ
        // from the decimal literal in its last bits.
        EXPECT_NEAR(Real(door, &zcs::height), h.height, 1e-12) << h.choice;
        EXPECT_NEAR(Real(door, &zcs::DownThick), h.down, 1e-12) << h.choice;
        EXPECT_NEAR(Real(door, &zcs::UpThick), h.up, 1e-12) << h.choice;
    }
}

}  // namespace
