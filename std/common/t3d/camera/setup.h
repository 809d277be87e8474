// The render setup dialog's place in the render core: the camera, the render run and the preview
// reach the dialog (Camera2) through these slots, which the dialog fills when it is built in.
// Unset, nothing opens, nothing is refreshed or greyed, and the entries that open it are greyed.
#pragma once

#include <cstdint>

struct RenderSetupHooks {
    void (*open)();                      // builds Camera2 on first use and shows it
    void (*refreshCamera)();             // the camera fields follow the active camera
    void (*enableControls)(int32_t on);  // the dialog's controls around a render
    void (*hide)();                      // Camera2 hidden (the last camera went)
};
void SetRenderSetupHooks(const RenderSetupHooks& hooks);
int32_t HasRenderSetupDialog();

void OpenRenderSetupDialog();
void RefreshRenderSetupCamera();
void DisableRenderSetup();
void EnableRenderSetup();
void HideRenderSetupDialog();
