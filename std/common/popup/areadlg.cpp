/*
 * Brackets the building of a dialog whose rows differ from case to case. BeginAreaDialog runs the
 * layout script and makes an empty box, the caller fills that box with its rows, and EndAreaDialog
 * adds the area list and buttons and clears the script's words. No state is kept here: later calls
 * find the widgets by package, popup and name.
 */
#include "std/common/popup/areadlg.h"

#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/custom/hud/arealist.h"
#include "kernel/rswidget/forth.h"
#include "kernel/rswidget/rswidget.h"

void PutAreaDialogWidget(const char* pkg, const char* popup, const char* name, ZrWidget widget)
{
    PutRSWidget(name, widget);
    ZrPutWidget(pkg, popup, name, widget);
}

AreaDialogFrame BeginAreaDialog(const char* pkg, const char* popup, const char* script,
                                const char* rowsName, ReloadPopupFn reopen, ZrPopupShowCB shown)
{
    const ScriptDialogFrame made = BeginScriptDialog(pkg, popup, script, reopen, shown);
    AreaDialogFrame frame {made.window, made.control, nullptr};
    ResetRSWidgetProps();
    frame.rows = CreateRSContainer(pkg, popup, rowsName, frame.control, nullptr);
    PutAreaDialogWidget(pkg, popup, rowsName, frame.rows);
    return frame;
}

void EndAreaDialog(const char* pkg, const char* popup, ZrWidget control, ZrComboBoxSelectCB chosen,
                   ZrButtonCB ok, ZrButtonCB apply)
{
    CreateRSAreaListAndButtons(pkg, popup, control, chosen, ok, apply,
                               [pkg, popup](const char* name, ZrWidget widget) {
                                   PutAreaDialogWidget(pkg, popup, name, widget);
                               });
    ClearForthDict();
    // Works only after the call above, whose callback registers the drop-down under this name.
    ZrSelectDropDownListBoxStr2(ZrGetWidgetExact(pkg, popup, "AreaListDropDown"), "SelectObj");
}

void EnableAreaDialog(const char* pkg, const char* popup, int on)
{
    ZrEnableChildren(ZrGetWidgetExact(pkg, popup, "Control"), on);
    // Must follow the line above, which also greys Cancel when on is 0.
    ZrEnableWidget(ZrGetWidgetExact(pkg, popup, "CancelButton"), 1);
}

void AddAreaDialogHooks(SnapperOtherHook selected, SnapperOtherHook deselected,
                        SnapperPointHook dropped)
{
    PutSelectedHook(selected);
    PutDeselectedHook(deselected);
    // A dialog with no interest in drops passes null.
    if (dropped) PutAfterDropHook(dropped);
}
