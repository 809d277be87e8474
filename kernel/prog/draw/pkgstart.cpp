// Package loading at start-up. The creators sit in one table in the order the program calls them;
// packages whose code is not linked yet are simply not in it.
#include "kernel/prog/draw/pkgstart.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "dravik/main/dravikmain.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/init.h"
#include "dravik/q5/toolbox/toolbox.h"
#include "dravik/tiskel/init.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/fileloc.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/archive.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autosave.h"
#include "kernel/core/binload.h"
#include "kernel/core/binsave.h"
#include "kernel/core/compressor.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/etext.h"
#include "kernel/core/grid.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/piccache.h"
#include "kernel/core/progend.h"
#include "kernel/core/psgraph.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/ref.h"
#include "kernel/core/rotated.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/custcol.h"
#include "kernel/core/ui/editcmd.h"
#include "kernel/core/ui/filecmd.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/dwgdirect/velkdwg.h"
#include "kernel/dbms/dbms.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/t3d/drivers/imagefile.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/scene3d.h"
#include "kernel/t3d/surface3d.h"
#include "kernel/ui/filelocation.h"
#include "kernel/ui/pkg/basicpkg.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/objmove.h"
#include "kernel/ui/popup/surface.h"
#include "std/common/stdcommon.h"
#include "std/draw/init.h"
#include "std/kitchen/init.h"
#include "std/light/init.h"
#include "std/superdraw/init.h"
#include "std/wall/init.h"

namespace {

const PkgCreator kLinkedPkgs[] = {
    &DravikInitMainPkg,
    &DravikInitQ5Pkg,
    // The series' toolbox pages; the arrangements come last.
    &InitDravikQ5Shelves,
    &InitDravikQ5Cabinets38,
    &InitDravikQ5Cabinets38II,
    &InitDravikQ5ShelfAcc,
    &InitDravikQ5GableAcc,
    &InitDravikQ5Sindor,
    // The compact series, a package of its own beside the main series.
    &DravikInitTiskelPkg,
    &InitDravikQ5Arrangement,
    &InitStdCommon,
    &InitStdCommonDraw,
    &InitStdCommonSuperDraw,
    &InitStdCommonWall,
    // Before the lights, whose page offers a kitchen class.
    &InitStdCommonKitchen,
    &InitStdCommonLight,
};

// Filled by static initialisers of other programs, so made on first use.
std::vector<PkgCreator>& AddedPkgs()
{
    static std::vector<PkgCreator> added;
    return added;
}

}  // namespace

void AddLinkedPkgCreator(PkgCreator creator)
{
    std::vector<PkgCreator>& added = AddedPkgs();
    if (creator && std::find(added.begin(), added.end(), creator) == added.end())
        added.push_back(creator);
}

void InitProgramKernel()
{
    InitKernelSymbols();
    // The 3D scene modules join first: the renderer's start-up takes their steps.
    RegisterScene3D();
    // The renderer answers the middle's questions from here on and ends with the program.
    RegisterRenderer3D();
    // The crash information asks the DWG exchange library for its versions.
    RegisterDwgExchangeVersions();
    // Surfaces reach their materials and mappings through the 3D kernel.
    RegisterSurface3D();
    // The surface entries open their dialogs; the external files' list refreshes its window.
    RegisterSurfaceDialogs();
    // Pictures of every kind the kit reads: drawing previews, the picture cache, PDF pictures and
    // the render windows' drivers.
    RegisterImageFiles3D();
    // The background price recalculation lives as long as the process.
    StartRecalcTimer();
    InitClassLayer();
    // After the class layer, whose select classes name some of the same properties.
    RegisterCustomSymbols();
    // The object move popup follows the selection.
    PutSelectedHook([](Snapper* obj, Snapper* other) { ObjectMoveSelected(obj, other); });
    PutDeselectedHook([](Snapper* obj, Snapper* other) { ObjectMoveDeselected(obj, other); });
    RegisterPkgHooks();
    RegisterPssGraphLayer();
    SetAtExitRelease(&FreeKernelTables);
    RegisterKernelPkgDefaults();
    InitBasicPkgClass();
    InstallFileCommandDefaults();
    RegisterEditCommands();
    RegisterArrangeCommands();
    InitBasicItemClass();
}

void CreateLinkedPkgs()
{
    // Made when first asked for: by the gable accessory page, or by a configured group below.
    SetOnDemandPkgCreator("DravikPavonex", &DravikInitPavonexPkg);
    for (PkgCreator creator : kLinkedPkgs) creator();
    for (PkgCreator creator : AddedPkgs()) creator();
}

void InitGroupPkgs(const char* group, const char*)
{
    pseq* entries = group ? GetConfigGroupEntries(group) : nullptr;
    for (int i = entries ? entries->first : 0; entries && i <= entries->last; i++) {
        auto* entry = static_cast<ConfigGroupEntry*>(GetPSeq(entries, i));
        if (entry->kind != kConfigPackageEntry) continue;
        EnsureOnDemandPkg(entry->name);
        InitPkg(entry->name);
    }
}

int32_t IsLazyStart()
{
    // Developer mode always starts lazily.
    return (IsDeveloper() || ZrGetLazyStart()) && !ZrHasArgument("no_lazy") &&
                   !ZrHasArgument("NO_LAZY")
               ? 1
               : 0;
}

void LoadPackages()
{
    // Built again from config.dat on its next use, with the packages loaded now.
    FreeToolboxModel();
    CreateLinkedPkgs();
    InitGroupPkgs(GetFirstConfigGroup(), nullptr);
    if (IsLazyStart()) {
        InitPkg("StdCommon");
    } else {
        InitAllPkgs();
        strseq* groups = GetConfigGroups();
        for (int g = groups ? groups->first : 0; groups && g <= groups->last; g++)
            InitGroupPkgs(GetStrSeq(groups, g), nullptr);
    }
    LoadPkg("StdCommon");
    InitGroupPkgs(GetFirstConfigGroup(), nullptr);
}

namespace {

// The modules that exist so far, in their place in the release order of the program's end. The
// toolbox's objects are snappers: they go before the snapper module and the class tables they
// use. The home folders and the environment stay for the platform's own end (QuitProgram frees
// them once, last); the basic lists go last of all.
const KernelRelease kKernelReleases[] = {
    // The drawing first: clearing its windows runs the deletion pool and the update step.
    {"current drawing", &DeleteCurDrawing},
    {"toolbox model", &FreeToolboxModel},
    {"window classes", &FreeWindowClasses},
    {"input lists", &FreeInputLists},
    {"undo and redo", &FreeUndo},
    {"stationary snapping", &FreeSnapStationary},
    {"drag shapes", &FreeDragShapes},
    {"config tables", &FreeConfigTables},
    {"layout interpreter", &FreeForth},
    {"object reader", &FreeLoadTables},
    {"autosave", &FreeAutoSave},
    {"decompression buffer", &ReleaseCompressorMemory},
    {"recent files", &FreeRecentFiles},
    {"graphic paths", &ResetGPathAttr},
    {"graph text tab stops", &FreeETextTabStops},
    {"file locations", &ClearCurFileName},
    {"minimum-distance placement", &FreeAttachBuffer},
    {"view output stack", &FreeOutputStack},
    {"object writer symbols", &FreeSavedSymbols},
    {"object writer group records", &FreeGroupSaveRecords},
    {"reference tables", &FreeAllRefTabs},
    {"deletion pool", &FreeDeadpool},
    {"deletion pool lock", &LockDeadpoolFlush},
    {"toolbox objects", &FreeToolboxObjects},
    {"toolbox choices", &FreeToolboxChoices},
    {"toolbox widgets", &FreeToolboxWidgets},
    {"select refresh registry", &DeleteSelectRefreshRegistry},
    {"editing tools' caches", &FreeCustomCaches},
    {"snapper hooks", &FreeSnapperHooks},
    {"snapper module", &FreeSnapperModule},
    {"spatial grid", &FreeGridModule},
    {"rotation notices", &FreeRotatedNotices},
    {"marks", &FreeMarkModule},
    {"layers", &FreeLayerModule},
    {"packages", &FreePkgInfo},
    {"item classes", &DeleteItemClasses},
    {"class tables", &FreeClassTables},
    {"unnamed classes", &FreeUnnamedClasses},
    {"attaches", &FreeAttachInfos},
    {"property tables", &FreePropTables},
    {"custom colour class", &FreeCustColClass},
    {"live snappers", &FreeAliveSet},
    {"table databases", &FreeAllDbs},
    {"database binding", &FreeDbBinding},
    {"editable databases", &DeleteEditableDbs},
    {"archive commands", &FreeLoadFileName},
    {"drawing commands", &FreeUiState},
    {"popup registry", &ClearPopupRegistry},
    {"reload registry", &FreeReloadPopups},
    {"control-panel tabs", &FreeControlPanelTabs},
    {"file location registry", &FreeAllFileLocations},
    {"toolbox rebuilds", &FreeToolboxRebuilds},
    {"price items", &DeletePriceItemList},
    {"external files", &FreeExternalFileRegistry},
    {"picture cache", &ClearPictureCache},
    // Late: releases before it still store preferences (the drawing's name is taken out and
    // saved), and a save from a freed table would leave pref.dat without the others.
    {"preferences", &FreePrefs},
    {"basic lists", &BasicCleanup},
};

}  // namespace

const KernelRelease* GetKernelReleases(int32_t* count)
{
    *count = static_cast<int32_t>(std::size(kKernelReleases));
    return kKernelReleases;
}

void FreeKernelTables()
{
    for (const KernelRelease& release : kKernelReleases) release.release();
}
