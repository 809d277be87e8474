// The flow-direction arrows.
#include "std/common/flowarrow.h"

#include <cmath>
#include <string>

#include "kernel/basic/error.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/view.h"
#include "kernel/custom/attach/freepos.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Defines two line-bound arrow classes that differ in their heads and in how they snap. The width
// property drives the shape: reshaping reads it, together with the head's side and the view's
// scale, and replaces the graphs. While an arrow is dragged along a line, the snap slot works out
// the wanted length and side, looks for a free place, stores the new properties, reshapes and then
// attaches. The single arrow does this by running the drag step a second time under a shared
// re-entry flag, whereas the double arrow attaches in the same call.
ZR_SOURCE_NAME("std/common/flowarrow");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 2 * kPi;
constexpr double kEps = 1e-10;

// Set while SnapFlowArrow repeats the drag step from inside itself; the inner call then attaches
// without resizing, so the recursion ends after one level.
bool gReentered = false;

template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }

double ViewScale()
{
    View* view = GetCurView();
    // Without a view the scale counts as 1:50, the same value DefineArrowClass uses for the class
    // graphs.
    return view ? GetViewScale(view) : 50;
}

void Shaft(Graph* graph, double w, int32_t lineType)
{
    Graph* v = AddGVector(graph, -w / 2, 0, w / 2, 0, &gd::None);
    SetGraphLineWidth(v, 18);
    SetGraphLineType(v, lineType);
}

// A filled head of 0.1 by 0.1 with its tip at the shaft's end.
void Head(Graph* graph, double w, bool left)
{
    // The path's origin is the tip, and the base lies back towards the middle. For a width of 1
    // the left head has its tip at -0.5 and its base at -0.4; the right one mirrors this.
    const double x = left ? -w / 2 : w / 2, back = left ? 0.1 : -0.1;
    Graph* head = AddGPath(graph, x, 0, 1, &gd::None);
    GPathMoveToXY(head, 0, 0);
    GPathLineToXY(head, back, -0.05);
    GPathLineToXY(head, back, 0.05);
    EndGPath(head, 1);
    SetGraphFillColorIndex(head, 1);
}

// Compares the name of the object's class, so this is an exact match, unlike the instance test in
// IsFlowDirectionArrow.
bool IsDouble(const Snapper* arrow)
{
    return std::string(ObjClass(arrow)->name) == "FlowDirectionDoubleArrow";
}

EnumSym FirstSnapName(bool doubleArrow)
{
    return doubleArrow ? &StdCommonZname::FlowDirectionDoubleArrow
                       : &StdCommonZname::FlowDirectionArrow;
}

// Serves both the class definition and each reshape: a null list builds new snaps and returns the
// first, an existing list is put into reshape mode, goes through the same calls and is returned
// itself. Both snaps sit at the arrow's origin, so the width does not move them.
Snap* ArrowSnaps(Snap* list, bool doubleArrow)
{
    if (list) BeginSnapReshape(list);
    Snap* first = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, 0, kPi / 2,
                            &StdCommonSnap::FlowDirectionArrow, FirstSnapName(doubleArrow));
    Snap* centre = NewSnapXY("StdCommon", GetBasicSnapClass(), first, 0, 0, 0,
                             &StdCommonSnap::TrpAccessories, &zn::center);
    PutSnapZGroup(centre, &zg::center);
    return list ? list : first;
}

// Rebuilds the arrow from its properties, so a caller must store width and side first. The line
// type is taken from the current view each time.
void Reshape(Snapper* arrow)
{
    const bool doubleArrow = IsDouble(arrow);
    const double w = Real(arrow, &zcs::width);
    const int32_t type = GetFlowArrowLineType(ViewScale());
    Graph* graph = doubleArrow
                       ? BuildFlowDoubleArrowGraph(w, type)
                       : BuildFlowArrowGraph(w, GetPropOrNil(arrow, &zp::IsLeft) ? 1 : 0, type);
    PutObjGraphs(arrow, graph, BuildFlowArrowOutline(w));
    ArrowSnaps(arrow->snap, doubleArrow);
    InvalidateBoundBox(arrow);
}

// Of the two snaps at the origin just one is active: the arrow's own snap while something is
// connected to it, the centre snap otherwise.
void UpdateSnaps(Snapper* arrow)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(arrow);
    const EnumSym name = FirstSnapName(IsDouble(arrow));
    const bool connected = GetSnapNameConnect(arrow, name) != nullptr;
    if (Snap* first = FindSnap(arrow, name)) PutSnapActive(first, connected ? 1 : 0);
    if (Snap* centre = FindSnap(arrow, &zn::center)) PutSnapActive(centre, connected ? 0 : 1);
}

double OwnerWidth(const Attach* attach)
{
    Snapper* owner = attach ? attach->obj : nullptr;
    // The -1 stands for an owner that is missing or has no width; FlowArrowLength answers it with
    // the arrow's own length.
    return owner && HasProp(owner, &zcs::width) ? Real(owner, &zcs::width) : -1;
}

// The origin is the arrow's middle, so each thickness is half the length; the three values must
// change together.
void SetLength(Snapper* arrow, double length)
{
    PutRealProp(arrow, &zcs::width, length);
    PutRealProp(arrow, &zcs::UpThick, length / 2);
    PutRealProp(arrow, &zcs::DownThick, length / 2);
}

bool FreePlace(Snapper* arrow, PointValue p, const SnapAngle* placement, PointValue* at)
{
    // The search starts at the placement's point and counts the other flow arrows as neighbours.
    // If there is no room, the object's own slot for not snapping is called with the pointer's
    // position, and the caller must give up the snap.
    int32_t noRoom = 0;
    *at = placement->point;
    FindFreeAttachPos(arrow, placement->attach, placement->point, &IsFlowDirectionArrow, nullptr, 4,
                      0, &noRoom, at);
    if (!noRoom) return true;
    if (auto dontSnap = ObjSlot<void (*)(Snapper*, PointValue)>(arrow, kStdDontSnap))
        dontSnap(arrow, p);
    return false;
}

// Returns 0 when there is nothing to snap to or no room on the line.
int32_t SnapFlowArrow(Snapper* arrow, PointValue p, const SnapAngle* placement)
{
    if (!placement || !placement->attach) return 0;
    Attach* attach = placement->attach;
    // The direction from the point on the line to the pointer, compared below with the line's
    // direction in the drawing, which is the attach's angle plus its owner's rotation.
    const double t = GetPointAngle(placement->point, p);
    const int32_t side =
        FlowArrowSide(t, GetAttachLineAngle(attach) + attach->obj->rot, placement->angle);
    const double length = FlowArrowLength(Real(arrow, &zcs::width), OwnerWidth(attach));
    PointValue at {};
    if (!FreePlace(arrow, p, placement, &at)) return 0;
    const bool same = std::fabs(length - Real(arrow, &zcs::width)) < kEps &&
                      (GetPropOrNil(arrow, &zp::IsLeft) ? 1 : 0) == side;
    // An arrow that already fits is attached as it is. So is one with connections, which therefore
    // keeps its length and side.
    if (same || gReentered || CountConnects(arrow) > 0)
        return SnapToAttach(arrow, placement->snap, attach, placement->angle, at);
    // The arrow is moved first; its properties are then set before the reshape, which reads them.
    AnimatePosRot(arrow, at, placement->angle);
    SetLength(arrow, length);
    PutProp(arrow, &zp::IsLeft, side);
    ReshapeObj(arrow);
    // The drag step again with the new shape; it then snaps as it is.
    gReentered = true;
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(arrow, kStdAnimate))
        animate(arrow, p);
    gReentered = false;
    return 1;
}

// The shape is the same from both sides, so only the length can differ and no second drag step is
// needed.
int32_t SnapFlowDoubleArrow(Snapper* arrow, PointValue p, const SnapAngle* placement)
{
    if (!placement || !placement->attach) return 0;
    Attach* attach = placement->attach;
    const double length = FlowArrowLength(Real(arrow, &zcs::width), OwnerWidth(attach));
    PointValue at {};
    if (!FreePlace(arrow, p, placement, &at)) return 0;
    if (std::fabs(length - Real(arrow, &zcs::width)) >= kEps) {
        AnimatePosRot(arrow, at, placement->angle);
        SetLength(arrow, length);
        ReshapeObj(arrow);
    }
    return SnapToAttach(arrow, placement->snap, attach, placement->angle, at);
}

Graph* ToolboxShape(Snapper* arrow)
{
    // The scale is set on a copy, which leaves the arrow's own graph at its size.
    Graph* copy = CopyGraph(GetObjGraph(arrow));
    if (copy && IsGraphCollection(copy)) PutGraphScale(copy, 2);
    return copy;
}

void DefineArrowClass(const char* name, bool doubleArrow)
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    const int32_t type = GetFlowArrowLineType(50);
    // The class graphs are drawn for width 1 with the head on the left; the default properties set
    // further down (1, 0.5, 0.5 and IsLeft 1) must describe that same shape.
    SnapperClass* klass = NewSnapperClass("StdCommon", name, parent,
                                          doubleArrow ? BuildFlowDoubleArrowGraph(1, type)
                                                      : BuildFlowArrowGraph(1, 1, type),
                                          BuildFlowArrowOutline(1));
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDoSnap, doubleArrow ? &SnapFlowDoubleArrow : &SnapFlowArrow);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateSnaps);
    SetStdSlot(klass, kStdScaled, &RebuildOnScaleChange);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    PutClassSnaps(klass, ArrowSnaps(nullptr, doubleArrow), 0.9, nullptr);
    PutRealProp(klass, &zcs::width, 1);
    if (!doubleArrow) PutProp(klass, &zp::IsLeft, 1);
    PutRealProp(klass, &zcs::UpThick, 0.5);
    PutRealProp(klass, &zcs::DownThick, 0.5);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
}

}  // namespace

void InitFlowDirectionArrowClass() { DefineArrowClass("FlowDirectionArrow", false); }
void InitFlowDirectionDoubleArrowClass() { DefineArrowClass("FlowDirectionDoubleArrow", true); }

// Objects of derived classes count as well, and a class that is not defined yet is passed over.
// FreePlace hands this function to the search as its filter.
int32_t IsFlowDirectionArrow(Snapper* obj)
{
    if (!obj) return 0;
    for (const char* name : {"FlowDirectionArrow", "FlowDirectionDoubleArrow"}) {
        auto* klass = static_cast<SnapperClass*>(GetClass("StdCommon", name));
        if (klass && IsInstanceOf(klass, obj)) return 1;
    }
    return 0;
}

int32_t GetFlowArrowLineType(double n)
{
    // The tests run from the largest scale down, so the first match decides: 1000 gives 4, 250
    // gives 1 and 50 falls through to 6.
    if (n > 1000 || std::fabs(n - 1000) < kEps) return 4;
    if (n > 100 || std::fabs(n - 100) < kEps) return 1;
    return 6;
}

Graph* BuildFlowArrowGraph(double w, int32_t isLeft, int32_t lineType)
{
    Graph* graph = NewGraph();
    Shaft(graph, w, lineType);
    Head(graph, w, isLeft != 0);
    return graph;
}

Graph* BuildFlowDoubleArrowGraph(double w, int32_t lineType)
{
    Graph* graph = NewGraph();
    Shaft(graph, w, lineType);
    Head(graph, w, true);
    Head(graph, w, false);
    return graph;
}

// The height of 0.1 equals that of the heads, so the rectangle encloses shaft and heads exactly.
Graph* BuildFlowArrowOutline(double w)
{
    Graph* graph = NewGraph();
    AddGRect(graph, -w / 2, -0.05, w, 0.1, &gd::None);
    return graph;
}

int32_t FlowArrowSide(double pointerAngle, double attachAngle, double angle)
{
    double t = pointerAngle - attachAngle - angle;
    // Adding four full turns before the remainder makes a negative angle positive. Angles 0.5, 3
    // and 1 give -3.5, which becomes about 2.78 and so side 0. Exactly 0 or pi, with the pointer
    // on the line itself, gives 1.
    if (t < 0 || t >= kTwoPi) t = std::fmod(t + 8 * kPi, kTwoPi);
    return t > 0 && t < kPi ? 0 : 1;
}

double FlowArrowLength(double ownWidth, double ownerWidth)
{
    if (ownerWidth < 0) return ownWidth;
    // An owner 1.2 wide gives 0.6 and one 3 wide gives 1; the two rules meet at 2, so the length
    // does not jump there.
    return ownerWidth < 2 ? ownerWidth / 2 : 1;
}

void RebuildOnScaleChange(Snapper* obj)
{
    // The parent's slot runs first. The rebuild goes through ReshapeObj and not this file's
    // Reshape, because objects of other classes use this function too.
    if (auto parent = Parent<void (*)(Snapper*)>(kStdScaled)) parent(obj);
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}
