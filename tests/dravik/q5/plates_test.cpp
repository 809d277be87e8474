// The series' plates on shelves of the test's own, with a catalogue of the test's own: depth
// codes, the size a plate takes from the match and widths tables (the last fitting row decides,
// an unknown depth code or a missing width gives none), refusal of corner wire shelves, the
// article keys and lines, the corner plates' class changes (decided and carried out in a drag),
// the snap and attach every plate kind builds against the shared projection of its model points,
// and the plate's body on its shelf.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/q5/class/snapper/woodplate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/t3d/obj3d.h"
#include "std/common/classkit.h"
#include "tests/dravik/q5/accbase_fixture.h"
#include "tests/t3d/scenekit.h"

namespace {

// Runs the plate code against a small catalogue written to a temporary file and against shelf
// classes made on the spot. SetUp opens that catalogue and makes a shelf class and a view; Shelf
// and Plate then make objects of a given size, and a test hands them to the matching, key or
// class-change functions, or calls the plate's own class slots directly. Results are read back
// from the properties, snaps, attaches and bodies. Slots are replaced on classes the tests make
// themselves.
constexpr double kTol = 1e-12;

// The size cases, the article keys and the drag read the same tables, so a row added or moved in
// kPlates can change the outcome of several tests at once.
class Q5PlatesTest : public Q5AccTest {
protected:
    // The base class goes first, as the steps here use its folder and the class layer. FreeAllDbs
    // then drops the databases opened so far, which leaves the rows of kPlates as the ones a
    // lookup can meet.
    void SetUp() override
    {
        Q5AccTest::SetUp();
        FreeAllDbs();
        const std::string db = (dir() / "plates.db").string();
        // The unnamed stream is destroyed at the end of the statement, so the text is flushed and
        // the file closed before OpenDataBase reads it.
        std::ofstream(db, std::ios::binary) << kPlates;
        OpenDataBase(db.c_str());
        shelf_ = ShelfClass("TestWireShelfKin");
        view_ = MakeView(200, 200, 40);
    }

    // Rows are read in key order: for 46x25 the row "07" comes last and decides; 85x52 names a
    // depth code the catalogue does not know, 124x38 a width code no widths row has.
    static constexpr const char* kPlates =
        "/DravikMain\n\n"
        "((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n (STR description)\n"
        " (STR sortKey)\n (INT package)\n (STR extraDesc)\n (STR groupKey)))\n (SIZE 4)\n (TUPLES\n"
        "  (\"Q5 WoodPlate104x36BeechFoil\" \"436.104.36\" \"Wood 104\" \"1240\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 GlassPlate104x36MilkGlass\" \"437.104.36\" \"Glass 104\" \"1241\" 1 \"\" \"Q5\")\n"
        "  (\"Q5 WoodPlate61x61CornerBeechFoil\" \"436.061.61\" \"Corner 61\" \"1242\" 1 \"\" "
        "\"Q5\")\n"
        "  (\"Q5 GlassPlate43x43CornerClearGlass\" \"445.043.43\" \"Glass corner 43\" \"1243\" 1 "
        "\"\""
        " \"Q5\")))\n\n"
        "/DravikQ5\n\n"
        "((TABLE WoodPlateMatchTable)\n (SCHEMA ((STR key)\n (STR shelfDim)\n (STR widthStr)\n"
        " (STR depthStr)))\n (SIZE 7)\n (TUPLES\n"
        "  (\"01\" \"104x38\" \"104\" \"36\")\n  (\"02\" \"46x38\" \"46\" \"36\")\n"
        "  (\"03\" \"65x60\" \"65\" \"58\")\n  (\"04\" \"85x52\" \"85\" \"52\")\n"
        "  (\"05\" \"124x38\" \"120\" \"36\")\n  (\"06\" \"46x25\" \"46\" \"23\")\n"
        "  (\"07\" \"46x25\" \"45\" \"23\")))\n\n"
        "((TABLE WoodPlateBeechFoilD36Widths)\n (SCHEMA ((STR key)\n (STR code)\n (INT width)))\n"
        " (SIZE 3)\n (TUPLES\n  (\"01\" \"46\" 452)\n  (\"02\" \"104\" 1032)\n"
        "  (\"03\" \"124\" 1232)))\n\n"
        "((TABLE WoodPlateBeechFoilD58Widths)\n (SCHEMA ((STR key)\n (STR code)\n (INT width)))\n"
        " (SIZE 2)\n (TUPLES\n  (\"01\" \"65\" 642)\n  (\"02\" \"64\" 642)))\n\n"
        "((TABLE WoodPlateBeechFoilD23Widths)\n (SCHEMA ((STR key)\n (STR code)\n (INT width)))\n"
        " (SIZE 2)\n (TUPLES\n  (\"01\" \"46\" 452)\n  (\"02\" \"45\" 447)))\n\n"
        "((TABLE GlassPlateMatchTable)\n (SCHEMA ((STR key)\n (STR shelfDim)\n (STR widthStr)\n"
        " (STR depthStr)))\n (SIZE 1)\n (TUPLES\n  (\"01\" \"104x38\" \"104\" \"36\")))\n\n"
        "((TABLE GlassPlateMilkGlassD36Widths)\n (SCHEMA ((STR key)\n (STR code)\n (INT width)))\n"
        " (SIZE 1)\n (TUPLES\n  (\"01\" \"104\" 1030)))\n";

    // A shelf that carries plates: the point attach center (Q5PlatePoint) in the middle of its top.
    SnapperClass* ShelfClass(const char* name)
    {
        SnapperClass* klass = NewSnapperClass("DravikQ5", name, nullptr, nullptr, nullptr);
        // The name center lets the tests find the attach, the type Q5PlatePoint is the one the
        // plates' snap accepts, and the angle 3 * kPi / 2 set next equals that snap's rotation. A
        // change here has to be made in the tests' placements as well.
        Attach* center = AttachPointXY(nullptr, &zn::center, 0, 0, &DravikSnap::Q5PlatePoint);
        AttachAngleXY(center, 0, 0, 3 * kPi / 2, nullptr);
        PutClassSnaps(klass, nullptr, 0.5, center);
        return klass;
    }
    // Writes the two measures as properties, with no reshape after them; the size lookup and the
    // expected body place work from these values.
    Snapper* Shelf(SnapperClass* klass, double w, double d, double x = 0, double y = 0)
    {
        Snapper* shelf = Make(klass, x, y);
        PutRealProp(shelf, &zcs::width, w);
        PutRealProp(shelf, &zcs::depth, d);
        return shelf;
    }
    // The default size is the WoodPlate class's own, 1.04 x 0.362. No widths row gives 1040, so a
    // refused match shows as an unchanged size. A null colour leaves ShelfColor alone, which the
    // tests use for a plate whose key has no colour part. Null comes back when there is no object
    // of the class.
    Snapper* Plate(const char* klass, const char* colour, double w = 1.04, double d = 0.362)
    {
        Snapper* plate = New(klass);
        if (!plate) return nullptr;
        if (colour) DravikQ5PutStdColor(plate, &DravikProp::ShelfColor, colour);
        PutRealProp(plate, &zcs::width, w);
        PutRealProp(plate, &zcs::depth, d);
        return plate;
    }
    // Goes through the shared projection context, so the expected places follow the projection in
    // force instead of being fixed numbers.
    static PointValue P(double x, double y, double z)
    {
        PointValue p {};
        ProjectPoint(&p, x, y, z, GetProjectionContext());
        return p;
    }

    // Has no parent and a name of its own, so it is neither WireShelf nor a corner shelf: sizes
    // are matched on it, but a corner plate does not change its class for it.
    SnapperClass* shelf_ = nullptr;
    View* view_ = nullptr;
};

// Kinship matters further down: WoodPlateCorner2 derives from WoodPlateCorner1 and so stays as it
// is over a CornerWireShelf, while GlassPlateCorner2 derives from the wood corner, not from
// GlassPlateCorner1, and does change there. Parents are compared by pointer, which relies on the
// registry handing out one record per class.
TEST_F(Q5PlatesTest, ThePlatesAreLinkedOnTheirParents)
{
    struct Case {
        const char* name;
        const char* parent;
    } const cases[] = {{"WoodPlate", "Q5PlateClass"},
                       {"GlassPlate", "WoodPlate"},
                       {"WoodPlateCorner1", "WoodPlate"},
                       {"WoodPlateCorner2", "WoodPlateCorner1"},
                       {"GlassPlateCorner1", "WoodPlateCorner1"},
                       {"GlassPlateCorner2", "WoodPlateCorner2"},
                       {"AutoInsertedGlassPlate", "GlassPlate"}};
    for (const Case& c : cases) {
        SnapperClass* klass = Class(c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        EXPECT_EQ(klass->parent, GetClass("DravikQ5", c.parent)) << c.name;
    }
}

// A depth matches its code within a narrow tolerance: 1e-11 off 0.362 still gives 36, 2e-10 off
// gives none. The shelf depth 0.383 has no plate code. Backwards, an unknown, empty or null code
// gives 0, and the depths are compared exactly.
TEST_F(Q5PlatesTest, DepthCodesAndBack)
{
    struct Case {
        double depth;
        const char* code;
    } const codes[] = {
        {0.362, "36"},           {0.58, "58"},     {0.23, "23"}, {0.36200000001, "36"},
        {0.3620000002, nullptr}, {0.383, nullptr}, {0, nullptr}};
    for (const Case& c : codes) {
        const char* code = DravikQ5PlateDepthCode(c.depth);
        if (c.code)
            EXPECT_STREQ(code, c.code) << c.depth;
        else
            EXPECT_EQ(code, nullptr) << c.depth;
    }
    struct Back {
        const char* code;
        double depth;
    } const backs[] = {{"36", 0.362}, {"58", 0.58}, {"23", 0.23}, {"38", 0}, {"", 0}, {nullptr, 0}};
    for (const Back& b : backs)
        EXPECT_EQ(DravikQ5PlateDepthFromCode(b.code), b.depth) << (b.code ? b.code : "null");
}

// A size is found in two steps. A shelf of 1.04 x 0.383 becomes "104x38", whose row in
// WoodPlateMatchTable gives width code 104 and depth code 36. Plate, colour and depth code name
// the table WoodPlateBeechFoilD36Widths, where 104 stands at 1032, so the plate becomes 1.032 x
// 0.362. At 0.46 x 0.25 rows 06 and 07 both fit and 07 decides: code 45, 447, hence 0.447 x 0.23.
// If either step finds nothing, the answer is 0 and the plate keeps both measures.
TEST_F(Q5PlatesTest, APlateTakesTheCatalogueSizeOfItsShelfOrRefusesIt)
{
    // The corner shelves are given the size 1.04 x 0.383 that the first row accepts, so their
    // refusal can come from the class alone. Their names count, since the classes are made here
    // and have no parent.
    SnapperClass* corner =
        NewSnapperClass("DravikQ5", "CornerWireShelf", nullptr, nullptr, nullptr);
    SnapperClass* corner2 =
        NewSnapperClass("DravikQ5", "CornerWireShelf2", nullptr, nullptr, nullptr);
    struct Case {
        const char* plate;
        const char* colour;
        SnapperClass* shelf;
        double w, d;
        int32_t found;
        double width, depth;  // of the plate afterwards
    } const cases[] = {
        {"WoodPlate", "BeechFoil", shelf_, 1.04, 0.383, 1, 1.032, 0.362},
        {"WoodPlate", "BeechFoil", shelf_, 0.46, 0.383, 1, 0.452, 0.362},
        {"WoodPlate", "BeechFoil", shelf_, 0.65, 0.6, 1, 0.642, 0.58},
        // Two rows for the shelf: the later one's width code.
        {"WoodPlate", "BeechFoil", shelf_, 0.46, 0.25, 1, 0.447, 0.23},
        // An unknown depth code, a width code without a width, no row, another colour.
        {"WoodPlate", "BeechFoil", shelf_, 0.85, 0.52, 0, 1.04, 0.362},
        {"WoodPlate", "BeechFoil", shelf_, 1.24, 0.383, 0, 1.04, 0.362},
        {"WoodPlate", "BeechFoil", shelf_, 0.27, 0.383, 0, 1.04, 0.362},
        {"WoodPlate", "Cherry", shelf_, 1.04, 0.383, 0, 1.04, 0.362},
        {"WoodPlate", nullptr, shelf_, 1.04, 0.383, 0, 1.04, 0.362},
        {"WoodPlate", "BeechFoil", corner, 1.04, 0.383, 0, 1.04, 0.362},
        {"WoodPlate", "BeechFoil", corner2, 1.04, 0.383, 0, 1.04, 0.362},
        {"GlassPlate", "MilkGlass", shelf_, 1.04, 0.383, 1, 1.03, 0.362},
        {"GlassPlate", "BlackGlass", shelf_, 1.04, 0.383, 0, 1.04, 0.362},
    };
    for (const Case& c : cases) {
        // Each case needs a new plate, as a match writes the size and the refused cases expect to
        // find 1.04 x 0.362 untouched.
        Snapper* plate = Plate(c.plate, c.colour);
        ASSERT_NE(plate, nullptr) << c.plate;
        Snapper* shelf = Shelf(c.shelf, c.w, c.d);
        const std::string what = std::string(c.plate) + " " + std::to_string(c.w) + "x" +
                                 std::to_string(c.d) + " " + c.shelf->name;
        EXPECT_EQ(DravikQ5MatchPlateSize(plate, shelf, c.plate), c.found) << what;
        EXPECT_NEAR(Real(plate, &zcs::width), c.width, kTol) << what;
        EXPECT_NEAR(Real(plate, &zcs::depth), c.depth, kTol) << what;
        // At its size already: still a match, and the plate is not built again.
        Graph* graph = plate->graph;
        // The refused cases pass here too: asked twice, they answer 0 twice and leave the graph
        // alone.
        EXPECT_EQ(DravikQ5MatchPlateSize(plate, shelf, c.plate), c.found) << what;
        EXPECT_EQ(plate->graph, graph) << what;
    }
}

// The plate's own refusal records where it was refused.
std::vector<PointValue> gRefused;
// Goes into the class slot kStdDontSnap through a cast that hides its type, so the parameters have
// to stay those the slot is called with.
void RecordRefusal(Snapper*, PointValue p) { gRefused.push_back(p); }

// Calls the plate's snap slot directly, with no drag begun. A refusal has to do three things:
// answer 0, call the refusal slot once with the dragged point, and leave width and depth as they
// were.
TEST_F(Q5PlatesTest, ADragOverAShelfWithoutAPlateIsRefusedAndKeepsTheSize)
{
    gRefused.clear();
    SnapperClass* klass =
        NewSnapperClass("DravikQ5", "TestPlate", Class("WoodPlate"), nullptr, nullptr);
    // The slot is replaced on a class derived for this test, so plates of WoodPlate itself keep
    // their own refusal.
    ClassSlots(klass)[kStdDontSnap] = reinterpret_cast<SnapperMethod>(&RecordRefusal);
    Snapper* plate = Make(klass);
    DravikQ5PutStdColor(plate, &DravikProp::ShelfColor, "BeechFoil");
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(plate, kStdDoSnap);
    // No row for the size, an unknown depth code, no shelf at all.
    for (Snapper* shelf :
         {Shelf(shelf_, 0.27, 0.383), Shelf(shelf_, 0.85, 0.52), static_cast<Snapper*>(nullptr)}) {
        gRefused.clear();
        // The placement's own point is (1, 1) and the dragged one (1.5, 2); the 1.5 checked below
        // shows which of them the refusal receives. Without a shelf the attach is null.
        SnapAngle placement {plate->snap, 0, shelf ? FindAttach(shelf, &zn::center) : nullptr,
                             MakePoint(1, 1)};
        EXPECT_EQ(doSnap(plate, MakePoint(1.5, 2), &placement), 0);
        ASSERT_EQ(gRefused.size(), 1u);
        EXPECT_EQ(gRefused[0].x, 1.5);
        EXPECT_NEAR(Real(plate, &zcs::width), 1.04, kTol);
        EXPECT_NEAR(Real(plate, &zcs::depth), 0.362, kTol);
    }
    // The record is a global and outlives the test.
    gRefused.clear();
}

// A key is "Q5 ", the class name, the width code, "x", the depth code and the colour, with a part
// that is not found left out. For 1.032 x 0.362 the depth gives 36, the D36 table turns 1032 back
// into 104, and the key finds article 436.104.36. The key with 64x58 is well formed but has no row
// in ArticleLookup, hence no line.
TEST_F(Q5PlatesTest, ArticleKeysAndLines)
{
    struct Case {
        const char* plate;
        const char* colour;
        double w, d;
        const char* key;      // empty: the class lists no key of its own
        const char* article;  // null: no line
    } const cases[] = {
        {"WoodPlate", "BeechFoil", 1.032, 0.362, "Q5 WoodPlate104x36BeechFoil", "436.104.36"},
        // Two widths rows of 642 mm: the later row's code.
        {"WoodPlate", "BeechFoil", 0.642, 0.58, "Q5 WoodPlate64x58BeechFoil", nullptr},
        // No depth code: no widths table and no depth in the key.
        {"WoodPlate", "BeechFoil", 1.032, 0.3, "Q5 WoodPlatexBeechFoil", nullptr},
        {"WoodPlate", nullptr, 1.032, 0.362, "Q5 WoodPlatex36", nullptr},
        {"GlassPlate", "MilkGlass", 1.03, 0.362, "Q5 GlassPlate104x36MilkGlass", "437.104.36"},
        {"WoodPlateCorner2", "MilkGlass", 0.383, 0.383, "", "436.061.61"},
        {"WoodPlateCorner1", "BeechFoil", 0.383, 0.383, "", nullptr},
        {"GlassPlateCorner1", "ClearGlass", 0.383, 0.383, "", "445.043.43"},
        {"GlassPlateCorner2", "ClearGlass", 0.383, 0.383, "", nullptr},
        {"AutoInsertedGlassPlate", "MilkGlass", 1.03, 0.362, "", nullptr},
    };
    for (const Case& c : cases) {
        Snapper* plate = Plate(c.plate, c.colour, c.w, c.d);
        ASSERT_NE(plate, nullptr) << c.plate;
        if (*c.key) {
            char key[200];
            DravikQ5PlateArticleKey(plate, c.plate, key, sizeof key);
            EXPECT_STREQ(key, c.key);
        }
        const std::vector<std::string> expected =
            c.article ? std::vector<std::string> {c.article} : std::vector<std::string> {};
        // Corner and automatic plates go by their class here: WoodPlateCorner2 gets the BeechFoil
        // article even in MilkGlass, WoodPlateCorner1 and GlassPlateCorner2 get no line, and
        // AutoInsertedGlassPlate gets none at a size and colour that give GlassPlate one.
        EXPECT_EQ(Articles(plate, nullptr), expected) << c.plate << " " << c.key;
    }
}

// The answer is the name of the class to change to, or null to stay. The colour has to suit,
// BeechFoil for wood and ClearGlass for glass in these cases. The shelf has to be of the wire
// shelf class itself: TestWireKin, derived from WireShelf, changes nothing. And the plate must not
// be of the fitting kind already. GlassPlateCorner2 in ClearGlass over CornerWireShelf meets all
// three and becomes GlassPlateCorner1.
TEST_F(Q5PlatesTest, ACornerPlateChangesItsClassToFitTheShelfUnderIt)
{
    SnapperClass* wire = NewSnapperClass("DravikQ5", "WireShelf", nullptr, nullptr, nullptr);
    SnapperClass* corner =
        NewSnapperClass("DravikQ5", "CornerWireShelf", nullptr, nullptr, nullptr);
    SnapperClass* corner2 =
        NewSnapperClass("DravikQ5", "CornerWireShelf2", nullptr, nullptr, nullptr);
    SnapperClass* wireKin = NewSnapperClass("DravikQ5", "TestWireKin", wire, nullptr, nullptr);
    struct Case {
        const char* plate;
        const char* colour;
        SnapperClass* shelf;
        const char* target;
    } const cases[] = {
        {"WoodPlateCorner1", "BeechFoil", wire, "WoodPlate"},
        {"WoodPlateCorner2", "BeechFoil", wire, "WoodPlate"},
        {"WoodPlateCorner1", "BeechFoil", corner2, "WoodPlateCorner2"},
        {"WoodPlateCorner1", "BeechFoil", corner, nullptr},
        // A second corner plate derives from the first.
        {"WoodPlateCorner2", "BeechFoil", corner, nullptr},
        {"WoodPlateCorner2", "BeechFoil", corner2, nullptr},
        {"GlassPlateCorner2", "ClearGlass", corner, "GlassPlateCorner1"},
        {"GlassPlateCorner1", "ClearGlass", corner2, "GlassPlateCorner2"},
        {"GlassPlateCorner1", "ClearGlass", wire, "GlassPlate"},
        {"GlassPlateCorner1", "MilkGlass", wire, nullptr},
        {"WoodPlateCorner1", "MilkGlass", wire, nullptr},
        {"GlassPlateCorner1", "BeechFoil", corner2, nullptr},
        {"WoodPlateCorner1", "BeechFoil", wireKin, nullptr},
        {"WoodPlateCorner1", "BeechFoil", shelf_, nullptr},
    };
    for (const Case& c : cases) {
        Snapper* plate = Plate(c.plate, c.colour, 0.383, 0.383);
        ASSERT_NE(plate, nullptr);
        // The shelf is given no size: the cases differ in classes and colour alone.
        Snapper* shelf = Make(c.shelf);
        const char* target = DravikQ5CornerPlateTarget(plate, shelf);
        const std::string what = std::string(c.plate) + " " + c.colour + " " + c.shelf->name;
        if (c.target)
            EXPECT_STREQ(target, c.target) << what;
        else
            EXPECT_EQ(target, nullptr) << what;
    }
    EXPECT_EQ(DravikQ5CornerPlateTarget(nullptr, Make(wire)), nullptr);
}

// Dragged over a straight wire shelf, a corner plate becomes the straight plate in the drag and
// takes the catalogue size there; the corner plate is gone.
TEST_F(Q5PlatesTest, ADraggedCornerPlateBecomesTheStraightPlateOverAWireShelf)
{
    // The class has to be called WireShelf for the change to happen and needs the plate point to
    // dock on, which is why ShelfClass makes it. The size 1.04 x 0.383 given next has a row in the
    // catalogue.
    SnapperClass* wire = ShelfClass("WireShelf");
    Snapper* shelf = Shelf(wire, 1.04, 0.383, 2, 2);
    InsertAndShow(view_, shelf, shelf->p, 0);
    Snapper* plate = Plate("WoodPlateCorner1", "BeechFoil", 0.383, 0.383);
    PutRealProp(plate, &zcs::height, 0.012);
    InsertAndShow(view_, plate, MakePoint(4, 4), 0);
    // The replacement is found further down through the running animation, so the drag has to be
    // open before the snap slot is called.
    BeginAnimation_1(plate, MakePoint(0, 0), 0);
    ASSERT_EQ(IsAnimating(plate), 1);
    Attach* center = FindAttach(shelf, &zn::center);
    SnapAngle placement {FindSnap(plate, &zn::center), 3 * kPi / 2, center, MakePoint(2, 2)};
    auto doSnap = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(plate, kStdDoSnap);
    EXPECT_EQ(doSnap(plate, MakePoint(2.1, 2.1), &placement), 1);
    // From here the old plate is asked no more than whether it lies in the deadpool; snaps and
    // sizes are taken from the object the animation now holds.
    EXPECT_EQ(IsInDeadpool(plate), 1);
    Snapper* now = GetAnimation() ? GetAnimation()->obj : nullptr;
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, plate);
    EXPECT_EQ(DravikQ5IsExactly(now, "WoodPlate"), 1);
    // Its colour carried over; over the shelf it takes the catalogue size.
    EXPECT_STREQ(DravikGetColorName(static_cast<const DravikColor*>(
                     GetObjPropOrNil(now, &DravikProp::ShelfColor))),
                 "BeechFoil");
    // A second placement is built because the first one points to a snap of the replaced plate.
    // After this further move the size is 1.032 x 0.362, from row 01, and the snap lies on the
    // shelf's point (2, 2).
    SnapAngle next {FindSnap(now, &zn::center), 3 * kPi / 2, center, MakePoint(2, 2)};
    SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(now, kStdDoSnap)(
        now, MakePoint(2.1, 2.1), &next);
    EXPECT_NEAR(Real(now, &zcs::width), 1.032, kTol);
    EXPECT_NEAR(Real(now, &zcs::depth), 0.362, kTol);
    const PointValue at = TransformObjPos(now, FindSnap(now, &zn::center)->p);
    EXPECT_NEAR(at.x, 2, 1e-9);
    EXPECT_NEAR(at.y, 2, 1e-9);
    EXPECT_FALSE(Reported("changed obj did not snap"));
    // The animation is global, so it is closed here, on the plate that took over.
    EndAnimation(now);
}

// Every plate kind builds the one snap and the one line from its own size, the prototype as
// each plate after a reshape to another size.
TEST_F(Q5PlatesTest, SnapsAndAttachesSitOnTheProjectedModelPoints)
{
    struct Case {
        const char* plate;
        bool corner;
        double w, d, h;  // of the class
    } const cases[] = {
        {"WoodPlate", false, 1.04, 0.362, 0.012},
        {"GlassPlate", false, 1.04, 0.362, 0.005},
        {"AutoInsertedGlassPlate", false, 1.04, 0.25, 0.005},
        {"WoodPlateCorner1", true, 0.383, 0.383, 0.012},
        {"WoodPlateCorner2", true, 0.383, 0.383, 0.012},
        {"GlassPlateCorner1", true, 0.383, 0.383, 0.005},
        {"GlassPlateCorner2", true, 0.383, 0.383, 0.005},
    };
    // An ASSERT inside the lambda leaves the lambda alone, so a snap or line missing from one
    // plate does not stop the loop over the others.
    auto check = [&](Snapper* obj, const Case& c, double w, double d, const std::string& what) {
        Snap* snap = obj->snap;
        ASSERT_NE(snap, nullptr) << what;
        EXPECT_EQ(snap->next, nullptr) << what;
        EXPECT_EQ(GetSnapName(snap), static_cast<EnumSym>(&zn::center)) << what;
        EXPECT_EQ(SnapAcceptsType(snap, &DravikSnap::Q5PlatePoint), 1) << what;
        EXPECT_NEAR(snap->rot, 3 * kPi / 2, 1e-12) << what;
        const PointValue origin = P(0, 0, 0);
        EXPECT_NEAR(snap->p.x, origin.x, 1e-9) << what;
        EXPECT_NEAR(snap->p.y, origin.y, 1e-9) << what;
        // The drawn end of the snap differs by kind. A straight plate has it at its full depth and
        // one thickness down, (0, 0.362, -0.012) for wood; a corner plate has it at d / sqrt(2)
        // and height 0, so 0.383 gives about 0.2708.
        const PointValue mark = c.corner ? P(0, d / std::sqrt(2.0), 0) : P(0, d, -c.h);
        // drawP is converted from floats, so it is held to 1e-6 where the other points are held to
        // 1e-9.
        const PointValue drawn = MakePointFromFloats(snap->drawP);
        EXPECT_NEAR(drawn.x, mark.x, 1e-6) << what;
        EXPECT_NEAR(drawn.y, mark.y, 1e-6) << what;
        Attach* line = obj->attach;
        ASSERT_NE(line, nullptr) << what;
        EXPECT_EQ(line->next, nullptr) << what;
        EXPECT_EQ(GetAttachName(line), static_cast<EnumSym>(&DravikZname::ShelfHor)) << what;
        ASSERT_EQ(IsAttachLine(line), 1) << what;
        const LineValue l = GetAttachLinePos(obj, &DravikZname::ShelfHor);
        // The line spans the full width at half the depth: 1.04 x 0.362 gives the model points
        // (-0.52, 0.181, 0) and (0.52, 0.181, 0). Corner plates have the same line, but without a
        // type.
        const PointValue a = P(-w / 2, d / 2, 0), b = P(w / 2, d / 2, 0);
        EXPECT_NEAR(l.p1.x, a.x, 1e-9) << what;
        EXPECT_NEAR(l.p1.y, a.y, 1e-9) << what;
        EXPECT_NEAR(l.p2.x, b.x, 1e-9) << what;
        EXPECT_NEAR(l.p2.y, b.y, 1e-9) << what;
        EXPECT_NEAR(GetAttachLineAngle(line), kPi / 2, 1e-12) << what;
        EXPECT_EQ(line->type, c.corner ? nullptr : static_cast<EnumSym>(&DravikSnap::Q5ShelfLineH))
            << what;
        EXPECT_EQ(GetAttachZGroup(line), static_cast<EnumSym>(&DravikZgroup::horizontal)) << what;
    };
    for (const Case& c : cases) {
        Snapper* plate = New(c.plate);
        ASSERT_NE(plate, nullptr) << c.plate;
        // The class's own measures are confirmed first, since the points expected of the prototype
        // are worked out from them.
        EXPECT_NEAR(Real(plate, &zcs::width), c.w, kTol) << c.plate;
        EXPECT_NEAR(Real(plate, &zcs::depth), c.d, kTol) << c.plate;
        EXPECT_NEAR(Real(plate, &zcs::height), c.h, kTol) << c.plate;
        check(plate, c, c.w, c.d, std::string(c.plate) + " prototype");
        // Width and depth are made unequal for the corner plates too. Their own size is 0.383 both
        // ways, where a mix-up of the two would not show. The height stays the class's.
        PutRealProp(plate, &zcs::width, 0.642);
        PutRealProp(plate, &zcs::depth, 0.58);
        ReshapeObj(plate);
        check(plate, c, 0.642, 0.58, std::string(c.plate) + " reshaped");
    }
}

// The shelf's 3D place and height, as a section gives them.
void ShelfRef3D(Snapper*, Attach*, double* x, double* y, double* z)
{
    *x = 2;
    *y = 1;
    *z = 0.5;
}
// The height is the same at every point, so it adds a plain 0.8 to the z of 0.5 from ShelfRef3D:
// the shelf's upper level is 1.3.
double ShelfStandOn(Snapper*, PointValue) { return 0.8; }

// Each plate is asked twice: loose, when it has no body and its place call leaves x, y and z
// untouched, and then connected to a shelf whose two slots give a known place and height.
TEST_F(Q5PlatesTest, TheBodyLiesOnItsShelfAndOnNothingThereIsNone)
{
    ResetSceneKit();
    SnapperClass* klass = ShelfClass("TestBodyShelf");
    // Both slots are set on the test's own class before a shelf is made of it. The expected box
    // below is built from the numbers they return.
    ClassSlots(klass)[kStdGetRef3DPos] = reinterpret_cast<SnapperMethod>(&ShelfRef3D);
    ClassSlots(klass)[kStdStandOn3Dz] = reinterpret_cast<SnapperMethod>(&ShelfStandOn);
    struct Case {
        const char* plate;
        const char* colour;
        double w, d;
    } const cases[] = {{"WoodPlate", "BeechFoil", 1.032, 0.362},
                       {"GlassPlate", "MilkGlass", 1.03, 0.362},
                       {"WoodPlateCorner1", "BeechFoil", 0.383, 0.383}};
    for (const Case& c : cases) {
        Snapper* plate = Plate(c.plate, c.colour, c.w, c.d);
        const double h = Real(plate, &zcs::height);
        auto get3D = SlotOf<intptr_t (*)(Snapper*, int32_t)>(plate, kSlotGet3D);
        EXPECT_EQ(get3D(plate, 2), 0) << c.plate;
        // These start values differ from the shelf's 2, 1 and 0.5, so a place written without a
        // shelf would show.
        double x = 7, y = 8, z = 9;
        SlotOf<void (*)(Snapper*, Attach*, double*, double*, double*)>(plate, kStdGetRef3DPos)(
            plate, nullptr, &x, &y, &z);
        EXPECT_EQ(x, 7);
        EXPECT_EQ(y, 8);
        EXPECT_EQ(z, 9);
        Snapper* shelf = Shelf(klass, 1.04, 0.383);
        // The connection at the center snap is what gives the plate its shelf; before it the same
        // get3D call answered 0.
        ConnectSnap(plate, shelf, FindSnap(plate, &zn::center), &zg::dflt);
        const auto body = static_cast<Obj3D>(get3D(plate, 2));
        ASSERT_NE(body, Obj3D(0)) << c.plate;
        float lo[3], hi[3];
        // The bounds come back as floats, hence the wider tolerance of 1e-5 below.
        GetPrimBounds3D(body, lo, hi);
        // From the shelf's place: centred on it plus the plate's 0.0145 to the right, its back
        // half the difference of the depths in, on the shelf's height less its own.
        const double x0 = 2 + 1.04 / 2 - c.w / 2 + 0.0145, y0 = 1 + 0.383 / 2 - c.d / 2;
        // Worked for the wood plate: x0 = 2 + 0.52 - 0.516 + 0.0145 = 2.0185, y0 = 1 + 0.1915 -
        // 0.181 = 1.0105 and z0 = 1.3 - 0.012 = 1.288. Its top is therefore level with the shelf's
        // 1.3, and the thinner glass plate starts higher, at 1.295, to end at the same level.
        const double z0 = 0.5 + 0.8 - h;
        const double want[2][3] = {{x0, y0, z0}, {x0 + c.w, y0 + c.d, z0 + h}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(lo[i], want[0][i], 1e-5) << c.plate << " axis " << i;
            EXPECT_NEAR(hi[i], want[1][i], 1e-5) << c.plate << " axis " << i;
        }
    }
    RemoveSceneKit();
}

}  // namespace
