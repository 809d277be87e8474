// The program's own cameras and lights: the automatic photograph of the whole drawing (a camera
// aimed at the scene's centre with one sun and two spotlights, a neutral environment, the user's
// lights switched off meanwhile) and the help lights around the active camera for a render of a
// drawing that has no light. Everything placed here carries AutoPhoto and is gone again when the
// work ends, on every way out, without a trace in undo, the modified flag or autosave; the
// render settings and the environment come back from their snapshots.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct seq;

// Where the photograph's camera and lights go for a scene's bounds (the 3D frame: z down).
struct AutoCameraInputs {
    double minX = 0, minY = 0, minZ = 0, maxX = 0, maxY = 0, maxZ = 0;
    int32_t angle = 45;     // degrees; 91 looks straight down
    int32_t fromScene = 1;  // the scene's height, or the stored one
    double height = 2;      // the stored height (metres)
    int32_t spotBrightness = 40;
};
struct AutoCameraPlan {
    PointValue centre {}, cameraPos {};
    double distance = 0, sceneHeight = 0, floorHeight = 0, diagonal = 0, halfAngle = 0;
    double divisor = 1, cameraAngle = 0, cameraHeight = 0, targetHeight = 0, rotation = 0;
    int32_t portrait = 0;
    PointValue sunPos {};
    double sunRotation = 0;
    int32_t sunBrightness = 0;
    PointValue spotFrom[2] {}, spotTo[2] {};
    double spotAngle = 0, spotTargetHeight[2] {};
};
AutoCameraPlan PlanAutoCamera(const AutoCameraInputs& in);

// The help lights of the active camera: their places (spotlights from, to; the sun's place and
// rotation); false without a live active camera.
struct HelpLightPlan {
    PointValue spotFrom[2] {}, spotTo[2] {};
    double spotAngle = 0, height = 0, targetHeight = 0;
    PointValue sunPos {};
    double sunRotation = 0;
};
bool PlanHelpLights(const Snapper* camera, HelpLightPlan* plan);

// The camera of the photograph placed for the primitives (kit handles), or null for none; the
// primitives are destroyed. portrait (or null): 1 when the scene is taller than its diagonal.
Snapper* AutoCameraFromScene(seq* primitives, int32_t* portrait);

// "GouraudShading" with 0 or "PhotoFull" with 1: the photograph, shown in the render window.
void RunAutoPhoto(const char* renderModeName, int32_t initialWire);
// 1 when help lights were placed (help lights on, no sun or spotlight in the drawing, a live
// active camera).
int32_t AddCameraHelpLights();
// Every auto-placed camera, sun and spotlight deleted and the view redrawn.
void RemoveAutoPhotoObjects();

// What the program places is no step of the user's: while this lives, undo and redo, the modified
// flag and the autosave are kept as they were, also when the work is interrupted.
class OutOfHistory {
public:
    OutOfHistory();
    ~OutOfHistory();
    OutOfHistory(const OutOfHistory&) = delete;
    OutOfHistory& operator=(const OutOfHistory&) = delete;

private:
    bool ownStep_;
    int32_t changes_, autosave_;
};

// An export of a drawing without an active camera sees the scene through the photograph's camera
// and lights, placed while this lives; on every way out they are gone again, without a trace in
// undo, the modified flag or the autosave, and there is no active camera again.
class AutoCameraForExport {
public:
    AutoCameraForExport();
    ~AutoCameraForExport();
    AutoCameraForExport(const AutoCameraForExport&) = delete;
    AutoCameraForExport& operator=(const AutoCameraForExport&) = delete;
    bool Placed() const { return placed_; }

private:
    OutOfHistory history_;
    bool placed_ = false;
};

// The photograph's commands for the strip and the batch load, and the help lights for the
// camera's develop entry.
void RegisterAutoPhoto();
