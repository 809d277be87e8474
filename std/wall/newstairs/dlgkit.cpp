// The parts and the layout convention the family's dialogs share.
#include "std/wall/newstairs/dlgkit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "kernel/arch/win32/sysdep/os/sysquery.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/message.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/hud/applyto.h"

namespace stairsdlg {

namespace {

// Builds, lays out and drives the stairs dialogs, whose widgets are stored under the package, the
// popup's name and their own name, so the steps share them by name rather than by pointer.
// NewPopup comes first, since frames and footer hang on the control it returns. The Place
// functions then set positions from measured sizes, with PlaceFooter last because it fits the
// control and popup round the rest. Follow turns selection events into enabled or disabled
// controls and a call of the dialog's takeUp. ReadField and ApplyToArea lead back from typed text
// to changed objects.
constexpr const char* kPkg = "StdCommonWall";

// The popup's name is appended without a separator: "Landing" gives "StdCommonWallLanding".
std::string RsPkg(const Dialog& d) { return std::string(kPkg) + d.popup; }

int32_t Bottom(ZrWidget w) { return ZrGetWidgetY(w) + ZrGetWidgetHeight(w); }

// The top of a widget of height h centred on one at y of height ref.
int32_t Centred(int32_t y, int32_t ref, int32_t h) { return y + (ref + 1) / 2 * 2 / 2 - h / 2; }

}  // namespace

// The popup's name is part of the key, so widget names such as "OkButton" can recur in every
// dialog.
ZrWidget W(const Dialog& d, const char* name) { return ZrGetWidgetExact(kPkg, d.popup, name); }
void Put(const Dialog& d, const char* name, ZrWidget widget)
{
    ZrPutWidget(kPkg, d.popup, name, widget);
}
const char* Rs(const Dialog& d, const char* key) { return GetRs(RsPkg(d).c_str(), key); }
// The first test covers a dialog that has not been built yet and so has no window to ask about.
bool IsShown(const Dialog& d) { return W(d, "Window") && ZrIsPopupVisible(W(d, "Window")); }

void Disable(const Dialog& d)
{
    // Cancel is a child of the control too, so it goes off here and must be switched on
    // afterwards, not before.
    ZrEnableChildren(W(d, "Control"), 0);
    ZrEnableWidget(W(d, "CancelButton"), 1);
}

ZrWidget NewPopup(const Dialog& d, const char* titleKey, ShowFn shown,
                  void (*reopen)(double, double, float, float))
{
    const std::string rsPkg = RsPkg(d);
    // The parent is set only once, as a rebuild after a reload comes through here again; through
    // it, texts the popup's package lacks are found in the common one.
    if (!GetRSPkgParent(rsPkg.c_str())) PutRSPkg(rsPkg.c_str(), kPkg);
    PutReloadPopup(kPkg, d.popup, "Window", reopen);
    // About its fitted size from the start, so that the popup is placed whole on the screen.
    ZrWidget window =
        ZrCreatePopup(ZrGetWidget("ZR", "Main", "Window"), 480, 260, Rs(d, titleKey), 1, 0, 0, 0, 0,
                      0, 0, 0, 0, shown, nullptr, nullptr, nullptr, nullptr);
    Put(d, "Window", window);
    // The size of 100 by 100 is only a start: PlaceFooter sizes the control to its children.
    ZrWidget control = ZrCreateControl(window, 0, 0, 100, 100, "", 0, 0, nullptr, nullptr);
    Put(d, "Control", control);
    return control;
}

ZrWidget NewFrame(const Dialog& d, ZrWidget control, const char* name, const char* titleKey)
{
    ZrWidget frame =
        ZrCreateContainerWidget(control, Rs(d, titleKey), 10, 10, 100, 100, 15, nullptr);
    Put(d, name, frame);
    return frame;
}

void NewRow(const Dialog& d, ZrWidget frame, const char* label, const char* labelKey,
            const char* field, double minimum, double maximum,
            void (*change)(ZrWidget, const void*))
{
    Put(d, label, ZrCreateFittedMessage(frame, 10, 10, Rs(d, labelKey), nullptr));
    // The limits come in metres and the field takes whole thousandths. Rounding matters because
    // 1.005 * 1000 is slightly below 1005 in binary, and plain truncation would give 1004.
    Put(d, field,
        ZrCreateDistField(frame, 100, 10, 15, nullptr, 0, 0, int32_t(std::lround(minimum * 1000)),
                          int32_t(std::lround(maximum * 1000)), nullptr, change, nullptr, nullptr));
}

void NewRadio(const Dialog& d, ZrWidget frame, const char* caption, const char* captionKey,
              const char* group, std::initializer_list<Item> items,
              void (*change)(ZrWidget, const char*, const char*))
{
    Put(d, caption, ZrCreateFittedMessage(frame, 10, 10, Rs(d, captionKey), nullptr));
    ZrWidget box = ZrCreateCheckBoxWidget(frame, 100, 10, nullptr, 1, 0, 0, nullptr, change);
    for (const Item& i : items) ZrAppendCheckBox(box, Rs(d, i.labelKey), i.name);
    Put(d, group, box);
}

void NewFooter(const Dialog& d, ZrWidget control, PressFn ok, PressFn apply,
               void (*changed)(ZrWidget, const char*, const char*))
{
    Put(d, "AreaListMessage",
        ZrCreateFittedMessage(control, 10, 10, Rs(d, "AreaListLabel"), nullptr));
    ZrWidget area = ZrCreateDropDownListBox(control, 80, 10, 200, 88, changed);
    for (const Item& i : {Item {"SelectObj", "SelectObj"}, Item {"SelectGroup", "Group"},
                          Item {"SelectRoom", "Room"}, Item {"SelectAll", "All"}})
        ZrAppendDropDownListBox(area, Rs(d, i.labelKey), i.name);
    Put(d, "AreaListDropDown", area);
    Put(d, "OkButton", ZrCreateButton(control, 0, 0, Rs(d, "OkButtonLabel"), nullptr, 1, 0, ok));
    Put(d, "CancelButton",
        ZrCreateButton(control, 0, 0, Rs(d, "Cancel"), nullptr, 0, 1, &ZrAllowPopupClose));
    Put(d, "ApplyButton", ZrCreateButton(control, 0, 0, Rs(d, "Apply"), nullptr, 0, 0, apply));
}

// Takes two lists so that the field column is measured over all labels and does not jump sideways
// when rows are hidden. With label widths 60 and 84 the fields start at x 104; two fields 21 high
// then sit at y 12 and 42, and the result is 63. With nothing shown the result is 12.
int32_t PlaceRows(const Dialog& d, std::initializer_list<const char*> labels,
                  std::initializer_list<const char*> shown)
{
    int32_t widest = 0;
    for (const char* l : labels) widest = std::max(widest, ZrGetWidgetWidth(W(d, l)));
    const int32_t fx = widest + 20;
    int32_t y = 12, bottom = 12;
    for (const char* l : shown) {
        // The field's name is its label's with "DF".
        const std::string fieldName = std::string(l) + "DF";
        ZrWidget label = W(d, l), field = W(d, fieldName.c_str());
        ZrSetWidgetPos(field, fx, y);
        // The labels are aligned on their right edges, 5 pixels before the fields, so the widest
        // one starts at x 15.
        ZrSetWidgetPos(label, fx - ZrGetWidgetWidth(label) - 5,
                       Centred(y, ZrGetWidgetHeight(field), ZrGetWidgetHeight(label)));
        bottom = Bottom(field);
        y = bottom + 9;
    }
    return bottom;
}

// One list serves for both measuring and placing, so a row left out by the caller no longer counts
// towards the column, unlike in PlaceRows.
int32_t PlaceRowPairs(const Dialog& d, std::initializer_list<Row> rows)
{
    int32_t widest = 0;
    for (const Row& r : rows) widest = std::max(widest, ZrGetWidgetWidth(W(d, r.label)));
    const int32_t fx = widest + 20;
    int32_t y = 12, bottom = 12;
    for (const Row& r : rows) {
        ZrWidget label = W(d, r.label), field = W(d, r.field);
        ZrSetWidgetPos(field, fx, y);
        ZrSetWidgetPos(label, fx - ZrGetWidgetWidth(label) - 5,
                       Centred(y, ZrGetWidgetHeight(field), ZrGetWidgetHeight(label)));
        bottom = Bottom(field);
        y = bottom + 9;
    }
    return bottom;
}

void PlaceRadio(const Dialog& d, const char* caption, const char* group, int32_t y)
{
    ZrWidget c = W(d, caption), g = W(d, group);
    // The caption's width cancels out below: it starts at x 18 however long its text is, and only
    // the group moves with the text.
    const int32_t bx = ZrGetWidgetWidth(c) + 20;
    ZrSetWidgetPos(g, bx, y);
    ZrSetWidgetPos(c, bx - ZrGetWidgetWidth(c) - 2,
                   Centred(y, ZrGetWidgetHeight(g), ZrGetWidgetHeight(c)));
}

int32_t FooterWidth(const Dialog& d)
{
    // PlaceFooter uses 17 of these 45 pixels: 5 between caption and list and 6 at each of the two
    // gaps between buttons. If its right edge lies exactly this width from the frame's left, 28
    // remain between the list and OK.
    int32_t sum = 45;
    for (const char* n :
         {"ApplyButton", "CancelButton", "OkButton", "AreaListDropDown", "AreaListMessage"})
        sum += ZrGetWidgetWidth(W(d, n));
    return sum;
}

// Needs the frame above in its final place and size, since the line hangs from its bottom and left
// edges.
void PlaceFooter(const Dialog& d, ZrWidget above, int32_t right)
{
    ZrWidget caption = W(d, "AreaListMessage"), list = W(d, "AreaListDropDown");
    const int32_t y = Bottom(above) + 12;
    ZrSetWidgetPos(list, ZrGetWidgetX(above) + ZrGetWidgetWidth(caption) + 5, y);
    ZrSetWidgetPos(caption, ZrGetWidgetX(above),
                   Centred(y, ZrGetWidgetHeight(list), ZrGetWidgetHeight(caption)));
    int32_t x = right;
    // Runs from right to left, so the names stand in reverse of their order on screen. With right
    // at 400 and buttons 70 wide, Apply lands at 330, Cancel at 254 and OK at 178.
    for (const char* n : {"ApplyButton", "CancelButton", "OkButton"}) {
        ZrWidget b = W(d, n);
        x -= ZrGetWidgetWidth(b);
        ZrSetWidgetPos(b, x, y);
        x -= 6;
    }
    // The control is sized first because the popup is then fitted round it; the screen check below
    // needs the popup's final width.
    ZrAutoSizeWidget(W(d, "Control"), 6);
    ZrWidget window = W(d, "Window");
    ZrFitPopupToChildren(window);
    // Grown beyond the screen's edges, the popup comes back onto it.
    const int32_t over = ZrGetWidgetRight(window) - ZrScreenWidth();
    // A popup at x 1500 ending at 2000 on a screen 1920 wide is 80 over and moves to 1420. One
    // wider than the screen stops at 0, which keeps its left edge in view.
    if (over > 0) ZrSetWidgetX(window, std::max(0, ZrGetWidgetX(window) - over));
    if (ZrGetWidgetY(window) < 0) ZrSetWidgetY(window, 0);
}

// Changes visibility only; the rows below close the gap when PlaceRows runs again with the
// matching shown list.
void ShowRow(const Dialog& d, const char* label, const char* field, bool show)
{
    for (ZrWidget w : {W(d, label), W(d, field)}) show ? ZrShowWidget(w) : ZrHideWidget(w);
}

void EnableRow(const Dialog& d, const char* label, const char* field, bool enable)
{
    ZrEnableWidget(W(d, label), enable ? 1 : 0);
    ZrEnableWidget(W(d, field), enable ? 1 : 0);
}

bool ReadField(const Dialog& d, const char* field, double minimum, double maximum,
               const char* errorKey, double* metres)
{
    const double v = ZrDistFieldInput(W(d, field));
    // The error query names no field, so it has to follow the reading directly, before another
    // field is read.
    if (ZrDistFieldInputError() || !std::isfinite(v)) {
        ZrDoNoticeRs(RsPkg(d).c_str(), nullptr, errorKey, 2, 1, "Ok", "_nil", "_nil");
        return false;
    }
    // Below the minimum a field is raised only on Enter or Tab: an applied value is raised here.
    // Nothing (0 or less) where a size must be positive keeps the object's own value.
    *metres = v <= 0 && minimum > 0 ? v : std::clamp(v, minimum, maximum);
    return true;
}

void ApplyToArea(const Dialog& d, ObjectFn fn)
{
    ApplyToAreaAsOneStep(ZrGetDropDownListBoxSelection2(W(d, "AreaListDropDown")), fn);
}

void Follow(const Dialog& d, Snapper* obj, TakeUpWhy why)
{
    // A dialog just being shown skips both tests, so its controls get their state whatever the
    // popup reports at that moment.
    if (why != kTakeUpShown && (!IsShown(d) || IsAutoInsert() > 0)) return;
    // A null object, or a dialog without a takes function, counts as not taken.
    const bool takes = obj && d.takes && d.takes(obj);
    // A drop refreshes the values only: the enabled state stays as the selection left it, even
    // when the dropped object is of another kind.
    if (why == kTakeUpDropped) {
        if (takes && d.takeUp) d.takeUp(obj, why);
        return;
    }
    if (!takes) {
        Disable(d);
        return;
    }
    // Everything is enabled before takeUp runs, so that takeUp can switch single rows off again;
    // the other way round its choices would be lost.
    ZrEnableChildren(W(d, "Control"), 1);
    if (d.takeUp) d.takeUp(obj, why);
}

// With nothing selected this leaves only Cancel enabled.
void FollowShown(const Dialog& d) { Follow(d, GetSelectObj(), kTakeUpShown); }

void FollowDeselection(const Dialog& d)
{
    if (IsShown(d) && IsAutoInsert() <= 0) Disable(d);
}

// The build puts a new window under the same name, so the window is looked up only after it; a
// pointer fetched earlier would be the old one. It is moved before it is shown, so it appears in
// its place.
void ReopenAt(const Dialog& d, double x, double y)
{
    if (d.build) d.build();
    ZrSetWidgetPos(W(d, "Window"), x, y);
    ZrPopupShow(W(d, "Window"));
}

// The hooks are plain functions without a context argument, which is why each dialog passes its
// own set. The flag sits in the dialog and keeps a rebuild from registering them again, which
// would run them twice per event.
void Hook(Dialog& d, void (*selected)(Snapper*, Snapper*), void (*deselected)(Snapper*, Snapper*),
          void (*dropped)(Snapper*, PointValue))
{
    if (d.hooked) return;
    d.hooked = true;
    PutSelectedHook(selected);
    PutDeselectedHook(deselected);
    PutAfterDropHook(dropped);
}

}  // namespace stairsdlg
