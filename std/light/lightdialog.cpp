// The light dialog.
#include "std/light/lightdialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/dbms/tabledb.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/surfaceSelectRGB.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/light/lampkit.h"

// Builds, lays out and serves the popup that edits a lamp's light. Widgets are stored and found
// again by name, so the callbacks share no widget pointers, just two flags: one for hooks already
// registered, one for a fill in progress. Showing the popup, selecting a lamp or dropping one
// leads to Refill, which lays out, loads the lamp's properties and then greys what does not apply,
// in that order. User edits change only the fields and enable Apply. OK and Apply write the fields
// to the lamps of the chosen area, inside one undo and refresh bracket.
ZR_SOURCE_NAME("std/light/lightdialog");

namespace {

constexpr const char* kPkg = "StdCommonLight";
constexpr const char* kPopup = "Light";
constexpr const char* kRsPkg = "StdCommonLightLight";

namespace sp = StdCommonProp;

// The name is both the list item's key and the string stored in the lamp; the index is stored
// beside it. Custom has index 0, which is also what a name not found here gets when applied.
const struct {
    const char* name;
    int32_t index;
} kColours[] = {{"White", 3}, {"Red", 4}, {"Green", 5}, {"Blue", 6}, {"Yellow", 7}, {"Custom", 0}};
// Kept as text because the list is matched by string: a brightness of 60.0 is printed as "60" and
// found, while 65 matches nothing and leaves the list with no choice.
const char* const kBrightness[] = {"5",   "10",   "20",   "30",   "40",   "50",
                                   "60",  "75",   "100",  "150",  "250",  "350",
                                   "500", "1000", "1500", "2000", "3000", "4000"};
// The name is the key stored in the lamp or passed on as the area; the label is the resource key
// of the text shown. They can differ, as for Sharp, so a label may change without touching stored
// lamps.
const struct {
    const char* name;
    const char* label;
} kShadows[] = {{"ShadowOff", "ShadowOff"}, {"VeryLow", "VeryLow"}, {"Low", "Low"},
                {"Normal", "Normal"},       {"High", "High"},       {"VeryHigh", "VeryHigh"},
                {"Sharp", "SharpShadow"}},
  kAreas[] = {{"SelectObj", "SelectObj"},
              {"Group", "SelectGroup"},
              {"Room", "SelectRoom"},
              {"All", "SelectAll"}};

// Stays true once the hooks are registered, since the popup can be built again but its hooks must
// not be added twice.
bool gHooksDone = false;
// While the dialog is filled its choices are not the user's.
bool gFilling = false;

// Gives null for a widget not built yet, which is how other functions test whether the dialog
// exists.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
void Put(const char* name, ZrWidget w) { ZrPutWidget(kPkg, kPopup, name, w); }
const char* Rs(const char* key) { return GetRs(kRsPkg, key); }
bool Same(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
// A null object gives 0, which lies outside the lamp types 1 to 5 and so has no height row either.
int32_t TypeOf(const Snapper* obj) { return obj ? LampInt(obj, &sp::LampType) : 0; }
// Types 3, 4 and 5 have a light height; type 4 alone also has a ceiling height. Filling, greying
// and applying all rely on this split, so a new type must fit all three.
bool HasHeight(int32_t type) { return type == 3 || type == 4 || type == 5; }

// The selection and drop hooks stay registered while the popup is closed or not yet built, so they
// ask this first and do nothing when it is false.
bool Visible()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window);
}

void EnableApply(int on) { ZrEnableWidget(W("ApplyButton"), on); }

void DisableAllButCancel()
{
    ZrEnableChildren(W("Control"), 0);
    ZrEnableWidget(W("CancelButton"), 1);
}

// Copies the red, green and blue of a named surface colour into the three fields. A name with no
// such record leaves the fields as they are.
void FillRGBFromColour(const char* name)
{
    if (!name) return;
    const char* pkg = FindTuplePkg(kPkg, "SurfaceRGBColor", name);
    if (!pkg) return;
    ZrSetNumericFieldInput(W("RedNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "r"));
    ZrSetNumericFieldInput(W("GreenNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "g"));
    ZrSetNumericFieldInput(W("BlueNF"), GetTupleINT(pkg, "SurfaceRGBColor", name, "b"));
}

// The item of that name, or none chosen when the list has no such item.
void ChooseOrNone(ZrWidget box, const char* name)
{
    if (name && ZrIsMemberDropDownListBoxStr2(box, name))
        ZrSelectDropDownListBoxStr2(box, name);
    else
        ZrSelectDropDownListBox(box, -1);
}

void Arrange();

// Filled from the lamp with Apply disabled, the area back at the selected object.
void Refill(Snapper* lamp)
{
    Arrange();
    FillLightDialog(lamp);
    UpdateLightRows(lamp);
    EnableApply(0);
}

// ---- callbacks ----

void OnOffChanged(ZrWidget, const char*, const char* name)
{
    if (gFilling) return;
    if (Same(name, "Off")) {
        for (const char* box : {"LightContainer", "ColorContainer", "HeightContainer"})
            ZrEnableChildren(W(box), 0), ZrEnableWidget(W(box), 0);
    } else {
        ZrEnableChildren(W("Control"), 1);
        UpdateLightRows(GetSelectObj());
    }
    EnableApply(1);
}

void ColourChanged(ZrWidget, const char*, const char* name)
{
    // Done even during a fill, so code that also sets the three fields itself must do so after
    // choosing the colour, or its values could be replaced by those of the named colour.
    FillRGBFromColour(name);
    if (!gFilling) EnableApply(1);
}

void Changed(ZrWidget, const char*, const char*)
{
    if (!gFilling) EnableApply(1);
}

// A number typed by hand no longer belongs to a named colour, so the list moves to Custom. During
// a fill this must not happen, or a lamp stored as Red would be shown as Custom.
void RGBEdited(ZrWidget, const void*)
{
    if (gFilling) return;
    ZrSelectDropDownListBoxStr2(W("ColorDropDown"), "Custom");
    EnableApply(1);
}

void LengthAccepted(ZrWidget, const void*)
{
    if (!gFilling) EnableApply(1);
}

// Takes the colour back from the colour popup. Cancelling changes nothing, and a component missing
// from the arguments keeps its field's present value.
void RGBReturned(void*, PopupCallArgs* args)
{
    if (!args || args->cancelled) return;
    const char* names[] = {"r", "g", "b"};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    for (int i = 0; i < 3; i++)
        if (auto* v = static_cast<int32_t*>(GetPopupArg(args, names[i])))
            ZrSetNumericFieldInput(W(fields[i]), *v);
    ZrSelectDropDownListBoxStr2(W("ColorDropDown"), "Custom");
    EnableApply(1);
}

// Hands the present field values to the colour popup as its starting colour. The caller and its
// arguments are registered before the popup is opened and its callback run, so they are in place
// when it looks for them; the result comes back through RGBReturned.
int BrowseRGB(ZrWidget)
{
    PopupCallArgs* args = NewPopupCallArgs(nullptr);
    PutPopupArgStr(args, "category", "");
    PutPopupArgStr(args, "name", "");
    PutPopupArgInt(args, "r", ZrNumericFieldInput(W("RedNF")));
    PutPopupArgInt(args, "g", ZrNumericFieldInput(W("GreenNF")));
    PutPopupArgInt(args, "b", ZrNumericFieldInput(W("BlueNF")));
    PutPopupCaller("ZR", "SurfaceSelectRGB", &RGBReturned, args);
    OpenSurfaceSelectRGB();
    RunPopupCallback("ZR", "SurfaceSelectRGB");
    return 0;
}

int PressOk(ZrWidget) { return LightOk(nullptr); }
int PressApply(ZrWidget) { return LightApply(nullptr); }
int PressReset(ZrWidget) { return ResetLightDefaults(nullptr); }

// Does not ask Visible(), unlike the hooks, as that would still be false at this point. With no
// lamp selected only Cancel stays usable.
void Shown(ZrWidget)
{
    // Called before the popup shows: it counts as shown here.
    Snapper* obj = GetSelectObj();
    if (obj && IsLamp(obj)) {
        ZrEnableChildren(W("Control"), 1);
        Refill(obj);
    } else {
        DisableAllButCancel();
    }
}

void Selected(Snapper* obj, Snapper*)
{
    // During an automatic insertion the selection is not followed, so the fields are not refilled
    // for objects handled by the program.
    if (!Visible() || IsAutoInsert()) return;
    if (IsLamp(obj)) {
        // An earlier deselection may have greyed the whole dialog, and UpdateLightRows sets only
        // some of the widgets, so all are enabled before the refill.
        ZrEnableChildren(W("Control"), 1);
        Refill(obj);
    } else {
        DisableAllButCancel();
    }
}

void Deselected(Snapper*, Snapper*)
{
    if (!Visible() || IsAutoInsert()) return;
    DisableAllButCancel();
}

void Dropped(Snapper* obj, PointValue)
{
    if (!Visible() || IsAutoInsert() || !IsLamp(obj)) return;
    Refill(obj);
}

// ---- building and arranging ----

ZrWidget DropDown(ZrWidget parent, const char* name, ZrComboBoxSelectCB cb, int width)
{
    ZrWidget box = CreateDropDownListBox(parent, cb, 10, 10, width, 88);
    Put(name, box);
    return box;
}

ZrWidget Text(ZrWidget parent, const char* name, const char* key)
{
    ZrWidget label = ZrCreateFittedMessage(parent, 10, 10, Rs(key), nullptr);
    Put(name, label);
    return label;
}

ZrWidget Group(ZrWidget control, const char* name, const char* key)
{
    ZrWidget box = CreateContainer(control, nullptr, 10, 10, 50, 50, Rs(key));
    Put(name, box);
    return box;
}

int Right(ZrWidget w) { return ZrGetWidgetRight(w); }
int Down(ZrWidget w) { return ZrGetWidgetDown(w); }
int Width(ZrWidget w) { return ZrGetWidgetWidth(w); }
int Height(ZrWidget w) { return ZrGetWidgetHeight(w); }

// A text left of its field, centred on it (lists) or 2 pixels lower (fields).
void Beside(ZrWidget text, ZrWidget field, int x, int y, bool centred)
{
    ZrSetWidgetPos(field, x, y);
    ZrSetWidgetPos(text, x - 5 - Width(text),
                   centred ? y + (Height(field) - Height(text)) / 2 : y + 2);
}

// Lays out the dialog from measured sizes, so longer translated texts widen it. It works from the
// inside out: contents, then groups, then the bottom rows, then the popup. Later steps read
// positions set by earlier ones, so lines can't be swapped freely. It also sets the area list back
// to the selected object.
void Arrange()
{
    for (const char* name :
         {"ColorDropDown", "BrightnessDropDown", "ShadowResolutionDropDown", "AreaListDropDown"})
        ZrAutoSizeDropDownListBox(W(name), 0);
    ZrWidget status = W("StatusContainer"), colour = W("ColorContainer");
    ZrWidget height = W("HeightContainer"), light = W("LightContainer");
    ZrSetWidgetPos(status, 10, 10);
    ZrSetWidgetPos(W("OnOffCheckBox"), 7, 9);
    // Colour: the list centred on the browse button, the three fields under it.
    ZrWidget list = W("ColorDropDown"), browse = W("BrowseRGBButton");
    ZrSetWidgetPos(list, 12, 12);
    ZrSetWidgetPos(browse, Right(list) + 6, 12);
    // The list is placed twice: first to find where the browse button goes, then to centre it on
    // that button. A button 24 high and a list 20 high put the list at y 14.
    ZrSetWidgetPos(list, 12, 12 + (Height(browse) - Height(list)) / 2);
    const char* texts[] = {"RedLabel", "GreenLabel", "BlueLabel"};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    int widest = 0;
    for (const char* t : texts) widest = std::max(widest, Width(W(t)));
    int y = Down(list) + 9;
    for (int i = 0; i < 3; i++) {
        // The column fits the widest letter: with the list at x 12 and a widest text of 10, the
        // fields start at 27 and that text starts at 12, level with the list.
        Beside(W(texts[i]), W(fields[i]), ZrGetWidgetX(list) + widest + 5, y, false);
        y = Down(W(fields[i])) + 9;
    }
    ZrSetWidgetWidth(colour, Right(browse) + 12);
    ZrSetWidgetHeight(colour, Down(W("BlueNF")) + 12);
    ZrSetWidgetHeight(status, Height(colour));
    // Heights.
    ZrWidget ceilingText = W("CeilingHeightLabel"), lightText = W("LightHeightLabel");
    // With Beside's gap of 5, the extra 20 makes the wider text start 15 pixels inside the group:
    // a width of 80 gives a field at x 100 and a text at 15. The light group below uses the same
    // sum.
    const int hx = std::max(Width(ceilingText), Width(lightText)) + 20;
    Beside(ceilingText, W("CeilingHeightDF"), hx, 12, false);
    Beside(lightText, W("LightHeightDF"), hx, Down(W("CeilingHeightDF")) + 9, false);
    // Light.
    ZrWidget brightText = W("BrightnessMSG"), shadowText = W("ShadowResolutionMSG");
    ZrWidget bright = W("BrightnessDropDown"), shadow = W("ShadowResolutionDropDown");
    const int lx = std::max(Width(brightText), Width(shadowText)) + 20;
    // Both lists share one width, set before the light group is measured from the right edge of
    // this one.
    ZrSetWidgetWidth(bright, Width(shadow));
    Beside(brightText, bright, lx, 15, true);
    Beside(shadowText, shadow, lx, Down(bright) + 12, true);
    // The groups.
    ZrSetWidgetWidth(height, Right(W("LightHeightDF")) + 12);
    // Gives the left column one right edge. Both groups must have the same x for this; the height
    // group is created at x 10, where the status group stands, and is later placed at the status
    // group's x.
    ZrSetWidgetRight(status, Right(height));
    ZrSetWidgetHeight(light, Down(shadow) + 12);
    ZrSetWidgetWidth(light, Right(bright) + 12);
    ZrSetWidgetPos(height, ZrGetWidgetX(status), Down(status) + 12);
    ZrSetWidgetPos(colour, Right(status) + 6, ZrGetWidgetY(status));
    ZrSetWidgetPos(light, Right(height) + 6, ZrGetWidgetY(height));
    ZrSetWidgetHeight(height, Height(light));
    // The least width of the bottom row. Of the 45 pixels, 5 lie between the area text and its
    // list and 6 on each side of Cancel, which leaves at least 28 between the list and OK.
    const int row = Width(W("ApplyButton")) + Width(W("CancelButton")) + Width(W("OKButton")) +
                    Width(W("AreaListDropDown")) + Width(W("AreaListMessage")) + 45;
    if (Width(light) + Width(height) < row) ZrSetWidgetRight(light, ZrGetWidgetX(height) + row);
    // The colour group ends level with the light group, so this comes after the light group may
    // have been widened for the bottom row.
    ZrSetWidgetRight(colour, Right(light));
    // The bottom rows.
    ZrWidget reset = W("ResetDefaultsButton");
    ZrSetWidgetPos(reset, Right(light) - Width(reset), Down(light) + 12);
    ZrWidget areaText = W("AreaListMessage"), area = W("AreaListDropDown");
    ZrSetWidgetPos(area, ZrGetWidgetX(height) + Width(areaText) + 5, Down(reset) + 12);
    ZrSetWidgetPos(areaText, ZrGetWidgetX(height),
                   ZrGetWidgetY(area) + (Height(area) - Height(areaText)) / 2);
    ZrWidget apply = W("ApplyButton"), cancel = W("CancelButton"), ok = W("OKButton");
    ZrSetWidgetPos(apply, Right(reset) - Width(apply), Down(reset) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - Width(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - Width(ok), ZrGetWidgetY(apply));
    ZrSelectDropDownListBoxStr2(area, "SelectObj");
    // The control is sized around its children before the popup is fitted to the control.
    ZrAutoSizeWidget(W("Control"), 6);
    ZrFitPopupToChildren(W("Window"));
}

// Each lamp's undo record is made by ApplyLightToObject between the begin and end calls here. Both
// brackets must be closed on every path, so a list with no area chosen skips only the change
// itself.
void ApplyByArea()
{
    BeginApplyUndo();
    const char* area = ZrGetDropDownListBoxSelection2(W("AreaListDropDown"));
    // The lamps changed come back on the screen together.
    BeginRefreshBatch();
    if (area) ApplyToArea(area, &ApplyLightToObject);
    EndRefreshBatch();
    FlushUpdates();
    InvalidatePrice();
    EndApplyUndo();
}

}  // namespace

// True for a fully living object whose package class is StdCommon's class or descends from it, and
// whose lamp type is 1 to 5. Both tests are needed, as the type number alone says nothing about
// the object's package. Null gives 0.
int32_t IsLamp(const Snapper* obj)
{
    if (!obj || !IsFullyAlive(obj)) return 0;
    PkgObject* std = GetPkg("StdCommon");
    const char* pkgName = GetObjPkgName(obj);
    PkgObject* pkg = pkgName ? GetPkg(pkgName) : nullptr;
    if (!std || !pkg) return 0;
    bool below = false;
    for (auto* c = static_cast<ClassRecordHead*>(pkg->klass); c && !below;
         c = static_cast<ClassRecordHead*>(c->parent))
        below = c == std->klass;
    const int32_t type = TypeOf(obj);
    return below && type >= 1 && type <= 5 ? 1 : 0;
}

// Builds the popup on first use and keeps it for later calls. If building fails there is no window
// and nothing is shown.
void OpenLightDialog()
{
    if (!W("Window")) BuildLightDialog();
    if (ZrWidget window = W("Window")) ZrPopupShow(window);
    RunPopupCallback(kPkg, kPopup);
}

// Registered as the reload callback: it builds the dialog anew even if one exists, and shows it at
// the position passed in.
void ReopenLightDialog(double x, double y, float, float)
{
    BuildLightDialog();
    if (ZrWidget window = W("Window")) {
        ZrSetWidgetPos(window, x, y);
        ZrPopupShow(window);
    }
}

void BuildLightDialog()
{
    // Held true while widgets are made and arranged, so their callbacks do not count as edits.
    // Each way out of this function must clear it, or later user edits would never enable Apply.
    gFilling = true;
    if (!GetRSPkgParent(kRsPkg)) PutRSPkg(kRsPkg, kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenLightDialog);
    ZrWidget window =
        CreatePopup(ZrGetWidget(kPkg, "Main", "Window"), &Shown, nullptr, 1, nullptr, nullptr, 100,
                    100, Rs("LightSetupPopupLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (!window) {
        gFilling = false;
        return;
    }
    Put("Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    Put("Control", control);
    ZrWidget status = Group(control, "StatusContainer", "StatusContainerLabel");
    ZrWidget onOff = CreateCheckBox(status, &OnOffChanged, 7, 9, "", 1, 0, 0, nullptr);
    ZrAppendCheckBox(onOff, Rs("LightOn"), "On");
    ZrAppendCheckBox(onOff, Rs("LightOff"), "Off");
    Put("OnOffCheckBox", onOff);
    ZrWidget colour = Group(control, "ColorContainer", "Color");
    ZrWidget list = DropDown(colour, "ColorDropDown", &ColourChanged, 100);
    for (const auto& c : kColours) ZrAppendDropDownListBox(list, Rs(c.name), c.name);
    const char* letters[] = {"R", "G", "B"};
    const char* texts[] = {"RedLabel", "GreenLabel", "BlueLabel"};
    const char* fields[] = {"RedNF", "GreenNF", "BlueNF"};
    for (int i = 0; i < 3; i++) {
        Put(texts[i], ZrCreateFittedMessage(colour, 10, 10, letters[i], nullptr));
        // Values are limited to 0 to 255, and both edit callbacks lead to RGBEdited.
        Put(fields[i], ZrCreateNumericField(colour, 10, 10, 4, "", 0, 0, 0, 255, nullptr,
                                            &RGBEdited, &RGBEdited, nullptr));
    }
    Put("BrowseRGBButton",
        CreateButton(colour, &BrowseRGB, 10, 10, Rs("BrowseLabel"), 0, 0, nullptr));
    ZrWidget height = Group(control, "HeightContainer", "Height");
    Text(height, "CeilingHeightLabel", "CeilingHeightLabel");
    Text(height, "LightHeightLabel", "LightHeightLabel");
    for (const char* name : {"CeilingHeightDF", "LightHeightDF"})
        Put(name, ZrCreateDistField(height, 10, 10, 15, "", 0, 0, 0, 1000000, nullptr, nullptr,
                                    &LengthAccepted, nullptr));
    ZrWidget light = Group(control, "LightContainer", "LightLabel");
    Text(light, "BrightnessMSG", "BrightnessWattTXT");
    ZrWidget bright = DropDown(light, "BrightnessDropDown", &Changed, 100);
    for (const char* name : kBrightness) ZrAppendDropDownListBox(bright, name, name);
    Text(light, "ShadowResolutionMSG", "ShadowResolutionTXT");
    ZrWidget shadow = DropDown(light, "ShadowResolutionDropDown", &Changed, 100);
    for (const auto& s : kShadows) ZrAppendDropDownListBox(shadow, Rs(s.label), s.name);
    for (const char* box :
         {"StatusContainer", "ColorContainer", "HeightContainer", "LightContainer"})
        ZrAutoSizeContainer(W(box), 5);
    Put("ResetDefaultsButton",
        CreateButton(control, &PressReset, 10, 10, Rs("ResetToDefaultValues"), 0, 0, nullptr));
    Text(control, "AreaListMessage", "AreaListLabel");
    ZrWidget area = DropDown(control, "AreaListDropDown", &Changed, 200);
    for (const auto& a : kAreas) ZrAppendDropDownListBox(area, Rs(a.label), a.name);
    Put("OKButton", CreateButton(control, &PressOk, 10, 10, Rs("OkButtonLabel"), 1, 0, nullptr));
    Put("CancelButton",
        CreateButton(control, &ZrAllowPopupClose, 10, 10, Rs("Cancel"), 0, 1, nullptr));
    Put("ApplyButton", CreateButton(control, &PressApply, 10, 10, Rs("Apply"), 0, 0, nullptr));
    // The handlers look widgets up by name, so those registered at the first build also serve a
    // popup built later.
    if (!gHooksDone) {
        gHooksDone = true;
        PutSelectedHook(&Selected);
        PutDeselectedHook(&Deselected);
        PutAfterDropHook(&Dropped);
    }
    Arrange();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    gFilling = false;
}

// Loads the lamp's properties into the fields and changes nothing in the lamp. It does not grey
// the height rows; UpdateLightRows does that afterwards.
void FillLightDialog(Snapper* lamp)
{
    if (!W("Window") || !lamp) return;
    // The earlier value is put back at the end rather than false, so a fill inside a larger fill
    // does not end the outer one.
    const bool was = gFilling;
    gFilling = true;
    ChooseOrNone(W("ColorDropDown"), LampStr(lamp, &sp::LightColorStr));
    // Large enough for any 32-bit number: the longest, -2147483648, takes 11 characters and the
    // closing zero.
    char brightness[16];
    std::snprintf(brightness, sizeof brightness, "%d",
                  RoundToInt(GetRealPropOrZero(lamp, &sp::LightBrightness)));
    ChooseOrNone(W("BrightnessDropDown"), brightness);
    ChooseOrNone(W("ShadowResolutionDropDown"), LampStr(lamp, &sp::LightShadowResolution));
    const bool on = LampInt(lamp, &zp::LightOn) != 0;
    ZrSelectCheckBoxWidget2(W("OnOffCheckBox"), on ? "On" : "Off", 0);
    ZrEnableWidget(W("LightContainer"), on ? 1 : 0);
    // Set after the colour list, so the lamp's own stored components win over those ColourChanged
    // may have filled in for the named colour.
    const rgb c = GetRgbProp(lamp, &sp::LightCustomRGB);
    ZrSetNumericFieldInput(W("RedNF"), GetRgbRed(c));
    ZrSetNumericFieldInput(W("GreenNF"), GetRgbGreen(c));
    ZrSetNumericFieldInput(W("BlueNF"), GetRgbBlue(c));
    const int32_t type = TypeOf(lamp);
    // A type without this height keeps the number of the lamp shown before. That does no harm to
    // the lamp: its row is greyed and applying skips it.
    if (HasHeight(type))
        ZrSetDistFieldInput(W("LightHeightDF"), GetRealPropOrZero(lamp, &sp::LightHeight));
    if (type == 4)
        ZrSetDistFieldInput(W("CeilingHeightDF"), GetRealPropOrZero(lamp, &sp::CeilingHeight));
    EnableApply(0);
    gFilling = was;
}

// Greys the rows by lamp type and by the On/Off box. It reads the box and not the lamp's property,
// so a switch not yet applied counts; the box must therefore be filled before this is called. A
// null or other object greys all the widgets handled here.
void UpdateLightRows(Snapper* lamp)
{
    if (!W("Window")) return;
    const bool isLamp = IsLamp(lamp) != 0;
    const int32_t type = isLamp ? TypeOf(lamp) : 0;
    ZrEnableWidget(W("OnOffCheckBox"), isLamp ? 1 : 0);
    for (const char* name : {"LightHeightLabel", "LightHeightDF"})
        ZrEnableWidget(W(name), HasHeight(type) ? 1 : 0);
    for (const char* name : {"CeilingHeightLabel", "CeilingHeightDF"})
        ZrEnableWidget(W(name), type == 4 ? 1 : 0);
    const bool lit = isLamp && Same(ZrCheckBoxWidgetSelected2(W("OnOffCheckBox")), "On");
    for (const char* name :
         {"LightContainer", "BrightnessMSG", "BrightnessDropDown", "ColorContainer"})
        ZrEnableWidget(W(name), lit ? 1 : 0);
}

// Called for the objects of the chosen area, and changes only those of the same class as the
// selected one. Values come from the fields, so every matching lamp gets the same light.
void ApplyLightToObject(Snapper* obj)
{
    Snapper* selected = GetSelectObj();
    if (!obj || !selected || obj->klass != selected->klass) return;
    // Must come before the first property is written, so that the record holds the old values.
    RecordApplyUndo(obj);
    const int red = ZrNumericFieldInput(W("RedNF")) % 256;
    const int green = ZrNumericFieldInput(W("GreenNF")) % 256;
    const int blue = ZrNumericFieldInput(W("BlueNF")) % 256;
    const rgb old = GetRgbProp(obj, &sp::LightCustomRGB);
    // Replaces the low 24 bits and keeps the top byte of the old value: with an old value of
    // 0x01000000, the result still starts with 0x01 whatever colour is chosen.
    PutProp(obj, &sp::LightCustomRGB,
            static_cast<intptr_t>((old & 0xFF000000u) | (MakeRgb(red, green, blue) & 0xFFFFFFu)));
    // A list with no choice leaves its property alone, so a stored value the list does not offer
    // survives an Apply. The same holds for brightness and colour below.
    if (const char* shadow = ZrGetDropDownListBoxSelection2(W("ShadowResolutionDropDown")))
        PutStrProp(obj, &sp::LightShadowResolution, shadow);
    if (const char* bright = ZrGetDropDownListBoxSelection2(W("BrightnessDropDown")))
        PutRealProp(obj, &sp::LightBrightness, std::atoi(bright));
    if (const char* name = ZrGetDropDownListBoxSelection2(W("ColorDropDown"))) {
        int32_t index = 0;
        for (const auto& c : kColours)
            if (Same(name, c.name)) index = c.index;
        // The index and the name describe one choice and are written together: Red stores 4 and
        // "Red".
        PutProp(obj, &sp::LightColor, index);
        PutStrProp(obj, &sp::LightColorStr, name);
    }
    PutProp(obj, &zp::LightOn, Same(ZrCheckBoxWidgetSelected2(W("OnOffCheckBox")), "On") ? 1 : 0);
    const int32_t type = TypeOf(obj);
    if (type == 4) PutRealProp(obj, &sp::CeilingHeight, ZrDistFieldInput(W("CeilingHeightDF")));
    if (HasHeight(type)) PutRealProp(obj, &sp::LightHeight, ZrDistFieldInput(W("LightHeightDF")));
    EnableApply(0);
    // Reshaped after all properties are set, so the new shape is made from the complete set.
    ReshapeObj(obj);
    Invalidate3DView();
}

// OK and Apply do the same work and differ in the value returned to the button: 1 for OK, 0 for
// Apply.
int LightOk(void*)
{
    ApplyByArea();
    return 1;
}

int LightApply(void*)
{
    ApplyByArea();
    return 0;
}

int ResetLightDefaults(void*)
{
    // Only the fields take the defaults: OK or Apply writes them, Cancel leaves the lamp as it was.
    Snapper* lamp = GetSelectObj();
    if (!lamp || !W("Window")) return 0;
    const bool was = gFilling;
    gFilling = true;
    ZrSelectDropDownListBoxStr2(W("BrightnessDropDown"), "60");
    ZrSelectDropDownListBoxStr2(W("ShadowResolutionDropDown"), "Normal");
    ZrSelectCheckBoxWidget2(W("OnOffCheckBox"), "On", 0);
    ZrSelectDropDownListBoxStr2(W("ColorDropDown"), "White");
    // Index 3 is the one White has in the colour table above. The fields are set after the list,
    // so these components are the ones that stay.
    const rgb white = GetIndexColor(3);
    ZrSetNumericFieldInput(W("RedNF"), GetRgbRed(white));
    ZrSetNumericFieldInput(W("GreenNF"), GetRgbGreen(white));
    ZrSetNumericFieldInput(W("BlueNF"), GetRgbBlue(white));
    // Only types with a light height take this default; for others the field is left as it is.
    if (HasHeight(TypeOf(lamp))) ZrSetDistFieldInput(W("LightHeightDF"), 2.73);
    gFilling = was;
    UpdateLightRows(lamp);
    // The choices above were made with gFilling set and so did not enable Apply; it is enabled
    // here because the fields may now differ from the lamp.
    EnableApply(1);
    return 0;
}
