// The E-series cabinets' class table, pictures, methods and 3D bodies.
#include "dravik/q5/cabinets/ecabinet.h"

#include <array>
#include <iterator>
#include <utility>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/cabinets/cabarticle.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/cabrows.h"
#include "dravik/q5/cabinets/chest.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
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

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kCab38[] = "DravikQ5Cabinets38";
// One board thickness sets the whole depth build-up of a front: a shut leaf stands with its face
// at D + t and ends at H + t, and a panel's face lies at D + 1.1 * t. The pictures and the 3D
// blocks both work from it, so they stay in step.
constexpr double t = kQ5CabinetBoard;
constexpr double kToolboxScale = 1.35;
constexpr double kInset = 0.06;  // the panel's margin inside the leaf
constexpr rgb kPickIndex = 30;
constexpr int kPerforatedIndex = 14;

// A null object reads as 0. The class graphs are built without an object, so the readers here have
// to bear null.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// The fallback answers for a null object alone. On a live object the stored value is returned as
// read, so a property that was never put does not give the fallback.
int32_t Int(const Snapper* obj, EnumSym symbol, int32_t otherwise)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : otherwise;
}
// Unlike Real and Int this does not test obj; FrontRgb tests it before calling, and any new caller
// has to see to that itself.
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}
rgb FrontRgb(const Snapper* obj)
{
    return obj ? DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor))
               : DravikGetStdColorRgb("Beech");
}
// Both the drawn leaf and the 3D leaf ask this, so a door type added here gets its panel in the
// picture and in the body alike. Its colour or finish is chosen separately, in
// DravikQ5NewECabinetLeaf and in PanelFinish.
bool HasPanel(int32_t type) { return type == 7 || type == 8 || type == 10 || type == 14; }

// Fetches the method of CabinetClass itself. A method that extends the base one has to call it
// this way: going through the object's own slot would lead back to the extending method and
// recurse without end.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

// A closed path through model points, placed at the origin; filled in the colour, or in the
// palette colour when an index is given.
void Path(Graph* parent, DravikPoint3 origin, std::vector<DravikPoint3> points, rgb fill,
          int32_t outline, int fillIndex = -1)
{
    const PointValue at = DravikProjectPoint(origin.x, origin.y, origin.z);
    Graph* path = AddGPath(parent, at.x, at.y, 1, &gd::None);
    SetGraphLineColorIndex(path, outline);
    if (fillIndex >= 0)
        SetGraphFillColorIndex(path, fillIndex);
    else
        SetGraphFillColor(path, fill);
    // The first corner is repeated to close the outline, so points must hold at least one entry.
    // The vector is the function's own copy and the caller's list stays as it was.
    points.push_back(points.front());
    for (size_t i = 0; i < points.size(); ++i) {
        // The path already sits at the projected origin, so its corners are projected as offsets
        // from that origin. Projecting the full model points here would add the origin twice.
        const PointValue p = DravikProjectPoint(points[i].x - origin.x, points[i].y - origin.y,
                                                points[i].z - origin.z);
        if (i == 0)
            GPathMoveToXY(path, p.x, p.y);
        else
            GPathLineToXY(path, p.x, p.y);
    }
    EndGPath(path, 0);
}

void Marks(Graph* g, double x, double y, double z, int32_t k)
{
    AppendGraph(g, DravikNewGlassMarksGraph(x, y, z, k));
}

// Larger x is the left leaf: IsOpenL governs the half from W / 2 to W and IsOpenR the half from 0
// to W / 2. The two flags are read separately, so one leaf can be drawn open beside a shut one.
// Types 15, 16 and 17 return before either flag is read.
Graph* TwoDoors(Snapper* obj, double W, double D, double H, int32_t type, rgb c, int32_t k)
{
    if (type == 15 || type == 16)
        return DravikNewDoubleDoorGraph(W, H, 0, D, 0, t, type, 0, 0, 0, c);
    if (type == 17) return DravikNewDoubleGlassDoorGraph(W, H, 0, D, 0, t, type, 0, 0, c);
    Graph* g = NewGraph();
    const double H2 = H + t;
    if (Int(obj, &DravikProp::IsOpenL, 0)) {
        // An open leaf is H + 2 * t high and starts at z = -t, so it ends at H + t, level with the
        // bottom edge of a shut leaf.
        AppendGraph(g, DravikNewDoorGraph(W / 2, H + 2 * t, W / 2, D, -t, type, 0, 1, 0, c));
    } else {
        AppendGraph(g, DravikQ5NewECabinetLeaf(W / 2, W / 2, D, H, type, 0, c));
        AppendGraph(g, DravikQ5NewECabinetHandle(type, 1, W / 2, D, H / 2, c));
        if (type == 7) Marks(g, 3 * W / 4, D, 3 * H2 / 4, k);
    }
    if (Int(obj, &DravikProp::IsOpenR, 0)) {
        AppendGraph(g, DravikNewDoorGraph(W / 2, H + 2 * t, -t, D, -t, type, 1, 1, 0, c));
    } else {
        AppendGraph(g, DravikQ5NewECabinetLeaf(0, W / 2, D, H, type, 1, c));
        AppendGraph(g, DravikQ5NewECabinetHandle(type, 0, W / 2, D, H / 2, c));
        if (type == 7) Marks(g, W / 4, D, H2 / 4, k);
    }
    return g;
}

// IsLeft set means hinged at x = 0: the handle is then placed back from x = W, otherwise forward
// from x = 0. With no object the door is taken as left-hinged and shut.
Graph* OneDoor(Snapper* obj, double W, double D, double H, int32_t type, rgb c, int32_t k)
{
    const int32_t l = Int(obj, &zp::IsLeft, 1), open = Int(obj, &DravikProp::IsOpenL, 0);
    if (type == 15) {
        // While the object is animating, a door of type 15 is replaced by a shut one of type 5,
        // whatever its open flag says; its own picture returns with the first redraw after the
        // animation.
        if (obj && IsAnimating(obj)) return DravikNewDoorGraph(W, H, 0, D, 0, 5, l, 0, 0, c);
        return DravikNewDoorGraph(W, H, 0, D, 0, 15, l, open, 0, c);
    }
    if (type == 17) return DravikNewGlassDoorGraph(W, H, 0, D, 0, t, 17, l, open, c);
    if (open) {
        const double xo = obj && Int(obj, &zp::IsLeft, 0) ? -t : 0;
        return DravikNewDoorGraph(W, H + 2 * t, xo, D, -t, type, l, open, 0, c);
    }
    Graph* g = NewGraph();
    const double H2 = H + t;
    AppendGraph(g, DravikQ5NewECabinetLeaf(0, W, D, H, type, l, c));
    if (l) {
        AppendGraph(g, DravikQ5NewECabinetHandle(type, 0, W, D, H / 2, c));
        if (type == 7) {
            Marks(g, W / 4, D, 3 * H2 / 4, k);
            Marks(g, 5 * W / 8, D, H2 / 4, k);
        }
    } else {
        AppendGraph(g, DravikQ5NewECabinetHandle(type, 1, 0, D, H / 2, c));
        if (type == 7) {
            Marks(g, W / 4, D, H2 / 4, k);
            Marks(g, 5 * W / 8, D, 3 * H2 / 4, k);
        }
    }
    return g;
}

// Rebuilds the pictures, snaps and attaches from the object's current properties, so sizes, door
// type and open flags must be put before this runs. A null object is left alone.
void Reshape(Snapper* obj, bool twoDoors)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = Int(obj, &StdCommonProp::DoorType, 0);
    Graph* second = twoDoors ? DravikQ5NewECabinetDDOutline(nullptr, obj, w, d, h, type)
                             : DravikQ5NewOneDoorOutline(nullptr, obj, w, d, h, type);
    Graph* graph = twoDoors ? DravikQ5NewECabinetDDClassGraph(nullptr, obj, w, d, h, type)
                            : DravikQ5NewECabinetClassGraph(nullptr, obj, w, d, h, type);
    PutObjGraphs(obj, graph, second);
    // The object's existing snap and attach lists are handed in and the returned pointers are not
    // stored, so these calls count on the lists being updated in place. Define passes null
    // instead, to have new lists made for the class.
    DravikQ5MakeCabinetSnaps(obj->snap, obj, w, d, h, 0);
    DravikQ5MakeOneDoorAttaches(obj->attach, obj, w, d, h, type);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj, int32_t twoDoors)
{
    // The slot runs before the picture is built, because the picture reads its colour, sizes and
    // door type from the object's properties.
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    return PutGraphScale(DravikQ5NewECabinetToolboxGraph(obj, twoDoors), kToolboxScale);
}

// ---- 3D ----

const char* PanelFinish(int32_t type, const char* frame)
{
    switch (type) {
    case 7:
        return "MilkGlass";
    case 8:
        return "Steel";
    case 14:
        return "Carbon";
    default:
        return frame;
    }
}

// A leaf from x0 (the frame of the carcass blocks) w wide, shut 0.016 before the carcass and
// 0.016 lower than it, or turned open about its hinge; its panel before it when shut.
void LeafBlocks(double x0, double w, double d, double h, bool open, bool hingeLeft, int32_t type,
                std::vector<Q5Block3D>* leaves, std::vector<Q5Block3D>* panels)
{
    const double leafH = h + t;
    if (open) {
        // An open leaf is the shut one with width and thickness exchanged: t along x and w along
        // the depth, starting at the carcass front d. Hinged on the right, a leaf 0.439 wide
        // starts at x0 + 0.439 - t, so its outer side stays flush with the carcass.
        leaves->push_back(DravikQ5AxisBlock(hingeLeft ? x0 : x0 + w - t, d, 0, t, w, leafH));
        return;
    }
    leaves->push_back(DravikQ5AxisBlock(x0, d, 0, w, t, leafH));
    // The margin is taken off on both sides, so a leaf must exceed 0.12 each way or the panel
    // block would get no size or a negative one. A leaf 0.439 wide carries a panel 0.439 - 0.12 =
    // 0.319 wide.
    if (HasPanel(type) && w > 2 * kInset && leafH > 2 * kInset)
        panels->push_back(DravikQ5AxisBlock(x0 + kInset, d + t, kInset, w - 2 * kInset, 0.1 * t,
                                            leafH - 2 * kInset));
}

intptr_t Body3D(Snapper* obj, int32_t quality)
{
    std::vector<Q5Block3D> carcass, leaves, panels;
    DravikQ5CabinetBlocks(obj, &carcass, nullptr);
    // Without carcass blocks there is nothing to hang doors on, and 0 is returned before any leaf
    // is built.
    if (carcass.empty()) return 0;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), x0 = kQ5CabinetGable;
    const int32_t type = Int(obj, &StdCommonProp::DoorType, 0);
    // The Pralve pairs are never drawn open; nor are they built so.
    const bool fixed = type == 15 || type == 16 || type == 17;
    if (DravikQ5IsA(obj, "ECabinetDDGlass")) {
        // The left leaf takes the half with the larger x and is hinged at its far side, the right
        // leaf is hinged at x0. Open leaves thus stand at the two outer sides, as in TwoDoors.
        LeafBlocks(x0 + w / 2, w / 2, d, h, !fixed && Int(obj, &DravikProp::IsOpenL, 0), false,
                   type, &leaves, &panels);
        LeafBlocks(x0, w / 2, d, h, !fixed && Int(obj, &DravikProp::IsOpenR, 0), true, type,
                   &leaves, &panels);
    } else {
        LeafBlocks(x0, w, d, h, Int(obj, &DravikProp::IsOpenL, 0) != 0,
                   Int(obj, &zp::IsLeft, 1) != 0, type, &leaves, &panels);
    }
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    const char* frame = DravikGetColorName(Colour(obj, &DravikProp::FrameColor));
    // Carcass and leaves share the frame's finish but stay separate groups; the panels are a third
    // group because their finish can differ from the frame's.
    return DravikQ5Body3D({{carcass, frame}, {leaves, frame}, {panels, PanelFinish(type, frame)}},
                          origin, rot, quality);
}

// ---- The class table ----

typedef void (*InitFn)(Snapper*);
typedef int32_t (*ActiveFn)(Snapper*, void*);

// One row defines one class, and its position counts: the Init functions, the two root constants,
// the article list and the test for the shallow cabinet in Define all use the index. A row put in
// the middle shifts them all. A row's parent stands above it in the table, apart from
// CabinetClass, which is defined elsewhere.
struct ERow {
    const char* name;
    const char* parent;
    // Has to agree with the root the row descends from. Define picks the class pictures by this
    // number, whereas Reshape and the clicks come from the slots set on the root; a mismatch would
    // change the front at the first reshape.
    int32_t doors;
    double width, depth, height;
    // The door type steers the whole front: 7, 8, 10 and 14 have a panel, 11 and 12 a stem knob,
    // and 15 and 16 are drawn by the shared door functions. The shelf count is what
    // DravikQ5DropECabinet inserts, 0 for none.
    int32_t doorType, shelves;
    const char* frontColour;
    // A null init or active makes Define leave that slot as the class received it from its parent.
    InitFn init;
    ActiveFn active;
    const char* lookupName;
    // Written as width, height, depth, while the numeric fields run width, depth, height: 0.829,
    // 0.383, 0.756 stands beside 83x76x38. The lookup name can carry other figures, 85x80x38 in
    // that same row, so neither text can be derived from the other.
    const char* sizeText;
    int32_t keyKind;
};

// clang-format off
const ERow kRows[] = {
    {"ECabinetGlass", "CabinetClass", 1, 0.439, 0.383, 1.122, 7, 3, "MilkGlass",
     &DravikQ5InitWoodCabinet, &DravikQ5ECabinetSelectActive, "ECabGlassD44x113x38", "44x113x38", 2},
    {"ECabinetPerf", "ECabinetGlass", 1, 0.439, 0.383, 1.122, 8, 3, "MilkGlass", nullptr, nullptr,
     "ECabPerfD44x113x38", "44x113x38", 3},
    {"ECabinetBeech", "ECabinetGlass", 1, 0.439, 0.383, 1.122, 10, 3, "Beech",
     &DravikQ5InitBeechDoorCabinet, nullptr, "ECabBeech44x113x38", "44x113x38", 2},
    {"ECabinetGlass25", "ECabinetGlass", 1, 0.439, 0.25, 1.122, 7, 3, "MilkGlass",
     &DravikQ5InitWoodCabinet, nullptr, "ECabGlassD44x113x25", "44x113x25", 2},
    {"ECabinetCarbon", "ECabinetGlass", 1, 0.439, 0.383, 1.122, 14, 3, "Carbon",
     &DravikQ5InitCarbonChest, &DravikQ5SelectAlways, "ECabCarbonD44x113x38", "44x113x38", 2},
    {"ECabinetPralve", "ECabinetGlass", 1, 0.439, 0.383, 0.39, 15, 0, "BlackMetallic",
     &DravikQ5InitPralveChest, &DravikQ5PralveChestActive, "CabPralveD44x39x38", "44x39x38", 1},
    {"ECabinetDDGlass", "ECabinetGlass", 2, 0.829, 0.383, 0.756, 7, 2, "MilkGlass", nullptr,
     nullptr, "ECabGlassDD85x80x38", "83x76x38", 2},
    {"ECabinetDDPerf", "ECabinetDDGlass", 2, 0.829, 0.383, 0.756, 8, 2, "MilkGlass", nullptr,
     nullptr, "ECabPerfDD85x80x38", "83x76x38", 3},
    {"ECabinetDDBeech", "ECabinetDDGlass", 2, 0.829, 0.383, 0.756, 10, 2, "Beech",
     &DravikQ5InitBeechDoorCabinet, nullptr, "ECabBeechDD85x80x38", "83x76x38", 2},
    {"ECabinetDDBirch", "ECabinetDDGlass", 2, 0.629, 0.383, 0.939, 11, 2, "MilkGlass", nullptr,
     nullptr, "ECabSolidDD65x98x38", "63x94x38", 1},
    {"ECabinetDDBirchW46", "ECabinetDDBirch", 2, 0.439, 0.383, 0.939, 12, 2, "MilkGlass", nullptr,
     nullptr, "ECabSolidDD46x98x38", "44x94x38", 1},
    {"ECabinetDDCarbon", "ECabinetDDGlass", 2, 0.829, 0.383, 0.756, 14, 2, "Carbon",
     &DravikQ5InitCarbonChest, &DravikQ5SelectAlways, "ECabCarbonDD85x80x38", "83x76x38", 2},
    {"ECabinetDDPralve", "ECabinetDDGlass", 2, 0.829, 0.383, 0.39, 15, 0, "BlackMetallic",
     &DravikQ5InitPralveChest, &DravikQ5SelectAlways, "CabPralveDD85x39x38", "83x39x38", 1},
    {"ECabinetDDPralve2", "ECabinetDDPralve", 2, 0.629, 0.383, 0.573, 16, 2, "Black",
     &DravikQ5InitPralve2Chest, &DravikQ5SelectAlways, "CabPralve2DD63x57x38", "63x57x38", 1},
};
// clang-format on
constexpr size_t kOneDoorRoot = 0, kTwoDoorRoot = 6;

constexpr auto kNames = DravikQ5RowNames<kRows>();
// Runs parallel to kRows; Define takes the entry at the row's own index.
constexpr auto kRefParts = DravikQ5RowArticles<kRows>();

// Creates the class under its parent, sets the slots, then puts the properties and builds the
// pictures, snaps and attaches. The shared methods are set on the two roots alone; the two-door
// root replaces four of them and leaves the rest, such as enter, drop and the 3D body, to the
// one-door root above it.
void Define(size_t index)
{
    const ERow& row = kRows[index];
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, row.parent));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    if (index == kOneDoorRoot) {
        SetStdSlot(klass, kStdClick2, &DravikQ5OneDoorClick);
        SetStdSlot(klass, kStdEnter, &DravikQ5EnterCabinet);
        SetStdSlot(klass, kStdDrop, &DravikQ5DropECabinet);
        SetStdSlot(klass, kStdToolboxShape, &DravikQ5ECabinetToolboxShape);
        SetStdSlot(klass, kStdReshape, &DravikQ5ReshapeECabinet);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5ECabinetStackLayers);
        SetStdSlot(klass, kStdGetContextMenu, &DravikQ5OneDoorContextMenu);
        SetStdSlot(klass, kSlotGet3D, &Body3D);
    } else if (index == kTwoDoorRoot) {
        SetStdSlot(klass, kStdClick2, &DravikQ5TwoDoorClick);
        SetStdSlot(klass, kStdToolboxShape, &DravikQ5ECabinetDDToolboxShape);
        SetStdSlot(klass, kStdReshape, &DravikQ5ReshapeECabinetDD);
        SetStdSlot(klass, kStdGetContextMenu, &DravikQ5TwoDoorContextMenu);
    }
    if (row.init) SetStdSlot(klass, kSlotInitFromToolbox, row.init);
    if (row.active) SetStdSlot(klass, kStdToolboxSelectActive, row.active);
    SetStdSlot(klass, kSlotGetRefParts, kRefParts[index]);

    const double w = row.width, d = row.depth, h = row.height;
    DravikQ5PutCabinetClassSizes(klass, w, d, h, h);
    PutProp(klass, &DravikProp::DontSnapOnWand, 1);
    PutProp(klass, &zp::IsLeft, 1);
    PutProp(klass, &StdCommonProp::DoorType, row.doorType);
    PutProp(klass, &DravikProp::NoOfShelves, row.shelves);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, row.frontColour);
    // Index 3 is the cabinet 0.25 deep, which goes with its own package; the other rows are 0.383
    // deep.
    PutStrProp(klass, &DravikProp::SelectPkg, index == 3 ? "DravikQ5Cabinets25" : kCab38);
    const bool two = row.doors == 2;
    // No object is passed, so the class pictures show shut doors in the standard beech colour
    // whatever the row's front colour is.
    PutClassGraphs(klass,
                   two ? DravikQ5NewECabinetDDClassGraph(nullptr, nullptr, w, d, h, row.doorType)
                       : DravikQ5NewECabinetClassGraph(nullptr, nullptr, w, d, h, row.doorType),
                   two ? DravikQ5NewECabinetDDOutline(nullptr, nullptr, w, d, h, row.doorType)
                       : DravikQ5NewOneDoorOutline(nullptr, nullptr, w, d, h, row.doorType));
    PutClassSnaps(klass, DravikQ5MakeCabinetSnaps(nullptr, nullptr, w, d, h, 0), 2.0,
                  DravikQ5MakeOneDoorAttaches(nullptr, nullptr, w, d, h, row.doorType));
}

}  // namespace

void InitECabinetGlassClass() { Define(0); }
void InitECabinetPerfClass() { Define(1); }
void InitECabinetBeechClass() { Define(2); }
void InitECabinetGlass25Class() { Define(3); }
void InitECabinetCarbonClass() { Define(4); }
void InitECabinetPralveClass() { Define(5); }
void InitECabinetDDGlassClass() { Define(6); }
void InitECabinetDDPerfClass() { Define(7); }
void InitECabinetDDBeechClass() { Define(8); }
void InitECabinetDDBirchClass() { Define(9); }
void InitECabinetDDBirchW46Class() { Define(10); }
void InitECabinetDDCarbonClass() { Define(11); }
void InitECabinetDDPralveClass() { Define(12); }
void InitECabinetDDPralve2Class() { Define(13); }

// The count is optional. The array is static and belongs to this table; callers must not free it.
const char* const* DravikQ5ECabinetNames(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(kNames.size());
    return kNames.data();
}

int32_t DravikQ5IsCarbonECabinet(Snapper* obj)
{
    return DravikQ5IsExactly(obj, "ECabinetCarbon") || DravikQ5IsExactly(obj, "ECabinetDDCarbon");
}

// An exact match, so descendants do not count: ECabinetDDPralve2 derives from ECabinetDDPralve,
// yet answers 0 here and therefore 1 in DravikQ5IsPlainECabinet.
int32_t DravikQ5IsPralveECabinet(Snapper* obj)
{
    return DravikQ5IsExactly(obj, "ECabinetPralve") || DravikQ5IsExactly(obj, "ECabinetDDPralve");
}

int32_t DravikQ5IsPlainECabinet(Snapper* obj)
{
    return DravikQ5IsA(obj, "ECabinetGlass") && !DravikQ5IsCarbonECabinet(obj) &&
           !DravikQ5IsPralveECabinet(obj);
}

int32_t DravikQ5ECabinetSelectActive(Snapper* obj, void*)
{
    if (!obj || !obj->klass) return 0;
    // The init slot has to run before FrameColor is read, so that the colour tested is the one the
    // toolbox object will have. An object without a colour name answers 0.
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    const char* colour = DravikGetColorName(
        reinterpret_cast<const DravikColor*>(GetObjPropOrNil(obj, &DravikProp::FrameColor)));
    if (!colour || !*colour) return 0;
    return DravikQ5HasValidColor(DravikQ5ValidColorTable(), ObjClass(obj)->name, colour);
}

void DravikQ5DropECabinet(Snapper* obj, PointValue p)
{
    if (auto drop = Cabinet<void (*)(Snapper*, PointValue)>(kStdDrop)) drop(obj, p);
    // The base drop comes first and may leave the object no longer fully alive or marked as
    // dropped. In either case, and for null, no shelves are inserted.
    if (!obj || !IsFullyAlive(obj) || IsDropped(obj)) return;
    DravikQ5AutoInsertShelf(FindAttach(obj, &zn::center), Int(obj, &DravikProp::NoOfShelves, 0),
                            Real(obj, &zcs::width), Real(obj, &zcs::depth),
                            Colour(obj, &DravikProp::FrameColor), 0, 1, 0);
}

void DravikQ5ReshapeECabinet(Snapper* obj) { Reshape(obj, false); }
void DravikQ5ReshapeECabinetDD(Snapper* obj) { Reshape(obj, true); }

// The shelves take their layers from n upwards and hand back the next free one; the cabinet's own
// parts go above them. If the shelves return 10, the top edge gets 14, the front 15, the doors 16,
// and the caller continues at 17.
int32_t DravikQ5ECabinetStackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    n = DravikQ5StackCabinetShelves(obj, n);
    PutGidLayer(obj, &DravikGid::LeftSheet, n);
    PutGidLayer(obj, &DravikGid::LeftSheet, n + 1);
    PutGidLayer(obj, &DravikGid::LeftEdge, n + 2);
    PutGidLayer(obj, &DravikGid::TopSheet, n + 3);
    PutGidLayer(obj, &DravikGid::TopEdge, n + 4);
    PutGidLayer(obj, &DravikGid::Front, n + 5);
    PutGidLayer(obj, &DravikGid::InFront, n + 6);
    return n + 7;
}

Graph* DravikQ5ECabinetToolboxShape(Snapper* obj) { return ToolboxShape(obj, 0); }
Graph* DravikQ5ECabinetDDToolboxShape(Snapper* obj) { return ToolboxShape(obj, 1); }

Graph* DravikQ5NewECabinetGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                                int32_t twoDoors, int32_t withShelves)
{
    Graph* root = NewGraph();
    const rgb c = FrontRgb(obj);
    // During an animation the carcass is painted in a fixed palette colour, while the fronts keep
    // the object's own colour.
    const rgb body = obj && IsAnimating(obj) ? GetIndexColor(kPickIndex) : c;
    // With shelves asked for, a fixed 3 is passed, not the object's NoOfShelves. The toolbox
    // picture asks for them; the class and object pictures do not.
    AppendGraph(root,
                DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, t, 1, 0, 0, 0, withShelves ? 3 : 0,
                                          body, body, MakeRgbKind(RgbKindDefault)));
    // The fronts get a group of their own under InFront, which DravikQ5ECabinetStackLayers puts on
    // the highest of the cabinet's layers. Drawn straight into the root they could not be layered
    // apart from the carcass.
    Graph* front = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::InFront);
    AppendGraph(front, DravikQ5NewECabinetFronts(obj, w, d, h, doorType, twoDoors));
    return root;
}

Graph* DravikQ5NewECabinetClassGraph(void*, Snapper* obj, double w, double d, double h,
                                     int32_t doorType)
{
    Graph* root = NewGraph();
    AppendGraph(root, DravikQ5NewECabinetGraph(obj, w, d, h, doorType, 0, 0));
    return root;
}

Graph* DravikQ5NewECabinetDDClassGraph(void*, Snapper* obj, double w, double d, double h,
                                       int32_t doorType)
{
    Graph* root = NewGraph();
    AppendGraph(root, DravikQ5NewECabinetGraph(obj, w, d, h, doorType, 1, 0));
    return root;
}

Graph* DravikQ5NewECabinetToolboxGraph(Snapper* obj, int32_t twoDoors)
{
    return DravikQ5NewECabinetGraph(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                    Real(obj, &zcs::height), Int(obj, &StdCommonProp::DoorType, 0),
                                    twoDoors, 1);
}

Graph* DravikQ5NewECabinetFronts(Snapper* obj, double w, double d, double h, int32_t doorType,
                                 int32_t twoDoors)
{
    const rgb c = FrontRgb(obj);
    const int32_t k = GetContrastColorIndex(c);
    return twoDoors ? TwoDoors(obj, w, d, h, doorType, c, k)
                    : OneDoor(obj, w, d, h, doorType, c, k);
}

// Draws the face from x to x + w and from z = 0 down to H + t. The hinge side is not used, so left
// and right leaves look the same apart from handle and marks. Types without a panel end after the
// plain face.
Graph* DravikQ5NewECabinetLeaf(double x, double w, double D, double H, int32_t type, int32_t, rgb c)
{
    Graph* g = NewGraph();
    const int32_t k = GetContrastColorIndex(c);
    const double y = D + t, bottom = H + t;
    Path(g, {x, y, 0}, {{x, y, 0}, {x, y, bottom}, {x + w, y, bottom}, {x + w, y, 0}}, c, k);
    if (!HasPanel(type)) return g;
    // A little before the face at D + t, so the panel lies on the leaf. The right edge of a leaf
    // from 0.4145 to 0.829 leaves the panel running from 0.4745 to 0.769.
    const double py = D + 1.1 * t;
    const rgb panel = type == 7    ? DravikGetStdColorRgb("MilkGlass")
                      : type == 14 ? DravikGetStdColorRgb("Carbon")
                                   : c;
    Path(g, {x, py, 0},
         {{x + kInset, py, kInset},
          {x + kInset, py, bottom - kInset},
          {x + w - kInset, py, bottom - kInset},
          {x + w - kInset, py, kInset}},
         panel, k, type == 8 ? kPerforatedIndex : -1);
    // The side at x and the top edge between carcass front and leaf face, as one path: it goes
    // round the side first, then along the top and back over the edge the two share.
    Path(g, {x, D, 0},
         {{x, D, 0},
          {x, D, bottom},
          {x, y, bottom},
          {x, y, 0},
          {x + w, y, 0},
          {x + w, D, 0},
          {x, D, 0},
          {x, y, 0}},
         c, k);
    return g;
}

Graph* DravikQ5NewECabinetHandle(int32_t type, int32_t towardsLargerX, double x, double y, double z,
                                 rgb c)
{
    // For type 12 the knob sits in the middle of its leaf: x is the meeting line W / 2, so at W =
    // 0.439 the offset is 0.10975 and the knobs stand at 0.10975 and 0.32925. Other types keep
    // 0.03 from the edge.
    const double offset = type == 12 ? x / 2 : 0.03, s = towardsLargerX ? 1 : -1;
    const double at = x + s * offset;
    if (type == 11 || type == 12) return DravikNewStemKnobGraph(at, y, z);
    return DravikNewKnobGraph(at, y, z, c);
}

// The object is ignored, so the outline depends on sizes and door type and does not follow the
// open flags.
Graph* DravikQ5NewECabinetDDOutline(void*, Snapper*, double w, double d, double h, int32_t doorType)
{
    Graph* root = NewGraph();
    const rgb g = GetIndexColor(kPickIndex);
    AppendGraph(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, t, 1, 0, 0, 0, 0,
                                                MakeRgbKind(RgbKindDefault), g,
                                                MakeRgbKind(RgbKindDefault)));
    Graph* doors = nullptr;
    switch (doorType) {
    case 1:
    case 2:
    case 17:
        doors = DravikNewDoubleGlassDoorGraph(w, h, 0, d, 0, t, doorType, 1, 1, g);
        break;
    case 3:
    case 4:
    case 5:
    case 6:
    case 15:
    case 16:
        doors = DravikNewDoubleDoorGraph(w, h, 0, d, 0, t, doorType, 1, 1, 0, g);
        break;
    case 13:
        doors = DravikNewSlidingGlassDoorsGraph(w, h, 0, d, 0, t, doorType, 1, 1, g);
        break;
    // Types 7, 8, 10, 11, 12 and 14 come here and get the carcass alone as their outline; among
    // the two-door rows of the table, 15 and 16 add doors.
    default:
        break;
    }
    if (doors) AppendGraph(root, doors);
    return root;
}
