// The lamps' shared pieces.
#include "std/light/lampkit.h"

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/t3d/light3d.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/spot/class.h"
#include "std/light/lightdialog.h"

// Gives the lamp classes their common behaviour: default light settings, surfaces, lights for the
// scene, status text and the way to the light dialog. The settings are stored on the class as
// properties, and the light functions read them from the lamp when the scene asks for light.
// Nothing is kept here between calls.
ZR_SOURCE_NAME("std/light/lampkit");

namespace sp = StdCommonProp;

int32_t LampInt(const Snapper* obj, EnumSym symbol)
{
    // The property value is narrowed to 32 bits; a nil property reads as 0, so a lamp without the
    // setting counts as switched off.
    return static_cast<int32_t>(GetPropOrNil(obj, symbol));
}

const char* LampStr(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const char*>(GetPropOrNil(obj, symbol));
}

void PutLampLightDefaults(SnapperClass* klass, int32_t lampType, double brightness)
{
    PutProp(klass, &zp::LightOn, 1);
    PutProp(klass, &sp::LightColor, 3);
    PutStrProp(klass, &sp::LightColorStr, "White");
    PutRealProp(klass, &sp::LightBrightness, brightness);
    PutStrProp(klass, &sp::LightShadowResolution, "Normal");
    // The palette index must agree with LightColor above, because the lights take their colour
    // from this RGB value and not from the index or the name.
    PutProp(klass, &sp::LightCustomRGB, static_cast<intptr_t>(GetIndexColor(3)));
    PutProp(klass, &sp::LampType, lampType);
}

void AddLampPointLight(const Snapper* lamp, double x, double y, double z, double intensity)
{
    const LightShadow shadow = ShadowOfItem(LampStr(lamp, &sp::LightShadowResolution));
    LtHandle light = NewPointLight3D(x, y, z, intensity, GetRgbProp(lamp, &sp::LightCustomRGB),
                                     shadow.resolution, shadow.shadows, shadow.sharp);
    // A light that could not be made is left out and the scene goes on without it.
    if (light) AppendLight3D(light);
}

void AddLampSpotLight(const Snapper* lamp, double x, double y, double z, double tx, double ty,
                      double tz, double cone, double intensity, bool soft)
{
    const LightShadow s = ShadowOfItem(LampStr(lamp, &sp::LightShadowResolution));
    const rgb c = GetRgbProp(lamp, &sp::LightCustomRGB);
    // Both kinds take the same arguments in the same order; soft chooses just the constructor.
    LtHandle light = soft ? NewLampSpotLight3D(x, y, z, tx, ty, tz, cone, intensity, c,
                                               s.resolution, s.shadows, s.sharp)
                          : NewSpotLight3D(x, y, z, tx, ty, tz, cone, intensity, c, s.resolution,
                                           s.shadows, s.sharp);
    if (light) AppendLight3D(light);
}

void PutLampSurfaces(SnapperClass* klass, const LampSurface* surfaces, int32_t count)
{
    SurfaceTable* table = MakeClassSurfaces(klass);
    for (int32_t i = 0; i < count; i++) {
        const LampSurface& s = surfaces[i];
        // Lets a class with one surface pass a fixed array of two with an empty second row.
        if (!s.name) continue;
        SurfaceColor* colour =
            s.type == kSurfaceRgb
                ? NewSurfaceColor(GetIndexColor(s.colourIndex), s.colourName, nullptr, nullptr)
                : nullptr;
        SurfaceMaterialName* state = s.material ? NewSurfaceMaterialName(s.material) : nullptr;
        PutStdSurface(table, NewSurface(s.name, s.label, s.type, s.in2D, colour, state, nullptr,
                                        NewTextureSpace("local auto axis", 0)));
    }
    // Comes last, so that the user's saved surfaces meet a table already filled with the defaults.
    LoadClassSurfaces(klass);
}

void PutLampStatus(const char* text)
{
    char line[100];
    // A null text gives an empty status line.
    mSafeStrCpy(line, text ? text : "");
    PutStatusText(line);
}

void LampStateChanged(Snapper* lamp)
{
    // The slot may be empty; the lamp is reshaped all the same.
    if (auto parent = ClassSlot<void (*)(Snapper*)>("ZR", "ObjCenterClass", kStdUpdateStateChange))
        parent(lamp);
    ReshapeObj(lamp);
}

void OpenLightSetup(Snapper* lamp, PointValue)
{
    // A double click does nothing while the lamp is animating; without a lamp the dialog still
    // opens.
    if (lamp && IsAnimating(lamp)) return;
    OpenLightDialog();
}

void AddLightSetupMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommonLight", "SetupMenuItem"), "",
                             "", 1, 0, 0, &OpenLightDialog, nullptr));
}
