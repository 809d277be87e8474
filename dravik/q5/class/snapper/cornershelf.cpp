// The corner wire and perforated shelves of the series.
#include "dravik/q5/class/snapper/cornershelf.h"

#include <cmath>
#include <cstring>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/acchooks.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/basic/error.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "std/common/classkit.h"

// Builds the shapes, snaps, attaches and 3D slab of the corner shelf classes from one table of
// kinds and one set of shape constants per variant. An Init function makes a class with its
// templates, and Reshape later rebuilds the same pieces for a living object in its frame colour.
// During a drag DoSnap asks DravikQ5CornerShelfSwapClass about the section under the shelf, then
// hands the drag to another class, refuses the place or lets VerticalAcc snap. Once connected, the
// shelf takes over the section's frame colour, which feeds the drawing, the article key and the 3D
// finish.
ZR_SOURCE_NAME("dravik/q5/class/snapper/cornershelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
const double kSqrt2 = std::sqrt(2.0);

// The four classes: variant, wire look, article name, the straight class over a 2.5D section and
// the corner class over the other kind of corner.
struct CornerKind {
    const char* name;
    int32_t variant;
    int32_t wire;
    // Differs from the class name for the perforated kinds: CornerPerfShelf has the article
    // CornerPerfMetalShelf.
    const char* article;
    const char* straight;
    const char* otherCorner;  // the corner section class that swaps it
    const char* swapTo;
};
// The Init functions pick their rows by position, so the order counts. Rows 0 and 1 name each
// other in swapTo, as do rows 2 and 3; a renamed class has to change in its partner's row too.
constexpr CornerKind kKinds[] = {
    {"CornerWireShelf", 1, 1, "CornerWireShelf", "WireShelf", "Q5ShelfCorner2_25D",
     "CornerWireShelf2"},
    {"CornerWireShelf2", 2, 1, "CornerWireShelf2", "WireShelf", "Q5ShelfCorner1_25D",
     "CornerWireShelf"},
    {"CornerPerfShelf", 1, 0, "CornerPerfMetalShelf", "PerfMetalShelf", "Q5ShelfCorner2_25D",
     "CornerPerfShelf2"},
    {"CornerPerfShelf2", 2, 0, "CornerPerfMetalShelf2", "PerfMetalShelf", "Q5ShelfCorner1_25D",
     "CornerPerfShelf"},
};

// Matches the exact class, so an object of a class derived from one of these gives null and
// callers need a fallback. The result points into the static table and stays valid.
const CornerKind* KindOf(const Snapper* obj)
{
    for (const CornerKind& k : kKinds)
        if (DravikQ5IsExactly(obj, k.name)) return &k;
    return nullptr;
}

// The lookup names VerticalAcc rather than the object's direct parent. CornerWireShelf2 inherits
// these handlers from CornerWireShelf, and a call to its direct parent's slot would land in the
// same handler again.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }

const DravikColor* Frame(const Snapper* obj)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor))
               : nullptr;
}
// Without an object or a frame colour this is index colour 30, the colour the class templates are
// built in.
rgb FrameRgb(const Snapper* obj)
{
    const DravikColor* c = Frame(obj);
    return c ? DravikGetColorRgb(c) : GetIndexColor(30);
}
const char* FrameName(const Snapper* obj)
{
    const DravikColor* c = Frame(obj);
    return DravikKeyWord(c ? DravikGetColorName(c) : nullptr);
}

PointValue P(double x, double y, double z) { return DravikQ5Projected(x, y, z); }

// A path through the model points placed at the offset: it starts at the first point.
Graph* PathAt(Graph* parent, DravikPoint3 at, const DravikPoint3* pts, int32_t n, bool filled,
              bool close)
{
    // The offset enters the start point alone; the later points go in relative to the projected
    // first one. Adding the offset to them as well would move them twice.
    const PointValue o = P(at.x + pts[0].x, at.y + pts[0].y, at.z + pts[0].z);
    const PointValue first = P(pts[0].x, pts[0].y, pts[0].z);
    Graph* path = AddGPath(parent, o.x, o.y, filled ? 1 : 0, &gd::None);
    for (int32_t i = 1; i < n; ++i) {
        const PointValue q = P(pts[i].x, pts[i].y, pts[i].z);
        GPathLineToXY(path, q.x - first.x, q.y - first.y);
    }
    EndGPath(path, close ? 1 : 0);
    return path;
}

void Line(Graph* parent, DravikPoint3 at, DravikPoint3 a, DravikPoint3 b)
{
    const DravikPoint3 pts[] = {a, b};
    PathAt(parent, at, pts, 2, false, false);
}

// The three faces share the start point (-e, 0, 0) and differ in their turn and size; together
// they make the long back edge, 2e wide and t high.
void EdgeStrip(Graph* parent, double e, double t, rgb colour, bool filled)
{
    Graph* strip = AddSubGraphScaled(parent, 0, 0, 0, 1, &gd::None);
    const struct {
        double a, b, w, d;
    } faces[] = {{0, 0, 2 * e, 0}, {kPi / 2, 0, 2 * e, t}, {0, -kPi / 2, t, 0}};
    for (const auto& f : faces) {
        Graph* path = DravikAddTurnedFace(strip, -e, 0, 0, f.a, f.b, 0, f.w, f.d, colour, 4,
                                          kDravikNoOutline);
        // The face comes back as a filled path, so the drag outline has to clear the flag
        // afterwards.
        if (!filled) static_cast<GPath*>(path)->filled = 0;
    }
}

void Reshape(Snapper* obj)
{
    const CornerKind* kind = KindOf(obj);
    // An object of no listed kind is drawn as the narrow wire shelf.
    const int32_t variant = kind ? kind->variant : 1, wire = kind ? kind->wire : 1;
    const rgb colour = FrameRgb(obj);
    const double d = GetRealPropOrZero(obj, &zcs::depth);
    // The second graph is built in the plate form, for the wire kinds as well.
    Graph* second = MakeCornerShelfShape(variant, 0, colour);
    PutObjGraphs(obj, MakeCornerShelfShape(variant, wire, colour), second);
    // Passing the object's own lists places the existing snaps and attaches again instead of
    // making new ones, so their connections have something to stay on.
    MakeCornerShelfSnaps(GetObjSnaps(obj), d, wire, colour);
    MakeCornerShelfAttaches(GetObjAttaches(obj), d);
    InvalidateBoundBox(obj);
}

void Enter(Snapper* obj, PointValue p)
{
    DravikSetChromeFrame(obj);
    PutRealProp(obj, &zcs::width, 1.04);
    // Gives Reshape the depth for the centre attach: 0.383 / sqrt(2) = 0.2708 is also the q of the
    // shape, so the attach lies on the short front edge. Another depth would move the attach but
    // not the drawing, whose q is fixed.
    PutRealProp(obj, &zcs::depth, 0.383);
    PutRealProp(obj, &zcs::height, 0.021);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // The parent's Enter may leave the object not fully alive, hence the test after it and not
    // before.
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

void Attached(Snapper* obj, Snapper* other, Attach* attach)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Attach*)>(kStdAttached))
        parent(obj, other, attach);
    InvalidateUpDown(obj, &DravikZname::LineH);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (other && DravikIs25D(other)) {
        // The colour lives on the section's main object, not on the 2.5D view. A main object
        // without one leaves the shelf's own colour as it is.
        if (Snapper* main = DravikGetRef0(other))
            if (const auto* colour = Frame(main))
                PutStructProp(obj, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
        // Has to follow the colour change, since Reshape reads FrameColor.
        ReshapeObj(obj);
        CallObjSlot(other, kStdUpdateStateChange);
    }
    RemoveConnectsByGroup(obj, &DravikZgroup::lineCheck);
    // 0.021 is the shelf's thickness t, so the wand holders are updated for a point that far above
    // the shelf's own.
    const PointValue at = MakePoint(obj->p.x, obj->p.y + 0.021);
    DravikQ5UpdateWandHoldersOnConnect(obj, other, at, at);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    InvalidateUpDown(obj, &DravikZname::LineH);
    CallObjSlot(obj, kStdUpdateStateChange);
    DravikQ5UpdateWandHoldersOnDisconnect(obj, other, snap);
}

// Over a section of another kind the shelf becomes the fitting class, which takes over the drag;
// where that class is not there yet the place is refused.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // A free drag has no attach and so no owner; the swap question is then skipped and VerticalAcc
    // decides.
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    int32_t refuse = 0;
    const char* to = owner ? DravikQ5CornerShelfSwapClass(obj, owner, &refuse) : nullptr;
    if (refuse) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    if (to) {
        // The swap answer checks that a straight class exists but not the other corner variant, so
        // a missing class is caught here and ends as no snap. The placement is not null on this
        // path, because a swap needs an owner and the owner came from it.
        SnapperClass* klass = DravikQ5Class(to);
        return klass && ReplaceAnimated(obj, p, placement->point, placement->angle, placement->snap,
                                        placement->attach, klass)
                   ? 1
                   : 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

Graph* DragShape(Snapper* obj)
{
    const CornerKind* kind = KindOf(obj);
    const CornerShelfSizes c = DravikQ5CornerShelfSizes(kind ? kind->variant : 1);
    DravikQ5RestProjection();
    Graph* root = NewGraph();
    const DravikPoint3 pts[] = {{c.e, 0, 0}, {c.r, -c.q, 0}, {-c.r, -c.q, 0}, {-c.e, 0, 0}};
    // Left open on purpose: the path runs from one back corner round the front to the other, and
    // EdgeStrip draws the long edge that would close it.
    PathAt(root, {0, 0, 0}, pts, 4, false, false);
    EdgeStrip(root, c.e, c.t, GetIndexColor(30), false);
    DravikQ5RestProjection();
    return root;
}

int32_t UpdateStateChange(Snapper* obj)
{
    auto parent = Parent<int32_t (*)(Snapper*)>(kStdUpdateStateChange);
    return parent ? parent(obj) : 0;
}

double StandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    // Sits 0.018 below the parent's answer, and at -0.018 when there is no parent slot.
    return (parent ? parent(obj, p) : 0) - 0.018;
}

int32_t StackLayer2(Snapper* obj, int32_t n)
{
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    // The value handed back is the next number to use. With no parent slot and n = 5 it becomes 6,
    // a plate hanging on the centre attach is numbered from 6, and its answer is passed on to the
    // caller.
    const int32_t v = parent ? parent(obj, n) : n + 1;
    Snapper* plate =
        FindAttach(obj, &zn::center) ? GetAttachNameConnect(obj, &zn::center) : nullptr;
    if (!plate) return v;
    auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(plate, kSlotUpdateStackLayer2);
    return fn ? fn(plate, v) : v;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    const CornerKind* kind = KindOf(obj);
    char key[kDravikLookupKeySize];
    // An object of no listed kind adds no article line.
    if (kind && DravikQ5CornerShelfKey(kind->name, FrameName(obj), key, sizeof key))
        DravikQ5AddArticle(obj, owner, key, list);
}

// The trapezoid as one slab t high at the section's 3D place: the long edge at the back.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const CornerKind* kind = KindOf(obj);
    // A shelf whose left snap is free has no section to take its place from, so it gets no 3D
    // body.
    if (!kind || !GetSnapNameConnect(obj, &zn::left)) return 0;
    const CornerShelfSizes c = DravikQ5CornerShelfSizes(kind->variant);
    double rot = 0;
    const Point3Value o = DravikQ5HungOrigin(obj, &rot);
    const double cs = std::cos(rot), sn = std::sin(rot);
    // The short edge lies at +q here and at -q in the drawing: the 3D depth axis runs the other
    // way.
    const double base[4][2] = {{-c.e, 0}, {c.e, 0}, {c.r, c.q}, {-c.r, c.q}};
    float positions[24];
    // Points 0 to 3 are the underside at -t and points 4 to 7 the top at 0, in the same order
    // round the trapezoid; the index table relies on point i + 4 lying above point i.
    for (int i = 0; i < 8; ++i) {
        const double x = base[i % 4][0], y = base[i % 4][1], z = i < 4 ? -c.t : 0;
        positions[3 * i] = static_cast<float>(o.x + cs * x - sn * y);
        positions[3 * i + 1] = static_cast<float>(o.y + sn * x + cs * y);
        positions[3 * i + 2] = static_cast<float>(o.z + z);
    }
    const int32_t sizes[6] = {4, 4, 4, 4, 4, 4};
    // Underside, top, then the four sides. Each face is wound counterclockwise as seen from
    // outside; keep that when changing an index, or the face turns inward.
    const int32_t indices[24] = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4,
                                 1, 2, 6, 5, 2, 3, 7, 6, 3, 0, 4, 7};
    Obj3D mesh = PolygonMesh3D(6, sizes, indices, positions);
    if (!mesh) return 0;
    const char *pkg = nullptr, *state = nullptr;
    DravikQ5FinishState(FrameName(obj), &pkg, &state);
    PutPrimState3D(mesh, pkg, state, 0);
    return static_cast<intptr_t>(mesh);
}

SnapperClass* NewCornerClass(const CornerKind& kind, const char* parent, double depth)
{
    SnapperClass* klass = DravikQ5NewAccClass(kind.name, kPkg, parent, true);
    if (!klass) return nullptr;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    // The wire kinds keep the drag shape they inherit; the plate kinds drag as a bare outline.
    if (!kind.wire) SetStdSlot(klass, kStdAnimateShape, &DragShape);
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, MakeCornerShelfShape(kind.variant, kind.wire, colour),
                   MakeCornerShelfShape(kind.variant, 0, colour));
    PutClassSnaps(klass, MakeCornerShelfSnaps(nullptr, depth, kind.wire, colour), 2.0,
                  MakeCornerShelfAttaches(nullptr, depth));
    return klass;
}

}  // namespace

CornerShelfSizes DravikQ5CornerShelfSizes(int32_t variant)
{
    const double t = 0.021, s = variant == 2 ? 0.43063 : 0.30159;
    // The front and inner widths are diagonal measures, hence the division by sqrt(2). Variant 1
    // gives q = 0.2708, r = 0.0352 and e = 0.30159 - 0.0105 = 0.29109; variant 2 gives r = 0.1620
    // and e = 0.42013.
    return {t, 0.383 / kSqrt2, (variant == 2 ? 0.22912 : 0.04985) / kSqrt2, s, s - t / 2, 0.065};
}

double DravikQ5CornerWireHalfLength(int32_t variant, int32_t k)
{
    const CornerShelfSizes c = DravikQ5CornerShelfSizes(variant);
    const double y = k * c.q / 11;
    // Runs linearly from s at the back (k = 0) to t at the front (k = 11). For variant 1 and k = 1
    // this is 0.021 + 10/11 * 0.28059 = 0.2761.
    return c.t + (c.q - y) * (c.s - c.t) / c.q;
}

Graph* MakeCornerShelfShape(int32_t variant, int32_t wire, rgb colour)
{
    const CornerShelfSizes c = DravikQ5CornerShelfSizes(variant);
    DravikQ5RestProjection();
    Graph* root = NewGraph();
    Graph* shelf = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::Shelf);
    if (wire) {
        const DravikPoint3 face[] = {{-c.r, 0, 0}, {c.r, 0, 0}, {c.r, 0, c.t}, {-c.r, 0, c.t}};
        SetGraphFillColor(PathAt(shelf, {0, -c.q, 0}, face, 4, true, true), colour);
        const double z = c.t / 2;
        Line(shelf, {0, 0, z}, {0, 0, 0}, {0, -c.q, 0});
        Line(shelf, {0, 0, z}, {-c.e, 0, 0}, {-c.t, -c.q, 0});
        Line(shelf, {0, 0, z}, {c.e, 0, 0}, {c.t, -c.q, 0});
        // Ten cross wires divide the depth into eleven gaps. The small tolerance keeps rounding
        // from letting k = 11 through, which would put a wire on the front face.
        for (int32_t k = 1; k * c.q / 11 < c.q - 1e-12; ++k) {
            const double y = k * c.q / 11, L = DravikQ5CornerWireHalfLength(variant, k);
            Line(shelf, {0, -y, z}, {-L, 0, 0}, {L, 0, 0});
        }
    } else {
        const DravikPoint3 plate[] = {{-c.r, 0, 0}, {-c.e, c.q, 0}, {c.e, c.q, 0}, {c.r, 0, 0}};
        SetGraphFillColor(PathAt(shelf, {0, -c.q, 0}, plate, 4, true, true), colour);
        // The slanted side moves out by cc over the depth m, so the panel keeps a margin of m
        // across the width at both its ends. Variant 1: cc = 0.0614, front half width a = 0.0352 +
        // 0.0614 - 0.065 = 0.0317, back half width b = 0.1647.
        const double cc = (c.e - c.r) * c.m / c.q, a = c.r + cc - c.m, b = c.e - cc - c.m;
        const DravikPoint3 panel[] = {
            {-a, c.m, 0}, {-b, c.q - c.m, 0}, {b, c.q - c.m, 0}, {a, c.m, 0}};
        Graph* inner = PathAt(shelf, {0, -c.q, 0}, panel, 4, true, true);
        SetGraphLineColorIndex(inner, 0);
        SetGraphFillColorIndex(inner, 14);
    }
    EdgeStrip(shelf, c.e, c.t, colour, true);
    DravikQ5RestProjection();
    return root;
}

Graph* MakeCornerShelfGraph(void*, double, int32_t wire, rgb colour)
{
    return MakeCornerShelfShape(1, wire, colour);
}
// The wire argument is ignored: this form and MakeCornerShelf2Graph2 draw the plate.
Graph* MakeCornerShelfGraph2(void*, double, int32_t, rgb colour)
{
    return MakeCornerShelfShape(1, 0, colour);
}
Graph* MakeCornerShelf2Graph(void*, double, int32_t wire, rgb colour)
{
    return MakeCornerShelfShape(2, wire, colour);
}
Graph* MakeCornerShelf2Graph2(void*, double, int32_t, rgb colour)
{
    return MakeCornerShelfShape(2, 0, colour);
}

Snap* MakeCornerShelfSnaps(Snap* list, double, int32_t, rgb)
{
    // With a list, the NewSnap calls below place its snaps again in turn, so the order left, right
    // must stay the same as when the list was made.
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    const PointValue at = P(0, 0, 0.021);
    Snap* left = NewSnap(kPkg, klass, nullptr, at, kPi / 2, &DravikSnap::Q5CornerLineV, &zn::left);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    AddSnapType1(left, &DravikSnap::Q5ShelfLineV);
    Snap* right = NewSnap(kPkg, klass, left, at, kPi / 2, &DravikSnap::Q5WandHolderR, &zn::right);
    PutSnapZGroup(right, &zg::right);
    // The right snap starts inactive and cannot be dragged by; it shares its point with the left
    // one.
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    DravikQ5RestProjection();
    return list ? list : left;
}

Attach* MakeCornerShelfAttaches(Attach* list, double depth)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    // Depth 0 puts the centre attach on the back edge, 0.383 puts it at y = -0.2708.
    const PointValue p = P(0, -depth / kSqrt2, 0);
    Attach* centre = AttachPoint(nullptr, &zn::center, p, &DravikSnap::Q5PlatePoint);
    AttachAngleXY(centre, p.x, p.y, kPi / 2, nullptr);
    PutAttachZGroup(centre, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : centre;
}

// Answers 1 for the other three corner classes too, as they derive from CornerWireShelf,
// CornerPerfShelf2 by way of CornerPerfShelf.
int32_t IsCornerWireShelf(const Snapper* obj) { return DravikQ5IsA(obj, "CornerWireShelf"); }
int32_t IsExactlyCornerWireShelf(const Snapper* obj)
{
    return DravikQ5IsExactly(obj, "CornerWireShelf");
}
int32_t IsExactlyCornerWireShelf2(const Snapper* obj)
{
    return DravikQ5IsExactly(obj, "CornerWireShelf2");
}

void InitCornerWireShelf()
{
    SnapperClass* klass = NewCornerClass(kKinds[0], "VerticalAcc", 0.383);
    if (!klass) return;
    // Set on this class alone; the other three get these handlers by inheritance.
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdAttached, &Attached);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    DravikQ5PutWireShelfDefaults(klass, 0);
}

// Depth 0 concerns just the template's centre attach; Enter sets 0.383 and Reshape then moves the
// attach to the front edge.
void InitCornerWireShelf2() { NewCornerClass(kKinds[1], "CornerWireShelf", 0.0); }
void InitCornerPerfShelf() { NewCornerClass(kKinds[2], "CornerWireShelf", 0.0); }
void InitCornerPerfShelf2() { NewCornerClass(kKinds[3], "CornerPerfShelf", 0.0); }

int32_t DravikQ5CornerShelfKey(const char* className, const char* colour, char* key, int32_t size)
{
    if (!key || size <= 0) return 0;
    // Emptied before the search, so an unknown class leaves an empty key and not the buffer's old
    // content.
    key[0] = 0;
    for (const CornerKind& k : kKinds)
        if (className && !std::strcmp(className, k.name)) {
            // Class CornerPerfShelf2 with the colour word Chrome gives "Q5
            // CornerPerfMetalShelf2Chrome".
            DravikFormatArticleKey(key, size, "Q5 %s%s", k.article, DravikKeyWord(colour));
            return 1;
        }
    return 0;
}

const char* DravikQ5CornerShelfSwapClass(const Snapper* shelf, Snapper* owner, int32_t* refuse)
{
    // Cleared first, so a null answer with *refuse 0 means that the shelf stays as it is.
    if (refuse) *refuse = 0;
    const CornerKind* kind = KindOf(shelf);
    if (!kind || !owner) return nullptr;
    if (DravikQ5IsShelf25DAny(owner)) {
        if (DravikQ5Class(kind->straight)) return kind->straight;
        if (refuse) *refuse = 1;
        return nullptr;
    }
    // CornerWireShelf over Q5ShelfCorner2_25D becomes CornerWireShelf2, and that one over
    // Q5ShelfCorner1_25D turns back. Over its own kind of corner a shelf falls through to null.
    if (DravikQ5IsExactly(owner, kind->otherCorner)) return kind->swapTo;
    return nullptr;
}
