// The series' elevation TiskelUpright_25D and its two depth variants: the section's two gables
// drawn as ladder frames (a lower front ladder on the deep sections), the top decorations over
// them, the number below the floor line with leader lines when the section stands far in front
// of its row, the lines its accessories hang on and the snaps that row it up.
#include <algorithm>
#include <cmath>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/shared25d.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"

// Rebuilds a section's elevation from the plan object it refers to. ShapeOf gathers sizes, gables,
// colour and offset into one TiskelUpright25DShape, and the graphs, snaps and attaches are all
// made from that value, so they agree with each other. The class templates go through the same
// functions with a shape that has no object. Reshape takes the object out of the grid, replaces
// its geometry, moves what hangs on it when the left foot has shifted, and puts it back. The depth
// variants inherit the slots and differ in their template depth.
ZR_SOURCE_NAME("dravik/tiskel/b25d");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr const char kClass[] = "TiskelUpright_25D";
constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-10;
// kPost is 0.0042, the thickness of posts and rungs. kHalfGable must stay half of kGable, since
// ladders are centred on the gable line and the side snaps sit on the outer face.
constexpr double kGable = 0.021, kPost = kGable / 5, kHalfGable = 0.0105;
constexpr double kShallow = 0.187, kDeep = 0.367;
// Rungs lie at 0.028, 0.183, 0.338 and so on. Below kLowerFront there are five, the last at 0.648,
// which leaves 0.028 above it. The attach lines are laid out from the same first rung and step.
constexpr double kFirstRung = 0.028, kRungStep = 0.155, kLowerFront = 0.676;
constexpr double kTextBand = 0.15;

// The rebuild's nesting: a rebuild started from inside another (a neighbour asked to follow)
// does nothing. Held by a scope, so an unwind never leaves later rebuilds skipped.
int32_t gReshaping = 0;
// The destructor lowers the count on every way out of the scope, early returns included.
struct Nesting {
    Nesting() { ++gReshaping; }
    ~Nesting() { --gReshaping; }
};

bool Near(double a, double b) { return std::fabs(a - b) < kTol; }

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "DravikTiskelShelf25DClass", slot);
}

// Heights are negative upwards here: the top of a gable is at z = -h, and a positive z lies below
// the floor.
PointValue P(double x, double y, double z) { return DravikProjectPoint(x, y, z); }

// A box standing from height top down by hz: its top, front and side faces.
void Box(Graph* parent, double x0, double y0, double top, double wx, double dy, double hz,
         int32_t lineType, const rgb* fill)
{
    // The called function wants the height of the bottom, positive upwards, while top is negative
    // upwards. For a post with top = -2.08 and hz = 2.08 the result is 0, the floor. The order of
    // the arguments differs as well: width follows x0 and depth follows y0.
    Q5Shelf25DBox(parent, x0, wx, y0, dy, -top - hz, hz, lineType, fill);
}

// One ladder gable centred on x.
void Ladder(Graph* g, double x, double b, double h, double o, int32_t own, rgb fill, bool left)
{
    // Ownership changes just the line type of the gable; whether a gable is drawn at all is
    // decided by the caller.
    const int32_t line = Q5LineType(own);
    const bool deep = Near(b, kDeep);
    Box(g, x - kGable / 2, o, -h, kGable, kPost, h, line, &fill);
    // For h = 2.08 this draws 14 rungs, the last at 2.043. The Near test drops a rung that would
    // coincide with the top, where the sum of many steps may end slightly below h.
    for (double v = kFirstRung; v < h && !Near(v, h); v += kRungStep)
        Box(g, x - kPost / 2, o, -v, kPost, kShallow, kPost, line, &fill);
    if (deep) {
        // The deep section has a second post at half its depth. On the left gable it goes into a
        // Front subgraph, on the right one it stays in the gable's own graph.
        Graph* middle = left ? AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::Front) : g;
        Box(middle, x - kGable / 2, b / 2 + o, -h, kGable, kPost, h, line, &fill);
        // The lower ladder ends at kLowerFront or at the gable's height, whichever is less, so a
        // low gable gets no rungs above its posts.
        for (double v = kFirstRung; v < kLowerFront && !Near(v, kLowerFront) && v < h;
             v += kRungStep)
            Box(g, x - kPost / 2, b / 2 + o, -v, kPost, kShallow, kPost, line, &fill);
    }
    Graph* front = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::Front);
    // The front post of a deep section is cut to the lower ladder, while a shallow one has it at
    // full height. Taking kPost off the depth puts the post's front face exactly at b.
    const double fh = deep ? std::min(h, kLowerFront) : h;
    Box(front, x - kGable / 2, b - kPost + o, -fh, kGable, kPost, fh, line, &fill);
}

void TopDeco(Graph* g, Snapper* deco, double x, double h, double o, int32_t own, bool caps)
{
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(deco, &DravikProp::DravikColor));
    const rgb c = colour ? DravikGetColorRgb(colour) : GetIndexColor(30);
    const int32_t line = Q5LineType(own);
    auto box = [&](double y0, double dy, double hz) {
        Graph* sub = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
        // The decoration reaches 0.01 above the gable and grips down over it: with h = 2.08 the
        // caps run from 2.09 down to 2.06 and the bar down to 2.07. It is 0.02 wide, centred on
        // the gable.
        Box(sub, x - 0.01, y0, -h - 0.01, 0.02, dy, hz, line, &c);
        SetGraphLineColorIndex(sub, GetContrastColorIndex(c));
    };
    // Caps sit at the two ends of the 0.187 deep ladder; otherwise a single bar covers that whole
    // depth. On a deep section the lower front part stays bare.
    if (caps) {
        box(o, 0.02, 0.03);
        box(o + kShallow - 0.02, 0.02, 0.03);
    } else {
        box(o, kShallow, 0.02);
    }
}

// ---- rebuild ----

TiskelUpright25DShape ShapeOf(Snapper* obj, const char* label)
{
    // The template fills all fields first, so an elevation without a plan object still gets a
    // drawable section, 0.46 wide and 2.08 high, with both gables drawn but not owned.
    TiskelUpright25DShape s = TiskelUpright25DTemplateShape(kShallow);
    s.obj = obj;
    s.label = label;
    s.ownL = s.ownR = 0;
    Snapper* plan = DravikGetRef0(obj);
    if (!plan) return s;
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(plan, &DravikProp::FrameColor));
    s.fill = colour ? DravikGetColorRgb(colour) : GetIndexColor(30);
    GableInfo l {}, r {};
    // Height, drawing and ownership are asked for each side separately, because a gable can be
    // shared with a neighbour. A side whose draw flag is 0 gets no ladder.
    DravikGetCommonGables(plan, 0, &l, &r);
    s.hL = l.height;
    s.hR = r.height;
    s.drawL = l.draw;
    s.drawR = r.draw;
    s.ownL = l.own;
    s.ownR = r.own;
    s.commonL = static_cast<int32_t>(GetPropOrNil(plan, &DravikProp::CommonGableL));
    s.commonR = static_cast<int32_t>(GetPropOrNil(plan, &DravikProp::CommonGableR));
    s.width = DravikGetRef0Width(obj);
    s.depth = DravikGetRef0Depth(obj);
    s.offset = GetTiskelUpright25DDepthOffset(obj);
    return s;
}

PointValue LeftVertFoot(Snapper* obj)
{
    Attach* a = FindAttach(obj, &DravikZname::LeftVert);
    // The fallback (0, 0) is the same before and after a rebuild, so an object without the line
    // reports no movement.
    return a && IsAttachLine(a) ? GetAttachLineData(a).p1 : MakePoint(0, 0);
}

intptr_t Reshape(Snapper* obj)
{
    // gReshaping is one counter for all sections, so while one is being rebuilt a request to
    // another returns 0 without doing anything.
    if (!obj || gReshaping) return 0;
    Nesting nested;
    // Taken out of the grid while the old bounds still hold; PutInGrid near the end files the
    // object under the new ones.
    FlushGridObj(obj);
    const int32_t number =
        HasProp(obj, &zp::ref) ? GetRefId(obj) : static_cast<int32_t>(GetPropOrNil(obj, &zp::rid));
    char label[200];
    mSafeSPrintf(label, "%s%d", GetRs(kPkg, "TiskelRefText"), number);
    const TiskelUpright25DShape shape = ShapeOf(obj, label);
    // Must be read before the attaches are remade, since they are changed in place and the old
    // foot would be lost.
    const PointValue before = LeftVertFoot(obj);
    Graph* second = MakeTiskelUpright25DGraph2(shape);
    PutObjGraphs(obj, MakeTiskelUpright25DGraph(shape), second);
    MakeTiskelUpright25DSnaps(GetObjSnaps(obj), shape);
    MakeTiskelUpright25DAttaches(GetObjAttaches(obj), shape);
    InvalidateBoundBox(obj);
    // When loading or undoing, the hung objects come back with their own positions, and moving
    // them here would add the shift a second time.
    if (!IsLoadingObjects() && !IsUndoing()) {
        const PointValue after = LeftVertFoot(obj);
        if (!IsSamePoint(before, after)) {
            // The shift is transformed as the difference of two points, so the object's position
            // cancels out and its rotation remains.
            const PointValue local = MakePoint(after.x - before.x, after.y - before.y);
            // The foot moved in the object's frame; what hangs on it follows in the drawing.
            const PointValue d =
                SubPoint(TransformObjPos(obj, local), TransformObjPos(obj, MakePoint(0, 0)));
            MoveAttachConnected(obj, &DravikZname::LeftVert, d, 0);
            MoveAttachConnected(obj, &DravikZname::InStack, d, 0);
            DravikTiskelMoveSlidingDoor(obj, d.x, d.y);
        }
    }
    // The align function is optional and may change the object, so the bound box is invalidated
    // once more before the object goes back into the grid.
    if (auto align = ObjSlot<void (*)(Snapper*)>(obj, 98)) align(obj);
    InvalidateBoundBox(obj);
    PutInGrid(obj);
    if (auto layer = ObjSlot<void (*)(Snapper*)>(obj, kSlotUpdateRefLayer2)) layer(obj);
    return 0;
}

void Enter(Snapper* obj, PointValue p, int32_t flag)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
    // The parent's enter comes first, so the rebuild works with whatever it has set up.
    ReshapeObj(obj);
}

intptr_t Drop(Snapper* obj, PointValue p)
{
    auto parent = Parent<intptr_t (*)(Snapper*, PointValue)>(kStdDrop);
    return parent ? parent(obj, p) : 0;
}

void Loaded(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    // Erased before anything changes, so the old picture is removed where it was drawn. Reshape
    // does its own grid handling, but it returns at once inside another rebuild; the calls here
    // make sure the object ends up in the grid in that case too.
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    ReshapeObj(obj);
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // With a neighbour connected on the right the right hanging line is switched off, and it is
    // switched on again when the connection is gone. This runs after the parent, so its result
    // stands.
    if (Attach* a = FindAttach(obj, &DravikZname::RightVert))
        PutAttachActive(a, GetSnapNameConnect(obj, &zn::right) ? 0 : 1);
}

intptr_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // A snap by the InStack name is turned down here through the object's own DontSnap slot, and 0
    // is returned. Any other placement goes to the parent.
    if (placement && placement->snap && GetSnapName(placement->snap) == &DravikZname::InStack) {
        if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) dont(obj, p);
        return 0;
    }
    auto parent = Parent<intptr_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

void BreakRefObj(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotBreakRefObj)) parent(obj);
    // The names broken here must match those mended in MendRefObj, or a connection would stay
    // open. InStack appears twice because it exists both as an attach and as a snap.
    SafeBreakAttachNameConnect(obj, &DravikZname::Sliding);
    SafeBreakAttachNameConnect(obj, &DravikZname::InStack);
    SafeBreakSnapNameConnect(obj, &DravikZname::InStack);
}

void MendRefObj(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotMendRefObj)) parent(obj);
    SafeMendAttachNameConnect(obj, &DravikZname::Sliding);
    SafeMendAttachNameConnect(obj, &DravikZname::InStack);
    SafeMendSnapNameConnect(obj, &DravikZname::InStack);
}

void GetRef3DPos(Snapper* obj, Attach* a, double* x, double* y, double* z)
{
    const double b = DravikGetRef0Depth(obj);
    if (x) *x = 0;
    if (z) *z = 0;
    // y is measured from the middle of the depth. For LeftVert2 the halves cancel and leave
    // -0.0001, a hair off the middle; for another attach, or none, it is -b / 2, which is -0.1835
    // on a deep section. Each output pointer may be null.
    if (y) *y = a && GetAttachName(a) == &DravikZname::LeftVert2 ? b / 2 - 0.0001 - b / 2 : -b / 2;
}

void UpdateRefLayer2(Snapper* obj) { Dravik25DUpdateRefLayer2(obj); }

SnapperClass* NewClass(const char* name, const char* parentName)
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, parentName));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    if (klass) SetClassOwnGraphs(klass);
    return klass;
}

void PutTemplates(SnapperClass* klass, double depth)
{
    // The shape has no object, so the templates carry no number, leader lines or decorations.
    // Passing null lists makes new snaps and attaches where a rebuild would reuse the present
    // ones.
    const TiskelUpright25DShape s = TiskelUpright25DTemplateShape(depth);
    PutClassGraphs(klass, MakeTiskelUpright25DGraph(s), MakeTiskelUpright25DGraph2(s));
    PutClassSnaps(klass, MakeTiskelUpright25DSnaps(nullptr, s), 0.5,
                  MakeTiskelUpright25DAttaches(nullptr, s));
    PutRealProp(klass, &zcs::UpThick, 0.2425);
    PutRealProp(klass, &zcs::DownThick, 0.2425);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutClassMultiLayer2(klass, 1);
}

}  // namespace

TiskelUpright25DShape TiskelUpright25DTemplateShape(double depth)
{
    // The values are given by position, so the order must follow the fields of
    // TiskelUpright25DShape. With no object set, the functions below skip what they would read
    // from one.
    return {nullptr, "", 0.46, depth, 2.08, 2.08, 1, 1, 1, 1, 1, 1, GetIndexColor(30), 0};
}

double GetTiskelUpright25DDepthOffset(Snapper* elevation)
{
    // An elevation without a plan object stands at offset 0, which also keeps its leader lines
    // off.
    return elevation && DravikGetRef0(elevation) ? DravikQ5RunOffset25D(elevation) : 0;
}

Graph* MakeTiskelUpright25DGraph(const TiskelUpright25DShape& s)
{
    const double w = s.width, b = s.depth, o = s.offset;
    Graph* g = NewGraph();
    // The right gable is added before the left, so the left one is drawn over it where they
    // overlap.
    if (s.drawR)
        Ladder(AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::RightSheet), w / 2, b, s.hR, o, s.ownR,
               s.fill, false);
    if (s.drawL)
        Ladder(AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::LeftSheet), -w / 2, b, s.hL, o, s.ownL,
               s.fill, true);
    if (s.obj) {
        const double far = Q5Shelf25DRunDepth(s.obj);
        AppendGraph(g, DravikMakeRefTextGraph(s.label, 0, far, kTextBand - 0.02));
        // Leader lines appear when the section is more than 0.15 away from its row: an offset of
        // 0.2 draws them, exactly 0.15 does not, and Near keeps rounding from deciding at the
        // limit. They start 0.05 in front of the gable and end at the run's depth, where the
        // number is.
        if (std::fabs(o) > kTextBand && !Near(std::fabs(o), kTextBand)) {
            Q5Shelf25DLine(g, -w / 2, b + o + 0.05, 0, -w / 2, far, 0, 2);
            if (s.drawR) Q5Shelf25DLine(g, w / 2, b + o + 0.05, 0, w / 2, far, 0, 2);
        }
        Graph* decos = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::TopDeco);
        Snapper* plan = DravikGetRef0(s.obj);
        // If Topdeco2 cannot be found, caps is null and the decorations are drawn as bars.
        ClassRecord* caps = GetClass(kPkg, "Topdeco2");
        // Side 0 is the right gable and side 1 the left. A decoration is left out when its gable
        // is not drawn, so it never floats without a support.
        if (Snapper* d = DravikTiskelFindTopdecoAt(plan, 0); d && s.drawR)
            TopDeco(decos, d, w / 2, s.hR, o, s.ownR, caps && IsInstanceOf(caps, d));
        if (Snapper* d = DravikTiskelFindTopdecoAt(plan, 1); d && s.drawL)
            TopDeco(decos, d, -w / 2, s.hL, o, s.ownL, caps && IsInstanceOf(caps, d));
    }
    return g;
}

Graph* MakeTiskelUpright25DGraph2(const TiskelUpright25DShape& s)
{
    const double w = s.width, b = s.depth, h = std::max(s.hL, s.hR);
    Graph* g = NewGraph();
    if (s.obj)
        Box(AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None), -w / 2, Q5Shelf25DRunDepth(s.obj),
            kTextBand, w, 0, kTextBand, 4, nullptr);
    // The strips are 0.1 wide, far wider than the 0.021 gables, and lie inside the section's
    // width. At width 0.46 that leaves 0.26 free between them. Both use the greater of the two
    // heights.
    if (s.drawL)
        Box(AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None), -w / 2, 0, -h, 0.1, b, h, 4, nullptr);
    if (s.drawR)
        Box(AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None), w / 2 - 0.1, 0, -h, 0.1, b, h, 4, nullptr);
    return Q5Shelf25DPickable(g);
}

Snap* MakeTiskelUpright25DSnaps(Snap* list, const TiskelUpright25DShape& s)
{
    const double w = s.width, b = s.depth, o = s.offset;
    // A common gable is shared, so neighbours meet on its centre line; otherwise they meet on the
    // outer face, half a gable further out. At width 0.46 the left edge is at -0.23 or at -0.2405.
    // The attaches use the same rule and must stay in step with this.
    const double xl = s.commonL ? -w / 2 : -w / 2 - kHalfGable;
    const double xr = s.commonR ? w / 2 : w / 2 + kHalfGable;
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    auto* stretch = static_cast<SnapClass*>(GetClass(kPkg, "DravikGableHeight2StretchClass"));
    // Without the stretch class the two height handles become plain snaps, and the list keeps its
    // length.
    if (!stretch) stretch = basic;
    // With a list, the NewSnap calls up to the closing BeginSnapReshape update its members in
    // order. Adding, leaving out or reordering a snap on some condition would give existing
    // objects the wrong data.
    BeginSnapReshape(list);
    Snap* left = NewSnap(kPkg, basic, nullptr, P(xl, 0, 0), kPi, &DravikSnap::ShelfSide25DContact,
                         &zn::left);
    PutSnapActive(left, 0);
    PutSnapNoDrag(left, 1);
    Snap* right =
        NewSnap(kPkg, basic, left, P(xr, 0, 0), 0, &DravikSnap::ShelfSide25DContact, &zn::right);
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    Snap* ls = NewSnap(kPkg, basic, right, P(xl - 0.2, 0, 0), kPi, &DravikSnap::ShelfSide25DL,
                       &zn::LeftSpacing);
    PutSnapZGroup(ls, &zg::Spacing);
    PutSnapShowSymbol(ls, 1);
    Snap* rs = NewSnap(kPkg, basic, ls, P(xr + 0.2, 0, 0), 0, &DravikSnap::ShelfSide25DR,
                       &zn::RightSpacing);
    PutSnapZGroup(rs, &zg::Spacing);
    PutSnapShowSymbol(rs, 1);
    Snap* stack =
        NewSnap(kPkg, basic, rs, P(0, o, 0), kPi / 2, &zt::NilSnap, &DravikZname::InStack);
    PutSnapZGroup(stack, &DravikZgroup::InStack);
    PutSnapShowSymbol(stack, 1);
    PutSnapNoDrag(stack, 1);
    // The snap point stays at the back of the section, but its symbol is drawn at the front edge.
    PutSnapDrawPos(stack, P(0, b + o, 0));
    Snap* lh = NewSnap(kPkg, stretch, stack, P(-w / 2, b / 2 + o, -s.hL), 3 * kPi / 2, &zt::NilSnap,
                       &DravikZname::LeftHeightStretch);
    PutSnapShowSymbol(lh, 1);
    Snap* rh = NewSnap(kPkg, stretch, lh, P(w / 2, b / 2 + o, -s.hR), 3 * kPi / 2, &zt::NilSnap,
                       &DravikZname::RightHeightStretch);
    PutSnapShowSymbol(rh, 1);
    BeginSnapReshape(nullptr);
    return list ? list : left;
}

Attach* MakeTiskelUpright25DAttaches(Attach* list, const TiskelUpright25DShape& s)
{
    const double w = s.width, b = s.depth, o = s.offset;
    const double xl = s.commonL ? -w / 2 : -w / 2 - kHalfGable;
    const double xr = s.commonR ? w / 2 : w / 2 + kHalfGable;
    const double step = s.obj && HasProp(s.obj, &DravikProp::AttachLineStep)
                            ? GetRealProp(s.obj, &DravikProp::AttachLineStep)
                            : kRungStep;
    // The lines start below the floor, so that whole steps land on the rungs. With the default
    // step the foot is 0.155 - 0.028 = 0.127 under the floor; one step up is 0.028, the next
    // 0.183, as in the drawn ladder.
    const double foot = step - kFirstRung;
    if (list) BeginAttachReshape(list);
    const double down = 3 * kPi / 2;
    auto line = [&](Attach* prev, EnumSym name, PointValue p0, PointValue p1, double value,
                    EnumSym type, EnumSym group) {
        Attach* a = AttachLine(prev, name, p0, p1, down, value, type);
        if (a) PutAttachZGroup(a, group);
        // If an attach could not be made, the previous one is returned, so the chain goes on from
        // the last good link.
        return a ? a : prev;
    };
    const bool deep = Near(b, kDeep);
    const double y2 = deep ? o + kShallow : b / 2 + o;
    Attach* first = line(nullptr, &DravikZname::LeftVert, P(-w / 2, o, foot), P(-w / 2, o, -s.hL),
                         step, &DravikSnap::TiskelShelfLineV, &DravikZgroup::vertical);
    Attach* a = line(first, &DravikZname::RightVert, P(w / 2, o, foot), P(w / 2, o, -s.hR), step,
                     &DravikSnap::TiskelShelfLineVR, &DravikZgroup::vertical);
    // The second pair of lines is made for shallow sections as well, but with step 0 and no type.
    // That way both depths have the same attaches in the same order, which updating in place
    // relies on.
    a = line(a, &DravikZname::LeftVert2, P(-w / 2, y2, foot), P(-w / 2, y2, -kLowerFront),
             deep ? step : 0, deep ? &DravikSnap::TiskelShelfLineV2 : nullptr,
             &DravikZgroup::vertical);
    a = line(a, &DravikZname::RightVert2, P(w / 2, y2, foot), P(w / 2, y2, -kLowerFront),
             deep ? step : 0, deep ? &DravikSnap::TiskelShelfLineVR2 : nullptr,
             &DravikZgroup::vertical);
    a = line(a, &DravikZname::InStack, P(-(w - 0.025) / 2, o, 0), P((w - 0.025) / 2, o, 0), 0,
             nullptr, &DravikZgroup::InStack);
    // This starts 0.016 higher than the other lines, so its steps fall 0.016 above the rungs:
    // 0.044, 0.199 and so on. It ends at the lower gable, since a door needs both sides.
    a = line(a, &DravikZname::Sliding, P(-w / 2, b + o, foot - 0.016),
             P(-w / 2, b + o, -std::min(s.hL, s.hR)), step, &DravikSnap::Q5SlidingDoor25D,
             &DravikZgroup::Sliding);
    auto point = [&](Attach* prev, EnumSym name, PointValue at, EnumSym type, double angle,
                     EnumSym group, bool carry) {
        Attach* p = AttachPointXY(prev, name, at.x, at.y, type);
        if (!p) return prev;
        // A negative angle means that the point has no direction. The carry flag is set when the
        // attach is first made and not again on a rebuild.
        if (angle >= 0) AttachAngleXY(p, at.x, at.y, angle, nullptr);
        if (group) PutAttachZGroup(p, group);
        if (carry && !list) PutAttachCarry(p);
        if (!carry) PutAttachActive(p, 1);
        return p;
    };
    a = point(a, &zn::left, P(xl, 0, 0), &DravikSnap::ShelfSide25DContact, kPi, nullptr, false);
    a = point(a, &zn::right, P(xr, 0, 0), &DravikSnap::ShelfSide25DContact, 0, nullptr, false);
    // The types are crossed: the left attach takes the type of a right spacing snap and the other
    // way round, so a neighbour's right side meets this section's left.
    a = point(a, &zn::LeftSpacing, P(xl - 0.2, 0, 0), &DravikSnap::ShelfSide25DR, kPi, &zg::Spacing,
              false);
    a = point(a, &zn::RightSpacing, P(xr + 0.2, 0, 0), &DravikSnap::ShelfSide25DL, 0, &zg::Spacing,
              false);
    a = point(a, &zn::DrawCenter, P(0, b + o, 0), &zt::Draw, -1, &zg::DrawCenter, true);
    a = point(a, &zn::DrawLeft, P(-w / 2, o, 0), &zt::Draw, -1, &zg::DrawLeft, true);
    a = point(a, &zn::DrawRight, P(w / 2, o, 0), &zt::Draw, -1, &zg::DrawRight, true);
    a = point(a, &zn::DrawUpRight, P(w / 2, o, -s.hR), &zt::Draw, -1, &zg::DrawUpRight, true);
    point(a, &zn::DrawUpLeft, P(-w / 2, o, -s.hL), &zt::Draw, -1, &zg::DrawUpLeft, true);
    // Closes the update opened above for an existing list; for a new one nothing was opened.
    if (list) EndAttachReshape();
    return list ? list : first;
}

int32_t DravikTiskelIsUpright25D(const Snapper* obj)
{
    if (!obj) return 0;
    // Tests the two depth variants, so an object made directly from TiskelUpright_25D gives 0.
    // GetClass may return null, and that name is then passed over.
    for (const char* name : {"TiskelUpright_25D_19", "TiskelUpright_25D_37"})
        if (ClassRecord* klass = GetClass(kPkg, name); klass && IsInstanceOf(klass, obj)) return 1;
    return 0;
}

void DravikTiskelMoveSlidingDoor(Snapper* upright, double dx, double dy)
{
    MoveSlidingAlong(upright, dx, dy);
}

void InitTiskelUpright25DClass()
{
    SnapperClass* klass = NewClass(kClass, "DravikTiskelShelf25DClass");
    if (!klass) return;
    // The depth variants derive from this class and set no slots, so a function put here serves
    // them too.
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kSlotUpdateRefLayer2, &UpdateRefLayer2);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotBreakRefObj, &BreakRefObj);
    SetStdSlot(klass, kSlotMendRefObj, &MendRefObj);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    PutTemplates(klass, kShallow);
}

void InitTiskelUpright25D19Class()
{
    if (SnapperClass* klass = NewClass("TiskelUpright_25D_19", kClass))
        PutTemplates(klass, kShallow);
}

void InitTiskelUpright25D37Class()
{
    // The deep template matters beyond its looks: kDeep is the value that Near compares with to
    // add the lower front ladder and to give the second pair of lines their type.
    if (SnapperClass* klass = NewClass("TiskelUpright_25D_37", kClass)) PutTemplates(klass, kDeep);
}
