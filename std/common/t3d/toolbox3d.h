// The standard page's 3D section after the camera and the lights: a row of the solids whose
// classes exist.
#pragma once

void AddSolidToolboxEntries();
