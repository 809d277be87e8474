// The toolbox availability of the cabinets by their valid colours.
#include "dravik/q5/cabinets/vcabinet.h"

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "kernel/common/prop.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

int32_t DravikQ5VCabinetSelectActive(Snapper* obj, void*)
{
    if (!obj || !obj->klass) return 0;
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    const char* colour = DravikGetColorName(
        reinterpret_cast<const DravikColor*>(GetObjPropOrNil(obj, &DravikProp::FrameColor)));
    if (!colour || !*colour) return 0;
    return DravikQ5HasValidColor("CabinetValidColor", ObjClass(obj)->name, colour);
}
