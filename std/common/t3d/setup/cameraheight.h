// The height range dialog CameraHeight, opened from the render setup dialog's camera tab and from
// the spotlight dialog: the lowest and highest height offered, kept in the preferences.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void ShowCameraHeight();
// The HeightLimitBTN of the render setup dialog and of the spotlight dialog: the dialog shown and
// its popup callback run.
int PressHeightLimit(ZrWidget);
void BuildCameraHeight();
void ReopenCameraHeight(double x, double y, float width, float height);
void FillCameraHeight();
// 1 when the range is taken (the field values), 0 when refused with the notice.
int ExecuteCameraHeight();
int ApplyCameraHeight();
void LayoutCameraHeight();
// A range whose upper limit lies above the lower by at least 1e-10; an upper limit of 0 becomes 1.
int32_t CheckHeightRange(double* upper, double lower);
