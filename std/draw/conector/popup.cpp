// The connector dialog: the moving end of the selected connector by X and Y or by length and angle.
// Built from the package's resource script "popup/connect.res"; it follows the selection.
#include "kernel/rswidget/popup.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/basic/timer.h"
#include "kernel/core/layer.h"
#include "std/draw/conector/popup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/units.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "std/draw/conector/conector.h"
#include "std/draw/draw.h"
#include "std/draw/drawpriv.h"
#include "std/draw/init.h"

ZR_SOURCE_NAME("std/draw/conector/popup");

namespace {

constexpr const char* kPopup = "Connector";
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// These two flags tell which pair was changed since the fields were last filled: X and Y, or
// length and angle. ApplyConnectorDialog picks its branch by them and leaves the connector alone
// when both are false.
bool gXYEdited = false;
bool gLengthAngleEdited = false;
// The last apply was refused with a notice: OK keeps the dialog open for the text to be mended.
bool gRefused = false;
// The flag last given to EnableConnectorControls, which skips the widget call when the same flag
// comes again. Code that may have changed the children directly stores -1 here first; that differs
// from 0 and 1, so the next call goes through.
int32_t gEnabled = 1;
bool gHooksDone = false;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kDrawPkg, kPopup, name); }

// A window that has not been built yet counts as hidden, so the hooks and updates may ask before
// the dialog was ever opened.
bool Visible()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window);
}

void Notice(const char* key)
{
    ZrDoNoticeRs(kDrawPkg, nullptr, key, 2, 1, "Continue", "_nil", "_nil");
}

void EnableApply(int flag) { ZrEnableWidget(W("ApplyButton"), flag); }

// Everything but Cancel greyed: no connector is selected.
void GreyAllButCancel()
{
    ZrEnableChildren(W("Control"), 0);
    ZrEnableWidget(W("CancelButton"), 1);
}

// Fills the dialog for a newly selected object. Both this function and GreyAllButCancel switch the
// children without telling gEnabled, so the remembered flag may not match the widgets; setting it
// to -1 forces EnableConnectorControls to apply it again. Apply is greyed last because enabling
// the children of Control lights it too, although nothing has been edited yet.
void ShowFor(Snapper* obj)
{
    if (IsConnector(obj)) {
        ZrEnableChildren(W("Control"), 1);
        UpdateConnectorDialog();
        int32_t remembered = gEnabled;
        gEnabled = -1;
        EnableConnectorControls(remembered);
        EnableApply(0);
    } else {
        GreyAllButCancel();
    }
}

// ---- widget callbacks ----

void XYAccepted(ZrWidget, const void*)
{
    gXYEdited = true;
    EnableApply(1);
}

void LengthAngleAccepted(ZrWidget, const void*)
{
    gLengthAngleEdited = true;
    EnableApply(1);
}

// Shared by the three distance presets: the label itself is the value, parsed as a distance. A
// null label or one that does not parse leaves the field and the edited flag as they were. The
// connector does not move until the dialog is applied.
int PresetInto(const char* label, const char* field, bool* edited)
{
    double metres = 0;
    if (!label || !ParseDist(label, &metres)) return 0;
    ZrSetDistFieldInput(W(field), metres);
    *edited = true;
    EnableApply(1);
    return 0;
}

int XPreset(ZrWidget, const char* label, const char*)
{
    return PresetInto(label, "XDistField", &gXYEdited);
}
int YPreset(ZrWidget, const char* label, const char*)
{
    return PresetInto(label, "YDistField", &gXYEdited);
}
int LengthPreset(ZrWidget, const char* label, const char*)
{
    return PresetInto(label, "LengthDistField", &gLengthAngleEdited);
}
// Unlike the distance presets, this takes the member's name and not its label: the names are plain
// whole degrees, which UpdateConnectorDialog also uses to find the member that matches an angle.
int AnglePreset(ZrWidget, const char*, const char* name)
{
    ZrSetTextFieldInput(W("AngleTextField"), name ? name : "");
    gLengthAngleEdited = true;
    EnableApply(1);
    return 0;
}

// Both fields are read before either is written, otherwise one value would overwrite the other.
// The swap takes effect at once, without waiting for Apply or OK.
int SwapXY(ZrWidget)
{
    double x = ZrDistFieldInput(W("XDistField"));
    double y = ZrDistFieldInput(W("YDistField"));
    ZrSetDistFieldInput(W("YDistField"), x);
    ZrSetDistFieldInput(W("XDistField"), y);
    gXYEdited = true;
    ApplyConnectorDialog(GetSelectObj());
    return 0;
}

// Applies the dialog inside one undo bracket. gRefused has to be cleared first, because PressOk
// reads it afterwards and would otherwise see the refusal of an earlier attempt.
void ApplyBracket()
{
    gRefused = false;
    BeginApplyUndo();
    ApplyToSelectObj(&ApplyConnectorDialog);
    FlushUpdates();
    InvalidatePrice();
    EndApplyUndo();
}

int PressOk(ZrWidget)
{
    ApplyBracket();
    // Answering 0 leaves the window open and 1 lets it close.
    return gRefused ? 0 : 1;
}

int PressApply(ZrWidget)
{
    ApplyBracket();
    return 0;
}

void WindowShown(ZrWidget) { ShowFor(GetSelectObj()); }

// ---- selection hooks ----

bool HooksActive() { return Visible() && !IsAutoInsert(); }

// The object comes from the hook, but UpdateConnectorDialog, which ShowFor calls, reads the
// current selection again through GetSelectObj.
void SelectedHook(Snapper* obj, Snapper*)
{
    if (HooksActive()) ShowFor(obj);
}

void DeselectedHook(Snapper*, Snapper*)
{
    if (HooksActive()) GreyAllButCancel();
}

// A drop can change the length and direction of the connector, so the fields are filled again and
// edits that were typed but not applied are discarded.
void AfterDropHook(Snapper* obj, PointValue)
{
    if (!HooksActive() || !IsConnector(obj)) return;
    UpdateConnectorDialog();
    int32_t remembered = gEnabled;
    gEnabled = -1;
    EnableConnectorControls(remembered);
    EnableApply(0);
}

// ---- building ----

void Put(const char* name, ZrWidget widget)
{
    // The widget is entered twice: in the table of script widgets, and under the package and popup
    // names by which W finds it later. Layout depends on the second entry.
    PutRSWidget(name, widget);
    ZrPutWidget(kDrawPkg, kPopup, name, widget);
}

// y that centres a widget of height h on the message: the message's height raised to even.
double CentredOn(ZrWidget message, ZrWidget widget)
{
    // With the message at y 40 and 17 high, and a widget 24 high, the height is raised to 18 and
    // the result is 40 + 9 - 12 = 37.
    int32_t mh = ZrGetWidgetHeight(message);
    if (mh % 2) mh++;
    return ZrGetWidgetY(message) + mh / 2 - ZrGetWidgetHeight(widget) / 2;
}

// Places the widgets relative to each other, so the order matters: the two fields get their common
// width and x before their right edges are used, and their y before the settings are centred on
// them. The common right edge is also what lines up the two settings.
void Layout()
{
    ZrWidget length = W("LengthDistField");
    ZrWidget angle = W("AngleTextField");
    int32_t width = std::max(ZrGetWidgetWidth(length), ZrGetWidgetWidth(angle));
    ZrSetWidgetWidth(length, width);
    ZrSetWidgetWidth(angle, width);
    int32_t x = std::max(ZrGetWidgetX(length), ZrGetWidgetX(angle));
    ZrSetWidgetX(length, x);
    ZrSetWidgetX(angle, x);
    ZrSetWidgetY(length, CentredOn(W("LengthMessage"), length));
    ZrSetWidgetY(angle, CentredOn(W("AngleMessage"), angle));
    ZrSetWidgetX(W("AngleMessage2"), ZrGetWidgetRight(angle) + 2);
    ZrWidget lengthSetting = W("LengthSetting");
    ZrWidget angleSetting = W("AngleSetting");
    ZrSetWidgetX(lengthSetting, ZrGetWidgetRight(length) + 15);
    ZrSetWidgetY(lengthSetting, CentredOn(length, lengthSetting));
    ZrSetWidgetX(angleSetting, ZrGetWidgetRight(length) + 15);
    ZrSetWidgetY(angleSetting, CentredOn(angle, angleSetting));

    ZrWidget ok = W("OkButton");
    ZrWidget cancel = W("CancelButton");
    ZrWidget apply = W("ApplyButton");
    ZrWidget xy = W("XYContainer");
    ZrWidget la = W("LengthAngleContainer");
    // The buttons are set from right to left against the container's right edge, with gaps of 6.
    // With three buttons of width 80 and containers 300 wide, Apply starts at 220 from the
    // container's left, Cancel at 134 and OK at 48. The extra 30 keeps the containers wider than
    // the row of buttons.
    int32_t buttons = ZrGetWidgetWidth(ok) + ZrGetWidgetWidth(cancel) + ZrGetWidgetWidth(apply);
    int32_t w = std::max({buttons + 30, ZrGetWidgetWidth(xy), ZrGetWidgetWidth(la)});
    ZrSetWidgetWidth(xy, w);
    ZrSetWidgetWidth(la, w);
    ZrSetWidgetX(apply, ZrGetWidgetRight(xy) - ZrGetWidgetWidth(apply));
    ZrSetWidgetX(cancel, ZrGetWidgetX(apply) - ZrGetWidgetWidth(cancel) - 6);
    ZrSetWidgetX(ok, ZrGetWidgetX(cancel) - ZrGetWidgetWidth(ok) - 6);
}

void ReloadThunk(double x, double y, float, float) { ReloadConnectorDialog(x, y); }

// Creates the window and all its widgets, for the first opening and again for every reload. The
// properties are reset before each widget so that those read for one do not carry over to the
// next. Layout looks the widgets up by name and therefore runs after the last Put, and the control
// and window are sized after Layout has moved their contents.
void Build()
{
    ScriptDialogWindow look;
    look.loadFlags = static_cast<int32_t>(0x80000000u);
    const ScriptDialogFrame frame =
        BeginScriptDialog(kDrawPkg, kPopup, "popup/connect.res", &ReloadThunk, &WindowShown, look);
    ZrWidget window = frame.window, control = frame.control;

    ResetRSWidgetProps();
    ZrWidget xy = CreateRSContainer(kDrawPkg, kPopup, "XYContainer", control, nullptr);
    Put("XYContainer", xy);
    struct Field {
        const char* name;
        const char* setting;
        ZrSettingSelectCB preset;
    };
    for (const Field& f :
         {Field {"XDistField", "XSetting", &XPreset}, Field {"YDistField", "YSetting", &YPreset}}) {
        ResetRSWidgetProps();
        Put(f.name, CreateRSDistField(kDrawPkg, kPopup, f.name, xy, &XYAccepted, nullptr, nullptr));
        ResetRSWidgetProps();
        Put(f.setting, CreateRSSetting(kDrawPkg, kPopup, f.setting, xy, f.preset));
    }
    ResetRSWidgetProps();
    Put("SwapXYButton", CreateRSButton(kDrawPkg, kPopup, "SwapXYButton", xy, &SwapXY));
    ZrAutoSizeContainerDefault(xy);

    ResetRSWidgetProps();
    ZrWidget la = CreateRSContainer(kDrawPkg, kPopup, "LengthAngleContainer", control, nullptr);
    Put("LengthAngleContainer", la);
    ResetRSWidgetProps();
    Put("LengthMessage", CreateRSMessage(kDrawPkg, kPopup, "LengthMessage", la));
    ResetRSWidgetProps();
    Put("LengthDistField", CreateRSDistField(kDrawPkg, kPopup, "LengthDistField", la,
                                             &LengthAngleAccepted, nullptr, nullptr));
    ResetRSWidgetProps();
    Put("LengthSetting", CreateRSSetting(kDrawPkg, kPopup, "LengthSetting", la, &LengthPreset));
    ResetRSWidgetProps();
    Put("AngleMessage", CreateRSMessage(kDrawPkg, kPopup, "AngleMessage", la));
    ResetRSWidgetProps();
    Put("AngleTextField", CreateRSTxtField(kDrawPkg, kPopup, "AngleTextField", la,
                                           &LengthAngleAccepted, nullptr, nullptr));
    ResetRSWidgetProps();
    Put("AngleMessage2", CreateRSMessage(kDrawPkg, kPopup, "AngleMessage2", la));
    ResetRSWidgetProps();
    Put("AngleSetting", CreateRSSetting(kDrawPkg, kPopup, "AngleSetting", la, &AnglePreset));
    ZrAutoSizeContainerDefault(la);

    ResetRSWidgetProps();
    Put("OkButton", CreateRSButton(kDrawPkg, kPopup, "OkButton", control, &PressOk));
    ResetRSWidgetProps();
    Put("CancelButton",
        CreateRSButton(kDrawPkg, kPopup, "CancelButton", control, &ZrAllowPopupClose));
    ResetRSWidgetProps();
    Put("ApplyButton", CreateRSButton(kDrawPkg, kPopup, "ApplyButton", control, &PressApply));

    ClearForthDict();
    Layout();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    // The hooks are global and Build can run many times; without this flag each reload would add
    // another set of them.
    if (!gHooksDone) {
        gHooksDone = true;
        PutSelectedHook(&SelectedHook);
        PutDeselectedHook(&DeselectedHook);
        PutAfterDropHook(&AfterDropHook);
    }
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

// The moving end from the selected snap: an end on a real object stays chosen; an end on an edge
// or on nothing gives way to the other end when that one is connected. Between two edges the
// right end moves, whichever was chosen: giving way there swapped the ends at every refresh.
Snap* MovingEnd(Snapper* obj)
{
    // A selected snap that belongs to another object says nothing about this connector, so it is
    // treated as no selection and the right end is taken.
    Snap* s = GetSelectSnap();
    if (s && s->obj != obj) s = nullptr;
    if (!s) return FindSnap(obj, &zn::right);
    Snapper* at = GetSnapConnect(obj, s);
    if (at && !IsDrawEdge(at)) return s;
    Snap* opposite = GetOppositeSnap(s);
    Snapper* there = opposite ? GetSnapConnect(obj, opposite) : nullptr;
    if (!there) return s;
    // Reached when the chosen end is on an edge or free and the other end is connected. With the
    // left end chosen on an edge and the right one on a real object, the right end is returned.
    // Only when both sit on edges is the right end taken regardless of the choice.
    Snap* end = at && IsDrawEdge(there) ? FindSnap(obj, &zn::right) : opposite;
    if (!end || end == s) return s;
    // The choice is stored as the new selection, so that the marked end, the values shown and the
    // end moved by ApplyXY stay the same one.
    PutSelectSnap(end);
    RedrawInPlace(obj);
    return end;
}

// The presets are named by the distance in whole thousandths: 0.5 looks for a member named 500.
// When there is one it is selected; otherwise the setting is cleared and the exact value is
// written to the field.
void ShowLength(const char* setting, const char* field, double value)
{
    char name[200];
    mSafeSPrintf(name, "%d", RoundToInt(value * 1000));
    ZrWidget s = W(setting);
    if (ZrIsMemberSettingStr(s, name)) {
        ZrSelectSettingStr(s, name);
    } else {
        ZrClearSetting(s);
        ZrSetDistFieldInput(W(field), value);
    }
}

// Takes the distances without direction; MoveConnectorEnd supplies the signs. The group is
// recorded for undo before anything moves, because the object at the moved end is carried along
// with the connector.
void ApplyXY(double x, double y)
{
    Snapper* obj = GetSelectObj();
    if (!IsConnector(obj)) {
        EnableConnectorControls(0);
        return;
    }
    UndoChangeGroup(obj);
    Snap* selected = GetSelectSnap();
    // Without a selected snap on this connector the right end moves, which agrees with the
    // fallback in MovingEnd.
    bool left = selected && selected->obj == obj && GetSnapName(selected) == &zn::left;
    if (const char* refused = MoveConnectorEnd(obj, left ? 1 : 0, x, y)) {
        Notice(refused);
        EnableConnectorControls(0);
        return;
    }
    UpdateConnectorDialog();
    FlushUpdates();
    EndUndoStep();
}

}  // namespace

void OpenConnectorDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

// Builds unconditionally, so that a changed script takes effect, and puts the new window where the
// old one stood.
void ReloadConnectorDialog(int32_t x, int32_t y)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

// The flag is remembered even while the dialog is hidden, but the widgets are then left untouched.
void EnableConnectorControls(int32_t flag)
{
    if (Visible() && flag != gEnabled) ZrEnableChildren(W("Control"), flag);
    gEnabled = flag;
}

// Fills the fields from the selected connector, seen from the fixed end towards the moving one. It
// may change the selected snap through MovingEnd. While the dialog is hidden it does nothing.
void UpdateConnectorDialog()
{
    if (!Visible()) return;
    EnableConnectorControls(1);
    Snapper* obj = GetSelectObj();
    if (!IsConnector(obj)) return;
    Snap* end = MovingEnd(obj);
    if (!end) return;
    double a = obj->rot;
    // The rotation points from the left end to the right one. When the left end moves, the
    // direction from the fixed end is the opposite, so half a turn is added: a rotation of 0
    // becomes pi.
    if (GetSnapName(end) == &zn::left) a = std::fmod(a + kPi, kTwoPi);
    double shown = NegAngle(a) * 180 / kPi;
    double length = GetRealPropOrZero(obj, &zcs::width);
    PointValue d = GetPolarPoint(MakePoint(0, 0), a, length);
    ShowLength("XSetting", "XDistField", std::fabs(d.x));
    ShowLength("YSetting", "YDistField", std::fabs(d.y));
    ShowLength("LengthSetting", "LengthDistField", length);
    char name[200];
    mSafeSPrintf(name, "%d", RoundToInt(shown));
    ZrWidget angles = W("AngleSetting");
    if (ZrIsMemberSettingStr(angles, name)) {
        ZrSelectSettingStr(angles, name);
    } else {
        ZrClearSetting(angles);
        ZrSetTextFieldInput(W("AngleTextField"), name);
    }
    // Cleared after the fields are filled, so that a flag set during the filling does not survive:
    // the fields now show the connector itself and hold no edit.
    gXYEdited = false;
    gLengthAngleEdited = false;
}

// The stored quadrant describes the vector from the left end to the right one. Length 2 at 30
// degrees gives the distances 1.732 and 1 for either end; for the right end the quadrant is 9,
// right and up, while for the left end the angle becomes 210 degrees and the quadrant 6, left and
// down.
PointValue PutConnectorQuadrant(Snapper* obj, int32_t leftEnd, double length, double degrees)
{
    double a = degrees * kPi / 180;
    PointValue v = GetPolarPoint(MakePoint(0, 0), a, length);
    // The quadrant gives the signs of the applied vector, so it follows the angle for either end
    // (the right one when no end is selected).
    if (leftEnd) a = std::fmod(a + kPi, kTwoPi);
    PutProp(obj, &sdp::Quadrant, QuadrantOfDialogAngle(a));
    return MakePoint(std::fabs(v.x), std::fabs(v.y));
}

// Works on the vector from the left end to the right one, whichever end moves. The opposite end
// keeps its place, and the result is the new length, rotation and origin.
const char* MoveConnectorEnd(Snapper* obj, int32_t leftEnd, double x, double y)
{
    Snap* end = FindSnap(obj, leftEnd ? &zn::left : &zn::right);
    if (leftEnd && HasProp(obj, &sdp::Diode) && GetPropOrNil(obj, &sdp::Diode))
        return "ControlDiodeLeftDisallowed";
    // The stretch test runs between the break and the mend. Its answer is kept in a variable so
    // that the mend happens before the refusal returns too. A class without the test counts as
    // stretchable.
    CallObjVoid(obj, kDsStretchBreakObj);
    auto stretchable = ObjSlotOf<intptr_t (*)(Snapper*, Snap*)>(obj, kDsStretchable);
    intptr_t ok = stretchable ? stretchable(obj, end) : 1;
    CallObjInt(obj, kDsStretchMendObj, 0);
    if (!ok) return "RemoveCircularity";
    double width = GetRealPropOrZero(obj, &zcs::width);
    double sx = 1;
    double sy = 1;
    if (HasOwnProp(obj, &sdp::Quadrant)) {
        auto q = static_cast<int32_t>(GetPropOrNil(obj, &sdp::Quadrant));
        if (q & 8) sx = 1;
        if (q & 4) sx = -1;
        if (q & 2) sy = 1;
        if (q & 1) sy = -1;
    } else {
        PointValue d = GetPolarPoint(MakePoint(0, 0), obj->rot, width);
        sx = d.x >= 0 ? 1 : -1;
        sy = d.y >= 0 ? 1 : -1;
    }
    // With x 3, y 4 and quadrant 9 the vector is (3, -4) and the length 5; with quadrant 10 it is
    // (3, 4).
    PointValue v = MakePoint(x * sx, y * sy);
    double length = std::hypot(v.x, v.y);
    double a = GetPointAngle(MakePoint(0, 0), v);
    // The old position has to be read before the width and rotation change, since the neighbour
    // moves by the difference between new and old.
    PointValue e0 = GetSnapGlobalPos(obj, leftEnd ? &zn::left : &zn::right);
    Snapper* neighbour = end ? GetSnapConnect(obj, end) : nullptr;
    PointValue p = obj->p;
    if (leftEnd) {
        PointValue r = GetPolarPoint(obj->p, obj->rot, width);
        // The origin lies at the left end, so moving that end means moving the origin back from
        // the fixed right end. With the origin at (0, 0), rotation 0 and width 2, the right end is
        // at (2, 0); a new length of 3 puts the origin at (-1, 0).
        p = MakePoint(r.x - length * std::cos(a), r.y - length * std::sin(a));
    }
    // Erased while the old size still holds, because the erasing has to cover what is on the
    // screen now.
    EraseSnapper(obj);
    PutRealProp(obj, &zcs::width, length);
    if (auto update = ObjSlotOf<void (*)(Snapper*, PointValue, double)>(obj, kDsUpdatePrototype))
        update(obj, p, a);
    RedrawSnapper(obj, 0);
    PointValue e1 = leftEnd ? p : GetPolarPoint(obj->p, obj->rot, length);
    if (neighbour) {
        // The connection is marked as broken only for the time of the move, so that the
        // neighbour's set is carried without reaching back through the connector, which already
        // has its new place.
        SetConnectsToBroken(obj, neighbour, 1);
        EraseConnectedSet(neighbour);
        MoveConnected(neighbour, MakePoint(e1.x - e0.x, e1.y - e0.y), 0);
        SetConnectsToBroken(obj, neighbour, 0);
    }
    return nullptr;
}

void ApplyConnectorDialog(Snapper* obj)
{
    if (!IsConnector(obj) || !IsFullyAlive(obj)) return;
    // Length and angle win when both pairs were edited. An empty angle text counts as 0 degrees. A
    // refused text returns early, so the edited flags and the Apply button stay as they are and
    // the text can be mended and applied again.
    if (gLengthAngleEdited) {
        double length = ZrDistFieldInput(W("LengthDistField"));
        const char* text = ZrTextFieldInput(W("AngleTextField"));
        double degrees = 0;
        // A text that is no number changes nothing: the notice says why.
        if (text && *text && !ParseDecimal(text, &degrees, 1)) {
            gRefused = true;
            Notice("BadAngle");
            return;
        }
        Snap* selected = GetSelectSnap();
        bool left = selected && selected->obj == obj && GetSnapName(selected) == &zn::left;
        PointValue v = PutConnectorQuadrant(obj, left ? 1 : 0, length, degrees);
        ApplyXY(v.x, v.y);
    } else if (gXYEdited) {
        ApplyXY(ZrDistFieldInput(W("XDistField")), ZrDistFieldInput(W("YDistField")));
    }
    gXYEdited = false;
    gLengthAngleEdited = false;
    EnableApply(0);
}
