// The print-area frame dialog.
#include "std/common/popup/printframe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/print/psprt.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/input/update.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/print.h"
#include "kernel/pkg/pkg.h"
#include "std/common/frame/frame.h"
#include "std/common/frame/framegeom.h"

namespace {

// Edits the scale and printer of the selected print frame and applies them to that frame, its
// group, its room or the whole drawing. A printer picked in the setup dialog is held in gChosen
// and reaches the frames only through TreatFrame, when the dialog is applied.
// ApplyPrintFrameDialog writes the frames, saves the selected frame's values as preferences and
// then refills the dialog from that frame. The selection hooks refill or disable the controls
// while the popup is visible, and closing it drops the held printer.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "PrintOutFrame";

ZRPRINTER* gChosen = nullptr;  // the printer chosen since the dialog was last closed
// Outlasts a rebuild of the window, so a reload does not add the hooks again.
bool gHooksAdded = false;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }
const char* Rs(const char* key) { return GetRs(kPkg, key); }
void Put(ZrWidget widget, const char* name) { ZrPutWidget(kPkg, kPopup, name, widget); }
bool IsShown() { return W("Window") && ZrIsPopupVisible(W("Window")); }

Snapper* SelectedFrame()
{
    Snapper* obj = GetSelectObj();
    return IsPrintOutFrame(obj) ? obj : nullptr;
}

// Frees the held printer and clears the pointer, so that a second call cannot free it twice. It
// also runs when nothing was chosen.
void ForgetChosen()
{
    ZrDeletePrinter(gChosen);
    gChosen = nullptr;
}

// The checks let it run before the buttons exist. The Cancel button's label is set back on each
// call, whichever state is asked for.
void SetApplyEnabled(bool on)
{
    if (W("ApplyButton")) ZrEnableWidget(W("ApplyButton"), on ? 1 : 0);
    if (W("CancelButton")) ZrSetButtonLabel(W("CancelButton"), Rs("Cancel"));
}

// Cancel stays usable in both states, so the dialog can be closed without a frame selected.
void EnableControls(bool on)
{
    if (!W("Control")) return;
    ZrEnableChildren(W("Control"), on ? 1 : 0);
    ZrEnableWidget(W("CancelButton"), 1);
}

// A missing printer or device name shows as empty text. The cut at 199 characters matches the
// limit set on the field in Build.
void ShowPrinterName(const ZRPRINTER* printer)
{
    std::string device = printer && printer->device ? printer->device : "";
    if (device.size() > 199) device.resize(199);
    ZrSetTextFieldInput(W("PrinterText"), device.c_str());
}

// The scale of the selected item, by its name: the free field only for "...".
int32_t DialogScale()
{
    const char* item = ZrGetSettingSelectLabel(W("ScaleSetting"));
    return ReadPrintFrameDialogScale(item, ZrNumericFieldInput(W("ScaleNF")));
}

// With nothing selected the setting counts as "...", the item for a free scale.
const char* DialogSetting()
{
    const char* item = ZrGetSettingSelectLabel(W("ScaleSetting"));
    return item ? item : "...";
}

// Called for each object of the area and passes over those that are no print frames. The undo
// record comes before the first write and the redraw after the last, so the redraw sees the new
// scale, setting and paper together.
void TreatFrame(Snapper* frame)
{
    if (!IsPrintOutFrame(frame)) return;
    RecordApplyUndo(frame);
    if (gChosen) {
        PutPrinterSettings(frame, gChosen);
        double w = 0, h = 0;
        // A paper size that is missing or not positive leaves the frame's measures alone, though
        // the printer settings above are already stored. For paper of 210 by 297 at scale 50 the
        // width becomes 10500 and the height ratio about 1.414.
        if (ZrPrinterPaperSize(gChosen, &w, &h) && w > 0 && h > 0) {
            PutRealProp(frame, &zcs::width, DialogScale() * w);
            PutRealProp(frame, &zcp::FramePaperWidth, w);
            PutRealProp(frame, &zcp::FrameHeightRatio, h / w);
            PutProp(frame, &zcp::ValidPrintOutFramePrinter, 1);
        }
    }
    // The item's name is stored, never its (translated) label.
    PutStrProp(frame, &zcp::FrameScaleSetting, DialogSetting());
    PutRealProp(frame, &zcp::FrameScale, DialogScale());
    RedrawPrintFrame(frame);
}

// Reads the frame's properties and not the dialog, so it must run after the frames have been
// written. Nothing is saved when the selected object is no print frame.
void StorePreferences()
{
    Snapper* frame = SelectedFrame();
    if (!frame) return;
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", GetRealPropOrZero(frame, &zcp::FrameScale));
    PutPrefSTR(kPkg, "FrameScale", scale);
    const char* setting =
        reinterpret_cast<const char*>(GetPropOrNil(frame, &zcp::FrameScaleSetting));
    // A frame without a stored setting saves "20", the first item of the list.
    PutPrefSTR(kPkg, "FrameScaleSetting", setting ? setting : "20");
    if (ZRPRINTER* printer = GetPrinterSettings(frame)) {
        ZrSavePrefPrinter(kPkg, "WindowsPrintOutFramePr", printer);
        // The settings returned by GetPrinterSettings are released by the caller, here as in the
        // other functions that fetch them.
        ZrDeletePrinter(printer);
    } else {
        SavePrefs();
    }
}

// ---- Callbacks ----

void Changed(ZrWidget, const void*) { SetApplyEnabled(true); }
void AreaChosen(ZrWidget, const char*, const char*) { SetApplyEnabled(true); }

int ScaleChosen(ZrWidget, const char*, const char* name)
{
    // The number field accepts typing just for "..."; a missing name locks it as well.
    ZrSetTextFieldReadOnly(W("ScaleNF"), !name || std::strcmp(name, "...") != 0);
    SetApplyEnabled(true);
    return 0;
}

int PressPrinterSetup(ZrWidget)
{
    Snapper* frame = SelectedFrame();
    if (!frame) return 0;
    // The setup dialog starts from the frame's stored printer, not from an earlier choice that was
    // never applied. That choice is dropped before the new one replaces it.
    ZRPRINTER* current = GetPrinterSettings(frame);
    ForgetChosen();
    gChosen = ZrPrinterSetupDialog(W("Window"), current);
    ZrDeletePrinter(current);
    // If the setup dialog gives no printer, the name field becomes empty and TreatFrame leaves the
    // frames' printers as they are.
    ShowPrinterName(gChosen);
    SetApplyEnabled(true);
    return 0;
}

int PressOk(ZrWidget)
{
    // Has to come before ForgetChosen, because TreatFrame still needs the chosen printer.
    ApplyPrintFrameDialog();
    ForgetChosen();
    return 1;
}

int PressCancel(ZrWidget)
{
    ForgetChosen();
    return 1;
}

// Keeps gChosen, so a later Apply writes the same printer again, for instance to a larger area.
int PressApply(ZrWidget)
{
    ApplyPrintFrameDialog();
    return 0;
}

// The main package's print dialog (the standard one when no main package is set).
int PressPrint(ZrWidget)
{
    // Applied first, so that the print dialog opens with the frame as the controls show it.
    ApplyPrintFrameDialog();
    const char* main = GetMainPkgName();
    RunPkgPrintDialog(main && *main ? main : kPkg);
    return 0;
}

void Shown(ZrWidget)
{
    // Enabling the children turns Apply on too, so SetApplyEnabled(false) has to follow it.
    // Without a selected frame the fill changes nothing and the last step disables all but Cancel.
    EnableControls(true);
    FillPrintFrameDialog(0);
    SetApplyEnabled(false);
    if (!SelectedFrame()) EnableControls(false);
}

int Closed(ZrWidget)
{
    ForgetChosen();
    return 1;
}

// Goes through the same enable, fill and disable order as Shown. An object of another kind
// disables the controls but leaves the old values visible.
void AfterSelected(Snapper* obj, Snapper*)
{
    if (!IsShown()) return;
    if (IsPrintOutFrame(obj)) {
        EnableControls(true);
        FillPrintFrameDialog(0);
        SetApplyEnabled(false);
    } else {
        EnableControls(false);
    }
}

void AfterDeselected(Snapper*, Snapper*)
{
    if (IsShown()) EnableControls(false);
}

// ---- Building ----

void Build();

// Rebuilds the window for a reload, then restores its position before showing it.
void Reopen(double x, double y, float, float)
{
    Build();
    ZrSetWidgetPos(W("Window"), x, y);
    ZrPopupShow(W("Window"));
}

void Build()
{
    // Registers the text package once, also when Build runs again.
    if (!GetRSPkgParent("StdCommonPrintOutFrame")) PutRSPkg("StdCommonPrintOutFrame", kPkg);
    PutReloadPopup(kPkg, kPopup, "Window", &Reopen);
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100, Rs("PrintFramePopupLabel"), 1,
                      0, 0, 0, 0, 0, 0, 0, 0, &Shown, &Closed, nullptr, nullptr, nullptr);
    Put(window, "Window");
    ZrWidget control = ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    Put(control, "Control");
    ZrWidget box =
        ZrCreateContainerWidget(control, Rs("PropertiesLabel"), 6, 6, 100, 100, 0, nullptr);
    Put(box, "PrintOutFrameContainer");
    ZrWidget printer =
        ZrCreateTextField(box, 12, 14, 24, "", 0, 1, nullptr, 1, nullptr, nullptr, nullptr);
    // Same length as the cut in ShowPrinterName.
    ZrSetTextFieldMaxChars(printer, 199);
    Put(printer, "PrinterText");
    // Each widget is placed from the measured edge of the one before it, so longer translated
    // labels push the rest along.
    ZrWidget setup = ZrCreateButton(box, ZrGetWidgetRight(printer) + 6, 12, Rs("PrintSetupLabel"),
                                    nullptr, 0, 0, &PressPrinterSetup);
    Put(setup, "PrinterSetupButton");
    const int y = ZrGetWidgetDown(setup) + 17;
    ZrWidget message = ZrCreateFittedMessage(box, 12, y + 4, Rs("PrintFrameScale"), nullptr);
    Put(message, "ScaleMessage");
    ZrWidget setting =
        ZrCreateSetting(box, ZrGetWidgetRight(message) + 3, y, "", 1, 0, 0, 1, &ScaleChosen);
    // Number items use the same string as label and name. For "..." the label is translated while
    // the name stays fixed, as the comparisons elsewhere need.
    for (const char* item : {"20", "50", "100"}) ZrAppendSettingPlain(setting, item, item);
    ZrAppendSettingPlain(setting, Rs("..."), "...");
    // Must follow the last item, since the number field is placed from the right edge of the
    // finished setting.
    ZrLayoutSetting(setting);
    Put(setting, "ScaleSetting");
    ZrWidget scale = ZrCreateNumericField(box, ZrGetWidgetRight(setting) + 6, y + 2, 6, "", 0, 1, 0,
                                          100000, nullptr, &Changed, &Changed, nullptr);
    Put(scale, "ScaleNF");
    ZrAutoSizeContainer(box, 12);
    ZrWidget print = ZrCreateButton(control, 6, ZrGetWidgetDown(box) + 12, Rs("PrintSettings"),
                                    nullptr, 0, 0, &PressPrint);
    Put(print, "PrintButton");
    const int row = ZrGetWidgetDown(print) + 12;
    ZrWidget areaMsg = ZrCreateFittedMessage(control, 6, row + 4, Rs("AreaListLabel"), nullptr);
    Put(areaMsg, "AreaListMsg");
    ZrWidget area =
        ZrCreateDropDownListBox(control, ZrGetWidgetRight(areaMsg) + 6, row, 120, 120, &AreaChosen);
    for (auto [key, name] : {std::pair<const char*, const char*> {"SelectObj", "SelectObj"},
                             {"SelectGroup", "Group"},
                             {"SelectRoom", "Room"},
                             {"SelectAll", "All"}})
        ZrAppendDropDownListBox(area, Rs(key), name);
    ZrSelectDropDownListBoxStr2(area, "SelectObj");
    Put(area, "ApplyToArea");
    int x = ZrGetWidgetRight(area) + 6;
    for (auto [name, key, cb] :
         {std::tuple<const char*, const char*, ZrButtonCB> {"OkButton", "OkButtonLabel", &PressOk},
          {"CancelButton", "Cancel", &PressCancel},
          {"ApplyButton", "Apply", &PressApply}}) {
        // The two flags come from the button's name: one is set for OkButton, the other for
        // CancelButton, and neither for Apply.
        ZrWidget button =
            ZrCreateButton(control, x, row, Rs(key), nullptr, std::strcmp(name, "OkButton") == 0,
                           std::strcmp(name, "CancelButton") == 0, cb);
        Put(button, name);
        x = ZrGetWidgetRight(button) + 6;
    }
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    if (!gHooksAdded) {
        gHooksAdded = true;
        PutSelectedHook(&AfterSelected);
        PutDeselectedHook(&AfterDeselected);
        // A stretched frame's new scale shows at once.
        SetPrintFrameDialogRefill([] {
            // The refill stays installed after the dialog is closed, hence the check. The argument
            // 0 updates the controls without redrawing the frame.
            if (IsShown()) FillPrintFrameDialog(0);
        });
    }
}

}  // namespace

void OpenPrintFrameDialog()
{
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

// Loads the controls from the selected frame and answers 1, or 0 when there is no print frame or
// no window. A nonzero argument also redraws the frame.
int32_t FillPrintFrameDialog(int32_t rebuild)
{
    Snapper* frame = SelectedFrame();
    if (!frame || !W("Window")) return 0;
    const char* setting =
        reinterpret_cast<const char*>(GetPropOrNil(frame, &zcp::FrameScaleSetting));
    // A stored setting that is no item of the list falls back to "...". A stored "50" selects that
    // item and locks the number field; a stored "75" selects "..." and leaves the field open.
    const char* name =
        setting && ZrIsMemberSettingStr(W("ScaleSetting"), setting) ? setting : "...";
    if (!ZrIsSelectedSettingStr(W("ScaleSetting"), name))
        ZrSelectSettingStr(W("ScaleSetting"), name);
    ZrSetTextFieldReadOnly(W("ScaleNF"), std::strcmp(name, "...") != 0);
    // The field shows whole numbers, so a scale of 33.4 appears as 33.
    ZrSetNumericFieldInput(W("ScaleNF"), RoundToInt(GetRealPropOrZero(frame, &zcp::FrameScale)));
    ZRPRINTER* printer = GetPrinterSettings(frame);
    // Shows the frame's stored printer, so a choice not yet applied disappears from the field on a
    // refill.
    ShowPrinterName(printer);
    ZrDeletePrinter(printer);
    if (rebuild) RedrawPrintFrame(frame);
    return 1;
}

void ApplyPrintFrameDialog()
{
    if (!W("Window")) return;
    if (Snapper* selected = GetSelectObj()) {
        // Brackets the writes to all frames of the area into one undo group. The matching
        // EndApplyUndo is reached from every branch below, the notice included.
        BeginApplyUndo();
        const char* area = ZrGetDropDownListBoxSelection2(W("ApplyToArea"));
        // A list without a selection gives null, which is handled like "SelectObj" further down.
        const bool all = area && std::strcmp(area, "All") == 0;
        // Only "All" acts from another object than a frame.
        if (!all && (!SelectedFrame() || IsInDeadpool(selected)))
            ZrDoNoticeRs("ZR", nullptr, "SelectObjError", kNoticeIconInfo, 1, "Continue", "_nil",
                         "_nil");
        else if (!area || std::strcmp(area, "SelectObj") == 0)
            ApplyToSelectObj(&TreatFrame);
        else if (std::strcmp(area, "Group") == 0)
            ApplyToGroup(&TreatFrame);
        else if (std::strcmp(area, "Room") == 0) {
            // Told there is no room; the list goes back to the frame itself.
            const bool inRoom = GetPropOrNil(selected, &zp::Room) != 0;
            ApplyToRoom(&TreatFrame);
            if (!inRoom) ZrSelectDropDownListBoxStr2(W("ApplyToArea"), "SelectObj");
        } else
            ApplyToAll(&TreatFrame);
        EndApplyUndo();
    }
    FlushUpdates();
    InvalidatePrice();
    // The order counts: the preferences come from the frame just written, and the refill then
    // shows its stored values and redraws it. Apply is disabled last, when dialog and frame agree.
    StorePreferences();
    FillPrintFrameDialog(1);
    SetApplyEnabled(false);
}
