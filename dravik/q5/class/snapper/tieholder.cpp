// The tie holder of the Sindor line.
#include "dravik/q5/class/snapper/tieholder.h"

#include <cmath>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/select/select.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "std/common/classkit.h"

// Draws, places and numbers a tie rack that can hang left-hand or right-hand. A snap first runs
// the placement check, which picks the hand from the pointer, writes hand, section width and
// line-check distance into the holder's properties, and reshapes it when the hand or the distance
// changes. Reshaping rebuilds graphs, snaps and the tie line from those properties, so the
// properties must be written first. The check then searches for a free place, and the line filter
// used there reads the side just chosen from a file-level variable.
ZR_SOURCE_NAME("dravik/q5/class/snapper/tieholder");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "TieHolder";
constexpr double kPi = 3.141592653589793;
// The tolerance for comparing lengths, so that a depth of 0.52 that went through arithmetic still
// counts as 0.52.
constexpr double kSame = 1e-10;
constexpr double kRod = 0.008;

// The side the latest snap decided, read by the line filter inside the same step.
int32_t gSnapOnRight = 0;

template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
bool OnRight(const Snapper* obj) { return obj && GetPropOrNil(obj, &DravikProp::IsOnRight); }

// w is the length of a peg, d the rod's run through the depth and h its rise. xa is the section's
// width as the placement check stored it, and is used only for the right hand, whose x positions
// are measured back from it.
struct Sizes {
    double w, d, h, xa;
    bool right;
};
Sizes SizesOf(const Snapper* obj)
{
    // Without an object these stand in for the class defaults, so the class's own snaps and tie
    // line can be built before any holder exists. They have to agree with the width, depth and
    // height set in InitTieHolderClass.
    if (!obj) return {0.08, 0.38, 0.27, 0, false};
    return {Real(obj, &zcs::width), Real(obj, &zcs::depth), Real(obj, &zcs::height),
            Real(obj, &DravikProp::XAdjust), OnRight(obj)};
}

rgb FrameRgb(const Snapper* obj)
{
    return DravikGetColorRgb(
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor)));
}

// A filled face of the rod at the offset, its corners given from the path's start: the path
// starts at the first corner and its lines go to the others relative to it, closing the face.
void RodFace(Graph* graph, Point3Value at, std::vector<DravikPoint3> corners, rgb fill)
{
    // At least one corner is needed. The first becomes the start of the path and is subtracted
    // from the others.
    const DravikPoint3 first = corners[0];
    const DravikPoint3 start {at.x + first.x, at.y + first.y, at.z + first.z};
    std::vector<DravikPoint3> rest;
    for (size_t i = 1; i < corners.size(); ++i)
        rest.push_back({corners[i].x - first.x, corners[i].y - first.y, corners[i].z - first.z});
    // Points are relative to the start and not to the previous corner, so the zero point is what
    // closes the face. Corners at y = 0.38 and z = 0.262, with x = 0 and then x = 0.008, give a
    // start at the first and (0.008, 0, 0) as the next point.
    rest.push_back({0, 0, 0});
    DravikAddTracedPath(graph, start, rest.data(), static_cast<int32_t>(rest.size()), fill,
                        kDravikNoOutline);
}

// Peg i (1 to 12) of the rod: its place along the depth and its height.
void PegAt(const Sizes& s, int i, double* y, double* z)
{
    // The depth is cut into 13 parts so that 12 pegs fit between the ends, and dividing by
    // tan(theta) is multiplying by h / d, the slope of the rod. With d = 0.38 and h = 0.27, peg 1
    // lies at y = 0.0252, z = -0.2601 and peg 12 at y = 0.3468, z = -0.0316. The depth must be
    // above 0.
    const double theta = std::atan(s.d / s.h);
    *y = i * s.d / 13 - 0.004;
    *z = -s.h + *y / std::tan(theta) - 0.008;
}

void Reshape(Snapper* obj)
{
    // The graph is built twice because the object takes two separate graphs, not one shared
    // between them. Snaps and attaches are reshaped in their existing lists, so the returned heads
    // are the ones the object already has and can be ignored.
    PutObjGraphs(obj, MakeTieHolderGraph(nullptr, obj), MakeTieHolderGraph(nullptr, obj));
    MakeTieHolderSnaps(obj->snap, obj);
    MakeTieHolderAttaches(obj->attach, obj);
    InvalidateBoundBox(obj);
}

void Enter(Snapper* obj, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // The class carries only a plain box as its picture, so a holder that enters the drawing needs
    // a reshape to get its rod and pegs.
    ReshapeObj(obj);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    // q starts as the point on the line and is moved to the free place, while p stays the raw
    // pointer, which decides the hand and is where a refusal puts the holder.
    PointValue q = placement ? placement->point : p;
    if (!line || !IsAttachLine(line) || !DravikQ5TieHolderPlace(obj, p, line, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // A line was found, so placement cannot be null here.
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

// Lets every item on the tie line be numbered, whatever its class.
int32_t AnyItem(Snapper*) { return 1; }

int32_t StackLayer2(Snapper* obj, int32_t n)
{
    // The holder takes n itself, its parent class continues from n + 1, and the items on the tie
    // line follow from the number the parent returns. Called with 5 and no parent handler, they
    // start from 6.
    PutObjLayer2(obj, n);
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    const int32_t r = parent ? parent(obj, n + 1) : n + 1;
    return DravikQ5NumberLineItems(obj, &zn::down, &AnyItem, OnRight(obj), r);
}

void GetRef3DPos(Snapper* obj, Attach* asking, double* x, double* y, double* z)
{
    if (!x || !y || !z) return;
    if (auto parent =
            Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, asking, x, y, z);
    // The height replaces the z that came from the parent instead of being added to it. It is
    // asked through the object's own slot, so the height of the upright's snap counts.
    if (auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz))
        *z = standOn(obj, MakePoint(0, 0));
    if (OnRight(obj))
        if (Snapper* c = GetSnapNameConnect(obj, &zn::left))
            *x += Real(DravikGetRef0(c), &zcs::width) - 0.032;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    DravikQ5AddArticle(obj, owner, "Sindor TieHolder", list);
}

// The rod and the pegs as square bars, in the holder's frame placed at its 3D position.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const Sizes s = SizesOf(obj);
    // Written as negated comparisons so that a value that is not a number is turned away as well.
    // The height must exceed the rod's thickness, because the rod rises by h - kRod.
    if (!(s.w > 0) || !(s.d > 0) || !(s.h > kRod)) return 0;
    // The position handler can leave its outputs untouched when the holder is not hung, so they
    // need a start value.
    double x = 0, y = 0, z = 0;
    GetRef3DPos(obj, nullptr, &x, &y, &z);
    Snapper* main = DravikGetRef0(GetSnapNameConnect(obj, &zn::left));
    const double rot = main ? GetObjRot(main) : 0;
    std::vector<Q5Block3D> blocks;
    const double rodX = s.right ? s.xa - 0.0105 - kRod : 0.0105;
    // Left hand: rising from the back foot to the front top; right hand: the other way.
    if (s.right)
        blocks.push_back({{rodX, 0, -kRod}, {kRod, 0, 0}, {0, s.d, -(s.h - kRod)}, {0, 0, kRod}});
    else
        blocks.push_back({{rodX, 0, -s.h}, {kRod, 0, 0}, {0, s.d, s.h - kRod}, {0, 0, kRod}});
    for (int i = 1; i <= 12; ++i) {
        double py = 0, pz = 0;
        // The same peg places serve the plan picture and the 3D body, which keeps the two in
        // agreement.
        PegAt(s, i, &py, &pz);
        if (s.right)
            blocks.push_back(
                DravikQ5AxisBlock(s.xa - 0.0105 - s.w, s.d - py - kRod, pz, s.w, kRod, kRod));
        else
            blocks.push_back(DravikQ5AxisBlock(0.0105, py, pz, s.w, kRod, kRod));
    }
    const char* finish = "Chrome";
    return DravikQ5Body3D({{blocks, finish}}, {x, y, z}, rot);
}

}  // namespace

int32_t IsTieHolder(Snapper* obj) { return DravikQ5IsA(obj, kName); }

void DefineTieHolderSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    DefSelectFromOtherPkg(toolboxPkg, kPkg, kName, 4, antiAlias, forceFrame,
                          GetSingleSelectClass());
}

Graph* MakeTieHolderGraph(void*, Snapper* obj)
{
    Graph* graph = NewGraph();
    // Without an object a box of 0.1 in each direction is returned; InitTieHolderClass uses it for
    // the class itself.
    if (!obj) {
        DravikQ5OutlineBox(DravikAddGroup(graph, &gd::None), 0, 0, 0, 0.1, 0.1, 0.1);
        return graph;
    }
    AppendGraph(graph, OnRight(obj) ? MakeTieHolderRightGraph(obj) : MakeTieHolderLeftGraph(obj));
    return graph;
}

Graph* MakeTieHolderLeftGraph(Snapper* obj)
{
    const Sizes s = SizesOf(obj);
    const rgb fill = FrameRgb(obj);
    Graph* graph = NewGraph();
    // Corner heights below count up from the rod's foot at -h, so a corner at s.h ends at z = 0.
    // For h = 0.27 the lower edge at full depth is at -0.27 + 0.262 = -0.008.
    const Point3Value at {0.0105, 0, -s.h};
    // Three faces are drawn: the underside, the side at the rod's own x = 0 and the end at full
    // depth. The pegs are added after them.
    RodFace(graph, at, {{0, 0, 0}, {kRod, 0, 0}, {kRod, s.d, s.h - kRod}, {0, s.d, s.h - kRod}},
            fill);
    RodFace(graph, at, {{0, 0, 0}, {0, s.d, s.h - kRod}, {0, s.d, s.h}, {0, 0, kRod}}, fill);
    RodFace(graph, at,
            {{0, s.d, s.h - kRod}, {kRod, s.d, s.h - kRod}, {kRod, s.d, s.h}, {0, s.d, s.h}}, fill);
    for (int i = 1; i <= 12; ++i) {
        double y = 0, z = 0;
        PegAt(s, i, &y, &z);
        DravikAddBox(DravikAddGroup(graph, &gd::None), 0.0105, y, z, s.w, kRod, kRod, fill,
                     kDravikNoOutline);
    }
    return graph;
}

Graph* MakeTieHolderRightGraph(Snapper* obj)
{
    const Sizes s = SizesOf(obj);
    const rgb fill = FrameRgb(obj);
    Graph* graph = NewGraph();
    // Right-hand pegs are mirrored through the depth but keep their heights. Counting down still
    // adds them in order of growing y, as on the left: for a depth of 0.38, peg 12 comes first at
    // 0.0252 and peg 1 last at 0.3468.
    for (int i = 12; i >= 1; --i) {
        double y = 0, z = 0;
        PegAt(s, i, &y, &z);
        DravikAddBox(DravikAddGroup(graph, &gd::None), s.xa - 0.0105 - s.w, s.d - y - kRod, z, s.w,
                     kRod, kRod, fill, kDravikNoOutline);
    }
    // The rod is added after the pegs here and slopes the other way, from z = 0 at y = 0 down to
    // the foot at full depth. Its top is drawn in place of the underside.
    const Point3Value at {s.xa - 0.0105 - kRod, 0, -s.h};
    RodFace(graph, at, {{0, s.d, kRod}, {kRod, s.d, kRod}, {kRod, 0, s.h}, {0, 0, s.h}}, fill);
    RodFace(graph, at, {{0, s.d, 0}, {0, s.d, kRod}, {0, 0, s.h}, {0, 0, s.h - kRod}}, fill);
    RodFace(graph, at, {{0, s.d, 0}, {kRod, s.d, 0}, {kRod, s.d, kRod}, {0, s.d, kRod}}, fill);
    return graph;
}

Snap* MakeTieHolderSnaps(Snap* list, Snapper* obj)
{
    const Sizes s = SizesOf(obj);
    // Read anew at each build, because the placement check changes the distance with the section's
    // depth.
    const double diff = DravikQ5VertAccSnapDiff(obj);
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    // In both hands the snap lies at the rod's end at full depth. That end is the top on the left,
    // so z is 0, and the foot on the right, so z is -h.
    Snap* left = DravikQ5LeftLineSnap(0, s.right ? DravikQ5Projected(s.xa, s.d, -s.h)
                                                 : DravikQ5Projected(0, s.d, 0));
    AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    DravikQ5LineCheckSnaps(left, diff, 0, 0);
    DravikQ5RestProjection();
    return list ? list : left;
}

Attach* MakeTieHolderAttaches(Attach* list, Snapper* obj)
{
    const Sizes s = SizesOf(obj);
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    Attach* down = nullptr;
    if (s.right) {
        // The tie line runs along the slope past the middle of the pegs. With w = 0.08 it lies at
        // x = 0.061 on the left, and on the right, in a section 0.8 wide, at 0.739. Its ends swap
        // heights with the hand, as the rod's do.
        const double xr = s.xa - s.w / 2 - 0.021;
        down = AttachLine(nullptr, &zn::down, DravikQ5Projected(xr, s.d, -s.h),
                          DravikQ5Projected(xr, 0, 0), kPi / 2, 0.01, &DravikSnap::TieHolder);
    } else {
        const double xa = s.w / 2 + 0.021;
        down = AttachLine(nullptr, &zn::down, DravikQ5Projected(xa, 0, -s.h),
                          DravikQ5Projected(xa, s.d, 0), kPi / 2, 0.01, &DravikSnap::TieHolder);
    }
    // Closes the reshape opened above; a fresh build opened none.
    if (list) EndAttachReshape();
    return list ? list : down;
}

int32_t TieHolderLineFilter(Snapper* obj)
{
    if (!DravikQ5IsVerticalAcc(obj)) return 0;
    // A holder of the other hand does not block, so two can share a height on one line, one to
    // each side. The side must have been stored by the placement check before the search calls
    // this filter.
    if (IsTieHolder(obj)) return (OnRight(obj) ? 1 : 0) == gSnapOnRight ? 1 : 0;
    return 1;
}

int32_t DravikQ5TieHolderPlace(Snapper* holder, PointValue p, Attach* line, PointValue* q)
{
    Snapper* section = line ? DravikGetRef0(line->obj) : nullptr;
    if (!holder || !section || !q) return 0;
    // Each end on a wall refuses its own line only, the right end as the left one.
    if (DravikQ5IsWallRefused(section, line, 0)) return 0;
    const LineValue at = GetAttachLineGlobal(line);
    // The right hand starts one holder width past the line. With the line at x = 1.00 and a width
    // of 0.08, a pointer at 1.05 gives left and one at 1.10 gives right.
    const int32_t right = p.x - (at.p1.x + Real(holder, &zcs::width)) >= kSame ? 1 : 0;
    gSnapOnRight = right;
    // Stored before the reshape below, since right-hand graphs, snaps and the tie line are all
    // measured from it.
    if (right) PutRealProp(holder, &DravikProp::XAdjust, Real(section, &zcs::width));
    // Reshaping only on a change of hand spares the work at every pointer move. The new hand stays
    // with the holder even if a later check refuses the place.
    if ((OnRight(holder) ? 1 : 0) != right) {
        PutProp(holder, &DravikProp::IsOnRight, right);
        if (IsAnimating(holder)) AnimatePos(holder, p);
        ReshapeObj(holder);
    }
    // The line-check distance is 0.2205, except in a section 0.52 deep, where it is 0.1405 and the
    // two outer lines take no holder.
    double diff = 0.2205;
    if (Same(Real(section, &zcs::depth), 0.52)) {
        diff = 0.1405;
        if (DravikQ5IsLine(line, &DravikZname::LeftVert) ||
            DravikQ5IsLine(line, &DravikZname::RightVert))
            return 0;
    }
    // The property is written and the holder reshaped only when the distance differs, so that its
    // check snaps are rebuilt before the search for room.
    if (!Same(Real(holder, &DravikQ5Prop::VertAccSnapDiff), diff)) {
        PutRealProp(holder, &DravikQ5Prop::VertAccSnapDiff, diff);
        DravikQ5ReshapeDragged(holder);
    }
    // No position test is given, so only the items the filter accepts limit the search.
    return DravikQ5FreePlaceOnLine(holder, line, &TieHolderLineFilter, nullptr, q);
}

void InitTieHolderClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, kPkg, "VerticalAcc", true);
    // Without a class there is nothing to fill, and the holder is simply not defined.
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxShape, &TrouserHolderToolboxShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These three defaults are repeated in SizesOf for a null object. Change both together, or the
    // class's snaps and tie line no longer fit its sizes.
    PutRealProp(klass, &zcs::width, 0.08);
    PutRealProp(klass, &zcs::depth, 0.38);
    PutRealProp(klass, &zcs::height, 0.27);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    // Deleted only after the property call has read it.
    DravikDeleteColor(&chrome);
    PutRealProp(klass, &zcs::UpThick, 0.27);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &DravikProp::IsOnRight, 0);
    PutRealProp(klass, &DravikProp::XAdjust, 0.0);
    PutClassGraphs(klass, MakeTieHolderGraph(nullptr, nullptr),
                   MakeTieHolderGraph(nullptr, nullptr));
    // Built with a null object, so they take the default sizes and the left hand.
    PutClassSnaps(klass, MakeTieHolderSnaps(nullptr, nullptr), 0.9,
                  MakeTieHolderAttaches(nullptr, nullptr));
}
