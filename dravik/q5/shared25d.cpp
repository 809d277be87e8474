// Small helpers of the elevation sections that the main and the compact series share.
#include "dravik/q5/shared25d.h"

#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"

// Gives elevation sections their end thicknesses, queues their deferred layer update and moves
// what hangs on their sliding line; each helper works from the section passed in and keeps no
// state.
void DravikPutEndThicks25D(Snapper* section)
{
    if (!section) return;
    Snapper* plan = DravikGetRef0(section);
    const double half = DravikGetRef0Width(section) / 2;
    // An end is shared only when a neighbour connects at that angle and the plan section carries
    // the gable property. A plan 0.85 wide gives 0.425 at a shared end and 0.4375 at a free one.
    auto shared = [&](double angle, EnumSym common) {
        return FindConnectByAngle(section, angle, &zg::dflt) && plan &&
               GetPropOrNil(plan, common) != 0;
    };
    PutRealProp(section, &zcs::UpThick, half + (shared(0, &DravikProp::CommonGableR) ? 0 : 0.0125));
    PutRealProp(section, &zcs::DownThick,
                half + (shared(3.141592653589793, &DravikProp::CommonGableL) ? 0 : 0.0125));
}

void Dravik25DUpdateRefLayer2(Snapper* section) { DravikQueueRefLayer2(section); }

void MoveSlidingAlong(Snapper* section, double dx, double dy)
{
    Snapper* door = section ? GetAttachNameConnect(section, &DravikZname::Sliding) : nullptr;
    if (!door || GetSnapNameConnect(door, &zn::left) != section) return;
    SetAllConnectsBroken(door, 1);
    MoveConnected(door, MakePoint(dx, dy), 0);
    SetAllConnectsBroken(door, 0);
}
