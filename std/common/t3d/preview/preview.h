// The camera preview window (PreviewRenderWindow): the active camera's view as a hidden-line
// drawing rendered by the 3D kernel, rendered again synchronously in the update step that follows
// every input event and command whenever the camera or a preview option marked it stale. It keeps
// the proportions of the render paper, sits beside the render setup dialog the first time, and
// its Settings menu switches the camera drag and the aspect.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

void ShowPreviewWindow();
void OpenPreviewWindow();
void BuildPreviewWindow();
void ReopenPreviewWindow(double x, double y, float width, float height);
void HidePreviewWindow();
// A shown preview comes in front again when the camera's views are opened (a click on the plan
// may have put the main window over it); where the render setup, opened after it, covers it, it
// goes beside the setup, as it would have opened had the setup been there first.
void KeepPreviewBesideRenderSetup();

void MarkPreviewStale();
int32_t IsPreviewStale();
// The update step's render of a stale preview.
void UpdatePreview();
void UpdatePreviewMenus();
int32_t UpdateCameraPreviewStatus();
// Height / width of the render paper.
double GetPreviewPaperAspect();
// Set around a render (the render run's enable and disable of the preview).
void PutPreviewEnabled(int32_t on);
int32_t IsPreviewEnabled();

// The popup's callbacks.
void PreviewWindowShown(ZrWidget popup);
int PreviewWindowClosed(ZrWidget popup);
void PreviewWindowResized(ZrWidget popup, int width, int height);
// The proposed outer size by reference and the dragged edge (1 left, 2 right, 3 top, 4 top-left,
// 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right).
void PreviewWindowSizing(ZrWidget popup, int* width, int* height, int edge);
// The image size the sizing rule keeps for a proposed image size (aspect height / width).
void LimitPreviewImage(double aspect, int32_t keepAspect, int32_t edge, double* width,
                       double* height);

void ToggleCameraDrag();
void TogglePreviewAspectRatio();

// Joins the preview to the drawing window's update step and 3D invalidation (once).
void RegisterPreviewHooks();
