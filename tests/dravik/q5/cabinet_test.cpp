// The series' door cabinets, the kitchen cabinet, the sink and the cabinet shelves on sections in
// the hidden drawing: every class's parent, defaults and article key; the side snaps and the
// attaches as the templates make them and after a reshape; the valid-colour tables; the shelves
// a first drop inserts and where; the doors a click and the menu open; the drawing order; the
// sink's place on the kitchen cabinet; the front exchange of the front-less cabinets, also when a
// drag is given up or an unwind ends it; a shelf that lost its cabinet; and the 3D blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dravik/main/geometry/face.h"
#include "dravik/main/reflayer.h"
#include "dravik/q5/cabinets/cabarticle.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/carrier.h"
#include "dravik/q5/cabinets/sink.h"
#include "dravik/q5/cabinets/tiskelbuild.h"
#include "dravik/q5/cabinets/vcabinet.h"
#include "dravik/q5/cabinets/wardrobe.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/ui/select.h"
#include "tests/dravik/q5/cabinet_fixture.h"
#include "tests/harness/harness.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

constexpr double kTol = 1e-9;

// Gives the text between the first opening and the last closing bracket of the symbol's name, or
// the whole name when there is no such pair. The tables in these tests can therefore hold short
// names: a name of the form "x(left)" is compared as "left".
std::string NameOf(EnumSym symbol)
{
    const std::string name = FindEnumNameOr(symbol, "-");
    const size_t open = name.find('('), close = name.rfind(')');
    return open != std::string::npos && close > open ? name.substr(open + 1, close - open - 1)
                                                     : name;
}

// Takes the raw property cell as a number, so a property that was never set reads as 0, just like
// one set to 0. Where that difference matters, a test must ask HasProp as well.
int32_t CInt(const PropertyHolder* h, EnumSym s) { return int32_t(GetPropOrNil(h, s)); }
double CReal(const PropertyHolder* h, EnumSym s) { return GetRealPropOrZero(h, s); }
std::string CColour(const PropertyHolder* h, EnumSym s)
{
    // The name may be null, and a std::string must not be built from a null pointer, so a missing
    // name becomes "(none)". That text matches no colour in the tables, so the comparison fails
    // readably instead of crashing.
    const char* name = DravikGetColorName(reinterpret_cast<const DravikColor*>(GetPropOrNil(h, s)));
    return name ? name : "(none)";
}

std::string Parent(const char* name)
{
    // An unknown class and a class without a parent both give the empty string. No row of the
    // class table expects an empty parent, so either case fails the comparison there.
    auto* klass = static_cast<SnapperClass*>(GetClass("DravikQ5", name));
    return klass && klass->parent ? static_cast<ClassRecord*>(klass->parent)->name : "";
}

// ---- The class table ----

TEST_F(Q5CabinetTest, EveryClassStandsOnItsParentWithTheDefaultsOfItsRow)
{
    struct Row {
        const char* name;
        const char* parent;
        int32_t doorType;
        double w, d, h;
        const char* doorColour;
        int32_t shelves, glass, wand, isLeft;
        double up, down;
        const char* selectPkg;
    } const rows[] = {
        {"WoodCabinetGlassDDoor", "CabinetClass", 1, 0.829, 0.383, 0.756, "ClearGlass", 2, 1, 1, 0,
         0.001, 0.756, "DravikQ5Cabinets38"},
        {"WoodCabinetWoodDDoor", "WoodCabinetGlassDDoor", 3, 0.829, 0.383, 0.756, "Birch", 2, 0, 1,
         0, 0.001, 0.756, "DravikQ5Cabinets38"},
        {"WoodCabinetWoodDoor", "WoodCabinetGlassDDoor", 5, 0.439, 0.383, 1.122, "Birch", 3, 0, 1,
         1, 0.001, 1.122, "DravikQ5Cabinets38"},
        {"WoodCabinetGlassDoor", "WoodCabinetWoodDoor", 2, 0.439, 0.383, 1.122, "ClearGlass", 3, 1,
         1, 1, 0.001, 1.122, "DravikQ5Cabinets38"},
        {"MetalCabinetDDoorH75", "WoodCabinetWoodDDoor", 5, 0.629, 0.383, 0.756, "Chrome", 2, 1, 0,
         0, 0.001, 0.756, "DravikQ5Cabinets38"},
        {"MetalCabinetDDoorH57", "MetalCabinetDDoorH75", 5, 0.629, 0.383, 0.573, "Chrome", 1, 1, 0,
         0, 0.001, 0.573, "DravikQ5Cabinets38"},
        {"MetalCabinetGDDoorH75", "MetalCabinetDDoorH75", 2, 0.629, 0.383, 0.756, "ClearGlass", 2,
         1, 0, 0, 0.001, 0.756, "DravikQ5Cabinets38"},
        {"MetalCabinetGDDoorH57", "MetalCabinetGDDoorH75", 2, 0.629, 0.383, 0.573, "ClearGlass", 1,
         1, 0, 0, 0.001, 0.573, "DravikQ5Cabinets38"},
        {"MetalCabinetGSDoorH113", "WoodCabinetWoodDoor", 2, 0.439, 0.383, 1.122, "ClearGlass", 3,
         1, 0, 1, 0.001, 1.122, "DravikQ5Cabinets38"},
        {"MetalCabinetSDoorH113", "MetalCabinetGSDoorH113", 5, 0.439, 0.383, 1.122, "Chrome", 3, 1,
         0, 1, 0.001, 1.122, "DravikQ5Cabinets38"},
        {"MetalCabinetGSDoorH37", "MetalCabinetGSDoorH113", 2, 0.439, 0.383, 0.39, "ClearGlass", 1,
         1, 0, 1, 0.001, 0.39, "DravikQ5Cabinets38"},
        {"KitchenCabinet", "WoodCabinetGlassDDoor", 6, 1.019, 0.6, 0.756, "ClearGlass", 1, 0, 0, 0,
         0.074, 0.83, "DravikQ5Cabinets60"},
        {"MetalWhiteCabinetA113", "MetalCabinetGSDoorH113", 5, 0.439, 0.383, 1.122,
         "BirchVaneerVertical", 3, 1, 0, 1, 0.001, 1.122, "DravikQ5Cabinets38"},
        {"MetalWhiteCabinetE57", "WoodCabinetGlassDDoor", 5, 0.629, 0.383, 0.573,
         "BirchVaneerVertical", 2, 1, 0, 0, 0.001, 0.573, "DravikQ5Cabinets38"},
        {"MetalWhiteCabinetF75", "MetalWhiteCabinetE57", 5, 0.629, 0.383, 0.756,
         "BirchVaneerVertical", 2, 1, 0, 0, 0.001, 0.756, "DravikQ5Cabinets38"},
    };
    // A child looked up first defines its parents on the way; a second lookup defines nothing.
    SnapperClass* first = Class("MetalCabinetGDDoorH57");
    // Must be an ASSERT, because the parent of this class is read through the pointer two lines
    // further on.
    ASSERT_NE(first, nullptr);
    // Compares pointers, not names: the lookup has to hand back one and the same class record, or
    // slots and defaults changed on one would not be seen on the other.
    EXPECT_EQ(Class("MetalCabinetGDDoorH57"), first);
    EXPECT_EQ(static_cast<ClassRecord*>(first->parent), Class("MetalCabinetGDDoorH75"));
    int32_t count = 0;
    const char* const* names = DravikQ5DoorCabinetNames(&count);
    // The loop below runs to the registry's count but indexes rows, so a mismatch has to stop the
    // test before rows is read past its end. The order counts too: names[i] must be the class of
    // rows[i], so a class added to the registry needs its row at the same position.
    ASSERT_EQ(count, int32_t(std::size(rows)));
    for (int32_t i = 0; i < count; ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.name);
        EXPECT_STREQ(names[i], r.name);
        SnapperClass* klass = Class(r.name);
        ASSERT_NE(klass, nullptr);
        EXPECT_EQ(Parent(r.name), r.parent);
        EXPECT_TRUE(klass->flags & kClassOwnGraphs);
        EXPECT_EQ(CInt(klass, &StdCommonProp::DoorType), r.doorType);
        EXPECT_NEAR(CReal(klass, &zcs::width), r.w, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::depth), r.d, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::height), r.h, kTol);
        EXPECT_NEAR(CReal(klass, &zcs::UpThick), r.up, kTol);
        // DownThick equals the height in every row but the kitchen cabinet's, where the raised top
        // comes on top of it: 0.074 + 0.756 = 0.83.
        EXPECT_NEAR(CReal(klass, &zcs::DownThick), r.down, kTol);
        EXPECT_EQ(CColour(klass, &DravikProp::DravikColor), r.doorColour);
        EXPECT_EQ(CInt(klass, &DravikProp::NoOfShelves), r.shelves);
        EXPECT_EQ(CInt(klass, &DravikProp::HasGlasShelves), r.glass);
        EXPECT_EQ(CInt(klass, &DravikProp::DontSnapOnWand), r.wand);
        EXPECT_EQ(CInt(klass, &zp::IsLeft), r.isLeft);
        EXPECT_EQ(CInt(klass, &zcs::LineStepFloor), 1);
        EXPECT_EQ(CInt(klass, &zcs::LineStepRoof), 1);
        // One check for both leaves: the sum is 0 when a new cabinet starts with its doors shut.
        EXPECT_EQ(CInt(klass, &DravikProp::IsOpenL) + CInt(klass, &DravikProp::IsOpenR), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(GetPropOrNil(klass, &DravikProp::SelectPkg)),
                     r.selectPkg);
        // The snapping distance of every cabinet is 2.
        EXPECT_NEAR(klass->snapDistance2, 4.0, kTol);
        // The right side is made a std::string so that the texts are compared and not the
        // addresses of two literals. It is true for the three MetalWhite rows.
        const bool frontless = r.doorColour == std::string("BirchVaneerVertical");
        // The property has to be absent on the other classes, not merely 0. CInt could not tell
        // the two apart, so its presence is tested here and its value just below.
        EXPECT_EQ(HasProp(klass, &zcs::HasFront) != 0, frontless);
        if (frontless) {
            EXPECT_EQ(CInt(klass, &zcs::HasFront), 0);
            EXPECT_EQ(CInt(klass, &DravikQ5Prop::CanHoldSlidingDoor), 1);
        }
    }
    // In all three front-less classes the value is the height less 0.1155: 1.122 gives 1.0065,
    // 0.573 gives 0.4575 and 0.756 gives 0.6405. A change of one of these heights in the table
    // needs the matching change here.
    EXPECT_NEAR(CReal(Class("MetalWhiteCabinetA113"), &zcs::FrontDownThick), 1.0065, kTol);
    EXPECT_NEAR(CReal(Class("MetalWhiteCabinetE57"), &zcs::FrontDownThick), 0.4575, kTol);
    EXPECT_NEAR(CReal(Class("MetalWhiteCabinetF75"), &zcs::FrontDownThick), 0.6405, kTol);
    // A class that sets only its article drops, draws and answers clicks as its parent.
    for (int32_t slot : {kStdDrop, kStdReshape, kStdClick2, kStdGetContextMenu})
        EXPECT_EQ(ClassSlots(Class("WoodCabinetWoodDDoor"))[slot],
                  ClassSlots(Class("WoodCabinetGlassDDoor"))[slot])
            << slot;
    // The article slot is the one that must differ. If the child inherited it, a wooden-door
    // cabinet would be listed under the key of the glass-door one.
    EXPECT_NE(ClassSlots(Class("WoodCabinetWoodDDoor"))[kSlotGetRefParts],
              ClassSlots(Class("WoodCabinetGlassDDoor"))[kSlotGetRefParts]);
    // SetUp clears the reports at its end, so whatever is found here was reported during this
    // test. The message reads the first report after checking that there is one.
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// The key itself is never read. Row i of a fresh catalogue carries the article number 900 + i, so
// the number a cabinet lists tells which key it formed. MetalCabinetDDoorH75 is case 4 and must
// list 904.000.00; had it formed the key of its H57 sister, it would list 905.000.00.
TEST_F(Q5CabinetTest, EveryClassFormsTheKeyOfItsLookupNameAndColours)
{
    struct Case {
        const char* name;
        const char* key;
    } const cases[] = {
        {"WoodCabinetGlassDDoor", "Q5 WoodCabGD83x75x38BeechFoil"},
        {"WoodCabinetWoodDDoor", "Q5 WoodCabWD83x75x38BeechFoil"},
        {"WoodCabinetWoodDoor", "Q5 WoodCabWD44x113x38BeechFoil"},
        {"WoodCabinetGlassDoor", "Q5 WoodCabGD44x113x38BeechFoil"},
        {"MetalCabinetDDoorH75", "Q5 MCabDDoorH75Chrome"},
        {"MetalCabinetDDoorH57", "Q5 MCabDDoorH57Chrome"},
        {"MetalCabinetGDDoorH75", "Q5 MCabGDDoorH75ChromeClearGlass"},
        {"MetalCabinetGDDoorH57", "Q5 MCabGDDoorH57ChromeClearGlass"},
        {"MetalCabinetGSDoorH113", "Q5 MCabGSDoorH113ChromeClearGlass"},
        {"MetalCabinetSDoorH113", "Q5 MCabSDoorH113Chrome"},
        {"MetalCabinetGSDoorH37", "Q5 MCabGSDoorH37ChromeClearGlass"},
        {"KitchenCabinet", "Q5 KitchenCabinetSteel"},
        {"MetalWhiteCabinetA113", "Q5 MCabA113MetalWhiteBirchVaneerVertical"},
        {"MetalWhiteCabinetE57", "Q5 MCabE57MetalWhiteBirchVaneerVertical"},
        {"MetalWhiteCabinetF75", "Q5 MCabF75MetalWhiteBirchVaneerVertical"},
    };
    // Each key a row of its own with an article number of its own.
    std::string rows;
    // Rows are generated from the same array that is checked later, and the table's SIZE is taken
    // from it as well, so a new case needs one new entry and nothing else.
    for (size_t i = 0; i < std::size(cases); ++i)
        rows += "  (\"" + std::string(cases[i].key) + "\" \"" + std::to_string(900 + i) +
                ".000.00\" \"x\" \"" + std::to_string(1000 + i) + "\" 1 \"\" \"Q5\")\n";
    // The fixture's catalogue holds some of the same keys with other article numbers, for example
    // 481.083.20 for the first case. It has to go before the new one is opened, so that the
    // answers can come from the new one alone.
    FreeAllDbs();
    const std::string db = (dir() / "keys.db").string();
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file. A named stream would still hold its buffer when OpenDataBase reads the file
    // below.
    std::ofstream(db, std::ios::binary)
        << "/DravikMain\n\n((TABLE ArticleLookup)\n (SCHEMA ((STR key)\n (STR article)\n"
           " (STR description)\n (STR sortKey)\n (INT package)\n (STR extraDesc)\n"
           " (STR groupKey)))\n (SIZE "
        << std::size(cases) << ")\n (TUPLES\n"
        << rows << "))\n";
    OpenDataBase(db.c_str());
    // The glass doors take the page's glass colour as they enter.
    Choose("DravikQ5Cabinets38", "GlassDoorColor", "ClearGlass", {"MilkGlass"});
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        Snapper* cab = Make(Class(cases[i].name), 0, 0, 0, 4);
        ASSERT_NE(cab, nullptr);
        // The slot is looked up for every case, and a class without one is simply left with the
        // colours it was made with.
        if (auto enter = SlotOf<void (*)(Snapper*, PointValue)>(cab, kStdEnter))
            enter(cab, MakePoint(0, 0));
        // The one object is passed twice to stand for two equal cabinets. Lines asks it for its
        // articles both times, and the list has to add them up under one article.
        const auto lines = Lines({cab, cab}, nullptr);
        // Guards lines[0]. A key that is missing from the catalogue gives no line at all, so a
        // wrongly formed key shows up here rather than as a wrong number.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, std::to_string(900 + i) + ".000.00");
        // Two equal cabinets are one line of two.
        EXPECT_DOUBLE_EQ(lines[0].second, 2.0);
    }
}

TEST_F(Q5CabinetTest, AColourNotSetIsAnEmptyNameAndAGlassDoorOfTheOtherChoiceHasItsOwnKey)
{
    Choose("DravikQ5Cabinets38", "GlassDoorColor", "MilkGlass", {"ClearGlass"});
    Snapper* glass = Make(Class("MetalCabinetGDDoorH75"), 0, 0, 0, 4);
    // Entering replaces the class's default ClearGlass by the page's MilkGlass. Without this call
    // the key would end in ClearGlass, which has no row for this cabinet in the fixture's
    // catalogue, and the list below would be empty.
    SlotOf<void (*)(Snapper*, PointValue)>(glass, kStdEnter)(glass, MakePoint(0, 0));
    EXPECT_EQ(ColourName(glass, &DravikProp::DravikColor), "MilkGlass");
    EXPECT_EQ(Lines({glass}, nullptr),
              (std::vector<std::pair<std::string, double>> {{"482.075.42", 1}}));
    // A cabinet of the variant with no frame colour at all: a key of no colour, no line, no report.
    Snapper* bare = Make(Class("MetalCabinetGSDoorH113"), 0, 0, 0, 4);
    // The catalogue does have a row for this class in chrome with clear glass, so an empty list
    // shows that no frame colour was filled in silently. The cabinet has neither entered nor taken
    // its colours from the toolbox.
    EXPECT_TRUE(Lines({bare}, nullptr).empty());
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// ---- Snaps and attaches ----

struct SnapRow {
    // The expected state of one side snap. The types are joined with a plus sign in the order of
    // the snap's own list, and the rows stand in the order of the object's snap list, so both
    // orders are part of what is checked.
    const char* name;
    double x, y, z;  // the model point
    const char* types;
    const char* zgroup;
    bool active;
};

std::string Types(const Snap* s)
{
    // Keeps the list order instead of sorting, so two snaps with the same types in a different
    // order compare as different.
    std::string out;
    for (const SnapTypeNode* t = s->types; t; t = t->next)
        out += (out.empty() ? "" : "+") + NameOf(t->type);
    return out;
}

TEST_F(Q5CabinetTest, SideSnapsAndAttachesAsTheTemplateMakesThemAndAfterAReshape)
{
    // The side snaps stand half of this outside the carcass: for a width of 0.829 the left ones at
    // x = -0.0105 and the right one at 0.8395.
    const double t = 0.021;
    struct Case {
        const char* name;
        double zs;
        bool deep;
    } const cases[] = {
        {"WoodCabinetGlassDDoor", 0.024, true},
        {"KitchenCabinet", 0.074, false},
        {"WoodCabinetWoodDoor", 0.024, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapper* cab = Make(Class(c.name), 0, 0, 0, 4);
        const double w = Real(cab, &zcs::width), d = Real(cab, &zcs::depth),
                     h = Real(cab, &zcs::height);
        // Remembers the addresses of the snaps as first made. In the first pass the comparison is
        // trivially true; in the second it proves that the reshape moved the existing snaps
        // instead of building new ones.
        std::vector<Snap*> before;
        for (Snap* s = cab->snap; s; s = s->next) before.push_back(s);
        for (int pass = 0; pass < 2; ++pass) {
            // The first pass sees the spacing a new cabinet has, the second the one written at the
            // foot of the first pass. The two passes thus show that a reshape reads the property
            // again and moves left2 and none, while left and right stay where they were.
            const double diff = pass ? 0.1405 : 0.2205;
            const SnapRow rows[] = {
                {"left", -t / 2, 0, c.zs, c.deep ? "Q5ShelfLineV+Q5ShelfLineV2" : "Q5ShelfLineV",
                 "left", true},
                {"left2", -t / 2, -diff, c.zs, "Q5ShelfLineV", "lineCheck", false},
                {"none", -t / 2, diff, c.zs, "Q5ShelfLineV2", "lineCheck", false},
                {"right", w + t / 2, 0, c.zs,
                 c.deep ? "Q5ShelfLineVR+Q5ShelfLineVR2" : "Q5ShelfLineVR", "right", false},
            };
            size_t i = 0;
            for (Snap* s = cab->snap; s; s = s->next, ++i) {
                // Stops an unexpected extra snap before rows and before are read past their ends.
                // Too few snaps are caught by the count check after the loop.
                ASSERT_LT(i, std::size(rows));
                const SnapRow& r = rows[i];
                SCOPED_TRACE(r.name);
                EXPECT_EQ(s, before[i]) << "the same snap object after a reshape";
                EXPECT_EQ(NameOf(GetSnapName(s)), r.name);
                // Traced for left2 of the first cabinet in the first pass: the model point
                // (-0.0105, -0.2205, 0.024) is drawn at x = -0.0105 - 0.1013 = -0.1118 and y =
                // -0.1013 + 0.024 = -0.0773.
                const Point3Value p = P(r.x, r.y, r.z);
                EXPECT_NEAR(s->p.x, p.x, kTol);
                EXPECT_NEAR(s->p.y, p.y, kTol);
                EXPECT_NEAR(s->rot, 3.141592653589793 / 2, kTol);
                EXPECT_EQ(Types(s), r.types);
                EXPECT_EQ(NameOf(GetSnapClassGroup(s)), r.zgroup);
                EXPECT_EQ(IsSnapShown(s) != 0, r.active);
                // Of the four snaps just the first, left, shows a symbol, whatever the others'
                // active state is.
                EXPECT_EQ((s->flags & kSnapShowSymbol) != 0, i == 0);
            }
            EXPECT_EQ(i, std::size(rows));
            // The marker of the left snap at the bottom front centre.
            const Point3Value mark = P(w / 2, d, h);
            // The marker is stored as packed floats, so the expected point is packed in the same
            // way and compared exactly. Unpacking it and comparing with kTol could fail on float
            // rounding alone.
            EXPECT_EQ(cab->snap->drawP, PackPointFloats(MakePoint(mark.x, mark.y)));
            // Prepares the second pass. The change takes effect through the reshape that follows,
            // not through the property alone.
            PutRealProp(cab, &DravikQ5Prop::VertAccSnapDiff, 0.1405);
            ReshapeObj(cab);
        }
        // Attaches: two-door cabinets DrawCenter, Sink, ShelfHor, center; one-door ShelfHor,
        // center, DrawCenter; the sink place takes a sink on the kitchen cabinet only.
        std::vector<std::string> got;
        // Name, snap type and group are joined into one string per attach, so that a single vector
        // comparison covers the number, the order and the contents of the attaches.
        for (Attach* a = cab->attach; a; a = a->next)
            got.push_back(NameOf(GetAttachName(a)) + " " + NameOf(GetAttachSnapType(a)) + " " +
                          NameOf(GetAttachZGroup(a)));
        const bool one = c.name == std::string("WoodCabinetWoodDoor");
        const bool kitchen = c.name == std::string("KitchenCabinet");
        const std::vector<std::string> want =
            one ? std::vector<std::string> {"ShelfHor Q5ShelfLineH horizontal",
                                            "center LineV center", "DrawCenter Draw DrawCenter"}
                : std::vector<std::string> {
                      "DrawCenter Draw DrawCenter",
                      std::string("Sink ") + (kitchen ? "Sink" : "nil") + " Sink",
                      "ShelfHor Q5ShelfLineH horizontal", "center LineV center"};
        EXPECT_EQ(got, want);
        // The line runs from the bottom to the top: p1 is at z = h and p2 at z = 0, because z and
        // the drawing's y both grow downwards. The shelf tests below rely on this direction when
        // they measure from p2 or from p1.
        const LineValue centre = GetAttachLinePos(cab, &zn::center);
        const Point3Value bottom = P(w / 2, 0, h), top = P(w / 2, 0, 0);
        EXPECT_NEAR(centre.p1.x, bottom.x, kTol);
        EXPECT_NEAR(centre.p1.y, bottom.y, kTol);
        EXPECT_NEAR(centre.p2.y, top.y, kTol);
        // For the 0.829 by 0.383 by 0.756 cabinet this is x = 0.4145 + 0.1760 = 0.5905 and y =
        // 0.1760 + 0.756 = 0.9320, the same point as the left snap's marker.
        const PointValue draw = GetAttachPos(cab, &zn::DrawCenter);
        EXPECT_NEAR(draw.x, P(w / 2, d, h).x, kTol);
        EXPECT_NEAR(draw.y, P(w / 2, d, h).y, kTol);
    }
}

// ---- Valid colours ----

TEST_F(Q5CabinetTest, TheValidColourTablesAreReadInKeyOrderAndTheGermanOneOnRequest)
{
    EXPECT_EQ(DravikQ5HasValidColor("CabinetValidColor", "WoodCabinetGlassDDoor", "Birch"), 1);
    EXPECT_EQ(DravikQ5HasValidColor("CabinetValidColor", "WoodCabinetGlassDDoor", "Walnut"), 0);
    // Without a colour the question is whether the class has any row in the table at all.
    // KitchenCabinet has one, for Steel.
    EXPECT_EQ(DravikQ5HasValidColor("CabinetValidColor", "KitchenCabinet", nullptr), 1);
    // A table that does not exist answers 0, like a table without a matching row.
    EXPECT_EQ(DravikQ5HasValidColor("NoSuchTable", "KitchenCabinet", nullptr), 0);
    EXPECT_STREQ(DravikQ5ValidColorTable(), "CabinetValidColor");
    PutPrefSTR("DravikMain", "ShowTolvigCabinet", "FALSE");
    EXPECT_STREQ(DravikQ5ValidColorTable(), "CabinetValidColorGerman");
    // The German table of the fixture has a single row, chrome for MetalCabinetDDoorH75, so the
    // kitchen cabinet that was found in the other table is not found here.
    EXPECT_EQ(DravikQ5HasValidColor(DravikQ5ValidColorTable(), "KitchenCabinet", nullptr), 0);
    EXPECT_EQ(DravikQ5HasValidColor(DravikQ5ValidColorTable(), "MetalCabinetDDoorH75", "Chrome"),
              1);
    // The cabinet's own test takes its colours from its toolbox first: beech without a page,
    // chrome for the metal cabinets, steel for the kitchen; a colour the table lacks greys it.
    const struct {
        // WoodCabinetWoodDDoor has no row of its own, and the rows of its parent
        // WoodCabinetGlassDDoor do not count for it, hence the 0.
        const char* name;
        int32_t offered;
    } cases[] = {{"WoodCabinetGlassDDoor", 1},
                 {"WoodCabinetWoodDDoor", 0},
                 {"MetalCabinetDDoorH75", 1},
                 {"KitchenCabinet", 1}};
    // The preference is still FALSE here, as nothing in the test sets it back. The wooden and the
    // kitchen cabinet are nevertheless expected to be offered, although the German table has no
    // row for them, so these answers rest on CabinetValidColor.
    for (const auto& c : cases) {
        Snapper* probe = Make(Class(c.name), 0, 0, 0, 0);
        EXPECT_EQ(
            SlotOf<int32_t (*)(Snapper*, void*)>(probe, kStdToolboxSelectActive)(probe, nullptr),
            c.offered)
            << c.name;
    }
    Choose("DravikQ5Cabinets38", "WoodCabinetColorChoice", "WalnutVeneer", {"BeechFoil"});
    Snapper* walnut = Make(Class("WoodCabinetGlassDDoor"), 0, 0, 0, 0);
    // The table allows BeechFoil and Birch for this class, so walnut is turned down.
    EXPECT_EQ(DravikQ5VCabinetSelectActive(walnut, nullptr), 0);
    // Has to be read after the call above, which is what puts the page's colour on the cabinet.
    EXPECT_EQ(ColourName(walnut, &DravikProp::FrameColor), "WalnutVeneer");
    // The low glass cabinet is offered while the page's glass colour is clear glass.
    Choose("DravikQ5Cabinets38", "GlassDoorColor", "MilkGlass", {"ClearGlass"});
    // Called without an object: the answer hangs on the page's choice and not on any one cabinet.
    EXPECT_EQ(DravikQ5GlassDoorIsClear(nullptr, nullptr), 0);
    Choose("DravikQ5Cabinets38", "GlassDoorColor", "ClearGlass", {"MilkGlass"});
    EXPECT_EQ(DravikQ5GlassDoorIsClear(nullptr, nullptr), 1);
}

// ---- Shelves ----

TEST_F(Q5CabinetTest, TheFirstDropSpreadsTheShelvesOverTheCentreLineAndAVirtualOneOnTheBottom)
{
    // The count in each row leaves out the virtual shelf, which is why the checks below add one.
    // The colour holds for the virtual shelf too.
    const struct {
        const char* name;
        double bay;
        size_t shelves;
        double thick;
        const char* colour;
    } cases[] = {{"WoodCabinetGlassDDoor", 0.85, 2, 0.008, "ClearGlass"},
                 {"WoodCabinetWoodDDoor", 0.85, 2, 0.016, "BeechFoil"},
                 {"WoodCabinetWoodDoor", 0.46, 3, 0.016, "BeechFoil"},
                 {"MetalCabinetGSDoorH37", 0.46, 1, 0.008, "ClearGlass"}};
    double x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bay bay = Section(x, c.bay);
        // Moves the next section 3 further along, well clear of the previous one, which is less
        // than 1 wide.
        x += 3;
        Snapper* cab = Hang(c.name, bay);
        ASSERT_NE(cab, nullptr);
        Drop(cab);
        std::vector<Snapper*> shelves = Shelves(cab);
        // Must stop the test on a wrong count: the loop takes the shelf at index c.shelves for the
        // virtual one.
        ASSERT_EQ(shelves.size(), c.shelves + 1);
        const LineValue line = GetAttachLineGlobal(FindAttach(cab, &zn::center));
        const double L = GetDistance(line.p1, line.p2);
        for (size_t i = 0; i < shelves.size(); ++i) {
            SCOPED_TRACE(i);
            Snapper* s = shelves[i];
            // Shelves sorts from the top down and the virtual shelf lies at the bottom, so it is
            // the last in the list.
            const bool isVirtual = i == c.shelves;
            const PointValue at = GetSnapGlobalPos(s, &zn::center);
            // The real shelves divide the line into equal parts. For L = 0.756 and two shelves
            // they lie 0.252 and 0.504 below the top and the virtual one at 0.756 - 0.016 = 0.74.
            // With three shelves on 1.122 the step is 0.2805.
            const double below = isVirtual ? L - 0.016 : (i + 1) * L / (c.shelves + 1);
            EXPECT_NEAR(at.x, line.p2.x, 1e-9);
            EXPECT_NEAR(at.y - line.p2.y, below, 1e-9);
            EXPECT_EQ(Int(s, &zp::AutoInserted), 1);
            EXPECT_EQ(Int(s, &DravikProp::IsVirtual), isVirtual ? 1 : 0);
            EXPECT_NEAR(Real(s, &zcs::height), isVirtual ? 0.0001 : c.thick, kTol);
            // For the first cabinet this gives a shelf 0.797 wide and, in the next check, 0.351
            // deep.
            EXPECT_NEAR(Real(s, &zcs::width), Real(cab, &zcs::width) - 0.032, kTol);
            EXPECT_NEAR(Real(s, &zcs::depth), Real(cab, &zcs::depth) - 0.032, kTol);
            EXPECT_EQ(ColourName(s, &DravikProp::FrameColor), c.colour);
            EXPECT_EQ(DravikIsCabShelf(s), 1);
            // The virtual shelf draws nothing; the others their board.
            EXPECT_EQ(GetObjGraph(s) && static_cast<GCollection*>(GetObjGraph(s))->first != nullptr,
                      !isVirtual);
        }
        // Dropped again (moved), the cabinet inserts nothing more.
        Drop(cab);
        // Drop sets the dropped mark after the slot has run, so the first call finds the cabinet
        // unmarked and the second finds it marked. Without that distinction each move of a cabinet
        // would add another set of shelves.
        EXPECT_EQ(Shelves(cab).size(), c.shelves + 1);
    }
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

TEST_F(Q5CabinetTest, AShelfOnAPointAttachIsNotInsertedAndOneAtADistanceStandsThere)
{
    Bay bay = Section(0, 0.85);
    Snapper* cab = Hang("WoodCabinetWoodDDoor", bay);
    // The colour stays with the test: it is lent to the four insert calls and freed once after the
    // last of them.
    DravikColor* beech = DravikNewStdColor("BeechFoil");
    // DrawCenter is a point and has no line to spread shelves over. The call has to refuse with a
    // report and leave the cabinet without a shelf, and a repeated call must do the same.
    DravikQ5AutoInsertShelf(FindAttach(cab, &zn::DrawCenter), 2, 0.829, 0.383, beech, 0, 1, 0);
    DravikQ5AutoInsertShelf(FindAttach(cab, &zn::DrawCenter), 2, 0.829, 0.383, beech, 0, 1, 0);
    EXPECT_TRUE(Shelves(cab).empty());
    // Said in developer mode, which the tests run in.
    ASSERT_FALSE(Reports().empty());
    for (const std::string& r : Reports())
        EXPECT_NE(r.find("DravikQ5AutoInsertShelf: no attachline"), std::string::npos) << r;
    // Clears the expected reports so that the check at the end covers the calls that follow.
    Reports().clear();
    // A count of 0 still inserts the virtual shelf, so one shelf is expected and not none.
    DravikQ5AutoInsertShelf(FindAttach(cab, &zn::center), 0, 0.829, 0.383, beech, 0, 1, 0);
    std::vector<Snapper*> only = Shelves(cab);
    ASSERT_EQ(only.size(), 1u);
    EXPECT_EQ(Int(only[0], &DravikProp::IsVirtual), 1);
    DravikQ5AutoInsertShelfAt(FindAttach(cab, &zn::center), 0.829, 0.383, beech, 1, 0, 0, 0.3);
    DravikDeleteColor(&beech);
    const LineValue line = GetAttachLineGlobal(FindAttach(cab, &zn::center));
    std::vector<Snapper*> two = Shelves(cab);
    ASSERT_EQ(two.size(), 2u);
    // The distance counts from p1, the bottom end. On a line of 0.756 the new shelf lies 0.456
    // below the top, above the virtual one at 0.74, and so comes first in the list sorted from the
    // top.
    EXPECT_NEAR(line.p1.y - GetSnapGlobalPos(two[0], &zn::center).y, 0.3, 1e-9);
    // Asked for as glass, the shelf is 0.008 thick, although the colour handed in is beech.
    EXPECT_NEAR(Real(two[0], &zcs::height), 0.008, kTol);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// ---- Doors ----

TEST_F(Q5CabinetTest, AClickRightOfTheMiddleOpensTheRightLeafAndTheMenuClosesIt)
{
    Bay bay = Section(0, 0.85);
    Snapper* cab = Hang("WoodCabinetGlassDDoor", bay);
    Drop(cab);
    auto click = SlotOf<void (*)(Snapper*, PointValue)>(cab, kStdClick2);
    // The clicks are judged by their x against this point, which depends on where the cabinet
    // hangs, so it is taken from the placed cabinet and not written as a number.
    const PointValue centre = TransformAttach(cab, &zn::DrawCenter);
    click(cab, MakePoint(centre.x + 0.1, centre.y));
    // Mind the names: the leaf right of the middle is kept in IsOpenL and the left one in IsOpenR.
    // The menu items further down follow the same naming.
    EXPECT_EQ(Int(cab, &DravikProp::IsOpenL), 1);
    EXPECT_EQ(Int(cab, &DravikProp::IsOpenR), 0);
    // Exactly on the middle, or less than 1e-10 right of it: the left leaf.
    click(cab, MakePoint(centre.x + 1e-11, centre.y));
    // The offset of 1e-11 lies below the 1e-10 tolerance, so it counts as the middle and opens the
    // left leaf. The next click, exactly on the middle, meets the same leaf and shuts it again.
    EXPECT_EQ(Int(cab, &DravikProp::IsOpenR), 1);
    click(cab, centre);
    EXPECT_EQ(Int(cab, &DravikProp::IsOpenR), 0);
    // The open right leaf shows in the picture as a leaf turned about the right edge.
    Graph* front = FindGraphById(GetObjGraph(cab), &DravikGid::Front);
    ASSERT_NE(front, nullptr);

    // The menu right of the middle names the right leaf, open: its item closes it.
    auto menu = SlotOf<void (*)(Snapper*, pseq*, PointValue)>(cab, kStdGetContextMenu);
    // Collects the names of the menu offered at a point. The names are copied into strings before
    // the items are freed, and the items are freed one by one before the sequence that holds them.
    auto items = [&](PointValue p) {
        pseq* seq = NewPSeq(4);
        menu(cab, seq, p);
        std::vector<std::string> names;
        // The sequence is bounded by first and last, both inclusive, so an empty one runs through
        // no item.
        for (int32_t i = seq->first; i <= seq->last; ++i)
            names.push_back(static_cast<ZrMenuItem*>(seq->cells[i])->name);
        for (int32_t i = seq->first; i <= seq->last; ++i)
            ZrFreeMenuItem(static_cast<ZrMenuItem*>(seq->cells[i]));
        DeleteSeq(seq);
        return names;
    };
    // At this point the right leaf is open and the left one shut, so one side offers to close and
    // the other to open. Changing the clicks above changes both expectations.
    EXPECT_EQ(
        items(MakePoint(centre.x + 0.1, centre.y)),
        (std::vector<std::string> {"_separator", "BackwardMenuItem", "CloseDoorLeftMenuItem"}));
    EXPECT_EQ(
        items(MakePoint(centre.x - 0.1, centre.y)),
        (std::vector<std::string> {"_separator", "BackwardMenuItem", "OpenDoorRightMenuItem"}));
    // The callbacks act on the selected cabinet, or on the cabinet of a selected shelf.
    std::vector<Snapper*> shelves = Shelves(cab);
    ASSERT_FALSE(shelves.empty());
    // The callbacks take no argument and find their cabinet through the selection. With a shelf
    // selected, the leaf of its cabinet is expected to shut.
    SetSelectObj(shelves[0], nullptr);
    DravikQ5ToggleOpenL();
    EXPECT_EQ(Int(cab, &DravikProp::IsOpenL), 0);
    SetSelectObj(cab, nullptr);
    // The section hears of a door, but its run is not renumbered for it: a door changes no
    // drawing order. Its own state change queues the run.
    DravikInitRefLayer2Queue();
    // Starts from an empty queue, so the count checked below stems from the door changes alone.
    DravikFlushRefLayer2Queue();
    DravikQ5ToggleOpenR();
    EXPECT_EQ(Int(cab, &DravikProp::IsOpenR), 1);
    // Two clicks on the same side open the right leaf and shut it again. It is left shut, which is
    // what makes the later click on the shelf end with IsOpenL at 1.
    click(cab, MakePoint(centre.x + 0.1, centre.y));
    click(cab, MakePoint(centre.x + 0.1, centre.y));
    EXPECT_EQ(DravikCountRefLayer2Queue(), 0) << "a door renumbers the section's run";
    CallObjSlot(bay.elev, kStdUpdateStateChange);
    // The counter-check: the queue does fill when the section's own state changes, so the 0 above
    // is not just a queue that never takes anything.
    EXPECT_EQ(DravikCountRefLayer2Queue(), 1);
    DravikFlushRefLayer2Queue();
    // A double click on a shelf is one on its cabinet.
    SlotOf<void (*)(Snapper*, PointValue)>(shelves[0], kStdClick2)(
        shelves[0], MakePoint(centre.x + 0.1, centre.y));
    EXPECT_EQ(Int(cab, &DravikProp::IsOpenL), 1);
    // One-door cabinets toggle their one door.
    Bay tall = Section(3, 0.46);
    Snapper* one = Hang("WoodCabinetWoodDoor", tall);
    // The point lies far to the left of the cabinet, which hangs near x = 3. A two-door cabinet
    // would toggle IsOpenR here; with one door the side does not matter and IsOpenL is the flag
    // used.
    SlotOf<void (*)(Snapper*, PointValue)>(one, kStdClick2)(one, MakePoint(-10, 0));
    EXPECT_EQ(Int(one, &DravikProp::IsOpenL), 1);
    SetSelectObj(one, nullptr);
    DravikQ5ToggleOpenL();
    EXPECT_EQ(Int(one, &DravikProp::IsOpenL), 0);
    // With nothing selected the callback must change nothing, so the door that was shut just
    // before has to stay shut.
    ClearSelectObj(GetCurWindow());
    DravikQ5ToggleOpenL();
    EXPECT_EQ(Int(one, &DravikProp::IsOpenL), 0);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// A shelf normally hands clicks, menu and heights on to the cabinet it hangs on. Here it is made
// without any connection, so each of these calls has to cope with finding no cabinet.
TEST_F(Q5CabinetTest, AShelfWithoutItsCabinetIgnoresClicksAndAnswersItsOwnClassHeights)
{
    Snapper* loose = Make(Class("CabShelf"), 0, 0, 0, 4);
    ReshapeObj(loose);
    SlotOf<void (*)(Snapper*, PointValue)>(loose, kStdClick2)(loose, MakePoint(0, 0));
    pseq* items = NewPSeq(4);
    SlotOf<void (*)(Snapper*, pseq*, PointValue)>(loose, kStdGetContextMenu)(loose, items,
                                                                             MakePoint(0, 0));
    // Not even the separator is added, unlike in the cabinet's own menu.
    EXPECT_EQ(CountSeq(items), 0);
    DeleteSeq(items);
    auto parent = reinterpret_cast<double (*)(Snapper*, PointValue)>(ClassSlots(
        static_cast<SnapperClass*>(GetClass("DravikMain", "DravikShelfClass")))[kStdStandOn3Dz]);
    const double own = parent ? parent(loose, MakePoint(0, 0)) : 0;
    // Without a cabinet the height is that of the parent class DravikShelfClass, which is fetched
    // from its slot table above, or 0 if that slot is empty.
    EXPECT_DOUBLE_EQ(DravikQ5CabShelfStandOn3Dz(loose, MakePoint(0, 0)), own);
    // The three values are not checked afterwards. The call just has to come back without a report
    // although it has neither a cabinet nor a second object.
    double x = 7, y = 8, z = 9;
    DravikQ5CabShelfRef3DPos(loose, nullptr, &x, &y, &z);
    EXPECT_EQ(DravikQ5CabShelfBody3D(loose, 3), 0);
    EXPECT_TRUE(Reports().empty()) << (Reports().empty() ? "" : Reports()[0]);
}

// ---- Drawing order ----

TEST_F(Q5CabinetTest, TheShelvesThenTheCarcassThenTheFrontTakeTheNumbersInTurn)
{
    Bay bay = Section(0, 0.85);
    Snapper* cab = Hang("WoodCabinetGlassDDoor", bay);
    Drop(cab);
    std::vector<Snapper*> shelves = Shelves(cab);
    ASSERT_EQ(shelves.size(), 3u);
    // Hides the middle one of the three, which lies between the other two on the line. If it still
    // took numbers, the top shelf would end up higher than n + 3.
    PutProp(shelves[1], &zp::Hidden, 1);
    const int32_t n = 10;
    const int32_t next = DravikQ5CabinetStackLayers(cab, n);
    // The visible shelves in line order (the centre line runs up from the bottom): each takes a
    // number and numbers its own parts after it.
    std::vector<int32_t> layers;
    // Kept in the order of Shelves, from the top down, so index 2 is the bottom shelf although it
    // is numbered first.
    for (Snapper* s : shelves) layers.push_back(GetObjLayer2(s));
    // The bottom (virtual) shelf is first on the line, then the top shelf; the hidden one keeps
    // whatever it had.
    // A shelf numbers itself again from the number after the one it was given, and hands on the
    // number after that.
    EXPECT_EQ(layers[2], n + 1);
    // Traced with n = 10: the bottom shelf is given 10, takes 11 and hands on 12; the top shelf is
    // given 12, takes 13 and hands on 14.
    EXPECT_EQ(layers[0], n + 3);
    const int32_t carcass = layers[0] + 1;
    // Gives -1 for a part that is not in the picture, so a missing part fails its check instead of
    // being read through a null pointer.
    auto layerOf = [&](EnumSym gid) {
        Graph* g = FindGraphById(GetObjGraph(cab), gid);
        return g ? int32_t(g->layer2) : -1;
    };
    EXPECT_EQ(layerOf(&DravikGid::LeftSheet), carcass + 1);
    EXPECT_EQ(layerOf(&DravikGid::LeftEdge), carcass + 2);
    EXPECT_EQ(layerOf(&DravikGid::TopSheet), carcass + 3);
    EXPECT_EQ(layerOf(&DravikGid::TopEdge), carcass + 4);
    EXPECT_EQ(layerOf(&DravikGid::Front), carcass + 5);
    // Continuing the trace, the carcass starts at 14, its four parts take 15 to 18, the front
    // takes 19, and 21 is handed on to whatever is drawn next.
    EXPECT_EQ(next, carcass + 7);
}

// ---- The kitchen cabinet and its sink ----

TEST_F(Q5CabinetTest, TheSinkTakesTheKitchenCabinetsPlaceAndClosesItsTopLine)
{
    // The depth of 0.6 makes Section choose the Q5Shelf_25D_60 class; the other sections of these
    // tests use the default depth of 0.383.
    Bay bay = Section(0, 1.04, 0.6);
    Snapper* kitchen = Hang("KitchenCabinet", bay);
    ASSERT_NE(kitchen, nullptr);
    Drop(kitchen);
    // One real shelf, as in the class's defaults, and the virtual one at the bottom.
    EXPECT_EQ(Shelves(kitchen).size(), 2u);
    Snapper* sink = Make(Class("Sink"), 0, 0, 0, 4);
    ReshapeObj(sink);
    EXPECT_EQ(ColourName(sink, &DravikProp::FrameColor), "Steel");
    EXPECT_EQ(DravikQ5CabinetTakesSink(kitchen), 1);
    // Another cabinet has a sink place that takes no sink.
    Bay other = Section(3, 0.85);
    Snapper* wood = Hang("WoodCabinetGlassDDoor", other);
    Attach* place = FindAttach(wood, &DravikZname::Sink);
    ASSERT_NE(place, nullptr);
    // The place is there, but it has no snap type, so no snap can match it. Code that looks for a
    // sink place must therefore test the type and not just whether the attach exists.
    EXPECT_EQ(GetAttachSnapType(place), nullptr);
    // Put on its place the sink closes the top line; a second sink is refused.
    const PointValue at = TransformAttach(kitchen, &DravikZname::Sink);
    // The sink's own snap position is subtracted from the place, so that the snap and not the
    // sink's origin lands on it.
    const PointValue snap = GetSnapPos(sink, &DravikZname::Sink);
    InsertAndShow(GetCurView(), sink, MakePoint(at.x - snap.x, at.y - snap.y), 0);
    ConnectSnap(sink, kitchen, FindSnap(sink, &DravikZname::Sink), &DravikZgroup::Sink);
    // The test runs the slot by hand after connecting the pair, and it is after this call that the
    // top line is expected to be closed.
    SlotOf<void (*)(Snapper*, Snapper*)>(sink, kStdConnected)(sink, kitchen);
    EXPECT_EQ(IsAttachActive(FindAttach(kitchen, &DravikZname::ShelfHor)), 0);
    EXPECT_EQ(DravikQ5CabinetTakesSink(kitchen), 0);
    Snapper* second = Make(Class("Sink"), 0, 0, 0, 4);
    int32_t refused = 0;
    // This writes to the slot table of the class and not to the one object, so it holds for the
    // first sink as well, and the test does not put the slot back.
    ClassSlots(ObjClass(second))[kStdDontSnap] = nullptr;
    // Everything but the attach and the snap stays zero; these two are what the test supplies for
    // the refusal.
    SnapAngle placement {};
    placement.attach = FindAttach(kitchen, &DravikZname::Sink);
    placement.snap = FindSnap(second, &DravikZname::Sink);
    refused = SlotOf<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(second, kStdDoSnap)(
                  second, at, &placement) == 0;
    EXPECT_EQ(refused, 1);
    // The sink is drawn after the cabinet's front.
    const int32_t next = DravikQ5KitchenStackLayers(kitchen, 1);
    // The sink takes the last number before the one handed on, so it lies above every part of the
    // cabinet numbered before it.
    EXPECT_EQ(GetObjLayer2(sink), next - 1);
    // Its article, and the 3D heights: the sink on the kitchen cabinet's top, 0.074 above where
    // a cabinet hung at the same place stands.
    EXPECT_EQ(Lines({sink, kitchen}, nullptr),
              (std::vector<std::pair<std::string, double>> {{"484.102.60", 1}, {"484.102.61", 1}}));
    auto standOn = [](Snapper* o) {
        return SlotOf<double (*)(Snapper*, PointValue)>(o, kStdStandOn3Dz)(o, MakePoint(0, 0));
    };
    // Fetches the general cabinet's function from its class and runs it on the kitchen cabinet,
    // which gives the height it would have without its own correction.
    auto cabinetStand = reinterpret_cast<double (*)(Snapper*, PointValue)>(
        ClassSlots(Class("CabinetClass"))[kStdStandOn3Dz]);
    // A smaller value means standing higher. The kitchen cabinet is 0.074 below the general value
    // and the sink another 0.07 below that, 0.144 in all.
    EXPECT_NEAR(standOn(kitchen), cabinetStand(kitchen, MakePoint(0, 0)) - 0.074, kTol);
    EXPECT_NEAR(standOn(sink), standOn(kitchen) - 0.07, kTol);
    // Taken off, the line opens again.
    DisconnectPair(sink, kitchen);
    SlotOf<void (*)(Snapper*, Snapper*, Snap*)>(sink, kStdDisconnected)(sink, kitchen, nullptr);
    // The check is for exactly -1, the value read from an active attach here. A comparison with 1
    // would fail.
    EXPECT_EQ(IsAttachActive(FindAttach(kitchen, &DravikZname::ShelfHor)), -1);
}

TEST_F(Q5CabinetTest, TheSinkPictureHasItsFourBoxesAndTheTopOneAndScalesWithTheWidth)
{
    // A sink 1.2 m wide draws its squares 0.24 m wide at x = 0.12.
    Graph* g = DravikQ5NewSinkGraph(1.2, 0.6, 0.07, MakeRgb(180, 180, 180));
    // Counts the children of the collection by walking their list, so a box that is nested deeper
    // would not be counted.
    int32_t boxes = 0;
    for (Graph* c = static_cast<GCollection*>(g)->first; c; c = c->next) ++boxes;
    EXPECT_EQ(boxes, 4);
    Graph* top = DravikQ5NewSinkTopGraph(1.2, 0.6, 0.07, MakeRgb(180, 180, 180));
    int32_t plain = 0;
    for (Graph* c = static_cast<GCollection*>(top)->first; c; c = c->next) ++plain;
    EXPECT_EQ(plain, 1);
    const RectValue whole = GetGraphBounds(g);
    // The depth adds to the drawn width, because the projection shifts the back and the front
    // against each other: 1.2 + 0.4596 * 0.6 = 1.4758.
    EXPECT_NEAR(whole.width, 1.2 + k * 0.6, 1e-6);
    DeleteGraph(g);
    DeleteGraph(top);
}

// ---- Front exchange ----

TEST_F(Q5CabinetTest, TheFrontExchangeFlipsTheNeighboursOnceAndEndsEveryWay)
{
    Bay bay = Section(0, 0.65);
    // The two neighbours hang on one section, one 0.2 and one 1.0 below the top of the upright.
    // With a height of 0.573 the upper one ends at 0.773, so they do not overlap.
    Snapper* door = Hang("MetalCabinetDDoorH57", bay, 0.2);
    Snapper* open = Hang("MetalWhiteCabinetE57", bay, 1.0);
    // The metal door cabinets do not carry this property from their class, so it is set by hand to
    // give the exchange one neighbour with a front and one without.
    PutProp(door, &zcs::HasFront, 1);
    Snapper* moving = Make(Class("MetalWhiteCabinetF75"), 0, 0, 0, 4);
    auto state = [&] {
        return std::make_pair(Int(door, &zcs::HasFront), Int(open, &zcs::HasFront));
    };
    // Begins twice on purpose: a drag can pass over the same section repeatedly, and a second flip
    // would turn the neighbours back to where they started.
    auto begin = [&] {
        DravikQ5BeginFrontExchange(moving, bay.elev);
        DravikQ5BeginFrontExchange(moving, bay.elev);
    };
    auto ends = std::vector<std::pair<const char*, std::function<void()>>> {
        {"connected",
         [&] { SlotOf<void (*)(Snapper*, Snapper*)>(moving, kStdConnected)(moving, bay.elev); }},
        {"dontSnap",
         [&] {
             // Clears the slot in the ancestor's table, while the call that follows takes its slot
             // from the moving cabinet.
             ClassSlots(Class("CabinetClass"))[kStdDontSnap] = nullptr;
             SlotOf<void (*)(Snapper*, PointValue)>(moving, kStdDontSnap)(moving, MakePoint(0, 0));
         }},
        {"drag given up",
         [&] {
             SlotOf<void (*)(Snapper*, PointValue, double)>(moving, kStdEndAnimation)(
                 moving, MakePoint(0, 0), 0);
         }},
        {"unwind", [&] { WithRecoveryPoint([] { RecoverFromError(2); }); }},
    };
    // Every way of ending starts from a fresh exchange and has to restore the state it found. The
    // ways can therefore run one after another on the same three cabinets.
    for (const auto& [how, end] : ends) {
        SCOPED_TRACE(how);
        begin();
        EXPECT_EQ(DravikQ5IsFrontExchangeUnderWay(), 1);
        // Both neighbours are swapped: the door has lost its front and the open cabinet has gained
        // one. A second flip by the repeated begin would show as (1, 0).
        EXPECT_EQ(state(), std::make_pair(0, 1));
        EXPECT_EQ(Int(moving, &zcs::HasFront), 1);
        end();
        EXPECT_EQ(DravikQ5IsFrontExchangeUnderWay(), 0);
        EXPECT_EQ(state(), std::make_pair(1, 0));
    }
    // A neighbour gone before the end is passed over.
    begin();
    Snapper* gone = door;
    // Deleted while the exchange still has it on record. From here on state() must not be used,
    // because it reads the door, so the remaining cabinets are checked one by one.
    DeleteSnapper(gone);
    DravikQ5EndFrontExchange(moving);
    EXPECT_EQ(Int(open, &zcs::HasFront), 0);
    EXPECT_EQ(Int(moving, &zcs::HasFront), 0);
}

// ---- Shared builders ----

TEST_F(Q5CabinetTest, TheSharedBuildersKeepTheProjectionAtRestAndReshapeInPlace)
{
    // Chest attaches: DrawCenter carried, then ShelfHor; in place on a second build.
    Attach* chest = TiskelMetalChestAttaches(nullptr, nullptr, 0.439, 0.383, 0.573);
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(NameOf(GetAttachName(chest)), "DrawCenter");
    ASSERT_NE(chest->next, nullptr);
    EXPECT_EQ(NameOf(GetAttachName(chest->next)), "ShelfHor");
    // Handing in the existing list returns the same list with its points moved to the new width.
    // Whoever holds the attaches keeps valid pointers.
    EXPECT_EQ(TiskelMetalChestAttaches(chest, nullptr, 0.629, 0.383, 0.573), chest);
    // The shelf line runs at half the depth, so its right end is drawn at 0.629 + 0.4596 * 0.1915
    // = 0.7170.
    EXPECT_NEAR(GetAttachLineData(chest->next).p2.x, P(0.629, 0.383 / 2, 0).x, kTol);
    DeleteAttaches(chest);
    Attach* shelf = TiskelCabShelfAttaches(nullptr, nullptr, 0.8, 0.3, 0.016, 0);
    EXPECT_EQ(NameOf(GetAttachZGroup(shelf)), "ShelfAcc");
    // The shelf's origin is in its middle: 0.8 wide, it starts at x = -0.4, which at a depth of
    // 0.15 is drawn at -0.4 + 0.0689 = -0.3311.
    EXPECT_NEAR(GetAttachLineData(shelf).p1.x, P(-0.4, 0.15, 0).x, kTol);
    DeleteAttaches(shelf);
    // The shelf picture: nothing without an object, a pointed sheet for a V shape.
    Graph* none = TiskelNewCabShelfGraph(nullptr, nullptr, 0.8, 0.3, 0.016, 0);
    // Without an object the result is an empty collection and not a null pointer, so it still has
    // to be deleted.
    EXPECT_EQ(static_cast<GCollection*>(none)->first, nullptr);
    DeleteGraph(none);
    Snapper* v = Make(Class("CabShelf"), 0, 0, 0, 4);
    PutProp(v, &DravikProp::VShape, 1);
    Graph* pointed = TiskelNewCabShelfGraph(nullptr, v, 0.8, 0.3, 0.016, 0);
    // A straight shelf 0.3 deep and 0.016 thick would be drawn 0.4596 * 0.3 + 0.016 = 0.154 high.
    // The bound of 0.4596 * 0.4 = 0.184 lies above that, so the pointed sheet has to reach further
    // forward than the given depth.
    EXPECT_GT(GetGraphBounds(pointed).height, k * 0.4 - 1e-9);
    DeleteGraph(pointed);
    // The pick shape shows the doors open whatever their state.
    Graph* pick = TiskelNewDoorCabinetPickGraph(nullptr, nullptr, 0.829, 0.383, 0.756, 1);
    EXPECT_GT(GetGraphBounds(pick).height, k * (0.383 + 0.829 / 2) - 0.05);
    DeleteGraph(pick);
    // Read after all the builders have run, because the projection is shared. If one of them left
    // it turned, the point (1, 1, 1) would no longer come out at (1.4596, 1.4596) and later
    // pictures would be skewed.
    ProjectionContext* c = GetProjectionContext();
    PointValue rest {};
    ProjectPoint(&rest, 1, 1, 1, c);
    EXPECT_NEAR(rest.x, 1 + k, kTol);
    EXPECT_NEAR(rest.y, 1 + k, kTol);
    EXPECT_EQ(DravikIsWardrobe(v), 0);
    EXPECT_EQ(DravikIsWardrobe(nullptr), 0);
}

// ---- Pictures ----

// One- and two-door cabinets shut and open, as their objects draw themselves on a white canvas;
// compared with the reference by ImageMagick (q5_cabinet_pictures).
TEST_F(Q5CabinetTest, ThePicturesOfOneAndTwoDoorCabinetsShutAndOpen)
{
    constexpr int kW = 640, kH = 300;
    constexpr double kScale = 150;
    // At 150 pixels to the unit the canvas covers about 4.27 by 2 units, which limits the x values
    // in the table below.
    MemCanvas canvas(kW, kH);
    Bay wide = Section(0, 0.85), narrow = Section(3, 0.46);
    struct Shown {
        const char* name;
        const Bay* bay;
        bool openL, openR;
        double x;
    } const shown[] = {{"WoodCabinetGlassDDoor", &wide, false, false, 0.1},
                       {"WoodCabinetGlassDDoor", &wide, true, false, 1.1},
                       {"WoodCabinetWoodDoor", &narrow, false, false, 2.45},
                       {"WoodCabinetWoodDoor", &narrow, true, false, 3.15}};
    const double base = 0.25;
    for (const Shown& c : shown) {
        // The cabinets are hung but not dropped, so no shelves are inserted. Two of them share
        // each section, which does no harm because each is drawn on its own at the x of its row.
        Snapper* cab = Hang(c.name, *c.bay);
        PutProp(cab, &DravikProp::IsOpenL, c.openL ? 1 : 0);
        PutProp(cab, &DravikProp::IsOpenR, c.openR ? 1 : 0);
        // The picture is built from the door flags, so it has to be made again after they are set
        // and before it is drawn.
        ReshapeObj(cab);
        DrawGraph(canvas.px, GetObjGraph(cab), MakePoint(0, 0), MakePoint(c.x, base), 0, kScale, 2,
                  -1);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    // Drops the top byte, so that the pixels can be compared with plain red-green-blue values.
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    const std::string artifacts = std::string(ZR_Q5_ARTIFACTS) + "/q5";
    std::filesystem::create_directories(artifacts);
    // Saved before the pixel counts are checked, so the picture is there to look at when one of
    // them fails.
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/cabinets25d.bmp"));
    // Each stands in its own part with the carcass's colour in it; an open glass pair shows the
    // inside of the carcass, an open wood door less of its face.
    const uint32_t beech = 0xD6B280, birch = 0xECD8AC;
    // Counts the pixels of exactly this colour over the full height of a strip 0.9 units wide from
    // the cabinet's x. The second cabinet's strip runs from pixel 165 up to 300. The two colours
    // are the BeechFoil and Birch rows of the fixture's catalogue, so a change there must be made
    // here too.
    auto count = [&](const Shown& c, uint32_t colour) {
        int n = 0;
        // Cut off at the canvas width, since a larger column would be read from the start of the
        // next pixel row.
        const int x0 = int(c.x * kScale), x1 = std::min(kW, int((c.x + 0.9) * kScale));
        for (int y = 0; y < kH; ++y)
            for (int px = x0; px < x1; ++px)
                n += capture.pixels[size_t(y) * kW + size_t(px)] == colour;
        return n;
    };
    for (const Shown& c : shown) EXPECT_GT(count(c, beech), 200) << c.x;
    // The margin of 1000 pixels keeps a few stray edge pixels from deciding the comparison.
    EXPECT_GT(count(shown[1], beech), count(shown[0], beech) + 1000);
    EXPECT_GT(count(shown[2], birch), count(shown[3], birch) + 1000);
}

// ---- 3D ----

TEST_F(Q5CabinetTest, TheCabinetBlocksAreItsPlatesAndItsLeavesAsDrawn)
{
    Bay bay = Section(0, 0.85);
    Snapper* cab = Hang("WoodCabinetGlassDDoor", bay);
    std::vector<Q5Block3D> carcass, doors;
    DravikQ5CabinetBlocks(cab, &carcass, &doors);
    // Both counts are asserted because the leaves are read by index further down.
    ASSERT_EQ(carcass.size(), 5u);
    ASSERT_EQ(doors.size(), 2u);
    const double w = 0.829, d = 0.383, h = 0.756;
    // Finds the box around all blocks. A block is a corner with three edge vectors, and just this
    // corner and the opposite one are looked at. That is exact while the edges run along the axes,
    // as they do for plates, shut leaves and a leaf opened by a quarter turn.
    auto extent = [](const std::vector<Q5Block3D>& blocks, double lo[3], double hi[3]) {
        // Starts with the limits the wrong way round, so that the first block sets them. An empty
        // list leaves them at 1e9 and -1e9 and fails the checks.
        for (int i = 0; i < 3; ++i) lo[i] = 1e9, hi[i] = -1e9;
        for (const Q5Block3D& b : blocks) {
            const double a[3] = {b.corner.x, b.corner.y, b.corner.z};
            const double e[3] = {b.a.x + b.b.x + b.c.x, b.a.y + b.b.y + b.c.y,
                                 b.a.z + b.b.z + b.c.z};
            for (int i = 0; i < 3; ++i) {
                // Either end can be the smaller one, because an edge vector may point in the
                // negative direction.
                lo[i] = std::min(lo[i], std::min(a[i], a[i] + e[i]));
                hi[i] = std::max(hi[i], std::max(a[i], a[i] + e[i]));
            }
        }
    };
    double lo[3], hi[3];
    extent(carcass, lo, hi);
    EXPECT_NEAR(lo[0], 0.021, kTol);
    // The carcass ends at 0.021 + 0.829 = 0.85, which is the width of the section it hangs on.
    EXPECT_NEAR(hi[0], 0.021 + w, kTol);
    EXPECT_NEAR(lo[1], 0, kTol);
    EXPECT_NEAR(hi[1], d, kTol);
    EXPECT_NEAR(lo[2], 0, kTol);
    EXPECT_NEAR(hi[2], h, kTol);
    // Shut, the leaves stand in the front plane; the right one opened turns about the right edge.
    extent(doors, lo, hi);
    EXPECT_NEAR(lo[1], d, kTol);
    EXPECT_NEAR(hi[1], d + 0.016, kTol);
    PutProp(cab, &DravikProp::IsOpenL, 1);
    // Emptied first, so that doors[0] below is a leaf of the second call.
    doors.clear();
    // A null pointer leaves out the carcass. The open flag takes effect here without a reshape in
    // between.
    DravikQ5CabinetBlocks(cab, nullptr, &doors);
    // The first leaf in the list is the right one, which IsOpenL opens.
    extent({doors[0]}, lo, hi);
    EXPECT_NEAR(hi[0], 0.021 + w, kTol);
    // Turned by a quarter, the leaf shows its thickness along x, from 0.834 to 0.85. Along y it
    // reaches half the cabinet's width in front of the carcass: 0.383 + 0.4145 = 0.7975.
    EXPECT_NEAR(hi[0] - lo[0], 0.016, kTol);
    EXPECT_NEAR(hi[1], d + w / 2, kTol);
}

}  // namespace
