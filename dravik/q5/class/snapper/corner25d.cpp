// The series' 2.5D corners. Every builder makes the same nodes, snaps and attaches in the same
// order on every path, so that a reshape updates the corner's own lists in place.
#include "dravik/q5/class/snapper/corner25d.h"

#include <cmath>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/gables.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/corner25dpic.h"
#include "dravik/q5/shared25d.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/geom.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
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
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws the two corner kinds of the series in 2.5D and gives them their snaps and attaches.
// Reshape reads the common gables of the plan corner, packs them with the corner and its label
// into one shape record and hands that to the graph, snap and attach builders in turn, before the
// corner goes back into the grid. The second kind derives from the first and takes its measures
// from the other row of kKinds. The projection's offset and rotation are shared state, so the
// builders set them back to zero when done.
ZR_SOURCE_NAME("dravik/q5/corner25d");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kBase[] = "DravikQ5Shelf25DClass";
constexpr const char kCorner1[] = "Q5ShelfCorner1_25D";
constexpr const char kCorner2[] = "Q5ShelfCorner2_25D";
constexpr double kPi = 3.141592653589793;
constexpr double kEps = 1e-10;
constexpr double kLegDepth = 0.383;
// A 0.383 leg drawn at 45 degrees.
constexpr double kLegStep = 0.2708218971944477;
constexpr double kT = 0.021;
constexpr int32_t kNoColour = 30;
constexpr int32_t kSlotAlignText = 98;
// The tool-tip slots are called with a buffer of at least the tool tip's text size; the gable's
// text is written within this.
constexpr int32_t kToolTipSize = 256;

// In each row the third number is the second divided by the square root of two: 0.0425 gives
// 0.03005 and 0.22506 gives 0.15914. WandDeco repeats both results as literals, so a change here
// has to be made there too.
const Q5Corner25DKind kKinds[2] = {
    {0.60318, 0.0425, 0.03005203820042827, 0.56227},
    {0.86126, 0.22506, 0.22506 / 1.4142135623730951, 0.89288},
};

// One reshape at a time per kind; the count is given back also when a reshape ends by an error.
int32_t gReshaping[2] = {0, 0};
// Counts up for as long as it lives. It cannot be copied, because a copy would count down a second
// time and let a nested reshape through.
struct Nesting {
    int32_t& count;
    explicit Nesting(int32_t& c) : count(c) { ++count; }
    ~Nesting() { --count; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
};

template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, kBase, slot); }

PointValue Project(double x, double y, double z) { return DravikProjectPoint(x, y, z); }

// The projection context is shared by all drawing code here. An offset or turn left in it would
// shift whatever is projected next.
void ResetProjection()
{
    ProjectionContext* c = GetProjectionContext();
    SetProjectionOffset(c, 0, 0, 0);
    SetProjectionRotation(c, 0, 0, 0);
}

// Gives the plan corner only while it is fully alive; callers treat null as a corner without
// walls, colours or decorations.
Snapper* Ref0(const Snapper* corner)
{
    Snapper* r = corner ? DravikGetRef0(corner) : nullptr;
    return r && IsFullyAlive(r) ? r : nullptr;
}

rgb ColourOf(const Snapper* obj, EnumSym prop)
{
    return DravikGetColorRgb(static_cast<const DravikColor*>(GetObjPropOrNil(obj, prop)));
}

// What the builders read of the corner and its plan corner.
struct Inputs {
    const Q5Corner25DKind* kind;
    Snapper* ref0 = nullptr;
    double hL = 0, hR = 0, dL = 0, dR = 0;
    int32_t ownL = 0, ownR = 0, wallL = 0, wallR = 0, typeL = 0, typeR = 0;
    bool full = false;  // the corner and both records are given
};

// Whatever is not given stays 0, so the builders need no null tests for the numbers. Wall sides
// and upright types need a living plan corner as well. The kind is set in every case, because the
// prototype is built without a corner.
Inputs Read(const Q5Corner25DShape& s)
{
    Inputs in;
    in.kind = &Q5Corner25DKindOf(s.second);
    in.ref0 = Ref0(s.corner);
    if (s.left) in.hL = s.left->height, in.dL = s.left->depth, in.ownL = s.left->own;
    if (s.right) in.hR = s.right->height, in.dR = s.right->depth, in.ownR = s.right->own;
    in.full = s.corner && s.left && s.right;
    if (in.ref0) {
        DravikQ5GetWandSides(in.ref0, in.ownL, in.ownR, &in.wallL, &in.wallR);
        DravikQ5GetUprightTypes(in.ref0, in.ownL, in.ownR, &in.typeL, &in.typeR);
    }
    return in;
}

// An outlined face of the second graph: line type 4, no fill.
void Outline(Graph* parent, double x, double y, double z, double a, double b, double c, double w,
             double d)
{
    DravikAddTurnedOutline(parent, x, y, z, a, b, c, w, d, 4);
}

// A face of the top decorations traced through its four frame corners, turned by r.
void Traced(Graph* parent, DravikPoint3 origin, double r, const DravikPoint3 (&k)[4], rgb fill,
            int32_t lineType, int32_t lineColour)
{
    ProjectionContext* context = GetProjectionContext();
    SetProjectionOffset(context, origin.x, origin.y, origin.z);
    SetProjectionRotation(context, 0, 0, r);
    PointValue at {0, 0};
    ProjectPoint(&at, 0, 0, 0, context);
    Graph* path = AddGPath(parent, at.x, at.y, 1, &gd::None);
    SetGraphLineType(path, lineType);
    SetGraphFillColor(path, fill);
    if (lineColour != kDravikNoOutline) SetGraphLineColorIndex(path, lineColour);
    // The offset has gone into the path's own origin already, so it is cleared before the corners
    // are projected; otherwise it would count twice. The rotation has to stay until the path is
    // closed.
    SetProjectionOffset(context, 0, 0, 0);
    for (int32_t i = 0; i < 4; ++i) {
        PointValue p {0, 0};
        ProjectPoint(&p, k[i].x, k[i].y, k[i].z, context);
        if (i == 0)
            GPathMoveToXY(path, p.x, p.y);
        else
            GPathLineToXY(path, p.x, p.y);
    }
    EndGPath(path, 0);
    ResetProjection();
}

struct DecoLook {
    double h;
    int32_t lineType;
    rgb fill;
};
DecoLook LookOf(const GableInfo* gable, Snapper* deco)
{
    return {gable ? gable->height : 0, Q5LineType(gable && gable->own),
            ColourOf(deco, &DravikProp::DravikColor)};
}

// The decoration over a wall-hung end, built for one side and mirrored through sigma and r. For c
// 0.0425 the left base lies at x -0.03005 and y -(0.2708 + 0.021) = -0.2918. The value of c also
// decides between the two offsets, so any c other than 0.0425 gets the second kind's.
Graph* WandDeco(const GableInfo* gable, Snapper* deco, double c, int32_t left)
{
    Graph* g = NewGraph();
    const DecoLook look = LookOf(gable, deco);
    const double sigma = left ? -1 : 1, r = (left ? -45.0 : 45.0) * kPi / 180;
    const double k = std::fabs(c - 0.0425) < kEps ? 0.03005203820042827 : 0.15914145217384437;
    const PointValue base = MakePoint(sigma * k, -(kLegStep + kT));
    const PointValue A = GetPolarPoint(base, -r, -0.03);
    // B lies 0.074 - 0.021 + 0.007 = 0.06 beyond A, the length of the long faces. As A is 0.03
    // before the base point, the piece is centred on it.
    const PointValue B = GetPolarPoint(A, -r, 0.074 - kT + 0.007);
    const PointValue E = GetPolarPoint(A, kPi / 2 - r, kT);
    const double z = -look.h - kT;
    struct Face {
        PointValue at;
        double a, b, w, d;
    } const faces[] = {
        {B, 0, -kPi / 2, kT, kT},
        {A, 0, -kPi / 2, kT, kT},
        {E, kPi / 2, 0, 0.06, kT},
        {A, 0, 0, 0.06, kT},
    };
    for (const Face& f : faces)
        DravikAddTurnedFace(g, f.at.x, f.at.y, z, f.a, f.b, r, f.w, f.d, look.fill, look.lineType,
                            kDravikNoOutline);
    return g;
}

// The vertical line of the neighbour's reference facing that end: its holders also show at the
// corner's leg, moved by the leg's foot.
void AppendHolders(Graph* g, Snapper* corner, const Inputs& in, double d2)
{
    for (int32_t left : {1, 0}) {
        const double p = left ? -in.kind->p : in.kind->p;
        Q5Shelf25DAppendFacingHolders(g, corner, left, left ? in.ownL : in.ownR, Project(p, -d2, 0),
                                      1);
    }
}

// ---- Slots ----

void Reshape(Snapper* corner, int32_t second)
{
    if (!corner) return;
    Snapper* ref0 = DravikGetRef0(corner);
    // The count belongs to the kind, not to the corner: while one corner reshapes, a call for
    // another corner of the same kind returns here with nothing done.
    if (gReshaping[second] >= 1) return;
    Nesting nesting(gReshaping[second]);
    FlushGridObj(corner);
    GableInfo left {}, right {};
    // Without a living plan corner the records stay out of the shape, and the pictures shrink to
    // size 0 instead of being left out. The two records live on this stack frame, so the builders
    // may only read them during the call.
    const bool alive = ref0 && IsFullyAlive(ref0);
    if (alive) DravikGetCommonGables(ref0, 0, &left, &right);
    const int32_t number = HasProp(corner, &zp::ref)
                               ? GetRefId(corner)
                               : static_cast<int32_t>(GetPropOrNil(corner, &zp::rid));
    char label[200] = "";
    mSafeSPrintf(label, "%s%d", GetRs(kPkg, "Q5RefText"), number);
    const Q5Corner25DShape s {corner, second, label, alive ? &left : nullptr,
                              alive ? &right : nullptr};
    Graph* graph2 = Q5ShelfCorner25DSecondGraph(s);
    Graph* graph = Q5ShelfCorner25DGraph(s);
    PutObjGraphs(corner, graph, graph2);
    // The corner's present lists are handed in, so the builders update them in place, and what is
    // connected to a snap or attach keeps its partner.
    Q5ShelfCorner25DSnaps(GetObjSnaps(corner), s);
    Q5ShelfCorner25DAttaches(GetObjAttaches(corner), s);
    InvalidateBoundBox(corner);
    if (auto align = ObjSlot<void (*)(Snapper*)>(corner, kSlotAlignText)) align(corner);
    // The box is dropped once more after the align slot has run, so that the grid files the corner
    // by its final extent.
    InvalidateBoundBox(corner);
    PutInGrid(corner);
    if (auto layer = ObjSlot<void (*)(Snapper*)>(corner, kSlotUpdateRefLayer2)) layer(corner);
}
void Reshape1(Snapper* corner) { Reshape(corner, 0); }
void Reshape2(Snapper* corner) { Reshape(corner, 1); }

void Drop(Snapper* corner, PointValue at)
{
    auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdDrop);
    if (parent) parent(corner, at);
    if (Snapper* ref0 = Ref0(corner)) {
        GableInfo gl {}, gr {};
        DravikGetCommonGables(ref0, 0, &gl, &gr);
        // Each wall-hung end gets its own line block. The sides are worked out anew from the
        // common gables, because they can differ from one drop to the next.
        int32_t wallL = 0, wallR = 0;
        DravikQ5GetWandSides(ref0, gl.own, gr.own, &wallL, &wallR);
        if (wallL) Q5ShelfCorner25DAddWandLineBlock(corner, 1);
        if (wallR) Q5ShelfCorner25DAddWandLineBlock(corner, 0);
    }
    if (parent) parent(corner, at);
}

void ToolTip(Snapper* corner, PointValue p, char* text)
{
    if (!corner || !text) return;
    const PointValue o = corner->p;
    const PointValue c = AddPoint(o, Project(0, -kLegStep, 0));
    // Text is written only for a pointer whose y is under the corner's own; elsewhere the buffer
    // stays as it came. The side is judged against c, one leg step of 0.2708 in front of the
    // corner, and a pointer exactly on its x counts as right.
    if (p.y >= o.y || std::fabs(p.y - o.y) < kEps) return;
    const int32_t left = p.x < c.x && std::fabs(p.x - c.x) >= kEps ? 1 : 0;
    DravikQ5GetGableText(corner, text, kToolTipSize, left);
}

void UpdateActivation(Snapper* corner)
{
    if (auto activate = Parent<void (*)(Snapper*)>(kSlotActivateObj)) activate(corner);
    // This has to follow the parent's activation, which could switch the side snaps and attaches
    // on again. The spacing ones are left as the parent set them.
    for (EnumSym name : {&zn::left, &zn::right}) {
        if (FindSnap(corner, name)) PutActivateAndShowSnap(corner, name, 0);
        if (Attach* a = FindAttach(corner, name)) PutAttachActive(a, 0);
    }
}

void GetRef3DPos(Snapper* corner, Attach* attach, double* x, double* y, double* z)
{
    // Half the section's depth, so 0.383 gives y -0.1915; LeftVert2 has a fixed offset instead.
    // Any of the three results may be null, and so may the attach.
    const double depth = DravikGetRef0Depth(corner);
    if (x) *x = 0;
    if (y) *y = attach && GetAttachName(attach) == &DravikZname::LeftVert2 ? -0.0795 : -depth / 2;
    if (z) *z = 0;
}

SnapperClass* Define(const char* name, const char* parentName, int32_t second)
{
    // The parent is looked up by name, so it must be registered earlier; otherwise no class is
    // made and the caller gives up.
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, parentName));
    if (!parent) return nullptr;
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, second ? &Reshape2 : &Reshape1);
    return klass;
}

// Runs the same builders with no corner and no gables. Heights and depths are then 0, the floor
// band, decorations and label are left out, and the null lists make the builders create new snaps
// and attaches rather than update existing ones.
void PutPrototype(SnapperClass* klass, int32_t second)
{
    const Q5Corner25DShape t {nullptr, second, "", nullptr, nullptr};
    PutClassGraphs(klass, Q5ShelfCorner25DGraph(t), Q5ShelfCorner25DSecondGraph(t));
    Snap* snaps = Q5ShelfCorner25DSnaps(nullptr, t);
    PutClassSnaps(klass, snaps, 0.5, Q5ShelfCorner25DAttaches(nullptr, t));
}

}  // namespace

const Q5Corner25DKind& Q5Corner25DKindOf(int32_t second) { return kKinds[second ? 1 : 0]; }

int32_t Q5ShelfCorner25DReshapeDepth(int32_t second) { return gReshaping[second ? 1 : 0]; }

// ---- Pictures ----

Graph* Q5ShelfCorner25DGraph(const Q5Corner25DShape& s)
{
    Graph* g = NewGraph();
    const Inputs in = Read(s);
    // The legs are drawn 0.383 deep whatever the section's depth is, which puts their feet 0.383 /
    // 1.4142 = 0.2708 in front of the corner. The second graph uses the real depths instead.
    const double D = in.full ? kLegDepth : 0, d2 = D / std::sqrt(2.0);
    const double hL = in.full ? in.hL : 0, hR = in.full ? in.hR : 0;
    const rgb fill =
        in.full && in.ref0 ? ColourOf(in.ref0, &DravikProp::FrameColor) : GetIndexColor(kNoColour);
    const double p = in.kind->p;
    for (int32_t left : {1, 0}) {
        const double x = left ? -p : p, h = left ? hL : hR;
        const int32_t own = left ? in.ownL : in.ownR;
        if (left ? in.wallL : in.wallR) {
            Graph* sub = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
            AppendGraph(sub, Q5Shelf25DCornerWandGraph(x, -d2, h, left, fill, own));
        } else {
            AppendGraph(g, Q5Shelf25DCornerGableGraph(x, -d2, D, h, left, fill, own,
                                                      left ? in.typeL : in.typeR));
        }
    }
    if (s.corner && IsFullyAlive(s.corner)) AppendHolders(g, s.corner, in, d2);
    if (s.corner) {
        // The group is added even when neither end has a decoration, so its place among the nodes
        // stays the same when one is put on or taken off.
        Graph* deco = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::TopDeco);
        if (Snapper* t = in.ref0 ? DravikQ5FindTopdecoAt(in.ref0, 0) : nullptr)
            AppendGraph(deco, in.wallR
                                  ? Q5ShelfCorner25DTopDecoRightWand(s.right, t, in.kind->c)
                                  : Q5ShelfCorner25DTopDecoRight(s.right, t, in.kind->width, D));
        if (Snapper* t = in.ref0 ? DravikQ5FindTopdecoAt(in.ref0, 1) : nullptr)
            AppendGraph(deco, in.wallL ? Q5ShelfCorner25DTopDecoLeftWand(s.left, t, in.kind->c)
                                       : Q5ShelfCorner25DTopDecoLeft(s.left, t, in.kind->width, D));
        AppendGraph(g, Q5Shelf25DRefLabelGraph(s.label ? s.label : "", 0, 0, 0.13));
    }
    ResetProjection();
    return g;
}

Graph* Q5ShelfCorner25DSecondGraph(const Q5Corner25DShape& s)
{
    Graph* g = NewGraph();
    const Inputs in = Read(s);
    const bool full = in.full;
    // Unless the corner and both gable records are given, every measure is 0 and both ends count
    // as not wall-hung.
    const double wb = full ? in.kind->baseWidth : 0;
    const double hL = full ? in.hL : 0, hR = full ? in.hR : 0;
    const double DL = full ? in.dL : 0, DR = full ? in.dR : 0;
    const int32_t wallL = full ? in.wallL : 0, wallR = full ? in.wallR : 0;
    const bool second = s.second != 0;
    if (s.corner) {
        Graph* band = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
        Outline(band, -wb / 2, 0, 0, 0, 0, 0, wb, 0);
        Outline(band, -wb / 2, 0, 0, kPi / 2, 0, 0, wb, 0.15);
        Outline(band, -wb / 2, 0, 0, 0, -kPi / 2, 0, 0.15, 0);
    }
    const double t = kT;
    // The foot of a leg, d away from where the leg starts. The left leg starts at -wb/2 and runs
    // at -45 degrees, the right one at wb/2 and runs at 225, so the feet come close to the middle:
    // for the first kind at depth 0.383 the left foot is at x -0.2811 + 0.2708 = -0.0103.
    auto at = [](double d, double angle) {
        return Project(d * std::cos(angle), d * std::sin(angle), 0);
    };
    // A wall end's face in a sub-graph of its own at the plan point.
    auto wallFace = [&](PointValue where, double x, double z, double r, double h) {
        Graph* sub = AddSubGraphScaled(g, where.x, where.y, 0, 1, &gd::None);
        Outline(sub, x, 0, z, kPi / 2, 0, r, 0.06, h);
    };
    if (wallL) {
        const PointValue P1 = at(DL, -kPi / 4), P2 = at(DL - t, -kPi / 4);
        if (!second) {
            for (PointValue P : {P1, P2}) wallFace(P, -wb / 2 + 0.002, -hL, -5 * kPi / 4, hL);
        } else {
            wallFace(MakePoint(P1.x, P1.y - t), -wb / 2 - 0.03 + 0.006, -hL + 0.002, -kPi / 4, hL);
            wallFace(P1, -wb / 2 - 0.03 - 0.002, -hL - 0.0125, -kPi / 4, hL);
        }
    } else {
        // A standing gable is two outlines 1.5 * 0.021 = 0.0315 apart along x, slightly more than
        // the 0.0297 a board of 0.021 covers there at 45 degrees. The first kind puts the second
        // outline outside the base width, at -0.3126 and -0.2811; the second kind puts it inside,
        // at -0.4464 and -0.4149.
        const double x1 = second ? -wb / 2 : -wb / 2 - 1.5 * t;
        const double x2 = second ? -wb / 2 + 1.5 * t : -wb / 2;
        for (double x : {x1, x2}) Outline(g, x, 0, -hL, kPi / 2, 0, kPi / 4, DL, hL);
    }
    if (wallR) {
        const PointValue Q1 = at(DR, 5 * kPi / 4), Q2 = at(DR - t, 5 * kPi / 4);
        if (!second) {
            for (PointValue Q : {Q1, Q2}) wallFace(Q, wb / 2 - 0.002, -hR, kPi / 4, hR);
        } else {
            wallFace(MakePoint(Q1.x - 0.008, Q1.y), wb / 2 - 0.03, -hR, kPi / 4, hR);
            wallFace(MakePoint(Q1.x + 0.014, Q1.y + 0.007), wb / 2 - 0.03, -hR, kPi / 4, hR);
        }
    } else {
        const double x1 = second ? wb / 2 : wb / 2 + 1.5 * t;
        const double x2 = second ? wb / 2 - 1.5 * t : wb / 2;
        for (double x : {x1, x2}) Outline(g, x, 0, -hR, kPi / 2, 0, -5 * kPi / 4, DR, hR);
    }
    ResetProjection();
    return Q5Shelf25DPickable(g);
}

// Three faces of a strip, its corners given before the turn by 45 degrees. The strip reaches half
// a board past the gable at both ends: with d 0.383 it runs from y 0.0105 to -0.3935, a length of
// 0.404. The edges take a contrast colour so that they show against the fill.
Graph* Q5ShelfCorner25DTopDecoRight(const GableInfo* gable, Snapper* deco, double w, double d)
{
    Graph* g = NewGraph();
    const DecoLook look = LookOf(gable, deco);
    const double t = kT, h = look.h;
    const int32_t line = GetContrastColorIndex(look.fill);
    const DravikPoint3 o {w / 2 - t / 2, 0, -h - t / 2};
    const DravikPoint3 side[4] = {
        {0, t / 2, 0}, {0, -d - t / 2, 0}, {0, -d - t / 2, t}, {0, t / 2, t}};
    const DravikPoint3 front[4] = {
        {0, t / 2, 0}, {1.5 * t, t / 2, 0}, {1.5 * t, t / 2, t}, {0, t / 2, t}};
    const DravikPoint3 top[4] = {
        {1.5 * t, t / 2, 0}, {1.5 * t, -d - t / 2, 0}, {0, -d - t / 2, 0}, {0, t / 2, 0}};
    for (const auto* k : {&side, &front, &top})
        Traced(g, o, kPi / 4, *k, look.fill, look.lineType, line);
    return g;
}

Graph* Q5ShelfCorner25DTopDecoLeft(const GableInfo* gable, Snapper* deco, double w, double d)
{
    Graph* g = NewGraph();
    const DecoLook look = LookOf(gable, deco);
    const double t = kT, h = look.h;
    const int32_t line = GetContrastColorIndex(look.fill);
    // The side and front faces carry their height in their corners, while the top face has its
    // corners at z 0 and so needs an origin one board higher. For a gable of 2.0 both ways end at
    // z -2.021, and the faces meet.
    const DravikPoint3 o {-w / 2 + t / 2, 0, -h}, o3 {-w / 2 + t / 2, 0, -h - t};
    const DravikPoint3 side[4] = {
        {0, t / 2, -t}, {0, -d - t / 2, -t}, {0, -d - t / 2, 0}, {0, t / 2, 0}};
    const DravikPoint3 front[4] = {{0, t / 2, -t}, {-t, t / 2, -t}, {-t, t / 2, 0}, {0, t / 2, 0}};
    const DravikPoint3 top[4] = {
        {0, t / 2, 0}, {0, -d - t / 2, 0}, {-t, -d - t / 2, 0}, {-t, t / 2, 0}};
    Traced(g, o, -kPi / 4, side, look.fill, look.lineType, line);
    Traced(g, o, -kPi / 4, front, look.fill, look.lineType, line);
    Traced(g, o3, -kPi / 4, top, look.fill, look.lineType, line);
    return g;
}

Graph* Q5ShelfCorner25DTopDecoRightWand(const GableInfo* gable, Snapper* deco, double c)
{
    return WandDeco(gable, deco, c, 0);
}

Graph* Q5ShelfCorner25DTopDecoLeftWand(const GableInfo* gable, Snapper* deco, double c)
{
    return WandDeco(gable, deco, c, 1);
}

// ---- Snaps and attaches ----

namespace {

struct Ends {
    double W, c, D, hL, hR, xL, xR;
};
// An end without a common gable lies half a board further out: the first kind's right end is at
// 0.60318 / 2 = 0.30159, and at 0.31209 without one. Without a corner the depth stays 0 and the
// ends are not moved.
Ends EndsOf(const Q5Corner25DShape& s)
{
    const Q5Corner25DKind& k = Q5Corner25DKindOf(s.second);
    Ends e {k.width,      k.c,        0, s.left ? s.left->height : 0, s.right ? s.right->height : 0,
            -k.width / 2, k.width / 2};
    if (s.corner) {
        e.D = DravikGetRef0Depth(s.corner);
        if (!GetPropOrNil(s.corner, &DravikProp::CommonGableL)) e.xL -= 0.0105;
        if (!GetPropOrNil(s.corner, &DravikProp::CommonGableR)) e.xR += 0.0105;
    }
    return e;
}

}  // namespace

// Each snap is linked behind the one before, and the first is returned as the head of the chain.
// With a list given, the calls refill that list in order, so a snap added, dropped or moved here
// would shift the identity of those after it.
Snap* Q5ShelfCorner25DSnaps(Snap* list, const Q5Corner25DShape& s)
{
    const Ends e = EndsOf(s);
    auto* basic = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    if (!basic) basic = GetBasicSnapClass();
    if (list) BeginSnapReshape(list);
    ResetProjection();
    Snap* left =
        NewSnap(kPkg, basic, nullptr, Project(e.xL, -e.D, 0), kPi, &zt::NilSnap, &zn::left);
    PutSnapActive(left, 0);
    PutSnapNoStationary(left, 1);
    Snap* right = NewSnap(kPkg, basic, left, Project(e.xR, -e.D, 0), 0, &zt::NilSnap, &zn::right);
    PutSnapActive(right, 0);
    PutSnapNoStationary(right, 1);
    // The spacing snaps stand 0.2 outside the ends, so a neighbour is caught at a distance. Unlike
    // left and right above, they are not switched off.
    Snap* ls = NewSnap(kPkg, basic, right, Project(e.xL - 0.2, -e.D, 0), kPi,
                       &DravikSnap::ShelfSide25DL, &zn::LeftSpacing);
    PutSnapZGroup(ls, &zg::Spacing);
    PutSnapShowSymbol(ls, 1);
    Snap* rs = NewSnap(kPkg, basic, ls, Project(e.xR + 0.2, -e.D, 0), 0, &DravikSnap::ShelfSide25DR,
                       &zn::RightSpacing);
    PutSnapZGroup(rs, &zg::Spacing);
    PutSnapShowSymbol(rs, 1);
    ResetProjection();
    auto* stretch = static_cast<SnapClass*>(LookupClass(kPkg, "DravikGableHeight2StretchClass"));
    // With the stretch class missing the two height snaps are still made, as plain ones, which
    // keeps the number and order of snaps unchanged.
    if (!stretch) stretch = basic;
    ResetProjection();
    Snap* lh = NewSnap(kPkg, stretch, rs, Project(-e.W / 2, 0, -e.hL), 3 * kPi / 2, &zt::NilSnap,
                       &DravikZname::LeftHeightStretch);
    PutSnapShowSymbol(lh, 1);
    Snap* rh = NewSnap(kPkg, stretch, lh, Project(e.W / 2, 0, -e.hR), 3 * kPi / 2, &zt::NilSnap,
                       &DravikZname::RightHeightStretch);
    PutSnapShowSymbol(rh, 1);
    ResetProjection();
    Snap* stack = NewSnapXY(kPkg, basic, rh, 0, 0, 0, &zt::NilSnap, &DravikZname::InStack);
    PutSnapActive(stack, 0);
    return left;
}

Attach* Q5ShelfCorner25DAttaches(Attach* list, const Q5Corner25DShape& s)
{
    if (list) BeginAttachReshape(list);
    int32_t wallL = 0, wallR = 0;
    if (Snapper* ref0 = Ref0(s.corner))
        DravikQ5GetWandSides(ref0, s.left && s.left->own, s.right && s.right->own, &wallL, &wallR);
    const Ends e = EndsOf(s);
    // Only two wall-hung ends together halve the step of the vertical lines, from 0.183 to 0.0915.
    const double step = wallL && wallR ? 0.0915 : 0.183;
    const double p = e.c / std::sqrt(2.0), d2 = e.D / std::sqrt(2.0);
    ResetProjection();
    const double down = 3 * kPi / 2;
    // Both vertical lines run through the corner's own point, from z 0.1445 up to the gable's
    // height. Only name, type, group and length tell the left one from the right one.
    auto vertical = [&](Attach* prev, EnumSym name, double h, EnumSym type, EnumSym group) {
        Attach* a =
            AttachLine(prev, name, Project(0, 0, 0.1445), Project(0, 0, -h), down, step, type);
        PutAttachZGroup(a, group);
        return a;
    };
    auto point = [&](Attach* prev, EnumSym name, double x, double y, double angle, EnumSym type,
                     EnumSym group) {
        Attach* a = AttachPoint(prev, name, Project(x, y, 0), type);
        // The angle is set at the projected position, not at the x and y handed in, so the point
        // is read back from the attach first.
        const PointValue pos = GetAttachPointPos(a);
        AttachAngleXY(a, pos.x, pos.y, angle, nullptr);
        if (group) PutAttachZGroup(a, group);
        return a;
    };
    Attach* first = vertical(nullptr, &DravikZname::LeftVert, e.hL, &DravikSnap::Q5CornerLineV,
                             &DravikZgroup::vertical);
    Attach* at = point(first, &zn::left, e.xL, -e.D, kPi, nullptr, nullptr);
    at = point(at, &zn::right, e.xR, -e.D, 0, nullptr, nullptr);
    // The types are crossed on purpose of matching: the left attach has the type of a right
    // spacing snap, so a neighbour standing to the left meets it with its right side.
    at = point(at, &zn::LeftSpacing, e.xL - 0.2, -e.D, kPi, &DravikSnap::ShelfSide25DR,
               &zg::Spacing);
    ActivateAttach(at);
    at =
        point(at, &zn::RightSpacing, e.xR + 0.2, -e.D, 0, &DravikSnap::ShelfSide25DL, &zg::Spacing);
    ActivateAttach(at);
    at = AttachLine(at, &DravikZname::InStack, Project(0, 0, 0), Project(0, 0, 0), 0, 0, nullptr);
    for (EnumSym name : {&zn::DrawCenter, &zn::DrawLeft}) {
        at = AttachPoint(at, name, Project(0, 0, 0), &zt::Draw);
        PutAttachZGroup(at, name == &zn::DrawCenter ? &zg::DrawCenter : &zg::DrawLeft);
        PutAttachCarry(at);
    }
    at = vertical(at, &DravikZname::RightVert, e.hR, &DravikSnap::Q5WandHolderR, &zg::right);
    // The points for a wall-hung end lie at the feet of the legs, here by the section's real
    // depth: depth 0.52 gives y -0.3677, and c 0.0425 gives x -0.03005 and 0.03005.
    at = point(at, &zn::left2, -p, -d2, kPi / 2, &DravikSnap::Q5Wand2Gable,
               &DravikZgroup::Wand2Gable);
    point(at, &zn::right2, p, -d2, kPi / 2, &DravikSnap::Q5Wand2Gable, &DravikZgroup::Wand2Gable);
    ResetProjection();
    if (list) EndAttachReshape();
    return first;
}

void Q5ShelfCorner25DAddWandLineBlock(Snapper* corner, int32_t left)
{
    const Q5Shelf25DHooks& hooks = GetQ5Shelf25DHooks();
    Attach* line = corner
                       ? FindAttach(corner, left ? &DravikZname::LeftVert : &DravikZname::RightVert)
                       : nullptr;
    if (!line || !hooks.insertWandLineBlock) return;
    // A corner dropped again keeps the block it has.
    if (hooks.isWandLineBlock) {
        // The list of items on the line is dropped first, so that a block put there a moment ago
        // is found. Temporary items do not count as a block. Without this hook no block can be
        // recognised, and one is inserted at every call.
        InvalidateUpDown(corner, GetAttachName(line));
        pseq* items = GetUpDownItems(corner, line, hooks.isWandLineBlock);
        for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
            auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
            if (item && item->snapper && !item->temporary) return;
        }
    }
    // The first point of the line is its lower end, as the attach builder lays it, and the block
    // is placed from there in global coordinates. The line must therefore exist before this is
    // called.
    const PointValue start = GetAttachLineGlobal(line).p1;
    hooks.insertWandLineBlock(corner, start.x, start.y - 0.2215, left);
}

// ---- Classes ----

void InitQ5ShelfCorner1_25DClass()
{
    // Both the base class and Q5Shelf_25D should be registered before this runs. Without the base
    // nothing is set up; without the other the enter slot stays the inherited one.
    SnapperClass* klass = Define(kCorner1, kBase, 0);
    if (!klass) return;
    // The straight section's enter: the parent's, then the reshape.
    if (auto enter = ClassSlot<void (*)(Snapper*, PointValue)>(kPkg, "Q5Shelf_25D", kStdEnter))
        SetStdSlot(klass, kStdEnter, enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kSlotUpdateRefLayer2, &Dravik25DUpdateRefLayer2);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotUpdateActivation, &UpdateActivation);
    SetStdSlot(klass, kBasicToolTip, &ToolTip);
    PutPrototype(klass, 0);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::UpThick, 0.0125);
    PutRealProp(klass, &zcs::DownThick, 0.0125);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutClassMultiLayer2(klass, 1);
}

void InitQ5ShelfCorner2_25DClass()
{
    // Built on the first corner class, so that one has to be set up first. Slots and thicknesses
    // come from it; the reshape and the prototype are replaced, since they depend on the kind.
    SnapperClass* klass = Define(kCorner2, kCorner1, 1);
    if (!klass) return;
    PutPrototype(klass, 1);
    PutClassMultiLayer2(klass, 1);
}
