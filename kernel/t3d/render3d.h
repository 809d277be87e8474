// Render runs: a finished scene (a sequence of primitives and one of light shaders, both kit
// handles in `seq`s, either may be null) goes to the kit with the camera, the picture's size, the
// quality controls and a render mode. The picture goes to the render window through the
// program's own drivers and always also to a TGA file. A run consumes its primitives: they are
// destroyed when it ends; the lights stay with their owner.
//
// Also the camera and clipping state the camera objects set, the progress and interrupt
// callbacks that keep the window alive during a run, and the VRML export.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "libs/lads/lads.h"

struct seq;
struct PostSettings3D;
struct PostProcessList3D;
struct SketchStyle3D;

// Render modes given to LiExecute.
constexpr uint32_t kRenderGouraud3D = 0xC0002;
constexpr uint32_t kRenderPhotoPreview3D = 0x200001;
constexpr uint32_t kRenderPhotoFull3D = 0x200002;
constexpr uint32_t kRenderPhotoFullRT3D = 0x890001;
constexpr uint32_t kRenderSketch3D = 0x820001;  // run by the sketch render, not by LiExecute
constexpr uint32_t kRenderHiddenLines3D = 0xA0001;
constexpr uint32_t kRenderHiddenLinesMasked3D = 0x190001;
constexpr uint32_t kRenderPostProcess3D = 0x440002;

// ---- Camera and state ----

// The camera; the half angle in radians; up is always (0, 0, -1).
void PutCamera3D(double ex, double ey, double ez, double tx, double ty, double tz,
                 double halfAngle);
// 0 takes the kit's automatic distance.
void PutClipDistances3D(double nearDist, double farDist);
// What the next render will use (the camera's eye, target and half angle, and the clipping).
void GetCamera3D(double* eye, double* target, double* halfAngle);
void GetClipDistances3D(double* nearDist, double* farDist);
// The running render stops at its next interrupt check.
void StopRender3D();
// Told of the kit's progress: (0, value, shadowMap, phase 1 start / 2 progress / 3 end,
// postProcess).
typedef void (*RenderProgressHook3D)(int32_t zero, double value, int32_t shadowMap, int32_t phase,
                                     int32_t postProcess);
void SetProgressHook3D(RenderProgressHook3D hook);

// ---- Entry points (nothing while a render runs) ----

void RenderGouraud3D(seq* primitives, seq* lights, int32_t width, int32_t height,
                     const char* imageFile, ZrWidget window, int32_t perspective);
void RenderPhotoPreview3D(seq* primitives, seq* lights, int32_t width, int32_t height,
                          const char* imageFile, ZrWidget window, int32_t perspective);
void RenderFastPhoto3D(seq* primitives, seq* lights, int32_t renderWidth, int32_t renderHeight,
                       int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                       ZrWidget window, int32_t perspective);
void RenderPhotoFull3D(seq* primitives, seq* lights, int32_t renderWidth, int32_t renderHeight,
                       int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                       ZrWidget window, int32_t perspective, const PostSettings3D* post);
void RenderPhotoFullRT3D(seq* primitives, seq* lights, int32_t renderWidth, int32_t renderHeight,
                         int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                         ZrWidget window, int32_t perspective, const PostSettings3D* post);
void RenderSketch3D(seq* primitives, seq* lights, int32_t renderWidth, int32_t renderHeight,
                    int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                    ZrWidget window, int32_t perspective, const PostSettings3D* post,
                    SketchStyle3D* sketch);
void RenderHiddenLines3D(seq* primitives, int32_t renderWidth, int32_t renderHeight,
                         int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                         ZrWidget window, int32_t perspective);
void RenderHiddenLinesMasked3D(seq* primitives, int32_t renderWidth, int32_t renderHeight,
                               int32_t windowWidth, int32_t windowHeight, const char* imageFile,
                               ZrWidget window, int32_t perspective);
// The scene as VRML97, always seen at 400 x 300, without any window driver.
void ExportVrml3D(seq* primitives, seq* lights, const char* fileName);

// ---- The steps of a run ----

// The three control sets: quick (Gouraud, photo preview), full (fast, full and ray-traced photo,
// sketch, VRML) and the hidden-line mask.
void SetQuickRenderControls3D();
void SetFullRenderControls3D();
void SetHiddenLineControls3D();
// The camera given to the kit; the abort flag is cleared.
void SetUpView3D(int32_t perspective);
void SetUpHiddenView3D(int32_t perspective);
// Clipping from the stored and the kit's automatic distances.
void SetAutoClipping3D();
void SetHiddenClipping3D();
// The interrupt check and the progress callback on the driver and the kit.
void SetUpRenderProgress3D(LtHandle driver);
// The kit's interrupt check during a run: pumps one window message; LI_STATUS_INTERRUPT once a
// stop was asked for.
LtStatus CheckRenderInterrupt();
// The kit's progress report: flags = module << 16 | process << 8 | kind.
LtStatus ProgressCB(uint32_t flags, const LiTypedValue* data);
// The post-process list of the photographic entries, null when nothing is wanted.
PostProcessList3D* BuildPostProcess3D(const PostSettings3D* settings);
void AppendDepthOfField3D(PostProcessList3D* list, double aperture);

// What a run uses of the program's own render drivers (the scan-line driver "zrlidrvscl" and the
// lines driver "zrlines", kernel/t3d/drivers) and of the sketch render: a run calls the program's
// own; tests put recorders in their place.
struct RenderDriverHooks {
    LtStatus (*scanDriverEnquire)(uint32_t code, LiTypedValue* answer);
    void (*putScanDriverTarget)(ZrWidget window, int32_t width, int32_t height);
    LtStatus (*linesDriverEnquire)(uint32_t code, LiTypedValue* answer);
    void (*putLinesDriverTarget)(ZrWidget window, int32_t width, int32_t height,
                                 int32_t renderWidth, int32_t renderHeight, const char* file);
    void (*executeSketchStyle)(SketchStyle3D* style);
};
// Puts the hooks in place; a null one takes the program's own back.
void SetRenderDriverHooks(const RenderDriverHooks& hooks);
