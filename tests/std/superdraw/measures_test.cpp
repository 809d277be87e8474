// The dimensions and loose arrows of the page, driven through the drawing window as the mouse
// drives them: each arrow kind caught by the nearer end of a line, turned along it, written into
// that end's arrow properties and gone after the drop (undone by one step); the ends of an arc, an
// elliptic arc and a measure; the heads then drawn by the line; line, straight and horizontal
// measures placed by their clicks with the measured length as text, and locked texts kept through a
// refresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/arch/win32/sysdep/pdf/pdfoutput.h"
#include "kernel/arch/win32/sysdep/print/ps.h"
#include "kernel/arch/win32/sysdep/print/psgdi.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/custom/printzoom.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/pkg.h"
#include "kernel/ui/popup/controlpanel/tabs.h"
#include "std/common/print/drawpage.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/spdsyms.h"
#include "tests/std/superdraw/roomaids.h"
#include "tests/std/superdraw/spd_fixture.h"

// In a namespace of its own: the files of the test are compiled together.
namespace spdmeasuretools {

namespace {

constexpr double kPi = 3.141592653589793;

int Count(const Graph* g, int kind)
{
    int n = 0;
    for (; g; g = g->next) {
        if (g->kind == kind) n++;
        if (g->kind == kGCollection) n += Count(static_cast<const GCollection*>(g)->first, kind);
    }
    return n;
}

int32_t IntOr(const Snapper* s, EnumSym sym, int32_t absent)
{
    return HasProp(s, sym) ? static_cast<int32_t>(GetProp(s, sym)) : absent;
}

std::string Text(const Snapper* s)
{
    const char* t = reinterpret_cast<const char*>(GetPropOrNil(s, &zp::Text));
    return t ? t : "";
}

std::string Formatted(double metres, int unit)
{
    char text[255];
    FormatDistUnit(text, sizeof text, metres, unit);
    return text;
}

class SpdMeasures : public SpdWindow {
protected:
    // The measures and arrows are the house page's entries.
    void SetUp() override
    {
        SpdWindow::SetUp();
        BuildPkgToolbox(kSpdHousePkg);
    }
    Snapper* DrawLine(PointValue a, PointValue b)
    {
        if (!Choose("Line", a)) return nullptr;
        Click(a);
        Move(b);
        Click(b);
        Leave(MakePoint(20, 20));
        // The program's update step ends each action's undo step.
        EndUndoStep();
        CommitUndoStep();
        std::vector<Snapper*> lines = Placed("Line");
        return lines.empty() ? nullptr : lines.back();
    }
    // Objects of the arrow classes still in the view, dropped or not.
    static int ArrowsLeft()
    {
        int n = 0;
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && IsSpdInstance("Arrow", obj)) n++;
        return n;
    }
};

struct Kind {
    const char* tool;
    int32_t type;
};
const Kind kKinds[] = {
    {"ArrowOpen90", kArrowOpen90},     {"ArrowOpen15", kArrowOpen15},
    {"ArrowFilled90", kArrowFilled90}, {"ArrowFilled15", kArrowFilled15},
    {"ArrowSlash", kArrowSlash},       {"ArrowCircle", kArrowCircle},
};

}  // namespace

TEST_F(SpdMeasures, EachArrowCatchesTheNearerLineEndTurnsAlongItAndIsGoneAfterItsDrop)
{
    const PointValue a = MakePoint(1, 1), b = MakePoint(3, 1);
    Snapper* line = DrawLine(a, b);
    ASSERT_NE(line, nullptr);
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.tool);
        for (bool atEnd : {true, false}) {
            Snapper* arrow = Choose(k.tool, MakePoint(5, 5));
            ASSERT_NE(arrow, nullptr);
            const double size = GetRealPropOrZero(arrow, &zcs::width);
            EXPECT_GT(size, 0);
            const PointValue end = atEnd ? b : a;
            const PointValue near = MakePoint(end.x + (atEnd ? 0.02 : -0.02), end.y + 0.015);
            Move(near);
            // Caught: it sits on the end, pointing out of the line.
            EXPECT_NEAR(Cursor()->p.x, end.x, 1e-9);
            EXPECT_NEAR(Cursor()->p.y, end.y, 1e-9);
            EXPECT_NEAR(std::remainder(Cursor()->rot - (atEnd ? kPi : 0), 2 * kPi), 0, 1e-9);
            Press(near);
            Release(near);
            Leave(MakePoint(20, 20));
            CommitUndoStep();
            EXPECT_EQ(IntOr(line, atEnd ? &spd::RightArrow : &spd::LeftArrow, -9), k.type);
            EXPECT_NEAR(GetRealPropOrZero(line, atEnd ? &spd::RightArrowSize : &spd::LeftArrowSize),
                        size, 1e-12);
            EXPECT_EQ(ArrowsLeft(), 0) << "the arrow does not stay";
        }
    }
    // The heads are drawn by the line now: two circles of the last kind.
    EXPECT_EQ(Count(GetObjGraph(line), kGCircle), 2);
    // The eraser takes one away; undone, it is back.
    const size_t steps = GetUndoList().size();
    ASSERT_NE(Choose("ArrowEraser", MakePoint(5, 5)), nullptr);
    Move(MakePoint(3.02, 0.99));
    Press(MakePoint(3.02, 0.99));
    Release(MakePoint(3.02, 0.99));
    Leave(MakePoint(20, 20));
    CommitUndoStep();
    EXPECT_EQ(GetUndoList().size(), steps + 1) << "the drop is one undo step";
    EXPECT_EQ(IntOr(line, &spd::RightArrow, -9), kArrowNone);
    EXPECT_EQ(IntOr(line, &spd::LeftArrow, -9), kArrowCircle);
    EXPECT_EQ(Count(GetObjGraph(line), kGCircle), 1);
    Undo();
    FlushDeadpool();
    // Undo puts back the line as it was, as an object of its own.
    const std::vector<Snapper*> back = Placed("Line");
    ASSERT_EQ(back.size(), 1u);
    line = back[0];
    EXPECT_EQ(IntOr(line, &spd::RightArrow, -9), kArrowCircle);
    EXPECT_EQ(Count(GetObjGraph(line), kGCircle), 2) << "drawn again with its head";
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Aligned measures of the line start their extension lines on its ends, so the snap finds
// several owners of one point there, in whatever order the grid gives them: the head still goes
// onto the line's end.
TEST_F(SpdMeasures, AnArrowOnALineEndThatMeasuresStartOnGoesToTheLine)
{
    const PointValue a = MakePoint(1, 1), b = MakePoint(3, 1);
    for (const PointValue side : {MakePoint(2, 0.4), MakePoint(2, 1.6), MakePoint(2, 0.2)}) {
        ASSERT_NE(Choose("StraightMeasure", a), nullptr);
        Click(a);
        Move(b);
        Click(b);
        Move(side);
        Click(side);
        Leave(MakePoint(20, 20));
    }
    ASSERT_EQ(Placed("StraightMeasure").size(), 3u);
    // The line drawn after them: the search meets the measures' ends first.
    Snapper* line = DrawLine(a, b);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(Choose("ArrowFilled15", MakePoint(5, 5)), nullptr);
    const PointValue near = MakePoint(b.x + 0.02, b.y + 0.015);
    Move(near);
    Press(near);
    Release(near);
    Leave(MakePoint(20, 20));
    CommitUndoStep();
    EXPECT_EQ(IntOr(line, &spd::RightArrow, -9), kArrowFilled15);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdMeasures, AnArrowAwayFromEveryEndCatchesNothingAndChangesNothing)
{
    Snapper* line = DrawLine(MakePoint(1, 1), MakePoint(3, 1));
    ASSERT_NE(line, nullptr);
    Snapper* arrow = Choose("ArrowFilled90", MakePoint(5, 5));
    ASSERT_NE(arrow, nullptr);
    // The middle of the line is no end.
    Move(MakePoint(2, 1.01));
    EXPECT_GT(std::fabs(Cursor()->p.x - 1) + std::fabs(Cursor()->p.x - 3), 0.5);
    Press(MakePoint(2, 1.01));
    Release(MakePoint(2, 1.01));
    Leave(MakePoint(20, 20));
    EXPECT_EQ(IntOr(line, &spd::LeftArrow, -1), -1);
    EXPECT_EQ(IntOr(line, &spd::RightArrow, -1), -1);
    EXPECT_EQ(ArrowsLeft(), 0);
}

TEST_F(SpdMeasures, ArrowsGoOnTheEndsOfArcsAndEllipticArcsAndAreBentAlongThem)
{
    // An arc by radius from east to north of (6, 1), and an elliptic arc of radii 2 and 1 turned
    // by 0.3 from its axis A to its axis B about (6, 5).
    const double c = std::cos(0.3), s = std::sin(0.3);
    struct Case {
        const char* klass;
        Snapper* arc;
        PointValue ends[2];
    };
    Case cases[] = {
        {"ArcR", InsertArcR(MakePoint(6, 1), 1, 0, kPi / 2, nullptr), {{7, 1}, {6, 2}}},
        {"EArcR",
         CreateEArcR(MakePoint(6, 5), 2, 1, 0.3, 0, kPi / 2, nullptr),
         {{6 + 2 * c, 5 + 2 * s}, {6 - s, 5 + c}}},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.klass);
        ASSERT_NE(k.arc, nullptr);
        const int before = Count(GetObjGraph(k.arc), kGPath);
        for (PointValue end : k.ends) {
            ASSERT_NE(Choose("ArrowFilled15", MakePoint(12, 12)), nullptr);
            const PointValue near = MakePoint(end.x + 0.015, end.y + 0.01);
            Move(near);
            EXPECT_NEAR(Cursor()->p.x, end.x, 1e-9);
            EXPECT_NEAR(Cursor()->p.y, end.y, 1e-9);
            Press(near);
            Release(near);
            Leave(MakePoint(20, 20));
            CommitUndoStep();
        }
        std::vector<Snapper*> placed = Placed(k.klass);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(IntOr(placed[0], &spd::LeftArrow, -1), kArrowFilled15);
        EXPECT_EQ(IntOr(placed[0], &spd::RightArrow, -1), kArrowFilled15);
        EXPECT_GT(GetRealPropOrZero(placed[0], &spd::LeftArrowSize), 0);
        // Each head is one filled path bent along the curve.
        EXPECT_EQ(Count(GetObjGraph(placed[0]), kGPath), before + 2);
    }
    EXPECT_EQ(ArrowsLeft(), 0);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdMeasures, ALineMeasureOfTwoClicksShowsItsLengthAndTakesAnArrow)
{
    const PointValue a = MakePoint(1, 2), b = MakePoint(3.5, 2);
    ASSERT_NE(Choose("LineMeasure", a), nullptr);
    Click(a);
    Move(b);
    Click(b);
    Leave(MakePoint(20, 20));
    std::vector<Snapper*> placed = Placed("LineMeasure");
    ASSERT_EQ(placed.size(), 1u);
    Snapper* m = placed[0];
    EXPECT_NEAR(GetRealPropOrZero(m, &zcs::width), 2.5, 1e-6);
    EXPECT_EQ(Text(m), Formatted(2.5, IntOr(m, &spd::showUnit, 0)));
    EXPECT_GE(Count(GetObjGraph(m), kGRText), 1) << "the text is drawn";
    // The filled narrow heads at both ends, by default.
    EXPECT_EQ(Count(GetObjGraph(m), kGPath), 2);
    // An open arrow dropped on its end replaces that head.
    ASSERT_NE(Choose("ArrowOpen90", MakePoint(9, 9)), nullptr);
    Move(MakePoint(3.52, 2.01));
    Press(MakePoint(3.52, 2.01));
    Release(MakePoint(3.52, 2.01));
    Leave(MakePoint(20, 20));
    EXPECT_EQ(IntOr(m, &spd::RightArrow, -9), kArrowOpen90);
    EXPECT_EQ(Count(GetObjGraph(m), kGPath), 1);
    // A locked text stays through a refresh; an unlocked one is written again.
    PutStrProp(m, &zp::Text, "kept");
    PutProp(m, &spd::LockText, 1);
    RefreshMeasureTexts();
    EXPECT_EQ(Text(m), "kept");
    PutProp(m, &spd::LockText, 0);
    // The control panel's "Update measurements" reaches them through its hook.
    ASSERT_NE(GetControlPanelHooks().UpdateMeasures, nullptr);
    GetControlPanelHooks().UpdateMeasures();
    EXPECT_EQ(Text(m), Formatted(2.5, IntOr(m, &spd::showUnit, 0)));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdMeasures, StraightAndHorizontalMeasuresTakeThreeClicksAndMeasureAlongTheirLine)
{
    struct Case {
        const char* tool;
        PointValue a, b, c;
        double length;  // along the measure's line
        double rot;
    };
    const Case cases[] = {
        // Aligned: the distance of the points, the line turned along them.
        {"StraightMeasure", {1, 1}, {4, 5}, {1.5, 6}, 5, std::atan2(4, 3)},
        // Horizontal: the difference in x only.
        {"HorizontalMeasure", {1, 1}, {3.5, 2}, {2, 3.5}, 2.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ASSERT_NE(Choose(c.tool, c.a), nullptr);
        Click(c.a);
        Move(c.b);
        Click(c.b);
        Move(c.c);
        Click(c.c);
        Leave(MakePoint(20, 20));
        std::vector<Snapper*> placed = Placed(c.tool);
        ASSERT_EQ(placed.size(), 1u);
        Snapper* m = placed[0];
        EXPECT_NEAR(std::fabs(GetRealPropOrZero(m, &zcs::width)), c.length, 1e-6);
        EXPECT_NEAR(std::remainder(m->rot - c.rot, kPi), 0, 1e-6);
        EXPECT_EQ(Text(m), Formatted(c.length, IntOr(m, &spd::showUnit, 0)));
        // Its line lies off the measured points, at least the minimum offset.
        EXPECT_GT(std::fabs(GetRealPropOrZero(m, &spd::MeasureLeftD)), 0);
        EXPECT_GE(Count(GetObjGraph(m), kGVector), 3) << "line and two extension lines";
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdMeasures, TheDimensionLineKeepsItsMinimumOffsetAtEachScale)
{
    // The third click right beside the measured points: the line never comes nearer to them
    // than 0.16 m at 1:50, scaled with the drawing (3.2 mm at 1:1, 3.2 m at 1:1000).
    for (double scale : {1.0, 50.0, 1000.0}) {
        SCOPED_TRACE(scale);
        SetDrawingScale(scale);
        // The points lie further apart than the snapping reaches, which grows with the scale.
        const double length = 0.05 * scale + 2;
        const PointValue a = MakePoint(1, 1), b = MakePoint(1 + length, 1);
        ASSERT_NE(Choose("HorizontalMeasure", a), nullptr);
        Click(a);
        Move(b);
        Click(b);
        Snapper* m = Cursor();
        ASSERT_NE(m, nullptr);
        const double distance = std::fabs(GetRealPropOrZero(m, &spd::MeasureLeftD));
        const PointValue c = MakePoint(1 + length / 2, 1 - 1e-3);
        Move(c);
        Click(c);
        Leave(MakePoint(20, 20));
        std::vector<Snapper*> placed = Placed("HorizontalMeasure");
        ASSERT_EQ(placed.size(), 1u);
        const double least = 0.16 / 50 * scale;
        const double left = GetRealPropOrZero(placed[0], &spd::MeasureLeftD);
        const double right = GetRealPropOrZero(placed[0], &spd::MeasureRightD);
        EXPECT_GE(std::fabs(left), least - 1e-9);
        EXPECT_NEAR(left, right, 1e-9) << "parallel to the measured points";
        // Where the minimum is more than the step's distance, the line is pushed out to it.
        if (least > distance) {
            EXPECT_GT(std::fabs(left), distance) << "pushed out";
        }
        EXPECT_NEAR(GetRealPropOrZero(placed[0], &zcs::width), length, 1e-6);
        RemoveFromAllViews(placed[0]);
        DeleteSnapper(placed[0]);
        FlushDeadpool();
    }
    SetDrawingScale(50);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// Placed measures of every straight kind in each of the nine units, in English and German
// separators, after the control panel's update: each text written to
// artifacts/superdraw-measure-texts.txt, which measuretextref.py recomputes from the unit rules.
// Locked texts stay; the sign never shows.
TEST_F(SpdMeasures, TextsInEveryUnitFollowTheUpdateAndLockedOnesStay)
{
    ASSERT_EQ(LoadLangMetricsSettings("default"), 1);
    const char* kinds[] = {"LineMeasure", "StraightMeasure", "HorizontalMeasure",
                           "VerticalMeasure"};
    std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
    FILE* dump =
        std::fopen((std::string(ZR_SPD_ARTIFACTS) + "/superdraw-measure-texts.txt").c_str(), "w");
    ASSERT_NE(dump, nullptr);
    int lines = 0;
    for (const char* language : {"english", "german"}) {
        const std::string res =
            std::string(ZR_SHIPPED_HOME) + "/zrdat/language/" + language + "/decimal.res";
        ASSERT_EQ(LoadDecimalSettingsAs(res.c_str(), language), 1) << res;
        std::vector<Snapper*> placed;
        struct Row {
            Snapper* m;
            int unit;
            const char* distance;
            int show, locked;
        };
        std::vector<Row> rows;
        for (int unit = 1; unit <= 9; unit++)
            for (const char* distance : {"0.0005", "1.2345", "999.9", "-1.2345"})
                for (int show : {0, 1})
                    for (int locked : {0, 1}) {
                        if (locked && (show || unit % 3 != 0)) continue;
                        Snapper* m = NewSnapper(Spd(kinds[rows.size() % 4]), 9);
                        ASSERT_NE(m, nullptr);
                        PutProp(m, &zcp::dropped, 1);
                        PutProp(m, &spd::showUnit, show);
                        PutProp(m, &spd::LockText, locked);
                        PutStrProp(m, &zp::Text, "kept");
                        PutRealProp(m, &zcs::width, std::atof(distance));
                        InsertAndShow(GetCurView(), m, MakePoint(1 + rows.size() % 10, 1), 0);
                        rows.push_back({m, unit, distance, show, locked});
                    }
        // The unit chosen in the control panel, then its update button: every text follows.
        for (int unit = 1; unit <= 9; unit++) {
            SetDistUnit(unit);
            GetControlPanelHooks().UpdateMeasures();
            for (const Row& r : rows)
                if (r.unit == unit) {
                    std::fprintf(dump, "%d\t%d\t%d\t%s\t%d\t%d\t%s\n", GetDecimalChar(),
                                 GetGroupChar(), unit, r.distance, r.show, r.locked,
                                 Text(r.m).c_str());
                    lines++;
                }
        }
        // The German numbers carry their comma, the English ones their point.
        SetDistUnit(kUnitMetre);
        GetControlPanelHooks().UpdateMeasures();
        EXPECT_EQ(Text(rows[2].m), std::strcmp(language, "german") == 0 ? "1,234" : "1.234");
        for (const Row& r : rows) {
            RemoveFromAllViews(r.m);
            DeleteSnapper(r.m);
        }
        FlushDeadpool();
    }
    std::fclose(dump);
    EXPECT_GT(lines, 9 * 4 * 2);
    FreeDecimalCache();
    FreeMetricsCache();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A straight measure of a drawing older than version 313 kept its dimension line's offset as a
// depth and its slant as an angle: read at 312 they become the two offsets of the line along the
// measured direction; at 313 the measure is as saved.
TEST_F(SpdMeasures, OldStraightMeasuresBecomeOffsetsWhenReadBelowVersion313)
{
    const double rot = 0.3, slant = kPi / 6, width = 2, depth = 0.5;
    for (int32_t version : {312, 313}) {
        SCOPED_TRACE(version);
        Snapper* m = NewSnapper(Spd("StraightMeasure"), 9);
        ASSERT_NE(m, nullptr);
        PutProp(m, &zcp::dropped, 1);
        PutRealProp(m, &zcs::width, width);
        PutRealProp(m, &zcs::depth, depth);
        PutRealProp(m, &spd::angle, slant);
        PutRealProp(m, &spd::MeasureLeftD, 0.25);
        PutRealProp(m, &spd::MeasureRightD, 0.25);
        InsertAndShow(GetCurView(), m, MakePoint(2, 1), rot);
        auto verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(m, kSpdVerifyLoad);
        ASSERT_NE(verify, nullptr);
        verify(m, version);
        if (version == 313) {
            EXPECT_NEAR(GetRealPropOrZero(m, &zcs::width), width, 1e-12);
            EXPECT_NEAR(GetRealPropOrZero(m, &spd::MeasureLeftD), 0.25, 1e-12);
            EXPECT_TRUE(HasOwnProp(m, &zcs::depth));
            EXPECT_NEAR(m->p.x, 2, 1e-12);
            EXPECT_NEAR(m->rot, rot, 1e-12);
        } else {
            // The old line ran along rot + slant at the depth off the start; the new frame lies
            // on that line, its length the measured points' distance along it.
            EXPECT_FALSE(HasOwnProp(m, &zcs::depth));
            EXPECT_FALSE(HasOwnProp(m, &spd::angle));
            EXPECT_NEAR(m->rot, rot + slant, 1e-12);
            EXPECT_NEAR(GetRealPropOrZero(m, &zcs::width), width * std::cos(slant), 1e-12);
            EXPECT_NEAR(GetRealPropOrZero(m, &spd::MeasureLeftD), depth, 1e-12);
            EXPECT_NEAR(GetRealPropOrZero(m, &spd::MeasureRightD), width * std::sin(slant) + depth,
                        1e-12);
            EXPECT_NEAR(m->p.x, 2 + depth * std::cos(rot + slant + kPi / 2), 1e-12);
            EXPECT_NEAR(m->p.y, 1 + depth * std::sin(rot + slant + kPi / 2), 1e-12);
            EXPECT_NEAR(GetRealPropOrZero(m, &spd::MeasureGap), 0, 1e-12);
        }
        RemoveFromAllViews(m);
        DeleteSnapper(m);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A line measure read from a drawing older than version 457 (the saved file's version word
// changed) has attach points for the loose arrows of that time at its two ends; read at 457 it
// has none, and once read it loses them at its next rebuild.
TEST_F(SpdMeasures, LineMeasuresOfDrawingsBelowVersion457TakeLooseArrowsAtTheirEnds)
{
    Snapper* m = NewSnapper(Spd("LineMeasure"), 9);
    ASSERT_NE(m, nullptr);
    PutProp(m, &zcp::dropped, 1);
    PutRealProp(m, &zcs::width, 1.5);
    InsertAndShow(GetCurView(), m, MakePoint(3, 2), 0);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "spd-measure-version.zr";
    ASSERT_EQ(SaveDrawingFile(path.string().c_str(), 1), 1);
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GE(bytes.size(), 4u);
    const auto word = [&](int32_t v) {
        return std::string {char(v >> 24), char((v >> 16) & 0xFF), char((v >> 8) & 0xFF),
                            char(v & 0xFF)};
    };
    ASSERT_EQ(bytes.substr(0, 4), word(GetDrawingFileVersion())) << "the version word";
    for (int32_t version : {456, 457}) {
        SCOPED_TRACE(version);
        bytes.replace(0, 4, word(version));
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        ClearDrawing();
        FlushDeadpool();
        ASSERT_EQ(LoadDrawingFile(path.string().c_str(), 0), kLoadOk);
        std::vector<Snapper*> read = Placed("LineMeasure");
        ASSERT_EQ(read.size(), 1u);
        std::vector<std::pair<EnumSym, PointValue>> ends;
        for (Attach* a = GetObjAttaches(read[0]); a; a = a->next)
            ends.push_back({GetAttachName(a), GetAttachPointPos(a)});
        if (version == 457) {
            EXPECT_TRUE(ends.empty());
            continue;
        }
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[0].first, &zn::left);
        EXPECT_TRUE(IsSamePoint(ends[0].second, MakePoint(0, 0)));
        EXPECT_EQ(ends[1].first, &zn::right);
        EXPECT_TRUE(IsSamePoint(ends[1].second, MakePoint(1.5, 0)));
        RebuildMeasure(read[0]);
        EXPECT_EQ(GetObjAttaches(read[0]), nullptr) << "gone once read";
    }
    std::filesystem::remove(path);
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The shipped measured room: the windows sample's room of 6 by 4 m with its arc bay, given a
// dimension of every kind (a line measure across it, aligned, horizontal and vertical measures
// of its walls and a window, the angle of the bay at its centre and of a corner, the bay's
// radius, a chain of three along the wall with the divided window) and each arrow kind on their
// ends; and the drawing aids of roomaids.h. Saved and opened again every measure is where it was
// with its texts and every aid as it was, and so in the shipped file (ZR_WRITE_SPD_MEASURES
// writes it).
TEST_F(SpdMeasures, TheMeasuredRoomSampleSavedAndOpened)
{
    ASSERT_EQ(LoadLangMetricsSettings("default"), 1);
    SetDistUnit(kUnitMillimetre);
    const std::filesystem::path home(ZR_SHIPPED_HOME);
    ASSERT_EQ(LoadDrawingFile((home / "std/samples/windows.zr").string().c_str(), 0), kLoadOk);
    auto put = [](const char* kind, PointValue at, double rot, double width, double side) {
        Snapper* m = NewSnapper(Spd(kind), 9);
        if (!m) return m;
        PutProp(m, &zcp::dropped, 1);
        PutRealProp(m, &zcs::width, width);
        PutRealProp(m, &spd::MeasureLeftD, side);
        PutRealProp(m, &spd::MeasureRightD, side);
        InsertAndShow(GetCurView(), m, at, rot);
        return m;
    };
    auto arrows = [](Snapper* m, int32_t left, int32_t right) {
        PutProp(m, &spd::LeftArrow, left);
        PutProp(m, &spd::RightArrow, right);
    };
    Snapper* diagonal = put("LineMeasure", MakePoint(0, 0), std::atan2(4, 6), std::sqrt(52), 0);
    Snapper* top = put("HorizontalMeasure", MakePoint(0, 4.6), 0, 6, 0.6);
    Snapper* left = put("VerticalMeasure", MakePoint(-0.6, 0), kPi / 2, 4, 0.6);
    Snapper* window = put("StraightMeasure", MakePoint(3.5, 4.3), 0, 1, 0.3);
    ASSERT_TRUE(diagonal && top && left && window);
    arrows(diagonal, kArrowOpen90, kArrowOpen15);
    arrows(top, kArrowFilled90, kArrowFilled15);
    arrows(left, kArrowSlash, kArrowCircle);
    arrows(window, kArrowNone, kArrowFilled15);
    // The bay's angle at its centre, from the arc's lower end round to its upper one; a corner's.
    for (const auto& [kind, at, rot, a2, r] :
         {std::tuple {"AngleMeasure", MakePoint(6, 2), -kPi / 2, kPi, 0.5},
          std::tuple {"TwoStepAngleMeasure", MakePoint(0, 0), 0.0, kPi / 2, 0.4}}) {
        Snapper* a = put(kind, at, rot, 0, 0);
        ASSERT_NE(a, nullptr) << kind;
        PutRealProp(a, &spd::ArcA1, 0);
        PutRealProp(a, &spd::ArcA2, a2);
        PutRealProp(a, &spd::ArcR, r);
        // As the two-step tool turns its text, which runs along the corner's outer bisector.
        if (rot == 0.0) PutProp(a, &spd::UpSideDown, 1);
        RebuildMeasure(a);
    }
    // The radius measure on the bay's outline, its radius taken from the arc there.
    const std::vector<Snapper*> bay = Placed("ArcR2");
    ASSERT_EQ(bay.size(), 1u);
    const PointValue on = GetPolarPoint(MakePoint(6, 2), 0.4, 1.5);
    Snapper* radius = put("RadiusMeasure", on, 0.4 + kPi / 2, 0, 0);
    ASSERT_NE(radius, nullptr);
    PutRealProp(radius, &zcp::radius, GetMeasuredRadiusOf(bay[0], on));
    // The chain below the bottom wall: to the divided window, across it, on to the corner.
    Snapper* previous = nullptr;
    double x = 0;
    for (double length : {0.8, 1.2, 4.0}) {
        Snapper* m = put("ContinuousMeasure", MakePoint(x, -0.6), 0, length, -0.6);
        ASSERT_NE(m, nullptr);
        PutProp(m, &spd::BaseLine, previous ? 0 : 1);
        if (previous) {
            for (Snap* s = GetObjSnaps(m); s; s = s->next)
                if (GetSnapName(s) == &spdzn::continMeasure) s->saveGroup = &spdzg::continMeasure;
            ConnectBoth(m, previous, kPi, &spdzg::continMeasure);
        }
        previous = m;
        x += length;
    }
    RefreshMeasureTexts();
    ASSERT_TRUE(spdroomaids::AddRoomAids());
    const std::vector<std::string> aids = spdroomaids::DescribeRoomAids();
    ASSERT_EQ(aids.size(), size_t(spdroomaids::kBorderLines + spdroomaids::kBorderArcs +
                                  spdroomaids::kGrids + spdroomaids::kWallCopies))
        << ::testing::PrintToString(aids);
    auto measures = [] {
        std::vector<std::string> out;
        for (Snapper* obj : ViewOrder(GetCurView()))
            if (IsFullyAlive(obj) && IsSpdInstance("Measure", obj)) {
                char line[300];
                std::snprintf(line, sizeof line, "%s %.6f %.6f %.6f %.6f %s | %s | %d %d",
                              ObjClass(obj)->name, obj->p.x, obj->p.y, obj->rot,
                              GetRealPropOrZero(obj, &zcs::width), Text(obj).c_str(),
                              reinterpret_cast<const char*>(GetPropOrNil(obj, &spd::AccText))
                                  ? reinterpret_cast<const char*>(GetPropOrNil(obj, &spd::AccText))
                                  : "",
                              IntOr(obj, &spd::LeftArrow, 9), IntOr(obj, &spd::RightArrow, 9));
                out.push_back(line);
            }
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> drawn = measures();
    ASSERT_EQ(drawn.size(), 10u) << ::testing::PrintToString(drawn);
    std::string joined;
    for (const std::string& line : drawn) joined += line + "\n";
    for (const char* text : {"7211 mm", "6000 mm", "4000 mm", "1000 mm", "180.00\xb0", "90.00\xb0",
                             "R1500 mm", "800 mm", "1200 mm", "2000 mm"})
        EXPECT_NE(joined.find(text), std::string::npos) << text << " in " << joined;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "spd-measured-room.zr";
    ASSERT_TRUE(SaveDrawing(path.string().c_str(), 0, 0, 0, 0, nullptr));
    if (const char* out = std::getenv("ZR_WRITE_SPD_MEASURES")) {
        ASSERT_TRUE(SaveDrawing(out, 0, 0, 0, 0, nullptr)) << out;
    }
    for (const std::filesystem::path& file : {path, home / "std/samples/measured-room.zr"}) {
        SCOPED_TRACE(file.string());
        ClearDrawing();
        FlushDeadpool();
        ASSERT_EQ(LoadDrawingFile(file.string().c_str(), 0), kLoadOk);
        EXPECT_FALSE(HadLoadDamage());
        EXPECT_EQ(measures(), drawn);
        EXPECT_EQ(spdroomaids::DescribeRoomAids(), aids);
        EXPECT_EQ(GetContinuousChain(Placed("ContinuousMeasure")[0]).size(), 3u);
    }
    std::filesystem::remove(path);
    ClearDrawing();
    FlushDeadpool();
    FreeMetricsCache();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// The shipped measured room printed onto an A4 page of a PDF file at 1:50 and at 1:100, its
// measures rebuilt for each print's scale: artifacts/superdraw-measured-room-50.pdf and -100.pdf,
// which measuredroom_pdf.py reads (every text shown, one text height on paper at both scales).
TEST_F(SpdMeasures, TheMeasuredRoomPrintedAtTwoScales)
{
    ASSERT_EQ(LoadLangMetricsSettings("default"), 1);
    SetDistUnit(kUnitMillimetre);
    const std::filesystem::path home(ZR_SHIPPED_HOME);
    ASSERT_EQ(LoadDrawingFile((home / "std/samples/measured-room.zr").string().c_str(), 0),
              kLoadOk);
    RefreshMeasureTexts();
    // The room and its dimensions in the middle of the view, which the page shows.
    ZoomToRectNoUndo(MakeRect(-1.5, -1.5, 10, 7.5));
    std::filesystem::create_directories(ZR_SPD_ARTIFACTS);
    for (int scale : {50, 100}) {
        SCOPED_TRACE(scale);
        const std::string path = std::string(ZR_SPD_ARTIFACTS) + "/superdraw-measured-room-" +
                                 std::to_string(scale) + ".pdf";
        std::filesystem::remove(path);
        ASSERT_TRUE(ZrPdfOpen(path.c_str(), 0));
        const double a4w = 210 / 25.4 * 72, a4h = 297 / 25.4 * 72;
        ZrPdfSetRealPageSize(a4w, a4h);
        ZrPdfSetPageWidth(a4w);
        ZrPdfSetPageHeight(a4h);
        ZrPdfSetPageMargins(0, 0);
        // As the print-out's PDF layer sets its page up, at the drawing scale of the print.
        PixWindowRec* px = ZrPdfNewPixWindow();
        ASSERT_NE(px, nullptr);
        InitPss(px);
        PssGdiSetTwipsMapping(px);
        PkgObject* std = GetPkg("StdCommon");
        ASSERT_NE(std, nullptr);
        PutProp(std, &cCurPkgSym::scale, scale);
        ZrPdfBeginPage();
        PrintDrawingPage(std, px, nullptr);
        ZrPdfEndPage();
        FreePss();
        ZrPdfDeletePixWindow(px);
        EXPECT_EQ(ZrPdfCloseCountPages(), 1);
        EXPECT_GT(std::filesystem::file_size(path), 1000u);
    }
    ClearDrawing();
    FlushDeadpool();
    FreeMetricsCache();
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdMeasures, TheMeasureToolsGreyOutWhileTheViewMenuHidesMeasures)
{
    auto active = [](const char* tool) {
        int32_t on = -1;
        char reason[400] = "";
        DeleteGraph(MakeSelectShape(kSpdHousePkg, kSpdPkg, tool, &on, reason));
        return on;
    };
    const char* tools[] = {"LineMeasure",     "StraightMeasure",  "HorizontalMeasure",
                           "VerticalMeasure", "AngleMeasure",     "TwoStepAngleMeasure",
                           "RadiusMeasure",   "ContinuousMeasure"};
    for (const char* tool : tools) EXPECT_EQ(active(tool), 1) << tool;
    SetMeasurePartsVisible(0);
    for (const char* tool : tools) EXPECT_EQ(active(tool), 0) << tool;
    // The arrows follow the line parts, not the measures.
    EXPECT_EQ(active("ArrowFilled15"), 1);
    SetMeasurePartsVisible(1);
    for (const char* tool : tools) EXPECT_EQ(active(tool), 1) << tool;
}

}  // namespace spdmeasuretools
