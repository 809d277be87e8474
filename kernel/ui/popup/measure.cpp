// The measurement popup.
#include "kernel/ui/popup/measure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/toplevel.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

// Lets the user edit the dimensions, elevation and rotation of an object and hands the values to
// whichever caller opened the popup. The caller's argument table drives it: flags choose the rows,
// values fill the fields, and its context object fixes which class may be edited. Applying writes
// the fields back into that table and calls the caller's return function for each matching object
// in the chosen area. Selection hooks refill or disable the popup while it is visible. The widgets
// are built once with provisional places, and each refresh lays out the rows in use.
ZR_SOURCE_NAME("kernel/ui/popup/measure");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "Measurement";
constexpr const char* kRsPkg = "ZRMeasurement";
// Differences below this count as none, both when a value is held to its limits and when a
// dimension is tested for zero.
constexpr double kTolerance = 1e-10;

MeasurementApplyHooks gHooks;
// Set once the selection hooks are registered. A reload builds the popup again, and without this
// the hooks would be put a second time.
bool gHooksPut = false;

// A distance row: its label and field, its label key, the flag and value keys of the call.
struct DistRow {
    const char* msg;
    const char* field;
    const char* labelKey;
    // The flag alone decides whether a row is shown and applied; a value given without its flag
    // stays hidden.
    const char* flag;
    const char* key;
};
// In the order they are made.
constexpr DistRow kDistRows[] = {
    {"LengthMSG", "LengthDF", "Length", "useLength", "length"},
    {"WidthMSG", "WidthDF", "Width", "useWidth", "width"},
    {"DepthMSG", "DepthDF", "Depth", "useDepth", "depth"},
    {"HeightMSG", "HeightDF", "Height", "useHeight", "height"},
    {"RadiusMSG", "RadiusDF", "Radius", "useRadius", "radius"},
    {"RadiusInMSG", "RadiusInDF", "RadiusInMSG", "useRadiusIn", "radiusIn"},
    {"RadiusOutMSG", "RadiusOutDF", "RadiusOutMSG", "useRadiusOut", "radiusOut"},
    {"ZValueMSG", "ZValueDF", "Elevation", "useZ", "z"},
};
constexpr DistRow kRotRows[] = {
    {"RotateXMSG", "RotateXNF", "RotateXMSG", "useRotationX", "rotationX"},
    {"RotateYMSG", "RotateYNF", "RotateYMSG", "useRotationY", "rotationY"},
    {"RotateZMSG", "RotateZNF", "RotateZMSG", "useRotationZ", "rotationZ"},
};
// Looks a row up by its value key. An unknown key yields the length row, so keys in the tables
// below must match kDistRows exactly.
const DistRow& Row(const char* key)
{
    for (const DistRow& r : kDistRows)
        if (strcmp(r.key, key) == 0) return r;
    return kDistRows[0];
}
// The shown order differs from the made order: height before depth.
const char* const kShownOrder[] = {"length", "width",    "height",    "depth",
                                   "radius", "radiusIn", "radiusOut", "z"};
// Limit pairs against their fields, in the order they are applied.
struct Limit {
    const char* max;
    const char* min;
    const char* key;
};
// The max and min names are looked up in the call's arguments, and the third name leads through
// Row to the field they bound.
constexpr Limit kLimits[] = {
    {"maxWidth", "minWidth", "width"},
    {"maxLength", "minLength", "length"},
    {"maxDepth", "minDepth", "depth"},
    {"maxHeight", "minHeight", "height"},
    {"maxRadius", "minRadius", "radius"},
    {"maxRadiusIn", "minRadiusIn", "radiusIn"},
    {"maxRadiusOut", "minRadiusOut", "radiusOut"},
    {"maxZ", "minZ", "z"},
};
// Every key the caller may give, freed with the args.
const char* const kAllKeys[] = {
    "title",
    "useLength",
    "useWidth",
    "useHeight",
    "useDepth",
    "useRadius",
    "useRadiusIn",
    "useRadiusOut",
    "length",
    "width",
    "height",
    "depth",
    "radius",
    "radiusIn",
    "radiusOut",
    "useZ",
    "z",
    "useLockZ",
    "lockZ",
    "useRotationX",
    "useRotationY",
    "useRotationZ",
    "rotationX",
    "rotationY",
    "rotationZ",
    "maxLength",
    "minLength",
    "maxWidth",
    "minWidth",
    "maxDepth",
    "minDepth",
    "maxHeight",
    "minHeight",
    "maxRadius",
    "minRadius",
    "maxRadiusIn",
    "minRadiusIn",
    "maxRadiusOut",
    "minRadiusOut",
    "maxZ",
    "minZ",
    "useMaxHeight",
    "useMinHeight",
    "useMaxLength",
    "useMinLength",
    "useMaxWidth",
    "useMinWidth",
    "useMaxDepth",
    "useMinDepth",
    "useMaxRadius",
    "useMinRadius",
    "useMaxRadiusIn",
    "useMinRadiusIn",
    "useMaxRadiusOut",
    "useMinRadiusOut",
    "useMaxZ",
    "useMinZ",
};

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget w) { ZrPutWidget(kPkg, kPopup, name, w); }
// Texts come from the popup's own resource package, while its widgets are registered under kPkg.
const char* Text(const char* key) { return GetRs(kRsPkg, key); }

// Can be null when the popup is not being called, so users of the result check it.
PopupCallArgs* Args() { return FindPopupCallArgs(kPkg, kPopup); }

// A selectedObject hook, when set, replaces the kernel's own selection throughout this popup.
Snapper* Selected() { return gHooks.selectedObject ? gHooks.selectedObject() : GetSelectObj(); }

// Missing arguments, a missing key and a stored 0 all read as 0.
int32_t Flag(const PopupCallArgs* args, const char* key)
{
    const auto* v = static_cast<const int32_t*>(args ? GetPopupArg(args, key) : nullptr);
    return v && *v ? 1 : 0;
}
// Leaves *out untouched when the key is missing, so the caller's starting value serves as the
// default.
bool HasReal(const PopupCallArgs* args, const char* key, double* out)
{
    const auto* v = static_cast<const double*>(args ? GetPopupArg(args, key) : nullptr);
    if (!v) return false;
    *out = *v;
    return true;
}

// An edit to a field makes Apply available again after a refresh or an apply has disabled it.
void Changed(ZrWidget, const void*) { ZrEnableWidget(Find("ApplyButton"), 1); }
void ChoiceChanged(ZrWidget, const char*, const char*) { ZrEnableWidget(Find("ApplyButton"), 1); }

void DisableAllButCancel()
{
    // Cancel is a child of the control as well, so it has to be enabled after the others are
    // disabled.
    ZrEnableChildren(Find("Control"), 0);
    ZrEnableWidget(Find("CancelButton"), 1);
}

bool Visible()
{
    ZrWidget window = Find("Window");
    return window && ZrIsPopupVisible(window);
}

// The hook receives MeasurementApplyToObject as the function to run on the objects of its area.
// That function skips objects of another class, so the hook need not filter them.
void ApplyTo(void (*area)(void (*)(Snapper*)))
{
    if (area) area(&MeasurementApplyToObject);
}

// Applies to the area picked in the list; with no pick it falls back to the selected object. The
// updates are flushed and the price invalidated before the undo step is ended, so they fall within
// it.
int RunApply()
{
    const char* area = ZrGetDropDownListBoxSelection2(Find("AreaListDropDown"));
    if (gHooks.beginApplyUndo) gHooks.beginApplyUndo();
    if (!area || strcmp(area, "SelectObj") == 0) {
        // With nothing selected the user gets a notice, and the undo step is still closed below.
        if (Snapper* obj = Selected())
            MeasurementApplyToObject(obj);
        else
            ZrDoNoticeRs(kRsPkg, Find("Window"), "SelectObjError", 2, 1, "Continue", nullptr,
                         nullptr);
    } else if (strcmp(area, "Group") == 0) {
        ApplyTo(gHooks.applyToGroup);
    } else if (strcmp(area, "Room") == 0) {
        ApplyTo(gHooks.applyToRoom);
    } else if (strcmp(area, "All") == 0) {
        ApplyTo(gHooks.applyToAll);
    }
    FlushUpdates();
    InvalidatePrice();
    if (gHooks.endApplyUndo) gHooks.endApplyUndo();
    return 0;
}

// Clearing first lets this run again when the hooks change, without doubling entries. An area is
// offered when its hook exists; the selected object is offered always.
void FillAreas()
{
    ZrWidget drop = Find("AreaListDropDown");
    ZrClearDropDownListBox(drop);
    ZrAppendDropDownListBox(drop, Text("SelectObj"), "SelectObj");
    if (gHooks.applyToGroup) ZrAppendDropDownListBox(drop, Text("SelectGroup"), "Group");
    if (gHooks.applyToRoom) ZrAppendDropDownListBox(drop, Text("SelectRoom"), "Room");
    if (gHooks.applyToAll) ZrAppendDropDownListBox(drop, Text("SelectAll"), "All");
}

// Right-aligns the label 5 before the field and 2 lower. With column 100, a label 40 wide lands at
// x 55. y moves to 9 below the field for the next row, and right only grows, so it ends as the
// widest extent of the rows.
void PlaceRow(ZrWidget msg, ZrWidget field, int32_t column, int32_t* y, int32_t* right)
{
    ZrShowWidget(msg);
    ZrShowWidget(field);
    ZrSetWidgetPos(field, column, *y);
    ZrSetWidgetPos(msg, column - 5 - ZrGetWidgetWidth(msg), *y + 2);
    *y = ZrGetWidgetDown(field) + 9;
    *right = std::max(*right, ZrGetWidgetRight(field));
}

// A hidden row leaves y alone in the refresh, so the rows after it close up.
void HideRow(const DistRow& row)
{
    ZrHideWidget(Find(row.msg));
    ZrHideWidget(Find(row.field));
}

}  // namespace

void SetMeasurementApplyHooks(const MeasurementApplyHooks& hooks)
{
    gHooks = hooks;
    // A popup that is already built gets its area list refilled to match the new hooks.
    if (Find("AreaListDropDown")) FillAreas();
}

const MeasurementApplyHooks& GetMeasurementApplyHooks() { return gHooks; }

void OpenMeasurementPopup()
{
    if (!Find("Window")) BuildMeasurementPopup();
    ZrPopupShow(Find("Window"));
}

// Builds anew instead of reusing the window. The size is ignored because the popup is sized to its
// contents.
void ReopenMeasurementPopup(double x, double y, float, float)
{
    BuildMeasurementPopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

// Creates every row whether or not a call will use it; RefreshMeasurementPopup later shows, hides
// and places them. The widgets are registered by name, which is how the other functions reach
// them.
void BuildMeasurementPopup()
{
    if (!GetRSPkgParent(kRsPkg)) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenMeasurementPopup);
    ZrWidget window =
        CreatePopup(ZrGetWidget("ZR", "Main", "Window"), &MeasurementShow, nullptr, 1, nullptr,
                    nullptr, 100, 100, Text("Setup"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 100, 270, Text("Dimensions"));
    Put("MeasurementContainer", box);
    int32_t y = 20;
    int32_t widest = 0;
    for (const DistRow& row : kDistRows) {
        ZrWidget msg = CreateMessage(box, 12, y + 3, Text(row.labelKey), nullptr);
        Put(row.msg, msg);
        widest = std::max(widest, ZrGetWidgetWidth(msg));
        // Elevation may be negative, so its field has no lower bound at 0 as the dimensions do.
        const bool z = strcmp(row.key, "z") == 0;
        ZrWidget field = CreateDistField(box, &MeasurementLimitsAccept, &Changed, nullptr, 100, y,
                                         60, 0, "", 0, 0, z ? INT32_MIN : 0, INT32_MAX, nullptr);
        Put(row.field, field);
        y = ZrGetWidgetDown(field) + 6;
    }
    ZrWidget lock = CreateCheckBox(box, &ChoiceChanged, 170, 20, "", 0, 0, 0, nullptr);
    ZrAppendCheckBox(lock, Text("LockZ"), "1");
    Put("LockZCheckBox", lock);
    ZrWidget rotation = CreateMessage(box, 15, y, Text("Rotation"), nullptr);
    Put("RotationMSG", rotation);
    y = ZrGetWidgetDown(rotation) + 3;
    for (const DistRow& row : kRotRows) {
        ZrWidget msg = CreateMessage(box, 12, y + 3, Text(row.labelKey), nullptr);
        Put(row.msg, msg);
        widest = std::max(widest, ZrGetWidgetWidth(msg));
        // Rotations are whole degrees from 0 to 360 and have no accept callback, so the limit
        // check does not run for them.
        ZrWidget field = CreateNumField(box, nullptr, &Changed, nullptr, 100, y, 60, 0, "", 0, 0, 0,
                                        360, nullptr);
        Put(row.field, field);
        y = ZrGetWidgetDown(field) + 6;
    }
    // The fields can move only now, as the widest label is known after both loops. A widest label
    // of 70 puts them at x 84.
    for (const DistRow& row : kDistRows) ZrSetWidgetX(Find(row.field), 12 + widest + 2);
    for (const DistRow& row : kRotRows) ZrSetWidgetX(Find(row.field), 12 + widest + 2);
    ZrAutoSizeContainer(box, 5);

    ZrWidget areaMsg = CreateMessage(control, 12, 12, Text("AreaListLabel"), nullptr);
    Put("AreaListMessage", areaMsg);
    ZrWidget drop =
        CreateDropDownListBox(control, &ChoiceChanged, ZrGetWidgetRight(areaMsg) + 6, 12, 200, 88);
    Put("AreaListDropDown", drop);
    FillAreas();
    ZrWidget ok = CreateButton(control, &MeasurementOk, ZrGetWidgetRight(drop) + 6, 12,
                               Text("OkButtonLabel"), 1, 0, nullptr);
    Put("OKButton", ok);
    ZrWidget cancel = CreateButton(control, &ZrAllowPopupClose, ZrGetWidgetRight(ok) + 6, 12,
                                   Text("Cancel"), 0, 1, nullptr);
    Put("CancelButton", cancel);
    Put("ApplyButton", CreateButton(control, &MeasurementApply, ZrGetWidgetRight(cancel) + 6, 12,
                                    Text("Apply"), 0, 0, nullptr));
    if (!gHooksPut) {
        PutSelectedHook(&MeasurementSelectedHook);
        PutDeselectedHook(&MeasurementDeselectedHook);
        PutAfterDropHook(&MeasurementAfterDropHook);
        gHooksPut = true;
    }
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// Rebuilds the visible state from the call's arguments, so typed values that were not applied are
// replaced. Without arguments it just fits the sizes.
void RefreshMeasurementPopup()
{
    ZrWidget window = Find("Window");
    ZrWidget control = Find("Control");
    ZrWidget drop = Find("AreaListDropDown");
    if (!window) return;
    ZrAutoSizeDropDownListBox(drop, 0);
    PopupCallArgs* args = Args();
    if (args) {
        const char* title = static_cast<const char*>(GetPopupArg(args, "title"));
        ZrSetWindowTitle(window, title ? title : Text("Setup"));
        ZrWidget areaMsg = Find("AreaListMessage");
        ZrWidget ok = Find("OKButton");
        ZrWidget cancel = Find("CancelButton");
        ZrWidget apply = Find("ApplyButton");
        // Starting width that keeps the bottom line from overlapping. With the box at x 10, the 45
        // covers that offset, the gaps of 5, 6 and 6 used below, and 18 between the area list and
        // OK.
        int32_t right = ZrGetWidgetWidth(drop) + ZrGetWidgetWidth(areaMsg) + ZrGetWidgetWidth(ok) +
                        ZrGetWidgetWidth(cancel) + ZrGetWidgetWidth(apply) + 45;
        // Measures just the labels of rows in use, so a long hidden label does not widen the
        // popup.
        int32_t widest = 0;
        for (const char* key : kShownOrder)
            if (Flag(args, Row(key).flag))
                widest = std::max(widest, ZrGetWidgetWidth(Find(Row(key).msg)));
        for (const DistRow& row : kRotRows)
            if (Flag(args, row.flag)) widest = std::max(widest, ZrGetWidgetWidth(Find(row.msg)));
        // Together with the 5 in PlaceRow this starts the widest label at x 15, in line with the
        // rotation heading.
        const int32_t column = widest + 20;
        int32_t y = 12;
        for (const char* key : kShownOrder) {
            const DistRow& row = Row(key);
            if (!Flag(args, row.flag)) {
                HideRow(row);
                continue;
            }
            // A row whose flag is set but whose value is missing shows 0.
            double value = 0;
            HasReal(args, row.key, &value);
            ZrSetDistFieldInput(Find(row.field), value);
            PlaceRow(Find(row.msg), Find(row.field), column, &y, &right);
        }
        ZrWidget lock = Find("LockZCheckBox");
        if (Flag(args, "useLockZ")) {
            ZrSetNonXCheckBoxWidget2(lock, "1", Flag(args, "lockZ"), 0);
            ZrShowWidget(lock);
            ZrWidget z = Find("ZValueDF");
            // The elevation field was placed in the loop above, so the check box can be set
            // against its right edge here.
            ZrSetWidgetPos(lock, ZrGetWidgetRight(z), ZrGetWidgetY(z));
            right = std::max(right, ZrGetWidgetRight(lock));
        } else {
            ZrHideWidget(lock);
        }
        // These limits go into the field itself and need their use flag. The limits in
        // MeasurementLimitsAccept are applied by value, without looking at the flags.
        double limit = 0;
        if (Flag(args, "useMaxHeight") && HasReal(args, "maxHeight", &limit))
            ZrSetDistFieldMax(Find("HeightDF"), limit);
        if (Flag(args, "useMinHeight") && HasReal(args, "minHeight", &limit))
            ZrSetDistFieldMin(Find("HeightDF"), limit);
        ZrWidget rotation = Find("RotationMSG");
        const bool anyRotation =
            Flag(args, "useRotationX") || Flag(args, "useRotationY") || Flag(args, "useRotationZ");
        if (anyRotation) {
            y += 8;
            ZrShowWidget(rotation);
            ZrSetWidgetPos(rotation, 15, y);
            y += ZrGetWidgetHeight(rotation);
        } else {
            ZrHideWidget(rotation);
        }
        for (const DistRow& row : kRotRows) {
            if (!Flag(args, row.flag)) {
                HideRow(row);
                continue;
            }
            double degrees = 0;
            HasReal(args, row.key, &degrees);
            // Cuts the fraction toward zero: 44.9 shows as 44.
            ZrSetNumericFieldInput(Find(row.field), static_cast<int32_t>(std::trunc(degrees)));
            PlaceRow(Find(row.msg), Find(row.field), column, &y, &right);
        }
        const int32_t height = y + 3;
        ZrWidget box = Find("MeasurementContainer");
        ZrSetWidgetSize(box, right - ZrGetWidgetX(box), height);
        const int32_t bottom = ZrGetWidgetDown(box) + 12;
        ZrSetWidgetPos(areaMsg, ZrGetWidgetX(box), bottom);
        ZrSetWidgetPos(drop, ZrGetWidgetRight(areaMsg) + 5, bottom);
        // Rounds the list's height up to an even number before halving, to centre the label. A
        // height of 21 becomes 22, so a label 13 high sits 11 - 6 = 5 below the line's top.
        const int32_t dropHeight = ZrGetWidgetHeight(drop) + (ZrGetWidgetHeight(drop) & 1);
        ZrSetWidgetY(areaMsg, bottom + dropHeight / 2 - ZrGetWidgetHeight(areaMsg) / 2);
        // The buttons are placed from right to left, each from the one after it, so this order has
        // to stay.
        ZrSetWidgetPos(apply, ZrGetWidgetRight(box) - ZrGetWidgetWidth(apply), bottom);
        ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), bottom);
        ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), bottom);
        ZrSelectDropDownListBoxStr2(drop, "SelectObj");
        // Comes after the fields are filled, so that Apply is off until the user changes
        // something.
        ZrEnableWidget(apply, 0);
    }
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// Does nothing while the popup still has call arguments, since they may be in use. Otherwise it
// removes the known keys that are present; a key not in kAllKeys stays.
void FreeMeasurementArgs(PopupCallArgs* args)
{
    if (!args || FindPopupCallArgs(kPkg, kPopup)) return;
    for (const char* key : kAllKeys)
        if (HasPopupArg(args, key)) RemovePopupArg(args, key);
}

// An object qualifies when something is selected and it has the class of the call's context
// object. It need not be that object itself.
int32_t IsMeasurementTarget(Snapper* obj)
{
    if (!obj || !Selected()) return 0;
    PopupCallArgs* args = Args();
    auto* context = static_cast<Snapper*>(args ? args->context : nullptr);
    return context && context->klass == obj->klass ? 1 : 0;
}

// Checks every bounded field, not just the one being accepted. With a maximum of 2, an entry of
// 2.5 becomes 2; with a minimum of 0.5, an entry of 0.1 becomes 0.5. The maximum is tried first,
// and the minimum is tested when the maximum changed nothing.
void MeasurementLimitsAccept(ZrWidget, const void*)
{
    PopupCallArgs* args = Args();
    if (!args) return;
    for (const Limit& limit : kLimits) {
        ZrWidget field = Find(Row(limit.key).field);
        const double value = ZrDistFieldInput(field);
        // Stays 0 when a limit is missing, and 0 counts as no limit.
        double bound = 0;
        if (HasReal(args, limit.max, &bound) && bound != 0 && value - bound >= kTolerance)
            ZrSetDistFieldInput(field, bound);
        else if (HasReal(args, limit.min, &bound) && bound != 0 && bound - value >= kTolerance)
            ZrSetDistFieldInput(field, bound);
    }
}

// Applies first, because the fields and arguments must still be there, and then returns from the
// call with 1. Outside a call there is nothing to return from.
int MeasurementOk(ZrWidget)
{
    RunApply();
    if (IsPopupCalled(kPkg, kPopup)) ReturnPopup(kPkg, kPopup, 1);
    return 1;
}

// Applies like OK but returns 0 to the call and leaves the popup open, with Apply disabled until
// the next edit.
int MeasurementApply(ZrWidget)
{
    RunApply();
    ZrEnableWidget(Find("ApplyButton"), 0);
    if (IsPopupCalled(kPkg, kPopup)) ReturnPopup(kPkg, kPopup, 0);
    return 0;
}

// Runs once per object of the area. It reads the fields afresh, stores them in the shared
// arguments and passes these to the return function. An object whose class differs from the
// selected one's is skipped.
void MeasurementApplyToObject(Snapper* obj)
{
    Snapper* selected = Selected();
    PopupCallArgs* args = Args();
    if (!obj || !selected || selected->klass != obj->klass || !args) return;
    const char* order[] = {"width", "length", "depth", "height", "radius", "radiusIn", "radiusOut"};
    for (const char* key : order) {
        const DistRow& row = Row(key);
        if (!Flag(args, row.flag)) continue;
        const double value = ZrDistFieldInput(Find(row.field));
        // A dimension of practically zero is not stored, so the argument keeps its earlier value.
        // Elevation and rotation below are stored even when 0.
        if (std::fabs(value) >= kTolerance) PutPopupArgReal(args, row.key, value);
    }
    if (Flag(args, "useZ")) PutPopupArgReal(args, "z", ZrDistFieldInput(Find("ZValueDF")));
    if (Flag(args, "useLockZ"))
        PutPopupArgInt(args, "lockZ", ZrCheckBoxWidgetSelected2(Find("LockZCheckBox")) ? 1 : 0);
    for (const DistRow& row : kRotRows)
        if (Flag(args, row.flag))
            PutPopupArgReal(args, row.key, ZrNumericFieldInput(Find(row.field)));
    // The context has to be this object before the call. It stays so afterwards, and
    // IsMeasurementTarget then compares classes with the last object applied.
    args->context = obj;
    if (PopupReturnFn fn = GetPopupReturnFn(kPkg, kPopup)) fn(obj, args);
}

void MeasurementShow(ZrWidget)
{
    Snapper* obj = Selected();
    if (obj && IsMeasurementTarget(obj)) {
        // Enabling comes before the refresh, which disables Apply again; the other way round Apply
        // would start enabled.
        ZrEnableChildren(Find("Control"), 1);
        RefreshMeasurementPopup();
    } else {
        DisableAllButCancel();
    }
}

// Follows the selection while the popup is visible. An object of the call's class refills the
// fields, another one leaves just Cancel usable. Automatic insertion is ignored.
void MeasurementSelectedHook(Snapper* obj, Snapper*)
{
    if (IsAutoInsert() > 0 || !Visible()) return;
    if (IsMeasurementTarget(obj)) {
        ZrEnableChildren(Find("Control"), 1);
        RefreshMeasurementPopup();
        ZrEnableWidget(Find("ApplyButton"), 0);
    } else {
        DisableAllButCancel();
    }
}

void MeasurementDeselectedHook(Snapper*, Snapper*)
{
    if (IsAutoInsert() > 0 || !Visible()) return;
    DisableAllButCancel();
}

// A dropped object of another class leaves the popup as it is, unlike a selection, which would
// disable it.
void MeasurementAfterDropHook(Snapper* obj, PointValue)
{
    if (IsAutoInsert() > 0 || !Visible()) return;
    if (IsMeasurementTarget(obj)) {
        RefreshMeasurementPopup();
        ZrEnableWidget(Find("ApplyButton"), 0);
    }
}
