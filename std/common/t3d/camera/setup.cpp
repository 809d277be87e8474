// The render setup dialog's slots.
#include "std/common/t3d/camera/setup.h"

namespace {

// Forwards render setup requests to a table of function pointers held here, which starts out
// zeroed and is replaced whole by the setter, so a call whose slot is null does nothing.
RenderSetupHooks gHooks {};

}  // namespace

void SetRenderSetupHooks(const RenderSetupHooks& hooks) { gHooks = hooks; }
int32_t HasRenderSetupDialog() { return gHooks.open ? 1 : 0; }

void OpenRenderSetupDialog()
{
    if (gHooks.open) gHooks.open();
}

void RefreshRenderSetupCamera()
{
    if (gHooks.refreshCamera) gHooks.refreshCamera();
}

void DisableRenderSetup()
{
    if (gHooks.enableControls) gHooks.enableControls(0);
}

void EnableRenderSetup()
{
    if (gHooks.enableControls) gHooks.enableControls(1);
}

void HideRenderSetupDialog()
{
    if (gHooks.hide) gHooks.hide();
}
