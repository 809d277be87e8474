// The seven toolbox packages of the series: their creation under DravikQ5, their slots, the
// decision whether a page gets a tab and the page icons.
#include <cstring>
#include <iterator>

#include "dravik/q5/init.h"
#include "dravik/q5/registry.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/tbpages.h"

// Describes the seven toolbox pages in tables and turns each into a package under the series.
// kPages, kSlots and gState share one index, which the templates take as N, so a page's hooks find
// their data without searching. Create fills the package's slots and decides on its tab; the Init
// slot later runs the series' own init, loads the page's resources and makes the toolbox. The
// lookups at the end answer from the same page lists and from the classes linked so far.
ZR_SOURCE_NAME("dravik/q5/toolbox/pkgs");

namespace {

// Serves both as the parent package of the pages and as the class package of their entries, and
// IsQ5ClassLinked compares against it.
constexpr const char kSeries[] = "DravikQ5";

// clang-format off
const Q5PageEntry kShelves[] = {
    {"Q5Shelf", kSeries}, {"Q5Corner2", kSeries}, {"Q5Corner1", kSeries},
    {"Q5ExpandingShelf", kSeries}, {"Q5AntiGable", kSeries}, {"WireShelf", kSeries},
    {"FlexShelf", kSeries}, {"TVShelf", kSeries}, {"WineShelf", kSeries},
    {"DVDMediaShelf", kSeries}, {"CDMediaShelf", kSeries}, {"MetalShelf", kSeries},
    {"MetalShelfC3", kSeries}, {"MetalShelfC4", kSeries}, {"PerfMetalShelf", kSeries},
    {"PerfMetalShelfC3", kSeries}, {"PerfMetalShelfC4", kSeries}, {"WoodShelfC2", kSeries},
    {"WoodShelf", kSeries}, {"WoodShelfC3", kSeries}, {"WoodShelfC5", kSeries},
    {"WoodShelfC6", kSeries}, {"GlassPlate", kSeries}, {"WireFrame", kSeries},
    {"FilingShelf", kSeries}, {"WireShelfPralve", kSeries}, {"WoodPlate", kSeries},
    {"MetalWhiteShelf", kSeries}, {"TerminalShelf", kSeries}, {"CDShelf", kSeries},
    {"NewsShelf", kSeries},
};
// These lists do not lay out a page: its builder names its own entries. Here they decide whether
// the page gets a tab, for which one linked class is enough, so their order does not affect the
// result.
const Q5PageEntry kCabinets38[] = {
    {"ChestExtGlassDrawers", kSeries}, {"ECabinetGlass", kSeries},
    {"ChestPralveDrawers", kSeries}, {"ChestPralveW85Drawers", kSeries},
    {"ECabinetPralve", kSeries}, {"ECabinetDDPralve", kSeries},
    {"ChestPralve2W63Drawers", kSeries}, {"ECabinetDDPralve2", kSeries},
    {"WoodChest", kSeries}, {"ChestExtPerfDrawers", kSeries}, {"ChestExtBeechDrawers", kSeries},
    {"WoodChestH75", kSeries}, {"ChestExtW85GlassDrawers", kSeries},
    {"ChestExtW85PerfDrawers", kSeries}, {"ChestExtW85BeechDrawers", kSeries},
    {"ChestExtBirchDrawers", kSeries}, {"ChestExtW65BirchDrawers", kSeries},
    {"ChestExtBirch2Drawers", kSeries}, {"ChestExtGlassDrawers25", kSeries},
    {"ChestExtCarbonDrawers", kSeries}, {"ChestExtW85CarbonDrawers", kSeries},
    {"MetalChest", kSeries}, {"MetalChestGlass", kSeries}, {"MetalChest2", kSeries},
    {"MetalWhiteChestB38", kSeries}, {"MetalWhiteChestC38", kSeries},
    {"MetalWhiteChestD57", kSeries}, {"MetalWhiteCabinetG38", kSeries},
    {"MetalWhiteCabinetH38", kSeries}, {"VCabinet", kSeries}, {"VCabinetGlass", kSeries},
    {"WoodCabinetGlassDDoor", kSeries}, {"WoodCabinetWoodDDoor", kSeries},
    {"WoodCabinetWoodDoor", kSeries}, {"WoodCabinetGlassDoor", kSeries},
    {"MetalCabinetDDoorH75", kSeries}, {"MetalCabinetDDoorH57", kSeries},
    {"MetalCabinetGDDoorH75", kSeries}, {"MetalCabinetGDDoorH57", kSeries},
    {"MetalCabinetGSDoorH113", kSeries}, {"MetalCabinetSDoorH113", kSeries},
    {"MetalCabinetGSDoorH37", kSeries}, {"MetalWhiteCabinetA113", kSeries},
    {"MetalWhiteCabinetE57", kSeries}, {"MetalWhiteCabinetF75", kSeries},
    {"KitchenCabinet", kSeries}, {"Sink", kSeries},
    {"ECabinetPerf", kSeries}, {"ECabinetBeech", kSeries}, {"ECabinetGlass25", kSeries},
    {"ECabinetCarbon", kSeries}, {"ECabinetDDGlass", kSeries}, {"ECabinetDDPerf", kSeries},
    {"ECabinetDDBeech", kSeries}, {"ECabinetDDBirch", kSeries}, {"ECabinetDDBirchW46", kSeries},
    {"ECabinetDDCarbon", kSeries}, {"BedCabinet", kSeries},
};
// Holds the same classes that the page's builder places, group by group in its order, down to the
// wardrobes and their shelf set.
const Q5PageEntry kCabinets38II[] = {
    {"MetalChromeCabinetD57", kSeries}, {"MetalChromeCabinetI38", kSeries},
    {"MetalChromeCabinetJ38", kSeries}, {"MetalChromeCabinetE57", kSeries},
    {"MetalChromeCabinetF75", kSeries}, {"MetalChromeCabinetA113", kSeries},
    {"CabinetDrawerC1", kSeries}, {"CabinetDrawer2C1", kSeries}, {"CabinetDoubleDoor3C1", kSeries},
    {"CabinetDoubleDoorC1", kSeries}, {"CabinetDoubleDoor2C1", kSeries}, {"CabinetDoorC1", kSeries},
    {"CabinetDrawerC4", kSeries}, {"CabinetDrawer2C4", kSeries}, {"CabinetDoubleDoor3C4", kSeries},
    {"CabinetDoubleDoorC4", kSeries}, {"CabinetDoubleDoor2C4", kSeries}, {"CabinetDoorC4", kSeries},
    {"CabinetDoubleDoor3C5", kSeries}, {"CabinetDoubleDoorC5", kSeries},
    {"CabinetDoubleDoor2C5", kSeries}, {"CabinetDoorC5", kSeries},
    {"CabinetDoubleDoor3C6", kSeries}, {"CabinetDoubleDoorC6", kSeries},
    {"CabinetDoubleDoor2C6", kSeries}, {"CabinetDoorC6", kSeries},
    {"CabinetWoodSepFront44x39", kSeries}, {"CabinetWoodSepFront83x39", kSeries},
    {"CabinetWoodSepFront63x57", kSeries}, {"CabinetWoodSepFront44x113", kSeries},
    {"CabinetWSF44x39Door", kSeries}, {"CabinetWSF44x39Drawers", kSeries},
    {"CabinetWSF83x39Doors", kSeries}, {"CabinetWSF83x39Drawers", kSeries},
    {"CabinetWSF63x57Door", kSeries}, {"CabinetWSF63x57Drawers", kSeries},
    {"CabinetWSF44x113Door", kSeries}, {"CabinetWSF44x39GlassDoor", kSeries},
    {"CabinetWSF83x39GlassDoors", kSeries}, {"CabinetWSF63x57GlassDoor", kSeries},
    {"CabinetWSF44x113GlassDoor", kSeries},
    {"EWardrobeGlass", kSeries}, {"EWardrobePerf", kSeries}, {"EWardrobeBeech", kSeries},
    {"EWardrobeDDGlass", kSeries}, {"EWardrobeDDPerf", kSeries}, {"EWardrobeDDBeech", kSeries},
    {"WardrobeShelves", kSeries},
};
const Q5PageEntry kShelfAcc[] = {
    {"DrawerH18", kSeries}, {"Drawer2H36", kSeries}, {"DrawerH18C2", kSeries},
    {"Drawer2H36C2", kSeries}, {"FDrawer", kSeries}, {"CDContainer", kSeries},
    {"DrawerH36", kSeries},
    {"DrawerT2C1H18", kSeries},
    {"DrawerT2C2H18", kSeries},
    {"DrawerT2C3H18", kSeries},
    {"DrawerT2C4H18", kSeries},
    {"DrawerT2C5H18", kSeries},
    {"DrawerT2C1H36", kSeries},
    {"DrawerT2C2H36", kSeries},
    {"DrawerT2C3H36", kSeries},
    {"DrawerT2C4H36", kSeries},
    {"DrawerT2C5H36", kSeries},
    {"DrawerPralveC1H18", kSeries},
    {"DrawerPralveC2H18", kSeries},
    {"FilingDrawerPralveC1H36", kSeries},
    {"FilingDrawerPralveC2H36", kSeries}, {"FilingAcc", kSeries},
    {"CDRack", kSeries},
    {"WireBasket", kSeries}, {"SlidingDoor25D", kSeries}, {"SlidingDoor25D_H117", kSeries},
    {"SlidingFreeAcc25D", kSeries}, {"ExtraSlidingDoor", kSeries},
    {"ExtraSlidingDoorC2", kSeries}, {"ExtraSlidingDoorT2C1", kSeries},
    {"ExtraSlidingDoorT2C2", kSeries}, {"ExtraSlidingDoorT2C3", kSeries},
    {"ExtraSlidingDoorT2C4", kSeries}, {"ExtraSlidingDoorT2C5", kSeries},
    {"SlidingFreeAcc2nd25D", kSeries}, {"SlidingAcc25D", kSeries},
    {"SlidingFreeAccPralve25D", kSeries},
    {"ExtraSlidingDoorPralveC1", kSeries}, {"ExtraSlidingDoorPralveC2", kSeries},
    {"Strength", kSeries}, {"Divider", kSeries}, {"Front", kSeries}, {"DiscArchive", kSeries},
    {"MouseShelf", kSeries}, {"ETVShelf", kSeries}, {"ComputerShelf", kSeries},
};
// Holds classes of the series alone; the two DravikPavonex products that the builder can add do
// not count towards the tab.
const Q5PageEntry kGableAcc[] = {
    {"GarmentBar", kSeries}, {"Hanger", kSeries}, {"WallHolder", kSeries}, {"Vospet", kSeries},
    {"Wheel", kSeries}, {"WheelD", kSeries}, {"WheelB", kSeries}, {"WheelA", kSeries},
    {"WheelC", kSeries}, {"Topdeco", kSeries},
    {"TopdecoLight2", kSeries}, {"Wand2Gable", kSeries}, {"Bracket", kSeries},
    {"BracketW25", kSeries}, {"BracketW35", kSeries}, {"TerminalFitting", kSeries},
    {"TopdecoLight", kSeries}, {"WireSupport", kSeries}, {"GablePlast", kSeries},
    {"WallSupport", kSeries}, {"WallSupport2", kSeries}, {"SquareSupport", kSeries},
    {"Q5Desk", kSeries}, {"HangingDesk", kSeries}, {"PvnDesk", kSeries},
    {"GableShelf", kSeries}, {"GableCDShelf", kSeries}, {"GableTowelShelf", kSeries},
    {"GableBasket", kSeries}, {"GableLaundryBasket", kSeries}, {"GableHandle", kSeries},
    {"OrdnerBox", kSeries}, {"SpiceShelf", kSeries},
};
// A class may stand in several lists: Q5Shelf and WireShelf are also on the shelves page, Hanger
// and WallHolder on the gable accessory page. Linking one of them is enough for a tab on both
// pages.
const Q5PageEntry kSindor[] = {
    {"Q5Shelf", kSeries}, {"WireShelf", kSeries}, {"WoodShelfC4", kSeries},
    {"WireBasket2", kSeries}, {"BasketShelfExt", kSeries}, {"BasketShelfFix", kSeries},
    {"TrouserHolder", kSeries},
    {"TieHolder", kSeries}, {"ShoeRack", kSeries}, {"GarmentBar2", kSeries}, {"Hanger", kSeries},
    {"WallHolder", kSeries}, {"Q5SindorWallMounting", kSeries},
};
// These classes belong to another package, so the search of the series' class list is skipped and
// the lazy init table alone decides.
const Q5PageEntry kArrangement[] = {{"Arrangement", "DravikMain"},
                                    {"ExtraComponents", "DravikMain"}};
// clang-format on

#define Q5_PAGE(pkg, folder, list)         \
    {                                      \
        pkg, folder, list, std::size(list) \
    }
// In the order the program creates them.
const Q5PageDef kPages[] = {
    Q5_PAGE("DravikQ5Shelves", "shelves", kShelves),
    Q5_PAGE("DravikQ5Cabinets38", "cabinets38", kCabinets38),
    Q5_PAGE("DravikQ5Cabinets38II", "cabinets38II", kCabinets38II),
    Q5_PAGE("DravikQ5ShelfAcc", "shelfacc", kShelfAcc),
    Q5_PAGE("DravikQ5GableAcc", "gableacc", kGableAcc),
    Q5_PAGE("DravikQ5Sindor", "sindor", kSindor),
    Q5_PAGE("DravikQ5Arrangement", "arrangement", kArrangement),
};
#undef Q5_PAGE
// Positions in kPages and kSlots. PageIcon treats the last two pages specially by these numbers,
// so they must change when the pages are reordered.
constexpr int kShelvesPage = 0, kSindorPage = 5, kArrangementPage = 6;

// What each page's package does differently.
struct PageSlots {
    // Goes into the build slot and is set for every page.
    PkgHookFn build;
    PkgHookFn load;  // slot 3; null: nothing stored
    PkgHookFn save;  // slot 4
    // Looked up in the series' package; null for the arrangement page, whose picture comes from a
    // hook instead.
    const char* iconClass;
    // The tab's picture while the icon class is not linked.
    const char* iconFallback = nullptr;
};

// Fills both the load and the save slot of the arrangement page, so either one loads the package
// and answers 1.
intptr_t LoadArrangementPkg(PkgObject*)
{
    LoadPkg("DravikQ5Arrangement");
    return 1;
}

// Row i belongs to page i of kPages. A row that ends after the icon class leaves the fallback
// null, so that page has no second picture to try.
const PageSlots kSlots[] = {
    {&BuildShelvesToolbox, &LoadShelvesChoices, &SaveShelvesChoices, "Q5Shelf_25D_38"},
    {&BuildCabinets38Toolbox, nullptr, nullptr, "ECabinetGlass", "WoodCabinetGlassDDoor"},
    {&BuildCabinets38IIToolbox, nullptr, nullptr, "MetalChromeCabinetA113"},
    {&BuildShelfAccToolbox, nullptr, nullptr, "DrawerH18"},
    {&BuildGableAccToolbox, nullptr, nullptr, "WallHolder"},
    {&BuildSindorToolbox, nullptr, nullptr, "Q5Shelf_25D_38"},
    {&BuildArrangementToolbox, &LoadArrangementPkg, &LoadArrangementPkg, nullptr},
};
// Catches a row missing from one table, but not two rows swapped; the order has to be kept by
// hand.
static_assert(std::size(kSlots) == std::size(kPages));

// The two flags make the init and the resource loading run once for each package that Create
// makes.
struct PageState {
    PkgClass* record = nullptr;
    bool initDone = false;
    bool resDone = false;
};
PageState gState[std::size(kPages)];

// Looks the slot up at each call, so it follows the series' current record. The result is null
// when the series has no record or the slot is empty, and callers test it before they call.
PkgSlot SeriesSlot(int32_t slot)
{
    PkgClass* series = DravikQ5PkgClass();
    return series ? PkgSlots(series)[slot] : nullptr;
}

// Fills the section slots of pages that store nothing and answers 1, as the arrangement page's
// hook does.
intptr_t NothingStored(PkgObject*) { return 1; }

// Runs the series' resource hook on this page's package, then ties the page's resources to the
// series and loads them. The flag is set before the hook, so a call that comes back here during it
// returns at once.
template <int N> intptr_t LoadRes(PkgObject* pkg)
{
    PageState& s = gState[N];
    if (s.resDone) return 0;
    s.resDone = true;
    if (auto fn = reinterpret_cast<PkgHookFn>(SeriesSlot(kSlotPrepareRes))) fn(pkg);
    PutRSPkg(kPages[N].pkg, kSeries);
    LoadPkgRes(kPages[N].pkg, 0);
    return 0;
}

template <int N> intptr_t Init(PkgObject* pkg)
{
    PageState& s = gState[N];
    // Set first: the series' init runs this package's resource slot, which may come back here.
    if (s.initDone) return 0;
    // If the series' init reaches LoadRes for this page, resDone is already set when the call
    // below is made, and that call does nothing. The resources are thus loaded once by either
    // path.
    s.initDone = true;
    if (auto fn = reinterpret_cast<PkgHookFn>(SeriesSlot(kSlotInit))) fn(pkg);
    PutLazyPkgParent(kPages[N].pkg, kSeries);
    LoadRes<N>(pkg);
    // Comes after the resources, because page builders take their label texts from the page's
    // package.
    NewToolbox(kPages[N].pkg);
    return 0;
}

// The caller's buffer must hold 260 characters. With a home folder of C:/home, page 1 gives
// C:/home/dravik/res/q5/toolbox/cabinets38.
template <int N> char* ResFolder(PkgObject*, char* buffer)
{
    mSafeSPrintfN(buffer, 260, "%s/dravik/res/q5/toolbox/%s", GetHomeDir(), kPages[N].folder);
    return buffer;
}

// Each output may be null and is then skipped. The name buffer must hold 400 characters and gets
// the package name; the text is left empty and the scale is 1.
void FillIconTexts(const char* pkg, char* name, char* text, double* scale)
{
    if (name) mSafeSPrintfN(name, 400, "%s", pkg);
    if (text) text[0] = 0;
    if (scale) *scale = 1.0;
}

// The toolbox shape of a prototype of the class, or through make when given; none when the
// class is not linked.
Graph* ClassIcon(const char* iconClass, Graph* (*make)(Snapper*))
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kSeries, iconClass));
    if (!klass) return nullptr;
    // The prototype exists just long enough to draw the picture and is deleted below on either
    // path, so the graph returned must not depend on it.
    Snapper* prototype = NewSnapper(klass, 4);
    if (!prototype) return nullptr;
    Graph* graph = nullptr;
    if (make) {
        // A given maker replaces the class's own shape slot altogether; if it returns null, the
        // slot is not tried.
        graph = make(prototype);
    } else if (auto shape = reinterpret_cast<Graph* (*)(Snapper*)>(
                   ClassSlots(ObjClass(prototype))[kBasicToolboxShape])) {
        graph = shape(prototype);
    }
    DeleteSnapper(prototype);
    return graph;
}

// Empty until SetQ5ArrangementHooks is called, so a hook must be tested before use.
Q5ArrangementHooks gArrangementHooks = {};

template <int N> void PageIcon(PkgObject* pkg, void** graph, char* name, char* text, double* scale)
{
    const char* own = kPages[N].pkg;
    auto* klass = pkg ? static_cast<PkgClass*>(pkg->klass) : nullptr;
    // The slot answers only for this page's own package. With a null package, or one whose class
    // has another name, the request goes to the series' default, and if there is none the outputs
    // stay untouched.
    if (!klass || !klass->name || std::strcmp(klass->name, own) != 0) {
        if (auto fn = reinterpret_cast<PkgToolboxItemFn>(SeriesSlot(kSlotDefaultToolboxItem)))
            fn(pkg, graph, name, text, scale);
        return;
    }
    Graph* icon = nullptr;
    // The Sindor page has the same icon class as the shelves page, and its own maker draws the
    // picture from that prototype. The arrangement page never reaches ClassIcon, since both its
    // class names are null.
    if (N == kArrangementPage)
        icon = gArrangementHooks.makeTabIcon ? gArrangementHooks.makeTabIcon() : nullptr;
    else
        icon = ClassIcon(kSlots[N].iconClass, N == kSindorPage ? &MakeSindorTabIcon : nullptr);
    // The first cabinet page, for example, tries ECabinetGlass and then WoodCabinetGlassDDoor. If
    // both fail, the graph is set to null while the name and scale are still filled in.
    if (!icon && kSlots[N].iconFallback) icon = ClassIcon(kSlots[N].iconFallback, nullptr);
    if (graph) *graph = icon;
    FillIconTexts(own, name, text, scale);
}

// Makes the series first if it is missing, since its record is the parent of the new one. The
// check for the page comes after that, so a page that exists by then, or a repeated call, keeps
// its record and flags.
template <int N> void Create()
{
    if (!HasPkg(kSeries)) DravikInitQ5Pkg();
    const char* name = kPages[N].pkg;
    if (HasPkg(name)) return;
    PkgClass* record = NewPkgClass(name, GetPkgClass(kSeries));
    // Clears both flags along with the new record, so its init and resource loading will run.
    gState[N] = PageState {record, false, false};
    // Pages without a load or save hook still get a function here, which keeps both section slots
    // filled.
    SetPkgSlot(record, kSlotReadSectionB, kSlots[N].load ? kSlots[N].load : &NothingStored);
    SetPkgSlot(record, kSlotWriteSectionB, kSlots[N].save ? kSlots[N].save : &NothingStored);
    SetPkgSlot(record, kSlotResDir, &ResFolder<N>);
    SetPkgSlot(record, kSlotInit, &Init<N>);
    SetPkgSlot(record, kSlotPrepareRes, &LoadRes<N>);
    SetPkgSlot(record, kSlotBuildToolbox, kSlots[N].build);
    SetPkgSlot(record, kSlotDefaultToolboxItem, &PageIcon<N>);
    // The package is made from the record once the slots are set, and is registered before its
    // properties are put.
    PkgObject* pkg = NewPkg(record);
    PutPkg(name, pkg);
    // A page with nothing to pick has no tab; it gets one when its classes are linked.
    PutProp(pkg, &cCurPkgSym::hasToolBox, Q5PageOffersAny(name));
    PutProp(pkg, &cCurPkgSym::hasPrint, 0);
}

}  // namespace

// Each function is tied to a page by its index. The plain numbers 1 to 4 must follow the order of
// kPages, for a wrong one would create another page without a compile error.
void InitDravikQ5Shelves() { Create<kShelvesPage>(); }
void InitDravikQ5Cabinets38() { Create<1>(); }
void InitDravikQ5Cabinets38II() { Create<2>(); }
void InitDravikQ5ShelfAcc() { Create<3>(); }
void InitDravikQ5GableAcc() { Create<4>(); }
void InitDravikQ5Sindor() { Create<kSindorPage>(); }
void InitDravikQ5Arrangement() { Create<kArrangementPage>(); }

// The count may be null. The array is static, so the caller may keep the pointer and must not free
// it.
const Q5PageDef* GetQ5PageDefs(size_t* count)
{
    if (count) *count = std::size(kPages);
    return kPages;
}

// Compares the whole name, case included; an unknown or null name gives null.
const Q5PageDef* FindQ5PageDef(const char* pkg)
{
    for (const Q5PageDef& p : kPages)
        if (pkg && std::strcmp(p.pkg, pkg) == 0) return &p;
    return nullptr;
}

// A class of the series counts if the series' list has an init function for it. A name not found
// there, or one from another package, is then looked up in the lazy init table. A null name gives
// 0.
int32_t IsQ5ClassLinked(const char* classPkg, const char* className)
{
    if (!classPkg || !className) return 0;
    if (std::strcmp(classPkg, kSeries) == 0) {
        int32_t count = 0;
        const DravikQ5ClassEntry* list = DravikQ5ClassList(&count);
        // A listed class without an init function is passed over here, though the table below may
        // still have it.
        for (int32_t i = 0; i < count; ++i)
            if (list[i].init && std::strcmp(list[i].name, className) == 0) return 1;
    }
    // The table may be absent, in which case the answer is 0.
    const StrHash2* inits = GetLazyClassInitTable();
    return inits && IsStrHash2Key(inits, classPkg, className) ? 1 : 0;
}

// Stops at the first linked class and gives 0 for an unknown page. Create stores the answer once,
// as the package's tab property, so classes linked later do not change that property through this
// call.
int32_t Q5PageOffersAny(const char* pkg)
{
    const Q5PageDef* def = FindQ5PageDef(pkg);
    if (!def) return 0;
    for (size_t i = 0; i < def->count; ++i)
        if (IsQ5ClassLinked(def->entries[i].classPkg, def->entries[i].className)) return 1;
    return 0;
}

// Replaces the whole set, so a hook left null in the new one is dropped. PageIcon reads the hooks
// when a picture is asked for, so they may be set after the page is created.
void SetQ5ArrangementHooks(const Q5ArrangementHooks& hooks) { gArrangementHooks = hooks; }

// Refers to the live set, so a later SetQ5ArrangementHooks shows through a reference that is kept.
const Q5ArrangementHooks& GetQ5ArrangementHooks() { return gArrangementHooks; }
