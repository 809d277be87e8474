// The plan symbols of the sliding rail sets.
#include "dravik/q5/acc/slidingacc.h"

#include <cmath>
#include <cstring>

#include "dravik/main/article.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/extraslidingdoor.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/slidingdoor.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"

// Draws, joins and lists the plan symbol of a rail set, with a second class for the Pralve frame
// that takes the first as its parent and replaces just the parts list. Every shape is built from
// the symbol's width. The symbol reaches its rail set through its ref property and the door
// through the rail set's centre attach, and the article list is made by walking that path. The
// parent class is looked up by name, so SlidingAcc has to be defined before SlidingAccPralve.
ZR_SOURCE_NAME("dravik/q5/acc/slidingacc");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double kClassWidth = 0.46;

Q5KeyCheck gKey {"dravik/q5/acc/slidingacc", 200, 0};

// Asks LonelyRemoveClass by name and not the object's own class: for a SlidingAccPralve object the
// class above it holds these same handlers, and the call would come back to them.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

// The graphs are built anew, while the snap and the attach are handed their present lists and
// reshaped in place.
void Reshape(Snapper* obj)
{
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::DravikColor);
    const double w = GetRealPropOrZero(obj, &zcs::width);
    PutObjGraphs(obj, BuildSlidingAccGraph(obj, w, colour), BuildSlidingAccGraph(obj, w, colour));
    MakeSlidingAccSnap(GetObjSnaps(obj));
    MakeSlidingCarryAttach(GetObjAttaches(obj));
    InvalidateBoundBox(obj);
}

// A refused wall end answers 0 before the parent can join anything; without a placement the parent
// decides alone.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    if (line && DravikQ5IsWallRefused(DravikGetRef0(line->obj), line, 0)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// The rail set is found through Sliding25d here, not through the ref. It may be gone already, so
// it is updated just when fully alive.
void InDeadPool(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdInDeadPool)) parent(obj);
    auto* rail = reinterpret_cast<Snapper*>(GetPropOrNil(obj, &DravikProp::Sliding25d));
    if (rail && IsFullyAlive(rail)) UpdateNeighborSnapPos(rail);
    RemoveRef("DravikMain", "Q5Sliding", obj);
}

// The rail and the door on it. The door's rails are the rail set's own: listed once, with the
// rail set, so that taking them off again for the door cannot leave the sold rail at -1. The
// Pralve line names every door by its class.
void Parts(Snapper* obj, ItemList* list, const char* railFormat, bool byClass)
{
    char key[200];
    gKey.size = sizeof key;
    // A width of 0.46 gives 46 and so the key "Q5 SlidingAcc46".
    DravikQ5AccKey(&gKey, key, railFormat, DravikQ5Cm(GetRealPropOrZero(obj, &zcs::width)));
    DravikQ5AccArticle(obj, obj, key, list);
    Snapper* door = SlidingAccDoorOf(obj);
    if (!door) return;
    const int32_t height = SlidingAccHeightCode(GetRealPropOrZero(door, &zcs::height));
    const int32_t width = DravikQ5Cm(GetRealPropOrZero(door, &zcs::width));
    // Doors keyed by class carry the height alone; the others need both sizes: 2.034 high and 0.46
    // wide gives "Q5 FrameSlidingDoorH208W46".
    if (byClass || IsExtraSlidingDoorT2C1(door) ||
        GetPropOrNil(door, &DravikProp::SlidingDoorType) == 1)
        DravikQ5AccKey(&gKey, key, "Q5 %sH%d", ObjClass(door)->name, height);
    else
        DravikQ5AccKey(&gKey, key, "Q5 FrameSlidingDoorH%dW%d", height, width);
    DravikLookupItemArticleCoded(obj, key, 1, list, "SlidingDoor");
}

void GetParts(Snapper* obj, ItemList* list) { Parts(obj, list, "Q5 SlidingAcc%d", false); }

void GetPralveParts(Snapper* obj, ItemList* list)
{
    Parts(obj, list, "Q5 SlidingAccPralve%d", true);
}

void PutShapes(SnapperClass* klass)
{
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, BuildSlidingAccGraph(nullptr, kClassWidth, colour),
                   BuildSlidingAccGraph(nullptr, kClassWidth, colour));
    PutClassSnaps(klass, MakeSlidingAccSnap(nullptr), 0.9, MakeSlidingCarryAttach(nullptr));
    PutRealProp(klass, &zcs::width, kClassWidth);
}

}  // namespace

Snapper* SlidingAccRailOf(const Snapper* symbol)
{
    // Callers get null for a missing ref as well as for a rail set that is no longer fully alive,
    // so one null test is enough for them.
    if (!symbol || !HasProp(symbol, &zp::ref)) return nullptr;
    auto* rail = static_cast<Snapper*>(GetObjPropOrNil(symbol, &zp::ref));
    return rail && IsFullyAlive(rail) ? rail : nullptr;
}

Snapper* SlidingAccDoorOf(const Snapper* symbol)
{
    Snapper* rail = SlidingAccRailOf(symbol);
    return rail && FindAttach(rail, &zn::center) ? GetAttachNameConnect(rail, &zn::center)
                                                 : nullptr;
}

// Heights are compared within 1e-10: 2.034 gives 208, 1.119 gives 117, and whatever else comes in,
// zero included, gives 80.
int32_t SlidingAccHeightCode(double h)
{
    if (std::fabs(h - 2.034) < 1e-10) return 208;
    return std::fabs(h - 1.119) < 1e-10 ? 117 : 80;
}

Graph* BuildSlidingAccGraph(Snapper*, double w, rgb colour)
{
    return BuildSlidingPanelGraph(w, colour);
}

Snap* MakeSlidingAccSnap(Snap* list)
{
    // With a list the new snap goes into the open reshape and the list is answered; with null the
    // new snap itself is.
    if (list) BeginSnapReshape(list);
    auto* basic = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnapXY(kPkg, basic, nullptr, 0, 0, 3 * kPi / 2, &DravikSnap::Q5SlidingDoor,
                        &DravikZname::Sliding);
    return list ? list : s;
}

void InitSlidingAccClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("SlidingAcc", "ZR", "LonelyRemoveClass");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &EnterSlidingSymbol);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdInDeadPool, &InDeadPool);
    SetStdSlot(klass, kStdGetParts, &GetParts);
    PutShapes(klass);
}

void InitSlidingAccPralveClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("SlidingAccPralve", kPkg, "SlidingAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdGetParts, &GetPralveParts);
    // The shapes are put again for this class, at the same default width as its parent's.
    PutShapes(klass);
}
