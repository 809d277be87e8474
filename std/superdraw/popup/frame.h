// The frame both defaults dialogs of the superdraw package share: a popup with a tab control of
// pages and the buttons Reset, OK, Cancel and Apply. Each page reads its fields from the
// preferences and, on OK or Apply, checks them and queues what it stores; only when every page
// is valid are the values stored and pref.dat written, and a failed write keeps the dialog open.
// Cancel puts back the preferences the dialog edits as they were at its opening (or at its last
// successful apply). The page layouts' rows and columns are built here too.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"

using SpdPrefWrites = std::vector<std::function<void()>>;

struct SpdDefaultsPage {
    const char* name;      // the page widget's name
    const char* labelKey;  // the tab's label
    void (*build)(ZrWidget page);
    void (*read)();
    // Checks the page's fields and queues their stores: the name of the field that does not
    // read, or null.
    const char* (*collect)(SpdPrefWrites* writes);
};

struct SpdDefaultsDialog {
    const char* window;  // its widgets are registered under this window name
    const SpdDefaultsPage* pages;
    int32_t pageCount;
    // The preferences it edits, put back by Cancel.
    const char* const* keys;
    int32_t keyCount;
    void (*reset)();         // the factory values, in memory
    void (*beforeRead)();    // run at every refresh before the pages read (may be null)
    void (*afterRefresh)();  // run at the end of every refresh (may be null)
    void (*tabSelected)();   // the tab control's select callback (may be null)
    void (*reopen)(double x, double y, float width, float height);
    // The resource key of its title; "DefaultsTitle" when null.
    const char* titleKey = nullptr;
};

// The dialog's widget of that name (null when not built).
ZrWidget SpdDialogWidget(const SpdDefaultsDialog& dialog, const char* name);
void PutSpdDialogWidget(const SpdDefaultsDialog& dialog, const char* name, ZrWidget widget);
// Builds it anew (frame, pages, buttons, layout); it is not shown.
void BuildSpdDefaultsFrame(const SpdDefaultsDialog& dialog);
// Built when missing, then shown (the show refreshes it).
void ShowSpdDefaultsFrame(const SpdDefaultsDialog& dialog);
// The pages read from the preferences, everything enabled, Apply disabled.
void RefreshSpdDefaultsFrame(const SpdDefaultsDialog& dialog);
// OK's and Apply's work: 1 when every page was valid and pref.dat was written.
int32_t ApplySpdDefaultsFrame(const SpdDefaultsDialog& dialog);
// Cancel's work: the edited preferences put back.
void RestoreSpdDefaultsFrame(const SpdDefaultsDialog& dialog);
int32_t IsSpdDefaultsFrameShown(const SpdDefaultsDialog& dialog);
// Enables the Apply button of the dialog that holds the widget: the change callbacks of every
// field, list and check box of both dialogs.
void EnableSpdDefaultsApplyOf(ZrWidget widget);
void SpdFieldChanged(ZrWidget field, const void* value);
void SpdChoiceChanged(ZrWidget group, const char* label, const char* name);
// The select callback of both dialogs' line-type list: Apply enabled, and the line-width list
// ("GeneralLineWidthDropDown") set to one pixel and greyed while the type allows no width.
void SpdLineTypeSelected(ZrWidget list, const char* label, const char* name);

// ---- Reading the pages ----

// The chosen item of a list, null when none is chosen.
const char* SpdChosenItem(const SpdDefaultsDialog& d, const char* list);
// A distance field's value: false when its text does not read.
bool SpdReadDist(const SpdDefaultsDialog& d, const char* field, double* metres);
void SpdQueueReal(SpdPrefWrites* writes, const char* key, double value);
void SpdQueueInt(SpdPrefWrites* writes, const char* key, int32_t value);

// ---- Building the pages ----

ZrWidget SpdContainer(const SpdDefaultsDialog& d, ZrWidget parent, const char* name,
                      const char* titleKey);
ZrWidget SpdLabel(const SpdDefaultsDialog& d, ZrWidget parent, const char* name, const char* key);
// Distance limits are thousandths of a metre.
ZrWidget SpdDistField(const SpdDefaultsDialog& d, ZrWidget parent, const char* name, int width,
                      int32_t minimum, int32_t maximum);
ZrWidget SpdNumField(const SpdDefaultsDialog& d, ZrWidget parent, const char* name, int width,
                     int32_t minimum, int32_t maximum);
ZrWidget SpdList(const SpdDefaultsDialog& d, ZrWidget parent, const char* name,
                 void (*select)(ZrWidget, const char*, const char*));
// A check-box group of one or more items (label key, item name).
ZrWidget SpdChecks(const SpdDefaultsDialog& d, ZrWidget parent, const char* name, int exclusive,
                   int vertical, std::initializer_list<std::pair<const char*, const char*>> items,
                   void (*changed)(ZrWidget, const char*, const char*) = &SpdChoiceChanged);
// A page of a tab control, registered under its name.
ZrWidget SpdTabPage(const SpdDefaultsDialog& d, ZrWidget tabs, const char* name,
                    const char* labelKey);

// ---- Laying out ----

struct SpdRow {
    const char* label;
    const char* field;
    int32_t gap;  // the first row's top, else the space below the field above
};
struct SpdBox {
    const char* container;
    std::vector<SpdRow> rows;
};
// The widest of the widgets.
int32_t SpdWidest(const SpdDefaultsDialog& d, std::initializer_list<const char*> names);
// Rows: each field at the column and its row's top, its label ending 5 left of it at the same
// top, then the field centred on the label. The boxes stand in one column 12 apart from (10, 10),
// the first as wide as its fields + 12, the later ones as wide as the first; each as high as its
// last field + 12. Answers nothing; the boxes' rows are placed in order.
void SpdLayoutBoxes(const SpdDefaultsDialog& d, const std::vector<SpdBox>& boxes, int32_t column);
// One row; answers the field's bottom.
int32_t SpdPlaceRow(const SpdDefaultsDialog& d, const char* label, const char* field,
                    int32_t column, int32_t top);

// ---- The rows both dialogs' General pages have ----

// The box "GeneralSingleContainer" with the line-type and line-width lists (their labels
// "GeneralLineTypeMSG" and "GeneralLineWidthMSG"), sized to its contents.
void SpdLineRows(const SpdDefaultsDialog& d, ZrWidget page);
// The box "GeneralPrintOutContainer" with the check whether help lines are printed, sized to it.
void SpdHelpLineRow(const SpdDefaultsDialog& d, ZrWidget page);
// The two lists as wide as their widest item; the box of SpdLineRows as SpdLayoutBoxes lays it.
void SpdFitLineLists(const SpdDefaultsDialog& d);
SpdBox SpdLineRowsBox();
// The help-line box placed 12 under the widget, at its left.
void SpdPlaceHelpLineRow(const SpdDefaultsDialog& d, ZrWidget above);
// The lists showing the stored codes, the check the stored help-line setting.
void ShowSpdLineRows(const SpdDefaultsDialog& d, int32_t lineType, int32_t lineWidth);
void ShowSpdHelpLineRow(const SpdDefaultsDialog& d);
// Queued: the chosen line type's and width's codes under the keys, the check under its key.
void QueueSpdLineRows(const SpdDefaultsDialog& d, SpdPrefWrites* writes, const char* typeKey,
                      const char* widthKey);
void QueueSpdHelpLineRow(const SpdDefaultsDialog& d, SpdPrefWrites* writes);
