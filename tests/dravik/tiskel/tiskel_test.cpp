// The compact series on hidden windows: its package, the size lists and height codes of its
// catalogue tables, the plan section's snaps and article lines, its elevation made, numbered and
// placed beside its group or its neighbour's, the elevation's ladders, lines and leader lines,
// the gable height limit and the section's 3D body.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/class/snapper/shelf.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/cabinet.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/tiskel/cabinet.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "dravik/tiskel/corner.h"
#include "dravik/tiskel/init.h"
#include "dravik/tiskel/shelves.h"
#include "dravik/tiskel/topdeco.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/t3d/export3d.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/tbwidget.h"
#include "std/common/acad/export.h"
#include "tests/harness/harness.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/pavonex_classes.h"
#include "tests/support/product_classes.h"
#include "tests/sysdep/draw/draw_fixture.h"
#include "tests/t3d/objwriter.h"
#include "tests/t3d/scenekit.h"

namespace {

constexpr const char kSeries[] = "DravikTiskel";

// The tables as the series ships them in shape, with keys whose byte order is not the order of
// their numbers, and article rows of the test's own.
constexpr const char* kCatalogue =
    "/DravikMain\n\n"
    "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
    " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 23)\n (TUPLES\n"
    "  (\"Tiskel BathCabinetGD46x34x19ChromeMilkGlass\" \"480.046.31\" \"Bath 46 milk\" \"2296\" 1 "
    "\"\" \"Tiskel\")\n"
    "  (\"Tiskel BathCabinetGD46x34x19ChromeFiguredGlass\" \"480.046.32\" \"Bath 46\" \"2297\" 1 "
    "\"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel BathCabinetGD63x17x19ChromeMilkGlass\" \"480.063.31\" \"Bath 63 milk\" \"2298\" 1 "
    "\"\" \"Tiskel\")\n"
    "  (\"Tiskel BathCabinetGD63x17x19ChromeFiguredGlass\" \"480.063.32\" \"Bath 63\" \"2299\" 1 "
    "\"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel BathWashCabinetGD63x48x36ChromeMilkGlass\" \"480.063.61\" \"Wash milk\" \"2303\" "
    "1 "
    "\"\" \"Tiskel\")\n"
    "  (\"Tiskel BathWashCabinetGD63x48x36ChromeFiguredGlass\" \"480.063.62\" \"Wash\" \"2304\" 1 "
    "\"\" \"Tiskel\")\n"
    "  (\"Tiskel MetalChestChrome\" \"480.046.71\" \"Chest\" \"2305\" 1 \"\" \"Tiskel\")\n"
    "  (\"Tiskel Kosmetic17x19Chrome\" \"460.017.19\" \"Cosmetic tray\" \"2295\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel WireShelf46x19Chrome\" \"451.046.19\" \"Wire shelf 46\" \"2200\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel WireShelf80x19Chrome\" \"451.080.19\" \"Wire shelf 80\" \"2202\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel WireFrame46x19Chrome\" \"452.046.19\" \"Wire frame 46\" \"2220\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel WireFrame46x19ChromeMilkGlass\" \"456.046.19\" \"Wire frame 46, milk glass\" "
    "\"2236\" 1 \"\" \"Tiskel\")\n"
    "  (\"Tiskel GlassPlate44x17ClearGlass\" \"457.044.17\" \"Glass plate 44\" \"2270\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel GlassPlate78x35ClearGlass\" \"457.078.35\" \"Glass plate 78x35\" \"2275\" 1 "
    "\"\" \"Tiskel\")\n"
    "  (\"Tiskel MetalShelf46x19Chrome\" \"454.046.19\" \"Metal shelf 46\" \"2240\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel MetalShelf80x19Chrome\" \"454.080.19\" \"Metal shelf 80\" \"2242\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel CDShelf46x19Chrome\" \"455.046.19\" \"CD dividers 46\" \"2260\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel GableH208x19Chrome\" \"430.208.19\" \"Gable 19x208\" \"2105\" 1 \"\" \"Tiskel\")\n"
    "  (\"Tiskel GableH208x37Chrome\" \"430.208.37\" \"Gable 37x208\" \"2110\" 1 \"\" \"Tiskel\")\n"
    "  (\"Tiskel GableH84x19Chrome\" \"430.084.19\" \"Gable 19x84\" \"2101\" 1 \"\" \"Tiskel\")\n"
    "  (\"WheelB\" \"410.000.02\" \"Castor B\" \"0952\" 4 \"\" \"Q5\")\n"
    "  (\"Tiskel CornerWireShelfChrome\" \"459.060.19\" \"Corner shelf\" \"2285\" 1 \"\" "
    "\"Tiskel\")\n"
    "  (\"Tiskel CornerWireShelf2Chrome\" \"459.040.19\" \"Corner shelf wide\" \"2286\" 1 \"\" "
    "\"Tiskel\")))\n\n"
    "/DravikTiskel\n\n"
    "((TABLE UprightLookupTable)\n (SCHEMA ((STR key)\n (STR heightTable)\n (STR widthTable)))\n"
    " (SIZE 3)\n (TUPLES\n"
    "  (\"Chrome19\" \"Heights19\" \"Widths\")\n"
    "  (\"Chrome37\" \"Heights37\" \"Widths\")\n"
    "  (\"Black19\" \"NoSuchTable\" \"Widths\")))\n\n"
    "((TABLE Heights19)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 3)\n"
    " (TUPLES\n  (\"H10\" \"H208\" 2080)\n  (\"H2\" \"H84\" 838)\n  (\"H9\" \"H115\" 1148)))\n\n"
    "((TABLE Heights37)\n (SCHEMA ((STR key)\n (STR code)\n (INT height)))\n (SIZE 3)\n"
    " (TUPLES\n  (\"01\" \"H84\" 838)\n  (\"02\" \"H208\" 2080)\n  (\"03\" \"H208B\" 2080)))\n\n"
    "((TABLE Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 3)\n"
    " (TUPLES\n  (\"01\" 46)\n  (\"02\" 63)\n  (\"03\" 80)))\n\n"
    // The shelves' widths: no 63 anywhere, a frame only 46 wide.
    "((TABLE WireShelfChrome19Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 2)\n"
    " (TUPLES\n  (\"01\" 46)\n  (\"02\" 80)))\n\n"
    "((TABLE WireShelfChrome37Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
    " (TUPLES\n  (\"01\" 80)))\n\n"
    "((TABLE WireFrameChrome19Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 1)\n"
    " (TUPLES\n  (\"01\" 46)))\n\n"
    "((TABLE MetalShelfChrome19Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 2)\n"
    " (TUPLES\n  (\"01\" 46)\n  (\"02\" 80)))\n\n"
    "((TABLE CDShelfChrome19Widths)\n (SCHEMA ((STR key)\n (INT width)))\n (SIZE 2)\n"
    " (TUPLES\n  (\"01\" 46)\n  (\"02\" 80)))\n\n"
    // The plates: of two rows for one shelf the key sorting last wins; no 63 plate, and the row
    // for the deep 46 gives no size.
    "((TABLE GlassPlateMatchTable)\n (SCHEMA ((STR key)\n (STR shelfDim)\n (INT width)\n"
    " (INT depth)))\n (SIZE 5)\n (TUPLES\n"
    "  (\"B\" \"46x19\" 433 171)\n  (\"A\" \"46x19\" 400 100)\n  (\"C\" \"80x19\" 774 171)\n"
    "  (\"D\" \"80x37\" 774 351)\n  (\"E\" \"46x37\" 0 351)))\n\n";

std::vector<double> Values(const Snapper* obj, EnumSym symbol)
{
    std::vector<double> out;
    const auto* s = reinterpret_cast<const fseq*>(GetPropOrNil(obj, symbol));
    for (int i = s ? s->first : 0; s && i <= s->last; ++i) out.push_back(s->cells[i]);
    return out;
}

// The canvas's picture saved under artifacts/tiskel as NAME.bmp, for its comparison with the
// reference; an empty picture when it could not be saved.
harness::Capture SavePicture(const MemCanvas& canvas, const std::string& name)
{
    const std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = canvas.width;
    capture.height = canvas.height;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/tiskel";
    std::filesystem::create_directories(artifacts);
    if (!harness::SaveShot(capture, artifacts + "/" + name + ".bmp")) return harness::Capture {};
    return capture;
}

// The filled faces of a graph and its sub-graphs.
int CountFaces(const Graph* g)
{
    if (!g) return 0;
    if (g->kind == kGPath) return 1;
    int n = 0;
    if (g->kind == kGCollection)
        for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
            n += CountFaces(c);
    return n;
}

int CountVectors(const Graph* g)
{
    if (!g) return 0;
    if (g->kind == kGVector) return 1;
    int n = 0;
    if (g->kind == kGCollection)
        for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
            n += CountVectors(c);
    return n;
}

int gRefusals = 0;
void CountRefusals(Snapper*, PointValue) { ++gRefusals; }

class Tiskel : public CurDrawingTest {
protected:
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        SetUpProductClasses("DravikTestSeries");
        DravikInitTiskelPkg();
        PutLazyPkgParent(kSeries, "DravikMain");
        int32_t n = 0;
        const TiskelClassEntry* list = TiskelClassList(&n);
        for (int32_t i = 0; i < n; ++i)
            if (list[i].init) PutLazyClassInit(kSeries, list[i].name, list[i].init);
        const std::string db = (dir() / "catalogue.db").string();
        std::ofstream(db, std::ios::binary) << kCatalogue;
        OpenDataBase(db.c_str());
        upright_ = static_cast<SnapperClass*>(GetClass(kSeries, "TiskelUpright"));
        Reports().clear();
    }
    void TearDown() override
    {
        // What a test queued for renumbering goes before its drawing does: a later test's flush
        // would find it freed.
        DravikFlushRefLayer2Queue();
        EndAnyAnimation();
        FreeToolboxChoices();
        DeleteAllTbWidgets();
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

    // A choice of the series' page with the one item, selected.
    void Choose(const char* name, const char* selected)
    {
        NewToolbox(kSeries);
        HChoice* c = CreateHChoice(GetCurToolboxWindow()->pixWin, name, ToolboxFont(0, 0), 11, 2, 2,
                                   nullptr, nullptr);
        AppendHChoice(c, selected, selected);
        SelectHChoiceNameNoRedraw(c, selected);
        PutToolboxChoice(kSeries, name, c);
    }
    // A section of the catalogue's sizes, not in the drawing yet.
    Snapper* NewSection(double depth = 0.187, double width = 0.46)
    {
        Snapper* s = Make(upright_, 0, 0, 0, 4);
        PutRealProp(s, &zcs::depth, depth);
        PutRealProp(s, &zcs::width, width);
        const auto* colour =
            reinterpret_cast<const DravikColor*>(GetPropOrNil(s, &DravikProp::FrameColor));
        DravikTiskelBuildValidHeights(s, colour, depth);
        DravikTiskelBuildValidWidths(s, colour, depth);
        PutRealProp(s, &DravikProp::LeftHeight, 2.08);
        PutRealProp(s, &DravikProp::RightHeight, 2.08);
        ReshapeObj(s);
        return s;
    }
    Snapper* Standing(double x, double depth = 0.187)
    {
        Snapper* s = NewSection(depth);
        InsertAndShow(GetCurView(), s, MakePoint(x, 0), 0);
        PutProp(s, &zcp::dropped, 1);
        PutInGrid(s);
        return s;
    }
    static void JoinRight(Snapper* a, Snapper* b)
    {
        ConnectSnap(b, a, FindSnap(b, &zn::left), &DravikZgroup::LR2D);
        FindSnap(a, &zn::right)->saveGroup = &DravikZgroup::LR2D;
        ConnectSnap(a, b, FindSnap(a, &zn::right), &DravikZgroup::LR2D);
        ReshapeObj(a);
        ReshapeObj(b);
    }
    static std::map<std::string, double> Parts(Snapper* s)
    {
        ItemList* list = NewItemList(8);
        DravikTiskelUprightGetParts(s, list);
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

    SnapperClass* upright_ = nullptr;
};

TEST_F(Tiskel, PackageIsMadeOnceWithItsSlots)
{
    PkgClass* first = GetPkgClass(kSeries);
    DravikInitTiskelPkg();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetPkgClass(kSeries), first);
    EXPECT_EQ(first->parent, GetPkgClass("DravikMain"));
    EXPECT_EQ(PkgSlots(first)[kSlotResDir], reinterpret_cast<PkgSlot>(&TiskelResourceFolder));
    EXPECT_EQ(PkgSlots(first)[kSlotBuildToolbox], reinterpret_cast<PkgSlot>(&TiskelBuildToolbox));
    EXPECT_EQ(GetPropOrNil(GetPkg(kSeries), &cCurPkgSym::hasToolBox), 1);
    EXPECT_EQ(GetPropOrNil(GetPkg(kSeries), &cCurPkgSym::hasPrint), 0);
    char folder[260];
    TiskelResourceFolder(GetPkg(kSeries), folder);
    const std::string text = folder;
    EXPECT_EQ(text.substr(text.size() - std::strlen("/dravik/res/tiskel")), "/dravik/res/tiskel");
    int32_t n = 0;
    TiskelClassList(&n);
    EXPECT_EQ(n, 36);
    // Drawing files keep nothing of the package: both section slots only load it.
    EXPECT_EQ(TiskelEnsureLoaded(GetPkg(kSeries)), 1);
}

// The series' page in the toolbox menu shows the shallow upright and places it by default; a
// package that only inherits the slot is answered by DravikMain's, with another name.
TEST_F(Tiskel, ThePagesToolboxItemIsTheShallowUpright)
{
    void* picture = nullptr;
    char name[400] = "x", className[400] = "x";
    double scale = 0;
    TiskelDefaultToolboxItem(GetPkg(kSeries), &picture, name, className, &scale);
    EXPECT_NE(picture, nullptr);
    EXPECT_STREQ(name, kSeries);
    EXPECT_STREQ(className, "TiskelUpright_25D_19");
    EXPECT_EQ(scale, 1.0);
    if (picture) DeleteGraph(static_cast<Graph*>(picture));
    picture = nullptr;
    std::strcpy(name, "x");
    TiskelDefaultToolboxItem(GetPkg("DravikMain"), &picture, name, className, &scale);
    EXPECT_STRNE(name, kSeries);
    if (picture) DeleteGraph(static_cast<Graph*>(picture));
}

TEST_F(Tiskel, ChoicesIntoProperties)
{
    Snapper* s = Make(upright_, 0, 0, 0, 4);
    const struct {
        const char *depth, *align;
        double depthM;
        int32_t back;
    } cases[] = {{"19", "Back", 0.187, 1},
                 {"37", "Front", 0.367, 0},
                 {"45", nullptr, 0.367, 0},
                 {nullptr, nullptr, 0.367, 0}};
    for (const auto& c : cases) {
        FreeToolboxChoices();
        if (c.depth) Choose("ShelfDepthChoice", c.depth);
        if (c.align) Choose("AlignShelfChoice", c.align);
        DravikTiskelPutShelfDepth(s);
        EXPECT_DOUBLE_EQ(GetRealProp(s, &zcs::depth), c.depthM) << (c.depth ? c.depth : "-");
        EXPECT_EQ(DravikTiskelIsAlignBack(), c.back) << (c.align ? c.align : "-");
    }
    // Without the page's colour choices each colour takes its default.
    FreeToolboxChoices();
    const struct {
        void (*put)(Snapper*);
        EnumSym symbol;
        const char* colour;
    } colours[] = {{&DravikTiskelPutPlateColor, &DravikProp::ShelfColor, "ClearGlass"},
                   {&DravikTiskelPutMetalShelfColor, &DravikProp::FrameColor, "Chrome"},
                   {&DravikTiskelPutChromeFrame, &DravikProp::FrameColor, "Chrome"},
                   {&DravikTiskelPutGlassDoorColor, &DravikProp::DravikColor, "FiguredGlass"}};
    for (const auto& c : colours) {
        c.put(s);
        const auto* colour = reinterpret_cast<const DravikColor*>(GetPropOrNil(s, c.symbol));
        ASSERT_NE(colour, nullptr) << c.colour;
        EXPECT_STREQ(DravikGetColorName(colour), c.colour);
    }
}

TEST_F(Tiskel, SizeListsFollowTheByteOrderOfTheTableKeys)
{
    const struct {
        const char* colour;
        double depth;
        std::vector<double> heights, widths;
    } cases[] = {
        // H10 sorts before H2 and H9.
        {"Chrome", 0.187, {2.08, 0.838, 1.148}, {0.46, 0.63, 0.8}},
        {"Chrome", 0.367, {0.838, 2.08, 2.08}, {0.46, 0.63, 0.8}},
        // A row naming a table the base lacks, and no row at all: the lists stay as they were.
        {"Black", 0.187, {9}, {0.46, 0.63, 0.8}},
        {"White", 0.187, {9}, {9}},
    };
    for (const auto& c : cases) {
        Snapper* s = Make(upright_, 0, 0, 0, 4);
        fseq* nine = NewFSeq(2);
        AppendFSeq(nine, 9);
        PutProp(s, &DravikProp::Heights, reinterpret_cast<intptr_t>(nine));
        fseq* nineW = NewFSeq(2);
        AppendFSeq(nineW, 9);
        PutProp(s, &DravikProp::Widths, reinterpret_cast<intptr_t>(nineW));
        DravikColor* colour = DravikNewStdColor(c.colour);
        DravikTiskelBuildValidHeights(s, colour, c.depth);
        DravikTiskelBuildValidWidths(s, colour, c.depth);
        DravikDeleteColor(&colour);
        EXPECT_EQ(Values(s, &DravikProp::Heights), c.heights) << c.colour << c.depth;
        EXPECT_EQ(Values(s, &DravikProp::Widths), c.widths) << c.colour << c.depth;
    }
}

TEST_F(Tiskel, HeightCodesTakeTheLastMatchingRow)
{
    const struct {
        double depth, height;
        const char* code;
    } cases[] = {{0.187, 2.08, "H208"},  {0.187, 0.838, "H84"},  {0.187, 1.0, ""},
                 {0.367, 2.08, "H208B"}, {0.367, 0.8384, "H84"}, {0.25, 2.08, ""}};
    for (const auto& c : cases) {
        Snapper* s = Make(upright_, 0, 0, 0, 4);
        PutRealProp(s, &zcs::depth, c.depth);
        EXPECT_STREQ(DravikTiskelGetHeightCode(s, c.height), c.code) << c.depth << " " << c.height;
    }
}

TEST_F(Tiskel, SideSnapsSitOnTheGablesAndTheZones)
{
    const struct {
        int32_t common;
        double depth, leftX, leftY, left2Y;
    } cases[] = {{1, 0.187, 0.0105, 0.0965, -0.0965},
                 {0, 0.187, -0.0105, 0.0965, -0.0965},
                 {1, 0.367, 0.0105, -0.1835 + 0.19, 0.1835 - 0.19}};
    for (const auto& c : cases) {
        Snapper* s = NewSection(c.depth);
        PutProp(s, &DravikProp::CommonGableL, c.common);
        ReshapeObj(s);
        const PointValue left = GetSnapPos(s, &zn::left), left2 = GetSnapPos(s, &zn::left2);
        const PointValue right = GetSnapPos(s, &zn::right);
        EXPECT_NEAR(left.x, c.leftX, 1e-12) << c.common;
        EXPECT_NEAR(left.y, c.leftY, 1e-12);
        EXPECT_NEAR(left2.y, c.left2Y, 1e-12);
        EXPECT_NEAR(right.x, 0.46 + 0.0105, 1e-12);
        Attach* a = FindAttach(s, &zn::left);
        ASSERT_NE(a, nullptr);
        EXPECT_NEAR(GetAttachPointPos(a).x, c.leftX, 1e-12);
    }
}

TEST_F(Tiskel, RowsListOneGableMoreThanSections)
{
    const struct {
        int n;
        int32_t wheel;
        std::map<std::string, double> lines;
    } cases[] = {{1, 1, {{"430.208.19", 2}}},
                 {2, 1, {{"430.208.19", 3}}},
                 {3, 3, {{"430.208.19", 4}, {"410.000.02", 8}}}};
    double x = 0;
    for (const auto& c : cases) {
        std::vector<Snapper*> run;
        x += 10;
        for (int i = 0; i < c.n; ++i) {
            run.push_back(Standing(x + 0.481 * i));
            PutProp(run.back(), &DravikProp::WheelType, c.wheel);
        }
        for (int i = 0; i + 1 < c.n; ++i) JoinRight(run[i], run[i + 1]);
        std::map<std::string, double> all;
        for (Snapper* s : run)
            for (const auto& [number, quantity] : Parts(s)) all[number] += quantity;
        EXPECT_EQ(all, c.lines) << c.n << " sections";
    }
}

// A castor token snapped under a section gives its kind to the section's run and leaves a fresh
// token of its own class and kind on the cursor; a run with a member that forbids castors
// refuses them, but takes feet.
TEST_F(Tiskel, CastorTokensGiveTheirKindToTheRun)
{
    const struct {
        const char* token;
        int32_t kind;
    } cases[] = {{"TiskelWheelB", 3},
                 {"TiskelWheelD", 6},
                 {"TiskelWheelA", 2},
                 {"TiskelWheelC", 5},
                 {"TiskelWheel", 1}};
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        auto* klass = static_cast<SnapperClass*>(GetClass(kSeries, c.token));
        ASSERT_NE(klass, nullptr);
        x += 10;
        Snapper* a = Standing(x);
        Snapper* b = Standing(x + 0.481);
        JoinRight(a, b);
        Snapper* loose = Standing(x + 5);
        Snapper* token = Make(klass, x, 0, 0, 9);
        ReshapeObj(token);
        ObjSlot<void (*)(Snapper*, Snap*, double, Attach*)>(token, kSlotSnapped)(
            token, token->snap, 0, GetObjAttaches(b));
        EXPECT_EQ(GetPropOrNil(a, &DravikProp::WheelType), c.kind);
        EXPECT_EQ(GetPropOrNil(b, &DravikProp::WheelType), c.kind);
        EXPECT_EQ(GetPropOrNil(loose, &DravikProp::WheelType), 1);
        CanvasWindow* window = GetCurWindow();
        ASSERT_NE(window, nullptr);
        ObjSlot<void (*)(Snapper*, PointValue)>(token, kBasicRelease)(token, MakePoint(x, 1));
        Snapper* next = GetCursorObj(window);
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, token);
        EXPECT_EQ(ObjClass(next), klass);
        EXPECT_EQ(GetPropOrNil(next, &DravikProp::WheelType), c.kind);
        EXPECT_EQ(GetPropOrNil(next, &zcp::dropped), 0);
        // A member that forbids castors: the run takes feet only.
        PutProp(a, &DravikProp::DontAllowWheel, 1);
        gRefusals = 0;
        const SnapperMethod kept = ClassSlots(klass)[kStdDontSnap];
        ClassSlots(klass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&CountRefusals);
        const SnapAngle placement {next->snap, 0, GetObjAttaches(b), GetObjPos(b)};
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(next, kStdDoSnap)(
            next, placement.point, &placement);
        ClassSlots(klass)[kStdDontSnap] = kept;
        EXPECT_EQ(gRefusals, c.kind == 1 ? 0 : 1);
        ReleaseCursorObj(window);
    }
}

TEST_F(Tiskel, APlacedSectionGetsItsNumberedElevationBesideItsGroup)
{
    const struct {
        double depth;
        const char* elevation;
    } cases[] = {{0.187, "TiskelUpright_25D_19"}, {0.367, "TiskelUpright_25D_37"}};
    int32_t number = 0;
    double x = 0;
    for (const auto& c : cases) {
        FreeToolboxChoices();
        Choose("ShelfDepthChoice", c.depth < 0.3 ? "19" : "37");
        Snapper* s = NewSection(c.depth);
        AutoInsertObj(s, MakePoint(x += 5, 1));
        ASSERT_TRUE(IsFullyAlive(s));
        Snapper* ref = RefOf(s);
        ASSERT_NE(ref, nullptr) << c.depth;
        EXPECT_EQ(ObjClass(ref), GetClass(kSeries, c.elevation));
        EXPECT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(ref, &zp::ref0)), s);
        EXPECT_EQ(DravikTiskelIsUpright25D(ref), 1);
        EXPECT_EQ(DravikTiskelIsUpright25D(s), 0);
        EXPECT_EQ(GetRefId(s), ++number);
        EXPECT_EQ(GetRefObj(kSeries, "Shelves", number), ref);
        const double tolerance = ScreenToModelDist(GetCurView(), 1);
        const RectValue box = GetObjBoundBox(s);
        EXPECT_NEAR(ref->p.x, s->p.x, tolerance);
        EXPECT_NEAR(ref->p.y, box.y + box.height + 2.8, tolerance);
    }
}

TEST_F(Tiskel, AnElevationOfAnotherDepthIsMadeAfterTheDepthIsMended)
{
    Snapper* s = Standing(2);
    PutRealProp(s, &zcs::depth, 0.25);
    reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94])(s);
    EXPECT_DOUBLE_EQ(GetRealProp(s, &zcs::depth), 0.187);
    ASSERT_NE(RefOf(s), nullptr);
    EXPECT_EQ(ObjClass(RefOf(s)), GetClass(kSeries, "TiskelUpright_25D_19"));
}

TEST_F(Tiskel, AnElevationJoinsTheNeighboursElevation)
{
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
    Snapper* a = Standing(0);
    insertRef(a);
    Snapper* b = Standing(0.481);
    JoinRight(a, b);
    insertRef(b);
    ASSERT_NE(RefOf(a), nullptr);
    ASSERT_NE(RefOf(b), nullptr);
    const double tolerance = ScreenToModelDist(GetCurView(), 1);
    const PointValue right = GetSnapGlobalPos(RefOf(a), &zn::right);
    const PointValue left = GetSnapGlobalPos(RefOf(b), &zn::left);
    EXPECT_NEAR(left.x, right.x, tolerance);
    EXPECT_NEAR(left.y, right.y, tolerance);
    EXPECT_EQ(GetRefId(b), GetRefId(a) + 1);
    // The gable between them belongs to one of the two.
    GableInfo al {}, ar {}, bl {}, br {};
    DravikGetCommonGables(a, 0, &al, &ar);
    DravikGetCommonGables(b, 0, &bl, &br);
    EXPECT_EQ(ar.own + bl.own, 1);
}

// A section let go between two with their elevations: its elevation meets the right one's and
// the two then join the left one's row, which stays where it stood.
TEST_F(Tiskel, AnElevationBetweenTwoJoinsBothIntoOneRow)
{
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
    Snapper* a = Standing(0);
    insertRef(a);
    Snapper* c = Standing(0.962);
    insertRef(c);
    ASSERT_NE(RefOf(a), nullptr);
    ASSERT_NE(RefOf(c), nullptr);
    const PointValue left = RefOf(a)->p;
    Snapper* b = Standing(0.481);
    JoinRight(a, b);
    JoinRight(b, c);
    insertRef(b);
    ASSERT_NE(RefOf(b), nullptr);
    const double tolerance = ScreenToModelDist(GetCurView(), 1);
    auto meet = [&](Snapper* x, EnumSym xs, Snapper* y, EnumSym ys) {
        const PointValue p = GetSnapGlobalPos(RefOf(x), xs), q = GetSnapGlobalPos(RefOf(y), ys);
        EXPECT_NEAR(p.x, q.x, tolerance);
        EXPECT_NEAR(p.y, q.y, tolerance);
    };
    meet(b, &zn::left, a, &zn::right);
    meet(b, &zn::right, c, &zn::left);
    EXPECT_NEAR(RefOf(a)->p.x, left.x, tolerance);
    EXPECT_NEAR(RefOf(a)->p.y, left.y, tolerance);
    EXPECT_EQ(GetRefId(b), GetRefId(c) + 1);
}

// An elevation whose plan neighbour's elevation is not joined to it lets go of the other row on
// its spacing snap, which moves 0.5 away along the row; joined, or with no plan neighbour, the
// spacing pair stays.
TEST_F(Tiskel, AStrayRowLetsGoOfItsSpacingNeighbourHalfAMetreAway)
{
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
    enum Left {
        kNone,
        kJoined,
        kStray
    };
    const struct {
        Left left;
        bool breaks;
    } cases[] = {{kNone, false}, {kJoined, false}, {kStray, true}};
    double at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Snapper* s = Standing(at + 0.481);
        Snapper* t = nullptr;
        if (c.left == kJoined) {
            t = Standing(at);
            insertRef(t);
            JoinRight(t, s);
        }
        insertRef(s);
        if (c.left == kStray) {
            t = Standing(at);
            insertRef(t);
            JoinRight(t, s);
        }
        // Another row's elevation, of a section standing apart, on the right spacing snap.
        Snapper* apart = Standing(at + 5);
        insertRef(apart);
        at += 10;
        Snapper* theirs = RefOf(s);
        Snapper* mine = RefOf(apart);
        ASSERT_TRUE(theirs && mine);
        ConnectSnap(theirs, mine, FindSnap(theirs, &zn::RightSpacing), &zg::Spacing);
        ASSERT_EQ(GetSnapNameConnect(theirs, &zn::RightSpacing), mine);
        if (t) {
            ASSERT_EQ(GetSnapNameConnect(RefOf(t), &zn::right) == theirs, c.left == kJoined);
        }
        const PointValue before = mine->p;
        DravikUnlinkStrayRefs(s, &DravikZgroup::LR2D);
        EXPECT_EQ(GetSnapNameConnect(theirs, &zn::RightSpacing) == mine, !c.breaks);
        EXPECT_NEAR(mine->p.x - before.x, c.breaks ? 0.5 : 0, 1e-9);
        EXPECT_NEAR(mine->p.y - before.y, 0, 1e-9);
    }
}

TEST_F(Tiskel, JoinsTheSectionsRefuse)
{
    Snapper* a = Standing(0);
    auto doSnap = reinterpret_cast<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(
        ClassSlots(upright_)[kStdDoSnap]);
    struct Case {
        const char* what;
        const char* colour;
        int32_t wheel;
        const char* align;
        EnumSym snap, attach;
        EnumSym joinsWith;  // the snap that meets the attach; null when refused
    };
    const Case cases[] = {
        {"front snaps", "Chrome", 1, nullptr, &zn::left2, &zn::right2, &zn::left2},
        {"another colour", "Black", 1, nullptr, &zn::left2, &zn::right2, nullptr},
        {"another wheel kind", "Chrome", 3, nullptr, &zn::left2, &zn::right2, nullptr},
        {"front snaps aligned at the back", "Chrome", 1, "Back", &zn::left2, &zn::right2, nullptr},
        {"back snaps aligned at the back", "Chrome", 1, "Back", &zn::left, &zn::right, &zn::left},
    };
    for (const Case& c : cases) {
        FreeToolboxChoices();
        if (c.align) Choose("AlignShelfChoice", c.align);
        Snapper* b = NewSection();
        DravikQ5PutStdColor(b, &DravikProp::FrameColor, c.colour);
        PutProp(b, &DravikProp::WheelType, c.wheel);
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

TEST_F(Tiskel, AloneASectionOffersItsSidesAndOwnsItsCorners)
{
    auto activate = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[135]);
    Snapper* a = Standing(0);
    activate(a);
    EXPECT_EQ(FindSnap(a, &zn::top)->flags & kSnapShow, 0u);
    for (EnumSym name : {&zn::top, &zn::left, &zn::left2, &zn::right, &zn::right2, &zn::downLeft,
                         &zn::downRight, &DravikZname::WSupportLU, &DravikZname::TopRight})
        EXPECT_NE(IsAttachActive(FindAttach(a, name)), 0) << FindEnumName(name);
    // Joined, the later section of the same depth owns the shared gable: the earlier one's
    // right corner attaches go, its left ones stay.
    Snapper* b = Standing(0.481);
    JoinRight(a, b);
    activate(a);
    GableInfo l {}, r {};
    DravikGetCommonGables(a, 0, &l, &r);
    ASSERT_EQ(r.own, 0);
    EXPECT_EQ(IsAttachActive(FindAttach(a, &DravikZname::WSupportRU)), 0);
    EXPECT_EQ(IsAttachActive(FindAttach(a, &DravikZname::TopRight)), 0);
    EXPECT_NE(IsAttachActive(FindAttach(a, &DravikZname::WSupportLU)), 0);
}

// A section stretched from 0.46 to 0.80: what stands on its elevation's right side moves by half
// the change, once; the next move without a stretch moves nothing of it.
TEST_F(Tiskel, StretchedWiderItsElevationsNeighbourMovesByHalfTheChange)
{
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
    Snapper* a = Standing(0);
    insertRef(a);
    Snapper* b = Standing(0.481);
    JoinRight(a, b);
    insertRef(b);
    ASSERT_NE(RefOf(b), nullptr);
    ASSERT_EQ(GetSnapNameConnect(RefOf(b), &zn::left), RefOf(a));
    auto begin = reinterpret_cast<void (*)(Snapper*, Snap*)>(
        ClassSlots(upright_)[kStdBeginStretchAnimation]);
    auto moveNeighbors = reinterpret_cast<void (*)(Snapper*, PointValue, double, EnumSym)>(
        ClassSlots(upright_)[kStdMoveNeighbors]);
    const PointValue before = RefOf(b)->p;
    begin(a, FindSnap(a, &zn::right));
    PutRealProp(a, &zcs::width, 0.80);
    moveNeighbors(a, MakePoint(0, 0), 0, nullptr);
    EXPECT_NEAR(RefOf(b)->p.x - before.x, 0.17, 1e-9);
    EXPECT_NEAR(RefOf(b)->p.y - before.y, 0, 1e-9);
    moveNeighbors(a, MakePoint(0, 0), 0, nullptr);
    EXPECT_NEAR(RefOf(b)->p.x - before.x, 0.17, 1e-9) << "the start width was kept";
    EndAnyAnimation();
}

// The right handles pulled through the handle's own press, drag and release, the section alone
// and joined on the right of another: it grows or shrinks to the right, its left end stays, and
// in the elevations what stands left of it moves by half the change the other way.
TEST_F(Tiskel, TheRightHandlesStretchASectionAloneOrJoined)
{
    // The handles read and write the sizes by their names, as the program has them.
    RegisterCustomSymbols();
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
    auto call = [](Snap* s, int32_t slot, PointValue p) {
        reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(s->snapClass)[slot])(s, p);
    };
    const struct {
        EnumSym handle;
        double to;
    } steps[] = {{&zn::right, 0.80}, {&zn::right2, 0.63}, {&zn::right2, 0.46}};
    for (const bool joined : {false, true}) {
        SCOPED_TRACE(joined ? "joined" : "alone");
        const double x0 = joined ? 10 : 0;
        Snapper* a = Standing(x0, 0.367);
        insertRef(a);
        Snapper* b = a;
        if (joined) {
            b = Standing(x0 + 0.481, 0.367);
            JoinRight(a, b);
            insertRef(b);
        }
        ASSERT_NE(RefOf(b), nullptr);
        const PointValue at = b->p, left = RefOf(a)->p;
        double moved = 0;
        for (const auto& step : steps) {
            SCOPED_TRACE(FindEnumName(step.handle));
            Snap* s = FindSnap(b, step.handle);
            ASSERT_NE(s, nullptr);
            const double from = GetRealProp(b, &zcs::width);
            const PointValue grip = GetSnapGlobalPos(b, step.handle);
            PutCursorMode(kCursorModeStretch);
            call(s, kSnapBeginStretch, grip);
            ASSERT_TRUE(IsAnimating(b));
            // A little off the catalogue width and off the handle's line: the width snaps.
            const PointValue to = MakePoint(grip.x + step.to - from + 0.03, grip.y + 0.05);
            call(s, kSnapStretch, to);
            call(s, kSnapDragRelease, to);
            EXPECT_FALSE(IsAnimating(b));
            EXPECT_NEAR(GetRealProp(b, &zcs::width), step.to, 1e-9);
            EXPECT_NEAR(b->p.x, at.x, 1e-9) << "the left end moved";
            EXPECT_NEAR(b->p.y, at.y, 1e-9);
            if (!joined) continue;
            moved -= (step.to - from) / 2;
            EXPECT_NEAR(RefOf(a)->p.x - left.x, moved, 1e-9);
            EXPECT_NEAR(RefOf(a)->p.y - left.y, 0, 1e-9);
            EXPECT_EQ(GetSnapNameConnect(b, &zn::left), a);
            EXPECT_EQ(GetSnapNameConnect(RefOf(b), &zn::left), RefOf(a));
        }
    }
}

// A place on an elevation's line lies above a gable top when it is further up the line than a
// gable is high; with no top decoration over the lower gable such a place is still accepted.
TEST_F(Tiskel, PlacesAboveAGableTop)
{
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
    Snapper* s = Standing(0);
    PutRealProp(s, &DravikProp::LeftHeight, 1.148);
    insertRef(s);
    ASSERT_NE(RefOf(s), nullptr);
    Attach* line = FindAttach(RefOf(s), &DravikZname::LeftVert);
    ASSERT_NE(line, nullptr);
    const double foot = GetAttachLineGlobal(line).p1.y;
    const struct {
        double up;
        int32_t above;
    } cases[] = {{1.0, 0}, {1.148, 0}, {1.3, 1}, {2.08, 1}, {2.2, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(DravikTiskelIsAboveGableTop(line, 0, foot - c.up), c.above) << c.up;
        EXPECT_EQ(DravikTiskelAcceptAccessoryPos(RefOf(s), line, 0, foot - c.up), 1) << c.up;
    }
    EXPECT_EQ(DravikTiskelFindTopdecoAt(s, 1), nullptr);
    EXPECT_EQ(DravikTiskelHasTopdecoOverLowerGable(s), 0);
    // A chrome bar over the high gable changes nothing; one over the low gable refuses every
    // place above that gable's top.
    for (const auto& [corner, group, left] :
         {std::tuple {&DravikZname::TopRight, &DravikZgroup::TopRight, 0},
          std::tuple {&DravikZname::TopLeft, &DravikZgroup::TopLeft, 1}}) {
        Snapper* bar = Make(static_cast<SnapperClass*>(GetClass(kSeries, "Topdeco")), 0, 0, 0, 4);
        ReshapeObj(bar);
        const PointValue at = TransformAttach(s, corner);
        SetObjPos(bar, at.x, at.y);
        ConnectSnap(bar, s, FindSnap(bar, &zn::center), group);
        EXPECT_EQ(DravikTiskelFindTopdecoAt(s, left), bar);
        EXPECT_EQ(DravikTiskelHasTopdecoOverLowerGable(s), left);
        for (const auto& c : cases)
            EXPECT_EQ(DravikTiskelAcceptAccessoryPos(RefOf(s), line, 0, foot - c.up),
                      left && c.above ? 0 : 1)
                << c.up << " " << left;
    }
}

// What hangs on the left gable's line raises a stretched height; a minimum above every valid
// height is refused after a round that changes nothing, the height as it was.
TEST_F(Tiskel, WhatHangsRaisesTheHeightAndAnUnreachableMinimumIsRefused)
{
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
    FreeToolboxChoices();
    Choose("ShelfDepthChoice", "37");
    Snapper* s = Standing(0, 0.367);
    insertRef(s);
    Snapper* e = RefOf(s);
    ASSERT_NE(e, nullptr);
    auto limit = ObjSlot<int32_t (*)(Snapper*, double*)>(e, kSlotLimitHeight);
    ASSERT_NE(limit, nullptr);
    SnapperClass* accClass = MakeClass(
        "HungAcc", static_cast<SnapperClass*>(GetClass("DravikMain", "DravikVerticalAcc")));
    PutClassSnaps(accClass,
                  NewSnapXY(kSeries, GetSnapPattern(), nullptr, 0, 0, 0, &zt::any, &zn::left), 0.1,
                  nullptr);
    const PointValue base = TransformAttach(e, &zn::DrawLeft);
    const struct {
        double hung, asked, kept;
        int32_t raised;
        bool lowTable;  // valid heights that stop below what hangs
    } cases[] = {       // Heights37: 0.838, 2.08 (twice).
                 {0.5, 1.0, 2.08, 0, false},
                 {1.5, 0.7, 2.08, 1, false},
                 {2.0, 1.0, 1.0, 1, true}};
    for (const auto& c : cases) {
        if (c.lowTable) {
            fseq* low = NewFSeq(2);
            AppendFSeq(low, 0.838);
            AppendFSeq(low, 1.148);
            PutProp(s, &DravikProp::Heights, reinterpret_cast<intptr_t>(low));
        }
        Snapper* acc = Make(accClass, base.x, base.y - c.hung, 0, 4);
        ConnectSnap(acc, e, FindSnap(acc, &zn::left), &DravikZgroup::vertical);
        double h = c.asked;
        EXPECT_EQ(limit(e, &h), c.raised) << c.hung;
        EXPECT_NEAR(h, c.kept, 1e-9) << c.hung;
        DisconnectPair(acc, e);
    }
}

// The ladders of a 2.08 high section: 14 rungs up to 2.043 behind, 5 below 0.676 in front of a
// deep one; a gable as high as a rung gets no rung at its top.
TEST_F(Tiskel, ElevationLaddersCountTheirFaces)
{
    const struct {
        double depth, height;
        int32_t drawL, drawR;
        int faces;
    } cases[] = {{0.367, 2.08, 1, 1, 132},
                 {0.187, 2.08, 1, 1, 2 * 3 * 16},
                 {0.187, 2.043, 1, 1, 2 * 3 * 15},
                 {0.367, 2.08, 1, 0, 66},
                 {0.187, 2.08, 0, 0, 0}};
    for (const auto& c : cases) {
        TiskelUpright25DShape s = TiskelUpright25DTemplateShape(c.depth);
        s.hL = s.hR = c.height;
        s.drawL = c.drawL;
        s.drawR = c.drawR;
        Graph* g = MakeTiskelUpright25DGraph(s);
        EXPECT_EQ(CountFaces(g), c.faces) << c.depth << " " << c.height;
        DeleteGraph(g);
    }
}

TEST_F(Tiskel, ElevationLinesStartOneStepBelowTheFirstRung)
{
    for (const double depth : {0.187, 0.367}) {
        const TiskelUpright25DShape s = TiskelUpright25DTemplateShape(depth);
        Attach* list = MakeTiskelUpright25DAttaches(nullptr, s);
        std::map<const void*, LineValue> lines;
        for (Attach* a = list; a; a = a->next)
            if (IsAttachLine(a)) lines[GetAttachName(a)] = GetAttachLineData(a);
        const LineValue left = lines.at(&DravikZname::LeftVert);
        const PointValue foot = DravikProjectPoint(-0.23, 0, 0.127);
        EXPECT_NEAR(left.p1.x, foot.x, 1e-12) << depth;
        EXPECT_NEAR(left.p1.y, foot.y, 1e-12) << depth;
        const LineValue front = lines.at(&DravikZname::LeftVert2);
        const PointValue top = DravikProjectPoint(-0.23, depth > 0.3 ? 0.187 : depth / 2, -0.676);
        EXPECT_NEAR(front.p2.y, top.y, 1e-12) << depth;
        Attach* a2 = list;
        while (a2 && GetAttachName(a2) != &DravikZname::LeftVert2) a2 = a2->next;
        ASSERT_NE(a2, nullptr);
        EXPECT_EQ(GetAttachSnapType(a2) != nullptr, depth > 0.3) << depth;
        DeleteAttaches(list);
    }
}

TEST_F(Tiskel, LeaderLinesOnlyBeyondTheTextBand)
{
    Snapper* s = Standing(1);
    reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94])(s);
    Snapper* ref = RefOf(s);
    ASSERT_NE(ref, nullptr);
    const struct {
        double offset;
        int32_t drawR;
        int lines;
    } cases[] = {{0, 1, 0}, {-0.15, 1, 0}, {-0.18, 1, 2}, {-0.18, 0, 1}, {0.2, 1, 2}};
    for (const auto& c : cases) {
        TiskelUpright25DShape shape = TiskelUpright25DTemplateShape(0.187);
        shape.obj = ref;
        shape.offset = c.offset;
        shape.drawR = c.drawR;
        Graph* g = MakeTiskelUpright25DGraph(shape);
        EXPECT_EQ(CountVectors(g), c.lines) << c.offset << " " << c.drawR;
        DeleteGraph(g);
    }
}

TEST_F(Tiskel, TheStretchedHeightIsFittedToTheValidHeights)
{
    Snapper* s = Standing(1);
    reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94])(s);
    Snapper* ref = RefOf(s);
    ASSERT_NE(ref, nullptr);
    auto limit = ObjSlot<int32_t (*)(Snapper*, double*)>(ref, kSlotLimitHeight);
    ASSERT_NE(limit, nullptr);
    // Heights19 in key order: 2.08, 0.838, 1.148; nothing hangs, so the fit alone decides.
    const struct {
        double asked, kept;
    } cases[] = {{0.5, 2.08}, {2.5, 1.148}, {2.08, 2.08}};
    for (const auto& c : cases) {
        double h = c.asked;
        EXPECT_EQ(limit(ref, &h), 0) << c.asked;
        EXPECT_NEAR(h, c.kept, 1e-12) << c.asked;
    }
}

TEST_F(Tiskel, GableThicknessesFollowTheSharedEnds)
{
    Snapper* a = Standing(0);
    Snapper* b = Standing(0.481);
    for (Snapper* s : {a, b}) reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94])(s);
    ASSERT_NE(RefOf(a), nullptr);
    DravikTiskelUpdateGableThick(RefOf(a));
    EXPECT_NEAR(GetRealProp(RefOf(a), &zcs::UpThick), 0.23 + 0.0125, 1e-12);
    EXPECT_NEAR(GetRealProp(RefOf(a), &zcs::DownThick), 0.23 + 0.0125, 1e-12);
}

TEST_F(Tiskel, TheBodyIsTheTwoLaddersOnTheirFeet)
{
    ResetSceneKit();
    const std::string db = (dir() / "wheels.db").string();
    std::ofstream(db, std::ios::binary)
        << "/DravikQ5\n\n((TABLE WheelLookupTable)\n (SCHEMA ((STR key)\n (STR code)\n"
           " (FLOAT zdiff)))\n (SIZE 1)\n (TUPLES\n  (\"03\" \"WheelB\" 0.075)))\n";
    PutPkg("DravikQ5", NewPkg(NewPkgClass("DravikQ5", GetPkgClass("DravikMain"))));
    OpenDataBase(db.c_str());
    const struct {
        double depth;
        int32_t wheel;
        double lift;
        int parts;
    } cases[] = {// Per gable: posts and 14 rungs; a deep one adds its middle post and 5 rungs.
                 {0.187, 1, 0, 2 * 16},
                 {0.367, 1, 0, 2 * 22},
                 {0.187, 3, 0.075, 2 * 16 + 4}};
    for (const auto& c : cases) {
        Snapper* s = NewSection(c.depth);
        SetObjPos(s, 2, 1);
        PutProp(s, &DravikProp::WheelType, c.wheel);
        auto get3D = reinterpret_cast<uint32_t (*)(Snapper*, int32_t)>(ClassSlots(upright_)[124]);
        const Obj3D body = get3D(s, 0);
        ASSERT_NE(body, Obj3D(0)) << c.depth;
        float lo[3], hi[3];
        GetPrimBounds3D(body, lo, hi);
        EXPECT_NEAR(lo[0], 2, 1e-5);
        EXPECT_NEAR(hi[0], 2 + 0.46 + 0.021, 1e-5);
        EXPECT_NEAR(lo[1], 1 - c.depth / 2, 1e-5);
        EXPECT_NEAR(hi[1], 1 + c.depth / 2, 1e-5);
        EXPECT_NEAR(lo[2], -2.08 - c.lift, 1e-5);
        pseq* children = GetPrimChildren3D(body);
        EXPECT_EQ(children ? CountSeq(children) : 0, c.parts) << c.depth << " " << c.wheel;
    }
    RemoveSceneKit();
}

// The bodies of a shallow and a deep section as the renderer's export walk writes them; assimp
// reads them back (tiskel_bodies_assimp) and must find the section's plan and gable height.
TEST_F(Tiskel, TheBodiesExportAsTheSectionsStand)
{
    ResetSceneKit();
    UseRealKit();
    SetExportFaceting3D();
    const std::filesystem::path out = std::filesystem::path(ZR_Q5_ARTIFACTS) / "tiskel" / "plan3d";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    for (const double depth : {0.187, 0.367}) {
        Snapper* s = NewSection(depth);
        SetObjPos(s, 2, 1);
        auto get3D = reinterpret_cast<uint32_t (*)(Snapper*, int32_t)>(ClassSlots(upright_)[124]);
        const Obj3D body = get3D(s, 0);
        ASSERT_NE(body, Obj3D(0)) << depth;
        pseq* list = NewPSeq(2);
        AppendPSeq(list, PrimAsPtr(body));
        ObjWriter w;
        ExportObj(&w, list);
        DeleteSeq(list);
        EXPECT_FALSE(w.faces.empty()) << depth;
        const std::string name = depth < 0.3 ? "section19" : "section37";
        std::ofstream(out / (name + ".obj")) << w.Text();
        std::ofstream(out / (name + ".extent"))
            << "exact 2 " << 1 - depth / 2 << " -2.08 " << 2 + 0.46 + 0.021 << " " << 1 + depth / 2
            << " 0\n";
    }
    RemoveSceneKit();
}

// The elevations drawn on a white canvas: a shallow section, a deep one, and a row of two
// shallow ones sharing the gable between them (the second draws none on its left); compared with
// their reference by ImageMagick (tiskel_elevation_pictures).
TEST_F(Tiskel, ThePicturesOfTheShallowTheDeepAndASharedGable)
{
    constexpr int kW = 480, kH = 320;
    constexpr double kScale = 120;
    MemCanvas canvas(kW, kH);
    const double base = kH / kScale - 0.2;
    struct Piece {
        double depth, x;
        int32_t drawL;
    } const pieces[] = {{0.187, 0.4, 1}, {0.367, 1.35, 1}, {0.187, 2.55, 1}, {0.187, 3.01, 0}};
    for (const Piece& p : pieces) {
        TiskelUpright25DShape s = TiskelUpright25DTemplateShape(p.depth);
        s.fill = MakeRgb(200, 100, 50);
        s.drawL = p.drawL;
        s.ownL = p.drawL;
        Graph* g = MakeTiskelUpright25DGraph(s);
        DrawGraph(canvas.px, g, MakePoint(0, 0), MakePoint(p.x, base), 0, kScale, 2, -1);
        DeleteGraph(g);
    }
    const harness::Capture capture = SavePicture(canvas, "elevation25d");
    ASSERT_EQ(capture.width, kW) << "not saved";
    // Each of the three stands in its own part of the canvas, with ink in it.
    for (int part = 0; part < 3; ++part) {
        int inked = 0;
        for (int y = 0; y < kH; ++y)
            for (int px = part * kW / 3; px < (part + 1) * kW / 3; ++px)
                inked += capture.pixels[size_t(y) * kW + size_t(px)] != 0xFFFFFF;
        EXPECT_GT(inked, 800) << part;
    }
}

// ---- What hangs between the uprights ----

// A section standing with its elevation, and the series' shelves hung on its lines.
class TiskelShelves : public Tiskel {
protected:
    Snapper* Elevation(double x, double depth, double width, double rightHeight = 2.08)
    {
        FreeToolboxChoices();
        Choose("ShelfDepthChoice", depth < 0.3 ? "19" : "37");
        Snapper* s = NewSection(depth, width);
        PutRealProp(s, &zcs::width, width);
        PutRealProp(s, &DravikProp::RightHeight, rightHeight);
        ReshapeObj(s);
        InsertAndShow(GetCurView(), s, MakePoint(x, 0), 0);
        PutProp(s, &zcp::dropped, 1);
        PutInGrid(s);
        reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94])(s);
        return RefOf(s);
    }
    Snapper* Shelf(const char* klass)
    {
        Snapper* shelf = Make(static_cast<SnapperClass*>(GetClass(kSeries, klass)), 0, 0, 0, 4);
        if (shelf) ReshapeObj(shelf);
        return shelf;
    }
    // The point `up` above the foot of the elevation's left line.
    static PointValue OnLeftLine(Snapper* elevation, double up)
    {
        const LineValue l = GetAttachLineGlobal(FindAttach(elevation, &DravikZname::LeftVert));
        return MakePoint(l.p1.x, l.p1.y - up);
    }
    // Hung with its left snap at the point of the left line.
    static void Hang(Snapper* shelf, Snapper* elevation, double up)
    {
        const PointValue at = OnLeftLine(elevation, up);
        const PointValue snap = GetSnapPos(shelf, &zn::left);
        SetObjPos(shelf, at.x - snap.x, at.y - snap.y);
        ConnectSnap(shelf, elevation, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
    }
    // A class of the free-standing series, its package started.
    static SnapperClass* PavonexClass(const char* name)
    {
        LinkPavonexClasses();
        return static_cast<SnapperClass*>(GetClass("DravikPavonex", name));
    }
    static double StandOn(Snapper* obj)
    {
        return ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz)(obj, MakePoint(0, 0));
    }
    static std::map<std::string, double> Articles(Snapper* shelf, Snapper* section)
    {
        ItemList* list = NewItemList(8);
        ObjSlot<void (*)(Snapper*, Snapper*, ItemList*)>(shelf, kSlotGetRefParts)(shelf, section,
                                                                                  list);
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
};

TEST_F(TiskelShelves, WidthsComeFromTheTableOfTheKindColourAndDepth)
{
    const struct {
        const char *klass, *colour;
        double width, depth;
        int32_t valid;
        const char* table;
    } cases[] = {
        {"WireShelf", "Chrome", 0.46, 0.187, 1, "WireShelfChrome19Widths"},
        {"WireShelf", "Chrome", 0.63, 0.187, 0, "WireShelfChrome19Widths"},
        {"WireShelf", "Chrome", 0.8, 0.367, 1, "WireShelfChrome37Widths"},
        {"WireFrame", "Chrome", 0.8, 0.187, 0, "WireFrameChrome19Widths"},
        {"CDShelf", "Chrome", 0.8, 0.187, 1, "CDShelfChrome19Widths"},
        {"MetalShelf", "Black", 0.46, 0.187, 0, "MetalShelfBlack19Widths"},
    };
    for (const auto& c : cases) {
        Snapper* shelf = Shelf(c.klass);
        ASSERT_NE(shelf, nullptr) << c.klass;
        DravikColor* colour = DravikNewStdColor(c.colour);
        char table[200];
        DravikTiskelShelfWidthTable(colour, c.depth, shelf, table, sizeof table);
        EXPECT_STREQ(table, c.table);
        EXPECT_EQ(DravikTiskelIsValidShelfWidth(colour, c.width, c.depth, shelf), c.valid)
            << c.klass << " " << c.width;
        DravikDeleteColor(&colour);
    }
    // A kind without its table is told once, however often it is asked.
    Snapper* metal = Shelf("MetalShelf");
    DravikColor* black = DravikNewStdColor("Black");
    DravikTiskelIsValidShelfWidth(black, 0.46, 0.187, metal);
    DravikDeleteColor(&black);
    int told = 0;
    for (const std::string& r : Reports()) told += r.find("MetalShelfBlack19Widths") != r.npos;
    EXPECT_EQ(told, 1);
}

// The drag's two rounds driven by hand: the first round's nested step runs the shelf's doSnap
// again at the same line, as the pointer would; a refusal is its dontSnap.
int gRefused = 0;
int32_t gNested = 0;
SnapAngle gPlacement {};
void CountRefusal(Snapper*, PointValue) { ++gRefused; }
void Unwind(Snapper*, PointValue) { throw std::runtime_error("unwound"); }
void NestedStep(Snapper* obj, PointValue p)
{
    gNested = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap)(
        obj, p, &gPlacement);
}

TEST_F(TiskelShelves, AShelfFitsBetweenTheGablesOrIsRefused)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kSeries, "WireShelf"));
    ASSERT_NE(klass, nullptr);
    struct Kept {
        SnapperMethod* slots;
        SnapperMethod animate, dontSnap;
        ~Kept()
        {
            slots[kStdAnimate] = animate;
            slots[kStdDontSnap] = dontSnap;
        }
    } kept {ClassSlots(klass), ClassSlots(klass)[kStdAnimate], ClassSlots(klass)[kStdDontSnap]};
    ClassSlots(klass)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&NestedStep);
    ClassSlots(klass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&CountRefusal);
    const struct {
        double sectionWidth, sectionDepth, shelfDepth;
        int32_t autoDepth;
        bool fits;
        double width, depth;
        // Where on the left line, how high the right gable, and a chrome bar over its top.
        double up = 0.62, rightHeight = 2.08;
        bool bar = false;
    } cases[] = {
        {0.46, 0.187, 0.187, 0, true, 0.46, 0.187},
        {0.8, 0.187, 0.187, 0, true, 0.8, 0.187},
        {0.63, 0.187, 0.187, 0, false, 0, 0},        // no catalogue width
        {0.46, 0.187, 0.367, 0, false, 0, 0},        // deeper than the section
        {0.8, 0.367, 0.187, 1, true, 0.8, 0.367},    // takes the section's depth
        {0.46, 0.367, 0.187, 1, false, 0, 0},        // no 46 at that depth
        {0.46, 0.367, 0.187, 0, true, 0.46, 0.187},  // a shallow shelf in a deep section
        // Under the top of a lower right gable that a bar stands over.
        {0.46, 0.187, 0.187, 0, true, 0.46, 0.187, 0.62, 1.148, true},
        // Above it the shelf has no gable on the right.
        {0.46, 0.187, 0.187, 0, false, 0, 0, 1.55, 1.148},
    };
    double x = 0;
    for (const auto& c : cases) {
        Snapper* e = Elevation(x += 5, c.sectionDepth, c.sectionWidth, c.rightHeight);
        ASSERT_NE(e, nullptr);
        if (c.bar) {
            Snapper* section = DravikGetRef0(e);
            Snapper* bar =
                Make(static_cast<SnapperClass*>(GetClass(kSeries, "Topdeco")), 0, 0, 0, 4);
            ReshapeObj(bar);
            const PointValue corner = TransformAttach(section, &DravikZname::TopRight);
            SetObjPos(bar, corner.x, corner.y);
            ConnectSnap(bar, section, FindSnap(bar, &zn::center), &DravikZgroup::TopRight);
            ASSERT_EQ(DravikTiskelHasTopdecoOverLowerGable(section), 1);
        }
        Snapper* shelf = Shelf("WireShelf");
        PutRealProp(shelf, &zcs::depth, c.shelfDepth);
        PutProp(shelf, &DravikProp::AutoDepth, c.autoDepth);
        gPlacement = SnapAngle {FindSnap(shelf, &zn::left), 0,
                                FindAttach(e, &DravikZname::LeftVert), OnLeftLine(e, c.up)};
        gRefused = 0;
        gNested = 0;
        auto doSnap =
            ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(shelf, kStdDoSnap);
        EXPECT_EQ(doSnap(shelf, gPlacement.point, &gPlacement), 0)
            << "the first round settles nothing";
        EXPECT_EQ(gNested != 0 && gRefused == 0, c.fits) << c.sectionWidth << " " << c.shelfDepth;
        if (c.fits) {
            EXPECT_NEAR(GetRealProp(shelf, &zcs::width), c.width, 1e-9);
            EXPECT_NEAR(GetRealProp(shelf, &zcs::depth), c.depth, 1e-9);
        }
        // The next drag starts in its first round again.
        gNested = 0;
        doSnap(shelf, gPlacement.point, &gPlacement);
        EXPECT_EQ(gNested != 0 && gRefused == 0, c.fits) << "again " << c.sectionWidth;
    }
    // A shallow section beside a deep one in a run: the deep gable's outer line stands off by
    // the depths' difference, so the shelf measures to its inner line low down, where that line
    // runs; above it the shelf is refused.
    {
        auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
        FreeToolboxChoices();
        Snapper* a = Standing(x += 5);
        insertRef(a);
        Choose("ShelfDepthChoice", "37");
        Snapper* b = Standing(x + 0.481, 0.367);
        // The deep one's front in line with the shallow one's.
        SetObjPos(b, x + 0.481, -0.09);
        JoinRight(a, b);
        insertRef(b);
        ASSERT_NE(RefOf(a), nullptr);
        ASSERT_NE(RefOf(b), nullptr);
        ReshapeObj(RefOf(a));
        ReshapeObj(RefOf(b));
        Snapper* ea = RefOf(a);
        Attach* line = FindAttach(ea, &DravikZname::LeftVert);
        DravikColor* chrome = DravikNewStdColor("Chrome");
        for (const auto& [up, fits] : {std::pair {0.3, true}, std::pair {1.24, false}}) {
            Snapper* shelf = Shelf("WireShelf");
            gPlacement = SnapAngle {FindSnap(shelf, &zn::left), 0, line, OnLeftLine(ea, up)};
            Attach* far = nullptr;
            ASSERT_EQ(DravikTiskelFindShelfPair(ea, gPlacement.point, line, &far), 1) << up;
            ASSERT_NE(far, nullptr);
            EXPECT_EQ(far->obj, RefOf(b));
            double w = 0, d = 0;
            DravikTiskelShelfSizeFor(shelf, ea, line, far, &w, &d);
            EXPECT_EQ(DravikTiskelIsValidShelfWidth(chrome, w, d, shelf), 0) << w;
            gRefused = 0;
            gNested = 0;
            auto doSnap =
                ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(shelf, kStdDoSnap);
            EXPECT_EQ(doSnap(shelf, gPlacement.point, &gPlacement), 0);
            EXPECT_EQ(gNested != 0 && gRefused == 0, fits) << up;
            if (fits) {
                DravikTiskelShelfSizeFor(shelf, ea, line,
                                         FindAttach(far->obj, &DravikZname::LeftVert2), &w, &d);
                EXPECT_NEAR(GetRealProp(shelf, &zcs::width), w, 1e-9);
                EXPECT_EQ(std::lround(100 * w), 46);
            }
        }
        DravikDeleteColor(&chrome);
    }
    // A first round unwound from its nested step leaves no nested round behind: the next step
    // starts with its first round again.
    Snapper* e = Elevation(x += 5, 0.187, 0.46);
    Snapper* shelf = Shelf("WireShelf");
    gPlacement = SnapAngle {FindSnap(shelf, &zn::left), 0, FindAttach(e, &DravikZname::LeftVert),
                            OnLeftLine(e, 0.62)};
    auto doSnap = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(shelf, kStdDoSnap);
    ClassSlots(klass)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Unwind);
    EXPECT_THROW(doSnap(shelf, gPlacement.point, &gPlacement), std::runtime_error);
    ClassSlots(klass)[kStdAnimate] = reinterpret_cast<SnapperMethod>(&NestedStep);
    gRefused = 0;
    gNested = 0;
    EXPECT_EQ(doSnap(shelf, gPlacement.point, &gPlacement), 0);
    EXPECT_NE(gNested, 0);
    EXPECT_EQ(gRefused, 0);
}

TEST_F(TiskelShelves, ShelvesStandOnTheirRungLessTheirBars)
{
    Snapper* e = Elevation(0, 0.187, 0.46);
    ASSERT_NE(e, nullptr);
    auto base = reinterpret_cast<double (*)(Snapper*, PointValue)>(
        ClassSlots(static_cast<SnapperClass*>(GetClass(kSeries, "VerticalAcc")))[kStdStandOn3Dz]);
    const struct {
        const char* klass;
        double below;
    } cases[] = {{"WireShelf", 0.018}, {"WireFrame", 0.014}, {"MetalShelf", 0}, {"CDShelf", 0}};
    for (const double up : {0.155, 0.93})
        for (const auto& c : cases) {
            Snapper* shelf = Shelf(c.klass);
            Hang(shelf, e, up);
            // Heights grow downwards: the lowest line point stands 0.123 down, its wire on it.
            EXPECT_NEAR(base(shelf, MakePoint(0, 0)), 0.123 - up, 1e-9) << c.klass << up;
            EXPECT_NEAR(StandOn(shelf), 0.123 - up - c.below, 1e-9) << c.klass << up;
            DisconnectPair(shelf, e);
        }
    // Hung nowhere: on the floor.
    EXPECT_EQ(StandOn(Shelf("MetalShelf")), 0);
}

TEST_F(TiskelShelves, ShelvesListTheirKeys)
{
    Snapper* e = Elevation(0, 0.187, 0.46);
    Snapper* plan = DravikGetRef0(e);
    const struct {
        const char* klass;
        double width;
        std::map<std::string, double> lines;
    } cases[] = {
        {"WireShelf", 0.46, {{"451.046.19", 1}}},
        {"WireShelf", 0.8, {{"451.080.19", 1}}},
        // A frame without a plate has a row of its own.
        {"WireFrame", 0.46, {{"452.046.19", 1}}},
        {"MetalShelf", 0.46, {{"454.046.19", 1}}},
        // A CD shelf is its dividers on a metal shelf; without the dividers' row the shelf alone.
        {"CDShelf", 0.46, {{"455.046.19", 1}, {"454.046.19", 1}}},
        {"CDShelf", 0.8, {{"454.080.19", 1}}},
        // No row for the width: nothing listed.
        {"WireShelf", 0.63, {}},
    };
    for (const auto& c : cases) {
        Snapper* shelf = Shelf(c.klass);
        PutRealProp(shelf, &zcs::width, c.width);
        if (std::strcmp(c.klass, "WireShelf") && std::strcmp(c.klass, "WireFrame"))
            DravikTiskelPutChromeFrame(shelf);
        Hang(shelf, e, 0.62);
        EXPECT_EQ(Articles(shelf, plan), c.lines) << c.klass << " " << c.width;
        // A section owning its gables needs no corner fitting.
        EXPECT_EQ(DravikTiskelNeedsInCornerFitting(shelf), 0);
        DisconnectPair(shelf, e);
    }
}

// A plate takes the catalogue plate's size for the shelf under it; without a row it keeps its
// size and is refused.
TEST_F(TiskelShelves, PlatesTakeTheSizeTheCatalogueGivesTheShelf)
{
    const struct {
        double width, depth;
        int32_t found;
        double plateWidth, plateDepth;
        const char* key;
    } cases[] = {
        {0.46, 0.187, 1, 0.433, 0.171, "Tiskel GlassPlate44x17ClearGlass"},  // the last key
        {0.8, 0.187, 1, 0.774, 0.171, "Tiskel GlassPlate78x17ClearGlass"},
        {0.8, 0.367, 1, 0.774, 0.351, "Tiskel GlassPlate78x35ClearGlass"},
        {0.63, 0.187, 0, 0.2, 0.1, nullptr},  // no row
        {0.46, 0.367, 0, 0.2, 0.1, nullptr},  // a row without a size
    };
    for (const auto& c : cases) {
        Snapper* shelf = Shelf("WireShelf");
        Snapper* plate = Shelf("GlassPlate");
        ASSERT_NE(plate, nullptr);
        PutRealProp(shelf, &zcs::width, c.width);
        PutRealProp(shelf, &zcs::depth, c.depth);
        PutRealProp(plate, &zcs::width, 0.2);
        PutRealProp(plate, &zcs::depth, 0.1);
        EXPECT_EQ(DravikTiskelMatchGlassPlate(plate, shelf), c.found) << c.width << "x" << c.depth;
        EXPECT_NEAR(GetRealProp(plate, &zcs::width), c.plateWidth, 1e-9);
        EXPECT_NEAR(GetRealProp(plate, &zcs::depth), c.plateDepth, 1e-9);
        if (c.key) {
            char key[200];
            DravikTiskelGlassPlateKey(plate, key, sizeof key);
            EXPECT_STREQ(key, c.key);
        }
    }
    EXPECT_STREQ(DravikTiskelGlassPlateWidthCode(0.604), "58");
    EXPECT_STREQ(DravikTiskelGlassPlateWidthCode(0.5), "78");
}

// A wire frame's first drop lays a plate of the page's colour on it; the frame's article then
// carries the plate, which lists nothing of its own, and what stands on the frame stands on the
// plate. The same plate on a wire shelf is listed by itself.
TEST_F(TiskelShelves, AFrameTakesItsPlateOnItsFirstDrop)
{
    Snapper* e = Elevation(0, 0.187, 0.46);
    Snapper* plan = DravikGetRef0(e);
    Choose("PlateColorChoice", "MilkGlass");
    Snapper* frame = Shelf("WireFrame");
    Hang(frame, e, 0.62);
    ObjSlot<void (*)(Snapper*, PointValue)>(frame, kStdDrop)(frame, GetObjPos(frame));
    Snapper* plate = GetAttachNameConnect(frame, &zn::center);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(DravikTiskelIsPlate(plate), 1);
    EXPECT_EQ(DravikTiskelIsPlateInWireFrame(plate), 1);
    EXPECT_STREQ(DravikGetColorName(static_cast<const DravikColor*>(
                     GetObjPropOrNil(plate, &DravikProp::ShelfColor))),
                 "MilkGlass");
    EXPECT_NEAR(GetRealProp(plate, &zcs::width), 0.433, 1e-9);
    EXPECT_NEAR(GetRealProp(plate, &zcs::UpThick), 0.2165, 1e-9);
    EXPECT_NEAR(GetRealProp(plate, &zcs::DownThick), 0.2165, 1e-9);
    // Its top is where things on it stand: the frame's less the plate's height.
    EXPECT_NEAR(StandOn(plate), StandOn(frame) - 0.004, 1e-9);
    CallObjSlot(frame, kStdUpdateStateChange);
    EXPECT_EQ(IsAttachActive(FindAttach(frame, &DravikZname::ShelfHor)), 0);
    EXPECT_NEAR(GetRealProp(frame, &zcs::StandOnThick), 0.004, 1e-9);
    // A holder 0.1 tall standing on the plate's line raises it to the plate and the holder; it
    // stays there when the holder is taken off.
    {
        Snapper* holder = Make(PavonexClass("CDHolder"), 0, 0, 0, 4);
        ASSERT_NE(holder, nullptr);
        PutRealProp(holder, &zcs::height, 0.1);
        ReshapeObj(holder);
        Attach* top = FindAttach(plate, &DravikZname::ShelfHor);
        ASSERT_NE(top, nullptr);
        const LineValue l = GetAttachLineGlobal(top);
        const PointValue at = MakePoint((l.p1.x + l.p2.x) / 2, (l.p1.y + l.p2.y) / 2);
        Snap* foot = FindSnap(holder, &DravikZname::ShelfAcc);
        ASSERT_NE(foot, nullptr);
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(holder, foot, top, at.x, at.y, 0, &p, &rot);
        SetObjPos(holder, p.x, p.y);
        SetObjRot(holder, rot);
        ConnectSnap(holder, plate, foot, &DravikZgroup::ShelfAcc);
        ASSERT_EQ(DravikLineItems(plate, &DravikZname::ShelfHor), (std::vector<Snapper*> {holder}));
        CallObjSlot(frame, kStdUpdateStateChange);
        EXPECT_NEAR(GetRealProp(frame, &zcs::StandOnThick), 0.104, 1e-9);
        DisconnectPair(holder, plate);
        CallObjSlot(frame, kStdUpdateStateChange);
        EXPECT_NEAR(GetRealProp(frame, &zcs::StandOnThick), 0.104, 1e-9);
    }
    EXPECT_EQ(Articles(frame, plan), (std::map<std::string, double> {{"456.046.19", 1}}));
    EXPECT_TRUE(Articles(plate, plan).empty());
    // A dropped frame takes no second plate.
    PutProp(frame, &zcp::dropped, 1);
    ObjSlot<void (*)(Snapper*, PointValue)>(frame, kStdDrop)(frame, GetObjPos(frame));
    EXPECT_EQ(DravikTiskelInsertFramePlate(FindAttach(frame, &zn::center)), nullptr);
    EXPECT_EQ(GetAttachNameConnect(frame, &zn::center), plate);
    // Fitted into a bay of another width, the frame's next drop gives its plate that bay's size.
    PutRealProp(frame, &zcs::width, 0.8);
    ReshapeObj(frame);
    ObjSlot<void (*)(Snapper*, PointValue)>(frame, kStdDrop)(frame, GetObjPos(frame));
    EXPECT_EQ(GetAttachNameConnect(frame, &zn::center), plate);
    EXPECT_NEAR(GetRealProp(plate, &zcs::width), 0.774, 1e-9);
    PutRealProp(frame, &zcs::width, 0.46);
    ReshapeObj(frame);
    ObjSlot<void (*)(Snapper*, PointValue)>(frame, kStdDrop)(frame, GetObjPos(frame));
    EXPECT_NEAR(GetRealProp(plate, &zcs::width), 0.433, 1e-9);
    // Moved onto a wire shelf the plate is an article of its own.
    DisconnectPair(plate, frame);
    PutStructProp(plate, &DravikProp::ShelfColor,
                  reinterpret_cast<intptr_t>(DravikNewStdColor("ClearGlass")));
    Snapper* shelf = Shelf("WireShelf");
    Hang(shelf, e, 1.24);
    const PointValue at = TransformObjPos(shelf, GetAttachPointPos(FindAttach(shelf, &zn::center)));
    SetObjPos(plate, at.x, at.y);
    ConnectSnap(plate, shelf, FindSnap(plate, &zn::center), &DravikZgroup::horizontal);
    EXPECT_EQ(DravikTiskelIsPlateInWireFrame(plate), 0);
    EXPECT_EQ(Articles(plate, plan), (std::map<std::string, double> {{"457.044.17", 1}}));
    // Its body: a slab centred on the shelf, its top where things on it stand.
    ResetSceneKit();
    const Obj3D body =
        static_cast<Obj3D>(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(plate, kSlotGet3D)(plate, 0));
    ASSERT_NE(body, Obj3D(0));
    float lo[3], hi[3];
    GetPrimBounds3D(body, lo, hi);
    EXPECT_NEAR(hi[0] - lo[0], 0.433, 1e-5);
    EXPECT_NEAR((hi[0] + lo[0]) / 2, 0.021 / 2 + 0.46 / 2, 1e-5);
    EXPECT_NEAR(std::fabs(hi[2] - lo[2]), 0.004, 1e-5);
    EXPECT_NEAR(std::min(lo[2], hi[2]), StandOn(plate), 1e-5);
    RemoveSceneKit();
}

// A frame the catalogue has no plate for keeps none.
TEST_F(TiskelShelves, AFrameWithoutACataloguePlateStaysBare)
{
    Snapper* e = Elevation(0, 0.187, 0.8);
    Snapper* frame = Shelf("WireFrame");
    PutRealProp(frame, &zcs::width, 0.63);
    ReshapeObj(frame);
    Hang(frame, e, 0.62);
    EXPECT_EQ(DravikTiskelInsertFramePlate(FindAttach(frame, &zn::center)), nullptr);
    EXPECT_EQ(GetAttachNameConnect(frame, &zn::center), nullptr);
    EXPECT_EQ(DravikTiskelInsertFramePlate(nullptr), nullptr);
}

// A free-standing CD dragged onto a CD shelf stands sideways on its line and is drawn after the
// shelf.
TEST_F(TiskelShelves, AFreeCDStandsSidewaysOnTheCDLine)
{
    auto* discs = PavonexClass("CD");
    ASSERT_NE(discs, nullptr);
    Snapper* e = Elevation(0, 0.187, 0.46);
    Snapper* shelf = Shelf("CDShelf");
    DravikTiskelPutChromeFrame(shelf);
    Hang(shelf, e, 0.62);
    Attach* line = FindAttach(shelf, &DravikZname::CompactDisc);
    ASSERT_NE(line, nullptr);
    const LineValue l = GetAttachLineGlobal(line);
    std::vector<Snapper*> cds;
    for (const double t : {0.25, 0.6}) {
        Snapper* cd = Make(discs, 0, 0, 0, 4);
        cds.push_back(cd);
        ReshapeObj(cd);
        const PointValue at =
            MakePoint(l.p1.x + (l.p2.x - l.p1.x) * t, l.p1.y + (l.p2.y - l.p1.y) * t);
        SnapAngle placement {FindSnap(cd, &DravikZname::CompactDisc), 0, line, at};
        ASSERT_NE(ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(cd, kStdDoSnap)(
                      cd, at, &placement),
                  0)
            << t;
        PointValue p {0, 0};
        double rot = 0;
        PlaceOnAttach(cd, placement.snap, line, at.x, at.y, 0, &p, &rot);
        SetObjPos(cd, p.x, p.y);
        SetObjRot(cd, rot);
        ConnectSnap(cd, shelf, placement.snap, &DravikZgroup::CompactDisc);
        CallObjSlot(cd, kStdUpdateStateChange);
        EXPECT_EQ(GetPropOrNil(cd, &DravikProp::CDState), 5) << t;
        // Sideways: as thick as its case, as high as a disc, its snap on the line.
        EXPECT_NEAR(GetRealProp(cd, &zcs::UpThick), 0.01, 1e-12);
        EXPECT_NEAR(GetRealProp(cd, &zcs::height), 0.124, 1e-12);
        const PointValue s = GetSnapGlobalPos(cd, &DravikZname::CompactDisc);
        EXPECT_NEAR(GetDistance(l.p1, s) + GetDistance(s, l.p2), GetDistance(l.p1, l.p2), 1e-6);
    }
    // Drawn after the shelf, the last on the line first.
    ObjSlot<int32_t (*)(Snapper*, int32_t)>(shelf, kSlotUpdateStackLayer2)(shelf, 10);
    EXPECT_GT(GetObjLayer2(cds[1]), 10);
    EXPECT_GT(GetObjLayer2(cds[0]), GetObjLayer2(cds[1]));
}

// The top decorations: their keys, where they may snap, one lamp to a bar, and the lamps'
// lights.
TEST_F(TiskelShelves, TopDecorationsKeysPlacesAndLights)
{
    auto make = [&](const char* name, const char* colour) {
        Snapper* d = Make(static_cast<SnapperClass*>(GetClass(kSeries, name)), 0, 0, 0, 4);
        DravikColor* c = DravikNewStdColor(colour);
        PutStructProp(d, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(c));
        DravikDeleteColor(&c);
        ReshapeObj(d);
        return d;
    };
    auto key = [](Snapper* d) {
        char k[200];
        DravikTiskelTopdecoKey(d, k, sizeof k);
        return std::string(k);
    };
    const struct {
        double depth;
        const char* lamp;
        const char* key;
    } bars[] = {{0.2, nullptr, "Tiskel TopdecoChrome20"},
                {0.195, nullptr, "Tiskel TopdecoChrome20"},
                {0.194, nullptr, "Tiskel TopdecoChrome19"},
                {0.2, "TopdecoLight", "Tiskel TopdecoLightChrome20"},
                {0.2, "TopdecoLight2", "Tiskel TopdecoChrome20"}};
    for (const auto& c : bars) {
        Snapper* bar = make("Topdeco", "Chrome");
        PutRealProp(bar, &zcs::depth, c.depth);
        if (c.lamp) {
            Snapper* lamp = make(c.lamp, "Chrome");
            const PointValue end = TransformAttach(bar, &zn::right);
            SetObjPos(lamp, end.x, end.y);
            ConnectSnap(lamp, bar, FindSnap(lamp, &DravikZname::TopDecoLight), &zg::dflt);
            CallObjSlot(bar, kStdUpdateStateChange);
            // One lamp to a bar: both ends close.
            EXPECT_EQ(IsAttachActive(FindAttach(bar, &zn::left)), 0);
            EXPECT_EQ(IsAttachActive(FindAttach(bar, &zn::right)), 0);
        }
        EXPECT_EQ(key(bar), c.key) << c.depth;
    }
    EXPECT_EQ(key(make("Topdeco2", "Black")), "Tiskel Topdeco2Black20");
    EXPECT_EQ(key(make("TopdecoLight2", "Chrome")), "Q5 TopdecoLight2Chrome");
    EXPECT_EQ(DravikTiskelIsTopdeco2(make("Topdeco2", "Black")), 1);

    // The small lamp only on a chrome bar, the large one on any; a bar only on an upright.
    auto snaps = [&](Snapper* obj, Attach* attach, EnumSym snap) {
        gRefusals = 0;
        const SnapperMethod kept = ClassSlots(ObjClass(obj))[kStdDontSnap];
        ClassSlots(ObjClass(obj))[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&CountRefusals);
        const SnapAngle placement {FindSnap(obj, snap), 0, attach,
                                   TransformAttach(attach->obj, GetAttachName(attach))};
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(obj, kStdDoSnap)(
            obj, placement.point, &placement);
        ClassSlots(ObjClass(obj))[kStdDontSnap] = kept;
        return gRefusals == 0;
    };
    Snapper* black = make("Topdeco", "Black");
    Snapper* chrome = make("Topdeco", "Chrome");
    EXPECT_FALSE(snaps(make("TopdecoLight", "Chrome"), FindAttach(black, &zn::left),
                       &DravikZname::TopDecoLight));
    EXPECT_TRUE(snaps(make("TopdecoLight", "Chrome"), FindAttach(chrome, &zn::left),
                      &DravikZname::TopDecoLight));
    EXPECT_TRUE(snaps(make("TopdecoLight2", "Chrome"), FindAttach(black, &zn::left),
                      &DravikZname::TopDecoLight));
    EXPECT_FALSE(snaps(make("Topdeco", "Chrome"), FindAttach(black, &zn::left), &zn::center));

    // A corner with a shelf as high as the gable's top less 0.0775 is free; a shade higher, it
    // is blocked.
    Snapper* elevation = Elevation(40, 0.187, 0.46);
    ASSERT_NE(elevation, nullptr);
    Snapper* section = DravikGetRef0(elevation);
    Attach* corner = FindAttach(section, &DravikZname::TopLeft);
    ASSERT_NE(corner, nullptr);
    auto* metal = static_cast<SnapperClass*>(GetClass(kSeries, "MetalShelf"));
    Snapper* shelf = Make(metal, 0, 0, 0, 4);
    ReshapeObj(shelf);
    const LineValue l = GetAttachLineGlobal(FindAttach(elevation, &DravikZname::LeftVert));
    for (const auto& [up, blocked] :
         {std::pair {2.08 - 0.0775 + 0.123, 0}, std::pair {2.08 - 0.0775 + 0.123 + 1e-6, 1}}) {
        const PointValue snap = GetSnapPos(shelf, &zn::left);
        SetObjPos(shelf, l.p1.x - snap.x, l.p1.y - up - snap.y);
        ConnectSnap(shelf, elevation, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        EXPECT_NEAR(DravikTiskelHighestAccStand(section), up - 0.123, 1e-9);
        EXPECT_EQ(DravikTiskelIsTopdecoCornerBlocked(nullptr, corner), blocked) << up;
        DisconnectPair(shelf, elevation);
    }

    // A lamp on a bar on no section shines from height 0.
    for (const auto& [name, dy, dz] : {std::tuple {"TopdecoLight", 0.125, -0.0125},
                                       std::tuple {"TopdecoLight2", 0.143, 0.085}}) {
        Snapper* bar = make("Topdeco", "Chrome");
        Snapper* lamp = make(name, "Chrome");
        SetObjPos(lamp, 1, 2);
        ConnectSnap(lamp, bar, FindSnap(lamp, &DravikZname::TopDecoLight), &zg::dflt);
        const Point3Value at = DravikTiskelLampLightPos(lamp);
        EXPECT_NEAR(at.x, 1, 1e-12) << name;
        EXPECT_NEAR(at.y, 2 + dy, 1e-12) << name;
        EXPECT_NEAR(at.z, dz, 1e-12) << name;
    }
}

// A shelf in the elevation leaves the run free to take castors: only a gable back forbids them.
TEST_F(TiskelShelves, AShelfDoesNotKeepCastorsFromTheRun)
{
    Snapper* e = Elevation(0, 0.187, 0.46);
    Snapper* shelf = Shelf("WireShelf");
    Hang(shelf, e, 0.62);
    CallObjSlot(e, kStdUpdateStateChange);
    EXPECT_EQ(GetPropOrNil(e, &DravikProp::DontAllowWheel), 0);
    EXPECT_EQ(DravikAllowsWheels(DravikGetRef0(e)), 1);
}

// The paths of a graph: filled faces and unfilled wires.
void CountPaths(const Graph* g, int* faces, int* wires)
{
    if (!g) return;
    if (g->kind == kGPath) ++(static_cast<const GPath*>(g)->filled ? *faces : *wires);
    if (g->kind == kGCollection)
        for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
            CountPaths(c, faces, wires);
}

TEST_F(TiskelShelves, PicturesCountTheirWiresAndDividers)
{
    const struct {
        const char* klass;
        double width;
        int faces, wires;
    } cases[] = {
        {"WireShelf", 0.46, 6, 8 + 3},  // the class's 8 cross wires and 3 long ones
        {"WireShelf", 0.8, 6, 8 + 4},  {"WireFrame", 0.46, 6, 3}, {"MetalShelf", 0.46, 3, 0},
        {"CDShelf", 0.46, 3, 15},      {"CDShelf", 0.8, 3, 26},
    };
    for (const auto& c : cases) {
        Snapper* shelf = Shelf(c.klass);
        PutRealProp(shelf, &zcs::width, c.width);
        ReshapeObj(shelf);
        int faces = 0, wires = 0;
        CountPaths(GetObjGraph(shelf), &faces, &wires);
        EXPECT_EQ(faces, c.faces) << c.klass << " " << c.width;
        EXPECT_EQ(wires, c.wires) << c.klass << " " << c.width;
    }
    EXPECT_NEAR(TiskelCDDividerX(TiskelCDDividerCount(0.46) - 1), 0.4553, 1e-12);
    // The toolbox pictures: one cross wire at mid-depth on the shelf, none on the frame.
    for (const auto& [klass, wires] :
         {std::pair {"WireShelf", 1 + 3}, std::pair {"WireFrame", 3}}) {
        Snapper* shelf = Shelf(klass);
        Graph* g = ObjSlot<Graph* (*)(Snapper*)>(shelf, kStdToolboxShape)(shelf);
        int faces = 0, n = 0;
        CountPaths(g, &faces, &n);
        EXPECT_EQ(n, wires) << klass;
        DeleteGraph(g);
    }
}

TEST_F(TiskelShelves, BodiesLieBetweenTheGablesAtTheirHeight)
{
    ResetSceneKit();
    Snapper* e = Elevation(3, 0.187, 0.8);
    Snapper* plan = DravikGetRef0(e);
    SetObjPos(plan, 3, 1);
    ReshapeObj(plan);
    for (const char* klass : {"WireShelf", "MetalShelf", "CDShelf"}) {
        Snapper* shelf = Shelf(klass);
        PutRealProp(shelf, &zcs::width, 0.8);
        ReshapeObj(shelf);
        Hang(shelf, e, 0.62);
        const Obj3D body = static_cast<Obj3D>(
            ObjSlot<intptr_t (*)(Snapper*, int32_t)>(shelf, kSlotGet3D)(shelf, 0));
        ASSERT_NE(body, Obj3D(0)) << klass;
        float lo[3], hi[3];
        GetPrimBounds3D(body, lo, hi);
        // Between the inner faces of the two gables, over the section's depth.
        EXPECT_NEAR(lo[0], 3 + 0.021, 1e-5) << klass;
        EXPECT_NEAR(hi[0], 3 + 0.8, 1e-5) << klass;
        EXPECT_NEAR(lo[1], 1 - 0.187 / 2, 1e-5) << klass;
        EXPECT_NEAR(hi[1], 1 + 0.187 / 2, 1e-5) << klass;
        // Its top where things stand on it; the metal shelves' raised edge and dividers above.
        const double above = !std::strcmp(klass, "WireShelf") ? 0
                             : !std::strcmp(klass, "CDShelf") ? 0.03
                                                              : 0.021;
        EXPECT_NEAR(std::min(lo[2], hi[2]), StandOn(shelf) - above, 1e-5) << klass;
        DisconnectPair(shelf, e);
    }
    // Hung nowhere: no body.
    Snapper* loose = Shelf("WireShelf");
    EXPECT_EQ(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(loose, kSlotGet3D)(loose, 0), 0);
    RemoveSceneKit();
}

// A wire shelf's and a CD shelf's bodies as the renderer's export walk writes them, beside the
// sections' (tiskel_bodies_assimp): between the gables' inner faces, at the rung's height.
TEST_F(TiskelShelves, TheShelfBodiesExportWhereTheyHang)
{
    ResetSceneKit();
    UseRealKit();
    SetExportFaceting3D();
    const std::filesystem::path out = std::filesystem::path(ZR_Q5_ARTIFACTS) / "tiskel" / "plan3d";
    std::filesystem::create_directories(out);
    Snapper* e = Elevation(3, 0.187, 0.8);
    Snapper* plan = DravikGetRef0(e);
    SetObjPos(plan, 3, 1);
    ReshapeObj(plan);
    const struct {
        const char* klass;
        double top, bottom;  // down from the rung: heights grow downwards
    } cases[] = {{"WireShelf", -0.018, 0.003}, {"CDShelf", -0.03, 0.002}};
    for (const auto& c : cases) {
        Snapper* shelf = Shelf(c.klass);
        PutRealProp(shelf, &zcs::width, 0.8);
        ReshapeObj(shelf);
        Hang(shelf, e, 0.62);
        const Obj3D body = static_cast<Obj3D>(
            ObjSlot<intptr_t (*)(Snapper*, int32_t)>(shelf, kSlotGet3D)(shelf, 0));
        ASSERT_NE(body, Obj3D(0)) << c.klass;
        pseq* list = NewPSeq(2);
        AppendPSeq(list, PrimAsPtr(body));
        ObjWriter w;
        ExportObj(&w, list);
        DeleteSeq(list);
        EXPECT_FALSE(w.faces.empty()) << c.klass;
        const std::string name = std::string("shelf-") + c.klass;
        std::ofstream(out / (name + ".obj")) << w.Text();
        // The rung 0.62 up stands 0.123 - 0.62 down.
        const double rung = 0.123 - 0.62;
        std::ofstream(out / (name + ".extent"))
            << "exact " << 3 + 0.021 << " " << 1 - 0.187 / 2 << " " << rung + c.top << " " << 3.8
            << " " << 1 + 0.187 / 2 << " " << rung + c.bottom << "\n";
        DisconnectPair(shelf, e);
    }
    // A frame's glass plate: a slab over the bars, on the frame's top.
    Snapper* frame = Shelf("WireFrame");
    PutRealProp(frame, &zcs::width, 0.8);
    ReshapeObj(frame);
    Hang(frame, e, 0.62);
    Snapper* plate = DravikTiskelInsertFramePlate(FindAttach(frame, &zn::center));
    ASSERT_NE(plate, nullptr);
    const Obj3D body =
        static_cast<Obj3D>(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(plate, kSlotGet3D)(plate, 0));
    ASSERT_NE(body, Obj3D(0));
    pseq* list = NewPSeq(2);
    AppendPSeq(list, PrimAsPtr(body));
    ObjWriter w;
    ExportObj(&w, list);
    DeleteSeq(list);
    std::ofstream(out / "plate-GlassPlate.obj") << w.Text();
    const double top = 0.123 - 0.62 - 0.014;
    std::ofstream(out / "plate-GlassPlate.extent")
        << "exact " << 3 + 0.0105 + 0.013 << " " << 1 - 0.0935 + 0.008 << " " << top - 0.004 << " "
        << 3 + 0.0105 + 0.013 + 0.774 << " " << 1 + 0.0935 - 0.008 << " " << top << "\n";
    RemoveSceneKit();
}

// A wire shelf hung in the elevation written as DXF 2000, R12 and DWG 2000 in millimetres; the
// files are read by ezdxf, libredwg-web and LibreCAD (tiskel_wireshelf_export) against the
// plan's extent written beside them.
TEST_F(TiskelShelves, AHungWireShelfExportsAtThePlansSize)
{
    const std::filesystem::path out = std::filesystem::path(ZR_Q5_ARTIFACTS) / "tiskel";
    std::filesystem::create_directories(out);
    Snapper* e = Elevation(3, 0.187, 0.8);
    Snapper* shelf = Shelf("WireShelf");
    PutRealProp(shelf, &zcs::width, 0.8);
    ReshapeObj(shelf);
    Hang(shelf, e, 0.62);
    const struct {
        const char* name;
        dwg::FileKind kind;
        dwg::Version version;
    } files[] = {{"wireshelf.dxf", dwg::FileKind::Dxf, dwg::Version::AC1015},
                 {"wireshelf-r12.dxf", dwg::FileKind::Dxf, dwg::Version::AC1009},
                 {"wireshelf.dwg", dwg::FileKind::Dwg, dwg::Version::AC1015}};
    for (const auto& f : files) {
        ACad3ExportOptions o;
        o.path = (out / f.name).string();
        o.kind = f.kind;
        o.version = f.version;
        o.unitsPerMetre = 1000;
        ACad3ExportReport report;
        ASSERT_EQ(ExportACad3Objects(&shelf, 1, o, &report), 1) << f.name << ": " << report.error;
        EXPECT_EQ(report.objects, 1) << f.name;
        EXPECT_GT(report.entities, 12) << f.name;
    }
    // With its 3D faces, beside a narrower shelf hung lower: one body per object, each one's
    // bounds by the test's own walk, in drawing millimetres.
    Snapper* lower = Shelf("WireShelf");
    ASSERT_NE(lower, nullptr);
    PutRealProp(lower, &zcs::width, 0.6);
    ReshapeObj(lower);
    Hang(lower, e, 0.3);
    Snapper* const both[] = {shelf, lower};
    ResetSceneKit();
    UseRealKit();
    SetExportFaceting3D();
    ACad3ExportOptions o;
    o.path = (out / "wireshelf-3d.dxf").string();
    o.unitsPerMetre = 1000;
    o.faces3D = true;
    ACad3ExportReport report;
    ASSERT_EQ(ExportACad3Objects(both, 2, o, &report), 1) << report.error;
    EXPECT_EQ(report.faces.inserts, 2);
    EXPECT_GT(report.faces.faces, 20);
    EXPECT_EQ(report.faces.cut, 0);
    EXPECT_EQ(report.faces.inPlace, 0);
    std::ofstream extents(out / "wireshelf-3d.extent");
    extents << std::setprecision(12);
    for (Snapper* obj : both) {
        const Obj3D body =
            static_cast<Obj3D>(ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D)(obj, 0));
        ASSERT_NE(body, Obj3D(0));
        pseq* list = NewPSeq(2);
        AppendPSeq(list, PrimAsPtr(body));
        ObjWriter w;
        ExportObj(&w, list);
        DeleteSeq(list);
        double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
        for (const ObjFace& f : w.faces)
            for (const auto& c : f.corners) {
                const double q[3] = {c[0] * 1000, -c[1] * 1000, -c[2] * 1000};
                for (int i = 0; i < 3; ++i)
                    lo[i] = std::min(lo[i], q[i]), hi[i] = std::max(hi[i], q[i]);
            }
        ASSERT_FALSE(w.faces.empty());
        extents << lo[0] << " " << lo[1] << " " << lo[2] << " " << hi[0] << " " << hi[1] << " "
                << hi[2] << " WireShelf\n";
    }
    extents.close();
    RemoveSceneKit();
    const RectValue r = GetGraphBoundsAt(GetObjGraph(shelf), MakePoint(0, 0), GetObjPos(shelf),
                                         GetObjRot(shelf), 1);
    ASSERT_GT(r.height, 0.005);
    // The drawing's y grows upward.
    std::ofstream(out / "wireshelf.extent") << r.x * 1000 << " " << -(r.y + r.height) * 1000 << " "
                                            << (r.x + r.width) * 1000 << " " << -r.y * 1000 << "\n";
    DisconnectPair(lower, e);
    DisconnectPair(shelf, e);
}

// What stands on a CD shelf's line is drawn after the shelf, numbered from the last item on the
// line to the first; a hidden one keeps its number.
TEST_F(TiskelShelves, TheCDLineIsNumberedFromTheLastToTheFirst)
{
    Snapper* cd = Shelf("CDShelf");
    PutRealProp(cd, &zcs::width, 0.8);
    ReshapeObj(cd);
    InsertAndShow(GetCurView(), cd, MakePoint(1, 1), 0);
    SnapperClass* item = MakeClass(
        "StandingCD", static_cast<SnapperClass*>(GetClass("DravikMain", "DravikHorizontalAcc")));
    PutClassSnaps(item,
                  NewSnapXY(kSeries, GetSnapPattern(), nullptr, 0, 0, 0,
                            &DravikSnap::TiskelCompactDiscLine, &zn::left),
                  0.1, nullptr);
    const LineValue line = GetAttachLineGlobal(FindAttach(cd, &DravikZname::CompactDisc));
    std::vector<Snapper*> cds;
    for (int i = 0; i < 4; ++i) {
        const double t = 0.2 + 0.2 * i;
        Snapper* disc = Make(item, line.p1.x + (line.p2.x - line.p1.x) * t,
                             line.p1.y + (line.p2.y - line.p1.y) * t, 0, 4);
        ConnectSnap(disc, cd, FindSnap(disc, &zn::left), &DravikZgroup::CompactDisc);
        cds.push_back(disc);
    }
    PutProp(cds[1], &zp::Hidden, 1);
    PutObjLayer2(cds[1], 99);
    const int32_t next =
        ObjSlot<int32_t (*)(Snapper*, int32_t)>(cd, kSlotUpdateStackLayer2)(cd, 10);
    EXPECT_EQ(GetObjLayer2(cd), 10);
    const int32_t last = GetObjLayer2(cds[3]);
    EXPECT_GT(last, 10);
    EXPECT_EQ(GetObjLayer2(cds[2]), last + 1);
    EXPECT_EQ(GetObjLayer2(cds[1]), 99);
    EXPECT_EQ(GetObjLayer2(cds[0]), last + 2);
    EXPECT_EQ(next, last + 3);
}

// The cosmetic tray hangs on the side of the line the pointer is on, mirrored when it crosses,
// and is listed under its one key whatever its size.
TEST_F(TiskelShelves, TheTrayTakesTheSideThePointerIsOn)
{
    Snapper* e = Elevation(0, 0.187, 0.46);
    Snapper* plan = DravikGetRef0(e);
    Snapper* tray = Shelf("KosmeticShelf");
    ASSERT_NE(tray, nullptr);
    const PointValue at = OnLeftLine(e, 0.62);
    const SnapAngle placement {FindSnap(tray, &zn::left), 0, FindAttach(e, &DravikZname::LeftVert),
                               at};
    auto doSnap = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(tray, kStdDoSnap);
    const double kPi = 3.141592653589793;
    const struct {
        double toward;
        int32_t left;
    } cases[] = {{kPi / 2, 1}, {3 * kPi / 2, 0}, {kPi / 4, 1}, {kPi + 0.1, 0}};
    for (const auto& c : cases) {
        const PointValue mouse =
            MakePoint(at.x + 0.1 * std::cos(c.toward), at.y + 0.1 * std::sin(c.toward));
        EXPECT_NE(doSnap(tray, mouse, &placement), 0) << c.toward;
        EXPECT_EQ(GetPropOrNil(tray, &zp::IsLeft), c.left) << c.toward;
        // Its picture on that side of the line.
        const RectValue box = GetGraphBounds(GetObjGraph(tray));
        if (c.left)
            EXPECT_GT(box.x, 0) << c.toward;
        else
            EXPECT_LT(box.x, -0.17 / 2) << c.toward;
    }
    PutRealProp(tray, &zcs::width, 0.3);
    Hang(tray, e, 0.62);
    EXPECT_EQ(Articles(tray, plan), (std::map<std::string, double> {{"460.017.19", 1}}));
    // In 3D beside the gable's face: inside the bay on the left side, outside on the right.
    for (const int32_t left : {1, 0}) {
        PutProp(tray, &zp::IsLeft, left);
        double x = 0, y = 0, z = 0;
        ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(tray, kStdGetRef3DPos)(
            tray, nullptr, &x, &y, &z);
        EXPECT_NEAR(x, left ? 0.021 : 0, 1e-12) << left;
    }
}

// The four shelves at 0.8 drawn on a white canvas, large: wire shelf, wire frame, metal shelf and
// CD shelf, in chrome; compared with their reference by ImageMagick (tiskel_shelf_pictures).
TEST_F(TiskelShelves, ThePicturesOfTheFourShelves)
{
    constexpr int kW = 480, kH = 240;
    constexpr double kScale = 260;
    MemCanvas canvas(kW, kH);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    const rgb c = DravikGetColorRgb(chrome);
    DravikDeleteColor(&chrome);
    Graph* pictures[] = {TiskelWireShelfGraph(nullptr, 0.8, 0.187, 0.021, 1, c),
                         TiskelWireShelfGraph(nullptr, 0.8, 0.187, 0.021, 2, c),
                         TiskelMetalShelfGraph(0.8, 0.187, 0.021, c),
                         TiskelCDShelfGraph(0.8, 0.187, 0.021, c)};
    for (int i = 0; i < 4; ++i) {
        const double x = 0.05 + (i % 2) * 0.92, y = 0.25 + (i / 2) * 0.45;
        DrawGraph(canvas.px, pictures[i], MakePoint(0, 0), MakePoint(x, y), 0, kScale, 2, -1);
        DeleteGraph(pictures[i]);
    }
    const harness::Capture capture = SavePicture(canvas, "shelves25d");
    ASSERT_EQ(capture.width, kW) << "not saved";
    // Each shelf in its quarter of the canvas, with ink in it.
    for (int part = 0; part < 4; ++part) {
        int inked = 0;
        for (int y = (part / 2) * kH / 2; y < (part / 2 + 1) * kH / 2; ++y)
            for (int px = (part % 2) * kW / 2; px < (part % 2 + 1) * kW / 2; ++px)
                inked += capture.pixels[size_t(y) * kW + size_t(px)] != 0xFFFFFF;
        EXPECT_GT(inked, 300) << part;
    }
}

// A section's elevation with a chrome bar on its left top and black knobs on its right top, a
// wire frame carrying the milk-glass plate its first drop laid on it, and beside them the four
// decorations' plan pictures (the bars with a lamp each on their right end); compared with their
// reference by ImageMagick (tiskel_decoration_pictures).
TEST_F(TiskelShelves, ThePicturesOfAPlatedFrameAndTheTopDecorations)
{
    constexpr int kW = 480, kH = 320;
    constexpr double kScale = 120;
    MemCanvas canvas(kW, kH);
    auto make = [&](const char* name, const char* colour) {
        Snapper* d = Make(static_cast<SnapperClass*>(GetClass(kSeries, name)), 0, 0, 0, 4);
        DravikQ5PutStdColor(d, &DravikProp::DravikColor, colour);
        ReshapeObj(d);
        return d;
    };
    Snapper* e = Elevation(0, 0.187, 0.46);
    ASSERT_NE(e, nullptr);
    Snapper* section = DravikGetRef0(e);
    const struct {
        const char *klass, *colour;
        EnumSym top, group;
        int32_t left;
    } tops[] = {{"Topdeco", "Chrome", &DravikZname::TopLeft, &DravikZgroup::TopLeft, 1},
                {"Topdeco2", "Black", &DravikZname::TopRight, &DravikZgroup::TopRight, 0}};
    for (const auto& t : tops) {
        Snapper* deco = make(t.klass, t.colour);
        const PointValue at = TransformAttach(section, t.top);
        SetObjPos(deco, at.x, at.y);
        ConnectSnap(deco, section, GetObjSnaps(deco), t.group);
        EXPECT_EQ(DravikTiskelFindTopdecoAt(section, t.left), deco) << t.klass;
    }
    Choose("PlateColorChoice", "MilkGlass");
    Snapper* frame = Shelf("WireFrame");
    Hang(frame, e, 0.62);
    ObjSlot<void (*)(Snapper*, PointValue)>(frame, kStdDrop)(frame, GetObjPos(frame));
    Snapper* plate = GetAttachNameConnect(frame, &zn::center);
    ASSERT_NE(plate, nullptr) << "the frame's first drop laid no plate";
    ReshapeObj(e);
    const PointValue base = MakePoint(60 / kScale, (kH - 20) / kScale);
    DrawGraph(canvas.px, GetObjGraph(e), MakePoint(0, 0), base, 0, kScale, 2, -1);
    for (Snapper* hung : {frame, plate}) {
        const PointValue at = MakePoint(base.x + hung->p.x - e->p.x, base.y + hung->p.y - e->p.y);
        DrawGraph(canvas.px, GetObjGraph(hung), MakePoint(0, 0), at, 0, kScale, 2, -1);
    }
    // The decorations as the plan shows them, four times larger.
    int row = 0;
    for (const auto& [bar, barColour, lamp] : {std::tuple {"Topdeco", "Chrome", "TopdecoLight"},
                                               std::tuple {"Topdeco2", "Black", "TopdecoLight2"}}) {
        Snapper* d = make(bar, barColour);
        Snapper* l = make(lamp, "Chrome");
        const PointValue end = TransformAttach(d, &zn::right);
        SetObjPos(l, end.x, end.y);
        ConnectSnap(l, d, FindSnap(l, &DravikZname::TopDecoLight), &zg::dflt);
        const PointValue at = MakePoint(300 / (kScale * 4), (60 + 160 * row++) / (kScale * 4));
        for (Snapper* o : {d, l})
            DrawGraph(canvas.px, GetObjGraph(o), MakePoint(0, 0),
                      MakePoint(at.x + o->p.x - d->p.x, at.y + o->p.y - d->p.y), 0, kScale * 4, 2,
                      -1);
    }
    const harness::Capture capture = SavePicture(canvas, "decorations25d");
    ASSERT_EQ(capture.width, kW) << "not saved";
    // Ink in the elevation's half and in each decoration's quarter.
    const RECT parts[] = {{0, 0, kW / 2, kH}, {kW / 2, 0, kW, kH / 2}, {kW / 2, kH / 2, kW, kH}};
    for (const RECT& r : parts) {
        int inked = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                inked += capture.pixels[size_t(y) * kW + size_t(x)] != 0xFFFFFF;
        EXPECT_GT(inked, 200) << r.left << "," << r.top;
    }
}

}  // namespace

// ---- Corners ----

namespace {

struct GraphCounts {
    int rungs = 0, profiles = 0, openPaths = 0;
};
// The root's own filled paths (the rungs), its collections of three faces (the profiles), and
// the unfilled paths anywhere below.
GraphCounts CountCornerGraph(const Graph* root)
{
    GraphCounts n;
    std::function<void(const Graph*)> open = [&](const Graph* g) {
        if (g->kind == kGPath && !static_cast<const GPath*>(g)->filled) ++n.openPaths;
        if (g->kind == kGCollection)
            for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
                open(c);
    };
    open(root);
    if (!root || root->kind != kGCollection) return n;
    for (const Graph* c = static_cast<const GCollection*>(root)->first; c; c = c->next) {
        if (c->kind == kGPath) ++n.rungs;
        if (c->kind == kGCollection && CountFaces(c) == 3 &&
            static_cast<const GCollection*>(c)->first)
            ++n.profiles;
    }
    return n;
}

}  // namespace

class TiskelCorners : public TiskelShelves {
protected:
    SnapperClass* Kind(int32_t second)
    {
        return static_cast<SnapperClass*>(
            GetClass(kSeries, second ? "TiskelUprightCorner2" : "TiskelUprightCorner1"));
    }
    Snapper* Corner(int32_t second, double x = 0)
    {
        Snapper* c = Make(Kind(second), 0, 0, 0, 4);
        if (!c) return nullptr;
        InsertAndShow(GetCurView(), c, MakePoint(x, 0), 0);
        PutProp(c, &zcp::dropped, 1);
        ReshapeObj(c);
        PutInGrid(c);
        return c;
    }
    Snapper* WithElevation(int32_t second, double x = 0)
    {
        Snapper* c = Corner(second, x);
        if (c) reinterpret_cast<void (*)(Snapper*)>(ClassSlots(Kind(second))[94])(c);
        return c;
    }
};

TEST_F(TiskelCorners, SnapsOfBothKindsAsTemplatesAndReshaped)
{
    const struct {
        int32_t second;
        bool reshaped;
        double ly, l2y, rx, r2x, ry;
        int32_t seconds;  // the front snaps' activity
    } cases[] = {{0, false, 0, 0, 0.136, 0.136, -0.1465, 1},
                 {1, false, 0, 0, 0.19661, 0.19661, -0.20711, 0},
                 {0, true, 0.003, -0.003, 0.139, 0.2295 - 0.0965, -0.1465, 1},
                 {1, true, 0.003, -0.003, 0.10311 + 0.0965, 0.29011 - 0.0965, -0.20711, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second << " " << c.reshaped);
        Snapper* k = c.reshaped ? Corner(c.second) : Make(Kind(c.second), 0, 0, 0, 4);
        ASSERT_NE(k, nullptr);
        const PointValue l = GetSnapPos(k, &zn::left), l2 = GetSnapPos(k, &zn::left2);
        const PointValue r = GetSnapPos(k, &zn::right), r2 = GetSnapPos(k, &zn::right2);
        EXPECT_NEAR(l.x, -0.0105, 1e-12);
        EXPECT_NEAR(l.y, c.ly, 1e-12);
        EXPECT_NEAR(l2.y, c.l2y, 1e-12);
        EXPECT_NEAR(r.x, c.rx, 1e-12);
        EXPECT_NEAR(r2.x, c.r2x, 1e-12);
        EXPECT_NEAR(r.y, c.ry, 1e-12);
        EXPECT_EQ((FindSnap(k, &zn::left2)->flags & kSnapShow) ? 1 : 0, c.seconds);
        // The second kind's lower support stands at its right face's end.
        const PointValue support = GetAttachPointPos(FindAttach(k, &DravikZname::WSupportRD));
        EXPECT_NEAR(support.x, (c.second ? kTiskelCorner2Post : kTiskelCorner1Post) + 0.187, 1e-12);
    }
    // The second kind passes the first kind's plan test, not its exact elevation test.
    Snapper* one = WithElevation(0, 0);
    Snapper* two = WithElevation(1, 5);
    EXPECT_EQ(IsTiskelUprightCorner1(two), 1);
    EXPECT_EQ(IsTiskelUprightCorner2(one), 0);
    EXPECT_EQ(IsTiskelUprightCorner1_25D(RefOf(one)), 1);
    EXPECT_EQ(IsTiskelUprightCorner1_25D(RefOf(two)), 0);
    EXPECT_EQ(IsTiskelUprightCorner2_25D(RefOf(two)), 1);
}

TEST_F(TiskelCorners, MeetingGablesTakeTheHigherHeightAndTheCornerKeepsItsHeights)
{
    Snapper* section = NewSection();
    PutRealProp(section, &DravikProp::LeftHeight, 0.12);
    PutRealProp(section, &DravikProp::RightHeight, 0.12);
    Snapper* corner = Corner(0, 3);
    DravikTiskelBuildValidHeights(
        corner, reinterpret_cast<const DravikColor*>(GetPropOrNil(corner, &DravikProp::FrameColor)),
        0.187);
    PutRealProp(corner, &DravikProp::LeftHeight, 0.085);
    const intptr_t own = GetPropOrNil(corner, &DravikProp::Heights);
    const std::vector<double> heights = Values(corner, &DravikProp::Heights);
    ASSERT_FALSE(heights.empty());
    auto snapped =
        reinterpret_cast<void (*)(Snapper*, Snap*, double, Attach*)>(ClassSlots(Kind(0))[16]);
    snapped(corner, FindSnap(corner, &zn::left), 3.141592653589793,
            FindAttach(section, &zn::right));
    EXPECT_DOUBLE_EQ(GetRealProp(corner, &DravikProp::LeftHeight), 0.12);
    EXPECT_DOUBLE_EQ(GetRealProp(section, &DravikProp::RightHeight), 0.12);
    EXPECT_EQ(GetPropOrNil(corner, &DravikProp::Heights), own);
    EXPECT_EQ(Values(corner, &DravikProp::Heights), heights);
    EXPECT_NE(GetPropOrNil(section, &DravikProp::Heights), own);
}

TEST_F(TiskelCorners, TheElevationStandsBeyondItsGroupWithItsSnapsLineAndPlace)
{
    Snapper* corner = WithElevation(0);
    ASSERT_NE(corner, nullptr);
    Snapper* e = RefOf(corner);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(reinterpret_cast<Snapper*>(GetPropOrNil(e, &zp::ref0)), corner);
    const double tolerance = ScreenToModelDist(GetCurView(), 1);
    const RectValue box = GetObjBoundBox(corner);
    EXPECT_NEAR(e->p.y, box.y + box.height + 2.8, tolerance);
    auto expectAt = [&](PointValue got, double x) {
        const PointValue want = DravikProjectPoint(x, -0.187, 0);
        EXPECT_NEAR(got.x, want.x, 1e-9) << x;
        EXPECT_NEAR(got.y, want.y, 1e-9) << x;
    };
    // Without common gables the sides stand half a gable further out.
    expectAt(GetSnapPos(e, &zn::left), -0.31209);
    expectAt(GetSnapPos(e, &zn::LeftSpacing), -0.51209);
    expectAt(GetAttachPointPos(FindAttach(e, &zn::left)), -0.31209);
    PutProp(e, &DravikProp::CommonGableL, 1);
    PutProp(e, &DravikProp::CommonGableR, 1);
    ReshapeObj(e);
    expectAt(GetSnapPos(e, &zn::left), -0.30159);
    EXPECT_EQ(TiskelCornerElevationReshapeDepth(0), 0);
    // Its side snaps and attaches never join: the spacing pair does.
    CallObjSlot(e, kSlotUpdateActivation);
    EXPECT_EQ(FindSnap(e, &zn::left)->flags & kSnapShow, 0u);
    EXPECT_EQ(IsAttachActive(FindAttach(e, &zn::right)), 0);
    // The corner shelves' line reaches down to the lower gable.
    PutRealProp(corner, &DravikProp::LeftHeight, 0.4);
    PutRealProp(corner, &DravikProp::RightHeight, 0.6);
    ReshapeObj(e);
    const LineValue line = GetAttachLineData(FindAttach(e, &DravikZname::LeftVert));
    const PointValue top = DravikProjectPoint(0, 0, -0.4), foot = DravikProjectPoint(0, 0, 0.127);
    EXPECT_NEAR(line.p1.y, foot.y, 1e-9);
    EXPECT_NEAR(line.p2.y, top.y, 1e-9);
    // Where its shelves stand in 3D.
    auto ref3d = reinterpret_cast<void (*)(Snapper*, Attach*, double*, double*, double*)>(
        ClassSlots(ObjClass(e))[129]);
    double x = 1, y = 1, z = 1;
    ref3d(e, nullptr, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 0);
    EXPECT_DOUBLE_EQ(y, -0.0935);
    EXPECT_DOUBLE_EQ(z, 0);
    Attach* front = AttachPointXY(nullptr, &DravikZname::LeftVert2, 0, 0, nullptr);
    ref3d(e, front, &x, &y, &z);
    EXPECT_NEAR(y, -0.0315, 1e-12);
    DeleteAttaches(front);
}

TEST_F(TiskelCorners, TheElevationJoinsItsNeighboursThroughTheSpacingPair)
{
    Snapper* section = Standing(0);
    reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94])(section);
    Snapper* corner = Corner(0, 0.481);
    JoinRight(section, corner);
    reinterpret_cast<void (*)(Snapper*)>(ClassSlots(Kind(0))[94])(corner);
    Snapper* theirs = RefOf(section);
    Snapper* mine = RefOf(corner);
    ASSERT_TRUE(theirs && mine);
    const PointValue a = GetSnapGlobalPos(theirs, &zn::RightSpacing);
    const PointValue b = GetSnapGlobalPos(mine, &zn::LeftSpacing);
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(GetSnapGlobalPos(mine, &zn::left).x - GetSnapGlobalPos(theirs, &zn::right).x, 0.4,
                1e-9);
}

// A section whose plan neighbour is a corner without an elevation gets its own elevation at a
// fixed place from itself: 2.0 in front and its width to the left for a neighbour on the left,
// 2.2 in front and its width to the right for one on the right.
TEST_F(TiskelCorners, BesideACornerWithoutAnElevationTheElevationTakesItsFixedPlace)
{
    auto insertRef = reinterpret_cast<void (*)(Snapper*)>(ClassSlots(upright_)[94]);
    const struct {
        bool cornerLeft;
        double x, y;  // in the section's frame, its width w a factor of x
    } cases[] = {{true, -1, 2.0}, {false, 1, 2.2}};
    double at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cornerLeft ? "corner on the left" : "corner on the right");
        Snapper* corner = Corner(0, at);
        Snapper* s = Standing(c.cornerLeft ? at + 0.6 : at - 0.6);
        at += 10;
        if (c.cornerLeft)
            JoinRight(corner, s);
        else
            JoinRight(s, corner);
        ASSERT_EQ(RefOf(corner), nullptr);
        insertRef(s);
        ASSERT_NE(RefOf(s), nullptr);
        const double w = GetRealProp(s, &zcs::width);
        const PointValue want = TransformObjPos(s, MakePoint(c.x * w, c.y));
        EXPECT_NEAR(RefOf(s)->p.x, want.x, 1e-9);
        EXPECT_NEAR(RefOf(s)->p.y, want.y, 1e-9);
    }
}

TEST_F(TiskelCorners, ElevationsDrawRungsEveryStepAndTheirProfiles)
{
    const struct {
        int32_t second;
        double h;
        int rungs, profiles;
    } cases[] = {{0, 0.5, 8, 6}, {1, 0.5, 8, 4}, {0, 0.028, 0, 6}, {0, 0.183, 2, 6}};
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second << " " << c.h);
        Snapper* corner = WithElevation(c.second, x += 5);
        PutRealProp(corner, &DravikProp::LeftHeight, c.h);
        PutRealProp(corner, &DravikProp::RightHeight, c.h);
        Snapper* e = RefOf(corner);
        ASSERT_NE(e, nullptr);
        ReshapeObj(e);
        const GraphCounts n = CountCornerGraph(GetObjGraph(e));
        EXPECT_EQ(n.rungs, c.rungs);
        EXPECT_EQ(n.profiles, c.profiles);
    }
}

TEST_F(TiskelCorners, ShelvesSwitchKindOverTheOtherLinesDrawEightCrossWiresAndListTheirKeys)
{
    Snapper* one = RefOf(WithElevation(0, 0));
    Snapper* two = RefOf(WithElevation(1, 5));
    Snapper* straight = Elevation(10, 0.187, 0.46);
    ASSERT_TRUE(one && two && straight);
    const struct {
        const char* shelf;
        Snapper* owner;
        const char* becomes;
    } swaps[] = {{"WireShelf", one, "CornerWireShelf1"},
                 {"WireShelf", two, "CornerWireShelf2"},
                 {"WireShelf", straight, nullptr},
                 {"WireFrame", one, nullptr},
                 {"CornerWireShelf1", two, "CornerWireShelf2"},
                 {"CornerWireShelf1", one, nullptr},
                 {"CornerWireShelf2", one, "CornerWireShelf1"},
                 {"CornerWireShelf2", two, nullptr},
                 {"CornerWireShelf2", straight, "WireShelf"}};
    for (const auto& s : swaps) {
        const char* to = TiskelCornerShelfSwapClass(Shelf(s.shelf), s.owner);
        EXPECT_STREQ(to ? to : "", s.becomes ? s.becomes : "") << s.shelf;
    }
    for (int32_t v : {1, 2}) {
        Graph* wired = TiskelCornerShelfShape(v, 1, GetIndexColor(30));
        EXPECT_EQ(CountCornerGraph(wired).openPaths, 3 + 8) << v;
        DeleteGraph(wired);
        Graph* bare = TiskelCornerShelfShape(v, 0, GetIndexColor(30));
        EXPECT_EQ(CountCornerGraph(bare).openPaths, 0) << v;
        DeleteGraph(bare);
    }
    // Each lists its key in the frame's colour.
    for (const auto& [klass, article] : {std::pair {"CornerWireShelf1", "459.060.19"},
                                         std::pair {"CornerWireShelf2", "459.040.19"}}) {
        Snapper* shelf = Shelf(klass);
        ASSERT_NE(shelf, nullptr) << klass;
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        EXPECT_EQ(IsCornerWireShelf1(shelf), std::string(klass) == "CornerWireShelf1");
        ItemList* list = NewItemList(4);
        reinterpret_cast<void (*)(Snapper*, Snapper*, ItemList*)>(
            ClassSlots(ObjClass(shelf))[kSlotGetRefParts])(shelf, shelf, list);
        std::vector<std::string> numbers;
        const HashTable* items = list->items;
        for (int b = 0; items && b <= items->mask; ++b)
            for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
                const auto* number = reinterpret_cast<const char*>(GetPropOrNil(
                    reinterpret_cast<Item*>(e->value), &DravikProp::itemArticleNumber));
                numbers.push_back(number ? number : "?");
            }
        DeleteItemList(list);
        EXPECT_EQ(numbers, std::vector<std::string> {article}) << klass;
    }
}

TEST_F(TiskelCorners, TheBodyIsEachOwnedFaceLadderAndThePost)
{
    ResetSceneKit();
    const struct {
        int32_t second;
        double post;
    } cases[] = {{0, kTiskelCorner1Post}, {1, kTiskelCorner2Post}};
    double x = 0;
    for (const auto& c : cases) {
        Snapper* corner = Corner(c.second, x += 5);
        PutRealProp(corner, &DravikProp::LeftHeight, 2.08);
        PutRealProp(corner, &DravikProp::RightHeight, 0.838);
        const Obj3D body = static_cast<Obj3D>(reinterpret_cast<intptr_t (*)(Snapper*, int32_t)>(
            ClassSlots(Kind(c.second))[124])(corner, 0));
        ASSERT_NE(body, Obj3D(0)) << c.second;
        float lo[3], hi[3];
        GetPrimBounds3D(body, lo, hi);
        // From the left gable's outer face to the right face's end, from behind the right
        // gable to the left face's end; as high as the higher gable.
        EXPECT_NEAR(lo[0], x - 0.021, 1e-5);
        EXPECT_NEAR(hi[0], x + c.post + 0.187, 1e-5);
        EXPECT_NEAR(lo[1], -(0.0935 + c.post + 0.021), 1e-5);
        EXPECT_NEAR(hi[1], 0.0935, 1e-5);
        EXPECT_NEAR(lo[2], -2.08, 1e-5);
        EXPECT_NEAR(hi[2], 0, 1e-5);
        // Each ladder: two posts and its rungs (14 and 6); the corner's post.
        pseq* children = GetPrimChildren3D(body);
        EXPECT_EQ(children ? CountSeq(children) : 0, (2 + 14) + (2 + 6) + 1) << c.second;
    }
    RemoveSceneKit();
}

TEST_F(TiskelCorners, ThePicturesOfBothKindsWithABarAndACornerShelf)
{
    constexpr int kW = 480, kH = 320;
    constexpr double kScale = 120;
    MemCanvas canvas(kW, kH);
    const double base = kH / kScale - 0.3;
    double x = 0;
    for (int32_t second : {0, 1}) {
        Snapper* corner = WithElevation(second, x += 10);
        PutRealProp(corner, &DravikProp::LeftHeight, second ? 0.5 : 1.2);
        PutRealProp(corner, &DravikProp::RightHeight, second ? 1.2 : 0.5);
        Snapper* bar = Make(static_cast<SnapperClass*>(GetClass(kSeries, "Topdeco")), 0, 0, 0, 4);
        ASSERT_NE(bar, nullptr);
        DravikColor* chrome = DravikNewStdColor("Chrome");
        PutStructProp(bar, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(chrome));
        DravikDeleteColor(&chrome);
        ReshapeObj(bar);
        const PointValue top = TransformAttach(corner, &DravikZname::TopLeft);
        SetObjPos(bar, top.x, top.y);
        ConnectSnap(bar, corner, GetObjSnaps(bar), &DravikZgroup::TopLeft);
        ASSERT_EQ(DravikTiskelFindTopdecoAt(corner, 1), bar) << second;
        Snapper* e = RefOf(corner);
        ReshapeObj(e);
        const double at = second ? 3.0 : 1.2;
        DrawGraph(canvas.px, GetObjGraph(e), MakePoint(0, 0), MakePoint(at, base), 0, kScale, 2,
                  -1);
        Graph* shelf = TiskelCornerShelfShape(second + 1, 1, MakeRgb(200, 100, 50));
        const PointValue hung = DravikProjectPoint(0, 0, -0.4 - 0.021);
        DrawGraph(canvas.px, shelf, MakePoint(0, 0), MakePoint(at + hung.x, base + hung.y), 0,
                  kScale, 2, -1);
        DeleteGraph(shelf);
    }
    const harness::Capture capture = SavePicture(canvas, "corners25d");
    ASSERT_EQ(capture.width, kW) << "not saved";
    // Each kind in its half of the canvas, with ink in it.
    for (int part = 0; part < 2; ++part) {
        int inked = 0;
        for (int y = 0; y < kH; ++y)
            for (int px = part * kW / 2; px < (part + 1) * kW / 2; ++px)
                inked += capture.pixels[size_t(y) * kW + size_t(px)] != 0xFFFFFF;
        EXPECT_GT(inked, 800) << part;
    }
}

TEST_F(TiskelCorners, AClosedRingOfFourCornersAndSectionsReshapesListsAndDragsWithoutEnd)
{
    std::vector<Snapper*> ring;
    for (int i = 0; i < 4; ++i) {
        ring.push_back(Standing(3.0 * i));
        Snapper* corner = Corner(i % 2, 3.0 * i + 1);
        DravikTiskelBuildValidHeights(
            corner,
            reinterpret_cast<const DravikColor*>(GetPropOrNil(corner, &DravikProp::FrameColor)),
            0.187);
        PutRealProp(corner, &DravikProp::LeftHeight, 2.08);
        PutRealProp(corner, &DravikProp::RightHeight, 2.08);
        ring.push_back(corner);
    }
    for (size_t i = 0; i < ring.size(); ++i) JoinRight(ring[i], ring[(i + 1) % ring.size()]);
    auto insertRef = [&](Snapper* s) {
        reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(s))[94])(s);
    };
    for (Snapper* s : ring) insertRef(s);
    for (Snapper* s : ring) {
        ASSERT_NE(RefOf(s), nullptr);
        CallObjSlot(s, kStdUpdateStateChange);
        ReshapeObj(RefOf(s));
        DravikReshapeNeighborsRef(s);
    }
    // Every gable of the ring is listed once: eight joints, eight gables.
    auto gables = [&] {
        double n = 0;
        for (Snapper* s : ring)
            for (const auto& [number, amount] : Parts(s)) n += amount;
        return n;
    };
    EXPECT_EQ(gables(), 8);
    // A section of the ring taken and dragged step by step, as the pointer drags it, and let
    // go: the whole ring follows it, joined as it was, and lists the same gables.
    Snapper* dragged = ring[4];
    std::vector<PointValue> before;
    for (Snapper* s : ring) before.push_back(GetObjPos(s));
    auto slot = [&](int32_t i) {
        return reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(ObjClass(dragged))[i]);
    };
    const PointValue home = GetObjPos(dragged);
    for (int step = 1; step <= 6; ++step)
        slot(kBasicDrag)(dragged, MakePoint(home.x + 0.5 * step, home.y + 2.0 * step));
    slot(kBasicDragRelease)(dragged, MakePoint(home.x + 3, home.y + 12));
    EXPECT_FALSE(IsAnimating(dragged));
    const PointValue moved = MakePoint(dragged->p.x - home.x, dragged->p.y - home.y);
    EXPECT_GT(std::hypot(moved.x, moved.y), 10);
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_NEAR(ring[i]->p.x - before[i].x, moved.x, 1e-9) << i;
        EXPECT_NEAR(ring[i]->p.y - before[i].y, moved.y, 1e-9) << i;
    }
    for (Snapper* s : ring) {
        CallObjSlot(s, kStdUpdateStateChange);
        ReshapeObj(s);
        if (RefOf(s)) ReshapeObj(RefOf(s));
    }
    EXPECT_EQ(gables(), 8);
}

TEST_F(TiskelCorners, TheCornerBodiesExportAsTheyStand)
{
    ResetSceneKit();
    UseRealKit();
    SetExportFaceting3D();
    const std::filesystem::path out = std::filesystem::path(ZR_Q5_ARTIFACTS) / "tiskel" / "plan3d";
    std::filesystem::create_directories(out);
    for (int32_t second : {0, 1}) {
        const double post = second ? kTiskelCorner2Post : kTiskelCorner1Post, x = 4.0 * second;
        Snapper* corner = Corner(second, x);
        PutRealProp(corner, &DravikProp::LeftHeight, 2.08);
        PutRealProp(corner, &DravikProp::RightHeight, 0.838);
        const Obj3D body = static_cast<Obj3D>(reinterpret_cast<intptr_t (*)(Snapper*, int32_t)>(
            ClassSlots(Kind(second))[124])(corner, 0));
        ASSERT_NE(body, Obj3D(0)) << second;
        pseq* list = NewPSeq(2);
        AppendPSeq(list, PrimAsPtr(body));
        ObjWriter w;
        ExportObj(&w, list);
        DeleteSeq(list);
        EXPECT_FALSE(w.faces.empty()) << second;
        const std::string name = second ? "corner2" : "corner1";
        std::ofstream(out / (name + ".obj")) << w.Text();
        std::ofstream(out / (name + ".extent"))
            << "exact " << x - 0.021 << " " << -(0.0935 + post + 0.021) << " -2.08 "
            << x + post + 0.187 << " 0.0935 0\n";
    }
    RemoveSceneKit();
}

namespace {
void ThrowingAlign(Snapper*) { throw std::runtime_error("unwound"); }
void ThrowingSnapped(Snapper*, Snap*, double, Attach*) { throw std::runtime_error("unwound"); }
}  // namespace

TEST_F(TiskelCorners, AnUnwindLeavesNeitherABlockedReshapeNorALentHeightsTable)
{
    Snapper* corner = WithElevation(0);
    Snapper* e = RefOf(corner);
    ASSERT_NE(e, nullptr);
    // An elevation reshape cut short by an error: the next one still rebuilds.
    SnapperMethod* slots = ClassSlots(ObjClass(e));
    const SnapperMethod align = slots[98];
    slots[98] = reinterpret_cast<SnapperMethod>(&ThrowingAlign);
    EXPECT_THROW(ReshapeObj(e), std::runtime_error);
    slots[98] = align;
    EXPECT_EQ(TiskelCornerElevationReshapeDepth(0), 0);
    PutRealProp(corner, &DravikProp::LeftHeight, 0.5);
    PutRealProp(corner, &DravikProp::RightHeight, 0.5);
    ReshapeObj(e);
    EXPECT_EQ(CountCornerGraph(GetObjGraph(e)).rungs, 8);
    // A joining cut short by an error: the corner holds its own height table again.
    Snapper* section = NewSection();
    DravikTiskelBuildValidHeights(
        corner, reinterpret_cast<const DravikColor*>(GetPropOrNil(corner, &DravikProp::FrameColor)),
        0.187);
    const intptr_t own = GetPropOrNil(corner, &DravikProp::Heights);
    auto* base = static_cast<SnapperClass*>(GetClass(kSeries, "DravikTiskelUprightClass"));
    const SnapperMethod snapped = ClassSlots(base)[16];
    ClassSlots(base)[16] = reinterpret_cast<SnapperMethod>(&ThrowingSnapped);
    EXPECT_THROW(
        reinterpret_cast<void (*)(Snapper*, Snap*, double, Attach*)>(ClassSlots(Kind(0))[16])(
            corner, FindSnap(corner, &zn::left), 0, FindAttach(section, &zn::right)),
        std::runtime_error);
    ClassSlots(base)[16] = snapped;
    EXPECT_EQ(GetPropOrNil(corner, &DravikProp::Heights), own);
    EXPECT_NE(GetPropOrNil(section, &DravikProp::Heights), own);
}

TEST_F(TiskelCorners, ABarTakesEitherFaceTopOfBothKinds)
{
    double x = 0;
    for (int32_t second : {0, 1})
        for (EnumSym top : {&DravikZname::TopLeft, &DravikZname::TopRight}) {
            Snapper* corner = WithElevation(second, x += 5);
            PutRealProp(corner, &DravikProp::LeftHeight, 2.08);
            PutRealProp(corner, &DravikProp::RightHeight, 2.08);
            ReshapeObj(corner);
            Snapper* bar =
                Make(static_cast<SnapperClass*>(GetClass(kSeries, "Topdeco")), 0, 0, 0, 4);
            DravikColor* chrome = DravikNewStdColor("Chrome");
            PutStructProp(bar, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(chrome));
            DravikDeleteColor(&chrome);
            ReshapeObj(bar);
            Attach* attach = FindAttach(corner, top);
            ASSERT_NE(attach, nullptr);
            gRefusals = 0;
            const SnapperMethod kept = ClassSlots(ObjClass(bar))[kStdDontSnap];
            ClassSlots(ObjClass(bar))[kStdDontSnap] =
                reinterpret_cast<SnapperMethod>(&CountRefusals);
            const SnapAngle placement {FindSnap(bar, &zn::center), 0, attach,
                                       TransformAttach(corner, top)};
            ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(bar, kStdDoSnap)(
                bar, placement.point, &placement);
            ClassSlots(ObjClass(bar))[kStdDontSnap] = kept;
            EXPECT_EQ(gRefusals, 0) << second;
        }
}

namespace {

// ---- The cabinets ----

constexpr double kPi = 3.141592653589793;

class TiskelCabinets : public TiskelShelves {
protected:
    // The shelves the cabinets hang in themselves are the main series' cabinet shelves.
    void SetUp() override
    {
        TiskelShelves::SetUp();
        PutLazyPkgParent("DravikQ5", "DravikMain");
        PutLazyClassInit("DravikQ5", "CabShelf", &InitCabShelfClass);
    }
    static int32_t Word(const Snapper* obj, EnumSym symbol)
    {
        return static_cast<int32_t>(GetPropOrNil(obj, symbol));
    }
    static std::string ColourOf(const Snapper* obj, EnumSym symbol)
    {
        const char* name =
            DravikGetColorName(reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol)));
        return name ? name : "";
    }
    // A cabinet of the class in its toolbox's colours, hung by its left snap on the elevation's
    // left line that far up, its drop not yet run.
    Snapper* Cabinet(const char* klass, Snapper* elevation, double up = 1.0)
    {
        Snapper* cab = Make(static_cast<SnapperClass*>(GetClass(kSeries, klass)), 0, 0, 0, 4);
        if (!cab) return nullptr;
        DravikTiskelPutChromeFrame(cab);
        ReshapeObj(cab);
        InsertAndShow(GetCurView(), cab, cab->p, 0);
        Hang(cab, elevation, up);
        return cab;
    }
    static void Drop(Snapper* cab)
    {
        ObjSlot<void (*)(Snapper*, PointValue)>(cab, kStdDrop)(cab, cab->p);
        PutProp(cab, &zcp::dropped, 1);
    }
    static std::vector<Snapper*> Shelves(Snapper* cab)
    {
        std::vector<Snapper*> out;
        for (Connect* c = GetObjConnects(cab); c; c = c->next)
            if (Snapper* o = GetConnectObj(c))
                if (DravikIsCabShelf(o) && GetSnapNameConnect(o, &zn::center) == cab)
                    out.push_back(o);
        std::sort(out.begin(), out.end(), [](Snapper* a, Snapper* b) {
            return GetSnapGlobalPos(a, &zn::center).y < GetSnapGlobalPos(b, &zn::center).y;
        });
        return out;
    }
    static std::vector<std::string> Menu(Snapper* obj, PointValue p)
    {
        pseq* seq = NewPSeq(4);
        ObjSlot<void (*)(Snapper*, pseq*, PointValue)>(obj, kStdGetContextMenu)(obj, seq, p);
        std::vector<std::string> names;
        for (int32_t i = seq->first; i <= seq->last; ++i) {
            names.push_back(static_cast<ZrMenuItem*>(seq->cells[i])->name);
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(seq->cells[i]));
        }
        DeleteSeq(seq);
        return names;
    }
};

TEST_F(TiskelCabinets, ACabinetFitsOnlyABayOneUprightWiderAndNoShallower)
{
    const struct {
        double w, d, bayWidth, bayDepth;
        bool fits;
    } cases[] = {
        {0.779, 0.187, 0.8, 0.187, true},          {0.779, 0.187, 0.8, 0.367, true},
        {0.779, 0.187, 0.63, 0.187, false},        {0.779, 0.187, 0.8 + 1e-9, 0.187, false},
        {0.779, 0.367, 0.8, 0.187, false},         {0.609, 0.367, 0.63, 0.367, true},
        {0.439, 0.187, 0.46, 0.187 - 1e-9, false}, {0.439, 0.187, 0.46 + 1e-11, 0.187, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TiskelCabinetFitsBay(c.w, c.d, c.bayWidth, c.bayDepth), c.fits)
            << c.w << " " << c.d << " in " << c.bayWidth << " " << c.bayDepth;

    // Dragged by hand through both rounds: the nested round hangs the cabinet or refuses it.
    const struct {
        const char* klass;
        double bayWidth, bayDepth;
        bool fits;
    } drags[] = {
        {"BathCabinetGlassDoor", 0.46, 0.187, true},  {"BathCabinetGlassDoor", 0.63, 0.187, false},
        {"BathCabinetGlassDoor", 0.8, 0.187, false},  {"MetalChest", 0.46, 0.187, true},
        {"BathCabinetGlassDDoor", 0.63, 0.187, true}, {"BathWashCabinet", 0.63, 0.187, false},
        {"BathWashCabinet", 0.63, 0.367, true},
    };
    double x = 0;
    for (const auto& c : drags) {
        SCOPED_TRACE(c.klass);
        auto* klass = static_cast<SnapperClass*>(GetClass(kSeries, c.klass));
        ASSERT_NE(klass, nullptr);
        SnapperMethod* slots = ClassSlots(klass);
        const SnapperMethod animate = slots[kStdAnimate], dontSnap = slots[kStdDontSnap];
        slots[kStdAnimate] = reinterpret_cast<SnapperMethod>(&NestedStep);
        slots[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&CountRefusal);
        Snapper* e = Elevation(x += 5, c.bayDepth, c.bayWidth);
        Snapper* cab = Make(klass, 0, 0, 0, 4);
        ReshapeObj(cab);
        gPlacement = SnapAngle {FindSnap(cab, &zn::left), 0, FindAttach(e, &DravikZname::LeftVert),
                                OnLeftLine(e, 0.93)};
        gRefused = 0;
        gNested = 0;
        auto doSnap = ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(cab, kStdDoSnap);
        EXPECT_EQ(doSnap(cab, gPlacement.point, &gPlacement), 0);
        EXPECT_EQ(gNested != 0 && gRefused == 0, c.fits) << c.bayWidth << " " << c.bayDepth;
        // An unwind out of the nested round leaves the next drag in its first round.
        slots[kStdAnimate] = reinterpret_cast<SnapperMethod>(&Unwind);
        EXPECT_THROW(doSnap(cab, gPlacement.point, &gPlacement), std::runtime_error);
        slots[kStdAnimate] = reinterpret_cast<SnapperMethod>(&NestedStep);
        gRefused = 0;
        gNested = 0;
        doSnap(cab, gPlacement.point, &gPlacement);
        EXPECT_EQ(gNested != 0 && gRefused == 0, c.fits) << "after an unwind";
        slots[kStdAnimate] = animate;
        slots[kStdDontSnap] = dontSnap;
    }
}

TEST_F(TiskelCabinets, ADeepCabinetNeedsTheInnerLineFreeAtItsHeight)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kSeries, "BathWashCabinet"));
    SnapperMethod* slots = ClassSlots(klass);
    const SnapperMethod animate = slots[kStdAnimate], dontSnap = slots[kStdDontSnap];
    slots[kStdAnimate] = reinterpret_cast<SnapperMethod>(&NestedStep);
    slots[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&CountRefusal);
    double x = 0;
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "blocked" : "free");
        Snapper* e = Elevation(x += 5, 0.367, 0.63);
        ASSERT_NE(FindAttach(e, &DravikZname::LeftVert2), nullptr);
        if (blocked) {
            // A shallow shelf on the inner line by its snap of the inner lines' type, within the
            // height the cabinet would take.
            Snapper* shelf = Shelf("WireShelf");
            Snap* by = nullptr;
            for (Snap* k = GetObjSnaps(shelf); k && !by; k = k->next)
                if (SnapAcceptsType(k, &DravikSnap::TiskelShelfLineV2)) by = k;
            ASSERT_NE(by, nullptr);
            const LineValue l = GetAttachLineGlobal(FindAttach(e, &DravikZname::LeftVert2));
            const PointValue snap = GetSnapPos(shelf, GetSnapName(by));
            SetObjPos(shelf, l.p2.x - snap.x, l.p2.y + 0.001 - snap.y);
            InsertAndShow(GetCurView(), shelf, shelf->p, 0);
            ConnectSnap(shelf, e, by, &DravikZgroup::vertical);
        }
        Snapper* cab = Make(klass, 0, 0, 0, 4);
        ReshapeObj(cab);
        gPlacement = SnapAngle {FindSnap(cab, &zn::left), 0, FindAttach(e, &DravikZname::LeftVert),
                                OnLeftLine(e, 0.8)};
        gRefused = 0;
        gNested = 0;
        ObjSlot<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(cab, kStdDoSnap)(
            cab, gPlacement.point, &gPlacement);
        EXPECT_EQ(gRefused != 0, blocked);
    }
    slots[kStdAnimate] = animate;
    slots[kStdDontSnap] = dontSnap;
}

TEST_F(TiskelCabinets, TheDoorSideFollowsTheDrag)
{
    const double w = 0.439, r = w / std::sqrt(2.0);
    const struct {
        PointValue pointer;
        double turn;
        int32_t side;
    } cases[] = {
        {{r, 1}, 0, 1},         {{r, -1}, 0, 0},
        {{r + 1, 0}, 0, 0},     {{r - 1, 0}, 0, 0},
        {{r + 1, 1e-6}, 0, 1},  {{r - 1, 1e-6}, 0, 1},
        {{r + 1, -1e-6}, 0, 0}, {{r, 1}, kPi / 2 + 0.1, 0},
        {{r, -1}, kPi, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TiskelDoorSideFor(w, MakePoint(0, 0), c.pointer, c.turn), c.side)
            << c.pointer.x << " " << c.pointer.y << " " << c.turn;
}

TEST_F(TiskelCabinets, MenusNameTheDoorUnderThePointerAndItsState)
{
    Snapper* e = Elevation(0, 0.187, 0.46);
    Snapper* one = Cabinet("BathCabinetGlassDoor", e);
    ASSERT_NE(one, nullptr);
    const PointValue p = one->p;
    EXPECT_EQ(Menu(one, p),
              (std::vector<std::string> {"_separator", "BackwardMenuItem", "OpenDoorMenuItem"}));
    ObjSlot<void (*)(Snapper*, PointValue)>(one, kStdClick2)(one, p);
    EXPECT_EQ(Word(one, &DravikProp::IsOpenL), 1);
    EXPECT_EQ(Menu(one, p),
              (std::vector<std::string> {"_separator", "BackwardMenuItem", "CloseDoorMenuItem"}));
    // The menu command acts on the cabinet, also through a selected shelf of it.
    Drop(one);
    std::vector<Snapper*> shelves = Shelves(one);
    ASSERT_FALSE(shelves.empty());
    SetSelectObj(shelves[0], nullptr);
    TiskelToggleDoorLeft();
    EXPECT_EQ(Word(one, &DravikProp::IsOpenL), 0);
    TiskelToggleDoorRight();
    EXPECT_EQ(Word(one, &DravikProp::IsOpenR), 1);
    PutProp(one, &DravikProp::IsOpenR, 0);
    // A double click on the shelf is the cabinet's.
    ObjSlot<void (*)(Snapper*, PointValue)>(shelves[0], kStdClick2)(shelves[0], p);
    EXPECT_EQ(Word(one, &DravikProp::IsOpenL), 1);
    EXPECT_EQ(Menu(shelves[0], p),
              (std::vector<std::string> {"_separator", "BackwardMenuItem", "CloseDoorMenuItem"}));
    // Backward: checked as the cabinet is, turned from the menu's command.
    SetSelectObj(one, nullptr);
    ToggleBackward();
    EXPECT_EQ(Word(one, &DravikProp::Backward), 1);
    SetSelectObj(nullptr, nullptr);

    // Two doors: the half under the pointer; IsOpenL is the right half's.
    Snapper* e2 = Elevation(5, 0.187, 0.63);
    Snapper* two = Cabinet("BathCabinetGlassDDoor", e2);
    ASSERT_NE(two, nullptr);
    const PointValue c = TransformAttach(two, &zn::DrawCenter);
    const struct {
        double dx;
        int32_t openL, openR;
        const char* before;
    } clicks[] = {
        {0.1, 1, 0, "OpenDoorLeftMenuItem"},   {-0.1, 1, 1, "OpenDoorRightMenuItem"},
        {0, 1, 0, "CloseDoorRightMenuItem"},   {1e-11, 1, 1, "OpenDoorRightMenuItem"},
        {1e-9, 0, 1, "CloseDoorLeftMenuItem"},
    };
    for (const auto& k : clicks) {
        const PointValue at = MakePoint(c.x + k.dx, c.y);
        EXPECT_EQ(Menu(two, at).back(), k.before) << k.dx;
        ObjSlot<void (*)(Snapper*, PointValue)>(two, kStdClick2)(two, at);
        EXPECT_EQ(Word(two, &DravikProp::IsOpenL), k.openL) << k.dx;
        EXPECT_EQ(Word(two, &DravikProp::IsOpenR), k.openR) << k.dx;
    }
}

TEST_F(TiskelCabinets, TheFirstDropHangsTheShelvesEvenlyAndTheTopOne)
{
    const struct {
        const char* klass;
        double bayWidth, bayDepth;
        int32_t count, glass;
        double thick;
        const char* colour;
    } cases[] = {
        {"BathCabinetGlassDoor", 0.46, 0.187, 1, 1, 0.008, "ClearGlass"},
        {"BathCabinetGlassDoor", 0.46, 0.187, 2, 0, 0.016, "Chrome"},
        {"BathCabinetGlassDDoor", 0.63, 0.187, 0, 0, 0.016, "Chrome"},
        {"BathWashCabinet", 0.63, 0.367, 1, 0, 0.016, "Chrome"},
    };
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.klass) + " " + std::to_string(c.count));
        Snapper* cab = Cabinet(c.klass, Elevation(x += 5, c.bayDepth, c.bayWidth));
        ASSERT_NE(cab, nullptr);
        PutProp(cab, &DravikProp::NoOfShelves, c.count);
        PutProp(cab, &DravikProp::HasGlasShelves, c.glass);
        Drop(cab);
        const std::vector<Snapper*> shelves = Shelves(cab);
        ASSERT_EQ(shelves.size(), size_t(c.count + 1));
        const LineValue line = GetAttachLineGlobal(FindAttach(cab, &zn::center));
        const double L = GetDistance(line.p1, line.p2);
        EXPECT_NEAR(L, GetRealProp(cab, &zcs::height), 1e-9);
        for (size_t i = 0; i < shelves.size(); ++i) {
            Snapper* s = shelves[i];
            const bool top = i == size_t(c.count);
            const double up = top ? L - 0.016 : (i + 1) * L / (c.count + 1);
            EXPECT_NEAR(line.p2.y - GetSnapGlobalPos(s, &zn::center).y, -up, 1e-9) << i;
            EXPECT_NEAR(GetRealProp(s, &zcs::width), GetRealProp(cab, &zcs::width) - 0.032, 1e-9);
            EXPECT_NEAR(GetRealProp(s, &zcs::depth), GetRealProp(cab, &zcs::depth) - 0.032, 1e-9);
            EXPECT_NEAR(GetRealProp(s, &zcs::height), top ? 0.0001 : c.thick, 1e-12);
            EXPECT_EQ(Word(s, &DravikProp::IsVirtual), top ? 1 : 0);
            EXPECT_EQ(Word(s, &DravikProp::VShape), 0);
            EXPECT_EQ(Word(s, &zp::AutoInserted), 1);
            EXPECT_EQ(ColourOf(s, &DravikProp::FrameColor), c.colour);
            const auto* g = static_cast<const GCollection*>(GetObjGraph(s));
            EXPECT_EQ(g && g->first != nullptr, !top) << "the top shelf draws nothing";
        }
        // Later drops and changes insert nothing.
        PutProp(cab, &DravikProp::NoOfShelves, 3);
        Drop(cab);
        EXPECT_EQ(Shelves(cab).size(), size_t(c.count + 1));
    }
    // The series' one-door cabinet: shelves 0.407 x 0.155, one halfway, the top one at 0.318.
    Snapper* cab = Cabinet("BathCabinetGlassDoor", Elevation(x += 5, 0.187, 0.46));
    Drop(cab);
    const std::vector<Snapper*> shelves = Shelves(cab);
    ASSERT_EQ(shelves.size(), 2u);
    const PointValue bottom = GetAttachLineGlobal(FindAttach(cab, &zn::center)).p2;
    EXPECT_NEAR(GetRealProp(shelves[0], &zcs::width), 0.407, 1e-9);
    EXPECT_NEAR(GetRealProp(shelves[0], &zcs::depth), 0.155, 1e-9);
    EXPECT_NEAR(bottom.y - GetSnapGlobalPos(shelves[0], &zn::center).y, -0.167, 1e-9);
    EXPECT_NEAR(bottom.y - GetSnapGlobalPos(shelves[1], &zn::center).y, -0.318, 1e-9);
}

TEST_F(TiskelCabinets, ShelvesAreDrawnBetweenTheBackAndTheFront)
{
    Snapper* cab = Cabinet("BathCabinetGlassDoor", Elevation(0, 0.187, 0.46));
    PutProp(cab, &DravikProp::NoOfShelves, 2);
    Drop(cab);
    std::vector<Snapper*> shelves = Shelves(cab);
    ASSERT_EQ(shelves.size(), 3u);
    PutProp(shelves[1], &zp::Hidden, 1);
    auto stack = ObjSlot<int32_t (*)(Snapper*, int32_t)>(cab, kSlotUpdateStackLayer2);
    ASSERT_NE(stack, nullptr);
    const int32_t next = stack(cab, 10);
    // The shown shelves first, the hidden one left out; then the carcass's back and sides, and
    // the front last.
    auto gidLayer = [&](EnumSym gid) {
        const Graph* g = FindGraphById(GetObjGraph(cab), gid);
        EXPECT_NE(g, nullptr);
        return g ? int32_t(g->layer2) : -1;
    };
    const int32_t a = GetObjLayer2(shelves[0]), b = GetObjLayer2(shelves[2]);
    EXPECT_GE(std::min(a, b), 10);
    EXPECT_NE(a, b);
    const int32_t back = gidLayer(&DravikGid::LeftSheet), front = gidLayer(&DravikGid::Front);
    EXPECT_LT(std::max(a, b), back);
    EXPECT_LT(back, front);
    EXPECT_EQ(next, front + 2);
    const int32_t hidden = GetObjLayer2(shelves[1]);
    EXPECT_TRUE(hidden < 10 || hidden >= next) << hidden;
}

TEST_F(TiskelCabinets, KeysGlassAndFrameColoursFromThePage)
{
    Snapper* e = Elevation(0, 0.187, 0.46);
    Snapper* e63 = Elevation(5, 0.187, 0.63);
    Snapper* deep = Elevation(10, 0.367, 0.63);
    Snapper* plan = DravikGetRef0(e);
    const struct {
        const char* klass;
        Snapper* elevation;
        const char* choice;  // the page's glass, or none
        const char* glass;
        const char *sizeKey, *article;
    } cases[] = {
        {"BathCabinetGlassDoor", e, nullptr, "FiguredGlass", "BathCabinetGD46x34x19", "480.046.32"},
        {"BathCabinetGlassDoor", e, "MilkGlass", "MilkGlass", "BathCabinetGD46x34x19",
         "480.046.31"},
        {"BathCabinetGlassDDoor", e63, "MilkGlass", "MilkGlass", "BathCabinetGD63x17x19",
         "480.063.31"},
        {"BathWashCabinet", deep, nullptr, "FiguredGlass", "BathWashCabinetGD63x48x36",
         "480.063.62"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.klass) + (c.choice ? c.choice : ""));
        FreeToolboxChoices();
        if (c.choice) Choose("GlassDoorColor", c.choice);
        Snapper* cab = Cabinet(c.klass, c.elevation);
        ObjSlot<void (*)(Snapper*, PointValue)>(cab, kStdEnter)(cab, cab->p);
        EXPECT_EQ(ColourOf(cab, &DravikProp::DravikColor), c.glass);
        EXPECT_EQ(ColourOf(cab, &DravikProp::FrameColor), "Chrome");
        char key[256];
        TiskelBathCabinetKey(cab, c.sizeKey, key, sizeof key);
        EXPECT_EQ(std::string(key), std::string("Tiskel ") + c.sizeKey + "Chrome" + c.glass);
        EXPECT_EQ(Articles(cab, plan), (std::map<std::string, double> {{c.article, 1}}));
    }
    // The key in full, whatever the cabinet's size.
    Snapper* wide = Cabinet("BathCabinetGlassDoor", e);
    DravikQ5PutStdColor(wide, &DravikProp::DravikColor, "FiguredGlass");
    PutRealProp(wide, &zcs::width, 0.779);
    char full[256];
    TiskelBathCabinetKey(wide, "BathCabinetGD46x34x19", full, sizeof full);
    EXPECT_STREQ(full, "Tiskel BathCabinetGD46x34x19ChromeFiguredGlass");
    // The chest: chrome on entering, keyed by its frame whatever its fronts and drawers.
    Snapper* chest = Cabinet("MetalChest", e);
    RemovePropIfAny(chest, &DravikProp::FrameColor);
    ObjSlot<void (*)(Snapper*, PointValue)>(chest, kStdEnter)(chest, chest->p);
    EXPECT_EQ(ColourOf(chest, &DravikProp::FrameColor), "Chrome");
    DravikQ5PutStdColor(chest, &DravikProp::DravikColor, "Black");
    PutProp(chest, &DravikProp::NoOfDrawers, 2);
    EXPECT_EQ(Articles(chest, plan), (std::map<std::string, double> {{"480.046.71", 1}}));
    // No menu items but the backward switch, and always offered on the page.
    EXPECT_EQ(Menu(chest, chest->p), (std::vector<std::string> {"_separator", "BackwardMenuItem"}));
    EXPECT_EQ(ObjSlot<int32_t (*)(Snapper*, void*)>(chest, kStdToolboxSelectActive)(chest, nullptr),
              1);
}

TEST_F(TiskelCabinets, FrontsNotchDrawersSnapsAndPlaces)
{
    // The drain notch of the wash cabinet alone, dashed, 0.11 wide to three quarters deep.
    Snapper* wash = Cabinet("BathWashCabinet", Elevation(0, 0.367, 0.63));
    Snapper* slide = Cabinet("BathCabinetGlassDDoor", Elevation(5, 0.187, 0.63));
    auto dashed = [](const Graph* g) {
        std::vector<const GVector*> out;
        std::function<void(const Graph*)> walk = [&](const Graph* n) {
            for (; n; n = n->next) {
                if (n->kind == kGVector && n->id == &DravikGid::TopSheet &&
                    static_cast<const GVector*>(n)->lineType == 2)
                    out.push_back(static_cast<const GVector*>(n));
                if (n->kind == kGCollection) walk(static_cast<const GCollection*>(n)->first);
            }
        };
        walk(g);
        return out;
    };
    EXPECT_TRUE(dashed(GetObjGraph(slide)).empty());
    const std::vector<const GVector*> notch = dashed(GetObjGraph(wash));
    ASSERT_EQ(notch.size(), 3u);
    DravikQ5RestProjection();
    const PointValue a = DravikQ5Projected(0.2495, 0, 0), b = DravikQ5Projected(0.3595, 0, 0),
                     reach = DravikQ5Projected(0.2495, 0.27525, 0);
    EXPECT_NEAR(notch[0]->start.x, a.x, 1e-9);
    EXPECT_NEAR(notch[0]->start.y, a.y, 1e-9);
    EXPECT_NEAR(notch[0]->end.x, reach.x, 1e-9);
    EXPECT_NEAR(notch[0]->end.y, reach.y, 1e-9);
    EXPECT_NEAR(notch[2]->start.x, b.x, 1e-9);

    // Drawer fronts: four without middle handles in the class picture, three with them on a new
    // chest; the faces of each picture are the carcass's and its fronts'.
    auto* chestClass = static_cast<SnapperClass*>(GetClass(kSeries, "MetalChest"));
    Snapper* chest = Make(chestClass, 0, 0, 0, 4);
    DravikTiskelPutChromeFrame(chest);
    ReshapeObj(chest);
    const double w = 0.439, d = 0.187, h = 0.334;
    const int carcass = CountFaces(DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, 0.016, 1, 0, 0, 0, 0,
                                                             MakeRgbKind(RgbKindDefault), 0,
                                                             MakeRgbKind(RgbKindDefault)));
    auto fronts = [&](int32_t n, int32_t handle) {
        return CountFaces(
            DravikNewDrawerFrontsGraph(w - 0.032, h - 0.016, 0.016, d, 0.016, 1, n, handle, 0, 0));
    };
    EXPECT_EQ(CountFaces(GetClassGraph(chestClass)), carcass + fronts(4, 0));
    EXPECT_EQ(CountFaces(GetObjGraph(chest)), carcass + fronts(3, 1));
    EXPECT_NE(fronts(4, 0), fronts(3, 1));

    // The hanging snaps: a 0.187 cabinet also takes the main series' lines; rebuilt in place.
    for (Snapper* cab : {slide, wash, chest}) {
        Snap* left = FindSnap(cab, &zn::left);
        ASSERT_NE(left, nullptr);
        const bool shallow = std::fabs(GetRealProp(cab, &zcs::depth) - 0.187) < 1e-9;
        EXPECT_EQ(SnapAcceptsType(left, &DravikSnap::Q5ShelfLineV2) != 0, shallow);
        EXPECT_NE(SnapAcceptsType(left, &DravikSnap::TiskelShelfLineV), 0);
        int count = 0;
        for (Snap* s = GetObjSnaps(cab); s; s = s->next) ++count;
        ReshapeObj(cab);
        int again = 0;
        for (Snap* s = GetObjSnaps(cab); s; s = s->next) ++again;
        EXPECT_EQ(count, 3);
        EXPECT_EQ(again, 3);
        EXPECT_EQ(FindSnap(cab, &zn::left), left);
    }

    // Contents stand 0.024 lower than on the line; the centre line's place lies width/2 - 0.0145
    // to the side and half the depth to the front.
    auto base = reinterpret_cast<double (*)(Snapper*, PointValue)>(
        ClassSlots(static_cast<SnapperClass*>(GetClass(kSeries, "VerticalAcc")))[kStdStandOn3Dz]);
    auto pos = reinterpret_cast<void (*)(Snapper*, Attach*, double*, double*, double*)>(
        ClassSlots(static_cast<SnapperClass*>(GetClass(kSeries, "VerticalAcc")))[kStdGetRef3DPos]);
    for (Snapper* cab : {slide, wash}) {
        EXPECT_NEAR(StandOn(cab), base(cab, MakePoint(0, 0)) - 0.024, 1e-12);
        Attach* center = FindAttach(cab, &zn::center);
        double x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
        pos(cab, center, &x0, &y0, &z0);
        ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(cab, kStdGetRef3DPos)(
            cab, center, &x1, &y1, &z1);
        EXPECT_NEAR(x1 - x0, GetRealProp(cab, &zcs::width) / 2 - 0.0145, 1e-12);
        EXPECT_NEAR(y1 - y0, -GetRealProp(cab, &zcs::depth) / 2, 1e-12);
        EXPECT_NEAR(z1, z0, 1e-12);
    }
}

TEST_F(TiskelCabinets, BodiesOfTheCabinetsTheirShelvesAndTheChest)
{
    ResetSceneKit();
    Snapper* e = Elevation(3, 0.187, 0.46);
    Snapper* plan = DravikGetRef0(e);
    SetObjPos(plan, 3, 1);
    ReshapeObj(plan);
    Snapper* cab = Cabinet("BathCabinetGlassDoor", e, 0.9);
    Drop(cab);
    Snapper* chest = Cabinet("MetalChest", e, 0.2);
    auto body = [](Snapper* obj) {
        auto get3D = ObjSlot<intptr_t (*)(Snapper*, int32_t)>(obj, kSlotGet3D);
        return get3D ? static_cast<Obj3D>(get3D(obj, 0)) : Obj3D(0);
    };
    struct Box {
        float lo[3], hi[3];
    };
    auto bounds = [&](Snapper* obj) {
        Box b {};
        const Obj3D o = body(obj);
        EXPECT_NE(o, Obj3D(0));
        if (o) GetPrimBounds3D(o, b.lo, b.hi);
        return b;
    };
    // Between the gables' inner faces, as deep as the section with the door before it, as high
    // as drawn; the shut door and the chest's fronts in front.
    for (int32_t open : {0, 1}) {
        SCOPED_TRACE(open);
        PutProp(cab, &DravikProp::IsOpenL, open);
        const Box b = bounds(cab);
        EXPECT_NEAR(b.lo[0], 3 + 0.021, 1e-5);
        EXPECT_NEAR(b.hi[0] - b.lo[0], 0.439, 1e-5);
        EXPECT_NEAR(b.hi[1] - b.lo[1], 0.187 + (open ? 0.439 : 0.016), 1e-5);
        EXPECT_NEAR(std::fabs(b.hi[2] - b.lo[2]), 0.334, 1e-5);
    }
    const Box c = bounds(chest);
    EXPECT_NEAR(c.lo[0], 3 + 0.021, 1e-5);
    EXPECT_NEAR(c.hi[0] - c.lo[0], 0.439, 1e-5);
    EXPECT_NEAR(c.hi[1] - c.lo[1], 0.187 + 0.016, 1e-5);
    const std::vector<Snapper*> shelves = Shelves(cab);
    ASSERT_EQ(shelves.size(), 2u);
    const Box s = bounds(shelves[0]);
    EXPECT_NEAR(s.hi[0] - s.lo[0], 0.407, 1e-5);
    EXPECT_NEAR(s.hi[1] - s.lo[1], 0.155, 1e-5);
    EXPECT_NEAR(std::fabs(s.hi[2] - s.lo[2]), 0.008, 1e-5);
    EXPECT_EQ(body(shelves[1]), Obj3D(0)) << "the top shelf has no body";
    RemoveSceneKit();
}

TEST_F(TiskelCabinets, ThePicturesOfTheCabinetsShutAndOpen)
{
    constexpr int kW = 900, kH = 320;
    constexpr double kScale = 200;
    MemCanvas canvas(kW, kH);
    const char* const classes[] = {"BathCabinetGlassDoor", "BathCabinetGlassDDoor",
                                   "BathWashCabinet", "MetalChest"};
    for (int open = 0; open < 2; ++open)
        for (int i = 0; i < 4; ++i) {
            Snapper* cab =
                Make(static_cast<SnapperClass*>(GetClass(kSeries, classes[i])), 0, 0, 0, 4);
            ASSERT_NE(cab, nullptr) << classes[i];
            DravikTiskelPutChromeFrame(cab);
            DravikQ5PutStdColor(cab, &DravikProp::DravikColor, i == 3 ? "Chrome" : "MilkGlass");
            PutProp(cab, &DravikProp::IsOpenL, open);
            PutProp(cab, &DravikProp::IsOpenR, open);
            ReshapeObj(cab);
            const double x = (i * kW / 4 + 8) / kScale, y = (open * kH / 2 + 10) / kScale;
            DrawGraph(canvas.px, GetObjGraph(cab), MakePoint(0, 0), MakePoint(x, y), 0, kScale, 2,
                      -1);
        }
    const harness::Capture capture = SavePicture(canvas, "cabinets25d");
    ASSERT_EQ(capture.width, kW) << "not saved";
    // Every cabinet in its cell, and each open one drawn otherwise than shut.
    for (int i = 0; i < 4; ++i) {
        int inked[2] = {0, 0}, differ = 0;
        for (int y = 0; y < kH / 2; ++y)
            for (int x = i * kW / 4; x < (i + 1) * kW / 4; ++x) {
                const uint32_t shut = capture.pixels[size_t(y) * kW + size_t(x)],
                               open = capture.pixels[size_t(y + kH / 2) * kW + size_t(x)];
                inked[0] += shut != 0xFFFFFF;
                inked[1] += open != 0xFFFFFF;
                differ += shut != open;
            }
        EXPECT_GT(inked[0], 800) << classes[i];
        EXPECT_GT(inked[1], 800) << classes[i];
        if (i < 3) {
            EXPECT_GT(differ, 150) << classes[i] << ": the open doors look shut";
        } else {
            EXPECT_EQ(differ, 0) << "the chest has no doors to open";
        }
    }
}

}  // namespace
