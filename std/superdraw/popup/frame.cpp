// Pages are checked before anything is stored, so that an invalid field leaves every value as it
// was; a write of pref.dat that fails is told and keeps the dialog open.
#include "std/superdraw/popup/frame.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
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
#include "kernel/arch/win32/sysdep/widget/tabcontrol.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/notice.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/popup.h"
#include "std/superdraw/popup/common.h"
#include "std/superdraw/spdpriv.h"

// Runs the tabbed defaults dialogs that SpdDefaultsDialog tables describe: builds the popup, fills
// its pages from the preferences, and stores the edits or puts the old values back. A callback
// receives just a widget, so DialogOf finds the table through gDialogs, which the build fills
// before it creates the popup. Showing the popup runs Shown, which refreshes the pages and then
// copies the edited keys into gKept. A successful apply renews that copy and Cancel writes it
// back. Widgets are reached by window and name at the time of use, so each must be registered
// before code that looks it up.
ZR_SOURCE_NAME("std/superdraw/popup/frame");

namespace {

// Holds addresses, not copies: a dialog's table must stay alive and in place once it has been
// built.
std::vector<const SpdDefaultsDialog*>* gDialogs = new std::vector<const SpdDefaultsDialog*>;
// The edited preferences as the dialog found them: (stored, text) per key.
std::map<std::string, std::vector<std::pair<bool, std::string>>>* gKept =
    new std::map<std::string, std::vector<std::pair<bool, std::string>>>;

ZrWidget W(const SpdDefaultsDialog& d, const char* name)
{
    return ZrGetWidgetExact(kSpdPkg, d.window, name);
}

// A dialog that is not built has no "Window" entry and cannot match, since w is not null inside
// the loop. The answer is null for a widget outside the registered dialogs, so callers test it.
const SpdDefaultsDialog* DialogOf(ZrWidget widget)
{
    // The pages are controls of their own: the widget's parents are walked up to the window.
    for (ZrWidget w = widget; w; w = ZrGetParentWidget(w))
        for (const SpdDefaultsDialog* d : *gDialogs)
            if (w == W(*d, "Window")) return d;
    return nullptr;
}

// One entry per key, in the order of d.keys, because the restore pairs entries and keys by index.
void Keep(const SpdDefaultsDialog& d)
{
    auto& kept = (*gKept)[d.window];
    kept.clear();
    for (int32_t i = 0; i < d.keyCount; ++i) {
        // The flag tells a key that is absent from one stored as empty text; Cancel removes the
        // first and rewrites the second.
        const bool stored = HasPref(kSpdPkg, d.keys[i]) != 0;
        kept.emplace_back(stored, stored ? GetPrefSTR(kSpdPkg, d.keys[i]) : "");
    }
}

void Shown(ZrWidget popup)
{
    const SpdDefaultsDialog* d = DialogOf(popup);
    if (!d) return;
    // The refresh goes first, so a preference that beforeRead or a page's read changes is already
    // in the copy and Cancel does not undo it.
    RefreshSpdDefaultsFrame(*d);
    Keep(*d);
}

void Destroyed(ZrWidget popup)
{
    // With the entry gone, the next ShowSpdDefaultsFrame builds the popup again. DialogOf has to
    // run before the removal because it matches on this very entry.
    if (const SpdDefaultsDialog* d = DialogOf(popup)) ZrRemoveWidget(kSpdPkg, d->window, "Window");
}

void TabSelected(ZrWidget tabs, const char*, const char*)
{
    const SpdDefaultsDialog* d = DialogOf(tabs);
    if (d && d->tabSelected) d->tabSelected();
}

// The factory values reach memory only; pref.dat changes with a later OK or Apply, and Cancel
// still has the earlier values in gKept.
int ResetPressed(ZrWidget button)
{
    if (const SpdDefaultsDialog* d = DialogOf(button)) {
        d->reset();
        RefreshSpdDefaultsFrame(*d);
        // Must follow the refresh, which disables Apply.
        ZrEnableWidget(W(*d, "ApplyButton"), 1);
    }
    return 0;
}

int OkPressed(ZrWidget button)
{
    const SpdDefaultsDialog* d = DialogOf(button);
    // The result decides whether the popup closes: 1 closes it, 0 from an invalid field or a
    // failed write leaves it open.
    return d ? ApplySpdDefaultsFrame(*d) : 1;
}

int ApplyPressed(ZrWidget button)
{
    // The result is dropped, so the dialog stays open after a successful apply too.
    if (const SpdDefaultsDialog* d = DialogOf(button)) ApplySpdDefaultsFrame(*d);
    return 0;
}

int CancelPressed(ZrWidget button)
{
    // The fields themselves are left alone, since the next showing reads them anew. What has to go
    // back are preferences already changed in memory, by Reset or by an apply whose file write
    // failed.
    if (const SpdDefaultsDialog* d = DialogOf(button)) RestoreSpdDefaultsFrame(*d);
    return 1;
}

int32_t Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }

// Each button is placed from the one before it, so the order of the calls matters. With the tabs
// ending at x 410 and y 300 and buttons 60 wide and 20 high, Reset lands at (350, 312), Apply at
// (350, 344), Cancel at (284, 344) and OK at (218, 344).
void PlaceButtons(const SpdDefaultsDialog& d)
{
    ZrWidget tabs = W(d, "TabCtrl"), reset = W(d, "ResetDefaultsButton");
    ZrWidget ok = W(d, "OkButton"), cancel = W(d, "CancelButton"), apply = W(d, "ApplyButton");
    ZrSetWidgetPos(reset, ZrGetWidgetRight(tabs) - ZrGetWidgetWidth(reset), Bottom(tabs) + 12);
    ZrSetWidgetPos(apply, ZrGetWidgetRight(reset) - ZrGetWidgetWidth(apply), Bottom(reset) + 12);
    ZrSetWidgetPos(cancel, ZrGetWidgetX(apply) - 6 - ZrGetWidgetWidth(cancel), ZrGetWidgetY(apply));
    ZrSetWidgetPos(ok, ZrGetWidgetX(cancel) - 6 - ZrGetWidgetWidth(ok), ZrGetWidgetY(cancel));
}

}  // namespace

ZrWidget SpdDialogWidget(const SpdDefaultsDialog& d, const char* name) { return W(d, name); }

void PutSpdDialogWidget(const SpdDefaultsDialog& d, const char* name, ZrWidget widget)
{
    ZrPutWidget(kSpdPkg, d.window, name, widget);
}

void BuildSpdDefaultsFrame(const SpdDefaultsDialog& d)
{
    // Registered before any widget exists, so callbacks that run during the build can find their
    // dialog. The search keeps a rebuild from adding the same table twice.
    if (std::find(gDialogs->begin(), gDialogs->end(), &d) == gDialogs->end())
        gDialogs->push_back(&d);
    char rsPkg[400];
    mSafeSPrintf(rsPkg, "%s%s", kSpdPkg, d.window);
    // The key is the package and window names joined without a separator. The parent is put only
    // where there is none, so a rebuild leaves the existing one.
    if (!GetRSPkgParent(rsPkg)) PutPopupRSPkg(kSpdPkg, d.window);
    PutReloadPopup(kSpdPkg, d.window, "Window", d.reopen);
    ZrWidget window = ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 100, 100,
                                    SpdText(d.titleKey ? d.titleKey : "DefaultsTitle"), 1, 0, 0, 0,
                                    0, 0, 0, 0, 0, &Shown, nullptr, &Destroyed, nullptr, nullptr);
    // Has to be registered before the children are made: DialogOf recognises a dialog by this
    // entry alone.
    PutSpdDialogWidget(d, "Window", window);
    ZrWidget control = ZrCreateControl(window, 0, 0, 0, 0, "", 0, 0, nullptr, nullptr);
    PutSpdDialogWidget(d, "Control", control);
    // Sized to its pages below; a tab control of no size places its pages over its tabs.
    ZrWidget tabs = ZrCreateTabControl(control, 10, 10, 200, 200, &TabSelected);
    PutSpdDialogWidget(d, "TabCtrl", tabs);
    for (int32_t i = 0; i < d.pageCount; ++i) {
        const SpdDefaultsPage& p = d.pages[i];
        // SpdTabPage registers the page before its build runs; the page is sized afterwards, when
        // its contents are in place.
        ZrWidget page = SpdTabPage(d, tabs, p.name, p.labelKey);
        p.build(page);
        ZrAutoSizeContainerDefault(page);
    }
    // Needs the finished pages, and must come before PlaceButtons, which measures from the right
    // and bottom edges of the tabs.
    ZrAutoSizeTabControl(tabs, 100, 100);
    ZrUpdateTabControl(tabs);
    // The buttons are not made yet, so a tabSelected hook run from here must not count on them.
    ZrApplyTabControlSelectCB(tabs);
    PutSpdDialogWidget(
        d, "ResetDefaultsButton",
        ZrCreateButton(control, 0, 0, SpdText("HDResetButton"), nullptr, 0, 0, &ResetPressed));
    PutSpdDialogWidget(
        d, "OkButton",
        ZrCreateButton(control, 0, 0, SpdText("OkButtonLabel"), nullptr, 1, 0, &OkPressed));
    PutSpdDialogWidget(
        d, "CancelButton",
        ZrCreateButton(control, 0, 0, SpdText("Cancel"), nullptr, 0, 1, &CancelPressed));
    PutSpdDialogWidget(
        d, "ApplyButton",
        ZrCreateButton(control, 0, 0, SpdText("Apply"), nullptr, 0, 0, &ApplyPressed));
    // Sizing goes from the inside out: the buttons are placed, the control, created with no size,
    // grows around them, and the popup then fits the control.
    PlaceButtons(d);
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ShowSpdDefaultsFrame(const SpdDefaultsDialog& d)
{
    if (!W(d, "Window")) BuildSpdDefaultsFrame(d);
    ZrPopupShow(W(d, "Window"));
}

void RefreshSpdDefaultsFrame(const SpdDefaultsDialog& d)
{
    if (d.beforeRead) d.beforeRead();
    for (int32_t i = 0; i < d.pageCount; ++i)
        if (d.pages[i].read) d.pages[i].read();
    // This comes after the reads and may undo greying done in a page's read; a widget that should
    // stay grey is better handled in afterRefresh, which runs last.
    ZrEnableChildren(W(d, "Control"), 1);
    for (int32_t i = 0; i < d.pageCount; ++i) ZrEnableWidget(W(d, d.pages[i].name), 1);
    ZrEnableWidget(W(d, "OkButton"), 1);
    // Apply is a child of the control just enabled, and filling the fields may run change
    // callbacks that enable it, so it is switched off after both.
    ZrEnableWidget(W(d, "ApplyButton"), 0);
    if (d.afterRefresh) d.afterRefresh();
}

// Works in two passes: collect only queues stores, and the queue runs once every page has passed.
// If the first page queues five stores and the second names a bad field, the five are dropped with
// the local vector.
int32_t ApplySpdDefaultsFrame(const SpdDefaultsDialog& d)
{
    SpdPrefWrites writes;
    for (int32_t i = 0; i < d.pageCount; ++i) {
        const SpdDefaultsPage& p = d.pages[i];
        // A page without a collect has nothing to store.
        if (!p.collect) continue;
        if (const char* bad = p.collect(&writes)) {
            // The tab comes first, since the field may lie on a page that is not showing. The name
            // collect answers must be the one the field was registered under.
            ZrSelectTabControlTabStr(W(d, "TabCtrl"), p.name);
            ZrWidget field = ZrGetWidget(kSpdPkg, d.window, bad);
            ZrSetWidgetFocus(field);
            ZrDoNoticeRs(kSpdPkg, nullptr, "InvalidValueError", kNoticeIconInfo, 1, "Ok", "_nil",
                         "_nil");
            // The notice took the focus: back to the field to mend.
            ZrSetWidgetFocus(field);
            return 0;
        }
    }
    for (const auto& write : writes) write();
    // At this point the new values are already in memory. On failure Apply is not disabled and
    // gKept is not renewed, so the user can try again, or Cancel back to the earlier values.
    if (SavePrefs() != 0) {
        ZrLogLine(kZrSourceName, __LINE__,
                  "pref.dat could not be written: the defaults are kept in memory only");
        ZrDoNoticeRs(kSpdPkg, nullptr, "PrefSaveError", kNoticeIconWarning, 1, "Ok", "_nil",
                     "_nil");
        return 0;
    }
    ZrEnableWidget(W(d, "ApplyButton"), 0);
    // Moves the point Cancel returns to: a height opened at 3, applied as 4 and then edited to 5
    // goes back to 4.
    Keep(d);
    return 1;
}

// Changes memory only; pref.dat is not written here.
void RestoreSpdDefaultsFrame(const SpdDefaultsDialog& d)
{
    auto it = gKept->find(d.window);
    // Without a copy, as before the first showing, nothing is touched. The size test keeps the
    // index below within the kept entries.
    if (it == gKept->end() || it->second.size() != static_cast<size_t>(d.keyCount)) return;
    for (int32_t i = 0; i < d.keyCount; ++i) {
        const auto& [stored, text] = it->second[i];
        if (stored)
            PutPrefSTR(kSpdPkg, d.keys[i], text.c_str());
        else
            RemovePref(kSpdPkg, d.keys[i]);
    }
}

int32_t IsSpdDefaultsFrameShown(const SpdDefaultsDialog& d)
{
    ZrWidget window = W(d, "Window");
    return window && ZrIsPopupVisible(window) ? 1 : 0;
}

void EnableSpdDefaultsApplyOf(ZrWidget widget)
{
    if (const SpdDefaultsDialog* d = DialogOf(widget)) ZrEnableWidget(W(*d, "ApplyButton"), 1);
}

void SpdFieldChanged(ZrWidget field, const void*) { EnableSpdDefaultsApplyOf(field); }
void SpdChoiceChanged(ZrWidget group, const char*, const char*) { EnableSpdDefaultsApplyOf(group); }

void SpdLineTypeSelected(ZrWidget list, const char*, const char* name)
{
    EnableSpdDefaultsApplyOf(list);
    const SpdDefaultsDialog* d = DialogOf(list);
    ZrWidget widths = d ? W(*d, "GeneralLineWidthDropDown") : nullptr;
    // SpdLineRows fills the type list before it creates the width list, so a selection made in a
    // first build finds no width list here.
    if (!widths) return;
    if (LineTypeAllowsWidth(name)) {
        ZrEnableWidget(widths, 1);
    } else {
        // Chosen before the list is greyed, and it counts: the queueing reads the list's selection
        // whether or not it is enabled, so one pixel is what gets stored.
        ZrSelectDropDownListBoxStr2(widths, "LineWidthPixel");
        ZrEnableWidget(widths, 0);
    }
}

// ---- Reading the pages ----

const char* SpdChosenItem(const SpdDefaultsDialog& d, const char* list)
{
    return ZrGetDropDownListBoxSelection2(W(d, list));
}

bool SpdReadDist(const SpdDefaultsDialog& d, const char* field, double* metres)
{
    *metres = ZrDistFieldInput(W(d, field));
    // The error query takes no field, so it must directly follow the read it belongs to. *metres
    // is written even when the answer is false; callers use it only on true.
    return !ZrDistFieldInputError();
}

void SpdQueueReal(SpdPrefWrites* writes, const char* key, double value)
{
    // The value is copied but the key is captured as a pointer, so its text must live until the
    // queue runs, as a string literal does.
    writes->push_back([key, value] { PutPrefREAL(kSpdPkg, key, value); });
}

void SpdQueueInt(SpdPrefWrites* writes, const char* key, int32_t value)
{
    // The same rule for the key's lifetime holds here.
    writes->push_back([key, value] { PutPrefINT(kSpdPkg, key, value); });
}

// ---- Building the pages ----

ZrWidget SpdContainer(const SpdDefaultsDialog& d, ZrWidget parent, const char* name,
                      const char* titleKey)
{
    ZrWidget box = ZrCreateContainerWidget(parent, SpdText(titleKey), 10, 10, 80, 100, 15, nullptr);
    PutSpdDialogWidget(d, name, box);
    return box;
}

ZrWidget SpdLabel(const SpdDefaultsDialog& d, ZrWidget parent, const char* name, const char* key)
{
    ZrWidget label = ZrCreateFittedMessage(parent, 15, 15, SpdText(key), nullptr);
    PutSpdDialogWidget(d, name, label);
    return label;
}

ZrWidget SpdDistField(const SpdDefaultsDialog& d, ZrWidget parent, const char* name, int width,
                      int32_t minimum, int32_t maximum)
{
    ZrWidget field = ZrCreateDistField(parent, 0, 0, width, "", 0, 0, minimum, maximum, nullptr,
                                       &SpdFieldChanged, nullptr, nullptr);
    // An unreadable text stays for the apply to tell, not silently the field's maximum.
    ZrKeepUnreadableDistText(field, 1);
    PutSpdDialogWidget(d, name, field);
    return field;
}

ZrWidget SpdNumField(const SpdDefaultsDialog& d, ZrWidget parent, const char* name, int width,
                     int32_t minimum, int32_t maximum)
{
    // Unlike SpdDistField, this does not ask the field to keep unreadable text.
    ZrWidget field = ZrCreateNumericField(parent, 0, 0, width, "", 0, 0, minimum, maximum, nullptr,
                                          &SpdFieldChanged, nullptr, nullptr);
    PutSpdDialogWidget(d, name, field);
    return field;
}

ZrWidget SpdList(const SpdDefaultsDialog& d, ZrWidget parent, const char* name,
                 void (*select)(ZrWidget, const char*, const char*))
{
    ZrWidget list = ZrCreateDropDownListBox(parent, 0, 0, 100, 128, select);
    PutSpdDialogWidget(d, name, list);
    return list;
}

ZrWidget SpdChecks(const SpdDefaultsDialog& d, ZrWidget parent, const char* name, int exclusive,
                   int vertical, std::initializer_list<std::pair<const char*, const char*>> items,
                   void (*changed)(ZrWidget, const char*, const char*))
{
    ZrWidget group =
        ZrCreateCheckBoxWidget(parent, 15, 15, "", exclusive, vertical, 0, nullptr, changed);
    // The first of each pair is a resource key for the visible label; the second is the item name
    // by which code sets and queries the check.
    for (auto [key, item] : items) ZrAppendCheckBox(group, SpdText(key), item);
    PutSpdDialogWidget(d, name, group);
    return group;
}

ZrWidget SpdTabPage(const SpdDefaultsDialog& d, ZrWidget tabs, const char* name,
                    const char* labelKey)
{
    // The parent is the control inside the tab control, not the tab control itself.
    ZrWidget page =
        ZrCreateControl(ZrGetTabControl(tabs), 0, 0, 150, 150, "", 0, 0, nullptr, nullptr);
    PutSpdDialogWidget(d, name, page);
    // The tab gets the same name as the page widget, which lets the apply select it with p.name.
    ZrAppendTabControl(tabs, page, SpdText(labelKey), name);
    return page;
}

// ---- Laying out ----

int32_t SpdWidest(const SpdDefaultsDialog& d, std::initializer_list<const char*> names)
{
    // An empty list gives 0. SpdPlaceRow ends labels 5 left of the column, so with a widest label
    // of 72 a column of 92 starts that label at 15.
    int32_t widest = 0;
    for (const char* n : names) widest = std::max(widest, ZrGetWidgetWidth(W(d, n)));
    return widest;
}

int32_t SpdPlaceRow(const SpdDefaultsDialog& d, const char* label, const char* field,
                    int32_t column, int32_t top)
{
    ZrWidget f = W(d, field), l = W(d, label);
    ZrSetWidgetPos(f, column, top);
    ZrSetWidgetPos(l, column - ZrGetWidgetWidth(l) - 5, top);
    // The label's height rounded up to an even number, so its half is exact. With top 15, a label
    // 13 high and a field 20 high, h is 14, the field's y is 15 + 7 - 10 = 12 and the answer is
    // 32. A field taller than its label thus begins above top.
    const int32_t h = (ZrGetWidgetHeight(l) + 1) / 2 * 2;
    ZrSetWidgetY(f, top + h / 2 - ZrGetWidgetHeight(f) / 2);
    return Bottom(f);
}

void SpdLayoutBoxes(const SpdDefaultsDialog& d, const std::vector<SpdBox>& boxes, int32_t column)
{
    ZrWidget above = nullptr;
    int32_t width = 0;
    for (const SpdBox& box : boxes) {
        ZrWidget c = W(d, box.container);
        // Rows are measured inside their own box, so each box starts again at 0.
        int32_t bottom = 0, right = 0;
        for (const SpdRow& row : box.rows) {
            // With the heights of the example in SpdPlaceRow and gaps of 15 and 12, the first row
            // ends at 32, the second has its top at 44 and ends at 61, and the box becomes 73
            // high.
            bottom = SpdPlaceRow(d, row.label, row.field, column, bottom + row.gap);
            right = std::max(right, ZrGetWidgetRight(W(d, row.field)));
        }
        if (!above) {
            ZrSetWidgetPos(c, 10, 10);
            // The width is taken from the first box alone; fields in later boxes must fit within
            // it.
            width = right + 12;
        } else {
            ZrSetWidgetPos(c, ZrGetWidgetX(above), Bottom(above) + 12);
        }
        // Sized before it becomes the box above, because the next box is placed from its bottom
        // edge.
        ZrSetWidgetSize(c, width, bottom + 12);
        above = c;
    }
}

void SpdLineRows(const SpdDefaultsDialog& d, ZrWidget page)
{
    ZrWidget box = SpdContainer(d, page, "GeneralSingleContainer", "GeneralSingleContainerLabel");
    SpdLabel(d, box, "GeneralLineTypeMSG", "LineTypeLabel");
    FillSpdItemList(SpdList(d, box, "GeneralLineTypeDropDown", &SpdLineTypeSelected),
                    kSpdLineTypeItems, 6);
    SpdLabel(d, box, "GeneralLineWidthMSG", "LineWidthLabel");
    FillSpdItemList(SpdList(d, box, "GeneralLineWidthDropDown", &SpdChoiceChanged),
                    kSpdLineWidthItems, 7);
    ZrAutoSizeContainer(box, 5);
}

void SpdHelpLineRow(const SpdDefaultsDialog& d, ZrWidget page)
{
    ZrWidget box =
        SpdContainer(d, page, "GeneralPrintOutContainer", "HelpLinePrintOutSettingContainerLabel");
    SpdChecks(d, box, "PrintHelpLineCheck", 0, 0, {{"ShowHelpLinesInPrintOutLabel", "1"}});
    ZrAutoSizeContainer(box, 5);
}

// Belongs after the lists are filled and before SpdLayoutBoxes, which derives the box width from
// the lists' right edges.
void SpdFitLineLists(const SpdDefaultsDialog& d)
{
    ZrAutoSizeDropDownListBox(W(d, "GeneralLineTypeDropDown"), 10);
    ZrAutoSizeDropDownListBox(W(d, "GeneralLineWidthDropDown"), 10);
}

// Only names and gaps, no widgets, so it can be put in the vector for SpdLayoutBoxes together with
// a dialog's own boxes.
SpdBox SpdLineRowsBox()
{
    return {"GeneralSingleContainer",
            {{"GeneralLineTypeMSG", "GeneralLineTypeDropDown", 15},
             {"GeneralLineWidthMSG", "GeneralLineWidthDropDown", 12}}};
}

void SpdPlaceHelpLineRow(const SpdDefaultsDialog& d, ZrWidget above)
{
    // The widget above must already have its final place and size.
    ZrSetWidgetPos(W(d, "GeneralPrintOutContainer"), ZrGetWidgetX(above), Bottom(above) + 12);
}

void ShowSpdLineRows(const SpdDefaultsDialog& d, int32_t lineType, int32_t lineWidth)
{
    // The type goes first: should its select callback run and set the width list to one pixel, the
    // stored width is still chosen after it.
    ZrSelectDropDownListBoxStr2(W(d, "GeneralLineTypeDropDown"), LineTypeName(lineType));
    ZrSelectDropDownListBoxStr2(W(d, "GeneralLineWidthDropDown"), LineWidthName(lineWidth));
}

void ShowSpdHelpLineRow(const SpdDefaultsDialog& d)
{
    ZrSetNonXCheckBoxWidget(W(d, "PrintHelpLineCheck"), "1",
                            GetPrefINT(kSpdPkg, "DefaultGeneralHelpLineOnPrintOut") ? 1 : 0);
}

void QueueSpdLineRows(const SpdDefaultsDialog& d, SpdPrefWrites* writes, const char* typeKey,
                      const char* widthKey)
{
    // The selections are turned into codes now, at queueing; later changes in the lists do not
    // alter what is stored.
    SpdQueueInt(writes, typeKey, LineTypeCode(SpdChosenItem(d, "GeneralLineTypeDropDown")));
    SpdQueueInt(writes, widthKey, LineWidthCode(SpdChosenItem(d, "GeneralLineWidthDropDown")));
}

void QueueSpdHelpLineRow(const SpdDefaultsDialog& d, SpdPrefWrites* writes)
{
    // The key is fixed, so every dialog with this row edits the same preference. Cancel puts it
    // back only if the dialog's keys list it.
    SpdQueueInt(writes, "DefaultGeneralHelpLineOnPrintOut",
                ZrIsCheckBoxWidgetSelected2(W(d, "PrintHelpLineCheck"), "1") ? 1 : 0);
}
