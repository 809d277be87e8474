// The series' seven toolbox packages as the program starts them: each under the series package,
// its slots and resources falling back to the series', a tab only for a page that offers a linked
// class; pages that leave out what is not linked (no report, the columns kept), the cabinet
// columns that follow the first row's widths, and the page icons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/tbwidget/hchoice.h"
#include "tests/dravik/q5/toolbox/pages_fixture.h"

namespace {

using SeriesPages = Q5Pages;

constexpr const char* kFolders[][2] = {
    {"DravikQ5Shelves", "shelves"},           {"DravikQ5Cabinets38", "cabinets38"},
    {"DravikQ5Cabinets38II", "cabinets38II"}, {"DravikQ5ShelfAcc", "shelfacc"},
    {"DravikQ5GableAcc", "gableacc"},         {"DravikQ5Sindor", "sindor"},
    {"DravikQ5Arrangement", "arrangement"},
};

PkgSlot Slot(const char* pkg, int32_t slot) { return PkgSlots(GetPkgClass(pkg))[slot]; }

bool HoldsText(const Graph* g)
{
    for (; g; g = g->next) {
        if (g->kind == kGText) return true;
        if (g->kind == kGCollection && HoldsText(static_cast<const GCollection*>(g)->first))
            return true;
    }
    return false;
}

TEST_F(SeriesPages, EachPageIsAPackageUnderTheSeries)
{
    PkgClass* series = GetPkgClass("DravikQ5");
    ASSERT_NE(series, nullptr);
    for (const auto& [pkg, folder] : kFolders) {
        SCOPED_TRACE(pkg);
        PkgClass* klass = GetPkgClass(pkg);
        ASSERT_NE(klass, nullptr);
        EXPECT_EQ(reinterpret_cast<PkgClass*>(klass->parent), series);
        EXPECT_EQ(GetPropOrNil(GetPkg(pkg), &cCurPkgSym::hasPrint), 0);
        // The tab follows what the page can offer.
        EXPECT_EQ(HasToolbox(pkg), Q5PageOffersAny(pkg));
        char buffer[260] = "";
        reinterpret_cast<PkgBufferFn>(Slot(pkg, kSlotResDir))(GetPkg(pkg), buffer);
        EXPECT_EQ(std::string(buffer),
                  std::string(GetHomeDir()) + "/dravik/res/q5/toolbox/" + folder);
        InitPkg(pkg);
        // Its own title; the series' texts and classes through it.
        EXPECT_STRNE(GetRs(pkg, pkg), pkg);
        EXPECT_STRNE(GetRs("DravikQ5", "Q5RefText"), "Q5RefText") << "the series has the text";
        EXPECT_STREQ(GetRs(pkg, "Q5RefText"), GetRs("DravikQ5", "Q5RefText"));
        EXPECT_EQ(GetClass(pkg, "Q5PlateClass"), GetClass("DravikQ5", "Q5PlateClass"));
        EXPECT_NE(GetClass(pkg, "Q5PlateClass"), nullptr);
        // Pages but the shelves page keep nothing in the drawing.
        if (std::strcmp(pkg, "DravikQ5Shelves") != 0) {
            EXPECT_EQ(reinterpret_cast<PkgHookFn>(Slot(pkg, kSlotReadSectionB))(GetPkg(pkg)), 1);
            EXPECT_EQ(reinterpret_cast<PkgHookFn>(Slot(pkg, kSlotWriteSectionB))(GetPkg(pkg)), 1);
        }
    }
    // Created once: a second call changes nothing.
    PkgClass* shelves = GetPkgClass("DravikQ5Shelves");
    InitDravikQ5Shelves();
    EXPECT_EQ(GetPkgClass("DravikQ5Shelves"), shelves);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A page offers a class once it is linked; a page with nothing to pick has no tab. Every page of
// the series' own classes has one linked now, so each of them offers something.
TEST_F(SeriesPages, APageOffersOnlyLinkedClasses)
{
    size_t count = 0;
    const Q5PageDef* pages = GetQ5PageDefs(&count);
    ASSERT_EQ(count, 7u);
    for (size_t p = 0; p < count; ++p) {
        bool any = false;
        for (size_t i = 0; i < pages[p].count; ++i)
            any =
                any || IsQ5ClassLinked(pages[p].entries[i].classPkg, pages[p].entries[i].className);
        EXPECT_EQ(Q5PageOffersAny(pages[p].pkg), any ? 1 : 0) << pages[p].pkg;
        if (std::strcmp(pages[p].entries[0].classPkg, "DravikQ5") == 0) {
            EXPECT_TRUE(any) << pages[p].pkg << " offers none of its classes";
        }
    }
    EXPECT_EQ(IsQ5ClassLinked("DravikQ5", "Q5PlateClass"), 1);
    EXPECT_EQ(IsQ5ClassLinked("DravikQ5", "NoSuchClass"), 0);
    EXPECT_EQ(IsQ5ClassLinked(nullptr, "Q5PlateClass"), 0);
    EXPECT_EQ(Q5PageOffersAny("NoSuchPage"), 0);
}

// Only the linked shelves are drawn; the third column stays where the second column's width puts
// it although the flex and DVD shelves are missing, and nothing is reported.
TEST_F(SeriesPages, TheShelvesPageLeavesOutWhatIsNotLinked)
{
    Link({{"WireShelf", {0.6, 0.2}},
          {"TVShelf", {0.5, 0.25}},
          {"WineShelf", {0.3, 0.3}},
          {"CDMediaShelf", {0.2, 0.2}}});
    BuildPkgToolbox("DravikQ5Shelves");
    const struct {
        const char* name;
        bool drawn;
    } cases[] = {{"WireShelf", true},    {"TVShelf", true},     {"WineShelf", true},
                 {"CDMediaShelf", true}, {"FlexShelf", false},  {"DVDMediaShelf", false},
                 {"Q5Shelf", false},     {"GlassPlate", false}, {"MetalShelf", false}};
    // A class the series links itself by now is drawn as well.
    for (const auto& c : cases)
        EXPECT_EQ(Entry("DravikQ5Shelves", c.name) != nullptr,
                  c.drawn || IsQ5ClassLinked("DravikQ5", c.name))
            << c.name;
    const PointValue wire = EntryAt("DravikQ5Shelves", "WireShelf");
    const PointValue tv = EntryAt("DravikQ5Shelves", "TVShelf");
    const PointValue wine = EntryAt("DravikQ5Shelves", "WineShelf");
    const PointValue cd = EntryAt("DravikQ5Shelves", "CDMediaShelf");
    EXPECT_DOUBLE_EQ(wine.x, wire.x);
    EXPECT_DOUBLE_EQ(cd.x, tv.x);
    EXPECT_GT(tv.x, wire.x);
    EXPECT_NE(wine.y, wire.y);
    EXPECT_DOUBLE_EQ(tv.y, wire.y);
    // The page's choices are all there, the glass plate's with its group only.
    for (const char* choice : {"ShelfTypeChoice", "UprightTypeChoice", "ShelfDepthChoice",
                               "AlignShelfChoice", "WireShelfDepthChoice", "WoodPlateColor",
                               "ShelfHeightChrome38Choice", "WandHeightChromeChoice"})
        EXPECT_NE(GetToolboxChoice("DravikQ5Shelves", choice), nullptr) << choice;
    EXPECT_EQ(GetToolboxChoice("DravikQ5Shelves", "GlassPlateColor") != nullptr,
              IsQ5ClassLinked("DravikQ5", "GlassPlate") != 0);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The fronts stand in the columns of the cabinets above them, which follow the cabinet entries'
// widths; a missing cabinet leaves its column where the one before it ended.
TEST_F(SeriesPages, TheMetalCabinetColumnsFollowTheFirstRow)
{
    Link({{"MetalChromeCabinetD57", {0.9, 0.4}},
          {"MetalChromeCabinetI38", {0.3, 0.4}},
          {"MetalChromeCabinetE57", {0.3, 0.4}},
          {"MetalChromeCabinetF75", {0.3, 0.4}},
          {"CabinetDrawer2C1", {0.2, 0.1}},
          {"CabinetDoubleDoorC1", {0.2, 0.1}},
          {"CabinetDoorC1", {0.2, 0.1}}});
    BuildPkgToolbox("DravikQ5Cabinets38II");
    auto x = [](const char* name) { return EntryAt("DravikQ5Cabinets38II", name).x; };
    const double d57 = x("MetalChromeCabinetD57"), i38 = x("MetalChromeCabinetI38");
    const double e57 = x("MetalChromeCabinetE57"), f75 = x("MetalChromeCabinetF75");
    // Column c1 after D57, c3 after the missing J38 (where E57 stands), c5 after F75.
    EXPECT_DOUBLE_EQ(x("CabinetDrawer2C1"), i38);
    EXPECT_DOUBLE_EQ(x("CabinetDoubleDoorC1"), e57);
    EXPECT_GT(x("CabinetDoorC1"), f75);
    EXPECT_LT(d57, i38);
    EXPECT_LT(i38, e57);
    EXPECT_LT(e57, f75);
    const PointValue door = EntryAt("DravikQ5Cabinets38II", "CabinetDoorC1");
    EXPECT_DOUBLE_EQ(EntryAt("DravikQ5Cabinets38II", "CabinetDrawer2C1").y, door.y);
    EXPECT_NE(EntryAt("DravikQ5Cabinets38II", "MetalChromeCabinetD57").y, door.y);
    // The wood-separated fronts' colour comes with their group only.
    bool woodFronts = false;
    for (const char* name : {"CabinetWoodSepFront44x39", "CabinetWoodSepFront83x39",
                             "CabinetWoodSepFront63x57", "CabinetWoodSepFront44x113"})
        woodFronts = woodFronts || IsQ5ClassLinked("DravikQ5", name);
    EXPECT_EQ(GetToolboxChoice("DravikQ5Cabinets38II", "CabinetWSFColorChoice") != nullptr,
              woodFronts);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A page's icon is its class's shape; a package that only inherits the slot gets the series'.
TEST_F(SeriesPages, ThePageIconIsTheShapeOfItsClass)
{
    Link({{"WallHolder", {0.2, 0.5}}, {"Q5Shelf_25D_38", {0.6, 0.8}}});
    typedef void (*IconFn)(PkgObject*, void**, char*, char*, double*);
    const struct {
        const char* pkg;
        bool icon;
        bool letter;  // the Sindor line's initial over the shape
    } cases[] = {{"DravikQ5GableAcc", true, false},
                 {"DravikQ5Shelves", true, false},
                 {"DravikQ5Sindor", true, true},
                 {"DravikQ5ShelfAcc", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pkg);
        void* graph = nullptr;
        char name[400] = "x", text[400] = "x";
        double scale = 0;
        reinterpret_cast<IconFn>(Slot(c.pkg, kSlotDefaultToolboxItem))(GetPkg(c.pkg), &graph, name,
                                                                       text, &scale);
        EXPECT_STREQ(name, c.pkg);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(scale, 1.0);
        // The shelf accessory page's class is not linked by the test: its icon comes with it.
        EXPECT_EQ(graph != nullptr, c.icon || IsQ5ClassLinked("DravikQ5", "DrawerH18"));
        if (!graph) continue;
        auto* g = static_cast<Graph*>(graph);
        const RectValue box = GetGraphBounds(g);
        EXPECT_GT(box.width, 0);
        EXPECT_EQ(HoldsText(g), c.letter);
        DeleteGraph(g);
    }
    // A package of another class passes the question on to the series.
    PkgClass* child = NewPkgClass("Q5TestChild", GetPkgClass("DravikQ5GableAcc"));
    PkgObject* childPkg = NewPkg(child);
    PutPkg("Q5TestChild", childPkg);
    char name[400] = "untouched", text[400] = "";
    void* graph = nullptr;
    double scale = 0;
    reinterpret_cast<IconFn>(PkgSlots(child)[kSlotDefaultToolboxItem])(childPkg, &graph, name, text,
                                                                       &scale);
    EXPECT_STRNE(name, "DravikQ5GableAcc");
    if (graph) DeleteGraph(static_cast<Graph*>(graph));
}

}  // namespace
