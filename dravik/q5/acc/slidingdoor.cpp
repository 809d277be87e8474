// The plan symbol of a 2.5D sliding door.
#include "dravik/q5/acc/slidingdoor.h"

#include <cmath>

#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/slidingdoor25d.h"
#include "dravik/q5/choices.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"

// Draws the plan symbol from the live 2.5D door it is linked to and gives that door's article.
// Reshape and the class setup use the same builders, so a symbol with no door falls back on the
// class width and colour index 30. GetParts turns the door's height, type and width into a key and
// adds nothing when there is no door. InDeadPool removes the symbol's reference and then updates
// the snaps around the door.
ZR_SOURCE_NAME("dravik/q5/acc/slidingdoor");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double kClassWidth = 0.46;

Q5KeyCheck gKey {"dravik/q5/acc/slidingdoor", 200, 0};

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

Graph* Rect(Graph* g, double x, double y, double w, double h, const rgb* fill)
{
    Graph* r = AddGRect(g, x, y, w, h, &gd::None);
    if (fill) SetGraphFillColor(r, *fill);
    return r;
}

Graph* Pair(double w, rgb colour, double x)
{
    // The panels are centred on -w and 0, so at w 0.46 the pair covers -0.69 to 0.23. The marker
    // starts at -w / 2 + x: x 0 puts it over the right panel, x -0.46 over the left one.
    Graph* g = NewGraph();
    for (const double at : {-w, 0.0})
        AppendGraph(AddSubGraphScaled(g, at, 0, 0, 1, &gd::None),
                    BuildSlidingPanelGraph(w, colour));
    // 0.025 is the middle of the panel's board, which runs from 0.015 to 0.035.
    Graph* marker = AddSubGraphScaled(g, -w / 2 + x, 0.025, 0, 1, &gd::None);
    SetGraphLineType(Rect(marker, 0, -0.0025, w, 0.005, nullptr), 2);
    Rect(marker, 0, -0.012, 0.05, 0.024, &colour);
    Rect(marker, w - 0.05, -0.012, 0.05, 0.024, &colour);
    return g;
}

// A symbol without its door draws, and snaps, as the class does.
void Reshape(Snapper* obj)
{
    Snapper* door = SlidingDoorOf(obj);
    const double w = door ? GetRealPropOrZero(door, &zcs::width) : kClassWidth;
    const rgb colour = door ? DravikQ5ColourRgb(door, &DravikProp::FrameColor) : GetIndexColor(30);
    PutObjGraphs(obj, BuildSlidingDoorGraph(obj, w, colour),
                 BuildSlidingDoorGraph2(obj, w, colour));
    MakeSlidingDoorSnaps(GetObjSnaps(obj), obj, w);
    MakeSlidingCarryAttach(GetObjAttaches(obj));
    InvalidateBoundBox(obj);
}

void InDeadPool(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdInDeadPool)) parent(obj);
    // The door is looked up before RemoveRef, so the update below still has it whatever the
    // removal does to the link.
    Snapper* door = SlidingDoorOf(obj);
    RemoveRef("DravikMain", "Q5Sliding", obj);
    if (door) UpdateNeighborSnapPos(door);
}

void GetParts(Snapper* obj, ItemList* list)
{
    zprintf(" <<< getParts in slidingdoor >>>\n");
    Snapper* door = SlidingDoorOf(obj);
    if (!door) return;
    char key[200];
    SlidingDoorKey(door, key, sizeof key);
    DravikQ5AccArticle(obj, obj, key, list);
}

}  // namespace

Snapper* SlidingDoorOf(const Snapper* symbol)
{
    auto* door = symbol ? reinterpret_cast<Snapper*>(GetPropOrNil(symbol, &DravikProp::Sliding25d))
                        : nullptr;
    // The alive test stands before the class test, so the class of a dead door is not asked for.
    return door && IsFullyAlive(door) && IsSlidingDoor25D(door) ? door : nullptr;
}

int32_t SlidingDoorKey(const Snapper* door, char* key, int32_t size)
{
    const double h = GetRealPropOrZero(door, &zcs::height),
                 w = GetRealPropOrZero(door, &zcs::width);
    // Only 2.034 gives 203; another height, such as the low door's 1.119, gives 111.
    const int32_t height = std::fabs(h - 2.034) < 1e-10 ? 203 : 111;
    // The key record is shared by the calls, so it takes the size of this caller's buffer each
    // time.
    gKey.size = size;
    if (GetPropOrNil(door, &DravikProp::SlidingDoorType) == 1)
        return DravikQ5AccKey(&gKey, key, "Q5 SlidingDoorH%d", height);
    return DravikQ5AccKey(&gKey, key, "Q5 FrameSlidingDoorH%dW%d", height, DravikQ5Cm(w));
}

Graph* BuildSlidingPanelGraph(double w, rgb colour)
{
    // The two feet sit 0.00525 inside the board's ends: at w 0.46 the board runs from -0.23 to
    // 0.23 and the feet's outer edges are at -0.22475 and 0.22475.
    Graph* g = NewGraph();
    Rect(g, -(w - 0.0105) / 2, 0, 0.015, 0.015, &colour);
    Rect(g, (w - 0.0105) / 2 - 0.015, 0, 0.015, 0.015, &colour);
    Rect(g, -w / 2, 0.015, w, 0.02, &colour);
    return g;
}

Graph* BuildSlidingDoorGraph(Snapper* obj, double w, rgb colour)
{
    Snapper* door = SlidingDoorOf(obj);
    return Pair(w, colour, door ? GetRealPropOrZero(door, &DravikProp::SlidingDoorX) : 0);
}

// The second picture keeps the marker at 0 and does not follow the leaf.
Graph* BuildSlidingDoorGraph2(Snapper*, double w, rgb colour) { return Pair(w, colour, 0); }

Snap* MakeSlidingDoorSnaps(Snap* list, Snapper*, double w)
{
    if (list) BeginSnapReshape(list);
    auto* basic = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    // The right snap heads the chain, so it is what a caller without a list gets back. The left
    // one stands a leaf width away at -w.
    Snap* right =
        NewSnapXY(kPkg, basic, nullptr, 0, 0, 3 * kPi / 2, &DravikSnap::Q5SlidingDoor, &zn::right);
    PutSnapZGroup(right, &zg::right);
    Snap* left =
        NewSnapXY(kPkg, basic, right, -w, 0, 3 * kPi / 2, &DravikSnap::Q5SlidingDoor, &zn::left);
    PutSnapZGroup(left, &zg::left);
    return list ? list : right;
}

Attach* MakeSlidingCarryAttach(Attach* list)
{
    if (list) BeginAttachReshape(list);
    Attach* a = AttachPointXY(nullptr, &zn::DrawCenter, 0, 0, &zt::Draw);
    PutAttachZGroup(a, &zg::DrawCenter);
    PutAttachCarry(a);
    if (list) EndAttachReshape();
    return list ? list : a;
}

void EnterSlidingSymbol(Snapper* obj, PointValue p)
{
    DravikQ5PutStdColor(obj, &DravikProp::DravikColor, "Chrome");
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // The reshape comes last, so the pictures show what the parent's enter left behind.
    ReshapeObj(obj);
}

void InitSlidingDoorClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("SlidingDoor", "ZR", "LonelyRemoveClass");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &EnterSlidingSymbol);
    SetStdSlot(klass, kStdInDeadPool, &InDeadPool);
    SetStdSlot(klass, kStdGetParts, &GetParts);
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, BuildSlidingDoorGraph(nullptr, kClassWidth, colour),
                   BuildSlidingDoorGraph2(nullptr, kClassWidth, colour));
    PutClassSnaps(klass, MakeSlidingDoorSnaps(nullptr, nullptr, kClassWidth), 0.9,
                  MakeSlidingCarryAttach(nullptr));
}
