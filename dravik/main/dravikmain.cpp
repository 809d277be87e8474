// Creation of the product's main package and its data slots.
#include "dravik/main/dravikmain.h"

#include "dravik/main/aboutdlg.h"
#include "dravik/main/arrange.h"
#include "dravik/main/calcdlg.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/extra.h"
#include "dravik/main/finish3d.h"
#include "dravik/main/listbuild.h"
#include "dravik/main/listrow.h"
#include "dravik/main/logindlg.h"
#include "dravik/main/prefdlg.h"
#include "dravik/main/preview.h"
#include "dravik/main/pricelistimport.h"
#include "dravik/main/pricemerge.h"
#include "dravik/main/printdlg.h"
#include "dravik/main/quotation.h"
#include "dravik/main/quoteinfo.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/main/title.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/curve.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/ui/dbedit/dbedit.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "std/common/dwg/layersnap.h"
#include "std/common/dwg/viewer.h"
#include "std/common/reseditdb.h"
#include "std/common/stdcommon.h"

// Creates the DravikMain package as a child of StdCommon and hangs its behaviour on the package
// class's slots. DravikInitMainPkg only wires things up; loading resources, opening databases and
// registering most classes wait in the slot functions. The init, resource and database handlers
// each guard their work with a flag, and the first two run StdCommon's own handler before their
// own. Database loading goes through DravikLoadDbs, both for the guarded first load and for later
// reloads. The menu handler likewise lets StdCommon add its entries first, except in the two menus
// the product fills itself.
ZR_SOURCE_NAME("dravik/main/dravikmain");

namespace {

// The first three flags belong to one creation of the package and are cleared when
// DravikInitMainPkg builds it. mainPkgNameSet is never cleared, so it holds for the whole process.
bool initDone = false;
bool resourcesDone = false;
bool databasesDone = false;
bool mainPkgNameSet = false;

constexpr int32_t kResAccess = static_cast<int32_t>(0x80000000u);

struct PkgDbFile {
    const char* file;
    const char* labelKey;
    // Handed unchanged to LoadPkgDb as its last argument; set for the two price databases only.
    int32_t listed;
};

// DravikLoadDbs opens these in table order. The second field is a resource key, not the label
// itself: the text is looked up at every load.
const PkgDbFile kDatabases[] = {
    {"main.db", "DravikMainDB", 0},
    {"price.db", "DravikMainPriceDB", 1},
    {"article.db", "DravikMainArticleDB", 0},
    {"vn/price.db", "DravikMainVNPriceDB", 1},
    {"vn/article.db", "DravikMainVNArticleDB", 0},
    {"languages.db", "DravikMainLanguagesDB", 0},
};

// The object methods the Edit menu's material entry asks and runs.
constexpr int32_t kSlotCanChangeMaterial = 163;
constexpr int32_t kSlotChangeMaterial = 164;

// The StdCommon class's own slot, run first where the product builds on the standard package.
template <typename Fn = PkgHookFn> Fn StdCommonSlot(int32_t slot)
{
    // The slot is read from StdCommon's class and not from the package's, whose slot holds the
    // product's override: calling that one from inside the override would recurse. Fn must match
    // the slot's real signature, since the cast checks nothing.
    PkgClass* parent = GetPkgClass("StdCommon");
    return parent ? reinterpret_cast<Fn>(PkgSlots(parent)[slot]) : nullptr;
}

intptr_t RunStdCommonSlot(PkgObject* pkg, int32_t slot)
{
    // A missing StdCommon class or an empty slot counts as nothing to run and gives 0.
    auto fn = StdCommonSlot(slot);
    return fn ? fn(pkg) : 0;
}

// A null first argument compares unequal to everything; the second must not be null.
bool Is(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

char* DravikResFolder(PkgObject*, char* buffer)
{
    // The caller's buffer must hold 260 characters. The package argument is unused, which lets
    // DravikLoadDbsOnce pass null for it.
    mSafeSPrintfN(buffer, 260, "%s/dravik/res/main", GetHomeDir());
    return buffer;
}

intptr_t DravikLoadResources(PkgObject* pkg)
{
    if (resourcesDone) return 0;
    // Set before the work, so a call that arrives while the loading runs returns at once. Both the
    // resource slot and DravikInitClasses come here, and whichever is first does the loading.
    resourcesDone = true;
    RunStdCommonSlot(pkg, kSlotPrepareRes);
    PutRSPkg("DravikMain", "StdCommon");
    LoadPkgRes("DravikMain", kResAccess);
    for (const char* file : {"articledb.res", "display.res", "vn/articledb.res"})
        LoadPkgResFile("DravikMain", file, nullptr, kResAccess);
    return 0;
}

// Ignores databasesDone and skips the price merge: a reload opens the same files again, however
// often it is asked for.
intptr_t DravikReloadDbs(PkgObject*)
{
    DravikLoadDbs();
    return 0;
}

intptr_t DravikLoadDbsOnce(PkgObject*)
{
    if (databasesDone) return 0;
    databasesDone = true;
    // The previous installation's prices first, so that the databases open with them.
    char folder[260];
    DravikMergePriceDb(DravikResFolder(nullptr, folder));
    DravikLoadDbs();
    return 0;
}

intptr_t DravikInitClasses(PkgObject* pkg)
{
    if (initDone) return 0;
    initDone = true;
    RunStdCommonSlot(pkg, kSlotInit);
    PutLazyPkgParent("DravikMain", "StdCommon");
    // Does nothing if the resource slot has already run.
    DravikLoadResources(pkg);
    PutProp(pkg, &cCurPkgSym::RoomQuantityActivation, 1);
    DravikRegisterBaseClasses();
    DravikRegisterExtraComponentsClass();
    DravikRegisterArrangementClass();
    // The catalogue's databases are edited by the administrator only.
    DBMSPutAdminPasswdRequired(1);
    // The finishes' states are made again after every renderer restart.
    DravikRegisterMaterialStates();
    AddPostReset3D(&DravikRegisterMaterialStates);
    return 0;
}

intptr_t DravikPrintSelectText(PkgObject*)
{
    // The text's pointer travels in the slot's integer answer.
    return reinterpret_cast<intptr_t>(GetRs("DravikMain", "PrintSelectText"));
}

// A double click on the drawing opens nothing of the product's.
intptr_t DravikNoDoubleClickPopup(PkgObject*) { return 0; }

// The selected object if its class lets its material be changed, else null. Null covers no
// selection, an object without a class, an empty slot in the class and a class that answers 0.
Snapper* SelectedMaterialObject()
{
    Snapper* obj = GetSelectObj();
    if (!obj || !obj->klass) return nullptr;
    auto can =
        reinterpret_cast<intptr_t (*)(Snapper*)>(ClassSlots(ObjClass(obj))[kSlotCanChangeMaterial]);
    return can && can(obj) ? obj : nullptr;
}

void ChangeSelectedMaterial()
{
    // The object is asked for again here instead of being kept from the time the menu was built,
    // since the selection may differ by the time the entry runs.
    Snapper* obj = SelectedMaterialObject();
    if (!obj) return;
    if (auto change =
            reinterpret_cast<void (*)(Snapper*)>(ClassSlots(ObjClass(obj))[kSlotChangeMaterial]))
        change(obj);
}

void AppendEntry(pseq* items, const char* name, bool enabled, ZrMenuEntryCB action)
{
    // Only "_NA" without an action becomes a separator. Any other name is a resource key whose
    // text is shown, and a disabled entry loses its action as well as its enabled mark.
    const bool separator = !action && Is(name, "_NA");
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, name, separator ? "_separator" : GetRs("DravikMain", name),
                             "", "", enabled ? 1 : 0, 0, 0, enabled ? action : nullptr, nullptr));
}

// The margins of the drawing page, metres.
double PrintConstant(const char* key)
{
    // The constant may be held by a package other than DravikMain, so its holder is looked up
    // first. A constant found nowhere counts as 0, which puts that margin on the page's edge.
    const char* holder = FindTuplePkg("DravikMain", "print-constants", key);
    return holder ? GetTupleFLOAT(holder, "print-constants", key, "value") : 0;
}

// Serves selecting and deselecting alike, so it ignores which objects changed.
void DravikSelectionHook(Snapper*, Snapper*) { DravikSelectionChanged(); }

// The series price their objects through the quotation, not object by object: the run only
// notes the object for the quotation's rows. The nothing it adds holds while the object is
// unchanged; the quotation's rows look at the object themselves.
intptr_t DravikPriceNothing(PkgObject*, void* object, HashTable** items, double*)
{
    DravikNoteObjectPriced(static_cast<Snapper*>(object));
    if (items) SetItemListKept(ItemListOf(items), 1);
    return 0;
}

// A new drawing carries none of the last one's quotation data: no adjustments, no discount.
intptr_t DravikNewDrawing(PkgObject*)
{
    DravikResetDrawingData();
    return 0;
}

void WriteDefaultPrefs()
{
    static const char* const kDefaults[][2] = {
        {"ArrangementsMainPath", "$ZR_HOME\\dravik\\arrangements"}, {"3DSetting", "Speed"}};
    bool written = false;
    // Each preference is tested on its own, so a value already stored is kept and only missing
    // ones are filled in. The path is stored with $ZR_HOME unexpanded. Nothing is saved when both
    // exist.
    for (const auto& pref : kDefaults)
        if (!HasPref("DravikMain", pref[0])) {
            PutPrefSTR("DravikMain", pref[0], pref[1]);
            written = true;
        }
    if (written) SavePrefs();
}

}  // namespace

// The product's Company menu: its calculation and its quotation information. The
// product's About replaces the standard package's Help entries; the product adds the Edit menu's
// material change.
intptr_t DravikAddMenus(PkgObject* pkg, const char* window, const char* menu, void* list)
{
    auto* items = static_cast<pseq*>(list);
    const bool company = Is(window, "Main") && Is(menu, "CompanyMenu");
    const bool help = Is(window, "Main") && Is(menu, "HelpMenu");
    // StdCommon's entries are left out of the main window's Company and Help menus only. For
    // "Main" and "EditMenu" its entries come first, then a separator and the material entry; for
    // any other window its entries are all there is.
    if (!company && !help)
        if (auto standard = StdCommonSlot<PkgMenusFn>(kSlotAddMenus))
            standard(pkg, window, menu, list);
    if (!items || !Is(window, "Main")) return 0;
    if (company) {
        AppendEntry(items, "CalcPopupMenuItem", true, &DravikOpenCalc);
        AppendEntry(items, "QuotationInfoMenuItem", true, &DravikOpenQuotationInfo);
        AppendEntry(items, "_NA", true, nullptr);
    } else if (help) {
        AppendEntry(items, "_NA", true, nullptr);
        AppendEntry(items, "AboutMenuItem", true, &DravikOpenAbout);
    } else if (Is(menu, "EditMenu")) {
        AppendEntry(items, "_NA", true, nullptr);
        // Greyed unless the selected object accepts a material change at the moment the menu is
        // built.
        AppendEntry(items, "MaterialChangeMenuItem", SelectedMaterialObject() != nullptr,
                    &ChangeSelectedMaterial);
    }
    return 0;
}

intptr_t DravikDeveloperKey(PkgObject*, int32_t key)
{
    // Only the low byte chooses the command: 0x163 gives 0x63, which is 'c'. Letters are
    // case-sensitive, and other keys do nothing.
    switch (key & 0xff) {
    case 'c':
        DravikDumpListRows();
        break;
    case 'd':
        zprintf("  DravikUpdatePricelistsDB:\n");
        DravikUpdatePricelistsDB();
        zprintf("   Finished...\n");
        break;
    case 'e':
        if (View* view = GetCurView())
            for (ViewEntry* e = view->objects ? view->objects->next : nullptr; e; e = e->next) {
                Snapper* obj = e->link ? e->link->obj : nullptr;
                if (obj && obj->klass)
                    zprintf("  x = %p %s\n", static_cast<void*>(obj), ObjClass(obj)->name);
            }
        break;
    case 'n': {
        char expanded[260];
        zprintf("  CshExpandTilde: %s\n",
                ExpandPathVars(expanded, "$ZR_HOME\\dravik\\arrangements\\test.arr"));
        break;
    }
    case 'o':
        OpenDwgGlobalDataViewer();  // as on the standard package's pages
        break;
    case 'z':
        DravikOpenCalc();
        break;
    default:
        break;
    }
    return 0;
}

intptr_t DravikPrintFrameCurve(PkgObject*, void*, double w, double h)
{
    const double left = PrintConstant("cDrwLeftMargin"), right = PrintConstant("cDrwRightMargin");
    const double up = PrintConstant("cDrwUpMargin"), down = PrintConstant("cDrwDownMargin");
    Curve* curve = NewCurve(5, 0.1);
    // One stroke draws both halves. With w 0.2, h 0.3 and all margins 0.01 it starts at (0.19,
    // 0.15), goes round the upper half by (0.19, 0.01), (0.01, 0.01) and (0.01, 0.15), and returns
    // to its start, which draws the dividing line. It then runs down by (0.19, 0.29) and (0.01,
    // 0.29) to end at (0.01, 0.15). The division lies at half the page's height, even when the
    // upper and lower margins differ.
    const double points[][2] = {{w - right, h / 2}, {w - right, up},    {left, up},
                                {left, h / 2},      {w - right, h / 2}, {w - right, h - down},
                                {left, h - down},   {left, h / 2}};
    for (const auto& p : points) AddCurvePoint(curve, p[0], p[1]);
    return reinterpret_cast<intptr_t>(curve);
}

void DravikLoadDbs()
{
    for (const PkgDbFile& db : kDatabases)
        LoadPkgDb("DravikMain", GetRs("DravikMain", db.labelKey), db.file, db.listed);
}

intptr_t DravikOfferLanguages(PkgObject*)
{
    static const char* const kLanguages[][2] = {{"AmericanEnglish", "default"},
                                                {"Swedish", "swedish"},
                                                {"German", "german"},
                                                {"French", "french"},
                                                {"Italian", "italian"}};
    // Cleared first so that a repeated call does not list the languages twice. The lists are
    // refilled last, once the built-in languages and the table's are both in.
    ClearControlPanelLanguages();
    for (const auto& language : kLanguages) AddControlPanelLanguage(language[0], language[1]);
    // The languages added to the product with the resource editor.
    AppendTableLanguages("DravikMain");
    RefillLanguageLists();
    return 0;
}

void DravikInitMainPkg()
{
    // StdCommon's class is the parent given to NewPkgClass below, so it must exist first.
    if (!HasPkg("StdCommon")) InitStdCommon();
    if (HasPkg("DravikMain")) return;
    PkgClass* mainPkgClass = NewPkgClass("DravikMain", GetPkgClass("StdCommon"));
    SetPkgSlot(mainPkgClass, kSlotResDir, &DravikResFolder);
    SetPkgSlot(mainPkgClass, kSlotReloadDbs, &DravikReloadDbs);
    SetPkgSlot(mainPkgClass, kSlotInit, &DravikInitClasses);
    SetPkgSlot(mainPkgClass, kSlotPrepareRes, &DravikLoadResources);
    SetPkgSlot(mainPkgClass, kSlotLoadDbsOnce, &DravikLoadDbsOnce);
    SetPkgSlot(mainPkgClass, kSlotPriceItems, &DravikPriceNothing);
    SetPkgSlot(mainPkgClass, kSlotRecalc, &DravikRecalcStart);
    SetPkgSlot(mainPkgClass, kSlotRecalcDone, &DravikRecalcEnd);
    SetPkgSlot(mainPkgClass, kSlotWritePreviewData, &DravikGatherPreviewObjects);
    SetPkgSlot(mainPkgClass, kSlotPreviewData, &DravikFillPreviewData);
    SetPkgSlot(mainPkgClass, kSlotTitle, &DravikGetMainTitle);
    SetPkgSlot(mainPkgClass, kSlotLanguages, &DravikOfferLanguages);
    // Series packages descend from this class and can reach the same section handlers, so the four
    // handlers compare their package with the registered DravikMain and write or read nothing for
    // another.
    SetPkgSlot(mainPkgClass, kSlotWriteSectionA, &DravikSaveVersionSection);
    SetPkgSlot(mainPkgClass, kSlotReadSectionA, &DravikLoadVersionSection);
    SetPkgSlot(mainPkgClass, kSlotWriteSectionB, &DravikSaveDataSection);
    SetPkgSlot(mainPkgClass, kSlotReadSectionB, &DravikLoadDataSection);
    SetPkgSlot(mainPkgClass, kSlotLoaded, &DravikDrawingLoaded);
    SetPkgSlot(mainPkgClass, kSlotNewDrawing, &DravikNewDrawing);
    SetPkgSlot(mainPkgClass, kSlotPrintListText, &DravikPrintSelectText);
    SetPkgSlot(mainPkgClass, kSlotViewHook25, &DravikNoDoubleClickPopup);
    SetPkgSlot(mainPkgClass, kSlotPrintHook, &DravikDeveloperKey);
    SetPkgSlot(mainPkgClass, kSlotFrameScale, &DravikPrintFrameCurve);
    SetPkgSlot(mainPkgClass, kSlotAddMenus, &DravikAddMenus);
    SetPkgSlot(mainPkgClass, kSlotPrefs, &DravikOpenPreferences);
    SetPkgSlot(mainPkgClass, kSlotPrintDialog, &DravikPrintDialogSlot);
    SetPkgSlot(mainPkgClass, kSlotStartDialog, &DravikStartupDialog);
    PkgObject* pkg = NewPkg(mainPkgClass);
    // From here on GetPkg("DravikMain") finds the package, and a second DravikInitMainPkg returns
    // early.
    PutPkg("DravikMain", pkg);
    // Known from creation on: the series' arrangement page, made next, has a tab only for an
    // entry it can offer.
    DravikRegisterArrangementClass();
    PutProp(pkg, &cCurPkgSym::hasToolBox, 0);
    PutProp(pkg, &cCurPkgSym::hasPrint, 1);
    DravikRegisterSymbols();
    DravikRegisterCreationOrder();
    // A section's back snaps onto the wall lines of an imported plan's snapping layers.
    AddDwgLayerSnapType(&DravikSnap::ShelfBack);
    // Empty until the quotation information chooses one: the user's own language then prints.
    PutStrProp(mainPkgClass, &cCurPkgSym::language, GetPrefSTR("DravikMain", "PrintLanguage"));
    // These defaults go on the class, not the object. A drawing's own print settings are set on
    // the object, and DravikResetDrawingData removes them there so that the class's values answer
    // again.
    DravikInitPrintDefaults(mainPkgClass);
    DravikInitRefLayer2Queue();
    PutSelectedHook(&DravikSelectionHook);
    PutDeselectedHook(&DravikSelectionHook);
    WriteDefaultPrefs();
    DravikRefreshArrangementPicture();
    PutStrProp(mainPkgClass, &StdCommonProp::printArea, "");
    // A new run of the package (tests make it again) starts its once-flags afresh.
    initDone = resourcesDone = databasesDone = false;
    if (!mainPkgNameSet) {
        mainPkgNameSet = true;
        PutMainPkgName("DravikMain");
    }
}
