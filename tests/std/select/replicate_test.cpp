// Replicate on the model fixture, the places computed by hand: the Line page's quadrants and
// spacing, lines in the four directions, a circle of four, an arc bent down 3 x 90 degrees, the
// theatre's seats and rows (written out for the python reference, tests/std/select/theatre.py),
// a theatre too shallow for a row, a seat of no width, and the user's clipboard left untouched.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/ui/select.h"
#include "std/common/select/dialogs.h"
#include "std/common/select/replicate.h"
#include "tests/std/select/select_fixture.h"
#include "tests/support/clipboard_text.h"

namespace {

constexpr double kPi = 3.141592653589793;

double Turn(double a) { return std::fmod(std::fmod(a, 2 * kPi) + 2 * kPi, 2 * kPi); }

class ReplicateTest : public SelectTest {
protected:
    // Runs the layout in its frame on the selected source.
    int32_t Run(const std::function<int32_t()>& layout, int32_t theatre = 0)
    {
        const int32_t result = RunReplicateLayout(layout, theatre);
        FlushUpdates();
        return result;
    }

    // The copies (the source first) sorted by their distance from the source.
    std::vector<Snapper*> Copies(Snapper* source)
    {
        std::vector<Snapper*> all = OfClass(box_);
        std::sort(all.begin(), all.end(), [source](Snapper* a, Snapper* b) {
            return GetDistance(a->p, source->p) < GetDistance(b->p, source->p);
        });
        return all;
    }

    static void ExpectAt(Snapper* obj, PointValue p, double rot, const char* what)
    {
        EXPECT_NEAR(obj->p.x, p.x, 1e-6) << what;
        EXPECT_NEAR(obj->p.y, p.y, 1e-6) << what;
        EXPECT_NEAR(Turn(obj->rot), Turn(rot), 1e-6) << what;
    }
};

TEST_F(ReplicateTest, QuadrantsOfTheDirection)
{
    struct Case {
        double degrees;
        int32_t quadrant;
    };
    const Case cases[] = {{45, 0},  {46, 1}, {135, 1}, {136, 2}, {225, 2}, {226, 3},
                          {315, 0}, {0, 0},  {360, 0}, {-1, 0},  {-50, 3}, {-3000, 3}};
    for (const Case& c : cases) EXPECT_EQ(ReplicateQuadrantOf(c.degrees), c.quadrant) << c.degrees;
    EXPECT_EQ(ReplicateQuadrantOfText("90", nullptr), 1);
    EXPECT_EQ(ReplicateQuadrantOfText("Other", "46"), 1);
    EXPECT_EQ(ReplicateQuadrantOfText("Other", "4x6"), -1);
    EXPECT_EQ(ReplicateQuadrantOfText("Other", ""), -1);
}

TEST_F(ReplicateTest, TheThreeSpacingsStayConsistent)
{
    struct Case {
        int32_t mode;
        double value;
        int32_t count, quadrant;
        int32_t answer;
        ReplicateSpacing expected;
    };
    // An object 0.5 wide along the direction.
    const Case cases[] = {
        {0, 2, 5, 0, 1, {2, 1.5, 8.5}},   {2, 4.5, 5, 0, 1, {1, 0.5, 4.5}},
        {1, 1.5, 5, 0, 1, {2, 1.5, 8.5}}, {0, 2, 1, 0, 1, {2, 1.5, 0.5}},
        {2, 4.5, 1, 0, 0, {7, 7, 7}},  // a total with one object: left as it was
        {0, 2, 5, -1, 1, {2, 0, 0}},   // no quadrant: the others show 0
    };
    for (const Case& c : cases) {
        ReplicateSpacing s {7, 7, 7};
        EXPECT_EQ(ComputeReplicateSpacing(c.mode, c.value, 0.5, c.count, c.quadrant, &s), c.answer);
        EXPECT_NEAR(s.toNext, c.expected.toNext, kTol) << c.mode << " " << c.count;
        EXPECT_NEAR(s.gap, c.expected.gap, kTol) << c.mode << " " << c.count;
        EXPECT_NEAR(s.total, c.expected.total, kTol) << c.mode << " " << c.count;
    }
}

TEST_F(ReplicateTest, LinesRunInTheirDirectionsAndLeaveTheClipboard)
{
    ASSERT_TRUE(PutClipboardText("the user's own text"));
    struct Case {
        double degrees;
        double dx, dy;  // the step of copy k, per unit of distance
    };
    const Case cases[] = {{0, 1, 0}, {90, 0, -1}, {180, -1, 0}, {270, 0, 1}};
    for (const Case& c : cases) {
        Snapper* source = Box(20, 20);
        SetSelectObj(source, nullptr);
        const double angle = 2 * kPi - c.degrees * kPi / 180;
        ASSERT_EQ(Run([=] { return ReplicateLine(angle, 2, 3); }), 1);
        const std::vector<Snapper*> all = Copies(source);
        ASSERT_EQ(all.size(), 3u) << c.degrees;
        for (int k = 0; k < 3; k++)
            ExpectAt(all[k], MakePoint(20 + 2 * k * c.dx, 20 + 2 * k * c.dy), 0, "line");
        // Source and copies are one multi-selection.
        Snapper* multi = GetMultiSelectObj();
        ASSERT_NE(multi, nullptr);
        EXPECT_EQ(GetMultiSelectMembers(multi).size(), 3u);
        EXPECT_EQ(IsReplicating(), 0);
        UnmarkAll(GetCurWindow());
        FlushUpdates();
        for (Snapper* o : all) DeleteObjNow(o, 1);
        FlushUpdates();
    }
    EXPECT_EQ(ClipboardText(), "the user's own text");
}

// A layout leaves one redraw queued over all it made and is one undo step: Ctrl+Z takes every
// copy away and leaves the source where it was (as the undo's own objects).
TEST_F(ReplicateTest, ALayoutIsOneRedrawAndOneUndoStep)
{
    Snapper* source = Box(2, 2);
    Join(source, Box(3.5, 2));
    SetSelectObj(source, nullptr);
    FlushUpdates();
    const size_t steps = GetUndoList().size();
    ASSERT_EQ(RunReplicateLayout([] { return ReplicateLine(0, 3, 4); }, 0), 1);
    EXPECT_EQ(CountQueuedRedraws(), 1);
    FlushUpdates();
    ASSERT_EQ(OfClass(box_).size(), 8u);
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    Undo();
    FlushUpdates();
    std::vector<Snapper*> left = OfClass(box_);
    ASSERT_EQ(left.size(), 2u);
    std::sort(left.begin(), left.end(), [](Snapper* a, Snapper* b) { return a->p.x < b->p.x; });
    ExpectAt(left[0], MakePoint(2, 2), 0, "source");
    ExpectAt(left[1], MakePoint(3.5, 2), 0, "source's partner");
}

TEST_F(ReplicateTest, ACircleOfFourAndAnArcBentDown)
{
    Snapper* source = Box(10, 10);
    SetSelectObj(source, nullptr);
    ASSERT_EQ(Run([] { return ReplicateCircle(2, 4); }), 1);
    // The centre lies 2 m beyond the middle of the box's lower edge: (10.5, 13).
    const PointValue centre = MakePoint(10.5, 13);
    std::vector<Snapper*> all = OfClass(box_);
    ASSERT_EQ(all.size(), 4u);
    for (int k = 1; k < 4; k++) {
        const PointValue at = RotatePoint(source->p, centre, k * kPi / 2);
        bool found = false;
        for (Snapper* o : all)
            if (GetDistance(o->p, at) < 1e-6) {
                found = true;
                EXPECT_NEAR(Turn(o->rot), Turn(k * kPi / 2), 1e-6);
            }
        EXPECT_TRUE(found) << k;
    }
    UnmarkAll(GetCurWindow());
    FlushUpdates();
    for (Snapper* o : all)
        if (o != source) DeleteObjNow(o, 1);
    FlushUpdates();
    SetSelectObj(source, nullptr);
    ASSERT_EQ(Run([] { return ReplicateArc(0, 2, 90, 3); }), 1);
    all = OfClass(box_);
    ASSERT_EQ(all.size(), 3u);
    for (double degrees : {45.0, 90.0}) {
        const double a = degrees * kPi / 180;
        const PointValue at = RotatePoint(source->p, centre, a);
        int found = 0;
        for (Snapper* o : all)
            if (GetDistance(o->p, at) < 1e-6 && std::fabs(Turn(o->rot) - a) < 1e-6) found++;
        EXPECT_EQ(found, 1) << degrees;
    }
}

TEST_F(ReplicateTest, TheatreSeatsAndRowsForThePythonReference)
{
    struct Rows {
        double rb, rs, e, g, degrees;
    };
    const Rows runs[] = {{8, 3, 0.2, 0.5, 60}, {12, 4, 0, 1, 90}, {6, 2, 0.5, 0, 120}};
    const std::filesystem::path dir = ZR_SELECT_ARTIFACTS;
    std::filesystem::create_directories(dir);
    FILE* out = std::fopen((dir / "theatre.txt").string().c_str(), "w");
    ASSERT_NE(out, nullptr);
    for (const Rows& r : runs) {
        Snapper* source = Box(30, 30);
        SetSelectObj(source, nullptr);
        ASSERT_EQ(
            Run([=] { return ReplicateTheater(r.rb, r.rs, r.e, r.g, r.degrees * kPi / 180); }, 1),
            1);
        // Every seat is a copy; the source went.
        EXPECT_FALSE(IsFullyAlive(source));
        std::fprintf(out, "run %.9g %.9g %.9g %.9g %.9g 30 30 1 1\n", r.rb, r.rs, r.e, r.g,
                     r.degrees);
        std::vector<Snapper*> seats = OfClass(box_);
        EXPECT_FALSE(seats.empty());
        for (Snapper* s : seats) std::fprintf(out, "seat %.9f %.9f %.9f\n", s->p.x, s->p.y, s->rot);
        UnmarkAll(GetCurWindow());
        FlushUpdates();
        for (Snapper* s : seats) DeleteObjNow(s, 1);
        FlushUpdates();
    }
    std::fclose(out);
}

TEST_F(ReplicateTest, TheatreRowsThatDoNotFitAndSeatsOfNoWidth)
{
    EXPECT_EQ(CountTheaterRows(3.5, 3, 0.5, 1), 0);  // Rb - h = Rs: no row
    EXPECT_EQ(CountTheaterRows(3.51, 3, 0.5, 1), 1);
    EXPECT_EQ(CountTheaterRows(10, 3, 1, 1), 3);  // 3, 5 and 7; 9 is not below 10 - 1
    EXPECT_EQ(CountTheaterRows(5, 3, 0, 0), 1);   // rows that come no farther apart
    const TheaterRowSeats none = GetTheaterRowSeats(3, 0, 0, kPi / 2);
    EXPECT_EQ(none.count, 0);
    const TheaterRowSeats one = GetTheaterRowSeats(10, 1, 0, 0.15);
    EXPECT_EQ(one.count, 1);
    EXPECT_NEAR(one.start, -(0.15 - 2 * std::atan(0.05)) / 2, 1e-12);  // not on the centre line
    Snapper* source = Box(0, 0);
    SetSelectObj(source, nullptr);
    EXPECT_EQ(Run([] { return ReplicateTheater(3.5, 3, 0, 1, kPi / 2); }, 1), 1);
    EXPECT_TRUE(IsFullyAlive(source));  // nothing pasted, the source stays
    EXPECT_EQ(OfClass(box_).size(), 1u);
    EXPECT_EQ(Run([] { return ReplicateTheater(8, 3, 0, 1, 0); }, 1), 1);  // E and A 0: no seats
    EXPECT_EQ(OfClass(box_).size(), 1u);
}

TEST_F(ReplicateTest, NothingSelectedAndCountOneMakeNoCopies)
{
    EXPECT_EQ(Run([] { return ReplicateLine(0, 2, 5); }), 0);
    Snapper* source = Box(0, 0);
    SetSelectObj(source, nullptr);
    EXPECT_EQ(Run([] { return ReplicateLine(0, 2, 1); }), 1);
    EXPECT_EQ(OfClass(box_).size(), 1u);
    EXPECT_FALSE(IsMarked(source));  // a single source passes through the selection unmarked
}

// After the last copy the copies are taken into the selection, which takes a while for many:
// the progress goes on there, and Cancel in it leaves the copies laid out and unselected.
std::vector<int32_t> gStages;
int32_t gCancelAt = -1;

TEST_F(ReplicateTest, TheSelectionAfterTheLastCopyShowsProgressAndTakesCancel)
{
    SetReplicateProgressWatch(
        [](int32_t stage, int32_t done, int32_t) {
            gStages.push_back(stage);
            if (stage == 1 && done == gCancelAt) CancelReplicate();
        },
        1e9);
    for (int32_t cancelAt : {-1, 2}) {
        SCOPED_TRACE(cancelAt);
        gStages.clear();
        gCancelAt = cancelAt;
        const size_t before = OfClass(box_).size();
        Snapper* source = Box(0, 10 * (cancelAt + 2));
        SetSelectObj(source, nullptr);
        EXPECT_EQ(Run([] { return ReplicateLine(0, 2, 5); }), 1);
        EXPECT_EQ(std::count(gStages.begin(), gStages.end(), 0), 4);
        EXPECT_EQ(std::count(gStages.begin(), gStages.end(), 1), cancelAt < 0 ? 5 : cancelAt + 1);
        const std::vector<Snapper*> all = OfClass(box_);
        EXPECT_EQ(all.size(), before + 5);
        for (size_t i = before; i < all.size(); ++i) EXPECT_EQ(IsMarked(all[i]), cancelAt < 0);
        if (CanvasWindow* w = GetCurWindow()) UnmarkAll(w);
    }
    SetReplicateProgressWatch(nullptr, 0);
}

// Cancel while the copies are laid out stops the layout: the copies made stay in their places,
// none selected.
TEST_F(ReplicateTest, CancelWhileLayingOutStopsTheCopies)
{
    SetReplicateProgressWatch(
        [](int32_t stage, int32_t done, int32_t) {
            gStages.push_back(stage);
            if (stage == 0 && done == 1) CancelReplicate();
        },
        1e9);
    gStages.clear();
    const size_t before = OfClass(box_).size();
    SetSelectObj(Box(0, 40), nullptr);
    EXPECT_EQ(Run([] { return ReplicateLine(0, 2, 10); }), 0);
    EXPECT_EQ(std::count(gStages.begin(), gStages.end(), 0), 2);
    EXPECT_EQ(std::count(gStages.begin(), gStages.end(), 1), 0) << "selected after a Cancel";
    const std::vector<Snapper*> all = OfClass(box_);
    EXPECT_EQ(all.size(), before + 1 + 2) << "the source and the two copies made before it";
    // On the source's line, 2 m apart, the copy being made when Cancel came too.
    std::vector<double> xs;
    for (Snapper* b : all) {
        if (std::fabs(b->p.y - 40) > 1e-9) continue;
        xs.push_back(b->p.x);
        EXPECT_FALSE(IsMarked(b));
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<double> {0, 2, 4}));
    if (CanvasWindow* w = GetCurWindow()) UnmarkAll(w);
    SetReplicateProgressWatch(nullptr, 0);
}

}  // namespace
