// The border page of the superdraw property window, driven through its check boxes on borders
// of a hidden drawing: what the boxes show for each stored choice, the value a pair of ticks
// stores, Apply to every shape leaving untouched choices alone, one undo step, and no tab for a
// shape that is not a border.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "std/superdraw/common/border.h"
#include "std/superdraw/props/props.h"
#include "tests/std/superdraw/spd_fixture.h"
#include "tests/support/notice_answer.h"

namespace {

class SpdBorderPage : public SpdWindow {
protected:
    void SetUp() override
    {
        SpdWindow::SetUp();
        ZrInitWidgetTree();
        ZrPutWidget("ZR", "Main", "Window", reinterpret_cast<ZrWidget>(main_));
        ShowSpdProperties();
    }
    void TearDown() override
    {
        DestroySpdProperties();
        ZrRemoveWidget("ZR", "Main", "Window");
        ClearDrawing();
        SpdWindow::TearDown();
        ZrExitWidgetTree();
    }
    static ZrWidget Boxes() { return SpdPropWidget("BorderSelectionCheckbox"); }
    static void Pick(Snapper* s)
    {
        SetSelectObj(s, nullptr);
        FillSpdProperties(s);
    }
    static std::string Ticks()
    {
        return std::string(ZrIsCheckBoxWidgetSelected2(Boxes(), "cornice") ? "C" : "-") +
               (ZrIsCheckBoxWidgetSelected2(Boxes(), "baseboard") ? "B" : "-");
    }
    // As the user clicks a box: its change noted.
    static void Tick(const char* item, int state)
    {
        ZrSetNonXCheckBoxWidget2(Boxes(), item, state, 1);
    }
    static int32_t Apply(const char* area = "SelectObj")
    {
        ZrSelectDropDownListBoxStr2(SpdPropWidget("AreaListDropDown"), area);
        NoticeAnswerer answer("OK");
        const int32_t result = ApplySpdProperties();
        EXPECT_FALSE(answer.Stop()) << answer.Text();
        return result;
    }
    static int32_t Choice(const Snapper* s)
    {
        return static_cast<int32_t>(GetPropOrNil(s, &spd::BorderSelection));
    }
    static Snapper* Arc() { return NewBorderArc(MakePoint(5, 5), 1, 0, 1.5, 1); }
    static Snapper* Straight() { return NewBorderLine(MakePoint(0, 0), MakePoint(2, 0)); }
};

TEST_F(SpdBorderPage, TheBoxesShowTheStoredChoiceOnLinesAndArcs)
{
    const std::pair<int32_t, const char*> cases[] = {{1, "--"}, {2, "C-"}, {3, "-B"}, {4, "CB"}};
    for (Snapper* (*make)() : {&Straight, &Arc}) {
        Snapper* border = make();
        ASSERT_NE(border, nullptr);
        EXPECT_EQ(Choice(border), 4) << "a new border is both";
        for (const auto& [stored, shown] : cases) {
            PutProp(border, &spd::BorderSelection, stored);
            Pick(border);
            EXPECT_TRUE(IsSpdPageShown("BorderTab"));
            EXPECT_EQ(Ticks(), shown) << ObjClass(border)->name << " " << stored;
        }
        DeleteSpdObject(border);
    }
}

TEST_F(SpdBorderPage, TheTicksStoreTheirChoiceAsOneUndoStep)
{
    struct Case {
        int cornice, baseboard;
        int32_t stored;
    };
    const Case cases[] = {{1, 1, 4}, {1, 0, 2}, {0, 1, 3}, {0, 0, 1}};
    for (const Case& c : cases) {
        Snapper* border = Straight();
        ASSERT_NE(border, nullptr);
        PutProp(border, &spd::BorderSelection, c.stored == 4 ? 1 : 4);
        const int32_t before = Choice(border);
        Pick(border);
        ClearUndoHistory();
        Tick("cornice", c.cornice);
        Tick("baseboard", c.baseboard);
        EXPECT_EQ(Apply(), 1);
        EXPECT_EQ(Choice(border), c.stored) << c.cornice << c.baseboard;
        EXPECT_EQ(GetUndoList().size(), 1u) << "one step";
        Undo();
        FlushUpdates();
        const std::vector<Snapper*> back = Placed("BorderLine");
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(Choice(back[0]), before) << "one Ctrl+Z gives the choice back";
        border = back[0];
        DeleteSpdObject(border);
    }
}

TEST_F(SpdBorderPage, ApplyToAllWritesOnlyATouchedChoiceAndOnlyToBorders)
{
    Snapper* picked = Straight();
    Snapper* arc = Arc();
    Snapper* wall = NewSnapper(Spd("Line"), 10);
    AutoInsertObjPlain(wall, MakePoint(0, 3));
    ASSERT_TRUE(picked && arc && wall);
    PutProp(picked, &spd::BorderSelection, 1);
    PutProp(arc, &spd::BorderSelection, 3);
    Pick(picked);
    // Untouched boxes: nothing is written, even over the range.
    EXPECT_EQ(Apply("All"), 1);
    EXPECT_EQ(Choice(picked), 1);
    EXPECT_EQ(Choice(arc), 3);
    Tick("cornice", 1);
    EXPECT_EQ(Apply("All"), 1);
    EXPECT_EQ(Choice(picked), 2);
    EXPECT_EQ(Choice(arc), 2);
    EXPECT_EQ(GetPropOrNil(wall, &spd::BorderSelection), 0) << "a wall takes no border choice";
    // The wall has no border tab.
    Pick(wall);
    EXPECT_FALSE(IsSpdPageShown("BorderTab"));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace
