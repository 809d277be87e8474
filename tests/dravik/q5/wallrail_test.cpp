// The wall rail of the series without a window: the rail pictures, the accessory holders put at
// rail ends and taken away again, the brackets that forbid an accessory, the wall holders and the
// rail-to-gable piece, on real elevation sections of plan sections joined side by side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/finish3d.h"
#include "dravik/main/gables.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/class/snapper/acchooks.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "dravik/q5/class/snapper/wallholder.h"
#include "dravik/q5/class/snapper/wand2gable.h"
#include "dravik/q5/class/snapper/wandholder.h"
#include "dravik/q5/init.h"
#include "dravik/q5/railpic.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/item/item.h"
#include "kernel/t3d/state3d.h"
#include "std/common/classkit.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr double kK = 0.4596194077712559;  // the oblique factor of the shared projection

std::vector<Graph*> Children(const Graph* g)
{
    std::vector<Graph*> out;
    if (g && g->kind == kGCollection)
        for (Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next) out.push_back(c);
    return out;
}

TEST(Q5WallRail, HolderCountOfARail)
{
    const struct {
        double height;
        int32_t count;
    } cases[] = {{1.2, 2}, {1.2 + 1e-11, 2}, {1.2 - 1e-11, 2}, {1.21, 3}, {0.5, 2}, {2.2, 3},
                 {0, 2}};
    for (const auto& c : cases) EXPECT_EQ(GetWallRailHolderCount(c.height), c.count) << c.height;
}

// Each piece of the accessory holder starts at its plan origin turned by -A in the plan, offset
// by the height and projected with the picture at rest: (x + k y, k y + z).
TEST(Q5WallRail, TheHolderBracketPiecesStartWhereTheirOriginsProject)
{
    const double w = 0.021, d = 0.383;
    struct Origin {
        double x, y, z;
    };
    // The table's pieces in drawing order for a left (L = 1) and a right gable.
    const std::vector<Origin> left = {{-w / 2, 0, 0.007},  {-w / 2, 0, 0.1138},
                                      {-w / 2, 0.007, 0},  {-0.00175, 0.007, 0},
                                      {0.00175, 0.007, 0}, {w / 2, -0.007, 0.007},
                                      {-w / 2, 0, -0.025}, {-w / 2, 0.007, -0.025},
                                      {-w / 2, d, -0.025}, {-w / 2, d - 0.007, -0.025}};
    const std::vector<Origin> right = {{-w / 2, 0, 0.007},   {-w / 2, 0, 0.1138},
                                       {-w / 2, 0.007, 0},   {-w / 2, -0.007, 0.007},
                                       {-w / 2, 0, -0.025},  {-w / 2, 0.007, -0.025},
                                       {-0.00175, 0.007, 0}, {-0.00175, 0.007, 0},
                                       {-w / 2, d, -0.025},  {-w / 2, d - 0.007, -0.025}};
    const struct {
        double angle;
        int32_t left, real;
    } cases[] = {{0, 1, 1}, {0, 0, 1}, {-45, 1, 0}, {45, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " left " << c.left);
        Graph* g = MakeWandHolderShape(0.5, -0.25, w, d, c.angle, c.left, c.real);
        const std::vector<Graph*> top = Children(g);
        ASSERT_EQ(top.size(), 1u);
        const auto* s = static_cast<const GCollection*>(top[0]);
        EXPECT_DOUBLE_EQ(s->position.x, 0.5);
        EXPECT_DOUBLE_EQ(s->position.y, -0.25);
        const std::vector<Graph*> pieces = Children(top[0]);
        const std::vector<Origin>& want = c.left ? left : right;
        ASSERT_EQ(pieces.size(), want.size());
        const double a = -c.angle * 3.141592653589793 / 180;
        for (size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_EQ(pieces[i]->kind, kGPath) << i;
            const auto* p = static_cast<const GPath*>(pieces[i]);
            const double x = std::cos(a) * want[i].x - std::sin(a) * want[i].y;
            const double y = std::sin(a) * want[i].x + std::cos(a) * want[i].y;
            EXPECT_NEAR(p->location.x, x + kK * y, 1e-12) << i;
            EXPECT_NEAR(p->location.y, kK * y + want[i].z, 1e-12) << i;
            EXPECT_EQ(p->lineType & 0xffffff, c.real ? 4u : 2u) << i;
            EXPECT_TRUE(p->filled) << i;
        }
        DeleteGraph(g);
        // The picture is left at rest.
        PointValue q {};
        ProjectPoint(&q, 1, 1, 1, GetProjectionContext());
        EXPECT_NEAR(q.x, 1 + kK, 1e-12);
        EXPECT_NEAR(q.y, kK + 1, 1e-12);
    }
}

TEST(Q5WallRail, TheRailProfileAndTheBracketPlanAreFlatOutlines)
{
    struct Case {
        const char* name;
        Graph* (*make)();
        std::vector<PointValue> at;  // the paths' locations
        RectValue box;               // x, y, width, height of the whole
    } const cases[] = {
        {"profile", &NewWallRailProfileGraph, {{-0.062, -0.025}}, {-0.062, -0.025, 0.043, 0.05}},
        {"plan", &MakeWallHolderPlan, {{-0.042, 0}, {0, -0.0015}}, {-0.062, -0.031, 0.062, 0.062}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Graph* g = c.make();
        const std::vector<Graph*> paths = Children(g);
        ASSERT_EQ(paths.size(), c.at.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            const auto* p = static_cast<const GPath*>(paths[i]);
            EXPECT_NEAR(p->location.x, c.at[i].x, 1e-12);
            EXPECT_NEAR(p->location.y, c.at[i].y, 1e-12);
        }
        const RectValue box = GetGraphBounds(g);
        EXPECT_NEAR(box.x, c.box.x, 1e-6);
        EXPECT_NEAR(box.y, c.box.y, 1e-6);
        EXPECT_NEAR(box.width, c.box.width, 1e-6);
        EXPECT_NEAR(box.height, c.box.height, 1e-6);
        DeleteGraph(g);
    }
}

class Q5RailTest : public Q5AccTest {
protected:
    void SetUp() override
    {
        Q5AccTest::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "rail.db").string();
        std::ofstream(db, std::ios::binary) << kRailCatalogue;
        OpenDataBase(db.c_str());
        plan_ = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
        ASSERT_NE(plan_, nullptr);
        acc_ = ShelfClass("Q5RailTestShelf");
        ASSERT_NE(acc_, nullptr);
        DravikQ5RegisterWallRailHooks();
        // The main package asks the series which items are rail holders, as at start-up.
        DravikQ5Hooks main {};
        main.isWandAccHolder = &IsWandAccHolder;
        SetDravikQ5Hooks(main);
    }
    // A vertical accessory of the series (or of the base asked) with one left snap that fits both
    // gable lines.
    SnapperClass* ShelfClass(const char* name, const char* basePkg = "DravikQ5",
                             const char* baseName = "VerticalAcc")
    {
        auto* base = static_cast<SnapperClass*>(GetClass(basePkg, baseName));
        if (!base) return nullptr;
        SnapperClass* klass = NewSnapperClass("DravikQ5", name, base, nullptr, nullptr);
        SnapClass* snaps = Pattern("DravikQ5", name);
        Snap* s = NewSnapXY("DravikQ5", snaps, nullptr, 0, 0, kPi / 2, &DravikSnap::Q5ShelfLineV,
                            &zn::left);
        AddSnapType1(s, &DravikSnap::Q5ShelfLineVR);
        PutClassSnaps(klass, s, 0.1, nullptr);
        return klass;
    }
    void TearDown() override
    {
        EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
        SetDravikQ5AccHooks({});
        SetQ5Shelf25DHooks({});
        SetDravikQ5UpHooks({});
        SetDravikQ5Hooks({});
        Q5AccTest::TearDown();
    }

    static constexpr const char* kRailCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 5)\n (TUPLES\n"
        "  (\"Q5 WandHolder25\" \"436.025.31\" \"Holder 25\" \"1156\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WandHolder38\" \"436.038.31\" \"Holder 38\" \"1157\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WandHolder60\" \"436.060.31\" \"Holder 60\" \"1158\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WallHolder\" \"437.001.31\" \"Wall bracket\" \"1159\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WandlHolder\" \"437.002.31\" \"Rail hook\" \"1175\" 1 \"\" \"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
        " (TUPLES\n  (\"01\" 60)))\n";

    struct Run {
        Snapper* plan;
        Snapper* elev;
    };
    // A plan section 0.6 wide at x, turned by rot, with its elevation object (at x, elevY), the
    // ends on the rail as asked.
    Run Section(double x, int32_t leftWall, int32_t rightWall, double rot = 0, double elevY = 5,
                double height = 1.172)
    {
        Snapper* plan = Plan(x, 0.383, height, height, plan_, rot);
        DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Chrome");
        PutProp(plan, &DravikProp::LeftIsWand, leftWall);
        PutProp(plan, &DravikProp::RightIsWand, rightWall);
        ReshapeObj(plan);
        auto* klass = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D_38"));
        EXPECT_NE(klass, nullptr);
        Snapper* elev = Make(klass, x, elevY);
        PutProp(elev, &zp::rid, ++sections_);
        PutObjProp(elev, &zp::ref0, plan);
        PutObjProp(plan, &zp::ref, elev);
        ReshapeObj(elev);
        return {plan, elev};
    }
    // The point of the line that many pitches of the wall profile (0.0915) above its foot.
    static PointValue OnLine(Snapper* elev, EnumSym name, int32_t pitches)
    {
        const LineValue l = GetAttachLineGlobal(FindAttach(elev, name));
        return MakePoint(l.p1.x, l.p1.y - 0.0915 * pitches);
    }
    // An accessory of the depth hung with its left snap on the section's left line (or the line
    // and class asked).
    Snapper* Hang(Snapper* elev, int32_t pitches, double depth,
                  EnumSym name = &DravikZname::LeftVert, SnapperClass* klass = nullptr)
    {
        const PointValue p = OnLine(elev, name, pitches);
        Snapper* acc = Make(klass ? klass : acc_, p.x, p.y);
        PutRealProp(acc, &zcs::depth, depth);
        ConnectSnap(acc, elev, FindSnap(acc, &zn::left), &DravikZgroup::vertical);
        return acc;
    }
    // Two plan sections joined as they snap: a's end snap on b's end snap.
    static void Join(const Run& a, EnumSym sideA, const Run& b, EnumSym sideB)
    {
        ConnectSnap(a.plan, b.plan, FindSnap(a.plan, sideA), &DravikZgroup::LR2D);
        FindSnap(b.plan, sideB)->saveGroup = &DravikZgroup::LR2D;
        ReshapeObj(a.elev);
        ReshapeObj(b.elev);
    }
    // The hook's call after the accessory connected: both ends at the accessory's height.
    static void Connected(Snapper* acc, Snapper* elev)
    {
        const double xr = GetAttachLineGlobal(FindAttach(elev, &DravikZname::RightVert)).p1.x;
        DravikQ5UpdateWandHoldersOnConnect(acc, elev, acc->p, MakePoint(xr, acc->p.y));
    }
    static std::vector<Snapper*> Holders(Snapper* elev, EnumSym name)
    {
        std::vector<Snapper*> out;
        Attach* line = FindAttach(elev, name);
        InvalidateUpDown(elev, name);
        pseq* items = GetUpDownItems(elev, line, &IsWandAccHolder);
        for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
            auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
            if (item->snapper && !item->temporary && IsFullyAlive(item->snapper))
                out.push_back(item->snapper);
        }
        return out;
    }
    // The item list's lines of the objects: article number and summed quantity.
    static std::vector<std::pair<std::string, double>> Lines(const std::vector<Snapper*>& objs)
    {
        ItemList* list = NewItemList(8);
        for (Snapper* obj : objs)
            if (auto parts = SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(obj, 169))
                parts(obj, nullptr, list);
        std::vector<std::pair<std::string, double>> out;
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                const auto* text = reinterpret_cast<const char*>(
                    GetPropOrNil(item, &DravikProp::itemArticleNumber));
                out.push_back(
                    {text ? text : "", GetRealPropOrZero(item, &cCurPkgSym::itemQuantity)});
            }
        DeleteItemList(list);
        std::sort(out.begin(), out.end());
        return out;
    }

    SnapperClass* plan_ = nullptr;
    SnapperClass* acc_ = nullptr;
    int32_t sections_ = 0;
};

TEST_F(Q5RailTest, AnAccessoryGetsAHolderAtEachRailEndOnce)
{
    const struct {
        int32_t leftWall, rightWall;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "walls " << c.leftWall << c.rightWall);
        const Run run = Section(x, c.leftWall, c.rightWall);
        x += 5;
        Snapper* acc = Hang(run.elev, 6, 0.383);
        Connected(acc, run.elev);
        const std::vector<Snapper*> l = Holders(run.elev, &DravikZname::LeftVert);
        const std::vector<Snapper*> r = Holders(run.elev, &DravikZname::RightVert);
        ASSERT_EQ(l.size(), static_cast<size_t>(c.leftWall));
        ASSERT_EQ(r.size(), static_cast<size_t>(c.rightWall));
        for (Snapper* h : l) {
            EXPECT_NEAR(h->p.y, acc->p.y, 1e-9);
            EXPECT_EQ(GetPropOrNil(h, &zp::IsLeft), 1);
        }
        for (Snapper* h : r) {
            EXPECT_NEAR(h->p.y, acc->p.y, 1e-9);
            EXPECT_EQ(GetPropOrNil(h, &zp::IsLeft), 0);
        }
        // A second accessory at the same height adds none.
        Snapper* again = Hang(run.elev, 6, 0.383);
        Connected(again, run.elev);
        EXPECT_EQ(Holders(run.elev, &DravikZname::LeftVert).size(), l.size());
        EXPECT_EQ(Holders(run.elev, &DravikZname::RightVert).size(), r.size());
    }
}

TEST_F(Q5RailTest, AHolderTakesTheReachOfItsAccessoryEnd)
{
    SnapperClass* flex = ShelfClass("FlexShelf");
    const struct {
        bool flexi;
        double depth;
        int32_t isLeft;
        double left, right;
        const char* leftArticle;
    } cases[] = {
        {false, 0.383, 0, 0.383, 0.383, "436.038.31"}, {false, 0.25, 0, 0.25, 0.25, "436.025.31"},
        {false, 0.6, 1, 0.6, 0.6, "436.060.31"},       {true, 0.383, 0, 0.6, 0.383, "436.060.31"},
        {true, 0.383, 1, 0.383, 0.6, "436.038.31"},    {true, 0.25, 0, 0.383, 0.25, "436.038.31"},
    };
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flexi << " " << c.depth << " " << c.isLeft);
        const Run run = Section(x, 1, 1);
        x += 5;
        const PointValue p = OnLine(run.elev, &DravikZname::LeftVert, 5);
        Snapper* acc = Make(c.flexi ? flex : acc_, p.x, p.y);
        PutRealProp(acc, &zcs::depth, c.depth);
        PutProp(acc, &zp::IsLeft, c.isLeft);
        double l = 0, r = 0;
        GetAccEndDepths(acc, &l, &r);
        EXPECT_DOUBLE_EQ(l, c.left);
        EXPECT_DOUBLE_EQ(r, c.right);
        ConnectSnap(acc, run.elev, FindSnap(acc, &zn::left), &DravikZgroup::vertical);
        Connected(acc, run.elev);
        const std::vector<Snapper*> hl = Holders(run.elev, &DravikZname::LeftVert);
        const std::vector<Snapper*> hr = Holders(run.elev, &DravikZname::RightVert);
        ASSERT_EQ(hl.size(), 1u);
        ASSERT_EQ(hr.size(), 1u);
        EXPECT_DOUBLE_EQ(GetRealProp(hl[0], &zcs::depth), c.left);
        EXPECT_DOUBLE_EQ(GetRealProp(hr[0], &zcs::depth), c.right);
        const auto lines = Lines({hl[0]});
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, c.leftArticle);
        EXPECT_DOUBLE_EQ(lines[0].second, 1);
    }
}

TEST_F(Q5RailTest, AHolderGoesWhenNoAccessoryRestsOnItAnyMore)
{
    const Run run = Section(0, 1, 0);
    Snapper* a = Hang(run.elev, 6, 0.383);
    Snapper* b = Hang(run.elev, 6, 0.383);
    Snapper* far = Hang(run.elev, 12, 0.383);
    for (Snapper* acc : {a, b, far}) Connected(acc, run.elev);
    ASSERT_EQ(Holders(run.elev, &DravikZname::LeftVert).size(), 2u);
    // a leaves: b still rests on the holder at its height.
    DisconnectPair(a, run.elev);
    DravikQ5UpdateWandHoldersOnDisconnect(a, run.elev, nullptr);
    EXPECT_EQ(Holders(run.elev, &DravikZname::LeftVert).size(), 2u);
    // b leaves too: that holder goes, the far one stays.
    DisconnectPair(b, run.elev);
    DravikQ5UpdateWandHoldersOnDisconnect(b, run.elev, nullptr);
    const std::vector<Snapper*> left = Holders(run.elev, &DravikZname::LeftVert);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NEAR(left[0]->p.y, far->p.y, 1e-9);
}

TEST_F(Q5RailTest, ASharedRailGableCarriesOneHolderForBothSections)
{
    const Run a = Section(0, 0, 1);
    const Run b = Section(0.6, 1, 0);
    // Side by side as the plan sections snap: A's right snap on B's left point.
    ConnectSnap(a.plan, b.plan, FindSnap(a.plan, &zn::right), &DravikZgroup::LR2D);
    FindSnap(b.plan, &zn::left)->saveGroup = &DravikZgroup::LR2D;
    ReshapeObj(a.elev);
    ReshapeObj(b.elev);
    int32_t sameSide = 0;
    ASSERT_EQ(DravikGetNeighbourGableAttach(a.elev, &DravikZname::RightVert, &sameSide),
              FindAttach(b.elev, &DravikZname::LeftVert));
    auto total = [&] {
        return Holders(a.elev, &DravikZname::RightVert).size() +
               Holders(b.elev, &DravikZname::LeftVert).size();
    };
    Snapper* onA = Hang(a.elev, 6, 0.383);
    Connected(onA, a.elev);
    ASSERT_EQ(total(), 1u);
    // The neighbour's accessory at the same height finds it on the facing line.
    Snapper* onB = Hang(b.elev, 6, 0.383);
    Connected(onB, b.elev);
    EXPECT_EQ(total(), 1u);
    // A's accessory leaves; B's still carries the holder through the facing line.
    DisconnectPair(onA, a.elev);
    DravikQ5UpdateWandHoldersOnDisconnect(onA, a.elev, nullptr);
    EXPECT_EQ(total(), 1u);
    DisconnectPair(onB, b.elev);
    DravikQ5UpdateWandHoldersOnDisconnect(onB, b.elev, nullptr);
    EXPECT_EQ(total(), 0u);
}

TEST_F(Q5RailTest, AHolderOfAnotherReachForbidsTheHeightAndTheTestKeepsTheExtents)
{
    const Run run = Section(0, 1, 1);
    Snapper* first = Hang(run.elev, 6, 0.383);
    Connected(first, run.elev);
    Attach* line = FindAttach(run.elev, &DravikZname::LeftVert);
    const struct {
        double depth;
        int32_t pitches;
        int32_t blocked;
    } cases[] = {
        {0.25, 6, 1},   // another reach at the same height
        {0.383, 6, 0},  // the same reach shares the holder
        {0.25, 12, 0},  // well clear of the holders
        {0.25, 7, 1},   // one pitch above: the bracket it needs overlaps the holder below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " at " << c.pitches);
        const PointValue p = OnLine(run.elev, &DravikZname::LeftVert, c.pitches);
        Snapper* acc = Make(acc_, p.x, p.y);
        PutRealProp(acc, &zcs::depth, c.depth);
        PutRealProp(acc, &zcs::UpThick, 0.02);
        PutRealProp(acc, &zcs::DownThick, 0.03);
        EXPECT_EQ(IsWandHolderBlocked(acc, line, p, 1, 1), c.blocked);
        EXPECT_DOUBLE_EQ(GetRealProp(acc, &zcs::UpThick), 0.02);
        EXPECT_DOUBLE_EQ(GetRealProp(acc, &zcs::DownThick), 0.03);
    }
}

TEST_F(Q5RailTest, WallHoldersListHalfAnArticleEach)
{
    SnapperClass* bracket = Class("WallHolder");
    SnapperClass* hook = Class("WandWallHolder");
    ASSERT_NE(bracket, nullptr);
    ASSERT_NE(hook, nullptr);
    std::vector<Snapper*> four, three;
    for (int i = 0; i < 4; ++i) four.push_back(Make(bracket, i, 0));
    for (int i = 0; i < 3; ++i) three.push_back(Make(hook, i, 1));
    EXPECT_EQ(Lines(four), (std::vector<std::pair<std::string, double>> {{"437.001.31", 2.0}}));
    EXPECT_EQ(Lines(three), (std::vector<std::pair<std::string, double>> {{"437.002.31", 1.5}}));
    EXPECT_EQ(GetPropOrNil(four[0], &DravikQ5Prop::WallHolderType), 1);
    EXPECT_EQ(GetPropOrNil(three[0], &DravikQ5Prop::WallHolderType), 2);
}

TEST_F(Q5RailTest, AWallHolderRefusesARailEndAndFollowsItsGableInThePlan)
{
    const Run run = Section(0, 0, 1);
    Snapper* holder = New("WandWallHolder");
    ASSERT_NE(holder, nullptr);
    struct Case {
        EnumSym line;
        bool refused;
    } const cases[] = {{&DravikZname::RightVert, true}, {&DravikZname::LeftVert, false}};
    for (const Case& c : cases) {
        Attach* line = FindAttach(run.elev, c.line);
        const PointValue p = OnLine(run.elev, c.line, 8);
        SnapAngle placement {};
        placement.attach = line;
        placement.snap = FindSnap(holder, &zn::left);
        placement.point = p;
        placement.angle = kPi / 2;
        auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(holder, 47);
        EXPECT_EQ(doSnap(holder, p, &placement) != 0, !c.refused);
    }
    // Hung on the left gable, its plan piece (the rail profile) stands at the section's left
    // side; the section widened, the piece follows at the next state change.
    DisconnectPair(holder, run.elev);
    const PointValue p = OnLine(run.elev, &DravikZname::LeftVert, 8);
    SetObjPos(holder, p.x, p.y);
    ConnectSnap(holder, run.elev, FindSnap(holder, &zn::left), &DravikZgroup::vertical);
    CallObjSlot(holder, kStdUpdateStateChange);
    auto pieceAt = [&] {
        auto* extra = static_cast<Graph*>(GetObjPropOrNil(holder, &DravikProp::Extra2d));
        const std::vector<Graph*> sub = Children(extra);
        return sub.empty() ? MakePoint(99, 99) : static_cast<GCollection*>(sub[0])->position;
    };
    EXPECT_NEAR(pieceAt().x, -0.3, 1e-12);
    PutRealProp(run.plan, &zcs::width, 0.8);
    CallObjSlot(holder, kStdUpdateStateChange);
    EXPECT_NEAR(pieceAt().x, -0.4, 1e-12);
}

TEST_F(Q5RailTest, TheRailToGablePieceSwitchesAnEndAndLeavesALineBlock)
{
    const Run run = Section(0, 0, 0);
    Snapper* piece = New("Wand2Gable");
    ASSERT_NE(piece, nullptr);
    // Over the standing left end the piece shows the rail it would make.
    Attach* end = FindAttach(run.elev, &zn::left2);
    ASSERT_NE(end, nullptr);
    SnapAngle placement {};
    placement.attach = end;
    placement.snap = piece->snap;
    placement.point = TransformObjPos(run.elev, GetAttachPointPos(end));
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(piece, 47);
    doSnap(piece, placement.point, &placement);
    EXPECT_EQ(GetPropOrNil(piece, &zp::IsLeft), 1);
    EXPECT_EQ(GetPropOrNil(piece, &DravikProp::RightIsWand), 1);
    EXPECT_NEAR(GetRealProp(piece, &zcs::height), 1.172, 1e-9);
    // Connected there, the end hangs on the rail and its line gets one block 0.2215 up.
    auto connected = SlotOf<void (*)(Snapper*, Snapper*)>(piece, 18);
    connected(piece, run.elev);
    EXPECT_EQ(GetPropOrNil(run.plan, &DravikProp::LeftIsWand), 1);
    EXPECT_EQ(GetPropOrNil(run.plan, &DravikProp::RightIsWand), 0);
    Attach* left = FindAttach(run.elev, &DravikZname::LeftVert);
    const PointValue first = GetAttachLineGlobal(left).p1;
    InvalidateUpDown(run.elev, &DravikZname::LeftVert);
    pseq* items = GetUpDownItems(run.elev, left, &IsWandLineBlock);
    std::vector<UpDownItem*> blocks;
    for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
        auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
        if (item->snapper && !item->temporary) blocks.push_back(item);
    }
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_NEAR(blocks[0]->y, first.y - 0.2215, 1e-9);
    // Over the rail end now the piece shows the standing gable; connected it switches back
    // without a new block.
    doSnap(piece, placement.point, &placement);
    EXPECT_EQ(GetPropOrNil(piece, &DravikProp::RightIsWand), 0);
    connected(piece, run.elev);
    EXPECT_EQ(GetPropOrNil(run.plan, &DravikProp::LeftIsWand), 0);
    InvalidateUpDown(run.elev, &DravikZname::LeftVert);
    items = GetUpDownItems(run.elev, left, &IsWandLineBlock);
    int32_t n = 0;
    for (int32_t i = 0, c = items ? CountSeq(items) : 0; i < c; ++i)
        n += !static_cast<UpDownItem*>(GetPSeq(items, i))->temporary;
    EXPECT_EQ(n, 1);
}

// A rail end switched to a gable under an accessory: the accessory stays hung on its section
// and the other end keeps its holder.
TEST_F(Q5RailTest, TheRailToGablePieceKeepsTheAccessoryOfTheEndItSwitches)
{
    const Run run = Section(0, 1, 1);
    Snapper* acc = Hang(run.elev, 6, 0.383);
    Connected(acc, run.elev);
    ASSERT_EQ(Holders(run.elev, &DravikZname::LeftVert).size(), 1u);
    ASSERT_EQ(Holders(run.elev, &DravikZname::RightVert).size(), 1u);
    Snapper* piece = New("Wand2Gable");
    ASSERT_NE(piece, nullptr);
    SnapAngle placement {};
    placement.attach = FindAttach(run.elev, &zn::left2);
    ASSERT_NE(placement.attach, nullptr);
    placement.snap = piece->snap;
    placement.point = TransformObjPos(run.elev, GetAttachPointPos(placement.attach));
    SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(piece, 47)(piece, placement.point,
                                                                           &placement);
    EXPECT_EQ(GetPropOrNil(piece, &DravikProp::RightIsWand), 0);
    DiscardUndoStep();
    SlotOf<void (*)(Snapper*, Snapper*)>(piece, 18)(piece, run.elev);
    DiscardUndoStep();
    EXPECT_EQ(GetPropOrNil(run.plan, &DravikProp::LeftIsWand), 0);
    ASSERT_TRUE(IsFullyAlive(acc));
    EXPECT_TRUE(IsConnectedTo(acc, run.elev));
    EXPECT_EQ(Holders(run.elev, &DravikZname::RightVert).size(), 1u);
}

// The same switch under the series' own wire shelf, on a section let go in the drawing (which
// puts a line block at each rail end), connected as a drop connects: the shelf stays hung where
// it was, the rail end that is left keeps its holder, and a switch to a gable adds no line block.
TEST_F(Q5RailTest, TheRailToGablePieceKeepsAWireShelfHung)
{
    const Run run = Section(0, 1, 1, 0, 5, 2.0);
    SlotOf<void (*)(Snapper*, PointValue)>(run.elev, kStdDrop)(run.elev, run.elev->p);
    Snapper* shelf = Hang(run.elev, 6, 0.383, &DravikZname::LeftVert, Class("WireShelf"));
    ASSERT_NE(shelf, nullptr);
    PutRealProp(shelf, &zcs::width, GetRealPropOrZero(run.plan, &zcs::width));
    ReshapeObj(shelf);
    Connected(shelf, run.elev);
    ASSERT_EQ(Holders(run.elev, &DravikZname::RightVert).size(), 1u);
    auto blocks = [&](EnumSym line) {
        InvalidateUpDown(run.elev, line);
        pseq* items = GetUpDownItems(run.elev, FindAttach(run.elev, line), &IsWandLineBlock);
        int32_t n = 0;
        for (int32_t i = 0, count = items ? CountSeq(items) : 0; i < count; ++i) {
            auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
            n += item->snapper && !item->temporary && IsWandLineBlock(item->snapper);
        }
        return n;
    };
    const int32_t blocksLeft = blocks(&DravikZname::LeftVert);
    const int32_t blocksRight = blocks(&DravikZname::RightVert);
    const PointValue at = shelf->p;
    Snapper* piece = New("Wand2Gable");
    SnapAngle placement {};
    placement.attach = FindAttach(run.elev, &zn::left2);
    ASSERT_NE(placement.attach, nullptr);
    placement.snap = piece->snap;
    placement.point = TransformObjPos(run.elev, GetAttachPointPos(placement.attach));
    SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(piece, 47)(piece, placement.point,
                                                                           &placement);
    DiscardUndoStep();
    SetObjPos(piece, placement.point.x, placement.point.y);
    ConnectSnap(piece, run.elev, piece->snap, GetAttachZGroup(placement.attach));
    SlotOf<void (*)(Snapper*, Snapper*)>(piece, 18)(piece, run.elev);
    SlotOf<void (*)(Snapper*, PointValue)>(piece, kStdDrop)(piece, placement.point);
    if (IsFullyAlive(piece)) CallObjSlot(piece, kStdUpdateStateChange);
    DiscardUndoStep();
    EXPECT_EQ(GetPropOrNil(run.plan, &DravikProp::LeftIsWand), 0);
    EXPECT_EQ(GetPropOrNil(run.plan, &DravikProp::RightIsWand), 1);
    ASSERT_TRUE(IsFullyAlive(shelf));
    EXPECT_TRUE(IsConnectedTo(shelf, run.elev));
    EXPECT_NEAR(shelf->p.x, at.x, 1e-9);
    EXPECT_NEAR(shelf->p.y, at.y, 1e-9);
    EXPECT_EQ(Holders(run.elev, &DravikZname::RightVert).size(), 1u);
    EXPECT_EQ(blocks(&DravikZname::LeftVert), blocksLeft);
    EXPECT_EQ(blocks(&DravikZname::RightVert), blocksRight);
    EXPECT_EQ(blocksRight, 1) << "the section let go on the rail blocks its rail end";
}

// The bodies read back from the scene: the accessory holder as four chrome blocks of its width,
// from the back of its plate to its tip, from the foot of the plate to the top of the hook and
// lip; the wall holders as the bracket and the rail hook their elevation pictures show.
TEST_F(Q5RailTest, RailPieceBodiesHaveTheSizesOfTheirPictures)
{
    ResetSceneKit();
    PutPrefSTR("DravikMain", "3DSetting", "Speed");
    PutRSPkg("", nullptr);
    PutRSPkg("StdCommon", "");
    PutRSPkg("DravikMain", "StdCommon");
    InitStates3D();
    DravikRegisterMaterialStates();
    const Run run = Section(0, 1, 0);
    Snapper* acc = Hang(run.elev, 6, 0.383);
    Connected(acc, run.elev);
    const std::vector<Snapper*> l = Holders(run.elev, &DravikZname::LeftVert);
    ASSERT_EQ(l.size(), 1u);
    Snapper* bracket = Make(Class("WallHolder"), 0, 0);
    Snapper* hook = Make(Class("WandWallHolder"), 0, 0);
    const struct {
        Snapper* obj;
        size_t blocks;
        double w, d, h;
    } cases[] = {
        {l[0], 4, 0.021, 0.383 + 0.007, 0.1215 + 0.025},
        {bracket, 1, 0.062, 0.02, 0.02},
        {hook, 1, 0.05, 0.043, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ObjClass(c.obj)->name);
        auto get3D = SlotOf<intptr_t (*)(Snapper*, int32_t)>(c.obj, kSlotGet3D);
        ASSERT_NE(get3D, nullptr);
        const auto handle = static_cast<LtHandle>(get3D(c.obj, 0));
        KitObject* body = Scene().Find(handle);
        ASSERT_NE(body, nullptr);
        // One block comes as the mesh itself, several as a list of meshes.
        std::vector<LtHandle> meshes = body->members;
        if (meshes.empty()) meshes.push_back(handle);
        ASSERT_EQ(meshes.size(), c.blocks);
        float lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        for (LtHandle member : meshes) {
            KitObject* mesh = Scene().Find(member);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->vertices.size(), 8u);
            for (const auto& v : mesh->vertices)
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::fmin(lo[i], v[i]);
                    hi[i] = std::fmax(hi[i], v[i]);
                }
        }
        EXPECT_NEAR(hi[0] - lo[0], c.w, 1e-6);
        EXPECT_NEAR(hi[1] - lo[1], c.d, 1e-6);
        EXPECT_NEAR(hi[2] - lo[2], c.h, 1e-6);
    }
    RemoveSceneKit();
    FreePrefs();
}

}  // namespace

namespace {

// Over a shared gable both sections' flags of that gable change in one undo step, each section
// recorded before the change.
TEST_F(Q5RailTest, TheRailToGablePieceSwitchesASharedGableInOneUndoStep)
{
    const Run a = Section(0, 0, 0);
    const Run b = Section(0.6, 0, 0);
    ConnectSnap(a.plan, b.plan, FindSnap(a.plan, &zn::right), &DravikZgroup::LR2D);
    FindSnap(b.plan, &zn::left)->saveGroup = &DravikZgroup::LR2D;
    ReshapeObj(a.elev);
    ReshapeObj(b.elev);
    Snapper* piece = New("Wand2Gable");
    ASSERT_NE(piece, nullptr);
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(piece, 47);
    auto over = [&](Snapper* elev, EnumSym end) {
        SnapAngle placement {};
        placement.attach = FindAttach(elev, end);
        placement.snap = piece->snap;
        placement.point = TransformObjPos(elev, GetAttachPointPos(placement.attach));
        return doSnap(piece, placement.point, &placement);
    };
    EXPECT_NE(over(a.elev, &zn::right2), 0);
    EXPECT_EQ(GetPropOrNil(piece, &zp::IsLeft), 0);
    EXPECT_EQ(GetPropOrNil(piece, &DravikProp::RightIsWand), 1);
    DiscardUndoStep();
    SlotOf<void (*)(Snapper*, Snapper*)>(piece, 18)(piece, a.elev);
    EXPECT_EQ(GetPropOrNil(a.plan, &DravikProp::RightIsWand), 1);
    EXPECT_EQ(GetPropOrNil(b.plan, &DravikProp::LeftIsWand), 1);
    EXPECT_EQ(GetPropOrNil(a.plan, &DravikProp::LeftIsWand), 0);
    EXPECT_EQ(GetPropOrNil(b.plan, &DravikProp::RightIsWand), 0);
    const UndoRecord* step = GetOpenUndoStep();
    ASSERT_NE(step, nullptr);
    ASSERT_NE(step->changed, nullptr);
    EXPECT_TRUE(IsHashKey(step->changed, reinterpret_cast<intptr_t>(a.plan)));
    EXPECT_TRUE(IsHashKey(step->changed, reinterpret_cast<intptr_t>(b.plan)));
    DiscardUndoStep();
}

TEST_F(Q5RailTest, TheFacingUprightOfAJoinedSectionAndWhetherItMeetsTheSameSide)
{
    const Run a = Section(0, 0, 0);
    const Run b = Section(0.6, 0, 0);
    // Turned round at a's left: its left end meets a's left end.
    const Run m = Section(0, 0, 0, kPi, 9);
    const PointValue meet = TransformObjPos(a.plan, FindSnap(a.plan, &zn::left)->p);
    const PointValue now = TransformObjPos(m.plan, FindSnap(m.plan, &zn::left)->p);
    SetObjPos(m.plan, m.plan->p.x + meet.x - now.x, m.plan->p.y + meet.y - now.y);
    Join(a, &zn::right, b, &zn::left);
    Join(a, &zn::left, m, &zn::left);
    const struct {
        const char* what;
        Snapper* asker;
        EnumSym name;
        Snapper* facing;  // null: none there
        EnumSym facingName;
        int32_t sameSide;
    } cases[] = {
        {"a right", a.elev, &DravikZname::RightVert, b.elev, &DravikZname::LeftVert, 0},
        {"b left", b.elev, &DravikZname::LeftVert, a.elev, &DravikZname::RightVert, 0},
        {"b left 2", b.elev, &DravikZname::LeftVert2, a.elev, &DravikZname::RightVert2, 0},
        {"a left", a.elev, &DravikZname::LeftVert, m.elev, &DravikZname::LeftVert, 1},
        {"m left", m.elev, &DravikZname::LeftVert, a.elev, &DravikZname::LeftVert, 1},
        {"b right, a free end", b.elev, &DravikZname::RightVert, nullptr, nullptr, -1},
        {"m right, a free end", m.elev, &DravikZname::RightVert, nullptr, nullptr, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t sameSide = -1;
        Attach* got = DravikGetNeighbourGableAttach(c.asker, c.name, &sameSide);
        if (!c.facing) {
            EXPECT_EQ(got, nullptr);
            continue;
        }
        Attach* want = FindAttach(c.facing, c.facingName);
        ASSERT_NE(want, nullptr);
        EXPECT_EQ(got, want);
        EXPECT_EQ(sameSide, c.sameSide);
        // The flag may be left out.
        EXPECT_EQ(DravikGetNeighbourGableAttach(c.asker, c.name, nullptr), want);
    }
}

TEST_F(Q5RailTest, AStraightShelfIsRefusedWhereTheNeighboursItemsAreInTheWay)
{
    SnapperClass* gableAcc = ShelfClass("Q5RailTestGableAcc", "DravikMain", "DravikGableAcc");
    ASSERT_NE(gableAcc, nullptr);
    const struct {
        const char* what;
        int32_t bLeftWall;  // b's left end (the shared gable) on the rail
        EnumSym on;         // the neighbour's item: on a's line, or none
        int32_t isLeft;     // a gable accessory's side
        double depth;       // an accessory's reach on the rail
        int32_t itemPitches, shelfPitches;
        double shelfDepth;
        int32_t free;
    } cases[] = {
        {"nothing on the neighbour", 0, nullptr, 0, 0, 0, 6, 0.383, 1},
        // A gable accessory hung into b's bay from a's side of the shared gable.
        {"gable accessory into the bay", 0, &DravikZname::RightVert, 0, 0, 6, 6, 0.383, 0},
        {"gable accessory in a's bay", 0, &DravikZname::RightVert, 1, 0, 6, 6, 0.383, 1},
        {"gable accessory far below", 0, &DravikZname::RightVert, 0, 0, 2, 12, 0.383, 1},
        // On the rail: a bracket of another reach at the height, put there for a's accessory.
        {"rail bracket of another reach", 1, &DravikZname::LeftVert, 0, 0.25, 6, 6, 0.383, 0},
        {"rail bracket shared", 1, &DravikZname::LeftVert, 0, 0.383, 6, 6, 0.383, 1},
        {"rail bracket far below", 1, &DravikZname::LeftVert, 0, 0.25, 6, 12, 0.383, 1},
    };
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Run a = Section(x, 0, c.bLeftWall);
        const Run b = Section(x + 0.6, c.bLeftWall, 0);
        x += 5;
        Join(a, &zn::right, b, &zn::left);
        if (c.on == &DravikZname::RightVert) {
            Snapper* item = Hang(a.elev, c.itemPitches, 0.383, &DravikZname::RightVert, gableAcc);
            PutProp(item, &zp::IsLeft, c.isLeft);
            PutRealProp(item, &zcs::UpThick, 0.02);
            PutRealProp(item, &zcs::DownThick, 0.03);
        } else if (c.on) {
            Snapper* acc = Hang(a.elev, c.itemPitches, c.depth);
            Connected(acc, a.elev);
            ASSERT_EQ(Holders(a.elev, &DravikZname::RightVert).size() +
                          Holders(b.elev, &DravikZname::LeftVert).size(),
                      1u);
        }
        const PointValue p = OnLine(b.elev, &DravikZname::LeftVert, c.shelfPitches);
        Snapper* shelf = New("StraighShelfClass", p.x, p.y);
        ASSERT_NE(shelf, nullptr);
        // As wide as the bay between the two upright lines.
        PutRealProp(shelf, &zcs::width,
                    GetAttachLineGlobal(FindAttach(b.elev, &DravikZname::RightVert)).p1.x -
                        GetAttachLineGlobal(FindAttach(b.elev, &DravikZname::LeftVert)).p1.x);
        PutRealProp(shelf, &zcs::depth, c.shelfDepth);
        PutRealProp(shelf, &zcs::UpThick, 0.02);
        PutRealProp(shelf, &zcs::DownThick, 0.03);
        EXPECT_EQ(
            DravikQ5IsShelfFarEndFree(shelf, FindAttach(b.elev, &DravikZname::LeftVert), p.x, p.y),
            c.free);
        // The test leaves the line filter as the shelf's own search expects it.
        EXPECT_DOUBLE_EQ(GetRealProp(shelf, &zcs::UpThick), 0.02);
        EXPECT_DOUBLE_EQ(GetRealProp(shelf, &zcs::DownThick), 0.03);
    }
}

TEST_F(Q5RailTest, AHolderOnTheNeighboursSharedUprightIsDrawnAtTheSectionsEnd)
{
    // The elevation objects stand apart: b's left line starts elsewhere than a's right line.
    const Run a = Section(0, 0, 1);
    const Run b = Section(0.6, 1, 0, 0, 9);
    Join(a, &zn::right, b, &zn::left);
    Snapper* acc = Hang(a.elev, 6, 0.383);
    Connected(acc, a.elev);
    std::vector<Snapper*> held = Holders(a.elev, &DravikZname::RightVert);
    ASSERT_EQ(held.size(), 1u);
    ASSERT_TRUE(Holders(b.elev, &DravikZname::LeftVert).empty());
    Snapper* holder = held[0];
    Attach* mine = FindAttach(b.elev, &DravikZname::LeftVert);
    Attach* theirs = FindAttach(a.elev, &DravikZname::RightVert);
    // Where b's line starts in b's picture, moved as the holder sits above a's line start.
    const PointValue start = GetAttachLineData(mine).p1;
    const PointValue offset = SubPoint(holder->p, GetAttachLineGlobal(theirs).p1);
    const RectValue own = GetGraphBounds(GetObjGraph(holder));
    const struct {
        const char* what;
        PointValue shift;
        int32_t corner;
    } cases[] = {
        {"section", MakePoint(0, 0), 0},
        {"corner leg", MakePoint(0.25, -0.1), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Graph* g = NewGraph();
        Q5Shelf25DAppendFacingHolders(g, b.elev, 1, 1, c.shift, c.corner);
        const std::vector<Graph*> drawn = Children(g);
        ASSERT_EQ(drawn.size(), 1u);
        const RectValue box = GetGraphBounds(drawn[0]);
        const PointValue at = AddPoint(AddPoint(start, offset), c.shift);
        if (!c.corner) {
            // The holder's own picture, as it draws itself on a's line, moved to that point.
            EXPECT_NEAR(box.x, own.x + at.x, 1e-6);
            EXPECT_NEAR(box.y, own.y + at.y, 1e-6);
            EXPECT_NEAR(box.width, own.width, 1e-6);
            EXPECT_NEAR(box.height, own.height, 1e-6);
        } else {
            // Turned by -45 degrees to the corner's left leg: no longer the upright picture.
            Graph* turned = MakeWandHolderGraphAt(holder, at, 1, 1, 1);
            const RectValue want = GetGraphBounds(turned);
            EXPECT_NEAR(box.x, want.x, 1e-6);
            EXPECT_NEAR(box.y, want.y, 1e-6);
            EXPECT_NEAR(box.width, want.width, 1e-6);
            EXPECT_GT(std::fabs(box.width - own.width), 1e-4);
            DeleteGraph(turned);
        }
        DeleteGraph(g);
    }
    // Lines that start at one point: the neighbour's picture shows the holder itself.
    const Run c = Section(20, 0, 1);
    const Run d = Section(20.6, 1, 0);
    Join(c, &zn::right, d, &zn::left);
    ASSERT_TRUE(IsSamePoint(GetAttachLineGlobal(FindAttach(c.elev, &DravikZname::RightVert)).p1,
                            GetAttachLineGlobal(FindAttach(d.elev, &DravikZname::LeftVert)).p1));
    Connected(Hang(c.elev, 6, 0.383), c.elev);
    ASSERT_EQ(Holders(c.elev, &DravikZname::RightVert).size(), 1u);
    Graph* g = NewGraph();
    Q5Shelf25DAppendFacingHolders(g, d.elev, 1, 1, MakePoint(0, 0));
    EXPECT_TRUE(Children(g).empty());
    DeleteGraph(g);
}

TEST_F(Q5RailTest, ADeepShelfFindsTerminalFittingsAcrossTheBayAlongTheRowAndOnTheFacingUpright)
{
    SnapperClass* fitting = ShelfClass("TerminalFitting");
    ASSERT_NE(fitting, nullptr);
    SnapperClass* shelfClass = ShelfClass("Q5RailTestDeepShelf", "DravikQ5", "StraighShelfClass");
    ASSERT_NE(shelfClass, nullptr);
    // Where the fittings stand (pitches up the line; 0: none) and whether the shelf finds them.
    const struct {
        const char* what;
        int32_t own, far, facing, row;
        int32_t found;
    } cases[] = {
        {"a pair across the bay", 6, 6, 0, 0, 1},
        {"across the bay at another height", 6, 8, 0, 0, 0},
        {"the next section's left line along the row", 6, 0, 0, 6, 1},
        {"the row at another height", 6, 0, 0, 8, 0},
        {"the neighbour's upright facing the left gable", 0, 6, 6, 0, 1},
        {"nothing on either left line", 0, 6, 0, 0, 0},
    };
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Run a = Section(x, 0, 0);
        const Run b = Section(x + 0.6, 0, 0);
        const Run r = Section(x + 1.2, 0, 0);
        x += 5;
        Join(a, &zn::right, b, &zn::left);
        // The elevation sections stand in a row: b's right end meets r.
        ConnectBoth(b.elev, r.elev, 0, &zg::dflt);
        Snapper* want = nullptr;
        if (c.own) want = Hang(b.elev, c.own, 0.6, &DravikZname::LeftVert, fitting);
        if (c.far) Hang(b.elev, c.far, 0.6, &DravikZname::RightVert, fitting);
        if (c.facing) want = Hang(a.elev, c.facing, 0.6, &DravikZname::RightVert, fitting);
        if (c.row) Hang(r.elev, c.row, 0.6, &DravikZname::LeftVert, fitting);
        Snapper* shelf = Make(shelfClass, 0, 0);
        const PointValue asked = OnLine(b.elev, &DravikZname::LeftVert, 7);
        PointValue q = asked;
        EXPECT_EQ(DravikQ5SnapToTerminalFittings(
                      FindSnap(shelf, &zn::left), FindAttach(b.elev, &DravikZname::LeftVert),
                      FindAttach(b.elev, &DravikZname::RightVert), 0.6, &q),
                  c.found);
        if (c.found) {
            EXPECT_NEAR(q.x, want->p.x, 1e-9);
            EXPECT_NEAR(q.y, want->p.y, 1e-9);
        } else {
            EXPECT_TRUE(IsSamePoint(q, asked));
        }
    }
}

}  // namespace
