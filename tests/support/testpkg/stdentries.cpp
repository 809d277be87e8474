// Standard objects on the test package's page as a content package would offer them, in the
// places the planner scenarios know (the shipped pages offer them too): labels, pictures and
// mirrors of both kinds, the fire
// extinguisher, the grid and the rooms, two to a row below the package's own entries, and on
// request the building level, the gamma chart, background bitmaps and images, the logo and the
// snapshot, and the stairs family. Like the package's own objects, a standard object clicked in the
// drawing is marked, so that its handles show.
#include <cstring>

#include "kernel/arch/win32/sysdep/os/env.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/core/connect.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/select/single.h"
#include "kernel/pkg/tblayout.h"
#include "tests/support/testpkg/testpkg.h"

namespace {

void MarkWhenSelected(Snapper* obj, PointValue)
{
    if (!IsFullyAlive(obj) || !IsDropped(obj) || !IsInView(obj) || IsMarked(obj)) return;
    const char* pkg = ObjClass(obj)->pkgName;
    if (pkg && std::strcmp(pkg, "StdCommon") == 0) MarkSnapper(obj, 0);
}

}  // namespace

void AddTestStdEntries(const char* pkgName)
{
    static bool hooked = false;
    if (!hooked) PutSelectHook(&MarkWhenSelected);
    hooked = true;
    int placed = 0;
    for (const char* className : kTestStdClasses) {
        if (placed++ % 2 == 0) NewToolboxRow();
        DefSelectFromOtherPkg(pkgName, "StdCommon", className, 0, 0, 0, GetSingleSelectClass());
    }
    if (ZrHasArgument("pictures")) {
        placed = 0;
        for (const char* className : kTestPictureClasses) {
            if (placed++ % 2 == 0) NewToolboxRow();
            DefSelectFromOtherPkg(pkgName, "StdCommon", className, 0, 0, 0, GetSingleSelectClass());
        }
    }
    if (ZrHasArgument("camera")) {
        placed = 0;
        for (const char* className : kTestCameraClasses) {
            if (placed++ % 2 == 0) NewToolboxRow();
            DefSelectFromOtherPkg(pkgName, "StdCommon", className, 0, 0, 0, GetSingleSelectClass());
        }
    }
    if (ZrHasArgument("levels")) {
        NewToolboxRow();
        DefSelectFromOtherPkg(pkgName, "StdCommon", "StandardLevel", 0, 0, 0,
                              GetSingleSelectClass());
    }
    if (ZrHasArgument("gamma")) {
        NewToolboxRow();
        DefSelectFromOtherPkg(pkgName, "StdCommon", "GammaCorrection", 0, 0, 0,
                              GetSingleSelectClass());
    }
    if (!ZrHasArgument("stairs")) return;
    placed = 0;
    for (const char* className : kTestStairsClasses) {
        if (placed++ % 2 == 0) NewToolboxRow();
        DefSelectFromOtherPkg(pkgName, "StdCommonWall", className, 0, 0, 0, GetSingleSelectClass());
    }
}
