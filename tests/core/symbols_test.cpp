// The kernel's symbols: registered once each under "ZR:kind(name)", counted per kind from the
// registry's own listing, the null snap type, names that differ only by kind, and the property
// types and unsaved properties that start-up defines.
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/model_fixture.h"

namespace {

using SymbolsTest = ModelTest;

// Registered names per kind, read back from the registry's listing by identifier (its first
// section; the second lists the same names sorted).
std::map<std::string, int> CountKinds(const std::string& listing)
{
    std::map<std::string, int> counts;
    // Cutting at the heading keeps each symbol from being counted twice. If the heading is absent,
    // find returns npos and substr keeps the whole text.
    std::istringstream lines(listing.substr(0, listing.find("sorted by name")));
    for (std::string line; std::getline(lines, line);) {
        size_t at = line.find("ZR:");
        if (at == std::string::npos) continue;
        size_t open = line.find('(', at);
        // Skips the three characters of "ZR:" and stops before the parenthesis: for
        // "ZR:gid(Center)" at position 0, open is 6 and substr(3, 3) gives "gid". A kind seen for
        // the first time starts from zero.
        if (open != std::string::npos) counts[line.substr(at + 3, open - at - 3)]++;
    }
    return counts;
}

TEST_F(SymbolsTest, EveryKindIsRegisteredWithItsCountAndASecondStartChangesNothing)
{
    // Runs before the listing is written, so the counts and the final check for reports also cover
    // what this call does.
    InitKernelSymbols();
    std::string path = (dir() / "enum.txt").string();
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    DocumentEnum(file);
    // Closing flushes the buffered text; read back earlier, the listing could lack its end.
    std::fclose(file);
    std::map<std::string, int> counts = CountKinds(ReadBytes(dir() / "enum.txt"));
    // Comparing whole maps also fails on a kind that is missing or unexpected. The five counts add
    // up to the 271 symbols checked below.
    EXPECT_EQ(counts,
              (std::map<std::string, int> {
                  {"zname", 58}, {"snaptype", 25}, {"zgroup", 52}, {"gid", 51}, {"property", 85}}));

    size_t n = 0;
    const KernelSymbol* all = GetKernelSymbols(&n);
    EXPECT_EQ(n, 271u);
    for (size_t i = 0; i < n; i++) {
        // Each symbol is checked in both directions, from identifier to full name and from that
        // name back to the same identifier.
        std::string name = std::string("ZR:") + all[i].kind + "(" + all[i].name + ")";
        EXPECT_STREQ(GetEnumName(all[i].id), name.c_str());
        EXPECT_EQ(GetEnumSymbol(name.c_str()), all[i].id);
    }
    EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(SymbolsTest, NamesThatDifferOnlyByKindAreDifferentSymbols)
{
    struct Case {
        const char* name;
        EnumSym id;
    } cases[] = {
        {"ZR:zgroup(MultiSelect)", &zg::MultiSelect},
        {"ZR:snaptype(nil)", nullptr},
        {"ZR:zgroup(0)", &zg::n0},
        {"ZR:zgroup(none)", &zg::none},
        {"ZR:zgroup(default)", &zg::dflt},
        {"ZR:zname(center)", &zn::center},
        {"ZR:zgroup(center)", &zg::center},
        {"ZR:snaptype(center)", &zt::center},
        {"ZR:gid(Center)", &gd::Center},
        {"ZR:property(z)", &zp::z},
    };
    for (const Case& c : cases) {
        // Starts as a non-null dummy because nil is expected to yield null: a lookup that left the
        // output untouched would otherwise pass. The return value, not the pointer, tells whether
        // the name was found.
        EnumSym id = reinterpret_cast<EnumSym>(1);
        ASSERT_EQ(FindEnumSymbol(c.name, &id), 1) << c.name;
        EXPECT_EQ(id, c.id) << c.name;
    }
    // The table above would still pass if two symbols shared one address, so these pairs are
    // compared directly.
    EXPECT_NE(static_cast<EnumSym>(&zg::n0), static_cast<EnumSym>(&zg::none));
    EXPECT_NE(static_cast<EnumSym>(&zn::center), static_cast<EnumSym>(&zg::center));
    EXPECT_NE(static_cast<EnumSym>(&zg::center), static_cast<EnumSym>(&zt::center));
}

TEST_F(SymbolsTest, PropertyTypesAndUnsavedPropertiesAreDefinedAtStart)
{
    struct Case {
        property* symbol;
        PropType type;
        int32_t saved;
    } cases[] = {
        {&zp::TmpVisible, PROP_BOOL, 0},
        {&zp::IsLeft, PROP_BOOL, 1},
        {&zp::Tmp, PROP_INT, 0},
        {&zp::refCount, PROP_INT, 1},
        {&zp::z, PROP_REAL, 1},
        {&zp::RoomName, PROP_STR, 1},
        {&zp::selectIconPos, PROP_POINT, 1},
        {&zp::DefaultColorClassName, PROP_PTR, 0},
        {&zp::constrain, PROP_PTR, 1},
        {&zp::Room, PROP_SNAPPER, 1},
        {&zp::LineType, PROP_ENUM, 1},
        {&zp::GraphLayers2, PROP_SEQ, 1},
        {&zp::Ref0Set, PROP_SNAPPERSET, 1},
        {&zp::RGBColor2, PROP_RGB, 1},
        {&zp::FloorLevel, PROP_STRUCTPTR, 1},
        {&zp::TmpLockedOnDrawing, PROP_BOOL, 0},
        {&zp::NoParts, PROP_BOOL, 0},
        {&zp::HasScaleDependentGraphs, PROP_BOOL, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPropType(c.symbol), c.type) << GetEnumName(c.symbol);
        // Turns the no-save answer round to match the saved column, with any nonzero answer
        // counting as 0.
        EXPECT_EQ(IsPropNoSave(c.symbol) ? 0 : 1, c.saved) << GetEnumName(c.symbol);
    }
    // Exactly the six unsaved ones among the 85.
    size_t n = 0;
    const KernelSymbol* all = GetKernelSymbols(&n);
    int unsaved = 0;
    // The kind is tested first, so only property symbols reach IsPropNoSave.
    for (size_t i = 0; i < n; i++)
        if (std::string(all[i].kind) == "property" && IsPropNoSave(all[i].id)) unsaved++;
    EXPECT_EQ(unsaved, 6);
}

}  // namespace
