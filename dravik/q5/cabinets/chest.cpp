// The chests' class table and the definition every chest runs from its row.
#include "dravik/q5/cabinets/chest.h"

#include <array>
#include <iterator>
#include <string_view>
#include <utility>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/geometry/handle.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/cabinets/cabarticle.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/cabrows.h"
#include "dravik/q5/cabinets/tiskelbuild.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/init.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

namespace {

// Defines each chest class from one row of kRows and supplies the functions its slots call. An
// Init...Class function passes its row number to Define, which makes the class on the row's
// parent, fills only the slots the row sets itself, and stores sizes, drawer settings, colour,
// pictures and snap points on the class. An object is coloured through its initFromToolbox slot
// before it is pictured in the toolbox or drawn on entering, because the pictures read the colours
// from the object's properties. The metal chests' graphs are built here, the wood chests' by
// DravikQ5NewChestGraph.
constexpr const char kPkg[] = "DravikQ5";
constexpr double kToolboxScale = 1.35;
constexpr rgb kPickIndex = 30;

// Bits tested one by one, so a row may combine them. A row with 0 writes none of these slots and
// keeps its parent's: WoodChest and MetalChest carry kOwnShape for the chests below them,
// MetalWhiteChestB38 carries kOwnFrontless for C38 and D57.
enum OwnSlot : uint32_t {
    // reshape, toolboxShape, enter: the wood chest's or the metal chest's.
    kOwnShape = 1u << 0,
    // doSnap, connected, exit, dontSnap and the drag's end: the front exchange.
    kOwnFrontless = 1u << 1,
};

// Picks the class picture for every row, but the reshape and 3D functions only where kOwnShape is
// set. A row without that bit must have its parent's body, or its objects would be redrawn by the
// other body's inherited functions.
enum Body : int32_t {
    kWood,
    kMetal
};

// How the article key is made: the lookup name and the frame colour; the class's own name and
// the frame colour; the class's own name and the front colour.
enum ArticleKind : int32_t {
    kByLookup,
    kByClassFrame,
    kByClassFront
};

typedef void (*InitFn)(Snapper*);
typedef int32_t (*ActiveFn)(Snapper*, void*);
typedef Graph* (*ShapeFn)(Snapper*);

// A null init, active or toolboxShape leaves that slot unwritten, so the parent's function stays
// in force: MetalChest2 has all three null and is coloured, offered and shown by MetalChest's
// functions. Sizes, drawer values and the front colour are written from each row, so a new row has
// to fill them even where they equal the parent's.
struct ChestRow {
    const char* name;
    const char* parent;
    Body body;
    double width, depth, height;
    const char* frontColour;
    int32_t drawers;
    int32_t centreHandle;
    int32_t drawerType;
    uint32_t own;
    InitFn init;
    ActiveFn active;
    ShapeFn toolboxShape;
    const char* selectPkg;  // set by the row when not null
    double frontDownThick;  // the white metal chests: a sliding door before them; 0 otherwise
    // Read only for kByLookup. The metal rows make their key from the class name and leave this
    // null.
    const char* lookupName;
    ArticleKind article;
};

constexpr const char kCab38[] = "DravikQ5Cabinets38";

// clang-format off
const ChestRow kRows[] = {
    {"WoodChest", "CabinetClass", kWood, 0.439, 0.383, 0.573, "Clear", 4, 1, 1, kOwnShape,
     &DravikQ5InitWoodCabinet, &DravikQ5ChestColorValid, nullptr, kCab38, 0, "WoodChestH56",
     kByLookup},
    {"WoodChestH75", "WoodChest", kWood, 0.829, 0.383, 0.756, "Clear", 4, 0, 1, 0, nullptr,
     nullptr, nullptr, kCab38, 0, "WoodChestH75", kByLookup},
    {"ChestExtGlassDrawers", "WoodChest", kWood, 0.439, 0.383, 0.573, "MilkGlass", 3, 1, 2, 0,
     nullptr, nullptr, nullptr, kCab38, 0, "ChestExtGlassH56", kByLookup},
    {"ChestExtPerfDrawers", "ChestExtGlassDrawers", kWood, 0.439, 0.383, 0.573, "Clear", 3, 1, 3,
     0, nullptr, nullptr, nullptr, kCab38, 0, "ChestExtPerfH56", kByLookup},
    {"ChestExtBeechDrawers", "ChestExtGlassDrawers", kWood, 0.439, 0.383, 0.573, "Clear", 3, 1, 4,
     0, &DravikQ5InitBeechDoorCabinet, nullptr, nullptr, kCab38, 0, "ChestExtBeechH56", kByLookup},
    {"ChestExtW85GlassDrawers", "ChestExtGlassDrawers", kWood, 0.829, 0.383, 0.756, "MilkGlass", 4,
     1, 2, 0, nullptr, nullptr, nullptr, kCab38, 0, "ChestExtGlassH80", kByLookup},
    {"ChestExtW85PerfDrawers", "ChestExtGlassDrawers", kWood, 0.829, 0.383, 0.756, "Clear", 4, 1,
     3, 0, nullptr, nullptr, nullptr, kCab38, 0, "ChestExtPerfH80", kByLookup},
    {"ChestExtW85BeechDrawers", "ChestExtGlassDrawers", kWood, 0.829, 0.383, 0.756, "Clear", 4, 1,
     4, 0, &DravikQ5InitBeechDoorCabinet, nullptr, nullptr, kCab38, 0, "ChestExtBeechH80",
     kByLookup},
    {"ChestExtBirchDrawers", "ChestExtGlassDrawers", kWood, 0.439, 0.383, 0.39, "Clear", 2, 1, 5,
     0, nullptr, nullptr, nullptr, kCab38, 0, "ChestExtBirchW46", kByLookup},
    {"ChestExtW65BirchDrawers", "ChestExtBirchDrawers", kWood, 0.629, 0.383, 0.39, "Clear", 2, 1,
     5, 0, nullptr, nullptr, nullptr, kCab38, 0, "ChestExtBirchW65", kByLookup},
    {"ChestExtBirch2Drawers", "ChestExtBirchDrawers", kWood, 0.439, 0.383, 0.39, "Clear", 2, 1, 6,
     0, nullptr, nullptr, nullptr, kCab38, 0, "ChestExtBirch2W46", kByLookup},
    {"ChestExtGlassDrawers25", "WoodChest", kWood, 0.439, 0.25, 0.573, "MilkGlass", 3, 1, 2, 0,
     nullptr, &DravikQ5Chest25ColorValid, nullptr, "DravikQ5Cabinets25", 0, "ChestExtGlassH56_25",
     kByLookup},
    {"ChestExtCarbonDrawers", "ChestExtGlassDrawers", kWood, 0.439, 0.383, 0.573, "Carbon", 3, 1,
     7, 0, &DravikQ5InitCarbonChest, &DravikQ5SelectAlways, nullptr, kCab38, 0,
     "ChestExtCarbonH56", kByLookup},
    {"ChestExtW85CarbonDrawers", "ChestExtCarbonDrawers", kWood, 0.829, 0.383, 0.39, "Carbon", 2,
     1, 7, 0, nullptr, nullptr, nullptr, kCab38, 0, "ChestExtCarbonW85", kByLookup},
    {"ChestPralveDrawers", "ChestExtGlassDrawers", kWood, 0.439, 0.383, 0.39, "BlackMetallic", 2,
     1, 9, 0, &DravikQ5InitPralveChest, &DravikQ5PralveChestActive, nullptr, kCab38, 0,
     "ChestPralveH39", kByLookup},
    {"ChestPralveW85Drawers", "ChestPralveDrawers", kWood, 0.829, 0.383, 0.39, "BlackMetallic", 2,
     1, 9, 0, nullptr, &DravikQ5SelectAlways, nullptr, kCab38, 0, "ChestPralveW85", kByLookup},
    {"ChestPralve2W63Drawers", "ChestPralveDrawers", kWood, 0.629, 0.383, 0.573, "Black", 3, 1,
     10, 0, &DravikQ5InitPralve2Chest, &DravikQ5SelectAlways, nullptr, kCab38, 0,
     "ChestPralve2H57", kByLookup},
    {"MetalChest", "CabinetClass", kMetal, 0.439, 0.383, 0.573, "Chrome", 4, 1, 1, kOwnShape,
     &DravikQ5InitMetalChest, &DravikQ5SelectAlways, &DravikQ5MetalChestToolboxShape, nullptr, 0,
     nullptr, kByClassFrame},
    {"MetalChestGlass", "MetalChest", kMetal, 0.439, 0.383, 0.573, "GreenGlass", 4, 1, 1, 0,
     &DravikQ5InitMetalChestGlass, nullptr, &DravikQ5MetalChestGlassToolboxShape, nullptr, 0,
     nullptr, kByClassFrame},
    {"MetalChest2", "MetalChest", kMetal, 0.439, 0.383, 0.573, "Chrome", 3, 1, 1, 0, nullptr,
     nullptr, nullptr, nullptr, 0, nullptr, kByClassFrame},
    {"MetalWhiteChestB38", "MetalChest", kMetal, 0.439, 0.383, 0.573, "BirchVaneer", 3, 1, 1,
     kOwnFrontless, &DravikQ5InitMetalWhiteChest, nullptr, nullptr, nullptr, 0.4575, nullptr,
     kByClassFront},
    {"MetalWhiteChestC38", "MetalWhiteChestB38", kMetal, 0.629, 0.383, 0.39, "BirchVaneer", 2, 1,
     1, 0, nullptr, nullptr, nullptr, nullptr, 0.2745, nullptr, kByClassFront},
    {"MetalWhiteChestD57", "MetalWhiteChestB38", kMetal, 0.629, 0.383, 0.573, "BirchVaneer", 3, 1,
     1, 0, nullptr, nullptr, nullptr, nullptr, 0.4575, nullptr, kByClassFront},
};
// clang-format on

constexpr auto kNames = DravikQ5RowNames<kRows>();

const char* ColourName(const Snapper* obj, EnumSym symbol)
{
    return DravikKeyWord(
        DravikGetColorName(reinterpret_cast<const DravikColor*>(GetObjPropOrNil(obj, symbol))));
}

// The getRefParts function of row I. The row is fixed by the template index, while the class name
// in a composed key comes from the part itself. Nothing is listed without a part or a list.
template <size_t I> void RefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    const ChestRow& row = kRows[I];
    if (!part || !list) return;
    if (row.article == kByLookup) {
        DravikQ5AddCabinetArticle(part, owner, list, row.lookupName, "", 1);
        return;
    }
    // The key is the class name with a colour's key word straight after it. For MetalChest that is
    // "Q5 MetalChest" followed by the frame colour, for MetalWhiteChestC38 "Q5 MetalWhiteChestC38"
    // followed by the front colour, since its frame is set to MetalWhite by its init.
    char key[kDravikLookupKeySize];
    DravikFormatArticleKey(key, sizeof key, "Q5 %s%s", ObjClass(part)->name,
                           ColourName(part, row.article == kByClassFront
                                                ? &DravikProp::DravikColor
                                                : &DravikProp::FrameColor));
    // One piece, booked on the owner when there is one, otherwise on the chest itself.
    DravikLookupItemArticle(owner ? owner : part, key, 1.0, list);
}

template <size_t... I> constexpr auto RefPartsTable(std::index_sequence<I...>)
{
    return std::array<DravikQ5RefPartsFn, sizeof...(I)> {&RefParts<I>...};
}
// Built from the size of kRows and in its order, so Define can use one index for both tables.
constexpr auto kRefParts = RefPartsTable(std::make_index_sequence<std::size(kRows)>());

// Makes the class of kRows[index]. The order of the slot writes matters, because a later write
// replaces an earlier one. If the class can't be made, the function returns before touching any
// slot or property.
void Define(size_t index)
{
    const ChestRow& row = kRows[index];
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, row.parent));
    SnapperClass* klass = NewSnapperClass(kPkg, row.name, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    const bool metal = row.body == kMetal;
    // Only the top class of each body writes these; the classes below it take them over, which
    // works because the functions read sizes and drawers from the object and need no row.
    if (row.own & kOwnShape) {
        SetStdSlot(klass, kStdReshape, metal ? &DravikQ5ReshapeMetalChest : &DravikQ5ReshapeChest);
        SetStdSlot(klass, kStdToolboxShape, &DravikQ5ChestToolboxShape);
        SetStdSlot(klass, kStdEnter, &DravikQ5EnterChest);
        SetStdSlot(klass, kSlotGet3D, metal ? &DravikQ5MetalChestBody3D : &DravikQ5ChestBody3D);
    }
    // Has to follow the kOwnShape block: MetalChest has both, and its own toolbox shape must
    // replace the general one written there.
    if (row.toolboxShape) SetStdSlot(klass, kStdToolboxShape, row.toolboxShape);
    if (row.own & kOwnFrontless) {
        DravikQ5SetFrontlessSlots(klass);
        // Written after the frontless slots, so the chest's own enter is the one that stands.
        SetStdSlot(klass, kStdEnter, &DravikQ5EnterChest);
    }
    if (row.init) SetStdSlot(klass, kSlotInitFromToolbox, row.init);
    if (row.active) SetStdSlot(klass, kStdToolboxSelectActive, row.active);
    SetStdSlot(klass, kSlotGetRefParts, kRefParts[index]);

    const double w = row.width, d = row.depth, h = row.height;
    DravikQ5PutCabinetClassSizes(klass, w, d, h, h);
    PutProp(klass, &DravikProp::NoOfDrawers, row.drawers);
    PutProp(klass, &DravikProp::HasCenterHandle, row.centreHandle);
    PutProp(klass, &DravikProp::DrawerType, row.drawerType);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, row.frontColour);
    // The two properties go together: a row with a select package also gets DontSnapOnWand. The
    // metal rows have none and leave both untouched.
    if (row.selectPkg) {
        PutStrProp(klass, &DravikProp::SelectPkg, row.selectPkg);
        PutProp(klass, &DravikProp::DontSnapOnWand, 1);
    }
    // Only the white metal chests pass this test. For MetalWhiteChestC38, 0.39 high, it stores a
    // FrontDownThick of 0.2745 beside the fixed FrontUpThick of 0.001.
    if (row.frontDownThick > 0) {
        PutProp(klass, &zcs::HasFront, 1);
        PutRealProp(klass, &zcs::FrontUpThick, 0.001);
        PutRealProp(klass, &zcs::FrontDownThick, row.frontDownThick);
        PutProp(klass, &DravikQ5Prop::CanHoldSlidingDoor, 1);
    }
    // The pictures are built with no object, so the builders fall back on their defaults for
    // colour and drawers; an object gets a picture from its own properties when it is reshaped.
    PutClassGraphs(klass,
                   metal ? DravikQ5NewMetalChestGraph(nullptr, nullptr, w, d, h)
                         : DravikQ5NewChestGraph(nullptr, w, d, h),
                   DravikQ5NewOutlineGraph(w, d, h));
    PutClassSnaps(klass, DravikQ5MakeCabinetSnaps(nullptr, nullptr, w, d, h, 0), 2.0,
                  TiskelMetalChestAttaches(nullptr, nullptr, w, d, h));
}

// Goes through the object's slot, not a fixed function, so each class gets the colours of its own
// row or of the nearest parent that sets some.
void InitFromToolbox(Snapper* obj)
{
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
}

// The wood colour the page of the prototype gives, and the class, in the table.
int32_t ColourValid(Snapper* obj, const char* table)
{
    if (!obj || !obj->klass) return 0;
    const char* colour = DravikQ5GetWoodCabinetColor(obj);
    // A prototype whose page gives no colour, or an empty one, is not offered; the table is asked
    // only with a real name.
    if (!colour || !*colour) return 0;
    return DravikQ5HasValidColor(table, ObjClass(obj)->name, colour);
}

const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}

// The order of the tests matters: without an object there is nothing to ask, and while the chest
// is animated the pick colour replaces the frame and the front colour alike. Only a chest at rest
// shows its own colours.
rgb MetalRgb(const Snapper* obj, EnumSym symbol)
{
    if (!obj) return DravikGetStdColorRgb("Chrome");
    if (IsAnimating(obj)) return GetIndexColor(kPickIndex);
    return DravikGetColorRgb(Colour(obj, symbol));
}

// The caller's otherwise value is used only when there is no object, as for the class picture; a
// property of an existing object is taken as it is, zero included.
int32_t Int(const Snapper* obj, EnumSym symbol, int32_t otherwise)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : otherwise;
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

}  // namespace

// The numbers in these functions are positions in kRows, 0 to 22. A row put in the middle would
// make each later function define its neighbour's class, so add new rows at the end or renumber
// every function after the new one.
void InitWoodChestClass() { Define(0); }
void InitWoodChestH75Class() { Define(1); }
void InitChestExtGlassDrawersClass() { Define(2); }
void InitChestExtPerfDrawersClass() { Define(3); }
void InitChestExtBeechDrawersClass() { Define(4); }
void InitChestExtW85GlassDrawersClass() { Define(5); }
void InitChestExtW85PerfDrawersClass() { Define(6); }
void InitChestExtW85BeechDrawersClass() { Define(7); }
void InitChestExtBirchDrawersClass() { Define(8); }
void InitChestExtW65BirchDrawersClass() { Define(9); }
void InitChestExtBirch2DrawersClass() { Define(10); }
void InitChestExtGlassDrawers25Class() { Define(11); }
void InitChestExtCarbonDrawersClass() { Define(12); }
void InitChestExtW85CarbonDrawersClass() { Define(13); }
void InitChestPralveDrawersClass() { Define(14); }
void InitChestPralveW85DrawersClass() { Define(15); }
void InitChestPralve2W63DrawersClass() { Define(16); }
void InitMetalChestClass() { Define(17); }
void InitMetalChestGlassClass() { Define(18); }
void InitMetalChest2Class() { Define(19); }
void InitMetalWhiteChestB38Class() { Define(20); }
void InitMetalWhiteChestC38Class() { Define(21); }
void InitMetalWhiteChestD57Class() { Define(22); }

// The array is static and in row order; the caller must not free it. The count pointer may be
// null.
const char* const* DravikQ5ChestNames(int32_t* count)
{
    if (count) *count = static_cast<int32_t>(kNames.size());
    return kNames.data();
}

int32_t DravikQ5IsCarbonChest(Snapper* obj)
{
    return DravikQ5IsExactly(obj, "ChestExtCarbonDrawers") ||
           DravikQ5IsExactly(obj, "ChestExtW85CarbonDrawers");
}

int32_t DravikQ5IsPralveChest(Snapper* obj)
{
    return DravikQ5IsExactly(obj, "ChestPralveDrawers") ||
           DravikQ5IsExactly(obj, "ChestPralveW85Drawers");
}

// The first test takes in classes further down, the two exclusions match exact names.
// ChestPralve2W63Drawers therefore counts as plain, as it derives from ChestExtGlassDrawers and is
// on neither list, while ChestExtGlassDrawers25 does not, as it derives from WoodChest.
int32_t DravikQ5IsPlainChest(Snapper* obj)
{
    return DravikQ5IsA(obj, "ChestExtGlassDrawers") && !DravikQ5IsCarbonChest(obj) &&
           !DravikQ5IsPralveChest(obj);
}

// The frame colour is read after the wood colour step, so the fronts follow the colour the frame
// has by then. If the frame has no named colour, the front colour stays as it was.
void DravikQ5InitBeechDoorCabinet(Snapper* obj)
{
    DravikQ5SetWoodCabinetColor(obj);
    if (const char* frame = DravikGetColorName(Colour(obj, &DravikProp::FrameColor)))
        DravikQ5PutStdColor(obj, &DravikProp::DravikColor, frame);
}
// Sets the frame alone; the fronts keep the Carbon that the class row gives them.
void DravikQ5InitCarbonChest(Snapper* obj)
{
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "ALU");
}
void DravikQ5InitPralveChest(Snapper* obj) { DravikQ5SetPralveCabinetColor(obj); }
void DravikQ5InitPralve2Chest(Snapper* obj) { DravikQ5SetPralve2CabinetColor(obj); }
void DravikQ5InitMetalChest(Snapper* obj)
{
    DravikSetChromeFrame(obj);
    DravikQ5PutStdColor(obj, &DravikProp::DravikColor, "Chrome");
}
void DravikQ5InitMetalChestGlass(Snapper* obj)
{
    DravikSetChromeFrame(obj);
    DravikQ5PutStdColor(obj, &DravikProp::DravikColor, "GreenGlass");
}
void DravikQ5InitMetalWhiteChest(Snapper* obj)
{
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "MetalWhite");
    DravikQ5PutStdColor(obj, &DravikProp::DravikColor, "BirchVaneer");
}

// The enter step is fetched from CabinetClass by name. Taking it from the object's direct parent
// would fail for a class such as WoodChestH75, whose parent's enter is this same function. The
// reshape comes last because the picture made before the colours were chosen no longer matches
// them.
void DravikQ5EnterChest(Snapper* obj, PointValue p)
{
    if (!obj) return;
    InitFromToolbox(obj);
    if (auto enter = ClassSlot<void (*)(Snapper*, PointValue)>(kPkg, "CabinetClass", kStdEnter))
        enter(obj, p);
    if (auto reshape = ObjSlot<void (*)(Snapper*)>(obj, kStdReshape)) reshape(obj);
}

int32_t DravikQ5ChestColorValid(Snapper* obj, void*)
{
    return ColourValid(obj, DravikQ5ValidColorTable());
}

int32_t DravikQ5Chest25ColorValid(Snapper* obj, void*)
{
    return ColourValid(obj, "CabinetValidColor");
}

// Runs the object's initFromToolbox first, so asking also changes the prototype's colours. A frame
// colour without a name counts as not white, and the null test must stay in front because a
// string_view can't be made from null.
int32_t DravikQ5PralveChestActive(Snapper* obj, void*)
{
    if (!obj || !obj->klass) return 0;
    InitFromToolbox(obj);
    const char* colour = DravikGetColorName(Colour(obj, &DravikProp::FrameColor));
    return !(colour && std::string_view(colour) == "White");
}

// The fronts sit inside the carcass by one board on each side. With a board of 0.016, a chest
// 0.439 wide and 0.573 high gets a carcass 0.557 high and a front area of 0.407 by 0.541, which
// the builder divides among the drawers.
Graph* DravikQ5NewMetalChestBody(Snapper* obj, double w, double d, double h)
{
    Graph* root = NewGraph();
    const rgb frame = MetalRgb(obj, &DravikProp::FrameColor),
              front = MetalRgb(obj, &DravikProp::DravikColor);
    const double t = kQ5CabinetBoard;
    AppendGraph(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h - t, t, 1, 0, 0, 0, 0,
                                                MakeRgbKind(RgbKindDefault), frame,
                                                MakeRgbKind(RgbKindDefault)));
    AppendGraph(root, DravikNewDrawerFrontsGraph(
                          w - 2 * t, h - 2 * t, t, d, t, Int(obj, &DravikProp::DrawerType, 1),
                          Int(obj, &DravikProp::NoOfDrawers, 4),
                          Int(obj, &DravikProp::HasCenterHandle, 0), 0, front));
    return root;
}

// Puts the body under a root of its own for the class picture and the reshape. The toolbox shapes
// take the bare body instead and scale it.
Graph* DravikQ5NewMetalChestGraph(void*, Snapper* obj, double w, double d, double h)
{
    Graph* root = NewGraph();
    AppendGraph(root, DravikQ5NewMetalChestBody(obj, w, d, h));
    return root;
}

// Rebuilds picture, snaps and attaches from the sizes now stored on the object. The snap and
// attach builders get the object's existing lists and their results are not stored, so the lists
// must be changed in place. The bounding box is invalidated at the end, when the new graphs are
// in.
void DravikQ5ReshapeMetalChest(Snapper* obj)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    PutObjGraphs(obj, DravikQ5NewMetalChestGraph(nullptr, obj, w, d, h),
                 DravikQ5NewOutlineGraph(w, d, h));
    DravikQ5MakeCabinetSnaps(obj->snap, obj, w, d, h, 0);
    TiskelMetalChestAttaches(obj->attach, obj, w, d, h);
    InvalidateBoundBox(obj);
}

// The colours have to be set before the body is built, since the graph takes its colours when it
// is made. The slot call lets MetalChest2 and the white chests use this function with their own
// colours.
Graph* DravikQ5MetalChestToolboxShape(Snapper* obj)
{
    InitFromToolbox(obj);
    return PutGraphScale(DravikQ5NewMetalChestBody(obj, Real(obj, &zcs::width),
                                                   Real(obj, &zcs::depth), Real(obj, &zcs::height)),
                         kToolboxScale);
}

// Calls the green glass step directly instead of through the slot, so the picture has glass fronts
// whatever initFromToolbox the object's class has.
Graph* DravikQ5MetalChestGlassToolboxShape(Snapper* obj)
{
    DravikQ5InitMetalChestGlass(obj);
    return PutGraphScale(DravikQ5NewMetalChestBody(obj, Real(obj, &zcs::width),
                                                   Real(obj, &zcs::depth), Real(obj, &zcs::height)),
                         kToolboxScale);
}
