// The coving and skirting settings over an area: the group of a wall takes the height (at both
// ends) and the two flags in one undo step, which one undo takes back; what they change is
// rebuilt at once; an unchanged height is not written; without a selection nothing changes,
// even for all objects; the batch the applies refresh in puts every object back at its place.
#include <algorithm>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/io.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/wall/dialog/coving.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

class CovingArea : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitUndo();
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommonWall();
        RegisterStdCommonClasses();
        RegisterWallClasses();
        RegisterWallSymbols();
        wall_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
        pillar_ = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Pillar1"));
        Reports().clear();
    }
    Snapper* Shown(SnapperClass* klass, double x, double y)
    {
        Snapper* o = Place(klass, x, y, 0, 7);
        ReshapeObj(o);
        return o;
    }
    // What the drawing shows now (undo puts rebuilt copies in place of changed objects).
    std::vector<Snapper*> Shown()
    {
        std::vector<Snapper*> out;
        for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next)
            if (e->link && e->link->obj && IsFullyAlive(e->link->obj)) out.push_back(e->link->obj);
        return out;
    }
    static int Coving(const Snapper* o)
    {
        return static_cast<int>(GetPropOrNil(o, &StdWallProp::CovingType));
    }
    SnapperClass* wall_ = nullptr;
    SnapperClass* pillar_ = nullptr;
};

TEST_F(CovingArea, GroupTakesHeightAndFlagsInOneUndoStep)
{
    Snapper* a = Shown(wall_, 0, 0);
    Snapper* b = Shown(wall_, 5, 0);
    Snapper* p = Shown(pillar_, 2, 2);
    Snapper* apart = Shown(wall_, 0, 8);
    ConnectBoth(a, b, 0, &zg::right);
    ConnectBoth(a, p, 0, &zg::DrawCenter);
    EXPECT_EQ(Coving(a), 0);
    EXPECT_EQ(GetPropOrNil(a, &StdWallProp::SkirtingType), 1);
    SetSelectObj(a, nullptr);
    const size_t steps = GetUndoList().size();
    ApplyListsToArea("Group", {2.4, 1, 0});
    for (Snapper* o : {a, b, p}) {
        EXPECT_EQ(Coving(o), 1);
        EXPECT_EQ(GetPropOrNil(o, &StdWallProp::SkirtingType), 0);
        EXPECT_NEAR(GetRealProp(o, &zp::WallLeftHeight), 2.4, 1e-12);
        EXPECT_NEAR(GetRealProp(o, &zp::WallRightHeight), 2.4, 1e-12);
    }
    EXPECT_EQ(Coving(apart), 0);
    ASSERT_EQ(GetUndoList().size(), steps + 1);
    Undo();
    FlushUpdates();
    for (Snapper* o : Shown()) EXPECT_EQ(Coving(o), 0);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// "All" over many walls and pillars, some chained, some with the settings already: one undo gives
// back the drawing before it and one redo the drawing after it, saved byte for byte, twice
// over, and the grid finds every object where it stands.
TEST_F(CovingArea, AllUndoesAndRedoesToTheSameFile)
{
    std::vector<Snapper*> objs;
    for (int i = 0; i < 60; i++) {
        objs.push_back(Shown(i % 5 == 4 ? pillar_ : wall_, (i % 10) * 3.0, (i / 10) * 3.0));
        if (i % 10 && i % 5 != 4 && (i - 1) % 5 != 4)
            ConnectBoth(objs[i - 1], objs[i], 0, &zg::right);
    }
    SetSelectObj(objs[0], nullptr);
    ApplyListsToArea("Group", {2.4, 1, 0});  // some have the settings already
    FlushUpdates();
    const auto file = [&](const char* name) {
        // The writer's symbol table keeps every symbol it wrote this session: each file starts
        // from none, so that it holds what its drawing holds.
        FreeSavedSymbols();
        const std::string path = (dir() / name).string();
        EXPECT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
        return ReadBytes(path);
    };
    const auto found = [&] {
        HashSet* set = NewHash(64);
        GetGridObjsInRect(GetCurView(), set, MakeRect(-1, -1, 32, 20));
        int n = 0;
        for (int b = 0; b <= set->mask; b++)
            for (auto* l = static_cast<HashLink*>(set->buckets[b]); l; l = l->next)
                n += HasListsSettings(reinterpret_cast<Snapper*>(l->key)) != 0;
        DeleteHash(set);
        return n;
    };
    const std::string before = file("before.zr");
    const size_t steps = GetUndoList().size();
    ApplyListsToArea("All", {2.4, 1, 0});
    FlushUpdates();
    ASSERT_EQ(GetUndoList().size(), steps + 1) << "the apply is one step";
    for (Snapper* o : Shown()) {
        if (!HasListsSettings(o)) continue;
        EXPECT_EQ(Coving(o), 1);
        EXPECT_NEAR(GetListsHeight(o), 2.4, 1e-12);
    }
    const std::string after = file("after.zr");
    EXPECT_TRUE(after != before);
    EXPECT_EQ(found(), 60);
    for (int round = 0; round < 2; round++) {
        Undo();
        FlushUpdates();
        EXPECT_TRUE(file("undone.zr") == before) << "undone, round " << round;
        EXPECT_EQ(found(), 60) << round;
        Redo();
        FlushUpdates();
        EXPECT_TRUE(file("redone.zr") == after) << "redone, round " << round;
        EXPECT_EQ(found(), 60) << round;
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// An area that has the settings already: nothing recorded, nothing written; the one object of it
// that differs is the one the step takes back.
TEST_F(CovingArea, ObjectsThatHaveTheSettingsTakeNoUndoRecord)
{
    Snapper* a = Shown(wall_, 0, 0);
    Snapper* b = Shown(wall_, 5, 0);
    ConnectBoth(a, b, 0, &zg::right);
    SetSelectObj(a, nullptr);
    ApplyListsToArea("Group", {2.4, 1, 0});
    const size_t steps = GetUndoList().size();
    ApplyListsToArea("Group", {2.4, 1, 0});
    EXPECT_EQ(GetUndoList().size(), steps) << "an apply that changes nothing took an undo step";
    PutProp(b, &StdWallProp::CovingType, 0);
    ApplyListsToArea("Group", {2.4, 1, 0});
    ASSERT_EQ(GetUndoList().size(), steps + 1);
    EXPECT_EQ(Coving(b), 1);
    Undo();
    FlushUpdates();
    int without = 0, with = 0;
    for (Snapper* o : Shown()) (Coving(o) ? with : without)++;
    EXPECT_EQ(without, 1);
    EXPECT_EQ(with, 1);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// Each object the settings change is rebuilt there and then, once; one they leave as they were
// is not.
std::vector<Snapper*> gReshaped;
void (*gReshape)(Snapper*) = nullptr;
void CountedReshape(Snapper* obj)
{
    gReshaped.push_back(obj);
    gReshape(obj);
}

TEST_F(CovingArea, ChangedObjectsAreRebuiltAtOnce)
{
    Snapper* a = Shown(wall_, 0, 0);
    Snapper* b = Shown(wall_, 5, 0);
    Snapper* c = Shown(wall_, 10, 0);
    ConnectBoth(a, b, 0, &zg::right);
    ConnectBoth(b, c, 0, &zg::right);
    PutProp(c, &StdWallProp::CovingType, 1);  // c has what the apply brings
    SetSelectObj(a, nullptr);
    gReshape = ObjSlot<void (*)(Snapper*)>(a, kStdReshape);
    ASSERT_NE(gReshape, nullptr);
    SetStdSlot(wall_, kStdReshape, &CountedReshape);
    gReshaped.clear();
    ApplyListsToArea("Group", {GetListsHeight(c), 1, 1});
    SetStdSlot(wall_, kStdReshape, gReshape);
    EXPECT_EQ(std::count(gReshaped.begin(), gReshaped.end(), a), 1);
    EXPECT_EQ(std::count(gReshaped.begin(), gReshaped.end(), b), 1);
    EXPECT_EQ(std::count(gReshaped.begin(), gReshaped.end(), c), 0)
        << "an unchanged wall was rebuilt";
    EXPECT_EQ(Coving(a), 1);
    EXPECT_EQ(Coving(b), 1);
}

// A batch of refreshes (as the area applies run): inside it nothing is drawn and the objects are
// out of the grid; at its end each is in the grid at its new place and no longer at its old one,
// one object refreshed twice included, and one redraw covers the old and new places of all.
TEST_F(CovingArea, RefreshBatchPutsEveryObjectBackAtItsNewPlace)
{
    // All inside the view (5.3 by 4 m): a redraw is clipped to it.
    std::vector<Snapper*> pillars {Shown(pillar_, 0.5, 0.5), Shown(pillar_, 3.5, 0.5),
                                   Shown(pillar_, 0.5, 2.5)};
    FlushUpdates();
    Grid* grid = GetCurView()->grid;
    ASSERT_NE(grid, nullptr);
    auto objsAt = [grid](PointValue p) {
        return CountGridCellObjs(grid, GridCellOf(p.x), GridCellOf(p.y));
    };
    const int queued = CountQueuedRedraws();
    std::vector<PointValue> from;
    std::vector<RectValue> boxes;
    BeginRefreshBatch();
    for (Snapper* p : pillars) {
        from.push_back(p->p);
        boxes.push_back(GetObjBoundBox(p));
        RefreshObj(p, [p] { p->p = MakePoint(p->p.x + 1, p->p.y + 1); });
        EXPECT_FALSE(IsInGrid(p));
    }
    RefreshObj(pillars[1], [&] { pillars[1]->p.x += 0.5; });
    EXPECT_EQ(CountQueuedRedraws(), queued) << "drawn inside the batch";
    EndRefreshBatch();
    const PointValue to[] = {MakePoint(1.5, 1.5), MakePoint(5, 1.5), MakePoint(1.5, 3.5)};
    const std::vector<RectValue> redraws = GetQueuedRedraws(GetCurView());
    ASSERT_EQ(redraws.size(), static_cast<size_t>(queued) + 1);
    RectValue area = redraws.front();  // the newest
    for (size_t i = 0; i < pillars.size(); i++) {
        EXPECT_TRUE(IsInGrid(pillars[i])) << i;
        EXPECT_NEAR(pillars[i]->p.x, to[i].x, 1e-12);
        EXPECT_GE(objsAt(to[i]), 1) << i;
        EXPECT_EQ(objsAt(from[i]), 0) << i;
        boxes.push_back(GetObjBoundBox(pillars[i]));
    }
    for (const RectValue& b : boxes) {
        EXPECT_LE(area.x, b.x + 1e-5);
        EXPECT_LE(area.y, b.y + 1e-5);
        EXPECT_GE(area.x + area.width, b.x + b.width - 1e-5);
        EXPECT_GE(area.y + area.height, b.y + b.height - 1e-5);
    }
    EndRefreshBatch();  // an unmatched end does nothing
    EXPECT_EQ(CountQueuedRedraws(), queued + 1);
}

// Inside a batch an object taken off is reshaped once, at the end, however often it was asked
// to be; one the batch did not take off is reshaped at once.
TEST_F(CovingArea, RefreshBatchReshapesEachObjectOnceAtItsEnd)
{
    Snapper* off = Shown(pillar_, 0.5, 0.5);
    Snapper* other = Shown(pillar_, 3.5, 0.5);
    gReshape = ObjSlot<void (*)(Snapper*)>(off, kStdReshape);
    ASSERT_NE(gReshape, nullptr);
    SetStdSlot(pillar_, kStdReshape, &CountedReshape);
    gReshaped.clear();
    BeginRefreshBatch();
    RefreshObj(off, [off] { ReshapeObj(off); });
    const double wider = GetRealProp(off, &zcs::width) + 0.25;
    RefreshObj(off, [off, wider] {
        PutRealProp(off, &zcs::width, wider);
        ReshapeObj(off);
    });
    ReshapeObj(other);
    const std::vector<Snapper*> inside = gReshaped;
    EndRefreshBatch();
    SetStdSlot(pillar_, kStdReshape, gReshape);
    EXPECT_EQ(inside, std::vector<Snapper*> {other});
    EXPECT_EQ(std::count(gReshaped.begin(), gReshaped.end(), off), 1);
    EXPECT_EQ(std::count(gReshaped.begin(), gReshaped.end(), other), 1);
    // The reshape at the end saw the last width: the box grew with it.
    EXPECT_NEAR(GetObjBoundBox(off).width - GetObjBoundBox(other).width, 0.25, 1e-5);
    EXPECT_TRUE(IsInGrid(off));
}

TEST_F(CovingArea, UnchangedHeightIsNotWritten)
{
    Snapper* p = Shown(pillar_, 0, 0);
    SetSelectObj(p, nullptr);
    EXPECT_NEAR(GetListsHeight(p), 2.7, 1e-12);  // the class's, with none of its own
    ApplyListsToArea("SelectObj", {2.7, 1, 1});
    EXPECT_FALSE(HasOwnProp(p, &zp::WallLeftHeight));
    EXPECT_EQ(Coving(p), 1);
}

TEST_F(CovingArea, NothingChangesWithoutASelection)
{
    Snapper* w = Shown(wall_, 0, 0);
    const size_t steps = GetUndoList().size();
    ApplyListsToArea("All", {3.0, 1, 0});
    EXPECT_EQ(Coving(w), 0);
    EXPECT_EQ(GetUndoList().size(), steps);
}

}  // namespace
