// The cut-outs stairs and landings make in the rendered floor and roof planes (class slot
// trimPlane3D): which planes they cut, and the outline each adds to the trim set, placed by the
// position and the object's rotation and measured in the plane's extents as the kernel's trim
// sequences take it (worked out here point by point).
#include <cmath>
#include <vector>

#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/trimseq.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/init.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/stairs/stairs.h"
#include "std/wall/wallsyms.h"
#include "tests/std/wall/wallpkg.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPiValue = 3.141592653589793;

struct Corner {
    double x, y;
};

class StairsCutOuts : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitWallPackage();
        view_ = MakeView(400, 400, 20);
        set_ = NewTrimSet3D(4);
        Reports().clear();
    }
    void TearDown() override
    {
        // Every outline holds its path.
        EXPECT_FALSE(Reported("no such gid"));
        FreeTrimSet3D(set_);
        ViewTest::TearDown();
        FreePrefs();
    }
    Snapper* Put(const char* className, double rot)
    {
        Snapper* o = Show(view_, static_cast<SnapperClass*>(GetClass("StdCommonWall", className)),
                          0, 0, rot, 7);
        ReshapeObj(o);
        return o;
    }
    // The object's cut-out of the plane at level c, seen from a plane 8 by 5 whose corner lies
    // (1.5, 2) from the object; the loops it added.
    int32_t Cut(Snapper* obj, double c)
    {
        const int32_t before = set_->count;
        auto trim = ObjSlot<TrimPlane3DMethod>(obj, kSlotTrimPlane3D);
        EXPECT_NE(trim, nullptr);
        if (trim) trim(obj, {1.5, 2}, c, 8, 5, set_);
        return set_->count - before;
    }
    // The last loop holds the corners, closed, as the plane's (v, u) after the object's turn
    // and the position.
    void ExpectLastLoop(double rot, const std::vector<Corner>& corners)
    {
        ASSERT_GT(set_->count, 0);
        const int32_t n = int32_t(GetSeq(set_->counts, set_->count - 1));
        ASSERT_EQ(n, int32_t(corners.size()) + 1);
        int32_t at = CountSeq(set_->coords) - 2 * n;
        std::vector<Corner> loop = corners;
        loop.push_back(corners.front());
        for (const Corner& p : loop) {
            const double x = p.x * std::cos(rot) - p.y * std::sin(rot) + 1.5;
            const double y = p.x * std::sin(rot) + p.y * std::cos(rot) + 2;
            EXPECT_NEAR(GetFSeq(set_->coords, at), y / 5, 1e-9) << p.x << " " << p.y;
            EXPECT_NEAR(GetFSeq(set_->coords, at + 1), x / 8, 1e-9) << p.x << " " << p.y;
            at += 2;
        }
    }
    View* view_ = nullptr;
    TrimSet3D* set_ = nullptr;
};

// Straight stairs cut a plane that lies within their rise below their level (z sense: the
// elevation is minus z): the ceiling over them, not the floor they stand on.
TEST_F(StairsCutOuts, StraightStairsCutThePlanesWithinTheirRise)
{
    const struct {
        double z, height, c;
        int32_t cuts;
    } cases[] = {
        {0, 2.7, 0.0005, 0}, {0, 2.7, 0, 1},   {0, 2.7, -1.0, 1},  {0, 2.7, -2.7, 1},
        {0, 2.7, -2.71, 0},  {-1, 2.7, -1, 1}, {-1, 2.7, -0.9, 0}, {-1, 2.7, -3.7, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StairsCutsPlane(c.z, c.height, c.c), c.cuts)
            << c.z << " " << c.height << " " << c.c;
    for (double rot : {0.0, kPiValue / 2, 2.5}) {
        SCOPED_TRACE(rot);
        Snapper* s = Put("Stairs", rot);
        PutRealProp(s, &zcs::width, 1.1);
        PutRealProp(s, &zcs::depth, 3.0);
        // With a landing the cut-out is still the first flight.
        PutProp(s, &StdWallProp::StairType, 1);
        ReshapeObj(s);
        EXPECT_EQ(Cut(s, 0.0005), 0);
        ASSERT_EQ(Cut(s, -2.7), 1);
        ExpectLastLoop(rot, {{0, 0}, {1.1, 0}, {1.1, 3.0}, {0, 3.0}});
    }
}

// Flights of steps cut from where they rise through the plane (the cases at the floor:
// 2.7 high at 1.35 from half their length, at 3.9 whole, at 0 and 4.0 not at all); landings cut
// when at most 2.3 below it. How far below is measured from the plane, so that a roof 2.5 m up
// opens where a flight passes up through it and not over a landing a storey below.
TEST_F(StairsCutOuts, FlightsAndLandingsCutAsTheirLevelsSay)
{
    Snapper* flight = Put("NewStairs", 0.3);
    PutRealProp(flight, &zcs::depth, 3.0);
    ReshapeObj(flight);
    const double floor = 0.0005, roof = -2.5;
    const struct {
        double z, c;
        int32_t cuts;
        double from;  // 3 - 3 (z - c) / 2.7, 0 from the foot of the plane
    } flights[] = {{1.35, floor, 1, 1.5 + floor / 0.9},
                   {0, floor, 0, 0},
                   {3.9, floor, 1, 0},
                   {4.0, floor, 0, 0},
                   {floor, floor, 0, 0},
                   {0, roof, 1, 3 - 2.5 / 0.9},
                   {-1, roof, 1, 3 - 1.5 / 0.9},
                   {1.5, roof, 0, 0},
                   {-2.6, roof, 0, 0}};
    for (const auto& f : flights) {
        SCOPED_TRACE(testing::Message() << f.z << " " << f.c);
        PutRealProp(flight, &zp::z, f.z);
        ASSERT_EQ(Cut(flight, f.c), f.cuts);
        if (f.cuts) ExpectLastLoop(0.3, {{0, f.from}, {1.2, f.from}, {1.2, 3.0}, {0, 3.0}});
    }
    Snapper* landing = Put("Landing", -1.0);
    const double w = GetRealProp(landing, &zcs::width), d = GetRealProp(landing, &zcs::depth);
    const struct {
        double z, c;
        int32_t cuts;
    } landings[] = {{1.0, floor, 1}, {2.3, floor, 1}, {2.4, floor, 0}, {0, floor, 0},
                    {-0.5, roof, 1}, {0, roof, 0},    {2.0, roof, 0},  {-2.6, roof, 0}};
    for (const auto& l : landings) {
        SCOPED_TRACE(testing::Message() << l.z << " " << l.c);
        PutRealProp(landing, &zp::z, l.z);
        ASSERT_EQ(Cut(landing, l.c), l.cuts);
        if (l.cuts) ExpectLastLoop(-1.0, {{0, 0}, {w, 0}, {w, d}, {0, d}});
    }
    // Ramps cut nothing; a plane without extent takes no cut-out.
    Snapper* ramp = Put("Ramp", 0);
    PutRealProp(ramp, &zp::z, 1.0);
    EXPECT_EQ(Cut(ramp, 0.0005), 0);
    PutRealProp(landing, &zp::z, 1.0);
    ObjSlot<TrimPlane3DMethod>(landing, kSlotTrimPlane3D)(landing, {0, 0}, 0.0005, 0, 5, set_);
    ObjSlot<TrimPlane3DMethod>(landing, kSlotTrimPlane3D)(landing, {0, 0}, 0.0005, 8, NAN, set_);
    EXPECT_EQ(set_->count, 7);
}

}  // namespace
