// The standard package's drawing-file sections and preview data.
#include "std/common/section.h"

#include <string>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/core/archive.h"
#include "kernel/core/binload.h"
#include "kernel/core/io.h"
#include "kernel/core/previewFile.h"
#include "kernel/pkg/basicpkg.h"
#include "std/common/acad/storage.h"
#include "std/common/binstr.h"
#include "std/common/calc/list.h"
#include "std/common/popup/quotation.h"
#include "std/common/print/settings.h"
#include "std/common/room/roompref.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/mtrlist.h"

// Saves and loads the package's blocks of a drawing file and fills its preview entries. Reader and
// writer of section B keep the same block order, and the reader picks blocks by the file's version
// and stops at the first failure. The slot functions run these blocks for StdCommon and hand other
// packages to the base class. Loading section A leaves a flag that the drawing-loaded slot reads
// and clears, so that slot has to run after it.
ZR_SOURCE_NAME("std/common/section");

namespace {

// Set when a loaded model block began with a byte above zero; it only decides whether the
// developer message is printed, and is then cleared.
bool gACad3Loaded = false;

bool IsStdCommon(PkgObject* pkg) { return pkg && pkg == GetPkg("StdCommon"); }

// A missing base class or an empty slot counts as success, so that a package without default work
// does not fail the whole save or load.
intptr_t BasicDefault(PkgObject* pkg, int32_t slot)
{
    PkgClass* basic = GetBasicPkgClass();
    auto fn = basic ? reinterpret_cast<PkgHookFn>(PkgSlots(basic)[slot]) : nullptr;
    return fn ? fn(pkg) : 1;
}

// One byte, three strings, one byte of files 209 to 305.
int32_t SkipObsoleteBlock()
{
    // The bytes read are dropped and cannot tell of a failure, so the error count before and after
    // is compared instead.
    const int errors = BinErrorCount();
    BinGetByte();
    std::string dropped;
    for (int i = 0; i < 3; i++)
        if (!StdGetStr(&dropped)) return 0;
    BinGetByte();
    return BinErrorCount() == errors ? 1 : 0;
}

}  // namespace

int32_t WriteStdCommonSectionB()
{
    BinPutInt(kStdSectionStartMagic);
    BinSaveCameraAmbient();
    BinSaveCameraEnv();
    BinSaveCameraSettings();
    SaveRoomPrefs();
    SavePrintSettings();
    // Runs before BinSaveCalcEdits at the end of the section, so that purged edits do not reach
    // the file.
    PurgeCalcEdits();
    SaveQuotationInfoSection();
    BinPutInt(kStdSectionEndMagic);
    return BinSaveCalcEdits();
}

int32_t ReadStdCommonSectionB()
{
    const int32_t v = BinLoadVersion();
    const int errors = BinErrorCount();
    const int32_t start = BinGetInt();
    if (BinErrorCount() != errors) return 0;
    // A foreign word is put back, leaving the stream where it stood for whoever reads next. After
    // a failed read there is nothing to put back.
    if (start != kStdSectionStartMagic) {
        BinUngetInt(start);
        return 0;
    }
    // A file older than its record starts from a new drawing's, never from the drawing open
    // before it; so do the edits of a file that holds none.
    if (v < 432) ResetQuotationInfo();
    if (v < 404) ClearCalcEdits();
    if (!BinLoadCameraAmbient()) return 0;
    // A file of version 300, for example, holds the environment, the obsolete block, the render
    // settings and the room preferences, but no print settings, quotation or edits; those last two
    // were reset above.
    if (v >= 209) {
        if (!BinLoadCameraEnv()) return 0;
        if (v <= 305 && !SkipObsoleteBlock()) return 0;
        if (!BinLoadCameraSettings()) return 0;
    }
    if (v >= 221 && !LoadRoomPrefs()) return 0;
    if (v >= 428) {
        // Only versions 428 to 433 have this block ahead of the print settings. It has to be
        // consumed, or the print settings would be read from the wrong place.
        if (v < 434 && !StoreMaterialListSettings()) return 0;
        if (!LoadPrintSettings()) return 0;
    }
    if (v >= 432 && !LoadQuotationInfoSection()) return 0;
    const int32_t end = BinGetInt();
    // Compares with the count taken on entry, so an error in any block fails the section even if
    // that block's loader reported success.
    if (BinErrorCount() != errors) return 0;
    if (end != kStdSectionEndMagic) {
        if (IsDeveloper()) zprintf("false EndMagic\n");
        BinUngetInt(end);
        return 0;
    }
    return v >= 404 ? BinLoadCalcEdits(v) : 1;
}

intptr_t SaveStdCommonData(PkgObject* pkg)
{
    if (!IsStdCommon(pkg)) return BasicDefault(pkg, kSlotWriteSectionB);
    return WriteStdCommonSectionB();
}

intptr_t LoadStdCommonData(PkgObject* pkg)
{
    if (!IsStdCommon(pkg)) return BasicDefault(pkg, kSlotReadSectionB);
    return ReadStdCommonSectionB();
}

int32_t SaveACad3ModelBlock() { return SaveACad3ModelSection(); }

int32_t LoadACad3ModelBlock()
{
    // A linked drawing that moved along with the drawing file is looked for beside it.
    std::string folder = GetLoadFileName() ? GetLoadFileName() : "";
    // "C:\plans\house" gives the folder "C:\plans"; a name without a separator, or no name, gives
    // an empty folder.
    const size_t slash = folder.find_last_of("\\/");
    folder.resize(slash == std::string::npos ? 0 : slash);
    SetACad3ReadFolder(folder.c_str());
    // Peeked before the load, which consumes this byte. If the load fails, the flag keeps its
    // former value.
    const int32_t present = BinPeekByte();
    if (!LoadACad3ModelSection()) return 0;
    gACad3Loaded = present > 0;
    return 1;
}

void ClearACad3LoadedFlag()
{
    if (!gACad3Loaded && IsDeveloperMode()) zprintf("No object loaded, not reshaping\n");
    gACad3Loaded = false;
}

intptr_t SaveStdCommonSectionA(PkgObject* pkg)
{
    if (IsStdCommon(pkg) && !SaveACad3ModelBlock()) return 0;
    return BasicDefault(pkg, kSlotWriteSectionA) ? 1 : 0;
}

intptr_t LoadStdCommonSectionA(PkgObject* pkg)
{
    // Files before version 404 hold no model block; trying to read one would eat into the base
    // class's data that follows.
    if (IsStdCommon(pkg) && BinLoadVersion() >= 404 && !LoadACad3ModelBlock()) return 0;
    return BasicDefault(pkg, kSlotReadSectionA) ? 1 : 0;
}

intptr_t StdCommonDrawingLoaded(PkgObject* pkg, int32_t flag)
{
    PkgClass* basic = GetBasicPkgClass();
    // The base class's hook runs first, and its result does not affect the answer.
    if (auto fn = basic ? reinterpret_cast<PkgFlagHookFn>(PkgSlots(basic)[kSlotLoaded]) : nullptr)
        fn(pkg, flag);
    if (IsStdCommon(pkg) && BinLoadVersion() >= 404) ClearACad3LoadedFlag();
    return 0;
}

intptr_t FillStdCommonPreview(PkgObject* pkg, void* data)
{
    auto* list = static_cast<PreviewDataSeq*>(data);
    if (!list || CountSeq(list) > 0) return 0;
    // A null holder or an unset property becomes an empty text, so the entry is still added.
    auto text = [](PkgObject* holder, property* symbol) {
        const char* value =
            holder ? reinterpret_cast<const char*>(GetPropOrNil(holder, symbol)) : nullptr;
        return value ? value : "";
    };
    char version[100];
    // Dividing by 100.0 keeps the decimals: version 434 is shown as 4.34.
    mSafeSPrintf(version, "Ostravend kernel version %.2f", GetDrawingFileVersion() / 100.0);
    AddPreviewText(list, 1, "Ostravend");
    AddPreviewInt(list, 2, GetDrawingFileVersion());
    AddPreviewLine(list, version, nullptr, 1, 0, 1);
    AddPreviewInt(list, 12, 1);
    AddPreviewItem(list, "DrawnByText", text(pkg, &cCurPkgSym::drawnBy), "StdCommon", 0, 0, 1, 0,
                   1);
    AddPreviewItem(list, "PutTogetherByText", text(pkg, &cCurPkgSym::putTogetherBy), "StdCommon", 0,
                   0, 1, 0, 1);
    return 0;
}
