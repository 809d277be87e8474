// Tooltips: the program's own small topmost window of text lines near the pointer. The text for
// the widget under the pointer comes from a global hook, a fixed text or a callback of the
// widget; a tip opens once the pointer has rested for the tooltip delay, is replaced at once on
// another widget, and closes on a press, a key or fast movement.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/arch/win32/sysdep/widget/event.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct strseq;

// Size of the text buffer a lookup fills; texts are cut at one less.
enum {
    kToolTipTextSize = 4000
};

// The tip on screen; lives exactly as long as the tip window.
struct ToolTipRecord {
    strseq* lines;
    ZrWidget fontWidget;
    FontWord font;
    int32_t size;  // -1: the tooltip size setting
    int32_t windowWidth, windowHeight;
    int32_t textWidth, textHeight;
    int32_t keepOnScreen;
    int32_t hideOnHover;
};

// Fills text (kToolTipTextSize characters); rect arrives as the pointer in the widget's client
// coordinates with size 0 x 0 and may be moved or sized (0: the measured size).
typedef void (*ZrToolTipCallback)(ZrWidget widget, char* text, FontWord* font, int32_t* size,
                                  RectValue* rect, int32_t* keepOnScreen, int32_t* hideOnHover,
                                  int32_t* useWidgetFont);
// Fills text (kToolTipTextSize characters) for the widget at (x, y) in its client coordinates.
typedef void (*ZrToolTipHook)(ZrWidget widget, double x, double y, char* text);

void ZrSetToolTip(ZrWidget widget, const char* text);
void ZrSetToolTipCallback(ZrWidget widget, ZrToolTipCallback callback);
int ZrRemoveToolTipCallback(ZrWidget widget);
void ZrSetToolTipHook(ZrToolTipHook hook);

// rect is in screen coordinates; a width or height of 0 means the measured one.
void ZrShowToolTip(const char* text, ZrWidget fontWidget, FontWord font, int32_t size,
                   RectValue rect, int32_t keepOnScreen, int32_t hideOnHover);
// 20 pixels below the pointer. Shown by a program (not by the rest lookup), the tip stays its own
// while the pointer is in the window it was shown over, until a key, a press or ZrHideToolTip;
// shown again while on show, it takes the new text at the next message.
void ZrShowToolTipAtCursor(const char* text);
int ZrHideToolTip();
ZrWidget ZrGetToolTipWindow();
// The text of the tip on show (or the one it takes next), "" while none shows.
const char* ZrGetShownToolTipText();
int ZrToolTipHidesOnHover();
int ZrIsToolTipDoubleClick(ZrWidget widget);
int ZrIsToolTipUpdating();

void ZrSuppressToolTips();
int ZrAllowToolTips();

void ZrSetToolTipSize(const char* name);
const char* ZrToolTipSizeName();
void ZrSetToolTipSpeed(const char* name);
const char* ZrToolTipSpeedName();

// The input layer shows every delivered event here.
void ZrToolTipObserveEvent(const ZrEvent* event);
// Looks up the text of the widget under the pointer and shows, replaces or closes the tip; with
// hold set a changed text closes the tip but opens none.
void ZrUpdateToolTip(int hold);
int32_t ZrToolTipTimerTick();
void ZrStartToolTipTimer();
void ZrExitToolTips();

// Measures the lines as the tip draws them (border room included); 0 without a main window.
int ZrToolTipExtents(const strseq* lines, ZrWidget fontWidget, FontWord font, int32_t size,
                     int32_t* width, int32_t* height);
// The deepest visible window at a screen point, and the widget that answers for it.
ZrWidget ZrDeepestWindowFromPoint(int x, int y);
ZrWidget ZrToolTipOwner(ZrWidget widget);
int ZrIsWindowWithin(ZrWidget widget, ZrWidget ancestor);
