// The render setup dialog's advanced dialogs: the weather of photo renderings (AdvEnviron), how
// the camera renders (AdvCamera) and how QuickTime VR movies are made (AdvQTVR). Each is built at
// its first opening, hidden when closed, filled from the settings at each show and rebuilt at a
// reload of the user interface.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

// ---- The weather ----
void ShowAdvEnviron();
void BuildAdvEnviron();
void ReopenAdvEnviron(double x, double y, float width, float height);
void FillAdvEnviron();
void ShowAdvEnvironRows();
void LayoutAdvEnviron();
int ExecuteAdvEnviron();
int ApplyAdvEnviron();
// The density slider's position for a stored density (0 to 1): the percentage, rounded.
int32_t DensityToSlider(double density);

// ---- The camera ----
void ShowAdvCamera();
void BuildAdvCamera();
void ReopenAdvCamera(double x, double y, float width, float height);
void FillAdvCamera();
void LayoutAdvCamera();
int ExecuteAdvCamera();
int ApplyAdvCamera();
// An f-number kept within 1.8 to 22; a value within 1e-10 beyond the bound it passes stays.
double ClampAperture(double fNumber);
// The aperture field's text for an f-number: clamped, one decimal in the language's format.
void ShowAperture(double fNumber);
void AcceptAperture(ZrWidget field, const void* text);
void EnableApertureField();

// ---- The movie ----
void ShowAdvQTVR();
void BuildAdvQTVR();
void ReopenAdvQTVR(double x, double y, float width, float height);
// The dialog adapted to the movie kind: a panorama has no object settings, a simple object movie
// no vertical ones.
void EnableAdvQTVRParts(int32_t panoramic, int32_t simple);
void FillAdvQTVR();
void DefaultAdvQTVR();
void LayoutAdvQTVR();
int ExecuteAdvQTVR();
int ApplyAdvQTVR();
// The size list's item ("0" to "4") for a stored movie width: 320, 800, 1024 and 1280 have their
// own, any other width shows 640 x 480.
int32_t QtvrSizeItem(int32_t width);
// The movie size of an item; false (and 0 x 0) for an item outside "0" to "4".
bool QtvrItemSize(int32_t item, int32_t* width, int32_t* height);
// What a movie field's accept keeps: rotations 0 to 360 (horizontal) or -90 to 90 (vertical),
// frame counts 1 to 180.
enum class QtvrField {
    PanAngle,
    TiltAngle,
    Frames
};
int32_t ClampQtvrField(QtvrField kind, int32_t value);
