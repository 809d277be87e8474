// BasicClass: its slot defaults as a table, the behaviour slots on small fixtures (select, drag
// through the drag module, rotation steps, length and height steps, delete, group deletion,
// highlight), the hook lists and the drop protocol.
#include "kernel/class/snapper/basic.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/common/pref.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/ui/canvas.h"
#include "tests/support/view_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kStep15 = 0.2617993877991494;

property stepLength, minLength, maxLength, stepHeight, minHeight, maxHeight;

std::vector<std::string> gCalls;
int gDrops = 0;

void Before1(Snapper*, PointValue) { gCalls.push_back("before1"); }
void Before2(Snapper*, PointValue) { gCalls.push_back("before2"); }
void After1(Snapper* obj, PointValue)
{
    gCalls.push_back(IsDropped(obj) ? "after1 dropped" : "after1");
}
void After2(Snapper*, PointValue) { gCalls.push_back("after2"); }
void DropSlot(Snapper*, PointValue) { gDrops++; }
void Disc1(Snapper*, Snap*, Snapper*) { gCalls.push_back("disc1"); }
void Disc2(Snapper*, Snap*, Snapper*) { gCalls.push_back("disc2"); }

class BasicClassTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        const struct {
            property* sym;
            const char* name;
        } limits[] = {{&stepLength, "stepLength"}, {&minLength, "minLength"},
                      {&maxLength, "maxLength"},   {&stepHeight, "stepHeight"},
                      {&minHeight, "minHeight"},   {&maxHeight, "maxHeight"}};
        for (const auto& l : limits) {
            PutPropType(l.sym, PROP_REAL);
            Enum(l.sym, (std::string("ZR:property(") + l.name + ")").c_str());
        }
        gCalls.clear();
        gDrops = 0;
        basic_ = GetBasicClass();
        ASSERT_NE(basic_, nullptr);
        view_ = MakeView(200, 200, 20);
        ObjectModelHooks hooks {};
        hooks.objBoundBox = [](const Snapper* obj, RectValue* box) {
            *box = GetObjBoundBox(const_cast<Snapper*>(obj));
        };
        SetObjectModelHooks(hooks);
    }
    void TearDown() override
    {
        EndAnyAnimation();
        FreeSnapperHooks();
        SetBasicClassHooks({});
        ViewTest::TearDown();
        FreePrefs();
    }

    // A 1 by 0.5 m box of the test package below BasicClass.
    SnapperClass* Box(const char* name)
    {
        SnapperClass* klass = MakeClass(name, basic_);
        PutClassGraphs(klass, NewGRect(0, 0, 1, 0.5, nullptr), nullptr);
        return klass;
    }
    template <class Fn> Fn SlotOf(const Snapper* obj, int32_t slot)
    {
        return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
    }

    SnapperClass* basic_ = nullptr;
    View* view_ = nullptr;
};

TEST_F(BasicClassTest, SlotDefaultsByGroup)
{
    const std::vector<int32_t> doNothing = {
        4,   5,   6,   7,   8,   9,   11,  13,  15,  17,  18,  20,  21,  23,  24,  25,
        26,  29,  30,  31,  32,  33,  34,  36,  37,  38,  39,  40,  41,  42,  43,  44,
        45,  47,  48,  49,  50,  51,  52,  53,  54,  58,  59,  62,  63,  64,  65,  67,
        69,  72,  73,  74,  75,  76,  77,  78,  81,  82,  83,  84,  85,  88,  89,  90,
        91,  92,  93,  94,  95,  96,  97,  98,  101, 102, 103, 105, 106, 111, 112, 118,
        120, 121, 128, 129, 134, 135, 137, 138, 147, 149, 154, 155, 157, 158, 159, 164,
        169, 171, 173, 177, 178, 180, 183, 184, 187, 188, 189, 192, 194};
    const std::vector<int32_t> zero = {100, 130, 131, 136, 139, 140, 141, 144,
                                       163, 167, 170, 172, 176, 181, 182};
    const std::vector<int32_t> one = {80, 107, 117, 119, 145, 152, 156, 168, 179};
    const std::vector<int32_t> zeroReal = {125, 126, 151, 185};
    const std::vector<int32_t> empty = {122, 123, 124, 127, 132, 133, 190,
                                        191, 195, 196, 197, 198, 199};
    EXPECT_EQ(doNothing.size(), 109u);
    SnapperMethod* m = ClassSlots(basic_);
    std::set<SnapperMethod> fns;
    for (int32_t s : doNothing) {
        ASSERT_NE(m[s], nullptr) << s;
        fns.insert(m[s]);
    }
    EXPECT_EQ(fns.size(), 1u);  // one shared do-nothing
    ASSERT_NE(m[148], nullptr);
    for (int32_t s : zero) EXPECT_EQ(reinterpret_cast<intptr_t (*)()>(m[s])(), 0) << s;
    for (int32_t s : one) EXPECT_EQ(reinterpret_cast<intptr_t (*)()>(m[s])(), 1) << s;
    for (int32_t s : zeroReal) EXPECT_EQ(reinterpret_cast<double (*)()>(m[s])(), 0.0) << s;
    for (int32_t s : empty) EXPECT_EQ(m[s], nullptr) << s;
    // The behaviour slots have functions of their own.
    for (int32_t s :
         {0,   1,   3,   10,  14,  16,  19,  22,  27,  28,  35,  46,  55,  56,  57,  60,
          61,  66,  68,  70,  71,  79,  86,  87,  99,  104, 108, 109, 110, 113, 114, 115,
          116, 142, 143, 146, 150, 153, 160, 161, 162, 165, 166, 174, 175, 186}) {
        ASSERT_NE(m[s], nullptr) << s;
        EXPECT_EQ(fns.count(m[s]), 0u) << s;
    }
    // A derived class starts with the same table.
    SnapperClass* derived = MakeClass("Derived", basic_);
    for (int s = 0; s < kSnapperClassSlots; s++) EXPECT_EQ(ClassSlots(derived)[s], m[s]) << s;
}

TEST_F(BasicClassTest, RotationStepsStayInOneTurn)
{
    Snapper* obj = Make(Box("Turner"));
    auto limit = SlotOf<void (*)(Snapper*, double*, double)>(obj, kBasicLimitRot);
    EXPECT_NEAR(GetRealProp(obj, &zcp::RotateStep), kStep15, 1e-16);
    const struct {
        double a, base, want;
    } cases[] = {
        {0.13, 0, 0.0},
        {0.14, 0, kStep15},
        {-0.2, 0, 2 * kPi - kStep15},  // a step below zero is the same direction in [0, 2 pi)
        {0.3, 0.1, 0.1 + kStep15},
        {2 * kPi - 0.01, 0, 0.0},  // the full turn comes back to 0, never 2 pi
        {1000.0, 0, std::fmod(kStep15 * std::floor(1000.0 / kStep15 + 0.5), 2 * kPi)},
    };
    for (const auto& c : cases) {
        double a = c.a;
        limit(obj, &a, c.base);
        EXPECT_NEAR(a, c.want, 1e-12) << c.a << " from " << c.base;
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 2 * kPi);
    }
    PutRotateStep(basic_, 90);
    double a = 1.0;
    limit(obj, &a, 0);
    EXPECT_NEAR(a, kPi / 2, 1e-15);
}

// A step of zero, or one that is no number, is no step: nothing is divided by it, and the value
// comes back unrounded (only clamped), never as a number that is none.
TEST_F(BasicClassTest, ZeroAndNoNumberStepsLeaveTheValueUnrounded)
{
    for (double step : {0.0, -0.0, std::nan("")}) {
        EXPECT_EQ(StepLimit(0.37, step, 0, 1), 0.37) << step;
        EXPECT_EQ(StepLimit(7.5, step, 0, 2), 2.0) << step;
        EXPECT_EQ(LimitRotStep(1.234, 0.5, step), 1.234) << step;
    }
}

TEST_F(BasicClassTest, LengthAndHeightStepOnTheGridAndClamp)
{
    // Expected values worked out by hand: step x round(v / step), or lo + step x round((v - lo)
    // / step) when the step is not above the minimum, then the clamps.
    const struct {
        double v, step, lo, hi, want;
    } cases[] = {
        {0.0123, 0.001, 0, 10, 0.012},
        {0.0125, 0.001, 0, 10, 0.013},    // half rounds up
        {1.0, 0.3, 0.5, 10, 1.1},         // step below the minimum: from the minimum
        {7.7, 1.0, 0, 5, 5.0},            // clamped high
        {-3.0, 1.0, 0.5, 5, 0.5},         // clamped low
        {0.12345, 1e-11, 0, 1, 0.12345},  // no rounding below 1e-10
        {3.4e9 + 1.7e5, 1e6, 0, 1e12, 3.4e9},
        {2.5e-7, 1e-7, 0, 1, 3e-7},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StepLimit(c.v, c.step, c.lo, c.hi), c.want, std::fabs(c.want) * 1e-12 + 1e-15)
            << c.v << " step " << c.step;

    Snapper* obj = Make(Box("Shelf"));
    auto length = SlotOf<int32_t (*)(Snapper*, double*)>(obj, kBasicLimitLength);
    auto height = SlotOf<int32_t (*)(Snapper*, double*)>(obj, kBasicLimitHeight);
    double v = 1.234;
    EXPECT_EQ(length(obj, &v), 0);  // no step: unchanged
    EXPECT_EQ(v, 1.234);
    PutRealProp(obj, &stepLength, 0.25);
    PutRealProp(obj, &minLength, 0.0);
    PutRealProp(obj, &maxLength, 2.0);
    EXPECT_EQ(length(obj, &v), 1);
    EXPECT_DOUBLE_EQ(v, 1.25);
    v = 9.0;
    length(obj, &v);
    EXPECT_DOUBLE_EQ(v, 2.0);
    v = 0.74;
    EXPECT_EQ(height(obj, &v), 0);
    PutRealProp(obj, &stepHeight, 0.5);
    PutRealProp(obj, &minHeight, 0.2);
    PutRealProp(obj, &maxHeight, 3.0);
    EXPECT_EQ(height(obj, &v), 1);
    EXPECT_DOUBLE_EQ(v, 0.5);
}

TEST_F(BasicClassTest, SelectKeepsTheGrabOffsetAndDragMovesThroughTheDragModule)
{
    SnapperClass* klass = Box("Dragged");
    Snapper* obj = Show(view_, klass, 2, 3);
    Snapper* neighbour = Show(view_, klass, 3, 3);
    ConnectBoth(obj, neighbour, 0, &zg::dflt);
    SlotOf<void (*)(Snapper*, PointValue)>(obj, kBasicSelect)(obj, MakePoint(2.25, 3.1));
    EXPECT_NEAR(GetWindowGrabOffset().x, 0.25, 1e-12);
    EXPECT_NEAR(GetWindowGrabOffset().y, 0.1, 1e-12);

    auto drag = SlotOf<void (*)(Snapper*, PointValue)>(obj, kBasicDrag);
    drag(obj, MakePoint(2.25, 3.1));
    EXPECT_EQ(IsAnimating(obj), 1);
    drag(obj, MakePoint(5.25, 4.1));
    EXPECT_NEAR(obj->p.x, 5, 1e-12);
    EXPECT_NEAR(obj->p.y, 4, 1e-12);
    SlotOf<void (*)(Snapper*, PointValue)>(obj, kBasicDragRelease)(obj, MakePoint(5.25, 4.1));
    EXPECT_EQ(IsAnimating(obj), 0);
    EXPECT_EQ(GetAnimation(), nullptr);
    EXPECT_NEAR(obj->p.x, 5, 1e-12);
    EXPECT_NEAR(obj->p.y, 4, 1e-12);
    // The group follows once, at the end.
    EXPECT_NEAR(neighbour->p.x, 6, 1e-12);
    EXPECT_NEAR(neighbour->p.y, 4, 1e-12);

    // An object that may not be dragged stays.
    SnapperClass* fixed = Box("Fixed");
    ClassSlots(fixed)[kBasicCanBeDraged] =
        reinterpret_cast<SnapperMethod>(+[](Snapper*) -> int32_t { return 0; });
    Snapper* stay = Show(view_, fixed, 8, 8);
    SlotOf<void (*)(Snapper*, PointValue)>(stay, kBasicDrag)(stay, MakePoint(9, 9));
    EXPECT_EQ(IsAnimating(stay), 0);
    EXPECT_EQ(stay->p.x, 8);
}

TEST_F(BasicClassTest, DeleteTakesTheObjectOutOfItsView)
{
    Snapper* obj = Show(view_, Box("Doomed"), 1, 1);
    ASSERT_EQ(IsInView(obj), 1);
    SlotOf<void (*)(Snapper*, int32_t)>(obj, kSlotDeleteObj)(obj, 1);
    EXPECT_EQ(IsInView(obj), 0);
}

TEST_F(BasicClassTest, PooledObjectsGoQuietlyInAViewOrNever)
{
    // A new object taken up for insertion and let go before it reached the drawing is pooled
    // without ever having been in a view.
    SnapperClass* klass = Box("Pooled");
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "never shown");
        Reports().clear();
        Snapper* obj = shown ? Show(view_, klass, 2, 2) : NewSnapper(klass, 0);
        PutInDeadpool(obj, 1);
        FlushDeadpool();
        EXPECT_FALSE(IsFullyAlive(obj));
        EXPECT_EQ(CountViewObjects(view_), 0);
        EXPECT_TRUE(Reports().empty()) << Reports().front();
    }
}

TEST_F(BasicClassTest, GroupDeleteIsRefusedWhileAMemberBelongsToAReference)
{
    SnapperClass* klass = Box("Member");
    Snapper* a = Make(klass, 0, 0);
    Snapper* b = Make(klass, 1, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    auto ok = SlotOf<int32_t (*)(Snapper*)>(a, kBasicGroupDeleteOk);
    EXPECT_EQ(ok(a), 1);
    PutProp(b, &zp::rid, 7);
    EXPECT_EQ(ok(a), 0);
    EXPECT_EQ(SlotOf<int32_t (*)(Snapper*)>(b, kBasicIsDeletableInGroup)(b), 0);
    // A drawing shape is judged on what its delete takes: the reference joined to it, directly
    // or through a shape between.
    SnapperClass* shapes = Box("Shape");
    ClassSlots(shapes)[kSlotIsDrawConnection] =
        reinterpret_cast<SnapperMethod>(+[](Snapper*) -> int32_t { return 1; });
    Snapper* shape = Make(shapes, 2, 0);
    Snapper* line = Make(shapes, 3, 0);
    Snapper* c = Make(klass, 4, 0);
    ConnectBoth(shape, b, 0, &zg::dflt);
    ConnectBoth(line, shape, 0, &zg::dflt);
    ConnectBoth(c, line, 0, &zg::dflt);
    for (Snapper* start : {shape, line, c}) EXPECT_EQ(ok(start), 0) << ObjClass(start)->name;
    RemoveProp(b, &zp::rid);
    for (Snapper* start : {a, shape, line, c}) EXPECT_EQ(ok(start), 1) << ObjClass(start)->name;
}

TEST_F(BasicClassTest, HighlightAnswersThePreviousStateAndRedrawsOnChangeOnly)
{
    Snapper* obj = Show(view_, Box("Lit"), 1, 1);
    FlushRedraw(view_);
    auto highlight = SlotOf<int32_t (*)(Snapper*, int32_t)>(obj, kBasicHighlight);
    int before = CountQueuedRedraws();
    EXPECT_EQ(highlight(obj, 1), 0);
    EXPECT_NE(IsObjHighlight(obj), 0);
    int afterOn = CountQueuedRedraws();
    EXPECT_GT(afterOn, before);
    EXPECT_EQ(highlight(obj, 1), 1);
    EXPECT_EQ(CountQueuedRedraws(), afterOn);
    EXPECT_EQ(highlight(obj, 0), 1);
    EXPECT_EQ(IsObjHighlight(obj), 0);
}

TEST_F(BasicClassTest, HookListsRunInRegistrationOrder)
{
    PutBeforeDropHook(&Before1);
    PutBeforeDropHook(&Before2);
    PutAfterDropHook(&After1);
    PutAfterDropHook(&After2);
    PutDisconnectedHook(&Disc1);
    PutDisconnectedHook(&Disc2);
    Snapper* obj = Show(view_, Box("Hooked"), 1, 1);
    PutProp(obj, &zcp::dropped, 1);
    ClassSlots(ObjClass(obj))[kBasicDrop] = reinterpret_cast<SnapperMethod>(&DropSlot);
    // Already dropped and not dragged: only the hooks.
    DropObj(obj, MakePoint(1, 1));
    EXPECT_EQ(gCalls,
              (std::vector<std::string> {"before1", "before2", "after1 dropped", "after2"}));
    EXPECT_EQ(gDrops, 0);
    gCalls.clear();
    Snapper* other = Make(Box("Other"));
    SlotOf<void (*)(Snapper*, Snapper*, Snap*)>(obj, kSlotDisconnected)(obj, other, nullptr);
    EXPECT_EQ(gCalls, (std::vector<std::string> {"disc1", "disc2"}));
}

TEST_F(BasicClassTest, DropEndsTheDragAndMarksTheObjectDropped)
{
    PutAfterDropHook(&After1);
    SnapperClass* klass = Box("New");
    ClassSlots(klass)[kBasicDrop] = reinterpret_cast<SnapperMethod>(&DropSlot);
    Snapper* obj = Show(view_, klass, 1, 1);
    EXPECT_EQ(IsDropped(obj), 0);
    BeginAnimation(obj, MakePoint(0, 0), 0);
    DropObj(obj, MakePoint(1, 1));
    EXPECT_EQ(IsAnimating(obj), 0);
    EXPECT_EQ(IsDropped(obj), 1);
    EXPECT_EQ(gDrops, 1);
    EXPECT_EQ(gCalls, (std::vector<std::string> {"after1 dropped"}));

    // A pasted object goes through the full drop though it is not dragged, and loses the mark.
    Snapper* pasted = Show(view_, klass, 4, 4);
    PutProp(pasted, &zp::PasteAnimate, 1);
    DropObj(pasted, MakePoint(4, 4));
    EXPECT_EQ(gDrops, 2);
    EXPECT_EQ(IsDropped(pasted), 1);
    EXPECT_EQ(HasProp(pasted, &zp::PasteAnimate), 0);

    // The quiet drop calls no drop slot and runs no hooks.
    gCalls.clear();
    Snapper* quiet = Show(view_, klass, 6, 6);
    BeginAnimation(quiet, MakePoint(0, 0), 0);
    DropObjQuiet(quiet, MakePoint(6, 6));
    EXPECT_EQ(IsDropped(quiet), 1);
    EXPECT_EQ(gDrops, 2);
    EXPECT_TRUE(gCalls.empty());
}

double TableTop(Snapper*, PointValue) { return 0.72; }
double NoNumberTop(Snapper*, PointValue) { return std::nan(""); }
double EndlessTop(Snapper*, PointValue) { return -HUGE_VAL; }

// A dropped object takes its height from the top of what lies under the drop point, the floor
// elsewhere; a locked height stays; a top that is no number is reported and gives the floor.
TEST_F(BasicClassTest, DropOnObjectTakesTheHeightOfWhatIsUnder)
{
    const struct Case {
        double (*top)(Snapper*, PointValue);
        double x;  // of the drop point; the table covers 1 to 2
        bool locked, under;
        double want;
    } cases[] = {
        {&TableTop, 1.5, false, true, 0.72}, {&TableTop, 5, false, false, 0},
        {&TableTop, 1.5, true, true, 0.3},   {&NoNumberTop, 1.5, false, true, 0},
        {&EndlessTop, 1.5, false, true, 0},
    };
    SnapperClass* cup = Box("Cup");
    SnapperClass* table = Box("Table");
    Graph* top = NewGRect(0, 0, 1, 0.5, nullptr);
    PutClassGraphs(table, top, top);  // picked by its outline
    double y = 1;                     // each case in a row of its own
    for (const Case& c : cases) {
        ClassSlots(table)[kBasicStandOn3Dz] = reinterpret_cast<SnapperMethod>(c.top);
        Snapper* t = Show(view_, table, 1, y);
        Snapper* obj = Show(view_, cup, c.x, y + 0.2);
        PutRealProp(obj, &zp::z, 0.3);
        if (c.locked) PutProp(obj, &zp::LockZ, 1);
        BeginAnimation(obj, MakePoint(0, 0), 0);
        EXPECT_EQ(DropOnObject(obj, MakePoint(c.x, y + 0.2)), c.under ? t : nullptr) << y;
        EXPECT_EQ(GetRealProp(obj, &zp::z), c.want) << y;
        EXPECT_EQ(IsDropped(obj), 1);
        y += 2;
    }
    EXPECT_TRUE(Reported("answered no number"));
}

TEST_F(BasicClassTest, CutWithoutAClipboardDeletesNothing)
{
    SnapperClass* klass = Box("Kept");
    Snapper* obj = Show(view_, klass, 1, 1);
    SlotOf<void (*)(Snapper*)>(obj, kBasicCut)(obj);
    EXPECT_EQ(IsFullyAlive(obj), 1);
    EXPECT_EQ(IsInView(obj), 1);
}

}  // namespace
