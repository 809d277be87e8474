// The wall and square supports of the series.
#include "dravik/q5/support.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/class/snapper/acchooks.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/basic/error.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Defines three support classes that are dragged onto the upright lines of a 2.5D section and take
// a size that suits the bay. On each drag step a DoSnap function checks the carrier, adapts the
// support's width and height, reshapes it, looks for a free place on the line and then attaches
// it, or refuses and returns 0. The wall supports also give the section under them a finer line
// step, remembered in gStepped, which has to be released when the drag leaves that section or
// ends. Graphs, snaps, part lists and 3D bodies are all built from the width and height
// properties.
ZR_SOURCE_NAME("dravik/q5/support");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
constexpr const char kTable[] = "SquareSupportLookupTable";

// One state for each DoSnap function, kept between the steps of a drag. WallSupport2 sets no
// DoSnap of its own and has WallSupport as its parent, so both wall classes work on gWallDrag.
Q5DragState gWallDrag {}, gSquareDrag {};
// The 2.5D section whose lines a wall support switched to the fine step.
Snapper* gStepped = nullptr;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }

// Fetches the slot from Q5SupportClass by name, not from the object's direct parent. The direct
// parent of WallSupport2 and SquareSupport is WallSupport, whose slot is the very function that is
// calling, so going through it would recurse. The result can be null, hence the test at each call.
template <class Fn> Fn Support(int32_t slot) { return ClassSlot<Fn>(kPkg, "Q5SupportClass", slot); }

Snap* MakeSnaps(Snap* list, double w, double h, bool tiskel)
{
    return DravikQ5SupportSnap(list, w, h, tiskel ? &DravikSnap::TiskelShelfLineV : nullptr);
}

// Rebuilds everything that depends on the size from the current properties, so code that changes
// width or height has to reshape afterwards. The two graphs are built separately and share
// nothing. The bounding box is invalidated last, once the new shape is in place.
void ReshapeWall(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), h = Real(obj, &zcs::height);
    PutObjGraphs(obj, WallSupportGraph(w, h), WallSupportGraph(w, h));
    WallSupportSnaps(obj->snap, obj, w, h);
    MakeNoAttaches(obj->attach);
    InvalidateBoundBox(obj);
}

void ReshapeSquare(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), h = Real(obj, &zcs::height);
    PutObjGraphs(obj, SquareSupportGraph(w, h), SquareSupportGraph(w, h));
    SquareSupportSnaps(obj->snap, obj, w, h);
    MakeNoAttaches(obj->attach);
    InvalidateBoundBox(obj);
}

// The toolbox picture is the plate plus one projected line that the graphs set by ReshapeWall do
// not have.
Graph* WallToolboxShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), h = Real(obj, &zcs::height);
    Graph* graph = NewGraph();
    AppendGraph(graph, WallSupportRect(w, h));
    AppendGraph(graph, NewProjectedLineGraph(0, 0, h, 0, 0, 0.65));
    return graph;
}

Graph* SquareToolboxShape(Snapper* obj)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, SquareSupportFrame(Real(obj, &zcs::width), Real(obj, &zcs::height)));
    return graph;
}

// The fine step goes with the support's refusal (neighbour moves kept off until the drag ends),
// its drop, its state change and its exit.
void WallDontSnap(Snapper* obj, PointValue p)
{
    DravikQ5ReleaseSteppedSection(1);
    if (auto parent = Support<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
}
void WallDrop(Snapper* obj, PointValue p)
{
    DravikQ5ReleaseSteppedSection(0);
    if (auto parent = Support<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
}
void WallExit(Snapper* obj, PointValue p)
{
    DravikQ5ReleaseSteppedSection(0);
    if (auto parent = Support<void (*)(Snapper*, PointValue)>(kStdExit)) parent(obj, p);
}
void WallUpdateStateChange(Snapper* obj)
{
    DravikQ5ReleaseSteppedSection(0);
    if (auto parent = Support<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

// The checks the wall and square supports share before their own: a line, the first pass.
bool SecondPass(Snapper* obj, Q5DragState* state, PointValue p, const SnapAngle* placement)
{
    return DravikQ5SecondPassLine(obj, state, p, placement) != nullptr;
}

// Runs its checks before it attaches anything: refused wall, side neighbours, upright line, bay
// width, turn, free place. Each failure refuses the drag and returns 0; success returns what
// SnapToAttach answers.
int32_t WallDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    if (!SecondPass(obj, &gWallDrag, p, placement)) return 0;
    Attach* line = placement->attach;
    Snapper* carrier = line->obj;
    Snapper* main = DravikGetRef0(carrier);
    const PointValue saved = gWallDrag.saved;
    PointValue q = placement->point;
    if (DravikQ5IsWallRefused(main, line, 1)) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // The drag has moved on to another section, so the old one loses its fine step first; at most
    // one section carries the step at a time. The 1 keeps neighbour moves off, as the drag is
    // still running.
    if (gStepped && gStepped != carrier) DravikQ5ReleaseSteppedSection(1);
    const double w = Real(main, &zcs::width);
    // The turn stands last in this chain because it changes the support: when an earlier test
    // fails, the evaluation stops and the sizes stay as they were.
    if (DravikQ5StandsOnAnySideNeighbour(main) || !DravikQ5FindVertLine(carrier, q, nullptr) ||
        !DravikQ5IsSupportWidth(w) || !DravikQ5TurnWallSupport(obj, w)) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // Comes after the turn, so that the search works with the size the support will have in this
    // bay. It may move q along the line, and the attachment below uses that q.
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikQ5IsSupportFilter, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // Reached only when every check has passed, so a refused place never puts the step on. The
    // section is reshaped to make its lines take up the new step, and gStepped records it for
    // DravikQ5ReleaseSteppedSection.
    if (!gStepped && IsFullyAlive(carrier)) {
        gStepped = carrier;
        PutRealProp(carrier, &DravikProp::AttachLineStep, 0.01);
        ReshapeObj(carrier);
    }
    // Replaces the nominal depth of 0.01 from the class with the depth of the plan section.
    PutRealProp(obj, &zcs::depth, Real(main, &zcs::depth));
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// Follows the same course as WallDoSnap, but the size comes from the lookup table instead of a
// turn, and the section's line step is left alone.
int32_t SquareDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    if (!SecondPass(obj, &gSquareDrag, p, placement)) return 0;
    Attach* line = placement->attach;
    Snapper* carrier = line->obj;
    const PointValue saved = gSquareDrag.saved;
    PointValue q = placement->point;
    const double w = Real(DravikGetRef0(carrier), &zcs::width);
    if (!DravikQ5FindVertLine(carrier, q, nullptr) || !DravikQ5IsSupportWidth(w)) {
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    // The table is consulted only when the bay width changes. A new support has the class width
    // 1.04, which is no accepted bay width, so its first bay always goes through here. The reshape
    // must precede the search for a free place, which would otherwise see the old size.
    if (!Same(w, Real(obj, &zcs::width))) {
        if (!SquareSupportPutSize(obj, w)) {
            DravikQ5Refuse(obj, saved);
            return 0;
        }
        DravikQ5ReshapeDragged(obj);
    }
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikQ5IsSupportFilter, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        DravikQ5Refuse(obj, saved);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// The key is fixed for the class, so a support turned to 0.46 by 0.65 is still listed as the same
// article.
void WallParts(Snapper* obj, Snapper* listed, ItemList* list)
{
    DravikQ5AddArticle(obj, listed, "Q5 WallSupport46x66", list);
}
void Wall2Parts(Snapper* obj, Snapper* listed, ItemList* list)
{
    DravikQ5AddArticle(obj, listed, "Q5 WallSupport46x85", list);
}
// The two sides in centimetres, the shorter first.
void SquareParts(Snapper* obj, Snapper* listed, ItemList* list)
{
    const double w = Real(obj, &zcs::width), h = Real(obj, &zcs::height);
    const int32_t a = RoundToInt(w * 100), b = RoundToInt(h * 100);
    char key[kDravikLookupKeySize];
    // Both branches put the shorter side first, so orientation does not matter: 1.04 by 0.65 and
    // 0.65 by 1.04 both give "Q5 SquareSupport65x104". Rounding keeps a product such as 64.999
    // from being cut to 64.
    if (w > h)
        mSafeSPrintfN(key, sizeof key, "Q5 SquareSupport%dx%d", std::min(a, b), std::max(a, b));
    else
        mSafeSPrintfN(key, sizeof key, "Q5 SquareSupport%dx%d", a, b);
    DravikQ5AddArticle(obj, listed, key, list);
}

// A wall support is a flat plate in the plane of the uprights.
intptr_t WallBody3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), h = Real(obj, &zcs::height);
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones; 0 means there is no body.
    if (!(w > 0) || !(h > 0)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    // The height is negative because the body hangs down from its origin, as do the bars of
    // SquareBody3D.
    return DravikQ5Body3D({{{DravikQ5AxisBlock(0, 0, 0, w, 0.01, -h)}, "Chrome"}}, origin, rot);
}

// A square support is its frame and both diagonals as bars; the speed quality leaves the
// diagonals out.
intptr_t SquareBody3D(Snapper* obj, int32_t quality)
{
    const double w = Real(obj, &zcs::width), h = Real(obj, &zcs::height), t = 0.012, d = 0.01;
    if (!(w > 0) || !(h > 0)) return 0;
    std::vector<Q5Block3D> bars = {
        DravikQ5Bar({0, 0, 0}, {w, 0, 0}, t, d), DravikQ5Bar({0, 0, -h}, {w, 0, -h}, t, d),
        DravikQ5Bar({0, 0, 0}, {0, 0, -h}, t, d), DravikQ5Bar({w, 0, 0}, {w, 0, -h}, t, d)};
    if (quality > 0) {
        bars.push_back(DravikQ5Bar({0, 0, 0}, {w, 0, -h}, t, d));
        bars.push_back(DravikQ5Bar({w, 0, 0}, {0, 0, -h}, t, d));
    }
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    return DravikQ5Body3D({{bars, "Chrome"}}, origin, rot);
}

// The parent is found by name through the class registry. The result can be null, and each
// initialiser then returns without setting anything.
SnapperClass* NewSupportClass(const char* name, const char* parent)
{
    SnapperClass* klass = NewSnapperClass(
        kPkg, name, static_cast<SnapperClass*>(GetClass(kPkg, parent)), nullptr, nullptr);
    if (klass) SetClassOwnGraphs(klass);
    return klass;
}

// Called for each of the three classes, so that a derived class replaces the sizes of its parent.
// The down value follows the height: equal to it for the wall supports, 0.1 more for the square
// one.
void PutSizes(SnapperClass* klass, double w, double h, double down)
{
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, 0.01);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, down);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
}

// Applied to WallSupport alone; the two classes derived from it set just the slots in which they
// differ.
void SetWallSlots(SnapperClass* klass)
{
    SetStdSlot(klass, kStdReshape, &ReshapeWall);
    SetStdSlot(klass, kStdToolboxShape, &WallToolboxShape);
    SetStdSlot(klass, kStdDontSnap, &WallDontSnap);
    SetStdSlot(klass, kStdDoSnap, &WallDoSnap);
    SetStdSlot(klass, kStdDrop, &WallDrop);
    SetStdSlot(klass, kStdUpdateStateChange, &WallUpdateStateChange);
    SetStdSlot(klass, kStdExit, &WallExit);
}

}  // namespace

// The rectangle is centred on x and starts at y 0: a width of 0.65 runs from -0.325 to 0.325.
Graph* WallSupportRect(double w, double h)
{
    Graph* graph = NewGraph();
    SetGraphFillColorIndex(AddGRect(graph, -w / 2, 0, w, h, &gd::None), 14);
    return graph;
}

Graph* WallSupportGraph(double w, double h)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, WallSupportRect(w, h));
    return graph;
}

// Draws both diagonals between projected corners, then the outline. For 1.04 by 0.65 the diagonals
// cross between x -0.52 and 0.52 over heights from 0 to 0.65.
Graph* SquareSupportFrame(double w, double h)
{
    Graph* graph = NewGraph();
    const PointValue a = DravikQ5Projected(-w / 2, 0, 0), b = DravikQ5Projected(w / 2, 0, h);
    const PointValue c = DravikQ5Projected(w / 2, 0, 0), d = DravikQ5Projected(-w / 2, 0, h);
    AddGVector(graph, a.x, a.y, b.x, b.y, &gd::None);
    AddGVector(graph, c.x, c.y, d.x, d.y, &gd::None);
    AddGRect(graph, -w / 2, 0, w, h, &gd::None);
    return graph;
}

Graph* SquareSupportGraph(double w, double h)
{
    Graph* graph = NewGraph();
    AppendGraph(graph, SquareSupportFrame(w, h));
    return graph;
}

// The list may be null, as when a class is set up; a reshape passes the object's existing list
// instead.
Snap* WallSupportSnaps(Snap* list, Snapper*, double w, double h)
{
    return MakeSnaps(list, w, h, false);
}

Snap* SquareSupportSnaps(Snap* list, Snapper*, double w, double h)
{
    return MakeSnaps(list, w, h, true);
}

int32_t DravikQ5IsSupportWidth(double w)
{
    return Same(w, 0.46) || Same(w, 0.65) || Same(w, 0.85) ? 1 : 0;
}

int32_t SquareSupportPutSize(Snapper* obj, double w)
{
    const char* holder = FindTablePkg(kPkg, kTable);
    // Nothing has been written at this point, so a missing table leaves the support's size
    // unchanged.
    if (!obj || !holder) return 0;
    int32_t matched = 0;
    for (const std::string& key : DravikSortedTupleKeys(holder, kTable)) {
        // The table holds whole centimetres, so the width is compared as a rounded integer: 0.65
        // matches a row with width 65. A row height of 65 becomes 0.65 with a DownThick of 0.75.
        if (GetTupleINT(holder, kTable, key.c_str(), "width") != RoundToInt(w * 100)) continue;
        const double h = GetTupleINT(holder, kTable, key.c_str(), "height") / 100.0;
        PutRealProp(obj, &zcs::height, h);
        PutRealProp(obj, &zcs::width, w);
        PutRealProp(obj, &zcs::DownThick, h + 0.1);
        matched = 1;
    }
    return matched;
}

int32_t DravikQ5TurnWallSupport(Snapper* obj, double w)
{
    const double width = Real(obj, &zcs::width);
    if (Same(w, width)) return 1;
    // A support of 0.65 by 0.46 entering a 0.46 bay is turned upright, to 0.46 by 0.65. The old
    // width was read before any write, so it is still at hand for the height and DownThick.
    if (Same(w, 0.46)) {
        PutRealProp(obj, &zcs::height, width);
        PutRealProp(obj, &zcs::width, w);
        PutRealProp(obj, &zcs::DownThick, width);
    } else if (Same(width, 0.46)) {
        PutRealProp(obj, &zcs::width, Real(obj, &zcs::height));
        PutRealProp(obj, &zcs::height, 0.46);
        PutRealProp(obj, &zcs::DownThick, 0.46);
    } else {
        // An unturned 0.65 support in a 0.85 bay ends here with its sizes untouched, and
        // WallDoSnap refuses the place.
        return 0;
    }
    DravikQ5ReshapeDragged(obj);
    return 1;
}

// May be called at any time: with no stepped section it just sets the neighbour moves. They are
// switched off first, so that the reshape below runs without them, and get their final state at
// the end.
void DravikQ5ReleaseSteppedSection(int32_t keepOff)
{
    DravikQ5SetRefNeighbourMove(0);
    if (gStepped) {
        Snapper* section = gStepped;
        // Cleared before the reshape, so that a call arriving from inside it finds nothing left to
        // release.
        gStepped = nullptr;
        // The section may have been deleted since the step was put on it; in that case the pointer
        // is just dropped.
        if (IsFullyAlive(section)) {
            RemoveProp(section, &DravikProp::AttachLineStep);
            ReshapeObj(section);
        }
    }
    DravikQ5SetRefNeighbourMove(keepOff ? 0 : 1);
}

void InitWallSupportClass()
{
    SnapperClass* klass = NewSupportClass("WallSupport", "Q5SupportClass");
    if (!klass) return;
    SetWallSlots(klass);
    SetStdSlot(klass, kSlotGet3D, &WallBody3D);
    SetStdSlot(klass, kSlotGetRefParts, &WallParts);
    // The same size is given to the properties, the graphs and the snaps. Nothing derives one from
    // another here, so a change has to be made in all three places.
    PutSizes(klass, 0.65, 0.46, 0.46);
    PutClassGraphs(klass, WallSupportGraph(0.65, 0.46), WallSupportGraph(0.65, 0.46));
    PutClassSnaps(klass, WallSupportSnaps(nullptr, nullptr, 0.65, 0.46), 2.0, MakeNoAttaches());
    DravikQ5KeepDragState(&gWallDrag);
}

void InitWallSupport2Class()
{
    // Takes the drag slots, reshape and 3D body from WallSupport, whose functions read the size
    // from the object, so just the size and the article differ.
    SnapperClass* klass = NewSupportClass("WallSupport2", "WallSupport");
    if (!klass) return;
    SetStdSlot(klass, kStdToolboxShape, &WallToolboxShape);
    SetStdSlot(klass, kSlotGetRefParts, &Wall2Parts);
    PutSizes(klass, 0.85, 0.46, 0.46);
    PutClassGraphs(klass, WallSupportGraph(0.85, 0.46), WallSupportGraph(0.85, 0.46));
    PutClassSnaps(klass, WallSupportSnaps(nullptr, nullptr, 0.85, 0.46), 2.0, MakeNoAttaches());
}

void InitSquareSupportClass()
{
    // Having WallSupport as parent also brings its drop, exit and state change slots; these do no
    // harm to a square drag, which never sets gStepped itself.
    SnapperClass* klass = NewSupportClass("SquareSupport", "WallSupport");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &ReshapeSquare);
    SetStdSlot(klass, kStdToolboxShape, &SquareToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &SquareDoSnap);
    SetStdSlot(klass, kSlotGet3D, &SquareBody3D);
    SetStdSlot(klass, kSlotGetRefParts, &SquareParts);
    // The 0.75 is the height 0.65 plus 0.1, the same rule that SquareSupportPutSize applies to a
    // table row.
    PutSizes(klass, 1.04, 0.65, 0.75);
    PutClassGraphs(klass, SquareSupportGraph(1.04, 0.65), SquareSupportGraph(1.04, 0.65));
    PutClassSnaps(klass, SquareSupportSnaps(nullptr, nullptr, 1.04, 0.65), 2.0, MakeNoAttaches());
    DravikQ5KeepDragState(&gSquareDrag);
}
