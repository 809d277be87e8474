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
