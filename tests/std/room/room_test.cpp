// The room record on real rooms of the drawing window: main and alternative rooms in lists, the
// room quantity, key and text, numbering and alternative numbers, membership through the basic
// class's room slots, the normalised rectangle, containment against a separately written ray
// casting over convex, concave, L- and U-shaped outlines at 0.01 m and 10 km, and the search's
// time limit on an injected clock.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/room/arealabel.h"
#include "std/common/room/components.h"
#include "std/common/room/distr.h"
#include "std/common/room/grouping.h"
#include "std/common/room/marker.h"
#include "std/common/room/polychain.h"
#include "std/common/room/polyroom.h"
#include "std/common/room/rectroom.h"
#include "std/common/room/room.h"
#include "std/common/room/roomclear.h"
#include "std/common/room/roompopup.h"
#include "std/common/room/roomtext.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "std/draw/init.h"
#include "tests/support/curdrawing_fixture.h"

namespace {

std::vector<std::string> gNotices;

const char* CaptureNotice(const char* text)
{
    gNotices.push_back(text ? text : "");
    return "Continue";
}

double gNow = 0;
double gStep = 0;
double FakeClock()
{
    const double now = gNow;
    gNow += gStep;
    return now;
}
int32_t Dragging() { return 1; }

// Ray casting, written apart from the kernel's curves: a ray to the right crosses the edges an
// odd number of times from inside.
bool RayCastInside(const std::vector<PointValue>& poly, PointValue p)
{
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const PointValue& a = poly[i];
        const PointValue& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

class Rooms : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        InitClassLayer();
        InitStdCommon();
        RegisterStdCommonClasses();
        RegisterRoomModule();
        SetRoomNoticeFunction(&CaptureNotice);
        gNotices.clear();
        for (const char* name : {"NrRoomLevels", "NoRoomHeaders", "RoomAutoNr3"})
            PutPrefINT("StdCommon", name, 0);
        rectRoom_ = static_cast<SnapperClass*>(GetClass("StdCommon", "RectRoom"));
        box_ = MakeBoxClass("RoomBox", 0.2);
        Reports().clear();
    }

    void TearDown() override
    {
        SetRoomNoticeFunction(nullptr);
        SetRoomSearchDragTest(nullptr);
        SetClockSource(nullptr);
        FreeRoomModule();
        CurDrawingTest::TearDown();
    }

    // A square box of the given side centred on its position, with the basic class's slots.
    SnapperClass* MakeBoxClass(const char* name, double side)
    {
        Graph* graph = NewGraph();
        AddGRect(graph, -side / 2, -side / 2, side, side, &gd::None);
        return NewSnapperClass(kPkg, name, GetBasicClass(), graph, nullptr);
    }

    Snapper* MakeRoom(double x, double y, double w, double d, double rot = 0)
    {
        Snapper* room = Place(rectRoom_, x, y, rot, 0);
        PutRealProp(room, &zcs::width, w);
        PutRealProp(room, &zcs::depth, d);
        RefreshObj(room, [&] { ReshapeRectRoom(room); });
        return room;
    }

    Snapper* NumberedRoom(const char* l1, const char* l2, const char* l3, int32_t alt = 0)
    {
        Snapper* room = MakeRoom(10 * rooms_++, 0, 1, 1);
        if (l1) PutStrProp(room, &zp::RoomLev1, l1);
        if (l2) PutStrProp(room, &zp::RoomLev2, l2);
        if (l3) PutStrProp(room, &zp::RoomLev3, l3);
        if (alt) PutProp(room, &zp::AltNr, alt);
        return room;
    }

    void SetRoom(Snapper* obj, Snapper* room)
    {
        ObjSlot<void (*)(Snapper*, Snapper*)>(obj, kStdSetRoom)(obj, room);
    }

    // A new room dropped as the mouse drops it: dragged in, then let go.
    void FirstDrop(Snapper* room)
    {
        BeginAnimation(room, MakePoint(0, 0), room->rot);
        DropObj(room, room->p);
    }

    SnapperClass* rectRoom_ = nullptr;
    SnapperClass* box_ = nullptr;
    int rooms_ = 0;
};

TEST_F(Rooms, AlternativeRoomsStayOutOfLists)
{
    Snapper* main = NumberedRoom(nullptr, nullptr, "12");
    Snapper* alt = NumberedRoom(nullptr, nullptr, "12", 2);
    Snapper* inMain = Place(box_, 0.5, 0.5);
    Snapper* inAlt = Place(box_, 10.5, 0.5);
    Snapper* loose = Place(box_, 5, 5);
    SetRoom(inMain, main);
    SetRoom(inAlt, alt);
    struct Case {
        Snapper* obj;
        int32_t listed;
    };
    const Case cases[] = {{inMain, 1}, {inAlt, 0}, {loose, 1}, {main, 1}, {alt, 0}, {nullptr, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsInMainRoom(c.obj), c.listed);
        EXPECT_EQ(IsListedObj(c.obj), c.listed);  // as the article lists ask
    }
}

TEST_F(Rooms, QuantityKeyAndText)
{
    Snapper* room = NumberedRoom("A", "B", "12");
    EXPECT_EQ(GetRoomQuantity(nullptr), 0);
    PutProp(room, &StdCommonProp::RoomQuantity, 3);
    EXPECT_EQ(GetRoomQuantity(room), 1);  // the class does not use quantities
    PutProp(room, &StdCommonProp::UseRoomQuantity, 1);
    EXPECT_EQ(GetRoomQuantity(room), 3);
    RemoveProp(room, &StdCommonProp::RoomQuantity);
    EXPECT_EQ(GetRoomQuantity(room), 1);  // the class's quantity
    struct Case {
        int32_t levels;
        int32_t alt;
        const char* key;
    };
    const Case cases[] = {
        {1, 0, "__12_0"}, {0, 0, "__12_0"}, {2, 0, "_B_12_0"}, {3, 2, "A_B_12_2"}};
    for (const Case& c : cases) {
        PutPrefINT("StdCommon", "NrRoomLevels", c.levels);
        PutProp(room, &zp::AltNr, c.alt);
        EXPECT_EQ(GetRoomKey(room), c.key) << c.levels;
    }
    PutProp(room, &zp::AltNr, 0);
    PutStrProp(room, &zp::RoomLev2, "1st floor");
    PutStrProp(room, &zp::RoomName, "Kitchen");
    char text[64];
    PutPrefINT("StdCommon", "NrRoomLevels", 2);
    GetRoomText(room, text, sizeof text);
    EXPECT_STREQ(text, "1st floor\n12 Kitchen");
    PutPrefINT("StdCommon", "NrRoomLevels", 1);
    GetRoomText(room, text, sizeof text);
    EXPECT_STREQ(text, "12 Kitchen");
    GetRoomText(room, text, 5);
    EXPECT_STREQ(text, "12 K");
    GetRoomText(nullptr, text, sizeof text);
    EXPECT_STREQ(text, "");
}

TEST_F(Rooms, NewRoomsAreNumberedAfterTheNearestRoom)
{
    PutPrefINT("StdCommon", "RoomAutoNr3", 1);
    for (const char* n : {"1", "2", "4", "7a", "2500"}) NumberedRoom(nullptr, nullptr, n);
    Snapper* nearest = NumberedRoom("B", "1st floor", "12");
    PutStrProp(nearest, &zp::RoomName, "Kitchen");
    Snapper* fresh = MakeRoom(10 * rooms_ - 8, 0, 1, 1);  // nearest to the last
    InitRoomNumbers(fresh);
    EXPECT_STREQ(GetRoomLevel(fresh, 1), "B");
    EXPECT_STREQ(GetRoomLevel(fresh, 2), "1st floor");
    EXPECT_STREQ(GetRoomLevel(fresh, 3), "3");
    EXPECT_STREQ(GetRoomLevel(fresh, 4), "Kitchen");
    // Without headers nothing is numbered; the copied number stays.
    PutPrefINT("StdCommon", "NoRoomHeaders", 1);
    Snapper* plain = MakeRoom(10 * rooms_ - 10.5, 0, 1, 1);  // nearest to the numbered
    InitRoomNumbers(plain);
    EXPECT_STREQ(GetRoomLevel(plain, 3), "12");
}

TEST_F(Rooms, AlternativeNumbersOfTheWindow)
{
    Snapper* first = NumberedRoom("A", "B", "12");
    EXPECT_EQ(GetNextAltNr(first), 0);  // alone
    Snapper* second = NumberedRoom("A", "B", "12");
    EXPECT_EQ(GetNextAltNr(second), 1);
    Snapper* alt1 = NumberedRoom("A", "B", "12", 1);
    EXPECT_EQ(GetNextAltNr(second), 2);
    EXPECT_EQ(GetNextAltNr(alt1), 1);  // its own number is free for it
    NumberedRoom("A", "B", "13", 1);   // other levels do not count
    EXPECT_EQ(GetNextAltNrFor(nullptr, "A", "B", "12"), 2);
    // The check without side effects, and the one that tells and renumbers.
    EXPECT_EQ(FindAltNrCollision(second, "A", "B", "12", 1), -1);
    EXPECT_EQ(FindAltNrCollision(second, "A", "B", "12", 3), 3);
    EXPECT_EQ(FindAltNrCollision(second, "A", "B", "12", -1), -1);
    EXPECT_EQ(FindAltNrCollision(second, "A", "B", "12", 0), 0);
    EXPECT_EQ(GetRoomAltNr(first), 0);  // the check renumbered nobody
    EXPECT_TRUE(gNotices.empty());
    EXPECT_EQ(CheckAltNrs(second, "A", "B", "12", 1), -1);
    EXPECT_EQ(CheckAltNrs(second, "A", "B", "12", -4), -1);
    ASSERT_EQ(gNotices.size(), 2u);
    EXPECT_EQ(CheckAltNrs(second, "A", "B", "12", 0), 0);  // second becomes main
    EXPECT_EQ(GetRoomAltNr(first), 2);                     // the other main room gave way
    ASSERT_EQ(gNotices.size(), 3u);
    EXPECT_NE(gNotices[2].find('2'), std::string::npos) << gNotices[2];
}

TEST_F(Rooms, MembersFollowTheRoomSlots)
{
    Snapper* room = NumberedRoom(nullptr, nullptr, "1");
    Snapper* other = NumberedRoom(nullptr, nullptr, "2");
    Snapper* box = Place(box_, 0.5, 0.5);
    SetRoom(box, room);
    EXPECT_EQ(GetObjRoom(box), room);
    EXPECT_TRUE(IsInHashSet(GetRoomSet(room), reinterpret_cast<intptr_t>(box)));
    SetRoom(box, other);  // moved: the first room lets it go
    EXPECT_FALSE(IsInHashSet(GetRoomSet(room), reinterpret_cast<intptr_t>(box)));
    EXPECT_TRUE(IsInHashSet(GetRoomSet(other), reinterpret_cast<intptr_t>(box)));
    ClearObjRoom(box);  // the release hook takes it out of the set
    EXPECT_EQ(GetObjRoom(box), nullptr);
    EXPECT_FALSE(IsInHashSet(GetRoomSet(other), reinterpret_cast<intptr_t>(box)));
    // A marked object takes no room.
    PutObjProp(box, &zp::NoPos, other);
    SetRoom(box, room);
    EXPECT_EQ(GetObjRoom(box), nullptr);
}

TEST_F(Rooms, ARoomDrawnLeftOrUpIsNormalised)
{
    struct Case {
        double w, d;
        double x, y;  // the origin afterwards
    };
    const Case cases[] = {{2, 1, 5, 5}, {-2, 1, 3, 5}, {2, -1, 5, 4}, {-2, -1, 3, 4}};
    for (const Case& c : cases) {
        Snapper* room = MakeRoom(5, 5, c.w, c.d);
        EXPECT_DOUBLE_EQ(GetRealProp(room, &zcs::width), std::fabs(c.w));
        EXPECT_DOUBLE_EQ(GetRealProp(room, &zcs::depth), std::fabs(c.d));
        EXPECT_NEAR(room->p.x, c.x, 1e-12);
        EXPECT_NEAR(room->p.y, c.y, 1e-12);
        // The same rectangle: its centre did not move.
        const PointValue centre =
            TransformObjPos(room, MakePoint(std::fabs(c.w) / 2, std::fabs(c.d) / 2));
        EXPECT_NEAR(centre.x, 5 + c.w / 2, 1e-12);
        EXPECT_NEAR(centre.y, 5 + c.d / 2, 1e-12);
    }
    // Turned rooms keep their rectangle too.
    Snapper* turned = MakeRoom(5, 5, -2, -1, 0.5);
    const PointValue corner = TransformObjPos(turned, MakePoint(2, 1));
    EXPECT_NEAR(corner.x, 5, 1e-12);
    EXPECT_NEAR(corner.y, 5, 1e-12);
}

// A room saved with the negative sizes of a corner dragged left and up reads back as the same
// rectangle with positive sizes, its origin at the smaller corner, and holds what lies in it.
TEST_F(Rooms, StoredNegativeSizesLoadNormalised)
{
    RegisterCustomSymbols();  // the sizes' names in the file
    Snapper* room = MakeRoom(5, 5, 1, 1);
    RefreshObj(room, [&] {
        PutRealProp(room, &zcs::width, -2);
        PutRealProp(room, &zcs::depth, -1);
    });
    PutStrProp(room, &zp::RoomLev3, "4");
    ASSERT_LT(GetRealProp(room, &zcs::width), 0);
    Place(box_, 4, 4.5);
    const std::string path = (dir() / "negative-room.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    ClearWindow(GetCurWindow());
    FlushDeadpool();
    ResetAreaRoomCache();
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    Snapper* loaded = nullptr;
    Snapper* box = nullptr;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next) {
        Snapper* obj = e->link ? e->link->obj : nullptr;
        if (!obj || !IsFullyAlive(obj)) continue;
        if (IsAreaRoom(obj)) loaded = obj;
        if (ObjClass(obj) == box_) box = obj;
    }
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(GetRealProp(loaded, &zcs::width), 2);
    EXPECT_DOUBLE_EQ(GetRealProp(loaded, &zcs::depth), 1);
    EXPECT_NEAR(loaded->p.x, 3, 1e-12);
    EXPECT_NEAR(loaded->p.y, 4, 1e-12);
    EXPECT_EQ(IsInAreaRoom(box, loaded), 1);
    StdCommonRoomFindAndSetRoomComponents(loaded);
    EXPECT_EQ(GetObjRoom(box), loaded);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// A pasted copy of a room is a room of its own: it drops the copied members, holds itself and
// what lies under it, and becomes the next alternative of its levels; the room it was copied
// from keeps its number and its members.
TEST_F(Rooms, APastedRoomIsTheNextAlternativeWithItsOwnMembers)
{
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    ASSERT_NE(markerClass, nullptr);
    const struct {
        const char* kind;
        int32_t copiedAlt;  // the original's alternative number, which the copy carries
        int32_t alt;        // the copy's afterwards
    } cases[] = {{"RectRoom", 0, 1}, {"RectRoom", 1, 2}, {"Room", 0, 1}, {"Room", 1, 2}};
    const auto holds = [](Snapper* room, Snapper* obj) {
        HashSet* set = GetRoomSet(room);
        return set && IsInHashSet(set, reinterpret_cast<intptr_t>(obj));
    };
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " copied from alternative " +
                     std::to_string(c.copiedAlt));
        const bool area = std::strcmp(c.kind, "RectRoom") == 0;
        const std::string number = std::to_string(int(x));
        auto make = [&](double at) {
            Snapper* r = area ? MakeRoom(at, 0, 2, 2) : Place(markerClass, at, 0);
            PutStrProp(r, &zp::RoomLev3, number.c_str());
            if (c.copiedAlt) PutProp(r, &zp::AltNr, c.copiedAlt);
            if (area) AddRoomMember(r, r);  // an area room is a member of its own
            return r;
        };
        Snapper* original = make(x);
        Snapper* member = Place(box_, x + 1, 1);
        SetRoom(member, original);
        if (c.copiedAlt) NumberedRoom(nullptr, nullptr, number.c_str());  // the main room
        // The copy lies apart, over a box of its own, and carries the original's members.
        Snapper* copy = make(x + 4);
        Snapper* under = Place(box_, x + 5, 1);
        AddRoomMember(copy, member);
        ObjSlot<void (*)(Snapper*)>(copy, kStdPasted)(copy);
        EXPECT_EQ(GetRoomAltNr(copy), c.alt);
        EXPECT_EQ(GetRoomAltNr(original), c.copiedAlt);
        EXPECT_FALSE(holds(copy, member));
        EXPECT_EQ(holds(copy, copy), area);
        EXPECT_EQ(GetObjRoom(member), original);
        EXPECT_TRUE(holds(original, member));
        EXPECT_EQ(GetObjRoom(under), area ? copy : nullptr)
            << "an area room takes what lies under it";
        x += 20;
    }
}

TEST_F(Rooms, MembershipIsWhereTheCentreLiesAgainstRayCasting)
{
    const std::vector<std::vector<PointValue>> shapes = {
        {{0, 0}, {0, 0.6}, {1, 0.6}, {1, 0}},                      // rectangle
        {{0, 0}, {0.5, -0.3}, {1, 0.2}, {0.8, 0.9}, {0.1, 0.8}},   // convex
        {{0, 0}, {0.5, 0.3}, {1, 0}, {0.5, 1}},                    // concave arrow
        {{0, 0}, {1, 0}, {1, 0.3}, {0.3, 0.3}, {0.3, 1}, {0, 1}},  // L
        {{0, 0}, {1, 0}, {1, 1}, {0.7, 1}, {0.7, 0.3}, {0.3, 0.3}, {0.3, 1}, {0, 1}},  // U
    };
    // At 3 and 20 the outline spans rows of the grid; the search must find what the test says.
    for (double scale : {0.01, 3.0, 20.0, 10000.0}) {
        const char* name = scale < 1    ? "TinyBox"
                           : scale < 10 ? "SmallBox"
                           : scale < 50 ? "MidBox"
                                        : "HugeBox";
        SnapperClass* probe = MakeBoxClass(name, scale / 50);
        for (size_t s = 0; s < shapes.size(); s++) {
            const PointValue origin = MakePoint(3 * scale, -2 * scale);
            const double rot = 0.4 + s;
            Snapper* room = MakeRoom(origin.x, origin.y, scale, scale, rot);
            std::vector<PointValue> local, drawn;
            for (const PointValue& p : shapes[s]) {
                local.push_back({p.x * scale, p.y * scale});
                const double c = std::cos(rot), n = std::sin(rot);
                drawn.push_back({origin.x + local.back().x * c - local.back().y * n,
                                 origin.y + local.back().x * n + local.back().y * c});
            }
            RefreshObj(room,
                       [&] { PutObjGraphs(room, MakeChainOutlineGraph(local, 4), NewGraph()); });
            int inside = 0;
            std::vector<std::pair<Snapper*, bool>> boxes;
            for (int i = 0; i < 17; i++)
                for (int j = 0; j < 15; j++) {
                    const PointValue q = TransformObjPos(
                        room, MakePoint((-0.2 + i * 0.0873) * scale, (-0.25 + j * 0.0931) * scale));
                    Snapper* box = Place(probe, q.x, q.y);
                    const bool expected = RayCastInside(drawn, q);
                    inside += expected;
                    EXPECT_EQ(IsInAreaRoom(box, room), expected ? 1 : 0)
                        << "shape " << s << " at scale " << scale << ": " << i << ", " << j;
                    boxes.push_back({box, expected});
                }
            EXPECT_GT(inside, 20);
            // The whole search, with its own candidates and inside test, comes to the same.
            StdCommonRoomFindAndSetRoomComponents(room);
            for (size_t b = 0; b < boxes.size(); b++)
                EXPECT_EQ(GetObjRoom(boxes[b].first), boxes[b].second ? room : nullptr)
                    << "shape " << s << " at scale " << scale << ", box " << b;
            for (auto& [box, expected] : boxes) PutInDeadpool(box, 1);
            PutInDeadpool(room, 1);
            FlushDeadpool();
        }
    }
}

TEST_F(Rooms, TheSearchTakesWhatLiesInsideAndLeavesOtherRooms)
{
    Snapper* room = MakeRoom(0, 0, 2, 1);
    AddRoomMember(room, room);
    Snapper* other = MakeRoom(1.5, 0, 2, 1);
    std::vector<Snapper*> boxes;
    for (int i = 0; i < 8; i++) boxes.push_back(Place(box_, 0.25 + i * 0.5, 0.5));
    SetRoom(boxes[4], other);  // at 2.25: the other room's; at 1.75 both contain it
    SetRoom(boxes[3], other);
    StdCommonRoomFindAndSetRoomComponents(room);
    for (int i = 0; i < 8; i++) {
        Snapper* expected = i < 3 ? room : (i < 5 ? other : nullptr);
        EXPECT_EQ(GetObjRoom(boxes[i]), expected) << i;
    }
    // Moved out, a member is cleared at the next search.
    SetObjPos(boxes[0], -3, 0.5);
    InvalidateBoundBox(boxes[0]);
    StdCommonRoomFindAndSetRoomComponents(room);
    EXPECT_EQ(GetObjRoom(boxes[0]), nullptr);
    EXPECT_EQ(GetObjRoom(boxes[1]), room);
}

// A room dropped over many boxes, lone and in groups (one group across its outline): one undo
// gives back the drawing before the drop and one redo the drawing after it, saved byte for
// byte, twice over; the grid finds every box where it stands, and the members are those of the
// drop.
TEST_F(Rooms, ADropOverManyBoxesUndoesAndRedoesToTheSameFile)
{
    RegisterCustomSymbols();  // the names in the file
    std::vector<Snapper*> placed;
    for (int i = 0; i < 120; i++) {
        placed.push_back(Place(box_, 0.25 + (i % 12) * 0.5, 0.25 + (i / 12) * 0.5));
        if (i >= 60 && i % 3) ConnectBoth(placed[i - 1], placed[i], 0, &zg::dflt);
    }
    Snapper* room = MakeRoom(-20, -20, 4.1, 6);  // the groups of columns 7 to 9 lie across
    AddRoomMember(room, room);
    StdCommonRoomFindAndSetRoomComponents(room);
    EndUndoStep();
    CommitUndoStep();
    const size_t steps = GetUndoList().size();
    const auto file = [&](const char* name) {
        // The writer's symbol table keeps every symbol it wrote this session: each file starts
        // from none, so that it holds what its drawing holds.
        FreeSavedSymbols();
        const std::string path = (dir() / name).string();
        EXPECT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
        return ReadBytes(path);
    };
    // Where each box stands and which room it has, as the window holds them now.
    const auto boxes = [&] {
        std::vector<std::tuple<double, double, bool>> out;
        for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next) {
            Snapper* m = e->link ? e->link->obj : nullptr;
            if (m && IsFullyAlive(m) && ObjClass(m) == box_)
                out.emplace_back(m->p.y, m->p.x, GetObjRoom(m) != nullptr);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto found = [&] {
        HashSet* set = NewHash(64);
        GetGridObjsInRect(GetCurView(), set, MakeRect(0, 0, 6, 5));
        int n = 0;
        for (Snapper* m : GetSetMembers(set)) n += ObjClass(m) == box_;
        DeleteHash(set);
        return n;
    };
    const std::string before = file("before.zr");
    UndoMoveObj(room);
    RefreshObj(room, [&] { SetObjPos(room, 0, 0); });
    StdCommonRoomFindAndSetRoomComponents(room);
    EndUndoStep();
    CommitUndoStep();
    ASSERT_EQ(GetUndoList().size(), steps + 1) << "the drop is one step";
    const auto dropped = boxes();
    int inside = 0;
    for (const auto& [y, x, member] : dropped) {
        EXPECT_EQ(member, x < 4.1) << x << ", " << y;
        inside += member;
    }
    EXPECT_EQ(inside, 10 * 8);
    const std::string after = file("after.zr");
    EXPECT_TRUE(after != before);
    for (int round = 0; round < 2; round++) {
        Undo();
        FlushDeadpool();
        EXPECT_TRUE(file("undone.zr") == before) << "undone, round " << round;
        for (const auto& [y, x, member] : boxes()) EXPECT_FALSE(member) << x << ", " << y;
        EXPECT_EQ(found(), 120) << round;
        Redo();
        FlushDeadpool();
        EXPECT_TRUE(file("redone.zr") == after) << "redone, round " << round;
        EXPECT_EQ(boxes(), dropped) << round;
        EXPECT_EQ(found(), 120) << round;
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// Groups lying across the outline: each member inside takes the room, those outside do not,
// however many members the group has outside before and after the inside ones; a group whose
// boxes lie just outside the outline takes nothing. A second search changes nothing.
TEST_F(Rooms, AGroupAcrossTheOutlineGivesTheRoomOnlyToWhatLiesInside)
{
    Snapper* room = MakeRoom(0, 0, 2, 1);
    AddRoomMember(room, room);
    const auto chain = [&](double x0, double y, int n) {
        std::vector<Snapper*> boxes;
        for (int i = 0; i < n; i++) {
            boxes.push_back(Place(box_, x0 + i * 0.25, y));
            if (i) ConnectBoth(boxes[i - 1], boxes[i], 0, &zg::dflt);
        }
        return boxes;
    };
    const std::vector<Snapper*> across = chain(-1.875, 0.5, 24);  // centres -1.875 to 3.875
    const std::vector<Snapper*> beside = chain(0.125, 1.05, 8);   // centres just below the room
    for (int pass = 0; pass < 2; pass++) {
        StdCommonRoomFindAndSetRoomComponents(room);
        for (Snapper* box : across)
            EXPECT_EQ(GetObjRoom(box), box->p.x > 0 && box->p.x < 2 ? room : nullptr)
                << pass << ": " << box->p.x;
        for (Snapper* box : beside) EXPECT_EQ(GetObjRoom(box), nullptr) << pass << ": " << box->p.x;
    }
}

// A room dragged step by step keeps what it found and tests again only what its edges passed.
// With boxes moved in and out between the steps, and a group across an edge, each step must end
// as a whole search of the same drawing ends, and every box clearly inside or outside (its
// centre away from the edges; a lit box's bound box is a little larger) must be the room's or
// not.
TEST_F(Rooms, ADraggedRoomsMembersAreThoseOfAWholeSearch)
{
    Snapper* room = MakeRoom(0, 0, 2, 2);
    AddRoomMember(room, room);
    std::vector<Snapper*> boxes;
    for (int i = 0; i < 64; i++)
        boxes.push_back(Place(box_, -1.45 + (i % 8) * 0.6, -1.45 + (i / 8) * 0.6));
    std::vector<Snapper*> chain;
    for (int i = 0; i < 6; i++) {
        chain.push_back(Place(box_, 1.3 + i * 0.3, 1.05));
        if (i) ConnectBoth(chain[i - 1], chain[i], 0, &zg::dflt);
    }
    boxes.insert(boxes.end(), chain.begin(), chain.end());
    struct Step {
        double x, y;      // where the room is dragged to
        int moved;        // a box moved before the step (-1: none)
        double toX, toY;  // to where
    } const steps[] = {
        {0.03, 0, -1, 0, 0},    {0.04, 0, -1, 0, 0},    {0.05, 0.013, -1, 0, 0},
        {0.05, 0.013, 0, 1, 1}, {0.65, 0.5, -1, 0, 0},  {0.65, 0.5, 27, 5, 5},
        {0.63, 0.55, -1, 0, 0}, {1.15, 1.2, -1, 0, 0},  {1.15, 1.2, 9, 1.5, 0.3},
        {1.15, 1.2, 9, -3, -3}, {1.2, 1.25, -1, 0, 0},  {0.66, 0.6, -1, 0, 0},
        {0.04, 0.05, -1, 0, 0}, {1.13, -0.6, -1, 0, 0},
    };
    auto members = [&] {
        std::vector<Snapper*> m = GetSetMembers(GetRoomSet(room));
        std::sort(m.begin(), m.end());
        return m;
    };
    int clear = 0;
    for (const Step& step : steps) {
        if (step.moved >= 0) {
            Snapper* box = boxes[step.moved];
            RefreshObj(box, [&] { SetObjPos(box, step.toX, step.toY); });
        }
        RefreshObj(room, [&] { SetObjPos(room, step.x, step.y); });
        SetRoomSearchDragTest(&Dragging);
        StdCommonRoomFindAndSetRoomComponents(room);
        SetRoomSearchDragTest(nullptr);
        const std::vector<Snapper*> dragged = members();
        ResetAreaRoomCache();
        StdCommonRoomFindAndSetRoomComponents(room);
        EXPECT_EQ(dragged, members()) << "room at " << step.x << ", " << step.y;
        for (Snapper* box : boxes) {
            const PointValue c = GetRectCenter(GetObjBoundBox(box));
            const double dx = std::min(std::fabs(c.x - step.x), std::fabs(c.x - step.x - 2));
            const double dy = std::min(std::fabs(c.y - step.y), std::fabs(c.y - step.y - 2));
            if (std::min(dx, dy) < 0.06) continue;
            const bool inside =
                c.x > step.x && c.x < step.x + 2 && c.y > step.y && c.y < step.y + 2;
            EXPECT_EQ(GetObjRoom(box), inside ? room : nullptr)
                << "room at " << step.x << ", " << step.y << ": box at " << c.x << ", " << c.y;
            clear++;
        }
    }
    EXPECT_GT(clear, 800);
}

TEST_F(Rooms, TheSearchStopsAfter100MsOnlyWhileDragging)
{
    struct Case {
        double step;  // ms per clock reading
        bool dragging;
        bool all;  // every box found
    };
    const Case cases[] = {{0, true, true}, {20, false, true}, {20, true, false}, {5, true, true}};
    for (const Case& c : cases) {
        Snapper* room = MakeRoom(100 * rooms_++, 0, 4, 4);
        AddRoomMember(room, room);
        std::vector<Snapper*> boxes;
        for (int i = 0; i < 16; i++)
            boxes.push_back(Place(box_, room->p.x + 0.5 + (i % 4), 0.5 + i / 4));
        gNow = 0;
        gStep = c.step;
        SetClockSource(&FakeClock);
        SetRoomSearchDragTest(c.dragging ? &Dragging : nullptr);
        StdCommonRoomFindAndSetRoomComponents(room);
        SetClockSource(nullptr);
        SetRoomSearchDragTest(nullptr);
        int found = 0;
        for (Snapper* box : boxes) found += GetObjRoom(box) == room;
        if (c.all) {
            EXPECT_EQ(found, 16) << c.step;
        } else {
            // 20 ms a reading: the room's own check at 20, then the candidates checked at 40 to
            // 100; the room itself may be one of them.
            EXPECT_GE(found, 3);
            EXPECT_LE(found, 4);
            StdCommonRoomFindAndSetRoomComponents(room);  // after the drop: no limit
            found = 0;
            for (Snapper* box : boxes) found += GetObjRoom(box) == room;
            EXPECT_EQ(found, 16);
        }
    }
}

// A resource text, or its key where the test has no resources.
std::string Rs(const char* key)
{
    const char* text = GetRs("StdCommon", key);
    return text ? text : key;
}

int CountLabels(Snapper* room)
{
    int n = 0;
    CanvasWindow* w = GetCurWindow();
    for (ViewEntry* e = w ? GetViewObjects(w) : nullptr; e; e = e->next)
        if (e->link && IsFullyAlive(e->link->obj) && GetTextFieldRoom(e->link->obj) == room) n++;
    return n;
}

TEST_F(Rooms, TheFirstDropGivesOneLabelAndMovesKeepIt)
{
    PutPrefINT("StdCommon", "RoomAutoNr3", 1);
    Snapper* room = MakeRoom(0, 0, 2, 1);
    FirstDrop(room);
    EXPECT_EQ(CountLabels(room), 1);
    auto* label = reinterpret_cast<Snapper*>(GetPropOrNil(room, &StdCommonProp::TextField));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(GetObjLayer(label), 8);
    EXPECT_EQ(IsConnectedTo(label, room), 1);
    EXPECT_TRUE(IsInHashSet(GetRoomSet(room), reinterpret_cast<intptr_t>(room)));
    EXPECT_STREQ(GetRoomLevel(room, 3), "1");
    FirstDrop(room);  // moved later: dragged and dropped again
    EXPECT_EQ(CountLabels(room), 1);
}

TEST_F(Rooms, ARoomWhoseLabelDiedGetsANewOne)
{
    Snapper* room = MakeRoom(0, 0, 2, 1);
    FirstDrop(room);
    auto* label = reinterpret_cast<Snapper*>(GetPropOrNil(room, &StdCommonProp::TextField));
    ASSERT_NE(label, nullptr);
    PutInDeadpool(label, 1);
    FlushDeadpool();
    HighlightRoom(room, 1);
    EXPECT_TRUE(IsFullyAlive(room));
    auto* fresh = reinterpret_cast<Snapper*>(GetPropOrNil(room, &StdCommonProp::TextField));
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, label);
    EXPECT_EQ(CountLabels(room), 1);
}

TEST_F(Rooms, LabelLinesFollowThePreferences)
{
    Snapper* room = NumberedRoom("B", "1st floor", "12");
    PutStrProp(room, &zp::RoomName, "Kitchen");
    const std::string room3 = Rs("Room");
    const std::string dept = Rs("Department");
    struct Case {
        int32_t levels, noHeaders, alt, use;
        RoomLines lines;
    };
    const Case cases[] = {
        {1, 0, 0, 0, {"", "", room3 + ": 12, Kitchen", "", ""}},
        {1, 1, 0, 0, {"", "", "12, Kitchen", "", ""}},
        {2, 0, 0, 0, {"", dept + ": 1st floor", room3 + ": 12, Kitchen", "", ""}},
        {3, 1, 2, 0, {"B", "1st floor", "12, Kitchen", Rs("AlternativeNr") + "2", ""}},
        {1, 1, 0, 1, {"", "", "12, Kitchen", "", Rs("Quantity") + ": 3"}},
    };
    PutProp(room, &StdCommonProp::RoomQuantity, 3);
    for (const Case& c : cases) {
        PutPrefINT("StdCommon", "NrRoomLevels", c.levels);
        PutPrefINT("StdCommon", "NoRoomHeaders", c.noHeaders);
        PutProp(room, &zp::AltNr, c.alt);
        PutProp(room, &StdCommonProp::UseRoomQuantity, c.use);
        const RoomLines lines = MakeRoomLines(room);
        for (int i = 0; i < 5; i++) EXPECT_EQ(lines[i], c.lines[i]) << c.levels << " line " << i;
    }
    // Renamed levels show at once.
    PutPrefINT("StdCommon", "NoRoomHeaders", 0);
    PutPrefINT("StdCommon", "NrRoomLevels", 1);
    PutPrefSTR("StdCommon", "RoomLev3", "Workstation");
    EXPECT_EQ(MakeRoomLines(room)[2], Rs("Workstation") + ": 12, Kitchen");
    PutPrefSTR("StdCommon", "RoomLev3", "Room");
}

TEST_F(Rooms, MarkersTakeWholeGroupsAndAreaRoomsWhatLiesInside)
{
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    ASSERT_NE(markerClass, nullptr);
    PutPrefINT("StdCommon", "RoomAutoNr3", 1);
    NumberedRoom(nullptr, nullptr, "1");
    Snapper* marker = Place(markerClass, 20, 20);
    BeginAnimation(marker, MakePoint(0, 0), 0);
    DropObj(marker, marker->p);
    EXPECT_STREQ(GetRoomLevel(marker, 3), "2");
    EXPECT_EQ(IsAnyRoom(marker), 1);
    EXPECT_EQ(IsAreaRoom(marker), 0);
    // A group of three connected boxes, one of them inside an area room.
    Snapper* area = MakeRoom(0, 5, 1, 1);
    Snapper* a = Place(box_, 0.5, 5.5);
    Snapper* b = Place(box_, 1.5, 5.5);
    Snapper* c = Place(box_, 2.5, 5.5);
    ConnectBoth(a, b, 0, &zg::dflt);
    ConnectBoth(b, c, 0, &zg::dflt);
    SetGroupRoom(area, b);
    EXPECT_EQ(GetObjRoom(a), area);
    EXPECT_EQ(GetObjRoom(b), nullptr);
    EXPECT_EQ(GetObjRoom(c), nullptr);
    ClearGroupRoom(a);
    EXPECT_EQ(GetObjRoom(a), nullptr);
    SetGroupRoom(marker, c);
    for (Snapper* m : {a, b, c}) EXPECT_EQ(GetObjRoom(m), marker);
    // While the marker is the highlighted room, a dropped box joins it.
    SetHighlightedRoom(marker);
    Snapper* dropped = Place(box_, 30, 30);
    BeginAnimation(dropped, MakePoint(0, 0), 0);
    DropObj(dropped, dropped->p);
    EXPECT_EQ(GetObjRoom(dropped), marker);
    // Deleting the marker leaves its members without a room.
    PutInDeadpool(marker, 1);
    FlushDeadpool();
    for (Snapper* m : {a, b, c, dropped}) EXPECT_EQ(GetObjRoom(m), nullptr);
    EXPECT_EQ(GetHighlightedRoom(), nullptr);
}

TEST_F(Rooms, AMarkerGrowsWithItsLines)
{
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    ASSERT_NE(markerClass, nullptr);
    Snapper* marker = Place(markerClass, 0, 0);
    PutStrProp(marker, &zp::RoomLev3, "1");
    RefreshObj(marker, [&] { RebuildRoom(marker); });
    const RectValue small = GetObjLocalBox(marker);
    EXPECT_GE(small.width, 0.5);
    PutStrProp(marker, &zp::RoomName, "A long description of the kitchen");
    PutPrefINT("StdCommon", "NrRoomLevels", 3);
    PutStrProp(marker, &zp::RoomLev1, "B");
    PutStrProp(marker, &zp::RoomLev2, "1st floor");
    PutProp(marker, &zp::AltNr, 2);
    PutProp(marker, &StdCommonProp::UseRoomQuantity, 1);
    RefreshObj(marker, [&] { RebuildRoom(marker); });
    const RectValue large = GetObjLocalBox(marker);
    EXPECT_GT(large.width, small.width);
    EXPECT_GT(large.height, small.height);
}

// The handle of a marker and the button of an area room's label are the triangle in the box's
// upper right corner, (w - 0.35, 0.05), (w - 0.05, 0.05) and (w - 0.05, 0.35) from the box's
// corner: points are checked against the triangle by the signs of cross products, wherever the
// object stands.
TEST_F(Rooms, TheHandleOfAMarkerAndOfALabelIsTheTriangleInItsCorner)
{
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    ASSERT_NE(markerClass, nullptr);
    Snapper* marker = Place(markerClass, 5, 3);
    PutStrProp(marker, &zp::RoomLev3, "12");
    RefreshObj(marker, [&] { RebuildRoom(marker); });
    Snapper* room = MakeRoom(20, 4, 3, 2);
    FirstDrop(room);
    auto* label = reinterpret_cast<Snapper*>(GetPropOrNil(room, &StdCommonProp::TextField));
    ASSERT_NE(label, nullptr);
    struct Case {
        Snapper* obj;
        RectValue box;
        int32_t (*hit)(const Snapper*, PointValue);
    } const cases[] = {{marker, GetRoomMarkerBox(marker), &IsRoomHandleHit},
                       {label, GetAreaRoomLabelBox(label), &IsAreaRoomLabelButtonHit}};
    for (const Case& c : cases) {
        const RectValue b = c.box;
        const PointValue t[3] = {{b.x + b.width - 0.35, b.y + 0.05},
                                 {b.x + b.width - 0.05, b.y + 0.05},
                                 {b.x + b.width - 0.05, b.y + 0.35}};
        auto inTriangle = [&](PointValue q) {
            auto cross = [](PointValue a, PointValue b, PointValue c) {
                return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            };
            const double d1 = cross(t[0], t[1], q), d2 = cross(t[1], t[2], q);
            const double d3 = cross(t[2], t[0], q);
            return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
        };
        int inside = 0;
        for (double fx = 0.02; fx < 1; fx += 0.05)
            for (double fy = 0.02; fy < 1; fy += 0.05) {
                const PointValue local = MakePoint(b.x + fx * b.width, b.y + fy * b.height);
                const PointValue drawn = MakePoint(local.x + c.obj->p.x, local.y + c.obj->p.y);
                EXPECT_EQ(c.hit(c.obj, drawn) != 0, inTriangle(local))
                    << ObjClass(c.obj)->name << " " << local.x << ", " << local.y;
                inside += inTriangle(local);
            }
        EXPECT_GT(inside, 0) << "the grid missed the triangle";
    }
}

// The tag shows the first level that is set, from the room number up, else "Position"; with
// headers it starts with "Room ".
TEST_F(Rooms, ADistributionTagShowsTheRoomsFirstLevel)
{
    struct Case {
        const char *l1, *l2, *l3, *name, *shown;
    } const cases[] = {{"B", "2nd floor", "12", "Kitchen", "12"},
                       {"B", "2nd floor", nullptr, "Kitchen", "2nd floor"},
                       {"B", nullptr, nullptr, "Kitchen", "B"},
                       {nullptr, nullptr, nullptr, "Kitchen", "Kitchen"},
                       {nullptr, nullptr, nullptr, nullptr, nullptr}};
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    ASSERT_NE(markerClass, nullptr);
    for (const Case& c : cases) {
        Snapper* marker = Place(markerClass, 0, 0);
        if (c.l1) PutStrProp(marker, &zp::RoomLev1, c.l1);
        if (c.l2) PutStrProp(marker, &zp::RoomLev2, c.l2);
        if (c.l3) PutStrProp(marker, &zp::RoomLev3, c.l3);
        if (c.name) PutStrProp(marker, &zp::RoomName, c.name);
        const char* position = GetRs("StdCommon", "Position");
        EXPECT_EQ(GetRoomDistrText(marker), c.shown ? c.shown : position ? position : "Position");
    }
    auto* tagClass = static_cast<SnapperClass*>(GetClass("StdCommon", "RoomDistr"));
    ASSERT_NE(tagClass, nullptr);
    Snapper* tag = Place(tagClass, 0, 0);
    PutStrProp(tag, &zp::RoomLev3, "2nd floor");
    const char* nr = GetRs("StdCommon", "RoomNr");
    for (int32_t headers : {0, 1}) {
        PutPrefINT("StdCommon", "NoRoomHeaders", headers);
        RebuildRoomDistr(tag);
        auto* text = static_cast<GText*>(GetObjGraphNode(tag, &gd::Text));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::string(text->text),
                  headers ? "2nd floor" : std::string(nr ? nr : "RoomNr") + "2nd floor");
    }
}

// Each tag let go on an object gives its whole group the room, takes away the marks and the
// clearing marker of a cleared group, is one undo step, and hangs the next tag on the pointer.
TEST_F(Rooms, DistributionTagsHandTheRoomToOneGroupAfterAnother)
{
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    auto* clearClass = static_cast<SnapperClass*>(GetClass("StdCommon", "RoomClear"));
    ASSERT_NE(markerClass, nullptr);
    ASSERT_NE(clearClass, nullptr);
    Snapper* marker = Place(markerClass, 20, 20);
    PutStrProp(marker, &zp::RoomLev3, "7");
    // Boxes with an attach, where a tag lands.
    SnapperClass* box = MakeBoxClass("RoomAttachBox", 0.2);
    PutClassSnaps(box, nullptr, 0.5, AttachPointXY(nullptr, &zn::left, 0, 0, &zt::Draw));
    box_ = box;
    std::vector<Snapper*> first = {Place(box_, 0, 0), Place(box_, 1, 0), Place(box_, 2, 0)};
    ConnectBoth(first[0], first[1], 0, &zg::dflt);
    ConnectBoth(first[1], first[2], 0, &zg::dflt);
    std::vector<Snapper*> second = {Place(box_, 0, 5), Place(box_, 1, 5)};
    ConnectBoth(second[0], second[1], 0, &zg::dflt);
    Snapper* clearing = Place(clearClass, 0, 5);
    ConnectBoth(clearing, second[0], 0, &zg::dflt);
    ObjSlot<void (*)(Snapper*, Snapper*)>(clearing, kStdConnected)(clearing, second[0]);
    ASSERT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(second[1], &zp::NoPos)), clearing);
    Snapper* lone = Place(box_, 9, 9);
    CommitUndoStep();
    const size_t steps = GetUndoList().size();

    CanvasWindow* w = GetCurWindow();
    ASSERT_NE(w, nullptr);
    StartRoomDistribution(marker, MakePoint(1, 1));
    // Let go on the middle box of the first group, then on the cleared group.
    for (Snapper* target : {first[1], second[1]}) {
        Snapper* tag = GetCursorObj(w);
        ASSERT_NE(tag, nullptr);
        ASSERT_TRUE(IsStdInstanceOf(tag, "RoomDistr"));
        EXPECT_EQ(GetObjRoom(tag), marker);
        ASSERT_NE(target->attach, nullptr);
        PutAnimateSnapAttach(tag->snap, target->attach);
        DropRoomDistr(tag, target->p);
        FlushDeadpool();
        EXPECT_FALSE(IsFullyAlive(tag));
        EXPECT_EQ(GetOpenUndoStep(), nullptr) << "the tag's going is no step of its own";
    }
    for (Snapper* m : first) EXPECT_EQ(GetObjRoom(m), marker);
    for (Snapper* m : second) {
        EXPECT_EQ(GetObjRoom(m), marker);
        EXPECT_FALSE(HasOwnProp(m, &zp::NoPos));
    }
    EXPECT_FALSE(IsFullyAlive(clearing));
    EXPECT_EQ(GetObjRoom(lone), nullptr);
    EXPECT_EQ(GetUndoList().size(), steps + 2) << "each drop is one undo step";
    Snapper* next = GetCursorObj(w);
    ASSERT_NE(next, nullptr) << "the next tag hangs on the pointer";
    EXPECT_TRUE(IsStdInstanceOf(next, "RoomDistr"));
    // Undoing the second drop gives the cleared group back its marks, without the room.
    Undo();
    FlushDeadpool();
    EXPECT_EQ(GetUndoList().size(), steps + 1);
    // Undo makes changed objects anew: they are counted in the window.
    int32_t inRoom = 0, unassigned = 0, marked = 0, clearings = 0;
    for (ViewEntry* e = GetViewObjects(w); e; e = e->next) {
        Snapper* m = e->link ? e->link->obj : nullptr;
        if (m && IsFullyAlive(m) && ObjClass(m) == clearClass) clearings++;
        if (!m || !IsFullyAlive(m) || ObjClass(m) != box_) continue;
        Snapper* room = GetObjRoom(m);
        if (room && IsRoomMarker(room) && !std::strcmp(GetRoomLevel(room, 3), "7")) inRoom++;
        if (!room) unassigned++;
        if (HasOwnProp(m, &zp::NoPos)) marked++;
    }
    EXPECT_EQ(inRoom, 3) << "the first group keeps the room";
    EXPECT_EQ(unassigned, 3) << "the cleared pair and the lone box";
    EXPECT_EQ(marked, 2) << "the cleared pair has its marks again";
    EXPECT_EQ(clearings, 1) << "and its clearing marker";
}

// Grouping draws one connector from the room's connect point to the nearest drawing attach of
// each connected group of its members; a group joined to the room already gets none. Ungroup
// takes them off the room.
TEST_F(Rooms, GroupingJoinsEachGroupOfMembersToTheRoomOnce)
{
    InitStdCommonDraw();
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    ASSERT_NE(markerClass, nullptr);
    ASSERT_NE(GetClass("StdCommonDraw", "Connector"), nullptr);
    SnapperClass* box = MakeBoxClass("RoomGroupBox", 0.2);
    PutClassSnaps(box, nullptr, 0.5, AttachPointXY(nullptr, &zn::left, -0.1, 0, &zt::Draw));
    Snapper* marker = Place(markerClass, 0, 0);
    // Two groups: a pair to the right, a single box below; the pair's near box is nearer.
    Snapper* a = Place(box, 3, 1);
    Snapper* b = Place(box, 5, 1);
    ConnectBoth(a, b, 0, &zg::dflt);
    Snapper* c = Place(box, 1, 6);
    for (Snapper* m : {a, c}) SetGroupRoom(marker, m);
    ASSERT_EQ(GetObjRoom(b), marker);
    EXPECT_EQ(IsRoomGrouped(marker), 0);
    const PointValue from = TransformAttach(marker, &StdCommonZname::RoomConnect);

    GroupRoomComponents(marker);
    std::vector<Snapper*> connectors;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next) {
        Snapper* m = e->link ? e->link->obj : nullptr;
        if (m && IsFullyAlive(m) && GetPropOrNil(m, &zp::RoomConnected)) connectors.push_back(m);
    }
    ASSERT_EQ(connectors.size(), 2u) << "one connector per group";
    EXPECT_EQ(IsRoomGrouped(marker), 1);
    // Each runs from the connect point to the nearest attach of its group, in length and angle.
    std::vector<PointValue> ends;
    for (Snapper* m : {a, c}) ends.push_back(MakePoint(m->p.x - 0.1, m->p.y));
    for (Snapper* k : connectors) {
        EXPECT_NEAR(k->p.x, from.x, 1e-9);
        EXPECT_NEAR(k->p.y, from.y, 1e-9);
        const double length = GetRealPropOrZero(k, &zcs::width);
        const PointValue end =
            MakePoint(k->p.x + length * std::cos(k->rot), k->p.y + length * std::sin(k->rot));
        int hits = 0;
        for (const PointValue& want : ends)
            if (std::hypot(end.x - want.x, end.y - want.y) < 1e-9) hits++;
        EXPECT_EQ(hits, 1) << end.x << ", " << end.y;
    }
    EXPECT_TRUE(HasRoomConnector(a));
    EXPECT_TRUE(HasRoomConnector(c));
    EXPECT_FALSE(HasRoomConnector(b));
    // Joined now, the groups get no second connector.
    GroupRoomComponents(marker);
    int32_t count = 0;
    for (ViewEntry* e = GetViewObjects(GetCurWindow()); e; e = e->next) {
        Snapper* m = e->link ? e->link->obj : nullptr;
        if (m && IsFullyAlive(m) && GetPropOrNil(m, &zp::RoomConnected)) count++;
    }
    EXPECT_EQ(count, 2);
    UngroupRoomComponents(marker);
    EXPECT_EQ(IsRoomGrouped(marker), 0);
}

// A label dragged away from its room keeps its connection point on the room's first corner: the
// room stays where it is, the label moves by the drag and hangs on the room again afterwards.
TEST_F(Rooms, ALabelDraggedAwayKeepsItsPointOnTheRoomsCorner)
{
    Snapper* room = MakeRoom(2, 3, 4, 2);
    FirstDrop(room);
    auto* label = reinterpret_cast<Snapper*>(GetPropOrNil(room, &StdCommonProp::TextField));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(IsDropped(label));
    const PointValue start = label->p;
    auto drag = ObjSlot<void (*)(Snapper*, PointValue)>(label, kStdDrag);
    ASSERT_NE(drag, nullptr);
    BeginAnimation(label, MakePoint(0, 0), 0);
    drag(label, MakePoint(start.x + 1.5, start.y - 2));
    drag(label, MakePoint(start.x + 3, start.y - 4));
    EndAnimation(label);
    EXPECT_NEAR(label->p.x, start.x + 3, 1e-9);
    EXPECT_NEAR(label->p.y, start.y - 4, 1e-9);
    EXPECT_NEAR(room->p.x, 2, 1e-9) << "the room was dragged with its label";
    EXPECT_NEAR(room->p.y, 3, 1e-9);
    const PointValue point = GetSnapGlobalPos(label, &StdCommonZname::InvisibleConnect);
    EXPECT_NEAR(point.x, 2, 1e-9);
    EXPECT_NEAR(point.y, 3, 1e-9);
    Snap* snap = FindSnap(label, &StdCommonZname::InvisibleConnect);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(GetUnbrokenSnapConnect(label, snap), room);
    EXPECT_EQ(HasProp(label, &StdCommonProp::TextSnapSavePos), 0);
}

// What follows the pointer spans the box: a marker's box, and a label's box with its leader to
// the room's corner nearest to it.
TEST_F(Rooms, DragShapesSpanTheBoxAndTheLeader)
{
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    ASSERT_NE(markerClass, nullptr);
    Snapper* marker = Place(markerClass, 5, 3);
    PutStrProp(marker, &zp::RoomLev3, "12");
    PutStrProp(marker, &zp::RoomName, "Kitchen");
    RefreshObj(marker, [&] { RebuildRoom(marker); });
    Snapper* room = MakeRoom(20, 4, 3, 2);
    FirstDrop(room);
    auto* label = reinterpret_cast<Snapper*>(GetPropOrNil(room, &StdCommonProp::TextField));
    ASSERT_NE(label, nullptr);
    const RectValue labelBox = GetAreaRoomLabelBox(label);
    // The room's corners, the nearest to the label's middle is where its leader ends.
    const PointValue middle = MakePoint(label->p.x + labelBox.x + labelBox.width / 2,
                                        label->p.y + labelBox.y + labelBox.height / 2);
    PointValue anchor {};
    double nearest = 1e300;
    for (PointValue c : {MakePoint(20, 4), MakePoint(23, 4), MakePoint(23, 6), MakePoint(20, 6)})
        if (std::hypot(c.x - middle.x, c.y - middle.y) < nearest) {
            nearest = std::hypot(c.x - middle.x, c.y - middle.y);
            anchor = MakePoint(c.x - label->p.x, c.y - label->p.y);
        }
    const double left = std::min(labelBox.x, anchor.x), top = std::min(labelBox.y, anchor.y);
    const RectValue labelWant =
        MakeRect(left, top, std::max(labelBox.x + labelBox.width, anchor.x) - left,
                 std::max(labelBox.y + labelBox.height, anchor.y) - top);
    struct Case {
        Snapper* obj;
        RectValue want;
    } const cases[] = {{marker, GetRoomMarkerBox(marker)}, {label, labelWant}};
    for (const Case& c : cases) {
        Graph* shape = ObjSlot<Graph* (*)(Snapper*)>(c.obj, kStdAnimateShape)(c.obj);
        ASSERT_NE(shape, nullptr);
        const RectValue b = GetGraphBounds(shape);
        DeleteGraph(shape);
        EXPECT_NEAR(b.x, c.want.x, 1e-6) << ObjClass(c.obj)->name;
        EXPECT_NEAR(b.y, c.want.y, 1e-6) << ObjClass(c.obj)->name;
        EXPECT_NEAR(b.width, c.want.width, 1e-6) << ObjClass(c.obj)->name;
        EXPECT_NEAR(b.height, c.want.height, 1e-6) << ObjClass(c.obj)->name;
    }
}

// Snapping onto a member of a marker joins the marker; a member that snaps onto a box without a
// room pulls the box in; a box snapping onto a box of no room stays without one.
TEST_F(Rooms, SnappingOntoAMarkersMemberJoinsTheMarker)
{
    auto* markerClass = static_cast<SnapperClass*>(GetClass("StdCommon", "Room"));
    ASSERT_NE(markerClass, nullptr);
    SnapperClass* box = MakeBoxClass("RoomSnapBox", 0.2);
    PutClassSnaps(box, nullptr, 0.5, AttachPointXY(nullptr, &zn::left, -0.1, 0, &zt::Draw));
    Snapper* marker = Place(markerClass, 20, 20);
    Snapper* member = Place(box, 0, 0);
    Snapper* free = Place(box, 5, 0);
    Snapper* other = Place(box, 10, 0);
    SetGroupRoom(marker, member);
    ASSERT_EQ(GetObjRoom(member), marker);
    struct Case {
        Snapper *snapping, *onto, *joins;
    } const cases[] = {{free, other, nullptr}, {free, member, free}, {member, other, other}};
    for (const Case& c : cases) {
        PutAnimateSnapAttach(nullptr, c.onto->attach);
        SnapStationary(c.snapping);
        PutAnimateSnapAttach(nullptr, nullptr);
        if (c.joins) {
            EXPECT_EQ(GetObjRoom(c.joins), marker);
            EXPECT_EQ(GetHighlightedRoom(), marker);
        } else {
            EXPECT_EQ(GetObjRoom(c.snapping), nullptr);
            EXPECT_EQ(GetObjRoom(c.onto), nullptr);
        }
    }
    SetHighlightedRoom(nullptr);
}

// A rectangular room grouped with its members keeps its size until it is ungrouped.
TEST_F(Rooms, AGroupedRoomDoesNotStretch)
{
    InitStdCommonDraw();
    ASSERT_NE(GetClass("StdCommonDraw", "Connector"), nullptr);
    SnapperClass* box = MakeBoxClass("RoomStretchBox", 0.2);
    PutClassSnaps(box, nullptr, 0.5, AttachPointXY(nullptr, &zn::left, -0.1, 0, &zt::Draw));
    Snapper* room = MakeRoom(0, 0, 4, 3);
    FirstDrop(room);
    Snapper* member = Place(box, 2, 1.5);
    StdCommonRoomFindAndSetRoomComponents(room);
    ASSERT_EQ(GetObjRoom(member), room);
    auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(room, kStdStretchable);
    Snap* edge = FindSnap(room, &zn::left);
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(stretchable(room, edge), 1);
    GroupRoomComponents(room);
    ASSERT_EQ(IsRoomGrouped(room), 1);
    EXPECT_EQ(stretchable(room, edge), 0);
    UngroupRoomComponents(room);
    EXPECT_EQ(stretchable(room, edge), 1);
}

class PolyRooms : public Rooms {
protected:
    // A loop of poly room lines through the corners, joined as placing joins them.
    std::vector<Snapper*> Loop(const std::vector<PointValue>& corners, bool close)
    {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "PolyRoomLine"));
        std::vector<Snapper*> lines;
        for (size_t i = 0; i < corners.size(); i++) {
            const PointValue& a = corners[i];
            const PointValue& b = corners[(i + 1) % corners.size()];
            Snapper* line = Place(klass, a.x, a.y, 0, 0);
            PutPointProp(line, &StdCommonProp::LinePoint, b.x - a.x, b.y - a.y);
            PutProp(line, &zcp::dropped, 1);
            RefreshObj(line, [&] { ReshapeObj(line); });
            lines.push_back(line);
        }
        const size_t joins = close ? lines.size() : lines.size() - 1;
        for (size_t i = 0; i < joins; i++) {
            Snapper* a = lines[i];
            Snapper* b = lines[(i + 1) % lines.size()];
            ConnectSnap(b, a, FindSnap(b, &StdCommonZname::LineEnd), &StdCommonZgroup::LineEnd);
            ConnectSnap(a, b, FindSnap(a, &StdCommonZname::LineBase), &StdCommonZgroup::LineBase);
        }
        return lines;
    }

    static PointValue EndAt(Snapper* line)
    {
        return TransformObjPos(line, GetPointProp(line, &StdCommonProp::LinePoint));
    }

    static std::vector<PointValue> Drawn(Snapper* room)
    {
        std::vector<PointValue> corners;
        for (const PointValue& c : GetPolyRoomCorners(room))
            corners.push_back(TransformObjPos(room, c));
        return corners;
    }
};

TEST_F(PolyRooms, TheClosingLineMakesARoomThroughTheCorners)
{
    const std::vector<PointValue> corners = {{0, 0}, {5, 0}, {5, 4}, {3, 4},
                                             {3, 1}, {2, 1}, {2, 4}, {0, 4}};  // U
    std::vector<Snapper*> open = Loop({{20, 0}, {21, 0}, {21, 1}}, false);
    EXPECT_EQ(IsPolyRoomClosed(open.back()), 0);
    std::vector<Snapper*> lines = Loop(corners, true);
    EXPECT_EQ(IsPolyRoomClosed(lines.back()), 1);
    Snapper* room = CreatePolyRoom(lines.back());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(IsAreaRoom(room), 1);
    EXPECT_TRUE(IsSameChainPoint(room->p, corners.back()));  // on the closing line's base
    const std::vector<PointValue> outline = Drawn(room);
    ASSERT_EQ(outline.size(), corners.size());
    EXPECT_TRUE(IsSameChainPoint(outline[0], corners.back()));
    for (size_t i = 0; i < corners.size(); i++)
        EXPECT_TRUE(
            IsSameChainPoint(outline[i], corners[(i + corners.size() - 1) % corners.size()]))
            << i;
    EXPECT_DOUBLE_EQ(ShoelaceArea(outline), ShoelaceArea(corners));
    for (Snapper* line : lines) {
        EXPECT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(line, &StdCommonProp::OwnerRoom)), room);
        EXPECT_EQ(GetPropOrNil(line, &StdCommonProp::VisibleLine), 0);
    }
    EXPECT_EQ(CountLabels(room), 1);
    // Members: the boxes whose centre lies inside the U, as ray casting says.
    std::vector<Snapper*> boxes;
    for (double x = 0.5; x < 5; x += 1)
        for (double y = 0.5; y < 4; y += 1) boxes.push_back(Place(box_, x, y));
    StdCommonRoomFindAndSetRoomComponents(room);
    for (Snapper* box : boxes)
        EXPECT_EQ(GetObjRoom(box) == room, RayCastInside(corners, box->p))
            << box->p.x << ", " << box->p.y;
}

TEST_F(PolyRooms, DraggingACornerMovesItsTwoEdges)
{
    const std::vector<PointValue> corners = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    std::vector<Snapper*> lines = Loop(corners, true);
    Snapper* room = CreatePolyRoom(lines.back());
    ASSERT_NE(room, nullptr);
    StretchPolyCorner(lines[2], MakePoint(6, 5));  // the corner (4, 3)
    std::vector<PointValue> moved = corners;
    moved[2] = {6, 5};
    EXPECT_NEAR(ShoelaceArea(Drawn(room)), ShoelaceArea(moved), 1e-9);
    EXPECT_TRUE(IsSameChainPoint(room->p, MakePoint(0, 3)));
    // The room's own corner: its origin follows.
    StretchPolyCorner(lines[3], MakePoint(-1, 4));
    moved[3] = {-1, 4};
    EXPECT_TRUE(IsSameChainPoint(room->p, MakePoint(-1, 4)));
    EXPECT_NEAR(ShoelaceArea(Drawn(room)), ShoelaceArea(moved), 1e-9);
    // A line without both neighbours is no corner: nothing moves.
    std::vector<Snapper*> open = Loop({{20, 0}, {21, 0}, {21, 1}}, false);
    StretchPolyCorner(open[0], MakePoint(30, 30));
    EXPECT_TRUE(IsSameChainPoint(open[0]->p, MakePoint(20, 0)));
}

// The corner handle pulled as the pointer pulls it: pressed, dragged and let go, the corner line
// stays where it was let go and its neighbours keep meeting it.
TEST_F(PolyRooms, ACornerLetGoStaysWhereItWasLetGo)
{
    const std::vector<PointValue> corners = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    std::vector<Snapper*> lines = Loop(corners, true);
    Snapper* room = CreatePolyRoom(lines.back());
    ASSERT_NE(room, nullptr);
    Snap* corner = FindSnap(lines[2], &zn::corner);
    ASSERT_NE(corner, nullptr);
    PutCursorMode(kCursorModeStretch);
    CallSnapPoint(corner, kSnapBeginStretch, MakePoint(4, 3));
    for (double t = 0.25; t <= 1.0; t += 0.25)
        CallSnapPoint(corner, kSnapStretch, MakePoint(4 + 2 * t, 3 + 2 * t));
    CallSnapPoint(corner, kSnapDragRelease, MakePoint(6, 5));
    EXPECT_FALSE(IsAnimating(lines[2]));
    EXPECT_TRUE(IsSameChainPoint(lines[2]->p, MakePoint(6, 5)))
        << lines[2]->p.x << ", " << lines[2]->p.y;
    for (size_t i = 0; i < lines.size(); i++)
        EXPECT_TRUE(IsSameChainPoint(EndAt(lines[i]), lines[(i + 1) % lines.size()]->p)) << i;
    std::vector<PointValue> moved = corners;
    moved[2] = {6, 5};
    EXPECT_NEAR(ShoelaceArea(Drawn(room)), ShoelaceArea(moved), 1e-9);
}

TEST_F(PolyRooms, DeletingAnOpenLoopRemovesOnlyItsLines)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "PolyRoomLine"));
    std::vector<Snapper*> lines;
    const std::vector<PointValue> corners = {{0, 0}, {2, 0}, {2, 2}};
    for (size_t i = 0; i + 1 < corners.size(); i++) {
        Snapper* line = Place(klass, corners[i].x, corners[i].y, 0, 0);
        PutPointProp(line, &StdCommonProp::LinePoint, corners[i + 1].x - corners[i].x,
                     corners[i + 1].y - corners[i].y);
        RefreshObj(line, [&] { ReshapeObj(line); });
        if (!lines.empty()) {
            ConnectSnap(line, lines.back(), FindSnap(line, &StdCommonZname::LineEnd),
                        &StdCommonZgroup::LineEnd);
            ConnectSnap(lines.back(), line, FindSnap(lines.back(), &StdCommonZname::LineBase),
                        &StdCommonZgroup::LineBase);
        }
        FirstDrop(line);
        lines.push_back(line);
    }
    Snapper* box = Place(box_, 0, 0);
    ConnectBoth(box, lines[0], 0, &zg::dflt);
    PutInDeadpool(lines.back(), 1);
    FlushDeadpool();
    for (Snapper* line : lines) EXPECT_FALSE(IsFullyAlive(line));
    EXPECT_TRUE(IsFullyAlive(box));
}

TEST_F(Rooms, RoomClearingKeepsAGroupOutOfRoomsUntilDisconnected)
{
    auto* clearClass = static_cast<SnapperClass*>(GetClass("StdCommon", "RoomClear"));
    ASSERT_NE(clearClass, nullptr);
    Snapper* room = MakeRoom(0, 0, 4, 2);
    AddRoomMember(room, room);
    AddAreaRoomToCache(room);
    Snapper* a = Place(box_, 0.5, 0.5);
    Snapper* b = Place(box_, 1.5, 0.5);
    ConnectBoth(a, b, 0, &zg::dflt);
    StdCommonRoomFindAndSetRoomComponents(room);
    ASSERT_EQ(GetObjRoom(a), room);
    ASSERT_EQ(GetObjRoom(b), room);
    Snapper* marker = Place(clearClass, 0.5, 0.5);
    ConnectBoth(marker, a, 0, &zg::dflt);
    ObjSlot<void (*)(Snapper*, Snapper*)>(marker, kStdConnected)(marker, a);
    for (Snapper* m : {a, b}) {
        EXPECT_EQ(GetObjRoom(m), nullptr);
        EXPECT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(m, &zp::NoPos)), marker);
    }
    StdCommonRoomFindAndSetRoomComponents(room);  // marked objects take no room
    EXPECT_EQ(GetObjRoom(a), nullptr);
    // A box joining the marked group is marked too and loses its room.
    Snapper* c = Place(box_, 2.5, 0.5);
    SetRoom(c, room);
    ConnectBoth(b, c, 0, &zg::dflt);
    UpdateNoPosGroup(marker);
    EXPECT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(c, &zp::NoPos)), marker);
    EXPECT_EQ(GetObjRoom(c), nullptr);
    // Disconnected, they find their room again and the lonely marker goes.
    DisconnectPair(marker, a);
    ObjSlot<void (*)(Snapper*, Snapper*, Snap*)>(marker, kStdDisconnected)(marker, a, nullptr);
    for (Snapper* m : {a, b, c}) {
        EXPECT_FALSE(HasOwnProp(m, &zp::NoPos));
        EXPECT_EQ(GetObjRoom(m), room);
    }
    EXPECT_FALSE(IsFullyAlive(marker));
}

TEST_F(Rooms, TheRoomDialogValidatesBeforeItStores)
{
    Snapper* first = NumberedRoom("A", "B", "12");
    NumberedRoom("A", "B", "12", 1);
    Snapper* room = NumberedRoom("A", "B", "13");
    PutProp(room, &StdCommonProp::RoomQuantity, 2);
    PutProp(room, &StdCommonProp::UseRoomQuantity, 1);
    PutPrefINT("StdCommon", "ShowRoomLinesInPrintout", 0);
    PutPrefINT("StdCommon", "NrRoomLevels", 1);
    auto* klass = reinterpret_cast<PropertyHolder*>(GetClass("StdCommon", "RectRoom"));
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    RoomDialogValues v;
    v.level[0] = " A ";
    v.level[1] = "B\t";
    v.level[2] = " 12";
    v.level[3] = "  Kitchen ";
    v.main = false;
    v.printLines = true;
    v.levels = 3;
    v.quantity = 5;
    v.useQuantity = true;
    // Refused numbers store nothing: not the room's values, the preferences or the printing.
    for (int32_t alt : {1, -2}) {
        v.alt = alt;
        EXPECT_EQ(ApplyRoomValues(room, v, true), 0) << alt;
        EXPECT_STREQ(GetRoomLevel(room, 3), "13");
        EXPECT_EQ(GetPrefINT("StdCommon", "ShowRoomLinesInPrintout"), 0);
        EXPECT_EQ(GetPrefINT("StdCommon", "NrRoomLevels"), 1);
        EXPECT_EQ(GetPropOrNil(klass, &zp::DTNotOnPrinter), 1);
        EXPECT_EQ(GetPropOrNil(room, &StdCommonProp::RoomQuantity), 2);
    }
    EXPECT_EQ(gNotices.size(), 2u);
    v.alt = 2;
    EXPECT_EQ(ApplyRoomValues(room, v, true), 1);
    EXPECT_STREQ(GetRoomLevel(room, 1), "A");
    EXPECT_STREQ(GetRoomLevel(room, 2), "B");
    EXPECT_STREQ(GetRoomLevel(room, 3), "12");
    EXPECT_STREQ(GetRoomLevel(room, 4), "Kitchen");
    EXPECT_EQ(GetRoomAltNr(room), 2);
    EXPECT_EQ(GetPrefINT("StdCommon", "ShowRoomLinesInPrintout"), 1);
    EXPECT_EQ(GetPrefINT("StdCommon", "NrRoomLevels"), 3);
    EXPECT_EQ(GetPropOrNil(klass, &zp::DTNotOnPrinter), 0);
    EXPECT_EQ(GetPropOrNil(room, &StdCommonProp::RoomQuantity), 5);
    // With quantities inactive the quantity and its flag stay as they are.
    v.quantity = 9;
    v.useQuantity = false;
    EXPECT_EQ(ApplyRoomValues(room, v, false), 1);
    EXPECT_EQ(GetPropOrNil(room, &StdCommonProp::RoomQuantity), 5);
    EXPECT_EQ(GetPropOrNil(room, &StdCommonProp::UseRoomQuantity), 1);
    // Made the main room, the other main room of its levels gives way with a notice.
    v.main = true;
    EXPECT_EQ(ApplyRoomValues(room, v, false), 1);
    EXPECT_EQ(GetRoomAltNr(room), 0);
    EXPECT_EQ(GetRoomAltNr(first), 3);
    EXPECT_EQ(gNotices.size(), 3u);
}

// The loop's own undo level: an open loop holds one level of the kernel's undo block, and giving
// the loop up lowers that level once however often it is given up (Escape on the line in hand,
// then leaving the window, twice); a level another tool holds stays held.
TEST_F(PolyRooms, TheLoopsUndoBlockNeverGoesBelowZero)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "PolyRoomLine"));
    const auto blocks = [] {
        const int32_t n = BlockEndUndoStep();
        UnblockEndUndoStep();
        return n - 1;
    };
    const auto giveUp = [](Snapper* line) {
        ObjSlot<void (*)(Snapper*, PointValue)>(line, kStdExit)(line, line->p);
    };
    Snapper* first = Place(klass, 0, 0, 0, 0);
    PutPointProp(first, &StdCommonProp::LinePoint, 2, 0);
    RefreshObj(first, [&] { ReshapeObj(first); });
    giveUp(first);  // whatever loop an earlier placing left open
    const int32_t before = blocks();
    BlockEndUndoStep();  // another tool's level
    FirstDrop(first);
    EXPECT_EQ(blocks(), before + 2) << "the open loop holds one level";
    Snapper* inHand = Place(klass, 2, 0, 0, 0);
    ObjSlot<void (*)(Snapper*, int32_t)>(inHand, kStdDeleteObj)(inHand, 1);
    EXPECT_EQ(blocks(), before + 1) << "Escape gives the loop up";
    for (int i = 0; i < 2; i++) giveUp(first);
    EXPECT_EQ(blocks(), before + 1) << "the other tool's level was taken";
    UnblockEndUndoStep();
    EXPECT_EQ(blocks(), before);
}

TEST_F(PolyRooms, OneUndoTakesAClosedLoopAway)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", "PolyRoomLine"));
    const std::vector<PointValue> corners = {{0, 0}, {3, 0}, {3, 2}, {0, 2}};
    std::vector<Snapper*> lines;
    for (size_t i = 0; i < corners.size(); i++) {
        const PointValue& a = corners[i];
        const PointValue& b = corners[(i + 1) % corners.size()];
        Snapper* line = Place(klass, a.x, a.y, 0, 0);
        PutPointProp(line, &StdCommonProp::LinePoint, b.x - a.x, b.y - a.y);
        RefreshObj(line, [&] { ReshapeObj(line); });
        if (!lines.empty())
            ConnectSnap(line, lines.back(), FindSnap(line, &StdCommonZname::LineEnd),
                        &StdCommonZgroup::LineEnd),
                ConnectSnap(lines.back(), line, FindSnap(lines.back(), &StdCommonZname::LineBase),
                            &StdCommonZgroup::LineBase);
        if (i + 1 == corners.size()) {
            ConnectSnap(lines[0], line, FindSnap(lines[0], &StdCommonZname::LineEnd),
                        &StdCommonZgroup::LineEnd);
            ConnectSnap(line, lines[0], FindSnap(line, &StdCommonZname::LineBase),
                        &StdCommonZgroup::LineBase);
        }
        FirstDrop(line);
        CommitUndoStep();
        lines.push_back(line);
    }
    auto* room = reinterpret_cast<Snapper*>(GetPropOrNil(lines.back(), &StdCommonProp::OwnerRoom));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(GetUndoList().size(), 1u) << "the loop is one step";
    Undo();
    FlushDeadpool();
    EXPECT_FALSE(IsFullyAlive(room));
    for (Snapper* line : lines) EXPECT_FALSE(IsFullyAlive(line));
}

}  // namespace
