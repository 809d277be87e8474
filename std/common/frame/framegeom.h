// The print-area frame's numbers: its size on the drawing from the paper and the scale, the
// border margin, the scale that stretching and fitting give, the scale a new frame starts with,
// the dialog's scale list entry for a scale, and the centre button's place. Nothing here touches
// a drawing, so every rule can be checked on its own.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

// Every scale a frame takes lies in 1 to 2000: 0 would make a frame of no size and divide by
// zero where the paper size is derived from it.
constexpr double kMinFrameScale = 1;
constexpr double kMaxFrameScale = 2000;
// The scale of a new frame when no usable preference exists.
constexpr double kDefaultFrameScale = 20;

struct PrintFrameSize {
    int32_t n;  // the whole part of the scale (at least 1)
    double w;   // paper width x n
    double h;   // height ratio x w
    double d;   // the border band: 0.018 x max(w, h), at least 0.16
};

PrintFrameSize GetPrintFrameSize(double frameScale, double paperWidth, double heightRatio);

// The scale limited to 1 to 2000; a value that is no number gives the default.
double ClampFrameScale(double scale);
// The scale a new frame takes from the stored preference: the default when it is absent, is no
// number or lies below 1; else the value limited to 2000.
double FrameScaleFromPref(int32_t stored, const char* text);

// Stretching a side to the extent x on paper of extent paper (width, or ratio x width): the
// whole scale nearest x / paper, at least 1 (an x below the paper counts as the paper) and at
// most 2000.
int32_t PrintFrameStretchScale(double x, double paper);
// Stretching the corner to (width, height): the larger of both sides' scales.
int32_t PrintFrameFitScale(double width, double height, double paperWidth, double paperHeight);

// The item of the scale list a scale belongs to: "20", "50" or "100" for those whole numbers,
// else "...".
const char* PrintFrameScaleSettingFor(double scale);
// The scale the frame dialog applies: the item's name read as a number for "20", "50" and
// "100", the free value for "..." (and any other name), limited to 1 to 2000.
int32_t ReadPrintFrameDialogScale(const char* itemName, int32_t freeValue);

// The centre button is the square of side 0.05 w in the frame's upper right corner (frame
// coordinates, y down); a point on its edge is on it.
int32_t IsOnPrintFrameCenterButtonAt(PointValue local, double w);
