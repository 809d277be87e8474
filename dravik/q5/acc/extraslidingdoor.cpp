// The extra sliding doors of the series and the checks of the sections under their rails.
#include "dravik/q5/acc/extraslidingdoor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/slidingacc25d.h"
#include "dravik/q5/acc/slidingdoor25d.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "kernel/item/item.h"
#include "std/common/classkit.h"

// Draws sliding doors of three builds (glass, framed and Pralve), hangs them on a rail set and
// tests whether the sections behind the rails allow them. DoSnap fits the door to the rail before
// the parent class makes the connection, and Reshape then rebuilds picture and snaps for the
// door's build. To judge a placement the code goes from the door to its rail, to the symbol in the
// plan, to that symbol's section, and on to the neighbouring sections that carry a symbol. A table
// of checks is run over these sections; the first failure puts a cross on the drawing and chooses
// the status message. Levels in most checks are whole millimetres that grow downward.
ZR_SOURCE_NAME("dravik/q5/acc/extraSlidingDoor");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kGlass[] = "ExtraSlidingDoor";
constexpr const char kFramed[] = "ExtraSlidingDoorT2C1";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
constexpr double kTall = 2.034;
constexpr double kBoard = 0.021;

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// The sliding symbol on the plan section and the rail set that made it.
Snapper* SymbolOn(Snapper* section) { return AttachNeighbour(section, &DravikZname::Sliding); }
// Goes from a plan section to its symbol and on to the rail set stored in the symbol's ref.
// SlidingDoorHomeSection takes the opposite way through the rail's ref0, so the two links have to
// agree. Null when there is no symbol or no reference.
Snapper* RailOf(Snapper* section)
{
    Snapper* symbol = SymbolOn(section);
    return symbol ? static_cast<Snapper*>(GetObjPropOrNil(symbol, &zp::ref)) : nullptr;
}

// The parts on the 2.5D section's left gable. A deep section's gable has a second line further
// forward: what hangs there stands flush behind the door, so it counts as much as the first's.
std::vector<Snapper*> GableParts(Snapper* elev)
{
    // The order of the first line is kept and a part that hangs on both lines is added once.
    std::vector<Snapper*> parts = DravikLineItems(elev, &DravikZname::LeftVert);
    if (FindAttach(elev, &DravikZname::LeftVert2))
        for (Snapper* o : DravikLineItems(elev, &DravikZname::LeftVert2))
            if (std::find(parts.begin(), parts.end(), o) == parts.end()) parts.push_back(o);
    return parts;
}

// Whole millimetres of a drawing level.
int32_t Mm(double y) { return RoundToInt(y * 1000); }
// A missing attach point gives half of the lowest integer: far from a real level, yet with room
// left so that adding heights and tolerances does not overflow.
int32_t AttachLevel(Snapper* obj, EnumSym name)
{
    return FindAttach(obj, name) ? Mm(TransformAttach(obj, name).y) : INT32_MIN / 2;
}

// Without an object, as when the class picture is built, the type is 1.
int32_t LeafType(const Snapper* obj)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::SlidingDoorType)) : 1;
}

int32_t Filling(const Snapper* obj)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, &DravikQ5Prop::FrontFillingType)) : 1;
}

Graph* Line(Graph* g, PointValue a, PointValue b)
{
    return AddGVector(g, a.x, a.y, b.x, b.y, &gd::None);
}

// The door's run passes every check of its line.
bool Passes(Snapper* door);

// ---- Slots ----

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), x = Real(obj, &DravikProp::SlidingDoorX);
    const rgb leaf = DravikQ5ColourRgb(obj, &DravikProp::DravikColor);
    // The build chosen here decides both the picture and the snaps, and the two choices must match
    // because the builds hook on at different heights. The box graph and the draw attaches are
    // common to the three. The picture builders run the placement checks, so the cross is renewed
    // by a reshape and not by a change next door alone.
    const bool framed = IsExtraSlidingDoorT2C1(obj), pralve = IsExtraSlidingDoorPralve(obj);
    Graph* g = pralve ? BuildExtraSlidingDoorPralveGraph(obj, w, d, h, x, leaf)
               : framed
                   ? BuildExtraSlidingDoorT2Graph(obj, w, d, h, x, leaf,
                                                  DravikQ5ColourRgb(obj, &DravikProp::FrameColor))
                   : BuildExtraSlidingDoorGraph(obj, w, d, h, x, leaf);
    PutObjGraphs(obj, g, BuildSlidingDoorBoxGraph(obj, w, d, h, x));
    if (pralve)
        MakeExtraSlidingDoorPralveSnaps(GetObjSnaps(obj), obj, w, d, h, x);
    else if (framed)
        MakeExtraSlidingDoorT2Snaps(GetObjSnaps(obj), obj, w, d, h, x);
    else
        MakeExtraSlidingDoorSnaps(GetObjSnaps(obj), obj, w, d, h, x);
    MakeSlidingDoorDrawAttaches(GetObjAttaches(obj), obj, w, d, h);
    InvalidateBoundBox(obj);
}

intptr_t UpdateState(Snapper* obj)
{
    // The reshape comes first, so that the parent's step works on a door whose cross already
    // reflects the new state.
    ReshapeObj(obj);
    auto parent = Parent<intptr_t (*)(Snapper*)>(kStdUpdateStateChange);
    return parent ? parent(obj) : 0;
}

Graph* ToolboxShape(Snapper* obj)
{
    Graph* g = NewGraph();
    // The toolbox picture uses a fixed depth and the tall height with no sliding offset, whatever
    // rail the object was last fitted to.
    if (IsExtraSlidingDoorT2C1(obj)) {
        AppendGraph(g, BuildFramedDoorFront(Real(obj, &zcs::width), 0.005, kTall, 0, Filling(obj),
                                            DravikQ5ColourRgb(obj, &DravikProp::DravikColor),
                                            DravikQ5ColourRgb(obj, &DravikProp::FrameColor)));
        return g;
    }
    // This sets the leaf type that LeafType reads on the next line, so it has to run first. Framed
    // doors have returned by now and Pralve doors keep their own type.
    if (!IsExtraSlidingDoorPralve(obj)) DravikQ5SetSlidingDoorType(obj);
    AppendGraph(g, BuildSlidingDoorLeaf25D(Real(obj, &zcs::width), 0.005, kTall, 0, LeafType(obj),
                                           DravikQ5ColourRgb(obj, &DravikProp::DravikColor)));
    return g;
}

Graph* AnimateShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), x = Real(obj, &DravikProp::SlidingDoorX);
    // The drag shape is the leaf alone, without wheels or cross, and one colour stands for both
    // infill and frame.
    const rgb back = MakeRgbKind(0);
    Graph* g = NewGraph();
    AppendGraph(g, IsExtraSlidingDoorT2C1(obj)
                       ? BuildFramedDoorFront(w, d, h, x, Filling(obj), back, back)
                       : BuildSlidingDoorLeaf25D(w, d, h, x, LeafType(obj), back));
    return g;
}

void Enter(Snapper* obj, PointValue p)
{
    // The type is settled before the reshape because the leaf is drawn from it.
    if (!IsExtraSlidingDoorT2C1(obj) && !IsExtraSlidingDoorPralve(obj))
        DravikQ5SetSlidingDoorType(obj);
    ReshapeObj(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

void ShowMessage(Snapper* obj)
{
    PutStatusText(
        (IsExtraSlidingDoorPralve(obj) ? PralveDoorStatus(obj) : ExtraSlidingDoorStatus(obj))
            .c_str());
}

void Refuse(Snapper* obj, PointValue p)
{
    // A class without this slot is accepted; the callers return 0 either way.
    if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) dont(obj, p);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* rail = placement && placement->attach ? placement->attach->obj : nullptr;
    const bool framed = IsExtraSlidingDoorT2C1(obj);
    if (!rail) {
        Refuse(obj, p);
        return 0;
    }
    const double rh = Real(rail, &zcs::height);
    // A glass door of leaf type 2 is not offered on rails 1.119 high. This is tested before
    // anything on the door is changed.
    if (!framed && !IsExtraSlidingDoorPralve(obj) && LeafType(obj) == 2 &&
        std::fabs(rh - 1.119) < kSame) {
        Refuse(obj, p);
        return 0;
    }
    bool changed = false;
    // The door takes the height of the rail. Changes are collected in a flag so that one reshape
    // covers both height and width.
    if (std::fabs(Real(obj, &zcs::height) - rh) >= kSame) {
        PutRealProp(obj, &zcs::height, rh);
        changed = true;
    }
    if (!framed) {
        // The width of a glass or Pralve door follows from the height just taken: 0.85 on a rail
        // 0.753 high, otherwise 0.46. Framed doors keep their width.
        const double w = std::fabs(Real(obj, &zcs::height) - 0.753) < kSame ? 0.85 : 0.46;
        if (std::fabs(Real(obj, &zcs::width) - w) >= kSame) {
            PutRealProp(obj, &zcs::width, w);
            changed = true;
        }
    }
    if (changed) {
        // A snap asked outside a drag (a replayed or inserted placement) has no drag shape.
        if (IsAnimating(obj)) AnimateReshaped(obj);
        ReshapeObj(obj);
    }
    // Tested after the width has been chosen, since the new width is the one that must fit. On a
    // rail 0.753 high and 0.6 wide, the door becomes 0.85 wide and is refused; it keeps the size
    // it was given.
    if (!framed && Real(obj, &zcs::width) - Real(rail, &zcs::width) >= kSame) {
        Refuse(obj, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

void StretchBreak(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<void (*)(Snapper*, Snap*, int32_t)>(kStdStretchBreakObj))
        parent(obj, snap, flag);
    // The centre connection to the rail is broken after the parent's own step; StretchMend
    // restores it in the same place, so the two functions form a pair.
    SafeBreakSnapNameConnect(obj, &zn::center);
}

void StretchMend(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Parent<void (*)(Snapper*, Snap*, int32_t)>(kStdStretchMendObj))
        parent(obj, snap, flag);
    SafeMendSnapNameConnect(obj, &zn::center);
}

void LimitX(Snapper* obj, double* x)
{
    if (!x) return;
    // The parent limits first and the sliding range last, so the value handed back is the one
    // clamped to that range.
    if (auto parent = Parent<void (*)(Snapper*, double*)>(kStdLimitWidth)) parent(obj, x);
    ClampToSlidingRange(obj, x);
}

// Builds the two snaps shared by the three builds; they differ in the hook height and the type of
// the centre snap. The centre snap leaves out the sliding offset x and only its marker moves with
// it, so the door can slide while its connection to the rail stays where it is. The second snap
// sits on the leaf and does move with x.
Snap* DoorSnaps(Snap* list, double w, double d, double h, double x, double hook,
                EnumSym centerType = &DravikSnap::ExtraSlidingDoor)
{
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* basic = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* center = NewSnap(kPkg, basic, nullptr, DravikQ5Project(w / 2, 0, h / 2), kPi / 2,
                           centerType, &zn::center);
    PutSnapZGroup(center, &zg::center);
    PutSnapDrawPos(center, DravikQ5Project(w / 2 + x, 0, 0));
    auto* handle = static_cast<SnapClass*>(LookupClass(kPkg, "DravikSlidingSnapClass"));
    Snap* sliding = NewSnap(kPkg, handle, center, DravikQ5Project(x, d, hook), kPi, &zt::NilSnap,
                            &DravikZname::Sliding);
    PutSnapZGroup(sliding, &DravikZgroup::Sliding);
    PutSnapShowSymbol(sliding, 1);
    return list ? list : center;
}

// One row of data for Define. The framed and pralve flags choose the class picture and snaps and
// are not taken from the base class, so a derived kind has to repeat them.
struct DoorKind {
    const char* name;
    const char* base;  // none: a class of its own on LonelyRemoveClass
    // Read only for a kind without a base. A derived kind passes 0 here, and Define reads the
    // inherited depth from the class.
    double depth;
    const char* colour;
    int32_t type, filling;  // 0: inherited
    bool framed;
    bool pralve = false;
};

// Defines one door class. A kind without a base gets the slots and sizes; a derived one inherits
// them and sets just its colour and, where not 0, its type and filling. The base therefore has to
// be defined before the kinds that build on it.
void Define(const DoorKind& kind)
{
    SnapperClass* klass = kind.base ? DravikQ5DefineAcc(kind.name, kPkg, kind.base)
                                    : DravikQ5DefineAcc(kind.name, "ZR", "LonelyRemoveClass");
    if (!klass) return;
    if (!kind.base) {
        SetStdSlot(klass, kStdReshape, &Reshape);
        SetStdSlot(klass, kStdUpdateStateChange, &UpdateState);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
        SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
        SetStdSlot(klass, kStdEnter, &Enter);
        SetStdSlot(klass, kStdShowMessage, &ShowMessage);
        SetStdSlot(klass, kStdDoSnap, &DoSnap);
        SetStdSlot(klass, kStdStretchBreakObj, &StretchBreak);
        SetStdSlot(klass, kStdStretchMendObj, &StretchMend);
        SetStdSlot(klass, kStdLimitWidth, &LimitX);
        SetStdSlot(klass, kSlotGet3D, &SlidingBody3D);
        PutRealProp(klass, &zcs::width, 0.46);
        PutRealProp(klass, &zcs::depth, kind.depth);
        PutRealProp(klass, &zcs::height, kTall);
        PutRealProp(klass, &DravikProp::SlidingDoorX, 0);
        DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    }
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, kind.colour);
    if (kind.type) PutProp(klass, &DravikProp::SlidingDoorType, kind.type);
    if (kind.filling) PutProp(klass, &DravikQ5Prop::FrontFillingType, kind.filling);
    const rgb leaf = DravikGetStdColorRgb(kind.colour);
    // The depth is read back from the class, after the properties are set, so that it holds for
    // inherited values too.
    const double w = 0.46, d = GetRealPropOrZero(klass, &zcs::depth), h = kTall;
    const bool framed = kind.framed;
    // The builders get no object here. They then use leaf type 1 and filling 1 and run no
    // placement checks, so the class picture has no cross.
    PutClassGraphs(klass,
                   kind.pralve ? BuildExtraSlidingDoorPralveGraph(nullptr, w, d, h, 0, leaf)
                   : framed    ? BuildExtraSlidingDoorT2Graph(nullptr, w, d, h, 0, leaf,
                                                              DravikGetStdColorRgb("Chrome"))
                               : BuildExtraSlidingDoorGraph(nullptr, w, d, h, 0, leaf),
                   BuildSlidingDoorBoxGraph(nullptr, w, d, h, 0));
    PutClassSnaps(klass,
                  kind.pralve ? MakeExtraSlidingDoorPralveSnaps(nullptr, nullptr, w, d, h, 0)
                  : framed    ? MakeExtraSlidingDoorT2Snaps(nullptr, nullptr, w, d, h, 0)
                              : MakeExtraSlidingDoorSnaps(nullptr, nullptr, w, d, h, 0),
                  0.9, MakeSlidingDoorDrawAttaches(nullptr, nullptr, w, d, h));
}

// The message of a failing check: the door, the emphasis, the check's text, the emphasis.
struct RunCheck {
    SlidingRunTest test;
    const char* key;
    bool breakAtEnd;
};

// Joins the texts with line breaks. A key without a text gives an empty line, and the result is
// cut to 299 characters, which can also drop the closing break.
std::string Message(const char* key, bool endsWithBreak)
{
    auto rs = [](const char* k) {
        const char* t = GetRs(kPkg, k);
        return std::string(t ? t : "");
    };
    std::string text = rs("SlidingDoor") + "\n" + rs("EmphasisAsterix") + "\n" + rs(key) + "\n" +
                       rs("EmphasisAsterix");
    if (endsWithBreak) text += "\n";
    return text.substr(0, 299);
}

// The sections of a run from its home section: the home section, then those beside it on either
// side that carry a sliding symbol. A closed ring ends at a section already seen.
std::vector<Snapper*> RunFrom(Snapper* home)
{
    std::vector<Snapper*> run;
    if (!home) return run;
    // The home section is taken without asking for a symbol; its neighbours need one.
    run.push_back(home);
    std::set<Snapper*> seen {home};
    // First the side at pi, then the side at 0. The set of seen sections is shared by both walks,
    // so a ring that the first walk has closed is not collected again by the second.
    for (const double first : {kPi, 0.0}) {
        // The walking direction in the drawing, fixed from the home section's rotation and kept
        // for the whole side.
        const double base = GetObjBaseRot(home) + first;
        for (Snapper* t = FindConnectByAngle(home, first, &DravikZgroup::LR2D);
             t && seen.insert(t).second;) {
            // Turns that fixed direction into the neighbour's own angle. If the home section is
            // unrotated, the direction 0 and the neighbour turned by pi/2, this gives -pi/2, which
            // becomes 3 pi/2. The 8 pi is added because fmod keeps the sign of a negative value.
            double a = base - GetObjBaseRot(t);
            if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
            // The first section without a symbol ends this side; what lies beyond it does not
            // belong to the run.
            if (!SymbolOn(t)) break;
            run.push_back(t);
            t = FindConnectByAngle(t, a, &DravikZgroup::LR2D);
        }
    }
    return run;
}

// The index of the first check that a section of the door's run fails, -1 when all pass. The run
// is walked once and each section's line items gathered once for all the checks.
template <size_t N> int FirstFailing(Snapper* door, const RunCheck (&checks)[N])
{
    const DravikLineItemsPass pass;
    const std::vector<Snapper*> run = RunFrom(SlidingDoorHomeSection(door));
    // The checks form the outer loop, so the order of the table decides: an early check that fails
    // in the last section wins over a later one that fails in the first. A door without a home
    // section has an empty run and passes.
    for (size_t i = 0; i < N; ++i)
        for (Snapper* section : run)
            if (!checks[i].test(section)) return static_cast<int>(i);
    return -1;
}

// The first failing check's message, else the door's article text.
template <size_t N> std::string StatusOf(Snapper* door, const RunCheck (&checks)[N])
{
    const int failing = FirstFailing(door, checks);
    if (failing >= 0) return Message(checks[failing].key, checks[failing].breakAtEnd);
    return GetExtraSlidingDoorArticleText(door).substr(0, 299);
}

// The checks for glass and framed doors. The order is the priority of the messages, since just the
// first failure is reported.
const RunCheck kChecks[] = {
    {&IsFreeOfBlockingFronts, "BlockingShelfFront", false},
    {&HasShelvesAtRailLevels, "NotEnoughShelves", false},
    {&IsNotAgainstDeeperSection, "NoSlidingAgainst60", true},
    {&HasValidEndGables, "NoValidEndGable", true},
    {&IsFreeOfLowerRailDrawers, "DrawerOnLowerRail", false},
};
// Pralve doors do not ask for shelves at the rail levels. They test instead for cabinets and other
// parts in the way; two of those checks share one message.
const RunCheck kPralveChecks[] = {
    {&IsFreeOfBlockingFronts, "BlockingShelfFront", false},
    {&IsFreeOfBigCabinetBehindDoor, "BigCabinetBehindDoor", false},
    {&IsFreeOfCabinetOnRail, "CabinetOrDrawerOnRail", false},
    {&IsFreeOfPartOnRail, "CabinetOrDrawerOnRail", false},
    {&IsNotAgainstDeeperSection, "NoSlidingAgainst60", true},
    {&HasValidEndGables, "NoValidEndGable", true},
};

bool Passes(Snapper* door)
{
    // Uses the same tables as the status texts, so the cross on the drawing and the message cannot
    // disagree about a door in the same state.
    return IsExtraSlidingDoorPralve(door) ? FirstFailing(door, kPralveChecks) < 0
                                          : FirstFailing(door, kChecks) < 0;
}

}  // namespace

// Derived classes count as well, so this holds for the variants T2C2 to T2C5, which are defined on
// this class.
int32_t IsExtraSlidingDoorT2C1(const Snapper* obj) { return obj ? DravikQ5IsA(obj, kFramed) : 0; }
int32_t IsExtraSlidingDoorPralve(const Snapper* obj)
{
    return obj ? DravikQ5IsA(obj, "ExtraSlidingDoorPralveC1") : 0;
}

int32_t IsExtraSlidingDoor(const Snapper* obj)
{
    return obj && (DravikQ5IsA(obj, kGlass) || DravikQ5IsA(obj, kFramed) ||
                   IsExtraSlidingDoorPralve(obj))
               ? 1
               : 0;
}

// ---- The checks ----

int32_t HasDepth383(const Snapper* obj)
{
    return std::fabs(Real(obj, &zcs::depth) - 0.383) < kSame;
}

int32_t IsSlidingRailShelf(Snapper* obj)
{
    // These shelves serve at whatever depth they have; the metal and perforated ones below need a
    // depth of 0.383.
    if (IsAnyWireShelf(obj) || IsCompactSeriesClass(obj, "WireFrame", 1) ||
        IsExactlyMetalWhiteShelf(obj))
        return 1;
    return (IsExactlyMetalShelf(obj) || IsExactlyPerfMetalShelf(obj)) && HasDepth383(obj) ? 1 : 0;
}

int32_t IsSlidingDoorCarrier(Snapper* obj)
{
    return (DravikQ5IsStraightShelf(obj) || DravikQ5IsCabinet(obj)) &&
                   GetPropOrNil(obj, &DravikQ5Prop::CanHoldSlidingDoor)
               ? 1
               : 0;
}

int32_t IsFreeOfBlockingFronts(Snapper* section)
{
    Snapper* rail = RailOf(section);
    auto* elev = section ? static_cast<Snapper*>(GetObjPropOrNil(section, &zp::ref)) : nullptr;
    // Without a rail, a 2.5D section or a left line there is nothing to block the door, so the
    // section passes.
    if (!rail || !elev || !FindAttach(elev, &DravikZname::LeftVert)) return 1;
    const double lo = rail->p.y, hi = lo + Real(rail, &zcs::height);
    int32_t free = 1;
    auto notBasic = [](Snapper* o) { return DravikIsNotBasicClass(o); };
    ForEachLineItem(elev, &DravikZname::LeftVert, +notBasic, false, [&](Snapper* e) {
        // Both limits are exclusive, so a front whose position is exactly at an end of the rail
        // set does not block. With the rail at 0.2 and a height of 0.753, positions between 0.2
        // and 0.953 do.
        if (GetPropOrNil(e, &DravikProp::DravikHasFront) && e->p.y > lo && e->p.y < hi) free = 0;
    });
    return free;
}

int32_t HasShelvesAtRailLevels(Snapper* section)
{
    Snapper* rail = RailOf(section);
    // Unlike the other rail checks, this one fails without a rail, because it demands shelves and
    // cannot show that they are there.
    if (!rail) return 0;
    Snapper* carrier = SnapNeighbour(rail, &zn::left);
    // The levels of the two rails in millimetres, one board thickness taken off the height: a set
    // 0.753 high puts the second 732 below the first.
    const int32_t a = AttachLevel(rail, &zn::DrawUp);
    const int32_t c = a + RoundToInt((Real(rail, &zcs::height) - kBoard) * 1000);
    bool foundA = false, foundC = false;
    // A level serves a rail when it is less than 5 mm away. One level counts for one rail at most,
    // the upper one being tried first.
    auto serve = [&](int32_t d) {
        if (std::abs(a - d) < 5)
            foundA = true;
        else if (std::abs(c - d) < 5)
            foundC = true;
    };
    for (Snapper* o :
         carrier ? DravikLineItems(carrier, &DravikZname::LeftVert) : std::vector<Snapper*> {}) {
        if (IsSlidingRailShelf(o)) {
            serve(AttachLevel(o, &zn::DrawCenter));
        } else if (IsSlidingDoorCarrier(o)) {
            const int32_t d = AttachLevel(o, &zn::DrawCenter);
            // A shelf or cabinet of this kind can serve with two edges, its own level and the one
            // its height less a board above it. With a height of 0.371 and a level of 1000 these
            // are 1000 and 650. The overlap flags take away the edge that does not count.
            const int32_t e = RoundToInt((Real(o, &zcs::height) - kBoard) * 1000);
            int32_t spans = 0, startsInside = 0;
            DravikQ5OverlapsOnUpright(o, &spans, &startsInside);
            if (!spans) serve(d);
            if (!startsInside) serve(d - e);
        }
    }
    return foundA && foundC ? 1 : 0;
}

int32_t IsNotAgainstDeeperSection(Snapper* section)
{
    if (!section) return 1;
    const double depth = Real(section, &zcs::depth);
    for (const double angle : {kPi, 0.0}) {
        Snapper* n = FindConnectByAngle(section, angle, &DravikZgroup::LR2D);
        // A neighbour with a symbol belongs to the run and may be deeper. One without a symbol
        // ends the run, and there a greater depth fails the check.
        if (n && !SymbolOn(n) && Real(n, &zcs::depth) - depth >= kSame) return 0;
    }
    return 1;
}

int32_t HasValidEndGables(Snapper* section)
{
    // The result is inverted: standing on a side neighbour is what makes the end gable invalid.
    return DravikQ5StandsOnAnySideNeighbour(section) ? 0 : 1;
}

int32_t IsFreeOfLowerRailDrawers(Snapper* section)
{
    Snapper* rail = RailOf(section);
    Snapper* carrier = rail ? SnapNeighbour(rail, &zn::left) : nullptr;
    if (!carrier) return 1;
    const int32_t a = AttachLevel(rail, &zn::DrawUp);
    const int32_t b = RoundToInt((Real(rail, &zcs::height) - kBoard) * 1000);
    for (Snapper* o : GableParts(carrier)) {
        if (!DravikQ5IsA(o, "DrawerH18")) continue;
        const int32_t c = AttachLevel(o, &zn::DrawCenter);
        const int32_t d = RoundToInt(Real(o, &zcs::height) * 1000);
        // The drawer is in the way from 5 mm above the lower rail to its full height plus 25 mm
        // below it. With a 100, b 732 and a drawer of 180 that is any level from 827 to 1037.
        if (c >= a + b - 5 && !(a + b + d + 25 < c)) return 0;
    }
    return 1;
}

namespace {

// The rail heights of the section's rail set in mm (its bottom and top) and the parts on the left
// gable of the 2.5D section it hangs on; false without them.
bool RailBand(Snapper* section, int32_t* a, int32_t* top, std::vector<Snapper*>* parts)
{
    Snapper* rail = RailOf(section);
    Snapper* carrier = rail ? SnapNeighbour(rail, &zn::left) : nullptr;
    // The outputs are written only when true is returned. The callers treat false as nothing to
    // check and let the section pass.
    if (!carrier || !FindAttach(carrier, &DravikZname::LeftVert)) return false;
    *a = AttachLevel(rail, &zn::DrawUp);
    *top = *a + RoundToInt((Real(rail, &zcs::height) - kBoard) * 1000);
    *parts = GableParts(carrier);
    return true;
}

// The distance between the two edge levels of a part, its height less one board: 0.371 gives 350,
// and a plain board of 0.021 gives 0.
int32_t PartHeight(const Snapper* o) { return RoundToInt((Real(o, &zcs::height) - kBoard) * 1000); }

// Matches exact classes; a class derived from one of the names does not count.
bool IsExactlyAny(const Snapper* o, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (DravikQ5IsExactly(o, n)) return true;
    return false;
}

bool IsPralveCabinet(const Snapper* o)
{
    return IsExactlyAny(
        o, {"ChestPralveDrawers", "ChestPralveW85Drawers", "ECabinetPralve", "ECabinetDDPralve"});
}

bool IsBigCabinet(const Snapper* o)
{
    const bool carbon = IsExactlyAny(o, {"ChestExtCarbonDrawers", "ChestExtW85CarbonDrawers",
                                         "ECabinetCarbon", "ECabinetDDCarbon"});
    if (carbon) return true;
    // The Pralve cabinets are excluded before the tests below, which also accept derived classes,
    // so a Pralve cabinet descending from a glass one is not taken for a big cabinet.
    if (IsPralveCabinet(o)) return false;
    return DravikQ5IsA(o, "ChestExtGlassDrawers") || DravikQ5IsA(o, "ECabinetGlass");
}

}  // namespace

int32_t IsFreeOfBigCabinetBehindDoor(Snapper* section)
{
    int32_t a = 0, top = 0;
    std::vector<Snapper*> parts;
    if (!RailBand(section, &a, &top, &parts)) return 1;
    for (Snapper* o : parts) {
        if (!IsBigCabinet(o)) continue;
        const int32_t c = AttachLevel(o, &zn::DrawCenter);
        // A cabinet reaches from its level c up to c less its height, so this finds overlap with
        // the space between the rails, 5 mm of margin included. With a 100, top 832 and a height
        // of 350, levels from 95 to 1187 fail.
        if (a - 5 <= c && c <= top + PartHeight(o) + 5) return 0;
    }
    return 1;
}

int32_t IsFreeOfCabinetOnRail(Snapper* section)
{
    int32_t a = 0, top = 0;
    std::vector<Snapper*> parts;
    if (!RailBand(section, &a, &top, &parts)) return 1;
    for (Snapper* o : parts) {
        if (!IsPralveCabinet(o) && !DravikQ5IsA(o, "DrawerH18") && !DravikQ5IsA(o, "WireBasket"))
            continue;
        const int32_t c = AttachLevel(o, &zn::DrawCenter), d = PartHeight(o);
        // Only the two rails matter here, not the space between them. A part that touches a rail
        // with its edge already fails: with a 100 and d 350 the levels 95 to 455 are taken.
        if ((a - 5 <= c && c <= a + d + 5) || (top - 5 <= c && c <= top + d + 5)) return 0;
    }
    return 1;
}

int32_t IsFreeOfPartOnRail(Snapper* section)
{
    int32_t a = 0, top = 0;
    std::vector<Snapper*> parts;
    if (!RailBand(section, &a, &top, &parts)) return 1;
    for (Snapper* o : parts) {
        // A part without this attach point has no level to compare, and AttachLevel would return
        // its substitute for a missing one.
        if (!FindAttach(o, &zn::DrawCenter)) continue;
        const int32_t c = AttachLevel(o, &zn::DrawCenter), d = PartHeight(o);
        // The tolerance works the other way round than in IsFreeOfCabinetOnRail: a part must cross
        // the rail by at least 5 mm to fail. With a 100 and d 350 that is 105 to 445. A plain
        // board has d 0, so the range is empty and a shelf at the rail passes.
        if ((a + 5 <= c && c <= a + d - 5) || (top + 5 <= c && c <= top + d - 5)) return 0;
    }
    return 1;
}

Snapper* SlidingDoorHomeSection(Snapper* door)
{
    // The way from the door to its plan section: the rail at its centre snap, the symbol in the
    // rail's ref0, then the section at the symbol's Sliding snap.
    Snapper* rail = SnapNeighbour(door, &zn::center);
    auto* symbol = rail ? static_cast<Snapper*>(GetObjPropOrNil(rail, &zp::ref0)) : nullptr;
    return SnapNeighbour(symbol, &DravikZname::Sliding);
}

int32_t CheckSlidingRun(Snapper* home, SlidingRunTest test)
{
    // A door that hangs on no rail has no home section and counts as valid.
    if (!home || !test) return 1;
    const DravikLineItemsPass pass;
    for (Snapper* section : RunFrom(home))
        if (!test(section)) return 0;
    return 1;
}

int32_t CheckSlidingDoorShelves(Snapper* door)
{
    // Held across both walks below, each of which opens a pass of its own.
    const DravikLineItemsPass pass;
    Snapper* home = SlidingDoorHomeSection(door);
    return CheckSlidingRun(home, &IsFreeOfBlockingFronts) &&
                   CheckSlidingRun(home, &HasShelvesAtRailLevels)
               ? 1
               : 0;
}

int32_t CheckSlidingDoorSections(Snapper* door)
{
    const DravikLineItemsPass pass;
    Snapper* home = SlidingDoorHomeSection(door);
    return CheckSlidingRun(home, &IsNotAgainstDeeperSection) &&
                   CheckSlidingRun(home, &HasValidEndGables) &&
                   CheckSlidingRun(home, &IsFreeOfLowerRailDrawers)
               ? 1
               : 0;
}

std::string ExtraSlidingDoorStatus(Snapper* door) { return StatusOf(door, kChecks); }

std::string PralveDoorStatus(Snapper* door) { return StatusOf(door, kPralveChecks); }

int32_t IsPralveDoorPlacementValid(Snapper* door)
{
    return FirstFailing(door, kPralveChecks) < 0 ? 1 : 0;
}

std::string GetExtraSlidingDoorArticleText(Snapper* door)
{
    Snapper* rail = SnapNeighbour(door, &zn::center);
    auto* symbol = rail ? static_cast<Snapper*>(GetObjPropOrNil(rail, &zp::ref0)) : nullptr;
    // The article comes from the symbol's own parts list, not from the door. Without that slot the
    // text is empty.
    auto parts = ObjSlot<void (*)(Snapper*, ItemList*)>(symbol, kStdGetParts);
    if (!parts) return "";
    std::string text;
    ItemList* list = NewItemList(8);
    parts(symbol, list);
    auto str = [](const Item* item, EnumSym symbol) {
        const auto* t = reinterpret_cast<const char*>(GetPropOrNil(item, symbol));
        return std::string(t ? t : "");
    };
    const HashTable* items = list->items;
    // The mask is the highest bucket index, hence the inclusive limit. If several items carry the
    // extra code, the last one met in table order gives the text.
    for (int b = 0; items && b <= items->mask; ++b)
        for (auto* e = static_cast<StrHashEntry*>(items->buckets[b]); e; e = e->next) {
            auto* item = reinterpret_cast<Item*>(e->value);
            if (str(item, &cCurPkgSym::itemExtraCode).find("SlidingDoor") == std::string::npos)
                continue;
            text = str(item, &DravikProp::itemArticleNumber) + " " +
                   str(item, &DravikProp::itemDescription);
        }
    // The strings have been copied into text by now, so the list can go.
    DeleteItemList(list);
    // A text that is too long is logged and cut to 299 characters, the same limit that the status
    // messages keep.
    if (text.size() > 299) {
        ZrLogLine(kZrSourceName, __LINE__,
                  ZrFormat("mysprintf: buffer owerwrite, buf[%d] by %d char", 300,
                           static_cast<int>(text.size()) - 299)
                      .c_str());
        text.resize(299);
    }
    return text;
}

// ---- Pictures and snaps ----

void AddSlidingDoorCross(Graph* g, double w, double y, double h, double x)
{
    // The two diagonals of the leaf, which begins one board thickness above the rail's origin. The
    // caller gives the depth y of the plane in which they lie.
    for (Graph* v :
         {Line(g, DravikQ5Project(x, y, -kBoard), DravikQ5Project(x + w, y, h - kBoard)),
          Line(g, DravikQ5Project(x, y, h - kBoard), DravikQ5Project(x + w, y, -kBoard))}) {
        SetGraphLineType(v, 3);
        SetGraphLineColorIndex(v, 4);
    }
}

Graph* BuildExtraSlidingDoorGraph(Snapper* obj, double w, double d, double h, double x, rgb leaf)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildSlidingDoorLeaf25D(w, d, h, x, LeafType(obj), leaf));
    AppendGraph(g, BuildSlidingWheels25D(w, d, h, x));
    // Without an object there are no sections to check, so the class picture gets no cross.
    if (obj && !Passes(obj)) AddSlidingDoorCross(g, w, 0, h, x);
    return g;
}

Graph* BuildExtraSlidingDoorT2Graph(Snapper* obj, double w, double d, double h, double x,
                                    rgb infill, rgb frame)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildFramedDoorFront(w, d, h, x, Filling(obj), infill, frame));
    AppendGraph(g, BuildSlidingWheels25D(w, d, h, x));
    if (obj && !Passes(obj)) AddSlidingDoorCross(g, w, d, h, x);
    return g;
}

Graph* BuildFramedDoorFront(double w, double d, double h, double x, int32_t filling, rgb infill,
                            rgb frame)
{
    // The width of the frame on each side, so a door 0.46 wide has an infill 0.396 wide.
    constexpr double f = 0.032;
    Graph* g = NewGraph();
    Graph* faces = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(faces, {kQ5Top, x, 0, -kBoard, w, d}, &frame);
    DravikQ5AddProjectedFace(faces, {kQ5Front, x, d, -kBoard, w, h}, &frame);
    DravikQ5AddProjectedFace(faces, {kQ5Side, x, 0, -kBoard, h, d}, &frame);
    const double top = -kBoard, bottom = h - kBoard;
    const struct {
        double x0, z0, x1, z1;
    } mitres[] = {{x, top, x + f, top + f},
                  {x + w, top, x + w - f, top + f},
                  {x, bottom, x + f, bottom - f},
                  {x + w, bottom, x + w - f, bottom - f}};
    // Short diagonals from the outer corners to those of the infill, drawn as the mitred joints of
    // the frame.
    for (const auto& m : mitres)
        Line(g, DravikQ5Project(m.x0, d, m.z0), DravikQ5Project(m.x1, d, m.z1));
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    SetGraphFillColor(path, infill);
    // The corners go round the opening in order; top + h - f is the same height as bottom - f
    // above.
    const PointValue corners[] = {
        DravikQ5Project(x + f, d, top + f), DravikQ5Project(x + f, d, top + h - f),
        DravikQ5Project(x + w - f, d, top + h - f), DravikQ5Project(x + w - f, d, top + f)};
    GPathMoveTo(path, corners[0]);
    for (int32_t i = 1; i < 4; ++i) GPathLineTo(path, corners[i]);
    EndGPath(path, 1);
    // Filling 2 gets the glass marks. The second one is left out on doors lower than 0.4.
    if (filling == 2) {
        const int32_t mark = GetContrastColorIndex(infill);
        AppendGraph(g, BuildGlassMark25D(x + w / 4, d, h / 8, mark));
        if (h - 0.4 >= kSame)
            AppendGraph(g, BuildGlassMark25D(x + w / 2 + 0.1, d, 7 * h / 8 - 0.1, mark));
    }
    return g;
}

Graph* BuildExtraSlidingDoorPralveGraph(Snapper* obj, double w, double d, double h, double x,
                                        rgb glass)
{
    // The leaf begins 0.065 above the origin and is 0.044 higher than h, so its lower edge comes
    // to h - 0.021, level with that of the framed door.
    constexpr double y0 = 0.016, z0 = -0.065;
    Graph* g = NewGraph();
    Graph* leaf = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(leaf, {kQ5Top, x, y0, z0, w, d}, &glass);
    DravikQ5AddProjectedFace(leaf, {kQ5Front, x, y0 + d, z0, w, h + 0.044}, &glass);
    DravikQ5AddProjectedFace(leaf, {kQ5Side, x, y0, z0, h + 0.044, d}, &glass);
    const int32_t mark = GetContrastColorIndex(glass);
    AppendGraph(g, BuildGlassMark25D(w / 6 + x, y0, h / 10, mark));
    AppendGraph(g, BuildGlassMark25D(4 * w / 6 + x, y0, 8 * h / 10, mark));
    // The wheels at the leaf's front, 0.065 from its left end and 0.055 from its right.
    Graph* wheels = AddSubGraphScaled(g, x, 0, 0, 1, &gd::None);
    // For a width of 0.46 the wheels stand at 0.065 and 0.405. The sliding offset is already in
    // the group that holds them.
    for (const double cx : {0.065, w - 0.055}) {
        const PointValue at = DravikQ5Project(cx, d + y0, 0);
        AppendGraph(AddSubGraphScaled(wheels, at.x, at.y, 0, 1, &gd::None),
                    BuildSlidingWheel25D(0.055));
    }
    if (obj && !Passes(obj)) AddSlidingDoorCross(g, w, d + y0, h, x);
    return g;
}

Snap* MakeExtraSlidingDoorPralveSnaps(Snap* list, Snapper*, double w, double d, double h, double x)
{
    return DoorSnaps(list, w, d, h, x, SlidingFreeAccSnapHeight(h),
                     &DravikSnap::ExtraSlidingDoorPralve);
}

double ExtraSlidingDoorHookZ(double height, int32_t framed)
{
    // Framed doors hook on at a different height from the others, so the flag has to match the
    // build that Reshape has chosen.
    return framed ? SlidingDoorSnapHeight(height) : SlidingFreeAccSnapHeight(height);
}

Snap* MakeExtraSlidingDoorSnaps(Snap* list, Snapper*, double w, double d, double h, double x)
{
    return DoorSnaps(list, w, d, h, x, ExtraSlidingDoorHookZ(h, 0));
}

Snap* MakeExtraSlidingDoorT2Snaps(Snap* list, Snapper*, double w, double d, double h, double x)
{
    return DoorSnaps(list, w, d, h, x, ExtraSlidingDoorHookZ(h, 1));
}

SnapperClass* SelectExtraSlidingDoor(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kGlass, 5, a, b);
}

SnapperClass* SelectExtraSlidingDoorC2(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "ExtraSlidingDoorC2", 5, a, b);
}

void InitExtraSlidingDoorClass() { Define({kGlass, nullptr, 0.005, "MilkGlass", 1, 0, false}); }
void InitExtraSlidingDoorC2Class()
{
    Define({"ExtraSlidingDoorC2", kGlass, 0, "BlackGlass", 0, 0, false});
}
void InitExtraSlidingDoorT2C1Class() { Define({kFramed, nullptr, 0.016, "MilkGlass", 2, 2, true}); }
void InitExtraSlidingDoorT2C2Class()
{
    // Depth and type are 0 and thus inherited from the framed base; the filling 3 is its own, so
    // the glass marks of filling 2 are not drawn.
    Define({"ExtraSlidingDoorT2C2", kFramed, 0, "Chrome", 0, 3, true});
}
void InitExtraSlidingDoorT2C3Class()
{
    Define({"ExtraSlidingDoorT2C3", kFramed, 0, "OakVeneer", 0, 1, true});
}
void InitExtraSlidingDoorT2C4Class()
{
    Define({"ExtraSlidingDoorT2C4", kFramed, 0, "BeechVeneer", 0, 1, true});
}
void InitExtraSlidingDoorPralveC1Class()
{
    DoorKind kind {"ExtraSlidingDoorPralveC1", nullptr, 0.005, "MilkGlass", 1, 0, false};
    // Set apart from the list above because the flag is the last member and has a default.
    kind.pralve = true;
    Define(kind);
}
void InitExtraSlidingDoorPralveC2Class()
{
    DoorKind kind {
        "ExtraSlidingDoorPralveC2", "ExtraSlidingDoorPralveC1", 0, "BlackGlass", 0, 0, false};
    // Repeated although the base has it: Define chooses the class picture and snaps from this
    // record, not from the base class.
    kind.pralve = true;
    Define(kind);
}
void InitExtraSlidingDoorT2C5Class()
{
    Define({"ExtraSlidingDoorT2C5", kFramed, 0, "BlackFoil", 0, 1, true});
}
