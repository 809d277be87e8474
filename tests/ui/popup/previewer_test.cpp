// The page previewer: the paper fitted to the page's proportions, the page line and the buttons
// for one and for several pages, stepping within the pages, and closing that frees them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/basic/rs.h"
#include "kernel/ui/popup/previewer.h"
#include "kernel/ui/popup/previewframe.h"
#include "tests/ui/popup/popup_fixture.h"

namespace {

class PreviewerTest : public PopupFixture {
protected:
    PreviewerTest() : PopupFixture("previewer", {"Win32Previewer"}) { }
    void SetUp() override
    {
        PopupFixture::SetUp();
        PutRs("ZRPage", "default", strdup("Page"));
        PutRs("ZROfPages", "default", strdup("of"));
    }
    void TearDown() override
    {
        FreePreviewPages(nullptr);
        RemoveRs("ZRPage", "default");
        RemoveRs("ZROfPages", "default");
        PopupFixture::TearDown();
    }
    // A printout of n pages into the previewer.
    static void Print(int pages, double w, double h)
    {
        PixWindowRec* px = BeginWin32Preview("job", w, h);
        ASSERT_NE(px, nullptr);
        for (int i = 0; i < pages; ++i) {
            ZrPssBeginPage(px);
            ZrPssEndPage(px);
        }
        EndWin32Preview(px);
    }
    static HWND H(const char* name) { return reinterpret_cast<HWND>(W("Win32Previewer", name)); }
    static std::string Line()
    {
        char text[200] = "";
        GetWindowTextA(H("PageMessage"), text, sizeof text);
        return text;
    }
};

// The paper is the largest of the page's proportions that fits: a page wider than the room's
// proportions takes the whole width, a taller one the whole height.
TEST(PreviewPaper, FitsThePageProportions)
{
    struct Case {
        double pw, ph;
        int aw, ah;
    } cases[] = {{0.297, 0.21, 1000, 1000},
                 {0.21, 0.297, 1000, 1000},
                 {0.297, 0.21, 1000, 300},
                 {2, 1, 50, 1000},
                 {1, 1, 640, 480}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        FitPreviewPaper(c.pw, c.ph, c.aw, c.ah, &w, &h);
        EXPECT_LE(w, c.aw);
        EXPECT_LE(h, c.ah);
        EXPECT_TRUE(w == c.aw || h == c.ah) << c.pw << " " << c.aw << " " << c.ah;
        EXPECT_NEAR(double(w) / h, c.pw / c.ph, 2.0 / std::min(w, h)) << c.pw;
    }
    int w = 1, h = 1;
    FitPreviewPaper(0, 1, 100, 100, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

TEST_F(PreviewerTest, OnePageHidesTheButtons)
{
    Print(1, 0.297, 0.21);
    EXPECT_EQ(GetPreviewPageCount(), 1);
    EXPECT_EQ(Line(), "Page: 1 of 1");
    EXPECT_FALSE(IsWindowVisible(H("PrevButton")));
    EXPECT_FALSE(IsWindowVisible(H("NextButton")));
    // The paper keeps the page's proportions.
    RECT r;
    GetClientRect(H("Paper"), &r);
    EXPECT_NEAR(double(r.right) / r.bottom, 0.297 / 0.21, 0.02);
}

// The paper lies right below the row of buttons, uncovered, however often a printout sizes it.
TEST_F(PreviewerTest, ThePaperLiesBelowTheButtons)
{
    for (int printout = 0; printout < 3; ++printout) {
        Print(2, printout % 2 ? 0.297 : 0.21, printout % 2 ? 0.21 : 0.297);
        RECT control {}, paper {}, button {};
        GetWindowRect(H("Control"), &control);
        GetWindowRect(H("Paper"), &paper);
        GetWindowRect(H("PrevButton"), &button);
        EXPECT_EQ(paper.top, control.bottom) << printout;
        EXPECT_LT(control.bottom - button.bottom, 20) << printout;
    }
}

TEST_F(PreviewerTest, StepsWithinThePages)
{
    Print(3, 0.21, 0.297);
    ASSERT_EQ(GetPreviewPageCount(), 3);
    struct Step {
        int (*press)(ZrWidget);
        int index;
        bool prev, next;
    } steps[] = {{nullptr, 0, false, true},         {PreviewNextPage, 1, true, true},
                 {PreviewNextPage, 2, true, false}, {PreviewNextPage, 2, true, false},
                 {PreviewPrevPage, 1, true, true},  {PreviewPrevPage, 0, false, true},
                 {PreviewPrevPage, 0, false, true}};
    for (const Step& s : steps) {
        if (s.press) {
            EXPECT_EQ(s.press(nullptr), 0);
        }
        EXPECT_EQ(GetPreviewPageIndex(), s.index);
        EXPECT_EQ(Line(), "Page: " + std::to_string(s.index + 1) + " of 3");
        EXPECT_TRUE(IsWindowVisible(H("PrevButton")));
        EXPECT_EQ(IsWindowEnabled(H("PrevButton")) != 0, s.prev) << s.index;
        EXPECT_EQ(IsWindowEnabled(H("NextButton")) != 0, s.next) << s.index;
    }
}

TEST_F(PreviewerTest, ClosingFreesThePages)
{
    Print(2, 0.21, 0.297);
    EXPECT_EQ(FreePreviewPages(nullptr), 1);
    EXPECT_EQ(GetPreviewPageCount(), 0);
    ShowPreviewPage();
    EXPECT_EQ(Line(), "");
    EXPECT_FALSE(IsWindowEnabled(H("NextButton")));
    // A new printout starts from its first page.
    Print(2, 0.21, 0.297);
    EXPECT_EQ(GetPreviewPageIndex(), 0);
    EXPECT_EQ(GetPreviewPageCount(), 2);
}

}  // namespace
