// What every lamp of the light package shares: its light settings and their defaults, the point
// light handed to the scene, the status line, the rebuild after a change of state, and the
// double click and context menu that open the light dialog. The shadow table is the
// spotlight's (ShadowOfItem), the small round second graph the sun's (NewSmallDiscGraph).
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"

struct Snapper;
struct SnapperClass;

int32_t LampInt(const Snapper* obj, EnumSym symbol);
const char* LampStr(const Snapper* obj, EnumSym symbol);

// The light settings of a class: on, white, "Normal" shadows, the brightness and lamp type.
void PutLampLightDefaults(SnapperClass* klass, int32_t lampType, double brightness);
// One spot light from (x, y, z) to (tx, ty, tz) in the lamp's colour and shadow setting, soft
// edged or sharp; cone in radians.
void AddLampSpotLight(const Snapper* lamp, double x, double y, double z, double tx, double ty,
                      double tz, double cone, double intensity, bool soft);
// One point light at (x, y, z) (z minus the height above the floor) in the lamp's colour and
// shadow setting.
void AddLampPointLight(const Snapper* lamp, double x, double y, double z, double intensity);
// The text as status line, cut to 99 characters.
void PutLampStatus(const char* text);
// The parent's state change, then the lamp's own reshape.
void LampStateChanged(Snapper* lamp);

struct pseq;
struct PointValue;
// The double click and the context menu's "SetupMenuItem": the light dialog on the selected lamp.
void OpenLightSetup(Snapper* lamp, PointValue p);
void AddLightSetupMenu(Snapper* lamp, pseq* items, PointValue p);

// A surface of a lamp class: an RGB colour (palette index and name) or a material state.
struct LampSurface {
    const char* name;
    const char* label;
    int32_t type;  // kSurfaceRgb or kSurfaceState
    int32_t in2D;
    int32_t colourIndex;  // for a colour
    const char* colourName;
    const char* material;  // for a material state
};
// The class's own surface table with these surfaces (null names skipped), then the user's saved
// surfaces of the class.
void PutLampSurfaces(SnapperClass* klass, const LampSurface* surfaces, int32_t count);
