// The visibility popup: assemble parts, measure parts, drawing help and wall parts switched on
// or off in one go. The flags belong to the drawing window; every object of the current view is
// then told that the drawing type changed and the window is refreshed.
#pragma once

#include <cstdint>

#include "kernel/arch/win32/sysdep/os/handle.h"

struct VisibilityFlag {
    int32_t (*get)();
    void (*set)(int32_t shown);
};
// The drawing window's flags (IsAssemblyVisible, GetMeasurePartsVisible, GetDrawingHelpVisible,
// GetWallPartsVisible and their setters), the notice to the objects and the refresh. A flag
// without functions shows as off and is not set; a step without a function is left out.
struct VisibilityHooks {
    VisibilityFlag assembly, measure, drawingHelp, wallParts;
    void (*notifyDrawingTypeChanged)();
    void (*refreshWindow)();
};
void SetVisibilityHooks(const VisibilityHooks& hooks);
const VisibilityHooks& GetVisibilityHooks();

void OpenVisibilityPopup();
void BuildVisibilityPopup();
void ReopenVisibilityPopup(double x, double y, float width, float height);
void RefreshVisibilityPopup(ZrWidget window);
// Execute: the four flags from the boxes, then the notice and the refresh; answers 1.
int ApplyVisibility();
