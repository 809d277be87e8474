// The colour-change entry of object context menus.
#include "std/common/colormenu.h"

#include <cstring>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/window/drawmenu.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/surface/surfacelook.h"

namespace {

// Adds a separator and the colour entry to the selection menu when OffersColorChange accepts the
// object at the current user level; the entry itself carries no object and just opens the surface
// dialog.
constexpr int32_t kColourChangeKind = 20;

void OpenColourChange() { OpenSurfaceDialog(); }

}  // namespace

int32_t OffersColorChange(const Snapper* obj, int32_t userLevel)
{
    if (!obj || !HasProp(obj, &zcs::Surfaces)) return 0;
    const char* pkg = GetObjPkgName(obj);
    // An object without a package name passes this test and can still be offered the entry.
    if (pkg && std::strcmp(pkg, "Simple") == 0) return 0;
    // The conditional binds last: with no user level active the answer is 1, otherwise the level
    // decides.
    return !IsUserLevelActive() || IsLevelAllowing(userLevel, kColourChangeKind) ? 1 : 0;
}

void StdColorChangeMenuHook(Snapper* obj, pseq* items, PointValue)
{
    if (!items || !OffersColorChange(obj, GetUserLevel())) return;
    // The separator is added after the tests, so a refused object leaves no stray line in the
    // menu.
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "StdColorChangeMenuItem",
                                    GetRs("StdCommon", "StdColorChangeMenuItem"), "", "", 1, 0, 0,
                                    &OpenColourChange, nullptr));
}

void InstallStdColorChangeMenu()
{
    static bool added = false;
    if (added) return;
    added = true;
    PutSelectionMenuHook(&StdColorChangeMenuHook);
}
