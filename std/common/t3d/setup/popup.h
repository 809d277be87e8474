// The render setup dialog Camera2: beside the camera preview, five tabs (camera heights and shown
// handles; floor, ceiling and background; ambient and help lights; paper, resolution and picture
// size on screen; QuickTime VR movies) and the render area (mode, Print, Render and the 64 x 64
// thumbnail with its menu). The durable values are the render settings; the camera tab edits the
// active camera itself. The dialog is built once, hidden when closed, rebuilt at a reload of the
// user interface and reopened where it was. Of its pages only the one shown first is built with it;
// each other page is built when first shown, and until then the settings stand for its widgets.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct Snapper;

// Fills the render core's slots and the package's dialog list; once per start.
void RegisterRenderSetupDialog();

void OpenRenderSetup();
void BuildRenderSetupDialog();
void ReopenRenderSetup(double x, double y, float width, float height);
int32_t IsRenderSetupDialogOpen();
void HideRenderSetup();
// The widget of the dialog by name (none before it is built); a page not yet built is built for it.
ZrWidget RenderSetupWidget(const char* name);
// The page's widgets made, laid out and filled from the settings, once (the tab switch does it
// when the page is first shown).
void BuildRenderSetupPage(const char* page);

// The show steps: the Camera tab selected, the window kept on screen, every widget filled from
// the settings and the enablement applied, with the camera left alone meanwhile.
void RenderSetupShowSteps();
void FillRenderSetupWidgets();
void StoreEnvironmentWidgets();
void StoreRenderChoices();
void StoreRoofHeight();
void StoreFloorAndRoof();
void StoreBound();
void StoreBackground();
void StoreAmbientColor();
void StoreBgImageCenter();

void UpdateImageWidgets();
void UpdateEnvironmentWidgets();
void UpdateQuickTimeTab();
void UpdateImageSizeMessage();
void EnableRenderSetupControls(int32_t on);
int32_t RenderModeUsesResolution();
int32_t IsPrintAllowed();
void ArrangeRenderSetup();

// The active camera told of a change and the drawing brought up to date; nothing while the show
// steps fill the widgets.
void NotifyRenderSetupCamera();
// The Camera tab from a camera (heights, then shown handles); nothing while the dialog is hidden.
void FillCameraTab(Snapper* camera);
// The thumbnail's last picture cleared when the paper is the thumbnail, as at each opening.
void ClearThumbNailForPaper();
void RefreshCameraTab();

// The Render command: settings stored and saved, the picture rendered into the thumbnail or the
// render window, printed when asked and allowed.
void RenderFromDialog();
void RestoreRenderDefaults();
void ThumbNailContextMenu(ZrWidget canvas, int x, int y);

// ---- Values shown, computed without widgets ----

// Three bytes a pixel, in kilobytes (the product in 32 bits).
double RenderImageKiloBytes(int32_t width, int32_t height);
// "<label>: W x H (V unit)" with V in KB below 1000 KB, else in MB; red above 60,000 KB.
std::string RenderImageSizeText(const char* label, const char* kb, const char* mb, int32_t width,
                                int32_t height, int32_t* red);
// A user-editable text with the path in place of its first "%s"; every other character, "%"
// included, stays as written.
std::string ReplaceFirstPlaceholder(const char* text, const char* path);
// The view height (width-driven) of the custom view: ceil(v x r), r the paper's height to width in
// the orientation in force; heightDriven gives the width from a height.
int32_t CoupledViewSide(int32_t value, double paperWidth, double paperHeight, int32_t portrait,
                        int32_t heightDriven);
// The movie file a cancelled choice with an empty field gives: movie.mov in the user's folder.
std::string DefaultMoviePath();
