// Creation of the standard package, its symbols and its data slots.
#include "std/common/stdcommon.h"

#include <cstring>
#include <iterator>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/quit.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "std/common/acad/model.h"
#include "std/common/acad/route.h"
#include "std/common/acad/storage.h"
#include "std/common/acad/undo.h"
#include "std/common/acad/zeropoint.h"
#include "std/common/background/bitmap.h"
#include "std/common/background/drawimage.h"
#include "std/common/calc/list.h"
#include "std/common/colormenu.h"
#include "std/common/cust25d/cust25d.h"
#include "std/common/dwg/model.h"
#include "std/common/measuremode.h"
#include "std/common/oldnames.h"
#include "std/common/popup/calc.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/settings.h"
#include "std/common/reseditdb.h"
#include "std/common/room/room.h"
#include "std/common/section.h"
#include "std/common/select/joins.h"
#include "std/common/snapshot/snapshot.h"
#include "std/common/stdui.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/import/import3d.h"
#include "std/common/t3d/mtrlist.h"
#include "std/common/t3d/render/renderwin.h"
#include "std/common/text/richtext.h"
#include "std/common/text/rtextdata.h"

// Defines the standard package's symbols, registers them under their names and supplies the
// functions behind its slots. InitStdCommon makes the package class, fills the slots, creates the
// package and then sets up what hangs on it; the slot functions later load resources and data
// bases, reset state for a new drawing and recalculate the price. Flags keep the loading to one
// run per package made. StdRecalcPrice and FollowCalcPrice share gCalcPricePart, the calculation
// list's share of the drawing's price.
ZR_SOURCE_NAME("std/common/stdcommon");

// Each symbol list is expanded twice: here into the variables and further down into tables of
// their addresses and names. An entry added to a list therefore gets both, and its name cannot
// drift from its variable. The extra macro parameters swallow the type that the property list
// carries.
#define STD_COMMON_DEFINE(name, ...) property name;
namespace StdCommonProp {
STD_COMMON_PROPERTIES(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE
#define STD_COMMON_DEFINE(name) zname name;
namespace StdCommonZname {
STD_COMMON_ZNAMES(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE
#define STD_COMMON_DEFINE(name) zgroup name;
namespace StdCommonZgroup {
STD_COMMON_ZGROUPS(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE
#define STD_COMMON_DEFINE(name) snaptype name;
namespace StdCommonSnap {
STD_COMMON_SNAPTYPES(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE
#define STD_COMMON_DEFINE(name) gid name;
namespace StdCommonGid {
STD_COMMON_GIDS(STD_COMMON_DEFINE)
}
#undef STD_COMMON_DEFINE

namespace {

// The calculation list's part of the drawing's price at the last recalculation.
double gCalcPricePart = 0;

// These are set when loading starts, not when it succeeds, so a failed load is not tried again by
// the same slot. InitStdCommon clears them for a package made anew.
bool gResourcesLoaded = false;
bool gDatabasesLoaded = false;

// Holds the variable's address, since the address is the symbol's identity; the name is a literal.
struct NamedSymbol {
    EnumSym symbol;
    const char* name;
};

#define STD_COMMON_ENTRY(name, type) {&StdCommonProp::name, #name, type},
const PropSymbolEntry kProperties[] = {STD_COMMON_PROPERTIES(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
// The pieces join into one literal: an entry called foo would be registered as
// "StdCommon:zname(foo)".
#define STD_COMMON_ENTRY(name) {&StdCommonZname::name, "StdCommon:zname(" #name ")"},
const NamedSymbol kZnames[] = {STD_COMMON_ZNAMES(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) {&StdCommonZgroup::name, "StdCommon:zgroup(" #name ")"},
const NamedSymbol kZgroups[] = {STD_COMMON_ZGROUPS(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) {&StdCommonSnap::name, "StdCommon:snaptype(" #name ")"},
const NamedSymbol kSnapTypes[] = {STD_COMMON_SNAPTYPES(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) {&StdCommonGid::name, "StdCommon:gid(" #name ")"},
const NamedSymbol kGids[] = {STD_COMMON_GIDS(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY
#define STD_COMMON_ENTRY(name) &StdCommonProp::name,
const EnumSym kNotSaved[] = {STD_COMMON_NOSAVE(STD_COMMON_ENTRY)};
#undef STD_COMMON_ENTRY

// Adding or removing a list entry stops the build until the count here is changed too.
static_assert(std::size(kProperties) == 203 && std::size(kZnames) == 40 &&
              std::size(kZgroups) == 12 && std::size(kSnapTypes) == 71 && std::size(kGids) == 15 &&
              std::size(kNotSaved) == 11);

// The methods of the structure kinds and the constructors of the object kinds belong to the
// modules of those values; each registers its own when it exists.
void RegisterStdCommonSymbols()
{
    // The names outlive a freed package registry; register them only where the registry lacks them.
    if (FindEnumName(&StdCommonProp::ArcSet)) return;
    // The check on ArcSet answers for the whole set: either everything below is registered or
    // nothing is. A symbol registered elsewhere under that variable would make this function skip
    // the rest.
    RegisterPropSymbols(kProperties, std::size(kProperties), "StdCommon");
    for (const NamedSymbol& entry : kZnames) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kZgroups) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kSnapTypes) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kGids) Enum(entry.symbol, entry.name);
    // Follows the registration, so the properties marked here are already known by name.
    for (EnumSym symbol : kNotSaved) PutPropNoSave(symbol);
    RegisterMaterialListSettingsMethods();
    RegisterQuotationInfoMethods();
    RegisterRichTextMethods();
    RegisterRTextDataMethods();
    RegisterStdBitmapMethods();
    RegisterDrawingImageFileFactory();
    RegisterImport3DFileFactory();
    RegisterSnapShotInfoFactory();
}

void SeedRoomLevelPrefs()
{
    static const char* const kLevels[][2] = {
        {"RoomLev1", "Section"}, {"RoomLev2", "Department"}, {"RoomLev3", "Room"}};
    // Fills in missing levels only, so a level name already kept in the preferences survives.
    for (const auto& level : kLevels)
        if (!HasPref("StdCommon", level[0])) PutPrefSTR("StdCommon", level[0], level[1]);
}

// Compares with the package registered under the name, so another package that runs the same slot
// function is told apart; null gives false.
bool IsStdCommon(PkgObject* pkg) { return pkg && pkg == GetPkg("StdCommon"); }

// The flag reaches print.db only; the first data base is loaded with 0 in both cases.
void LoadStdCommonDbs(int32_t printListed)
{
    LoadPkgDb("StdCommon", GetRs("StdCommon", "StdCommonDB"), "db", 0);
    LoadPkgDb("StdCommon", GetRs("StdCommon", "StdCommon"), "print.db", printListed);
}

// Loads the two data bases again whatever gDatabasesLoaded says, and leaves languages.db and the
// route set-up alone.
intptr_t StdReloadDbs(PkgObject*)
{
    LoadStdCommonDbs(0);
    return 0;
}

intptr_t StdLoadDbsOnce(PkgObject*)
{
    if (gDatabasesLoaded) return 0;
    gDatabasesLoaded = true;
    const char* mainPkg = GetMainPkgName();
    const char* pagePkg = GetFirstToolboxPkg();
    // The print data base gets 1 only when both package names exist and are equal; a missing name
    // gives 0 and is kept away from strcmp.
    LoadStdCommonDbs(mainPkg && pagePkg && std::strcmp(mainPkg, pagePkg) == 0 ? 1 : 0);
    LoadPkgDb("StdCommon", GetRs("StdCommon", "StdCommon"), "languages.db", 0);
    InitACad3Route();
    return 0;
}

// The buffer must hold at least 260 characters; it is also the return value.
char* StdResFolder(PkgObject*, char* buffer)
{
    mSafeSPrintfN(buffer, 260, "%s/std/res/common", GetHomeDir());
    return buffer;
}

intptr_t StdLoadResources(PkgObject* pkg)
{
    if (gResourcesLoaded) return 0;
    gResourcesLoaded = true;
    // The basic package's own step comes first. It is called explicitly because this function
    // occupies the same slot in the derived class.
    RunBasicPkgSlot(pkg, kSlotPrepareRes);
    PutRSPkg("StdCommon", "ZR");
    constexpr int32_t kAccess = static_cast<int32_t>(0x80000000u);
    LoadPkgRes("StdCommon", kAccess);
    for (const char* file :
         {"surfaces.res", "zrdb.res", "popup.res", "t3d.res", "select.res", "levels.res",
          "tools.res", "pictures.res", "import3d.res", "acad.res", "dwg.res"})
        LoadPkgResFile("StdCommon", file, nullptr, kAccess);
    return 0;
}

intptr_t StdPrintSelectText(PkgObject*)
{
    // The slot's result type is an integer, so the text travels as a pointer value that the caller
    // must cast back.
    return reinterpret_cast<intptr_t>(GetRs("StdCommon", "PrintSelectText"));
}

// Without a product package as the main package the calculation list gives the drawing's price:
// the final price of the whole drawing's rows, gathered anew so that it is never a price of
// rows gone; an open calculation sheet then shows the rows it follows.

intptr_t StdRecalcPrice(PkgObject* pkg)
{
    // Does nothing for another package or when a product package sets the price.
    if (!IsStdCommon(pkg) || !CalcListGivesPrice()) return 0;
    GatherCalcList(1);
    // Taken while the list still holds the whole drawing; the regathering further down may replace
    // its rows. The value is kept so that FollowCalcPrice can later subtract exactly this share.
    gCalcPricePart = GetCalcFinalPrice();
    SetDrawingPrice(gCalcPricePart, 1);
    ShowPriceStatus(RoundReal(GetDrawingPrice()), 1);
    if (IsCalcPopupVisible()) {
        // With a selection the open sheet goes back to the selection's rows, after the price has
        // been set and before the sheets are repainted.
        if (GetSelectObj()) GatherCalcList(0);
        RepaintCalcMainSheet();
        RepaintCalcTotalSheet();
    }
    return 0;
}

intptr_t StdOfferLanguages(PkgObject* pkg)
{
    // Without a language table of its own the package falls back on the basic package's handling.
    if (!HasDbTable("StdCommon", "ControlPanelLanguages"))
        return RunBasicPkgSlot(pkg, kSlotLanguages);
    ClearControlPanelLanguages();
    AppendTableLanguages("StdCommon");
    RefillLanguageLists();
    return 0;
}

intptr_t StdNewDrawing(PkgObject* pkg)
{
    // The basic step runs for whichever package is given; the resets after the check belong to the
    // standard package alone.
    RunBasicPkgSlot(pkg, kSlotNewDrawing);
    if (!IsStdCommon(pkg)) return 0;
    DeleteDwgModel();
    MaterialListSettings* settings = ReadMaterialListSettingsPrefs();
    PutStructProp(pkg, &StdCommonProp::MaterialListSettings, reinterpret_cast<intptr_t>(settings));
    // This function owns the block from the read to here, so the pointer must not be used further
    // down.
    DeleteMaterialListSettings(settings);
    LoadCalcTotalsFromPrefs();
    GetPrintSettingsPrefs();
    ClearCalcEdits();
    ResetQuotationInfo();
    // A new drawing starts without imported drawings.
    PutACad3Model(NewACad3Model());
    ForgetDefaultZeroPoint();
    return 0;
}

// Installations of the Vanmor group price single objects through their own product package.
intptr_t StdPriceItems(PkgObject*, void* object, HashTable** items, double* price)
{
    if (IsConfigGroup("Vanmor") || IsConfigGroup("VanmorDev"))
        return PricePkgItems("VanmorMain", object, items, price);
    // In other configurations the items and the price are left as they came.
    return 0;
}

void FreeStdCommonTables()
{
    DeleteCalcEdits();
    DeleteCalcList();
    FreeCameraEnv();
    FreeCameraSettings();
}

// Load-time hooks and the quit callback, each added once.
void InstallStdCommonHooks()
{
    static bool added = false;
    // Runs on each call, unlike the hooks below, which a second call would add twice.
    InstallOldNameTranslation();
    if (added) return;
    added = true;
    InstallStdColorChangeMenu();
    PutSelectionMenuHook(&Cust25DContextMenuHook);
    PutQuitCallback(&FreeStdCommonTables);
    PutQuitCallback(&FreeRoomModule);
}

}  // namespace

// Takes the function from the basic class itself, not from the package's class. An overriding slot
// function such as StdNewDrawing can thus run the inherited step without calling itself. The entry
// is cast to a function of one package argument, so pass only slots of that form. A missing class
// or an empty slot gives 0.
intptr_t RunBasicPkgSlot(PkgObject* pkg, int32_t slot)
{
    PkgClass* basic = GetBasicPkgClass();
    auto fn = basic ? reinterpret_cast<PkgHookFn>(PkgSlots(basic)[slot]) : nullptr;
    return fn ? fn(pkg) : 0;
}

int32_t LightPkgHasToolbox() { return 0; }

// True with no main package, with an empty name, or with the standard package itself as the main
// one.
int32_t CalcListGivesPrice()
{
    const char* mainPkg = GetMainPkgName();
    return !mainPkg || !*mainPkg || std::strcmp(mainPkg, "StdCommon") == 0;
}

// Updates the price after a change in the calculation list without a full recalculation, and
// answers 1 when it did. It holds back while something is selected, because the list may then hold
// the selection's rows only.
int32_t FollowCalcPrice()
{
    if (!CalcListGivesPrice() || !IsDrawingPriceValid() || GetSelectObj()) return 0;
    const double part = GetCalcFinalPrice();
    // Swaps the old share for the new and leaves the rest of the price alone: 1000 with a share of
    // 300 that becomes 350 gives 1050. The old share has to be used before the next line
    // overwrites it.
    SetDrawingPrice(GetDrawingPrice() - gCalcPricePart + part, 1);
    gCalcPricePart = part;
    ShowPriceStatus(RoundReal(GetDrawingPrice()), 1);
    // Shown now, not at the next recalculation's end.
    FlushUpdates();
    return 1;
}

// Answers 1 when the preferences were saved, which SavePrefs reports as 0. A row of failures shows
// one notice; a success in between arms it again.
int32_t SaveStdCommonPrefs()
{
    static bool told = false;
    if (SavePrefs() == 0) {
        told = false;
        return 1;
    }
    if (!told)
        ZrDoNoticeRs("StdCommon", nullptr, "PrefsNotSavedMsg", kNoticeIconWarning, 1, "Ok", "_nil",
                     "_nil");
    told = true;
    return 0;
}

void InitStdCommon()
{
    // The basic class must exist before the standard class can be derived from it below.
    if (!HasPkg("BasicPkgClass")) InitBasicPkgClass();
    // A repeated call ends here, so the package and its slots are set up once for as long as the
    // package is registered.
    if (HasPkg("StdCommon")) return;
    PkgClass* c = NewPkgClass("StdCommon", GetPkgClass("BasicPkgClass"));
    SetPkgSlot(c, kSlotReadSectionB, &LoadStdCommonData);
    SetPkgSlot(c, kSlotWriteSectionB, &SaveStdCommonData);
    SetPkgSlot(c, kSlotWriteSectionA, &SaveStdCommonSectionA);
    SetPkgSlot(c, kSlotReadSectionA, &LoadStdCommonSectionA);
    SetPkgSlot(c, kSlotLoaded, &StdCommonDrawingLoaded);
    SetPkgSlot(c, kSlotPreviewData, &FillStdCommonPreview);
    SetPkgSlot(c, kSlotRecalc, &StdRecalcPrice);
    SetPkgSlot(c, kSlotPrintListText, &StdPrintSelectText);
    SetPkgSlot(c, kSlotReloadDbs, &StdReloadDbs);
    SetPkgSlot(c, kSlotLoadDbsOnce, &StdLoadDbsOnce);
    SetPkgSlot(c, kSlotResDir, &StdResFolder);
    SetPkgSlot(c, kSlotPrepareRes, &StdLoadResources);
    SetPkgSlot(c, kSlotLanguages, &StdOfferLanguages);
    SetPkgSlot(c, kSlotNewDrawing, &StdNewDrawing);
    SetPkgSlot(c, kSlotPriceItems, &StdPriceItems);
    SetPkgSlot(c, kSlotPrint3D, &PrintRender3DImage);
    FillStdCommonUiSlots(c);
    InitACad3Storage();
    InitACad3Undo();
    // The slots are filled before the package object is made. Once it is entered under its name,
    // IsStdCommon recognises it and a further InitStdCommon returns early.
    PkgObject* pkg = NewPkg(c);
    PutPkg("StdCommon", pkg);
    // A package made anew after the kernel's release loads its texts and data bases anew and
    // builds its registry and toolbox again.
    gResourcesLoaded = false;
    gDatabasesLoaded = false;
    ResetStdCommonUiOnce();
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 1);
    // Comes before printArea is set below, as that property is one of the symbols registered here.
    RegisterStdCommonSymbols();
    ResetCalcEdits();
    InstallStdCommonHooks();
    PutStrProp(pkg, &StdCommonProp::printArea, "");
    SeedRoomLevelPrefs();
    RegisterRoomModule();
    RegisterSelectModule();
    RegisterMeasureMode();
}
