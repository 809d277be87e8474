// The defaults of the root package class.
#include "kernel/pkg/basicpkg.h"

#include <cstring>

#include "kernel/basic/error.h"
#include "kernel/common/home.h"

namespace {

PkgClass* basicPkgClass = nullptr;
bool basicPkgClassMade = false;

intptr_t DoNothing(PkgObject*) { return 0; }
intptr_t AnswerTrue(PkgObject*) { return 1; }
intptr_t AnswerFalse(PkgObject*) { return 0; }
intptr_t DoNothingFlag(PkgObject*, int32_t) { return 0; }
intptr_t DoNothingWith(PkgObject*, void*) { return 0; }
intptr_t DoNothingMenus(PkgObject*, const char*, const char*, void*) { return 0; }
intptr_t FrameScaleNone(PkgObject*, int32_t, double, double) { return 0; }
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

void DefaultToolboxItem(PkgObject*, void** picture, char* toolboxName, char* className, double* scale)
{
    *picture = nullptr;
    toolboxName[0] = '\0';
    className[0] = '\0';
    *scale = 1.0;
}

intptr_t ZrPackage(PkgObject*) { return reinterpret_cast<intptr_t>(GetPkg("ZR")); }

}  // namespace

void InitBasicPkgClass()
{
    // The registry owns the record; after the registry was freed it is made again.
    if (basicPkgClassMade && GetPkgClass("BasicPkgClass") == basicPkgClass) return;
    basicPkgClassMade = true;
    PkgClass* c = NewPkgClass("BasicPkgClass", nullptr);
    for (int32_t slot : {kSlotReadSectionB, kSlotWriteSectionB, kSlotWriteSectionA, kSlotReadSectionA})
        SetPkgSlot(c, slot, &AnswerTrue);
    for (int32_t slot : {7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 25, 26, 27, 28, 29, 30, 31, 32, 39, 40,
                         42, 46, 47, 48})
        SetPkgSlot(c, slot, &DoNothing);
    for (int32_t slot : {int32_t(kSlotPrintListText), int32_t(kSlotWritePreviewData), 57}) SetPkgSlot(c, slot, &AnswerFalse);
    SetPkgSlot(c, kSlotRecalcDone, &DoNothingFlag);
    SetPkgSlot(c, kSlotPrintHook, &DoNothingFlag);
    SetPkgSlot(c, kSlotLoaded, &DoNothingFlag);
    for (int32_t slot : {kSlotChoiceCustom, kSlotChoiceOther, kSlotInfoControl, kSlotPreviewData})
        SetPkgSlot(c, slot, &DoNothingWith);
    SetPkgSlot(c, kSlotAddMenus, &DoNothingMenus);
    SetPkgSlot(c, kSlotFrameScale, &FrameScaleNone);
    SetPkgSlot(c, kSlotDropFile, &FileNotTaken);
    SetPkgSlot(c, kSlotResDir, &DefaultResDir);
    SetPkgSlot(c, kSlotProductName, &DefaultProductName);
    SetPkgSlot(c, kSlotDefaultToolboxItem, &DefaultToolboxItem);
    SetPkgSlot(c, kSlotZrPkg, &ZrPackage);
    basicPkgClass = c;
}

PkgClass* GetBasicPkgClass() { return basicPkgClassMade ? GetPkgClass("BasicPkgClass") : nullptr; }
