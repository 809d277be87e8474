// The sizes widgets take when they are made, found without making them: a dialog lays out the
// pages it builds only when they are first shown, and sizes itself for them beforehand. Each
// answer is the size the widget's creator gives it, in pixels.
#pragma once

#include "kernel/arch/win32/sysdep/os/handle.h"

// A message fitted to its text in the dialogs' font.
void ZrMeasureFittedMessage(const char* label, int* width, int* height);
// A text button with the label.
void ZrMeasureButton(const char* label, int* width, int* height);
// A one-line or multi-line text, number or distance field without a label: length in characters
// (or minus the width in pixels), lines as the field's creator takes them.
void ZrMeasureTextField(int length, int lines, int* width, int* height);
// A check box group with its choices' labels.
void ZrMeasureCheckBoxGroup(const char* label, int exclusive, int vertical, int labelAbove,
                            const char* const* choices, int count, int* width, int* height);
void ZrMeasureSlider(const char* label, int minimum, int maximum, int length, int vertical,
                     int showValue, int showRange, int* width, int* height);
// The width a drop-down list box sizes itself to for these labels.
int ZrMeasureDropDownListBoxWidth(const char* const* labels, int count, int minimumWidth);
// The height of a drop-down list box made with this height on the parent, asked of one made and
// destroyed again (the system decides it from the font in force).
int ZrMeasureDropDownListBoxHeight(ZrWidget parent, int height);
