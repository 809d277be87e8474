/*
 * Names the method slots of the basic class protocol, lists the slots a class sets for itself, and
 * registers the layer's symbols and base class initialisers at start-up. A listing walks the named
 * slots in one fixed order through the current visitor; EmitDefined compares a slot with the
 * parent's and either collects its name or prints it. The visitor, the listing in progress and the
 * output function are globals, so two threads cannot list at the same time. InitClassLayer also
 * installs DumpClassInheritance as the printer of class definitions.
 */
#include "kernel/class/classinit.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/enum.h"
#include "kernel/basic/error.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/centres.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/class/snapper/mirror.h"
#include "kernel/class/snapper/objbases.h"
#include "kernel/class/window/drawing.h"
#include "kernel/class/window/toolbox.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/ui/editcmd.h"

ZR_SOURCE_NAME("kernel/class/classinit");

namespace zcp {
// These are the definitions behind the extern declarations in the header. The symbols carry no
// name or type until InitClassLayer has passed kLayerProps to RegisterPropSymbols.
property dropped, wasSnapped, dontStretchSnap, ReceiveRightSelectWhenAnimating, extendCenteredDepth,
    PrintOutFrameActive, ValidPrintOutFramePrinter, IncludeTitleBox, MirrorRefReshapeOnSelect,
    snapped, attached, PrintOutScale, PrintOutCopies, FrameCopies, NrDepths, NrWidths, selectHeight,
    selectWidth, RotateStep, saveRadius, saveAngle1, saveAngle2, radiusExtendDir, radius, minRadius,
    maxRadius, stepRadius, angle1, angle2, minAngle, maxAngle, stepAngle, dx, dy, PrintOutWidth,
    PrintOutHeight, FrameHeightRatio, FramePaperWidth, FrameScale, TitleBoxWidth, TitleBoxHeight,
    NewWidth, NewDepth, PrintOutScaleSetting, PrintOutSize, PrintOutOrientation, PrinterSize,
    FrameScaleSetting, absBasePoint, basePoint, stretchSnapP1, stretchSnapP2, WidthChoices,
    DepthChoices;
}  // namespace zcp
namespace zcn {
// The same words exist again as groups in zcg. Type and namespace keep them apart in C++, and the
// qualifier in the registered text, zname(...) or zgroup(...), keeps them apart by name.
zname extendAngle1, extendAngle2, extendRadius, extendDepth, extendRadius2, extendDepth2;
}  // namespace zcn
namespace zcg {
zgroup extendAngle1, extendAngle2, extendRadius, extendDepth;
}  // namespace zcg

namespace {

// Ties each symbol of zcp to its registered name and the type of its value, in the order of the
// definitions above and so grouped by type. A new property needs a row here as well as its two
// declarations. Similar names can differ in type: PrintOutScale is an integer, FrameScale a real
// and PrintOutScaleSetting a string.
const PropSymbolEntry kLayerProps[] = {
    {&zcp::dropped, "dropped", PROP_BOOL},
    {&zcp::wasSnapped, "wasSnapped", PROP_BOOL},
    {&zcp::dontStretchSnap, "dontStretchSnap", PROP_BOOL},
    {&zcp::ReceiveRightSelectWhenAnimating, "ReceiveRightSelectWhenAnimating", PROP_BOOL},
    {&zcp::extendCenteredDepth, "extendCenteredDepth", PROP_BOOL},
    {&zcp::PrintOutFrameActive, "PrintOutFrameActive", PROP_BOOL},
    {&zcp::ValidPrintOutFramePrinter, "ValidPrintOutFramePrinter", PROP_BOOL},
    {&zcp::IncludeTitleBox, "IncludeTitleBox", PROP_BOOL},
    {&zcp::MirrorRefReshapeOnSelect, "MirrorRefReshapeOnSelect", PROP_BOOL},
    {&zcp::snapped, "snapped", PROP_INT},
    {&zcp::attached, "attached", PROP_INT},
    {&zcp::PrintOutScale, "PrintOutScale", PROP_INT},
    {&zcp::PrintOutCopies, "PrintOutCopies", PROP_INT},
    {&zcp::FrameCopies, "FrameCopies", PROP_INT},
    {&zcp::NrDepths, "NrDepths", PROP_INT},
    {&zcp::NrWidths, "NrWidths", PROP_INT},
    {&zcp::selectHeight, "selectHeight", PROP_INT},
    {&zcp::selectWidth, "selectWidth", PROP_INT},
    {&zcp::RotateStep, "RotateStep", PROP_REAL},
    {&zcp::saveRadius, "saveRadius", PROP_REAL},
    {&zcp::saveAngle1, "saveAngle1", PROP_REAL},
    {&zcp::saveAngle2, "saveAngle2", PROP_REAL},
    {&zcp::radiusExtendDir, "radiusExtendDir", PROP_REAL},
    {&zcp::radius, "radius", PROP_REAL},
    {&zcp::minRadius, "minRadius", PROP_REAL},
    {&zcp::maxRadius, "maxRadius", PROP_REAL},
    {&zcp::stepRadius, "stepRadius", PROP_REAL},
    {&zcp::angle1, "angle1", PROP_REAL},
    {&zcp::angle2, "angle2", PROP_REAL},
    {&zcp::minAngle, "minAngle", PROP_REAL},
    {&zcp::maxAngle, "maxAngle", PROP_REAL},
    {&zcp::stepAngle, "stepAngle", PROP_REAL},
    {&zcp::dx, "dx", PROP_REAL},
    {&zcp::dy, "dy", PROP_REAL},
    {&zcp::PrintOutWidth, "PrintOutWidth", PROP_REAL},
    {&zcp::PrintOutHeight, "PrintOutHeight", PROP_REAL},
    {&zcp::FrameHeightRatio, "FrameHeightRatio", PROP_REAL},
    {&zcp::FramePaperWidth, "FramePaperWidth", PROP_REAL},
    {&zcp::FrameScale, "FrameScale", PROP_REAL},
    {&zcp::TitleBoxWidth, "TitleBoxWidth", PROP_REAL},
    {&zcp::TitleBoxHeight, "TitleBoxHeight", PROP_REAL},
    {&zcp::NewWidth, "NewWidth", PROP_REAL},
    {&zcp::NewDepth, "NewDepth", PROP_REAL},
    {&zcp::PrintOutScaleSetting, "PrintOutScaleSetting", PROP_STR},
    {&zcp::PrintOutSize, "PrintOutSize", PROP_STR},
    {&zcp::PrintOutOrientation, "PrintOutOrientation", PROP_STR},
    {&zcp::PrinterSize, "PrinterSize", PROP_STR},
    {&zcp::FrameScaleSetting, "FrameScaleSetting", PROP_STR},
    {&zcp::absBasePoint, "absBasePoint", PROP_POINT},
    {&zcp::basePoint, "basePoint", PROP_POINT},
    {&zcp::stretchSnapP1, "stretchSnapP1", PROP_POINT},
    {&zcp::stretchSnapP2, "stretchSnapP2", PROP_POINT},
    {&zcp::WidthChoices, "WidthChoices", PROP_PTR},
    {&zcp::DepthChoices, "DepthChoices", PROP_PTR},
};

}  // namespace

namespace {

// Null: the slot has no name.
const char* const kSlotNames[kBasicClassSlots] = {
    "drag", "dragRelease", "dragExit", "select", "selected", "selectObjSelected", "deselect",
    "deselected", "selectObjDeselected", "click2",
    // 10
    "release", "enter", "exit", "move", "animate", "drop", "snapped", "attached", "connected",
    "activate",
    // 20
    "disconnect", "isDisconnectable", "disconnected", "disconnectBreak", "disconnectMend",
    "beforeTryDisconnect", "selectAnimator", "deleteObj", "postDeleteObj", "repeatSelection",
    // 30
    "getParts", "getSubParts", "replace", "insertedAsEdge", "newEdge", "loaded", "loadBeforeSnaps",
    "updateParts", "rotated", "autoInit",
    // 40
    "animatePrototype", "updatePrototype", "reconnectAngle1", "reconnectAngle2", "moveNeighbors",
    "shouldChange", "stretchable", "doSnap", "dontSnap", "animateWidth",
    // 50
    "animateDepth", "animateRadius", "animateText", "animateAngle1", "animateAngle2",
    "toolboxShape", "animateShape", "limitRot", "limitWidth", "limitDepth",
    // 60
    "limitLength", "limitHeight", "limitRadius", "limitAngle1", "limitAngle2", "beginAnimation",
    "endAnimation", "beginStretchAnimation", "endStretchAnimation", "changeWidth",
    // 70
    "breakRefObj", "mendRefObj", "setFillColor", "setLineType", "setLineColor", "showMessage",
    "inDeadPool", "autoSelect", "key", "tryDisconnect",
    // 80
    "verifyLoad", "setUserParts", "setColor", "tmpVisible", "tmpShow", "tmpRestore", "invisible",
    "groupDeleteOk", "beginSnapStretch", "endSnapStretch",
    // 90
    "beginDisplay", "reshape", "updateText", "textChanged", "autoInsertRef", "updateRefLayer2",
    "mirrorConnectRefs", "removeRef", "alignText", "updateStackLayer2",
    // 100
    "getText", "autoInsertSnapper", "stretchBreakObj", "stretchMendObj", "drawingTypeChanged",
    "notifyWhenMoved", "retract", "canBeDraged", "highlight", "setRoom",
    // 110
    "clearRoom", "updateAttaches", "updateStateChange", "pasted", "copy", "cut", "paste",
    "copyable", "updateDisplay", "joinableAttachLines",
    // 120
    "recalcMisc", "cameraChanged", "getNavigate3D", "getRefNavigate3D", "get3D", "get3Dz",
    "standOn3Dz", "getRef3D", "getLight3D", "getRef3DPos",
    // 130
    "isDrawConnection", "isExtendedConnector", "selectInitMap", "selectNextMap",
    "extendStretchActiveSnaps", "updateActivation", "beamPriority", "drawBeams",
    "insertTopSupports", "insertBeamLeg",
    // 140
    "getModuleGroup", "getModuleGroupTitle", "postConnected", "postAttached",
    "getModuleGroupSortKey", nullptr, nullptr, nullptr, nullptr, nullptr,
    // 150
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "toolboxSelectActive", "getGenericParts",
    "getGenericSubParts", "getContextMenu",
    // 160
    "rightSelect", "rightRelease", "toolTip", "canChangeMaterial", "changeMaterial", "editDelete",
    "selectionAreaAccept3D", "getCollideCurve", "allowRot", "getRefParts",
    // 170
    "firstDropStretch", "joinAttachLines", "featureSnap", "explode", "std25DAttach",
    "featureSnapShape", nullptr, nullptr, nullptr, nullptr,
    // 180
    nullptr, nullptr, nullptr, "getRefLight3D", nullptr, nullptr, nullptr, "generic1", "generic2",
    "generic3",
    // 190
    "selectMouseEnter", "selectMouseExit", "scaled"};

// The listing order: ascending, with some slots moved next to their relatives.
std::vector<int32_t> BuildOrder()
{
    // The ranges and single slots below must together cover each named slot once. A slot left out
    // would vanish from the listings and from CountSlotNames, and one added twice would be visited
    // twice.
    std::vector<int32_t> order;
    // Unnamed slots are dropped here, so the ranges may run across gaps: 130 to 155 adds 130 to
    // 144 and skips the eleven null entries after them.
    auto add = [&](int32_t slot) {
        if (kSlotNames[slot]) order.push_back(slot);
    };
    for (int32_t s = 0; s <= 119; s++) add(s);
    // Slot 171, joinAttachLines, is listed straight after 119, joinableAttachLines. In the same
    // way 183 follows 129, and 156 comes after 161.
    add(171);
    for (int32_t s = 120; s <= 129; s++) add(s);
    add(183);
    for (int32_t s = 130; s <= 155; s++) add(s);
    for (int32_t s = 157; s <= 161; s++) add(s);
    add(156);
    for (int32_t s = 162; s <= 170; s++) add(s);
    for (int32_t s : {172, 175, 173, 174, 190, 191, 192, 187, 188, 189}) add(s);
    return order;
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid
// and the walks do not rebuild the list.
const std::vector<int32_t>& Order()
{
    static const std::vector<int32_t> order = BuildOrder();
    return order;
}

// The visitor is shared by all callers of ForEachSlotName. GetDefinedSlotNames and
// PrintInheritanceChain put EmitDefined here and leave it installed, so a caller with its own
// visitor must set it again after using them.
SlotNameVisitor gVisitor = nullptr;

// The text goes through "%s" because a percent sign in a class name would otherwise be read as a
// format.
void ConsoleLine(const char* text) { zprintf("%s", text); }
// Never null: SetInheritanceDumpOutput turns a null argument back into the console, which is why
// DumpLine calls it without a test.
void (*gDumpOut)(const char* line) = &ConsoleLine;

// Accepts one or two strings. With a format that has a single %s the second argument is passed and
// ignored, as printf formats allow.
void DumpLine(const char* format, const char* a, const char* b = nullptr)
{
    // Holds 199 characters and the terminator; snprintf cuts a longer line, which then also loses
    // its newline.
    char line[200];
    std::snprintf(line, sizeof line, format, a, b);
    gDumpOut(line);
}

// One listing at a time: the seen slots and where the names go.
struct Listing {
    // One flag for each slot, set when the slot is reported. Sharing the flags along a whole chain
    // makes the level nearest the starting class the one that shows the slot.
    std::vector<bool> seen = std::vector<bool>(kBasicClassSlots, false);
    // Null sends the names to DumpLine instead of collecting them.
    std::vector<std::string>* names = nullptr;
};
// Points at a Listing on the stack of the running function. The functions that set it restore the
// former value before they return, so it does not outlive its target and a nested listing gives
// way to the outer one.
Listing* gListing = nullptr;

// Null at the root of a chain, which ends the loop in PrintInheritanceChain.
ClassRecord* ParentOf(ClassRecord* klass) { return static_cast<ClassRecord*>(klass->parent); }

// A slot counts as defined when its function pointer differs from the parent's. If A overrides
// drag from B and B overrides it from C, a chain listing from A names drag under A and not again
// under B. A root class yields nothing, since there is no parent to compare with. Without a
// listing in progress the call does nothing, so the visitor may stay installed afterwards.
void EmitDefined(ClassRecord* klass, int32_t slot, const char* name)
{
    if (!gListing || gListing->seen[slot] || !klass->parent) return;
    const SnapperMethod* own = static_cast<const SnapperMethod*>(klass->methods);
    const SnapperMethod* up = static_cast<const SnapperMethod*>(ParentOf(klass)->methods);
    if (!own || !up || own[slot] == up[slot]) return;
    // Marked only once the slot is reported, so a level that merely inherits it leaves it open for
    // the ancestor that sets it.
    gListing->seen[slot] = true;
    if (gListing->names)
        gListing->names->push_back(name);
    else
        DumpLine("    defines %s\n", name);
}

}  // namespace

// Negative numbers and numbers from 194 up give null instead of reading past the table. Slot 193
// has no initialiser in the table and is therefore null too.
const char* GetSlotName(int32_t slot)
{
    return slot >= 0 && slot < kBasicClassSlots ? kSlotNames[slot] : nullptr;
}

// Gives 172 with the present table: 120 names in slots 0 to 119 and 52 above them.
int32_t CountSlotNames() { return static_cast<int32_t>(Order().size()); }

void SetInheritanceDumpOutput(void (*out)(const char* line))
{
    gDumpOut = out ? out : &ConsoleLine;
}

void SetSlotNameVisitor(SlotNameVisitor visitor) { gVisitor = visitor; }

// The class is handed to the visitor untouched, and without a visitor nothing happens. The names
// passed are not null, because the order holds named slots only.
void ForEachSlotName(ClassRecord* klass)
{
    if (!gVisitor) return;
    for (int32_t slot : Order()) gVisitor(klass, slot, kSlotNames[slot]);
}

std::vector<std::string> GetDefinedSlotNames(ClassRecord* klass)
{
    std::vector<std::string> names;
    // Room for a usual number of names; a class with more simply makes the vector grow.
    names.reserve(18);
    Listing listing;
    listing.names = &names;
    Listing* saved = gListing;
    gListing = &listing;
    SetSlotNameVisitor(&EmitDefined);
    ForEachSlotName(klass);
    // Must happen before the return, as listing lives on this stack frame.
    gListing = saved;
    return names;
}

// Prints the class's own slots first, without a heading, then a heading and the slots for each
// ancestor. The root gets its heading but no slots. The class must not be null.
void PrintInheritanceChain(ClassRecord* klass)
{
    Listing listing;
    Listing* saved = gListing;
    gListing = &listing;
    SetSlotNameVisitor(&EmitDefined);
    ForEachSlotName(klass);
    for (ClassRecord* up = ParentOf(klass); up; up = ParentOf(up)) {
        // Both columns are padded to 14 characters, and longer names are printed whole. A class
        // without a package name leaves the first column blank.
        DumpLine("  inherits %-14s %-14s\n", up->pkgName ? up->pkgName : "", up->name);
        ForEachSlotName(up);
    }
    gListing = saved;
}

// The root must match by both name and package, so a class called BasicClass in another package is
// passed over. Null classes and a root without a name or package are passed over as well.
void DumpClassInheritance(ClassRecord* klass, ClassRecord* root)
{
    if (!klass || !root || !root->name || std::strcmp(root->name, "BasicClass") != 0) return;
    if (!root->pkgName || std::strcmp(root->pkgName, "ZR") != 0) return;
    PrintInheritanceChain(klass);
}

void InitClassLayer()
{
    // std::size follows the table, so a new row is registered without a change here.
    RegisterPropSymbols(kLayerProps, std::size(kLayerProps), "ZR");
    Enum(&zcn::extendAngle1, "ZR:zname(extendAngle1)");
    Enum(&zcn::extendAngle2, "ZR:zname(extendAngle2)");
    Enum(&zcn::extendRadius, "ZR:zname(extendRadius)");
    Enum(&zcn::extendDepth, "ZR:zname(extendDepth)");
    Enum(&zcn::extendRadius2, "ZR:zname(extendRadius2)");
    Enum(&zcn::extendDepth2, "ZR:zname(extendDepth2)");
    Enum(&zcg::extendAngle1, "ZR:zgroup(extendAngle1)");
    Enum(&zcg::extendAngle2, "ZR:zgroup(extendAngle2)");
    Enum(&zcg::extendRadius, "ZR:zgroup(extendRadius)");
    Enum(&zcg::extendDepth, "ZR:zgroup(extendDepth)");
    // The package and item base classes and the other base classes are made by their own
    // modules; BasicClass is the root of the snapper classes.
    PutLazyClassInit("ZR", "BasicSnapClass", &InitBasicSnapClass);
    // The name given here must be the one the initialiser registers its class under:
    // InitObjCursorClass, for one, creates "ObjCursorClass" in "ZR", and GetObjCursorClass asks
    // for exactly that pair.
    PutLazyClassInit("ZR", "BasicStretchClass", &InitBasicStretchClass);
    PutLazyClassInit("ZR", "LineSnapClass", &InitLineSnapClass);
    PutLazyClassInit("ZR", "LineAltSnapClass", &InitLineAltSnapClass);
    PutLazyClassInit("ZR", "LengthStretchClass", &InitLengthStretchClass);
    PutLazyClassInit("ZR", "HeightStretchClass", &InitHeightStretchClass);
    PutLazyClassInit("ZR", "WidthDepthStretchClass", &InitWidthDepthStretchClass);
    PutLazyClassInit("ZR", "OrigoStretchClass", &InitOrigoStretchClass);
    PutLazyClassInit("ZR", "LineAltRectStretchClass", &InitLineAltRectStretchClass);
    PutLazyClassInit("ZR", "RadiusStretchClass", &InitRadiusStretchClass);
    PutLazyClassInit("ZR", "BasicClass", &InitBasicClass);
    PutLazyClassInit("ZR", "ObjCursorClass", &InitObjCursorClass);
    PutLazyClassInit("ZR", "BasicRef", &InitBasicRef);
    PutLazyClassInit("ZR", "ObjCenterClass", &InitObjCenterClass);
    PutLazyClassInit("ZR", "RectCenterClass", &InitRectCenterClass);
    PutLazyClassInit("ZR", "RadiusCenterClass", &InitRadiusCenterClass);
    PutLazyClassInit("ZR", "BasicEdgeClass", &InitBasicEdgeClass);
    PutLazyClassInit("ZR", "LonelyRemoveClass", &InitLonelyRemoveClass);
    PutLazyClassInit("ZR", "PrintOutFrameClass", &InitPrintOutFrameClass);
    PutLazyClassInit("ZR", "Stack25DClass", &InitStack25DClass);
    PutLazyClassInit("ZR", "MirrorCenterClass", &InitMirrorCenterClass);
    PutLazyClassInit("ZR", "MirrorRefClass", &InitMirrorRefClass);
    PutLazyClassInit("ZR", "TextSqrClass", &InitTextSqrClass);
    InitWindowClasses();
    RegisterSelectClasses();
    // After BasicWindowClass has its slots: the toolbox class copies them.
    InitToolboxWindowClass();
    // From here on a class dump can print the defined slots of chains rooted at BasicClass.
    SetClassDefinesPrinter(&DumpClassInheritance);
}

void FreeClassLayerGraphs()
{
    FreeSnapHandleGraphs();
    FreeLineSnapGraphs();
}

void RegisterEditCommands()
{
    // Reads the current hooks, replaces two and writes the whole set back. Starting from an empty
    // structure would wipe hooks that others have registered, such as addToMultiSelect.
    BasicClassHooks hooks = GetBasicClassHooks();
    hooks.copyGroupToClipboard = &CopySelection;
    // The lambda drops any result of PasteNext, so the hook returns nothing.
    hooks.pasteClipboard = [](int32_t attach) { PasteNext(attach); };
    SetBasicClassHooks(hooks);
}

// The drawing's drags and its price ask the class layer whether an object was dropped.
[[maybe_unused]] static const bool kDropStateRegistered = [] {
    // Runs during static initialisation, without a call from InitClassLayer. The order between
    // source files is not fixed at that stage, so whatever these setters write to must not depend
    // on a constructor having run first.
    SetDropStateSource(&IsDropped);
    SetAutoInsertDrops(&DropObj, &DropObjQuiet);
    return true;
}();
