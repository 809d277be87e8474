// The elevations of the series' corners, seen along the diagonal: each face's ladder gable with
// its rungs at 45 degrees, the bars standing on the corner, the label band, the spacing snaps that
// row the elevation up with its neighbours' and the line its corner shelves hang on.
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
#include "dravik/q5/shared25d.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/corner.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws the elevation that belongs to a plan corner and keeps it in step with that corner. A
// reshape finds the corner through ref0, reads its two gable records and passes them to builders
// for the picture, the second graph, the snaps and the attaches; without a live corner the same
// builders run with zero sizes. Faces are projected through one shared projection context, which
// each builder resets on entry and on exit. A counter for each kind stops a reshape from starting
// again inside itself. The second kind's class derives from the first's, which must be set up
// earlier.
ZR_SOURCE_NAME("dravik/tiskel/corner25d");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr const char* kNames[2] = {"TiskelUprightCorner1_25D", "TiskelUprightCorner2_25D"};
constexpr double kPi = 3.141592653589793;
constexpr double kA = 0.021;  // a profile's width
constexpr double kFace = 0.187;
constexpr double kFirstRung = 0.028, kRungStep = 0.155;
constexpr double kBand = 0.15;
constexpr int32_t kNoColour = 30;
constexpr int32_t kSlotAlignText = 98;

// In both rows ws is exactly twice s (0.60318 and 0.30159, 0.40376 and 0.20188). The snaps are
// placed from ws / 2 and the attaches from s, so the two values must change together or the side
// snaps and attaches drift apart.
struct Kind {
    double s;   // half the elevation's width
    double ws;  // the snaps' span
    double w2;  // the second graph's width
    double o;   // the plan corner's post offset
};
const Kind kKinds[2] = {{0.30159, 0.60318, 0.56227, kTiskelCorner1Post},
                        {0.20188, 0.40376, 0.49983, kTiskelCorner2Post}};

// One reshape of a kind at a time. The count is held by a scope, so a reshape an error cut short
// never leaves every later one of that kind doing nothing.
int32_t gReshaping[2] = {0, 0};
struct Nesting {
    int32_t& count;
    explicit Nesting(int32_t& c) : count(c) { ++count; }
    ~Nesting() { --count; }
    // Copying is barred because a copy would lower the count on destruction without ever having
    // raised it.
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

// The shelf elevation class is named outright. Starting from the second kind's own parent would
// find the first kind's slot, which is the function already running.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "DravikTiskelShelf25DClass", slot);
}

PointValue P(double x, double y, double z) { return DravikProjectPoint(x, y, z); }

// The context is shared state, and an offset or turn left in it would shift whatever is projected
// next. That is why the builders call this at both ends and Traced calls it when its path is done.
void ResetProjection()
{
    ProjectionContext* c = GetProjectionContext();
    SetProjectionOffset(c, 0, 0, 0);
    SetProjectionRotation(c, 0, 0, 0);
}

Snapper* Ref0(const Snapper* e)
{
    Snapper* r = e ? DravikGetRef0(e) : nullptr;
    // A corner that is no longer fully alive counts as none, so the elevation does not read from
    // an object on its way out.
    return r && IsFullyAlive(r) ? r : nullptr;
}

// What the builders read: zero sizes for the class templates.
struct Inputs {
    const Kind* kind;
    Snapper* ref0 = nullptr;
    double w = 0, hL = 0, hR = 0, d = 0;
    int32_t ownL = 1, ownR = 1;
    rgb fill;
};
Inputs Read(const TiskelCornerElevationShape& s)
{
    Inputs in;
    in.kind = &kKinds[s.second ? 1 : 0];
    in.fill = GetIndexColor(kNoColour);
    in.ref0 = Ref0(s.obj);
    // Templates and elevations without a corner leave here with zero width, heights and depth,
    // both gables counted as owned and the index colour as fill. The builders need no special
    // case: a height of zero gives no rungs and flat profiles.
    if (!s.obj || !s.left || !s.right) return in;
    in.w = kFace;
    in.hL = s.left->height;
    in.hR = s.right->height;
    in.ownL = s.left->own;
    in.ownR = s.right->own;
    in.d = DravikGetRef0Depth(s.obj);
    if (in.ref0)
        in.fill = DravikGetColorRgb(
            reinterpret_cast<const DravikColor*>(GetPropOrNil(in.ref0, &DravikProp::FrameColor)));
    return in;
}

// Unlike the plan, the elevation still draws a gable the corner does not own; it just gets the
// other line type.
int32_t LineTypeOf(int32_t own) { return own ? 4 : 2; }

// One vertical frame profile of width w and height h, its top at the origin.
void Profile(Graph* g, double x, double y, double z, double w, double h, int32_t lt, rgb fill)
{
    // The three faces are top, front and side, but top and side are passed a zero depth, so the
    // front of w by h is the one with any area.
    Graph* c = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedFace(c, x, y, z, 0, 0, 0, w, 0, fill, lt, kDravikNoOutline);
    DravikAddTurnedFace(c, x, y, z, kPi / 2, 0, 0, w, h, fill, lt, kDravikNoOutline);
    DravikAddTurnedFace(c, x, y, z, 0, -kPi / 2, 0, h, 0, fill, lt, kDravikNoOutline);
}

// A filled path at the projection of the origin under the offset and turn, through the points.
Graph* Traced(Graph* g, DravikPoint3 origin, double turn, const DravikPoint3* pts, int32_t n,
              rgb fill, int32_t lt, int32_t lineColour)
{
    ProjectionContext* c = GetProjectionContext();
    // The offset is set just long enough to project the path's own position. The points are
    // relative to that position, so the offset is cleared before they are projected, while the
    // turn stays; keeping both would count the offset twice.
    SetProjectionOffset(c, origin.x, origin.y, origin.z);
    SetProjectionRotation(c, 0, 0, turn);
    PointValue at {0, 0};
    ProjectPoint(&at, 0, 0, 0, c);
    Graph* path = AddGPath(g, at.x, at.y, 1, &gd::None);
    SetGraphLineType(path, lt);
    SetGraphFillColor(path, fill);
    if (lineColour != kDravikNoOutline) SetGraphLineColorIndex(path, lineColour);
    SetProjectionOffset(c, 0, 0, 0);
    for (int32_t i = 0; i < n; ++i) {
        PointValue p {0, 0};
        ProjectPoint(&p, pts[i].x, pts[i].y, pts[i].z, c);
        // The first point moves the pen without drawing, since a figure need not begin at the
        // path's origin, and EndGPath closes it.
        if (i == 0)
            GPathMoveToXY(path, p.x, p.y);
        else
            GPathLineToXY(path, p.x, p.y);
    }
    EndGPath(path, 1);
    ResetProjection();
    return path;
}

void Side(Graph* g, const Inputs& in, bool second, bool left)
{
    // The sign m mirrors x and the turn, so one routine draws both sides. Lengths along a face
    // shrink by the square root of two in the diagonal view: 0.187 becomes about 0.132, and the
    // first kind's post offset of 0.0425 about 0.030.
    const double m = left ? -1 : 1, h = left ? in.hL : in.hR, w = in.w;
    const int32_t lt = LineTypeOf(left ? in.ownL : in.ownR);
    const double d1 = in.kind->o / std::sqrt(2.0), d2 = w / std::sqrt(2.0), s = in.kind->s;
    Profile(g, m * d1 - kA / 2, -d2, -h, kA, h, lt, in.fill);
    // The first kind has an extra slim profile, 0.0042 wide, halfway along the projected face.
    if (!second) Profile(g, m * (d1 + d2 / 2) - kA / 2, -d2 / 2, -h, kA / 5, h, lt, in.fill);
    // A rung tapers from 0.0105 high at the outer end to 0.0042 at the inner end, which suggests
    // depth in a picture made of flat faces.
    const DravikPoint3 rung[] = {{0, 0, 0}, {0, -w, 0}, {0, -w, kA / 5}, {0, 0, kA / 2}};
    // These are the same steps as the ladders in the 3D body: a gable of 0.24 gets rungs at 0.028
    // and 0.183 above the floor. A rung that would coincide with the top is dropped, with a
    // tolerance for rounding in the repeated addition.
    for (double z = kFirstRung; z < h && std::fabs(z - h) >= 1e-10; z += kRungStep)
        Traced(g, {m * s, 0, -z}, m * kPi / 4, rung, 4, in.fill, lt, kDravikNoOutline);
    Profile(g, m * s - kA / 2, 0, -h, kA, h, lt, in.fill);
}

Graph* Bar(const GableInfo* gable, Snapper* deco, double s, double w, bool left)
{
    Graph* g = NewGraph();
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(deco, &DravikProp::DravikColor));
    const rgb fill = DravikGetColorRgb(colour);
    // The outline colour is derived from the fill, so the edges between the bar's faces stay
    // visible on dark and on light colours.
    const int32_t line = GetContrastColorIndex(fill);
    const int32_t lt = LineTypeOf(gable && gable->own);
    const double h = gable ? gable->height : 0, a = kA;
    if (!left) {
        const DravikPoint3 o {s, 0, -h - a / 2};
        // The bar is longer than the gable by half a profile at each end: from a / 2 to -w - a /
        // 2, which is 0.208 for a face of 0.187. The same holds for the left bar below.
        const DravikPoint3 p1[] = {
            {0, a / 2, 0}, {0, -w - a / 2, 0}, {0, -w - a / 2, a}, {0, a / 2, a}};
        const DravikPoint3 p2[] = {
            {0, a / 2, 0}, {1.5 * a, a / 2, 0}, {1.5 * a, a / 2, a}, {0, a / 2, a}};
        const DravikPoint3 p3[] = {
            {1.5 * a, a / 2, 0}, {1.5 * a, -w - a / 2, 0}, {0, -w - a / 2, 0}, {0, a / 2, 0}};
        for (const DravikPoint3* p : {p1, p2, p3}) Traced(g, o, kPi / 4, p, 4, fill, lt, line);
    } else {
        const DravikPoint3 p1[] = {
            {0, a / 2, -a}, {0, -w - a / 2, -a}, {0, -w - a / 2, 0}, {0, a / 2, 0}};
        const DravikPoint3 p2[] = {{0, a / 2, -a}, {-a, a / 2, -a}, {-a, a / 2, 0}, {0, a / 2, 0}};
        const DravikPoint3 p3[] = {
            {0, a / 2, 0}, {0, -w - a / 2, 0}, {-a, -w - a / 2, 0}, {-a, a / 2, 0}};
        Traced(g, {a / 2 - s, 0, -h}, -kPi / 4, p1, 4, fill, lt, line);
        Traced(g, {a / 2 - s, 0, -h}, -kPi / 4, p2, 4, fill, lt, line);
        Traced(g, {a / 2 - s, 0, -h - a}, -kPi / 4, p3, 4, fill, lt, line);
    }
    return g;
}

// ---- slots ----

void Reshape(Snapper* e, int32_t second)
{
    // The counter belongs to the kind, not to the object, so while one elevation is being reshaped
    // any other of the same kind is skipped as well. The two kinds do not block each other.
    if (!e || gReshaping[second] > 0) return;
    Nesting nesting(gReshaping[second]);
    // The elevation is taken out of the grid before its extent changes and put back once the final
    // box is known; changing it in between would leave the grid with an outdated extent.
    FlushGridObj(e);
    GableInfo left {}, right {};
    Snapper* ref0 = Ref0(e);
    // Gables are read from the plan corner, not from the elevation. Without a corner both pointers
    // below are null, never just one, which is the case Read treats as zero sizes.
    if (ref0) DravikGetCommonGables(ref0, 0, &left, &right);
    const int32_t number =
        HasProp(e, &zp::ref) ? GetRefId(e) : static_cast<int32_t>(GetPropOrNil(e, &zp::rid));
    char label[200];
    mSafeSPrintf(label, "%s%d", GetRs(kPkg, "TiskelRefText"), number);
    const TiskelCornerElevationShape s {e, second, label, ref0 ? &left : nullptr,
                                        ref0 ? &right : nullptr};
    Graph* graph2 = TiskelCornerElevationSecondGraph(s);
    PutObjGraphs(e, TiskelCornerElevationGraph(s), graph2);
    TiskelCornerElevationSnaps(GetObjSnaps(e), s);
    TiskelCornerElevationAttaches(GetObjAttaches(e), s);
    InvalidateBoundBox(e);
    // The box is dropped on both sides of this call: before it so the slot can measure the new
    // graphs, after it because the label may have moved.
    if (auto align = ObjSlot<void (*)(Snapper*)>(e, kSlotAlignText)) align(e);
    InvalidateBoundBox(e);
    PutInGrid(e);
    if (auto layer = ObjSlot<void (*)(Snapper*)>(e, kSlotUpdateRefLayer2)) layer(e);
}
void Reshape1(Snapper* e) { Reshape(e, 0); }
void Reshape2(Snapper* e) { Reshape(e, 1); }

void Enter(Snapper* e, PointValue p, int32_t flag)
{
    // The parent runs first and the reshape last, here and in Loaded, so the picture is built from
    // the state the parent leaves behind.
    if (auto parent = Parent<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(e, p, flag);
    ReshapeObj(e);
}

void Loaded(Snapper* e)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(e);
    ReshapeObj(e);
}

// A corner's elevation joins its neighbours only through the spacing pair.
void UpdateActivation(Snapper* e)
{
    // The parent's activation comes first because it may switch the side snaps on; the loop then
    // turns left and right off again. In the opposite order the sides could join directly, without
    // the spacing.
    if (auto activate = Parent<void (*)(Snapper*)>(kSlotActivateObj)) activate(e);
    for (EnumSym name : {&zn::left, &zn::right}) {
        if (FindSnap(e, name)) PutActivateAndShowSnap(e, name, 0);
        if (Attach* a = FindAttach(e, name)) PutAttachActive(a, 0);
    }
}

void UpdateRefLayer2(Snapper* e) { Dravik25DUpdateRefLayer2(e); }

void GetRef3DPos(Snapper* e, Attach* attach, double* x, double* y, double* z)
{
    const double depth = DravikGetRef0Depth(e);
    if (x) *x = 0;
    if (z) *z = 0;
    // Each output pointer may be null. For a depth of 0.187 the result is -0.0935; at LeftVert2
    // the depth cancels out and -0.0315 remains whatever the depth.
    if (y)
        *y = attach && GetAttachName(attach) == &DravikZname::LeftVert2
                 ? depth / 2 - 0.0315 - depth / 2
                 : -depth / 2;
}

void PutTemplates(SnapperClass* klass, int32_t second)
{
    const TiskelCornerElevationShape t {nullptr, second, "", nullptr, nullptr};
    PutClassGraphs(klass, TiskelCornerElevationGraph(t), TiskelCornerElevationSecondGraph(t));
    PutClassSnaps(klass, TiskelCornerElevationSnaps(nullptr, t), 0.5,
                  TiskelCornerElevationAttaches(nullptr, t));
    PutClassMultiLayer2(klass, 1);
}

// The sides' x, moved out by half a gable where the elevation keeps no common gable.
void Sides(const Snapper* e, double half, double* xl, double* xr)
{
    *xl = -half;
    *xr = half;
    // The templates keep the plain half width. On an object a side without a common gable moves
    // out by 0.0105, so the first kind's right side goes from 0.30159 to 0.31209.
    if (!e) return;
    if (!GetPropOrNil(e, &DravikProp::CommonGableL)) *xl -= kA / 2;
    if (!GetPropOrNil(e, &DravikProp::CommonGableR)) *xr += kA / 2;
}

}  // namespace

int32_t TiskelCornerElevationReshapeDepth(int32_t second) { return gReshaping[second ? 1 : 0]; }

Graph* TiskelCornerElevationGraph(const TiskelCornerElevationShape& s)
{
    ResetProjection();
    const Inputs in = Read(s);
    Graph* g = NewGraph();
    Side(g, in, s.second != 0, false);
    Side(g, in, s.second != 0, true);
    if (s.obj) {
        Graph* decos = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::TopDeco);
        // Position 0 holds the right gable's bar and position 1 the left one's. Without a live
        // corner neither is looked up, and the subgraph for them stays empty.
        if (Snapper* d = in.ref0 ? DravikTiskelFindTopdecoAt(in.ref0, 0) : nullptr)
            AppendGraph(decos, Bar(s.right, d, in.kind->s, in.w, false));
        if (Snapper* d = in.ref0 ? DravikTiskelFindTopdecoAt(in.ref0, 1) : nullptr)
            AppendGraph(decos, Bar(s.left, d, in.kind->s, in.w, true));
        AppendGraph(g, DravikMakeRefTextGraph(s.label ? s.label : "", 0, 0, 0.13));
    }
    ResetProjection();
    return g;
}

Graph* TiskelCornerElevationSecondGraph(const TiskelCornerElevationShape& s)
{
    ResetProjection();
    const Inputs in = Read(s);
    // The width falls to zero without an object and both gable records, so the template's outlines
    // collapse to nothing.
    const double w2 = s.obj && s.left && s.right ? in.kind->w2 : 0;
    // The outline takes the taller gable so that it encloses both sides; the shelf line in the
    // attaches takes the lower one instead.
    const double h = std::fmax(in.hL, in.hR), d = in.d;
    Graph* g = NewGraph();
    if (s.obj) {
        Graph* band = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
        DravikAddTurnedOutline(band, -w2 / 2, 0, 0, 0, 0, 0, w2, 0, 4);
        // Positive z points down in these coordinates: the band reaches 0.15 below the floor line,
        // where the label goes, while the box starts at -h and ends on the floor.
        DravikAddTurnedOutline(band, -w2 / 2, 0, 0, kPi / 2, 0, 0, w2, kBand, 4);
        DravikAddTurnedOutline(band, -w2 / 2, 0, 0, 0, -kPi / 2, 0, kBand, 0, 4);
    }
    Graph* box = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedOutline(box, -w2 / 2, 0, -h, 0, 0, 0, w2, d, 4);
    DravikAddTurnedOutline(box, -w2 / 2, d, -h, kPi / 2, 0, 0, w2, h, 4);
    DravikAddTurnedOutline(box, -w2 / 2, 0, -h, 0, -kPi / 2, 0, h, d, 4);
    ResetProjection();
    return g;
}

Snap* TiskelCornerElevationSnaps(Snap* list, const TiskelCornerElevationShape& s)
{
    ResetProjection();
    const Inputs in = Read(s);
    double xl = 0, xr = 0;
    Sides(s.obj, in.kind->ws / 2, &xl, &xr);
    const double d = in.d;
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    auto* stretch = static_cast<SnapClass*>(GetClass(kPkg, "DravikGableHeight2StretchClass"));
    // If the stretch class is missing, the two height handles are still created with the basic
    // class, so the number and order of snaps stay the same.
    if (!stretch) stretch = basic;
    BeginSnapReshape(list);
    Snap* left = NewSnap(kPkg, basic, nullptr, P(xl, -d, 0), kPi, &zt::NilSnap, &zn::left);
    // The side snaps are kept but inactive, because elevations join through the spacing pair
    // instead.
    PutSnapActive(left, 0);
    PutSnapNoStationary(left, 1);
    Snap* right = NewSnap(kPkg, basic, left, P(xr, -d, 0), 0, &zt::NilSnap, &zn::right);
    PutSnapActive(right, 0);
    PutSnapNoStationary(right, 1);
    // Spacing snaps stand 0.2 outside the sides, at x = -0.50159 for the first kind with a common
    // gable on the left. As the neighbour's attach stands 0.2 out as well, a joined pair leaves a
    // gap of 0.4.
    Snap* ls = NewSnap(kPkg, basic, right, P(xl - 0.2, -d, 0), kPi, &DravikSnap::ShelfSide25DL,
                       &zn::LeftSpacing);
    PutSnapZGroup(ls, &zg::Spacing);
    PutSnapShowSymbol(ls, 1);
    Snap* rs = NewSnap(kPkg, basic, ls, P(xr + 0.2, -d, 0), 0, &DravikSnap::ShelfSide25DR,
                       &zn::RightSpacing);
    PutSnapZGroup(rs, &zg::Spacing);
    PutSnapShowSymbol(rs, 1);
    // The height handles sit on top of each gable at the plain half width; they do not follow the
    // shift that Sides makes.
    const double half = in.kind->ws / 2;
    Snap* lh = NewSnap(kPkg, stretch, rs, P(-half, 0, -in.hL), 3 * kPi / 2, &zt::NilSnap,
                       &DravikZname::LeftHeightStretch);
    PutSnapShowSymbol(lh, 1);
    Snap* rh = NewSnap(kPkg, stretch, lh, P(half, 0, -in.hR), 3 * kPi / 2, &zt::NilSnap,
                       &DravikZname::RightHeightStretch);
    PutSnapShowSymbol(rh, 1);
    Snap* stack = NewSnap(kPkg, basic, rh, MakePoint(0, 0), 0, &zt::NilSnap, &DravikZname::InStack);
    PutSnapActive(stack, 0);
    BeginSnapReshape(nullptr);
    ResetProjection();
    return list ? list : left;
}

Attach* TiskelCornerElevationAttaches(Attach* list, const TiskelCornerElevationShape& s)
{
    ResetProjection();
    const Inputs in = Read(s);
    double xl = 0, xr = 0;
    Sides(s.obj, in.kind->s, &xl, &xr);
    const double d = in.d, low = std::fmin(in.hL, in.hR);
    if (list) BeginAttachReshape(list);
    // The line starts 0.127 below the floor so that steps of 0.155 fall on the rungs: 0.127 -
    // 0.155 = -0.028, then -0.183. It ends at the lower gable, since a corner shelf rests on both
    // sides. Changing the rung constants moves the rungs and this line together.
    Attach* first =
        AttachLine(nullptr, &DravikZname::LeftVert, P(0, 0, kRungStep - kFirstRung), P(0, 0, -low),
                   3 * kPi / 2, kRungStep, &DravikSnap::TiskelCornerLineV);
    if (first) PutAttachZGroup(first, &DravikZgroup::vertical);
    Attach* a = first;
    auto point = [&](EnumSym name, PointValue at, double angle, EnumSym type, EnumSym group,
                     bool carry, bool preferred) {
        // The running tail moves on only when an attach was really returned, so one failure does
        // not break the chain for the rows after it.
        Attach* p = AttachPointXY(a, name, at.x, at.y, type);
        if (!p) return;
        a = p;
        // A negative angle means that none is set, as for the two Draw rows. Angle and carry mark
        // are given when the list is first built and left alone on a reshape.
        if (angle >= 0 && !list) AttachAngleXY(p, at.x, at.y, angle, nullptr);
        if (group) PutAttachZGroup(p, group);
        if (carry && !list) PutAttachCarry(p);
        if (preferred) PutAttachActive(p, 1);
    };
    point(&zn::left, P(xl, -d, 0), kPi, nullptr, nullptr, false, false);
    point(&zn::right, P(xr, -d, 0), 0, nullptr, nullptr, false, false);
    // The types are crossed on purpose: this left attach has the type of the right spacing snap
    // and the right attach that of the left one. A left snap can therefore meet a neighbour's
    // right attach but not its left.
    point(&zn::LeftSpacing, P(xl - 0.2, -d, 0), kPi, &DravikSnap::ShelfSide25DR, &zg::Spacing,
          false, true);
    point(&zn::RightSpacing, P(xr + 0.2, -d, 0), 0, &DravikSnap::ShelfSide25DL, &zg::Spacing, false,
          true);
    if (Attach* stack = AttachLine(a, &DravikZname::InStack, P(0, 0, 0), P(0, 0, 0), 0, 0, nullptr))
        a = stack;
    point(&zn::DrawCenter, P(0, 0, 0), -1, &zt::Draw, &zg::DrawCenter, true, false);
    point(&zn::DrawLeft, P(0, 0, 0), -1, &zt::Draw, &zg::DrawLeft, true, false);
    if (list) EndAttachReshape();
    ResetProjection();
    return list ? list : first;
}

int32_t IsTiskelUprightCorner1_25D(const Snapper* obj)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, kNames[0]) : nullptr;
    // Class pointers are compared directly, so a second-kind elevation answers 0 although its
    // class derives from this one. An object without a class also answers 0.
    return klass && reinterpret_cast<ClassRecord*>(ObjClass(obj)) == klass ? 1 : 0;
}

int32_t IsTiskelUprightCorner2_25D(const Snapper* obj)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, kNames[1]) : nullptr;
    return klass && reinterpret_cast<ClassRecord*>(ObjClass(obj)) == klass ? 1 : 0;
}

void InitTiskelUprightCorner125DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "DravikTiskelShelf25DClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, kNames[0], parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape1);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kSlotUpdateActivation, &UpdateActivation);
    SetStdSlot(klass, kSlotUpdateRefLayer2, &UpdateRefLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    // The templates can be made only once the class exists, and they run the same builders with a
    // null object, which fixes the order of snaps and attaches for later reshapes.
    PutTemplates(klass, 0);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutRealProp(klass, &zcs::UpThick, 0.0125);
    PutRealProp(klass, &zcs::DownThick, 0.0125);
}

void InitTiskelUprightCorner225DClass()
{
    // The first kind's elevation class is the parent, so it has to be set up before this. Entry,
    // loading, activation and the 3D position come from it; the reshape and the templates are
    // replaced because they depend on the kind.
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, kNames[0]));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, kNames[1], parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape2);
    PutTemplates(klass, 1);
}
