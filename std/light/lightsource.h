// The plain light: a point light without a body, placed in the plan beside the cameras, shown
// only while the 3D parts are, left out of prints. Its symbol is a disc in the chosen colour
// with nine short rays.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snapper;
struct SnapperClass;

void InitLightSourceClass();

// The symbol's colour for a colour name: "White", "Red", "Green", "Blue", "Yellow" exactly, any
// other text (lower case too) white.
int32_t LightColorIndex(const char* name);
Graph* MakeLightSourceGraph(const char* colourName);
// The toolbox picture: a white disc under a row of seven ellipses, nine rays with a gap above.
Graph* MakeLightSourceToolboxPicture();
void LightSourceGetLight3D(Snapper* light, int32_t quality);

// The standard page's entry (select kind 10).
SnapperClass* DefLightSourceSelect(const char* toolboxPkg, int32_t a, int32_t b);
