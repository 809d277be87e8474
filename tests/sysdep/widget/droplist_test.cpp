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
    ZrShowDropList(&gSecond, tree, 50, 60, 30, 120, 0, 80, 0);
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

// Under its field where it fits, above it where only that fits, else on the larger side, cut to
// it: always within the work area, sideways too, and clear of the field.
TEST_F(DropListTest, OpensUpwardsWhereTheWorkAreaEndsBelowItsField)
{
    RECT work {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const int middle = (work.top + work.bottom) / 2;
    struct Case {
        const char* name;
        int boxTop, items;  // the field 20 pixels high
        bool up;
        int left = 40;  // the field's, from the work area's left
    } cases[] = {
        {"room below", work.top + 10, 8, false},
        {"at the bottom", work.bottom - 30, 8, true},
        {"fits neither way, more room above", middle + 40, 400, true},
        {"fits neither way, more room below", middle - 60, 400, false},
        {"at the right edge", work.top + 10, 8, false, int(work.right - work.left) - 30},
    };
    for (const Case& c : cases) {
        TreeView* tree = nullptr;
        ZrWidget list = ZrCreateDropList(&gFirst, W(top_), nullptr, &tree);
        ASSERT_NE(tree, nullptr) << c.name;
        for (int i = 0; i < c.items; i++) {
            TreeViewItem* item = TreeViewNewItem();
            TreeViewPutItemTitle(item, ("Entry " + std::to_string(i)).c_str());
            TreeViewAppendItem(tree, nullptr, item);
        }
        const int below = c.boxTop + 22, over = c.boxTop - 2;
        ZrShowDropList(&gFirst, tree, work.left + c.left, below, over, 100, 0, 0, 0);
        RECT r {};
        GetWindowRect(H(list), &r);
        EXPECT_TRUE(r.top >= work.top && r.bottom <= work.bottom && r.left >= work.left &&
                    r.right <= work.right)
            << c.name << ": " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
        if (c.up)
            EXPECT_EQ(r.bottom, over) << c.name;
        else
            EXPECT_EQ(r.top, below) << c.name;
        EXPECT_GT(r.bottom - r.top, 40) << c.name;
        ZrCloseDropList(&gFirst);
    }
}

}  // namespace
