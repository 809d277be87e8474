// The door cabinets' class table and the definition every class runs from its row.
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/acc/pattern.h"

#include <array>
#include <iterator>
#include <utility>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/cabinets/cabarticle.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/tiskelbuild.h"
#include "dravik/q5/cabinets/vcabinet.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/init.h"
#include "kernel/common/prop.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Builds the door cabinet classes of the package from kRows, one row for each class. Every class
// function at the end passes its row's fixed position to Define, which makes the class under its
// parent, sets the slots the row names, writes the properties and builds graphs, snaps and
// attaches. A slot that a row leaves out comes from the parent, so a change to one row can reach
// the classes below it. When a cabinet enters a drawing, the object's own initFromToolbox runs
// before CabinetClass's enter. Define's callers, kNames and kRefParts all rely on the order of the
// rows.
constexpr const char kPkg[] = "DravikQ5";

// The slots a class sets itself; the others come from its parent.
enum OwnSlot : uint32_t {
    kOwnReshape = 1u << 0,
    kOwnToolboxShape = 1u << 1,
    kOwnClick = 1u << 2,
    kOwnMenu = 1u << 3,
    kOwnDrop = 1u << 4,
    kOwnStack = 1u << 5,
    // doSnap, connected, exit, dontSnap and the drag's end: the front exchange.
    kOwnFrontless = 1u << 6,
    // updateStateChange, updateStackLayer2 and standOn3Dz of the kitchen cabinet.
    kOwnKitchen = 1u << 7,
};

// RefParts hands kFrameOnly and kWithDoor on as the last argument of DravikQ5AddCabinetArticle.
// kVariant2 is not handed on as a number: it sends the row to DravikQ5AddCabinetArticle2 instead.
enum ArticleKind : int32_t {
    kFrameOnly = 1,
    kWithDoor = 4,
    // MetalCabinetGSDoorH113's own variant: both colours in a key of 200 characters.
    kVariant2 = 5,
};

typedef void (*InitFn)(Snapper*);
typedef void (*EnterFn)(Snapper*, PointValue);
typedef int32_t (*ActiveFn)(Snapper*, void*);

struct CabinetRow {
    const char* name;
    const char* parent;
    // Chooses between the two-door and one-door functions and graphs. A row that differs from its
    // parent here must own reshape, toolbox shape, click and menu, as WoodCabinetWoodDoor does
    // under WoodCabinetGlassDDoor; otherwise it would keep functions made for the other number of
    // doors.
    bool twoDoors;
    // Goes to the graph builders and into the DoorType property, from which the 3D body chooses
    // its leaves: there 1 and 2 count as glass, 3 and 5 as solid. kQ5KitchenDoorType also switches
    // Define to the kitchen's line thicknesses and toolbox page.
    int32_t doorType;
    double width, depth, height;
    const char* doorColour;
    int32_t shelves;
    int32_t glassShelves;
    int32_t dontSnapOnWand;
    uint32_t own;
    // This and the next two are null where the parent's function is to stay in force.
    InitFn init;
    EnterFn enter;
    ActiveFn active;
    bool isLeft;
    // Front-less cabinets: the room a front before them takes below the line; 0 for the others.
    double frontDownThick;
    const char* lookupName;
    ArticleKind article;
};

constexpr uint32_t kTwoDoorBase =
    kOwnReshape | kOwnToolboxShape | kOwnClick | kOwnMenu | kOwnDrop | kOwnStack;
// Drop and stack order are left out because they do not depend on the number of doors: a one-door
// class gets them from WoodCabinetGlassDDoor through its parents.
constexpr uint32_t kOneDoorBase = kOwnReshape | kOwnToolboxShape | kOwnClick | kOwnMenu;

// clang-format off
const CabinetRow kRows[] = {
    {"WoodCabinetGlassDDoor", "CabinetClass", true, 1, 0.829, 0.383, 0.756, "ClearGlass", 2, 1, 1,
     kTwoDoorBase, &DravikQ5InitWoodCabinet, &DravikQ5EnterCabinet, &DravikQ5VCabinetSelectActive,
     false, 0, "WoodCabGD83x75x38", kFrameOnly},
    {"WoodCabinetWoodDDoor", "WoodCabinetGlassDDoor", true, 3, 0.829, 0.383, 0.756, "Birch", 2, 0,
     1, 0, nullptr, nullptr, nullptr, false, 0, "WoodCabWD83x75x38", kFrameOnly},
    {"WoodCabinetWoodDoor", "WoodCabinetGlassDDoor", false, 5, 0.439, 0.383, 1.122, "Birch", 3, 0,
     1, kOneDoorBase, nullptr, nullptr, nullptr, true, 0, "WoodCabWD44x113x38", kFrameOnly},
    {"WoodCabinetGlassDoor", "WoodCabinetWoodDoor", false, 2, 0.439, 0.383, 1.122, "ClearGlass", 3,
     1, 1, 0, nullptr, nullptr, nullptr, false, 0, "WoodCabGD44x113x38", kFrameOnly},
    {"MetalCabinetDDoorH75", "WoodCabinetWoodDDoor", true, 5, 0.629, 0.383, 0.756, "Chrome", 2, 1,
     0, kOwnToolboxShape, &DravikQ5InitMetalCabinet, &DravikQ5EnterCabinet, nullptr, false, 0,
     "MCabDDoorH75", kFrameOnly},
    {"MetalCabinetDDoorH57", "MetalCabinetDDoorH75", true, 5, 0.629, 0.383, 0.573, "Chrome", 1, 1,
     0, 0, nullptr, nullptr, nullptr, false, 0, "MCabDDoorH57", kFrameOnly},
    {"MetalCabinetGDDoorH75", "MetalCabinetDDoorH75", true, 2, 0.629, 0.383, 0.756, "ClearGlass", 2,
     1, 0, 0, nullptr, &DravikQ5EnterGlassDoorCabinet, nullptr, false, 0, "MCabGDDoorH75",
     kWithDoor},
    {"MetalCabinetGDDoorH57", "MetalCabinetGDDoorH75", true, 2, 0.629, 0.383, 0.573, "ClearGlass", 1,
     1, 0, 0, nullptr, nullptr, nullptr, false, 0, "MCabGDDoorH57", kWithDoor},
    {"MetalCabinetGSDoorH113", "WoodCabinetWoodDoor", false, 2, 0.439, 0.383, 1.122, "ClearGlass",
     3, 1, 0, kOwnToolboxShape, &DravikQ5InitMetalCabinet, &DravikQ5EnterGlassDoorCabinet, nullptr,
     true, 0, "MCabGSDoorH113", kVariant2},
    {"MetalCabinetSDoorH113", "MetalCabinetGSDoorH113", false, 5, 0.439, 0.383, 1.122, "Chrome", 3,
     1, 0, 0, nullptr, nullptr, nullptr, true, 0, "MCabSDoorH113", kFrameOnly},
    {"MetalCabinetGSDoorH37", "MetalCabinetGSDoorH113", false, 2, 0.439, 0.383, 0.39, "ClearGlass",
     1, 1, 0, 0, nullptr, nullptr, &DravikQ5GlassDoorIsClear, true, 0, "MCabGSDoorH37", kWithDoor},
    {"KitchenCabinet", "WoodCabinetGlassDDoor", true, kQ5KitchenDoorType, 1.019, 0.6, 0.756,
     "ClearGlass", 1, 0, 0, kOwnToolboxShape | kOwnKitchen, &DravikQ5InitKitchenCabinet,
     &DravikQ5EnterCabinet, nullptr, false, 0, "KitchenCabinet", kFrameOnly},
    {"MetalWhiteCabinetA113", "MetalCabinetGSDoorH113", false, 5, 0.439, 0.383, 1.122,
     "BirchVaneerVertical", 3, 1, 0, kOwnToolboxShape | kOwnFrontless,
     &DravikQ5InitMetalWhiteCabinet, &DravikQ5EnterCabinet, &DravikQ5SelectAlways, true, 1.0065,
     "MCabA113", kWithDoor},
    {"MetalWhiteCabinetE57", "WoodCabinetGlassDDoor", true, 5, 0.629, 0.383, 0.573,
     "BirchVaneerVertical", 2, 1, 0, kOwnToolboxShape | kOwnFrontless,
     &DravikQ5InitMetalWhiteCabinet, &DravikQ5EnterCabinet, &DravikQ5SelectAlways, false, 0.4575,
     "MCabE57", kWithDoor},
    {"MetalWhiteCabinetF75", "MetalWhiteCabinetE57", true, 5, 0.629, 0.383, 0.756,
     "BirchVaneerVertical", 2, 1, 0, 0, nullptr, nullptr, nullptr, false, 0.6405, "MCabF75",
     kWithDoor},
};
// clang-format on

const char* const kNames[] = {
    kRows[0].name,  kRows[1].name,  kRows[2].name,  kRows[3].name,  kRows[4].name,
    kRows[5].name,  kRows[6].name,  kRows[7].name,  kRows[8].name,  kRows[9].name,
    kRows[10].name, kRows[11].name, kRows[12].name, kRows[13].name, kRows[14].name,
};
// Catches a row added without its name, or the reverse, but not a changed order. A new row also
// needs its own class function with the matching number.
static_assert(std::size(kNames) == std::size(kRows));

// The slot's signature has no room for a row number, so each row gets its own instance with the
// number compiled in. RefParts<8>, for example, reads the MetalCabinetGSDoorH113 row and takes the
// kVariant2 branch.
template <size_t I> void RefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    const CabinetRow& row = kRows[I];
    if (row.article == kVariant2)
        DravikQ5AddCabinetArticle2(part, owner, list, row.lookupName);
    else
        DravikQ5AddCabinetArticle(part, owner, list, row.lookupName, "", row.article);
}

typedef void (*RefPartsFn)(Snapper*, Snapper*, ItemList*);
template <size_t... I> constexpr auto RefPartsTable(std::index_sequence<I...>)
{
    return std::array<RefPartsFn, sizeof...(I)> {&RefParts<I>...};
}
// One callback for each row, in row order. The length follows kRows, so a new row gets its entry
// without a change here.
constexpr auto kRefParts = RefPartsTable(std::make_index_sequence<std::size(kRows)>());

// Reads the slot from CabinetClass itself and not from the object's class. For enter this matters:
// the object's class holds one of the enter functions below, and looking it up there would lead
// back into the caller without end.
template <class Fn> Fn Cabinet(int32_t slot) { return ClassSlot<Fn>(kPkg, "CabinetClass", slot); }

// Builds the class-level shapes from the row alone, with null where the builders take an object. A
// one-door class gives its door type to its attaches but 0 to its snaps, while a two-door class
// gives the type to both.
void Reshape(SnapperClass* klass, const CabinetRow& row)
{
    const double w = row.width, d = row.depth, h = row.height;
    const int32_t type = row.doorType;
    if (row.twoDoors) {
        PutClassGraphs(klass, DravikQ5NewTwoDoorGraph(nullptr, nullptr, w, d, h, type),
                       TiskelNewDoorCabinetPickGraph(nullptr, nullptr, w, d, h, type));
        PutClassSnaps(klass, DravikQ5MakeCabinetSnaps(nullptr, nullptr, w, d, h, type), 2.0,
                      DravikQ5MakeCabinetAttaches(nullptr, nullptr, w, d, h, type));
    } else {
        PutClassGraphs(klass, DravikQ5NewOneDoorGraph(nullptr, nullptr, w, d, h, type),
                       DravikQ5NewOneDoorOutline(nullptr, nullptr, w, d, h, type));
        PutClassSnaps(klass, DravikQ5MakeCabinetSnaps(nullptr, nullptr, w, d, h, 0), 2.0,
                      DravikQ5MakeOneDoorAttaches(nullptr, nullptr, w, d, h, type));
    }
}

// The parent is looked up by name, and in kRows each parent is either CabinetClass or stands in an
// earlier row; keep it so when adding rows. If no class could be made, nothing is set and the
// function returns quietly.
void Define(size_t index)
{
    const CabinetRow& row = kRows[index];
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, row.parent));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    const bool two = row.twoDoors;
    // Only bits that are set write a slot. MetalCabinetDDoorH57 owns none, so its click is still
    // the one set two generations up by WoodCabinetGlassDDoor.
    if (row.own & kOwnReshape)
        SetStdSlot(klass, kStdReshape,
                   two ? &DravikQ5ReshapeTwoDoorCabinet : &DravikQ5ReshapeOneDoorCabinet);
    if (row.own & kOwnToolboxShape)
        SetStdSlot(klass, kStdToolboxShape,
                   two ? &DravikQ5TwoDoorToolboxShape : &DravikQ5OneDoorToolboxShape);
    if (row.own & kOwnClick)
        SetStdSlot(klass, kStdClick2, two ? &DravikQ5TwoDoorClick : &DravikQ5OneDoorClick);
    if (row.own & kOwnMenu)
        SetStdSlot(klass, kStdGetContextMenu,
                   two ? &DravikQ5TwoDoorContextMenu : &DravikQ5OneDoorContextMenu);
    if (row.own & kOwnDrop) SetStdSlot(klass, kStdDrop, &DravikQ5DropCabinet);
    if (row.own & kOwnStack) SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5CabinetStackLayers);
    // Writes the same updateStackLayer2 slot as kOwnStack above, so for a row with both bits this
    // later one would win. KitchenCabinet has only this bit and replaces the function it inherits
    // from WoodCabinetGlassDDoor.
    if (row.own & kOwnKitchen) {
        SetStdSlot(klass, kStdUpdateStateChange, &DravikQ5KitchenStateChange);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &DravikQ5KitchenStackLayers);
        SetStdSlot(klass, kStdStandOn3Dz, &DravikQ5KitchenStandOn3Dz);
    }
    if (row.own & kOwnFrontless) DravikQ5SetFrontlessSlots(klass);
    if (row.init) SetStdSlot(klass, kSlotInitFromToolbox, row.init);
    // A row must name its enter function even when it is the common one, if its parent has
    // another: MetalWhiteCabinetA113 names DravikQ5EnterCabinet because it would otherwise inherit
    // the glass-door variant from MetalCabinetGSDoorH113.
    if (row.enter) SetStdSlot(klass, kStdEnter, row.enter);
    if (row.active) SetStdSlot(klass, kStdToolboxSelectActive, row.active);
    // Set for every class without a flag, because the callback belongs to one row. An inherited
    // one would list the parent's article.
    SetStdSlot(klass, kSlotGetRefParts, kRefParts[index]);
    SetStdSlot(klass, kSlotGet3D, &DravikQ5CabinetBody3D);

    const bool kitchen = row.doorType == kQ5KitchenDoorType;
    PutRealProp(klass, &zcs::width, row.width);
    PutRealProp(klass, &zcs::depth, row.depth);
    PutRealProp(klass, &zcs::height, row.height);
    // The lines of an ordinary cabinet reach 0.001 up and its height down, so 0.001 and 0.573 for
    // MetalCabinetDDoorH57. For the kitchen cabinet kQ5KitchenHang enters both values, and
    // changing it shifts both.
    PutRealProp(klass, &zcs::UpThick, kitchen ? kQ5KitchenHang : 0.001);
    PutRealProp(klass, &zcs::DownThick, kitchen ? row.height + kQ5KitchenHang : row.height);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &StdCommonProp::DoorType, row.doorType);
    PutProp(klass, &DravikProp::IsOpenL, 0);
    PutProp(klass, &DravikProp::IsOpenR, 0);
    // Nothing is written for a false row, not even 0, because DravikQ5CabinetBlocks takes the mere
    // presence of IsLeft as the sign of a single door.
    if (row.isLeft) PutProp(klass, &zp::IsLeft, 1);
    PutProp(klass, &DravikProp::NoOfShelves, row.shelves);
    PutProp(klass, &DravikProp::HasGlasShelves, row.glassShelves);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, row.doorColour);
    PutStrProp(klass, &DravikProp::SelectPkg,
               kitchen ? "DravikQ5Cabinets60" : "DravikQ5Cabinets38");
    PutProp(klass, &DravikProp::DontSnapOnWand, row.dontSnapOnWand);
    // In the table the value is the height less 0.1155: 1.122 gives 1.0065, 0.573 gives 0.4575 and
    // 0.756 gives 0.6405. Keep the two in step when a height changes.
    if (row.frontDownThick > 0) {
        PutProp(klass, &zcs::HasFront, 0);
        PutRealProp(klass, &zcs::FrontUpThick, 0.001);
        PutRealProp(klass, &zcs::FrontDownThick, row.frontDownThick);
        PutProp(klass, &DravikQ5Prop::CanHoldSlidingDoor, 1);
    }
    Reshape(klass, row);
}

// Goes through the object's slot, so a class with no init in its row still runs the inherited one.
// Returns the object so that the call can stand inside another.
Snapper* Init(Snapper* obj)
{
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    return obj;
}

void CabinetEnter(Snapper* obj, PointValue p)
{
    if (auto enter = Cabinet<void (*)(Snapper*, PointValue)>(kStdEnter)) enter(obj, p);
}

}  // namespace

// Takes the lower line length apart from the height, since the two may differ. Define writes the
// same properties itself for the classes of the table, so a new common default has to be put in
// both places.
void DravikQ5PutCabinetClassSizes(SnapperClass* klass, double w, double d, double h, double down)
{
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, down);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &DravikProp::IsOpenL, 0);
    PutProp(klass, &DravikProp::IsOpenR, 0);
}

// The numbers here and below are positions in kRows. A row inserted in the middle shifts all later
// ones, and each class would then be built under another's name, so add new rows at the end.
void InitWoodCabinetGlassDDoorClass() { Define(0); }
void InitWoodCabinetWoodDDoorClass() { Define(1); }
void InitWoodCabinetWoodDoorClass() { Define(2); }
void InitWoodCabinetGlassDoorClass() { Define(3); }
void InitMetalCabinetDDoorH75Class() { Define(4); }
void InitMetalCabinetDDoorH57Class() { Define(5); }
void InitMetalCabinetGDDoorH75Class() { Define(6); }
void InitMetalCabinetGDDoorH57Class() { Define(7); }
void InitMetalCabinetGSDoorH113Class() { Define(8); }
void InitMetalCabinetSDoorH113Class() { Define(9); }
void InitMetalCabinetGSDoorH37Class() { Define(10); }
void InitKitchenCabinetClass() { Define(11); }
void InitMetalWhiteCabinetA113Class() { Define(12); }
void InitMetalWhiteCabinetE57Class() { Define(13); }
void InitMetalWhiteCabinetF75Class() { Define(14); }

// The array is static and remains the property of this code; callers must not free it. A null
// count is accepted when only the names are wanted.
const char* const* DravikQ5DoorCabinetNames(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(std::size(kNames));
    return kNames;
}

void DravikQ5InitWoodCabinet(Snapper* obj) { DravikQ5SetWoodCabinetColor(obj); }
void DravikQ5InitMetalCabinet(Snapper* obj) { DravikSetChromeFrame(obj); }
void DravikQ5InitKitchenCabinet(Snapper* obj)
{
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "Steel");
}
// The door colour repeats the doorColour of the metal white rows, so the object and its class
// agree; change them together.
void DravikQ5InitMetalWhiteCabinet(Snapper* obj)
{
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "MetalWhite");
    DravikQ5PutStdColor(obj, &DravikProp::DravikColor, "BirchVaneerVertical");
}

void DravikQ5EnterCabinet(Snapper* obj, PointValue p) { CabinetEnter(Init(obj), p); }

// The door colour is set after Init, so it has the last word over colours from initFromToolbox,
// and before CabinetClass's enter, which therefore already finds the cabinet in its final colours.
void DravikQ5EnterGlassDoorCabinet(Snapper* obj, PointValue p)
{
    DravikQ5SetGlassDoorColor(Init(obj));
    CabinetEnter(obj, p);
}
