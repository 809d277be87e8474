// What the product's dialogs share while they are built from their layout scripts
// (home/dravik/res/main/popup/*.res): the script loaded with its resource package and the
// re-opener after a user-interface reload, and each widget registered under ("DravikMain", popup,
// name) as it is made.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/core/ui/reload.h"

// Registers the widget made last and readies the interpreter for the next; answers the widget.
ZrWidget DravikPutPopupWidget(const char* popup, const char* name, ZrWidget widget);
void DravikEndPopup();
// Declares the popup's resource package ("DravikMain<popup>"), registers the re-opener of its
// "Window", loads the script file of the package's popup folder compiled, then makes the popup's
// "Window" (its parent the main window, shown with the callback, its closing always allowed
// unless another callback is given) and its "Control"; answers the control, the interpreter
// ready for the next widget.
ZrWidget DravikBeginPopupWindow(const char* popup, const char* file, ReloadPopupFn reopen,
                                ZrPopupShowCB shown, ZrPopupCloseCB closing = &ZrAllowPopupClose);
// The rebuilt popup of a user-interface reload shown at its old place.
void DravikShowPopupAt(const char* popup, double x, double y);
// A sheet cell's text into its buffer, cut there (the overrun reported).
void DravikCellText(char* buffer, int size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The widget of the product's popup, or null (no look-up along the parent packages).
ZrWidget DravikPopupWidget(const char* popup, const char* name);
// The popup's window exists and is shown.
int DravikIsPopupShown(const char* popup);
