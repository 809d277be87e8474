// ObjCursorClass: a new object follows the pointer, snaps to an attach and turns back when it
// leaves it, is dropped by a press, turns in rotate mode, starts a first-drop stretch only past
// the travel threshold, moves with the arrow keys by the preference's step, pulls away from a
// neighbour, and the small slots and hooks.
#include "kernel/class/cursor/objcursor.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/hooks.h"
#include "tests/support/view_fixture.h"

namespace {

View* gView = nullptr;
std::vector<std::string> gCalls;
Snap* gStretchSnap = nullptr;

void Record(const std::string& what) { gCalls.push_back(what); }

class ObjCursorTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        view_ = MakeView(400, 400, 20);
        gView = view_;
        ViewWindowHooks hooks = ViewHooks();
        hooks.drawingView = [] { return gView; };
        SetViewWindowHooks(&hooks);
        ObjectModelHooks model {};
        model.objBoundBox = [](const Snapper* obj, RectValue* box) {
            *box = GetObjBoundBox(const_cast<Snapper*>(obj));
        };
        SetObjectModelHooks(model);
        gCalls.clear();
        gStretchSnap = nullptr;
        cursor_ = GetObjCursorClass();
        ASSERT_NE(cursor_, nullptr);
    }
    void TearDown() override
    {
        EndAnyAnimation();
        EndRotateMode();
        SetFirstDropPending(0);
        FreeSnapperHooks();
        SetBasicClassHooks({});
        SetObjCursorHooks({});
        gView = nullptr;
        ViewTest::TearDown();
        FreePrefs();
    }

    // A 1 by 0.5 m box below ObjCursorClass with one snap "left" at (0.3, 0) facing pi.
    SnapperClass* Box(const char* name)
    {
        SnapperClass* klass = MakeClass(name, cursor_);
        PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
        Snap* snap = NewSnapXY(kPkg, GetSnapPattern(), nullptr, 0.3, 0, kPi, &zt::any, &zn::left);
        PutClassSnaps(klass, snap, 0.5, nullptr);
        return klass;
    }
    // A target with one point attach at its origin taking snaps at pi/2.
    Snapper* Target(double x, double y)
    {
        SnapperClass* klass = MakeClass("Target");
        Attach* a = AttachPointXY(nullptr, &zn::center, 0, 0, &zt::any);
        AttachAngleXY(a, 0, 0, kPi / 2, nullptr);
        PutClassSnaps(klass, nullptr, 0.5, a);
        return Show(view_, klass, x, y);
    }
    template <class Fn> static Fn SlotOf(const Snapper* obj, int32_t slot)
    {
        return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
    }
    template <class Fn> static void SetSlot(SnapperClass* klass, int32_t slot, Fn fn)
    {
        ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
    }
    static void Call(Snapper* obj, int32_t slot, double x, double y)
    {
        SlotOf<void (*)(Snapper*, PointValue)>(obj, slot)(obj, MakePoint(x, y));
    }

    SnapperClass* cursor_ = nullptr;
    View* view_ = nullptr;
};

TEST_F(ObjCursorTest, ANewObjectFollowsSnapsTurnsBackAndIsDroppedByAPress)
{
    Snapper* obj = Make(Box("Follower"));
    Call(obj, kCursorEnter, 5, 5);
    ASSERT_EQ(IsInView(obj), 1);
    ASSERT_EQ(IsAnimating(obj), 1);
    EXPECT_NEAR(obj->p.x, 5, 1e-12);
    EXPECT_NEAR(obj->p.y, 5, 1e-12);
    Call(obj, kCursorMove, 6, 7);
    EXPECT_NEAR(obj->p.x, 6, 1e-12);
    EXPECT_NEAR(obj->p.y, 7, 1e-12);

    // Near the attach the snap lands on it: turned to pi/2 + 3 pi - pi, the object's origin
    // lies the snap's offset (0.3, 0) turned by a quarter turn away from the attach.
    Snapper* target = Target(10, 10);
    Call(obj, kCursorMove, 9.75, 10.05);
    EXPECT_NEAR(obj->rot, kPi / 2, 1e-12);
    EXPECT_NEAR(obj->p.x, 10.0, 1e-12);
    EXPECT_NEAR(obj->p.y, 10.0 - 0.3, 1e-12);
    EXPECT_EQ(GetAnimateSnap(), obj->snap);
    ASSERT_NE(GetAnimateAttach(), nullptr);
    EXPECT_EQ(GetAnimateAttach()->obj, target);

    // Away from it the object turns back to the rotation it had at the start of the drag.
    Call(obj, kCursorMove, 14, 14);
    EXPECT_NEAR(obj->rot, 0, 1e-12);
    EXPECT_NEAR(obj->p.x, 14, 1e-12);
    EXPECT_NEAR(obj->p.y, 14, 1e-12);
    EXPECT_EQ(GetAnimateSnap(), nullptr);

    Call(obj, kBasicSelect, 14, 14);
    EXPECT_EQ(IsDropped(obj), 0);  // the press arms; the release drops
    Call(obj, kBasicRelease, 14, 14);
    EXPECT_EQ(IsDropped(obj), 1);
    EXPECT_EQ(IsAnimating(obj), 0);
    EXPECT_EQ(IsRotateMode(), 0);
    EXPECT_NEAR(obj->p.x, 14, 1e-12);
}

// A pasted group let go where the pointer took it brings along the objects that refer to it (a
// run's elevation beside it): their old place, with room for their labels' ink, is queued for
// erasing before they move, or their picture stays behind there until the next redraw.
TEST_F(ObjCursorTest, APastedGroupsReferringObjectsLeaveNoPictureBehindWhenDropped)
{
    Snapper* obj = Make(Box("PastedRun"));
    Snapper* ref = Show(view_, Box("Elevation"), 2, 8);
    Call(obj, kCursorEnter, 5, 5);
    ASSERT_EQ(IsAnimating(obj), 1);
    PutProp(obj, &zp::PasteAnimate, 1);
    PutPointProp(obj, &zp::PasteAnimateP, 5, 5);
    HashSet* refs = NewHash(8);
    PutHashSet(refs, reinterpret_cast<intptr_t>(ref));
    PutProp(obj, &zp::PasteAnimateRefSet, reinterpret_cast<intptr_t>(refs));
    Call(obj, kCursorMove, 8, 5);
    ASSERT_NEAR(obj->p.x, 8, 1e-12);

    static std::vector<std::pair<RectValue, int32_t>> queued;
    queued.clear();
    ObjectModelHooks model = ModelHooks();
    model.redrawViewRect = [](Snapper*, RectValue box, int32_t mode) {
        queued.push_back({box, mode});
        return int32_t(1);
    };
    SetObjectModelHooks(model);
    const RectValue was = GetObjBoundBox(ref);
    Call(obj, kBasicSelect, 8, 5);
    Call(obj, kBasicRelease, 8, 5);
    EXPECT_NEAR(ref->p.x, 2 + 3, 1e-12) << "the elevation moves with its run";
    auto at = [&](double x, int32_t mode) {
        for (size_t i = 0; i < queued.size(); i++)
            if (queued[i].second == mode && std::fabs(queued[i].first.x - x) < 1e-9 &&
                std::fabs(queued[i].first.y - was.y) < 1e-9)
                return int(i);
        return -1;
    };
    // The old place erased with room around it, for the ink of labels past their boxes.
    auto around = [&]() {
        for (size_t i = 0; i < queued.size(); i++) {
            const RectValue& b = queued[i].first;
            if (queued[i].second == 1 && b.x < was.x && b.y < was.y &&
                b.x + b.width > was.x + was.width && b.y + b.height > was.y + was.height)
                return int(i);
        }
        return -1;
    };
    const int erased = around(), drawn = at(was.x + 3, 0);
    EXPECT_GE(erased, 0) << "the elevation's old place is not erased with room around it";
    EXPECT_GE(drawn, 0) << "the elevation's new place is not drawn";
    EXPECT_LT(erased, drawn);
}

TEST_F(ObjCursorTest, DraggingBeforeTheReleaseTurnsANewObjectInRotationSteps)
{
    Snapper* obj = Make(Box("Turned"));
    Call(obj, kCursorEnter, 3, 3);
    Call(obj, kBasicSelect, 3, 3);
    ASSERT_EQ(IsRotateMode(), 1);
    // The turn's base is the object's own, never its class's, which the other objects share.
    EXPECT_EQ(HasOwnProp(obj, InitialRotBasePointSym()), 1);
    EXPECT_EQ(HasOwnProp(ObjClass(obj), InitialRotDRotSym()), 0);
    PointValue base = MakePoint(3.5, 3.25);  // the centre of the 1 by 0.5 box at (3, 3)
    const struct {
        double degrees;  // where the pointer is, seen from the centre
        double want;     // the nearest 15 degree step
    } cases[] = {{50, 45}, {52.6, 60}, {-20, 345}, {181, 180}};
    for (const auto& c : cases) {
        double before = obj->rot;
        PointValue from = obj->p;
        double d = c.degrees * kPi / 180;
        Call(obj, kBasicDrag, base.x + 2 * std::cos(d), base.y + 2 * std::sin(d));
        double want = c.want * kPi / 180;
        EXPECT_NEAR(obj->rot, want, 1e-12) << c.degrees;
        // The object turned about the centre: its origin keeps its distance and turned along.
        double turn = want - before;
        double rx = from.x - base.x, ry = from.y - base.y;
        EXPECT_NEAR(obj->p.x, base.x + rx * std::cos(turn) - ry * std::sin(turn), 1e-12);
        EXPECT_NEAR(obj->p.y, base.y + rx * std::sin(turn) + ry * std::cos(turn), 1e-12);
    }
    Call(obj, kBasicDragRelease, base.x - 2, base.y);
    EXPECT_EQ(IsDropped(obj), 1);
    EXPECT_EQ(IsRotateMode(), 0);
    EXPECT_EQ(HasProp(obj, InitialRotBasePointSym()), 0);
    EXPECT_EQ(HasProp(obj, InitialRotDRotSym()), 0);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(ObjCursorTest, AFirstDropStretchStartsOnlyPastTheTravelThreshold)
{
    SnapperClass* klass = Box("Stretcher");
    SetSlot(
        klass, kCursorFirstDropStretch, +[](Snapper*, PointValue) { return gStretchSnap; });
    SnapClass* handle = NewSnapClass(kPkg, "Handle", nullptr);
    SnapClassSlots(handle)[8] = reinterpret_cast<SnapMethod>(
        +[](Snap*, PointValue p) { Record("press " + std::to_string(p.x)); });
    Snapper* obj = Make(klass);
    gStretchSnap = obj->snap;
    obj->snap->snapClass = handle;
    Call(obj, kCursorEnter, 2, 2);
    Call(obj, kBasicSelect, 2, 2);
    EXPECT_EQ(IsFirstDropPending(), 1);
    EXPECT_EQ(IsRotateMode(), 0);
    EXPECT_EQ(IsDropped(obj), 0);
    // 3 mm on the device, in metres of the drawing at 20 pixels per metre.
    double threshold = 0.003 * GetDevicePixelsPerMeter() / 20;
    Call(obj, kBasicDrag, 2 + threshold * 0.9, 2);
    EXPECT_EQ(IsDropped(obj), 0);
    EXPECT_TRUE(gCalls.empty());
    Call(obj, kBasicDrag, 2 + threshold * 1.1, 2);
    EXPECT_EQ(IsDropped(obj), 1);
    EXPECT_EQ(IsFirstDropPending(), 0);
    EXPECT_EQ(gCalls, (std::vector<std::string> {"press " + std::to_string(2 + threshold * 1.1)}));
    obj->snap->snapClass = GetSnapPattern();
}

TEST_F(ObjCursorTest, ArrowKeysMoveTheGroupByThePreferenceStep)
{
    SnapperClass* klass = Box("Nudged");
    Snapper* obj = Show(view_, klass, 1, 1);
    Snapper* neighbour = Show(view_, klass, 2, 1);
    ConnectBoth(obj, neighbour, 0, &zg::dflt);
    PutProp(obj, &zcp::dropped, 1);
    const struct {
        int32_t key, down, shift;
        double pref;  // < 0: the preference is absent
        double dx, dy;
    } cases[] = {
        {kKeyUp, 1, 0, -1, 0, -0.01},           {kKeyRight, 1, 1, -1, 0.1, 0},
        {kKeyUpLeft, 1, 0, 0.05, -0.05, -0.05}, {kKeyDownRight, 1, 1, 0.05, 0.5, 0.5},
        {kKeyDownLeft, 1, 0, 2.5, -2.5, 2.5},   {kKeyCentre, 1, 0, 0.05, 0, 0},
        {kKeyDown, 0, 0, 0.05, 0, 0},   // a release moves nothing
        {kKeyLeft, 1, 0, 1e-12, 0, 0},  // below 1e-10 nothing moves
    };
    auto key = SlotOf<void (*)(Snapper*, int32_t, int32_t, int32_t)>(obj, kCursorKey);
    for (const auto& c : cases) {
        if (c.pref < 0)
            RemovePref("ZR", "ZRObjectMoveStepDF");
        else
            PutPrefREAL("ZR", "ZRObjectMoveStepDF", c.pref);
        PointValue a = obj->p, b = neighbour->p;
        key(obj, c.key, c.down, c.shift);
        EXPECT_NEAR(obj->p.x - a.x, c.dx, 1e-12) << c.key << " " << c.pref;
        EXPECT_NEAR(obj->p.y - a.y, c.dy, 1e-12) << c.key << " " << c.pref;
        EXPECT_NEAR(neighbour->p.x - b.x, c.dx, 1e-12) << c.key;
        EXPECT_NEAR(neighbour->p.y - b.y, c.dy, 1e-12) << c.key;
    }
    // The old place is queued for erasing before the new one for drawing: else the picture of
    // the group stays behind as a trail.
    static std::vector<std::pair<RectValue, int32_t>> queued;
    queued.clear();
    ObjectModelHooks model = ModelHooks();
    model.redrawViewRect = [](Snapper*, RectValue box, int32_t mode) {
        queued.push_back({box, mode});
        return int32_t(1);
    };
    SetObjectModelHooks(model);
    PutPrefREAL("ZR", "ZRObjectMoveStepDF", 3);
    const RectValue was = GetGroupBoundBox(obj);
    key(obj, kKeyRight, 1, 0);
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.front().second, 1);
    EXPECT_NEAR(queued.front().first.x, was.x, 1e-12);
    EXPECT_NEAR(queued.front().first.width, was.width, 1e-5);
    EXPECT_EQ(queued.back().second, 0);
    EXPECT_NEAR(queued.back().first.x, was.x + 3, 1e-12);

    // While a drag runs the keys do nothing.
    PutPrefREAL("ZR", "ZRObjectMoveStepDF", 0.05);
    BeginAnimation(neighbour, MakePoint(0, 0), 0);
    PointValue a = obj->p;
    key(obj, kKeyRight, 1, 0);
    EXPECT_EQ(obj->p.x, a.x);
}

TEST_F(ObjCursorTest, PullingAwayAsksTheNeighbourAndMendsWhenItRefuses)
{
    static int32_t answer = 1;
    SnapperClass* klass = Box("Puller");
    SetSlot(
        klass, kCursorDisconnectBreak, +[](Snapper*, Snap*) { Record("break"); });
    SetSlot(
        klass, kCursorDisconnectMend, +[](Snapper*, Snap*, int32_t) { Record("mend"); });
    SetSlot(
        klass, kCursorBeforeTryDisconnect, +[](Snapper*) { Record("before"); });
    SetSlot(
        klass, kCursorShowMessage, +[](Snapper*) { Record("message"); });
    SetSlot(
        klass, kCursorTryDisconnect, +[](Snapper*, Snapper*, Snap*, int32_t jitter) {
            Record("try " + std::to_string(jitter));
            return 1;
        });
    SetSlot(
        klass, kCursorIsDisconnectable, +[](Snapper*, Snapper*, int32_t* flag) {
            Record("ask " + std::to_string(*flag));
            *flag = answer;
        });
    SnapClass* snapClass = NewSnapClass(kPkg, "Twins", nullptr);
    SnapClassSlots(snapClass)[18] =
        reinterpret_cast<SnapMethod>(+[](Snap*) { Record("twinsState1"); });

    const struct {
        bool neighbour;
        int32_t answer;
        std::vector<std::string> calls;
        bool broken;
    } cases[] = {
        {false, 1, {"twinsState1"}, false},
        {true, 1, {"break", "ask 1", "before", "try 0", "message"}, true},
        {true, 0, {"break", "ask 1", "mend"}, false},
    };
    for (const auto& c : cases) {
        gCalls.clear();
        answer = c.answer;
        Snapper* obj = Show(view_, klass, 1, 1);
        obj->snap->snapClass = snapClass;
        obj->snap->saveGroup = &zg::dflt;
        Snapper* other = nullptr;
        if (c.neighbour) {
            other = Show(view_, klass, 1.6, 1);
            ConnectBoth(obj, other, obj->snap->rot, &zg::dflt);
        }
        SlotOf<void (*)(Snapper*, Snap*, int32_t)>(obj, kCursorDisconnect)(obj, obj->snap, 1);
        EXPECT_EQ(gCalls, c.calls);
        if (other) {
            EXPECT_EQ(IsSnapConnectBroken(obj, obj->snap) != 0, c.broken);
        }
        obj->snap->snapClass = GetSnapPattern();
    }
}

TEST_F(ObjCursorTest, SmallSlotsAndHooks)
{
    static std::vector<std::string>* calls = &gCalls;
    ObjCursorHooks hooks {};
    hooks.resetAnglePopup = [] { calls->push_back("resetAngle"); };
    hooks.refreshDisplay = [](Snapper*) { calls->push_back("refreshDisplay"); };
    SetObjCursorHooks(hooks);
    PutSelectedHook([](Snapper*, Snapper*) { calls->push_back("selected"); });
    PutDeselectedHook([](Snapper*, Snapper*) { calls->push_back("deselected"); });
    Snapper* obj = Show(view_, Box("Small"), 1, 1);
    Snapper* other = Show(view_, Box("Other"), 3, 1);

    const struct {
        const char* what;
        void (*run)(Snapper* obj, Snapper* other);
        std::vector<std::string> calls;
    } cases[] = {
        {"deselect",
         [](Snapper* o, Snapper*) { SlotOf<void (*)(Snapper*)>(o, kCursorDeselect)(o); },
         {"resetAngle"}},
        {"scaled",
         [](Snapper* o, Snapper*) { SlotOf<void (*)(Snapper*)>(o, kCursorScaled)(o); },
         {"refreshDisplay"}},
        {"selectObjSelected",
         [](Snapper* o, Snapper* x) {
             SlotOf<void (*)(Snapper*, Snapper*)>(o, kCursorSelectObjSelected)(o, x);
         },
         {"selected"}},
        {"selectObjDeselected",
         [](Snapper* o, Snapper* x) {
             SlotOf<void (*)(Snapper*, Snapper*)>(o, kCursorSelectObjDeselected)(o, x);
         },
         {"deselected"}},
    };
    for (const auto& c : cases) {
        gCalls.clear();
        c.run(obj, other);
        EXPECT_EQ(gCalls, c.calls) << c.what;
    }

    EXPECT_EQ(IsDropped(obj), 0);
    EXPECT_EQ(SlotOf<int32_t (*)(Snapper*)>(obj, kCursorVerifyLoad)(obj), 1);
    EXPECT_EQ(IsDropped(obj), 1);
    int32_t flag = 0;
    SlotOf<void (*)(Snapper*, Snapper*, int32_t*)>(obj, kCursorIsDisconnectable)(obj, other, &flag);
    EXPECT_EQ(flag, 1);
    char tip[8] = "old";
    // As the drawing window calls it: the point as one value, then the buffer.
    SlotOf<void (*)(Snapper*, PointValue, char*)>(obj, kBasicToolTip)(obj, MakePoint(1, 1), tip);
    EXPECT_STREQ(tip, "");
    std::strcpy(tip, "old");
    reinterpret_cast<void (*)(Snapper*, PointValue, char*)>(
        ClassSlots(GetBasicClass())[kBasicToolTip])(obj, MakePoint(1, 1), tip);
    EXPECT_STREQ(tip, "");
    // The class inherits what it does not set.
    ASSERT_NE(ClassSlots(GetBasicClass())[kBasicCopy], nullptr);
    EXPECT_EQ(ClassSlots(cursor_)[kBasicCopy], ClassSlots(GetBasicClass())[kBasicCopy]);
    EXPECT_NE(ClassSlots(cursor_)[kBasicDrag], ClassSlots(GetBasicClass())[kBasicDrag]);
}

TEST_F(ObjCursorTest, ANewObjectLeavingTheCanvasIsTakenOffIt)
{
    Snapper* obj = Make(Box("Leaver"));
    Call(obj, kCursorEnter, 2, 2);
    ASSERT_EQ(IsAnimating(obj), 1);
    Call(obj, kBasicExit, 30, 30);
    EXPECT_EQ(IsAnimating(obj), 0);
    EXPECT_EQ(IsInView(obj), 0);
    EXPECT_EQ(GetAnimation(), nullptr);
}

}  // namespace
