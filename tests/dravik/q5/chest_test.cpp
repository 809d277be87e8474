// The series' chests of drawers and metal chests on sections in the hidden drawing: every class's
// parent, defaults and article key in the colours its page gives; the chest-kind tests; which
// entries the page offers in which colours and markets; a chest drawn in its colours as it enters;
// the pictures of wood and metal chests; and the 3D blocks of carcass and fronts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/chest.h"
#include "dravik/q5/cabinets/vcabinet.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/ui/select.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

// Bound for values that are stored and read back as doubles. Bounds taken from a graph need a
// wider one, because graph points are single precision; the plan test uses 1e-6 for them.
constexpr double kTol = 1e-9;

// The cell is cut to 32 bits, so this suits counts and flags. Properties that hold pointers, such
// as colours and SelectPkg, are read with GetPropOrNil and cast from the full cell instead.
int32_t CInt(const PropertyHolder* h, EnumSym s) { return int32_t(GetPropOrNil(h, s)); }
double CReal(const PropertyHolder* h, EnumSym s) { return GetRealPropOrZero(h, s); }
// Colours are compared by name rather than by pointer, so a failed check prints both names.
std::string CColour(const PropertyHolder* h, EnumSym s)
{
    const char* name = DravikGetColorName(reinterpret_cast<const DravikColor*>(GetPropOrNil(h, s)));
    // A std::string must not be built from a null pointer, so a colour without a name turns into a
    // text that no expected row contains.
    return name ? name : "(none)";
}

// Fixture for the chests and the V-front cabinets. Its helpers call class slots directly, so a
// test can trigger a single step, entering or the toolbox query, without driving the mouse.
class Q5ChestTest : public Q5CabinetTest {
protected:
    void SetUp() override
    {
        Q5CabinetTest::SetUp();
        int32_t count = 0;
        const char* const* names = DravikQ5ChestNames(&count);
        // The returned class is not used; the calls are made so that each chest class has been
        // looked up before a test body starts.
        for (int32_t i = 0; i < count; ++i) GetClass("DravikQ5", names[i]);
        GetClass("DravikQ5", "VCabinetGlass");
        // Comes last, so that a report raised while the classes were looked up is not blamed on
        // the test that follows.
        Reports().clear();
    }
    // Makes an object and then runs its enter slot by hand, the step in which a chest takes its
    // colours. The chest may still be animating on return; call EndAnyAnimation where the settled
    // state matters. Returns null when Make does, so callers check before use.
    Snapper* Entered(const char* name)
    {
        Snapper* obj = Make(Class(name), 0, 0, 0, 4);
        // SlotOf casts the slot to the signature written here, and the compiler cannot check it
        // against the slot's real one. A changed enter signature must be changed here too.
        if (obj) SlotOf<void (*)(Snapper*, PointValue)>(obj, kStdEnter)(obj, MakePoint(0, 0));
        return obj;
    }
    // Asks the probe's own class whether its toolbox entry is offered: 1 for offered, 0 for not.
    // The answer depends on the preferences, page choices and open tables at the time of the call,
    // so set those first.
    static int32_t Active(Snapper* probe)
    {
        return SlotOf<int32_t (*)(Snapper*, void*)>(probe, kStdToolboxSelectActive)(probe, nullptr);
    }
};

// Checks class defaults before any chest enters, so the front colours here are those of the class.
// ChestExtBeechDrawers, for example, is Clear here and takes Birch on entering.
TEST_F(Q5ChestTest, EveryChestStandsOnItsParentWithTheDefaultsOfItsRow)
{
    // The rows stand in the order of DravikQ5ChestNames, because row i is compared with name i. A
    // new chest needs its row at the same index, not just at the end.
    struct Row {
        const char* name;
        const char* parent;
        double w, d, h;
        const char* front;
        int32_t drawers, centre, type;
        const char* selectPkg;  // "" where the class chain sets none
        // Expected FrontDownThick, which also decides the expected CanHoldSlidingDoor. In the
        // three rows that set it, it lies 0.1155 below the height: 0.573 gives 0.4575 and 0.39
        // gives 0.2745.
        double frontDown;       // 0: no front before it
    } const rows[] = {
        {"WoodChest", "CabinetClass", 0.439, 0.383, 0.573, "Clear", 4, 1, 1, "DravikQ5Cabinets38",
         0},
        {"WoodChestH75", "WoodChest", 0.829, 0.383, 0.756, "Clear", 4, 0, 1, "DravikQ5Cabinets38",
         0},
        {"ChestExtGlassDrawers", "WoodChest", 0.439, 0.383, 0.573, "MilkGlass", 3, 1, 2,
         "DravikQ5Cabinets38", 0},
        {"ChestExtPerfDrawers", "ChestExtGlassDrawers", 0.439, 0.383, 0.573, "Clear", 3, 1, 3,
         "DravikQ5Cabinets38", 0},
        {"ChestExtBeechDrawers", "ChestExtGlassDrawers", 0.439, 0.383, 0.573, "Clear", 3, 1, 4,
         "DravikQ5Cabinets38", 0},
        {"ChestExtW85GlassDrawers", "ChestExtGlassDrawers", 0.829, 0.383, 0.756, "MilkGlass", 4, 1,
         2, "DravikQ5Cabinets38", 0},
        {"ChestExtW85PerfDrawers", "ChestExtGlassDrawers", 0.829, 0.383, 0.756, "Clear", 4, 1, 3,
         "DravikQ5Cabinets38", 0},
        {"ChestExtW85BeechDrawers", "ChestExtGlassDrawers", 0.829, 0.383, 0.756, "Clear", 4, 1, 4,
         "DravikQ5Cabinets38", 0},
        {"ChestExtBirchDrawers", "ChestExtGlassDrawers", 0.439, 0.383, 0.39, "Clear", 2, 1, 5,
         "DravikQ5Cabinets38", 0},
        {"ChestExtW65BirchDrawers", "ChestExtBirchDrawers", 0.629, 0.383, 0.39, "Clear", 2, 1, 5,
         "DravikQ5Cabinets38", 0},
        {"ChestExtBirch2Drawers", "ChestExtBirchDrawers", 0.439, 0.383, 0.39, "Clear", 2, 1, 6,
         "DravikQ5Cabinets38", 0},
        {"ChestExtGlassDrawers25", "WoodChest", 0.439, 0.25, 0.573, "MilkGlass", 3, 1, 2,
         "DravikQ5Cabinets25", 0},
        {"ChestExtCarbonDrawers", "ChestExtGlassDrawers", 0.439, 0.383, 0.573, "Carbon", 3, 1, 7,
         "DravikQ5Cabinets38", 0},
        {"ChestExtW85CarbonDrawers", "ChestExtCarbonDrawers", 0.829, 0.383, 0.39, "Carbon", 2, 1, 7,
         "DravikQ5Cabinets38", 0},
        {"ChestPralveDrawers", "ChestExtGlassDrawers", 0.439, 0.383, 0.39, "BlackMetallic", 2, 1, 9,
         "DravikQ5Cabinets38", 0},
        {"ChestPralveW85Drawers", "ChestPralveDrawers", 0.829, 0.383, 0.39, "BlackMetallic", 2, 1,
         9, "DravikQ5Cabinets38", 0},
        {"ChestPralve2W63Drawers", "ChestPralveDrawers", 0.629, 0.383, 0.573, "Black", 3, 1, 10,
         "DravikQ5Cabinets38", 0},
        {"MetalChest", "CabinetClass", 0.439, 0.383, 0.573, "Chrome", 4, 1, 1, "", 0},
        {"MetalChestGlass", "MetalChest", 0.439, 0.383, 0.573, "GreenGlass", 4, 1, 1, "", 0},
        {"MetalChest2", "MetalChest", 0.439, 0.383, 0.573, "Chrome", 3, 1, 1, "", 0},
        {"MetalWhiteChestB38", "MetalChest", 0.439, 0.383, 0.573, "BirchVaneer", 3, 1, 1, "",
         0.4575},
        {"MetalWhiteChestC38", "MetalWhiteChestB38", 0.629, 0.383, 0.39, "BirchVaneer", 2, 1, 1, "",
         0.2745},
        {"MetalWhiteChestD57", "MetalWhiteChestB38", 0.629, 0.383, 0.573, "BirchVaneer", 3, 1, 1,
         "", 0.4575},
    };
    int32_t count = 0;
    const char* const* names = DravikQ5ChestNames(&count);
    // Must stop the test on a mismatch, since the loop below indexes rows by the count of names.
    ASSERT_EQ(count, int32_t(std::size(rows)));
    for (int32_t i = 0; i < count; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(names[i], r.name);
        SnapperClass* klass = Class(r.name);
        ASSERT_NE(klass, nullptr);
        ASSERT_NE(klass->parent, nullptr);
        EXPECT_STREQ(static_cast<ClassRecord*>(klass->parent)->name, r.parent);
        EXPECT_TRUE(klass->flags & kClassOwnGraphs);
        EXPECT_NEAR(CReal(klass, &zcs::width), r.w, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::depth), r.d, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::height), r.h, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::UpThick), 0.001, kTol);
        // DownThick repeats the height while UpThick stays at 0.001 for all rows. A changed height
        // therefore has to change both properties: WoodChestH75 has 0.756 in each.
        EXPECT_NEAR(CReal(klass, &zcs::DownThick), r.h, kTol);
        EXPECT_EQ(CColour(klass, &DravikProp::DravikColor), r.front);
        EXPECT_EQ(CInt(klass, &DravikProp::NoOfDrawers), r.drawers);
        EXPECT_EQ(CInt(klass, &DravikProp::HasCenterHandle), r.centre);
        EXPECT_EQ(CInt(klass, &DravikProp::DrawerType), r.type);
        // Chests have no doors and get no shelves.
        EXPECT_EQ(CInt(klass, &StdCommonProp::DoorType), 0);
        EXPECT_EQ(CInt(klass, &DravikProp::NoOfShelves), 0);
        // One sum checks both doors, as each flag is 0 or 1.
        EXPECT_EQ(CInt(klass, &DravikProp::IsOpenL) + CInt(klass, &DravikProp::IsOpenR), 0);
        const auto* pkg =
            reinterpret_cast<const char*>(GetPropOrNil(klass, &DravikProp::SelectPkg));
        // A property that is not set reads as null, which is mapped to the empty text the metal
        // chests' rows use.
        EXPECT_STREQ(pkg ? pkg : "", r.selectPkg);
        // The expected flag is derived from the package column: rows that name a package expect 1,
        // the metal chests with an empty one expect 0.
        EXPECT_EQ(CInt(klass, &DravikProp::DontSnapOnWand), *r.selectPkg ? 1 : 0);
        EXPECT_NEAR(klass->snapDistance2, 4.0, kTol);
        EXPECT_EQ(CInt(klass, &DravikQ5Prop::CanHoldSlidingDoor), r.frontDown > 0 ? 1 : 0);
        EXPECT_NEAR(CReal(klass, &zcs::FrontDownThick), r.frontDown, kTol);
        // A chest has the drawing centre and the top line, no centre line for shelves.
        Snapper* made = Make(klass, 0, 0, 0, 4);
        EXPECT_NE(FindAttach(made, &zn::DrawCenter), nullptr);
        EXPECT_NE(FindAttach(made, &DravikZname::ShelfHor), nullptr);
        EXPECT_EQ(FindAttach(made, &zn::center), nullptr);
    }
    // The white metal chests exchange the fronts as the front-less cabinets do.
    for (int32_t slot : {kStdDoSnap, kStdConnected, kStdExit, kStdDontSnap})
        EXPECT_EQ(ClassSlots(Class("MetalWhiteChestC38"))[slot],
                  ClassSlots(Class("MetalWhiteCabinetE57"))[slot])
            << slot;
    // Reports were emptied in SetUp, so an entry here was raised while this test read the classes
    // or made the chests. The first one is printed as the reason.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Q5ChestTest, EveryChestFormsTheKeyOfItsColoursAsItEnters)
{
    // The wood, Pralve and Pralve2 chests each follow a choice of their own. Three different
    // colours are set so that a chest reading the wrong choice ends up with a visibly wrong frame
    // and key.
    Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", "Birch", {"BeechFoil"});
    Choose("DravikQ5Cabinets38", "PralveCabinetColorChoice", "PralveRed", {"BlackMetallic"});
    Choose("DravikQ5Cabinets38", "Pralve2CabinetColorChoice", "White", {"Black"});
    struct Case {
        const char* name;
        // The key is a stem for the chest followed by a colour name. That colour is the frame's,
        // except for the three white metal chests: their frame is MetalWhite but the key ends in
        // the front's BirchVaneer.
        const char* key;
        const char* frame;
        const char* front;  // after entering
    } const cases[] = {
        {"WoodChest", "Q5 WoodChestH56Birch", "Birch", "Clear"},
        {"WoodChestH75", "Q5 WoodChestH75Birch", "Birch", "Clear"},
        {"ChestExtGlassDrawers", "Q5 ChestExtGlassH56Birch", "Birch", "MilkGlass"},
        {"ChestExtPerfDrawers", "Q5 ChestExtPerfH56Birch", "Birch", "Clear"},
        // The beech-front chests take the frame's colour for their fronts.
        {"ChestExtBeechDrawers", "Q5 ChestExtBeechH56Birch", "Birch", "Birch"},
        {"ChestExtW85GlassDrawers", "Q5 ChestExtGlassH80Birch", "Birch", "MilkGlass"},
        {"ChestExtW85PerfDrawers", "Q5 ChestExtPerfH80Birch", "Birch", "Clear"},
        {"ChestExtW85BeechDrawers", "Q5 ChestExtBeechH80Birch", "Birch", "Birch"},
        {"ChestExtBirchDrawers", "Q5 ChestExtBirchW46Birch", "Birch", "Clear"},
        {"ChestExtW65BirchDrawers", "Q5 ChestExtBirchW65Birch", "Birch", "Clear"},
        {"ChestExtBirch2Drawers", "Q5 ChestExtBirch2W46Birch", "Birch", "Clear"},
        // Picked from a page of its own, the 0.25 deep chest reads the default.
        {"ChestExtGlassDrawers25", "Q5 ChestExtGlassH56_25BeechFoil", "BeechFoil", "MilkGlass"},
        {"ChestExtCarbonDrawers", "Q5 ChestExtCarbonH56ALU", "ALU", "Carbon"},
        {"ChestExtW85CarbonDrawers", "Q5 ChestExtCarbonW85ALU", "ALU", "Carbon"},
        {"ChestPralveDrawers", "Q5 ChestPralveH39PralveRed", "PralveRed", "BlackMetallic"},
        {"ChestPralveW85Drawers", "Q5 ChestPralveW85PralveRed", "PralveRed", "BlackMetallic"},
        {"ChestPralve2W63Drawers", "Q5 ChestPralve2H57White", "White", "Black"},
        {"MetalChest", "Q5 MetalChestChrome", "Chrome", "Chrome"},
        {"MetalChestGlass", "Q5 MetalChestGlassChrome", "Chrome", "GreenGlass"},
        {"MetalChest2", "Q5 MetalChest2Chrome", "Chrome", "Chrome"},
        {"MetalWhiteChestB38", "Q5 MetalWhiteChestB38BirchVaneer", "MetalWhite", "BirchVaneer"},
        {"MetalWhiteChestC38", "Q5 MetalWhiteChestC38BirchVaneer", "MetalWhite", "BirchVaneer"},
        {"MetalWhiteChestD57", "Q5 MetalWhiteChestD57BirchVaneer", "MetalWhite", "BirchVaneer"},
    };
    // Entering ends in a reshape: carried in, the chest is drawn as it is dragged, not as the
    // class picture is; let go, in the birch just chosen.
    MemCanvas canvas(200, 200);
    // Draws at a fixed place and scale on a canvas wiped to white, so two shots can be compared
    // pixel by pixel and nothing of the previous picture remains.
    auto shot = [&](Snapper* obj) {
        canvas.Fill(kWhite);
        DrawGraph(canvas.px, GetObjGraph(obj), MakePoint(0, 0), MakePoint(0.1, 0.2), 0, 150, 2, -1);
        return canvas.Snapshot();
    };
    // Counts pixels of the birch fill. The top byte is masked off because the colour is given as
    // 24 bits.
    auto birch = [](const std::vector<uint32_t>& pixels) {
        return std::count_if(pixels.begin(), pixels.end(),
                             [](uint32_t p) { return (p & 0xFFFFFF) == 0xECD8AC; });
    };
    // Taken from a chest that was made but never entered, as the reference for what the carried
    // chest must not look like.
    const std::vector<uint32_t> classPicture = shot(Make(Class("WoodChest"), 0, 0, 0, 4));
    Snapper* chest = Entered("WoodChest");
    // The carried picture exists only while the chest is animating, so without this the two checks
    // below would test the wrong state.
    ASSERT_TRUE(IsAnimating(chest));
    const std::vector<uint32_t> carried = shot(chest);
    EXPECT_NE(carried, classPicture);
    EXPECT_EQ(birch(carried), 0);
    EndAnyAnimation();
    // Ending the animation is followed by an explicit reshape, which rebuilds the graph for the
    // settled chest before it is shot again.
    ReshapeObj(chest);
    EXPECT_GT(birch(shot(chest)), 1000);
    std::string rows;
    // Gives each key an article number made from its index, so the number found later tells which
    // key was formed. MetalChest is case 17 and gets 917.000.00.
    for (size_t i = 0; i < std::size(cases); ++i)
        rows += "  (\"" + std::string(cases[i].key) + "\" \"" + std::to_string(900 + i) +
                ".000.00\" \"x\" \"" + std::to_string(1000 + i) + "\" 1 \"\" \"Q5\")\n";
    // Closes the tables already open, so that the lookups below are answered from the file written
    // here.
    FreeAllDbs();
    const std::string db = (dir() / "chestkeys.db").string();
    // The stream is a temporary and is destroyed at the end of this statement. That flushes and
    // closes the file before OpenDataBase reads it; a named stream would still be open at that
    // point.
    std::ofstream(db, std::ios::binary)
        << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE "
        << std::size(cases) << ")\n (TUPLES\n"
        << rows << "))\n";
    OpenDataBase(db.c_str());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Snapper* chest = Entered(cases[i].name);
        ASSERT_NE(chest, nullptr);
        EXPECT_EQ(CColour(chest, &DravikProp::FrameColor), cases[i].frame);
        EXPECT_EQ(CColour(chest, &DravikProp::DravikColor), cases[i].front);
        // The same chest is listed twice to show that equal articles are merged: one line with the
        // quantity 2, not two lines with 1.
        const auto lines = Lines({chest, chest}, nullptr);
        // Stops the case when the key found no article, before lines[0] is read.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, std::to_string(900 + i) + ".000.00");
        EXPECT_DOUBLE_EQ(lines[0].second, 2.0);
    }
}

TEST_F(Q5ChestTest, TheChestKindTestsTellPlainCarbonAndPralveChestsApart)
{
    // A row of three zeros is a class that belongs to none of the kinds. ChestExtGlassDrawers25 is
    // one of them in spite of its name: it stands on WoodChest, not on ChestExtGlassDrawers.
    struct Case {
        const char* name;
        int32_t plain, carbon, pralve;
    } const cases[] = {
        {"WoodChest", 0, 0, 0},
        {"ChestExtGlassDrawers", 1, 0, 0},
        {"ChestExtBirch2Drawers", 1, 0, 0},
        {"ChestExtGlassDrawers25", 0, 0, 0},
        {"ChestExtCarbonDrawers", 0, 1, 0},
        {"ChestExtW85CarbonDrawers", 0, 1, 0},
        {"ChestPralveDrawers", 0, 0, 1},
        {"ChestPralveW85Drawers", 0, 0, 1},
        // Below ChestPralveDrawers yet not one of the two: a plain chest.
        {"ChestPralve2W63Drawers", 1, 0, 0},
        {"MetalChest2", 0, 0, 0},
        {"WoodCabinetGlassDDoor", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The object is made but not entered, so the kind has to follow from its class and not
        // from colours taken on entering.
        Snapper* obj = Make(Class(c.name), 0, 0, 0, 4);
        EXPECT_EQ(DravikQ5IsPlainChest(obj), c.plain);
        EXPECT_EQ(DravikQ5IsCarbonChest(obj), c.carbon);
        EXPECT_EQ(DravikQ5IsPralveChest(obj), c.pralve);
    }
    // All three tests must accept a null object and answer 0, so callers need no check of their
    // own.
    EXPECT_EQ(DravikQ5IsPlainChest(nullptr) + DravikQ5IsCarbonChest(nullptr) +
                  DravikQ5IsPralveChest(nullptr),
              0);
}

TEST_F(Q5ChestTest, TheEntriesAreOfferedInTheWoodColoursOfTheUsersMarket)
{
    FreeAllDbs();
    const std::string db = (dir() / "chestvalid.db").string();
    // Two tables that differ on purpose. WalnutVeneer is listed for WoodChest in the general table
    // but not in the German one, so its entry goes from 1 to 0 with the market.
    // ChestExtGlassDrawers25 is listed in the general table alone, yet stays offered in both.
    std::ofstream(db, std::ios::binary)
        << "/DravikQ5\n\n((TABLE CabinetValidColor)\n (SCHEMA ((STR key)\n (STR cabclass)\n"
           " (STR validColor)))\n (SIZE 3)\n (TUPLES\n  (\"1\" \"WoodChest\" \"Birch\")\n"
           "  (\"2\" \"WoodChest\" \"WalnutVeneer\")\n"
           "  (\"3\" \"ChestExtGlassDrawers25\" \"BeechFoil\")))\n\n"
           "((TABLE CabinetValidColorGerman)\n (SCHEMA ((STR key)\n (STR cabclass)\n"
           " (STR validColor)))\n (SIZE 1)\n (TUPLES\n  (\"1\" \"WoodChest\" \"Birch\")))\n";
    OpenDataBase(db.c_str());
    struct Case {
        // With null the page has no wood colour, and WoodChest is then not offered at all, while
        // the 0.25 deep chest does not depend on this choice.
        const char* wood;  // the page's wood colour; null: nothing selected
        bool german;
        int32_t chest, chest25;
    } const cases[] = {
        {"Birch", false, 1, 1},       {"WalnutVeneer", false, 1, 1}, {"BeechFoil", false, 0, 1},
        {"WalnutVeneer", true, 0, 1}, {"Birch", true, 1, 1},         {nullptr, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.wood ? c.wood : "none") + (c.german ? " german" : ""));
        // FALSE selects the German table and TRUE the general one. The last case leaves the
        // preference at TRUE, so the checks after the loop run in the general market.
        PutPrefSTR("DravikMain", "ShowTolvigCabinet", c.german ? "FALSE" : "TRUE");
        Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", c.wood, {"Oak"});
        EXPECT_EQ(Active(Make(Class("WoodChest"), 0, 0, 0, 0)), c.chest);
        // The 0.25 deep chest reads the default of its own page, in the table of every market.
        EXPECT_EQ(Active(Make(Class("ChestExtGlassDrawers25"), 0, 0, 0, 0)), c.chest25);
    }
    // The Pralve chest is offered unless its page makes it white; the other chests always.
    Choose("DravikQ5Cabinets38", "PralveCabinetColorChoice", "White", {"BlackMetallic"});
    EXPECT_EQ(Active(Make(Class("ChestPralveDrawers"), 0, 0, 0, 0)), 0);
    Choose("DravikQ5Cabinets38", "PralveCabinetColorChoice", "PralveRed", {"BlackMetallic"});
    EXPECT_EQ(Active(Make(Class("ChestPralveDrawers"), 0, 0, 0, 0)), 1);
    // None of these classes is listed in the tables written above, and they are offered all the
    // same. The page has no wood colour and PralveRed at this point.
    for (const char* name : {"ChestPralveW85Drawers", "ChestPralve2W63Drawers",
                             "ChestExtCarbonDrawers", "MetalChest", "MetalWhiteChestC38"})
        EXPECT_EQ(Active(Make(Class(name), 0, 0, 0, 0)), 1) << name;
}

// The pixels of the colour in the column band [x0, x1) of the capture.
int Count(const harness::Capture& c, int x0, int x1, uint32_t colour)
{
    // The band is clamped to the capture, so it may reach past either edge. Colours are compared
    // as whole values, so the caller must clear the top byte of the pixels first.
    int n = 0;
    for (int y = 0; y < c.height; ++y)
        for (int x = std::max(0, x0); x < std::min(c.width, x1); ++x)
            n += c.pixels[size_t(y) * c.width + size_t(x)] == colour;
    return n;
}

TEST_F(Q5ChestTest, ChestsAreDrawnWithTheirFrontsInTheColoursTheyEnteredWith)
{
    constexpr int kW = 640, kH = 260;
    constexpr double kScale = 150;
    MemCanvas canvas(kW, kH);
    Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", "Birch", {"BeechFoil"});
    // Each section is 0.021 wider than the chests hung in it: 0.85 for 0.829, 0.46 for 0.439 and
    // 0.65 for 0.629.
    Bay wide = Section(0, 0.85), narrow = Section(3, 0.46), mid = Section(6, 0.65);
    struct Shown {
        const char* name;
        const Bay* bay;
        // Place in the picture, not in the drawing. Two chests share the narrow section and are
        // still drawn side by side.
        double x;
    } const shown[] = {{"WoodChest", &narrow, 0.05},
                       {"ChestExtW85GlassDrawers", &wide, 0.75},
                       {"MetalChestGlass", &narrow, 2.0},
                       {"MetalWhiteChestC38", &mid, 2.75}};
    for (const Shown& c : shown) {
        Snapper* chest = Hang(c.name, *c.bay);
        ASSERT_NE(chest, nullptr);
        DrawGraph(canvas.px, GetObjGraph(chest), MakePoint(0, 0), MakePoint(c.x, 0.2), 0, kScale, 2,
                  -1);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    // Count compares against 24-bit colours, so the top byte has to go before any counting.
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    // The picture is saved before the colours are counted, so it is there to look at when a count
    // fails.
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/chests25d.bmp"));
    const uint32_t birch = 0xECD8AC, chrome = 0xC4C6CC, green = 0x96C8AC, white = 0xEEEEE8,
                   veneer = 0xE8D4A6;
    // Gives the pixel columns of picture i. Only the 0.829 wide chest gets the broader band: x
    // 0.75 gives 112 and a width of 157, so [112, 269), and the first chest has [7, 104). The
    // bands must not overlap, or one chest's colours would count for its neighbour.
    auto band = [&](int i) {
        const int x0 = int(shown[i].x * kScale);
        return std::pair<int, int>(x0, x0 + int((i == 1 ? 1.05 : 0.65) * kScale));
    };
    // The wood chests in their birch, carcass and fronts; the metal ones in chrome and white.
    for (int i : {0, 1}) EXPECT_GT(Count(capture, band(i).first, band(i).second, birch), 2000) << i;
    // The limits are floors well below a full drawing, so small changes of outline pass while a
    // missing carcass or front does not.
    EXPECT_GT(Count(capture, band(2).first, band(2).second, chrome), 300);
    EXPECT_GT(Count(capture, band(2).first, band(2).second, green), 1000);
    // An exact zero: the birch chosen on the page must not reach a metal chest.
    EXPECT_EQ(Count(capture, band(2).first, band(2).second, birch), 0);
    EXPECT_GT(Count(capture, band(3).first, band(3).second, white), 300);
    EXPECT_GT(Count(capture, band(3).first, band(3).second, veneer), 1000);
}

TEST_F(Q5ChestTest, TheChestBlocksAreItsCarcassAndItsFrontsOverTheHeight)
{
    Bay bay = Section(0, 0.65);
    struct Case {
        const char* name;
        bool metal;
        size_t fronts;
        // Heights above the chest's foot. For the metal case the chest is 0.39 high: the carcass
        // ends at 0.39 - 0.016 = 0.374, and the fronts run from 0.016 to 0.374, which is 0.358 or
        // 0.032 less than the height.
        double carcassH, frontsFrom, frontsTo;
    } const cases[] = {
        {"ChestExtW65BirchDrawers", false, 2, 0.39, 0.016, 0.39},
        // The white metal chest's carcass stands 0.016 short, its fronts 0.032.
        {"MetalWhiteChestC38", true, 2, 0.374, 0.016, 0.374},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* chest = Hang(c.name, bay);
        std::vector<Q5Block3D> carcass, fronts;
        DravikQ5ChestBlocks(chest, c.metal, &carcass, &fronts);
        ASSERT_EQ(carcass.size(), 5u);
        ASSERT_EQ(fronts.size(), c.fronts);
        // Start values beyond any real block, so the first block replaces them and the loops end
        // with the overall extent.
        double lo = 1e9, hi = -1e9, zlo = 1e9, zhi = -1e9;
        for (const Q5Block3D& b : carcass) {
            lo = std::min(lo, b.corner.z);
            // The edge c of a block runs upwards from its corner, so corner plus c is the top; the
            // edge a runs across the width.
            hi = std::max(hi, b.corner.z + b.c.z);
        }
        EXPECT_NEAR(lo, 0, kTol);
        EXPECT_NEAR(hi, c.carcassH, kTol);
        for (const Q5Block3D& b : fronts) {
            // In the front plane, across the opening.
            EXPECT_NEAR(b.corner.y, 0.383, kTol);
            // The opening is the chest's width less 0.016 on each side: 0.629 - 0.032 = 0.597.
            EXPECT_NEAR(b.a.x, 0.629 - 0.032, kTol);
            zlo = std::min(zlo, b.corner.z);
            zhi = std::max(zhi, b.corner.z + b.c.z);
        }
        // The stack of fronts keeps 0.0015 clear at its lower and upper end. For the birch chest
        // that gives 0.0175 to 0.3885, for the metal one 0.0175 to 0.3725.
        EXPECT_NEAR(zlo, c.frontsFrom + 0.0015, kTol);
        EXPECT_NEAR(zhi, c.frontsTo - 0.0015, kTol);
    }
    // A chest of no size has no blocks.
    Snapper* flat = Hang("WoodChest", bay);
    PutRealProp(flat, &zcs::height, 0);
    std::vector<Q5Block3D> none;
    // One vector serves for both outputs, since nothing may be added to either.
    DravikQ5ChestBlocks(flat, false, &none, &none);
    EXPECT_TRUE(none.empty());
}

// ---- V-front cabinets ----

TEST_F(Q5ChestTest, TheVFrontCabinetsStandOnTheirParentsAndFormTheirKeys)
{
    struct Row {
        const char* name;
        const char* parent;
        int32_t doorType, glass;
        // The size in the key is width, height and depth in rounded hundredths: 0.629, 0.939 and
        // 0.383 give 63x94x38. The colour follows as it does for the chests.
        const char* key;
    } const rows[] = {{"VCabinet", "CabinetClass", 5, 0, "Q5 VCabWD63x94x38Birch"},
                      {"VCabinetGlass", "VCabinet", 2, 1, "Q5 VCabGD63x94x38Birch"}};
    Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", "Birch", {"BeechFoil"});
    FreeAllDbs();
    const std::string db = (dir() / "vkeys.db").string();
    std::ofstream(db, std::ios::binary)
        << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE 2)\n (TUPLES\n"
           "  (\"Q5 VCabWD63x94x38Birch\" \"901.000.00\" \"x\" \"1\" 1 \"\" \"Q5\")\n"
           "  (\"Q5 VCabGD63x94x38Birch\" \"902.000.00\" \"x\" \"2\" 1 \"\" \"Q5\")))\n";
    OpenDataBase(db.c_str());
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        SnapperClass* klass = Class(r.name);
        ASSERT_NE(klass, nullptr);
        EXPECT_STREQ(static_cast<ClassRecord*>(klass->parent)->name, r.parent);
        EXPECT_NEAR(CReal(klass, &zcs::width), 0.629, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::height), 0.939, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::DownThick), 0.939, kTol);
        EXPECT_EQ(CInt(klass, &StdCommonProp::DoorType), r.doorType);
        EXPECT_EQ(CInt(klass, &DravikProp::HasGlasShelves), r.glass);
        EXPECT_EQ(CInt(klass, &DravikProp::NoOfShelves), 3);
        EXPECT_EQ(CInt(klass, &DravikProp::Backward), 0);
        Snapper* cab = Entered(r.name);
        // Ends the animation begun on entering, so the colour and the article are read from a
        // settled cabinet and the next row starts without one running.
        EndAnyAnimation();
        EXPECT_EQ(CColour(cab, &DravikProp::FrameColor), "Birch");
        // Comparing the whole list also proves that there is no second line. Row 0 must find
        // 901.000.00 and row 1 902.000.00, each once.
        EXPECT_EQ(Lines({cab}, nullptr), (std::vector<std::pair<std::string, double>> {
                                             {std::to_string(901 + i) + ".000.00", 1}}));
    }
}

TEST_F(Q5ChestTest, BackwardMovesTheVPointOfThePlanToTheOtherSide)
{
    Bay bay = Section(0, 0.65);
    Snapper* cab = Hang("VCabinet", bay);
    ASSERT_NE(cab, nullptr);
    // The connected slot is run by hand with the section's elev before the plan is read from
    // Extra2d.
    SlotOf<void (*)(Snapper*, Snapper*)>(cab, kStdConnected)(cab, bay.elev);
    // Reads the property anew on each call, because turning the cabinet may replace the graph.
    // Without a graph the bounds are empty, so the checks fail instead of reading through null.
    auto plan = [&] {
        auto* g = reinterpret_cast<const Graph*>(GetPropOrNil(cab, &DravikProp::Extra2d));
        return g ? GetGraphBounds(g) : RectValue {};
    };
    // Across the cabinet's width; in depth from the back to the V point before it (points kept
    // in single precision).
    RectValue r = plan();
    EXPECT_NEAR(r.x, -0.629 / 2, 1e-6);
    EXPECT_NEAR(r.width, 0.629, 1e-6);
    // A rectangle's height may be negative, so the nearer and farther edges are found with min and
    // max instead of trusting y to be the lower one.
    EXPECT_NEAR(std::min(r.y, r.y + r.height), 0, 1e-6);
    EXPECT_NEAR(std::max(r.y, r.y + r.height), 0.383 + 0.1, 1e-6);
    // Turned round from its menu: the rectangle stays, the point goes behind the back.
    SetSelectObj(cab, nullptr);
    pseq* items = NewPSeq(4);
    SlotOf<void (*)(Snapper*, pseq*, PointValue)>(cab, kStdGetContextMenu)(
        cab, items, TransformAttach(cab, &zn::DrawCenter));
    std::vector<ZrMenuItem*> menu;
    // The bound last is inclusive.
    for (int32_t i = items->first; i <= items->last; ++i)
        menu.push_back(static_cast<ZrMenuItem*>(items->cells[i]));
    // Checked before the items are indexed, and the order matters as well: the separator comes
    // before the cabinet's own entries.
    ASSERT_EQ(menu.size(), 3u);
    EXPECT_EQ(menu[0]->name, "_separator");
    EXPECT_EQ(menu[1]->name, "BackwardMenuItem");
    EXPECT_EQ(menu[1]->checked, 0);
    // At the drawing centre itself the right door's item.
    EXPECT_EQ(menu[2]->name, "OpenDoorRightMenuItem");
    // The callback is copied out first, since the items that hold it are freed on the next line.
    ZrMenuEntryCB backward = menu[1]->callback;
    for (ZrMenuItem* item : menu) ZrFreeMenuItem(item);
    DeleteSeq(items);
    ASSERT_NE(backward, nullptr);
    // The callback takes no arguments, so it has to reach the cabinet through the selection set
    // before the menu was built.
    backward();
    EXPECT_EQ(CInt(cab, &DravikProp::Backward), 1);
    r = plan();
    // The depth covered is 0.483 as before, moved from 0 to 0.483 to -0.1 to 0.383.
    EXPECT_NEAR(std::min(r.y, r.y + r.height), -0.1, 1e-6);
    EXPECT_NEAR(std::max(r.y, r.y + r.height), 0.383, 1e-6);
    // The selection is shared state; dropping it keeps this cabinet from being the selected object
    // in later tests.
    ClearSelectObj(GetCurWindow());
}

TEST_F(Q5ChestTest, AVFrontCabinetDropsVShapedShelvesAndDrawsItsDoorsAngledOrOpen)
{
    Bay bay = Section(0, 0.65);
    Snapper* cab = Hang("VCabinetGlass", bay);
    ASSERT_NE(cab, nullptr);
    // The shelves are looked for after the drop, which is the step that puts them in.
    Drop(cab);
    std::vector<Snapper*> shelves = Shelves(cab);
    ASSERT_EQ(shelves.size(), 4u);  // three and the virtual one
    for (Snapper* shelf : shelves) {
        EXPECT_EQ(CInt(shelf, &DravikProp::VShape), 1);
        // The glass class has HasGlasShelves set, so its shelves are ClearGlass and do not take a
        // wood colour.
        EXPECT_EQ(CColour(shelf, &DravikProp::FrameColor), "ClearGlass");
    }
    // Shut, both doors reach 0.1 before the carcass at the middle; opened, the left one turns
    // about its hinge near the right edge and reaches out by half the width.
    auto front = [&] {
        // The reshape rebuilds the graph from the current door flags; without it the second bounds
        // could still show the shut doors.
        ReshapeObj(cab);
        return GetGraphBounds(GetObjGraph(cab));
    };
    const RectValue shut = front();
    PutProp(cab, &DravikProp::IsOpenL, 1);
    const RectValue open = front();
    // The margin of 0.05 is far below half the width, 0.3145, so the check shows that the door
    // swings out sideways without fixing its exact drawing.
    EXPECT_GT(open.width, shut.width + 0.05);
}

}  // namespace
