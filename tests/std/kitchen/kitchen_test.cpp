// The kitchen package: its creation, symbols, class registry and page; the sizes typed on the
// page brought into their ranges; the cabinets' root class (what stands on it, its status line,
// its context menu); the plan symbols' parts and the toolbox pictures' layout, with five
// pictures kept for their reference comparison (kitchen_pictures).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/draw.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/dbms.h"
#include "kernel/pkg/pkg.h"
#include "std/common/classkit.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/class/snapper/base.h"
#include "std/kitchen/geometry/choices.h"
#include "std/kitchen/geometry/look.h"
#include "std/kitchen/geometry/picture.h"
#include "std/kitchen/geometry/plan.h"
#include "std/kitchen/init.h"
#include "std/kitchen/symbols.h"
#include "std/kitchen/zlevel.h"
#include "tests/harness/harness.h"
#include "tests/std/common/t3d/t3dfixture.h"
#include "tests/sysdep/draw/draw_fixture.h"

namespace {

using namespace t3dtest;
namespace fs = std::filesystem;
constexpr const char* kKitchen = "StdCommonKitchen";

class KitchenPkg : public Std3DTest {
protected:
    void SetUp() override
    {
        Std3DTest::SetUp();
        InitStdCommonKitchen();
        RegisterKitchenClasses();
    }
    Snapper* PutBase(double width, double depth, double height, double z = 0)
    {
        Snapper* obj = Place(static_cast<SnapperClass*>(GetClass(kKitchen, "Base")), 0, 0, 0, 2);
        PutRealProp(obj, &zcs::width, width);
        PutRealProp(obj, &zcs::depth, depth);
        PutRealProp(obj, &zcs::height, height);
        PutRealProp(obj, &zp::z, z);
        return obj;
    }
};

// Graph points are kept in floats: places are compared to a micrometre.
// Graph nodes of a kind, one level down (each builder answers a collection of its nodes).
std::vector<Graph*> Nodes(Graph* graph, int kind)
{
    std::vector<Graph*> found;
    auto* all = static_cast<GCollection*>(graph);
    for (Graph* node = all ? all->first : nullptr; node; node = node->next) {
        if (node->kind == kGCollection)
            for (Graph* n : Nodes(node, kind)) found.push_back(n);
        else if (node->kind == kind)
            found.push_back(node);
    }
    return found;
}

TEST_F(KitchenPkg, MadeOnceUnderTheStandardPackageWithItsSymbolsOnce)
{
    PkgObject* pkg = GetPkg(kKitchen);
    ASSERT_NE(pkg, nullptr);
    InitStdCommonKitchen();
    EXPECT_EQ(GetPkg(kKitchen), pkg);
    EXPECT_EQ(GetProp(pkg, &cCurPkgSym::hasToolBox), 1);
    EXPECT_EQ(GetProp(pkg, &cCurPkgSym::hasPrint), 0);
    EXPECT_EQ(RegisterKitchenSymbols(), 0) << "the symbols were registered again";
    // The spellings that drawings store.
    const struct {
        const char* name;
        EnumSym symbol;
    } names[] = {
        {"StdCommonKitchen:snaptype(CupToPlate)", &KitchenSnap::CupToPlate},
        {"StdCommonKitchen:zname(WallCabinetFront)", &KitchenZname::WallCabinetFront},
        {"StdCommonKitchen:zgroup(WallCabinetFront)", &KitchenZgroup::WallCabinetFront},
        {"StdCommonKitchen:gid(GPathPlate3)", &KitchenGid::GPathPlate3},
        {"StdCommonKitchen:property(BaseRadius)", &KitchenProp::BaseRadius},
        {"StdCommonKitchen:property(WorkBenchType)", &KitchenProp::WorkBenchType},
    };
    for (const auto& n : names) {
        EnumSym found = nullptr;
        EXPECT_EQ(FindEnumSymbol(n.name, &found), 1) << n.name;
        EXPECT_EQ(found, n.symbol) << n.name;
    }
    EXPECT_EQ(GetPropType(&KitchenProp::HasTopDoor), PROP_BOOL);
    EXPECT_EQ(GetPropType(&KitchenProp::NrOfDoors), PROP_INT);
    EXPECT_EQ(GetPropType(&KitchenProp::WallCabinetTotalHeight), PROP_REAL);
    // A class of the standard package is found from the kitchen package.
    EXPECT_EQ(GetClass(kKitchen, "Sun"), GetClass("StdCommon", "Sun"));
    // The kitchen keeps nothing of its own in a drawing, and says so as success.
    PkgClass* c = GetPkgClass(kKitchen);
    for (int32_t slot : {kSlotReadSectionB, kSlotWriteSectionB})
        EXPECT_EQ(reinterpret_cast<PkgHookFn>(PkgSlots(c)[slot])(pkg), 1);
}

// Each of the 74 names is defined by its issue's work: those of the work that has landed are
// classes now, the others are not registered (no empty classes).
TEST_F(KitchenPkg, EveryLandedClassOfTheRegistryExistsAndNoOther)
{
    const int32_t landed[] = {136, 137, 138, 140};
    // Of the appliances' work the two appliances.
    const std::string corners[] = {"Refrigerator", "Dishwasher"};
    const KitchenClassRow* rows = nullptr;
    ASSERT_EQ(GetKitchenClassRows(&rows), 74);
    EXPECT_STREQ(rows[0].name, "Base");
    EXPECT_STREQ(rows[73].name, "KitchenTray");
    for (int32_t i = 0; i < 74; i++) {
        const bool due =
            std::find(std::begin(landed), std::end(landed), rows[i].issue) != std::end(landed) ||
            std::find(std::begin(corners), std::end(corners), rows[i].name) != std::end(corners);
        EXPECT_EQ(rows[i].linked, due) << rows[i].name;
        EXPECT_EQ(GetClass(kKitchen, rows[i].name) != nullptr,
                  due || GetClass("StdCommon", rows[i].name))
            << rows[i].name;
    }
    EXPECT_EQ(static_cast<ClassRecordHead*>(GetClass(kKitchen, "Base"))->parent,
              GetClass("ZR", "RectCenterClass"));
}

// The page: four captions with the seven fields under theirs, in order; the entries of the
// classes that exist follow them.
TEST_F(KitchenPkg, ThePageHasItsCaptionsAndFieldsInOrder)
{
    const KitchenPageEntry* entries = nullptr;
    const int32_t n = GetKitchenPageEntries(&entries);
    std::vector<std::string> laid;
    for (int32_t i = 0; i < n; i++)
        if (entries[i].divider) laid.push_back(entries[i].name);
    EXPECT_EQ(laid, (std::vector<std::string> {
                        "TotalHeightChoiceDF", "Cabinets", "CabinetHeightChoiceDF",
                        "CabinetDepthChoiceDF", "WallCabinets", "WallCabinetHeightChoiceDF",
                        "WallCabinetDepthChoiceDF", "TallCabinets", "TallCabinetHeightChoiceDF",
                        "TallCabinetDepthChoiceDF", "Accessories"}));
    for (int32_t i = 0; i < n; i++) {
        if (!entries[i].divider) {
            EXPECT_NE(GetClass(kKitchen, entries[i].name), nullptr);
        }
    }
}

// Floor and corner cabinets enter on layer 2, wall and tall cabinets on 3; the
// lights hung under wall cabinets lie in the wall cabinets' section, high on the page, and on a
// layer above every cabinet, so that a filled cabinet neither hides them nor is picked for them.
TEST_F(KitchenPkg, EntriesTakeTheirLayersAndTheLightsLieAboveTheCabinets)
{
    const KitchenPageEntry* entries = nullptr;
    const int32_t n = GetKitchenPageEntries(&entries);
    std::map<std::string, std::pair<std::string, int32_t>> at;
    std::string section;
    int32_t topCabinet = 0;
    for (int32_t i = 0; i < n; i++) {
        if (entries[i].divider == 1) section = entries[i].name;
        if (entries[i].divider) continue;
        at[entries[i].name] = {section, entries[i].layer};
        const std::string name = entries[i].name;
        if (section != "Accessories" && name != "CabinetSpot" && name != "CabinetArmature")
            topCabinet = std::max(topCabinet, entries[i].layer);
    }
    const struct {
        const char* name;
        const char* section;
        int32_t layer;
    } cases[] = {{"Cabinet1", "Cabinets", 2},
                 {"Cabinet11", "Cabinets", 2},
                 {"InnerCornerCabinet1", "Cabinets", 2},
                 {"WallCabinet1", "WallCabinets", 3},
                 {"WallCabinet6", "WallCabinets", 3},
                 {"TallCabinet1", "TallCabinets", 3},
                 {"Dishwasher", "Cabinets", 2},
                 {"Refrigerator", "TallCabinets", 2},
                 {"KitchenTray", "Accessories", 2},
                 {"CandleStick", "Accessories", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(at.count(c.name), 1u);
        EXPECT_EQ(at[c.name].first, c.section);
        EXPECT_EQ(at[c.name].second, c.layer);
    }
    for (const char* light : {"CabinetSpot", "CabinetArmature"}) {
        SCOPED_TRACE(light);
        ASSERT_EQ(at.count(light), 1u);
        EXPECT_EQ(at[light].first, "WallCabinets");
        EXPECT_GT(at[light].second, std::max(topCabinet, at["WallCabinet1"].second));
    }
}

TEST_F(KitchenPkg, AResourceFolderThatWouldBeCutIsRefusedAndSaidOnce)
{
    char buffer[260];
    EXPECT_EQ(std::string(FormatKitchenResFolder("C:/zr", buffer)), "C:/zr/std/res/kitchen");
    const std::string fits(259 - std::strlen("/std/res/kitchen"), 'h');
    EXPECT_EQ(std::string(FormatKitchenResFolder(fits.c_str(), buffer)).size(), 259u);
    const std::string longHome(fits.size() + 1, 'h');
    Reports().clear();
    EXPECT_STREQ(FormatKitchenResFolder(longHome.c_str(), buffer), "");
    EXPECT_STREQ(FormatKitchenResFolder(longHome.c_str(), buffer), "");
    EXPECT_LE(Reports().size(), 1u);
}

// The default item is the sink cabinet's picture; a child package of the kitchen gets none.
TEST_F(KitchenPkg, TheDefaultItemIsTheSinkCabinetsPictureForTheKitchenOnly)
{
    auto item = reinterpret_cast<PkgToolboxItemFn>(
        PkgSlots(GetPkgClass(kKitchen))[kSlotDefaultToolboxItem]);
    void* picture = nullptr;
    char pkg[400] = {}, name[400] = {};
    double scale = 0;
    item(GetPkg(kKitchen), &picture, pkg, name, &scale);
    EXPECT_STREQ(pkg, kKitchen);
    EXPECT_EQ(scale, 1.0);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(GetGraphBounds(static_cast<Graph*>(picture)).width, 0.8);
    DeleteGraph(static_cast<Graph*>(picture));
    PkgObject* child = NewPkg(NewPkgClass("StdCommonKitchenChild", GetPkgClass(kKitchen)));
    picture = nullptr;
    pkg[0] = name[0] = '\0';
    scale = 1.0;
    item(child, &picture, pkg, name, &scale);
    EXPECT_EQ(picture, nullptr);
    EXPECT_STREQ(name, "");
    EXPECT_STREQ(pkg, "");
}

// The kitchen's catalogue rows in the standard package's data base: an article number in the
// rows' scheme, a description and a price each.
TEST(KitchenCatalogue, EachKitchenArticleHasItsRowAndAPrice)
{
    int32_t faults = 0;
    DBMSDatabase* db = DBMSOpenDb(ZR_SHIPPED_HOME "/std/res/common/db", &faults);
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(faults, 0);
    const DBMSTable* components = DBMSFindTable(db, "StdComponents");
    const DBMSTable* prices = DBMSFindTable(db, "pricelist");
    ASSERT_NE(components, nullptr);
    ASSERT_NE(prices, nullptr);
    for (const char* key : {"KitchenCabinet", "Cabinet11", "Cabinet21", "CornerCabinet",
                            "CabinetSpot", "CabinetArmature"}) {
        const DBMSTuple* row = DBMSFindTupleByKey(components, key);
        ASSERT_NE(row, nullptr) << key;
        const char *category = nullptr, *description = nullptr, *article = nullptr;
        ASSERT_TRUE(DBMSGetStr(components, row, "category", &category));
        ASSERT_TRUE(DBMSGetStr(components, row, "description", &description));
        ASSERT_TRUE(DBMSGetStr(components, row, "article", &article));
        EXPECT_STREQ(category, "Kitchen");
        EXPECT_GT(std::strlen(description), 10u) << key;
        EXPECT_EQ(std::string(article).substr(0, 4), "960.") << key;
        EXPECT_EQ(std::strlen(article), 10u) << key;
        const DBMSTuple* price = DBMSFindTupleByKey(prices, key);
        ASSERT_NE(price, nullptr) << key;
        double value = 0;
        ASSERT_TRUE(DBMSGetFloat(prices, price, "price", &value));
        EXPECT_GT(value, 0) << key;
    }
    DBMSDeleteDb(db);
}

// Every kitchen row of the standard package's data base names its description by a key of the
// standard package's texts, which gives it in English and in German; each text leaves room for
// the cabinet's size in the calculation's 290-pixel description column (some 55 letters in all).
TEST(KitchenCatalogue, EveryKitchenArticleIsDescribedInEnglishAndGerman)
{
    int32_t faults = 0;
    DBMSDatabase* db = DBMSOpenDb(ZR_SHIPPED_HOME "/std/res/common/db", &faults);
    ASSERT_NE(db, nullptr);
    const DBMSTable* components = DBMSFindTable(db, "StdComponents");
    ASSERT_NE(components, nullptr);
    std::ifstream in(ZR_SHIPPED_HOME "/std/res/common/zr.res", std::ios::binary);
    const std::string texts((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(texts.empty());
    // A text as shown: an octal escape is one letter.
    auto shown = [](const std::string& t) {
        return std::regex_replace(t, std::regex("\\\\[0-7]{3}"), "x");
    };
    int kitchen = 0;
    for (const DBMSTuple* row : components->tuples) {
        const char *key = nullptr, *category = nullptr, *description = nullptr;
        ASSERT_TRUE(DBMSGetStr(components, row, "key", &key));
        ASSERT_TRUE(DBMSGetStr(components, row, "category", &category));
        if (std::strcmp(category, "Kitchen") != 0) continue;
        kitchen++;
        ASSERT_TRUE(DBMSGetStr(components, row, "description", &description));
        SCOPED_TRACE(key);
        ASSERT_EQ(description[0], '@') << description << " is one language only";
        const std::regex line("\\n" + std::string(description + 1) +
                              " +:default \"([^\"]+)\"\\s+:german +\"([^\"]+)\"");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(texts, m, line))
            << description << " has no English and German text";
        EXPECT_NE(m[1].str(), m[2].str()) << "the German text is the English one";
        EXPECT_LE(shown(m[1].str()).size(), 38u) << m[1].str();
        EXPECT_LE(shown(m[2].str()).size(), 38u) << m[2].str();
    }
    EXPECT_GE(kitchen, 50);
    DBMSDeleteDb(db);
}

TEST(KitchenChoices, TypedSizesAreBroughtToTheirBoundsAndNothingIsRefusedButNoLength)
{
    const struct {
        double typed, low, high, stored;
    } cases[] = {
        {0.3, 0.4, 1.2, 0.4},         {1.25, 0.4, 1.2, 1.2},  {0.4 - 5e-11, 0.4, 1.2, 0.4 - 5e-11},
        {2.5, 0.4, 3.0, 2.5},         {0.25, 0.2, 1.2, 0.25}, {0.87, 0.4, 1.2, 0.87},
        {1.2 + 2e-10, 0.4, 1.2, 1.2}, {0.2, 0.35, 1.2, 0.35},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BoundKitchenLength(c.typed, c.low, c.high), c.stored) << c.typed;
    EXPECT_TRUE(IsRefusedKitchenLength(0, 0));
    EXPECT_TRUE(IsRefusedKitchenLength(5e-11, 0));
    EXPECT_TRUE(IsRefusedKitchenLength(0, 1)) << "text that does not parse";
    EXPECT_TRUE(IsRefusedKitchenLength(0.87, 1));
    EXPECT_FALSE(IsRefusedKitchenLength(0.87, 0));
}

std::vector<std::string> gNotices;

const char* KeepNotice(const char*, const char* key, int32_t, int32_t, const char* label1,
                       const char*, const char*)
{
    gNotices.push_back(key ? key : "");
    return label1;
}

// The page's fields as the entering cabinet reads them: a length is brought into its range; text
// that is no length, an empty field or none at all shows one notice, leaves the cabinet as it was
// and answers 0, so that the entering stops there.
TEST_F(KitchenPkg, TypedSizesReachTheCabinetAndARefusalShowsOneNoticeAndStops)
{
    gNotices.clear();
    NoticeFunctions notices {};
    notices.resource = &KeepNotice;
    SetNoticeFunctions(notices);
    NewToolbox(kKitchen);
    auto field = [&](const char* name) {
        ZrWidget f = ZrCreateDistField(ToolboxWidget(), 0, 0, 10, "", 0, 0, 0, 99999999, nullptr,
                                       nullptr, nullptr, nullptr);
        PutToolboxWidget(kKitchen, name, f);
        return f;
    };
    ZrWidget height = field("CabinetHeightChoiceDF"), depth = field("CabinetDepthChoiceDF");
    ZrWidget wall = field("WallCabinetHeightChoiceDF"), total = field("TotalHeightChoiceDF");
    Snapper* cabinet = PutBase(0.6, 0.6, 0.87);
    PutRealProp(cabinet, &zcs::minDepth, 0.35);
    PutRealProp(cabinet, &zcs::maxDepth, 1.2);
    const struct {
        double typed, stored;
    } heights[] = {{0.3, 0.4}, {1.25, 1.2}, {0.75, 0.75}};
    for (const auto& h : heights) {
        ZrSetDistFieldInput(height, h.typed);
        EXPECT_EQ(ApplyCabinetHeightChoice(cabinet, kKitchen), 1);
        EXPECT_NEAR(GetRealProp(cabinet, &zcs::height), h.stored, 1e-6) << h.typed;
    }
    const struct {
        double typed, stored;
    } depths[] = {{0.2, 0.35}, {1.5, 1.2}, {0.58, 0.58}};
    for (const auto& d : depths) {
        ZrSetDistFieldInput(depth, d.typed);
        EXPECT_EQ(ApplyCabinetDepthChoice(cabinet, kKitchen), 1);
        EXPECT_NEAR(GetRealProp(cabinet, &zcs::depth), d.stored, 1e-6) << d.typed;
    }
    EXPECT_TRUE(gNotices.empty());
    for (const char* text : {"abc", "", "0"}) {
        gNotices.clear();
        ZrSetTextFieldInput(height, text);
        EXPECT_EQ(ApplyCabinetHeightChoice(cabinet, kKitchen), 0) << text;
        EXPECT_EQ(gNotices, std::vector<std::string> {"CabinetHeightError"}) << text;
        EXPECT_NEAR(GetRealProp(cabinet, &zcs::height), 0.75, 1e-6);
    }
    // A wall cabinet 0.7 high under a total of 2.2 hangs at 1.5; a refused height stops before
    // the total is read.
    ZrSetDistFieldInput(wall, 0.7);
    ZrSetDistFieldInput(total, 2.2);
    gNotices.clear();
    EXPECT_EQ(ApplyWallCabinetHeightChoice(cabinet, kKitchen), 1);
    EXPECT_NEAR(GetRealProp(cabinet, &KitchenProp::WallCabinetTotalHeight), 2.2, 1e-6);
    EXPECT_NEAR(GetRealProp(cabinet, &zp::z), 1.5, 1e-6);
    ZrSetTextFieldInput(wall, "abc");
    ZrSetDistFieldInput(total, 2.4);
    EXPECT_EQ(ApplyWallCabinetHeightChoice(cabinet, kKitchen), 0);
    EXPECT_EQ(gNotices, std::vector<std::string> {"CabinetHeightError"});
    EXPECT_NEAR(GetRealProp(cabinet, &zp::z), 1.5, 1e-6);
    SetNoticeFunctions(NoticeFunctions {});
}

// The sink and hob cabinets' entries are offered only while the page's depth is at least their
// least depth; a depth that does not read counts as none; the other cabinets are always offered.
TEST_F(KitchenPkg, TheSinkAndHobEntriesFollowThePagesDepth)
{
    NewToolbox(kKitchen);
    ZrWidget depth = ZrCreateDistField(ToolboxWidget(), 0, 0, 10, "", 0, 0, 0, 99999999, nullptr,
                                       nullptr, nullptr, nullptr);
    PutToolboxWidget(kKitchen, "CabinetDepthChoiceDF", depth);
    auto active = [this](const char* name) {
        Snapper* obj = Place(static_cast<SnapperClass*>(GetClass(kKitchen, name)), 0, 0, 0, 2);
        char text[200] = {};
        auto slot = ObjSlot<intptr_t (*)(Snapper*, char*)>(obj, kStdToolboxSelectActive);
        return slot ? slot(obj, text) != 0 : false;
    };
    const struct {
        double depth;
        bool sink, hob;
    } cases[] = {{0.34, false, false}, {0.35, false, true}, {0.39, false, true}, {0.4, true, true}};
    for (const auto& c : cases) {
        ZrSetDistFieldInput(depth, c.depth);
        EXPECT_EQ(active("Cabinet11"), c.sink) << c.depth;
        EXPECT_EQ(active("Cabinet21"), c.hob) << c.depth;
        EXPECT_TRUE(active("Cabinet1")) << c.depth;
    }
    ZrSetTextFieldInput(depth, "abc");
    EXPECT_FALSE(active("Cabinet11"));
    EXPECT_FALSE(active("Cabinet21"));
    EXPECT_TRUE(active("Cabinet2"));
}

// What stands on a cabinet stands on its top, 0.03 higher with a worktop; heights above the
// floor turn into negated stand-on levels and back.
TEST_F(KitchenPkg, ThingsStandOnTheCabinetsTopOrWorktop)
{
    EXPECT_EQ(KitchenStandOnLevel(0), 0.0);
    EXPECT_FALSE(std::signbit(KitchenStandOnLevel(0)));
    EXPECT_EQ(KitchenStandOnLevel(1.5), -1.5);
    EXPECT_EQ(KitchenHeightOfLevel(KitchenStandOnLevel(0.89)), 0.89);
    Snapper* cabinet = PutBase(0.6, 0.6, 0.86);
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(cabinet, kStdStandOn3Dz);
    ASSERT_EQ(standOn, &CabinetStandOn3Dz);
    EXPECT_NEAR(standOn(cabinet, PointValue {0, 0}), -0.86, 1e-12);
    PutProp(cabinet, &KitchenProp::WorkBenchType, 2);
    EXPECT_NEAR(standOn(cabinet, PointValue {0, 0}), -0.89, 1e-12);
    PutRealProp(cabinet, &zp::z, 1.5);
    EXPECT_NEAR(standOn(cabinet, PointValue {0, 0}), -2.39, 1e-12);
}

TEST_F(KitchenPkg, TheStatusLineNamesLengthWidthAndHeight)
{
    LoadTexts(scratch_.path(), "english");
    PutRSPkg(kKitchen, "StdCommon");
    const fs::path copy = scratch_.path() / "kitchen-zr.res";
    fs::copy_file(fs::path(ZR_SHIPPED_HOME) / "std/res/kitchen/zr.res", copy);
    LoadResFile(copy.string().c_str(), 0);
    Snapper* cabinet = PutBase(0.6, 0.58, 0.87);
    EXPECT_EQ(MakeBaseStatusText(cabinet), 1);
    const std::string text = GetStatusText() ? GetStatusText() : "";
    const size_t length = text.find("Length"), width = text.find("Width"),
                 height = text.find("Height");
    ASSERT_NE(length, std::string::npos) << text;
    ASSERT_NE(width, std::string::npos) << text;
    ASSERT_NE(height, std::string::npos) << text;
    EXPECT_LT(length, width);
    EXPECT_LT(width, height);
    EXPECT_NE(text.find("0.6", length), std::string::npos) << text;
    EXPECT_NE(text.find("0.58", width), std::string::npos) << text;
    EXPECT_NE(text.find("0.87", height), std::string::npos) << text;
}

// A depth stretch lets go of the side neighbours, a width stretch of the back and front ones;
// the end of the stretch mends them, and a snap of another name breaks nothing.
TEST_F(KitchenPkg, AStretchLetsGoOfTheNeighboursItMustNotDrag)
{
    Snapper* cabinet = PutBase(0.6, 0.6, 0.87);
    SnapClass* pattern = NewSnapClass(kKitchen, "TestStretchSnap",
                                      static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass")));
    Snap* last = nullptr;
    Snap* snaps[5] = {};
    // Each at its side of the cabinet, facing out: connections are told apart by their angle.
    const struct {
        EnumSym name;
        double x, y, angle;
    } places[5] = {{&zn::left, 0, 0.1, 3.141592653589793},
                   {&zn::right, 0.6, 0.1, 0},
                   {&zn::up, 0.3, 0, 4.71238898038469},
                   {&zn::down, 0.3, 0.6, 1.5707963267948966},
                   {&zn::center, 0.3, 0.3, 1}};
    for (int i = 0; i < 5; i++) {
        snaps[i] = NewSnapXY(kKitchen, pattern, last, places[i].x, places[i].y, places[i].angle,
                             &zt::any, places[i].name);
        last = snaps[i];
    }
    PutObjSnaps(cabinet, snaps[0]);
    for (int i = 0; i < 4; i++) ConnectSnap(cabinet, PutBase(0.6, 0.6, 0.87), snaps[i], &zg::dflt);
    auto broken = [&] {
        std::vector<int> b;
        for (int i = 0; i < 4; i++) b.push_back(IsSnapConnectBroken(cabinet, snaps[i]) ? 1 : 0);
        return b;
    };
    ASSERT_EQ(broken(), (std::vector<int> {0, 0, 0, 0}));
    const struct {
        int snap;
        std::vector<int> during;
    } cases[] = {{3, {1, 1, 0, 0}},
                 {2, {1, 1, 0, 0}},
                 {0, {0, 0, 1, 1}},
                 {1, {0, 0, 1, 1}},
                 {4, {0, 0, 0, 0}}};
    for (const auto& c : cases) {
        BaseStretchBreakObj(cabinet, snaps[c.snap]);
        EXPECT_EQ(broken(), c.during) << c.snap;
        BaseStretchMendObj(cabinet, snaps[c.snap], 0);
        EXPECT_EQ(broken(), (std::vector<int> {0, 0, 0, 0})) << c.snap;
    }
}

// The menu gains a separator and "SetupMenuItem", greyed while no Material dialog is linked.
TEST_F(KitchenPkg, TheContextMenuOffersTheMaterialDialogOnlyWhenLinked)
{
    Snapper* cabinet = PutBase(0.6, 0.6, 0.87);
    for (const bool linked : {false, true}) {
        SetKitchenPopupHooks({linked ? +[]() -> intptr_t { return 7; } : nullptr, nullptr});
        pseq* items = NewPSeq(4);
        ObjSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(cabinet, kStdGetContextMenu)(
            cabinet, items, PointValue {0, 0});
        ASSERT_EQ(items->last - items->first + 1, 2);
        auto* separator = static_cast<ZrMenuItem*>(items->cells[items->first]);
        auto* setup = static_cast<ZrMenuItem*>(items->cells[items->last]);
        EXPECT_EQ(separator->name, "_separator");
        EXPECT_EQ(setup->name, "SetupMenuItem");
        EXPECT_EQ(setup->enabled, linked ? 1 : 0);
        EXPECT_EQ(OpenKitchenMaterialDialog(), linked ? 7 : 0);
        ZrFreeMenuItem(separator);
        ZrFreeMenuItem(setup);
        DeleteSeq(items);
    }
    SetKitchenPopupHooks({nullptr, nullptr});
}

TEST(KitchenPlan, TheOutlineIsTheRectangleWithItsCornersCut)
{
    Graph* g = NewCabinetOutlineGraph(0.6, 0.58, MakeRgb(255, 255, 255));
    const RectValue b = GetGraphBounds(g);
    EXPECT_NEAR(b.x, 0, 1e-6);
    EXPECT_NEAR(b.y, 0, 1e-6);
    EXPECT_NEAR(b.width, 0.6, 1e-6);
    EXPECT_NEAR(b.height, 0.58, 1e-6);
    DeleteGraph(g);
}

// Door leaves and handles: one, two and three doors, left-hanged or not, with drawers or not.
TEST(KitchenPlan, DoorLeavesAndHandlesByCountHangingAndDrawers)
{
    const double w = 0.8, d = 0.6;
    const struct {
        int32_t perRow1, left, drawers, doors;
        int leaves;
        std::vector<double> handles;
    } cases[] = {
        {1, 0, 0, 1, 1, {w - 0.035}},
        {1, 1, 0, 1, 1, {0.035}},
        {1, 0, 1, 1, 0, {w - 0.035}},
        {0, 0, 0, 2, 2, {w / 2 - 0.027, w / 2 + 0.027}},
        {0, 0, 1, 2, 0, {}},
        {0, 0, 0, 3, 2, {w / 2 - 0.027, w / 2 + 0.027, w - 0.035}},
        {0, 1, 0, 3, 2, {w / 2 - 0.027, w / 2 + 0.027, 0.035}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.doors << " doors, left " << c.left << ", drawers " << c.drawers);
        // The "Normal" handle: one rectangle per handle, its middle the handle point.
        Graph* g = NewCabinetDoorsGraph(w, d, 1, 1, MakeRgb(1, 2, 3), MakeRgb(4, 5, 6), c.perRow1,
                                        c.left, c.drawers, c.doors);
        EXPECT_EQ(static_cast<int>(Nodes(g, kGPath).size()), c.leaves);
        std::vector<double> handles;
        for (Graph* r : Nodes(g, kGPolygon)) {
            const RectValue b = GetGraphBounds(r);
            handles.push_back(b.x + b.width / 2);
            EXPECT_NEAR(b.y, d + 0.015, 1e-6);
        }
        ASSERT_EQ(handles.size(), c.handles.size());
        for (size_t i = 0; i < handles.size(); i++) EXPECT_NEAR(handles[i], c.handles[i], 1e-6);
        DeleteGraph(g);
    }
    // No handle of type 0; a vitrine's leaf carries two lines.
    Graph* g = NewCabinetDoorsGraph(w, d, 2, 0, 0, 0, 1, 0, 0, 1);
    EXPECT_TRUE(Nodes(g, kGPolygon).empty());
    EXPECT_EQ(Nodes(g, kGVector).size(), 2u);
    DeleteGraph(g);
}

TEST(KitchenPlan, TheSinkSitsCentredUnlessBothSizesAreAtTheirBounds)
{
    const struct {
        double width;
        int32_t position;
        double e, s, cx;
    } cases[] = {
        {0.6, 0, 0.54, 0.503, 0.3}, {0.6, 1, 0.54, 0.503, 0.3}, {0.6, 2, 0.54, 0.503, 0.3},
        {0.8, 0, 0.7, 0.503, 0.4},  {0.8, 1, 0.7, 0.503, 0.38}, {0.8, 2, 0.7, 0.503, 0.42},
    };
    for (const auto& c : cases) {
        const KitchenCutOut cut = GetZinkCutOut(c.width, 0.6, c.position);
        EXPECT_NEAR(cut.e, c.e, 1e-6) << c.width << " " << c.position;
        EXPECT_NEAR(cut.s, c.s, 1e-6);
        EXPECT_NEAR(cut.cx, c.cx, 1e-6) << c.width << " " << c.position;
        Graph* g = NewZinkGraph(c.width, 0.6, 20, c.position, MakeRgb(220, 220, 220));
        ASSERT_NE(g, nullptr);
        // The bowl area first: 0.03 inside the cut-out.
        const RectValue bowl = GetGraphBounds(Nodes(g, kGPolygon).at(0));
        EXPECT_NEAR(bowl.x + bowl.width / 2, c.cx, 1e-6);
        EXPECT_NEAR(bowl.width, c.e - 0.06, 1e-6);
        DeleteGraph(g);
    }
    EXPECT_EQ(NewZinkGraph(0.6, 0.6, 40, 0, 0), nullptr);
    EXPECT_EQ(NewFirePlaceGraph(0.6, 0.6, 20, 0, 0), nullptr);
}

// The cooking zones: only the left ones below e = 0.45; at 0.45 the gas hob has its right
// burners, the ceramic hobs not yet.
TEST(KitchenPlan, HobZonesByTheHobsWidth)
{
    const struct {
        double width;
        int32_t type;
        size_t circles;
    } cases[] = {
        {0.50, 40, 2},         {0.51, 40, 4},         {0.52, 40, 4},         {0.50, 41, 2 * 3 * 2},
        {0.51, 41, 2 * 3 * 2}, {0.52, 41, 4 * 3 * 2}, {0.51, 42, 2 * 3 * 2},
    };
    for (const auto& c : cases) {
        Graph* g = NewFirePlaceGraph(c.width, 0.6, c.type, 0, MakeRgb(145, 145, 145));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(Nodes(g, kGCircle).size(), c.circles) << c.width << " " << c.type;
        DeleteGraph(g);
    }
}

// The picture's fronts from the skirting up (in the fixture: the console lines on sizes that
// do not fit are written where its installation is).
TEST_F(KitchenPkg, DoorRowsAndDrawerFronts)
{
    CabinetFront fronts[16];
    CabinetLook k = FloorCabinetLook("Cabinet1");
    k.nrOfDoors = 2;
    k.nrOfDoorsOnEachRow = 2;
    ASSERT_EQ(GetCabinetFronts(k, fronts, 16), 1);
    EXPECT_NEAR(fronts[0].h, 0.71, 1e-12);
    EXPECT_EQ(fronts[0].doors, 2);
    // Three doors, two a row: the lower row one door, the upper a pair.
    k.nrOfDoors = 3;
    ASSERT_EQ(GetCabinetFronts(k, fronts, 16), 2);
    EXPECT_EQ(fronts[0].doors, 1);
    EXPECT_EQ(fronts[1].doors, 2);
    EXPECT_NEAR(fronts[0].h, 0.355, 1e-12);
    // z runs down from the top: the lower row from 0.355 to 0.71, the upper to the top.
    EXPECT_NEAR(fronts[0].z, 0.355, 1e-12);
    EXPECT_NEAR(fronts[1].z, 0, 1e-12);
    // No doors on a row of none: nothing is divided by it.
    k.nrOfDoorsOnEachRow = 0;
    EXPECT_EQ(GetCabinetFronts(k, fronts, 16), 0);
    // Three size-1 drawers, then the rest filled by three equal fronts.
    k = FloorCabinetLook("Cabinet4");
    k.drawers[0] = 3;
    ASSERT_EQ(GetCabinetFronts(k, fronts, 16), 6);
    const double rest = (0.87 - 0.16 - 3 * 0.124) / 3;
    for (int i = 0; i < 3; i++) EXPECT_NEAR(fronts[i].h, 0.124, 1e-12);
    for (int i = 3; i < 6; i++) EXPECT_NEAR(fronts[i].h, rest, 1e-12);
    EXPECT_NEAR(fronts[5].z, 0, 1e-12);
    // A cutting board keeps the stack 0.03 below the top.
    k.hasCuttingBoard = 1;
    const int32_t n = GetCabinetFronts(k, fronts, 16);
    EXPECT_NEAR(fronts[n - 1].z, 0.03, 1e-12);
    // Too many drawers: the five that fit, no more of their size, then the rest filled.
    k.drawers[0] = 9;
    ASSERT_EQ(GetCabinetFronts(k, fronts, 16), 6);
    EXPECT_NEAR(fronts[4].h, 0.124, 1e-12);
    EXPECT_NEAR(fronts[5].h, 0.71 - 5 * 0.124 - 0.03, 1e-12);
    EXPECT_NEAR(fronts[5].z, 0.03, 1e-12);
    // A hob with its oven front has neither doors nor drawers.
    k = FloorCabinetLook("Cabinet21");
    EXPECT_EQ(GetCabinetFronts(k, fronts, 16), 0);
}

// The open shelf has no skirting and no filled front; each builder leaves the shared context
// unturned and unmoved.
TEST_F(KitchenPkg, TheOpenShelfHasNoSkirtingAndTheContextIsLeftAsItWas)
{
    Graph* plain = NewCabinetShape(FloorCabinetLook("Cabinet4"));
    CabinetLook k = FloorCabinetLook("Cabinet4");
    k.plainBody = k.noSkirting = false;
    Graph* full = NewCabinetShape(k);
    EXPECT_EQ(Nodes(plain, kGPath).size() + 3 - 1, Nodes(full, kGPath).size());
    DeleteGraph(plain);
    DeleteGraph(full);
    const ProjectionContext* c = GetProjectionContext();
    const ProjectionContext start = InitialProjectionContext();
    EXPECT_EQ(std::memcmp(c, &start, sizeof start), 0);
}

// A dishwasher's two knobs sit side by side on its front, not past its right side.
TEST(KitchenPicture, TheDishwashersKnobsStayOnItsFront)
{
    for (const double w : {0.45, 0.6}) {
        Graph* g = NewDishwasherKnobsShape(w, 0.6, 0.87, MakeRgb(80, 80, 80));
        const RectValue b = GetGraphBounds(g);
        EXPECT_GE(b.x, 0) << w;
        // The front ends at w, seen 0.1 deep at the oblique factor.
        EXPECT_LE(b.x + b.width, w + 0.1 * kProjectionOblique + 1e-6) << w;
        EXPECT_EQ(Nodes(g, kGPath).size(), 2u * 3 + 1);
        DeleteGraph(g);
    }
}

// Five cabinets as the page would show them, drawn side by side: the drawers cabinet, the sink
// cabinet, the hob cabinet, a glass-door cabinet with a cutting board, and the open shelf.
TEST_F(KitchenPkg, FiveCabinetPicturesForTheirReference)
{
    CabinetLook looks[5] = {FloorCabinetLook("Cabinet2"), FloorCabinetLook("Cabinet11"),
                            FloorCabinetLook("Cabinet21"), FloorCabinetLook("Cabinet1"),
                            FloorCabinetLook("Cabinet4")};
    looks[3].doorType = 2;
    looks[3].glass = MakeRgb(170, 200, 220);
    looks[3].hasCuttingBoard = 1;
    looks[3].drawers[1] = 1;
    constexpr int kW = 640, kH = 160;
    MemCanvas canvas(kW, kH);
    double x = 0.05;
    for (const CabinetLook& look : looks) {
        Graph* g = NewCabinetShape(look);
        DrawGraph(canvas.px, g, MakePoint(0, 0), MakePoint(x, 0.05), 0, 120, 2, -1);
        x += look.width + 0.4;
        DeleteGraph(g);
    }
    std::vector<uint32_t> shot = canvas.Snapshot();
    harness::Capture capture;
    capture.width = kW;
    capture.height = kH;
    capture.pixels.assign(shot.begin(), shot.end());
    for (uint32_t& p : capture.pixels) p &= 0xFFFFFF;
    for (int i = 0; i < 5; i++) {
        int inked = 0;
        for (int y = 0; y < kH; ++y)
            for (int px = i * kW / 5; px < (i + 1) * kW / 5; ++px)
                inked += capture.pixels[size_t(y) * kW + px] != 0xFFFFFF;
        EXPECT_GT(inked, 300) << i;
    }
    const std::string artifacts = std::string(ZR_KITCHEN_ARTIFACTS) + "/kitchen";
    fs::create_directories(artifacts);
    ASSERT_TRUE(harness::SaveShot(capture, artifacts + "/cabinets25d.bmp"));
}

// The wall and tall cabinets' toolbox pictures as their placed objects give them to the page, and
// the plan symbols of all seventeen, for their references (kitchen_pictures).
TEST_F(KitchenPkg, WallAndTallPicturesAndThePlanSymbolsForTheirReference)
{
    const char* const* names = nullptr;
    ASSERT_EQ(GetStraightCabinetNames(&names), 17);
    auto draw = [&](int w, int h, double scale, double gap, int from, int to, bool plan, int ink,
                    const char* file) {
        MemCanvas canvas(w, h);
        double x = 0.05;
        for (int i = from; i < to; i++) {
            Snapper* c =
                Place(static_cast<SnapperClass*>(GetClass(kKitchen, names[i])), 0, 0, 0, 2);
            ReshapeObj(c);
            Graph* g =
                plan ? CopyGraph(c->graph) : ObjSlot<Graph* (*)(Snapper*)>(c, kStdToolboxShape)(c);
            ASSERT_NE(g, nullptr) << names[i];
            DrawGraph(canvas.px, g, MakePoint(0, 0), MakePoint(x, 0.05), 0, scale, 2, -1);
            x += GetRealProp(c, &zcs::width) + gap;
            DeleteGraph(g);
        }
        std::vector<uint32_t> shot = canvas.Snapshot();
        harness::Capture capture;
        capture.width = w;
        capture.height = h;
        capture.pixels.assign(shot.begin(), shot.end());
        int inked = 0;
        for (uint32_t& p : capture.pixels) inked += (p &= 0xFFFFFF) != 0xFFFFFF;
        EXPECT_GT(inked, ink * (to - from)) << file;
        const std::string artifacts = std::string(ZR_KITCHEN_ARTIFACTS) + "/kitchen";
        fs::create_directories(artifacts);
        EXPECT_TRUE(harness::SaveShot(capture, artifacts + "/" + file));
    };
    draw(720, 200, 60, 0.3, 6, 17, false, 300, "walltall25d.bmp");
    draw(960, 80, 60, 0.15, 0, 17, true, 150, "plans.bmp");
}

}  // namespace
