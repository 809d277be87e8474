// The progress popup of long operations (a title, centred text lines, a bar and Cancel) with its
// filtering message pump, and the enabling of widgets with everything inside them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct strseq;

typedef void (*ZrProgressCancelCB)();

void ZrStartProgress(ZrWidget owner, const char* title, const strseq* texts,
                     ZrProgressCancelCB cancel);
ZrWidget ZrCreateProgressPopup(ZrWidget owner, const char* title, int textWidth, int textHeight);
void ZrShowProgressBar();
int ZrSetProgressText(const char* text);
int ZrSetProgress(int percent);
int ZrIsProgressRunning();
// 1 once the user pressed Cancel on the progress started last, until the next one starts.
int ZrWasProgressCancelled();
void ZrEndProgress();
void ZrProgressPump();
void ZrResetProgressPumpCount();
void ZrProgressPumpEvery(int n);
void ZrFreeProgressTexts();
// The popup on screen (null when none) and the percentage stored.
ZrWidget ZrGetProgressPopup();
int ZrGetProgressPercent();
// The popup's geometry for a text block of the given size.
struct ProgressGeometry {
    int width, windowHeight, clientHeight;
    int barTop, barBottom;
};
ProgressGeometry ZrProgressGeometry(int textWidth, int textHeight, int buttonHeight);

void ProgressTextExtents(ZrWidget window, const char* const* lines, int* width, int* height);
// The text split at each newline; the piece after the last newline is always a line. More lines
// than a notice shows (49) are reported once and still all kept. Free with ZrFreeChoppedString.
char** ChopString(const char* text);
void ZrFreeChoppedString(char** lines);

void ZrEnableWidget(ZrWidget widget, int enable);
void ZrEnableChildren(ZrWidget widget, int enable);
void ZrEnableControlWindow(ZrWidget window, int enable);
// While a batch is open, enabling and disabling only note the state asked for (and whether a
// widget is enabled answers with it); when the outermost one ends, each window whose noted state
// differs from its own is enabled or disabled once. A dialog that greys everything and then
// enables what applies does not make every window go through both states.
void ZrBeginEnableBatch();
void ZrEndEnableBatch();
// The state noted in an open batch, or -1 where none is.
int ZrNotedEnabled(ZrWidget widget);
