// The renderer content marker.
#include "std/common/rpc/rpc.h"

#include <cstdio>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/rswidget/popup.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Defines the marker class on top of the object cursor class and builds its graphs.
// InitRPCObjectClass registers the class with the toolbox sample and fills its slots. Enter then
// turns an object from sample to placed marker, and Reshape rebuilds its graphs and snap from the
// radius property. The first drop, a double click and the context menu lead to the file dialog,
// which edits the path that the tooltip shows.
ZR_SOURCE_NAME("std/common/rpc/rpc");

namespace {

constexpr int32_t kToolTip = 162;

SnapperClass* gClass = nullptr;

SnapperClass* Parent() { return GetObjCursorClass(); }

// The cast checks nothing, so Fn has to be the exact signature of the slot asked for.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

double Radius(const Snapper* obj) { return GetRealPropOrZero(obj, &zcp::radius); }

Graph* Circle(Graph* graph, double r, rgb fill)
{
    Graph* c = AddGCircle(graph, 0, 0, r, &gd::None);
    SetGraphLineColorIndex(c, 22);
    SetGraphFillColor(c, fill);
    return c;
}

// The plain circle is enough to enclose the marker, since the arrow's tip ends on it at distance
// r.
Graph* Outline(double r)
{
    Graph* graph = NewGraph();
    AddGCircle(graph, 0, 0, r, &gd::None);
    return graph;
}

// Given an existing snap, the reshape is begun on it before the values are set and the same snap
// is returned, so the object keeps its snap. With null a new one is returned. The snap sits at (r,
// 0), the tip of the arrow.
Snap* Snaps(Snap* previous, double r)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, r, 0, 0, nullptr, &zn::right);
    PutSnapShowSymbol(snap, 1);
    return previous ? previous : snap;
}

int32_t InToolbox(const Snapper* obj) { return GetPropOrNil(obj, &zp::IsInToolbox) ? 1 : 0; }

// Graph, outline and snap are all derived from the radius, so they are renewed together; the
// bounding box is invalidated last, once the new graphs are in place.
void Reshape(Snapper* obj)
{
    const double r = Radius(obj);
    PutObjGraphs(obj, MakeRPCGraph(r, InToolbox(obj)), Outline(r));
    if (obj->snap) Snaps(obj->snap, r);
    InvalidateBoundBox(obj);
}

void Enter(Snapper* obj, PointValue p)
{
    // Cleared before Reshape, which reads this flag to choose the graph; in the other order the
    // marker would keep the look of the sample.
    PutProp(obj, &zp::IsInToolbox, 0);
    Reshape(obj);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdEnter)(obj, p);
}

void Drop(Snapper* obj, PointValue p)
{
    // Taken before the parent's Drop runs, because afterwards a first drop could not be told from
    // a later move.
    const bool first = !IsDropped(obj);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(obj, p);
    // The parent's Drop may have ended the object, so it is tested again before the dialog opens
    // for it.
    if (first && IsFullyAlive(obj)) OpenRPCPopup();
}

void Rotated(Snapper* obj, double angle)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, double)>(kStdRotated)) parent(obj, angle);
    // While an animation runs, the 3D view is not invalidated for each step of the turn.
    if (!GetAnimation()) Invalidate3DView();
}

void ToolTip(Snapper* obj, PointValue p, char* buffer)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue, char*)>(kToolTip))
        parent(obj, p, buffer);
    // Prints from the start of the buffer, so this text replaces the parent's. The limit is fixed,
    // so the buffer handed in must hold 4000 bytes.
    if (buffer) FormatRPCTooltip(obj, buffer, 4000);
}

intptr_t NotStretchable(Snapper*, Snap*) { return 0; }

void Click2(Snapper* obj, PointValue p)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(obj, p);
    OpenRPCPopup();
}

// The scale is put on a copy, so the object's own graph keeps its size.
Graph* ToolboxShape(Snapper* obj) { return PutGraphScale(CopyGraph(GetObjGraph(obj)), 1.2); }

intptr_t ContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"),
                                    "", "", 1, 0, 0, &OpenRPCPopup, nullptr));
    return 0;
}

}  // namespace

Graph* MakeRPCGraph(double r, int32_t inToolbox)
{
    Graph* graph = NewGraph();
    Circle(graph, r, GetIndexColor(3));
    // With a radius of 0.5 the inner circle has a radius of about 0.333.
    Circle(graph, 2 * r / 3, MakeRgb(212, 223, 252));
    if (!inToolbox) {
        // The arrowhead has a fixed length of 0.1 whatever the radius: for r = 0.5 its corners are
        // (0.5, 0), (0.4, -0.075) and (0.4, 0.075). This first stroke runs along one of its edges.
        SetGraphLineWidth(AddGVector(graph, r, 0, r - 0.1, 0.075, &gd::None), 18);
        Graph* shaft = AddGVector(graph, 0, 0, r, 0, &gd::None);
        SetGraphLineColorIndex(shaft, 22);
        SetGraphLineWidth(shaft, 18);
        Circle(graph, 0.05, GetIndexColor(3));
        Graph* head = AddGPath(graph, 0, 0, 1, &gd::None);
        SetGraphLineColorIndex(head, 22);
        SetGraphFillColorIndex(head, 22);
        GPathMoveToXY(head, r, 0);
        GPathLineToXY(head, r - 0.1, -0.075);
        GPathLineToXY(head, r - 0.1, 0.075);
        EndGPath(head, 1);
    }
    Graph* text = inToolbox ? AddGRText(graph, 0, 0.36, "RPC", -0.37, 0.15, 1, 0, 0, &gd::Text)
                            : AddGRText(graph, 0, 0.12, "RPC", 0.075, 0, 1, 0, 0, &gd::Text);
    SetGraphLineColor(text, inToolbox ? MakeRgb(22, 5, 120) : GetIndexColor(22));
    // The text is added to the graph but switched off, so building the graph alone does not show
    // it.
    SetGraphVisible(text, 0);
    PutGRTextJustified(text, 1);
    return graph;
}

void FormatRPCTooltip(const Snapper* obj, char* text, int size)
{
    const char* path = reinterpret_cast<const char*>(GetPropOrNil(obj, &StdCommonProp::rpcPath));
    mSafeSPrintfN(text, size, "%s:\n%s", GetRs("StdCommon", "RPCObjectTooltip"), path ? path : "");
}

int32_t IsRPCObject(const Snapper* obj)
{
    // The tests run from left to right, so IsInstanceOf is reached only for a living object with a
    // class, and only after the class was registered.
    return obj && gClass && IsAlive(obj) && obj->klass && IsInstanceOf(gClass, obj) ? 1 : 0;
}

void InitRPCObjectClass()
{
    // Without the parent class nothing is registered; gClass stays null and IsRPCObject answers 0
    // for every object.
    if (!Parent()) return;
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "RPCObject", Parent(), MakeRPCGraph(0.5, 1), Outline(0.5));
    gClass = klass;
    SetClassOwnGraphs(klass);
    // Has to equal the 0.5 given to the sample's graph, outline and snap, because Reshape later
    // rebuilds all three from this property.
    PutRealProp(klass, &zcp::radius, 0.5);
    PutProp(klass, &zp::DTNotOnPrinter, 1);
    PutStrProp(klass, &StdCommonProp::rpcPath, "");
    // The class itself stands for the toolbox sample; Enter puts 0 on the single object.
    PutProp(klass, &zp::IsInToolbox, 1);
    PutClassSnaps(klass, Snaps(nullptr, 0.5), 0.9, nullptr);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdRotated, &Rotated);
    SetStdSlot(klass, kToolTip, &ToolTip);
    SetStdSlot(klass, kStdStretchable, &NotStretchable);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
}
