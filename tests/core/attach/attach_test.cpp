// Attaches: builders and their lists, the angle rule, activation by type, copies sharing the
// template's info, reshape in place, local and drawing geometry, line steps and bounds.
#include <cmath>

#include "tests/support/model_fixture.h"

namespace {

using AttachTest = ModelTest;

// Each builder takes the attach before it and links its new record after that one. The type in the
// last argument decides activation: with nullptr the attach starts inactive, with a type it is
// active.
TEST_F(AttachTest, BuildersMakeAListInCallOrderActiveExactlyWhenTyped)
{
    Attach* a = AttachPointXY(nullptr, &zn::left, 0, 0, nullptr);
    Attach* b = AttachPointXY(a, &zn::right, 1, 0, &zt::left);
    Attach* c = AttachLineXY(b, &zn::top, 0, 1, 1, 1, 0, 0, &zt::any);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, c);
    EXPECT_EQ(c->next, nullptr);
    EXPECT_EQ(IsAttachActive(a), 0);
    // Active reads as -1, not 1, so callers must test for non-zero.
    EXPECT_EQ(IsAttachActive(b), -1);
    EXPECT_EQ(GetAttachZGroup(a), static_cast<EnumSym>(&zg::dflt));
    EXPECT_EQ(GetAttachName(c), static_cast<EnumSym>(&zn::top));
    EXPECT_EQ(GetAttachSnapType(b), static_cast<EnumSym>(&zt::left));
    EXPECT_EQ(IsAttachLine(c), 1);
    EXPECT_EQ(IsAttachLine(a), 0);
    // From any start the last record is reached through next; here a leads over b to c.
    EXPECT_EQ(LastAttach(a, nullptr), c);
    EXPECT_EQ(CountAttachInfos(), 3);
    // Deleting the head frees the whole list. No class has taken these attaches, so their three
    // infos go with them.
    DeleteAttaches(a);
    EXPECT_EQ(CountAttachInfos(), 0);
}

// Lines and snap angles go through the same rule, and all cases fit fmod(angle + 8 pi, 2 pi). For
// example -pi / 2 becomes 7.5 pi and leaves 3 pi / 2. Since fmod keeps the sign of its dividend,
// -9 pi is stored as -pi: the result is not negative only for angles from -8 pi up.
TEST_F(AttachTest, AnglesGivenToBuildersAreNormalised)
{
    struct Case {
        double given;
        double stored;
    } cases[] = {{-kPi / 2, 3 * kPi / 2},
                 {2 * kPi, 0},
                 {7 * kPi, kPi},
                 {1.0, 1.0},
                 {-9 * kPi, std::fmod(-9 * kPi + 8 * kPi, 2 * kPi)}};
    for (const Case& c : cases) {
        Attach* line = AttachLineXY(nullptr, &zn::top, 0, 0, 1, 0, c.given, 0, nullptr);
        EXPECT_NEAR(GetAttachLineAngle(line), c.stored, 1e-12) << c.given;
        Attach* point = AttachPointXY(nullptr, &zn::center, 0, 0, nullptr);
        AttachAngle* r = AttachAngleXY(point, 0, 0, c.given, nullptr);
        EXPECT_NEAR(r->angle, c.stored, 1e-12);
        // A new angle record starts with its current angle equal to the given one, and enabled.
        EXPECT_EQ(r->currentAngle, r->angle);
        EXPECT_EQ(r->enabled, 1);
        DeleteAttaches(line);
        DeleteAttaches(point);
    }
}

// The class holds point as its template, and each object made from it gets attach and angle
// records of its own. Only the info is common to them, so a change to an info reaches every copy.
TEST_F(AttachTest, CopiesShareTheInfoAndKeepAngleOrder)
{
    SnapperClass* klass = MakeClass("Angles");
    Attach* point = AttachPointXY(nullptr, &zn::center, 0.5, 0, &zt::any);
    AttachAngleXY(point, 0.5, 0, 0.1, nullptr);
    AttachAngleXY(point, 0.5, 0, 0.2, nullptr);
    AttachAngleXY(point, 0.5, 0, 0.3, &zt::left);
    PutClassSnaps(klass, nullptr, 0, point);
    Snapper* obj = Make(klass);
    Snapper* other = Make(klass);

    Attach* copy = obj->attach;
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, point);
    EXPECT_EQ(copy->info, point->info);
    // The flag marks an info that more than one attach points to, which is why deleting one of
    // them must not free it.
    EXPECT_NE(point->info->flags & kAttachShared, 0u);
    auto* tdata = static_cast<AttachPointData*>(point->geometry);
    auto* cdata = static_cast<AttachPointData*>(copy->geometry);
    const AttachAngle* t = tdata->snapAngles;
    const AttachAngle* k = cdata->snapAngles;
    int n = 0;
    // Walks both angle lists in step: the records must be different ones with equal contents in
    // equal order. A copy that pushed each angle to the front would come out reversed and fail at
    // the first pair, 0.3 against 0.1.
    for (; t && k; t = t->next, k = k->next, n++) {
        EXPECT_NE(t, k);
        EXPECT_EQ(t->angle, k->angle);
        EXPECT_EQ(t->type, k->type);
    }
    EXPECT_EQ(n, 3);
    // The loop stops when either list ends, so t and k are equal only if both are null, that is if
    // the lists have the same length.
    EXPECT_EQ(t, k);
    EXPECT_NEAR(cdata->snapAngles->angle, 0.3, 1e-15);  // newest first

    // Deleting an object keeps the shared info; the program end frees it.
    int infos = CountAttachInfos();
    DeleteSnapper(obj);
    EXPECT_EQ(CountAttachInfos(), infos);
    // The second object still points to the template's info after the first one is gone.
    EXPECT_EQ(other->attach->info, point->info);
}

// Between begin and end the builders do not allocate: each call rebuilds the record under the
// cursor, returns that same pointer and moves the cursor to the next record. Pointers held
// elsewhere therefore stay valid.
TEST_F(AttachTest, ReshapeRebuildsInPlaceAndAppendsOrLeavesTheRest)
{
    Attach* list = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
    Attach* second = AttachLineXY(list, &zn::top, 0, 1, 1, 1, 0, 0, &zt::any);
    Attach* third = AttachPointXY(second, &zn::right, 1, 0, &zt::any);

    // Fewer: the first two are rebuilt in place; the third stays and the cursor is left on it.
    BeginAttachReshape(list);
    // The previous attach is null here and still the head comes back, because the cursor and not
    // the argument picks the record.
    Attach* p = AttachPointXY(nullptr, &zn::left, 0.25, 0, nullptr);
    Attach* l = AttachLineXY(p, &zn::top, 0, 2, 2, 2, kPi, 0.5, &zt::any);
    EXPECT_EQ(p, list);
    EXPECT_EQ(l, second);
    EXPECT_EQ(GetAttachPointPos(list).x, 0.25);
    EXPECT_EQ(IsAttachActive(list), 0);  // the type went
    EXPECT_EQ(GetAttachLineData(second).p2.x, 2);
    EXPECT_EQ(GetAttachLineStep(second), 0.5);
    EXPECT_EQ(GetAttachReshape(), third);
    // In developer mode the leftover is reported, since no debugger is attached to stop in. The
    // end clears the cursor in either mode: the next builder makes records of its own and leaves
    // the leftover as it is.
    auto noReshapeAfterwards = [&] {
        EXPECT_EQ(GetAttachReshape(), nullptr);
        EXPECT_EQ(GetAngleReshape(), nullptr);
        Attach* fresh = AttachPointXY(nullptr, &zn::middle, 3, 0, &zt::any);
        EXPECT_NE(fresh, third);
        EXPECT_EQ(GetAttachPointPos(third).x, 1);
        DeleteAttaches(fresh);
    };
    // The return value tells whether leftovers were reported: 1 in developer mode, 0 outside it.
    EXPECT_EQ(EndAttachReshape(), 1);
    EXPECT_TRUE(Reported("attach reshape left attaches over"));
    noReshapeAfterwards();
    SetDeveloperMode(0, 0);
    Reports().clear();
    // Only the first of three records is rebuilt, so two are left over, and with developer mode
    // off this passes without a report.
    BeginAttachReshape(list);
    AttachPointXY(nullptr, &zn::left, 0.25, 0, nullptr);
    EXPECT_EQ(EndAttachReshape(), 0);
    EXPECT_TRUE(Reports().empty());
    noReshapeAfterwards();
    SetDeveloperMode(1, 0);

    // More: the extra one is linked after the last rebuilt one.
    BeginAttachReshape(list);
    Attach* a = AttachPointXY(nullptr, &zn::left, 0, 0, &zt::any);
    Attach* b = AttachLineXY(a, &zn::top, 0, 1, 1, 1, 0, 0, &zt::any);
    Attach* c = AttachPointXY(b, &zn::right, 1, 0, &zt::any);
    // The third call has used up the list, so the cursor is null and this builder makes a new
    // record, linked after c as usual.
    Attach* d = AttachPointXY(c, &zn::middle, 2, 0, &zt::any);
    EXPECT_EQ(c, third);
    EXPECT_EQ(third->next, d);
    // The earlier rebuilds without a type had switched this attach off; rebuilding it with a type
    // switches it on again.
    EXPECT_EQ(IsAttachActive(list), -1);
    // No end call is needed for this: the cursor ran off the list by itself.
    EXPECT_EQ(GetAttachReshape(), nullptr);

    // A kind that does not match is reported and the record of the other kind left alone.
    BeginAttachReshape(list);
    AttachLineXY(nullptr, &zn::top, 5, 5, 6, 6, 0, 0, nullptr);
    EXPECT_TRUE(Reported("attach line reshape inconsistency"));
    EXPECT_EQ(GetAttachPointPos(list).x, 0);
    // Takes the cursor off the list before its records are deleted.
    BeginAttachReshape(nullptr);
    DeleteAttaches(list);
}

// There are two cursors, one for attaches and one for the angle records of a point. Both are plain
// pointers into records, so deleting the object they point into has to clear both.
TEST_F(AttachTest, ReshapeCursorsNeverOutliveTheirRecords)
{
    SnapperClass* klass = MakeShelfClass();
    Snapper* obj = Make(klass);
    BeginAttachReshape(obj->attach);
    AttachPointXY(nullptr, &zn::center, 0.5, 0,
                  &zt::any);  // leaves the angle cursor on its records
    EXPECT_NE(GetAngleReshape(), nullptr);
    DeleteSnapper(obj);
    EXPECT_EQ(GetAttachReshape(), nullptr);
    EXPECT_EQ(GetAngleReshape(), nullptr);

    // A cursor left on one point's records never rebuilds them for another point.
    Snapper* first = Make(klass);
    Snapper* second = Make(klass);
    Attach* a = FindAttach(first, &zn::center);
    Attach* b = FindAttach(second, &zn::center);
    // Aims the angle cursor at the records of a, then builds an angle for b. The builder must
    // notice the different owner, make a new record at the head of b's list and leave a's first
    // angle at pi.
    PutAngleReshape(static_cast<AttachPointData*>(a->geometry)->snapAngles);
    AttachAngle* made = AttachAngleXY(b, 0.5, 0, 1.0, nullptr);
    EXPECT_EQ(static_cast<AttachPointData*>(b->geometry)->snapAngles, made);
    EXPECT_NEAR(static_cast<AttachPointData*>(a->geometry)->snapAngles->angle, kPi, 1e-15);
    PutAngleReshape(nullptr);
    // A line has no angle records, so the builder reports the call and returns null.
    EXPECT_EQ(AttachAngleXY(FindAttach(first, &zn::top), 0, 0, 0, nullptr), nullptr);
    EXPECT_TRUE(Reported("call inconsistency"));
}

TEST_F(AttachTest, PositionsInLocalAndDrawingCoordinates)
{
    // At (2, 1) with a quarter turn a local (x, y) lands at (2 - y, 1 + x). The centre (0.5, 0)
    // goes to (2, 1.5), and the top line from (0, 0.4) to (1, 0.4) goes to (1.6, 1) and (1.6, 2).
    Snapper* obj = Make(MakeShelfClass(), 2, 1, kPi / 2);
    PointValue local = GetAttachPos(obj, &zn::center);
    EXPECT_EQ(local.x, 0.5);
    EXPECT_EQ(local.y, 0);
    PointValue drawing = TransformAttach(obj, &zn::center);
    EXPECT_NEAR(drawing.x, 2, 1e-12);
    EXPECT_NEAR(drawing.y, 1.5, 1e-12);

    LineValue line = GetAttachLinePos(obj, &zn::top);
    EXPECT_EQ(line.p1.y, 0.4);
    EXPECT_EQ(line.p2.x, 1);
    LineValue global = GetAttachLineGlobalPos(obj, &zn::top);
    EXPECT_NEAR(global.p1.x, 1.6, 1e-12);
    EXPECT_NEAR(global.p1.y, 1, 1e-12);
    EXPECT_NEAR(global.p2.x, 1.6, 1e-12);
    EXPECT_NEAR(global.p2.y, 2, 1e-12);
    LineValue same = GetAttachLineGlobal(FindAttach(obj, &zn::top));
    EXPECT_EQ(same.p2.y, global.p2.y);

    // FindAttach is the silent way to ask whether a name exists; GetAttachPos reports a missing
    // name and returns a point at zero.
    EXPECT_EQ(FindAttach(obj, &zn::chair), nullptr);
    EXPECT_TRUE(Reports().empty());
    PointValue missing = GetAttachPos(obj, &zn::chair);
    EXPECT_EQ(missing.x, 0);
    EXPECT_TRUE(Reported("GetAttachPos: no attach named ZR:zname(chair) in "));
    EXPECT_TRUE(Reported(" Shelf"));
    GetAttachLineAngle(FindAttach(obj, &zn::center));
    EXPECT_TRUE(Reported("call inconsistency"));
}

TEST_F(AttachTest, LineStepsSnapToWholeStepsWithinTheLine)
{
    // Only the step of 0.25 comes from this attach; the ends come from the arguments of each call.
    // At 0.9 the nearest whole step is 1.0, but on a length of 0.95 that lies past the end, so
    // 0.75 is taken.
    Attach* line = AttachLineXY(nullptr, &zn::top, 0, 0, 1, 0, 0, 0.25, nullptr);
    struct Case {
        double at;
        double length;
        double expected;
    } cases[] = {{0.3, 1, 0.25}, {0.9, 1, 1.0},   {0.9, 0.95, 0.75},
                 {0.12, 1, 0},   {0.13, 1, 0.25}, {0.0, 1, 0.0}};
    // Along a 3-4-5 direction, near the origin and a thousand kilometres away.
    for (double origin : {10.0, 1e6})
        for (const Case& c : cases) {
            PointValue start = MakePoint(origin, 2 * origin);
            PointValue end = MakePoint(origin + c.length * 0.6, 2 * origin + c.length * 0.8);
            PointValue point = MakePoint(origin + c.at * 0.6, 2 * origin + c.at * 0.8);
            PointValue r = SnapToLineStep(line, point, start, end);
            // The spacing of doubles grows with the coordinates, so the tolerance does too: 1e-13
            // at 10 and 1e-8 at 1e6.
            double tolerance = origin * 1e-14;
            EXPECT_NEAR(r.x, origin + c.expected * 0.6, tolerance) << c.at << " " << origin;
            EXPECT_NEAR(r.y, 2 * origin + c.expected * 0.8, tolerance);
        }
    // Up and down with 4 divisions: beyond a quarter step away from a whole step goes up (down).
    struct Dir {
        double at;
        double up;
        double down;
    } dirs[] = {{0.30, 0.25, 0.25}, {0.33, 0.5, 0.25}, {0.42, 0.5, 0.25}, {0.45, 0.5, 0.5}};
    for (const Dir& c : dirs) {
        PointValue start = MakePoint(0, 0), end = MakePoint(1, 0), point = MakePoint(c.at, 0);
        EXPECT_NEAR(SnapToLineStepUp(line, point, start, end, 4).x, c.up, 1e-12) << c.at;
        EXPECT_NEAR(SnapToLineStepDown(line, point, start, end, 4).x, c.down, 1e-12) << c.at;
    }
    // A free line leaves the point; a line of no length keeps its start.
    Attach* free = AttachLineXY(nullptr, &zn::top, 0, 0, 1, 0, 0, 0, nullptr);
    // With a step of 0 the point is not even projected onto the line: y stays 7.
    EXPECT_EQ(SnapToLineStep(free, MakePoint(0.3, 7), MakePoint(0, 0), MakePoint(1, 0)).y, 7);
    PointValue flat = SnapToLineStep(line, MakePoint(3, 3), MakePoint(3, 3), MakePoint(3, 3));
    EXPECT_FALSE(std::isnan(flat.x));
    DeleteAttaches(line);
    DeleteAttaches(free);
}

TEST_F(AttachTest, StepIndexCountAndBounds)
{
    Snapper* obj = Make(MakeShelfClass(), 1, 1, 0);
    Attach* top = FindAttach(obj, &zn::top);
    EXPECT_EQ(GetLineStepCount(top), 4);
    // The point is in drawing coordinates: with the object at (1, 1) it lies 0.55 along the line,
    // or 2.2 steps, so the index is 2.
    EXPECT_EQ(GetLineStepIndex(top, MakePoint(1.55, 1.4)), 2);
    Attach* free = AttachLineXY(nullptr, &zn::top, 0, 0, 1, 0, 0, 0, nullptr);
    // A line without steps has no index and gives -1.
    EXPECT_EQ(GetLineStepIndex(free, MakePoint(0.5, 0)), -1);
    DeleteAttaches(free);

    // The starting box is a single point inside the expected bounds, so all four sides must come
    // from the attaches.
    RectValue box = MakeRect(1.2, 1.1, 0, 0);
    ExtendRectByAttaches(obj, &box);
    // The centre point (1.5, 1) and the line's ends (1, 1.4) and (2, 1.4).
    EXPECT_NEAR(box.x, 1, 1e-12);
    EXPECT_NEAR(box.y, 1, 1e-12);
    EXPECT_NEAR(box.width, 1, 1e-6);
    EXPECT_NEAR(box.height, 0.4, 1e-6);

    Snapper* bare = Make(MakeClass("Bare"));
    RectValue kept = MakeRect(5, 6, 1, 2);
    ExtendRectByAttaches(bare, &kept);
    EXPECT_EQ(kept.x, 5);
    EXPECT_EQ(kept.width, 1.0f);
}

TEST_F(AttachTest, FindAttachAtMatchesPointsByAngleAndLinesByDistance)
{
    Snapper* obj = Make(MakeShelfClass(), 0, 0, 0);
    EXPECT_EQ(FindAttachAtPoint(obj, 0.5, 0, kPi, &zg::dflt), obj->attach);
    // Angles are compared around the circle: a hair under 2 pi counts as 0.
    EXPECT_EQ(FindAttachAtPoint(obj, 0.5, 0, 2 * kPi - 1e-11, &zg::dflt), obj->attach);
    EXPECT_EQ(FindAttachAtPoint(obj, 0.5, 0, 1.0, &zg::dflt), nullptr);
    EXPECT_EQ(FindAttachAtPoint(obj, 0.5, 0, 0, &zg::top), nullptr);
    Attach* top = FindAttach(obj, &zn::top);
    // For a line the angle 1.0 plays no part, only the distance does: 0.0004 off is a hit, 0.0006
    // is a miss.
    EXPECT_EQ(FindAttachAtPoint(obj, 0.3, 0.4004, 1.0, &zg::dflt), top);
    EXPECT_EQ(FindAttachAtPoint(obj, 0.3, 0.4006, 1.0, &zg::dflt), nullptr);
}

}  // namespace
