// The series' E-series cabinets on sections in the hidden drawing: every class's parent, defaults
// and article key in the colours its page gives; the family tests; which entries the page offers
// in which market; the first drop's shelves; the drawing order; the leaves, panels and knobs by
// door type, open and shut.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/main/geometry/handle.h"
#include "dravik/q5/cabinets/ecabinet.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kTol = 1e-9;

// Narrows the property's word to 32 bits, so it suits flags, counts and door types. A property
// that holds a pointer has to be read as the whole word, as CColour does.
int32_t CInt(const PropertyHolder* h, EnumSym s) { return int32_t(GetPropOrNil(h, s)); }
double CReal(const PropertyHolder* h, EnumSym s) { return GetRealPropOrZero(h, s); }
std::string CColour(const PropertyHolder* h, EnumSym s)
{
    // The property holds a pointer to a colour, which is turned into its name for comparison. A
    // null name becomes "(none)", because building a std::string from null is undefined; a failed
    // check then prints something readable.
    const char* name = DravikGetColorName(reinterpret_cast<const DravikColor*>(GetPropOrNil(h, s)));
    return name ? name : "(none)";
}

// Shared ground for the E-series tests: the classes are fetched before each test, and the helpers
// enter a cabinet, ask whether its entry is offered, and swap the open database for a small one
// written by the test.
class Q5ECabinetTest : public Q5CabinetTest {
protected:
    void SetUp() override
    {
        Q5CabinetTest::SetUp();
        int32_t count = 0;
        // The names come from the series' own list, so a class added there is fetched here without
        // a change to the fixture. The results are dropped; a class that cannot be had is caught
        // where a test asks for it.
        const char* const* names = DravikQ5ECabinetNames(&count);
        for (int32_t i = 0; i < count; ++i) GetClass("DravikQ5", names[i]);
        // Cleared last, so that what was reported while the classes were fetched does not count
        // against a test that expects no reports.
        Reports().clear();
    }
    // Makes the object and runs its enter slot at the origin, which is how the tests get a cabinet
    // with the colours chosen on its page. Null comes back if the object could not be made, so
    // callers check it where they go on to use it.
    Snapper* Entered(const char* name)
    {
        Snapper* obj = Make(Class(name), 0, 0, 0, 4);
        if (obj) SlotOf<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, MakePoint(0, 0));
        // Ends an animation that entering may have begun, so that the next object is not entered
        // in the middle of it.
        EndAnyAnimation();
        return obj;
    }
    // Calls the class's own slot directly on a probe object: 1 means the entry is offered with the
    // present page choice, preference and tables, 0 that it is not.
    static int32_t Active(Snapper* probe)
    {
        return SlotOf<int32_t (*)(Snapper*, void*)>(probe, kStdToolboxSelectActive)(probe, nullptr);
    }
    void OpenDb(const std::string& file, const std::string& text)
    {
        // The databases open so far are dropped first, so lookups are answered from the given text
        // alone. A test that needs several tables must therefore put them all into one call.
        FreeAllDbs();
        const std::string db = (dir() / file).string();
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before OpenDataBase reads it. Binary mode keeps the line ends as
        // written.
        std::ofstream(db, std::ios::binary) << text;
        OpenDataBase(db.c_str());
    }
};

// Checks three stages in turn: the defaults on the class, the frame colour on an object entered
// from the page, and the article found by the key that object forms.
TEST_F(Q5ECabinetTest, EveryCabinetStandsOnItsParentWithItsDefaultsAndFormsItsKey)
{
    // These three choices give the frame colours in the table below: Birch for the wood cabinets
    // of this page, PralveRed and White for the two Pralve kinds. The carbon cabinets expect ALU,
    // which is none of the three.
    Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", "Birch", {"BeechFoil"});
    Choose("DravikQ5Cabinets38", "PralveCabinetColorChoice", "PralveRed", {"BlackMetallic"});
    Choose("DravikQ5Cabinets38", "Pralve2CabinetColorChoice", "White", {"Black"});
    struct Row {
        const char* name;
        const char* parent;
        // The sizes inside the keys are not these measures rounded: the pair 0.829 wide and 0.756
        // high has 85x80 in its key. Changing a measure here does not imply changing the key.
        double w, d, h;
        int32_t doorType, shelves;
        const char* front;  // the class's
        const char* key;    // entered from the page
        const char* frame;
    } const rows[] = {
        {"ECabinetGlass", "CabinetClass", 0.439, 0.383, 1.122, 7, 3, "MilkGlass",
         "Q5 ECabGlassD44x113x38Birch", "Birch"},
        {"ECabinetPerf", "ECabinetGlass", 0.439, 0.383, 1.122, 8, 3, "MilkGlass",
         "Q5 ECabPerfD44x113x38Birch", "Birch"},
        {"ECabinetBeech", "ECabinetGlass", 0.439, 0.383, 1.122, 10, 3, "Beech",
         "Q5 ECabBeech44x113x38Birch", "Birch"},
        // Picked from a page of its own, the 0.25 deep cabinet reads the default.
        {"ECabinetGlass25", "ECabinetGlass", 0.439, 0.25, 1.122, 7, 3, "MilkGlass",
         "Q5 ECabGlassD44x113x25BeechFoil", "BeechFoil"},
        {"ECabinetCarbon", "ECabinetGlass", 0.439, 0.383, 1.122, 14, 3, "Carbon",
         "Q5 ECabCarbonD44x113x38ALU", "ALU"},
        {"ECabinetPralve", "ECabinetGlass", 0.439, 0.383, 0.39, 15, 0, "BlackMetallic",
         "Q5 CabPralveD44x39x38PralveRed", "PralveRed"},
        {"ECabinetDDGlass", "ECabinetGlass", 0.829, 0.383, 0.756, 7, 2, "MilkGlass",
         "Q5 ECabGlassDD85x80x38Birch", "Birch"},
        {"ECabinetDDPerf", "ECabinetDDGlass", 0.829, 0.383, 0.756, 8, 2, "MilkGlass",
         "Q5 ECabPerfDD85x80x38Birch", "Birch"},
        {"ECabinetDDBeech", "ECabinetDDGlass", 0.829, 0.383, 0.756, 10, 2, "Beech",
         "Q5 ECabBeechDD85x80x38Birch", "Birch"},
        {"ECabinetDDBirch", "ECabinetDDGlass", 0.629, 0.383, 0.939, 11, 2, "MilkGlass",
         "Q5 ECabSolidDD65x98x38Birch", "Birch"},
        {"ECabinetDDBirchW46", "ECabinetDDBirch", 0.439, 0.383, 0.939, 12, 2, "MilkGlass",
         "Q5 ECabSolidDD46x98x38Birch", "Birch"},
        {"ECabinetDDCarbon", "ECabinetDDGlass", 0.829, 0.383, 0.756, 14, 2, "Carbon",
         "Q5 ECabCarbonDD85x80x38ALU", "ALU"},
        {"ECabinetDDPralve", "ECabinetDDGlass", 0.829, 0.383, 0.39, 15, 0, "BlackMetallic",
         "Q5 CabPralveDD85x39x38PralveRed", "PralveRed"},
        {"ECabinetDDPralve2", "ECabinetDDPralve", 0.629, 0.383, 0.573, 16, 2, "Black",
         "Q5 CabPralve2DD63x57x38White", "White"},
    };
    int32_t count = 0;
    const char* const* names = DravikQ5ECabinetNames(&count);
    // Has to stop the test, since the loop below walks names and rows with one index. The rows
    // must also stand in the order of the list, which the name check in the loop enforces.
    ASSERT_EQ(count, int32_t(std::size(rows)));
    std::string tuples;
    // Gives each expected key an article number of its own, so the number that comes back tells
    // which key the cabinet formed. Row 3, for example, gets article 903.000.00 and sort key 1003.
    for (size_t i = 0; i < std::size(rows); ++i)
        tuples += "  (\"" + std::string(rows[i].key) + "\" \"" + std::to_string(900 + i) +
                  ".000.00\" \"x\" \"" + std::to_string(1000 + i) + "\" 1 \"\" \"Q5\")\n";
    // The table's SIZE is worked out from the rows, so it stays equal to the number of tuples when
    // a cabinet is added.
    OpenDb("ekeys.db",
           "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE " +
               std::to_string(std::size(rows)) + ")\n (TUPLES\n" + tuples + "))\n");
    for (int32_t i = 0; i < count; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(names[i], r.name);
        SnapperClass* klass = Class(r.name);
        ASSERT_NE(klass, nullptr);
        EXPECT_STREQ(static_cast<ClassRecord*>(klass->parent)->name, r.parent);
        EXPECT_NEAR(CReal(klass, &zcs::width), r.w, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::depth), r.d, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::height), r.h, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::UpThick), 0.001, kTol);
        // DownThick is the full height in each class while UpThick stays at 0.001, so the two have
        // to change together: 1.122 for ECabinetGlass, 0.39 for ECabinetPralve.
        EXPECT_NEAR(CReal(klass, &zcs::DownThick), r.h, kTol);
        EXPECT_EQ(CInt(klass, &StdCommonProp::DoorType), r.doorType);
        EXPECT_EQ(CInt(klass, &DravikProp::NoOfShelves), r.shelves);
        // Read from the class before anything is entered. An object may differ: ECabinetDDBeech
        // has Beech here, but Birch once entered.
        EXPECT_EQ(CColour(klass, &DravikProp::DravikColor), r.front);
        EXPECT_EQ(CInt(klass, &zp::IsLeft), 1);
        EXPECT_EQ(CInt(klass, &DravikProp::DontSnapOnWand), 1);
        EXPECT_EQ(CInt(klass, &DravikProp::HasGlasShelves), 0);
        // Index 3 is the row of ECabinetGlass25, the one cabinet here on the page for 0.25 deep
        // ones. A row inserted above it shifts this index.
        EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(klass, &DravikProp::SelectPkg)),
                     i == 3 ? "DravikQ5Cabinets25" : "DravikQ5Cabinets38");
        EXPECT_NEAR(klass->snapDistance2, 4.0, kTol);
        Snapper* cab = Entered(r.name);
        ASSERT_NE(cab, nullptr);
        for (EnumSym a : {&DravikZname::ShelfHor, &zn::center, &zn::DrawCenter})
            EXPECT_NE(FindAttach(cab, a), nullptr);
        EXPECT_EQ(CColour(cab, &DravikProp::FrameColor), r.frame);
        // The same cabinet is passed twice, so one line with the amount 2 shows both that its key
        // found its row and that equal articles merge. For the first row that is 900.000.00 with
        // 2.
        EXPECT_EQ(Lines({cab, cab}, nullptr), (std::vector<std::pair<std::string, double>> {
                                                  {std::to_string(900 + i) + ".000.00", 2}}));
    }
    // The beech-panel cabinets take the frame's wood for their doors.
    EXPECT_EQ(CColour(Entered("ECabinetDDBeech"), &DravikProp::DravikColor), "Birch");
    // Covers the whole test since SetUp cleared the list, so a complaint from any class, lookup or
    // enter above fails it, and the first one is printed.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// The three tests exclude each other: each E cabinet listed answers to exactly one of them, and
// the two cabinets of other families to none.
TEST_F(Q5ECabinetTest, TheFamilyTestsTellPlainCarbonAndPralveCabinetsApart)
{
    struct Case {
        const char* name;
        int32_t plain, carbon, pralve;
    } const cases[] = {
        {"ECabinetGlass", 1, 0, 0},
        {"ECabinetGlass25", 1, 0, 0},
        {"ECabinetDDBirchW46", 1, 0, 0},
        {"ECabinetCarbon", 0, 1, 0},
        {"ECabinetDDCarbon", 0, 1, 0},
        {"ECabinetPralve", 0, 0, 1},
        {"ECabinetDDPralve", 0, 0, 1},
        // Below ECabinetDDPralve yet not one of the two: a plain cabinet.
        {"ECabinetDDPralve2", 1, 0, 0},
        {"ChestExtGlassDrawers", 0, 0, 0},
        {"WoodCabinetGlassDoor", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* obj = Make(Class(c.name), 0, 0, 0, 4);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(DravikQ5IsPlainECabinet(obj), c.plain);
        EXPECT_EQ(DravikQ5IsCarbonECabinet(obj), c.carbon);
        EXPECT_EQ(DravikQ5IsPralveECabinet(obj), c.pralve);
    }
    // Null must be accepted and answered with 0 by all three; the sum puts them into one check.
    EXPECT_EQ(DravikQ5IsPlainECabinet(nullptr) + DravikQ5IsCarbonECabinet(nullptr) +
                  DravikQ5IsPralveECabinet(nullptr),
              0);
}

// An entry is offered when the table for the market pairs its class with the wood chosen on the
// page. The probes are made afresh for each case and asked through Active.
TEST_F(Q5ECabinetTest, TheEntriesAreOfferedInTheFrameColoursOfTheUsersMarket)
{
    // The two tables disagree on purpose, so the answers show which one was read: Birch belongs to
    // ECabinetGlass in the first and to ECabinetDDGlass in the German one, and WalnutVeneer is in
    // the first alone.
    OpenDb("evalid.db",
           "/DravikQ5\n\n((TABLE CabinetValidColor)\n (SCHEMA ((STR key)\n (STR cabclass)\n"
           " (STR validColor)))\n (SIZE 2)\n (TUPLES\n  (\"1\" \"ECabinetGlass\" \"Birch\")\n"
           "  (\"2\" \"ECabinetDDGlass\" \"WalnutVeneer\")))\n\n"
           "((TABLE CabinetValidColorGerman)\n (SCHEMA ((STR key)\n (STR cabclass)\n"
           " (STR validColor)))\n (SIZE 1)\n (TUPLES\n  (\"1\" \"ECabinetDDGlass\" \"Birch\")))\n");
    struct Case {
        const char* wood;  // null: nothing selected
        const char* pref;  // ShowTolvigCabinet; null: not set
        // The preference FALSE leads to the German table; unset, TRUE and even "no" lead to the
        // first. So Birch gives 1, 0 when unset but 0, 1 with FALSE, and WalnutVeneer with FALSE
        // finds no row and gives 0, 0.
        int32_t glass, dd;
    } const cases[] = {
        {"Birch", nullptr, 1, 0},        {"WalnutVeneer", "TRUE", 0, 1}, {"Birch", "FALSE", 0, 1},
        {"WalnutVeneer", "FALSE", 0, 0}, {"Birch", "no", 1, 0},          {nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wood ? c.wood : "none") + " " + (c.pref ? c.pref : "unset"));
        // The preference outlasts a case, so it is either set or removed each time. The last case
        // removes it and selects no wood, which is the state the checks after the loop run in.
        if (c.pref)
            PutPrefSTR("DravikMain", "ShowTolvigCabinet", c.pref);
        else
            RemovePref("DravikMain", "ShowTolvigCabinet");
        Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", c.wood, {"Oak"});
        EXPECT_EQ(Active(Make(Class("ECabinetGlass"), 0, 0, 0, 0)), c.glass);
        EXPECT_EQ(Active(Make(Class("ECabinetDDGlass"), 0, 0, 0, 0)), c.dd);
    }
    // The carbon and Pralve cabinets are offered whatever the table says; the narrow Pralve one
    // unless its page makes it white.
    for (const char* name :
         {"ECabinetCarbon", "ECabinetDDCarbon", "ECabinetDDPralve", "ECabinetDDPralve2"})
        EXPECT_EQ(Active(Make(Class(name), 0, 0, 0, 0)), 1) << name;
    EXPECT_EQ(Active(Make(Class("ECabinetPralve"), 0, 0, 0, 0)), 1);
}

// Follows one cabinet from its first drop through a second one to the numbering of its layers,
// then sets a Pralve cabinet beside it, whose class asks for no shelves.
TEST_F(Q5ECabinetTest, TheFirstDropFillsTheCabinetWithShelvesOfItsFrameAndTheOrderFollows)
{
    Bay bay = Section(0, 0.85);
    Snapper* cab = Hang("ECabinetGlass", bay);
    ASSERT_NE(cab, nullptr);
    // Whatever the glass flag says, the shelves are of the frame's wood.
    PutProp(cab, &DravikProp::HasGlasShelves, 1);
    Drop(cab);
    std::vector<Snapper*> shelves = Shelves(cab);
    ASSERT_EQ(shelves.size(), 4u);  // three and the virtual one
    for (Snapper* s : shelves) {
        EXPECT_EQ(CColour(s, &DravikProp::FrameColor), CColour(cab, &DravikProp::FrameColor));
        EXPECT_EQ(CInt(s, &DravikProp::VShape), 0);
    }
    // Dropping again must find the shelves already there; otherwise each move of a cabinet would
    // add another set.
    Drop(cab);
    EXPECT_EQ(Shelves(cab).size(), 4u) << "a second drop adds none";
    // Three visible shelves from 10: each takes a number and numbers itself from the next, so
    // the carcass starts at 16 (LeftSheet taken twice: 16 then 17) and 23 is the next free one.
    PutProp(shelves[1], &zp::Hidden, 1);
    // One of the four shelves has just been hidden and takes no numbers. The three others take two
    // each, so 10 + 3 * 2 = 16 is where the carcass begins; counting the hidden one would make it
    // 18.
    const int32_t next = DravikQ5ECabinetStackLayers(cab, 10);
    // Looks the part up in the cabinet's present graph. A missing part gives -1, which cannot
    // match an expected layer.
    auto layerOf = [&](EnumSym gid) {
        Graph* g = FindGraphById(GetObjGraph(cab), gid);
        return g ? int32_t(g->layer2) : -1;
    };
    EXPECT_EQ(layerOf(&DravikGid::LeftSheet), 17);
    EXPECT_EQ(layerOf(&DravikGid::LeftEdge), 18);
    EXPECT_EQ(layerOf(&DravikGid::TopSheet), 19);
    EXPECT_EQ(layerOf(&DravikGid::TopEdge), 20);
    EXPECT_EQ(layerOf(&DravikGid::InFront), 22);
    EXPECT_EQ(next, 23);
    // The Pralve cabinets get only the virtual shelf.
    Bay low = Section(3, 0.85);
    Snapper* pralve = Hang("ECabinetDDPralve", low);
    Drop(pralve);
    // The class has 0 shelves, yet the virtual one is still made. The size is asserted first
    // because the next check indexes the list.
    ASSERT_EQ(Shelves(pralve).size(), 1u);
    EXPECT_EQ(CInt(Shelves(pralve)[0], &DravikProp::IsVirtual), 1);
}

// The pixels of the colour in the canvas.
int Count(const std::vector<uint32_t>& pixels, uint32_t colour)
{
    // Compares the low 24 bits, red highest, and ignores the top byte of the canvas pixel. The
    // colour passed in must therefore have its own top byte clear.
    return int(std::count_if(pixels.begin(), pixels.end(),
                             [&](uint32_t p) { return (p & 0xFFFFFF) == colour; }));
}

TEST_F(Q5ECabinetTest, TheLeavesShowTheirPanelAndKnobByDoorType)
{
    // Must be open before Birch is looked up below, and the pixel values counted later are these
    // rows in hexadecimal: 236 236 230 is 0xECECE6 and 48 50 54 is 0x303236.
    OpenDb("ecolours.db", "/DravikMain\n\n((TABLE DravikStdColorLookup)\n (SCHEMA ((STR key)\n"
                          " (INT red)\n (INT green)\n (INT blue)))\n (SIZE 3)\n (TUPLES\n"
                          "  (\"Birch\" 236 216 172)\n  (\"MilkGlass\" 236 236 230)\n"
                          "  (\"Carbon\" 48 50 54)))\n");
    MemCanvas canvas(160, 260);
    const rgb birch = DravikGetStdColorRgb("Birch");
    // Draws on a freshly whitened canvas and deletes the graph, so callers hand over a new one and
    // must not use it again. At 200 pixels to the unit, a width of 0.4 takes 80 pixels and the
    // offset of 0.02 takes 4.
    auto shot = [&](Graph* g) {
        canvas.Fill(kWhite);
        DrawGraph(canvas.px, g, MakePoint(0, 0), MakePoint(0.02, 0.02), 0, 200, 2, -1);
        DeleteGraph(g);
        return canvas.Snapshot();
    };
    const uint32_t milk = 0xECECE6, carbon = 0x303236;
    struct Case {
        int32_t type;
        bool panel;
        uint32_t colour;  // of the panel, 0: not told apart by colour
    } const cases[] = {{7, true, milk},    {8, true, 0},   {10, true, 0},
                       {14, true, carbon}, {11, false, 0}, {12, false, 0}};
    // Type 11, the flat leaf, is the picture the others are held against. Its own case in the loop
    // then also shows that drawing the same leaf twice gives the same pixels.
    const auto face = shot(DravikQ5NewECabinetLeaf(0, 0.4, 0.383, 1.0, 11, 0, birch));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const auto leaf = shot(DravikQ5NewECabinetLeaf(0, 0.4, 0.383, 1.0, c.type, 0, birch));
        // A flat leaf is its face alone; a panel leaf shows its panel and edges over it.
        EXPECT_EQ(leaf != face, c.panel);
        if (c.colour) {
            EXPECT_GT(Count(leaf, c.colour), 5000);
        }
    }
    // The knob 0.03 inside the free edge, for type 12 in the middle of a leaf of a pair; the
    // second knob style for 11 and 12.
    struct Knob {
        // The flag larger picks the side of x on which the knob sits. With x = 0.4, type 7 goes to
        // 0.43 or 0.37, and type 12 goes 0.2 away, to 0.6 or 0.2.
        int32_t type, larger;
        double x, at;
    } const knobs[] = {{7, 1, 0.4, 0.43}, {7, 0, 0.4, 0.37}, {12, 1, 0.4, 0.6}, {12, 0, 0.4, 0.2}};
    for (const Knob& k : knobs) {
        SCOPED_TRACE(k.type);
        Graph* h = DravikQ5NewECabinetHandle(k.type, k.larger, k.x, 0.383, 0.5, birch);
        // The reference is built straight from the knob functions at the expected place. Comparing
        // the bounds settles both the position across the leaf and, by its size, the knob's style.
        Graph* ref = k.type == 12 ? DravikNewStemKnobGraph(k.at, 0.383, 0.5)
                                  : DravikNewKnobGraph(k.at, 0.383, 0.5, birch);
        const RectValue a = GetGraphBounds(h), b = GetGraphBounds(ref);
        EXPECT_NEAR(a.x, b.x, 1e-6);
        EXPECT_NEAR(a.width, b.width, 1e-6);
        EXPECT_NEAR(a.height, b.height, 1e-6);
        DeleteGraph(h);
        DeleteGraph(ref);
    }
}

TEST_F(Q5ECabinetTest, DoorsOpenByTheirSideAndThePralvePairNeverOpensInThePicture)
{
    Bay bay = Section(0, 0.85);
    // Reshapes before measuring, because the bounds come from the drawn graph and a door state
    // changed since the last reshape would not show in it.
    auto width = [](Snapper* cab) {
        ReshapeObj(cab);
        return GetGraphBounds(GetObjGraph(cab)).width;
    };
    for (const char* name : {"ECabinetDDGlass", "ECabinetDDPralve"}) {
        SCOPED_TRACE(name);
        Snapper* cab = Hang(name, bay);
        const double shut = width(cab);
        // A click right of the drawing centre opens the left-hand door's state IsOpenL.
        const PointValue centre = TransformAttach(cab, &zn::DrawCenter);
        // The click point is taken from the attach's transformed position, not from the cabinet's
        // own coordinates, since the cabinet hangs in a section.
        SlotOf<void (*)(Snapper*, PointValue)>(cab, kStdClick2)(
            cab, MakePoint(centre.x + 0.1, centre.y));
        EXPECT_EQ(CInt(cab, &DravikProp::IsOpenL), 1);
        EXPECT_EQ(CInt(cab, &DravikProp::IsOpenR), 0);
        const bool pralve = std::string(name) == "ECabinetDDPralve";
        // The state flips for both pairs, but the picture grows by more than 0.1 for the glass
        // pair alone. The comparison with !pralve demands that growth from one and its absence
        // from the other.
        EXPECT_EQ(width(cab) > shut + 0.1, !pralve);
    }
    // One door: the click toggles IsOpenL wherever it falls.
    Snapper* one = Hang("ECabinetBeech", Section(3, 0.46));
    // A point far to the left, where a pair would be judged by its side; a single door has to
    // ignore it.
    SlotOf<void (*)(Snapper*, PointValue)>(one, kStdClick2)(one, MakePoint(-100, 0));
    EXPECT_EQ(CInt(one, &DravikProp::IsOpenL), 1);
    // The pick shapes: the panel-door pair's the carcass alone, the Pralve pair's with its doors
    // open beside it.
    const RectValue plain = GetGraphBounds(
                        DravikQ5NewECabinetDDOutline(nullptr, nullptr, 0.8, 0.383, 0.39, 7)),
                    pralve = GetGraphBounds(
                        DravikQ5NewECabinetDDOutline(nullptr, nullptr, 0.8, 0.383, 0.39, 15));
    // Both outlines have the same measures and differ in door type alone, 7 against 15, so the
    // extra width can come from nothing but the open doors.
    EXPECT_GT(pralve.width, plain.width + 0.1);
}

TEST_F(Q5ECabinetTest, TheCabinetsAreDrawnWithTheirLeavesPanelsAndKnobsOpenAndShut)
{
    constexpr int kW = 1000, kH = 220;
    // Pixels to the unit. The last cabinet starts at 5.45 and is 0.829 wide, so its carcass ends
    // near pixel 942 of the 1000, which leaves little room for a further one.
    constexpr double kScale = 150;
    OpenDb("epicture.db",
           "/DravikMain\n\n((TABLE DravikStdColorLookup)\n (SCHEMA ((STR key)\n (INT red)\n"
           " (INT green)\n (INT blue)))\n (SIZE 6)\n (TUPLES\n  (\"BeechFoil\" 214 178 128)\n"
           "  (\"Birch\" 236 216 172)\n  (\"MilkGlass\" 236 236 230)\n  (\"Carbon\" 48 50 54)\n"
           "  (\"ALU\" 170 175 180)\n  (\"BlackMetallic\" 42 42 48)))\n");
    Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", "Birch", {"BeechFoil"});
    MemCanvas canvas(kW, kH);
    canvas.Fill(kWhite);
    // One of each door type, shut, then the glass pair with its left door open.
    struct Shown {
        const char* name;
        double x;
        bool openL;
    } const shown[] = {{"ECabinetDDGlass", 0.05, false},    {"ECabinetDDPerf", 1.0, false},
                       {"ECabinetDDBeech", 1.95, false},    {"ECabinetDDCarbon", 2.9, false},
                       {"ECabinetDDBirchW46", 3.85, false}, {"ECabinetDDPralve", 4.4, false},
                       {"ECabinetDDGlass", 5.45, true}};
    for (const Shown& c : shown) {
        Snapper* cab = Make(Class(c.name), 0, 0, 0, 4);
        ASSERT_NE(cab, nullptr);
        // Runs the toolbox initialisation directly instead of entering the object. The door state
        // is set after it and before the reshape, which builds the graph that is drawn.
        SlotOf<void (*)(Snapper*)>(cab, kSlotInitFromToolbox)(cab);
        PutProp(cab, &DravikProp::IsOpenL, c.openL ? 1 : 0);
        ReshapeObj(cab);
        DrawGraph(canvas.px, GetObjGraph(cab), MakePoint(0, 0), MakePoint(c.x, 0.05), 0, kScale, 2,
                  -1);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    // Clears the top byte for the saved picture. The counts below use the untouched snapshot,
    // which Count masks for itself.
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    // Saved ahead of the colour counts, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/ecabinets25d.bmp"));
    // Each panel in its own colour: milk glass, carbon; the carcasses and leaves in birch.
    EXPECT_GT(Count(shot, 0xECECE6), 4000);
    // Carbon comes from a single cabinet, whose front is about 124 by 113 pixels at this scale,
    // some 14000 in all. The limit leaves room for edges, knobs and leaf frames.
    EXPECT_GT(Count(shot, 0x303236), 4000);
    EXPECT_GT(Count(shot, 0xECD8AC), 20000);
}

}  // namespace
