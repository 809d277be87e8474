// The straight cabinets and the cabinet lights: their snaps and attaches before and after a
// reshape, where they land when dropped, the total height read back from a drawing, their article
// lines, the lights they hand to the scene and their 3D bodies.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/basic/seq.h"
#include "kernel/basic/units.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/join.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/dbms/dbms.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/cabinets/lights.h"
#include "std/kitchen/init.h"
#include "std/kitchen/symbols.h"
#include "std/wall/init.h"
#include "std/wall/wallsyms.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/std/kitchen/kitchenfixture.h"
#include "tests/std/kitchen/meshkit.h"
#include "tests/support/files_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace t3dtest;
using namespace kitchentest;
constexpr double kPi = 3.141592653589793;

using Cabinets = KitchenTest;

struct Named {
    std::string name;
    double x, y;
};
std::vector<Named> SnapsOf(Snapper* obj)
{
    std::vector<Named> out;
    for (Snap* s = obj->snap; s; s = s->next) {
        const char* name = FindEnumName(GetSnapName(s));
        out.push_back({name ? name : "", s->p.x, s->p.y});
    }
    return out;
}
std::vector<std::string> AttachNames(Snapper* obj)
{
    std::vector<std::string> out;
    for (Attach* a = obj->attach; a; a = a->next) {
        const char* name = FindEnumName(GetAttachName(a));
        out.push_back(name ? name : "");
    }
    return out;
}

// Per kind: the snaps in order with their places, the number of attaches, the line attaches; a
// stretch to 0.8 wide moves them in place and keeps count and order, so connections survive.
TEST_F(Cabinets, SnapsAndAttachesKeepCountAndOrderThroughAReshape)
{
    const struct {
        const char* name;
        size_t snaps, attaches;
        double depth;
        std::vector<std::string> lines;
    } kinds[] = {
        {"Cabinet1",
         4,
         13,
         0.6,
         {"StdCommonKitchen:zname(CabinetBack)", "StdCommonKitchen:zname(WallCabinetBack)"}},
        {"WallCabinet1", 4, 12, 0.33, {"StdCommonKitchen:zname(WallCabinetFront)"}},
        {"TallCabinet1", 6, 14, 0.6, {"StdCommonKitchen:zname(CabinetBack)"}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        Snapper* c = Put(k.name);
        ASSERT_NE(c, nullptr);
        const std::vector<std::string> before = AttachNames(c);
        EXPECT_EQ(before.size(), k.attaches);
        std::vector<std::string> lines;
        for (Attach* a = c->attach; a; a = a->next)
            if (IsAttachLine(a)) lines.push_back(FindEnumName(GetAttachName(a)));
        EXPECT_EQ(lines, k.lines);
        std::vector<Snap*> snapsBefore;
        for (Snap* s = c->snap; s; s = s->next) snapsBefore.push_back(s);
        ASSERT_EQ(snapsBefore.size(), k.snaps);
        const std::vector<Named> a = SnapsOf(c);
        EXPECT_NEAR(a[1].x, 0.6, 1e-9);
        EXPECT_NEAR(a[1].y, 0.1, 1e-9);
        EXPECT_NEAR(a[2].x, 0.3, 1e-9);
        EXPECT_NEAR(a[3].y, k.depth, 1e-9);
        PutRealProp(c, &zcs::width, 0.8);
        CabinetUpdateStateChange(c);
        ReshapeObj(c);
        std::vector<Snap*> snapsAfter;
        for (Snap* s = c->snap; s; s = s->next) snapsAfter.push_back(s);
        EXPECT_EQ(snapsAfter, snapsBefore) << "the snaps were made anew";
        EXPECT_EQ(AttachNames(c), before);
        const std::vector<Named> b = SnapsOf(c);
        EXPECT_NEAR(b[1].x, 0.8, 1e-9);
        EXPECT_NEAR(b[2].x, 0.4, 1e-9);
        if (k.snaps == 6) {
            EXPECT_NEAR(b[5].x, 0.8, 1e-9);
        }
        EXPECT_NEAR(GetRealProp(c, &zap::UpThick), 0.4, 1e-12);
        EXPECT_NEAR(GetRealProp(c, &zap::DownThick), 0.4, 1e-12);
    }
}

// The seventeen classes, each with its size, base kind and fronts.
TEST_F(Cabinets, SeventeenClassesWithTheirSizes)
{
    const struct {
        const char* name;
        double w, d, h, z;
        int kind;  // 0 floor, 1 wall, 2 tall
    } rows[] = {
        {"Cabinet1", 0.6, 0.6, 0.87, 0, 0},         {"Cabinet11", 0.8, 0.6, 0.87, 0, 0},
        {"Cabinet21", 0.6, 0.6, 0.87, 0, 0},        {"Cabinet4", 0.6, 0.6, 0.87, 0, 0},
        {"WallCabinet1", 0.6, 0.33, 0.86, 1.84, 1}, {"WallCabinet5", 0.6, 0.33, 0.86, 0, 1},
        {"TallCabinet2", 0.6, 0.6, 2.7, 0, 2},      {"TallCabinet5", 0.6, 0.6, 2.7, 0, 2},
    };
    const char* const* names = nullptr;
    ASSERT_EQ(GetStraightCabinetNames(&names), 17);
    for (int i = 0; i < 17; i++) EXPECT_NE(GetClass(kKitchen, names[i]), nullptr) << names[i];
    for (const auto& r : rows) {
        Snapper* c = Put(r.name);
        ASSERT_NE(c, nullptr);
        EXPECT_NEAR(GetRealProp(c, &zcs::width), r.w, 1e-12) << r.name;
        EXPECT_NEAR(GetRealProp(c, &zcs::depth), r.d, 1e-12) << r.name;
        EXPECT_NEAR(GetRealProp(c, &zcs::height), r.h, 1e-12) << r.name;
        EXPECT_NEAR(GetRealPropOrZero(c, &zp::z), r.z, 1e-12) << r.name;
        EXPECT_EQ(IsCabinetBase(c), r.kind == 0) << r.name;
        EXPECT_EQ(IsWallCabinetBase(c), r.kind == 1) << r.name;
        EXPECT_EQ(IsTallCabinetBase(c), r.kind == 2) << r.name;
    }
}

double gSurface = 0;

// Floor cabinets stand on the floor or the surface under them; a wall cabinet's top hangs at the
// total height above either; one read from a drawing without the total takes z + height.
TEST_F(Cabinets, DropsStandOnTheFloorOrHangAtTheTotalHeight)
{
    const struct {
        const char* name;
        double surface, total, height, z;
    } cases[] = {
        {"Cabinet1", 0, 0, 0.87, 0},
        {"Cabinet1", -0.15, 0, 0.87, 0.15},
        {"TallCabinet1", -0.15, 0, 2.7, 0.15},
        {"WallCabinet1", 0, 2.1, 0.7, 1.4},
        {"WallCabinet1", -0.15, 2.1, 0.7, 1.55},
        {"WallCabinet2", 0, 2.2, 0.7, 1.5},
    };
    for (const auto& c : cases) {
        gSurface = c.surface;
        SetSurfaceBelowHooks(SurfaceBelowHooks {[](Snapper*, PointValue) { return gSurface; }});
        Snapper* obj = Put(c.name);
        PutRealProp(obj, &zcs::height, c.height);
        if (c.total) PutRealProp(obj, &KitchenProp::WallCabinetTotalHeight, c.total);
        ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDrop)(obj, obj->p);
        EXPECT_NEAR(GetRealPropOrZero(obj, &zp::z), c.z, 1e-12) << c.name << " " << c.surface;
    }
    Snapper* read = Put("WallCabinet3");
    PutRealProp(read, &zp::z, 1.4);
    PutRealProp(read, &zcs::height, 0.7);
    ObjSlot<void (*)(Snapper*)>(read, kStdLoaded)(read);
    EXPECT_NEAR(GetRealProp(read, &KitchenProp::WallCabinetTotalHeight), 2.1, 1e-12);
    PutRealProp(read, &KitchenProp::WallCabinetTotalHeight, 2.4);
    ObjSlot<void (*)(Snapper*)>(read, kStdLoaded)(read);
    EXPECT_NEAR(GetRealProp(read, &KitchenProp::WallCabinetTotalHeight), 2.4, 1e-12);
}

// Floor cabinets offered to the back line of a row: each slides to the nearest free place; on a
// full line it is not snapped; a tall cabinet does not see the floor cabinets there.
TEST_F(Cabinets, CabinetsSlideToAFreePlaceAlongTheBackLine)
{
    Snapper* row = Put("Cabinet1");
    PutRealProp(row, &zcs::width, 1.8);
    CabinetUpdateStateChange(row);
    ReshapeObj(row);
    Attach* back = FindAttach(row, &KitchenZname::CabinetBack);
    ASSERT_NE(back, nullptr);
    auto offer = [&](Snapper* obj, double x) {
        const SnapAngle placement {FindSnap(obj, &zn::up), kPi, back, MakePoint(x, 0)};
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, kStdDoSnap)(obj, MakePoint(x, 0), &placement);
        EndAnimation(obj);
        if (snapped) ConnectSnap(obj, row, FindSnap(obj, &zn::up), GetAttachZGroup(back));
        return snapped;
    };
    std::vector<double> xs;
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        Snapper* c = Put("Cabinet1", 0.9, 2);
        ASSERT_EQ(offer(c, 0.9), 1);
        for (double x : xs) EXPECT_GE(std::fabs(c->p.x - x), 0.6 - 1e-6);
        xs.push_back(c->p.x);
    }
    EXPECT_EQ(offer(Put("Cabinet2", 0.9, 2), 0.9), 0) << "the line is full";
    EXPECT_EQ(offer(Put("TallCabinet1", 0.9, 2), 0.9), 1)
        << "the tall cabinet sees no floor cabinet";
}

// A run at a wall: the cabinets' backs stand on the wall's face and their sides on each other.
// The run is one group, the wall another: selecting, copying or deleting either leaves the other.
TEST_F(Cabinets, ARunAtAWallIsAGroupOfItsOwn)
{
    InitStdCommonWall();
    RegisterWallClasses();
    RegisterWallSymbols();
    auto* wallClass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    ASSERT_NE(wallClass, nullptr);
    Snapper* wall = Place(wallClass, 0, 0, 0, 2);
    PutRealProp(wall, &zcs::width, 4);
    PutRealProp(wall, &zcs::depth, 0.2);
    ReshapeObj(wall);
    Attach* face = FindAttach(wall, &StdWallZname::upLine);
    ASSERT_NE(face, nullptr);
    Snapper* a = Put("Cabinet1", 1, -0.5);
    Snapper* b = Put("Cabinet1", 1.6, -0.5);
    ConnectSnap(a, wall, FindSnap(a, &zn::up), GetAttachZGroup(face));
    ConnectSnap(b, wall, FindSnap(b, &zn::up), GetAttachZGroup(face));
    ConnectSnap(b, a, FindSnap(b, &zn::left), GetAttachZGroup(FindAttach(a, &zn::right)));
    ASSERT_EQ(GetSnapNameConnect(a, &zn::up), wall);
    ASSERT_EQ(GetSnapNameConnect(b, &zn::left), a);
    auto members = [](Snapper* obj) {
        pseq* set = GetGroupSet(obj, 1, 0);
        std::vector<Snapper*> out;
        for (int i = set->first; i <= set->last; ++i)
            out.push_back(static_cast<Snapper*>(set->cells[i]));
        DeleteSeq(set);
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<Snapper*> run {a, b};
    std::sort(run.begin(), run.end());
    EXPECT_EQ(members(a), run);
    EXPECT_EQ(members(b), run);
    EXPECT_EQ(members(wall), std::vector<Snapper*> {wall});
    EXPECT_EQ(IsInConnectedSet(a, wall), 0);
    EXPECT_NE(IsInConnectedSet(a, b), 0);
}

// A cabinet offered on a wall's face beside one standing there: with the pointer 0.79 m from the
// other's middle (its side 0.19 m short) it closes the gap and joins it; 1.3 m off, out of the
// snapping distance of the other's side, it stays where it was offered.
TEST_F(Cabinets, ACabinetShortOfOneOnAWallsFaceJoinsItWithinTheSnappingDistance)
{
    InitStdCommonWall();
    RegisterWallClasses();
    RegisterWallSymbols();
    auto* wallClass = static_cast<SnapperClass*>(GetClass("StdCommonWall", "Wall"));
    ASSERT_NE(wallClass, nullptr);
    Snapper* wall = Place(wallClass, 0, 0, 0, 2);
    PutRealProp(wall, &zcs::width, 4);
    PutRealProp(wall, &zcs::depth, 0.2);
    ReshapeObj(wall);
    Attach* face = FindAttach(wall, &StdWallZname::upLine);
    ASSERT_NE(face, nullptr);
    // Turned to the room (y below 0), its back's middle at (1, 0) on the face.
    Snapper* a = Put("Cabinet1", 1.3, 0, kPi);
    CabinetUpdateStateChange(a);
    ConnectSnap(a, wall, FindSnap(a, &zn::up), GetAttachZGroup(face));
    ASSERT_EQ(GetSnapNameConnect(a, &zn::up), wall);
    auto offer = [&](double x) {
        Snapper* c = Put("Cabinet1", x + 0.3, -2, kPi);
        const SnapAngle placement {FindSnap(c, &zn::up), GetAttachLineAngle(face), face,
                                   MakePoint(x, 0)};
        BeginAnimation_1(c, MakePoint(0, 0), 0);
        const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            c, kStdDoSnap)(c, MakePoint(x, -0.3), &placement);
        EndAnimation(c);
        EXPECT_EQ(snapped, 1) << "not on the face, offered at " << x;
        const PointValue back = GetSnapGlobalPos(c, &zn::up);
        EXPECT_NEAR(back.y, 0, 1e-6) << "its back off the face";
        const double at = back.x;
        return at;
    };
    EXPECT_NEAR(offer(1.79), 1.6, 1e-6) << "not joined to the one on the face";
    EXPECT_NEAR(offer(2.3), 2.3, 0.011) << "pulled to the one on the face";
}

// A cabinet offered on a back line where another cabinet (one at another wall, round a corner)
// stands in the way, not on that line: it slides along the line clear of it, or where no place
// is clear it is refused; a wall cabinet hangs over a floor cabinet as before.
TEST_F(Cabinets, CabinetsSlideClearOfOthersNotOnTheLine)
{
    auto rowAt = [&](double y) {
        Snapper* row = Put("Cabinet1", 0, y);
        PutRealProp(row, &zcs::width, 1.8);
        CabinetUpdateStateChange(row);
        ReshapeObj(row);
        return FindAttach(row, &KitchenZname::CabinetBack);
    };
    auto offer = [&](Snapper* obj, Attach* back, double x) {
        const double y = back->obj->p.y;
        const SnapAngle placement {FindSnap(obj, &zn::up), 3 * kPi / 2, back, MakePoint(x, y)};
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, kStdDoSnap)(obj, MakePoint(x, y - 0.3), &placement);
        EndAnimation(obj);
        return snapped;
    };
    auto centre = [](Snapper* obj) {
        return TransformObjPos(
            obj, MakePoint(GetRealProp(obj, &zcs::width) / 2, GetRealProp(obj, &zcs::depth) / 2));
    };
    Attach* back = rowAt(0);
    ASSERT_NE(back, nullptr);
    // Behind the row's back, across x 0.9 .. 1.5 and y -0.6 .. 0.
    Put("Cabinet1", 0.9, -0.6);
    Snapper* c = Put("Cabinet1", 1.2, -2);
    ASSERT_EQ(offer(c, back, 1.2), 1);
    const PointValue at = centre(c);
    EXPECT_NEAR(at.y, -0.3, 1e-6) << "not at the back line";
    EXPECT_GE(std::fabs(at.x - 1.2), 0.6 - 0.011) << "over the one in the way, at " << at.x;
    EXPECT_LE(std::fabs(at.x - 1.2), 0.6 + 0.03) << "not the nearest clear place, at " << at.x;
    // Now 0.3 m are left clear along the line: no place.
    EXPECT_EQ(offer(Put("Cabinet1", 1.2, -2), back, 1.2), 0) << "stood over another one";
}

// Cabinets side by side: after a state change the back lines of the row (and the wall cabinets'
// fronts) are one line from the first cabinet's left to the last one's right.
TEST_F(Cabinets, TheBackLinesOfARowJoinIntoOne)
{
    const struct {
        const char* name;
        EnumSym line;
        double depth;
    } kinds[] = {{"Cabinet1", &KitchenZname::CabinetBack, 0},
                 {"WallCabinet1", &KitchenZname::WallCabinetFront, 0.33}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        Snapper* a = Put(k.name, 0, 0);
        Snapper* b = Put(k.name, 0.6, 0);
        Attach* right = FindAttach(a, &zn::right);
        ConnectSnap(b, a, FindSnap(b, &zn::left), GetAttachZGroup(right));
        CabinetUpdateStateChange(b);
        Attach* la = FindAttach(a, k.line);
        Attach* lb = FindAttach(b, k.line);
        ASSERT_NE(la, nullptr);
        ASSERT_NE(lb, nullptr);
        EXPECT_TRUE(GetJoinedNext(la) == lb || GetJoinedNext(lb) == la)
            << "the lines are not joined";
        const LineValue chain = JoinedAttachLineGlobal(la);
        EXPECT_NEAR(std::min(chain.p1.x, chain.p2.x), 0, 1e-9);
        EXPECT_NEAR(std::max(chain.p1.x, chain.p2.x), 1.2, 1e-9);
        EXPECT_NEAR(chain.p1.y, k.depth, 1e-9);
        EXPECT_NEAR(GetRealProp(b, &zap::UpThick), 0.3, 1e-12);
    }
}

// Spots offered to the same place of a wall cabinet's front slide apart, centres at least 0.1
// apart, and hang at the cabinet's underside; on a full front one more is not snapped; a light
// bar does not see the spots.
TEST_F(Cabinets, SpotsSlideApartOnTheFrontAndHangUnderTheCabinet)
{
    Snapper* wall = Put("WallCabinet1", 0, 0);
    Attach* front = FindAttach(wall, &KitchenZname::WallCabinetFront);
    ASSERT_NE(front, nullptr);
    auto offer = [&](Snapper* obj, EnumSym snap) {
        const SnapAngle placement {FindSnap(obj, snap), 3 * kPi / 2, front, MakePoint(0.3, 0.33)};
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, kStdDoSnap)(obj, MakePoint(0.3, 0.33), &placement);
        EndAnimation(obj);
        if (snapped) ConnectSnap(obj, wall, FindSnap(obj, snap), GetAttachZGroup(front));
        return snapped;
    };
    std::vector<double> xs;
    {
        // Carried near the front, as a drag carries it, the spot finds the front line.
        Snapper* near = Put("CabinetSpot", 0.3, 0.25);
        BeginAnimation_1(near, MakePoint(0, 0), 0);
        const AttachMatch m = FindSnapAttach(near, MakePoint(0.3, 0.25));
        EndAnimation(near);
        EXPECT_EQ(m.attach, front) << "the spot does not find the wall cabinet's front";
    }
    // Five places a spot's width apart from the wanted one fit between the front's ends.
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        Snapper* spot = Put("CabinetSpot", 0.3, 1);
        ASSERT_EQ(offer(spot, &zn::center), 1);
        for (double x : xs) EXPECT_GE(std::fabs(spot->p.x - x), 0.1 - 1e-6);
        EXPECT_NEAR(GetRealProp(spot, &zp::z), -1.84, 1e-12);
        xs.push_back(spot->p.x);
    }
    EXPECT_EQ(offer(Put("CabinetSpot", 0.3, 1), &zn::center), 0) << "the front is full";
    EXPECT_EQ(offer(Put("CabinetArmature", 0.3, 1), &zn::down), 1);
    EXPECT_EQ(ObjSlot<intptr_t (*)(Snapper*, Snap*)>(wall, kStdStretchable)(wall, nullptr), 0)
        << "a cabinet carrying lights was stretchable";
}

using CabinetParts = KitchenPartsTest;

// One line per cabinet with its size; equal cabinets merge; the door cabinet is the common
// component, every other kind (the drawer cabinets, each wall and tall cabinet, the sink, the
// hob, the appliances and the two lights) one of its own.
TEST_F(CabinetParts, ArticleLinesByComponentWithTheSizeNote)
{
    Snapper* a = Put("Cabinet1");
    Snapper* b = Put("Cabinet3");
    Snapper* wide = Put("Cabinet1");
    PutRealProp(wide, &zcs::width, 0.8);
    char w[30], w8[30], d[30], h[30], wd[30], wh[30];
    FormatDistUnit(w, 30, 0.6, 0);
    FormatDistUnit(w8, 30, 0.8, 0);
    FormatDistUnit(d, 30, 0.6, 0);
    FormatDistUnit(h, 30, 0.87, 1);
    FormatDistUnit(wd, 30, 0.33, 0);
    FormatDistUnit(wh, 30, 0.86, 1);
    const std::string base = std::string(w) + "x" + d + "x" + h;
    const auto got =
        Parts({a, b, wide, Put("Cabinet2"), Put("Cabinet11"), Put("Cabinet21"), Put("WallCabinet1"),
               Put("WallCabinet3"), Put("TallCabinet1"), Put("CabinetSpot"), Put("CabinetSpot"),
               Put("CabinetArmature"), Put("Refrigerator"), Put("Dishwasher")});
    char th[30];
    FormatDistUnit(th, 30, 2.7, 1);
    const std::map<std::string, double> want = {
        {"KitchenCabinet|" + base, 1},
        {"Cabinet3|" + base, 1},
        {"Cabinet2|" + base, 1},
        {"KitchenCabinet|" + std::string(w8) + "x" + d + "x" + h, 1},
        {"Cabinet11|" + std::string(w8) + "x" + d + "x" + h, 1},
        {"Cabinet21|" + base, 1},
        {"WallCabinet1|" + std::string(w) + "x" + wd + "x" + wh, 1},
        {"WallCabinet3|" + std::string(w) + "x" + wd + "x" + wh, 1},
        {"TallCabinet1|" + std::string(w) + "x" + d + "x" + th, 1},
        {"CabinetSpot|", 2},
        {"CabinetArmature|", 1},
        {"Refrigerator|" + std::string(w) + "x" + d + "x" + th, 1},
        {"Dishwasher|" + base, 1},
    };
    EXPECT_EQ(got, want);
}

// A kind chosen for a cabinet other than its class's reaches its article line in the Material
// dialog's words, with both kinds of the front; a cabinet left as its article is, a front it does
// not show (no doors, an open or a hob cabinet) and a kind given back its class's value name
// nothing. Equal cabinets with other kinds are lines of their own under the same component.
TEST_F(CabinetParts, ChosenDoorAndHandleKindsAreNamedAfterTheSize)
{
    char w[30], d[30], h[30];
    FormatDistUnit(w, 30, 0.6, 0);
    FormatDistUnit(d, 30, 0.6, 0);
    FormatDistUnit(h, 30, 0.87, 1);
    const std::string base = std::string(w) + "x" + d + "x" + h;
    auto with = [&](const char* name, intptr_t door, intptr_t handle) {
        Snapper* c = Put(name);
        if (door >= 0) PutProp(c, &StdCommonProp::DoorType, door);
        if (handle >= 0) PutProp(c, &KitchenProp::HandleType, handle);
        return c;
    };
    const auto got =
        Parts({with("Cabinet1", 3, 2), with("Cabinet1", 3, 2), with("Cabinet1", -1, -1),
               with("Cabinet1", 1, 3), with("Cabinet1", 2, -1), with("Cabinet1", -1, 0),
               with("Cabinet2", 3, -1), with("Cabinet3", -1, 2), with("Cabinet4", 3, 2),
               with("Cabinet21", 3, 2), with("Cabinet2", -1, 1)});
    const std::map<std::string, double> want = {
        {"KitchenCabinet|" + base + ", Doors: Framed, Handles: Knob", 2},
        {"KitchenCabinet|" + base, 2},
        {"KitchenCabinet|" + base + ", Doors: Glass, Handles: Bar", 1},
        {"KitchenCabinet|" + base + ", Doors: Plain, Handles: None", 1},
        {"Cabinet2|" + base, 1},
        {"Cabinet3|" + base + ", Doors: Plain, Handles: Knob", 1},
        {"Cabinet4|" + base, 1},
        {"Cabinet21|" + base, 1},
        {"Cabinet2|" + base + ", Handles: Plain", 1},
    };
    EXPECT_EQ(got, want);
}

// A component's description as the English calculation shows it: a text that names a key of the
// standard package's texts reads as that key's English text.
static std::string ShippedEnglish(const std::string& description)
{
    if (description.empty() || description[0] != '@') return description;
    std::ifstream in(ZR_SHIPPED_HOME "/std/res/common/zr.res", std::ios::binary);
    const std::string texts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "\n" + description.substr(1) + " ";
    const size_t at = texts.find(key);
    if (at == std::string::npos) return description;
    const size_t open = texts.find(":default \"", at);
    const size_t close = open == std::string::npos ? open : texts.find('"', open + 10);
    return close == std::string::npos ? description : texts.substr(open + 10, close - open - 10);
}

// Every kind of the page, the appliances and the corners (floor and wall) is listed under a
// component with its own article, description and price, and each article is in the catalogue
// the shipped price lists are made from, at the same price.
TEST_F(CabinetParts, EachKindIsAnArticleOfItsOwnInThePriceLists)
{
    const char* const* straight = nullptr;
    const int32_t count = GetStraightCabinetNames(&straight);
    std::vector<std::string> names(straight, straight + count);
    for (const char* n :
         {"Dishwasher", "Refrigerator", "InnerCornerCabinet1", "OuterCornerCabinet1",
          "InnerCornerCabinet3", "InnerWallCornerCabinet1", "InnerWallCornerCabinet3"})
        names.push_back(n);
    int32_t faults = 0;
    DBMSDatabase* db = DBMSOpenDb(ZR_SHIPPED_HOME "/std/res/common/db", &faults);
    DBMSDatabase* catalogue = DBMSOpenDb(ZR_SHIPPED_HOME "/dravik/res/main/price.db", &faults);
    ASSERT_TRUE(db && catalogue);
    EXPECT_EQ(faults, 0);
    const DBMSTable* components = DBMSFindTable(db, "StdComponents");
    const DBMSTable* prices = DBMSFindTable(db, "pricelist");
    const DBMSTable* list = DBMSFindTable(catalogue, "PriceList");
    ASSERT_TRUE(components && prices && list);
    std::map<std::string, std::string> articleOf, descriptionOf;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto lines = Parts({Put(name.c_str())});
        ASSERT_EQ(lines.size(), 1u);
        const std::string component =
            lines.begin()->first.substr(0, lines.begin()->first.find('|'));
        const DBMSTuple* row = DBMSFindTupleByKey(components, component.c_str());
        ASSERT_NE(row, nullptr) << component;
        const char *article = nullptr, *description = nullptr;
        ASSERT_TRUE(DBMSGetStr(components, row, "article", &article));
        ASSERT_TRUE(DBMSGetStr(components, row, "description", &description));
        articleOf[component] = article;
        descriptionOf[component] = ShippedEnglish(description);
        double price = 0, listed = 0;
        const DBMSTuple* own = DBMSFindTupleByKey(prices, component.c_str());
        ASSERT_NE(own, nullptr) << component;
        ASSERT_TRUE(DBMSGetFloat(prices, own, "price", &price));
        EXPECT_GT(price, 0) << component;
        const DBMSTuple* entry = DBMSFindTupleByKey(list, article);
        ASSERT_NE(entry, nullptr) << article << " is in no price list";
        ASSERT_TRUE(DBMSGetFloat(list, entry, "price", &listed));
        EXPECT_DOUBLE_EQ(listed, price) << article;
    }
    // The door, drawer, wall and tall cabinets and both kinds of corner are told apart.
    for (const char* c : {"KitchenCabinet", "Cabinet2", "WallCabinet1", "TallCabinet1",
                          "CornerCabinet", "WallCornerCabinet"})
        EXPECT_EQ(articleOf.count(c), 1u) << c;
    std::map<std::string, std::string> componentOf;
    for (const auto& [component, article] : articleOf)
        EXPECT_TRUE(componentOf.emplace(article, component).second)
            << component << " and " << componentOf[article] << " share " << article;
    EXPECT_NE(descriptionOf["Cabinet2"].find("drawers"), std::string::npos)
        << descriptionOf["Cabinet2"];
    EXPECT_NE(descriptionOf["KitchenCabinet"].find("door"), std::string::npos);
    EXPECT_NE(descriptionOf["WallCabinet1"].find("Wall"), std::string::npos);
    DBMSDeleteDb(db);
    DBMSDeleteDb(catalogue);
}

// The lights' arguments: the spot under a cabinet at 1.84 starts 1.81 above the floor with a cone
// of 120 degrees; the bar's two lights sit a quarter of its width either side of its centre
// along the bar, also when it is turned.
TEST_F(Cabinets, TheLightsSitUnderTheFittingAlongItsOwnFrame)
{
    Snapper* spot = Put("CabinetSpot", 1, 2);
    PutRealProp(spot, &zp::z, -1.84);
    CabinetLight l[2] = {};
    ASSERT_EQ(GetCabinetLights(spot, l, 2), 1);
    EXPECT_NEAR(l[0].x, 1, 1e-9);
    EXPECT_NEAR(l[0].y, 2, 1e-9);
    EXPECT_NEAR(l[0].z, -1.81, 1e-12);
    EXPECT_NEAR(l[0].tx, 1.05, 1e-9);
    EXPECT_NEAR(l[0].tz, 3.68, 1e-12);
    EXPECT_NEAR(l[0].cone, 120 * kPi / 180, 1e-12);
    EXPECT_NEAR(l[0].intensity, 0.4, 1e-12);
    for (double rot : {0.0, kPi / 2}) {
        SCOPED_TRACE(rot);
        Snapper* bar = Put("CabinetArmature", 3, 1, rot);
        PutRealProp(bar, &zp::z, -1.5);
        ASSERT_EQ(GetCabinetLights(bar, l, 2), 2);
        const PointValue c = TransformObjPos(bar, PointValue {0.555 / 2, 0.1});
        const double dx = std::cos(rot) * 0.555 / 4, dy = std::sin(rot) * 0.555 / 4;
        EXPECT_NEAR(l[0].x, c.x - dx, 1e-9);
        EXPECT_NEAR(l[0].y, c.y - dy, 1e-9);
        EXPECT_NEAR(l[1].x, c.x + dx, 1e-9);
        EXPECT_NEAR(l[1].y, c.y + dy, 1e-9);
        EXPECT_NEAR(l[1].z, -1.5, 1e-12);
        EXPECT_NEAR(l[1].tz, 3.0, 1e-12);
        EXPECT_NEAR(l[1].cone, 160 * kPi / 180, 1e-12);
        EXPECT_NEAR(l[1].intensity, 0.8, 1e-12);
    }
}

// ---- bodies ----

class Bodies : public Cabinets {
protected:
    void SetUp() override
    {
        Cabinets::SetUp();
        ResetSceneKit();
        UseRealKit();
        SetExportFaceting3D();
        std::filesystem::create_directories(kOut);
    }
    void TearDown() override
    {
        RemoveSceneKit();
        Cabinets::TearDown();
    }
    const std::filesystem::path kOut = std::filesystem::path(ZR_KITCHEN_ARTIFACTS) / "kitchen3d";
};

// Per class: the body over the plan outline from the underside to the top (the worktop 0.03
// above a floor cabinet, nothing of the sink standing on it), closed, and as large as its boxes
// worked out here: skirting set back by its height, carcass behind 0.019 fronts, worktop, fronts 3
// mm apart. Handles stand 0.02 out of the front only at a quality above 0.
TEST_F(Bodies, EachBodyFillsItsOutlineClosedWithTheVolumeOfItsBoxes)
{
    const double f = 0.019, g = 0.003, sk = 0.16;
    const struct {
        const char* name;
        double z, top, volume;
    } cases[] = {
        {"Cabinet1", 0, 0.9,
         0.6 * 0.44 * sk + 0.6 * 0.581 * 0.71 + 0.6 * 0.6 * 0.03 + (0.6 - g) * f * (0.71 - g)},
        {"Cabinet4", 0, 0.9, 0.6 * 0.6 * 0.87 + 0.6 * 0.6 * 0.03},
        {"WallCabinet5", 1.5, 2.36, 0.6 * 0.33 * 0.86},
        {"WallCabinet2", 1.84, 2.7, 0.6 * (0.33 - f) * 0.86 + 2 * (0.3 - g) * f * (0.86 - g)},
        {"TallCabinet1", 0, 2.7,
         0.6 * 0.44 * sk + 0.6 * 0.581 * 2.54 + (0.6 - g) * f * (2.22 - g) +
             (0.6 - g) * f * (0.32 - g)},
        // Two doors of 1.11 under the top door; the dishwasher's panel under its control strip.
        {"Refrigerator", 0, 2.7,
         0.6 * 0.44 * sk + 0.6 * 0.581 * 2.54 + 2 * (0.6 - g) * f * (1.11 - g) +
             (0.6 - g) * f * (0.32 - g)},
        {"Dishwasher", 0, 0.9,
         0.6 * 0.44 * sk + 0.6 * 0.581 * 0.71 + 0.6 * 0.6 * 0.03 +
             (0.6 - g) * f * (0.71 - 0.1 - g) + (0.6 - g) * f * (0.1 - g / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* obj = Put(c.name, 2, 3);
        PutRealProp(obj, &zp::z, c.z);
        const Mesh m = Export(obj, 0);
        EXPECT_TRUE(Watertight(m));
        EXPECT_NEAR(Volume(m), c.volume, 1e-6);
        const double d = GetRealProp(obj, &zcs::depth);
        EXPECT_NEAR(m.lo[0], 2, 1e-6);
        EXPECT_NEAR(m.hi[0], 2.6, 1e-6);
        EXPECT_NEAR(m.lo[1], 3, 1e-6);
        EXPECT_NEAR(m.hi[1], 3 + d, 1e-6);
        EXPECT_NEAR(m.lo[2], -c.top, 1e-6);
        EXPECT_NEAR(m.hi[2], -c.z, 1e-6);
        WriteFiles(kOut, c.name, m, c.volume);
    }
    // A turned cabinet's body turns with its outline; handles only at a quality above 0.
    Snapper* sink = Put("Cabinet11", 0, 0, kPi / 2);
    const Mesh s = Export(sink, 0);
    EXPECT_TRUE(Watertight(s));
    EXPECT_NEAR(s.lo[2], -0.9, 1e-6);
    EXPECT_NEAR(s.lo[0], -0.6, 1e-6);
    EXPECT_NEAR(s.hi[0], 0, 1e-6);
    EXPECT_NEAR(s.hi[1], 0.8, 1e-6);
    WriteFiles(kOut, "Cabinet11-turned", s, 0);
    const Mesh handles = Export(Put("Cabinet1"), 1);
    EXPECT_TRUE(Watertight(handles));
    EXPECT_NEAR(handles.hi[1], 0.62, 1e-6);
    WriteFiles(kOut, "Cabinet1-handles", handles, 0);
}

// The sink and the hob lie in cut-outs of the worktop (the plan's: the sink's 0.7 by 0.503
// centred at x 0.42 of the 0.8 sink cabinet, the hob's 0.54 by 0.5 in the middle of its 0.6):
// over the cut-out's middle no worktop, the sink's basin floor 0.16 below the worktop's
// underside, its walls up to the worktop's top; the hob's plate flush with the top. Every part
// closed, none above the worktop.
TEST_F(Bodies, TheSinkAndTheHobLieInCutOutsOfTheWorktop)
{
    const struct {
        const char* name;
        double cx, cy, e, s, highest;  // the top of the highest part over the middle
    } cases[] = {
        {"Cabinet11", 0.42, 0.3, 0.7, 0.503, 0.87 - 0.16 + 0.004},
        {"Cabinet21", 0.3, 0.3, 0.54, 0.5, 0.9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* obj = Put(c.name);
        const std::vector<Mesh> parts = ExportParts(obj, 0);
        ASSERT_FALSE(parts.empty());
        double highest = -1, rim = -1;
        int walls = 0;
        for (const Mesh& m : parts) {
            EXPECT_TRUE(Watertight(m));
            EXPECT_GE(m.lo[2], -0.9 - 1e-9) << "a part stands on the worktop";
            auto covers = [&](double x, double y) {
                return m.lo[0] < x && x < m.hi[0] && m.lo[1] < y && y < m.hi[1];
            };
            if (covers(c.cx, c.cy)) highest = std::max(highest, -m.lo[2]);
            // The worktop's top round the cut-out, just outside each of its sides.
            if (covers(c.cx - c.e / 2 - 0.005, c.cy) || covers(c.cx + c.e / 2 + 0.005, c.cy) ||
                covers(c.cx, c.cy - c.s / 2 - 0.005) || covers(c.cx, c.cy + c.s / 2 + 0.005))
                rim = std::max(rim, -m.lo[2]);
            // The basin's walls line the cut-out from its floor to the worktop's top.
            if (-m.lo[2] > 0.9 - 1e-6 && -m.hi[2] < 0.72 && m.hi[0] - m.lo[0] < 0.71 &&
                m.hi[1] - m.lo[1] < 0.51)
                walls++;
        }
        EXPECT_NEAR(highest, c.highest, 1e-6) << "over the cut-out's middle";
        EXPECT_NEAR(rim, 0.9, 1e-6) << "the worktop round the cut-out";
        EXPECT_EQ(walls, std::string(c.name) == "Cabinet11" ? 4 : 0);
        WriteFiles(kOut, std::string(c.name) + "-cutout", Export(obj, 0), 0);
    }
}

// The floor corner cabinets: the cut family as a straight cabinet's body with its worktop; the
// rounded family as prisms over its outline, the quarter circle in six chords at quality 0 (a
// polygon sector of N chords covers N/2 r^2 sin(pi/2N)), skirting, carcass and worktop.
TEST_F(Bodies, CornerBodiesFillTheirOutlineClosed)
{
    const double sk = 0.16, r = 0.59, n = 6;
    const double rounded = (0.6 * 0.6 - r * r + n / 2 * r * r * std::sin(kPi / 2 / n)) * 0.9;
    const double wide = (1.0 * 0.6 - r * r + n / 2 * r * r * std::sin(kPi / 2 / n)) * 0.9;
    const struct {
        const char* name;
        double w, volume;
    } cases[] = {
        {"InnerCornerCabinet1", 0.6, 0.6 * 0.44 * sk + 0.6 * 0.6 * 0.71 + 0.6 * 0.6 * 0.03},
        {"InnerCornerCabinet2", 0.6, rounded},
        {"OuterCornerCabinet2", 0.6, rounded},
        {"OuterCornerCabinet2", 1.0, wide},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.w);
        Snapper* obj = Put(c.name, 2, 3);
        PutRealProp(obj, &zcs::width, c.w);
        ReshapeObj(obj);
        const Mesh m = Export(obj, 0);
        EXPECT_TRUE(Watertight(m));
        EXPECT_NEAR(Volume(m), c.volume, 1e-6);
        EXPECT_NEAR(m.lo[0], 2, 1e-6);
        EXPECT_NEAR(m.hi[0], 2 + c.w, 1e-6);
        EXPECT_NEAR(m.lo[1], 3, 1e-6);
        EXPECT_NEAR(m.hi[1], 3.6, 1e-6);
        EXPECT_NEAR(m.lo[2], -0.9, 1e-6);
        EXPECT_NEAR(m.hi[2], 0, 1e-6);
        WriteFiles(kOut, std::string(c.name) + (c.w > 0.6 ? "-wide" : ""), m, c.volume);
    }
}

// The wall corner's body: its outline (the table's points, area by the shoelace formula) from its
// underside at 1.84 up by its height, closed.
TEST_F(Bodies, TheWallCornerBodyFillsItsDiagonalOutline)
{
    const double w = 0.6, d = 0.6, k = 0.33;
    const std::vector<std::array<double, 2>> outline = {
        {0, k / 2},        {0, 0.01},     {0.01, 0},     {w - 0.01, 0},
        {w, 0.01},         {w, d - 0.01}, {w - 0.01, d}, {w - k + 0.01, d},
        {w - k, d - 0.01}, {0.01, k},     {0, k - 0.01}};
    double area = 0;
    for (size_t i = 0; i < outline.size(); i++) {
        const auto& a = outline[i];
        const auto& b = outline[(i + 1) % outline.size()];
        area += (a[0] * b[1] - b[0] * a[1]) / 2;
    }
    Snapper* obj = Put("InnerWallCornerCabinet1", 1, 1);
    const Mesh m = Export(obj, 0);
    EXPECT_TRUE(Watertight(m));
    // Less the gap between its two doors.
    const double volume = area * 0.86 - 0.004 * 0.019 * 0.86;
    EXPECT_NEAR(Volume(m), volume, 1e-6);
    EXPECT_NEAR(m.lo[0], 1, 1e-6);
    EXPECT_NEAR(m.hi[0], 1.6, 1e-6);
    EXPECT_NEAR(m.hi[1], 1.6, 1e-6);
    EXPECT_NEAR(m.lo[2], -2.7, 1e-6);
    EXPECT_NEAR(m.hi[2], -1.84, 1e-6);
    WriteFiles(kOut, "InnerWallCornerCabinet1", m, volume);
}

// The corner cabinets' doors carry their handles at a quality above 0, one 0.12 high box on each
// leaf 0.05 under the top, standing 0.02 out of the front: the wall corner's two leaves with its
// handle type 3, and the rounded floor corner's door once it is given one, on its free sides
// (the Outer twin) or on the part of its front the second run leaves (a wide Inner twin), and
// the curved corners' one door.
TEST_F(Bodies, TheCornerDoorsCarryTheirHandles)
{
    const struct {
        const char* name;
        double w, top;
        int32_t doors, handles;
    } cases[] = {
        {"InnerWallCornerCabinet1", 0.6, 2.7, 0, 2}, {"OuterCornerCabinet2", 0.6, 0.87, 1, 1},
        {"InnerCornerCabinet2", 1.0, 0.87, 2, 2},    {"InnerCornerCabinet2", 0.6, 0.87, 2, 0},
        {"OuterCornerCabinet3", 0.6, 0.87, 0, 1},    {"OuterCornerCabinet4", 0.6, 0.87, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.w);
        Snapper* obj = Put(c.name, 2, 3);
        if (HasProp(obj, &zcs::width)) PutRealProp(obj, &zcs::width, c.w);
        if (c.doors) {
            PutProp(obj, &KitchenProp::NrOfDoors, c.doors);
            PutProp(obj, &StdCommonProp::DoorType, 1);
            PutProp(obj, &KitchenProp::HandleType, 1);
        }
        ReshapeObj(obj);
        auto handles = [&](int32_t quality) {
            int found = 0;
            for (const Mesh& m : ExportParts(obj, quality)) {
                EXPECT_TRUE(Watertight(m));
                EXPECT_GT(Volume(m), 0) << "a part turned inside out";
                if (std::abs(-m.lo[2] - (c.top - 0.05)) < 1e-6 &&
                    std::abs(m.hi[2] - m.lo[2] - 0.12) < 1e-6)
                    found++;
            }
            return found;
        };
        EXPECT_EQ(handles(0), 0);
        EXPECT_EQ(handles(1), c.handles);
        WriteFiles(kOut, std::string(c.name) + "-handles", Export(obj, 1), 0);
    }
}

// The rounded corners' bodies, closed, as large as their outlines: the ring sector in six chords
// at quality 0 (N/2 (ro^2 - ri^2) sin(s/N)), the tangent outline as its two triangles (or the
// quadrilateral from the centre), each 0.9 high with skirting, carcass and worktop.
TEST_F(Bodies, RoundedCornerBodiesCloseRoundTheirSectors)
{
    const double s = kPi / 4, t = std::tan(s / 2);
    const struct {
        const char* name;
        double r, d, area;
    } cases[] = {
        {"InnerCornerCabinet3", 0.3, 0.6, 3 * 0.36 * std::sin(s / 6)},
        {"OuterCornerCabinet3", 0.6, 0.6, 3 * (0.81 - 0.09) * std::sin(s / 6)},
        {"InnerCornerCabinet4", 0.3, 0.6, 0.36 * t},
        {"OuterCornerCabinet4", 0.6, 0.6, (0.81 - 0.09) * t},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " r " << c.r);
        Snapper* obj = Put(c.name, 1, 1);
        PutRealProp(obj, &zcp::radius, c.r);
        PutRealProp(obj, &zcs::depth, c.d);
        ReshapeObj(obj);
        const Mesh m = Export(obj, 0);
        EXPECT_TRUE(Watertight(m));
        EXPECT_NEAR(Volume(m), c.area * 0.9, 1e-6);
        EXPECT_NEAR(m.lo[2], -0.9, 1e-6);
        EXPECT_NEAR(m.hi[2], 0, 1e-6);
        WriteFiles(kOut, std::string(c.name) + (c.r > 0.3 ? "-ring" : ""), m, c.area * 0.9);
    }
}

// The rounded wall corners' bodies: the carcass alone over the sector (no skirting, no worktop),
// from its underside at 1.84 up by 0.86, closed and as large as the outline: the ring in six
// chords, the tangent quadrilateral from the centre.
TEST_F(Bodies, RoundedWallCornerBodiesHangOverTheirSectors)
{
    const double s = kPi / 4, t = std::tan(s / 2);
    const struct {
        const char* name;
        double area;
    } cases[] = {
        {"InnerWallCornerCabinet3", 3 * (0.36 - 0.0729) * std::sin(s / 6)},
        {"OuterWallCornerCabinet4", 0.33 * 0.33 * t},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* obj = Put(c.name, 1, 1);
        const Mesh m = Export(obj, 0);
        EXPECT_TRUE(Watertight(m));
        EXPECT_NEAR(Volume(m), c.area * 0.86, 1e-6);
        EXPECT_NEAR(m.lo[2], -2.7, 1e-6);
        EXPECT_NEAR(m.hi[2], -1.84, 1e-6);
        WriteFiles(kOut, c.name, m, c.area * 0.86);
    }
}

// The corner cabinets' doors: closed parts 0.019 deep on the front, the carcass behind them. A
// straight front of length L in n leaves 4 mm apart holds (L - (n - 1) 0.004) 0.019 h. A front of
// chords or tangents is cut on the bisectors where two edges meet: each half of an edge, from
// the foot of the centre's normal at distance p to the edge's end at angle a from it, holds
// tan(a) / 2 |p'^2 - p^2| up to p' = p +- 0.019; at an end of the front that is square to it
// and lies inside the body, p tan(a) 0.019. Parts are doors when every corner lies near the
// front (within 0.019, round a bend a little more), the carcass' strips beside its ends not.
TEST_F(Bodies, CornerDoorsStandOnTheirFronts)
{
    const double f = 0.019, g = 0.004, s = kPi / 4;
    struct Pt {
        double x, y;
    };
    auto polar = [](double a, double r) { return Pt {1 + r * std::cos(a), 1 + r * std::sin(a)}; };
    auto arc = [&](double from, double to, double r, int n) {
        std::vector<Pt> p;
        for (int i = 0; i <= n; i++) p.push_back(polar(from + (to - from) * i / n, r));
        return p;
    };
    // Chords of a quarter circle of radius r about c, from the right side to the front.
    auto quarter = [](Pt c, double r, int n) {
        std::vector<Pt> p;
        for (int i = 0; i <= n; i++) {
            const double a = kPi / 2 * i / n;
            p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        return p;
    };
    auto frontVolume = [&](double p, double a, int halves, int squareEnds, bool inward, double h) {
        const double q = inward ? p - f : p + f;
        return (halves * std::tan(a) / 2 * std::fabs(q * q - p * p) +
                squareEnds * p * std::tan(a) * f) *
               h;
    };
    const double a1 = 3 * kPi / 2, a2 = 7 * kPi / 4, d6 = s / 12;
    const double r = 0.59, q16 = kPi / 64;
    const struct {
        const char* name;
        double w, d, radius;  // 0: as the class has it
        std::vector<Pt> front;
        size_t parts;
        double volume, zLo, zHi;
    } cases[] = {
        {"InnerWallCornerCabinet1",
         0,
         0,
         0,
         {{1.27, 1.59}, {1.01, 1.33}},
         2,
         (0.26 * std::sqrt(2.0) - g) * f * 0.86,
         -2.7,
         -1.84},
        {"InnerWallCornerCabinet2",
         0,
         0,
         0,
         {{1.27, 1.59}, {1.01, 1.33}},
         2,
         (0.26 * std::sqrt(2.0) - g) * f * 0.86,
         -2.7,
         -1.84},
        {"OuterWallCornerCabinet1",
         0.6,
         0.6,
         0,
         {{1.6, 1.27}, {1.27, 1.6}},
         2,
         (0.33 * std::sqrt(2.0) - g) * f * 0.86,
         -2.7,
         -1.84},
        {"OuterWallCornerCabinet2", 0.6, 0.6, 0, quarter({1.01, 1.01}, r, 16), 16,
         frontVolume(r * std::cos(q16), q16, 30, 2, true, 0.86), -2.7, -1.84},
        {"OuterCornerCabinet3", 0, 0.6, 0.6, arc(a1, a2, 0.9, 6), 6,
         frontVolume(0.9 * std::cos(d6), d6, 12, 0, true, 0.71), -0.87, -0.16},
        {"InnerCornerCabinet3", 0, 0.6, 0.6, arc(a1, a2, 0.3, 6), 6,
         frontVolume(0.3 * std::cos(d6), d6, 10, 2, false, 0.71), -0.87, -0.16},
        {"InnerCornerCabinet4",
         0,
         0.6,
         0.6,
         {polar(a1, 0.3), polar(a1 + s / 2, 0.3 / std::cos(s / 2)), polar(a2, 0.3)},
         2,
         frontVolume(0.3, s / 2, 2, 0, false, 0.71),
         -0.87,
         -0.16},
        {"OuterCornerCabinet4",
         0,
         0.6,
         0.3,
         {polar(a1, 0.6), polar(a1 + s / 2, 0.6 / std::cos(s / 2)), polar(a2, 0.6)},
         2,
         frontVolume(0.6, s / 2, 2, 0, true, 0.71),
         -0.87,
         -0.16},
        // The inner edge at the centre: no front.
        {"InnerCornerCabinet3", 0, 0.6, 0.3, arc(a1, a2, 0, 6), 0, 0, 0, 0},
    };
    // From the front: square to an edge, or from a bend; beyond the front's ends is far.
    auto distance = [](const std::vector<Pt>& line, double x, double y) {
        double best = 1e9;
        for (size_t i = 0; i + 1 < line.size(); i++) {
            const double dx = line[i + 1].x - line[i].x, dy = line[i + 1].y - line[i].y;
            const double t = ((x - line[i].x) * dx + (y - line[i].y) * dy) / (dx * dx + dy * dy);
            if (t > -1e-4 && t < 1 + 1e-4)  // the export keeps floats
                best = std::min(best, std::hypot(x - line[i].x - t * dx, y - line[i].y - t * dy));
            if (i > 0) best = std::min(best, std::hypot(x - line[i].x, y - line[i].y));
        }
        return best;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " r " << c.radius);
        Snapper* obj = Put(c.name, 1, 1);
        if (c.w) PutRealProp(obj, &zcs::width, c.w);
        if (c.d) PutRealProp(obj, &zcs::depth, c.d);
        if (c.radius) PutRealProp(obj, &zcp::radius, c.radius);
        ReshapeObj(obj);
        size_t doors = 0;
        double volume = 0;
        for (const Mesh& part : ExportParts(obj, 0)) {
            bool onFront = !part.faces.empty();
            for (const ObjFace& face : part.faces)
                for (const auto& corner : face.corners)
                    onFront = onFront && distance(c.front, corner[0], corner[1]) <= 1.5 * f;
            if (!onFront) continue;
            doors++;
            EXPECT_TRUE(Watertight(part));
            volume += Volume(part);
            EXPECT_NEAR(part.lo[2], c.zLo, 1e-6);
            EXPECT_NEAR(part.hi[2], c.zHi, 1e-6);
        }
        EXPECT_EQ(doors, c.parts);
        EXPECT_NEAR(volume, c.volume, 1e-7);
    }
}

// The light bar and the spot under their cabinet cast no shadow and close round their volume.
TEST_F(Bodies, TheFittingsAreThinClosedShapesUnderTheCabinet)
{
    Snapper* bar = Put("CabinetArmature", 1, 1);
    PutRealProp(bar, &zp::z, -1.5);
    const Mesh m = Export(bar, 0);
    EXPECT_TRUE(Watertight(m));
    EXPECT_NEAR(Volume(m), 0.555 * 0.2 * 0.02, 1e-7);
    EXPECT_NEAR(m.lo[2], -1.5, 1e-6);
    EXPECT_NEAR(m.hi[2], -1.48, 1e-6);
    WriteFiles(kOut, "CabinetArmature", m, 0.555 * 0.2 * 0.02);
}

}  // namespace
