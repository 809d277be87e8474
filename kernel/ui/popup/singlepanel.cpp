// The single-page control panel.
#include "kernel/ui/popup/singlepanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/tooltip.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/lang.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/basic/units.h"
#include "kernel/common/cfgtables.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/core/ui/uiflags.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/popup/controlpanel/controlpanel.h"
#include "kernel/ui/popup/controlpanel/prefs.h"
#include "kernel/ui/popup/controlpanel/tabs.h"

// Builds the one-page control panel, fills it from the preferences and writes them back on OK or
// Apply. Edits only enable the Apply button; ApplySingleControlPanel then reads the widgets,
// stores what they hold and asks for a reload when language, unit or user level changed. That
// reload can rebuild this very panel through Reopen, so two flags tell whether it comes back and
// where it stands. Functions the panel cannot reach itself, such as auto-save and redrawing, come
// through ControlPanelHooks, whose members are tested before use. Widgets are looked up by name
// each time instead of being held across a rebuild.
ZR_SOURCE_NAME("kernel/ui/popup/singlepanel");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "ControlPanel";

// Raised by ApplySingleControlPanel and passed by address to ReloadForChangedPrefs, which can
// therefore change them. A new language or unit raises its own flag and this one; a new user level
// raises this one alone.
int gReloadDue = 0;
int gLanguageChanged = 0;
int gUnitChanged = 0;
// Set while OK applies: a rebuild then does not bring back the panel that OK closes.
bool gConfirming = false;
// Set while the panel stands where it stood before a rebuild: only a new opening centres it.
bool gKeepPlace = false;

// Null for a widget that was not built, such as "UserLevelCheckBox" while user levels are
// inactive; callers allow for that where it can happen.
ZrWidget Find(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

// A switch is a check box group with the single member "1". A missing switch reads as off.
int32_t IsOn(const char* name)
{
    ZrWidget box = Find(name);
    return box && ZrGetNonXCheckBoxWidget(box, "1") ? 1 : 0;
}

void SetOn(const char* name, int32_t on)
{
    if (ZrWidget box = Find(name)) ZrSetNonXCheckBoxWidget2(box, "1", on ? 1 : 0, 0);
}

void Changed(ZrWidget, const char*, const char*) { EnableSingleControlPanelApply(1); }
void FieldChanged(ZrWidget, const void*) { EnableSingleControlPanelApply(1); }

void LanguageChosen(ZrWidget, const char*, const char* name)
{
    // Refilling the lists can report selections nobody made; those must neither move the unit nor
    // enable Apply.
    if (IsRefillingLanguageLists() || !name) return;
    ZrWidget units = Find("DistUnitDropList");
    const char* shown = ZrGetDropDownListBoxSelection2(units);
    // The unit list follows the language to the unit stored for it, falling back to the unit now
    // shown, or to "m" if none is. Nothing is stored until Apply.
    ZrSelectDropDownListBoxStr2(units, StoredDistUnitName(name, shown ? shown : "m"));
    EnableSingleControlPanelApply(1);
}

void UnitChosen(ZrWidget, const char*, const char*)
{
    if (!IsRefillingLanguageLists()) EnableSingleControlPanelApply(1);
}

void AutoSaveToggled(ZrWidget, const char*, const char*)
{
    // The minutes can be edited only while auto-save is ticked; Refresh sets the same rule when
    // the panel is filled.
    ZrEnableWidget(Find("AutoSaveTimeNF"), IsOn("AutoSaveOnOffCheck"));
    EnableSingleControlPanelApply(1);
}

int PressClearPrinters(ZrWidget)
{
    // Takes effect at once, without waiting for Apply, and Cancel does not bring the printers
    // back. The result 0 keeps the panel open.
    ClearPrinterPrefs();
    const ControlPanelHooks& hooks = GetControlPanelHooks();
    if (hooks.ClearPrintOutFramePrinters) hooks.ClearPrintOutFramePrinters();
    return 0;
}

int PressOk(ZrWidget)
{
    // Applying may reload the user interface and so call Reopen while this handler still runs. The
    // flag makes Reopen return early, and the destructor clears it however the function is left.
    // PressApply sets no such flag, so there the panel comes back.
    struct Confirming {
        Confirming() { gConfirming = true; }
        ~Confirming() { gConfirming = false; }
    } confirming;
    ApplySingleControlPanel();
    return 1;
}

int PressApply(ZrWidget)
{
    ApplySingleControlPanel();
    return 0;
}

int HaveAutoSave()
{
    // Auto-save counts as present only with all three hooks, so callers may use them untested
    // after this answers yes. GetAutoSaveMinutes is not among them and is tested separately.
    const ControlPanelHooks& hooks = GetControlPanelHooks();
    return hooks.IsAutoSaveActive && hooks.StartAutoSave && hooks.StopAutoSave;
}

void Refresh(ZrWidget)
{
    const ControlPanelHooks& hooks = GetControlPanelHooks();
    SetOn("PriceCountCheck", IsPriceCounted());
    SetOn("AutoHideCheck", GetAutoHideToolbox());
    char size[32];
    // The members are named with two decimals, so 0.5 is looked up as "0.50". A size that is not
    // on offer shows as "1.00".
    snprintf(size, sizeof size, "%.2f", GetCommonSnapSize());
    ZrWidget snap = Find("SnapSizeCheckBox");
    ZrSelectCheckBoxWidget2(snap, ZrIsMemberCheckBoxWidget(snap, size) ? size : "1.00", 0);
    if (const char* name = ZrToolTipSizeName())
        if (*name) ZrSelectCheckBoxWidget2(Find("ToolTipFontSzCheckBox"), name, 0);
    if (const char* name = ZrToolTipSpeedName())
        if (*name) ZrSelectCheckBoxWidget2(Find("ToolTipSpeedCheckBox"), name, 0);
    // The order of the test matters: the hook may be null and is called only when HaveAutoSave is
    // true.
    SetOn("AutoSaveOnOffCheck", HaveAutoSave() && hooks.IsAutoSaveActive());
    ZrSetNumericFieldInput(Find("AutoSaveTimeNF"),
                           hooks.GetAutoSaveMinutes ? hooks.GetAutoSaveMinutes() : 10);
    ZrEnableWidget(Find("AutoSaveOnOffCheck"), HaveAutoSave());
    // Comes after the switch has been set, since it reads the switch back.
    ZrEnableWidget(Find("AutoSaveTimeNF"), IsOn("AutoSaveOnOffCheck"));
    // Drawings are always compressed: the switch shows it and cannot be changed.
    SetOn("CompressionCheckBox", 1);
    ZrEnableWidget(Find("CompressionCheckBox"), 0);
    if (ZrWidget levels = Find("UserLevelCheckBox")) {
        // Level 2 is "Beginner", 4 is "Advanced" and anything else shows as "Normal";
        // ApplySingleControlPanel maps the names back, with 3 for "Normal".
        const int32_t level = GetUserLevel();
        ZrSelectCheckBoxWidget2(levels,
                                level == 2   ? "Beginner"
                                : level == 4 ? "Advanced"
                                             : "Normal",
                                0);
    }
    UpdateCountPriceCheckBoxes();
    RefillLanguageLists();
    // Placed after the filling, because selections made above may have run the change callbacks
    // and enabled Apply.
    EnableSingleControlPanelApply(0);
    // The panel opens over the middle of the main window.
    if (!gKeepPlace) ZrCentrePopupOnOwner(Find("Window"));
}

void LayOut()
{
    ZrWidget control = Find("Control");
    ZrWidget misc = Find("MiscContainer");
    ZrWidget autoSave = Find("AutoSaveContainer");
    if (!control || !misc || !autoSave) return;
    // The groups of the misc container stand below each other.
    int32_t y = 18;
    // Each box starts 6 below the lower edge of the one before: an edge at 38 puts the next at 44.
    // A box that was not built is passed over and leaves no gap.
    for (const char* name :
         {"PriceCountCheck", "AutoHideCheck", "SnapSizeCheckBox", "ToolTipFontSzCheckBox",
          "ToolTipSpeedCheckBox", "UserLevelCheckBox"}) {
        if (ZrWidget w = Find(name)) {
            ZrSetWidgetPos(w, 10, y);
            y = ZrGetWidgetDown(w) + 6;
        }
    }
    // Each container is sized after its contents are placed and before its lower edge is read,
    // because everything further down is stacked on those edges.
    ZrAutoSizeWidget(misc, 6);
    ZrWidget check = Find("AutoSaveOnOffCheck");
    ZrWidget minutes = Find("AutoSaveTimeNF");
    // Centres the field on the tick box. With the box at y 20 and 20 high and a field 26 high, the
    // field goes to 20 + (20 - 26) / 2 = 17.
    ZrSetWidgetPos(minutes, ZrGetWidgetRight(check) + 6,
                   ZrGetWidgetY(check) +
                       (ZrGetWidgetHeight(check) - ZrGetWidgetHeight(minutes)) / 2);
    ZrAutoSizeWidget(autoSave, 6);
    ZrSetWidgetY(autoSave, ZrGetWidgetDown(misc) + 8);
    // Both containers take the width of the wider one so that their edges line up.
    const int32_t wide = std::max(ZrGetWidgetWidth(misc), ZrGetWidgetWidth(autoSave));
    ZrSetWidgetWidth(misc, wide);
    ZrSetWidgetWidth(autoSave, wide);
    ZrSetWidgetY(Find("ClearPrMsg"), ZrGetWidgetDown(autoSave) + 8);
    ZrSetWidgetY(Find("ClearPrButton"), ZrGetWidgetDown(Find("ClearPrMsg")) + 4);
    const int32_t buttons = ZrGetWidgetDown(Find("ClearPrButton")) + 12;
    // Only the height is set here; PlaceButtons sets the horizontal places once the width of
    // "Control" is known.
    for (const char* name : {"OkButton1", "CancelButton", "ApplyButton"})
        ZrSetWidgetY(Find(name), buttons);
}

void PlaceButtons()
{
    ZrWidget control = Find("Control");
    ZrWidget apply = Find("ApplyButton");
    ZrWidget cancel = Find("CancelButton");
    ZrWidget ok = Find("OkButton1");
    // Works from the right edge leftwards with gaps of 6, so each button must be placed before the
    // one to its left.
    ZrSetWidgetX(apply, ZrGetWidgetWidth(control) - 6 - ZrGetWidgetWidth(apply));
    ZrSetWidgetX(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel));
    ZrSetWidgetX(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok));
    // The right edges of the misc container and the snap sizes line up.
    ZrWidget misc = Find("MiscContainer");
    ZrWidget snap = Find("SnapSizeCheckBox");
    // A container 300 wide with the box at x 10 gives a width of 284, which ends 6 short of the
    // container's edge.
    if (misc && snap) ZrSetWidgetWidth(snap, ZrGetWidgetWidth(misc) - 6 - ZrGetWidgetX(snap));
}

// Declared early because Reopen calls Build and Build hands Reopen to the dialog.
void Build();

void Reopen(double x, double y, float, float)
{
    if (gConfirming) return;
    // Set before Build, which runs Refresh and would otherwise centre the window. It stays set
    // until ShowSingleControlPanel clears it.
    gKeepPlace = true;
    Build();
    ZrWidget window = Find("Window");
    ZrPopupShow(window);
    // Where it stood before the rebuild, not where a new opening puts it.
    ZrSetWidgetPos(window, x, y);
}

void Build()
{
    // Loaded before the dialog and its widgets are made, as they take their texts while being
    // built.
    LoadControlPanelTexts();
    // Its texts climb to the bare keys only.
    ScriptDialogWindow look;
    look.place = kScriptInKernel;
    look.textParent = "";
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup/control.res", &Reopen, &Refresh, look);
    ZrWidget window = frame.window, control = frame.control;
    struct Step {
        const char* name;
        const char* parent;
        ZrWidget (*make)(const char* name, ZrWidget parent);
    };
    // Rows are worked through from top to bottom and each parent is found by name, so a container
    // must stand above the rows that go into it. The lambdas capture nothing, which lets them
    // convert to plain function pointers.
    const Step steps[] = {
        {"LanguageDropList", "Control",
         [](const char* n, ZrWidget p) {
             return CreateRSDropDownListBox(kPkg, kPopup, n, p, &LanguageChosen);
         }},
        {"DistUnitDropList", "Control",
         [](const char* n, ZrWidget p) {
             return CreateRSDropDownListBox(kPkg, kPopup, n, p, &UnitChosen);
         }},
        {"MiscContainer", "Control",
         [](const char* n, ZrWidget p) { return CreateRSContainer(kPkg, kPopup, n, p, nullptr); }},
        {"PriceCountCheck", "MiscContainer",
         [](const char* n, ZrWidget p) { return CreateRSCheckBox(kPkg, kPopup, n, p, &Changed); }},
        {"AutoHideCheck", "MiscContainer",
         [](const char* n, ZrWidget p) { return CreateRSCheckBox(kPkg, kPopup, n, p, &Changed); }},
        {"SnapSizeCheckBox", "MiscContainer",
         [](const char* n, ZrWidget p) { return CreateRSCheckBox(kPkg, kPopup, n, p, &Changed); }},
        {"ToolTipFontSzCheckBox", "MiscContainer",
         [](const char* n, ZrWidget p) { return CreateRSCheckBox(kPkg, kPopup, n, p, &Changed); }},
        {"ToolTipSpeedCheckBox", "MiscContainer",
         [](const char* n, ZrWidget p) { return CreateRSCheckBox(kPkg, kPopup, n, p, &Changed); }},
        {"UserLevelCheckBox", "MiscContainer",
         [](const char* n, ZrWidget p) {
             // A null result means the widget is left out: the loop below does not register it,
             // and Refresh, LayOut and ApplySingleControlPanel each test for it.
             return IsUserLevelActive() ? CreateRSCheckBox(kPkg, kPopup, n, p, &Changed) : nullptr;
         }},
        {"AutoSaveContainer", "Control",
         [](const char* n, ZrWidget p) { return CreateRSContainer(kPkg, kPopup, n, p, nullptr); }},
        {"AutoSaveOnOffCheck", "AutoSaveContainer",
         [](const char* n, ZrWidget p) {
             return CreateRSCheckBox(kPkg, kPopup, n, p, &AutoSaveToggled);
         }},
        {"AutoSaveTimeNF", "AutoSaveContainer",
         [](const char* n, ZrWidget p) {
             return CreateRSNumField(kPkg, kPopup, n, p, &FieldChanged, nullptr, nullptr);
         }},
        {"CompressionCheckBox", "AutoSaveContainer",
         [](const char* n, ZrWidget p) { return CreateRSCheckBox(kPkg, kPopup, n, p, &Changed); }},
        {"ClearPrMsg", "Control",
         [](const char* n, ZrWidget p) { return CreateRSMessage(kPkg, kPopup, n, p); }},
        {"ClearPrButton", "Control",
         [](const char* n, ZrWidget p) {
             return CreateRSButton(kPkg, kPopup, n, p, &PressClearPrinters);
         }},
        {"OkButton1", "Control",
         [](const char* n, ZrWidget p) { return CreateRSButton(kPkg, kPopup, n, p, &PressOk); }},
        {"CancelButton", "Control",
         [](const char* n, ZrWidget p) {
             return CreateRSButton(kPkg, kPopup, n, p, &ZrAllowPopupClose);
         }},
        {"ApplyButton", "Control",
         [](const char* n, ZrWidget p) { return CreateRSButton(kPkg, kPopup, n, p, &PressApply); }},
    };
    for (const Step& step : steps) {
        // Done before every creation so that properties set for one widget do not carry over to
        // the next.
        ResetRSWidgetProps();
        if (ZrWidget widget = step.make(step.name, Find(step.parent))) Put(step.name, widget);
    }
    ClearForthDict();

    ApplyCommonPrefs();
    LayOut();
    // Called directly so that the lists and boxes are filled before "Control" and the window are
    // measured; showing the popup runs it again.
    Refresh(window);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
    // Must follow the sizing of "Control", whose width fixes the right edge of the buttons.
    PlaceButtons();
    OfferMainPkgLanguages();
    // Disables Apply once more, after the language list has been changed by the call above.
    EnableSingleControlPanelApply(0);
}

}  // namespace

void ShowSingleControlPanel()
{
    // Cleared before Build and before the show, since Refresh reads it in both.
    gKeepPlace = false;
    if (!Find("Window")) Build();
    ZrPopupShow(Find("Window"));
}

void EnableSingleControlPanelApply(int32_t flag)
{
    ZrWidget apply = Find("ApplyButton");
    // Both sides are brought to 0 or 1 before they are compared, so any nonzero flag counts as on
    // and a button already in the wanted state is not touched. Without a button nothing happens.
    if (apply && (ZrIsWidgetEnabled(apply) ? 1 : 0) != (flag ? 1 : 0))
        ZrEnableWidget(apply, flag ? 1 : 0);
}

void ApplySingleControlPanel()
{
    const ControlPanelHooks& hooks = GetControlPanelHooks();
    // Paired with ZrPopCursor near the end; a return added between the two would leave the cursor
    // pushed.
    ZrPushCursor(static_cast<CursorKind>(2));
    SetCountPrice(IsOn("PriceCountCheck"));
    ApplyToolboxAutoHide(IsOn("AutoHideCheck"));
    double size = 0;
    const char* snap = ZrCheckBoxWidgetSelected2(Find("SnapSizeCheckBox"));
    // The member's name is read back as a number, "0.50" as 0.5. With no choice, or text that is
    // no number, the snap size stays and nothing is regridded.
    if (snap && sscanf(snap, "%lg", &size) == 1) {
        SetCommonSnapSize(size);
        if (hooks.RegridWindowObjects) hooks.RegridWindowObjects();
        if (hooks.RefreshWindow) hooks.RefreshWindow();
    }
    if (const char* name = ZrCheckBoxWidgetSelected2(Find("ToolTipFontSzCheckBox")))
        ZrSetToolTipSize(name);
    if (const char* name = ZrCheckBoxWidgetSelected2(Find("ToolTipSpeedCheckBox")))
        ZrSetToolTipSpeed(name);
    if (ZrWidget levels = Find("UserLevelCheckBox")) {
        const char* level = ZrCheckBoxWidgetSelected2(levels);
        const int32_t wanted = level && strcmp(level, "Beginner") == 0   ? 2
                               : level && strcmp(level, "Advanced") == 0 ? 4
                                                                         : 3;
        // Only a level other than the one in effect is stored: an unset preference means
        // "Normal", and taking the shown "Normal" for a change would rebuild the whole user
        // interface on every OK.
        if (wanted != GetUserLevelPref() && SetUserLevel(wanted)) gReloadDue = 1;
    }
    const char* language = ZrGetDropDownListBoxSelection2(Find("LanguageDropList"));
    // Only a language other than the current one is applied, since a change costs a full reload.
    if (language && strcmp(language, GetRsLanguage()) != 0) {
        SetRsLanguage(language);
        LoadLanguageSettings(language);
        gLanguageChanged = gReloadDue = 1;
    }
    const char* unit = ZrGetDropDownListBoxSelection2(Find("DistUnitDropList"));
    // Compared after the language block, so that the test is against the unit in force once the
    // new language's settings are loaded.
    if (unit && strcmp(unit, DistUnitName(GetDistUnit())) != 0) {
        SetDistUnit(DistUnitKind(unit));
        gUnitChanged = gReloadDue = 1;
    }
    if (HaveAutoSave()) {
        const int32_t on = IsOn("AutoSaveOnOffCheck");
        const int32_t minutes = ZrNumericFieldInput(Find("AutoSaveTimeNF"));
        const int32_t active = hooks.IsAutoSaveActive() ? 1 : 0;
        // Without the hook the field's own value stands in, so the minutes never count as changed
        // and only the switch decides.
        const int32_t current = hooks.GetAutoSaveMinutes ? hooks.GetAutoSaveMinutes() : minutes;
        // Running at 10 minutes with 5 entered, auto-save is stopped and started again at 5; with
        // 10 entered it runs on undisturbed. While it is off and stays off, the minutes are
        // ignored.
        if (on != active || (on && minutes != current)) {
            if (active) hooks.StopAutoSave();
            if (on) hooks.StartAutoSave(minutes);
        }
    }
    SaveCommonPrefs();
    // Comes after every widget has been read and the preferences saved, because the reload may
    // replace the panel. The last call below finds the Apply button by name again.
    ReloadForChangedPrefs(&gReloadDue, &gLanguageChanged, &gUnitChanged);
    if (hooks.FlushUpdates) hooks.FlushUpdates();
    ZrPopCursor();
    EnableSingleControlPanelApply(0);
}

void OpenControlPanel()
{
    // A nonzero preference selects this one-page panel; otherwise the tabbed one opens.
    if (GetPrefINT(kPkg, "UseOldControlPanel"))
        ShowSingleControlPanel();
    else
        ShowTabbedControlPanel();
}
