// The series' plan corners.
#include "dravik/q5/corner.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/wheel.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/main/toolshape.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/select/select.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/ref.h"
#include "kernel/core/refplace.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/disconn.h"
#include "kernel/custom/select/single.h"
#include "kernel/custom/snaptools.h"
#include "kernel/t3d/extrud3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"

// Builds the two plan corners of the series, one class per leg size, as L-shaped sections with a
// left end and a right end turned a quarter against it. A reshape asks which end gables the corner
// owns, packs that with size and label into a Q5CornerShape, and derives pictures, snaps and
// attaches from that one shape; class setup feeds the same builders a shape without an object.
// Building the pictures also stores the resolved CornerLeftIsUp and CornerRightIsUp on the corner,
// so the snaps, which read those properties, have to be built afterwards. The remaining slot
// functions keep heights, top decorations, neighbours and the 2.5D reference in step as corners
// are joined, parted or dragged.
ZR_SOURCE_NAME("dravik/q5/corner");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kCorner1[] = "Q5Corner1";
constexpr const char kCorner2[] = "Q5Corner2";
constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-10;
constexpr double D = kQ5CornerDepth;
// Thickness of an end gable, which stands outside the plate: the left one fills x from -G to 0,
// and the snaps sit in its middle at -G / 2, that is -0.0105.
constexpr double G = 0.021;
// Stands in for SnapDistL and SnapDistR while there is no object to read them from, as in the
// class templates.
constexpr double kTemplateSnapDist = 0.1915;
constexpr int32_t kNoColour = 30;
constexpr double kRefRowOffset = 2.8;

// Slot numbers of the class table. Each goes with one function signature, so a changed number
// would have a handler called with arguments it does not expect.
enum : int32_t {
    kSlotAutoInsertRef = 94,
    kSlotRemoveRefSlot = 97,
    kSlotAlignText = 98,
    kSlotMirrorConnectRefs = 96,
};

// One reshape at a time: the count is held for the reshape's whole run and given back also when
// the run ends by an error, so that one failure never blocks every later corner reshape.
int32_t gReshaping = 0;
struct Nesting {
    Nesting() { ++gReshaping; }
    ~Nesting() { --gReshaping; }
};

// Looks the slot up in DravikQ5ShelfClass by name, not in the parent of the object's own class.
// The second corner derives from the first and inherits these handlers, so going by the object's
// parent would find the same handler again and recurse without end. Fn has to match the slot's
// signature, and callers test the result for null before calling.
template <class Fn> Fn Base(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "DravikQ5ShelfClass", slot);
}

// Narrows the stored word to 32 bits, which suits flags, kinds and numbers; properties that hold a
// pointer are read with GetPropOrNil directly instead.
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// The two tests differ only for a null gable, which stands for a template: it is not owned, yet it
// is drawn. With a gable given, both answer its own flag.
bool Own(const GableInfo* g) { return g && g->own; }
bool Draws(const GableInfo* g) { return !g || g->own; }

// The leg measures of the shape: the right joint line and the side offsets of both pairs.
struct Legs {
    double c, yJ, yL, xR, xR2;
};
// The left end is centred on y = 0 and the right end on x = c + D / 2. The first snap of each pair
// lies the snap distance in from one edge and the second the same distance in from the opposite
// edge, so the left pair is yL and -yL, and xR and xR2 mirror each other about c + D / 2.
Legs LegsOf(const Q5CornerShape& s)
{
    const double dl = s.obj ? Real(s.obj, &DravikProp::SnapDistL) : kTemplateSnapDist;
    const double dr = s.obj ? Real(s.obj, &DravikProp::SnapDistR) : kTemplateSnapDist;
    return {s.c, -(D / 2 + s.c), dl - D / 2, s.c + dr, s.c + D - dr};
}

rgb FillOf(const Snapper* corner)
{
    if (!corner) return GetIndexColor(kNoColour);
    return DravikGetColorRgb(
        reinterpret_cast<const DravikColor*>(GetPropOrNil(corner, &DravikProp::FrameColor)));
}

void AppendPlateAndUprights(Graph* g, const Q5CornerShape& s, bool planForm, rgb fill)
{
    // These defaults hold for a template: no walls and both ends up. A live corner replaces them
    // through the calls below.
    int32_t leftWall = 0, rightWall = 0, leftUp = 1, rightUp = 1;
    if (s.obj) {
        DravikQ5GetWandSides(s.obj, Own(s.left), Own(s.right), &leftWall, &rightWall);
        // More than a query: it writes changed up sides back to the corner, and Q5CornerSnaps
        // later places the switch grips by them.
        Q5CornerResolveUpSides(s.obj, Own(s.left), Own(s.right), &leftUp, &rightUp);
    }
    // Only the plan form turns to the wall outline, and one wall end is enough for the whole
    // corner. The second picture keeps the filled plate even along a wall.
    const int32_t wall = planForm && (leftWall || rightWall) ? 1 : 0;
    AppendGraph(g, DravikQ5CornerPlateGraph(D, s.c, wall, fill));
    // Without a wall and without a gable to draw at either end nothing is added, as when both
    // neighbours own the gables.
    if (wall || Draws(s.left) || Draws(s.right))
        AppendGraph(g, DravikQ5CornerUprightGraph(D, s.c, wall, Draws(s.left), Draws(s.right),
                                                  leftWall, rightWall, leftUp, rightUp, fill));
}

// ---- Slots ----

void Reshape(Snapper* corner, int32_t second)
{
    // The count is shared by all corners, so a reshape that this one sets off, on itself or on
    // another corner, returns here with nothing done.
    if (gReshaping) return;
    Nesting nesting;
    GableInfo left {}, right {};
    DravikGetCommonGables(corner, 0, &left, &right);
    // A corner with a reference shows the reference's number through GetRefId, any other its own
    // rid.
    const int32_t number = HasProp(corner, &zp::ref) ? GetRefId(corner) : Int(corner, &zp::rid);
    char label[200];
    mSafeSPrintf(label, "%s%d", GetRs(kPkg, "Q5RefText"), number);
    // The shape only points at the two gable records and the label buffer of this call, so it must
    // not be kept beyond the reshape.
    const Q5CornerShape s {corner, second ? kQ5Corner2Size : kQ5Corner1Size, second, &left, &right,
                           label};
    Graph* graph2 = Q5CornerSecondGraph(s);
    // Both graphs are complete before the snaps are touched: building them settles the up sides
    // that the switch grips need.
    PutObjGraphs(corner, Q5CornerPlanGraph(s), graph2);
    Q5CornerSnaps(GetObjSnaps(corner), s);
    Q5CornerAttaches(GetObjAttaches(corner), s);
    // The label is aligned against the bound box, so the old box is dropped first; moving the
    // label can change the box again, hence the second call after it.
    InvalidateBoundBox(corner);
    CallObjSlot(corner, kSlotAlignText);
    InvalidateBoundBox(corner);
}
void Reshape1(Snapper* corner) { Reshape(corner, 0); }
void Reshape2(Snapper* corner) { Reshape(corner, 1); }

// The corner's 2.5D reference, beside its neighbours' references when they have them, else a row
// away from the corner's group.
// A corner that meets a section end to the same end (right to right, left to left) stands past
// that section's free end in the plan, so its elevation goes past the same end of the section's
// elevation: beside it, not over the bays before it.
bool PlaceBesideSameEnd(Snapper* corner, Snapper* ref, PointValue* at)
{
    // The left end is tried first and the first end that fits decides, so a corner with like-end
    // neighbours on both sides goes by its left one. When neither fits, the target point stays as
    // it was.
    for (const int32_t left : {1, 0}) {
        Snapper* n = GetSnapNamePastEdgeConnect(corner, left ? &zn::left : &zn::right);
        // Asks whether the corner sits at the neighbour's end of the same name. An ordinary
        // left-to-right joint fails here and is left to GetRefPlaceFromNeighbours.
        if (!n || !DravikQ5IsSideNeighbourOf(corner, n, left)) continue;
        auto* r = reinterpret_cast<Snapper*>(GetPropOrNil(n, &zp::ref));
        // The neighbour's reference is met at its end of the same name, the corner's new reference
        // at its opposite one, so that the two elevations run on in one line.
        const EnumSym end = left ? &zn::left : &zn::right, own = left ? &zn::right : &zn::left;
        if (!r || !FindSnap(r, end) || !FindSnap(ref, own)) continue;
        ReleaseSpacingNeighbours(r, &DravikZgroup::LR2D);
        // Solves for the origin that brings the new reference's own snap onto g: the snap's local
        // place is turned by the reference's rotation and taken off. With g = (3, 1) and s =
        // (-0.5, 0), rotation 0 gives (3.5, 1) and a quarter turn gives (3, 1.5).
        const PointValue g = GetSnapGlobalPos(r, end), s = GetSnapPos(ref, own);
        const double c = std::cos(ref->rot), sn = std::sin(ref->rot);
        *at = PointValue {g.x - (s.x * c - s.y * sn), g.y - (s.x * sn + s.y * c)};
        return true;
    }
    return false;
}

void AutoInsertRef(Snapper* corner, int32_t second)
{
    auto* klass = static_cast<SnapperClass*>(
        GetClass(kPkg, second ? "Q5ShelfCorner2_25D" : "Q5ShelfCorner1_25D"));
    double extra = 0;
    Snapper* ref = Q5NewReference(corner, klass, &extra);
    // Without a new reference there is nothing to place, and the corner stays without one.
    if (!ref) return;
    PointValue at {0, 0};
    int32_t found = PlaceBesideSameEnd(corner, ref, &at) ? 1 : 0;
    // The general search runs only when the like-end case found nothing; its answer in found then
    // decides whether PlaceRefObj uses the point or falls back to the row offset.
    if (!found) GetRefPlaceFromNeighbours(corner, ref, &DravikZgroup::LR2D, &at, &found);
    PlaceRefObj(corner, ref, found ? 0 : 1, at, kRefRowOffset + extra);
}
void AutoInsertRef1(Snapper* corner) { AutoInsertRef(corner, 0); }
void AutoInsertRef2(Snapper* corner) { AutoInsertRef(corner, 1); }

void Enter(Snapper* corner, PointValue p)
{
    // The colour comes first because the valid heights below are built from the FrameColor read
    // back from the corner.
    DravikQ5PutStdColor(corner, &DravikProp::FrameColor, "Chrome");
    DravikQ5SetHeightFromChoice(corner);
    DravikQ5SetTypesFromChoices(corner);
    DravikQ5BuildValidHeights(
        corner, reinterpret_cast<const DravikColor*>(GetPropOrNil(corner, &DravikProp::FrameColor)),
        Real(corner, &zcs::depth), 0, 0);
    PutProp(corner, &DravikProp::IsWandHeights, 0);
    // The parent's enter runs last, so it meets a corner whose colour, height and upright types
    // are already set.
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(corner, p);
}

void Click2(Snapper* corner, PointValue p)
{
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(corner, p);
    // For ordinary users a double click ends with the parent's handling. In developer mode it also
    // flips both up sides, but the reshape recomputes the side of an end whose gable a neighbour
    // owns, so there the flip does not last.
    if (!IsDeveloper()) return;
    PutProp(corner, &DravikProp::CornerLeftIsUp, Int(corner, &DravikProp::CornerLeftIsUp) ? 0 : 1);
    PutProp(corner, &DravikProp::CornerRightIsUp,
            Int(corner, &DravikProp::CornerRightIsUp) ? 0 : 1);
    RefreshObj(corner, [corner] { ReshapeObj(corner); });
}

void Snapped(Snapper* corner, Snap* snap, double angle, Attach* attach)
{
    Snapper* other = attach ? attach->obj : nullptr;
    if (!other) {
        if (auto parent = Base<void (*)(Snapper*, Snap*, double, Attach*)>(kSlotSnapped))
            parent(corner, snap, angle, attach);
        return;
    }
    // Lives until the function returns, so it spans the parent's snapping as well as the height
    // matching below.
    DravikQ5LentHeights lent(corner, other);
    if (auto parent = Base<void (*)(Snapper*, Snap*, double, Attach*)>(kSlotSnapped))
        parent(corner, snap, angle, attach);
    const EnumSym mine = snap ? GetSnapName(snap) : nullptr, theirs = GetAttachName(attach);
    // Both ends of the joint get the larger of the two heights: 1.6 against 2.0 leaves 2.0 on
    // both. A missing height counts as 0 and so takes over the other's.
    auto equalise = [&](EnumSym own, EnumSym neighbour) {
        const double v = std::fmax(Real(corner, own), Real(other, neighbour));
        PutRealProp(corner, own, v);
        PutRealProp(other, neighbour, v);
    };
    // Names are compared by address, as symbols are unique objects. Only left-to-right joints
    // through the main snaps are matched; like ends and the left2 and right2 snaps keep their
    // heights.
    if (mine == &zn::left && theirs == &zn::right)
        equalise(&DravikProp::LeftHeight, &DravikProp::RightHeight);
    else if (mine == &zn::right && theirs == &zn::left)
        equalise(&DravikProp::RightHeight, &DravikProp::LeftHeight);
}

void Connected(Snapper* corner, Snapper* other)
{
    if (auto parent = Base<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(corner, other);
    Q5CornerUpdateTopDecoration(corner, other);
    if (!other) return;
    // Goes on only if the other object hangs on the main left or right snap; a connection through
    // any other snap needs no joint refresh.
    const bool atLeft = GetSnapNameConnect(corner, &zn::left) == other;
    if (!atLeft && GetSnapNameConnect(corner, &zn::right) != other) return;
    // The wall flag of either partner at the joint counts, read from the two ends that face each
    // other: the corner's left with the other's right, or the reverse.
    const bool wall =
        atLeft ? Int(corner, &DravikProp::LeftIsWand) || Int(other, &DravikProp::RightIsWand)
               : Int(corner, &DravikProp::RightIsWand) || Int(other, &DravikProp::LeftIsWand);
    auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(corner, &zp::ref));
    if (wall && ref)
        DravikQ5RefreshJointItems(ref, corner,
                                  reinterpret_cast<Snapper*>(GetPropOrNil(other, &zp::ref)), other,
                                  atLeft ? 1 : 0, 0);
}

intptr_t Disconnect(Snapper* corner, Snap* snap, intptr_t word)
{
    // The partner is looked up before the parent runs, since afterwards the connection that names
    // it may be gone. The top decorations on both sides are updated at this point for the same
    // reason.
    Snapper* other = snap ? GetSnapNameConnect(corner, GetSnapName(snap)) : nullptr;
    Q5CornerUpdateTopDecoration(corner, other);
    if (other && (DravikQ5IsShelf(other) || DravikQ5IsCorner1(other)))
        Q5CornerUpdateTopDecoration(other, corner);
    auto parent = Base<intptr_t (*)(Snapper*, Snap*, intptr_t)>(kSlotDisconnect);
    return parent ? parent(corner, snap, word) : 0;
}

// Brings one side up to date after its switch grip was dragged: a neighbouring corner is reshaped
// because its up side may follow this one's, then the top decorations on both sides of the joint
// move to their new places. Returns the neighbour's top decoration, or null when there is no
// neighbour or no decoration.
Snapper* RefreshCornerAndTops(Snapper* corner, int32_t left)
{
    Snapper* side = DravikQ5GetSideNeighbour(corner, left);
    if (side && DravikQ5IsCorner1(side)) RefreshObj(side, [side] { ReshapeObj(side); });
    const EnumSym mine = left ? &DravikZname::TopLeft : &DravikZname::TopRight;
    const EnumSym same = left ? &DravikZname::TopLeft : &DravikZname::TopRight;
    const EnumSym facing = left ? &DravikZname::TopRight : &DravikZname::TopLeft;
    if (Snapper* top = GetAttachNameConnect(corner, mine)) UpdateNeighborSnapPos(top);
    if (!side) return nullptr;
    // If the corner sits at the neighbour's end of the same name, the decoration at the joint
    // hangs on that same-named attach, otherwise on the facing one: for the corner's left end that
    // is TopLeft or TopRight.
    Snapper* top =
        GetAttachNameConnect(side, DravikQ5IsSideNeighbourOf(corner, side, left) ? same : facing);
    if (top) UpdateNeighborSnapPos(top);
    return top;
}

intptr_t EndStretch(Snapper* corner, PointValue moved, double turned, void* stretch)
{
    // The usual end of an animation runs first; only a drag of one of the two switch grips then
    // has more to do, and any other drag answers 0.
    if (auto end = ObjSlot<void (*)(Snapper*, PointValue, double)>(corner, kStdEndAnimation))
        end(corner, moved, turned);
    auto* snap = static_cast<Snap*>(stretch);
    const EnumSym name = snap ? GetSnapName(snap) : nullptr;
    if (name == &DravikZname::SwitchRight)
        return reinterpret_cast<intptr_t>(RefreshCornerAndTops(corner, 0));
    if (name == &DravikZname::SwitchLeft)
        return reinterpret_cast<intptr_t>(RefreshCornerAndTops(corner, 1));
    return 0;
}

// The first corner's label a third along the class width; the second's in the middle of its box.
void AlignText1(Snapper* corner) { CenterLabelAtThirdWidth(corner); }
void AlignText2(Snapper* corner) { DravikQ5CenterTextInBoundBox(corner); }

// The body: the corner plate on the lower end's height, the gables (their frames of posts and
// rungs, as the sections' are) or wall uprights of the ends the corner owns, each on its wheels
// or feet, which lift everything by their height.
intptr_t Get3D(Snapper* corner, int32_t quality, double c)
{
    GableInfo left {}, right {};
    DravikGetCommonGables(corner, 0, &left, &right);
    int32_t leftWall = 0, rightWall = 0;
    DravikQ5GetWandSides(corner, left.own, right.own, &leftWall, &rightWall);
    // The stored flags are enough here: they are used only for owned ends, and
    // Q5CornerResolveUpSides leaves the flag of an owned end as stored.
    const int32_t leftUp = Int(corner, &DravikProp::CornerLeftIsUp);
    const int32_t rightUp = Int(corner, &DravikProp::CornerRightIsUp);
    const double yJ = -(D / 2 + c), hl = Real(corner, &DravikProp::LeftHeight),
                 hr = Real(corner, &DravikProp::RightHeight);
    const int32_t kind = Int(corner, &DravikProp::WheelType);
    const double lift = DravikGetWheelZDiff(kind);
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(corner, &DravikProp::FrameColor));
    const char* finish = Q5FinishOfColour(colour ? DravikGetColorName(colour) : nullptr);
    std::vector<Q5Box> boxes;
    std::vector<PointValue> feet;
    // Feet and castors stand inside the plan: their bodies are at most 0.05 square.
    constexpr double kPlate = 0.06, kPlateDepth = 0.037, kFootIn = 0.025;
    // An end that the neighbour owns, or that has no height, gets neither upright nor feet, so a
    // shared gable is not built twice.
    if (left.own && hl > 0) {
        if (leftWall) {
            // The wall upright stands just outside the plate, touching its edge: for an up end y
            // runs from -D / 2 - 0.037 to -D / 2, else from D / 2 to D / 2 + 0.037. Across the
            // gable it is centred on the gable's middle line.
            const double y0 = leftUp ? -D / 2 - kPlateDepth : D / 2;
            boxes.push_back({-G / 2 - kPlate / 2, y0, lift, -G / 2 + kPlate / 2, y0 + kPlateDepth,
                             lift + hl, finish});
        } else {
            Q5AddGableFrame(&boxes, -G, -D / 2, 0, D / 2, lift, hl, finish);
        }
        // A foot centre lies 0.025 inside the gable's outer face: x = -0.021 + 0.025 = 0.004, so a
        // body 0.05 wide begins exactly at that face, -0.021.
        feet.push_back(MakePoint(-G + kFootIn, -D / 2 + kFootIn));
        feet.push_back(MakePoint(-G + kFootIn, D / 2 - kFootIn));
    }
    if (right.own && hr > 0) {
        if (rightWall) {
            // The same rule turned a quarter: up puts the wall upright at the inner edge x = c,
            // otherwise it goes to the outer edge x = c + D.
            const double x0 = rightUp ? c - kPlateDepth : c + D;
            boxes.push_back({x0, yJ - G / 2 - kPlate / 2, lift, x0 + kPlateDepth,
                             yJ - G / 2 + kPlate / 2, lift + hr, finish});
        } else {
            Q5AddGableFrame(&boxes, c, yJ - G, c + D, yJ, lift, hr, finish);
        }
        feet.push_back(MakePoint(c + kFootIn, yJ - G + kFootIn));
        feet.push_back(MakePoint(c + D - kFootIn, yJ - G + kFootIn));
    }
    Q5AddWheelBoxes(&boxes, kind, feet);
    std::vector<Obj3D> parts;
    Q5AppendBoxes3D(&parts, boxes, quality);
    // With two heights the lower one carries the plate; if one is zero, fmax picks the other.
    // Heights 2.0 and 1.6 with a lift of 0.1 give 1.7, heights 2.0 and 0 give 2.1, and two zeros
    // leave top equal to lift, so no plate is made.
    const double top = (hl > 0 && hr > 0 ? std::fmin(hl, hr) : std::fmax(hl, hr)) + lift;
    if (top > lift) {
        // The L outline in the corner's own coordinates, with the outer corner cut off by the
        // slant from (c, D / 2) to (c + D, -D / 2).
        const double outline[][2] = {{0, D / 2}, {c, D / 2},  {c + D, -D / 2}, {c + D, yJ},
                                     {c, yJ},    {c, -D / 2}, {0, -D / 2}};
        // The points reach ExtrudePolygonMesh through shared state, not through an argument, so no
        // other outline may be started between this loop and that call.
        for (const auto& p : outline) AddExtrudePoint3D(p[0], p[1], -top);
        if (Obj3D plate = ExtrudePolygonMesh(0, 0, 0.02, 1, 1, 0.5, 1)) {
            if (quality >= kQ5FinishQuality) PutPrimState3D(plate, "DravikMain", finish, 0);
            parts.push_back(plate);
        }
    }
    // A corner that owns no end and has no height yields no body, reported as 0.
    if (parts.empty()) return 0;
    Obj3D body = NewPrimList3D(static_cast<int32_t>(parts.size()), parts.data());
    // Every part was built in local coordinates; the corner's position, height and rotation are
    // applied once, to the whole list.
    if (body) PlacePrim3D(body, corner->p.x, corner->p.y, Real(corner, &zp::z), corner->rot);
    return static_cast<intptr_t>(body);
}
intptr_t Get3D1(Snapper* corner, int32_t quality) { return Get3D(corner, quality, kQ5Corner1Size); }
intptr_t Get3D2(Snapper* corner, int32_t quality) { return Get3D(corner, quality, kQ5Corner2Size); }

SnapperClass* Select(const char* toolboxPkg, const char* name, int32_t a, int32_t b)
{
    return DefSelectFromOtherPkg(toolboxPkg, kPkg, name, 2, a, b, GetSingleSelectClass());
}

}  // namespace

// Null object and null gables select the template path in all the builders: both uprights drawn,
// both ends up, no walls, the fixed snap distance and neither label nor wheel.
Q5CornerShape Q5CornerTemplateShape(int32_t second)
{
    return {nullptr, second ? kQ5Corner2Size : kQ5Corner1Size, second, nullptr, nullptr, ""};
}

// Settles which side each end's upright stands on and stores the answer on the corner. An owned
// end, or one without a neighbour, keeps its stored flag; otherwise the neighbour decides. A null
// corner returns at once with the outputs untouched, so callers set them beforehand; either output
// may be null.
void Q5CornerResolveUpSides(Snapper* corner, int32_t leftOwn, int32_t rightOwn, int32_t* leftUp,
                            int32_t* rightUp)
{
    if (!corner) return;
    auto side = [corner](int32_t left, int32_t own, EnumSym stored, EnumSym sameSide,
                         EnumSym otherSide) {
        int32_t up = Int(corner, stored) ? 1 : 0;
        if (own) return up;
        if (Snapper* n = DravikQ5GetSideNeighbour(corner, left)) {
            // Meeting the neighbour end to like end turns the leg; a neighbour corner passes
            // its own side on.
            up = DravikQ5IsSideNeighbourOf(corner, n, left) ? 0 : 1;
            // A facing joint copies the neighbour's flag, a like-end joint inverts it. The
            // corner's left on the neighbour's right takes that corner's CornerRightIsUp as it is;
            // left on left with the neighbour's CornerLeftIsUp at 1 gives 0.
            if (DravikQ5IsCorner1(n))
                up = up ? (Int(n, otherSide) ? 1 : 0) : (Int(n, sameSide) ? 0 : 1);
        }
        return up;
    };
    const int32_t l = side(1, leftOwn, &DravikProp::CornerLeftIsUp, &DravikProp::CornerLeftIsUp,
                           &DravikProp::CornerRightIsUp);
    const int32_t r = side(0, rightOwn, &DravikProp::CornerRightIsUp, &DravikProp::CornerRightIsUp,
                           &DravikProp::CornerLeftIsUp);
    // Written only on a difference, so a corner that is already settled is not changed by merely
    // being drawn.
    if (l != Int(corner, &DravikProp::CornerLeftIsUp))
        PutProp(corner, &DravikProp::CornerLeftIsUp, l);
    if (r != Int(corner, &DravikProp::CornerRightIsUp))
        PutProp(corner, &DravikProp::CornerRightIsUp, r);
    if (leftUp) *leftUp = l;
    if (rightUp) *rightUp = r;
}

Graph* Q5CornerPlanGraph(const Q5CornerShape& s)
{
    const rgb fill = FillOf(s.obj);
    Graph* g = NewGraph();
    AppendPlateAndUprights(g, s, true, fill);
    // Label and wheel symbol belong to a placed corner at rest; templates go without them, and so
    // does a corner while it is being animated.
    if (s.obj && !IsAnimating(s.obj)) {
        AddGText(g, 0.12, s.label ? s.label : "", 0, 0, 1, 1, 0, &gd::Text);
        Graph* wheel =
            AddSubGraphScaled(g, s.second ? 0.1 : 0.04, s.second ? 0 : 0.03, 0, 1, &gd::None);
        AppendGraph(wheel, DravikWheelGraph(Int(s.obj, &DravikProp::WheelType), 0));
    }
    return g;
}

Graph* Q5CornerSecondGraph(const Q5CornerShape& s)
{
    Graph* g = NewGraph();
    // The fixed palette colour is used even for a live corner, so the frame colour shows only in
    // the plan picture.
    AppendPlateAndUprights(g, s, false, GetIndexColor(kNoColour));
    return g;
}

// Serves two uses: with a null list it creates the snaps of a class template and returns the
// first; with a corner's list it reshapes those snaps and returns the same list. Both go through
// one table, so the order of snaps is the same for template and corner.
Snap* Q5CornerSnaps(Snap* list, const Q5CornerShape& s)
{
    const Legs l = LegsOf(s);
    const double c = s.c;
    auto* basic = static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass"));
    auto* switcher = static_cast<SnapClass*>(GetClass("DravikMain", "DravikSwitchSideClass"));
    // Read from the corner as the picture builders left them; run before those, this would place
    // the grips by outdated sides.
    const int32_t leftUp = s.obj ? Int(s.obj, &DravikProp::CornerLeftIsUp) : 1;
    const int32_t rightUp = s.obj ? Int(s.obj, &DravikProp::CornerRightIsUp) : 1;
    int32_t leftWall = 0, rightWall = 0;
    if (s.obj) DravikQ5GetWandSides(s.obj, Own(s.left), Own(s.right), &leftWall, &rightWall);
    const double deg = kPi / 180;
    struct Row {
        EnumSym name;
        SnapClass* klass;
        double x, y, angle;
        EnumSym type, group;
        int32_t marker, active, noDrag;
        bool drawn;
        double dx, dy;
    } const rows[] = {
        {&zn::left, basic, -G / 2, l.yL, kPi, &DravikSnap::ShelfSide, &zg::right, !s.second, 1, 0,
         true, 0, l.yL},
        {&zn::right, basic, l.xR, l.yJ - G / 2, 3 * kPi / 2, &DravikSnap::ShelfSide, &zg::left,
         !s.second, 1, 0, true, l.xR, l.yJ},
        {&zn::left2, basic, -G / 2, -l.yL, kPi, &DravikSnap::Q5ShelfFront, &zg::right, 1, 1, 0,
         true, 0, -l.yL},
        {&zn::right2, basic, l.xR2, l.yJ - G / 2, 3 * kPi / 2, &DravikSnap::Q5ShelfFront, &zg::left,
         1, 1, 0, true, l.xR2, l.yJ},
        {&zn::top, basic, 0, 0, 0, &zt::NilSnap, nullptr, 0, 0, 0, false, 0, 0},
        {&DravikZname::DeskLeft, basic, 0, 0, 0, &zt::NilSnap, &zg::left, 0, 0, 1, false, 0, 0},
        {&DravikZname::DeskRight, basic, 0, 0, 0, &zt::NilSnap, &zg::right, 0, 0, 1, false, 0, 0},
        {&DravikZname::SwitchLeft, switcher, c / 2, leftUp ? -D / 2 : D / 2,
         (leftUp ? 270 : 90) * deg, &zt::NilSnap, &DravikZgroup::Switch, 0,
         leftWall && Own(s.left) ? 1 : 0, 0, false, 0, 0},
        {&DravikZname::SwitchRight, switcher, rightUp ? c : c + D, -D / 2 - c / 2,
         (rightUp ? 180 : 0) * deg, &zt::NilSnap, &DravikZgroup::Switch, 0,
         rightWall && Own(s.right) ? 1 : 0, 0, false, 0, 0},
    };
    if (list) BeginSnapReshape(list);
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Row& r : rows) {
        last = NewSnapXY(kPkg, r.klass, last, r.x, r.y, r.angle, r.type, r.name);
        if (!last) continue;
        if (!first) first = last;
        if (r.group) PutSnapZGroup(last, r.group);
        PutSnapShowSymbol(last, r.marker);
        PutSnapActive(last, r.active);
        if (r.noDrag) PutSnapNoDrag(last, 1);
        // The snap itself lies in the middle of the gable, but it is drawn at the plate's edge:
        // the left one at x = 0 instead of -0.0105.
        if (r.drawn) PutSnapDrawPos(last, MakePoint(r.dx, r.dy));
    }
    // Reshape mode is global to the snap calls and has to be ended here, or snaps made later would
    // still be taken for this list.
    if (list) BeginSnapReshape(nullptr);
    return list ? list : first;
}

// Works like Q5CornerSnaps: a null list creates, a given list is reshaped. Which rows take part,
// and in what order, depends only on s.second, so a corner runs through the same sequence as its
// class template.
Attach* Q5CornerAttaches(Attach* list, const Q5CornerShape& s)
{
    const Legs l = LegsOf(s);
    const double c = s.c, y = l.yJ - G / 2;
    namespace dz = DravikZname;
    namespace dg = DravikZgroup;
    namespace ds = DravikSnap;
    struct Row {
        EnumSym name;
        double x, y;
        bool angled;
        double angle;
        EnumSym type, group;
        bool carries;
    };
    const Row head[] = {
        {&zn::left, -G / 2, l.yL, true, kPi, &ds::ShelfSide, &dg::LR2D, false},
        {&zn::right, l.xR, y, true, 3 * kPi / 2, &ds::ShelfSide, &dg::LR2D, false},
        {&zn::left2, -G / 2, -l.yL, true, kPi, &ds::Q5ShelfFront, &dg::LR2D, false},
        {&zn::right2, l.xR2, y, true, 3 * kPi / 2, &ds::Q5ShelfFront, &dg::LR2D, false},
        {&dz::TopLeft, -G / 2, 0, true, 3 * kPi / 2, &ds::Topdeco, &dg::TopLeft, false},
        {&dz::TopRight, c + D / 2, y, true, kPi, &ds::Topdeco, &dg::TopRight, false},
    };
    const Row supportsDown1[] = {
        {&dz::WSupportLD, -G / 2, D / 2, true, kPi / 2, &ds::WireSupport, &dg::WSupportLD, false},
        {&dz::WSupportRD, c + D, y, true, 0, &ds::WireSupport, &dg::WSupportRD, false},
    };
    const Row middle[] = {
        {&zn::DrawUpLeft, -G / 2, -D / 2, false, 0, &zt::Draw, &zg::DrawUpLeft, true},
        {&zn::DrawDownLeft, -G / 2, D / 2, false, 0, &zt::Draw, &zg::DrawDownLeft, true},
        {&zn::DrawUpRight, c, y, false, 0, &zt::Draw, &zg::DrawUpRight, true},
        {&zn::DrawDownRight, c + D, y, false, 0, &zt::Draw, &zg::DrawDownRight, true},
        {&zn::none, 0.1915, 0, true, kPi, &ds::Wheel, nullptr, false},
        {&zn::downLeft, 0, 0, true, kPi / 2, nullptr, &zg::downLeft, false},
        {&zn::downRight, 0, 0, true, kPi / 2, nullptr, &zg::downRight, false},
    };
    const Row supportsUp1[] = {
        {&dz::WSupportLU, l.xR2 - D / 2, y, true, kPi, nullptr, &dg::WSupportLU, false},
        {&dz::WSupportRU, l.xR2 + D / 2, y, true, 0, nullptr, &dg::WSupportRU, false},
    };
    const Row supports2[] = {
        {&dz::WSupportLU, 0, -D / 2, true, 3 * kPi / 2, &ds::WireSupport, &dg::WSupportLU, false},
        {&dz::WSupportLD, 0, D / 2, true, kPi / 2, &ds::WireSupport, &dg::WSupportLD, false},
        {&dz::WSupportRU, l.xR2 - D / 2, y, true, kPi, &ds::WireSupport, &dg::WSupportRU, false},
        {&dz::WSupportRD, l.xR2 + D / 2, y, true, 0, &ds::WireSupport, &dg::WSupportRD, false},
    };
    if (list) BeginAttachReshape(list);
    Attach* first = nullptr;
    Attach* last = nullptr;
    auto add = [&](const Row* rows, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const Row& r = rows[i];
            last = AttachPointXY(last, r.name, r.x, r.y, r.type);
            if (!last) continue;
            if (!first) first = last;
            // Angle and carry mark are given only when the template is created; a reshape moves
            // the points and renews their groups.
            if (r.angled && !list) AttachAngleXY(last, r.x, r.y, r.angle, nullptr);
            if (r.group) PutAttachZGroup(last, r.group);
            if (r.carries && !list) PutAttachCarry(last);
        }
    };
    add(head, std::size(head));
    // The support rows come in a different order for the two corners: the first has its lower pair
    // before the middle rows and its upper pair after them, the second has all four at the end.
    // Moving a block changes the attach order of that class.
    if (!s.second) add(supportsDown1, std::size(supportsDown1));
    add(middle, std::size(middle));
    if (s.second)
        add(supports2, std::size(supports2));
    else
        add(supportsUp1, std::size(supportsUp1));
    if (list) EndAttachReshape();
    return list ? list : first;
}

// Registers the first corner under DravikQ5ShelfClass, which has to exist already; otherwise it
// returns without registering anything, and the second corner then finds no parent either.
void InitQ5Corner1Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "DravikQ5ShelfClass"));
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, kCorner1, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape1);
    SetStdSlot(klass, kStdToolboxShape, &CopyGraphScaled2);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdEndStretchAnimation, &EndStretch);
    SetStdSlot(klass, kSlotRemoveRefSlot, &Q5ShelfRemoveRef);
    SetStdSlot(klass, kSlotAlignText, &AlignText1);
    SetStdSlot(klass, kSlotSnapped, &Snapped);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kSlotDisconnect, &Disconnect);
    SetStdSlot(klass, kStdDisconnected, &Q5ShelfDisconnected);
    SetStdSlot(klass, kSlotMirrorConnectRefs, &ReshapeRefAndNeighbours);
    SetStdSlot(klass, kSlotAutoInsertRef, &AutoInsertRef1);
    SetStdSlot(klass, kSlotGet3D, &Get3D1);
    // Class-wide defaults for corners that have no value of their own. The snap distances here are
    // 0.1945, while the template shape uses 0.1915, so a live corner's side snaps lie 0.003
    // further in than the template's.
    struct RealDefault {
        EnumSym symbol;
        double value;
    } const reals[] = {{&zcs::width, D},
                       {&zcs::depth, D},
                       {&zcs::height, 0},
                       {&zcs::UpThick, 0.1915},
                       {&zcs::DownThick, 0.1915},
                       {&DravikProp::LeftHeight, 0},
                       {&DravikProp::RightHeight, 0},
                       {&DravikProp::SnapDistL, 0.1945},
                       {&DravikProp::SnapDistR, 0.1945}};
    for (const RealDefault& r : reals) PutRealProp(klass, r.symbol, r.value);
    struct IntDefault {
        EnumSym symbol;
        int32_t value;
    } const ints[] = {{&DravikProp::CommonGableL, 1},    {&DravikProp::CommonGableR, 1},
                      {&DravikProp::LeftIsWand, 0},      {&DravikProp::RightIsWand, 0},
                      {&DravikProp::LeftUprightType, 1}, {&DravikProp::RightUprightType, 1},
                      {&DravikProp::IsCorner, 1},        {&DravikProp::CornerLeftIsUp, 1},
                      {&DravikProp::CornerRightIsUp, 1}};
    for (const IntDefault& f : ints) PutProp(klass, f.symbol, f.value);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    const Q5CornerShape t = Q5CornerTemplateShape(0);
    PutClassGraphs(klass, Q5CornerPlanGraph(t), Q5CornerSecondGraph(t));
    PutClassSnaps(klass, Q5CornerSnaps(nullptr, t), 0.9, Q5CornerAttaches(nullptr, t));
}

// Has to run after InitQ5Corner1Class, whose class is the parent. Handlers and defaults come from
// there; replaced are just the four handlers that depend on the leg size or the label's place, so
// a new size-dependent handler in the first class needs its counterpart here.
void InitQ5Corner2Class()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, kCorner1));
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kPkg, kCorner2, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape2);
    SetStdSlot(klass, kSlotAlignText, &AlignText2);
    SetStdSlot(klass, kSlotAutoInsertRef, &AutoInsertRef2);
    SetStdSlot(klass, kSlotGet3D, &Get3D2);
    const Q5CornerShape t = Q5CornerTemplateShape(1);
    PutClassGraphs(klass, Q5CornerPlanGraph(t), Q5CornerSecondGraph(t));
    PutClassSnaps(klass, Q5CornerSnaps(nullptr, t), 0.9, Q5CornerAttaches(nullptr, t));
}

SnapperClass* AddQ5Corner1Select(const char* toolboxPkg, int32_t a, int32_t b)
{
    return Select(toolboxPkg, kCorner1, a, b);
}
SnapperClass* AddQ5Corner2Select(const char* toolboxPkg, int32_t a, int32_t b)
{
    return Select(toolboxPkg, kCorner2, a, b);
}
