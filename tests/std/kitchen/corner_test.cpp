// The rectangular floor corner cabinets: their snaps and attaches as made and after a stretch,
// the Inner or Outer kind a drag picks from the pointer's side, the handles that may stretch,
// the open-end marks of an active cabinet, the rounded family's outline, their article line, and
// the swap to the twin while an unconnected cabinet is dragged along a run.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "std/common/room/room.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/cabinets/corner.h"
#include "std/kitchen/cabinets/wallcorner.h"
#include "std/kitchen/init.h"
#include "std/kitchen/symbols.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/support/file_tree.h"
#include "tests/support/files_fixture.h"

namespace {

using namespace t3dtest;
constexpr const char* kKitchen = "StdCommonKitchen";
constexpr double kPi = 3.141592653589793;
const char* const kCorners[] = {"InnerCornerCabinet1", "OuterCornerCabinet1", "InnerCornerCabinet2",
                                "OuterCornerCabinet2"};

class Corners : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        InitStdCommonKitchen();
        RegisterKitchenClasses();
    }
    Snapper* Put(const char* name, double x = 0, double y = 0, double rot = 0)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass(kKitchen, name));
        EXPECT_NE(klass, nullptr) << name;
        if (!klass) return nullptr;
        Snapper* obj = Place(klass, x, y, rot, 2);
        ReshapeObj(obj);
        return obj;
    }
};

std::string Name(EnumSym s)
{
    const char* n = s ? FindEnumName(s) : nullptr;
    if (!n) return "";
    const std::string full = n;
    const size_t open = full.find('(');
    return open == std::string::npos ? full : full.substr(open + 1, full.size() - open - 2);
}

// An attach as the tables give it: name, accepted type, and its point or its line's ends.
struct Row {
    std::string name, type;
    double x0, y0, x1 = 0, y1 = 0;
    bool line = false;
};

std::vector<Row> AttachesOf(Snapper* obj, size_t points)
{
    std::vector<Row> out;
    size_t i = 0;
    for (Attach* a = obj->attach; a && i < points; a = a->next, i++) {
        Row r {Name(GetAttachName(a)), Name(GetAttachSnapType(a)), 0, 0};
        if (IsAttachLine(a)) {
            const LineValue l = GetAttachLineGlobal(a);
            r = {r.name, r.type, l.p1.x, l.p1.y, l.p2.x, l.p2.y, true};
        } else {
            const PointValue p = GetAttachPointPos(a);
            r.x0 = p.x;
            r.y0 = p.y;
        }
        out.push_back(r);
    }
    return out;
}

// The attaches before the nine draw attaches, from the tables of the two families.
std::vector<Row> Wanted(const std::string& cls, double w, double d)
{
    const double m = std::min(w, d);
    const bool inner = cls.rfind("Inner", 0) == 0, one = cls.back() == '1';
    std::vector<Row> r = {{"left", "CabinetRight", 0, 0.1}};
    if (!inner && !one)
        r.push_back({"right", "OuterCorner", 0, 0});
    else
        r.push_back({"right", "", w, 0.1});
    r.push_back({"up", inner ? "" : "CabinetLeft", 0.1, 0});
    r.push_back({"down", inner ? "CabinetLeft" : "", w - 0.1, d});
    const Row backTop {
        "WallCabinetBack", "WallCabinetBack", 0, 0.0001, inner && one ? w : w - m, 0.0001, true};
    if (inner && one) {
        r.push_back({"upRight", "InnerCorner", w, 0});
        r.push_back(backTop);
        r.push_back({"WallCabinetBack", "WallCabinetBack", w - 0.0001, 0, w - 0.0001, d, true});
        r.push_back({"CabinetBack", "CabinetBack", 0, 0.0001, w, 0.0001, true});
        r.push_back({"CabinetBack", "CabinetBack", w - 0.0001, 0, w - 0.0001, d, true});
    } else if (inner) {
        r.push_back({"right", "InnerCorner", 2 * w / 3, m / 3});
        r.push_back(backTop);
        r.push_back({"WallCabinetBack", "WallCabinetBack", w - 0.0001, m, w - 0.0001, d, true});
    } else {
        r.push_back(backTop);
        r.push_back({"WallCabinetBack", "WallCabinetBack", 0.0001, 0, 0.0001, d - m, true});
        if (one) r.push_back({"upRight", "OuterCorner", 0, 0});
    }
    return r;
}

// Per class: the four snaps, the attaches in order with their places, 18, 16, 16 and 15 in all;
// a stretch to 1.0 x 0.7 moves them in place, the same snaps and attaches, so connections hold.
TEST_F(Corners, SnapsAndAttachesStayInPlaceThroughAStretch)
{
    const size_t totals[] = {18, 16, 16, 15};
    for (size_t c = 0; c < 4; c++) {
        SCOPED_TRACE(kCorners[c]);
        Snapper* obj = Put(kCorners[c]);
        ASSERT_NE(obj, nullptr);
        std::vector<Attach*> before;
        for (Attach* a = obj->attach; a; a = a->next) before.push_back(a);
        EXPECT_EQ(before.size(), totals[c]);
        std::vector<Snap*> snaps;
        for (Snap* s = obj->snap; s; s = s->next) snaps.push_back(s);
        ASSERT_EQ(snaps.size(), 4u);
        for (const auto& [w, d] : {std::pair {0.6, 0.6}, std::pair {1.0, 0.7}}) {
            SCOPED_TRACE(w);
            PutRealProp(obj, &zcs::width, w);
            PutRealProp(obj, &zcs::depth, d);
            ReshapeObj(obj);
            std::vector<Attach*> now;
            for (Attach* a = obj->attach; a; a = a->next) now.push_back(a);
            EXPECT_EQ(now, before) << "the attaches were made anew";
            const std::vector<Row> want = Wanted(kCorners[c], w, d);
            const std::vector<Row> got = AttachesOf(obj, want.size());
            ASSERT_EQ(got.size(), want.size());
            for (size_t i = 0; i < want.size(); i++) {
                SCOPED_TRACE(i);
                EXPECT_EQ(got[i].name, want[i].name);
                EXPECT_EQ(got[i].type, want[i].type);
                EXPECT_EQ(got[i].line, want[i].line);
                EXPECT_NEAR(got[i].x0, want[i].x0, 1e-9);
                EXPECT_NEAR(got[i].y0, want[i].y0, 1e-9);
                EXPECT_NEAR(got[i].x1, want[i].x1, 1e-9);
                EXPECT_NEAR(got[i].y1, want[i].y1, 1e-9);
            }
            const bool inner = c % 2 == 0;
            const struct {
                EnumSym name;
                double x, y;
                const char* type;
            } wantSnaps[] = {{&zn::left, 0, 0.1, "CabinetLeft"},
                             {&zn::right, w, 0.1, ""},
                             {&zn::up, 0.1, 0, inner ? "" : "CabinetRight"},
                             {&zn::down, w - 0.1, d, inner ? "CabinetRight" : ""}};
            size_t i = 0;
            for (Snap* s = obj->snap; s; s = s->next, i++) {
                EXPECT_EQ(s, snaps[i]);
                EXPECT_EQ(GetSnapName(s), wantSnaps[i].name);
                EXPECT_NEAR(s->p.x, wantSnaps[i].x, 1e-9);
                EXPECT_NEAR(s->p.y, wantSnaps[i].y, 1e-9);
                EXPECT_EQ(Name(s->types ? s->types->type : nullptr), wantSnaps[i].type);
            }
        }
    }
}

// The kind from the side of the run's line the pointer is on: a neighbour's right attach (angle
// 0) met by the corner's left snap, its left attach (pi) met by the corner's down snap; the
// neighbour unturned and turned a quarter; exactly on the line it is Outer at a right attach and
// Inner at a left one.
TEST(CornerKind, InnerInFrontOfTheRunOuterBehindIt)
{
    const struct {
        double rot, alpha;
        EnumSym snap;
        double ahead;  // the pointer's offset towards the run's front (local +y), metres
        double along;  // and along the run (local x)
        bool inner;
    } cases[] = {
        {0, 0, &zn::left, 0.3, 0.2, true},         {0, 0, &zn::left, -0.3, 0.2, false},
        {0, 0, &zn::left, 0, 0.2, false},          {0, 0, &zn::left, 0, -0.2, false},
        {0, kPi, &zn::down, 0.3, -0.2, true},      {0, kPi, &zn::down, -0.3, -0.2, false},
        {0, kPi, &zn::down, 0, -0.2, true},        {0, kPi, &zn::down, 0, 0.2, true},
        {kPi / 2, 0, &zn::left, 0.3, 0.2, true},   {kPi / 2, 0, &zn::left, -0.3, 0.2, false},
        {kPi / 2, kPi, &zn::down, 0.3, 0.1, true}, {kPi / 2, kPi, &zn::down, -0.3, 0.1, false},
        {3 * kPi / 2, 0, &zn::left, 0.4, 0, true}, {3 * kPi / 2, 0, &zn::left, -0.4, 0, false},
    };
    const PointValue q {2, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rot << " " << c.alpha << " " << c.ahead);
        // The neighbour's local x and y turned into the drawing.
        const PointValue p {q.x + std::cos(c.rot) * c.along - std::sin(c.rot) * c.ahead,
                            q.y + std::sin(c.rot) * c.along + std::cos(c.rot) * c.ahead};
        EXPECT_EQ(CornerCabinetWantsInner(q, p, c.rot, c.alpha, c.snap), c.inner);
    }
}

// The Inner twin stretches at its left side and front, the Outer at its left side and back.
TEST_F(Corners, EachTwinStretchesOnlyWhereItsRunsJoin)
{
    const struct {
        const char* name;
        bool left, right, up, down;
    } cases[] = {{"InnerCornerCabinet1", true, false, false, true},
                 {"OuterCornerCabinet1", true, false, true, false},
                 {"InnerCornerCabinet2", true, false, false, true},
                 {"OuterCornerCabinet2", true, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* obj = Put(c.name);
        auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(obj, kStdStretchable);
        ASSERT_NE(stretchable, nullptr);
        EXPECT_EQ(stretchable(obj, FindSnap(obj, &zn::left)) != 0, c.left);
        EXPECT_EQ(stretchable(obj, FindSnap(obj, &zn::right)) != 0, c.right);
        EXPECT_EQ(stretchable(obj, FindSnap(obj, &zn::up)) != 0, c.up);
        EXPECT_EQ(stretchable(obj, FindSnap(obj, &zn::down)) != 0, c.down);
    }
}

std::vector<std::array<double, 4>> Marks(Graph* g)
{
    std::vector<std::array<double, 4>> out;
    auto* all = static_cast<GCollection*>(g);
    for (Graph* n = all ? all->first : nullptr; n; n = n->next)
        if (n->kind == kGVector) {
            auto* v = static_cast<GVector*>(n);
            if (v->lineType == 2 && v->lineWeight == 18)
                out.push_back({v->start.x, v->start.y, v->end.x, v->end.y});
        }
    return out;
}

// An active cabinet carries two edges 0.2 past each side without a neighbour: the Inner twin at
// its left side and front, the Outer at its left side and back; an inactive one shows none.
TEST_F(Corners, AnActiveCabinetMarksItsOpenEnds)
{
    using M = std::vector<std::array<double, 4>>;
    const struct {
        const char* name;
        M marks;
    } cases[] = {
        {"InnerCornerCabinet1",
         {{0, 0, -0.2, 0}, {0, 0.6, -0.2, 0.6}, {0, 0.6, 0, 0.8}, {0.6, 0.6, 0.6, 0.8}}},
        {"OuterCornerCabinet1",
         {{0, 0, -0.2, 0}, {0, 0.6, -0.2, 0.6}, {0, 0, 0, -0.2}, {0.6, 0, 0.6, -0.2}}},
        {"InnerCornerCabinet2",
         {{0, 0, -0.2, 0}, {0, 0.6, -0.2, 0.6}, {0, 0.6, 0, 0.8}, {0.6, 0.6, 0.6, 0.8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* obj = Put(c.name);
        EXPECT_TRUE(Marks(obj->graph).empty());
        PutProp(obj, &KitchenProp::CabinetActive, 1);
        ReshapeObj(obj);
        const M got = Marks(obj->graph);
        ASSERT_EQ(got.size(), c.marks.size());
        for (size_t i = 0; i < got.size(); i++)
            for (int j = 0; j < 4; j++) EXPECT_NEAR(got[i][j], c.marks[i][j], 1e-6) << i;
    }
}

// The rounded family's outline: a square Inner cabinet of 0.6 is the quarter circle of radius
// 0.59 about (0.01, 0.59) with the three other corners cut; 1.0 x 0.6 adds a straight back
// piece and keeps the same radius. Its bounds are the cabinet's, its footprint the outline.
TEST_F(Corners, TheRoundedOutlineKeepsTheCabinetsBounds)
{
    const struct {
        const char* name;
        double w, d;
    } cases[] = {{"InnerCornerCabinet2", 0.6, 0.6},
                 {"InnerCornerCabinet2", 1.0, 0.6},
                 {"OuterCornerCabinet2", 0.6, 0.6},
                 {"OuterCornerCabinet2", 0.7, 1.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.w << "x" << c.d);
        Snapper* obj = Put(c.name);
        PutRealProp(obj, &zcs::width, c.w);
        PutRealProp(obj, &zcs::depth, c.d);
        for (Graph* g :
             {MakeCornerCabinetPlanGraph(obj, c.name), MakeCornerCabinetFootprint(obj, c.name)}) {
            const RectValue b = GetGraphBounds(g);
            EXPECT_NEAR(b.x, 0, 1e-6);
            EXPECT_NEAR(b.y, 0, 1e-6);
            EXPECT_NEAR(b.width, c.w, 1e-6);
            EXPECT_NEAR(b.height, c.d, 1e-6);
            DeleteGraph(g);
        }
    }
}

// Dragged in along a floor cabinet's right side, an unconnected Inner cabinet becomes its Outer
// twin behind the run's line and Inner again in front of it: the twin takes over the drag, the
// cursor and the selection, enters again (square at the page's depth) and sits with its left
// snap on the run's side. A connected cabinet keeps its kind wherever the pointer is.
TEST_F(Corners, ADraggedCornerSwapsToItsTwinByThePointersSide)
{
    NewToolbox(kKitchen);
    auto field = [&](const char* name, double value) {
        ZrWidget f = ZrCreateDistField(ToolboxWidget(), 0, 0, 10, "", 0, 0, 0, 99999999, nullptr,
                                       nullptr, nullptr, nullptr);
        PutToolboxWidget(kKitchen, name, f);
        ZrSetDistFieldInput(f, value);
    };
    field("CabinetHeightChoiceDF", 0.87);
    field("CabinetDepthChoiceDF", 0.65);
    Snapper* run = Put("Cabinet1", 0, 0);
    Attach* right = FindAttach(run, &zn::right);
    ASSERT_NE(right, nullptr);
    auto offer = [&](Snapper* obj, PointValue pointer) {
        const SnapAngle placement {FindSnap(obj, &zn::left), 0, right, MakePoint(0.6, 0.1)};
        return ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap)(
            obj, pointer, &placement);
    };
    Snapper* obj =
        Make(static_cast<SnapperClass*>(GetClass(kKitchen, "InnerCornerCabinet1")), 2, 2, 0, 2);
    PutCursorObj(GetCurWindow(), obj);
    BeginInsertAnimation(obj, obj->p, 0, MakePoint(0, 0), 0);
    SetSelectObj(obj, nullptr);
    const struct {
        double y;  // of the pointer; the run's line lies at 0.1
        const char* kind;
    } steps[] = {{0.5, "InnerCornerCabinet1"},
                 {-0.4, "OuterCornerCabinet1"},
                 {-0.2, "OuterCornerCabinet1"},
                 {0.6, "InnerCornerCabinet1"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.y);
        EXPECT_NE(offer(obj, MakePoint(0.9, s.y)), 0);
        obj = GetCursorObj(GetCurWindow());
        ASSERT_NE(obj, nullptr);
        EXPECT_STREQ(ObjClass(obj)->name, s.kind);
        EXPECT_EQ(IsAnimating(obj), 1);
        EXPECT_EQ(GetSelectObj(), obj);
        const PointValue at = TransformObjPos(obj, FindSnap(obj, &zn::left)->p);
        EXPECT_NEAR(at.x, 0.6, 1e-9);
        EXPECT_NEAR(at.y, 0.1, 1e-9);
    }
    EXPECT_NEAR(GetRealProp(obj, &zcs::width), 0.65, 1e-9);
    EXPECT_NEAR(GetRealProp(obj, &zcs::depth), 0.65, 1e-9);
    CancelInsertAnimation(obj);
    FlushDeadpool();

    Snapper* placed = Put("InnerCornerCabinet1", 0.6, 0);
    ConnectSnap(placed, run, FindSnap(placed, &zn::left), GetAttachZGroup(right));
    BeginAnimation_1(placed, MakePoint(0, 0), 0);
    offer(placed, MakePoint(0.9, -0.4));
    EndAnimation(placed);
    EXPECT_TRUE(IsFullyAlive(placed));
    EXPECT_STREQ(ObjClass(placed)->name, "InnerCornerCabinet1");
}

// A corner cabinet standing in a room, picked up and dragged behind a run's line, becomes its
// twin: the twin is one of the room's members in its place, so that deleting the room leaves it
// in none; the drawing saved then names no room that is gone, and read back has the twin, in no
// room.
TEST_F(Corners, ADraggedCornersTwinLeavesWithTheRoom)
{
    NewToolbox(kKitchen);
    Snapper* run = Put("Cabinet1", 0, 0);
    Attach* right = FindAttach(run, &zn::right);
    ASSERT_NE(right, nullptr);
    Snapper* room = Place(Class("Room"), 5, 5);
    Snapper* corner = Put("InnerCornerCabinet1", 2, 2);
    BeginAnimation(corner, MakePoint(0, 0), 0);
    DropObj(corner, corner->p);
    ASSERT_EQ(IsDroppedObj(corner), 1);
    SetObjRoom(corner, room);
    ASSERT_EQ(GetObjRoom(corner), room);

    BeginAnimation_1(corner, MakePoint(0, 0), 0);
    const SnapAngle placement {FindSnap(corner, &zn::left), 0, right, MakePoint(0.6, 0.1)};
    ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(corner, kStdDoSnap)(
        corner, MakePoint(0.9, -0.4), &placement);
    Snapper* twin = GetCursorObj(GetCurWindow());
    ASSERT_NE(twin, nullptr);
    ASSERT_STREQ(ObjClass(twin)->name, "OuterCornerCabinet1");
    EndAnimation(twin);
    FlushDeadpool();
    EXPECT_FALSE(IsAlive(corner));
    EXPECT_EQ(GetObjRoom(twin), room);
    EXPECT_TRUE(IsInHashSet(GetRoomSet(room), reinterpret_cast<intptr_t>(twin)));

    PutInDeadpool(room, 1);
    FlushDeadpool();
    EXPECT_EQ(GetObjRoom(twin), nullptr);
    FreeSavedSymbols();
    const std::string path = (dir() / "twin.zr").string();
    std::filesystem::remove(dir() / "log.cfg");
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    std::ifstream log(dir() / "log.cfg");
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    EXPECT_EQ(logged.find("not alive"), std::string::npos) << logged;

    ClearWindow(GetCurWindow());
    FlushDeadpool();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    int twins = 0;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !IsFullyAlive(obj) || std::strcmp(ObjClass(obj)->name, "OuterCornerCabinet1"))
            continue;
        twins++;
        EXPECT_EQ(GetObjRoom(obj), nullptr);
    }
    EXPECT_EQ(twins, 1);
}

class CornerParts : public Corners {
protected:
    void SetUp() override
    {
        Corners::SetUp();
        namespace fs = std::filesystem;
        const fs::path base = scratch_.path() / "base";
        fs::create_directories(base / "home");
        ASSERT_TRUE(
            filetree::Copy(std::filesystem::path(ZR_SHIPPED_HOME "/std"), base / "home/std"));
        home_ = true;
        ASSERT_TRUE(files_test::UseHomeIn(base, kHomeProgram));
        LoadPkgDbsOnce("StdCommon");
    }
    void TearDown() override
    {
        Corners::TearDown();
        // The home's App Paths entry goes with the test, once the home has named it.
        if (home_) files_test::LeaveHome();
    }
    bool home_ = false;
};

// One "CornerCabinet" line per floor corner cabinet with its size (a rounded one's height and
// radius), whichever twin, a "WallCornerCabinet" line per wall corner; equal ones merge.
TEST_F(CornerParts, OneCornerCabinetLineWithTheSizeNote)
{
    if (!GetItemClass("BasicItemClass")) InitBasicItemClass();
    ItemList* list = NewItemList(8);
    Snapper* wide = Put("OuterCornerCabinet2");
    PutRealProp(wide, &zcs::width, 0.9);
    for (Snapper* obj : {Put("InnerCornerCabinet1"), Put("OuterCornerCabinet1"), wide,
                         Put("InnerWallCornerCabinet1"), Put("InnerCornerCabinet3"),
                         Put("OuterCornerCabinet4"), Put("InnerWallCornerCabinet3")})
        ObjSlot<void (*)(Snapper*, ItemList*)>(obj, kStdGetParts)(obj, list);
    std::map<std::string, double> got;
    for (int bucket = 0; bucket <= list->items->mask; ++bucket)
        for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[bucket]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            const char* note =
                reinterpret_cast<const char*>(GetPropOrNil(item, &cCurPkgSym::itemNote));
            got[std::string(GetItemComponent(item)) + "|" + (note ? note : "")] +=
                GetItemQuantity(item);
        }
    DeleteItemList(list);
    char w[30], w9[30], h[30];
    FormatDistUnit(w, 30, 0.6, 0);
    FormatDistUnit(w9, 30, 0.9, 0);
    FormatDistUnit(h, 30, 0.87, 1);
    char wh[30], hr[30], rr[30];
    FormatDistUnit(wh, 30, 0.86, 1);
    FormatDistUnit(hr, 30, 0.87, 1);
    FormatDistUnit(rr, 30, 0.3, 1);
    char wr[30], wrr[30];
    FormatDistUnit(
        wr, 30, GetRealPropOrZero(GetClass(kKitchen, "InnerWallCornerCabinet3"), &zcs::height), 1);
    FormatDistUnit(
        wrr, 30, GetRealPropOrZero(GetClass(kKitchen, "InnerWallCornerCabinet3"), &zcp::radius), 1);
    const std::map<std::string, double> want = {
        {"CornerCabinet|" + std::string(w) + "x" + w + "x" + h, 2},
        {"CornerCabinet|" + std::string(w9) + "x" + w + "x" + h, 1},
        {"WallCornerCabinet|" + std::string(w) + "x" + w + "x" + wh, 1},
        {"CornerCabinet|Height = " + std::string(hr) + ", Radius = " + rr, 2},
        {"WallCornerCabinet|Height = " + std::string(wr) + ", Radius = " + wrr, 1}};
    EXPECT_EQ(got, want);
}
}  // namespace

namespace {

// The wall corner cabinets: five snaps and fourteen attaches in place through a stretch, the
// places the tables give for a new inner one (0.6 x 0.6, wings 0.33) and outer one (0.33).
TEST_F(Corners, WallCornerSnapsAndFrontInPlace)
{
    const struct {
        const char* name;
        double w, d;
        PointValue left, leftDrawn, down, corner, front0, front1;
    } cases[] = {
        {"InnerWallCornerCabinet1",
         0.6,
         0.6,
         {0, 0.1},
         {0, 0.165},
         {0.5, 0.6},
         {0.6, 0},
         {0.01, 0.33},
         {0.26, 0.58}},
        {"InnerWallCornerCabinet1",
         0.9,
         0.7,
         {0, 0.1},
         {0, 0.165},
         {0.8, 0.7},
         {0.9, 0},
         {0.01, 0.33},
         {0.56, 0.68}},
        {"OuterWallCornerCabinet1",
         0.33,
         0.33,
         {0, 0.1},
         {0, 0.165},
         {0.165, 0.33},
         {0, 0},
         {0.1, 0.23},
         {0.23, 0.1}},
        {"OuterWallCornerCabinet1",
         0.33,
         0.5,
         {0, 0.27},
         {0, 0.335},
         {0.165, 0.5},
         {0, 0},
         {0.1, 0.4},
         {0.23, 0.27}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.w << "x" << c.d);
        Snapper* obj = Put(c.name);
        ASSERT_NE(obj, nullptr);
        std::vector<Snap*> snaps;
        for (Snap* s = obj->snap; s; s = s->next) snaps.push_back(s);
        std::vector<Attach*> attaches;
        for (Attach* a = obj->attach; a; a = a->next) attaches.push_back(a);
        ASSERT_EQ(snaps.size(), 5u);
        ASSERT_EQ(attaches.size(), 14u);
        PutRealProp(obj, &zcs::width, c.w);
        PutRealProp(obj, &zcs::depth, c.d);
        ReshapeObj(obj);
        size_t i = 0;
        for (Snap* s = obj->snap; s; s = s->next) EXPECT_EQ(s, snaps[i++]);
        i = 0;
        for (Attach* a = obj->attach; a; a = a->next) EXPECT_EQ(a, attaches[i++]);
        Snap* left = FindSnap(obj, &zn::left);
        EXPECT_NEAR(left->p.x, c.left.x, 1e-9);
        EXPECT_NEAR(left->p.y, c.left.y, 1e-9);
        const PointValue drawn = MakePointFromFloats(left->drawP);
        EXPECT_NEAR(drawn.x, c.leftDrawn.x, 1e-6);
        EXPECT_NEAR(drawn.y, c.leftDrawn.y, 1e-6);
        EXPECT_NEAR(FindSnap(obj, &zn::down)->p.x, c.down.x, 1e-9);
        EXPECT_NEAR(FindSnap(obj, &zn::down)->p.y, c.down.y, 1e-9);
        EXPECT_NEAR(FindSnap(obj, &zn::upRight)->p.x, c.corner.x, 1e-9);
        EXPECT_NEAR(FindSnap(obj, &zn::upRight)->p.y, c.corner.y, 1e-9);
        Attach* front = FindAttach(obj, &KitchenZname::WallCabinetFront);
        ASSERT_NE(front, nullptr);
        const LineValue l = GetAttachLineGlobal(front);
        EXPECT_NEAR(l.p1.x, c.front0.x, 1e-9);
        EXPECT_NEAR(l.p1.y, c.front0.y, 1e-9);
        EXPECT_NEAR(l.p2.x, c.front1.x, 1e-9);
        EXPECT_NEAR(l.p2.y, c.front1.y, 1e-9);
        const RectValue b = GetGraphBounds(obj->graph2);
        EXPECT_NEAR(b.width, c.w, 1e-6);
        EXPECT_NEAR(b.height, c.d, 1e-6);
    }
}

// The outer twin's sizes: below the wings' depth it takes that depth and 5 mm, then the usual
// step and bounds still hold (no size above 1.2, a size above the wings unchanged).
TEST_F(Corners, TheOuterWallCornerKeepsItsSizesAboveItsWingsAndInItsBounds)
{
    Snapper* obj = Put("OuterWallCornerCabinet1");
    auto limit = ObjSlot<void (*)(Snapper*, double*)>(obj, kStdLimitWidth);
    ASSERT_NE(limit, nullptr);
    const struct {
        double in, low, high;
    } cases[] = {{0.2, 0.33, 0.34 + 1e-9}, {0.4, 0.4 - 1e-9, 0.4 + 1e-9}, {1.5, 1.2 - 1e-9, 1.2}};
    for (const auto& c : cases) {
        double v = c.in;
        limit(obj, &v);
        EXPECT_GE(v, c.low) << c.in;
        EXPECT_LE(v, c.high) << c.in;
    }
}

// The floor corner under a turned wall corner: sought under its turned footprint, the nearest
// centre wins and of two as near the inner one; one under the unturned box only is not seen.
TEST_F(Corners, TheFloorCornerBelowIsSoughtUnderTheTurnedFootprint)
{
    // Turned a quarter about (2, 2): the footprint covers x 1.4..2, y 2..2.6.
    Snapper* wall = Put("InnerWallCornerCabinet1", 2, 2, kPi / 2);
    EXPECT_EQ(FindFloorCornerBelow(wall), nullptr);
    Snapper* outside = Put("InnerCornerCabinet1", 2.2, 2.1);  // under the unturned box only
    PutRealProp(outside, &zcs::width, 0.3);
    PutRealProp(outside, &zcs::depth, 0.3);
    ReshapeObj(outside);
    EXPECT_EQ(FindFloorCornerBelow(wall), nullptr);
    Snapper* far = Put("InnerCornerCabinet1", 1.1, 1.7);   // centre (1.4, 2.0)
    Snapper* near = Put("OuterCornerCabinet1", 1.3, 1.9);  // centre (1.6, 2.2)
    for (Snapper* s : {far, near}) ReshapeObj(s);
    EXPECT_EQ(FindFloorCornerBelow(wall), near);
    // Two as near the centre, made in either order: the inner one.
    for (const bool innerFirst : {true, false}) {
        SCOPED_TRACE(innerFirst);
        const double x = innerFirst ? 6 : 10;
        Snapper* turned = Put("InnerWallCornerCabinet1", x, 2, kPi / 2);  // centre (x - 0.3, 2.3)
        Snapper* a = Put(innerFirst ? "InnerCornerCabinet2" : "OuterCornerCabinet2",
                         innerFirst ? x - 0.5 : x - 0.7, innerFirst ? 2.1 : 1.9);
        Snapper* b = Put(innerFirst ? "OuterCornerCabinet2" : "InnerCornerCabinet2",
                         innerFirst ? x - 0.7 : x - 0.5, innerFirst ? 1.9 : 2.1);
        EXPECT_EQ(FindFloorCornerBelow(turned), innerFirst ? a : b);
    }
}

// Dragged in along a wall cabinet's right side, the wall corner is the inner kind in front of
// the run (as wide and deep as the floor cabinets' depth) and the outer twin behind it (as the
// wall cabinets' depth); with a floor inner corner under it, it stays the inner kind behind the
// run too.
TEST_F(Corners, AWallCornerTakesItsKindFromThePointerOrTheFloorCornerBelow)
{
    NewToolbox(kKitchen);
    for (const auto& [name, value] :
         {std::pair {"WallCabinetHeightChoiceDF", 0.86},
          std::pair {"WallCabinetDepthChoiceDF", 0.33}, std::pair {"CabinetDepthChoiceDF", 0.6},
          std::pair {"TotalHeightChoiceDF", 2.4}}) {
        ZrWidget f = ZrCreateDistField(ToolboxWidget(), 0, 0, 10, "", 0, 0, 0, 99999999, nullptr,
                                       nullptr, nullptr, nullptr);
        PutToolboxWidget(kKitchen, name, f);
        ZrSetDistFieldInput(f, value);
    }
    Snapper* run = Put("WallCabinet1", 0, 0);
    Attach* right = FindAttach(run, &zn::right);
    ASSERT_NE(right, nullptr);
    for (const bool floorBelow : {false, true}) {
        SCOPED_TRACE(floorBelow);
        if (floorBelow) Put("InnerCornerCabinet1", 0.6, 0);
        Snapper* obj = Make(
            static_cast<SnapperClass*>(GetClass(kKitchen, "InnerWallCornerCabinet1")), 2, 2, 0, 3);
        PutCursorObj(GetCurWindow(), obj);
        BeginInsertAnimation(obj, obj->p, 0, MakePoint(0, 0), 0);
        const struct {
            double y;  // of the pointer; the run's line lies at 0.1
            bool inner;
        } steps[] = {{0.5, true}, {-0.4, false}, {0.6, true}};
        for (const auto& s : steps) {
            SCOPED_TRACE(s.y);
            const SnapAngle placement {FindSnap(obj, &zn::left), 0, right, MakePoint(0.6, 0.1)};
            ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap)(
                obj, MakePoint(0.9, s.y), &placement);
            obj = GetCursorObj(GetCurWindow());
            ASSERT_NE(obj, nullptr);
            const bool inner = s.inner || floorBelow;
            EXPECT_STREQ(ObjClass(obj)->name,
                         inner ? "InnerWallCornerCabinet1" : "OuterWallCornerCabinet1");
            EXPECT_NEAR(GetRealProp(obj, &zcs::width), inner ? 0.6 : 0.33, 1e-9);
            EXPECT_NEAR(GetRealProp(obj, &zcs::depth), inner ? 0.6 : 0.33, 1e-9);
            EXPECT_NEAR(GetRealProp(obj, &KitchenProp::WallCornerCabinetDepth), 0.33, 1e-9);
        }
        CancelInsertAnimation(obj);
        FlushDeadpool();
    }
}

}  // namespace

namespace {

PointValue Polar(double degrees, double q)
{
    return {q * std::cos(degrees * kPi / 180), q * std::sin(degrees * kPi / 180)};
}

// The rounded corners' snaps: the side snaps 0.1 from the back edge on the side faces, the depth
// and radius handles on the bisector; as made, after the opening is stretched to 60 degrees, with
// the opening across 0 degrees, and with a radius of 0.15 under a depth of 1.2, where the inner
// edge stays at the centre instead of flipping over.
TEST_F(Corners, RoundedCornerSnapsFollowTheOpeningAndNeverFlip)
{
    const struct {
        const char* name;
        double r, d, a1, a2;  // degrees
        size_t attaches;
    } cases[] = {
        {"InnerCornerCabinet3", 0.3, 0.6, 270, 315, 7},
        {"OuterCornerCabinet3", 0.3, 0.6, 270, 315, 8},
        {"InnerCornerCabinet3", 0.3, 0.6, 270, 330, 7},
        {"InnerCornerCabinet4", 0.6, 0.6, 350, 35, 11},
        {"OuterCornerCabinet3", 0.15, 1.2, 270, 315, 8},
        {"OuterCornerCabinet4", 0.15, 1.2, 270, 315, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " r " << c.r << " " << c.a1 << ".." << c.a2);
        Snapper* obj = Put(c.name);
        ASSERT_NE(obj, nullptr);
        std::vector<Snap*> snaps;
        for (Snap* s = obj->snap; s; s = s->next) snaps.push_back(s);
        std::vector<Attach*> attaches;
        for (Attach* a = obj->attach; a; a = a->next) attaches.push_back(a);
        ASSERT_EQ(snaps.size(), 5u);
        EXPECT_EQ(attaches.size(), c.attaches);
        PutRealProp(obj, &zcp::radius, c.r);
        PutRealProp(obj, &zcs::depth, c.d);
        PutRealProp(obj, &zcp::angle1, c.a1 * kPi / 180);
        PutRealProp(obj, &zcp::angle2, c.a2 * kPi / 180);
        ReshapeObj(obj);
        size_t i = 0;
        for (Snap* s = obj->snap; s; s = s->next) EXPECT_EQ(s, snaps[i++]);
        i = 0;
        for (Attach* a = obj->attach; a; a = a->next) EXPECT_EQ(a, attaches[i++]);
        const bool inner = std::string(c.name).rfind("Inner", 0) == 0;
        const double ri = std::max(0.0, c.r - c.d / 2), ro = c.r + c.d / 2;
        const double open = std::fmod(c.a2 - c.a1 + 720, 360), m = c.a1 + open / 2;
        const struct {
            EnumSym name;
            PointValue at;
        } want[] = {{&zcn::extendAngle1, Polar(c.a1, inner ? ro - 0.1 : ri + 0.1)},
                    {&zcn::extendAngle2, Polar(c.a2, inner ? ro - 0.1 : ri + 0.1)},
                    {&zcn::extendDepth, Polar(m, ri)},
                    {&zcn::extendRadius, Polar(m, ro)},
                    {&zn::center, {0, 0}}};
        for (const auto& w : want) {
            Snap* s = FindSnap(obj, w.name);
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR(s->p.x, w.at.x, 1e-9) << Name(w.name);
            EXPECT_NEAR(s->p.y, w.at.y, 1e-9) << Name(w.name);
        }
        EXPECT_NEAR(GetAttachPointPos(FindAttach(obj, &zcn::extendAngle2)).x, want[1].at.x, 1e-9);
        // The outline stays on the sector's side of the centre.
        const RectValue b = GetGraphBounds(obj->graph);
        for (const PointValue p : {Polar(c.a1, ro), Polar(c.a2, ro)}) {
            EXPECT_LE(b.x, p.x + 1e-6);
            EXPECT_GE(b.x + b.width, p.x - 1e-6);
        }
    }
}

// Drawing shapes hung on the corners of a turned rounded corner, floor and wall, stay on them when
// its opening is stretched from 45 to 60 degrees and then its radius: each goes to where its
// corner now lies, at the outer and the inner edge of the band (at the centre at the least).
TEST_F(Corners, ShapesHungOnARoundedCornerFollowItsStretch)
{
    auto* line = static_cast<SnapperClass*>(GetClass("ZR", "BasicClass"));
    ASSERT_NE(line, nullptr);
    const EnumSym corners[] = {&zn::DrawUpLeft, &zn::DrawDownLeft, &zn::DrawUpRight,
                               &zn::DrawDownRight};
    // The radius as the class has it (0), or below half the depth, where the inner corners sit
    // at the centre until the radius grows past it.
    const struct {
        const char* name;
        double r0, dr;
    } cases[] = {{"InnerCornerCabinet3", 0, 0.1},
                 {"InnerWallCornerCabinet3", 0, 0.1},
                 {"InnerCornerCabinet3", 0.15, 0.1},
                 {"InnerCornerCabinet3", 0.2, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.r0);
        const double rot = kPi / 3;
        Snapper* obj = Put(c.name, 2, 3, rot);
        ASSERT_NE(obj, nullptr);
        if (c.r0) {
            PutRealProp(obj, &zcp::radius, c.r0);
            ReshapeObj(obj);
        }
        auto move =
            ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(obj, kStdMoveNeighbors);
        ASSERT_NE(move, nullptr);
        const double r = GetRealProp(obj, &zcp::radius), d = GetRealProp(obj, &zcs::depth);
        // Where a corner lies: outer or inner edge, at the start (a1) or the end (a2).
        auto where = [&](EnumSym corner, double rr, double a1, double a2) {
            const bool up = corner == &zn::DrawUpLeft || corner == &zn::DrawUpRight;
            const bool start = corner == &zn::DrawUpLeft || corner == &zn::DrawDownLeft;
            const double q = up ? rr + d / 2 : std::max(0.0, rr - d / 2);
            const double a = (start ? a1 : a2) + rot;
            return MakePoint(2 + q * std::cos(a), 3 + q * std::sin(a));
        };
        std::vector<Snapper*> hung;
        for (EnumSym corner : corners) {
            Snapper* f = NewSnapper(line, 4);
            const PointValue at = where(corner, r, 3 * kPi / 2, 7 * kPi / 4);
            SetObjPos(f, at.x, at.y);
            ConnectBoth(obj, f, 0, GetAttachZGroup(FindAttach(obj, corner)));
            hung.push_back(f);
        }
        PutRealProp(obj, &zcp::saveAngle2, 7 * kPi / 4);
        PutRealProp(obj, &zcp::angle2, 11 * kPi / 6);
        ReshapeObj(obj);
        move(obj, MakePoint(0, 0), 0, &zcn::extendAngle2);
        const double dir = GetRealProp(obj, &zcp::radiusExtendDir) + rot;
        PutRealProp(obj, &zcp::radius, r + c.dr);
        ReshapeObj(obj);
        const PointValue grow = MakePoint(c.dr * std::cos(dir), c.dr * std::sin(dir));
        move(obj, grow, 0, &zcn::extendRadius);
        move(obj, grow, 0, &zcn::extendRadius2);
        for (size_t i = 0; i < hung.size(); i++) {
            SCOPED_TRACE(Name(corners[i]));
            const PointValue want = where(corners[i], r + c.dr, 3 * kPi / 2, 11 * kPi / 6);
            const PointValue attach =
                TransformObjPos(obj, GetAttachPointPos(FindAttach(obj, corners[i])));
            EXPECT_NEAR(hung[i]->p.x, want.x, 1e-9);
            EXPECT_NEAR(hung[i]->p.y, want.y, 1e-9);
            EXPECT_NEAR(attach.x, want.x, 1e-9);
            EXPECT_NEAR(attach.y, want.y, 1e-9);
        }
        for (Snapper* f : hung) DeleteSnapper(f);
    }
}

// Family 4's outline: with the default sizes the quadrilateral (0, 0), (0, -0.6), the apex on
// y = -0.6 and P(315, 0.6); across 0 degrees its apex lies on the bisector's ray.
TEST_F(Corners, TheTangentOutlineMeetsOnTheBisector)
{
    Snapper* obj = Put("InnerCornerCabinet4");
    RectValue b = GetGraphBounds(obj->graph);
    const double apexX = 0.6 * std::tan(kPi / 8);
    EXPECT_NEAR(b.x, 0, 1e-6);
    EXPECT_NEAR(b.y, -0.6, 1e-6);
    EXPECT_NEAR(b.x + b.width, Polar(315, 0.6).x, 1e-6);
    EXPECT_NEAR(b.y + b.height, 0, 1e-6);
    EXPECT_LT(apexX, Polar(315, 0.6).x);
    const LineValue back = GetAttachLineGlobal(FindAttach(obj, &KitchenZname::WallCabinetBackLeft));
    EXPECT_NEAR(back.p2.x, apexX, 1e-9);
    EXPECT_NEAR(back.p2.y, -0.6, 1e-9);
    PutRealProp(obj, &zcp::angle1, 350 * kPi / 180);
    PutRealProp(obj, &zcp::angle2, 35 * kPi / 180);
    ReshapeObj(obj);
    const LineValue across =
        GetAttachLineGlobal(FindAttach(obj, &KitchenZname::WallCabinetBackLeft));
    EXPECT_NEAR(std::atan2(across.p2.y, across.p2.x) * 180 / kPi, 12.5, 1e-6);
}

// A snap records on which side it was made: onto a floor cabinet's left attach IsLeft is set,
// onto its right attach cleared; the kind stays while the pointer is on its side.
TEST_F(Corners, ARoundedCornerRecordsTheSideItSnappedTo)
{
    Snapper* run = Put("Cabinet1", 0, 0);
    const struct {
        EnumSym attach, snap;
        double pointerY;
        int32_t isLeft;
    } cases[] = {{&zn::right, &zcn::extendAngle1, 0.5, 0}, {&zn::left, &zcn::extendAngle2, 0.5, 1}};
    for (const auto& c : cases) {
        Snapper* obj = Put("InnerCornerCabinet3", 3, 3);
        Attach* a = FindAttach(run, c.attach);
        const PointValue q = TransformObjPos(run, GetAttachPointPos(a));
        const SnapAngle placement {FindSnap(obj, c.snap), c.attach == &zn::right ? 0 : kPi, a, q};
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap)(
            obj, MakePoint(q.x, c.pointerY), &placement);
        EXPECT_STREQ(ObjClass(obj)->name, "InnerCornerCabinet3");
        EXPECT_EQ(GetProp(obj, &zp::IsLeft), c.isLeft);
    }
}

}  // namespace

namespace {

// The rounded wall corners: five snaps and fourteen attaches kept through a stretch; the outer
// twin's front follows its drawn corner arc (radius min(w, d) - 0.01 about (w - r, d - r)) at
// every size, so lights hung on it stay on the front; both stretch only at the left and front.
TEST_F(Corners, RoundedWallCornerFrontFollowsItsArc)
{
    const struct {
        const char* name;
        double w, d;
    } cases[] = {{"InnerWallCornerCabinet2", 0.6, 0.6},
                 {"InnerWallCornerCabinet2", 0.9, 0.7},
                 {"OuterWallCornerCabinet2", 0.33, 0.33},
                 {"OuterWallCornerCabinet2", 0.6, 0.45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.w << "x" << c.d);
        Snapper* obj = Put(c.name);
        ASSERT_NE(obj, nullptr);
        std::vector<Attach*> attaches;
        for (Attach* a = obj->attach; a; a = a->next) attaches.push_back(a);
        int snaps = 0;
        for (Snap* s = obj->snap; s; s = s->next) snaps++;
        EXPECT_EQ(snaps, 5);
        ASSERT_EQ(attaches.size(), 14u);
        PutRealProp(obj, &zcs::width, c.w);
        PutRealProp(obj, &zcs::depth, c.d);
        ReshapeObj(obj);
        size_t i = 0;
        for (Attach* a = obj->attach; a; a = a->next) EXPECT_EQ(a, attaches[i++]);
        const RectValue b = GetGraphBounds(obj->graph2);
        EXPECT_NEAR(b.width, c.w, 1e-6);
        EXPECT_NEAR(b.height, c.d, 1e-6);
        Attach* front = FindAttach(obj, &KitchenZname::WallCabinetFront);
        ASSERT_NE(front, nullptr);
        const bool inner = std::string(c.name).rfind("Inner", 0) == 0;
        if (inner) {
            const LineValue l = GetAttachLineGlobal(front);
            EXPECT_NEAR(l.p1.x, 0.01, 1e-9);
            EXPECT_NEAR(l.p1.y, 0.33, 1e-9);
            EXPECT_NEAR(l.p2.x, c.w - 0.33 - 0.01, 1e-9);
            EXPECT_NEAR(l.p2.y, c.d - 0.02, 1e-9);
        } else {
            const Curve* curve = GetAttachCurve(front);
            ASSERT_NE(curve, nullptr);
            const double r = std::min(c.w, c.d) - 0.01;
            ASSERT_GE(CurvePointCount(curve), 3);
            for (int p = 0; p < CurvePointCount(curve); p++) {
                const CurvePoint* q = GetCurvePoint(curve, p);
                EXPECT_NEAR(std::hypot(q->x - (c.w - r), q->y - (c.d - r)), r, 1e-6) << p;
            }
        }
        auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(obj, kStdStretchable);
        EXPECT_EQ(stretchable(obj, FindSnap(obj, &zn::right)), 0);
        EXPECT_EQ(stretchable(obj, FindSnap(obj, &zn::up)), 0);
        EXPECT_NE(stretchable(obj, FindSnap(obj, &zn::left)), 0);
    }
}

}  // namespace

namespace {

// The rounded wall corners, against the sector's own values: a new inner one the ring from 0.27
// to 0.6 over 270..315 degrees, a new outer one the full sector of 0.33; the end snaps 0.1 in
// front of the back, of the wall cabinets' types, the handles on the bisector; the tangent form's
// outline reaches its apex on the back line y = -ro; with the opening across 0 degrees and with
// a radius of 0.1 under a depth of 1.2 nothing flips over the centre. Reshaped, the same snaps and
// attaches (two ends and the five draw attaches) move in place.
TEST_F(Corners, RoundedWallCornersLieOnTheirSectors)
{
    const struct {
        const char* name;
        double r, d, a1, a2;  // as made when r is 0
        double minX, maxX, minY, maxY;
    } cases[] = {
        {"InnerWallCornerCabinet3", 0, 0, 270, 315, 0, Polar(315, 0.6).x, -0.6, Polar(315, 0.27).y},
        {"OuterWallCornerCabinet3", 0, 0, 270, 315, 0, Polar(315, 0.33).x, -0.33, 0},
        {"InnerWallCornerCabinet4", 0, 0, 270, 315, 0, Polar(315, 0.6).x, -0.6, Polar(315, 0.27).y},
        {"OuterWallCornerCabinet4", 0, 0, 270, 315, 0, Polar(315, 0.33).x, -0.33, 0},
        {"InnerWallCornerCabinet3", 0.5, 0.4, 330, 30, Polar(330, 0.3).x, 0.7, -0.35, 0.35},
        {"InnerWallCornerCabinet4", 0.1, 1.2, 270, 315, 0, Polar(315, 0.7).x, -0.7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " r " << c.r << " " << c.a1 << ".." << c.a2);
        Snapper* obj = Put(c.name);
        ASSERT_NE(obj, nullptr);
        const bool inner = std::string(c.name).rfind("Inner", 0) == 0;
        EXPECT_NEAR(GetRealProp(obj, &zcp::radius), inner ? 0.435 : 0.165, 1e-12);
        EXPECT_NEAR(GetRealProp(obj, &zcs::depth), 0.33, 1e-12);
        EXPECT_NEAR(GetRealProp(obj, &zcs::height), 0.86, 1e-12);
        std::vector<Snap*> snaps;
        for (Snap* s = obj->snap; s; s = s->next) snaps.push_back(s);
        std::vector<Attach*> attaches;
        for (Attach* a = obj->attach; a; a = a->next) attaches.push_back(a);
        ASSERT_EQ(snaps.size(), 5u);
        ASSERT_EQ(attaches.size(), 7u);
        double r = inner ? 0.435 : 0.165, d = 0.33;
        if (c.r > 0) {
            r = c.r;
            d = c.d;
            PutRealProp(obj, &zcp::radius, r);
            PutRealProp(obj, &zcs::depth, d);
            PutRealProp(obj, &zcp::angle1, c.a1 * kPi / 180);
            PutRealProp(obj, &zcp::angle2, c.a2 * kPi / 180);
            ReshapeObj(obj);
            size_t i = 0;
            for (Snap* s = obj->snap; s; s = s->next) EXPECT_EQ(s, snaps[i++]);
            i = 0;
            for (Attach* a = obj->attach; a; a = a->next) EXPECT_EQ(a, attaches[i++]);
        }
        const double ri = std::max(0.0, r - d / 2), ro = r + d / 2;
        const double m = c.a1 + std::fmod(c.a2 - c.a1 + 720, 360) / 2;
        const double side = inner ? ro - 0.1 : ri + 0.1;
        const struct {
            EnumSym name;
            PointValue at;
            double angle;
            const char* type;
        } want[] = {{&zcn::extendAngle1, Polar(c.a1, side), std::fmod(c.a1 + 270, 360),
                     inner ? "WallCabinetLeft" : "WallCabinetRight"},
                    {&zcn::extendAngle2, Polar(c.a2, side), std::fmod(c.a2 + 90, 360),
                     inner ? "WallCabinetRight" : "WallCabinetLeft"},
                    {&zcn::extendDepth, Polar(m, ri), std::fmod(m, 360), ""},
                    {&zcn::extendRadius, Polar(m, ro), std::fmod(m + 180, 360), ""}};
        for (const auto& w : want) {
            Snap* s = FindSnap(obj, w.name);
            ASSERT_NE(s, nullptr);
            EXPECT_NEAR(s->p.x, w.at.x, 1e-9) << Name(w.name);
            EXPECT_NEAR(s->p.y, w.at.y, 1e-9) << Name(w.name);
            EXPECT_NEAR(std::fmod(s->rot * 180 / kPi + 360, 360), w.angle, 1e-9) << Name(w.name);
            EXPECT_EQ(Name(s->types ? s->types->type : nullptr), w.type) << Name(w.name);
        }
        // Each end's attach takes the type its snap is not: a neighbour's matching snap.
        for (int end = 0; end < 2; end++) {
            Attach* a = FindAttach(obj, want[end].name);
            ASSERT_NE(a, nullptr);
            const PointValue p = GetAttachPointPos(a);
            EXPECT_NEAR(p.x, want[end].at.x, 1e-9);
            EXPECT_NEAR(p.y, want[end].at.y, 1e-9);
            EXPECT_EQ(Name(GetAttachSnapType(a)),
                      (inner == (end == 0)) ? "WallCabinetRight" : "WallCabinetLeft");
        }
        // The ring's box holds its centre too; the tangent outline's is its own.
        const RectValue b = GetGraphBounds(obj->graph);
        EXPECT_NEAR(b.x + b.width, c.maxX, 1e-6);
        EXPECT_NEAR(b.y, c.minY, 1e-6);
        if (std::string(c.name).back() == '4') {
            EXPECT_NEAR(b.x, c.minX, 1e-6);
            EXPECT_NEAR(b.y + b.height, c.maxY, 1e-6);
        }
    }
}

// Dragged to a wall cabinet's right end, an unconnected rounded wall corner is the inner one with
// the pointer in front of the run's back line and its outer twin behind it, recording the side;
// a connected one keeps its kind.
TEST_F(Corners, ADraggedRoundedWallCornerTakesItsTwinByThePointersSide)
{
    NewToolbox(kKitchen);
    for (const auto& [name, value] :
         {std::pair {"TotalHeightChoiceDF", 2.4}, std::pair {"WallCabinetHeightChoiceDF", 0.7},
          std::pair {"WallCabinetDepthChoiceDF", 0.35}}) {
        ZrWidget f = ZrCreateDistField(ToolboxWidget(), 0, 0, 10, "", 0, 0, 0, 99999999, nullptr,
                                       nullptr, nullptr, nullptr);
        PutToolboxWidget(kKitchen, name, f);
        ZrSetDistFieldInput(f, value);
    }
    Snapper* run = Put("WallCabinet1", 0, 0);
    Attach* right = FindAttach(run, &zn::right);
    ASSERT_NE(right, nullptr);
    const PointValue q = TransformObjPos(run, GetAttachPointPos(right));
    auto offer = [&](Snapper* obj, PointValue pointer) {
        const SnapAngle placement {FindSnap(obj, &zcn::extendAngle1), 0, right, q};
        return ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap)(
            obj, pointer, &placement);
    };
    Snapper* obj =
        Make(static_cast<SnapperClass*>(GetClass(kKitchen, "InnerWallCornerCabinet3")), 2, 2, 0, 3);
    PutCursorObj(GetCurWindow(), obj);
    BeginInsertAnimation(obj, obj->p, 0, MakePoint(0, 0), 0);
    SetSelectObj(obj, nullptr);
    const struct {
        double dy;  // of the pointer from the attach
        const char* kind;
    } steps[] = {{0.3, "InnerWallCornerCabinet3"},
                 {-0.3, "OuterWallCornerCabinet3"},
                 {0.4, "InnerWallCornerCabinet3"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.dy);
        EXPECT_NE(offer(obj, MakePoint(q.x + 0.2, q.y + s.dy)), 0);
        obj = GetCursorObj(GetCurWindow());
        ASSERT_NE(obj, nullptr);
        EXPECT_STREQ(ObjClass(obj)->name, s.kind);
        EXPECT_EQ(IsAnimating(obj), 1);
        EXPECT_EQ(GetSelectObj(), obj);
        EXPECT_EQ(GetProp(obj, &zp::IsLeft), 0);
    }
    // Hung as the page's fields say: its top at 2.4, 0.7 high and 0.35 deep.
    EXPECT_NEAR(GetRealProp(obj, &zcs::height), 0.7, 1e-9);
    EXPECT_NEAR(GetRealProp(obj, &zp::z), 1.7, 1e-9);
    EXPECT_NEAR(GetRealProp(obj, &zcs::depth), 0.35, 1e-9);
    CancelInsertAnimation(obj);
    FlushDeadpool();

    Snapper* placed = Put("InnerWallCornerCabinet4", 0.6, 0);
    ConnectSnap(placed, run, FindSnap(placed, &zcn::extendAngle1), GetAttachZGroup(right));
    BeginAnimation_1(placed, MakePoint(0, 0), 0);
    offer(placed, MakePoint(q.x + 0.2, q.y - 0.3));
    EndAnimation(placed);
    EXPECT_TRUE(IsFullyAlive(placed));
    EXPECT_STREQ(ObjClass(placed)->name, "InnerWallCornerCabinet4");
    // A connected end does not turn; the free one does.
    auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(placed, kStdStretchable);
    EXPECT_EQ(stretchable(placed, FindSnap(placed, &zcn::extendAngle1)), 0);
    EXPECT_NE(stretchable(placed, FindSnap(placed, &zcn::extendAngle2)), 0);
}

// A radius or depth stretch of a rounded corner takes the cabinet joined at its end along: the
// end lets go while the stretch runs (the stretch's break and mend), and on release the
// cabinet goes out or in by as much as the end's snap, 0.1 from the back edge, moved along its
// side. As the handle's release reports it: the growth along the extend direction once for
// each end.
TEST_F(Corners, ARadiusOrDepthStretchTakesTheCabinetAtTheEndAlong)
{
    const struct {
        const char* name;
        EnumSym handle, second;
        // From radius r0 and depth 0.6 to r and d: the end's snap, 0.1 inside the outer edge
        // r + d / 2 (Inner) or the inner edge r - d / 2 (Outer), moves out by `moved`.
        double r0, r, d, moved;
    } cases[] = {
        {"InnerCornerCabinet3", &zcn::extendRadius, &zcn::extendRadius2, 0.3, 0.4, 0.6, 0.1},
        {"InnerCornerCabinet3", &zcn::extendDepth, &zcn::extendDepth2, 0.3, 0.3, 0.8, 0.1},
        {"OuterCornerCabinet4", &zcn::extendRadius, &zcn::extendRadius2, 0.4, 0.5, 0.6, 0.1},
        {"OuterCornerCabinet4", &zcn::extendDepth, &zcn::extendDepth2, 0.5, 0.5, 0.8, -0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << Name(c.handle));
        const double rot = kPi / 6;
        Snapper* corner = Put(c.name, 1, 2, rot);
        ASSERT_NE(corner, nullptr);
        PutRealProp(corner, &zcp::radius, c.r0);
        PutRealProp(corner, &zcs::depth, 0.6);
        ReshapeObj(corner);
        // A floor cabinet with its right side on the corner's first end.
        Snapper* run = Put("Cabinet1", 0, 0, 0);
        Snap* end = FindSnap(corner, &zcn::extendAngle1);
        Attach* right = FindAttach(run, &zn::right);
        const double a1 = GetRealProp(corner, &zcp::angle1) + rot;
        auto endAt = [&] { return TransformObjPos(corner, end->p); };
        const PointValue at = endAt(), attach = TransformObjPos(run, GetAttachPointPos(right));
        SetObjPos(run, run->p.x + at.x - attach.x, run->p.y + at.y - attach.y);
        ConnectSnap(corner, run, end, GetAttachZGroup(right));
        const PointValue runWas = run->p;
        auto slot = [&](int32_t n) { return ObjSlot<void (*)(Snapper*, Snap*)>(corner, n); };
        Snap* handle = FindSnap(corner, c.handle);
        slot(kStdStretchBreakObj)(corner, handle);
        PutRealProp(corner, &zcp::radius, c.r);
        PutRealProp(corner, &zcs::depth, c.d);
        ReshapeObj(corner);
        const double dir = GetRealProp(corner, &zcp::radiusExtendDir) + rot;
        const double growth = c.handle == &zcn::extendRadius ? c.r - c.r0 : (c.d - 0.6) / 2;
        const PointValue v = MakePoint(growth * std::cos(dir), growth * std::sin(dir));
        auto move =
            ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(corner, kStdMoveNeighbors);
        move(corner, v, 0, c.handle);
        move(corner, v, 0, c.second);
        ObjSlot<void (*)(Snapper*, Snap*, int32_t)>(corner, kStdStretchMendObj)(corner, handle, 1);
        const PointValue now = endAt(), joined = TransformObjPos(run, GetAttachPointPos(right));
        EXPECT_NEAR(now.x - at.x, c.moved * std::cos(a1), 1e-9);
        EXPECT_NEAR(now.y - at.y, c.moved * std::sin(a1), 1e-9);
        EXPECT_NEAR(run->p.x - runWas.x, c.moved * std::cos(a1), 1e-9);
        EXPECT_NEAR(run->p.y - runWas.y, c.moved * std::sin(a1), 1e-9);
        EXPECT_NEAR(joined.x, now.x, 1e-9);
        EXPECT_NEAR(joined.y, now.y, 1e-9);
        EXPECT_EQ(GetSnapNameConnect(corner, &zcn::extendAngle1), run);
        EXPECT_EQ(IsSnapConnectBroken(corner, end), 0);
        DeleteSnapper(run);
        DeleteSnapper(corner);
    }
}

}  // namespace
