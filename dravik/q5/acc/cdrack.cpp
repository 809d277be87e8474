// The CD rack of the series.
#include "dravik/q5/acc/cdrack.h"

#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/symbols.h"

Snap* MakeCDRackSnaps(Snap* list)
{
    Q5RestingProjection rest;
    auto* klass = static_cast<SnapClass*>(LookupClass("DravikQ5", "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    Snap* center = NewSnap("DravikQ5", klass, nullptr, DravikQ5Project(0, 0, 0), 4.71238898038469,
                           &DravikSnap::FilingAcc, &zn::center);
    return list ? list : center;
}
