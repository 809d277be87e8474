// The wire shelves and the corner shelves of the series on small sections without a window: wire
// counts and positions, article keys and quantities, the article frame's reports (a key cut, a
// missing key, each logged once), the drawings' wires, the snaps and attaches every variant makes
// in one order (also after a reshape), the corner shelves' sizes, keys and class swaps, the shared
// helpers' answers while their classes are not linked, and the 3D bodies against the plan.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/finish3d.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/cornershelf.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/basic/error.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/item/item.h"
#include "kernel/t3d/state3d.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

// A corner shelf reaches forward by its depth over this root, not by the full depth: 0.383 gives
// about 0.270822 and 0.25 about 0.176777. The corner attach test and the 3D body test both derive
// their expected values from it.
constexpr double kSqrt2 = 1.4142135623730951;

// Adds a small article catalogue to the accessory fixture, plus readers that turn the linked snap,
// attach and graph lists into strings and counts. With plain strings one comparison checks content
// and order together, and a failure prints the whole list.
class Q5Wire : public Q5AccTest {
protected:
    void SetUp() override
    {
        Q5AccTest::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "wire.db").string();
        // The stream is a temporary, so it is flushed and closed at the end of this statement. A
        // named stream still open at the next line could leave OpenDataBase with a half-written
        // file.
        std::ofstream(db, std::ios::binary) << kWireCatalogue;
        OpenDataBase(db.c_str());
    }

    // The article numbers the section and corner tests expect come from these rows. A key without
    // a row lists nothing, so a test that uses another size or colour for an article needs its row
    // here. Each SIZE equals the number of tuples under it: five articles and two widths.
    static constexpr const char* kWireCatalogue =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 5)\n (TUPLES\n"
        "  (\"Q5 WireShelf104x38Chrome\" \"461.104.31\" \"Wire 104\" \"1307\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WineShelf85x38Chrome\" \"462.085.31\" \"Wine 85\" \"1317\" 1 \"\" \"Q5\")\n"
        "  (\"ExpandingShelf\" \"467.020.31\" \"Extension\" \"1330\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 CornerWireShelfChrome\" \"468.001.31\" \"Corner\" \"1333\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 CornerWireShelf2Clear\" \"468.002.22\" \"Corner wide\" \"1336\" 1 \"\" "
        "\"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE WireShelfChrome38Widths)\n (SCHEMA ((STR key)\n (INT width)))\n"
        " (SIZE 2)\n (TUPLES\n  (\"01\" 85)\n  (\"02\" 104)))\n";

    // The unfilled and the filled paths under the graph.
    static void CountPaths(const Graph* g, int* open, int* filled)
    {
        // Walks the siblings through next and goes down into collections, so nested drawings count
        // in full. A collection adds nothing itself, and neither do graphs of other kinds. The
        // counters are added to and not reset, so callers must start them at zero; a null graph
        // leaves them as they are.
        for (; g; g = g->next) {
            if (g->kind == kGCollection)
                CountPaths(static_cast<const GCollection*>(g)->first, open, filled);
            if (g->kind == kGPath) ++*(static_cast<const GPath*>(g)->filled ? filled : open);
        }
    }
    // A wire is drawn as one unfilled path, so this number is the wire count of a drawing plus its
    // plain lines. Filled shapes such as a plate are left out.
    static int OpenPaths(const Graph* g)
    {
        int open = 0, filled = 0;
        CountPaths(g, &open, &filled);
        return open;
    }

    // A symbol's name without its package and kind: "left" of "ZR:zname(left)".
    static std::string Short(EnumSym symbol)
    {
        const std::string name = FindEnumNameOr(symbol, "-");
        // The first opening and the last closing bracket are taken, so inner brackets stay in the
        // result. A name without such a pair comes back whole, as does the "-" that stands for a
        // symbol without a name.
        const size_t open = name.find('('), close = name.rfind(')');
        return open != std::string::npos && close > open ? name.substr(open + 1, close - open - 1)
                                                         : name;
    }
    // "name type+type zgroup active" per snap, in order.
    static std::vector<std::string> SnapList(const Snap* s)
    {
        std::vector<std::string> out;
        for (; s; s = s->next) {
            // The parts are joined by single spaces, so a snap with three types reads "left
            // Q5ShelfLineV Q5CornerLineV Q5ShelfLineV2 left on". The word before on or off is the
            // class group, not another type.
            std::string line = Short(GetSnapName(s));
            for (const SnapTypeNode* t = s->types; t; t = t->next) line += " " + Short(t->type);
            line += " " + Short(GetSnapClassGroup(s)) + (IsSnapShown(s) ? " on" : " off");
            out.push_back(line);
        }
        return out;
    }
    // One line per attach in list order, as "name type zgroup". The variant test cuts the name off
    // at the first space, so the name has to stay in front.
    static std::vector<std::string> AttachList(const Attach* a)
    {
        std::vector<std::string> out;
        for (; a; a = a->next)
            out.push_back(Short(GetAttachName(a)) + " " + Short(GetAttachSnapType(a)) + " " +
                          Short(GetAttachZGroup(a)));
        return out;
    }
    static std::string ReadLog(const std::filesystem::path& file)
    {
        // A file that can't be opened gives an empty string and no error. A check for zero matches
        // would then pass by itself, which is why the log test also expects lines that must be
        // there.
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static size_t Count(const std::string& text, const std::string& what)
    {
        size_t n = 0;
        // The search goes on one character after the last hit, not after its end, so overlapping
        // matches count too.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(Q5Wire, WireCountsFollowTypeWidthAndDepth)
{
    // The type numbers are those of the key test below: 1 wire shelf, 3 wine shelf, 4 wire frame,
    // 5 filing shelf, 6 TV shelf, 7 the Pralve shelf. Divisions are the gaps between lengthwise
    // wires, so a drawing has one wire fewer: 11 divisions make 10 wires. Types 2, 3 and 4 expect
    // 0, no lengthwise wires.
    struct Depth {
        int32_t type;
        double depth;
        int32_t divisions;
    } const depths[] = {{1, 0.383, 11}, {1, 0.25, 7}, {1, 0.52, 15}, {1, 0.6, 18},  {7, 0.383, 11},
                        {6, 0.383, 12}, {6, 0.25, 8}, {3, 0.383, 0}, {4, 0.383, 0}, {2, 0.383, 0}};
    for (const Depth& c : depths)
        EXPECT_EQ(DepthWireDivisions(c.type, c.depth), c.divisions) << c.type << " " << c.depth;
    // The pair 0.1158 and 0.1159 for type 3 sits on both sides of a step, where the count goes
    // from 1 to 2. A change in rounding shows up there first. Type 2 has no cross wires even at
    // full width.
    struct Cross {
        int32_t type;
        double width;
        int32_t wires;
    } const crosses[] = {{1, 1.04, 6},   {1, 0.27, 2},  {1, 0.19, 1}, {4, 1.04, 6},
                         {4, 0.386, 2},  {3, 0.85, 11}, {3, 0.65, 8}, {3, 0.1158, 1},
                         {3, 0.1159, 2}, {5, 1.24, 3},  {6, 1.04, 8}, {6, 0.145, 1},
                         {7, 0.46, 8},   {2, 1.04, 0}};
    for (const Cross& c : crosses)
        EXPECT_EQ(CrossWireCount(c.type, c.width), c.wires) << c.type << " " << c.width;
    // The first wire at the right end of the wire area, the last at its left; one alone in the
    // middle.
    EXPECT_NEAR(DravikQ5CrossWireX(0, 6, 1.04), 1.005, 1e-12);
    // The wire area leaves 0.035 free at each end, so a width of 1.04 has 0.97 between its outer
    // wires. Six wires make five steps of 0.194. Index 2 is three steps from the left: 0.035 +
    // 0.582 = 0.617.
    EXPECT_NEAR(DravikQ5CrossWireX(5, 6, 1.04), 0.035, 1e-12);
    EXPECT_NEAR(DravikQ5CrossWireX(2, 6, 1.04), 0.035 + 3 * 0.97 / 5, 1e-12);
    EXPECT_NEAR(DravikQ5CrossWireX(0, 1, 0.19), 0.095, 1e-12);
}

TEST_F(Q5Wire, KeysFloorTheWidthAndFittingsPairUp)
{
    // The key takes the largest listed width that still fits, in centimetres, and expanded tells
    // that some width is left over. So 1.10 becomes 104 with expanded 1, while 1.04 fits exactly
    // and gives 0. At 0.26 nothing fits: there is no key, yet expanded is still 1, so a caller
    // must look at the result first. A null colour leaves the colour off the end of the key.
    struct Case {
        int32_t type;
        double width, depth;
        const char* colour;
        const char* key;  // null: no key
        int32_t expanded;
    } const cases[] = {
        {1, 1.04, 0.383, "Chrome", "Q5 WireShelf104x38Chrome", 0},
        {1, 1.10, 0.383, "Chrome", "Q5 WireShelf104x38Chrome", 1},
        {1, 0.50, 0.25, "Chrome", "Q5 WireShelf46x25Chrome", 1},
        {3, 0.85, 0.383, "Chrome", "Q5 WineShelf85x38Chrome", 0},
        {4, 0.65, 0.6, "Chrome", "Q5 WireFrame65x60Chrome", 0},
        {5, 0.66, 0.52, "Clear", "Q5 FilingShelf65x52Clear", 1},
        {6, 1.24, 0.383, "Chrome", "Q5 TVShelf124x38Chrome", 0},
        {7, 0.85, 0.383, nullptr, "Q5 WireShelfPralve85x38", 0},
        {2, 0.27, 0.383, "Chrome", "Q5 WireShelf27x38Chrome", 0},
        {1, 0.26, 0.383, "Chrome", nullptr, 1},
    };
    for (const Case& c : cases) {
        // The buffer and the flag start with values no case expects. That proves the call writes
        // both each time, and that a failed call leaves an empty string and not the old text.
        char key[200] = "x";
        int32_t expanded = -1;
        const int32_t made =
            DravikQ5WireShelfKey(c.type, c.width, c.depth, c.colour, key, sizeof key, &expanded);
        EXPECT_EQ(made, c.key ? 1 : 0) << c.type << " " << c.width;
        EXPECT_STREQ(key, c.key ? c.key : "") << c.type << " " << c.width;
        EXPECT_EQ(expanded, c.expanded) << c.type << " " << c.width;
    }
    // Half the number of shared corners, rounded up: 3 corners need 2 fittings, and so do 4.
    const int32_t quantities[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
    for (const auto& q : quantities) EXPECT_EQ(DravikQ5InCornerFittingQuantity(q[0]), q[1]) << q[0];
    // The key doesn't always repeat the class name: CornerPerfShelf is listed as
    // CornerPerfMetalShelf. A class that is no corner shelf gets no key, even with a valid colour.
    struct Corner {
        const char* klass;
        const char* colour;
        const char* key;
    } const corners[] = {{"CornerWireShelf", "Chrome", "Q5 CornerWireShelfChrome"},
                         {"CornerWireShelf2", "Clear", "Q5 CornerWireShelf2Clear"},
                         {"CornerPerfShelf", "Chrome", "Q5 CornerPerfMetalShelfChrome"},
                         {"CornerPerfShelf2", nullptr, "Q5 CornerPerfMetalShelf2"},
                         {"WireShelf", "Chrome", nullptr}};
    for (const Corner& c : corners) {
        char key[200] = "x";
        EXPECT_EQ(DravikQ5CornerShelfKey(c.klass, c.colour, key, sizeof key), c.key ? 1 : 0);
        EXPECT_STREQ(key, c.key ? c.key : "") << c.klass;
    }
}

TEST_F(Q5Wire, AnOverlongKeyIsCutAndAMissingKeyLoggedOnceEach)
{
    // The fixture keeps the error log in the test's folder. The program logs each once in its
    // run: a repeat of this test asks with names of its own.
    static int run = 0;
    const std::string suffix = std::to_string(++run);
    // The suffix stands behind the part that is cut off. It makes the format new on each run while
    // the cut key, and so the text looked for in the log, stays the same.
    const std::string format = "Q5 %sShelf" + suffix;
    const std::string missing1 = "Q5 NoSuchWireKey1." + suffix;
    const std::string missing2 = "Q5 NoSuchWireKey2." + suffix;
    // Twelve bytes hold 11 characters and the closing null: "Q5 " takes three, which leaves eight
    // of the forty letters. The returned length is that of the cut key, not of the full text.
    char key[12];
    const std::string word(40, 'W');
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DravikFormatArticleKey(key, sizeof key, format.c_str(), word.c_str()), 11);
    EXPECT_STREQ(key, "Q5 WWWWWWWW");
    Snapper* shelf = New("WireShelf");
    ASSERT_NE(shelf, nullptr);
    ItemList* list = NewItemList(8);
    // The two missing keys take turns on purpose. A log that remembered just the last key would
    // write each of them three times here.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(DravikLookupItemArticle(shelf, missing1.c_str(), 1, list), 0);
        EXPECT_EQ(DravikLookupItemArticle(shelf, missing2.c_str(), 1, list), 0);
    }
    // The list goes on: a known key after the missing ones still adds its line.
    EXPECT_EQ(DravikLookupItemArticle(shelf, "ExpandingShelf", 1, list), 1);
    DeleteItemList(list);
    const std::string log = ReadLog(dir() / "log.cfg");
    EXPECT_EQ(Count(log, "article key cut to 11 characters: 'Q5 WWWWWWWW'"), 1u) << log;
    EXPECT_EQ(Count(log, "key=>" + missing1), 1u) << log;
    EXPECT_EQ(Count(log, "key=>" + missing2), 1u) << log;
    EXPECT_EQ(Count(log, "ExpandingShelf"), 0u) << log;
}

TEST_F(Q5Wire, EachDrawingHasItsWires)
{
    // With D divisions and N cross wires the open paths are D - 1 + N. Type 1 at a depth of 0.383
    // has D = 11 and N = 6, which makes 16; at 0.25 D falls to 7 and the sum to 12. The types
    // without divisions draw their cross wires alone.
    struct Case {
        int32_t type;
        double width, depth;
        int32_t wires;  // lengthwise D - 1 plus cross N
    } const cases[] = {{1, 1.04, 0.383, 10 + 6}, {1, 1.04, 0.25, 6 + 6}, {3, 0.85, 0.383, 11},
                       {5, 0.65, 0.383, 3},      {4, 1.04, 0.383, 6},    {2, 1.04, 0.383, 0},
                       {7, 1.04, 0.383, 10 + 8}};
    for (const Case& c : cases) {
        Graph* g =
            BuildWireShelfGraph(nullptr, nullptr, c.width, c.depth, 0.021, c.type, MakeRgbKind(1));
        EXPECT_EQ(OpenPaths(g), c.wires) << c.type;
        DeleteGraph(g);
    }
    // The TV shelf: 11 lengthwise wires, 8 cross wires and the two slant lines.
    Graph* tv = BuildWireShelfGraph(nullptr, nullptr, 1.04, 0.383, 0.021, 6, MakeRgbKind(1));
    EXPECT_EQ(OpenPaths(tv), 11 + 8 + 2);
    DeleteGraph(tv);
    // The toolbox pictures draw fixed counts: D - 1 lengthwise and N cross wires (the TV shelf's
    // two slant lines too).
    struct Picture {
        const char* klass;
        int wires;
    } const pictures[] = {{"WireShelf", 1 + 3}, {"WineShelf", 6},       {"WireFrame", 4},
                          {"FilingShelf", 3},   {"TVShelf", 3 + 5 + 2}, {"WireShelfPralve", 1 + 4}};
    for (const Picture& c : pictures) {
        Snapper* shelf = New(c.klass);
        ASSERT_NE(shelf, nullptr) << c.klass;
        // Slot 55 gives the toolbox picture and is called through the object's class, so each
        // variant answers with its own. The caller owns the graph and deletes it.
        Graph* g = SlotOf<Graph* (*)(Snapper*)>(shelf, 55)(shelf);
        EXPECT_EQ(OpenPaths(g), c.wires) << c.klass;
        DeleteGraph(g);
    }
    // The projection is left at rest.
    const PointValue p = DravikQ5Projected(0, 0, 0);
    EXPECT_NEAR(p.x, 0, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
}

// The snaps and attaches of the family, in the order every variant makes them.
const std::vector<std::string> kWireSnaps = {
    "left Q5ShelfLineV Q5CornerLineV Q5ShelfLineV2 left on", "left2 Q5ShelfLineV lineCheck off",
    "none Q5ShelfLineV2 lineCheck off", "right Q5ShelfLineVR Q5ShelfLineVR2 right off"};
// The order counts, not just the set: the test below reads ShelfHor at index 0 and center at index
// 1.
const std::vector<std::string> kWireAttachNames = {
    "ShelfHor", "center",   "MouseShelf", "DrawCenter", "up",           "down",
    "Strength", "ETVShelf", "WineLine",   "HangMapHor", "GarmentHolder"};

TEST_F(Q5Wire, EveryVariantSnapsAndAttachesInOneOrderAlsoReshaped)
{
    struct Case {
        const char* klass;
        const char* plateType;  // the snap type of center
        const char* lineType;   // of ShelfHor
    } const cases[] = {{"WireShelf", "Q5PlatePoint", "Q5ShelfLineH"},
                       {"WireFrame", "Q5PlatePoint", "Q5ShelfLineH"},
                       {"WineShelf", "nil", "Q5ShelfLineH"},
                       {"FilingShelf", "nil", "nil"},
                       {"TVShelf", "nil", "Q5ShelfLineH"},
                       {"WireShelfPralve", "Q5PlatePoint", "Q5ShelfLineH"}};
    for (const Case& c : cases) {
        Snapper* shelf = New(c.klass);
        ASSERT_NE(shelf, nullptr) << c.klass;
        const std::vector<std::string> snaps = SnapList(GetObjSnaps(shelf));
        EXPECT_EQ(snaps, kWireSnaps) << c.klass;
        std::vector<std::string> attaches = AttachList(GetObjAttaches(shelf));
        ASSERT_EQ(attaches.size(), kWireAttachNames.size()) << c.klass;
        // Just the names are compared here because the snap types differ between the variants. The
        // two that differ by class are checked in full below.
        for (size_t i = 0; i < attaches.size(); ++i)
            EXPECT_EQ(attaches[i].substr(0, attaches[i].find(' ')), kWireAttachNames[i]) << c.klass;
        EXPECT_EQ(attaches[0], std::string("ShelfHor ") + c.lineType + " horizontal") << c.klass;
        EXPECT_EQ(attaches[1], std::string("center ") + c.plateType + " horizontal") << c.klass;
        // Another type and a shallower depth update the same records in place, then back.
        const Snap* firstSnap = GetObjSnaps(shelf);
        const Attach* firstAttach = GetObjAttaches(shelf);
        const int32_t type = static_cast<int32_t>(GetPropOrNil(shelf, &DravikProp::ShelfType));
        // A TV shelf turns into type 1 and the others into 6, so the type changes for each variant
        // and the reshape has something to update.
        PutProp(shelf, &DravikProp::ShelfType, type == 6 ? 1 : 6);
        PutRealProp(shelf, &zcs::depth, 0.25);
        ReshapeObj(shelf);
        EXPECT_EQ(GetObjSnaps(shelf), firstSnap) << c.klass;
        EXPECT_EQ(GetObjAttaches(shelf), firstAttach) << c.klass;
        // At a depth of 0.25 the left snap loses Q5ShelfLineV2 and keeps its other two types. The
        // attaches stay at eleven whatever the type or depth, so a type that doesn't apply may
        // turn to nil but its record remains.
        std::vector<std::string> shallow = SnapList(GetObjSnaps(shelf));
        EXPECT_EQ(shallow[0], "left Q5ShelfLineV Q5CornerLineV left on") << c.klass;
        EXPECT_EQ(AttachList(GetObjAttaches(shelf)).size(), kWireAttachNames.size()) << c.klass;
        // Going back must restore the full lists, including the V2 type dropped above. This
        // catches a reshape that can take types away but not add them again.
        PutProp(shelf, &DravikProp::ShelfType, type);
        PutRealProp(shelf, &zcs::depth, 0.383);
        ReshapeObj(shelf);
        EXPECT_EQ(SnapList(GetObjSnaps(shelf)), kWireSnaps) << c.klass;
        EXPECT_EQ(AttachList(GetObjAttaches(shelf)), attaches) << c.klass;
    }
}

TEST_F(Q5Wire, AShelfInASectionListsItsWidthAndTheExtension)
{
    Snapper* plan = Section(0, 0.383);
    Snapper* elev = RefOf(plan);
    struct Case {
        double width;
        std::vector<std::string> articles;
    } const cases[] = {{1.04, {"461.104.31"}}, {1.10, {"461.104.31", "467.020.31"}}, {0.2, {}}};
    for (const Case& c : cases) {
        Snapper* shelf = New("WireShelf");
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        PutRealProp(shelf, &zcs::width, c.width);
        ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        EXPECT_EQ(Articles(shelf, plan), c.articles) << c.width;
        // No shared gables: no fittings of either kind.
        EXPECT_EQ(DravikQ5CountInCornerFittings(shelf), 0);
        EXPECT_EQ(DravikQ5FlexiFittingQuantity(shelf, plan), 0);
    }
    // Flexi fittings need a shallow flexi shelf: a deeper one, a kin class or an owner without
    // the wall-rail properties never get one.
    Snapper* wine = New("WineShelf");
    PutRealProp(wine, &zcs::depth, 0.25);
    EXPECT_EQ(IsFlexiShelf(wine), 0);
    EXPECT_EQ(NeedsFlexiFitting(wine, 1), 0);
    Snapper* plain = New("WireShelf");
    EXPECT_EQ(IsFlexiShelf(plain), 1);
    EXPECT_EQ(NeedsFlexiFitting(plain, 1), 0);
    PutRealProp(plain, &zcs::depth, 0.25);
    EXPECT_EQ(NeedsFlexiFitting(plain, 1), 0) << "no section";
    EXPECT_EQ(IsSharedMountingInCorner(plain, 7), 0);
}

TEST_F(Q5Wire, AShallowShelfNeedsAFlexiFittingAtADeeperNeighboursGable)
{
    // A 0.25 section whose left gable a 0.383 neighbour keeps.
    Snapper* shallow = Section(0.6, 0.25);
    Snapper* deep = Section(0, 0.383);
    Join(deep, &zn::right, shallow, &zn::left);
    PutProp(shallow, &DravikProp::LeftIsWand, 0);
    PutProp(shallow, &DravikProp::RightIsWand, 0);
    Snapper* shelf = New("WireShelf");
    PutRealProp(shelf, &zcs::depth, 0.25);
    ConnectSnap(shelf, RefOf(shallow), FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
    // End 1 is the left and end 2 the right. The right end has no deeper neighbour, so the total
    // is 1.
    EXPECT_EQ(NeedsFlexiFitting(shelf, 1), 1);
    EXPECT_EQ(NeedsFlexiFitting(shelf, 2), 0);
    EXPECT_EQ(DravikQ5FlexiFittingQuantity(shelf, shallow), 1);
    // The neighbour carries a shallow flexi shelf at the same height: one fitting for both.
    Snapper* other = New("WireShelf");
    PutRealProp(other, &zcs::depth, 0.25);
    ConnectSnap(other, RefOf(deep), FindSnap(other, &zn::left), &DravikZgroup::vertical);
    EXPECT_EQ(IsSharedMountingInCorner(shelf, 1), 1);
    // The quantity is a fraction: each of the two shelves stands for half of the one shared
    // fitting. Code that sums quantities must not round them per shelf.
    EXPECT_EQ(DravikQ5FlexiFittingQuantity(shelf, shallow), 0.5);
    // That end on the wall rail needs none.
    PutProp(shallow, &DravikProp::LeftIsWand, 1);
    // The rail wins over the shared fitting: the answer is 0, not 0.5, though the neighbour's
    // shelf is still in place.
    EXPECT_EQ(DravikQ5FlexiFittingQuantity(shelf, shallow), 0);
}

TEST_F(Q5Wire, EachTypeStandsLowerByItsReduction)
{
    Snapper* plan = Section(0, 0.383);
    Snapper* elev = RefOf(plan);
    struct Case {
        const char* klass;
        double reduction;
    } const cases[] = {{"WireShelf", 0.018},   {"WineShelf", 0.022}, {"WireFrame", 0.022},
                       {"FilingShelf", 0.022}, {"TVShelf", 0.018},   {"WireShelfPralve", 0.018}};
    // The parent's method is taken from an object of the parent class and called on the variant.
    // That gives the height without the variant's own reduction, so the check holds wherever the
    // section puts the shelf.
    auto parentStandOn = SlotOf<double (*)(Snapper*, PointValue)>(New("StraighShelfClass"), 126);
    for (const Case& c : cases) {
        Snapper* shelf = New(c.klass);
        ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        const double base = parentStandOn(shelf, MakePoint(0, 0));
        EXPECT_NEAR(SlotOf<double (*)(Snapper*, PointValue)>(shelf, 126)(shelf, MakePoint(0, 0)),
                    base - c.reduction, 1e-12)
            << c.klass;
    }
}

TEST_F(Q5Wire, CornerShelvesKeepTheirShapeAndSwapByTheSectionUnder)
{
    const CornerShelfSizes one = DravikQ5CornerShelfSizes(1), two = DravikQ5CornerShelfSizes(2);
    // The expected values for q and r are rounded to six decimals, hence the wider tolerance;
    // those for e are exact.
    EXPECT_NEAR(one.q, 0.270822, 1e-6);
    EXPECT_NEAR(one.r, 0.035249, 1e-6);
    EXPECT_NEAR(two.r, 0.162012, 1e-6);
    EXPECT_NEAR(one.e, 0.29109, 1e-12);
    EXPECT_NEAR(two.e, 0.42013, 1e-12);
    // Both ends of the wire range are checked, k = 1 and k = 10. The index starts at 1, not 0, and
    // the half length shrinks as it grows: for variant 1 from 0.276082 to 0.046508.
    struct Wire {
        int32_t variant, k;
        double half;
    } const wires[] = {{1, 1, 0.276082}, {1, 10, 0.046508}, {2, 1, 0.393391}, {2, 10, 0.058239}};
    for (const Wire& w : wires)
        EXPECT_NEAR(DravikQ5CornerWireHalfLength(w.variant, w.k), w.half, 1e-6) << w.variant << w.k;
    // Ten wires and three lines in the wire look; the plate look draws no line.
    for (int32_t v : {1, 2}) {
        Graph* wired = MakeCornerShelfShape(v, 1, MakeRgbKind(1));
        EXPECT_EQ(OpenPaths(wired), 13) << v;
        DeleteGraph(wired);
        Graph* plate = MakeCornerShelfShape(v, 0, MakeRgbKind(1));
        EXPECT_EQ(OpenPaths(plate), 0) << v;
        DeleteGraph(plate);
    }
    // Only the plate point follows the depth.
    for (double d : {0.383, 0.25}) {
        Attach* a = MakeCornerShelfAttaches(nullptr, d);
        const PointValue at = GetAttachPointPos(a);
        const PointValue want = DravikQ5Projected(0, -d / kSqrt2, 0);
        EXPECT_NEAR(at.x, want.x, 1e-12) << d;
        EXPECT_NEAR(at.y, want.y, 1e-12) << d;
        DeleteAttaches(a);
    }
    // The corners of the series' 2.5D view, made here as the test's own classes of those names.
    auto* base = static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik25D"));
    // Both classes derive from the general 2.5D class and differ in name alone. The object of the
    // base class itself, made below, serves as an owner that is neither corner nor straight and
    // must cause no swap.
    Snapper* corner1 =
        Make(NewSnapperClass("DravikQ5", "Q5ShelfCorner1_25D", base, nullptr, nullptr), 0, 0);
    Snapper* corner2 =
        Make(NewSnapperClass("DravikQ5", "Q5ShelfCorner2_25D", base, nullptr, nullptr), 0, 0);
    Snapper* other = Make(base, 0, 0);
    Snapper* straight = New("Q5Shelf_25D_38");
    ASSERT_NE(straight, nullptr);
    // The owner decides the shape and the shelf keeps its look: a perforated shelf becomes
    // CornerPerfShelf2 over corner 2 and PerfMetalShelf over a straight section. A null answer
    // means the class already fits or the owner calls for none. Starting refused at -1 shows that
    // it is written even when no swap follows.
    struct Swap {
        const char* klass;
        Snapper* owner;
        const char* becomes;
        int32_t refused;
    } const swaps[] = {{"CornerWireShelf", corner2, "CornerWireShelf2", 0},
                       {"CornerWireShelf", corner1, nullptr, 0},
                       {"CornerWireShelf2", corner1, "CornerWireShelf", 0},
                       {"CornerPerfShelf", corner2, "CornerPerfShelf2", 0},
                       {"CornerPerfShelf2", corner1, "CornerPerfShelf", 0},
                       {"CornerPerfShelf2", corner2, nullptr, 0},
                       {"CornerWireShelf", other, nullptr, 0},
                       {"CornerWireShelf2", straight, "WireShelf", 0},
                       {"CornerPerfShelf", straight, "PerfMetalShelf", 0}};
    for (const Swap& s : swaps) {
        int32_t refused = -1;
        const char* to = DravikQ5CornerShelfSwapClass(New(s.klass), s.owner, &refused);
        EXPECT_STREQ(to ? to : "", s.becomes ? s.becomes : "") << s.klass;
        EXPECT_EQ(refused, s.refused) << s.klass;
    }
    // The opposite way, from straight to corner. The wine shelf has no corner form, so it gets
    // null where the wire shelf gets a class.
    struct Straight {
        const char* klass;
        Snapper* owner;
        const char* becomes;
    } const straights[] = {{"WireShelf", corner1, "CornerWireShelf"},
                           {"WireShelf", corner2, "CornerWireShelf2"},
                           {"WineShelf", corner1, nullptr},
                           {"WireShelf", other, nullptr}};
    for (const Straight& s : straights) {
        const char* to = DravikQ5WireShelfSwapClass(New(s.klass), s.owner);
        EXPECT_STREQ(to ? to : "", s.becomes ? s.becomes : "") << s.klass;
    }
    // On a corner shelf the article takes the class's name and its colour.
    Snapper* shelf = New("CornerWireShelf");
    DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
    EXPECT_EQ(Articles(shelf, shelf), std::vector<std::string> {"468.001.31"});
    // Connected to a 2.5D section it takes the section's colour, and its key with it.
    Snapper* plan = Section(0, 0.383);
    DravikQ5PutStdColor(plan, &DravikProp::FrameColor, "Clear");
    Snapper* wide = New("CornerWireShelf2");
    DravikQ5PutStdColor(wide, &DravikProp::FrameColor, "Chrome");
    ConnectSnap(wide, RefOf(plan), FindSnap(wide, &zn::left), &DravikZgroup::vertical);
    // The shelf starts in Chrome, for which the wide corner shelf has no catalogue row. Finding
    // 468.002.22 therefore proves that the section's Clear has replaced it.
    SlotOf<void (*)(Snapper*, Snapper*)>(wide, 18)(wide, RefOf(plan));
    EXPECT_EQ(Articles(wide, plan), std::vector<std::string> {"468.002.22"});
    // IsCornerWireShelf covers the whole corner family, perforated shelves included, so it says
    // nothing about the look. Code that needs one certain class must use the exact tests.
    EXPECT_EQ(IsCornerWireShelf(New("CornerPerfShelf2")), 1);
    EXPECT_EQ(IsExactlyCornerWireShelf(New("CornerWireShelf2")), 0);
    EXPECT_EQ(IsExactlyCornerWireShelf2(New("CornerWireShelf2")), 1);
}

TEST_F(Q5Wire, SharedHelpersAnswerZeroWhileTheirClassesAreMissing)
{
    Snapper* shelf = New("WireShelf");
    for (auto test : {&IsExactlyMetalShelf, &IsExactlyPerfMetalShelf, &IsExactlyFlexShelf}) {
        EXPECT_EQ(test(shelf), 0);
        EXPECT_EQ(test(nullptr), 0);
    }
    PutRealProp(shelf, &zcs::depth, 0.52);
    // The answer falls back to the shelf's own depth, and to 0 for a null shelf, so a caller gets
    // a number in both cases.
    EXPECT_EQ(GetFlexShelfOtherDepth(shelf), 0.52);
    EXPECT_EQ(GetFlexShelfOtherDepth(nullptr), 0);
    DravikSetChromeFrame(shelf);
    // The property slot holds the colour as a pointer in an integer value, hence the cast. The
    // null check has to come before the name is read.
    const auto* frame =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(shelf, &DravikProp::FrameColor));
    ASSERT_NE(frame, nullptr);
    EXPECT_STREQ(DravikGetColorName(frame), "Chrome");
    // The box outline: one filled path of three closed outlines, the projection at rest after.
    Graph* box = BuildShelfBoxOutline(nullptr, nullptr, 1.04, 0.383, 0.021);
    int open = 0, filled = 0;
    CountPaths(box, &open, &filled);
    EXPECT_EQ(open, 0);
    EXPECT_EQ(filled, 1);
    DeleteGraph(box);
    const PointValue p = DravikQ5Projected(1, 1, 1);
    // The origin at 0, 0 would also pass with a projection that maps everything to one point. The
    // distance to the image of 1, 1, 1 rules that out.
    const PointValue q = DravikQ5Projected(0, 0, 0);
    EXPECT_NEAR(q.x, 0, 1e-12);
    EXPECT_GT(std::hypot(p.x - q.x, p.y - q.y), 0);
}

// The bodies read back from the scene: the wire shelf's rods and deck span its width and depth
// from its 3D place, the corner shelf's slab its trapezoid; neither has a body hung on nothing.
TEST_F(Q5Wire, BodiesSpanThePlanFromTheirPlace)
{
    ResetSceneKit();
    InitStates3D();
    DravikRegisterMaterialStates();
    Snapper* plan = Section(0, 0.383);
    Snapper* elev = RefOf(plan);
    // A straight shelf's mesh starts 0.0105 inside each end, half its height of 0.021, so a width
    // of 1.04 spans 0.0105 to 1.0295. The corner shelves ignore the width: they reach equally far
    // to both sides of their place, 0.29109 or 0.42013 by variant, and forward by the depth over
    // root 2.
    struct Case {
        const char* klass;
        double width, depth;
        double x0, x1, y0, y1;  // the span expected from the place, in the shelf's frame
    } const cases[] = {{"WireShelf", 1.04, 0.383, 0.0105, 1.04 - 0.0105, 0, 0.383},
                       {"WireShelf", 0.65, 0.25, 0.0105, 0.65 - 0.0105, 0, 0.25},
                       {"CornerWireShelf", 1.04, 0.383, -0.29109, 0.29109, 0, 0.383 / kSqrt2},
                       {"CornerPerfShelf2", 1.04, 0.383, -0.42013, 0.42013, 0, 0.383 / kSqrt2}};
    for (const Case& c : cases) {
        Snapper* shelf = New(c.klass);
        PutRealProp(shelf, &zcs::width, c.width);
        PutRealProp(shelf, &zcs::depth, c.depth);
        DravikQ5PutStdColor(shelf, &DravikProp::FrameColor, "Chrome");
        auto get3D = SlotOf<intptr_t (*)(Snapper*, int32_t)>(shelf, kSlotGet3D);
        // Asked before the shelf is connected, so the answer must be 0. The same call after
        // ConnectSnap must return a body.
        EXPECT_EQ(get3D(shelf, 2), 0) << c.klass << " hung on nothing";
        ConnectSnap(shelf, elev, FindSnap(shelf, &zn::left), &DravikZgroup::vertical);
        double rot = 0;
        // A straight shelf spans the depth from the back of its section, whose frame has the
        // middle of the depth on y = 0.
        const Point3Value o = std::string(c.klass) == "WireShelf"
                                  ? DravikQ5HungBackOrigin(shelf, &rot)
                                  : DravikQ5HungOrigin(shelf, &rot);
        const auto body = static_cast<LtHandle>(get3D(shelf, 2));
        ASSERT_NE(body, LtHandle {}) << c.klass;
        // The body may be a single mesh or a list of meshes. A list is replaced by its members, so
        // the bounds below cover all parts of the shelf together.
        std::vector<LtHandle> meshes {body};
        if (KitObject* list = Scene().Find(body); list && !list->members.empty())
            meshes = list->members;
        // The bounds start far outside any shelf and the wrong way round, so the first vertex
        // replaces both. A body without vertices keeps them and fails the checks.
        float lo[3] = {1e9, 1e9, 1e9}, hi[3] = {-1e9, -1e9, -1e9};
        for (LtHandle m : meshes) {
            KitObject* mesh = Scene().Find(m);
            ASSERT_NE(mesh, nullptr) << c.klass;
            EXPECT_NE(mesh->material, LtHandle {}) << c.klass;
            for (const auto& v : mesh->vertices)
                for (int i = 0; i < 3; ++i) {
                    lo[i] = std::fmin(lo[i], v[i]);
                    hi[i] = std::fmax(hi[i], v[i]);
                }
        }
        // Mesh coordinates are floats, which is why the tolerance is 1e-5 here and not the 1e-12
        // used for the plan's doubles. In height just the extent of 0.021 is checked, not where
        // the shelf stands.
        EXPECT_NEAR(lo[0] - o.x, c.x0, 1e-5) << c.klass;
        EXPECT_NEAR(hi[0] - o.x, c.x1, 1e-5) << c.klass;
        EXPECT_NEAR(lo[1] - o.y, c.y0, 1e-5) << c.klass;
        EXPECT_NEAR(hi[1] - o.y, c.y1, 1e-5) << c.klass;
        EXPECT_NEAR(hi[2] - lo[2], 0.021, 1e-5) << c.klass;
    }
    RemoveSceneKit();
}

}  // namespace
