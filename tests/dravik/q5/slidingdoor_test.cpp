// The 2.5D sliding door over two sections of the hidden drawing: its heights and snaps per class,
// the leaf's range on the rail, the refusals of a low door on a compact upright and of a section
// with a deeper neighbour aligned at the back, the replay that hangs it by both snaps, and the
// wire shelves it needs at both rail levels on both sections, shown by a cross and the status
// text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/series.h"
#include "dravik/q5/acc/extraslidingdoor.h"
#include "dravik/q5/acc/slidingacc.h"
#include "dravik/q5/acc/slidingacc25d.h"
#include "dravik/q5/acc/slidingdoor.h"
#include "dravik/q5/acc/slidingdoor25d.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/classref.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/io.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/t3d/objwriter.h"

namespace {

constexpr double kTol = 1e-10;
constexpr double kPi = 3.141592653589793;
typedef int32_t (*DoSnapFn)(Snapper*, PointValue, const SnapAngle*);

class Q5SlidingDoor : public Q5CabinetTest {
protected:
    void OpenDb(const std::string& text)
    {
        FreeAllDbs();
        const std::string db = (dir() / "sliding.db").string();
        std::ofstream(db, std::ios::binary) << text;
        OpenDataBase(db.c_str());
    }
    Snapper* Door(const char* name = "SlidingDoor25D")
    {
        Snapper* door = Make(Class(name), 0, 0, 0, 4);
        if (door) ReshapeObj(door);
        return door;
    }
    // The door hung with its right snap on the right section's sliding line, 1.0 below its top,
    // and its left snap on the left section's.
    static void Hang(Snapper* door, const Bay& right, const Bay& left)
    {
        const LineValue line = GetAttachLineGlobal(FindAttach(right.elev, &DravikZname::Sliding));
        const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
        const PointValue snap = GetSnapPos(door, &zn::right);
        InsertAndShow(GetCurView(), door, MakePoint(top.x - snap.x, top.y + 1.0 - snap.y), 0);
        ConnectSnap(door, right.elev, FindSnap(door, &zn::right), &DravikZgroup::Sliding);
        ConnectSnap(door, left.elev, FindSnap(door, &zn::left), &DravikZgroup::Sliding);
    }
    // A wire shelf on the section's left upright whose centre is drawn at the level (mm).
    Snapper* Shelf(const Bay& bay, int32_t level)
    {
        Snapper* shelf = Make(Class("WireShelf"), 0, 0, 0, 4);
        PutRealProp(shelf, &zcs::width, 0.46);
        PutRealProp(shelf, &zcs::depth, 0.383);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(shelf);
        const LineValue line = GetAttachLineGlobal(FindAttach(bay.elev, &DravikZname::LeftVert));
        const PointValue snap = GetSnapPos(shelf, &zn::left);
        InsertAndShow(GetCurView(), shelf, MakePoint(line.p1.x - snap.x, 0), 0);
        // Its centre drawn where asked, whatever the offset of its snap.
        const double off = TransformAttach(shelf, &zn::DrawCenter).y - level / 1000.0;
        SetObjPos(shelf, shelf->p.x, shelf->p.y - off);
        ConnectSnap(shelf, bay.elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        return shelf;
    }
    // A section of the width on the series' tallest gables, 2.087.
    Bay Tall(double x, double width, double depth = 0.383)
    {
        const Bay bay = Section(x, width, depth);
        PutRealProp(bay.plan, &DravikProp::LeftHeight, 2.087);
        PutRealProp(bay.plan, &DravikProp::RightHeight, 2.087);
        ReshapeObj(bay.plan);
        ReshapeObj(bay.elev);
        return bay;
    }
    static int32_t Levels(Snapper* door, int32_t* second)
    {
        const int32_t l1 = RoundToInt((GetSnapGlobalPos(door, &zn::right).y -
                                       GetRealPropOrZero(door, &zcs::UpThick) + 0.021) *
                                      1000);
        *second = l1 + RoundToInt((GetRealPropOrZero(door, &zcs::height) - 0.021) * 1000);
        return l1;
    }
    static int32_t Vectors(const Graph* g)
    {
        int32_t n = 0;
        for (; g; g = g->next)
            if (g->kind == kGVector)
                ++n;
            else if (g->kind == kGCollection)
                n += Vectors(static_cast<const GCollection*>(g)->first);
        return n;
    }
};

TEST_F(Q5SlidingDoor, EachClassTakesItsOwnHeightsAndSnapsAtItsLevel)
{
    const struct Case {
        const char* name;
        double height, up, down, snapZ;
    } cases[] = {
        {"SlidingDoor25D", 2.034, 0.936, 1.1895, 0.915},
        {"SlidingDoor25D_H117", 1.119, 0.57, 0.732, 0.549},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* door = Door(c.name);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(IsSlidingDoor25D(door), 1);
        EXPECT_EQ(DravikIsSlidingDoor25D(door), 1);
        EXPECT_NEAR(GetRealPropOrZero(door, &zcs::height), c.height, kTol);
        EXPECT_NEAR(GetRealPropOrZero(door, &zcs::UpThick), c.up, kTol);
        EXPECT_NEAR(GetRealPropOrZero(door, &zcs::DownThick), c.down, kTol);
        const PointValue right = GetSnapPos(door, &zn::right), left = GetSnapPos(door, &zn::left);
        EXPECT_NEAR(right.x, 0, kTol);
        EXPECT_NEAR(right.y, c.snapZ, kTol);
        EXPECT_NEAR(left.x, -0.46, kTol);
        EXPECT_NEAR(left.y, c.snapZ, kTol);
    }
    // Only the tall door's own height hangs at the upper level.
    EXPECT_EQ(SlidingDoorSnapHeight(2.034), 0.915);
    EXPECT_EQ(SlidingDoorSnapHeight(2.013), 0.549);
    EXPECT_EQ(SlidingDoorSnapHeight(2.0340001), 0.549);
    EXPECT_EQ(IsSlidingDoor25D(Make(Class("WireShelf"), 0, 0, 0, 4)), 0);
}

TEST_F(Q5SlidingDoor, TheLeafSlidesBetweenTheTwoSectionsOfItsRail)
{
    const struct Case {
        double width, x, limited;
    } cases[] = {
        {0.46, 0.1, 0}, {0.46, -0.6, -0.46}, {0.46, -0.03, -0.03},
        {0.46, 0, 0},   {0.85, -0.9, -0.85},
    };
    for (const Case& c : cases) {
        Snapper* door = Door();
        PutRealProp(door, &zcs::width, c.width);
        ReshapeObj(door);
        double x = c.x;
        SlotOf<void (*)(Snapper*, double*)>(door, kStdLimitWidth)(door, &x);
        EXPECT_NEAR(x, c.limited, kTol) << c.width << " " << c.x;
        double low = 1, high = -1;
        ASSERT_EQ(GetSlidingDoorRange(door, &low, &high), 1);
        EXPECT_NEAR(low, -c.width, kTol);
        EXPECT_NEAR(high, 0, kTol);
    }
    double low = 7, high = 7;
    EXPECT_EQ(GetSlidingDoorRange(Make(Class("WireShelf"), 0, 0, 0, 4), &low, &high), 0);
    EXPECT_EQ(low, 7);
}

TEST_F(Q5SlidingDoor, ASectionWithADeeperNeighbourAlignedAtTheBackRefusesTheDoor)
{
    const struct Case {
        double left, right;
        int32_t alignLeft, alignRight, fits;
    } cases[] = {
        {0.383, 0.383, 1, 1, 1}, {0.383, 0.52, 0, 1, 0}, {0.383, 0.52, 0, 0, 1},
        {0.52, 0.383, 1, 0, 0},  {0.52, 0.383, 0, 0, 1}, {0.6, 0.6, 0, 0, 1},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        SCOPED_TRACE(c.right);
        const Bay mid = Section(x + 1, 0.46), l = Section(x, 0.46, c.left),
                  r = Section(x + 2, 0.46, c.right);
        x += 5;
        PutProp(l.plan, &DravikProp::AlignBack, c.alignLeft);
        PutProp(r.plan, &DravikProp::AlignBack, c.alignRight);
        ConnectSnap(mid.plan, l.plan, FindSnap(mid.plan, &zn::left),
                    FindSnap(mid.plan, &zn::left)->snapClass->group);
        ConnectSnap(mid.plan, r.plan, FindSnap(mid.plan, &zn::right),
                    FindSnap(mid.plan, &zn::right)->snapClass->group);
        ASSERT_EQ(GetSnapNameConnect(mid.plan, &zn::right), r.plan);
        ASSERT_EQ(GetSnapNameConnect(mid.plan, &zn::left), l.plan);
        Snapper* door = Door();
        ASSERT_EQ(DravikGetRef0(mid.elev), mid.plan);
        EXPECT_EQ(SlidingDoorDepthFits(door, mid.elev), c.fits);
        EXPECT_EQ(SlidingDoorFitsCarrier(door, mid.elev), 1);
        EXPECT_EQ(SlidingDoorFitsCarrier(Door("SlidingDoor25D_H117"), mid.elev), 1);
    }
}

// The test's drag step: every animate offers the place of the snap that is active there.
struct Drive {
    DoSnapFn doSnap = nullptr;
    Attach* right = nullptr;
    Attach* left = nullptr;
    bool armed = false;
    int32_t animated = 0;
    std::vector<PointValue> refused;
};
Drive* gDrive = nullptr;
void DriveAnimate(Snapper* obj, PointValue)
{
    if (!gDrive || !gDrive->armed) return;
    ++gDrive->animated;
    Snap* left = FindSnap(obj, &zn::left);
    const bool byLeft = left && (left->flags & kSnapShow);
    Snap* s = byLeft ? left : FindSnap(obj, &zn::right);
    Attach* a = byLeft ? gDrive->left : gDrive->right;
    const LineValue line = GetAttachLineGlobal(a);
    const PointValue at = GetSnapGlobalPos(obj, GetSnapName(s));
    const SnapAngle placement {s, 3 * kPi / 2, a, MakePoint(line.p1.x, at.y)};
    gDrive->doSnap(obj, at, &placement);
}
void DriveDontSnap(Snapper*, PointValue p)
{
    if (gDrive) gDrive->refused.push_back(p);
}

TEST_F(Q5SlidingDoor, TheDoorHangsOnlyWhereBothSnapsMeetTheirSectionsAndTheDepthAllowsIt)
{
    SnapperClass* klass = Class("SlidingDoor25D");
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
    const struct Case {
        double gap;  // between the two sections beyond their widths
        int32_t alignBack;
        bool hangs;
        double depth;  // of the two sections
    } cases[] = {
        {0, 0, true, 0.383}, {0.1, 0, false, 0.383}, {0, 1, false, 0.383}, {0, 0, true, 0.6}};
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        SCOPED_TRACE(c.alignBack);
        SCOPED_TRACE(c.depth);
        const Bay right = Tall(x + 0.46 + c.gap, 0.46, c.depth), left = Tall(x, 0.46, c.depth);
        const Bay deep = Tall(x + 0.92 + c.gap, 0.46, 0.52);
        PutProp(deep.plan, &DravikProp::AlignBack, c.alignBack);
        ConnectSnap(right.plan, deep.plan, FindSnap(right.plan, &zn::right),
                    FindSnap(right.plan, &zn::right)->snapClass->group);
        x += 4;
        Drive drive;
        drive.doSnap = reinterpret_cast<DoSnapFn>(ClassSlots(klass)[47]);
        drive.right = FindAttach(right.elev, &DravikZname::Sliding);
        drive.left = FindAttach(left.elev, &DravikZname::Sliding);
        gDrive = &drive;
        Snapper* door = Door();
        SlotOf<void (*)(Snapper*, PointValue)>(door, kStdEnter)(door, MakePoint(0, 0));
        ASSERT_EQ(FindSnap(door, &zn::left)->flags & kSnapShow, 0u);
        const LineValue line = GetAttachLineGlobal(drive.right);
        const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
        InsertAndShow(GetCurView(), door, MakePoint(top.x, top.y), 0);
        const SnapAngle placement {FindSnap(door, &zn::right), 3 * kPi / 2, drive.right,
                                   MakePoint(top.x, top.y + 0.4)};
        drive.armed = true;
        const int32_t took = drive.doSnap(door, placement.point, &placement);
        EXPECT_EQ(drive.refused.empty() && took, c.hangs);
        // The replay ran the drag step once, from the left snap, unless the depth refused.
        EXPECT_EQ(drive.animated, c.alignBack ? 0 : 1);
        if (c.hangs) {
            const PointValue l = GetSnapGlobalPos(door, &zn::left);
            EXPECT_NEAR(l.x, GetAttachLineGlobal(drive.left).p1.x, 1e-9);
        }
        gDrive = nullptr;
    }
}

TEST_F(Q5SlidingDoor, WithoutWireShelvesAtBothLevelsOnBothSectionsTheLeafIsCrossed)
{
    Texts("english");
    const std::string door = GetRs("DravikQ5", "SlidingDoor");
    const std::string warn = GetRs("DravikQ5", "NotEnoughShelves");
    ASSERT_NE(warn, "NotEnoughShelves");
    const Bay right = Tall(0.46, 0.46), left = Tall(0, 0.46);
    Snapper* d = Door();
    Hang(d, right, left);
    ASSERT_EQ(GetSnapNameConnect(d, &zn::right), right.elev);
    ASSERT_EQ(GetSnapNameConnect(d, &zn::left), left.elev);
    int32_t l2 = 0;
    const int32_t l1 = Levels(d, &l2);
    auto message = [&] {
        SlotOf<void (*)(Snapper*)>(d, kStdShowMessage)(d);
        return std::string(GetStatusText() ? GetStatusText() : "");
    };
    ReshapeObj(d);
    const int32_t crossed = Vectors(GetObjGraph(d));
    EXPECT_EQ(HasSlidingDoorShelves(d), 0);
    EXPECT_EQ(message(), door + "\n" + warn);
    // Three of the four shelves: still crossed. A shelf a millimetre off a level does not count.
    Shelf(right, l1);
    Shelf(right, l2);
    Shelf(left, l1);
    Snapper* off = Shelf(left, l2 + 1);
    EXPECT_EQ(HasDoorShelvesOn(d, right.elev), 1);
    EXPECT_EQ(HasDoorShelvesOn(d, left.elev), 0);
    EXPECT_EQ(HasSlidingDoorShelves(d), 0);
    SetObjPos(off, off->p.x, off->p.y - 0.001);
    EXPECT_EQ(HasDoorShelvesOn(d, left.elev), 1);
    EXPECT_EQ(HasSlidingDoorShelves(d), 1);
    EXPECT_EQ(message(), door);
    ReshapeObj(d);
    EXPECT_EQ(Vectors(GetObjGraph(d)), crossed - 2);
    EXPECT_EQ(HasDoorShelvesOn(d, nullptr), 1);
}

TEST_F(Q5SlidingDoor, TheLowDoorIsNotOfferedForANarrowFrameLeaf)
{
    const struct Case {
        const char* leaf;  // the page's choice; null: none made
        int32_t tall, low, kind;
        double width;
    } cases[] = {
        // The low door is judged by its width from before the choice: the class's 0.46.
        {nullptr, 1, 1, 0, 0.46},
        {"Glass", 1, 1, 1, 0.46},
        {"Frame46", 1, 0, 2, 0.46},
        {"Frame85", 1, 0, 2, 0.85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaf ? c.leaf : "none");
        if (c.leaf)
            Choose("DravikQ5ShelfAcc", "SlidingDoorType", c.leaf);
        else
            Page("DravikQ5ShelfAcc");
        for (const auto& [name, offered] :
             {std::pair<const char*, int32_t> {"SlidingDoor25D", c.tall},
              {"SlidingDoor25D_H117", c.low}}) {
            Snapper* door = Door(name);
            EXPECT_EQ(
                SlotOf<int32_t (*)(Snapper*, void*)>(door, kStdToolboxSelectActive)(door, nullptr),
                offered)
                << name;
            EXPECT_EQ(GetPropOrNil(door, &DravikProp::SlidingDoorType), c.kind);
            EXPECT_NEAR(GetRealPropOrZero(door, &zcs::width), c.width, kTol);
        }
    }
}

TEST_F(Q5SlidingDoor, EachDoorHasTheKeyOfItsHeightAndLeaf)
{
    const struct Case {
        const char* name;
        int32_t kind;
        double width;
        const char* key;
    } cases[] = {
        {"SlidingDoor25D", 1, 0.46, "Q5 SlidingDoorH203"},
        {"SlidingDoor25D", 2, 0.46, "Q5 FrameSlidingDoorH203W46"},
        {"SlidingDoor25D", 2, 0.85, "Q5 FrameSlidingDoorH203W85"},
        {"SlidingDoor25D_H117", 1, 0.46, "Q5 SlidingDoorH111"},
        {"SlidingDoor25D_H117", 0, 0.455, "Q5 FrameSlidingDoorH111W46"},
    };
    for (const Case& c : cases) {
        Snapper* door = Door(c.name);
        PutProp(door, &DravikProp::SlidingDoorType, c.kind);
        PutRealProp(door, &zcs::width, c.width);
        char key[200];
        SlidingDoorKey(door, key, sizeof key);
        EXPECT_STREQ(key, c.key);
    }
}

TEST_F(Q5SlidingDoor, OnceHungTheDoorMakesOnePlanSymbolThatGivesItsArticle)
{
    OpenDb("/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE 1)\n (TUPLES\n"
           "  (\"Q5 SlidingDoorH203\" \"496.203.46\" \"Door\" \"5101\" 1 \"\" \"Q5\")))\n");
    const Bay right = Tall(0.46, 0.46), left = Tall(0, 0.46);
    Snapper* d = Door();
    Hang(d, right, left);
    auto post = SlotOf<void (*)(Snapper*)>(d, 142);
    post(d);
    ASSERT_NE(FindAttach(right.plan, &DravikZname::Sliding), nullptr);
    ASSERT_NE(GetObjPropOrNil(d, &zp::ref0), nullptr);
    Snapper* symbol = GetAttachNameConnect(right.plan, &DravikZname::Sliding);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(DravikQ5IsExactly(symbol, "SlidingDoor"), 1);
    EXPECT_EQ(SlidingDoorOf(symbol), d);
    EXPECT_EQ(GetObjPropOrNil(d, &zp::ref0), symbol);
    post(d);
    EXPECT_EQ(GetObjPropOrNil(d, &zp::ref0), symbol);
    // Its snaps at the two panels' centres, the marker at the door's leaf.
    EXPECT_NEAR(GetSnapPos(symbol, &zn::left).x, -0.46, kTol);
    auto parts = [&] {
        ItemList* list = NewItemList(4);
        SlotOf<void (*)(Snapper*, ItemList*)>(symbol, kStdGetParts)(symbol, list);
        std::vector<std::string> out;
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next)
                if (const auto* text = reinterpret_cast<const char*>(GetPropOrNil(
                        reinterpret_cast<Item*>(e->value), &DravikProp::itemArticleNumber)))
                    out.push_back(text);
        DeleteItemList(list);
        return out;
    };
    EXPECT_EQ(parts(), std::vector<std::string> {"496.203.46"});
    // Without its door (read or pasted alone) it draws as the class does and lists nothing.
    PutProp(symbol, &DravikProp::Sliding25d, 0);
    PutRealProp(d, &zcs::width, 0.85);
    ReshapeObj(symbol);
    EXPECT_NEAR(GetSnapPos(symbol, &zn::left).x, -0.46, kTol);
    EXPECT_TRUE(parts().empty());
}

// ---- Rail sets, their plan symbols and the extra doors on them ----

constexpr const char kRailDb[] =
    "/DravikQ5\n\n((TABLE SlidingDoorAccWidths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 2)\n"
    " (TUPLES\n  (\"01\" 46)\n  (\"02\" 85)))\n\n"
    "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
    " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n"
    " (SIZE 5)\n (TUPLES\n"
    "  (\"Q5 SlidingAcc46\" \"497.046.10\" \"Rail set 46\" \"5107\" 1 \"\" \"Q5\")\n"
    "  (\"Q5 SlidingAcc85\" \"497.085.10\" \"Rail set 85\" \"5108\" 1 \"\" \"Q5\")\n"
    "  (\"Q5 ExtraSlidingDoorH208\" \"498.208.01\" \"Extra door 46x201\" \"5111\" 1 \"\" \"Q5\")\n"
    "  (\"Q5 ExtraSlidingDoorT2C3H117\" \"498.117.13\" \"Framed oak 46x110\" \"5123\" 1 \"\" "
    "\"Q5\")\n"
    "  (\"Q5 SlidingAccPralve46\" \"497.046.20\" \"Pralve frame 46\" \"5109\" 1 \"\" \"Q5\")))\n";

class Q5RailSet : public Q5SlidingDoor {
protected:
    void SetUp() override
    {
        Q5SlidingDoor::SetUp();
        OpenDb(kRailDb);
    }
    // Plan sections side by side from x = 0, each joined to the one before it along the row.
    std::vector<Bay> Run(std::initializer_list<double> depths, double width = 0.46)
    {
        std::vector<Bay> bays;
        double x = 0;
        for (const double d : depths) {
            bays.push_back(Tall(x, width, d));
            x += width;
        }
        for (size_t i = 1; i < bays.size(); ++i) {
            ConnectSnap(bays[i].plan, bays[i - 1].plan, FindSnap(bays[i].plan, &zn::left),
                        &DravikZgroup::LR2D);
            EXPECT_EQ(FindConnectByAngle(bays[i - 1].plan, 0, &DravikZgroup::LR2D), bays[i].plan);
            EXPECT_EQ(FindConnectByAngle(bays[i].plan, kPi, &DravikZgroup::LR2D), bays[i - 1].plan);
        }
        return bays;
    }
    // A free rail set of the page's height hung by its left snap on the section's sliding line,
    // its plan symbol made.
    Snapper* Rail(const Bay& bay, const char* height = "H208")
    {
        Choose("DravikQ5ShelfAcc", "SlidingDoorHeight", height);
        Snapper* rail = Make(Class("SlidingFreeAcc25D"), 0, 0, 0, 4);
        ApplySlidingDoorHeightChoice(rail);
        PutRealProp(rail, &zcs::width, GetRealPropOrZero(bay.plan, &zcs::width));
        ReshapeObj(rail);
        const LineValue line = GetAttachLineGlobal(FindAttach(bay.elev, &DravikZname::Sliding));
        const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
        const PointValue snap = GetSnapPos(rail, &zn::left);
        InsertAndShow(GetCurView(), rail, MakePoint(top.x - snap.x, top.y + 1.0 - snap.y), 0);
        ConnectSnap(rail, bay.elev, FindSnap(rail, &zn::left), &DravikZgroup::Sliding);
        SlotOf<void (*)(Snapper*)>(rail, 142)(rail);
        return rail;
    }
    // The door hung by its centre on the rail set's centre.
    Snapper* Extra(Snapper* rail, const char* name = "ExtraSlidingDoor")
    {
        Snapper* door = Make(Class(name), 0, 0, 0, 4);
        PutRealProp(door, &zcs::height, GetRealPropOrZero(rail, &zcs::height));
        ReshapeObj(door);
        const PointValue at = TransformAttach(rail, &zn::center);
        const PointValue snap = GetSnapPos(door, &zn::center);
        InsertAndShow(GetCurView(), door, MakePoint(at.x - snap.x, at.y - snap.y), 0);
        ConnectSnap(door, rail, FindSnap(door, &zn::center), &zg::center);
        ReshapeObj(door);
        return door;
    }
    // A section turned at right angles, joined at the section's right side with its front line
    // carrying the section's right end: that end stands on the turned section's gable.
    Bay AgainstRightEnd(const Bay& bay)
    {
        const Bay turned = Section(3, 0.46);
        SetObjRot(turned.plan, kPi / 2);
        const LineValue front = GetAttachLineGlobal(FindAttach(turned.plan, &zn::down));
        const PointValue end = GetSnapGlobalPos(bay.plan, &DravikZname::RightShelf);
        SetObjPos(turned.plan, turned.plan->p.x + end.x - (front.p1.x + front.p2.x) / 2,
                  turned.plan->p.y + end.y - (front.p1.y + front.p2.y) / 2);
        ConnectSnap(bay.plan, turned.plan, FindSnap(bay.plan, &DravikZname::RightShelf), &zg::down);
        ConnectSnap(bay.plan, turned.plan, FindSnap(bay.plan, &zn::right), &DravikZgroup::LR2D);
        return turned;
    }
    // The two rail levels in mm: the top of the rail set and its lower rail.
    static int32_t RailLevels(Snapper* rail, int32_t* lower)
    {
        const int32_t a = RoundToInt(TransformAttach(rail, &zn::DrawUp).y * 1000);
        *lower = a + RoundToInt((GetRealPropOrZero(rail, &zcs::height) - 0.021) * 1000);
        return a;
    }
    std::string Status(Snapper* door)
    {
        SlotOf<void (*)(Snapper*)>(door, kStdShowMessage)(door);
        return GetStatusText() ? GetStatusText() : "";
    }
    static std::string Rs(const char* key)
    {
        const char* t = GetRs("DravikQ5", key);
        return t ? t : "";
    }
    static std::string Failing(const char* key, bool breakAtEnd)
    {
        return Rs("SlidingDoor") + "\n" + Rs("EmphasisAsterix") + "\n" + Rs(key) + "\n" +
               Rs("EmphasisAsterix") + (breakAtEnd ? "\n" : "");
    }
};

TEST_F(Q5RailSet, EachHeightChoiceGivesItsHeightsAndHookLevels)
{
    const struct Case {
        const char* choice;
        double height, up, down, railZ, glassZ, framedZ;
    } cases[] = {
        {"H208", 2.034, 0.936, 1.1895, 0.915, 0.915, 0.915},
        {"H117", 1.119, 0.57, 0.732, 0.549, 0.549, 0.549},
        {"H80", 0.753, 0.387, 0.4575, 0.366, 0.366, 0.549},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        Choose("DravikQ5ShelfAcc", "SlidingDoorHeight", c.choice);
        for (const char* name : {"SlidingFreeAcc25D", "SlidingFreeAcc2nd25D"}) {
            Snapper* rail = Make(Class(name), 0, 0, 0, 4);
            ASSERT_NE(rail, nullptr) << name;
            EXPECT_EQ(IsSlidingAcc25D(rail), 1);
            SlotOf<void (*)(Snapper*, PointValue)>(rail, kStdEnter)(rail, MakePoint(0, 0));
            EXPECT_NEAR(GetRealPropOrZero(rail, &zcs::height), c.height, kTol);
            EXPECT_NEAR(GetRealPropOrZero(rail, &zcs::UpThick), c.up, kTol);
            EXPECT_NEAR(GetRealPropOrZero(rail, &zcs::DownThick), c.down, kTol);
            EXPECT_NEAR(GetSnapPos(rail, &zn::left).y, c.railZ, kTol);
        }
        for (const auto& [name, z] : {std::pair<const char*, double> {"ExtraSlidingDoor", c.glassZ},
                                      {"ExtraSlidingDoorT2C4", c.framedZ}}) {
            Snapper* door = Make(Class(name), 0, 0, 0, 4);
            PutRealProp(door, &zcs::height, c.height);
            ReshapeObj(door);
            const PointValue hook = GetSnapPos(door, &DravikZname::Sliding);
            EXPECT_NEAR(hook.y - k * GetRealPropOrZero(door, &zcs::depth), z, kTol) << name;
        }
    }
    // An extension hangs at the low level for any height but the tall one.
    Snapper* ext = Make(Class("SlidingAcc25D"), 0, 0, 0, 4);
    for (const auto& [h, z] : {std::pair<double, double> {2.034, 0.915}, {0.753, 0.549}}) {
        PutRealProp(ext, &zcs::height, h);
        ReshapeObj(ext);
        EXPECT_NEAR(GetSnapPos(ext, &zn::left).y, z, kTol);
    }
}

// The rail sets' toolbox pictures show what a thin rail at the toolbox's scale does not: the
// set as tall as the chosen door height, the second set with a track in front of the first, the
// extension as tall as the door it lengthens with its ends outside its width.
TEST_F(Q5RailSet, EachRailSetHasAPictureOfItsOwn)
{
    auto bounds = [&](const char* name) {
        Snapper* obj = Make(Class(name), 0, 0, 0, 4);
        EXPECT_NE(obj, nullptr) << name;
        if (!obj) return RectValue {};
        auto shape = SlotOf<Graph* (*)(Snapper*)>(obj, kStdToolboxShape);
        Graph* g = shape ? shape(obj) : nullptr;
        EXPECT_NE(g, nullptr) << name;
        if (!g) return RectValue {};
        const RectValue box = GetGraphBounds(g);
        DeleteGraph(g);
        return box;
    };
    Choose("DravikQ5ShelfAcc", "SlidingDoorHeight", "H208");
    const RectValue set = bounds("SlidingFreeAcc25D"), second = bounds("SlidingFreeAcc2nd25D"),
                    ext = bounds("SlidingAcc25D");
    Choose("DravikQ5ShelfAcc", "SlidingDoorHeight", "H80");
    const RectValue low = bounds("SlidingFreeAcc25D");
    // The rails from above the leaf's top to below its foot.
    EXPECT_GT(set.height, 2.0);
    EXPECT_NEAR(low.height / set.height, (0.753 + 0.03) / (2.013 + 0.03), 0.05);
    EXPECT_GT(second.height - set.height, 0.05);
    EXPECT_GT(ext.height, 2.0);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Q5RailSet, OnlyTheTableWidthsTakeARailSet)
{
    const struct Case {
        double width;
        int32_t listed;
    } cases[] = {{0.455, 1}, {0.46, 1}, {0.4649, 1}, {0.465, 0}, {0.85, 1},
                 {0.65, 0},  {0.27, 0}, {1.04, 0},   {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(IsSlidingDoorAccWidth(c.width), c.listed) << c.width;
    FreeAllDbs();
    EXPECT_EQ(IsSlidingDoorAccWidth(0.46), 0);
}

TEST_F(Q5RailSet, AnExtensionTakesTheWidthOfTheSectionBeyondTheRailsEnd)
{
    const struct Case {
        double beyond;
        bool listed;
        int32_t changed;
        double width;
    } cases[] = {{0.85, true, 1, 0.85}, {0.46, true, 0, 0.46}, {0.65, false, 0, 0.46}};
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beyond);
        const Bay far = Tall(x, c.beyond), left = Tall(x + c.beyond, 0.46),
                  right = Tall(x + c.beyond + 0.46, 0.46);
        x += 4;
        ConnectSnap(left.elev, far.elev, FindSnap(left.elev, &zn::left), &zg::dflt);
        ASSERT_EQ(FindConnectByAngleAny(left.elev, kPi, &zg::dflt), far.elev);
        Snapper* door = Door();
        Hang(door, right, left);
        Snapper* ext = Make(Class("SlidingAcc25D"), 0, 0, 0, 4);
        ReshapeObj(ext);
        Attach* line = reinterpret_cast<Attach*>(1);
        Snap* joint = FindSnap(ext, &DravikZname::SlidingAcc);
        EXPECT_EQ(AdoptSlidingAccWidth(ext, door, joint, &line), c.changed);
        EXPECT_NEAR(GetRealPropOrZero(ext, &zcs::width), c.width, kTol);
        EXPECT_EQ(line, c.listed ? FindAttach(far.elev, &DravikZname::Sliding) : nullptr);
        // Once it has the width it is not changed again; the other end finds no section.
        EXPECT_EQ(AdoptSlidingAccWidth(ext, door, joint, &line), 0);
        EXPECT_EQ(AdoptSlidingAccWidth(ext, door, FindSnap(ext, &DravikZname::SlidingAcc2), &line),
                  0);
        EXPECT_EQ(line, nullptr);
        EXPECT_EQ(AdoptSlidingAccWidth(ext, nullptr, joint, &line), 0);
    }
}

TEST_F(Q5RailSet, TheRailSetsSymbolListsItsRailOnceAndTheDoorOnIt)
{
    auto parts = [&](Snapper* s) {
        ItemList* list = NewItemList(4);
        SlotOf<void (*)(Snapper*, ItemList*)>(s, kStdGetParts)(s, list);
        std::vector<std::pair<std::string, double>> out;
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                out.emplace_back(reinterpret_cast<const char*>(
                                     GetPropOrNil(item, &DravikProp::itemArticleNumber)),
                                 GetRealPropOrZero(item, &cCurPkgSym::itemQuantity));
            }
        DeleteItemList(list);
        std::sort(out.begin(), out.end());
        return out;
    };
    using Lines = std::vector<std::pair<std::string, double>>;
    // The rail set as wide as its section; a door of the tall height is 46 cm on either. The rail
    // is sold once whether a door hangs on it or not, and never as a negative line.
    const struct Case {
        double sectionWidth;
        const char* rail;
    } cases[] = {{0.46, "497.046.10"}, {0.85, "497.085.10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sectionWidth);
        const std::vector<Bay> run = Run({0.383, 0.383}, c.sectionWidth);
        Snapper* rail = Rail(run[1]);
        Snapper* symbol = GetAttachNameConnect(run[1].plan, &DravikZname::Sliding);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(DravikQ5IsExactly(symbol, "SlidingAcc"), 1);
        EXPECT_EQ(GetObjPropOrNil(rail, &zp::ref0), symbol);
        EXPECT_EQ(SlidingAccRailOf(symbol), rail);
        // A second hang makes no second symbol.
        SlotOf<void (*)(Snapper*)>(rail, 142)(rail);
        EXPECT_EQ(GetObjPropOrNil(rail, &zp::ref0), symbol);
        EXPECT_EQ(parts(symbol), (Lines {{c.rail, 1}}));
        Snapper* door = Extra(rail);
        ASSERT_EQ(SlidingAccDoorOf(symbol), door);
        EXPECT_NEAR(GetRealPropOrZero(door, &zcs::width), 0.46, kTol);
        EXPECT_EQ(parts(symbol), (Lines {{c.rail, 1}, {"498.208.01", 1}}));
    }
    // The Pralve symbol names its rail by its own key.
    const std::vector<Bay> run = Run({0.383, 0.383});
    Snapper* rail = Rail(run[1]);
    Extra(rail);
    Snapper* pralve = Make(Class("SlidingAccPralve"), 0, 0, 0, 4);
    PutObjProp(pralve, &zp::ref, rail);
    EXPECT_EQ(parts(pralve), (Lines {{"497.046.20", 1}, {"498.208.01", 1}}));
    // A symbol without its rail set lists only its rail.
    PutObjProp(pralve, &zp::ref, nullptr);
    EXPECT_EQ(parts(pralve), (Lines {{"497.046.20", 1}}));
    const struct Code {
        double h;
        int32_t code;
    } codes[] = {{2.034, 208}, {1.119, 117}, {1.5, 80}, {0.753, 80}, {2.013, 80}};
    for (const Code& c : codes) EXPECT_EQ(SlidingAccHeightCode(c.h), c.code) << c.h;
}

TEST_F(Q5RailSet, TheFirstFailingCheckNamesItselfAndCrossesTheDoor)
{
    Texts("english");
    OpenDb(kRailDb);
    for (const char* key : {"BlockingShelfFront", "NotEnoughShelves", "NoSlidingAgainst60",
                            "NoValidEndGable", "DrawerOnLowerRail", "EmphasisAsterix"})
        ASSERT_NE(Rs(key), key);
    const std::vector<Bay> run = Run({0.6, 0.383, 0.383});
    Snapper* rail = Rail(run[1], "H117");
    Snapper* door = Extra(rail, "ExtraSlidingDoorT2C3");
    ASSERT_EQ(SlidingDoorHomeSection(door), run[1].plan);
    const int32_t plain = Vectors(GetObjGraph(door));
    // The deeper neighbour without a symbol is reported after the shelves.
    EXPECT_EQ(Status(door), Failing("NotEnoughShelves", false));
    int32_t lower = 0;
    const int32_t upper = RailLevels(rail, &lower);
    Shelf(run[1], upper);
    Snapper* low = Shelf(run[1], lower + 5);
    EXPECT_EQ(HasShelvesAtRailLevels(run[1].plan), 0);
    SetObjPos(low, low->p.x, low->p.y - 0.001);
    EXPECT_EQ(HasShelvesAtRailLevels(run[1].plan), 1);
    EXPECT_EQ(CheckSlidingDoorShelves(door), 1);
    EXPECT_EQ(Status(door), Failing("NoSlidingAgainst60", true));
    EXPECT_EQ(IsNotAgainstDeeperSection(run[1].plan), 0);
    EXPECT_EQ(IsNotAgainstDeeperSection(run[2].plan), 1);
    // The deep section with a rail set of its own no longer stands in the way.
    Snapper* deep = Rail(run[0], "H117");
    EXPECT_EQ(IsNotAgainstDeeperSection(run[1].plan), 1);
    EXPECT_EQ(CheckSlidingRun(run[1].plan, &IsNotAgainstDeeperSection), 1);
    // The run now holds run[0], which has no shelves: the door is crossed by the shelves check.
    EXPECT_EQ(CheckSlidingDoorShelves(door), 0);
    int32_t deepLower = 0;
    Shelf(run[0], RailLevels(deep, &deepLower));
    Shelf(run[0], deepLower);
    EXPECT_EQ(CheckSlidingDoorShelves(door), 1);
    EXPECT_EQ(CheckSlidingDoorSections(door), 1);
    EXPECT_EQ(HasValidEndGables(run[1].plan), 1);
    EXPECT_EQ(Status(door), "498.117.13 Framed oak 46x110");
    ReshapeObj(door);
    const int32_t clear = Vectors(GetObjGraph(door));
    EXPECT_EQ(clear, plain - 2);
    // The run's last section, with a rail set and shelves of its own, ends on the gable of a
    // turned section: only the end gables fail, named after the shelves and the depth.
    Snapper* last = Rail(run[2], "H117");
    int32_t lastLower = 0;
    Shelf(run[2], RailLevels(last, &lastLower));
    Shelf(run[2], lastLower);
    EXPECT_EQ(Status(door), "498.117.13 Framed oak 46x110");
    const Bay turned = AgainstRightEnd(run[2]);
    EXPECT_EQ(HasValidEndGables(run[2].plan), 0);
    EXPECT_EQ(HasValidEndGables(run[1].plan), 1);
    const struct Check {
        SlidingRunTest test;
        int32_t passes;
    } checks[] = {{&IsFreeOfBlockingFronts, 1},
                  {&HasShelvesAtRailLevels, 1},
                  {&IsNotAgainstDeeperSection, 1},
                  {&HasValidEndGables, 0},
                  {&IsFreeOfLowerRailDrawers, 1}};
    for (size_t i = 0; i < sizeof checks / sizeof checks[0]; ++i)
        EXPECT_EQ(CheckSlidingRun(run[1].plan, checks[i].test), checks[i].passes) << i;
    EXPECT_EQ(CheckSlidingDoorShelves(door), 1);
    EXPECT_EQ(CheckSlidingDoorSections(door), 0);
    EXPECT_EQ(Status(door), Failing("NoValidEndGable", true));
    ReshapeObj(door);
    EXPECT_EQ(Vectors(GetObjGraph(door)), plain);
    DisconnectPair(run[2].plan, turned.plan);
    EXPECT_EQ(CheckSlidingDoorSections(door), 1);
    EXPECT_EQ(Status(door), "498.117.13 Framed oak 46x110");
    // A front between the rails goes first, whatever else fails.
    Snapper* front = Shelf(run[1], (upper + lower) / 2);
    PutProp(front, &DravikProp::DravikHasFront, 1);
    EXPECT_EQ(IsFreeOfBlockingFronts(run[1].plan), 0);
    EXPECT_EQ(Status(door), Failing("BlockingShelfFront", false));
    ReshapeObj(door);
    EXPECT_EQ(Vectors(GetObjGraph(door)), plain);
    PutProp(front, &DravikProp::DravikHasFront, 0);
    EXPECT_EQ(IsFreeOfBlockingFronts(run[1].plan), 1);
    // A drawer just below the lower rail, on the edge of what is checked.
    Snapper* drawer = Make(Class("DrawerH18"), 0, 0, 0, 4);
    ReshapeObj(drawer);
    const LineValue line = GetAttachLineGlobal(FindAttach(run[1].elev, &DravikZname::LeftVert));
    InsertAndShow(GetCurView(), drawer, MakePoint(line.p1.x - GetSnapPos(drawer, &zn::left).x, 0),
                  0);
    ConnectSnap(drawer, run[1].elev, FindSnap(drawer, &zn::left), &DravikZgroup::vertical);
    const int32_t d = RoundToInt(GetRealPropOrZero(drawer, &zcs::height) * 1000);
    auto drawerAt = [&](int32_t level) {
        const double off = TransformAttach(drawer, &zn::DrawCenter).y - level / 1000.0;
        SetObjPos(drawer, drawer->p.x, drawer->p.y - off);
        return IsFreeOfLowerRailDrawers(run[1].plan);
    };
    const int32_t edge = lower - 5;
    EXPECT_EQ(drawerAt(edge - 1), 1);
    EXPECT_EQ(drawerAt(edge), edge > lower + d + 25 ? 1 : 0);
    EXPECT_EQ(drawerAt(lower + d + 25), 0);
    EXPECT_EQ(drawerAt(lower + d + 26), 1);
    EXPECT_EQ(drawerAt(lower), 0);
    EXPECT_EQ(Status(door), Failing("DrawerOnLowerRail", false));
}

TEST_F(Q5RailSet, AnExtraDoorTakesItsRailSetsHeightAndSlidesAlongTheRun)
{
    const std::vector<Bay> run = Run({0.383, 0.383, 0.383, 0.383});
    Snapper* rail = Rail(run[1], "H80");
    Snapper* door = Extra(rail);
    // Snapped: the rail set's height, and the wide leaf that goes with the low rail set.
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(door, kStdDoSnap);
    const SnapAngle on {FindSnap(door, &zn::center), kPi / 2, FindAttach(rail, &zn::center),
                        TransformAttach(rail, &zn::center)};
    PutRealProp(door, &zcs::height, 2.034);
    doSnap(door, on.point, &on);
    EXPECT_NEAR(GetRealPropOrZero(door, &zcs::height), 0.753, kTol);
    EXPECT_NEAR(GetRealPropOrZero(door, &zcs::width), 0.85, kTol);
    // The range: half the rail set's width each way, then every section of the run beside it
    // that carries a sliding symbol.
    auto range = [&] {
        double low = 9, high = 9;
        EXPECT_EQ(GetSlidingDoorRange(door, &low, &high), 1);
        return std::pair<double, double> {low, high};
    };
    PutRealProp(door, &zcs::width, 0.46);
    EXPECT_NEAR(range().first, 0.23 - 0.23, kTol);
    EXPECT_NEAR(range().second, 0.23 - 0.23, kTol);
    Rail(run[0], "H80");
    Rail(run[2], "H80");
    EXPECT_NEAR(range().first, 0.23 - 0.23 - 0.46, kTol);
    EXPECT_NEAR(range().second, 0.23 + 0.46 - 0.23, kTol);
    double x = 5;
    SlotOf<void (*)(Snapper*, double*)>(door, kStdLimitWidth)(door, &x);
    EXPECT_NEAR(x, 0.46, kTol);
    x = -5;
    SlotOf<void (*)(Snapper*, double*)>(door, kStdLimitWidth)(door, &x);
    EXPECT_NEAR(x, -0.46, kTol);
    // A symbol that stands on no section leaves the leaf where it is.
    Snapper* symbol = static_cast<Snapper*>(GetObjPropOrNil(rail, &zp::ref0));
    Snapper* loose = Make(Class("SlidingAcc"), 0, 0, 0, 2);
    ReshapeObj(loose);
    PutObjProp(rail, &zp::ref0, loose);
    double low = 7, high = 7;
    EXPECT_EQ(GetSlidingDoorRange(door, &low, &high), 0);
    EXPECT_EQ(low, 7);
    EXPECT_EQ(high, 7);
    PutObjProp(rail, &zp::ref0, symbol);
    // A frame leaf refuses the 117 rail set; the framed door does not.
    Snapper* tall = Rail(run[3], "H117");
    const SnapAngle at117 {FindSnap(door, &zn::center), kPi / 2, FindAttach(tall, &zn::center),
                           TransformAttach(tall, &zn::center)};
    std::vector<PointValue> refused;
    Drive drive;
    gDrive = &drive;
    SnapperClass* klass = ObjClass(door);
    struct Kept {
        SnapperClass* k;
        SnapperMethod m;
        ~Kept() { ClassSlots(k)[48] = m; }
    } kept {klass, ClassSlots(klass)[48]};
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&DriveDontSnap);
    PutProp(door, &DravikProp::SlidingDoorType, 2);
    EXPECT_EQ(doSnap(door, at117.point, &at117), 0);
    EXPECT_EQ(drive.refused.size(), 1u);
    PutProp(door, &DravikProp::SlidingDoorType, 1);
    PutRealProp(door, &zcs::height, 0.753);
    ReshapeObj(door);
    doSnap(door, at117.point, &at117);
    EXPECT_NEAR(GetRealPropOrZero(door, &zcs::height), 1.119, kTol);
    EXPECT_NEAR(GetRealPropOrZero(door, &zcs::width), 0.46, kTol);
    EXPECT_EQ(drive.refused.size(), 1u);
    gDrive = nullptr;
}

// A snap that resizes its piece is asked during the piece's drag and also outside any drag (a
// replayed placement, a piece another one puts in): either way the piece takes its size there
// and nothing is reported.
TEST_F(Q5RailSet, APieceResizedByItsSnapTakesItsSizeInAndOutsideADrag)
{
    // The extra door on a low rail set takes its height and the wide leaf.
    const std::vector<Bay> run = Run({0.383, 0.383});
    Snapper* low = Rail(run[1], "H80");
    Snapper* door = Extra(low);
    // The extension at the door's left end takes the width of the 85 cm section beyond it.
    const Bay far = Tall(4, 0.85), left = Tall(4.85, 0.46), right = Tall(5.31, 0.46);
    ConnectSnap(left.elev, far.elev, FindSnap(left.elev, &zn::left), &zg::dflt);
    Snapper* leaf = Door();
    Hang(leaf, right, left);
    Snapper* ext = Make(Class("SlidingAcc25D"), 0, 0, 0, 4);
    InsertAndShow(GetCurView(), ext, MakePoint(3, 0), 0);
    // The free rail set on an 85 cm section takes its width.
    const Bay wide = Tall(8, 0.85);
    Choose("DravikQ5ShelfAcc", "SlidingDoorHeight", "H208");
    Snapper* free = Make(Class("SlidingFreeAcc25D"), 0, 0, 0, 4);
    ApplySlidingDoorHeightChoice(free);
    InsertAndShow(GetCurView(), free, MakePoint(7, 0), 0);
    const LineValue line = GetAttachLineGlobal(FindAttach(wide.elev, &DravikZname::Sliding));
    const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;

    const struct Case {
        const char* what;
        Snapper* obj;
        SnapAngle on;
        EnumSym size;
        double before, after;
    } cases[] = {
        {"extra door",
         door,
         {FindSnap(door, &zn::center), kPi / 2, FindAttach(low, &zn::center),
          TransformAttach(low, &zn::center)},
         &zcs::height,
         2.034,
         0.753},
        {"extension",
         ext,
         {FindSnap(ext, &DravikZname::SlidingAcc), kPi, FindAttach(leaf, &DravikZname::SlidingAcc),
          TransformAttach(leaf, &DravikZname::SlidingAcc)},
         &zcs::width,
         0.46,
         0.85},
        {"free rail set",
         free,
         {FindSnap(free, &zn::left), kPi / 2, FindAttach(wide.elev, &DravikZname::Sliding),
          MakePoint(top.x, top.y + 1.0)},
         &zcs::width,
         0.46,
         0.85},
    };
    for (const Case& c : cases)
        for (const bool dragged : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dragged ? " dragged" : " not dragged"));
            ASSERT_NE(c.on.snap, nullptr);
            ASSERT_NE(c.on.attach, nullptr);
            PutRealProp(c.obj, c.size, c.before);
            if (c.obj == door) PutRealProp(door, &zcs::width, 0.46);
            ReshapeObj(c.obj);
            Reports().clear();
            if (dragged) BeginAnimation_1(c.obj, MakePoint(0, 0), 0);
            EXPECT_EQ(IsAnimating(c.obj), dragged ? 1 : 0);
            SlotOf<DoSnapFn>(c.obj, kStdDoSnap)(c.obj, c.on.point, &c.on);
            if (dragged) EndAnimation(c.obj);
            EXPECT_NEAR(GetRealPropOrZero(c.obj, c.size), c.after, kTol);
            EXPECT_TRUE(Reports().empty()) << Reports().front();
        }
    EXPECT_NEAR(GetRealPropOrZero(door, &zcs::width), 0.85, kTol);
}

TEST_F(Q5RailSet, AClosedRingOfSlidingSectionsEndsEveryWalk)
{
    const std::vector<Bay> run = Run({0.383, 0.383, 0.383, 0.383});
    ConnectSnap(run[0].plan, run[3].plan, FindSnap(run[0].plan, &zn::left), &DravikZgroup::LR2D);
    std::vector<Snapper*> rails;
    for (const Bay& b : run) rails.push_back(Rail(b));
    Snapper* door = Extra(rails[1]);
    double low = 0, high = 0;
    ASSERT_EQ(GetSlidingDoorRange(door, &low, &high), 1);
    EXPECT_LT(low, 0.0);
    EXPECT_GT(high, 0.0);
    EXPECT_EQ(CheckSlidingRun(run[1].plan, &IsNotAgainstDeeperSection), 1);
    EXPECT_EQ(CheckSlidingDoorShelves(door), 0);
    ReshapeObj(door);
}

TEST_F(Q5RailSet, ThePralveFrameAndDoorsFollowTheirOwnHeightsAndRules)
{
    Texts("english");
    OpenDb(kRailDb);
    for (const char* key : {"BigCabinetBehindDoor", "CabinetOrDrawerOnRail", "NoValidEndGable"})
        ASSERT_NE(Rs(key), key);
    // The frame's heights by its own table: the low frame keeps another DownThick.
    const struct Case {
        const char* choice;
        double height, down, z;
    } cases[] = {{"H208", 2.034, 1.1895, 0.915},
                 {"H117", 1.119, 0.6405, 0.549},
                 {"H80", 0.753, 0.4575, 0.366}};
    for (const Case& c : cases) {
        Choose("DravikQ5ShelfAcc", "PralveSlidingDoorHeight", c.choice);
        Snapper* frame = Make(Class("SlidingFreeAccPralve25D"), 0, 0, 0, 4);
        DravikQ5ApplyPralveDoorHeight(frame);
        ReshapeObj(frame);
        EXPECT_NEAR(GetRealPropOrZero(frame, &zcs::height), c.height, kTol) << c.choice;
        EXPECT_NEAR(GetRealPropOrZero(frame, &zcs::DownThick), c.down, kTol) << c.choice;
        EXPECT_NEAR(GetSnapPos(frame, &zn::left).y, c.z, kTol) << c.choice;
    }
    const std::vector<Bay> run = Run({0.383, 0.383});
    Choose("DravikQ5ShelfAcc", "PralveSlidingDoorHeight", "H117");
    Snapper* frame = Make(Class("SlidingFreeAccPralve25D"), 0, 0, 0, 4);
    DravikQ5ApplyPralveDoorHeight(frame);
    ReshapeObj(frame);
    const LineValue line = GetAttachLineGlobal(FindAttach(run[1].elev, &DravikZname::Sliding));
    const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
    const PointValue snap = GetSnapPos(frame, &zn::left);
    InsertAndShow(GetCurView(), frame, MakePoint(top.x - snap.x, top.y + 1.0 - snap.y), 0);
    ConnectSnap(frame, run[1].elev, FindSnap(frame, &zn::left), &DravikZgroup::Sliding);
    SlotOf<void (*)(Snapper*)>(frame, 142)(frame);
    Snapper* symbol = GetAttachNameConnect(run[1].plan, &DravikZname::Sliding);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(DravikQ5IsExactly(symbol, "SlidingAccPralve"), 1);
    Snapper* door = Extra(frame, "ExtraSlidingDoorPralveC2");
    ASSERT_EQ(SlidingDoorHomeSection(door), run[1].plan);
    EXPECT_EQ(IsPralveDoorPlacementValid(door), 1);
    int32_t topLevel = 0;
    const int32_t bottom = RailLevels(frame, &topLevel);
    // A drawer: at the frame's bottom band within 5 mm, beyond it not.
    Snapper* drawer = Make(Class("DrawerH18"), 0, 0, 0, 4);
    ReshapeObj(drawer);
    const LineValue upright = GetAttachLineGlobal(FindAttach(run[1].elev, &DravikZname::LeftVert));
    InsertAndShow(GetCurView(), drawer,
                  MakePoint(upright.p1.x - GetSnapPos(drawer, &zn::left).x, 0), 0);
    ConnectSnap(drawer, run[1].elev, FindSnap(drawer, &zn::left), &DravikZgroup::vertical);
    auto at = [&](Snapper* o, int32_t level) {
        const double off = TransformAttach(o, &zn::DrawCenter).y - level / 1000.0;
        SetObjPos(o, o->p.x, o->p.y - off);
    };
    const int32_t d = RoundToInt((GetRealPropOrZero(drawer, &zcs::height) - 0.021) * 1000);
    const struct Level {
        int32_t level, cabinetRule;
    } levels[] = {{bottom - 6, 1},     {bottom - 5, 0},   {bottom + d + 5, 0},
                  {bottom + d + 6, 1}, {topLevel - 5, 0}, {topLevel - 6, 1}};
    for (const Level& l : levels) {
        at(drawer, l.level);
        EXPECT_EQ(IsFreeOfCabinetOnRail(run[1].plan), l.cabinetRule) << l.level - bottom;
    }
    at(drawer, bottom);
    EXPECT_EQ(IsPralveDoorPlacementValid(door), 0);
    EXPECT_EQ(Status(door), Failing("CabinetOrDrawerOnRail", false));
    ReshapeObj(door);
    const int32_t crossed = Vectors(GetObjGraph(door));
    at(drawer, topLevel + d + 50);
    EXPECT_EQ(IsFreeOfCabinetOnRail(run[1].plan), 1);
    // Any part whose board lies within a rail's band: 4 mm in passes, 5 mm fails.
    Snapper* shelf = Shelf(run[1], bottom + 4);
    // A part as high as a board and a half: its band is 10 mm wide at least.
    PutRealProp(shelf, &zcs::height, 0.06);
    EXPECT_EQ(IsFreeOfPartOnRail(run[1].plan), 1);
    at(shelf, bottom + 5);
    EXPECT_EQ(IsFreeOfPartOnRail(run[1].plan), 0);
    at(shelf, topLevel + 5);
    EXPECT_EQ(IsFreeOfPartOnRail(run[1].plan), 0);
    at(shelf, topLevel);
    EXPECT_EQ(IsFreeOfPartOnRail(run[1].plan), 1);
    EXPECT_EQ(IsFreeOfBigCabinetBehindDoor(run[1].plan), 1);
    EXPECT_EQ(IsPralveDoorPlacementValid(door), 1);
    EXPECT_EQ(Status(door), "");
    ReshapeObj(door);
    EXPECT_EQ(Vectors(GetObjGraph(door)), crossed - 2);
    // Each of the other rules failing alone names itself: a front between the rails, a large
    // cabinet behind the door; taken away again, the door is clear.
    {
        Snapper* front = Shelf(run[1], (bottom + topLevel) / 2);
        PutProp(front, &DravikProp::DravikHasFront, 1);
        EXPECT_EQ(IsFreeOfBlockingFronts(run[1].plan), 0);
        EXPECT_EQ(IsPralveDoorPlacementValid(door), 0);
        EXPECT_EQ(Status(door), Failing("BlockingShelfFront", false));
        PutProp(front, &DravikProp::DravikHasFront, 0);
        EXPECT_EQ(IsPralveDoorPlacementValid(door), 1);
        Snapper* chest = Make(Class("ChestExtCarbonDrawers"), 0, 0, 0, 4);
        ASSERT_NE(chest, nullptr);
        ReshapeObj(chest);
        InsertAndShow(GetCurView(), chest,
                      MakePoint(upright.p1.x - GetSnapPos(chest, &zn::left).x, 0), 0);
        ConnectSnap(chest, run[1].elev, FindSnap(chest, &zn::left), &DravikZgroup::vertical);
        at(chest, (bottom + topLevel) / 2);
        EXPECT_EQ(IsFreeOfBigCabinetBehindDoor(run[1].plan), 0);
        EXPECT_EQ(IsPralveDoorPlacementValid(door), 0);
        EXPECT_EQ(Status(door), Failing("BigCabinetBehindDoor", false));
        at(chest, topLevel + RoundToInt(GetRealPropOrZero(chest, &zcs::height) * 1000) + 400);
        EXPECT_EQ(IsFreeOfBigCabinetBehindDoor(run[1].plan), 1);
        EXPECT_EQ(IsPralveDoorPlacementValid(door), 1);
        // The frame's section ends on the gable of a turned section: only the end gables fail.
        const Bay turned = AgainstRightEnd(run[1]);
        const struct Rule {
            SlidingRunTest test;
            int32_t passes;
        } rules[] = {{&IsFreeOfBlockingFronts, 1},    {&IsFreeOfBigCabinetBehindDoor, 1},
                     {&IsFreeOfCabinetOnRail, 1},     {&IsFreeOfPartOnRail, 1},
                     {&IsNotAgainstDeeperSection, 1}, {&HasValidEndGables, 0}};
        for (size_t i = 0; i < sizeof rules / sizeof rules[0]; ++i)
            EXPECT_EQ(CheckSlidingRun(run[1].plan, rules[i].test), rules[i].passes) << i;
        EXPECT_EQ(IsPralveDoorPlacementValid(door), 0);
        EXPECT_EQ(Status(door), Failing("NoValidEndGable", true));
        DisconnectPair(run[1].plan, turned.plan);
        EXPECT_EQ(IsPralveDoorPlacementValid(door), 1);
    }
    // The door takes the frame's height and its own width, and is refused by a narrower frame.
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(door, kStdDoSnap);
    const SnapAngle on {FindSnap(door, &zn::center), kPi / 2, FindAttach(frame, &zn::center),
                        TransformAttach(frame, &zn::center)};
    PutRealProp(door, &zcs::height, 2.034);
    doSnap(door, on.point, &on);
    EXPECT_NEAR(GetRealPropOrZero(door, &zcs::height), 1.119, kTol);
    EXPECT_NEAR(GetRealPropOrZero(door, &zcs::width), 0.46, kTol);
}

// On 60 cm deep sections a drawer hangs on either of its gable's two lines: on the forward one it
// stands flush behind the door. Either way a drawer at a rail band crosses a Pralve door, and one
// on a plain rail set's lower rail the plain door; one well clear of the rails crosses neither.
TEST_F(Q5RailSet, ADrawerOnEitherLineOfADeepGableIsWeighedAtTheRails)
{
    Texts("english");
    const std::vector<Bay> run = Run({0.6, 0.6});
    Choose("DravikQ5ShelfAcc", "PralveSlidingDoorHeight", "H117");
    Snapper* frame = Make(Class("SlidingFreeAccPralve25D"), 0, 0, 0, 4);
    DravikQ5ApplyPralveDoorHeight(frame);
    ReshapeObj(frame);
    const LineValue sliding = GetAttachLineGlobal(FindAttach(run[1].elev, &DravikZname::Sliding));
    const PointValue top = sliding.p1.y < sliding.p2.y ? sliding.p1 : sliding.p2;
    const PointValue snap = GetSnapPos(frame, &zn::left);
    InsertAndShow(GetCurView(), frame, MakePoint(top.x - snap.x, top.y + 1.0 - snap.y), 0);
    ConnectSnap(frame, run[1].elev, FindSnap(frame, &zn::left), &DravikZgroup::Sliding);
    SlotOf<void (*)(Snapper*)>(frame, 142)(frame);
    Snapper* door = Extra(frame, "ExtraSlidingDoorPralveC2");
    ASSERT_EQ(IsPralveDoorPlacementValid(door), 1);
    // The plain line's rail set on the first section.
    Snapper* rail = Rail(run[0]);
    int32_t plainLower = 0;
    const int32_t plainTop = RailLevels(rail, &plainLower);
    int32_t lower = 0;
    const int32_t upper = RailLevels(frame, &lower);
    auto at = [](Snapper* o, int32_t level) {
        const double off = TransformAttach(o, &zn::DrawCenter).y - level / 1000.0;
        SetObjPos(o, o->p.x, o->p.y - off);
    };
    auto hang = [&](const Bay& bay, EnumSym line) {
        Snapper* drawer = Make(Class("DrawerH18"), 0, 0, 0, 4);
        ReshapeObj(drawer);
        const LineValue l = GetAttachLineGlobal(FindAttach(bay.elev, line));
        InsertAndShow(GetCurView(), drawer, MakePoint(l.p1.x - GetSnapPos(drawer, &zn::left).x, 0),
                      0);
        ConnectSnap(drawer, bay.elev, FindSnap(drawer, &zn::left), &DravikZgroup::vertical);
        return drawer;
    };
    const int32_t d = 173 - 21;
    for (EnumSym line : {&DravikZname::LeftVert, &DravikZname::LeftVert2}) {
        SCOPED_TRACE(GetEnumName(line));
        Snapper* pralve = hang(run[1], line);
        Snapper* plain = hang(run[0], line);
        const EnumSym other =
            line == &DravikZname::LeftVert ? &DravikZname::LeftVert2 : &DravikZname::LeftVert;
        at(pralve, (upper + lower) / 2);
        at(plain, (plainTop + plainLower) / 2);
        for (const auto& [bay, drawer] : {std::pair(run[1], pralve), std::pair(run[0], plain)}) {
            const std::vector<Snapper*> on = DravikLineItems(bay.elev, line);
            const std::vector<Snapper*> off = DravikLineItems(bay.elev, other);
            ASSERT_NE(std::find(on.begin(), on.end(), drawer), on.end()) << "not on its line";
            ASSERT_EQ(std::find(off.begin(), off.end(), drawer), off.end()) << "on both lines";
        }
        at(plain, plainLower + 4000);
        const struct Level {
            int32_t level, pralveRule;
        } levels[] = {{upper, 0},
                      {lower, 0},
                      {lower + d + 5, 0},
                      {lower + d + 60, 1},
                      {(upper + lower) / 2, 1}};
        for (const Level& l : levels) {
            at(pralve, l.level);
            EXPECT_EQ(IsFreeOfCabinetOnRail(run[1].plan), l.pralveRule) << l.level - upper;
            EXPECT_EQ(IsPralveDoorPlacementValid(door), l.pralveRule) << l.level - upper;
        }
        at(pralve, lower + 4000);
        const struct Plain {
            int32_t level, passes;
        } plains[] = {
            {plainLower, 0}, {plainLower - 5, 0}, {plainLower - 6, 1}, {plainTop + 100, 1}};
        for (const Plain& l : plains) {
            at(plain, l.level);
            EXPECT_EQ(IsFreeOfLowerRailDrawers(run[0].plan), l.passes) << l.level - plainLower;
        }
        at(plain, plainLower + 4000);
    }
}

// Drawers on the forward lines of two 60 cm sections side by side, one at a Pralve frame's upper
// rail, the drawing saved and read again: both gable lines are rebuilt where
// they were, the drawers stay on them, and the one at the rail still crosses the door.
TEST_F(Q5RailSet, ADrawerOnADeepGablesForwardLineStaysOnItWhenTheDrawingIsReadAgain)
{
    Texts("english");
    const std::vector<Bay> run = Run({0.6, 0.6});
    Choose("DravikQ5ShelfAcc", "PralveSlidingDoorHeight", "H117");
    Snapper* frame = Make(Class("SlidingFreeAccPralve25D"), 0, 0, 0, 4);
    DravikQ5ApplyPralveDoorHeight(frame);
    ReshapeObj(frame);
    const LineValue sliding = GetAttachLineGlobal(FindAttach(run[1].elev, &DravikZname::Sliding));
    const PointValue foot = sliding.p1.y < sliding.p2.y ? sliding.p1 : sliding.p2;
    const PointValue snap = GetSnapPos(frame, &zn::left);
    InsertAndShow(GetCurView(), frame, MakePoint(foot.x - snap.x, foot.y + 1.0 - snap.y), 0);
    ConnectSnap(frame, run[1].elev, FindSnap(frame, &zn::left), &DravikZgroup::Sliding);
    SlotOf<void (*)(Snapper*)>(frame, 142)(frame);
    Snapper* door = Extra(frame, "ExtraSlidingDoorPralveC2");
    int32_t lower = 0;
    const int32_t upper = RailLevels(frame, &lower);
    ASSERT_GT(lower, upper);
    std::vector<Snapper*> drawers;
    for (const Bay& bay : run) {
        Snapper* drawer = Make(Class("DrawerH18"), 0, 0, 0, 4);
        ReshapeObj(drawer);
        const LineValue l = GetAttachLineGlobal(FindAttach(bay.elev, &DravikZname::LeftVert2));
        InsertAndShow(GetCurView(), drawer, MakePoint(l.p1.x - GetSnapPos(drawer, &zn::left).x, 0),
                      0);
        ConnectSnap(drawer, bay.elev, FindSnap(drawer, &zn::left), &DravikZgroup::vertical);
        // Three places below the line's top.
        const double top = std::min(l.p1.y, l.p2.y) + 3 * 0.183;
        SetObjPos(drawer, drawer->p.x, drawer->p.y + top - GetSnapGlobalPos(drawer, &zn::left).y);
        const std::vector<Snapper*> on = DravikLineItems(bay.elev, &DravikZname::LeftVert2);
        ASSERT_NE(std::find(on.begin(), on.end(), drawer), on.end()) << "not on the line";
        drawers.push_back(drawer);
    }
    // The second section's drawer at the frame's upper rail.
    const double off = TransformAttach(drawers[1], &zn::DrawCenter).y - upper / 1000.0;
    SetObjPos(drawers[1], drawers[1]->p.x, drawers[1]->p.y - off);
    ASSERT_EQ(IsPralveDoorPlacementValid(door), 0);
    ReshapeObj(door);
    const int32_t crossed = Vectors(GetObjGraph(door));
    struct Seen {
        LineValue back, forward;
        PointValue drawer;
    };
    auto seen = [](const std::vector<Snapper*>& elevs, const std::vector<Snapper*>& hung) {
        std::vector<Seen> out;
        for (size_t i = 0; i < elevs.size(); ++i)
            out.push_back({GetAttachLineGlobal(FindAttach(elevs[i], &DravikZname::LeftVert)),
                           GetAttachLineGlobal(FindAttach(elevs[i], &DravikZname::LeftVert2)),
                           GetSnapGlobalPos(hung[i], &zn::left)});
        return out;
    };
    const std::vector<Seen> before = seen({run[0].elev, run[1].elev}, drawers);
    const std::string path = (dir() / "deep.zr").string();
    ASSERT_EQ(SaveDrawingFile(path.c_str(), 1), 1);
    // Read beside the objects it was saved from; only what the read made is looked at.
    const std::vector<Snapper*> saved = ViewOrder(GetCurView());
    ASSERT_EQ(LoadDrawingFile(path.c_str(), 0), kLoadOk);
    std::vector<Snapper*> elevs, read, made;
    for (Snapper* obj : ViewOrder(GetCurView()))
        if (std::find(saved.begin(), saved.end(), obj) == saved.end()) made.push_back(obj);
    for (Snapper* obj : made) {
        if (DravikQ5IsExactly(obj, "Q5Shelf_25D_60")) elevs.push_back(obj);
        if (DravikQ5IsExactly(obj, "DrawerH18")) read.push_back(obj);
    }
    ASSERT_EQ(elevs.size(), 2u);
    ASSERT_EQ(read.size(), 2u);
    door = nullptr;
    for (Snapper* obj : made)
        if (DravikQ5IsExactly(obj, "ExtraSlidingDoorPralveC2")) door = obj;
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(IsPralveDoorPlacementValid(door), 0) << "the drawer at the rail no longer counts";
    EXPECT_EQ(Vectors(GetObjGraph(door)), crossed) << "the door read again is drawn uncrossed";
    // Matched by their place along the row.
    auto byX = [](Snapper* a, Snapper* b) { return a->p.x < b->p.x; };
    std::sort(elevs.begin(), elevs.end(), byX);
    std::sort(read.begin(), read.end(), byX);
    // Rebuilt again, as a reshape of the plan section rebuilds its 2.5D one.
    for (Snapper* elev : elevs) {
        ReshapeObj(DravikGetRef0(elev));
        ReshapeObj(elev);
    }
    const std::vector<Seen> after = seen(elevs, read);
    for (size_t i = 0; i < after.size(); ++i) {
        SCOPED_TRACE(i);
        for (const auto& [was, is] : {std::pair(before[i].back, after[i].back),
                                      std::pair(before[i].forward, after[i].forward)}) {
            EXPECT_NEAR(is.p1.x, was.p1.x, 1e-9);
            EXPECT_NEAR(is.p1.y, was.p1.y, 1e-9);
            EXPECT_NEAR(is.p2.x, was.p2.x, 1e-9);
            EXPECT_NEAR(is.p2.y, was.p2.y, 1e-9);
        }
        EXPECT_NEAR(after[i].drawer.x, before[i].drawer.x, 1e-9);
        EXPECT_NEAR(after[i].drawer.y, before[i].drawer.y, 1e-9);
        const std::vector<Snapper*> on = DravikLineItems(elevs[i], &DravikZname::LeftVert2);
        EXPECT_NE(std::find(on.begin(), on.end(), read[i]), on.end()) << "off its line";
    }
}

// While a drawing is read, a plan section keeps the snaps of its class (a 38 cm section's) until
// it is rebuilt, and the elevation sections may be rebuilt before it: the gable lines of a run of
// 60 cm sections are placed by the sections' depths, not by those snaps.
TEST_F(Q5RailSet, DeepGableLinesStayWhereTheyAreWhileANeighboursSnapsAreStillTheClasss)
{
    const std::vector<Bay> run = Run({0.6, 0.6});
    // The elevation sections in a row, as the program joins them.
    ConnectSnap(run[0].elev, run[1].elev, FindSnap(run[0].elev, &zn::right), &zg::dflt);
    FindSnap(run[1].elev, &zn::left)->saveGroup = &zg::dflt;
    ASSERT_EQ(DravikQ5RunNext25D(run[1].elev, run[1].elev, kPi), run[0].elev);
    for (const Bay& bay : run) ReshapeObj(bay.elev);
    auto lines = [&] {
        std::vector<LineValue> out;
        for (const Bay& bay : run)
            for (EnumSym name : {&DravikZname::LeftVert, &DravikZname::LeftVert2})
                out.push_back(GetAttachLineGlobal(FindAttach(bay.elev, name)));
        return out;
    };
    const std::vector<LineValue> before = lines();
    for (size_t stale = 0; stale < run.size(); ++stale) {
        SCOPED_TRACE(stale);
        Q5ShelfSnaps(GetObjSnaps(run[stale].plan), Q5ShelfTemplateShape());
        for (const Bay& bay : run) ReshapeObj(bay.elev);
        const std::vector<LineValue> after = lines();
        for (size_t i = 0; i < after.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(after[i].p1.x, before[i].p1.x, 1e-9);
            EXPECT_NEAR(after[i].p1.y, before[i].p1.y, 1e-9);
            EXPECT_NEAR(after[i].p2.x, before[i].p2.x, 1e-9);
            EXPECT_NEAR(after[i].p2.y, before[i].p2.y, 1e-9);
        }
        ReshapeObj(run[stale].plan);
    }
}

// The x extent of an object's 3D body in the world, or none without a body.
bool BodyX(Snapper* obj, double* lo, double* hi, double* zLo = nullptr, double* zHi = nullptr)
{
    auto get3D = reinterpret_cast<intptr_t (*)(Snapper*, int32_t)>(ClassSlots(ObjClass(obj))[124]);
    const auto body = static_cast<Obj3D>(get3D ? get3D(obj, 0) : 0);
    if (!body) return false;
    pseq* s = NewPSeq(2);
    AppendPSeq(s, PrimAsPtr(body));
    ObjWriter w;
    ExportObj(&w, s);
    DeleteSeq(s);
    *lo = 1e9;
    *hi = -1e9;
    double zl = 1e9, zh = -1e9;
    for (const ObjFace& f : w.faces)
        for (const auto& c : f.corners) {
            *lo = std::min(*lo, c[0]);
            *hi = std::max(*hi, c[0]);
            zl = std::min(zl, c[2]);
            zh = std::max(zh, c[2]);
        }
    if (zLo) *zLo = zl;
    if (zHi) *zHi = zh;
    return !w.faces.empty();
}

TEST_F(Q5RailSet, TheRailsAndTheLeafHaveBodiesWhereTheLeafSlides)
{
    const std::vector<Bay> run = Run({0.383, 0.383, 0.383});
    Snapper* rail = Rail(run[1], "H117");
    Snapper* door = Extra(rail);
    double railLo = 0, railHi = 0;
    ASSERT_TRUE(BodyX(rail, &railLo, &railHi));
    EXPECT_NEAR(railHi - railLo, 0.46, 1e-6);
    const struct Case {
        double x;
    } cases[] = {{0}, {-0.3}, {-0.46}};
    for (const Case& c : cases) {
        PutRealProp(door, &DravikProp::SlidingDoorX, c.x);
        double lo = 0, hi = 0, zLo = 0, zHi = 0;
        ASSERT_TRUE(BodyX(door, &lo, &hi, &zLo, &zHi)) << c.x;
        // The leaf from its place to its width on; the rails stay where the rail set is.
        EXPECT_NEAR(lo, std::min(railLo, railLo + c.x), 1e-6) << c.x;
        EXPECT_NEAR(hi, std::max(railHi, railLo + c.x + 0.46), 1e-6) << c.x;
        // From the upper rail's top 0.041 above the leaf's origin to the lower rail's foot
        // 0.001 above the leaf's height.
        EXPECT_NEAR(zHi - zLo, 1.119 - 0.001 + 0.041, 1e-6) << c.x;
    }
    // A 2.5D door over two sections: its rail two leaves long.
    Snapper* two = Door();
    Hang(two, run[2], run[1]);
    double lo = 0, hi = 0;
    ASSERT_TRUE(BodyX(two, &lo, &hi));
    EXPECT_NEAR(hi - lo, 0.92, 1e-6);
    // Neither a door on nothing nor a plan symbol has a body.
    Snapper* loose = Make(Class("ExtraSlidingDoorT2C2"), 0, 0, 0, 4);
    ReshapeObj(loose);
    EXPECT_FALSE(BodyX(loose, &lo, &hi));
    EXPECT_FALSE(BodyX(static_cast<Snapper*>(GetObjPropOrNil(rail, &zp::ref0)), &lo, &hi));
}

// The door's rails stand in 3D where the wire shelves that clear it lie: the upper rail just
// over the shelf at the door's top level, the lower rail's foot at the shelf at its bottom level,
// for each height of the 2.5D door.
TEST_F(Q5SlidingDoor, TheDoorsRailsStandInThreeDAtTheShelvesThatClearIt)
{
    for (const char* name : {"SlidingDoor25D", "SlidingDoor25D_H117"}) {
        SCOPED_TRACE(name);
        const Bay right = Tall(0.46, 0.46), left = Tall(0, 0.46);
        Snapper* d = Door(name);
        ASSERT_NE(d, nullptr);
        Hang(d, right, left);
        int32_t l2 = 0;
        const int32_t l1 = Levels(d, &l2);
        Snapper* upper = Shelf(right, l1);
        Snapper* lower = Shelf(right, l2);
        ASSERT_EQ(HasDoorShelvesOn(d, right.elev), 1);
        double lo = 0, hi = 0, top = 0, foot = 0, upperTop = 0, upperFoot = 0, lowerTop = 0,
               lowerFoot = 0;
        ASSERT_TRUE(BodyX(d, &lo, &hi, &top, &foot));
        ASSERT_TRUE(BodyX(upper, &lo, &hi, &upperTop, &upperFoot));
        ASSERT_TRUE(BodyX(lower, &lo, &hi, &lowerTop, &lowerFoot));
        // Drawing z points down: the upper rail's top a few centimetres over the upper shelf.
        EXPECT_GT(upperTop - top, 0.0);
        EXPECT_LT(upperTop - top, 0.05);
        EXPECT_NEAR(foot, lowerFoot, 0.03);
    }
}

}  // namespace

namespace {

// The door taken from the page and moved by the program's own drag step down the right
// section's sliding line of two sections of each depth: each step ends, and where it snaps the
// door hangs by both snaps.
TEST_F(Q5SlidingDoor, DraggedDownTheSlidingLineEveryStepEndsOnSectionsOfEitherDepth)
{
    for (const double depth : {0.383, 0.6}) {
        SCOPED_TRACE(depth);
        const double x = depth > 0.5 ? 6 : 0;
        const Bay right = Tall(x + 0.46, 0.46, depth), left = Tall(x, 0.46, depth);
        Snapper* door = Door();
        ASSERT_NE(door, nullptr);
        SlotOf<void (*)(Snapper*, PointValue)>(door, kStdEnter)(door, MakePoint(x - 2, 0));
        const LineValue line = GetAttachLineGlobal(FindAttach(right.elev, &DravikZname::Sliding));
        const PointValue top = line.p1.y < line.p2.y ? line.p1 : line.p2;
        const PointValue foot = line.p1.y < line.p2.y ? line.p2 : line.p1;
        auto step = SlotOf<void (*)(Snapper*, PointValue)>(door, kStdAnimate);
        ASSERT_NE(step, nullptr);
        int32_t snapped = 0;
        for (int32_t i = 0; i <= 200; ++i) {
            SCOPED_TRACE(i);
            const PointValue at =
                MakePoint(top.x - 0.7 + 0.1 * (i % 14), top.y + (foot.y - top.y) * (i / 14) / 14.0);
            step(door, at);
            if (!GetAnimateAttach()) continue;
            ++snapped;
            const LineValue own = GetAttachLineGlobal(FindAttach(left.elev, &DravikZname::Sliding));
            EXPECT_NEAR(GetSnapGlobalPos(door, &zn::left).x, own.p1.x, 1e-9);
        }
        EXPECT_GT(snapped, 0) << "the door never snapped on the sliding line";
        EndAnimation(door);
    }
}

}  // namespace
