// The series' metal, flex, terminal, CD and newspaper shelves and the parts on wire shelves, on
// small sections without a window, against values worked out from their measures here: the wires,
// rods, lip bars and CD lines by width, the flex shelf's cross wires cut at the slant, the keys
// with their fittings and expanding parts, the strengthening's widths and its place on a line of
// no length, the TV shelf's height window, the divider on an exact wire shelf of its depth, the
// pull-out of the terminal shelf, the parts' plan pieces replaced rather than
// leaked, and the carrierless answers of the TV shelf and the mouse tray.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/listbuild.h"
#include "dravik/q5/acc/divider.h"
#include "dravik/q5/acc/flexshelf.h"
#include "dravik/q5/acc/freefloatshelf.h"
#include "dravik/q5/acc/metalshelf.h"
#include "dravik/q5/acc/mouseshelf.h"
#include "dravik/q5/acc/newspapershelf.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/strengthning.h"
#include "dravik/q5/acc/woodtvshelf.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/view.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kTol = 1e-9;
// The shared projection at rest draws a model point at (x + k y, z + k y).
constexpr double k = 0.4596194077712559;

struct Counts {
    int vectors = 0, open = 0, filled = 0;
};
void Count(const Graph* g, Counts* c)
{
    for (; g; g = g->next) {
        if (g->kind == kGCollection) Count(static_cast<const GCollection*>(g)->first, c);
        if (g->kind == kGVector) ++c->vectors;
        if (g->kind == kGPath) ++(static_cast<const GPath*>(g)->filled ? c->filled : c->open);
    }
}
Counts CountOf(Graph* g)
{
    Counts c;
    Count(g, &c);
    DeleteGraph(g);
    return c;
}

// A carrier whose stand-on height and width the test sets.
double gStandOn = 0;
double CarrierStandOn(Snapper*, PointValue) { return gStandOn; }

class Q5MoreShelves : public Q5AccTest {
protected:
    void SetUp() override
    {
        Q5AccTest::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "shelves.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        *GetProjectionContext() = InitialProjectionContext();
        view_ = MakeView(800, 600, 100, true);
    }

    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 16)\n"
        " (TUPLES\n"
        "  (\"Q5 MetalShelf104x38Chrome\" \"471.104.31\" \"Metal\" \"2400\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 MetalShelf85x25Chrome\" \"471.085.21\" \"Metal 25\" \"2401\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 PerfMetalShelf85x25Chrome\" \"472.085.21\" \"Perf 25\" \"2402\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 MetalShelfLight85x38Black\" \"474.085.30\" \"Light\" \"2403\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 FlexiBeslagChrome\" \"467.002.31\" \"Flexi\" \"1332\" 1 \"\" \"Q5\")\n"
        "  (\"ExpandingShelf\" \"467.020.31\" \"Extension\" \"1330\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 FlexShelfR85x38Chrome\" \"476.085.32\" \"Flex R\" \"2404\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 FlexShelfL85x38Chrome\" \"476.085.31\" \"Flex L\" \"2405\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 TerminalShelf85Chrome\" \"477.085.31\" \"Terminal\" \"2406\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 CDShelf85Chrome\" \"477.085.32\" \"CD\" \"2407\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 NewsShelf85x38Chrome\" \"478.085.31\" \"News\" \"2408\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 Strength83Chrome\" \"479.083.31\" \"Strength\" \"2409\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 DividerChrome\" \"479.101.31\" \"Divider\" \"2410\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 RecordRack\" \"479.103.31\" \"Archive\" \"2411\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 MouseShelf\" \"479.104.31\" \"Mouse\" \"2412\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 ETVShelfBirch\" \"479.105.26\" \"TV\" \"2413\" 1 \"\" \"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE StrengthningWidths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 3)\n"
        " (TUPLES\n  (\"01\" 44)\n  (\"02\" 63)\n  (\"03\" 83)))\n";

    Snapper* InView(Snapper* obj)
    {
        if (obj) InsertInView(view_, obj, obj->p, 0);
        return obj;
    }
    // A section of the depth with its elevation in the view, and a wire shelf of the class hung
    // on its left line half a metre up.
    Snapper* Shelf(const char* klass, double width, double depth, Snapper** plan = nullptr)
    {
        Snapper* s = Section(0, depth);
        InView(s);
        InView(RefOf(s));
        Snapper* shelf = New(klass);
        if (!shelf) return nullptr;
        PutRealProp(shelf, &zcs::width, width);
        PutRealProp(shelf, &zcs::depth, depth);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(shelf);
        const PointValue foot =
            GetAttachLineGlobal(FindAttach(RefOf(s), &DravikZname::LeftVert)).p1;
        const PointValue at = GetSnapPos(shelf, &zn::left);
        SetObjPos(shelf, foot.x - at.x, foot.y - 0.5 - at.y);
        InView(shelf);
        ConnectSnap(shelf, RefOf(s), FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        if (plan) *plan = s;
        return shelf;
    }
    // The accessory's doSnap for the line attach at the point along it (0 to 1); 1 when it
    // snapped, and then it is connected there.
    int32_t Offer(Snapper* obj, EnumSym snapName, Attach* line, double along)
    {
        const LineValue l = GetAttachLineGlobal(line);
        const PointValue q =
            MakePoint(l.p1.x + along * (l.p2.x - l.p1.x), l.p1.y + along * (l.p2.y - l.p1.y));
        const SnapAngle placement {FindSnap(obj, snapName), 3 * kPi / 2, line, q};
        InView(obj);
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        const int32_t snapped = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, kStdDoSnap)(obj, q, &placement);
        EndAnimation(obj);
        if (snapped) ConnectSnap(obj, line->obj, FindSnap(obj, snapName), GetAttachZGroup(line));
        return snapped;
    }

    View* view_ = nullptr;
};

TEST_F(Q5MoreShelves, TerminalAndCDShelvesHaveTheirWiresByWidth)
{
    // Length wires every 0.154 from s: s = 0.069 where ceil((w - 0.042) / 0.154) is 4, else
    // 0.0135; the CD shelf's from s = 0.021 + (0.052, 0.069, 0.011 or 0), each with a partner
    // 0.023 to the left but the first and to the right but the last.
    struct Case {
        double w;
        int terminal;
        double first;
        int cd;
    } const cases[] = {
        {0.46, 3, 0.0135, 7}, {0.65, 4, 0.069, 10}, {0.85, 6, 0.0135, 16}, {1.04, 7, 0.0135, 19}};
    for (const Case& c : cases) {
        double xs[64];
        EXPECT_EQ(TerminalShelfWireXs(c.w, xs, 64), c.terminal) << c.w;
        EXPECT_NEAR(xs[0], c.first, kTol) << c.w;
        EXPECT_EQ(CDShelfWireXs(c.w, xs, 64), c.cd) << c.w;
        // The drawing: the cross wires (four at 0.383, 0.105 apart from 0.0155) and those.
        EXPECT_EQ(CountOf(BuildTerminalShelfGraph(c.w, 0.383, 0.021, 0, 0)).vectors, 4 + c.terminal)
            << c.w;
        EXPECT_EQ(CountOf(BuildCDShelfGraph(c.w, 0.383, 0.026, 0, 0)).vectors, 4 + c.cd) << c.w;
    }
    double ys[64];
    ASSERT_EQ(TerminalShelfCrossYs(0.383, ys, 64), 4);
    EXPECT_NEAR(ys[3], 0.0155 + 3 * 0.105, kTol);
    EXPECT_EQ(TerminalShelfCrossYs(0.6, ys, 64), 6);
}

TEST_F(Q5MoreShelves, TheCDShelfsLinesTakeDiscsByWidth)
{
    const double c = 0.0105 / 2;
    struct Case {
        double w;
        int discs[5];
        double x2;
    } const cases[] = {{0.85, {1, 1, 1, 1, 1}, c + 0.425 - 0.153},
                       {0.65, {0, 1, 1, 1, 0}, 0.325 - 0.15},
                       {0.46, {0, 1, 0, 1, 0}, 0.23 - 0.075 + c},
                       {0.9, {0, 1, 0, 1, 0}, 0.45 - 0.075 + c}};
    const EnumSym lines[] = {&DravikZname::CDLine1, &DravikZname::CDLine2, &DravikZname::CDLine3,
                             &DravikZname::CDLine4, &DravikZname::CDLine5};
    for (const Case& cs : cases) {
        Snapper* cd = New("CDShelf");
        ASSERT_NE(cd, nullptr);
        PutRealProp(cd, &zcs::width, cs.w);
        ReshapeObj(cd);
        for (int i = 0; i < 5; ++i) {
            Attach* a = FindAttach(cd, lines[i]);
            ASSERT_NE(a, nullptr) << cs.w << " line " << i + 1;
            EXPECT_EQ(GetAttachSnapType(a) == &DravikSnap::CompactDisc25D, cs.discs[i] == 1)
                << cs.w << " line " << i + 1;
            EXPECT_NEAR(GetAttachLineStep(a), (0.383 - 0.021) / 21, kTol);
        }
        const LineValue l2 = GetAttachLineData(FindAttach(cd, lines[1]));
        EXPECT_NEAR(l2.p1.x, cs.x2 + k * 0.0105, kTol) << cs.w;
        EXPECT_NEAR(l2.p2.y - l2.p1.y, k * (0.383 - 0.021), kTol) << cs.w;
    }
    // The CD shelf is a terminal shelf's child but answers only its own exact test.
    Snapper* cd = New("CDShelf");
    Snapper* terminal = New("TerminalShelf");
    EXPECT_EQ(IsExactlyCDShelf(cd), 1);
    EXPECT_EQ(IsExactlyTerminalShelf(cd), 0);
    EXPECT_EQ(IsExactlyTerminalShelf(terminal), 1);
    EXPECT_EQ(IsExactlyCDShelf(terminal), 0);
}

TEST_F(Q5MoreShelves, ThePulledOutShelfMovesForwardButNotItsCDLines)
{
    Snapper* plan = nullptr;
    Snapper* cd = Shelf("CDShelf", 0.85, 0.383, &plan);
    ASSERT_NE(cd, nullptr);
    const double d = 0.383, o = 0.7 * d;
    const LineValue hor0 = GetAttachLineData(FindAttach(cd, &DravikZname::ShelfHor));
    const LineValue cd0 = GetAttachLineData(FindAttach(cd, &DravikZname::CDLine3));
    const PointValue centre0 = GetAttachPointPos(FindAttach(cd, &zn::center));
    auto click2 = SlotOf<void (*)(Snapper*, PointValue)>(cd, kStdClick2);
    click2(cd, MakePoint(0, 0));
    EXPECT_EQ(GetPropOrNil(cd, &DravikProp::IsOpenDrawer), 1);
    const LineValue hor1 = GetAttachLineData(FindAttach(cd, &DravikZname::ShelfHor));
    EXPECT_NEAR(hor1.p1.x - hor0.p1.x, k * o, kTol);
    EXPECT_NEAR(hor1.p1.y - hor0.p1.y, k * o, kTol);
    const LineValue cd1 = GetAttachLineData(FindAttach(cd, &DravikZname::CDLine3));
    EXPECT_NEAR(cd1.p1.x, cd0.p1.x, kTol);
    EXPECT_NEAR(GetAttachPointPos(FindAttach(cd, &zn::center)).x, centre0.x, kTol);
    // The plan piece: the shelf drawn out by 0.7 of its depth; gone again when closed.
    const auto* extra = reinterpret_cast<const Graph*>(GetPropOrNil(cd, &DravikProp::Extra2d));
    ASSERT_NE(extra, nullptr);
    const RectValue r = GetGraphBounds(extra);
    EXPECT_NEAR(r.height, d + o, 1e-6);
    EXPECT_NEAR(r.width, 0.85, 1e-6);
    click2(cd, MakePoint(0, 0));
    EXPECT_EQ(GetPropOrNil(cd, &DravikProp::IsOpenDrawer), 0);
    EXPECT_FALSE(HasOwnProp(cd, &DravikProp::Extra2d));
    EXPECT_NEAR(GetAttachLineData(FindAttach(cd, &DravikZname::ShelfHor)).p1.y, hor0.p1.y, kTol);
    // Its key floors the width; between the standard widths the expanding part follows.
    EXPECT_EQ(Articles(cd, plan), std::vector<std::string> {"477.085.32"});
    PutRealProp(cd, &zcs::width, 0.9);
    EXPECT_EQ(Articles(cd, plan), (std::vector<std::string> {"467.020.31", "477.085.32"}));
}

TEST_F(Q5MoreShelves, TheNewspaperShelfHasItsRodsAndLipBarsByWidth)
{
    // Open paths: six slope wires, n rods, the lip and 2n - 3 lip bars; six faces of the rails.
    struct Case {
        double w;
        int rods;
    } const cases[] = {{0.46, 3}, {0.65, 7}, {0.85, 5}, {1.04, 6}, {1.2, 7}};
    for (const Case& c : cases) {
        EXPECT_EQ(GetNewsShelfRodCount(c.w), c.rods) << c.w;
        const Counts n = CountOf(BuildNewsShelfGraph(c.w, 0.383, 0.021, 0));
        EXPECT_EQ(n.open, 6 + c.rods + 1 + (2 * c.rods - 3)) << c.w;
        EXPECT_EQ(n.filled, 6) << c.w;
    }
    EXPECT_EQ(GetNewsShelfWireCount(0.25), 7);
    // Listed by the standard width at or below it, the expanding part between them.
    Snapper* plan = nullptr;
    Snapper* news = Shelf("NewsShelf", 0.85, 0.383, &plan);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(Articles(news, plan), std::vector<std::string> {"478.085.31"});
    PutRealProp(news, &zcs::width, 0.95);
    EXPECT_EQ(Articles(news, plan), (std::vector<std::string> {"467.020.31", "478.085.31"}));
    // The Newspaper line runs from an eighth of the width to its end, a quarter of the height
    // down.
    PutRealProp(news, &zcs::width, 1.04);
    ReshapeObj(news);
    const LineValue l = GetAttachLineData(FindAttach(news, &DravikZname::Newspaper));
    EXPECT_NEAR(l.p1.x, 1.04 / 8 + k * 0.383 / 2, kTol);
    EXPECT_NEAR(l.p2.x - l.p1.x, 1.04 * 7 / 8, kTol);
    EXPECT_NEAR(l.p1.y, 0.021 / 4 + k * 0.383 / 2, kTol);
}

TEST_F(Q5MoreShelves, TheFlexShelfCutsItsCrossWiresAtTheSlant)
{
    // 0.383 deep: far depth 0.6; wires at 0.9 g .. 0.1 g, those deeper than 0.383 start (IsLeft
    // set) or end (clear) where the slant meets them.
    const double w = 0.85, b = 0.383, g = 0.6, D = w - 0.021 - 2 * 0.137;
    for (int32_t isLeft : {1, 0})
        for (int32_t i = 1; i <= 9; ++i) {
            double x0 = 0, x1 = 0, at = 0;
            FlexShelfCrossWire(i, w, b, isLeft, &x0, &x1, &at);
            const double G = (10.0 - i) / 10 * g;
            EXPECT_NEAR(at, G, kTol);
            const bool cut = G > b;
            EXPECT_EQ(cut, i <= 3) << i;
            EXPECT_NEAR(x0, cut && isLeft ? 0.137 + D * (G - b) / (g - b) : 0, kTol) << i;
            EXPECT_NEAR(x1, cut && !isLeft ? 0.137 + D * (g - G) / (g - b) : w - 0.07, kTol) << i;
        }
    // 0.6 deep: the far end is shallower, no wire is cut.
    for (int32_t i = 1; i <= 9; ++i) {
        double x0 = 1, x1 = 0;
        FlexShelfCrossWire(i, w, 0.6, 1, &x0, &x1, nullptr);
        EXPECT_NEAR(x0, 0, kTol);
        EXPECT_NEAR(x1, w - 0.07, kTol);
    }
    // Depth wires: the first at the right end reaches the far depth, the last at the left none.
    EXPECT_NEAR(FlexShelfDepthWireExtra(0, w, b, 1), g - b, kTol);
    EXPECT_NEAR(FlexShelfDepthWireExtra(4, w, b, 1), 0, kTol);
    EXPECT_NEAR(FlexShelfDepthWireExtra(4, w, b, 0), g - b, kTol);
    EXPECT_NEAR(FlexShelfDepthWireExtra(2, w, b, 1), (0.425 - 0.137) * (g - b) / D, kTol);
    EXPECT_DOUBLE_EQ(FlexShelfFarDepth(0.383), 0.6);
    EXPECT_DOUBLE_EQ(FlexShelfFarDepth(0.52), 0.383);
    // The drawing: nine cross, five depth wires and the fold lines open; rail and bar filled.
    const Counts c = CountOf(BuildFlexShelfWires(w, b, 0.021, 1, 0));
    EXPECT_EQ(c.open, 15);
    EXPECT_EQ(c.filled, 4);
    // Listed by the end its depth lies at: R with IsLeft set, L without.
    Snapper* plan = nullptr;
    Snapper* flex = Shelf("FlexShelf", 0.85, 0.383, &plan);
    ASSERT_NE(flex, nullptr);
    EXPECT_EQ(IsExactlyFlexShelf(flex), 1);
    PutProp(flex, &zp::IsLeft, 1);
    EXPECT_EQ(Articles(flex, plan), std::vector<std::string> {"476.085.32"});
    PutProp(flex, &zp::IsLeft, 0);
    EXPECT_EQ(Articles(flex, plan), std::vector<std::string> {"476.085.31"});
}

TEST_F(Q5MoreShelves, MetalShelvesListTheirFittingsAndExpandingParts)
{
    Snapper* plan = nullptr;
    Snapper* metal = Shelf("MetalShelf", 1.04, 0.383, &plan);
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(IsExactlyMetalShelf(metal), 1);
    EXPECT_EQ(Articles(metal, plan), std::vector<std::string> {"471.104.31"});
    // A shallow shelf on deeper gables needs a flexi fitting at each free end.
    PutProp(plan, &DravikProp::LeftIsWand, 0);
    PutProp(plan, &DravikProp::RightIsWand, 0);
    PutRealProp(metal, &zcs::depth, 0.25);
    PutRealProp(metal, &zcs::width, 0.85);
    const std::map<std::string, double> lines = [&] {
        ItemList* list = NewItemList(8);
        SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(metal, kSlotGetRefParts)(metal, plan, list);
        std::map<std::string, double> out;
        const HashTable* items = list->items;
        for (int i = 0; items && i <= items->mask; ++i)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[i]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                out[reinterpret_cast<const char*>(
                    GetPropOrNil(item, &DravikProp::itemArticleNumber))] = DravikItemAmount(item);
            }
        DeleteItemList(list);
        return out;
    }();
    EXPECT_EQ(lines, (std::map<std::string, double> {{"471.085.21", 1}, {"467.002.31", 2}}));
    // Between two standard widths: the standard one and the expanding part.
    PutRealProp(metal, &zcs::depth, 0.383);
    PutRealProp(metal, &zcs::width, 1.1);
    EXPECT_EQ(Articles(metal, plan), (std::vector<std::string> {"467.020.31", "471.104.31"}));
    // The perforated one gets its flexi fittings too; the light line its own article name and
    // no flexi fitting (it is no flexi shelf).
    Snapper* perf = Shelf("PerfMetalShelf", 0.85, 0.383, &plan);
    PutProp(plan, &DravikProp::LeftIsWand, 0);
    PutProp(plan, &DravikProp::RightIsWand, 0);
    PutRealProp(perf, &zcs::depth, 0.25);
    EXPECT_EQ(Articles(perf, plan), (std::vector<std::string> {"467.002.31", "472.085.21"}));
    EXPECT_EQ(IsExactlyPerfMetalShelf(perf), 1);
    EXPECT_EQ(IsExactlyMetalShelf(perf), 0);
    Snapper* light = Shelf("MetalShelfC3", 0.85, 0.383, &plan);
    DravikQ5PutStdColor(light, &DravikProp::FrameColor, "Black");
    EXPECT_EQ(Articles(light, plan), std::vector<std::string> {"474.085.30"});
    EXPECT_EQ(IsExactlyMetalShelf(light), 0);
    EXPECT_EQ(IsExactlyMetalWhiteShelf(New("MetalWhiteShelf")), 1);
    // The depth 0.383 adds the second line types to both end snaps; 0.38 adds none.
    auto types = [](const Snap* s) {
        int n = 0;
        for (const SnapTypeNode* t = s ? s->types : nullptr; t; t = t->next) ++n;
        return n;
    };
    EXPECT_EQ(types(FindSnap(metal, &zn::left)), 3);
    EXPECT_EQ(types(FindSnap(metal, &zn::right)), 2);
    PutRealProp(metal, &zcs::depth, 0.38);
    ReshapeObj(metal);
    EXPECT_EQ(types(FindSnap(metal, &zn::left)), 2);
    EXPECT_EQ(types(FindSnap(metal, &zn::right)), 1);
}

TEST_F(Q5MoreShelves, ThePageFilterFollowsTheDepthAndTheFinish)
{
    struct Case {
        const char* depth;
        int32_t plain, chrome, black;
    } const cases[] = {{"25", 0, 1, 0}, {"38", 1, 1, 1},   {"52", 0, 0, 0},
                       {"60", 1, 0, 0}, {"Auto", 1, 1, 1}, {nullptr, 1, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(MetalShelfOffered(c.depth), c.plain) << (c.depth ? c.depth : "none");
        EXPECT_EQ(PerfMetalShelfOffered(c.depth, "Chrome"), c.chrome) << (c.depth ? c.depth : "-");
        EXPECT_EQ(PerfMetalShelfOffered(c.depth, "Black"), c.black) << (c.depth ? c.depth : "-");
    }
}

TEST_F(Q5MoreShelves, TheStrengtheningTakesOnlyCatalogueWidths)
{
    struct Case {
        double carrier;
        int32_t snaps;
        int32_t cm;
    } const cases[] = {{0.46, 1, 44}, {0.65, 1, 63}, {0.85, 1, 83}, {1.04, 0, 102}, {0.27, 0, 25}};
    for (const Case& c : cases) {
        Snapper* plan = nullptr;
        Snapper* shelf = Shelf("WireShelf", c.carrier, 0.383, &plan);
        Snapper* bar = New("Strength");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(DravikQ5Cm(DravikQ5StrengthWidthFor(c.carrier)), c.cm);
        EXPECT_EQ(IsStrengthWidth(DravikQ5StrengthWidthFor(c.carrier)), c.snaps) << c.carrier;
        EXPECT_EQ(Offer(bar, &zn::center, FindAttach(shelf, &DravikZname::Strength), 0.5), c.snaps)
            << c.carrier;
        if (c.snaps) {
            EXPECT_EQ(DravikQ5Cm(GetRealPropOrZero(bar, &zcs::width)), c.cm);
            if (c.cm == 83) {
                EXPECT_EQ(Articles(bar, plan), std::vector<std::string> {"479.083.31"});
            }
            // Half way along its line over the carrier's depth: 0.02 + (C - 0.04) / 2 from the
            // back, where the carrier's own place names its middle.
            double x = 0, y = 0, z = 0, cx = 0, cy = 0, cz = 0;
            SlotOf<void (*)(Snapper*, Attach*, double*, double*, double*)>(bar, kStdGetRef3DPos)(
                bar, nullptr, &x, &y, &z);
            SlotOf<void (*)(Snapper*, Attach*, double*, double*, double*)>(shelf, kStdGetRef3DPos)(
                shelf, FindAttach(shelf, &DravikZname::Strength), &cx, &cy, &cz);
            EXPECT_NEAR(y - cy, 0.02 + (0.383 - 0.04) / 2 - 0.383 / 2, 1e-6);
        }
    }
    EXPECT_EQ(IsStrengthWidth(0.438), 1);
    EXPECT_EQ(IsStrengthWidth(0.45), 0);
    // A line of no length takes the fraction 0, never a NaN.
    EXPECT_EQ(DravikQ5AlongLine(0.1, 0), 0);
    EXPECT_EQ(DravikQ5AlongLine(0, 0), 0);
    EXPECT_DOUBLE_EQ(DravikQ5AlongLine(0.1, 0.4), 0.25);
}

TEST_F(Q5MoreShelves, TheTVShelfHangsOnlyInItsHeightWindowOnACarrierWiderBy32mm)
{
    SnapperClass* base = static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik2D"));
    SnapperClass* carrierClass = NewSnapperClass("DravikQ5", "TestCarrier", base, nullptr, nullptr);
    SetStdSlot(carrierClass, kStdStandOn3Dz, &CarrierStandOn);
    Snapper* carrier = Make(carrierClass, 0, 0);
    struct Case {
        double height, width;
        int32_t fits;
    } const cases[] = {
        {0.366, 0.65, 1},        {0.5, 0.65, 1},  {0.549, 0.65, 1}, {0.366 - 1e-11, 0.65, 1},
        {0.3659, 0.65, 0},       {0.55, 0.65, 0}, {0.5, 0.6, 0},    {0.5, 0.7, 0},
        {0.549 + 1e-11, 0.65, 1}};
    for (const Case& c : cases) {
        gStandOn = -c.height;
        PutRealProp(carrier, &zcs::width, c.width);
        EXPECT_EQ(ETVShelfFits(carrier, 0.618), c.fits) << c.height << " " << c.width;
    }
    EXPECT_EQ(ETVShelfFits(nullptr, 0.618), 0);
    // Without a carrier it stands on nothing and has no place: the neutral zero.
    Snapper* tv = New("ETVShelf");
    ASSERT_NE(tv, nullptr);
    EXPECT_EQ(SlotOf<double (*)(Snapper*, PointValue)>(tv, kStdStandOn3Dz)(tv, MakePoint(0, 0)), 0);
    double x = 7, y = 8, z = 9;
    SlotOf<void (*)(Snapper*, Attach*, double*, double*, double*)>(tv, kStdGetRef3DPos)(tv, nullptr,
                                                                                        &x, &y, &z);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(z, 9);
    // Its plan piece sits 0.383 in front of the origin without one; made again on every load
    // and the old one freed (the property holds exactly one).
    Graph* plan = BuildETVShelfPlan(tv);
    const RectValue r = GetGraphBounds(plan);
    EXPECT_NEAR(r.y, 0.383, 1e-6);
    DeleteGraph(plan);
    for (int i = 0; i < 3; ++i) SlotOf<void (*)(Snapper*)>(tv, kStdLoaded)(tv);
    EXPECT_TRUE(HasOwnProp(tv, &DravikProp::Extra2d));
    DravikQ5PutStdColor(tv, &DravikProp::FrameColor, "Birch");
    EXPECT_EQ(Articles(tv, tv), std::vector<std::string> {"479.105.26"});
}

TEST_F(Q5MoreShelves, TheDividerStandsOnlyOnAnExactWireShelfOfItsDepth)
{
    struct Case {
        const char* carrier;
        double depth;
        int32_t snaps;
    } const cases[] = {{"WireShelf", 0.383, 1},
                       {"WireShelf", 0.52, 0},
                       {"WineShelf", 0.383, 0},
                       {"MetalShelf", 0.383, 0}};
    for (const Case& c : cases) {
        Snapper* plan = nullptr;
        Snapper* shelf = Shelf(c.carrier, 0.85, c.depth, &plan);
        ASSERT_NE(shelf, nullptr) << c.carrier;
        Snapper* divider = New("Divider");
        ASSERT_NE(divider, nullptr);
        Attach* line = FindAttach(shelf, &DravikZname::ShelfHor);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(Offer(divider, &DravikZname::ShelfAcc, line, 0.5), c.snaps)
            << c.carrier << " " << c.depth;
        if (!c.snaps) continue;
        EXPECT_EQ(Articles(divider, plan), std::vector<std::string> {"479.101.31"});
        // Its place along the line: the carrier's own place moved by its distance from the start.
        double x = 0, y = 0, z = 0, cx = 0, cy = 0, cz = 0;
        GetShelfAccRef3DPos(divider, nullptr, &x, &y, &z);
        SlotOf<void (*)(Snapper*, Attach*, double*, double*, double*)>(shelf, kStdGetRef3DPos)(
            shelf, line, &cx, &cy, &cz);
        const LineValue l = GetAttachLineGlobal(line);
        EXPECT_NEAR(x - cx, 0.5 * (l.p2.x - l.p1.x), 1e-6);
        EXPECT_NEAR(y, cy, 1e-9);
        // A second divider at the same place moves to a free one, or is refused.
        Snapper* second = New("Divider");
        if (Offer(second, &DravikZname::ShelfAcc, line, 0.5)) {
            EXPECT_GT(std::fabs(GetSnapGlobalPos(second, &DravikZname::ShelfAcc).x -
                                GetSnapGlobalPos(divider, &DravikZname::ShelfAcc).x),
                      0.005);
        }
    }
    // Off a shelf it has no place: the outputs stay.
    double x = 3, y = 4, z = 5;
    GetShelfAccRef3DPos(New("Divider"), nullptr, &x, &y, &z);
    EXPECT_EQ(x, 3);
}

TEST_F(Q5MoreShelves, TheMouseTrayAndTheArchiveKeepTheirArticlesAndPlans)
{
    Snapper* plan = nullptr;
    Snapper* shelf = Shelf("WireShelf", 0.85, 0.383, &plan);
    Snapper* tray = New("MouseShelf");
    ASSERT_NE(tray, nullptr);
    // No host: its plan rectangle at (-w/2, 0), 0.24 by 0.27, and no place.
    Graph* alone = BuildMouseShelfPlanGraph(tray);
    const RectValue r = GetGraphBounds(alone);
    EXPECT_NEAR(r.x, -0.12, 1e-6);
    EXPECT_NEAR(r.y, 0, 1e-6);
    EXPECT_NEAR(r.width, 0.24, 1e-6);
    EXPECT_NEAR(r.height, 0.27, 1e-6);
    DeleteGraph(alone);
    double x = 1, y = 2, z = 3;
    SlotOf<void (*)(Snapper*, Attach*, double*, double*, double*)>(tray, kStdGetRef3DPos)(
        tray, nullptr, &x, &y, &z);
    EXPECT_EQ(x, 1);
    // Two trays list one line of two.
    Snapper* other = New("MouseShelf");
    ItemList* list = NewItemList(8);
    for (Snapper* t : {tray, other})
        SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(t, kSlotGetRefParts)(t, plan, list);
    ASSERT_EQ(list->items->count, 1);
    DeleteItemList(list);
    // The archive takes only a wire shelf of its own finish.
    Snapper* archive = New("DiscArchive");
    Attach* line = FindAttach(shelf, &DravikZname::ShelfHor);
    DravikQ5PutStdColor(archive, &DravikProp::FrameColor, "Black");
    EXPECT_EQ(Offer(archive, &DravikZname::ShelfAcc, line, 0.3), 0);
    DravikQ5PutStdColor(archive, &DravikProp::FrameColor, "Chrome");
    EXPECT_EQ(Offer(archive, &DravikZname::ShelfAcc, line, 0.3), 1);
    EXPECT_EQ(Articles(archive, plan), std::vector<std::string> {"479.103.31"});
}

// The elevation pictures of a metal, a flex, a pulled-out terminal and a newspaper shelf as the
// objects draw themselves on a white canvas, side by side; compared with their reference by
// ImageMagick (q5_shelves_pictures).
TEST_F(Q5MoreShelves, TheElevationPicturesOfTheShelves)
{
    constexpr int kW = 640, kH = 200;
    constexpr double kScale = 140;
    MemCanvas canvas(kW, kH);
    struct Drawn {
        const char* klass;
        double width;
        bool open;
    } const shelves[] = {{"MetalShelf", 0.85, false},
                         {"FlexShelf", 0.85, false},
                         {"TerminalShelf", 0.85, true},
                         {"NewsShelf", 0.85, false}};
    double x = 0.05;
    const double base = 0.9;
    for (const Drawn& d : shelves) {
        Snapper* shelf = New(d.klass);
        ASSERT_NE(shelf, nullptr) << d.klass;
        PutRealProp(shelf, &zcs::width, d.width);
        PutRealProp(shelf, &zcs::depth, 0.383);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        if (d.open) PutProp(shelf, &DravikProp::IsOpenDrawer, 1);
        ReshapeObj(shelf);
        ASSERT_NE(GetObjGraph(shelf), nullptr) << d.klass;
        DrawGraph(canvas.px, GetObjGraph(shelf), MakePoint(0, 0), MakePoint(x, base), 0, kScale, 2,
                  -1);
        x += 1.1;
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    // Each shelf in its own quarter of the canvas, with ink in it.
    for (int part = 0; part < 4; ++part) {
        int inked = 0;
        for (int y = 0; y < kH; ++y)
            for (int px = part * kW / 4; px < (part + 1) * kW / 4; ++px)
                inked += capture.pixels[size_t(y) * kW + px] != 0xFFFFFF;
        EXPECT_GT(inked, 200) << shelves[part].klass;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/shelves25d.bmp"));
}

}  // namespace
