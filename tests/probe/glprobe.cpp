// A small program for the end-to-end test of the OpenGL preview: a popup holding a render canvas
// into which the 3D kernel's DrawPreview draws a scene of a box, a ball and a cylinder (named
// states) through the kit's window driver, at the detail level given on the command line, from
// the orbit view of the Viz3I settings' preview (turned by 44 and 3 degrees). Moving the mouse
// over it with the left button held turns the view a degree a pixel, with the right button held
// moves the eye nearer or farther, as the Viz3I preview does. The popup's title shows the level
// and the orbit view's angles; closing the popup ends the program. With "wall" it shows a wall 6 m
// long instead, seen square from 5 m, lit by a weak distant light and a spot 0.7 m before the
// middle of its face (as a lamp stands before a long wall), the ambient light as the kit has it.
//   glprobe [level] [wall]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/arch/win32/sysdep/draw/sysfonts.h"
#include "kernel/arch/win32/sysdep/os/instance.h"
#include "kernel/arch/win32/sysdep/ui/mainloop.h"
#include "kernel/arch/win32/sysdep/ui/notice.h"
#include "kernel/arch/win32/sysdep/ui/window.h"
#include "kernel/arch/win32/sysdep/widget/canvas.h"
#include "kernel/arch/win32/sysdep/widget/container.h"
#include "kernel/arch/win32/sysdep/widget/popup.h"
#include "kernel/arch/win32/sysdep/widget/render.h"
#include "kernel/arch/win32/sysdep/widget/widget.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/seq.h"
#include "kernel/t3d/light3d.h"
#include "kernel/t3d/lwdll.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/opengl3d.h"
#include "kernel/t3d/reset3d.h"
#include "kernel/t3d/scene3d.h"
#include "kernel/t3d/state3d.h"

namespace {

ZrWidget gPopup, gView;
int gLevel = 3;
int gLastX = -1, gLastY = -1;

void ShowAngles()
{
    double distance, fov, azimuth, elevation;
    GetObjectView3D(&distance, &fov, &azimuth, &elevation);
    char title[128];
    std::snprintf(title, sizeof title, "OpenGL preview: level %d, azimuth %.0f, elevation %.0f",
                  gLevel, azimuth, elevation);
    SetWindowTextA(reinterpret_cast<HWND>(gPopup), title);
}

// As the Viz3I preview turns its view.
void Orbit(ZrWidget view, int x, int y, int left, int right)
{
    if (gLastX >= 0 && gLastY >= 0) {
        if (left) {
            MoveObjectView3D(0, x - gLastX, gLastY - y);
        } else if (right) {
            MoveObjectView3D((y - gLastY) / 10.0, 0, 0);
        }
        if (left || right) {
            UpdateObjectView3D();
            DrawPreview(view, 0);
            ShowAngles();
        }
    }
    if (left || right) {
        gLastX = x;
        gLastY = y;
    } else {
        gLastX = gLastY = -1;
    }
}

seq* Scene()
{
    seq* prims = NewSeq(4);
    auto add = [&](Obj3D p, const char* state) {
        if (!p) return;
        PutPrimState3D(p, "", state, 1);
        AppendSeq(prims, int32_t(p));
    };
    add(ClosedTube3D(-1.2, -0.6, 0, 1.0, 1.2, 1.4), "PastelBlue");
    add(Sphere3D(0.6, 0.2, 0.5, 0.5), "LwTomato");
    add(ClosedCyl3D(0.4, -0.9, 0, 0.4, -0.9, 0.9, 0.3), "PastelYellow");
    return prims;
}

// The wall, x from -3 to 3, its face to the eye at y = -0.1, 2.5 m high.
seq* WallScene()
{
    seq* prims = NewSeq(2);
    if (Obj3D wall = ClosedTube3D(-3, -0.1, 0, 6, 0.2, 2.5)) {
        PutPrimState3D(wall, "", "PastelYellow", 1);
        AppendSeq(prims, int32_t(wall));
    }
    return prims;
}

// The wall's lights, installed here: the preview's own would light it from the eye.
LtHandle InstallWallLights()
{
    LtHandle lights[3];
    uint32_t count = 0;
    const rgb white = MakeRgb(255, 255, 255);
    if (LtHandle ambient = GetAmbientLight3D()) lights[count++] = ambient;
    if (LtHandle distant = NewDistantLight3D(0, 1, 0, 0.35, white, 0, 0, 0))
        lights[count++] = distant;
    if (LtHandle spot = NewSpotLight3D(0, -0.8, 1.25, 0, 0, 1.25, 70 * 3.141592653589793 / 180, 0.5,
                                       white, 0, 0, 0))
        lights[count++] = spot;
    LtHandle list = LW_CALL(LiShaderListCreate, count, static_cast<const LtHandle*>(lights));
    LW_CALL(LiLightListSet, list);
    return list;
}

int Closed(ZrWidget)
{
    PostQuitMessage(0);
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command, int)
{
    // The level may come quoted.
    while (command && *command && (*command < '0' || *command > '9')) command++;
    if (command && *command) gLevel = std::atoi(command);
    const bool wall = command && std::strstr(command, "wall");
    ZrSetProgramInstance(reinterpret_cast<ZrInstance>(instance), SW_SHOWNORMAL);
    ZrInitNotices();
    ZrCreateSysFonts();
    ZrInitWidgetTree();
    ZrInitWidgetRegistry();
    ZrInitPxPool();
    ZrInitPopupTables();
    ZrInitContainers();
    ZrInitCanvas();
    // Levels above 3 are the developer's; the probe has no installed program's settings to ask.
    SetDeveloperEnvSource([](const char*) -> const char* { return nullptr; });
    SetDeveloperMode(1, 0);
    ZrWidget owner = ZrCreateWindow(nullptr, 10, 10, "glprobe", nullptr);
    RegisterScene3D();
    Reset3D();
    gPopup = ZrCreatePopup(owner, 430, 430, "OpenGL preview", 2, 0, 0, 0, 0, 0, 0, 0, 0, nullptr,
                           &Closed, nullptr, nullptr, nullptr);
    gView = ZrCreateRenderWindow(gPopup, 10, 10, 400, 400, 1, nullptr, nullptr, nullptr);
    ZrRegisterRenderMouseMove(gView, &Orbit);
    ZrPopupShow(gPopup);

    seq* prims = wall ? WallScene() : Scene();
    PutOpenGLCamera3D(5, -4, -3, 0, 0, 0.5, 0.5);
    seq* lights = wall ? nullptr : NewOpenGLLights3D();
    const LtHandle wallLights = wall ? InstallWallLights() : 0;
    SetOpenGLDetail3D(gLevel);
    ResetObjectView3D();
    // The wall from straight in front (azimuth 270, level), 5 m away.
    if (wall)
        MoveObjectView3D(1, 270, 30);
    else
        MoveObjectView3D(0, 44, 3);
    SetObjectView3D(prims);
    DrawPreview(gView, 0);
    ShowAngles();
    int code = ZrNotifyMainLoop(owner);
    DeleteSeq(prims);
    if (lights) DeleteSeq(lights);
    if (wallLights) LW_CALL(LiShaderReferenceDestroy, wallLights, 0u);
    Shutdown3D();
    return code;
}
