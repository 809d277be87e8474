// Mirror, reference and stack classes: the drawing order of the stacks of a row, the parts that go
// with a stack part taken off, a counted reference that stays, and the slots content classes must
// set.
#include "kernel/class/snapper/mirror.h"

#include <string>

#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "kernel/core/deadpool.h"
#include "tests/support/view_fixture.h"

namespace {

class MirrorTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        FreePrefs();
    }
    SnapperClass* Of(const char* name, const char* base)
    {
        return MakeClass(name, static_cast<SnapperClass*>(GetClass("ZR", base)));
    }
    // Puts b on top of a (upward is 3 pi / 2 in the frame of both).
    static void Stack(Snapper* a, Snapper* b) { ConnectBoth(a, b, 3 * kPi / 2, &zg::dflt); }
};

TEST_F(MirrorTest, TheStacksOfARowAreNumberedFromItsFarEndBackwards)
{
    SnapperClass* refs = Of("Front", "MirrorRefClass");
    SnapperClass* parts = Of("Part", "Stack25DClass");
    // A row a - b - c running in direction 0; c, the far end, carries two parts, b none, a one.
    Snapper* a = Make(refs, 0, 0);
    Snapper* b = Make(refs, 1, 0);
    Snapper* c = Make(refs, 2, 0);
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::dflt);
    Snapper* c1 = Make(parts, 2, -1);
    Snapper* c2 = Make(parts, 2, -2);
    Snapper* a1 = Make(parts, 0, -1);
    Stack(c, c1);
    Stack(c1, c2);
    Stack(a, a1);
    for (Snapper* base : {a, b, c}) PutObjLayer2(base, 77);
    const struct {
        Snapper* start;
    } starts[] = {{a}, {b}, {c}};
    for (const auto& s : starts) {
        for (Snapper* part : {c1, c2, a1}) PutObjLayer2(part, 99);
        reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(s.start))[kSlotUpdateRefLayer2])(
            s.start);
        EXPECT_EQ(GetObjLayer2(c1), 0);
        EXPECT_EQ(GetObjLayer2(c2), 1);
        EXPECT_EQ(GetObjLayer2(a1), 2);
        for (Snapper* base : {a, b, c}) EXPECT_EQ(GetObjLayer2(base), 77);
    }
    // A stack answers the next free number; an empty one the number it was given.
    EXPECT_EQ(NumberStack(c, 5), 7);
    EXPECT_EQ(NumberStack(b, 5), 5);
}

TEST_F(MirrorTest, TakingAStackPartOffTakesWhatStandsOnIt)
{
    SnapperClass* parts = Of("Box", "Stack25DClass");
    SnapperClass* bases = Of("Base", "ObjCursorClass");
    Snapper* base = Make(bases, 0, 0);
    Snapper* s1 = Make(parts, 0, -1);
    Snapper* s2 = Make(parts, 0, -2);
    Snapper* s3 = Make(parts, 0, -3);
    Stack(base, s1);
    Stack(s1, s2);
    Stack(s2, s3);
    reinterpret_cast<void (*)(Snapper*, Snapper*, Snap*)>(ClassSlots(parts)[kSlotDisconnected])(
        s1, base, nullptr);
    EXPECT_EQ(IsInDeadpool(s1), 0);
    EXPECT_EQ(IsInDeadpool(s2), 1);
    EXPECT_EQ(IsInDeadpool(s3), 1);
    EXPECT_EQ(IsInDeadpool(base), 0);
    // Stack parts and references never turn.
    for (SnapperClass* klass : {parts, Of("Ref", "BasicRef")}) {
        double a = 1.3;
        reinterpret_cast<void (*)(Snapper*, double*, double)>(ClassSlots(klass)[57])(nullptr, &a,
                                                                                     0);
        EXPECT_EQ(a, 0.0);
        EXPECT_EQ(reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(klass)[168])(nullptr), 0);
    }
}

TEST_F(MirrorTest, ACountedReferenceAnswersItsCountAndKeepsItsNeighbours)
{
    SnapperClass* refs = Of("Counted", "BasicRef");
    Snapper* ref = Make(refs, 0, 0);
    Snapper* neighbour = Make(refs, 1, 0);
    ConnectBoth(ref, neighbour, 0, &zg::dflt);
    PutProp(ref, &zp::refCount, 3);
    auto inPool = reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(refs)[kSlotInDeadPool]);
    EXPECT_EQ(inPool(ref), 3);
    EXPECT_EQ(IsInDeadpool(neighbour), 0);
    // Without a count its connected set goes with it.
    Snapper* plain = Make(refs, 5, 0);
    Snapper* next = Make(refs, 6, 0);
    ConnectBoth(plain, next, 0, &zg::dflt);
    PutInDeadpool(plain, 1);
    EXPECT_EQ(IsInDeadpool(plain), 1);
    EXPECT_EQ(IsInDeadpool(next), 1);
}

TEST_F(MirrorTest, SlotsLeftToContentClassesReportSubclassResponsibility)
{
    SnapperClass* plan = Of("Section", "MirrorCenterClass");
    Snapper* obj = Make(plan);
    for (int32_t slot : {94, 96, 97}) {
        Reports().clear();
        reinterpret_cast<void (*)(Snapper*)>(ClassSlots(plan)[slot])(obj);
        ASSERT_FALSE(Reports().empty()) << slot;
        EXPECT_NE(Reports()[0].find("ERROR: subclass responsibility"), std::string::npos)
            << Reports()[0];
        EXPECT_NE(Reports()[0].find("kernel/class/snapper/mirror"), std::string::npos);
    }
    // A plan object whose reference is gone is dropped on load.
    EXPECT_EQ(reinterpret_cast<int32_t (*)(Snapper*)>(ClassSlots(plan)[80])(obj), 0);
}

}  // namespace
