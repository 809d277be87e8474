// The series' corner wire shelves: the wire shelf a corner's elevation carries on its line, one
// variant per corner kind. While dragged, a shelf turns into the variant of the corner it meets,
// or back into the straight wire shelf over a straight section.
#include <cmath>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/tiskel/classes.h"
#include "dravik/tiskel/corner.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/class/snapper/basic.h"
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
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

// Builds two corner shelf classes on VerticalAcc, the second derived from the first, so handlers
// and sizes set only on the first reach both. The variant is not stored: each handler reads it
// from the object's exact class and passes it to VariantOf and TiskelCornerShelfShape for the
// measures and the drawing. During a drag DoSnap asks TiskelCornerShelfSwapClass whether the
// section under the pointer needs another class, and replaces the object if so. Once hung,
// Connected takes over the section's frame colour and reshapes. The drawing runs forward along
// negative y, the 3D body along positive y, both from the same measures.
constexpr const char kPkg[] = "DravikTiskel";
constexpr const char* kNames[2] = {"CornerWireShelf1", "CornerWireShelf2"};
// Indexed by variant less one, like kNames, but the first article carries no digit although its
// class name does.
constexpr const char* kArticles[2] = {"CornerWireShelf", "CornerWireShelf2"};
constexpr double kPi = 3.141592653589793;
constexpr double D = 0.187, H = 0.021;
constexpr double kWire = 0.004;
const double kSqrt2 = std::sqrt(2.0);

// Half the front's width and half the back's length of each variant.
struct Variant {
    double e, r;
};
// Any value other than 2 gives the first variant. The first comes to e = 0.0353 and r = 0.30159,
// the second to e = 0.0729 and r = 0.20188, so the second has the wider front and the shorter
// back.
Variant VariantOf(int32_t v)
{
    return v == 2 ? Variant {0.10311 / kSqrt2, 0.20188} : Variant {0.04985 / kSqrt2, 0.30159};
}

// Handlers go to VerticalAcc by name and not to the object's own parent class. For a
// CornerWireShelf2 that parent is CornerWireShelf1, whose DoSnap is the very same function, so the
// call would come back to itself.
template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }

// Compares the class itself, so a derived class does not match: a CornerWireShelf2 is not taken
// for a CornerWireShelf1. A null object, one without a class and an unknown class name all give
// false.
bool IsExactly(const Snapper* obj, const char* name)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, name) : nullptr;
    return klass && reinterpret_cast<ClassRecord*>(ObjClass(obj)) == klass;
}
int32_t VariantOfObj(const Snapper* obj) { return IsExactly(obj, kNames[1]) ? 2 : 1; }

// Null when the object is null or has no frame colour; callers then choose their own default.
const DravikColor* Frame(const Snapper* obj)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor))
               : nullptr;
}
rgb FrameRgb(const Snapper* obj)
{
    const DravikColor* c = Frame(obj);
    return c ? DravikGetColorRgb(c) : GetIndexColor(30);
}

PointValue P(double x, double y, double z) { return DravikProjectPoint(x, y, z); }

// A path at the projection of the offset, through the points taken from there.
Graph* PathAt(Graph* g, DravikPoint3 at, std::initializer_list<DravikPoint3> pts, bool filled)
{
    // The path sits at the projection of the offset and its points are relative to it. The front
    // band passes the offset (0, -q, 0), so its corner (-e, -q, 0) goes in as (-e, 0, 0).
    const PointValue o = P(at.x, at.y, at.z);
    Graph* path = AddGPath(g, o.x, o.y, filled ? 1 : 0, &gd::None);
    bool firstPoint = true;
    for (const DravikPoint3& p : pts) {
        const PointValue q = P(p.x - at.x, p.y - at.y, p.z - at.z);
        if (firstPoint)
            GPathMoveToXY(path, q.x, q.y);
        else
            GPathLineToXY(path, q.x, q.y);
        firstPoint = false;
    }
    EndGPath(path, filled ? 1 : 0);
    return path;
}

// Serves both the class and a live object. With null the new snap is returned, with a list the
// same calls run as a reshape and the list itself comes back. The snap sits at the shelf's top, H
// above its origin, and takes two line types, the corner's and the ordinary shelf line.
Snap* Snaps(Snap* list)
{
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    BeginSnapReshape(list);
    const PointValue at = P(0, 0, H);
    Snap* left =
        NewSnap(kPkg, basic, nullptr, at, kPi / 2, &DravikSnap::TiskelCornerLineV, &zn::left);
    AddSnapType1(left, &DravikSnap::TiskelShelfLineV);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    BeginSnapReshape(nullptr);
    return list ? list : left;
}

// Puts the centre point in the middle of the front edge: a depth of 0.187 gives y = -0.1322, the
// same q the drawing uses. The angle is set only on creation; a reshape moves the point and leaves
// the angle alone.
Attach* Attaches(Attach* list, double depth)
{
    if (list) BeginAttachReshape(list);
    const PointValue p = P(0, -depth / kSqrt2, 0);
    Attach* centre = AttachPoint(nullptr, &zn::center, p, &DravikSnap::TiskelPlatePoint);
    if (!list) AttachAngleXY(centre, p.x, p.y, kPi / 2, nullptr);
    PutAttachZGroup(centre, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : centre;
}

// The drawing depends on the variant and the frame colour alone. Of the size properties only depth
// is read here, and it moves just the centre attach, so a new depth would not change the wires.
// The bounding box is invalidated last, after graphs, snaps and attaches are in place.
void Reshape(Snapper* obj)
{
    const int32_t v = VariantOfObj(obj);
    const rgb c = FrameRgb(obj);
    Graph* second = TiskelCornerShelfShape(v, 1, c);
    PutObjGraphs(obj, TiskelCornerShelfShape(v, 1, c), second);
    Snaps(GetObjSnaps(obj));
    Attaches(GetObjAttaches(obj), GetRealPropOrZero(obj, &zcs::depth));
    InvalidateBoundBox(obj);
}

void Enter(Snapper* obj, PointValue p, int32_t flag)
{
    // The sizes are written before the parent's handler runs, so it already finds the shelf's own
    // measures; values the object had before are overwritten.
    PutRealProp(obj, &zcs::width, 0.8);
    PutRealProp(obj, &zcs::depth, D);
    PutRealProp(obj, &zcs::height, H);
    if (auto parent = Parent<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
    // Checked after the parent's handler, since the object may no longer be fully alive by then.
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (other && DravikIs25D(other)) {
        // The colour comes from the section's main object. When that object or its colour is
        // missing the shelf keeps its own, yet it is still reshaped and the section's state still
        // updated.
        if (Snapper* main = DravikGetRef0(other))
            if (const DravikColor* colour = Frame(main))
                PutStructProp(obj, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
        ReshapeObj(obj);
        CallObjSlot(other, kStdUpdateStateChange);
    }
    // Done for every connection, also when the other object is not a 25D section, so that no
    // connection of this group outlasts the call.
    RemoveConnectsByGroup(obj, &DravikZgroup::lineCheck);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    InvalidateUpDown(obj, &DravikZname::LineH);
    CallObjSlot(obj, kStdUpdateStateChange);
}

void Attached(Snapper* obj, Snapper* other, Attach* attach)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Attach*)>(kStdAttached))
        parent(obj, other, attach);
    InvalidateUpDown(obj, &DravikZname::LineH);
}

// Over a section of another kind the shelf becomes that kind's shelf, which takes over the drag.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // A null placement gives no owner, hence no class to change to, so the placement is not read
    // below in that case.
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    const char* to = TiskelCornerShelfSwapClass(obj, owner);
    if (to) {
        auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, to));
        // Once a change of class is due, the parent's handler is not tried. A missing class or a
        // failed replacement gives 0.
        return klass && ReplaceAnimated(obj, p, placement->point, placement->angle, placement->snap,
                                        placement->attach, klass)
                   ? 1
                   : 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// Lowers the parent's height by 0.018, so 1.000 becomes 0.982. Without a parent handler the result
// is -0.018.
double StandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    return (parent ? parent(obj, p) : 0) - 0.018;
}

// Takes the parent's layer, or n + 1 without one, and hands it to whatever stands on the centre
// point, whose answer becomes the result. With n = 5 and no parent handler, the object on top is
// called with 6. The chain ends where nothing is connected or the object there has no such slot.
int32_t StackLayer2(Snapper* obj, int32_t n)
{
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    const int32_t v = parent ? parent(obj, n) : n + 1;
    Snapper* on = FindAttach(obj, &zn::center) ? GetAttachNameConnect(obj, &zn::center) : nullptr;
    auto fn = on ? ObjSlot<int32_t (*)(Snapper*, int32_t)>(on, kSlotUpdateStackLayer2) : nullptr;
    return fn ? fn(on, v) : v;
}

void GetRefParts(Snapper* obj, Snapper* section, ItemList* list)
{
    const DravikColor* c = Frame(obj);
    char key[kDravikLookupKeySize];
    // The second variant gives "Tiskel CornerWireShelf2" followed by the key word of the colour's
    // name; without a colour, null goes to DravikKeyWord. The lookup uses the section when there
    // is one and otherwise the shelf.
    DravikFormatArticleKey(key, sizeof key, "Tiskel %s%s", kArticles[VariantOfObj(obj) - 1],
                           DravikKeyWord(c ? DravikGetColorName(c) : nullptr));
    DravikLookupItemArticle(section ? section : obj, key, 1, list);
}

// The rods as drawn: the back rail, the front band, the three long wires and the cross wires,
// from the back of the corner's diagonal forward.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    // A shelf that hangs on no line has no place in space, so it gives no body.
    if (!GetSnapNameConnect(obj, &zn::left)) return 0;
    const Variant v = VariantOf(VariantOfObj(obj));
    const double q = D / kSqrt2;
    double rot = 0;
    const Point3Value o = DravikQ5HungOrigin(obj, &rot);
    std::vector<Q5Block3D> blocks;
    // The rail is H shorter than the full back, H / 2 at each end. For the first variant it starts
    // at -0.2911 and is 0.5822 long.
    blocks.push_back(DravikQ5AxisBlock(-v.r + H / 2, 0, 0, 2 * v.r - H, kWire, H));
    blocks.push_back(DravikQ5AxisBlock(-v.e, q - kWire, 0, 2 * v.e, kWire, H));
    // A rod lying flat from (x0, y0) to (x1, y1).
    auto rod = [&](double x0, double y0, double x1, double y1) {
        // The rod's width is laid along the left-hand normal of its direction. From (0, 0) to (0,
        // q) the normal is (-1, 0), so the rod fills x from -0.004 to 0. The two ends must differ,
        // or n is zero; here each call has dy = q.
        const double dx = x1 - x0, dy = y1 - y0, n = std::hypot(dx, dy);
        blocks.push_back(
            {{x0, y0, H / 2}, {dx, dy, 0}, {-dy / n * kWire, dx / n * kWire, 0}, {0, 0, kWire}});
    };
    rod(0, 0, 0, q);
    rod(H / 2 - v.r, 0, -H, q);
    rod(v.r - H / 2, 0, H, q);
    for (int32_t i = 1; i < 9; ++i) {
        // The half length b falls evenly from r at the back to H at the front. For the first
        // variant the third wire has k = 0.0441 and b = 0.021 + 2/3 * 0.2806 = 0.2081.
        // TiskelCornerShelfShape uses the same formula, so both must change together.
        const double k = q * i / 9, b = H + (q - k) * (v.r - H) / q;
        blocks.push_back(DravikQ5AxisBlock(-b, k - kWire / 2, H / 2, 2 * b, kWire, kWire));
    }
    const DravikColor* c = Frame(obj);
    return DravikQ5Body3D({{blocks, c ? DravikGetColorName(c) : "Chrome"}}, o, rot, quality);
}

// The second class needs the first as its parent, which is why CornerWireShelf1 stands before it
// in the registry. If the parent is unknown nothing is created and null is returned. Only the
// slots both classes set for themselves are filled here.
SnapperClass* Define(int32_t second)
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, second ? kNames[0] : "VerticalAcc"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, kNames[second], parent, nullptr, nullptr) : nullptr;
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    const rgb c = GetIndexColor(30);
    PutClassGraphs(klass, TiskelCornerShelfShape(second + 1, 1, c),
                   TiskelCornerShelfShape(second + 1, 1, c));
    PutClassSnaps(klass, Snaps(nullptr), 2.0, Attaches(nullptr, second ? 0 : D));
    return klass;
}

}  // namespace

// With detail 0 only the back rail is drawn; any other value adds the front band and the wires.
// The shared projection is zeroed at the start, so the caller's setting does not shift the shelf,
// and again at the end, so none of this drawing's stays behind.
Graph* TiskelCornerShelfShape(int32_t variant, int32_t detail, rgb fill)
{
    const Variant v = VariantOf(variant);
    const double q = D / kSqrt2, e = v.e, r = v.r;
    ProjectionContext* context = GetProjectionContext();
    SetProjectionOffset(context, 0, 0, 0);
    SetProjectionRotation(context, 0, 0, 0);
    Graph* root = NewGraph();
    Graph* shelf = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::Shelf);
    if (detail) {
        SetGraphFillColor(
            PathAt(shelf, {0, -q, 0}, {{-e, -q, 0}, {e, -q, 0}, {e, -q, H}, {-e, -q, H}}, true),
            fill);
        // The wires' points are projected from the shelf's origin; the path starts at its first.
        auto wire = [&](DravikPoint3 a, DravikPoint3 b) { PathAt(shelf, a, {a, b}, false); };
        wire({0, 0, H / 2}, {0, -q, H / 2});
        wire({H / 2 - r, 0, H / 2}, {-H, -q, H / 2});
        wire({r - H / 2, 0, H / 2}, {H, -q, H / 2});
        const double step = q / 9;
        // Adding up the step nine times may land a hair below q through rounding. The tolerance
        // stops the loop there, so there are eight cross wires as in Get3D and no ninth on the
        // front edge.
        for (double k = step; k < q && std::fabs(k - q) >= 1e-12; k += step) {
            const double b = H + (q - k) * (r - H) / q;
            wire({-b, -k, H / 2}, {b, -k, H / 2});
        }
    }
    Graph* back = AddSubGraphScaled(shelf, 0, 0, 0, 1, &gd::None);
    // The rail is drawn as a box without depth: this face and the third shrink to lines, and only
    // the upright one has an area, 2r - H by H.
    DravikAddTurnedFace(back, H / 2 - r, 0, 0, 0, 0, 0, 2 * r - H, 0, fill, 4, kDravikNoOutline);
    DravikAddTurnedFace(back, H / 2 - r, 0, 0, kPi / 2, 0, 0, 2 * r - H, H, fill, 4,
                        kDravikNoOutline);
    DravikAddTurnedFace(back, H / 2 - r, 0, 0, 0, -kPi / 2, 0, H, 0, fill, 4, kDravikNoOutline);
    SetProjectionOffset(context, 0, 0, 0);
    SetProjectionRotation(context, 0, 0, 0);
    return root;
}

// Null means no change, also when the shelf already fits its owner, so a freshly swapped shelf
// goes on with the normal snapping. A straight wire shelf over the first corner gives
// CornerWireShelf1, and that one over a straight upright gives WireShelf.
const char* TiskelCornerShelfSwapClass(const Snapper* shelf, const Snapper* owner)
{
    if (!shelf || !owner) return nullptr;
    const bool one = IsTiskelUprightCorner1_25D(owner) != 0;
    const bool two = IsTiskelUprightCorner2_25D(owner) != 0;
    if (DravikTiskelIsWireShelf(shelf)) return one ? kNames[0] : two ? kNames[1] : nullptr;
    const bool first = IsExactly(shelf, kNames[0]), second = IsExactly(shelf, kNames[1]);
    if (!first && !second) return nullptr;
    if (DravikTiskelIsUpright25D(owner)) return "WireShelf";
    if (first && two) return kNames[1];
    if (second && one) return kNames[0];
    return nullptr;
}

int32_t IsCornerWireShelf1(const Snapper* obj) { return IsExactly(obj, kNames[0]) ? 1 : 0; }
int32_t IsCornerWireShelf2(const Snapper* obj) { return IsExactly(obj, kNames[1]) ? 1 : 0; }

// These slots and properties are set on the first class alone and reach the second as its child.
// The sizes repeat what Enter writes to each object, so the two places must agree.
void InitTiskelCornerWireShelf1Class()
{
    SnapperClass* klass = Define(0);
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdAttached, &Attached);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    const struct {
        EnumSym symbol;
        double value;
    } reals[] = {{&zcs::width, 0.8},     {&zcs::depth, D},         {&zcs::height, H},
                 {&zcs::UpThick, 0.021}, {&zcs::DownThick, 0.001}, {&zcs::StandOnThick, 0}};
    for (const auto& r : reals) PutRealProp(klass, r.symbol, r.value);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutProp(klass, &DravikProp::AutoDepth, 0);
}

void InitTiskelCornerWireShelf2Class() { Define(1); }
