// The editing tools' symbols and snapper tools: registration, the size grid at tiny and huge
// scales, neighbours moved after a stretch, the rubber line's properties, offsets, row ends,
// reference alignment, spacing release and group invisibility.
#include "kernel/custom/snaptools.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/core/archive.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/select/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/print.h"
#include "tests/core/graph/graph_fixture.h"
#include "tests/support/drawing_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The recorder that fills this moves nothing, so a test sees exactly the offset the stretch code
// worked out and handed over.
struct MoveCall {
    Snapper* obj;
    PointValue move;
    double angle;
    EnumSym name;
};
// Slot methods are plain function pointers with no room for context, so the calls land in a
// global. SetUp empties it, and a test that counts calls per case must empty it again itself.
std::vector<MoveCall> gMoves;
// The parameter list has to match what the tool code passes through this slot, because SetSlot
// casts the type away and the compiler can't check it.
void RecordMove(Snapper* obj, PointValue move, double angle, EnumSym name)
{
    gMoves.push_back({obj, move, angle, name});
}

struct DisconnectCall {
    Snapper* obj;
    Snap* snap;
    int32_t mode;
};
std::vector<DisconnectCall> gDisconnects;
// The link is only noted here and stays in place. Tests that use this recorder therefore judge a
// release by the recorded call, not by the snap being free afterwards.
void RecordDisconnect(Snapper* obj, Snap* snap, int32_t mode)
{
    gDisconnects.push_back({obj, snap, mode});
}

int32_t AlwaysInvisible(Snapper*) { return 1; }
int32_t NeverInvisible(Snapper*) { return 0; }

// Shared base for the tests on objects in memory: it registers the block's symbols, empties both
// call lists and offers small helpers for building classes and linking objects.
class SnapToolsTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        RegisterCustomSymbols();
        gMoves.clear();
        gDisconnects.clear();
    }
    // Replaces one method in the class's own table, so every object of that class is affected,
    // including those made earlier.
    static void SetSlot(SnapperClass* klass, int32_t slot, void* fn)
    {
        ClassSlots(klass)[slot] = reinterpret_cast<SnapperMethod>(fn);
    }
    // Side snaps left and right, spacing snaps above them with attaches of the same names, and
    // the disconnect method recorded.
    SnapperClass* MakeSpacerClass(const char* name)
    {
        // The snaps form a chain in which each new one is given the one before it, and l heads the
        // chain handed to the class. The two attaches are chained the same way from la.
        SnapperClass* klass = MakeClass(name);
        SnapClass* pattern = GetSnapPattern();
        Snap* l = NewSnapXY(kPkg, pattern, nullptr, 0, 0, kPi, &zt::any, &zn::left);
        Snap* r = NewSnapXY(kPkg, pattern, l, 1, 0, 0, &zt::any, &zn::right);
        Snap* ls = NewSnapXY(kPkg, pattern, r, 0, 0.5, kPi / 2, &zt::any, &zn::LeftSpacing);
        NewSnapXY(kPkg, pattern, ls, 1, 0.5, kPi / 2 + 0.1, &zt::any, &zn::RightSpacing);
        Attach* la = AttachPointXY(nullptr, &zn::LeftSpacing, 0, 0.5, &zt::any);
        AttachPointXY(la, &zn::RightSpacing, 1, 0.5, &zt::any);
        PutClassSnaps(klass, l, 0.5, la);
        SetSlot(klass, kToolSlotDisconnect, reinterpret_cast<void*>(&RecordDisconnect));
        return klass;
    }
    static bool IsCurrent(const Snapper* obj, EnumSym name)
    {
        // The found snap is read without a null check, so the object's class must have a snap of
        // this name.
        return (FindSnap(obj, name)->flags & kSnapPairCurrent) != 0;
    }
    static bool IsActive(const Snapper* obj, EnumSym name)
    {
        return IsAttachActive(FindAttach(obj, name)) != 0;
    }
    // Two shelves joined: a's right snap on b's left snap.
    static void Join(Snapper* a, Snapper* b)
    {
        // The argument order sets the direction: Join(row[0], row[1]) makes row[1] the right
        // neighbour of row[0]. Swapping the two would turn every left and right expectation round.
        ConnectSnap(a, b, FindSnap(a, &zn::right), &zg::dflt);
        FindSnap(b, &zn::left)->saveGroup = &zg::dflt;
    }
};

TEST_F(SnapToolsTest, TheBlockIsRegisteredByNameAndTypeOnceAndOthersNamesAreLeftAlone)
{
    struct Case {
        const char* name;
        PropType type;
    } cases[] = {
        {"ZR:property(UpMargin)", PROP_REAL},
        {"ZR:property(DistSigma)", PROP_REAL},
        {"ZR:property(selectSameWidth)", PROP_REAL},
        {"ZR:property(ProcessTime)", PROP_INT},
        {"ZR:property(left)", PROP_BOOL},
        {"ZR:property(ResourceName)", PROP_STR},
        {"ZR:property(StretchSnapP2)", PROP_POINT},
        {"ZR:property(BreakObj)", PROP_SNAPPER},
        {"ZR:property(BlockedHoles)", PROP_SEQ},
        {"ZR:property(selectColor)", PROP_RGB},
        {"ZR:property(SnapTab)", PROP_PTR},
        {"ZR:property(Surfaces)", PROP_STRUCTPTR},
    };
    // A name that isn't found ends the test at once, since s would still be null when its type is
    // looked up.
    for (const Case& c : cases) {
        EnumSym s = nullptr;
        ASSERT_TRUE(FindEnumSymbol(c.name, &s)) << c.name;
        EXPECT_EQ(FindPropType(s), c.type) << c.name;
    }
    // A symbol is the address of a variable, so the name must lead back to that very variable and
    // not just to one of the same type.
    EXPECT_EQ(GetEnumSymbol("ZR:property(stepLength)"), &zcs::stepLength);
    EXPECT_EQ(GetEnumSymbol("ZR:property(selectPkg)"), &zsp::selectPkg);
    // The casts give all entries one type, without which the loop couldn't deduce its list.
    for (EnumSym s : {static_cast<EnumSym>(&zcs::CachedUpDown), static_cast<EnumSym>(&zcs::Display),
                      static_cast<EnumSym>(&zsp::sizeSelect), static_cast<EnumSym>(&zcs::SnapTab)})
        EXPECT_EQ(IsPropNoSave(s), 1);
    EXPECT_EQ(IsPropNoSave(&zcs::UpMargin), 0);
    EXPECT_NE(FindEnumName(&zp::ZrPrDriver), nullptr);

    // Again, and over a name that another module holds: nothing is reported, nothing rebound.
    DeleteEnum();
    // With the names and property tables gone, the kernel's own symbols must be put back before
    // the block can be registered a second time.
    FreePropTables();
    InitKernelSymbols();
    // Static storage keeps this address valid while the name table holds it, also after the test
    // body has returned.
    static property foreign;
    PutPropType(&foreign, PROP_STR);
    // The name must be taken before the block registers, otherwise the block's own symbol would
    // get it and there would be no clash to test.
    Enum(&foreign, "ZR:property(selectInfo)");
    // The first call meets the foreign name, the second meets a block that is already registered.
    // Both must pass without a report.
    RegisterCustomSymbols();
    RegisterCustomSymbols();
    EXPECT_EQ(GetEnumSymbol("ZR:property(selectInfo)"), &foreign);
    EXPECT_EQ(GetEnumSymbol("ZR:property(UpMargin)"), &zcs::UpMargin);
    // The message is built only when the expectation fails, and then there is at least one report,
    // so front() is not called on an empty list.
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(SnapToolsTest, SizesArePutOnTheirGridAndIntoTheirRangeAtEveryScale)
{
    // The size is corrected in place through the pointer. One signature for all four functions
    // lets a single table of cases serve them.
    typedef void (*StepFn)(Snapper*, double*);
    struct Size {
        StepFn fn;
        property *step, *min, *max;
    } sizes[] = {
        {&StepLimitLength, &zcs::stepLength, &zcs::minLength, &zcs::maxLength},
        {&StepLimitHeight, &zcs::stepHeight, &zcs::minHeight, &zcs::maxHeight},
        {&StepLimitWidth, &zcs::stepWidth, &zcs::minWidth, &zcs::maxWidth},
        {&StepLimitDepth, &zcs::stepDepth, &zcs::minDepth, &zcs::maxDepth},
    };
    // By hand: 0.74 with step 0.1 from 0.3 is 4.4 steps, rounds to 4 and gives 0.7. 2.33 goes to
    // 2.3 and is cut to 2; 0.12 goes to 0.1 and is raised to 0.3. With minimum 0.35 the same 0.74
    // gives 0.75. Step 0 means no grid, only the limits.
    struct Case {
        double step, min, max, value;
    } cases[] = {
        {0.1, 0.3, 2, 0.74}, {0.1, 0.3, 2, 2.33}, {0.1, 0.3, 2, 0.12}, {0.1, 0.35, 2, 0.74},
        {0, 0.3, 2, 0.74},   {0, 0.3, 2, 5},      {0, 0.3, 2, -1},     {0.25, 0, 10, 3.13},
    };
    SnapperClass* klass = MakeClass("Sized");
    for (double k : {1e-6, 1.0, 1e6}) {
        for (const Size& size : sizes) {
            for (const Case& c : cases) {
                // The grid counted from zero while the step exceeds the minimum, else from it.
                double expect = c.value;
                if (c.step != 0) {
                    // For the last case the step 0.25 exceeds the minimum 0, so the grid starts at
                    // 0: 3.13 is 12.52 steps, rounds to 13 and gives 3.25.
                    double base = c.step > c.min ? 0 : c.min;
                    expect = base + c.step * std::round((c.value - base) / c.step);
                }
                // The limits come after the rounding, because rounding can carry a value past
                // either of them.
                expect = std::max(c.min, std::min(c.max, expect));
                Snapper* obj = Make(klass);
                PutRealProp(obj, size.step, c.step * k);
                PutRealProp(obj, size.min, c.min * k);
                PutRealProp(obj, size.max, c.max * k);
                double v = c.value * k;
                size.fn(obj, &v);
                // The tolerance grows and shrinks with k, so a size in millionths is held to the
                // same relative accuracy as one in millions.
                EXPECT_NEAR(v, expect * k, 1e-12 * k) << k << " " << c.step << " " << c.value;
            }
        }
    }
    // Limits of the class serve its objects; a missing one is reported.
    PutRealProp(klass, &zcs::stepLength, 0.5);
    // These limits are put on the class only now, after the loops, where each object carried its
    // own.
    PutRealProp(klass, &zcs::minLength, 1);
    PutRealProp(klass, &zcs::maxLength, 4);
    Snapper* obj = Make(klass);
    double v = 2.7;
    StepLimitLength(obj, &v);
    // The minimum 1 is not below the step 0.5, so the grid starts at 1: 2.7 is 3.4 steps up,
    // rounds to 3 and gives 2.5.
    EXPECT_DOUBLE_EQ(v, 2.5);
    EXPECT_TRUE(Reports().empty());
    v = 2.7;
    // Neither the object nor its class has any depth limits, so this call must leave a report. The
    // reports were checked to be empty just before, which ties the new one to this call.
    StepLimitDepth(obj, &v);
    EXPECT_FALSE(Reports().empty());
}

TEST_F(SnapToolsTest, NeighboursAreMovedByTheSizeChangeTurnedIntoDrawingAxes)
{
    SnapperClass* klass = MakeShelfClass("Stretchy");
    // The recorder takes the place of the method that would move the neighbours, which leaves the
    // offset as the only thing under test.
    SetSlot(klass, kToolSlotMoveNeighbors, reinterpret_cast<void*>(&RecordMove));
    typedef void (*MoveFn)(Snapper*, Snap*);
    struct Size {
        MoveFn fn;
        property *size, *saved;
        bool alongX;
    } sizes[] = {
        {&MoveNeighboursAfterLength, &zcs::length, &zcs::lengthSave, true},
        {&MoveNeighboursAfterWidth, &zcs::width, &zcs::widthSave, true},
        {&MoveNeighboursAfterHeight, &zcs::height, &zcs::heightSave, false},
        {&MoveNeighboursAfterDepth, &zcs::depth, &zcs::depthSave, false},
    };
    for (double k : {1e-6, 1.0, 1e6}) {
        for (double rot : {0.0, 1.5707963267948966, 2.5}) {
            for (const Size& s : sizes) {
                gMoves.clear();
                Snapper* obj = Make(klass, 3 * k, -2 * k, rot);
                // The saved property holds the size before the stretch and the plain one the size
                // after it: 1.5 k less 1.2 k is the change of 0.3 k.
                PutRealProp(obj, s.saved, 1.2 * k);
                PutRealProp(obj, s.size, 1.5 * k);
                // The right snap is used for all four sizes, also for height and depth. The
                // direction of the move thus has to follow from the size that changed, not from
                // the snap.
                Snap* snap = FindSnap(obj, &zn::right);
                s.fn(obj, snap);
                ASSERT_EQ(gMoves.size(), 1u);
                // The change (0.3 k) along the object's own x or y axis.
                double d = 0.3 * k;
                // At a quarter turn a change of length moves the neighbour by (0, 0.3 k), and a
                // change of height by (-0.3 k, 0).
                PointValue want = s.alongX ? PointValue {d * std::cos(rot), d * std::sin(rot)}
                                           : PointValue {-d * std::sin(rot), d * std::cos(rot)};
                EXPECT_TRUE(NearPoint(gMoves[0].move, want, 1e-9 * k)) << k << " " << rot;
                EXPECT_EQ(gMoves[0].obj, obj);
                EXPECT_EQ(gMoves[0].angle, 0.0);
                EXPECT_EQ(gMoves[0].name, &zn::right);
                // The saved size must be used up by the move. If it stayed, a later call would
                // count the same change again.
                EXPECT_EQ(HasProp(obj, s.saved), 0);
            }
        }
    }
}

TEST_F(SnapToolsTest, TheRubberLineIsRememberedWhileShownAndForgottenWithTheBreakObject)
{
    Snapper* obj = Make(MakeClass("Rubber"));
    Snapper* other = Make(MakeClass("Other"));
    ShowStretchSnapLine(obj, {1, 2}, {3, 4}, 5);
    EXPECT_TRUE(NearPoint(GetPointProp(obj, &zcs::StretchSnapP1), {1, 2}, 0));
    // The second line is shown without erasing the first, so its end points must replace the
    // remembered ones.
    ShowStretchSnapLine2(obj, {-1, 0.5}, {7, 8});
    EXPECT_TRUE(NearPoint(GetPointProp(obj, &zcs::StretchSnapP1), {-1, 0.5}, 0));
    EXPECT_TRUE(NearPoint(GetPointProp(obj, &zcs::StretchSnapP2), {7, 8}, 0));
    // Showing a line is not what sets the break object here; it is put by hand so that the erase
    // has something to remove.
    PutObjProp(obj, &zcs::BreakObj, other);
    EraseStretchSnapLine2(obj);
    for (property* p : {&zcs::StretchSnapP1, &zcs::StretchSnapP2, &zcs::BreakObj})
        EXPECT_EQ(HasProp(obj, p), 0);

    // Without a line the break object still goes.
    PutObjProp(obj, &zcs::BreakObj, other);
    // The line went with the erase above, so this call finds no end points to work from.
    EraseStretchSnapLine(obj, 1);
    EXPECT_EQ(HasProp(obj, &zcs::BreakObj), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SnapToolsTest, OffsetsTurnBetweenDrawingAndObjectAxes)
{
    for (double k : {1e-6, 1.0, 1e6}) {
        for (double rot : {0.0, 0.5, 1.5707963267948966, 4.0}) {
            Snapper* obj = Make(MakeClass("Offset"), 5 * k, -7 * k, rot);
            PointValue v {0.3 * k, -1.1 * k};
            double c = std::cos(rot), s = std::sin(rot);
            // Global turns the vector by the object's angle and local turns it back. At a quarter
            // turn (0.3, -1.1) becomes (1.1, 0.3) in the drawing and (-1.1, -0.3) in the object.
            // The object's position must not enter, which is why it stands away from the origin.
            EXPECT_TRUE(NearPoint(GetGlobalOffset(obj, v), {v.x * c - v.y * s, v.x * s + v.y * c},
                                  1e-9 * k));
            EXPECT_TRUE(NearPoint(GetLocalOffset(obj, v), {v.x * c + v.y * s, -v.x * s + v.y * c},
                                  1e-9 * k));
        }
    }
    RealPairPoint r;
    // The function fills the caller's struct and returns its address, so a call can be used
    // directly as an argument.
    EXPECT_EQ(MakeRealPairPoint(&r, 1.5, -2, {3, 4}), &r);
    EXPECT_EQ(r.a, 1.5);
    EXPECT_EQ(r.b, -2);
    EXPECT_TRUE(NearPoint(r.p, {3, 4}, 0));
}

TEST_F(SnapToolsTest, RowEndsAreTheLastNonEdgeObjectsAndARingEnds)
{
    SnapperClass* klass = MakeShelfClass();
    std::vector<Snapper*> row;
    for (int i = 0; i < 4; ++i) row.push_back(Make(klass, i, 0, 0));
    for (int i = 0; i + 1 < 4; ++i) Join(row[i], row[i + 1]);
    // Every member must give the same two ends, including the end objects themselves, for which
    // one of the two walks has no step to take.
    for (Snapper* s : row) {
        EXPECT_EQ(FindLeftChainEnd(s, &zg::dflt), row.front());
        EXPECT_EQ(FindRightChainEnd(s, &zg::dflt), row.back());
    }
    // An edge object at the end does not count.
    Snapper* edge = NewEdgeSnapper(klass, 0);
    ConnectBoth(edge, row.back(), kPi, &zg::dflt);
    EXPECT_EQ(FindRightChainEnd(row[0], &zg::dflt), row.back());
    DeleteSnapper(edge);

    Snapper* lone = Make(klass, 10, 10, 0);
    // An object without neighbours is both ends of its own row; the answer is the object, not
    // null.
    EXPECT_EQ(FindLeftChainEnd(lone, &zg::dflt), lone);
    EXPECT_EQ(FindRightChainEnd(lone, &zg::dflt), lone);

    // A ring: the last one round comes back to the start.
    std::vector<Snapper*> ring;
    for (int i = 0; i < 3; ++i) ring.push_back(Make(klass, i, 5, 0));
    // The remainder joins the last object to the first: ring[2] gets ring[0] as its right
    // neighbour.
    for (int i = 0; i < 3; ++i) Join(ring[i], ring[(i + 1) % 3]);
    // Going right from ring[0] passes 1 and 2 and then meets the start, so 2 is the end; going
    // left passes 2 and 1. A walk that didn't look out for its start would never stop.
    EXPECT_EQ(FindRightChainEnd(ring[0], &zg::dflt), ring[2]);
    EXPECT_EQ(FindLeftChainEnd(ring[0], &zg::dflt), ring[1]);
}

TEST_F(SnapToolsTest, TheOtherIsPlacedWhereItsSnapMeetsTheNeighboursReference)
{
    SnapperClass* klass = MakeShelfClass();
    for (double rot : {0.0, 0.7}) {
        Snapper* obj = Make(klass, 0, 0, 0);
        Snapper* left = Make(klass, -1, 0, 0);
        Snapper* ref = Make(klass, 2, 3, rot);
        Snapper* other = Make(klass, 9, 9, rot);
        Join(left, obj);
        PutObjProp(left, &zp::ref, ref);
        // The outputs start with values that no right answer has, so a call that leaves them
        // untouched is noticed.
        PointValue out {1, 1};
        int32_t found = 7;
        GetRefAlignedPos(obj, other, &zg::dflt, &out, &found);
        ASSERT_EQ(found, 1);
        // ref's right snap (1, 0) in the drawing; other's left snap sits at its origin.
        EXPECT_TRUE(NearPoint(out, {2 + std::cos(rot), 3 + std::sin(rot)}, 1e-12)) << rot;

        Snapper* alone = Make(klass, 20, 0, 0);
        // out and found still hold the answer of the call above. The zeros prove that both are
        // written also when there is no neighbour to take a reference from.
        GetRefAlignedPos(alone, other, &zg::dflt, &out, &found);
        EXPECT_EQ(found, 0);
        EXPECT_TRUE(NearPoint(out, {0, 0}, 0));
    }
    // From the right neighbour: other's right snap (1, 0) falls on ref's left snap.
    Snapper* obj = Make(klass, 0, 0, 0);
    Snapper* right = Make(klass, 1, 0, 0);
    Snapper* ref = Make(klass, -4, 2, 0);
    // Turned by a quarter, its right snap lies at (0, 1) from its origin. To bring that snap to
    // (-4, 2) the origin must go to (-4, 1).
    Snapper* other = Make(klass, 0, 0, kPi / 2);
    Join(obj, right);
    PutObjProp(right, &zp::ref, ref);
    PointValue out;
    int32_t found = 0;
    GetRefAlignedPos(obj, other, &zg::dflt, &out, &found);
    ASSERT_EQ(found, 1);
    EXPECT_TRUE(NearPoint(out, {-4, 2 - 1}, 1e-12));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SnapToolsTest, ANewReferenceGoesBesideTheNeighboursReferenceWhichLetsGoOfItsSpacing)
{
    SnapperClass* klass = MakeSpacerClass("Placed");
    SnapperClass* wallClass = MakeClass("Wall");
    // Each row says which neighbours exist, which of them have a reference, how the reference and
    // the new object are turned, and from which side the place should come.
    struct Case {
        bool left, leftRef, right, rightRef;
        double refRot, newRot;
        // Where the neighbour's reference stands; the point is computed from it below.
        double rx, ry;
        int32_t found;
        bool fromLeft;
    } const cases[] = {
        {true, true, false, false, 0.0, 0.0, 2, 3, 1, true},
        {true, true, true, true, 0.7, 0.7, 2, 3, 1, true},         // the left one comes first
        {true, false, true, true, 0.0, kPi / 2, -4, 2, 1, false},  // a left one without reference
        {false, false, true, true, 0.3, 1.0, -4, 2, 1, false},
        {true, false, true, false, 0.0, 0.0, 0, 0, 0, false},
        {false, false, false, false, 0.0, 0.0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        gDisconnects.clear();
        Snapper* obj = Make(klass, 0, 0, 0);
        Snapper* held = nullptr;
        Snap* stray = nullptr;
        for (bool left : {true, false}) {
            if (!(left ? c.left : c.right)) continue;
            Snapper* n = Make(klass, left ? -1 : 1, 0, 0);
            left ? Join(n, obj) : Join(obj, n);
            if (!(left ? c.leftRef : c.rightRef)) continue;
            Snapper* r = Make(klass, c.rx, c.ry, c.refRot);
            PutObjProp(n, &zp::ref, r);
            // The link back from the reference matters too: spacing is let go of only where a
            // second reference is set.
            PutObjProp(r, &zp::ref0, n);
            // A stray link at the reference's spacing snap, which the placing lets go of.
            if (left == c.fromLeft) {
                Snapper* w = Make(wallClass, 0, 9, 0);
                stray = FindSnap(r, &zn::LeftSpacing);
                ConnectSnap(r, w, stray, &zg::dflt);
                // Only the reference on the side expected to be used gets a stray link, so exactly
                // one disconnect is due in each case with a result.
                held = r;
            }
        }
        Snapper* fresh = Make(klass, 50, 50, c.newRot);
        PointValue out {7, 7};
        int32_t found = 7;
        GetRefPlaceFromNeighbours(obj, fresh, &zg::dflt, &out, &found);
        EXPECT_EQ(found, c.found) << c.rx << " " << c.newRot;
        PointValue want {0, 0};
        // Letting go moves the reference 0.5 away along y first.
        const double ry = c.ry + 0.5;
        // The step of 0.5 is along the drawing's y even when the reference is turned. The first
        // case gives (2 + 1, 3.5) = (3, 3.5); the third, with the new object a quarter round,
        // gives (-4, 2.5 - 1) = (-4, 1.5).
        if (c.found && c.fromLeft) {
            // The fresh one's left snap (its origin) on the reference's right snap (1, 0).
            want = {c.rx + std::cos(c.refRot), ry + std::sin(c.refRot)};
        } else if (c.found) {
            // The fresh one's right snap (1, 0), turned, on the reference's left snap (its origin).
            want = {c.rx - std::cos(c.newRot), ry - std::sin(c.newRot)};
        }
        EXPECT_TRUE(NearPoint(out, want, 1e-12)) << out.x << " " << out.y;
        if (held) {
            ASSERT_EQ(gDisconnects.size(), 1u);
            EXPECT_EQ(gDisconnects[0].obj, held);
            EXPECT_EQ(gDisconnects[0].snap, stray);
        } else {
            // With no reference on either side nothing may be let go of.
            EXPECT_TRUE(gDisconnects.empty());
        }
    }
    PointValue out {1, 1};
    int32_t found = 1;
    // Null objects are accepted and answered like a missing neighbour: found is 0 and the point is
    // zero.
    GetRefPlaceFromNeighbours(nullptr, nullptr, &zg::dflt, &out, &found);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(NearPoint(out, {0, 0}, 0));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SnapToolsTest, SpacingIsReleasedAtTheRowEndsOnlyWithASecondReference)
{
    SnapperClass* klass = MakeSpacerClass("Spaced");
    SnapperClass* wall = MakeClass("Wall");
    Snapper* a = Make(klass, 0, 0, 0);
    Snapper* b = Make(klass, 1, 0, 0);
    Join(a, b);
    Snapper* w = Make(wall, 0, 5, 0);
    Snap* spacing = FindSnap(a, &zn::LeftSpacing);
    ConnectSnap(a, w, spacing, &zg::dflt);

    // The link at the spacing snap exists already, but b has no second reference yet, so it must
    // be left alone.
    ReleaseSpacingNeighbours(b, &zg::dflt);
    EXPECT_TRUE(gDisconnects.empty());

    PutObjProp(b, &zp::ref0, w);
    ReleaseSpacingNeighbours(b, &zg::dflt);
    ASSERT_EQ(gDisconnects.size(), 1u);
    // The call was made for b, yet the link belongs to a, the left end of the row. The release has
    // to walk there first.
    EXPECT_EQ(gDisconnects[0].obj, a);
    EXPECT_EQ(gDisconnects[0].snap, spacing);
    EXPECT_EQ(gDisconnects[0].mode, 1);
    // The recorder moves nothing, so this step of 0.5 away from the wall comes from the release
    // itself and not from the class's disconnect method.
    EXPECT_TRUE(NearPoint(a->p, {0, 0.5}, 1e-12));
}

TEST_F(SnapToolsTest, SpacingSnapsAreCurrentAndTheirAttachesActiveOnlyWhileTheirSideIsFree)
{
    SnapperClass* klass = MakeSpacerClass("Spacer");
    Snapper* obj = Make(klass, 0, 0, 0);
    Snapper* right = Make(klass, 1, 0, 0);
    Join(obj, right);
    for (EnumSym n :
         {static_cast<EnumSym>(&zn::LeftSpacing), static_cast<EnumSym>(&zn::RightSpacing)}) {
        // Both sides start switched off, so that any side found on later was switched on by the
        // update.
        PutSnapCurrent(FindSnap(obj, n), 0);
        DeactivateAttach(FindAttach(obj, n));
    }
    UpdateSpacingSnaps(obj);  // no second reference: nothing changes
    EXPECT_FALSE(IsCurrent(obj, &zn::LeftSpacing));
    EXPECT_FALSE(IsActive(obj, &zn::LeftSpacing));

    PutObjProp(obj, &zp::ref0, right);
    UpdateSpacingSnaps(obj);
    EXPECT_TRUE(IsCurrent(obj, &zn::LeftSpacing));
    EXPECT_TRUE(IsActive(obj, &zn::LeftSpacing));
    // The right side is taken by a neighbour, so its spacing snap stays as it was set above.
    EXPECT_FALSE(IsCurrent(obj, &zn::RightSpacing));
    EXPECT_FALSE(IsActive(obj, &zn::RightSpacing));

    // Something at the spacing snap itself keeps its attach off though the side is free.
    Snapper* wall = Make(MakeClass("Wall"), 0, 3, 0);
    ConnectSnap(obj, wall, FindSnap(obj, &zn::LeftSpacing), &zg::dflt);
    UpdateSpacingSnaps(obj);
    EXPECT_TRUE(IsCurrent(obj, &zn::LeftSpacing));
    EXPECT_FALSE(IsActive(obj, &zn::LeftSpacing));
    EXPECT_TRUE(Reports().empty());
}

TEST_F(SnapToolsTest, ANeighboursReferenceThatDisagreesReleasesTheSpacing)
{
    SnapperClass* klass = MakeSpacerClass("Ref");
    SnapperClass* wallClass = MakeClass("Wall");
    struct Case {
        bool leftNeighbour, leftHasRef, leftRefMeetsQ, rightNeighbour;
        bool released;
    } cases[] = {
        {true, true, true, false, false},   // the left reference sits beside q
        {true, true, false, false, true},   // it does not
        {true, false, false, true, false},  // a left neighbour without one stops the check
        {false, false, false, true, true},  // the right reference sits beside nothing
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        gDisconnects.clear();
        Snapper* obj = Make(klass, 0, 0, 0);
        Snapper* q = Make(klass, 0, 4, 0);
        PutObjProp(obj, &zp::ref, q);
        Snapper* wall = Make(wallClass, 0, 9, 0);
        // Without this second reference on q there would be no release in any case, and the rows
        // expecting one would fail.
        PutObjProp(q, &zp::ref0, wall);
        ConnectSnap(q, wall, FindSnap(q, &zn::LeftSpacing), &zg::dflt);
        if (c.leftNeighbour) {
            Snapper* e = Make(klass, -1, 0, 0);
            Join(e, obj);
            if (c.leftHasRef) {
                Snapper* r = Make(klass, -1, 4, 0);
                PutObjProp(e, &zp::ref, r);
                // When this join is left out, r still stands at (-1, 4) with its right snap
                // exactly on q's left one, and the spacing is released all the same. The link
                // decides, not the position.
                if (c.leftRefMeetsQ) Join(r, q);
            }
        }
        if (c.rightNeighbour) {
            Snapper* f = Make(klass, 1, 0, 0);
            Join(obj, f);
            // This reference is joined to nothing, so it disagrees with q whenever the check gets
            // as far as the right side. In the third row it doesn't, because the left neighbour
            // ends the check.
            PutObjProp(f, &zp::ref, Make(klass, 8, 8, 0));
        }
        CheckRefSpacing(obj, &zg::dflt);
        EXPECT_EQ(!gDisconnects.empty(), c.released)
            << c.leftNeighbour << c.leftHasRef << c.leftRefMeetsQ << c.rightNeighbour;
    }
}

TEST_F(SnapToolsTest, TheReferenceIsDetachedOnTheSidesWhereTheObjectHasNoNeighbour)
{
    SnapperClass* klass = MakeSpacerClass("Detach");
    for (bool hasRight : {false, true}) {
        gDisconnects.clear();
        Snapper* obj = Make(klass, 0, 0, 0);
        Snapper* r = Make(klass, 0, 4, 0);
        Snapper* rl = Make(klass, -1, 4, 0);
        Snapper* rr = Make(klass, 1, 4, 0);
        // The reference has a neighbour on both sides, so each side has a link that could be let
        // go of.
        Join(rl, r);
        Join(r, rr);
        PutObjProp(obj, &zp::ref, r);
        Snapper* right = hasRight ? Make(klass, 1, 0, 0) : nullptr;
        if (right) Join(obj, right);
        // The result is the object's right neighbour, or null when there is none.
        EXPECT_EQ(DetachRefSides(obj), right);
        // The object never has a left neighbour here, so the left link goes in both rounds, and
        // first. The right link follows only when that side is free as well.
        ASSERT_EQ(gDisconnects.size(), hasRight ? 1u : 2u);
        EXPECT_EQ(gDisconnects[0].obj, r);
        EXPECT_EQ(gDisconnects[0].snap, FindSnap(r, &zn::left));
        if (!hasRight) {
            EXPECT_EQ(gDisconnects[1].snap, FindSnap(r, &zn::right));
        }
    }
    gDisconnects.clear();
    // An object without a reference gives null and disconnects nothing.
    EXPECT_EQ(DetachRefSides(Make(klass, 5, 5, 0)), nullptr);
    EXPECT_TRUE(gDisconnects.empty());
}

TEST_F(SnapToolsTest, AGroupIsInvisibleOnlyWhenEveryMemberAndNeighbourIs)
{
    SnapperClass* hidden = MakeShelfClass("Hidden");
    SetSlot(hidden, kToolSlotInvisible, reinterpret_cast<void*>(&AlwaysInvisible));
    SnapperClass* shown = MakeShelfClass("Shown");
    SetSlot(shown, kToolSlotInvisible, reinterpret_cast<void*>(&NeverInvisible));

    Snapper* a = Make(hidden, 0, 0, 0);
    EXPECT_EQ(IsGroupInvisible(a), 1);
    Snapper* b = Make(hidden, 1, 0, 0);
    Join(a, b);
    EXPECT_EQ(IsGroupInvisible(a), 1);
    EXPECT_EQ(IsGroupInvisible2(b), 1);

    Snapper* c = Make(shown, 2, 0, 0);
    Join(b, c);
    // The visible object is joined to b only, so starting from a it has to be reached through b.
    EXPECT_EQ(IsGroupInvisible(a), 0);
    EXPECT_EQ(IsGroupInvisible(b), 0);
    EXPECT_EQ(IsGroupInvisible(Make(shown, 9, 9, 0)), 0);

    // Past an edge object: the objects on its far side count.
    Snapper* d = Make(hidden, 0, 5, 0);
    // The edge object is of the hidden class itself, so a 0 from this group can only be owed to e
    // beyond it.
    Snapper* edge = NewEdgeSnapper(hidden, 0);
    Snapper* e = Make(shown, 1, 5, 0);
    ConnectBoth(d, edge, 0, &zg::dflt);
    ConnectBoth(edge, e, 0, &zg::dflt);
    EXPECT_EQ(IsGroupInvisible(d), 0);
    DeleteSnapper(edge);
}

// A separate fixture, since this test needs a whole drawing that can be saved, cleared and opened,
// not just loose objects.
class SnapToolsFile : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        RegisterCustomSymbols();
    }
};

TEST_F(SnapToolsFile, TheBlocksValuesAndGraphLayersComeBackFromADrawingFile)
{
    TempDir dir("snaptools");
    std::string path = (dir.path() / "block.zr").string();
    SnapperClass* shelf = MakeShelfClass();
    // The order of placing counts: after loading, the objects are found by index, a as 0 and b as
    // 1.
    Snapper* a = Place(shelf, 1, 2, 0.5);
    Snapper* b = Place(shelf, -3, 4);
    PutRealProp(a, &zcs::UpMargin, 1e-7);
    PutRealProp(a, &zcs::maxLength, 3e6);
    PutProp(a, &zcs::Layer2Base, -42);
    PutProp(a, &zcs::HasFront, 1);
    // The last byte is above 127 and on its own is not valid UTF-8, so the string has to come back
    // byte for byte.
    PutStrProp(a, &zcs::ResourceName, "Hylla \xe5");
    PutPointProp(a, &zcs::InitialRotBasePoint, -1.5, 2e-9);
    // A link to another object can't be kept as an address. It must lead to the loaded b
    // afterwards.
    PutObjProp(a, &zcs::BreakObj, b);
    PutProp(a, &zsp::selectColor, static_cast<intptr_t>(0x00102030));
    seq* holes = NewSeq(2);
    AppendSeq(holes, 3);
    AppendSeq(holes, 14);
    PutObjProp(a, &zcs::BlockedHoles, holes);
    // A cache of this run only: its memory means nothing in a file.
    PutProp(a, &zcs::CachedUpDown, reinterpret_cast<intptr_t>(NewHash(4)));
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, 1, 1, &gd::Rect);
    PutObjGraphs(a, g, nullptr);
    // Two layers for the same graph name: the second is added after the first and does not replace
    // it.
    PutGidLayer(a, &gd::Rect, 6);
    PutGidLayer(a, &gd::Rect, 600);

    SaveDrawingCommand(path.c_str(), 0, 0, 0, 0);
    ASSERT_EQ(HadSaveProblem(), 0);
    // The drawing is emptied before opening so that what is found next comes from the file. The
    // old pointers a and b are not used from here on.
    ClearDrawing();
    OpenDrawingCommand(path.c_str());
    ASSERT_EQ(HadLoadProblem(), 0);
    // The count is asserted because the next two lines index into the drawing.
    ASSERT_EQ(Drawing().size(), 2u);
    Snapper* a2 = Drawing()[0];
    Snapper* b2 = Drawing()[1];
    // Compared exactly and not within a tolerance: the file must keep every bit of a number,
    // whether tiny or huge.
    EXPECT_EQ(GetRealProp(a2, &zcs::UpMargin), 1e-7);
    EXPECT_EQ(GetRealProp(a2, &zcs::maxLength), 3e6);
    EXPECT_EQ(GetProp(a2, &zcs::Layer2Base), -42);
    EXPECT_EQ(GetProp(a2, &zcs::HasFront), 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetProp(a2, &zcs::ResourceName)), "Hylla \xe5");
    EXPECT_TRUE(NearPoint(GetPointProp(a2, &zcs::InitialRotBasePoint), {-1.5, 2e-9}, 0));
    EXPECT_EQ(GetObjProp(a2, &zcs::BreakObj), b2);
    EXPECT_EQ(GetRgbProp(a2, &zsp::selectColor), 0x00102030u);
    auto* holes2 = static_cast<seq*>(GetObjProp(a2, &zcs::BlockedHoles));
    ASSERT_EQ(CountSeq(holes2), 2);
    EXPECT_EQ(GetSeq(holes2, 1), 14);
    auto* layers = static_cast<seq*>(GetObjProp(a2, &zp::GraphLayers2));
    ASSERT_EQ(CountSeq(layers), 2);
    EXPECT_EQ(GetSeq(layers, 0), 6);
    EXPECT_EQ(GetSeq(layers, 1), 600);
    // The property is marked as not to be saved, so it must be absent and not merely zero.
    EXPECT_EQ(HasProp(a2, &zcs::CachedUpDown), 0);
}

}  // namespace
