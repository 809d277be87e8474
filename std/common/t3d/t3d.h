// The standard package's 3D work joined at its start: the preview in the drawing window's update
// step and 3D invalidation, and what is released at the program's end.
#pragma once

void InitStdCommon3D();
