// The random test's toolbox list: the packages of the first group that have a toolbox and made
// its page; a package that has a toolbox but made no page gives the test nothing to use, so it
// stays out of the list and no action reports it as an unknown toolbox.
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/common/cfgtables.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/test/actions.h"
#include "kernel/ui/test/random.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

intptr_t MakesBoxes(PkgObject*)
{
    NewToolbox("Boxes");
    return 0;
}

intptr_t MakesLater(PkgObject*)
{
    NewToolbox("Later");
    return 0;
}

intptr_t MakesNoToolbox(PkgObject*)
{
    NewToolbox("NoToolbox");
    return 0;
}

intptr_t MakesNothing(PkgObject*) { return 0; }

class RandomToolboxes : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        Package("Boxes", 1, &MakesBoxes);
        Package("NoPage", 1, &MakesNothing);
        Package("NoToolbox", 0, &MakesNoToolbox);
        Package("Later", 1, &MakesLater);
        AddConfigGroup("First");
        for (const char* pkg : {"NoPage", "Boxes", "NoToolbox"})
            AddConfigGroupEntry(nullptr, "First", pkg, kConfigPackageEntry, nullptr);
        AddConfigGroupEntry(nullptr, "First", "Boxes", kConfigSubmenuEntry, nullptr);
        AddConfigGroup("Second");
        AddConfigGroupEntry(nullptr, "Second", "Later", kConfigPackageEntry, nullptr);
    }
    void TearDown() override
    {
        FreeToolboxRebuilds();
        FreeToolboxObjects();
        FreeToolboxChoices();
        FreeToolboxWidgets();
        FreeConfigTables();
        FreePkgInfo();
        CurDrawingTest::TearDown();
    }
    static void Package(const char* name, int hasToolbox, PkgHookFn build)
    {
        PkgClass* klass = NewPkgClass(name, nullptr);
        SetPkgSlot(klass, kSlotBuildToolbox, build);
        PkgObject* pkg = NewPkg(klass);
        PutPkg(name, pkg);
        PutProp(pkg, &cCurPkgSym::hasToolBox, hasToolbox);
    }
};

TEST_F(RandomToolboxes, OnlyPackagesWhosePageExists)
{
    EXPECT_EQ(RandomTestToolboxes(0), std::vector<std::string>({"Boxes"}));
    EXPECT_EQ(RandomTestToolboxes(1), std::vector<std::string>({"Boxes", "Later"}));
    EXPECT_EQ(HasToolboxPage("NoToolbox"), 0);  // a package without a toolbox is not loaded
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// The tree step picks an item of every tree on the page.
TEST_F(RandomToolboxes, TheTreeStepPicksAnItemOfEachTreeOnThePage)
{
    TreeView* tree = TreeViewCreate(ToolboxWidget(), 0, 0, 100, 100, 0, 0, 1, 0, nullptr);
    ASSERT_NE(tree, nullptr);
    for (const char* name : {"Oak", "Beech", "Ash"}) {
        TreeViewItem* item = TreeViewNewItem();
        TreeViewPutItemTitle(item, name);
        TreeViewPutItemKey(item, name);
        TreeViewAppendItem(tree, nullptr, item);
    }
    NewToolbox("Boxes");
    PutToolboxWidget("Boxes", "Woods", tree->container);
    const RandomTestOps& ops = RandomTestProgramOps();
    ASSERT_NE(ops.selectTreeItems, nullptr);
    EXPECT_EQ(TreeViewGetCurrentItem(tree), nullptr);
    ops.selectTreeItems("Boxes");
    EXPECT_NE(TreeViewGetCurrentItem(tree), nullptr);
    // The page's widgets go with their windows; the tree's window takes the tree along.
    ZrWidget container = tree->container;
    FreeToolboxWidgets();
    EXPECT_EQ(TreeViewFromWidget(container), nullptr);
}

// Between cycles a shown render window is closed.
TEST_F(RandomToolboxes, TheRenderWindowIsClosedBetweenCycles)
{
    ZrWidget window = ZrCreatePopup(nullptr, 120, 80, "Render", 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                                    nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    ZrPutWidget("StdCommon", "MainRenderWindow", "Window", window);
    ZrPopupShow(window);
    ASSERT_EQ(ZrIsPopupVisible(window), 1);
    const RandomTestOps& ops = RandomTestProgramOps();
    ASSERT_NE(ops.closeRenderWindows, nullptr);
    ops.closeRenderWindows();
    EXPECT_EQ(ZrIsPopupVisible(window), 0);
    ZrRemoveWidget("StdCommon", "MainRenderWindow", "Window");
    DestroyWindow(reinterpret_cast<HWND>(window));
}

}  // namespace
