// Snaps and snap classes: construction defaults, the angle rule, types and their acceptance,
// twin pairs, reshape, copies (twins relinked, property tables of their own) and the gathering of
// snaps at a point, an angle and on a segment.
#include <cmath>
#include <cstring>

#include "tests/support/model_fixture.h"

namespace {

using SnapTest = ModelTest;

// Only the address of this function matters: the first test puts it in a slot of the pattern and
// looks for the same address in the slots of the snap's own class.
void SlotA() { }

// Counts list nodes, not usable types: a node whose type is null counts too, so a snap made
// without a type gives 1.
int CountTypes(const Snap* snap)
{
    int n = 0;
    for (const SnapTypeNode* t = snap->types; t; t = t->next) n++;
    return n;
}

TEST_F(SnapTest, ASnapWithoutATypeNeverConnectsAndAcceptsOnlyAny)
{
    SnapClass* pattern = GetSnapPattern();
    // The slot is filled before the snap is made, so that finding SlotA in the snap's class below
    // shows the slots were taken from the pattern at construction.
    SnapClassSlots(pattern)[26] = &SlotA;
    Snap* snap = NewSnapXY(kPkg, pattern, nullptr, 1, 2, -kPi / 2, nullptr, &zn::up);
    EXPECT_EQ(GetSnapState(snap), 1);
    EXPECT_NE(snap->flags & kSnapNeverConnect, 0u);
    EXPECT_NE(snap->flags & kSnapInactiveAnimation, 0u);
    EXPECT_NE(snap->flags & kSnapPairCurrent, 0u);
    EXPECT_EQ(IsSnapShown(snap), 1);
    // A missing type is kept as one node with a null type, not as an empty list. That node matches
    // no named type, yet a request for zt::any still succeeds.
    EXPECT_EQ(CountTypes(snap), 1);
    EXPECT_EQ(snap->types->type, nullptr);
    EXPECT_EQ(SnapAcceptsType(snap, &zt::left), 0);
    EXPECT_EQ(SnapAcceptsType(snap, &zt::any), 1);
    // The constructor brings the angle into the positive turn: -pi/2 + 2 pi = 3 pi/2. The
    // tolerance allows for rounding in that sum.
    EXPECT_NEAR(snap->rot, 3 * kPi / 2, 1e-12);
    EXPECT_EQ(snap->drawRot, static_cast<float>(snap->rot));
    EXPECT_EQ(snap->saveGroup, static_cast<EnumSym>(&zg::none));
    EXPECT_EQ(GetSnapName(snap), static_cast<EnumSym>(&zn::up));
    // The snap's own class: anonymous, with the pattern's slots.
    EXPECT_NE(snap->snapClass, pattern);
    EXPECT_STREQ(snap->snapClass->name, "");
    EXPECT_EQ(SnapClassSlots(snap->snapClass)[26], &SlotA);
    // Unlike the constructor, this setter stores the angle as given, so rot can be negative and
    // code that compares angles can't rely on a range of 0 to 2 pi.
    PutSnapRot(snap, -1.0);
    EXPECT_EQ(snap->rot, -1.0);
    FreeSnaps(snap);

    // A null class gives no snap at all: the call reports the fault and returns null, so callers
    // that chain snaps must expect a null result.
    EXPECT_EQ(NewSnapXY(kPkg, nullptr, nullptr, 0, 0, 0, nullptr, &zn::up), nullptr);
    EXPECT_TRUE(Reported("bad snap class (nil)"));
}

TEST_F(SnapTest, TypeAcceptance)
{
    SnapClass* pattern = GetSnapPattern();
    Snap* typed = NewSnapXY(kPkg, pattern, nullptr, 0, 0, 0, &zt::left, &zn::left);
    // The second type is appended to the snap's list, and the cases below show that either one is
    // enough for acceptance.
    AddSnapType1(typed, &zt::right);
    Snap* any = NewSnapXY(kPkg, pattern, typed, 0, 0, 0, &zt::any, &zn::right);
    struct Case {
        Snap* snap;
        EnumSym type;
        int32_t accepts;
    } cases[] = {{typed, &zt::left, 1}, {typed, &zt::right, 1}, {typed, &zt::center, 0},
                 {typed, &zt::any, 1},  {any, &zt::center, 1},  {typed, nullptr, 0}};
    // Matching works both ways for zt::any: a typed snap accepts it when asked, and a snap that
    // holds it accepts a type it doesn't list. A null type is refused by the typed snap.
    for (const Case& c : cases) EXPECT_EQ(SnapAcceptsType(c.snap, c.type), c.accepts);
    EXPECT_EQ(typed->next, any);
    EXPECT_EQ(typed->flags & kSnapNeverConnect, 0u);
    // Freeing follows next from the snap it is given, so the head must be passed for both snaps to
    // go.
    FreeSnaps(typed);
}

TEST_F(SnapTest, PositionSettersAndFloatRounding)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* obj = Make(klass, 1, 1, kPi / 2);
    // This value has more digits than a float can hold, so the stored position differs from it and
    // the rounding shows.
    const double x = 0.1234567891234;
    PutSnapPos2X(obj, &zn::right, x);
    Snap* right = FindSnap(obj, &zn::right);
    // The setter passes the value through float before storing it as a double. The comparison is
    // exact, as both sides take the same rounding.
    EXPECT_EQ(right->p.x, static_cast<double>(static_cast<float>(x)));
    EXPECT_EQ(right->p.y, 0);
    EXPECT_EQ(MakePointFromFloats(right->drawP).y, 0);
    PointValue g = GetSnapGlobalPos(obj, &zn::right);
    EXPECT_NEAR(g.x, 1, 1e-12);
    // The snap lies at (x, 0) in the object. A quarter turn takes that to (0, x), and the object's
    // place (1, 1) is added, which gives (1, 1 + x), about (1, 1.1235).
    EXPECT_NEAR(g.y, 1.0 + static_cast<double>(static_cast<float>(x)), 1e-12);
    // Both numbers are exact in float, so they come back unchanged and can be compared without a
    // tolerance.
    PutSnapPos2(obj, &zn::left, MakePoint(-0.5, 0.25));
    EXPECT_EQ(GetSnapPos(obj, &zn::left).x, -0.5);
    EXPECT_TRUE(Reports().empty());
    GetSnapPos(obj, &zn::chair);
    EXPECT_TRUE(Reported("GetSnapPos: no snap named ZR:zname(chair) in "));
    GetSnapGlobalPos(obj, &zn::chair);
    EXPECT_TRUE(Reported("no such snap"));
}

TEST_F(SnapTest, TwinPairsAnswerTheirCurrentMember)
{
    SnapperClass* klass = MakeClass("Twins");
    SnapClass* pattern = GetSnapPattern();
    Snap* first = NewSnapXY(kPkg, pattern, nullptr, 0, 0, 0, &zt::any, &zn::left);
    // The twin is tied to the snap passed as its predecessor and carries the same name. The pair
    // therefore needs its current mark to decide which of the two a search by name returns.
    Snap* second = NewTwinSnapXY(kPkg, pattern, first, 1, 0, 0, &zt::any, &zn::left);
    Snap* single = NewSnapXY(kPkg, pattern, second, 2, 0, 0, &zt::any, &zn::right);
    EXPECT_EQ(first->twin, second);
    EXPECT_EQ(second->twin, first);
    EXPECT_EQ(GetSnapPairRole(second), 1);
    EXPECT_EQ(IsFirstOfPair(first), 1);
    EXPECT_EQ(IsSnapShown(second), 0);
    // A type added to one member reaches the other as well, so each has 2, while the snap outside
    // the pair keeps its 1.
    AddSnapType1(first, &zt::center);
    EXPECT_EQ(CountTypes(first), 2);
    EXPECT_EQ(CountTypes(second), 2);
    EXPECT_EQ(CountTypes(single), 1);
    PutClassSnaps(klass, first, 0, nullptr);

    Snapper* obj = Make(klass);
    Snap* c1 = obj->snap;
    // Copies keep the order of the templates, so the pair comes first and the single snap follows
    // c2.
    Snap* c2 = c1->next;
    EXPECT_EQ(c1->twin, c2);  // the copies, not the templates
    EXPECT_EQ(c2->twin, c1);
    EXPECT_EQ(FindSnap(obj, &zn::left), c1);
    SwitchPairCurrent(c1, c2);
    EXPECT_EQ(FindSnap(obj, &zn::left), c2);
    // Now neither member is current, and the plain search finds nothing under that name. The
    // search over both twins ignores the mark and returns the first.
    PutSnapCurrent(c2, 0);
    EXPECT_EQ(FindSnap(obj, &zn::left), nullptr);
    EXPECT_EQ(FindSnapAnyTwin(obj, &zn::left), c1);
    EXPECT_EQ(FindSnap(obj, &zn::right), c2->next);
}

TEST_F(SnapTest, ReshapeReusesSnapsInOrderAndReportsLeftovers)
{
    SnapClass* pattern = GetSnapPattern();
    Snap* a = NewSnapXY(kPkg, pattern, nullptr, 0, 0, 0, &zt::any, &zn::left);
    Snap* b = NewSnapXY(kPkg, pattern, a, 1, 0, 0, &zt::any, &zn::right);
    Snap* c = NewSnapXY(kPkg, pattern, b, 2, 0, 0, &zt::any, &zn::center);
    // This points a cursor at the first snap. Until the reshape ends, the constructor hands back
    // the existing snaps in list order and refills them, so pointers held elsewhere stay valid.
    BeginSnapReshape(a);
    Snap* r1 = NewSnapXY(kPkg, pattern, nullptr, 5, 5, 1, nullptr, &zn::up);
    Snap* r2 = NewSnapXY(kPkg, pattern, r1, 6, 6, 2, &zt::left, &zn::down);
    EXPECT_EQ(r1, a);
    EXPECT_EQ(r2, b);
    EXPECT_EQ(a->p.x, 5);
    EXPECT_EQ(GetSnapName(b), static_cast<EnumSym>(&zn::down));
    // The type list is rebuilt rather than extended: the former zt::any node is gone and one null
    // node stands for the missing type.
    EXPECT_EQ(CountTypes(a), 1);
    EXPECT_EQ(a->types->type, nullptr);
    // Only two snaps were asked for, so the third keeps its old position and stays in the chain.
    EXPECT_EQ(c->p.x, 2);
    EXPECT_EQ(b->next, c);
    EXPECT_TRUE(Reports().empty());
    // Starting with null ends the running reshape. The cursor still stands on the third snap,
    // which is what the report is about.
    BeginSnapReshape(nullptr);
    EXPECT_TRUE(Reported("previous reshape snaps too short"));

    // Freed snaps leave the cursor: a later reshape finds nothing left over.
    BeginSnapReshape(a);
    FreeSnaps(a);
    // The report of the first reshape is removed here, so that the emptiness check speaks only for
    // the second.
    Reports().clear();
    BeginSnapReshape(nullptr);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SnapTest, CopiesOwnTheirPropertyTablesAndFreeEachOnce)
{
    SnapperClass* klass = MakeShelfClass();
    PropertyHolder holder {nullptr, nullptr, 0};
    PutStrProp(&holder, &zp::Text, "label");
    // The table built through the local holder is handed to the class's first snap by pointer.
    // From here it belongs to that snap.
    klass->snaps->props = holder.props;

    Snapper* a = Make(klass);
    Snapper* b = Make(klass);
    ASSERT_NE(a->snap->props, nullptr);
    EXPECT_NE(a->snap->props, klass->snaps->props);
    EXPECT_NE(a->snap->props, b->snap->props);
    // These holders only lend the copies' tables to GetProp, which reads through a holder and not
    // from a snap.
    PropertyHolder ha {nullptr, a->snap->props, 0};
    PropertyHolder hb {nullptr, b->snap->props, 0};
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(&ha, &zp::Text)), "label");
    // The text itself is duplicated as well as the table: equal content at different addresses.
    EXPECT_NE(GetProp(&ha, &zp::Text), GetProp(&hb, &zp::Text));
    EXPECT_EQ(a->snap->next->props, nullptr);
    // Both objects and the class free their own tables: a shared one would be freed three times.
    DeleteSnapper(a);
    DeleteSnapper(b);
}

TEST_F(SnapTest, GatheringAtAPointAnAngleAndOnASegment)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* obj = Make(klass, 1, 0, 0);
    Snap* left = FindSnap(obj, &zn::left);    // (1, 0) at pi
    Snap* right = FindSnap(obj, &zn::right);  // (2, 0) at 0
    // New snaps stand in zg::none. The gathering filters by group, so without these lines the
    // searches for zg::dflt would find nothing.
    left->saveGroup = &zg::dflt;
    right->saveGroup = &zg::dflt;
    HashSet* set = NewHash(4);
    // The point is off by 0.0004 on both axes and still matches, while 0.0006 on one axis below
    // does not: the limit lies between the two.
    GatherSnapsAtPoint(obj, &zt::left, &zg::dflt, 1.0004, -0.0004, set);
    EXPECT_EQ(set->count, 1);
    EXPECT_EQ(IsInHashSet(set, reinterpret_cast<intptr_t>(left)), 1);
    ClearHashSet(set);
    GatherSnapsAtPoint(obj, &zt::left, &zg::dflt, 1.0006, 0, set);
    GatherSnapsAtPoint(obj, &zt::left, &zg::top, 1, 0, set);
    EXPECT_EQ(set->count, 0);
    // Both points have a snap of the right group, but only the one at (2, 0) faces 0. The one at
    // (1, 0) faces pi and is passed over, so the count stays 1.
    GatherSnapsAtPointAngle(obj, &zt::any, 0, &zg::dflt, 2, 0, set);
    GatherSnapsAtPointAngle(obj, &zt::any, 0, &zg::dflt, 1, 0, set);
    EXPECT_EQ(set->count, 1);
    EXPECT_EQ(IsInHashSet(set, reinterpret_cast<intptr_t>(right)), 1);
    ClearHashSet(set);
    // The vertical segment passes 0.0004 beside the snap at (2, 0), which is near enough. At
    // 2.0006 the same segment misses it.
    GatherSnapsOnSegment(obj, &zt::any, 0, &zg::dflt, MakePoint(2.0004, -1), MakePoint(2.0004, 1),
                         set);
    EXPECT_EQ(set->count, 1);
    ClearHashSet(set);
    GatherSnapsOnSegment(obj, &zt::any, 0, &zg::dflt, MakePoint(2.0006, -1), MakePoint(2.0006, 1),
                         set);
    EXPECT_EQ(set->count, 0);
    DeleteHash(set);
    // The angle is compared around the full turn, so a value 1e-11 short of 2 pi equals 0.
    EXPECT_EQ(FindShownSnapAtAngle(obj, 2 * kPi - 1e-11, &zg::dflt), right);
    EXPECT_EQ(FindShownSnapAtAngle(obj, kPi, &zg::top), nullptr);
}

// Each own record counts the times it is released; the count is read after the record is gone.
int gReleases = 0;
// Keeps the record's real destroy function, which CountingDestroy must still call so that the
// record is truly released.
ClassDestroyFn gRealDestroy = nullptr;
void CountingDestroy(ClassRecord* record)
{
    gReleases++;
    gRealDestroy(record);
}

TEST_F(SnapTest, CopiesShareTheirTemplatesRecordAndTheLastSnapFreesItOnce)
{
    // Counts are compared with this starting value, since records may exist before the test makes
    // its own.
    const int32_t before = CountOwnSnapClasses();
    SnapperClass* klass = MakeShelfClass();
    EXPECT_EQ(CountOwnSnapClasses(), before + 2);
    Snap* left = klass->snaps;
    gReleases = 0;
    gRealDestroy = left->snapClass->destroy;
    // Only the left template's record is hooked, so gReleases speaks for that one record. The
    // right one is covered by the overall count.
    left->snapClass->destroy = &CountingDestroy;
    Snapper* a = Make(klass);
    Snapper* b = Make(klass);
    EXPECT_EQ(a->snap->snapClass, left->snapClass);
    EXPECT_EQ(b->snap->snapClass, left->snapClass);
    EXPECT_EQ(CountOwnSnapClasses(), before + 2);

    // The class drops its templates: the copies keep the record and all it says.
    Snap* templates = klass->snaps;
    // The class lets go of its list before the templates are freed, otherwise it would be left
    // pointing at freed snaps.
    PutClassSnaps(klass, nullptr, 0.5, klass->attaches);
    FreeSnaps(templates);
    EXPECT_EQ(gReleases, 0);
    EXPECT_EQ(CountOwnSnapClasses(), before + 2);
    // A group written through one copy is read through the other, since both point to the same
    // record. A change meant for one snap reaches all that share its record.
    PutSnapZGroup(a->snap, &zg::none);
    EXPECT_EQ(GetSnapClassGroup(b->snap), static_cast<EnumSym>(&zg::none));
    EXPECT_EQ(GetSnapName(b->snap), static_cast<EnumSym>(&zn::left));
    EXPECT_EQ(FindSnap(b, &zn::right), b->snap->next);
    EXPECT_EQ(SnapClassSlots(b->snap->snapClass)[26], SnapClassSlots(GetSnapPattern())[26]);

    DeleteSnapper(a);
    EXPECT_EQ(gReleases, 0);
    EXPECT_EQ(GetSnapName(b->snap), static_cast<EnumSym>(&zn::left));
    DeleteSnapper(b);
    EXPECT_EQ(gReleases, 1);
    EXPECT_EQ(CountOwnSnapClasses(), before);
}

TEST_F(SnapTest, RecordsOfSnapsNeverCopiedGoWithTheirSnaps)
{
    const int32_t before = CountOwnSnapClasses();
    SnapClass* pattern = GetSnapPattern();
    Snap* a = NewSnapXY(kPkg, pattern, nullptr, 0, 0, 0, &zt::any, &zn::left);
    Snap* b = NewTwinSnapXY(kPkg, pattern, a, 1, 0, 0, &zt::any, &zn::left);
    // Twins are tied as a pair but don't share a record. Sharing comes from copying templates, not
    // from pairing.
    EXPECT_NE(a->snapClass, b->snapClass);
    EXPECT_STREQ(a->snapClass->pkgName, kPkg);
    EXPECT_STREQ(a->snapClass->name, "");
    EXPECT_EQ(CountOwnSnapClasses(), before + 2);
    // A record given by hand is the caller's: freeing the snap leaves it alone.
    SnapClass* handle = NewSnapClass(kPkg, "HandGiven", pattern);
    Snap* c = NewSnapXY(kPkg, pattern, b, 2, 0, 0, &zt::any, &zn::right);
    // The record made with the snap is destroyed by hand before its pointer is replaced. Otherwise
    // nothing would release it and the final count would be one too high.
    c->snapClass->destroy(c->snapClass);
    c->snapClass = handle;
    FreeSnaps(a);
    // The count is back at its start although the named class is still alive, so only records that
    // snaps made for themselves are counted.
    EXPECT_EQ(CountOwnSnapClasses(), before);
    EXPECT_EQ(SnapClassSlots(handle)[26], SnapClassSlots(pattern)[26]);
    EXPECT_EQ(handle->shares, 0);
}

}  // namespace
