// The 2.5D section base class and stacking.
#include "dravik/main/class/snapper/dravik25d.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"

namespace {

// Gives elevation sections their handlers for dragging, snapping, stacking and standing heights,
// many of which call the parent class's slot and add work before or after it. A drag's start saves
// the section's own thickness in gSaved and puts the row's totals in its place; either end handler
// restores it. Stacking is made in the elevation through the InStack snap, and DravikStackOnto and
// DravikUnstack carry it over to the plan object, ref0. InitDravik25DClass enters the handlers in
// the class's slots, which is how control reaches them.
constexpr double kPi = 3.141592653589793;
// Serves both as the distance from the origin below which a point counts as the origin and as the
// least difference between two heights that counts.
constexpr double kSame = 1e-10;
constexpr const char* kParent = "DravikMirrorRefClass";

DravikClassRef gClass {"Dravik25D", nullptr};
// Set while StandOn3Dz runs; a nested call on any section sees it and answers 0, which ends the
// recursion.
bool gInStandOn = false;

// The dragged section's own thickness before its drag put the row's totals in its place.
struct SavedThickness {
    // The had flags tell a value set on the object itself from one it only inherits. An inherited
    // one must be removed again after the drag, or the object would keep a copy of its own.
    Snapper* obj;
    bool hadUp, hadDown;
    double up, down;
};
// There is room for one drag at a time; a null obj means that nothing is waiting to be restored.
SavedThickness gSaved {};
int32_t gStackDrags = 0, gCarrierDrags = 0;

// Looked up in the parent class by name and not through the object, whose own slot may hold the
// calling handler and would call it again without end. The result can be null, so callers test it.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>("DravikMain", kParent, slot); }

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }

// The carrier this section is stacked into, seen from its own snap; HasOnInStackAttach looks the
// other way, for something stacked into this section.
Snapper* AtInStack(Snapper* obj) { return GetSnapNameConnect(obj, &DravikZname::InStack); }

bool HasOnInStackAttach(Snapper* obj)
{
    for (Attach* a = obj->attach; a; a = a->next)
        if (GetAttachName(a) == &DravikZname::InStack && GetAttachConnect(obj, a)) return true;
    return false;
}

// Every section of the row but the object itself, in direction 0 and then pi.
template <class Fn> void ForEachInRow(Snapper* obj, Fn fn)
{
    for (double phi : {0.0, kPi}) {
        // Ends the walk of a row that closes on itself. The set is new for each direction, so the
        // sections of such a ring can be visited once each way, and fn must bear being called
        // twice for one section.
        std::set<const Snapper*> seen {obj};
        for (Snapper* s = DravikRowNext(obj, obj, phi); s && seen.insert(s).second;
             s = DravikRowNext(obj, s, phi))
            fn(s);
    }
}

void NoTurn(Snapper*, double* a, double)
{
    // Whatever turn is asked for becomes zero, so an elevation section keeps its rotation.
    if (a) *a = 0;
}

int32_t NoHighlight(Snapper*, int32_t) { return 0; }

void BeginAnimation(Snapper* obj, PointValue offset)
{
    double up = Real(obj, &zcs::UpThick), down = Real(obj, &zcs::DownThick);
    const struct {
        double phi;
        double* total;
    } sides[] = {{kPi, &down}, {0, &up}};
    // Direction pi adds to the down total and direction 0 to the up total, each neighbour with
    // both its thicknesses. A section with 0.02 up and 0.02 down and one neighbour of 0.02 and
    // 0.03 in direction 0 gets 0.07 up and keeps 0.02 down.
    for (const auto& side : sides) {
        std::set<const Snapper*> seen {obj};
        for (Snapper* s = DravikRowNext(obj, obj, side.phi); s && seen.insert(s).second;
             s = DravikRowNext(obj, s, side.phi))
            *side.total += Real(s, &zcs::UpThick) + Real(s, &zcs::DownThick);
    }
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(obj, offset);
    // Must come before the two writes below, which would otherwise be saved as the section's own
    // thickness.
    gSaved = {obj, HasOwnProp(obj, &zcs::UpThick) != 0, HasOwnProp(obj, &zcs::DownThick) != 0,
              Real(obj, &zcs::UpThick), Real(obj, &zcs::DownThick)};
    PutRealProp(obj, &zcs::UpThick, up);
    PutRealProp(obj, &zcs::DownThick, down);
    // Only a dropped section that carries nothing is set free to be stacked: its snap becomes
    // active and its own InStack attaches inactive.
    DravikActivateInStack(obj, !HasOnInStackAttach(obj) && IsDropped(obj) ? 1 : 0);
}

// The totals last as long as the drag: the next drag starts from the section's own thickness
// again, not from the last totals.
void RestoreThickness(Snapper* obj)
{
    // The end of another object's drag leaves the saved values alone. Clearing obj next makes a
    // second end call do nothing, so old values can't overwrite a later change.
    if (gSaved.obj != obj) return;
    gSaved.obj = nullptr;
    const struct {
        EnumSym symbol;
        bool had;
        double value;
    } sides[] = {{&zcs::UpThick, gSaved.hadUp, gSaved.up},
                 {&zcs::DownThick, gSaved.hadDown, gSaved.down}};
    for (const auto& side : sides) {
        if (side.had)
            PutRealProp(obj, side.symbol, side.value);
        else
            RemovePropIfAny(obj, side.symbol);
    }
}

void EndAnimation25D(Snapper* obj, PointValue moved, double turned)
{
    // Done before the parent's handler, so that it already works with the section's own thickness
    // and not the row's totals.
    RestoreThickness(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(obj, moved, turned);
}

void EndStretch25D(Snapper* obj, PointValue moved, double turned, void* stretch)
{
    RestoreThickness(obj);
    if (auto parent =
            Parent<void (*)(Snapper*, PointValue, double, void*)>(kStdEndStretchAnimation))
        parent(obj, moved, turned, stretch);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // Three cases: a section going into a stack and one snapping to a section that is itself
    // stacked are both handed to a limited drag along the attach and answer 0; anything else is
    // the parent's to snap.
    if (placement && placement->snap && GetSnapName(placement->snap) == &DravikZname::InStack) {
        CallDragPosLimited(obj, p, placement->attach, 4, &gStackDrags);
        return 0;
    }
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    if (owner && DravikIs25D(owner) && AtInStack(owner)) {
        CallDragPosLimited(obj, p, placement->attach, 4, &gCarrierDrags);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

void Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // Ends the free state set at the start of the drag: the attaches take sections again, and the
    // snap stays active only if the drop connected it.
    DravikActivateInStack(obj, 0);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    CallObjSlot(obj, kSlotUpdateRefLayer2);
    DravikActivateInStack(obj, 0);
    RefreshObj(obj, [obj] { ReshapeObj(obj); });
}

// Answers null when this connection has just stacked the section, and otherwise whatever it is
// stacked into. A section already stacked in C that is joined sideways to B answers C and its plan
// object is not moved.
Snapper* Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    CallObjSlot(obj, kStdUpdateStateChange);
    ForEachInRow(obj, [](Snapper* s) { ReshapeObj(s); });
    Snapper* stackedOn = AtInStack(obj);
    if (other && other == stackedOn) {
        DravikStackOnto(obj, other);
        return nullptr;
    }
    return stackedOn;
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // The parent has run by now; only the unstacking and the row's state changes are skipped for a
    // shelf while gable items are busy.
    if (DravikQ5IsShelf25D(obj) && DravikQ5GableItemsBusy(0) != 0) return;
    if (snap && GetSnapName(snap) == &DravikZname::InStack) {
        // By now the connection is gone, so this switches the snap off unless something else is
        // connected there; the plan object is then let loose to match.
        DravikActivateInStack(obj, 0);
        DravikUnstack(obj);
    }
    CallObjSlot(obj, kStdUpdateStateChange);
    ForEachInRow(obj, [](Snapper* s) { CallObjSlot(s, kStdUpdateStateChange); });
}

void SetLinksBroken(Snapper* obj, int32_t broken)
{
    // Both the reference links and the multi-select connections of each member are switched, so a
    // walk sees them all in one state.
    ForEachConnected(obj, 1, [broken](Snapper* member) {
        if (auto fn = GetBasicClassHooks().setRefLinksBroken) fn(member, broken);
        SetMultiSelectConnectsBroken(member, broken);
    });
}

void BreakRefObj(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotBreakRefObj)) parent(obj);
    SetLinksBroken(obj, 1);
}

void MendRefObj(Snapper* obj)
{
    // The reverse of the order in BreakRefObj: links broken last are mended first, before the
    // parent does its part.
    SetLinksBroken(obj, 0);
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotMendRefObj)) parent(obj);
}

double StandOn3Dz(Snapper* obj, PointValue p)
{
    Snapper* plan = DravikGetRef0(obj);
    if (gInStandOn) return 0;
    gInStandOn = true;
    double answer = 0;
    // At the origin the answer is the taller side of the plan object, negated: heights of 2.0 and
    // 1.8 give -2.0. Elsewhere the connected members are asked instead.
    if (std::fabs(p.x) < kSame && std::fabs(p.y) < kSame) {
        answer = plan ? -std::max(Real(plan, &DravikProp::LeftHeight),
                                  Real(plan, &DravikProp::RightHeight))
                      : 0;
    } else {
        const double w = plan ? Real(plan, &zcs::width) : 0, d = plan ? Real(plan, &zcs::depth) : 0;
        // The point's x runs from one side and its y from the middle of the depth: a plan 0.8 wide
        // and 0.4 deep covers x from 0 to 0.8 and y from -0.2 to 0.2. Without a plan object no
        // member qualifies and the answer stays 0.
        const bool inFootprint = p.x >= 0 && p.x <= w && p.y >= -d / 2 && p.y <= d / 2;
        // Needs the matching mend after the walk; a return added between the two would leave the
        // links broken and gInStandOn set.
        CallObjSlot(obj, kSlotBreakRefObj);
        ForEachConnected(obj, 0, [&](Snapper* member) {
            if (!inFootprint && !DravikExtra2dContains(member, plan, p)) return;
            // A member that uses this same handler answers 0 here because gInStandOn is set, so
            // only members with a handler of their own can add a height.
            auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(member, kStdStandOn3Dz);
            const double v = standOn ? standOn(member, MakePoint(0, 0)) : 0;
            // The largest height by size wins with its sign kept, and the first of two equal ones
            // stays: -0.3, 0.5 and -0.5 in turn give 0.5.
            if (std::fabs(v) > std::fabs(answer) &&
                std::fabs(std::fabs(v) - std::fabs(answer)) >= kSame)
                answer = v;
        });
        CallObjSlot(obj, kSlotMendRefObj);
    }
    gInStandOn = false;
    return answer;
}

}  // namespace

int32_t DravikIs25D(Snapper* obj) { return DravikIsInstance(&gClass, obj); }

void DravikActivateInStack(Snapper* section, int32_t free)
{
    if (!section) return;
    // A connected snap stays active even when free is not set, so an existing stacking isn't
    // switched off by a mere state change.
    PutActivateAndShowSnap(section, &DravikZname::InStack, free || AtInStack(section) ? 1 : 0);
    for (Attach* a = section->attach; a; a = a->next)
        if (GetAttachName(a) == &DravikZname::InStack) PutAttachActive(a, free ? 0 : 1);
}

void DravikStackOnto(Snapper* section, Snapper* carrier)
{
    Snapper* a = DravikGetRef0(section);
    Snapper* b = DravikGetRef0(carrier);
    if (!a || !b) return;
    // The offset is measured along x in the elevation, from the start of the carrier's line to the
    // section's snap.
    const double dx = GetSnapGlobalPos(section, &DravikZname::InStack).x -
                      GetAttachLineGlobalPos(carrier, &DravikZname::InStack).p1.x;
    const double beta = GetObjRot(b);
    const PointValue start = GetAttachLineGlobalPos(b, &DravikZname::InStack2D).p1;
    // Turns the offset into the carrier's direction in the plan: an offset of 0.3 at a rotation of
    // pi/2 from a start of (1, 2) gives (1, 2.3).
    const PointValue target {start.x + dx * std::cos(beta), start.y + dx * std::sin(beta)};
    EraseConnectedSet(a);
    SetObjRot(a, beta);
    // Read after the rotation is set, since turning the object moves its snap; the move below is
    // the distance still left to the target.
    const PointValue at = GetSnapGlobalPos(a, &DravikZname::InStack2D);
    MoveConnected(a, MakePoint(target.x - at.x, target.y - at.y), 0);
    PutProp(a, &zp::TopLayerOutLine, 1);
    PutObjLayer(a, GetObjLayer(a) - 1);
    ReshapeObj(a);
    SnapStationary(a);
}

void DravikUnstack(Snapper* section)
{
    // The property is read directly and tested here, because the plan object may already be gone
    // when a section comes loose.
    auto* a = section ? reinterpret_cast<Snapper*>(GetPropOrNil(section, &zp::ref0)) : nullptr;
    if (!a || !IsAlive(a) || !a->klass) return;
    if (Snap* snap = FindSnap(a, &DravikZname::InStack2D)) UpdateSnapPos(snap);
    PutProp(a, &zp::TopLayerOutLine, 0);
    // A fixed layer, not one step up from the present one, so calling this on a section that was
    // never stacked also puts its plan object on layer 2.
    PutObjLayer(a, 2);
    ReshapeObj(a);
}

void DravikUpdateRef0State(Snapper* part)
{
    Snapper* plan = DravikGetRef0(part);
    if (!plan) return;
    UpdateStateOf(plan);
    // The first cell is only the head of the list, so the walk starts at the one after it. An
    // object joined by two connections is updated twice.
    for (Connect* c = GetObjConnects(plan) ? GetObjConnects(plan)->next : nullptr; c; c = c->next)
        if (Snapper* other = GetConnectObj(c)) UpdateStateOf(other);
}

void DravikPutExtra2d(Snapper* member, Graph* graph)
{
    if (!member) return;
    // Removed even when no new graph follows, so that passing null leaves the member without one.
    RemovePropIfAny(member, &DravikProp::Extra2d);
    if (graph) PutObjProp(member, &DravikProp::Extra2d, graph);
}

int32_t DravikExtra2dContains(Snapper* member, Snapper* plan, PointValue point)
{
    if (!member || !plan || !HasProp(member, &DravikProp::Extra2d)) return 0;
    auto* extra = reinterpret_cast<const Graph*>(GetPropOrNil(member, &DravikProp::Extra2d));
    if (!extra) return 0;
    // The test is against the graph's bounding rectangle, edges included, so a point in a notch of
    // the outline counts as inside.
    RectValue box = GetGraphBoundsAt(extra, plan->p, plan->p, plan->rot, 1);
    // Shifts the box to the points' origin at the side of the plan: with a width of 0.8, a box
    // starting at x = -0.4 then starts at 0.
    box.x += Real(plan, &zcs::width) / 2;
    return point.x >= box.x && point.x <= box.x + box.width && point.y >= box.y &&
                   point.y <= box.y + box.height
               ? 1
               : 0;
}

void InitDravik25DClass()
{
    SnapperClass* klass = NewDravikClass("Dravik25D", "DravikMain", kParent);
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    PutProp(klass, &zcp::MirrorRefReshapeOnSelect, 0);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    SetStdSlot(klass, kStdLimitRot, &NoTurn);
    SetStdSlot(klass, kStdHighlight, &NoHighlight);
    SetStdSlot(klass, kStdBeginAnimation, &BeginAnimation);
    // Both end handlers must stay set: a drag may end through either, and each puts back the
    // thickness BeginAnimation replaced.
    SetStdSlot(klass, kStdEndAnimation, &EndAnimation25D);
    SetStdSlot(klass, kStdEndStretchAnimation, &EndStretch25D);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    // This slot and the next belong together, since StandOn3Dz calls them as a pair through the
    // object's own slots.
    SetStdSlot(klass, kSlotBreakRefObj, &BreakRefObj);
    SetStdSlot(klass, kSlotMendRefObj, &MendRefObj);
}
