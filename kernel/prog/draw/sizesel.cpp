#include "kernel/prog/draw/sizesel.h"

#include "kernel/arch/win32/sysdep/widget/progress.h"
#include "kernel/basic/error.h"
#include "kernel/core/select/select.h"
#include "kernel/custom/select/size.h"
#include "kernel/pkg/pkg.h"

ZR_SOURCE_NAME("kernel/prog/draw/sizesel");

void RegisterSizeSelectJoins()
{
    RegisterSizeSelectEntries();
    auto h = GetSelectRefreshHooks();
    h.rebuildSizeSelect = RebuildSizeSelect;
    h.isLoadingPackages = IsLoadingPackages;
    h.isProgressShown = [] { return static_cast<int32_t>(ZrIsProgressRunning() ? 1 : 0); };
    SetSelectRefreshHooks(h);
}
