// Edge objects: made once at each free snap that asks for one, on the owner's own layer, at the
// snap's place and angle; removed before the group changes; never at a connected snap.
#include <cmath>
#include <vector>

#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/ui/edge.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

// Places panels whose snaps ask for edge objects, inserts and removes the edges, and inspects the
// panel's connections to see what is left. The fixture builds two classes: a cap, used as the
// edge, and a panel whose first two snaps name it. Their slots log each call in these two lists,
// with the pair in the order of the arguments: owner first in gNewEdge, edge first in gAsEdge.
// Removed edges go through the deadpool, so the tests count live ones only.
std::vector<std::pair<Snapper*, Snapper*>> gNewEdge;
std::vector<std::pair<Snapper*, Snapper*>> gAsEdge;

}  // namespace

class EdgeTest : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        // The logs are global and would otherwise still hold the calls of the test before.
        gNewEdge.clear();
        gAsEdge.clear();
        cap_ = MakeClass("Cap");
        ClassSlots(cap_)[kSlotInsertedAsEdge] =
            reinterpret_cast<SnapperMethod>(+[](Snapper* edge, Snapper* owner) {
                gAsEdge.push_back({edge, owner});
                return intptr_t {0};
            });
        panel_ = MakeShelfClass("Panel");
        for (Snap* s = panel_->snaps; s; s = s->next) {
            s->flags |= kSnapInsertEdge;
            // A snap remembers its group in saveGroup while it has an edge, and none there means
            // that nothing is saved. A class group of none could not be told from that.
            if (s->snapClass->group == &zg::none) s->snapClass->group = &zg::dflt;
        }
        PutSnapEdgeClass(panel_->snaps, cap_);
        PutSnapEdgeClass(panel_->snaps->next, cap_);
        ClassSlots(panel_)[kSlotNewEdge] =
            reinterpret_cast<SnapperMethod>(+[](Snapper* owner, Snapper* edge) {
                gNewEdge.push_back({owner, edge});
                return intptr_t {0};
            });
    }

    // The live edge objects connected to the object.
    static std::vector<Snapper*> Edges(Snapper* obj)
    {
        std::vector<Snapper*> edges;
        // The list begins with a head node that carries no connection, so the walk starts at the
        // one after it.
        for (Connect* c = obj->connect->next; c; c = c->next)
            if (IsEdge(c->other) && IsFullyAlive(c->other)) edges.push_back(c->other);
        return edges;
    }

    SnapperClass* cap_ = nullptr;
    SnapperClass* panel_ = nullptr;
};

TEST_F(EdgeTest, EachFreeSnapGetsOneEdgeAtItsPlace)
{
    Snapper* obj = Place(panel_, 2, 3, kPi / 2);
    InsertEdges(obj);
    // The second call must find both snaps taken and add nothing, so the count stays at two.
    InsertEdges(obj);
    std::vector<Snapper*> edges = Edges(obj);
    ASSERT_EQ(edges.size(), 2u);
    // Snap "left" at (0, 0) facing pi, "right" at (1, 0) facing 0; turned a quarter.
    for (Snapper* edge : edges) {
        // The left snap sits on the owner's position, (2, 3). The right one is one unit along the
        // owner's axis, which a quarter turn points to (2, 4), so only y tells them apart.
        bool left = std::fabs(edge->p.y - 3) < 1e-9;
        EXPECT_NEAR(edge->p.x, 2, 1e-9);
        EXPECT_NEAR(edge->p.y, left ? 3 : 4, 1e-9);
        // Brings the angle into one full turn: the left edge faces 3/2 pi and the right one pi /
        // 2.
        double rot = std::fmod(kPi / 2 + (left ? kPi : 0), 2 * kPi);
        EXPECT_NEAR(edge->rot, rot, 1e-9);
        EXPECT_EQ(IsInViewOf(GetCurView(), edge), 1);
        EXPECT_EQ(GetObjLayer(edge), 4);
    }
    EXPECT_EQ(gNewEdge.size(), 2u);
    ASSERT_EQ(gAsEdge.size(), 2u);
    EXPECT_EQ(gAsEdge[0].second, obj);
    EXPECT_EQ(obj->snap->saveGroup, obj->snap->snapClass->group);
}

TEST_F(EdgeTest, ConnectedSnapGetsNoEdgeAndKeepsItsPartner)
{
    Snapper* obj = Place(panel_, 0, 0);
    Snapper* other = Place(MakeClass("Other"), 1, 0);
    Snap* right = obj->snap->next;
    ConnectSnap(obj, other, right, &zg::dflt);
    // Replaces the state bits only; flags outside the mask are kept.
    right->flags = (right->flags & ~kSnapStateMask) | 5u;
    InsertEdges(obj);
    EXPECT_EQ(Edges(obj).size(), 1u);
    RemoveEdges(obj);
    // Really deletes the removed edge, so the checks below show that the partner and its
    // connection survive that too.
    FlushDeadpool();
    EXPECT_TRUE(Edges(obj).empty());
    EXPECT_EQ(IsFullyAlive(other), 1);
    EXPECT_EQ(GetSnapConnectRaw(obj, right), other);
}

TEST_F(EdgeTest, SelectedObjectGivesItsOwnLayer)
{
    PutClassSelectLayer(panel_, 1);
    Snapper* obj = Place(panel_, 0, 0, 0, 4);
    SetSelectObj(obj, nullptr);
    // Selection has moved the object from its own layer 4 to layer 11; without that difference the
    // check on the edges would prove nothing.
    ASSERT_EQ(GetObjLayer(obj), 11);
    InsertObjEdges(obj);
    for (Snapper* edge : Edges(obj)) EXPECT_EQ(GetObjLayer(edge), 4);
    EXPECT_EQ(Edges(obj).size(), 2u);
}

TEST_F(EdgeTest, RemoveAndInsertAgainLeavesOneEdgePerSnap)
{
    Snapper* a = Place(panel_, 0, 0);
    Snapper* b = Place(panel_, 5, 0);
    ConnectBoth(a, b, 0.25, &zg::n0);  // a group of two, joined elsewhere than at the snaps
    InsertEdges(a);
    // Inserting from one member serves the whole group: two panels with two free snaps each make
    // four edges.
    EXPECT_EQ(Edges(a).size() + Edges(b).size(), 4u);
    RemoveGroupEdges(b);
    EXPECT_TRUE(Edges(a).empty());
    EXPECT_TRUE(Edges(b).empty());
    // Removal also resets the remembered group, which leaves the snaps free for the next insert.
    for (Snap* s = a->snap; s; s = s->next) EXPECT_EQ(s->saveGroup, &zg::none);
    FlushDeadpool();
    InsertEdges(b);
    EXPECT_EQ(Edges(a).size(), 2u);
    EXPECT_EQ(Edges(b).size(), 2u);
}

TEST_F(EdgeTest, PooledObjectGetsNoEdges)
{
    Snapper* obj = Place(panel_, 0, 0);
    PutInDeadpool(obj, 0);
    InsertObjEdges(obj);
    // Neither the call for one object nor the one for its group may give edges to an object that
    // is waiting to be deleted.
    InsertEdges(obj);
    EXPECT_TRUE(Edges(obj).empty());
}
