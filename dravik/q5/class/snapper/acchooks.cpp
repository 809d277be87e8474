// The calls of the accessory bases up into the parts that build on them.
#include "dravik/q5/class/snapper/acchooks.h"

namespace {

DravikQ5AccHooks gHooks {};

}  // namespace

void SetDravikQ5AccHooks(const DravikQ5AccHooks& hooks) { gHooks = hooks; }
const DravikQ5AccHooks& GetDravikQ5AccHooks() { return gHooks; }

void DravikQ5UpdateWandHoldersOnConnect(Snapper* obj, Snapper* other, PointValue a, PointValue b)
{
    if (gHooks.updateWandHoldersOnConnect) gHooks.updateWandHoldersOnConnect(obj, other, a, b);
}

void DravikQ5UpdateWandHoldersOnDisconnect(Snapper* obj, Snapper* other, Snap* snap)
{
    if (gHooks.updateWandHoldersOnDisconnect)
        gHooks.updateWandHoldersOnDisconnect(obj, other, snap);
}
