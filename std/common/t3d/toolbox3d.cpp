// The standard page's 3D section.
#include "std/common/t3d/toolbox3d.h"

#include "kernel/class/select/select.h"
#include "kernel/core/lazy.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/tblayout.h"

// Adds a toolbox entry for each listed solid whose class is registered; the row is opened at the
// first one found, so without any no empty row appears.
void AddSolidToolboxEntries()
{
    bool row = false;
    for (const char* solid : {"Box3D", "Cylinder3D", "Sphere3D", "Torus3D", "Cone3D"}) {
        if (!GetClass("StdCommon", solid)) continue;
        if (!row) NewToolboxRow();
        row = true;
        DefSelectFromOtherPkg("StdCommon", "StdCommon", solid, 2, 1, 0, GetSingleSelectClass());
    }
}
