// The standard toolbox page.
#include "std/common/toolbox.h"

#include <cmath>
#include <cstring>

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

namespace {

void (*gDrawPkgCreator)() = nullptr;

struct Entry {
    const char* pkg = nullptr;
    const char* className = nullptr;
    int32_t kind = 0;
    const char* parentPkg = "ZR";  // the package and name of the entry's select class
    const char* parentClass = "SingleSelectClass";
    bool optional = false;   // left out when missing, the section still shows
    bool newRow = false;     // begins a row of its own: the section keeps to the toolbox's width
    bool developer = false;  // offered only with the developer aids
};

struct Section {
    const char* divider = nullptr;   // the divider's name
    const char* labelKey = nullptr;  // its text
    Entry entries[6] = {};
    bool threeD = false;
    // Where the creator of a package that may not exist yet is registered.
    void (**create)() = nullptr;
};

// The standard page, top to bottom. The connectors' and the lights' packages are started when
// their sections are looked at. The text section also offers free text and text labels, and the
// pictures, backgrounds and furnishing sections and the 3D section's marker and 3D model give
// the standard objects that no other page places an entry of their own; each of those shows
// what of it is built.
const Section kSections[] = {
    {"PrintOutFrameToolboxLabel",
     "PrintOutFrameToolboxLabel",
     {{"StdCommon", "PrintOutFrame", 12}},
     false},
    {"RTextToolboxLabel",
     "RTextToolboxLabel",
     {{"StdCommon", "RText", 12},
      {"StdCommon", "Text", 12, "ZR", "SingleSelectClass", true},
      {"StdCommon", "QuenbyText", 12, "ZR", "SingleSelectClass", true}},
     false},
    {"PositionLabel",
     "PositionLabel",
     {{"StdCommon", "RectRoom", 1},
      {"StdCommon", "PolyRoomLine", 1},
      {"StdCommon", "Room", 8},
      {"StdCommon", "RoomClear", 8}},
     false},
    {"ConnectorsToolboxLabel",
     "ConnectorsToolboxLabel",
     {{"StdCommonDraw", "Connector", 11, "StdCommonDraw", "LineSelectClass"}},
     false,
     &gDrawPkgCreator},
    {"LevelToolboxLabel", "LevelToolboxLabel", {{"StdCommon", "StandardLevel", 1}}, false},
    {"RevisionCloudToolboxLabel",
     "RevisionCloudToolboxLabel",
     {{"StdCommon", "RevisionCloud", 12}},
     false},
    {"SnapShotToolboxLabel", "SnapShotToolboxLabel", {{"StdCommon", "SnapShot", 12}}, false},
    {"PicturesToolboxLabel",
     "PicturesToolboxLabel",
     {{"StdCommon", "NewPicture", 9, "ZR", "SingleSelectClass", true},
      {"StdCommon", "NewMirror", 9, "ZR", "SingleSelectClass", true},
      {"StdCommon", "Picture", 9, "ZR", "SingleSelectClass", true, true},
      {"StdCommon", "Mirror", 9, "ZR", "SingleSelectClass", true}},
     false},
    {"BackgroundsToolboxLabel",
     "BackgroundsToolboxLabel",
     {{"StdCommon", "Bitmap", 0, "ZR", "SingleSelectClass", true},
      {"StdCommon", "Image", 0, "ZR", "SingleSelectClass", true},
      {"StdCommon", "OstravendLogo", 11, "ZR", "SingleSelectClass", true},
      {"StdCommon", "Grid", 1, "ZR", "SingleSelectClass", true}},
     false},
    {"FurnishingToolboxLabel",
     "FurnishingToolboxLabel",
     {{"StdCommon", "Fireex", 4, "ZR", "SingleSelectClass", true},
      {"StdCommon", "CommonPeople", 5, "ZR", "SingleSelectClass", true},
      {"StdCommon", "StdCommonHeadGearClass", 6, "ZR", "SingleSelectClass", true}},
     false},
    {"ACad3ZeroPointToolboxLabel",
     "ACad3ZeroPointToolboxLabel",
     {{"StdCommon", "ACad3ZeroPoint", 9},
      {"StdCommon", "TestSnapper", 9, "ZR", "SingleSelectClass", true, false, true}},
     false},
    {"threeDLabel",
     "ThreeDLabel",
     {{"StdCommon", "Olympus_OM1", 11},
      {"StdCommon", "Spotlight", 11},
      {"StdCommon", "Sun", 11},
      {"StdCommonLight", "LightSource", 10, "ZR", "SingleSelectClass", true},
      {"StdCommon", "IsometricView", 11, "ZR", "SingleSelectClass", true, true},
      {"StdCommon", "3DImport", 5, "ZR", "SingleSelectClass", true}},
     true},
};

// The entries of the 3D section that take the camera's height: the lights.
bool IsLight(const Entry& entry)
{
    for (const char* name : {"Spotlight", "Sun", "LightSource"})
        if (std::strcmp(entry.className, name) == 0) return true;
    return false;
}

SnapperClass* SelectParent(const Entry& entry)
{
    return static_cast<SnapperClass*>(GetClass(entry.parentPkg, entry.parentClass));
}

// The select class first: a class whose entry cannot be made is not defined for it.
bool EntryExists(const Entry& entry, StdClassExistsFn exists)
{
    return exists(entry.parentPkg, entry.parentClass) && exists(entry.pkg, entry.className);
}

// The entries of a shown section that the page offers.
bool Offered(const Entry& entry, StdClassExistsFn exists)
{
    if (entry.developer && !ShowsStdDeveloperAids()) return false;
    return entry.pkg && (!entry.optional || EntryExists(entry, exists));
}

// A section shows when every class of it exists, its entries' and their select classes'; an
// optional entry whose classes are missing is only left out of it, and a section of optional
// entries only shows with one of them.
bool IsAvailable(const Section& section, StdClassExistsFn exists)
{
    if (section.create && *section.create) (*section.create)();
    bool any = false;
    for (const Entry& entry : section.entries) {
        if (!entry.pkg) continue;
        const bool there = EntryExists(entry, exists);
        if (!entry.optional && !there) return false;
        any = any || there;
    }
    return any;
}

// The classes as the page finds them: a section's package is started first.
int32_t ClassExists(const char* pkg, const char* className)
{
    if (std::strcmp(pkg, "StdCommon") != 0 && std::strcmp(pkg, "ZR") != 0) InitPkg(pkg);
    return GetClass(pkg, className) ? 1 : 0;
}

template <class Fn> void ForShownSections(bool threeDAllowed, StdClassExistsFn exists, Fn fn)
{
    for (const Section& section : kSections) {
        // Where the user level withholds 3D its section is not even looked at: its packages stay
        // unmade.
        if (section.threeD && !threeDAllowed) break;

        if (IsAvailable(section, exists)) fn(section);
    }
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

void SetStdDrawPkgCreator(void (*create)()) { gDrawPkgCreator = create; }

int32_t IsThreeDToolboxAllowed() { return !IsUserLevelActive() || IsUserLevelAllowed(1) ? 1 : 0; }

std::vector<std::string> GetStdCommonToolboxSections(int32_t threeDAllowed, StdClassExistsFn exists)
{
    std::vector<std::string> dividers;
    ForShownSections(threeDAllowed != 0, exists,
                     [&](const Section& section) { dividers.push_back(section.divider); });
    return dividers;
}

intptr_t BuildStdCommonToolbox(PkgObject*)
{
    const double width = GetRsReal("StdCommon", "DividerW");
    LoadPkgDbsOnce("StdCommon");
    StartToolboxLayout();
    bool first = true;
    ForShownSections(IsThreeDToolboxAllowed() != 0, &ClassExists, [&](const Section& section) {
        if (!first) NewToolboxRow();
        first = false;
        Divider(section, width);
        NewToolboxRow();
        bool rowBegun = false;
        for (const Entry& entry : section.entries) {
            if (!Offered(entry, &ClassExists)) continue;
            // A page wider than the toolbox would widen it for every page.
            if (entry.newRow && rowBegun) NewToolboxRow();
            rowBegun = true;
            DefSelectFromOtherPkg("StdCommon", entry.pkg, entry.className, entry.kind, 1, 0,
                                  SelectParent(entry));
        }
        if (section.threeD) {
            // The lights as high as the camera.
            for (const Entry& entry : section.entries)
                if (entry.pkg && IsLight(entry) && Offered(entry, &ClassExists))
                    SameHeightSingleSelect("StdCommon", section.entries[0].className,
                                           entry.className);
            AddSolidToolboxEntries();
        }
    });
    NewToolboxRow();
    if (ShowsStdDeveloperAids()) DeveloperLabel();
    return 0;
}
