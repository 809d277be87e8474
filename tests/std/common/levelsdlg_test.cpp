// The level dialog on a building of the drawing window: its rows' keys and order, zero storey
// heights filled, restacking edits with their rules, levels added on top, and Apply writing the
// building as one undo step, within the building's maximum and without re-creating a storey
// deleted meanwhile.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/level/level.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/level/contents.h"
#include "std/common/level/level.h"
#include "std/common/level/manage.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::vector<std::string> gNotices;

const char* CaptureNotice(const char*, const char* key, int32_t, int32_t, const char* label1,
                          const char*, const char*)
{
    gNotices.push_back(key ? key : "");
    return label1;
}

constexpr double kTol = 1e-9;

class LevelDialog : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        InitLevels();
        NoticeFunctions notices {};
        notices.resource = &CaptureNotice;
        SetNoticeFunctions(notices);
        gNotices.clear();
        standard_ = static_cast<SnapperClass*>(GetClass("StdCommon", "StandardLevel"));
        ASSERT_NE(standard_, nullptr);
    }

    void TearDown() override
    {
        FreeLevelRows();
        FreeLevelContents();
        SetNoticeFunctions(NoticeFunctions {});
        CurDrawingTest::TearDown();
    }

    Snapper* Level(const char* name, double elevation, double height, double y)
    {
        Snapper* level = Place(standard_, 0, y, 0, 1);
        LevelRecord* r = NewLevelRecord(name, 4, 3, elevation, height, 1, nullptr);
        PutStructProp(level, &zp::FloorLevel, reinterpret_cast<intptr_t>(r));
        FreeLevelRecord(r);
        ReshapeLevel(level);
        PutProp(level, &zcp::dropped, 1);
        return level;
    }

    // A building of three storeys, 2.7 each, stacked up/down.
    void House()
    {
        ground_ = Level("House", 0, 2.7, 0);
        first_ = Level("House", 2.7, 2.7, -3);
        second_ = Level("House", 5.4, 2.7, -6);
        Level("Shed", 0, 2.7, 20);
    }

    // The dialog shown on the selected level.
    void Open(Snapper* selected)
    {
        SetSelectObj(selected, nullptr);
        ShowManageStandardLevelPopup();
    }

    static ZrWidget W(const char* name)
    {
        return ZrGetWidgetExact("StdCommon", "ManageStandardLevelPopup", name);
    }

    std::vector<double> Heights() const
    {
        std::vector<double> h;
        for (int i = 0; i < CountLevelRows(); i++) h.push_back(GetLevelRow(i)->heightFromGround);
        return h;
    }
    std::vector<double> Storeys() const
    {
        std::vector<double> h;
        for (int i = 0; i < CountLevelRows(); i++) h.push_back(GetLevelRow(i)->height);
        return h;
    }

    // The heights from ground of the house's storeys in the view, lowest first.
    static std::vector<double> Building()
    {
        std::vector<double> heights;
        for (Snapper* level : GetViewLevels())
            if (!std::strcmp(GetLevelRecord(level)->name, "House"))
                heights.push_back(GetLevelRecord(level)->elevation);
        std::sort(heights.begin(), heights.end());
        return heights;
    }

    static std::string Dist(double m)
    {
        char text[64];
        return FormatDist(text, sizeof text, m);
    }

    SnapperClass* standard_ = nullptr;
    Snapper* ground_ = nullptr;
    Snapper* first_ = nullptr;
    Snapper* second_ = nullptr;
};

void ExpectNear(const std::vector<double>& got, const std::vector<double>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++) EXPECT_NEAR(got[i], want[i], kTol) << i;
}

TEST_F(LevelDialog, TheBuildingShowsHighestFirstWithItsSheet)
{
    House();
    Open(first_);
    ASSERT_EQ(CountLevelRows(), 3);
    EXPECT_EQ(GetLevelRow(0)->level, second_);
    EXPECT_EQ(GetLevelRow(2)->level, ground_);
    ExpectNear(Heights(), {5.4, 2.7, 0});
    char key[256];
    MakeLevelRowKey(GetLevelRecord(first_), key, sizeof key);
    EXPECT_STREQ(key, "House00002700\n");
    // Label column numbered from the bottom; the ground's height from ground is grey, fixed.
    struct Cell {
        int column, row;
        std::string text;
        int32_t colour, editable;
    };
    const std::string level = GetRs("StdCommon", "LevelLabel");
    const Cell cells[] = {
        {1, 0, GetRs("StdCommon", "Height"), 7, 0},
        {2, 0, GetRs("StdCommon", "HeightFromGround"), 7, 0},
        {0, 1, level + " 2", 5, 0},
        {0, 3, level + " 0", 5, 0},
        {1, 3, Dist(2.7), 3, 1},
        {2, 3, Dist(0), 13, 0},
        {2, 1, Dist(5.4), 3, 1},
    };
    for (const Cell& c : cells) {
        char text[256];
        int32_t colour = -1, editable = -1;
        GetLevelSheetCellText(c.column, c.row, text, sizeof text, &colour, &editable);
        EXPECT_EQ(text, c.text) << c.column << "," << c.row;
        EXPECT_EQ(colour, c.colour) << c.column << "," << c.row;
        EXPECT_EQ(editable, c.editable) << c.column << "," << c.row;
    }
    // The default height of levels to add: the top storey's.
    EXPECT_NEAR(ZrDistFieldInput(W("AdditionalLevelHeightDF")), 2.7, 1e-6);
    EXPECT_EQ(IsManageLevelPopupIdle(), 1);
}

TEST_F(LevelDialog, ZeroStoreyHeightsAreTheGapAboveAndTwinsAreOneRow)
{
    Level("House", 0, 0, 0);
    Level("House", 3.1, 0, -3);
    Level("House", 3.1004, 0, -6);  // the same millimetre: one row
    Level("House", 6.0, 0, -9);
    Open(GetViewLevels().front());
    ASSERT_EQ(CountLevelRows(), 3);
    const std::vector<double> storeys = Storeys(), heights = Heights();
    EXPECT_NEAR(storeys[0], 2.7, kTol);
    EXPECT_NEAR(storeys[1], 2.9, 5e-4);
    EXPECT_NEAR(storeys[2], 3.1, 5e-4);
    EXPECT_NEAR(heights[0], 6.0, kTol);
    EXPECT_NEAR(heights[1], 3.1, 5e-4);
    EXPECT_NEAR(heights[2], 0, kTol);
}

TEST_F(LevelDialog, EditsRestackTheStoreysAboveAndBreakingValuesAreRefused)
{
    House();
    Open(ground_);
    // A storey height of 3.0 for the ground row moves the rows above.
    OnLevelCellEdit(1, 3, "3.0");
    ExpectNear(Heights(), {5.7, 3.0, 0});
    EXPECT_EQ(IsManageLevelPopupIdle(), 0);
    LoadLevelRows(ground_);
    // The middle row to 2.5: the ground's storey height becomes 2.5, the top 5.2.
    OnLevelCellEdit(2, 2, "2.5");
    ExpectNear(Heights(), {5.2, 2.5, 0});
    ExpectNear(Storeys(), {2.7, 2.7, 2.5});
    // On or past a neighbour, zero, negative or no number: nothing changes.
    for (const char* text : {"5.2", "0", "-1", "6", "x", ""}) {
        OnLevelCellEdit(2, 2, text);
        ExpectNear(Heights(), {5.2, 2.5, 0});
    }
    for (const char* text : {"0", "-2.7", "abc"}) {
        OnLevelCellEdit(1, 1, text);
        ExpectNear(Storeys(), {2.7, 2.7, 2.5});
    }
    // Outside the rows, or the header: nothing.
    OnLevelCellEdit(1, 0, "9");
    OnLevelCellEdit(1, 4, "9");
    OnLevelCellEdit(0, 1, "9");
    ExpectNear(Heights(), {5.2, 2.5, 0});
}

TEST_F(LevelDialog, LevelsAddedOnTopAppearUntilApplyMakesThem)
{
    House();
    Open(ground_);
    ZrSetNumericFieldInput(W("AdditionalLevelsNF"), 2);
    ZrSetDistFieldInput(W("AdditionalLevelHeightDF"), 3.0);
    AddLevelRows();
    ExpectNear(Heights(), {11.1, 8.1, 5.4, 2.7, 0});
    EXPECT_EQ(GetLevelRow(0)->level, nullptr);
    char text[256];
    int32_t colour = 0, editable = 0;
    GetLevelSheetCellText(1, 1, text, sizeof text, &colour, &editable);
    EXPECT_EQ(colour, 31);
    // No height, or none to read: refused with a notice.
    for (double h : {0.0, 1e-12}) {
        ZrSetDistFieldInput(W("AdditionalLevelHeightDF"), h);
        AddLevelRows();
    }
    EXPECT_EQ(gNotices, std::vector<std::string>(2, "LevelHeightError"));
    EXPECT_EQ(CountLevelRows(), 5);
    // Apply makes the two storeys, lowest first, in one undo step.
    const int before = CountViewObjects(GetCurView());
    ApplyLevelRows();
    EXPECT_GT(CountViewObjects(GetCurView()), before + 1);
    Snapper* added = FindLevelAbove("House", 5.4);
    ASSERT_NE(added, nullptr);
    EXPECT_NEAR(GetLevelRecord(added)->elevation, 8.1, kTol);
    Snapper* top = FindLevelAbove("House", 8.1);
    ASSERT_NE(top, nullptr);
    EXPECT_NEAR(GetLevelRecord(top)->elevation, 11.1, kTol);
    EXPECT_NEAR(GetLevelRecord(top)->height, 3.0, kTol);
    EXPECT_EQ(CountLevelsUp(ground_), 5);
    EXPECT_EQ(IsManageLevelPopupIdle(), 1);
    CommitUndoStep();
    Undo();
    FlushDeadpool();
    EXPECT_EQ(Building(), (std::vector<double> {0, 2.7, 5.4}));
}

TEST_F(LevelDialog, ApplyWritesTheHeightsAsOneStepAndUndoRestores)
{
    House();
    Open(ground_);
    OnLevelCellEdit(1, 3, "3.0");
    ApplyLevelRows();
    EXPECT_NEAR(GetLevelRecord(first_)->elevation, 3.0, kTol);
    EXPECT_NEAR(GetLevelRecord(second_)->elevation, 5.7, kTol);
    EXPECT_NEAR(GetLevelRecord(ground_)->height, 3.0, kTol);
    EXPECT_GT(GetChangeCount(), 0);
    // Undo makes the changed storeys anew, as they were.
    CommitUndoStep();
    Undo();
    FlushDeadpool();
    EXPECT_EQ(Building(), (std::vector<double> {0, 2.7, 5.4}));
    EXPECT_NEAR(GetLevelRecord(FindGroundLevel("House"))->height, 2.7, kTol);
}

TEST_F(LevelDialog, AdditionsStopAtTheMaximumAndDeletedStoreysAreNotMadeAgain)
{
    House();
    PutProp(ground_, &StdCommonProp::MaxLevelAmount, 4);
    Open(ground_);
    ZrSetNumericFieldInput(W("AdditionalLevelsNF"), 3);
    ZrSetDistFieldInput(W("AdditionalLevelHeightDF"), 2.7);
    AddLevelRows();
    // The middle storey goes while the dialog is open.
    RemoveFromView(first_, 1);
    PutInDeadpool(first_, 1);
    ApplyLevelRows();
    EXPECT_EQ(gNotices, std::vector<std::string> {"MaxLevelAmountReached"});
    EXPECT_EQ(CountLevelsUp(ground_), 4);
    for (Snapper* level : GetViewLevels())
        EXPECT_NE(GetLevelRecord(level)->elevation, 2.7) << "the deleted storey came back";
    // A deleted ground level writes nothing.
    gNotices.clear();
    LoadLevelRows(second_);
    RemoveFromView(ground_, 1);
    PutInDeadpool(ground_, 1);
    EXPECT_EQ(ApplyLevelRows(), 1);
    EXPECT_EQ(gNotices, std::vector<std::string> {"GroundLevelDeletedInfo"});
}

}  // namespace
