// The popup both print previewers are made of: a window built from its layout script with the
// Previous and Next buttons and the page line in "Control" and the "Paper" canvas below them,
// owned by the main window and rebuilt by a user-interface reload; and the paper fitted to a
// page's proportions on the monitor that shows it. The previewers differ in the names below and
// in what they show on the paper.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/button.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/core/ui/reload.h"

struct PreviewerFrame {
    const char* popup;     // the popup's name under "ZR"
    const char* script;    // its layout script in the drawing resource folder
    const char* pageLine;  // the name of the message that tells the page
    ReloadPopupFn reopen;
    ZrPopupShowCB shown;
    ZrPopupCloseCB closing;
    ZrButtonCB previous, next;
    ZrRepaintHandler paintPaper;
};

// Builds the popup and registers its widgets; answers the "Window" widget.
ZrWidget BuildPreviewerFrame(const PreviewerFrame& frame);
// Sizes "Paper" to the largest rectangle of the page's proportions within the work area of the
// monitor that shows the popup (less 10 pixels of width and 55 of height), puts it below
// "Control", makes "Control" as wide and sizes the popup to them; 0 when there is no room or no
// popup.
int32_t FitPreviewerPaper(const char* popup, double pageWidth, double pageHeight);
// The largest w x h of the page's proportions within the available width and height.
void FitPreviewPaper(double pageWidth, double pageHeight, int availWidth, int availHeight,
                     int* width, int* height);
