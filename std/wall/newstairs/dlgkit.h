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

// Why a dialog takes an object up: it was just shown, the object was selected, or the object it
// shows was dropped.
enum TakeUpWhy : int32_t {
    kTakeUpShown,
    kTakeUpSelected,
    kTakeUpDropped
};

// A dialog of the family: its popup and, for following the selection, the objects it takes,
// how it takes one up, what OK and Apply write into each object of the area, and its builder.
struct Dialog {
    const char* popup;
    bool hooked;
    bool (*takes)(Snapper* obj) = nullptr;
    void (*takeUp)(Snapper* obj, TakeUpWhy why) = nullptr;
    ObjectFn apply = nullptr;
    void (*build)() = nullptr;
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

// Following the selection: an object the dialog takes is taken up (the controls enabled first,
// unless it was dropped), any other leaves only Cancel enabled; nothing while an automatic
// insertion runs or the dialog is hidden.
void Follow(const Dialog& d, Snapper* obj, TakeUpWhy why);
void FollowDeselection(const Dialog& d);

// The dialog's callbacks, one set per dialog: OK, Apply, shown, the selection hooks and the
// reopening after a reload of the user interface.
template <Dialog& D> int PressOk(ZrWidget)
{
    ApplyToArea(D, D.apply);
    return 1;
}
template <Dialog& D> int PressApply(ZrWidget)
{
    ApplyToArea(D, D.apply);
    return 0;
}
void FollowShown(const Dialog& d);
template <Dialog& D> void Shown(ZrWidget) { FollowShown(D); }
template <Dialog& D> void Selected(Snapper* obj, Snapper*) { Follow(D, obj, kTakeUpSelected); }
template <Dialog& D> void Deselected(Snapper*, Snapper*) { FollowDeselection(D); }
template <Dialog& D> void Dropped(Snapper* obj, PointValue) { Follow(D, obj, kTakeUpDropped); }
void ReopenAt(const Dialog& d, double x, double y);
template <Dialog& D> void Reopen(double x, double y, float, float) { ReopenAt(D, x, y); }
// The selection hooks of the dialog, registered once per run.
template <Dialog& D> void HookSelection() { Hook(D, &Selected<D>, &Deselected<D>, &Dropped<D>); }

}  // namespace stairsdlg
