// The shelves page: the one height choice that shows for the shelf type, upright and depth; the
// choices the callbacks select and grey; a height choice filled from a table of the series' data
// base; and the page's choices kept in the drawing, read back from drawings of the current
// layout, of product version 100 and of 101 to 600, from a cut part and past an overlong value.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dravik/main/drawdata.h"
#include "dravik/main/preview.h"
#include "dravik/q5/init.h"
#include "kernel/basic/iobuf.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "tests/dravik/q5/toolbox/pages_fixture.h"

namespace {

// The same name addresses the page as a toolbox (GetToolboxChoice, ShowToolbox) and as a package
// (InitPkg, LoadPkg, GetPkgClass), so both uses must change together.
constexpr const char kPage[] = "DravikQ5Shelves";
// The height choices that share one place on the page. Wanted() joins names in this order, and
// both it and the drawn count look at nothing else, so a height choice left out of this list would
// go unnoticed.
const char* const kHeights[] = {"ShelfHeightChrome38Choice", "ShelfHeightChrome52Choice",
                                "ShelfHeightChrome60Choice", "ShelfHeightChrome25Choice",
                                "ShelfHeightClear38Choice",  "ShelfHeightClear60Choice",
                                "WandHeightChromeChoice",    "ShelfHeightChromeLight38Choice"};

class ShelvesPage : public Q5Pages {
protected:
    // Tables of the test's own in the copy of the series' data base.
    void BeforeStart() override
    {
        // Opened for appending so the tables already in the copy stay. TestTwoDefaults has its
        // rows in key order b, a, c and marks b and c as defaults, so file order (H81 H44 H117)
        // and key order (H44 H81 H117) give different results. Each SIZE matches the number of
        // tuples below it; keep them in step when adding rows.
        std::ofstream(Home() / "dravik/res/q5/q5.db", std::ios::app | std::ios::binary)
            << "\n((TABLE TestTwoDefaults)\n (SCHEMA ((STR key)\n (STR code)\n (STR table)\n"
               " (INT isOther)\n (INT isDefault)))\n (SIZE 3)\n (TUPLES\n"
               "  (\"b\" \"H81\" \"\" 0 1)\n  (\"a\" \"H44\" \"\" 0 0)\n  (\"c\" \"H117\" \"\" 0 "
               "1)))\n"
               "\n((TABLE TestNoDefault)\n (SCHEMA ((STR key)\n (STR code)\n (STR table)\n"
               " (INT isOther)\n (INT isDefault)))\n (SIZE 2)\n (TUPLES\n"
               "  (\"1\" \"W124\" \"\" 0 0)\n  (\"2\" \"W200\" \"\" 1 0)))\n"
               "\n((TABLE TestGroup)\n (SCHEMA ((STR key)\n (STR code)\n (STR table)\n"
               " (INT isOther)\n (INT isDefault)))\n (SIZE 2)\n (TUPLES\n"
               "  (\"1\" \"H81\" \"\" 0 0)\n  (\"2\" \"TallHeights\" \"TestTall\" 0 0)))\n"
               "\n((TABLE TestTall)\n (SCHEMA ((STR key)\n (STR code)\n (INT isDefault)))\n"
               " (SIZE 2)\n (TUPLES\n  (\"2\" \"H209\" 1)\n  (\"1\" \"H190\" 0)))\n";
    }
    // For tests that need the whole page with its callbacks. The two names are linked before the
    // page is built. The table test does without this and adds its choices one by one.
    void Build()
    {
        Link({{"GlassPlate", {0.5, 0.1}}, {"WireShelf", {0.6, 0.2}}});
        BuildPkgToolbox(kPage);
    }
    // The cast is unchecked, so pass only names of choices that are HChoice. Height choices are
    // CChoice and are read through Value() instead. An absent choice stays null through the cast.
    static HChoice* Plain(const char* name)
    {
        return static_cast<HChoice*>(GetToolboxChoice(kPage, name));
    }
    static std::string Sel(const char* name)
    {
        // A std::string cannot be built from a null pointer, so no selection becomes a text that a
        // comparison can report.
        const char* sel = GetToolboxChoiceSelName(kPage, name);
        return sel ? sel : "(none)";
    }
    // The colour choice's value: its code, or "Other:" and the code picked in its list.
    static std::string Value(const char* name)
    {
        // The texts in the state are copied into v before the state is freed. With H209 picked in
        // the Other list, s2 is "Other" and s4 is "H209", which gives "Other:H209"; with nothing
        // selected the result is empty.
        ToolboxChoiceState s {};
        if (!GetToolboxChoiceState(kPage, name, &s)) return "(absent)";
        std::string v = s.s2 ? s.s2 : "";
        if (v == "Other") v += std::string(":") + (s.s4 ? s.s4 : "");
        FreeToolboxChoiceState(&s);
        return v;
    }
    // Names are joined with a space, so comparing the result with a single name also proves that
    // no second height choice is wanted.
    static std::string Wanted()
    {
        std::string out;
        for (const char* name : kHeights)
            if (IsTbWidgetWanted(GetToolboxChoice(kPage, name)))
                out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
};

TEST(ShelfHeightChoice, TheChoiceShownFollowsTypeUprightAndDepth)
{
    // Wand decides alone, whatever the upright and even without a depth. UprightQ5Light has a
    // choice of its own only at depth 38; at 25 it shares the ordinary one. A depth with no choice
    // of its own, such as 45, falls to the 60 choice, and a missing depth shows nothing unless the
    // type is Wand. Missing type and upright count as the ordinary case.
    const struct {
        const char *type, *upright, *depth, *shown;
    } cases[] = {
        {"Wand", "UprightQ5", "38", "WandHeightChromeChoice"},
        {"Wand", "UprightQ5Light", "25", "WandHeightChromeChoice"},
        {"Wand", "UprightQ5", nullptr, "WandHeightChromeChoice"},
        {"Gable", "UprightQ5Light", "38", "ShelfHeightChromeLight38Choice"},
        {"Gable", "UprightQ5Light", "25", "ShelfHeightChrome25Choice"},
        {"Gable", "UprightQ5", "38", "ShelfHeightChrome38Choice"},
        {"Gable", "UprightQ5", "25", "ShelfHeightChrome25Choice"},
        {"Gable", "UprightQ5", "52", "ShelfHeightChrome52Choice"},
        {"Gable", "UprightQ5", "60", "ShelfHeightChrome60Choice"},
        {"Gable", "UprightQ5", "45", "ShelfHeightChrome60Choice"},
        {nullptr, nullptr, "38", "ShelfHeightChrome38Choice"},
        {"Gable", "UprightQ5", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        const char* shown = PickShelfHeightChoice(c.type, c.upright, c.depth);
        EXPECT_STREQ(shown ? shown : "(none)", c.shown ? c.shown : "(none)")
            << (c.type ? c.type : "-") << " " << (c.upright ? c.upright : "-") << " "
            << (c.depth ? c.depth : "-");
    }
}

// Each pick as the user makes it, on the page shown: what is selected and enabled afterwards,
// and which height choice shows.
TEST_F(ShelvesPage, TheCallbacksSelectGreyAndShow)
{
    Build();
    // The page has to be on show before the steps, because they also check that the wanted choice
    // is drawn.
    ShowToolbox(kPage);
    // The steps build on each other, so their order matters. Wand sets the align choice from Front
    // to Back and greys it, and Gable enables it again but leaves it at Back. UprightQ5Light
    // forces depth 38 and greys the depth, whether it was 25, 38 or 60 before; picking Wand then
    // returns the upright to UprightQ5 and frees the depth again.
    const struct {
        const char *choice, *item;
        const char *align, *upright, *depth;
        bool alignOn, uprightOn, depthOn;
        const char* shown;
    } steps[] = {
        {nullptr, nullptr, "Back", "UprightQ5", "38", true, true, true,
         "ShelfHeightChrome38Choice"},
        {"ShelfDepthChoice", "25", "Back", "UprightQ5", "25", true, true, true,
         "ShelfHeightChrome25Choice"},
        {"AlignShelfChoice", "Front", "Front", "UprightQ5", "25", true, true, true,
         "ShelfHeightChrome25Choice"},
        {"ShelfTypeChoice", "Wand", "Back", "UprightQ5", "25", false, false, true,
         "WandHeightChromeChoice"},
        {"ShelfTypeChoice", "Gable", "Back", "UprightQ5", "25", true, true, true,
         "ShelfHeightChrome25Choice"},
        {"UprightTypeChoice", "UprightQ5Light", "Back", "UprightQ5Light", "38", true, true, false,
         "ShelfHeightChromeLight38Choice"},
        {"ShelfTypeChoice", "Wand", "Back", "UprightQ5", "38", false, false, true,
         "WandHeightChromeChoice"},
        {"ShelfTypeChoice", "Gable", "Back", "UprightQ5", "38", true, true, true,
         "ShelfHeightChrome38Choice"},
        {"UprightTypeChoice", "UprightQ5Light", "Back", "UprightQ5Light", "38", true, true, false,
         "ShelfHeightChromeLight38Choice"},
        {"UprightTypeChoice", "UprightQ5", "Back", "UprightQ5", "38", true, true, true,
         "ShelfHeightChrome38Choice"},
        {"ShelfDepthChoice", "60", "Back", "UprightQ5", "60", true, true, true,
         "ShelfHeightChrome60Choice"},
        {"UprightTypeChoice", "UprightQ5Light", "Back", "UprightQ5Light", "38", true, true, false,
         "ShelfHeightChromeLight38Choice"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.choice ? s.choice : "start") + " " + (s.item ? s.item : ""));
        // The first step picks nothing, so it checks the state the page starts in.
        if (s.choice) SelectHChoiceName(Plain(s.choice), s.item);
        EXPECT_EQ(Sel("AlignShelfChoice"), s.align);
        EXPECT_EQ(Sel("UprightTypeChoice"), s.upright);
        EXPECT_EQ(Sel("ShelfDepthChoice"), s.depth);
        EXPECT_EQ(IsTbWidgetEnabled(Plain("AlignShelfChoice")) != 0, s.alignOn);
        EXPECT_EQ(IsTbWidgetEnabled(Plain("UprightTypeChoice")) != 0, s.uprightOn);
        EXPECT_EQ(IsTbWidgetEnabled(Plain("ShelfDepthChoice")) != 0, s.depthOn);
        EXPECT_EQ(Wanted(), s.shown);
        // Shown and drawable: it paints.
        EXPECT_TRUE(IsTbWidgetDrawn(GetToolboxChoice(kPage, s.shown)));
    }
    // Shown again, the page keeps the others hidden.
    HideToolbox(kPage);
    // Hiding and showing must not bring back choices the callbacks had turned off.
    ShowToolbox(kPage);
    int shown = 0;
    // Adds up the drawn flags over the whole list, so 1 means a single height choice is visible.
    for (const char* name : kHeights) shown += IsTbWidgetDrawn(GetToolboxChoice(kPage, name));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Rows in the text order of their keys, the Other entry last; the later of two defaults wins; a
// table without one selects nothing; a group holds its sub-table's rows in their key order and
// its default shows as the Other entry's pick.
TEST_F(ShelvesPage, AHeightChoiceIsBuiltFromItsTable)
{
    InitPkg(kPage);
    // The page is started without Build(), so the choices tested here are the ones this test adds
    // to it.
    const Q5Page page = StartQ5Page(kPage);
    // In TestNoDefault, W200 has isOther set and so moves from the fixed items to the Other list.
    // In TestGroup the second row names a sub-table, so it becomes a group called TestTall after
    // that table, not after its code TallHeights; its default H209 makes the value "Other:H209". A
    // table that does not exist still gives a choice, holding just the Other entry.
    const struct {
        const char* table;
        const char* items;   // the fixed items, in order
        const char* others;  // the Other list: entries, a group as name[children]
        const char* value;
    } cases[] = {
        {"TestTwoDefaults", "H44 H81 H117 Other", "", "H117"},
        {"TestNoDefault", "W124 Other", "W200", ""},
        {"TestGroup", "H81 Other", "TestTall[H190 H209]", "Other:H209"},
        {"NoSuchTable", "Other", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        // The table name is also used as the choice's name, which is why GetToolboxChoice and
        // Value can find it by c.table below.
        CChoice* choice =
            Q5TableChoice(page, c.table, "ShelfHeightChoiceLabel", c.table, 0, nullptr);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(GetToolboxChoice(kPage, c.table), choice);
        std::string items;
        // The count includes the closing Other entry, so it appears in the expected items too.
        for (int i = 0; i < CountCChoiceColours(choice); ++i)
            items += std::string(i ? " " : "") + GetHChoiceItemName(choice->colours, i);
        EXPECT_EQ(items, c.items);
        std::string others;
        for (const CChoiceGroup* g : *choice->groups) {
            others += std::string(others.empty() ? "" : " ") + g->name;
            // A plain entry has no child list and is written as its bare name; only a group gets
            // brackets.
            if (!g->children) continue;
            others += "[";
            for (size_t i = 0; i < g->children->size(); ++i)
                others += std::string(i ? " " : "") + (*g->children)[i]->name;
            others += "]";
        }
        EXPECT_EQ(others, c.others);
        EXPECT_EQ(Value(c.table), c.value);
        EXPECT_EQ(choice->width, 200);
    }
    // The shipped height labels are the series' texts.
    CChoice* shipped = Q5TableChoice(page, "Shipped", "ShelfHeightChoiceLabel",
                                     "ChromeShelfHeightTable38", 0, nullptr);
    EXPECT_STREQ(GetHChoiceItemLabel(shipped->colours, 0), GetRs("DravikQ5", "H81"));
    // Without this, the check above could pass with the bare code on both sides instead of a real
    // text.
    EXPECT_STRNE(GetHChoiceItemLabel(shipped->colours, 0), "H81");
}

// What the page keeps, set to values of their own, written by the program and read back.
struct StoredValues {
    // The h fields are the chrome heights and the c fields the clear ones. Heights are written in
    // the form Value() returns, so a pick from the Other list carries the "Other:" prefix.
    const char *depth, *type, *wire, *glass;
    const char *h38, *h60, *c38, *c60, *h52;
};
// Each value differs from its counterpart in the defaults set before loading, so a match after
// loading can only come from the file.
const StoredValues kSet = {"25",   "Wand", "38",   "BlackGlass", "H154",
                           "H209", "H81",  "H154", "Other:H81"};

// The writers below are called through package slots and receive just the package object, so the
// test hands them the version and layout through these globals.
int32_t gWriteVersion = 0;
int32_t gLayout = 0;  // 0: as written now, 1: version 100, 2: version 101-600, 3: damaged, 4: long
intptr_t WriteVersion(PkgObject*)
{
    BinPutInt(gWriteVersion);
    return 1;
}

// The product's own part of an older drawing holds its version only here; the series' part
// of version 100 begins with the colour choice.
intptr_t WriteVersionOnly(PkgObject*)
{
    BinPutInt(gWriteVersion);
    return 1;
}
// Installed only for the cases with an older version. Apart from the leading text of version 100,
// the series' part is written by the current code.
intptr_t WriteSeriesPart(PkgObject* pkg)
{
    if (gLayout == 1) BinPutStr("Beech");
    return DravikQ5SaveDrawingData(pkg);
}

// Installed for each case, including the current layout, which it passes on to the page's own
// writer. The order of the writes below is the stored format: the values carry no names here, so
// moving one shifts everything read after it.
intptr_t WriteOldLayout(PkgObject* pkg)
{
    if (gLayout == 0) return SaveShelvesChoices(pkg);
    if (gLayout == 1) BinPutStr("Beech");
    // A text of 300 characters takes the place of the depth. The reader has to drop it, leaving
    // the depth at the 38 set before loading, and still find the next value at the right position.
    if (gLayout == 4)
        BinPutStr(std::string(300, 'x').c_str());
    else
        SaveToolboxChoiceSelName(kPage, "ShelfDepthChoice");
    // The depth and the first height are written whole before the damage, so those two are
    // expected from the file (25 and H154) and the rest keep their defaults.
    if (gLayout == 3) {
        // A number where the next state's first text should be: the part is damaged there.
        SaveToolboxChoice(kPage, "ShelfHeightChrome38Choice");
        BinPutInt(12345);
        return 1;
    }
    // Heights are stored as full states because they can hold a pick from the Other list; the
    // depth and the choices after them store only the selected name.
    for (const char* name : {"ShelfHeightChrome38Choice", "ShelfHeightChrome60Choice",
                             "ShelfHeightClear38Choice", "ShelfHeightClear60Choice"})
        SaveToolboxChoice(kPage, name);
    for (const char* name :
         {"WireShelfDepthChoice", "WoodPlateColor", "GlassPlateColor", "ShelfTypeChoice"})
        SaveToolboxChoiceSelName(kPage, name);
    // The older layouts end before the 52 height, so for versions 100 and 600 it is expected to
    // stay at the default H190.
    if (gLayout == 4) SaveToolboxChoice(kPage, "ShelfHeightChrome52Choice");
    return 1;
}

TEST_F(ShelvesPage, TheChoicesAreKeptInTheDrawing)
{
    Build();
    LoadPkg(kPage);
    // Sets the page directly to a group of values, both before saving and before loading. The
    // assertions inside return from the lambda, so it must keep a void result.
    auto set = [&](const StoredValues& v) {
        for (const char* name : {"ShelfDepthChoice", "ShelfTypeChoice", "WireShelfDepthChoice",
                                 "GlassPlateColor", "ShelfHeightChrome52Choice"})
            ASSERT_NE(GetToolboxChoice(kPage, name), nullptr) << name;
        SelectHChoiceNameNoRedraw(Plain("ShelfDepthChoice"), v.depth);
        SelectHChoiceNameNoRedraw(Plain("ShelfTypeChoice"), v.type);
        SelectHChoiceNameNoRedraw(Plain("WireShelfDepthChoice"), v.wire);
        SelectHChoiceNameNoRedraw(Plain("GlassPlateColor"), v.glass);
        const char* codes[] = {v.h38, v.h60, v.c38, v.c60, v.h52};
        const char* names[] = {"ShelfHeightChrome38Choice", "ShelfHeightChrome60Choice",
                               "ShelfHeightClear38Choice", "ShelfHeightClear60Choice",
                               "ShelfHeightChrome52Choice"};
        for (int i = 0; i < 5; ++i) {
            const std::string code = codes[i];
            // Tests whether the code starts with "Other:". The prefix is 6 characters long, so
            // "Other:H81" selects the Other entry with H81 as its pick, while a plain code such as
            // H154 is passed as both of the first two texts.
            if (code.rfind("Other:", 0) == 0)
                SetToolboxChoiceState(kPage, names[i], "", "Other", "", code.substr(6).c_str(),
                                      nullptr, 0);
            else
                SetToolboxChoiceState(kPage, names[i], code.c_str(), code.c_str(), "", "", nullptr,
                                      0);
        }
    };
    const StoredValues defaults = {"38",   "Gable", "Auto", "MilkGlass", "H190",
                                   "H190", "H190",  "H190", "H190"};
    const std::filesystem::path folder = std::filesystem::path(ZR_Q5_ARTIFACTS) / "q5pages";
    // Does nothing if the folder is already there, so files from an earlier run are simply written
    // again.
    std::filesystem::create_directories(folder);
    PkgClass* main = GetPkgClass("DravikMain");
    PkgClass* series = GetPkgClass("DravikQ5");
    PkgClass* shelves = GetPkgClass(kPage);
    // The slots belong to the package classes, which all cases share, so the present functions are
    // kept here to be put back after each file.
    const PkgSlot mainA = PkgSlots(main)[kSlotWriteSectionA];
    const PkgSlot mainB = PkgSlots(main)[kSlotWriteSectionB];
    const PkgSlot mainRead = PkgSlots(main)[kSlotReadSectionB];
    const PkgSlot seriesB = PkgSlots(series)[kSlotWriteSectionB];
    // Version 0 leaves the product's and the series' own writers in place, so only the page's part
    // varies. The expected values are those of kSet where the layout stores them and the defaults
    // where it does not.
    const struct {
        const char* file;
        int32_t version;  // 0: the program's own
        int32_t layout;
        bool damaged;
        StoredValues expected;
    } cases[] = {
        {"shelves.zr", 0, 0, false, kSet},
        {"shelves-100.zr",
         100,
         1,
         false,
         {"25", "Wand", "38", "BlackGlass", "H154", "H209", "H81", "H154", "H190"}},
        {"shelves-600.zr",
         600,
         2,
         false,
         {"25", "Wand", "38", "BlackGlass", "H154", "H209", "H81", "H154", "H190"}},
        {"shelves-damaged.zr",
         0,
         3,
         true,
         {"25", "Gable", "Auto", "MilkGlass", "H154", "H190", "H190", "H190", "H190"}},
        {"shelves-long.zr",
         0,
         4,
         false,
         {"38", "Wand", "38", "BlackGlass", "H154", "H209", "H81", "H154", "Other:H81"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        set(kSet);
        // Must be set before saving, since the writers read them while the file is being written.
        gWriteVersion = c.version;
        gLayout = c.layout;
        if (c.version) {
            SetPkgSlot(main, kSlotWriteSectionA, &WriteVersion);
            SetPkgSlot(main, kSlotWriteSectionB, &WriteVersionOnly);
            // The product's section now holds nothing but the version, so it needs a reader that
            // expects just that. It stays in place until the load is done, while the writers are
            // put back right after saving.
            SetPkgSlot(main, kSlotReadSectionB, &DravikLoadVersionSection);
            SetPkgSlot(series, kSlotWriteSectionB, &WriteSeriesPart);
        }
        SetPkgSlot(shelves, kSlotWriteSectionB, &WriteOldLayout);
        const std::string path = (folder / c.file).string();
        ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
        SetPkgSlot(main, kSlotWriteSectionA, mainA);
        SetPkgSlot(main, kSlotWriteSectionB, mainB);
        SetPkgSlot(series, kSlotWriteSectionB, seriesB);
        SetPkgSlot(shelves, kSlotWriteSectionB, &SaveShelvesChoices);
        set(defaults);
        // The page was reset to the defaults just before, so saved values cannot linger and pass
        // as loaded ones. Even the damaged drawing must load with kLoadOk; the damage is reported
        // separately through HadLoadDamage.
        ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
        SetPkgSlot(main, kSlotReadSectionB, mainRead);
        EXPECT_EQ(HadLoadDamage() != 0, c.damaged);
        const StoredValues& e = c.expected;
        EXPECT_EQ(Sel("ShelfDepthChoice"), e.depth);
        EXPECT_EQ(Sel("ShelfTypeChoice"), e.type);
        EXPECT_EQ(Sel("WireShelfDepthChoice"), e.wire);
        EXPECT_EQ(Sel("GlassPlateColor"), e.glass);
        EXPECT_EQ(Value("ShelfHeightChrome38Choice"), e.h38);
        EXPECT_EQ(Value("ShelfHeightChrome60Choice"), e.h60);
        EXPECT_EQ(Value("ShelfHeightClear38Choice"), e.c38);
        EXPECT_EQ(Value("ShelfHeightClear60Choice"), e.c60);
        EXPECT_EQ(Value("ShelfHeightChrome52Choice"), e.h52);
        // The test never sets this choice, so every layout must bring back the same BeechFoil it
        // was saved with.
        EXPECT_EQ(Sel("WoodPlateColor"), "BeechFoil");
        // Once read, the series compares the current version again.
        EXPECT_EQ(DravikGetLoadVersion(), DravikMainVersion);
    }
    // Reports left by these loads are dropped, unlike in the callback test, which requires that
    // there are none.
    Reports().clear();
}

}  // namespace
