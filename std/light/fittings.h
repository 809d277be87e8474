// The stretchable ceiling fittings: Swing (a long fitting with two bulbs whose length stretches)
// and CeilingTube (a tube fitting with a louvre grid whose length and width stretch; what hangs
// on its corners is carried along). Both light from the middle of their back line, the tube the
// more the larger it is; their housing in the render casts no shadow.
#pragma once

void InitSwingClass();
void InitCeilingTubeClass();
