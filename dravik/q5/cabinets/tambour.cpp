// The tambour cabinets' classes, pictures, snaps, 3D bodies and articles.
#include "dravik/q5/cabinets/tambour.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/cabinet.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/cabinets/cabgraph.h"
#include "dravik/q5/cabinets/cabinet.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/class/snapper/support.h"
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

constexpr const char kPkg[] = "DravikQ5";
constexpr double t = kQ5CabinetBoard;
constexpr double kDepth = 0.383, kHeight = 0.39;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}

// Builds the carcass for both an object and the class template. Without an object it falls back to
// white metal and 2 shelves. The body is given h - t, one board less than the cabinet's height.
Graph* Body(const Snapper* obj, double w, double d, double h)
{
    rgb c = obj ? DravikGetColorRgb(Colour(obj, &DravikProp::FrameColor))
                : DravikGetStdColorRgb("MetalWhite");
    // While the object is animated its carcass switches to palette colour 30; the slats are
    // coloured separately and keep their finish.
    if (obj && IsAnimating(obj)) c = GetIndexColor(30);
    const int32_t n = obj ? static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::NoOfShelves)) : 2;
    Graph* root = NewGraph();
    AppendGraph(root, DravikNewCabinetBodyGraph(0, 0, 0, w, d, h - t, t, 1, 0, 0, 0, n, c, c,
                                                MakeRgbKind(RgbKindDefault)));
    return root;
}

// The front finish lives in the DravikColor property, apart from the carcass colour in FrameColor,
// so the two can be changed independently.
rgb SlatRgb(const Snapper* obj)
{
    return obj ? DravikGetColorRgb(Colour(obj, &DravikProp::DravikColor))
               : DravikGetStdColorRgb("BirchVaneerVertical");
}

Graph* TambourGraph(const Snapper* obj, double w, double d, double h)
{
    Graph* root = NewGraph();
    AppendGraph(root, Body(obj, w, d, h));
    // The slats are appended after the carcass so that they are drawn over it. An object gets the
    // fine slats, the class template the coarse ones.
    AppendGraph(root, DravikQ5NewTambourSlats(w, d, h, SlatRgb(obj), obj ? 0 : 1));
    return root;
}

void Reshape(Snapper* obj)
{
    if (!obj) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = static_cast<int32_t>(GetPropOrNil(obj, &StdCommonProp::DoorType));
    // Graphs, snaps and attaches are all rebuilt from the same three sizes, so none of them lags
    // behind a changed property. The bounding box is dropped last, once the new shape is in place.
    PutObjGraphs(obj, TambourGraph(obj, w, d, h), DravikQ5NewOutlineGraph(w, d, h));
    DravikQ5MakeCabinetSnaps(obj->snap, obj, w, d, h, 0);
    DravikQ5MakeCabinetAttaches(obj->attach, obj, w, d, h, type);
    InvalidateBoundBox(obj);
}

// Entering can change what the picture is made from, so the cabinet is redrawn after the shared
// enter step, not before it.
void Enter(Snapper* obj, PointValue p)
{
    DravikQ5EnterCabinet(obj, p);
    ReshapeObj(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    // The toolbox initialiser runs before any size or colour is read, so the picture shows the
    // values it leaves on the object. It is looked up through the object, which lets a class
    // supply its own.
    if (auto init = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) init(obj);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Graph* root = NewGraph();
    AppendGraph(root, Body(obj, w, d, h));
    AppendGraph(root, DravikQ5NewTambourSlats(w, d, h, SlatRgb(obj), 1));
    return PutGraphScale(root, 1.35);
}

int32_t Always(Snapper*, void*) { return 1; }

void RefParts(Snapper* part, Snapper* owner, ItemList* list)
{
    if (!part || !list || !part->klass) return;
    char key[kDravikLookupKeySize];
    // The class name is part of the key and tells the two widths apart, so renaming a class
    // changes the article that is looked up. The front finish follows it; the carcass colour is
    // not included.
    DravikFormatArticleKey(
        key, sizeof key, "Q5 %s%s", DravikKeyWord(ObjClass(part)->name),
        DravikKeyWord(DravikGetColorName(Colour(part, &DravikProp::DravikColor))));
    DravikLookupItemArticle(owner ? owner : part, key, 1.0, list);
}

// The carcass as the other cabinets' plates, the roll front one plate before it in the slats'
// finish.
intptr_t Body3D(Snapper* obj, int32_t quality)
{
    std::vector<Q5Block3D> carcass;
    DravikQ5CabinetBlocks(obj, &carcass, nullptr);
    if (carcass.empty()) return 0;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The plate starts at y = d, in front of the carcass, and is inset by one board at each side,
    // top and bottom. Hence the width w - 2t and the height h - 2t.
    const std::vector<Q5Block3D> front {
        DravikQ5AxisBlock(kQ5CabinetGable + t, d, t, w - 2 * t, t, h - 2 * t)};
    return DravikQ5PlacedCabinetBody3D(
        obj,
        {{carcass, DravikGetColorName(Colour(obj, &DravikProp::FrameColor))},
         {front, DravikGetColorName(Colour(obj, &DravikProp::DravikColor))}},
        quality);
}

// Shared by both classes. With frame false the carcass colour is not set here and stays with the
// parent class, which is how the wider cabinet follows the narrower one. The door type 5 set below
// has to match the 5 passed to the template's attaches.
void PutDefaults(SnapperClass* klass, double w, bool frame)
{
    PutProp(klass, &DravikProp::DontSnapOnWand, 0);
    if (frame) DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "MetalWhite");
    PutProp(klass, &zcs::HasFront, 1);
    PutRealProp(klass, &zcs::FrontUpThick, 0.001);
    PutRealProp(klass, &zcs::FrontDownThick, 0.2745);
    PutProp(klass, &DravikQ5Prop::CanHoldSlidingDoor, 1);
    DravikQ5PutCabinetClassSizes(klass, w, kDepth, kHeight, kHeight);
    PutProp(klass, &StdCommonProp::DoorType, 5);
    PutProp(klass, &DravikProp::NoOfShelves, 1);
    PutProp(klass, &DravikProp::HasGlasShelves, 1);
    DravikQ5PutClassColour(klass, &DravikProp::DravikColor, "BirchVaneerVertical");
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets38");
    PutClassGraphs(klass, TambourGraph(nullptr, w, kDepth, kHeight),
                   DravikQ5NewOutlineGraph(w, kDepth, kHeight));
    PutClassSnaps(klass, DravikQ5MakeCabinetSnaps(nullptr, nullptr, w, kDepth, kHeight, 0), 2.0,
                  DravikQ5MakeCabinetAttaches(nullptr, nullptr, w, kDepth, kHeight, 5));
}

}  // namespace

int32_t DravikQ5TambourSlatCount(double h, int32_t coarse)
{
    const double pitch = coarse ? 0.07 : 0.02;
    // Written as !(h > 0) so that NaN is turned away together with zero and negative heights. The
    // limit of 1000 slats keeps the cast in range and the picture bounded: it is passed above h =
    // 20 with fine slats and above 70 with coarse ones.
    if (!(h > 0) || !std::isfinite(h) || h / pitch > 1000) return 0;
    // Rounds down: a height of 0.39 gives 19 fine slats or 5 coarse ones, and a height below one
    // pitch gives none.
    return static_cast<int32_t>(h / pitch);
}

Graph* DravikQ5NewTambourSlats(double w, double d, double h, uint32_t colour, int32_t coarse)
{
    Graph* root = NewGraph();
    const int32_t n = DravikQ5TambourSlatCount(h, coarse);
    // A front without slats still answers an empty graph, so callers can append the result
    // unchecked. This also keeps the division by n below from meeting zero.
    if (n < 1) return root;
    DravikQ5RestProjection();
    const PointValue b = DravikQ5Projected(0, d, 0.02);
    // The pitch only settles the count; the slat height is then stretched to fill the front, less
    // 0.001 each. For h = 0.39 and 5 slats that is 0.078 - 0.001 = 0.077, and the five together
    // cover 0.385.
    const double each = h / n - 0.001;
    Graph* last = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        // Slats follow each other without a gap, as the step equals their height. Each is inset by
        // 0.02 on both sides, hence w - 0.04.
        last = AddGRect(root, b.x + 0.02, b.y + i * each, w - 0.04, each, &gd::None);
        SetGraphLineType(last, 4);
        SetGraphFillColor(last, colour);
    }
    // A single slat keeps the front's finish; otherwise the whole front would appear in the
    // palette colour.
    if (n != 1 && last) SetGraphFillColorIndex(last, 1);
    return root;
}

void InitMetalWhiteCabinetG38Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "CabinetClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "MetalWhiteCabinetG38", parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    // The shared slots go in first, so that the ones set below win wherever both fill the same
    // slot.
    DravikQ5SetFrontlessSlots(klass);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxSelectActive, &Always);
    SetStdSlot(klass, kSlotGetRefParts, &RefParts);
    SetStdSlot(klass, kSlotInitFromToolbox, &DravikQ5InitMetalWhiteCabinet);
    SetStdSlot(klass, kSlotGet3D, &Body3D);
    PutDefaults(klass, 0.439, true);
}

void InitMetalWhiteCabinetH38Class()
{
    // The narrower cabinet is the parent and is fetched by name, so InitMetalWhiteCabinetG38Class
    // has to run before this. Drawing, entering and the 3D body come from it; the width and the
    // class name in the article key differ.
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "MetalWhiteCabinetG38"));
    SnapperClass* klass = NewSnapperClass(kPkg, "MetalWhiteCabinetH38", parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kSlotGetRefParts, &RefParts);
    PutDefaults(klass, 0.629, false);
}
