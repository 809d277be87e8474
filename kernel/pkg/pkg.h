// Packages: the package class with its 66 callback slots inherited from the parent at creation,
// the package object, the registry that finds both by name and guards loading, the dispatchers
// that call one slot of one package or of every package, and the loaders of a package's resource
// files and table databases.
//
// A slot is a word holding a function; each slot has its own signature (below) and takes the
// package object first. Dispatchers check the slot before the call, so a slot that no class on
// the chain sets is simply not called.
#pragma once

#include <cstdint>

#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"

constexpr int32_t kPkgSlotCount = 66;

typedef void (*PkgSlot)();  // a slot word; cast to its signature at the call

struct PkgClass;
struct PkgObject : PropertyHolder { };

typedef void (*PkgInheritFn)(PkgClass* pkgClass, PkgClass* parent);
typedef void (*PkgFreeFn)(PkgClass* pkgClass);

// class null, props, slots, name, parent (the class-record head), then its two operations.
struct PkgClass : ClassRecordHead {
    PkgInheritFn inherit;
    PkgFreeFn free;
};

inline PkgSlot* PkgSlots(const PkgClass* pkgClass)
{
    return static_cast<PkgSlot*>(pkgClass->methods);
}

// Slot signatures.
typedef intptr_t (*PkgHookFn)(PkgObject* pkg);                    // most slots
typedef intptr_t (*PkgFlagHookFn)(PkgObject* pkg, int32_t flag);  // 23, 33, 56
typedef intptr_t (*PkgTextHookFn)(PkgObject* pkg, char* text);    // 6
typedef char* (*PkgBufferFn)(PkgObject* pkg, char* buffer);       // 12, 35, 38
typedef intptr_t (*PkgPriceFn)(PkgObject* pkg, void* object, HashTable** items,
                               double* price);  // 21
// 34: the printable area of a print-area frame's page (a Curve, or null) for its printer.
typedef intptr_t (*PkgFrameAreaFn)(PkgObject* pkg, void* printer, double width, double height);
typedef void (*PkgToolboxItemFn)(PkgObject* pkg, void** picture, char* toolboxName, char* className,
                                 double* scale);  // 44 (names: 400 bytes)
typedef intptr_t (*PkgMenusFn)(PkgObject* pkg, const char* name1, const char* name2,
                               void* list);                               // 45
typedef intptr_t (*PkgObjectHookFn)(PkgObject* pkg, void* thing);         // 37, 43, 58, 59, 61, 62
typedef intptr_t (*PkgFileHookFn)(PkgObject* pkg, const char* fileName);  // 63
typedef intptr_t (*PkgPreviewFileFn)(PkgObject* pkg, const char* path, void* root);  // 55, 60

// The slot numbers the kernel calls.
enum PkgSlotNumber : int32_t {
    kSlotOpen = 0,
    kSlotSave = 1,
    kSlotSaveAs = 2,
    kSlotReadSectionB = 3,
    kSlotWriteSectionB = 4,
    kSlotCreateArchive = 5,
    kSlotUnpackArchive = 6,
    kSlotPrintDialog = 9,
    kSlotPrintListText = 10,
    kSlotStatusText = 11,
    kSlotResDir = 12,
    kSlotReset = 13,
    kSlotStatusLine = 14,
    kSlotRegisterPopups = 15,
    kSlotReloadDbs = 16,
    kSlotInit = 17,
    kSlotPrepareRes = 18,
    kSlotLoadDbsOnce = 19,
    kSlotBuildToolbox = 20,
    kSlotPriceItems = 21,
    kSlotRecalc = 22,
    kSlotRecalcDone = 23,
    kSlotViewHook25 = 25,
    kSlotViewHook26 = 26,
    kSlotViewHook27 = 27,
    kSlotViewHook28 = 28,
    kSlotNewDrawing = 29,
    kSlotLanguage = 30,
    kSlotPrefs = 31,
    kSlotRemoveToolbox = 32,
    kSlotPrintHook = 33,
    kSlotFrameScale = 34,
    kSlotTitle = 35,
    kSlotChoiceCustom = 37,
    kSlotProductName = 38,
    kSlotTest39 = 39,
    kSlotTest40 = 40,
    kSlotLanguages = 41,
    kSlotStartDialog = 42,
    kSlotChoiceOther = 43,
    kSlotDefaultToolboxItem = 44,
    kSlotAddMenus = 45,
    kSlotTest47 = 47,
    kSlotDistUnit = 48,
    kSlotNew = 49,
    kSlotZrPkg = 50,
    kSlotWriteSectionA = 51,
    kSlotReadSectionA = 52,
    kSlotFileChooser = 53,
    kSlotFileDialog = 54,
    kSlotWritePreviewData = 55,
    kSlotLoaded = 56,
    kSlotOtherHidden = 58,
    kSlotOtherShown = 59,
    kSlotPreviewPicture = 60,
    kSlotInfoControl = 61,
    kSlotPreviewData = 62,
    kSlotDropFile = 63,
    kSlotPrint3D = 64,
    kSlotUserPathPrefs = 65,
};

// Package classes and objects.
PkgClass* NewPkgClass(const char* name, PkgClass* parent);
void InheritPkgSlots(PkgClass* pkgClass, PkgClass* parent);
void FreePkgClass(PkgClass* pkgClass);
PkgObject* NewPkg(PkgClass* pkgClass);
void RegisterPkgSymbols(const char* name, PkgClass* pkgClass);
void SetPkgSlot(PkgClass* pkgClass, int32_t slot, PkgSlot function);
template <class Fn> void SetPkgSlot(PkgClass* pkgClass, int32_t slot, Fn function)
{
    SetPkgSlot(pkgClass, slot, reinterpret_cast<PkgSlot>(function));
}

// The package-level property symbols ("cCurPkgSym:property(...)").
namespace cCurPkgSym {
extern property hasPrint, hasToolBox, shouldPrint, colorPrinter, frame, group, abroad, screen,
    printer, drawingFrame, drawing, componentList, offerList, orderList, materialList,
    printOutFrame, tax, hubList, terminalList, printLogo, printAddr, mps, excel, diskette, fillBg,
    includeTravelCost, DisableCustomCChoice, RoomQuantityActivation;
extern property scale, copies, discount1, discount2, discount3, transportFeeType, unloadFeeType,
    assembleFeeType, deliveryTime, deliveryTimeType, offerListPageCount, products;
extern property price, roomPrice, volume, weight, assemblePrice, transportFee, unloadFee,
    assembleFee, extra1, extra2, extra3, exchangeRate, travelTimeCost, travelTimeHours,
    travelCarCost, travelCarMiles, traktamente, traktamenteAmount, exChangeRate, exChangeSEK,
    exChangeFIM, exChangeDKK, exChangeNOK, exChangeUSD, exChangeGBP, exChangeDEM;
extern property printType, orientation, size, area, customer, drawingName, number, approvedBy,
    drawnBy, putTogetherBy, country, deliveryAddress, logo, customerName, customerInfo,
    customerAddress, customerAreaCode, drawingType, drawingFloor, drawingInfo, drawingNumber,
    currency, language;
extern property frameObj;
}  // namespace cCurPkgSym

// ---- Registry ----

class CPkgInfoNode;
class CPkgInfo {
public:
    void PutPkgClass(const char* name, PkgClass* pkgClass);
    void PutPkg(const char* name, PkgObject* pkg);
    PkgObject* GetPkg(const char* name) const;
    PkgClass* GetPkgClass(const char* name) const;
    int32_t HasPkg(const char* name) const;
    int32_t IsPkgLoaded(const char* name) const;
    strpseq* ListPkgs() const;
    int32_t LoadPkg(const char* name);
    void LoadAllPkgs();
    void ClearLoaded();
    int32_t IsLoading() const;
    ~CPkgInfo();

private:
    friend class CPkgInfoNode;
    CPkgInfoNode* Find(const char* name) const;
    struct Impl;
    Impl* impl_ = nullptr;
};

CPkgInfo* GetPkgInfo();
void FreePkgInfo();
// Changes whenever the registry or a package class changes (a package put, a class made, a slot
// set, the registry released): answers kept about packages are good while it stays.
uint32_t GetPkgRegistryGeneration();

PkgClass* GetPkgClass(const char* name);
void PutPkg(const char* name, PkgObject* pkg);
PkgObject* GetPkg(const char* name);
int32_t HasPkg(const char* name);
int32_t IsPkgLoaded(const char* name);
strpseq* ListPkgs();  // pairs (name, object); free with DeleteStrPSeq
int32_t LoadPkg(const char* name);
void LoadAllPkgs();
void ClearPkgsLoaded();
// Non-zero while a package is being loaded (its load slot may load others).
int32_t IsLoadingPackages();
int32_t HasToolbox(const char* name);
int32_t IsPkgToolboxLoaded(const char* name);
void BuildPkgToolbox(const char* name);
int32_t IsBuildingToolbox();

// The symbol registry and the resource strings ask the package layer about packages.
void RegisterPkgHooks();

// ---- Dispatchers: one package by name (nothing, 0 or null without its object) ----

// 1 when the named package's slot does work of its own: set, and not the package base class's
// default (which does nothing for the dialogs' slots).
int32_t HasPkgOwnSlot(const char* name, int32_t slot);

intptr_t OpenPkgFile(const char* name);
intptr_t SavePkgFile(const char* name);
intptr_t SavePkgFileAs(const char* name);
intptr_t CreatePkgArchive(const char* name);
intptr_t UnpackPkgArchive(const char* name, char* folder);
void UpdatePkgStatusText(const char* name);
// The package's print-selection text (slot 10), or null.
const char* GetPkgPrintListText(const char* name);
// The package's print dialog (slot 9), after the drawing's prices were brought up to date when
// they are stale; nothing for an unknown package.
void RunPkgPrintDialog(const char* name);
// The drawing's step that brings stale prices up to date; unset: prices are printed as they are.
void SetPkgPrintPriceUpdate(void (*update)());
char* GetPkgResDir(const char* name, char* buffer);  // buffer of 260; "" without the package
void NotifyPkgStatusLine(const char* name);
void ReloadPkgDbs(const char* name);
void InitPkg(const char* name);
// Packages made on demand rather than at start-up: the program registers each one's creator by
// name; asking for one that is not registered yet runs it. 1 when the package exists afterwards.
void SetOnDemandPkgCreator(const char* name, void (*create)());
int32_t EnsureOnDemandPkg(const char* name);
int32_t InitAllPkgs();
void PreparePkgRes(const char* name);
void LoadPkgDbsOnce(const char* name);
intptr_t PricePkgItems(const char* name, void* object, HashTable** items, double* price);
void PkgViewHook25(const char* name);
void PkgViewHook26(const char* name);
void PkgViewHook27(const char* name);
void PkgViewHook28(const char* name);
void ShowPkgPrefs(const char* name);
void AskPkgRemoveToolbox(const char* name);
intptr_t GetPkgFrameScale(const char* name, void* printer, double width, double height);
char* GetPkgTitle(const char* name, char* buffer);
char* GetPkgProductName(const char* name, char* buffer);
void SetPkgLanguages(const char* name);
void GetPkgDefaultToolboxItem(const char* name, void** picture, char* toolboxName, char* className,
                              double* scale);
intptr_t AddPkgMenus(const char* name, const char* name1, const char* name2, void* list);
intptr_t NewPkgFile(const char* name);
void FillPkgPreview(const char* name, void* previewData);
// Slot 55 (preview image) or 60 (preview picture): non-zero when a picture file was written to
// the path, of the object or (root null) of the whole drawing.
intptr_t MakePkgPreviewFile(const char* name, int32_t slot, const char* path, void* root);
intptr_t DropPkgFile(const char* name, const char* fileName);

// ---- Dispatchers: every package with an object ----

void ResetPkgs();
void RegisterPkgPopups();
void RecalcPkgs();
void RecalcPkgsDone(int32_t full);
void NewPkgsDrawing();
void NotifyPkgsLanguage();
void RunPkgsTest39();
void RunPkgsTest40();
void ShowPkgsStartDialog();
void RunPkgsTest47();
void NotifyPkgsDistUnit();
void NotifyPkgsLoaded(int32_t flag);
void AddPkgsUserPathPrefs();
// Each package fills the main window's info control (its widget).
void InitAllPkgInfoControls(void* infoControl);

// ---- Resource files ----

int32_t LoadPkgRes(const char* name, int32_t flags);
int32_t LoadPkgResFile(const char* name, const char* file, const int32_t* optional, int32_t flags);
int32_t LoadDrawRes(const char* file, int32_t flags);
// Opens the named table-database file of the package's resource folder; with listed set the
// database is also offered for editing under the label.
void LoadPkgDb(const char* name, const char* label, const char* file, int32_t listed);
