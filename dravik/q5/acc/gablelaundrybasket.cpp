// The gable laundry basket of the series, its frame and its bag.
#include "dravik/q5/acc/gablelaundrybasket.h"

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/gablebasket.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Models a wire frame with an optional bag hanging in it. One list of bars and one bag box feed
// both the 2.5D drawing and the 3D body, so the two agree as long as they use the same bag length.
// HasBag changes the bag's line type in the drawing but decides in 3D whether it is built at all.
// Snaps, doSnap, plan and reshape come from the shared gable accessory code.
ZR_SOURCE_NAME("dravik/q5/acc/gablelaundrybasket");

namespace {

constexpr double t = 0.003;
constexpr double kRim = -0.037;
constexpr double kBagEnd = 0.0205;
constexpr double kWall = 0.002;

Q5KeyCheck gKey {"dravik/q5/acc/gablelaundrybasket", 200, 0};

template <class Fn> Fn Base(int32_t slot) { return ClassSlot<Fn>("DravikQ5", "GableAcc", slot); }

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    // The frame colour is part of the key, so baskets of different finish get different articles.
    // The bag is not in the key.
    DravikQ5AccKey(&gKey, key, "Q5 GableLaundryBasket%s",
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Base<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
}

intptr_t ContextMenu(Snapper* obj, pseq* items, PointValue)
{
    GableBasketContextMenu(obj, items);
    return 0;
}

// The frame's bars, and with the bag its four walls and bottom, thin, inside the bag's box.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const GableAccShape s = GableAccShapeOf(obj);
    std::vector<Q5Block3D> blocks;
    for (const GableBar& b : GableLaundryFrameBars(s.w, s.d, s.left))
        blocks.push_back(GableAccBlock(b));
    if (GetPropOrNil(obj, &DravikProp::HasBag)) {
        // The length has to equal the 0.4575 + 0.045 used in NewLaundryBagGraph, or the body and
        // the drawing part.
        const GableBar bag = GableLaundryBag(s.w, s.d, s.left, 0.5025);
        // The first two walls take the full width and the next two fit between them, so corners do
        // not overlap: a bag 0.349 deep has side walls of 0.345. The bottom lies at bag.z + bag.dz
        // - kWall because z grows downward, and the top stays open.
        const GableBar walls[] = {
            {bag.x, bag.y, bag.z, bag.dx, kWall, bag.dz},
            {bag.x, bag.y + bag.dy - kWall, bag.z, bag.dx, kWall, bag.dz},
            {bag.x, bag.y + kWall, bag.z, kWall, bag.dy - 2 * kWall, bag.dz},
            {bag.x + bag.dx - kWall, bag.y + kWall, bag.z, kWall, bag.dy - 2 * kWall, bag.dz},
            {bag.x + kWall, bag.y + kWall, bag.z + bag.dz - kWall, bag.dx - 2 * kWall,
             bag.dy - 2 * kWall, kWall},
        };
        for (const GableBar& b : walls) blocks.push_back(GableAccBlock(b));
    }
    return GableAccBody3D(obj, blocks);
}

}  // namespace

SnapperClass* SelectGableLaundryBasket(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "GableLaundryBasket", 4, a, b);
}

std::vector<GableBar> GableLaundryFrameBars(double w, double d, int32_t isLeft)
{
    // Heights are counted from the rim at s, upward being negative. The lower rails fill -0.043 to
    // -0.037, the upper ones start at -0.084, the grips rise to -0.127 and the posts run from
    // -0.075 to -0.019. None of these depends on the height property.
    constexpr double s = kRim, v = 0.047, u = 0.09, k = 0.11, f = 0.0205, hook = 0.02 - t;
    const double x0 = GableAccX0(w, isLeft), y0 = GableAccY0(d);
    // xh is the end away from the gable: the high-x end on the left form, the low-x end on the
    // right. With width 0.4305 on the left it is 0.4455, one rod short of the edge at 0.4515.
    const double xh = isLeft ? x0 + w - 2 * t : x0, mid = x0 + w / 2;
    const double post = v + 3 * t, postZ = s - v + 3 * t;
    // The order is also the drawing order, from the back grip to the front grip, and rods at
    // higher x mostly precede those at lower x. A new bar has to go in at its depth, or it will be
    // painted over the wrong neighbours. Crosspieces are shortened by two rods, 4 * t, to fit
    // between the uprights or rails they join.
    return {
        {mid + k / 2 - 2 * t, y0 - 2 * t, s - u, 2 * t, 2 * t, u},
        {mid - k / 2 + 2 * t, y0 - 2 * t, s - u, k - 4 * t, 2 * t, 2 * t},
        {mid - k / 2, y0 - 2 * t, s - u, 2 * t, 2 * t, u},
        {xh, y0, s, 2 * t, 2 * t, hook},
        {x0, y0, s - 2 * t, w, 2 * t, 2 * t},
        {x0 + f, y0, s - v, w - 2 * f, 2 * t, 2 * t},
        {x0 + w - f - 2 * t, y0 + 2 * t, s - 2 * t, 2 * t, d - 4 * t, 2 * t},
        {x0 + w - f - 2 * t, y0 + 2 * t, s - v, 2 * t, d - 4 * t, 2 * t},
        {x0 + f + 3 * t, y0 + 2 * t, postZ, 2 * t, 2 * t, post},
        {x0 + w - f - 5 * t, y0 + 2 * t, postZ, 2 * t, 2 * t, post},
        {x0 + f + 3 * t, y0 + d - 4 * t, postZ, 2 * t, 2 * t, post},
        {x0 + w - f - 5 * t, y0 + d - 4 * t, postZ, 2 * t, 2 * t, post},
        {x0 + f, y0 + 2 * t, s - 2 * t, 2 * t, d - 4 * t, 2 * t},
        {x0 + f, y0 + 2 * t, s - v, 2 * t, d - 4 * t, 2 * t},
        {xh, y0 + d - 2 * t, s, 2 * t, 2 * t, hook},
        {x0, y0 + d - 2 * t, s - 2 * t, w, 2 * t, 2 * t},
        {x0 + f, y0 + d - 2 * t, s - v, w - 2 * f, 2 * t, 2 * t},
        {mid + k / 2 - 2 * t, y0 + d, s - u, 2 * t, 2 * t, u},
        {mid - k / 2 + 2 * t, y0 + d, s - u, k - 4 * t, 2 * t, 2 * t},
        {mid - k / 2, y0 + d, s - u, 2 * t, 2 * t, u},
    };
}

GableBar GableLaundryBag(double w, double d, int32_t isLeft, double length)
{
    // A body of 0.4305 by 0.355 on the left gets a bag from x 0.0415 to 0.431 and from y 0.014 to
    // 0.363, which is where the front rail begins.
    return {
        GableAccX0(w, isLeft) + kBagEnd, GableAccY0(d), kRim, w - 2 * kBagEnd, d - 2 * t, length};
}

Graph* NewLaundryBasketFrameGraph(double w, double d, double, int32_t isLeft, rgb colour)
{
    Graph* root = NewGraph();
    for (const GableBar& b : GableLaundryFrameBars(w, d, isLeft))
        AddProjectedBar(root, b, 4, &colour);
    return root;
}

Graph* NewLaundryBagGraph(double w, double d, double, int32_t isLeft, int32_t hasBag)
{
    Graph* g = NewGraph();
    // The bag is drawn in either case; without one its outline gets line type 2 in place of 4.
    AddProjectedBar(g, GableLaundryBag(w, d, isLeft, 0.4575 + 0.045), hasBag ? 4 : 2, nullptr);
    return g;
}

Graph* MakeGableLaundryBasketGraph(int32_t, Snapper* basket)
{
    if (!basket) return MakeGableAccPlaceholder();
    const GableAccShape s = GableAccShapeOf(basket);
    const int32_t hasBag = static_cast<int32_t>(GetPropOrNil(basket, &DravikProp::HasBag));
    Graph* g = NewGraph();
    // The frame goes in first, so the bag is drawn over it.
    AppendGraph(g, NewLaundryBasketFrameGraph(s.w, s.d, s.h, s.left, s.colour));
    AppendGraph(g, NewLaundryBagGraph(s.w, s.d, s.h, s.left, hasBag));
    return g;
}

Graph* MakeGableLaundryBasketGraph2(int32_t, Snapper* basket)
{
    Graph* g = NewGraph();
    // Without a basket this graph stays empty, unlike the first one, which becomes the
    // placeholder.
    if (!basket) return g;
    const GableAccShape s = GableAccShapeOf(basket);
    // This simplified form is two boxes that ignore HasBag. At height 0.104 the upper one covers z
    // -0.089 to -0.037 and ends at the rim, where the bag box starts.
    AddProjectedBar(g, GableAccX0(s.w, s.left), GableAccY0(s.d), kRim - s.h / 2, s.w, s.d, s.h / 2,
                    4, nullptr);
    AddProjectedBar(g, GableLaundryBag(s.w, s.d, s.left, 0.4575), 4, nullptr);
    return g;
}

void GableLaundryBasketReshape(Snapper* basket)
{
    GableAccReshape(basket, &MakeGableLaundryBasketGraph, &MakeGableLaundryBasketGraph2,
                    &MakeGableAccessorySnaps, &GableAccNoAttaches);
}

void DefineGableLaundryBasketClass()
{
    // The family defaults are repeated here and not taken from DefineGableAccMember, so a change
    // there does not reach this class.
    SnapperClass* klass = DravikQ5DefineAcc("GableLaundryBasket", "DravikQ5", "GableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &GableLaundryBasketReshape);
    SetStdSlot(klass, kStdEnter, &GableAccEnterReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &GableAccessoryUpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &GableAccessoryDoSnap);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutRealProp(klass, &zcs::width, 0.4305);
    PutRealProp(klass, &zcs::depth, 0.355);
    PutRealProp(klass, &zcs::height, 0.104);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    // A basket has its bag unless the property is changed on it.
    PutProp(klass, &DravikProp::HasBag, 1);
    PutRealProp(klass, &zcs::UpThick, 0.104);
    PutRealProp(klass, &zcs::DownThick, 0.5549999999999999);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &zp::Hidden, 1);
    PutGableAccClassShape(klass, &MakeGableLaundryBasketGraph, &MakeGableLaundryBasketGraph2,
                          &MakeGableAccessorySnaps, &GableAccNoAttaches);
}
