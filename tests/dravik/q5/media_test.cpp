// The gable plastic, tie holder, shoe rack and the DVD and CD trays of the series on small
// sections in a view without a window: the packs a room's panels give, the holder's hand and
// where it is refused, the rack's fit by the section's width and depth, the trays' rows, wires,
// snaps and plan footprint open and closed, the discs carried along, the keys, and the 3D
// bodies against the plan geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dravik/main/listbuild.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/gableplast.h"
#include "dravik/q5/class/snapper/mediashelf.h"
#include "dravik/q5/class/snapper/shoerack.h"
#include "dravik/q5/class/snapper/tieholder.h"
#include "dravik/q5/init.h"
#include "kernel/class/classinit.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/view.h"
#include "kernel/t3d/obj3d.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

// Used where both sides are doubles; graph bounds are held to 1e-6 and the float bounds of the 3D
// bodies to 1e-5.
constexpr double kTol = 1e-9;
// The shared projection at rest draws a model point at (x + o y, z + o y).
const double kOblique = 0.65 / std::sqrt(2.0);

// Adds to the accessory fixture a small catalogue, the Q5Shelf plan class and a view. The tests
// hang accessories on bays, each a plan section paired with an elevation object: the lines to hang
// on belong to the elevation, while width, depth, walls and room are put on the plan, so a
// placement has to get from one to the other.
class Q5Media : public Q5AccTest {
protected:
    void SetUp() override
    {
        Q5AccTest::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "media.db").string();
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before OpenDataBase reads the path.
        std::ofstream(db, std::ios::binary) << kMediaCatalogue;
        OpenDataBase(db.c_str());
        shelf_ = PlanClass("DravikQ5", "Q5Shelf");
        view_ = MakeView(800, 600, 100, false);
    }

    // The values of each tuple follow the order of SCHEMA. The racks have keys for widths 65 and
    // 85 and the trays for 85 alone, so the tests that build lists keep to these widths.
    static constexpr const char* kMediaCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 7)\n (TUPLES\n"
        "  (\"Q5 GablePlastMilkGlass\" \"436.175.63\" \"Panels milk\" \"1400\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GablePlastBlack\" \"436.175.40\" \"Panels black\" \"1401\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor TieHolder\" \"437.038.31\" \"Tie holder\" \"1402\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor ShoeRackW65\" \"438.065.31\" \"Shoe rack 65\" \"1404\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor ShoeRackW85\" \"438.085.31\" \"Shoe rack 85\" \"1405\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 DVDMediaShelfW85\" \"439.085.31\" \"DVD tray\" \"1408\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 CDMediaShelfW85\" \"440.085.31\" \"CD tray\" \"1411\" 1 \"\" \"Q5\")))\n";

    // A Q5Shelf bay of the width and depth, in the room, with its elevation object at (x, 5);
    // both in the view.
    Snapper* Bay(double x, double width, double depth, Snapper* room = nullptr,
                 int32_t leftWall = 0, int32_t rightWall = 0)
    {
        // Plan gets the depth and both gable heights; the width is put afterwards as a property.
        Snapper* plan = Plan(x, depth, 1.172, 1.172, shelf_);
        PutRealProp(plan, &zcs::width, width);
        PutProp(plan, &DravikProp::LeftIsWand, leftWall);
        PutProp(plan, &DravikProp::RightIsWand, rightWall);
        if (room) PutObjProp(plan, &zp::Room, room);
        DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
        Snapper* elev = Make(q5Elev_, x, 5);
        // The two references tie the pair together in both directions. Line and Hang go from plan
        // to elevation by ref, and a placement that is given only a line needs ref0 to reach the
        // section; an elevation without it is refused in the tests below.
        PutObjProp(elev, &zp::ref0, plan);
        PutObjProp(plan, &zp::ref, elev);
        InsertInView(view_, plan, plan->p, 0);
        InsertInView(view_, elev, elev->p, 0);
        return plan;
    }
    static Attach* Line(Snapper* plan, EnumSym name) { return FindAttach(RefOf(plan), name); }

    // An accessory of the class in the view, hung by its left snap on the bay's elevation.
    Snapper* Hang(const char* name, Snapper* bay, bool dropped = true)
    {
        // No position is set here. An object hung on no bay stays in the view unconnected, which
        // the pack test uses for a panel that belongs to no room.
        Snapper* obj = New(name);
        InsertInView(view_, obj, obj->p, 0);
        if (dropped) PutProp(obj, &zcp::dropped, 1);
        // The connection is made to the elevation object, not to the plan that the caller passes
        // as the bay.
        if (bay) ConnectSnap(obj, RefOf(bay), FindSnap(obj, &zn::left), &DravikZgroup::vertical);
        return obj;
    }

    // The amounts of the list's lines by article, as the list shows them.
    static std::map<std::string, double> Lines(const std::vector<Snapper*>& parts, Snapper* owner)
    {
        // Calls the list method of each part on one shared list and then reads the totals back out
        // of the list's hash table. The owner may be null, as in the rack and tray checks.
        ItemList* list = NewItemList(8);
        for (Snapper* obj : parts)
            SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(obj, 169)(obj, owner, list);
        std::map<std::string, double> lines;
        // The mask is the highest bucket index, so the walk includes it; a list without a table
        // gives an empty map.
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                // The amount is assigned, not added, so two separate entries for one article would
                // not sum here. Two tie holders read as 2 only when the list itself has merged
                // them. The key is copied into the map before the list is deleted.
                lines[reinterpret_cast<const char*>(
                    GetPropOrNil(item, &DravikProp::itemArticleNumber))] = DravikItemAmount(item);
            }
        DeleteItemList(list);
        return lines;
    }

    static int32_t TypeCount(const Snap* snap)
    {
        // A null snap counts as 0, so a snap that FindSnap does not find fails the comparison
        // instead of crashing.
        int32_t n = 0;
        for (const SnapTypeNode* t = snap ? snap->types : nullptr; t; t = t->next) ++n;
        return n;
    }
    static int32_t Vectors(const Graph* g)
    {
        // Counts the vectors among the siblings and goes down into each collection; nodes of other
        // kinds add nothing.
        int32_t n = 0;
        for (; g; g = g->next) {
            if (g->kind == kGVector) ++n;
            if (g->kind == kGCollection) n += Vectors(static_cast<const GCollection*>(g)->first);
        }
        return n;
    }
    static void Bounds(intptr_t body, float lo[3], float hi[3])
    {
        // ASSERT_NE may only stand in a function returning void, so the bounds come back through
        // lo and hi.
        ASSERT_NE(body, 0);
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
    }

    SnapperClass* shelf_ = nullptr;
    View* view_ = nullptr;
};

TEST_F(Q5Media, TheClassesAreLinkedOnTheirParents)
{
    // The parent decides what a class inherits. The CD tray hangs on the DVD tray, not on the
    // shelf class, so the defaults read from it below are those of the DVD tray.
    const struct {
        const char *name, *parent;
    } cases[] = {{"GablePlast", "GableAcc"},
                 {"TieHolder", "VerticalAcc"},
                 {"ShoeRack", "StraighShelfClass"},
                 {"DVDMediaShelf", "StraighShelfClass"},
                 {"CDMediaShelf", "DVDMediaShelf"}};
    for (const auto& c : cases) {
        SnapperClass* klass = Class(c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(klass->parent, Class(c.parent)) << c.name;
    }
    // The tray's row defaults: closed, steered by the shelves page; the CD tray keeps them.
    Snapper* cd = New("CDMediaShelf");
    EXPECT_NEAR(Real(cd, &zcs::height), 0.026, kTol);
    EXPECT_EQ(GetPropOrNil(cd, &DravikProp::IsOpenDrawer), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(cd, &DravikProp::SelectPkg)),
                 "DravikQ5Shelves");
}

// Panels are sold in packs of twelve, counted over all colours in a room. Each panel carries an
// equal share of the packs: 6 milk and 7 black make 13 panels in 2 packs, 2/13 each, so the lines
// read 12/13 and 14/13. With 5 and 7 the single pack is split into 5/12 and 7/12.
TEST_F(Q5Media, GablePlasticsArePricedInPacksOfTwelvePerRoom)
{
    // These objects serve as rooms only by being two different ones in the Room property of the
    // sections.
    Snapper* roomA = Make(shelf_, 50, 50);
    Snapper* roomB = Make(shelf_, 60, 50);
    struct Group {
        Snapper* room;
        int32_t milk, black;
    };
    // Only the first group's panels are put in the list; a second group is there to show whether
    // its panels change the count.
    struct Case {
        const char* what;
        std::vector<Group> groups;
        double milk, black;  // the first group's lines
    } const cases[] = {
        {"1 panel", {{roomA, 1, 0}}, 1, 0},
        {"5 panels", {{roomA, 5, 0}}, 1, 0},
        {"12 panels", {{roomA, 12, 0}}, 1, 0},
        {"13 panels", {{roomA, 13, 0}}, 2, 0},
        {"25 panels", {{roomA, 25, 0}}, 3, 0},
        {"two colours share a pack", {{roomA, 5, 7}}, 5.0 / 12, 7.0 / 12},
        {"13 of two colours", {{roomA, 6, 7}}, 12.0 / 13, 14.0 / 13},
        {"another room's panels do not count", {{roomA, 5, 0}, {roomB, 13, 0}}, 1, 0},
        {"no room", {{nullptr, 13, 0}}, 2, 0},
    };
    double x = 0;
    for (const Case& c : cases) {
        std::vector<std::vector<Snapper*>> made;
        std::vector<Snapper*> bays;
        for (const Group& g : c.groups) {
            // Moving x on by 3 for each bay keeps the sections of all cases apart in the shared
            // view.
            Snapper* bay = Bay(x += 3, 0.85, 0.383, g.room);
            std::vector<Snapper*> panels;
            for (int32_t i = 0; i < g.milk + g.black; ++i) {
                Snapper* p = Hang("GablePlast", bay);
                // A new panel is milk glass by default, so the first g.milk panels stay as made
                // and the rest are turned black.
                if (i >= g.milk) DravikQ5PutStdColor(p, &DravikProp::FrameColor, "Black");
                panels.push_back(p);
            }
            made.push_back(panels);
            bays.push_back(bay);
        }
        const auto lines = Lines(made.front(), bays.front());
        // An article without a line counts as 0; at() alone would throw when the list lacks it.
        const double milk = lines.count("436.175.63") ? lines.at("436.175.63") : 0;
        // Shares that sum to whole packs show them whole (13 times 2/13 is 2).
        if (c.milk == std::round(c.milk)) {
            // The comparison is exact on purpose: a line of 1.9999999 would fail here, while
            // fractional shares get a tolerance.
            EXPECT_EQ(milk, c.milk) << c.what;
        } else {
            EXPECT_NEAR(milk, c.milk, kTol) << c.what;
        }
        EXPECT_NEAR(lines.count("436.175.40") ? lines.at("436.175.40") : 0, c.black, kTol)
            << c.what;
        // The cases share the view and mostly the same room, so the panels must go before the next
        // case. Left behind, the 1 and 5 panels of the first two cases would make the third count
        // 18 in 2 packs, and its line would read 12 times 2/18, or 1.33, instead of 1.
        for (const auto& panels : made)
            for (Snapper* p : panels) DeleteSnapper(p);
    }
    // A panel still being placed (not dropped) does not count; one hung on nothing counts in
    // every room.
    Snapper* bay = Bay(x += 3, 0.85, 0.383, roomA);
    std::vector<Snapper*> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back(Hang("GablePlast", bay));
    // This panel hangs on the same bay as the twelve but lacks the dropped mark, so the count
    // stays at 12.
    Snapper* dragged = Hang("GablePlast", bay, false);
    EXPECT_EQ(DravikQ5CountGablePlasts(view_, roomA), 12);
    EXPECT_EQ(DravikQ5IsInSameRoom(twelve.front(), roomB), 0);
    Snapper* loose = Hang("GablePlast", nullptr);
    EXPECT_EQ(DravikQ5IsInSameRoom(loose, roomB), 1);
    // The loose panel joins the twelve of roomA and is also the only one counted in roomB.
    EXPECT_EQ(DravikQ5CountGablePlasts(view_, roomA), 13);
    EXPECT_EQ(DravikQ5CountGablePlasts(view_, roomB), 1);
    // The dragged panel is not among the 13 counted, yet it gets the share of a counted one: 13
    // panels need 2 packs, so 2/13.
    EXPECT_NEAR(GablePlastQuantity(dragged, bay), 2.0 / 13, kTol);
    // Outside a list build nothing is kept: a panel gone is a panel less at once.
    EXPECT_EQ(DravikListBuildRound(), 0u);
    DeleteSnapper(loose);
    EXPECT_EQ(DravikQ5CountGablePlasts(view_, roomA), 12);
    // Without a view the panel is its own pack.
    Snapper* alone = New("GablePlast");
    EXPECT_NEAR(GablePlastQuantity(alone, nullptr), 1, kTol);
}

TEST_F(Q5Media, AGablePlasticHangsBelowItsSnapAndKeepsItsSnapsInPlace)
{
    Snapper* p = New("GablePlast");
    const Graph* graph = GetObjGraph(p);
    ASSERT_NE(graph, nullptr);
    const RectValue box = GetGraphBounds(graph);
    // W 0.006 across, D 0.38 deep, H 0.1735 high below the snap, in the oblique view.
    EXPECT_NEAR(box.x, -0.003, 1e-6);
    // Depth is drawn slanted, adding 0.4596 times 0.38, or 0.1747, to both extents: the box is
    // 0.006 + 0.1747 = 0.1807 wide and 0.1735 + 0.1747 = 0.3482 high.
    EXPECT_NEAR(box.width, 0.006 + kOblique * 0.38, 1e-6);
    EXPECT_NEAR(box.y, -0.1735, 1e-6);
    EXPECT_NEAR(box.height, 0.1735 + kOblique * 0.38, 1e-6);
    EXPECT_EQ(TypeCount(FindSnap(p, &zn::left)), 4);
    const PointValue check = GetSnapPos(p, &zn::none);
    // This snap lies 0.2205 deep and 0.175 above the hanging point. The projection adds 0.1013 for
    // the depth to both coordinates, giving about (0.1013, 0.2763).
    EXPECT_NEAR(check.x, kOblique * 0.2205, kTol);
    EXPECT_NEAR(check.y, 0.175 + kOblique * 0.2205, kTol);
    // The panel offers no horizontal line, unlike the rack and the trays.
    EXPECT_EQ(FindAttach(p, &DravikZname::ShelfHor), nullptr);
}

// The panel's own refusal, recorded instead of the drag's.
std::vector<PointValue>* gRefused = nullptr;
// A class slot holds a plain function pointer that cannot capture anything, so the recorder
// reaches the test's vector through gRefused and does nothing while that is null.
void RecordDontSnap(Snapper*, PointValue p)
{
    if (gRefused) gRefused->push_back(p);
}

TEST_F(Q5Media, AGablePlasticIsRefusedOnWallEndsAndShallowGables)
{
    // Slot 48 is replaced on a derived class, so GablePlast itself stays as it was for the other
    // tests. The inherited placement in slot 47 then reports its refusals to the recorder.
    SnapperClass* klass =
        NewSnapperClass("DravikQ5", "TestGablePlast", Class("GablePlast"), nullptr, nullptr);
    ClassSlots(klass)[48] = reinterpret_cast<SnapperMethod>(&RecordDontSnap);
    PutClassSnaps(klass, MakeGablePlastSnaps(nullptr, Class("GablePlast")), 0.9, MakeNoAttaches());
    std::vector<PointValue> refused;
    gRefused = &refused;
    // A wall end refuses only the line on its own side: with the left end on the rail, the right
    // gable still takes a panel. A section 0.25 deep refuses even without a wall.
    struct Case {
        const char* what;
        double depth;
        int32_t leftWall, rightWall;
        EnumSym line;
        bool refused;
    } const cases[] = {
        {"on a gable", 0.383, 0, 0, &DravikZname::LeftVert, false},
        {"on the right gable", 0.383, 0, 0, &DravikZname::RightVert, false},
        {"right end on the rail", 0.383, 0, 1, &DravikZname::RightVert, true},
        {"left end on the rail, the right gable", 0.383, 1, 0, &DravikZname::RightVert, false},
        {"left end on the rail", 0.383, 1, 0, &DravikZname::LeftVert, true},
        {"a gable 0.25 deep", 0.25, 0, 0, &DravikZname::LeftVert, true},
    };
    double x = 0;
    for (const Case& c : cases) {
        Snapper* bay = Bay(x += 3, 0.85, c.depth, nullptr, c.leftWall, c.rightWall);
        Snapper* panel = Make(klass, 0, 0);
        Attach* line = Line(bay, c.line);
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const SnapAngle placement {FindSnap(panel, &zn::left), 0, line,
                                   MakePoint(foot.x, foot.y - 1)};
        refused.clear();
        SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(panel, 47)(
            panel, MakePoint(foot.x + 0.1, foot.y - 1), &placement);
        EXPECT_EQ(!refused.empty(), c.refused) << c.what;
    }
    // gRefused points to a local vector, so it must be cleared before that vector goes out of
    // scope.
    gRefused = nullptr;
}

TEST_F(Q5Media, ATieHolderTakesItsHandFromThePointerAndIsRefusedByLine)
{
    // The hand depends on how far the pointer is past the line: 0.05 and 0.08 give the left hand,
    // 0.2 the right. The snap offset depends on the section's depth: 0.2205 at 0.383, and 0.1405
    // at 0.52, where the outer lines refuse and the second line takes the holder.
    struct Case {
        const char* what;
        double depth;
        int32_t leftWall, rightWall;
        EnumSym line;
        double past;  // the pointer beyond the line's foot
        int32_t placed, right;
        double diff;
    } const cases[] = {
        {"beside the line", 0.383, 0, 0, &DravikZname::LeftVert, 0.05, 1, 0, 0.2205},
        {"one width past", 0.383, 0, 0, &DravikZname::LeftVert, 0.08, 1, 0, 0.2205},
        {"further past", 0.383, 0, 0, &DravikZname::LeftVert, 0.2, 1, 1, 0.2205},
        {"right end on a wall, its line", 0.383, 0, 1, &DravikZname::RightVert, 0.05, 0, 0, 0},
        {"right end on a wall, the left line", 0.383, 0, 1, &DravikZname::LeftVert, 0.05, 1, 0,
         0.2205},
        {"left end on a wall, its line", 0.383, 1, 0, &DravikZname::LeftVert, 0.05, 0, 0, 0},
        {"left end on a wall, the right line", 0.383, 1, 0, &DravikZname::RightVert, 0.05, 1, 0,
         0.2205},
        {"0.52 deep, outer line", 0.52, 0, 0, &DravikZname::LeftVert, 0.05, 0, 0, 0},
        {"0.52 deep, right line", 0.52, 0, 0, &DravikZname::RightVert, 0.05, 0, 0, 0},
        {"0.52 deep, second line", 0.52, 0, 0, &DravikZname::LeftVert2, 0.05, 1, 0, 0.1405},
    };
    double x = 0;
    for (const Case& c : cases) {
        Snapper* bay = Bay(x += 3, 0.85, c.depth, nullptr, c.leftWall, c.rightWall);
        Snapper* holder = New("TieHolder");
        Attach* line = Line(bay, c.line);
        ASSERT_NE(line, nullptr) << c.what;
        const PointValue foot = GetAttachLineGlobal(line).p1;
        PointValue q = MakePoint(foot.x, foot.y - 1);
        EXPECT_EQ(DravikQ5TieHolderPlace(holder, MakePoint(foot.x + c.past, foot.y - 1), line, &q),
                  c.placed)
            << c.what;
        // After a refusal only the return value is checked; the hand and offset of such a row are
        // fillers.
        if (!c.placed) continue;
        EXPECT_EQ(GetPropOrNil(holder, &DravikProp::IsOnRight), c.right) << c.what;
        EXPECT_NEAR(Real(holder, &DravikQ5Prop::VertAccSnapDiff), c.diff, kTol) << c.what;
        // The tie line follows the rod: beside the holder's snap, or mirrored at the bay's width.
        const double xa = c.right ? 0.85 - 0.04 - 0.021 : 0.04 + 0.021;
        const LineValue down = GetAttachLinePos(holder, &zn::down);
        // For the left hand the line starts at 0.04 + 0.021 = 0.061. For the right hand it starts
        // at the back of the holder, so the projected depth is added: 0.789 + 0.1747 = 0.9637.
        EXPECT_NEAR(down.p1.x, xa + (c.right ? kOblique * 0.38 : 0), kTol) << c.what;
        if (c.right) {
            EXPECT_NEAR(Real(holder, &DravikProp::XAdjust), 0.85, kTol) << c.what;
        }
    }
    // Holders on the other side of the upright do not block; the same side and other vertical
    // accessories do; a gable plastic is no vertical accessory.
    Snapper* bay = Bay(x += 3, 0.85, 0.383);
    Snapper* holder = New("TieHolder");
    Attach* line = Line(bay, &DravikZname::LeftVert);
    const PointValue foot = GetAttachLineGlobal(line).p1;
    PointValue q = MakePoint(foot.x, foot.y - 1);
    // The placement comes before the filter is asked, because the filter is given only the other
    // item and no holder to compare it with. At 0.01 past the foot the holder takes the left hand.
    ASSERT_EQ(DravikQ5TieHolderPlace(holder, MakePoint(foot.x + 0.01, foot.y - 1), line, &q), 1);
    Snapper* other = New("TieHolder");
    const struct {
        Snapper* item;
        int32_t right, blocks;
    } blocks[] = {{other, 0, 1}, {other, 1, 0}, {New("ShoeRack"), 0, 1}, {New("GablePlast"), 0, 0}};
    for (const auto& b : blocks) {
        // IsOnRight is put on every item, so the same object can be asked about first on one side
        // and then on the other.
        PutProp(b.item, &DravikProp::IsOnRight, b.right);
        EXPECT_EQ(TieHolderLineFilter(b.item), b.blocks) << ObjClass(b.item)->name << b.right;
    }
    // A line whose owner stands for no section takes no holder.
    Snapper* orphan = Make(q5Elev_, x += 3, 5);
    PointValue at = MakePoint(x, 4);
    EXPECT_EQ(DravikQ5TieHolderPlace(holder, at, FindAttach(orphan, &DravikZname::LeftVert), &at),
              0);
    // Two holders of a section are one line of two.
    EXPECT_EQ(Lines({holder, other}, bay), (std::map<std::string, double> {{"437.038.31", 2}}));
}

// Either hand draws the rod and pegs inside the holder's box as the projection draws it: 0.08
// wide beside its upright, through the depth and down its height; the right hand at the bay's
// width is the left one turned about the upright, as wide across.
TEST_F(Q5Media, ATieHolderIsDrawnInsideItsBoxInEitherHand)
{
    const double w = 0.08, d = 0.38, h = 0.27, xa = 0.85;
    // The left hand spans 0.0105 to 0.0905, and the right hand at a bay width of 0.85 spans 0.7595
    // to 0.8395.
    const struct {
        int32_t right;
        double x0, x1;  // the model x the holder spans
    } hands[] = {{0, 0.0105, 0.0105 + w}, {1, xa - 0.0105 - w, xa - 0.0105}};
    double across[2] = {0, 0};
    for (const auto& hand : hands) {
        Snapper* holder = New("TieHolder");
        PutProp(holder, &DravikProp::IsOnRight, hand.right);
        // XAdjust carries the right hand over to the far upright. Both properties must be set
        // before the graph is made, since the graph functions get nothing but the holder.
        PutRealProp(holder, &DravikProp::XAdjust, hand.right ? xa : 0.0);
        Graph* graph =
            hand.right ? MakeTieHolderRightGraph(holder) : MakeTieHolderLeftGraph(holder);
        const RectValue box = GetGraphBounds(graph);
        const double eps = 1e-6;
        // The limits are one-sided because the rod and pegs need not fill the box. Only the right
        // and top limits allow for the depth, as the projection shifts deeper points right and up.
        EXPECT_GE(box.x, hand.x0 - eps) << hand.right;
        EXPECT_LE(box.x + box.width, hand.x1 + kOblique * d + eps) << hand.right;
        EXPECT_GE(box.y, -h - eps) << hand.right;
        EXPECT_LE(box.y + box.height, kOblique * d + eps) << hand.right;
        // The rod's top is at the hanging point's height.
        EXPECT_GE(box.y + box.height, -eps) << hand.right;
        across[hand.right] = box.width;
        DeleteGraph(graph);
    }
    EXPECT_NEAR(across[0], across[1], 1e-9);
}

TEST_F(Q5Media, AShoeRackFitsByTheSectionsWidthAndDepth)
{
    // A rack takes the width of the section when that is 0.46, 0.65 or 0.85 and the depth is not
    // 0.25. When refused it must keep its default width of 0.65, so takes is checked in every row,
    // while the offset counts only for a placed rack.
    struct Case {
        double width, depth;
        int32_t placed;
        double takes, diff;
    } const cases[] = {
        {0.85, 0.383, 1, 0.85, 0.2205}, {0.46, 0.383, 1, 0.46, 0.2205},
        {0.65, 0.52, 1, 0.65, 0.1405},  {1.04, 0.383, 0, 0.65, 0},
        {0.27, 0.383, 0, 0.65, 0},      {0.85, 0.25, 0, 0.65, 0},
        {0.8501, 0.383, 0, 0.65, 0},    {0.65, 0.25, 0, 0.65, 0},
    };
    double x = 0;
    for (const Case& c : cases) {
        Snapper* bay = Bay(x += 3, c.width, c.depth);
        Snapper* rack = New("ShoeRack");
        Attach* line = Line(bay, &DravikZname::LeftVert);
        PointValue q = MakePoint(x, 4);
        EXPECT_EQ(DravikQ5ShoeRackPlace(rack, line, &q), c.placed) << c.width << "x" << c.depth;
        EXPECT_NEAR(Real(rack, &zcs::width), c.takes, kTol) << c.width << "x" << c.depth;
        if (c.placed) {
            EXPECT_NEAR(Real(rack, &DravikQ5Prop::VertAccSnapDiff), c.diff, kTol) << c.width;
            // The horizontal line across the rack's full width at its top.
            const LineValue hor = GetAttachLinePos(rack, &DravikZname::ShelfHor);
            EXPECT_NEAR(hor.p2.x - hor.p1.x, c.takes, kTol) << c.width;
        }
    }
    // The key follows the width taken; no section, no rack.
    Snapper* rack = New("ShoeRack");
    EXPECT_EQ(Lines({rack}, nullptr), (std::map<std::string, double> {{"438.065.31", 1}}));
    // This x + 3 is the place of the bay made in the next statement, which moves x itself.
    PointValue q = MakePoint(x + 3, 4);
    ASSERT_EQ(
        DravikQ5ShoeRackPlace(rack, Line(Bay(x += 3, 0.85, 0.383), &DravikZname::LeftVert), &q), 1);
    EXPECT_EQ(Lines({rack}, nullptr), (std::map<std::string, double> {{"438.085.31", 1}}));
    Snapper* orphan = Make(q5Elev_, x += 3, 5);
    EXPECT_EQ(DravikQ5ShoeRackPlace(rack, FindAttach(orphan, &DravikZname::LeftVert), &q), 0);
    // The right snap takes the second type only at 0.383.
    for (const auto& [depth, types] : {std::pair {0.383, 2}, std::pair {0.38, 1}}) {
        Snapper* r = New("ShoeRack");
        PutRealProp(r, &zcs::depth, depth);
        // The snap types are set up from the depth, so the rack is reshaped after the property
        // changes. A depth of 0.38 is not close enough to 0.383 to get the second type.
        ReshapeObj(r);
        EXPECT_EQ(TypeCount(FindSnap(r, &zn::right)), types) << depth;
    }
}

TEST_F(Q5Media, TheFitRulesOfTheSharedHelpers)
{
    // Widths are matched within a small tolerance: 1e-13 over 0.46 still fits, 0.0001 over does
    // not.
    const struct {
        double width;
        int32_t fits;
    } widths[] = {{0.46, 1},   {0.65, 1}, {0.85, 1}, {0.4600000000001, 1},
                  {0.4601, 0}, {1.04, 0}, {0.27, 0}};
    for (const auto& w : widths) EXPECT_EQ(ShoeRackWidthFits(nullptr, w.width), w.fits) << w.width;
    Snapper* bay = Bay(3, 0.85, 0.25);
    EXPECT_EQ(ShelfDepthNot25(nullptr, bay), 0);
    // The depth is read from the plan at the time of the call, so changing the property is enough;
    // a tenth of a millimetre over 0.25 already counts as another depth.
    PutRealProp(bay, &zcs::depth, 0.2501);
    EXPECT_EQ(ShelfDepthNot25(nullptr, bay), 1);
    EXPECT_EQ(ShelfDepthNot25(nullptr, nullptr), 0);
    // The line's first end is its foot at y 5.
    Attach* line = Line(bay, &DravikZname::LeftVert);
    // The answer is 1 when the point is less than 0.2 under the foot at y 5. At 4.8 the distance
    // is exactly 0.2 and gives 0, while 4.80000001 gives 1.
    const struct {
        double y;
        int32_t below;
    } places[] = {{4.8, 0}, {4.81, 1}, {4.5, 0}, {4.80000001, 1}, {5.0, 1}};
    for (const auto& p : places) {
        EXPECT_EQ(ShelfClearanceBelowTop(line, MakePoint(3, p.y)), p.below) << p.y;
        // The rack's test has the opposite sense: it gives 1 where there is room enough under the
        // top.
        EXPECT_EQ(ShoeRackClearanceTest(nullptr, line, 3, p.y), 1 - p.below) << p.y;
    }
    EXPECT_EQ(ShelfClearanceBelowTop(nullptr, MakePoint(0, 0)), 0);
    // The trays' horizontal line moves forward with an open tray.
    Snapper* tray = New("DVDMediaShelf");
    for (int32_t open : {0, 1}) {
        PutProp(tray, &DravikProp::IsOpenDrawer, open);
        PointValue at {};
        int32_t kind = 0;
        EXPECT_EQ(FloatShelfStd25DAttach(tray, &at, &kind),
                  FindAttach(tray, &DravikZname::ShelfHor));
        EXPECT_NEAR(at.x, 0.035, kTol);
        // An open tray stands 0.7 of its depth forward, 0.7 times 0.383 = 0.2681; the x of the
        // point does not change.
        EXPECT_NEAR(at.y, open ? 0.7 * 0.383 : 0, kTol);
        EXPECT_EQ(kind, 2);
    }
}

TEST_F(Q5Media, TraysLayTheirRowsAndWiresOpenAndClosed)
{
    const double H = 0.0105;
    // At full width the rows are the centres of equal fields between the side margins: (0.85 -
    // 0.021) / 4 = 0.20725 for DVDs, so the first lies at 0.0105 + 0.103625 = 0.114125. The CD
    // tray divides the same width by 6. At 0.46 the trays keep all their lines, but only every
    // second one takes discs. The pitch divides the row length, 0.383 - 0.021 = 0.362, into 21 or
    // 26 steps.
    struct Case {
        const char* klass;
        double width;
        int32_t open;
        std::vector<double> xs;
        std::vector<int32_t> typed;
        double pitch;
        int32_t wires, toolboxWires;
    } const cases[] = {
        {"DVDMediaShelf",
         0.85,
         0,
         {0.114125, 0.321375, 0.528625, 0.735875},
         {1, 1, 1, 1},
         0.362 / 21,
         13,
         8},
        {"DVDMediaShelf",
         0.85,
         1,
         {0.114125, 0.321375, 0.528625, 0.735875},
         {1, 1, 1, 1},
         0.362 / 21,
         13,
         8},
        {"DVDMediaShelf", 0.46, 0, {0.05, 0.115, 0.23, 0.3345}, {0, 1, 0, 1}, 0.362 / 21, 11, 6},
        {"CDMediaShelf",
         0.85,
         0,
         {0.0795833333333, 0.21775, 0.3559166666667, 0.4940833333333, 0.63225, 0.7704166666667},
         {1, 1, 1, 1, 1, 1},
         0.362 / 26,
         17,
         11},
        {"CDMediaShelf",
         0.46,
         1,
         {0.05, 0.0784166666667, 0.23, 0.22475, 0.41, 0.3710833333333},
         {0, 1, 0, 1, 0, 1},
         0.362 / 26,
         14,
         8},
    };
    for (const Case& c : cases) {
        Snapper* tray = New(c.klass);
        PutRealProp(tray, &zcs::width, c.width);
        PutProp(tray, &DravikProp::IsOpenDrawer, c.open);
        ReshapeObj(tray);
        const std::string what =
            std::string(c.klass) + " " + std::to_string(c.width) + (c.open ? " open" : " closed");
        // The same 0.7 of the depth as above; both ends of a row move by it, so its length stays
        // 0.362.
        const double s = c.open ? 0.2681 : 0;
        const EnumSym rows[] = {&DravikZname::CDLine1, &DravikZname::CDLine2,
                                &DravikZname::CDLine3, &DravikZname::CDLine4,
                                &DravikZname::CDLine5, &DravikZname::CDLine6};
        for (size_t i = 0; i < 6; ++i) {
            Attach* row = FindAttach(tray, rows[i]);
            if (i >= c.xs.size()) {
                EXPECT_EQ(row, nullptr) << what << " row " << i + 1;
                continue;
            }
            ASSERT_NE(row, nullptr) << what << " row " << i + 1;
            const LineValue l = GetAttachLineData(row);
            EXPECT_NEAR(l.p1.x, c.xs[i], 1e-9) << what << " row " << i + 1;
            EXPECT_NEAR(l.p2.x, c.xs[i], 1e-9) << what << " row " << i + 1;
            EXPECT_NEAR(l.p1.y, s + H, 1e-12) << what << " row " << i + 1;
            EXPECT_NEAR(l.p2.y, s + 0.383 - H, 1e-12) << what << " row " << i + 1;
            EXPECT_NEAR(GetAttachLineStep(row), c.pitch, 1e-12) << what;
            EXPECT_EQ(GetAttachSnapType(row) == &DravikSnap::CompactDisc25DRotated, c.typed[i] != 0)
                << what << " row " << i + 1;
        }
        const bool cd = std::string(c.klass) == "CDMediaShelf";
        // Both shape functions take the same arguments; the last one selects the toolbox sample,
        // which draws fewer wires. The caller owns the graph and deletes it.
        Graph* shape = (cd ? MakeCDMediaShelfShape : MakeDVDMediaShelfShape)(c.width, 0.383, 0.021,
                                                                             0, c.open, 0);
        EXPECT_EQ(Vectors(shape), c.wires) << what;
        DeleteGraph(shape);
        Graph* sample = (cd ? MakeCDMediaShelfShape : MakeDVDMediaShelfShape)(c.width, 0.383, 0.021,
                                                                              0, c.open, 1);
        EXPECT_EQ(Vectors(sample), c.toolboxWires) << what;
        DeleteGraph(sample);
        // The snaps stay where the tray hangs; only the left one's symbol comes forward.
        EXPECT_EQ(TypeCount(FindSnap(tray, &zn::left)), 3) << what;
        EXPECT_EQ(TypeCount(FindSnap(tray, &zn::right)), 2) << what;
        // The expected place has no forward shift, so an open tray stays joined to the upright
        // where it was hung.
        EXPECT_NEAR(GetSnapPos(tray, &zn::right).x, c.width + 0, kTol) << what;
    }
    // Off the standard depth the snaps take one type less each.
    Snapper* tray = New("DVDMediaShelf");
    PutRealProp(tray, &zcs::depth, 0.38);
    ReshapeObj(tray);
    EXPECT_EQ(TypeCount(FindSnap(tray, &zn::left)), 2);
    EXPECT_EQ(TypeCount(FindSnap(tray, &zn::right)), 1);
    // Both trays are at their default width of 0.85, the one width the catalogue has for them, and
    // the CD tray must give its own article although it derives from the DVD tray.
    EXPECT_EQ(Lines({New("DVDMediaShelf"), New("CDMediaShelf")}, nullptr),
              (std::map<std::string, double> {{"439.085.31", 1}, {"440.085.31", 1}}));
}

TEST_F(Q5Media, ADoubleClickOpensTheTrayAndItsDiscsGoAlong)
{
    Snapper* tray = New("DVDMediaShelf");
    SetObjPos(tray, 2, 5);
    InsertInView(view_, tray, tray->p, 0);
    Snapper* disc = Make(q5Elev_, 2.1, 5.1);
    InsertInView(view_, disc, disc->p, 0);
    const EnumSym group = GetAttachZGroup(FindAttach(tray, &DravikZname::CDLine3));
    // The connection is stored on both objects, at opposite angles and with the group of the third
    // row, so the tray can find the disc as something hanging on it. Without it the disc would
    // have no tie to the tray.
    AddStoredConnect(tray, disc, 3.141592653589793 / 2, group, 0, 0);
    AddStoredConnect(disc, tray, 3 * 3.141592653589793 / 2, group, 0, 0);
    auto click2 = SlotOf<void (*)(Snapper*, PointValue)>(tray, 9);
    // Opening, closing and opening again shows that the disc goes forward by 0.2681 to 5.3681 and
    // comes back to exactly 5.1, without the shift adding up.
    const struct {
        int32_t open;
        double discY;
        double planDepth;
    } steps[] = {{1, 5.1 + 0.2681, 1.7 * 0.383}, {0, 5.1, 0}, {1, 5.1 + 0.2681, 1.7 * 0.383}};
    ASSERT_NE(click2, nullptr);
    for (const auto& s : steps) {
        click2(tray, tray->p);
        EXPECT_EQ(GetPropOrNil(tray, &DravikProp::IsOpenDrawer), s.open);
        EXPECT_NEAR(disc->p.x, 2.1, 1e-9) << s.open;
        EXPECT_NEAR(disc->p.y, s.discY, 1e-9) << s.open;
        const auto* plan = reinterpret_cast<const Graph*>(GetPropOrNil(tray, &DravikProp::Extra2d));
        ASSERT_NE(plan, nullptr);
        ASSERT_EQ(plan->kind, kGCollection);
        // A closed tray keeps an empty collection here, not a null graph, so the pointer and kind
        // can be checked in both states.
        EXPECT_EQ(static_cast<const GCollection*>(plan)->first != nullptr, s.open != 0);
        if (s.open) {
            const RectValue box = GetGraphBounds(plan);
            // The open footprint covers the section's depth and the tray drawn out: 1.7 times
            // 0.383 = 0.6511. Its x runs from -0.425 to 0.425, centred on the origin.
            EXPECT_NEAR(box.height, s.planDepth, 1e-6);
            EXPECT_NEAR(box.x, -0.425, 1e-6);
            EXPECT_NEAR(box.width, 0.85, 1e-6);
        }
        // The rows came forward with the tray.
        EXPECT_NEAR(GetAttachLinePos(tray, &DravikZname::CDLine1).p1.y,
                    (s.open ? 0.2681 : 0) + 0.0105, 1e-12);
    }
}

TEST_F(Q5Media, ThreeDBodiesSpanThePlanGeometry)
{
    // The axes are width, depth and height. The rack is 0.002 in from each side of its 0.65 width
    // and 0.205 deep around the section's middle, from 0.089 to 0.294. Opening the tray moves only
    // its far depth limit, to 0.6511, because the body includes the part that stays behind.
    struct Case {
        const char* klass;
        int32_t open;
        float lo[3], hi[3];
    } const cases[] = {
        {"GablePlast", 0, {-0.003f, 0, -0.1735f}, {0.003f, 0.38f, 0}},
        {"TieHolder", 0, {0.0105f, 0, -0.27f}, {0.0905f, 0.38f, 0}},
        {"ShoeRack",
         0,
         {0.002f, 0.383f / 2 - 0.1025f, -0.006f},
         {0.648f, 0.383f / 2 + 0.1025f, 0.07f}},
        // A tray stands 0.018 lower than the shelf it replaces.
        {"DVDMediaShelf", 0, {0, 0, -0.018f}, {0.85f, 0.383f, 0.003f}},
        {"DVDMediaShelf", 1, {0, 0, -0.018f}, {0.85f, 0.383f + 0.2681f, 0.003f}},
        {"CDMediaShelf", 0, {0, 0, -0.018f}, {0.85f, 0.383f, 0.003f}},
    };
    // The scene kit must be in place before the first body is made, and it is removed only after
    // the last bounds have been read.
    ResetSceneKit();
    for (const Case& c : cases) {
        Snapper* obj = New(c.klass);
        PutProp(obj, &DravikProp::IsOpenDrawer, c.open);
        float lo[3], hi[3];
        Bounds(SlotOf<intptr_t (*)(Snapper*, int32_t)>(obj, 124)(obj, 3), lo, hi);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-5) << c.klass << c.open << " axis " << i;
            EXPECT_NEAR(hi[i], c.hi[i], 1e-5) << c.klass << c.open << " axis " << i;
        }
    }
    RemoveSceneKit();
}

}  // namespace
