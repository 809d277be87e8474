// The IsometricView marker.
#include "std/common/t3d/camera/isoview.h"

#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Builds the marker's drawing, outline and four stretch handles from a width and a depth.
// InitIsometricViewClass calls the builders once with 2.0 by 0.5 for the class, and Reshape calls
// them again with the marker's own properties, so a change to a builder affects both. State
// changes go on to the parent class.
constexpr double kPi = 3.141592653589793;

// Looks the slot up in the parent class at the time of the call; the result can be null and has to
// be tested.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }

// A negative lineType leaves the line type as AddGVector made it, which the arrow heads use.
Graph* Line(Graph* graph, double x0, double y0, double x1, double y1, int lineType)
{
    Graph* v = AddGVector(graph, x0, y0, x1, y1, &gd::None);
    if (lineType >= 0) SetGraphLineType(v, lineType);
    SetGraphLineWidth(v, 18);
    return v;
}

void Reshape(Snapper* marker)
{
    const double w = GetRealPropOrZero(marker, &zcs::width);
    const double d = GetRealPropOrZero(marker, &zcs::depth);
    PutObjGraphs(marker, IsometricViewGraph(w, d), IsometricViewOutline(w, d));
    // The result is not needed: given an existing list, the builder reshapes that list and returns
    // it.
    IsometricViewSnaps(marker->snap, w, d);
    if (marker->attach) {
        BeginAttachReshape(marker->attach);
        EndAttachReshape();
    }
    // The box kept for the old width and depth no longer fits the new graphs.
    InvalidateBoundBox(marker);
}

void StateChanged(Snapper* marker)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(marker);
}

// Removed at once, as one step the user can take back.
void Click2(Snapper* marker, PointValue)
{
    // The deletion is recorded and the 3D view told while the marker is still in place; only then
    // does it go to the deadpool. EndUndoStep comes last so that all of it falls into one step.
    UndoDeleteObj(marker);
    Invalidate3DObj(marker);
    PutInDeadpool(marker, 1);
    EndUndoStep();
}

}  // namespace

Graph* IsometricViewGraph(double w, double d)
{
    Graph* graph = NewGraph();
    SetGraphLineType(AddGRect(graph, 0, 0, w, d, &gd::None), 2);
    // For a width of 2 the base line runs from -0.5 to 2.5. The arrow tips touch the corners at 0
    // and 2, with their legs 0.1 outside the rectangle.
    Line(graph, -0.5, 0, w + 0.5, 0, 3);
    Line(graph, 0, -0.5, 0, 0.5, 3);
    Line(graph, w, -0.5, w, 0.5, 3);
    Line(graph, -0.1, -0.1, 0, 0, -1);
    Line(graph, -0.1, 0.1, 0, 0, -1);
    Line(graph, w + 0.1, -0.1, w, 0, -1);
    Line(graph, w + 0.1, 0.1, w, 0, -1);
    return graph;
}

// Just the rectangle: the base line's overhang and the arrow heads are not part of the outline.
Graph* IsometricViewOutline(double w, double d)
{
    Graph* graph = NewGraph();
    AddGRect(graph, 0, 0, w, d, &gd::None);
    return graph;
}

Snap* IsometricViewSnaps(Snap* list, double w, double d)
{
    if (list) BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("StdCommon", "WidthDepthStretchClass"));
    // The StdCommon stretch class is preferred, with the kernel's own as the fallback.
    if (!stretch) stretch = static_cast<SnapClass*>(GetClass("ZR", "WidthDepthStretchClass"));
    const struct {
        zname* name;
        // Angles point outwards with y growing downwards, so the handle on the edge y = 0 has 3 *
        // kPi / 2 and the one at y = d has kPi / 2.
        double x, y, angle;
    } handles[] = {{&zn::left, 0, d / 2, kPi},
                   {&zn::right, w, d / 2, 0},
                   {&zn::up, w / 2, 0, 3 * kPi / 2},
                   {&zn::down, w / 2, d, kPi / 2}};
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const auto& h : handles) {
        // Each handle is given the one before it, which chains them; first keeps the head of a new
        // chain for the return value.
        last = NewSnapXY("StdCommon", stretch, last, h.x, h.y, h.angle, nullptr, h.name);
        PutSnapShowSymbol(last, 1);
        if (!first) first = last;
    }
    return list ? list : first;
}

void InitIsometricViewClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "IsometricView", parent, IsometricViewGraph(2.0, 0.5),
                        IsometricViewOutline(2.0, 0.5));
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &StateChanged);
    SetStdSlot(klass, kStdClick2, &Click2);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    // These defaults must agree with the sizes given to the class's graphs above and its handles
    // below, or a marker would change shape at its first Reshape.
    PutRealProp(klass, &zcs::width, 2.0);
    PutRealProp(klass, &zcs::depth, 0.5);
    PutClassSnaps(klass, IsometricViewSnaps(nullptr, 2.0, 0.5), 0.9, nullptr);
}
