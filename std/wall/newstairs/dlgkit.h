// What the family's three dialogs share: their popup and client control, rows of a label and a
// distance field, radio groups, the area list and the buttons, the layout convention that
// places them for each object, the reading of a field, and the apply sequence over an area.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct Snapper;

namespace stairsdlg {

typedef void (*ShowFn)(ZrWidget popup);
typedef int (*PressFn)(ZrWidget button);
typedef void (*ObjectFn)(Snapper* obj);

struct Dialog {
    const char* popup;
    bool hooked;
};

ZrWidget W(const Dialog& d, const char* name);
void Put(const Dialog& d, const char* name, ZrWidget widget);
// A text of the dialog's resource-string package (the package's own where it has none).
const char* Rs(const Dialog& d, const char* key);
bool IsShown(const Dialog& d);
// Every child of the control off but Cancel.
void Disable(const Dialog& d);

// The resource-string package of the popup, the reload registration, the popup (titled by
// the key) and its control. Returns the control.
ZrWidget NewPopup(const Dialog& d, const char* titleKey, ShowFn shown,
                  void (*reopen)(double, double, float, float));
ZrWidget NewFrame(const Dialog& d, ZrWidget control, const char* name, const char* titleKey);
// A label and a distance field (limits in metres); change runs on every edit.
void NewRow(const Dialog& d, ZrWidget frame, const char* label, const char* labelKey,
            const char* field, double minimum, double maximum,
            void (*change)(ZrWidget, const void*));
// A caption and a radio group side by side; items are (label key, name).
struct Item {
    const char* labelKey;
    const char* name;
};
void NewRadio(const Dialog& d, ZrWidget frame, const char* caption, const char* captionKey,
              const char* group, std::initializer_list<Item> items,
              void (*change)(ZrWidget, const char*, const char*));
// The area caption and list, OK, Cancel and Apply.
void NewFooter(const Dialog& d, ZrWidget control, PressFn ok, PressFn apply,
               void (*changed)(ZrWidget, const char*, const char*));

// The rows of a frame from its top (hidden rows left out), the fields 20 pixels right of the
// widest label of all rows named; returns the bottom of the last field.
int32_t PlaceRows(const Dialog& d, std::initializer_list<const char*> labels,
                  std::initializer_list<const char*> shown);
// The same for rows whose fields are not named after their labels.
struct Row {
    const char* label;
    const char* field;
};
int32_t PlaceRowPairs(const Dialog& d, std::initializer_list<Row> rows);
// A radio group 20 pixels right of its caption's width, at y in its frame, the caption 2 pixels
// left of it and the group centred on the caption.
void PlaceRadio(const Dialog& d, const char* caption, const char* group, int32_t y);
// The area line 12 pixels below the frame, the buttons ending at right; then the control and
// the popup fitted.
void PlaceFooter(const Dialog& d, ZrWidget above, int32_t right);
// The widths of the buttons, the area caption and list plus 45.
int32_t FooterWidth(const Dialog& d);
void ShowRow(const Dialog& d, const char* label, const char* field, bool show);
void EnableRow(const Dialog& d, const char* label, const char* field, bool enable);

// The field's distance in metres, within its limits: a value below the minimum is raised to
// it. False after the notice of the error key when the text does not read.
bool ReadField(const Dialog& d, const char* field, double minimum, double maximum,
               const char* errorKey, double* metres);

// OK and Apply: the per-object operation over the chosen area, one undo step.
void ApplyToArea(const Dialog& d, ObjectFn fn);
// The selection hooks, registered once per run.
void Hook(Dialog& d, void (*selected)(Snapper*, Snapper*), void (*deselected)(Snapper*, Snapper*),
          void (*dropped)(Snapper*, PointValue));

}  // namespace stairsdlg
