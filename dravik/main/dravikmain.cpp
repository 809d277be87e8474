// Creation of the product's main package and its data slots.
#include "dravik/main/dravikmain.h"

#include "dravik/main/drawdata.h"
#include "dravik/main/preview.h"
#include "dravik/main/pricemerge.h"
#include "dravik/main/title.h"

#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "std/common/stdcommon.h"

ZR_SOURCE_NAME("dravik/main/dravikmain");

namespace {

bool initDone = false;
bool resourcesDone = false;
bool databasesDone = false;
bool mainPkgNameSet = false;

constexpr int32_t kResAccess = static_cast<int32_t>(0x80000000u);

struct PkgDbFile {
    const char* file;
    const char* labelKey;
    int32_t listed;
};

const PkgDbFile kDatabases[] = {
    {"main.db", "DravikMainDB", 0},
    {"price.db", "DravikMainPriceDB", 1},
    {"article.db", "DravikMainArticleDB", 0},
    {"vn/price.db", "DravikMainVNPriceDB", 1},
    {"vn/article.db", "DravikMainVNArticleDB", 0},
};

// The StdCommon class's own slot, run first where the product builds on the standard package.
intptr_t RunStdCommonSlot(PkgObject* pkg, int32_t slot)
{
    PkgClass* parent = GetPkgClass("StdCommon");
    auto fn = parent ? reinterpret_cast<PkgHookFn>(PkgSlots(parent)[slot]) : nullptr;
    return fn ? fn(pkg) : 0;
}

char* DravikResFolder(PkgObject*, char* buffer)
{
    mSafeSPrintfN(buffer, 260, "%s/dravik/res/main", GetHomeDir());
    return buffer;
}

intptr_t DravikLoadResources(PkgObject* pkg)
{
    if (resourcesDone) return 0;
    resourcesDone = true;
    RunStdCommonSlot(pkg, kSlotPrepareRes);
    PutRSPkg("DravikMain", "StdCommon");
    LoadPkgRes("DravikMain", kResAccess);
    for (const char* file : {"articledb.res", "display.res", "vn/articledb.res"})
        LoadPkgResFile("DravikMain", file, nullptr, kResAccess);
    return 0;
}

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

// The class registrations, the database editor's protection and the 3D material states join
// this init when their subsystems exist.
intptr_t DravikInitClasses(PkgObject* pkg)
{
    if (initDone) return 0;
    initDone = true;
    RunStdCommonSlot(pkg, kSlotInit);
    DravikLoadResources(pkg);
    PutProp(pkg, &cCurPkgSym::RoomQuantityActivation, 1);
    return 0;
}

// The series price their objects through the quotation, not object by object.
intptr_t DravikPriceNothing(PkgObject*, void*, HashTable**, double*) { return 0; }

// A new drawing carries none of the last one's quotation data.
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
    for (const auto& pref : kDefaults)
        if (!HasPref("DravikMain", pref[0])) {
            PutPrefSTR("DravikMain", pref[0], pref[1]);
            written = true;
        }
    if (written) SavePrefs();
}

}  // namespace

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
    ClearControlPanelLanguages();
    for (const auto& language : kLanguages) AddControlPanelLanguage(language[0], language[1]);
    RefillLanguageLists();
    return 0;
}

void DravikInitMainPkg()
{
    if (!HasPkg("StdCommon")) InitStdCommon();
    if (HasPkg("DravikMain")) return;
    PkgClass* mainPkgClass = NewPkgClass("DravikMain", GetPkgClass("StdCommon"));
    SetPkgSlot(mainPkgClass, kSlotResDir, &DravikResFolder);
    SetPkgSlot(mainPkgClass, kSlotReloadDbs, &DravikReloadDbs);
    SetPkgSlot(mainPkgClass, kSlotInit, &DravikInitClasses);
    SetPkgSlot(mainPkgClass, kSlotPrepareRes, &DravikLoadResources);
    SetPkgSlot(mainPkgClass, kSlotLoadDbsOnce, &DravikLoadDbsOnce);
    SetPkgSlot(mainPkgClass, kSlotPriceItems, &DravikPriceNothing);
    SetPkgSlot(mainPkgClass, kSlotWritePreviewData, &DravikGatherPreviewObjects);
    SetPkgSlot(mainPkgClass, kSlotPreviewData, &DravikFillPreviewData);
    SetPkgSlot(mainPkgClass, kSlotTitle, &DravikGetMainTitle);
    SetPkgSlot(mainPkgClass, kSlotLanguages, &DravikOfferLanguages);
    SetPkgSlot(mainPkgClass, kSlotWriteSectionA, &DravikSaveVersionSection);
    SetPkgSlot(mainPkgClass, kSlotReadSectionA, &DravikLoadVersionSection);
    SetPkgSlot(mainPkgClass, kSlotWriteSectionB, &DravikSaveDataSection);
    SetPkgSlot(mainPkgClass, kSlotReadSectionB, &DravikLoadDataSection);
    SetPkgSlot(mainPkgClass, kSlotLoaded, &DravikDrawingLoaded);
    SetPkgSlot(mainPkgClass, kSlotNewDrawing, &DravikNewDrawing);
    PkgObject* pkg = NewPkg(mainPkgClass);
    PutPkg("DravikMain", pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 0);
    PutProp(pkg, &cCurPkgSym::hasPrint, 1);
    const char* language = GetPrefSTR("DravikMain", "PrintLanguage");
    PutStrProp(mainPkgClass, &cCurPkgSym::language, *language ? language : "swedish");
    WriteDefaultPrefs();
    PutStrProp(mainPkgClass, &StdCommonProp::printArea, "");
    if (!mainPkgNameSet) {
        mainPkgNameSet = true;
        PutMainPkgName("DravikMain");
    }
}
