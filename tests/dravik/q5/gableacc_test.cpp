// The series' gable accessories (shelf, CD shelf, towel shelf, basket, laundry basket and the hoop
// put under them) on small sections in a view without a window: their bars against corners worked
// out by hand from the measures, for both sides and other sizes, the shared projection at rest
// after every builder; their snaps and attaches made and reshaped in place; the plan rims; the
// refusal of 0.25 m deep sections; the hoop put in once; the CDs' places and layers; the keys,
// their rows and the merged lines; the bag's switch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/listbuild.h"
#include "dravik/q5/acc/gablebasket.h"
#include "dravik/q5/acc/gablecdshelf.h"
#include "dravik/q5/acc/gablefamily.h"
#include "dravik/q5/acc/gablehoop.h"
#include "dravik/q5/acc/gablelaundrybasket.h"
#include "dravik/q5/acc/gableshelf.h"
#include "dravik/q5/acc/gabletowelshelf.h"
#include "dravik/q5/class/snapper/gableacc.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/view.h"
#include "kernel/t3d/obj3d.h"
#include "std/common/stdsyms.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/dravik/q5/projected.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

using namespace q5faces;

constexpr double kSame = 1e-9;

// Paths and groups under a graph.
int CountPaths(const Graph* g)
{
    int n = 0;
    for (; g; g = g->next) {
        if (g->kind == kGCollection) n += CountPaths(static_cast<const GCollection*>(g)->first);
        if (g->kind == kGPath) ++n;
    }
    return n;
}
// Paths under the node itself.
int CountIn(const Graph* g)
{
    if (!g) return 0;
    if (g->kind == kGCollection) return CountPaths(static_cast<const GCollection*>(g)->first);
    return g->kind == kGPath ? 1 : 0;
}
std::vector<const Graph*> Children(const Graph* g)
{
    std::vector<const Graph*> out;
    if (g && g->kind == kGCollection)
        for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
            out.push_back(c);
    return out;
}
// The model point of a drawn point with the projection at rest, at the depth given.
PointValue Model(PointValue p, double y) { return MakePoint(p.x - k * y, p.y - k * y); }

// The class's dontSnap recorded for the scope, in place of the pointer-following one.
std::vector<PointValue>* gRefused = nullptr;
void RecordDontSnap(Snapper*, PointValue p)
{
    if (gRefused) gRefused->push_back(p);
}
class Refusals {
public:
    explicit Refusals(SnapperClass* klass) : klass_(klass), saved_(ClassSlots(klass)[kStdDontSnap])
    {
        ClassSlots(klass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&RecordDontSnap);
        gRefused = &refused;
    }
    ~Refusals()
    {
        ClassSlots(klass_)[kStdDontSnap] = saved_;
        gRefused = nullptr;
    }
    Refusals(const Refusals&) = delete;
    Refusals& operator=(const Refusals&) = delete;
    std::vector<PointValue> refused;

private:
    SnapperClass* klass_;
    SnapperMethod saved_;
};

// The view a hoop goes into when it is put in.
View* gDrawingView = nullptr;

const char* const kMembers[] = {"GableShelf", "GableCDShelf", "GableTowelShelf", "GableBasket",
                                "GableLaundryBasket"};

class Q5GableAcc : public Q5Bays {
protected:
    void SetUp() override
    {
        Q5Bays::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "gableacc.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        *GetProjectionContext() = InitialProjectionContext();
        view_ = MakeView(800, 600, 100, true);
        gDrawingView = view_;
        ViewWindowHooks hooks = ViewHooks();
        hooks.drawingView = [] { return gDrawingView; };
        SetViewWindowHooks(&hooks);
    }
    void TearDown() override
    {
        gDrawingView = nullptr;
        *GetProjectionContext() = InitialProjectionContext();
        Q5Bays::TearDown();
    }

    // The chrome rows of four classes, a clear one sharing the shelf's article; no towel rail.
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 6)\n (TUPLES\n"
        "  (\"Q5 GableShelfChrome\" \"453.015.31\" \"Gable shelf\" \"1440\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GableShelfClear\" \"453.015.31\" \"Gable shelf\" \"1440\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GableCDShelfChrome\" \"453.115.31\" \"CD shelf\" \"1442\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GableBasketChrome\" \"453.325.31\" \"Basket\" \"1446\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GableLaundryBasketChrome\" \"453.443.31\" \"Laundry\" \"1448\" 1 \"\" "
        "\"Q5\")))\n";

    Snapper* InView(Snapper* obj)
    {
        if (obj) InsertInView(view_, obj, obj->p, 0);
        return obj;
    }
    Snapper* Section(double x, double width, double depth)
    {
        Snapper* plan = Bay(x, width, depth);
        InView(plan);
        InView(RefOf(plan));
        return plan;
    }
    // The object's doSnap for the line at the height (drawing y), the pointer dx beside it; 1 when
    // it snapped, and then it is joined there as a drop joins it (its connected runs).
    int32_t Offer(Snapper* obj, Attach* line, double y, double dx)
    {
        const PointValue foot = GetAttachLineGlobal(line).p1;
        const SnapAngle placement {FindSnap(obj, &zn::left), 3 * kPi / 2, line,
                                   MakePoint(foot.x, y)};
        BeginAnimation_1(obj, MakePoint(0, 0), 0);
        const int32_t snapped = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
            obj, kStdDoSnap)(obj, MakePoint(foot.x + dx, y), &placement);
        EndAnimation(obj);
        if (snapped) {
            ConnectSnap(obj, line->obj, FindSnap(obj, &zn::left), GetAttachZGroup(line));
            SlotOf<void (*)(Snapper*, Snapper*)>(obj, kStdConnected)(obj, line->obj);
        }
        return snapped;
    }
    // Article number -> amount of the objects' lines for the owner.
    std::map<std::string, double> Lines(const std::vector<Snapper*>& parts, Snapper* owner,
                                        double* roomQuantity = nullptr)
    {
        ItemList* list = NewItemList(8);
        for (Snapper* obj : parts)
            SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(obj, kSlotGetRefParts)(obj, owner,
                                                                                   list);
        std::map<std::string, double> lines;
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                lines[reinterpret_cast<const char*>(
                    GetPropOrNil(item, &DravikProp::itemArticleNumber))] = DravikItemAmount(item);
                if (roomQuantity)
                    *roomQuantity = GetRealPropOrZero(item, &DravikProp::itemRoomQuantity);
            }
        DeleteItemList(list);
        return lines;
    }
    // The hoops of the view.
    std::vector<Snapper*> Hoops()
    {
        std::vector<Snapper*> out;
        for (Snapper* s : ViewOrder(view_))
            if (IsGableHoop(s)) out.push_back(s);
        return out;
    }

    View* view_ = nullptr;
};

TEST_F(Q5GableAcc, TheClassesStandOnGableAccWithTheirDefaults)
{
    const struct {
        const char* name;
        double w, d, h, up, down;
        int32_t hoop, block, bag, multi;
    } cases[] = {
        {"GableShelf", 0.148, 0.356, 0.041, 0.039, 0.007, 1, 1, -1, 0},
        {"GableCDShelf", 0.151, 0.355, 0.042, 0.042, 0.007, 1, 1, -1, 1},
        {"GableTowelShelf", 0.1, 0.356, 0.041, 0.041, 0.007, 1, 1, -1, 0},
        {"GableBasket", 0.25, 0.355, 0.341, 0.341 / 3, 0.341 - 0.341 / 3, 1, 1, 0, 1},
        {"GableLaundryBasket", 0.4305, 0.355, 0.104, 0.104, 0.555, 1, 1, 1, 0},
        {"GableHoop", 0.148, 0.356, 0.041, 0.041, 0.007, 0, 4, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SnapperClass* klass = Class(c.name);
        ASSERT_NE(klass, nullptr);
        EXPECT_EQ(klass->parent, Class("GableAcc"));
        Snapper* obj = New(c.name);
        ASSERT_NE(obj, nullptr);
        EXPECT_NEAR(Real(obj, &zcs::width), c.w, 1e-12);
        EXPECT_NEAR(Real(obj, &zcs::depth), c.d, 1e-12);
        EXPECT_NEAR(Real(obj, &zcs::height), c.h, 1e-12);
        EXPECT_NEAR(Real(obj, &zcs::UpThick), c.up, 1e-12);
        EXPECT_NEAR(Real(obj, &zcs::DownThick), c.down, 1e-12);
        EXPECT_EQ(GetPropOrNil(obj, &DravikProp::NeedGableHoop), c.hoop);
        EXPECT_EQ(GetPropOrNil(obj, &DravikProp::BlockVerticalLines), c.block);
        EXPECT_EQ(HasProp(obj, &DravikProp::HasBag) ? GetPropOrNil(obj, &DravikProp::HasBag) : -1,
                  c.bag);
        EXPECT_EQ(GetPropOrNil(obj, &zp::Hidden), 1);
        EXPECT_EQ(GetPropOrNil(obj, &zcs::NoSnapHUD), 1);
        EXPECT_EQ(GetPropOrNil(obj, &zp::IsLeft), 1);
        EXPECT_EQ((klass->flags & kClassMultiLayer2) ? 1 : 0, c.multi);
        EXPECT_STREQ(DravikQ5ColourName(obj, &DravikProp::FrameColor), "Chrome");
        EXPECT_EQ(IsGableHoop(obj), std::string(c.name) == "GableHoop" ? 1 : 0);
        EXPECT_EQ(DravikIsGableAcc(obj), 1);
    }
    EXPECT_EQ(IsGableHoop(nullptr), 0);
    // The class graphs are two separate placeholders: a 0.1 m cube of three faces, no fill.
    Snapper* shelf = New("GableShelf");
    const Graph* g1 = Class("GableShelf")->graph;
    const Graph* g2 = Class("GableShelf")->graph2;
    ASSERT_TRUE(g1 && g2);
    EXPECT_NE(g1, g2);
    const std::vector<Quad> cube = Quads(g1);
    ASSERT_EQ(cube.size(), 3u);
    ExpectBar(cube.data(), 0, 0, 0, 0.1, 0.1, 0.1, "placeholder");
    EXPECT_NE(shelf, nullptr);
}

// Each drawing is a table of bars: the corners of every face against the measures of the
// accessory, both sides and a size other than the class's.
TEST_F(Q5GableAcc, TheShelfsFrameMirrorsWithItsSideAndFollowsItsSize)
{
    const rgb c = MakeRgb(196, 198, 204);
    struct Case {
        double w, d, h;
        int32_t left;
        double x0, xg, xf;
    } const cases[] = {
        {0.148, 0.356, 0.041, 1, 0.021, 0.021, 0.163},
        {0.148, 0.356, 0.041, 0, -0.1651, -0.0231, -0.1651},
        {0.3, 0.5, 0.08, 1, 0.021, 0.021, 0.315},
        {0.3, 0.5, 0.08, 0, -0.3171, -0.0231, -0.3171},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(std::to_string(cs.w) + (cs.left ? " left" : " right"));
        SetProjectionOffset(GetProjectionContext(), 0.5, -0.2, 0.1);
        Graph* g = DrawGableShelf25D(cs.w, cs.d, cs.h, cs.left, c);
        EXPECT_TRUE(AtRest());
        // The surface path first, then eight bars of three faces.
        const std::vector<const Graph*> top = Children(g);
        ASSERT_EQ(top.size(), 9u);
        EXPECT_EQ(top[0]->kind, kGPath);
        EXPECT_EQ(*GetGraphFillColorOf(const_cast<Graph*>(top[0])), GetIndexColor(14));
        for (size_t i = 1; i < 9; ++i) EXPECT_EQ(CountIn(top[i]), 3);
        const std::vector<Quad> q = Quads(g);
        ASSERT_EQ(q.size(), 25u);
        const double y0 = 0.1915 - cs.d / 2, t = 0.006;
        ExpectQuad(q[0], Expected({kQ5Top, cs.x0, y0, -0.002, cs.w, cs.d}), "surface");
        ExpectBar(&q[1], cs.x0, y0, -0.008, cs.w, t, t, "lower back");
        ExpectBar(&q[4], cs.xf, y0 + t, -0.008, t, cs.d - 2 * t, t, "lower side");
        ExpectBar(&q[10], cs.xg, y0, -cs.h + 0.004, t, t, cs.h - 0.012, "back post");
        ExpectBar(&q[16], cs.x0, y0, -cs.h - 0.002, cs.w, t, t, "upper back");
        ExpectBar(&q[22], cs.x0, y0 + cs.d - t, -cs.h - 0.002, cs.w, t, t, "upper front");
        DeleteGraph(g);
    }
}

TEST_F(Q5GableAcc, TheCDShelfsHalvesAndArches)
{
    const rgb c = MakeRgb(1, 2, 3);
    for (const int32_t left : {1, 0}) {
        SCOPED_TRACE(left);
        const double w = 0.151, d = 0.355, h = 0.042, x0 = left ? 0.021 : -0.1681, y0 = 0.014;
        Graph* g = DrawGableCDShelf25D(w, d, h, left, c);
        EXPECT_TRUE(AtRest());
        const std::vector<const Graph*> halves = Children(g);
        ASSERT_EQ(halves.size(), 2u);
        EXPECT_EQ(halves[0]->id, &DravikGid::RightSheet);
        EXPECT_EQ(halves[1]->id, &DravikGid::LeftSheet);
        // Six bars and five arches, then four bars: 11 bars and 5 arches in all.
        const std::vector<const Graph*> right = Children(halves[0]), high = Children(halves[1]);
        ASSERT_EQ(right.size(), 11u);
        ASSERT_EQ(high.size(), 4u);
        int arches = 0;
        for (size_t i = 6; i < 11; ++i) {
            ASSERT_EQ(right[i]->kind, kGPath);
            const auto* a = static_cast<const GPath*>(right[i]);
            EXPECT_FALSE(a->filled);
            ASSERT_EQ(a->count, 4);
            // Each arch stands in the middle of its fifth of the depth, down to z = -0.01.
            const double y = y0 + (0.9 - 0.2 * arches) * d;
            const PointValue foot = Model(
                MakePoint(a->location.x + a->elems[1].end.x, a->location.y + a->elems[1].end.y), y);
            EXPECT_NEAR(foot.x, x0 + 0.005, kSame);
            EXPECT_NEAR(foot.y, -0.01, kSame);
            const PointValue far = Model(
                MakePoint(a->location.x + a->elems[3].end.x, a->location.y + a->elems[3].end.y), y);
            EXPECT_NEAR(far.x, x0 + w - 0.005, kSame);
            EXPECT_NEAR(far.y, -h + 0.005, kSame);
            ++arches;
        }
        EXPECT_EQ(arches, 5);
        const std::vector<Quad> q = Quads(g);
        ExpectBar(&q[0], x0 + 0.11, y0, -0.004, 0.004, d, 0.004, "rod on line A");
        ExpectBar(&q[9], x0 + 0.042, y0, -h + 0.005, 0.004, 0.004, 0.033, "post on line B");
        ExpectBar(&q[15], x0 + w - 0.005, y0 + 0.005, -h, 0.005, d - 0.01, 0.005, "rim side");
        ExpectBar(&q[q.size() - 3], x0, y0 + d - 0.005, -h, w, 0.005, 0.005, "high-y rim");
        DeleteGraph(g);
    }
}

TEST_F(Q5GableAcc, TheTowelShelfsBowsRunOn25PointArcs)
{
    const rgb c = MakeRgb(1, 2, 3);
    struct Case {
        double w, d;
        int32_t left;
        double apex;  // the bow's far end in x
    } const cases[] = {
        {0.1, 0.356, 1, 0.121},
        {0.1, 0.356, 0, -0.1171},
        // Deeper than the bow spans: a half circle, no NaN.
        {0.1, 0.5, 1, 0.121},
        {0.1, 0.468, 0, -0.1171},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(std::to_string(cs.d) + (cs.left ? " left" : " right"));
        Graph* g = DrawGableTowelShelf25D(cs.w, cs.d, 0.041, cs.left, c);
        EXPECT_TRUE(AtRest());
        const std::vector<const Graph*> top = Children(g);
        // The lower rail's group (fill and rail), two posts, the upper rail's group.
        ASSERT_EQ(top.size(), 4u);
        const int railFaces = cs.left ? 5 : 3;
        EXPECT_EQ(CountIn(top[0]), 1 + railFaces);
        EXPECT_EQ(CountIn(top[1]), 3);
        EXPECT_EQ(CountIn(top[3]), railFaces);
        // Every point is a number.
        for (const Quad& q : Quads(g))
            for (const PointValue& p : q.p) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        // The lower rail's outer side: its straight end, then its arc of 25 points, whose middle
        // is the bow's apex on the middle line of the depth (y = 0.1915).
        const auto* lower = static_cast<const GCollection*>(top[0]);
        const std::vector<const Graph*> faces = Children(Children(top[0])[1]);
        ASSERT_EQ(int(faces.size()), railFaces);
        const auto* outer = static_cast<const GPath*>(faces[cs.left ? 0 : 1]);
        ASSERT_GE(outer->count, 15);
        const double apex = lower->position.x + outer->location.x + outer->elems[14].end.x;
        EXPECT_NEAR(apex - k * 0.1915, cs.apex, 1e-9);
        const double apexY = lower->position.y + outer->location.y + outer->elems[14].end.y;
        EXPECT_NEAR(apexY - k * 0.1915, -0.001, 1e-9);
        DeleteGraph(g);
    }
    EXPECT_NEAR(GableTowelHalfAngle(0.356), std::asin(0.178 / 0.234), 1e-15);
    EXPECT_NEAR(GableTowelHalfAngle(0.468), kPi / 2, 1e-15);
    EXPECT_NEAR(GableTowelHalfAngle(0.9), kPi / 2, 1e-15);
    // A right-hand rail: the inner side, the outer side and the top face, each with its two arcs
    // of 25 points (the top's outer and inner edges), the straight ends beside them.
    Graph* rail = DrawTowelRailRight25D(0.234, 0.178, -0.001, 0.1, 0.356, 0.003, 0.234,
                                        kPi + GableTowelHalfAngle(0.356),
                                        kPi - GableTowelHalfAngle(0.356), c);
    const std::vector<const Graph*> sides = Children(rail);
    ASSERT_EQ(sides.size(), 3u);
    for (const Graph* f : sides)
        EXPECT_EQ(static_cast<const GPath*>(f)->count, 2 + 25 + 4 + 25 + 2 + 1) << "closed";
    DeleteGraph(rail);
}

TEST_F(Q5GableAcc, TheBasketsRingsAndCrossWires)
{
    const rgb c = MakeRgb(1, 2, 3);
    for (const double w : {0.25, 0.4})
        for (const int32_t left : {1, 0}) {
            SCOPED_TRACE(std::to_string(w) + (left ? " left" : " right"));
            const double X0 = left ? 0.021 : -w - 0.0171, Y0 = 0.014, d = 0.355;
            Graph* g = DrawGableBasket25D(w, d, 0.341, left, c);
            EXPECT_TRUE(AtRest());
            const std::vector<const Graph*> parts = Children(g);
            ASSERT_EQ(parts.size(), 3u);
            EXPECT_EQ(parts[0]->id, &DravikGid::BackSide);
            EXPECT_EQ(parts[1]->id, &DravikGid::CenterSheet);
            EXPECT_EQ(parts[2]->id, &DravikGid::InFront);
            // Four rings of two bars behind, three cross wires, four rings of two bars in front.
            EXPECT_EQ(CountIn(parts[0]), 4 * 6);
            EXPECT_EQ(CountIn(parts[1]), 3);
            EXPECT_EQ(CountIn(parts[2]), 4 * 6);
            const double lengths[] = {0.211, 0.224, 0.237, 0.25};
            const double levels[] = {0.1712, 0.0642, -0.0428, -0.1498};
            const std::vector<Quad> back = Quads(parts[0]);
            for (int r = 0; r < 4; ++r) {
                const double x = left ? X0 : X0 + w - lengths[r];
                ExpectBar(&back[size_t(6 * r)], x, Y0, levels[r], lengths[r], 0.006, 0.006,
                          "ring back " + std::to_string(r));
            }
            // A cross wire: straight at the gable end, slanting at the far one.
            const auto* wire = static_cast<const GPath*>(Children(parts[1])[0]);
            ASSERT_EQ(wire->count, 4);
            const double y = Y0 + d / 4;
            auto at = [&](int i) {
                return Model(MakePoint(wire->location.x + wire->elems[i].end.x,
                                       wire->location.y + wire->elems[i].end.y),
                             y);
            };
            const double straight = left ? X0 + 0.006 : X0 + w - 0.006;
            EXPECT_NEAR(at(left ? 0 : 3).x, straight, kSame);
            EXPECT_NEAR(at(left ? 1 : 2).x, straight, kSame);
            EXPECT_NEAR(at(left ? 3 : 0).x, left ? X0 + w - 0.006 : X0 + 0.006, kSame);
            EXPECT_NEAR(at(left ? 2 : 1).x, left ? X0 + 0.205 : X0 + 0.045, kSame);
            EXPECT_NEAR(at(1).y, 0.1712, kSame);
            DeleteGraph(g);
        }
}

TEST_F(Q5GableAcc, TheLaundryFrameHasTwentyBarsAndTheBagsOutlineTellsIfItIsThere)
{
    const rgb c = MakeRgb(9, 8, 7);
    const double w = 0.4305, d = 0.355;
    struct Case {
        int32_t left;
        size_t bar;
        double x, y, z, dx, dy, dz;
    } const cases[] = {
        {1, 5, 0.021, 0.014, -0.043, 0.4305, 0.006, 0.006},
        {1, 4, 0.4455, 0.014, -0.037, 0.006, 0.006, 0.017},
        {1, 19, 0.18725, 0.369, -0.127, 0.098, 0.006, 0.006},
        {1, 12, 0.416, 0.357, -0.075, 0.006, 0.006, 0.056},
        {1, 6, 0.0415, 0.014, -0.084, 0.3895, 0.006, 0.006},
        {0, 5, -0.4476, 0.014, -0.043, 0.4305, 0.006, 0.006},
        {0, 4, -0.4476, 0.014, -0.037, 0.006, 0.006, 0.017},
        {0, 1, -0.18335, 0.008, -0.127, 0.006, 0.006, 0.09},
        {0, 7, -0.0436, 0.02, -0.043, 0.006, 0.343, 0.006},
    };
    for (const Case& cs : cases) {
        Graph* g = NewLaundryBasketFrameGraph(w, d, 0.104, cs.left, c);
        EXPECT_TRUE(AtRest());
        const std::vector<const Graph*> bars = Children(g);
        ASSERT_EQ(bars.size(), 20u);
        int faces = 0;
        for (const Graph* b : bars)
            for (const Graph* f : Children(b)) {
                const auto* p = static_cast<const GPath*>(f);
                EXPECT_TRUE(p->filled && (p->lineType & 0xffffff) == 4 && p->fillColor == c);
                EXPECT_EQ(p->count, 5) << "four corners, closed";
                ++faces;
            }
        EXPECT_EQ(faces, 60);
        const std::vector<Quad> q = Quads(g);
        ExpectBar(&q[3 * (cs.bar - 1)], cs.x, cs.y, cs.z, cs.dx, cs.dy, cs.dz,
                  "bar " + std::to_string(cs.bar) + (cs.left ? " left" : " right"));
        // Only the positions depend on the sizes, never the height.
        Graph* taller = NewLaundryBasketFrameGraph(w, d, 0.3, cs.left, c);
        const std::vector<Quad> q2 = Quads(taller);
        for (size_t i = 0; i < q.size(); ++i) ExpectQuad(q2[i], q[i], "height");
        DeleteGraph(taller);
        DeleteGraph(g);
    }
    // The bag: the same box with the bag (line type 4) and without it (line type 2).
    for (const int32_t bag : {1, 0}) {
        Graph* g = NewLaundryBagGraph(w, d, 0.104, 1, bag);
        const std::vector<Quad> q = Quads(g);
        ASSERT_EQ(q.size(), 3u);
        ExpectBar(q.data(), 0.0415, 0.014, -0.037, 0.3895, 0.349, 0.5025, "bag");
        for (const Graph* f : Children(Children(g)[0]))
            EXPECT_EQ(static_cast<const GPath*>(f)->lineType & 0xffffff, bag ? 4u : 2u);
        DeleteGraph(g);
    }
}

TEST_F(Q5GableAcc, TheHoopsSixBarsOnEitherSide)
{
    const rgb c = MakeRgb(1, 1, 1);
    struct Case {
        int32_t left;
        EnumSym edge;
        size_t bar;
        double x, y, z, dx, dy, dz;
    } const cases[] = {
        {1, &DravikGid::LeftEdge, 1, 0.0113, 0.007, -0.037, 0.0058, 0.369, 0.0058},
        {1, &DravikGid::LeftEdge, 3, -0.0029, 0.3702, -0.037, 0.0142, 0.0058, 0.0058},
        {1, &DravikGid::LeftEdge, 5, -0.0029, 0.007, -0.0058, 0.0142, 0.0058, 0.0058},
        {0, &DravikGid::RightEdge, 1, -0.0113, 0.007, -0.037, 0.0142, 0.0058, 0.0058},
        {0, &DravikGid::RightEdge, 3, -0.0171, 0.007, -0.037, 0.0058, 0.369, 0.0058},
        {0, &DravikGid::RightEdge, 6, -0.0171, 0.007, -0.0058, 0.0058, 0.369, 0.0058},
    };
    for (const Case& cs : cases) {
        Graph* g = DrawGableHoop25D(cs.left, c);
        EXPECT_TRUE(AtRest());
        const std::vector<const Graph*> top = Children(g);
        ASSERT_EQ(top.size(), 1u);
        EXPECT_EQ(top[0]->id, cs.edge);
        EXPECT_EQ(Children(top[0]).size(), 6u);
        const std::vector<Quad> q = Quads(g);
        ASSERT_EQ(q.size(), 18u);
        ExpectBar(&q[3 * (cs.bar - 1)], cs.x, cs.y, cs.z, cs.dx, cs.dy, cs.dz,
                  "hoop bar " + std::to_string(cs.bar));
        DeleteGraph(g);
    }
    // Its size takes no part: a hoop made wider draws the same.
    Snapper* hoop = New("GableHoop");
    ASSERT_NE(hoop, nullptr);
    ReshapeObj(hoop);
    const std::vector<Quad> before = Quads(GetObjGraph(hoop));
    PutRealProp(hoop, &zcs::width, 0.4);
    PutRealProp(hoop, &zcs::depth, 0.6);
    ReshapeObj(hoop);
    const std::vector<Quad> after = Quads(GetObjGraph(hoop));
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) ExpectQuad(after[i], before[i], "resized hoop");
}

// A drawing that unwinds in the middle of a face leaves the shared projection at rest: the next
// drawing is not shifted.
Graph* UnwindingDrawing(double, double, double, int32_t, rgb)
{
    SetProjectionOffset(GetProjectionContext(), 3, 2, 1);
    SetProjectionRotation(GetProjectionContext(), 0.5, 0.2, 0.1);
    throw ZrUnwind(1, nullptr);
}

TEST_F(Q5GableAcc, AnUnwindInsideADrawingLeavesTheProjectionAtRest)
{
    Snapper* shelf = New("GableShelf");
    ASSERT_NE(shelf, nullptr);
    try {
        Graph* g = MakeGableAccGraph(shelf, &UnwindingDrawing);
        DeleteGraph(g);
        ADD_FAILURE() << "no unwind";
    } catch (const ZrUnwind&) {
    }
    EXPECT_TRUE(AtRest());
    // And a builder started on a context left turned draws as from rest.
    Graph* rest = DrawGableShelf25D(0.148, 0.356, 0.041, 1, 0);
    SetProjectionOffset(GetProjectionContext(), 1, 1, 1);
    Graph* after = DrawGableShelf25D(0.148, 0.356, 0.041, 1, 0);
    const std::vector<Quad> a = Quads(rest), b = Quads(after);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ExpectQuad(b[i], a[i], "after a left-over offset");
    DeleteGraph(rest);
    DeleteGraph(after);
}

// The snaps: made from nothing for the class, reshaped in place for an accessory.
TEST_F(Q5GableAcc, TheGableSnapsHangAtTheOriginWithTheirChecksAtTheirDiff)
{
    // The class's: 0.05 each way, the left side.
    Snap* made = MakeGableAccessorySnaps(nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->next, nullptr);
    ASSERT_NE(made->next->next, nullptr);
    EXPECT_EQ(made->next->next->next, nullptr);
    EXPECT_NEAR(made->p.x, 0, kSame);
    const PointValue marker = MakePointFromFloats(made->drawP);
    EXPECT_NEAR(marker.x, 0.025 + k * 0.05, 1e-6);
    EXPECT_NEAR(marker.y, k * 0.05, 1e-6);
    EXPECT_NEAR(made->next->p.x, -k * 0.2205, kSame);
    EXPECT_NEAR(made->next->p.y, 0.05 - k * 0.2205, kSame);
    EXPECT_NEAR(made->next->next->p.x, k * 0.2205, kSame);
    FreeSnaps(made);
    EXPECT_TRUE(AtRest());

    struct Case {
        const char* klass;
        int32_t left;
        double diff;  // -1: none set
        double width, depth, height;
    } const cases[] = {
        {"GableShelf", 1, -1, 0.148, 0.356, 0.041},  {"GableShelf", 0, 0.3, 0.148, 0.356, 0.041},
        {"GableCDShelf", 1, 0, 0.151, 0.355, 0.042}, {"GableBasket", 0, -1, 0.3, 0.4, 0.341},
        {"GableHoop", 1, 0.3, 0.148, 0.356, 0.041},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.klass) + " " + std::to_string(c.diff));
        Snapper* obj = New(c.klass);
        ASSERT_NE(obj, nullptr);
        Snap* first = FindSnap(obj, &zn::left);
        Snap* second = FindSnap(obj, &zn::left2);
        Snap* third = FindSnap(obj, &zn::none);
        ASSERT_TRUE(first && second && third);
        PutProp(obj, &zp::IsLeft, c.left);
        PutRealProp(obj, &zcs::width, c.width);
        PutRealProp(obj, &zcs::depth, c.depth);
        if (c.diff >= 0) PutRealProp(obj, &DravikQ5Prop::VertAccSnapDiff, c.diff);
        ReshapeObj(obj);
        EXPECT_TRUE(AtRest());
        // The same three snaps, moved.
        EXPECT_EQ(FindSnap(obj, &zn::left), first);
        EXPECT_EQ(FindSnap(obj, &zn::left2), second);
        EXPECT_EQ(FindSnap(obj, &zn::none), third);
        const double e = c.diff >= 0 ? c.diff : 0.2205, h = Real(obj, &zcs::height);
        EXPECT_NEAR(second->p.x, -k * e, kSame);
        EXPECT_NEAR(second->p.y, h - k * e, kSame);
        EXPECT_NEAR(third->p.x, k * e, kSame);
        EXPECT_NEAR(third->p.y, h + k * e, kSame);
        const PointValue m = MakePointFromFloats(first->drawP);
        const double mx = (c.left ? c.width / 2 : -c.width / 2) + k * c.depth;
        EXPECT_NEAR(m.x, mx, 1e-6);
        // The four gable line types on the hanging snap, whatever the depth.
        std::vector<EnumSym> types;
        for (const SnapTypeNode* t = first->types; t; t = t->next) types.push_back(t->type);
        EXPECT_EQ(types,
                  (std::vector<EnumSym> {&DravikSnap::Q5ShelfLineV, &DravikSnap::Q5ShelfLineVR,
                                         &DravikSnap::Q5ShelfLineV2, &DravikSnap::Q5ShelfLineVR2}));
        // The hoop's first snap takes no part and shows no marker; the checks never do.
        const bool hoop = IsGableHoop(obj);
        EXPECT_EQ(IsSnapShown(first) != 0, !hoop);
        EXPECT_EQ((first->flags & kSnapShowSymbol) != 0, !hoop);
        EXPECT_EQ(GetSnapClassGroup(first), &zg::left);
        for (Snap* s : {second, third}) {
            EXPECT_FALSE(IsSnapShown(s));
            EXPECT_EQ(GetSnapClassGroup(s), &DravikZgroup::lineCheck);
        }
    }
}

TEST_F(Q5GableAcc, TheCDLineLiesInTheBodyAndTheCentreAtHalfTheWidth)
{
    struct Case {
        const char* klass;
        int32_t left;
        double w, d, line;
    } const cases[] = {
        {"GableCDShelf", 1, 0.151, 0.355, 0.021 + 0.0755},
        {"GableCDShelf", 0, 0.151, 0.355, -0.0755 - 0.0171},
        {"GableBasket", 1, 0.25, 0.355, 0.125},
        {"GableBasket", 0, 0.3, 0.4, -0.15 - 0.0171},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.klass) + (c.left ? " left" : " right"));
        Snapper* obj = New(c.klass);
        Attach* centre = FindAttach(obj, &zn::center);
        Attach* line = FindAttach(obj, &DravikZname::CDLine4);
        ASSERT_TRUE(centre && line);
        PutProp(obj, &zp::IsLeft, c.left);
        PutRealProp(obj, &zcs::width, c.w);
        PutRealProp(obj, &zcs::depth, c.d);
        ReshapeObj(obj);
        EXPECT_EQ(FindAttach(obj, &zn::center), centre);
        EXPECT_EQ(FindAttach(obj, &DravikZname::CDLine4), line);
        EXPECT_NEAR(GetAttachPointPos(centre).x, c.w / 2, kSame);
        EXPECT_EQ(GetAttachZGroup(centre), &DravikZgroup::horizontal);
        const LineValue ends = GetAttachLineData(line);
        EXPECT_NEAR(ends.p1.x, c.line, kSame);
        EXPECT_NEAR(ends.p2.x, c.line + k * c.d, kSame);
        EXPECT_NEAR(ends.p2.y, k * c.d, kSame);
        EXPECT_EQ(GetAttachSnapType(line), &DravikSnap::CompactDisc25D);
        EXPECT_NEAR(GetAttachLineStep(line), 0.019, kSame);
    }
    // The class's line, made without an accessory.
    Attach* made = MakeGableCDShelfAttaches(nullptr, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(GetAttachPointPos(made).x, 0.025, kSame);
    EXPECT_NEAR(GetAttachLineData(made->next).p1.x, 0.046, kSame);
    DeleteAttaches(made);
    // The members without attach points keep none.
    for (const char* name : {"GableShelf", "GableTowelShelf", "GableLaundryBasket", "GableHoop"}) {
        Snapper* obj = New(name);
        ReshapeObj(obj);
        EXPECT_EQ(GetObjAttaches(obj), nullptr) << name;
    }
}

}  // namespace

namespace {

TEST_F(Q5GableAcc, ASectionOfAQuarterMetreRefusesThemAndTheSideFollowsThePointer)
{
    struct Case {
        double depth;
        EnumSym line;
        double dx;
        int32_t hangs, left;
    } const cases[] = {
        {0.25, &DravikZname::LeftVert, 0.2, 0, 0},
        {0.25 + 5e-11, &DravikZname::RightVert, -0.2, 0, 0},
        {0.25 + 2e-10, &DravikZname::LeftVert, 0.2, 1, 1},
        {0.383, &DravikZname::LeftVert, -0.2, 1, 0},
        {0.3831, &DravikZname::RightVert, 0.2, 1, 1},
        {0.52, &DravikZname::RightVert, -0.2, 1, 0},
        {0.6, &DravikZname::LeftVert, 0.2, 1, 1},
    };
    double x = 0;
    for (const char* name : kMembers) {
        Refusals record(Class(name));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(c.depth));
            Snapper* bay = Section(x += 3, 0.85, c.depth);
            Attach* line = Line(bay, c.line);
            Snapper* obj = InView(New(name));
            ReshapeObj(obj);
            record.refused.clear();
            const double y = GetAttachLineGlobal(line).p1.y - 1;
            EXPECT_EQ(Offer(obj, line, y, c.dx), c.hangs);
            EXPECT_EQ(record.refused.size(), c.hangs ? 0u : 1u);
            if (!c.hangs) continue;
            EXPECT_EQ(GetPropOrNil(obj, &zp::IsLeft), c.left);
            // Drawn to the side it took: its body right of the line for IsLeft, else left of it
            // (the oblique view shifts its back by less than 0.01, its middle by 0.09).
            const RectValue box = GetGraphBounds(GetObjGraph(obj));
            EXPECT_EQ(box.x > 0, c.left != 0);
            EXPECT_EQ(box.x < 0, c.left == 0);
        }
    }
}

TEST_F(Q5GableAcc, EachGetsOneHoopOnItsSideAndTheHoopsDrawingFollows)
{
    double x = 0;
    for (const char* name : kMembers)
        for (const double dx : {0.2, -0.2}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(dx));
            const size_t before = Hoops().size();
            Snapper* bay = Section(x += 3, 0.85, 0.383);
            Attach* line = Line(bay, &DravikZname::LeftVert);
            Snapper* obj = InView(New(name));
            ASSERT_EQ(Offer(obj, line, GetAttachLineGlobal(line).p1.y - 1, dx), 1);
            auto* hoop = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &DravikProp::GableHoop));
            ASSERT_NE(hoop, nullptr);
            EXPECT_EQ(Hoops().size(), before + 1);
            const int32_t left = dx > 0 ? 1 : 0;
            EXPECT_EQ(GetPropOrNil(hoop, &zp::IsLeft), left);
            EXPECT_EQ(GetPropOrNil(hoop, &DravikProp::BlockVerticalLines), left ? 4 : 5);
            // On the same line at the accessory's hanging point, drawn on its side.
            EXPECT_EQ(GetSnapNameConnect(hoop, &zn::left), line->obj);
            const PointValue a = GetSnapGlobalPos(obj, &zn::left);
            const PointValue h = GetSnapGlobalPos(hoop, &zn::left);
            EXPECT_NEAR(a.x, h.x, 1e-9);
            EXPECT_NEAR(a.y, h.y, 1e-9);
            EXPECT_EQ(Children(Children(GetObjGraph(hoop))[0])[0]->id,
                      left ? &DravikGid::LeftEdge : &DravikGid::RightEdge);
            // A second connection while the first is linked puts in no other.
            SlotOf<void (*)(Snapper*, Snapper*)>(obj, kStdConnected)(obj, line->obj);
            EXPECT_EQ(Hoops().size(), before + 1);
            EXPECT_EQ(GetPropOrNil(obj, &DravikProp::GableHoop), reinterpret_cast<intptr_t>(hoop));
            // The hoop needs none and gets none.
            DravikQ5AutoInsertGableHoop(hoop);
            EXPECT_EQ(GetPropOrNil(hoop, &DravikProp::GableHoop), 0);
        }
}

TEST_F(Q5GableAcc, KeysByFinishTheirRowsMergeAndTheRoomCounts)
{
    Snapper* owner = Section(3, 0.85, 0.383);
    Snapper* a = New("GableShelf");
    Snapper* b = New("GableShelf");
    Snapper* clear = New("GableShelf");
    DravikQ5PutStdColor(clear, &DravikProp::FrameColor, "Clear");
    // Two of one kind add up; a key of another finish on the same article and sort order too.
    EXPECT_EQ(Lines({a, b}, owner), (std::map<std::string, double> {{"453.015.31", 2}}));
    EXPECT_EQ(Lines({a, b, clear}, owner), (std::map<std::string, double> {{"453.015.31", 3}}));
    const std::map<std::string, double> each {
        {"453.015.31", 1}, {"453.115.31", 1}, {"453.325.31", 1}, {"453.443.31", 1}};
    std::vector<Snapper*> all;
    for (const char* name : kMembers) all.push_back(New(name));
    // The towel rail has no row here: it adds nothing, the others one line each.
    EXPECT_EQ(Lines(all, owner), each);
    EXPECT_TRUE(Lines({all[2]}, owner).empty());
    // A finish without a row adds nothing either.
    Snapper* white = New("GableBasket");
    DravikQ5PutStdColor(white, &DravikProp::FrameColor, "White");
    EXPECT_TRUE(Lines({white}, owner).empty());
    // The hoop sells with its accessory: no line of its own.
    Snapper* hoop = New("GableHoop");
    auto parts = SlotOf<void (*)(Snapper*, Snapper*, ItemList*)>(hoop, kSlotGetRefParts);
    if (parts) {
        EXPECT_TRUE(Lines({hoop}, owner).empty());
    }
    // The owner's room: none counts once, a room of three three times (each line is its amount
    // times the room's), a room gone once.
    double quantity = 0;
    EXPECT_EQ(Lines({a}, owner, &quantity).size(), 1u);
    EXPECT_EQ(quantity, 1);
    Snapper* room = InView(New("GableHoop", 10, 10));
    PutProp(room, &StdCommonProp::UseRoomQuantity, 1);
    PutProp(room, &StdCommonProp::RoomQuantity, 3);
    PutObjProp(owner, &zp::Room, room);
    EXPECT_EQ(Lines({a, b}, owner, &quantity), (std::map<std::string, double> {{"453.015.31", 6}}));
    EXPECT_EQ(quantity, 3);
    DeleteSnapper(room);
    Lines({a}, owner, &quantity);
    EXPECT_EQ(quantity, 1);
}

}  // namespace

namespace {

// The plan graph's rectangles (or the towel rail's path) by their extents.
std::vector<RectValue> Pieces(const Graph* g)
{
    std::vector<RectValue> out;
    for (const Graph* c : Children(g)) out.push_back(GetGraphBounds(c));
    return out;
}
// Plan rectangles keep their corners as floats.
void ExpectRect(const RectValue& got, double x, double y, double w, double h,
                const std::string& what)
{
    EXPECT_NEAR(got.x, x, 1e-6) << what;
    EXPECT_NEAR(got.y, y, 1e-6) << what;
    EXPECT_NEAR(got.width, w, 1e-6) << what;
    EXPECT_NEAR(got.height, h, 1e-6) << what;
}

TEST_F(Q5GableAcc, ThePlanRimLiesBesideTheGableLineOnTheSideTaken)
{
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    for (const char* name : {"GableShelf", "GableCDShelf", "GableBasket", "GableLaundryBasket"})
        for (const int32_t left : {1, 0}) {
            SCOPED_TRACE(std::string(name) + (left ? " left" : " right"));
            Snapper* obj = New(name);
            PutProp(obj, &zp::IsLeft, left);
            const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
            Graph* g = MakeGableAccessoryPlanGraph(obj);
            const std::vector<RectValue> r = Pieces(g);
            ASSERT_EQ(r.size(), 2u);
            // Hung nowhere: at the anchor (0, 0); the inner one flush with the gable line.
            ExpectRect(r[0], left ? 0 : -w, -d / 2, w, d, "outer");
            ExpectRect(r[1], left ? 0 : -w + 0.006, -d / 2 + 0.006, w - 0.006, d - 0.012, "inner");
            const std::vector<const Graph*> parts = Children(g);
            EXPECT_EQ(*GetGraphFillColorOf(const_cast<Graph*>(parts[0])), chrome);
            DeleteGraph(g);
        }
    // The towel rail's D: its straight edge on the line, its bow reaching the width.
    for (const int32_t left : {1, 0}) {
        Snapper* towel = New("GableTowelShelf");
        PutProp(towel, &zp::IsLeft, left);
        Graph* g = MakeGableTowelShelfPlanGraph(towel);
        const std::vector<RectValue> r = Pieces(g);
        ASSERT_EQ(r.size(), 1u);
        ExpectRect(r[0], left ? 0 : -0.1, -0.178, 0.1, 0.356, left ? "towel left" : "towel right");
        DeleteGraph(g);
    }
}

TEST_F(Q5GableAcc, TheRimFollowsWhereTheAccessoryHangsNow)
{
    Snapper* bay = Section(3, 0.85, 0.383);
    Attach* line = Line(bay, &DravikZname::LeftVert);
    Snapper* shelf = InView(New("GableShelf"));
    ReshapeObj(shelf);
    const double y = GetAttachLineGlobal(line).p1.y - 1;
    ASSERT_EQ(Offer(shelf, line, y, 0.2), 1);
    auto plan = [&] { return reinterpret_cast<Graph*>(GetPropOrNil(shelf, &DravikProp::Extra2d)); };
    Graph* first = plan();
    ASSERT_NE(first, nullptr) << "made when it was joined";
    EXPECT_GE(GetGraphBounds(first).x, -1e-9);
    // An update with nothing changed keeps it.
    CallObjSlot(shelf, kStdUpdateStateChange);
    EXPECT_EQ(plan(), first);
    // Taken to the line's other side: the rim is made again, mirrored.
    BreakSnapNameConnect(shelf, &zn::left);
    ASSERT_EQ(Offer(shelf, line, y, -0.2), 1);
    ASSERT_EQ(GetPropOrNil(shelf, &zp::IsLeft), 0);
    Graph* second = plan();
    ASSERT_NE(second, nullptr);
    const RectValue r = GetGraphBounds(second);
    EXPECT_NEAR(r.x + r.width, 0, 1e-6);
    EXPECT_NEAR(r.width, 0.148, 1e-6);
}

}  // namespace

namespace {

// The series' own elevation section on a bay: the plan rim's anchor is its gable line's plan point.
TEST_F(Q5GableAcc, OnTheSeriesSectionTheRimStandsAtItsGablesPlanPoint)
{
    struct Case {
        double depth;
        EnumSym line;
        double dx;
        double ax, ay;  // the anchor, from the width 0.85
    } const cases[] = {
        {0.383, &DravikZname::LeftVert, 0.2, -0.425, 0.1915},
        {0.383, &DravikZname::RightVert, -0.2, 0.425, 0.1915},
        {0.6, &DravikZname::LeftVert, 0.2, -0.425, 0.3 - 0.1085},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " " + std::to_string(c.dx));
        Snapper* plan = Bay(x += 3, 0.85, c.depth);
        Snapper* elev = New(c.depth > 0.5 ? "Q5Shelf_25D_60" : "Q5Shelf_25D_38", x, 5);
        ASSERT_NE(elev, nullptr);
        PutObjProp(elev, &zp::ref0, plan);
        PutObjProp(plan, &zp::ref, elev);
        InView(plan);
        InView(elev);
        ReshapeObj(elev);
        Attach* line = FindAttach(elev, c.line);
        ASSERT_NE(line, nullptr);
        Snapper* shelf = InView(New("GableShelf"));
        ReshapeObj(shelf);
        const LineValue ends = GetAttachLineGlobal(line);
        ASSERT_EQ(Offer(shelf, line, (ends.p1.y + ends.p2.y) / 2, c.dx), 1);
        const PointValue at = DravikQ5GableAccPlanPos(shelf);
        EXPECT_NEAR(at.x, c.ax, 1e-9);
        EXPECT_NEAR(at.y, c.ay, 1e-9);
        auto* rim = reinterpret_cast<Graph*>(GetPropOrNil(shelf, &DravikProp::Extra2d));
        ASSERT_NE(rim, nullptr);
        const std::vector<RectValue> r = Pieces(rim);
        ASSERT_EQ(r.size(), 2u);
        ExpectRect(r[0], c.dx > 0 ? c.ax : c.ax - 0.148, c.ay - 0.178, 0.148, 0.356, "outer");
    }
}

}  // namespace

namespace {

// A CD of the test: its own layering answers 5 beyond the number it is given.
std::vector<std::pair<Snapper*, int32_t>> gNumbered;
int32_t CDStackLayer2(Snapper* obj, int32_t n)
{
    gNumbered.push_back({obj, n});
    return n + 5;
}

TEST_F(Q5GableAcc, CDsStandOnTheLineAndAreDrawnBetweenTheShelfsHalves)
{
    SnapperClass* cdClass =
        NewSnapperClass("DravikQ5", "TestCD", Class("GableAcc"), nullptr, nullptr);
    SnapClass* snaps = Pattern("DravikQ5", "TestCD");
    PutClassSnaps(cdClass,
                  NewSnapXY("DravikQ5", snaps, nullptr, 0, 0, kPi / 2, &DravikSnap::CompactDisc25D,
                            &zn::left),
                  0.1, nullptr);
    SetStdSlot(cdClass, kSlotUpdateStackLayer2, &CDStackLayer2);
    Snapper* bay = Section(3, 0.85, 0.383);
    Attach* gable = Line(bay, &DravikZname::LeftVert);
    Snapper* shelf = InView(New("GableCDShelf"));
    ReshapeObj(shelf);
    ASSERT_EQ(Offer(shelf, gable, GetAttachLineGlobal(gable).p1.y - 1, 0.2), 1);
    Attach* line = FindAttach(shelf, &DravikZname::CDLine4);
    ASSERT_NE(line, nullptr);
    // Three CDs, two steps of 19 mm apart along the line, the middle one hidden.
    const LineValue ends = GetAttachLineGlobal(line);
    std::vector<Snapper*> cds;
    for (int i = 0; i < 3; ++i) {
        const double f = (1 + 2 * i) * 0.019 / 0.355;
        Snapper* cd = InView(Make(cdClass, ends.p1.x + f * (ends.p2.x - ends.p1.x),
                                  ends.p1.y + f * (ends.p2.y - ends.p1.y)));
        ConnectSnap(cd, shelf, FindSnap(cd, &zn::left), GetAttachZGroup(line));
        cds.push_back(cd);
    }
    PutProp(cds[1], &zp::Hidden, 1);
    PutObjLayer2(cds[1], 77);
    // What GableAcc numbers (the shelf and its hoop) comes first.
    const int32_t n = ClassSlot<int32_t (*)(Snapper*, int32_t)>("DravikQ5", "GableAcc",
                                                                kSlotUpdateStackLayer2)(shelf, 10);
    gNumbered.clear();
    const int32_t next = GableCDShelfUpdateStackLayer2(shelf, 10);
    ASSERT_EQ(gNumbered.size(), 2u);
    EXPECT_EQ(FindGraphById(GetObjGraph(shelf), &DravikGid::RightSheet)->layer2, n + 1);
    EXPECT_EQ(gNumbered[0].first, cds[0]);
    EXPECT_EQ(GetObjLayer2(cds[0]), n + 2);
    EXPECT_EQ(gNumbered[0].second, n + 3);
    EXPECT_EQ(GetObjLayer2(cds[1]), 77) << "a hidden CD keeps its number";
    const int32_t r1 = n + 3 + 5;
    EXPECT_EQ(gNumbered[1].first, cds[2]);
    EXPECT_EQ(GetObjLayer2(cds[2]), r1);
    EXPECT_EQ(gNumbered[1].second, r1 + 1);
    const int32_t r3 = r1 + 1 + 5;
    EXPECT_EQ(FindGraphById(GetObjGraph(shelf), &DravikGid::LeftSheet)->layer2, r3);
    EXPECT_EQ(next, r3 + 2);
    // The sheets' numbers are listed among the shelf's layers.
    auto* layers = static_cast<seq*>(GetObjPropOrNil(shelf, &zp::GraphLayers2));
    ASSERT_NE(layers, nullptr);
    EXPECT_TRUE(IsInSeq(layers, n + 1) && IsInSeq(layers, r3));
    // A CD on the shelf is placed in the middle of the body's width, 5 mm up.
    double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    GableCDShelfGetRef3DPos(shelf, nullptr, &x0, &y0, &z0);
    GableCDShelfGetRef3DPos(shelf, cds[0], &x1, &y1, &z1);
    EXPECT_NEAR(x1 - x0, 0.151 / 2 + 0.02 - 0.0029 - 0.0025, 1e-12);
    EXPECT_NEAR(y1 - y0, 0.355 / 2 - 0.01, 1e-12);
    EXPECT_NEAR(z1 - z0, -0.005, 1e-12);
}

}  // namespace

namespace {

TEST_F(Q5GableAcc, BothBasketsOfferTheBagEntryCheckedAsTheyHaveTheBag)
{
    for (const char* name : {"GableBasket", "GableLaundryBasket"})
        for (const int32_t bag : {0, 1}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(bag));
            Snapper* obj = New(name);
            PutProp(obj, &DravikProp::HasBag, bag);
            pseq* items = NewPSeq(4);
            SlotOf<intptr_t (*)(Snapper*, pseq*, PointValue)>(obj, kStdGetContextMenu)(
                obj, items, MakePoint(0, 0));
            ASSERT_EQ(items->last - items->first + 1, 2);
            auto* separator = static_cast<ZrMenuItem*>(items->cells[items->first]);
            auto* entry = static_cast<ZrMenuItem*>(items->cells[items->last]);
            EXPECT_EQ(separator->label, "_separator");
            EXPECT_EQ(entry->name, "HasBagMenuItem");
            EXPECT_EQ(entry->checked, bag);
            EXPECT_EQ(entry->enabled, 1);
            EXPECT_EQ(entry->callback, &ToggleHasBag);
            for (int i = items->first; i <= items->last; ++i)
                ZrFreeMenuItem(static_cast<ZrMenuItem*>(items->cells[i]));
            DeleteSeq(items);
        }
    // The others have no context menu of their own.
    for (const char* name : {"GableShelf", "GableCDShelf", "GableTowelShelf", "GableHoop"})
        EXPECT_EQ(ClassSlots(Class(name))[kStdGetContextMenu],
                  ClassSlots(Class("GableAcc"))[kStdGetContextMenu])
            << name;
    // Without a selected object the switch changes nothing.
    Snapper* laundry = New("GableLaundryBasket");
    ToggleHasBag();
    EXPECT_EQ(GetPropOrNil(laundry, &DravikProp::HasBag), 1);
    // The laundry basket's bag outline follows the property; its second graph does not.
    for (const int32_t bag : {1, 0}) {
        PutProp(laundry, &DravikProp::HasBag, bag);
        ReshapeObj(laundry);
        const std::vector<const Graph*> parts = Children(GetObjGraph(laundry));
        ASSERT_EQ(parts.size(), 2u);
        for (const Graph* f : Children(Children(parts[1])[0]))
            EXPECT_EQ(static_cast<const GPath*>(f)->lineType & 0xffffff, bag ? 4u : 2u);
        const std::vector<Quad> second = Quads(laundry->graph2);
        ASSERT_EQ(second.size(), 6u);
        ExpectBar(&second[3], 0.0415, 0.014, -0.037, 0.3895, 0.349, 0.4575, "second graph's bag");
        ExpectBar(&second[0], 0.021, 0.014, -0.037 - 0.052, 0.4305, 0.355, 0.052, "frame's box");
    }
}

TEST_F(Q5GableAcc, BodiesAreTheBarsWhereTheElevationDrawsThem)
{
    ResetSceneKit();
    // The extents of the bars (the towel rail's bows and the basket's slanting wires are made of
    // straight pieces, whose corners stand out by a little).
    struct Case {
        const char* klass;
        int32_t bag;
        float size[3];
        double tolerance;
    } const cases[] = {
        {"GableShelf", 0, {0.148f, 0.356f, 0.041f}, 2e-4},
        {"GableCDShelf", 0, {0.151f, 0.355f, 0.042f}, 2e-4},
        {"GableTowelShelf", 0, {0.1f, 0.356f, 0.04f}, 1.2e-3},
        {"GableBasket", 0, {0.25f, 0.355f, 0.327f}, 5e-4},
        {"GableLaundryBasket", 1, {0.4305f, 0.367f, 0.5925f}, 2e-4},
        {"GableLaundryBasket", 0, {0.4305f, 0.367f, 0.108f}, 2e-4},
    };
    double x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.klass) + " " + std::to_string(c.bag));
        float lo[2][3], hi[2][3];
        for (const int32_t side : {1, 0}) {
            Snapper* bay = Section(x += 3, 0.85, 0.383);
            Attach* line = Line(bay, &DravikZname::LeftVert);
            Snapper* obj = InView(New(c.klass));
            PutProp(obj, &DravikProp::HasBag, c.bag);
            ReshapeObj(obj);
            EXPECT_EQ(SlotOf<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 3), 0)
                << "hangs nowhere yet";
            ASSERT_EQ(Offer(obj, line, GetAttachLineGlobal(line).p1.y - 1, side ? 0.2 : -0.2), 1);
            const intptr_t body = SlotOf<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 3);
            ASSERT_NE(body, 0);
            GetPrimBounds3D(static_cast<Obj3D>(body), lo[side], hi[side]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(hi[side][i] - lo[side][i], c.size[i], c.tolerance) << "axis " << i;
            // Its hoop has the six bars: 0.02 across, 0.369 along the gable, 0.037 high.
            auto* hoop = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &DravikProp::GableHoop));
            ASSERT_NE(hoop, nullptr);
            const intptr_t frame =
                SlotOf<intptr_t (*)(Snapper*, int32_t)>(hoop, kSlotGet3D)(hoop, 3);
            ASSERT_NE(frame, 0);
            float hl[3], hh[3];
            GetPrimBounds3D(static_cast<Obj3D>(frame), hl, hh);
            const float want[3] = {0.02f, 0.369f, 0.037f};
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(hh[i] - hl[i], want[i], 1e-4) << "hoop " << i;
        }
        // Mirrored to the other side of the line: the body's near edge 0.021 right of the line on
        // one side, 0.0171 left of it on the other, relative to its own section's place.
        EXPECT_NEAR(lo[1][0] - (lo[0][0] - 3), 0.021 + c.size[0] + 0.0171, 2e-4);
    }
    RemoveSceneKit();
}

}  // namespace

namespace {

// The elevations of each kind on both sides of a gable line (the laundry basket with and without
// its bag, then the hoop) drawn on a white canvas in rows of the side; compared with their
// reference by ImageMagick (q5_gableacc_pictures).
TEST_F(Q5GableAcc, ThePicturesOfEachKindOnBothSides)
{
    constexpr int kRow = 260;
    constexpr double kScale = 300;
    // Each kind in a column of its own width: the gable line 20 px in from the left for the left
    // side, 70 px in from the right for the right side (the view draws the depth to the right).
    const struct {
        const char* klass;
        int32_t bag;
        int width;
    } kinds[] = {{"GableShelf", 0, 150},         {"GableCDShelf", 0, 150},
                 {"GableTowelShelf", 0, 150},    {"GableBasket", 0, 200},
                 {"GableLaundryBasket", 1, 260}, {"GableLaundryBasket", 0, 260},
                 {"GableHoop", 0, 130}};
    int kW = 0;
    for (const auto& k : kinds) kW += k.width;
    const int kH = 2 * kRow;
    MemCanvas canvas(kW, kH);
    for (const int32_t left : {1, 0}) {
        int x = 0;
        for (const auto& k : kinds) {
            Snapper* obj = New(k.klass);
            ASSERT_NE(obj, nullptr);
            PutProp(obj, &zp::IsLeft, left);
            PutProp(obj, &DravikProp::HasBag, k.bag);
            ReshapeObj(obj);
            // The hanging point 50 px below the row's top.
            const PointValue at {(x + (left ? 20 : k.width - 70)) / kScale,
                                 ((left ? 0 : kRow) + 50) / kScale};
            DrawGraph(canvas.px, GetObjGraph(obj), MakePoint(0, 0), at, 0, kScale, 2, -1);
            x += k.width;
        }
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/gableacc25d.bmp"));
    // Each kind has ink in its own cell of both rows.
    for (int row = 0; row < 2; ++row) {
        int left = 0;
        for (const auto& k : kinds) {
            int inked = 0;
            for (int y = row * kRow; y < (row + 1) * kRow; ++y)
                for (int x = left; x < left + k.width; ++x)
                    inked += capture.pixels[size_t(y) * kW + size_t(x)] != 0xFFFFFF;
            EXPECT_GT(inked, 150) << "row " << row << " " << k.klass;
            left += k.width;
        }
    }
}

}  // namespace
