// The steps every dialog of the database editor is built with (internal to the editor).
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"

namespace dbedit {

constexpr const char* kPkg = "ZR";

ZrWidget Widget(const char* dialog, const char* name);
// Shown and registered: 1 when the dialog's window exists and is shown.
int IsShown(const char* dialog);
void HideIfShown(const char* dialog);

// Declares the dialog's resource package, loads its resource file and creates "Window" and
// "Control". Answers the control.
ZrWidget BeginDialog(const char* dialog, const char* file, ZrPopupShowCB show,
                     ZrPopupCloseCB close);
// Registers a widget made by a creator under the dialog (and as the last created one).
ZrWidget Put(const char* dialog, const char* name, ZrWidget widget);
// Releases the script dictionary after the widgets are made.
void EndWidgets();
// Sizes the control to its children and the window around it.
void FitDialog(const char* dialog);
// Places Cancel and Open below the list, right-aligned with it (the first two dialogs).
void PlaceListButtons(const char* dialog);

int PressCancel(ZrWidget button);

}  // namespace dbedit
