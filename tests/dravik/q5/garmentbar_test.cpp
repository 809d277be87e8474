// The garment bar in sections of the hidden drawing: the two-pass snap that takes the distance
// between the facing uprights where the width table has a row for it, or refuses; the upright of
// a wall-hung end refused; the width on a straight shelf; the article key of the bar's width row;
// the same for the bar on brackets, which is refused at a wall end at once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dravik/q5/acc/garmentbar.h"
#include "dravik/q5/acc/garmentbar2.h"
#include "dravik/q5/init.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "std/common/classkit.h"
#include "tests/dravik/q5/cabinet_fixture.h"

namespace {

// Runs the real drag-snap step of two garment bar classes against small tables written for the
// test, and checks what the bar ends up with. That step is taken from slot 47 of the class, while
// the neighbouring slots for animating (14) and refusing (48) are swapped for recorders that
// report through gDrive. The animate recorder calls the snap step again, so one direct call from a
// test plays a whole drag by recursion. Slots belong to the class and not to one bar, so they must
// be saved before the swap and put back when the test ends.
constexpr double kTol = 1e-9;
typedef int32_t (*DoSnapFn)(Snapper*, PointValue, const SnapAngle*);

// Gives each test a database of its own, so the accepted widths and article numbers depend on
// nothing but kCatalogue.
class Q5GarmentBar : public Q5CabinetTest {
protected:
    void SetUp() override
    {
        Q5CabinetTest::SetUp();
        // Drops the tables loaded so far before the test's own are opened, so that no other width
        // or article rows can answer a lookup.
        FreeAllDbs();
        const std::string db = (dir() / "bars.db").string();
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete when OpenDataBase reads it.
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
    }
    // Widths are in thousandths of the drawing's unit, and a row's code reappears in the article
    // key. A width of 0.85 is 850, which lies in 845 to 855 and gives code 85, found again in "Q5
    // GarmentBarW85Chrome" with article 497.085.60.
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 4)\n"
        " (TUPLES\n"
        "  (\"Q5 GarmentBarW46Chrome\" \"497.046.60\" \"G46\" \"5007\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GarmentBarW85Chrome\" \"497.085.60\" \"G85\" \"5009\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor GarmentBar2W46Chrome\" \"441.046.31\" \"S46\" \"1406\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor GarmentBar2W47Chrome\" \"441.047.31\" \"S47\" \"1407\" 1 \"\" \"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE GarmentBarLookupTable)\n (SCHEMA ((STR key)\n (INT minwidth)\n (INT maxwidth)\n"
        " (STR code)))\n (SIZE 2)\n (TUPLES\n  (\"01\" 455 465 \"46\")\n"
        "  (\"03\" 845 855 \"85\")))\n\n"
        // Rows 02 and 03 both hold 465: the later one in key order gives the code.
        "((TABLE GarmentBar2LookupTable)\n (SCHEMA ((STR key)\n (INT minwidth)\n (INT maxwidth)\n"
        " (STR code)))\n (SIZE 3)\n (TUPLES\n  (\"02\" 455 465 \"46\")\n"
        "  (\"01\" 300 310 \"31\")\n  (\"03\" 465 475 \"47\")))\n";
};

// The test's drag step: each animate records its point and offers the same place again.
struct Drive {
    SnapAngle placement {};
    // Must be set before DriveAnimate can run. The straight shelf test leaves it null because it
    // replaces only the refusal slot.
    DoSnapFn doSnap = nullptr;
    std::vector<PointValue> animated, refused;
};
// The slot functions are plain function pointers with no room for context, so they reach the
// current case through this global. Each case points it at its own Drive before the snap step is
// called.
Drive* gDrive = nullptr;
void DriveAnimate(Snapper* obj, PointValue p)
{
    // Recorded before the nested call, so the size of the list is the number of passes that got as
    // far as animating.
    gDrive->animated.push_back(p);
    if (gDrive->placement.snap)
        gDrive->placement.snap = FindSnap(obj, GetSnapName(gDrive->placement.snap));
    // Recursion ends only when the snap step returns without animating again, by accepting or by
    // refusing.
    gDrive->doSnap(obj, p, &gDrive->placement);
}
void DriveDontSnap(Snapper*, PointValue p) { gDrive->refused.push_back(p); }

// Each case calls the step once. The first pass animates, and DriveAnimate starts the second,
// which takes the width or refuses.
TEST_F(Q5GarmentBar, TheSecondPassTakesTheCompartmentWidthOfARowOrRefuses)
{
    SnapperClass* klass = Class("GarmentBar");
    ASSERT_NE(klass, nullptr);
    struct Slots {
        SnapperMethod* slots;
        SnapperMethod animate, dontSnap;
        // Runs on a failed ASSERT too, which returns from the test early; otherwise the recorders
        // would stay in the class for later tests.
        ~Slots()
        {
            slots[14] = animate;
            slots[48] = dontSnap;
        }
    } kept {ClassSlots(klass), ClassSlots(klass)[14], ClassSlots(klass)[48]};
    const DoSnapFn doSnap = reinterpret_cast<DoSnapFn>(ClassSlots(klass)[47]);
    ASSERT_NE(doSnap, nullptr);
    // The swap comes after kept has copied the old entries. Slot 47 is left alone, so the code
    // under test is the class's own.
    ClassSlots(klass)[14] = reinterpret_cast<SnapperMethod>(&DriveAnimate);
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    const struct Case {
        double width, depth;
        int32_t leftWall;
        bool snaps;
        // A refused bar is expected to keep width 0.485 and a snap difference of 0, whatever the
        // section measures.
        double newWidth, diff;
        const char* article;  // of the bar afterwards; null: none
        bool namesBay;        // the refusal names the bays the bar spans
    } cases[] = {
        {0.46, 0.383, 0, true, 0.46, 0.2205, "497.046.60", false},
        {0.85, 0.383, 0, true, 0.85, 0.2205, "497.085.60", false},
        {0.85, 0.52, 0, true, 0.85, 0.1405, "497.085.60", false},
        {0.65, 0.383, 0, false, 0.485, 0, nullptr, true},  // no row holds 650
        {1.04, 0.383, 0, false, 0.485, 0, nullptr, true},
        // The left end on a wall: its upright is not taken, the bar never reaches the second
        // pass.
        {0.85, 0.383, 1, false, 0.485, 0, nullptr, false},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.depth);
        SCOPED_TRACE(c.leftWall);
        Drive drive;
        drive.doSnap = doSnap;
        gDrive = &drive;
        Snapper* bar = Make(klass, 0, 0, 0, 4);
        ASSERT_NE(bar, nullptr);
        ReshapeObj(bar);
        const Bay bay = Section(x, c.width, c.depth);
        PutProp(bay.plan, &DravikProp::LeftIsWand, c.leftWall);
        // Sections of earlier cases stay in the drawing. A step of 2 keeps them apart, as the
        // widest is 1.04.
        x += 2;
        Attach* line = FindAttach(bay.elev, &DravikZname::LeftVert);
        ASSERT_NE(line, nullptr);
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const PointValue at = MakePoint(foot.x, foot.y - 0.6);
        drive.placement = {FindSnap(bar, &zn::left), 3.141592653589793 / 2, line, at};
        // The pointer is 0.3 to the right of the upright, less than the narrowest section's 0.46,
        // so it lies inside the bay.
        const PointValue p = MakePoint(at.x + 0.3, at.y);
        // Cleared for each case, so a need left by an earlier refusal can't be read as this one's.
        PutAnimateNeed(nullptr);
        doSnap(bar, p, &drive.placement);
        const char* need = GetAnimateNeed();
        EXPECT_EQ(need ? need : "", std::string(c.namesBay ? "GarmentBarNeedsBay" : ""));
        // On a wall-hung end's upright the drag position is found again without it, at most 4 deep.
        EXPECT_EQ(drive.animated.size(), c.leftWall ? 4u : 1u);
        // An accepted bar must never have reached the refusal slot, and a refused one must have
        // reached it at least once.
        EXPECT_EQ(drive.refused.empty(), c.snaps);
        EXPECT_NEAR(GetRealPropOrZero(bar, &zcs::width), c.newWidth, kTol);
        EXPECT_NEAR(GetRealPropOrZero(bar, &DravikQ5Prop::VertAccSnapDiff), c.diff, kTol);
        if (c.snaps) {
            // The hangers' line runs along the bar, 0.035 in from each end.
            const LineValue hangers = GetAttachLinePos(bar, &DravikZname::ShelfHor);
            // For the 0.85 bar the line is 0.78 long.
            EXPECT_NEAR(hangers.p2.x - hangers.p1.x, c.newWidth - 0.07, 1e-6);
            EXPECT_EQ(Lines({bar}, nullptr),
                      (std::vector<std::pair<std::string, double>> {{c.article, 1}}));
        }
        gDrive = nullptr;
    }
    PutAnimateNeed(nullptr);
}

// The gable taken off is 0.016: a shelf of 0.866 leaves 0.85, which is 850 and has a row, while
// 0.666 leaves 650, which has none. The step is called once, with no drag, so the animate slot
// keeps its own method.
TEST_F(Q5GarmentBar, OnAStraightShelfTheBarTakesItsWidthLessAGableWhereARowHoldsIt)
{
    SnapperClass* klass = Class("GarmentBar");
    SnapperClass* wire = Class("WireShelf");
    ASSERT_NE(klass, nullptr);
    ASSERT_NE(wire, nullptr);
    struct Slots {
        SnapperMethod* slots;
        SnapperMethod dontSnap;
        ~Slots() { slots[48] = dontSnap; }
    } kept {ClassSlots(klass), ClassSlots(klass)[48]};
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    const DoSnapFn doSnap = reinterpret_cast<DoSnapFn>(ClassSlots(klass)[47]);
    const struct Case {
        double width, depth;
        bool snaps;
        double newWidth;
    } cases[] = {
        {0.866, 0.383, true, 0.85},
        {0.476, 0.383, true, 0.46},
        {0.666, 0.383, false, 0.485},  // 650: no row
        {0.866, 0.6, false, 0.485},    // only on shelves 0.383 deep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.depth);
        Drive drive;
        gDrive = &drive;
        Snapper* shelf = Make(wire, 0, 0, 0, 4);
        PutRealProp(shelf, &zcs::width, c.width);
        PutRealProp(shelf, &zcs::depth, c.depth);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        // Width, depth and colour are set before the reshape, and the holder is looked up after
        // it, so the attach belongs to the finished shelf.
        ReshapeObj(shelf);
        Attach* holder = FindAttach(shelf, &DravikZname::GarmentHolder);
        ASSERT_NE(holder, nullptr);
        Snapper* bar = Make(klass, 0, 0, 0, 4);
        ReshapeObj(bar);
        const SnapAngle placement {FindSnap(bar, &DravikZname::GarmentHolder), 0, holder,
                                   TransformAttach(shelf, &DravikZname::GarmentHolder)};
        doSnap(bar, placement.point, &placement);
        EXPECT_EQ(drive.refused.empty(), c.snaps);
        EXPECT_NEAR(GetRealPropOrZero(bar, &zcs::width), c.newWidth, kTol);
        gDrive = nullptr;
    }
}

TEST_F(Q5GarmentBar, TheBarOnBracketsTakesItsOwnRowsAndIsRefusedAtAWallEndAtOnce)
{
    // Both ends of a row count as inside: 455 and 475 are allowed, while 454.4 and 475.5 fall just
    // outside. 465 is in two rows and gets 47 from row 03. 0.85 has a row only in the other bar's
    // table.
    const struct Width {
        double width;
        int32_t allowed;
        const char* code;
    } widths[] = {
        {0.455, 1, "46"}, {0.4604, 1, "46"}, {0.465, 1, "47"}, {0.475, 1, "47"},
        {0.4544, 0, ""},  {0.4755, 0, ""},   {0.31, 1, "31"},  {0.85, 0, ""},
    };
    for (const Width& c : widths) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(IsGarmentBar2WidthAllowed(c.width), c.allowed);
        // Not initialised, so the refused widths also check that the lookup writes an empty string
        // when no row holds the width.
        char code[16];
        DravikQ5GarmentBar2Code(c.width, code, sizeof code);
        EXPECT_STREQ(code, c.code);
    }
    SnapperClass* klass = Class("GarmentBar2");
    ASSERT_NE(klass, nullptr);
    struct Slots {
        SnapperMethod* slots;
        SnapperMethod animate, dontSnap;
        ~Slots()
        {
            slots[14] = animate;
            slots[48] = dontSnap;
        }
    } kept {ClassSlots(klass), ClassSlots(klass)[14], ClassSlots(klass)[48]};
    const DoSnapFn doSnap = reinterpret_cast<DoSnapFn>(ClassSlots(klass)[47]);
    ASSERT_NE(doSnap, nullptr);
    ClassSlots(klass)[14] = reinterpret_cast<SnapperMethod>(&DriveAnimate);
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    // A refused bar reads 0.46 here, the same as the first accepted case, so the 0.47 case is the
    // one that shows the width being taken from the section.
    const struct Case {
        double width, depth;
        int32_t leftWall;
        bool snaps;
        size_t animated;
        double newWidth;
        const char* article;
    } cases[] = {
        {0.46, 0.383, 0, true, 1, 0.46, "441.046.31"},
        {0.47, 0.52, 0, true, 1, 0.47, "441.047.31"},
        {0.65, 0.383, 0, false, 1, 0.46, nullptr},
        // Refused on the wall end's upright with no second drag.
        {0.46, 0.383, 1, false, 0, 0.46, nullptr},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.leftWall);
        Drive drive;
        drive.doSnap = doSnap;
        gDrive = &drive;
        Snapper* bar = Make(klass, 0, 0, 0, 4);
        ASSERT_NE(bar, nullptr);
        ReshapeObj(bar);
        const Bay bay = Section(x, c.width, c.depth);
        PutProp(bay.plan, &DravikProp::LeftIsWand, c.leftWall);
        x += 2;
        Attach* line = FindAttach(bay.elev, &DravikZname::LeftVert);
        ASSERT_NE(line, nullptr);
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const PointValue at = MakePoint(foot.x, foot.y - 0.6);
        drive.placement = {FindSnap(bar, &zn::left), 3.141592653589793 / 2, line, at};
        doSnap(bar, MakePoint(at.x + 0.3, at.y), &drive.placement);
        // 0 animates at the wall end means the first call refused by itself. The 0.65 section gets
        // 1, because there the refusal comes in the second pass.
        EXPECT_EQ(drive.animated.size(), c.animated);
        EXPECT_EQ(drive.refused.empty(), c.snaps);
        EXPECT_NEAR(GetRealPropOrZero(bar, &zcs::width), c.newWidth, kTol);
        if (c.snaps) {
            EXPECT_EQ(Lines({bar}, nullptr),
                      (std::vector<std::pair<std::string, double>> {{c.article, 1}}));
            // The hangers hang 0.095 higher in 3D than the bar's own reference.
            auto ref = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(
                bar, kStdGetRef3DPos);
            ASSERT_NE(ref, nullptr);
            double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
            ref(bar, FindAttach(bar, &zn::center), &x0, &y0, &z0);
            ref(bar, FindAttach(bar, &DravikZname::ShelfHor), &x1, &y1, &z1);
            EXPECT_NEAR(z1 - z0, 0.095, 1e-9);
        }
        gDrive = nullptr;
    }
}

}  // namespace
