// The kitchen package.
#include "std/kitchen/init.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/place.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbfield.h"
#include "std/common/childpkg.h"
#include "std/common/stdcommon.h"
#include "std/common/stdui.h"
#include "std/kitchen/acc/table.h"
#include "std/kitchen/acc/tableware.h"
#include "std/kitchen/cabinets/cabinets.h"
#include "std/kitchen/cabinets/corner.h"
#include "std/kitchen/cabinets/lights.h"
#include "std/kitchen/cabinets/radiuscorner.h"
#include "std/kitchen/cabinets/wallcorner.h"
#include "std/kitchen/class/snapper/base.h"
#include "std/kitchen/geometry/look.h"
#include "std/kitchen/geometry/picture.h"
#include "std/kitchen/popup/material.h"
#include "std/kitchen/popup/table.h"
#include "std/kitchen/symbols.h"

// Sets up the kitchen package: its symbols, its classes and its toolbox page. InitStdCommonKitchen
// makes the package as a child of StdCommon and fills its slots; the work then happens when those
// slots are called. The init slot loads the resources, hands over the class initialisers and makes
// the toolbox, and the build slot lays the page out from a fixed table, passing over entries whose
// class is not there. Once-flags shared by these functions keep repeated calls from doing the work
// twice, and are cleared when the package is made anew.
ZR_SOURCE_NAME("std/kitchen/init");

// Each symbol is a variable whose address is its identity. The same lists are expanded again below
// into name tables, so a symbol added to a list gets both its definition and its name.
#define KITCHEN_DEFINE(name) snaptype name;
namespace KitchenSnap {
KITCHEN_SNAPTYPES(KITCHEN_DEFINE)
}
#undef KITCHEN_DEFINE
#define KITCHEN_DEFINE(name) zname name;
namespace KitchenZname {
KITCHEN_ZNAMES(KITCHEN_DEFINE)
}
#undef KITCHEN_DEFINE
#define KITCHEN_DEFINE(name) zgroup name;
namespace KitchenZgroup {
KITCHEN_ZGROUPS(KITCHEN_DEFINE)
}
#undef KITCHEN_DEFINE
#define KITCHEN_DEFINE(name) gid name;
namespace KitchenGid {
KITCHEN_GIDS(KITCHEN_DEFINE)
}
#undef KITCHEN_DEFINE
// The property list carries a type with each name, which the definition has no use for and drops
// through the variadic part.
#define KITCHEN_DEFINE(name, ...) property name;
namespace KitchenProp {
KITCHEN_PROPERTIES(KITCHEN_DEFINE)
}
#undef KITCHEN_DEFINE

namespace {

// The symbol tables below spell this name out inside their string literals, because a literal
// can't be joined with a constant at compile time. A change here must be made there too.
constexpr const char* kPkg = "StdCommonKitchen";

// The first two flags are cleared by InitStdCommonKitchen when it makes a package. The third is
// never cleared, so the report about a cut folder name comes once per run of the program.
bool gInitDone = false;
bool gResourcesLoaded = false;
bool gCutFolderReported = false;

// Ties a symbol's address to its full registered name, such as
// "StdCommonKitchen:snaptype(CabinetLeft)".
struct NamedSymbol {
    EnumSym symbol;
    const char* name;
};

#define KITCHEN_ENTRY(name) {&KitchenSnap::name, "StdCommonKitchen:snaptype(" #name ")"},
const NamedSymbol kSnapTypes[] = {KITCHEN_SNAPTYPES(KITCHEN_ENTRY)};
#undef KITCHEN_ENTRY
#define KITCHEN_ENTRY(name) {&KitchenZname::name, "StdCommonKitchen:zname(" #name ")"},
const NamedSymbol kZnames[] = {KITCHEN_ZNAMES(KITCHEN_ENTRY)};
#undef KITCHEN_ENTRY
#define KITCHEN_ENTRY(name) {&KitchenZgroup::name, "StdCommonKitchen:zgroup(" #name ")"},
const NamedSymbol kZgroups[] = {KITCHEN_ZGROUPS(KITCHEN_ENTRY)};
#undef KITCHEN_ENTRY
#define KITCHEN_ENTRY(name) {&KitchenGid::name, "StdCommonKitchen:gid(" #name ")"},
const NamedSymbol kGids[] = {KITCHEN_GIDS(KITCHEN_ENTRY)};
#undef KITCHEN_ENTRY
// Holds the bare name, unlike the tables above, as the package name is given separately to
// RegisterPropSymbols.
#define KITCHEN_ENTRY(name, type) {&KitchenProp::name, #name, type},
const PropSymbolEntry kProperties[] = {KITCHEN_PROPERTIES(KITCHEN_ENTRY)};
#undef KITCHEN_ENTRY

// Adding to or removing from a symbol list stops the build here until the count is changed with
// it.
static_assert(std::size(kSnapTypes) == 15 && std::size(kZnames) == 7 && std::size(kZgroups) == 1 &&
              std::size(kGids) == 9 && std::size(kProperties) == 29);

// The registry in its order; a row without an initialiser is registered by the work of its
// issue, when its class exists. The straight cabinets take theirs from their own table.
struct ClassRow {
    const char* name;
    int32_t issue;
    // Null sends InitOf to search the initialiser tables of the cabinets, appliances and tableware
    // by name.
    void (*init)();
};

// clang-format off
const ClassRow kClasses[] = {
    {"Base", 136, &InitKitchenBaseClass},
    {"CabinetBase", 137, &InitCabinetBaseClass},
    {"CornerCabinetBase", 138, &InitCornerCabinetBaseClass},
    {"WallCabinetBase", 137, &InitWallCabinetBaseClass},
    {"WallCornerCabinetBase", 138, &InitWallCornerCabinetBaseClass},
    {"TallCabinetBase", 137, &InitTallCabinetBaseClass}, {"RadiusCornerCabinetBase", 138, &InitRadiusCornerCabinetBaseClass},
    {"RadiusWallCornerCabinetBase", 138, &InitRadiusWallCornerCabinetBaseClass},
    {"Cabinet1", 137, nullptr}, {"Cabinet2", 137, nullptr}, {"Cabinet3", 137, nullptr},
    {"Cabinet4", 137, nullptr}, {"Cabinet11", 137, nullptr}, {"Cabinet21", 137, nullptr},
    {"InnerCornerCabinet1", 138, nullptr}, {"OuterCornerCabinet1", 138, nullptr},
    {"InnerCornerCabinet2", 138, nullptr}, {"OuterCornerCabinet2", 138, nullptr},
    {"InnerCornerCabinet3", 138, nullptr}, {"OuterCornerCabinet3", 138, nullptr},
    {"InnerCornerCabinet4", 138, nullptr}, {"OuterCornerCabinet4", 138, nullptr},
    {"WallCabinet1", 137, nullptr}, {"WallCabinet2", 137, nullptr},
    {"WallCabinet3", 137, nullptr}, {"WallCabinet4", 137, nullptr},
    {"WallCabinet5", 137, nullptr}, {"WallCabinet6", 137, nullptr},
    {"InnerWallCornerCabinet1", 138, nullptr}, {"OuterWallCornerCabinet1", 138, nullptr},
    {"InnerWallCornerCabinet2", 138, nullptr}, {"OuterWallCornerCabinet2", 138, nullptr},
    {"InnerWallCornerCabinet3", 138, nullptr}, {"OuterWallCornerCabinet3", 138, nullptr},
    {"InnerWallCornerCabinet4", 138, nullptr}, {"OuterWallCornerCabinet4", 138, nullptr},
    {"TallCabinet1", 137, nullptr}, {"TallCabinet2", 137, nullptr},
    {"TallCabinet3", 137, nullptr}, {"TallCabinet4", 137, nullptr},
    {"TallCabinet5", 137, nullptr},
    {"CabinetSpot", 137, &InitCabinetSpotClass}, {"CabinetArmature", 137, &InitCabinetArmatureClass},
    {"Table1", 140, &InitTable1Class}, {"Table1Edge", 140, &InitTable1EdgeClass},
    {"CabinetFan1", 140, &InitCabinetFan1Class}, {"Chair1", 140, &InitChair1Class}, {"FruitBowl", 140, nullptr}, {"DrinkGlas", 140, nullptr},
    {"CoffeeCup", 140, nullptr}, {"CoffeeMachine", 140, nullptr}, {"MicroMachine", 140, nullptr},
    {"PlateWithForkAndKnife", 140, nullptr}, {"SilverCup", 140, nullptr},
    {"BasicVessaGlass", 140, nullptr}, {"VessaShotGlass", 140, nullptr},
    {"VessaWhiteWineGlass", 140, nullptr}, {"VessaRedWineGlass", 140, nullptr},
    {"VessaBeerGlass", 140, nullptr}, {"VessaCognacGlass", 140, nullptr},
    {"VessaChampagneGlass", 140, nullptr}, {"VessaMartiniGlass", 140, nullptr},
    {"WineBottle", 140, nullptr}, {"BeerBottle", 140, nullptr}, {"SodaBottle", 140, nullptr},
    {"VessaBeerMugGlass", 140, nullptr}, {"CandleStick", 140, nullptr},
    {"Refrigerator", 139, nullptr}, {"Dishwasher", 139, nullptr},
    {"SmallCoffeeCup", 140, nullptr}, {"SmallCoffeeCupPlate", 140, nullptr},
    {"Bowl", 140, nullptr}, {"Bowl2", 140, nullptr}, {"KitchenTray", 140, nullptr},
};
// clang-format on
static_assert(std::size(kClasses) == 74);

// The page top to bottom: a divider (its caption key beside it), a distance field, or an entry.
// The cabinets go three to a row, so that the page is no wider than the others with its labels;
// the fields and the lights stand in a column beside them and the page fits a screen 1024 pixels
// high, the toolbox not scrolling. An entry whose class does not exist (yet) keeps no place; rows
// stay as laid out.
enum class Item {
    kDivider,
    kField,
    kEntry,
    kRow,
    kColumn,  // what follows, up to kColumnEnd, one under the other right of the row so far
    kColumnEnd
};
// The order of the members matters: Field and Divider fill them by position, and the defaults
// cover whatever a kind of item leaves out.
struct PageItem {
    Item kind;
    const char* name;
    const char* key = nullptr;         // a divider's caption, a field's label
    const char* value = nullptr;       // a field's default length
    int32_t minimum = 0, maximum = 0;  // a field's limits in mm
    double widthCm = 1.6;
    int32_t layer = 2;  // an entry's layer
    // The name of a resource holding the distance to move right before the field's label is
    // placed.
    const char* indent = nullptr;
    bool refresh = false;  // a field whose change makes the entries again
};

PageItem Field(const char* name, const char* label, const char* value, int32_t minimum,
               int32_t maximum, const char* indent, double widthCm = 1.6, bool refresh = false)
{
    PageItem item {Item::kField, name, label, value, minimum, maximum, widthCm};
    item.indent = indent;
    item.refresh = refresh;
    return item;
}
PageItem Divider(const char* name, const char* caption) { return {Item::kDivider, name, caption}; }
// The base cabinets and the accessories keep layer 2; the wall and tall cabinets are given 3 in
// the table.
PageItem Entry(const char* name, int32_t layer = 2)
{
    PageItem item {Item::kEntry, name};
    item.layer = layer;
    return item;
}
PageItem Row() { return {Item::kRow, ""}; }
PageItem Column() { return {Item::kColumn, ""}; }
PageItem ColumnEnd() { return {Item::kColumnEnd, ""}; }

// The one source of the page, read both by BuildKitchenToolbox and by GetKitchenPageEntries. The
// table is static, so the pointer stays valid. Columns can't be nested, as the builder remembers a
// single column start, and each Column needs its ColumnEnd.
const PageItem* Page(size_t* count)
{
    static const PageItem kPage[] = {
        Field("TotalHeightChoiceDF", "TotalHeightChoiceLabel", "H2400", 0, 1000000, "Space1", 1.7),
        Row(),
        Divider("Cabinets", "CabinetsLabel"),
        Row(),
        Entry("Cabinet1"),
        Entry("Cabinet2"),
        Entry("Cabinet3"),
        Column(),
        Field("CabinetHeightChoiceDF", "HeightChoiceLabel", "H870", 400, 1200, "Space2"),
        Field("CabinetDepthChoiceDF", "DepthChoiceLabel", "D600", 300, 1200, "Space3", 1.6, true),
        ColumnEnd(),
        Entry("Cabinet4"),
        Entry("Cabinet11"),
        Entry("Cabinet21"),
        Entry("Dishwasher"),
        Row(),
        Entry("InnerCornerCabinet1"),
        Entry("InnerCornerCabinet2"),
        Entry("InnerCornerCabinet3"),
        Entry("InnerCornerCabinet4"),
        Row(),
        Divider("WallCabinets", "WallCabinetsLabel"),
        Row(),
        Entry("WallCabinet1", 3),
        Entry("WallCabinet2", 3),
        Entry("WallCabinet3", 3),
        Column(),
        Field("WallCabinetHeightChoiceDF", "HeightChoiceLabel", "H860", 200, 1200, "Space2"),
        Field("WallCabinetDepthChoiceDF", "DepthChoiceLabel", "D330", 200, 1200, "Space3"),
        ColumnEnd(),
        Entry("WallCabinet4", 3),
        Entry("WallCabinet5", 3),
        Entry("WallCabinet6", 3),
        // The lights that hang under the wall cabinets, above them in the plan.
        Column(),
        Entry("CabinetSpot", kKitchenFittingLayer),
        Entry("CabinetArmature", kKitchenFittingLayer),
        ColumnEnd(),
        Entry("InnerWallCornerCabinet1", 3),
        Entry("InnerWallCornerCabinet2", 3),
        Entry("InnerWallCornerCabinet3", 3),
        Entry("InnerWallCornerCabinet4", 3),
        Row(),
        Divider("TallCabinets", "TallCabinetsLabel"),
        Row(),
        Field("TallCabinetHeightChoiceDF", "HeightChoiceLabel", "H2400", 400, 3000, "Space2"),
        Field("TallCabinetDepthChoiceDF", "DepthChoiceLabel", "D600", 300, 1200, "Space4"),
        Row(),
        Entry("TallCabinet1", 3),
        Entry("TallCabinet2", 3),
        Entry("TallCabinet3", 3),
        Row(),
        Entry("TallCabinet4", 3),
        Entry("TallCabinet5", 3),
        Entry("Refrigerator"),
        Row(),
        // What the kitchen holds besides its cabinets, in rows of four.
        Divider("Accessories", "AccessoriesLabel"),
        Row(),
        Entry("Table1"),
        Entry("Table1Edge"),
        Entry("Chair1"),
        Entry("CabinetFan1"),
        Row(),
        Entry("FruitBowl"),
        Entry("DrinkGlas"),
        Entry("CoffeeCup"),
        Entry("CoffeeMachine"),
        Row(),
        Entry("MicroMachine"),
        Entry("PlateWithForkAndKnife"),
        Entry("SilverCup"),
        Entry("VessaShotGlass"),
        Row(),
        Entry("VessaWhiteWineGlass"),
        Entry("VessaRedWineGlass"),
        Entry("VessaBeerGlass"),
        Entry("VessaCognacGlass"),
        Row(),
        Entry("VessaChampagneGlass"),
        Entry("VessaMartiniGlass"),
        Entry("VessaBeerMugGlass"),
        Entry("WineBottle"),
        Row(),
        Entry("BeerBottle"),
        Entry("SodaBottle"),
        Entry("SmallCoffeeCup"),
        Entry("SmallCoffeeCupPlate"),
        Row(),
        Entry("Bowl"),
        Entry("Bowl2"),
        Entry("KitchenTray"),
        Entry("CandleStick"),
        Row(),
    };
    *count = std::size(kPage);
    return kPage;
}

// Pairs of entries drawn at the same height.
const char* const kSameHeight[][2] = {{"TallCabinet1", "Refrigerator"}};

intptr_t Answer1(PkgObject*) { return 1; }

// Either hook may be unset. The material hook runs first and its result is not used; the answer is
// that of the table setup, or 0 without one.
intptr_t OpenKitchenPopups(PkgObject*)
{
    const KitchenPopupHooks& hooks = GetKitchenPopupHooks();
    if (hooks.openMaterial) hooks.openMaterial();
    return hooks.openTableSetup ? hooks.openTableSetup() : 0;
}

// Serves as the slot that prepares resources and is also called by InitKitchenClasses, so
// whichever comes first does the loading.
intptr_t LoadKitchenRes(PkgObject* pkg)
{
    if (gResourcesLoaded) return 0;
    // Set before the work, so that a call arriving while StdCommon's slot runs returns at once. It
    // also means that a load given up for want of a folder is not tried again for this package.
    gResourcesLoaded = true;
    RunStdCommonSlot(pkg, kSlotPrepareRes);
    PutRSPkg(kPkg, "StdCommon");
    char folder[260];
    // An empty name is how FormatKitchenResFolder says the path did not fit; no resource file is
    // loaded then.
    if (!*GetKitchenResFolder(pkg, folder)) return 0;
    constexpr int32_t kAccess = static_cast<int32_t>(0x80000000u);
    LoadPkgResFile(kPkg, "surfaces.res", nullptr, kAccess);
    LoadPkgRes(kPkg, kAccess);
    LoadPkgResFile(kPkg, "popup.res", nullptr, kAccess);
    return 0;
}

// The order counts: StdCommon's own init runs first, then come the resources and the class
// initialisers, and the toolbox is made last. Later calls return 0 without doing anything.
intptr_t InitKitchenClasses(PkgObject* pkg)
{
    if (gInitDone) return 0;
    gInitDone = true;
    RunStdCommonSlot(pkg, kSlotInit);
    LoadKitchenRes(pkg);
    RegisterKitchenClasses();
    NewToolbox(kPkg);
    return 0;
}

// The page's picture in the toolbox menu: the sink cabinet. A child package gets none of it.
void GetKitchenDefaultItem(PkgObject* pkg, void** picture, char* toolboxName, char* className,
                           double* scale)
{
    // When the test fails, this function writes to none of the outputs itself.
    if (!IsOwnDefaultToolboxItem(kPkg, pkg, picture, toolboxName, className, scale)) return;
    *picture = NewCabinetShape(FloorCabinetLook("Cabinet11"));
    // Both name buffers must hold 400 characters, the limit passed to the copy.
    mSafeStrCpyN(toolboxName, 400, kPkg);
    // The picture is drawn from the look alone and so is given even without the class; the class
    // name is then left empty.
    mSafeStrCpyN(className, 400, GetClass(kPkg, "Cabinet11") ? "Cabinet11" : "");
    *scale = 1.0;
}

// The same test decides what the page shows and what GetKitchenPageEntries lists, which keeps the
// two in step.
bool ClassMade(const char* name) { return GetClass(kPkg, name) != nullptr; }

ZrWidget ToolboxControl() { return ZrGetWidget(kPkg, "Main", "ToolboxControl"); }
int32_t CursorX() { return static_cast<int32_t>(GetToolboxCursorX()); }
int32_t CursorY() { return static_cast<int32_t>(GetToolboxCursorY()); }

// Taken once the depth is entered, not at each key: the page built anew takes the field's focus.
void DepthChanged(ZrWidget, const void*) { RefreshKitchenToolbox(); }

// Places the label first and then the field, reading the cursor again for the field after the
// label has been placed. Without a toolbox window the label is left out, but the field is still
// created.
void PlaceField(const PageItem& item)
{
    MoveToolboxCursorX(GetRsReal(kPkg, item.indent));
    if (CanvasWindow* toolbox = GetCurToolboxWindow()) {
        Label* label = CreateFontLabel(GetWindowPixWin(toolbox), GetRs(kPkg, item.key),
                                       RoundToInt(GetToolboxUnit() * 10), 0, 0, 0, 0);
        // Registered by its field: three fields share one label text.
        const std::string name = std::string(item.name) + "Label";
        PlaceToolboxItem(label, kPkg, name.c_str(), 0);
    }
    // The callback is attached just where the table asks for a refresh, which is the depth field
    // of the base cabinets; other fields pass null.
    ZrWidget field = CreateToolboxDistField(ToolboxControl(), kPkg, item.name, 1, 0, CursorX(),
                                            CursorY(), item.widthCm, 0.0, GetRs(kPkg, item.value),
                                            item.minimum, item.maximum, 0, 1, 0, 0, nullptr,
                                            item.refresh ? &DepthChanged : nullptr, nullptr);
    // Text that is no length stays as typed, so that the next cabinet is refused with its notice
    // rather than made at the field's largest size.
    if (field) ZrKeepUnreadableDistText(field, 1);
}

void PlaceDivider(const PageItem& item, int width)
{
    CreateToolboxDivider(ToolboxControl(), kPkg, item.name, 1, CursorX(), CursorY() - 1, width,
                         GetRs(kPkg, item.key), ToolboxFont(1, 0), 11);
}

// Adds the package's own name in a row at the bottom of the page, slightly larger than the field
// labels. It does nothing without a toolbox window.
void DeveloperLabel()
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    if (!toolbox) return;
    NewToolboxRow();
    const int size = RoundToInt(GetToolboxUnit() * 12);
    Label* label = CreateFontLabel(GetWindowPixWin(toolbox), kPkg, size, 0, 0, 0, 0);
    PlaceToolboxItem(label, kPkg, kPkg, 10);
    MoveToolboxCursorY(10);
}

}  // namespace

// Answers 1 when it registered the names and 0 when they were there already. One symbol is enough
// to tell, because all of them are registered together.
int32_t RegisterKitchenSymbols()
{
    // The names outlive a freed package registry; register them only where it lacks them.
    if (FindEnumName(&KitchenSnap::CabinetLeft)) return 0;
    for (const NamedSymbol& entry : kSnapTypes) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kZnames) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kZgroups) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kGids) Enum(entry.symbol, entry.name);
    RegisterPropSymbols(kProperties, std::size(kProperties), kPkg);
    return 1;
}

// The buffer must hold 260 characters. The first snprintf writes nothing and just measures the
// path. The length leaves out the terminating null, so 259 is the longest that fits: the fixed
// part takes 16 characters, which lets home have 243, while 244 gives an empty result.
char* FormatKitchenResFolder(const char* home, char* buffer)
{
    const int n = std::snprintf(nullptr, 0, "%s/std/res/kitchen", home);
    // A cut name could name another folder: nothing is loaded from it. Said once.
    if (n > 259) {
        // Called for the report it makes about the cut text; what it leaves in the buffer is wiped
        // just below.
        if (!gCutFolderReported) mSafeSPrintfN(buffer, 260, "%s/std/res/kitchen", home);
        gCutFolderReported = true;
        buffer[0] = '\0';
        return buffer;
    }
    std::snprintf(buffer, 260, "%s/std/res/kitchen", home);
    return buffer;
}

// The package argument is ignored, as the folder depends on the home directory alone. The buffer
// needs the 260 characters that FormatKitchenResFolder writes to.
char* GetKitchenResFolder(PkgObject*, char* buffer)
{
    return FormatKitchenResFolder(GetHomeDir(), buffer);
}

// The row's own initialiser wins, then the tables are asked in this order and the first match is
// taken. Null means no table knows the name: RegisterKitchenClasses then leaves the class out.
static void (*InitOf(const ClassRow& row))()
{
    if (row.init) return row.init;
    if (auto init = GetStraightCabinetInit(row.name)) return init;
    if (auto init = GetApplianceInit(row.name)) return init;
    if (auto init = GetTablewareInit(row.name)) return init;
    if (auto init = GetCornerCabinetInit(row.name)) return init;
    if (auto init = GetRadiusCornerCabinetInit(row.name)) return init;
    return GetWallCornerCabinetInit(row.name);
}

void RegisterKitchenClasses()
{
    PutLazyPkgParent(kPkg, "StdCommon");
    // The initialisers are handed over here, not called. Rows for which none is found are skipped
    // without a message.
    for (const ClassRow& row : kClasses)
        if (auto init = InitOf(row)) PutLazyClassInit(kPkg, row.name, init);
}

int32_t GetKitchenClassRows(const KitchenClassRow** rows)
{
    // Static and filled again at each call, so the caller must not free it, and a later call
    // overwrites what an earlier one answered. It is sized by kClasses and can't overflow.
    static KitchenClassRow list[std::size(kClasses)];
    int32_t n = 0;
    for (const ClassRow& row : kClasses) list[n++] = {row.name, row.issue, InitOf(row) != nullptr};
    *rows = list;
    return n;
}

// Lists the page from top to bottom with a kind for each: 0 an entry, 1 a divider, 2 a field. Row
// and column marks are left out, and so are entries without a class, so the answer can grow once
// more classes exist.
int32_t GetKitchenPageEntries(const KitchenPageEntry** entries)
{
    size_t count = 0;
    const PageItem* page = Page(&count);
    // With every class made the page gives 57 entries, 4 dividers and 7 fields, 68 in all. The
    // loop's bound would cut a longer page at 128.
    static KitchenPageEntry list[128];
    int32_t n = 0;
    for (size_t i = 0; i < count && n < 128; i++) {
        const PageItem& item = page[i];
        if (item.kind == Item::kDivider) list[n++] = {item.name, 1};
        if (item.kind == Item::kField) list[n++] = {item.name, 2};
        if (item.kind == Item::kEntry && ClassMade(item.name))
            list[n++] = {item.name, 0, item.layer};
    }
    *entries = list;
    return n;
}

void RefreshKitchenToolbox() { RefreshToolbox(kPkg); }

// Walks the page table once, moving the shared toolbox cursor as it goes. Items outside a column
// follow each other along the row until a row mark; inside one, each item takes a row of its own.
intptr_t BuildKitchenToolbox(PkgObject*)
{
    const int width = static_cast<int>(GetRsReal(kPkg, "DividerW"));
    LoadPkgDbsOnce(kPkg);
    StartToolboxLayout();
    size_t count = 0;
    const PageItem* page = Page(&count);
    PointValue column {};
    double rowHeight = 0;
    bool inColumn = false;
    for (size_t i = 0; i < count; i++) {
        const PageItem& item = page[i];
        switch (item.kind) {
        case Item::kRow:
            NewToolboxRow();
            break;
        case Item::kDivider:
            PlaceDivider(item, width);
            break;
        case Item::kField:
            // Starting a new row takes the cursor away from the column, so its x is set again
            // before every item in it.
            if (inColumn) SetToolboxCursorX(column.x);
            PlaceField(item);
            if (inColumn) NewToolboxRow();
            break;
        case Item::kEntry:
            if (inColumn) SetToolboxCursorX(column.x);
            // Inside a column the new row below is started even when the class is missing and no
            // entry was placed.
            if (ClassMade(item.name))
                DefSelectFromOtherPkg(kPkg, kPkg, item.name, item.layer, 1, 0,
                                      GetSingleSelectClass());
            if (inColumn) NewToolboxRow();
            break;
        case Item::kColumn:
            // Remembers where the column starts and how high the row is so far; both are needed
            // when the column ends.
            SaveToolboxCursor(&column, &rowHeight);
            inColumn = true;
            break;
        case Item::kColumnEnd: {
            // The row goes on below the taller of the row and the column.
            const double below = GetToolboxCursorY() - column.y - GetToolboxGap();
            RestoreToolboxRow(column.y, below > rowHeight ? below : rowHeight);
            inColumn = false;
            break;
        }
        }
    }
    // Done after the loop, when both entries of a pair have been placed, and skipped if either
    // class is missing.
    for (const auto& pair : kSameHeight)
        if (ClassMade(pair[0]) && ClassMade(pair[1]))
            SameHeightSingleSelect(kPkg, pair[0], pair[1]);
    if (ShowsStdDeveloperAids()) DeveloperLabel();
    return 0;
}

// May be called repeatedly: once the package is there it returns early. StdCommon must exist
// first, since its class is the parent of the one made here.
void InitStdCommonKitchen()
{
    if (!HasPkg("StdCommon")) InitStdCommon();
    if (HasPkg(kPkg)) return;
    PkgClass* c = NewPkgClass(kPkg, GetPkgClass("StdCommon"));
    // The package keeps nothing of its own in a drawing: its section reads and writes nothing.
    SetPkgSlot(c, kSlotReadSectionB, &Answer1);
    SetPkgSlot(c, kSlotWriteSectionB, &Answer1);
    // LoadKitchenRes calls this same function directly, so the slot and the loader name the same
    // folder.
    SetPkgSlot(c, kSlotResDir, &GetKitchenResFolder);
    SetPkgSlot(c, kSlotRegisterPopups, &OpenKitchenPopups);
    // The slots are set on the class before the package object is made from it and registered.
    SetPkgSlot(c, kSlotInit, &InitKitchenClasses);
    SetPkgSlot(c, kSlotPrepareRes, &LoadKitchenRes);
    SetPkgSlot(c, kSlotBuildToolbox, &BuildKitchenToolbox);
    SetPkgSlot(c, kSlotDefaultToolboxItem, &GetKitchenDefaultItem);
    PkgObject* pkg = NewPkg(c);
    PutPkg(kPkg, pkg);
    // A package made anew (after the registry was freed) starts its once-flags afresh: its
    // classes and resources went with the old one.
    gInitDone = gResourcesLoaded = false;
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 0);
    // Safe to reach again with a new package, as names that outlived the old registry are found
    // and left alone.
    RegisterKitchenSymbols();
    LinkKitchenMaterialDialog();
    LinkKitchenTableSetup();
}
