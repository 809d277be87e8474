// The class layer: the slot-name table and its listing order, the slots a class sets itself, the
// inheritance dump and the symbols and lazy classes registered at start-up.
#include "kernel/class/classinit.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "kernel/class/snapper/basic.h"
#include "kernel/common/pref.h"
#include "tests/support/model_fixture.h"

namespace {

// Record and Capture are passed as plain function pointers that take no user data, so what they
// gather goes into these two globals. SetUp empties both, or one test would see the lines and
// slots of the test before it.
std::vector<std::pair<int32_t, std::string>> gVisited;
// The name is copied into a std::string, which cannot be built from null, so the listing may pass
// only slots that have a name.
void Record(ClassRecord*, int32_t slot, const char* name) { gVisited.push_back({slot, name}); }
std::vector<std::string> gLines;
void Capture(const char* line) { gLines.push_back(line); }

// The tests below use only the addresses of these functions: one stored in a class's slot makes
// that slot differ from the parent's.
void OwnSelect(Snapper*, PointValue) { }
void OwnDrop(Snapper*, PointValue) { }
void OwnUnnamed() { }

class ClassLayerTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        PutPrefREAL("ZR", "SnapperBasicAngle", 15.0);  // in memory: nothing is saved
        InitClassLayer();
        gVisited.clear();
        gLines.clear();
    }
    void TearDown() override
    {
        // The dump output set by a test points at Capture, so it is reset here and does not carry
        // over into the next test.
        SetInheritanceDumpOutput(nullptr);
        SetClassDefinesPrinter(nullptr);
        FreeSnapperHooks();
        ModelTest::TearDown();
        FreePrefs();
    }
    SnapperClass* Basic() { return static_cast<SnapperClass*>(GetClass("ZR", "BasicClass")); }
    // Answers a copy of the list, so a later visit, which empties gVisited first, leaves an
    // earlier result as it was.
    std::vector<std::pair<int32_t, std::string>> Visit(ClassRecord* klass)
    {
        gVisited.clear();
        SetSlotNameVisitor(&Record);
        ForEachSlotName(klass);
        return gVisited;
    }
};

TEST_F(ClassLayerTest, SlotNamesAreTheProtocolVocabulary)
{
    // Fewer names than slot numbers: the cases without a name cover gaps between named slots (145,
    // 146, 150, 176, 186), numbers past "scaled" at 192 (193, 199) and a negative one. All of them
    // must answer null.
    EXPECT_EQ(CountSlotNames(), 172);
    const struct {
        int32_t slot;
        const char* name;
    } cases[] = {{0, "drag"},
                 {3, "select"},
                 {57, "limitRot"},
                 {78, "key"},
                 {107, "canBeDraged"},
                 {115, "cut"},
                 {156, "toolboxSelectActive"},
                 {175, "featureSnapShape"},
                 {183, "getRefLight3D"},
                 {192, "scaled"},
                 {145, nullptr},
                 {146, nullptr},
                 {150, nullptr},
                 {176, nullptr},
                 {186, nullptr},
                 {193, nullptr},
                 {-1, nullptr},
                 {199, nullptr}};
    for (const auto& c : cases) {
        const char* name = GetSlotName(c.slot);
        if (c.name)
            EXPECT_STREQ(name, c.name) << c.slot;
        else
            EXPECT_EQ(name, nullptr) << c.slot;
    }
}

TEST_F(ClassLayerTest, ListingOrderMovesRelatedSlotsTogether)
{
    auto visited = Visit(Basic());
    // Must stop the test on failure: order.end() - 6 and order.front() below need a filled list.
    ASSERT_EQ(visited.size(), 172u);
    std::vector<int32_t> order;
    std::set<int32_t> unique;
    for (auto& [slot, name] : visited) {
        EXPECT_EQ(name, GetSlotName(slot));
        order.push_back(slot);
        unique.insert(slot);
    }
    // With 172 visits and 172 different numbers, no slot is visited twice.
    EXPECT_EQ(unique.size(), 172u);
    // True only if b comes directly after a; false if a is missing or is the last one listed.
    auto after = [&](int32_t a, int32_t b) {
        auto i = std::find(order.begin(), order.end(), a);
        return i != order.end() && i + 1 != order.end() && *(i + 1) == b;
    };
    // A moved slot is checked on both sides: 171 stands between 119 and 120, so the order there
    // runs 119, 171, 120.
    EXPECT_TRUE(after(119, 171));
    EXPECT_TRUE(after(171, 120));
    EXPECT_TRUE(after(129, 183));
    EXPECT_TRUE(after(183, 130));
    EXPECT_TRUE(after(161, 156));
    EXPECT_TRUE(after(156, 162));
    EXPECT_TRUE(after(172, 175));
    EXPECT_TRUE(after(175, 173));
    EXPECT_TRUE(after(173, 174));
    const std::vector<int32_t> last(order.end() - 6, order.end());
    EXPECT_EQ(last, (std::vector<int32_t> {190, 191, 192, 187, 188, 189}));
    EXPECT_EQ(order.front(), 0);
    // Everything else ascends.
    std::vector<int32_t> rest;
    // Leaves out the four slots moved singly and the closing block from 187 on. With 156 kept, the
    // run 161, 156, 162 would fail the sort check.
    for (int32_t s : order)
        if (s != 171 && s != 183 && s != 156 && s != 175 && s < 187) rest.push_back(s);
    EXPECT_TRUE(std::is_sorted(rest.begin(), rest.end()));
}

TEST_F(ClassLayerTest, DefinedSlotsAreThoseThatDifferFromTheParent)
{
    SnapperClass* basic = Basic();
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(GetDefinedSlotNames(basic).empty());

    SnapperClass* plain = MakeClass("Plain", basic);
    EXPECT_TRUE(GetDefinedSlotNames(plain).empty());

    SnapperClass* own = MakeClass("Own", basic);
    SnapperMethod* m = ClassSlots(own);
    m[3] = reinterpret_cast<SnapperMethod>(&OwnSelect);
    m[147] = reinterpret_cast<SnapperMethod>(&OwnUnnamed);  // unnamed: never listed
    m[0] = ClassSlots(basic)[0];                            // the parent's own function
    // Of the three slots written only 3 is listed: 147 differs from the parent but has no name,
    // and 0 has a name but holds the parent's function.
    EXPECT_EQ(GetDefinedSlotNames(own), (std::vector<std::string> {"select"}));
}

TEST_F(ClassLayerTest, DumpPrintsEachSlotUnderItsMostDerivedClass)
{
    SetInheritanceDumpOutput(&Capture);
    SnapperClass* basic = Basic();
    SnapperClass* mid = MakeClass("Mid", basic);
    ClassSlots(mid)[3] = reinterpret_cast<SnapperMethod>(&OwnSelect);
    ClassSlots(mid)[15] = reinterpret_cast<SnapperMethod>(&OwnDrop);
    SnapperClass* leaf = MakeClass("Leaf", mid);
    // Slot 15 is now set in both Mid and Leaf, and the dump must print it once, under Leaf.
    ClassSlots(leaf)[15] = reinterpret_cast<SnapperMethod>(&OwnSelect);

    DumpClassInheritance(leaf, basic);
    // A class's own slots come before the line naming its parent, starting with Leaf's. Mid's part
    // therefore shows select alone, without drop. The names are padded to fixed columns, and the
    // blanks before each line end are part of the comparison.
    const std::vector<std::string> expected = {
        "    defines drop\n",
        "  inherits ModelTest      Mid           \n",
        "    defines select\n",
        "  inherits ZR             BasicClass    \n",
    };
    EXPECT_EQ(gLines, expected);

    // Chains with another root print nothing.
    gLines.clear();
    SnapperClass* other = MakeClass("OtherRoot");
    SnapperClass* below = MakeClass("Below", other);
    // Below does set a named slot, so the empty output comes from the root and not from a lack of
    // anything to list.
    ClassSlots(below)[3] = reinterpret_cast<SnapperMethod>(&OwnSelect);
    DumpClassInheritance(below, other);
    EXPECT_TRUE(gLines.empty());
}

TEST_F(ClassLayerTest, SymbolsAreRegisteredWithTheirTypes)
{
    // Symbols are identified by address: the lookup by text must give the very object the code
    // refers to, and the type is then asked of that object.
    const struct {
        const char* name;
        EnumSym sym;
        PropType type;
    } props[] = {
        {"ZR:property(dropped)", &zcp::dropped, PROP_BOOL},
        {"ZR:property(MirrorRefReshapeOnSelect)", &zcp::MirrorRefReshapeOnSelect, PROP_BOOL},
        {"ZR:property(selectWidth)", &zcp::selectWidth, PROP_INT},
        {"ZR:property(RotateStep)", &zcp::RotateStep, PROP_REAL},
        {"ZR:property(NewDepth)", &zcp::NewDepth, PROP_REAL},
        {"ZR:property(FrameScaleSetting)", &zcp::FrameScaleSetting, PROP_STR},
        {"ZR:property(stretchSnapP2)", &zcp::stretchSnapP2, PROP_POINT},
        {"ZR:property(DepthChoices)", &zcp::DepthChoices, PROP_PTR},
    };
    for (const auto& p : props) {
        EXPECT_EQ(GetEnumSymbol(p.name), p.sym) << p.name;
        EXPECT_EQ(GetPropType(p.sym), p.type) << p.name;
    }
    EXPECT_EQ(GetEnumSymbol("ZR:zname(extendDepth2)"), &zcn::extendDepth2);
    EXPECT_EQ(GetEnumSymbol("ZR:zgroup(extendDepth)"), &zcg::extendDepth);
    EXPECT_TRUE(Reports().empty());
}

}  // namespace
