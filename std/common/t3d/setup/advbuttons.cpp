// The render setup dialog's buttons that open the advanced dialogs and the surface dialog for the
// floor and the ceiling, and the movie kind passed on to the movie settings.
#include <cstring>

#include "kernel/arch/win32/sysdep/widget/combobox.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/geom.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/rswidget/popup.h"
#include "kernel/ui/popup/surface.h"
#include "std/common/t3d/camera/camera.h"
#include "std/common/t3d/camera/class.h"
#include "std/common/t3d/setup/advanced.h"
#include "std/common/t3d/setup/internal.h"

namespace rsetup {

int PressAdvancedCamera(ZrWidget)
{
    ShowAdvCamera();
    return 0;
}

int PressAdvancedEnvironment(ZrWidget)
{
    ShowAdvEnviron();
    return 0;
}

void ShowAdvQTVRParts()
{
    ZrWidget window = ZrGetWidgetExact(kPkg, "AdvQTVR", "Window");
    if (!window || !ZrIsPopupVisible(window)) return;
    EnableAdvQTVRParts(Checked("QTTypeCheckBox", "Panoramic") ? 1 : 0,
                       Checked("QTTypeCheckBox", "Simple") ? 1 : 0);
}

int PressQuickTimeAdvanced(ZrWidget)
{
    ShowAdvQTVR();
    ShowAdvQTVRParts();
    return 0;
}

void MovieKindChanged(ZrWidget, const char*, const char*) { ShowAdvQTVRParts(); }

int EditEnvironmentSurfaces(ZrWidget)
{
    Snapper* camera = GetActiveCamera();
    if (!camera || !IsFullyAlive(camera)) return 0;
    // The camera selected: the surface dialog then edits the environment's surfaces.
    reinterpret_cast<void (*)(Snapper*, PointValue)>(ClassSlots(ObjClass(camera))[kBasicSelect])(
        camera, MakePoint(0, 0));
    ShowSurfaceDialog();
    RunPopupCallback("ZR", "Surface");
    const int32_t floor = GetCameraEnvHasFloor(), roof = GetCameraEnvHasRoof();
    ZrWidget choice = ZrGetWidgetExact("ZR", "Surface", "SurfaceChoiceDropDown");
    if (choice && floor != roof) ZrSelectDropDownListBoxStr2(choice, floor ? "Floor" : "Roof");
    return 0;
}

void HideAdvancedDialogs()
{
    for (const char* popup : {"AdvEnviron", "AdvCamera", "AdvQTVR"}) {
        ZrWidget window = ZrGetWidgetExact(kPkg, popup, "Window");
        if (window && ZrIsPopupVisible(window)) ZrPopupHide(window);
    }
}

}  // namespace rsetup
