// Keyboard focus and the dialog keys of popups built from subclassed controls: Tab and Shift+Tab
// along the popup's tab order, Enter for the default button, Escape for the cancel button.
// Dividers are in divider.h.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void ZrSetWidgetFocus(ZrWidget widget);
// The focus to the widget only while its top-level window is the active one (1 when moved): a
// focus moved into an inactive window activates it, and the dialog the user works in falls behind.
int ZrSetWidgetFocusIfActive(ZrWidget widget);
// Whether keyboard navigation may stop at the window, by its class alone.
int ZrTakesFocus(ZrWidget widget);
// Enabled, visible with its ancestors, and of a class that takes the focus.
int ZrCanTakeFocus(ZrWidget widget);
ZrWidget ZrGetFocus();
int ZrIsWidgetEnabled(ZrWidget widget);
void ZrNoteModifierKey(ZrWidget widget, int keyCode, intptr_t keyData, int down);
int ZrDialogKey(ZrWidget widget, int character);
// The keys every subclassed control shares: key presses and releases note the modifier keys,
// and Tab, Enter and Escape typed into the control go to its popup. Answers 1 when the key was
// used (the control then answers 0 without passing it on).
int ZrControlKeyMessage(ZrWidget widget, uint32_t message, uintptr_t wParam, intptr_t lParam);
int ZrPressDefaultButton(ZrWidget widget);
int ZrPressCancelButton(ZrWidget widget);
