// The defaults of the root package class.
#include "kernel/pkg/basicpkg.h"

#include <cmath>
#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"

ZR_SOURCE_NAME("kernel/pkg/basicpkg");

namespace {

PkgClass* basicPkgClass = nullptr;
bool basicPkgClassMade = false;
BasicPkgCompletion completion {};
KernelPkgCommands gCommands {};

intptr_t DoNothing(PkgObject*) { return 0; }
intptr_t AnswerTrue(PkgObject*) { return 1; }
intptr_t AnswerFalse(PkgObject*) { return 0; }
intptr_t DoNothingFlag(PkgObject*, int32_t) { return 0; }
intptr_t DoNothingWith(PkgObject*, void*) { return 0; }
intptr_t DoNothingMenus(PkgObject*, const char*, const char*, void*) { return 0; }
intptr_t FrameScaleNone(PkgObject*, void*, double, double) { return 0; }
intptr_t FileNotTaken(PkgObject*, const char*) { return 0; }

char* DefaultResDir(PkgObject*, char* buffer)
{
    mSafeSPrintfN(buffer, 260, "%s/res/draw", GetHomeDir());
    return buffer;
}

char* DefaultProductName(PkgObject*, char* buffer)
{
    std::strcpy(buffer, "Ostravend");
    return buffer;
}

void DefaultToolboxItem(PkgObject*, void** picture, char* toolboxName, char* className,
                        double* scale)
{
    *picture = nullptr;
    toolboxName[0] = '\0';
    className[0] = '\0';
    *scale = 1.0;
}

// An item carrying its own price counts it once; any other its component's price-list price
// times its quantity. A missing article is reported by the lookup, counts what it answers and
// leaves the drawing's total incomplete.
intptr_t DefaultPriceItems(PkgObject*, void* object, HashTable** items, double* price)
{
    ItemList* list = ItemListOf(items);
    CollectObjectParts(object, list);
    double sum = 0.0;
    for (int b = 0; b <= list->items->mask; b++)
        for (auto* e = static_cast<StrHashEntry*>(list->items->buckets[b]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            if (GetItemSpecial(item)) {
                sum += GetItemPrice(item);
            } else {
                const char* pkg = GetItemPkg(item) ? GetItemPkg(item) : "";
                const char* component = GetItemComponent(item) ? GetItemComponent(item) : "";
                // The lookup reports a missing article once; the total is incomplete each time.
                double each = 0.0;
                if (!FindTupleFLOAT(pkg, "pricelist", component, "price", &each)) {
                    NoteMissingPrice();
                    each = GetTupleFLOAT(pkg, "pricelist", component, "price");
                }
                sum += each * GetItemQuantity(item);
            }
            if (std::fabs(sum) < 1e-10) sum = 0.0;
        }
    *price = sum;
    return 0;
}

intptr_t ZrPackage(PkgObject*) { return reinterpret_cast<intptr_t>(GetPkg("ZR")); }

}  // namespace

void InitBasicPkgClass()
{
    // The registry owns the record; after the registry was freed it is made again.
    if (basicPkgClassMade && GetPkgClass("BasicPkgClass") == basicPkgClass) return;
    basicPkgClassMade = true;
    if (completion.before) completion.before();
    PkgClass* c = NewPkgClass("BasicPkgClass", nullptr);
    for (int32_t slot :
         {kSlotReadSectionB, kSlotWriteSectionB, kSlotWriteSectionA, kSlotReadSectionA})
        SetPkgSlot(c, slot, &AnswerTrue);
    for (int32_t slot : {7,  8,  9,  13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 25,
                         26, 27, 28, 29, 30, 31, 32, 39, 40, 42, 46, 47, 48})
        SetPkgSlot(c, slot, &DoNothing);
    for (int32_t slot : {int32_t(kSlotPrintListText), int32_t(kSlotWritePreviewData), 57})
        SetPkgSlot(c, slot, &AnswerFalse);
    SetPkgSlot(c, kSlotRecalcDone, &DoNothingFlag);
    SetPkgSlot(c, kSlotPrintHook, &DoNothingFlag);
    SetPkgSlot(c, kSlotLoaded, &DoNothingFlag);
    for (int32_t slot : {kSlotChoiceCustom, kSlotChoiceOther, kSlotInfoControl, kSlotPreviewData})
        SetPkgSlot(c, slot, &DoNothingWith);
    SetPkgSlot(c, kSlotAddMenus, &DoNothingMenus);
    SetPkgSlot(c, kSlotFrameScale, &FrameScaleNone);
    SetPkgSlot(c, kSlotDropFile, &FileNotTaken);
    SetPkgSlot(c, kSlotPriceItems, &DefaultPriceItems);
    SetPkgSlot(c, kSlotResDir, &DefaultResDir);
    SetPkgSlot(c, kSlotProductName, &DefaultProductName);
    SetPkgSlot(c, kSlotDefaultToolboxItem, &DefaultToolboxItem);
    SetPkgSlot(c, kSlotZrPkg, &ZrPackage);
    if (completion.fill) completion.fill(c);
    basicPkgClass = c;
}

void SetBasicPkgCompletion(const BasicPkgCompletion& c) { completion = c; }

void SetKernelPkgCommands(const KernelPkgCommands& c)
{
    if (c.open) gCommands.open = c.open;
    if (c.save) gCommands.save = c.save;
    if (c.saveAs) gCommands.saveAs = c.saveAs;
    if (c.newDrawing) gCommands.newDrawing = c.newDrawing;
    if (c.createArchive) gCommands.createArchive = c.createArchive;
    if (c.chooseUnpackFolder) gCommands.chooseUnpackFolder = c.chooseUnpackFolder;
    if (c.setPackageStatusText) gCommands.setPackageStatusText = c.setPackageStatusText;
}

void ClearKernelPkgCommands() { gCommands = KernelPkgCommands {}; }

const KernelPkgCommands& GetKernelPkgCommands() { return gCommands; }

PkgClass* GetBasicPkgClass() { return basicPkgClassMade ? GetPkgClass("BasicPkgClass") : nullptr; }
