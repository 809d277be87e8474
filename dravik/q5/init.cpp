// Creation of the series package and its slots.
#include "dravik/q5/init.h"

#include "dravik/main/dravikmain.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/seriespkg.h"
#include "dravik/q5/acc/terminalfitting.h"
#include "dravik/q5/class/snapper/wand2gable.h"
#include "dravik/q5/common.h"
#include "dravik/q5/registry.h"

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/ui/tbpages.h"

ZR_SOURCE_NAME("dravik/q5/init");

namespace DravikQ5Prop {
property WallHolderType, FrontFillingType, CanHoldSlidingDoor, ProductGroup, VertAccSnapDiff;
}  // namespace DravikQ5Prop

namespace {

constexpr const char kPkg[] = "DravikQ5";

PkgClass* gPkgClass = nullptr;
SeriesPkg gSeries {kPkg, "DravikQ5DB", "q5.db", "q5"};

struct SeriesSymbol {
    property* symbol;
    const char* name;
    PropType type;
};
const SeriesSymbol kSymbols[] = {
    {&DravikQ5Prop::WallHolderType, "DravikQ5:property(WallHolderType)", PROP_INT},
    {&DravikQ5Prop::FrontFillingType, "DravikQ5:property(FrontFillingType)", PROP_INT},
    {&DravikQ5Prop::CanHoldSlidingDoor, "DravikQ5:property(CanHoldSlidingDoor)", PROP_BOOL},
    {&DravikQ5Prop::ProductGroup, "DravikQ5:property(ProductGroup)", PROP_INT},
    {&DravikQ5Prop::VertAccSnapDiff, "DravikQ5:property(VertAccSnapDiff)", PROP_REAL},
};

// A new drawing starts nothing of the series (DravikMain's hook is not run for it).
intptr_t NothingForNewDrawing(PkgObject*) { return 0; }

// The page named after the package is laid out by the series' toolbox part; the builder the
// package would inherit is the standard package's, which lays out the standard page's entries
// whatever package asks.
intptr_t NoPageOfItsOwnYet(PkgObject*) { return 0; }

}  // namespace

PkgClass* DravikQ5PkgClass() { return gPkgClass; }

char* DravikQ5ResFolder(PkgObject*, char* buffer) { return SeriesResFolder(gSeries, buffer); }

intptr_t DravikQ5ReloadDb(PkgObject*)
{
    SeriesLoadDb(gSeries);
    return 0;
}

intptr_t DravikQ5LoadDbOnce(PkgObject*) { return SeriesLoadDbOnce(gSeries); }

intptr_t DravikQ5LoadRes(PkgObject* pkg) { return SeriesLoadRes(gSeries, pkg); }

// Every plain choice is written, empty when the page lacks it, so that the reader always finds
// the colour-style states where they were written.
intptr_t DravikQ5SaveDrawingData(PkgObject*)
{
    LoadPkg(kPkg);
    for (const char* name : kQ5LeadingChoices) SaveToolboxChoiceSelName(kPkg, name);
    for (const char* name : kQ5HeightChoices) SaveToolboxChoice(kPkg, name);
    for (const char* name : kQ5TrailingChoices) SaveToolboxChoiceSelName(kPkg, name);
    return 1;
}

intptr_t DravikQ5LoadDrawingData(PkgObject*)
{
    LoadPkg(kPkg);
    // A value that does not read ends the section: what follows it would be read out of step.
    if (DravikGetLoadVersion() <= kQ5LastColourChoiceVersion &&
        !LoadToolboxChoiceSelName(kPkg, kQ5OldColourChoice))
        return 0;
    for (const char* name : kQ5LeadingChoices)
        if (!LoadToolboxChoiceSelName(kPkg, name)) return 0;
    for (const char* name : kQ5HeightChoices)
        if (!LoadToolboxChoice(kPkg, name)) return 0;
    for (const char* name : kQ5TrailingChoices)
        if (!LoadToolboxChoiceSelName(kPkg, name)) return 0;
    return 1;
}

void DravikInitQ5Pkg()
{
    if (!HasPkg("DravikMain")) DravikInitMainPkg();
    if (HasPkg(kPkg)) return;
    gPkgClass = NewPkgClass(kPkg, GetPkgClass("DravikMain"));
    SetPkgSlot(gPkgClass, kSlotReadSectionB, &DravikQ5LoadDrawingData);
    SetPkgSlot(gPkgClass, kSlotWriteSectionB, &DravikQ5SaveDrawingData);
    SetPkgSlot(gPkgClass, kSlotResDir, &DravikQ5ResFolder);
    SetPkgSlot(gPkgClass, kSlotReloadDbs, &DravikQ5ReloadDb);
    SetPkgSlot(gPkgClass, kSlotInit, &DravikQ5InitClasses);
    SetPkgSlot(gPkgClass, kSlotPrepareRes, &DravikQ5LoadRes);
    SetPkgSlot(gPkgClass, kSlotLoadDbsOnce, &DravikQ5LoadDbOnce);
    SetPkgSlot(gPkgClass, kSlotNewDrawing, &NothingForNewDrawing);
    SetPkgSlot(gPkgClass, kSlotBuildToolbox, &NoPageOfItsOwnYet);
    PkgObject* pkg = NewPkg(gPkgClass);
    PutPkg(kPkg, pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 0);
    DravikQ5RegisterHooks();
    DravikQ5RegisterWallRailHooks();
    DravikQ5RegisterTerminalFittingHooks();
    // A new run of the package (tests make it again) starts its once-flags afresh.
    SeriesForget(gSeries);
    DravikQ5ForgetClassInit();
    // The names outlive a freed package registry; register them only where the registry lacks them.
    if (!FindEnumName(&DravikQ5Prop::WallHolderType))
        for (const SeriesSymbol& s : kSymbols) {
            PutPropType(s.symbol, s.type);
            Enum(s.symbol, s.name);
        }
}
