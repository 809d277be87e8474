// The logo: drawn at width / 5.4, its selection frame and the vertical variant's bands, its
// emblem and letters inside their given extents, its picture (strokes and emblem filled, the
// counters and shelves empty; kept as artifacts/logo/logo.bmp), the double click as one undo
// step each, a loaded logo without its selection frame, and the toolbox shape at a fifth.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/objpicture.h"
#include "std/common/background/logo.h"
#include "std/common/classes.h"
#include "std/common/classkit.h"
#include "std/common/stdcommon.h"
#include "std/common/stdsyms.h"
#include "tests/support/curdrawing_fixture.h"
#include "tests/support/dib_pixels.h"

namespace {

// These tests draw the logo in three ways: as bare graphs from the Build functions, as a rendered
// bitmap, and as an object placed in the current drawing and driven through its class slots. All
// lengths scale from a graphic 5.4 wide, 1.3 high with its frame and centred on the origin. The
// fixture registers the classes before looking up the logo's class, which the object tests need
// for placing. Graphs handed out by the Build functions and the toolbox slot are deleted by the
// test, while those read from a placed object are left to it.
constexpr double kTol = 1e-6;

// Walks the sibling links from the collection's first child, so the vector keeps the child order
// that the index checks below depend on. The cast is unchecked: pass a collection only.
std::vector<Graph*> Children(Graph* collection)
{
    std::vector<Graph*> nodes;
    for (Graph* n = static_cast<GCollection*>(collection)->first; n; n = n->next)
        nodes.push_back(n);
    return nodes;
}

class Logo : public CurDrawingTest {
protected:
    // The lookup of the class has to come last, after the package and its classes are registered.
    // Reports made during this setup are dropped, so they don't count against a test.
    void SetUp() override
    {
        CurDrawingTest::SetUp();
        PutRSPkg("", nullptr);
        PutRSPkg("ZR", "");
        InitClassLayer();
        RegisterCustomSymbols();
        InitStdCommon();
        RegisterStdCommonClasses();
        klass_ = static_cast<SnapperClass*>(GetClass("StdCommon", "OstravendLogo"));
        Reports().clear();
    }
    // The width is set after placing, so the object must be reshaped before its graph is looked
    // at. The left edge then lies at x = 0, not the centre.
    Snapper* Placed(double width)
    {
        Snapper* obj = Place(klass_, 0, 0);
        PutRealProp(obj, &zcs::width, width);
        ReshapeObj(obj);
        return obj;
    }
    SnapperClass* klass_ = nullptr;
};

TEST_F(Logo, DrawnAtWidthOver54WithItsFrames)
{
    ASSERT_NE(klass_, nullptr);
    // The level pick shape scales with the width: at 2.7 the scale is 2.7 / 5.4 = 0.5, giving y =
    // -0.65 * 0.5 = -0.325 and height 0.65. The vertical one stays at -0.05 and 0.2 for both
    // widths tried, 2.7 and 10.8, and shows no selection frame even when active.
    struct Case {
        double w;
        int32_t active, vertical;
        double scale;
        int frames;           // the selection frame rectangles
        double pickY, pickH;  // the pick shape
    };
    const Case cases[] = {
        {5.4, 0, 0, 1, 0, -0.65, 1.3},
        {2.7, 1, 0, 0.5, 1, -0.325, 0.65},
        {2.7, 1, 1, 0.5, 0, -0.05, 0.2},
        {10.8, 0, 1, 2, 0, -0.05, 0.2},
    };
    for (const Case& c : cases) {
        Graph* graph = BuildLogoGraph(c.w, c.active, c.vertical);
        const std::vector<Graph*> nodes = Children(graph);
        ASSERT_FALSE(nodes.empty());
        EXPECT_NEAR(GetGraphScale(nodes[0]), c.scale, kTol) << c.w;
        int frames = 0;
        // The selection frame is recognised by kind and height, not by its place among the
        // children. At width 2.7 the height sought is 2.7 * 1.3 / 5.4 = 0.65.
        for (Graph* n : nodes)
            if (n->kind == kGPolygon &&
                std::fabs(GetGraphBounds(n).height - c.w * 1.3 / 5.4) < kTol)
                frames++;
        EXPECT_EQ(frames, c.frames) << c.w << " " << c.active << c.vertical;
        // The vertical variant: the band, its coloured start and a bar per letter.
        EXPECT_EQ(nodes.size(), c.vertical ? 4u : 1u + c.frames) << c.w;
        if (c.vertical) {
            EXPECT_EQ(Children(nodes[3]).size(), 9u);
        }
        DeleteGraph(graph);
        Graph* pick = BuildLogoFrame(c.w, c.active, c.vertical);
        const RectValue r = GetGraphBounds(pick);
        EXPECT_NEAR(r.width, c.w, kTol);
        EXPECT_NEAR(r.y, c.pickY, kTol);
        EXPECT_NEAR(r.height, c.pickH, kTol);
        DeleteGraph(pick);
    }
}

TEST_F(Logo, TheEmblemAndTheLettersLieInsideTheirExtents)
{
    // Unscaled, the graphic spans half of 5.4 to either side, hence 2.7. The emblem's circle
    // reaches left to -2.11 - 0.585 = -2.695, just inside that edge.
    Graph* graphic = BuildLogoGraphic(0);
    const RectValue all = GetGraphBounds(graphic);
    EXPECT_GE(all.x, -2.7 - kTol);
    EXPECT_LE(all.x + all.width, 2.7 + kTol);
    EXPECT_GE(all.y, -0.585 - kTol);
    EXPECT_LE(all.y + all.height, 0.585 + kTol);
    const std::vector<Graph*> parts = Children(graphic);
    ASSERT_EQ(parts.size(), 2u);
    // The emblem: inside the circle of 0.585 about (-2.11, 0).
    const RectValue e = GetGraphBounds(parts[0]);
    EXPECT_GE(e.x, -2.11 - 0.585 - kTol);
    EXPECT_LE(e.x + e.width, -2.11 + 0.585 + kTol);
    EXPECT_GE(e.y, -0.585 - kTol);
    // The letters: nine, each with a gid of its own, all 0.635 high from -0.317.
    const std::vector<Graph*> letters = Children(parts[1]);
    ASSERT_EQ(letters.size(), 9u);
    // The ids are compared pairwise, so two letters sharing one graph id would show up here. The
    // heights get a coarser tolerance than kTol because the extents are given to three decimals.
    for (size_t i = 0; i < letters.size(); i++) {
        for (size_t j = 0; j < i; j++) EXPECT_NE(letters[i]->id, letters[j]->id);
        const RectValue b =
            GetGraphBoundsAt(letters[i], MakePoint(0, 0), MakePoint(-0.06, 0), 0, 1);
        EXPECT_NEAR(b.y, -0.317, 1e-3) << i;
        EXPECT_NEAR(b.height, 0.635, 1e-3) << i;
    }
    DeleteGraph(graphic);
}

// The logo as the drawing shows it: strokes and the emblem filled, counters and shelves empty.
TEST_F(Logo, ItsPictureShowsStrokesFilledAndCountersEmpty)
{
    // At width 5.4 the scale is 1, so the probe points below can use the graphic's own measures,
    // moved right by 2.7 because the logo starts at x = 0.
    Snapper* logo = Placed(5.4);
    HashSet* set = NewHash(4);
    PutHashSet(set, reinterpret_cast<intptr_t>(logo));
    constexpr double n = 20;
    DibHandle dib = RenderObjectsAtScale(set, 0, -0.65, 5.4f, 1.3f, n);
    DeleteHash(set);
    ASSERT_NE(dib, nullptr);
    std::filesystem::create_directories("artifacts/logo");
    // Saved before the probes run, so the picture is there to look at when one of them fails.
    EXPECT_EQ(ZrSaveDIB(dib, "artifacts/logo/logo.bmp"), 1);
    // Pixels per metre of drawing at 1:20. With 96 pixels to the inch this is 96 / 0.0254 / 20,
    // about 189, so the picture is roughly 1020 pixels wide.
    const double ppm = PixWindowLogPixelsX(GetViewPixWin(GetCurView())) / 0.0254 / n;
    // The rendered area begins at y = -0.65, so that much is added to get a row from the top. The
    // mask drops the byte above the three colour bytes.
    auto colour = [&](double x, double y) {
        return DibPixel(dib, int(x * ppm), int((y + 0.65) * ppm)) & 0xFFFFFFu;
    };
    // The letter slots join without gaps: a place plus its slot gives the next place, as -1.1 +
    // 0.37 = -0.73. The last ends at 2.305 + 0.455 - 0.06 = 2.7, the right edge. Changing one slot
    // therefore moves all the places after it.
    const double slots[] = {0.37, 0.335, 0.52, 0.375, 0.455, 0.33, 0.508, 0.512, 0.455};
    const double widths[] = {0.34, 0.3, 0.42, 0.33, 0.41, 0.32, 0.31, 0.42, 0.39};
    const double places[] = {-1.1, -0.73, -0.395, 0.125, 0.5, 0.955, 1.285, 1.793, 2.305};
    // A point of a letter in its own terms: from its left edge, from its top.
    auto at = [&](int letter, double dx, double dy) {
        return PointValue {2.7 - 0.06 + places[letter] + (slots[letter] - widths[letter]) / 2 + dx,
                           0.0305 - 0.3475 + dy};
    };
    // Black and white read the same with red and blue exchanged. The rose does not, so the emblem
    // probe also checks the channel order.
    constexpr unsigned kInk = 0x000000, kPaper = 0xFFFFFF, kRose = 0xD49797;
    const double mid = 0.3175;
    struct Probe {
        const char* what;
        PointValue p;
        unsigned colour;
    };
    // Filled and empty points are paired, so neither a letter filled solid nor one left blank can
    // pass. The last probe at 5.39 lies just right of the D, which ends at about 5.368.
    const Probe probes[] = {
        {"emblem disc", {2.7 - 2.11, 0.4}, kRose},
        {"emblem middle shelf", {2.7 - 2.11, 0}, kPaper},
        {"emblem upper shelf", {2.7 - 2.11 + 0.1, -0.26}, kPaper},
        {"O left side", at(0, 0.06, mid), kInk},
        {"O counter", at(0, 0.17, mid), kPaper},
        {"S top bar", at(1, 0.15, 0.06), kInk},
        {"T bar", at(2, 0.05, 0.06), kInk},
        {"T stem", at(2, 0.21, 0.4), kInk},
        {"T beside its stem", at(2, 0.05, 0.4), kPaper},
        {"R stem", at(3, 0.06, 0.4), kInk},
        {"R bowl's counter", at(3, 0.155, 0.17), kPaper},
        {"A left foot", at(4, 0.06, 0.6), kInk},
        {"A between its feet", at(4, 0.205, 0.6), kPaper},
        {"V left arm", at(5, 0.06, 0.05), kInk},
        {"V between its arms", at(5, 0.16, 0.03), kPaper},
        {"E middle bar", at(6, 0.15, mid), kInk},
        {"E between bars", at(6, 0.25, 0.19), kPaper},
        {"N left stem", at(7, 0.06, mid), kInk},
        {"N right stem", at(7, 0.36, mid), kInk},
        {"D stem", at(8, 0.06, mid), kInk},
        {"D counter", at(8, 0.2, mid), kPaper},
        {"past the word", {5.39, 0}, kPaper},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(colour(probe.p.x, probe.p.y), probe.colour) << probe.what;
    ZrFreeDIB(dib);
}

TEST_F(Logo, ADoubleClickTurnsItUprightInOneUndoStep)
{
    Snapper* logo = Placed(5.4);
    // Closes the step that placed the logo, so that the count taken next grows by the two double
    // clicks alone.
    CommitUndoStep();
    const size_t before = GetUndoList().size();
    auto click2 = ObjSlot<void (*)(Snapper*, PointValue)>(logo, kStdClick2);
    click2(logo, MakePoint(1, 0));
    CommitUndoStep();
    EXPECT_EQ(GetPropOrNil(logo, &StdCommonProp::OstravendLogoVertical), 1);
    click2(logo, MakePoint(1, 0));
    CommitUndoStep();
    EXPECT_EQ(GetPropOrNil(logo, &StdCommonProp::OstravendLogoVertical), 0);
    EXPECT_EQ(GetUndoList().size(), before + 2);
    Undo();
    // The logo is looked up again by its class, so the checks don't depend on the old pointer
    // after Undo. Taking back the second click must leave it upright.
    Snapper* back = nullptr;
    for (ViewEntry* e = GetCurView()->objects->next; e; e = e->next)
        if (e->link->obj->klass == klass_) back = e->link->obj;
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(GetPropOrNil(back, &StdCommonProp::OstravendLogoVertical), 1);
    // An upright logo's frame is 0.2 high and a level one of this width 1.3, so this shows that
    // Undo restored the shape along with the property.
    EXPECT_NEAR(GetGraphBounds(GetObjGraph2(back)).height, 0.2, kTol);
}

TEST_F(Logo, ALoadedLogoHasNoSelectionFrame)
{
    Snapper* logo = Placed(2.7);
    // The property alone doesn't redraw the logo; after the reshape its graph holds the graphic
    // and the selection frame, two children.
    PutProp(logo, &StdCommonProp::OstravendLogoActive, 1);
    ReshapeObj(logo);
    ASSERT_EQ(Children(GetObjGraph(logo)).size(), 2u);
    // No reshape follows this call, so the loaded slot itself has to clear the flag and rebuild
    // the graph without the frame.
    ObjSlot<void (*)(Snapper*)>(logo, kStdLoaded)(logo);
    EXPECT_EQ(GetPropOrNil(logo, &StdCommonProp::OstravendLogoActive), 0);
    EXPECT_EQ(Children(GetObjGraph(logo)).size(), 1u);
    Graph* shape = ObjSlot<Graph* (*)(Snapper*)>(logo, kStdToolboxShape)(logo);
    ASSERT_NE(shape, nullptr);
    // The toolbox scale is 0.2 of the graphic itself, independent of this logo's own scale of 2.7
    // / 5.4 = 0.5.
    EXPECT_NEAR(GetGraphScale(shape), 0.2, kTol);
    DeleteGraph(shape);
    // Stretched within 0.1 to 50 in steps of 0.1.
    EXPECT_NEAR(GetRealPropOrZero(logo, &zcs::maxWidth), 50, kTol);
    EXPECT_NEAR(GetRealPropOrZero(logo, &zcs::stepWidth), 0.1, kTol);
}

}  // namespace
