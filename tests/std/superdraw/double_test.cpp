// Double lines and double polylines driven through the drawing window as the mouse and keys drive
// them: the third step that chooses side and thickness, the side a placed line keeps, explode,
// the chains' mitred corners, and the record of a segment on file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "kernel/basic/iobuf.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "std/superdraw/line/line2.h"
#include "tests/std/superdraw/spd_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

class SpdDouble : public SpdWindow {
protected:
    void TearDown() override
    {
        while (PopBinFile()) { }
        SetBinFileMode(1);
        ResetBinErrorCount();
        ClearBinError();
        RemovePref(kSpdPkg, "DefaultThickness");
        SpdWindow::TearDown();
    }
    static double Thick(const Snapper* s) { return GetRealPropOrZero(s, &spd::thick); }
    static int32_t SideOf(const Snapper* s)
    {
        return HasProp(s, &spd::Adjust) ? static_cast<int32_t>(GetProp(s, &spd::Adjust)) : -1;
    }
    static PointValue Local(const Snapper* o, double x, double y)
    {
        const double c = std::cos(o->rot), s = std::sin(o->rot);
        return MakePoint(o->p.x + x * c - y * s, o->p.y + x * s + y * c);
    }
    // A double line from a to b, then the pointer at c chooses its side and thickness.
    static void DrawLine2(PointValue a, PointValue b, PointValue c)
    {
        Click(a);
        Move(b);
        Click(b);
        Move(c);
        Click(c);
    }
    // A segment made by hand, as a file would bring it.
    static Snapper* Segment(const char* klass, PointValue p, double rot, double length, double t)
    {
        Snapper* s = NewSnapper(Spd(klass), 9);
        AutoInsertObjPlain(s, p);
        FlushGridObj(s);
        SetObjPos(s, p.x, p.y);
        SetObjRot(s, rot);
        PutRealProp(s, &zcs::width, length);
        PutRealProp(s, &spd::thick, t);
        SpdReshape(s);
        PutInGrid(s);
        return s;
    }
    static void PutLink(Snapper* s, Snapper* link, double start, double end)
    {
        PolyLine2Link* r = NewPolyLine2Link(link);
        r->startOffset = start;
        r->endOffset = end;
        PutStructProp(s, &spd::PolyLine2, reinterpret_cast<intptr_t>(r));
        FreeIfNotNull(r);
    }
    static void ExpectPoint(PointValue got, PointValue want, const char* what)
    {
        EXPECT_NEAR(got.x, want.x, 1e-6) << what;
        EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    }
    // The drawn vectors of a shape's graph, in the drawing.
    static std::vector<LineValue> Vectors(Snapper* s)
    {
        std::vector<LineValue> out;
        const Graph* g = GetObjGraph(s);
        if (g && g->kind == kGCollection) g = static_cast<const GCollection*>(g)->first;
        for (; g; g = g->next)
            if (g->kind == kGVector) {
                const auto* v = static_cast<const GVector*>(g);
                out.push_back({Local(s, v->start.x, v->start.y), Local(s, v->end.x, v->end.y)});
            }
        return out;
    }
};

TEST_F(SpdDouble, ADoubleLineDrawnOnTheRightKeepsItsLinesAsTheLeftSide)
{
    // The page's thickness of 0.2; the side step starts with it locked.
    SetSpdDefaultThickness(0.2);
    ASSERT_NE(Choose("Line2", MakePoint(1, 1)), nullptr);
    EXPECT_NEAR(Thick(Cursor()), 0.2, 1e-12) << "the default thickness, no thickness kept yet";
    DrawLine2(MakePoint(1, 1), MakePoint(3, 1), MakePoint(2, 0.8));
    std::vector<Snapper*> placed = Placed("Line2");
    ASSERT_EQ(placed.size(), 1u);
    Snapper* line = placed[0];
    EXPECT_NEAR(Thick(line), 0.2, 1e-6);
    EXPECT_NEAR(Length(line), 2, 1e-6);
    EXPECT_EQ(SideOf(line), 2) << "the class's side: the own one is removed";
    EXPECT_FALSE(HasOwnProp(line, &spd::Adjust));
    ExpectPoint(line->p, MakePoint(1, 0.8), "moved by the thickness to the right");
    // The next double line starts with the thickness kept, which is never saved.
    ASSERT_NE(Cursor(), nullptr);
    EXPECT_NEAR(Thick(Cursor()), 0.2, 1e-6);
    EXPECT_TRUE(IsPropNoSave(&spd::ThickSave));
    // The lines a measure picks: on the base line's extension, on the second line, on neither.
    LineValue at = GetLine2LineAtPoint(line, 5, 0.8);
    ExpectPoint(at.p1, MakePoint(1, 0.8), "base line");
    at = GetLine2LineAtPoint(line, 2, 1);
    ExpectPoint(at.p1, MakePoint(3, 1), "second line, backwards");
    at = GetLine2LineAtPoint(line, 2, 0.9);
    ExpectPoint(at.p2, MakePoint(0, 0), "neither");
    Leave(MakePoint(4, 4));
    // Explode: two lines 0.2 apart, the double line gone.
    auto explode = SpdObjSlot<intptr_t (*)(Snapper*)>(line, kSpdExplode);
    ASSERT_NE(explode, nullptr);
    explode(line);
    FlushUpdates();
    EXPECT_TRUE(Placed("Line2").empty());
    std::vector<Snapper*> lines = Placed("Line");
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[0]->p, MakePoint(1, 0.8), "base start");
    ExpectPoint(End(lines[0]), MakePoint(3, 0.8), "base end");
    ExpectPoint(lines[1]->p, MakePoint(3, 1), "second start");
    ExpectPoint(End(lines[1]), MakePoint(1, 1), "second end");
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdDouble, TheThirdStepChoosesTheSideByPointerKeysOrTypedThickness)
{
    ASSERT_NE(Choose("Line2", MakePoint(1, 1)), nullptr);
    Snapper* line = Cursor();
    Click(MakePoint(1, 1));
    Move(MakePoint(3, 1));
    Click(MakePoint(3, 1));
    ASSERT_EQ(GetShapeState(line), kSpdSecondPlaced);
    // Unlocked thickness: the pointer's distance, its side of the line; at most 1000 m.
    ResetSpdInputLocks();
    struct Case {
        double y, thick;
        int32_t side;
    } cases[] = {{2, 2, 2}, {-2, 2, 1}, {5001, 1000, 2}};
    for (const Case& c : cases) {
        Move(MakePoint(2, 1 + c.y));
        EXPECT_NEAR(Thick(line), c.thick, 1e-6) << c.y;
        EXPECT_EQ(SideOf(line), c.side) << c.y;
    }
    // A typed thickness of 0.3: the pointer only chooses the side, centred near the line.
    UnlockSpdInput(5);
    SetSpdInputValue(5, 0.3);
    LockSpdInput(5);
    for (double y : {0.1, -0.14, 0.14}) {
        Move(MakePoint(2, 1 + y));
        EXPECT_NEAR(Thick(line), 0.3, 1e-9);
        EXPECT_EQ(SideOf(line), 0) << y;
    }
    // Up and Left add one, Right and Down take one, round the three sides.
    const int32_t keys[] = {257, 257, 257, 263, 261, 259};
    const int32_t sides[] = {1, 2, 0, 2, 1, 2};
    for (int i = 0; i < 6; i++) {
        Key(keys[i]);
        EXPECT_EQ(SideOf(line), sides[i]) << i;
    }
    Click(MakePoint(2, 1.3));
    ASSERT_EQ(Placed("Line2").size(), 1u);
    EXPECT_NEAR(Thick(Placed("Line2")[0]), 0.3, 1e-9);
    Leave(MakePoint(4, 4));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

// A chain drawn with the double polyline on each side turns into double polylines whose base
// line is the chain's right-hand line and whose second line the left-hand one, mitred.
TEST_F(SpdDouble, ADoublePolylineBecomesMitredSegmentsOnLeavingTheTool)
{
    const double t = 0.2;
    struct Case {
        double pointerY;  // relative to the first segment
        PointValue base1, base1End, second2Start;
    } cases[] = {
        // Left: the clicked path is the base line, the second line meets inside.
        {0.2, {1, 1}, {3, 1}, {2.8, 1.2}},
        // Right: the clicked path is the second line, the base line goes round the outside.
        {-0.2, {1, 0.8}, {3.2, 0.8}, {3, 1}},
        // Centred: the clicked path runs between them.
        {0.05, {1, 0.9}, {3.1, 0.9}, {2.9, 1.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointerY);
        ASSERT_NE(Choose("PolyLine3", MakePoint(1, 1)), nullptr);
        // A centred chain needs its thickness typed: the pointer then only chooses the side.
        Click(MakePoint(1, 1));
        Move(MakePoint(3, 1));
        Click(MakePoint(3, 1));
        UnlockSpdInput(5);
        SetSpdInputValue(5, t);
        LockSpdInput(5);
        Move(MakePoint(2, 1 + c.pointerY));
        Click(MakePoint(2, 1 + c.pointerY));
        Move(MakePoint(3, 3));
        Click(MakePoint(3, 3));
        Leave(MakePoint(4.5, 4.5));
        FlushDeadpool();
        EXPECT_TRUE(Placed("PolyLine3").empty());
        std::vector<Snapper*> segs = Placed("PolyLine2");
        ASSERT_EQ(segs.size(), 2u);
        std::sort(segs.begin(), segs.end(), [](Snapper* a, Snapper* b) { return a->rot < b->rot; });
        ExpectPoint(segs[0]->p, c.base1, "first base start");
        ExpectPoint(End(segs[0]), c.base1End, "first base end");
        ExpectPoint(segs[1]->p, c.base1End, "the second starts where the first ends");
        EXPECT_NEAR(segs[1]->rot, kPi / 2, 1e-9);
        const PolyLine2Link* r2 = GetPolyLine2Link(segs[1]);
        const PolyLine2Link* r1 = GetPolyLine2Link(segs[0]);
        ASSERT_TRUE(r1 && r2);
        EXPECT_NEAR(r1->endOffset, -r2->startOffset, 1e-9);
        ExpectPoint(Local(segs[1], r2->startOffset, t), c.second2Start, "second line's corner");
        for (Snapper* s : segs) {
            EXPECT_EQ(SideOf(s), 2);
            EXPECT_NEAR(Thick(s), t, 1e-9);
        }
        for (Snapper* s : segs) DeleteSpdObject(s);
        FlushDeadpool();
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdDouble, APolylineCornerIsMitredUnlessTooSharp)
{
    struct Case {
        double turn, t, start;
    } cases[] = {{90, 0.2, 0.2}, {-90, 0.2, -0.2}, {0, 0.2, 0}, {170, 2, 0.5}};
    for (const Case& c : cases) {
        Snapper* a = Segment("PolyLine2", MakePoint(0, 0), 0, 2, c.t);
        Snapper* b = Segment("PolyLine2", MakePoint(2, 0), c.turn * kPi / 180, 2, c.t);
        PutLink(a, a, 0, -0.5);
        PutLink(b, a, 0.5, 0);
        MitrePolyLine2Corner(b);
        EXPECT_NEAR(GetPolyLine2Link(b)->startOffset, c.start, 1e-12) << c.turn;
        EXPECT_NEAR(GetPolyLine2Link(a)->endOffset, -c.start, 1e-12) << c.turn;
        // The drawn second line follows the offsets: shortened, lengthened, or as it was.
        SpdReshape(b);
        bool found = false;
        for (const LineValue& v : Vectors(b))
            found = found || GetDistance(v.p1, Local(b, c.start, c.t)) < 1e-9;
        EXPECT_TRUE(found) << c.turn;
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdDouble, TheSideNormalisedAndTheOldSideFlagConverted)
{
    struct Case {
        int32_t side;
        double y;
    } cases[] = {{0, -0.1}, {1, -0.2}, {2, 0}, {5, -0.1}};
    for (const Case& c : cases) {
        Snapper* s = Segment("Line2", MakePoint(1, 1), kPi / 2, 2, 0.2);
        PutProp(s, &spd::Adjust, c.side);
        NormalizeLine2Side(s);
        // Local y of -t to the right of a line pointing up is +x.
        ExpectPoint(s->p, MakePoint(1 - c.y, 1), std::to_string(c.side).c_str());
        EXPECT_FALSE(HasOwnProp(s, &spd::Adjust));
    }
    // A drawing of the old side flag: clear is the right side, set the left.
    for (int32_t left : {0, 1}) {
        Snapper* s = Segment("Line2", MakePoint(0, 0), 0, 2, 0.2);
        PutProp(s, &spd::LeftThick, left);
        auto verify = SpdObjSlot<intptr_t (*)(Snapper*, int32_t)>(s, kSpdVerifyLoad);
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify(s, 456), 1);
        EXPECT_FALSE(HasOwnProp(s, &spd::LeftThick));
        ExpectPoint(s->p, MakePoint(0, left ? 0 : -0.2), left ? "left" : "right");
    }
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

TEST_F(SpdDouble, TheRecordOnFileInBothByteModes)
{
    const std::string path = (dir() / "record.bin").string();
    for (int mode : {1, 0}) {
        SCOPED_TRACE(mode);
        Snapper* s = Segment("PolyLine2", MakePoint(0, 0), 0, 2, 0.2);
        PutLink(s, s, 0.25, -1e4);
        SetBinFileMode(mode);
        ASSERT_EQ(BinOpen(path.c_str(), "wb"), 1);
        ASSERT_EQ(CallPropSaveMethod(s, &spd::PolyLine2, GetProp(s, &spd::PolyLine2)), 1);
        BinPutReal(std::numeric_limits<double>::quiet_NaN());
        BinPutReal(0);
        ASSERT_EQ(BinClose(), 0);
        ASSERT_EQ(BinOpen(path.c_str(), "rb"), 1);
        intptr_t cell = 0;
        ResetBinErrorCount();
        CallPropLoadMethod(s, &spd::PolyLine2, &cell);
        auto* loaded = reinterpret_cast<PolyLine2Link*>(cell);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->link, nullptr) << "the link is not stored";
        EXPECT_DOUBLE_EQ(loaded->startOffset, 0.25);
        EXPECT_DOUBLE_EQ(loaded->endOffset, -1e4);
        FreeIfNotNull(loaded);
        EXPECT_EQ(BinErrorCount(), 0);
        // Offsets that are no number are refused with an error of the stream.
        cell = 0;
        CallPropLoadMethod(s, &spd::PolyLine2, &cell);
        EXPECT_EQ(cell, 0);
        EXPECT_EQ(BinErrorCount(), 1);
        BinClose();
        ClearBinError();
        ResetBinErrorCount();
    }
    SetBinFileMode(1);
    // Only the 16 bytes of the two offsets are written per record (stream mode).
    Snapper* s = Segment("PolyLine2", MakePoint(0, 0), 0, 2, 0.2);
    PutLink(s, s, 1, 2);
    ASSERT_EQ(BinOpen(path.c_str(), "wb"), 1);
    CallPropSaveMethod(s, &spd::PolyLine2, GetProp(s, &spd::PolyLine2));
    BinClose();
    EXPECT_EQ(std::filesystem::file_size(path), 16u);
    Reports().clear();
}

TEST_F(SpdDouble, ASegmentWithoutItsRecordGetsOneAndExplodes)
{
    Snapper* s = Segment("PolyLine2", MakePoint(0, 0), 0, 2, 0.1);
    RemoveProp(s, &spd::PolyLine2);
    auto loaded = SpdObjSlot<void (*)(Snapper*)>(s, kSpdLoaded);
    ASSERT_NE(loaded, nullptr);
    loaded(s);
    const PolyLine2Link* r = GetPolyLine2Link(s);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->startOffset, 0);
    EXPECT_EQ(r->endOffset, 0);
    // A segment read without its record is a damaged file: told.
    EXPECT_TRUE(HadLoadDamage()) << "a segment read without its record is told";
    RemoveProp(s, &spd::PolyLine2);
    SpdObjSlot<intptr_t (*)(Snapper*)>(s, kSpdExplode)(s);
    FlushUpdates();
    std::vector<Snapper*> lines = Placed("Line");
    ASSERT_EQ(lines.size(), 2u);
    ExpectPoint(lines[1]->p, MakePoint(2, 0.1), "second line from the end");
    ExpectPoint(End(lines[1]), MakePoint(0, 0.1), "to the start");
    // A plain double line keeps no record.
    Snapper* plain = Segment("Line2", MakePoint(0, 0), 0, 2, 0.1);
    PutLink(plain, plain, 0.5, 0.5);
    SpdObjSlot<void (*)(Snapper*)>(plain, kSpdLoaded)(plain);
    EXPECT_FALSE(HasOwnProp(plain, &spd::PolyLine2));
    EXPECT_TRUE(Reports().empty()) << FirstReport();
}

}  // namespace

namespace {

// The typed-input panel of a chain's later segment shows the segment as it follows the pointer,
// the values the status line tells, not those of the segment before.
TEST_F(SpdDouble, TheInputPanelOfALaterSegmentShowsItsOwnValues)
{
    ASSERT_NE(Choose("PolyLine3", MakePoint(1, 1)), nullptr);
    Click(MakePoint(1, 1));
    Move(MakePoint(3, 1));
    Click(MakePoint(3, 1));
    Move(MakePoint(2, 0.8));
    Click(MakePoint(2, 0.8));
    for (PointValue p : {MakePoint(3, 3.5), MakePoint(3, 4.3), MakePoint(4.5, 4)}) {
        Move(p);
        Snapper* segment = Cursor();
        ASSERT_NE(segment, nullptr);
        ASSERT_TRUE(IsSpdInputPanelActive());
        EXPECT_NEAR(GetSpdInputRaw(0), Length(segment), 1e-9) << p.x << " " << p.y;
        EXPECT_NEAR(Length(segment), GetDistance(MakePoint(3, 1), p), 1e-6);
    }
    Leave(MakePoint(6, 6));
}

}  // namespace
