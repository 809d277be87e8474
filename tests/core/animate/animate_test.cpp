// Dragging: a scripted drag that snaps a shelf onto another and connects on release (with the
// picture of the drag shape and the markers kept under artifacts/), the total move told to the
// class, shapes drawn and removed in exclusive-or, the group outline, a stale drag, the recorded
// snap and attach, the forced-fill switch and turning about the centre.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "tests/harness/harness.h"
#include "tests/support/view_fixture.h"

namespace {

// Drives drags on a view with a memory canvas and checks the resulting places, angles, connections
// and pixels. Shelf builds classes whose slots lead to the small functions here, which log the
// begin and end of a drag in file-level variables that the tests read afterwards. A drag runs from
// a begin call through moves and the showing of its shapes to an end or a cancel; Step makes one
// such move, onto a nearby attach or along with the pointer. The drag, its recorded snap and the
// forced-fill switch are reached without a handle, so a test that leaves one of them changed can
// disturb what follows.
struct EndCall {
    Snapper* obj;
    PointValue moved;
    double turned;
};
std::vector<EndCall> gEnds;
int gBegins = 0;
// The answer the AllowRot slot gives; setting it to 0 makes the shelves refuse to be turned.
int32_t gAllowRot = 1;
// Owned by the fixture, which makes it in SetUp and deletes it in TearDown. The Marker slot
// returns this same graph on each call, so a caller must not delete it.
Graph* gMarker = nullptr;

void BeginSlot(Snapper*, PointValue) { gBegins++; }
void EndSlot(Snapper* obj, PointValue moved, double turned)
{
    gEnds.push_back({obj, moved, turned});
}
// Unlike Marker, builds a new graph per call. It is the rectangle Shelf also uses as the class
// graph, so the drag shape covers the shelf itself.
Graph* ShapeSlot(Snapper*) { return NewGRect(0, -0.25, 1, 0.5, nullptr); }
int32_t AllowRot(Snapper*) { return gAllowRot; }
void Snapped(Snapper* obj, Snap* snap, double, Attach* attach)
{
    // The connection is made here, in the class slot; without this slot a snapped shelf would sit
    // in place but not be joined by it.
    ConnectSnap(obj, attach->obj, snap, &zg::dflt);
    // The old state bits are cleared before 5 is put in, so two states cannot mix, and the other
    // flags are kept.
    snap->flags = (snap->flags & ~kSnapStateMask) | 5;
}
Graph* Marker(Snap*, int32_t) { return gMarker; }
// As the base classes do: a deleted object leaves its view.
void DeleteObj(Snapper* obj, int32_t) { RemoveFromView(obj, 0); }

class AnimateTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        gEnds.clear();
        gBegins = 0;
        gAllowRot = 1;
        gMarker = NewGRect(-0.06, -0.06, 0.12, 0.12, nullptr);
        // Set in the slots of the snap pattern rather than in those of a shelf class, which Shelf
        // fills separately.
        SnapClassSlots(GetSnapPattern())[15] = reinterpret_cast<SnapMethod>(&Marker);
        view_ = MakeView(240, 160, 40);
        // Group and connected-set boxes from the objects' own bound boxes.
        ObjectModelHooks hooks {};
        hooks.objBoundBox = [](const Snapper* obj, RectValue* box) {
            *box = GetObjBoundBox(const_cast<Snapper*>(obj));
        };
        SetObjectModelHooks(hooks);
    }
    void TearDown() override
    {
        // The base is torn down first, so nothing that happens there can ask the Marker slot for a
        // graph already deleted.
        ViewTest::TearDown();
        DeleteGraph(gMarker);
    }

    // Makes a class 1 wide and 0.5 high whose origin is the middle of its left edge, so an
    // unturned shelf at x ends at x + 1. The slots are set by index through casts that switch off
    // type checking: a function has to have the signature its slot is called with.
    SnapperClass* Shelf(const char* name)
    {
        SnapperClass* klass = MakeShelfClass(name);
        PutClassGraphs(klass, NewGRect(0, -0.25, 1, 0.5, nullptr), nullptr);
        SnapperMethod* m = ClassSlots(klass);
        m[16] = reinterpret_cast<SnapperMethod>(&Snapped);
        m[56] = reinterpret_cast<SnapperMethod>(&ShapeSlot);
        m[65] = reinterpret_cast<SnapperMethod>(&BeginSlot);
        m[66] = reinterpret_cast<SnapperMethod>(&EndSlot);
        m[168] = reinterpret_cast<SnapperMethod>(&AllowRot);
        m[kSlotDeleteObj] = reinterpret_cast<SnapperMethod>(&DeleteObj);
        return klass;
    }

    // One pointer step: snap when an attach is near, else follow the pointer.
    void Step(Snapper* obj, PointValue pointer)
    {
        AttachMatch m = FindSnapAttach(obj, pointer);
        if (m.attach) {
            // The result carries its own snap, point and angle, and these are used from here on
            // instead of the ones in m.
            SnapAngle sa = GetMatchSnapAngle(obj, pointer, m.snap, m.attach, m.point, m.angle);
            PointValue p;
            double rot;
            PlaceOnAttach(obj, sa.snap, m.attach, sa.point.x, sa.point.y, sa.angle, &p, &rot);
            PutAnimateSnapAttach(sa.snap, m.attach);
            AnimatePosRotOffset(obj, p, rot);
        } else {
            // Both branches record before they move. Writing two nulls on a miss keeps a pair
            // found by an earlier step from outliving the moment the object leaves the attach.
            PutAnimateSnapAttach(nullptr, nullptr);
            AnimatePosRotOffset(obj, pointer, obj->rot);
        }
        ShowDragShapes();
    }

    MemCanvas& Canvas() { return WindowOf(view_)->canvas; }
    View* view_ = nullptr;
};

TEST_F(AnimateTest, AScriptedDragSnapsOntoTheNeighbourAndConnectsOnRelease)
{
    SnapperClass* klass = Shelf("Dragged");
    Snapper* target = Show(view_, klass, 1, 2);
    Snapper* shelf = Show(view_, klass, 4, 3);
    MarkSnapper(target, 0);
    FlushRedraw(view_);
    // The reference for the exclusive-or check below. The redraw has to be flushed first, or
    // drawing still pending would later count as a difference.
    std::vector<uint32_t> still = Canvas().Snapshot();

    // The grab is measured from the object's origin: for the shelf at (4, 3) it puts the pointer
    // at (4.5, 3), where the script starts.
    PointValue grab {0.5, 0};
    BeginAnimation(shelf, grab, shelf->rot);
    EXPECT_EQ(gBegins, 1);
    EXPECT_EQ(IsAnimating(shelf), 1);
    EXPECT_NE(GetObjViewLink(shelf)->flags & kLinkDragged, 0u);
    const PointValue script[] = {{4.5, 3}, {3.6, 2.6}, {2.2, 2.3}, {1.7, 2.1}};
    for (PointValue q : script) Step(shelf, q);
    // The last points are near the target's centre attach: the left snap sits on it.
    EXPECT_NEAR(shelf->p.x, 1.5, 1e-12);
    EXPECT_NEAR(shelf->p.y, 2, 1e-12);
    // The angle may come out a whole turn away from 0; remainder folds 0 and 2 * kPi alike to
    // about 0.
    EXPECT_NEAR(std::remainder(shelf->rot, 2 * kPi), 0, 1e-12);
    EXPECT_EQ(GetAnimateSnap(), FindSnap(shelf, &zn::left));
    EXPECT_EQ(GetAnimateAttach(), FindAttach(target, &zn::center));

    // The drag shape is on the screen in exclusive-or; keep its picture with the markers.
    ASSERT_EQ(AreDragShapesDrawn(), 1);
    std::filesystem::create_directories("artifacts");
    harness::Capture shot;
    shot.width = Canvas().width;
    shot.height = Canvas().height;
    std::vector<uint32_t> pixels = Canvas().Snapshot();
    shot.pixels.assign(pixels.begin(), pixels.end());
    // Only the copy in shot is masked; pixels stays as it was read, because it is compared with
    // the unmasked still below.
    for (unsigned& p : shot.pixels) p &= 0xFFFFFF;
    EXPECT_TRUE(harness::SaveShot(shot, "artifacts/drag-snapped.bmp"));
    // The shelf's origin is at x 1.5 and its shape is 1 wide, which gives 2.5.
    PointValue corner = ModelToScreen(view_, MakePoint(2.5, 2));  // the shape's right end
    EXPECT_NE(pixels, still);
    bool inkAtRightEnd = false;
    // Looks for any pixel that is not white in a window 5 wide and 25 high: the width allows for
    // rounding of the edge, the height for meeting it anywhere along its length.
    for (int dy = -12; dy <= 12 && !inkAtRightEnd; dy++)
        for (int dx = -2; dx <= 2; dx++)
            if ((Canvas().At(static_cast<int>(corner.x) + dx, static_cast<int>(corner.y) + dy) &
                 0xFFFFFF) != 0xFFFFFF)
                inkAtRightEnd = true;
    EXPECT_TRUE(inkAtRightEnd);
    // Hiding draws the same picture again: the screen is as before the drag showed it.
    HideDragShape(shelf);
    EXPECT_EQ(Canvas().Snapshot(), still);
    // Puts the shape back, so that the drag ends with it drawn.
    ShowDragShape(shelf);

    EXPECT_EQ(EndAnimation(shelf), 1);
    EXPECT_EQ(IsAnimating(shelf), 0);
    EXPECT_EQ(GetObjViewLink(shelf)->flags & kLinkDragged, 0u);
    ASSERT_EQ(gEnds.size(), 1u);
    // From (4, 3) to (1.5, 2) is (-2.5, -1); the grab offset does not enter into it.
    EXPECT_NEAR(gEnds[0].moved.x, -2.5, 1e-12);
    EXPECT_NEAR(gEnds[0].moved.y, -1, 1e-12);
    // The shelf's grid entry is renewed at its new place before SnapStationary runs, and the
    // connection is checked only after that.
    FlushGridObj(shelf);
    PutInGrid(shelf);
    SnapStationary(shelf);
    EXPECT_EQ(IsConnectedTo(shelf, target), 1);
    EXPECT_EQ(IsSnapConnected(FindSnap(shelf, &zn::left)), 1);
}

TEST_F(AnimateTest, EndingToldTheUnnormalisedTurnAndNothingWhenIdle)
{
    SnapperClass* klass = Shelf("Turned");
    Snapper* obj = Show(view_, klass, 1, 1, 6.2);
    EXPECT_EQ(EndAnimation(obj), 0);
    EXPECT_TRUE(gEnds.empty());
    BeginAnimation(obj, MakePoint(0, 0), obj->rot);
    AnimateRot(obj, 0.1);
    // The base angle stays at the 6.2 the drag began with while it runs; it takes the new 0.1 only
    // at the end.
    EXPECT_NEAR(GetObjBaseRot(obj), 6.2, 1e-12);
    EXPECT_NEAR(GetAnimStartRot(), 6.2, 1e-12);
    EndAnimation(obj);
    ASSERT_EQ(gEnds.size(), 1u);
    // The plain difference 0.1 - 6.2 is told. Normalised, it would be about 0.18, and the class
    // could not see which way round the object went.
    EXPECT_NEAR(gEnds[0].turned, -6.1, 1e-12);
    EXPECT_NEAR(GetObjBaseRot(obj), 0.1, 1e-12);
    EXPECT_EQ(IsAnimating(nullptr), 0);
}

TEST_F(AnimateTest, AMoveToWhereItIsLeavesTheShapesOnScreen)
{
    Snapper* obj = Show(view_, Shelf("Still"), 1, 1, 0.5);
    BeginAnimation(obj, MakePoint(0, 0), obj->rot);
    ShowDragShapes();
    ASSERT_EQ(AreDragShapesDrawn(), 1);
    // Neither place nor angle differs, so the shapes must not be taken off the screen.
    MoveAnimated(obj, obj->p, 0.5);
    EXPECT_EQ(AreDragShapesDrawn(), 1);
    // The move from x 1 to 2 takes the shapes off without drawing them again, and the two whole
    // turns added to the angle are dropped, leaving 0.5.
    MoveAnimated(obj, MakePoint(2, 1), 0.5 + 2 * 6.283185307179586);
    EXPECT_EQ(AreDragShapesDrawn(), 0);
    EXPECT_NEAR(obj->rot, 0.5, 1e-12);
    EXPECT_EQ(obj->p.x, 2);
    EndAnimation(obj);
    // Without a drag, moves are reported and still made; MoveAnimated does nothing.
    AnimatePos(obj, MakePoint(3, 3));
    EXPECT_TRUE(Reported("no animation in progress"));
    EXPECT_EQ(obj->p.x, 3);
    MoveAnimated(obj, MakePoint(9, 9), 0);
    EXPECT_EQ(obj->p.x, 3);
}

TEST_F(AnimateTest, AConnectedNeighbourGetsAnOutlineAroundBoth)
{
    SnapperClass* klass = Shelf("Outlined");
    Snapper* a = Show(view_, klass, 1, 1);
    Snapper* b = Show(view_, klass, 2, 1);
    Snapper* lone = Show(view_, klass, 1, 3);
    ConnectBoth(a, b, 0, &zg::dflt);
    FlushRedraw(view_);
    struct Case {
        Snapper* obj;
        // a and b cover x 1 to 3, and the outline around them adds 0.02. lone has no neighbour and
        // gets no outline, so its ink ends at 1 + 1 = 2.
        double right;  // the ink's right end in metres
    } cases[] = {{a, 3.02}, {lone, 2}};
    for (const Case& c : cases) {
        std::vector<uint32_t> before = Canvas().Snapshot();
        // Painting the canvas white makes the ink box measure the drag shapes alone and not the
        // shelves drawn at rest.
        Canvas().Fill(0xFFFFFF);
        BeginAnimationConnected_1(c.obj, MakePoint(0, 0), c.obj->rot);
        ShowDragShapes();
        RECT ink;
        ASSERT_TRUE(Canvas().InkBox(&ink));
        EXPECT_NEAR(ink.right, ModelToScreen(view_, MakePoint(c.right, 0)).x, 1.5);
        EndAnimation(c.obj);
        (void)before;
    }
}

TEST_F(AnimateTest, AStaleDragIsSentToTheDeadpoolBeforeTheNextStarts)
{
    SnapperClass* klass = Shelf("Stale");
    Snapper* old = Show(view_, klass, 1, 1);
    Snapper* next = Show(view_, klass, 3, 1);
    BeginAnimation_1(old, MakePoint(0, 0), 0);
    BeginAnimation_1(next, MakePoint(0, 0), 0);
    EXPECT_EQ(IsInDeadpool(old), 1);
    EXPECT_EQ(IsAnimating(next), 1);
    // The absent report shows that the old drag was cleared away before the new one started, not
    // run into.
    EXPECT_FALSE(Reported("animation already in progress"));
    // Pooling the dragged object ends its drag.
    PutInDeadpool(next, 0);
    EXPECT_EQ(IsAnimating(next), 0);
    EXPECT_EQ(GetAnimation(), nullptr);
    // Pooling goes through the end slot as well, so the class is told. The assertion guards
    // back(), which is undefined on an empty vector.
    ASSERT_FALSE(gEnds.empty());
    EXPECT_EQ(gEnds.back().obj, next);
}

TEST_F(AnimateTest, TheRecordedSnapIsDroppedWithItsOwner)
{
    SnapperClass* klass = Shelf("Recorded");
    Snapper* a = Show(view_, klass, 1, 1);
    Snapper* b = Show(view_, klass, 3, 1);
    EXPECT_EQ(PutAnimateSnapAttach(a->snap, b->attach), 1);
    EXPECT_EQ(GetAnimateSnap(), a->snap);
    EXPECT_EQ(SaveAnimateSnap(), a->snap);
    // The halves are not equal: an attach without a snap is refused and clears the record, while a
    // snap without an attach is accepted.
    EXPECT_EQ(PutAnimateSnapAttach(nullptr, b->attach), 0);
    EXPECT_EQ(GetAnimateSnap(), nullptr);
    EXPECT_EQ(PutAnimateSnapAttach(a->snap, nullptr), 1);
    EXPECT_EQ(GetAnimateAttach(), nullptr);
    EXPECT_EQ(PutAnimateSnapAttach(a->snap, b->attach), 1);
    // b is only pooled here, so its attach can still be passed in the next call.
    PutInDeadpool(b, 0);
    // A half whose owner is gone is refused and drops both.
    EXPECT_EQ(PutAnimateSnapAttach(a->snap, b->attach), 0);
    EXPECT_EQ(GetAnimateSnap(), nullptr);
    EXPECT_EQ(GetAnimateAttach(), nullptr);
}

TEST_F(AnimateTest, TheForcedFillSwitchIsRestoredWhenTheDragEndsOrIsCancelled)
{
    SnapperClass* plain = Shelf("Plain");
    SnapperClass* filled = Shelf("Filled");
    SetClassDragFill(filled);
    // Crosses both ways of finishing with both earlier values of the switch. The filled class
    // turns it on and the plain one off, so a missing restore shows when a filled drag starts from
    // 0 or a plain one from 1; the other two rounds check that the value is not flipped.
    for (int cancel = 0; cancel < 2; cancel++) {
        for (int before : {0, 1}) {
            ScrnSetForcedFill(before);
            Snapper* obj = Show(view_, cancel ? plain : filled, 1, 1);
            BeginAnimation(obj, MakePoint(0, 0), 0);
            EXPECT_EQ(ScrnGetForcedFill(), cancel ? 0 : 1);
            if (cancel)
                CancelInsertAnimation(obj);
            else
                EndAnimation(obj);
            EXPECT_EQ(ScrnGetForcedFill(), before) << cancel;
            // An ended drag leaves its object in the view, so it is taken out before the next
            // round shows another at the same place.
            if (!cancel) RemoveFromView(obj, 0);
        }
    }
    ScrnSetForcedFill(0);
}

TEST_F(AnimateTest, TurningAboutTheCentreKeepsItUnlessTheGroupRefuses)
{
    SnapperClass* klass = Shelf("Turner");
    Snapper* obj = Show(view_, klass, 2, 2);
    // The local centre is an offset from the origin, and the same sum is formed again after the
    // turn. Were the centre 0.5 to the right, turning by 1 radian would have to shift the origin
    // from (2, 2) to about (2.23, 1.58) to keep it.
    PointValue centre = AddPoint(obj->p, GetObjLocalBoxCentre(obj));
    gAllowRot = 0;
    TurnAboutCenter(obj, 1);
    // Compared exactly, because a refused turn must not touch the angle at all, nor reach the end
    // slot.
    EXPECT_EQ(obj->rot, 0);
    EXPECT_TRUE(gEnds.empty());
    gAllowRot = 1;
    TurnAboutCenter(obj, 1);
    EXPECT_NEAR(obj->rot, 1, 1e-12);
    PointValue after = AddPoint(obj->p, GetObjLocalBoxCentre(obj));
    EXPECT_NEAR(after.x, centre.x, 1e-6);
    EXPECT_NEAR(after.y, centre.y, 1e-6);
    // The turn runs as one complete drag, so the class hears of it through the end slot just as
    // after a drag by pointer.
    ASSERT_EQ(gEnds.size(), 1u);
    EXPECT_NEAR(gEnds[0].turned, 1, 1e-12);
}

}  // namespace
