// The standard page's 3D section.
#include "std/common/t3d/toolbox3d.h"

#include <string>

#include "kernel/class/select/select.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/pkg.h"
#include "kernel/pkg/tblayout.h"
#include "std/common/t3d/camera/class.h"

void AddThreeDToolboxEntries()
{
    if (!GetClass("StdCommon", "Olympus_OM1")) return;
    DefCameraSelect("StdCommon", 1, 0);
    struct Light {
        const char* pkg;
        const char* className;
        int32_t layer;
    } const lights[] = {{"StdCommon", "Spotlight", 11},
                        {"StdCommon", "Sun", 11},
                        {"StdCommonLight", "LightSource", 10}};
    for (const Light& light : lights) {
        if (std::string(light.pkg) != "StdCommon") InitPkg(light.pkg);
        if (!GetClass(light.pkg, light.className)) continue;
        DefSelectFromOtherPkg("StdCommon", light.pkg, light.className, light.layer, 1, 0,
                              GetSingleSelectClass());
        SameHeightSingleSelect("StdCommon", "Olympus_OM1", light.className);
    }
    bool row = false;
    for (const char* solid : {"Box3D", "Cylinder3D", "Sphere3D", "Torus3D", "Cone3D"}) {
        if (!GetClass("StdCommon", solid)) continue;
        if (!row) NewToolboxRow();
        row = true;
        DefSelectFromOtherPkg("StdCommon", "StdCommon", solid, 2, 1, 0, GetSingleSelectClass());
    }
}
