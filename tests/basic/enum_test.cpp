// Symbol registry: registration, strict and tolerant lookups, clashes, inheritance along the
// package parents, and the dumps.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "kernel/basic/enum.h"
#include "tests/support/report_capture.h"

namespace {

// These objects matter for their addresses, which serve as symbols. gC is not registered by any
// test, so it stands for an unknown identity, and gB is a preset value that a lookup has to
// overwrite.
zgroup gA;
zgroup gB;
property gC;

// Identities are plain addresses; small numbers make the dumps predictable.
EnumSym Id(uintptr_t n) { return reinterpret_cast<EnumSym>(n); }

const std::map<std::string, const char*>& Parents()
{
    // The chain runs DravikQ5, DravikMain, StdCommon, ZR, and ZR ends it with a null parent. The
    // values are string literals, so the pointers that ParentPkg hands out stay valid for the
    // whole run.
    static const std::map<std::string, const char*> parents = {{"ZR", nullptr},
                                                               {"StdCommon", "ZR"},
                                                               {"DravikMain", "StdCommon"},
                                                               {"DravikQ5", "DravikMain"}};
    return parents;
}

int32_t PkgExists(const char* name) { return Parents().count(name) ? 1 : 0; }

// Null has two meanings here: the package is unknown, or it is the top of the chain. PkgExists
// tells the two apart.
const char* ParentPkg(const char* name)
{
    auto it = Parents().find(name);
    return it == Parents().end() ? nullptr : it->second;
}

// The registry and its package hooks are global, so each test gets a freshly initialised registry
// and gives the hooks back at the end. Tests read complaints through Reports() and file output
// through Capture.
class EnumTest : public ReportCapture {
protected:
    void SetUp() override
    {
        ReportCapture::SetUp();
        // Between two tests DeleteEnum runs twice in a row, in TearDown and again here, so it has
        // to accept a registry that is already gone.
        DeleteEnum();
        InitEnum();
    }
    void TearDown() override
    {
        DeleteEnum();
        // Without this reset the hooks of the inheritance test would stay installed, and
        // WithoutPackageHooksNothingIsInherited, which sets none, would depend on test order.
        SetEnumPackageHooks(nullptr, nullptr);
        ReportCapture::TearDown();
    }

    // Runs a writer into a temporary file and answers what it wrote.
    template <class Writer> std::string Capture(Writer write)
    {
        const std::string path = (dir() / "dump.txt").string();
        // Binary mode keeps each line feed a single byte on Windows, which the byte-for-byte
        // comparisons need.
        FILE* f = fopen(path.c_str(), "wb");
        write(f);
        // The file must be closed before it is read back, or buffered output could be missing. The
        // writer therefore must leave it open.
        fclose(f);
        return ReadBytes(path);
    }
};

TEST_F(EnumTest, RegistersBothWaysAndTwiceIsOnce)
{
    Enum(&gA, "ZR:zgroup(a)");
    Enum(&gA, "ZR:zgroup(a)");
    // Null is a valid identity with a name of its own, so a null symbol alone does not mean that a
    // lookup failed.
    Enum(nullptr, "ZR:snaptype(nil)");
    EXPECT_TRUE(Reports().empty());
    EXPECT_STREQ(GetEnumName(&gA), "ZR:zgroup(a)");
    EXPECT_EQ(GetEnumSymbol("ZR:zgroup(a)"), &gA);
    EXPECT_STREQ(GetEnumName(nullptr), "ZR:snaptype(nil)");
    // Starting from &gB shows that the null in out was written by the lookup. The return value 1
    // is what says the name was found.
    EnumSym out = &gB;
    EXPECT_EQ(FindEnumSymbol("ZR:snaptype(nil)", &out), 1);
    EXPECT_EQ(out, nullptr);
    std::string dump = Capture([](FILE* f) { DocumentEnum(f); });
    // Three calls, but the repeated pair adds no entry, so the count is 2.
    EXPECT_NE(dump.find("DocumentEnum: Count 2\n"), std::string::npos);
}

TEST_F(EnumTest, IdentityUnderTwoNamesKeepsTheFirst)
{
    Enum(&gA, "ZR:zgroup(a)");
    Enum(&gA, "ZR:zgroup(other)");
    ASSERT_EQ(Reports().size(), 1u);
    // A find result of 0 means the report starts with this text; whatever follows it is left open.
    EXPECT_EQ(
        Reports()[0].find("ERROR: Enum name collition (ZR:zgroup(a)) new (ZR:zgroup(other))\n"),
        0u);
    EXPECT_STREQ(GetEnumName(&gA), "ZR:zgroup(a)");
    EnumSym out = &gB;
    // The rejected name is not registered at all, and the failed lookup also clears out.
    EXPECT_EQ(FindEnumSymbol("ZR:zgroup(other)", &out), 0);
    EXPECT_EQ(out, nullptr);
}

TEST_F(EnumTest, NameForTwoIdentitiesGoesToTheLater)
{
    // The two directions are stored separately. After the clash the name leads to 32, while 16 and
    // 32 both still answer with that name.
    Enum(Id(16), "ZR:zname(x)");
    Enum(Id(32), "ZR:zname(x)");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].find("ERROR: Enum: name already defined (ZR:zname(x)) 16, new 32\n"),
              0u);
    EnumSym out = nullptr;
    EXPECT_EQ(FindEnumSymbol("ZR:zname(x)", &out), 1);
    EXPECT_EQ(out, Id(32));
    EXPECT_STREQ(GetEnumName(Id(16)), "ZR:zname(x)");
    EXPECT_STREQ(GetEnumName(Id(32)), "ZR:zname(x)");
}

TEST_F(EnumTest, StrictLookupsReportTolerantOnesStaySilent)
{
    // EXPECT_STREQ against nullptr passes only for a null pointer, not for an empty string.
    EXPECT_STREQ(FindEnumName(&gC), nullptr);
    EXPECT_STREQ(FindEnumNameOr(&gC, "dflt"), "dflt");
    EnumSym out = &gA;
    EXPECT_EQ(FindEnumSymbol("ZR:property(none)", &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_TRUE(Reports().empty());

    // The strict lookups also return null, but each adds one report: an ASSERT for an unknown
    // name, an ERROR for an unknown identity.
    EXPECT_EQ(GetEnumSymbol("ZR:property(none)"), nullptr);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].find("ASSERT: no such enum name\n"), 0u);

    EXPECT_EQ(GetEnumName(Id(1234)), nullptr);
    ASSERT_EQ(Reports().size(), 2u);
    EXPECT_EQ(Reports()[1].find("ERROR: No such enum symbol (1234)\n"), 0u);
}

TEST_F(EnumTest, InheritsFromTheNearestAncestor)
{
    SetEnumPackageHooks(&PkgExists, &ParentPkg);
    Enum(Id(100), "ZR:property(x)");
    Enum(Id(200), "StdCommon:property(x)");
    Enum(Id(300), "DravikQ5:property(own)");

    EnumSym out = nullptr;
    // The search goes from DravikQ5 to DravikMain, which has no such name, then to StdCommon,
    // which gives 200. ZR's 100 lies further up and is not used.
    EXPECT_EQ(FindEnumSymbol("DravikQ5:property(x)", &out), 1);
    EXPECT_EQ(out, Id(200));
    char* name = FindInheritedEnumName("DravikMain:property(x)");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name, "StdCommon:property(x)");
    // The inherited name is a new[] array that belongs to the caller.
    delete[] name;
    // The named package itself is never tried, and the top has no parent.
    EXPECT_EQ(FindInheritedEnumName("ZR:property(x)"), nullptr);
    // The name is registered, yet the result is null because the search starts at the parent.
    EXPECT_EQ(FindInheritedEnumName("DravikQ5:property(own)"), nullptr);
    // Another kind is another symbol.
    EXPECT_EQ(FindEnumSymbol("DravikQ5:zname(x)", &out), 0);
    // Unknown packages, names without a colon or with an empty part never inherit.
    EXPECT_EQ(FindEnumSymbol("Unknown:property(x)", &out), 0);
    EXPECT_EQ(FindInheritedEnumName("property(x)"), nullptr);
    EXPECT_EQ(FindInheritedEnumName(":property(x)"), nullptr);
    EXPECT_EQ(FindInheritedEnumName("DravikQ5:"), nullptr);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(EnumTest, WithoutPackageHooksNothingIsInherited)
{
    Enum(Id(100), "ZR:property(x)");
    EnumSym out = nullptr;
    // With the hooks set, this lookup would reach ZR and find 100.
    EXPECT_EQ(FindEnumSymbol("StdCommon:property(x)", &out), 0);
}

TEST_F(EnumTest, PrintEnumWritesTheNameOrTheMissingIdentity)
{
    Enum(Id(8), "ZR:gid(Point)");
    // The name is followed by one space and no line feed, and so is the text for a missing
    // identity.
    EXPECT_EQ(Capture([](FILE* f) { PrintEnum(Id(8), f); }), "ZR:gid(Point) ");
    EXPECT_EQ(Capture([](FILE* f) { PrintEnum(Id(77), f); }), "NO SUCH ENUM (77) ");
}

TEST_F(EnumTest, DocumentEnumByteForByte)
{
    Enum(Id(48), "b:zname(x)");
    Enum(Id(16), "a:zname(y)");
    // Registering 48, 16, 32 out of order makes the sorting visible in both lists.
    Enum(Id(32), "a:zname(y)");  // rebinds the name; 16 keeps its own entry
    Reports().clear();
    // The identifier list has three lines and the name list two, because the shared name now leads
    // to 32 alone. The final count follows the identifiers, so it is 3.
    std::string expected = "DocumentEnum: sorted by identifier\n"
                           "----------------------------------\n\n"
                           "16      \t\ta:zname(y)\n"
                           "32      \t\ta:zname(y)\n"
                           "48      \t\tb:zname(x)\n"
                           "\n\nDocumentEnum: sorted by name\n"
                           "----------------------------\n\n"
                           "a:zname(y)                                           32\n"
                           "b:zname(x)                                           48\n"
                           "\n\nDocumentEnum: Count 3\n";
    EXPECT_EQ(Capture([](FILE* f) { DocumentEnum(f); }), expected);
}

TEST_F(EnumTest, DocumentEnumOfAnEmptyRegistry)
{
    // Both headings and the count line are written even when there is nothing to list.
    std::string expected = "DocumentEnum: sorted by identifier\n"
                           "----------------------------------\n\n"
                           "\n\nDocumentEnum: sorted by name\n"
                           "----------------------------\n\n"
                           "\n\nDocumentEnum: Count 0\n";
    EXPECT_EQ(Capture([](FILE* f) { DocumentEnum(f); }), expected);
}

}  // namespace
