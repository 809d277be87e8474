// The calls up into the main shelving series.
#include "dravik/main/q5hooks.h"

namespace {

// The one set of callbacks shared by the functions below, all null until registered.
// SetDravikQ5Hooks replaces the whole set, and each function checks its own pointer, so a partly
// filled set works too.
DravikQ5Hooks gHooks {};

}  // namespace

void SetDravikQ5Hooks(const DravikQ5Hooks& hooks) { gHooks = hooks; }

int32_t DravikQ5IsShelfCorner25D(Snapper* obj)
{
    return gHooks.isShelfCorner25D && obj ? gHooks.isShelfCorner25D(obj) : 0;
}

int32_t DravikQ5IsShelf25D(Snapper* obj)
{
    return gHooks.isShelf25D && obj ? gHooks.isShelf25D(obj) : 0;
}

int32_t DravikQ5GableItemsBusy(int32_t step)
{
    // Without a callback the step is dropped, not counted.
    return gHooks.gableItemsBusy ? gHooks.gableItemsBusy(step) : 0;
}

void DravikQ5PrepareGableHeights(Snapper* section, int32_t leftSide)
{
    if (gHooks.prepareGableHeights && section) gHooks.prepareGableHeights(section, leftSide);
}

int32_t DravikQ5IsWandAccHolder(Snapper* obj)
{
    return gHooks.isWandAccHolder && obj ? gHooks.isWandAccHolder(obj) : 0;
}
