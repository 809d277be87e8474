// The QuickTime VR export: a panorama movie or an object movie made by the kit's writer "liqtvr"
// from a scene, with progress in the modal progress popup, Cancel and clean-up. An export runs in
// three steps on the user-interface thread: begin (scene, movie file and the movie's settings),
// run (one at a time: a run while another runs does nothing), end (always: the movie file closed,
// the scene destroyed and the whole 3D state reset).
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "libs/lads/lads.h"

struct seq;

// The texts of the next movie.
void PutQtvrTexts3D(const char* copyright, const char* credits, const char* info);
// The camera; the half angle in radians; up is (0, 0, -1).
void PutQtvrCamera3D(double ex, double ey, double ez, double tx, double ty, double tz,
                     double halfAngle);
void SetQtvrView3D();

// A single-node cylindrical panorama seen at movie width x height, made of `slits` strips.
void BeginQtvrPanorama3D(seq* primitives, seq* lights, int32_t width, int32_t height,
                         const char* method, const char* file, int32_t slits);
void RunQtvrPanorama3D();
// An object movie: pan frames x tilt frames views round the target, angles in degrees. The
// widget is not used.
void BeginQtvrObject3D(ZrWidget widget, seq* primitives, seq* lights, const char* method,
                       const char* file, double panMin, double panMax, int32_t panFrames,
                       double tiltMin, double tiltMax, int32_t tiltFrames);
void RunQtvrObject3D(int32_t width, int32_t height, int32_t frames);
// 0 when the movie file could not be closed (written incompletely).
int32_t EndQtvr3D(seq* primitives, seq* lights);
// The running export stops at the kit's next interrupt check.
void CancelQtvr3D();

// The kit's callbacks during a run.
LtStatus QtvrProgressCB(uint32_t flags, const LiTypedValue* data);
LtStatus QtvrCheckInterrupt();

// The kit's execution method for a render setup's method name. The setup passes
// "GouraudShading"; the older spelling "GourardShading" is taken too.
uint32_t QtvrMethodCode3D(const char* method, int32_t panorama);
