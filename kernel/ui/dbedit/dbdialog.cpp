/*
 * Holds the steps shared by the editor's dialogs: finding widgets by dialog and name, building and
 * hiding dialogs, placing buttons and putting questions to the user. A dialog is begun first, its
 * control then becomes the parent of the widgets, these are registered as they are made, and the
 * script dictionary is released after the last one. Placing and fitting look widgets up by name,
 * so they work only after registration.
 */
#include "kernel/ui/dbedit/dbdialog.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/widget/autosize.h"
#include "kernel/arch/win32/sysdep/widget/wgeometry.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/error.h"
#include "kernel/basic/resfile.h"
#include "kernel/basic/rs.h"
#include "kernel/core/ui/scriptdlg.h"
#include "kernel/pkg/pkg.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"
#include "kernel/ui/dbedit/dbedit.h"

ZR_SOURCE_NAME("kernel/ui/dbedit/dbdialog");

namespace {
DbEditNoticeFn noticeFn = nullptr;
}  // namespace

void SetDbEditNoticeFunction(DbEditNoticeFn notice) { noticeFn = notice; }

// An installed function gets all arguments unchanged, fromKey included, so it has to tell a
// resource key from plain text itself.
const char* DbEditNotice(const char* text, int32_t fromKey, int32_t icon, int32_t defaultButton,
                         const char* label1, const char* label2, const char* label3)
{
    if (noticeFn) return noticeFn(text, fromKey, icon, defaultButton, label1, label2, label3);
    if (fromKey)
        return ZrDoNoticeRs("ZR", nullptr, text, icon, defaultButton, label1, label2, label3);
    return ZrDoNoticeText("ZR", nullptr, text, icon, defaultButton, label1, label2, label3);
}

namespace dbedit {

ZrWidget Widget(const char* dialog, const char* name)
{
    return ZrGetWidgetExact(kPkg, dialog, name);
}

// A dialog that was not built yet has no "Window"; the test stops there and answers 0.
int IsShown(const char* dialog)
{
    ZrWidget window = Widget(dialog, "Window");
    return window && ZrIsPopupVisible(window);
}

void HideIfShown(const char* dialog)
{
    if (IsShown(dialog)) ZrPopupHide(Widget(dialog, "Window"));
}

ZrWidget Put(const char* dialog, const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(kPkg, dialog, name, widget);
    return widget;
}

ZrWidget BeginDialog(const char* dialog, const char* file, ZrPopupShowCB show, ZrPopupCloseCB close)
{
    // Not rebuilt with the interface; their texts climb to the bare keys only.
    ScriptDialogWindow look;
    look.closing = close;
    // Just the top bit is set; the value is too large for a positive int32_t, hence the cast.
    look.loadFlags = static_cast<int32_t>(0x80000000u);
    look.place = kScriptInKernel;
    look.textParent = "";
    return BeginScriptDialog(kPkg, dialog, file, nullptr, show, look).control;
}

void EndWidgets() { ClearForthDict(); }

void FitDialog(const char* dialog)
{
    // The control needs its final size first, since the window is fitted around it.
    ZrAutoSizeWidget(Widget(dialog, "Control"), 6);
    ZrAutoSizePopup(Widget(dialog, "Window"));
}

void PlaceListButtons(const char* dialog)
{
    ZrWidget list = Widget(dialog, "DBList");
    ZrWidget cancel = Widget(dialog, "CancelButton");
    ZrWidget open = Widget(dialog, "OpenButton");
    const PointValue at = ZrGetWidgetPos(list);
    // For a list at x = 10 that is 300 wide and a Cancel of 80, Cancel starts at 230; an Open of
    // 70 then starts at 230 - 6 - 70 = 154.
    const double cancelX = at.x + ZrGetWidgetWidth(list) - ZrGetWidgetWidth(cancel);
    const double y = at.y + ZrGetWidgetHeight(list) + 12;
    ZrSetWidgetPos(cancel, cancelX, y);
    ZrSetWidgetPos(open, cancelX - 6 - ZrGetWidgetWidth(open), y);
}

int PressCancel(ZrWidget) { return 1; }

}  // namespace dbedit
