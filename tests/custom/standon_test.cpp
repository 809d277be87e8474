// Stand-on placement: the object under a point (looking through objects marked
// IgnoreObjStandOnZ), the height taken from its standOn3Dz slot at the point in its own
// coordinates, the layers taken from it or from the class's defaults, and the grid left as it was.
#include <cmath>

#include "kernel/common/cfgtables.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/standon.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

int gReshapes = 0;

// A cabinet's top: 0.9 m at its origin, rising 1 cm per metre along its own x.
double CabinetTop(Snapper*, PointValue local) { return 0.9 + 0.01 * local.x; }
void CountReshape(Snapper*) { gReshapes++; }

class StandOnTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        gReshapes = 0;
        cabinet_ = Board("Cabinet", 2, 1);
        ClassSlots(cabinet_)[126] = reinterpret_cast<SnapperMethod>(&CabinetTop);
        shelf_ = Board("Shelf", 1, 1);
        PutProp(shelf_, &zp::IgnoreObjStandOnZ, 1);
        vase_ = Board("Vase", 0.1, 0.1);
        ClassSlots(vase_)[91] = reinterpret_cast<SnapperMethod>(&CountReshape);
    }
    void TearDown() override
    {
        FreeConfigTables();
        CurDrawingTest::TearDown();
    }

    SnapperClass* Board(const char* name, double w, double h)
    {
        SnapperClass* klass = MakeClass(name);
        Graph* g = NewGShadeRect(1, 3, 0, 0, w, h);
        PutClassGraphs(klass, g, g);
        return klass;
    }
    static bool InGrid(const Snapper* obj) { return (obj->flags & kObjInGrid) != 0; }

    SnapperClass* cabinet_ = nullptr;
    SnapperClass* shelf_ = nullptr;
    SnapperClass* vase_ = nullptr;
};

TEST_F(StandOnTest, AnObjectStandsOnWhatIsUnderIt)
{
    ASSERT_TRUE(HasViewGrid(GetCurView()));
    Snapper* cab = Place(cabinet_, 1, 1, 0.5, 4);
    PutObjLayer2(cab, 7);
    Snapper* shelf = Place(shelf_, 1.2, 1.2, 0, 5);
    struct Case {
        double x, y;
        bool onCabinet;
    } cases[] = {
        {1.5, 1.6, true}, {1.4, 1.4, true}, {2.0, 2.1, true}, {1.1, 1.3, true}, {6, 6, false}};
    for (const Case& c : cases) {
        Snapper* vase = Place(vase_, 0, 0, 0, 1);
        PointValue p = MakePoint(c.x, c.y);
        int reshapes = gReshapes;
        Snapper* under = StandOnObjUnder(vase, p);
        EXPECT_EQ(under, c.onCabinet ? cab : nullptr) << c.x;
        // The height along the cabinet's own x: the point turned back by its rotation.
        double lx = (c.x - 1) * std::cos(0.5) + (c.y - 1) * std::sin(0.5);
        EXPECT_NEAR(GetRealProp(vase, &zp::z), c.onCabinet ? 0.9 + 0.01 * lx : 0, 1e-12) << c.x;
        EXPECT_EQ(GetObjLayer(vase), c.onCabinet ? 4 : 2);
        EXPECT_EQ(GetObjLayer2(vase), c.onCabinet ? 8 : 0);
        EXPECT_EQ(gReshapes, reshapes + 1);
        // The search leaves the grid as it found it.
        for (Snapper* o : {cab, shelf, vase}) EXPECT_TRUE(InGrid(o)) << c.x;
    }
}

TEST_F(StandOnTest, LockedHeightsDefaultLayersAndTheSecondLayerStep)
{
    Snapper* cab = Place(cabinet_, 0, 0, 0, 4);
    PutObjLayer2(cab, 7);
    PutProp(vase_, &zp::ClassDefaultLayer, 6);
    PutProp(vase_, &zp::ClassDefaultLayer2, 3);

    Snapper* locked = Place(vase_, 0, 0, 0, 1);
    PutProp(locked, &zp::LockZ, 1);
    PutRealProp(locked, &zp::z, 1.5);
    EXPECT_EQ(StandOnObjUnder(locked, MakePoint(0.5, 0.5)), cab);
    EXPECT_EQ(GetRealProp(locked, &zp::z), 1.5);
    EXPECT_EQ(GetObjLayer2(locked), 8);

    Snapper* alone = Place(vase_, 0, 0, 0, 1);
    EXPECT_EQ(StandOnObjUnder(alone, MakePoint(9, 9)), nullptr);
    EXPECT_EQ(GetObjLayer(alone), 6);
    EXPECT_EQ(GetObjLayer2(alone), 3);

    AddConfigGroup("HovlaStd");
    Snapper* hovla = Place(vase_, 0, 0, 0, 1);
    EXPECT_EQ(StandOnObjUnder(hovla, MakePoint(0.5, 0.5)), cab);
    EXPECT_EQ(GetObjLayer2(hovla), 9);

    // Outside any view: nothing.
    Snapper* loose = Make(vase_, 0, 0, 0, 1);
    PutRealProp(loose, &zp::z, 0.3);
    EXPECT_EQ(StandOnObjUnder(loose, MakePoint(0.5, 0.5)), nullptr);
    EXPECT_EQ(GetRealProp(loose, &zp::z), 0.3);
}

// Second layers stay real: on an object without one the standing object gets the lowest real one
// plus the step less one, and near the top the sum stops below "none" instead of wrapping under.
TEST_F(StandOnTest, TheSecondLayerNeverWrapsBelowWhatItStandsOn)
{
    Snapper* cab = Place(cabinet_, 0, 0, 0, 4);
    struct Case {
        int32_t under;
        const char* group;  // the installation's first group, or none
        int32_t want;
    } cases[] = {
        {7, nullptr, 8},           {0xFFFF, nullptr, 0},      {0xFFFF, "HovlaAll", 1},
        {0xFFFD, nullptr, 0xFFFE}, {0xFFFE, nullptr, 0xFFFE}, {0xFFFD, "HovlaExpress", 0xFFFE},
    };
    for (const Case& c : cases) {
        FreeConfigTables();
        if (c.group) AddConfigGroup(c.group);
        PutObjLayer2(cab, c.under);
        Snapper* vase = Place(vase_, 0, 0, 0, 1);
        EXPECT_EQ(StandOnObjUnder(vase, MakePoint(0.5, 0.5)), cab);
        EXPECT_EQ(GetObjLayer2(vase), c.want) << c.under << " " << (c.group ? c.group : "");
    }
}

// A selected cabinet is lifted into the selection layer while selected; what stands on it takes
// the layer it lies in, which it goes back to.
TEST_F(StandOnTest, OnASelectedObjectTheLayerItLiesIn)
{
    PutClassSelectLayer(cabinet_, 1);
    Snapper* cab = Place(cabinet_, 0, 0, 0, 4);
    SetSelectObj(cab, nullptr);
    ASSERT_NE(GetObjLayer(cab), 4) << "not lifted while selected";
    Snapper* vase = Place(vase_, 0, 0, 0, 1);
    EXPECT_EQ(StandOnObjUnder(vase, MakePoint(0.5, 0.5)), cab);
    EXPECT_EQ(GetObjLayer(vase), 4);
    ClearSelectObj(GetCurWindow());
    EXPECT_EQ(GetObjLayer(cab), 4);
}

double NoNumber(Snapper*, PointValue) { return std::nan(""); }
double Endless(Snapper*, PointValue) { return HUGE_VAL; }

// A top that is no number is reported and the object stands on the floor: such a height would
// be saved with the drawing.
TEST_F(StandOnTest, ATopThatIsNoNumberLeavesTheObjectOnTheFloor)
{
    double x = 0;
    for (auto top : {&NoNumber, &Endless}) {
        ClassSlots(cabinet_)[126] = reinterpret_cast<SnapperMethod>(top);
        Snapper* cab = Place(cabinet_, x, 0, 0, 4);
        Snapper* vase = Place(vase_, 0, 0, 0, 1);
        PutRealProp(vase, &zp::z, 0.7);
        EXPECT_EQ(SetStandOnZAt(vase, MakePoint(x + 0.5, 0.5)), cab);
        x += 5;
        EXPECT_EQ(GetRealProp(vase, &zp::z), 0.0);
    }
    EXPECT_TRUE(Reported("answered no number"));
}

// Every object under the point that others may stand on, the looked-through ones left out.
TEST_F(StandOnTest, EveryObjectUnderThePoint)
{
    Snapper* low = Place(cabinet_, 0, 0, 0, 3);
    Snapper* high = Place(cabinet_, 0.5, 0, 0, 4);
    Snapper* shelf = Place(shelf_, 0.6, 0.2, 0, 5);
    Snapper* vase = Place(vase_, 0, 0, 0, 1);
    Place(cabinet_, 5, 5, 0, 4);  // elsewhere
    HashSet* set = NewHash(8);
    ObjsUnder(vase, MakePoint(1, 0.5), set);
    EXPECT_EQ(set->count, 2);
    EXPECT_TRUE(IsInHashSet(set, reinterpret_cast<intptr_t>(low)));
    EXPECT_TRUE(IsInHashSet(set, reinterpret_cast<intptr_t>(high)));
    DeleteHash(set);
    for (Snapper* o : {low, high, shelf, vase}) EXPECT_TRUE(InGrid(o));
    EXPECT_EQ(ObjUnder(vase, MakePoint(1, 0.5)), high);
    EXPECT_EQ(SetStandOnZAt(vase, MakePoint(1, 0.5)), high);
    EXPECT_NEAR(GetRealProp(vase, &zp::z), 0.905, 1e-12);
}

}  // namespace
