// The gable-back accessory base class of the series.
#include "dravik/q5/class/snapper/gableback.h"

#include <cmath>
#include <cstring>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/class/snapper/acchooks.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Places an accessory on an upright line and keeps the object built around that upright up to
// date. DoSnap picks a place with the free-place search and DravikQ5GableBackPosTest. After that,
// the connect, disconnect and state hooks run the parent class's step and have the upright's owner
// rebuilt through DravikQ5RebuildUprightOwner. StandOn3Dz and GetRef3DPos work in the carrier's
// own coordinates, so a turned or moved carrier needs no extra handling. InitGableBackClass ties
// these functions to the class slots.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "GableBack";
constexpr double kSame = 1e-10;

// Looks the parent's slot up by class name at the time of the call. The result can be null, so
// callers test it before use.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "DravikGableAcc", slot); }

bool IsUpright(const Snapper* obj)
{
    return DravikQ5IsShelf25DAny(obj) || DravikQ5IsA(obj, "TiskelUpright_25D_19") ||
           DravikQ5IsA(obj, "TiskelUpright_25D_37");
}

int32_t NotBasic(Snapper* obj) { return DravikIsNotBasicClass(obj); }

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, p, placement);
    if (!line) return 0;
    // The search gets the address of q, so the snap below uses the place it settled on and not the
    // pointer's own point.
    PointValue q = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, &NotBasic, &DravikQ5GableBackPosTest, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void UpdateStateChange(Snapper* obj)
{
    // The carrier is read before the parent's step runs, so the rebuild afterwards concerns the
    // upright the accessory hung on at entry.
    Snapper* carrier = GetSnapNameConnect(obj, &zn::left);
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    DravikQ5RebuildUprightOwner(carrier);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    // Goes through the object's own slot and not straight to UpdateStateChange, so a derived class
    // that replaces the slot gets its version run.
    CallObjSlot(obj, kStdUpdateStateChange);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    DravikQ5RebuildUprightOwner(other);
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
}

// 0.0915 below a gable accessory at the same place; not hung: 0.
double StandOn3Dz(Snapper* obj, PointValue)
{
    Snapper* c = GetSnapNameConnect(obj, &zn::left);
    if (!c || !FindAttach(c, &DravikZname::LeftVert)) return 0;
    const Attach* a = MatchingAttach(obj, &zn::left);
    // On the second left line the accessory is measured from its left2 snap, on other lines from
    // left. The base height is taken from LeftVert in both cases.
    const bool second = a && GetAttachName(a) == &DravikZname::LeftVert2;
    const PointValue q =
        InverseTransformObjPos(c, GetSnapGlobalPos(obj, second ? &zn::left2 : &zn::left));
    const double y1 = GetAttachLinePos(c, &DravikZname::LeftVert).p1.y;
    // The constants add up to +0.049: a point level with p1 of the line gives 0.049, one 0.5
    // higher gives 0.549.
    return q.y - (y1 - 0.1445 + 0.0915) - 0.004;
}

// Not hung: the outputs left as given.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* c = GetSnapNameConnect(obj, &zn::left);
    Attach* a = MatchingAttach(obj, &zn::left);
    if (!c || !x || !y || !z) return;
    *x = *y = *z = 0;
    const PointValue q = InverseTransformObjPos(c, GetSnapGlobalPos(obj, &zn::left));
    PointValue r {};
    ProjectPoint(&r, 0, a ? DravikQ5RunOffset25D(a->obj) : 0, 0, GetProjectionContext());
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(c, kStdGetRef3DPos))
        pos(c, a, x, y, z);
    *x += 0.0105;
    // The carrier's position is the starting point, so a place on RightVert is moved across by the
    // width of its main object.
    if (a && GetAttachName(a) == &DravikZname::RightVert) *x += DravikGetRef0Width(c);
    *z += q.y - r.y - 0.004;
}

}  // namespace

int32_t DravikQ5IsGableBack(Snapper* obj) { return obj ? DravikQ5IsA(obj, kName) : 0; }

Snapper* DravikQ5UprightOwner(Snapper* obj)
{
    // Null and objects that are not uprights give null, which callers take as nothing to rebuild
    // or measure.
    return obj && IsUpright(obj) ? DravikGetRef0(obj) : nullptr;
}

void DravikQ5RebuildUprightOwner(Snapper* obj)
{
    if (Snapper* owner = DravikQ5UprightOwner(obj)) DravikQ5RebuildInPlace(owner);
}

PointValue DravikQ5GableBackPlanPos(Snapper* acc)
{
    Snapper* c = GetSnapNameConnect(acc, &zn::left);
    Snapper* main = DravikQ5UprightOwner(c);
    if (!main) return MakePoint(0, 0);
    const Attach* a = MatchingAttach(acc, &zn::left);
    const double half = GetRealPropOrZero(main, &zcs::width) / 2;
    // With a main object 0.8 wide, x is 0.4 on RightVert and -0.4 otherwise, also when no attach
    // matches.
    return MakePoint(a && GetAttachName(a) == &DravikZname::RightVert ? half : -half, 0);
}

int32_t DravikQ5GableBackPosTest(Snapper*, Attach* line, double, double y)
{
    if (!line) return 0;
    const double d = y - GetAttachLineGlobal(line).p2.y;
    // The tolerance lets the exact limit pass despite rounding: with p2.y = 2.0, y = 2.183 gives a
    // d just under 0.183 and is still accepted, while y = 2.1 is refused.
    return d < 0.183 && std::fabs(d - 0.183) >= kSame ? 0 : 1;
}

void InitGableBackClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikMain", "DravikGableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    PutProp(klass, &zp::IsLeft, 1);
    PutProp(klass, &DravikProp::BlockVerticalLines, 0);
}
