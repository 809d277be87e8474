// The wardrobes' class table, pictures, methods and 3D bodies.
#include "dravik/q5/cabinets/wardrobe.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/class/snapper/shelf.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/cabinets/bedcabinet.h"
#include "dravik/q5/cabinets/cabarticle.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/cabrows.h"
#include "dravik/q5/cabinets/chest.h"
#include "dravik/q5/cabinets/ecabinet.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Builds the wardrobe classes from a table of rows and supplies the methods their slots point to.
// Reshape redraws an object from its properties (plan picture, outline, snaps and attaches), and
// Body3D makes solid blocks from the same properties, so a change to one picture usually needs its
// match in the other. Heights inside a wardrobe run downward from its top, with the drawer block
// in the lowest kBlock. Entering, dropping and connecting extend the CabinetClass methods: a drop
// sets in a shelf and a garment bar, and connecting to a 2.5D section sets in wire shelves.
// Dropping and stacking find the centre line by the name that DravikQ5WardrobeAttaches gives it.
ZR_SOURCE_NAME("dravik/q5/cabinets/wardrobe");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kPage[] = "DravikQ5Cabinets60";
constexpr double kPi = 3.141592653589793;
constexpr double t = kQ5CabinetBoard;
constexpr double kGable = kQ5CabinetGable;
constexpr double kHang = 0.207;        // the side snaps below the top
constexpr double kBlock = 0.36;        // the drawer block
constexpr double kRaise = 0.183;       // how much higher a wardrobe hangs on a 2.5D section
constexpr double kShelfAt = 1.4;       // the first drop's shelf above the drawer block
constexpr double kBarBelow = 0.35;     // the garment bar below the top of the centre line
constexpr double kCenterTop = 0.032;   // the centre line's upper end below the top
constexpr double kFirstRung = 0.0385;  // the lowest rung's height
constexpr double kToolboxScale = 1.35;
constexpr rgb kPickIndex = 30;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// The fallback serves a null object alone, as when Define draws the class pictures. An object
// without the property gets whatever GetPropOrNil returns, so defaults that matter to real
// objects, such as IsLeft = 1, are put on the class in Define as well.
int32_t Int(const Snapper* obj, EnumSym symbol, int32_t otherwise)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : otherwise;
}
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}
rgb FrameRgb(const Snapper* obj)
{
    // Class pictures are drawn without an object and so come out in Beech.
    return obj ? DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor))
               : DravikGetStdColorRgb("Beech");
}

// Fetches the method from CabinetClass itself, not from the object's class. The wardrobe overrides
// call their base through this; going through the object's own slot would lead back into the
// override. The result can be null, so callers test it before the call.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

void Marks(Graph* g, double x, double y, double z, int32_t k)
{
    AppendGraph(g, DravikNewGlassMarksGraph(x, y, z, k));
}

// One shut leaf from x, w wide, with its knob near the free edge (towards larger x or not).
void ShutLeaf(Graph* g, double x, double w, double d, double H, int32_t type, rgb c, double knobX)
{
    // The leaf is 2 * t lower than the compartment height H, while the knob sits at half of the
    // full H.
    AppendGraph(g, DravikQ5NewECabinetLeaf(x, w, d, H - 2 * t, type, 0, c));
    AppendGraph(g, DravikNewKnobGraph(knobX, d, H / 2, c));
}

Graph* OneDoor(Snapper* obj, double w, double d, double H, int32_t type, rgb c, int32_t k)
{
    const int32_t l = Int(obj, &zp::IsLeft, 1), open = Int(obj, &DravikProp::IsOpenL, 0);
    if (open) return DravikNewDoorGraph(w, H, l ? -t : 0, d, -t, type, l, 1, 0, c);
    Graph* g = NewGraph();
    const double H2 = H + t;
    ShutLeaf(g, 0, w, d, H, type, c, l ? w - 0.03 : 0.03);
    // Door type 7 is the glass one, and it alone gets the marks. The two marks lie on a diagonal
    // that flips with the hinge side: hinged left, the mark nearer x = 0 is at three quarters of
    // H2 and the other at one quarter.
    if (type == 7) {
        Marks(g, w / 4, d, (l ? 3 : 1) * H2 / 4, k);
        Marks(g, 5 * w / 8, d, (l ? 1 : 3) * H2 / 4, k);
    }
    return g;
}

// Draws the two leaves, each w / 2 wide and open or shut independently. IsOpenL belongs to the
// leaf at larger x (from w / 2 to w) and IsOpenR to the one starting at 0. Body3D pairs the flags
// with the halves in the same way, so a swap here has to be made there too.
Graph* TwoDoors(Snapper* obj, double w, double d, double H, int32_t type, rgb c, int32_t k)
{
    Graph* g = NewGraph();
    const double H2 = H + t;
    if (Int(obj, &DravikProp::IsOpenL, 0)) {
        AppendGraph(g, DravikNewDoorGraph(w / 2, H, w / 2, d, -t, type, 0, 1, 0, c));
    } else {
        // The knobs stand 0.03 to either side of the middle, where the leaves meet: at w = 0.829
        // this one is at 0.4445 and the other leaf's at 0.3845.
        ShutLeaf(g, w / 2, w / 2, d, H, type, c, w / 2 + 0.03);
        if (type == 7) Marks(g, 3 * w / 4, d, 3 * H2 / 4, k);
    }
    if (Int(obj, &DravikProp::IsOpenR, 0)) {
        AppendGraph(g, DravikNewDoorGraph(w / 2, H, -t, d, -t, type, 1, 1, 0, c));
    } else {
        ShutLeaf(g, 0, w / 2, d, H, type, c, w / 2 - 0.03);
        if (type == 7) Marks(g, w / 4, d, H2 / 4, k);
    }
    return g;
}

// The bottom board of the door compartment, seen while a door stands open.
void CompartmentBoard(Graph* parent, double w, double d, double H, rgb c)
{
    // Declared before the first projected face and alive until the function returns, so it spans
    // all the projections here.
    Q5RestingProjection rest;
    Graph* g = AddSubGraphScaled(parent, 0, 0, 0, 1, &gd::None);
    // The same height as the board block in Body3D, so the plan and the solid show the board in
    // one place.
    const double z = H - 2 * t;
    DravikQ5AddProjectedFace(g, {kQ5Top, t, 0, z, w - 2 * t, d}, &c);
    DravikQ5AddProjectedFace(g, {kQ5Front, t, d, z, w - 2 * t, 0.02}, &c);
    DravikQ5AddProjectedFace(g, {kQ5Side, t, 0, z, 0.02, d}, &c);
}

// The picture with the doors but without shelves, since the shelves of a placed wardrobe are
// objects of their own. Define calls it with a null object, Reshape with the real one.
Graph* ClassGraph(Snapper* obj, double w, double d, double h, int32_t type, int32_t twoDoors)
{
    Graph* root = NewGraph();
    AppendGraph(root, DravikQ5NewWardrobeGraph(obj, w, d, h, type, twoDoors, 0));
    return root;
}

Graph* Outline(Snapper* obj, double w, double d, double h, int32_t type, int32_t twoDoors)
{
    return twoDoors ? DravikQ5NewECabinetDDOutline(nullptr, obj, w, d, h, type)
                    : DravikQ5NewOneDoorOutline(nullptr, obj, w, d, h, type);
}

// Width, depth, height and door type are read afresh here, so a caller sets these properties
// before it calls the reshape slot. Snaps and attaches are passed in as the object's existing
// lists and are updated, not made anew. The bounding box is invalidated last, once the new graphs
// are in place.
void Reshape(Snapper* obj, int32_t twoDoors)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = Int(obj, &StdCommonProp::DoorType, 0);
    Graph* second = Outline(obj, w, d, h, type, twoDoors);
    PutObjGraphs(obj, ClassGraph(obj, w, d, h, type, twoDoors), second);
    DravikQ5WardrobeSnaps(GetObjSnaps(obj), obj, w, d, h);
    DravikQ5WardrobeAttaches(GetObjAttaches(obj), obj, w, d, h);
    InvalidateBoundBox(obj);
}
void ReshapeOne(Snapper* obj) { Reshape(obj, 0); }
void ReshapeTwo(Snapper* obj) { Reshape(obj, 1); }

Graph* ToolboxShape(Snapper* obj, int32_t twoDoors)
{
    // Runs before the drawing, because the graph below reads the colour and sizes from the
    // object's properties.
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    return PutGraphScale(DravikQ5NewWardrobeToolboxGraph(obj, twoDoors), kToolboxScale);
}
Graph* ToolboxShapeOne(Snapper* obj) { return ToolboxShape(obj, 0); }
Graph* ToolboxShapeTwo(Snapper* obj) { return ToolboxShape(obj, 1); }

// Chooses which objects on the centre line take part in DravikQ5WardrobeStackLayers.
int32_t IsStackItem(Snapper* item) { return DravikIsVerticalAcc(item) || DravikIsShelfClass(item); }

// ---- 3D ----

const char* PanelFinish(int32_t type, const char* frame)
{
    // Types 7 and 8 name their own finish; for the others the panel takes the frame's name, and
    // the pointer passed in is handed back as it is.
    return type == 7 ? "MilkGlass" : type == 8 ? "Steel" : frame;
}

// Adds the blocks of one leaf, in the wardrobe's own coordinates. An open leaf stands at a right
// angle to the front: t wide, reaching from d to d + w, at the hinge edge of its opening. A shut
// leaf lies flat on the front and also gets a thin panel, which carries the finish chosen by
// PanelFinish.
void LeafBlocks(double x0, double w, double d, double H, bool open, bool hingeLeft,
                std::vector<Q5Block3D>* leaves, std::vector<Q5Block3D>* panels)
{
    const double leafH = H - t;
    if (open) {
        leaves->push_back(DravikQ5AxisBlock(hingeLeft ? x0 : x0 + w - t, d, 0, t, w, leafH));
        return;
    }
    leaves->push_back(DravikQ5AxisBlock(x0, d, 0, w, t, leafH));
    // The panel is set in 0.06 on every side and lies on the leaf's outer face at d + t, so the
    // frame stays visible round it. A leaf 0.439 wide gets a panel 0.319 wide.
    panels->push_back(DravikQ5AxisBlock(x0 + 0.06, d + t, 0.06, w - 0.12, 0.1 * t, leafH - 0.12));
}

// Collects blocks in four groups because each group has one finish. The carcass comes from the
// common cabinet code; if that yields nothing there is no body and the result is 0. The x0 shift
// of kGable matches the shift of the sub graph in DravikQ5NewWardrobeGraph.
intptr_t Body3D(Snapper* obj, int32_t quality)
{
    std::vector<Q5Block3D> carcass, leaves, panels, drawers;
    DravikQ5CabinetBlocks(obj, &carcass, nullptr);
    if (carcass.empty()) return 0;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height), x0 = kGable, H = h - kBlock;
    const int32_t type = Int(obj, &StdCommonProp::DoorType, 0);
    // The compartment's bottom board, then the two drawer fronts under it.
    carcass.push_back(DravikQ5AxisBlock(x0 + t, 0, H - 2 * t, w - 2 * t, d, t));
    // Each front is 0.003 lower than half the block, which leaves a gap under it. With kBlock =
    // 0.36 a front is 0.177 high and the second starts 0.18 below the first.
    const double fh = kBlock / 2 - 0.003;
    for (int i = 0; i < 2; ++i)
        drawers.push_back(DravikQ5AxisBlock(x0 + t, d, H + i * kBlock / 2, w - 2 * t, t, fh));
    // The other two-door classes descend from EWardrobeDDGlass in kRows, so one test on the class
    // covers them.
    if (DravikQ5IsA(obj, "EWardrobeDDGlass")) {
        LeafBlocks(x0 + w / 2, w / 2, d, H, Int(obj, &DravikProp::IsOpenL, 0) != 0, false, &leaves,
                   &panels);
        LeafBlocks(x0, w / 2, d, H, Int(obj, &DravikProp::IsOpenR, 0) != 0, true, &leaves, &panels);
    } else {
        LeafBlocks(x0, w, d, H, Int(obj, &DravikProp::IsOpenL, 0) != 0,
                   Int(obj, &zp::IsLeft, 1) != 0, &leaves, &panels);
    }
    const char* frame = DravikGetColorName(Colour(obj, &DravikProp::FrameColor));
    return DravikQ5PlacedCabinetBody3D(
        obj,
        {{carcass, frame}, {drawers, frame}, {leaves, frame}, {panels, PanelFinish(type, frame)}},
        quality);
}

// ---- The class table ----

typedef void (*InitFn)(Snapper*);

// One row per wardrobe class. The parent is a class name in the same package, and doors is 1 or 2
// and decides which drawing functions Define uses. A null init means that Define sets no toolbox
// initialiser on that class, which leaves it to the parent's.
struct WRow {
    const char* name;
    const char* parent;
    int32_t doors;
    double width;
    int32_t doorType;
    InitFn init;
    const char* lookupName;
    const char* sizeText;
    int32_t keyKind;
};

// clang-format off
const WRow kRows[] = {
    {"EWardrobeGlass", "CabinetClass", 1, 0.439, 7, &DravikQ5InitWoodCabinet,
     "EWardGlassD44x208x60", "44x199x60", 2},
    {"EWardrobePerf", "EWardrobeGlass", 1, 0.439, 8, nullptr, "EWardPerfD44x208x60", "44x199x60", 3},
    {"EWardrobeBeech", "EWardrobeGlass", 1, 0.439, 10, &DravikQ5InitBeechDoorCabinet,
     "EWardBeechD44x208x60", "44x199x60", 2},
    {"EWardrobeDDGlass", "EWardrobeGlass", 2, 0.829, 7, nullptr, "EWardGlassDD85x208x60",
     "83x199x60", 2},
    {"EWardrobeDDPerf", "EWardrobeDDGlass", 2, 0.829, 8, nullptr, "EWardPerfDD85x208x60",
     "83x199x60", 3},
    {"EWardrobeDDBeech", "EWardrobeDDGlass", 2, 0.829, 10, &DravikQ5InitBeechDoorCabinet,
     "EWardBeechDD85x208x60", "83x199x60", 2},
};
// clang-format on
constexpr size_t kOneDoorRoot = 0, kTwoDoorRoot = 3;
constexpr double kDepth = 0.6, kHeight = 1.9605 + 0.024;

// Both arrays are built from kRows at compile time and keep its order, so an index into kRows
// serves for them as well.
constexpr auto kNames = DravikQ5RowNames<kRows>();
constexpr auto kRefParts = DravikQ5RowArticles<kRows>();

// Creates the class of one row. Behaviour is set on two rows: kOneDoorRoot carries the whole set,
// and kTwoDoorRoot replaces just what depends on the number of doors. The remaining rows differ in
// width, door type, initialiser and article. The root constants and the numbers in the Init
// functions are positions in kRows, so inserting or moving a row means changing them too.
void Define(size_t index)
{
    const WRow& row = kRows[index];
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, row.parent));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    if (index == kOneDoorRoot) {
        SetStdSlot(klass, kStdClick2, &DravikQ5OneDoorClick);
        SetStdSlot(klass, kStdEnter, &DravikQ5WardrobeEnter);
        SetStdSlot(klass, kStdDrop, &DravikQ5WardrobeDrop);
        SetStdSlot(klass, kStdConnected, &DravikQ5WardrobeConnected);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShapeOne);
        SetStdSlot(klass, kStdReshape, &ReshapeOne);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5WardrobeStackLayers);
        SetStdSlot(klass, kStdStandOn3Dz, &DravikQ5WardrobeStandOn3Dz);
        SetStdSlot(klass, kStdToolboxSelectActive, &DravikQ5WoodChoiceIsBeechFoil);
        SetStdSlot(klass, kStdGetContextMenu, &DravikQ5OneDoorContextMenu);
        SetStdSlot(klass, kSlotGet3D, &Body3D);
    } else if (index == kTwoDoorRoot) {
        SetStdSlot(klass, kStdClick2, &DravikQ5TwoDoorClick);
        SetStdSlot(klass, kStdToolboxShape, &ToolboxShapeTwo);
        SetStdSlot(klass, kStdReshape, &ReshapeTwo);
        SetStdSlot(klass, kStdGetContextMenu, &DravikQ5TwoDoorContextMenu);
    }
    // Set only where the row has one; writing a null here would hide the inherited initialiser.
    if (row.init) SetStdSlot(klass, kSlotInitFromToolbox, row.init);
    SetStdSlot(klass, kSlotGetRefParts, kRefParts[index]);

    const double w = row.width, d = kDepth, h = kHeight;
    DravikQ5PutCabinetClassSizes(klass, w, d, h, h - kRaise - 2 * kGable);
    // These are the values a new wardrobe starts from: hinged left, with the row's door type and
    // no drawn shelves.
    PutProp(klass, &zp::IsLeft, 1);
    PutProp(klass, &StdCommonProp::DoorType, row.doorType);
    PutProp(klass, &DravikProp::NoOfShelves, 0);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "MilkGlass");
    PutStrProp(klass, &DravikProp::SelectPkg, kPage);
    const int32_t two = row.doors == 2;
    // Drawn with a null object, so the class picture has shut doors, a left hinge and the Beech
    // frame.
    PutClassGraphs(klass, ClassGraph(nullptr, w, d, h, row.doorType, two),
                   Outline(nullptr, w, d, h, row.doorType, two));
    PutClassSnaps(klass, DravikQ5WardrobeSnaps(nullptr, nullptr, w, d, h), 2.0,
                  DravikQ5WardrobeAttaches(nullptr, nullptr, w, d, h));
}

// The wire shelves a wardrobe set in on the line before: they are where the next wardrobe's would
// go (the line's free places decide where each lands, so the place asked for does not tell them).
int32_t SetInWireShelves(Snapper* owner, EnumSym lineName)
{
    // Counts only exact WireShelf objects that are alive and carry AutoInserted. A wire shelf a
    // user placed by hand lacks that mark and does not keep a wardrobe's own from being set in.
    int32_t n = 0;
    for (Snapper* item : DravikLineItems(owner, lineName))
        if (DravikQ5IsExactly(item, "WireShelf") && IsFullyAlive(item) &&
            GetPropOrNil(item, &zp::AutoInserted))
            ++n;
    return n;
}

// Makes one wire shelf and hangs it by its left snap on the line. Size and chrome frame are put on
// first, since the reshape builds the shelf from them, and the snap is looked up after the
// reshape.
void InsertWireShelf(Attach* line, double w, double d, PointValue at)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "WireShelf"));
    Snapper* shelf = klass ? NewSnapper(klass, 4) : nullptr;
    if (!shelf) return;
    PutRealProp(shelf, &zcs::width, w);
    PutRealProp(shelf, &zcs::depth, d);
    DravikSetChromeFrame(shelf);
    CallObjSlot(shelf, kStdReshape);
    AutoInsertObjSnap(shelf, at, FindSnap(shelf, &zn::left), line);
    // The insertion can end the shelf's life, for instance when it finds no place, so it is
    // checked before it is touched again.
    if (!IsFullyAlive(shelf)) return;
    // This mark is what SetInWireShelves counts; without it, connecting the wardrobe again would
    // add further shelves.
    PutProp(shelf, &zp::AutoInserted, 1);
    CallObjSlot(shelf, kStdUpdateStateChange);
}

}  // namespace

void InitEWardrobeGlassClass() { Define(0); }
void InitEWardrobePerfClass() { Define(1); }
void InitEWardrobeBeechClass() { Define(2); }
void InitEWardrobeDDGlassClass() { Define(3); }
void InitEWardrobeDDPerfClass() { Define(4); }
void InitEWardrobeDDBeechClass() { Define(5); }

const char* const* DravikQ5WardrobeNames(int32_t* count)
{
    // The count is optional. The returned array is static, so the caller must not free it.
    if (count) *count = static_cast<int32_t>(kNames.size());
    return kNames.data();
}

int32_t DravikIsWardrobe(const Snapper* obj) { return DravikQ5IsA(obj, "EWardrobeGlass"); }

// Sets DownThick back to the full height, which matters after DravikQ5WardrobeConnected has
// lowered it for a 2.5D section. The toolbox initialiser runs before the cabinet's own enter, so
// that the latter meets a finished object.
void DravikQ5WardrobeEnter(Snapper* obj, PointValue p)
{
    if (!obj) return;
    PutRealProp(obj, &zcs::DownThick, Real(obj, &zcs::height));
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    if (auto enter = Cabinet<void (*)(Snapper*, PointValue)>(kStdEnter)) enter(obj, p);
}

// Lets the cabinet's drop run first, then fits out the wardrobe with a shelf and a garment bar on
// its centre line.
void DravikQ5WardrobeDrop(Snapper* obj, PointValue p)
{
    if (auto drop = Cabinet<void (*)(Snapper*, PointValue)>(kStdDrop)) drop(obj, p);
    // Tested after the base call, which may have removed the object. A wardrobe already marked as
    // dropped is left alone, so moving it does not add a second shelf and bar.
    if (!obj || !IsFullyAlive(obj) || IsDropped(obj)) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    Attach* center = FindAttach(obj, &zn::center);
    DravikQ5AutoInsertShelfAt(center, w, d, Colour(obj, &DravikProp::FrameColor), 0, 0, 0,
                              kShelfAt);
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "WardrobeGarmentBar"));
    if (!klass || !center || !IsAttachLine(center)) return;
    Snapper* bar = NewSnapper(klass, 4);
    if (!bar) return;
    // The bar fits between the two side boards and sits at half the depth. These properties must
    // be in place before the reshape, and the reshape before the search for the bar's snap.
    PutRealProp(bar, &zcs::width, w - 2 * t);
    PutRealProp(bar, &DravikProp::AccY, d / 2);
    DravikQ5PutStdColor(bar, &DravikProp::FrameColor, "Chrome");
    CallObjSlot(bar, kStdReshape);
    // DravikQ5WardrobeAttaches draws the centre line from the drawer block up, so p2 is its upper
    // end. Plan y grows downward, and adding kBarBelow goes down from there. Turning the line
    // round would move the bar to the drawers.
    const PointValue top = GetAttachLineGlobal(center).p2;
    AutoInsertObjSnap(bar, MakePoint(top.x, top.y + kBarBelow),
                      FindSnap(bar, &DravikZname::WardrobeBar), center);
}

// After the cabinet's own handling, a wardrobe joined to a 2.5D section loses kRaise from its
// DownThick: 1.9845 - 0.183 = 1.8015. Connecting to anything else leaves it as it was.
void DravikQ5WardrobeConnected(Snapper* obj, Snapper* other)
{
    if (auto connected = Cabinet<void (*)(Snapper*, Snapper*)>(kStdConnected))
        connected(obj, other);
    if (!obj || !other || !DravikQ5IsShelf25DAny(other)) return;
    const double h = Real(obj, &zcs::height);
    PutRealProp(obj, &zcs::DownThick, h - kRaise);
    // The line belongs to the section, not to the wardrobe, so the wire shelves hang in the
    // section and can be there already when a wardrobe arrives.
    DravikQ5InsertWardrobeWireShelves(FindAttach(other, &DravikZname::LeftVert),
                                      Real(obj, &zcs::width), Real(obj, &zcs::depth), h);
}

// Brings the automatic wire shelves on the line up to two. Without a usable line it changes
// nothing and reports that to developers alone.
void DravikQ5InsertWardrobeWireShelves(Attach* line, double w, double d, double h)
{
    if (!line || !IsAttachLine(line)) {
        if (IsDeveloper()) ZR_ERROR("ERROR", "No attachLine\n");
        return;
    }
    const PointValue e = GetAttachLineGlobal(line).p2;
    // Connected again (moved back, or a second wardrobe in the section), the line keeps the
    // shelves it has: as many as a wardrobe set in there already are not set in again.
    const int32_t had = line->obj ? SetInWireShelves(line->obj, GetAttachName(line)) : 0;
    // The first place is h below the line's end p2, the second at the end itself. The loop starts
    // at the number already there: with none both are set in, with one only the second place is
    // tried, with two or more nothing happens.
    const PointValue places[] = {MakePoint(e.x, e.y + h), e};
    for (int32_t i = had; i < 2; ++i) InsertWireShelf(line, w, d, places[i]);
}

// Hands out layer numbers from n upward and returns the first free one, so that the caller can go
// on counting. What hangs on the centre line comes first, then the carcass parts, the shelf set,
// and last the fronts. With n = 10, nothing on the line and no shelf set, TopEdge gets 14, Front
// 15 and InFront 16, and the result is 17.
int32_t DravikQ5WardrobeStackLayers(Snapper* obj, int32_t n)
{
    if (!obj) return n;
    if (FindAttach(obj, &zn::center)) {
        ForEachLineItem(obj, &zn::center, &IsStackItem, false, [&](Snapper* item) {
            // A hidden item takes no layer and uses up no number.
            if (!IsStackItem(item) || GetPropOrNil(item, &zp::Hidden)) return;
            PutObjLayer2(item, n);
            auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
            // An item with layers of its own returns its next free number; one without takes up
            // just the one it was given.
            n = fn ? fn(item, n + 1) : n + 1;
        });
    }
    PutGidLayer(obj, &DravikGid::LeftSheet, n);
    PutGidLayer(obj, &DravikGid::LeftSheet, n + 1);
    PutGidLayer(obj, &DravikGid::LeftEdge, n + 2);
    PutGidLayer(obj, &DravikGid::TopSheet, n + 3);
    PutGidLayer(obj, &DravikGid::TopEdge, n + 4);
    int32_t m = n + 5;
    if (Snapper* set = GetAttachNameConnect(obj, &DravikZname::WardrobeShelves)) {
        // The shelf set is optional. When present it takes one layer and moves both fronts up by
        // one, so the doors stay above it.
        PutObjLayer2(set, m);
        ++m;
    }
    PutGidLayer(obj, &DravikGid::Front, m);
    PutGidLayer(obj, &DravikGid::InFront, m + 1);
    return m + 2;
}

// Answers 1 when a gable beside the section is too low for a wardrobe. A null section or an object
// that is not a wardrobe gives 0.
int32_t DravikQ5WardrobeGablesTooLow(const Snapper* wardrobe, Snapper* section)
{
    // The 190 cm gables of the table: the lower ones never reach the wardrobe's hanging height.
    constexpr double kLeastGables = 1.904;
    if (!section || !DravikIsWardrobe(wardrobe)) return 0;
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    // A height of 0 counts as no gable on that side. One gable that is too low is enough, and the
    // tolerance lets a gable of exactly 1.904 pass despite rounding.
    for (const GableInfo& g : {l, r})
        if (g.height > 0 && g.height < kLeastGables - 1e-6) return 1;
    return 0;
}

// The cabinet's height for the point, shifted by 0.0385 - 0.183 = -0.1445. If CabinetClass has no
// such method the shift is applied to 0.
double DravikQ5WardrobeHangZ(Snapper* obj, PointValue p)
{
    auto standOn = Cabinet<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    return (standOn ? standOn(obj, p) : 0) + kFirstRung - kRaise;
}

double DravikQ5WardrobeStandOn3Dz(Snapper* obj, PointValue p)
{
    // The 2.5D section shows a wardrobe kRaise higher than it hangs: its top kHang above its
    // snaps there, kHang - kRaise in 3D, under its gables' top where a cabinet's top would be.
    auto standOn = Cabinet<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    // kHang - kRaise is 0.024. Heights in 3D grow downward with the floor at 0, so the minimum
    // below picks the higher position. For a height of 1.9845 a top at -2.1 stays, while one at
    // -1.8 would put the bottom 0.1845 under the floor and becomes -1.9845.
    const double top = (standOn ? standOn(obj, p) : 0) + kQ5CabinetHang - (kHang - kRaise);
    // Hung low on its line it would reach into the floor: it stands on the floor instead, and
    // what hangs in it goes up with it.
    return std::fmin(top, -Real(obj, &zcs::height));
}

// A null list makes new snaps for the class; an object's own list is reshaped to the new size.
Snap* DravikQ5WardrobeSnaps(Snap* list, Snapper* obj, double w, double d, double h)
{
    return DravikQ5MakeHangingSnaps(list, obj, w, d, h, kHang, h + 1.5 * kGable);
}

// Makes the attaches for a null list, or moves those of an existing one. The calls are chained,
// each taking the attach before it, and shelf is the head that a new list is returned by, so it
// has to stay first.
Attach* DravikQ5WardrobeAttaches(Attach* list, Snapper*, double w, double d, double h)
{
    // Paired with EndAttachReshape under the same condition; every attach call has to stay between
    // the two.
    if (list) BeginAttachReshape(list);
    Q5RestingProjection rest;
    Attach* shelf = AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Project(0, d / 2, 0),
                               DravikQ5Project(w, d / 2, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(shelf, &DravikZgroup::horizontal);
    // Runs from the top of the drawer block up to kCenterTop. DravikQ5WardrobeDrop relies on this
    // direction when it takes p2 as the upper end.
    Attach* center =
        AttachLine(shelf, &zn::center, DravikQ5Project(w / 2, 0, h - kBlock),
                   DravikQ5Project(w / 2, 0, kCenterTop), 3 * kPi / 2, 0, &DravikSnap::LineV);
    PutAttachZGroup(center, &zg::center);
    const PointValue c = DravikQ5Project(w / 2, d, h);
    Attach* draw = AttachPointXY(center, &zn::DrawCenter, c.x, c.y, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    // Halfway between the middle of the wardrobe and the top of the drawer block. For h = 1.9845,
    // low is 1.6245 and half the height 0.99225, so z is about 1.308.
    const double low = h - kBlock, z = low - (low - h / 2) / 2;
    const PointValue s = DravikQ5Project(w / 2, 0, z);
    Attach* set =
        AttachPointXY(draw, &DravikZname::WardrobeShelves, s.x, s.y, &DravikSnap::WardrobeShelves);
    AttachAngleXY(set, s.x, s.y, 3 * kPi / 2, nullptr);
    PutAttachZGroup(set, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : shelf;
}

// Draws the carcass, the compartment's board when a door is open, and the fronts on top.
// Everything sits in a sub graph shifted by kGable, which leaves room for the gable at the left.
Graph* DravikQ5NewWardrobeGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                                int32_t twoDoors, int32_t withShelves)
{
    Graph* root = NewGraph();
    Graph* g = AddSubGraphScaled(root, 0, kGable, 0, 1, &gd::None);
    // While the object is animating, the carcass and the board take the pick colour; the fronts
    // work out their own colour and keep the frame's.
    const rgb c = obj && IsAnimating(obj) ? GetIndexColor(kPickIndex) : FrameRgb(obj);
    // Shelves are drawn on request, as many as the object's NoOfShelves says; the 3 applies
    // without an object.
    const int32_t shelves = withShelves ? Int(obj, &DravikProp::NoOfShelves, 3) : 0;
    AppendGraph(g, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h, t, 1, 0, 0, 0, shelves, c, c,
                                             MakeRgbKind(RgbKindDefault)));
    if (obj && (Int(obj, &DravikProp::IsOpenL, 0) || Int(obj, &DravikProp::IsOpenR, 0)))
        CompartmentBoard(g, w, d, h - kBlock, c);
    // The fronts have a group of their own under InFront, so that DravikQ5WardrobeStackLayers can
    // lift them above what hangs inside.
    Graph* front = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::InFront);
    AppendGraph(front, DravikQ5NewWardrobeFronts(obj, w, d, h, doorType, twoDoors));
    return root;
}

// Draws the two drawer fronts in the lowest kBlock and the door or doors above them, all in the
// frame's colour. The contrast colour k is for the glass marks.
Graph* DravikQ5NewWardrobeFronts(Snapper* obj, double w, double d, double h, int32_t doorType,
                                 int32_t twoDoors)
{
    const rgb c = FrameRgb(obj);
    const int32_t k = GetContrastColorIndex(c);
    const double H = h - kBlock;
    // Translates the door type into the drawer style, so the drawers match the doors: 7 gives 2, 8
    // gives 3, 10 gives 4 and any other type 1.
    const int32_t style = doorType == 7 ? 2 : doorType == 8 ? 3 : doorType == 10 ? 4 : 1;
    Graph* root = NewGraph();
    AppendGraph(root, DravikNewDrawerFrontsGraph(w - 2 * t, kBlock, t, d, H, style, 2, 1, 0, c));
    AppendGraph(root, twoDoors ? TwoDoors(obj, w, d, H, doorType, c, k)
                               : OneDoor(obj, w, d, H, doorType, c, k));
    return root;
}

// Differs from the placed picture in asking for drawn shelves, because a toolbox wardrobe has no
// real ones in it. It needs an object: for null the sizes would be read as 0.
Graph* DravikQ5NewWardrobeToolboxGraph(Snapper* obj, int32_t twoDoors)
{
    return DravikQ5NewWardrobeGraph(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                    Real(obj, &zcs::height), Int(obj, &StdCommonProp::DoorType, 0),
                                    twoDoors, 1);
}
