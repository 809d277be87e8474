// The chrome shelf cabinets and chests.
#include "dravik/q5/cabinets/chromeshelf.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/cabinets/vcabinet.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Defines a small series of shelf cabinets and drawer chests from one table and supplies the
// handlers they run on. Define turns a table row into a class: the first row installs the shared
// handlers, and the door-pair and chest branches replace the few that differ. Class pictures and
// live objects go through the same GraphOf and Attaches, with a null object standing for the class
// picture, so the property helpers must cope with null. Live objects derive their kind from their
// class and read sizes, types and colours from their properties at each reshape. The 3D body is
// built separately from the same carcass measures.
constexpr const char kPkg[] = "DravikQ5";
// Colour index that ColoursOf gives the frame while the object is being animated.
constexpr rgb kPickIndex = 30;
// Side inset, plate and board thickness of the carcass; the leaf of the doors.
constexpr double kInset = 0.025, kPlate = 0.021, kBoard = 0.016;

// Decides between doors and drawers, which attach points are made, and whether the type number
// means a door type or a drawer type.
enum Kind : int32_t {
    kOneDoor,
    kDoorPair,
    kChest
};

// One class of the series. The door field is a colour name stored as DravikColor, not a shape; the
// shape comes from doorType. The position of a row matters: Define takes it as its index, and the
// Init functions and kNames refer to rows by number.
struct Row {
    const char* name;
    const char* parent;
    Kind kind;
    double width, height;
    const char* door;
    int32_t doorType, shelves, drawers;
};

// Shared by all rows; Define stores it as the class depth.
constexpr double kDepth = 0.383;
// clang-format off
const Row kRows[] = {
    {"MetalChromeShelfCabinetH113", "CabinetClass", kOneDoor, 0.439, 1.122, "Chrome", 5, 3, 0},
    {"MetalChromeShelfCabinetGlassH113", "MetalChromeShelfCabinetH113", kOneDoor, 0.439, 1.122,
     "MilkGlass", 2, 3, 0},
    {"MetalChromeShelfCabinetDDH39", "MetalChromeShelfCabinetH113", kDoorPair, 0.829, 0.39,
     "Chrome", 5, 1, 0},
    {"MetalChromeShelfCabinetGlassDDH39", "MetalChromeShelfCabinetDDH39", kDoorPair, 0.829, 0.39,
     "MilkGlass", 2, 1, 0},
    {"MetalChromeShelfChestH56", "MetalChromeShelfCabinetH113", kChest, 0.439, 0.573, "Chrome", 5,
     0, 3},
    {"MetalChromeShelfChestH39", "MetalChromeShelfChestH56", kChest, 0.829, 0.39, "Chrome", 5, 0,
     2},
};
// clang-format on
const char* const kNames[] = {kRows[0].name, kRows[1].name, kRows[2].name,
                              kRows[3].name, kRows[4].name, kRows[5].name};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// The fallback counts only when there is no object. An object that lacks the property yields the
// cast nil value instead, so the fallback is no default for live objects.
int32_t Int(const Snapper* obj, EnumSym symbol, int32_t otherwise)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : otherwise;
}
// The property value is itself the pointer and still belongs to the object, so a caller that wants
// to delete the colour must copy it first, as Drop does. There is no null check on the object
// here; callers make sure of it.
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}
// Lets a builder return null for nothing to draw, as Doors does for a type it has no shape for.
void Append(Graph* root, Graph* part)
{
    if (part) AppendGraph(root, part);
}
// Fetches the handler of CabinetClass itself rather than that of the object's direct parent. The
// chests rely on this to step over the door and shelf handlers they would otherwise inherit from
// the H113 class. The result may be null, so callers test it, and Fn must match the signature of
// the slot because nothing checks it.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

// The kind is not stored on the object but follows from its ancestry. The two names tested are the
// heads of the chest and door-pair branches in kRows; anything else counts as a single door.
Kind KindOf(const Snapper* obj)
{
    if (DravikQ5IsA(obj, "MetalChromeShelfChestH56")) return kChest;
    if (DravikQ5IsA(obj, "MetalChromeShelfCabinetDDH39")) return kDoorPair;
    return kOneDoor;
}

struct Colours {
    rgb plate, frame, door;
};
Colours ColoursOf(const Snapper* obj)
{
    Colours c {};
    c.plate = obj ? DravikGetColorRgb(Colour(obj, &DravikProp::ShelfColor))
                  : DravikGetStdColorRgb("Beech");
    // Only the frame changes colour during animation; plates and door keep theirs.
    c.frame = !obj               ? DravikGetStdColorRgb("Chrome")
              : IsAnimating(obj) ? GetIndexColor(kPickIndex)
                                 : DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor));
    // Must follow the frame, whose standard chrome it reuses when there is no object.
    c.door = obj ? DravikGetColorRgb(Colour(obj, &DravikProp::DravikColor)) : c.frame;
    return c;
}

// Returns null for a type without a drawing, which leaves the carcass open at the front. The
// accepted types differ by kind: 6 and 13 exist only as pairs, so a single door of type 6 draws
// nothing.
Graph* Doors(const Snapper* obj, double W, double D, double H, int32_t type, bool pair, rgb c)
{
    // The front laps over the side panels and reaches partly over the plates. For the 0.439 by
    // 1.122 cabinet it is 0.421 wide and 1.096 high, starting at x 0.009 and z 0.005, so 0.009
    // stays free on both sides and the far end in z lies at 1.101, one plate thickness short of
    // the full height.
    const double w = W - 2 * kInset + 2 * kBoard, h = H - 2 * kPlate + kBoard;
    const double x0 = kInset - kBoard, z0 = kPlate - kBoard;
    const int32_t openL = Int(obj, &DravikProp::IsOpenL, 0),
                  openR = Int(obj, &DravikProp::IsOpenR, 0);
    const bool glass = type == 1 || type == 2 || type == 17;
    if (pair) {
        if (glass)
            return DravikNewDoubleGlassDoorGraph(w, h, x0, D, z0, kBoard, type, openL, openR, c);
        if ((type >= 3 && type <= 6) || type == 15 || type == 16)
            return DravikNewDoubleDoorGraph(w, h, x0, D, z0, kBoard, type, openL, openR, 1, c);
        if (type == 13)
            return DravikNewSlidingGlassDoorsGraph(w, h, x0, D, z0, kBoard, type, openL, openR, c);
        return nullptr;
    }
    // A single door takes its open state from IsOpenL whichever side it is hinged on; IsOpenR
    // matters only for pairs.
    const int32_t hinge = Int(obj, &zp::IsLeft, 1);
    if (glass) return DravikNewGlassDoorGraph(w, h, x0, D, z0, kBoard, type, hinge, openL, c);
    if ((type >= 3 && type <= 5) || type == 15 || type == 16)
        return DravikNewDoorGraph(w, h, x0, D, z0, type, hinge, openL, 1, c);
    return nullptr;
}

Graph* CabinetGraph(const Snapper* obj, double w, double d, double h, int32_t type, bool pair)
{
    const Colours c = ColoursOf(obj);
    Graph* root = NewGraph();
    Append(root, DravikQ5NewChromeShelfCarcass(w, d, h, kInset, kPlate, kBoard, c.plate, c.frame,
                                               c.plate));
    Append(root, Doors(obj, w, d, h, type, pair, c.door));
    return root;
}

Graph* ChestGraph(const Snapper* obj, double w, double d, double h, int32_t drawerType)
{
    const Colours c = ColoursOf(obj);
    Graph* root = NewGraph();
    Append(root, DravikQ5NewChromeShelfCarcass(w, d, h, kInset, kPlate, kBoard, c.plate, c.frame,
                                               c.plate));
    // The drawer fronts get a group of their own under the Front id, so that
    // DravikQ5ChromeShelfStackLayers can lift them above the carcass by that id.
    Graph* front = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::Front);
    // Unlike the doors, the drawer fronts fill just the opening between the insets and plates:
    // 0.389 by 0.531 for the 0.439 by 0.573 chest.
    Append(front,
           DravikNewDrawerFrontsGraph(w - 2 * kInset, h - 2 * kPlate, kInset, d, kPlate, drawerType,
                                      Int(obj, &DravikProp::NoOfDrawers, 3), 1, 0, c.door));
    return root;
}

// The type is a drawer type for chests and a door type otherwise; TypeOf picks the matching
// property for live objects.
Graph* GraphOf(const Snapper* obj, Kind kind, double w, double d, double h, int32_t type)
{
    return kind == kChest ? ChestGraph(obj, w, d, h, type)
                          : CabinetGraph(obj, w, d, h, type, kind == kDoorPair);
}

// Chests share the attach points of the single-door cabinet. Define passes a null list and object
// to obtain the class's points, while Reshape passes the object's existing list.
Attach* Attaches(Attach* list, Snapper* obj, Kind kind, double w, double d, double h, int32_t type)
{
    return kind == kDoorPair ? DravikQ5MakeVCabinetAttaches(list, obj, w, d, h, type)
                             : DravikQ5MakeOneDoorAttaches(list, obj, w, d, h, type);
}

int32_t TypeOf(const Snapper* obj, Kind kind)
{
    return kind == kChest ? Int(obj, &DravikProp::DrawerType, 8)
                          : Int(obj, &StdCommonProp::DoorType, 5);
}

// Run this after a change of size, type, colour or open state, as graphs, snaps and attach points
// are all derived from the properties read here. The bounding box is invalidated last, once the
// new geometry is in place.
void Reshape(Snapper* obj)
{
    const Kind kind = KindOf(obj);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = TypeOf(obj, kind);
    // PutObjGraphs takes two graphs, so the drawing is built twice; handing over one pointer for
    // both would make them share a tree.
    PutObjGraphs(obj, GraphOf(obj, kind, w, d, h, type), GraphOf(obj, kind, w, d, h, type));
    DravikQ5MakeCabinetSnaps(obj->snap, obj, w, d, h, 0);
    Attaches(obj->attach, obj, kind, w, d, h, type);
    InvalidateBoundBox(obj);
}

// Fills the toolbox init slot so that whatever the parent class has there does not run for this
// series.
void InitsNothing(Snapper*) { }

Graph* ToolboxShape(Snapper* obj)
{
    // Runs before anything is read, since an init handler may set the very properties the shape is
    // built from. It goes through the object's own slot, so a derived class can still supply one.
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    const Kind kind = KindOf(obj);
    return PutGraphScale(GraphOf(obj, kind, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                 Real(obj, &zcs::height), TypeOf(obj, kind)),
                         1.35);
}

// The shelves in the plates' colour (glass when asked), 0.05 narrower than the cabinet.
void Drop(Snapper* obj, PointValue p)
{
    // The base drop comes first and may end the object's life, hence the checks before its
    // properties are read.
    if (auto drop = Cabinet<void (*)(Snapper*, PointValue)>(kStdDrop)) drop(obj, p);
    if (!obj || !IsFullyAlive(obj) || IsDropped(obj)) return;
    const int32_t glass = Int(obj, &DravikProp::HasGlasShelves, 0);
    // Both branches yield a colour owned by this function, which is why it can be deleted at the
    // end. Without the copy, the delete would destroy the colour still held by the cabinet's
    // ShelfColor property.
    DravikColor* colour = glass ? DravikNewStdColor("ClearGlass")
                                : DravikCopyColor(Colour(obj, &DravikProp::ShelfColor));
    DravikQ5AutoInsertShelf(FindAttach(obj, &zn::center), Int(obj, &DravikProp::NoOfShelves, 0),
                            Real(obj, &zcs::width) - 2 * kInset, Real(obj, &zcs::depth), colour,
                            glass, 1, 0);
    DravikDeleteColor(&colour);
}

// Goes straight to the CabinetClass drop, so the shelf insertion in Drop is skipped for chests.
void ChestDrop(Snapper* obj, PointValue p)
{
    if (auto drop = Cabinet<void (*)(Snapper*, PointValue)>(kStdDrop)) drop(obj, p);
}
// Bypasses the door click inherited from the H113 class; chests have no door to open.
void ChestClick(Snapper* obj, PointValue p)
{
    if (auto click = Cabinet<void (*)(Snapper*, PointValue)>(kStdClick2))
        DravikWithoutReordering([&] { click(obj, p); });
}
void ChestMenu(Snapper* obj, pseq* items, PointValue p)
{
    if (auto menu = Cabinet<void (*)(Snapper*, pseq*, PointValue)>(kStdGetContextMenu))
        menu(obj, items, p);
}

void StateChange(Snapper* obj)
{
    // The object connected on the left snap is updated before this one rebuilds. If it belongs to
    // this series too, it does the same in turn, so the update travels along the left connections
    // first.
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        DravikWithoutReordering([carrier] { CallObjSlot(carrier, kStdUpdateStateChange); });
    DravikQ5RebuildInPlace(obj);
    if (auto parent = Cabinet<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

// Looks up the article by a key made from the class name, with a quantity of one. Renaming a class
// therefore changes the key it is found under. The entry goes to the owner when there is one, else
// to the part itself.
void RefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    if (!part || !list || !part->klass) return;
    char key[kDravikLookupKeySize];
    DravikFormatArticleKey(key, sizeof key, "Q5 %s", DravikKeyWord(ObjClass(part)->name));
    DravikLookupItemArticle(owner ? owner : part, key, 1.0, list);
}

// The plates in beech, the side panels in chrome, the front in its finish.
intptr_t Body3D(Snapper* obj, int32_t quality)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), x0 = kQ5CabinetGable;
    // Below 0.082 wide, 0.032 deep or 0.042 high, boards would get zero or negative sizes, so no
    // body is made. Written as negated comparisons, the tests also turn away NaN.
    if (!(w > 2 * kInset + 2 * kBoard) || !(d > 2 * kBoard) || !(h > 2 * kPlate)) return 0;
    // Every x below includes x0, the gable offset; a block added without it would stand shifted
    // against the rest.
    const double P = kInset, T = kPlate, S = kBoard, inner = h - 2 * T;
    std::vector<Q5Block3D> plates = {
        DravikQ5AxisBlock(x0, 0, 0, w, d, T),
        DravikQ5AxisBlock(x0, 0, h - T, w, d, T),
        DravikQ5AxisBlock(x0 + P, 0, T, w - 2 * P, S, inner),
    };
    // The side panels run between the back board and the front edge zone, 0.351 deep at the
    // standard depth, so they do not intersect the back.
    std::vector<Q5Block3D> sides = {
        DravikQ5AxisBlock(x0 + P, S, T, S, d - 2 * S, inner),
        DravikQ5AxisBlock(x0 + w - P - S, S, T, S, d - 2 * S, inner),
    };
    std::vector<Q5Block3D> front;
    const Kind kind = KindOf(obj);
    const double fw = w - 2 * P, fx = x0 + P;
    // A closed leaf is a board lying in front of the cabinet depth. An open one stands at a right
    // angle: width and thickness swap, and it sits at the hinge edge, which for a right hinge is
    // one board thickness inside the far end. The door type is not read here.
    auto leaf = [&](double x, double lw, bool open, bool hingeLeft) {
        if (!open) return DravikQ5AxisBlock(x, d, T, lw, S, inner);
        return DravikQ5AxisBlock(hingeLeft ? x : x + lw - S, d, T, S, lw, inner);
    };
    const bool openL = Int(obj, &DravikProp::IsOpenL, 0) != 0,
               openR = Int(obj, &DravikProp::IsOpenR, 0) != 0;
    if (kind == kChest) {
        const int32_t n = Int(obj, &DravikProp::NoOfDrawers, 3);
        // Keeps the division below away from zero and the loop short; with a count outside 1 to 10
        // the chest is built without fronts.
        if (n >= 1 && n <= 10) {
            // Gaps lie only between fronts, hence n - 1 of them. For the 0.573 chest with 3
            // drawers the opening is 0.531, each front is (0.531 - 0.006) / 3 = 0.175 high, and
            // the last ends at 0.552, exactly at the upper plate.
            const double gap = 0.003, fh = (inner - (n - 1) * gap) / n;
            for (int32_t i = 0; i < n; ++i)
                front.push_back(DravikQ5AxisBlock(fx, d, T + i * (fh + gap), fw, S, fh));
        }
    } else if (kind == kDoorPair) {
        // IsOpenL moves the leaf at the higher x, hinged on its far edge, and IsOpenR the one at
        // the lower x. Swapping them would open the wrong leaf.
        front.push_back(leaf(fx + fw / 2, fw / 2, openL, false));
        front.push_back(leaf(fx, fw / 2, openR, true));
    } else {
        front.push_back(leaf(fx, fw, openL, Int(obj, &zp::IsLeft, 1) != 0));
    }
    return DravikQ5PlacedCabinetBody3D(
        obj,
        {{plates, DravikGetColorName(Colour(obj, &DravikProp::ShelfColor))},
         {sides, DravikGetColorName(Colour(obj, &DravikProp::FrameColor))},
         {front, DravikGetColorName(Colour(obj, &DravikProp::DravikColor))}},
        quality);
}

// Builds the class for one row of kRows. Handlers are set only where a branch begins; the glass
// variants and the H39 chest set none and live on what they inherit.
void Define(size_t index)
{
    const Row& row = kRows[index];
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, row.parent));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    // The other rows all descend from this class, so the shared handlers are installed once.
    if (index == 0) {
        SetStdSlot(klass, kStdReshape, &Reshape);
        SetStdSlot(klass, kSlotInitFromToolbox, &InitsNothing);
        SetStdSlot(klass, kStdDrop, &Drop);
        SetStdSlot(klass, kStdUpdateStateChange, &StateChange);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
        SetStdSlot(klass, kStdClick2, &DravikQ5OneDoorClick);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5ChromeShelfStackLayers);
        SetStdSlot(klass, kStdGetContextMenu, &DravikQ5OneDoorContextMenu);
        SetStdSlot(klass, kSlotGetRefParts, &RefParts);
        SetStdSlot(klass, kSlotGet3D, &Body3D);
    }
    // The glass door pair derives from this class and gets the two-door handlers through it.
    if (std::strcmp(row.name, "MetalChromeShelfCabinetDDH39") == 0) {
        SetStdSlot(klass, kStdClick2, &DravikQ5TwoDoorClick);
        SetStdSlot(klass, kStdGetContextMenu, &DravikQ5TwoDoorContextMenu);
    }
    // Replaces the shelf and door handlers for both chests, the H39 one being derived from this
    // class.
    if (std::strcmp(row.name, "MetalChromeShelfChestH56") == 0) {
        SetStdSlot(klass, kStdDrop, &ChestDrop);
        SetStdSlot(klass, kStdClick2, &ChestClick);
        SetStdSlot(klass, kStdGetContextMenu, &ChestMenu);
    }
    const double w = row.width, d = kDepth, h = row.height;
    DravikQ5PutCabinetClassSizes(klass, w, d, h, h);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, row.door);
    PutProp(klass, &StdCommonProp::DoorType, row.doorType);
    PutProp(klass, &DravikProp::NoOfShelves, row.shelves);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    DravikQ5PutClassColour(klass, &DravikProp::ShelfColor, "Beech");
    PutProp(klass, &DravikProp::HasGlasShelves, 0);
    PutProp(klass, &DravikProp::DontSnapOnWand, 0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets38");
    // Set once at the head of the series; only single doors read it as their hinge side.
    if (index == 0) PutProp(klass, &zp::IsLeft, 1);
    if (row.kind == kChest) {
        PutProp(klass, &DravikProp::NoOfDrawers, row.drawers);
        PutProp(klass, &DravikProp::HasCenterHandle, 1);
        PutProp(klass, &DravikProp::DrawerType, 8);
    }
    // Without an object: chrome with beech plates; the chests' class pictures show drawer type 5.
    const int32_t type = row.kind == kChest ? 5 : row.doorType;
    PutClassGraphs(klass, GraphOf(nullptr, row.kind, w, d, h, type),
                   GraphOf(nullptr, row.kind, w, d, h, type));
    PutClassSnaps(klass, DravikQ5MakeCabinetSnaps(nullptr, nullptr, w, d, h, 0), 2.0,
                  Attaches(nullptr, nullptr, row.kind, w, d, h, type));
}

}  // namespace

void InitMetalChromeShelfCabinetH113Class() { Define(0); }
void InitMetalChromeShelfCabinetGlassH113Class() { Define(1); }
void InitMetalChromeShelfCabinetDDH39Class() { Define(2); }
void InitMetalChromeShelfCabinetGlassDDH39Class() { Define(3); }
void InitMetalChromeShelfChestH56Class() { Define(4); }
void InitMetalChromeShelfChestH39Class() { Define(5); }

// The count may be null. The array is static and must not be freed.
const char* const* DravikQ5ChromeShelfCabinetNames(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kNames));
    return kNames;
}

// P is the side inset, T the plate thickness and S the board thickness. In these faces z starts at
// the TopSheet group with 0 and reaches BottomSheet at H - T. Each part gets its own group id,
// which the stacking function uses to order the layers, so a face put in the wrong group is drawn
// at the wrong depth.
Graph* DravikQ5NewChromeShelfCarcass(double W, double D, double H, double P, double T, double S,
                                     rgb back, rgb frame, rgb plate)
{
    // Must precede the contrast values, which are taken from the final plate colour. The back
    // keeps the colour passed in but is drawn with the plate's contrast.
    if (GetRgbKind(plate) == 5) plate = frame;
    const int32_t lp = DravikContrast(plate), lf = DravikContrast(frame);
    Graph* root = NewGraph();
    Graph* bottom = DravikAddGroup(root, &DravikGid::BottomSheet);
    DravikAddFace(bottom, 0, 0, H - T, kDravikFaceTop, W, D, plate, lp);
    DravikAddFace(bottom, 0, D, H - T, kDravikFaceFront, W, T, plate, lp);
    // Side faces take their height first and then their depth, whereas top and front faces start
    // with the width.
    DravikAddFace(bottom, 0, 0, H - T, kDravikFaceSide, T, D, plate, lp);
    Graph* backSide = DravikAddGroup(root, &DravikGid::BackSide);
    DravikAddFace(backSide, P, 0, T, kDravikFaceTop, W - 2 * P, S, back, lp);
    DravikAddFace(backSide, P, S, T, kDravikFaceFront, W - 2 * P, H - 2 * T, back, lp);
    DravikAddFace(backSide, P, 0, T, kDravikFaceSide, H - 2 * T, S, back, lp);
    DravikAddFace(DravikAddGroup(root, &DravikGid::RightSheet), W - P - S, S, T, kDravikFaceSide,
                  H - 2 * T, D - 2 * S, frame, lf);
    DravikAddFace(DravikAddGroup(DravikAddGroup(root, &DravikGid::RightEdge), &gd::None), W - P - S,
                  D - S, T, kDravikFaceFront, S, H - 2 * T, frame, lf);
    DravikAddFace(DravikAddGroup(root, &DravikGid::LeftSheet), P, S, T, kDravikFaceSide, H - 2 * T,
                  D - 2 * S, frame, lf);
    DravikAddFace(DravikAddGroup(DravikAddGroup(root, &DravikGid::LeftEdge), &gd::None), P, D - S,
                  T, kDravikFaceFront, S, H - 2 * T, frame, lf);
    DravikAddFace(DravikAddGroup(root, &DravikGid::TopSheet), 0, 0, 0, kDravikFaceTop, W, D, plate,
                  lp);
    Graph* edge = DravikAddGroup(root, &DravikGid::TopEdge);
    DravikAddFace(edge, 0, D, 0, kDravikFaceFront, W, T, plate, lp);
    DravikAddFace(edge, 0, 0, 0, kDravikFaceSide, T, D, plate, lp);
    return root;
}

// Assigns drawing layers from n upwards and returns the next free one, so callers can chain
// objects. The carcass's own shelves come first, then the front, and the top plate with its edge
// above them.
int32_t DravikQ5ChromeShelfStackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    n = DravikQ5StackCabinetShelves(obj, n);
    PutGidLayer(obj, &DravikGid::LeftSheet, n);
    PutGidLayer(obj, &DravikGid::LeftSheet, n + 1);
    PutGidLayer(obj, &DravikGid::LeftEdge, n + 2);
    PutGidLayer(obj, &DravikGid::Front, n + 3);
    PutGidLayer(obj, &DravikGid::InFront, n + 4);
    PutGidLayer(obj, &DravikGid::TopSheet, n + 5);
    PutGidLayer(obj, &DravikGid::TopEdge, n + 6);
    // Must stay one past the highest offset used above. If the shelves end at 10, Front gets 13,
    // TopEdge 16, and the first item on top gets 17.
    n += 7;
    if (!FindAttach(obj, &DravikZname::ShelfHor)) return n;
    // Items along the ShelfHor line are stacked above the whole cabinet. Each takes one layer, and
    // its own handler, if it has one, continues from the next and reports where it stopped. Hidden
    // items use up no layer.
    ForEachLineItem(obj, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, true, [&](Snapper* item) {
        if (!DravikIsHorizontalAcc(item) || GetPropOrNil(item, &zp::Hidden)) return;
        PutObjLayer2(item, n);
        auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
        n = fn ? fn(item, n + 1) : n + 1;
    });
    return n;
}
