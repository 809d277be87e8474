// What the product's dialogs share while they are built from their layout scripts
// (home/dravik/res/main/popup/*.res): the script loaded with its resource package and the
// re-opener after a user-interface reload, and each widget registered under ("DravikMain", popup,
// name) as it is made.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/core/ui/reload.h"

// Declares the popup's resource package ("DravikMain<popup>"), registers the re-opener of its
// "Window", loads the script file of the package's popup folder compiled, and readies the layout
// interpreter for the first widget.
void DravikBeginPopup(const char* popup, const char* file, ReloadPopupFn reopen);
// Registers the widget made last and readies the interpreter for the next; answers the widget.
ZrWidget DravikPutPopupWidget(const char* popup, const char* name, ZrWidget widget);
void DravikEndPopup();
// The widget of the product's popup, or null (no look-up along the parent packages).
ZrWidget DravikPopupWidget(const char* popup, const char* name);
// The popup's window exists and is shown.
int DravikIsPopupShown(const char* popup);
