// The chrome metal cabinets and the loose fronts that fit them.
#include "dravik/q5/cabinets/chrome.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/door.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/choices.h"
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
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Defines the chrome cabinets and the loose fronts that snap onto them, both from tables. A
// cabinet is a bare carcass until a front is connected at its CabinetFront attach. The front then
// copies its hinge side, colour and door type to the cabinet and has it redrawn; from there the
// cabinet draws the doors or drawers and the front's own picture is empty. Each front family fits
// exactly one cabinet class, and the same fit test guards both the snapping and the copying.
// Cabinet classes are made by row number, front classes through a name lookup in the generated
// list.
constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double t = kQ5CabinetBoard;
constexpr rgb kPickIndex = 30;

// Decides which front is drawn, whether the type is read from DoorType or DrawerType, and which
// shared builder makes the attaches.
enum Kind : int32_t {
    kOneDoor,
    kDoorPair,
    kDrawers
};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol, int32_t otherwise)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : otherwise;
}
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}

// ---- The doors both the cabinets and the fronts draw ----

Graph* OneDoor(int32_t type, double w, double h, double x0, double d, int32_t left, int32_t open,
               rgb c)
{
    // A type not listed gives null, which Append drops, so the carcass is drawn without a door.
    // Types 6 and 13 are handled for door pairs only.
    switch (type) {
    case 1:
    case 2:
    case 17:
        return DravikNewGlassDoorGraph(w, h, x0, d, 0, t, type, left, open, c);
    case 3:
    case 4:
    case 5:
    case 15:
    case 16:
        return DravikNewDoorGraph(w, h, x0, d, 0, type, left, open, 0, c);
    default:
        return nullptr;
    }
}

Graph* DoorPair(int32_t type, double w, double h, double x0, double d, int32_t openL, int32_t openR,
                rgb c)
{
    switch (type) {
    case 1:
    case 2:
    case 17:
        return DravikNewDoubleGlassDoorGraph(w, h, x0, d, 0, t, type, openL, openR, c);
    case 3:
    case 4:
    case 5:
    case 6:
    case 15:
    case 16:
        return DravikNewDoubleDoorGraph(w, h, x0, d, 0, t, type, openL, openR, 0, c);
    case 13:
        return DravikNewSlidingGlassDoorsGraph(w, h, x0, d, 0, t, type, openL, openR, c);
    default:
        return nullptr;
    }
}

// Lets callers pass on the null that OneDoor and DoorPair return for a type they don't draw.
void Append(Graph* root, Graph* part)
{
    if (part) AppendGraph(root, part);
}

// ---- Cabinets ----

struct CabinetRow {
    const char* name;
    const char* parent;
    Kind kind;
    double width, depth, height;
    int32_t shelves, glassShelves;
    // Only where the class sets them; the others come from the white parent.
    double frontDownThick;
    int32_t drawers;
};

// clang-format off
const CabinetRow kCabinets[] = {
    {"MetalChromeCabinetA113", "MetalWhiteCabinetA113", kOneDoor, 0.439, 0.383, 1.122, 3, 1, 0, 0},
    {"MetalChromeCabinetE57", "MetalWhiteCabinetE57", kDoorPair, 0.629, 0.383, 0.573, 1, 1, 0, 0},
    {"MetalChromeCabinetF75", "MetalChromeCabinetE57", kDoorPair, 0.629, 0.383, 0.756, 2, 1, 0.6405,
     0},
    {"MetalChromeCabinetD57", "MetalChromeCabinetE57", kDrawers, 0.439, 0.383, 0.573, 0, 0, 0, 3},
    {"MetalChromeCabinetI38", "MetalChromeCabinetD57", kDrawers, 0.829, 0.383, 0.39, 0, 0, 0.2745,
     2},
    {"MetalChromeCabinetJ38", "MetalChromeCabinetE57", kDoorPair, 0.829, 0.383, 0.39, 1, 1, 0.2745,
     0},
};
// clang-format on
const char* const kCabinetNames[] = {kCabinets[0].name, kCabinets[1].name, kCabinets[2].name,
                                     kCabinets[3].name, kCabinets[4].name, kCabinets[5].name};

// Matches the exact class, so an object of a class derived from one of these has no row;
// ReshapeCabinet and CabinetBody3D then do nothing for it.
const CabinetRow* CabinetRowOf(const Snapper* obj)
{
    for (const CabinetRow& row : kCabinets)
        if (DravikQ5IsExactly(obj, row.name)) return &row;
    return nullptr;
}

// While the cabinet is animated the carcass takes the pick colour; DoorRgb has no such case, so a
// fitted front keeps its finish.
rgb FrameRgb(const Snapper* obj)
{
    if (!obj) return DravikGetStdColorRgb("Beech");
    if (IsAnimating(obj)) return GetIndexColor(kPickIndex);
    return DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor));
}

rgb DoorRgb(const Snapper* obj, rgb frame)
{
    return obj ? DravikGetColorRgb(Colour(obj, &DravikProp::DravikColor)) : frame;
}

// The carcass, then the doors if a front is connected. The shelf count is asked for only with
// withShelves, which the toolbox picture sets and the elevation does not.
Graph* NewCabinetGraph(const Snapper* obj, double w, double d, double h, int32_t type, bool two,
                       bool withShelves)
{
    Graph* root = NewGraph();
    const rgb c = FrameRgb(obj), f = DoorRgb(obj, c);
    const int32_t n = withShelves ? Int(obj, &DravikProp::NoOfShelves, 2) : 0;
    Append(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h - t, t, 1, 0, 0, 1, n, c, c,
                                           MakeRgbKind(RgbKindDefault)));
    // Without an object this test fails too, so a class picture stops here.
    if (!DravikQ5HasCabinetFront(obj)) return root;
    // The doors cover the gables: they start one board left of the opening and are two boards
    // wider. With a board of 0.016, the 0.629 cabinet of 0.573 height gets a pair 0.661 wide and
    // 0.557 high, starting at -0.016.
    const double W = w + 2 * t, H = h - t;
    if (two)
        Append(root, DoorPair(type, W, H, -t, d, Int(obj, &DravikProp::IsOpenL, 0),
                              Int(obj, &DravikProp::IsOpenR, 0), f));
    else
        Append(root, OneDoor(type, W, H, -t, d, Int(obj, &zp::IsLeft, 1),
                             Int(obj, &DravikProp::IsOpenL, 0), f));
    return root;
}

// The drawer counterpart of NewCabinetGraph. The drawer fronts lie between the gables, two boards
// narrower than w, where doors are two boards wider.
Graph* NewChestGraph(const Snapper* obj, double w, double d, double h, int32_t drawerType)
{
    Graph* root = NewGraph();
    const rgb c = FrameRgb(obj), f = DoorRgb(obj, c);
    Append(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h - t, t, 1, 0, 0, 0, 0, c, c,
                                           MakeRgbKind(RgbKindDefault)));
    if (!DravikQ5HasCabinetFront(obj)) return root;
    Append(root, DravikNewDrawerFrontsGraph(w - 2 * t, h - 2 * t, t, d, t, drawerType,
                                            Int(obj, &DravikProp::NoOfDrawers, 3),
                                            Int(obj, &DravikProp::HasCenterHandle, 1), 0, f));
    return root;
}

// The type is a drawer type for kDrawers and a door type otherwise; TypeOf reads the matching
// property for an object.
Graph* CabinetGraphOf(const Snapper* obj, Kind kind, double w, double d, double h, int32_t type)
{
    Graph* root = NewGraph();
    AppendGraph(root, kind == kDrawers
                          ? NewChestGraph(obj, w, d, h, type)
                          : NewCabinetGraph(obj, w, d, h, type, kind == kDoorPair, false));
    return root;
}

// The one more attach, last on the list, where the fronts snap: made anew or reshaped in place.
Attach* FrontAttach(Attach* prev, double w, double d, double h)
{
    DravikQ5RestProjection();
    const PointValue c = DravikQ5Projected(w / 2, d, h / 2);
    Attach* front =
        AttachPointXY(prev, &DravikZname::CabinetFront, c.x, c.y, &DravikSnap::Q5CabinetFront);
    // The direction is a quarter turn, and FrontSnaps gives the front's centre snap three
    // quarters, so the two differ by half a turn.
    AttachAngleXY(front, c.x, c.y, kPi / 2, nullptr);
    DravikQ5RestProjection();
    return front;
}

// Drawer cabinets share the attaches of the one-door cabinets; only door pairs have a builder of
// their own.
Attach* SharedAttaches(Attach* list, Snapper* obj, Kind kind, double w, double d, double h,
                       int32_t type)
{
    return kind == kDoorPair ? DravikQ5MakeCabinetAttaches(list, obj, w, d, h, type)
                             : DravikQ5MakeOneDoorAttaches(list, obj, w, d, h, type);
}

// Builds the list when there is none, otherwise reshapes the given one. The front's attach must
// stay last in both cases, because the reshape finds it by its place at the end and not by its
// name.
Attach* CabinetAttaches(Attach* list, Snapper* obj, Kind kind, double w, double d, double h,
                        int32_t type)
{
    if (!list) {
        Attach* first = SharedAttaches(nullptr, obj, kind, w, d, h, type);
        Attach* last = first;
        while (last && last->next) last = last->next;
        FrontAttach(last, w, d, h);
        return first;
    }
    // The shared builders reshape the list up to the front's point, which is reshaped apart.
    Attach* beforeFront = list;
    while (beforeFront->next && beforeFront->next->next) beforeFront = beforeFront->next;
    Attach* front = beforeFront->next;
    // Cut off so that the shared builder meets only the attaches it makes itself; it is hooked on
    // again right after. Without the second step the front's attach, and any front connected to
    // it, would be lost from the list.
    beforeFront->next = nullptr;
    SharedAttaches(list, obj, kind, w, d, h, type);
    beforeFront->next = front;
    if (front) {
        // Between this call and EndAttachReshape, FrontAttach works on the existing attach, so the
        // list keeps the same one.
        BeginAttachReshape(front);
        FrontAttach(beforeFront, w, d, h);
        EndAttachReshape();
    }
    return list;
}

int32_t TypeOf(const Snapper* obj, Kind kind)
{
    return kind == kDrawers ? Int(obj, &DravikProp::DrawerType, 1)
                            : Int(obj, &StdCommonProp::DoorType, 5);
}

// Redraws from the object's present properties and from whether a front is connected, so it has to
// run again whenever either changes. Objects without a row are left untouched.
void ReshapeCabinet(Snapper* obj)
{
    const CabinetRow* row = CabinetRowOf(obj);
    if (!row) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = TypeOf(obj, row->kind);
    PutObjGraphs(obj, CabinetGraphOf(obj, row->kind, w, d, h, type),
                 CabinetGraphOf(obj, row->kind, w, d, h, type));
    // The snaps get the door type for a door pair and 0 otherwise, the same choice DefineCabinet
    // makes for the class snaps; keep the two alike.
    DravikQ5MakeCabinetSnaps(obj->snap, obj, w, d, h, row->kind == kDoorPair ? type : 0);
    CabinetAttaches(obj->attach, obj, row->kind, w, d, h, type);
    InvalidateBoundBox(obj);
}

// Shows the carcass with its shelves. Drawer cabinets come through the same builder, and their
// rows have 0 shelves.
Graph* CabinetToolboxShape(Snapper* obj)
{
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    const CabinetRow* row = CabinetRowOf(obj);
    const bool two = row && row->kind == kDoorPair;
    return PutGraphScale(NewCabinetGraph(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                         Real(obj, &zcs::height),
                                         Int(obj, &StdCommonProp::DoorType, 5), two, true),
                         1.35);
}

// An empty function on purpose: put in the initFromToolbox slot, it keeps the white parent's
// function from running there, so the Chrome set on the class stays.
void KeepsItsColours(Snapper*) { }

// The slot is fetched by the class name MetalWhiteCabinetA113 for all the chrome cabinets, also
// those that derive from MetalWhiteCabinetE57. Fn must be the slot's real signature, as the caller
// alone states it.
template <class Fn> Fn White(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "MetalWhiteCabinetA113", slot);
}

// The section hears of the change, the cabinet is drawn again, then the white parent's step.
void CabinetStateChange(Snapper* obj)
{
    // A cabinet with nothing at its left snap skips this and is still rebuilt.
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        CallObjSlot(carrier, kStdUpdateStateChange);
    DravikQ5RebuildInPlace(obj);
    if (auto parent = White<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

void DoorPairStateChange(Snapper* obj)
{
    CabinetStateChange(obj);
    if (auto parent = White<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

// Serves cabinets and fronts alike: the key is "Q5 " and the class name's key word, with no
// colour, since each front finish is a class of its own. A fitted cabinet and its front are thus
// two articles.
void CabinetRefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    if (!part || !list || !part->klass) return;
    char key[kDravikLookupKeySize];
    DravikFormatArticleKey(key, sizeof key, "Q5 %s", DravikKeyWord(ObjClass(part)->name));
    DravikLookupItemArticle(owner ? owner : part, key, 1.0, list);
}

// The carcass as the white cabinets build it; the front only while one is fitted, the doors
// shut or open as drawn, in the front's finish.
intptr_t CabinetBody3D(Snapper* obj, int32_t quality)
{
    const CabinetRow* row = CabinetRowOf(obj);
    if (!row) return 0;
    std::vector<Q5Block3D> carcass, front;
    const bool fitted = DravikQ5HasCabinetFront(obj) != 0;
    if (row->kind == kDrawers) {
        DravikQ5ChestBlocks(obj, true, &carcass, fitted ? &front : nullptr);
    } else {
        DravikQ5CabinetBlocks(obj, &carcass, nullptr);
        const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                     h = Real(obj, &zcs::height), x0 = kQ5CabinetGable;
        // A shut leaf is lw wide and one board thick in front of the carcass; an open one is
        // turned a quarter, one board wide and lw deep, at its hinge edge. With a board of 0.016,
        // a leaf of 0.439 hinged at the right stands open at x + 0.423.
        auto leaf = [&](double x, double lw, bool open, bool hingeLeft) {
            if (!open) return DravikQ5AxisBlock(x, d, t, lw, t, h - 2 * t);
            return DravikQ5AxisBlock(hingeLeft ? x : x + lw - t, d, t, t, lw, h - 2 * t);
        };
        const int32_t type = Int(obj, &StdCommonProp::DoorType, 5);
        const bool glass = type == 1 || type == 2 || type == 17;
        const bool solid = type == 3 || type == 4 || type == 5 || type == 15 || type == 16;
        const bool openL = Int(obj, &DravikProp::IsOpenL, 0) != 0,
                   openR = Int(obj, &DravikProp::IsOpenR, 0) != 0;
        // The same limit as in the drawn doors: type 6 gives leaves for a pair and none for a
        // single door.
        if (fitted && row->kind == kDoorPair && (glass || solid || type == 6)) {
            // IsOpenL turns the half with the larger x, hinged at its far edge, and IsOpenR the
            // half that starts at x0.
            front.push_back(leaf(x0 + w / 2, w / 2, openL, false));
            front.push_back(leaf(x0, w / 2, openR, true));
        } else if (fitted && row->kind == kOneDoor && (glass || solid)) {
            front.push_back(leaf(x0, w, openL, Int(obj, &zp::IsLeft, 1) != 0));
        }
    }
    // No carcass means no body at all, even when front blocks were made.
    if (carcass.empty()) return 0;
    const char* frame = DravikGetColorName(Colour(obj, &DravikProp::FrameColor));
    const char* finish = DravikGetColorName(Colour(obj, &DravikProp::DravikColor));
    return DravikQ5PlacedCabinetBody3D(obj, {{carcass, frame}, {front, finish}}, quality);
}

// Makes the class of kCabinets[index]. The slots are set on each class, so a chrome cabinet
// doesn't depend on which chrome or white class its row names as parent for them.
void DefineCabinet(size_t index)
{
    const CabinetRow& row = kCabinets[index];
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, row.parent));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &ReshapeCabinet);
    SetStdSlot(klass, kStdToolboxShape, &CabinetToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange,
               row.kind == kOneDoor ? &CabinetStateChange : &DoorPairStateChange);
    SetStdSlot(klass, kSlotGetRefParts, &CabinetRefParts);
    SetStdSlot(klass, kSlotInitFromToolbox, &KeepsItsColours);
    SetStdSlot(klass, kSlotGet3D, &CabinetBody3D);

    const double w = row.width, d = row.depth, h = row.height;
    DravikQ5PutCabinetClassSizes(klass, w, d, h, h);
    PutProp(klass, &StdCommonProp::DoorType, 5);
    PutProp(klass, &DravikProp::NoOfShelves, row.shelves);
    PutProp(klass, &DravikProp::HasGlasShelves, row.glassShelves);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "Chrome");
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets38");
    PutProp(klass, &DravikProp::DontSnapOnWand, 0);
    // Zero means that the row leaves these three properties to its parent: MetalChromeCabinetI38
    // stores 0.2745, while MetalChromeCabinetD57 writes nothing.
    if (row.frontDownThick > 0) {
        PutProp(klass, &zcs::HasFront, 0);
        PutRealProp(klass, &zcs::FrontUpThick, 0.001);
        PutRealProp(klass, &zcs::FrontDownThick, row.frontDownThick);
    }
    if (row.kind == kDrawers) {
        PutProp(klass, &DravikProp::NoOfDrawers, row.drawers);
        PutProp(klass, &DravikProp::HasCenterHandle, 1);
        PutProp(klass, &DravikProp::DrawerType, 1);
    }
    // Without an object no front is drawn: the class pictures are the bare carcass.
    PutClassGraphs(klass, CabinetGraphOf(nullptr, row.kind, w, d, h, 5),
                   CabinetGraphOf(nullptr, row.kind, w, d, h, 5));
    const int32_t kind = row.kind == kDoorPair ? 5 : 0;
    PutClassSnaps(klass, DravikQ5MakeCabinetSnaps(nullptr, nullptr, w, d, h, kind), 2.0,
                  CabinetAttaches(nullptr, nullptr, row.kind, w, d, h, 5));
}

// ---- Fronts ----

struct Family {
    const char* base;  // the C1 class
    const char* parent;
    Kind kind;
    const char* fits;
    double width, height;
    int32_t drawers;
};

constexpr double kFrontDepth = 0.016;

// clang-format off
const Family kFamilies[] = {
    {"CabinetDoorC1", nullptr, kOneDoor, "MetalChromeCabinetA113", 0.439, 1.098, 0},
    {"CabinetDoubleDoorC1", "CabinetDoorC1", kDoorPair, "MetalChromeCabinetE57", 0.629, 0.549, 0},
    {"CabinetDoubleDoor2C1", "CabinetDoubleDoorC1", kDoorPair, "MetalChromeCabinetF75", 0.629,
     0.732, 0},
    {"CabinetDoubleDoor3C1", "CabinetDoubleDoorC1", kDoorPair, "MetalChromeCabinetJ38", 0.829,
     0.366, 0},
    {"CabinetDrawerC1", "CabinetDoorC1", kDrawers, "MetalChromeCabinetD57", 0.439, 0.549, 3},
    {"CabinetDrawer2C1", "CabinetDrawerC1", kDrawers, "MetalChromeCabinetI38", 0.829, 0.366, 2},
};
// clang-format on

struct Finish {
    const char* suffix;
    const char* colour;
    int32_t doorType;  // 0: the family's
    bool doorsOnly;
};
const Finish kFinishes[] = {
    {"C1", "Chrome", 0, false},      {"C2", "OakVeneer", 0, false}, {"C3", "ALU", 0, false},
    {"C4", "BeechVeneer", 0, false}, {"C5", "MilkGlass", 2, true},  {"C6", "BlackGlass", 2, true},
};

// The name is stored in the row itself; the 32 bytes must hold the longest generated name and its
// end mark. CabinetDoubleDoor2C1 needs 21.
struct FrontRow {
    const Family* family;
    const Finish* finish;
    char name[32];
};

// Built once, on first use, and never changed afterwards: FrontNames keeps pointers to the names
// inside the rows, and a growing vector would move them. The order also matters, as a row's
// position selects its function in kFrontInits.
std::vector<FrontRow>& Fronts()
{
    static std::vector<FrontRow> rows = [] {
        std::vector<FrontRow> out;
        for (const Family& f : kFamilies) {
            // Cuts the "C1" off the base name: CabinetDoorC1 has 13 characters, so 11 are copied
            // and suffix C5 makes CabinetDoorC5.
            const size_t stem = std::strlen(f.base) - 2;
            for (const Finish& c : kFinishes) {
                if (c.doorsOnly && f.kind == kDrawers) continue;
                FrontRow row {&f, &c, {}};
                std::memcpy(row.name, f.base, stem);
                // Three bytes, the two of the suffix and its closing zero, so every suffix must be
                // exactly two characters long.
                std::memcpy(row.name + stem, c.suffix, 3);
                out.push_back(row);
            }
        }
        return out;
    }();
    return rows;
}

const char* const* FrontNames()
{
    static std::vector<const char*> names = [] {
        std::vector<const char*> out;
        for (const FrontRow& row : Fronts()) out.push_back(row.name);
        return out;
    }();
    return names.data();
}

// An exact class match over the generated rows; a null result means that the object is no front of
// this table, and the callers refuse it or leave it alone.
const Family* FamilyOf(const Snapper* obj)
{
    for (const FrontRow& row : Fronts())
        if (DravikQ5IsExactly(obj, row.name)) return row.family;
    return nullptr;
}

const FrontRow* FrontRowNamed(const char* name)
{
    for (const FrontRow& row : Fronts())
        if (name && std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// Fetches a step of the class at the root of all the fronts, so the fronts' own functions can run
// it without ending up in themselves.
template <class Fn> Fn Lonely(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

// The loose front by itself, shut.
Graph* FrontGraph(const Snapper* obj, Kind kind, double w, double d, double h)
{
    Graph* root = NewGraph();
    // Once connected at its centre the front has an empty picture, because the cabinet now draws
    // the doors; otherwise they would appear twice.
    if (obj && GetSnapNameConnect(obj, &zn::center)) return root;
    const rgb c = obj ? DravikGetColorRgb(Colour(obj, &DravikProp::DravikColor))
                      : DravikGetStdColorRgb("Chrome");
    const int32_t type = Int(obj, &StdCommonProp::DoorType, 5);
    if (kind == kOneDoor)
        Append(root, OneDoor(type, w + 2 * t, h, 0, -d, Int(obj, &zp::IsLeft, 1), 0, c));
    else if (kind == kDoorPair)
        Append(root, DoorPair(type, w, h - t, 0, d, 0, 0, c));
    else
        Append(root, DravikNewDrawerFrontsGraph(w - 2 * t, h - 2 * t, t, d, t,
                                                Int(obj, &DravikProp::DrawerType, 1),
                                                Int(obj, &DravikProp::NoOfDrawers, 3),
                                                Int(obj, &DravikProp::HasCenterHandle, 1), 0, c));
    return root;
}

// One snap at the middle of the front, with the same DravikSnap::Q5CabinetFront as the cabinet's
// attach. Given a list it reshapes that one and returns it; given null it returns the new snap for
// the class.
Snap* FrontSnaps(Snap* list, double w, double d, double h)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(w / 2, d, h / 2), 3 * kPi / 2,
                      &DravikSnap::Q5CabinetFront, &zn::center);
    DravikQ5RestProjection();
    return list ? list : s;
}

void ReshapeFront(Snapper* obj)
{
    const Family* family = FamilyOf(obj);
    if (!family) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    PutObjGraphs(obj, FrontGraph(obj, family->kind, w, d, h),
                 FrontGraph(obj, family->kind, w, d, h));
    FrontSnaps(obj->snap, w, d, h);
    InvalidateBoundBox(obj);
}

// The reshape runs first, as the change may be a connection made or undone, which decides whether
// the front has a picture.
void FrontStateChange(Snapper* obj)
{
    ReshapeFront(obj);
    if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

void FrontEnter(Snapper* obj, PointValue p) { ReshapeThenLonelyEnter(obj, p.x, p.y); }

// Refuses any place but the front point of the fitting cabinet. For a single door the side of that
// point on which the pointer lies picks the hinge, before the front is snapped.
int32_t FrontDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    Snapper* cabinet = attach ? attach->obj : nullptr;
    const Family* family = FamilyOf(obj);
    // Also catches a missing placement: attach and cabinet are then null and the fit test fails.
    // The lines below rely on this when they use placement without a test.
    if (!family || !DravikQ5FrontFitsCabinet(obj, cabinet)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    if (family->kind == kOneDoor) {
        // The pointer's direction from the snap point, seen from the cabinet: its rotation and the
        // attach's angle are taken off, so a turned cabinet gives the same hinge.
        double a = GetPointAngle(placement->point, p) - GetObjRot(cabinet) - placement->angle;
        // Brings the angle into the range from 0 up to a full turn. The added four turns make it
        // positive before fmod, which keeps the sign of its input: -π/2 becomes 7.5π and then
        // 1.5π, which gives hinge 1.
        if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
        const int32_t hinge = DravikQ5HingeByAngle(a);
        // Redrawn only when the side changes, not on every move of the pointer.
        if (hinge != Int(obj, &zp::IsLeft, 1)) {
            PutProp(obj, &zp::IsLeft, hinge);
            if (IsAnimating(obj)) AnimateReshaped(obj);
            ReshapeObj(obj);
        }
    }
    return SnapToAttach(obj, placement->snap, attach, placement->angle, placement->point);
}

// Hands the front's look to the cabinet. Nothing is copied unless the other object is the cabinet
// this front fits.
void FrontConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (!other || !DravikQ5FrontFitsCabinet(obj, other)) return;
    // These properties must be on the cabinet before its updateStateChange is called below, as
    // that call redraws it from them. The drawer count isn't copied; the family tables keep it
    // equal on both sides.
    PutProp(other, &zp::IsLeft, Int(obj, &zp::IsLeft, 1));
    DravikQ5PutStdColor(other, &DravikProp::DravikColor,
                        DravikGetColorName(Colour(obj, &DravikProp::DravikColor)));
    PutProp(other, &StdCommonProp::DoorType, Int(obj, &StdCommonProp::DoorType, 5));
    CallObjSlot(other, kStdUpdateStateChange);
}

Graph* FrontToolboxShape(Snapper* obj)
{
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    const Family* family = FamilyOf(obj);
    // A class without a family is drawn as a single door.
    Graph* g = FrontGraph(obj, family ? family->kind : kOneDoor, Real(obj, &zcs::width),
                          Real(obj, &zcs::depth), Real(obj, &zcs::height));
    return PutGraphScale(g, 1.1);
}

// Its cabinet draws it, also in 3D.
intptr_t FrontBody3D(Snapper*, int32_t) { return 0; }

// Makes one front class from its generated row: the family gives size and kind, the finish gives
// colour and, for glass, the door type.
void DefineFront(const FrontRow& row)
{
    const Family& f = *row.family;
    const bool base = std::strcmp(row.name, f.base) == 0;
    SnapperClass* klass = nullptr;
    // Only the C1 class of a family takes the family's parent. CabinetDoorC1 has none and is made
    // on LonelyRemoveClass, so the fronts all go back to that class.
    if (base) {
        klass = f.parent ? NewSnapperClass(kPkg, row.name,
                                           static_cast<SnapperClass*>(GetClass(kPkg, f.parent)),
                                           nullptr, nullptr)
                         : DravikQ5DefineAcc(row.name, "ZR", "LonelyRemoveClass");
    } else {
        // The black glass door derives from the milk glass one; the other finishes from C1.
        const bool black = std::strcmp(row.name, "CabinetDoorC6") == 0;
        klass = NewSnapperClass(
            kPkg, row.name,
            static_cast<SnapperClass*>(GetClass(kPkg, black ? "CabinetDoorC5" : f.base)), nullptr,
            nullptr);
    }
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdReshape, &ReshapeFront);
    SetStdSlot(klass, kStdUpdateStateChange, &FrontStateChange);
    SetStdSlot(klass, kStdEnter, &FrontEnter);
    SetStdSlot(klass, kStdDoSnap, &FrontDoSnap);
    SetStdSlot(klass, kStdConnected, &FrontConnected);
    SetStdSlot(klass, kStdToolboxShape, &FrontToolboxShape);
    SetStdSlot(klass, kSlotGetRefParts, &CabinetRefParts);
    SetStdSlot(klass, kSlotGet3D, &FrontBody3D);
    PutRealProp(klass, &zcs::width, f.width);
    PutRealProp(klass, &zcs::depth, kFrontDepth);
    PutRealProp(klass, &zcs::height, f.height);
    PutProp(klass, &zp::IsLeft, 1);
    // Finishes C1 to C4 have 0 here and get type 5, which draws a plain door; C5 and C6 have 2,
    // which OneDoor and DoorPair send to the glass door builders.
    PutProp(klass, &StdCommonProp::DoorType, row.finish->doorType ? row.finish->doorType : 5);
    if (f.kind == kDrawers) {
        PutProp(klass, &DravikProp::NoOfDrawers, f.drawers);
        PutProp(klass, &DravikProp::HasCenterHandle, 1);
        PutProp(klass, &DravikProp::DrawerType, 1);
    }
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, row.finish->colour);
    PutClassGraphs(klass, FrontGraph(nullptr, f.kind, f.width, kFrontDepth, f.height),
                   FrontGraph(nullptr, f.kind, f.width, kFrontDepth, f.height));
    PutClassSnaps(klass, FrontSnaps(nullptr, f.width, kFrontDepth, f.height), 0.9, nullptr);
}

template <size_t I> void InitFront() { DefineFront(Fronts()[I]); }
template <size_t... I> constexpr auto FrontInits(std::index_sequence<I...>)
{
    return std::array<Q5InitFn, sizeof...(I)> {&InitFront<I>...};
}
// Must equal the number of rows Fronts makes: four door families with six finishes are 24, two
// drawer families with four are 8, together 32. Raise it with each new family or finish, or
// DravikQ5ChromeFrontInit gives null for the rows past it.
constexpr size_t kFrontCount = 32;
constexpr auto kFrontInits = FrontInits(std::make_index_sequence<kFrontCount>());

}  // namespace

// The numbers are positions in kCabinets, so the order of that table and of these functions must
// change together.
void InitMetalChromeCabinetA113Class() { DefineCabinet(0); }
void InitMetalChromeCabinetE57Class() { DefineCabinet(1); }
void InitMetalChromeCabinetF75Class() { DefineCabinet(2); }
void InitMetalChromeCabinetD57Class() { DefineCabinet(3); }
void InitMetalChromeCabinetI38Class() { DefineCabinet(4); }
void InitMetalChromeCabinetJ38Class() { DefineCabinet(5); }

// Bounded by the rows and by kFrontCount, so it never hands out a function whose row doesn't
// exist. A null or unknown name gives null.
Q5InitFn DravikQ5ChromeFrontInit(const char* name)
{
    const std::vector<FrontRow>& rows = Fronts();
    for (size_t i = 0; i < rows.size() && i < kFrontCount; ++i)
        if (name && std::strcmp(rows[i].name, name) == 0) return kFrontInits[i];
    return nullptr;
}

// The names belong to static storage and follow the order of Fronts; the count pointer may be
// null.
const char* const* DravikQ5ChromeFrontNames(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(Fronts().size());
    return FrontNames();
}

const char* const* DravikQ5ChromeCabinetNames(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kCabinetNames));
    return kCabinetNames;
}

const char* DravikQ5ChromeFrontFits(const char* frontClass)
{
    const FrontRow* row = FrontRowNamed(frontClass);
    return row ? row->family->fits : nullptr;
}

int32_t DravikQ5HasCabinetFront(const Snapper* cabinet)
{
    return cabinet && GetAttachNameConnect(cabinet, &DravikZname::CabinetFront) ? 1 : 0;
}

// Angles strictly between 0 and π give 0, all others 1, so the borders 0 and π themselves count as
// left. The caller must bring the angle into one turn first: 2.5π would give 1, though it points
// the same way as 0.5π, which gives 0.
int32_t DravikQ5HingeByAngle(double a) { return a > 0 && a < kPi ? 0 : 1; }

// The finish plays no part: CabinetDoorC1 to CabinetDoorC6 all fit MetalChromeCabinetA113 and
// nothing else. A null cabinet fits no front.
int32_t DravikQ5FrontFitsCabinet(const Snapper* front, const Snapper* cabinet)
{
    const Family* family = FamilyOf(front);
    return family && cabinet && DravikQ5IsExactly(cabinet, family->fits) ? 1 : 0;
}

// The front is reshaped from its own properties before LonelyRemoveClass's enter step gets it, so
// that step already works with the right picture and snap.
void ReshapeThenLonelyEnter(Snapper* obj, double x, double y)
{
    if (!obj) return;
    ReshapeObj(obj);
    if (auto enter = Lonely<void (*)(Snapper*, PointValue)>(kStdEnter)) enter(obj, MakePoint(x, y));
}
