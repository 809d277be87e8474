// The standard toolbox page.
#include "std/common/toolbox.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbfield.h"
#include "std/common/stdui.h"
#include "std/common/t3d/toolbox3d.h"
#include "std/draw/init.h"

namespace {

struct Entry {
    const char* pkg = nullptr;
    const char* className = nullptr;
    int32_t kind = 0;
    const char* parentPkg = nullptr;  // the select class's package and name; null: SingleSelectClass
    const char* parentClass = nullptr;
};

struct Section {
    const char* divider = nullptr;   // the divider's name
    const char* labelKey = nullptr;  // its text
    Entry entries[4] = {};
    const char* initPkg = nullptr;  // a package the section starts first, or null
    bool threeD = false;
    void (*create)() = nullptr;  // the creator of that package, when it may not exist yet
};

// The standard page, top to bottom.
const Section kSections[] = {
    {"PrintOutFrameToolboxLabel", "PrintOutFrameToolboxLabel",
     {{"StdCommon", "PrintOutFrame", 12}}, nullptr, false},
    {"RTextToolboxLabel", "RTextToolboxLabel", {{"StdCommon", "RText", 12}}, nullptr, false},
    {"PositionLabel",
     "PositionLabel",
     {{"StdCommon", "RectRoom", 1},
      {"StdCommon", "PolyRoomLine", 1},
      {"StdCommon", "Room", 8},
      {"StdCommon", "RoomClear", 8}},
     nullptr,
     false},
    {"ConnectorsToolboxLabel",
     "ConnectorsToolboxLabel",
     {{"StdCommonDraw", "Connector", 11, "StdCommonDraw", "LineSelectClass"}},
     "StdCommonDraw",
     false,
     &InitStdCommonDraw},
    {"LevelToolboxLabel", "LevelToolboxLabel", {{"StdCommon", "StandardLevel", 1}}, nullptr, false},
    {"RevisionCloudToolboxLabel",
     "RevisionCloudToolboxLabel",
     {{"StdCommon", "RevisionCloud", 12}},
     nullptr,
     false},
    {"SnapShotToolboxLabel", "SnapShotToolboxLabel", {{"StdCommon", "SnapShot", 12}}, nullptr,
     false},
    // The camera, the lights and the solids where their classes exist (AddThreeDToolboxEntries).
    {"threeDLabel", "ThreeDLabel", {}, nullptr, true},
};

SnapperClass* SelectParent(const Entry& entry)
{
    if (!entry.parentClass) return GetSingleSelectClass();
    return static_cast<SnapperClass*>(GetClass(entry.parentPkg, entry.parentClass));
}

// A section shows when every class of it exists.
bool IsAvailable(const Section& section)
{
    if (section.create) section.create();
    if (section.initPkg) InitPkg(section.initPkg);
    for (const Entry& entry : section.entries)
        if (entry.pkg && (!GetClass(entry.pkg, entry.className) || !SelectParent(entry)))
            return false;
    return true;
}

void Divider(const Section& section, double width)
{
    ZrWidget parent = ZrGetWidget("StdCommon", "Main", "ToolboxControl");
    const double unit = GetToolboxUnit();
    CreateToolboxDivider(parent, "StdCommon", section.divider, 1,
                         static_cast<int>(GetToolboxCursorX()),
                         static_cast<int>(GetToolboxCursorY() - unit), static_cast<int>(width),
                         GetRs("StdCommon", section.labelKey), ToolboxFont(1, 0), 11);
}

void DeveloperLabel()
{
    CanvasWindow* toolbox = GetCurToolboxWindow();
    if (!toolbox) return;
    NewToolboxRow();
    const int size = RoundToInt(12 * GetToolboxUnit());
    CreateFontLabel(GetWindowPixWin(toolbox), "StdCommon", size, 0, 0, GetToolboxCursorX(),
                    GetToolboxCursorY() + size);
    MoveToolboxCursorY(size + 10 * GetToolboxUnit());
}

}  // namespace

int32_t IsThreeDToolboxAllowed() { return !IsUserLevelActive() || IsUserLevelAllowed(1) ? 1 : 0; }

intptr_t BuildStdCommonToolbox(PkgObject*)
{
    const double width = GetRsReal("StdCommon", "DividerW");
    LoadPkgDbsOnce("StdCommon");
    StartToolboxLayout();
    bool first = true;
    for (const Section& section : kSections) {
        if (section.threeD && !IsThreeDToolboxAllowed()) break;
        if (!IsAvailable(section)) continue;
        if (!first) NewToolboxRow();
        first = false;
        Divider(section, width);
        NewToolboxRow();
        for (const Entry& entry : section.entries)
            if (entry.pkg)
                DefSelectFromOtherPkg("StdCommon", entry.pkg, entry.className, entry.kind, 1, 0,
                                      SelectParent(entry));
        if (section.threeD) AddThreeDToolboxEntries();
    }
    NewToolboxRow();
    if (ShowsStdDeveloperAids()) DeveloperLabel();
    return 0;
}
