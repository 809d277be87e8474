// The frame shared by the property dialogs that apply their rows to the selected object, its
// group, its room or every such object: the layout script, the window, its control with one box
// for the rows, then the area list with OK, Cancel and Apply, and the selection hooks.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/ui/reload.h"
#include "kernel/core/ui/scriptdlg.h"

struct AreaDialogFrame {
    ZrWidget window;
    ZrWidget control;
    ZrWidget rows;
};

// Loads the dialog's script and makes its window, control and the rows' box (named rowsName),
// each put into the dialog's registry and the resource widgets'. The window rebuilds with reopen.
AreaDialogFrame BeginAreaDialog(const char* pkg, const char* popup, const char* script,
                                const char* rowsName, ReloadPopupFn reopen, ZrPopupShowCB shown);
// Below the rows: the area list, OK, Cancel and Apply; the selected object is the area.
void EndAreaDialog(const char* pkg, const char* popup, ZrWidget control, ZrComboBoxSelectCB chosen,
                   ZrButtonCB ok, ZrButtonCB apply);
// Puts a widget of the dialog into both registries.
void PutAreaDialogWidget(const char* pkg, const char* popup, const char* name, ZrWidget widget);
// Greys the dialog's widgets (off) or enables them; Cancel stays enabled.
void EnableAreaDialog(const char* pkg, const char* popup, int on);
// The selection hooks of a dialog, on their lists once however often it is built.
void AddAreaDialogHooks(SnapperOtherHook selected, SnapperOtherHook deselected,
                        SnapperPointHook dropped);
