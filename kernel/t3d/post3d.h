// Render post-processing: after the kit has drawn a picture, a chain of its post-process shaders
// (depth of field, tone mapping, lens flares) works on the render's screen buffer. The render
// window keeps the settings that say which effects are wanted; a render run turns them into a
// post-process list, makes the screen buffer before rendering and executes the list afterwards.
#pragma once

#include <cstdint>
#include <vector>

#include "libs/lads/lads.h"

struct seq;

// The effects a render window asks for; made all zero.
struct PostSettings3D {
    int32_t depthOfField;
    int32_t lensFlares;
    int32_t toneMapping;
    double aperture;
};
PostSettings3D* NewPostSettings3D();
void DeletePostSettings3D(PostSettings3D* settings);
void PutPostAperture3D(PostSettings3D* settings, double aperture);
double GetPostAperture3D(const PostSettings3D* settings);
// 1 when there are settings and at least one effect is wanted.
int32_t HasPostProcess3D(const PostSettings3D* settings);

// The post-process list of one render run: its shaders in the order they run (the kit's shader
// list destroys them), the screen buffer, the kit list installed from the shaders, and the tone
// curves' buffers, which must outlive the tone shaders.
struct PostProcessList3D {
    seq* shaders;
    LtHandle screenBuffer;
    LtHandle installed;
    std::vector<void*> toneBuffers;
};
PostProcessList3D* NewPostProcessList3D();
// Frees the record, its sequence and the tone buffers; the shaders go with the kit's list.
void FreePostProcessList3D(PostProcessList3D* list);

void Post3DAppend(PostProcessList3D* list, LtHandle shader);
void Post3DAppendDepthOfField(PostProcessList3D* list, double focalLength, double aperture,
                              double focusPlane);
void Post3DAppendFlare(PostProcessList3D* list);
// Tone mapping: the ceiling, then the tone made from it.
void Post3DAppendTone(PostProcessList3D* list);
LtHandle Post3DAppendToneCeiling(PostProcessList3D* list);
void Post3DAppendToneFromCeiling(PostProcessList3D* list, LtHandle ceiling);

// The focal length and focus distance of a camera with the given field of view (radians): 1, or
// 0 when an out place is missing.
int32_t GetCameraFocus3D(const double* eye, const double* target, double angle, double* focalLength,
                         double* distance);
// The focal length of a lens on a 36-unit-wide film that sees the full angle (degrees).
double FocalLengthFromFov(double degrees);

// Before rendering: the screen buffer of the render's size becomes the kit's current one.
void Post3DCreateScreenBuffer(PostProcessList3D* list, int32_t width, int32_t height);
// After rendering: installs the list, executes it, removes it and destroys the screen buffer.
void Post3DExecute(PostProcessList3D* list, uint32_t mode);
void Post3DSetList(PostProcessList3D* list);
void Post3DClearList();
void Post3DDestroyScreenBuffer(PostProcessList3D* list);
