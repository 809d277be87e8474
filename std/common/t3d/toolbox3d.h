// The standard page's 3D section: the camera, the spotlight, the sun and the light source where
// their classes exist, each at the camera entry's height, then the solids.
#pragma once

void AddThreeDToolboxEntries();
