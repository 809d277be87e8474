// The snap and stretch classes: the stretch protocol of width, depth, length, height and radius
// handles at tiny and huge sizes and several rotations against projections worked out here, the
// width limits of stretch snapping, turning an object by its handle, the grip bands that choose
// turning over stretching, the state toggles and the opposite handles.
#include <cmath>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "tests/support/view_fixture.h"

namespace {

property width, depth, length, height, widthSave, depthSave, lengthSave, heightSave, minWidth,
    maxWidth;

// What the owner's animate slots were handed last.
struct Animated {
    int slot = -1;
    PointValue position {0, 0};
    double value = 0;
};
Animated gLast;
std::vector<std::string> gCalls;

void AnimateWidth(Snapper* o, PointValue position, double w)
{
    gLast = {kOwnerAnimateWidth, position, w};
    PutRealProp(o, &width, w);
}
void AnimateDepth(Snapper* o, PointValue position, double d)
{
    gLast = {kOwnerAnimateDepth, position, d};
    PutRealProp(o, &depth, d);
}
void AnimatePrototype(Snapper*, PointValue position, double)
{
    gLast = {kOwnerAnimatePrototype, position, 0};
}
void AnimateRadius(Snapper* o, double r)
{
    gLast = {kOwnerAnimateRadius, {0, 0}, r};
    PutRealProp(o, &zcp::radius, r);
}
void AnimateAngle1(Snapper* o, double a)
{
    gLast = {kOwnerAnimateAngle1, {0, 0}, a};
    PutRealProp(o, &zcp::angle1, a);
}

class StretchTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        const struct {
            property* sym;
            const char* name;
        } props[] = {{&width, "width"},           {&depth, "depth"},
                     {&length, "length"},         {&height, "height"},
                     {&widthSave, "widthSave"},   {&depthSave, "depthSave"},
                     {&lengthSave, "lengthSave"}, {&heightSave, "heightSave"},
                     {&minWidth, "minWidth"},     {&maxWidth, "maxWidth"}};
        for (const auto& p : props) {
            PutPropType(p.sym, PROP_REAL);
            Enum(p.sym, (std::string("ZR:property(") + p.name + ")").c_str());
        }
        view_ = MakeView(400, 400, 20);
        ObjectModelHooks model {};
        model.objBoundBox = [](const Snapper* obj, RectValue* box) {
            *box = GetObjBoundBox(const_cast<Snapper*>(obj));
        };
        SetObjectModelHooks(model);
        gLast = {};
        gCalls.clear();
        ResetCursorMode();
    }
    void TearDown() override
    {
        EndAnyAnimation();
        ResetCursorMode();
        ClearSnapHandleFlag();
        SetCurrentSnap(nullptr);
        SetSnapClassHooks({});
        ViewTest::TearDown();
        FreePrefs();
    }

    SnapClass* SnapClassNamed(const char* name)
    {
        return static_cast<SnapClass*>(GetClass("ZR", name));
    }

    // An owner below ObjCursorClass whose animate slots record, with one snap of the class per
    // name at the origin.
    SnapperClass* Owner(const char* name, const char* snapClass, std::vector<EnumSym> names)
    {
        SnapperClass* klass = MakeClass(name, GetObjCursorClass());
        PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
        SnapClass* sc = SnapClassNamed(snapClass);
        Snap* first = nullptr;
        Snap* last = nullptr;
        for (EnumSym n : names) {
            last = NewSnapXY(kPkg, sc, last, 0, 0, 0, &zt::any, n);
            if (!first) first = last;
        }
        PutClassSnaps(klass, first, 0.5, nullptr);
        SnapperMethod* m = ClassSlots(klass);
        m[kOwnerAnimateWidth] = reinterpret_cast<SnapperMethod>(&AnimateWidth);
        m[kOwnerAnimateDepth] = reinterpret_cast<SnapperMethod>(&AnimateDepth);
        m[kOwnerAnimatePrototype] = reinterpret_cast<SnapperMethod>(&AnimatePrototype);
        m[kOwnerAnimateRadius] = reinterpret_cast<SnapperMethod>(&AnimateRadius);
        m[kOwnerAnimateAngle1] = reinterpret_cast<SnapperMethod>(&AnimateAngle1);
        return klass;
    }
    static void Stretch(Snap* s, PointValue p)
    {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[kSnapStretch])(
            s, p);
    }

    View* view_ = nullptr;
};

// The unit vectors of an object turned by t: along its x axis and along its y axis.
PointValue U(double t) { return MakePoint(std::cos(t), std::sin(t)); }
PointValue V(double t) { return MakePoint(-std::sin(t), std::cos(t)); }
double Dot(PointValue a, PointValue b) { return a.x * b.x + a.y * b.y; }
PointValue Sub(PointValue a, PointValue b) { return MakePoint(a.x - b.x, a.y - b.y); }
PointValue Along(PointValue o, double t, double x, double y)
{
    return MakePoint(o.x + x * U(t).x + y * V(t).x, o.y + x * U(t).y + y * V(t).y);
}

TEST_F(StretchTest, WidthDepthLengthAndHeightFollowThePointerAtAnyScale)
{
    SnapperClass* wd =
        Owner("Box", "WidthDepthStretchClass", {&zn::left, &zn::right, &zn::up, &zn::down});
    SnapperClass* lh = Owner("Bar", "LengthStretchClass", {&zn::left, &zn::right});
    SnapperClass* ht = Owner("Post", "HeightStretchClass", {&zn::up, &zn::down});
    PutCursorMode(kCursorModeStretch);
    for (double scale : {1e-6, 1.0, 1e5}) {
        for (double t : {0.0, 0.7, 3.9}) {
            const double w0 = 2 * scale, d0 = 0.6 * scale;
            const PointValue pos = MakePoint(3 * scale, -scale);
            // A pointer off both axes, so that each projection drops a part of it.
            const PointValue p = Along(pos, t, 2.7 * scale, 0.9 * scale);
            const struct {
                SnapperClass* klass;
                EnumSym name;
                bool centred;
                int slot;
                double want;
                PointValue position;
            } cases[] = {
                // Left keeps the right edge: the width is the projection from the right end.
                {wd, &zn::left, false, kOwnerAnimateWidth, Dot(Sub(Along(pos, t, w0, 0), p), U(t)),
                 Along(pos, t, -(Dot(Sub(Along(pos, t, w0, 0), p), U(t)) - w0), 0)},
                {wd, &zn::right, false, kOwnerAnimateWidth, Dot(Sub(p, pos), U(t)), pos},
                {wd, &zn::up, false, kOwnerAnimateDepth, Dot(Sub(Along(pos, t, 0, d0), p), V(t)),
                 Along(pos, t, 0, -(Dot(Sub(Along(pos, t, 0, d0), p), V(t)) - d0))},
                {wd, &zn::down, false, kOwnerAnimateDepth, Dot(Sub(p, pos), V(t)), pos},
                // Centred depth grows to both sides; the position stays.
                {wd, &zn::up, true, kOwnerAnimateDepth, Dot(Sub(Along(pos, t, 0, d0 / 2), p), V(t)),
                 pos},
                {wd, &zn::down, true, kOwnerAnimateDepth,
                 Dot(Sub(p, Along(pos, t, 0, -d0 / 2)), V(t)), pos},
                {lh, &zn::left, false, kOwnerAnimatePrototype,
                 Dot(Sub(Along(pos, t, w0, 0), p), U(t)),
                 Along(pos, t, -(Dot(Sub(Along(pos, t, w0, 0), p), U(t)) - w0), 0)},
                {lh, &zn::right, false, kOwnerAnimatePrototype, Dot(Sub(p, pos), U(t)), pos},
                {ht, &zn::up, false, kOwnerAnimatePrototype,
                 Dot(Sub(Along(pos, t, 0, d0), p), V(t)),
                 Along(pos, t, 0, -(Dot(Sub(Along(pos, t, 0, d0), p), V(t)) - d0))},
                {ht, &zn::down, false, kOwnerAnimatePrototype, Dot(Sub(p, pos), V(t)), pos},
            };
            for (const auto& c : cases) {
                Snapper* o = Make(c.klass, pos.x, pos.y, t);
                PutRealProp(o, &width, w0);
                PutRealProp(o, &length, w0);
                PutRealProp(o, &depth, d0);
                PutRealProp(o, &height, d0);
                if (c.centred) PutProp(o, &zcp::extendCenteredDepth, 1);
                PutProp(o, &zcp::dontStretchSnap, 1);
                gLast = {};
                Stretch(FindSnap(o, c.name), p);
                double tol = 1e-12 * scale;
                std::string what = std::string(ObjClass(o)->name) + " scale " +
                                   std::to_string(scale) + " turn " + std::to_string(t);
                ASSERT_EQ(gLast.slot, c.slot) << what;
                double got = c.klass == lh   ? GetRealProp(o, &length)
                             : c.klass == ht ? GetRealProp(o, &height)
                                             : gLast.value;
                EXPECT_NEAR(got, c.want, tol) << what;
                EXPECT_NEAR(gLast.position.x, c.position.x, tol) << what;
                EXPECT_NEAR(gLast.position.y, c.position.y, tol) << what;
            }
        }
    }
}

TEST_F(StretchTest, RadiusHandlesChangeRadiusDepthAndArcEnds)
{
    SnapperClass* arc = Owner("Arc", "RadiusStretchClass",
                              {&zcn::extendRadius, &zcn::extendDepth, &zcn::extendAngle1});
    PutCursorMode(kCursorModeStretch);
    for (double scale : {1e-6, 1.0, 1e5}) {
        for (double t : {0.0, 1.1, 5.0}) {
            const PointValue b = MakePoint(scale, 2 * scale);  // the arc's centre, drawing
            const double r0 = 3 * scale, d0 = 0.4 * scale, dir = 0.6;
            Snapper* o = Make(arc, 0, 0, t);
            PutPointProp(o, &zcp::absBasePoint, b.x, b.y);
            PutRealProp(o, &zcp::radiusExtendDir, dir);
            PutRealProp(o, &zcp::saveRadius, r0);
            PutRealProp(o, &zcp::radius, r0);
            PutRealProp(o, &depth, d0);
            PutRealProp(o, &zcp::angle1, 0.2);
            PutRealProp(o, &zcp::angle2, 2.0);
            double tol = 1e-12 * scale;
            std::string what = "scale " + std::to_string(scale) + " turn " + std::to_string(t);

            // The radius is the projection on the extend direction less half the depth.
            PointValue p = MakePoint(b.x + 4 * scale * std::cos(dir + t + 0.3),
                                     b.y + 4 * scale * std::sin(dir + t + 0.3));
            Stretch(FindSnap(o, &zcn::extendRadius), p);
            ASSERT_EQ(gLast.slot, kOwnerAnimateRadius) << what;
            EXPECT_NEAR(gLast.value, Dot(Sub(p, b), U(dir + t)) - d0 / 2, tol) << what;

            // No radius that leaves nothing inside the depth.
            gLast = {};
            Stretch(FindSnap(o, &zcn::extendRadius), b);
            EXPECT_EQ(gLast.slot, -1) << what;

            PointValue q = MakePoint(b.x + 1.5 * scale, b.y + 0.5 * scale);
            Stretch(FindSnap(o, &zcn::extendDepth), q);
            ASSERT_EQ(gLast.slot, kOwnerAnimateDepth) << what;
            EXPECT_NEAR(gLast.value, (r0 - std::hypot(q.x - b.x, q.y - b.y)) * 2, tol) << what;

            Stretch(FindSnap(o, &zcn::extendAngle1), q);
            ASSERT_EQ(gLast.slot, kOwnerAnimateAngle1) << what;
            double want = std::atan2(q.y - b.y, q.x - b.x) - t;
            while (want < 0) want += 2 * kPi;
            EXPECT_NEAR(gLast.value, want, 1e-12) << what;
            // The radius handle sits halfway along the arc, the long way round when it wraps.
            double a1 = want, a2 = 2.0;
            EXPECT_NEAR(GetRealProp(o, &zcp::radiusExtendDir),
                        a1 + std::fmod(a2 - a1 + 4 * kPi, 2 * kPi) / 2, 1e-12)
                << what;
        }
    }
}

TEST_F(StretchTest, AWidthHandleSnapsOnlyWithinTheWidthLimits)
{
    SnapperClass* wd = Owner("Limited", "WidthDepthStretchClass", {&zn::right});
    Snapper* o = Make(wd, 0, 0, 0);
    PutRealProp(o, &width, 1.0);
    PutRealProp(o, &minWidth, 0.5);
    PutRealProp(o, &maxWidth, 2.0);
    Snap* s = FindSnap(o, &zn::right);
    auto snapped = reinterpret_cast<void (*)(Snap*, PointValue, const SnapAngle*)>(
        SnapClassSlots(s->snapClass)[kSnapStretchSnapped]);
    const struct {
        double x;
        bool taken;
    } cases[] = {{1.5, true}, {0.4, false}, {2.1, false}, {1.99, true}, {0.51, true}};
    for (const auto& c : cases) {
        gLast = {};
        SnapAngle m {s, 0, nullptr, MakePoint(c.x, 0.3)};
        snapped(s, MakePoint(c.x, 0.3), &m);
        EXPECT_EQ(gLast.slot == kOwnerAnimateWidth, c.taken) << c.x;
        if (c.taken) {
            EXPECT_NEAR(gLast.value, c.x, 1e-12);
        }
    }
}

// Without limits of its own a width handle still never snaps to a place at or behind the other
// end: a width of no length or below zero is no object's (a drawing holding one could not be
// read back).
TEST_F(StretchTest, AWidthHandleNeverSnapsPastTheOtherEnd)
{
    SnapperClass* wd = Owner("Free", "WidthDepthStretchClass", {&zn::left, &zn::right});
    Snapper* o = Make(wd, 0, 0, 0);
    PutRealProp(o, &width, 1.0);
    // The left handle faces away to the left, as a section's does.
    FindSnap(o, &zn::left)->rot = kPi;
    const struct {
        const void* handle;
        double x;
        bool taken;
    } cases[] = {{&zn::right, 0.7, true}, {&zn::right, 0, false}, {&zn::right, -1.3, false},
                 {&zn::left, 0.4, true},  {&zn::left, 1, false},  {&zn::left, 2.4, false}};
    for (const auto& c : cases) {
        Snap* s = FindSnap(o, c.handle);
        ASSERT_NE(s, nullptr);
        auto snapped = reinterpret_cast<void (*)(Snap*, PointValue, const SnapAngle*)>(
            SnapClassSlots(s->snapClass)[kSnapStretchSnapped]);
        gLast = {};
        SnapAngle m {s, 0, nullptr, MakePoint(c.x, 0.3)};
        snapped(s, MakePoint(c.x, 0.3), &m);
        EXPECT_EQ(gLast.slot == kOwnerAnimateWidth, c.taken) << c.x;
        if (c.taken) {
            EXPECT_GT(gLast.value, 0) << c.x;
        }
    }
}

TEST_F(StretchTest, TheGripBandsChooseTurningOrStretching)
{
    const struct {
        double degrees;
        int turn;
    } cases[] = {{10, 0},  {44.9, 0}, {45, 1},    {100, 1},   {134.9, 1}, {135, 0}, {200, 0},
                 {225, 1}, {300, 1},  {304.9, 1}, {305.1, 0}, {310, 0},   {-60, 1}, {370, 0}};
    for (const auto& c : cases) {
        double e = GetGripAngle(c.degrees * kPi / 180, 0, 0);
        EXPECT_GE(e, 0.0);
        EXPECT_LT(e, 2 * kPi);
        EXPECT_EQ(IsTurnGrip(e), c.turn) << c.degrees;
    }
    // The owner's rotation and the snap's angle come off the direction.
    EXPECT_EQ(IsTurnGrip(GetGripAngle(kPi / 2 + 1.0 + 0.5, 1.0, 0.5)), 1);
    EXPECT_EQ(IsTurnGrip(GetGripAngle(1.0 + 0.5, 1.0, 0.5)), 0);
}

// Gripped off its handle (as a shape sized right after its first drop is), a handle decides
// between turning and stretching only once the pointer has left the grab point: a step of no
// length, which has no direction, turned the shape.
TEST_F(StretchTest, AGripOffTheHandleDecidesByWhereThePointerGoes)
{
    SnapperClass* klass = Owner("Radial", "BasicStretchClass", {&zcn::extendRadius});
    Snapper* o = Show(view_, klass, 2, 2);
    Snap* s = FindSnap(o, &zcn::extendRadius);
    s->rot = kPi / 2;  // the handle points along y
    auto slot = [&](int32_t n) {
        return reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[n]);
    };
    const PointValue grip = MakePoint(9, 2);
    slot(kSnapPress)(s, grip);
    const int32_t pressed = GetCursorMode();
    slot(kSnapDrag)(s, grip);
    EXPECT_EQ(IsAnimating(o), 0);
    EXPECT_EQ(GetCursorMode(), pressed) << "decided without a direction";
    slot(kSnapDrag)(s, MakePoint(9, 12));  // out along the handle
    EXPECT_EQ(GetCursorMode(), kCursorModeStretch);
    slot(kSnapDragRelease)(s, MakePoint(9, 12));
    EXPECT_EQ(IsAnimating(o), 0);
}

TEST_F(StretchTest, AnObjectTurnsByItsHandleInRotationSteps)
{
    SnapperClass* klass = Owner("Turnable", "BasicSnapClass", {&zn::right});
    Snapper* o = Show(view_, klass, 2, 2);
    Snap* s = FindSnap(o, &zn::right);
    RectValue box = GetObjBoundBox(o);
    PointValue base = MakePoint(box.x + box.width / 2, box.y + box.height / 2);
    auto slot = [&](int32_t n) {
        return reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[n]);
    };
    slot(kSnapPress)(s, MakePoint(2, 2));
    EXPECT_EQ(GetCursorMode(), kCursorModeTurn);
    // The grip angle: the direction from the pointer to the centre, plus a full turn less the
    // snap's angle and a half turn; then the nearest 15 degree step.
    double d = 1.1;
    PointValue p = MakePoint(base.x + 3 * std::cos(d), base.y + 3 * std::sin(d));
    slot(kSnapDrag)(s, p);
    ASSERT_EQ(IsAnimating(o), 1);
    // The turn's base is the object's own, never its class's, which the other objects share.
    EXPECT_EQ(HasOwnProp(o, InitialRotBasePointSym()), 1);
    EXPECT_EQ(HasOwnProp(ObjClass(o), InitialRotBasePointSym()), 0);
    double a = std::atan2(base.y - p.y, base.x - p.x) + 2 * kPi - (s->rot + kPi);
    double step = 15 * kPi / 180;
    double want = std::fmod(step * std::floor(a / step + 0.5), 2 * kPi);
    if (want < 0) want += 2 * kPi;
    EXPECT_NEAR(o->rot, want, 1e-12);
    slot(kSnapDragRelease)(s, p);
    EXPECT_EQ(IsAnimating(o), 0);
    EXPECT_NEAR(o->rot, want, 1e-12);
    EXPECT_EQ(HasProp(o, InitialRotBasePointSym()), 0);
    EXPECT_EQ(HasProp(o, InitialRotDRotSym()), 0);
    EXPECT_EQ(GetCursorMode(), kCursorModeStretch);  // restored
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// The heads-up marker of a stretch handle: offered at the press, moved with every stretch step,
// taken away when the drag ends or the press was only a click; a turn by the handle moves no
// marker.
TEST_F(StretchTest, TheStretchMarkerFollowsTheStretchAndGoesAtItsEnd)
{
    SnapClassHooks hooks {};
    hooks.showStretchHud = [](Snap*, PointValue p) {
        gCalls.push_back("show " + std::to_string(p.x));
    };
    hooks.moveStretchHud = [](Snap*, PointValue p) {
        gCalls.push_back("move " + std::to_string(p.x));
    };
    hooks.endStretchHud = [](Snap*) { gCalls.push_back("end"); };
    SetSnapClassHooks(hooks);
    SnapperClass* klass = Owner("Stretchy", "WidthDepthStretchClass", {&zn::right});
    Snapper* o = Show(view_, klass, 2, 2);
    Snap* s = FindSnap(o, &zn::right);
    auto slot = [&](int32_t n) {
        return reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[n]);
    };
    auto said = [](std::vector<std::string> want) {
        std::vector<std::string> got = gCalls;
        gCalls.clear();
        return got == want;
    };
    const struct {
        std::vector<PointValue> drag;  // pointer steps after the press at the handle
        std::vector<std::string> want;
    } cases[] = {
        // Out along the handle: a stretch, each step moves the marker.
        {{{2.5, 2}, {2.7, 2}},
         {"show " + std::to_string(2.0), "move " + std::to_string(2.5),
          "move " + std::to_string(2.7), "end"}},
        // Released on the handle: a click.
        {{}, {"show " + std::to_string(2.0), "end"}},
        // Out across the handle: a turn, the marker stays where it was offered.
        {{{2, 2.6}, {1.9, 2.8}}, {"show " + std::to_string(2.0), "end"}},
    };
    for (const auto& c : cases) {
        ResetCursorMode();
        slot(kSnapPress)(s, MakePoint(2, 2));
        for (PointValue p : c.drag) slot(kSnapDrag)(s, p);
        if (c.drag.empty())
            slot(kSnapClick)(s, MakePoint(2, 2));
        else
            slot(kSnapDragRelease)(s, c.drag.back());
        EXPECT_EQ(IsAnimating(o), 0);
        std::string got;
        for (const std::string& call : gCalls) got += "[" + call + "]";
        EXPECT_TRUE(said(c.want)) << got;
    }
}

TEST_F(StretchTest, ToggleStateAndOppositeHandles)
{
    static std::vector<std::string>* calls = &gCalls;
    SnapperClass* klass = Owner("Toggled", "BasicSnapClass",
                                {&zn::left, &zn::right, &zn::up2, &zn::down2, &zn::center});
    ClassSlots(klass)[20] = reinterpret_cast<SnapperMethod>(+[](Snapper*, Snap*, int32_t flag) {
        calls->push_back("disconnect " + std::to_string(flag));
    });
    Snapper* o = Make(klass);
    Snap* left = FindSnap(o, &zn::left);
    auto toggle =
        reinterpret_cast<void (*)(Snap*)>(SnapClassSlots(left->snapClass)[kSnapToggleState]);
    const struct {
        int32_t from, to;
        std::vector<std::string> calls;
    } cases[] = {{1, 3, {}},
                 {2, 3, {}},
                 {3, 1, {}},
                 {4, 1, {}},
                 {5, 5, {"disconnect 1"}},
                 {6, 6, {"disconnect 1"}},
                 {7, 7, {}}};
    for (const auto& c : cases) {
        gCalls.clear();
        left->flags = (left->flags & ~kSnapStateMask) | static_cast<uint32_t>(c.from);
        toggle(left);
        EXPECT_EQ(GetSnapState(left), c.to) << c.from;
        EXPECT_EQ(gCalls, c.calls) << c.from;
    }
    const struct {
        EnumSym name, opposite;
    } pairs[] = {{&zn::left, &zn::right},
                 {&zn::right, &zn::left},
                 {&zn::up2, &zn::down2},
                 {&zn::down2, &zn::up2},
                 {&zn::center, nullptr}};
    for (const auto& c : pairs) {
        Snap* s = FindSnap(o, c.name);
        auto opposite =
            reinterpret_cast<Snap* (*)(Snap*)>(SnapClassSlots(s->snapClass)[kSnapOpposite]);
        EXPECT_EQ(opposite(s), c.opposite ? FindSnap(o, c.opposite) : nullptr);
    }
}

TEST_F(StretchTest, HandleGraphsByStateAndCurrentSnap)
{
    SnapperClass* klass = Owner("Drawn", "BasicSnapClass", {&zn::left, &zn::right});
    Snapper* o = Make(klass);
    Snap* a = FindSnap(o, &zn::left);
    Snap* b = FindSnap(o, &zn::right);
    for (int32_t state : {0, 9}) EXPECT_EQ(GetDefaultHandleGraph(a, state, 1), nullptr);
    SetCurrentSnap(b);
    for (int32_t state = 1; state <= 8; state++) {
        Graph* other = GetDefaultHandleGraph(a, state, 1);
        Graph* current = GetDefaultHandleGraph(b, state, 1);
        ASSERT_NE(other, nullptr);
        EXPECT_NE(other, current) << state;
        // The even states draw nothing.
        EXPECT_EQ(GetGraphBounds(other).width > 0, state % 2 == 1) << state;
    }
    // The marker is a new outline 0.85 k wide and k high, k = 0.105 x 1.65 x the handle scale.
    Graph* marker =
        reinterpret_cast<Graph* (*)(Snap*)>(SnapClassSlots(a->snapClass)[kSnapMarkerGraph])(a);
    RectValue box = GetGraphBounds(marker);
    double k = 0.105 * 1.65 * GetSnapSizeFactor();
    EXPECT_NEAR(box.width, 0.85 * k, 1e-6 * k);  // graphs keep floats
    EXPECT_NEAR(box.height, k, 1e-6 * k);
    DeleteGraph(marker);
}

// While the pixel windows draw in black and white (a black-and-white print), free handles are
// made black; the current snap's too.
TEST_F(StretchTest, HandlesOfABlackAndWhiteDrawingAreBlack)
{
    SnapperClass* klass = Owner("Mono", "BasicSnapClass", {&zn::left, &zn::right});
    Snapper* o = Make(klass);
    Snap* a = FindSnap(o, &zn::left);
    Snap* b = FindSnap(o, &zn::right);
    SetCurrentSnap(b);
    auto fill = [](Graph* handle) {
        return *GetGraphFillColorOf(static_cast<GCollection*>(handle)->first);
    };
    for (int mono : {1, 0}) {
        SetBlackAndWhitePrint(mono);
        FreeSnapHandleGraphs();
        EXPECT_EQ(fill(GetDefaultHandleGraph(a, 1, 1)), GetIndexColor(mono ? 1 : 10)) << mono;
        EXPECT_EQ(fill(GetDefaultHandleGraph(b, 1, 1)), GetIndexColor(mono ? 1 : 11)) << mono;
        EXPECT_EQ(fill(GetDefaultHandleGraph(a, 3, 1)), GetIndexColor(13)) << mono;
    }
    FreeSnapHandleGraphs();
}

}  // namespace
