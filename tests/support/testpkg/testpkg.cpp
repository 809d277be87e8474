#include "tests/support/testpkg/testpkg.h"

#include <cstring>
#include <iterator>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/single.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/transform3d.h"
#include "kernel/ui/pkg/basicpkg.h"
#include "std/common/room/room.h"
#include "tests/support/testpkg/product.h"
#include "tests/support/testpkg/tools.h"

ZR_SOURCE_NAME("tests/support/testpkg/testpkg");

namespace tpk {
property width, depth, height, article;
}  // namespace tpk

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int32_t kGetPartsSlot = 30;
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

// The box's graph: a rectangle from its back left corner filled with the look of its body,
// the line and a middle line in its own colour.
Graph* BoxGraph(const PropertyHolder* holder, const TestBoxKind& kind)
{
    Graph* graph = NewGraph();
    Graph* body = NewGRect(0, 0, kind.width, kind.depth);
    SetGraphFillColor(body, GetSurfaceRGB(holder, "Body"));
    SetGraphLineColor(body, MakeRgb(90, 60, 30));
    AppendGraph(graph, body);
    AppendGraph(graph, NewGVector(0, kind.depth / 2, kind.width, kind.depth / 2, nullptr));
    return graph;
}

const TestBoxKind* KindOfObj(const Snapper* obj)
{
    return obj && obj->klass ? KindOf(ObjClass(obj)->name) : nullptr;
}

// A box shows its surfaces: its graph is drawn again from them.
void ReshapeBox(Snapper* obj)
{
    const TestBoxKind* kind = KindOfObj(obj);
    if (!kind) return;
    PutObjGraphs(obj, BoxGraph(obj, *kind), NewGRect(0, 0, kind->width, kind->depth));
    InvalidateBoundBox(obj);
}

template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(GetObjCursorClass())[slot]);
}

// While a drawing is read, the read's reshape step reshapes each box once.
void ReshapeUnlessRead(Snapper* obj)
{
    if (!HoldReadReshape(obj)) ReshapeBox(obj);
}

void BoxLoaded(Snapper* obj)
{
    ReshapeUnlessRead(obj);
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kBasicLoaded)) parent(obj);
}

// Undo rebuilds a changed box from its properties and then tells it its state changed.
void BoxStateChanged(Snapper* obj)
{
    ReshapeUnlessRead(obj);
    if (auto parent = ParentSlot<void (*)(Snapper*)>(kBasicUpdateStateChange)) parent(obj);
}

// The box in 3D: its body, with a front panel and a top sheet of their own surfaces.
intptr_t BoxIn3D(Snapper* obj, int32_t)
{
    const TestBoxKind* kind = KindOfObj(obj);
    if (!kind) return 0;
    TextureSpace* mapping = NewTextureSpace("local auto axis", 1);
    Obj3D body = ClosedTube3D(0, 0.02, 0, kind->width, kind->depth - 0.02, kind->height - 0.02);
    ApplySurface(obj, body, "Body");
    ApplySurfaceTexture(obj, body, "Body", mapping);
    Obj3D front = ClosedTube3D(0, 0, 0, kind->width, 0.02, kind->height - 0.02);
    ApplySurface(obj, front, "Front");
    Obj3D top = ClosedTube3D(0, 0, kind->height - 0.02, kind->width, kind->depth, 0.02);
    ApplySurface(obj, top, "Top");
    ApplySurfaceTexture(obj, top, "Top", mapping);
    DeleteTextureSpace(&mapping);
    const Obj3D parts[] = {body, front, top};
    return static_cast<intptr_t>(NewPrimList3D(3, parts));
}

// A box's article line: its article, as many times as its room counts (once without a room),
// as a product's lines count.
const char* BoxItemKey(Item* item) { return GetItemComponent(item); }

void BoxParts(Snapper* obj, ItemList* list)
{
    const char* article = reinterpret_cast<const char*>(GetPropOrNil(obj, &tpk::article));
    if (!article) return;
    const int32_t quantity = GetRoomQuantity(GetObjRoom(obj));
    Item* item = NewItem(GetItemClass("BasicItemClass"), &BoxItemKey);
    PutStrProp(item, &cCurPkgSym::itemPkg, kTestPkgName);
    PutStrProp(item, &cCurPkgSym::itemComponent, article);
    PutRealProp(item, &cCurPkgSym::itemQuantity, quantity ? quantity : 1);
    AddItem(list, item);
}

// The three surfaces of a box: its body a material state, its front a colour, its top a texture;
// the wide box has a plinth as well.
void DeclareBoxSurfaces(SnapperClass* klass, const TestBoxKind& kind)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    PutStdSurface(table, NewSurface("Body", "BoxBody", kSurfaceState, 1, nullptr,
                                    NewSurfaceMaterialName("Birch"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    PutStdSurface(table,
                  NewSurface("Front", "BoxFront", kSurfaceRgb, 0,
                             NewSurfaceColor(MakeRgb(90, 60, 30), "Custom", nullptr, nullptr),
                             nullptr, nullptr, nullptr));
    PutStdSurface(
        table, NewSurface("Top", "BoxTop", kSurfaceTexture, 0, nullptr, nullptr,
                          NewSurfaceMaterialName("$ZR_HOME/std/res/common/textures/wood-oak.jpg"),
                          NewTextureSpace("local auto axis", 0)));
    // The wide box's plinth, in the body's material: a part the narrow box has not.
    if (std::strcmp(kind.className, "TestWideBox") == 0)
        PutStdSurface(table, NewSurface("Plinth", "BoxPlinth", kSurfaceState, 0, nullptr,
                                        NewSurfaceMaterialName("Birch"), nullptr,
                                        NewTextureSpace("local auto axis", 0)));
    LoadClassSurfaces(klass);
}

// A box, placed with the pointer like every inserted object: a filled rectangle from its back left
// corner, with a snap and an attach on each side edge facing out, so that boxes join side to
// side.
void MakeBoxClass(const TestBoxKind& kind)
{
    Graph* pick = NewGRect(0, 0, kind.width, kind.depth);
    SnapperClass* klass =
        NewSnapperClass(kTestPkgName, kind.className, GetObjCursorClass(), nullptr, pick);
    DeclareBoxSurfaces(klass, kind);
    PutClassGraphs(klass, BoxGraph(klass, kind), NewGRect(0, 0, kind.width, kind.depth));
    SetClassOwnGraphs(klass);
    ClassSlots(klass)[kBasicToolboxShape] = reinterpret_cast<SnapperMethod>(&BoxToolboxShape);
    ClassSlots(klass)[kSlotReshape] = reinterpret_cast<SnapperMethod>(&ReshapeBox);
    ClassSlots(klass)[kBasicLoaded] = reinterpret_cast<SnapperMethod>(&BoxLoaded);
    ClassSlots(klass)[kBasicUpdateStateChange] = reinterpret_cast<SnapperMethod>(&BoxStateChanged);
    ClassSlots(klass)[kSlotGet3D] = reinterpret_cast<SnapperMethod>(&BoxIn3D);
    ClassSlots(klass)[kGetPartsSlot] = reinterpret_cast<SnapperMethod>(&BoxParts);
    SnapClass* snaps = BoxSnapClass();
    Snap* left =
        NewSnapXY(kTestPkgName, snaps, nullptr, 0, kind.depth / 2, kPi, &zt::any, &zn::left);
    NewSnapXY(kTestPkgName, snaps, left, kind.width, kind.depth / 2, 0, &zt::any, &zn::right);
    // The other box's snaps land on these, each facing out of its side.
    Attach* leftSide = AttachPointXY(nullptr, &zn::left, 0, kind.depth / 2, &zt::any);
    AttachAngleXY(leftSide, 0, kind.depth / 2, kPi, nullptr);
    Attach* rightSide = AttachPointXY(leftSide, &zn::right, kind.width, kind.depth / 2, &zt::any);
    AttachAngleXY(rightSide, kind.width, kind.depth / 2, 0, nullptr);
    // Started with "label": a point in the middle that labels tie to, taking any turn as a
    // corner of a cloud does (a label tied from its left turns half round and must read upright).
    if (ZrHasArgument("label")) {
        Attach* middle =
            AttachPointXY(rightSide, &zn::center, kind.width / 2, kind.depth / 2, &zt::Draw);
        PutAttachZGroup(middle, &zg::left);
        PutAttachCarry(middle);
    }
    PutClassSnaps(klass, left, 0.15, leftSide);
    PutRealProp(klass, &tpk::width, kind.width);
    PutRealProp(klass, &tpk::depth, kind.depth);
    PutRealProp(klass, &tpk::height, kind.height);
    PutStrProp(klass, &tpk::article, kind.article);
    // A box can stand for itself in the 2.5D views as a custom 2.5D box.
    PutProp(klass, &zp::AllowCopyTo25D, 1);
}

void InitTestBox() { MakeBoxClass(kKinds[0]); }
void InitTestWideBox() { MakeBoxClass(kKinds[1]); }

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
    // The boxes' body wood in the package's own colour.
    LoadPkgDb(kTestPkgName, "", "surfaces.db", 0);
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
    // Free text, for the tests that place it from here (it would move the page's other entries
    // for the rest).
    if (ZrHasArgument("text"))
        DefSelectFromOtherPkg(kTestPkgName, "StdCommon", "Text", 0, 0, 0, GetSingleSelectClass());
    // Labels to tie to the boxes, likewise on request, on a row of their own.
    if (ZrHasArgument("label")) {
        NewToolboxRow();
        DefSelectFromOtherPkg(kTestPkgName, "StdCommon", "RText", 0, 0, 0, GetSingleSelectClass());
    }
    AddTestStdEntries(kTestPkgName);
    // The product series' units and the extra components, for the tests of the quotation (they
    // would move the page's other entries for the rest).
    if (ZrHasArgument("products")) AddTestProductEntries(kTestPkgName);
    return 0;
}

// Each box is one article of the price table, counted as often as its room says, as a product
// counts its articles (no room counts once).
intptr_t PriceBox(PkgObject*, void* object, HashTable**, double* price)
{
    auto* obj = static_cast<Snapper*>(object);
    if (!obj || !obj->klass || !price) return 0;
    const char* article = reinterpret_cast<const char*>(GetPropOrNil(obj, &tpk::article));
    if (!article) return 0;
    const int32_t quantity = GetRoomQuantity(GetObjRoom(obj));
    *price +=
        GetTupleFLOAT(kTestPkgName, "PriceList", article, "price") * (quantity ? quantity : 1);
    return 1;
}

}  // namespace

char* TestPkgResFolder(PkgObject*, char* buffer)
{
    mSafeSPrintfN(buffer, 260, "%s/res/testpkg", GetHomeDir());
    return buffer;
}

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
    SetPkgSlot(pkgClass, kSlotResDir, &TestPkgResFolder);
    SetPkgSlot(pkgClass, kSlotInit, &InitClasses);
    SetPkgSlot(pkgClass, kSlotBuildToolbox, &BuildToolbox);
    SetPkgSlot(pkgClass, kSlotPriceItems, &PriceBox);
    PkgObject* pkg = NewPkg(pkgClass);
    PutPkg(kTestPkgName, pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    // Its rooms may count more than once, as a product package's may.
    PutProp(pkg, &cCurPkgSym::RoomQuantityActivation, 1);
    // A new run of the package (tests make it again) registers its symbols again.
    gInitDone = false;
}
