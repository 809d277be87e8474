// The renderer's start, journal and 3D reset: every new 3D scene starts from a clean kit. The
// reset tears down what holds kit objects, ends the kit's work, starts it again with the
// program's settings and journal banner, and registers the shared materials anew. Also the
// kernel-wide 3D flags (rendering, ready, preview build), the callbacks packages run after every
// reset, and the 3D shutdown the program's end calls once.
#pragma once

#include <cstdint>

#include "libs/lads/lads.h"

int32_t IsRendering();
// Only the render runs set it: 1 at their start, 0 when the kit has finished.
void SetIsRendering3D(int32_t flag);
int32_t Is3DReady();
int32_t IsPreview3DBuild();
// The OpenGL preview and the Viz3I export set it while they build; answers the flag.
int32_t SetPreview3DBuild(int32_t flag);

// Runs after every reset, in registration order; a function registered twice runs twice.
void AddPostReset3D(void (*function)());
// Grows each time the shutdown empties the post-reset list: a module that registered once
// registers again when it meets a new one.
int32_t PostResetListGeneration();

// The full reset; nothing while a reset or a render runs.
void Reset3D();
// The final tear-down, once, at the program's end.
void Shutdown3D();
// Ends the kit's work: the extrusion's kept polygon, the shared materials, the journal's end
// banner and LiZrTerminate, checked as "mLiSystemTerminate()".
void mLiSystemTerminate();
// Starts the kit: modules, journal banner, ambient light, geometry tolerance.
void StartLightWorks3D();

// The steps of a reset, of the shutdown and of a run's end that belong to the shared states,
// the primitives with their caches and deletion batches, and the extrusion; those modules
// register them at start-up, before RegisterRenderer3D, which runs initStates. A step not
// registered is left out.
struct Scene3DSteps {
    void (*freeStates)();           // FreeStates3D
    void (*deleteStateTables)();    // DeleteStateTables3D
    void (*initStates)();           // InitStates3D: the state tables and the 67 named materials
    void (*releasePrimCache)();     // ReleasePrimCache3D
    void (*releaseMaterials)();     // ReleaseMaterials3D
    void (*clearPrimAttributes)();  // ClearPrimAttributes3D
    void (*freeExtrusion)();        // FreeExtrusion3D
    void (*beginPrimDelete)();      // BeginPrimDelete3D
    void (*markPrimForDelete)(LtHandle primitive);  // MarkPrimForDelete3D
    void (*endPrimDelete)();                        // EndPrimDelete3D
};
// Fills the steps that are set; the others keep what they had.
void SetScene3DSteps(const Scene3DSteps& steps);
const Scene3DSteps& GetScene3DSteps();

// Registers what the kernel's middle asks of the renderer (autosave's wait while rendering, the
// crash report's version texts, the floating-point trap's note) and Shutdown3D at the program's
// end; then the start-up's shared materials (InitStates3D). Called once by the start-up.
void RegisterRenderer3D();
