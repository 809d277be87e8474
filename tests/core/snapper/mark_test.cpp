// Marks and bound boxes: the selected and deselected slots, marking of groups and connected sets
// with their queued boxes, unmarking, and the cached box (rotated, with shadows, highlighted,
// with the selected snap's marker).
#include <algorithm>

#include "kernel/basic/hash.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "tests/support/view_fixture.h"

namespace {

// The slots are plain function pointers with no room for a fixture, so the calls are recorded in
// globals, in call order. SetUp empties them for each test.
std::vector<Snapper*> gSelected;
std::vector<Snapper*> gDeselected;
void Selected(Snapper* obj) { gSelected.push_back(obj); }
void Deselected(Snapper* obj) { gDeselected.push_back(obj); }

// The group of an object in these tests: everything reached through its connections.
HashTable* Reach(Snapper* obj)
{
    HashTable* set = NewHash(4);
    std::vector<Snapper*> todo {obj};
    while (!todo.empty()) {
        Snapper* o = todo.back();
        todo.pop_back();
        // ConnectBoth links both ways, so a walk from a to b comes back to a; without this check
        // the loop would not end. An object may be pushed several times but is expanded once.
        if (IsInHashSet(set, reinterpret_cast<intptr_t>(o))) continue;
        PutHashSet(set, reinterpret_cast<intptr_t>(o));
        // The walk begins after the first record, which is the head of the list and not a
        // connection.
        for (Connect* c = o->connect->next; c; c = c->next) todo.push_back(c->other);
    }
    return set;
}

class MarkTest : public ViewTest {
protected:
    // The base fixture is set up first, then the hooks. Both hooks use Reach, so in these tests an
    // object's group and its connected set are the same.
    void SetUp() override
    {
        ViewTest::SetUp();
        gSelected.clear();
        gDeselected.clear();
        ObjectModelHooks hooks {};
        hooks.groupSet = &Reach;
        hooks.connectedSet = &Reach;
        SetObjectModelHooks(hooks);
    }

    // A 1 by 0.5 rectangle with the selection slots.
    SnapperClass* Board(const char* name = "Board")
    {
        SnapperClass* klass = MakeClass(name);
        PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
        // The slot array has one function type for all slots, hence the cast; a slot has to be
        // called with the signature its function really has.
        ClassSlots(klass)[kSlotSelected] = reinterpret_cast<SnapperMethod>(&Selected);
        ClassSlots(klass)[kSlotDeselected] = reinterpret_cast<SnapperMethod>(&Deselected);
        return klass;
    }
};

TEST_F(MarkTest, MarkingTwiceSelectsOnceAndTheLastMarkedIsFirst)
{
    View* view = MakeView(200, 200, 20);
    SnapperClass* klass = Board();
    Snapper* a = Show(view, klass, 0, 0);
    Snapper* b = Show(view, klass, 2, 0);
    // MarkLink returns 1 when it marks and 0 when the link was marked already, and the selected
    // slot runs only in the first case.
    EXPECT_EQ(MarkLink(GetObjViewLink(a)), 1);
    EXPECT_EQ(MarkLink(GetObjViewLink(a)), 0);
    EXPECT_EQ(MarkLink(GetObjViewLink(b)), 1);
    EXPECT_EQ(gSelected, (std::vector<Snapper*> {a, b}));
    EXPECT_EQ(GetFirstMarked(view->window), b);
    HashTable* set = GetMarkedSet(view->window);
    EXPECT_EQ(set->count, 2);
    EXPECT_TRUE(IsInHashSet(set, reinterpret_cast<intptr_t>(a)));
    // The set is handed to the caller, who deletes it.
    DeleteHash(set);

    // Unmarking what is not marked tells nobody and queues nothing.
    Snapper* c = Show(view, klass, 4, 0);
    ClearRedraw();
    UnmarkConnected(c);
    EXPECT_TRUE(gDeselected.empty());
    EXPECT_EQ(CountQueuedRedraws(), 0);

    UnmarkAll(view->window);
    EXPECT_EQ(IsMarked(a), 0);
    EXPECT_EQ(IsMarked(b), 0);
    EXPECT_EQ(gDeselected.size(), 2u);
    // One union of both boxes, to be cleared first.
    std::vector<RectValue> queued = GetQueuedRedraws(view);
    ASSERT_EQ(queued.size(), 1u);
    // a covers x from 0 to 1 and b from 2 to 3, so the union starts at 0 and is 3 wide, with the
    // gap between them included.
    EXPECT_DOUBLE_EQ(queued[0].x, 0);
    EXPECT_FLOAT_EQ(queued[0].width, 3);
    ClearRedraw();
    UnmarkAll(view->window);
    EXPECT_EQ(CountQueuedRedraws(), 0);
}

TEST_F(MarkTest, MarkGroupMarksTheRestAndQueuesTheWholeGroup)
{
    View* view = MakeView(300, 300, 20);
    SnapperClass* klass = Board();
    Snapper* a = Show(view, klass, 0, 0);
    Snapper* b = Show(view, klass, 1, 0);
    Snapper* c = Show(view, klass, 2, 3);
    // The chain is a to b to c, so MarkGroup(a) reaches c only through b. b is marked beforehand
    // and must not be selected a second time.
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::dflt);
    MarkLink(GetObjViewLink(b));
    gSelected.clear();
    ClearRedraw();
    EXPECT_EQ(MarkGroup(a), view);
    // The set is a hash table, so the order of selection is not part of the test; both lists are
    // sorted before they are compared.
    std::sort(gSelected.begin(), gSelected.end());
    std::vector<Snapper*> expect {a, c};
    std::sort(expect.begin(), expect.end());
    EXPECT_EQ(gSelected, expect);
    std::vector<RectValue> queued = GetQueuedRedraws(view);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_DOUBLE_EQ(queued[0].x, 0);
    EXPECT_DOUBLE_EQ(queued[0].y, 0);
    // a starts at (0, 0) and c covers 2 to 3 by 3 to 3.5, which makes the union 3 wide and 3.5
    // high.
    EXPECT_FLOAT_EQ(queued[0].width, 3);
    EXPECT_FLOAT_EQ(queued[0].height, 3.5);

    // Wholly marked already: nothing new, nothing queued.
    ClearRedraw();
    gSelected.clear();
    MarkGroup(c);
    EXPECT_TRUE(gSelected.empty());
    EXPECT_EQ(CountQueuedRedraws(), 0);

    UnmarkGroup(b);
    EXPECT_EQ(gDeselected.size(), 3u);
    EXPECT_EQ(GetFirstMarked(view->window), nullptr);
    EXPECT_EQ(CountQueuedRedraws(), 1);
}

TEST_F(MarkTest, DeselectRunsOnceAfterTheListIsCurrent)
{
    View* view = MakeView(100, 100, 20);
    SnapperClass* klass = Board();
    Snapper* a = Show(view, klass, 0, 0);
    MarkLink(GetObjViewLink(a));
    // With 0 the deselected slot is put off until RunPendingDeselects. Two unmarkings of one
    // object before that still lead to a single call.
    UnmarkLink(GetObjViewLink(a), 0);
    MarkLink(GetObjViewLink(a));
    UnmarkLink(GetObjViewLink(a), 0);
    EXPECT_TRUE(gDeselected.empty());
    RunPendingDeselects();
    EXPECT_EQ(gDeselected, std::vector<Snapper*> {a});
    MarkLink(GetObjViewLink(a));
    // With 1 no deselect is left pending, so the count stays at 1 from the earlier run.
    UnmarkLink(GetObjViewLink(a), 1);
    RunPendingDeselects();
    EXPECT_EQ(gDeselected.size(), 1u);
}

TEST_F(MarkTest, MarkIfNeighbourMarkedFollowsConnections)
{
    View* view = MakeView(100, 100, 20);
    SnapperClass* klass = Board();
    Snapper* a = Show(view, klass, 0, 0);
    Snapper* b = Show(view, klass, 1, 0);
    // loose is made but not shown in a view, while b is. As long as b is unmarked a stays
    // unmarked; once b is marked, a follows, even with loose among its neighbours.
    Snapper* loose = Make(klass);
    ConnectBoth(a, loose, 1, &zg::dflt);
    ConnectBoth(a, b, 0, &zg::dflt);
    MarkIfNeighbourMarked(a);
    EXPECT_EQ(IsMarked(a), 0);
    EXPECT_TRUE(Reported("obj1 inconsistency"));
    MarkLink(GetObjViewLink(b));
    MarkIfNeighbourMarked(a);
    EXPECT_EQ(IsMarked(a), 1);
}

TEST_F(MarkTest, UnbufferedViewDrawsMarksAtOnce)
{
    View* view = MakeView(60, 60, 20, false);
    SnapperClass* klass = Board();
    // One snap whose marker graph is asked for each time it is drawn.
    static int markers = 0;
    // The counter is static so that a lambda without captures can reach it. It is zeroed here
    // because a static keeps its value if the test is run again in the same process.
    markers = 0;
    SnapClassSlots(GetSnapPattern())[15] =
        reinterpret_cast<SnapMethod>(+[](Snap*, int32_t) -> Graph* {
            markers++;
            return nullptr;
        });
    PutClassSnaps(klass, NewSnapXY(kPkg, GetSnapPattern(), nullptr, 0, 0, 0, &zt::any, &zn::left),
                  0.5, nullptr);
    Snapper* a = Show(view, klass, 0.5, 0.5);
    MarkSnapper(a, 0);
    EXPECT_EQ(markers, 1);
    RECT ink;
    ASSERT_TRUE(WindowOf(view)->canvas.InkBox(&ink));
    // The object stands at 0.5 and is 1 wide; at 20 pixels per metre its ink runs from pixel 10 to
    // pixel 30, give or take one for the pen.
    EXPECT_NEAR(ink.left, 10, 1);
    EXPECT_NEAR(ink.right, 30, 1);
    EXPECT_EQ(CountQueuedRedraws(), 0);
}

TEST_F(MarkTest, BoundBoxesRotatedShadowedHighlighted)
{
    SnapperClass* klass = Board();
    PutClassSecondLayer(klass, 0, 0, MakePoint(0.1, 0.1));
    // A quarter turn takes (x, y) to (-y, x), so the 1 by 0.5 rectangle covers -0.5 to 0 by 0 to
    // 1. Shadows add the class offset of 0.1 to each side length, and highlight adds another 0.1,
    // which gives 1.2 by 0.7 with both.
    struct Case {
        double rot;
        bool shadows;
        bool highlight;
        double x, y, w, h;  // worked out by hand, relative to p
    } cases[] = {
        {0, false, false, 0, 0, 1, 0.5},       {kPi / 2, false, false, -0.5, 0, 0.5, 1},
        {kPi, false, false, -1, -0.5, 1, 0.5}, {0, true, false, 0, 0, 1.1, 0.6},
        {0, true, true, 0, 0, 1.2, 0.7},       {0, false, true, 0, 0, 1.1, 0.6},
    };
    for (const Case& c : cases) {
        // Set before the object is made, so that its box is first computed under this setting.
        SetShadowsOn(c.shadows);
        Snapper* obj = Make(klass, 5, -3, c.rot);
        PutObjHighlight(obj, c.highlight);
        RectValue local = GetObjLocalBox(obj);
        EXPECT_NEAR(local.x, c.x, 1e-9) << c.rot << c.shadows << c.highlight;
        EXPECT_NEAR(local.y, c.y, 1e-9);
        EXPECT_NEAR(local.width, c.w, 1e-6);
        EXPECT_NEAR(local.height, c.h, 1e-6);
        RectValue box = GetObjBoundBox(obj);
        EXPECT_NEAR(box.x, 5 + c.x, 1e-9);
        EXPECT_NEAR(box.y, -3 + c.y, 1e-9);
        // Moving keeps the cached box valid.
        SetObjPos(obj, 6, -3);
        // A width of -1 marks a stale box. The cached box is relative to the position, so a move
        // needs no new computation: the same box is simply placed at x = 6.
        EXPECT_NE(obj->boundBox.width, -1.0f);
        EXPECT_NEAR(GetObjBoundBox(obj).x, 6 + c.x, 1e-9);
    }
    SetShadowsOn(0);

    SetShadowX(2);
    SetShadowY(0.5);
    SetShadowsOn(1);
    EXPECT_EQ(GetShadowX(), 200);
    EXPECT_EQ(GetShadowY(), 50);
    Snapper* obj = Make(klass);
    RectValue local = GetObjLocalBox(obj);
    // The shadow factors scale the class offset of 0.1: the width is 1 + 0.1 * 2 and the height
    // 0.5 + 0.1 * 0.5. The getters give the same factors in percent.
    EXPECT_NEAR(local.width, 1.2, 1e-6);
    EXPECT_NEAR(local.height, 0.55, 1e-6);
    // The graph alone, computed afresh, leaves the cache stale.
    RectValue graph = GetObjGraphLocalBox(obj, 1);
    EXPECT_NEAR(graph.width, 1, 1e-6);
    EXPECT_EQ(obj->boundBox.width, -1.0f);
    SetShadowsOn(0);
}

TEST_F(MarkTest, SelectedSnapMarkerWidensTheBox)
{
    SnapperClass* klass = MakeShelfClass();
    PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
    Snapper* obj = Make(klass, 10, 10);
    static Snap* selected = nullptr;
    selected = obj->snap->next;  // "right" at (1, 0)
    ViewWindowHooks win = ViewHooks();
    win.currentSelectSnap = [] { return selected; };
    SetViewWindowHooks(&win);
    // The selected snap's handle: a 0.4 m square around it.
    for (Snap* s = obj->snap; s; s = s->next)
        SnapClassSlots(s->snapClass)[31] = reinterpret_cast<SnapMethod>(
            +[](Snap*) { return NewGRect(-0.2, -0.2, 0.4, 0.4, nullptr); });
    RectValue box = GetObjBoundBox(obj);
    // The handle sits at (11, 10) and covers 10.8 to 11.2 by 9.8 to 10.2. Joined with the
    // rectangle, 10 to 11 by 10 to 10.5, it gives 1.2 by 0.7 from (10, 9.8).
    EXPECT_NEAR(box.x, 10, 1e-9);
    EXPECT_NEAR(box.y, 9.8, 1e-9);
    EXPECT_NEAR(box.width, 1.2, 1e-6);
    EXPECT_NEAR(box.height, 0.7, 1e-6);
    selected = nullptr;
}

TEST_F(MarkTest, RotationAboutTheBoxCentreKeepsTheCentre)
{
    SnapperClass* klass = Board();
    for (double rot : {0.0, 0.7, kPi / 2, 4.0}) {
        Snapper* obj = Make(klass, 3, 4, rot);
        // The box of a turned rectangle is larger than the rectangle but has the same centre, so
        // the check holds for angles that are not quarter turns, such as 0.7.
        PointValue centre = AddPoint(obj->p, GetObjLocalBoxCentre(obj));
        for (double angle : {0.0, 1.0, kPi, 5.5}) {
            PointValue p = GetRotatedPosAboutCentre(obj, angle);
            // The rectangle's centre (0.5, 0.25) in its own frame, placed at p turned by angle.
            PointValue c = TransformPoint(MakePoint(0.5, 0.25), p, angle);
            // The box keeps its size in floats.
            EXPECT_NEAR(c.x, centre.x, 1e-6) << rot << " " << angle;
            EXPECT_NEAR(c.y, centre.y, 1e-6) << rot << " " << angle;
        }
    }
}

}  // namespace
