// The drop-down lists' window, shared by the choice field's and the sheet's lists: each kind its
// own class, a hidden window goes, and a kind hears only of its newest window going.
#include "kernel/arch/win32/sysdep/widget/droplist.h"

#include <windows.h>

#include <string>

#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/treeview.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "tests/sysdep/sysdep_fixture.h"

namespace {

int gGone[2];
void FirstGone() { gGone[0]++; }
void SecondGone() { gGone[1]++; }

class DropListTest : public SysdepTest {
protected:
    void SetUp() override
    {
        SysdepTest::SetUp();
        ZrInitWidgetTree();
        ZrInitWidgetRegistry();
        ZrInitPopupTables();
        ZrInitContainers();
        gGone[0] = gGone[1] = 0;
    }
    void TearDown() override
    {
        TreeViewFreeAll();
        ZrExitContainers();
        ZrFreePopupTables();
        ZrFreeWidgetRegistry();
        ZrExitWidgetTree();
        SysdepTest::TearDown();
    }
    static HWND H(ZrWidget w) { return reinterpret_cast<HWND>(w); }
    static std::string ClassOf(ZrWidget w)
    {
        char name[64] = "";
        GetClassNameA(H(w), name, sizeof name);
        return name;
    }
};

ZrDropListKind gFirst = {"zr-TestDropFirst", &FirstGone, nullptr, false, nullptr};
ZrDropListKind gSecond = {"zr-TestDropSecond", &SecondGone, nullptr, false, nullptr};

TEST_F(DropListTest, EachKindHasItsClassAndHearsOfItsNewestWindowGoing)
{
    TreeView* tree = nullptr;
    ZrWidget first = ZrCreateDropList(&gFirst, W(top_), nullptr, &tree);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(ClassOf(first), "zr-TestDropFirst");
    EXPECT_FALSE(IsWindowVisible(H(first)));
    EXPECT_EQ(GetWindow(H(first), GW_OWNER), top_);
    ZrWidget second = ZrCreateDropList(&gSecond, W(top_), nullptr, &tree);
    EXPECT_EQ(ClassOf(second), "zr-TestDropSecond");
    // Shown at the point, as large as its tree.
    ZrShowDropList(&gSecond, tree, 50, 60, 120, 0, 80, 0);
    RECT shown {};
    GetWindowRect(H(second), &shown);
    EXPECT_TRUE(IsWindowVisible(H(second)));
    EXPECT_EQ(shown.left, 50);
    EXPECT_EQ(shown.top, 60);
    EXPECT_GE(shown.right - shown.left, 120);
    EXPECT_GE(shown.bottom - shown.top, 80);

    // A window made in place of one still standing: the older one goes unheard of.
    ZrWidget newer = ZrCreateDropList(&gFirst, W(top_), nullptr, &tree);
    DestroyWindow(H(first));
    EXPECT_EQ(gGone[0], 0);
    EXPECT_EQ(gFirst.window, newer);
    // Hidden, the newest goes, and its kind hears of it; the other kind's window stays.
    ShowWindow(H(newer), SW_SHOWNA);
    ShowWindow(H(newer), SW_HIDE);
    EXPECT_FALSE(IsWindow(H(newer)));
    EXPECT_EQ(gGone[0], 1);
    EXPECT_EQ(gFirst.window, nullptr);
    EXPECT_TRUE(IsWindowVisible(H(second)));
    ZrCloseDropList(&gSecond);
    EXPECT_FALSE(IsWindow(H(second)));
    EXPECT_EQ(gGone[1], 1);
    ZrCloseDropList(&gSecond);
    EXPECT_EQ(gGone[1], 1);
}

}  // namespace
