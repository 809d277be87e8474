// The render run: a render request taken to a finished picture. The picture goes to the render
// setup dialog's thumbnail or to the render window, sized and placed by the size mode; the user
// interface is switched into its rendering state (the render window's picture entries greyed and
// Cancel live, the dialog, the preview and the main window disabled) and back on every way out;
// the scene is gathered, the environment added and the 3D kernel's entry of the render mode
// called; progress shows in the render window's title. Renders are synchronous; a second render
// while one runs is refused.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "kernel/basic/geom.h"

struct PostSettings3D;

void RenderCamera();
// For the test driver: 0 and 1 hidden lines (0 with a transparent background), 2 Gouraud, 3 to 5
// the fast photo, 6 the full photo, others the stored mode; nothing without an active camera.
void RenderActiveCamera(int32_t type);
void RenderScene(int32_t windowWidth, int32_t windowHeight, int32_t imageWidth, int32_t imageHeight,
                 ZrWidget target);
// Sizes and places the render window by the size mode; answers its client size.
void SizeRenderWindow(ZrWidget window, ZrWidget canvas, int32_t* width, int32_t* height);
void RenderProgress(int32_t ignored, double percent, int32_t shadows, int32_t phase,
                    int32_t postprocessing);
const char* MakeRenderSizeText(const char* mode);
PostSettings3D* NewPostprocessSettings();
void EnablePreviewWindow();
void DisablePreviewWindow();
int32_t GetUseOpenGL();
void ToggleUseOpenGL();
void ToggleUseOpenGLMenu();

// The last render into the render window was a hidden-line one: its result is a 2D drawing.
int32_t IsRenderDrawingResult();
// The image width the last hidden-line render was asked for, and the factor that draws the
// captured lines at that width.
int32_t GetRenderDrawingWidth();
double GetRenderDrawingScale();
// A render canvas shown empty.
void ClearRenderTarget(ZrWidget canvas);

// The window rectangle of the size mode, for given measures, kept wholly on the work area
// (SizeRenderWindow's rule).
struct RenderWindowInputs {
    int32_t small = 0, custom = 0, portrait = 0;
    double defaultWidth = 0;  // the resource real WindowW
    double targetWidth = 0, targetHeight = 0;
    RectValue work {};
    double frameWidth = 0, frameHeight = 0;
};
RectValue ComputeRenderWindowRect(const RenderWindowInputs& in);
// The window size handed to the kit always differs from the picture's: a side equal to the
// picture's grows by one pixel.
void SeparateRenderSizes(int32_t* windowWidth, int32_t* windowHeight, int32_t imageWidth,
                         int32_t imageHeight);
// The progress text of the title; reset before each run.
const char* GetRenderProgressStatus();
void ResetRenderProgress();
