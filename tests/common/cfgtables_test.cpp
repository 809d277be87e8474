// The installation package tables: main package name, listed packages and groups.
#include <gtest/gtest.h>

#include <string>

#include "kernel/common/cfgtables.h"
#include "tests/support/core_fixture.h"

namespace {
// Fills the package tables by hand, with no config file read, and checks what the getters give
// back. The name source, the main package name and the tables are reached without a handle, so
// they are shared between tests and the fixture empties them after each one.
const char* ToolboxName() { return "FromToolbox"; }
}  // namespace

class ConfigTables : public CoreTest {
protected:
    // The name and its source go back to null as well, because the first test expects a null name
    // before it sets anything.
    void TearDown() override
    {
        FreeConfigTables();
        PutMainPkgName(nullptr);
        SetToolboxMainPkgNameSource(nullptr);
        CoreTest::TearDown();
    }
};

TEST_F(ConfigTables, MainPackageNameFallsBackToTheToolbox)
{
    EXPECT_EQ(GetMainPkgName(), nullptr);
    SetToolboxMainPkgNameSource(ToolboxName);
    EXPECT_STREQ(GetMainPkgName(), "FromToolbox");
    // The source is still set here, so this shows that a stored name wins over it.
    PutMainPkgName("DravikMain");
    EXPECT_STREQ(GetMainPkgName(), "DravikMain");
}

TEST_F(ConfigTables, EmptyBeforeTheReader)
{
    EXPECT_EQ(CountConfigGroups(), 0);
    EXPECT_EQ(GetConfigGroupEntries("A"), nullptr);
    EXPECT_EQ(GetFirstConfigGroup(), nullptr);
    EXPECT_EQ(GetConfigGroups(), nullptr);
    EXPECT_EQ(GetConfigPkgTable(), nullptr);
    EXPECT_EQ(GetConfigPkgArgs("StdCommon"), nullptr);
    EXPECT_EQ(CountConfigPkgs(), 0);
    // The group "A" has not been added, so the entry is refused with null.
    EXPECT_EQ(AddConfigGroupEntry(nullptr, "A", "StdCommon", kConfigPackageEntry, nullptr),
              nullptr);
}

TEST_F(ConfigTables, GroupsKeepReadOrder)
{
    AddConfigGroup("A");
    AddConfigGroup("B");
    EXPECT_EQ(CountConfigGroups(), 2);
    EXPECT_STREQ(GetFirstConfigGroup(), "A");
    strseq* names = GetConfigGroups();
    ASSERT_NE(names, nullptr);
    EXPECT_STREQ(GetStrSeq(names, names->first), "A");
    EXPECT_STREQ(GetStrSeq(names, names->first + 1), "B");

    ConfigGroupEntry* sub =
        AddConfigGroupEntry("DravikMain", "A", "ShelvesMenu", kConfigSubmenuEntry, nullptr);
    // The parent is the pointer returned for the sub menu, so the sub menu has to be added before
    // its entries. It stays in the same flat list as they do: index 0 is the menu, 1 and 2 point
    // back to it.
    AddConfigGroupEntry(nullptr, "A", "DravikQ5", kConfigPackageEntry, sub);
    AddConfigGroupEntry(nullptr, "A", "DravikTiskel", kConfigPackageEntry, sub);
    pseq* entries = GetConfigGroupEntries("A");
    ASSERT_NE(entries, nullptr);
    ASSERT_EQ(CountSeq(entries), 3);
    const char* names3[] = {"ShelvesMenu", "DravikQ5", "DravikTiskel"};
    for (int i = 0; i < 3; ++i) {
        auto* e = static_cast<ConfigGroupEntry*>(GetPSeq(entries, entries->first + i));
        EXPECT_STREQ(e->name, names3[i]);
        EXPECT_EQ(e->parent, i == 0 ? nullptr : sub);
        EXPECT_EQ(e->kind, i == 0 ? kConfigSubmenuEntry : kConfigPackageEntry);
    }
    EXPECT_STREQ(sub->resourcePkg, "DravikMain");
    EXPECT_EQ(CountSeq(GetConfigGroupEntries("B")), 0);
}

TEST_F(ConfigTables, ListedPackagesAndArguments)
{
    // The table has two levels, package name and then word. Three puts under two names therefore
    // count as two packages.
    StrHash2* table = NewStrHash2(4, 4);
    PutStrHash2(table, "StdCommon", "pkg", 1);
    PutStrHash2(table, "DravikMain", "pkg", 1);
    PutStrHash2(table, "DravikMain", "demo", 1);
    SetConfigPkgTable(table);
    EXPECT_EQ(GetConfigPkgTable(), table);
    EXPECT_EQ(CountConfigPkgs(), 2);
    HashTable* args = GetConfigPkgArgs("DravikMain");
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(GetStrHash(args, "demo"), 1);
    EXPECT_EQ(GetConfigPkgArgs("Missing"), nullptr);
}
