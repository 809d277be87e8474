// The light package.
#include "std/light/init.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/symbols.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/place.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbfield.h"
#include "std/common/childpkg.h"
#include "std/common/stdcommon.h"
#include "std/common/stdui.h"
#include "std/kitchen/init.h"
#include "std/light/ceiling.h"
#include "std/light/fittings.h"
#include "std/light/lamps.h"
#include "std/light/lightdialog.h"
#include "std/light/lightsource.h"
#include "std/light/photometric.h"
#include "std/light/spots.h"
#include "std/light/walllamps.h"

// Sets up the light package: InitStdCommonLight creates its class and object and fills the slots,
// and the rest happens as those slots are called. InitLightClasses loads the resources and
// registers the class creators by name, so that a class is made when it is first looked up.
// BuildLightToolbox walks one page table to lay out dividers and entries, and GetLightPageEntries
// walks the same table, so both follow one order. Flags that last as long as the process remember
// what was done; two of them are cleared when the class registry turns out to be a new one.
ZR_SOURCE_NAME("std/light/init");

namespace {

constexpr const char* kPkg = "StdCommonLight";

// Set before the work starts, and cleared by InitLightClasses when the package has no lazy parent.
bool gInitDone = false;
bool gResourcesLoaded = false;
// Stays set for the rest of the process, however often the folder is asked for.
bool gCutFolderReported = false;

// The name must be the one under which the function creates its class, or the lookup that
// triggered the function would still find nothing.
struct ClassEntry {
    const char* name;
    void (*init)();
};

// The registry's order.
const ClassEntry kClasses[] = {
    {"Lamp", &InitLampClass},
    {"Saucer", &InitSaucerClass},
    {"Lamp2", &InitLamp2Class},
    {"FloorLamp", &InitFloorLampClass},
    {"FloorLamp2", &InitFloorLamp2Class},
    {"SwingFloor", &InitSwingFloorClass},
    {"ZigZag", &InitZigZagClass},
    {"Plafond", &InitPlafondClass},
    {"CeilingLamp1", &InitCeilingLamp1Class},
    {"SwingPendel", &InitSwingPendelClass},
    {"Swing", &InitSwingClass},
    {"CeilingTube", &InitCeilingTubeClass},
    {"SpotSnapClass", &InitSpotSnapClass},
    {"PlantLamp", &InitPlantLampClass},
    {"SpotRack", &InitSpotRackClass},
    {"Crystal1", &InitCrystal1Class},
    {"Spot", &InitSpotClass},
    {"Vind", &InitVindClass},
    {"Edge", &InitEdgeClass},
    {"Bravo", &InitBravoClass},
    {"WallLamp1", &InitWallLamp1Class},
    {"Lampett", &InitLampettClass},
    {"LightSource", &InitLightSourceClass},
};

// The page top to bottom: a divider (its caption key beside it), then its rows of entries; an
// entry whose class does not exist (yet) keeps no place.
struct PageItem {
    // For an entry this is the class name looked up in pkg; for a divider it names the divider
    // widget.
    const char* name;
    const char* caption;  // a divider's caption key, else null
    int32_t kind = 0;     // an entry's select kind
    // Names a class of this package, which may stand further down the table: Lamp names Saucer,
    // the entry after it.
    const char* sameHeightAs = nullptr;
    bool newRow = false;     // a new row before this entry
    const char* pkg = kPkg;  // the package of an entry's class
};

// clang-format off
const PageItem kPage[] = {
    {"TableLight", "TableLightLabel"},
    {"Lamp", nullptr, 8, "Saucer"}, {"Saucer", nullptr, 8}, {"Lamp2", nullptr, 8, "Saucer"},
    {"CandleStick", nullptr, 2, "Saucer", false, "StdCommonKitchen"},
    {"FloorLight", "FloorLightLabel"},
    {"FloorLamp", nullptr, 1}, {"FloorLamp2", nullptr, 1, "FloorLamp"},
    {"SwingFloor", nullptr, 1, "FloorLamp"}, {"ZigZag", nullptr, 1, "FloorLamp"},
    {"CeilingLight", "CeilingLightLabel"},
    {"PlantLamp", nullptr, 9, "Crystal1"}, {"Vind", nullptr, 9, "Crystal1"}, {"Crystal1", nullptr, 9},
    {"SwingPendel", nullptr, 9, "Crystal1"},
    {"SpotRack", nullptr, 8, nullptr, true}, {"Spot", nullptr, 10},
    {"Edge", nullptr, 9, nullptr, true}, {"Bravo", nullptr, 9, "Edge"},
    {"Swing", nullptr, 9, nullptr, true}, {"CeilingTube", nullptr, 9, "Swing"},
    {"Plafond", nullptr, 9, nullptr, true}, {"CeilingLamp1", nullptr, 9, "Plafond"},
    {"WallLight", "WallLightLabel"},
    {"Lampett", nullptr, 9}, {"WallLamp1", nullptr, 9, "Lampett"},
};
// clang-format on

intptr_t Answer1(PkgObject*) { return 1; }

intptr_t ShowLightPopups(PkgObject*)
{
    OpenLightDialog();
    return 0;
}

intptr_t LoadLightResources(PkgObject* pkg)
{
    if (gResourcesLoaded) return 0;
    // Set before loading, so a folder that comes back empty is not tried again until
    // InitLightClasses clears the flag.
    gResourcesLoaded = true;
    RunStdCommonSlot(pkg, kSlotPrepareRes);
    PutRSPkg(kPkg, "StdCommon");
    char folder[260];
    // The slot call and the string package above are done even when the folder is empty; only the
    // two resource files depend on it.
    if (!*GetLightResFolder(pkg, folder)) return 0;
    constexpr int32_t kAccess = static_cast<int32_t>(0x80000000u);
    LoadPkgRes(kPkg, kAccess);
    LoadPkgResFile(kPkg, "popup.res", nullptr, kAccess);
    return 0;
}

intptr_t InitLightClasses(PkgObject* pkg)
{
    // The once-flags outlive a class registry freed since (the packages started again in one
    // process): its classes and resources went with it, so they are named and loaded again.
    if (!GetLazyPkgParent(kPkg)) gInitDone = gResourcesLoaded = false;
    if (gInitDone) return 0;
    gInitDone = true;
    RunStdCommonSlot(pkg, kSlotInit);
    // This may also have run through its own slot; its flag decides whether anything is left to
    // load.
    LoadLightResources(pkg);
    RegisterLightClasses();
    NewToolbox(kPkg);
    return 0;
}

void GetLightToolboxDefault(PkgObject* pkg, void** picture, char* toolboxName, char* className,
                            double* scale)
{
    // On a refusal the outputs stay as IsOwnDefaultToolboxItem left them. Otherwise both name
    // buffers must have room for 400 characters.
    if (!IsOwnDefaultToolboxItem(kPkg, pkg, picture, toolboxName, className, scale)) return;
    *picture = MakeLampToolboxPicture();
    mSafeStrCpyN(toolboxName, 400, kPkg);
    mSafeStrCpyN(className, 400, "Lamp");
    *scale = 1.0;
}

zname gDummyLightName;
// The address of each variable is the symbol's identity, and SpotRackSnapType and
// SpotRackRackSnapType hand it out, so these must keep static storage.
snaptype gDummyLightSnap, gSpotRackSnap, gSpotRackRackSnap;

void RegisterLightSymbols()
{
    // The names outlive a freed package registry; register them only where it lacks them.
    if (FindEnumName(&gDummyLightName)) return;
    // The four are registered together, so finding the first one above stands for all of them; a
    // symbol added here needs no test of its own.
    Enum(&gDummyLightName, "StdCommonLight:zname(DummyLight)");
    Enum(&gDummyLightSnap, "StdCommonLight:snaptype(DummyLight)");
    Enum(&gSpotRackSnap, "StdCommonLight:snaptype(SpotRack)");
    Enum(&gSpotRackRackSnap, "StdCommonLight:snaptype(SpotRackRack)");
}

bool ClassMade(const PageItem& item)
{
    // The kitchen's candlestick stands on the page even before the kitchen was used.
    if (std::strcmp(item.pkg, kPkg) != 0) {
        // Runs at each check of such an entry, which is more than once while a page is built, so
        // both calls have to bear repetition.
        InitStdCommonKitchen();
        InitPkg(item.pkg);
    }
    // The lookup itself can define the class, as the registry creates classes lazily; asking
    // whether an entry exists is therefore not free of effects.
    return GetClass(item.pkg, item.name) != nullptr;
}

void Divider(const PageItem& item, double width)
{
    ZrWidget parent = ZrGetWidget(kPkg, "Main", "ToolboxControl");
    CreateToolboxDivider(parent, kPkg, item.name, 1, static_cast<int>(GetToolboxCursorX()),
                         static_cast<int>(GetToolboxCursorY() - 1), static_cast<int>(width),
                         GetRs(kPkg, item.caption), ToolboxFont(1, 0), 11);
}

void DeveloperLabel()
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    if (!toolbox) return;
    NewToolboxRow();
    // The label grows with the toolbox unit: a unit of 1.5 gives a size of 18.
    const int size = RoundToInt(GetToolboxUnit() * 12);
    Label* label = CreateFontLabel(GetWindowPixWin(toolbox), kPkg, size, 0, 0, 0, 0);
    PlaceToolboxItem(label, kPkg, kPkg, 10);
    MoveToolboxCursorY(10);
}

}  // namespace

const void* SpotRackSnapType() { return &gSpotRackSnap; }
const void* SpotRackRackSnapType() { return &gSpotRackRackSnap; }

char* FormatLightResFolder(const char* home, char* buffer)
{
    // The first call only measures. The fixed part has 14 characters, so a home of 245 gives 259,
    // which fits 260 with the terminator, while one of 246 gives 260 and is refused.
    const int n = std::snprintf(nullptr, 0, "%s/std/res/light", home);
    // A cut name could name another folder: nothing is loaded from it. Said once.
    if (n > 259) {
        if (!gCutFolderReported) mSafeSPrintfN(buffer, 260, "%s/std/res/light", home);
        gCutFolderReported = true;
        buffer[0] = '\0';
        return buffer;
    }
    std::snprintf(buffer, 260, "%s/std/res/light", home);
    return buffer;
}

char* GetLightResFolder(PkgObject*, char* buffer)
{
    return FormatLightResFolder(GetHomeDir(), buffer);
}

void RegisterLightClasses()
{
    // InitLightClasses tests for this parent to tell whether its flags still hold; without it
    // every call would register everything anew.
    PutLazyPkgParent(kPkg, "StdCommon");
    for (const ClassEntry& entry : kClasses) PutLazyClassInit(kPkg, entry.name, entry.init);
}

int32_t GetLightPageEntries(const LightPageEntry** entries)
{
    // The list is shared by all calls and filled again by each, so a caller must not keep it
    // across another call. It has room for the whole table, and skipped entries leave the end
    // unused.
    static LightPageEntry list[std::size(kPage)];
    int32_t n = 0;
    for (const PageItem& item : kPage)
        if (item.caption || ClassMade(item)) list[n++] = {item.name, item.caption ? 1 : 0};
    *entries = list;
    return n;
}

intptr_t BuildLightToolbox(PkgObject*)
{
    const double width = GetRsReal(kPkg, "DividerW");
    LoadPkgDbsOnce(kPkg);
    StartToolboxLayout();
    bool first = true;
    for (const PageItem& item : kPage) {
        if (item.caption) {
            // The first divider opens the page in the row already there; each later one first ends
            // the row of the section above.
            if (!first) NewToolboxRow();
            first = false;
            Divider(item, width);
            NewToolboxRow();
            continue;
        }
        if (!ClassMade(item)) continue;
        if (item.newRow) NewToolboxRow();
        DefSelectFromOtherPkg(kPkg, item.pkg, item.name, item.kind, 1, 0, GetSingleSelectClass());
    }
    // A second pass, because an entry may name one that is placed after it. Both classes must
    // exist, as entries without a class were not placed above.
    for (const PageItem& item : kPage)
        if (item.sameHeightAs && ClassMade(item) && GetClass(kPkg, item.sameHeightAs))
            SameHeightSingleSelect(kPkg, item.sameHeightAs, item.name);
    NewToolboxRow();
    if (ShowsStdDeveloperAids()) DeveloperLabel();
    return 0;
}

void InitStdCommonLight()
{
    // StdCommon has to exist first, since its package class is the parent of the new one.
    if (!HasPkg("StdCommon")) InitStdCommon();
    if (HasPkg(kPkg)) return;
    PkgClass* c = NewPkgClass(kPkg, GetPkgClass("StdCommon"));
    SetPkgSlot(c, kSlotReadSectionB, &Answer1);
    SetPkgSlot(c, kSlotWriteSectionB, &Answer1);
    SetPkgSlot(c, kSlotResDir, &GetLightResFolder);
    SetPkgSlot(c, kSlotRegisterPopups, &ShowLightPopups);
    SetPkgSlot(c, kSlotInit, &InitLightClasses);
    SetPkgSlot(c, kSlotPrepareRes, &LoadLightResources);
    SetPkgSlot(c, kSlotBuildToolbox, &BuildLightToolbox);
    SetPkgSlot(c, kSlotDefaultToolboxItem, &GetLightToolboxDefault);
    PkgObject* pkg = NewPkg(c);
    PutPkg(kPkg, pkg);
    // The page is shown: its slot builds the lamp catalogue.
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 0);
    RegisterLightSymbols();
}
