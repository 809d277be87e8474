// The package's small slots: the Edit menu's material entry by the selected object's class and
// the print-frame outline inside the drawing page's margins.
#include "dravik/main/dravikmain.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/curve.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/ui/dbedit/dbedit.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// Builds the product's Edit menu entries and its print-frame curve and compares them with expected
// values. Menu() lets DravikAddMenus fill a sequence and turns it into plain structs. The material
// entry depends on the current window's selection and on two slots of the selected object's class,
// which the tests fill with CanChange and Change; gChanged counts the calls that arrive. The frame
// is asked for twice, before and after a database with margins is opened.
int gChanged = 0;
// Goes into slot 163; its nonzero answer is what turns the material entry on.
intptr_t CanChange(Snapper*) { return 1; }
void Change(Snapper*) { ++gChanged; }

class DravikSlotsTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitRs();
        PutRs("DravikMainMaterialChangeMenuItem", "default", CopyStr("Change material"));
        PutRs("DravikMainPrintSelectText", "default", CopyStr("Dravik shelving"));
        PutPkg("DravikMain", NewPkg(NewPkgClass("DravikMain", nullptr)));
        // The counter is global, so a count from an earlier test would otherwise carry over.
        gChanged = 0;
    }
    void TearDown() override
    {
        // Also drops print.db, whose margins would otherwise reach a later test that expects a
        // frame without any.
        FreeAllDbs();
        FreeDbBinding();
        FreeRsTables();
        CurDrawingTest::TearDown();
    }

    // Holds its own copy of the name, so an entry stays valid after its menu item is freed.
    struct Entry {
        std::string name;
        bool enabled;
        ZrMenuEntryCB action;
    };
    std::vector<Entry> Menu(const char* window, const char* menu)
    {
        pseq* items = NewPSeq(4);
        DravikAddMenus(GetPkg("DravikMain"), window, menu, items);
        std::vector<Entry> out;
        // Both bounds are inclusive; a sequence nothing was added to has last below first, so the
        // loop is skipped and the result is empty.
        for (int i = items->first; i <= items->last; ++i) {
            auto* item = static_cast<ZrMenuItem*>(items->cells[i]);
            out.push_back({item->name, item->enabled != 0, item->callback});
            // Freed only after the name has been copied; DeleteSeq below then disposes of the
            // sequence itself.
            ZrFreeMenuItem(item);
        }
        DeleteSeq(items);
        return out;
    }
};

TEST_F(DravikSlotsTest, TheMaterialEntryFollowsTheSelectedClass)
{
    SnapperClass* fixed = MakeClass("Fixed");
    SnapperClass* changing = MakeClass("Changing");
    SnapperMethod* methods = ClassSlots(changing);
    // Slots are replaced in the table of this one class, so Fixed keeps its own and serves as the
    // counterexample.
    methods[163] = reinterpret_cast<SnapperMethod>(&CanChange);
    methods[164] = reinterpret_cast<SnapperMethod>(&Change);
    std::vector<Entry> edit = Menu("Main", "EditMenu");
    ASSERT_EQ(edit.size(), 2u);
    EXPECT_EQ(edit[0].name, "_NA");
    EXPECT_EQ(edit[1].name, "MaterialChangeMenuItem");
    EXPECT_FALSE(edit[1].enabled) << "nothing selected";
    // A disabled entry carries no callback, so callers must check before calling it.
    EXPECT_EQ(edit[1].action, nullptr);

    SetWindowSelectObj(GetCurWindow(), Make(fixed), nullptr);
    EXPECT_FALSE(Menu("Main", "EditMenu")[1].enabled) << "a class whose material is fixed";

    SetWindowSelectObj(GetCurWindow(), Make(changing), nullptr);
    // Whether the entry is enabled is settled while the menu is built, so it is built again after
    // each new selection.
    edit = Menu("Main", "EditMenu");
    ASSERT_TRUE(edit[1].enabled);
    ASSERT_NE(edit[1].action, nullptr);
    // The callback takes no argument: it has to find the selected object itself and reach Change
    // through slot 164.
    edit[1].action();
    EXPECT_EQ(gChanged, 1);
    // Other menus and windows get nothing of the product's.
    EXPECT_TRUE(Menu("Main", "FileMenu").empty());
    EXPECT_TRUE(Menu("Print", "EditMenu").empty());
}

TEST_F(DravikSlotsTest, ThePrintFrameShowsThePagesHalvesInsideTheMargins)
{
    // Takes over the curve: the points are copied out and the curve is deleted, so each call needs
    // a newly made one.
    auto points = [](intptr_t made) {
        auto* curve = reinterpret_cast<Curve*>(made);
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < CurvePointCount(curve); ++i)
            out.emplace_back(GetCurvePoint(curve, i)->x, GetCurvePoint(curve, i)->y);
        DeleteCurve(curve);
        return out;
    };
    using Points = std::vector<std::pair<double, double>>;
    // Without margins.
    EXPECT_EQ(points(DravikPrintFrameCurve(nullptr, nullptr, 2, 1)),
              (Points {{2, 0.5}, {2, 0}, {0, 0}, {0, 0.5}, {2, 0.5}, {2, 1}, {0, 1}, {0, 0.5}}));
    // Left 0.25, right 0.5, up 0.125, down 0.375 (binary fractions: exact sums).
    const std::string file = (dir() / "print.db").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // OpenDataBase reads it. Binary mode keeps the line ends as written.
    std::ofstream(file, std::ios::binary)
        << "/DravikMain\n\n((TABLE print-constants)\n (SCHEMA ((STR key)\n (FLOAT value)))\n"
           " (SIZE 4)\n (TUPLES\n  (\"cDrwLeftMargin\" 0.25)\n  (\"cDrwRightMargin\" 0.5)\n"
           "  (\"cDrwUpMargin\" 0.125)\n  (\"cDrwDownMargin\" 0.375)))\n";
    OpenDataBase(file.c_str());
    // On a 4 by 2 page the sides lie at 0.25 and 4 - 0.5 = 3.5, the ends at 0.125 and 2 - 0.375 =
    // 1.625. The dividing line stays at 1, half the page, not at 0.875, the middle between the
    // margins. The eight points run round one half and then the other, both starting at the right
    // end of that line.
    EXPECT_EQ(points(DravikPrintFrameCurve(nullptr, nullptr, 4, 2)), (Points {{3.5, 1},
                                                                              {3.5, 0.125},
                                                                              {0.25, 0.125},
                                                                              {0.25, 1},
                                                                              {3.5, 1},
                                                                              {3.5, 1.625},
                                                                              {0.25, 1.625},
                                                                              {0.25, 1}}));
}

}  // namespace
