// A shelf's click and menu handed on to its carrier.
#include "dravik/q5/cabinets/carrier.h"

#include "kernel/core/connect.h"
#include "kernel/core/symbols.h"
#include "std/common/classkit.h"

// Passes a loose shelf's double click and context menu to whatever sits at its centre snap,
// calling that object's own slot with the carrier as the object; without a carrier or slot,
// nothing happens.
void DravikPavonexCenterClick2(Snapper* shelf, PointValue p)
{
    Snapper* carrier = shelf ? GetSnapNameConnect(shelf, &zn::center) : nullptr;
    if (auto click = ObjSlot<void (*)(Snapper*, PointValue)>(carrier, kStdClick2))
        click(carrier, p);
}

void DravikCarrierContextMenu(Snapper* shelf, pseq* items, PointValue p)
{
    Snapper* carrier = shelf ? GetSnapNameConnect(shelf, &zn::center) : nullptr;
    if (auto menu = ObjSlot<void (*)(Snapper*, pseq*, PointValue)>(carrier, kStdGetContextMenu))
        menu(carrier, items, p);
}
