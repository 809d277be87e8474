// The floor dialog's decisions: which side a selected handle lets it edit; a typed side in
// millimetres within the floor's limits, the opposite edge kept and what hangs on the moved edge
// carried; a scale that does not read refused after the size stays; the texture path stored
// whole and its folder made the preference only when that folder exists.
#include <cmath>
#include <string>

#include "kernel/class/classinit.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/floor/floordlg.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/temp_dir.h"
#include "tests/support/view_fixture.h"

namespace {

// Checks the floor dialog's logic without opening a dialog: GetFloorEditSide turns the selected
// handle into the side that may be edited, GetFloorDialogTexts supplies the field texts, and
// ApplyFloorDialog reads typed texts back into the floor, returning null on success or the name of
// an error. Fields give sizes in millimetres while the floor's properties and positions are in
// metres, so 2400 typed becomes 2.4. The fixture frees the preferences at the end, because the
// path test changes the texture folder.
class FloorDialog : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        InitUndo();
        floor_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Floor"));
        hanger_ = MakeClass("Hanger");
        view_ = MakeView(400, 400, 20);
        Reports().clear();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        FreePrefs();
    }
    // The floor is not turned and starts as a 1 m square, so its position is its left edge and its
    // right edge is at x + 1.
    Snapper* Floor(double x, double y)
    {
        Snapper* f = Show(view_, floor_, x, y, 0, 1);
        ReshapeObj(f);
        return f;
    }
    SnapperClass* floor_ = nullptr;
    SnapperClass* hanger_ = nullptr;
    View* view_ = nullptr;
};

TEST_F(FloorDialog, SelectedHandleChoosesTheEditableSide)
{
    // A corner handle listed here counts as the left or right side, so it opens the width and not
    // the depth. The centre and no selection give a null side and leave both closed.
    const struct {
        EnumSym selected;
        EnumSym side;
        int32_t width, depth;
    } cases[] = {
        {&zn::left, &zn::left, 1, 0},       {&zn::upLeft, &zn::left, 1, 0},
        {&zn::downLeft, &zn::left, 1, 0},   {&zn::right, &zn::right, 1, 0},
        {&zn::downRight, &zn::right, 1, 0}, {&zn::up, &zn::up, 0, 1},
        {&zn::down, &zn::down, 0, 1},       {&zn::center, nullptr, 0, 0},
        {nullptr, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        FloorEditSide s = GetFloorEditSide(c.selected);
        EXPECT_EQ(s.snap, c.side) << (c.selected ? GetEnumName(c.selected) : "none");
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.depth, c.depth);
    }
}

TEST_F(FloorDialog, TypedSideKeepsTheOppositeEdgeAndItsLimits)
{
    // With the left side edited the right edge stays at 2, so a width of 2.4 puts the position at
    // 2 - 2.4 = -0.4 and the hanger rests. With the right side edited the position stays at 1 and
    // the hanger moves by the change: 730 becomes 0.7, a move of 0.7 - 1 = -0.3.
    const struct {
        const char* width;
        EnumSym side;
        double wantWidth;
        double wantX;      // the floor's left edge
        double hungMoved;  // what hangs on the right edge
    } cases[] = {
        {"2400", &zn::left, 2.4, 1 - 1.4, 0},
        {"2400", &zn::right, 2.4, 1, 1.4},
        {"730", &zn::right, 0.7, 1, -0.3},  // on the 0.1 m steps
        {"0", &zn::right, 0.5, 1, -0.5},    // never below the least size
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " " + GetEnumName(c.side));
        Snapper* f = Floor(1, 1);
        Snapper* h = Make(hanger_, 5, 5, 0);
        Attach* right = FindAttach(f, &zn::right);
        ConnectBoth(f, h, GetAttachLineAngle(right), GetAttachZGroup(right));
        FloorDialogInput in {c.width, "1000", "1", "", c.side};
        EXPECT_EQ(ApplyFloorDialog(f, in), nullptr);
        EXPECT_NEAR(GetRealProp(f, &zcs::width), c.wantWidth, 1e-9);
        EXPECT_NEAR(f->p.x, c.wantX, 1e-9);
        EXPECT_NEAR(h->p.x, 5 + c.hungMoved, 1e-9);
        EXPECT_NEAR(h->p.y, 5, 1e-9);
    }
}

TEST_F(FloorDialog, UnreadableFieldsAreRefusedInOrder)
{
    // In the second row the width reads well yet stays 1, so both sizes must read before either is
    // applied. In the third the size is applied before the scale is refused, so the floor is left
    // 1.5 wide although an error comes back.
    const struct {
        const char *width, *depth, *scale;
        const char* error;
        double wantWidth;
    } cases[] = {
        {"12a", "1000", "1", "WidthError", 1},
        {"1500", "", "1", "DepthError", 1},
        {"1500", "1000", "x", "TxtSpcScaleError", 1.5},  // the size stays applied
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Snapper* f = Floor(0, 0);
        FloorDialogInput in {c.width, c.depth, c.scale, "oak.bmp", &zn::right};
        const char* error = ApplyFloorDialog(f, in);
        ASSERT_NE(error, nullptr);
        EXPECT_STREQ(error, c.error);
        EXPECT_NEAR(GetRealProp(f, &zcs::width), c.wantWidth, 1e-9);
        // The path stays out in these three cases, even where the size was already applied.
        EXPECT_FALSE(HasOwnProp(f, &zp::TxtSpcName));
    }
}

TEST_F(FloorDialog, PathIsStoredWholeAndOnlyAnExistingFolderBecomesThePreference)
{
    TempDir dir("floordlg");
    // The test puts no oak.bmp in the folder: the folder's existence decides, not the picture's.
    const std::string inside = dir.text() + "\\oak.bmp";
    const std::string missing = dir.text() + "\\gone\\oak.bmp";
    // A known starting preference shows whether a call changed it. The existing folder comes last
    // in the table because it replaces that value for whatever follows.
    PutTexturePath("c:\\before");
    const struct {
        std::string path;
        std::string wantPref;
    } cases[] = {
        {"", "c:\\before"},
        {missing, "c:\\before"},
        {inside, dir.text()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Snapper* f = Floor(0, 0);
        FloorDialogInput in {"1000", "1000", "2.5", c.path.c_str(), nullptr};
        EXPECT_EQ(ApplyFloorDialog(f, in), nullptr);
        EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(f, &zp::TxtSpcName)), c.path.c_str());
        EXPECT_NEAR(GetRealProp(f, &StdWallProp::Scale), 2.5, 1e-12);
        EXPECT_STREQ(GetTexturePath(), c.wantPref.c_str());
    }
}

// Without a caller the dialog shows the floor's own texture settings, so that OK writes them
// back unchanged, and a floor without a scale shows 1, not the last floor's; a caller's
// arguments come first.
TEST_F(FloorDialog, FillsFromTheCallerElseFromTheFloorItself)
{
    Snapper* own = Floor(0, 0);
    PutRealProp(own, &zcs::width, 2.4);
    PutStrProp(own, &zp::TxtSpcName, "c:\\t\\oak.bmp");
    PutRealProp(own, &StdWallProp::Scale, 1.5);
    // This floor is read after one whose scale is 1.5, so a scale carried over would show as 1.50
    // and not 1.00.
    Snapper* bare = Floor(5, 0);
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    // The arguments name just the texture and the scale, so the third case still takes 2400 and
    // 1000 from the floor. Scales are shown with two decimals, sizes as whole millimetres.
    PutPopupArgStr(args, "txtspc", "d:\\x.bmp");
    PutPopupArgReal(args, "scale", 3);
    const struct {
        Snapper* floor;
        PopupCallArgs* args;
        FloorDialogTexts want;
    } cases[] = {
        {own, nullptr, {"2400", "1000", "c:\\t\\oak.bmp", "1.50"}},
        {bare, nullptr, {"1000", "1000", "", "1.00"}},
        {own, args, {"2400", "1000", "d:\\x.bmp", "3.00"}},
    };
    for (const auto& c : cases) {
        FloorDialogTexts t = GetFloorDialogTexts(c.floor, c.args);
        EXPECT_EQ(t.width, c.want.width);
        EXPECT_EQ(t.depth, c.want.depth);
        EXPECT_EQ(t.path, c.want.path);
        EXPECT_EQ(t.scale, c.want.scale);
    }
    DeletePopupCallArgs(args);
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

}  // namespace
