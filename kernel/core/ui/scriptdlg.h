// Opening a dialog whose window its layout script describes: the script compiled as it loads, the
// window over the main window and its control, each in the dialog's registry and the resource
// widgets', and the window's reopen registered for a rebuild of the user interface. A dialog whose
// window holds more than the one control (a menu bar, a canvas, fields of its own) builds those
// itself into the window it gets.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/core/ui/reload.h"

// Where a dialog's script lies: in its package's folder, among the kernel's own layouts, or at
// the path given.
enum ScriptDialogPlace {
    kScriptInPackage,
    kScriptInKernel,
    kScriptAtPath
};

// What sets a dialog's window apart; the defaults are those of most dialogs.
struct ScriptDialogWindow {
    ZrPopupCloseCB closing = nullptr;
    ZrPopupResizeCB resized = nullptr;
    int positionMode = 1;
    int32_t loadFlags = 0;
    ScriptDialogPlace place = kScriptInPackage;
    // The package the main window is found from (the lookup climbs its parents).
    const char* ownerPkg = "ZR";
    // The parent of the dialog's text package ("<pkg><popup>"); none: the dialog's package.
    const char* textParent = nullptr;
    // The window the dialog opens over; none: the owner package's main window.
    ZrWidget parent = nullptr;
    // None: the opener fills the window itself.
    bool control = true;
    // Loaded only while the window's script is not there yet: the opener may have loaded its own.
    bool loadOnce = false;
};

struct ScriptDialogFrame {
    ZrWidget window;
    ZrWidget control;  // none without ScriptDialogWindow::control
};

// A dialog without reopen is not rebuilt with the user interface.
ScriptDialogFrame BeginScriptDialog(const char* pkg, const char* popup, const char* script,
                                    ReloadPopupFn reopen, ZrPopupShowCB shown,
                                    const ScriptDialogWindow& look = {});
