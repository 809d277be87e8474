// The gable basket of the series and the bag switch of its context menu.
#include "dravik/q5/acc/gablebasket.h"

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Builds a gable basket from shared geometry: the ring and cross wire functions return model bars
// and points, which both the layered drawing and Get3D turn into output, so the two keep the same
// shape. DefineGableBasketClass registers the callbacks and the default shape, and
// GableBasketReshape passes the same four builders to the gable family's common code. The context
// menu reads HasBag for its check mark, and ToggleHasBag flips that property on the selected
// object and rebuilds it. As in the rest of the series, z grows downward.
ZR_SOURCE_NAME("dravik/q5/acc/gablebasket");

namespace {

constexpr double kT = 0.003;
// Level of the highest ring. It must equal GableBasketRingZ(3), because the cross wires start
// here.
constexpr double kRingTop = -0.1498;

Q5KeyCheck gKey {"dravik/q5/acc/gablebasket", 200, 0};

// HasBag does not enter the key, so a basket keeps its article with or without the bag.
void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gKey, key, "Q5 GableBasket%s",
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// Keeps the rings flush at the gable end, low x when isLeft and high x otherwise. At w = 0.25 on
// the other side, ring 0 starts at x0 + 0.25 - 0.211 = x0 + 0.039 and ring 3 at x0.
double RingX(double w, int32_t isLeft, int32_t k)
{
    const double x0 = GableAccX0(w, isLeft);
    return isLeft ? x0 : x0 + w - GableBasketRingLength(k);
}

// Collects 16 ring bars and 9 wire pieces. The shape's height is not used: the ring constants fix
// the levels, so a new height property does not stretch the body.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const GableAccShape s = GableAccShapeOf(obj);
    const double y0 = GableAccY0(s.d);
    std::vector<Q5Block3D> blocks;
    for (int32_t k = 0; k < 4; ++k) {
        const double x = RingX(s.w, s.left, k), z = GableBasketRingZ(k),
                     L = GableBasketRingLength(k);
        for (const auto& half : {GableBasketRingBack(x, y0, z, L, s.d, kT),
                                 GableBasketRingFront(x, y0, z, L, s.d, kT)})
            for (const GableBar& b : half) blocks.push_back(GableAccBlock(b));
    }
    for (int32_t j = 1; j <= 3; ++j) {
        Point3Value p[4];
        GableBasketCrossWire(s.w, s.d, s.left, j, p);
        // Three pieces join the four points of a wire, each with the same 0.006 square section as
        // the ring bars.
        for (int i = 0; i < 3; ++i) blocks.push_back(DravikQ5Bar(p[i], p[i + 1], 2 * kT, 2 * kT));
    }
    return GableAccBody3D(obj, blocks);
}

// Fits the shared menu builder to the slot's signature; the click position is not needed.
intptr_t ContextMenu(Snapper* obj, pseq* items, PointValue)
{
    GableBasketContextMenu(obj, items);
    return 0;
}

}  // namespace

SnapperClass* SelectGableBasket(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "GableBasket", 4, a, b);
}

// Gives 0.1712, 0.0642, -0.0428 and -0.1498 for k = 0 to 3, so ring 0 is the lowest. Unlike the
// length, k is not clamped here.
double GableBasketRingZ(int32_t k) { return -0.0428 + (2 - k) * 0.107; }

double GableBasketRingLength(int32_t k)
{
    static const double kLengths[4] = {0.211, 0.224, 0.237, 0.25};
    // An index outside 0 to 3 takes the nearest end's length, which keeps the read inside the
    // table.
    return kLengths[k < 0 ? 0 : k > 3 ? 3 : k];
}

// T is half the bar thickness. The back bar keeps the full length and the side bar fits between
// back and front: at d = 0.355 and T = 0.003 it is 0.343 long. The high-x side belongs to this
// half whichever way the basket hangs.
std::vector<GableBar> GableBasketRingBack(double x, double y, double z, double L, double d,
                                          double T)
{
    return {{x, y, z, L, 2 * T, 2 * T}, {x + L - 2 * T, y + 2 * T, z, 2 * T, d - 4 * T, 2 * T}};
}

// Completes the ring with the low-x side and the front bar. The ring is split so that the cross
// wires can be drawn between its halves.
std::vector<GableBar> GableBasketRingFront(double x, double y, double z, double L, double d,
                                           double T)
{
    return {{x, y + 2 * T, z, 2 * T, d - 4 * T, 2 * T}, {x, y + d - 2 * T, z, L, 2 * T, 2 * T}};
}

Graph* DrawGableBasketRingBack(double x, double y, double z, double L, double d, double T,
                               rgb colour)
{
    Graph* g = NewGraph();
    for (const GableBar& b : GableBasketRingBack(x, y, z, L, d, T))
        AddProjectedBar(g, b, 4, &colour);
    return g;
}

Graph* DrawGableBasketRingFront(double x, double y, double z, double L, double d, double T,
                                rgb colour)
{
    Graph* g = NewGraph();
    for (const GableBar& b : GableBasketRingFront(x, y, z, L, d, T))
        AddProjectedBar(g, b, 4, &colour);
    return g;
}

void GableBasketCrossWire(double w, double d, int32_t isLeft, int32_t j, Point3Value out[4])
{
    // Straight down at the gable end, slanting at the far end from ring 3 to ring 0.
    const double x0 = GableAccX0(w, isLeft), y = GableAccY0(d) + j * d / 4, drop = 0.321;
    const double far = isLeft ? 0.211 - 2 * kT : w - 2 * kT;
    const double near = isLeft ? 2 * kT : 2 * kT + 0.25 - 0.211;
    out[0] = {x0 + 2 * kT, y, kRingTop};
    out[1] = {x0 + near, y, kRingTop + drop};
    out[2] = {x0 + far, y, kRingTop + drop};
    out[3] = {x0 + w - 2 * kT, y, kRingTop};
}

// The groups are added back, centre, front, and that order makes the cross wires cover the ring
// backs and lie behind the ring fronts. The height is ignored, as in Get3D.
Graph* DrawGableBasket25D(double w, double d, double, int32_t isLeft, rgb colour)
{
    const double y0 = GableAccY0(d);
    Graph* root = NewGraph();
    Graph* back = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::BackSide);
    for (int32_t k = 0; k < 4; ++k)
        AppendGraph(back, DrawGableBasketRingBack(RingX(w, isLeft, k), y0, GableBasketRingZ(k),
                                                  GableBasketRingLength(k), d, kT, colour));
    Graph* centre = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::CenterSheet);
    {
        // The block limits this projection to the cross wires; it ends before the front rings are
        // added.
        Q5RestingProjection rest;
        // The path is placed at the projected origin and its points are projected as offsets from
        // it, so both must use the same o.
        const Point3Value o {GableAccX0(w, isLeft), y0, kRingTop};
        const PointValue at = DravikQ5Project(o.x, o.y, o.z);
        for (int32_t j = 1; j <= 3; ++j) {
            Point3Value p[4];
            GableBasketCrossWire(w, d, isLeft, j, p);
            Graph* wire = AddGPath(centre, at.x, at.y, 0, &gd::None);
            for (int i = 0; i < 4; ++i) {
                const PointValue q = DravikQ5Project(p[i].x - o.x, p[i].y - o.y, p[i].z - o.z);
                if (i == 0)
                    GPathMoveToXY(wire, q.x, q.y);
                else
                    GPathLineToXY(wire, q.x, q.y);
            }
            EndGPath(wire, 0);
        }
    }
    Graph* front = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::InFront);
    for (int32_t k = 0; k < 4; ++k)
        AppendGraph(front, DrawGableBasketRingFront(RingX(w, isLeft, k), y0, GableBasketRingZ(k),
                                                    GableBasketRingLength(k), d, kT, colour));
    return root;
}

Graph* MakeGableBasketGraph(int32_t, Snapper* basket)
{
    return MakeGableAccGraph(basket, &DrawGableBasket25D);
}

// The second graph is a plain box over the basket's full extents, and here the height does count.
// Without a basket a placeholder stands in.
Graph* MakeGableBasketGraph2(int32_t, Snapper* basket)
{
    if (!basket) return MakeGableAccPlaceholder();
    const GableAccShape s = GableAccShapeOf(basket);
    Graph* g = NewGraph();
    AddProjectedBar(g, GableAccX0(s.w, s.left), GableAccY0(s.d), kRingTop, s.w, s.d, s.h, 4,
                    nullptr);
    return g;
}

// At w = 0.25 the line lies at x = 0.125 when left and at -0.125 - 0.0171 = -0.1421 otherwise. A
// null basket uses small fixed sizes.
Attach* MakeGableBasketAttaches(Attach* list, Snapper* basket)
{
    const GableAccShape s =
        basket ? GableAccShapeOf(basket) : GableAccShape {0.05, 0.05, 0.05, 1, 0};
    // On the +x side the line stands at w / 2 itself, 0.021 short of the body's middle.
    return MakeGableAccCDAttaches(list, s.w, s.d, s.left ? s.w / 2 : -s.w / 2 - 0.02 + 0.0029);
}

// These four builders must match those given to PutGableAccClassShape below, or a reshaped basket
// would differ from its class.
void GableBasketReshape(Snapper* basket)
{
    GableAccReshape(basket, &MakeGableBasketGraph, &MakeGableBasketGraph2, &MakeGableAccessorySnaps,
                    &MakeGableBasketAttaches);
}

// The check mark is worked out when the menu is built. A null obj still gets the entry, unchecked;
// a null menu gets nothing.
void GableBasketContextMenu(Snapper* obj, pseq* items)
{
    if (!items) return;
    AppendPSeq(items, ZrNewMenuItem(nullptr, "", "_separator", "", "", 1, 0, 0, nullptr, nullptr));
    const int checked = obj && GetPropOrNil(obj, &DravikProp::HasBag) ? 1 : 0;
    AppendPSeq(items,
               ZrNewMenuItem(nullptr, "HasBagMenuItem", GetRs("DravikMain", "HasBagMenuItem"), "",
                             "", 1, checked, 0, &ToggleHasBag, nullptr));
}

// The menu callback receives no object, so it works on the current selection, which may lack the
// property.
void ToggleHasBag()
{
    Snapper* obj = GetSelectObj();
    if (!obj || !HasProp(obj, &DravikProp::HasBag)) return;
    // A change the user makes: Ctrl+Z takes it back and the drawing asks to be saved.
    UndoChangeObj(obj);
    // Any value other than zero counts as on and becomes 0. The write comes after the undo record,
    // which thus holds the old value, and before the rebuild, which needs the new one.
    PutProp(obj, &DravikProp::HasBag, GetPropOrNil(obj, &DravikProp::HasBag) ? 0 : 1);
    DravikQ5RebuildInPlace(obj);
    // Its own step, closed here: left open, it would wait for the next action and Ctrl+Z would
    // take back what came before it.
    EndUndoStep();
    SetDrawingModified(1);
}

// Stops quietly if the class cannot be defined. UpThick and DownThick split the height one third
// to two thirds, about 0.1137 and 0.2273, and add up to it again.
void DefineGableBasketClass()
{
    constexpr double kHeight = 0.341;
    SnapperClass* klass = DravikQ5DefineAcc("GableBasket", "DravikQ5", "GableAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &GableBasketReshape);
    SetStdSlot(klass, kStdEnter, &GableAccEnterReshape);
    SetStdSlot(klass, kStdUpdateStateChange, &GableAccessoryUpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &GableAccessoryDoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutRealProp(klass, &zcs::width, 0.25);
    PutRealProp(klass, &zcs::depth, 0.355);
    PutRealProp(klass, &zcs::height, kHeight);
    PutProp(klass, &zp::IsLeft, 1);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutProp(klass, &DravikProp::HasBag, 0);
    PutRealProp(klass, &zcs::UpThick, kHeight / 3);
    PutRealProp(klass, &zcs::DownThick, kHeight - kHeight / 3);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &zp::Hidden, 1);
    PutClassMultiLayer2(klass, 1);
    PutGableAccClassShape(klass, &MakeGableBasketGraph, &MakeGableBasketGraph2,
                          &MakeGableAccessorySnaps, &MakeGableBasketAttaches);
}
