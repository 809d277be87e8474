// Creation of the compact series' package, its slots and its class registry.
#include "dravik/tiskel/init.h"

#include <cstring>
#include <iterator>

#include "dravik/main/dravikmain.h"
#include "dravik/main/seriespkg.h"
#include "dravik/tiskel/cabinet.h"
#include "dravik/tiskel/classes.h"
#include "dravik/tiskel/corner.h"
#include "dravik/tiskel/shelves.h"
#include "dravik/tiskel/topdeco.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"

// Sets up the DravikTiskel package as a child of DravikMain and fills its slots. Most slot
// functions only pass gSeries to the shared Series helpers, which thus work on one record for data
// base, resources, classes and toolbox. DravikInitTiskelPkg has to run first, since it creates the
// package and ties it to gSeries; the class table is handed over later, when the package's init
// slot is called.
ZR_SOURCE_NAME("dravik/tiskel/init");

namespace {

constexpr const char kPkg[] = "DravikTiskel";

SeriesPkg gSeries {kPkg, "DravikTiskelDB", "tiskel.db", "tiskel"};

// In registration order; the classes not built yet stay unknown to GetClass.
const TiskelClassEntry kClasses[] = {
    {"TiskelUpright", &InitTiskelUprightClass},
    {"TiskelUpright_25D", &InitTiskelUpright25DClass},
    {"TiskelUpright_25D_19", &InitTiskelUpright25D19Class},
    {"GlassPlate", &InitTiskelGlassPlateClass},
    {"TiskelUpright_25D_37", &InitTiskelUpright25D37Class},
    {"DravikTiskelUprightClass", &InitDravikTiskelUprightClass},
    {"WireShelf", &InitTiskelWireShelfClass},
    {"WireFrame", &InitTiskelWireFrameClass},
    {"TiskelStraightShelfClass", &InitTiskelStraightShelfClass},
    {"VerticalAcc", &InitTiskelVerticalAccClass},
    {"MetalShelf", &InitTiskelMetalShelfClass},
    {"TiskelPlateClass", &InitTiskelPlateClass},
    {"DravikTiskelShelf25DClass", &InitDravikTiskelShelf25DClass},
    {"BathCabinetGlassDoor", &InitTiskelBathCabinetGlassDoorClass},
    {"BathCabinetGlassDDoor", &InitTiskelBathCabinetGlassDDoorClass},
    {"BathWashCabinet", &InitTiskelBathWashCabinetClass},
    {"TiskelCabinetClass", &InitTiskelCabinetClass},
    {"CabShelf", nullptr},
    {"Topdeco", &InitTiskelTopdecoClass},
    {"Topdeco2", &InitTiskelTopdeco2Class},
    {"TopdecoLight", &InitTiskelTopdecoLightClass},
    {"TiskelUprightCorner1", &InitTiskelUprightCorner1Class},
    {"TiskelUprightCorner2", &InitTiskelUprightCorner2Class},
    {"TiskelUprightCorner1_25D", &InitTiskelUprightCorner125DClass},
    {"TiskelUprightCorner2_25D", &InitTiskelUprightCorner225DClass},
    {"CornerWireShelf1", &InitTiskelCornerWireShelf1Class},
    {"CornerWireShelf2", &InitTiskelCornerWireShelf2Class},
    {"MetalChest", &InitTiskelMetalChestClass},
    {"KosmeticShelf", &InitTiskelKosmeticShelfClass},
    {"CDShelf", &InitTiskelCDShelfClass},
    {"TopdecoLight2", &InitTiskelTopdecoLight2Class},
    {"TiskelWheel", &InitTiskelWheelClass},
    {"TiskelWheelA", &InitTiskelWheelAClass},
    {"TiskelWheelB", &InitTiskelWheelBClass},
    {"TiskelWheelC", &InitTiskelWheelCClass},
    {"TiskelWheelD", &InitTiskelWheelDClass},
};

// Gives the package a new-drawing slot of its own that does nothing and reports 0.
intptr_t NothingOnNewDrawing(PkgObject*) { return 0; }

}  // namespace

// The count may be null when only the table is wanted. The table is static and must not be freed.
// An entry's initialiser can be null, as for CabShelf, so check it before calling.
const TiskelClassEntry* TiskelClassList(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kClasses));
    return kClasses;
}

// Fills both the read and the write slot. It answers 1 whatever LoadPkg does, and leaves its
// argument unused.
intptr_t TiskelEnsureLoaded(PkgObject*)
{
    // Nothing of the package is kept in a drawing: its choices start afresh.
    LoadPkg(kPkg);
    return 1;
}

char* TiskelResourceFolder(PkgObject*, char* buffer) { return SeriesResFolder(gSeries, buffer); }

// Loads on each call and reports 0 whatever comes of it, unlike TiskelLoadDbsOnce, which passes
// the helper's result on.
intptr_t TiskelReloadDbs(PkgObject*)
{
    SeriesLoadDb(gSeries);
    return 0;
}

intptr_t TiskelLoadDbsOnce(PkgObject*) { return SeriesLoadDbOnce(gSeries); }

intptr_t TiskelLoadResources(PkgObject* pkg) { return SeriesLoadRes(gSeries, pkg); }

// Entries are registered from kClasses, where a parent such as VerticalAcc or CornerWireShelf1
// stands before the classes that name it.
intptr_t TiskelInitClasses(PkgObject* pkg) { return SeriesInitClasses(gSeries, pkg, kClasses); }

void TiskelDefaultToolboxItem(PkgObject* pkg, void** graph, char* toolboxName, char* className,
                              double* scale)
{
    // The same name is given twice because the default item and its class are called alike; the
    // results go back through the caller's pointers.
    SeriesToolboxItem(gSeries, "TiskelUpright_25D_19", "TiskelUpright_25D_19", pkg, graph,
                      toolboxName, className, scale);
}

void DravikInitTiskelPkg()
{
    // DravikMain must exist before the parent lookup below, which needs its package class.
    if (!HasPkg("DravikMain")) DravikInitMainPkg();
    // A second call ends here, so the slots are filled once and gSeries stays tied to the first
    // record.
    if (HasPkg(kPkg)) return;
    PkgClass* record = NewPkgClass(kPkg, GetPkgClass("DravikMain"));
    SetPkgSlot(record, kSlotReadSectionB, &TiskelEnsureLoaded);
    SetPkgSlot(record, kSlotWriteSectionB, &TiskelEnsureLoaded);
    SetPkgSlot(record, kSlotResDir, &TiskelResourceFolder);
    SetPkgSlot(record, kSlotReloadDbs, &TiskelReloadDbs);
    SetPkgSlot(record, kSlotInit, &TiskelInitClasses);
    SetPkgSlot(record, kSlotPrepareRes, &TiskelLoadResources);
    SetPkgSlot(record, kSlotLoadDbsOnce, &TiskelLoadDbsOnce);
    SetPkgSlot(record, kSlotBuildToolbox, &TiskelBuildToolbox);
    SetPkgSlot(record, kSlotNewDrawing, &NothingOnNewDrawing);
    SetPkgSlot(record, kSlotDefaultToolboxItem, &TiskelDefaultToolboxItem);
    // Comes last, so gSeries is tied to a record whose slots are already filled.
    PutSeriesPkg(gSeries, record);
}
