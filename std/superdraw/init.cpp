// Creation of the superdraw package: its slots, symbols, class registry, resources and page.
#include "std/superdraw/init.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/iobuf.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/common/quit.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/core/ui/zoomcmd.h"
#include "kernel/custom/select/place.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/rswidget/popup.h"
#include "kernel/tbwidget/label.h"
#include "kernel/tbwidget/tbfield.h"
#include "std/common/stdcommon.h"
#include "std/common/stdui.h"
#include "std/superdraw/arc/arc.h"
#include "std/superdraw/arc/earc.h"
#include "std/superdraw/basictooltipselect.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/common/border.h"
#include "std/superdraw/common/doubler.h"
#include "std/superdraw/common/refgrid.h"
#include "std/superdraw/dwgshapes.h"
#include "std/superdraw/hooks.h"
#include "std/superdraw/house.h"
#include "std/superdraw/line/basic.h"
#include "std/superdraw/line/input.h"
#include "std/superdraw/line/line.h"
#include "std/superdraw/line/line2.h"
#include "std/superdraw/line/meet.h"
#include "std/superdraw/line/meetline.h"
#include "std/superdraw/line/trim.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/measure/snap.h"
#include "std/superdraw/page.h"
#include "std/superdraw/popup/defaults.h"
#include "std/superdraw/popup/housedefaults.h"
#include "std/superdraw/props/props.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"
#include "std/superdraw/surface/sloping.h"
#include "std/superdraw/surface/surface.h"
#include "std/superdraw/wall.h"
#include "std/superdraw/window/curved.h"
#include "std/superdraw/window/door.h"
#include "std/superdraw/window/straight.h"

ZR_SOURCE_NAME("std/superdraw/init");

#define SPD_DEFINE(name, ...) property name;
namespace spd {
SPD_PROPERTIES(SPD_DEFINE)
}
#undef SPD_DEFINE
#define SPD_DEFINE(name) zname name;
namespace spdzn {
SPD_ZNAMES(SPD_DEFINE)
}
#undef SPD_DEFINE
#define SPD_DEFINE(name) zgroup name;
namespace spdzg {
SPD_ZGROUPS(SPD_DEFINE)
}
#undef SPD_DEFINE
#define SPD_DEFINE(name) snaptype name;
namespace spdzt {
SPD_SNAPTYPES(SPD_DEFINE)
}
#undef SPD_DEFINE
#define SPD_DEFINE(name) gid name;
namespace spdgd {
SPD_GIDS(SPD_DEFINE)
}
#undef SPD_DEFINE

using namespace superdraw;

namespace {

constexpr int32_t kResAccess = static_cast<int32_t>(0x80000000u);

struct NamedSymbol {
    EnumSym symbol;
    const char* name;
};

#define SPD_ENTRY(name, type) {&spd::name, #name, type},
const PropSymbolEntry kProperties[] = {SPD_PROPERTIES(SPD_ENTRY)};
#undef SPD_ENTRY
#define SPD_ENTRY(name) {&spdzn::name, "StdCommonSuperDraw:zname(" #name ")"},
const NamedSymbol kZnames[] = {SPD_ZNAMES(SPD_ENTRY)};
#undef SPD_ENTRY
#define SPD_ENTRY(name) {&spdzg::name, "StdCommonSuperDraw:zgroup(" #name ")"},
const NamedSymbol kZgroups[] = {SPD_ZGROUPS(SPD_ENTRY)};
#undef SPD_ENTRY
#define SPD_ENTRY(name) {&spdzt::name, "StdCommonSuperDraw:snaptype(" #name ")"},
const NamedSymbol kSnapTypes[] = {SPD_SNAPTYPES(SPD_ENTRY)};
#undef SPD_ENTRY
#define SPD_ENTRY(name) {&spdgd::name, "StdCommonSuperDraw:gid(" #name ")"},
const NamedSymbol kGids[] = {SPD_GIDS(SPD_ENTRY)};
#undef SPD_ENTRY

static_assert(std::size(kProperties) == 125 && std::size(kZnames) == 8 &&
              std::size(kZgroups) == 2 && std::size(kSnapTypes) == 3 && std::size(kGids) == 2);

// The trim tool's sketch never reaches a drawing file.
void NoSketchSave(PropertyHolder*, intptr_t) { }
void NoSketchLoad(PropertyHolder*, intptr_t* cell)
{
    if (cell) *cell = 0;
}

// clang-format off
// The registry in its order; a row without an initialiser waits for the issue that links it.
const SpdClassRow kClasses[] = {
    {"SpdBasic", &InitSpdBasic, "31a"},
    {"SpdBasicWall", &InitSpdBasicWall, "31a"},
    {"ExtendStretchClass", &InitExtendStretchClass, "31a"},
    {"LineStretchClass", &superdraw::InitLineStretchClass, "31b"},
    {"Line2StretchClass", &InitLine2StretchClass, "31c"},
    {"BasicLine", &superdraw::InitBasicLine, "31b"},
    {"Line", &superdraw::InitLine, "31b"},
    {"HelpLine", &InitHelpLine, "31b"},
    {"PolyHelpLine", &InitPolyHelpLine, "31b"},
    {"Line2", &InitLine2, "31c"},
    {"PolyLine2", &InitPolyLine2, "31c"},
    {"PolyLine", &InitPolyLine, "31b"},
    {"MeasureLine", &InitMeasureLine, "31b"},
    {"PolyLine3", &InitPolyLine3, "31c"},
    {"ReferencePoint", &InitReferencePoint, "31b"},
    {"PolyReferencePoint", &InitPolyReferencePoint, "31b"},
    {"TrimLine", &InitTrimLine, "31e"},
    {"MeetLine", &InitMeetLine, "31e"},
    {"MeetLineWithArc", &InitMeetLineWithArc, "31e"},
    {"BasicArc", &superdraw::InitBasicArc, "31d"},
    {"Arc", &superdraw::InitArc, "31d"},
    {"Arc2", &superdraw::InitArc2, "31d"},
    {"Arc2T", &superdraw::InitArc2T, "31d"},
    {"Arc3P", &superdraw::InitArc3P, "31d"},
    {"ArcR", &superdraw::InitArcR, "31d"},
    {"ArcT", &superdraw::InitArcT, "31d"},
    {"ArcRefPoint3P", &superdraw::InitArcRefPoint3P, "31d"},
    {"ArcRStretchClass", &superdraw::InitArcRStretchClass, "31d"},
    {"ArcT2", &superdraw::InitArcT2, "31d"},
    {"Arc2T2", &superdraw::InitArc2T2, "31d"},
    {"ArcR2", &superdraw::InitArcR2, "31d"},
    {"Arc3P2", &superdraw::InitArc3P2, "31d"},
    {"ArcR2StretchClass", &superdraw::InitArcR2StretchClass, "31d"},
    {"ArcRefPoint3PStretchClass", &superdraw::InitArcRefPoint3PStretchClass, "31d"},
    {"BasicEArc", &superdraw::InitBasicEArc, "31e"},
    {"EArcStretchClass", &superdraw::InitEArcStretchClass, "31e"},
    {"EArcT", &superdraw::InitEArcT, "31d"},
    {"EArcR", &superdraw::InitEArcR, "31e"},
    {"BasicCircle", &superdraw::InitBasicCircle, "31f"},
    {"Circle", &superdraw::InitCircle, "31f"},
    {"Circle2", &superdraw::InitCircle2, "31f"},
    {"CircleR", &superdraw::InitCircleR, "31f"},
    {"CircleR2", &superdraw::InitCircleR2, "31f"},
    {"CircleRStretchClass", &superdraw::InitCircleRStretchClass, "31f"},
    {"CircleR2StretchClass", &superdraw::InitCircleR2StretchClass, "31f"},
    {"EllipseR", &superdraw::InitEllipseR, "31f"},
    {"EllipseR2", &superdraw::InitEllipseR2, "31f"},
    {"EllipseRStretchClass", &superdraw::InitEllipseRStretchClass, "31f"},
    {"Doubler", &InitDoubler, "34e"},
    {"RectStretchClass", &superdraw::InitRectStretchClass, "31f"},
    {"Rect", &superdraw::InitRect, "31f"},
    {"Square", &superdraw::InitSquare, "31f"},
    {"RectDR", &superdraw::InitRectDR, "31f"},
    {"Rect2", &superdraw::InitRect2, "31f"},
    {"Rect2DR", &superdraw::InitRect2DR, "31f"},
    {"Rect2ThreeSide", &superdraw::InitRect2ThreeSide, "31f"},
    {"Rect2TwoSide", &superdraw::InitRect2TwoSide, "31f"},
    {"Surface", &superdraw::InitSurface, "31g"},
    {"SurfaceSnapClass", &superdraw::InitSurfaceSnapClass, "31g"},
    {"ReferencePointGrid", &InitReferencePointGrid, "34e"},
    {"BasicWindow", &superdraw::InitBasicWindow, "34a"},
    {"BasicDoor", &superdraw::InitBasicDoor, "34b"},
    {"StraightWindow", &superdraw::InitStraightWindow, "34a"},
    {"DividedWindow", &superdraw::InitDividedWindow, "34a"},
    {"EllipticalWindow", &superdraw::InitEllipticalWindow, "34a"},
    {"OpenRectWindow", &superdraw::InitOpenRectWindow, "34a"},
    {"CurvedWindow", &superdraw::InitCurvedWindow, "34a"},
    {"CurvedDividedWindow", &superdraw::InitCurvedDividedWindow, "34a"},
    {"StraightWindowStretchClass", &superdraw::InitStraightWindowStretchClass, "34a"},
    {"CurvedWindowStretchClass", &superdraw::InitCurvedWindowStretchClass, "34a"},
    {"StraightDoor", &superdraw::InitStraightDoor, "34b"},
    {"StandardDoor", &superdraw::InitStandardDoor, "34b"},
    {"DoubleDoor", &superdraw::InitDoubleDoor, "34b"},
    {"OpenRectDoor", &superdraw::InitOpenRectDoor, "34b"},
    {"StraightDoorStretchClass", &superdraw::InitStraightDoorStretchClass, "34b"},
    {"MirrorDoor", &superdraw::InitMirrorDoor, "34b"},
    {"MirrorGlassDoor", &superdraw::InitMirrorGlassDoor, "34b"},
    {"GlassDoor", &superdraw::InitGlassDoor, "34b"},
    {"RollGate", &superdraw::InitRollGate, "34b"},
    {"SlideDoor", &superdraw::InitSlideDoor, "34b"},
    {"Measure", &InitMeasureClass, "34c"},
    {"StraightMeasure", &InitStraightMeasure, "34c"},
    {"StraightMeasureStretchClass", &InitStraightMeasureStretchClass, "34c"},
    {"HorizontalMeasure", &InitHorizontalMeasure, "34c"},
    {"VerticalMeasure", &InitVerticalMeasure, "34c"},
    {"LineMeasure", &InitLineMeasure, "34c"},
    {"LineMeasureStretchClass", &InitLineMeasureStretchClass, "34c"},
    {"RadiusMeasure", &InitRadiusMeasure, "34d"},
    {"RadiusMeasureStretchClass", &InitRadiusMeasureStretchClass, "34d"},
    {"BasicAngleMeasure", &InitBasicAngleMeasure, "34d"},
    {"AngleMeasure", &InitAngleMeasure, "34d"},
    {"AngleMeasureStretchClass", &InitAngleMeasureStretchClass, "34d"},
    {"TwoStepAngleMeasure", &InitTwoStepAngleMeasure, "34d"},
    {"ContinuousMeasure", &InitContinuousMeasure, "34d"},
    {"ContinuousMeasureStretchClass", &InitContinuousMeasureStretchClass, "34d"},
    {"Arrow", &InitArrowClass, "34c"},
    {"ArrowOpen90", &InitArrowOpen90, "34c"},
    {"ArrowOpen15", &InitArrowOpen15, "34c"},
    {"ArrowFilled90", &InitArrowFilled90, "34c"},
    {"ArrowFilled15", &InitArrowFilled15, "34c"},
    {"ArrowSlash", &InitArrowSlash, "34c"},
    {"ArrowCircle", &InitArrowCircle, "34c"},
    {"ArrowEraser", &InitArrowEraser, "34c"},
    {"SuperTest", nullptr, "unfiled"},
    {"SlopingSurface", &InitSlopingSurface, "34e"},
    {"BasicToolTipSelectClass", &InitBasicToolTipSelectClass, "31a"},
    {"DoorToolTipSelectClass", &InitDoorToolTipSelectClass, "31a"},
    {"WindowToolTipSelectClass", &InitWindowToolTipSelectClass, "31a"},
    {"SurfaceToolTipSelectClass", &InitSurfaceToolTipSelectClass, "34e"},
    {"WindowSelect", &superdraw::InitWindowSelect, "34a"},
    {"DoorSelect", &superdraw::InitDoorSelect, "34b"},
    {"Border", &InitBorder, "34e"},
    {"BorderLine", &InitBorderLine, "34e"},
    {"BorderArc", &InitBorderArc, "34e"},
};
// clang-format on
static_assert(std::size(kClasses) == 114);

PkgClass* gPkgClass = nullptr;
bool gSymbolsDone = false;
bool gClassesDone = false;
bool gResourcesDone = false;
bool gListenersPut = false;
SuperDrawHooks gHooks {};

PkgSlot StdSlot(int32_t slot)
{
    PkgClass* std = GetPkgClass("StdCommon");
    return std ? PkgSlots(std)[slot] : nullptr;
}

// ---- Section B: the text of the field TextSizeNF, where a page has one ----

ZrWidget TextSizeField() { return GetToolboxWidget(kSpdPkg, "TextSizeNF"); }

intptr_t LoadSpdDrawingData(PkgObject*)
{
    const int32_t version = BinLoadVersion();
    if (version > 313 && version < 500) BinGetByte();
    // A section without a string leaves the page as it is.
    if (BinPeekByte() != 3) return 1;
    int size = 200;
    char* buffer = new char[size];
    if (BinGetStr(&buffer, &size))
        if (ZrWidget field = TextSizeField()) ZrSetTextFieldInput(field, buffer);
    delete[] buffer;
    return 1;
}

// Always one string, empty without the field, so that the reader finds what it reads.
intptr_t SaveSpdDrawingData(PkgObject*)
{
    ZrWidget field = TextSizeField();
    BinPutStr(field ? ZrTextFieldInput(field) : "");
    return 1;
}

char* GetSpdResFolder(PkgObject*, char* buffer)
{
    mSafeSPrintfN(buffer, 260, "%s/std/res/superdraw", GetHomeDir());
    return buffer;
}

intptr_t OpenSpdPopups(PkgObject*)
{
    // The package's dialogs come with their own issues and register their openers.
    if (gHooks.openProperties) gHooks.openProperties();
    ShowSpdDefaults();
    RunPopupCallback(kSpdPkg, "SpdDefaults");
    ShowSpdHouseDefaults();
    RunPopupCallback(kSpdPkg, "SpdHouseDefaults");
    return 0;
}

intptr_t LoadSpdResources(PkgObject* pkg)
{
    if (gResourcesDone) return 0;
    gResourcesDone = true;
    if (auto fn = reinterpret_cast<PkgHookFn>(StdSlot(kSlotPrepareRes))) fn(pkg);
    PutRSPkg(kSpdPkg, "StdCommon");
    LoadPkgRes(kSpdPkg, kResAccess);
    LoadPkgResFile(kSpdPkg, "popup.res", 0, kResAccess);
    LoadPkgResFile(kSpdPkg, "props.res", 0, kResAccess);
    LoadPkgResFile(kSpdPkg, "pages.res", 0, kResAccess);
    LoadPkgResFile(kSpdPkg, "doorpages.res", 0, kResAccess);
    return 0;
}

intptr_t InitSpdClasses(PkgObject* pkg)
{
    if (gClassesDone) return 0;
    gClassesDone = true;
    if (auto fn = reinterpret_cast<PkgHookFn>(StdSlot(kSlotInit))) fn(pkg);
    PutLazyPkgParent(kSpdPkg, "StdCommon");
    LoadSpdResources(pkg);
    for (const SpdClassRow& row : kClasses)
        if (row.init) PutLazyClassInit(kSpdPkg, row.name, row.init);
    InitSpdInputHooks();
    InitWall3DTypes();
    RegisterSpdPropertyWindow();
    NewToolbox(kSpdPkg);
    return 0;
}

intptr_t SpdDeveloperKey(PkgObject*, int32_t key)
{
    if ((key & 0xff) == 'l') SetSuperDrawLocked(IsSuperDrawLocked() ? 0 : 1);
    return 0;
}

void GetSpdDefaultToolboxItem(PkgObject* pkg, void** picture, char* toolboxName, char* className,
                              double* scale)
{
    if (!pkg || pkg->klass != gPkgClass) {
        if (auto fn = reinterpret_cast<PkgToolboxItemFn>(StdSlot(kSlotDefaultToolboxItem)))
            fn(pkg, picture, toolboxName, className, scale);
        return;
    }
    SnapperClass* klass = SpdClass("PolyLine");
    Snapper* temp = klass ? NewSnapper(klass, 4) : nullptr;
    auto shape = SpdObjSlot<Graph* (*)(Snapper*)>(temp, kSpdToolboxShape);
    if (picture) *picture = shape ? shape(temp) : nullptr;
    if (toolboxName) std::snprintf(toolboxName, 400, "%s", kSpdPkg);
    if (className) std::snprintf(className, 400, "%s", "PolyLine");
    if (scale) *scale = 1.0;
    if (temp) DeleteSnapper(temp);
}

// ---- The page ----

int32_t Units(double n) { return RoundToInt(n * GetToolboxUnit()); }

PixWindowRec* ToolboxPx()
{
    CanvasWindow* w = GetCurToolboxWindow();
    return w ? w->pixWin : nullptr;
}

ZrWidget ToolboxControl() { return ZrGetWidget(kSpdPkg, "Main", "ToolboxControl"); }

int32_t CursorX() { return static_cast<int32_t>(GetToolboxCursorX()); }
int32_t CursorY() { return static_cast<int32_t>(GetToolboxCursorY()); }

// A captioned section of entries; nothing at all while none of its classes is linked.
void PageSection(const char* caption, std::initializer_list<const char*> tools)
{
    if (!AnySpdToolLinked(tools)) return;
    PageCaption(kSpdPkg, caption);
    PageEntries(kSpdPkg, tools);
    NewToolboxRow();
}

int DefaultsPressed(ZrWidget)
{
    OpenSpdDefaults();
    return 0;
}

intptr_t BuildSpdToolbox(PkgObject* pkg)
{
    InitSpdClasses(pkg);
    LoadPkgDbsOnce(kSpdPkg);
    StartToolboxLayout();
    PageStepFields(kSpdPkg);
    if (AnySpdToolLinked({"ReferencePoint", "PolyReferencePoint", "HelpLine", "PolyHelpLine",
                          "ArcRefPoint3P"})) {
        PageCaption(kSpdPkg, "DrawHelpLabel");
        PageEntries(kSpdPkg, {"ReferencePoint", "PolyReferencePoint", "HelpLine", "PolyHelpLine",
                              "ArcRefPoint3P"});
        PageSameHeight(kSpdPkg, "PolyHelpLine",
                       {"ReferencePoint", "PolyReferencePoint", "HelpLine", "ArcRefPoint3P"});
        NewToolboxRow();
    }
    // The defaults of new shapes and of the house tools' doors and windows.
    PageButton(kSpdPkg, "DefaultsButton", "DefaultsLabel", &DefaultsPressed);
    PageButton(kSpdPkg, "HouseDefaultsButton", "HouseDefaultsLabel", &HouseDefaultsPressed);
    NewToolboxRow();
    PageSection("LinesLabel", {"Line", "PolyLine", "Line2", "PolyLine3"});
    PageSameHeight(kSpdPkg, "Line", {"PolyLine", "Line2", "PolyLine3"});
    if (AnySpdToolLinked(
            {"ArcT", "Arc2T", "EArcT", "ArcR", "Arc3P", "ArcT2", "Arc2T2", "ArcR2", "Arc3P2"})) {
        PageCaption(kSpdPkg, "ArcsLabel");
        // The twin of the arc by two tangents has its place beside it.
        PageEntries(kSpdPkg, {"ArcT", "Arc2T", "EArcT", "ArcR", "Arc3P"});
        NewToolboxRow();
        // The double arcs' labels are long: two to a row keeps the page no wider than the
        // single arcs' row, so the drawing beside it stays in view.
        PageEntries(kSpdPkg, {"ArcT2", "Arc2T2"});
        if (AnySpdToolLinked({"ArcT2", "Arc2T2"})) NewToolboxRow();
        PageEntries(kSpdPkg, {"ArcR2", "Arc3P2"});
        PageSameHeight(kSpdPkg, "Arc2T2", {"ArcT2", "ArcR2", "Arc3P2"});
        NewToolboxRow();
    }
    PageSection("EArcsLabel", {"EArcR"});
    if (AnySpdToolLinked({"CircleR", "CircleR2", "EllipseR", "EllipseR2"})) {
        PageCaption(kSpdPkg, "CirclesLabel");
        PageEntries(kSpdPkg, {"CircleR", "CircleR2", "EllipseR", "EllipseR2"});
        NewToolboxRow();
    }
    if (AnySpdToolLinked(
            {"Rect", "RectDR", "Square", "Rect2", "Rect2DR", "Rect2ThreeSide", "Rect2TwoSide"})) {
        PageCaption(kSpdPkg, "RectanglesLabel");
        PageEntries(kSpdPkg, {"Rect", "RectDR", "Square"});
        NewToolboxRow();
        PageEntries(kSpdPkg, {"Rect2", "Rect2DR", "Rect2ThreeSide", "Rect2TwoSide"});
        NewToolboxRow();
    }
    if (AnySpdToolLinked({"TrimLine", "MeetLine", "MeetLineWithArc", "Doubler"})) {
        PageCaption(kSpdPkg, "DrawToolsLabel");
        PageEntries(kSpdPkg, {"TrimLine", "MeetLine", "MeetLineWithArc", "Doubler"});
        PageSameHeight(kSpdPkg, "TrimLine",
                       {"MeetLine", "MeetLineWithArc", "Doubler", "HelpLine", "PolyHelpLine"});
        NewToolboxRow();
    }
    if (AnySpdToolLinked({"Surface"})) {
        PageCaption(kSpdPkg, "SurfacesLabel");
        PageEntries(kSpdPkg, {"Surface"});
        if (IsDeveloper()) {
            PageEntries(kSpdPkg, {"SlopingSurface"});
            PageSameHeight(kSpdPkg, "SlopingSurface", {"Surface"});
        }
        NewToolboxRow();
    }
    // The package's name under the page, for its developers.
    PageDeveloperCaption(kSpdPkg);
    return 0;
}

void SpdQuit()
{
    FreeWall3DTypes();
    FreeSpdSnapFeatures();
    FreeDoublerFeatures();
    FreeGridSnapGraph();
    FreeBorderFeatures();
    FreeSlopingSurfaceSetup();
    if (gHooks.quitSlopingSurface) gHooks.quitSlopingSurface();
}

}  // namespace

// ---- What the package's pages share ----

namespace superdraw {

void PageCaption(const char* page, const char* key)
{
    CreateToolboxDivider(ToolboxControl(), page, key, 1, CursorX(), CursorY() - 1,
                         static_cast<int>(GetRsReal(kSpdPkg, "DividerW")), GetRs(page, key),
                         ToolboxFont(1, 0), 11);
    NewToolboxRow();
}

namespace {

void FieldLabel(const char* page, const char* key)
{
    Label* label = CreateFontLabel(ToolboxPx(), GetRs(page, key), Units(10), 0, 0, 0, 0);
    PlaceToolboxItem(label, page, key, 0);
}

void LineStepAccept(ZrWidget, const void* value)
{
    LineStepChanged(nullptr, static_cast<const double*>(value));
}
void AngleStepAccept(ZrWidget, const void* value)
{
    AngleStepChanged(nullptr, static_cast<const int32_t*>(value));
}

}  // namespace

void PageStepFields(const char* page)
{
    PageCaption(page, "LineDrawingStepLabel");
    FieldLabel(page, "LineLengthStepLabel");
    CreateToolboxDistField(ToolboxControl(), page, "LineStepChoiceDF", 1, 0, CursorX(), CursorY(),
                           2.2, GetSpdLengthStep(), nullptr, 0, 1000000000, 0, 0, 0, 1, nullptr,
                           &LineStepAccept, nullptr);
    MoveToolboxCursorX(Units(2));
    FieldLabel(page, "LineAngleStepLabel");
    CreateToolboxNumField(ToolboxControl(), page, "AngleStepChoiceDF", 1, 0, CursorX(), CursorY(),
                          0.8, "", static_cast<int>(std::trunc(GetSpdAngleStep())), 0, 90, 0, 0, 0,
                          1, nullptr, &AngleStepAccept, nullptr);
    NewToolboxRow();
}

const char* PageEntries(const char* page, std::initializer_list<const char*> tools)
{
    const char* first = nullptr;
    for (const char* tool : tools)
        if (DefSpdToolSelect(page, tool, 1, 0) && !first) first = tool;
    return first;
}

void PageSameHeight(const char* page, const char* reference,
                    std::initializer_list<const char*> tools)
{
    if (!IsSpdClassLinked(reference)) return;
    for (const char* tool : tools)
        if (IsSpdClassLinked(tool)) SameHeightSingleSelect(page, reference, tool);
}

bool AnySpdToolLinked(std::initializer_list<const char*> tools)
{
    for (const char* tool : tools)
        if (IsSpdClassLinked(tool)) return true;
    return false;
}

void PageButton(const char* page, const char* name, const char* labelKey, int (*pressed)(ZrWidget))
{
    CreateToolboxButton(ToolboxControl(), page, name, 1, CursorX(), CursorY(),
                        GetRs(page, labelKey), 0, 10, 0, 1, pressed, nullptr);
}

int HouseDefaultsPressed(ZrWidget)
{
    OpenSpdHouseDefaults();
    return 0;
}

void PageDeveloperCaption(const char* page)
{
    if (!ShowsStdDeveloperAids()) return;
    NewToolboxRow();
    Label* label = CreateFontLabel(ToolboxPx(), page, Units(12), 0, 0, 0, 0);
    PlaceToolboxItem(label, page, page, 10);
    MoveToolboxCursorY(10);
}

}  // namespace superdraw

// ---- Shared within the package ----

intptr_t SpdReshape(Snapper* obj)
{
    auto fn = SpdObjSlot<intptr_t (*)(Snapper*)>(obj, kSpdReshape);
    return fn ? fn(obj) : 0;
}

void SpdCallPoint(Snapper* obj, int32_t slot, PointValue p)
{
    if (auto fn = SpdObjSlot<void (*)(Snapper*, PointValue)>(obj, slot)) fn(obj, p);
}

void SpdCallEnter(Snapper* obj, PointValue p, int32_t flag)
{
    if (auto fn = SpdObjSlot<void (*)(Snapper*, PointValue, int32_t)>(obj, kSpdEnter))
        fn(obj, p, flag);
}

void SpdCallVoid(Snapper* obj, int32_t slot)
{
    if (auto fn = SpdObjSlot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}

void SpdCallSnapPoint(Snap* snap, int32_t op, PointValue p)
{
    if (!snap || !snap->snapClass) return;
    if (auto fn =
            reinterpret_cast<void (*)(Snap*, PointValue)>(SnapClassSlots(snap->snapClass)[op]))
        fn(snap, p);
}

SnapperClass* SpdClass(const char* name)
{
    if (!HasPkg(kSpdPkg)) return nullptr;
    return static_cast<SnapperClass*>(GetClass(kSpdPkg, name));
}

SnapClass* SpdSnapClass(const char* name)
{
    if (!HasPkg(kSpdPkg)) return nullptr;
    return static_cast<SnapClass*>(GetClass(kSpdPkg, name));
}

int32_t IsSpdInstance(const char* className, const Snapper* obj)
{
    if (!obj || !obj->klass || !IsSpdClassLinked(className)) return 0;
    SnapperClass* klass = SpdClass(className);
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

void SpdRedrawInPlace(Snapper* obj)
{
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    SpdReshape(obj);
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

void SpdRegrid(Snapper* obj)
{
    FlushGridObj(obj);
    SpdReshape(obj);
    PutInGrid(obj);
}

const char* SpdText(const char* key) { return GetRs(kSpdPkg, key); }

bool IsUnsetReal(double v)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return static_cast<uint32_t>(bits) == 0xFFFFFFFAu &&
           static_cast<uint32_t>(bits >> 32) == 0x7FEFFFFFu;
}

void SetSuperDrawHooks(const SuperDrawHooks& hooks) { gHooks = hooks; }
const SuperDrawHooks& GetSuperDrawHooks() { return gHooks; }

void RegisterSpdSymbols()
{
    if (gSymbolsDone && FindEnumName(&spd::Lock)) return;
    gSymbolsDone = true;
    if (FindEnumName(&spd::Lock)) return;
    RegisterPropSymbols(kProperties, std::size(kProperties), kSpdPkg);
    for (const NamedSymbol& entry : kZnames) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kZgroups) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kSnapTypes) Enum(entry.symbol, entry.name);
    for (const NamedSymbol& entry : kGids) Enum(entry.symbol, entry.name);
    PutPropNoSave(&spd::ThickSave);
    PutPropSaveMethod(&spd::Sketch, &NoSketchSave);
    PutPropLoadMethod(&spd::Sketch, &NoSketchLoad);
    RegisterPolyLine2Methods();
    RegisterSlopingSurfaceMethods();
}

const SpdClassRow* GetSpdClassRows(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kClasses));
    return kClasses;
}

int32_t IsSpdClassLinked(const char* name)
{
    if (!name) return 0;
    for (const SpdClassRow& row : kClasses)
        if (std::strcmp(row.name, name) == 0) return row.init ? 1 : 0;
    return 0;
}

void LineStepChanged(void*, const double* metres)
{
    if (IsBuildingToolbox() || !metres) return;
    // Every page with the field shows the step, the one typed into as well as the others.
    for (const char* page : {kSpdPkg, kSpdHousePkg, "StdCommonSuperDraw2"})
        if (ZrWidget field = GetToolboxWidget(page, "LineStepChoiceDF"))
            ZrSetDistFieldInput(field, *metres);
    PutPrefREAL(kSpdPkg, "DefaultLineLengthStep", *metres);
}

void AngleStepChanged(void*, const int32_t* degrees)
{
    if (IsBuildingToolbox() || !degrees) return;
    int32_t value = *degrees;
    if (value != 0 && (value < 0 || 360 % value != 0)) {
        ZrDoNoticeRs(kSpdPkg, nullptr, "InvalidAngleStepError", 2, 1, "Continue", nullptr, nullptr);
        value = static_cast<int32_t>(GetSpdAngleStep());
        if (ZrWidget field = GetToolboxWidget(kSpdPkg, "AngleStepChoiceDF"))
            ZrSetNumericFieldInput(field, value);
    }
    // Every page with the field shows the step, the one typed into as well as the others.
    for (const char* page : {kSpdPkg, kSpdHousePkg, "StdCommonSuperDraw2"})
        if (ZrWidget field = GetToolboxWidget(page, "AngleStepChoiceDF"))
            ZrSetNumericFieldInput(field, value);
    PutPrefREAL(kSpdPkg, "DefaultAngleStep", value);
}

void SpdLockChanged(int32_t) { RefreshToolbox(kSpdPkg); }

void SpdRandomTestStep()
{
    // The angle steps the page takes, and some it refuses, as a user would type them.
    static const int32_t kAngles[] = {0, 1, 5, 15, 30, 45, 90, 7};
    static const double kLengths[] = {0, 0.01, 0.05, 0.1, 0.5};
    if (ZrWidget field = GetToolboxWidget(kSpdPkg, "AngleStepChoiceDF")) {
        const int32_t degrees = kAngles[std::rand() % std::size(kAngles)];
        ZrSetNumericFieldInput(field, degrees);
        if (degrees != 7) AngleStepChanged(nullptr, &degrees);
    }
    if (ZrWidget field = GetToolboxWidget(kSpdPkg, "LineStepChoiceDF")) {
        const double metres = kLengths[std::rand() % std::size(kLengths)];
        ZrSetDistFieldInput(field, metres);
        LineStepChanged(nullptr, &metres);
    }
    if (std::rand() % 2) OpenSpdDefaults();
}

void InitStdCommonSuperDraw()
{
    if (!HasPkg("StdCommon")) InitStdCommon();
    if (HasPkg(kSpdPkg)) return;
    gPkgClass = NewPkgClass(kSpdPkg, GetPkgClass("StdCommon"));
    SetPkgSlot(gPkgClass, kSlotReadSectionB, &LoadSpdDrawingData);
    SetPkgSlot(gPkgClass, kSlotWriteSectionB, &SaveSpdDrawingData);
    SetPkgSlot(gPkgClass, kSlotResDir, &GetSpdResFolder);
    SetPkgSlot(gPkgClass, kSlotRegisterPopups, &OpenSpdPopups);
    SetPkgSlot(gPkgClass, kSlotInit, &InitSpdClasses);
    SetPkgSlot(gPkgClass, kSlotPrepareRes, &LoadSpdResources);
    SetPkgSlot(gPkgClass, kSlotBuildToolbox, &BuildSpdToolbox);
    SetPkgSlot(gPkgClass, kSlotPrintHook, &SpdDeveloperKey);
    SetPkgSlot(gPkgClass, kSlotDefaultToolboxItem, &GetSpdDefaultToolboxItem);
    PkgObject* pkg = NewPkg(gPkgClass);
    PutPkg(kSpdPkg, pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 0);
    RegisterSpdSymbols();
    AddScaleListener(&SpdScaleChanged);
    // Other packages' objects lie along superdraw geometry while dragged.
    RegisterSpdFeatureSnap();
    // The control panel's "Update measurements" rewrites the measures' texts.
    RegisterSpdMeasures();
    // Imported drawings explode into the package's lines and arcs.
    RegisterSpdDwgShapes();
    if (!gListenersPut) {
        gListenersPut = true;
        PutQuitCallback(&SpdQuit);
        AddSuperDrawLockListener(&SpdLockChanged);
    }
    // A new run of the package (tests make it again) starts its once-flags afresh.
    gClassesDone = false;
    gResourcesDone = false;
    ResetSpdStretch();
    // The house page's tools are the package's classes.
    InitStdCommonHouse();
}
