// The snap size of the camera handles, shared by the group handle: the user's snap size meant
// at the scale 1:50, so that the handle keeps its size on screen at every zoom.
#pragma once

struct Snap;

double CameraSnapSize(Snap* snap);
