// The render settings: everything a render needs besides the camera itself, once per process in
// the standard package. The scene environment (floor and roof planes, background, atmosphere,
// ambient light, help lights) and the render settings (mode, paper or image size, window size
// mode, post-processing, QuickTime VR values). They are kept in memory, in the user's
// preferences (written only when a caller asks) and in every drawing, as three blocks of the
// StdCommon section, so that a drawing reopens with the settings it was saved with.
//
// The dialogs that edit them come with the render setup.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct SurfaceTable;

// ---- Scene environment ----

// The defaults; with flag 1 the preferences over them. A later reset keeps the surface table.
void ResetCameraEnv(int32_t flag);
void LoadCameraEnvPrefs();
int32_t SaveCameraEnvPrefs();
int32_t IsCameraEnvInitialised();

int32_t GetCameraEnvHasFloor();
void PutCameraEnvHasFloor(int32_t on);
int32_t GetCameraEnvHasRoof();
void PutCameraEnvHasRoof(int32_t on);
// RoofAdd, with the roof height written to height.
int32_t GetCameraEnvRoof(double* height);
void PutCameraEnvRoof(int32_t add, double height);
double GetCameraEnvExtend();
void PutCameraEnvExtend(double extend);
const char* GetCameraEnvBg();
void PutCameraEnvBg(const char* kind);
rgb GetCameraEnvBgRGB();
void PutCameraEnvBgRGB(rgb colour);
// The stored image when it names a local file that can be read (no share, no device), else the
// preference "CameraBGImagePath".
const char* GetCameraEnvBgImagePath();
void PutCameraEnvBgImagePath(const char* path);
int32_t GetCameraEnvBgImageCenter();
void PutCameraEnvBgImageCenter(int32_t on);
const char* GetCameraEnvFg();
void PutCameraEnvFg(const char* kind);
double GetCameraEnvFgDistance();
void PutCameraEnvFgDistance(double distance);
double GetCameraEnvFgHeight();
void PutCameraEnvFgHeight(double height);
const char* GetCameraEnvFgColor();
void PutCameraEnvFgColor(const char* colour);
int32_t GetCameraEnvFgIgnoreBg();
void PutCameraEnvFgIgnoreBg(int32_t on);
const char* GetCameraEnvFgScatteringType();
void PutCameraEnvFgScatteringType(const char* type);
double GetCameraEnvFgScatteringDensity();
void PutCameraEnvFgScatteringDensity(double density);
// The floor and roof surfaces.
SurfaceTable* GetCameraEnvSurfaces();
// Frees the current table and stores (and answers) a copy of the given one.
SurfaceTable* PutCameraEnvSurfaces(const SurfaceTable* table);
// The ambient brightness in slider units v = b x 125 + 250.
int32_t GetCameraEnvAmbientSlider();
void PutCameraEnvAmbientSlider(int32_t slider);
double GetCameraEnvAmbientBrightness();
int32_t GetCameraEnvAmbientLightOn();
void PutCameraEnvAmbientLightOn(int32_t on);
const char* GetCameraEnvAmbientColor();
void PutCameraEnvAmbientColor(const char* name);
rgb GetCameraEnvAmbientRGB();
void PutCameraEnvAmbientRGB(rgb colour);
int32_t GetCameraEnvHelpLightsOn();
void PutCameraEnvHelpLightsOn(int32_t on);

// ---- Render settings ----

void ResetCameraSettings(int32_t flag);
void LoadCameraSettingsPrefs();
int32_t SaveCameraSettingsPrefs();
// Paper size, orientation and render mode all set.
int32_t IsCameraSettingsValid();

const char* GetCameraPaperSize();
void PutCameraPaperSize(const char* size);
// 64 by 64 for the thumbnail.
void GetCameraCustomPaperSize(int32_t* width, int32_t* height);
void PutCameraCustomPaperSize(int32_t width, int32_t height);
// "Landscape" whenever the paper is custom.
const char* GetCameraPaperOrientation();
void PutCameraPaperOrientation(const char* orientation);
int32_t GetCameraPaperDpi();
void PutCameraPaperDpi(int32_t dpi);
const char* GetCameraRenderMode();
void PutCameraRenderMode(const char* mode);
int32_t IsCameraFullScreen();
int32_t IsCameraSmallScreen();
int32_t IsCameraCustomScreen();
// "Full", "Small" or "Custom"; any other name clears all three.
void PutCameraScreen(const char* name);
int32_t IsCameraPreserveAspectRatio();
void PutCameraPreserveAspectRatio(int32_t on);
void GetCameraCustomScreenSize(int32_t* width, int32_t* height);
void PutCameraCustomScreenSize(int32_t width, int32_t height);
int32_t IsCameraTransparent();
void PutCameraTransparent(int32_t on);
// Only while the preference "EnableCameraOrthographic" is set.
int32_t IsCameraOrthographic();
void PutCameraOrthographic(int32_t on);
void PutCameraInitialWire(int32_t on);
int32_t IsCameraDepthOfField();
void PutCameraDepthOfField(int32_t on);
double GetCameraAperture();
void PutCameraAperture(double aperture);
int32_t IsCameraFlare();
void PutCameraFlare(double flare);
int32_t IsCameraToneMapping();
void PutCameraToneMapping(double toneMapping);
const char* GetCurrentSketchName();
void PutCurrentSketchName(const char* name);
// 320 by 240 in place of values that are not positive.
void GetQtvrOpenSize(int32_t* width, int32_t* height);
void PutQtvrOpenSize(int32_t width, int32_t height);
void GetQtvrObjectRange(double* panMin, double* panMax, int32_t* panFrames, double* tiltMin,
                        double* tiltMax, int32_t* tiltFrames);
void PutQtvrObjectRange(double panMin, double panMax, int32_t panFrames, double tiltMin,
                        double tiltMax, int32_t tiltFrames);
const char* GetQtvrPath();
void PutQtvrPath(const char* path);
const char* GetQtvrCopyright();
void PutQtvrCopyright(const char* text);
const char* GetQtvrInfo();
void PutQtvrInfo(const char* text);
const char* GetQtvrCredit();
void PutQtvrCredit(const char* text);

// ---- Derived ----

int32_t IsCameraThumbNail();
// "Custom" or "ThumbNail".
int32_t IsCameraPaperCustom();
// The picture of a photo render in pixels: the custom size, or the paper's.
void ComputeRenderImageSize(int32_t* width, int32_t* height);
// From the resource text "PaperSize<name>" (width and height in millimetres, landscape), the
// orientation and the dots per inch. A text without two numbers is reported and gives 0 by 0.
void GetPaperImageSize(int32_t* width, int32_t* height);
// Preferences of "ZR", read on each call (absent: 1).
int32_t IsCameraViewAnimated();
int32_t IsCameraViewAspectKept();

// ---- Window rectangles (only their x and y reach the preferences) ----

// The window's screen rectangle; a null window is ignored.
void RememberCameraWindowRect(ZrWidget window);
void RememberPreviewWindowRect(ZrWidget window);
void GetCameraWindowRect(RectValue* out);
void GetPreviewWindowRect(RectValue* out);
// Fits the window into the work area of its monitor, remembers its place and moves it there.
void KeepCameraWindowOnScreen(ZrWidget window);
void KeepPreviewWindowOnScreen(ZrWidget window);

// ---- Snapshots (the automatic photo changes and restores both) ----

void SnapshotCameraEnv();
void RestoreCameraEnvSnapshot();
void SnapshotCameraSettings();
void RestoreCameraSettingsSnapshot();

// ---- The blocks of the drawing file ----

// Ambient light (every version).
void BinSaveCameraAmbient();
// 0 when a value is missing or of another kind; nothing then changes.
int32_t BinLoadCameraAmbient();
// Environment (files of 209 and later).
void BinSaveCameraEnv();
int32_t BinLoadCameraEnv();
// Render settings (files of 209 and later); settings read without paper, orientation or mode are
// replaced by the defaults and preferences.
void BinSaveCameraSettings();
int32_t BinLoadCameraSettings();

void FreeCameraEnv();
void FreeCameraSettings();
