// The cabinet base class of the series.
#include "dravik/q5/class/snapper/cabinet.h"

#include <cmath>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/wardrobe.h"
#include "dravik/q5/class/snapper/acchooks.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Hangs a dragged cabinet between two uprights and keeps its surroundings in step afterwards.
// DoSnap takes a line from the drag pass, lets DravikQ5CabinetFit test and adjust the cabinet,
// searches a free place along the line and attaches it there. The class builds on VerticalAcc: the
// handlers for connecting, disconnecting, clicking and 3D offsets run that parent's slot and add
// their own part. All cabinets share one drag state, gDrag, whose saved point serves for refusals
// and for choosing IsLeft.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "CabinetClass";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;

Q5DragState gDrag {};

// Looks the slot up in VerticalAcc by name at each call. The result can be null, so every caller
// tests it first.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5HungPassLine(obj, &gDrag, p, placement, true);
    if (!line) return 0;
    PointValue q = placement->point;
    // The fit check comes before the search because it can change DownThick, VertAccSnapDiff and
    // IsLeft and reshape the cabinet; the search then works with the cabinet as this place asks
    // for it.
    switch (DravikQ5CabinetFit(obj, line, q, placement->angle, gDrag.saved)) {
    case kCabinetRefused:
        DravikQ5Refuse(obj, gDrag.saved);
        return 0;
    case kCabinetRefusedHere:
        DravikQ5Refuse(obj, p);
        return 0;
    default:
        break;
    }
    // A wardrobe finds no place on gables too low for it: it names the gables it needs.
    const bool lowGables = DravikQ5WardrobeGablesTooLow(obj, DravikGetRef0(line->obj));
    // The search can move q, so the tests and the attaching below go by q and no longer by p.
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikQ5CabinetLineFilter, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, p);
        if (lowGables) DravikQ5NoteNeed(obj, "NeedsGables");
        return 0;
    }
    if (!DravikQ5FitsRightGable(line, q, 0) || !DravikQ5IsUprightPosAllowed(obj, q, line)) {
        DravikQ5Refuse(obj, p);
        if (lowGables) DravikQ5NoteNeed(obj, "NeedsGables");
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (other && DravikIs25D(other)) {
        ReshapeObj(obj);
        CallObjSlot(other, kStdUpdateStateChange);
    }
    // The lineCheck links of the drag go; the placed cabinet keeps its line.
    RemoveConnectsByGroup(obj, &DravikZgroup::lineCheck);
    const double x = obj->p.x, y = obj->p.y, w = Real(obj, &zcs::width),
                 h = Real(obj, &zcs::height);
    // Wall holders are asked for at two heights, the top edge and 0.024 above the lower edge: a
    // cabinet at y 1.0 with height 0.4 asks at 1.4 and 1.024.
    DravikQ5UpdateWandHoldersOnConnect(obj, other, MakePoint(x, y + h), MakePoint(x + w, y + h));
    DravikQ5UpdateWandHoldersOnConnect(obj, other, MakePoint(x, y + 0.024),
                                       MakePoint(x + w, y + 0.024));
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    DravikQ5UpdateWandHoldersOnDisconnect(obj, other, snap);
}

void Click2(Snapper* obj, PointValue p)
{
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        CallObjSlot(carrier, kStdUpdateStateChange);
    DravikQ5RebuildInPlace(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
}

double StandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    return (parent ? parent(obj, p) : 0) - 0.024;
}

void GetRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (auto parent =
            Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, asking, x, y, z);
    if (!asking || !x || !y || !z) return;
    const bool open = GetPropOrNil(obj, &DravikProp::IsOpenDrawer) != 0;
    const double d = Real(obj, &zcs::depth);
    const EnumSym name = GetAttachName(asking);
    // At the centre the offsets are added to the parent's. With depth 0.383 a closed drawer moves
    // y by -0.1915, an open one by 0.2681 - 0.1915 = 0.0766.
    if (name == &zn::center) {
        *x += Real(obj, &zcs::width) / 2 - 0.016 + 0.0015;
        *y -= d / 2 + (open ? -0.7 * d : 0);
    } else if (name == &DravikZname::CDLine1 || name == &DravikZname::CDLine2) {
        // On these two lines x and y replace the parent's values, while z is kept. An open drawer
        // travels 0.7 of its depth, scaled to the line's length: depth 0.383 and a line of 0.362
        // give e = 0.383 * (0.362 / 0.362) * 0.7 = 0.2681. Depth 0.021 would divide by zero, so it
        // gives 0.
        const LineValue l = GetAttachLineData(asking);
        const double e =
            open && !Same(d, 0.021) ? d * (GetDistance(l.p1, l.p2) / (d - 0.021)) * 0.7 : 0;
        *x = GetPolarPoint(l.p1, GetPointAngle(l.p1, l.p2), e).x + 0.0105;
        *y = open ? 0.7 * d : 0;
    }
}

void ContextMenu(Snapper* obj, pseq* items, PointValue) { DravikQ5CabinetMenu(obj, items); }

}  // namespace

int32_t DravikQ5CabinetLineFilter(Snapper* obj) { return DravikQ5IsVerticalAccOrBlock(obj); }

// Each property is written, and the cabinet reshaped, only when the value differs, so a drag that
// stays at one place does not reshape it at every step.
int32_t DravikQ5CabinetFit(Snapper* obj, Attach* line, PointValue q, double angle, PointValue saved)
{
    Snapper* carrier = line ? line->obj : nullptr;
    Snapper* main = DravikGetRef0(carrier);
    if (!obj || !main) return kCabinetRefused;
    const double wK = Real(obj, &zcs::width), wM = Real(main, &zcs::width);
    int32_t wl = 0, wr = 0;
    DravikQ5MainWallFlags(main, &wl, &wr);
    const bool onWallSide = (DravikQ5IsLine(line, &DravikZname::RightVert) && wr) ||
                            (DravikQ5IsLine(line, &DravikZname::LeftVert) && wl);
    int32_t side = 0;
    // A cabinet with DontSnapOnWand is refused on a wall-hung side, and also on every other line
    // of a carrier that has a RightVert line while its right side is wall-hung.
    if (GetPropOrNil(obj, &DravikProp::DontSnapOnWand)) {
        if (onWallSide || (wr && FindAttach(carrier, &DravikZname::RightVert)))
            return kCabinetRefused;
    } else {
        side = onWallSide ? 1 : 0;
        const double d = Real(obj, &zcs::DownThick);
        const double o =
            HasProp(obj, &DravikProp::OldDownThick) ? Real(obj, &DravikProp::OldDownThick) : d;
        bool changed = false;
        if (side && std::fabs(d - 0.0915 - o) >= kSame) {
            PutRealProp(obj, &DravikProp::OldDownThick, d);
            PutRealProp(obj, &zcs::DownThick, d + 0.0915);
            changed = true;
        } else if (!side && std::fabs(d - o) >= kSame) {
            PutRealProp(obj, &zcs::DownThick, o);
            PutRealProp(obj, &DravikProp::OldDownThick, o);
            changed = true;
        }
        if (changed) DravikQ5ReshapeDragged(obj);
    }
    // The width has to match, not merely fit: a section 0.8 wide takes a cabinet of 0.779 and no
    // narrower one.
    if (std::fabs(wK + 0.021 - wM) >= kSame) return kCabinetRefused;
    const double dK = Real(obj, &zcs::depth), dM = Real(main, &zcs::depth);
    // On a wall-hung side the section's depth sets no limit, so this check is left out there.
    if (!side && dM < dK && !Same(dM, dK)) {
        // The one cause a cabinet can name: the section is too shallow for it.
        DravikQ5NoteNeed(obj, "NeedsDepth");
        return kCabinetRefused;
    }
    // A cabinet 0.25 deep needs a section of just that depth, although a deeper one has passed the
    // check above.
    if (Same(dK, 0.25) && !Same(dM, 0.25)) return kCabinetRefused;
    double diff = 0.22049999999999997;
    if (Same(dM, 0.52)) {
        diff = 0.1405;
        if (Same(dK, 0.383) && (DravikQ5IsLine(line, &DravikZname::LeftVert) ||
                                DravikQ5IsLine(line, &DravikZname::RightVert)))
            return kCabinetRefusedHere;
    }
    if (std::fabs(diff - Real(obj, &DravikQ5Prop::VertAccSnapDiff)) >= kSame) {
        PutRealProp(obj, &DravikQ5Prop::VertAccSnapDiff, diff);
        DravikQ5ReshapeDragged(obj);
    }
    if (HasProp(obj, &zp::IsLeft)) {
        const PointValue r = MakePoint(q.x + wK / std::sqrt(2.0), q.y);
        // The direction from r to the saved drag point, freed of the carrier's rotation and the
        // placement angle, picks the side. It is brought into 0 to 2 pi first: -pi/2 becomes 3
        // pi/2 and gives 0, pi/2 gives 1. Exactly 0 or pi gives 0.
        double a = GetPointAngle(r, saved) - GetObjRot(carrier) - angle;
        if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
        const int32_t left = a > 0 && a < kPi ? 1 : 0;
        if (GetPropOrNil(obj, &zp::IsLeft) != left) {
            PutProp(obj, &zp::IsLeft, left);
            DravikQ5ReshapeDragged(obj);
        }
    }
    return kCabinetFits;
}

void DravikQ5CabinetMenu(Snapper* obj, pseq* items)
{
    if (!items) return;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    const int checked = obj && GetPropOrNil(obj, &DravikProp::Backward) ? 1 : 0;
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, "BackwardMenuItem", GetRs("DravikMain", "BackwardMenuItem"),
                             "", "", 1, checked, 0, &ToggleBackward, nullptr));
}

void ToggleBackward()
{
    // The callback gets no argument, so it finds its cabinet through the selection. A selection
    // that leads to no cabinet changes nothing.
    Snapper* obj = GetSelectObj();
    if (obj && !DravikQ5IsAnyCabinet(obj)) obj = GetSnapNameConnect(obj, &zn::center);
    if (!obj || !DravikQ5IsAnyCabinet(obj)) return;
    PutProp(obj, &DravikProp::Backward, GetPropOrNil(obj, &DravikProp::Backward) ? 0 : 1);
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        CallObjSlot(carrier, kStdUpdateStateChange);
    DravikQ5RebuildInPlace(obj);
}

void InitCabinetClass()
{
    // The class is built on VerticalAcc by name, and when that yields no class nothing is set up.
    // Backward is stored on the class as 0, the value a cabinet has until it is turned.
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikQ5", "VerticalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    PutClassMultiLayer2(klass, 1);
    PutProp(klass, &DravikProp::Backward, 0);
    DravikQ5KeepDragState(&gDrag);
}
