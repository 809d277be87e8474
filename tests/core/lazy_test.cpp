// The class registry: the lookup walks the package parents, starts the asked package, loads the
// databases along the chain and runs an initialiser once; its edge cases and reports.
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kernel/pkg/pkg.h"
#include "tests/support/model_fixture.h"

namespace {

// Builds a chain of four packages, DravikQ5 to DravikMain to StdCommon to ZR, and watches how
// class lookups travel along it. Each package's init and database slots append a line to gCalls,
// so a test can compare the exact order in which a lookup woke the packages. Initialisers are
// registered per package and class, and gRoomInits counts how often the one for Room ran. The log,
// the name map and the counter are globals that outlive a test, so SetUp clears them before it
// builds the chain.
std::vector<std::string> gCalls;
// The slot functions receive a bare object pointer; this map turns it back into the name for the
// log.
std::map<const PkgObject*, std::string> gPkgNames;

intptr_t LogInit(PkgObject* pkg)
{
    gCalls.push_back("init " + gPkgNames[pkg]);
    return 0;
}

intptr_t LogDbs(PkgObject* pkg)
{
    gCalls.push_back("dbs " + gPkgNames[pkg]);
    return 0;
}

int gRoomInits = 0;
// Defines Room under the package it is registered for, so the lookup finds the class once this
// returns.
void InitRoom()
{
    gRoomInits++;
    NewSnapperClass("StdCommon", "Room", nullptr, nullptr, nullptr);
}

// Registered for one package, builds its class under another.
void InitMisplaced() { NewSnapperClass("Elsewhere", "Misplaced", nullptr, nullptr, nullptr); }

class LazyTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        gCalls.clear();
        gPkgNames.clear();
        gRoomInits = 0;
        const char* chain[][2] = {
            {"StdCommon", "ZR"}, {"DravikMain", "StdCommon"}, {"DravikQ5", "DravikMain"}};
        MakePkg("ZR");
        // Each row is a package and its parent. ZR is made before the loop and gets no parent,
        // which makes it the end of the chain.
        for (auto& link : chain) {
            MakePkg(link[0]);
            PutLazyPkgParent(link[0], link[1]);
        }
    }
    void TearDown() override
    {
        ModelTest::TearDown();
        FreePkgInfo();
    }
    static void MakePkg(const char* name)
    {
        PkgClass* pkgClass = NewPkgClass(name, nullptr);
        SetPkgSlot(pkgClass, kSlotInit, &LogInit);
        SetPkgSlot(pkgClass, kSlotLoadDbsOnce, &LogDbs);
        PkgObject* pkg = NewPkg(pkgClass);
        PutPkg(name, pkg);
        // Entered under the object's address, which is what LogInit and LogDbs are called with.
        gPkgNames[pkg] = name;
    }
};

TEST_F(LazyTest, AClassOfAnAncestorIsFoundAfterThePackageStartsAndTheChainsDatabasesLoad)
{
    PutLazyClassInit("StdCommon", "Room", &InitRoom);

    ClassRecord* room = GetClass("DravikQ5", "Room");
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(room->pkgName, "StdCommon");
    // Asking the owner directly must give the same record. Whatever this call logs lands behind
    // the first six entries, which are the ones compared below.
    EXPECT_EQ(room, GetClass("StdCommon", "Room"));
    // The asked package starts, its chain's databases load child first, then those of the
    // class's own package.
    std::vector<std::string> first(gCalls.begin(), gCalls.begin() + 6);
    EXPECT_EQ(first, (std::vector<std::string> {"init DravikQ5", "dbs DravikQ5", "dbs DravikMain",
                                                "dbs StdCommon", "dbs ZR", "dbs StdCommon"}));

    gCalls.clear();
    EXPECT_EQ(GetClass("DravikQ5", "Room"), room);
    // Still 1 after three lookups: once the record exists, the initialiser is not run again.
    EXPECT_EQ(gRoomInits, 1);
    // Nothing is entered under the asking package: the next lookup walks the chain again.
    EXPECT_EQ(gCalls.front(), "init DravikQ5");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(LazyTest, LookupEdgeCases)
{
    // No initialiser is registered in this test so far, so an unknown class, an unknown package
    // and a plain LookupClass all answer null, and a miss is no error to report.
    EXPECT_EQ(GetClass("DravikQ5", "Unknown"), nullptr);
    EXPECT_EQ(GetClass("NoSuchPackage", "Room"), nullptr);
    EXPECT_EQ(LookupClass("DravikQ5", "Room"), nullptr);
    EXPECT_TRUE(Reports().empty());

    // The initialiser runs but leaves DravikMain without the class. The lookup then gives null and
    // reports the package that registered the initialiser, not DravikQ5, which was asked.
    PutLazyClassInit("DravikMain", "Misplaced", &InitMisplaced);
    EXPECT_EQ(GetClass("DravikQ5", "Misplaced"), nullptr);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Reported("Lazy initializer failed DravikMain (Misplaced)"));
}

TEST_F(LazyTest, PackageParentsAndDescendants)
{
    // A package counts as its own descendant, even one without any entry in the parent table, as
    // the last row shows. The relation runs one way: StdCommon does not descend from DravikQ5.
    struct Case {
        const char* pkg;
        const char* ancestor;
        int32_t expected;
    } cases[] = {{"DravikQ5", "DravikQ5", 1}, {"DravikQ5", "StdCommon", 1},
                 {"DravikQ5", "ZR", 1},       {"StdCommon", "DravikQ5", 0},
                 {"Unrelated", "ZR", 0},      {"Unrelated", "Unrelated", 1}};
    for (const Case& c : cases)
        EXPECT_EQ(IsLazyPkgDescendant(c.pkg, c.ancestor), c.expected) << c.pkg << " " << c.ancestor;
    EXPECT_STREQ(GetLazyPkgParent("DravikQ5"), "DravikMain");
    EXPECT_EQ(GetLazyPkgParent("ZR"), nullptr);
    // A second entry for the same package replaces its parent, so DravikMain drops out of the
    // chain.
    PutLazyPkgParent("DravikQ5", "StdCommon");
    EXPECT_STREQ(GetLazyPkgParent("DravikQ5"), "StdCommon");
    // A cycle in the parent table answers instead of hanging.
    PutLazyPkgParent("ZR", "DravikQ5");
    // The chain is now DravikQ5, StdCommon, ZR and DravikQ5 again. Nowhere is not on it, so no
    // match can end the walk early.
    EXPECT_EQ(IsLazyPkgDescendant("DravikQ5", "Nowhere"), 0);
    EXPECT_EQ(GetClass("DravikQ5", "Nowhere"), nullptr);
}

TEST_F(LazyTest, ASecondDefinitionIsReportedAndWinsAndDeletionOfAnUnknownClassIsReported)
{
    ClassRecord* first = MakeClass("Twice");
    ClassRecord* second = MakeClass("Twice");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(Reported("PutLazyClass: class ModelTest Twice already defined"));
    EXPECT_EQ(GetClass(kPkg, "Twice"), second);

    DeleteLazyClass(kPkg, "Never");
    EXPECT_TRUE(Reported("DeleteLazyClass: class ModelTest Never not defined"));
    // The replaced record left the table; it is released by hand.
    std::free(first->methods);
    // The strings are reached through the record, so they go before it.
    std::free(first->name);
    std::free(first->pkgName);
    std::free(first);
}

TEST_F(LazyTest, DefineAllRunsEachMissingInitialiserOnce)
{
    PutLazyClassInit("StdCommon", "Room", &InitRoom);
    DefineAllLazyClasses();
    DefineAllLazyClasses();
    EXPECT_EQ(gRoomInits, 1);
    ASSERT_NE(GetLazyClassInitTable(), nullptr);
    // The entry stays in the table after it has run, so the count of 1 does not come from removing
    // it.
    EXPECT_EQ(GetStrHash2(GetLazyClassInitTable(), "StdCommon", "Room"),
              reinterpret_cast<intptr_t>(&InitRoom));
}

}  // namespace
