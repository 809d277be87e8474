// A connector lives while both its ends are joined, in a hidden drawing window: dropped with both
// ends on one object, stretched off everything, activated with a free end, left without a link
// or loosened at an end, it goes; read with a free end it is refused unless an edge can hold that
// end; stretched with its end on an object, it carries that object. A connector with a diode
// spans itself again from its first object when told that it moved, and collapses onto its end
// when retracted.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kernel/core/binload.h"
#include "kernel/core/group.h"
#include "kernel/core/io.h"
#include "kernel/core/snapper/hooks.h"
#include "std/draw/conector/conector.h"
#include "std/draw/draw.h"
#include "std/draw/init.h"
#include "tests/std/draw/window_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

class ConnectorLife : public DrawWindow {
protected:
    void SetUp() override
    {
        DrawWindow::SetUp();
        Snapper* unused = nullptr;
        a_ = RectWithEdges(0, 0, &unused);
        b_ = RectWithEdges(2, 0, &unused);
    }
    // A connector of the class 0.8 long from A's right middle (1.2, 0.4) to B's left middle
    // (2, 0.4); unless told, its right end joins nothing.
    Snapper* Between(const char* klass, bool rightJoined = true)
    {
        Snapper* c = Show(klass, 1.2, 0.4, 0, 0.8);
        if (!c) return nullptr;
        Connect(c, &zn::left, EdgeAt(a_, &zn::right), &zg::DrawRight);
        if (rightJoined) Connect(c, &zn::right, EdgeAt(b_, &zn::left), &zg::DrawRight);
        return c;
    }
    template <class Fn> static Fn Slot(Snapper* obj, int32_t slot)
    {
        auto fn = ObjSlotOf<Fn>(obj, slot);
        EXPECT_NE(fn, nullptr) << slot;
        return fn;
    }
    static void Drop(Snapper* obj)
    {
        Slot<void (*)(Snapper*, PointValue)>(obj, kDsDrop)(obj, obj->p);
    }

    Snapper* a_ = nullptr;
    Snapper* b_ = nullptr;
};

// Dropped with both ends on one object it joins nothing and goes; between two objects it stays,
// dashed while selected, its quadrant put from its direction.
TEST_F(ConnectorLife, DroppedWithBothEndsOnOneObjectItGoes)
{
    Snapper* same = Show("Connector", 1.2, 0.4, 0, 0.8);
    ASSERT_NE(same, nullptr);
    Snapper* edge = EdgeAt(a_, &zn::right);
    ConnectSnap(same, edge, FindSnap(same, &zn::left), &zg::DrawRight);
    ConnectSnap(same, edge, FindSnap(same, &zn::right), &zg::DrawRight);
    Drop(same);
    EXPECT_FALSE(IsFullyAlive(same));
    EXPECT_TRUE(IsInDeadpool(same));
    EXPECT_TRUE(IsFullyAlive(a_));

    Snapper* joined = Between("Connector");
    ASSERT_NE(joined, nullptr);
    Drop(joined);
    ASSERT_TRUE(IsFullyAlive(joined));
    EXPECT_EQ(GetPropOrNil(joined, &sdp::Quadrant), 10);
    EXPECT_EQ(GetPropOrNil(joined, &zp::TmpVisible), 1);
    EXPECT_EQ(GetDrawLineType(joined), 2) << "not dashed after the drop";
    // Its own line is none: it is seen only while the user works with it.
    EXPECT_EQ(GetPropOrNil(joined, &sdp::DrawPropsSave) & 0xff, 0);
}

// The right end dragged to a free place: joined to B, it takes B along by the end's move, without
// turning it; joined to nothing, the connector goes.
TEST_F(ConnectorLife, AnEndStretchedCarriesItsObjectOrTakesTheConnectorAway)
{
    for (bool joined : {true, false}) {
        SCOPED_TRACE(joined ? "joined" : "free");
        Snapper* c = Between("Connector", joined);
        ASSERT_NE(c, nullptr);
        const PointValue end = GetSnapGlobalPos(c, &zn::right);
        const PointValue b = b_->p;
        Drag(FindSnap(c, &zn::right), 7,
             {MakePoint(2.2, 0.6), MakePoint(3.5, 2.5), MakePoint(4.2, 3.6)});
        if (!joined) {
            EXPECT_FALSE(IsFullyAlive(c)) << "a connector with a free end stayed";
            continue;
        }
        ASSERT_TRUE(IsFullyAlive(c));
        const PointValue moved = GetSnapGlobalPos(c, &zn::right);
        EXPECT_GT(moved.y - end.y, 2) << "the end did not follow the drag";
        EXPECT_NEAR(b_->p.x - b.x, moved.x - end.x, 1e-9);
        EXPECT_NEAR(b_->p.y - b.y, moved.y - end.y, 1e-9);
        EXPECT_NEAR(b_->rot, 0, 1e-12);
        EXPECT_EQ(GetSnapConnect(c, FindSnap(c, &zn::right)), EdgeAt(b_, &zn::left));
        EXPECT_NEAR(a_->p.x, 0, 1e-12);
        EXPECT_NEAR(a_->p.y, 0, 1e-12);
    }
}

// Activated with an end joined to nothing it goes; with both ends joined it stays.
TEST_F(ConnectorLife, ActivatedWithAFreeEndItGoes)
{
    for (bool both : {true, false}) {
        SCOPED_TRACE(both ? "joined" : "free");
        Snapper* c = Between("Connector", both);
        ASSERT_NE(c, nullptr);
        Slot<void (*)(Snapper*)>(c, kDsActivate)(c);
        EXPECT_EQ(IsFullyAlive(c) != 0, both);
        FlushDeadpool();
    }
}

// Read from a file, it has no line of its own; an end joined to nothing gets an edge object when
// the connector lies in a view and it is kept; outside any view a free end refuses it.
TEST_F(ConnectorLife, ReadWithAFreeEndItKeepsAnEdgeThereOrIsRefused)
{
    Snapper* joined = Between("Connector");
    auto verify = Slot<intptr_t (*)(Snapper*, int32_t)>(joined, kDsVerifyLoad);
    EXPECT_EQ(verify(joined, 230), 1);
    EXPECT_EQ(GetDrawLineType(joined), 0);

    Snapper* loose = Between("Connector", false);
    EXPECT_EQ(verify(loose, 230), 1);
    EXPECT_TRUE(IsDrawEdge(GetSnapConnectRaw(loose, FindSnap(loose, &zn::right))))
        << "no edge at the free end";

    Snapper* outside = NewSnapper(Class("Connector"), 4);
    Snapper* edge = EdgeAt(a_, &zn::right);
    ConnectSnap(outside, edge, FindSnap(outside, &zn::left), &zg::DrawRight);
    EXPECT_EQ(verify(outside, 230), 0);
    DisconnectPair(outside, edge);
    DeleteSnapper(outside);
}

// A copy of A takes the connector but not B when its joint to B's edge is broken (as while that
// end is dragged): the copy's connector end names no joint, and the paste gives that end an edge
// of its own and keeps the connector, with nothing in the error log.
TEST_F(ConnectorLife, PastedWithoutTheObjectAtAnEndItKeepsAnEdgeThere)
{
    Snapper* c = Between("Connector");
    ASSERT_NE(c, nullptr);
    Drop(c);
    BreakSnapConnect(c, FindSnap(c, &zn::right));
    const std::string path = (dir() / "copy.zr").string();
    ASSERT_TRUE(WriteGroupFile(a_, path.c_str(), 2, 0));
    auto connectors = [] {
        std::vector<Snapper*> found;
        DrawingSlots().forEachObject(
            [](Snapper* obj, void* out) {
                if (IsFullyAlive(obj) && IsConnector(obj))
                    static_cast<std::vector<Snapper*>*>(out)->push_back(obj);
            },
            &found);
        return found;
    };
    ASSERT_EQ(connectors().size(), 1u);
    PasteFile(path.c_str(), PointValue {0, 3}, 0, 0);
    FlushDeadpool();
    EXPECT_EQ(GetLoadedObjCount(), GetExpectedObjCount());
    const std::vector<Snapper*> after = connectors();
    ASSERT_EQ(after.size(), 2u) << "the pasted connector was refused";
    Snapper* pasted = after[0] == c ? after[1] : after[0];
    EXPECT_NE(GetSnapNameConnect(pasted, &zn::left), nullptr);
    EXPECT_TRUE(IsDrawEdge(GetSnapConnectRaw(pasted, FindSnap(pasted, &zn::right))))
        << "no edge at the end whose object was not copied";
    std::ifstream log(dir() / "log.cfg");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str().find("Failed on"), std::string::npos) << text.str();
}

// Left without any link it deletes itself; loosened at one end, it lets go of both and goes.
TEST_F(ConnectorLife, WithoutItsLinksItGoes)
{
    Snapper* kept = Between("Connector");
    Slot<void (*)(Snapper*)>(kept, kDsUpdateStateChange)(kept);
    EXPECT_TRUE(IsFullyAlive(kept)) << "a joined connector went";

    Snapper* alone = Between("Connector");
    DisconnectPair(alone, EdgeAt(a_, &zn::right));
    DisconnectPair(alone, EdgeAt(b_, &zn::left));
    ASSERT_EQ(CountConnects(alone), 0);
    Slot<void (*)(Snapper*)>(alone, kDsUpdateStateChange)(alone);
    EXPECT_FALSE(IsFullyAlive(alone)) << "a connector without links stayed";

    Snapper* loosened = Between("Connector");
    Slot<void (*)(Snapper*, Snap*, int32_t)>(loosened, kDsDisconnect)(
        loosened, FindSnap(loosened, &zn::left), 1);
    EXPECT_FALSE(IsFullyAlive(loosened)) << "a connector loosened at one end stayed";
    EXPECT_FALSE(IsConnectedTo(EdgeAt(b_, &zn::left), loosened));
    EXPECT_TRUE(IsFullyAlive(a_));
    EXPECT_TRUE(IsFullyAlive(b_));
}

// A diode dropped between A and B holds its start on A's point with a link that tells it of A's
// moves: told that A has moved, its start follows that point and its end stays on B; retracted,
// it lies hidden at its end.
TEST_F(ConnectorLife, ADiodeSpansAgainFromItsFirstObjectAndRetracts)
{
    Snapper* diode = Between("ConnectorDiode");
    ASSERT_NE(diode, nullptr);
    Drop(diode);
    ASSERT_TRUE(IsFullyAlive(diode));
    // Its start on the edge at A's right middle, held there.
    Snapper* edge = EdgeAt(a_, &zn::right);
    const PointValue at = GetPointPropOrZero(diode, &sdp::DiodeAttachPt);
    EXPECT_NEAR(at.x, 0, 1e-12) << "not the point of its first object it starts on";
    EXPECT_NEAR(at.y, 0, 1e-12);
    EXPECT_TRUE(IsSnapConnectBroken(diode, FindSnap(diode, &zn::left)));

    // A moves up and left with its edges, the diode and B where they are; then the notice of
    // that move comes.
    SetConnectsToBroken(edge, diode, 1);
    MoveConnected(a_, MakePoint(-0.3, -0.6), 0);
    ASSERT_NEAR(edge->p.x, 0.9, 1e-12);
    ASSERT_NEAR(edge->p.y, -0.2, 1e-12);
    ASSERT_NEAR(diode->p.x, 1.2, 1e-12);
    Slot<void (*)(Snapper*, double, EnumSym, Snapper*)>(diode, kDsNotifyWhenMoved)(
        diode, 0, &zg::DrawRight, edge);
    EXPECT_NEAR(diode->p.x, 0.9, 1e-9);
    EXPECT_NEAR(diode->p.y, -0.2, 1e-9);
    const PointValue end = GetSnapGlobalPos(diode, &zn::right);
    EXPECT_NEAR(end.x, 2, 1e-9);
    EXPECT_NEAR(end.y, 0.4, 1e-9);
    EXPECT_NEAR(GetRealPropOrZero(diode, &zcs::width), std::hypot(1.1, 0.6), 1e-9);
    EXPECT_NEAR(diode->rot, std::atan2(0.6, 1.1), 1e-9);
    EXPECT_NEAR(b_->p.x, 2, 1e-12);
    EXPECT_NEAR(b_->p.y, 0, 1e-12);
    EXPECT_EQ(IsZVisible(diode), -1);

    Slot<void (*)(Snapper*)>(diode, kDsRetract)(diode);
    EXPECT_NEAR(GetRealPropOrZero(diode, &zcs::width), 0, 1e-12);
    EXPECT_NEAR(diode->p.x, 2, 1e-9);
    EXPECT_NEAR(diode->p.y, 0.4, 1e-9);
    EXPECT_EQ(IsZVisible(diode), 0);
}

// A diode's start is never stretched; its end is, unless the objects it joins are joined again
// the other way round.
TEST_F(ConnectorLife, ADiodesEndStretchesUnlessItClosesALoop)
{
    Snapper* diode = Between("ConnectorDiode");
    ASSERT_NE(diode, nullptr);
    Drop(diode);
    auto stretchable = Slot<intptr_t (*)(Snapper*, Snap*)>(diode, kDsStretchable);
    EXPECT_EQ(stretchable(diode, FindSnap(diode, &zn::left)), 0);
    EXPECT_EQ(stretchable(diode, FindSnap(diode, &zn::right)), 1);
    // A line from B's upper middle back to A's.
    Snapper* back = Show("Line", 2.6, 0, kPi, 2.0);
    Connect(back, &zn::left, EdgeAt(b_, &zn::up), &zg::DrawRight);
    Connect(back, &zn::right, EdgeAt(a_, &zn::up), &zg::DrawRight);
    EXPECT_EQ(stretchable(diode, FindSnap(diode, &zn::right)), 0);
    // The start stays tied to A through the test.
    EXPECT_TRUE(IsSnapConnectBroken(diode, FindSnap(diode, &zn::left)));
}

}  // namespace
