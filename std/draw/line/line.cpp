// The straight line: two end handles of LineStretchClass that sit on Draw attaches, an attach in
// its middle, and its graph and line band; measures and connectors build on them.
#include <cmath>

#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/grid.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "std/draw/drawpriv.h"
#include "std/draw/shapes.h"
#include "std/draw/shapeutil.h"
#include "std/superdraw/basic.h"

namespace {

constexpr double kPi = 3.141592653589793;

// Every size change ends here: the graphs, the two handles and the middle attach are all rebuilt
// from the width property, so the caller must store the new width first. The current handles and
// attach are handed to the makers, which work on them in reshape mode.
intptr_t LineReshape(Snapper* obj)
{
    double length = GetRealProp(obj, &zcs::width);
    DrawAttrs a = GetDrawAttrs(obj);
    PutObjGraphs(obj, NewLineGraph(length, a.lineType, a.lineColor), NewLineBandGraph(length));
    MakeLineSnaps(GetObjSnaps(obj), length);
    MakeLineAttaches(GetObjAttaches(obj), length);
    InvalidateBoundBox(obj);
    return 0;
}

void LineEnter(Snapper* obj, PointValue p)
{
    // The handler is looked up on BasicLine, not on the object, whose own slot holds this function
    // and would call itself without end.
    if (auto fn = ClassSlotOf<void (*)(Snapper*, PointValue)>(DrawClass("BasicLine"), kDsEnter))
        fn(obj, p);
    CallReshape(obj);
}

void LineAnimateWidth(Snapper* obj, PointValue p, double length)
{
    // Both tests are needed: a drag of the left end can move the origin as well as the length, and
    // a pure move leaves the length alone.
    if (std::fabs(length - GetRealProp(obj, &zcs::width)) < 1e-10 && IsSamePoint(p, obj->p)) return;
    AnimatePos(obj, p);
    PutRealProp(obj, &zcs::width, length);
    CallReshape(obj);
}

}  // namespace

// Measure uses this and LineUpdatePrototype too. CallReshape goes through the object's own slot,
// so a measure gets its text rebuilt here and not a plain line.
void LineAnimatePrototype(Snapper* obj, PointValue p, double angle)
{
    AnimatePosRot(obj, p, angle);
    CallReshape(obj);
}

void LineUpdatePrototype(Snapper* obj, PointValue p, double angle)
{
    // The object leaves the grid before its place changes and goes back only after move, turn and
    // reshape, so the grid takes it in with its final place and size.
    FlushGridObj(obj);
    SetObjPos(obj, p.x, p.y);
    SetObjRot(obj, angle);
    CallReshape(obj);
    PutInGrid(obj);
}

// When an end of this line is the one being snapped, the opposite handle is chosen so that the
// snapped end stays put. Otherwise the handle nearer to p is taken. Null when either handle is
// missing.
Snap* LineFirstDropStretch(Snapper* obj, PointValue p)
{
    Snap* left = FindSnap(obj, &zn::left);
    Snap* right = FindSnap(obj, &zn::right);
    if (!left || !right) return nullptr;
    if (Snap* matched = GetAnimateSnap())
        if (matched->obj == obj) return GetSnapName(matched) == &zn::left ? right : left;
    return PickNearerSnap(obj, p, left, right);
}

Graph* NewLineGraph(double length, int32_t lt, int32_t lc)
{
    Graph* graph = NewGraph();
    PutLineAttrs(AddGVector(graph, 0, 0, length, 0, &gd::None), lt, lc);
    return graph;
}

Snap* MakeLineSnaps(Snap* existing, double length)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kDrawPkg, "LineStretchClass"));
    SnapperClass* edge = DrawClass("DrawEdge");
    // The reshape mode is shared state: it must be closed with null below before other handles are
    // made. A null existing chain is the case of a new class, as in InitLine.
    BeginSnapReshape(existing);
    Snap* left = NewSnapXY(kDrawPkg, klass, nullptr, 0, 0, kPi, &zt::Draw, &zn::left);
    Snap* right = NewSnapXY(kDrawPkg, klass, left, length, 0, 0, &zt::Draw, &zn::right);
    BeginSnapReshape(nullptr);
    for (Snap* s : {left, right}) {
        if (!s) continue;
        PutSnapEdgeClass(s, edge);
        PutSnapShowSymbol(s, 1);
    }
    return left;
}

Attach* MakeLineAttaches(Attach* existing, double length)
{
    BeginAttachReshape(existing);
    Attach* middle = AttachPointXY(nullptr, &zn::none, length / 2, 0, &zt::MultiSelect);
    if (middle) {
        PutAttachZGroup(middle, &zg::center);
        PutAttachCarry(middle);
    }
    EndAttachReshape();
    return middle ? middle : existing;
}

SnapperClass* DefLineSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return DefSelectFromOtherPkg(toolboxPkg, kDrawPkg, "Line", 0, antiAlias, forceFrame,
                                 DrawClass("LineSelectClass"));
}

// BasicLine, DrawEdge and LineStretchClass are looked up by name here, so they must be made before
// this runs.
void InitLine()
{
    constexpr double length = 0.5;
    SnapperClass* klass = NewSnapperClass(kDrawPkg, "Line", DrawClass("BasicLine"),
                                          NewLineGraph(length, 1, 1), NewLineBandGraph(length));
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetSlot(klass, kDsReshape, &LineReshape);
    SetSlot(klass, kDsEnter, &LineEnter);
    SetSlot(klass, kDsAnimateWidth, &LineAnimateWidth);
    SetSlot(klass, kDsAnimatePrototype, &LineAnimatePrototype);
    SetSlot(klass, kDsUpdatePrototype, &LineUpdatePrototype);
    SetSlot(klass, kDsFirstDropStretch, &LineFirstDropStretch);
    PutClassSnaps(klass, MakeLineSnaps(nullptr, length), 0.9, MakeLineAttaches(nullptr, length));
    PutRealProp(klass, &zcs::width, length);
    // These limits replace the far wider ones of BasicLine: 0.05 to 100 in steps of 0.1.
    PutRealProp(klass, &zcs::maxWidth, 100);
    PutRealProp(klass, &zcs::minWidth, 0.05);
    PutRealProp(klass, &zcs::stepWidth, 0.1);
}
