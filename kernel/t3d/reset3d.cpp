/*
 * Restarts the rendering kit between scenes and takes it down at the program's end. Work that
 * belongs to other modules is reached through the table gSteps, so this code fixes only the order:
 * release what holds kit objects, end the kit, start it, rebuild the shared states. Reset3D runs
 * the whole cycle and then the post-reset callbacks; Shutdown3D runs the first half and drops the
 * callback list. The flags gRendering and gResetting keep a reset from starting inside a render or
 * another reset.
 */
#include "kernel/t3d/reset3d.h"

#include "kernel/basic/crash.h"
#include "kernel/basic/cstr.h"
#include "kernel/basic/seq.h"
#include "kernel/common/quit.h"
#include "kernel/core/autosave.h"
#include "kernel/custom/crashinfo.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"

namespace {

int32_t gRendering = 0;
int32_t gResetting = 0;
int32_t gReady = 0;
int32_t gPreviewBuild = 0;
pseq* gPostReset = nullptr;
int32_t gPostResetGeneration = 0;
Scene3DSteps gSteps {};

// A null value leaves the slot alone, so modules can each register part of the table, and a step
// once set cannot be cleared this way.
template <typename F> void Take(F& slot, F value)
{
    if (value) slot = value;
}

void RunStep(void (*step)())
{
    if (step) step();
}

void FreeStatesStep() { RunStep(gSteps.freeStates); }

// The kit's journal gets a blank line and a banner, then is flushed.
void JournalBanner(const char* banner)
{
    CLwDllBaseClass* lw = GetLightWorks();
    if (!lw) return;
    lw->LiJournalText("/n");
    lw->LiJournalText(banner);
    lw->LiJournalEnd();
}

CStr RenderKitVersionText()
{
    char text[500];
    return CStr(GetLightWorksVersionText(text, sizeof text));
}

}  // namespace

int32_t IsRendering() { return gRendering; }
void SetIsRendering3D(int32_t flag) { gRendering = flag; }
int32_t Is3DReady() { return gReady; }
int32_t IsPreview3DBuild() { return gPreviewBuild; }

int32_t SetPreview3DBuild(int32_t flag)
{
    gPreviewBuild = flag;
    return flag;
}

int32_t PostResetListGeneration() { return gPostResetGeneration; }

void AddPostReset3D(void (*function)())
{
    // Made on first use, which also starts a fresh list when something registers after Shutdown3D
    // has dropped the old one.
    if (!gPostReset) gPostReset = NewPSeq(4);
    AppendPSeq(gPostReset, reinterpret_cast<void*>(function));
}

void SetScene3DSteps(const Scene3DSteps& steps)
{
    Take(gSteps.freeStates, steps.freeStates);
    Take(gSteps.deleteStateTables, steps.deleteStateTables);
    Take(gSteps.initStates, steps.initStates);
    Take(gSteps.releasePrimCache, steps.releasePrimCache);
    Take(gSteps.releaseMaterials, steps.releaseMaterials);
    Take(gSteps.clearPrimAttributes, steps.clearPrimAttributes);
    Take(gSteps.freeExtrusion, steps.freeExtrusion);
    Take(gSteps.beginPrimDelete, steps.beginPrimDelete);
    Take(gSteps.markPrimForDelete, steps.markPrimForDelete);
    Take(gSteps.endPrimDelete, steps.endPrimDelete);
}

const Scene3DSteps& GetScene3DSteps() { return gSteps; }

void Reset3D()
{
    // A reset never interrupts itself or a render.
    if (gResetting || IsRendering()) return;
    // Set before the first step, so a step or callback that calls Reset3D returns at once instead
    // of recursing.
    gResetting = 1;
    gReady = 0;
    ClearBackground3D();
    ClearForeground3D();
    RunStep(gSteps.releasePrimCache);
    // The states must go before their tables: FreeStates3D finds them through the shared set that
    // the next step deletes. The second call, inside mLiSystemTerminate, then finds no set and
    // returns.
    FreeStatesStep();
    RunStep(gSteps.deleteStateTables);
    FreeLights3D();
    RunStep(gSteps.releaseMaterials);
    mLiSystemTerminate();
    StartLightWorks3D();
    // The constructors were deleted with the tables, so they are registered again before the
    // callbacks run, which may look up named materials.
    RunStep(gSteps.initStates);
    // The list is read afresh at each step: a callback may register another.
    for (int i = 0; gPostReset && i < CountSeq(gPostReset); i++)
        reinterpret_cast<void (*)()>(GetPSeq(gPostReset, gPostReset->first + i))();
    RunStep(gSteps.clearPrimAttributes);
    gResetting = 0;
    gReady = 1;
}

void Shutdown3D()
{
    RunStep(gSteps.releasePrimCache);
    FreeStatesStep();
    RunStep(gSteps.deleteStateTables);
    FreeLights3D();
    RunStep(gSteps.releaseMaterials);
    mLiSystemTerminate();
    if (gPostReset) DeleteSeq(gPostReset);
    gPostReset = nullptr;
    ++gPostResetGeneration;
    gReady = 0;
    // Last, because mLiSystemTerminate still reaches the kit through GetLightWorks.
    DeleteLightWorks();
}

void mLiSystemTerminate()
{
    RunStep(gSteps.freeExtrusion);
    FreeStatesStep();
    // The end banner has to be written while the kit still runs, so it comes before LiZrTerminate.
    JournalBanner("***** Ostravend LightWorks Journal Ends *****");
    CLwDllBaseClass* lw = GetLightWorks();
    if (lw) ReportLiStatus(lw->LiZrTerminate(), "mLiSystemTerminate()");
}

void StartLightWorks3D()
{
    if (CLwDllBaseClass* lw = GetLightWorks()) lw->LiInstallModules(1);
    JournalBanner("***** Ostravend LightWorks Journal *****");
    InitAmbientLight3D();
    LiTypedValue tolerance {};
    tolerance.type = LI_TYPE_DOUBLE;
    tolerance.value.dbl = 1e-8;
    LW_CALL(LiControlSet, uint32_t(LI_CONTROL_GEOMETRY_TOLERANCE), &tolerance);
}

void RegisterRenderer3D()
{
    AutoSaveHooks autosave {};
    autosave.isRendering = IsRendering;
    SetAutoSaveHooks(autosave);
    SetFpRenderingSource(IsRendering);
    // The present sources are read first and only two fields replaced, so what others have
    // registered stays in place.
    CrashInfoSources sources = GetCrashInfoSources();
    sources.renderKitVersion = RenderKitVersionText;
    sources.renderKitLibraryVersion = GetLwBindingVersion;
    SetCrashInfoSources(sources);
    // Guards against a second registration, which would put Shutdown3D on the quit list twice.
    static bool shutdownRegistered = false;
    if (!shutdownRegistered) PutQuitCallback(&Shutdown3D);
    shutdownRegistered = true;
    RunStep(gSteps.initStates);
}
