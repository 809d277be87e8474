#include "tests/support/testpkg/testpkg.h"

#include <cstring>
#include <iterator>

#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/single.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/ui/pkg/basicpkg.h"
#include "tests/support/testpkg/tools.h"

ZR_SOURCE_NAME("tests/support/testpkg/testpkg");

namespace tpk {
property width, depth, height, article;
}  // namespace tpk

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kResAccess = static_cast<int32_t>(0x80000000u);

const TestBoxKind kKinds[] = {
    {"TestBox", 0.6, 0.4, 0.5, "T-100"},
    {"TestWideBox", 1.2, 0.4, 0.5, "T-200"},
};

const PropSymbolEntry kProps[] = {
    {&tpk::width, "width", PROP_REAL},
    {&tpk::depth, "depth", PROP_REAL},
    {&tpk::height, "height", PROP_REAL},
    {&tpk::article, "article", PROP_STR},
};

bool gInitDone = false;

const TestBoxKind* KindOf(const char* className)
{
    for (const TestBoxKind& kind : kKinds)
        if (className && std::strcmp(kind.className, className) == 0) return &kind;
    return nullptr;
}

// The toolbox shows the box as the drawing does.
Graph* BoxToolboxShape(Snapper* obj)
{
    Graph* graph = obj && obj->klass ? GetClassGraph(ObjClass(obj)) : nullptr;
    return graph ? CopyGraph(graph) : nullptr;
}

SnapClass* BoxSnapClass()
{
    static const char* const kName = "TestBoxSnap";
    if (auto* klass = static_cast<SnapClass*>(LookupClass(kTestPkgName, kName))) return klass;
    return NewSnapClass(kTestPkgName, kName, GetBasicSnapClass());
}

// A box, placed with the pointer like every inserted object: a filled rectangle from its back left
// corner, with a snap and an attach on each side edge facing out, so that boxes join side to
// side.
void MakeBoxClass(const TestBoxKind& kind)
{
    Graph* graph = NewGraph();
    Graph* body = NewGRect(0, 0, kind.width, kind.depth);
    SetGraphFillColor(body, MakeRgb(222, 196, 150));
    SetGraphLineColor(body, MakeRgb(90, 60, 30));
    AppendGraph(graph, body);
    AppendGraph(graph, NewGVector(0, kind.depth / 2, kind.width, kind.depth / 2, nullptr));
    Graph* pick = NewGRect(0, 0, kind.width, kind.depth);
    SnapperClass* klass =
        NewSnapperClass(kTestPkgName, kind.className, GetObjCursorClass(), graph, pick);
    ClassSlots(klass)[kBasicToolboxShape] = reinterpret_cast<SnapperMethod>(&BoxToolboxShape);
    SnapClass* snaps = BoxSnapClass();
    Snap* left =
        NewSnapXY(kTestPkgName, snaps, nullptr, 0, kind.depth / 2, kPi, &zt::any, &zn::left);
    NewSnapXY(kTestPkgName, snaps, left, kind.width, kind.depth / 2, 0, &zt::any, &zn::right);
    // The other box's snaps land on these, each facing out of its side.
    Attach* leftSide = AttachPointXY(nullptr, &zn::left, 0, kind.depth / 2, &zt::any);
    AttachAngleXY(leftSide, 0, kind.depth / 2, kPi, nullptr);
    Attach* rightSide = AttachPointXY(leftSide, &zn::right, kind.width, kind.depth / 2, &zt::any);
    AttachAngleXY(rightSide, kind.width, kind.depth / 2, 0, nullptr);
    PutClassSnaps(klass, left, 0.15, leftSide);
    PutRealProp(klass, &tpk::width, kind.width);
    PutRealProp(klass, &tpk::depth, kind.depth);
    PutRealProp(klass, &tpk::height, kind.height);
    PutStrProp(klass, &tpk::article, kind.article);
}

void InitTestBox() { MakeBoxClass(kKinds[0]); }
void InitTestWideBox() { MakeBoxClass(kKinds[1]); }

char* ResFolder(PkgObject*, char* buffer)
{
    mSafeSPrintfN(buffer, 260, "%s/res/testpkg", GetHomeDir());
    return buffer;
}

intptr_t InitClasses(PkgObject*)
{
    if (gInitDone) return 0;
    gInitDone = true;
    RegisterPropSymbols(kProps, std::size(kProps), kTestPkgName);
    PutLazyClassInit(kTestPkgName, "TestBox", &InitTestBox);
    PutLazyClassInit(kTestPkgName, "TestWideBox", &InitTestWideBox);
    InitTestToolClasses();
    InitTestShelfClass();
    PutRSPkg(kTestPkgName, "ZR");
    LoadPkgRes(kTestPkgName, kResAccess);
    LoadPkgDb(kTestPkgName, GetRs(kTestPkgName, "TestPkgPriceDB"), "price.db", 1);
    return 0;
}

// One row of entries, one per box class.
intptr_t BuildToolbox(PkgObject* pkg)
{
    InitClasses(pkg);
    NewToolbox(kTestPkgName);
    StartToolboxLayout();
    for (const TestBoxKind& kind : kKinds)
        DefSelectFromOtherPkg(kTestPkgName, kTestPkgName, kind.className, 0, 0, 0,
                              GetSingleSelectClass());
    DefineTestToolEntries();
    AddTestShelfEntry(kTestPkgName);
    return 0;
}

// Each box is one article of the price table.
intptr_t PriceBox(PkgObject*, void* object, HashTable**, double* price)
{
    auto* obj = static_cast<Snapper*>(object);
    if (!obj || !obj->klass || !price) return 0;
    const char* article = reinterpret_cast<const char*>(GetPropOrNil(obj, &tpk::article));
    if (!article) return 0;
    *price += GetTupleFLOAT(kTestPkgName, "PriceList", article, "price");
    return 1;
}

}  // namespace

const TestBoxKind* GetTestBoxKinds(int32_t* count)
{
    *count = static_cast<int32_t>(std::size(kKinds));
    return kKinds;
}

SnapperClass* GetTestBoxClass(const char* className)
{
    if (!KindOf(className)) return nullptr;
    return static_cast<SnapperClass*>(LookupClass(kTestPkgName, className));
}

void InitTestPkg()
{
    if (HasPkg(kTestPkgName)) return;
    PkgClass* pkgClass = NewPkgClass(kTestPkgName, GetBasicPkgClass());
    SetPkgSlot(pkgClass, kSlotResDir, &ResFolder);
    SetPkgSlot(pkgClass, kSlotInit, &InitClasses);
    SetPkgSlot(pkgClass, kSlotBuildToolbox, &BuildToolbox);
    SetPkgSlot(pkgClass, kSlotPriceItems, &PriceBox);
    PkgObject* pkg = NewPkg(pkgClass);
    PutPkg(kTestPkgName, pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    // A new run of the package (tests make it again) registers its symbols again.
    gInitDone = false;
}
