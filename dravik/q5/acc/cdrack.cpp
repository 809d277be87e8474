// The CD rack of the series.
#include "dravik/q5/acc/cdrack.h"

#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/filingacc.h"
#include "dravik/q5/acc/gablefamily.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws a flat wire rack, gives it one snap by which it sits in a drawer and three lines on which
// items stand, and registers the class with its handlers. DefineCDRackClass fills the slots and
// defaults; Reshape then rebuilds drawing, outline, snap and lines from the rack's size and z.
// CDRackDoSnap sets z from the drawer's height before the parent class snaps the rack, and the
// 2.5D and 3D shapes both rest on that z. Selecting and layer numbering are carried on to the
// items on the lines. The 3D frame and position are worked out from the drawer that holds the
// rack.
ZR_SOURCE_NAME("dravik/q5/acc/cdrack");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The bars' thickness, the compartment band's length and where the look starts behind the
// rack's origin.
constexpr double kT = 0.004, kBand = 0.2855, kShift = -0.1835;

Q5KeyCheck gKey {"dravik/q5/acc/cdrack", 200, 0};

// Looks the slot up by class name at the time of the call. Fn is taken on the caller's word, so it
// must be the slot's exact signature, and callers test the answer for null before they use it.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

// A null object measures 0, so callers need no test of their own before reading a size.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

Snapper* Holder(Snapper* rack) { return DravikQ5FilingHolder(rack); }

void Reshape(Snapper* rack)
{
    if (!rack) return;
    // Drawing, outline, snap and lines are renewed together because they share the size
    // properties, and the drawing and lines also use z. The bounding box is invalidated last, once
    // the new graphs are in.
    Graph* second = MakeCDRackGraph2(rack);
    PutObjGraphs(rack, MakeCDRackGraph(rack), second);
    MakeCDRackSnaps(GetObjSnaps(rack));
    MakeCDRackAttaches(GetObjAttaches(rack), rack);
    InvalidateBoundBox(rack);
}

Graph* ToolboxShape(Snapper* rack)
{
    // The rack is reshaped before it is drawn afresh with 5 dividers, in a group enlarged 2.5
    // times. This drawing is separate from the rack's own graph, which has 10.
    ReshapeObj(rack);
    Graph* g = NewGraph();
    Graph* group = AddSubGraphScaled(g, 0, 0, 0, 2.5, &gd::None);
    AppendGraph(group, DrawCDRack25D(rack, 5));
    return g;
}

const EnumSym kLines[] = {&DravikZname::CDLine3, &DravikZname::CDLine2, &DravikZname::CDLine1};

// What stands on the lines: the free-standing series' CDs are no horizontal accessories, so the
// test of those alone would leave them under the rack; as in the CD container, every item that is
// not a basic object counts.
int32_t OnLine(Snapper* obj) { return DravikIsHorizontalAcc(obj) || DravikIsNotBasicClass(obj); }

// The rack's layer carried to what stands on its lines, hidden CDs too.
void LayerToItems(Snapper* rack)
{
    const int32_t layer = GetObjLayer(rack);
    for (EnumSym line : kLines)
        ForEachLineItem(rack, line, &OnLine, false,
                        [&](Snapper* item) { PutObjLayer(item, layer); });
}

void Select(Snapper* rack, PointValue p)
{
    // The parent runs first, so the layer passed on is the one it leaves the rack with. Deselected
    // keeps the same order.
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdSelect)) parent(rack, p);
    LayerToItems(rack);
}

void Deselected(Snapper* rack)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdDeselected)) parent(rack);
    LayerToItems(rack);
}

void Enter(Snapper* rack, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(rack, p);
    ReshapeObj(rack);
}

void GetRefParts(Snapper* rack, Snapper* owner, ItemList* list)
{
    char key[200];
    // Neither size nor finish goes into the key, so racks of different colours ask for the same
    // article.
    DravikQ5AccKey(&gKey, key, "Q5 CDRack");
    DravikQ5AccArticle(rack, owner, key, list);
}

// The frame's bars and the dividers in chrome, in the middle of the drawer it stands in, on its
// floor as the drawing has it, 0.013 under the drawer's height from the top (in the drawer's
// frame: x from its bay's left gable, y from the back, z up from its bottom), pulled out with the
// drawer.
intptr_t Get3D(Snapper* rack, int32_t quality)
{
    Snapper* drawer = Holder(rack);
    // Place, pull and height come from the drawer, so a rack outside one has no 3D body.
    if (!drawer) return 0;
    const double W = Real(rack, &zcs::width), D = Real(rack, &zcs::depth);
    const double H = Real(rack, &zcs::height);
    const double w = Real(drawer, &zcs::width), d = Real(drawer, &zcs::depth);
    // An open drawer stands out by 0.7 of its depth: at a depth of 0.5 the frame moves 0.35
    // forward.
    const double pull = GetPropOrNil(drawer, &DravikProp::IsOpenDrawer) ? 0.7 * d : 0;
    const double x0 = 0.021 + (w - W) / 2, y0 = pull + (d - D) / 2;
    // z counts down from the drawer's top, so height less z is the frame's top above the bottom,
    // 0.013 after CDRackDoSnap. With H at 0.01 the posts then fill 0.003 to 0.007, the rails 0.007
    // to 0.011 and the dividers 0.011 to 0.013.
    const double top = Real(drawer, &zcs::height) - GetRealPropOrZero(rack, &zp::z);
    const double rail = top - 0.002 - kT;
    const double post = H - 0.006, postZ = top - H;
    std::vector<Q5Block3D> frame;
    // The outer bars lie flush with the sides and the inner ones are centred on the thirds, hence
    // the half thickness taken off: with W 0.394 they start at 0.1293 and 0.2607.
    for (double x : {0.0, W / 3 - kT / 2, 2 * W / 3 - kT / 2, W - kT}) {
        // The exact compare works because x is taken from the list above, made by the same
        // expressions. Outer bars run the full depth with a post at both ends; inner ones span
        // just the band and have a post at the front.
        const bool outer = x == 0.0 || x == W - kT;
        frame.push_back(DravikQ5AxisBlock(x0 + x, y0 + D - kT, postZ, kT, kT, post));
        if (outer) frame.push_back(DravikQ5AxisBlock(x0 + x, y0, postZ, kT, kT, post));
        const double len = outer ? D : kBand;
        frame.push_back(DravikQ5AxisBlock(x0 + x, y0 + D - len, rail, kT, len, kT));
    }
    // A divider is 0.002 thick and centred on its step, hence the 0.001. The steps are 0.02855,
    // counted from the front, so the tenth lies at the band's rear end.
    for (int i = 1; i <= 10; ++i)
        frame.push_back(
            DravikQ5AxisBlock(x0, y0 + D - i * kBand / 10 - 0.001, rail + kT, W, 0.002, 0.002));
    return DravikQ5PlacedCabinetBody3D(drawer, {{frame, "Chrome"}}, quality);
}

}  // namespace

Snap* MakeCDRackSnaps(Snap* list)
{
    Q5RestingProjection rest;
    auto* klass = static_cast<SnapClass*>(LookupClass("DravikQ5", "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    // The angle is three quarters of a full turn. In a reshape the answer of NewSnap is left
    // unused, as the caller keeps its own list.
    Snap* center = NewSnap("DravikQ5", klass, nullptr, DravikQ5Project(0, 0, 0), 4.71238898038469,
                           &DravikSnap::FilingAcc, &zn::center);
    return list ? list : center;
}

Graph* DrawCDRack25D(Snapper* rack, int32_t n)
{
    Q5RestingProjection rest;
    const rgb c = DravikQ5ColourRgb(rack, &DravikProp::FrameColor);
    const double W = Real(rack, &zcs::width), D = Real(rack, &zcs::depth);
    const double H = Real(rack, &zcs::height), Z = Real(rack, &zp::z);
    Graph* root = NewGraph();
    // The group's offset carries the shift and z, so the bars below are in the rack's own frame: x
    // from -W/2 to W/2, y from 0 to D. z counts downward here, which is why the posts begin at
    // 0.006, under rails that fill 0.002 to 0.006.
    const PointValue o = DravikQ5Project(0, kShift, Z);
    Graph* s = AddSubGraphScaled(root, o.x, o.y, 0, 1, &gd::None);
    const double post = H - 0.006;
    const GableBar bars[] = {
        {-W / 2, 0, 0.006, kT, kT, post},
        {-W / 2, D - kT, 0.006, kT, kT, post},
        {-W / 2, 0, 0.002, kT, D, kT},
        {W / 2 - kT, 0, 0.006, kT, kT, post},
        {W / 2 - kT, D - kT, 0.006, kT, kT, post},
        {W / 2 - kT, 0, 0.002, kT, D, kT},
        {-W / 6, D - kT, 0.006, kT, kT, post},
        {-W / 6, D - kBand, 0.002, kT, kBand, kT},
        {W / 6, D - kT, 0.006, kT, kT, post},
        {W / 6, D - kBand, 0.002, kT, kBand, kT},
    };
    for (const GableBar& b : bars) AddProjectedBar(s, b, 4, &c);
    // The band is split into n steps from the y = D end: 0.02855 each for 10, 0.0571 for 5.
    // Whatever n is, the last divider falls at D - kBand, 0.0685 for a depth of 0.354, where the
    // inner rails end. With n at 0 nothing is divided or drawn.
    for (int32_t i = 1; i <= n; ++i) {
        const double y = D - i * kBand / n;
        const PointValue a = DravikQ5Project(-W / 2, y, 0.002),
                         b = DravikQ5Project(W / 2, y, 0.002);
        AddGVector(s, a.x, a.y, b.x, b.y, &gd::None);
    }
    return root;
}

Graph* MakeCDRackGraph(Snapper* rack)
{
    // The class is defined with a null rack and so gets an empty graph; a placed rack gets its
    // drawing from Reshape.
    Graph* g = NewGraph();
    if (rack) AppendGraph(g, DrawCDRack25D(rack, 10));
    return g;
}

Graph* MakeCDRackGraph2(Snapper* rack)
{
    Graph* g = NewGraph();
    if (!rack) return g;
    const double W = Real(rack, &zcs::width), D = Real(rack, &zcs::depth);
    AddProjectedBar(g, -W / 2, -D / 2, 0.022, W, D, Real(rack, &zcs::height), 4, nullptr);
    return g;
}

Attach* MakeCDRackAttaches(Attach* list, Snapper* rack)
{
    const double W = rack ? Real(rack, &zcs::width) : 0.01;
    const double D = rack ? Real(rack, &zcs::depth) : 0.01;
    const double a = rack ? kBand : 0.01;
    const double Z = rack ? Real(rack, &zp::z) : 0.343;
    if (list) BeginAttachReshape(list);
    Attach* first = nullptr;
    Attach* prev = nullptr;
    // The inner bars stand W/6 to either side of the middle, so W/3 is the middle of an outer
    // compartment, 0.1313 for W 0.394. Along y a line stays 0.025 inside the band at both ends:
    // from -0.09 to 0.1455 for a depth of 0.354.
    const double xs[] = {-W / 3, 0, W / 3};
    for (int k = 0; k < 3; ++k) {
        // The reverse of kLines: CDLine1 on the left.
        prev = AttachLine(prev, kLines[2 - k], DravikQ5Project(xs[k], D - a + kShift + 0.025, Z),
                          DravikQ5Project(xs[k], D + kShift - 0.025, Z), kPi / 2, a / 15,
                          &DravikSnap::CompactDisc25DRotated);
        // The lines are chained through prev, so the head has to be kept for the caller that
        // builds a new list.
        if (!first) first = prev;
    }
    if (list) EndAttachReshape();
    return list ? list : first;
}

int32_t CDRackDoSnap(Snapper* rack, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    Snapper* owner = attach ? attach->obj : nullptr;
    // Both refusals come before z is touched, so a refused rack keeps its shape.
    if (DravikQ5IsWallRefused(DravikGetRef0(owner), attach, 0)) {
        DravikQ5Refuse(rack, p);
        return 0;
    }
    if (owner) {
        const double w = Real(rack, &zcs::width), holder = Real(owner, &zcs::width);
        // A rack as wide as its holder fits; the tolerance keeps a rounding difference from
        // refusing it.
        if (w > holder && w - holder >= kSame) {
            DravikQ5Refuse(rack, p);
            return 0;
        }
        // z is corrected before the parent snaps the rack, so the snap works with the new drawing
        // and lines. A holder 0.356 high gives 0.343, the class default, and then nothing is
        // rebuilt.
        const double h = Real(owner, &zcs::height) - 0.013;
        if (std::abs(Real(rack, &zp::z) - h) >= kSame) {
            PutRealProp(rack, &zp::z, h);
            AnimateReshaped(rack);
            ReshapeObj(rack);
        }
    }
    // A placement without an owner comes straight here with z unchanged.
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(rack, p, placement) : 0;
}

int32_t CDRackUpdateStackLayer2(Snapper* rack, int32_t n)
{
    if (!rack) return n;
    // The rack takes n itself, so its items lie above it. With n = 5 and two items on CDLine3, the
    // rack gets 5, the items 6 and 7, and CDLine2 goes on from 8.
    PutObjLayer2(rack, n);
    n += 1;
    for (EnumSym line : kLines) n = DravikQ5NumberLineItems(rack, line, &OnLine, false, n);
    return n;
}

void CDRackGetRef3DPos(Snapper* rack, Attach* attach, double* x, double* y, double* z)
{
    double rx = 0, ry = 0, rz = 0;
    // The drawer is asked for the place where the rack's center snap sits; without a drawer the
    // sums start from zero.
    if (Snapper* drawer = Holder(rack))
        if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(
                drawer, kStdGetRef3DPos))
            pos(drawer, MatchingAttach(rack, &zn::center), &rx, &ry, &rz);
    ry += 0.016;
    rz -= Real(rack, &zcs::height);
    const EnumSym name = attach ? GetAttachName(attach) : nullptr;
    if (name == &DravikZname::CDLine1 || name == &DravikZname::CDLine2 ||
        name == &DravikZname::CDLine3) {
        // For a CD line the place moves on to the line's start across the rack and to a point 0.02
        // past half its depth. The height is then raised by what the rack answers for things
        // standing on it.
        rx += GetAttachLineData(attach).p1.x + 0.041;
        ry += Real(rack, &zcs::depth) / 2 + 0.02;
        if (auto on = ObjSlot<double (*)(Snapper*, PointValue)>(rack, kStdStandOn3Dz))
            rz += on(rack, MakePoint(0, 0));
    }
    // A caller may pass null for a coordinate it does not want.
    if (x) *x = rx;
    if (y) *y = ry;
    if (z) *z = rz;
}

void DefineCDRackClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("CDRack", "ZR", "LonelyRemoveClass");
    // Without a class there is nothing to fill, and the slots and defaults below are skipped.
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdSelect, &Select);
    SetStdSlot(klass, kStdDeselected, &Deselected);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &CDRackUpdateStackLayer2);
    SetStdSlot(klass, kStdDoSnap, &CDRackDoSnap);
    SetStdSlot(klass, kStdConnected, &DravikQ5FilingConnected);
    SetStdSlot(klass, kStdGetRef3DPos, &CDRackGetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // This z suits a drawer 0.356 high; CDRackDoSnap replaces it when the holder differs.
    PutRealProp(klass, &zp::z, 0.343);
    PutRealProp(klass, &zcs::width, 0.394);
    PutRealProp(klass, &zcs::depth, 0.354);
    PutRealProp(klass, &zcs::height, 0.01);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &zp::IgnoreObjStandOnZ, 1);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5ShelfAcc");
    PutClassMultiLayer2(klass, 1);
    PutClassGraphs(klass, MakeCDRackGraph(nullptr), MakeCDRackGraph2(nullptr));
    PutClassSnaps(klass, MakeCDRackSnaps(nullptr), 0.9, MakeCDRackAttaches(nullptr, nullptr));
}
