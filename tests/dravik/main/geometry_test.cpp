// The shared 2.5D builders: carcasses, doors, handles, drawer fronts and the hanger. Every
// builder's tree is written to artifacts/dravik-geometry.txt, which geometry.py compares with the
// values it computes from the formulas; here the counts, orders and rules a user sees, the
// context at rest after every call, and a picture of the cabinets at two zooms against its
// reference.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/geometry/hanger.h"
#include "dravik/main/geometry/wheel.h"
#include "dravik/main/symbols.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/gpath.h"
#include "tests/dravik/main/geometry_fixture.h"
#include "tests/dravik/main/graph_dump.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;

const rgb kBeech = MakeRgb(222, 184, 135);
const rgb kDark = MakeRgb(60, 62, 66);
const rgb kLight = MakeRgb(236, 216, 172);
const rgb kWhite = MakeRgb(250, 250, 250);
// A colour kind rather than an rgb triple, so the builder receives a marker where the other
// constants give it fixed components.
const rgb kDefault = MakeRgbKind(RgbKindDefault);

// The graph is built through a callable rather than stored, because builders use the projection
// context and the standard colours that the fixture's SetUp puts in place. A graph made while the
// table is filled could come before that.
struct Case {
    const char* name;
    std::function<Graph*()> build;
};

// Every case geometry.py knows, by its name there.
const std::vector<Case>& Cases()
{
    // Filled once, on the first call, and handed out by reference. The name is written as the
    // header of the case's dump, so changing it here also changes what geometry.py finds.
    static const std::vector<Case> cases = {
        {"carcass-plain",
         [] {
             return DravikNewCabinetBodyGraph(0, 0, 0, 0.8, 0.5, 1.2, 0.016, 0, 0, 0, 0, 0, kBeech,
                                              kBeech, kDefault);
         }},
        {"carcass-full",
         [] {
             // The one carcass case whose first three arguments are not zero, so an offset dropped
             // anywhere in the builder changes its dump while the other two carcasses stay the
             // same.
             return DravikNewCabinetBodyGraph(0.1, 0.02, 0.03, 0.6, 0.4, 0.768, 0.016, 1, 1, 0, 1,
                                              3, kWhite, kDark, kLight);
         }},
        {"carcass-pointed",
         [] {
             return DravikNewCabinetBodyGraph(0, 0, 0, 0.8, 0.4, 1.0, 0.016, 1, 0, 1, 0, 2, kBeech,
                                              kBeech, kDefault);
         }},
        {"door-solid", [] { return DravikNewDoorGraph(0.6, 0.8, 0, 0.4, 0, 3, 1, 0, 0, kBeech); }},
        {"door-solid-inset-bar",
         [] { return DravikNewDoorGraph(0.6, 0.8, 0.1, 0.4, 0.02, 15, 0, 0, 1, kDark); }},
        {"door-solid-open",
         [] { return DravikNewDoorGraph(0.6, 0.8, 0, 0.4, 0, 4, 0, 1, 1, kBeech); }},
        {"door-glass",
         [] { return DravikNewGlassDoorGraph(0.5, 1.2, 0, 0.35, 0, 0.016, 1, 1, 0, kLight); }},
        {"door-glass-17-left",
         [] { return DravikNewGlassDoorGraph(0.5, 0.4, 0, 0.35, 0, 0.016, 17, 1, 0, kLight); }},
        {"door-glass-17-right",
         [] { return DravikNewGlassDoorGraph(0.5, 0.4, 0, 0.35, 0, 0.016, 17, 0, 0, kLight); }},
        {"door-glass-open",
         [] { return DravikNewGlassDoorGraph(0.5, 1.2, 0, 0.35, 0, 0.016, 2, 0, 1, kLight); }},
        {"door-double-tall",
         [] { return DravikNewDoubleDoorGraph(0.8, 1.6, 0, 0.5, 0, 0.016, 6, 0, 0, 0, kBeech); }},
        {"door-double-bar-inset",
         [] { return DravikNewDoubleDoorGraph(0.8, 0.7, 0, 0.5, 0, 0.016, 15, 0, 0, 1, kDark); }},
        {"door-double-16-open-left",
         [] { return DravikNewDoubleDoorGraph(0.8, 1.0, 0, 0.5, 0, 0.016, 16, 0, 1, 0, kBeech); }},
        {"door-double-knobs-open-both",
         [] { return DravikNewDoubleDoorGraph(0.8, 1.0, 0, 0.5, 0, 0.016, 3, 1, 1, 0, kBeech); }},
        {"door-double-glass-17",
         [] {
             return DravikNewDoubleGlassDoorGraph(0.8, 1.2, 0, 0.35, 0, 0.016, 17, 0, 0, kLight);
         }},
        {"door-double-glass-open-right",
         [] {
             return DravikNewDoubleGlassDoorGraph(0.8, 0.4, 0, 0.35, 0, 0.016, 2, 1, 0, kLight);
         }},
        {"door-sliding",
         [] {
             return DravikNewSlidingGlassDoorsGraph(1.2, 0.8, 0, 0.4, 0, 0.016, 13, 0, 0, kDark);
         }},
        {"door-sliding-both",
         [] {
             return DravikNewSlidingGlassDoorsGraph(1.2, 0.8, 0, 0.4, 0, 0.016, 13, 1, 1, kLight);
         }},
        {"glass-marks", [] { return DravikNewGlassMarksGraph(0.2, 0.4, 0.3, 13); }},
        {"knob", [] { return DravikNewKnobGraph(0.1, 0.4, 0.2, kDark); }},
        {"drawer-pull", [] { return DravikNewDrawerPullGraph(0.3, 0.416, 0.1, kBeech); }},
        {"stem-knob", [] { return DravikNewStemKnobGraph(0.3, 0.416, 0.15); }},
        {"long-bar", [] { return DravikNewLongBarHandleGraph(0.6, 0.3, 0.4, 0.02, kBeech); }},
        {"bar-lying", [] { return DravikNewBarHandleGraph(0.3, 0.4, 0.2, kBeech, 0); }},
        {"bar-vertical", [] { return DravikNewBarHandleGraph(0.3, 0.4, 0.5, kDark, 1); }},
        {"glass-handle", [] { return DravikNewGlassHandleGraph(0.468, 0.366, 0.6, kLight); }},
        {"tall-handle", [] { return DravikNewTallHandleGraph(0.4, 0.516, 0.16, kDark); }},
        {"drawer-front-2",
         [] { return DravikNewDrawerFrontGraph(0.6, 0.3, 0.016, 0.4, 0.016, 1, 2, kBeech); }},
        {"drawer-front-3",
         [] { return DravikNewDrawerFrontGraph(0.6, 0.3, 0.016, 0.4, 0.316, 0, 3, kDark); }},
        {"drawer-front-4",
         [] { return DravikNewDrawerFrontGraph(0.6, 0.3, 0.016, 0.4, 0.016, 1, 4, kLight); }},
        {"drawer-front-7",
         [] { return DravikNewDrawerFrontGraph(0.6, 0.3, 0.016, 0.4, 0.016, 1, 7, kBeech); }},
        {"drawers-0",
         [] {
             // In the drawers cases the number in the name is the sixth argument, and the seventh
             // is the count of drawers. The sizes fit inside a 0.6 by 0.8 carcass with 0.016
             // panels: 0.6 - 2 * 0.016 = 0.568 and 0.8 - 2 * 0.016 = 0.768.
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 0, 1, 0, 0, kBeech);
         }},
        {"drawers-1-layout1",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 1, 3, 1, 0, kBeech);
         }},
        {"drawers-2",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 2, 3, 0, 0, kBeech);
         }},
        {"drawers-3",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 3, 2, 0, 0, kDark);
         }},
        {"drawers-5",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 5, 3, 0, 0, kBeech);
         }},
        {"drawers-6",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 6, 2, 0, 0, kLight);
         }},
        {"drawers-8",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 8, 3, 0, 0, kBeech);
         }},
        {"drawers-9",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 9, 4, 0, 0, kDark);
         }},
        {"drawers-10",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 10, 3, 0, 0,
                                               kBeech);
         }},
        {"drawers-11-layout1",
         [] {
             return DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 11, 2, 1, 0,
                                               kBeech);
         }},
        {"hanger-25d", [] { return DravikNewHanger25DGraph(kDark); }},
        {"hanger-outline", [] { return DravikNewHangerOutlineGraph(); }},
    };
    return cases;
}

// Counts g itself as well as everything below it, so asking for kGCollection includes the root.
// Only collections have a child list, hence the kind check before the cast. g must not be null.
int CountKind(const Graph* g, int kind)
{
    int n = g->kind == kind ? 1 : 0;
    if (g->kind == kGCollection)
        for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
            n += CountKind(c, kind);
    return n;
}

// Direct children in list order. Null and nodes that are no collection give an empty vector, which
// lets the tests nest calls and lets the recursive walks end at leaves. The pointers are borrowed
// from the tree and die with DeleteGraph.
std::vector<const Graph*> Children(const Graph* g)
{
    std::vector<const Graph*> out;
    if (g && g->kind == kGCollection)
        for (const Graph* c = static_cast<const GCollection*>(g)->first; c; c = c->next)
            out.push_back(c);
    return out;
}

// Keeps the order of the children, so comparing with a literal vector checks the sequence of the
// groups as well as their presence. Groups nested deeper do not appear.
std::vector<std::string> ChildIds(const Graph* g)
{
    std::vector<std::string> out;
    for (const Graph* c : Children(g)) out.push_back(GidName(c->id));
    return out;
}

// A door's root is expected to hold exactly one group. Any other count gives null, which Children
// turns into an empty vector, so a door of the wrong shape shows up as a wrong size in the
// caller's check.
const Graph* FrontOf(const Graph* door)
{
    std::vector<const Graph*> top = Children(door);
    return top.size() == 1 ? top[0] : nullptr;
}

using DravikGeometryTest = GeometryTest;

TEST_F(DravikGeometryTest, EveryBuilderLeavesTheContextAtRestAndItsTreeIsWritten)
{
    // An ofstream does not create missing directories, so this has to come before the file is
    // opened. It does nothing when the directory is already there.
    std::filesystem::create_directories(ZR_DRAVIK_ARTIFACTS);
    std::ofstream out(std::string(ZR_DRAVIK_ARTIFACTS) + "/dravik-geometry.txt");
    for (const Case& c : Cases()) {
        Graph* g = c.build();
        ASSERT_NE(g, nullptr) << c.name;
        // Checked after each build rather than once at the end: the context is shared by all
        // builders, so one left shifted would distort the trees that follow, and the message would
        // not name the builder that caused it.
        EXPECT_TRUE(AtRest()) << c.name;
        out << "== " << c.name << "\n" << DumpGraph(g);
        DeleteGraph(g);
    }
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(DravikGeometryTest, APlainCarcassHasItsSevenGroupsAndElevenFaces)
{
    Graph* g = DravikNewCabinetBodyGraph(0, 0, 0, 0.8, 0.5, 1.2, 0.016, 0, 0, 0, 0, 0, kBeech,
                                         kBeech, kDefault);
    // The eleven paths counted below are spread over these seven groups, so the two checks
    // together catch both a missing group and a group that lost a face.
    EXPECT_EQ(ChildIds(g),
              (std::vector<std::string> {"BackSide", "BottomSheet", "RightSheet", "RightEdge",
                                         "LeftSheet", "LeftEdge", "TopSheet"}));
    EXPECT_EQ(CountKind(g, kGPath), 11);
    DeleteGraph(g);
    // Pointed with a top edge: no TopEdge, no Shelf or BottomSheet groups; the top's pointed sheet
    // inside TopSheet.
    g = DravikNewCabinetBodyGraph(0, 0, 0, 0.8, 0.4, 1.0, 0.016, 1, 0, 1, 0, 2, kBeech, kBeech,
                                  kDefault);
    EXPECT_EQ(ChildIds(g),
              (std::vector<std::string> {"BackSide", "-", "RightSheet", "RightEdge", "-", "-",
                                         "LeftSheet", "LeftEdge", "TopSheet"}));
    EXPECT_EQ(CountKind(Children(g).back(), kGPath), 2);
    EXPECT_TRUE(AtRest());
    DeleteGraph(g);
}

TEST_F(DravikGeometryTest, HandleDropsAndOffsetsByDoorType)
{
    // The drop follows the type in four ways here: zero for 0, 18 and 13; a fixed distance from
    // one end, as 0.06 for type 1 and 1.2 - 0.06 = 1.14 for type 4; half the height for 2, 17 and
    // 11, as 1.3 / 2 = 0.65; and single values for 6, 9 and 15.
    struct {
        int type;
        double H, drop;
    } cases[] = {{0, 1.2, 0},    {18, 1.2, 0},   {13, 1.2, 0},    {4, 1.2, 1.14},
                 {1, 1.2, 0.06}, {3, 0.5, 0.06}, {6, 1.5, 0.15},  {9, 1, 0.11},
                 {15, 2, 0.016}, {2, 0.9, 0.45}, {17, 1.3, 0.65}, {11, 0.8, 0.4}};
    for (const auto& c : cases)
        EXPECT_NEAR(DravikGetHandleDrop(c.type, c.H), c.drop, 1e-12) << c.type;
    // The two sides mirror each other: 0.6 - 0.076 = 0.524, so the handle keeps the same distance
    // from whichever edge it is near.
    EXPECT_NEAR(DravikGetHandleOffset(1, 0.6), 0.524, 1e-12);
    EXPECT_NEAR(DravikGetHandleOffset(0, 0.6), 0.076, 1e-12);
}

TEST_F(DravikGeometryTest, AGlassDoorShowsOneMarkUpToFortyCentimetresAndTwoAbove)
{
    // The limit has a tolerance: 1e-11 above 0.4 still counts as 0.4, while 1e-9 above is already
    // taller. Heights that come out of sums therefore do not flip the number of marks through
    // rounding.
    for (auto [H, marks] : {std::pair {0.4, 1}, std::pair {0.4 + 1e-11, 1},
                            std::pair {0.4 + 1e-9, 2}, std::pair {1.2, 2}}) {
        Graph* g = DravikNewGlassDoorGraph(0.5, H, 0, 0.35, 0, 0.016, 1, 1, 0, kLight);
        // The leaf, the marks, the knob.
        EXPECT_EQ(static_cast<int>(Children(FrontOf(g)).size()), 1 + marks + 1) << H;
        // Each mark is made of two vectors, so this confirms that the extra children counted above
        // really are marks: two vectors at 0.4, four at 1.2.
        EXPECT_EQ(CountKind(g, kGVector), 2 * marks) << H;
        DeleteGraph(g);
    }
}

TEST_F(DravikGeometryTest, ATypeSeventeenGlassDoorHasItsHandleOnlyWhenHingedLeft)
{
    // The doors start at x 0.1 instead of 0, so the position check below also notices a handle
    // placed without the door's own offset.
    Graph* left = DravikNewGlassDoorGraph(0.5, 0.4, 0.1, 0.35, 0, 0.016, 17, 1, 0, kLight);
    Graph* right = DravikNewGlassDoorGraph(0.5, 0.4, 0.1, 0.35, 0, 0.016, 17, 0, 0, kLight);
    // Leaf, mark, handle; and leaf, mark.
    ASSERT_EQ(Children(FrontOf(left)).size(), 3u);
    EXPECT_EQ(Children(FrontOf(right)).size(), 2u);
    // The small glass handle, 0.004 wide, centred 0.032 from the right edge: its top face starts
    // at x0 + W - 0.032 - 0.002.
    const Graph* handle = Children(FrontOf(left)).back();
    // The path goes from the handle's single top group to its first group and that group's first
    // face. The size assertion above guarantees that back() is the handle and not a mark.
    const auto* top = static_cast<const GPath*>(Children(Children(FrontOf(handle))[0])[0]);
    // A projected x contains the oblique shift of its depth, here 0.366 = 0.35 of door depth plus
    // the 0.016 panel. Taking that shift off leaves the model's x, expected at 0.1 + 0.5 - 0.034 =
    // 0.566.
    EXPECT_NEAR(top->location.x - kProjectionOblique * 0.366, 0.1 + 0.5 - 0.034, 1e-12);
    DeleteGraph(left);
    DeleteGraph(right);
}

TEST_F(DravikGeometryTest, OpenedLeavesCarryNoHandleOrMark)
{
    Graph* both = DravikNewDoubleDoorGraph(0.8, 1.0, 0, 0.5, 0, 0.016, 3, 1, 1, 0, kBeech);
    // Only the two opened single leaves, each a whole door graph with a box.
    std::vector<const Graph*> front = Children(FrontOf(both));
    ASSERT_EQ(front.size(), 2u);
    for (const Graph* leaf : front) EXPECT_EQ(CountKind(leaf, kGPath), 3);
    DeleteGraph(both);
    Graph* glass = DravikNewGlassDoorGraph(0.5, 1.2, 0, 0.35, 0, 0.016, 2, 0, 1, kLight);
    // With the leaf open only the leaf itself remains: one child and one path, and no vectors
    // although a height of 1.2 would give a closed door two marks.
    EXPECT_EQ(Children(FrontOf(glass)).size(), 1u);
    EXPECT_EQ(CountKind(glass, kGPath), 1);
    EXPECT_EQ(CountKind(glass, kGVector), 0);
    DeleteGraph(glass);
}

TEST_F(DravikGeometryTest, SlidingPanesKeepTheDefaultFill)
{
    Graph* g = DravikNewSlidingGlassDoorsGraph(1.2, 0.8, 0, 0.4, 0, 0.016, 13, 1, 1, kLight);
    int panes = 0;
    // A std::function and not auto, because the lambda calls itself and needs a declared type to
    // capture by reference.
    std::function<void(const Graph*)> walk = [&](const Graph* n) {
        if (n->kind == kGPath) {
            // kLight is passed to the builder, yet the panes must report the kind None: the colour
            // argument does not reach their fill.
            EXPECT_EQ(static_cast<const GPath*>(n)->fillColor, MakeRgbKind(RgbKindNone));
            ++panes;
        }
        for (const Graph* c : Children(n)) walk(c);
    };
    walk(g);
    // Every path in the tree is counted, so two also means that nothing besides the two panes is
    // drawn as a path. It further proves that the walk met the faces whose fill it checks.
    EXPECT_EQ(panes, 2);
    // Leaf and marks of each pane, side by side in Front.
    EXPECT_EQ(Children(FrontOf(g)).size(), 4u);
    DeleteGraph(g);
}

TEST_F(DravikGeometryTest, OverlayDrawersStartAboveThePlainOnes)
{
    // H = 0.768, n = 3: overlay fronts (H + 0.032) / 3 high from z0 - 0.016, plain ones 0.256.
    Graph* overlay =
        DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 2, 3, 0, 0, kBeech);
    Graph* plain = DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, 0, 3, 0, 0, kBeech);
    // The second child of the first drawer. Ends of path elements are relative to the path's
    // location, which is why the height can be read straight from an end's y below.
    const auto* firstLeft = static_cast<const GPath*>(Children(Children(overlay)[0])[1]);
    // The left face of the top drawer, located at its outer corner (0, 0.4, 0).
    EXPECT_NEAR(firstLeft->location.y, kProjectionOblique * 0.4, 1e-12);
    // With the numbers put in, 0.8 / 3 is about 0.2667 against 0.768 / 3 = 0.256 for a plain
    // front. The extra 0.032 is the two 0.016 panels that an overlay column covers.
    EXPECT_NEAR(firstLeft->elems[1].end.y, (0.768 + 0.032) / 3, 1e-12);
    const auto* plainFront = static_cast<const GPath*>(Children(plain)[0]);
    // The plain column starts at its own 0.016, while the overlay one above starts at 0.016 -
    // 0.016 = 0. Both carry the same oblique shift for depth 0.4.
    EXPECT_NEAR(plainFront->location.y, 0.016 + kProjectionOblique * 0.4, 1e-12);
    EXPECT_NEAR(plainFront->elems[2].end.y, 0.256, 1e-12);
    // Only the top drawer of an overlay column has a top face: three faces, then two and two.
    EXPECT_EQ(CountKind(Children(overlay)[0], kGPath), 4);  // with the panel
    EXPECT_EQ(CountKind(Children(overlay)[2], kGPath), 3);
    DeleteGraph(overlay);
    DeleteGraph(plain);
}

TEST_F(DravikGeometryTest, TheStemKnobIsOutlinedByChromeWhateverItsFront)
{
    Graph* g = DravikNewStemKnobGraph(0.3, 0.4, 0.2);
    // The builder takes no colour, so the expected one is looked up by name. Asserting its value
    // first separates a changed or unopened colour table from a fault in the knob.
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    ASSERT_EQ(chrome, MakeRgb(196, 198, 204));
    std::function<void(const Graph*)> walk = [&](const Graph* n) {
        if (n->kind == kGPath) {
            EXPECT_EQ(static_cast<const GPath*>(n)->lineColor,
                      GetIndexColor(DravikContrast(chrome)));
            EXPECT_EQ(static_cast<const GPath*>(n)->fillColor, chrome);
        }
        for (const Graph* c : Children(n)) walk(c);
    };
    walk(g);
    // The walk alone would pass on a tree without any path, so the count is what gives its checks
    // weight.
    EXPECT_EQ(CountKind(g, kGPath), 6);
    DeleteGraph(g);
}

TEST_F(DravikGeometryTest, TheHangerInTheViewIsFifteenFacesOfOneColour)
{
    const rgb colour = MakeRgb(60, 62, 66);
    Graph* g = DravikNewHangerGraph(1, colour);
    EXPECT_EQ(Children(g).size(), 5u);
    EXPECT_EQ(CountKind(g, kGPath), 15);
    std::function<void(const Graph*)> walk = [&](const Graph* n) {
        if (n->kind == kGPath) {
            EXPECT_EQ(static_cast<const GPath*>(n)->fillColor, colour);
            // Only the low 24 bits are compared; whatever the top byte holds is left out of the
            // check.
            EXPECT_EQ(static_cast<const GPath*>(n)->lineType & 0xffffff, 4u);
        }
        for (const Graph* c : Children(n)) walk(c);
    };
    walk(g);
    EXPECT_TRUE(AtRest());
    DeleteGraph(g);
}

TEST_F(DravikGeometryTest, TheHangerOutlineHooksOverTheRailAndItsBandIsOneFilledNode)
{
    Graph* outline = DravikNewHangerOutlineGraph();
    // The path belongs to outline and is used again for the band's centre line, so outline must
    // stay alive until the end of the test.
    const auto* hanger = static_cast<const GPath*>(FindGraphById(outline, &gd::GPath2));
    ASSERT_NE(hanger, nullptr);
    EXPECT_EQ(hanger->filled, 0);
    // The hook's arc leaves (0.019, 0.019) towards negative v and passes over the origin.
    ASSERT_EQ(hanger->elems[2].type, kGPathArc);
    EXPECT_NEAR(hanger->elems[2].startDir, 3 * kPi / 2, 1e-9);
    // The returned sequence is the caller's to delete. Its points lie on the curve and only they
    // are examined, so the step has to put a point on the hook's highest place for the 1e-9
    // tolerance to hold.
    pseq* points = GetGPathOutline(hanger, PointValue {0, 0}, 0, 1, kPi / 36);
    // y grows downwards here, so the top is the smallest y. The start value only has to lie below
    // everything in the hanger.
    double top = 1;
    for (int i = points->first; i <= points->last; ++i)
        top = std::min(top, static_cast<const PointValue*>(points->cells[i])->y);
    DeletePointSeq(points);
    EXPECT_NEAR(top, 0, 1e-9);
    Graph* band = DravikNewHangerGraph(0, MakeRgb(196, 198, 204));
    std::vector<const Graph*> nodes = Children(band);
    ASSERT_EQ(nodes.size(), 1u);
    const auto* path = static_cast<const GPath*>(nodes[0]);
    EXPECT_EQ(path->filled, 1);
    EXPECT_EQ(path->fillColor, MakeRgb(196, 198, 204));
    // The band's corners lie half its width from the outline's polyline, the mitres of its turns
    // a little farther.
    pseq* centre = GetGPathOutline(hanger, PointValue {0, 0}, 0, 1, kPi / 18);
    // Shortest distance from q to the polyline, taken over its segments. The loop stops one short
    // of last because each step also reads the next point.
    auto distance = [&](PointValue q) {
        double best = 1;
        for (int i = centre->first; i < centre->last; ++i) {
            auto a = *static_cast<const PointValue*>(centre->cells[i]);
            auto b = *static_cast<const PointValue*>(centre->cells[i + 1]);
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            // t is where q's foot falls along the segment, 0 at a and 1 at b. Two equal points
            // have no direction, so t stays 0 and a division by zero is avoided.
            double t = len2 > 0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0;
            // Keeps the foot on the segment. From (0,0) to (2,0), the point (3,1) gives t = 6 / 4
            // = 1.5, clamped to 1, and the distance to the end is the square root of 2.
            t = std::clamp(t, 0.0, 1.0);
            best = std::min(best, std::hypot(a.x + t * dx - q.x, a.y + t * dy - q.y));
        }
        return best;
    };
    int corners = 0;
    for (int i = 0; i < path->count; ++i) {
        const double d = distance(path->elems[i].end);
        EXPECT_GE(d, 0.0035 - 1e-9) << i;
        EXPECT_LE(d, 0.0035 * 1.5) << i;
        // Gentle turns count as exact: a 10 degree mitre lies 0.0035 / cos 5° = 0.003513 away,
        // inside the 2e-5. A right angle gives 0.00495, which only the upper bound of 0.00525
        // admits. More than half the corners must be of the exact sort.
        corners += std::fabs(d - 0.0035) < 2e-5 ? 1 : 0;
    }
    EXPECT_GT(corners, path->count / 2);
    DeletePointSeq(centre);
    DeleteGraph(band);
    DeleteGraph(outline);
}

TEST_F(DravikGeometryTest, WheelSymbolsByType)
{
    // A scale of 0 means that the scale is not checked, as for types 4 and 9. With foot 0, type 1
    // gives an empty tree while type 6 still gives one node.
    struct {
        int type, foot;
        size_t top;  // nodes under the root
        double scale;
    } cases[] = {{1, 1, 2, 3},    {1, 0, 0, 0},   {2, 1, 1, 2}, {3, 1, 1, 1.8},
                 {5, 1, 2, 1.15}, {6, 0, 1, 1.8}, {4, 1, 1, 0}, {9, 1, 1, 0}};
    for (const auto& c : cases) {
        Graph* g = DravikWheelGraph(c.type, c.foot);
        std::vector<const Graph*> top = Children(g);
        EXPECT_EQ(top.size(), c.top) << c.type;
        if (c.scale > 0 && !top.empty()) {
            // Has to be an assertion, since the next line casts to a collection to read its scale.
            ASSERT_EQ(top[0]->kind, kGCollection) << c.type;
            EXPECT_DOUBLE_EQ(static_cast<const GCollection*>(top[0])->scale, c.scale) << c.type;
        }
        DeleteGraph(g);
    }
    // Type 5: the half without bar at -0.072, the one with its bar at 0.048.
    Graph* g = DravikWheelGraph(5, 1);
    std::vector<const Graph*> halves = Children(g);
    EXPECT_DOUBLE_EQ(static_cast<const GCollection*>(halves[0])->position.x, -0.072);
    EXPECT_DOUBLE_EQ(static_cast<const GCollection*>(halves[1])->position.x, 0.048);
    EXPECT_EQ(CountKind(halves[0], kGPolygon), 0);
    EXPECT_EQ(CountKind(halves[1], kGPolygon), 1);
    DeleteGraph(g);
}

// ---- the picture ----

// A cabinet of each door kind and of each drawer style, side by side, 1.0 m apart.
Graph* Showroom()
{
    Graph* root = NewGraph();
    int slot = 0;
    // Slots fill rows of eight, so slot 9 lands at (1.0, 1.6). Every front goes into the same
    // shifted group as its carcass and can therefore be built at the origin.
    auto cabinet = [&](Graph* front, double H) {
        Graph* at = AddSubGraphScaled(root, (slot % 8) * 1.0, (slot / 8) * 1.6, 0, 1, &gd::None);
        ++slot;
        AppendGraph(at, DravikNewCabinetBodyGraph(0, 0, 0, 0.6, 0.4, H, 0.016, 1, 0, 0, 0, 1,
                                                  kBeech, kBeech, kDefault));
        AppendGraph(at, front);
    };
    cabinet(DravikNewDoorGraph(0.6, 1.0, 0, 0.4, 0, 3, 1, 0, 0, kBeech), 1.0);
    cabinet(DravikNewGlassDoorGraph(0.6, 1.0, 0, 0.4, 0, 0.016, 17, 1, 0, kLight), 1.0);
    cabinet(DravikNewDoubleDoorGraph(0.6, 1.0, 0, 0.4, 0, 0.016, 6, 0, 1, 0, kDark), 1.0);
    cabinet(DravikNewDoubleGlassDoorGraph(0.6, 1.0, 0, 0.4, 0, 0.016, 1, 0, 0, kLight), 1.0);
    cabinet(DravikNewSlidingGlassDoorsGraph(0.6, 1.0, 0, 0.4, 0, 0.016, 13, 1, 0, kDark), 1.0);
    // The eleven styles take slots 5 to 15 and complete the second row. Odd styles use the other
    // layout, and styles 0, 3, 6 and 9 come out dark, so neighbours differ in the picture.
    for (int style = 0; style <= 10; ++style)
        cabinet(DravikNewDrawerFrontsGraph(0.568, 0.768, 0.016, 0.4, 0.016, style, 3, style % 2, 0,
                                           style % 3 ? kBeech : kDark),
                0.8);
    return root;
}

// Pictures kept as text: "runs <w> <h>", then one line per run of equal pixels, "<rrggbb> <n>".
std::vector<uint32_t> ReadRuns(const std::string& path, int* w, int* h)
{
    std::ifstream in(path);
    std::string magic;
    // When the file cannot be opened, w and h keep the caller's values. The test starts them at 0,
    // so its size assertions then stop it with the path of the picture to look at.
    if (!(in >> magic >> *w >> *h) || magic != "runs") return {};
    std::vector<uint32_t> pixels;
    std::string colour;
    size_t n = 0;
    while (in >> colour >> n) pixels.insert(pixels.end(), n, std::stoul(colour, nullptr, 16));
    if (pixels.size() != static_cast<size_t>(*w) * *h) return {};
    return pixels;
}

// The counterpart of ReadRuns. The white, white, black row becomes "ffffff 2" and "000000 1". Runs
// ignore row ends, so a white stretch may continue over several rows in one line.
void WriteRuns(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h)
{
    std::ofstream out(path);
    out << "runs " << w << " " << h << "\n";
    for (size_t i = 0; i < pixels.size();) {
        size_t j = i;
        while (j < pixels.size() && pixels[j] == pixels[i]) ++j;
        // Large enough for the widest line: eight hex digits, a space, twenty digits of count, the
        // newline and the terminator make 31.
        char line[32];
        std::snprintf(line, sizeof line, "%06x %zu\n", pixels[i], j - i);
        out << line;
        i = j;
    }
}

// The largest difference in any one channel, not their sum: ff0000 against f01000 differs by 15,
// 16 and 0, which gives 16. The top byte is ignored.
int Distance(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
    return d;
}

TEST_F(DravikGeometryTest, TheCabinetsLookAsTheirReferenceAtTwoZooms)
{
    constexpr int kW = 660, kH = 250;
    MemCanvas canvas(kW, kH * 2);
    Graph* g = Showroom();
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0.2, 0.2}, 0, 80, 2, -1);
    // Both zooms share one canvas. Adding kH / 40 = 6.25 to y moves this drawing down by 6.25 * 40
    // = 250 pixels, into the lower half. The margins agree too: 0.2 * 80 and 0.4 * 40 are both 16
    // pixels.
    DrawGraph(canvas.px, g, PointValue {0, 0}, PointValue {0.4, 0.4 + kH / 40.0}, 0, 40, 2, -1);
    DeleteGraph(g);
    std::vector<uint32_t> shot = canvas.Snapshot();
    // Clears the top byte, because the comparisons below test for white as exactly 0xFFFFFF.
    for (uint32_t& p : shot) p &= 0xFFFFFF;
    const std::string artifacts = ZR_DRAVIK_ARTIFACTS;
    std::filesystem::create_directories(artifacts);
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH * 2;
    capture.pixels.assign(shot.begin(), shot.end());
    EXPECT_TRUE(harness::SaveShot(capture, artifacts + "/dravik-cabinets.bmp"));
    // Both files are written before anything is compared, so a failing or first run still leaves
    // its picture, in the same format as the reference.
    WriteRuns(artifacts + "/dravik-cabinets.runs", shot, kW, kH * 2);
    int w = 0, h = 0;
    std::vector<uint32_t> golden = ReadRuns(std::string(ZR_DRAVIK_DATA) + "/cabinets.runs", &w, &h);
    ASSERT_EQ(w, kW) << "reference missing: see " << artifacts << "/dravik-cabinets.runs";
    ASSERT_EQ(h, kH * 2);
    // Edges may fall a pixel apart between machines: a pixel matches when one within a pixel of
    // it in the other picture has nearly its colour.
    auto near = [&](const std::vector<uint32_t>& in, int x, int y, uint32_t colour) {
        for (int j = std::max(0, y - 1); j <= std::min(h - 1, y + 1); ++j)
            for (int i = std::max(0, x - 1); i <= std::min(w - 1, x + 1); ++i)
                if (Distance(in[size_t(j) * w + i], colour) <= 24) return true;
        return false;
    };
    // Two directions are needed: missing counts reference ink that the shot lacks, extra counts
    // ink in the shot that the reference lacks. White pixels are skipped, so the large background
    // cannot hide a difference.
    int inked = 0, missing = 0, extra = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t want = golden[size_t(y) * w + x], got = shot[size_t(y) * w + x];
            if (want != 0xFFFFFF) {
                ++inked;
                if (!near(shot, x, y, want)) ++missing;
            }
            if (got != 0xFFFFFF && !near(golden, x, y, got)) ++extra;
        }
    // Guards the two limits below, which are one percent of the ink in whole numbers: with 20001
    // inked pixels, at most 199 may be missing. An almost empty reference would make them
    // meaningless.
    EXPECT_GT(inked, 20000);
    EXPECT_LT(missing, inked / 100) << "see " << artifacts << "/dravik-cabinets.bmp";
    EXPECT_LT(extra, inked / 100) << "see " << artifacts << "/dravik-cabinets.bmp";
}

}  // namespace
