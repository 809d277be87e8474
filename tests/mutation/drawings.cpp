/*
 * Loading leaves its result in shared state instead of handing back an object, so the reader
 * judges a load by status, flags and counts. Both the reset lambda and the full teardown empty
 * that state, the first between cases, the second at the end of a test.
 */
#include "tests/mutation/drawings.h"

#include <cstdint>
#include <utility>

#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/connect.h"
#include "kernel/core/io.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "tests/mutation/mutator.h"

namespace mutation {

bool ReadsWholeDrawing(const std::string& path)
{
    const int32_t code = LoadDrawingFile(path.c_str(), 0);
    // The sign test keeps two equal negative counts from passing as a whole drawing: -1 made and
    // -1 announced would otherwise match.
    return code == kLoadOk && !IsLoadAborted() && !HadLoadDamage() && GetLoadedObjCount() >= 0 &&
           GetLoadedObjCount() == GetExpectedObjCount();
}

ReaderSpec DrawingReaderSpec(std::string name, std::vector<std::filesystem::path> seeds,
                             std::filesystem::path copy)
{
    ReaderSpec spec {std::move(name), std::move(seeds), std::move(copy)};
    spec.text = false;
    spec.truncationFails = true;
    spec.read = &ReadsWholeDrawing;
    spec.reset = [] {
        ClearPlan();
        FreeRefTabs();
    };
    return spec;
}

void FreeDrawingModules()
{
    ClearPlan();
    FreeAllRefTabs();
    FreeLoadTables();
    FreeSavedSymbols();
    FreeGroupSaveRecords();
    ResetDrawingHooks();
    SetFileMessageSink(nullptr);
    FreeSnapperModule();
    FreeClassTables();
    FreeUnnamedClasses();
    FreeAttachInfos();
    FreeAliveSet();
    ResetObjectModelHooks();
}

}  // namespace mutation
