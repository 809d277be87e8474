// The wall package.
#include "std/wall/init.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/pkg/basicpkg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/popup.h"
#include "std/common/childpkg.h"
#include "std/common/dwg/layersnap.h"
#include "std/common/stdcommon.h"
#include "std/wall/beam/beam.h"
#include "std/wall/dialog/coving.h"
#include "std/wall/dialog/walldialog.h"
#include "std/wall/floor/floor.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/pillar/pillar.h"
#include "std/wall/stairs/roundstair.h"
#include "std/wall/stairs/stairs.h"
#include "std/wall/toolbox.h"
#include "std/wall/wall/round.h"
#include "std/wall/wall/wall.h"
#include "std/wall/wall/wallmenu.h"
#include "std/wall/wallsyms.h"
#include "std/wall/window/basic.h"

ZR_SOURCE_NAME("std/wall/init");

namespace {

bool gInitDone = false;
bool gResourcesLoaded = false;
bool gToolboxNoticeShown = false;

// clang-format off
const WallClassEntry kClasses[] = {
    {"Wall", &DefineWallClass},
    {"WallStretchClass", &DefineWallStretchClass},
    {"RoundWall", &DefineRoundWallClass},
    {"BasicWindow", &DefineBasicWindowClass},
    {"WindowStretchClass", &DefineWindowStretchClass},
    {"Window", &DefineWindowClass},
    {"Door", &DefineDoorClass},
    {"PillarStretchClass", &DefinePillarStretchClass},
    {"Pillar", &DefinePillarClass}, {"Pillar1", &DefinePillar1Class}, {"Pillar2", &DefinePillar2Class},
    {"Stairs", &DefineStairsClass},
    {"Floor", &DefineFloorClass},
    {"RoundStair", &DefineRoundStairClass},
    {"Beam", &DefineBeamClass},
    {"BasicStairs", &DefineBasicStairsClass}, {"NewStairs", &DefineNewStairsClass}, {"Ramp", &DefineRampClass},
    {"Landing", &DefineLandingClass}, {"Banister", &DefineBanisterClass},
    {"ScaledWidthDepthStretchClass", &DefineScaledStretchClass},
};
// clang-format on
static_assert(std::size(kClasses) == 21);

intptr_t Answer1(PkgObject*) { return 1; }
intptr_t Nothing(PkgObject*) { return 0; }

intptr_t LoadWallResources(PkgObject* pkg)
{
    if (gResourcesLoaded) return 0;
    gResourcesLoaded = true;
    RunStdCommonSlot(pkg, kSlotPrepareRes);
    PutRSPkg("StdCommonWall", "StdCommon");
    char folder[260];
    if (!*GetWallResFolder(pkg, folder)) return 0;
    constexpr int32_t kAccess = static_cast<int32_t>(0x80000000u);
    LoadPkgRes("StdCommonWall", kAccess);
    LoadPkgResFile("StdCommonWall", "popup.res", nullptr, kAccess);
    return 0;
}

intptr_t InitWallClasses(PkgObject* pkg)
{
    // The once-flags outlive a class registry freed since (the packages started again in one
    // process): its classes and resources went with it, so they are named and loaded again.
    if (!GetLazyPkgParent("StdCommonWall")) gInitDone = gResourcesLoaded = false;
    if (gInitDone) return 0;
    gInitDone = true;
    RunStdCommonSlot(pkg, kSlotInit);
    LoadWallResources(pkg);
    RegisterWallClasses();
    // A wall's end snaps onto the line ends, arc ends and circle centres of an imported plan's
    // snapping layers.
    AddDwgLayerPointSnapType(&StdWallSnap::Wall);
    // Walls' and openings' context menus and double clicks open the package's two dialogs.
    SetWallDialogs({&OpenWallDialog, &OpenListsDialog});
    NewToolbox("StdCommonWall");
    return 0;
}

// The dialogs of the stairs family open; the others' registered callbacks still run.
intptr_t ShowWallPopups(PkgObject*)
{
    const struct {
        const char* popup;
        void (*open)();
    } popups[] = {{"Wall", nullptr},
                  {"Floor", nullptr},
                  {"Stairs", &OpenStairsDialog},
                  {"RoundStairSetup", &OpenRoundStairSetup},
                  {"NewStairs", &OpenNewStairsDialog},
                  {"Landing", &OpenLandingDialog}};
    for (const auto& p : popups) {
        if (p.open) p.open();
        RunPopupCallback("StdCommonWall", p.popup);
    }
    return 0;
}

// The precise drawing page, shown once the page being shown has finished its own showing (a
// switch from inside it would leave its entries on the other page).
int32_t ShowPreciseDrawingAfterWalls()
{
    // Its tab is activated as a click on it would, which shows its page.
    if (!SelectToolboxTab("StdCommonSuperDraw")) SelectToolboxPkg("StdCommonSuperDraw");
    // No input step follows a timer: the status line shows the tool the page took up now.
    FlushStatusLine();
    return 0;
}

intptr_t NoticeWallToolboxShown(PkgObject* pkg)
{
    RunStdCommonSlot(pkg, kSlotRemoveToolbox);
    ApplyOtherFieldsWanted();
    if (gToolboxNoticeShown) return 0;
    gToolboxNoticeShown = true;
    if (IsUserLevelActive() && IsUserLevelAllowed(13)) return 0;
    char text[256];
    mSafeStrCpy(text, GetRs("StdCommonWall", "StdCommonWallAboutRemoving"));
    // The buttons say what they do; keeping the page, the first, is what Enter does.
    const char* answer =
        ZrDoNoticeCaption("StdCommonWall", nullptr, GetRs("StdCommonWall", "StdCommonWall"), text,
                          2, 1, "KeepWallsPage", "GoToPreciseDrawing", "_nil");
    constexpr const char* kSuperDraw = "StdCommonSuperDraw";
    if (answer && std::strcmp(answer, "GoToPreciseDrawing") == 0 && HasPkg(kSuperDraw) &&
        HasToolbox(kSuperDraw))
        PutTimer(&ShowPreciseDrawingAfterWalls, 1);
    return 0;
}

void GetWallToolboxDefault(PkgObject* pkg, void** picture, char* toolboxName, char* className,
                           double* scale)
{
    if (!IsOwnDefaultToolboxItem("StdCommonWall", pkg, picture, toolboxName, className, scale))
        return;
    *picture = MakeWallToolboxPicture();
    mSafeStrCpyN(toolboxName, 400, "StdCommonWall");
    mSafeStrCpyN(className, 400, "Wall");
    *scale = 1.0;
}

}  // namespace

char* FormatWallResFolder(const char* home, char* buffer)
{
    int n = std::snprintf(nullptr, 0, "%s/std/res/wall", home);
    mSafeSPrintfN(buffer, 260, "%s/std/res/wall", home);
    // A cut name could name another folder: nothing is loaded from it.
    if (n > 259) buffer[0] = '\0';
    return buffer;
}

char* GetWallResFolder(PkgObject*, char* buffer)
{
    return FormatWallResFolder(GetHomeDir(), buffer);
}

void RegisterWallClasses()
{
    PutLazyPkgParent("StdCommonWall", "StdCommon");
    for (const WallClassEntry& entry : kClasses)
        if (entry.init) PutLazyClassInit("StdCommonWall", entry.name, entry.init);
}

Graph* MakeWallToolboxPicture()
{
    struct Path {
        double x, y;
        int colour;
        PointValue p[4];
    } const paths[] = {
        {0, 0, 13, {{0, 0}, {0.1, 0}, {0.1, 1}, {0, 1}}},
        {0, 0, 13, {{0, 0}, {0.2, -0.5}, {0.3, -0.5}, {0.1, 0}}},
        {0.1, 0, 2, {{0, 0}, {0.2, -0.5}, {0.2, 0.5}, {0, 1}}},
    };
    Graph* graph = NewGraph();
    for (const Path& p : paths) {
        Graph* path = AddGPath(graph, p.x, p.y, 1, &gd::None);
        GPathMoveToXY(path, p.p[0].x, p.p[0].y);
        for (int i = 1; i < 4; i++) GPathLineToXY(path, p.p[i].x, p.p[i].y);
        EndGPath(path, 1);
        SetGraphFillColorIndex(path, p.colour);
    }
    return graph;
}

const WallClassEntry* GetWallClassTable(int32_t* count)
{
    *count = static_cast<int32_t>(std::size(kClasses));
    return kClasses;
}

void InitStdCommonWall()
{
    if (!HasPkg("StdCommon")) InitStdCommon();
    if (HasPkg("StdCommonWall")) return;
    PkgClass* c = NewPkgClass("StdCommonWall", GetPkgClass("StdCommon"));
    SetPkgSlot(c, kSlotReadSectionB, &Answer1);
    SetPkgSlot(c, kSlotWriteSectionB, &Answer1);
    SetPkgSlot(c, kSlotResDir, &GetWallResFolder);
    SetPkgSlot(c, kSlotRegisterPopups, &ShowWallPopups);
    SetPkgSlot(c, kSlotReloadDbs, &Nothing);
    SetPkgSlot(c, kSlotInit, &InitWallClasses);
    SetPkgSlot(c, kSlotPrepareRes, &LoadWallResources);
    SetPkgSlot(c, kSlotLoadDbsOnce, &Nothing);
    SetPkgSlot(c, kSlotBuildToolbox, &BuildWallToolbox);
    SetPkgSlot(c, kSlotRemoveToolbox, &NoticeWallToolboxShown);
    SetPkgSlot(c, kSlotDefaultToolboxItem, &GetWallToolboxDefault);
    PkgObject* pkg = NewPkg(c);
    PutPkg("StdCommonWall", pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 0);
    RegisterWallSymbols();
}
