// The size handles of building levels.
#pragma once

void InitLevelWidthDepthStretchClass();
