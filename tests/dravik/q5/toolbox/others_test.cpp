// The other pages: the arrangement page's file name label, the frame colour the shelf accessory
// page gives ETV shelves, the Sindor page's choices from the series' tables, and the hidden
// choices that keep their defaults.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/hangingdesk.h"
#include "dravik/q5/pvndesk.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/common/pref.h"
#include "kernel/rswidget/popup.h"
#include "kernel/tbwidget/cchoice.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"
#include "tests/dravik/q5/toolbox/pages_fixture.h"

namespace {

using OtherPages = Q5Pages;

TEST(ArrangementLabel, ShowsTheBareFileName)
{
    const struct {
        const char *path, *shown;
    } cases[] = {
        {"C:\\Dravik\\Arrangements\\Office corner.arr", "Office corner"},
        {"C:/plans/q5/living.room.arr", "living.room"},
        {"kitchen", "kitchen"},
        {"", ""},
        {nullptr, ""},
    };
    for (const auto& c : cases) {
        char text[260] = "stale";
        ArrangementLabelText(c.path, text, sizeof text);
        EXPECT_STREQ(text, c.shown) << (c.path ? c.path : "(none)");
    }
}

// The label the page registers as "ArrangementLabel" is the file name's; the title keeps a name
// of its own. The browse button opens DravikMain's arrangement catalogues with the page as their
// caller.
TEST_F(OtherPages, TheArrangementPageShowsTheFileInUse)
{
    PutPrefSTR("DravikMain", "ArrangementsFile", "C:\\Dravik\\Arrangements\\Office corner.arr");
    BuildPkgToolbox("DravikQ5Arrangement");
    auto* file = static_cast<Label*>(GetToolboxChoice("DravikQ5Arrangement", "ArrangementLabel"));
    auto* title =
        static_cast<Label*>(GetToolboxChoice("DravikQ5Arrangement", "ArrangementTitleLabel"));
    ASSERT_NE(file, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_NE(file, title);
    EXPECT_EQ(file->text, "Office corner");
    EXPECT_EQ(title->text, GetRs("DravikQ5Arrangement", "ArrangementLabel"));
    PutPrefSTR("DravikMain", "ArrangementsFile", "");
    UpdateArrangementLabel();
    EXPECT_EQ(file->text, "");
    ZrWidget button = GetToolboxWidget("DravikQ5Arrangement", "Defaults");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsWindowEnabled(reinterpret_cast<HWND>(button)));
    // The catalogues open over the main window.
    HWND main = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                nullptr, GetModuleHandleA(nullptr), nullptr);
    ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main));
    EXPECT_EQ(BrowseArrangements(button), 1);
    ZrWidget popup = ZrGetWidgetExact("DravikMain", "Arrangement", "Window");
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(ZrIsPopupVisible(popup));
    EXPECT_TRUE(IsPopupCalled("DravikMain", "Arrangement"));
    CancelPopup("DravikMain", "Arrangement");
    DestroyWindow(reinterpret_cast<HWND>(popup));
    ZrRemoveWidget("DravikMain", "Arrangement", "Window");
    ZrRemoveWidget("ZR", "Main", "Window");
    DestroyWindow(main);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// From this page or from none the frame takes the page's colour; from another page beech foil.
TEST_F(OtherPages, AnETVShelfTakesItsFrameColourFromTheAccessoryPage)
{
    auto* plate = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5PlateClass"));
    ASSERT_NE(plate, nullptr);
    const struct {
        bool built;
        const char* selectPkg;  // null: picked from no page
        const char* name;       // null: none
        const char* frame;
    } cases[] = {
        {false, nullptr, nullptr, "BeechFoil"},
        {false, "DravikQ5ShelfAcc", nullptr, "BeechFoil"},
        {true, nullptr, "WalnutVeneer", "WalnutVeneer"},
        {true, "DravikQ5ShelfAcc", "WalnutVeneer", "WalnutVeneer"},
        {true, "DravikQ5Shelves", "BeechFoil", "BeechFoil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.built ? "built " : "") + (c.selectPkg ? c.selectPkg : "none"));
        if (c.built && !GetToolboxChoice("DravikQ5ShelfAcc", "ETVShelfColor")) {
            BuildPkgToolbox("DravikQ5ShelfAcc");
            auto* etv =
                static_cast<HChoice*>(GetToolboxChoice("DravikQ5ShelfAcc", "ETVShelfColor"));
            ASSERT_NE(etv, nullptr);
            EXPECT_STREQ(GetHChoiceSelName(etv), "BeechFoil");
            AppendHChoice(etv, "Walnut", "WalnutVeneer");
            SelectHChoiceNameNoRedraw(etv, "WalnutVeneer");
        }
        Snapper* obj = NewSnapper(plate, 4);
        ASSERT_NE(obj, nullptr);
        if (c.selectPkg) PutStrProp(obj, &DravikProp::SelectPkg, c.selectPkg);
        const char* name = GetETVShelfColorName(obj);
        EXPECT_EQ(std::string(name ? name : "(none)"), c.name ? c.name : "(none)");
        SetFrameColorFromShelfAcc(obj);
        const auto* colour =
            reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
        ASSERT_NE(colour, nullptr);
        EXPECT_STREQ(DravikGetColorName(colour), c.frame);
        DeleteSnapper(obj);
    }
}

// The Sindor page's two colour-style choices from their tables, with their defaults; hidden
// choices of the other pages exist with theirs and stay hidden; the TV shelf's wood shows.
TEST_F(OtherPages, ChoicesStartAtTheirDefaults)
{
    for (const char* pkg : {"DravikQ5Sindor", "DravikQ5GableAcc", "DravikQ5Cabinets38",
                            "DravikQ5ShelfAcc", "DravikQ5Shelves"})
        BuildPkgToolbox(pkg);
    const struct {
        const char *pkg, *choice, *value;
        bool hidden;
    } cases[] = {
        {"DravikQ5Sindor", "ShelfHeightChrome52Choice", "H190", false},
        {"DravikQ5Sindor", "SindorWoodColorChoice", "GreyLaminate", false},
        {"DravikQ5GableAcc", "DeskColor", "MilkGlass", false},
        {"DravikQ5Cabinets38", "MetalCabinetColorChoice", "Chrome", true},
        {"DravikQ5Cabinets38", "GlassDoorColor", "ClearGlass", true},
        {"DravikQ5ShelfAcc", "SlidingDoorType", "Glass", true},
        // Shown since the page offers the TV shelf, whose wood it chooses.
        {"DravikQ5ShelfAcc", "ETVShelfColor", "BeechFoil", false},
        {"DravikQ5Shelves", "WoodPlateColor", "BeechFoil", true},
        {"DravikQ5Shelves", "ShelfHeightChrome38Choice", "H190", false},
        {"DravikQ5Shelves", "WandHeightChromeChoice", "W200", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pkg) + " " + c.choice);
        TbWidget* w = GetToolboxChoice(c.pkg, c.choice);
        ASSERT_NE(w, nullptr);
        std::string value;
        if (std::string(w->typeName) == "CChoice") {
            ToolboxChoiceState s {};
            ASSERT_TRUE(GetToolboxChoiceState(c.pkg, c.choice, &s));
            value = s.s2;
            FreeToolboxChoiceState(&s);
        } else {
            const char* sel = GetToolboxChoiceSelName(c.pkg, c.choice);
            value = sel ? sel : "(none)";
        }
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(IsTbWidgetWanted(w) == 0, c.hidden);
    }
    // The Sindor colour's Other list holds the veneers.
    auto* wood = static_cast<CChoice*>(GetToolboxChoice("DravikQ5Sindor", "SindorWoodColorChoice"));
    ASSERT_NE(wood->groups, nullptr);
    ASSERT_EQ(wood->groups->size(), 1u);
    EXPECT_EQ(wood->groups->front()->name, "SindorVeneerColors");
    ASSERT_NE(wood->groups->front()->children, nullptr);
    EXPECT_EQ(wood->groups->front()->children->size(), 3u);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The plain sliding line's kind choice shows one group of entries at a time in one row: the
// glass doors with the rail set, the framed doors, the second rail set with the extension.
TEST_F(OtherPages, TheSlidingKindShowsOneGroupOfThePlainLineInItsRow)
{
    constexpr const char* kPage = "DravikQ5ShelfAcc";
    BuildPkgToolbox(kPage);
    const struct Group {
        const char* kind;
        std::vector<std::string> entries;
    } groups[] = {
        {"SlidingGlassRow",
         {"SlidingDoor25D", "SlidingDoor25D_H117", "SlidingFreeAcc25D", "ExtraSlidingDoor",
          "ExtraSlidingDoorC2"}},
        {"SlidingFramedRow",
         {"ExtraSlidingDoorT2C1", "ExtraSlidingDoorT2C2", "ExtraSlidingDoorT2C3",
          "ExtraSlidingDoorT2C4", "ExtraSlidingDoorT2C5"}},
        {"SlidingRailsRow", {"SlidingFreeAcc2nd25D", "SlidingAcc25D"}},
    };
    auto* kind = static_cast<HChoice*>(GetToolboxChoice(kPage, "SlidingDoorKind"));
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(CountHChoiceItems(kind), 3);
    EXPECT_STREQ(GetHChoiceSelName(kind), "SlidingGlassRow");
    auto at = [&](const std::string& name) {
        return GetPointPropOrZero(GetToolboxSelectObj(kPage, name.c_str()), &zp::selectIconPos);
    };
    // Every group starts at the same place; the Pralve line's row lies below all of them.
    const PointValue first = at(groups[0].entries[0]);
    const PointValue pralve = at("SlidingFreeAccPralve25D");
    for (const Group& g : groups) {
        EXPECT_NEAR(at(g.entries[0]).x, first.x, 1e-9) << g.kind;
        EXPECT_NEAR(at(g.entries[0]).y, first.y, 1e-9) << g.kind;
        for (const std::string& name : g.entries) EXPECT_LT(at(name).y, pralve.y) << name;
    }
    // The choice in turn, then the first again: the chosen group only.
    for (const Group* g : {&groups[1], &groups[2], &groups[0]}) {
        SelectHChoiceName(kind, g->kind);
        for (const Group& other : groups)
            for (const std::string& name : other.entries)
                EXPECT_EQ(IsToolboxEntryWanted(kPage, name.c_str()), &other == g ? 1 : 0)
                    << g->kind << ": " << name;
    }
    // Shown, the page leaves the others out of its view.
    SelectHChoiceName(kind, "SlidingFramedRow");
    ShowToolbox(kPage);
    View* view = GetCurToolboxView();
    ASSERT_NE(view, nullptr);
    for (const Group& g : groups)
        for (const std::string& name : g.entries)
            EXPECT_EQ(IsInViewOf(view, GetToolboxSelectObj(kPage, name.c_str())) != 0,
                      g.kind == std::string("SlidingFramedRow"))
                << name;
    SelectHChoiceName(kind, "SlidingRailsRow");
    for (const Group& g : groups)
        for (const std::string& name : g.entries)
            EXPECT_EQ(IsInViewOf(view, GetToolboxSelectObj(kPage, name.c_str())) != 0,
                      g.kind == std::string("SlidingRailsRow"))
                << name;
    EXPECT_EQ(SetToolboxEntryWanted(kPage, "NoSuchEntry", 1), 0);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A group of the plain line whose classes are not linked is not offered by the kind choice.
TEST_F(OtherPages, TheSlidingKindOffersOnlyTheGroupsWhoseClassesAreLinked)
{
    constexpr const char* kPage = "DravikQ5ShelfAcc";
    const std::vector<std::string> framed = {"ExtraSlidingDoorT2C1", "ExtraSlidingDoorT2C2",
                                             "ExtraSlidingDoorT2C3", "ExtraSlidingDoorT2C4",
                                             "ExtraSlidingDoorT2C5"};
    // The package registers its initialisers on its first lookup: unlinked after that.
    ASSERT_NE(GetClass("DravikQ5", "Q5PlateClass"), nullptr);
    for (const std::string& name : framed) PutLazyClassInit("DravikQ5", name.c_str(), nullptr);
    for (const std::string& name : framed) ASSERT_EQ(GetClass("DravikQ5", name.c_str()), nullptr);
    BuildPkgToolbox(kPage);
    auto* kind = static_cast<HChoice*>(GetToolboxChoice(kPage, "SlidingDoorKind"));
    ASSERT_NE(kind, nullptr);
    ASSERT_EQ(CountHChoiceItems(kind), 2);
    EXPECT_STREQ(GetHChoiceSelName(kind), "SlidingGlassRow");
    for (const std::string& name : framed) EXPECT_EQ(Entry(kPage, name.c_str()), nullptr) << name;
    EXPECT_LT(FindHChoiceItem(kind, "SlidingFramedRow"), 0);
    EXPECT_EQ(IsToolboxEntryWanted(kPage, "SlidingDoor25D"), 1);
    SelectHChoiceName(kind, "SlidingRailsRow");
    EXPECT_EQ(IsToolboxEntryWanted(kPage, "SlidingAcc25D"), 1);
    EXPECT_EQ(IsToolboxEntryWanted(kPage, "SlidingDoor25D"), 0);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The desk top chosen on the accessory page turns on the desk that comes in it.
TEST_F(OtherPages, TheDeskTopTurnsOnTheDeskOfItsColour)
{
    BuildPkgToolbox("DravikQ5GableAcc");
    auto* desk = static_cast<HChoice*>(GetToolboxChoice("DravikQ5GableAcc", "DeskColor"));
    ASSERT_NE(desk, nullptr);
    const struct {
        const char* colour;
        int32_t hanging, standing;
    } cases[] = {{"MilkGlass", 0, 1}, {"Black", 1, 0}, {"Beech", 1, 0}};
    for (const auto& c : cases) {
        SelectHChoiceNameNoRedraw(desk, c.colour);
        EXPECT_EQ(DravikQ5HangingDeskActive(), c.hanging) << c.colour;
        EXPECT_EQ(DravikQ5PvnDeskActive(), c.standing) << c.colour;
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
