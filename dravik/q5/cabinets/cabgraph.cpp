// The cabinets' and chests' 2.5D pictures, snaps and attaches.
#include "dravik/q5/cabinets/cabgraph.h"

#include <cmath>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/cabinets/tiskelbuild.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/stdsyms.h"

namespace {

// Builds what a cabinet or chest shows and what it connects with, from its width, depth and
// height. The reshape methods read the sizes, make a picture and a pick shape, refit the snaps and
// attaches already on the object and then invalidate its bounds. A cabinet's picture is a carcass
// plus the doors its type calls for, under one root graph; a chest has drawer fronts instead. The
// toolbox shapes reuse these builders, with shelves drawn into the cabinets. Snap and attach
// positions go through a shared projection, which has to be at rest before the first one is worked
// out.
constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double kToolboxScale = 1.35;
constexpr rgb kPickIndex = 30;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// The value otherwise stands in for a missing object, not for an unset property: without an object
// Int(obj, &DravikProp::NoOfShelves, 2) gives 2, with one it gives what the property holds, 0
// included.
int32_t Int(const Snapper* obj, EnumSym symbol, int32_t otherwise)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : otherwise;
}
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}

// The carcass colour: the frame's, "Beech" for the class picture, the pick colour while dragged.
rgb FrameRgb(const Snapper* obj)
{
    if (!obj) return DravikGetStdColorRgb("Beech");
    if (IsAnimating(obj)) return GetIndexColor(kPickIndex);
    return DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor));
}

rgb DoorRgb(const Snapper* obj, rgb frame)
{
    // The doors do not follow the pick colour of a drag: the carcass then turns to palette colour
    // 30 while the doors stay in DravikColor. Without an object they match the carcass.
    return obj ? DravikGetColorRgb(Colour(obj, &DravikProp::DravikColor)) : frame;
}

// Null means that no doors are drawn for the type, and the callers test for it before AppendGraph.
// Types 6 and 13 exist only as pairs; SingleDoor answers null for them, which leaves the carcass
// open.
Graph* DoorPair(int32_t type, double w, double h, double d, int32_t openL, int32_t openR, rgb c)
{
    switch (type) {
    case 1:
    case 2:
    case 17:
        return DravikNewDoubleGlassDoorGraph(w, h, 0, d, 0, kQ5CabinetBoard, type, openL, openR, c);
    case 3:
    case 4:
    case 5:
    case 6:
    case 15:
    case 16:
        return DravikNewDoubleDoorGraph(w, h, 0, d, 0, kQ5CabinetBoard, type, openL, openR, 0, c);
    case 13:
        return DravikNewSlidingGlassDoorsGraph(w, h, 0, d, 0, kQ5CabinetBoard, type, openL, openR,
                                               c);
    default:
        return nullptr;
    }
}

Graph* SingleDoor(int32_t type, double w, double h, double d, int32_t left, int32_t open, rgb c)
{
    switch (type) {
    case 1:
    case 2:
    case 17:
        return DravikNewGlassDoorGraph(w, h, 0, d, 0, kQ5CabinetBoard, type, left, open, c);
    case 3:
    case 4:
    case 5:
    case 15:
    case 16:
        return DravikNewDoorGraph(w, h, 0, d, 0, type, left, open, 0, c);
    default:
        return nullptr;
    }
}

Graph* Carcass(double w, double d, double h, int32_t shelves, rgb colour)
{
    return DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, kQ5CabinetBoard, 1, 0, 0, 0, shelves, colour,
                                     colour, MakeRgbKind(RgbKindDefault));
}

Graph* PickCarcass(double w, double d, double h)
{
    return DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, kQ5CabinetBoard, 1, 0, 0, 0, 0,
                                     MakeRgbKind(RgbKindDefault), GetIndexColor(kPickIndex),
                                     MakeRgbKind(RgbKindDefault));
}

// The object must already carry its snap and attach lists: the builders update a given list in
// place and their answers are dropped here, so lists newly made from null would not be stored. One
// twoDoors value has to steer the graphs, snaps and attaches together, as the two kinds of cabinet
// have different attach chains.
void Reshape(Snapper* obj, bool twoDoors)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = Int(obj, &StdCommonProp::DoorType, 0);
    Graph* second = twoDoors ? TiskelNewDoorCabinetPickGraph(nullptr, obj, w, d, h, type)
                             : DravikQ5NewOneDoorOutline(nullptr, obj, w, d, h, type);
    Graph* graph = twoDoors ? DravikQ5NewTwoDoorGraph(nullptr, obj, w, d, h, type)
                            : DravikQ5NewOneDoorGraph(nullptr, obj, w, d, h, type);
    PutObjGraphs(obj, graph, second);
    // A one-door cabinet passes 0 and so hangs at 0.024 whatever its DoorType; a two-door one of
    // type 6 hangs at 0.074.
    DravikQ5MakeCabinetSnaps(obj->snap, obj, w, d, h, twoDoors ? type : 0);
    if (twoDoors)
        DravikQ5MakeCabinetAttaches(obj->attach, obj, w, d, h, type);
    else
        DravikQ5MakeOneDoorAttaches(obj->attach, obj, w, d, h, type);
    InvalidateBoundBox(obj);
}

void InitFromToolbox(Snapper* obj)
{
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
}

Graph* Scaled(Graph* graph) { return PutGraphScale(graph, kToolboxScale); }

}  // namespace

Graph* DravikQ5NewCabinetGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                               int32_t twoDoors, int32_t withShelves)
{
    Graph* root = NewGraph();
    const rgb c1 = FrameRgb(obj), c2 = DoorRgb(obj, c1);
    const int32_t shelves = withShelves ? Int(obj, &DravikProp::NoOfShelves, 2) : 0;
    AppendGraph(root, Carcass(w, d, h - kQ5CabinetBoard, shelves, c1));
    // Carcass and doors share a height one board less than h, so 1.2 gives 1.184. A single door
    // takes its state from IsOpenL and its side from IsLeft, which counts as 1 when there is no
    // object.
    const double H = h - kQ5CabinetBoard;
    Graph* doors = twoDoors ? DoorPair(doorType, w, H, d, Int(obj, &DravikProp::IsOpenL, 0),
                                       Int(obj, &DravikProp::IsOpenR, 0), c2)
                            : SingleDoor(doorType, w, H, d, Int(obj, &zp::IsLeft, 1),
                                         Int(obj, &DravikProp::IsOpenL, 0), c2);
    if (doors) AppendGraph(root, doors);
    return root;
}

Graph* DravikQ5NewCabinetDoorGraph(double w, double d, double h, int32_t doorType, int32_t twoDoors,
                                   int32_t hingeLeft, int32_t openL, int32_t openR, rgb colour)
{
    Graph* root = NewGraph();
    const double H = h - kQ5CabinetBoard;
    Graph* doors = twoDoors ? DoorPair(doorType, w, H, d, openL, openR, colour)
                            : SingleDoor(doorType, w, H, d, hingeLeft, openL, colour);
    if (doors) AppendGraph(root, doors);
    return root;
}

Graph* DravikQ5NewTwoDoorGraph(void*, Snapper* obj, double w, double d, double h, int32_t doorType)
{
    Graph* root = NewGraph();
    // The last 0 leaves the shelves out, because in the plan they are objects of their own on the
    // center attach. The toolbox picture has no such objects and passes 1 to have them drawn.
    AppendGraph(root, DravikQ5NewCabinetGraph(obj, w, d, h, doorType, 1, 0));
    return root;
}

Graph* DravikQ5NewOneDoorGraph(void*, Snapper* obj, double w, double d, double h, int32_t doorType)
{
    Graph* root = NewGraph();
    AppendGraph(root, DravikQ5NewCabinetGraph(obj, w, d, h, doorType, 0, 0));
    return root;
}

Graph* DravikQ5NewCabinetToolboxGraph(Snapper* obj, int32_t twoDoors)
{
    return DravikQ5NewCabinetGraph(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                   Real(obj, &zcs::height), Int(obj, &StdCommonProp::DoorType, 0),
                                   twoDoors, 1);
}

Graph* DravikQ5NewOneDoorOutline(void*, Snapper* obj, double w, double d, double h,
                                 int32_t doorType)
{
    Graph* root = NewGraph();
    AppendGraph(root, PickCarcass(w, d, h));
    if (Graph* door = SingleDoor(doorType, w, h, d, Int(obj, &zp::IsLeft, 1),
                                 Int(obj, &DravikProp::IsOpenL, 0), GetIndexColor(kPickIndex)))
        AppendGraph(root, door);
    return root;
}

Graph* DravikQ5NewOutlineGraph(double w, double d, double h)
{
    Graph* root = NewGraph();
    AppendGraph(root, PickCarcass(w, d, h));
    return root;
}

Graph* DravikQ5NewChestBody(Snapper* obj, double w, double d, double h)
{
    Graph* root = NewGraph();
    const rgb c1 = FrameRgb(obj);
    AppendGraph(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, kQ5CabinetBoard, 1, 0, 0, 0, 0,
                                                MakeRgbKind(RgbKindDefault), c1,
                                                MakeRgbKind(RgbKindDefault)));
    // The fronts are narrower than the chest by two boards and lower by one: 0.8 wide and 0.6 high
    // gives 0.768 by 0.584. Drawer type 1, four drawers and no center handle apply when there is
    // no object.
    AppendGraph(root, DravikNewDrawerFrontsGraph(w - 2 * kQ5CabinetBoard, h - kQ5CabinetBoard,
                                                 kQ5CabinetBoard, d, kQ5CabinetBoard,
                                                 Int(obj, &DravikProp::DrawerType, 1),
                                                 Int(obj, &DravikProp::NoOfDrawers, 4),
                                                 Int(obj, &DravikProp::HasCenterHandle, 0), 0, c1));
    return root;
}

Graph* DravikQ5NewChestGraph(Snapper* obj, double w, double d, double h)
{
    Graph* root = NewGraph();
    AppendGraph(root, DravikQ5NewChestBody(obj, w, d, h));
    return root;
}

Snap* DravikQ5MakeCabinetSnaps(Snap* list, Snapper* obj, double w, double d, double h, int32_t kind)
{
    return DravikQ5MakeHangingSnaps(
        list, obj, w, d, h, kind == kQ5KitchenDoorType ? kQ5KitchenHang : kQ5CabinetHang, h);
}

Snap* DravikQ5MakeHangingSnaps(Snap* list, Snapper* obj, double w, double d, double, double zs,
                               double markZ)
{
    // The snaps left and right lie half a gable outside the carcass. For a width of 0.8 they stand
    // at -0.0105 and 0.8105, which is 0.821 apart, so the uprights must be 0.021 further apart
    // than the cabinet is wide.
    const double t = kQ5CabinetGable;
    const double diff = DravikQ5VertAccSnapDiff(obj);
    // A depth of 0.383, compared with a tolerance because it is a double, lets left and right take
    // a second line type as well.
    const bool deep = std::fabs(0.383 - d) < 1e-10;
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    Snap* left = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(-t / 2, 0, zs), kPi / 2,
                         &DravikSnap::Q5ShelfLineV, &zn::left);
    if (deep) AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, DravikQ5Projected(w / 2, d, markZ));
    // The snaps left2 and none repeat left, shifted by diff to either side in depth. They belong
    // to the group lineCheck, and the loop below makes them inactive and undraggable, so they do
    // not compete with left in a drag.
    Snap* left2 = NewSnap(kPkg, klass, left, DravikQ5Projected(-t / 2, -diff, zs), kPi / 2,
                          &DravikSnap::Q5ShelfLineV, &zn::left2);
    Snap* none = NewSnap(kPkg, klass, left2, DravikQ5Projected(-t / 2, diff, zs), kPi / 2,
                         &DravikSnap::Q5ShelfLineV2, &zn::none);
    for (Snap* s : {left2, none}) PutSnapZGroup(s, &DravikZgroup::lineCheck);
    Snap* right = NewSnap(kPkg, klass, none, DravikQ5Projected(w + t / 2, 0, zs), kPi / 2,
                          &DravikSnap::Q5ShelfLineVR, &zn::right);
    if (deep) AddSnapType1(right, &DravikSnap::Q5ShelfLineVR2);
    PutSnapZGroup(right, &zg::right);
    for (Snap* s : {left2, none, right}) {
        PutSnapActive(s, 0);
        PutSnapNoDrag(s, 1);
    }
    DravikQ5RestProjection();
    return list ? list : left;
}

Attach* DravikQ5MakeCabinetAttaches(Attach* list, Snapper*, double w, double d, double h,
                                    int32_t kind)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    // The middle of the front at height h. The door click and the door menu compare the pointer's
    // x with this attach to tell the two leaves apart, so moving it moves the boundary between
    // them.
    const PointValue c = DravikQ5Projected(w / 2, d, h);
    Attach* draw = AttachPointXY(nullptr, &zn::DrawCenter, c.x, c.y, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    const PointValue s = DravikQ5Projected(w / 2, 0, 0);
    // The attach is made for every door type, which keeps the chain at four members; types other
    // than 6 just give it no snap type to take.
    Attach* sink = AttachPointXY(draw, &DravikZname::Sink, s.x, s.y,
                                 kind == kQ5KitchenDoorType ? &DravikSnap::Sink : nullptr);
    AttachAngleXY(sink, s.x, s.y, 3 * kPi / 2, nullptr);
    PutAttachZGroup(sink, &DravikZgroup::Sink);
    // ShelfHor, at half depth, carries the accessories that StackTopLine numbers; center, at the
    // back, carries the shelves. Both are looked up by name, so a new name here would leave those
    // items without layers.
    Attach* shelf =
        AttachLine(sink, &DravikZname::ShelfHor, DravikQ5Projected(0, d / 2, 0),
                   DravikQ5Projected(w, d / 2, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(shelf, &DravikZgroup::horizontal);
    Attach* center = AttachLine(shelf, &zn::center, DravikQ5Projected(w / 2, 0, h),
                                DravikQ5Projected(w / 2, 0, 0), 3 * kPi / 2, 0, &DravikSnap::LineV);
    PutAttachZGroup(center, &zg::center);
    if (list) EndAttachReshape();
    return list ? list : draw;
}

// There is no sink here, and ShelfHor is the head instead of DrawCenter, so both the chain and the
// answer for a new list differ from those of the two-door builder.
Attach* DravikQ5MakeOneDoorAttaches(Attach* list, Snapper*, double w, double d, double h, int32_t)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    Attach* shelf =
        AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Projected(0, d / 2, 0),
                   DravikQ5Projected(w, d / 2, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(shelf, &DravikZgroup::horizontal);
    Attach* center = AttachLine(shelf, &zn::center, DravikQ5Projected(w / 2, 0, h),
                                DravikQ5Projected(w / 2, 0, 0), 3 * kPi / 2, 0, &DravikSnap::LineV);
    PutAttachZGroup(center, &zg::center);
    const PointValue c = DravikQ5Projected(w / 2, d, h);
    Attach* draw = AttachPointXY(center, &zn::DrawCenter, c.x, c.y, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    if (list) EndAttachReshape();
    return list ? list : shelf;
}

void DravikQ5ReshapeTwoDoorCabinet(Snapper* obj)
{
    if (obj) Reshape(obj, true);
}

void DravikQ5ReshapeOneDoorCabinet(Snapper* obj)
{
    if (obj) Reshape(obj, false);
}

void DravikQ5ReshapeChest(Snapper* obj)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The steps are those of Reshape, and the snap and attach lists must exist here too. The pick
    // shape is the bare carcass without drawers, and kind 0 gives the ordinary hang of 0.024.
    PutObjGraphs(obj, DravikQ5NewChestGraph(obj, w, d, h), DravikQ5NewOutlineGraph(w, d, h));
    DravikQ5MakeCabinetSnaps(obj->snap, obj, w, d, h, 0);
    TiskelMetalChestAttaches(obj->attach, obj, w, d, h);
    InvalidateBoundBox(obj);
}

Graph* DravikQ5TwoDoorToolboxShape(Snapper* obj)
{
    // This has to come first, because the builder reads the colours from the object. At 1.35 a
    // cabinet 0.8 wide is drawn 1.08 wide.
    InitFromToolbox(obj);
    return Scaled(DravikQ5NewCabinetToolboxGraph(obj, 1));
}

Graph* DravikQ5OneDoorToolboxShape(Snapper* obj)
{
    InitFromToolbox(obj);
    return Scaled(DravikQ5NewCabinetToolboxGraph(obj, 0));
}

Graph* DravikQ5ChestToolboxShape(Snapper* obj)
{
    InitFromToolbox(obj);
    return Scaled(DravikQ5NewChestBody(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                       Real(obj, &zcs::height)));
}
