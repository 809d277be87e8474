// The Extra dialog: height and radius of the selected lamp, barrel or tree in whole centimetres.
// Modeless; it works on whatever is selected when a field is accepted or a button pressed, and
// follows the selection while it is shown.
#include <cmath>

#include "dravik/pavonex/classes.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/classkit.h"

// Reads the selected object's sizes into two numeric fields and writes them back within the limits
// of its class. PvnOpenExtraDialog builds the window if there is none and shows it; from then on
// the show callback and the selection hooks refill the fields and switch the controls to suit the
// object. Ok and Use both go through Apply, which looks up the limits again. No object pointer is
// kept between calls: the code works from the current selection and from widgets found by name
// through W.
ZR_SOURCE_NAME("dravik/pavonex/extradlg");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr const char kPopup[] = "Extra";
constexpr const char kRsPkg[] = "DravikPavonexExtra";

struct Limits {
    const char* klass;
    int32_t minRadius, maxRadius;  // 0, 0: the class has no radius to set
    int32_t minHeight, maxHeight;
};
// Both ends of a range are allowed, so a barrel may have a radius of 16 or of 24.
const Limits kLimits[] = {
    {"ExtraLamp", 15, 25, 45, 55},
    {"ExtraBarrel", 16, 24, 32, 48},
    {"ExtraXTree", 0, 0, 25, 100},
};

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

// Returns a pointer into kLimits, or null for no object or one of another class. A class that is
// not registered is skipped, and the first entry that fits wins.
const Limits* LimitsOf(const Snapper* obj)
{
    if (!obj) return nullptr;
    for (const Limits& limits : kLimits)
        if (ClassRecord* klass = GetClass(kPkg, limits.klass))
            if (IsInstanceOf(klass, obj)) return &limits;
    return nullptr;
}

int32_t Clamp(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : value > high ? high : value;
}

// Sizes are scaled by 100 and rounded, so a height of 0.48 shows as 48. An object without an entry
// in kLimits, or null, gives 0 in both fields.
void Load(const Snapper* obj)
{
    const bool extra = LimitsOf(obj) != nullptr;
    ZrSetNumericFieldInput(W("RadiusNF"),
                           extra ? RoundToInt(GetRealPropOrZero(obj, &zcp::radius) * 100) : 0);
    ZrSetNumericFieldInput(W("HeightNF"),
                           extra ? RoundToInt(GetRealPropOrZero(obj, &zcs::height) * 100) : 0);
}

void Enable(const Snapper* obj)
{
    const Limits* limits = LimitsOf(obj);
    const int e = limits ? 1 : 0;
    // A maximum of 0 marks a class without a radius: a tree enables the height and the buttons but
    // leaves the radius field and its label off.
    const int r = limits && limits->maxRadius > 0 ? 1 : 0;
    ZrEnableWidget(W("RadiusNF"), r);
    ZrEnableWidget(W("RadiusMSG"), r);
    // CancelButton is not in this list, so the selection has no effect on it.
    for (const char* name : {"HeightNF", "HeightMSG", "UseButton", "OkButton"})
        ZrEnableWidget(W(name), e);
}

void Shown(ZrWidget)
{
    Snapper* obj = GetSelectObj();
    Load(obj);
    Enable(obj);
}

void RadiusChanged(ZrWidget field, const void*)
{
    const Limits* limits = LimitsOf(GetSelectObj());
    if (!limits || limits->maxRadius == 0) {
        Load(nullptr);
        return;
    }
    // For a lamp, 30 typed here becomes 25 and 10 becomes 15.
    ZrSetNumericFieldInput(field,
                           Clamp(ZrNumericFieldInput(field), limits->minRadius, limits->maxRadius));
}

void HeightChanged(ZrWidget field, const void*)
{
    Snapper* obj = GetSelectObj();
    if (!obj) {
        Load(nullptr);
        return;
    }
    // An object of another class leaves the typed value as it stands.
    if (const Limits* limits = LimitsOf(obj))
        ZrSetNumericFieldInput(
            field, Clamp(ZrNumericFieldInput(field), limits->minHeight, limits->maxHeight));
}

// One step of undo for both sizes; the object rebuilt in place and the 3D view made stale.
void Apply(Snapper* obj)
{
    const Limits* limits = LimitsOf(obj);
    if (!limits) return;
    // Both values are read and clamped afresh against the object about to change, so the stored
    // sizes do not depend on the accept callbacks having run.
    int32_t r = ZrNumericFieldInput(W("RadiusNF"));
    int32_t h = Clamp(ZrNumericFieldInput(W("HeightNF")), limits->minHeight, limits->maxHeight);
    if (limits->maxRadius > 0) r = Clamp(r, limits->minRadius, limits->maxRadius);
    // The old state has to be recorded before the lambda writes the new sizes, or undo would have
    // nothing older to return to.
    UndoChangeObj(obj);
    RefreshObj(obj, [&] {
        // Dividing by 100.0 keeps the fraction: 48 gives 0.48, where whole-number division would
        // give 0. ReshapeObj follows both writes so that it works from the new sizes.
        PutRealProp(obj, &zcp::radius, r / 100.0);
        PutRealProp(obj, &zcs::height, h / 100.0);
        ReshapeObj(obj);
    });
    EndUndoStep();
    SetDrawingModified(1);
    Invalidate3DView();
    FlushUpdates();
}

int PressOk(ZrWidget)
{
    Apply(GetSelectObj());
    return 1;
}

// Does the same work as PressOk; the returned 0 in place of 1 is the whole difference.
int PressUse(ZrWidget)
{
    Apply(GetSelectObj());
    return 0;
}

// Nothing is rolled back here: sizes already applied with Use stay in the object.
int PressCancel(ZrWidget) { return 1; }

// W finds no window until Build has run, so the pointer is tested before the visibility.
bool IsShown()
{
    ZrWidget window = W("Window");
    return window && ZrIsPopupVisible(window);
}

// The hook stays installed while the window is hidden, hence the check. Nothing is lost by
// skipping, as Shown reads the selection anew.
void Selected(Snapper* obj, Snapper*)
{
    if (!IsShown()) return;
    Load(obj);
    Enable(obj);
}

void Deselected(Snapper*, Snapper*)
{
    if (!IsShown()) return;
    Load(nullptr);
    Enable(nullptr);
}

// Declared ahead because Build hands on the address of Reopen, and Reopen calls Build.
void Build();

void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

// Registers the widget twice: for the script under its name, and under package and popup, which is
// where W looks. A widget that skips this cannot be enabled or filled by name.
ZrWidget Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
    ResetRSWidgetProps();
    return widget;
}

// A label and its field on one row at y; the field becomes the script's last widget.
ZrWidget Row(ZrWidget control, const char* label, const char* field, int x, int y,
             ZrTextFieldCB accepted)
{
    ZrWidget message =
        Put(label, ZrCreateFittedMessage(control, x, y + 3, GetRs(kRsPkg, label), nullptr));
    ZrWidget number =
        Put(field, ZrCreateNumericField(control, ZrGetWidgetRight(message) + 5, y, -40, nullptr, 0,
                                        0, 0, 256, nullptr, nullptr, accepted, nullptr));
    SetLastRSWidget(number);
    return number;
}

void Build()
{
    ScriptDialogWindow look;
    look.ownerPkg = kPkg;
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/extra.res", &Reopen, &Shown, look);
    ResetRSWidgetProps();
    ZrWidget window = frame.window, control = frame.control;
    const PointValue origin = GetRSPos(kPkg, kPopup, "ExtraPropsList");
    const int x0 = static_cast<int>(origin.x), y0 = static_cast<int>(origin.y);
    ZrWidget radius = Row(control, "RadiusMSG", "RadiusNF", x0, y0, &RadiusChanged);
    ZrWidget height =
        Row(control, "HeightMSG", "HeightNF", x0, ZrGetWidgetDown(radius) + 4, &HeightChanged);
    // Label widths depend on their texts, so both fields line up after the wider one: labels
    // ending at 60 and 48 put both fields at 62.
    int32_t column = 0;
    for (const char* label : {"RadiusMSG", "HeightMSG"})
        if (ZrGetWidgetRight(W(label)) > column) column = ZrGetWidgetRight(W(label));
    ZrSetWidgetX(radius, column + 2);
    ZrSetWidgetX(height, column + 2);
    ZrWidget ok = Put("OkButton", CreateRSButton(kPkg, kPopup, "OkButton", control, &PressOk));
    ZrWidget cancel =
        Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &PressCancel));
    ZrWidget use = Put("UseButton", CreateRSButton(kPkg, kPopup, "UseButton", control, &PressUse));
    ClearForthDict();
    // The places are chained, so Cancel must be set beside Ok before Use is set beside Cancel.
    ZrSetWidgetPos(cancel, ZrGetWidgetX(ok) + ZrGetWidgetWidth(ok) + 6, ZrGetWidgetY(ok));
    ZrSetWidgetPos(use, ZrGetWidgetX(cancel) + ZrGetWidgetWidth(cancel) + 6, ZrGetWidgetY(cancel));
    PutSelectedHook(&Selected);
    PutDeselectedHook(&Deselected);
    // Sizing waits until rows and buttons have their final places, and the inner control is fitted
    // before the window around it.
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

}  // namespace

void PvnOpenExtraDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}
