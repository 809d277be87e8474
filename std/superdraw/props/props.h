// The property window of the superdraw shapes: one floating window of tabbed pages that follows
// the selection. Each page fills its widgets from the selected shape; OK and Apply check every
// page of the shape first and only then write the widgets the user changed into the shape and,
// by the apply-to list, into its group, its room or the whole drawing, as one undo step.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct Snapper;

constexpr const char* kSpdPropsWindow = "SpdBasic";

// One page of the window. The later pages (windows, doors, gates, net walls, borders) register
// theirs with RegisterSpdPropertyPage before the window is first built.
struct SpdPropertyPage {
    int32_t order;         // its place among the tabs: 1 the general page .. 22 the border page
    const char* tabName;   // the name of its control and of its tab
    const char* labelKey;  // the tab's label
    void (*build)(ZrWidget page);
    // Reads the shape's values into the widgets and enables what applies; it must not fail on a
    // shape of a class the page does not serve.
    void (*fill)(Snapper* obj);
    // Reads the page's fields for the shape. Without write it only checks them: the name of the
    // first field that does not read, or null. With write it stores the changed ones (a field
    // that does not read is then left out) and answers null.
    const char* (*apply)(Snapper* obj, int32_t write);
    // 1 when the page serves the shape (its tab is shown).
    int32_t (*test)(const Snapper* obj);
};
void RegisterSpdPropertyPage(const SpdPropertyPage& page);
// The pages in tab order.
const std::vector<SpdPropertyPage>& GetSpdPropertyPages();
// This package's own pages and the window's openers in the package's hooks.
void RegisterSpdPropertyWindow();

// ---- Opening and refreshing ----
void ShowSpdProperties();
// Shown, with the focus on the general page's height field (a shape's double click).
intptr_t OpenSpdPropertiesAtHeight();
// Shown on the page of that tab when the selected shape has it (a measure's "Properties...").
void OpenSpdPropertiesOnTab(const char* tabName);
// When shown and a shape is selected: filled again (after a paste or a stretch).
void RefreshSpdProperties();
void FillSpdProperties(Snapper* obj);
void RefillSpdPropertyPages(Snapper* obj);
// 1 while a refill runs a page's fill.
int32_t IsSpdPageFilling();
// OK's and Apply's work: 1 when written, 0 when refused (nothing written then).
int32_t ApplySpdProperties();
int32_t IsSpdPropertiesShown();
// 1 when the last fill showed the page's tab.
int32_t IsSpdPageShown(const char* tabName);
// The window's widget of the name, null when not built.
ZrWidget SpdPropWidget(const char* name);
void PutSpdPropWidget(const char* name, ZrWidget widget);
// The window taken down (the tests, the program's end).
void DestroySpdProperties();
// The tabs remembered per class forgotten (a new start, as the tests make one).
void ForgetSpdPropertyTabs();

// ---- The changed widgets ----
int32_t IsSpdWidgetChanged(const char* name);
void AddSpdChangedWidget(ZrWidget widget);
void SetSpdWidgetBold(ZrWidget widget, int32_t bold);
// The change notifications the pages install: a field (bold), a list (not bold: the system draws
// its own text) and a check box group (not bold).
void SpdFieldChangedCB(ZrWidget field, const void* value);
void SpdWidgetChangedCB(ZrWidget widget, const char* label, const char* name);
void SpdWidgetChangedPlainCB(ZrWidget group, const char* label, const char* name);
// 1 while the window fills its widgets: notifications are then not changes of the user.
int32_t IsSpdPropsQuiet();

// ---- What the pages share ----
// The selected snap's name, or null when none is selected.
const void* SpdSelectedSnapName();
// A distance field's metres; false when its text does not read.
bool SpdReadDistField(const char* name, double* metres);
ZrWidget SpdPropContainer(ZrWidget parent, const char* name, const char* titleKey);
ZrWidget SpdPropLabel(ZrWidget parent, const char* name, const char* key);
// Distance limits in thousandths of a metre.
ZrWidget SpdPropDistField(ZrWidget parent, const char* name, int32_t minimum, int32_t maximum,
                          void (*change)(ZrWidget, const void*) = &SpdFieldChangedCB);
ZrWidget SpdPropTextField(ZrWidget parent, const char* name,
                          void (*change)(ZrWidget, const void*) = &SpdFieldChangedCB,
                          void (*accept)(ZrWidget, const void*) = nullptr);
ZrWidget SpdPropNumField(ZrWidget parent, const char* name, int width, int32_t minimum,
                         int32_t maximum);
ZrWidget SpdPropList(ZrWidget parent, const char* name,
                     void (*select)(ZrWidget, const char*, const char*) = &SpdWidgetChangedCB);
// A check box group of one item (label key, item name).
ZrWidget SpdPropCheck(ZrWidget parent, const char* name, const char* labelKey, const char* item);
void SpdEnable(const char* name, int32_t enable);
// A container and everything in it.
void SpdEnableAll(const char* name, int32_t enable);

// The rows of a page: the field column at the widest label + 20, the fields of `widthFrom` giving
// the common width to those of `widthTo`, the first field `first` below the container's top and
// each further one 9 below the one above; the container as wide as `rightOf` and as high as
// `bottomOf` + 12.
struct SpdPropRow {
    const char* label;
    const char* field;
};
void SpdLayoutRows(const char* container, const std::vector<SpdPropRow>& rows, int32_t first,
                   const std::vector<const char*>& widthFrom,
                   const std::vector<const char*>& widthTo, const char* rightOf,
                   const char* bottomOf);
// One row placed: the label ending 5 left of the field, the field centred on it; the field's
// bottom.
int32_t SpdPlacePropRow(const char* label, const char* field, int32_t column, int32_t top);
int32_t SpdWidestOf(const std::vector<const char*>& names);

// ---- The shape families ----
int32_t IsSpdContourShape(const Snapper* obj);
int32_t IsSpdMeasure(const Snapper* obj);
int32_t IsSpdSurfaceShape(const Snapper* obj);
int32_t IsSpdWindowShape(const Snapper* obj);
int32_t IsSpdDoorShape(const Snapper* obj);
// The object and the selected one are of one family, and the object takes general values.
int32_t IsSpdGeneralApplicable(const Snapper* obj);

// ---- The pages ----
void RegisterSpdGeneralPage();
void RegisterSpdShapePages();
void RegisterSpdMeasurePage();
void RegisterSpdNetWallPage();
void RegisterSpdWindowPages();
void RegisterSpdBorderPage();
void RegisterSpdDoorPages();

// Angles: shown in degrees with two decimals, read clamped into 0..360 degrees.
void SpdWriteAngle(const char* name, double radians);
// False when the text holds no number.
bool SpdReadAngle(const char* name, double* radians);
