// What the resource editor's dialogs share: each is a popup of "ZR", built once and kept hidden
// between uses, built again at its place by a rebuild of the user interface; its texts are keys
// of "ZR" in the package "ZR<popup>".
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/core/ui/reload.h"

// The dialog's widgets by name, and its texts.
ZrWidget EditResDialogWidget(const char* popup, const char* name);
void PutEditResDialogWidget(const char* popup, const char* name, ZrWidget widget);
const char* EditResText(const char* key);

// Shows the dialog that Build makes and Widget finds, built first when it is not.
template <ZrWidget (*Widget)(const char*), void (*Build)()> void ShowEditResDialog()
{
    if (!Widget("Window")) Build();
    ZrPopupShow(Widget("Window"));
}

// The dialog's text package declared once and its reopen function registered.
void DeclareEditResDialog(const char* popup, ReloadPopupFn reopen);
// The start of a build: declared, its window over the main window titled with the text of
// titleKey ("Window") and the window's control ("Control"), which is answered.
ZrWidget BeginEditResDialog(const char* popup, ReloadPopupFn reopen, ZrPopupShowCB shown,
                            ZrPopupCloseCB closing, int width, int height, const char* titleKey);
template <ZrWidget (*Widget)(const char*), void (*Build)()>
ZrWidget BeginEditResDialog(const char* popup, ZrPopupShowCB shown, ZrPopupCloseCB closing,
                            int width, int height, const char* titleKey)
{
    return BeginEditResDialog(popup, &ReopenPopup<Widget, Build>, shown, closing, width, height,
                              titleKey);
}

// Apply, Cancel and Ok in the box at height y ("ApplyBTN", "CancelBTN", "OkBTN"); Ok is the
// default button, Cancel the cancel button.
void AddEditResDialogButtons(const char* popup, ZrWidget box, int y, ZrButtonCB apply,
                             ZrButtonCB cancel, ZrButtonCB ok);
