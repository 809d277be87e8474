// Packages: slot inheritance, the registry, loading with its recursion guard and the dispatchers.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "kernel/basic/enum.h"
#include "kernel/common/prop.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "tests/support/report_capture.h"

namespace {

// Builds small package classes with stub slot functions and checks, through the by-name calls of
// the package kernel, what the registry hands back. One kind of stub copies a fixed string into
// the caller's buffer; the other appends to the shared trace `calls`, so the order and number of
// slot calls are compared as one string. A class has to exist under a name before PutPkg accepts
// an object for it. The fixture clears the trace before a test and frees the registry after it.
std::string calls;

char* RootResDir(PkgObject*, char* buffer) { return std::strcpy(buffer, "root-res"); }
char* MidResDir(PkgObject*, char* buffer) { return std::strcpy(buffer, "mid-res"); }
char* RootTitle(PkgObject*, char* buffer) { return std::strcpy(buffer, "root-title"); }
char* LateTitle(PkgObject*, char* buffer) { return std::strcpy(buffer, "late-title"); }
// Returns 0 although LoadPkg and InitAllPkgs are expected to return 1 with it, so their 1 is not
// the hook's own result.
intptr_t Init(PkgObject* pkg)
{
    calls += std::string("init:") + static_cast<ClassRecordHead*>(pkg->klass)->name + ";";
    return 0;
}
// Loads "Loop" by its fixed name from inside its own load, so it suits only a package of that
// name. Without the guard the inner LoadPkg would come back here without end.
intptr_t InitLoadingItself(PkgObject* pkg)
{
    Init(pkg);
    calls += "loading=" + std::to_string(IsLoadingPackages()) + ";";
    calls += "inner=" + std::to_string(LoadPkg("Loop")) + ";";
    return 0;
}
intptr_t Build(PkgObject*)
{
    calls += "build:" + std::to_string(IsBuildingToolbox()) + ";";
    return 0;
}

class PkgTest : public ReportCapture {
protected:
    PkgTest() : ReportCapture("pkg") { }
    void SetUp() override
    {
        ReportCapture::SetUp();
        calls.clear();
    }
    void TearDown() override
    {
        // Freed first, while the base fixture still stands. One test has already called
        // FreePkgInfo itself, so a second call on the emptied registry must do no harm.
        FreePkgInfo();
        ReportCapture::TearDown();
    }

    // A package with its object, the way a package's creator makes it.
    static PkgObject* MakePkg(const char* name, const char* parent)
    {
        // A parent is looked up by name, so it has to be made before its child.
        PkgClass* pkgClass = NewPkgClass(name, parent ? GetPkgClass(parent) : nullptr);
        return MakeObject(name, pkgClass);
    }
    static PkgObject* MakeObject(const char* name, PkgClass* pkgClass)
    {
        PkgObject* pkg = NewPkg(pkgClass);
        PutPkg(name, pkg);
        return pkg;
    }
    // Binary mode leaves line ends as written, since the tests search for "\n" exactly. A log that
    // does not exist reads as an empty string.
    std::string ReadLog() const
    {
        std::ifstream in(dir() / "log.cfg", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(PkgTest, SlotsInheritAcrossThreeLevelsOnceAtCreation)
{
    PkgClass* root = NewPkgClass("Root", nullptr);
    // Root's slots have to be set before Mid is made. Title then passes from Root through Mid to
    // Leaf, while Mid's own ResDir replaces Root's before Leaf copies it.
    SetPkgSlot(root, kSlotResDir, &RootResDir);
    SetPkgSlot(root, kSlotTitle, &RootTitle);
    PkgClass* mid = NewPkgClass("Mid", root);
    SetPkgSlot(mid, kSlotResDir, &MidResDir);
    PkgClass* leaf = NewPkgClass("Leaf", mid);
    SetPkgSlot(root, kSlotProductName, &LateTitle);  // set after the children were made
    MakeObject("Leaf", leaf);
    MakeObject("Mid", mid);

    char buffer[260];
    EXPECT_STREQ(GetPkgResDir("Leaf", buffer), "mid-res");
    EXPECT_STREQ(GetPkgTitle("Leaf", buffer), "root-title");
    EXPECT_EQ(GetPkgProductName("Leaf", buffer), nullptr);  // not seen: copied at creation
    // An unregistered name gives an empty string, unlike the null of the empty slot above.
    EXPECT_STREQ(GetPkgResDir("Nowhere", buffer), "");
    EXPECT_EQ(OpenPkgFile("Leaf"), 0);  // empty slot: not called
    EXPECT_EQ(GetPkgClass("Leaf")->parent, mid);
}

TEST_F(PkgTest, PackagePropertiesFallBackToParentClasses)
{
    MakePkg("Root", nullptr);
    PkgObject* child = MakePkg("Child", "Root");
    EXPECT_EQ(HasToolbox("Child"), 0);
    // Set after Child was made and still seen: properties are looked up through the parents when
    // read, unlike slots.
    PutProp(GetPkgClass("Root"), &cCurPkgSym::hasToolBox, 1);
    EXPECT_EQ(HasToolbox("Child"), 1);
    // A stored 0 is a value, not an absence, so it hides the 1 of the parent class.
    PutProp(child, &cCurPkgSym::hasToolBox, 0);
    EXPECT_EQ(HasToolbox("Child"), 0);
    EXPECT_STREQ(FindEnumName(&cCurPkgSym::hasToolBox), "cCurPkgSym:property(hasToolBox)");
    // exChangeRate here and exchangeRate below are two different members; the spelling matters.
    EXPECT_STREQ(FindEnumName(&cCurPkgSym::exChangeRate), "cCurPkgSym:property(exChangeRate)");
    EXPECT_EQ(FindPropType(&cCurPkgSym::exchangeRate), PROP_REAL);
    EXPECT_EQ(FindPropType(&cCurPkgSym::frameObj), PROP_SNAPPER);
    EXPECT_TRUE(Reports().empty());  // a second class did not register the symbols again
}

TEST_F(PkgTest, BasicPkgClassDefaultsReachChildren)
{
    InitBasicPkgClass();
    InitBasicPkgClass();
    MakePkg("StdCommon", "BasicPkgClass");
    char buffer[260];
    // Only the last 9 characters, the length of "/res/draw", are compared. strlen needs the buffer
    // already filled, which holds because C++17 evaluates the call left of the dot first.
    EXPECT_EQ(std::string(GetPkgResDir("StdCommon", buffer)).substr(std::strlen(buffer) - 9),
              "/res/draw");
    EXPECT_STREQ(GetPkgProductName("StdCommon", buffer), "Ostravend");
    // Picture, toolbox and scale start unlike the expected defaults, so the checks show that the
    // call wrote them.
    void* picture = &buffer;
    char toolbox[400] = "x", className[400] = "y";
    double scale = 0;
    GetPkgDefaultToolboxItem("StdCommon", &picture, toolbox, className, &scale);
    EXPECT_EQ(picture, nullptr);
    EXPECT_STREQ(toolbox, "");
    EXPECT_EQ(scale, 1.0);
    PkgObject* pkg = GetPkg("StdCommon");
    // Called straight from the slot table, so the entry is cast back to the hook's signature
    // first.
    auto readB = reinterpret_cast<PkgHookFn>(
        PkgSlots(static_cast<PkgClass*>(pkg->klass))[kSlotReadSectionB]);
    EXPECT_EQ(readB(pkg), 1);
}

TEST_F(PkgTest, LoadGuardsRecursionAndMarksToolboxPackages)
{
    PkgObject* loop = MakePkg("Loop", nullptr);
    SetPkgSlot(static_cast<PkgClass*>(loop->klass), kSlotInit, &InitLoadingItself);
    EXPECT_EQ(IsLoadingPackages(), 0);
    EXPECT_EQ(LoadPkg("Loop"), 1);
    // The outer load runs Init and sees the loading flag at 1; the inner load returns 0 without a
    // second "init:Loop;".
    EXPECT_EQ(calls, "init:Loop;loading=1;inner=0;");
    EXPECT_EQ(IsLoadingPackages(), 0);
    EXPECT_EQ(LoadPkg("Loop"), 1);  // no toolbox: never marked loaded
    EXPECT_EQ(IsPkgLoaded("Loop"), 0);

    calls.clear();
    PkgObject* tools = MakePkg("Tools", nullptr);
    SetPkgSlot(static_cast<PkgClass*>(tools->klass), kSlotInit, &Init);
    SetPkgSlot(static_cast<PkgClass*>(tools->klass), kSlotBuildToolbox, &Build);
    PutProp(tools, &cCurPkgSym::hasToolBox, 1);
    EXPECT_EQ(LoadPkg("Tools"), 1);
    // Already loaded, so neither hook runs again and the trace keeps one init and one build.
    EXPECT_EQ(LoadPkg("Tools"), 0);
    EXPECT_EQ(calls, "init:Tools;build:1;");
    EXPECT_EQ(IsBuildingToolbox(), 0);
    EXPECT_EQ(IsPkgToolboxLoaded("Tools"), 1);
    ClearPkgsLoaded();
    EXPECT_EQ(IsPkgLoaded("Tools"), 0);
    // A missing package gives the same 0 as a loaded or a recursive one; the result does not tell
    // them apart.
    EXPECT_EQ(LoadPkg("Missing"), 0);
}

TEST_F(PkgTest, DispatchToAllSkipsNodesWithoutObject)
{
    PkgObject* a = MakePkg("A", nullptr);
    SetPkgSlot(static_cast<PkgClass*>(a->klass), kSlotInit, &Init);
    PkgClass* lonely = NewPkgClass("B", nullptr);  // a class without its object
    SetPkgSlot(lonely, kSlotInit, &Init);
    MakePkg("C", nullptr);  // an object with the slot unset
    EXPECT_EQ(InitAllPkgs(), 1);
    EXPECT_EQ(calls, "init:A;");
    strpseq* list = ListPkgs();
    // Three classes exist but only A and C have objects. The list is the caller's to delete.
    EXPECT_EQ(CountSeq(list), 2);
    DeleteStrPSeq(list);
}

TEST_F(PkgTest, RegistryMisuseIsLoggedAndLeavesTheFirstEntry)
{
    PkgObject stray {};
    PutPkg("Ghost", &stray);
    EXPECT_EQ(GetPkg("Ghost"), nullptr);
    EXPECT_NE(ReadLog().find("Package (Ghost) not in config!\n"), std::string::npos);
    EXPECT_TRUE(Reported("CPkgInfo::PutPkg package not in config!"));

    PkgObject* first = MakePkg("Twice", nullptr);
    // A second object of the same class, refused by PutPkg. The registry does not own it, so the
    // test frees its properties and then its memory.
    PkgObject* second = NewPkg(GetPkgClass("Twice"));
    PutPkg("Twice", second);
    EXPECT_EQ(GetPkg("Twice"), first);
    EXPECT_NE(ReadLog().find("Package (Twice) already defined\n"), std::string::npos);
    FreeProps(second);
    std::free(second);

    PkgObject* orphan = NewPkg(nullptr);
    EXPECT_TRUE(Reported("nil arg"));
    EXPECT_EQ(orphan->klass, nullptr);
    std::free(orphan);
}

// A package made after the kernel's release (the tables of types and names emptied, as a second
// start in one process has them) finds its level's symbols typed again, and its values are freed
// as what they are.
TEST_F(PkgTest, PackageSymbolsAreTypedAgainAfterTheKernelsRelease)
{
    for (int start = 0; start < 2; ++start) {
        PkgObject* pkg = MakePkg("Again", nullptr);
        EXPECT_EQ(FindPropType(&cCurPkgSym::hasPrint), PROP_BOOL) << start;
        EXPECT_EQ(FindPropType(&cCurPkgSym::price), PROP_REAL) << start;
        EXPECT_EQ(FindPropType(&cCurPkgSym::customer), PROP_STR) << start;
        PutStrProp(pkg, &cCurPkgSym::customer, "Anna Berg");
        PutRealProp(pkg, &cCurPkgSym::price, 1250.5);
        // The packages go before the type tables, because their values are freed according to the
        // types recorded there.
        FreePkgInfo();
        FreePropTables();
        DeleteEnum();
        // The message is evaluated only when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(Reports().empty()) << start << ": " << Reports().front();
    }
}

}  // namespace
