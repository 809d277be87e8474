// Sliders: a label, an optional numeric field, optional range texts and a track window with tick
// marks and a draggable knob, laid out horizontally or vertically in a container of their own.
// A range whose minimum is not below its maximum keeps the value at the minimum and the knob at
// that end; nothing divides by the span or takes the logarithm of a value below 1.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"

typedef void (*ZrSliderCB)(ZrWidget slider, int value);

// The arithmetic of the track, for a track of the given length along its axis.
int ZrClampSliderValue(int minimum, int maximum, int value);
int ZrSliderStep(int minimum, int maximum);
// The knob's offset along the axis (x, or y from the top for a vertical slider).
int ZrSliderKnobOffset(int length, int minimum, int maximum, int value, int vertical);
// The value for a pointer at coordinate p along the axis while the knob is dragged.
int ZrSliderValueAt(int length, int minimum, int maximum, int p, int vertical);
// Characters the numeric field needs for the values of the range.
int ZrSliderFieldDigits(int minimum, int maximum);

ZrWidget ZrCreateSlider(ZrWidget parent, int x, int y, const char* label, int minimum, int maximum,
                        int value, int length, int ticks, const char* colorText, int vertical,
                        ZrSliderCB drag, ZrSliderCB change, int showValue, int showRange);
int ZrSliderWidgetValue(ZrWidget slider);
void ZrSetSliderWidgetValue(ZrWidget slider, int value);
int ZrSliderWidgetMin(ZrWidget slider);
int ZrSliderWidgetMax(ZrWidget slider);
// The track window of the slider (for tests and the resource-script layer).
ZrWidget ZrGetSliderTrack(ZrWidget slider);
int ZrCtrlX(ZrWidget track);
int ZrCtrlY(ZrWidget track);
void ZrSliderRepaint(ZrWidget track);
void ZrInitSliders();
void ZrExitSliders();
