// The JPEG compression dialog.
#include "std/common/t3d/render/jpgsetting.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/slider.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/cstr.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/popup.h"
#include "kernel/rswidget/rswidget.h"
#include "std/common/t3d/render/notice.h"

namespace {

// Keeps three controls on one JPEG quality: a number field, a slider and a list of named levels. A
// change in one is carried to the others by its callback, while the preference stays untouched
// until OK, which stores the slider's value and returns to the caller. Building creates the
// widgets, registers them by name and lays them out; the values are filled in each time the window
// is shown. Widgets are looked up by name at every use, so no pointer outlives a rebuilt dialog.
constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "JPGSetting";
constexpr int32_t kDefault = 85;

ZrWidget W(const char* name) { return ZrGetWidgetExact(kPkg, kPopup, name); }

void Put(const char* name, ZrWidget widget)
{
    // Registered twice: under the bare name, and under package, popup and name, which is where W
    // finds it.
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, kPopup, name, widget);
}

// Sets the slider and the field but not the level list; callers that start from a number select
// the level themselves with JpgLevelFromValue.
void Show(int32_t value)
{
    ZrSetSliderWidgetValue(W("JpgCompressionSlider"), value);
    ZrSetNumericFieldInput(W("JpgCompressionNF"), value);
}

void SliderMoved(ZrWidget, int value)
{
    // The slider already stands at the value, so only the list and the field follow.
    JpgLevelFromValue(value);
    ZrSetNumericFieldInput(W("JpgCompressionNF"), value);
}

void FieldAccepted(ZrWidget field, const void*)
{
    const int32_t value = ZrNumericFieldInput(field);
    JpgLevelFromValue(value);
    // Sends the accepted number to the slider, from which OK reads it.
    Show(value);
}

void LevelChosen(ZrWidget, const char*, const char* name) { JpgValueFromLevel(name); }

int DefaultPressed(ZrWidget)
{
    // Changes the controls only; 85 is stored when OK is pressed.
    Show(kDefault);
    JpgLevelFromValue(kDefault);
    return 0;
}

int ExecutePressed(ZrWidget) { return ExecuteJPGSetting(); }
int CancelPressed(ZrWidget) { return ReturnTrue(); }

void Shown(ZrWidget) { FillJPGSetting(); }

// A caller still registered when the dialog closes is dropped unheard: nothing is saved.
int Closed(ZrWidget)
{
    if (IsPopupCalled(kPkg, kPopup)) CancelPopup(kPkg, kPopup);
    return 1;
}

void PlaceRight(ZrWidget widget, int32_t right)
{
    // For a right edge of 300 and a width of 80, x becomes 220. The widget must already have its
    // final width.
    ZrSetWidgetX(widget, right - ZrGetWidgetWidth(widget));
}

}  // namespace

int32_t GetJpgCompression()
{
    const int32_t value = GetPrefINT(kPkg, "JpgCompression");
    // A value of 0 is taken as "none stored" and read as 85.
    return value ? value : kDefault;
}

int32_t SetJpgCompression(int32_t value)
{
    PutPrefINT(kPkg, "JpgCompression", value);
    return SavePrefs();
}

const char* JpgLevelOfValue(int32_t v)
{
    // The bands are 1 to 24 Low, 25 to 74 Medium, 75 to 99 High and 100 Max; anything outside 1 to
    // 100 also falls to Medium. The value JpgValueOfLevel gives for a level (10, 50, 85, 100) lies
    // in that level's own band, so going from level to value and back keeps the level.
    if (v >= 1 && v <= 24) return "Low";
    if (v >= 75 && v <= 99) return "High";
    if (v == 100) return "Max";
    return "Medium";
}

int32_t JpgValueOfLevel(const char* level)
{
    // Null and unknown names give the Medium value.
    if (!level) return 50;
    if (std::strcmp(level, "Low") == 0) return 10;
    if (std::strcmp(level, "High") == 0) return 85;
    if (std::strcmp(level, "Max") == 0) return 100;
    return 50;
}

void ShowJPGSetting()
{
    // Built only when no window is registered. The controls get their values from the Shown
    // callback, so a window shown again starts from the stored preference, not from what was last
    // left in it.
    if (!W("Window")) BuildJPGSetting();
    if (ZrWidget window = W("Window")) ZrPopupShow(window);
}

void BuildJPGSetting()
{
    ScriptDialogWindow look;
    look.closing = &Closed;
    look.positionMode = 3;
    const ScriptDialogFrame frame =
        BeginScriptDialog(kPkg, kPopup, "popup3d/jpgsetting.res", &ReopenJPGSetting, &Shown, look);
    ZrWidget window = frame.window, control = frame.control;
    // Repeated before each widget, so that properties set for one do not carry over to the next.
    ResetRSWidgetProps();
    Put("JpgCompressionMSG", CreateRSMessage(kPkg, kPopup, "JpgCompressionMSG", control));
    ResetRSWidgetProps();
    Put("JpgCompressionNF", CreateRSNumField(kPkg, kPopup, "JpgCompressionNF", control,
                                             &FieldAccepted, nullptr, nullptr));
    ResetRSWidgetProps();
    Put("JpgCompressionDropDown",
        CreateRSDropDownListBox(kPkg, kPopup, "JpgCompressionDropDown", control, &LevelChosen));
    ResetRSWidgetProps();
    // Both callbacks of the slider are the same function, so field and list follow at either
    // event.
    Put("JpgCompressionSlider",
        CreateRSSlider(kPkg, kPopup, "JpgCompressionSlider", control, &SliderMoved, &SliderMoved));
    for (const char* name : {"JpgExplanation1MSG", "JpgExplanation2MSG"}) {
        ResetRSWidgetProps();
        Put(name, CreateRSSizedMessage(kPkg, kPopup, name, control, 0));
    }
    ResetRSWidgetProps();
    Put("JpgDefaultButton",
        CreateRSButton(kPkg, kPopup, "JpgDefaultButton", control, &DefaultPressed));
    ResetRSWidgetProps();
    Put("ExecuteButton", CreateRSButton(kPkg, kPopup, "ExecuteButton", control, &ExecutePressed));
    ResetRSWidgetProps();
    Put("CancelButton", CreateRSButton(kPkg, kPopup, "CancelButton", control, &CancelPressed));
    ClearForthDict();
    // The order matters: the first sizing settles the widgets' own sizes, which LayoutJPGSetting
    // reads, and the second fits control and window to the places the layout gave them.
    ZrAutoSizeWidget(control, 20);
    ZrAutoSizePopup(window);
    LayoutJPGSetting();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ReopenJPGSetting(double x, double y, float, float)
{
    // Only the position is restored; the size is ignored because building sizes the window to its
    // contents.
    BuildJPGSetting();
    if (ZrWidget window = W("Window")) {
        ZrSetWidgetPos(window, x, y);
        ZrPopupShow(window);
    }
}

void FillJPGSetting()
{
    const int32_t value = GetJpgCompression();
    JpgLevelFromValue(value);
    Show(value);
}

void JpgLevelFromValue(int32_t value)
{
    ZrSelectDropDownListBoxStr2(W("JpgCompressionDropDown"), JpgLevelOfValue(value));
}

void JpgValueFromLevel(const char* level) { Show(JpgValueOfLevel(level)); }

void LayoutJPGSetting()
{
    ZrWidget message = W("JpgCompressionMSG"), field = W("JpgCompressionNF");
    ZrWidget drop = W("JpgCompressionDropDown"), slider = W("JpgCompressionSlider");
    ZrWidget first = W("JpgExplanation1MSG"), second = W("JpgExplanation2MSG");
    ZrWidget reset = W("JpgDefaultButton"), execute = W("ExecuteButton"),
             cancel = W("CancelButton");
    // Each widget is placed from ones already placed, so the order of these lines counts. With the
    // message ending at 100 the field starts at 106; a field 40 wide ends at 146 and the list
    // starts at 152.
    ZrSetWidgetPos(field, ZrGetWidgetRight(message) + 6, ZrGetWidgetY(message));
    ZrSetWidgetPos(drop, ZrGetWidgetRight(field) + 6, ZrGetWidgetY(message));
    ZrSetWidgetPos(slider, ZrGetWidgetX(message), ZrGetWidgetDown(message) + 20);
    ZrSetWidgetPos(first, ZrGetWidgetX(slider), ZrGetWidgetDown(slider) + 2);
    ZrSetWidgetY(second, ZrGetWidgetDown(slider) + 2);
    PlaceRight(second, ZrGetWidgetRight(slider));
    ZrSetWidgetY(reset, ZrGetWidgetDown(second) + 12);
    // The three buttons are aligned to the right edge of the list, so the first row must be final
    // by now.
    PlaceRight(reset, ZrGetWidgetRight(drop));
    ZrSetWidgetY(cancel, ZrGetWidgetDown(reset) + 12);
    PlaceRight(cancel, ZrGetWidgetRight(drop));
    // Takes its row and its right edge from the Cancel button, which is therefore placed first.
    ZrSetWidgetY(execute, ZrGetWidgetY(cancel));
    PlaceRight(execute, ZrGetWidgetX(cancel) - 6);
}

int ExecuteJPGSetting()
{
    ZrWidget control = W("Control");
    // The controls are off while the value is saved and a notice may be up, and on again
    // afterwards for the next showing.
    ZrEnableChildren(control, 0);
    // The slider, which every change of the field and the level reaches, gives the value.
    NoticeIfPrefsUnsaved(SetJpgCompression(ZrSliderWidgetValue(W("JpgCompressionSlider"))));
    // Comes after the value is stored, so the caller can read it on return. A failed write brings
    // the notice but still returns 1 to the caller.
    ReturnPopup(kPkg, kPopup, 1);
    ZrEnableChildren(control, 1);
    return 1;
}
