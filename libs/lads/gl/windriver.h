// "lidrvwin", the window driver: draws into a window of the program, handed to it with the driver
// control LI_CONTROL_DRIVER_WINDOW (lads.h). While it is the current driver with a window, an
// OpenGL execution (LI_EXECUTE_GOURAUD) draws the installed scene with OpenGL straight into the
// window in the interactive look the detail controls choose (lads.h, 0x6F0002 ...), its large
// faces cut into small pieces where a light's strength changes across them (lightgrid.h); any
// other execution's picture is shown there row by row. The driver keeps what it drew and puts it
// back on the window's paint events (it takes the window's messages in front of the program's own,
// passing every message on), so the picture survives being covered. It lets go of the window when
// handed another or none, when the window is destroyed and when the kit ends.
//
// The driver table (libs/lads/drivers) lists it under its name and hands it these calls; the
// table's other entry points (image type, callbacks, enable) need nothing of it.
#pragma once

#include <cstdint>
#include <memory>

#include "libs/lads/lads.h"
#include "libs/lads/render/frame.h"

namespace lads::gl {

constexpr char kWindowDriverName[] = "lidrvwin";

LtStatus WindowDriverSetControl(uint32_t control, const LiTypedValue* value);
LtStatus WindowDriverReset();
// The rows of an execution that does not draw with OpenGL, shown in the window.
std::unique_ptr<FrameSink> WindowDriverSink();
// At LiZrTerminate: the window and every kept scene are forgotten.
void WindowDriverTerminate();

// Whether the window driver is current and has a window: then an OpenGL execution draws there.
bool WindowDriverDraws();
// The OpenGL execution into the window: the installed scene (built again only when it changed)
// seen from the current view at the window's size.
LtStatus WindowDriverExecute(uint32_t mode);

}  // namespace lads::gl
