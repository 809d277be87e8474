// The interactive 3D views: the OpenGL preferences of package "ZR" and their reset, the
// preview's out-of-date flag, the detail levels of the interactive renderer, the orbit view that
// shows a set of primitives from a point on a sphere around their centre, the three lights of the
// OpenGL preview, and the preview drawn into a window by the kit's window driver "lidrvwin",
// which keeps the picture and puts it back whenever the window is painted.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"
#include "libs/lads/lads.h"

struct seq;

// ---- Settings ----

// Stores AnimateCameraView 0, UseSoftwareOpenGL 1, UseOpenGL 0, NoOfObjectsToCollectInOpenGL 20
// and an empty ZrCrashProtection, and saves the preference file.
void ResetOpenGLPrefs();
void PutPreviewDirty3D(int32_t flag);
int32_t IsPreviewDirty3D();
// Levels: 1 wireframe, 2 flat, 3 smooth, 4 hidden lines, 5 and 6 smooth with pictures and light
// by the pixel; above 3 only in developer mode. Sets the kit's look controls of the level.
void SetOpenGLDetail3D(int32_t level);
// The level SetOpenGLDetail3D takes for a level asked for.
int32_t ClampOpenGLDetail3D(int32_t level);
// Nothing locks 3D: always 0.
int32_t Is3DLocked();

// ---- The orbit view (angles in degrees) ----

// Distance 4, field of view 65, azimuth 0, elevation -30.
void ResetObjectView3D();
// Azimuth and elevation turn into [0, 360); the elevation stays within 85 degrees of the
// horizontal; the distance does not go below 0.
void MoveObjectView3D(double distanceDelta, double azimuthDelta, double elevationDelta);
// Installs the primitives (a seq of kit handles; null keeps what is installed), centres the view
// on their bounds and sets the pinhole.
void SetObjectView3D(seq* primitives);
// Sets the pinhole again from the orbit view.
void UpdateObjectView3D();
// The eye of a view around the centre: out[3] floats.
void ObjectViewEye3D(float* out, double distance, double azimuth, double elevation);
// Reads the orbit view back (for the windows that show it).
void GetObjectView3D(double* distance, double* fieldOfView, double* azimuth, double* elevation);

// ---- Preview lights ----

// Records the preview camera; only the eye's and target's x and y are used.
void PutOpenGLCamera3D(double ex, double ey, double ez, double tx, double ty, double tz,
                       double angle);
// Three light shaders, "ambient", "eye" and "distant", with the intensities of the preferences;
// the caller owns them. The preview draws with the lights made last.
seq* NewOpenGLLights3D();

// ---- The preview in a window ----

// Draws the installed primitives, the preview lights and the orbit view's pinhole into the
// window (a render canvas) with the kit's window driver at the current detail level; the driver
// repaints the window from then on. Answers whether the 3D kernel is ready (Is3DReady).
int32_t DrawPreview(ZrWidget widget, int32_t flag);
