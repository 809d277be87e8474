// What the render setup dialog's files share: its names, its widgets and texts, and its flags.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

namespace rsetup {

constexpr const char* kPkg = "StdCommon";
constexpr const char* kPopup = "Camera2";
// The dialog's own texts; the package's are found through it.
constexpr const char* kRsPkg = "StdCommonCamera2";

ZrWidget W(const char* name);
const char* Rs(const char* key);
bool Shown();
bool Checked(const char* group, const char* item);
// The selected item's name of a drop-down list, or null.
const char* Chosen(const char* list);

// Set while the show steps fill the widgets: the camera is then left alone.
extern int32_t gFilling;
// The movie file was confirmed by the file dialog (it asked before replacing).
extern int32_t gMovieReplaceConfirmed;
// Set while a page just built is filled: only its widgets take the settings, the thumbnail stays.
extern const char* gFillPage;
// 1 when the page's widgets exist: the page shown first is built with the dialog, each other one
// when it is first shown. The settings stand for the widgets of a page not yet built.
bool Built(const char* page);
// 1 when the page is built and has been shown: only such a page is filled and read back. Pages
// are built ahead in idle time; one never shown stands for its settings as an unbuilt one does.
bool Live(const char* page);
// The widget as the fill reaches it: none outside the page being filled.
ZrWidget FW(const char* name);

// The handlers the frame's widgets are built with (tabs.cpp).
void CameraHeightAccepted(ZrWidget field, const void*);
void TargetHeightAccepted(ZrWidget field, const void*);
void CameraSliderDragged(ZrWidget slider, int position);
void CameraSliderReleased(ZrWidget slider, int position);
void TargetSliderDragged(ZrWidget slider, int position);
void TargetSliderReleased(ZrWidget slider, int position);
void ContentsChanged(ZrWidget group, const char* label, const char* name);
void FloorRoofChanged(ZrWidget group, const char* label, const char* name);
void RoofHeightChosen(ZrWidget list, const char* label, const char* name);
void RoofHeightEntered(ZrWidget field, const void*);
void BoundChosen(ZrWidget list, const char* label, const char* name);
void BackgroundKindChosen(ZrWidget list, const char* label, const char* name);
void BgRGBEdited(ZrWidget field, const void*);
int PickBgRGB(ZrWidget button);
void BgImageModeChanged(ZrWidget group, const char* label, const char* name);
int BrowseBgImage(ZrWidget button);
int PreviewBgImage(ZrWidget button);
void AmbientColorChosen(ZrWidget list, const char* label, const char* name);
void AmbientRGBEdited(ZrWidget field, const void*);
int PickAmbientRGB(ZrWidget button);
void HelpLightsChanged(ZrWidget group, const char* label, const char* name);
void PaperSizeChosen(ZrWidget list, const char* label, const char* name);
void PaperCustomAccepted(ZrWidget field, const void*);
void PaperCustomChanged(ZrWidget field, const void*);
void ResolutionChosen(ZrWidget list, const char* label, const char* name);
void OrientationChanged(ZrWidget group, const char* label, const char* name);
void ImageViewChosen(ZrWidget list, const char* label, const char* name);
void ViewWidthChanged(ZrWidget field, const void*);
void ViewHeightChanged(ZrWidget field, const void*);
void AspectChanged(ZrWidget group, const char* label, const char* name);
int ShowRenderPicture(ZrWidget button);
void QtTextsEdited(ZrWidget field, const void*);
int BrowseQuickTimeFile(ZrWidget button);
int LevelCamera(ZrWidget button);
int CreateQuickTimeMovie(ZrWidget button);
// The advanced dialogs and the floor and ceiling surfaces (advbuttons.cpp).
int PressAdvancedCamera(ZrWidget button);
int PressAdvancedEnvironment(ZrWidget button);
int PressQuickTimeAdvanced(ZrWidget button);
void MovieKindChanged(ZrWidget group, const char* label, const char* name);
// The movie settings follow the movie kind while they are shown.
void ShowAdvQTVRParts();
int EditEnvironmentSurfaces(ZrWidget button);
void HideAdvancedDialogs();
// 1 when the movie may be written to the path: no file there, one the file dialog confirmed, or
// the user's "Yes"; a file that cannot be written opens the file dialog again and answers 0.
int32_t ConfirmQuickTimeFile(const char* path);

}  // namespace rsetup
