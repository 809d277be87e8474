// Gable owners and neighbour gables.
#include "dravik/main/gables.h"

#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"

namespace {

// Works out which object a gable belongs to, and which gable of the neighbour meets it. Both
// functions start from DravikGetRef0, step across the connection on the gable's side, and get from
// the neighbour to its object through RefOf. The side is taken from the attach name.
bool IsLeftName(EnumSym name)
{
    return name == &DravikZname::LeftVert || name == &DravikZname::LeftVert2;
}

bool IsRightName(EnumSym name)
{
    return name == &DravikZname::RightVert || name == &DravikZname::RightVert2;
}

Snapper* RefOf(const Snapper* obj)
{
    return obj ? reinterpret_cast<Snapper*>(GetPropOrNil(obj, &zp::ref)) : nullptr;
}

}  // namespace

// Gives null for a missing object or a name that is not a gable's. Otherwise the attach's own
// object is the owner if the common gables say so, else the neighbour's ref; failing both, the own
// object is returned.
Snapper* DravikGetGableOwner(Attach* attach)
{
    Snapper* p = attach ? attach->obj : nullptr;
    Snapper* q = DravikGetRef0(p);
    if (!p || !q) return nullptr;
    const EnumSym name = GetAttachName(attach);
    if (!IsLeftName(name) && !IsRightName(name)) return nullptr;
    GableInfo left {}, right {};
    DravikGetCommonGables(q, 0, &left, &right);
    const bool leftSide = IsLeftName(name);
    if (leftSide ? left.own : right.own) return p;
    Snapper* neighbour = GetSnapNameConnect(q, leftSide ? &zn::left : &zn::right);
    if (Snapper* owner = RefOf(neighbour)) return owner;
    if (leftSide) {
        zprintf("We didnot find any owner to gableL in %x %s\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)), ObjClass(p)->name);
        zprintf("shall we use ref\n");
    }
    return p;
}

Attach* DravikGetNeighbourGableAttach(Snapper* obj, const void* name, int32_t* sameSide)
{
    const bool askedLeft = IsLeftName(name);
    const bool second = name == &DravikZname::LeftVert2 || name == &DravikZname::RightVert2;
    Snapper* q = DravikGetRef0(obj);
    Attach* met = q ? MatchingAttach(q, askedLeft ? &zn::left : &zn::right) : nullptr;
    Snapper* r = met ? RefOf(met->obj) : nullptr;
    if (!r) return nullptr;
    // The neighbour's side is read from its own attach, as its left may meet our left. Asked for
    // LeftVert, a met zn::left gives the neighbour's LeftVert and sameSide 1; any other gives
    // RightVert and 0.
    const bool neighbourLeft = GetAttachName(met) == &zn::left;
    if (sameSide) *sameSide = neighbourLeft == askedLeft ? 1 : 0;
    EnumSym wanted = neighbourLeft ? (second ? &DravikZname::LeftVert2 : &DravikZname::LeftVert)
                                   : (second ? &DravikZname::RightVert2 : &DravikZname::RightVert);
    return FindAttach(r, wanted);
}
