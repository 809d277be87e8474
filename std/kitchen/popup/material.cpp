// The Material dialog's widgets: built in code, filled from the selected cabinet, its rows
// enabled by the cabinet's class and their use boxes, read into a record for OK and Apply.
#include "std/kitchen/popup/material.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/draw/pixwin.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "std/common/stdsyms.h"
#include "std/kitchen/class/snapper/base.h"
#include "std/kitchen/symbols.h"

namespace {

constexpr const char* kPkg = "StdCommonKitchen";
constexpr const char* kPopup = "Material";
constexpr const char* kRsPkg = "StdCommonKitchenMaterial";
namespace kp = KitchenProp;

// Build runs again whenever ReopenKitchenMaterialDialog is called, but the selection hooks must go
// in only once. This flag is set on the first build and stays set.
bool gHooked = false;
// The names of the widgets of the dialog as built, for enabling them all.
std::vector<std::string> gNames;

// No widget handle is kept between calls. Each use looks the widget up by its name, so the code
// goes through the registered name even after the dialog has been built again.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
// A widget that is created but not passed through here can't be found by W and is missed by
// EnableAll, so everything that is enabled, read or placed later has to be registered here.
void Put(const char* name, ZrWidget widget)
{
    ZrPutWidget(kPkg, kPopup, name, widget);
    gNames.emplace_back(name);
}
// Every widget of the dialog on or off, but its window and client control.
void EnableAll(bool on)
{
    for (const std::string& name : gNames)
        if (name != "Window" && name != "Control") ZrEnableWidget(W(name.c_str()), on ? 1 : 0);
}
const char* Rs(const char* key) { return GetRs(kRsPkg, key); }
// The window is missing until the first Build, so its existence is tested before its visibility.
// The selection hooks rely on this.
bool Shown() { return W("Window") && ZrIsPopupVisible(W("Window")); }
void Enable(const char* name, bool on) { ZrEnableWidget(W(name), on ? 1 : 0); }

// False for a null object and for a class that can't be found, so the rules below can be asked
// without a check first.
bool Is(const Snapper* obj, const char* className)
{
    auto* klass = GetClass(kPkg, className);
    return obj && klass && IsInstanceOf(klass, obj);
}
bool IsWallKind(const Snapper* obj)
{
    return Is(obj, "WallCabinetBase") || Is(obj, "WallCornerCabinetBase") ||
           Is(obj, "RadiusWallCornerCabinetBase");
}
// A missing property reads as 0, the same as a stored 0. Callers for which the two differ test
// HasProp themselves, as Fill does for the lists and radio groups.
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return HasProp(obj, symbol) ? static_cast<int32_t>(GetProp(obj, symbol)) : 0;
}

// ---- the rows as data ----

struct Choice {
    // The entry's identity: the list returns it as the selection, and CodeOf compares against it.
    // It doesn't depend on the text shown.
    const char* name;
    // Resource key of the text shown in the list.
    const char* key;
    // The value stored in the cabinet's property. It is not the position in the list: the fourth
    // worktop entry has code 40.
    int32_t code;
};
const Choice kDoorTypes[] = {{"None", "None", 0},
                             {"Normal", "Normal", 1},
                             {"Vitrine", "Vitrine", 2},
                             {"Framed", "KitchenSetupFramed", 3}};
const Choice kHandleTypes[] = {{"None", "None", 0},
                               {"Normal", "Normal", 1},
                               {"Knob1", "KitchenSetupKnob1", 2},
                               {"Standard", "KitchenSetupStandard", 3}};
// Codes 40 and 41 have a further effect when applied: ApplyKitchenMaterialValues then sets the
// front to one size 2 drawer and no doors, whatever the door and drawer rows say. Code 42 doesn't
// do this.
const Choice kWorkBenchTypes[] = {{"None", "None", 0},
                                  {"Normal", "Normal", 1},
                                  {"NormalWithEdge", "NormalWithEdge", 2},
                                  {"FirePlace1", "KitchenSetupFirePlace1", 40},
                                  {"FirePlace2", "KitchenSetupFirePlace2", 41},
                                  {"FirePlace3", "KitchenSetupFirePlace3", 42},
                                  {"Zink1", "KitchenSetupSink1", 20},
                                  {"Dishwasher", "KitchenSetupDishwasher", 5}};

// Gives -1 for a null name or one that isn't in the table. PutChoice in apply.cpp skips negative
// values, so an empty selection leaves the cabinet's property alone. "Framed" in kDoorTypes gives
// 3.
template <size_t N> int32_t CodeOf(const Choice (&list)[N], const char* name)
{
    for (const Choice& c : list)
        if (name && !std::strcmp(c.name, name)) return c.code;
    return -1;
}
// The way back from a stored code to the list entry. A code without an entry gives null, and Fill
// then leaves the list's selection as it was.
template <size_t N> const char* NameOf(const Choice (&list)[N], int32_t code)
{
    for (const Choice& c : list)
        if (c.code == code) return c.name;
    return nullptr;
}

// Length rows of the Height group: use box, label, field, limit in mm.
struct LengthRow {
    // Index of the row's flag in KitchenMaterialValues::use.
    KitchenMaterialRow row;
    const char* use;
    // Used twice: as the name of the row's hidden label and as the resource key of the text on its
    // use box.
    const char* label;
    const char* field;
    // The limit is given in millimetres, while the value read back from the field is handled as
    // metres.
    int32_t maxMm;
};
// Build, Arrange, UseRowsChanged and ReadKitchenMaterialWidgets all loop over this table, and its
// order is the order of the rows on screen. A new row also needs its own case in
// ReadKitchenMaterialWidgets, where the default case belongs to the top door height.
const LengthRow kLengths[] = {
    {kMatTotalHeight, "TotalHeight", "TotalHeightLabel", "TotalHeightDistField", 3600},
    {kMatCabinetHeight, "CabinetHeight", "CabinetHeightLabel", "CabinetHeightDistField", 1200},
    {kMatWallCabinetHeight, "WallCabinetHeight", "WallCabinetHeightLabel",
     "WallCabinetHeightDistField", 1200},
    {kMatTallCabinetHeight, "TallCabinetHeight", "TallCabinetHeightLabel",
     "TallCabinetHeightDistField", 3000},
    {kMatCabinetWallHeight, "CabinetWallHeight", "CabinetWallHeightLabel",
     "CabinetWallHeightDistField", 700},
    {kMatSkirtingHeight, "SkirtingHeight", "SkirtingHeightLabel", "SkirtingHeightDistField", 300},
    {kMatTopDoorHeight, "TopDoorHeight", "TopDoorHeightLabel", "TopDoorHeightDistField", 3000},
};

// Radio rows: item "0" stands for 1, "1" for 0 (the worktop position: "0" left 1, "1" centre
// 0, "2" right 2).
struct RadioRow {
    KitchenMaterialRow row;
    const char* use;
    const char* message;
    const char* messageKey;
    const char* group;
    // Resource keys of the item texts. A null third entry marks a group of two and ends the loop
    // in Radio.
    const char* items[3];
    EnumSym symbol;
};
const RadioRow kRadios[] = {
    {kMatLeftHangedDoor,
     "LeftHangedDoor",
     "LeftHangedDoorMSG",
     "HangedDoorLabel",
     "LeftHangedDoorCheckBox",
     {"Left", "Right", nullptr},
     &kp::LeftHangedDoor},
    {kMatHasTopDoor,
     "HasTopDoor",
     "HasTopDoorMSG",
     "HasTopDoorLabel",
     "HasTopDoorCheckBox",
     {"HasTopDoorOn", "HasTopDoorOff", nullptr},
     &kp::HasTopDoor},
    {kMatIsTopDoorHandleDown,
     "IsTopDoorHandleDown",
     "IsTopDoorHandleDownMSG",
     "IsTopDoorHandleDownLabel",
     "IsTopDoorHandleDownCheckBox",
     {"Down", "KitchenSetupSide", nullptr},
     &kp::IsTopDoorHandleDown},
    {kMatWorkBenchPosition,
     "WorkBenchPosition",
     "WorkBenchPositionMSG",
     "WorkBenchPositionLabel",
     "WorkBenchPositionCheckBox",
     {"Left", "KitchenSetupCenter", "Right"},
     &kp::WorkBenchPosition},
    {kMatHasCuttingBoard,
     "HasCuttingBoard",
     "HasCuttingBoardMSG",
     "HasCuttingBoardLabel",
     "HasCuttingBoardCheckBox",
     {"On", "Off", nullptr},
     &kp::HasCuttingBoard},
};

// Turns the selected item into the property's value. No selection or an unknown item gives -1,
// which is not written to the cabinet.
int32_t RadioValue(const RadioRow& r, const char* item)
{
    if (!item) return -1;
    // The position doesn't follow the 1 and 0 pattern throughout: "0" gives 1 (left), "1" gives 0
    // (centre) and "2" gives 2 (right). In the other rows "2" would give -1.
    if (r.row == kMatWorkBenchPosition)
        return !std::strcmp(item, "0")   ? 1
               : !std::strcmp(item, "1") ? 0
               : !std::strcmp(item, "2") ? 2
                                         : -1;
    return !std::strcmp(item, "0") ? 1 : !std::strcmp(item, "1") ? 0 : -1;
}
// The reverse of RadioValue, used to show a cabinet's value. For the position, a value outside 0
// to 2 gives null, and Fill then selects nothing.
const char* RadioItem(const RadioRow& r, int32_t value)
{
    if (r.row == kMatWorkBenchPosition)
        return value == 1 ? "0" : value == 0 ? "1" : value == 2 ? "2" : nullptr;
    // In the groups of two, every value other than 0 shows the first item.
    return value ? "0" : "1";
}

// Entry i is drawer size i + 1, the same order as KitchenMaterialValues::drawers and the property
// list in Fill. The first field has a longer name because "NrOfSize1Drawers" is already the use
// box that covers all four sizes.
const char* const kDrawerFields[] = {"NrOfSize1DrawersNumericField", "NrOfSize2Drawers",
                                     "NrOfSize3Drawers", "NrOfSize4Drawers"};
const char* const kDrawerLabels[] = {"NrOfSize1DrawersNumericFieldLabel", "NrOfSize2DrawersLabel",
                                     "NrOfSize3DrawersLabel", "NrOfSize4DrawersLabel"};
// "NrOfDoors" itself names the use box, so the field for the number of doors carries a suffix. One
// use box covers both door counts.
const char* const kDoorWidgets[] = {"NrOfDoorsOnEachRow", "NrOfDoorsOnEachRowLabel",
                                    "NrOfDoorsNumericField", "NrOfDoorsNumericFieldLabel"};

// ---- use boxes ----

bool Used(const char* use) { return W(use) && ZrGetNonXCheckBoxWidget(W(use), "1") != 0; }

// Enabled when the condition holds, else disabled and unchecked.
void Rule(const char* use, bool holds)
{
    Enable(use, holds);
    // The check goes too, so a row that doesn't fit this cabinet doesn't come back checked when a
    // later cabinet allows it.
    if (!holds && Used(use)) ZrSetNonXCheckBoxWidget2(W(use), "1", 0, 1);
}

void EnableApply() { Enable("ApplyButton", true); }

void UseRowsChanged()
{
    auto follow = [](const char* use, std::initializer_list<const char*> widgets) {
        // Checked is not enough: RowsForObject can grey a use box and keep its check, and the
        // value widgets of such a row must be greyed with it.
        const bool on = Used(use) && ZrIsWidgetEnabled(W(use));
        for (const char* w : widgets) Enable(w, on);
    };
    follow("WorkBenchType", {"WorkBenchTypeDropDown", "WorkBenchTypeMSG"});
    follow("HandleType", {"HandleTypeDropDown", "HandleTypeMSG"});
    follow("DoorType", {"DoorTypeDropDown", "DoorTypeMSG"});
    follow("NrOfDoors", {kDoorWidgets[0], kDoorWidgets[1], kDoorWidgets[2], kDoorWidgets[3]});
    follow("NrOfSize1Drawers",
           {kDrawerFields[0], kDrawerFields[1], kDrawerFields[2], kDrawerFields[3],
            kDrawerLabels[0], kDrawerLabels[1], kDrawerLabels[2], kDrawerLabels[3]});
    for (const RadioRow& r : kRadios) follow(r.use, {r.group, r.message});
    for (const LengthRow& r : kLengths) follow(r.use, {r.label, r.field});
}

// ---- class rules ----

void RowsForObject(Snapper* obj)
{
    // The use boxes are set first, and UseRowsChanged then carries their state over to the value
    // widgets. Fill has to select the door and worktop lists before this runs, because their
    // selections are read here.
    const bool dishwasher = Is(obj, "Dishwasher"), fridge = Is(obj, "Refrigerator");
    // The four height rows are tied to classes, because three of them write the same height
    // property. ApplyKitchenMaterialValues makes the same class tests for each object, so a height
    // is never written into another kind of cabinet.
    Rule("TotalHeight", IsWallKind(obj));
    Rule("CabinetHeight", Is(obj, "CabinetBase") || Is(obj, "CornerCabinetBase"));
    Rule("WallCabinetHeight", IsWallKind(obj));
    Rule("TallCabinetHeight", Is(obj, "TallCabinetBase"));
    Rule("WorkBenchType", HasProp(obj, &kp::WorkBenchType));
    Rule("WorkBenchPosition", HasProp(obj, &kp::WorkBenchPosition) && !dishwasher && !fridge);
    Rule("HasCuttingBoard", HasProp(obj, &kp::HasCuttingBoard) && !dishwasher && !fridge);
    Rule("HandleType", HasProp(obj, &kp::HandleType) && !dishwasher);
    Rule("NrOfSize1Drawers",
         HasProp(obj, &kp::NrOfSize1Drawers) && !dishwasher && !fridge && !Is(obj, "Cabinet21"));
    // These two classes have no door rows, even if they hold the door properties, so the whole
    // door group is switched by class before any property is asked for.
    const bool noDoors = dishwasher || Is(obj, "Cabinet21");
    for (const char* d :
         {"DoorsContainer", "DoorType", "DoorTypeMSG", "DoorTypeDropDown", "NrOfDoors",
          kDoorWidgets[0], kDoorWidgets[1], kDoorWidgets[2], kDoorWidgets[3], "LeftHangedDoor",
          "LeftHangedDoorMSG", "LeftHangedDoorCheckBox", "HasTopDoor", "HasTopDoorMSG",
          "HasTopDoorCheckBox"})
        Enable(d, !noDoors);
    // Greying alone would keep the checks, and they would be live again on the next cabinet with
    // doors. The four use boxes are therefore cleared as well.
    if (noDoors) {
        for (const char* use : {"DoorType", "NrOfDoors", "LeftHangedDoor", "HasTopDoor"})
            if (Used(use)) ZrSetNonXCheckBoxWidget2(W(use), "1", 0, 1);
    } else {
        Rule("NrOfDoors", HasProp(obj, &kp::NrOfDoors));
        Rule("LeftHangedDoor", HasProp(obj, &kp::LeftHangedDoor));
        Rule("HasTopDoor", HasProp(obj, &kp::HasTopDoor));
        Rule("DoorType", HasProp(obj, &StdCommonProp::DoorType));
        // Without a door kind the door rows stay greyed (their checks kept).
        const char* door = ZrGetDropDownListBoxSelection2(W("DoorTypeDropDown"));
        // Only the use boxes are greyed here. UseRowsChanged below then greys their value widgets.
        // A cabinet with door type 0 shows "None", so its door count, hinge side and top door rows
        // are off until a door type is picked.
        if (!door || !std::strcmp(door, "None"))
            for (const char* use : {"NrOfDoors", "LeftHangedDoor", "HasTopDoor"})
                Enable(use, false);
    }
    Rule("IsTopDoorHandleDown", HasProp(obj, &kp::HasTopDoor));
    Rule("SkirtingHeight", HasProp(obj, &kp::SkirtingHeight));
    Rule("TopDoorHeight", HasProp(obj, &kp::TopDoorHeight));
    Rule("CabinetWallHeight", HasProp(obj, &kp::CabinetWallHeight));
    // Must follow every rule above, since it reads the use boxes as those rules left them.
    UseRowsChanged();
    // Without a worktop kind its position and cutting board stay greyed.
    const char* bench = ZrGetDropDownListBoxSelection2(W("WorkBenchTypeDropDown"));
    // Must come after UseRowsChanged, which would switch the two radio groups on again for checked
    // rows.
    if (!bench || !std::strcmp(bench, "None"))
        for (const char* w : {"WorkBenchPosition", "WorkBenchPositionCheckBox", "HasCuttingBoard",
                              "HasCuttingBoardCheckBox"})
            Enable(w, false);
}

// Loads the cabinet's values into the widgets. A field that doesn't fit the cabinet's class keeps
// its earlier content, and its row is disabled by RowsForObject at the end.
void Fill(Snapper* obj)
{
    // The area goes back to the selected object at each fill, so a choice such as Room or All made
    // for one cabinet doesn't carry over to the next.
    ZrSelectDropDownListBoxStr2(W("AreaListDropDown"), "SelectObj");
    // The wall, floor and tall cabinet fields all show the same height property. The class decides
    // which of them receives it.
    if (IsWallKind(obj)) {
        ZrSetDistFieldInput(W("TotalHeightDistField"),
                            GetRealPropOrZero(obj, &kp::WallCabinetTotalHeight));
        ZrSetDistFieldInput(W("WallCabinetHeightDistField"), GetRealPropOrZero(obj, &zcs::height));
    }
    if (Is(obj, "CabinetBase") || Is(obj, "CornerCabinetBase"))
        ZrSetDistFieldInput(W("CabinetHeightDistField"), GetRealPropOrZero(obj, &zcs::height));
    if (Is(obj, "TallCabinetBase"))
        ZrSetDistFieldInput(W("TallCabinetHeightDistField"), GetRealPropOrZero(obj, &zcs::height));
    const EnumSym drawers[] = {&kp::NrOfSize1Drawers, &kp::NrOfSize2Drawers, &kp::NrOfSize3Drawers,
                               &kp::NrOfSize4Drawers};
    for (int i = 0; i < 4; i++) ZrSetNumericFieldInput(W(kDrawerFields[i]), Int(obj, drawers[i]));
    ZrSetNumericFieldInput(W("NrOfDoorsNumericField"), Int(obj, &kp::NrOfDoors));
    ZrSetNumericFieldInput(W("NrOfDoorsOnEachRow"), Int(obj, &kp::NrOfDoorsOnEachRow));
    ZrSetDistFieldInput(W("SkirtingHeightDistField"), GetRealPropOrZero(obj, &kp::SkirtingHeight));
    ZrSetDistFieldInput(W("TopDoorHeightDistField"), GetRealPropOrZero(obj, &kp::TopDoorHeight));
    ZrSetDistFieldInput(W("CabinetWallHeightDistField"),
                        GetRealPropOrZero(obj, &kp::CabinetWallHeight));
    auto select = [&](const char* list, EnumSym symbol, const char* name) {
        // The list keeps its selection when the object lacks the property or its code has no entry
        // in the table.
        if (HasProp(obj, symbol) && name) ZrSelectDropDownListBoxStr2(W(list), name);
    };
    select("WorkBenchTypeDropDown", &kp::WorkBenchType,
           NameOf(kWorkBenchTypes, Int(obj, &kp::WorkBenchType)));
    select("DoorTypeDropDown", &StdCommonProp::DoorType,
           NameOf(kDoorTypes, Int(obj, &StdCommonProp::DoorType)));
    select("HandleTypeDropDown", &kp::HandleType, NameOf(kHandleTypes, Int(obj, &kp::HandleType)));
    for (const RadioRow& r : kRadios) {
        const EnumSym symbol =
            r.row == kMatIsTopDoorHandleDown ? &kp::IsTopDoorHandleDown : r.symbol;
        if (!HasProp(obj, symbol)) continue;
        if (const char* item = RadioItem(r, Int(obj, symbol)))
            ZrSelectCheckBoxWidget2(W(r.group), item, 1);
    }
    // After the lists are filled, because the door and worktop rows depend on what is selected in
    // them.
    RowsForObject(obj);
    // The widgets now show what the cabinet already has. EnableAll in ShowFor has switched this
    // button on with the rest, so it has to be switched off at the end.
    Enable("ApplyButton", false);
}

// Used when there is no kitchen object to work on: the dialog stays open but can only be cancelled
// until a cabinet is selected.
void DisableAllButCancel()
{
    EnableAll(false);
    Enable("CancelButton", true);
}

void ShowFor(Snapper* obj)
{
    if (obj && IsKitchenObject(obj)) {
        // An earlier selection may have left everything disabled, and Fill sets only the rows it
        // has rules for. OK, the area list and most group frames come back through this call.
        EnableAll(true);
        Fill(obj);
    } else {
        DisableAllButCancel();
    }
}

// ---- callbacks ----

void UseBoxChanged(ZrWidget, const char*, const char*) { UseRowsChanged(); }
void FieldAccepted(ZrWidget, const void*) { EnableApply(); }
void RadioChanged(ZrWidget, const char*, const char*) { EnableApply(); }
void HandleListChanged(ZrWidget, const char*, const char*) { EnableApply(); }

// Follows the door list while the user changes it, without waiting for a new fill. "None" and a
// missing selection grey the rows, and their checks are kept for when a door type is picked again.
void DoorRowsFor(const char* name)
{
    const bool on = name && std::strcmp(name, "None") != 0;
    for (const char* w : {"NrOfDoors", "NrOfDoorsNumericFieldLabel", "NrOfDoorsNumericField",
                          "NrOfDoorsOnEachRowLabel", "NrOfDoorsOnEachRow", "LeftHangedDoor",
                          "LeftHangedDoorCheckBox", "HasTopDoor", "HasTopDoorCheckBox"})
        Enable(w, on);
}
void DoorListChanged(ZrWidget, const char*, const char* name)
{
    DoorRowsFor(name);
    EnableApply();
}
// The same for the worktop list: without a worktop type, the position and cutting board rows are
// greyed with their checks kept.
void WorkBenchRowsFor(const char* name)
{
    const bool on = name && std::strcmp(name, "None") != 0;
    for (const char* w : {"WorkBenchPosition", "WorkBenchPositionCheckBox", "HasCuttingBoard",
                          "HasCuttingBoardCheckBox"})
        Enable(w, on);
}
void WorkBenchListChanged(ZrWidget, const char*, const char* name)
{
    WorkBenchRowsFor(name);
    EnableApply();
}
void AreaChanged(ZrWidget, const char*, const char*)
{
    Snapper* obj = GetSelectObj();
    // Apply stays as it is when no kitchen object is selected or the dialog is hidden, so changing
    // the area can't switch it on with nothing to work from.
    if (!obj || !IsKitchenObject(obj) || !Shown()) return;
    EnableApply();
}

void Press()
{
    // The widgets are read once, before the first object changes, so every object in the area gets
    // the same values. Which rows fit an object is decided for each one in
    // ApplyKitchenMaterialValues.
    const KitchenMaterialValues values = ReadKitchenMaterialWidgets();
    ApplyKitchenMaterialToArea(ZrGetDropDownListBoxSelection2(W("AreaListDropDown")), values);
}
int PressOk(ZrWidget)
{
    Press();
    return 1;
}
int PressApply(ZrWidget)
{
    Press();
    // The shown values have just been applied, so the button stays off until a field, list or
    // radio group changes again.
    Enable("ApplyButton", false);
    return 0;
}

// The hooks below ignore selection changes while the dialog is hidden, so it is filled from the
// current selection when it is shown.
void WindowShown(ZrWidget) { ShowFor(GetSelectObj()); }

// The hooks stay registered after the dialog closes, so each one asks this first. They also stay
// idle during automatic insertion.
bool HooksActive() { return Shown() && !IsAutoInsert(); }
void Selected(Snapper* obj, Snapper*)
{
    // ShowFor also handles an object from outside the kitchen package: everything but Cancel is
    // then disabled.
    if (HooksActive()) ShowFor(obj);
}
void Deselected(Snapper*, Snapper*)
{
    if (HooksActive()) DisableAllButCancel();
}
void Dropped(Snapper* obj, PointValue)
{
    // Moving a cabinet can change the values shown, so they are read again. Fill is called
    // directly instead of ShowFor, so that dropping some other object leaves the dialog as it is.
    if (HooksActive() && IsKitchenObject(obj)) Fill(obj);
}

// ---- building ----

// A row's use box carries the row's name, so that a click on the name takes the row in; the
// name's own label stays registered, out of sight.
ZrWidget UseBox(ZrWidget frame, const char* name, const char* label, const char* key)
{
    ZrWidget box = ZrCreateCheckBoxWidget(frame, 15, 10, nullptr, 0, 0, 0, nullptr, &UseBoxChanged);
    // Used and Rule ask for the item by this name, "1".
    ZrAppendCheckBox(box, Rs(key), "1");
    Put(name, box);
    ZrWidget shown = ZrCreateFittedMessage(frame, 43, 10, Rs(key), nullptr);
    // Hidden, but still registered, because UseRowsChanged enables and disables the label by its
    // name along with the row's value widgets.
    ZrHideWidget(shown);
    Put(label, shown);
    return box;
}
void Label(ZrWidget frame, const char* name, const char* key)
{
    Put(name, ZrCreateFittedMessage(frame, 43, 10, Rs(key), nullptr));
}
template <size_t N>
void List(ZrWidget frame, const char* name, const Choice (&items)[N],
          void (*changed)(ZrWidget, const char*, const char*))
{
    ZrWidget list = ZrCreateDropDownListBox(frame, 100, 10, 100, 88, changed);
    // The list shows the resource text but reports the entry's name, so reading the selection
    // doesn't depend on the language.
    for (const Choice& c : items) ZrAppendDropDownListBox(list, Rs(c.key), c.name);
    Put(name, list);
}
void Count(ZrWidget frame, const char* name, int32_t maximum, int chars)
{
    Put(name, ZrCreateNumericField(frame, 100, 10, chars, nullptr, 0, 0, 0, maximum, nullptr,
                                   nullptr, &FieldAccepted, nullptr));
}
void Radio(ZrWidget frame, const RadioRow& r)
{
    UseBox(frame, r.use, r.message, r.messageKey);
    ZrWidget g = ZrCreateCheckBoxWidget(frame, 100, 10, nullptr, 1, 0, 0, nullptr, &RadioChanged);
    static const char* const kNames[] = {"0", "1", "2"};
    // Items are named by their position, which is what RadioValue and RadioItem work with. The
    // loop ends at the null entry of a two-item row.
    for (int i = 0; i < 3 && r.items[i]; i++) ZrAppendCheckBox(g, Rs(r.items[i]), kNames[i]);
    // Gives the group a selection from the start, as Fill selects nothing when the cabinet lacks
    // the property.
    ZrSelectCheckBoxWidget2(g, "0", 0);
    Put(r.group, g);
}
const RadioRow& RadioOf(KitchenMaterialRow row)
{
    for (const RadioRow& r : kRadios)
        if (r.row == row) return r;
    // The calls in Build pass only rows that the table holds, so they don't reach this fallback.
    return kRadios[0];
}

// ---- layout ----

// Use boxes stand at the groups' left edge; the drawer row's further names under its box's.
constexpr int32_t kBoxX = 15;
constexpr int32_t kNameX = 38;

int32_t Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }
// Edges are measured inside the widget's parent. To compare edges from different groups, Arrange
// first adds the group's own x.
int32_t Right(ZrWidget w) { return ZrGetWidgetX(w) + ZrGetWidgetWidth(w); }
void At(const char* name, int32_t x, int32_t y) { ZrSetWidgetPos(W(name), x, y); }

// One row at y: its use box (with the row's name) and its value widgets from the value column;
// the row's bottom.
int32_t PlaceRow(int32_t y, const char* use, int32_t column,
                 std::initializer_list<const char*> values)
{
    At(use, kBoxX, y);
    int32_t bottom = Bottom(W(use));
    int32_t x = column;
    for (const char* v : values) {
        At(v, x, y);
        // Each further value starts 6 pixels after the one before it. With the column at 120 and a
        // first field 40 wide, the second starts at 166.
        x = Right(W(v)) + 6;
        // The tallest widget decides where the row ends, so the next row clears all of them.
        bottom = std::max(bottom, Bottom(W(v)));
    }
    return bottom;
}

int32_t Widest(std::initializer_list<const char*> names)
{
    int32_t w = 0;
    for (const char* n : names) w = std::max(w, ZrGetWidgetWidth(W(n)));
    return w;
}

// The value column 10 pixels right of the widest use box of the group.
int32_t ColumnAfter(std::initializer_list<const char*> uses) { return kBoxX + Widest(uses) + 10; }

void Arrange()
{
    // The lists get their final width first, because the group edges measured below depend on it.
    for (const char* list :
         {"AreaListDropDown", "HandleTypeDropDown", "DoorTypeDropDown", "WorkBenchTypeDropDown"})
        ZrAutoSizeDropDownListBox(W(list), 60);
    // The Height and Drawers groups share one value column.
    const int32_t column = std::max(
        ColumnAfter({"TotalHeight", "CabinetHeight", "WallCabinetHeight", "TallCabinetHeight",
                     "CabinetWallHeight", "SkirtingHeight", "TopDoorHeight", "NrOfSize1Drawers"}),
        kNameX + Widest({kDrawerLabels[1], kDrawerLabels[2], kDrawerLabels[3]}) + 10);
    // y counts from the top of the group being laid out and starts again for each group.
    int32_t y = 18;
    // With rows 20 pixels high, they start at 18, 44, 70 and so on. After the seven rows y is 200,
    // with the last gap of 6 included.
    for (const LengthRow& r : kLengths) y = PlaceRow(y, r.use, column, {r.field}) + 6;
    ZrWidget heights = W("StdContainer");
    ZrSetWidgetPos(heights, 10, 10);
    // The gap left in y and the 6 added here make a bottom margin of 12, so y at 200 gives a group
    // 206 high.
    ZrSetWidgetSize(heights, column + Widest({kLengths[0].field}) + 12, y + 6);

    const int32_t doorColumn =
        ColumnAfter({"DoorType", "NrOfDoors", "LeftHangedDoor", "HasTopDoor"});
    y = 20;
    y = PlaceRow(y, "DoorType", doorColumn, {"DoorTypeDropDown"}) + 6;
    y = PlaceRow(y, "NrOfDoors", doorColumn,
                 {"NrOfDoorsNumericField", "NrOfDoorsOnEachRowLabel", "NrOfDoorsOnEachRow"}) +
        6;
    y = PlaceRow(y, "LeftHangedDoor", doorColumn, {"LeftHangedDoorCheckBox"}) + 6;
    y = PlaceRow(y, "HasTopDoor", doorColumn, {"HasTopDoorCheckBox"}) + 6;
    ZrWidget doors = W("DoorsContainer");
    ZrSetWidgetPos(doors, Right(heights) + 6, 10);
    int32_t doorsRight = 0;
    for (const char* w :
         {"DoorTypeDropDown", "NrOfDoorsOnEachRow", "LeftHangedDoorCheckBox", "HasTopDoorCheckBox"})
        doorsRight = std::max(doorsRight, Right(W(w)));
    // As high as the Height group beside it. The width is provisional and is stretched once the
    // common right edge is known.
    ZrSetWidgetSize(doors, doorsRight + 12, ZrGetWidgetHeight(heights));

    y = 18;
    y = PlaceRow(y, "NrOfSize1Drawers", column, {kDrawerFields[0]}) + 6;
    for (int i = 1; i < 4; i++) {
        At(kDrawerLabels[i], kNameX, y + 2);
        At(kDrawerFields[i], column, y);
        y = Bottom(W(kDrawerFields[i])) + 6;
    }
    ZrWidget drawers = W("DrawersContainer");
    ZrSetWidgetPos(drawers, 10, Bottom(heights) + 12);
    // As wide as the Height group above it, so the handle group to its right starts at the same x
    // as the door group.
    ZrSetWidgetSize(drawers, ZrGetWidgetWidth(heights), y + 6);

    const int32_t handleColumn = ColumnAfter({"HandleType", "IsTopDoorHandleDown"});
    y = 20;
    y = PlaceRow(y, "HandleType", handleColumn, {"HandleTypeDropDown"}) + 6;
    y = PlaceRow(y, "IsTopDoorHandleDown", handleColumn, {"IsTopDoorHandleDownCheckBox"}) + 6;
    ZrWidget handles = W("HandleContainer");
    ZrSetWidgetPos(handles, Right(drawers) + 6, ZrGetWidgetY(drawers));
    ZrSetWidgetSize(
        handles,
        std::max(Right(W("HandleTypeDropDown")), Right(W("IsTopDoorHandleDownCheckBox"))) + 9,
        ZrGetWidgetHeight(drawers));

    const int32_t benchColumn =
        ColumnAfter({"WorkBenchType", "WorkBenchPosition", "HasCuttingBoard"});
    y = 20;
    y = PlaceRow(y, "WorkBenchType", benchColumn, {"WorkBenchTypeDropDown"}) + 6;
    y = PlaceRow(y, "WorkBenchPosition", benchColumn, {"WorkBenchPositionCheckBox"}) + 6;
    y = PlaceRow(y, "HasCuttingBoard", benchColumn, {"HasCuttingBoardCheckBox"}) + 5;
    ZrWidget bench = W("WorkBenchContainer");
    ZrSetWidgetPos(bench, 10, Bottom(drawers) + 12);

    // The width the bottom line needs for its label, list and buttons. It can be what decides the
    // dialog's width when the groups are narrow.
    int32_t footer = 45;
    for (const char* n :
         {"ApplyButton", "CancelButton", "OKButton", "AreaListDropDown", "AreaListMessage"})
        footer += ZrGetWidgetWidth(W(n));
    // The common right edge: the furthest of the door group, the handle group, the worktop
    // position items and the bottom line.
    const int32_t right =
        std::max({Right(W("LeftHangedDoorCheckBox")) + ZrGetWidgetX(doors) + 9, Right(doors),
                  10 + footer, Right(handles), 10 + Right(W("WorkBenchPositionCheckBox")) + 9});
    // The door and worktop groups are both stretched to the common edge. The worktop group starts
    // at x 10, which is why 10 is taken off its width.
    ZrSetWidgetSize(doors, right - ZrGetWidgetX(doors), ZrGetWidgetHeight(doors));
    ZrSetWidgetSize(bench, right - 10, y);

    ZrWidget area = W("AreaListMessage");
    const int32_t fy = Bottom(bench) + 12;
    At("AreaListMessage", 10, fy + 3);
    At("AreaListDropDown", Right(area) + 5, fy);
    // The buttons are placed from the right edge towards the left, so they read OK, Cancel, Apply
    // on screen. With the edge at 600 and buttons 80 wide, Apply is at 520 and Cancel at 434.
    int32_t x = right;
    for (const char* n : {"ApplyButton", "CancelButton", "OKButton"}) {
        x -= ZrGetWidgetWidth(W(n));
        At(n, x, fy);
        x -= 6;
    }
    // The inner control is sized to its content before the window is fitted around it.
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}

// Creates and registers all widgets first, then lays them out, since Arrange finds them by name
// and measures their sizes.
void Build()
{
    // A repeated build registers the same names again, so the old list is dropped to keep each
    // name in it once.
    gNames.clear();
    // Must come before the first Rs call below, because the dialog's texts, starting with the
    // window title, come from this resource package.
    if (!GetRSPkgParent(kRsPkg)) PutRSPkg(kRsPkg, kPkg);
    // Registers the function that builds the dialog again at a given position when popups are
    // reloaded.
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenKitchenMaterialDialog);
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100, Rs("KitchenSetupTitleLabel"),
                      1, 0, 0, 0, 0, 0, 0, 0, 0, &WindowShown, nullptr, nullptr, nullptr, nullptr);
    Put("Window", window);
    ZrWidget control = ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    Put("Control", control);
    // The size given here is only a start. Arrange sets the position and size of each group from
    // its content.
    auto frame = [&](const char* name, const char* key) {
        ZrWidget f = ZrCreateContainerWidget(control, Rs(key), 10, 10, 100, 100, 15, nullptr);
        Put(name, f);
        return f;
    };
    ZrWidget heights = frame("StdContainer", "Height");
    for (const LengthRow& r : kLengths) {
        UseBox(heights, r.use, r.label, r.label);
        Put(r.field, ZrCreateDistField(heights, 100, 10, 6, nullptr, 0, 0, 0, r.maxMm, nullptr,
                                       nullptr, &FieldAccepted, nullptr));
    }
    ZrWidget doors = frame("DoorsContainer", "DoorsContainerLabel");
    UseBox(doors, "DoorType", "DoorTypeMSG", "DoorTypeMSGLabel");
    List(doors, "DoorTypeDropDown", kDoorTypes, &DoorListChanged);
    UseBox(doors, "NrOfDoors", "NrOfDoorsNumericFieldLabel", "NrOfDoorsNumericFieldLabel");
    Count(doors, "NrOfDoorsNumericField", 10000, 3);
    Label(doors, "NrOfDoorsOnEachRowLabel", "NrOfDoorsOnEachRowLabel");
    Count(doors, "NrOfDoorsOnEachRow", 2000, 3);
    Radio(doors, RadioOf(kMatLeftHangedDoor));
    Radio(doors, RadioOf(kMatHasTopDoor));
    ZrWidget drawers = frame("DrawersContainer", "DrawersContainerLabel");
    UseBox(drawers, "NrOfSize1Drawers", kDrawerLabels[0], kDrawerLabels[0]);
    for (int i = 0; i < 4; i++) {
        // The first size has its text on the use box made above, so only the other three need a
        // visible label.
        if (i > 0) Label(drawers, kDrawerLabels[i], kDrawerLabels[i]);
        Count(drawers, kDrawerFields[i], 10000, 4);
    }
    ZrWidget handles = frame("HandleContainer", "HandleContainerLabel");
    UseBox(handles, "HandleType", "HandleTypeMSG", "DoorTypeMSGLabel");
    List(handles, "HandleTypeDropDown", kHandleTypes, &HandleListChanged);
    Radio(handles, RadioOf(kMatIsTopDoorHandleDown));
    ZrWidget bench = frame("WorkBenchContainer", "WorkBenchContainerLabel");
    UseBox(bench, "WorkBenchType", "WorkBenchTypeMSG", "WorkBenchTypeMSGLabel");
    List(bench, "WorkBenchTypeDropDown", kWorkBenchTypes, &WorkBenchListChanged);
    Radio(bench, RadioOf(kMatWorkBenchPosition));
    Radio(bench, RadioOf(kMatHasCuttingBoard));

    Put("AreaListMessage", ZrCreateFittedMessage(control, 10, 10, Rs("AreaListLabel"), nullptr));
    ZrWidget area = ZrCreateDropDownListBox(control, 80, 10, 200, 88, &AreaChanged);
    // Choice is borrowed here for its name and key, and the codes are not read. The name is what
    // Press passes on as the area.
    for (const Choice& c :
         {Choice {"SelectObj", "SelectObj", 0}, Choice {"Group", "SelectGroup", 0},
          Choice {"Room", "SelectRoom", 0}, Choice {"All", "SelectAll", 0}})
        ZrAppendDropDownListBox(area, Rs(c.key), c.name);
    Put("AreaListDropDown", area);
    Put("OKButton", ZrCreateButton(control, 0, 0, Rs("OkButtonLabel"), nullptr, 1, 0, &PressOk));
    // Closes without going through Press, so no widget is read and nothing is written.
    Put("CancelButton",
        ZrCreateButton(control, 0, 0, Rs("Cancel"), nullptr, 0, 1, &ZrAllowPopupClose));
    Put("ApplyButton", ZrCreateButton(control, 0, 0, Rs("Apply"), nullptr, 0, 0, &PressApply));
    if (!gHooked) {
        gHooked = true;
        PutSelectedHook(&Selected);
        PutDeselectedHook(&Deselected);
        PutAfterDropHook(&Dropped);
    }
    // Only now are all the widgets that Arrange looks up registered.
    Arrange();
    ZrSelectDropDownListBoxStr2(area, "SelectObj");
}

}  // namespace

// Reads every row, used or not. The use flags decide later what is written, so the value of an
// unused row has no effect.
KitchenMaterialValues ReadKitchenMaterialWidgets()
{
    KitchenMaterialValues v;
    // A row counts only if its box is both checked and enabled. With the door type at "None", a
    // door count that is still checked but greyed is left out.
    const auto used = [](const char* use) { return Used(use) && ZrIsWidgetEnabled(W(use)); };
    for (const LengthRow& r : kLengths) {
        v.use[r.row] = used(r.use);
        const double metres = ZrDistFieldInput(W(r.field));
        // The error query names no field, so it has to come right after the read it belongs to. A
        // field with an error counts as 0.
        const double value = ZrDistFieldInputError() ? 0 : metres;
        switch (r.row) {
        case kMatTotalHeight:
            v.totalHeight = value;
            break;
        case kMatCabinetHeight:
            v.cabinetHeight = value;
            break;
        case kMatWallCabinetHeight:
            v.wallCabinetHeight = value;
            break;
        case kMatTallCabinetHeight:
            v.tallCabinetHeight = value;
            break;
        case kMatCabinetWallHeight:
            v.cabinetWallHeight = value;
            break;
        case kMatSkirtingHeight:
            v.skirtingHeight = value;
            break;
        // Stands for the top door height, the one length row without a case of its own.
        default:
            v.topDoorHeight = value;
            break;
        }
    }
    for (const RadioRow& r : kRadios) {
        v.use[r.row] = used(r.use);
        // A group without a selection gives -1, and the cabinet's value is then kept even if the
        // row is in use.
        const int32_t value = RadioValue(r, ZrCheckBoxWidgetSelected2(W(r.group)));
        switch (r.row) {
        case kMatLeftHangedDoor:
            v.leftHangedDoor = value;
            break;
        case kMatHasTopDoor:
            v.hasTopDoor = value;
            break;
        case kMatIsTopDoorHandleDown:
            v.isTopDoorHandleDown = value;
            break;
        case kMatWorkBenchPosition:
            v.workBenchPosition = value;
            break;
        // Stands for the cutting board, the one radio row without a case of its own.
        default:
            v.hasCuttingBoard = value;
            break;
        }
    }
    v.use[kMatDoorType] = used("DoorType");
    // -1 when nothing is selected, which PutChoice skips. The handle and worktop types below work
    // the same way.
    v.doorType = CodeOf(kDoorTypes, ZrGetDropDownListBoxSelection2(W("DoorTypeDropDown")));
    v.use[kMatHandleType] = used("HandleType");
    v.handleType = CodeOf(kHandleTypes, ZrGetDropDownListBoxSelection2(W("HandleTypeDropDown")));
    v.use[kMatWorkBenchType] = used("WorkBenchType");
    v.workBenchType =
        CodeOf(kWorkBenchTypes, ZrGetDropDownListBoxSelection2(W("WorkBenchTypeDropDown")));
    // One flag for all four sizes: using the row writes all four counts, including those left at
    // 0.
    v.use[kMatDrawers] = used("NrOfSize1Drawers");
    for (int i = 0; i < 4; i++) v.drawers[i] = ZrNumericFieldInput(W(kDrawerFields[i]));
    v.use[kMatDoors] = used("NrOfDoors");
    v.doors = ZrNumericFieldInput(W("NrOfDoorsNumericField"));
    v.doorsOnEachRow = ZrNumericFieldInput(W("NrOfDoorsOnEachRow"));
    return v;
}

// The dialog follows the selection: it opens beside the selected cabinet, so that a user whose
// selection went away can click the cabinet again.
void PlaceBesideSelection()
{
    Snapper* obj = GetSelectObj();
    View* view = obj ? GetObjView(obj) : nullptr;
    // Without a selected object or a window showing it, the dialog keeps the position it has.
    if (!view || !view->window || !view->window->pixWin) return;
    ZrWidget canvas = GetPixWindowWidget(view->window->pixWin);
    if (!canvas) return;
    const RectValue box = GetObjBoundBox(obj);
    // Two opposite corners are converted instead of one corner and a size, so the rectangle on
    // screen follows the view's scale.
    const PointValue a = ModelToScreen(view, MakePoint(box.x, box.y));
    const PointValue b = ModelToScreen(view, MakePoint(box.x + box.width, box.y + box.height));
    ZrPlacePopupBeside(W("Window"), canvas, MakeRectFromCorners(a, b));
}

intptr_t ShowKitchenMaterialDialog()
{
    // Built on first use and kept afterwards. Later calls only place and show it.
    if (!W("Window")) Build();
    // Placed before it shows, so that it is never seen over the cabinet; a shown dialog stays.
    if (!Shown()) PlaceBesideSelection();
    ZrPopupShow(W("Window"));
    return 0;
}

void ReopenKitchenMaterialDialog(double x, double y, float, float)
{
    // Builds without asking whether a dialog exists, unlike ShowKitchenMaterialDialog, so that all
    // texts are fetched again from the resources.
    Build();
    ZrSetWidgetPos(W("Window"), static_cast<int32_t>(x), static_cast<int32_t>(y));
    ZrPopupShow(W("Window"));
}

void LinkKitchenMaterialDialog()
{
    // The current hooks are read, one is changed and the whole set is written back, so that hooks
    // set for other popups are kept.
    KitchenPopupHooks hooks = GetKitchenPopupHooks();
    hooks.openMaterial = &ShowKitchenMaterialDialog;
    SetKitchenPopupHooks(hooks);
}
