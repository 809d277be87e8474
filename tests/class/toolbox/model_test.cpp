// The toolbox model: groups, sections and tools from config.dat, folding, selection and
// activation, the layout of tabs and group buttons, hit testing, tool tips, the group menu's
// commands, pictures and the plain interface.
#include "kernel/class/toolbox/model.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/config.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/report_capture.h"

namespace {

// The tests write short config.dat texts, read them with the real reader, register packages with
// or without a toolbox, and compare the tree, tabs, clicks and loaded packages that the model
// derives from both. Some tests build a CConfig of their own, others use the plain functions,
// which share one model built on demand. The functions handed over in SetUp only append a line to
// gCalls, so the order of the model's calls to the outside can be compared as text. Configuration
// and packages must be in place before a model is asked for tabs, and the shared model must be
// freed when the configuration changes.
std::vector<std::string> gCalls;

void ShowPkg(const char* pkg) { gCalls.push_back(std::string("pkg:") + pkg); }
void ShowGroup(const char* group, const char* pkg)
{
    // A null package is written as "-", since a std::string must not be built from a null pointer.
    gCalls.push_back(std::string("group:") + group + "/" + (pkg ? pkg : "-"));
}
void FillMenu() { gCalls.push_back("menu"); }
void Refresh(const char* pkg) { gCalls.push_back(std::string("refresh:") + pkg); }

// Fills the output arguments of the default item slot: a picture, a toolbox name, a class name and
// a scale, each with a value that the picture test looks for later.
void SquareItem(PkgObject*, void** picture, char* toolbox, char* klass, double* scale)
{
    Graph* g = NewGraph();
    // The vector spans 2 by 1 units, and its width of 2 is the divisor in the picture scale
    // expected later.
    AddGVector(g, 0.0, 0.0, 2.0, 1.0, nullptr);
    *picture = g;
    std::strcpy(toolbox, "BoxTools");
    std::strcpy(klass, "Shelf");
    *scale = 0.5;
}

// Two groups: "Store" with a loose tool and two sections, "Plan" with one tool.
const char* kConfig = "$VelkArgs\n$Pkgs\nStdCommon\n$Groups\n"
                      "Store\n"
                      "  : Loose        # a tool before any section\n"
                      "  ! Titles\n"
                      "  > Shelves\n"
                      "  ; Q5\n"
                      "  ; Tiskel\n"
                      "  > Wardrobes\n"
                      "  ; Kast\n"
                      "  ; Hidden\n"
                      "  ; Vik\n"
                      "  : After\n"
                      "Plan\n"
                      "  : Walls\n";

// Each test starts with an empty gCalls and recording services, but without a configuration: a
// test calls MakeStore or ReadConfig itself before it builds a model.
class ToolboxModelTest : public ReportCapture {
protected:
    ToolboxModelTest() : ReportCapture("tbmodel") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        // The vector is global and outlives a test, so entries of an earlier test would otherwise
        // show up in the comparisons.
        gCalls.clear();
        InitRs();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        // These names are the prefixes of resource keys: "TitlesShelves" is the package Titles
        // plus the section Shelves, "AfterToolboxTitle" the package After plus a suffix.
        for (const char* pkg : {"Titles", "Loose", "After"}) PutRSPkg(pkg, "");
        // The first four services record their calls; the last two stay null, so the tests here
        // run without them.
        SetToolboxModelServices({&ShowPkg, &ShowGroup, &FillMenu, &Refresh, nullptr, nullptr});
    }
    void TearDown() override
    {
        // The shared model goes first, before the configuration tables it was built from; the base
        // class is torn down last, in the reverse order of SetUp.
        FreeToolboxModel();
        ClearToolboxModelServices();
        FreeConfigTables();
        FreePkgInfo();
        FreeRsTables();
        ReportCapture::TearDown();
    }
    void ReadConfig(const std::string& text)
    {
        std::string path = dirText() + "/config.dat";
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the reader opens it.
        std::ofstream(path, std::ios::binary) << text;
        // The answer is 1 even for the texts with a damaged or cut off group section, so tests of
        // those look at the reports instead. A failed ASSERT here leaves only this helper, not the
        // calling test.
        ASSERT_EQ(ReadConfigAt(path.c_str()), 1);
        FreeToolboxModel();  // built again from what was read, as after package loading
    }
    static PkgObject* MakePkg(const char* name, int32_t toolbox)
    {
        PkgObject* pkg = NewPkg(NewPkgClass(name, nullptr));
        PutPkg(name, pkg);
        // This property decides whether a tool of the configuration can become a tab; a package
        // made with 0 exists but is passed over.
        PutProp(pkg, &cCurPkgSym::hasToolBox, toolbox);
        return pkg;
    }
    // Every package of the fixture has a toolbox except "Hidden".
    void MakeStore()
    {
        ReadConfig(kConfig);
        for (const char* name : {"Loose", "Q5", "Tiskel", "Kast", "Vik", "After", "Walls"})
            MakePkg(name, 1);
        MakePkg("Hidden", 0);
    }
    static std::vector<std::string> Names(const std::vector<CConfigNode*>& nodes)
    {
        std::vector<std::string> out;
        for (CConfigNode* n : nodes) out.push_back(n->Name());
        return out;
    }
    // The key is the full one, package prefix included, and the text goes in as a heap copy rather
    // than as the literal.
    static void Put(const char* key, const char* text) { PutRs(key, "default", strdup(text)); }
};

TEST_F(ToolboxModelTest, BuildFollowsTheGroupsOfConfigDat)
{
    MakeStore();
    CConfig model;
    model.Build(1);
    ASSERT_EQ(model.CountGroups(), 2);
    // The tree as kind:name[resource package] with children in brackets.
    auto dump = [](auto&& self, const CConfigNode* n) -> std::string {
        // A lambda can't name itself, so it receives itself as the argument "self". In the result,
        // kind 1 is a group, 2 a section and 3 a tool.
        std::string s = std::to_string(n->Kind()) + ":" + n->Name() + "[" + n->ResourcePkg() + "]";
        if (n->Children().empty()) return s;
        s += "(";
        // The space follows each child, also the last one, which is why the expected texts end in
        // " )".
        for (const CConfigNode* c : n->Children()) s += self(self, c) + " ";
        return s + ")";
    };
    // Sections carry the package of the "!" line, tools their own name. After is written below the
    // second section but is a child of the group, because its line starts with ":" and not with
    // ";". Hidden is part of the tree too: only the tabs leave it out.
    EXPECT_EQ(dump(dump, model.Groups()[0]),
              "1:Store[ZR](3:Loose[Loose] 2:Shelves[Titles](3:Q5[Q5] 3:Tiskel[Tiskel] ) "
              "2:Wardrobes[Titles](3:Kast[Kast] 3:Hidden[Hidden] 3:Vik[Vik] ) 3:After[After] )");
    EXPECT_EQ(dump(dump, model.Groups()[1]), "1:Plan[ZR](3:Walls[Walls] )");
    // Loose and After have no children, so the inner loop checks just the tools inside sections.
    for (const CConfigNode* section : model.Groups()[0]->Children())
        for (const CConfigNode* tool : section->Children()) EXPECT_EQ(tool->Owner(), section);
    // Only the first group is selected, and building activates nothing.
    EXPECT_EQ(model.GetActiveGroup(), model.Groups()[0]);
    EXPECT_FALSE(model.Groups()[1]->IsSelected());
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(model.Groups()[0]->IsCompact());
    EXPECT_TRUE(model.Groups()[0]->IsSingleOpen());
}

TEST_F(ToolboxModelTest, ADamagedGroupLineIsReportedAndTheRestStays)
{
    // The "?" line is the damaged one. It comes after Q5, so the test shows that what was read
    // before the error is kept.
    ReadConfig("$VelkArgs\n$Pkgs\n$Groups\nStore\n  : Q5\n  ?\n");
    EXPECT_TRUE(Reported("':' expected"));
    CConfig model;
    model.Build(1);
    ASSERT_EQ(model.CountGroups(), 1);
    // Names wants a vector, so the children are copied over by their iterators.
    EXPECT_EQ(Names(std::vector<CConfigNode*>(model.Groups()[0]->Children().begin(),
                                              model.Groups()[0]->Children().end())),
              std::vector<std::string>({"Q5"}));
    // A tool whose package is missing is no tab and nothing breaks.
    EXPECT_EQ(model.GetActiveTool(), nullptr);
    EXPECT_TRUE(model.TabLayouts({200, 600}).empty());
}

TEST_F(ToolboxModelTest, FoldingDecidesTheTabs)
{
    MakeStore();
    CConfig model;
    model.Build(1);
    CConfigGroup* store = model.Groups()[0];
    // The rows run in order on one model, and a selection lasts into the next row: selecting Q5 in
    // the last row opens Shelves and thereby folds Wardrobes, which Kast had opened the row
    // before.
    struct Case {
        int32_t compact;
        const char* select;  // a tool made selected first, or null
        std::vector<std::string> tabs;
    } cases[] = {
        {0, nullptr, {"Loose", "Q5", "Tiskel", "Kast", "Vik", "After"}},
        {1, nullptr, {"Loose", "Shelves", "Wardrobes", "After"}},
        // An expanded section shows its tools; the other stays folded (single open).
        {1, "Kast", {"Loose", "Shelves", "Kast", "Vik", "After"}},
        {1, "Q5", {"Loose", "Q5", "Tiskel", "Wardrobes", "After"}},
    };
    for (const Case& c : cases) {
        store->SetCompact(c.compact);
        if (c.select) model.SelectToolNamed(c.select);
        EXPECT_EQ(Names(store->Tabs()), c.tabs) << c.compact << " " << (c.select ? c.select : "");
    }
    // The group is still compact here with only Shelves open, yet the unfolded list has the tools
    // of both sections. Hidden is missing even so, as it has no toolbox.
    EXPECT_EQ(Names(store->UnfoldedTabs()),
              std::vector<std::string>({"Loose", "Q5", "Tiskel", "Kast", "Vik", "After"}));
}

TEST_F(ToolboxModelTest, ASectionWithOneAvailableToolShowsThatTool)
{
    ReadConfig("$VelkArgs\n$Pkgs\n$Groups\nG\n ! T\n > A\n ; A1\n ; A2\n > B\n ; B1\n ; B2\n"
               " > C\n ; C1\n ; C2\n");
    for (const char* name : {"A1", "A2", "B1", "B2", "C1"}) MakePkg(name, 1);
    MakePkg("C2", 0);
    CConfig model;
    model.Build(1);
    // A and B have two usable tools each and stay folded under their own names. C has only C1
    // left, because C2 has no toolbox, so the tool takes the section's place without being
    // selected.
    EXPECT_EQ(Names(model.Groups()[0]->Tabs()), std::vector<std::string>({"A", "B", "C1"}));
}

TEST_F(ToolboxModelTest, SelectionActivatesAndShowsToolboxes)
{
    MakeStore();
    CConfig model;
    model.Build(1);
    // The rows are one continuous session: each starts from the group and tool that the row before
    // left active. A repeated action therefore expects its answer again but no calls.
    struct Case {
        const char* action;
        const char* name;
        // Stays at -1 for the "menu" rows, where no answer is taken from MenuCommand.
        int32_t answer;
        const char* activeGroup;
        const char* activeTool;
        // A change inside the active group shows a package, a change of group shows the group and
        // refills the menu. The menu command coming from Plan does both: it first activates Store
        // with its remembered tool Tiskel, and only then shows Q5.
        std::vector<std::string> calls;
    } cases[] = {
        {"tab", "Wardrobes", 1, "Store", "Kast", {"pkg:Kast"}},
        {"tab", "Kast", 1, "Store", "Kast", {}},
        {"tab", "Vik", 1, "Store", "Vik", {"pkg:Vik"}},
        {"tab", "Nothing", 0, "Store", "Vik", {}},
        // The tool of another group activates that group.
        {"tool", "Walls", 1, "Plan", "Walls", {"group:Plan/Walls", "menu"}},
        {"tool", "Walls", 1, "Plan", "Walls", {}},
        {"tool", "Tiskel", 1, "Store", "Tiskel", {"group:Store/Tiskel", "menu"}},
        {"tool", "Unknown", 0, "Store", "Tiskel", {}},
        {"group", "Plan", 1, "Plan", "Walls", {"group:Plan/Walls", "menu"}},
        {"group", "Plan", 1, "Plan", "Walls", {}},
        {"group", "None", 0, "Plan", "Walls", {}},
        {"menu", "Store\tQ5", -1, "Store", "Q5", {"group:Store/Tiskel", "menu", "pkg:Q5"}},
        {"menu", "Store\tQ5", -1, "Store", "Q5", {}},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        std::string action = c.action;
        int32_t answer = -1;
        if (action == "tab")
            answer = model.SelectTabNamed(c.name);
        else if (action == "tool")
            answer = model.SelectToolNamed(c.name);
        else if (action == "group")
            answer = model.ActivateGroupNamed(c.name);
        else
            model.MenuCommand(c.name);
        SCOPED_TRACE(action + " " + c.name);
        EXPECT_EQ(answer, c.answer);
        // The names are read through these pointers in the next lines, so a null must end the test
        // here.
        ASSERT_NE(model.GetActiveGroup(), nullptr);
        EXPECT_EQ(model.GetActiveGroup()->Name(), c.activeGroup);
        ASSERT_NE(model.GetActiveTool(), nullptr);
        EXPECT_EQ(model.GetActiveTool()->Name(), c.activeTool);
        EXPECT_EQ(gCalls, c.calls);
    }
    // Exactly one group is selected, and one tool in it.
    int32_t groups = 0, tools = 0;
    // IsSelected is added up as a number, so two selected groups would give 2 and none would give
    // 0.
    for (CConfigGroup* g : model.Groups()) groups += g->IsSelected();
    for (CConfigTool* t : model.GetActiveGroup()->AllTools()) tools += t->IsSelected();
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(tools, 1);
}

TEST_F(ToolboxModelTest, TabsAndGroupButtonsAreLaidOut)
{
    struct Case {
        int32_t groups, tabs, width, height;
    } cases[] = {
        {2, 6, 200, 500}, {1, 2, 200, 160}, {1, 1, 120, 40}, {3, 4, 201, 900}, {2, 3, 180, 224}};
    for (const Case& c : cases) {
        std::string text = "$VelkArgs\n$Pkgs\n$Groups\n";
        for (int32_t g = 0; g < c.groups; g++) {
            text += "G" + std::to_string(g) + "\n";
            for (int32_t t = 0; t < c.tabs; t++) text += " : P" + std::to_string(t) + "\n";
        }
        // The package names P0, P1 and so on come back in each case, so tables and packages of the
        // previous case have to be gone first.
        FreeConfigTables();
        FreePkgInfo();
        ReadConfig(text);
        for (int32_t t = 0; t < c.tabs; t++) MakePkg(("P" + std::to_string(t)).c_str(), 1);
        CConfig model;
        model.Build(1);
        SCOPED_TRACE(std::to_string(c.groups) + " groups, " + std::to_string(c.tabs) + " tabs");
        // One group needs no choice and gets no bar; from two groups on the bar takes 25 pixels
        // off the strip.
        int32_t bar = c.groups >= 2 ? 25 : 0;
        EXPECT_EQ(model.GroupBarHeight(), bar);
        // The tab height, without its cap, fills the strip between title and group bar.
        int32_t h = (c.height - bar - 25) / c.tabs;
        // With 2 groups, 6 tabs and height 500, (500 - 25 - 25) / 6 is 75 and is cut to 73. With 2
        // groups, 3 tabs and height 224, 174 / 3 is 58 and stays.
        if (h > 73) h = 73;
        model.GetActiveTool();  // selects the first tool
        std::vector<ToolboxTabLayout> tabs = model.TabLayouts({c.width, c.height});
        ASSERT_EQ(tabs.size(), size_t(c.tabs));
        for (int32_t i = 0; i < c.tabs; i++) {
            const ToolboxTabLayout& l = tabs[size_t(i)];
            EXPECT_EQ(l.x, c.width - 32);
            EXPECT_EQ(l.y, 24 + i * h);
            EXPECT_EQ(l.width, 32.0f);
            EXPECT_EQ(l.height, float(h));
            // 0 marks the first tab, 2 the last and 1 those between. The order of the tests
            // matters for a single tab, which is first and last at once and counts as first.
            EXPECT_EQ(l.position, i == 0 ? 0 : (i == c.tabs - 1 ? 2 : 1));
            // The selected tab has state 4 and the others 5, which needs the selection made by
            // GetActiveTool above.
            EXPECT_EQ(l.state, i == 0 ? 4 : 5);
        }
        // Group buttons cover the bar without a gap, the last taking the rest.
        double x = 2.0;
        // The button layout is also checked with one group, where the bar height is 0: that button
        // takes the full width.
        for (int32_t g = 0; g < c.groups; g++) {
            ToolboxTabLayout b = model.GroupButtonLayout({c.width, c.height}, g);
            EXPECT_EQ(b.x, x);
            EXPECT_EQ(b.y, c.height - 26);
            EXPECT_EQ(b.height, 25.0f);
            if (g < c.groups - 1) {
                // Integer division drops a rest: for width 201 and 3 groups, 167 / 3 gives 55 for
                // the first two buttons, and the last one gets 57.
                EXPECT_EQ(b.width, float((c.width - 34) / c.groups));
            }
            x += b.width;
        }
        EXPECT_EQ(x, 2.0 + (c.width - 34));
    }
}

TEST_F(ToolboxModelTest, ClicksAndToolTipsHitTabsAndGroupButtons)
{
    MakeStore();
    // Each text tries another source of a tip: Plan and Loose have a tool tip text of their own,
    // while Store, After and Shelves have only a title, which is shown instead.
    Put("ZRStore", "Storage");
    Put("ZRPlanToolTip", "Rooms and walls");
    Put("LooseToolboxToolTip", "Loose parts");
    Put("AfterToolboxTitle", "After sales");
    Put("TitlesShelves", "Shelf systems");
    CConfig model;
    model.Build(1);
    ToolboxSize size {200, 500};
    // Four tabs of (500 - 50) / 4 = 112, capped at 73, from y = 24.
    struct Case {
        double x, y;
        const char* tip;
        int32_t click;
        const char* group;
        const char* tool;
    } cases[] = {
        {170, 30, "Loose parts", 1, "Store", "Loose"},
        {199, 24 + 73 + 1, "Shelf systems", 1, "Store", "Q5"},
        // Shelves opened: five tabs.
        {168, 24 + 4 * 73 + 1, "After sales", 1, "Store", "After"},
        {168, 24 + 5 * 73 + 1, "", 0, "Store", "After"},  // below the last tab
        {100, 30, "", 0, "Store", "After"},               // left of the strip
        {10, 500 - 20, "Storage", 1, "Store", "After"},   // group button: its title
        {150, 500 - 20, "Rooms and walls", 1, "Plan", "Walls"},
        {190, 500 - 20, "", 0, "Plan", "Walls"},  // right of the bar, below the strip
        {100, 500 - 27, "", 0, "Plan", "Walls"},  // above the bar
    };
    // The tip is asked before the click because a click can change the layout. The second one
    // opens Shelves, so After moves from the fourth tab to the fifth, from y = 24 + 4 * 73 = 316
    // on.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(model.ToolTipAt(size, {c.x, c.y}), c.tip);
        // Buttons are (200 - 34) / 2 = 83 wide, so Store covers 2 to 85 and Plan 85 to 168.
        // Clicking Store while it is active still answers 1 and keeps the tool After.
        EXPECT_EQ(model.ClickAt(size, {c.x, c.y}), c.click);
        EXPECT_EQ(model.GetActiveGroup()->Name(), c.group);
        EXPECT_EQ(model.GetActiveTool()->Name(), c.tool);
    }
}

TEST_F(ToolboxModelTest, GroupMenuEntriesCarryGroupAndTool)
{
    MakeStore();
    Put("TitlesWardrobes", "Wardrobes");
    CConfig model;
    model.Build(1);
    std::vector<ToolboxMenuEntry> entries;
    model.Groups()[0]->AddMenuEntries(entries, "Store");
    ASSERT_EQ(entries.size(), 4u);
    // The argument joins group and tool with a tab character, the same form that MenuCommand takes
    // in the selection test.
    EXPECT_EQ(entries[0].argument, "Store\tLoose");
    EXPECT_EQ(entries[1].name, "Shelves");
    ASSERT_EQ(entries[2].children.size(), 2u);  // "Hidden" has no toolbox
    EXPECT_EQ(entries[2].label, "Wardrobes");
    // Hidden stands between Kast and Vik in the configuration; as it is skipped, Vik has index 1.
    EXPECT_EQ(entries[2].children[1].argument, "Store\tVik");
    EXPECT_EQ(entries[3].argument, "Store\tAfter");
}

TEST_F(ToolboxModelTest, TabPicturesComeFromTheDefaultItem)
{
    MakeStore();
    // Only the class of Q5 gets the slot, so the other tools show what happens without one.
    SetPkgSlot(GetPkgClass("Q5"), kSlotDefaultToolboxItem, &SquareItem);
    CConfig model;
    model.Build(0);
    model.SelectToolNamed("Q5");
    model.RefreshTabs({200, 500});
    std::vector<CConfigTool*> tools = model.Groups()[0]->AllTools();
    // AllTools keeps the order of the configuration, loose tools included: Loose is 0 and Q5 is 1.
    CConfigTool* q5 = tools[1];
    ASSERT_EQ(q5->Name(), "Q5");
    ASSERT_NE(q5->Picture(), nullptr);
    EXPECT_EQ(q5->DefaultToolboxName(), "BoxTools");
    EXPECT_EQ(q5->DefaultClassName(), "Shelf");
    // Without a view a tab pixel is a model unit: the 2 x 1 graph fits 32 - 7 wide, then the
    // package's own scale.
    EXPECT_DOUBLE_EQ(q5->PictureScale(), (32.0 - 7.0) / 2.0 * 0.5);
    // A package without its own item has no picture.
    EXPECT_EQ(tools[0]->Picture(), nullptr);
    EXPECT_EQ(tools[0]->DefaultClassName(), "");
}

TEST_F(ToolboxModelTest, ShapeEndsTheStripWithAChamfer)
{
    MakeStore();
    CConfig model;
    model.Build(1);
    ToolboxSize size {200, 500};
    // Four folded tabs of 73 pixels below the title of 23, plus 3, end the strip at 318. The
    // outline leaves the right edge 5 above that, at 313, and cuts the corner to (195, 318).
    double g = 4 * 73 + 23 + 3;
    std::vector<PointValue> two = model.ShapePolygon(size);
    std::vector<PointValue> expected {{0, 0},   {200, 0},       {200, g - 5}, {195, g},
                                      {169, g}, {169, 500 - 6}, {163, 500},   {0, 500}};
    ASSERT_EQ(two.size(), expected.size());
    for (size_t i = 0; i < two.size(); i++) {
        EXPECT_EQ(two[i].x, expected[i].x) << i;
        EXPECT_EQ(two[i].y, expected[i].y) << i;
    }
}

// The tabs refreshed, the toolbox's outline takes in their strip, as far down as the tabs reach.
TEST_F(ToolboxModelTest, RefreshedTabsShowInTheOutline)
{
    MakeStore();
    // RefreshToolboxTabs takes no window, so the control has to be registered under its names
    // before the call.
    ZrInitWidgetRegistry();
    HWND control =
        CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 200, 500, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    ZrPutWidget("ZR", "Main", "ToolboxControl", reinterpret_cast<ZrWidget>(control));
    RefreshToolboxTabs();
    // GetWindowRgn copies into a region that must already exist, so an empty one is made; it stays
    // the test's own to delete.
    HRGN outline = CreateRectRgn(0, 0, 0, 0);
    // ERROR is also the answer for a window without a region, so this fails if the refresh set
    // none.
    ASSERT_NE(GetWindowRgn(control, outline), ERROR);
    // Point 2 is the lower end of the right edge, just above the chamfer. The two probes at x =
    // 190 lie in the tab strip, 10 pixels above and below it.
    const double bottom = GetToolboxModel()->ShapePolygon({200, 500})[2].y;
    EXPECT_GT(bottom, 100);
    EXPECT_TRUE(PtInRegion(outline, 190, int(bottom) - 10));
    EXPECT_FALSE(PtInRegion(outline, 190, int(bottom) + 10));
    DeleteObject(outline);
    // The name is taken out of the registry before the window is destroyed, so that no entry is
    // left with a dead handle.
    ZrRemoveWidget("ZR", "Main", "ToolboxControl");
    DestroyWindow(control);
    ZrFreeWidgetRegistry();
}

TEST_F(ToolboxModelTest, RefreshAllToolboxesSkipsToolsInSections)
{
    MakeStore();
    CConfig model;
    model.Build(1);
    model.RefreshAllToolboxes();
    // The refresh goes through inactive groups too, as Walls of Plan shows; the tools of Shelves
    // and Wardrobes are left out.
    EXPECT_EQ(gCalls,
              std::vector<std::string>({"refresh:Loose", "refresh:After", "refresh:Walls"}));
}

TEST_F(ToolboxModelTest, InterfaceBuildsOnFirstUseAndAfterFree)
{
    MakeStore();
    // No model exists yet, since ReadConfig freed it: this call has to build one and select its
    // first tool.
    EXPECT_STREQ(GetActiveToolboxPkg(), "Loose");
    EXPECT_STREQ(GetFirstToolboxPkg(), "Loose");
    EXPECT_EQ(ActivateToolboxGroup("Plan"), 1);
    EXPECT_STREQ(GetActiveToolboxGroup(), "Plan");
    EXPECT_EQ(GetToolboxGroupBarHeight(), 25);
    EXPECT_EQ(GetToolboxTabWidth(), 32);
    EXPECT_EQ(GetToolboxTitleHeight(), 23);
    // The edge uses the insets of the group buttons: 200 - 34 = 166 and 600 - 26 = 574.
    RectValue edge = GetToolboxGroupBarEdge(200, 600);
    EXPECT_EQ(edge.x, 166);
    EXPECT_EQ(edge.y, 574);
    EXPECT_EQ(edge.width, 4);
    EXPECT_EQ(edge.height, 27);
    EXPECT_EQ(SetToolboxGroupCompact("Unknown", 0), 0);
    EXPECT_EQ(SetToolboxGroupCompact("Store", 0), 1);
    FreeToolboxModel();
    // The new model knows nothing of the old one's state: Plan is no longer active, and Store is
    // compact again although it was unfolded above.
    EXPECT_STREQ(GetActiveToolboxGroup(), "Store");
    EXPECT_TRUE(GetToolboxModel()->Groups()[0]->IsCompact());
}

// The packages grouped with a toolbox package (a user-interface reload asks for those of the shown
// page) are loaded once: those of other groups stay as they are.
TEST_F(ToolboxModelTest, AGroupsPackagesAreLoadedOnce)
{
    MakeStore();
    // The answer is the number of packages loaded by this call, so Plan with its single tool gives
    // 1.
    EXPECT_EQ(LoadToolboxGroupPkgs("Walls"), 1);
    EXPECT_EQ(IsPkgLoaded("Walls"), 1);
    EXPECT_EQ(IsPkgLoaded("Q5"), 0);
    // Store's tools; the package without a toolbox is none of them.
    EXPECT_EQ(LoadToolboxGroupPkgs("Kast"), 6);
    for (const char* name : {"Loose", "Q5", "Tiskel", "Kast", "Vik", "After"})
        EXPECT_EQ(IsPkgLoaded(name), 1) << name;
    EXPECT_EQ(IsPkgLoaded("Hidden"), 0);
    // Q5 is in the same group as Kast, whose call has loaded all of it, so nothing is left to
    // load. An unknown name and null give 0 as well.
    EXPECT_EQ(LoadToolboxGroupPkgs("Q5"), 0);
    EXPECT_EQ(LoadToolboxGroupPkgs("Nowhere"), 0);
    EXPECT_EQ(LoadToolboxGroupPkgs(nullptr), 0);
}

TEST_F(ToolboxModelTest, AnEmptyConfigurationGivesAnEmptyModel)
{
    // No group was read; a group section cut off before its first name is reported by the
    // reader and its nameless group left out.
    ReadConfig("$VelkArgs\n$Pkgs\n$Groups\n");
    EXPECT_TRUE(Reported("Group name expected"));
    // Without groups the getters answer null, the selecting and folding functions 0 and the lists
    // come back empty, so callers have to expect a null name.
    EXPECT_EQ(GetActiveToolboxGroup(), nullptr);
    EXPECT_EQ(GetActiveToolboxPkg(), nullptr);
    EXPECT_EQ(GetFirstToolboxPkg(), nullptr);
    EXPECT_EQ(SelectToolboxTab("A"), 0);
    EXPECT_EQ(SelectToolboxPkg("A"), 0);
    EXPECT_EQ(ActivateToolboxGroup("A"), 0);
    EXPECT_EQ(SetToolboxGroupCompact("A", 1), 0);
    EXPECT_EQ(GetToolboxGroupBarHeight(), 0);
    EXPECT_TRUE(GetToolboxModel()->TabLayouts({200, 600}).empty());
    EXPECT_EQ(GetToolboxModel()->ToolTipAt({200, 600}, {180, 40}), "");
}

}  // namespace
