// Creation of the drawing package: its slots, symbols, class registry, resources and toolbox page.
#include "std/draw/init.h"
#include "kernel/core/ui/canvas.h"

#include <cstdio>
#include <iterator>
#include <string>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/basic/error.h"
#include "kernel/basic/home.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/toolbox/interface.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/toolbox.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/select/place.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "kernel/rswidget/popup.h"
#include "kernel/tbwidget/hchoice.h"
#include "kernel/tbwidget/label.h"
#include "std/common/drawattach.h"
#include "std/common/stdcommon.h"
#include "std/common/stdui.h"
#include "std/common/toolbox.h"
#include "std/draw/conector/conector.h"
#include "std/draw/conector/popup.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/measure/measure.h"
#include "std/draw/select.h"
#include "std/draw/shapes.h"
#include "std/draw/stretch.h"

// InitStdCommonDraw creates the package object and puts this file's functions into its class
// slots; the work itself is done later, when those slots are called. Three slots build on one
// another: BuildToolbox starts with InitClasses, which in turn calls LoadResources, and the
// once-flags make the later direct calls of the last two harmless. Several slot functions first
// run the StdCommon version of the same slot, found through StdSlot, and then add their own part.
// The toolbox page is laid out from the choice tables, and its first showing starts a timer that
// leads to a notice and perhaps to another page. The functions after the unnamed namespace are the
// helpers declared in drawpriv.h.
ZR_SOURCE_NAME("std/draw/init");

namespace sdp {
property Quadrant, DiodeAttachPt, Diode, DrawPropsSave;
}  // namespace sdp

namespace {

// The value does not fit a positive int32_t, so it is written unsigned and cast; the result has
// just the top bit set.
constexpr int32_t kResAccess = static_cast<int32_t>(0x80000000u);

// Kept so that ToolboxPicture can tell this package's own object from one of another class that
// arrives through the same slot.
PkgClass* gPkgClass = nullptr;
bool gSymbolsDone = false;
// This flag and gResourcesDone are cleared when the package is made again. gNoticeShown is not, so
// the notice is not repeated for a package made anew in the same run.
bool gClassesDone = false;
bool gResourcesDone = false;
bool gNoticeShown = false;

const PropSymbolEntry kSymbols[] = {
    {&sdp::Quadrant, "Quadrant", PROP_INT},
    {&sdp::DiodeAttachPt, "DiodeAttachPt", PROP_POINT},
    {&sdp::Diode, "Diode", PROP_BOOL},
    {&sdp::DrawPropsSave, "DrawPropsSave", PROP_INT},
};

// A class name and the function that defines the class. InitClasses merely registers the pair; the
// function runs on the first lookup of the name, for instance through DrawClass.
struct LazyClass {
    const char* name;
    LazyClassInitFn init;
};
const LazyClass kClasses[] = {
    {"LineSelectClass", &InitLineSelectClass},
    {"MeasureSelectClass", &InitMeasureSelectClass},
    {"ArcSelectClass", &InitArcSelectClass},
    {"SurfSelectClass", &InitSurfSelectClass},
    {"Arc2SurfSelectClass", &InitArc2SurfSelectClass},
    {"BasicDraw", &InitBasicDraw},
    {"BasicSurf", &InitBasicSurf},
    {"BasicLine", &InitBasicLine},
    {"LineStretchClass", &InitLineStretchClass},
    {"XYStretchClass", &InitXYStretchClass},
    {"DrawEdge", &InitDrawEdge},
    {"Rect", &InitRect},
    {"Line", &InitLine},
    {"Circle", &InitCircle},
    {"Measure", &InitMeasure},
    {"MeasureDist1", &InitMeasureDist1},
    {"MeasureDist2", &InitMeasureDist2},
    {"Connector", &InitConnector},
    {"ConnectorDiode", &InitConnectorDiode},
    {"Arc2", &InitArc2},
    {"Arc", &InitArc},
};
// Stops the build when a class is added or dropped without this count being changed too.
static_assert(std::size(kClasses) == 21);

// The StdCommon function in the same slot, for slot functions here that extend it and do not
// replace it. Null when that package is absent, and possibly null for a slot left empty, so
// callers test the result before the call.
PkgSlot StdSlot(int32_t slot)
{
    PkgClass* std = GetPkgClass("StdCommon");
    return std ? PkgSlots(std)[slot] : nullptr;
}

intptr_t ReturnTrue(PkgObject*) { return 1; }

char* ResFolder(PkgObject*, char* buffer)
{
    // The slot passes no buffer size, so a caller must supply at least 260 characters.
    mSafeSPrintfN(buffer, 260, "%s/std/res/draw", GetHomeDir());
    return buffer;
}

intptr_t LoadResources(PkgObject* pkg)
{
    if (gResourcesDone) return 0;
    // Set before the work starts, so a call that comes back here from the hook or the loading
    // below returns at once.
    gResourcesDone = true;
    if (auto fn = reinterpret_cast<PkgHookFn>(StdSlot(kSlotPrepareRes))) fn(pkg);
    // Texts are loaded for this package's name, with StdCommon entered as its partner beforehand.
    PutRSPkg(kDrawPkg, "StdCommon");
    LoadPkgRes(kDrawPkg, kResAccess);
    return 0;
}

intptr_t InitClasses(PkgObject* pkg)
{
    if (gClassesDone) return 0;
    gClassesDone = true;
    // The StdCommon initialisation runs before any class of this package is registered.
    if (auto fn = reinterpret_cast<PkgHookFn>(StdSlot(kSlotInit))) fn(pkg);
    PutLazyPkgParent(kDrawPkg, "StdCommon");
    // LoadResources has its own flag, so it does nothing here if its slot was called earlier.
    LoadResources(pkg);
    for (const LazyClass& c : kClasses) PutLazyClassInit(kDrawPkg, c.name, c.init);
    NewToolbox(kDrawPkg);
    return 0;
}

intptr_t BuildPopups(PkgObject*)
{
    // The dialog is opened before the popup callback for "Connector" is run, and the callback's
    // result becomes the result of the slot.
    OpenConnectorDialog();
    return RunPopupCallback(kDrawPkg, "Connector");
}

// ---- toolbox page ----

const char* Text(const char* key) { return GetRs(kDrawPkg, key); }

// The info text of a choice in the status line, its one "%s" the item's label.
void ShowChoiceInfo(const char* infoKey, const char* label)
{
    char text[200];
    // The finished text is passed as an argument and not as the format, so a percent sign in a
    // label or a translated text is not interpreted again.
    mSafeSPrintf(text, "%s", FormatDrawText(infoKey, {label}).c_str());
    PutStatusText(text);
}

// The four info functions share the signature HChoiceSelectFn asks for and use just the label;
// they differ in the resource key of their sentence.
void AngleInfo(HChoice*, const char* label, const char*, int)
{
    ShowChoiceInfo("LineAngleChoiceInfo", label);
}
void StepInfo(HChoice*, const char* label, const char*, int)
{
    ShowChoiceInfo("LineStepChoiceInfo", label);
}
void TypeInfo(HChoice*, const char* label, const char*, int)
{
    ShowChoiceInfo("LineTypeChoiceInfo", label);
}
void ColourInfo(HChoice*, const char* label, const char*, int)
{
    ShowChoiceInfo("LineColorChoiceInfo", label);
}

// The key finds the text the user sees, while the name identifies the item in the choice whatever
// the language is.
struct ChoiceItem {
    const char* key;
    const char* name;
};
const ChoiceItem kAngles[] = {{"LineAngle01", "0.1"}, {"LineAngle05", "0.5"}, {"LineAngle1", "1"},
                              {"LineAngle5", "5"},    {"LineAngle15", "15"},  {"LineAngle30", "30"},
                              {"LineAngle45", "45"},  {"LineAngle90", "90"}};
const ChoiceItem kSteps[] = {{"LineStep1", "1"},
                             {"LineStep5", "5"},
                             {"LineStep10", "10"},
                             {"LineStep50", "50"},
                             {"LineStep100", "100"}};
const ChoiceItem kTypes[] = {{"LineTypeSolid", "Solid"},
                             {"LineTypeDash", "Dashed"},
                             {"LineTypeThick", "Thick"},
                             {"LineTypeNone", "None"}};
const ChoiceItem kLineColours[] = {{"LineColorFg", "Foreground"}, {"LineColorBg", "Background"},
                                   {"LineColorRed", "Red"},       {"LineColorGreen", "Green"},
                                   {"LineColorBlue", "Blue"},     {"LineColorYellow", "Yellow"},
                                   {"LineColorWhite", "White"},   {"LineColorGrey", "Grey"}};
const ChoiceItem kFillColours[] = {
    {"FillColorNone", "None"},     {"FillColorFg", "Foreground"}, {"FillColorBg", "Background"},
    {"FillColorRed", "Red"},       {"FillColorGreen", "Green"},   {"FillColorBlue", "Blue"},
    {"FillColorYellow", "Yellow"}, {"FillColorWhite", "White"},   {"FillColorGrey", "Grey"}};

// One choice row of the page. The default must equal the name of one of the items, not its key:
// "15" selects the item whose key is LineAngle15. A null info function, as for the fill colours,
// means no status text from this file.
struct ChoiceDef {
    const char* name;
    const char* titleKey;
    const ChoiceItem* items;
    size_t count;
    const char* dflt;
    HChoiceSelectFn info;
};
// BuildToolbox picks these by index, 0 to 4, so a changed order here puts a choice under the wrong
// caption.
const ChoiceDef kChoices[] = {
    {"LineAngleChoice", "LineAngleChoiceLabel", kAngles, std::size(kAngles), "15", &AngleInfo},
    {"LineStepChoice", "LineStepChoiceLabel", kSteps, std::size(kSteps), "50", &StepInfo},
    {"LineTypeChoice", "LineTypeChoiceLabel", kTypes, std::size(kTypes), "Solid", &TypeInfo},
    {"LineColorChoice", "LineColorChoiceLabel", kLineColours, std::size(kLineColours), "Foreground",
     &ColourInfo},
    {"FillColorChoice", "FillColorChoiceLabel", kFillColours, std::size(kFillColours), "None",
     nullptr},
};

// Scales a size in toolbox units to whole pixels: with a unit of 1.2, a size of 11 gives 13.2 and
// so 13.
int32_t Units(double n) { return RoundToInt(n * GetToolboxUnit()); }

PixWindowRec* ToolboxPx()
{
    CanvasWindow* w = GetCurToolboxWindow();
    return w ? w->pixWin : nullptr;
}

// The key serves twice, for the text shown and as the name under which the label is placed.
void Caption(const char* key)
{
    Label* label = CreateFontLabel(ToolboxPx(), Text(key), Units(11), 1, 0, 0, 0);
    PlaceToolboxItem(label, kDrawPkg, key, 0);
}

void Choice(const ChoiceDef& def)
{
    HChoice* choice = CreateHChoice(ToolboxPx(), Text(def.titleKey), ToolboxFont(0, 0), Units(10),
                                    0, 0, def.info, nullptr);
    PutToolboxChoice(kDrawPkg, def.name, choice);
    // The items have to be in the choice before the default can be selected by its name below.
    for (size_t i = 0; i < def.count; i++)
        AppendHChoice(choice, Text(def.items[i].key), def.items[i].name);
    // The default is selected as a user would select it: its info text goes to the status line.
    SelectHChoiceName(choice, def.dflt);
    PlaceToolboxChoice(choice, kDrawPkg, def.name, 5);
}

// Leaves a vertical gap before the next row; a bare NewToolboxRow is used where no extra gap is
// wanted.
void Down(double units)
{
    MoveToolboxCursorY(units);
    NewToolboxRow();
}

intptr_t BuildToolbox(PkgObject* pkg)
{
    // The toolbox, the classes and the texts used below come from this call, which returns at once
    // when they already exist.
    InitClasses(pkg);
    LoadPkgDbsOnce(kDrawPkg);
    // From here on the order of the calls is the layout: things are placed at a running cursor, so
    // moving a line moves its entry on the page.
    StartToolboxLayout();
    Caption("AngleStepLabel");
    NewToolboxRow();
    Choice(kChoices[0]);
    NewToolboxRow();
    NewToolboxRow();
    Caption("LineStepLabel");
    NewToolboxRow();
    Choice(kChoices[1]);
    NewToolboxRow();
    Caption("LineTypeLabel");
    NewToolboxRow();
    Choice(kChoices[2]);
    NewToolboxRow();
    Caption("LineColorLabel");
    NewToolboxRow();
    Choice(kChoices[3]);
    Down(8);
    DefLineSelect(kDrawPkg, 1, 0);
    DefArcSelect(kDrawPkg, 1, 0);
    // Both entries must be defined by now, since their heights are matched to each other.
    SameHeightSingleSelect(kDrawPkg, "Arc", "Line");
    Down(8);
    Caption("FillColorLabel");
    NewToolboxRow();
    Choice(kChoices[4]);
    Down(8);
    DefRectSelect(kDrawPkg, 1, 0);
    DefCircleSelect(kDrawPkg, 1, 0);
    DefArc2Select(kDrawPkg, 1, 0);
    Down(6);
    Caption("MeasureToolboxLabel");
    NewToolboxRow();
    DefMeasureSelect(kDrawPkg, 1, 0);
    DefMeasureDist1Select(kDrawPkg, 1, 0);
    DefMeasureDist2Select(kDrawPkg, 1, 0);
    // The heights are matched in pairs, so Measure is named in both calls to bring the three
    // measure entries together.
    SameHeightSingleSelect(kDrawPkg, "Measure", "MeasureDist1");
    SameHeightSingleSelect(kDrawPkg, "Measure", "MeasureDist2");
    Down(6);
    Caption("ConnectorsToolboxLabel");
    NewToolboxRow();
    DefConnectorSelect(kDrawPkg, 1, 0);
    // The package's name under the page, for its developers.
    if (ShowsStdDeveloperAids()) {
        NewToolboxRow();
        Label* label = CreateFontLabel(ToolboxPx(), kDrawPkg, Units(12), 0, 0, 0, 0);
        PlaceToolboxItem(label, kDrawPkg, kDrawPkg, 10);
        MoveToolboxCursorY(10);
    }
    return 0;
}

// The precise drawing page, shown once the page being shown has finished its own showing (a
// switch from inside it would leave its entries on the other page).
int32_t ShowPreciseDrawingAfter2D()
{
    // Its tab is activated as a click on it would, which shows its page.
    if (!SelectToolboxTab("StdCommonSuperDraw")) SelectToolboxPkg("StdCommonSuperDraw");
    // No input step follows a timer: the status line shows the tool the page took up now.
    FlushStatusLine();
    return 0;
}

// Told once the page has finished its showing: a message opened from inside it holds the
// page half shown, and the plan under the message is not drawn again where it stood.
int32_t TellAboutPreciseDrawing()
{
    char text[256];
    mSafeSPrintf(text, "%s", Text("StdCommonDrawAboutRemoving"));
    // The buttons say what they do; keeping the page, the first, is what Enter does.
    const char* answer = ZrDoNoticeCaption(kDrawPkg, nullptr, Text(kDrawPkg), text, 2, 1,
                                           "KeepDrawingPage", "GoToPreciseDrawing", "_nil");
    constexpr const char* kSuperDraw = "StdCommonSuperDraw";
    // The answer may be null, and it is compared by its characters, not by its address. The switch
    // is made just when the other package exists and has a toolbox; otherwise the present page
    // stays. It goes through a further timer, so this function has returned before the page
    // changes.
    if (answer && std::string(answer) == "GoToPreciseDrawing" && HasPkg(kSuperDraw) &&
        HasToolbox(kSuperDraw))
        PutTimer(&ShowPreciseDrawingAfter2D, 1);
    return 0;
}

// The first showing of the page in a run tells that the superdraw package draws more.
intptr_t ToolboxShown(PkgObject* pkg)
{
    // The StdCommon part runs on each showing, before the flag below ends the later calls.
    if (auto fn = reinterpret_cast<PkgHookFn>(StdSlot(kSlotRemoveToolbox))) fn(pkg);
    if (gNoticeShown) return 0;
    gNoticeShown = true;
    PutTimer(&TellAboutPreciseDrawing, 1);
    return 0;
}

// Describes the picture that stands for the package, taken from its connector. Any of the four
// result pointers may be null and is then skipped.
void ToolboxPicture(PkgObject* pkg, void** picture, char* toolboxName, char* className,
                    double* scale)
{
    // A null package or one of another class is left to StdCommon's own answer.
    if (!pkg || pkg->klass != gPkgClass) {
        if (auto fn = reinterpret_cast<PkgToolboxItemFn>(StdSlot(kSlotDefaultToolboxItem)))
            fn(pkg, picture, toolboxName, className, scale);
        return;
    }
    SnapperClass* connector = DrawClass("Connector");
    // The shape is asked from an object and not from the class, so a temporary connector is made
    // for the question and deleted at the end. Without the class or its shape slot the picture is
    // null, but the names and the scale are still filled in.
    Snapper* temp = connector ? NewSnapper(connector, 4) : nullptr;
    auto shape = ObjSlotOf<Graph* (*)(Snapper*)>(temp, kDsToolboxShape);
    if (picture) *picture = shape ? shape(temp) : nullptr;
    // As no sizes are passed in, both name buffers must hold 400 characters.
    if (toolboxName) std::snprintf(toolboxName, 400, "%s", kDrawPkg);
    if (className) std::snprintf(className, 400, "%s", "Connector");
    if (scale) *scale = 1.0;
    if (temp) DeleteSnapper(temp);
}

}  // namespace

// ---- shared within the package ----

intptr_t CallReshape(Snapper* obj)
{
    auto fn = ObjSlotOf<intptr_t (*)(Snapper*)>(obj, kDsReshape);
    return fn ? fn(obj) : 0;
}

void CallObjVoid(Snapper* obj, int32_t slot)
{
    if (auto fn = ObjSlotOf<void (*)(Snapper*)>(obj, slot)) fn(obj);
}

void CallObjInt(Snapper* obj, int32_t slot, int32_t value)
{
    if (auto fn = ObjSlotOf<void (*)(Snapper*, int32_t)>(obj, slot)) fn(obj, value);
}

SnapperClass* DrawClass(const char* name)
{
    return static_cast<SnapperClass*>(GetClass(kDrawPkg, name));
}

// Works in two passes: the first counts the "%s" and rejects other conversions, the second fills
// in the values. With the value "50", "Step %s, 100%%" becomes "Step 50, 100%". With "Step %d" the
// result is the key, a space and "50", so a faulty translation still shows the value.
std::string FormatDrawText(const char* key, std::initializer_list<const char*> values)
{
    const char* format = Text(key);
    size_t wanted = 0;
    bool fits = true;
    for (const char* p = format; *p && fits; p++) {
        if (*p != '%') continue;
        if (p[1] == 's')
            wanted++;
        else if (p[1] != '%')
            fits = false;
        // Skips the second character of the pair, so that in "%%s" the second percent sign does
        // not start a "%s" of its own.
        p++;
    }
    std::string out;
    if (!fits || wanted != values.size()) {
        // A text that is no such format shows what it would have told.
        out = key;
        for (const char* v : values) out += std::string(" ") + (v ? v : "");
        return out;
    }
    // The first pass has proved that there are as many "%s" as values, so the iterator cannot run
    // past the end, and that what follows a percent sign here is either another one or an "s". A
    // null value becomes empty text.
    auto next = values.begin();
    for (const char* p = format; *p; p++) {
        if (*p != '%') {
            out += *p;
        } else if (*++p == '%') {
            out += '%';
        } else {
            out += *next ? *next : "";
            ++next;
        }
    }
    return out;
}

void RedrawInPlace(Snapper* obj)
{
    // Erasing and leaving the grid come before the box is made stale and the shape rebuilt, while
    // the object still has the extent it was drawn and entered with. It returns to the grid after
    // the reshape, with its new extent.
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    CallReshape(obj);
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

void InitStdCommonDraw()
{
    // StdCommon must exist first, because its class is the parent of the one made below.
    if (!HasPkg("StdCommon")) InitStdCommon();
    // A repeated call ends here, before the flags at the bottom are cleared, so an existing
    // package is not initialised twice.
    if (HasPkg(kDrawPkg)) return;
    gPkgClass = NewPkgClass(kDrawPkg, GetPkgClass("StdCommon"));
    SetPkgSlot(gPkgClass, kSlotReadSectionB, &ReturnTrue);
    SetPkgSlot(gPkgClass, kSlotWriteSectionB, &ReturnTrue);
    SetPkgSlot(gPkgClass, kSlotResDir, &ResFolder);
    SetPkgSlot(gPkgClass, kSlotRegisterPopups, &BuildPopups);
    SetPkgSlot(gPkgClass, kSlotInit, &InitClasses);
    SetPkgSlot(gPkgClass, kSlotPrepareRes, &LoadResources);
    SetPkgSlot(gPkgClass, kSlotBuildToolbox, &BuildToolbox);
    SetPkgSlot(gPkgClass, kSlotRemoveToolbox, &ToolboxShown);
    SetPkgSlot(gPkgClass, kSlotDefaultToolboxItem, &ToolboxPicture);
    PkgObject* pkg = NewPkg(gPkgClass);
    PutPkg(kDrawPkg, pkg);
    PutProp(pkg, &cCurPkgSym::hasToolBox, 1);
    PutProp(pkg, &cCurPkgSym::hasPrint, 0);
    // The symbols outlive one package object, so they are not registered again for a new one
    // unless the name of Quadrant can no longer be found; that one symbol stands for the whole
    // table.
    if (!gSymbolsDone || !FindEnumName(&sdp::Quadrant)) {
        gSymbolsDone = true;
        RegisterPropSymbols(kSymbols, std::size(kSymbols), kDrawPkg);
    }
    // The kernel's base classes release attached drawing shapes around their stretches.
    BasicClassHooks hooks = GetBasicClassHooks();
    // The hooks are read, changed in one member and written back, so those set by others stay in
    // force.
    hooks.setRefLinksBroken = &BreakDrawConnects;
    SetBasicClassHooks(hooks);
    // A new run of the package (tests make it again) starts its once-flags afresh.
    gClassesDone = false;
    // Left set, this would make LoadResources skip the loading for the new package object.
    gResourcesDone = false;
}

// The standard page makes this package before it looks at its connector section.
[[maybe_unused]] static const bool kPkgCreatorRegistered =
    (SetStdDrawPkgCreator(&InitStdCommonDraw), true);
