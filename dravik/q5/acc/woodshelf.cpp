// The wood shelves of the series.
#include "dravik/q5/acc/woodshelf.h"

#include <cstring>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/gablefamily.h"
#include "dravik/q5/acc/metalshelf.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Hangs, draws and lists a wood shelf whose shape follows from its width, depth and height
// properties. DefineWoodShelfClass fills the slots of a class built on StraighShelfClass, and
// DefineFinish derives the other finishes from it, so WoodShelf has to be defined first. When a
// shelf enters, the depth chosen on its toolbox page is turned into properties, the base class has
// its turn, and a reshape then rebuilds graphs, snaps and attaches. The snaps and attaches come
// from helpers outside this code that are given the shelf's sizes.
ZR_SOURCE_NAME("dravik/q5/acc/woodshelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "WoodShelf";
constexpr double kPi = 3.141592653589793;
// kBoard is twice kInset: the board starts kInset in and is kBoard shorter than the shelf, leaving
// 0.0105 free at either end. A shelf 1.04 wide has a board 1.019 long, from 0.0105 to 1.0295.
constexpr double kBoard = 0.021, kInset = 0.0105;

// The 200 matches the key buffer in GetRefParts; keep the two equal.
Q5KeyCheck gKey {"dravik/q5/acc/woodshelf", 200, 0};

// Null equals nothing, not even another null, so a missing selection fails each comparison made
// with this.
bool Is(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}

struct Size {
    double w, d, h;
};
Size SizeOf(const Snapper* shelf)
{
    // PutClassShapes builds the class's snaps and attaches without a shelf, and they are laid out
    // on this 0.1 cube.
    if (!shelf) return {0.1, 0.1, 0.1};
    return {Real(shelf, &zcs::width), Real(shelf, &zcs::depth), Real(shelf, &zcs::height)};
}

// The result may be null when nothing is selected; both functions that take it handle that.
const char* DepthSelection(const Snapper* shelf)
{
    return GetToolboxChoiceSelName(DravikQ5SelectingToolbox(shelf), "WireShelfDepthChoice");
}

Graph* ToolboxShape(Snapper* shelf)
{
    // The reshape comes first so that the copied graph shows the current sizes and colour. Scaling
    // is done on the copy, which leaves the shelf's own graph at its size.
    WoodShelfReshape(shelf);
    Graph* copy = CopyGraph(GetObjGraph(shelf));
    PutGraphScale(copy, 2.0);
    return copy;
}

Graph* C4ToolboxShape(Snapper* shelf)
{
    // The colour must be in place before ToolboxShape, whose reshape draws with it.
    DravikQ5SetSindorFrameColor(shelf);
    return ToolboxShape(shelf);
}

void EnterWith(Snapper* shelf, PointValue p, bool sindorColour)
{
    // The product group is set before DravikQ5IsSindor is asked further down; SelectActive keeps
    // the same order.
    DravikQ5SetProductGroup(shelf);
    // The shelf keeps its own copy of the finish it was picked in.
    if (!HasOwnProp(shelf, &DravikProp::FrameColor) && HasProp(shelf, &DravikProp::FrameColor))
        PutStructProp(shelf, &DravikProp::FrameColor,
                      static_cast<intptr_t>(GetPropOrNil(shelf, &DravikProp::FrameColor)));
    // This runs after the copy above, so for C4 the Sindor colour has the last word.
    if (sindorColour) DravikQ5SetSindorFrameColor(shelf);
    const WoodShelfDepth depth = WoodShelfDepthFor(DepthSelection(shelf), DravikQ5IsSindor(shelf));
    // With keep set, the depth stays what it was, which for a new shelf is the class's 0.383.
    // AutoDepth is written in either case. Both are set before the base class's enter, which can
    // then rely on them.
    if (!depth.keep) PutRealProp(shelf, &zcs::depth, depth.depth);
    PutProp(shelf, &DravikProp::AutoDepth, depth.autoDepth);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(shelf, p);
    // Only a shelf that is still fully alive after the base class's enter is reshaped.
    if (IsFullyAlive(shelf)) ReshapeObj(shelf);
}
void Enter(Snapper* shelf, PointValue p) { EnterWith(shelf, p, false); }
void C4Enter(Snapper* shelf, PointValue p) { EnterWith(shelf, p, true); }

int32_t DoSnap(Snapper* shelf, PointValue p, const SnapAngle* placement)
{
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    // Corner sections are turned away before the base class sees the placement. A missing
    // placement or attach is not refused here but left to the base.
    if (owner && DravikQ5IsShelfCorner25D(owner)) {
        DravikQ5Refuse(shelf, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(shelf, p, placement) : 0;
}

// Takes the shelf's own thickness off the base class's value: with -0.4 from the base and a
// thickness of 0.021 the result is -0.421. With no base function it is just -0.021.
double StandOn3Dz(Snapper* shelf, PointValue p)
{
    auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    return (parent ? parent(shelf, p) : 0) - Real(shelf, &zcs::height);
}

int32_t SelectActive(Snapper* shelf, void*)
{
    DravikQ5SetProductGroup(shelf);
    return WoodShelfOffered(DepthSelection(shelf), DravikQ5IsSindor(shelf));
}

void GetRefParts(Snapper* shelf, Snapper* owner, ItemList* list)
{
    char key[200];
    // The key joins class name, width and depth in DravikQ5Cm's units, and the colour word. Since
    // the name is that of the object's own class, each finish looks for its own article, and
    // renaming a class changes its keys.
    DravikQ5AccKey(&gKey, key, "Q5 %s%dx%d%s", ObjClass(shelf)->name,
                   DravikQ5Cm(Real(shelf, &zcs::width)), DravikQ5Cm(Real(shelf, &zcs::depth)),
                   DravikKeyWord(DravikQ5ColourName(shelf, &DravikProp::FrameColor)));
    DravikQ5AccArticle(shelf, owner, key, list);
}

// The board as a plate where the shelf hangs.
intptr_t Get3D(Snapper* shelf, int32_t)
{
    const Size s = SizeOf(shelf);
    // A width of 0.021 or less would leave no board between the two insets. Written as negations,
    // the tests also turn away NaN. A shelf whose left snap is not connected has nowhere to hang
    // and gives no body.
    if (!(s.w > kBoard) || !(s.d > 0) || !(s.h > 0) || !GetSnapNameConnect(shelf, &zn::left))
        return 0;
    double rot = 0;
    // The call also fills rot, which is needed for the body below.
    const Point3Value origin = DravikQ5HungBackOrigin(shelf, &rot);
    const char* finish = DravikQ5ColourName(shelf, &DravikProp::FrameColor);
    return DravikQ5Body3D(
        {{{DravikQ5AxisBlock(kInset, 0, 0, s.w - kBoard, s.d, s.h)}, finish ? finish : "Beech"}},
        origin, rot);
}

void PutClassShapes(SnapperClass* klass)
{
    // Without a shelf the graph is the shared placeholder, built once for each of the two graph
    // arguments.
    PutClassGraphs(klass, MakeWoodShelfGraph(0, nullptr), MakeWoodShelfGraph(0, nullptr));
    PutClassSnaps(klass, MakeWoodShelfSnaps(nullptr, nullptr), 2.0,
                  MakeWoodShelfAttaches(nullptr, nullptr));
}

// A finish: WoodShelf's class with its own default colour.
SnapperClass* DefineFinish(const char* name, const char* colour)
{
    // The variant is derived from WoodShelf, so null is returned if that class is not there yet.
    // Callers that go on to set slots have to test for it.
    if (!GetClass(kPkg, kName)) return nullptr;
    SnapperClass* klass = DravikQ5DefineVariant(name, kName);
    if (!klass) return nullptr;
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, colour);
    PutClassShapes(klass);
    return klass;
}

}  // namespace

WoodShelfDepth WoodShelfDepthFor(const char* selection, int32_t sindor)
{
    // The Sindor test stands first, so the page's selection has no effect on those shelves.
    if (sindor) return {0, 0.52, 0};
    if (!selection || Is(selection, "Auto")) return {1, 0, 1};
    if (Is(selection, "25")) return {0, 0.25, 0};
    // The selection is a round name and the depth the real one: "38" gives 0.383, the same as the
    // class default.
    if (Is(selection, "38")) return {0, 0.383, 0};
    if (Is(selection, "52")) return {0, 0.52, 0};
    // "60" has no test of its own and is served by this line, so an unknown selection also ends up
    // at 0.6.
    return {0, 0.6, 0};
}

int32_t WoodShelfOffered(const char* selection, int32_t sindor)
{
    if (sindor) return 1;
    // Null matches none of the three, so a page without a selection offers the shelf, as it does
    // for "Auto" and "38".
    return Is(selection, "25") || Is(selection, "52") || Is(selection, "60") ? 0 : 1;
}

Graph* DrawWoodShelf25D(double w, double d, double h, rgb colour)
{
    // Declared ahead of the projected drawing and alive until the return, so that it covers the
    // whole of it.
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    Graph* board = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::Shelf);
    AddProjectedBar(board, kInset, 0, 0, w - kBoard, d, h, 4, &colour);
    return g;
}

Graph* MakeWoodShelfGraph(int32_t, Snapper* shelf)
{
    if (!shelf) return MakeGableAccPlaceholder();
    const Size s = SizeOf(shelf);
    Graph* g = NewGraph();
    AppendGraph(g,
                DrawWoodShelf25D(s.w, s.d, s.h, DravikQ5ColourRgb(shelf, &DravikProp::FrameColor)));
    return g;
}

Snap* MakeWoodShelfSnaps(Snap* list, Snapper* shelf)
{
    const Size s = SizeOf(shelf);
    // The layout is shared with the metal shelf; a change in that helper moves the wood shelf's
    // snaps too.
    return MakeMetalShelfSnaps(list, shelf, s.w, s.d, s.h);
}

Attach* MakeWoodShelfAttaches(Attach* list, Snapper* shelf)
{
    const Size s = SizeOf(shelf);
    return MakeShelfBoardAttaches(list, s.w, s.d, s.h, false);
}

// Two outlines of the board 0.021 apart, whatever the shelf's thickness.
Graph* WoodShelfAnimateShape(Snapper* shelf)
{
    const Size s = SizeOf(shelf);
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    // The height of 0 makes each bar a flat outline, and the null colour leaves it unfilled. One
    // lies at 0 and the other at 0.021.
    for (const double z : {0.0, kBoard})
        AddProjectedBar(g, kInset, 0, z, s.w - kBoard, s.d, 0, 4, nullptr);
    return g;
}

// The shelf's present snap and attach lists are handed back in to be reshaped in place. The
// bounding box is invalidated last, once every part has its new size.
void WoodShelfReshape(Snapper* shelf)
{
    PutObjGraphs(shelf, MakeWoodShelfGraph(0, shelf), MakeWoodShelfGraph(0, shelf));
    MakeWoodShelfSnaps(GetObjSnaps(shelf), shelf);
    MakeWoodShelfAttaches(GetObjAttaches(shelf), shelf);
    InvalidateBoundBox(shelf);
}

void DefineWoodShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, kPkg, "StraighShelfClass");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &WoodShelfReshape);
    SetStdSlot(klass, kStdAnimateShape, &WoodShelfAnimateShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdToolboxSelectActive, &SelectActive);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These are the defaults a new shelf starts from. EnterWith may replace the depth on the shelf
    // itself and writes AutoDepth there.
    PutRealProp(klass, &zcs::width, 1.04);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, 0.021);
    PutRealProp(klass, &zcs::UpThick, 0.021);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Beech");
    PutClassShapes(klass);
}

void DefineWoodShelfC2Class() { DefineFinish("WoodShelfC2", "BeechVeneer"); }
void DefineWoodShelfC3Class() { DefineFinish("WoodShelfC3", "OakVeneer"); }
void DefineWoodShelfC5Class() { DefineFinish("WoodShelfC5", "WalnutVeneer"); }
void DefineWoodShelfC6Class() { DefineFinish("WoodShelfC6", "White"); }
void DefineWoodShelfC4Class()
{
    // C4 differs from the other finishes in two slots as well as in colour: both replacements set
    // the Sindor frame colour first and then do what WoodShelf does.
    SnapperClass* klass = DefineFinish("WoodShelfC4", "GreyLaminate");
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &C4Enter);
    SetStdSlot(klass, kStdToolboxShape, &C4ToolboxShape);
}

SnapperClass* DefineWoodShelfSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}
SnapperClass* DefineWoodShelfC2Select(const char* toolboxPkg, int32_t a, int32_t b)
{
    // The name has to be the one DefineWoodShelfC2Class registers; the same pairing holds for the
    // finishes below.
    return DravikQ5SelectAcc(toolboxPkg, "WoodShelfC2", 4, a, b);
}
SnapperClass* DefineWoodShelfC3Select(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "WoodShelfC3", 4, a, b);
}
SnapperClass* DefineWoodShelfC4Select(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "WoodShelfC4", 4, a, b);
}
SnapperClass* DefineWoodShelfC5Select(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "WoodShelfC5", 4, a, b);
}
SnapperClass* DefineWoodShelfC6Select(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "WoodShelfC6", 4, a, b);
}
