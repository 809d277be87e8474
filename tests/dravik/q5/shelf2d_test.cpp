// The plan sections of the series: the height rules of their joints, the width rules of the
// variants, the depths and their reference classes, a section placed in the drawing with its
// reference in the elevation row (also one typed in with another depth), runs sharing their
// gables and listing them, the joins a run refuses, and the stretch of the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/common.h"
#include "dravik/q5/corner.h"
#include "dravik/q5/init.h"
#include "kernel/basic/seq.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/ent/line.h"
#include "kernel/custom/dwgdirect/root.h"
#include "kernel/custom/dwgdirect/tables.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/dwg/dwgblock.h"
#include "std/common/dwg/layersnap.h"
#include "std/common/dwg/model.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/product_classes.h"
#include "tests/t3d/scenekit.h"

namespace {

fseq* Seq(std::initializer_list<double> values)
{
    fseq* s = NewFSeq(4);
    for (double v : values) AppendFSeq(s, v);
    return s;
}

TEST(Q5ShelfHeights, RoundingToTheTable)
{
    fseq* table = Seq({0.5, 1.0});
    fseq* empty = NewFSeq(2);
    const struct {
        const fseq* heights;
        double wanted, rounded;
    } cases[] = {
        {table, 0.1, 0.5}, {table, 0.75, 0.5}, {table, 0.76, 1.0},  {table, 1.6, 1.0},
        {table, 0.5, 0.5}, {empty, 0.8, 0.8},  {nullptr, 0.8, 0.8},
    };
    for (const auto& c : cases) {
        double h = c.wanted;
        DravikQ5RoundToHeights(&h, c.heights);
        EXPECT_DOUBLE_EQ(h, c.rounded) << c.wanted << (c.heights == table ? "" : " no table");
    }
    DeleteSeq(table);
    DeleteSeq(empty);
}

TEST(Q5ShelfHeights, RaisedToAHeightBothTablesHold)
{
    fseq* a = Seq({0.44, 1.172, 1.904});
    fseq* b = Seq({1.172, 2.087});
    fseq* none = NewFSeq(2);
    const struct {
        const fseq *first, *second;
        double height, raised;
    } cases[] = {
        {a, b, 0.5, 1.172}, {a, b, 1.172, 1.172}, {a, b, 1.5, 1.5},
        {a, b, 2.0, 2.0},   {b, a, 0.3, 1.172},   {a, none, 0.5, 0.5},
    };
    for (const auto& c : cases) {
        double h = c.height;
        DravikQ5RaiseToCommonHeight(&h, c.first, c.second);
        EXPECT_DOUBLE_EQ(h, c.raised) << c.height;
    }
    DeleteSeq(a);
    DeleteSeq(b);
    DeleteSeq(none);
}

TEST(Q5ShelfWidths, ExpandingShelfAndWallMountingWidths)
{
    const struct {
        double asked;
        int32_t group;
        double kept;
    } expanding[] = {{0.50, 1, 0.49}, {0.52, 1, 0.52}, {0.70, 1, 0.71}, {1.5, 1, 1.41},
                     {0.1, 1, 0.30},  {1.5, 2, 1.02},  {0.1, 2, 0.49},  {0.47, 1, 0.49}};
    for (const auto& c : expanding)
        EXPECT_NEAR(Q5ExpandingShelfLimitWidth(c.asked, c.group), c.kept, 1e-9)
            << c.asked << " group " << c.group;
    const struct {
        double asked, kept;
    } mounting[] = {{1.5, 1.24}, {0.3, 0.46}, {0.65, 0.65}, {1.24, 1.24}};
    for (const auto& c : mounting)
        EXPECT_DOUBLE_EQ(Q5SindorWallMountingLimitWidth(c.asked), c.kept) << c.asked;
}

TEST(Q5ShelfDepths, OtherDepthsBecomeTheMiddleOne)
{
    const struct {
        double depth, kept;
    } cases[] = {{0.4, 0.383}, {0.25, 0.25}, {0.383, 0.383}, {0.52, 0.52},
                 {0.6, 0.6},   {0.0, 0.383}, {0.38, 0.383}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Q5ShelfNormalDepth(c.depth), c.kept) << c.depth;
}

// A drawing on hidden windows with the product's base classes, the series' plan classes, a
// catalogue of the test's own and elevation classes named as the series names them.
class Q5ShelfTest : public CurDrawingTest {
protected:
    static constexpr const char* kCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 8)\n (TUPLES\n"
        "  (\"Q5 GableH117x38Chrome\" \"421.117.31\" \"Gable 38x117\" \"1102\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GableH117x52Chrome\" \"421.117.51\" \"Gable 52x117\" \"1103\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GableLightH117x38Chrome\" \"422.117.31\" \"Light upright 38x117\" \"1104\" 1 \"\" "
        "\"Q5\")\n"
        "  (\"Q5 WandW124\" \"425.124.00\" \"Wall upright 124\" \"1105\" 1 \"\" \"Q5\")\n"
        "  (\"WheelA\" \"430.000.01\" \"Wheel A\" \"1200\" 1 \"\" \"Q5\")\n"
        "  (\"ExpandingShelf\" \"440.000.01\" \"Expanding shelf\" \"1300\" 1 \"\" \"Q5\")\n"
        "  (\"Sindor Q5SindorWallMounting\" \"437.052.31\" \"Wall mounting\" \"1402\" 1 \"\" "
        "\"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE ShelfLookupTable)\n (SCHEMA ((STR key)\n (STR cchoice)\n (STR heightTable)\n"
        " (STR widthTable)))\n (SIZE 4)\n (TUPLES\n"
        "  (\"Chrome38\" \"\" \"Heights\" \"Widths\")\n"
        "  (\"Chrome52\" \"\" \"Heights\" \"Widths\")\n"
        "  (\"Wand\" \"\" \"WandHeights\" \"Widths\")))\n\n"
        "((TABLE Heights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"01\" \"H117\" 1172)\n  (\"02\" \"H190\" 1904)))\n\n"
        "((TABLE WandHeights)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 2)\n"
        " (TUPLES\n  (\"01\" \"W124\" 1240)\n  (\"02\" \"W200\" 2000)))\n\n"
        "((TABLE Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
        " (TUPLES\n  (\"01\" 46)))\n";

    void SetUp() override
    {
        CurDrawingTest::SetUp();
        SetUpProductClasses("DravikTestSeries");
        PutPkg("DravikQ5", NewPkg(NewPkgClass("DravikQ5", GetPkgClass("DravikMain"))));
        PutLazyPkgParent("DravikQ5", "DravikMain");
        const std::string db = (dir() / "catalogue.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        InitDravikQ5ShelfClass();
        InitQ5ShelfClass();
        InitQ5ExpandingShelfClass();
        InitQ5AntiGableClass();
        InitQ5SindorWallMountingClass();
        InitQ5Corner1Class();
        InitQ5Corner2Class();
        shelf_ = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf"));
        ref38_ = ElevClass("Q5Shelf_25D_38");
        Reports().clear();
    }
    void TearDown() override
    {
        EndAnyAnimation();
        ResetDrawingWindowState();
        ResetSelectState();
        FreeSnapperHooks();
        FreeRefTabs();
        FreeAllDbs();
        FreeDbBinding();
        CurDrawingTest::TearDown();
        FreeRsTables();
        DeleteItemClasses();
        FreePrefs();
    }

    // An elevation section 0.46 wide: its side snaps and spacing snaps, standing on its origin.
    SnapperClass* ElevClass(const char* name)
    {
        auto* klass = NewSnapperClass(
            "DravikQ5", name, static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik25D")),
            NewGRect(0, -1, 0.46, 1, nullptr), NewGRect(0, -1, 0.46, 1, nullptr));
        SnapClass* snaps = NewSnapClass("DravikQ5", (std::string(name) + "Snap").c_str(),
                                        static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
        Snap* left = NewSnapXY("DravikQ5", snaps, nullptr, 0, 0, kPi, &zt::NilSnap, &zn::left);
        Snap* right = NewSnapXY("DravikQ5", snaps, left, 0.46, 0, 0, &zt::NilSnap, &zn::right);
        Snap* ls =
            NewSnapXY("DravikQ5", snaps, right, -0.1, 0, kPi, &zt::NilSnap, &zn::LeftSpacing);
        NewSnapXY("DravikQ5", snaps, ls, 0.56, 0, 0, &zt::NilSnap, &zn::RightSpacing);
        PutClassSnaps(klass, left, 0.1, nullptr);
        return klass;
    }

    // A section of the class with the test's heights, chrome, reshaped, not yet in the drawing.
    Snapper* NewSection(SnapperClass* klass, double width = 0.46, double depth = 0.383)
    {
        Snapper* s = Make(klass ? klass : shelf_, 0, 0, 0, 4);
        PutRealProp(s, &zcs::width, width);
        PutRealProp(s, &zcs::depth, depth);
        PutRealProp(s, &DravikProp::LeftHeight, 1.172);
        PutRealProp(s, &DravikProp::RightHeight, 1.172);
        PutProp(s, &DravikProp::WheelType, 1);
        PutProp(s, &DravikProp::Heights, reinterpret_cast<intptr_t>(Seq({1.172, 1.904})));
        DravikQ5PutStdColor(s, &DravikProp::FrameColor, "Chrome");
        ReshapeObj(s);
        return s;
    }
    // A section standing in the drawing at x, its gables kept by the series' rule.
    Snapper* Standing(double x, double depth = 0.383)
    {
        Snapper* s = NewSection(nullptr, 0.46, depth);
        InsertAndShow(GetCurView(), s, MakePoint(x, 0), 0);
        PutProp(s, &zcp::dropped, 1);
        PutInGrid(s);
        return s;
    }
    // b's left end against a's right end.
    static void JoinRight(Snapper* a, Snapper* b)
    {
        ConnectSnap(b, a, FindSnap(b, &zn::left), &DravikZgroup::LR2D);
        FindSnap(a, &zn::right)->saveGroup = &DravikZgroup::LR2D;
        ConnectSnap(a, b, FindSnap(a, &zn::right), &DravikZgroup::LR2D);
        ReshapeObj(a);
        ReshapeObj(b);
    }
    // Article number -> quantity of the section's getParts.
    static std::map<std::string, double> Parts(Snapper* s)
    {
        ItemList* list = NewItemList(8);
        auto parts = reinterpret_cast<void (*)(Snapper*, ItemList*)>(ClassSlots(ObjClass(s))[30]);
        parts(s, list);
        std::map<std::string, double> out;
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                auto* item = reinterpret_cast<Item*>(e->value);
                const auto* number = reinterpret_cast<const char*>(
                    GetPropOrNil(item, &DravikProp::itemArticleNumber));
                out[number ? number : "?"] += GetItemQuantity(item);
            }
        DeleteItemList(list);
        return out;
    }
    static Snapper* RefOf(Snapper* s)
    {
        return reinterpret_cast<Snapper*>(GetPropOrNil(s, &zp::ref));
    }

    // Carried to either side of an imported plan's wall line on a snapping layer, a fresh section
    // meets the line with its back, on the side it comes from, turned to face the line. The
    // package registers the back's type at its start; without it the carry registers it for
    // itself and leaves the registry as it found it.
    void ExpectCarriedOntoAWallLine()
    {
        InitDwgBlockClass();
        const std::vector<EnumSym>& types = GetDwgLayerSnapTypes();
        struct Clear {
            bool unregister;
            ~Clear()
            {
                DeleteDwgModel();
                if (unregister) RemoveDwgLayerSnapType(&DravikSnap::ShelfBack);
            }
        } clear {std::find(types.begin(), types.end(), &DravikSnap::ShelfBack) == types.end()};
        if (clear.unregister) AddDwgLayerSnapType(&DravikSnap::ShelfBack);
        CRoot* model = GetDwgModel(true);
        model->EnsureDefaults();
        const DwgHandle cont = model->FindLineType("Continuous")->GetHandle();
        auto* wall = new CLayer("A-WALL", "", cont, 0, CColor::Index(7), -3, CLayer::kOn, model,
                                model->NewHandle());
        model->AddLayer(wall);
        wall->SetSnapTo(true);
        auto* line = new CEntLine(CPoint3D(0, 0, 0), CPoint3D(4000, 0, 0), wall->GetHandle(), cont,
                                  model->GetModelSpace(), model->NewHandle());
        model->GetModelSpace()->AddEntity(line);
        // The line from (1, 3) to (5, 3) in the plan.
        Snapper* plan = NewDwgBlockSnapper(line, MakePoint(0, 0), MakePoint(1, 3), 0.001, 0);
        ASSERT_NE(plan, nullptr);
        ASSERT_NE(plan->attach, nullptr);
        // The line's attaches, one a side, named as the sections look for them.
        for (Attach* a = plan->attach; a; a = a->next)
            EXPECT_EQ(GetAttachName(a), &StdCommonZname::back);
        for (const auto& [side, turn] : {std::pair {1.0, 0.0}, std::pair {-1.0, kPi}}) {
            Snapper* s = NewSection(nullptr);
            const PointValue p = MakePoint(3, 3 + side * 0.3);
            BeginInsertAnimation(s, p, 0, MakePoint(0, 0), 0);
            PutAnimateSnapAttach(nullptr, nullptr);
            ObjSlot<void (*)(Snapper*, PointValue)>(s, 14)(s, p);
            Attach* met = GetAnimateAttach();
            EXPECT_TRUE(met && met->obj == plan) << side;
            EXPECT_EQ(GetAnimateSnap() ? GetSnapName(GetAnimateSnap()) : nullptr, &zn::top) << side;
            EXPECT_NEAR(std::cos(s->rot - turn), 1, 1e-9) << side;
            const PointValue back = TransformObjPos(s, FindSnap(s, &zn::top)->p);
            EXPECT_NEAR(back.y, 3, 1e-4) << side;
            EXPECT_NEAR(back.x, 3, 0.05) << side;
            EndAnyAnimation();
        }
    }

    SnapperClass* shelf_ = nullptr;
    SnapperClass* ref38_ = nullptr;
};

TEST_F(Q5ShelfTest, APlacedSectionIsDrawnAndItsReferenceStandsInTheElevationRow)
{
    Snapper* s = NewSection(nullptr);
    AutoInsertObj(s, MakePoint(1, 1));
    ASSERT_TRUE(IsFullyAlive(s));
    EXPECT_TRUE(IsDropped(s));
    Snapper* ref = RefOf(s);
    ASSERT_NE(ref, nullptr) << "no reference was made";
    EXPECT_EQ(ObjClass(ref), ref38_);
    EXPECT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(ref, &zp::ref0)), s);
    EXPECT_EQ(GetRefId(s), 1);
    EXPECT_EQ(GetRefObj("DravikQ5", "Shelves", 1), ref);
    // The reference stands beside the section's group, 2.8 away from its far edge.
    const double tolerance = ScreenToModelDist(GetCurView(), 1);
    EXPECT_NEAR(ref->p.x, s->p.x, tolerance);
    const RectValue box = GetObjBoundBox(s);
    EXPECT_NEAR(ref->p.y, box.y + box.height + 2.8, tolerance);
    // The plan: the top sheet, both gables and the wheel group.
    Graph* g = GetObjGraph(s);
    ASSERT_NE(g, nullptr);
    EXPECT_NE(FindGraphById(g, &DravikGid::TopSheet), nullptr);
    EXPECT_NE(FindGraphById(g, &DravikGid::TopEdge), nullptr);
    GableInfo l {}, r {};
    DravikGetCommonGables(s, 0, &l, &r);
    EXPECT_EQ(l.own, 1);
    EXPECT_EQ(r.own, 1);
    // Side snaps 0.1915 in front of the back edge, the left one past the shared gable's middle.
    const PointValue left = GetSnapPos(s, &zn::left), right2 = GetSnapPos(s, &zn::right2);
    EXPECT_NEAR(left.x, 0.0105, 1e-12);
    EXPECT_NEAR(left.y, -0.383 / 2 + 0.1915, 1e-12);
    EXPECT_NEAR(right2.x, 0.46 + 0.0105, 1e-12);
    EXPECT_NEAR(right2.y, 0.383 / 2 - 0.1915, 1e-12);
}

TEST_F(Q5ShelfTest, TheToolboxPictureShowsTheTopTheEndsAndTheRoomCorner)
{
    Snapper* s = NewSection(nullptr);
    auto shape =
        reinterpret_cast<Graph* (*)(Snapper*)>(ClassSlots(ObjClass(s))[kBasicToolboxShape]);
    ASSERT_NE(shape, nullptr);
    Graph* g = shape(s);
    ASSERT_NE(g, nullptr);
    // The top in plan at twice the scale from x 0; the room corner's frame at width + 0.5 + width,
    // 2.26 high in front view and its 0.6 depth drawn at 45 degrees shortened to 0.65.
    const double w = GetRealPropOrZero(s, &zcs::width), d = GetRealPropOrZero(s, &zcs::depth);
    const double slant = 0.6 * 0.65 / std::sqrt(2.0);
    const RectValue b = GetGraphBounds(g);
    EXPECT_NEAR(b.x, 2 * 0.021, 1e-9);
    EXPECT_NEAR(b.x + b.width, w + 0.5 + w + slant, 1e-6);
    EXPECT_GE(b.height, 2.26);
    EXPECT_LE(b.height, 2.26 + slant + 2 * d + 1e-6);
    DeleteGraph(g);
}

TEST_F(Q5ShelfTest, ASectionInsertedWithAnotherDepthStillGetsItsElevation)
{
    // As a paste drops it: in the drawing with the depth it came with, not reshaped yet.
    Snapper* s = Standing(2);
    PutRealProp(s, &zcs::depth, 0.4);
    ASSERT_EQ(RefOf(s), nullptr);
    reinterpret_cast<void (*)(Snapper*)>(ClassSlots(shelf_)[94])(s);
    EXPECT_DOUBLE_EQ(GetRealProp(s, &zcs::depth), 0.383);
    ASSERT_NE(RefOf(s), nullptr) << "the depth was normalised after the reference class was chosen";
    EXPECT_EQ(ObjClass(RefOf(s)), ref38_);
    EXPECT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(RefOf(s), &zp::ref0)), s);
}

TEST_F(Q5ShelfTest, ReferenceClassesByClassAndDepth)
{
    SnapperClass* expanding = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5ExpandingShelf"));
    SnapperClass* mounting =
        static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5SindorWallMounting"));
    const struct {
        SnapperClass* klass;
        double depth;
        const char* ref;
    } cases[] = {{shelf_, 0.383, "Q5Shelf_25D_38"},
                 {shelf_, 0.52, "Q5Shelf_25D_52"},
                 {shelf_, 0.6, "Q5Shelf_25D_60"},
                 {shelf_, 0.25, "Q5Shelf_25D_25"},
                 {expanding, 0.52, "Q5Shelf_25D_52"},
                 {mounting, 0.6, "Q5Shelf_25D_38_WallMount"},
                 {mounting, 0.25, "Q5Shelf_25D_38_WallMount"}};
    for (const auto& c : cases) {
        Snapper* s = Make(c.klass, 0, 0, 0, 4);
        PutRealProp(s, &zcs::depth, c.depth);
        const char* name = Q5ShelfRefClassName(s);
        ASSERT_NE(name, nullptr) << c.depth;
        EXPECT_STREQ(name, c.ref) << c.depth;
    }
    Snapper* odd = Make(shelf_, 0, 0, 0, 4);
    PutRealProp(odd, &zcs::depth, 0.4);
    EXPECT_EQ(Q5ShelfRefClassName(odd), nullptr);
}

TEST_F(Q5ShelfTest, JoinedSectionsShareOneGableAndListNPlusOne)
{
    for (int n = 1; n <= 4; ++n) {
        std::vector<Snapper*> run;
        for (int i = 0; i < n; ++i) run.push_back(Standing(10.0 * n + 0.481 * i));
        for (int i = 0; i + 1 < n; ++i) JoinRight(run[i], run[i + 1]);
        int owned = 0;
        double gables = 0;
        for (Snapper* s : run) {
            GableInfo l {}, r {};
            DravikGetCommonGables(s, 0, &l, &r);
            owned += l.own + r.own;
            const auto parts = Parts(s);
            if (parts.count("421.117.31")) gables += parts.at("421.117.31");
        }
        EXPECT_EQ(owned, n + 1) << n << " sections";
        EXPECT_DOUBLE_EQ(gables, n + 1) << n << " sections";
        // Each inner gable is owned by exactly one of the two sections that meet there.
        for (int i = 0; i + 1 < n; ++i) {
            GableInfo al {}, ar {}, bl {}, br {};
            DravikGetCommonGables(run[i], 0, &al, &ar);
            DravikGetCommonGables(run[i + 1], 0, &bl, &br);
            EXPECT_EQ(ar.own + bl.own, 1) << n << " joint " << i;
        }
    }
}

TEST_F(Q5ShelfTest, ArticleLinesOfTheEnds)
{
    struct Case {
        const char* what;
        int32_t wheel, leftWall, leftUpright;
        std::map<std::string, double> lines;
    };
    const Case cases[] = {
        {"two gables", 1, 0, 1, {{"421.117.31", 2}}},
        {"wheels", 2, 0, 1, {{"421.117.31", 2}, {"430.000.01", 4}}},
        {"light left upright", 1, 0, 3, {{"421.117.31", 1}, {"422.117.31", 1}}},
        {"wall at the left", 1, 1, 1, {{"421.117.31", 1}, {"425.124.00", 1}}},
        // A wall upright hangs: castors go only under the gable.
        {"wall at the left on wheels",
         2,
         1,
         1,
         {{"421.117.31", 1}, {"425.124.00", 1}, {"430.000.01", 2}}},
    };
    double x = 0;
    for (const Case& c : cases) {
        Snapper* s = Standing(x += 3);
        PutProp(s, &DravikProp::WheelType, c.wheel);
        PutProp(s, &DravikProp::LeftIsWand, c.leftWall);
        PutProp(s, &DravikProp::LeftUprightType, c.leftUpright);
        if (c.leftWall) {
            PutRealProp(s, &DravikProp::LeftHeight, 1.24);
            PutProp(s, &DravikProp::Heights, reinterpret_cast<intptr_t>(Seq({1.24, 2.0})));
            PutProp(s, &DravikProp::IsWandHeights, 1);
        }
        EXPECT_EQ(Parts(s), c.lines) << c.what;
    }
}

TEST_F(Q5ShelfTest, AnExpandingShelfListsItsFittingAndAMissingRowAddsNothing)
{
    Snapper* s = Standing(1);
    ItemList* list = NewItemList(8);
    Q5ExpandingShelfArticle(nullptr, s, list);
    DravikLookupItemArticle(s, "Sindor NoSuchFitting", 1, list);
    int count = 0;
    std::string number;
    const HashTable* items = list->items;
    for (int b = 0; items && b <= items->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
            ++count;
            auto* item = reinterpret_cast<Item*>(e->value);
            number =
                reinterpret_cast<const char*>(GetPropOrNil(item, &DravikProp::itemArticleNumber));
        }
    DeleteItemList(list);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(number, "440.000.01");
}

// The wall section's board replaces one gable: the section lists the other gable and its wall
// mounting, a plain section of the same size two gables.
TEST_F(Q5ShelfTest, AWallSectionListsItsMountingForTheGableItsBoardReplaces)
{
    auto* mounting = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5SindorWallMounting"));
    ASSERT_NE(mounting, nullptr);
    Snapper* wall = NewSection(mounting);
    InsertAndShow(GetCurView(), wall, MakePoint(5, 0), 0);
    PutProp(wall, &zcp::dropped, 1);
    EXPECT_EQ(Parts(wall), (std::map<std::string, double> {{"421.117.31", 1}, {"437.052.31", 1}}));
    EXPECT_EQ(Parts(Standing(8)), (std::map<std::string, double> {{"421.117.31", 2}}));
}

TEST_F(Q5ShelfTest, JoinsTheRunRefuses)
{
    Snapper* a = Standing(0);
    auto doSnap = reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        ClassSlots(shelf_)[47]);
    struct Case {
        const char* what;
        const char* colour;
        int32_t wheel;
        int32_t wallLeft;
        EnumSym snap, attach;
        EnumSym joinsWith;  // the snap that meets the attach; null when refused
    };
    const Case cases[] = {
        {"front snaps of standing sections", "Chrome", 1, 0, &zn::left2, &zn::right2, &zn::left2},
        {"another colour", "Black", 1, 0, &zn::left2, &zn::right2, nullptr},
        {"another wheel kind", "Chrome", 2, 0, &zn::left2, &zn::right2, nullptr},
        // A wall-hung end never meets a left end with its own left end: its right end does.
        {"wall-hung left end onto a left end", "Chrome", 1, 1, &zn::left, &zn::left, &zn::right},
    };
    for (const Case& c : cases) {
        Snapper* b = NewSection(nullptr);
        DravikQ5PutStdColor(b, &DravikProp::FrameColor, c.colour);
        PutProp(b, &DravikProp::WheelType, c.wheel);
        PutProp(b, &DravikProp::LeftIsWand, c.wallLeft);
        ReshapeObj(b);
        Attach* attach = FindAttach(a, c.attach);
        ASSERT_NE(attach, nullptr) << c.what;
        const PointValue at = TransformObjPos(a, GetAttachPointPos(attach));
        BeginInsertAnimation(b, MakePoint(at.x + 0.3, at.y), 0, MakePoint(0, 0), 0);
        PutAnimateSnapAttach(nullptr, nullptr);
        SnapAngle placement {FindSnap(b, c.snap), 0, attach, at};
        doSnap(b, MakePoint(at.x + 0.3, at.y), &placement);
        Snap* met = GetAnimateAttach() == attach ? GetAnimateSnap() : nullptr;
        EXPECT_EQ(met ? GetSnapName(met) : nullptr, c.joinsWith) << c.what;
        EndAnyAnimation();
    }
}

// A section dragged in against a run's free end chooses its end and tries again; the window's
// selection, another section, is kept and no dead snap is noted.
TEST_F(Q5ShelfTest, ASectionDraggedInLeavesTheSelectionAsItWas)
{
    Snapper* a = Standing(0);
    Snapper* chosen = Standing(3);
    SetSelectObj(chosen, nullptr);
    auto doSnap = reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        ClassSlots(shelf_)[47]);
    Snapper* b = NewSection(nullptr);
    Attach* attach = FindAttach(a, &zn::right2);
    ASSERT_NE(attach, nullptr);
    const PointValue at = TransformObjPos(a, GetAttachPointPos(attach));
    BeginInsertAnimation(b, MakePoint(at.x + 0.3, at.y), 0, MakePoint(0, 0), 0);
    PutAnimateSnapAttach(nullptr, nullptr);
    SnapAngle placement {FindSnap(b, &zn::left2), 0, attach, at};
    doSnap(b, MakePoint(at.x + 0.3, at.y), &placement);
    EndAnyAnimation();
    EXPECT_EQ(GetSelectObj(), chosen);
    std::ostringstream log;
    log << std::ifstream(dir() / "log.cfg").rdbuf();
    EXPECT_EQ(log.str().find("Obj not alive"), std::string::npos) << log.str();
}

TEST_F(Q5ShelfTest, TheBodyStandsOnThePlanOfItsGablesAndTop)
{
    ResetSceneKit();
    const std::string db = (dir() / "wheels.db").string();
    std::ofstream(db, std::ios::binary)
        << "/DravikQ5\n\n((TABLE WheelLookupTable)\n (SCHEMA ((STR key)\n (STR code)\n"
           " (FLOAT zdiff)))\n (SIZE 1)\n (TUPLES\n  (\"03\" \"WheelB\" 0.075)))\n";
    OpenDataBase(db.c_str());
    struct Case {
        const char* what;
        int32_t leftWall, quality, wheel;
        double lo[3], hi[3];  // drawing frame, z down
        int32_t parts;
    };
    // 0.46 wide, 0.383 deep, both ends 1.172 high, at (2, 1): the gables' outer faces 0.021
    // apart beyond the width; a wall upright reaches 0.03 left of the gable's middle and 0.037
    // behind the back edge. Posts and 7 rungs per gable (0.0385 up to 1.1365 every 0.183), in
    // the preview (quality 0) as in the renders, where a slab would hide what lies beyond it.
    // Castors (0.05 square, 0.075 high) under the front and back of each gable, inside the plan,
    // lift everything by their height; feet of a kind without a lift add nothing.
    const Case cases[] = {
        {"gables", 0, 0, 1, {2, 1 - 0.1915, -1.172}, {2.481, 1 + 0.1915, 0}, 2 * 9 + 1},
        {"gables of a hidden-line render",
         0,
         1,
         1,
         {2, 1 - 0.1915, -1.172},
         {2.481, 1 + 0.1915, 0},
         2 * 9 + 1},
        {"gables of a photo", 0, 5, 1, {2, 1 - 0.1915, -1.172}, {2.481, 1 + 0.1915, 0}, 2 * 9 + 1},
        {"wall at the left",
         1,
         0,
         1,
         {2 - 0.0195, 1 - 0.1915 - 0.037, -1.172},
         {2.481, 1 + 0.1915, 0},
         3 + 9 + 1},
        {"on castors",
         0,
         0,
         3,
         {2, 1 - 0.1915, -1.172 - 0.075},
         {2.481, 1 + 0.1915, 0},
         2 * 9 + 1 + 4},
    };
    for (const Case& c : cases) {
        Snapper* s = NewSection(nullptr);
        SetObjPos(s, 2, 1);
        PutProp(s, &DravikProp::LeftIsWand, c.leftWall);
        PutProp(s, &DravikProp::WheelType, c.wheel);
        auto get3D = reinterpret_cast<uint32_t (*)(Snapper*, int32_t)>(ClassSlots(shelf_)[124]);
        const Obj3D body = get3D(s, c.quality);
        ASSERT_NE(body, Obj3D(0)) << c.what;
        float lo[3], hi[3];
        GetPrimBounds3D(body, lo, hi);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], c.lo[i], 1e-5) << c.what << " axis " << i;
            EXPECT_NEAR(hi[i], c.hi[i], 1e-5) << c.what << " axis " << i;
        }
        pseq* children = GetPrimChildren3D(body);
        EXPECT_EQ(children ? CountSeq(children) : 0, c.parts) << c.what;
    }
    RemoveSceneKit();
}

TEST_F(Q5ShelfTest, WhenASectionMayBeStretched)
{
    auto stretchable = reinterpret_cast<int32_t (*)(Snapper*, Snap*)>(ClassSlots(shelf_)[46]);
    SnapperClass* door = MakeClass("Door");
    Snap* doorSnap =
        NewSnapXY(kPkg, GetSnapPattern(), nullptr, 0, 0, 3 * kPi / 2, &zt::any, &zn::left);
    PutClassSnaps(door, doorSnap, 0.1, nullptr);
    enum Beside {
        kAlone,
        kDeepAtLeftShelf,
        kShallowAtLeftShelf,
        kDoor,
        kStacked,
        kStackDeleted,
        kRunEnd,
        kCornerAtEnd
    };
    const struct {
        const char* what;
        double depth;
        Beside beside;
        int32_t allowed;
    } cases[] = {
        {"a lone section", 0.383, kAlone, 1},
        {"a lone shallow section", 0.25, kAlone, 1},
        {"a shallow section beside a deeper one", 0.25, kDeepAtLeftShelf, 0},
        {"a shallow section beside a shallow one", 0.25, kShallowAtLeftShelf, 1},
        {"a deep section beside a deeper one", 0.383, kDeepAtLeftShelf, 1},
        {"a section carrying a sliding door", 0.383, kDoor, 0},
        {"a section carrying a stacked section", 0.383, kStacked, 0},
        {"a section whose stacked section was deleted", 0.383, kStackDeleted, 1},
        {"the last section of a run", 0.383, kRunEnd, 1},
        {"a section with a corner at its end", 0.383, kCornerAtEnd, 1},
    };
    double x = 0;
    for (const auto& c : cases) {
        Snapper* s = Standing(x += 3, c.depth);
        if (c.beside == kDeepAtLeftShelf || c.beside == kShallowAtLeftShelf) {
            Snapper* n = Standing(x + 1, c.beside == kDeepAtLeftShelf ? 0.52 : 0.25);
            ConnectSnap(s, n, FindSnap(s, &DravikZname::LeftShelf), &zg::left);
        } else if (c.beside == kDoor) {
            Snapper* d = Make(door, x, 0, 0, 4);
            ConnectSnap(d, s, FindSnap(d, &zn::left), &DravikZgroup::Sliding);
            ASSERT_EQ(GetAttachNameConnect(s, &DravikZname::Sliding), d) << c.what;
        } else if (c.beside == kStacked) {
            Snapper* top = Standing(x + 0.1, c.depth);
            ConnectSnap(top, s, FindSnap(top, &DravikZname::InStack2D), &DravikZgroup::InStack2D);
            ASSERT_EQ(GetAttachNameConnect(s, &DravikZname::InStack2D), top) << c.what;
        } else if (c.beside == kStackDeleted) {
            // The stack's list was read while the top section stood there; deleted, it is gone
            // while the deletion pool still holds it connected.
            Snapper* top = Standing(x + 0.1, c.depth);
            ConnectSnap(top, s, FindSnap(top, &DravikZname::InStack2D), &DravikZgroup::InStack2D);
            ASSERT_EQ(stretchable(s, FindSnap(s, &zn::right)), 0) << c.what;
            PutInDeadpool(top, 0);
            ASSERT_FALSE(IsFullyAlive(top)) << c.what;
        } else if (c.beside == kRunEnd) {
            Snapper* first = Standing(x - 0.46, c.depth);
            JoinRight(first, s);
            ASSERT_EQ(GetSnapNameConnect(s, &zn::left), first) << c.what;
        } else if (c.beside == kCornerAtEnd) {
            // A corner has no stack snap: standing beside the section it never stands on it.
            auto* corner2 = static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Corner2"));
            ASSERT_NE(corner2, nullptr) << c.what;
            // Its end snap, joined to the section, meets the end of the section's stack line.
            const PointValue end = GetAttachLineGlobal(FindAttach(s, &DravikZname::InStack2D)).p2;
            Snapper* probe = NewSnapper(corner2, 4);
            const PointValue at = FindSnap(probe, &zn::left)->p;
            DeleteSnapper(probe);
            Snapper* corner = Make(corner2, end.x - at.x, end.y - at.y, 0, 4);
            PutProp(corner, &zcp::dropped, 1);
            ConnectSnap(corner, s, FindSnap(corner, &zn::left), &DravikZgroup::LR2D);
            FindSnap(s, &zn::right)->saveGroup = &DravikZgroup::LR2D;
            ConnectSnap(s, corner, FindSnap(s, &zn::right), &DravikZgroup::LR2D);
            ASSERT_EQ(GetSnapNameConnect(s, &zn::right), corner) << c.what;
        }
        EXPECT_EQ(stretchable(s, FindSnap(s, &zn::right)), c.allowed) << c.what;
        EXPECT_TRUE(Reports().empty()) << c.what << ": " << Reports().front();
    }
}

TEST_F(Q5ShelfTest, AStretchStopsOnTheOfferedWidths)
{
    Snapper* s = Standing(1);
    PutProp(s, &DravikProp::Widths,
            reinterpret_cast<intptr_t>(Seq({0.27, 0.46, 0.65, 0.85, 1.04, 1.24})));
    auto limit = reinterpret_cast<void (*)(Snapper*, double*)>(ClassSlots(shelf_)[58]);
    ASSERT_NE(limit, nullptr);
    const struct {
        double asked, kept;
    } cases[] = {{0.1, 0.27},  {0.5, 0.46},  {0.555, 0.65}, {0.6, 0.65},   {0.9, 0.85},
                 {1.15, 1.24}, {1.13, 1.04}, {2.0, 1.24},   {0.365, 0.46}, {0.3649, 0.27}};
    for (const auto& c : cases) {
        double w = c.asked;
        limit(s, &w);
        EXPECT_DOUBLE_EQ(w, c.kept) << c.asked;
    }
}

TEST_F(Q5ShelfTest, AStretchWidensTheReferenceOnBothSides)
{
    // The series' own elevation section in place of the test's.
    PutLazyClassInit("DravikQ5", "DravikQ5Shelf25DClass", &InitDravikQ5Shelf25DClass);
    PutLazyClassInit("DravikQ5", "Q5Shelf_25D", &InitQ5Shelf25DClass);
    Snapper* s = Standing(1);
    Snapper* ref =
        Make(static_cast<SnapperClass*>(GetClass("DravikQ5", "Q5Shelf_25D")), 1, 5, 0, 4);
    PutObjProp(ref, &zp::ref0, s);
    PutObjProp(s, &zp::ref, ref);
    InsertAndShow(GetCurView(), ref, MakePoint(1, 5), 0);
    ReshapeObj(ref);
    PutInGrid(ref);
    SnapperClass* itemClass = MakeClass("Holder");
    Snap* itemSnap = NewSnapXY(kPkg, GetSnapPattern(), nullptr, 0, 0, 0, &zt::any, &zn::left);
    PutClassSnaps(itemClass, itemSnap, 0.1, nullptr);
    // What hangs on each of the reference's side attaches, and how far a stretch from 0.46 to
    // 0.65 carries it: half the growth to each side.
    const struct {
        EnumSym attach;
        double dx;
    } cases[] = {{&zn::right, 0.095},
                 {&zn::RightSpacing, 0.095},
                 {&zn::left, -0.095},
                 {&zn::LeftSpacing, -0.095}};
    std::vector<std::pair<Snapper*, PointValue>> items;
    for (const auto& c : cases) {
        Attach* a = FindAttach(ref, c.attach);
        ASSERT_NE(a, nullptr);
        Snapper* item = Make(itemClass, 0, 0, 0, 4);
        AutoInsertAtAttach(FindSnap(item, &zn::left), a);
        items.push_back({item, item->p});
    }
    auto begin = reinterpret_cast<void (*)(Snapper*, Snap*)>(ClassSlots(shelf_)[67]);
    auto move =
        reinterpret_cast<void (*)(Snapper*, PointValue, double, EnumSym)>(ClassSlots(shelf_)[44]);
    begin(s, FindSnap(s, &zn::right));
    PutRealProp(s, &zcs::width, 0.65);
    move(s, MakePoint(0.19, 0), 0, &zg::dflt);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(items[i].first->p.x - items[i].second.x, cases[i].dx, 1e-9) << i;
        EXPECT_NEAR(items[i].first->p.y, items[i].second.y, 1e-9) << i;
    }
    // Only the first move after the start carries them.
    move(s, MakePoint(0.19, 0), 0, &zg::dflt);
    EXPECT_NEAR(items[0].first->p.x - items[0].second.x, 0.095, 1e-9);
}

}  // namespace

// A wall section fresh from the toolbox holds the standing heights table while its ends carry
// the wall height; let go a centimetre off the free end of a placed wall section turned down a
// wall (on either side of its line, so the section's end choice goes either way), it joins that
// end with its left end, turned alike, and now holds the wall heights.
TEST_F(Q5ShelfTest, AWallSectionDraggedInJoinsTheFreeEndOfATurnedWallSection)
{
    auto onTheWall = [](Snapper* s, fseq* heights) {
        PutProp(s, &DravikProp::LeftIsWand, 1);
        PutProp(s, &DravikProp::RightIsWand, 1);
        PutRealProp(s, &DravikProp::LeftHeight, 2.0);
        PutRealProp(s, &DravikProp::RightHeight, 2.0);
        PutProp(s, &DravikProp::Heights, reinterpret_cast<intptr_t>(heights));
        ReshapeObj(s);
    };
    const double turn = 3 * kPi / 2;
    Snapper* placed = NewSection(nullptr);
    onTheWall(placed, Seq({1.24, 2.0}));
    PutProp(placed, &DravikProp::IsWandHeights, 1);
    InsertAndShow(GetCurView(), placed, MakePoint(1, 1), turn);
    PutProp(placed, &zcp::dropped, 1);
    PutInGrid(placed);
    Attach* end = FindAttach(placed, &zn::right);
    ASSERT_NE(end, nullptr);
    const PointValue at = TransformObjPos(placed, GetAttachPointPos(end));
    for (double side : {-kPi / 4, kPi / 4}) {
        Snapper* s = NewSection(nullptr);
        onTheWall(s, Seq({1.172, 1.904}));
        const PointValue p =
            MakePoint(at.x + 0.01 * std::cos(turn + side), at.y + 0.01 * std::sin(turn + side));
        BeginInsertAnimation(s, p, 0, MakePoint(0, 0), 0);
        PutAnimateSnapAttach(nullptr, nullptr);
        ObjSlot<void (*)(Snapper*, PointValue)>(s, 14)(s, p);
        Snap* met = GetAnimateAttach() == end ? GetAnimateSnap() : nullptr;
        EXPECT_EQ(met ? GetSnapName(met) : nullptr, &zn::left) << side;
        EXPECT_NEAR(std::cos(s->rot - turn), 1, 1e-12) << side;
        const PointValue left = TransformObjPos(s, FindSnap(s, &zn::left)->p);
        EXPECT_NEAR(left.x, at.x, 1e-9) << side;
        EXPECT_NEAR(left.y, at.y, 1e-9) << side;
        const auto* heights = reinterpret_cast<const fseq*>(GetPropOrNil(s, &DravikProp::Heights));
        ASSERT_NE(heights, nullptr);
        ASSERT_EQ(heights->last - heights->first, 1) << side;
        EXPECT_NEAR(heights->cells[heights->first], 1.24, 1e-12) << side;
        EXPECT_NEAR(heights->cells[heights->last], 2.0, 1e-12) << side;
        EndAnyAnimation();
    }
}

// Carried near a wall line of an imported plan whose layer snaps, a section meets the line with its
// back, on the side it comes from, turned to face the line.
TEST_F(Q5ShelfTest, ASectionCarriedNearAnImportedWallLineMeetsItWithItsBack)
{
    ExpectCarriedOntoAWallLine();
}

// The package's start registers the back's type once for the process; the records of every
// attach go with the kernel's tables at the end of a run, and a plan imported in a later run
// still offers its wall line to a section's back.
TEST_F(Q5ShelfTest, AWallLineOfAPlanImportedInALaterRunStillTakesASectionsBack)
{
    const std::vector<EnumSym>& types = GetDwgLayerSnapTypes();
    struct Clear {
        bool unregister;
        ~Clear()
        {
            if (unregister) RemoveDwgLayerSnapType(&DravikSnap::ShelfBack);
        }
    } clear {std::find(types.begin(), types.end(), &DravikSnap::ShelfBack) == types.end()};
    AddDwgLayerSnapType(&DravikSnap::ShelfBack);
    TearDown();
    SetUp();
    ExpectCarriedOntoAWallLine();
}
