// What the family's dialogs write into one object, and how the objects joined to it follow.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/connect.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/hud/applyto.h"
#include "kernel/custom/snaptools.h"
#include "std/common/classkit.h"
#include "std/wall/newstairs/kit.h"
#include "std/wall/newstairs/newstairs.h"
#include "std/wall/newstairs/stairsdlg.h"
#include "std/wall/wallsyms.h"

using namespace stairs;

namespace {

bool Positive(double v) { return std::isfinite(v) && v > 0 && v >= kEps; }

// A typed size within the object's own limits (the class's when it has none).
double Limited(const Snapper* obj, double v, EnumSym minimum, EnumSym maximum)
{
    const double lo = Real(obj, minimum), hi = Real(obj, maximum);
    if (lo > 0 && v < lo) v = lo;
    if (hi > 0 && v > hi) v = hi;
    return v;
}

// Carried by a change of level: flights, landings and banisters; ramps keep theirs.
bool Follows(const Snapper* obj) { return IsNewStairs(obj) || IsLanding(obj) || IsBanister(obj); }

void UpdateStateChange(Snapper* obj)
{
    if (auto update = ObjSlot<void (*)(Snapper*)>(obj, kStdUpdateStateChange)) update(obj);
}

// Every member of obj's connected group that follows moves by dz in z, recorded first and
// redrawn; a level changes no plan, so each is only reshaped once.
void CarryGroup(Snapper* obj, double dz)
{
    if (std::fabs(dz) < kEps) return;
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 1);
    for (int i = 0, n = CountSeq(set); i < n; i++) {
        auto* member = static_cast<Snapper*>(GetPSeq(set, i));
        if (member == obj || !IsFullyAlive(member) || !Follows(member)) continue;
        RecordApplyUndo(member);
        RefreshObj(member, [member, dz] {
            PutRealProp(member, &zp::z, Real(member, &zp::z) + dz);
            ReshapeObj(member);
        });
    }
    DeleteSeq(set);
}

// What the sides and the top of a flight take over from it.
void PassOn(Snapper* other, double h, double s, double z, bool all)
{
    if (!other || !IsFullyAlive(other)) return;
    RecordApplyUndo(other);
    // A landing redraws itself in its state change; the others change inside the redraw.
    const bool landing = IsLanding(other) != 0;
    RefreshObj(other, [&] {
        PutRealProp(other, &zcs::height, h);
        if (all) {
            PutRealProp(other, &StdWallProp::StairStepHeight, s);
            PutRealProp(other, &zp::z, z);
        }
        if (!landing) UpdateStateChange(other);
        ReshapeObj(other);
    });
    if (landing) UpdateStateChange(other);
}

}  // namespace

double EvenStepHeight(double height, double stepHeight)
{
    if (!Positive(height) || !Positive(stepHeight)) return stepHeight;
    return height / StairStepCount(height, stepHeight);
}

void FormatRampGradient(char* text, int32_t size, double height, double length)
{
    std::snprintf(text, size_t(size), "%d %s", int(RampGradientDegrees(height, length)),
                  GetRs(kPkg, "Degrees"));
}

FlightSizeFree GetFlightSizeFree(const Snapper* obj)
{
    if (GetAttachNameConnect(obj, &zn::left) || GetAttachNameConnect(obj, &zn::right))
        return {0, 0};
    if (GetSnapNameConnect(obj, &zn::up) || GetSnapNameConnect(obj, &zn::down)) return {1, 0};
    return {1, 1};
}

int32_t SetNewStairsValues(Snapper* obj, const NewStairsValues& v)
{
    if (!obj || !IsFullyAlive(obj) || !IsBasicStairs(obj)) return 0;
    const bool ramp = IsRamp(obj) != 0;
    const FlightSizeFree free = GetFlightSizeFree(obj);
    const double oldH = Real(obj, &zcs::height), oldD = Real(obj, &zcs::depth),
                 oldZ = Real(obj, &zp::z);
    const double h = Positive(v.height) ? v.height : oldH;
    double s = Real(obj, &StdWallProp::StairStepHeight);
    if (!ramp) {
        if (!v.rampShown && Positive(v.stepHeight)) s = v.stepHeight;
        s = EvenStepHeight(h, s);
    }
    const double l = free.length && Positive(v.length)
                         ? Limited(obj, v.length, &zcs::minDepth, &zcs::maxDepth)
                         : oldD;
    const double w = free.width && Positive(v.width)
                         ? Limited(obj, v.width, &zcs::minWidth, &zcs::maxWidth)
                         : Real(obj, &zcs::width);
    const double e = std::isfinite(v.elevation) ? v.elevation : -oldZ;
    const double c = oldZ + e;
    const double d = oldH - h;

    RecordApplyUndo(obj);
    // The flight and what follows it are refreshed several times below: each leaves the screen
    // and the grid once and comes back once, at the end.
    BeginRefreshBatch();
    BeginRefreshObj(obj);
    PutRealProp(obj, &zcs::height, h);
    PutRealProp(obj, &StdWallProp::StairStepHeight, s);
    PutRealProp(obj, &zcs::depthSave, oldD);
    PutRealProp(obj, &zcs::depth, l);
    // What hangs at the foot moves with the foot.
    if (std::fabs(l - oldD) >= kEps && FindSnap(obj, &zn::down))
        if (auto move =
                ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(obj, kStdMoveNeighbors))
            move(obj, GetGlobalOffset(obj, MakePoint(0, l - oldD)), 0, &zn::down);
    PutRealProp(obj, &zcs::width, w);
    PutRealProp(obj, &zp::z, -e);
    if (v.rampShown == (ramp ? 1 : 0)) {
        PutProp(obj, &StdWallProp::Material, v.material);
        if (ramp)
            PutRampMaterialSurfaces(obj);
        else
            PutNewStairsMaterialSurfaces(obj);
    }
    UpdateStateChange(obj);
    ReshapeObj(obj);
    if (auto show = ObjSlot<void (*)(Snapper*)>(obj, kStdShowMessage)) show(obj);
    EndRefreshObj(obj);
    CarryGroup(obj, -c);
    if (std::fabs(d) >= kEps) {
        // What hangs at the foot stays; what is reached otherwise rises with the height.
        SafeBreakSnapNameConnect(obj, &zn::down);
        CarryGroup(obj, d);
        SafeMendSnapNameConnect(obj, &zn::down);
    }
    PassOn(GetAttachNameConnect(obj, &zn::left), h, s, -e, true);
    PassOn(GetAttachNameConnect(obj, &zn::right), h, s, -e, true);
    PassOn(GetSnapNameConnect(obj, &zn::up), h, s, -e, false);
    EndRefreshBatch();
    return 1;
}

int32_t LandingSizeFree(const Snapper* landing)
{
    for (EnumSym edge : {&StdWallZname::leftLine, &StdWallZname::rightLine, &StdWallZname::upLine,
                         &StdWallZname::downLine})
        if (GetAttachNameConnect(landing, edge)) return 0;
    return 1;
}

int32_t SetLandingValues(Snapper* landing, const LandingValues& v)
{
    if (!landing || !IsFullyAlive(landing) || !IsLanding(landing)) return 0;
    const bool free = LandingSizeFree(landing) != 0;
    const double oldZ = Real(landing, &zp::z);
    const double e = std::isfinite(v.elevation) ? v.elevation : -oldZ;
    RecordApplyUndo(landing);
    BeginRefreshObj(landing);
    if (free && Positive(v.length))
        PutRealProp(landing, &zcs::depth,
                    Limited(landing, v.length, &zcs::minDepth, &zcs::maxDepth));
    if (free && Positive(v.width))
        PutRealProp(landing, &zcs::width,
                    Limited(landing, v.width, &zcs::minWidth, &zcs::maxWidth));
    PutRealProp(landing, &zp::z, -e);
    PutProp(landing, &StdWallProp::Material, v.material == 0 ? 0 : 1);
    ReshapeObj(landing);
    if (auto show = ObjSlot<void (*)(Snapper*)>(landing, kStdShowMessage)) show(landing);
    EndRefreshObj(landing);
    // Its state change redraws it again.
    UpdateStateChange(landing);
    CarryGroup(landing, -(oldZ + e));
    return 1;
}
