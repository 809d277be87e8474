// The "Text" dialog: font, bold, italic and size of the caret or the selection, for the selected
// text, its group, its room or every text, in one undo step. Its widgets come from the layout
// script popup/text.res.
#include <algorithm>
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/checkbox.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/resfile.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/input/update.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/hud/arealist.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/popup/areadlg.h"
#include "std/common/text/richtext.h"
#include "std/common/text/text.h"

namespace {

// Both names key every widget lookup below, so they have to match the ones the widgets are
// registered under in Put.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Text";
// One typographic point in metres; the dialog's sizes are points at scale 1:50.
constexpr double kPoint = 0.00035277777777777776;
constexpr double kScale = 50;

// The order is the model's font numbering less one: FontCode returns the index plus 1, and
// RefreshTextDialog goes back with font - 1. "Courier", at index 2, is font 3.
const char* const kFonts[] = {"Times", "Helvetica", "Courier", "Symbol"};

// Widgets are looked up by name at each use and no pointer is kept here. A null "Window" means the
// dialog has not been built, which IsShown and OpenTextDialog test for.
ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget) { PutAreaDialogWidget(kPkg, kPopup, name, widget); }

bool IsShown() { return W("Window") && ZrIsPopupVisible(W("Window")); }

void EnableControls(int on) { EnableAreaDialog(kPkg, kPopup, on); }

// The list, the boxes and the size field all end up here through callbacks of different
// signatures, so an edit to any of them arms Apply; ApplyToObj disarms it once the values are
// written.
void EnableApply() { ZrEnableWidget(W("ApplyButton"), 1); }
void ListChosen(ZrWidget, const char*, const char*) { EnableApply(); }
void BoxChanged(ZrWidget, const char*, const char*) { EnableApply(); }
void SizeAccepted(ZrWidget, const void*) { EnableApply(); }

// A null or unknown name falls back to 1, Times, so a list without a selection still gives a valid
// font.
int32_t FontCode(const char* name)
{
    for (int32_t i = 0; i < 4; i++)
        if (name && std::strcmp(name, kFonts[i]) == 0) return i + 1;
    return 1;
}

// Runs as the template argument of both the OK and the Apply handler. Objects other than texts
// leave before the undo call, so they record nothing.
void ApplyToObj(Snapper* obj)
{
    if (!IsTextObject(obj)) return;
    // Has to precede SetTextAttributes, so that the undo step holds the object as it was.
    UndoChangeObj(obj);
    ZrPushCursor(static_cast<CursorKind>(2));
    const int32_t font = FontCode(ZrGetDropDownListBoxSelection2(W("FontListDropDown")));
    const int32_t bold = ZrIsCheckBoxWidgetSelected2(W("BoldCHB"), "1");
    const int32_t italic = ZrIsCheckBoxWidgetSelected2(W("ItalicCHB"), "1");
    // Points on paper become metres in the drawing: 12 points give 12 x 0.00035278 x 50, about
    // 0.212.
    const double height = ZrNumericFieldInput(W("FontSizeNF")) * kPoint * kScale;
    // Updates are flushed only when the attributes call reports a nonzero result, and before the
    // cursor pushed above is popped.
    if (SetTextAttributes(obj, font, bold, italic, height)) FlushUpdates();
    ZrPopCursor();
    EndUndoStep();
    ZrEnableWidget(W("ApplyButton"), 0);
}

// Shared by the show callback and the selection hook. Without a text object the controls are
// disabled but keep their last values.
void Follow(Snapper* obj)
{
    if (IsTextObject(obj)) {
        EnableControls(1);
        RefreshTextDialog();
    } else {
        EnableControls(0);
    }
}

void Shown(ZrWidget) { Follow(GetSelectObj()); }

void AfterSelected(Snapper* obj, Snapper*)
{
    // Selections made while the window is hidden are passed over; Shown catches up by reading the
    // current selection itself.
    if (IsShown() && !IsAutoInsert()) Follow(obj);
}

void AfterDeselected(Snapper*, Snapper*)
{
    if (IsShown() && !IsAutoInsert()) EnableControls(0);
}

// A drop changes nothing the dialog displays; the empty function fills the third place of
// AddAreaDialogHooks.
void AfterDrop(Snapper*, PointValue) { }

void LayOut()
{
    ZrWidget list = W("AreaListDropDown"), message = W("AreaListMessage");
    // As wide as the buttons' row, or wider where the style boxes need it: narrow buttons
    // would cut "Bold" and "Italic" off.
    ZrSetWidgetWidth(W("FontContainer"),
                     std::max(ZrGetWidgetRight(W("ApplyButton")) - ZrGetWidgetX(message),
                              ZrGetWidgetRight(W("ItalicCHB")) + 5));
    // Centres the message on the list's height: a list at 10 that is 24 high and a message 14 high
    // put the message at 15.
    ZrSetWidgetY(message,
                 ZrGetWidgetY(list) + (ZrGetWidgetHeight(list) - ZrGetWidgetHeight(message)) / 2);
    // Works from the inside out: the container's width is set first, then the control is fitted,
    // then the window round it.
    ZrAutoSizeWidget(W("Control"), 6);
    ZrAutoSizePopup(W("Window"));
}

void Build();

void Build()
{
    const AreaDialogFrame frame = BeginAreaDialog(kPkg, kPopup, "popup/text.res", "FontContainer",
                                                  &ReopenPopup<W, Build>, &Shown);
    ZrWidget font = frame.rows;
    ResetRSWidgetProps();
    Put("FontListDropDown",
        CreateRSDropDownListBox(kPkg, kPopup, "FontListDropDown", font, &ListChosen));
    for (const char* name : {"BoldCHB", "ItalicCHB"}) {
        ResetRSWidgetProps();
        Put(name, CreateRSCheckBox(kPkg, kPopup, name, font, &BoxChanged));
    }
    ResetRSWidgetProps();
    Put("FontSizeNF",
        CreateRSNumField(kPkg, kPopup, "FontSizeNF", font, &SizeAccepted, nullptr, nullptr));
    EndAreaDialog(kPkg, kPopup, frame.control, &ListChosen, &PressOkToArea<W, ApplyToObj>,
                  &PressApplyToArea<W, ApplyToObj>);
    // LayOut finds the widgets by name, so it can run only after all of them have been put.
    LayOut();
    AddAreaDialogHooks(&AfterSelected, &AfterDeselected, &AfterDrop);
}

}  // namespace

void OpenTextDialog()
{
    // Built on the first opening only; later calls show the same window again.
    if (!W("Window")) Build();
    ZrPopupShow(W("Window"));
}

void RefreshTextDialog()
{
    Snapper* obj = GetSelectObj();
    // Callers need not check first: a hidden dialog, an empty selection or an object not fully
    // alive leaves the fields untouched.
    if (!IsShown() || !obj || !IsFullyAlive(obj)) return;
    const RichChar* a = GetTextAttributes(obj);
    const int32_t font = RichCharFont(a);
    // Guards the index into kFonts; a font outside 1 to 4 leaves the list's selection as it is.
    if (font >= 1 && font <= 4)
        ZrSelectDropDownListBoxStr2(W("FontListDropDown"), kFonts[font - 1]);
    ZrSetNonXCheckBoxWidget(W("BoldCHB"), "1", RichCharBold(a));
    ZrSetNonXCheckBoxWidget(W("ItalicCHB"), "1", RichCharItalic(a));
    const double points = RichCharHeightUnits(a) / 10000.0 / kScale / kPoint;
    ZrSetNumericFieldInput(W("FontSizeNF"), static_cast<int32_t>(points));
}
