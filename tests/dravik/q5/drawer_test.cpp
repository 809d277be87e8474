// The series' drawers on small bays without a window: the valid-width decision of each kind of
// drawer (its own table only, widths rounded half up, a missing table refusing), the two-pass
// snap that takes the bay's width less a gable or refuses, the pull-out that moves the box, the
// centre point and what hangs there while the hanging snaps stay, the plan piece of an open
// drawer, the drawing order box < contents < front, and the article keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/cdrack.h"
#include "dravik/q5/acc/fdrawer.h"
#include "dravik/q5/acc/filingacc.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/cabinets/drawer.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/init.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/view.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double k = 0.4596194077712559;
constexpr double kTol = 1e-9;

class Q5Drawer : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "drawers.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        *GetProjectionContext() = InitialProjectionContext();
        view_ = MakeView(800, 600, 100, true);
    }
    View* view_ = nullptr;
    // DrawerH36 has no table here.
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 6)\n"
        " (TUPLES\n"
        "  (\"Q5 FilingAcc\" \"493.044.60\" \"F\" \"2699\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 CDRack\" \"493.039.65\" \"R\" \"5144\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 CDContainerW46Clear\" \"493.046.51\" \"CD\" \"2698\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 DrawerH18W27Chrome\" \"493.027.18\" \"D\" \"2650\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 DrawerT2C3H36W65Chrome\" \"494.065.23\" \"T2\" \"2651\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 DrawerPralveC1H18W46\" \"495.046.11\" \"P\" \"2652\" 1 \"\" \"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE DrawerH18ValidWidths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"01\" 27)\n  (\"02\" 46)))\n\n"
        "((TABLE DrawerH18C2ValidWidths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
        " (TUPLES\n  (\"01\" 27)))\n\n"
        "((TABLE DrawerT2H18ValidWidths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
        " (TUPLES\n  (\"01\" 46)))\n\n"
        "((TABLE DrawerPralveH18ValidWidths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
        " (TUPLES\n  (\"01\" 46)))\n\n"
        "((TABLE FilingDrawerPralveH36ValidWidths)\n (SCHEMA ((STR key)\n (INT width)))\n"
        " (SIZE 1)\n (TUPLES\n  (\"01\" 65)))\n\n"
        "((TABLE FilingDrawerLookupTable)\n (SCHEMA ((STR key)\n (INT fits)\n (STR color)\n"
        " (INT width)))\n (SIZE 4)\n (TUPLES\n  (\"02\" 460 \"Chrome\" 437)\n"
        "  (\"01\" 460 \"Chrome\" 436)\n  (\"10\" 650 \"Chrome\" 626)\n"
        "  (\"03\" 650 \"Clear\" 627)))\n\n"
        "((TABLE CDContainerValidWidths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
        " (TUPLES\n  (\"01\" 46)))\n";

    Snapper* Drawer(const char* name)
    {
        Snapper* d = New(name);
        if (d) ReshapeObj(d);
        return d;
    }
    // An accessory let go on the filing place of a T2 drawer of the size, its dontSnap recorded:
    // whether it was refused; the accessory is left where the snap put it.
    bool RefusedByDrawer(Snapper* acc, double width, double height);
    // The free-standing series' CD.
    static SnapperClass* DiscClass() { return PavonexClass("CD"); }
};

// The test's drag step: each animate records its point and offers the same place again.
struct Drive {
    SnapAngle placement {};
    std::vector<PointValue> animated, refused;
};
Drive* gDrive = nullptr;
void DriveAnimate(Snapper* obj, PointValue p)
{
    gDrive->animated.push_back(p);
    if (gDrive->placement.snap)
        gDrive->placement.snap = FindSnap(obj, GetSnapName(gDrive->placement.snap));
    DravikQ5SnapDrawer(obj, p, &gDrive->placement);
}
void DriveDontSnap(Snapper*, PointValue p) { gDrive->refused.push_back(p); }

bool Q5Drawer::RefusedByDrawer(Snapper* acc, double width, double height)
{
    SnapperMethod* slots = ClassSlots(ObjClass(acc));
    struct Kept {
        SnapperMethod* slots;
        SnapperMethod dontSnap;
        ~Kept() { slots[48] = dontSnap; }
    } kept {slots, slots[48]};
    slots[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    Drive drive;
    gDrive = &drive;
    Snapper* d = Drawer("DrawerT2C1H36");
    PutRealProp(d, &zcs::width, width);
    PutRealProp(d, &zcs::height, height);
    ReshapeObj(d);
    InsertInView(view_, d, MakePoint(1, 1), 0);
    ReshapeObj(acc);
    const SnapAngle placement {FindSnap(acc, &zn::center), 0, FindAttach(d, &zn::center),
                               TransformAttach(d, &zn::center)};
    SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(acc, kStdDoSnap)(
        acc, MakePoint(2, 2), &placement);
    gDrive = nullptr;
    return !drive.refused.empty();
}

TEST_F(Q5Drawer, EachKindTakesOnlyTheWidthsOfItsOwnTable)
{
    const struct Case {
        const char* klass;
        double width;
        int32_t valid;
    } cases[] = {
        {"DrawerH18", 0.27, 1},
        {"DrawerH18", 0.4649, 1},  // 46.49 rounds to 46
        {"DrawerH18", 0.4651, 0},  // 47
        {"DrawerH18", 0.65, 0},
        {"DrawerH18C2", 0.27, 1},
        {"DrawerH18C2", 0.46, 0},  // listed for DrawerH18 only
        {"DrawerT2C4H18", 0.46, 1},
        {"DrawerT2C4H18", 0.27, 0},
        {"FilingDrawerPralveC2H36", 0.65, 1},
        {"FilingDrawerPralveC2H36", 0.46, 0},  // its ancestor's table lists 46, its own does not
        {"DrawerPralveC2H18", 0.46, 1},
        {"DrawerH36", 0.27, 0},  // no table: no bay
    };
    Snapper* bay = Bay(0, 0.46, 0.383);
    for (const Case& c : cases) {
        Snapper* d = Drawer(c.klass);
        ASSERT_NE(d, nullptr) << c.klass;
        EXPECT_EQ(DravikQ5DrawerHasValidWidth(d, bay, c.width), c.valid)
            << c.klass << " " << c.width;
    }
    EXPECT_EQ(DravikQ5IsWidthInTable(0.27, "NoSuchWidths"), 0);
}

TEST_F(Q5Drawer, TheSecondPassTakesTheBayWidthOrRefusesWithTheFirstPoint)
{
    SnapperClass* klass = Class("DrawerH18");
    struct Slots {
        SnapperMethod* slots;
        SnapperMethod animate, dontSnap;
        ~Slots()
        {
            slots[14] = animate;
            slots[48] = dontSnap;
        }
    } kept {ClassSlots(klass), ClassSlots(klass)[14], ClassSlots(klass)[48]};
    ClassSlots(klass)[14] = reinterpret_cast<SnapperMethod>(&DriveAnimate);
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    // What the refusal names: the bay, only where its width alone keeps the drawer out.
    const struct Case {
        double width, depth;
        bool snaps;
        double newWidth, diff;
        bool refusedAtFirst;
        const char* need;
    } cases[] = {
        {0.27, 0.383, true, 0.249, 0.2205, false, nullptr},
        {0.4649, 0.383, true, 0.4439, 0.2205, false, nullptr},
        {0.65, 0.383, false, 0.249, 0, true, "DrawerH18NeedsBay"},
        {0.27, 0.25, false, 0.249, 0, true, nullptr},
        {0.65, 0.25, false, 0.249, 0, true, nullptr},
        // A 0.52 deep bay: never on its uprights' own lines, refused before its diff is taken.
        {0.27, 0.52, false, 0.249, 0, false, nullptr},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        SCOPED_TRACE(c.depth);
        Drive drive;
        gDrive = &drive;
        Snapper* d = Drawer("DrawerH18");
        Snapper* bay = Bay(x, c.width, c.depth);
        x += 2;
        Attach* line = Line(bay, &DravikZname::LeftVert);
        ASSERT_NE(line, nullptr);
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const PointValue at = MakePoint(foot.x, foot.y - 1.0);
        drive.placement = {FindSnap(d, &zn::left), 3.141592653589793 / 2, line, at};
        const PointValue p = MakePoint(at.x + 0.4, at.y);
        PutAnimateNeed(nullptr);
        DravikQ5SnapDrawer(d, p, &drive.placement);
        EXPECT_EQ(drive.animated.size(), 1u);
        EXPECT_EQ(drive.refused.empty(), c.snaps);
        const char* need = GetAnimateNeed();
        EXPECT_EQ(std::string(need ? need : "-"), std::string(c.need ? c.need : "-"));
        EXPECT_NEAR(Real(d, &zcs::width), c.newWidth, kTol);
        EXPECT_NEAR(Real(d, &DravikQ5Prop::VertAccSnapDiff), c.diff, kTol);
        if (!c.snaps) {
            ASSERT_EQ(drive.refused.size(), 1u);
            // The first pass's point, or the second pass's own one.
            const PointValue want = c.refusedAtFirst ? p : drive.animated[0];
            EXPECT_NEAR(drive.refused[0].x, want.x, kTol);
            EXPECT_NEAR(drive.refused[0].y, want.y, kTol);
        }
        gDrive = nullptr;
    }
    PutAnimateNeed(nullptr);
}

TEST_F(Q5Drawer, APullOutMovesBoxCentreAndContentsButNotTheHangingSnaps)
{
    Snapper* d = Drawer("DrawerH18");
    ASSERT_NE(d, nullptr);
    InsertInView(view_, d, MakePoint(1, 1), 0);
    // A filing accessory on the drawer's filing place.
    Snapper* rack = New("FilingAcc");
    ASSERT_NE(rack, nullptr);
    ReshapeObj(rack);
    const PointValue place = TransformAttach(d, &zn::center);
    InsertInView(view_, rack, place, 0);
    ConnectSnap(rack, d, FindSnap(rack, &zn::center), &zg::dflt);
    ASSERT_EQ(GetAttachNameConnect(d, &zn::center), rack);

    const double dd = 0.383, pull = 0.7 * dd;
    const PointValue left0 = GetSnapGlobalPos(d, &zn::left);
    const PointValue draw0 = TransformAttach(d, &zn::DrawCenter);
    const RectValue box0 = GetGraphBounds(GetObjGraph(d));
    auto click = SlotOf<void (*)(Snapper*, PointValue)>(d, kStdClick2);
    for (int32_t open : {1, 0}) {
        SCOPED_TRACE(open);
        click(d, MakePoint(1.1, 1.1));
        EXPECT_EQ(GetPropOrNil(d, &DravikProp::IsOpenDrawer), open);
        const double dy = open ? pull : 0;
        const PointValue c = TransformAttach(d, &zn::center);
        EXPECT_NEAR(c.x, place.x + k * dy, 1e-9);
        EXPECT_NEAR(c.y, place.y + k * dy, 1e-9);
        EXPECT_NEAR(rack->p.x, place.x + k * dy, 1e-9);
        EXPECT_NEAR(rack->p.y, place.y + k * dy, 1e-9);
        const RectValue box = GetGraphBounds(GetObjGraph(d));
        EXPECT_NEAR(box.y, box0.y + k * dy, 1e-9);
        EXPECT_NEAR(GetSnapGlobalPos(d, &zn::left).x, left0.x, 1e-12);
        EXPECT_NEAR(TransformAttach(d, &zn::DrawCenter).y, draw0.y, 1e-12);
        // The plan: the side walls from 0.7 d to 1.7 d and the front band; none when closed.
        const auto* plan = reinterpret_cast<const Graph*>(GetPropOrNil(d, &DravikProp::Extra2d));
        if (open) {
            ASSERT_NE(plan, nullptr);
            const RectValue r = GetGraphBounds(plan);
            EXPECT_NEAR(r.width, 0.249, 1e-6);
            EXPECT_NEAR(r.height, dd + 0.024, 1e-6);
        } else {
            EXPECT_EQ(plan, nullptr);
        }
    }
    // Drawing order: box, then what hangs in it, then the front.
    const int32_t next = DravikQ5DrawerStackLayers(d, 10);
    auto layerOf = [&](EnumSym gid) {
        Graph* g = FindGraphById(GetObjGraph(d), gid);
        return g ? int32_t(g->layer2) : -1;
    };
    EXPECT_EQ(layerOf(&DravikGid::BottomSheet), 10);
    EXPECT_EQ(layerOf(&DravikGid::Drawer), 12);
    // The accessory between them: its own number, its right sheet, its left sheet.
    EXPECT_EQ(GetObjLayer2(rack), 13);
    EXPECT_GT(layerOf(&DravikGid::Front), 13);
    EXPECT_EQ(layerOf(&DravikGid::InFront), layerOf(&DravikGid::Front) + 1);
    EXPECT_EQ(next, layerOf(&DravikGid::InFront) + 1);
}

TEST_F(Q5Drawer, TheFilingAccessoryGoesOnlyIntoWideHighDrawers)
{
    ASSERT_NE(Class("FilingAcc"), nullptr);
    const struct Case {
        double width, height;
        bool fits;
    } cases[] = {
        {0.365, 0.2745, true}, {0.555, 0.356, true}, {0.44, 0.356, true},
        {0.36, 0.356, false},  {0.56, 0.356, false}, {0.44, 0.27, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefusedByDrawer(New("FilingAcc"), c.width, c.height), !c.fits)
            << c.width << " " << c.height;
    // Its picture keeps the catalogue size whatever its own width says.
    Snapper* acc = New("FilingAcc");
    ReshapeObj(acc);
    const RectValue before = GetGraphBounds(GetObjGraph(acc));
    PutRealProp(acc, &zcs::width, 0.9);
    ReshapeObj(acc);
    EXPECT_NEAR(GetGraphBounds(GetObjGraph(acc)).width, before.width, 1e-9);
    EXPECT_EQ(Articles(acc, nullptr), std::vector<std::string> {"493.044.60"});
}

TEST_F(Q5Drawer, TheCDRackGoesIntoDrawersAsWideAsItAndStandsOnTheirFloor)
{
    ASSERT_NE(Class("CDRack"), nullptr);
    const struct Case {
        double width, height;
        bool fits;
    } cases[] = {
        {0.394, 0.18, true}, {0.394 - 1e-11, 0.356, true}, {0.44, 0.356, true},
        {0.63, 0.18, true},  {0.394 - 1e-9, 0.18, false},  {0.249, 0.18, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " " << c.height);
        Snapper* rack = New("CDRack");
        EXPECT_EQ(RefusedByDrawer(rack, c.width, c.height), !c.fits);
        // Taken: its z (down from the drawer's top) 0.013 above the floor, its lines reshaped
        // at that height.
        const double z = c.fits ? c.height - 0.013 : 0.343;
        EXPECT_NEAR(GetRealPropOrZero(rack, &zp::z), z, 1e-12);
        const LineValue l = GetAttachLineData(FindAttach(rack, &DravikZname::CDLine2));
        EXPECT_NEAR(l.p1.y, z - 0.09 * k, 1e-9);
    }
    EXPECT_EQ(Articles(New("CDRack"), nullptr), std::vector<std::string> {"493.039.65"});
}

TEST_F(Q5Drawer, TheCDRacksLinesLieInItsThreeCompartmentsSteppedByAFifteenthOfItsBand)
{
    // The shared projection at rest: (x, y, z) drawn at (x + k y, z + k y).
    struct Expected {
        double w, d, band, z;
    };
    auto check = [](Attach* first, const Expected& e) {
        const EnumSym names[] = {&DravikZname::CDLine1, &DravikZname::CDLine2,
                                 &DravikZname::CDLine3};
        int i = 0;
        for (Attach* a = first; a; a = a->next, ++i) {
            SCOPED_TRACE(i);
            ASSERT_LT(i, 3);
            EXPECT_EQ(GetAttachName(a), names[i]);
            EXPECT_EQ(GetAttachSnapType(a), &DravikSnap::CompactDisc25DRotated);
            const double x = (i - 1) * e.w / 3;
            const double y1 = e.d - e.band - 0.1835 + 0.025, y2 = e.d - 0.1835 - 0.025;
            const LineValue l = GetAttachLineData(a);
            EXPECT_NEAR(l.p1.x, x + k * y1, 1e-9);
            EXPECT_NEAR(l.p1.y, e.z + k * y1, 1e-9);
            EXPECT_NEAR(l.p2.x, x + k * y2, 1e-9);
            EXPECT_NEAR(l.p2.y, e.z + k * y2, 1e-9);
            EXPECT_NEAR(GetAttachLineStep(a), e.band / 15, 1e-12);
        }
        EXPECT_EQ(i, 3);
    };
    // The class's template, replaced at the first reshape.
    Attach* bare = MakeCDRackAttaches(nullptr, nullptr);
    check(bare, {0.01, 0.01, 0.01, 0.343});
    DeleteAttaches(bare);
    Snapper* rack = New("CDRack");
    ReshapeObj(rack);
    check(GetObjAttaches(rack), {0.394, 0.354, 0.2855, 0.343});
    // The default rack's lines: 0.019033 apart along the line, from y = -0.09 to 0.1455.
    Attach* first = FindAttach(rack, &DravikZname::CDLine1);
    EXPECT_NEAR(GetAttachLineStep(first), 0.0190333333, 1e-9);
    EXPECT_NEAR(GetAttachLineData(first).p1.x, -0.131333333 - 0.09 * k, 1e-8);
    PutRealProp(rack, &zcs::width, 0.6);
    ReshapeObj(rack);
    EXPECT_EQ(FindAttach(rack, &DravikZname::CDLine1), first) << "the lines were made anew";
    check(GetObjAttaches(rack), {0.6, 0.354, 0.2855, 0.343});
    // The look: ten bars and the dividers (ten drawn, five in the toolbox) in one group.
    for (int32_t n : {10, 5}) {
        Graph* look = DrawCDRack25D(rack, n);
        const Graph* group = static_cast<const GCollection*>(look)->first;
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->next, nullptr);
        int parts = 0;
        for (const Graph* g = static_cast<const GCollection*>(group)->first; g; g = g->next)
            ++parts;
        EXPECT_EQ(parts, 10 + n);
        DeleteGraph(look);
    }
    // Nothing without a rack.
    for (Graph* g : {MakeCDRackGraph(nullptr), MakeCDRackGraph2(nullptr)}) {
        EXPECT_EQ(static_cast<const GCollection*>(g)->first, nullptr);
        DeleteGraph(g);
    }
}

TEST_F(Q5Drawer, TheCDsOnTheRackTakeItsLayerAndStackLastLineFirstSkippingHiddenOnes)
{
    SnapperClass* discClass = DiscClass();
    ASSERT_NE(discClass, nullptr);
    Snapper* rack = New("CDRack");
    ReshapeObj(rack);
    InsertInView(view_, rack, MakePoint(1, 1), 0);
    auto onLine = [&](EnumSym name, double along) {
        Attach* line = FindAttach(rack, name);
        const LineValue l = GetAttachLineGlobal(line);
        const PointValue at {l.p1.x + along * (l.p2.x - l.p1.x),
                             l.p1.y + along * (l.p2.y - l.p1.y)};
        Snapper* cd = Make(discClass, at.x, at.y, 0, 4);
        ReshapeObj(cd);
        const double angle = GetAttachLineAngle(line);
        const SnapAngle placement {FindSnap(cd, &zn::up), angle, line, at};
        EXPECT_NE(SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(cd, kStdDoSnap)(
                      cd, at, &placement),
                  0);
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(cd, placement.snap, line, at.x, at.y, angle, &p, &rot);
        SetObjPos(cd, p.x, p.y);
        SetObjRot(cd, rot);
        ConnectSnap(cd, rack, placement.snap, GetAttachZGroup(line));
        return cd;
    };
    Snapper* a = onLine(&DravikZname::CDLine3, 0.2);
    Snapper* hidden = onLine(&DravikZname::CDLine3, 0.5);
    Snapper* b = onLine(&DravikZname::CDLine3, 0.8);
    Snapper* c = onLine(&DravikZname::CDLine1, 0.5);
    PutProp(hidden, &zp::Hidden, 1);
    PutObjLayer2(hidden, 99);
    const int32_t next = CDRackUpdateStackLayer2(rack, 10);
    EXPECT_EQ(GetObjLayer2(rack), 10);
    EXPECT_EQ(GetObjLayer2(a), 11);
    EXPECT_EQ(GetObjLayer2(hidden), 99);
    EXPECT_GT(GetObjLayer2(b), GetObjLayer2(a));
    EXPECT_GT(GetObjLayer2(c), GetObjLayer2(b)) << "the first line before the last";
    EXPECT_GT(next, GetObjLayer2(c));
    // Deselected, every CD on it, the hidden one too, takes the rack's layer.
    PutObjLayer(rack, 7);
    for (Snapper* cd : {a, hidden, b, c}) PutObjLayer(cd, 3);
    SlotOf<void (*)(Snapper*)>(rack, kStdDeselected)(rack);
    for (Snapper* cd : {a, hidden, b, c}) EXPECT_EQ(GetObjLayer(cd), GetObjLayer(rack));
}

// A CD let go where one already stands on a rack's line takes the next free place of the line, a
// fifteenth of the band (19 mm) along it; let go a whole step or two away it stands there; the
// line's places all taken, the next is refused.
TEST_F(Q5Drawer, ASecondCDOnARacksLineStandsAStepFromTheFirst)
{
    SnapperClass* discClass = DiscClass();
    ASSERT_NE(discClass, nullptr);
    const double step = 0.2855 / 15;
    Snapper* rack = nullptr;
    Attach* line = nullptr;
    LineValue l {};
    auto newRack = [&] {
        rack = New("CDRack");
        ReshapeObj(rack);
        InsertInView(view_, rack, MakePoint(1, 1), 0);
        line = FindAttach(rack, &DravikZname::CDLine2);
        l = GetAttachLineGlobal(line);
    };
    // The point the given length along the line from its first end.
    auto along = [&](double d) {
        const double len = GetDistance(l.p1, l.p2);
        return PointValue {l.p1.x + d / len * (l.p2.x - l.p1.x),
                           l.p1.y + d / len * (l.p2.y - l.p1.y)};
    };
    // Snapped as the drag snaps it: the CD's own doSnap, then placed and connected where its free
    // place search puts the point; where its foot stands, or false when refused.
    auto drop = [&](PointValue at, PointValue* placed) {
        Snapper* cd = Make(discClass, at.x, at.y, 0, 4);
        ReshapeObj(cd);
        const double angle = GetAttachLineAngle(line);
        SnapAngle placement {FindSnap(cd, &zn::up), angle, line, at};
        if (!SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(cd, kStdDoSnap)(
                cd, at, &placement))
            return false;
        PointValue q = at;
        if (!DravikQ5FreePlaceOnLine(cd, line, &DravikIsHorizontalAcc, nullptr, &q)) return false;
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(cd, placement.snap, line, q.x, q.y, angle, &p, &rot);
        SetObjPos(cd, p.x, p.y);
        SetObjRot(cd, rot);
        ConnectSnap(cd, rack, placement.snap, GetAttachZGroup(line));
        // Standing turned and held by the rack.
        EXPECT_EQ(GetPropOrNil(cd, &DravikProp::CDState), 6);
        EXPECT_EQ(GetSnapNameConnect(cd, &zn::up), rack);
        *placed = TransformObjPos(cd, placement.snap->p);
        return true;
    };
    // The first CD on the fourth place; the second let go so many steps from it (a little past
    // the place, as a pointer is) stands |gap| steps from it, forward when the sign says so.
    struct Case {
        double wanted;
        int gap;
        bool either;
    } const cases[] = {{0, 1, true}, {1, 1, false}, {2, 2, false}, {-2, -2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wanted);
        newRack();
        PointValue first {}, second {};
        ASSERT_TRUE(drop(along(4.1 * step), &first));
        EXPECT_NEAR(GetDistance(l.p1, first), 4 * step, 1e-9) << "not on the line's fourth place";
        ASSERT_TRUE(drop(along((4.1 + c.wanted) * step), &second));
        const double gap = GetDistance(l.p1, second) - GetDistance(l.p1, first);
        EXPECT_NEAR(c.either ? std::abs(gap) : gap, c.gap * step, 1e-9);
        EXPECT_NEAR(GetDistance(first, second), std::abs(c.gap) * step, 1e-9) << "off the line";
    }
    // Every place between the line's ends taken, each CD let go on the middle: one more is
    // refused.
    newRack();
    const int places = int(GetDistance(l.p1, l.p2) / step + 1e-9) - 1;
    ASSERT_GT(places, 3);
    std::vector<double> taken;
    PointValue p {};
    for (int i = 0; i < places; ++i) {
        ASSERT_TRUE(drop(along(4.1 * step), &p)) << i;
        taken.push_back(GetDistance(l.p1, p) / step);
    }
    std::sort(taken.begin(), taken.end());
    for (int i = 0; i < places; ++i) EXPECT_NEAR(taken[size_t(i)], i + 1, 1e-9);
    EXPECT_FALSE(drop(along(4.1 * step), &p)) << "a CD over the line's places";
}

TEST_F(Q5Drawer, TheCDRacksPlaceIn3DWithoutADrawerStartsFromZero)
{
    Snapper* rack = New("CDRack");
    ReshapeObj(rack);
    double x = 1, y = 1, z = 1;
    CDRackGetRef3DPos(rack, nullptr, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-12);
    EXPECT_NEAR(y, 0.016, 1e-12);
    EXPECT_NEAR(z, -0.01, 1e-12);
    Attach* line = FindAttach(rack, &DravikZname::CDLine3);
    const double stand =
        SlotOf<double (*)(Snapper*, PointValue)>(rack, kStdStandOn3Dz)(rack, MakePoint(0, 0));
    CDRackGetRef3DPos(rack, line, &x, &y, &z);
    EXPECT_NEAR(x, GetAttachLineData(line).p1.x + 0.041, 1e-12);
    EXPECT_NEAR(y, 0.016 + 0.354 / 2 + 0.02, 1e-12);
    EXPECT_NEAR(z, -0.01 + stand, 1e-12);
}

// The CD rack as the toolbox shows it, alone with a CD at each end of its left line and one in the
// middle of its right line, and in an open T2 drawer, compared with its reference by ImageMagick
// (q5_cdrack_pictures).
TEST_F(Q5Drawer, TheCDRackPictureAloneWithItsCDsAndInAnOpenDrawer)
{
    constexpr int kW = 640, kH = 180;
    const int parts[] = {0, 160, 400, kW};
    MemCanvas canvas(kW, kH);
    // The shipped chrome.
    FreeAllDbs();
    const std::filesystem::path colours = dir() / "main.db";
    std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) / "dravik/res/main/main.db",
                               colours);
    OpenDataBase(colours.string().c_str());
    // Each graph with its bounds' top left at the pixel, at the scale.
    auto place = [&](const Graph* g, int px, double scale, PointValue shift = {0, 0}) {
        const RectValue b = GetGraphBounds(g);
        DrawGraph(canvas.px, g, MakePoint(0, 0),
                  MakePoint(px / scale - b.x + shift.x, 10 / scale - b.y + shift.y), 0, scale, 2,
                  -1);
        return MakePoint(px / scale - b.x, 10 / scale - b.y);
    };
    Snapper* alone = New("CDRack");
    ASSERT_NE(alone, nullptr);
    Graph* icon = SlotOf<Graph* (*)(Snapper*)>(alone, kStdToolboxShape)(alone);
    ASSERT_NE(icon, nullptr);
    place(icon, 10, 100);
    DeleteGraph(icon);
    Snapper* rack = New("CDRack");
    ReshapeObj(rack);
    constexpr double kScale = 380;
    const PointValue at = place(GetObjGraph(rack), parts[1] + 10, kScale);
    SnapperClass* discClass = DiscClass();
    ASSERT_NE(discClass, nullptr);
    const struct {
        EnumSym line;
        double along;
    } discs[] = {
        {&DravikZname::CDLine1, 0}, {&DravikZname::CDLine1, 1}, {&DravikZname::CDLine3, 0.5}};
    for (const auto& on : discs) {
        Snapper* disc = Make(discClass, 0, 0, 0, 4);
        ReshapeObj(disc);
        const LineValue l = GetAttachLineData(FindAttach(rack, on.line));
        const PointValue foot = GetSnapPos(disc, &zn::up);
        DrawGraph(canvas.px, GetObjGraph(disc), MakePoint(0, 0),
                  MakePoint(at.x + l.p1.x + on.along * (l.p2.x - l.p1.x) - foot.x,
                            at.y + l.p1.y + on.along * (l.p2.y - l.p1.y) - foot.y),
                  0, kScale, 2, -1);
    }
    Snapper* d = Drawer("DrawerT2C1H36");
    PutRealProp(d, &zcs::width, 0.439);
    PutProp(d, &DravikProp::IsOpenDrawer, 1);
    ReshapeObj(d);
    const PointValue drawer = place(GetObjGraph(d), parts[2] + 20, 180);
    Snapper* inDrawer = New("CDRack");
    PutRealProp(inDrawer, &zp::z, GetRealPropOrZero(d, &zcs::height) - 0.013);
    ReshapeObj(inDrawer);
    const PointValue c = GetAttachPos(d, &zn::center);
    DrawGraph(canvas.px, GetObjGraph(inDrawer), MakePoint(0, 0),
              MakePoint(drawer.x + c.x, drawer.y + c.y), 0, 180, 2, -1);
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    // Ink in each part.
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    for (int part = 0; part < 3; ++part) {
        int ink = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = parts[part]; x < parts[part + 1]; ++x)
                ink += capture.pixels[size_t(y) * kW + x] != 0xFFFFFF;
        EXPECT_GT(ink, 300) << part;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/cdrack25d.bmp"));
}

TEST_F(Q5Drawer, KeysCarryTheBayWidthAndTheFrameExceptForThePralveLine)
{
    const struct Case {
        const char* klass;
        double width;
        const char* article;
    } cases[] = {
        {"DrawerH18", 0.249, "493.027.18"},
        {"DrawerT2C3H36", 0.629, "494.065.23"},
        {"DrawerPralveC1H18", 0.439, "495.046.11"},
        {"DrawerH18", 0.439, nullptr},  // W46Chrome has no row here
    };
    for (const Case& c : cases) {
        Snapper* d = Drawer(c.klass);
        ASSERT_NE(d, nullptr);
        PutRealProp(d, &zcs::width, c.width);
        const std::vector<std::string> got = Articles(d, nullptr);
        if (c.article)
            EXPECT_EQ(got, std::vector<std::string> {c.article}) << c.klass;
        else
            EXPECT_TRUE(got.empty()) << c.klass;
    }
}

}  // namespace

namespace {

TEST_F(Q5Drawer, TheCDContainerTakesItsSectionsColourAndCarriesItsDiscsOut)
{
    Snapper* c = Drawer("CDContainer");
    ASSERT_NE(c, nullptr);
    // Runners from 0.158 to 0.183 below the top, the tray from 0.023 down to their bottom.
    const LineValue line1 = GetAttachLinePos(c, &DravikZname::CDLine1);
    EXPECT_NEAR(line1.p1.x, 0.439 / 4 + k * 0.0105, kTol);
    EXPECT_NEAR(line1.p1.y, 0.16 + k * 0.0105, kTol);
    EXPECT_NEAR(GetSnapPos(c, &zn::left).y, 0.183, kTol);
    Snapper* bay = Bay(0, 0.46, 0.383);
    DravikQ5PutStdColor(bay, &DravikProp::FrameColor, "Clear");
    EXPECT_EQ(DravikQ5DrawerHasValidWidth(c, bay, 0.46), 1);
    EXPECT_STREQ(DravikQ5ColourName(c, &DravikProp::FrameColor), "Clear");
    EXPECT_EQ(DravikQ5DrawerHasValidWidth(c, bay, 0.65), 0);
    EXPECT_EQ(Articles(c, nullptr), std::vector<std::string> {"493.046.51"});

    InsertInView(view_, c, MakePoint(1, 1), 0);
    ReshapeObj(c);
    // A disc on each line.
    SnapperClass* discClass =
        NewSnapperClass("DravikQ5", "TestDrawerDisc", Class("VerticalAcc"), nullptr, nullptr);
    std::vector<Snapper*> discs;
    for (EnumSym name : {&DravikZname::CDLine1, &DravikZname::CDLine2}) {
        Snapper* disc = Make(discClass, 0, 0);
        Snap* s = NewSnap(
            "DravikQ5", static_cast<SnapClass*>(LookupClass("DravikQ5", "BasicSnapClass")), nullptr,
            MakePoint(0, 0), 3.141592653589793 / 2, &DravikSnap::CompactDisc25D, &zn::center);
        PutObjSnaps(disc, s);
        const LineValue l = GetAttachLineGlobal(FindAttach(c, name));
        InsertInView(view_, disc, MakePoint((l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2), 0);
        // Standing on the line as a snapped disc does: its snap facing the line.
        Attach* on = FindAttach(c, name);
        ConnectBoth(disc, c, GetAttachLineAngle(on) + 3.141592653589793, GetAttachZGroup(on));
        discs.push_back(disc);
    }
    const PointValue at0 = discs[0]->p, at1 = discs[1]->p;
    auto click = SlotOf<void (*)(Snapper*, PointValue)>(c, kStdClick2);
    const double pull = 0.7 * 0.383;
    for (int32_t open : {1, 0}) {
        SCOPED_TRACE(open);
        click(c, MakePoint(1.1, 1.1));
        const double dy = open ? pull : 0;
        EXPECT_NEAR(discs[0]->p.x, at0.x + k * dy, 1e-9);
        EXPECT_NEAR(discs[0]->p.y, at0.y + k * dy, 1e-9);
        EXPECT_NEAR(discs[1]->p.x, at1.x + k * dy, 1e-9);
        EXPECT_NEAR(discs[1]->p.y, at1.y + k * dy, 1e-9);
        EXPECT_NEAR(GetAttachLineGlobal(FindAttach(c, &DravikZname::CDLine2)).p1.y,
                    1 + 0.16 + k * (0.0105 + dy), 1e-9);
        EXPECT_EQ(GetPropOrNil(c, &DravikProp::Extra2d) != 0, open != 0);
    }
}

// A CD of the free-standing series let go on a container's disc line stands in the tray: its
// drawn box lies inside the tray's, with its foot on the line, pushed in and pulled out.
TEST_F(Q5Drawer, ACDOnTheContainersLineStandsInTheTray)
{
    SnapperClass* cdClass = DiscClass();
    ASSERT_NE(cdClass, nullptr);
    for (int32_t open : {0, 1}) {
        SCOPED_TRACE(open);
        Snapper* c = Drawer("CDContainer");
        ASSERT_NE(c, nullptr);
        PutProp(c, &DravikProp::IsOpenDrawer, open);
        InsertInView(view_, c, MakePoint(1, 1), 0);
        ReshapeObj(c);
        const RectValue tray = GetGraphBounds(GetObjGraph2(c));
        Attach* line = FindAttach(c, &DravikZname::CDLine1);
        const LineValue l = GetAttachLineGlobal(line);
        const PointValue at = MakePoint((l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2);
        Snapper* cd = Make(cdClass, at.x, at.y, 0, 4);
        ReshapeObj(cd);
        const double angle = GetAttachLineAngle(line);
        const SnapAngle placement {FindSnap(cd, &zn::down), angle, line, at};
        ASSERT_NE(SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(cd, kStdDoSnap)(
                      cd, at, &placement),
                  0);
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(cd, placement.snap, line, at.x, at.y, angle, &p, &rot);
        SetObjPos(cd, p.x, p.y);
        SetObjRot(cd, rot);
        EXPECT_EQ(GetPropOrNil(cd, &DravikProp::CDState), 4);
        EXPECT_NEAR(std::sin(rot), 0, 1e-9);
        const RectValue box = GetGraphBounds(GetObjGraph(cd));
        // In the container's frame: drawing y grows downward.
        const double x0 = p.x - 1 + box.x, y0 = p.y - 1 + box.y;
        EXPECT_GE(x0, tray.x);
        EXPECT_LE(x0 + box.width, tray.x + tray.width);
        EXPECT_GE(y0, tray.y);
        EXPECT_LE(y0 + box.height, tray.y + tray.height + 1e-6);
        // The disc's foot is on the line.
        EXPECT_NEAR(y0 + box.height, at.y - 1 + 0.4596194077712559 * 0.01, 1e-6);
        // Drawn over the tray's floor, under its front and side walls.
        ConnectSnap(cd, c, placement.snap, GetAttachZGroup(line));
        const int32_t next = DravikQ5CDContainerStackLayers(c, 10);
        EXPECT_GT(GetObjLayer2(cd), 9);
        EXPECT_LT(GetObjLayer2(cd), next - 1);
    }
}

// A hanging file of the free-standing series in a Pralve filing drawer: it hangs on the drawer's
// folder line (a filing frame finds no place there), goes out and back with the drawer and is
// drawn over the box and under the front.
TEST_F(Q5Drawer, APralveFilingDrawerCarriesItsHangingFileOutAndBack)
{
    SnapperClass* fileClass = PavonexClass("HangMap");
    ASSERT_NE(fileClass, nullptr);
    Snapper* d = Drawer("FilingDrawerPralveC1H36");
    ASSERT_NE(d, nullptr);
    InsertInView(view_, d, MakePoint(1, 1), 0);
    ReshapeObj(d);
    Attach* line = FindAttach(d, &DravikZname::HangMapVer);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(GetAttachSnapType(FindAttach(d, &zn::center)), nullptr) << "a frame fits in it";
    const LineValue l = GetAttachLineGlobal(line);
    Snapper* file = Make(fileClass, 0, 0);
    ReshapeObj(file);
    ASSERT_TRUE(SnapOnLine(view_, file, &zn::center, d, &DravikZname::HangMapVer))
        << "the hanging file refuses the drawer's folder line";

    // Out by 0.7 of the depth, drawn 0.4596 of that right and down, then back.
    const PointValue at0 = file->p;
    const struct Step {
        int32_t open;
        double dy;
    } steps[] = {{1, 0.7 * 0.383}, {0, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.open);
        SlotOf<void (*)(Snapper*, PointValue)>(d, kStdClick2)(d, MakePoint(1.1, 1.1));
        EXPECT_EQ(GetPropOrNil(d, &DravikProp::IsOpenDrawer), step.open);
        const double dy = step.dy;
        EXPECT_NEAR(file->p.x, at0.x + k * dy, 1e-9);
        EXPECT_NEAR(file->p.y, at0.y + k * dy, 1e-9);
        // Still on the line, which went out with the drawer.
        const LineValue now = GetAttachLineGlobal(FindAttach(d, &DravikZname::HangMapVer));
        EXPECT_NEAR(now.p1.y, l.p1.y + k * dy, 1e-9);
        EXPECT_EQ(GetSnapNameConnect(file, &zn::center), d);
    }
    const int32_t next = DravikQ5FilingDrawerPralveStackLayers(d, 10);
    auto layerOf = [&](EnumSym gid) {
        Graph* g = FindGraphById(GetObjGraph(d), gid);
        return g ? int32_t(g->layer2) : -1;
    };
    EXPECT_EQ(layerOf(&DravikGid::Drawer), 12);
    EXPECT_EQ(GetObjLayer2(file), 13);
    EXPECT_GT(layerOf(&DravikGid::Front), 13);
    EXPECT_EQ(next, layerOf(&DravikGid::InFront) + 1);
}

}  // namespace

namespace {

// A closed T2 drawer, an open plain drawer with the filing frame in it, an open CD container with
// two CDs and the plan piece of the open drawer as they draw themselves, compared with their
// reference by ImageMagick (q5_drawer_pictures).
TEST_F(Q5Drawer, TheElevationAndPlanPicturesOfClosedAndOpenDrawers)
{
    constexpr int kW = 520, kH = 140;
    MemCanvas canvas(kW, kH);
    auto draw = [&](Snapper* obj, double x) {
        ReshapeObj(obj);
        DrawGraph(canvas.px, GetObjGraph(obj), MakePoint(0, 0), MakePoint(x, 0.05), 0, 180, 2, -1);
    };
    Snapper* closed = Drawer("DrawerT2C3H18");
    ASSERT_NE(closed, nullptr);
    draw(closed, 0.05);
    Snapper* open = Drawer("DrawerH36");
    PutRealProp(open, &zcs::width, 0.439);
    PutProp(open, &DravikProp::IsOpenDrawer, 1);
    draw(open, 0.75);
    Snapper* acc = New("FilingAcc");
    ReshapeObj(acc);
    const PointValue c = GetAttachPos(open, &zn::center);
    DrawGraph(canvas.px, GetObjGraph(acc), MakePoint(0, 0), MakePoint(0.75 + c.x, 0.05 + c.y), 0,
              180, 2, -1);
    Snapper* cd = Drawer("CDContainer");
    PutProp(cd, &DravikProp::IsOpenDrawer, 1);
    draw(cd, 1.6);
    // A CD standing in the middle of each disc line, drawn as the container stacks it: over the
    // tray's floor, under its front and side walls.
    SnapperClass* discClass = DiscClass();
    ASSERT_NE(discClass, nullptr);
    for (EnumSym name : {&DravikZname::CDLine1, &DravikZname::CDLine2}) {
        Snapper* disc = Make(discClass, 0, 0, 0, 4);
        PutProp(disc, &DravikProp::CDState, 4);
        ReshapeObj(disc);
        const LineValue l = GetAttachLinePos(cd, name);
        const PointValue foot = GetSnapPos(disc, &zn::down);
        DrawGraph(
            canvas.px, GetObjGraph(disc), MakePoint(0, 0),
            MakePoint(1.6 + (l.p1.x + l.p2.x) / 2 - foot.x, 0.05 + (l.p1.y + l.p2.y) / 2 - foot.y),
            0, 180, 2, -1);
    }
    DrawGraph(canvas.px, GetObjGraphNode(cd, &DravikGid::InFront), MakePoint(0, 0),
              MakePoint(1.6, 0.05), 0, 180, 2, -1);
    Graph* plan = DravikQ5NewDrawerPlan(open);
    ASSERT_NE(plan, nullptr);
    DrawGraph(canvas.px, plan, MakePoint(0, 0), MakePoint(2.55, 0.05), 0, 180, 2, -1);
    DeleteGraph(plan);
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    // Each of the four shows ink.
    for (int part = 0; part < 4; ++part) {
        int ink = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = part * kW / 4; x < (part + 1) * kW / 4; ++x)
                ink += capture.pixels[size_t(y) * kW + x] != 0xFFFFFF;
        EXPECT_GT(ink, 300) << part;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/drawers25d.bmp"));
}

}  // namespace

namespace {

TEST_F(Q5Drawer, TheFilingDrawerTakesTheLastMatchingWidthUnderAWireShelfOnly)
{
    const struct Case {
        double shelf;
        const char* colour;
        double width;  // 0: no row
    } cases[] = {
        {0.46, "Chrome", 0.437},    // "02" sorts after "01"
        {0.6495, "Chrome", 0.626},  // 649.5 mm rounds up to 650; "10" sorts after "03"
        {0.6494, "Chrome", 0},     {0.65, "Clear", 0.627}, {0.85, "Chrome", 0}, {0.46, "", 0},
    };
    for (const Case& c : cases) {
        double w = -1;
        EXPECT_EQ(DravikQ5FilingDrawerWidth(c.shelf, c.colour, &w), c.width > 0 ? 1 : 0)
            << c.shelf << " " << c.colour;
        if (c.width > 0) {
            EXPECT_NEAR(w, c.width, 1e-12);
        }
    }
    for (const auto& [width, cm] : {std::pair<double, int32_t> {0.436, 43},
                                    {0.44, 43},
                                    {0.437, 43},
                                    {0.626, 63},
                                    {1.016, 102}})
        EXPECT_EQ(DravikQ5FilingDrawerKeyCm(width), cm) << width;

    SnapperClass* klass = Class("FDrawer");
    ASSERT_NE(klass, nullptr);
    struct Slot {
        SnapperMethod* slots;
        SnapperMethod dontSnap;
        ~Slot() { slots[48] = dontSnap; }
    } kept {ClassSlots(klass), ClassSlots(klass)[48]};
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    for (const char* carrier : {"WireShelf", "MetalShelf"}) {
        Drive drive;
        gDrive = &drive;
        Snapper* shelf = New(carrier);
        ASSERT_NE(shelf, nullptr) << carrier;
        PutRealProp(shelf, &zcs::width, 0.65);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Clear");
        ReshapeObj(shelf);
        InsertInView(view_, shelf, MakePoint(1, 1), 0);
        Snapper* f = New("FDrawer");
        ReshapeObj(f);
        const SnapAngle placement {FindSnap(f, &zn::center), 0, FindAttach(shelf, &zn::center),
                                   TransformAttach(shelf, &zn::center)};
        DravikQ5SnapFDrawer(f, MakePoint(2, 2), &placement);
        const bool wire = std::string(carrier) == "WireShelf";
        EXPECT_EQ(drive.refused.empty(), wire) << carrier;
        // Under the wire shelf it takes the shelf's colour and the width of its row.
        EXPECT_NEAR(Real(f, &zcs::width), wire ? 0.627 : 0.241, 1e-12) << carrier;
        EXPECT_STREQ(DravikQ5ColourName(f, &DravikProp::FrameColor), wire ? "Clear" : "Chrome");
        gDrive = nullptr;
    }
}

}  // namespace
