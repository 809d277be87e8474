// The fire extinguisher.
#include "std/common/acc/fireex.h"

#include "kernel/basic/colour.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/objbases.h"
#include "kernel/common/prop.h"
#include "kernel/core/develop/displayflags.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/drawlock.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "kernel/item/item.h"
#include "std/common/classkit.h"
#include "std/common/parts.h"

namespace {

// Defines the plan symbol of the extinguisher and the behaviour of its class. MakeFireexGraph
// draws the symbol in a given fill, and the class set-up, Reshape and the toolbox picture pass it
// the colour of the surface FireexColor. The slot functions for dropping, loading, state changes
// and pasting run the inherited function and add standing on an object, visibility or the drawing
// lock. InitFireexClass sets up the surfaces before it reads the colour for the class's own
// graphs.
constexpr double kPi = 3.141592653589793;

// Takes the inherited function from the class by name. Fn must match the slot's signature, and
// callers test the result for null.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCenterClass", slot); }

// One snap named center, 0.05 from the origin and turned to 270 degrees. Null makes a new snap for
// the class; an existing list is reshaped and its head returned.
Snap* FireexSnap(Snap* previous)
{
    if (previous) BeginSnapReshape(previous);
    Snap* snap = NewSnapXY("StdCommon", GetBasicSnapClass(), nullptr, 0, -0.05, 3 * kPi / 2,
                           &zt::NilSnap, &zn::center);
    return previous ? previous : snap;
}

intptr_t Reshape(Snapper* obj)
{
    const unsigned fill = GetSurfaceRGB(obj, "FireexColor");
    // Two calls, so that the two places each get a graph of their own and do not share one
    // pointer.
    PutObjGraphs(obj, MakeFireexGraph(fill), MakeFireexGraph(fill));
    FireexSnap(obj->snap);
    InvalidateBoundBox(obj);
    return 0;
}

void ShowByWallParts(Snapper* obj) { PutZVisible(obj, GetWallPartsVisible() ? 1 : 0); }

// The parent drops the object first, and what lies under it is looked for afterwards.
void Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    StandOnObjUnder(obj, p);
}

void Parts(Snapper*, ItemList* list) { AddStdComponentItem(list, "Fireex", nullptr); }

// Like the drawing's shapes, the extinguisher is locked on the drawing while the drawing lock is
// on.
void FollowDrawingLock(Snapper* obj) { PutProp(obj, &zp::LockedOnDrawing, IsSuperDrawLocked()); }

// Lock and visibility are taken from the current settings, replacing whatever was stored with the
// object.
void Loaded(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    FollowDrawingLock(obj);
    ShowByWallParts(obj);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    FollowDrawingLock(obj);
}

// The lock is set before the parent's function, which therefore already sees the current value.
void Pasted(Snapper* obj)
{
    FollowDrawingLock(obj);
    if (auto parent = Parent<void (*)(Snapper*)>(kStdPasted)) parent(obj);
}

// A new drawing type may show or hide wall parts, so visibility is set before the symbol is
// rebuilt.
intptr_t DrawingTypeChanged(Snapper* obj)
{
    ShowByWallParts(obj);
    return Reshape(obj);
}

// The toolbox picture: the extinguisher three times its size, as small as it is in a plan.
Graph* ToolboxShape(Snapper* obj)
{
    Graph* shape = NewGraph();
    // The factor 3 turns the disc's radius of 0.1 into 0.3. The symbol is appended to the scaled
    // subgraph, while the outer graph is the one returned.
    Graph* scaled = AddSubGraphScaled(shape, 0, 0, 0, 3, &gd::None);
    AppendGraph(scaled, MakeFireexGraph(GetSurfaceRGB(obj, "FireexColor")));
    return shape;
}

// The tests run from left to right and stop at the first failure. Only the parent is given why, so
// a refusal because of wall parts or the lock adds no text to it. Without a parent function the
// entry is inactive.
intptr_t ToolboxSelectActive(Snapper* obj, char* why)
{
    auto parent = Parent<intptr_t (*)(Snapper*, char*)>(kStdToolboxSelectActive);
    return parent && parent(obj, why) && GetWallPartsVisible() && !IsSuperDrawLocked() ? 1 : 0;
}

}  // namespace

Graph* MakeFireexGraph(unsigned fill)
{
    Graph* graph = NewGraph();
    SetGraphFillColor(AddGCircle(graph, 0, 0, 0.1, &gd::None), fill);
    // The handle is a bar 0.02 wide and 0.12 long starting at the disc's centre, so it stands out
    // 0.02 beyond the rim of radius 0.1. It is added after the disc.
    Graph* handle = AddSubGraph(graph, 0, 0, 3 * kPi / 2, &gd::None);
    Graph* path = AddGPath(handle, -0.01, 0, 1, &gd::None);
    GPathLineToXY(path, 0.01, 0);
    GPathLineToXY(path, 0.01, 0.12);
    GPathLineToXY(path, -0.01, 0.12);
    EndGPath(path, 1);
    SetGraphFillColor(path, MakeRgb(0, 0, 0));
    return graph;
}

void InitFireexClass()
{
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "Fireex", GetObjCenterClass(), nullptr, nullptr);
    SurfaceTable* table = MakeClassSurfaces(klass);
    auto colour = [](int index, const char* name) {
        return NewSurfaceColor(GetIndexColor(index), name, nullptr, nullptr);
    };
    PutStdSurface(table, NewSurface("FireexColor", "SrfFireex", kSurfaceRgb, 1,
                                    colour(16, "DarkRed"), NewSurfaceMaterialName("LwBrown"),
                                    nullptr, NewTextureSpace("local auto axis", 0)));
    PutStdSurface(table, NewSurface("LabelColor", "SrfFireexLabel", kSurfaceRgb, 0,
                                    colour(3, "White"), NewSurfaceMaterialName("White"), nullptr,
                                    NewTextureSpace("local auto axis", 0)));
    // Loaded once both surfaces are in the table and before the colour is read, so that the class
    // graphs use the loaded colour.
    LoadClassSurfaces(klass);
    const unsigned fill = GetSurfaceRGB(klass, "FireexColor");
    PutClassGraphs(klass, MakeFireexGraph(fill), MakeFireexGraph(fill));
    SetClassOwnGraphs(klass);
    PutClassSnaps(klass, FireexSnap(nullptr), 0.9, nullptr);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdGetParts, &Parts);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrawingTypeChanged, &DrawingTypeChanged);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdPasted, &Pasted);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
}
