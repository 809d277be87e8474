// The shared parts of the picture objects' set-up dialogs.
#include "std/common/background/dlgkit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/setting.h"
#include "kernel/arch/win32/sysdep/widget/textfield.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/decimal.h"
#include "kernel/basic/error.h"
#include "kernel/basic/file.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/pref.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/ui/filelocation.h"

// Builds, lays out and runs the set-up dialogs of the picture objects from widgets registered by
// popup and name. A dialog is built from the window down: BuildPictureWindow makes the control
// area that the other Build functions look up as their parent, then the LayOut functions place the
// file row, the value rows and the bottom row in that order, since each measures what the one
// before it has placed. A press or an edit arrives with just its widget, so PopupOf finds the
// dialog it belongs to and the callbacks stored for that dialog are run. OK and Apply pass through
// the ready check before the apply goes to the chosen area.
ZR_SOURCE_NAME("std/common/background/dlgkit");

namespace {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kCustom = "...";

// The preset texts serve as labels, as names in the setting and, through atof, as numbers, so they
// must stay plain digits. The counts in the rows below must match these arrays.
const char* const kScaleItems[] = {"20", "25", "50", "100"};
const char* const kDpiItems[] = {"100", "150", "300", "600", "1200"};
const char* const kZoomItems[] = {"10", "25", "50", "100", "200"};

const char* Rs(const char* key) { return GetRs(kPkg, key); }

// Each dialog's callbacks, by popup: the widgets' callbacks know only their widget.
std::map<std::string, PictureDialogCallbacks>& Callbacks()
{
    // A function-local static is built at its first use, so no order of initialisation between
    // source files matters.
    static std::map<std::string, PictureDialogCallbacks> callbacks;
    return callbacks;
}

// The popup whose registry holds the widget.
std::string PopupOf(ZrWidget widget)
{
    // The widget is compared with what the registry holds under the known names, dialog by dialog.
    // A widget under a name missing from these two lists is not found, so a new control whose
    // callback goes through PopupOf needs its name added here.
    for (const auto& [popup, callbacks] : Callbacks())
        for (const char* name : {"PathTF", "BrowseButton", "AreaListDropDown", "OKButton",
                                 "CancelButton", "ApplyButton"})
            if (PictureWidget(popup.c_str(), name) == widget) return popup;
    for (const auto& [popup, callbacks] : Callbacks())
        for (const PictureValueRow* row : {&kScaleRow, &kDpiRow, &kZoomRow})
            if (PictureWidget(popup.c_str(), row->setting) == widget ||
                PictureWidget(popup.c_str(), row->field) == widget)
                return popup;
    return "";
}

void Changed(ZrWidget widget)
{
    // A widget of no known dialog, or a dialog without a changed callback, is passed over
    // silently.
    auto found = Callbacks().find(PopupOf(widget));
    if (found != Callbacks().end() && found->second.changed) found->second.changed();
}

void Typed(ZrWidget field, const void*) { Changed(field); }
void AreaChosen(ZrWidget list, const char*, const char*) { Changed(list); }

int SettingChosen(ZrWidget setting, const char*, const char*)
{
    const std::string popup = PopupOf(setting);
    // The field is shown or hidden before the changed callback runs, so that the callback finds
    // the row in its new state.
    for (const PictureValueRow* row : {&kScaleRow, &kDpiRow, &kZoomRow})
        if (PictureWidget(popup.c_str(), row->setting) == setting)
            ShowPictureRowField(popup.c_str(), *row);
    Changed(setting);
    return 0;
}

int PressBrowse(ZrWidget button)
{
    auto found = Callbacks().find(PopupOf(button));
    if (found != Callbacks().end() && found->second.browse) found->second.browse();
    return 0;
}

// The result tells the popup whether to close: OK passes 1 and Apply 0. A dialog without an apply
// callback does nothing but still closes on OK, while a failed ready check returns 0 for both.
int PressApplyOrOk(ZrWidget button, int close)
{
    const std::string popup = PopupOf(button);
    auto found = Callbacks().find(popup);
    if (found == Callbacks().end() || !found->second.apply) return close;
    // A refused path keeps the dialog open with its values, to be put right.
    if (found->second.ready && !found->second.ready()) return 0;
    // The ready check has passed by now, so a refused path starts no undo step.
    ApplyPictureDialog(popup.c_str(), found->second.apply);
    return close;
}

int PressOk(ZrWidget button) { return PressApplyOrOk(button, 1); }
int PressApply(ZrWidget button) { return PressApplyOrOk(button, 0); }

int Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }

// A window that goes (a reload of the user interface) leaves the registry, so that the next
// opening builds the dialog anew.
void Destroyed(ZrWidget window)
{
    // Just the "Window" entry is removed. The callbacks stay in their map and are replaced when
    // BuildPictureFileRow runs again for the same popup.
    for (const auto& [popup, callbacks] : Callbacks())
        if (PictureWidget(popup.c_str(), "Window") == window)
            ZrRemoveWidget(kPkg, popup.c_str(), "Window");
}

}  // namespace

// The last number is the length of the item array; a larger one would read past its end, a smaller
// one would hide presets.
const PictureValueRow kScaleRow = {
    "ScaleMessage", "DrawingScaleLabel", "ScaleSetting", "ScaleTFLabel", "ScaleTF", kScaleItems, 4};
const PictureValueRow kDpiRow = {"DpiMessage", "Dpi", "DpiSetting", "DpiTFLabel", "DpiTF",
                                 kDpiItems,    5};
const PictureValueRow kZoomRow = {"ImageZoomMessage",
                                  "ImageZoomLabel",
                                  "ImageZoomSetting",
                                  "ImageZoomTFLabel",
                                  "ImageZoomTF",
                                  kZoomItems,
                                  5};

ZrWidget PictureWidget(const char* popup, const char* name)
{
    return ZrGetWidgetExact(kPkg, popup, name);
}

void PutPictureWidget(const char* popup, const char* name, ZrWidget widget)
{
    ZrPutWidget(kPkg, popup, name, widget);
}

// ---- Values ----

std::string FormatPictureValue(double value)
{
    // The loop looks for the fewest decimals at which the value, shifted by that power of ten, is
    // within 1e-6 of a whole number. For 33.5 the first try compares 33.5 with 34 and fails, the
    // second finds 335 whole, so one decimal is shown. The limit of 10 ends the search for values
    // such as 1/3.
    char text[64];
    int decimals = 0;
    while (decimals < 10 && std::fabs(value * std::pow(10.0, decimals) -
                                      std::round(value * std::pow(10.0, decimals))) > 1e-6)
        decimals++;
    FormatGroupedNumber(text, sizeof text, value, decimals, GetDecimalChar(), 0);
    return text;
}

double ReadPictureValue(const char* popup, const PictureValueRow& row)
{
    // A selected preset is read from its label; "..." or no selection at all leads to the typed
    // field.
    const char* item = ZrGetSettingSelectLabel(PictureWidget(popup, row.setting));
    double value = 0;
    if (item && *item && std::strcmp(item, kCustom) != 0) {
        value = std::atof(item);
    } else {
        const char* typed = ZrTextFieldInput(PictureWidget(popup, row.field));
        // Unreadable text becomes 0 here and so 1 in the return below.
        if (!typed || !ParseDecimal(typed, &value, 1)) value = 0;
    }
    // The result is at least 1 up to the tolerance: 0.5, -3 and the 0 of an unreadable text all
    // give 1, while 0.99999999999 counts as 1 already and is returned as it is.
    return value < 1 && std::fabs(value - 1) >= 1e-10 ? 1 : value;
}

// A value of 50 selects the preset "50"; 33.5 matches none, so "..." is selected and the field
// gets the formatted number.
void ShowPictureValue(const char* popup, const PictureValueRow& row, double value)
{
    for (int i = 0; i < row.count; i++)
        if (std::fabs(std::atof(row.items[i]) - value) < 1e-10) {
            // The item's own text is handed on, not the formatted value, so that the exact
            // comparison in ShowPictureText is sure to find it.
            ShowPictureText(popup, row, row.items[i]);
            return;
        }
    ZrSelectSettingStr(PictureWidget(popup, row.setting), kCustom);
    ZrSetTextFieldInput(PictureWidget(popup, row.field), FormatPictureValue(value).c_str());
    ShowPictureRowField(popup, row);
}

// The texts are compared letter by letter, so "50.0" is no preset and goes into the field. For a
// preset the field keeps its former text, which ReadPictureValue does not look at while a preset
// is selected.
void ShowPictureText(const char* popup, const PictureValueRow& row, const char* text)
{
    const bool preset = std::any_of(row.items, row.items + row.count,
                                    [&](const char* item) { return std::strcmp(item, text) == 0; });
    ZrSelectSettingStr(PictureWidget(popup, row.setting), preset ? text : kCustom);
    if (!preset) ZrSetTextFieldInput(PictureWidget(popup, row.field), text);
    ShowPictureRowField(popup, row);
}

// The state is read from the setting, so the selection must be made before this is called.
void ShowPictureRowField(const char* popup, const PictureValueRow& row)
{
    ZrWidget field = PictureWidget(popup, row.field);
    const bool custom = ZrIsSelectedSettingStr(PictureWidget(popup, row.setting), kCustom) != 0;
    ZrEnableWidget(field, custom ? 1 : 0);
    if (custom)
        ZrShowWidget(field);
    else
        ZrHideWidget(field);
}

// Enabling takes in the field whatever the setting shows; ShowPictureRowField called afterwards
// ties it to "..." again.
void EnablePictureRow(const char* popup, const PictureValueRow& row, bool on)
{
    for (const char* name : {row.message, row.setting, row.field})
        ZrEnableWidget(PictureWidget(popup, name), on ? 1 : 0);
}

// ---- Building ----

ZrWidget BuildPictureWindow(const char* popup, const char* titleKey, void (*shown)(ZrWidget))
{
    // The position and the size of 100 by 100 are provisional; LayOutPictureBottom fits the popup
    // once its contents are placed.
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100, Rs(titleKey), 1, 0, 0, 0, 0, 0,
                      0, 0, 0, shown, nullptr, &Destroyed, nullptr, nullptr);
    PutPictureWidget(popup, "Window", window);
    // "Control" must be registered before the other Build functions run, because they fetch it by
    // name as their parent.
    PutPictureWidget(popup, "Control",
                     ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr));
    return window;
}

void BuildPictureFileRow(const char* popup, int chars, bool readOnly,
                         const PictureDialogCallbacks& callbacks)
{
    // This is where a dialog's callbacks are stored, by copy. A dialog without a file row would
    // therefore get no callbacks at all, whatever it passes to BuildPictureButtons.
    Callbacks()[popup] = callbacks;
    ZrWidget control = PictureWidget(popup, "Control");
    ZrWidget box = ZrCreateContainerWidget(control, Rs("File"), 10, 10, 80, 100, 0, nullptr);
    PutPictureWidget(popup, "PathContainer", box);
    PutPictureWidget(popup, "PathTFLabel", ZrCreateFittedMessage(box, 15, 15, "", nullptr));
    // Typing changes an editable path; a read-only one changes when an accepted edit is taken.
    ZrWidget path =
        ZrCreateTextField(box, 12, 14, chars, "", 0, readOnly ? 1 : 0, nullptr, 1,
                          readOnly ? nullptr : &Typed, readOnly ? &Typed : nullptr, nullptr);
    // 259 characters and the closing zero just fill the 260-character path buffers used in
    // BrowsePictureFile.
    ZrSetTextFieldMaxChars(path, 259);
    PutPictureWidget(popup, "PathTF", path);
    PutPictureWidget(popup, "BrowseButton",
                     ZrCreateButton(box, ZrGetWidgetRight(path) + 6, 12, Rs("BrowseLabel"), nullptr,
                                    0, 0, &PressBrowse));
}

ZrWidget BuildPictureValueBox(const char* popup, const char* name, const char* titleKey)
{
    ZrWidget box = ZrCreateContainerWidget(PictureWidget(popup, "Control"), Rs(titleKey), 10, 10,
                                           80, 100, 0, nullptr);
    PutPictureWidget(popup, name, box);
    return box;
}

// The positions given here are provisional, as LayOutPictureRows moves the widgets. What counts is
// the order: the setting is laid out before the field is placed by its right edge.
void BuildPictureValueRow(const char* popup, ZrWidget box, const PictureValueRow& row)
{
    PutPictureWidget(popup, row.message,
                     ZrCreateFittedMessage(box, 15, 15, Rs(row.labelKey), nullptr));
    ZrWidget setting = ZrCreateSetting(box, 15, 15, "", 1, 0, 0, 1, &SettingChosen);
    // Label and name are the same text, so a row can be read by its label and selected by its name
    // without translation.
    for (int i = 0; i < row.count; i++) ZrAppendSettingPlain(setting, row.items[i], row.items[i]);
    ZrAppendSettingPlain(setting, kCustom, kCustom);
    ZrLayoutSetting(setting);
    PutPictureWidget(popup, row.setting, setting);
    PutPictureWidget(popup, row.fieldLabel, ZrCreateFittedMessage(box, 15, 15, "", nullptr));
    PutPictureWidget(popup, row.field,
                     ZrCreateTextField(box, ZrGetWidgetRight(setting) + 6, 15, 10, "", 0, 0,
                                       nullptr, 1, &Typed, nullptr, nullptr));
}

// The callbacks parameter is unused: the buttons reach their callbacks through the entry that
// BuildPictureFileRow stored.
void BuildPictureButtons(const char* popup, const PictureDialogCallbacks&)
{
    ZrWidget control = PictureWidget(popup, "Control");
    PutPictureWidget(popup, "AreaListMessage",
                     ZrCreateFittedMessage(control, 12, 12, Rs("AreaListLabel"), nullptr));
    ZrWidget area = ZrCreateDropDownListBox(control, 80, 12, 130, 88, &AreaChosen);
    // The first of each pair is the resource key of the translated text, the second the fixed name
    // by which the area is selected and handed to the apply. The names must not be translated.
    for (auto [label, name] : {std::pair<const char*, const char*> {"SelectObj", "SelectObj"},
                               {"SelectGroup", "Group"},
                               {"SelectRoom", "Room"},
                               {"SelectAll", "All"}})
        ZrAppendDropDownListBox(area, Rs(label), name);
    ZrSelectDropDownListBoxStr2(area, "SelectObj");
    PutPictureWidget(popup, "AreaListDropDown", area);
    PutPictureWidget(popup, "OKButton",
                     ZrCreateButton(control, 0, 0, Rs("OkButtonLabel"), nullptr, 1, 0, &PressOk));
    // Cancel goes straight to ZrAllowPopupClose and runs none of the dialog's callbacks.
    PutPictureWidget(
        popup, "CancelButton",
        ZrCreateButton(control, 0, 0, Rs("Cancel"), nullptr, 0, 1, &ZrAllowPopupClose));
    PutPictureWidget(popup, "ApplyButton",
                     ZrCreateButton(control, 0, 0, Rs("Apply"), nullptr, 0, 0, &PressApply));
}

// ---- Layout ----

void LayOutPictureFileRow(const char* popup, int x)
{
    // The list is fitted to its entries here because LayOutPictureBottom later counts its width
    // into the bottom row.
    ZrAutoSizeDropDownListBox(PictureWidget(popup, "AreaListDropDown"), 0);
    ZrWidget path = PictureWidget(popup, "PathTF"), browse = PictureWidget(popup, "BrowseButton");
    ZrSetWidgetPos(path, x, 14);
    ZrSetWidgetPos(browse, ZrGetWidgetRight(path) + 6, 12);
    ZrWidget box = PictureWidget(popup, "PathContainer");
    // The box is sized from the Browse button, its rightmost control, so this comes after both
    // controls have been moved.
    ZrSetWidgetSize(box, ZrGetWidgetRight(browse) + 13, Bottom(browse) + 12);
}

// Expects the file row to be laid out already, since the box is placed 12 below it. Rows that a
// dialog does not list are not touched.
void LayOutPictureRows(const char* popup, ZrWidget box, const PictureValueRow* const* rows,
                       int count, int top)
{
    ZrWidget file = PictureWidget(popup, "PathContainer");
    ZrSetWidgetPos(box, ZrGetWidgetX(file), Bottom(file) + 12);
    // The widest label sets the column. With a widest label of 80 the column is 100, and that
    // label starts at 100 - 5 - 80 = 15; one of 50 starts at 45 and ends at the same edge.
    int column = 0;
    for (int i = 0; i < count; i++)
        column = std::max(column, ZrGetWidgetWidth(PictureWidget(popup, rows[i]->message)));
    column += 20;
    int y = top, right = 0, bottom = top;
    for (int i = 0; i < count; i++) {
        ZrWidget message = PictureWidget(popup, rows[i]->message);
        ZrWidget setting = PictureWidget(popup, rows[i]->setting);
        ZrWidget field = PictureWidget(popup, rows[i]->field);
        ZrSetWidgetPos(setting, column, y);
        // The label right-aligned before its setting, their middles on one line.
        const int middle = y + (ZrGetWidgetHeight(setting) + 1) / 2 * 2 / 2;
        ZrSetWidgetPos(message, column - 5 - ZrGetWidgetWidth(message),
                       middle - ZrGetWidgetHeight(message) / 2);
        ZrSetWidgetPos(PictureWidget(popup, rows[i]->fieldLabel), column - 5, y);
        ZrSetWidgetPos(field, ZrGetWidgetRight(setting) + 6, y + 2);
        // The field counts even while it is hidden, so the box keeps its size when "..." is
        // chosen.
        right = std::max(right, ZrGetWidgetRight(field));
        bottom = Bottom(setting);
        // The next row starts 14 below this one. After the last row y is unused and the box is
        // closed from bottom instead.
        y = bottom + 14;
    }
    ZrSetWidgetSize(box, right + 12, bottom + 12);
}

void LayOutPictureBottom(const char* popup, ZrWidget box)
{
    ZrWidget file = PictureWidget(popup, "PathContainer");
    ZrWidget apply = PictureWidget(popup, "ApplyButton");
    ZrWidget cancel = PictureWidget(popup, "CancelButton");
    ZrWidget ok = PictureWidget(popup, "OKButton");
    ZrWidget list = PictureWidget(popup, "AreaListDropDown");
    ZrWidget caption = PictureWidget(popup, "AreaListMessage");
    // The 45 covers the gaps of the bottom row: 5 between caption and list, 6 on both sides of
    // Cancel, and the remaining 28 as the least space between the list and OK.
    const int row = ZrGetWidgetWidth(apply) + ZrGetWidgetWidth(cancel) + ZrGetWidgetWidth(ok) +
                    ZrGetWidgetWidth(list) + ZrGetWidgetWidth(caption) + 45;
    const int width = std::max({ZrGetWidgetWidth(file), ZrGetWidgetWidth(box), row});
    ZrSetWidgetWidth(file, width);
    ZrSetWidgetWidth(box, width);
    // The path field takes the width the wider box gives.
    ZrWidget path = PictureWidget(popup, "PathTF"), browse = PictureWidget(popup, "BrowseButton");
    // The 22 is the gap of 6 before Browse and a right margin of 16. With a width of 400, a button
    // of 80 and the field at 90, the field becomes 208 wide and Browse runs from 304 to 384.
    ZrSetWidgetWidth(path, width - ZrGetWidgetWidth(browse) - ZrGetWidgetX(path) - 22);
    ZrSetWidgetPos(browse, ZrGetWidgetRight(path) + 6, ZrGetWidgetY(path) - 2);
    const int y = Bottom(box) + 12, x = ZrGetWidgetX(box);
    // The caption is placed twice: first to give the list its left edge, then again below to
    // centre it on the list's height.
    ZrSetWidgetPos(caption, x, y);
    ZrSetWidgetPos(list, ZrGetWidgetRight(caption) + 5, y);
    const int middle = y + (ZrGetWidgetHeight(list) + 1) / 2 * 2 / 2;
    ZrSetWidgetPos(caption, x, middle - ZrGetWidgetHeight(caption) / 2);
    // The buttons are placed from the right edge inwards, each by the left edge of the one before,
    // so the order Apply, Cancel, OK matters.
    ZrSetWidgetPos(apply, x + width - ZrGetWidgetWidth(apply), y);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), y);
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), y);
    ZrSelectDropDownListBoxStr2(list, "SelectObj");
    // The control area is sized to its contents first, then the popup to the control area; the
    // other way round the popup would take the old size.
    ZrAutoSizeWidget(PictureWidget(popup, "Control"), 6);
    ZrFitPopupToChildren(PictureWidget(popup, "Window"));
}

// ---- Behaviour ----

void EnablePictureDialog(const char* popup, bool on)
{
    // Disabling the children takes Cancel with it, so Cancel is enabled again to leave a way out
    // of the dialog. Finer states, such as those of the row fields or of Apply, have to be set
    // after this call.
    ZrEnableChildren(PictureWidget(popup, "Control"), on ? 1 : 0);
    if (!on) ZrEnableWidget(PictureWidget(popup, "CancelButton"), 1);
}

bool IsPictureDialogShown(const char* popup)
{
    ZrWidget window = PictureWidget(popup, "Window");
    // There is no window before the first opening or after Destroyed has removed it; that counts
    // as not shown.
    return window && ZrIsPopupVisible(window);
}

void EnablePictureApply(const char* popup, bool on)
{
    // Nothing happens if the dialog has not been built yet.
    if (ZrWidget apply = PictureWidget(popup, "ApplyButton")) ZrEnableWidget(apply, on ? 1 : 0);
}

void ApplyPictureDialog(const char* popup, void (*apply)(Snapper* obj))
{
    // The area is read at the moment of the press, by its fixed name and not by its translated
    // label.
    ApplyToAreaAsOneStep(ZrGetDropDownListBoxSelection2(PictureWidget(popup, "AreaListDropDown")),
                         apply);
}

std::string BrowsePictureFile(const char* popup, const char* filterPref, const char* folderPref)
{
    const char* current = ZrTextFieldInput(PictureWidget(popup, "PathTF"));
    char folder[260] = "";
    // The typed path gives the folder only if its file can be read; a half-typed or outdated path
    // falls back to the preference.
    if (current && *current && CanReadFile(current))
        ModifyFileName(folder, current, "h");
    else
        mSafeStrCpyN(folder, sizeof folder, GetPrefSTR("Std", folderPref));
    // A ticked folder of the file location wins; the folder found so far comes next.
    if (const char* located = GetFileLocation("Std", folderPref, folder); located && *located) {
        // The result is copied before folder is written, since folder itself was passed in and the
        // result may point into it.
        const std::string copy = located;
        mSafeStrCpyN(folder, sizeof folder, copy.c_str());
    }
    strpseq* filters = NewStrPSeq(5);
    for (auto [key, pattern] : {std::pair<const char*, const char*> {"FilterJPEG", "*.jpg;*.jpeg"},
                                {"FilterDIB", "*.bmp"},
                                {"FilterTGA", "*.tga"},
                                {"FilterTIFF", "*.tif;*.tiff"},
                                {"FilterAll", "*.*"}})
        AppendStrPSeq(filters, Rs(key), const_cast<char*>(pattern));
    int index = GetPrefINT("Std", filterPref);
    char file[260] = "";
    std::string chosen;
    // Cancelling the chooser leaves the path field and the preferences as they were and returns an
    // empty string.
    if (ChooseFileToRead(file, PictureWidget(popup, "Window"), filters, &index, folder, nullptr)) {
        chosen = MakeAbsolutePath(file);
        char chosenFolder[260];
        ModifyFileName(chosenFolder, chosen.c_str(), "h");
        PutPrefINT("Std", filterPref, index);
        PutPrefSTR("Std", folderPref, chosenFolder);
        SavePrefs();
        ZrWidget path = PictureWidget(popup, "PathTF");
        ZrSetTextFieldInput(path, chosen.c_str());
        ZrSetWidgetFocus(path);
        // Apply is enabled directly here and not through the changed callback.
        EnablePictureApply(popup, true);
    }
    // The filter list belongs to this function and is released whether or not a file was chosen.
    DeleteStrPSeq(filters);
    return chosen;
}

void ShowPictureNotice(const char* captionKey, const char* text, int32_t icon)
{
    ZrDoNoticeCaption(kPkg, nullptr, Rs(captionKey), text, icon, 1, "Ok", "_nil", "_nil");
}
