// Opening a dialog whose window its layout script describes: the script compiled as it loads, the
// window over the main window and its control, each in the dialog's registry and the resource
// widgets', and the window's reopen registered for a rebuild of the user interface.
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
};

struct ScriptDialogFrame {
    ZrWidget window;
    ZrWidget control;
};

// A dialog without reopen is not rebuilt with the user interface.
ScriptDialogFrame BeginScriptDialog(const char* pkg, const char* popup, const char* script,
                                    ReloadPopupFn reopen, ZrPopupShowCB shown,
                                    const ScriptDialogWindow& look = {});
