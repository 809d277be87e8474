// The object move popup.
#include "kernel/ui/popup/objmove.h"

#include <cmath>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/focus.h"
#include "kernel/arch/win32/sysdep/widget/numfield.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/common/pref.h"
#include "kernel/core/ui/arrangecmd.h"
#include "kernel/core/ui/reload.h"
#include "kernel/rswidget/construct.h"
#include "kernel/rswidget/popup.h"

ZR_SOURCE_NAME("kernel/ui/popup/objmove");

namespace {

constexpr const char* kPkg = "ZR";
constexpr const char* kPopup = "ObjectMove";
constexpr const char* kStepPref = "ZRObjectMoveStepDF";
constexpr double kStepLimit = 10000;
constexpr double kTolerance = 1e-10;

double gStep = kObjectMoveStepDefault;

struct Arrow {
    const char* name;
    const char* image;
    int32_t direction;
};
// In the order they are made: the top row, the middle two, the bottom row.
constexpr Arrow kArrows[] = {
    {"UpLeftButton", "#211", 1}, {"UpButton", "#208", 2},        {"UpRightButton", "#214", 3},
    {"LeftButton", "#202", 8},   {"RightButton", "#205", 4},     {"DownLeftButton", "#220", 7},
    {"DownButton", "#217", 6},   {"DownRightButton", "#223", 5},
};

ZrWidget Find(const char* name) { return ZrGetWidget(kPkg, kPopup, name); }

// A step counts as 0 within the tolerance of it and as the limit within the tolerance of that.
bool InStepRange(double step) { return step > -kTolerance && step < kStepLimit - kTolerance; }

void* SelectedObject()
{
    auto selected = GetObjectMoveHooks().selectedObject;
    return selected ? selected() : nullptr;
}

void StepAccepted(ZrWidget, const void* value)
{
    if (value) SetObjectMoveStep(*static_cast<const double*>(value));
}

int PressArrow(ZrWidget button)
{
    for (const Arrow& arrow : kArrows)
        if (Find(arrow.name) == button) return MoveSelectionStep(arrow.direction);
    return 0;
}

}  // namespace

void OpenObjectMovePopup()
{
    if (!Find("Window")) BuildObjectMovePopup();
    ZrPopupShow(Find("Window"));
}

void BuildObjectMovePopup()
{
    if (!GetRSPkgParent("ZRObjectMove")) PutPopupRSPkg(kPkg, kPopup);
    PutReloadPopup(kPkg, kPopup, "Window", &ReopenObjectMovePopup);
    ZrWidget window = CreatePopup(
        ZrGetWidget("ZR", "Main", "Window"), &RefreshObjectMovePopup, nullptr, 1, nullptr, nullptr,
        100, 100, GetRs(kPkg, "ObjectMovePopupLabel"), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ZrPutWidget(kPkg, kPopup, "Window", window);
    ZrWidget control = CreateControl(window, nullptr, nullptr, 0, 0, 100, 100, nullptr, 0, 0);
    ZrPutWidget(kPkg, kPopup, "Control", control);
    ZrWidget previous = nullptr;
    for (const Arrow& arrow : kArrows) {
        int x = 10;
        int y = 10;
        if (arrow.direction == 2 || arrow.direction == 3 || arrow.direction == 6 ||
            arrow.direction == 5) {
            x = ZrGetWidgetRight(previous) + 6;
            y = ZrGetWidgetY(previous);
        } else if (arrow.direction == 8) {
            y = ZrGetWidgetDown(Find("UpLeftButton")) + 6;
        } else if (arrow.direction == 4) {
            x = ZrGetWidgetX(Find("UpRightButton"));
            y = ZrGetWidgetDown(Find("UpRightButton")) + 6;
        } else if (arrow.direction == 7) {
            y = ZrGetWidgetDown(Find("LeftButton")) + 6;
        }
        previous = CreateButton(control, &PressArrow, x, y, arrow.image, 0, 0, nullptr);
        ZrPutWidget(kPkg, kPopup, arrow.name, previous);
    }
    // The field refuses a negative step itself; above it allows a million thousandths.
    ZrWidget step = CreateDistField(control, &StepAccepted, nullptr, nullptr, 10,
                                    ZrGetWidgetDown(Find("DownLeftButton")) + 12, 0, 8,
                                    GetRs(kPkg, "StepDFLabel"), 0, 0, 0, 1000000, nullptr);
    ZrPutWidget(kPkg, kPopup, "StepDF", step);
    gStep = GetObjectMoveStep();
    ZrAutoSizeWidget(control, 6);
    ZrAutoSizePopup(window);
}

void ReopenObjectMovePopup(double x, double y, float, float)
{
    BuildObjectMovePopup();
    ZrSetWidgetPos(Find("Window"), x, y);
    ZrPopupShow(Find("Window"));
}

double GetObjectMoveStep()
{
    if (!HasPref(kPkg, kStepPref)) {
        PutPrefREAL(kPkg, kStepPref, kObjectMoveStepDefault);
        SavePrefs();
    }
    return GetPrefREAL(kPkg, kStepPref);
}

void SetObjectMoveStep(double value)
{
    if (!InStepRange(value) || !std::isfinite(value)) {
        // A negative or oversized step would leave every button without effect.
        ZrDoNoticeRs(kPkg, Find("Window"), "StepRangeError", 2, 1, "Continue", nullptr, nullptr);
        if (ZrWidget field = Find("StepDF")) ZrSetDistFieldInput(field, gStep);
        return;
    }
    if (value < 0) value = 0;
    PutPrefREAL(kPkg, kStepPref, value);
    SavePrefs();
    gStep = value;
}

int MoveSelectionStep(int32_t direction)
{
    if (ZrDistFieldInputError()) {
        ZrDoNoticeRs(kPkg, Find("Window"), "StepError", 2, 1, "Continue", nullptr, nullptr);
        ZrSetWidgetFocus(Find("StepDF"));
        return 0;
    }
    int32_t code = ObjectMoveKeyCode(direction);
    auto send = GetObjectMoveHooks().sendMoveKey;
    if (code && InStepRange(gStep) && send && SelectedObject()) send(code);
    return 0;
}

void RefreshObjectMovePopup(ZrWidget)
{
    if (ZrWidget field = Find("StepDF")) ZrSetDistFieldInput(field, gStep);
    EnableObjectMoveButtons(SelectedObject());
}

void EnableObjectMoveButtons(void* object)
{
    int enable = object ? 1 : 0;
    for (const Arrow& arrow : kArrows)
        if (ZrWidget button = Find(arrow.name)) ZrEnableWidget(button, enable);
    if (ZrWidget field = Find("StepDF")) ZrEnableWidget(field, enable);
}

void ObjectMoveSelected(void* object, void*)
{
    ZrWidget window = Find("Window");
    if (window && ZrIsPopupVisible(window)) EnableObjectMoveButtons(object);
}

void ObjectMoveDeselected(void*, void*)
{
    ZrWidget window = Find("Window");
    if (window && ZrIsPopupVisible(window)) EnableObjectMoveButtons(nullptr);
}
