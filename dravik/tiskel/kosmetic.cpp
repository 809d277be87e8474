// The compact series' cosmetic tray: a small chrome tray hung on one face of a gable line, on
// the side the pointer crosses to, clear of what hangs on that side, listed with one article.
#include <cmath>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/tiskel/shelves.h"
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
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Defines a tray that hangs left or right of a gable line, the side being kept in the IsLeft
// property. DoSnap works out the side from the pointer, stores it in gSide for the line filters,
// looks for a free height and only then writes IsLeft and reshapes. Drawing, snaps, 3D position
// and body all read IsLeft, so it must be set before they are rebuilt. Sizes come from the
// object's properties, and the projection is reset around each drawing because it is shared.
constexpr const char kPkg[] = "DravikTiskel";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The gap between the line and the tray, and the tray's drop below its snap.
constexpr double kGap = 0.0105, kDrop = 0.03;
constexpr double kW = 0.17, kD = 0.187, kH = 0.05;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// A null object counts as left, the same side the class starts with.
int32_t Left(const Snapper* obj)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, &zp::IsLeft)) : 1;
}
rgb FrameRgb(const Snapper* obj)
{
    const auto* c =
        obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor))
            : nullptr;
    return c ? DravikGetColorRgb(c) : GetIndexColor(30);
}

PointValue P(double x, double y, double z) { return DravikQ5Projected(x, y, z); }

// Draws three faces of a box: the flat one at height z, the wall at y = d and the wall at x0. The
// other two walls are left out. A null colour means index colour 30.
void Faces(Graph* g, double x0, double w, double d, double h, double z, const rgb* c)
{
    const rgb fill = c ? *c : GetIndexColor(30);
    DravikAddTurnedFace(g, x0, 0, z, 0, 0, 0, w, d, fill, 4, kDravikNoOutline);
    DravikAddTurnedFace(g, x0, d, z, kPi / 2, 0, 0, w, h, fill, 4, kDravikNoOutline);
    DravikAddTurnedFace(g, x0, 0, z, 0, -kPi / 2, 0, h, d, fill, 4, kDravikNoOutline);
}

Graph* TrayGraph(double w, double d, double h, rgb c, bool left)
{
    DravikQ5RestProjection();
    // x0 is the lower x on either side and xe the upper. With a width of 0.17 the left tray runs
    // from 0.0105 to 0.1805 and the right one from -0.1805 to -0.0105, so the gap always lies next
    // to the line.
    const double x0 = left ? kGap : -w - kGap, xe = left ? kGap + w : -kGap;
    Graph* root = NewGraph();
    Faces(AddSubGraphScaled(root, 0, 0, 0, 1, &gd::None), x0, w, d, h, -kDrop, &c);
    auto edge = [&](double ax, double ay, double az, double bx, double by, double bz) {
        const PointValue a = P(ax, ay, az), b = P(bx, by, bz);
        AddGVector(root, a.x, a.y, b.x, b.y, &gd::None);
    };
    // These three lines stand for the walls Faces leaves out: the upper rims at y = 0 and at xe,
    // and the upright where they meet. With h = 0.05 the rims lie at 0.02.
    edge(x0, 0, h - kDrop, xe, 0, h - kDrop);
    edge(xe, 0, h - kDrop, xe, d, h - kDrop);
    edge(xe, 0, h - kDrop, xe, 0, -kDrop);
    // The two walls are added a second time after the lines, so that they come later in the
    // drawing order than the rims behind them.
    Graph* again = AddSubGraphScaled(root, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedFace(again, x0, d, -kDrop, kPi / 2, 0, 0, w, h, c, 4, kDravikNoOutline);
    DravikAddTurnedFace(again, x0, 0, -kDrop, 0, -kPi / 2, 0, h, d, c, 4, kDravikNoOutline);
    DravikQ5RestProjection();
    return root;
}

// Makes the snaps or, given a list, reshapes them and returns that list. Each snap is created
// after the one before, so the order left, left2, none is fixed. Only the first can be dragged by;
// the other two are inactive and belong to the lineCheck group.
Snap* TraySnaps(Snap* list, double w, double d, double h, bool left)
{
    DravikQ5RestProjection();
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    BeginSnapReshape(list);
    Snap* snap = NewSnap(kPkg, basic, nullptr, P(0, 0, kDrop), kPi / 2,
                         &DravikSnap::TiskelShelfLineV, &zn::left);
    AddSnapType1(snap, &DravikSnap::TiskelShelfLineVR);
    AddSnapType1(snap, &DravikSnap::TiskelShelfLineV2);
    PutSnapZGroup(snap, &zg::left);
    PutSnapShowSymbol(snap, 1);
    // The draw position follows the side: for the standard tray x is 0.085 on the left and -0.085
    // on the right, so it stays over the tray and not over the line.
    PutSnapDrawPos(snap, P(left ? w / 2 : -w / 2, d, h - kDrop));
    Snap* left2 = NewSnap(kPkg, basic, snap, P(0, -kD / 2, h), kPi / 2,
                          &DravikSnap::TiskelShelfLineV, &zn::left2);
    PutSnapZGroup(left2, &DravikZgroup::lineCheck);
    PutSnapActive(left2, 0);
    PutSnapNoDrag(left2, 1);
    Snap* none = NewSnap(kPkg, basic, left2, P(0, kD / 2, h), kPi / 2,
                         &DravikSnap::TiskelShelfLineV2, &zn::none);
    PutSnapZGroup(none, &DravikZgroup::lineCheck);
    PutSnapActive(none, 0);
    PutSnapNoDrag(none, 1);
    BeginSnapReshape(nullptr);
    DravikQ5RestProjection();
    return list ? list : snap;
}

// Rebuilds everything that depends on size, colour or side, and so must follow any change of
// IsLeft. The two graphs are built separately, not shared, and the bounding box is invalidated at
// the end.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const bool left = Left(obj) != 0;
    const rgb c = FrameRgb(obj);
    PutObjGraphs(obj, TrayGraph(w, d, h, c, left), TrayGraph(w, d, h, c, left));
    TraySnaps(GetObjSnaps(obj), w, d, h, left);
    DravikQ5RestProjection();
    MakeCenterHorizontalAttach(GetObjAttaches(obj), w);
    InvalidateBoundBox(obj);
}

// Shows the tray four times its size and on the left, whatever IsLeft says, so the toolbox picture
// does not change sides.
Graph* ToolboxShape(Snapper* obj)
{
    Graph* root = NewGraph();
    AppendGraph(AddSubGraphScaled(root, 0, 0, 0, 4, &gd::None),
                TrayGraph(Real(obj, &zcs::width), Real(obj, &zcs::depth), Real(obj, &zcs::height),
                          FrameRgb(obj), true));
    return root;
}

// A simpler shape than TrayGraph: three faces without rims, in index colour 30 and not in the
// frame colour. It does follow IsLeft, so it appears on the side the tray hangs.
Graph* AnimateShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    DravikQ5RestProjection();
    Graph* root = NewGraph();
    Faces(AddSubGraphScaled(root, 0, 0, 0, 1, &gd::None), Left(obj) ? kGap : -w - kGap, w, d, h,
          kDrop - h, nullptr);
    DravikQ5RestProjection();
    return root;
}

// The side the pointer is on, read by the line filters of one snap step.
int32_t gSide = 1;

// Decides what blocks the tray on its own line. Another gable accessory counts only when it hangs
// on the same side. A plain vertical accessory counts only for the left side; for the right side
// DoSnap looks at the line across with VerticalNotGable instead.
int32_t CountsOnSide(Snapper* item)
{
    if (DravikIsGableAcc(item)) return Left(item) == gSide ? 1 : 0;
    return gSide && DravikIsVerticalAcc(item) ? 1 : 0;
}

int32_t VerticalNotGable(Snapper* item)
{
    return DravikIsVerticalAcc(item) && !DravikIsGableAcc(item) ? 1 : 0;
}

// The height on another line of the same gable, when the tray reaches up to it.
bool ClearOn(Snapper* obj, Attach* line, PointValue* p, bool inclusive)
{
    // No line on that side means nothing can be in the way.
    if (!line) return true;
    const LineValue l = GetAttachLineGlobal(line);
    // The two forms differ only at the line's end. With p2.y and p->y both 1.2, the inclusive test
    // searches the line, while the other calls the place clear without a search.
    const bool reaches = inclusive ? l.p2.y - p->y < kSame : p->y - l.p2.y > kSame;
    if (!reaches) return true;
    // The search uses the other line's x with the tray's own height. Only the height found is
    // taken back, so the tray stays on its line, and a failed search leaves p unchanged.
    PointValue q = MakePoint(l.p2.x, p->y);
    if (!DravikQ5FreePlaceOnLine(obj, line, &VerticalNotGable, nullptr, &q)) return false;
    p->y = q.y;
    return true;
}

int32_t DoSnap(Snapper* obj, PointValue mouse, const SnapAngle* placement)
{
    Attach* line = DravikQ5PlacementLine(obj, mouse, placement);
    if (!line) return 0;
    Snapper* owner = line->obj;
    PointValue p = placement->point;
    // The pointer's direction is measured against the line's own direction in the drawing, so a
    // turned gable gives the same side. Adding 8 pi makes moderate negative angles positive before
    // fmod: -pi/2 becomes 3/2 pi, which is the right side, while pi/2 is the left. A pointer
    // exactly on the line, at 0 or pi, counts as right.
    double a = GetPointAngle(p, mouse) - GetObjRot(owner) - placement->angle;
    if (a < 0 || a >= 2 * kPi) a = std::fmod(a + 8 * kPi, 2 * kPi);
    gSide = a > 0 && a < kPi ? 1 : 0;
    // Moves p to a free height on this line. A refusal comes before IsLeft is written, so the tray
    // keeps its old side.
    if (!DravikQ5FreePlaceOnLine(obj, line, &CountsOnSide, nullptr, &p)) {
        DravikQ5Refuse(obj, mouse);
        return 0;
    }
    // On the right side the tray may meet what hangs from the line across. For a RightVert line
    // that is the same owner's LeftVert; for a LeftVert line it is the LeftVert of the neighbour
    // at the owner's left snap. Without a neighbour the place is clear.
    if (!gSide) {
        const EnumSym name = GetAttachName(line);
        bool clear = true;
        if (name == &DravikZname::RightVert)
            clear = ClearOn(obj, FindAttach(owner, &DravikZname::LeftVert), &p, true);
        else if (name == &DravikZname::LeftVert)
            if (Snapper* n = GetSnapNameConnect(owner, &zn::left))
                clear = ClearOn(obj, FindAttach(n, &DravikZname::LeftVert), &p, false);
        if (!clear) {
            DravikQ5Refuse(obj, mouse);
            return 0;
        }
    }
    // Reshaped only on a real change of side. The property goes first, because the drawing and the
    // snaps are built from it, and the snap to the line comes after, at the height found above.
    if (Left(obj) != gSide) {
        PutProp(obj, &zp::IsLeft, gSide);
        AnimateReshaped(obj);
        ReshapeObj(obj);
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, p);
}

void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* g = FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    Attach* m = MatchingAttach(obj, &zn::left);
    // A tray that hangs on nothing leaves the three outputs as the caller set them.
    if (!g) return;
    const PointValue l =
        InverseTransformObjPos(g, TransformObjPos(obj, GetSnapPos(obj, &zn::left)));
    const double my = (m ? GetAttachLineData(m).p1.y : 0) - 0.127;
    double sx = 0, sy = 0, sz = 0;
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(g, kStdGetRef3DPos))
        pos(g, m, &sx, &sy, &sz);
    // A line other than LeftVert, or none, is taken as the far side, so the gable's width is
    // added.
    if (!m || GetAttachName(m) != &DravikZname::LeftVert) sx += DravikGetRef0Width(g);
    if (Left(obj)) sx += 0.021;
    // Together with the 0.127 above this adds 0.123 to the height over the line's start: a snap
    // 1.0 above it raises sz by 1.123.
    sz += l.y - my - 0.004;
    if (x) *x = sx;
    if (y) *y = sy;
    if (z) *z = sz;
}

void GetRefParts(Snapper* obj, Snapper* section, ItemList* list)
{
    // One fixed key, whatever the size or colour properties say.
    DravikLookupItemArticle(section ? section : obj, "Tiskel Kosmetic17x19Chrome", 1, list);
}

// The tray's box on the side it hangs, at its height on the line.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // Written as a negated comparison so that NaN sizes are turned away as well as zero and
    // negative ones.
    if (!(w > 0) || !(d > 0) || !GetSnapNameConnect(obj, &zn::left)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5RefOrigin(obj, &rot);
    const double x0 = Left(obj) ? 0 : -w, t = 0.002;
    const auto* c =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* finish = c ? DravikGetColorName(c) : "Chrome";
    // The plates are 0.002 thick and lie within w by d, since the far walls start one thickness
    // before the edge. On the right side with w = 0.17 the last wall runs from -0.002 to 0.
    return DravikQ5Body3D(
        {{{DravikQ5AxisBlock(x0, 0, -t, w, d, t), DravikQ5AxisBlock(x0, d - t, -h, w, t, h),
           DravikQ5AxisBlock(x0, 0, -h, w, t, h), DravikQ5AxisBlock(x0, 0, -h, t, d, h),
           DravikQ5AxisBlock(x0 + w - t, 0, -h, t, d, h)},
          finish}},
        origin, rot);
}

}  // namespace

void InitTiskelKosmeticShelfClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "DravikGableAcc"));
    SnapperClass* klass = NewSnapperClass(kPkg, "KosmeticShelf", parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    PutRealProp(klass, &zcs::width, kW);
    PutRealProp(klass, &zcs::depth, kD);
    PutRealProp(klass, &zcs::height, kH);
    PutRealProp(klass, &zcs::UpThick, 0.03);
    // Follows kH and comes to 0.08 now, whereas UpThick is a plain number and stays as it is when
    // kH changes.
    PutRealProp(klass, &zcs::DownThick, kH + 0.03);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    // Must agree with the class graphs and snaps below, which are built for the left side.
    PutProp(klass, &zp::IsLeft, 1);
    // The colour is read here because the object is deleted at the end of the function.
    const rgb c = DravikGetColorRgb(chrome);
    PutClassGraphs(klass, TrayGraph(kW, kD, kH, c, true), TrayGraph(kW, kD, kH, c, true));
    Snap* snaps = TraySnaps(nullptr, kW, kD, kH, true);
    DravikQ5RestProjection();
    PutClassSnaps(klass, snaps, 0.9, MakeCenterHorizontalAttach(nullptr, kW));
    DravikDeleteColor(&chrome);
}
