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
#include "kernel/t3d/light3d.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"
#include "std/common/t3d/spot/class.h"
#include "std/light/lightdialog.h"

ZR_SOURCE_NAME("std/light/lampkit");

namespace sp = StdCommonProp;

int32_t LampInt(const Snapper* obj, EnumSym symbol)
{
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
    PutProp(klass, &sp::LightCustomRGB, static_cast<intptr_t>(GetIndexColor(3)));
    PutProp(klass, &sp::LampType, lampType);
}

void AddLampPointLight(const Snapper* lamp, double x, double y, double z, double intensity)
{
    const LightShadow shadow = ShadowOfItem(LampStr(lamp, &sp::LightShadowResolution));
    LtHandle light = NewPointLight3D(x, y, z, intensity, GetRgbProp(lamp, &sp::LightCustomRGB),
                                     shadow.resolution, shadow.shadows, shadow.sharp);
    if (light) AppendLight3D(light);
}

void PutLampStatus(const char* text)
{
    char line[100];
    mSafeStrCpy(line, text ? text : "");
    PutStatusText(line);
}

void LampStateChanged(Snapper* lamp)
{
    if (auto parent = ClassSlot<void (*)(Snapper*)>("ZR", "ObjCenterClass", kStdUpdateStateChange))
        parent(lamp);
    ReshapeObj(lamp);
}

void OpenLightSetup(Snapper* lamp, PointValue)
{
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
