// The standard package's drawing-file sections and preview data.
#include "std/common/section.h"

#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/previewFile.h"
#include "kernel/pkg/basicpkg.h"

ZR_SOURCE_NAME("std/common/section");

namespace {

bool gACad3Loaded = false;

bool IsStdCommon(PkgObject* pkg) { return pkg && pkg == GetPkg("StdCommon"); }

intptr_t BasicDefault(PkgObject* pkg, int32_t slot)
{
    PkgClass* basic = GetBasicPkgClass();
    auto fn = basic ? reinterpret_cast<PkgHookFn>(PkgSlots(basic)[slot]) : nullptr;
    return fn ? fn(pkg) : 1;
}

}  // namespace

int32_t SaveACad3ModelBlock()
{
    BinPutBool(0);
    return 1;
}

int32_t LoadACad3ModelBlock()
{
    const int errors = BinErrorCount();
    const int present = BinGetByte();
    if (BinErrorCount() != errors) return 0;
    if (!present) return 1;
    gACad3Loaded = true;
    ShowFileText("ACad3ModelNotRead", GetRs("StdCommon", "ACad3ModelNotRead"), 4);
    return 0;
}

void ClearACad3LoadedFlag() { gACad3Loaded = false; }

intptr_t SaveStdCommonSectionA(PkgObject* pkg)
{
    if (IsStdCommon(pkg) && !SaveACad3ModelBlock()) return 0;
    return BasicDefault(pkg, kSlotWriteSectionA) ? 1 : 0;
}

intptr_t LoadStdCommonSectionA(PkgObject* pkg)
{
    if (IsStdCommon(pkg) && BinLoadVersion() >= 404 && !LoadACad3ModelBlock()) return 0;
    return BasicDefault(pkg, kSlotReadSectionA) ? 1 : 0;
}

intptr_t StdCommonDrawingLoaded(PkgObject* pkg, int32_t flag)
{
    PkgClass* basic = GetBasicPkgClass();
    if (auto fn = basic ? reinterpret_cast<PkgFlagHookFn>(PkgSlots(basic)[kSlotLoaded]) : nullptr)
        fn(pkg, flag);
    if (IsStdCommon(pkg) && BinLoadVersion() >= 404) ClearACad3LoadedFlag();
    return 0;
}

intptr_t FillStdCommonPreview(PkgObject* pkg, void* data)
{
    auto* list = static_cast<PreviewDataSeq*>(data);
    if (!list || CountSeq(list) > 0) return 0;
    auto text = [](PkgObject* holder, property* symbol) {
        const char* value =
            holder ? reinterpret_cast<const char*>(GetPropOrNil(holder, symbol)) : nullptr;
        return value ? value : "";
    };
    char version[100];
    mSafeSPrintf(version, "Ostravend kernel version %.2f", GetDrawingFileVersion() / 100.0);
    AddPreviewText(list, 1, "Ostravend");
    AddPreviewInt(list, 2, GetDrawingFileVersion());
    AddPreviewLine(list, version, nullptr, 1, 0, 1);
    AddPreviewInt(list, 12, 1);
    AddPreviewItem(list, "DrawnByText", text(pkg, &cCurPkgSym::drawnBy), "StdCommon", 0, 0, 1, 0,
                   1);
    AddPreviewItem(list, "PutTogetherByText", text(pkg, &cCurPkgSym::putTogetherBy), "StdCommon",
                   0, 0, 1, 0, 1);
    return 0;
}
