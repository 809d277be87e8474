// The wood-front carcasses and their loose fronts.
#include "dravik/q5/cabinets/woodsep.h"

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
#include "dravik/main/geometry/handle.h"
#include "dravik/main/reflayer.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/cabinets/cabarticle.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/chrome.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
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
#include "kernel/core/ui/select.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Defines two families of snapper classes, the carcasses and the fronts that snap onto their
// CabinetFront point, from the tables kCarcasses and kFronts. The Init functions at the end each
// register one row; a row that names a parent looks it up by name, so the parent's Init has to run
// first. A loose front draws itself, but once mounted its picture is empty and the carcass draws
// it from the front's properties. Door state therefore lives on the front, and after a change the
// carcass has to be redrawn, and its carrier with it.
constexpr const char kPkg[] = "DravikQ5";
constexpr const char kTexts[] = "DravikMain";
constexpr double kPi = 3.141592653589793;
constexpr double t = kQ5CabinetBoard;
constexpr double kUpright = kQ5CabinetGable;
constexpr rgb kPickIndex = 30;
// Tolerance in metres for matching a front to a carcass. The tables make a carcass higher than its
// own front by kQ5CabinetHang, so this must stay larger than that value, and far smaller than the
// 0.183 between the two lowest front heights.
constexpr double kFit = 0.03;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// The fallback counts only for a null object, as when the class pictures are built. An object that
// lacks the property yields nil cast to a number, not the fallback.
int32_t Int(const Snapper* obj, EnumSym symbol, int32_t otherwise)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : otherwise;
}
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}
// A null object stands for the class picture, which has no FrameColor to read and is drawn in
// Beech.
rgb FinishRgb(const Snapper* obj)
{
    return obj ? DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor))
               : DravikGetStdColorRgb("Beech");
}
void Append(Graph* root, Graph* part)
{
    if (part) AppendGraph(root, part);
}
// Fetches a slot of CabinetClass by name instead of from the object's class. The overrides below
// call it to run the base behaviour; asking the object's own class would return the same override
// and recurse.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }
template <class Fn> Fn Lonely(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

// Tests descent, not the exact name: the glass pair counts because its row in kFronts names this
// class as parent. The drawer test below relies in the same way on the two other drawer rows
// descending from the 83x39 one. Changing a parent in the table changes these answers.
bool IsDoorPair(const Snapper* front) { return DravikQ5IsA(front, "CabinetWSF83x39Doors") != 0; }
bool IsDrawers(const Snapper* front) { return DravikQ5IsA(front, "CabinetWSF83x39Drawers") != 0; }
// A null front counts as loose, so the class pictures do get drawn.
bool IsMounted(const Snapper* front)
{
    return front && GetSnapNameConnect(front, &zn::center) != nullptr;
}

// ---- Carcasses ----

struct CarcassRow {
    // Also the class name under which the row is registered and by which other classes find it.
    const char* name;
    // The width is the bay measure less one gable, and the height includes the hang. For the first
    // row that is 0.85 - kUpright and 0.366 + kQ5CabinetHang.
    double width, height;
    int32_t shelves;
    // The article key and size text that CarcassRefParts hands on for the parts list.
    const char* key;
    const char* size;
};

constexpr double kDepth = 0.383;
// clang-format off
const CarcassRow kCarcasses[] = {
    {"CabinetWoodSepFront83x39", 0.85 - kUpright, 0.366 + kQ5CabinetHang, 0,
     "CabWoodSepFront83x39", "83x39x38"},
    {"CabinetWoodSepFront44x113", 0.46 - kUpright, 1.098 + kQ5CabinetHang, 3,
     "CabWoodSepFront44x113", "44x113x38"},
    {"CabinetWoodSepFront63x57", 0.65 - kUpright, 0.549 + kQ5CabinetHang, 1,
     "CabWoodSepFront63x57", "63x57x38"},
    {"CabinetWoodSepFront44x39", 0.46 - kUpright, 0.366 + kQ5CabinetHang, 0,
     "CabWoodSepFront44x39", "44x39x38"},
};
// clang-format on
const char* const kCarcassNames[] = {kCarcasses[0].name, kCarcasses[1].name, kCarcasses[2].name,
                                     kCarcasses[3].name};

// The mounted front drawn in the carcass's own size, in the front's finish and open state.
Graph* MountedFront(const Snapper* front, double w, double d, double h)
{
    const rgb c = FinishRgb(front);
    const int32_t type = Int(front, &StdCommonProp::DoorType, 15);
    // Drawer fronts sit between the side boards, hence the width less two boards; doors below take
    // the full width of the carcass.
    if (IsDrawers(front))
        return DravikNewDrawerFrontsGraph(w - 2 * t, h - t, t, d, t, 9,
                                          Int(front, &DravikProp::NoOfDrawers, 2), 0, 0, c);
    return DravikQ5NewCabinetDoorGraph(
        w, d, h, type, IsDoorPair(front) ? 1 : 0, Int(front, &zp::IsLeft, 1),
        Int(front, &DravikProp::IsOpenL, 0), Int(front, &DravikProp::IsOpenR, 0), c);
}

// Builds the picture for the placed object, the toolbox and the class template alike; obj is null
// for the template. Shelves are wanted just in the toolbox, while a placed carcass passes
// withShelves as false.
Graph* CarcassGraph(const Snapper* obj, double w, double d, double h, bool withShelves,
                    bool withFront)
{
    rgb c = obj ? DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor))
                : DravikGetStdColorRgb("Beech");
    // While the object is being animated the body is drawn in a fixed index colour in place of its
    // finish.
    if (obj && IsAnimating(obj)) c = GetIndexColor(kPickIndex);
    const int32_t n = withShelves ? Int(obj, &DravikProp::NoOfShelves, 3) : 0;
    Graph* root = NewGraph();
    Append(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h - t, t, 1, 0, 0, 0, n, c, c,
                                           MakeRgbKind(RgbKindDefault)));
    if (!withFront) return root;
    // The front goes into a sub graph of its own, tagged InFront, which is added even when no
    // front is mounted and then stays empty.
    Graph* slot = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::InFront);
    if (Snapper* front = DravikQ5GetCabinetFront(obj)) Append(slot, MountedFront(front, w, d, h));
    return root;
}

// With a null list this builds a new chain and returns its head, the shelf line. With a list the
// same calls run between the begin and end of a reshape, and the given list is returned. Keep the
// names and the order the same for both uses.
Attach* CarcassAttaches(Attach* list, double w, double d, double h)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    Attach* shelf =
        AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Projected(0, d / 2, 0),
                   DravikQ5Projected(w, d / 2, 0), kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
    PutAttachZGroup(shelf, &DravikZgroup::horizontal);
    // Middle of the front face. FrontSnaps puts the front's own snap at the middle of its face
    // too, so the two centres meet when a front is mounted.
    const PointValue f = DravikQ5Projected(w / 2, d, h / 2);
    Attach* front = AttachPointXY(shelf, &DravikZname::CabinetFront, f.x, f.y,
                                  &DravikSnap::Q5CabinetWoodSepFront);
    AttachAngleXY(front, f.x, f.y, kPi / 2, nullptr);
    Attach* center = AttachLine(front, &zn::center, DravikQ5Projected(w / 2, 0, h),
                                DravikQ5Projected(w / 2, 0, 0), 3 * kPi / 2, 0, &DravikSnap::LineV);
    PutAttachZGroup(center, &zg::center);
    // Its x is the middle of the width, which CarcassMenu uses to tell the two leaves of a door
    // pair apart.
    const PointValue c = DravikQ5Projected(w / 2, d, h);
    Attach* draw = AttachPointXY(center, &zn::DrawCenter, c.x, c.y, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    DravikQ5RestProjection();
    if (list) EndAttachReshape();
    return list ? list : shelf;
}

// Reads the size from the object's properties and renews pictures, snaps and attaches from the
// same three numbers, so they stay in step. The bounding box is invalidated last, after the
// geometry has changed. The second picture leaves out the front.
void ReshapeCarcass(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    PutObjGraphs(obj, CarcassGraph(obj, w, d, h, false, true),
                 CarcassGraph(obj, w, d, h, false, false));
    DravikQ5MakeCabinetSnaps(obj->snap, obj, w, d, h, 0);
    CarcassAttaches(obj->attach, w, d, h);
    InvalidateBoundBox(obj);
}

// FrameColor is read after DravikQ5SetCabinetWSFColor has run, so DravikColor follows the frame
// colour in force by then. Swapping the two calls could copy an older colour.
void CarcassColour(Snapper* obj)
{
    DravikQ5SetCabinetWSFColor(obj);
    DravikQ5PutStdColor(obj, &DravikProp::DravikColor,
                        DravikGetColorName(Colour(obj, &DravikProp::FrameColor)));
}

// Sets the colour first because the picture reads FrameColor. It builds a fresh graph with shelves
// and scales that one, so the object's own picture is not touched.
Graph* CarcassToolboxShape(Snapper* obj)
{
    CarcassColour(obj);
    return PutGraphScale(CarcassGraph(obj, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                      Real(obj, &zcs::height), true, true),
                         1.35);
}

// The carrier is drawn in order again: the carcass's shelves go behind a shut door and before
// an open one, which a state change of the door alone leaves as they were.
void RedrawCarcass(Snapper* obj)
{
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        CallObjSlot(carrier, kStdUpdateStateChange);
    DravikQ5RebuildInPlace(obj);
}

void CarcassStateChange(Snapper* obj)
{
    RedrawCarcass(obj);
    if (auto parent = Cabinet<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

// The mounted front flips its own door flag in its click slot, and only afterwards does the
// carcass's state change redraw carrier and carcass. In the other order they would be drawn with
// the old door state. Without a front, the base click is all that happens.
void CarcassClick(Snapper* obj, PointValue p)
{
    if (auto click = Cabinet<void (*)(Snapper*, PointValue)>(kStdClick2))
        DravikWithoutReordering([&] { click(obj, p); });
    Snapper* front = DravikQ5GetCabinetFront(obj);
    if (!front) return;
    if (auto click = ObjSlot<void (*)(Snapper*, PointValue)>(front, kStdClick2)) click(front, p);
    CallObjSlot(obj, kStdUpdateStateChange);
}

// The name serves both as the item's identifier and as the key of its text in the kTexts package.
void DoorItem(pseq* items, const char* name, ZrMenuEntryCB callback)
{
    if (!items) return;
    AppendPSeq(items, ZrNewMenuItem(nullptr, name, GetRs(kTexts, name), "", "", 1, 0, 0, callback,
                                    nullptr));
}

// Adds door entries below those of the base class. A carcass without a front, or with drawer
// fronts, gets none. The wording comes from the present state, so an open door offers to close.
void CarcassMenu(Snapper* obj, pseq* items, PointValue p)
{
    if (auto menu = Cabinet<void (*)(Snapper*, pseq*, PointValue)>(kStdGetContextMenu))
        menu(obj, items, p);
    Snapper* front = DravikQ5GetCabinetFront(obj);
    if (!front || IsDrawers(front)) return;
    const bool openL = Int(front, &DravikProp::IsOpenL, 0) != 0;
    // A single door keeps its state in IsOpenL whichever side it is hinged on; the hinge side is
    // the separate property IsLeft.
    if (!IsDoorPair(front)) {
        DoorItem(items, openL ? "CloseDoorMenuItem" : "OpenDoorMenuItem",
                 &DravikQ5ToggleCabinetDoorLeft);
        return;
    }
    // IsOpenL belongs to the leaf at the larger x and IsOpenR to the one at the smaller x, as in
    // DoorPairClick and FrontBlocks. A pointer 0.1 to the right of the centre gets the IsOpenL
    // entry; one exactly on the centre has a difference of 0 and gets the IsOpenR entry.
    if (p.x - TransformAttach(obj, &zn::DrawCenter).x >= 1e-10)
        DoorItem(items, openL ? "CloseDoorLeftMenuItem" : "OpenDoorLeftMenuItem",
                 &DravikQ5ToggleCabinetDoorLeft);
    else
        DoorItem(items,
                 Int(front, &DravikProp::IsOpenR, 0) ? "CloseDoorRightMenuItem"
                                                     : "OpenDoorRightMenuItem",
                 &DravikQ5ToggleCabinetDoorRight);
}

// Menu callbacks receive no object, so the carcass is found through the selection. When a shelf is
// selected, the object its center snap is connected to is taken instead. Nothing happens without a
// selection or a mounted front.
void ToggleDoor(EnumSym door)
{
    Snapper* obj = GetSelectObj();
    if (obj && DravikIsCabShelf(obj)) obj = GetSnapNameConnect(obj, &zn::center);
    if (!obj) return;
    Snapper* front = DravikQ5GetCabinetFront(obj);
    if (!front) return;
    PutProp(front, door, Int(front, door, 0) ? 0 : 1);
    RedrawCarcass(obj);
}

// A slot is a plain function pointer and cannot carry a row number, so the row is baked in as a
// template argument, one function for each row.
template <size_t I> void CarcassRefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    DravikQ5AddCabinetArticle(part, owner, list, kCarcasses[I].key, kCarcasses[I].size, 1);
}
typedef void (*RefPartsFn)(Snapper*, Snapper*, ItemList*);
template <size_t... I> constexpr auto CarcassRefPartsTable(std::index_sequence<I...>)
{
    return std::array<RefPartsFn, sizeof...(I)> {&CarcassRefParts<I>...};
}
// Built from the size of kCarcasses at compile time, so a new row gets its function by itself and
// the index stays that of the table.
constexpr auto kCarcassRefParts =
    CarcassRefPartsTable(std::make_index_sequence<std::size(kCarcasses)>());

// The front's blocks in the frame of the carcass's blocks, drawn as the carcass draws it.
void FrontBlocks(const Snapper* front, double w, double d, double h, std::vector<Q5Block3D>* out)
{
    const double x0 = kUpright;
    // A shut leaf is lw wide and one board thick. An open one swaps the two measures, standing
    // straight out from the front at its hinge edge: at x when hinged left, at x + lw - t when
    // hinged right.
    auto leaf = [&](double x, double lw, bool open, bool hingeLeft) {
        if (!open) return DravikQ5AxisBlock(x, d, t, lw, t, h - 2 * t);
        return DravikQ5AxisBlock(hingeLeft ? x : x + lw - t, d, t, t, lw, h - 2 * t);
    };
    const bool openL = Int(front, &DravikProp::IsOpenL, 0) != 0,
               openR = Int(front, &DravikProp::IsOpenR, 0) != 0;
    if (IsDrawers(front)) {
        const int32_t n = Int(front, &DravikProp::NoOfDrawers, 2);
        // Also keeps the division below from meeting a zero count; outside 1 to 10 no front blocks
        // are made.
        if (n < 1 || n > 10) return;
        // The fh values and the gaps between them fill h - t exactly. With n = 2, fh is (h - t -
        // 0.003) / 2; the second block starts at t + fh + 0.003, is fh - t high, and so ends at 2
        // * fh + 0.003 = h - t.
        const double gap = 0.003, fh = (h - t - (n - 1) * gap) / n;
        for (int32_t i = 0; i < n; ++i)
            out->push_back(DravikQ5AxisBlock(x0 + t, d, t + i * (fh + gap), w - 2 * t, t, fh - t));
    } else if (IsDoorPair(front)) {
        // The right leaf, hinged at the right edge. When open its block lies at x0 + w - t.
        out->push_back(leaf(x0 + w / 2, w / 2, openL, false));
        out->push_back(leaf(x0, w / 2, openR, true));
    } else {
        out->push_back(leaf(x0, w, openL, Int(front, &zp::IsLeft, 1) != 0));
    }
}

// Carcass and front go in as two block lists because each has its own finish. Without a mounted
// front the second list is empty and its finish is just the frame's. A carcass that yields no
// blocks returns 0 for no body.
intptr_t CarcassBody3D(Snapper* obj, int32_t quality)
{
    std::vector<Q5Block3D> carcass, front;
    DravikQ5CabinetBlocks(obj, &carcass, nullptr);
    if (carcass.empty()) return 0;
    Snapper* mounted = DravikQ5GetCabinetFront(obj);
    if (mounted)
        FrontBlocks(mounted, Real(obj, &zcs::width), Real(obj, &zcs::depth),
                    Real(obj, &zcs::height), &front);
    const char* frame = DravikGetColorName(Colour(obj, &DravikProp::FrameColor));
    const char* finish =
        mounted ? DravikGetColorName(Colour(mounted, &DravikProp::FrameColor)) : frame;
    return DravikQ5PlacedCabinetBody3D(obj, {{carcass, frame}, {front, finish}}, quality);
}

// Row 0 derives from CabinetClass and carries the shared behaviour; the other rows derive from row
// 0 and add their own parts function, properties, pictures and snaps.
void DefineCarcass(size_t index)
{
    const CarcassRow& row = kCarcasses[index];
    const bool base = index == 0;
    auto* parent =
        static_cast<SnapperClass*>(GetClass(kPkg, base ? "CabinetClass" : kCarcasses[0].name));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    if (base) {
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5CabinetStackLayers);
        SetStdSlot(klass, kStdReshape, &ReshapeCarcass);
        SetStdSlot(klass, kSlotInitFromToolbox, &CarcassColour);
        SetStdSlot(klass, kStdToolboxShape, &CarcassToolboxShape);
        SetStdSlot(klass, kStdToolboxSelectActive, &DravikQ5SelectAlways);
        SetStdSlot(klass, kStdUpdateStateChange, &CarcassStateChange);
        SetStdSlot(klass, kStdEnter, &DravikQ5EnterCabinet);
        SetStdSlot(klass, kStdDrop, &DravikQ5DropCabinet);
        SetStdSlot(klass, kStdClick2, &CarcassClick);
        SetStdSlot(klass, kStdGetContextMenu, &CarcassMenu);
        SetStdSlot(klass, kSlotGet3D, &CarcassBody3D);
    }
    SetStdSlot(klass, kSlotGetRefParts, kCarcassRefParts[index]);
    const double w = row.width, d = kDepth, h = row.height;
    PutProp(klass, &DravikProp::NoOfDrawers, 0);
    DravikQ5PutCabinetClassSizes(klass, w, d, h, h);
    PutProp(klass, &StdCommonProp::DoorType, 0);
    PutProp(klass, &DravikProp::NoOfShelves, row.shelves);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "Black");
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets38II");
    PutProp(klass, &DravikProp::DontSnapOnWand, 1);
    PutProp(klass, &zp::IsLeft, 1);
    // The class pictures are built with a null object, which is why the helpers they pass through
    // have to accept null.
    PutClassGraphs(klass, CarcassGraph(nullptr, w, d, h, false, true),
                   CarcassGraph(nullptr, w, d, h, false, false));
    PutClassSnaps(klass, DravikQ5MakeCabinetSnaps(nullptr, nullptr, w, d, h, 0), 2.0,
                  CarcassAttaches(nullptr, w, d, h));
}

// ---- Fronts ----

enum FrontKind : int32_t {
    kDoor,
    kDoors,
    kDrawers
};

// Parents stand before their children in the table, and the Init functions need to be run in an
// order that keeps this.
struct FrontRow {
    const char* name;
    const char* parent;  // null: the family's base on LonelyRemoveClass
    FrontKind kind;
    double width, height;
    int32_t doorType;  // 0 for drawer fronts
    int32_t drawers;
    bool glass;
};

constexpr double kFrontDepth = 0.016;
// clang-format off
const FrontRow kFronts[] = {
    {"CabinetWSF44x113Door", nullptr, kDoor, 0.46 - kUpright, 1.098, 15, 0, false},
    {"CabinetWSF83x39Doors", "CabinetWSF44x113Door", kDoors, 0.85 - kUpright, 0.366, 15, 0, false},
    {"CabinetWSF83x39Drawers", "CabinetWSF44x113Door", kDrawers, 0.85 - kUpright, 0.366, 0, 2,
     false},
    {"CabinetWSF63x57Door", "CabinetWSF44x113Door", kDoor, 0.65 - kUpright, 0.549, 15, 0, false},
    {"CabinetWSF63x57Drawers", "CabinetWSF83x39Drawers", kDrawers, 0.65 - kUpright, 0.549, 0, 3,
     false},
    {"CabinetWSF44x39Door", "CabinetWSF44x113Door", kDoor, 0.46 - kUpright, 0.366, 15, 0, false},
    {"CabinetWSF44x39Drawers", "CabinetWSF83x39Drawers", kDrawers, 0.46 - kUpright, 0.366, 0, 2,
     false},
    {"CabinetWSF44x113GlassDoor", "CabinetWSF44x113Door", kDoor, 0.46 - kUpright, 1.098, 17, 0,
     true},
    {"CabinetWSF83x39GlassDoors", "CabinetWSF83x39Doors", kDoors, 0.85 - kUpright, 0.366, 17, 0,
     true},
    {"CabinetWSF63x57GlassDoor", "CabinetWSF63x57Door", kDoor, 0.65 - kUpright, 0.549, 17, 0, true},
    {"CabinetWSF44x39GlassDoor", "CabinetWSF44x39Door", kDoor, 0.46 - kUpright, 0.366, 17, 0, true},
};
// clang-format on
const char* const kFrontNames[] = {
    kFronts[0].name, kFronts[1].name, kFronts[2].name,  kFronts[3].name,
    kFronts[4].name, kFronts[5].name, kFronts[6].name,  kFronts[7].name,
    kFronts[8].name, kFronts[9].name, kFronts[10].name,
};
// Catches a row added without its name entry. It compares the counts and not the order.
static_assert(std::size(kFrontNames) == std::size(kFronts));

// Drawers are tested first and a single door is what remains, so a new kind of front needs its own
// test here.
FrontKind KindOf(const Snapper* front)
{
    return IsDrawers(front) ? kDrawers : IsDoorPair(front) ? kDoors : kDoor;
}

// Empty while mounted: the carcass draws it then. The second picture is always the plain wood
// door or four plain drawer fronts.
Graph* FrontGraph(const Snapper* obj, FrontKind kind, double w, double d, double h, bool second)
{
    Graph* root = NewGraph();
    if (IsMounted(obj)) return root;
    if (kind == kDrawers) {
        Append(root,
               DravikNewDrawerFrontsGraph(w, h, t, d, t, second ? 1 : 9,
                                          second ? 4 : Int(obj, &DravikProp::NoOfDrawers, 4), 0, 0,
                                          second ? DravikGetStdColorRgb("Beech") : FinishRgb(obj)));
        return root;
    }
    const int32_t type = second ? 15 : Int(obj, &StdCommonProp::DoorType, 15);
    Append(root,
           DravikQ5NewCabinetDoorGraph(w, d, h, type, kind == kDoors ? 1 : 0,
                                       Int(obj, &zp::IsLeft, 1), Int(obj, &DravikProp::IsOpenL, 0),
                                       Int(obj, &DravikProp::IsOpenR, 0), FinishRgb(obj)));
    return root;
}

// One snap at the middle of the front face. Its angle of 3 * kPi / 2 is half a turn from the kPi /
// 2 of the carcass's CabinetFront attach, and both use the snap type Q5CabinetWoodSepFront.
Snap* FrontSnaps(Snap* list, double w, double d, double h)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(w / 2, d, h / 2), 3 * kPi / 2,
                      &DravikSnap::Q5CabinetWoodSepFront, &zn::center);
    DravikQ5RestProjection();
    return list ? list : s;
}

void ReshapeFront(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const FrontKind kind = KindOf(obj);
    PutObjGraphs(obj, FrontGraph(obj, kind, w, d, h, false), FrontGraph(obj, kind, w, d, h, true));
    FrontSnaps(obj->snap, w, d, h);
    InvalidateBoundBox(obj);
}

void FrontColour(Snapper* obj) { DravikQ5SetCabWSFrontColor(obj); }
void GlassColour(Snapper* obj) { DravikQ5SetCabWSFrontGlassColor(obj); }

// Goes through the object's slot so that a glass front gets GlassColour and the others
// FrontColour. The colour is set before the reshape, which draws with it.
void FrontEnter(Snapper* obj, PointValue p)
{
    if (auto colour = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) colour(obj);
    ReshapeThenLonelyEnter(obj, p.x, p.y);
}

void FrontStateChange(Snapper* obj)
{
    DravikQ5RebuildInPlace(obj);
    if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

// Accepts only a carcass whose width and height fit the front. A null placement leaves attach and
// carcass null and is refused first, so placement is not dereferenced in the final call.
int32_t FrontDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    const Snapper* carcass = attach ? attach->obj : nullptr;
    if (!carcass || !DravikQ5WoodSepFits(Real(obj, &zcs::width), Real(obj, &zcs::height),
                                         Real(carcass, &zcs::width), Real(carcass, &zcs::height))) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, attach, placement->angle, placement->point);
}

void FrontConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    // The carcass now has to draw the front, so its state change is raised once the base class has
    // handled the connection.
    if (other) CallObjSlot(other, kStdUpdateStateChange);
}

Graph* FrontToolboxShape(Snapper* obj)
{
    if (auto colour = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) colour(obj);
    ReshapeObj(obj);
    // A copy is scaled, so the object's own picture keeps its size.
    return PutGraphScale(CopyGraph(GetObjGraph(obj)), 1.1);
}

void Toggle(Snapper* obj, EnumSym door) { PutProp(obj, door, Int(obj, door, 0) ? 0 : 1); }

// The flag is flipped before the state change, because the rebuild draws from it. DoorPairClick
// replaces this for pairs, where the pointer picks the leaf.
void FrontClick(Snapper* obj, PointValue p)
{
    Toggle(obj, &DravikProp::IsOpenL);
    if (auto click = Lonely<void (*)(Snapper*, PointValue)>(kStdClick2)) click(obj, p);
    CallObjSlot(obj, kStdUpdateStateChange);
}

void DoorPairClick(Snapper* obj, PointValue p)
{
    // Right of the centre means IsOpenL, the same pairing as in the carcass's menu. The centre is
    // that of the front's own snap, which works loose and mounted.
    const bool right = p.x - GetSnapGlobalPos(obj, &zn::center).x >= 1e-10;
    Toggle(obj, right ? &DravikProp::IsOpenL : &DravikProp::IsOpenR);
    if (auto click = Lonely<void (*)(Snapper*, PointValue)>(kStdClick2)) click(obj, p);
    CallObjSlot(obj, kStdUpdateStateChange);
}

// The lookup key is composed from the class name and the frame colour's name, so renaming a class
// also changes the article it finds. The article is charged to the owner when there is one,
// otherwise to the part itself.
void FrontRefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    if (!part || !list || !part->klass) return;
    char key[kDravikLookupKeySize];
    DravikFormatArticleKey(key, sizeof key, "Q5 %s%s", DravikKeyWord(ObjClass(part)->name),
                           DravikKeyWord(DravikGetColorName(reinterpret_cast<const DravikColor*>(
                               GetObjPropOrNil(part, &DravikProp::FrameColor)))));
    DravikLookupItemArticle(owner ? owner : part, key, 1.0, list);
}

// Its carcass draws it, also in 3D.
intptr_t FrontBody3D(Snapper*, int32_t) { return 0; }

void DefineFront(size_t index)
{
    const FrontRow& row = kFronts[index];
    SnapperClass* klass =
        row.parent ? NewSnapperClass(kPkg, row.name,
                                     static_cast<SnapperClass*>(GetClass(kPkg, row.parent)),
                                     nullptr, nullptr)
                   : DravikQ5DefineAcc(row.name, "ZR", "LonelyRemoveClass");
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    // Just the family's base row fills the common slots; the rows below it inherit them and
    // replace single ones.
    if (!row.parent) {
        SetStdSlot(klass, kStdReshape, &ReshapeFront);
        SetStdSlot(klass, kStdEnter, &FrontEnter);
        SetStdSlot(klass, kStdUpdateStateChange, &FrontStateChange);
        SetStdSlot(klass, kStdDoSnap, &FrontDoSnap);
        SetStdSlot(klass, kSlotInitFromToolbox, &FrontColour);
        SetStdSlot(klass, kStdToolboxShape, &FrontToolboxShape);
        SetStdSlot(klass, kStdConnected, &FrontConnected);
        SetStdSlot(klass, kStdClick2, &FrontClick);
        SetStdSlot(klass, kSlotGetRefParts, &FrontRefParts);
        SetStdSlot(klass, kSlotGet3D, &FrontBody3D);
    }
    if (std::strcmp(row.name, "CabinetWSF83x39Doors") == 0)
        SetStdSlot(klass, kStdClick2, &DoorPairClick);
    if (std::strcmp(row.name, "CabinetWSF83x39Drawers") == 0)
        SetStdSlot(klass, kSlotInitFromToolbox, &FrontColour);
    // Set after the inherited slots so that FrontEnter and FrontToolboxShape pick up the glass
    // colour through the object's class.
    if (row.glass) SetStdSlot(klass, kSlotInitFromToolbox, &GlassColour);
    const double w = row.width, d = kFrontDepth, h = row.height;
    // Glass rows take colour and size from the parent, the wooden door of the same measures. The
    // two rows must keep equal sizes: the class picture uses the row, but ReshapeFront reads the
    // properties.
    if (!row.glass) {
        DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "BeechVeneer");
        PutRealProp(klass, &zcs::width, w);
        PutRealProp(klass, &zcs::depth, d);
        PutRealProp(klass, &zcs::height, h);
    }
    // Drawer rows have 0 here and leave the property as inherited.
    if (row.doorType) PutProp(klass, &StdCommonProp::DoorType, row.doorType);
    if (!row.parent) {
        PutProp(klass, &DravikProp::NoOfShelves, 0);
        PutProp(klass, &DravikProp::IsOpenL, 0);
        PutProp(klass, &DravikProp::IsOpenR, 0);
        PutProp(klass, &zp::IsLeft, 1);
        PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets38II");
        DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "WalnutVeneer");
    }
    if (row.kind == kDrawers) {
        PutProp(klass, &DravikProp::NoOfDrawers, row.drawers);
        PutProp(klass, &DravikProp::HasCenterHandle, 1);
        if (std::strcmp(row.name, "CabinetWSF83x39Drawers") == 0)
            PutProp(klass, &DravikProp::DrawerType, 9);
    }
    PutClassGraphs(klass, FrontGraph(nullptr, row.kind, w, d, h, false),
                   FrontGraph(nullptr, row.kind, w, d, h, true));
    PutClassSnaps(klass, FrontSnaps(nullptr, w, d, h), 0.9, nullptr);
}

}  // namespace

void InitCabinetWoodSepFront83x39Class() { DefineCarcass(0); }
void InitCabinetWoodSepFront44x113Class() { DefineCarcass(1); }
void InitCabinetWoodSepFront63x57Class() { DefineCarcass(2); }
void InitCabinetWoodSepFront44x39Class() { DefineCarcass(3); }

void InitCabinetWSF44x113DoorClass() { DefineFront(0); }
void InitCabinetWSF83x39DoorsClass() { DefineFront(1); }
void InitCabinetWSF83x39DrawersClass() { DefineFront(2); }
void InitCabinetWSF63x57DoorClass() { DefineFront(3); }
void InitCabinetWSF63x57DrawersClass() { DefineFront(4); }
void InitCabinetWSF44x39DoorClass() { DefineFront(5); }
void InitCabinetWSF44x39DrawersClass() { DefineFront(6); }
void InitCabinetWSF44x113GlassDoorClass() { DefineFront(7); }
void InitCabinetWSF83x39GlassDoorsClass() { DefineFront(8); }
void InitCabinetWSF63x57GlassDoorClass() { DefineFront(9); }
void InitCabinetWSF44x39GlassDoorClass() { DefineFront(10); }

const char* const* DravikQ5WoodSepCabinetNames(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kCarcassNames));
    return kCarcassNames;
}

const char* const* DravikQ5WoodSepFrontNames(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kFrontNames));
    return kFrontNames;
}

Snapper* DravikQ5GetCabinetFront(const Snapper* carcass)
{
    return carcass ? GetAttachNameConnect(carcass, &DravikZname::CabinetFront) : nullptr;
}

// Both measures must agree within kFit. A 63x57 door on the 63x57 carcass differs by 0 in width
// and by kQ5CabinetHang in height. A 44x39 door on the 83x39 carcass agrees in height just as
// closely but misses by 0.85 - 0.46 = 0.39 in width, and is refused.
int32_t DravikQ5WoodSepFits(double frontW, double frontH, double carcassW, double carcassH)
{
    return std::fabs(carcassW - frontW) < kFit && std::fabs(carcassH - frontH) < kFit ? 1 : 0;
}

void DravikQ5ToggleCabinetDoorLeft() { ToggleDoor(&DravikProp::IsOpenL); }
void DravikQ5ToggleCabinetDoorRight() { ToggleDoor(&DravikProp::IsOpenR); }
