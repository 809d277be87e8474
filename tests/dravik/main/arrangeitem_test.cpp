// The toolbox item Arrangement over a headless drawing: entering the drawing, it gives way to the
// current arrangement (a saved group file) pasted as one group at the entry point, also when the
// view shows another part of the model, the clipboard emptied; without a chosen arrangement, or
// when its file is gone, nothing is pasted.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "dravik/main/arrange.h"
#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/snapper/hooks.h"
#include "std/common/classkit.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

class ArrangementItem : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        InitClassLayer();
        DravikRegisterArrangementClass();
        dir_ = std::make_unique<TempDir>("arrangement");
        fs::create_directories(dir_->path() / "arrangements" / "living");
        PutPrefSTR("DravikMain", "ArrangementsMainPath",
                   (dir_->path() / "arrangements").string().c_str());
        PutPrefSTR("DravikMain", "ArrangementsCatalogue", "living");
        PutPrefSTR("DravikMain", "ArrangementsFile", "pair.zr");
    }
    void TearDown() override
    {
        FreePrefs();
        dir_.reset();
        DrawingTest::TearDown();
    }
    // Two connected shelves saved as the catalogue's group file, the drawing emptied again.
    void SavePair()
    {
        SnapperClass* shelf = MakeShelfClass();
        Snapper* a = Place(shelf, 0, 0);
        Snapper* b = Place(shelf, 1, 0);
        ConnectBoth(a, b, 0, &zg::dflt);
        const std::string path = (dir_->path() / "arrangements" / "living" / "pair.zr").string();
        ASSERT_TRUE(WriteGroupFile(a, path.c_str(), 2, 0));
        ClearDrawing();
    }
    // An Arrangement object entering the drawing at p; answers whether it is still alive after.
    bool Enter(PointValue p)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass("DravikMain", "Arrangement"));
        EXPECT_NE(klass, nullptr);
        if (!klass) return true;
        Snapper* item = Make(klass, p.x, p.y);
        auto enter = reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(klass)[kStdEnter]);
        EXPECT_NE(enter, nullptr);
        if (enter) enter(item, p);
        return IsFullyAlive(item) != 0;
    }
    std::unique_ptr<TempDir> dir_;
};

TEST_F(ArrangementItem, EnteringTheDrawingPastesTheArrangementAsOneGroup)
{
    SavePair();
    ASSERT_TRUE(Drawing().empty());
    ZrClipboardPutText("a note", "default");
    EXPECT_FALSE(Enter(PointValue {5, 2}));
    ASSERT_EQ(Drawing().size(), 2u);
    EXPECT_TRUE(IsConnectedTo(Drawing()[0], Drawing()[1]));
    EXPECT_EQ(GetLastPasteRoot(), Drawing()[1]);
    double xs[2] = {GetObjPos(Drawing()[0]).x, GetObjPos(Drawing()[1]).x};
    std::sort(xs, xs + 2);
    EXPECT_DOUBLE_EQ(xs[0], 5);
    EXPECT_DOUBLE_EQ(xs[1], 6);
    EXPECT_DOUBLE_EQ(GetObjPos(Drawing()[0]).y, 2);
    // The clipboard is empty, whatever it held.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

// The drawing window shows a part of the model far from where the arrangement was saved: the
// arrangement still starts where the item entered, not in the middle of the view.
TEST_F(ArrangementItem, TheArrangementStartsWhereTheItemEnteredWhateverTheViewShows)
{
    SavePair();
    DrawingHooks hooks = DrawingSlots();
    hooks.viewModelRect = [](RectValue* rect) {
        *rect = RectValue {20, 20, 16, 12};
        return int32_t {1};
    };
    SetDrawingHooks(hooks);
    EXPECT_FALSE(Enter(PointValue {25, 24}));
    ASSERT_EQ(Drawing().size(), 2u);
    double xs[2] = {GetObjPos(Drawing()[0]).x, GetObjPos(Drawing()[1]).x};
    std::sort(xs, xs + 2);
    EXPECT_DOUBLE_EQ(xs[0], 25);
    EXPECT_DOUBLE_EQ(xs[1], 26);
    EXPECT_DOUBLE_EQ(GetObjPos(Drawing()[0]).y, 24);
}

TEST_F(ArrangementItem, WithoutItsFileTheItemGoesAndNothingIsPasted)
{
    struct Case {
        const char* file;
    };
    const Case cases[] = {{""}, {"gone.zr"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        PutPrefSTR("DravikMain", "ArrangementsFile", c.file);
        EXPECT_FALSE(Enter(PointValue {1, 1}));
        EXPECT_TRUE(Drawing().empty());
    }
}

// While no arrangement has been chosen (no toolbox picture) the entry is inactive and says why.
TEST_F(ArrangementItem, WithoutAToolboxPictureTheEntryIsInactiveAndSaysWhy)
{
    char picture[260];
    DravikArrangementPicturePath(picture);
    ASSERT_FALSE(fs::exists(picture)) << picture;
    auto* klass = static_cast<SnapperClass*>(GetClass("DravikMain", "Arrangement"));
    ASSERT_NE(klass, nullptr);
    auto active =
        reinterpret_cast<intptr_t (*)(Snapper*, char*)>(ClassSlots(klass)[kStdToolboxSelectActive]);
    ASSERT_NE(active, nullptr);
    Snapper* item = Make(klass);
    char tip[1000] = "stale";
    EXPECT_EQ(active(item, tip), 0);
    EXPECT_STREQ(tip, GetRs("DravikMain", "NoChosenArrangement"));
    EXPECT_EQ(active(item, nullptr), 0);
}
