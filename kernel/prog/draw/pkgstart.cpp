// Package loading at start-up. The creators sit in one table in the order the program calls them;
// packages whose code is not linked yet are simply not in it.
#include "kernel/prog/draw/pkgstart.h"

#include <iterator>

#include "dravik/main/dravikmain.h"
#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/home.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/externalfiles.h"
#include "kernel/core/input/update.h"
#include "kernel/core/lazy.h"
#include "kernel/core/progend.h"
#include "kernel/core/psgraph.h"
#include "kernel/core/recentfiles.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/hud/piccache.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/item/item.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "std/common/stdcommon.h"

namespace {

typedef void (*PkgCreator)();

const PkgCreator kLinkedPkgs[] = {
    &DravikInitMainPkg,
    &InitStdCommon,
};

}  // namespace

void InitProgramKernel()
{
    InitKernelSymbols();
    RegisterPkgHooks();
    RegisterPssGraphLayer();
    SetAtExitRelease(&FreeKernelTables);
    InitBasicPkgClass();
    InitBasicItemClass();
}

void CreateLinkedPkgs()
{
    for (PkgCreator creator : kLinkedPkgs) creator();
}

void InitGroupPkgs(const char* group, const char*)
{
    pseq* entries = group ? GetConfigGroupEntries(group) : nullptr;
    for (int i = entries ? entries->first : 0; entries && i <= entries->last; i++) {
        auto* entry = static_cast<ConfigGroupEntry*>(GetPSeq(entries, i));
        if (entry->kind == kConfigPackageEntry) InitPkg(entry->name);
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

// Only the modules that exist so far, in their place in the release order.
void FreeKernelTables()
{
    // The drawing first: clearing its windows runs the deletion pool and the update step.
    DeleteCurDrawing();
    FreeWindowClasses();
    FreeInputLists();
    FreeConfigTables();
    FreeForth();
    FreePrefs();
    FreeRecentFiles();
    FreeDeadpool();
    LockDeadpoolFlush();
    FreeToolboxObjects();
    FreeToolboxChoices();
    FreeToolboxWidgets();
    FreeSnapperModule();
    FreeRotatedNotices();
    FreePkgInfo();
    DeleteItemClasses();
    FreeClassTables();
    FreeUnnamedClasses();
    FreeAttachInfos();
    FreePropTables();
    FreeAliveSet();
    FreeAllDbs();
    FreeDbBinding();
    DeletePriceItemList();
    ClearPopupRegistry();
    FreeToolboxRebuilds();
    FreeExternalFileRegistry();
    ClearPictureCache();
    FreeEnvValues();
    FreeHomeDirs();
    BasicCleanup();
}
