// The rail sets of the series' sliding doors in the 2.5D view.
#include "dravik/q5/acc/slidingacc25d.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/extraslidingdoor.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/slidingdoor25d.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Shapes, snaps, pictures and models the rail sets: an extension that joins the end of another
// rail set, a free set that hangs on a section, and a second and a Pralve set built on the free
// one. A drag step checks wall, depth and width, takes over the section's width and then joins;
// after the connection a plan symbol is made for the section, and a disconnection updates that
// symbol and rebuilds the section. Two shared nesting counters keep reshapes and door updates from
// calling each other without end. The classes must be defined in the order extension, free set,
// then the other two.
ZR_SOURCE_NAME("dravik/q5/acc/slidingacc25d");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kExt[] = "SlidingAcc25D";
constexpr const char kFree[] = "SlidingFreeAcc25D";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
constexpr double kTall = 2.034;

// The chain reshape and the door update of a free rail set: their nesting counters, back to zero
// at every drag start and end and at an unwind's recovery point.
Q5DragState gChain {};
Q5DragState gDoorUpdate {};

// A nesting level held for the scope, given back on every way out.
class Nested {
public:
    // The keeper copies the counter before the body raises it, so the scope's end restores the
    // outer value: 0 is kept, 1 holds inside, 0 comes back.
    explicit Nested(Q5DragState* state) : keep_(&state->second) { ++state->second; }

private:
    Q5CounterKeeper keep_;
};

// Goes straight to DravikSlidingDoor25D, whichever rail class the object has. A handler of the
// free set that calls this therefore passes over the extension's handler of the same slot.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikSlidingDoor25D", slot);
}

// A null object reads as 0, so the result of a failed lookup can be passed in directly.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

void Refuse(Snapper* obj, PointValue p) { DravikQ5Refuse(obj, p); }

void ShapeRail(Snapper* obj, bool free)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb rail = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    PutObjGraphs(obj, BuildSlidingRailGraph25D(nullptr, w, d, h, rail),
                 BuildSlidingBox25D(nullptr, w, d, h));
    if (free)
        MakeSlidingFreeAcc25DSnaps(GetObjSnaps(obj), w, d, h);
    else
        MakeSlidingAcc25DSnaps(GetObjSnaps(obj), w, d, h);
    MakeSlidingAcc25DAttaches(GetObjAttaches(obj), w, d, h, &DravikSnap::ExtraSlidingDoor);
    InvalidateBoundBox(obj);
}

// The objects joined one after another on the attach of that name, each once.
template <class Fn> void ForEachInChain(Snapper* from, EnumSym end, Fn fn)
{
    // The start is in the set from the outset, so a chain closed to a ring ends: from A through B
    // and C the walk meets A again, the insert fails and the loop stops.
    std::set<Snapper*> seen {from};
    for (Snapper* q = AttachNeighbour(from, end); q && seen.insert(q).second;
         q = AttachNeighbour(q, end))
        fn(q);
}

void ReshapeExt(Snapper* obj)
{
    // Just the outermost reshape walks the chain, to both ends. The extensions it reshapes come
    // back here with the counter at 1 and shape themselves alone; without the guard two neighbours
    // would reshape each other endlessly.
    if (gChain.second < 1) {
        Nested nest(&gChain);
        for (EnumSym end : {static_cast<EnumSym>(&DravikZname::SlidingAcc),
                            static_cast<EnumSym>(&DravikZname::SlidingAcc2)})
            ForEachInChain(obj, end, [](Snapper* q) { ReshapeObj(q); });
    }
    ShapeRail(obj, false);
}

void ReshapeFree(Snapper* obj)
{
    // A door hanging on the set is reshaped along with it, before the rails.
    if (Snapper* door = AttachNeighbour(obj, &zn::center)) ReshapeObj(door);
    ShapeRail(obj, true);
}

void EnterExt(Snapper* obj, PointValue p)
{
    // The colour has to be there before the reshape below, which draws the rails with it.
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "Chrome");
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    ReshapeObj(obj);
}

void EnterFree(Snapper* obj, PointValue p)
{
    // The height is chosen first because EnterExt ends with a reshape that derives graphs, snaps
    // and attaches from it.
    ApplySlidingDoorHeightChoice(obj);
    EnterExt(obj, p);
}

// The Pralve frame: its own filled rails and the centre of its own doors.
void ReshapePralve(Snapper* obj)
{
    if (Snapper* door = AttachNeighbour(obj, &zn::center)) ReshapeObj(door);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    PutObjGraphs(
        obj,
        BuildSlidingFreeAccPralveGraph(w, d, h, DravikQ5ColourRgb(obj, &DravikProp::FrameColor)),
        BuildSlidingBox25D(nullptr, w, d, h));
    MakeSlidingFreeAcc25DSnaps(GetObjSnaps(obj), w, d, h);
    // The centre attach gets the Pralve door's snap type, the one difference from the attaches
    // ShapeRail makes.
    MakeSlidingAcc25DAttaches(GetObjAttaches(obj), w, d, h, &DravikSnap::ExtraSlidingDoorPralve);
    InvalidateBoundBox(obj);
}

void EnterPralve(Snapper* obj, PointValue p)
{
    DravikQ5ApplyPralveDoorHeight(obj);
    EnterExt(obj, p);
}

void PostConnectedPralve(Snapper* obj)
{
    // Read before the parent's handler runs, so the symbol goes to the section joined at that
    // moment.
    Snapper* carrier = SnapNeighbour(obj, &zn::left);
    if (auto parent = Parent<void (*)(Snapper*)>(kBasicPostConnected)) parent(obj);
    MakeSlidingPlanSymbol(obj, carrier, "SlidingAccPralve");
}

void ShowMessage(Snapper* obj)
{
    PutSlidingShelfStatus("SlidingAcc", HasAccShelvesOn(obj, SnapNeighbour(obj, &zn::left)));
}

intptr_t UpdateExt(Snapper* obj)
{
    auto parent = Parent<intptr_t (*)(Snapper*)>(kStdUpdateStateChange);
    const intptr_t r = parent ? parent(obj) : 0;
    ReshapeObj(obj);
    // An extension still joined at one of its ends leaves its neighbours alone; one with both ends
    // free has their snap positions updated.
    if (!SnapNeighbour(obj, &DravikZname::SlidingAcc) &&
        !SnapNeighbour(obj, &DravikZname::SlidingAcc2))
        UpdateNeighborSnapPos(obj);
    return r;
}

intptr_t UpdateFree(Snapper* obj)
{
    auto parent = Parent<intptr_t (*)(Snapper*)>(kStdUpdateStateChange);
    const intptr_t r = parent ? parent(obj) : 0;
    // Updating the door can lead back to this rail set. The counter then stops the second round,
    // while the parent's update above still runs each time.
    if (gDoorUpdate.second < 1) {
        Nested nest(&gDoorUpdate);
        if (Snapper* door = AttachNeighbour(obj, &zn::center)) UpdateStateOf(door);
    }
    return r;
}

// Only the required refusals of a wall end: the line of the offered name at that end.
bool WallRefuses(const Attach* line)
{
    return line && DravikQ5IsWallRefused(DravikGetRef0(line->obj), line, 0);
}

// Answers 0 for every refusal, else what SnapToAttach answers. The tests run from the cheapest
// condition to the join, and the width is settled before the join because the snaps lie at places
// derived from it.
int32_t DoSnapExt(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snap* snap = placement ? placement->snap : nullptr;
    if (!line || !snap || WallRefuses(line) || !SlidingAccDepthFits(obj, line->obj, snap)) {
        Refuse(obj, p);
        return 0;
    }
    Attach* sliding = nullptr;
    // A changed width costs one step. Next to a section of another listed width the extension
    // takes that width, reshapes and refuses; on the next step the widths agree, this answers 0
    // and the join goes on.
    if (AdoptSlidingAccWidth(obj, line->obj, snap, &sliding)) {
        // The next drag step finds it at its new width.
        if (IsAnimating(obj)) AnimateReshaped(obj);
        ReshapeObj(obj);
        Refuse(obj, p);
        return 0;
    }
    // Reached with no width change: a null line means there was no section beyond the end, its
    // width is not in the table or it has no sliding attach.
    if (!sliding) {
        Refuse(obj, p);
        return 0;
    }
    // The join comes before the test because the test needs the left snap's position at the new
    // place. A door found there turns the step into a refusal, whatever the join answered.
    const int32_t took = SnapToAttach(obj, snap, line, placement->angle, placement->point);
    int32_t blocked = 0;
    TestAttachPos(obj, sliding, GetSnapGlobalPos(obj, &zn::left), &DravikIsSlidingDoor25D, 4, 0,
                  &blocked, nullptr);
    if (blocked) {
        Refuse(obj, p);
        return 0;
    }
    return took;
}

int32_t DoSnapFree(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snap* snap = placement ? placement->snap : nullptr;
    Snapper* plan = line ? DravikGetRef0(line->obj) : nullptr;
    // The section's plan object may be null up to here; it is tested below before its depth or
    // width is relied on.
    if (!line || !snap || DravikQ5StandsOnAnySideNeighbour(plan) || WallRefuses(line)) {
        Refuse(obj, p);
        return 0;
    }
    const double w = Real(plan, &zcs::width);
    if (!plan || !IsSlidingDoorAccWidth(w) || !SlidingAccDepthFits(obj, line->obj, snap)) {
        Refuse(obj, p);
        return 0;
    }
    // Unlike the extension, the free set goes on in the same step after taking the section's
    // width, since its place is worked out afterwards from the new shape.
    if (std::fabs(Real(obj, &zcs::width) - w) >= kSame) {
        PutRealProp(obj, &zcs::width, w);
        if (IsAnimating(obj)) AnimateReshaped(obj);
        ReshapeObj(obj);
    }
    // Starts as the offered point and is handed over by address, so the join below uses the place
    // found on the line and not the pointer's.
    PointValue at = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikIsSlidingDoor25D, nullptr, &at)) {
        Refuse(obj, p);
        Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, snap, line, placement->angle, at);
}

void BreakStretch(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<void (*)(Snapper*, Snap*, int32_t)>(kStdStretchBreakObj))
        parent(obj, snap, flag);
    // Up to load version 200 the parent's part is all that runs. The same limit and the same two
    // names stand in MendStretch; a change to one needs the other, or connections stay broken
    // after a stretch.
    if (DravikGetLoadVersion() <= 200) return;
    SafeBreakSnapNameConnect(obj, &zn::left);
    SafeBreakSnapNameConnect(obj, &DravikZname::SlidingAcc);
}

void MendStretch(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<void (*)(Snapper*, Snap*, int32_t)>(kStdStretchMendObj))
        parent(obj, snap, flag);
    if (DravikGetLoadVersion() <= 200) return;
    SafeMendSnapNameConnect(obj, &zn::left);
    SafeMendSnapNameConnect(obj, &DravikZname::SlidingAcc);
}

void PostConnected(Snapper* obj)
{
    Snapper* carrier = SnapNeighbour(obj, &zn::left);
    if (auto parent = Parent<void (*)(Snapper*)>(kBasicPostConnected)) parent(obj);
    MakeSlidingPlanSymbol(obj, carrier, "SlidingAcc");
}

void DisconnectExt(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<void (*)(Snapper*, Snap*, int32_t)>(kSlotDisconnect))
        parent(obj, snap, flag);
    // The left snap may be missing, hence the lookup before its position is updated.
    if (Snap* left = FindSnap(obj, &zn::left)) UpdateSnapPos(left);
}

// Needed because the free set would otherwise inherit DisconnectExt, which also updates the left
// snap.
void DisconnectFree(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<void (*)(Snapper*, Snap*, int32_t)>(kSlotDisconnect))
        parent(obj, snap, flag);
}

// Both end joints together, so that BreakRef and MendRef undo each other exactly; each lets the
// parent's handler run first.
void Ends(Snapper* obj, bool mend)
{
    for (EnumSym end : {static_cast<EnumSym>(&DravikZname::SlidingAcc),
                        static_cast<EnumSym>(&DravikZname::SlidingAcc2)})
        mend ? MendSnapNameConnect(obj, end) : BreakSnapNameConnect(obj, end);
}

void BreakRef(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotBreakRefObj)) parent(obj);
    Ends(obj, false);
}

void MendRef(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotMendRefObj)) parent(obj);
    Ends(obj, true);
}

constexpr int32_t kSlotIsDisconnectable = 21;

void IsDisconnectable(Snapper* obj, Snapper* other, int32_t* out)
{
    // Asked about itself, the set answers 0, updates the snap positions around its plan object and
    // leaves the parent out. The answer's pointer may be null.
    if (other == obj) {
        if (out) *out = 0;
        auto* plan = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref0));
        if (plan && IsFullyAlive(plan)) UpdateNeighborSnapPos(plan);
        return;
    }
    // The parent is the extension class here, not the one Parent asks.
    if (auto parent =
            ClassSlot<void (*)(Snapper*, Snapper*, int32_t*)>(kPkg, kExt, kSlotIsDisconnectable))
        parent(obj, other, out);
}

// The joint's section beyond the rail's end: the section at the joined object's side snap, and
// the one joined to that at the side's angle.
bool BeyondEnd(Snapper* joined, Snap* snap, Snapper** side, Snapper** beyond, bool* leftEnd)
{
    // The joint's name picks the direction: SlidingAcc looks through the joined object's left snap
    // and on at the angle pi, SlidingAcc2 through its right snap and on at 0. False means the snap
    // is no end joint; true can still come with a null side or beyond, so callers test both.
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    if (name != &DravikZname::SlidingAcc && name != &DravikZname::SlidingAcc2) return false;
    *leftEnd = name == &DravikZname::SlidingAcc;
    *side = SnapNeighbour(joined, *leftEnd ? &zn::left : &zn::right);
    *beyond = *side ? FindConnectByAngleAny(*side, *leftEnd ? kPi : 0, &zg::dflt) : nullptr;
    return true;
}

SnapperClass* Shapes(SnapperClass* klass, double h, bool free)
{
    const double w = 0.46, d = 0.005;
    PutClassGraphs(klass, BuildSlidingRailGraph25D(nullptr, w, d, h, GetIndexColor(30)),
                   BuildSlidingBox25D(nullptr, w, d, h));
    // Null lists make new snaps and attaches for the class itself; objects later reshape their
    // own.
    PutClassSnaps(klass,
                  free ? MakeSlidingFreeAcc25DSnaps(nullptr, w, d, h)
                       : MakeSlidingAcc25DSnaps(nullptr, w, d, h),
                  1.0, MakeSlidingAcc25DAttaches(nullptr, w, d, h, &DravikSnap::ExtraSlidingDoor));
    return klass;
}

// One snap of a rail set at the model point, drawn at the other.
Snap* RailSnap(Snap* prev, EnumSym name, PointValue at, double angle, EnumSym type, EnumSym group)
{
    auto* basic = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnap(kPkg, basic, prev, at, angle, type, name);
    if (group) PutSnapZGroup(s, group);
    return s;
}

// Makes the same four snaps in the same order for both kinds of set, left, SlidingAcc,
// SlidingAcc2, right, so that a reshape meets the list in the order it was made. The free flag
// changes just which of them are active, draggable and shown.
Snap* RailSnaps(Snap* list, double w, double h, double s, bool free)
{
    // Held until the function returns, since every position below is projected and a leftover
    // offset or turn would shift them all.
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    Snap* left = RailSnap(nullptr, &zn::left, DravikQ5Project(0, 0, s), kPi / 2,
                          &DravikSnap::Q5SlidingDoor25D, &zg::left);
    Snap* a = RailSnap(left, &DravikZname::SlidingAcc, DravikQ5Project(w, 0, h / 2), 0,
                       &DravikSnap::Q5SlidingAcc25D, &DravikZgroup::SlidingAcc);
    // The end joins at half height but is drawn at the rail's zero level: for 0.46 by 2.034 the
    // joint is at (0.46, 0, 1.017) and its mark at (0.46, 0, 0).
    PutSnapDrawPos(a, DravikQ5Project(w, 0, 0));
    Snap* b = RailSnap(a, &DravikZname::SlidingAcc2, DravikQ5Project(0, 0, h / 2), kPi,
                       &DravikSnap::Q5SlidingAcc25DL, &DravikZgroup::SlidingAcc2);
    PutSnapDrawPos(b, DravikQ5Project(0, 0, 0));
    Snap* right =
        RailSnap(b, &zn::right, DravikQ5Project(0, 0, 0), kPi / 2, &zt::NilSnap, &zg::left);
    PutSnapActive(right, 0);
    // The free set is offered by its left snap and its ends are off; the extension is the reverse
    // and is offered by its ends.
    if (free) {
        PutSnapShowSymbol(left, 1);
        for (Snap* end : {a, b}) {
            PutSnapActive(end, 0);
            PutSnapNoDrag(end, 1);
        }
    } else {
        PutSnapActive(left, 0);
        PutSnapNoDrag(left, 1);
        PutSnapShowSymbol(a, 1);
        PutSnapShowSymbol(b, 1);
    }
    return list ? list : left;
}

}  // namespace

void PutSlidingRailDefaults(SnapperClass* klass)
{
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutRealProp(klass, &zcs::width, 0.46);
    PutRealProp(klass, &zcs::depth, 0.005);
    PutRealProp(klass, &zcs::height, kTall);
    PutRealProp(klass, &DravikProp::SlidingDoorX, -0.03);
    PutRealProp(klass, &zcs::UpThick, 0.936);
    PutRealProp(klass, &zcs::DownThick, 1.1895);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
}

int32_t IsSlidingAcc25D(Snapper* obj) { return DravikQ5IsA(obj, kExt); }

// Compares whole centimetres, so a width of 0.4604 counts as 46 just as 0.46 does. A missing table
// refuses every width.
int32_t IsSlidingDoorAccWidth(double width)
{
    const int32_t cm = DravikQ5Cm(width);
    const char* holder = FindTablePkg(kPkg, "SlidingDoorAccWidths");
    if (!holder) return 0;
    for (const std::string& key : DravikSortedTupleKeys(holder, "SlidingDoorAccWidths"))
        if (GetTupleINT(holder, "SlidingDoorAccWidths", key.c_str(), "width") == cm) return 1;
    return 0;
}

// The z of the left snap on the rail set, by height: 2.034 gives 0.915, 1.119 gives 0.549, and any
// other height 0.366. The 3D body subtracts the same value, so both views have to keep using this
// function.
double SlidingFreeAccSnapHeight(double height)
{
    if (std::fabs(height - kTall) < kSame) return 0.915;
    return std::fabs(height - 1.119) < kSame ? 0.549 : 0.366;
}

// Answers 1 just when the width was changed. A 0 covers both a width that already fits and a place
// that cannot be used; the caller tells them apart by the line, which is null in the second case.
int32_t AdoptSlidingAccWidth(Snapper* ext, Snapper* joined, Snap* snap, Attach** line)
{
    if (line) *line = nullptr;
    if (!ext || !joined) return 0;
    Snapper *side = nullptr, *beyond = nullptr;
    bool leftEnd = false;
    if (!BeyondEnd(joined, snap, &side, &beyond, &leftEnd) || !side || !beyond) return 0;
    const double w = Real(DravikGetRef0(beyond), &zcs::width);
    if (!IsSlidingDoorAccWidth(w)) return 0;
    // Set before the widths are compared, so a fitting extension gets its line too.
    if (line) *line = FindAttach(beyond, &DravikZname::Sliding);
    if (std::fabs(Real(ext, &zcs::width) - w) < kSame) return 0;
    PutRealProp(ext, &zcs::width, w);
    return 1;
}

// Answers 1 wherever there is nothing to compare: no objects, no end joint, no side or section, or
// a compact upright at the left.
int32_t SlidingAccDepthFits(Snapper* rail, Snapper* joined, Snap* snap)
{
    if (!rail || !joined) return 1;
    Snapper *side = nullptr, *beyond = nullptr;
    bool leftEnd = false;
    if (!BeyondEnd(joined, snap, &side, &beyond, &leftEnd)) return 1;
    if (!side || (leftEnd && IsCompactUpright25D(side))) return 1;
    Snapper* plan = beyond ? DravikGetRef0(beyond) : nullptr;
    if (!plan) return 1;
    Snapper* next = SnapNeighbour(plan, leftEnd ? &zn::left : &zn::right);
    const double c = Real(plan, &zcs::depth);
    // The section passes when it is as deep as the side, or when its AlignBack is 0.
    const int32_t ok = std::fabs(DravikGetRef0Depth(side) - c) < kSame ||
                               GetPropOrNil(plan, &DravikProp::AlignBack) == 0
                           ? 1
                           : 0;
    if (!ok || !next) return ok;
    // The section after it counts just when it is deeper. With 0.4 here and 0.6 next, the next
    // one's AlignBack must be 0; with 0.3 next the set fits either way.
    if (Real(next, &zcs::depth) - c >= kSame)
        return GetPropOrNil(next, &DravikProp::AlignBack) == 0 ? 1 : 0;
    return 1;
}

int32_t IsSlidingAccCarrier(Snapper* obj)
{
    if (IsAnyWireShelf(obj)) return 1;
    const bool metal = IsExactlyMetalShelf(obj) || IsExactlyPerfMetalShelf(obj);
    // Wire shelves carry at any depth, these metal shelves at 0.383 alone.
    return metal && std::fabs(Real(obj, &zcs::depth) - 0.383) < kSame ? 1 : 0;
}

// Answers 1 without a neighbour, as there is nothing to miss. Otherwise the section's line must
// hold a carrying shelf at each of two levels; one shelf alone gives 0.
int32_t HasAccShelvesOn(Snapper* rail, Snapper* neighbour)
{
    if (!neighbour) return 1;
    if (!rail || !FindAttach(rail, &zn::DrawUp)) return 0;
    // Levels are compared in whole millimetres, so tiny differences of the doubles do not matter.
    // A height of 2.034 gives b = 2013; with the upper level at 100 the shelves must stand at 100
    // and 2113.
    const int32_t a = RoundToInt(TransformAttach(rail, &zn::DrawUp).y * 1000);
    const int32_t b = RoundToInt((Real(rail, &zcs::height) - 0.021) * 1000);
    bool first = false, second = false;
    ForEachLineItem(neighbour, &DravikZname::LeftVert, &IsSlidingAccCarrier, false,
                    [&](Snapper* e) {
                        // A shelf without the attach has no level to read and is passed over.
                        if (!FindAttach(e, &zn::DrawCenter)) return;
                        const int32_t c = RoundToInt(TransformAttach(e, &zn::DrawCenter).y * 1000);
                        if (c == a)
                            first = true;
                        else if (c == a + b)
                            second = true;
                    });
    return first && second ? 1 : 0;
}

Graph* BuildSlidingRailGraph25D(Snapper*, double w, double, double h, rgb rail)
{
    Graph* g = NewGraph();
    AppendSlidingRails25D(g, 0, w, h, rail);
    return g;
}

Graph* BuildSlidingFreeAccPralveGraph(double w, double, double h, rgb colour)
{
    constexpr double t = 0.0035, s = 0.002, g = 0.021;
    Graph* graph = NewGraph();
    // The upper rail starts at -0.004 - 0.007 = -0.011 and the lower, for h = 2.034, at 2.034 -
    // 0.004 - 0.028 = 2.002. Each is 0.021 high and 0.007 deep, its front face at the far edge of
    // its top.
    for (const double z0 : {-2 * s - 2 * t, h - 2 * s - 8 * t}) {
        Graph* rail = AddSubGraphScaled(graph, 0, 0, 0, 1, &gd::None);
        DravikQ5AddProjectedFace(rail, {kQ5Top, 0, 0, z0, w, 2 * t}, &colour);
        DravikQ5AddProjectedFace(rail, {kQ5Front, 0, 2 * t, z0, w, g}, &colour);
        DravikQ5AddProjectedFace(rail, {kQ5Side, 0, 0, z0, g, 2 * t}, &colour);
    }
    return graph;
}

Graph* BuildSlidingBox25D(Snapper*, double w, double d, double h)
{
    constexpr double u = 0.01;
    Graph* g = NewGraph();
    // Two slabs 0.01 high, the lower ending exactly at the height: for 2.034 it runs from 2.024 to
    // 2.034.
    for (const double z0 : {0.0, h - u}) {
        Graph* slab = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
        DravikQ5AddProjectedFace(slab, {kQ5Top, 0, 0, z0, w, d}, nullptr);
        DravikQ5AddProjectedFace(slab, {kQ5Front, 0, d, z0, w, u}, nullptr);
        DravikQ5AddProjectedFace(slab, {kQ5Side, 0, 0, z0, u, d}, nullptr);
    }
    return g;
}

Snap* MakeSlidingAcc25DSnaps(Snap* list, double w, double, double h)
{
    return RailSnaps(list, w, h, SlidingDoorSnapHeight(h), false);
}

Snap* MakeSlidingFreeAcc25DSnaps(Snap* list, double w, double, double h)
{
    return RailSnaps(list, w, h, SlidingFreeAccSnapHeight(h), true);
}

Attach* MakeSlidingAcc25DAttaches(Attach* list, double w, double, double h, EnumSym centerType)
{
    return MakeSlidingRailAttaches(list, 0, w, h, centerType);
}

void DropSlidingObject25D(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    DravikQ5RebuildInPlace(obj);
}

// The parent's answer is dropped and 0 returned in every case. Other objects than shelves and
// compact uprights need nothing more.
intptr_t SlidingAcc25DDisconnected(Snapper* obj, Snapper* other, int32_t flag)
{
    if (auto parent = Parent<intptr_t (*)(Snapper*, Snapper*, int32_t)>(kStdDisconnected))
        parent(obj, other, flag);
    if (!other || !(DravikQ5IsShelf25DAny(other) || IsCompactUpright25D(other)) ||
        !IsFullyAlive(other))
        return 0;
    Snapper* plan = DravikGetRef0(other);
    if (!plan) return 0;
    if (Snapper* symbol = AttachNeighbour(plan, &DravikZname::Sliding)) {
        // The snaps are brought to their new positions before the state update that works with
        // them, and the section is rebuilt last.
        for (Snap* s = GetObjSnaps(symbol); s; s = s->next) UpdateSnapPos(s);
        UpdateStateOf(symbol);
    }
    DravikQ5RebuildInPlace(other);
    return 0;
}

void MakeSlidingPlanSymbol(Snapper* rail, Snapper* carrier, const char* symbolClass)
{
    if (!carrier || !(DravikQ5IsShelf25DAny(carrier) || IsCompactUpright25D(carrier))) return;
    Snapper* plan = DravikGetRef0(carrier);
    // One symbol for each section: a plan object without the sliding attach gets none, and one
    // that already carries a symbol keeps it.
    if (!plan || !FindAttach(plan, &DravikZname::Sliding) ||
        AttachNeighbour(plan, &DravikZname::Sliding))
        return;
    SnapperClass* klass = DravikQ5Class(symbolClass);
    Snapper* symbol = klass ? NewSnapper(klass, 4) : nullptr;
    if (!symbol) return;
    // Rail set and width are put on before the insertion, so that whatever the insertion runs
    // finds them. The symbol is inserted at the attach's own position and joined there, and the
    // ref to the rail set is made last.
    PutObjProp(symbol, &DravikProp::Sliding25d, rail);
    PutRealProp(symbol, &zcs::width, Real(rail, &zcs::width));
    AutoInsertObj(symbol, TransformAttach(plan, &DravikZname::Sliding));
    SnapStationary(symbol);
    DravikNewSlidingRef(symbol, rail);
}

namespace {

const char* Finish(const Snapper* obj, EnumSym symbol, const char* fallback)
{
    // An empty name counts as no name, so the body has a finish either way.
    const char* name = DravikQ5ColourName(obj, symbol);
    return name && *name ? name : fallback;
}

// A leaf from x along the width w, its top at z and h high, d deep at y: glass alone, or a frame
// of the width f round an infill.
void AddLeaf(std::vector<Q5Part3D>* parts, double x, double y, double z, double w, double d,
             double h, double f, const char* frame, const char* infill)
{
    // A frame that would meet itself leaves no room for an infill, so such a leaf, like one
    // without a frame, becomes a single block of the infill's finish.
    if (f <= 0 || w <= 2 * f || h <= 2 * f) {
        parts->push_back({{DravikQ5AxisBlock(x, y, z, w, d, h)}, infill});
        return;
    }
    // The cross bars take the full width and the uprights fit between them, so no blocks overlap.
    // With w = 0.9, h = 2 and f = 0.06 the uprights are 1.88 high and the infill is 0.78 by 1.88.
    parts->push_back(
        {{DravikQ5AxisBlock(x, y, z, w, d, f), DravikQ5AxisBlock(x, y, z + h - f, w, d, f),
          DravikQ5AxisBlock(x, y, z + f, f, d, h - 2 * f),
          DravikQ5AxisBlock(x + w - f, y, z + f, f, d, h - 2 * f)},
         frame});
    // The infill is a third of the depth and sits in the middle third.
    parts->push_back(
        {{DravikQ5AxisBlock(x + f, y + d / 3, z + f, w - 2 * f, d / 3, h - 2 * f)}, infill});
}

}  // namespace

intptr_t SlidingBody3D(Snapper* obj, int32_t quality)
{
    if (!obj) return 0;
    // The rail set the body is placed by: the object itself, or the one an extra door hangs on.
    Snapper* door = nullptr;
    Snapper* rail = obj;
    // An extra door has a centre snap and no left one; the body is then placed by the rail set at
    // that snap, and the door supplies the leaf.
    if (!FindSnap(obj, &zn::left) && FindSnap(obj, &zn::center)) {
        door = obj;
        rail = SnapNeighbour(obj, &zn::center);
    }
    Snapper* carrier = SnapNeighbour(rail, &zn::left);
    if (!rail || !carrier) return 0;
    double rot = 0;
    Point3Value origin = DravikQ5HungOrigin(rail, &rot);
    // In front of the section the rail set hangs on, its left snap's level the reference.
    const double front = DravikGetRef0Depth(carrier);
    // That level over the carrier's foot, less the slant the elevation draws the front with (as
    // the wire shelves at the rails are drawn): the rail sets and doors hang on the sliding line
    // and have no stand-on height of their own, so without it their bodies stood on the floor,
    // the leaf half below it.
    {
        const PointValue q = InverseTransformObjPos(carrier, GetSnapGlobalPos(rail, &zn::left));
        PointValue r {};
        ProjectPoint(&r, 0, DravikQ5RunOffset25D(carrier) + front, 0, GetProjectionContext());
        origin.z += q.y - r.y;
    }
    const double rw = Real(rail, &zcs::width), rh = Real(rail, &zcs::height);
    const bool door25D = IsSlidingDoor25D(rail) != 0;
    const double s = door25D ? SlidingDoorSnapHeight(rh) : SlidingFreeAccSnapHeight(rh);
    // The body's x from the left snap: a 2.5D door's rail starts there, one leaf left of its own
    // origin.
    const double length = door25D ? 2 * rw : rw;
    std::vector<Q5Part3D> parts;
    const char* chrome = Finish(rail, &DravikProp::FrameColor, "Chrome");
    // All z values count from the left snap, hence the - s. For a free set 2.034 high, s is 0.915
    // and the two rails start at -0.956 and 1.108.
    parts.push_back({{DravikQ5AxisBlock(0, front, -0.041 - s, length, 0.01, 0.01),
                      DravikQ5AxisBlock(0, front, rh - 0.011 - s, length, 0.01, 0.01)},
                     chrome});
    Snapper* leafOf = door ? door : door25D ? rail : nullptr;
    if (leafOf) {
        const double w = Real(leafOf, &zcs::width), d = Real(leafOf, &zcs::depth),
                     h = Real(leafOf, &zcs::height), x = Real(leafOf, &DravikProp::SlidingDoorX);
        // The leaf's left edge: a 2.5D door's own leaf from its origin, an extra door centred on
        // its rail set.
        const double left = door25D ? rw + x : (rw - w) / 2 + x;
        const char* infill = Finish(leafOf, &DravikProp::DravikColor, "ClearGlass");
        double f = 0;
        const char* frame = chrome;
        // T2C1 has a frame in the rail's finish and doors of type 2 a wider one in beech. For the
        // rest f stays 0, and AddLeaf makes one plain pane.
        if (door && IsExtraSlidingDoorT2C1(door))
            f = 0.032;
        else if (GetPropOrNil(leafOf, &DravikProp::SlidingDoorType) == 2) {
            f = 0.06;
            frame = "Beech";
        }
        // The leaf starts where the 0.01 deep rails end, so it stands in front of them.
        AddLeaf(&parts, left, front + 0.01, -0.021 - s, w, d, h, f, frame, infill);
    }
    return DravikQ5Body3D(parts, origin, rot, quality);
}

SnapperClass* SelectSlidingFreeAcc25D(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kFree, 5, a, b);
}

SnapperClass* SelectSlidingFreeAccPralve25D(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "SlidingFreeAccPralve25D", 5, a, b);
}

SnapperClass* SelectSlidingFreeAcc2nd25D(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "SlidingFreeAcc2nd25D", 5, a, b);
}

namespace {

// The toolbox pictures of the rail sets. Their rails are a centimetre thin, lost at the toolbox's
// scale: the picture draws them as bars, with the place of the leaf a set carries outlined; the
// second set shows a second track in front, the extension its rails with the ends they lengthen.
enum class RailPicture {
    kSet,
    kSecond,
    kExtension
};

// The picture at the height the page's choice gives the class, when it has one.
Graph* RailPictureGraph(Snapper* obj, RailPicture kind, void (*height)(Snapper*))
{
    // The height must be set before the reshape, since the object's own graph is copied into the
    // picture below.
    if (height) height(obj);
    ReshapeObj(obj);
    const bool ext = kind == RailPicture::kExtension;
    const double w = Real(obj, &zcs::width), h = ext ? kTall : Real(obj, &zcs::height);
    Graph* g = NewGraph();
    if (!ext)
        if (Graph* own = GetObjGraph(obj)) AppendGraph(g, CopyGraph(own));
    // Takes z before y, the other way round than DravikQ5Project; the y is the track's distance to
    // the front.
    auto line = [g](double x0, double z0, double x1, double z1, double y, int weight) {
        const PointValue a = DravikQ5Project(x0, y, z0), b = DravikQ5Project(x1, y, z1);
        SetGraphLineWidth(AddGVector(g, a.x, a.y, b.x, b.y, &gd::None), weight);
    };
    const int tracks = kind == RailPicture::kSecond ? 2 : 1;
    for (int t = 0; t < tracks; ++t) {
        const double y = 0.25 * t;
        // The bars run through the middle of the rails of the 3D body: -0.041 and h - 0.011, each
        // plus half of 0.01.
        for (const double z : {-0.036, h - 0.006}) line(0, z, w, z, y, 50);
        if (ext) continue;
        // The leaf's outline is drawn in by 0.03 on all sides to stay clear of the bars: for h =
        // 2.034 it runs from 0.009 to 1.983.
        const double l = 0.03, r = w - 0.03, top = -0.021 + 0.03, bottom = h - 0.021 - 0.03;
        line(l, top, r, top, y, 0);
        line(r, top, r, bottom, y, 0);
        line(r, bottom, l, bottom, y, 0);
        line(l, bottom, l, top, y, 0);
    }
    // The extension's ends: arrows outwards along each rail.
    if (ext)
        for (const double z : {-0.036, h - 0.006})
            for (const double end : {0.0, w}) {
                // The sign follows the end, so both arrows point outwards. At 0 the tip is at
                // -0.12 and the barbs go back to -0.06; at 0.46 they are at 0.58 and 0.52.
                const double out = end == 0 ? -0.12 : 0.12, tip = end + out;
                line(end, z, tip, z, 0, 50);
                line(tip, z, tip - out / 2, z - 0.08, 0, 50);
                line(tip, z, tip - out / 2, z + 0.08, 0, 50);
            }
    // As wide as the doors' pictures, so that the row keeps one scale.
    Graph* span = AddGVector(g, -0.9, 0, 0.9, 0, &gd::None);
    SetGraphLineType(span, 0);
    SetGraphLineWidth(span, 18);
    return g;
}

Graph* ExtToolboxShape(Snapper* obj)
{
    return RailPictureGraph(obj, RailPicture::kExtension, nullptr);
}
Graph* FreeToolboxShape(Snapper* obj)
{
    return RailPictureGraph(obj, RailPicture::kSet, &ApplySlidingDoorHeightChoice);
}
Graph* SecondToolboxShape(Snapper* obj)
{
    return RailPictureGraph(obj, RailPicture::kSecond, &ApplySlidingDoorHeightChoice);
}
Graph* PralveToolboxShape(Snapper* obj)
{
    return RailPictureGraph(obj, RailPicture::kSet, &DravikQ5ApplyPralveDoorHeight);
}

}  // namespace

void InitSlidingAcc25DClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kExt, "DravikMain", "DravikSlidingDoor25D");
    if (!klass) return;
    // Both counters are registered here, although the door update is used by the free sets,
    // because this class is defined before them and they share the same two states.
    DravikQ5KeepDragState(&gChain);
    DravikQ5KeepDragState(&gDoorUpdate);
    SetStdSlot(klass, kStdReshape, &ReshapeExt);
    SetStdSlot(klass, kStdEnter, &EnterExt);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateExt);
    SetStdSlot(klass, kStdDrop, &DropSlidingObject25D);
    SetStdSlot(klass, kStdDoSnap, &DoSnapExt);
    SetStdSlot(klass, kStdStretchBreakObj, &BreakStretch);
    SetStdSlot(klass, kStdStretchMendObj, &MendStretch);
    SetStdSlot(klass, kBasicPostConnected, &PostConnected);
    SetStdSlot(klass, kSlotDisconnect, &DisconnectExt);
    SetStdSlot(klass, kStdDisconnected, &SlidingAcc25DDisconnected);
    SetStdSlot(klass, kSlotBreakRefObj, &BreakRef);
    SetStdSlot(klass, kSlotMendRefObj, &MendRef);
    SetStdSlot(klass, kSlotGet3D, &SlidingBody3D);
    SetStdSlot(klass, kStdToolboxShape, &ExtToolboxShape);
    PutSlidingRailDefaults(klass);
    Shapes(klass, 0.1, false);
}

void InitSlidingFreeAcc25DClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kFree, kPkg, kExt);
    if (!klass) return;
    // The slots not set here come from the extension, among them the plan symbol after connecting,
    // the stretch handlers and the 3D body.
    SetStdSlot(klass, kStdReshape, &ReshapeFree);
    SetStdSlot(klass, kStdEnter, &EnterFree);
    SetStdSlot(klass, kStdDoSnap, &DoSnapFree);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateFree);
    SetStdSlot(klass, kSlotDisconnect, &DisconnectFree);
    SetStdSlot(klass, kSlotIsDisconnectable, &IsDisconnectable);
    SetStdSlot(klass, kStdToolboxShape, &FreeToolboxShape);
    PutSlidingRailDefaults(klass);
    Shapes(klass, kTall, true);
}

void InitSlidingFreeAcc2nd25DClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("SlidingFreeAcc2nd25D", kPkg, kFree);
    if (!klass) return;
    // Behaves as the free set in everything else; just the picture differs, with its second track.
    SetStdSlot(klass, kStdToolboxShape, &SecondToolboxShape);
    Shapes(klass, kTall, true);
}

void InitSlidingFreeAccPralve25DClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("SlidingFreeAccPralve25D", kPkg, kFree);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &ReshapePralve);
    SetStdSlot(klass, kStdEnter, &EnterPralve);
    SetStdSlot(klass, kBasicPostConnected, &PostConnectedPralve);
    SetStdSlot(klass, kStdToolboxShape, &PralveToolboxShape);
    PutSlidingRailDefaults(klass);
    const double w = 0.46, d = 0.005;
    // Shapes cannot be used here: it draws the ordinary rails and gives the centre attach the
    // ordinary door's type, which would disagree with what ReshapePralve makes.
    PutClassGraphs(klass, BuildSlidingFreeAccPralveGraph(w, d, kTall, GetIndexColor(30)),
                   BuildSlidingBox25D(nullptr, w, d, kTall));
    PutClassSnaps(
        klass, MakeSlidingFreeAcc25DSnaps(nullptr, w, d, kTall), 1.0,
        MakeSlidingAcc25DAttaches(nullptr, w, d, kTall, &DravikSnap::ExtraSlidingDoorPralve));
}
