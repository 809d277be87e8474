// Undo and redo of the current drawing: every kind of change undone gives back the very bytes the
// drawing saved to before it, and redone the bytes after it; chains, trimming, the redo list after
// a new change, the view, and the addresses that stored steps keep from reuse.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "kernel/arch/win32/sysdep/widget/clipboard.h"
#include "kernel/core/group.h"
#include "kernel/core/undo/undo.h"
#include "tests/support/drawing_fixture.h"

namespace {

int32_t IsInDrawing(const Snapper* obj)
{
    auto& list = drawing_test::Objects();
    return std::find(list.begin(), list.end(), obj) != list.end() ? 1 : 0;
}

// The update step's part that undo relies on: deletions, then the commit of a finished step.
void FlushForTest()
{
    FlushDeadpool();
    if (!IsUndoing()) CommitUndoStep();
}

View* gView = nullptr;
View* DrawingViewForTest() { return gView; }

// A plan section gives up its reference when it goes; the reference takes its block along.
void SectionGoes(Snapper* section, int32_t) { RemoveRef("Test", "Shelves", section); }
int32_t ReferenceGoes(Snapper* reference)
{
    if (auto* block = static_cast<Snapper*>(GetObjPropOrNil(reference, &tp::Obj)))
        PutInDeadpool(block, 1);
    return 0;
}

}  // namespace

class UndoTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        InitUndo();
        DrawingHooks hooks = DrawingSlots();
        hooks.flushUpdates = FlushForTest;
        SetDrawingHooks(hooks);
        ObjectModelHooks model {};
        model.isInCurWindow = IsInDrawing;
        SetObjectModelHooks(model);
        shelf_ = MakeShelfClass();
    }

    void TearDown() override
    {
        FreeUndo();
        gView = nullptr;
        DrawingTest::TearDown();
    }

    // A shelf numbered for the canonical order of the saved drawing.
    Snapper* Shelf(int id, double x, double y = 0)
    {
        Snapper* obj = Place(shelf_, x, y);
        PutProp(obj, &tp::Int, id);
        return obj;
    }

    // A row of three connected shelves and a loose fourth one that refers to the middle one.
    void MakeRow()
    {
        a_ = Shelf(1, 0);
        b_ = Shelf(2, 1);
        c_ = Shelf(3, 2);
        ConnectBoth(a_, b_, 0, &zg::dflt);
        ConnectBoth(b_, c_, 0, &zg::dflt);
        d_ = Shelf(4, 5, 5);
        PutObjProp(d_, &tp::Obj, b_);
        PutStrProp(b_, &tp::Str, "middle");
    }

    // The drawing's objects section in the order of their numbers.
    std::string Bytes()
    {
        auto& list = drawing_test::Objects();
        std::stable_sort(list.begin(), list.end(), [](Snapper* x, Snapper* y) {
            return GetPropOrNil(x, &tp::Int) < GetPropOrNil(y, &tp::Int);
        });
        std::string path = (dir() / "drawing.bin").string();
        EXPECT_TRUE(BinOpen(path.c_str(), "wb"));
        BinSaveAllObjs();
        EXPECT_EQ(BinClose(), 0);
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The command's end: the step finished and committed by the update step.
    static void EndCommand()
    {
        EndUndoStep();
        FlushForTest();
    }

public:
    static void DeleteNow(Snapper* obj)
    {
        drawing_test::Forget(obj);
        DeleteSnapper(obj);
    }

protected:
    Snapper* Find(int id)
    {
        for (Snapper* obj : drawing_test::Objects())
            if (IsFullyAlive(obj) && GetPropOrNil(obj, &tp::Int) == id) return obj;
        return nullptr;
    }

    // Undo gives back the drawing before the change, Redo the one after it, twice over.
    void ExpectUndoRedo(const std::string& before, const char* what)
    {
        std::string after = Bytes();
        EXPECT_NE(before, after) << what;
        ASSERT_EQ(HasUndo(), 1) << what;
        for (int round = 0; round < 2; ++round) {
            Undo();
            EXPECT_EQ(Bytes(), before) << what << " undone, round " << round;
            EXPECT_EQ(HasRedo(), 1);
            Redo();
            EXPECT_EQ(Bytes(), after) << what << " redone, round " << round;
        }
    }

public:
    SnapperClass* shelf_ = nullptr;
    Snapper *a_ = nullptr, *b_ = nullptr, *c_ = nullptr, *d_ = nullptr;
};

TEST_F(UndoTest, EveryKindOfChangeUndoesToTheSameBytes)
{
    struct Case {
        const char* name;
        void (*change)(UndoTest* t);
    };
    static const Case cases[] = {
        {"group move",
         [](UndoTest* t) {
             UndoMoveGroup(t->a_);
             MoveGroup(t->a_, MakePoint(0.5, -2), 1.0);
         }},
        {"group delete",
         [](UndoTest* t) {
             UndoDeleteGroup(t->b_);
             UndoChangeObj(t->d_);
             RemovePropIfAny(t->d_, &tp::Obj);
             for (Snapper* m : {t->a_, t->b_, t->c_}) DeleteNow(m);
         }},
        {"property change",
         [](UndoTest* t) {
             UndoChangeObj(t->b_);
             PutStrProp(t->b_, &tp::Str, "changed");
             PutRealProp(t->b_, &tp::Real, 2.5);
             PutObjLayer(t->b_, 7);
         }},
        {"connect",
         [](UndoTest* t) {
             UndoChangeObj(t->c_);
             UndoChangeObj(t->d_);
             ConnectBoth(t->c_, t->d_, 0, &zg::dflt);
         }},
        {"disconnect",
         [](UndoTest* t) {
             UndoChangeGroup(t->a_);
             DisconnectPair(t->a_, t->b_);
         }},
        {"break and attach state",
         [](UndoTest* t) {
             UndoChangeObj(t->b_);
             UndoChangeObj(t->c_);
             SetConnectsToBroken(t->b_, t->c_, 1);
             t->b_->attach->kind &= ~kAttachActive;
             t->b_->snap->saveGroup = &zg::left;
         }},
        {"delete of a referenced object",
         [](UndoTest* t) {
             UndoDeleteObj(t->d_);
             DeleteNow(t->d_);
         }},
    };
    for (const Case& c : cases) {
        MakeRow();
        std::string before = Bytes();
        c.change(this);
        EndCommand();
        ExpectUndoRedo(before, c.name);
        EXPECT_TRUE(Reports().empty()) << c.name << ": " << (Reports().empty() ? "" : Reports()[0]);
        ClearUndoHistory();
        ClearDrawing();
    }
}

// Undo and redo give every object the step concerns a stamp no object had before, whether it is
// moved back in place or rebuilt: what was kept for it under its old stamp is not taken again.
TEST_F(UndoTest, UndoAndRedoGiveTheObjectsOfTheStepNewStamps)
{
    struct Case {
        const char* name;
        void (*change)(UndoTest* t);
        std::vector<int> concerned;
    };
    const Case cases[] = {
        {"move",
         [](UndoTest* t) {
             UndoMoveObj(t->d_);
             SetObjPos(t->d_, 6, 6);
         },
         {4}},
        {"property change",
         [](UndoTest* t) {
             UndoChangeObj(t->b_);
             PutStrProp(t->b_, &tp::Str, "changed");
         },
         {2}},
        {"disconnect",
         [](UndoTest* t) {
             UndoChangeGroup(t->a_);
             DisconnectPair(t->a_, t->b_);
         },
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeRow();
        c.change(this);
        EndCommand();
        std::set<uint64_t> seen;
        for (Snapper* obj : drawing_test::Objects()) seen.insert(GetChangeStamp(obj));
        for (int round = 0; round < 2; ++round) {
            round == 0 ? Undo() : Redo();
            for (int id : c.concerned) {
                Snapper* obj = Find(id);
                ASSERT_TRUE(obj);
                EXPECT_TRUE(seen.insert(GetChangeStamp(obj)).second) << "object " << id;
            }
        }
        ClearUndoHistory();
        ClearDrawing();
    }
}

// A step that joins a new object to one already there, or parts two, records the neighbour by
// itself: undone and redone, both ends of every connection are back.
TEST_F(UndoTest, ConnectionsMadeOrPartedInAStepComeBackWithBothEnds)
{
    MakeRow();
    std::string before = Bytes();
    Snapper* e = Shelf(5, 3);
    UndoInsertObj(e);
    ConnectBoth(e, c_, 0, &zg::dflt);
    EndCommand();
    ExpectUndoRedo(before, "insert joined to a neighbour");
    Snapper* newE = Find(5);
    Snapper* newC = Find(3);
    ASSERT_TRUE(newE && newC);
    EXPECT_TRUE(IsConnectedTo(newE, newC));
    EXPECT_TRUE(IsConnectedTo(newC, newE));

    before = Bytes();
    UndoMoveObj(Find(1));
    DisconnectPair(Find(1), Find(2));
    EndCommand();
    ExpectUndoRedo(before, "parted");
    Undo();
    EXPECT_TRUE(IsConnectedTo(Find(1), Find(2)));
    EXPECT_TRUE(IsConnectedTo(Find(2), Find(1)));

    // Taken off neighbours that stay with only itself recorded, as an accessory is lifted off
    // its section: back, it is tied to each of them from both ends.
    before = Bytes();
    UndoDeleteObj(Find(3));
    DeleteNow(Find(3));
    EndCommand();
    ASSERT_EQ(Find(3), nullptr);
    Undo();
    ASSERT_NE(Find(3), nullptr);
    for (int neighbour : {2, 5}) {
        EXPECT_TRUE(IsConnectedTo(Find(3), Find(neighbour))) << neighbour;
        EXPECT_TRUE(IsConnectedTo(Find(neighbour), Find(3))) << neighbour;
    }
    EXPECT_EQ(Bytes(), before);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(UndoTest, RebuiltObjectsTakeOverEveryReference)
{
    MakeRow();
    Snapper* oldB = b_;
    UndoChangeObj(b_);
    PutStrProp(b_, &tp::Str, "changed");
    EndCommand();
    // A later step that names the object by its old address.
    UndoMoveObj(b_);
    SetObjPos(b_, 3, 3);
    EndCommand();
    Undo();  // the move
    Undo();  // the change: b is rebuilt elsewhere
    Snapper* newB = Find(2);
    ASSERT_TRUE(newB);
    EXPECT_NE(newB, oldB);
    EXPECT_FALSE(IsFullyAlive(oldB));
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(newB, &tp::Str)), "middle");
    EXPECT_EQ(GetObjPropOrNil(d_, &tp::Obj), newB);
    EXPECT_TRUE(IsConnectedTo(a_, newB));
    EXPECT_TRUE(IsConnectedTo(c_, newB));
    // Both redo steps name the rebuilt object now: the move lands on it.
    Redo();
    Redo();
    Snapper* redone = Find(2);
    ASSERT_TRUE(redone);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(redone, &tp::Str)), "changed");
    EXPECT_DOUBLE_EQ(redone->p.x, 3);
    EXPECT_DOUBLE_EQ(redone->p.y, 3);
    EXPECT_TRUE(IsConnectedTo(a_, redone));
}

// A plan object comes back only with its reference: one restored while its reference is gone
// (deleted since, outside any step) goes too rather than stand without it, which the next copy
// or load of it would refuse.
TEST_F(UndoTest, AnObjectWhoseReferenceDidNotComeBackGoesToo)
{
    Snapper* section = Shelf(1, 0);
    Snapper* elevation = Shelf(2, 0, 3);
    PutObjProp(section, &zp::ref, elevation);
    PutObjProp(elevation, &zp::ref0, section);
    PutProp(elevation, &zp::rid, 1);
    PutProp(elevation, &zp::OneOneRef, 1);
    UndoChangeObj(section);
    PutStrProp(section, &tp::Str, "changed");
    EndCommand();
    DeleteNow(elevation);
    Undo();
    FlushDeadpool();
    EXPECT_EQ(Find(1), nullptr);
    // With its reference there, the same step gives the object back.
    Snapper* kept = Shelf(3, 0);
    Snapper* ref = Shelf(4, 0, 3);
    PutObjProp(kept, &zp::ref, ref);
    PutObjProp(ref, &zp::ref0, kept);
    PutProp(ref, &zp::rid, 2);
    PutProp(ref, &zp::OneOneRef, 1);
    UndoChangeObj(kept);
    PutStrProp(kept, &tp::Str, "changed");
    EndCommand();
    Undo();
    FlushDeadpool();
    ASSERT_NE(Find(3), nullptr);
    EXPECT_EQ(GetObjPropOrNil(Find(3), &zp::ref), Find(4));
}

// What a deletion takes along (the reference nothing else refers to any more, the block on it)
// comes back with the deleted object, the reference under its number.
TEST_F(UndoTest, WhatADeletionTakesAlongComesBackWithIt)
{
    DrawingHooks hooks = DrawingSlots();
    hooks.putInDeadpool = [](Snapper* obj, int32_t mode) { PutInDeadpool(obj, mode); };
    SetDrawingHooks(hooks);
    SnapperClass* sections = MakeShelfClass("Section");
    SnapperClass* references = MakeShelfClass("Reference");
    ClassSlots(sections)[kSlotDeleteObj] = reinterpret_cast<SnapperMethod>(&SectionGoes);
    ClassSlots(references)[kSlotInDeadPool] = reinterpret_cast<SnapperMethod>(&ReferenceGoes);
    Snapper* section = Place(sections, 0, 0);
    Snapper* reference = Place(references, 0, 3);
    Snapper* block = Shelf(3, 0, 4);
    PutProp(section, &tp::Int, 1);
    PutProp(reference, &tp::Int, 2);
    PutObjProp(reference, &zp::ref0, section);
    PutObjProp(reference, &tp::Obj, block);
    // Another pair holds the first number, so that a renumbering would show.
    NewRef("Test", "Shelves", Shelf(5, 6), Shelf(6, 6, 3), 4);
    NewRef("Test", "Shelves", section, reference, 4);
    const int32_t number = GetRefId(section);
    ASSERT_EQ(number, 2);
    const std::string before = Bytes();

    UndoDeleteObj(section);
    PutInDeadpool(section, 1);
    EndCommand();
    EXPECT_EQ(Find(1), nullptr);
    EXPECT_EQ(Find(2), nullptr);
    EXPECT_EQ(Find(3), nullptr);
    EXPECT_EQ(GetRefObj("Test", "Shelves", number), nullptr);

    Undo();
    FlushDeadpool();
    ASSERT_NE(Find(1), nullptr);
    ASSERT_NE(Find(2), nullptr);
    ASSERT_NE(Find(3), nullptr);
    EXPECT_EQ(GetRefId(Find(1)), number);
    EXPECT_EQ(GetRefObj("Test", "Shelves", number), Find(2));
    EXPECT_EQ(GetObjPropOrNil(Find(2), &tp::Obj), Find(3));
    EXPECT_EQ(GetPropOrNil(Find(2), &zp::refCount), 1);
    EXPECT_EQ(Bytes(), before);
    // Redo takes all three away again.
    Redo();
    FlushDeadpool();
    EXPECT_EQ(Find(1), nullptr);
    EXPECT_EQ(Find(2), nullptr);
    EXPECT_EQ(Find(3), nullptr);
}

TEST_F(UndoTest, FirstTouchWinsWithinAStep)
{
    MakeRow();
    std::string before = Bytes();
    // Changed, then deleted: the snapshot from before the change comes back (its neighbours
    // are recorded with it, as they lose their connections to it).
    UndoChangeGroup(b_);
    PutStrProp(b_, &tp::Str, "changed");
    UndoDeleteObj(b_);
    DeleteNow(b_);
    // Inserted, then changed: no snapshot, undoing takes it away.
    Snapper* fresh = Shelf(9, 7);
    UndoInsertObj(fresh);
    UndoChangeObj(fresh);
    PutStrProp(fresh, &tp::Str, "new");
    UndoRecord* step = GetOpenUndoStep();
    ASSERT_TRUE(step);
    EXPECT_EQ(step->changed->count, 3);
    EXPECT_EQ(step->deleted->count, 0);
    EXPECT_EQ(step->inserted->count, 1);
    EndCommand();
    Undo();
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(Find(9));
}

// A batch records the same objects again and again (a room for each of its members): each step
// still holds its own snapshot of them, taken at its first touch, also after a step was
// committed or thrown away.
TEST_F(UndoTest, ObjectsRecordedAgainAndAgainAreSnapshotAnewInEachStep)
{
    MakeRow();
    const std::string before = Bytes();
    for (Snapper* m : {a_, b_, c_}) {
        UndoChangeObj(m);
        UndoChangeObj(d_);
        UndoChangeObj(m);
        PutStrProp(m, &tp::Str, "first");
        PutStrProp(d_, &tp::Str, "first");
    }
    EXPECT_EQ(GetOpenUndoStep()->changed->count, 4);
    EndCommand();
    const std::string first = Bytes();
    // Thrown away: the next step records them again.
    UndoChangeObj(d_);
    DiscardUndoStep();
    for (Snapper* m : {a_, d_}) {
        UndoChangeObj(d_);
        UndoChangeObj(m);
        PutStrProp(m, &tp::Str, "second");
        PutStrProp(d_, &tp::Str, "second");
    }
    EXPECT_EQ(GetOpenUndoStep()->changed->count, 2);
    EndCommand();
    const std::string second = Bytes();
    EXPECT_NE(first, before);
    EXPECT_NE(second, first);
    for (int round = 0; round < 2; ++round) {
        Undo();
        EXPECT_EQ(Bytes(), first) << round;
        Undo();
        EXPECT_EQ(Bytes(), before) << round;
        Redo();
        EXPECT_EQ(Bytes(), first) << round;
        Redo();
        EXPECT_EQ(Bytes(), second) << round;
    }
    // Recorded, then inserted in the same step: no snapshot of it is left.
    Snapper* fresh = Shelf(9, 7);
    UndoChangeObj(fresh);
    UndoInsertObj(fresh);
    UndoChangeObj(fresh);
    EXPECT_FALSE(IsHashKey(GetOpenUndoStep()->changed, reinterpret_cast<intptr_t>(fresh)));
    EndCommand();
    Undo();
    EXPECT_FALSE(Find(9));
    EXPECT_EQ(Bytes(), second);
    EXPECT_TRUE(Reports().empty());
}

// The angle records of every point attach come back in their order, each to its own attach.
TEST_F(UndoTest, AttachAngleRecordsComeBackToTheirOwnAttachesInOrder)
{
    SnapperClass* klass = MakeClass("ThreePoints");
    Attach* p1 = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
    AttachAngleXY(p1, 0, 0, 0.1, nullptr);
    AttachAngleXY(p1, 0, 0, 0.2, nullptr);
    Attach* line = AttachLineXY(p1, &zn::top, 0, 0.4, 1, 0.4, kPi / 2, 0.25, &zt::any);
    Attach* p2 = AttachPointXY(line, &zn::center, 0.5, 0, &zt::any);
    AttachAngleXY(p2, 0.5, 0, 0.3, nullptr);
    Attach* p3 = AttachPointXY(p2, &zn::right, 1, 0, &zt::any);
    for (double a : {0.4, 0.5, 0.6}) AttachAngleXY(p3, 1, 0, a, nullptr);
    PutClassSnaps(klass, nullptr, 0.5, p1);
    Snapper* obj = Place(klass, 3, 3);
    PutProp(obj, &tp::Int, 7);
    using Angles = std::vector<std::vector<double>>;
    auto angles = [](Snapper* o) {
        Angles out;
        for (Attach* a = o->attach; a; a = a->next) {
            out.emplace_back();
            if (AttachKindOf(a) != kAttachPoint) continue;
            for (AttachAngle* r = static_cast<AttachPointData*>(a->geometry)->snapAngles; r;
                 r = r->next)
                out.back().push_back(r->angle);
        }
        return out;
    };
    const Angles original = angles(obj);
    ASSERT_EQ(original.size(), 4u);
    ASSERT_EQ(original[3].size(), 3u);
    UndoChangeObj(obj);
    for (Attach* a = obj->attach; a; a = a->next)
        if (AttachKindOf(a) == kAttachPoint) {
            DeleteAttachAngles(a);
            AttachAngleXY(a, 0, 0, 1.5, nullptr);
        }
    const Angles changed = angles(obj);
    EndCommand();
    Undo();
    ASSERT_TRUE(Find(7));
    EXPECT_EQ(angles(Find(7)), original);
    Redo();
    ASSERT_TRUE(Find(7));
    EXPECT_EQ(angles(Find(7)), changed);
    EXPECT_TRUE(Reports().empty());
}

// An object inserted and then moved and turned in the same step (a new wall turned while it is
// placed): undo takes it away, redo brings it back where it ended, not where it was dropped.
TEST_F(UndoTest, AnObjectInsertedAndMovedInOneStepRedoesWhereItEnded)
{
    MakeRow();
    std::string before = Bytes();
    Snapper* fresh = Shelf(9, 7);
    UndoInsertObj(fresh);
    UndoMoveObj(fresh);
    SetObjPos(fresh, 8, 3);
    SetObjRot(fresh, 0.75);
    PutStrProp(fresh, &tp::Str, "stretched");
    EndCommand();
    ExpectUndoRedo(before, "inserted and moved");
    Snapper* back = Find(9);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->p.x, 8);
    EXPECT_EQ(back->p.y, 3);
    EXPECT_EQ(back->rot, 0.75);
}

TEST_F(UndoTest, ChainedStepsUndoAndRedoAsOne)
{
    MakeRow();
    std::string start = Bytes();
    UndoMoveObj(d_);
    SetObjPos(d_, 6, 6);
    EndCommand();
    std::string afterFirst = Bytes();
    BeginUndoChain();
    for (int i = 0; i < 2; ++i) {
        UndoChangeObj(d_);
        PutProp(d_, &tp::Byte, 10 + i);
        EndCommand();
        d_ = Find(4);
    }
    EndUndoChain();
    std::string end = Bytes();
    ASSERT_EQ(GetUndoList().size(), 3u);
    EXPECT_EQ(GetUndoList()[0]->chained, 0);
    EXPECT_EQ(GetUndoList()[2]->chained, 1);
    Undo();
    EXPECT_EQ(Bytes(), start);
    EXPECT_EQ(HasUndo(), 0);
    EXPECT_EQ(GetRedoList().size(), 3u);
    Redo();
    EXPECT_EQ(Bytes(), end);
    ASSERT_EQ(GetUndoList().size(), 3u);
    EXPECT_EQ(GetUndoList()[0]->chained, 0);
    EXPECT_EQ(GetUndoList()[1]->chained, 1);
    EXPECT_EQ(GetUndoList()[2]->chained, 1);
    Undo();
    EXPECT_EQ(Bytes(), start);
    (void)afterFirst;
}

TEST_F(UndoTest, ListKeepsFortyStepsAndTrimsChainsWhole)
{
    Snapper* obj = Shelf(1, 0);
    auto step = [&](double x) {
        UndoMoveObj(obj);
        SetObjPos(obj, x, 0);
        EndCommand();
    };
    for (int i = 0; i < 41; ++i) step(i + 1);
    EXPECT_EQ(GetUndoList().size(), 41u);
    step(100);  // the 42nd: the oldest goes
    EXPECT_EQ(GetUndoList().size(), 41u);
    EXPECT_DOUBLE_EQ(reinterpret_cast<UndoPosition*>(
                         GetHash(GetUndoList()[0]->moved, reinterpret_cast<intptr_t>(obj)))
                         ->p.x,
                     1);
    // The second oldest is chained to the oldest: trimming takes both.
    GetUndoList()[1]->chained = 1;
    step(101);
    EXPECT_EQ(GetUndoList().size(), 40u);
    AppendUndo(nullptr, nullptr);
    EXPECT_TRUE(Reported("AppendUndo got nil"));
}

TEST_F(UndoTest, ANewChangeEmptiesTheRedoList)
{
    MakeRow();
    UndoMoveObj(d_);
    SetObjPos(d_, 9, 9);
    EndCommand();
    Undo();
    EXPECT_EQ(HasRedo(), 1);
    UndoChangeObj(a_);
    PutProp(a_, &tp::Byte, 3);
    EndCommand();
    EXPECT_EQ(HasRedo(), 0);
    std::string now = Bytes();
    Redo();  // nothing left to redo: nothing changes
    EXPECT_EQ(Bytes(), now);
    // Marking the drawing modified forgets it too, but not while an undo is applied.
    UndoMoveObj(d_);
    SetObjPos(d_, 1, 1);
    EndCommand();
    Undo();
    SetUndoing(1);
    ForgetRedo();
    SetUndoing(0);
    EXPECT_EQ(HasRedo(), 1);
    ForgetRedo();
    EXPECT_EQ(HasRedo(), 0);
}

TEST_F(UndoTest, ViewStepRestoresZoomAndOrigin)
{
    gView = MakeBareView();
    ViewWindowHooks hooks {};
    hooks.drawingView = DrawingViewForTest;
    SetViewWindowHooks(&hooks);
    SetViewZoom(gView, 2000);
    SetViewOrigin(gView, 1, 2);
    UndoView(gView);
    SetViewZoom(gView, 500);
    SetViewOrigin(gView, -3, 4);
    EndCommand();
    Undo();
    EXPECT_DOUBLE_EQ(gView->zoom, 2000);
    ASSERT_EQ(GetRedoList().size(), 1u);
    EXPECT_DOUBLE_EQ(GetRedoList()[0]->zoom, 500);
    Redo();
    EXPECT_DOUBLE_EQ(gView->zoom, 500);
}

TEST_F(UndoTest, HeldAddressesAreNeverHandedOutAgain)
{
    MakeRow();
    std::set<const void*> held;
    // Delete a group and enough other objects that the deleted records go back to the heap.
    UndoDeleteGroup(a_);
    for (Snapper* m : {a_, b_, c_}) {
        held.insert(m);
        DeleteNow(m);
    }
    EndCommand();
    for (int i = 0; i < 60; ++i) DeleteSnapper(NewSnapper(shelf_, 0));
    for (int i = 0; i < 200; ++i) {
        Snapper* obj = NewSnapper(shelf_, 0);
        EXPECT_EQ(held.count(obj), 0u);
        DeleteSnapper(obj);
    }
    // The guard owns a refused block until no step names it.
    void* block = std::calloc(1, sizeof(Snapper));
    MarkHeldByUndo(block);
    int before = CountKeptBlocks();
    EXPECT_EQ(IsHeldByUndo(block), 1);
    EXPECT_EQ(CountKeptBlocks(), before + 1);
    MarkHeldDirty();
    void* other = std::calloc(1, sizeof(Snapper));
    EXPECT_EQ(IsHeldByUndo(other), 0);  // the recount frees what no step names
    std::free(other);
    EXPECT_EQ(CountKeptBlocks(), before);
    ClearUndoHistory();
    EXPECT_EQ(HasUndo(), 0);
}

// Undo leaves the clipboard as the user filled it: another program's text and the program's own
// copied group both stay to be pasted.
TEST_F(UndoTest, UndoLeavesTheClipboardAsTheUserFilledIt)
{
    ZrRegisterClipboardFormats();
    ASSERT_EQ(ZrClipboardPutText("someone else's text", nullptr), 1);
    Snapper* obj = Shelf(1, 0);
    auto step = [&](double x) {
        UndoMoveObj(obj);
        SetObjPos(obj, x, 0);
        EndCommand();
    };
    step(1);
    Undo();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    const char group[] = "group bytes";
    ASSERT_TRUE(ZrOpenClipboard());
    ZrEmptyClipboard();
    ZrClipboardPutBytes(group, sizeof group, ZrGroupClipboardFormat());
    ZrCloseClipboard();
    ASSERT_EQ(ZrIsGroupOnClipboard(), 1);
    step(2);
    Undo();
    EXPECT_EQ(ZrIsGroupOnClipboard(), 1);
}
