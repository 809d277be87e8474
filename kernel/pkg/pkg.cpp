// Package classes, the registry of packages by name, loading with its recursion guard, and the
// slot dispatchers.
#include "kernel/pkg/pkg.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kernel/basic/devmode.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"

ZR_SOURCE_NAME("kernel/pkg/pkg");

// ---- Package-level symbols ----

namespace cCurPkgSym {
property hasPrint, hasToolBox, shouldPrint, colorPrinter, frame, group, abroad, screen, printer,
    drawingFrame, drawing, componentList, offerList, orderList, materialList, printOutFrame, tax,
    hubList, terminalList, printLogo, printAddr, mps, excel, diskette, fillBg, includeTravelCost,
    DisableCustomCChoice, RoomQuantityActivation;
property scale, copies, discount1, discount2, discount3, transportFeeType, unloadFeeType,
    assembleFeeType, deliveryTime, deliveryTimeType, offerListPageCount, products;
property price, roomPrice, volume, weight, assemblePrice, transportFee, unloadFee, assembleFee,
    extra1, extra2, extra3, exchangeRate, travelTimeCost, travelTimeHours, travelCarCost,
    travelCarMiles, traktamente, traktamenteAmount, exChangeRate, exChangeSEK, exChangeFIM,
    exChangeDKK, exChangeNOK, exChangeUSD, exChangeGBP, exChangeDEM;
property printType, orientation, size, area, customer, drawingName, number, approvedBy, drawnBy,
    putTogetherBy, country, deliveryAddress, logo, customerName, customerInfo, customerAddress,
    customerAreaCode, drawingType, drawingFloor, drawingInfo, drawingNumber, currency, language;
property frameObj;
}  // namespace cCurPkgSym

namespace {

#define ZR_PKG_SYM(name, type)         \
    {                                  \
        &cCurPkgSym::name, #name, type \
    }
const PropSymbolEntry kPkgSymbols[] = {
    ZR_PKG_SYM(hasPrint, PROP_BOOL),
    ZR_PKG_SYM(hasToolBox, PROP_BOOL),
    ZR_PKG_SYM(shouldPrint, PROP_BOOL),
    ZR_PKG_SYM(colorPrinter, PROP_BOOL),
    ZR_PKG_SYM(frame, PROP_BOOL),
    ZR_PKG_SYM(group, PROP_BOOL),
    ZR_PKG_SYM(abroad, PROP_BOOL),
    ZR_PKG_SYM(screen, PROP_BOOL),
    ZR_PKG_SYM(printer, PROP_BOOL),
    ZR_PKG_SYM(drawingFrame, PROP_BOOL),
    ZR_PKG_SYM(drawing, PROP_BOOL),
    ZR_PKG_SYM(componentList, PROP_BOOL),
    ZR_PKG_SYM(offerList, PROP_BOOL),
    ZR_PKG_SYM(orderList, PROP_BOOL),
    ZR_PKG_SYM(materialList, PROP_BOOL),
    ZR_PKG_SYM(printOutFrame, PROP_BOOL),
    ZR_PKG_SYM(tax, PROP_BOOL),
    ZR_PKG_SYM(hubList, PROP_BOOL),
    ZR_PKG_SYM(terminalList, PROP_BOOL),
    ZR_PKG_SYM(printLogo, PROP_BOOL),
    ZR_PKG_SYM(printAddr, PROP_BOOL),
    ZR_PKG_SYM(mps, PROP_BOOL),
    ZR_PKG_SYM(excel, PROP_BOOL),
    ZR_PKG_SYM(diskette, PROP_BOOL),
    ZR_PKG_SYM(fillBg, PROP_BOOL),
    ZR_PKG_SYM(includeTravelCost, PROP_BOOL),
    ZR_PKG_SYM(DisableCustomCChoice, PROP_BOOL),
    ZR_PKG_SYM(RoomQuantityActivation, PROP_BOOL),
    ZR_PKG_SYM(scale, PROP_INT),
    ZR_PKG_SYM(copies, PROP_INT),
    ZR_PKG_SYM(discount1, PROP_INT),
    ZR_PKG_SYM(discount2, PROP_INT),
    ZR_PKG_SYM(discount3, PROP_INT),
    ZR_PKG_SYM(transportFeeType, PROP_INT),
    ZR_PKG_SYM(unloadFeeType, PROP_INT),
    ZR_PKG_SYM(assembleFeeType, PROP_INT),
    ZR_PKG_SYM(deliveryTime, PROP_INT),
    ZR_PKG_SYM(deliveryTimeType, PROP_INT),
    ZR_PKG_SYM(offerListPageCount, PROP_INT),
    ZR_PKG_SYM(products, PROP_INT),
    ZR_PKG_SYM(price, PROP_REAL),
    ZR_PKG_SYM(roomPrice, PROP_REAL),
    ZR_PKG_SYM(volume, PROP_REAL),
    ZR_PKG_SYM(weight, PROP_REAL),
    ZR_PKG_SYM(assemblePrice, PROP_REAL),
    ZR_PKG_SYM(transportFee, PROP_REAL),
    ZR_PKG_SYM(unloadFee, PROP_REAL),
    ZR_PKG_SYM(assembleFee, PROP_REAL),
    ZR_PKG_SYM(extra1, PROP_REAL),
    ZR_PKG_SYM(extra2, PROP_REAL),
    ZR_PKG_SYM(extra3, PROP_REAL),
    ZR_PKG_SYM(exchangeRate, PROP_REAL),
    ZR_PKG_SYM(travelTimeCost, PROP_REAL),
    ZR_PKG_SYM(travelTimeHours, PROP_REAL),
    ZR_PKG_SYM(travelCarCost, PROP_REAL),
    ZR_PKG_SYM(travelCarMiles, PROP_REAL),
    ZR_PKG_SYM(traktamente, PROP_REAL),
    ZR_PKG_SYM(traktamenteAmount, PROP_REAL),
    ZR_PKG_SYM(exChangeRate, PROP_REAL),
    ZR_PKG_SYM(exChangeSEK, PROP_REAL),
    ZR_PKG_SYM(exChangeFIM, PROP_REAL),
    ZR_PKG_SYM(exChangeDKK, PROP_REAL),
    ZR_PKG_SYM(exChangeNOK, PROP_REAL),
    ZR_PKG_SYM(exChangeUSD, PROP_REAL),
    ZR_PKG_SYM(exChangeGBP, PROP_REAL),
    ZR_PKG_SYM(exChangeDEM, PROP_REAL),
    ZR_PKG_SYM(printType, PROP_STR),
    ZR_PKG_SYM(orientation, PROP_STR),
    ZR_PKG_SYM(size, PROP_STR),
    ZR_PKG_SYM(area, PROP_STR),
    ZR_PKG_SYM(customer, PROP_STR),
    ZR_PKG_SYM(drawingName, PROP_STR),
    ZR_PKG_SYM(number, PROP_STR),
    ZR_PKG_SYM(approvedBy, PROP_STR),
    ZR_PKG_SYM(drawnBy, PROP_STR),
    ZR_PKG_SYM(putTogetherBy, PROP_STR),
    ZR_PKG_SYM(country, PROP_STR),
    ZR_PKG_SYM(deliveryAddress, PROP_STR),
    ZR_PKG_SYM(logo, PROP_STR),
    ZR_PKG_SYM(customerName, PROP_STR),
    ZR_PKG_SYM(customerInfo, PROP_STR),
    ZR_PKG_SYM(customerAddress, PROP_STR),
    ZR_PKG_SYM(customerAreaCode, PROP_STR),
    ZR_PKG_SYM(drawingType, PROP_STR),
    ZR_PKG_SYM(drawingFloor, PROP_STR),
    ZR_PKG_SYM(drawingInfo, PROP_STR),
    ZR_PKG_SYM(drawingNumber, PROP_STR),
    ZR_PKG_SYM(currency, PROP_STR),
    ZR_PKG_SYM(language, PROP_STR),
    ZR_PKG_SYM(frameObj, PROP_SNAPPER),
};
#undef ZR_PKG_SYM
static_assert(sizeof(kPkgSymbols) / sizeof(kPkgSymbols[0]) == 90);

// Once while the type table holds them: the kernel's release empties the table, and a package
// made after it (the next start in the same process) needs them again, or their values could not
// be freed.
void RegisterPkgLevelSymbols()
{
    if (FindPropType(&cCurPkgSym::hasPrint) == PROP_BOOL) return;
    RegisterPropSymbols(kPkgSymbols, std::size(kPkgSymbols), "cCurPkgSym");
}

}  // namespace

// ---- Package classes and objects ----

namespace {
uint32_t gRegistryGeneration = 0;
}  // namespace

uint32_t GetPkgRegistryGeneration() { return gRegistryGeneration; }

PkgClass* NewPkgClass(const char* name, PkgClass* parent)
{
    gRegistryGeneration++;
    auto* record = static_cast<PkgClass*>(std::calloc(1, sizeof(PkgClass)));
    record->methods = std::calloc(kPkgSlotCount, sizeof(PkgSlot));
    record->name = strdup(name ? name : "");
    record->parent = parent;
    RegisterPkgSymbols(record->name, record);
    record->inherit = &InheritPkgSlots;
    record->free = &FreePkgClass;
    InheritPkgSlots(record, parent);
    return record;
}

void InheritPkgSlots(PkgClass* pkgClass, PkgClass* parent)
{
    pkgClass->parent = parent;
    if (parent == nullptr) return;
    PkgSlot* own = PkgSlots(pkgClass);
    const PkgSlot* inherited = PkgSlots(parent);
    for (int32_t i = 0; i < kPkgSlotCount; i++)
        if (own[i] == nullptr) own[i] = inherited[i];
}

void FreePkgClass(PkgClass* pkgClass)
{
    if (pkgClass == nullptr) return;
    FreeProps(pkgClass);
    std::free(pkgClass->name);
    std::free(pkgClass->methods);
    std::free(pkgClass);
}

PkgObject* NewPkg(PkgClass* pkgClass)
{
    if (pkgClass == nullptr) ZR_ERROR("ASSERT", "nil arg");
    auto* pkg = static_cast<PkgObject*>(std::calloc(1, sizeof(PkgObject)));
    pkg->klass = pkgClass;
    return pkg;
}

void RegisterPkgSymbols(const char* name, PkgClass* pkgClass)
{
    RegisterPkgLevelSymbols();
    GetPkgInfo()->PutPkgClass(name, pkgClass);
}

void SetPkgSlot(PkgClass* pkgClass, int32_t slot, PkgSlot function)
{
    if (pkgClass == nullptr || slot < 0 || slot >= kPkgSlotCount) {
        ZR_ERROR("ASSERT", "bad package slot %d", slot);
        return;
    }
    gRegistryGeneration++;
    PkgSlots(pkgClass)[slot] = function;
}

// ---- Registry ----

class CPkgInfoNode {
public:
    explicit CPkgInfoNode(const char* nodeName) : name(nodeName) { }
    ~CPkgInfoNode()
    {
        if (pkg) {
            FreeProps(pkg);
            std::free(pkg);
        }
        if (pkgClass) pkgClass->free(pkgClass);
    }
    CPkgInfoNode(const CPkgInfoNode&) = delete;
    CPkgInfoNode& operator=(const CPkgInfoNode&) = delete;

    void PutPkgClass(PkgClass* newClass)
    {
        if (pkgClass == nullptr) {
            pkgClass = newClass;
            return;
        }
        LogLine("Package class (%s) already defined\n");
        if (IsDeveloper() || IsDebugUser())
            ZR_ERROR("ERROR", "CPkgInfoNode::PutPkgClass inconsistency");
    }

    void PutPkg(PkgObject* newPkg)
    {
        if (pkg == nullptr) {
            pkg = newPkg;
            return;
        }
        LogLine("Package (%s) already defined\n");
        if (IsDeveloper() || IsDebugUser()) ZR_ERROR("ERROR", "CPkgInfoNode::PutPkg inconsistency");
    }

    int32_t Load(std::set<CPkgInfoNode*>& loading)
    {
        if (flags & 1) return 0;
        if (loading.count(this)) return 0;
        loading.insert(this);
        InitPkg(name.c_str());
        if (HasToolbox(name.c_str())) {
            BuildPkgToolbox(name.c_str());
            flags |= 1;
        }
        loading.erase(this);
        return 1;
    }

    std::string name;
    PkgObject* pkg = nullptr;
    PkgClass* pkgClass = nullptr;
    uint32_t flags = 0;

private:
    void LogLine(const char* format) const
    {
        if (FILE* log = OpenErrorLog(kZrSourceName, __LINE__)) {
            ErrorLogPrintf(log, format, name.c_str());
            std::fclose(log);
        }
    }
};

struct CPkgInfo::Impl {
    // Looked up by the caller's text as it is (a package is asked for once per object priced).
    std::map<std::string, CPkgInfoNode*, std::less<>> nodes;
    std::set<CPkgInfoNode*> loading;
};

namespace {
CPkgInfo* pkgInfo = nullptr;
bool creatingPkgInfo = false;
int32_t toolboxNesting = 0;
}  // namespace

CPkgInfo::~CPkgInfo()
{
    if (impl_ == nullptr) return;
    for (auto& entry : impl_->nodes) delete entry.second;
    delete impl_;
}

CPkgInfoNode* CPkgInfo::Find(const char* name) const
{
    if (impl_ == nullptr || name == nullptr) return nullptr;
    auto it = impl_->nodes.find(name);
    return it == impl_->nodes.end() ? nullptr : it->second;
}

void CPkgInfo::PutPkgClass(const char* name, PkgClass* pkgClass)
{
    if (impl_ == nullptr) impl_ = new Impl;
    CPkgInfoNode* node = Find(name);
    if (node == nullptr) {
        node = new CPkgInfoNode(name);
        impl_->nodes[name] = node;
    }
    node->PutPkgClass(pkgClass);
}

void CPkgInfo::PutPkg(const char* name, PkgObject* pkg)
{
    CPkgInfoNode* node = Find(name);
    if (node) {
        node->PutPkg(pkg);
        return;
    }
    if (FILE* log = OpenErrorLog(kZrSourceName, __LINE__)) {
        ErrorLogPrintf(log, "Package (%s) not in config!\n", name ? name : "");
        std::fclose(log);
    }
    if (IsDeveloper() || IsDebugUser())
        ZR_ERROR("ERROR", "CPkgInfo::PutPkg package not in config!");
}

PkgObject* CPkgInfo::GetPkg(const char* name) const
{
    CPkgInfoNode* node = Find(name);
    return node ? node->pkg : nullptr;
}

PkgClass* CPkgInfo::GetPkgClass(const char* name) const
{
    CPkgInfoNode* node = Find(name);
    return node ? node->pkgClass : nullptr;
}

int32_t CPkgInfo::HasPkg(const char* name) const { return Find(name) != nullptr; }

int32_t CPkgInfo::IsPkgLoaded(const char* name) const
{
    CPkgInfoNode* node = Find(name);
    return node ? static_cast<int32_t>(node->flags & 1) : 0;
}

strpseq* CPkgInfo::ListPkgs() const
{
    strpseq* list = NewStrPSeq(8);
    if (impl_)
        for (auto& entry : impl_->nodes)
            if (entry.second->pkg) AppendStrPSeq(list, entry.first.c_str(), entry.second->pkg);
    return list;
}

int32_t CPkgInfo::LoadPkg(const char* name)
{
    CPkgInfoNode* node = Find(name);
    return node ? node->Load(impl_->loading) : 0;
}

void CPkgInfo::LoadAllPkgs()
{
    if (impl_ == nullptr) return;
    std::vector<CPkgInfoNode*> nodes;
    for (auto& entry : impl_->nodes) nodes.push_back(entry.second);
    for (CPkgInfoNode* node : nodes) node->Load(impl_->loading);
}

int32_t CPkgInfo::IsLoading() const { return impl_ && !impl_->loading.empty() ? 1 : 0; }

void CPkgInfo::ClearLoaded()
{
    if (impl_ == nullptr) return;
    for (auto& entry : impl_->nodes) entry.second->flags &= ~1u;
}

CPkgInfo* GetPkgInfo()
{
    if (pkgInfo == nullptr && !creatingPkgInfo) {
        creatingPkgInfo = true;
        pkgInfo = new CPkgInfo;
        creatingPkgInfo = false;
    }
    return pkgInfo;
}

void FreePkgInfo()
{
    gRegistryGeneration++;
    delete pkgInfo;
    pkgInfo = nullptr;
    toolboxNesting = 0;
}

PkgClass* GetPkgClass(const char* name) { return GetPkgInfo()->GetPkgClass(name); }
void PutPkg(const char* name, PkgObject* pkg)
{
    gRegistryGeneration++;
    GetPkgInfo()->PutPkg(name, pkg);
}
PkgObject* GetPkg(const char* name) { return GetPkgInfo()->GetPkg(name); }
int32_t HasPkg(const char* name) { return GetPkgInfo()->HasPkg(name); }
int32_t IsPkgLoaded(const char* name) { return GetPkgInfo()->IsPkgLoaded(name); }
strpseq* ListPkgs() { return GetPkgInfo()->ListPkgs(); }
int32_t LoadPkg(const char* name) { return GetPkgInfo()->LoadPkg(name); }
void LoadAllPkgs() { GetPkgInfo()->LoadAllPkgs(); }
void ClearPkgsLoaded() { GetPkgInfo()->ClearLoaded(); }

int32_t IsLoadingPackages()
{
    // Without a registry nothing is loading; asking does not make one.
    return pkgInfo ? pkgInfo->IsLoading() : 0;
}

int32_t HasToolbox(const char* name)
{
    PkgObject* pkg = GetPkg(name);
    return pkg && GetPropOrNil(pkg, &cCurPkgSym::hasToolBox) ? 1 : 0;
}

int32_t IsPkgToolboxLoaded(const char* name)
{
    return HasToolbox(name) && IsPkgLoaded(name) ? 1 : 0;
}

// ---- Dispatch ----

namespace {

// The slot of the named package, or null without its object or with the slot unset.
template <class Fn> Fn SlotOf(const char* name, int32_t slot, PkgObject** pkg)
{
    *pkg = GetPkg(name);
    if (*pkg == nullptr || (*pkg)->klass == nullptr) return nullptr;
    return reinterpret_cast<Fn>(PkgSlots(static_cast<PkgClass*>((*pkg)->klass))[slot]);
}

intptr_t CallHook(const char* name, int32_t slot)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgHookFn>(name, slot, &pkg);
    return fn ? fn(pkg) : 0;
}

// Calls the slot of every package with an object, in list order.
template <class Fn, class... Args> void CallAll(int32_t slot, Args... args)
{
    strpseq* list = ListPkgs();
    for (int i = list->first; i <= list->last; i++) {
        auto* pkg = static_cast<PkgObject*>(GetStrPSeq(list, i)->value);
        if (pkg->klass == nullptr) continue;
        auto fn = reinterpret_cast<Fn>(PkgSlots(static_cast<PkgClass*>(pkg->klass))[slot]);
        if (fn) fn(pkg, args...);
    }
    DeleteStrPSeq(list);
}

}  // namespace

int32_t HasPkgOwnSlot(const char* name, int32_t slot)
{
    PkgObject* pkg;
    PkgSlot own = SlotOf<PkgSlot>(name, slot, &pkg);
    if (!own) return 0;
    PkgClass* base = GetPkgClass("BasicPkgClass");
    return !base || PkgSlots(base)[slot] != own ? 1 : 0;
}

void BuildPkgToolbox(const char* name)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgHookFn>(name, kSlotBuildToolbox, &pkg);
    if (pkg == nullptr) return;
    toolboxNesting++;
    if (fn) fn(pkg);
    if (toolboxNesting > 0) toolboxNesting--;
}

int32_t IsBuildingToolbox() { return toolboxNesting; }

intptr_t OpenPkgFile(const char* name) { return CallHook(name, kSlotOpen); }
intptr_t SavePkgFile(const char* name) { return CallHook(name, kSlotSave); }
intptr_t SavePkgFileAs(const char* name) { return CallHook(name, kSlotSaveAs); }
intptr_t CreatePkgArchive(const char* name) { return CallHook(name, kSlotCreateArchive); }

intptr_t UnpackPkgArchive(const char* name, char* folder)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgTextHookFn>(name, kSlotUnpackArchive, &pkg);
    return fn ? fn(pkg, folder) : 0;
}

void UpdatePkgStatusText(const char* name) { CallHook(name, kSlotStatusText); }

namespace {
void (*gPrintPriceUpdate)();
}  // namespace

void SetPkgPrintPriceUpdate(void (*update)()) { gPrintPriceUpdate = update; }

const char* GetPkgPrintListText(const char* name)
{
    return reinterpret_cast<const char*>(CallHook(name, kSlotPrintListText));
}

void RunPkgPrintDialog(const char* name)
{
    if (!name || !GetPkg(name)) return;
    if (gPrintPriceUpdate) gPrintPriceUpdate();
    CallHook(name, kSlotPrintDialog);
}

char* GetPkgResDir(const char* name, char* buffer)
{
    buffer[0] = '\0';
    PkgObject* pkg;
    auto fn = SlotOf<PkgBufferFn>(name, kSlotResDir, &pkg);
    if (fn) fn(pkg, buffer);
    return buffer;
}

void NotifyPkgStatusLine(const char* name) { CallHook(name, kSlotStatusLine); }
void ReloadPkgDbs(const char* name) { CallHook(name, kSlotReloadDbs); }
void InitPkg(const char* name) { CallHook(name, kSlotInit); }

namespace {

struct OnDemandPkg {
    const char* name;
    void (*create)();
};
// A handful at most; filled at start-up.
constexpr int kMaxOnDemandPkgs = 8;
constinit OnDemandPkg gOnDemandPkgs[kMaxOnDemandPkgs] = {};

}  // namespace

void SetOnDemandPkgCreator(const char* name, void (*create)())
{
    if (!name) return;
    for (OnDemandPkg& entry : gOnDemandPkgs)
        if (!entry.name || std::strcmp(entry.name, name) == 0) {
            entry = OnDemandPkg {name, create};
            return;
        }
    ZR_ERROR("ERROR", "no room for the on-demand package %s", name);
}

int32_t EnsureOnDemandPkg(const char* name)
{
    if (!name) return 0;
    if (HasPkg(name)) return 1;
    for (const OnDemandPkg& entry : gOnDemandPkgs)
        if (entry.name && std::strcmp(entry.name, name) == 0 && entry.create) entry.create();
    return HasPkg(name);
}

int32_t InitAllPkgs()
{
    CallAll<PkgHookFn>(kSlotInit);
    return 1;
}

void PreparePkgRes(const char* name) { CallHook(name, kSlotPrepareRes); }
void LoadPkgDbsOnce(const char* name) { CallHook(name, kSlotLoadDbsOnce); }

intptr_t PricePkgItems(const char* name, void* object, HashTable** items, double* price)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgPriceFn>(name, kSlotPriceItems, &pkg);
    return fn ? fn(pkg, object, items, price) : 0;
}

void PkgViewHook25(const char* name) { CallHook(name, kSlotViewHook25); }
void PkgViewHook26(const char* name) { CallHook(name, kSlotViewHook26); }
void PkgViewHook27(const char* name) { CallHook(name, kSlotViewHook27); }
void PkgViewHook28(const char* name) { CallHook(name, kSlotViewHook28); }
void ShowPkgPrefs(const char* name) { CallHook(name, kSlotPrefs); }
void AskPkgRemoveToolbox(const char* name) { CallHook(name, kSlotRemoveToolbox); }

intptr_t GetPkgFrameScale(const char* name, void* printer, double width, double height)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgFrameAreaFn>(name, kSlotFrameScale, &pkg);
    return fn ? fn(pkg, printer, width, height) : 0;
}

char* GetPkgTitle(const char* name, char* buffer)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgBufferFn>(name, kSlotTitle, &pkg);
    return fn ? fn(pkg, buffer) : nullptr;
}

char* GetPkgProductName(const char* name, char* buffer)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgBufferFn>(name, kSlotProductName, &pkg);
    return fn ? fn(pkg, buffer) : nullptr;
}

void SetPkgLanguages(const char* name) { CallHook(name, kSlotLanguages); }

void GetPkgDefaultToolboxItem(const char* name, void** picture, char* toolboxName, char* className,
                              double* scale)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgToolboxItemFn>(name, kSlotDefaultToolboxItem, &pkg);
    if (fn) fn(pkg, picture, toolboxName, className, scale);
}

intptr_t AddPkgMenus(const char* name, const char* name1, const char* name2, void* list)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgMenusFn>(name, kSlotAddMenus, &pkg);
    return fn ? fn(pkg, name1, name2, list) : 0;
}

intptr_t NewPkgFile(const char* name) { return CallHook(name, kSlotNew); }

void FillPkgPreview(const char* name, void* previewData)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgObjectHookFn>(name, kSlotPreviewData, &pkg);
    if (fn) fn(pkg, previewData);
}

intptr_t MakePkgPreviewFile(const char* name, int32_t slot, const char* path, void* root)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgPreviewFileFn>(name, slot, &pkg);
    return fn ? fn(pkg, path, root) : 0;
}

intptr_t DropPkgFile(const char* name, const char* fileName)
{
    PkgObject* pkg;
    auto fn = SlotOf<PkgFileHookFn>(name, kSlotDropFile, &pkg);
    return fn ? fn(pkg, fileName) : 0;
}

void ResetPkgs() { CallAll<PkgHookFn>(kSlotReset); }
void RegisterPkgPopups() { CallAll<PkgHookFn>(kSlotRegisterPopups); }
void RecalcPkgs() { CallAll<PkgHookFn>(kSlotRecalc); }
void RecalcPkgsDone(int32_t full) { CallAll<PkgFlagHookFn>(kSlotRecalcDone, full); }
void NewPkgsDrawing() { CallAll<PkgHookFn>(kSlotNewDrawing); }
void NotifyPkgsLanguage() { CallAll<PkgHookFn>(kSlotLanguage); }
void RunPkgsTest39() { CallAll<PkgHookFn>(kSlotTest39); }
void RunPkgsTest40() { CallAll<PkgHookFn>(kSlotTest40); }
void ShowPkgsStartDialog() { CallAll<PkgHookFn>(kSlotStartDialog); }
void RunPkgsTest47() { CallAll<PkgHookFn>(kSlotTest47); }
void NotifyPkgsDistUnit() { CallAll<PkgHookFn>(kSlotDistUnit); }
void NotifyPkgsLoaded(int32_t flag) { CallAll<PkgFlagHookFn>(kSlotLoaded, flag); }
void AddPkgsUserPathPrefs() { CallAll<PkgHookFn>(kSlotUserPathPrefs); }
void InitAllPkgInfoControls(void* infoControl)
{
    CallAll<PkgObjectHookFn>(kSlotInfoControl, infoControl);
}

// ---- Hooks of the layers below ----

namespace {
int32_t PkgExists(const char* name) { return HasPkg(name); }

const char* ParentPkgName(const char* name)
{
    PkgClass* pkgClass = GetPkgClass(name);
    if (pkgClass == nullptr || pkgClass->parent == nullptr) return nullptr;
    return static_cast<ClassRecordHead*>(pkgClass->parent)->name;
}

void PrepareRes(const char* name) { PreparePkgRes(name); }
}  // namespace

void RegisterPkgHooks()
{
    SetEnumPackageHooks(&PkgExists, &ParentPkgName);
    SetRsPkgLoadHook(&PrepareRes);
}

// ---- Resource files ----

int32_t LoadPkgRes(const char* name, int32_t flags)
{
    char folder[260];
    char path[260];
    GetPkgResDir(name, folder);
    mSafeSPrintf(path, "%s%s", folder, "/zr.res");
    if (LoadResFile(path, flags)) return 1;
    ZR_ERROR("ERROR", "can't open resource file: %s, %s", path, name);
    return 0;
}

int32_t LoadPkgResFile(const char* name, const char* file, const int32_t* optional, int32_t flags)
{
    char folder[260];
    char path[260];
    GetPkgResDir(name, folder);
    mSafeSPrintf(path, "%s/%s", folder, file);
    if (optional) {
        FILE* probe = std::fopen(path, "rb");
        if (probe == nullptr) return 0;
        std::fclose(probe);
        return LoadResFile(path, flags);
    }
    if (LoadResFile(path, flags)) return 1;
    ZR_ERROR("ERROR", "can't open resource file '%s'\n", path);
    return 0;
}

int32_t LoadDrawRes(const char* file, int32_t flags)
{
    char path[260];
    mSafeSPrintf(path, "%s/res/draw/%s", GetHomeDir(), file);
    if (LoadResFile(path, flags)) return 1;
    ZR_ERROR("ERROR", "can't open resource file '%s'\n", path);
    return 0;
}

void LoadPkgDb(const char* name, const char* label, const char* file, int32_t listed)
{
    char folder[260];
    char path[260];
    GetPkgResDir(name, folder);
    mSafeSPrintf(path, "%s/%s", folder, file);
    OpenDataBase(path);
    if (listed) RegisterEditableDb(name, label, path);
}

// The table database and item pricing reach the packages from the program's start.
[[maybe_unused]] static const bool gPkgLayerRegistered = [] {
    SetDbPkgHooks({&ParentPkgName, &LoadPkgDbsOnce, &ReloadPkgDbs});
    SetPkgItemPricing(&PricePkgItems);
    return true;
}();
