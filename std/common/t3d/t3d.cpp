// The standard package's 3D start.
#include "std/common/t3d/t3d.h"

#include "kernel/common/quit.h"
#include "std/common/t3d/preview/hiddenlines.h"
#include "std/common/t3d/preview/preview.h"
#include "std/common/t3d/setup/popup.h"

// Registers the preview hooks and the render setup dialog on every call, but the quit callback
// that frees the hidden lines once.
void InitStdCommon3D()
{
    static bool done = false;
    RegisterPreviewHooks();
    RegisterRenderSetupDialog();
    if (done) return;
    done = true;
    PutQuitCallback(&FreeHiddenLines);
}
