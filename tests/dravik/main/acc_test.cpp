// Accessories, shelves and wheels: the fit test on a gable and on a shelf, the drawing order of
// what stands on an accessory's shelf line, doors that stay while a drawing is read, a wheel
// that gives its type to the group it is dropped on and goes, a group that refuses wheels and a
// tray put on a gable accessory bringing its section up to date.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/shelf.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "tests/dravik/main/class_fixture.h"

namespace {

int gDontSnaps = 0;
void CountDontSnap(Snapper*, PointValue) { ++gDontSnaps; }
std::vector<Snapper*> gUpdated;
void RecordUpdate(Snapper* obj) { gUpdated.push_back(obj); }

class DravikAccTest : public SeriesClassTest {
protected:
    void SetUp() override
    {
        SeriesClassTest::SetUp();
        vertical_ = AccClass("TestVertical", "DravikVerticalAcc", &zn::left);
        horizontal_ = AccClass("TestHorizontal", "DravikHorizontalAcc", &zn::center);
        shelf_ = AccClass("TestShelf", "DravikShelfClass", &zn::center);
        wheel_ = AccClass("TestWheel", "DravikWheelsClass", &zn::center);
        gDontSnaps = 0;
    }

    // An accessory class with one snap of that name at its origin and a shelf line 0.5 wide.
    SnapperClass* AccClass(const char* name, const char* base, EnumSym snap)
    {
        auto* klass =
            NewSnapperClass(kSeries, name, static_cast<SnapperClass*>(GetClass("DravikMain", base)),
                            nullptr, nullptr);
        Snap* s = NewSnapXY(kSeries, Pattern(kSeries, name), nullptr, 0, 0, 0, &zt::any, snap);
        Attach* line = AttachLineXY(nullptr, &DravikZname::ShelfHor, 0, -0.02, 0.5, -0.02,
                                    3 * kPi / 2, 0, &zt::any);
        AttachLineXY(line, &zn::center, 0, 0, 0, -2, 0, 0, &zt::any);
        PutClassSnaps(klass, s, 0.1, line);
        return klass;
    }

    // A section standing at (0, 3) with its plan object.
    Snapper* Section()
    {
        plan_obj_ = Plan(0);
        return Elev(plan_obj_, 0, 3);
    }

    // A vertical accessory on the section's left gable at the height above its foot.
    Snapper* OnGable(Snapper* section, double height, double up = 0, double down = 0)
    {
        Snapper* acc = Make(vertical_, section->p.x, section->p.y - height);
        PutRealProp(acc, &zcs::UpThick, up);
        PutRealProp(acc, &zcs::DownThick, down);
        PutRealProp(acc, &zcs::depth, 0.35);
        ConnectSnap(acc, section, acc->snap, &DravikZgroup::vertical);
        return acc;
    }

    Snapper* Candidate(double height, double depth = 0.35)
    {
        Snapper* acc = Make(vertical_, 9, 9);
        PutRealProp(acc, &zcs::height, height);
        PutRealProp(acc, &zcs::depth, depth);
        return acc;
    }

    SnapperClass* vertical_ = nullptr;
    SnapperClass* horizontal_ = nullptr;
    SnapperClass* shelf_ = nullptr;
    SnapperClass* wheel_ = nullptr;
    Snapper* plan_obj_ = nullptr;
};

TEST_F(DravikAccTest, AnAccessoryFitsWhenTheGapAboveTheTargetIsLargerThanItsHeight)
{
    Snapper* section = Section();
    // Down the gable line: the target at 0.55, the next accessory ahead 0.35 below it, a gap of
    // 0.35 - 0.02 - 0.02.
    Snapper* target = OnGable(section, 0.55, 0.02, 0.0);
    OnGable(section, 0.2, 0.0, 0.02);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.30), target), 1);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.31), target), 0);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.305), target), 1);
    // Depth: a target 1e-11 shallower still takes it, 1e-9 shallower does not.
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.1, 0.35 + 1e-11), target), 1);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.1, 0.35 + 1e-9), target), 0);
    // Anything that is no accessory or shelf takes every accessory.
    EXPECT_EQ(DravikAccFitsAt(Candidate(5), section), 1);
}

TEST_F(DravikAccTest, WithNothingAheadAnAccessoryWithinTheHeightBeforeTheTargetBlocks)
{
    Snapper* section = Section();
    Snapper* target = OnGable(section, 0.7);
    // The line's last item: one whose snap lies exactly H before it (drawing y - H) blocks.
    OnGable(section, 1.0);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.3), target), 0);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.29), target), 1);
}

TEST_F(DravikAccTest, OnAShelfTheCarriersCentreLineCounts)
{
    // Two shelves on a shelf carrier's centre line, 0.4 apart.
    Snapper* carrier = Make(shelf_, 0, 3);
    Snapper* lower = Make(shelf_, 0, 2.8);
    Snapper* upper = Make(shelf_, 0, 2.4);
    for (Snapper* s : {lower, upper}) ConnectSnap(s, carrier, s->snap, &DravikZgroup::horizontal);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.35), lower), 1);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.4), lower), 0);
    // A horizontal accessory stands for the shelf under it.
    Snapper* plate = Make(horizontal_, 0.1, 2.82);
    ConnectSnap(plate, lower, plate->snap, &DravikZgroup::horizontal);
    EXPECT_EQ(DravikAccFitsAt(Candidate(0.4), plate), 0);
}

TEST_F(DravikAccTest, WhatStandsOnAShelfIsNumberedLastFirstAfterIt)
{
    Snapper* shelf = Make(shelf_, 0, 3);
    Snapper* a = Make(horizontal_, 0.1, 2.98);
    Snapper* b = Make(horizontal_, 0.3, 2.98);
    Snapper* hidden = Make(horizontal_, 0.4, 2.98);
    PutProp(hidden, &zp::Hidden, 1);
    // Any object flagged as a custom 2.5D box counts as one of them.
    Snapper* box = Make(MakeClass("Box"), 0.45, 2.98);
    NewSnapXY(kPkg, Pattern(kPkg, "Box"), nullptr, 0, 0, 0, &zt::any, &zn::center);
    PutObjSnaps(box,
                NewSnapXY(kPkg, Pattern(kPkg, "Box2"), nullptr, 0, 0, 0, &zt::any, &zn::center));
    PutProp(box, &zp::IsCust25D, 1);
    for (Snapper* h : {a, b, hidden, box})
        ConnectSnap(h, shelf, FindSnap(h, &zn::center), &DravikZgroup::horizontal);
    PutObjLayer2(hidden, 77);
    auto number = SlotOf<int32_t (*)(Snapper*, int32_t)>(shelf, kSlotUpdateStackLayer2);
    EXPECT_EQ(number(shelf, 10), 14);
    EXPECT_EQ(GetObjLayer2(shelf), 10);
    EXPECT_EQ(GetObjLayer2(box), 11);
    EXPECT_EQ(GetObjLayer2(b), 12);
    EXPECT_EQ(GetObjLayer2(a), 13);
    EXPECT_EQ(GetObjLayer2(hidden), 77);
    // A shelf offers its line to 2.5D boxes at (0.021, 0), kind 2.
    PointValue p {9, 9};
    int32_t kind = 0;
    auto offer = SlotOf<Attach* (*)(Snapper*, PointValue*, int32_t*)>(shelf, kSlotStd25DAttach);
    EXPECT_EQ(offer(shelf, &p, &kind), FindAttach(shelf, &DravikZname::ShelfHor));
    EXPECT_DOUBLE_EQ(p.x, 0.021);
    EXPECT_EQ(kind, 2);
}

TEST_F(DravikAccTest, ATrayOnAGableAccessoryBringsTheSectionItHangsOnUpToDate)
{
    Snapper* section = Section();
    Snapper* holder = OnGable(section, 1.0);
    Snapper* loose = Make(vertical_, 5, 5);
    // A shelf on the same gable is no gable accessory.
    Snapper* shelf = Make(AccClass("TestGableShelf", "DravikShelfClass", &zn::left), 0, 2);
    ConnectSnap(shelf, section, shelf->snap, &DravikZgroup::vertical);
    ClassSlots(elev_)[kStdUpdateStateChange] = reinterpret_cast<SnapperMethod>(&RecordUpdate);
    Snapper* tray = Make(horizontal_, 0.1, 2);
    auto connected = SlotOf<intptr_t (*)(Snapper*, Snapper*)>(tray, kStdConnected);
    const struct {
        const char* what;
        Snapper* other;
        size_t updates;
    } cases[] = {{"a gable accessory on a section", holder, 1},
                 {"a gable accessory hanging on nothing", loose, 0},
                 {"a shelf on the gable", shelf, 0}};
    for (const auto& c : cases) {
        gUpdated.clear();
        connected(tray, c.other);
        ASSERT_EQ(gUpdated.size(), c.updates) << c.what;
        if (c.updates) {
            EXPECT_EQ(gUpdated[0], section) << c.what;
        }
    }
}

TEST_F(DravikAccTest, ASlidingDoorIsNeverRemovedAsLonelyWhileADrawingIsRead)
{
    SnapperClass* door = AccClass("TestDoor", "DravikSlidingDoor25D", &zn::left);
    Snapper* d = Make(door, 0, 0);
    auto lonely = SlotOf<int32_t (*)(Snapper*)>(d, kSlotIsLonely);
    EXPECT_EQ(lonely(d), 1);
    // DravikNewSlidingRef links the door to its object for the series.
    Snapper* owner = Plan(0);
    DravikNewSlidingRef(owner, d);
    EXPECT_EQ(GetPropOrNil(d, &zp::ref0), reinterpret_cast<intptr_t>(owner));
}

TEST_F(DravikAccTest, ADroppedWheelGivesItsTypeToTheGroupAndGoes)
{
    // A cabinet and its neighbour in the plan, the cabinet's elevation object; something
    // connected without wheels of its own.
    Snapper* cabinet = Plan(0);
    Snapper* neighbour = Plan(0.6);
    Snapper* lamp = Make(MakeClass("Lamp"), 0.3, 0);
    PutProp(ObjClass(cabinet), &DravikProp::WheelType, 1);
    Join(cabinet, &zn::right, neighbour, &zn::left);
    ConnectBoth(cabinet, lamp, 3 * kPi / 2, &zg::dflt);
    Elev(cabinet, 0, 3);
    View* view = MakeView(200, 200, 20);
    for (Snapper* s : {cabinet, neighbour, lamp}) InsertAndShow(view, s, s->p, 0);
    Snapper* wheel = Make(wheel_, 0.3, 0.2);
    InsertAndShow(view, wheel, wheel->p, 0);
    PutProp(wheel, &DravikProp::WheelType, 3);
    Attach* at = FindAttach(cabinet, &zn::down);
    SlotOf<void (*)(Snapper*, Snap*, double, Attach*)>(wheel, kSlotSnapped)(wheel, wheel->snap, 0,
                                                                            at);
    EXPECT_EQ(GetPropOrNil(cabinet, &DravikProp::WheelType), 3);
    EXPECT_EQ(GetPropOrNil(neighbour, &DravikProp::WheelType), 3);
    EXPECT_EQ(HasOwnProp(lamp, &DravikProp::WheelType), 0);
    SlotOf<void (*)(Snapper*, Snapper*)>(wheel, kStdConnected)(wheel, cabinet);
    EXPECT_EQ(IsInDeadpool(wheel), 1);
}

TEST_F(DravikAccTest, AGroupThatRefusesWheelsTakesOnlyThePlainFoot)
{
    SnapperClass* wheel = AccClass("TestRefusedWheel", "DravikWheelsClass", &zn::center);
    ClassSlots(wheel)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&CountDontSnap);
    Snapper* cabinet = Plan(0);
    Snapper* elev = Elev(cabinet, 0, 3);
    Snapper* top = Make(MakeClass("Top"), 0, 2);
    ConnectBoth(elev, top, 3 * kPi / 2, &zg::dflt);
    EXPECT_EQ(DravikAllowsWheels(cabinet), 1);
    PutProp(top, &DravikProp::DontAllowWheel, 1);
    EXPECT_EQ(DravikAllowsWheels(cabinet), 0);
    SnapAngle placement {nullptr, 0, FindAttach(cabinet, &zn::down), {0, 0}};
    for (int32_t type = 2; type <= 6; ++type) {
        Snapper* w = Make(wheel, 0.3, 0.2);
        PutProp(w, &DravikProp::WheelType, type);
        placement.snap = w->snap;
        SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(w, kStdDoSnap)(
            w, MakePoint(0.3, 0.2), &placement);
    }
    EXPECT_EQ(gDontSnaps, 5);
    Snapper* foot = Make(wheel, 0.3, 0.2);
    placement.snap = foot->snap;
    SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(foot, kStdDoSnap)(
        foot, MakePoint(0.3, 0.2), &placement);
    EXPECT_EQ(gDontSnaps, 5) << "the class's foot (type 1) is always taken";
}

TEST_F(DravikAccTest, AWheelOfTheGivenUpTypeFourReadsAsFive)
{
    Snapper* w = Make(wheel_, 0, 0);
    PutProp(w, &DravikProp::WheelType, 4);
    SlotOf<int32_t (*)(Snapper*)>(w, kStdVerifyLoad)(w);
    EXPECT_EQ(GetPropOrNil(w, &DravikProp::WheelType), 5);
    // The toolbox shows the symbol five times its size.
    Graph* shape = SlotOf<Graph* (*)(Snapper*)>(w, kStdToolboxShape)(w);
    const auto* root = static_cast<const GCollection*>(shape);
    const auto* group = static_cast<const GCollection*>(root->first);
    EXPECT_DOUBLE_EQ(group->scale, 5);
    DeleteGraph(shape);
}

}  // namespace
