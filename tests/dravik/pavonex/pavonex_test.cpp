// The free-standing series without a window: its package made once with its slots and symbols,
// its resource folder, the nominal heights, the heights things stand on, the front drawings, the
// elevation views' side snaps, the label's text and the package's toolbox picture; the wings'
// rods, stretch rule, carried label and elevation, their boards' heights and numbering, their
// keys and status texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/gablebasket.h"
#include "dravik/q5/accshared.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/kind.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/pkg.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"
#include "tests/dravik/q5/dragonto.h"
#include "tests/harness/harness.h"
#include "tests/support/pavonex_classes.h"
#include "tests/support/product_classes.h"
#include "tests/support/temp_dir.h"
#include "tests/support/view_fixture.h"
#include "tests/sysdep/draw/draw_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr const char kSeriesPkg[] = "DravikPavonex";
constexpr double kSame = 1e-9;
constexpr double kPi = 3.141592653589793;

class Pavonex : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        SetUpProductClasses("DravikTestSeries");
        LinkPavonexClasses();
    }
    void TearDown() override
    {
        ViewTest::TearDown();
        FreeRsTables();
        DeleteItemClasses();
        FreePrefs();
    }
    SnapperClass* Class(const char* name)
    {
        return static_cast<SnapperClass*>(GetClass(kSeriesPkg, name));
    }
    Snapper* New(const char* name, double x = 0)
    {
        SnapperClass* klass = Class(name);
        EXPECT_NE(klass, nullptr) << name;
        Snapper* obj = klass ? Make(klass, x, 0, 0, 4) : nullptr;
        if (obj) ReshapeObj(obj);
        return obj;
    }
    // A label on the product's centre and the product's elevation view referring to it.
    Snapper* ViewOf(Snapper* product, const char* viewClass)
    {
        Snapper* label = New("Pvnref2D");
        ConnectSnap(label, product, FindSnap(label, &zn::center), &zg::dflt);
        Snapper* view = New(viewClass);
        PutObjProp(view, &zp::ref0, label);
        PutObjProp(label, &zp::ref, view);
        ReshapeObj(view);
        return view;
    }
    Snapper* Wing(double w)
    {
        Snapper* wing = New("Wing");
        PutRealProp(wing, &zcs::width, w);
        ReshapeObj(wing);
        return wing;
    }
    // A board of the wing's size on the view's centre line at the height z.
    Snapper* Board(Snapper* view, double w, double z, double t = 0.018)
    {
        const PointValue at = TransformObjPos(view, MakePoint(w / 2, z));
        Snapper* board = New("PvnShelf", at.x);
        SetObjPos(board, at.x, at.y);
        PutRealProp(board, &zcs::width, w);
        PutRealProp(board, &zcs::depth, 0.28);
        PutRealProp(board, &zcs::height, t);
        ReshapeObj(board);
        ConnectSnap(board, view, FindSnap(board, &zn::center), &zg::center);
        return board;
    }
    // The series' shipped texts in the language.
    void Texts(const char* language)
    {
        const std::filesystem::path copy = dir_.path() / (std::string(language) + ".res");
        std::filesystem::copy_file(std::filesystem::path(ZR_SHIPPED_HOME) /
                                       "dravik/res/pavonex/zr.res",
                                   copy, std::filesystem::copy_options::overwrite_existing);
        FreeRsTables();
        InitRs();
        SetRsLanguage(language);
        LoadResFile(copy.string().c_str(), 0);
    }
    // Opens an article table of the rows, each as (key article description sortKey package
    // extraDesc groupKey).
    void Articles(int count, const std::string& rows)
    {
        const std::string db = (dir_.path() / "articles.db").string();
        std::ofstream(db, std::ios::binary)
            << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
               " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
               " (STR groupKey)))\n (SIZE "
            << count << ")\n (TUPLES\n"
            << rows << "))\n";
        OpenDataBase(db.c_str());
    }
    // The quantity a holder lists, in the plan and through its board together.
    static double HolderLines(Snapper* obj)
    {
        ItemList* list = NewItemList(8);
        ObjSlot<void (*)(Snapper*, ItemList*)>(obj, kStdGetParts)(obj, list);
        ObjSlot<void (*)(Snapper*, Snapper*, ItemList*)>(obj, kSlotGetRefParts)(obj, nullptr, list);
        double n = 0;
        for (int b = 0; b <= list->items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next)
                n += GetItemQuantity(reinterpret_cast<Item*>(e->value));
        DeleteItemList(list);
        return n;
    }
    TempDir dir_ {"pavonex"};
};

TEST_F(Pavonex, PackageIsMadeOnceWithItsSlotsAndSymbols)
{
    PkgObject* first = GetPkg(kSeriesPkg);
    ASSERT_NE(first, nullptr);
    DravikInitPavonexPkg();
    EXPECT_EQ(GetPkg(kSeriesPkg), first);
    PkgClass* record = GetPkgClass(kSeriesPkg);
    EXPECT_EQ(record->parent, GetPkgClass("DravikMain"));
    EXPECT_EQ(PkgSlots(record)[kSlotResDir], reinterpret_cast<PkgSlot>(&PvnResourceFolder));
    EXPECT_EQ(PkgSlots(record)[kSlotBuildToolbox], reinterpret_cast<PkgSlot>(&PvnBuildToolbox));
    EXPECT_EQ(GetPropOrNil(first, &cCurPkgSym::hasToolBox), 1);
    EXPECT_STREQ(FindEnumName(&PvnProp::PvnRefText), "DravikPavonex:property(PvnRefText)");
    EXPECT_STREQ(FindEnumName(&PvnSym::Pvn25dR), "DravikPavonex:snaptype(Pvn25dR)");
    char folder[260];
    PvnResourceFolder(first, folder);
    const std::string text = folder;
    EXPECT_EQ(text.substr(text.size() - std::strlen("/dravik/res/pavonex")), "/dravik/res/pavonex");
}

// Made where no main package exists yet (a start that reaches the series first), it makes the
// main package first, with its own slots, and sits below it.
TEST_F(Pavonex, PackageMadeBeforeTheMainOneMakesTheMainOneFirst)
{
    FreePkgInfo();
    ASSERT_FALSE(HasPkg("DravikMain"));
    ASSERT_FALSE(HasPkg(kSeriesPkg));
    DravikInitPavonexPkg();
    ASSERT_TRUE(HasPkg("DravikMain"));
    ASSERT_TRUE(HasPkg(kSeriesPkg));
    PkgClass* main = GetPkgClass("DravikMain");
    EXPECT_EQ(GetPkgClass(kSeriesPkg)->parent, main);
    EXPECT_EQ(main->parent, GetPkgClass("StdCommon"));
    EXPECT_NE(main->parent, nullptr);
    // The main package's own resource folder, not the series' nor an empty slot.
    auto folder = reinterpret_cast<char* (*)(PkgObject*, char*)>(PkgSlots(main)[kSlotResDir]);
    ASSERT_NE(folder, nullptr);
    EXPECT_NE(reinterpret_cast<PkgSlot>(folder), reinterpret_cast<PkgSlot>(&PvnResourceFolder));
    char text[260] = {};
    folder(GetPkg("DravikMain"), text);
    const std::string shown = text;
    EXPECT_EQ(shown.substr(shown.size() - std::strlen("/dravik/res/main")), "/dravik/res/main")
        << shown;
    // Made again, neither package is made anew.
    PkgObject* series = GetPkg(kSeriesPkg);
    PkgObject* mainPkg = GetPkg("DravikMain");
    DravikInitPavonexPkg();
    EXPECT_EQ(GetPkg(kSeriesPkg), series);
    EXPECT_EQ(GetPkg("DravikMain"), mainPkg);
}

TEST_F(Pavonex, NominalHeightsOfBothFamilies)
{
    struct Case {
        int32_t family;
        double h;
        int32_t cm;
    } const cases[] = {{0, 0.395, 45}, {0, 0.52, 65},  {0, 0.65, 84},  {1, 0.395, 45},
                       {1, 0.585, 65}, {1, 0.775, 84}, {0, 0.585, 59}, {1, 0.52, 52}};
    for (const Case& c : cases)
        EXPECT_EQ(PvnNominalHeightCm(c.family, c.h), c.cm) << c.family << " " << c.h;
}

TEST_F(Pavonex, WhatStandsOnTheRoundProducts)
{
    struct Case {
        const char* name;
        double z;
    } const cases[] = {{"CylinderH45", -0.465}, {"Cylinder2H84", -0.845}, {"KelmarII", -0.0825}};
    for (const Case& c : cases) {
        Snapper* obj = New(c.name);
        auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
        ASSERT_NE(stand, nullptr) << c.name;
        EXPECT_NEAR(stand(obj, MakePoint(0, 0)), c.z, kSame) << c.name;
    }
}

// Every front drawing spans 0.845 m; the first family's body holds 3, 4 or 5 compartments.
TEST_F(Pavonex, FrontDrawingsAreEquallyTall)
{
    auto count = [](const Graph* g, int kind) {
        int n = 0;
        for (const Graph* c =
                 g && g->kind == kGCollection ? static_cast<const GCollection*>(g)->first : nullptr;
             c; c = c->next)
            n += c->kind == kind ? 1 : 0;
        return n;
    };
    struct Case {
        double h;
        int compartments;
    } const cases[] = {{0.395, 3}, {0.52, 4}, {0.65, 5}};
    for (const Case& c : cases) {
        Graph* g = MakeCylinderFrontGraph(c.h);
        EXPECT_NEAR(GetGraphBounds(g).height, 0.845, 1e-6) << c.h;
        EXPECT_EQ(count(g, kGPolygon), 3 + c.compartments) << c.h;
        DeleteGraph(g);
    }
    for (double h : {0.395, 0.585, 0.775}) {
        Graph* g = MakeCylinder2FrontGraph(h, 0);
        EXPECT_NEAR(GetGraphBounds(g).height, 0.845, 1e-6) << h;
        DeleteGraph(g);
    }
}

TEST_F(Pavonex, ElevationSideSnapsFollowTheProduct)
{
    struct Case {
        const char* product;
        const char* view;
        double left, right, y;
    } const cases[] = {
        {"Cylinder2H65", "Cylinder25D", -0.1, 0.5, 0.605},
        {"CylinderH84", "Cylinder25D", -0.1, 0.49, 0.67},
        {"KelmarII", "Kelmar25D", -0.2835, 0.2835, 0.6085},
    };
    for (const Case& c : cases) {
        Snapper* view = ViewOf(New(c.product), c.view);
        const PointValue l = GetSnapPos(view, &zn::left), r = GetSnapPos(view, &zn::right);
        EXPECT_NEAR(l.x, c.left, kSame) << c.product;
        EXPECT_NEAR(r.x, c.right, kSame) << c.product;
        EXPECT_NEAR(l.y, c.y, kSame) << c.product;
        EXPECT_NEAR(r.y, c.y, kSame) << c.product;
    }
}

TEST_F(Pavonex, LabelTextIsThePrefixAndTheNumber)
{
    PutRs("DravikPavonexPvnRefText", "default", strdup("P"));
    Snapper* label = New("Pvnref2D");
    Snapper* view = New("Kelmar25D");
    PutProp(view, &zp::rid, 7);
    PutObjProp(label, &zp::ref, view);
    PvnLabelRefreshText(label, 50);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(label, &PvnProp::PvnRefText)), "P7");
}

// The series' part of a drawing holds the colour choice's selection when it was written: read,
// the string goes; without one the byte read goes back and the next part starts where it was.
TEST_F(Pavonex, DrawingSectionWithAndWithoutItsString)
{
    const std::filesystem::path file = dir_.path() / "section.bin";
    const std::string chrome = std::string(1, '\3') + "Chrome" + std::string(1, '\0');
    const std::string end = std::string(1, '\3') + "end" + std::string(1, '\0');
    struct Case {
        std::string bytes, next;
    } const cases[] = {{chrome + end, "end"}, {std::string(1, '\7') + end, ""}};
    // Loaded as the program's start loads it, before any drawing is read.
    LoadPkg(kSeriesPkg);
    SetBinLoadVersion(GetDrawingFileVersion());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        std::ofstream(file, std::ios::binary) << c.bytes;
        ASSERT_TRUE(BinOpen(file.string().c_str(), "rb"));
        EXPECT_EQ(PvnLoadDrawingData(GetPkg(kSeriesPkg)), 1);
        char next[8] = "";
        if (c.next.empty())
            EXPECT_EQ(BinGetByte(), 7) << "the byte after the section was taken";
        else
            EXPECT_TRUE(BinGetStrInto(next, sizeof next));
        BinClose();
        EXPECT_EQ(std::string(next), c.next);
    }
}

TEST_F(Pavonex, DefaultToolboxItemIsTheFirstCylinder)
{
    void* picture = nullptr;
    char name[400] = "x", className[400] = "x";
    double factor = 0;
    PvnDefaultToolboxItem(GetPkg(kSeriesPkg), &picture, name, className, &factor);
    EXPECT_NE(picture, nullptr);
    EXPECT_STREQ(name, kSeriesPkg);
    EXPECT_STREQ(className, "");
    EXPECT_EQ(factor, 1.0);
    if (picture) DeleteGraph(static_cast<Graph*>(picture));
}

// KelmarII's bag entry is the main series' switch, checked as the stand's HasBag is; Kelmar has
// no menu of its own.
TEST_F(Pavonex, KelmarIIOffersTheBagSwitch)
{
    for (const int32_t bag : {1, 0}) {
        Snapper* obj = New("KelmarII");
        PutProp(obj, &DravikProp::HasBag, bag);
        pseq* items = NewPSeq(4);
        auto menu = ObjSlot<void (*)(Snapper*, pseq*, PointValue)>(obj, kStdGetContextMenu);
        ASSERT_NE(menu, nullptr);
        menu(obj, items, MakePoint(0, 0));
        ASSERT_EQ(items->last - items->first + 1, 2);
        auto* entry = static_cast<ZrMenuItem*>(items->cells[items->last]);
        EXPECT_EQ(entry->name, "HasBagMenuItem");
        EXPECT_EQ(entry->checked, bag);
        EXPECT_EQ(entry->callback, &ToggleHasBag);
        for (int i = items->first; i <= items->last; ++i)
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(items->cells[i]));
        DeleteSeq(items);
    }
    EXPECT_EQ(ClassSlots(Class("Kelmar"))[kStdGetContextMenu],
              ClassSlots(static_cast<SnapperClass*>(
                  GetClass("ZR", "ObjCursorClass")))[kStdGetContextMenu]);
}

// The bodies stand where the plan draws the products, as high as they stand (what stands on them
// stands at their top).
TEST_F(Pavonex, BodiesAreThePlanRoundsAsHighAsTheProducts)
{
    ResetSceneKit();
    struct Case {
        const char* name;
        float width, depth, height;
    } const cases[] = {{"CylinderH45", 0.39f, 0.39f, 0.465f},
                       {"Cylinder2H84", 0.4f, 0.4f, 0.845f},
                       {"KelmarII", 0.367f, 0.36f, 0.6685f},
                       // Rods and feet of 1 m: feet 0.05 across at 0.2 and 0.8, the rods bent
                       // 0.336 forward at the floor, 0.235 above the top's 1.998.
                       {"Wing", 0.65f, 0.05f + 0.336f + 0.003f, 2.233f},
                       // Uprights 0.2 in, fittings outside them, 0.303 deep, 1.9 high.
                       {"Wing2C1", 1.1f - 2 * 0.1885f, 0.303f, 1.9f}};
    for (const Case& c : cases) {
        Snapper* obj = New(c.name);
        auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
        ASSERT_NE(get3D, nullptr) << c.name;
        const intptr_t body = get3D(obj, 3);
        ASSERT_NE(body, 0) << c.name;
        float lo[3], hi[3];
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        EXPECT_NEAR(hi[0] - lo[0], c.width, 2e-3) << c.name;
        EXPECT_NEAR(hi[1] - lo[1], c.depth, 5e-3) << c.name;
        EXPECT_NEAR(hi[2] - lo[2], c.height, 1e-4) << c.name;
    }
    // A board is a box of its size, at its height on its wing's line.
    Snapper* view = ViewOf(Wing(1), "Wing25D");
    float low[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        Snapper* board = Board(view, 1, i * 1.38);
        auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(board, kSlotGet3D);
        const intptr_t body = get3D(board, 3);
        ASSERT_NE(body, 0);
        float lo[3], hi[3];
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        EXPECT_NEAR(hi[0] - lo[0], 1, 1e-4);
        EXPECT_NEAR(hi[1] - lo[1], 0.28, 1e-4);
        EXPECT_NEAR(hi[2] - lo[2], 0.018, 1e-4);
        low[i] = lo[2];
    }
    EXPECT_NEAR(std::fabs(low[1] - low[0]), 1.38, 1e-4);
    RemoveSceneKit();
}

// ---- The wings ----

int CountKind(const Graph* g, int kind)
{
    int n = 0;
    for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
        n += c->kind == kind ? 1 : 0;
    return n;
}

// The plan's rods: 0.2 in from each end, the middle one only at 2 m; the toolbox picture keeps
// two whatever the width.
TEST_F(Pavonex, WingRodsPerWidth)
{
    struct Case {
        double w;
        std::vector<double> rods;
    } const cases[] = {{1, {0.2, 0.8}}, {2, {0.2, 1.8, 1.0}}, {1.5, {0.2, 1.3}}};
    for (const Case& c : cases) {
        const std::vector<double> rods = PvnWingRods(c.w);
        ASSERT_EQ(rods.size(), c.rods.size()) << c.w;
        for (size_t i = 0; i < rods.size(); ++i) EXPECT_NEAR(rods[i], c.rods[i], kSame) << c.w;
        Snapper* wing = Wing(c.w);
        EXPECT_EQ(CountKind(static_cast<Graph*>(wing->graph), kGCircle), int(c.rods.size())) << c.w;
        Graph* picture = MakeWingPicture(c.w);
        EXPECT_EQ(CountKind(picture, kGPath), 2) << c.w;
        DeleteGraph(picture);
    }
    // The elevation draws the middle rod from 1.5 m on.
    for (const auto& [w, rods] : {std::pair {1.0, 2}, std::pair {1.5, 3}, std::pair {2.0, 3}}) {
        Graph* g = MakeWing25DGraph(w, "P1");
        EXPECT_EQ(CountKind(g, kGPath), rods) << w;
        DeleteGraph(g);
    }
}

TEST_F(Pavonex, WingStretchesUnlessAluminiumOrItsLowestShelfCarries)
{
    struct Case {
        const char* frame;
        bool onShelf1;
        intptr_t stretchable;
    } const cases[] = {{"ALU", false, 0}, {"Chrome", true, 0}, {"Chrome", false, 1}};
    for (const Case& c : cases) {
        Snapper* wing = Wing(1);
        DravikColor* colour = DravikNewStdColor(c.frame);
        PutStructProp(wing, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
        DravikDeleteColor(&colour);
        Snapper* view = ViewOf(wing, "Wing25D");
        if (c.onShelf1) {
            Snapper* item = New("Pvnref2D");
            ConnectBoth(view, item, GetAttachLineAngle(FindAttach(view, &PvnSym::shelf1)),
                        &DravikZgroup::horizontal);
            ASSERT_EQ(GetAttachNameConnect(view, &PvnSym::shelf1), item);
        }
        auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(wing, kStdStretchable);
        EXPECT_EQ(stretchable(wing, FindSnap(wing, &zn::right)), c.stretchable)
            << c.frame << " " << c.onShelf1;
    }
}

// The wall snap at the back takes part only while the wing is dragged and nothing stands on its
// snap up; the drag's end switches it off again.
TEST_F(Pavonex, WingSnapsToAWallOnlyWhileDragged)
{
    struct Case {
        bool upTaken, during;
    } const cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        Snapper* wing = Wing(1);
        Snap* wall = FindSnap(wing, &zn::center);
        ASSERT_NE(wall, nullptr);
        EXPECT_FALSE(IsSnapShown(wall)) << "at rest";
        if (c.upTaken) PutSnapState3(FindSnap(wing, &zn::up));
        ObjSlot<void (*)(Snapper*, PointValue)>(wing, kStdBeginAnimation)(wing, MakePoint(0, 0));
        EXPECT_EQ(IsSnapShown(wall) && !IsSnapNeverConnect(wall), c.during) << c.upTaken;
        ObjSlot<void (*)(Snapper*, PointValue, double)>(wing, kStdEndAnimation)(wing,
                                                                                MakePoint(0, 0), 0);
        EXPECT_FALSE(IsSnapShown(wall)) << "after the drag, " << c.upTaken;
        EXPECT_TRUE(IsSnapNeverConnect(wall)) << "after the drag, " << c.upTaken;
    }
}

// The label on the centre moves by half the wing's move; the elevation's move goes on with the
// whole, to the elevation joined at its right.
TEST_F(Pavonex, WingCarriesItsLabelHalfAndItsElevationWhole)
{
    struct Case {
        double dx, dy;
    } const cases[] = {{0.4, 0.2}, {-1, 0}, {0, 3}};
    for (const Case& c : cases) {
        Snapper* wing = Wing(1);
        Snapper* view = ViewOf(wing, "Wing25D");
        Snapper* next = ViewOf(Wing(1), "Wing25D");
        SetObjPos(next, 1.1, 0);
        ConnectSnap(view, next, FindSnap(view, &zn::right), &zg::right);
        Snapper* label = GetAttachNameConnect(wing, &zn::center);
        ASSERT_NE(label, nullptr);
        const PointValue label0 = label->p, next0 = next->p;
        auto move =
            ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(wing, kStdMoveNeighbors);
        move(wing, MakePoint(c.dx, c.dy), 0, nullptr);
        EXPECT_NEAR(label->p.x - label0.x, c.dx / 2, kSame) << c.dx << " " << c.dy;
        EXPECT_NEAR(label->p.y - label0.y, c.dy / 2, kSame) << c.dx << " " << c.dy;
        EXPECT_NEAR(next->p.x - next0.x, c.dx, kSame) << c.dx << " " << c.dy;
        EXPECT_NEAR(next->p.y - next0.y, c.dy, kSame) << c.dx << " " << c.dy;
    }
}

// Where what stands on each line of the elevation stands in 3D: the board's height above the
// rods' feet, from the unit's top, less twice 0.009.
TEST_F(Pavonex, WingElevationLinesIn3D)
{
    Snapper* view = ViewOf(Wing(1), "Wing25D");
    struct Case {
        EnumSym line;
        double y, z;
    } const cases[] = {{&PvnSym::shelf1, 0.19, -1.781},
                       {&PvnSym::shelf3, 0.19, -1.091},
                       {&PvnSym::shelf5, 0.19, -0.401},
                       {&zn::center, 0, 0}};
    for (const Case& c : cases) {
        double x = 9, y = 9, z = 9;
        PvnWing25DRef3DPos(view, FindAttach(view, c.line), &x, &y, &z);
        EXPECT_NEAR(x, 0, kSame) << FindEnumName(c.line);
        EXPECT_NEAR(y, c.y, 1e-12) << FindEnumName(c.line);
        EXPECT_NEAR(z, c.z, 1e-12) << FindEnumName(c.line);
    }
}

// A board stands as far below the top of the centre line as it is down it, less its thickness;
// without an attach it answers its far end at its top.
TEST_F(Pavonex, BoardHeightsOnTheCentreLine)
{
    struct Case {
        double w, z, standOn;
    } const cases[] = {{1, 0, -2.016}, {1, 1.38, -0.636}, {2, 0.69, -1.326}};
    for (const Case& c : cases) {
        Snapper* view = ViewOf(Wing(c.w), "Wing25D");
        Snapper* board = Board(view, c.w, c.z);
        auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(board, kStdStandOn3Dz);
        EXPECT_NEAR(stand(board, MakePoint(0, 0)), c.standOn, 1e-9) << c.z;
        double x = 0, y = 0, z = 0;
        auto ref =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(board, kStdGetRef3DPos);
        ref(board, nullptr, &x, &y, &z);
        EXPECT_NEAR(x, c.w, kSame);
        EXPECT_NEAR(y, 0.14, kSame);
        EXPECT_NEAR(z, c.standOn + 0.018, 1e-9);
        ref(board, FindAttach(board, &DravikZname::ShelfHor), &x, &y, &z);
        EXPECT_NEAR(x, 0, kSame);
        EXPECT_NEAR(z, c.standOn, 1e-9);
    }
}

TEST_F(Pavonex, Wing2PlatesAndShelvesByShelfType)
{
    const double heights[] = {0.153, 0.498, 0.843, 1.188, 1.533};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(PvnWing2ShelfZ(i), heights[i], 1e-12) << i;
    struct Case {
        const char* name;
        double plate, thickness;
    } const cases[] = {{"Wing2C1", 0.285, 0.019}, {"Wing2C2", 0.282, 0.006}};
    for (const Case& c : cases) {
        Snapper* unit = New(c.name);
        EXPECT_NEAR(PvnWing2PlateDepth(unit), c.plate, kSame) << c.name;
        EXPECT_NEAR(PvnWing2ShelfThickness(unit), c.thickness, kSame) << c.name;
        // The plate, the outline around it 0.303 deep.
        const Graph* plate = static_cast<const GCollection*>(unit->graph)->first;
        EXPECT_NEAR(GetGraphBounds(plate).height, c.plate, 1e-6) << c.name;
        EXPECT_NEAR(GetGraphBounds(static_cast<Graph*>(unit->graph2)).height, 0.303, 1e-6);
        auto stretchable = ObjSlot<intptr_t (*)(Snapper*, Snap*)>(unit, kStdStretchable);
        EXPECT_EQ(stretchable(unit, FindSnap(unit, &zn::right)), 0) << c.name;
    }
}

// The view takes the number given, the visible boards theirs after it down the line, each going
// on from where its own numbering ends; a hidden board keeps its number and takes none.
// A view let go with no product behind it (its label gone) puts no boards on its line.
TEST_F(Pavonex, AViewWithoutItsProductInsertsNoBoards)
{
    for (const char* name : {"Wing25D", "Wing225D"}) {
        Snapper* view = New(name);
        ASSERT_NE(view, nullptr);
        ObjSlot<void (*)(Snapper*, PointValue)>(view, kStdDrop)(view, view->p);
        EXPECT_EQ(CountConnects(view), 0) << name;
    }
}

TEST_F(Pavonex, BoardsNumberedAfterTheirView)
{
    struct Case {
        const char* view;
        double w;  // the centre line's place across
    } const cases[] = {{"Wing25D", 1}, {"Wing225D", 1.1}};
    for (const Case& c : cases) {
        Snapper* view = ViewOf(Wing(c.w), c.view);
        Snapper* low = Board(view, c.w, 0.2);
        Snapper* hidden = Board(view, c.w, 0.6);
        Snapper* high = Board(view, c.w, 1.0);
        PutProp(hidden, &zp::Hidden, 1);
        PutObjLayer2(hidden, 40);
        auto stack = ObjSlot<int32_t (*)(Snapper*, int32_t)>(view, kSlotUpdateStackLayer2);
        const int32_t next = stack(view, 5);
        EXPECT_EQ(GetObjLayer2(view), 5) << c.view;
        EXPECT_EQ(GetObjLayer2(hidden), 40) << c.view;
        // The line runs down from the top: the high board first.
        EXPECT_GE(GetObjLayer2(high), 6) << c.view;
        EXPECT_GT(GetObjLayer2(low), GetObjLayer2(high)) << c.view;
        EXPECT_GT(next, GetObjLayer2(low)) << c.view;
        // Without boards the next number is the view's own plus one.
        Snapper* bare = ViewOf(Wing(c.w), c.view);
        EXPECT_EQ(stack(bare, 5), 6) << c.view;
    }
}

TEST_F(Pavonex, WingKeysAndTheirArticles)
{
    Articles(3, "  (\"Pvn WingW100Chrome\" \"1\" \"a\" \"1\" 1 \"\" \"Pavonex\")\n"
                "  (\"Pvn WingW200Chrome\" \"2\" \"b\" \"2\" 1 \"\" \"Pavonex\")\n"
                "  (\"Pvn Wing2C2\" \"3\" \"c\" \"3\" 1 \"\" \"Pavonex\")\n");
    struct Case {
        const char* name;
        double w;
        const char* article;  // null: no row
    } const cases[] = {
        {"Wing", 1, "1"}, {"Wing", 2, "2"}, {"Wing2C1", 1.1, nullptr}, {"Wing2C2", 1.1, "3"}};
    for (const Case& c : cases) {
        Snapper* obj = New(c.name);
        PutRealProp(obj, &zcs::width, c.w);
        if (std::strcmp(c.name, "Wing") == 0) {
            DravikSetChromeFrame(obj);
            char key[200];
            PvnWingKey(obj, key, sizeof key);
            EXPECT_EQ(std::string(key), "Pvn WingW" + std::to_string(int(c.w * 100)) + "Chrome");
        }
        ItemList* list = NewItemList(8);
        ObjSlot<void (*)(Snapper*, ItemList*)>(obj, kStdGetParts)(obj, list);
        std::vector<Item*> items;
        for (int b = 0; b <= list->items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next)
                items.push_back(reinterpret_cast<Item*>(e->value));
        ASSERT_EQ(items.size(), c.article ? 1u : 0u) << c.name << " " << c.w;
        if (c.article) {
            EXPECT_STREQ(reinterpret_cast<const char*>(
                             GetPropOrNil(items[0], &DravikProp::itemArticleNumber)),
                         c.article);
        }
        DeleteItemList(list);
    }
}

TEST_F(Pavonex, WingStatusTextsInBothLanguages)
{
    struct Case {
        const char* language;
        const char* name;
        double w;
        const char* text;
    } const cases[] = {
        {"default", "Wing", 2, "Wing Chrome\nWidth 200 Depth 28"},
        {"german", "Wing", 1, "Fl\374gel Chrom\nBreite 100 Tiefe 28"},
        {"default", "Wing2C2", 1.1, "Wing Aluminium/Milk glass"},
        {"german", "Wing2C1", 1.1, "Fl\374gel Aluminium/Aluminium"},
    };
    for (const Case& c : cases) {
        Texts(c.language);
        Snapper* obj = New(c.name);
        PutRealProp(obj, &zcs::width, c.w);
        if (std::strcmp(c.name, "Wing") == 0) DravikSetChromeFrame(obj);
        ObjSlot<void (*)(Snapper*)>(obj, kStdShowMessage)(obj);
        EXPECT_STREQ(GetStatusText(), c.text) << c.language << " " << c.name;
    }
}

// The elevations of a 1 m and a 2 m wing and of a glass Wing2, each with its five boards, as
// they draw themselves on a white canvas; compared with their reference by ImageMagick
// (pavonex_wings_pictures).
TEST_F(Pavonex, TheWingElevationPictures)
{
    constexpr int kW = 720, kH = 400;
    constexpr double kScale = 120;
    MemCanvas canvas(kW, kH);
    struct Case {
        const char* product;
        const char* view;
        double w;
        const char* colour;  // the boards'
    } const cases[] = {{"Wing", "Wing25D", 1, "BeechFoil"},
                       {"Wing", "Wing25D", 2, "BeechFoil"},
                       {"Wing2C2", "Wing225D", 1.1, "MilkGlass"}};
    double x = 0.25;
    for (const Case& c : cases) {
        Snapper* product = New(c.product);
        PutRealProp(product, &zcs::width, c.w);
        ReshapeObj(product);
        Snapper* view = ViewOf(product, c.view);
        std::vector<Snapper*> drawn {view};
        DravikColor* colour = DravikNewStdColor(c.colour);
        for (int i = 0; i < 5; ++i) {
            const double z = std::strcmp(c.view, "Wing25D") == 0 ? 0.345 * i : PvnWing2ShelfZ(i);
            Snapper* board = Board(view, c.w, z, PvnWing2ShelfThickness(product));
            PutStructProp(board, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
            ReshapeObj(board);
            drawn.push_back(board);
        }
        DravikDeleteColor(&colour);
        for (Snapper* obj : drawn)
            DrawGraph(canvas.px, GetObjGraph(obj), MakePoint(0, 0),
                      MakePoint(x + obj->p.x - view->p.x, 0.3 + obj->p.y - view->p.y), 0, kScale, 2,
                      -1);
        x += c.w + 0.5;
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    // Each unit's boards in their colour, in its part of the canvas.
    const int parts[] = {0, 210, 510, kW};
    for (int part = 0; part < 3; ++part) {
        const uint32_t want = DravikGetStdColorRgb(cases[part].colour) & 0xFFFFFF;
        int own = 0;
        for (int y = 0; y < kH; ++y)
            for (int px = parts[part]; px < parts[part + 1]; ++px) {
                const uint32_t p = capture.pixels[size_t(y) * kW + px];
                own += ((p >> 16) | (p & 0xFF00) | ((p & 0xFF) << 16)) == want || p == want;
            }
        EXPECT_GT(own, 200) << cases[part].view << " " << cases[part].w;
    }
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/pavonex";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/wings25d.bmp"));
}

// A wing at (2, 1) with its five boards, four of them dressed, through the 3D kernel's export
// walk into an OBJ file; pavonex_bodies_assimp has assimp read it back: boards over the width and
// the depth, feet 0.05 deep behind them, rods bent 0.336 (and half their 6 mm) forward, 2.233 high
// from the floor, and what stands on the boards inside that.
int32_t SnapOnBoard(Snapper* obj, Snapper* board, double along);

TEST_F(Pavonex, AWingWithItsBoardsExportsWithinItsPlace)
{
    ResetSceneKit();
    UseRealKit();
    SetExportFaceting3D();
    Snapper* wing = Wing(1);
    SetObjPos(wing, 2, 1);
    Snapper* view = ViewOf(wing, "Wing25D");
    std::vector<Obj3D> bodies;
    auto body = [&](Snapper* obj) {
        auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
        const auto b = static_cast<Obj3D>(get3D(obj, 0));
        EXPECT_NE(b, Obj3D(0)) << ObjClass(obj)->name;
        if (b) bodies.push_back(b);
    };
    body(wing);
    std::vector<Snapper*> boards;
    for (int i = 0; i < 5; ++i) boards.push_back(Board(view, 1, 0.345 * i));
    for (Snapper* b : boards) body(b);
    // The boards dressed: a rack, a tree of 0.3 (the boards are 0.345 apart), the word mark and a
    // CD lying, each within the wing.
    const char* const things[] = {"CDHolder", "ExtraXTree", "Logo", "CD"};
    for (int i = 0; i < 4; ++i) {
        Snapper* thing = New(things[i]);
        if (i == 1) PutRealProp(thing, &zcs::height, 0.3);
        if (i == 2) PutRealProp(thing, &zcs::width, 0.3);
        ReshapeObj(thing);
        ASSERT_NE(SnapOnBoard(thing, boards[size_t(i + 1)], 0.1 * i - 0.2), 0) << things[i];
        body(thing);
    }
    ASSERT_EQ(bodies.size(), 10u);
    pseq* s = NewPSeq(8);
    for (Obj3D b : bodies) AppendPSeq(s, PrimAsPtr(b));
    ObjWriter w;
    ExportObj(&w, s);
    DeleteSeq(s);
    EXPECT_FALSE(w.faces.empty());
    const std::filesystem::path out = std::filesystem::path(ZR_Q5_ARTIFACTS) / "pavonex" / "wing3d";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    std::ofstream(out / "wing.obj") << w.Text();
    std::ofstream(out / "wing.extent")
        << "exact 2 " << 1 - 0.05 << " " << -2.233 << " 3 " << 1 + 0.336 + 0.003 << " 0\n";
    BeginPrimDelete3D();
    for (Obj3D b : bodies) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
    RemoveSceneKit();
}

// The decorations on a wing's boards at (2, 1) through the 3D kernel's export walk into an OBJ
// file of their own, without the wing's and the boards' bodies; pavonex_decorations_assimp has
// assimp read it back within the wing's place (as AWingWithItsBoardsExportsWithinItsPlace gives
// it): a newspaper, shoes and a standing bottle, each where its board holds it (a towel is too
// deep for these boards).
TEST_F(Pavonex, DecorationsOnAWingsBoardsExportWithinItsPlace)
{
    ResetSceneKit();
    UseRealKit();
    SetExportFaceting3D();
    Snapper* wing = Wing(1);
    SetObjPos(wing, 2, 1);
    Snapper* view = ViewOf(wing, "Wing25D");
    pseq* s = NewPSeq(8);
    std::vector<Obj3D> bodies;
    const char* const things[] = {"Newspaper", "Shoes", "WineBottle"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(things[i]);
        Snapper* board = Board(view, 1, 0.345 * (i + 1));
        Snapper* thing = New(things[i]);
        ASSERT_NE(SnapOnBoard(thing, board, 0.1 * i - 0.2), 0);
        const auto b = static_cast<Obj3D>(
            ObjSlot<intptr_t (*)(Snapper*, int32_t)>(thing, kSlotGet3D)(thing, 0));
        ASSERT_NE(b, Obj3D(0));
        bodies.push_back(b);
        AppendPSeq(s, PrimAsPtr(b));
    }
    ObjWriter w;
    ExportObj(&w, s);
    DeleteSeq(s);
    EXPECT_FALSE(w.faces.empty());
    const std::filesystem::path out =
        std::filesystem::path(ZR_Q5_ARTIFACTS) / "pavonex" / "decorations3d";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    std::ofstream(out / "boards.obj") << w.Text();
    std::ofstream(out / "boards.extent")
        << "within 2 " << 1 - 0.05 << " " << -2.233 << " 3 " << 1 + 0.336 + 0.003 << " 0\n";
    BeginPrimDelete3D();
    for (Obj3D b : bodies) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
    RemoveSceneKit();
}

// What stands in a wing's elevation lists itself through its getRefParts, for the wing, when the
// wing's article line is made: once per member, none once the elevation is gone.
TEST_F(Pavonex, WingListsWhatStandsInItsElevation)
{
    static std::vector<std::pair<Snapper*, Snapper*>> calls;
    calls.clear();
    SnapperClass* holder = MakeClass("Holder");
    SetStdSlot(
        holder, kSlotGetRefParts,
        +[](Snapper* member, Snapper* product, ItemList*) { calls.emplace_back(member, product); });
    for (const char* name : {"Wing", "Wing2C1"}) {
        calls.clear();
        Snapper* product = New(name);
        Snapper* view = ViewOf(product, std::strcmp(name, "Wing") == 0 ? "Wing25D" : "Wing225D");
        Snapper* member = Make(holder, 0, 0, 0, 4);
        ConnectBoth(view, member, GetAttachLineAngle(FindAttach(view, &zn::center)), &zg::center);
        ItemList* list = NewItemList(8);
        ObjSlot<void (*)(Snapper*, ItemList*)>(product, kStdGetParts)(product, list);
        ASSERT_EQ(calls.size(), 1u) << name;
        EXPECT_EQ(calls[0].first, member) << name;
        EXPECT_EQ(calls[0].second, product) << name;
        calls.clear();
        PutObjProp(GetAttachNameConnect(product, &zn::center), &zp::ref, nullptr);
        ObjSlot<void (*)(Snapper*, ItemList*)>(product, kStdGetParts)(product, list);
        EXPECT_TRUE(calls.empty()) << name;
        DeleteItemList(list);
    }
}

// Views join side by side 0.1 apart: the right joint 0.1 beyond the unit's width, level with
// the left one, the snap and the attach point of each side at the same place.
TEST_F(Pavonex, WingViewsChainATenthApart)
{
    struct Case {
        const char* product;
        const char* view;
        double w, span;
    } const cases[] = {{"Wing", "Wing25D", 1, 1.1},
                       {"Wing", "Wing25D", 2, 2.1},
                       {"Wing2C2", "Wing225D", 1.1, 1.2}};
    for (const Case& c : cases) {
        Snapper* product = New(c.product);
        PutRealProp(product, &zcs::width, c.w);
        ReshapeObj(product);
        Snapper* view = ViewOf(product, c.view);
        const PointValue l = GetSnapPos(view, &zn::left), r = GetSnapPos(view, &zn::right);
        EXPECT_NEAR(r.x - l.x, c.span, 1e-9) << c.view << " " << c.w;
        EXPECT_NEAR(r.y, l.y, 1e-9) << c.view << " " << c.w;
        for (EnumSym side : {static_cast<EnumSym>(&zn::left), static_cast<EnumSym>(&zn::right)}) {
            const PointValue a = GetAttachPointPos(FindAttach(view, side));
            const PointValue s = GetSnapPos(view, side);
            EXPECT_NEAR(a.x, s.x, 1e-9) << c.view << " " << FindEnumName(side);
            EXPECT_NEAR(a.y, s.y, 1e-9) << c.view << " " << FindEnumName(side);
        }
    }
}

// ---- What stands on the boards ----

// The thing's snap onto the board's line at the point along it (0 the line's middle); 1 when it
// snapped.
int32_t SnapOnBoard(Snapper* obj, Snapper* board, double along = 0)
{
    Attach* line = FindAttach(board, &DravikZname::ShelfHor);
    const LineValue l = GetAttachLineGlobal(line);
    const PointValue at = MakePoint((l.p1.x + l.p2.x) / 2 + along, (l.p1.y + l.p2.y) / 2);
    const SnapAngle placement {FindSnap(obj, &DravikZname::ShelfAcc), 0, line, at};
    auto doSnap = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap);
    // Asked there, then joined as a drop joins it: at the wanted point, which is free here.
    const int32_t snapped = doSnap(obj, at, &placement);
    if (snapped) {
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(obj, placement.snap, line, at.x, at.y, 0, &p, &rot);
        SetObjPos(obj, p.x, p.y);
        SetObjRot(obj, rot);
        ConnectSnap(obj, board, placement.snap, GetAttachZGroup(line));
    }
    return snapped;
}

bool InPlan(const Snapper* obj) { return GetPropOrNil(obj, &DravikProp::IsIn2D) != 0; }

// Snapped onto a free place of a board with room the look switches to the front drawing; a full
// line, too little room under the next board, or a loaded rack refuse it and it stays in the
// plan; dragged on past any line each draws the plan again; taken off, the lamp, the barrel and
// the tree draw the plan again, a rack on a board goes.
TEST_F(Pavonex, ThingsOnTheBoardsSwitchTheirLook)
{
    struct Case {
        const char* name;
    } const cases[] = {{"ExtraLamp"}, {"ExtraBarrel"}, {"ExtraXTree"}, {"CDHolder"}};
    for (const Case& c : cases) {
        Snapper* view = ViewOf(Wing(1), "Wing25D");
        Snapper* board = Board(view, 1, 0);
        Snapper* obj = New(c.name);
        ASSERT_TRUE(InPlan(obj)) << c.name;
        EXPECT_NE(SnapOnBoard(obj, board, -0.3), 0) << c.name;
        EXPECT_EQ(GetSnapNameConnect(obj, &DravikZname::ShelfAcc), board) << c.name;
        EXPECT_FALSE(InPlan(obj)) << c.name;
        // Near each end of the 1 m line one stands; the middle has no room left for a third.
        Snapper* second = New(c.name);
        EXPECT_NE(SnapOnBoard(second, board, 0.3), 0) << c.name;
        Snapper* third = New(c.name);
        const bool refused = SnapOnBoard(third, board, 0) == 0;
        if (std::strcmp(c.name, "CDHolder") != 0) {
            EXPECT_TRUE(refused) << c.name;
            EXPECT_TRUE(InPlan(third)) << c.name;
        } else {
            EXPECT_FALSE(refused);
        }
        // Dragged on past any line (dontSnap): the plan drawing again.
        Snapper* dragged = New(c.name);
        ASSERT_NE(SnapOnBoard(dragged, Board(ViewOf(Wing(1), "Wing25D"), 1, 0)), 0) << c.name;
        ASSERT_FALSE(InPlan(dragged)) << c.name;
        DisconnectPair(dragged, GetSnapNameConnect(dragged, &DravikZname::ShelfAcc));
        ObjSlot<intptr_t (*)(Snapper*, PointValue)>(dragged, kStdDontSnap)(dragged, dragged->p);
        EXPECT_TRUE(InPlan(dragged)) << c.name;
        // Taken off.
        ObjSlot<void (*)(Snapper*, Snapper*, Snap*)>(obj, kStdDisconnected)(
            obj, board, FindSnap(obj, &DravikZname::ShelfAcc));
        // The rack goes, with what stands in it.
        if (std::strcmp(c.name, "CDHolder") == 0) {
            EXPECT_TRUE(IsInDeadpool(obj));
        } else {
            // Off the line, the tree too by its next state change.
            DisconnectPair(obj, board);
            ObjSlot<intptr_t (*)(Snapper*)>(obj, kStdUpdateStateChange)(obj);
            EXPECT_TRUE(InPlan(obj)) << c.name;
        }
    }
    // A board 0.3 above the lower one leaves no room for the 0.5 lamp; a 0.4 barrel neither, the
    // tree of 0.418 neither, the rack of 0.016 has room.
    struct Room {
        const char* name;
        bool fits;
    } const rooms[] = {
        {"ExtraLamp", false}, {"ExtraBarrel", false}, {"ExtraXTree", false}, {"CDHolder", true}};
    for (const Room& r : rooms) {
        Snapper* view = ViewOf(Wing(1), "Wing25D");
        // The line measures down from the top: the board at 0.3 is below the one at 0.
        Board(view, 1, 0);
        Snapper* low = Board(view, 1, 0.3);
        Snapper* obj = New(r.name);
        EXPECT_EQ(SnapOnBoard(obj, low) != 0, r.fits) << r.name;
        EXPECT_EQ(InPlan(obj), !r.fits) << r.name;
    }
    // A rack with a CD in it stays in the plan.
    Snapper* view = ViewOf(Wing(1), "Wing25D");
    Snapper* board = Board(view, 1, 0);
    Snapper* rack = New("CDHolder");
    SnapperClass* disc = MakeClass("Disc");
    Snapper* cd = Make(disc, 0, 0, 0, 4);
    ConnectBoth(rack, cd, GetAttachLineAngle(FindAttach(rack, &zn::center)), &zg::center);
    ASSERT_GT(CountConnects(rack), 0);
    EXPECT_EQ(SnapOnBoard(rack, board), 0);
    EXPECT_TRUE(InPlan(rack));
}

rgb ShadeColour(Snapper* lamp)
{
    const Graph* g = GetObjGraph(lamp);
    const Graph* first = static_cast<const GCollection*>(g)->first;
    EXPECT_EQ(first->kind, kGCircle);
    return static_cast<const GCircle*>(first)->fillColor;
}

int LightsOf(Snapper* lamp)
{
    ResetLightList3D();
    ObjSlot<void (*)(Snapper*, int32_t)>(lamp, kStdGetLight3D)(lamp, 5);
    seq* list = GetLightList3D();
    return list ? list->last - list->first + 1 : 0;
}

// The lamp's shade is lit (230, 231, 186) or not (208, 203, 115) by a double click; lit in the
// plan it gives the render two lights, off or on a board none.
TEST_F(Pavonex, TheLampLightsTheRender)
{
    ResetSceneKit();
    Snapper* lamp = New("ExtraLamp");
    const rgb lit = MakeRgb(230, 231, 186), off = MakeRgb(208, 203, 115);
    EXPECT_EQ(ShadeColour(lamp), lit);
    EXPECT_EQ(LightsOf(lamp), 2);
    auto click2 = ObjSlot<intptr_t (*)(Snapper*, PointValue)>(lamp, kStdClick2);
    click2(lamp, MakePoint(0, 0));
    EXPECT_EQ(ShadeColour(lamp), off);
    EXPECT_EQ(LightsOf(lamp), 0);
    click2(lamp, MakePoint(0, 0));
    EXPECT_EQ(ShadeColour(lamp), lit);
    Snapper* board = Board(ViewOf(Wing(1), "Wing25D"), 1, 0);
    ASSERT_NE(SnapOnBoard(lamp, board), 0);
    EXPECT_EQ(LightsOf(lamp), 0);
    RemoveSceneKit();
}

// The radius handle keeps 0.16 to 0.24 in steps of 0.01; the tree's square grows with its
// height; what stands on them stands at their height.
TEST_F(Pavonex, SizesOfTheLampBarrelAndTree)
{
    struct Case {
        double dragged, kept;
    } const cases[] = {{0.3, 0.24}, {0.123, 0.16}, {0.204, 0.2}};
    for (const char* name : {"ExtraLamp", "ExtraBarrel"})
        for (const Case& c : cases) {
            Snapper* obj = New(name);
            double r = c.dragged;
            ObjSlot<void (*)(Snapper*, double*)>(obj, kOwnerLimitRadius)(obj, &r);
            EXPECT_NEAR(r, c.kept, 1e-9) << name << " " << c.dragged;
        }
    Snapper* tree = New("ExtraXTree");
    PutRealProp(tree, &zcs::height, 0.836);
    ReshapeObj(tree);
    const RectValue box = GetGraphBounds(GetObjGraph(tree));
    EXPECT_NEAR(box.width, 0.32, 1e-6);
    EXPECT_NEAR(box.height, 0.32, 1e-6);
    Snapper* lamp = New("ExtraLamp");
    Snapper* barrel = New("ExtraBarrel");
    PutRealProp(lamp, &zp::z, -0.7);
    PutRealProp(barrel, &zp::z, -0.7);
    auto stand = [](Snapper* obj) {
        return ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz)(obj, MakePoint(0, 0));
    };
    // The lamp always answers its height alone, the barrel its own z less its height.
    EXPECT_NEAR(stand(lamp), -0.5, 1e-12);
    EXPECT_NEAR(stand(barrel), -1.1, 1e-12);
}

TEST_F(Pavonex, StatusTextsOfTheThingsInBothLanguages)
{
    struct Case {
        const char* language;
        const char* name;
        const char* text;
    } const cases[] = {
        {"default", "ExtraLamp", "Table lamp: double-click switches it\nHeight 46 Radius 20"},
        {"german", "ExtraBarrel", "Fass mit Zapfhahn\nH\366he 40 Radius 19"},
        {"german", "ExtraXTree", "Kleiner Baum\nH\366he 42"},
        {"default", "CDHolder", "CD holder, chrome, for 21 CDs"},
        {"german", "WineRack",
         "Weinst\344nder, Chrom, f\374r 4 quer liegende Flaschen: auf ein Brett stellen"},
    };
    for (const Case& c : cases) {
        Texts(c.language);
        Snapper* obj = New(c.name);
        if (std::strcmp(c.name, "ExtraLamp") == 0) PutRealProp(obj, &zcs::height, 0.455);
        ObjSlot<void (*)(Snapper*)>(obj, kStdShowMessage)(obj);
        EXPECT_STREQ(GetStatusText(), c.text) << c.language << " " << c.name;
    }
}

// The rack: 21 wires from -0.1345 to 0.1345, its CD line in the plan ending at 0.1321, 0.016
// high; one article line in either look, never twice.
TEST_F(Pavonex, TheCDHolderWiresLinesAndArticle)
{
    Snapper* rack = New("CDHolder");
    std::vector<double> wires;
    for (const Graph* n = static_cast<const GCollection*>(GetObjGraph(rack))->first; n; n = n->next)
        if (n->kind == kGVector) wires.push_back(static_cast<const GVector*>(n)->start.y);
    ASSERT_EQ(wires.size(), 21u);
    EXPECT_NEAR(wires.front(), -0.1345, 1e-9);
    EXPECT_NEAR(wires.back(), 0.1345, 1e-9);
    Attach* center = FindAttach(rack, &zn::center);
    ASSERT_TRUE(IsAttachLine(center));
    EXPECT_NEAR(GetAttachLineGlobal(center).p2.y, 0.1321, 1e-9);
    EXPECT_NEAR(
        ObjSlot<double (*)(Snapper*, PointValue)>(rack, kStdStandOn3Dz)(rack, MakePoint(0, 0)),
        -0.016, 1e-12);
    Articles(1, "  (\"Pvn CDHolder\" \"7\" \"r\" \"1\" 1 \"\" \"Pavonex\")\n");
    EXPECT_EQ(HolderLines(rack), 1);
    Snapper* board = Board(ViewOf(Wing(1), "Wing25D"), 1, 0);
    ASSERT_NE(SnapOnBoard(rack, board), 0);
    EXPECT_EQ(HolderLines(rack), 1);
}

// On a board the things' bodies stand on its top, where along the wing they stand.
TEST_F(Pavonex, BodiesOfTheThingsStandWhereTheyAre)
{
    ResetSceneKit();
    struct Case {
        const char* name;
        float width, height;
    } const cases[] = {{"ExtraLamp", 0.4f, 0.5f},
                       {"ExtraBarrel", 0.38f, 0.4f},
                       {"ExtraXTree", 0.23f, 0.418f},
                       {"CDHolder", 0.152f, 0.016f}};
    for (const Case& c : cases) {
        Snapper* obj = New(c.name);
        float lo[3], hi[3];
        auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
        intptr_t body = get3D(obj, 3);
        ASSERT_NE(body, 0) << c.name;
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        EXPECT_NEAR(hi[0] - lo[0], c.width, 5e-3) << c.name;
        EXPECT_NEAR(hi[2] - lo[2], c.height, 1e-4) << c.name;
        const float floorLevel = lo[2];
        // On the board 1.38 down from the wing's top (1.998) its base is the board's top, 0.636
        // above the floor, 0.7 along the 1 m wing.
        Snapper* view = ViewOf(Wing(1), "Wing25D");
        Snapper* board = Board(view, 1, 1.38);
        ASSERT_NE(SnapOnBoard(obj, board, 0.2), 0) << c.name;
        body = get3D(obj, 3);
        ASSERT_NE(body, 0) << c.name;
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        EXPECT_NEAR(std::fabs(lo[2] - floorLevel), 0.636, 1e-4) << c.name;
        EXPECT_NEAR((lo[0] + hi[0]) / 2, 0.7, 5e-3) << c.name;
    }
    RemoveSceneKit();
}

// ---- The CDs ----

// The object's snap onto the line at its point, joined there when it snapped; 1 when it did.
int32_t SnapOnto(Snapper* obj, EnumSym snapName, Attach* line, PointValue at)
{
    const SnapAngle placement {FindSnap(obj, snapName), 0, line, at};
    const int32_t snapped = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        obj, kStdDoSnap)(obj, at, &placement);
    if (snapped) {
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(obj, placement.snap, line, at.x, at.y, 0, &p, &rot);
        SetObjPos(obj, p.x, p.y);
        SetObjRot(obj, rot);
        ConnectSnap(obj, line->obj, placement.snap, GetAttachZGroup(line));
    }
    return snapped;
}

int32_t CDState(const Snapper* cd) { return int32_t(GetPropOrNil(cd, &DravikProp::CDState)); }

// Lying, a CD is its case 0.142 x 0.124; in a plan holder it stands on edge, a bar 0.142 x 0.01
// as high as the case; what stands on it stands on top of it; a state of no place shows a cube.
TEST_F(Pavonex, CDStatesLooksAndHeights)
{
    Snapper* cd = New("CD");
    ASSERT_EQ(CDState(cd), 1);
    RectValue box = GetGraphBounds(GetObjGraph(cd));
    EXPECT_NEAR(box.width, 0.142, 1e-6);
    EXPECT_NEAR(box.height, 0.124, 1e-6);
    auto stand = [](Snapper* obj) {
        return ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz)(obj, MakePoint(0, 0));
    };
    EXPECT_NEAR(stand(cd), -0.01, 1e-12);
    Snapper* rack = New("CDHolder");
    Attach* center = FindAttach(rack, &zn::center);
    ASSERT_NE(SnapOnto(cd, &zn::center, center, MakePoint(0, 0)), 0);
    EXPECT_EQ(CDState(cd), 2);
    EXPECT_NEAR(GetRealPropOrZero(cd, &zcs::depth), 0.01, 1e-12);
    EXPECT_NEAR(GetRealPropOrZero(cd, &zcs::height), 0.124, 1e-12);
    box = GetGraphBounds(GetObjGraph(cd));
    EXPECT_NEAR(box.width, 0.142, 1e-6);
    EXPECT_NEAR(box.height, 0.01, 1e-6);
    EXPECT_NEAR(stand(cd), -0.14, 1e-12);
    // Three in the rack take three places along its line.
    Snapper* second = New("CD");
    Snapper* third = New("CD");
    EXPECT_NE(SnapOnto(second, &zn::center, center, MakePoint(0, 0.05)), 0);
    EXPECT_NE(SnapOnto(third, &zn::center, center, MakePoint(0, -0.05)), 0);
    EXPECT_EQ(CountConnects(rack), 3);
    // Taken out, a CD goes; laid back flat when its place is lost at a state change.
    PutProp(second, &DravikProp::CDState, 2);
    DisconnectPair(second, rack);
    ObjSlot<intptr_t (*)(Snapper*)>(second, kStdUpdateStateChange)(second);
    EXPECT_EQ(CDState(second), 1);
    EXPECT_NEAR(GetRealPropOrZero(second, &zcs::height), 0.01, 1e-12);
    // State 7 is no place: a 0.1 cube of three faces, no second graph.
    Snapper* odd = New("CD");
    PutProp(odd, &DravikProp::CDState, 7);
    ReshapeObj(odd);
    const auto* top = static_cast<const GCollection*>(GetObjGraph(odd))->first;
    ASSERT_NE(top, nullptr);
    int faces = 0;
    for (const Graph* n = static_cast<const GCollection*>(top)->first; n; n = n->next) ++faces;
    EXPECT_EQ(faces, 3);
    const RectValue cube = GetGraphBounds(top);
    EXPECT_GE(cube.width, 0.1 - 1e-6);
    EXPECT_EQ(static_cast<const GCollection*>(GetObjGraph2(odd))->first, nullptr);
}

// Standing in a media tray of the main series, a CD sits across the tray's depth less 0.021 by
// where it stands along the line: none at the middle, -0.15 at the first end of a 0.321 tray;
// in state 4 it keeps its standing sizes at every state change while its place holds. A drag
// over a tray's shelf line does not lay the CD flat there.
TEST_F(Pavonex, CDsInTheMainSeriesTrays)
{
    SnapperClass* tray = MakeClass("Tray");
    SetStdSlot(
        tray, kStdGetRef3DPos,
        +[](Snapper*, Attach*, double* x, double* y, double* z) { *x = *y = *z = 0; });
    Snapper* carrier = Make(tray, 0, 0, 0, 4);
    PutRealProp(carrier, &zcs::depth, 0.321);
    Attach* lines = AttachLineXY(nullptr, &DravikZname::CDLine1, 0, 0, 0.6, 0, kPi / 2, 0,
                                 &DravikSnap::CompactDisc25D);
    AttachLineXY(lines, &DravikZname::ShelfHor, 0, 0.5, 0.6, 0.5, kPi / 2, 0,
                 &DravikSnap::Q5ShelfLineH);
    PutObjAttaches(carrier, CopyAttaches(lines, carrier));
    struct Case {
        double along, dy;
    } const cases[] = {{0.3, 0}, {0, -0.15}};
    for (const Case& c : cases) {
        Snapper* cd = New("CD");
        ASSERT_NE(SnapOnto(cd, &zn::down, FindAttach(carrier, &DravikZname::CDLine1),
                           MakePoint(c.along, 0)),
                  0);
        EXPECT_EQ(CDState(cd), 4);
        ObjSlot<intptr_t (*)(Snapper*)>(cd, kStdUpdateStateChange)(cd);
        EXPECT_EQ(CDState(cd), 4);
        EXPECT_NEAR(GetRealPropOrZero(cd, &zcs::depth), 0.01, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(cd, &zcs::height), 0.124, 1e-12);
        double x = 9, y = 9, z = 9;
        PvnCDRef3DPos(cd, nullptr, &x, &y, &z);
        EXPECT_NEAR(y, c.dy, 1e-9) << c.along;
        EXPECT_NEAR(x, 0, 1e-12);
    }
    Snapper* cd = New("CD");
    EXPECT_EQ(SnapOnto(cd, &DravikZname::ShelfAcc, FindAttach(carrier, &DravikZname::ShelfHor),
                       MakePoint(0.3, 0.5)),
              0);
    EXPECT_EQ(CDState(cd), 1);
}

// A CD standing in a holder on a board has its body on the holder's wires, as wide and high as
// its case, at its place along the holder; turned in a tray it stands 0.142 high.
TEST_F(Pavonex, CDsStandingInHoldersAndTraysHaveBodies)
{
    ResetSceneKit();
    auto bounds = [](Snapper* obj, float* lo, float* hi) {
        const intptr_t body = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 3);
        if (body) GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        return body != 0;
    };
    Snapper* board = Board(ViewOf(Wing(1), "Wing25D"), 1, 1.38);
    Snapper* holder = New("CDHolder");
    ASSERT_NE(SnapOnBoard(holder, board, 0.2), 0);
    Attach* down = FindAttach(holder, &zn::down);
    ASSERT_NE(down, nullptr);
    const LineValue l = GetAttachLineGlobal(down);
    float hlo[3], hhi[3];
    ASSERT_TRUE(bounds(holder, hlo, hhi));
    for (double t : {0.5, 0.25}) {
        Snapper* cd = New("CD");
        ASSERT_NE(
            SnapOnto(cd, &zn::down, down,
                     MakePoint(l.p1.x + t * (l.p2.x - l.p1.x), l.p1.y + t * (l.p2.y - l.p1.y))),
            0);
        ASSERT_EQ(CDState(cd), 4);
        float lo[3], hi[3];
        ASSERT_TRUE(bounds(cd, lo, hi)) << t;
        EXPECT_NEAR(hi[0] - lo[0], 0.142, 1e-4);
        EXPECT_NEAR(hi[2] - lo[2], 0.124, 1e-4);
        EXPECT_NEAR((lo[0] + hi[0]) / 2, (hlo[0] + hhi[0]) / 2, 1e-4);
        // On the wires: its foot where the holder's top is.
        EXPECT_TRUE(std::fabs(lo[2] - hhi[2]) < 1e-4 || std::fabs(hi[2] - hlo[2]) < 1e-4)
            << lo[2] << " " << hi[2] << " holder " << hlo[2] << " " << hhi[2];
        // Along the holder's depth at its place on the line.
        EXPECT_NEAR((lo[1] + hi[1]) / 2, (hlo[1] + hhi[1]) / 2 + (t - 0.5) * 0.291, 2e-3) << t;
    }
    SnapperClass* tray = MakeClass("Tray");
    SetStdSlot(
        tray, kStdGetRef3DPos,
        +[](Snapper*, Attach*, double* x, double* y, double* z) { *x = *y = *z = 0; });
    Snapper* carrier = Make(tray, 0, 0, 0, 4);
    PutRealProp(carrier, &zcs::depth, 0.321);
    PutObjAttaches(carrier,
                   CopyAttaches(AttachLineXY(nullptr, &DravikZname::CDLine1, 0, 0, 0.6, 0, kPi / 2,
                                             0, &DravikSnap::CompactDisc25DRotated),
                                carrier));
    Snapper* turned = New("CD");
    ASSERT_NE(
        SnapOnto(turned, &zn::up, FindAttach(carrier, &DravikZname::CDLine1), MakePoint(0.3, 0)),
        0);
    ASSERT_EQ(CDState(turned), 6);
    float lo[3], hi[3];
    ASSERT_TRUE(bounds(turned, lo, hi));
    EXPECT_NEAR(hi[2] - lo[2], 0.142, 1e-4);
    EXPECT_NEAR(hi[0] - lo[0], 0.124, 1e-4);
    RemoveSceneKit();
}

// ---- The paper holder ----

// Five wire frames of 6 mm bars in the plan inside a pick outline of 0.399 x 0.289, taken from the
// toolbox onto layer 0; what is laid in stands 12 mm above its base; three holders are one line
// of three; its body is its frames 0.334 high.
TEST_F(Pavonex, ThePaperHolder)
{
    ResetSceneKit();
    Snapper* holder = New("PaperHolder");
    ASSERT_NE(holder, nullptr);
    const auto* frames = static_cast<const GCollection*>(GetObjGraph(holder));
    int n = 0;
    for (const Graph* f = frames->first; f; f = f->next) {
        int bars = 0;
        for (const Graph* b = static_cast<const GCollection*>(f)->first; b; b = b->next) ++bars;
        EXPECT_EQ(bars, 4);
        ++n;
    }
    EXPECT_EQ(n, 5);
    const RectValue wires = GetGraphBounds(GetObjGraph(holder));
    EXPECT_NEAR(wires.width, 0.405, 1e-6);
    EXPECT_NEAR(wires.height, 0.295, 1e-6);
    const RectValue pick = GetGraphBounds(GetObjGraph2(holder));
    EXPECT_NEAR(pick.width, 0.399, 1e-6);
    EXPECT_NEAR(pick.height, 0.289, 1e-6);
    EXPECT_NEAR(GetRealPropOrZero(holder, &zcs::height), 0.334, 1e-12);
    auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(holder, kStdStandOn3Dz);
    EXPECT_NEAR(stand(holder, MakePoint(0, 0)), -0.012, 1e-12);
    PutRealProp(holder, &zp::z, -0.7);
    EXPECT_NEAR(stand(holder, MakePoint(0, 0)), -0.712, 1e-12);
    PutRealProp(holder, &zp::z, 0);
    // Its centre takes what offers the holder's own snap type; its snap joins nothing.
    Attach* center = FindAttach(holder, &zn::center);
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(GetAttachSnapType(center), static_cast<EnumSym>(&PvnSym::PHolder));

    Articles(1, "  (\"Pvn PaperHolder\" \"425.040.40\" \"p\" \"1\" 1 \"\" \"Pavonex\")\n");
    ItemList* list = NewItemList(8);
    for (Snapper* obj : {holder, New("PaperHolder", 1), New("PaperHolder", 2)})
        ObjSlot<void (*)(Snapper*, ItemList*)>(obj, kStdGetParts)(obj, list);
    int lines = 0;
    double quantity = 0;
    for (int b = 0; b <= list->items->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next) {
            ++lines;
            quantity += GetItemQuantity(reinterpret_cast<Item*>(e->value));
        }
    DeleteItemList(list);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(quantity, 3);

    const intptr_t body = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(holder, kSlotGet3D)(holder, 3);
    ASSERT_NE(body, 0);
    float lo[3], hi[3];
    GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
    EXPECT_NEAR(hi[2] - lo[2], 0.334, 1e-4);
    EXPECT_NEAR(hi[0] - lo[0], 0.405, 1e-4);
    EXPECT_NEAR(hi[1] - lo[1], 0.295, 1e-4);
    RemoveSceneKit();
}

// ---- The logos ----

// The nodes of the logo's drawing: its one scaled sub-graph's children.
int MarkNodes(Snapper* logo)
{
    const auto* sub = static_cast<const GCollection*>(GetObjGraph(logo))->first;
    int n = 0;
    for (const Graph* c = static_cast<const GCollection*>(sub)->first; c; c = c->next) ++n;
    return n;
}

// Letters (their box and six letters) while standing free or lying on a shelf, the bar (and its
// frame) otherwise; at 0.46 everything doubles; what stands on it stands on its edge or face.
TEST_F(Pavonex, TheWordMarksLooksSizesAndHeights)
{
    struct Look {
        int free, standing, nodes;
    } const looks[] = {{1, 1, 7}, {1, 0, 2}, {0, 1, 2}, {0, 0, 7}};
    for (const Look& l : looks) {
        Snapper* logo = New("Logo");
        PutProp(logo, &DravikProp::IsIn2D, l.free);
        PutProp(logo, &DravikProp::IsLogoStanding, l.standing);
        ReshapeObj(logo);
        EXPECT_EQ(MarkNodes(logo), l.nodes) << l.free << l.standing;
    }
    Snapper* logo = New("Logo");
    ObjSlot<intptr_t (*)(Snapper*, PointValue)>(logo, kStdClick2)(logo, MakePoint(0, 0));
    EXPECT_EQ(MarkNodes(logo), 2);
    // The six letters fill their box, shown at 20 in the toolbox.
    const RectValue icon =
        GetGraphBounds(ObjSlot<Graph* (*)(Snapper*)>(logo, kStdToolboxShape)(logo));
    EXPECT_NEAR(icon.width, 20 * 0.23, 1e-6);
    EXPECT_NEAR(icon.height, 20 * 0.044, 1e-6);
    Snapper* wide = New("Logo");
    PutRealProp(wide, &zcs::width, 0.46);
    ReshapeObj(wide);
    const RectValue box = GetGraphBounds(GetObjGraph(wide));
    EXPECT_NEAR(box.width, 0.46, 1e-6);
    EXPECT_NEAR(box.height, 0.088, 1e-6);
    struct At {
        EnumSym snap;
        double x, y;
    } const snaps[] = {
        {&zn::left, 0, 0.044}, {&zn::right, 0.46, 0.044}, {&DravikZname::ShelfAcc, 0.23, 0.088}};
    for (const At& a : snaps) {
        const PointValue p = GetSnapPos(wide, a.snap);
        EXPECT_NEAR(p.x, a.x, 1e-12) << FindEnumName(a.snap);
        EXPECT_NEAR(p.y, a.y, 1e-12) << FindEnumName(a.snap);
    }
    auto stand = [](Snapper* obj) {
        return ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz)(obj, MakePoint(0, 0));
    };
    Snapper* small = New("Logo");
    PutRealProp(small, &zcs::width, 0.23);
    ReshapeObj(small);
    EXPECT_NEAR(stand(small), -0.015, 1e-12);
    PutProp(small, &DravikProp::IsLogoStanding, 0);
    EXPECT_NEAR(stand(small), -0.044, 1e-12);
    // On a wing's board it lies on the board's line and shows its edge.
    Snapper* onBoard = New("Logo");
    PutRealProp(onBoard, &zcs::width, 0.3);
    ReshapeObj(onBoard);
    Snapper* board = Board(ViewOf(Wing(1), "Wing25D"), 1, 1.38);
    ASSERT_NE(SnapOnBoard(onBoard, board), 0);
    EXPECT_FALSE(InPlan(onBoard));
    EXPECT_EQ(MarkNodes(onBoard), 2);
    EXPECT_NEAR(stand(onBoard), -0.636 - 0.015 * 0.3 / 0.23, 1e-9);
}

// The series' logo grows evenly with its width; two double clicks give its glyphs back.
TEST_F(Pavonex, TheSeriesLogoScalesWithItsWidth)
{
    struct Case {
        double w, scale;
    } const cases[] = {{1.9335, 1}, {3.867, 2}};
    for (const Case& c : cases) {
        Snapper* logo = New("LogoQ5");
        PutRealProp(logo, &zcs::width, c.w);
        ReshapeObj(logo);
        const RectValue box = GetGraphBounds(GetObjGraph(logo));
        EXPECT_NEAR(box.width, 1.9335 * c.scale, 1e-6) << c.w;
        EXPECT_NEAR(box.height, 0.795 * c.scale, 1e-6) << c.w;
        EXPECT_NEAR(GetSnapPos(logo, &zn::right).x, c.w, 1e-12);
    }
    Snapper* logo = New("LogoQ5");
    auto click2 = ObjSlot<intptr_t (*)(Snapper*, PointValue)>(logo, kStdClick2);
    const RectValue glyphs = GetGraphBounds(GetObjGraph(logo));
    click2(logo, MakePoint(0, 0));
    EXPECT_NEAR(GetGraphBounds(GetObjGraph(logo)).height, 0.2, 1e-6);
    click2(logo, MakePoint(0, 0));
    EXPECT_NEAR(GetGraphBounds(GetObjGraph(logo)).height, glyphs.height, 1e-12);
    EXPECT_NEAR(
        ObjSlot<double (*)(Snapper*, PointValue)>(logo, kStdStandOn3Dz)(logo, MakePoint(0, 0)),
        -0.1, 1e-12);
}

// The toolbox draws each entry from a fresh prototype of its class, not reshaped yet.
TEST_F(Pavonex, ToolboxPicturesOfTheThingsFromFreshPrototypes)
{
    for (const char* name : {"ExtraLamp", "ExtraBarrel", "ExtraXTree", "CDHolder", "CD", "Logo",
                             "LogoQ5", "PaperHolder", "WineBottle", "Garment", "Tie", "Trousers"}) {
        Snapper* prototype = NewSnapper(Class(name), 4);
        ASSERT_NE(prototype, nullptr) << name;
        Graph* picture = ObjSlot<Graph* (*)(Snapper*)>(prototype, kStdToolboxShape)(prototype);
        ASSERT_NE(picture, nullptr) << name;
        const RectValue box = GetGraphBounds(picture);
        EXPECT_GT(box.width, 0) << name;
        EXPECT_GT(box.height, 0) << name;
        DeleteGraph(picture);
        DeleteSnapper(prototype);
    }
}

}  // namespace

namespace {

// ---- Newspapers, towels and shoes ----

int32_t StateOf(const Snapper* obj)
{
    for (EnumSym s : {static_cast<EnumSym>(&DravikProp::PaperState),
                      static_cast<EnumSym>(&DravikProp::TowelState),
                      static_cast<EnumSym>(&DravikProp::ShoeState)})
        if (GetPropOrNil(obj, s)) return static_cast<int32_t>(GetPropOrNil(obj, s));
    return 0;
}

double StandOnZ(Snapper* obj)
{
    return ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz)(obj, obj->p);
}

}  // namespace

// Lying in the plan at their own size; on a board a 2.5D box that goes with the board when taken
// off; lying somewhere they stay. Towels stack, 0.3 mm aside and 5 cm up each.
TEST_F(Pavonex, NewspapersTowelsAndShoesLieOrStandOnBoards)
{
    ResetSceneKit();
    const struct Case {
        const char* name;
        double w, d, t;
    } cases[] = {{"Newspaper", 0.29, 0.199, 0.015},
                 {"Towel", 0.25, 0.35, 0.05},
                 {"Shoes", 0.21, 0.28, 0.065}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* obj = New(c.name);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(StateOf(obj), 1);
        const RectValue plan = GetGraphBounds(GetObjGraph2(obj));
        EXPECT_NEAR(plan.width, c.w, 1e-6);
        EXPECT_NEAR(plan.height, c.d, 1e-6);
        EXPECT_NEAR(StandOnZ(obj), -c.t, 1e-12);
        EXPECT_EQ(GetPropOrNil(obj, &DravikProp::IsHorAcc), 1);
        // Its body: a box of its size on the floor (the shoes' soles and uppers within it).
        const auto body =
            static_cast<Obj3D>(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 3));
        ASSERT_NE(body, Obj3D(0));
        float lo[3], hi[3];
        GetPrimBounds3D(body, lo, hi);
        EXPECT_NEAR(hi[2] - lo[2], c.t, 1e-4);
        EXPECT_LE(hi[0] - lo[0], c.w + 1e-4);
        EXPECT_GT(hi[0] - lo[0], c.w * 0.8);
        // On a board (deep enough for the towel): the box, its base on the line.
        Snapper* view = ViewOf(Wing(1), "Wing25D");
        Snapper* board = Board(view, 1, 0);
        PutRealProp(board, &zcs::depth, 0.38);
        ASSERT_NE(SnapOnBoard(obj, board, -0.2), 0);
        EXPECT_EQ(StateOf(obj), 2);
        ObjSlot<intptr_t (*)(Snapper*)>(obj, kStdUpdateStateChange)(obj);
        EXPECT_EQ(StateOf(obj), 2) << "the board holds it";
        EXPECT_EQ(GetObjLayer(obj), GetObjLayer(board));
        const RectValue box = GetGraphBounds(GetObjGraph(obj));
        EXPECT_GT(box.width, c.w);
        EXPECT_NEAR(StandOnZ(obj), StandOnZ(board), 1e-12);
        Snapper* lying = New(c.name);
        ObjSlot<void (*)(Snapper*, Snapper*, Snap*)>(lying, kStdDisconnected)(
            lying, board, FindSnap(lying, &DravikZname::ShelfAcc));
        EXPECT_FALSE(IsInDeadpool(lying)) << "lying in the plan it stays when let go";
        // Taken off the board it goes.
        ObjSlot<void (*)(Snapper*, Snapper*, Snap*)>(obj, kStdDisconnected)(
            obj, board, FindSnap(obj, &DravikZname::ShelfAcc));
        EXPECT_TRUE(IsInDeadpool(obj));
    }
    // Three towels: each on the one below, 0.15 above the bottom one's base at the top.
    Snapper* bottom = New("Towel");
    PutRealProp(bottom, &zp::z, -0.4);
    Snapper* below = bottom;
    for (int i = 0; i < 2; ++i) {
        Snapper* towel = New("Towel");
        Attach* center = FindAttach(below, &zn::center);
        ASSERT_NE(center, nullptr);
        EXPECT_NEAR(GetAttachPointPos(center).x, 0.0003, 1e-12);
        ConnectSnap(towel, below, FindSnap(towel, &zn::center), GetAttachZGroup(center));
        below = towel;
    }
    EXPECT_NEAR(StandOnZ(below), -0.4 - 0.15, 1e-12);
    // Nothing lies on shoes.
    EXPECT_EQ(FindAttach(New("Shoes"), &zn::center), nullptr);
    EXPECT_FALSE(Reported("GetSnapNameConnect")) << "asked for a snap it has not";
    RemoveSceneKit();
}

// A newspaper on a newspaper shelf's sloping line lies as a sheet, 0.0995 above and below its
// place, and back to 0.145 when it leaves; through its sheet's snap on a board's line it is a box
// held by that snap.
// Each kind's "Cover" surface: the class's in its material, and the colour of the object's own
// cover is the fill of its plan drawing once it is drawn again (the shoes keep their grey
// outlines whatever their cover).
TEST_F(Pavonex, NewspapersTowelsAndShoesFillWithTheirCoverSurface)
{
    const struct Case {
        const char* name;
        const char* material;
        size_t filled;
    } cases[] = {{"Newspaper", "WhitePlastic", 1},
                 {"Towel", "WhitePlastic", 1},
                 {"Shoes", "BlackPlastic", 0}};
    auto fills = [](Graph* g) {
        std::set<rgb> out;
        std::vector<Graph*> todo {g};
        while (!todo.empty()) {
            Graph* n = todo.back();
            todo.pop_back();
            for (; n; n = n->next) {
                if (const rgb* f = GetGraphFillColorOf(n)) out.insert(*f);
                if (n->kind == kGCollection) todo.push_back(static_cast<GCollection*>(n)->first);
            }
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SurfaceRecord* own = GetSurface(GetHolderSurfaces(Class(c.name)), "Cover");
        ASSERT_NE(own, nullptr);
        ASSERT_NE(own->state, nullptr);
        EXPECT_STREQ(own->state->name, c.material);
        Snapper* obj = New(c.name);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(fills(GetObjGraph(obj)).count(GetSurfaceStateColor(c.material)), c.filled);
        SurfaceRecord* cover = GetSurface(GetOwnSurfaces(obj), "Cover");
        ASSERT_NE(cover, nullptr);
        SetSurfaceState(cover, NewSurfaceMaterialName("MatteBlue"));
        ReshapeObj(obj);
        EXPECT_EQ(fills(GetObjGraph(obj)).count(GetSurfaceStateColor("MatteBlue")), c.filled);
    }
}

TEST_F(Pavonex, ANewspaperOnASlopingLineAndOnABoardsLine)
{
    SnapperClass* shelfClass = MakeClass("Slope");
    for (EnumSym name : {static_cast<EnumSym>(&DravikZname::Newspaper),
                         static_cast<EnumSym>(&DravikZname::ShelfHor)}) {
        SCOPED_TRACE(FindEnumName(name));
        Snapper* shelf = Make(shelfClass, 0, 0, 0, 4);
        PutObjAttaches(shelf, CopyAttaches(AttachLineXY(nullptr, name, 0, 0, 1, 0, kPi / 2, 0,
                                                        &DravikSnap::NewspaperLine),
                                           shelf));
        Snapper* paper = New("Newspaper");
        ASSERT_NE(
            SnapOnto(paper, &DravikZname::PaperLine, FindAttach(shelf, name), MakePoint(0.5, 0)),
            0);
        const bool sloping = name == &DravikZname::Newspaper;
        EXPECT_EQ(StateOf(paper), sloping ? 3 : 2);
        EXPECT_NEAR(GetRealPropOrZero(paper, &zcs::UpThick), sloping ? 0.0995 : 0.145, 1e-12);
        ObjSlot<intptr_t (*)(Snapper*)>(paper, kStdUpdateStateChange)(paper);
        EXPECT_EQ(StateOf(paper), sloping ? 3 : 2) << "held by its sheet's snap";
        DisconnectPair(paper, shelf);
        ObjSlot<intptr_t (*)(Snapper*)>(paper, kStdUpdateStateChange)(paper);
        EXPECT_EQ(StateOf(paper), 1);
        EXPECT_NEAR(GetRealPropOrZero(paper, &zcs::DownThick), 0.145, 1e-12);
    }
    EXPECT_FALSE(Reported("GetSnapNameConnect")) << "asked for a snap it has not";
    // Never onto the newspaper lying on it.
    Snapper* under = New("Newspaper");
    Snapper* over = New("Newspaper");
    ConnectSnap(over, under, FindSnap(over, &zn::center), &zg::dflt);
    const SnapAngle onTop {FindSnap(under, &zn::center), 0, FindAttach(over, &zn::center), over->p};
    EXPECT_EQ(ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(under, kStdDoSnap)(
                  under, over->p, &onTop),
              0);
}

// A hanging file takes its host's length less 0.116 along the rail it hangs on: 0.384 in a drawer
// 0.5 deep; on the cross rail of one 0.8 wide it turns (length and spread swap) and takes 0.684;
// a length that fits already is left alone.
TEST_F(Pavonex, AHangingFileFitsItsLengthToItsHost)
{
    ResetSceneKit();
    SnapperClass* drawerClass = MakeClass("FileDrawer");
    Snapper* drawer = Make(drawerClass, 0, 0, 0, 4);
    PutRealProp(drawer, &zcs::width, 0.8);
    PutRealProp(drawer, &zcs::depth, 0.5);
    Attach* lines = AttachLineXY(nullptr, &DravikZname::HangMapHor, 0, 0, 0.6, 0, kPi / 2, 0,
                                 &DravikSnap::HangMapLine);
    AttachLineXY(lines, &DravikZname::HangMapVer, 0, 0.5, 0.6, 0.5, kPi / 2, 0,
                 &DravikSnap::HangMapLine);
    PutObjAttaches(drawer, CopyAttaches(lines, drawer));
    Snapper* file = New("HangMap");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(GetObjAttaches(file), nullptr) << "nothing hangs or stands on a file";
    const struct Case {
        EnumSym line;
        double width, depth;
        int32_t along;
    } cases[] = {{&DravikZname::HangMapHor, 0.07, 0.384, 1},
                 {&DravikZname::HangMapVer, 0.684, 0.07, 0},
                 {&DravikZname::HangMapVer, 0.684, 0.07, 0}};
    const Graph* before = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(FindEnumName(c.line));
        const bool again = before != nullptr && c.line == &DravikZname::HangMapVer &&
                           GetRealPropOrZero(file, &zcs::width) == c.width;
        before = GetObjGraph(file);
        Attach* line = FindAttach(drawer, c.line);
        const LineValue l = GetAttachLineGlobal(line);
        const PointValue at = MakePoint((l.p1.x + l.p2.x) / 2, l.p1.y);
        const SnapAngle placement {FindSnap(file, &zn::center), 0, line, at};
        EXPECT_NE(ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(file, kStdDoSnap)(
                      file, at, &placement),
                  0);
        EXPECT_NEAR(GetRealPropOrZero(file, &zcs::width), c.width, 1e-12);
        EXPECT_NEAR(GetRealPropOrZero(file, &zcs::depth), c.depth, 1e-12);
        EXPECT_EQ(GetPropOrNil(file, &DravikProp::IsHorAcc), c.along);
        if (again) {
            EXPECT_EQ(GetObjGraph(file), before) << "reshaped though its length fits";
        }
        // Hung there, its body: two sheets from the rails down to the fold, as long as it is.
        ConnectSnap(file, drawer, FindSnap(file, &zn::center), GetAttachZGroup(line));
        const intptr_t body = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(file, kSlotGet3D)(file, 3);
        ASSERT_NE(body, 0);
        float lo[3], hi[3];
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        EXPECT_NEAR(hi[2] - lo[2], 0.2, 1e-4);
        EXPECT_NEAR(hi[c.along ? 1 : 0] - lo[c.along ? 1 : 0], c.along ? c.depth : c.width, 1e-4);
        EXPECT_NEAR(hi[c.along ? 0 : 1] - lo[c.along ? 0 : 1], 0.07, 0.003);
        DisconnectPair(file, drawer);
    }
    EXPECT_EQ(GetSurfaceRGB(file, "HangMapOutside"), GetSurfaceStateColor("PastelBlue"));
    EXPECT_EQ(GetSurfaceRGB(file, "HangMapInside"), GetSurfaceStateColor("White"));
    EXPECT_FALSE(Reported("GetSnapNameConnect"));
    RemoveSceneKit();
}

namespace {

int32_t BottleState(const Snapper* obj)
{
    return static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::WineBottleState));
}

}  // namespace

// A wine bottle stands in the plan, stands on a board's line, lies along the depth on a wine
// shelf (through its wine line or its board line) and along the width on a WineLineV line; a full
// line refuses it; taken off anything it goes; what stands on it stands on its top.
TEST_F(Pavonex, AWineBottleStandsOrLiesByWhereItIs)
{
    ResetSceneKit();
    Snapper* bottle = New("WineBottle");
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(BottleState(bottle), 1);
    EXPECT_EQ(GetSurfaceRGB(bottle, "BottleColor"), GetSurfaceStateColor("GreenGlass"));
    const SurfaceRecord* label = GetSurface(GetHolderSurfaces(bottle), "BottleLabel");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->texture, nullptr);
    EXPECT_EQ(std::string(label->texture->name),
              std::string(GetHomeDir()) + "/res/logos/velklogo.jpg");
    EXPECT_EQ(label->type, kSurfaceTexture);
    const RectValue plan = GetGraphBounds(GetObjGraph2(bottle));
    EXPECT_NEAR(plan.width, 0.075, 1e-6);
    EXPECT_NEAR(plan.height, 0.0375 + 0.0475, 1e-6) << "the label's arc beyond the body";
    for (double z : {0.0, -0.2}) {
        PutRealProp(bottle, &zp::z, z);
        EXPECT_NEAR(StandOnZ(bottle), z - 0.3, 1e-12);
    }
    PutRealProp(bottle, &zp::z, 0);
    // Its body: standing 0.3 high and 0.075 across, at its place.
    auto bounds = [](Snapper* obj, float* lo, float* hi) {
        const intptr_t body = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 3);
        ASSERT_NE(body, 0);
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
    };
    float lo[3], hi[3];
    SetObjPos(bottle, 2, 1);
    bounds(bottle, lo, hi);
    EXPECT_NEAR(hi[2] - lo[2], 0.3, 1e-4);
    EXPECT_NEAR(hi[0] - lo[0], 0.075, 1e-4);
    EXPECT_NEAR((hi[0] + lo[0]) / 2, 2, 1e-4);
    EXPECT_NEAR((hi[1] + lo[1]) / 2, 1, 1e-4);

    // On a board: standing, its faces growing with its height (body and neck alike).
    Snapper* view = ViewOf(Wing(1), "Wing25D");
    Snapper* board = Board(view, 1, 0);
    Snapper* standing = New("WineBottle");
    ASSERT_NE(SnapOnBoard(standing, board, -0.2), 0);
    EXPECT_EQ(BottleState(standing), 2);
    ObjSlot<intptr_t (*)(Snapper*)>(standing, kStdUpdateStateChange)(standing);
    EXPECT_EQ(BottleState(standing), 2) << "the board holds it";
    EXPECT_EQ(GetObjLayer(standing), GetObjLayer(board));
    const RectValue low = GetGraphBounds(GetObjGraph(standing));
    PutRealProp(standing, &zcs::height, 0.4);
    ReshapeObj(standing);
    const RectValue high = GetGraphBounds(GetObjGraph(standing));
    EXPECT_NEAR(high.height - low.height, 0.1, 1e-6);
    EXPECT_NEAR(high.width, low.width, 1e-6);
    bounds(standing, lo, hi);
    EXPECT_NEAR(hi[2] - lo[2], 0.4, 1e-4);
    // A full line refuses the next: a line 0.1 long holds one bottle.
    SnapperClass* rackClass = MakeClass("Rack");
    SetStdSlot(
        rackClass, kStdGetRef3DPos,
        +[](Snapper*, Attach*, double* x, double* y, double* z) { *x = 1, *y = 2, *z = 3; });
    SnapperClass* wineClass = NewSnapperClass("DravikQ5", "WineShelf", nullptr, nullptr, nullptr);
    ASSERT_NE(wineClass, nullptr);
    Snapper* rack = Make(rackClass, 0, 0, 0, 4);
    Attach* lines = AttachLineXY(nullptr, &DravikZname::WineLine, 0, 0, 0.1, 0, kPi / 2, 0,
                                 &DravikSnap::WineLine);
    AttachLineXY(lines, &DravikZname::WineLineV, 0, 1, 0, 1.6, kPi / 2, 0, &DravikSnap::WineLine);
    PutObjAttaches(rack, CopyAttaches(lines, rack));
    Snapper* wine = Make(wineClass, 0, 0, 0, 4);
    Attach* wineLines = AttachLineXY(nullptr, &DravikZname::ShelfHor, 0, 0.5, 0.6, 0.5, kPi / 2, 0,
                                     &DravikSnap::Q5ShelfLineH);
    AttachLineXY(wineLines, &DravikZname::WineLine, 0, 0.3, 0.6, 0.3, kPi / 2, 0,
                 &DravikSnap::WineLine);
    PutObjAttaches(wine, CopyAttaches(wineLines, wine));
    const struct Case {
        Snapper* host;
        EnumSym snap, line;
        PointValue at;
        int32_t state;
        bool snapped;
    } cases[] = {
        {rack, &DravikZname::WineLine, &DravikZname::WineLine, {0.05, 0}, 3, true},
        {rack, &DravikZname::WineLine, &DravikZname::WineLine, {0.05, 0}, 1, false},
        {rack, &DravikZname::WineLine, &DravikZname::WineLineV, {0, 1.2}, 4, true},
        {wine, &DravikZname::WineLine, &DravikZname::WineLine, {0.3, 0.3}, 3, true},
        // Over a wine shelf's board line it lies and looks again for the wine lines.
        {wine, &DravikZname::ShelfAcc, &DravikZname::ShelfHor, {0.4, 0.5}, 3, false},
    };
    std::vector<Snapper*> placed;
    for (const Case& c : cases) {
        SCOPED_TRACE(FindEnumName(c.line));
        Snapper* b = New("WineBottle");
        EXPECT_EQ(SnapOnto(b, c.snap, FindAttach(c.host, c.line), c.at) != 0, c.snapped);
        EXPECT_EQ(BottleState(b), c.state);
        if (!c.snapped) continue;
        placed.push_back(b);
        // Where it lies in 3D: along its line from the host's own place; upright on WineLineV.
        double x = 9, y = 9, z = 9;
        ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(b, kStdGetRef3DPos)(
            b, nullptr, &x, &y, &z);
        if (c.host == rack) {
            const PointValue s = GetSnapGlobalPos(b, c.snap);
            EXPECT_NEAR(s.x, c.at.x, 0.01);
            EXPECT_NEAR(x, 1 + (c.state == 4 ? 0 : s.x), 1e-6);
            EXPECT_NEAR(y, 2, 1e-12);
            EXPECT_NEAR(z, 3 + (c.state == 4 ? s.y - 1 : 0), 1e-6);
            if (c.state == 4) {
                EXPECT_NEAR(z, 3.2, 0.01);
            }
        }
        // Lying it keeps its state when updated; its body lies as long as it is high.
        ObjSlot<intptr_t (*)(Snapper*)>(b, kStdUpdateStateChange)(b);
        EXPECT_EQ(BottleState(b), c.state);
        if (c.host == rack) {
            bounds(b, lo, hi);
            EXPECT_NEAR(hi[c.state == 3 ? 1 : 0] - lo[c.state == 3 ? 1 : 0], 0.3, 1e-4);
            EXPECT_NEAR(hi[2] - lo[2], 0.075, 1e-4);
        }
    }
    // Dragged off its line it stands again; let go of a board it stands in the plan.
    ASSERT_FALSE(placed.empty());
    Snapper* lying = placed.front();
    DisconnectPair(lying, rack);
    ObjSlot<intptr_t (*)(Snapper*, PointValue)>(lying, kStdDontSnap)(lying, lying->p);
    EXPECT_EQ(BottleState(lying), 1);
    DisconnectPair(standing, board);
    ObjSlot<intptr_t (*)(Snapper*)>(standing, kStdUpdateStateChange)(standing);
    EXPECT_EQ(BottleState(standing), 1);
    // Taken off anything it goes, in every state (unlike a towel).
    for (Snapper* b : {bottle, placed.back()}) {
        ObjSlot<void (*)(Snapper*, Snapper*, Snap*)>(b, kStdDisconnected)(
            b, rack, FindSnap(b, &DravikZname::WineLine));
        EXPECT_TRUE(IsInDeadpool(b));
    }
    EXPECT_FALSE(Reported("GetSnapNameConnect"));
    RemoveSceneKit();
}

// The wine rack: in the plan it stands on a table and takes no bottles; on a board it is drawn
// from the front and four bottles lie across its width on its upright line, one above the other
// in its cradles, a fifth refused; one article line in either look.
TEST_F(Pavonex, TheWineRackHoldsFourBottlesAcrossItsWidth)
{
    ResetSceneKit();
    Snapper* rack = New("WineRack");
    ASSERT_NE(rack, nullptr);
    Attach* line = FindAttach(rack, &DravikZname::WineLineV);
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(IsAttachLine(line));
    EXPECT_FALSE(IsAttachActive(line)) << "it takes bottles on a board only";
    const RectValue plan = GetGraphBounds(GetObjGraph(rack));
    EXPECT_NEAR(plan.width, 0.346, 1e-6);
    EXPECT_NEAR(plan.height, 0.1, 1e-6);
    EXPECT_NEAR(
        ObjSlot<double (*)(Snapper*, PointValue)>(rack, kStdStandOn3Dz)(rack, MakePoint(0, 0)),
        -0.33, 1e-12);
    Articles(1, "  (\"Pvn WineRack\" \"8\" \"w\" \"1\" 1 \"\" \"Pavonex\")\n");
    EXPECT_EQ(HolderLines(rack), 1);
    auto bounds = [](Snapper* obj, float* lo, float* hi) {
        const intptr_t body = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 3);
        ASSERT_NE(body, 0);
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
    };
    Snapper* board = Board(ViewOf(Wing(1), "Wing25D"), 1, 0);
    Attach* top = FindAttach(board, &DravikZname::ShelfHor);
    const LineValue b = GetAttachLineGlobal(top);
    ASSERT_TRUE(DragOnto(rack, &DravikZname::ShelfAcc, top,
                         MakePoint((b.p1.x + b.p2.x) / 2, (b.p1.y + b.p2.y) / 2)));
    EXPECT_NEAR(GetObjRot(rack), 0, 1e-9) << "upright on the board";
    EXPECT_FALSE(InPlan(rack));
    EXPECT_TRUE(IsAttachActive(line));
    EXPECT_EQ(HolderLines(rack), 1);
    float lo[3], hi[3];
    bounds(rack, lo, hi);
    EXPECT_NEAR(hi[0] - lo[0], 0.346, 1e-4);
    EXPECT_NEAR(hi[1] - lo[1], 0.1, 1e-4);
    EXPECT_NEAR(hi[2] - lo[2], 0.33, 1e-4);
    const float rackLo[3] = {lo[0], lo[1], lo[2]}, rackHi[3] = {hi[0], hi[1], hi[2]};
    // The line stands upright in the front drawing, from the lowest cradle to the highest.
    const LineValue l = GetAttachLineGlobal(line);
    EXPECT_NEAR(l.p1.x, l.p2.x, 1e-9);
    EXPECT_NEAR(std::fabs(l.p2.y - l.p1.y), 0.24, 1e-9);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        Snapper* bottle = New("WineBottle");
        const double t = std::min(i, 3) / 3.0;
        const PointValue at =
            MakePoint(l.p1.x + t * (l.p2.x - l.p1.x), l.p1.y + t * (l.p2.y - l.p1.y));
        const bool snapped = DragOnto(bottle, &DravikZname::WineLine, line, at);
        if (i == 4) {
            EXPECT_FALSE(snapped) << "four bottles fill the rack";
            EXPECT_EQ(BottleState(bottle), 1);
            continue;
        }
        ASSERT_TRUE(snapped);
        EXPECT_EQ(BottleState(bottle), 4);
        EXPECT_NEAR(GetObjRot(bottle), 0, 1e-9) << "drawn lying, as the rack stands";
        // Its body lies along the width inside the frames, in its cradle.
        bounds(bottle, lo, hi);
        EXPECT_NEAR(hi[0] - lo[0], 0.3, 1e-4);
        EXPECT_NEAR(hi[2] - lo[2], 0.075, 1e-4);
        EXPECT_GT(lo[0], rackLo[0]);
        EXPECT_LT(hi[0], rackHi[0]);
        EXPECT_NEAR((lo[0] + hi[0]) / 2, (rackLo[0] + rackHi[0]) / 2, 1e-3);
        EXPECT_GE(lo[1], rackLo[1] - 1e-4);
        EXPECT_LE(hi[1], rackHi[1] + 1e-4);
        // The rack's foot at its greatest z: z runs down.
        EXPECT_NEAR(rackHi[2] - hi[2], 0.012 + 0.08 * i, 1e-3);
    }
    // Taken off its board with its bottles, the rack goes.
    DisconnectPair(rack, board);
    ObjSlot<void (*)(Snapper*, Snapper*, Snap*)>(rack, kStdDisconnected)(
        rack, board, FindSnap(rack, &DravikZname::ShelfAcc));
    EXPECT_TRUE(IsInDeadpool(rack));
    EXPECT_FALSE(Reported("GetSnapNameConnect"));
    RemoveSceneKit();
}

namespace {

// The corners of a body's faces as the export walk gives them, in world coordinates.
std::vector<std::array<double, 3>> Corners(Obj3D body)
{
    pseq* s = NewPSeq(1);
    AppendPSeq(s, PrimAsPtr(body));
    ObjWriter w;
    ExportObj(&w, s);
    DeleteSeq(s);
    std::vector<std::array<double, 3>> corners;
    for (const ObjFace& f : w.faces)
        corners.insert(corners.end(), f.corners.begin(), f.corners.end());
    return corners;
}

}  // namespace

// A wine rack on the board of a wing turned in the plan: its bottles turn with it in 3D, each
// lying across the rack's width inside its frames and in its cradle, whatever the turn. The
// bodies go to OBJ files that pavonex_winerack_assimp has assimp read back within the rack's
// turned box.
TEST_F(Pavonex, BottlesInAWineRackTurnWithItsWingIn3D)
{
    ResetSceneKit();
    UseRealKit();
    SetExportFaceting3D();
    const std::filesystem::path out =
        std::filesystem::path(ZR_Q5_ARTIFACTS) / "pavonex" / "winerack3d";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    // The rack's half width over its frames' wire, its half depth and its cradles.
    constexpr double halfW = 0.173, halfD = 0.05;
    std::vector<Obj3D> all;
    for (double degrees : {0.0, 30.0, 90.0, 180.0}) {
        SCOPED_TRACE(degrees);
        const double turn = degrees * kPi / 180;
        Snapper* wing = Wing(1);
        SetObjPos(wing, 2, 1);
        SetObjRot(wing, turn);
        Snapper* board = Board(ViewOf(wing, "Wing25D"), 1, 0.345);
        Attach* top = FindAttach(board, &DravikZname::ShelfHor);
        const LineValue b = GetAttachLineGlobal(top);
        Snapper* rack = New("WineRack");
        ASSERT_TRUE(DragOnto(rack, &DravikZname::ShelfAcc, top,
                             MakePoint((b.p1.x + b.p2.x) / 2, (b.p1.y + b.p2.y) / 2)));
        const auto rackBody =
            static_cast<Obj3D>(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(rack, kSlotGet3D)(rack, 0));
        ASSERT_NE(rackBody, Obj3D(0));
        all.push_back(rackBody);
        // The rack is symmetric about its place: the middle of its corners is where it stands.
        double lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        for (const auto& c : Corners(rackBody))
            for (int i = 0; i < 3; ++i) {
                lo[i] = std::min(lo[i], c[size_t(i)]);
                hi[i] = std::max(hi[i], c[size_t(i)]);
            }
        const double cx = (lo[0] + hi[0]) / 2, cy = (lo[1] + hi[1]) / 2, foot = hi[2];
        // A point in the rack's own frame: along its width, across its depth.
        auto local = [&](const std::array<double, 3>& c) {
            const double dx = c[0] - cx, dy = c[1] - cy;
            return std::array<double, 2> {std::cos(turn) * dx + std::sin(turn) * dy,
                                          -std::sin(turn) * dx + std::cos(turn) * dy};
        };
        for (const auto& c : Corners(rackBody)) {
            const auto l = local(c);
            ASSERT_LE(std::fabs(l[0]), halfW + 1e-6) << "the rack turns with its wing";
            ASSERT_LE(std::fabs(l[1]), halfD + 1e-6) << "the rack turns with its wing";
        }
        const LineValue l = GetAttachLineGlobal(FindAttach(rack, &DravikZname::WineLineV));
        std::vector<Obj3D> bottles;
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            Snapper* bottle = New("WineBottle");
            const PointValue at = MakePoint(l.p1.x + i / 3.0 * (l.p2.x - l.p1.x),
                                            l.p1.y + i / 3.0 * (l.p2.y - l.p1.y));
            ASSERT_TRUE(DragOnto(bottle, &DravikZname::WineLine,
                                 FindAttach(rack, &DravikZname::WineLineV), at));
            const auto body = static_cast<Obj3D>(
                ObjSlot<intptr_t (*)(Snapper*, int32_t)>(bottle, kSlotGet3D)(bottle, 0));
            ASSERT_NE(body, Obj3D(0));
            bottles.push_back(body);
            all.push_back(body);
            double along[2] = {1e9, -1e9}, across = 0, up[2] = {1e9, -1e9};
            for (const auto& c : Corners(body)) {
                const auto p = local(c);
                along[0] = std::min(along[0], p[0]);
                along[1] = std::max(along[1], p[0]);
                across = std::max(across, std::fabs(p[1]));
                up[0] = std::min(up[0], c[2]);
                up[1] = std::max(up[1], c[2]);
            }
            EXPECT_LE(std::max(-along[0], along[1]), halfW) << "inside the frames";
            EXPECT_LE(across, halfD) << "inside the depth";
            EXPECT_NEAR(along[1] - along[0], 0.3, 1e-3) << "lying across the width";
            EXPECT_NEAR((along[0] + along[1]) / 2, 0, 1e-3) << "in the rack's middle";
            EXPECT_NEAR(up[1] - up[0], 0.075, 1e-3);
            EXPECT_NEAR(foot - up[1], 0.012 + 0.08 * i, 1e-3) << "in its cradle";
        }
        // For assimp: the bottles within the box the turned rack covers.
        double box[2][2] = {{1e9, -1e9}, {1e9, -1e9}};
        for (double sx : {-1.0, 1.0})
            for (double sy : {-1.0, 1.0}) {
                const double x = cx + std::cos(turn) * sx * halfW - std::sin(turn) * sy * halfD;
                const double y = cy + std::sin(turn) * sx * halfW + std::cos(turn) * sy * halfD;
                box[0][0] = std::min(box[0][0], x), box[0][1] = std::max(box[0][1], x);
                box[1][0] = std::min(box[1][0], y), box[1][1] = std::max(box[1][1], y);
            }
        pseq* s = NewPSeq(4);
        for (Obj3D bottle : bottles) AppendPSeq(s, PrimAsPtr(bottle));
        ObjWriter w;
        ExportObj(&w, s);
        DeleteSeq(s);
        const std::string name = "bottles-turned-" + std::to_string(int(degrees));
        std::ofstream(out / (name + ".obj")) << w.Text();
        std::ofstream(out / (name + ".extent"))
            << "within " << box[0][0] << " " << box[1][0] << " " << lo[2] << " " << box[0][1] << " "
            << box[1][1] << " " << hi[2] << "\n";
    }
    BeginPrimDelete3D();
    for (Obj3D b : all) MarkPrimForDelete3D(b);
    EndPrimDelete3D();
    EXPECT_FALSE(Reported("GetSnapNameConnect"));
    RemoveSceneKit();
}

// A jacket is flat until it hangs on a coat hanger of the main series, or on a rail hanger that
// carries horizontal things: then it turns edge-on, and flat again once it hangs on nothing.
// Taken off, it goes; its body hangs from its hanger's place.
TEST_F(Pavonex, AJacketTurnsEdgeOnOnAHanger)
{
    ResetSceneKit();
    auto hangerClass = [&](SnapperClass* klass) {
        SetStdSlot(
            klass, kStdGetRef3DPos,
            +[](Snapper*, Attach*, double* x, double* y, double* z) { *x = 1, *y = 2, *z = -1.5; });
        return klass;
    };
    SnapperClass* q5Hanger =
        hangerClass(NewSnapperClass("DravikQ5", "Hanger", nullptr, nullptr, nullptr));
    SnapperClass* rail = hangerClass(MakeClass("VNHanger"));
    auto hanger = [&](SnapperClass* klass, int32_t horizontal) {
        Snapper* h = Make(klass, 0, 0, 0, 4);
        if (horizontal >= 0) PutProp(h, &DravikProp::IsHorAcc, horizontal);
        PutObjAttaches(
            h, CopyAttaches(AttachPointXY(nullptr, &zn::down, 0, 0, &DravikSnap::Hanger), h));
        return h;
    };
    Snapper* jacket = New("Garment");
    ASSERT_NE(jacket, nullptr);
    EXPECT_EQ(GetPropOrNil(jacket, &PvnProp::YLine), 0);
    const RectValue flat = GetGraphBounds(GetObjGraph(jacket));
    EXPECT_NEAR(flat.width, 0.54, 1e-6);
    EXPECT_NEAR(flat.height, 0.73, 1e-6);
    EXPECT_EQ(GetSurfaceRGB(jacket, "Cover"), GetSurfaceStateColor("BlackPlastic"));
    Graph* icon = ObjSlot<Graph* (*)(Snapper*)>(jacket, kStdToolboxShape)(jacket);
    EXPECT_NEAR(GetGraphBounds(icon).width, 1.25 * 0.54, 1e-6) << "the flat look, a quarter larger";
    DeleteGraph(icon);
    const struct Case {
        SnapperClass* klass;
        int32_t horizontal, edgeOn;
    } cases[] = {{q5Hanger, -1, 1}, {rail, 1, 1}, {rail, 0, 0}, {rail, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.horizontal);
        Snapper* h = hanger(c.klass, c.horizontal);
        Snapper* g = New("Garment");
        ASSERT_NE(SnapOnto(g, &zn::down, FindAttach(h, &zn::down), h->p), 0);
        EXPECT_EQ(GetPropOrNil(g, &PvnProp::YLine), c.edgeOn);
        const RectValue look = GetGraphBounds(GetObjGraph(g));
        if (c.edgeOn) {
            EXPECT_LT(look.width, flat.width);
        } else {
            EXPECT_NEAR(look.width, flat.width, 1e-6);
        }
        ObjSlot<intptr_t (*)(Snapper*)>(g, kStdUpdateStateChange)(g);
        EXPECT_EQ(GetPropOrNil(g, &PvnProp::YLine), c.edgeOn) << "the hanger holds it";
        // Its body: 0.78 long under the hook, thin across the rail edge-on, wide when flat.
        double x = 0, y = 0, z = 0;
        ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(g, kStdGetRef3DPos)(
            g, nullptr, &x, &y, &z);
        EXPECT_EQ(x, 1);
        EXPECT_EQ(y, 2);
        EXPECT_EQ(z, -1.5);
        const intptr_t body = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(g, kSlotGet3D)(g, 3);
        ASSERT_NE(body, 0);
        float lo[3], hi[3];
        GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
        EXPECT_NEAR(hi[2] - lo[2], 0.78, 1e-4);
        EXPECT_NEAR(hi[c.edgeOn ? 1 : 0] - lo[c.edgeOn ? 1 : 0], 0.54, 1e-4);
        EXPECT_NEAR(hi[c.edgeOn ? 0 : 1] - lo[c.edgeOn ? 0 : 1], 0.02, 1e-4);
        DisconnectPair(g, h);
        ObjSlot<intptr_t (*)(Snapper*)>(g, kStdUpdateStateChange)(g);
        EXPECT_EQ(GetPropOrNil(g, &PvnProp::YLine), 0);
        EXPECT_EQ(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(g, kSlotGet3D)(g, 3), 0)
            << "hanging on nothing it has no body";
        ObjSlot<void (*)(Snapper*, Snapper*, Snap*)>(g, kStdDisconnected)(g, h,
                                                                          FindSnap(g, &zn::down));
        EXPECT_TRUE(IsInDeadpool(g));
    }
    // Dragged off a hanger it is flat again; its layer and the next one's follow the stack.
    Snapper* dragged = New("Garment");
    PutProp(dragged, &PvnProp::YLine, 1);
    ObjSlot<intptr_t (*)(Snapper*, PointValue)>(dragged, kStdDontSnap)(dragged, dragged->p);
    EXPECT_EQ(GetPropOrNil(dragged, &PvnProp::YLine), 0);
    EXPECT_NEAR(GetGraphBounds(GetObjGraph(dragged)).width, flat.width, 1e-6);
    const int32_t next =
        ObjSlot<int32_t (*)(Snapper*, int32_t)>(dragged, kSlotUpdateStackLayer2)(dragged, 7);
    EXPECT_EQ(GetObjLayer2(dragged), 7);
    EXPECT_GE(next, 8);
    RemoveSceneKit();
}

// A tie and trousers take a colour of their own kind each time they come into the drawing (the
// class keeps its own); trousers turn edge-on only on a trouser holder; on a tie holder's
// slanting line the tie slides in depth and height with its place, mirrored on the right.
TEST_F(Pavonex, TiesAndTrousersTakeTheirColoursAndHangOnTheirHolders)
{
    ResetSceneKit();
    const struct Kind {
        const char* name;
        std::vector<std::string> never;
    } kinds[] = {{"Tie", {"Grey", "Black", "DarkGrey"}},
                 {"Trousers", {"LwSandyBrown", "PastelRed", "PanelGrey"}}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        std::srand(7);
        std::set<std::string> seen;
        Snapper* piece = New(k.name);
        ASSERT_NE(piece, nullptr);
        for (int i = 0; i < 200; ++i) {
            ObjSlot<void (*)(Snapper*, PointValue)>(piece, kStdEnter)(piece, piece->p);
            const SurfaceRecord* cover = GetSurface(GetHolderSurfaces(piece), "Cover");
            ASSERT_NE(cover, nullptr);
            ASSERT_NE(cover->state, nullptr);
            seen.insert(cover->state->name);
        }
        EXPECT_EQ(seen.size(), 6u);
        for (const std::string& colour : k.never) EXPECT_EQ(seen.count(colour), 0u) << colour;
        const SurfaceRecord* own = GetSurface(GetHolderSurfaces(Class(k.name)), "Cover");
        ASSERT_NE(own, nullptr);
        EXPECT_STREQ(own->state->name, "MatteBlue") << "the class keeps its colour";
        EXPECT_EQ(GetSurfaceRGB(New(k.name), "Cover"), GetSurfaceStateColor("MatteBlue"));
    }
    // Trousers: edge-on on a trouser holder only, flat again once let go.
    SnapperClass* trouserHolder =
        NewSnapperClass("DravikQ5", "TrouserHolder", nullptr, nullptr, nullptr);
    SetStdSlot(
        trouserHolder, kStdGetRef3DPos,
        +[](Snapper*, Attach*, double* x, double* y, double* z) { *x = 1, *y = 2, *z = -1; });
    for (SnapperClass* klass : {trouserHolder, MakeClass("OtherHolder")}) {
        Snapper* holder = Make(klass, 0, 0, 0, 4);
        PutObjAttaches(holder,
                       CopyAttaches(AttachLineXY(nullptr, &DravikZname::TrousersLine, 0.5, 0, 1.1,
                                                 0, kPi / 2, 0, &DravikSnap::TrousersHolder),
                                    holder));
        Snapper* trousers = New("Trousers");
        const RectValue flat = GetGraphBounds(GetObjGraph(trousers));
        EXPECT_NEAR(flat.width, 0.24, 1e-6);
        ASSERT_NE(SnapOnto(trousers, &zn::down, FindAttach(holder, &DravikZname::TrousersLine),
                           MakePoint(0.8, 0)),
                  0);
        const bool onHolder = klass == trouserHolder;
        EXPECT_EQ(GetPropOrNil(trousers, &PvnProp::YLine), onHolder ? 1 : 0);
        if (onHolder) {
            EXPECT_LT(GetGraphBounds(GetObjGraph(trousers)).width, flat.width);
            double x = 0, y = 0, z = 0;
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(
                trousers, kStdGetRef3DPos)(trousers, nullptr, &x, &y, &z);
            EXPECT_NEAR(x, 1 + GetSnapGlobalPos(trousers, &zn::down).x - 0.5, 1e-9);
            EXPECT_NEAR(x, 1.3, 0.01);
            EXPECT_EQ(y, 2);
            EXPECT_EQ(z, -1);
            // Its body: the outline as a thin plate, turned along the depth.
            const intptr_t body =
                ObjSlot<intptr_t (*)(Snapper*, int32_t)>(trousers, kSlotGet3D)(trousers, 3);
            ASSERT_NE(body, 0);
            float lo[3], hi[3];
            GetPrimBounds3D(static_cast<Obj3D>(body), lo, hi);
            EXPECT_NEAR(hi[2] - lo[2], 0.52, 1e-4);
            EXPECT_NEAR(hi[1] - lo[1], 0.24, 1e-4);
            EXPECT_NEAR(hi[0] - lo[0], 0.01, 1e-4);
        }
        DisconnectPair(trousers, holder);
        ObjSlot<intptr_t (*)(Snapper*, PointValue)>(trousers, kStdDontSnap)(trousers, trousers->p);
        EXPECT_EQ(GetPropOrNil(trousers, &PvnProp::YLine), 0);
        ObjSlot<void (*)(Snapper*, Snapper*, Snap*)>(trousers, kStdDisconnected)(
            trousers, holder, FindSnap(trousers, &zn::down));
        EXPECT_TRUE(IsInDeadpool(trousers));
    }
    // The tie on a holder 0.4 wide, 0.3 deep and 0.2 high, whose line runs from x 0 to 0.3.
    SnapperClass* tieHolder = NewSnapperClass("DravikQ5", "TieHolder", nullptr, nullptr, nullptr);
    SetStdSlot(
        tieHolder, kStdGetRef3DPos,
        +[](Snapper*, Attach*, double* x, double* y, double* z) { *x = 1, *y = 2, *z = -1; });
    const struct Place {
        double f;
        int32_t right;
        double x, y, z;
    } places[] = {{0, 0, 1.2, 2 - 0.15 + 0.007, -1.2},
                  {1, 0, 1.2, 2 + 0.15 + 0.007, -1.2 + 0.172},
                  {0, 1, 0.8, 2 + 0.15 - 0.007, -1.2},
                  {1, 1, 0.8, 2 - 0.15 - 0.007, -1.2 + 0.172}};
    for (const Place& c : places) {
        SCOPED_TRACE(c.f + 2 * c.right);
        Snapper* holder = Make(tieHolder, 0, 0, 0, 4);
        PutRealProp(holder, &zcs::width, 0.4);
        PutRealProp(holder, &zcs::depth, 0.3);
        PutRealProp(holder, &zcs::height, 0.2);
        PutProp(holder, &DravikProp::IsOnRight, c.right);
        PutObjAttaches(holder, CopyAttaches(AttachLineXY(nullptr, &zn::down, 0, 0, 0.3, 0, kPi / 2,
                                                         0, &DravikSnap::TieHolder),
                                            holder));
        Snapper* tie = New("Tie");
        ASSERT_NE(SnapOnto(tie, &zn::down, FindAttach(holder, &zn::down), MakePoint(0.15, 0)), 0);
        // Slid to the place along the line (the line is level: the snap is the tie's origin).
        SetObjPos(tie, 0.3 * c.f, 0);
        ASSERT_NEAR(GetSnapGlobalPos(tie, &zn::down).x, 0.3 * c.f, 1e-9);
        double x = 0, y = 0, z = 0;
        ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(tie, kStdGetRef3DPos)(
            tie, nullptr, &x, &y, &z);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        EXPECT_NEAR(z, c.z, 1e-9);
        EXPECT_NE(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(tie, kSlotGet3D)(tie, 3), 0);
    }
    RemoveSceneKit();
}

// A board of a 1 m wing dressed as a user dresses it: a newspaper, a towel, shoes and a wine
// bottle standing on its line, each a 2.5D box (the bottle body and neck) in its part of the
// board, drawn as the program draws them, each adding its own ink; the picture is compared with
// its reference by ImageMagick (ctest pavonex_dressed_picture).
TEST_F(Pavonex, TheDressedBoardPicture)
{
    constexpr int kW = 480, kH = 240;
    constexpr double kScale = 300;
    MemCanvas canvas(kW, kH);
    Snapper* view = ViewOf(Wing(1), "Wing25D");
    Snapper* board = Board(view, 1, 0);
    PutRealProp(board, &zcs::depth, 0.38);
    ReshapeObj(board);
    std::vector<Snapper*> drawn {view, board};
    const struct Thing {
        const char* name;
        double along;
    } things[] = {{"Newspaper", -0.33}, {"Towel", -0.05}, {"Shoes", 0.2}, {"WineBottle", 0.4}};
    for (const Thing& t : things) {
        Snapper* obj = New(t.name);
        ASSERT_NE(SnapOnBoard(obj, board, t.along), 0) << t.name;
        drawn.push_back(obj);
    }
    const PointValue origin = MakePoint(0.1, 0.6);
    auto draw = [&](Snapper* obj) {
        DrawGraph(canvas.px, GetObjGraph(obj), MakePoint(0, 0),
                  MakePoint(origin.x + obj->p.x - view->p.x, origin.y + obj->p.y - view->p.y),
                  obj->rot, kScale, 2, -1);
    };
    auto shot = [&] {
        std::vector<uint32_t> pixels = canvas.Snapshot();
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    };
    // Each thing adds its own ink to what was drawn before it.
    for (size_t i = 0; i < drawn.size(); ++i) {
        const std::vector<uint32_t> before = shot();
        draw(drawn[i]);
        const std::vector<uint32_t> after = shot();
        size_t changed = 0;
        for (size_t k = 0; k < after.size(); ++k) changed += after[k] != before[k];
        EXPECT_GT(changed, 150u) << "nothing drawn for " << ObjClass(drawn[i])->name;
    }
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    const std::vector<uint32_t> pixels = shot();
    capture.pixels.assign(pixels.begin(), pixels.end());
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/pavonex";
    std::filesystem::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/dressed25d.bmp"));
}
