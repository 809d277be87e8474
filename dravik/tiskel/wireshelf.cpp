// The compact series' straight shelves: the wire shelf (a grid between two bars), the wire frame
// (the same without cross wires), the metal shelf (a plate with a raised edge) and the CD shelf
// (a metal plate with its dividers below and a line the CDs stand on). The straight shelves'
// base fits each between the gables; these draw, list and build their bodies.
#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/corner.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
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
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Sets up four shelf classes that share one set of slot functions, which tell the kinds apart by
// exact class and by ShelfType, 1 for the wire shelf and 2 for the wire frame. Reshape reads
// width, depth, height and frame colour, then renews the pictures, snaps and attaches in place;
// the class templates come from the same builders. Positions are given in the shelf's own x, y, z
// and projected to the plane by P, between calls of DravikQ5RestProjection. Most slots call the
// straight shelves' base first and then add what their kind needs. WireFrame derives from
// WireShelf and must be registered after it.
ZR_SOURCE_NAME("dravik/tiskel/wireshelf");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// Bars: inset by half their height, 0.007 deep and 0.021 high; wires inset 0.0245, at half the
// bar height.
constexpr double kBarIn = 0.0105, kBarT = 0.007, kBarH = 0.021, kWireIn = 0.0245;
constexpr double kWireZ = 0.0105, kWireT = 0.004;
// The first divider lies half a step in, so that every divider is centred in its own strip of
// 0.0314.
constexpr double kDividerStep = 0.0314, kDividerFirst = 0.0157, kDividerLen = 0.162,
                 kDividerDrop = 0.03;
constexpr double kDefaultW = 0.46, kDefaultD = 0.187, kDefaultH = 0.021;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Type(const Snapper* obj)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::ShelfType)) : 0;
}
const DravikColor* Frame(const Snapper* obj)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor))
               : nullptr;
}
const char* FrameName(const Snapper* obj)
{
    const DravikColor* c = Frame(obj);
    return DravikKeyWord(c ? DravikGetColorName(c) : nullptr);
}
rgb FrameRgb(const Snapper* obj)
{
    const DravikColor* c = Frame(obj);
    return c ? DravikGetColorRgb(c) : GetIndexColor(30);
}

// Exact on purpose of the callers' logic: a WireFrame derives from WireShelf and must not pass for
// one.
bool IsExactly(const Snapper* obj, const char* name)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, name) : nullptr;
    return klass && reinterpret_cast<ClassRecord*>(ObjClass(obj)) == klass;
}

// Goes by the projection in force at the time, which is why the builders call
// DravikQ5RestProjection before they place anything.
PointValue P(double x, double y, double z) { return DravikQ5Projected(x, y, z); }

// Faces in the shelf's model frame: flat, upright across the width, and at an end.
void Flat(Graph* g, double x, double y, double z, double a, double b, rgb c)
{
    // Here a is the width and b the depth.
    DravikAddTurnedFace(g, x, y, z, 0, 0, 0, a, b, c, 4, kDravikNoOutline);
}
void Across(Graph* g, double x, double y, double z, double a, double b, rgb c)
{
    // The quarter turn stands the face up, so b is now the height.
    DravikAddTurnedFace(g, x, y, z, kPi / 2, 0, 0, a, b, c, 4, kDravikNoOutline);
}
void End(Graph* g, double x, double y, double z, double a, double b, rgb c)
{
    // Turned the other way, so a is the height and b the depth; calls must pass them in that
    // order.
    DravikAddTurnedFace(g, x, y, z, 0, -kPi / 2, 0, a, b, c, 4, kDravikNoOutline);
}

// A wire: a path at the corner, moved by `move`, then drawn through the points (all relative to
// the corner; the path's points are taken from its place).
void Wire(Graph* g, double x, double y, double z, Point3Value move,
          std::initializer_list<Point3Value> lines)
{
    const PointValue a = P(x, y, z);
    Graph* path = AddGPath(g, a.x, a.y, 0, &gd::None);
    // With no move the path starts at the corner itself.
    if (move.x != 0 || move.y != 0 || move.z != 0) {
        const PointValue m = P(x + move.x, y + move.y, z + move.z);
        GPathMoveToXY(path, m.x - a.x, m.y - a.y);
    }
    for (const Point3Value& s : lines) {
        // Each point is projected whole before the corner is taken off, since the path wants
        // offsets in the plane and not in the model.
        const PointValue b = P(x + s.x, y + s.y, z + s.z);
        GPathLineToXY(path, b.x - a.x, b.y - a.y);
    }
    EndGPath(path, 0);
}

// Draws three faces of a bar: the flat one, the front and the left end. It is shortened by kBarIn
// at both ends, so a shelf of 0.46 has a bar of 0.439 from x 0.0105 to 0.4495.
void Bar(Graph* g, double w, double y, double z, rgb c)
{
    Flat(g, kBarIn, y, z, w - 2 * kBarIn, kBarT, c);
    Across(g, kBarIn, y + kBarT, z, w - 2 * kBarIn, kBarH, c);
    End(g, kBarIn, y, z, kBarH, kBarT, c);
}

// The plate with its raised edge at the front, under the Shelf group.
Graph* PlateBody(Graph* root, double w, double d, rgb c)
{
    Graph* shelf = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::Shelf);
    Graph* g = AddSubGraphScaled(shelf, 0, 0, 0, 1, &gd::None);
    Flat(g, kBarIn, 0, 0, w - 2 * kBarIn, d, c);
    Across(g, kBarIn, d, 0, w - 2 * kBarIn, kBarH, c);
    End(g, kBarIn, 0, 0, kBarH, d, c);
    // Handed back so that the CD shelf can add its dividers to the same group.
    return shelf;
}

// A plain box over the full width, without the inset of the real bars. It serves as the second
// picture of the wire kinds and the metal shelf; the CD shelf uses its own drawing for both.
Graph* ShelfBoxGraph(double w, double d, double h)
{
    DravikQ5RestProjection();
    Graph* root = NewGraph();
    Graph* g = AddSubGraphScaled(root, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedFace(g, 0, 0, 0, 0, 0, 0, w, d, GetIndexColor(30), 4, kDravikNoOutline);
    DravikAddTurnedFace(g, 0, d, 0, kPi / 2, 0, 0, w, h, GetIndexColor(30), 4, kDravikNoOutline);
    DravikAddTurnedFace(g, 0, 0, 0, 0, -kPi / 2, 0, h, d, GetIndexColor(30), 4, kDravikNoOutline);
    DravikQ5RestProjection();
    return root;
}

// ---- snaps and attaches ----

Snap* ShelfSnaps(Snap* list, double w, double d, double h, bool corner)
{
    DravikQ5RestProjection();
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    BeginSnapReshape(list);
    // The snap that hangs the shelf: it sits at the left end at full height, and Get3D looks for
    // its connection by the name `left`.
    Snap* left = NewSnap(kPkg, basic, nullptr, P(0, 0, h), kPi / 2, &DravikSnap::TiskelShelfLineV,
                         &zn::left);
    AddSnapType1(left, &DravikSnap::TiskelShelfLineV2);
    // A corner's line takes the wire shelf alone, so the other kinds don't get this type.
    if (corner) AddSnapType1(left, &DravikSnap::TiskelCornerLineV);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, P(w / 2, d, 0));
    // This snap and the next are helpers 0.187 to either side of the main one. They are inactive,
    // can't be dragged and form a group of their own for line checks. The distance is kDefaultD,
    // whatever the shelf's own depth.
    Snap* left2 = NewSnap(kPkg, basic, left, P(0, -kDefaultD, h), kPi / 2,
                          &DravikSnap::TiskelShelfLineV, &zn::left2);
    PutSnapZGroup(left2, &DravikZgroup::lineCheck);
    PutSnapActive(left2, 0);
    PutSnapNoDrag(left2, 1);
    Snap* none = NewSnap(kPkg, basic, left2, P(0, kDefaultD, h), kPi / 2,
                         &DravikSnap::TiskelShelfLineV2, &zn::none);
    PutSnapZGroup(none, &DravikZgroup::lineCheck);
    PutSnapActive(none, 0);
    PutSnapNoDrag(none, 1);
    BeginSnapReshape(nullptr);
    DravikQ5RestProjection();
    // A reshape returns the list it was given, a first build the head of the new one.
    return list ? list : left;
}

Attach* Line(Attach* prev, EnumSym name, PointValue a, PointValue b, double step, EnumSym type,
             EnumSym group)
{
    Attach* l = AttachLine(prev, name, a, b, kPi / 2, step, type);
    if (l) PutAttachZGroup(l, group);
    // If no line was made, the previous attach is returned so that the chain can go on from there.
    return l ? l : prev;
}

Attach* Point(Attach* prev, EnumSym name, PointValue at, EnumSym type, EnumSym group, bool angle)
{
    Attach* p = AttachPointXY(prev, name, at.x, at.y, type);
    if (!p) return prev;
    if (angle) AttachAngleXY(p, at.x, at.y, kPi / 2, nullptr);
    PutAttachZGroup(p, group);
    return p;
}

// Makes the wire kinds' attaches: the line that things stand on, the centre point that takes a
// plate, the draw point and the strength line. The order is the same for a new list and a reshaped
// one and must stay so.
Attach* WireAttaches(Attach* list, double w, double d, double h, int32_t type)
{
    DravikQ5RestProjection();
    if (list) BeginAttachReshape(list);
    // The line runs at half depth between the outer wires, for a width of 0.46 from x 0.0245 to
    // 0.4355. UpdateStateChange switches it off while a plate lies on the shelf.
    Attach* first =
        Line(nullptr, &DravikZname::ShelfHor, P(kWireIn, d / 2, 0), P(w - kWireIn, d / 2, 0), 0,
             &DravikSnap::Q5ShelfLineH, &DravikZgroup::horizontal);
    Attach* a = Point(first, &zn::center, P(w / 2, 0, 0), &DravikSnap::TiskelPlatePoint,
                      &DravikZgroup::horizontal, true);
    a = Point(a, &zn::DrawCenter, P(0, d, h), &zt::Draw, &zg::DrawCenter, false);
    // Set when the list is first made; a reshape leaves it alone.
    if (a && !list) PutAttachCarry(a);
    const bool shelf = type == 1;
    // At a depth of 0.187 the line runs from y 0.02 to 0.147 on a shelf and from 0.01 to 0.167 on
    // a frame. The frame keeps the line but gives it no snap type.
    Line(a, &DravikZname::Strength, P(w / 2, shelf ? 0.02 : 0.01, h),
         P(w / 2, d - (shelf ? 0.04 : 0.02), h), 0.01, shelf ? &DravikSnap::Strength : nullptr,
         &DravikZgroup::Strength);
    if (list) EndAttachReshape();
    DravikQ5RestProjection();
    return list ? list : first;
}

// Both metal kinds make the same attaches in the same order. On a CD shelf the standing line and
// the strength line have no snap type, and a line for the discs is added at the end.
Attach* MetalAttaches(Attach* list, double w, double d, double h, bool cd)
{
    DravikQ5RestProjection();
    if (list) BeginAttachReshape(list);
    Attach* first =
        Point(nullptr, &zn::center, P(w / 2, 0, 0), nullptr, &DravikZgroup::horizontal, true);
    Attach* a = Line(first, &DravikZname::ShelfHor, P(kWireIn, d / 2, 0), P(w - kWireIn, d / 2, 0),
                     0, cd ? nullptr : &DravikSnap::Q5ShelfLineH, &DravikZgroup::horizontal);
    a = Point(a, &zn::up, P(w / 2, 0, 0), nullptr, &zg::down, true);
    a = Point(a, &zn::down, P(w / 2, d, 0), nullptr, &zg::up, true);
    a = Line(a, &DravikZname::Strength, P(w / 2, 0.02, h), P(w / 2, d - 0.04, h), 0.01,
             cd ? nullptr : &DravikSnap::Strength, &DravikZgroup::Strength);
    // The line's step is the distance between dividers, so the places on it repeat at the
    // dividers' spacing.
    if (cd)
        Line(a, &DravikZname::CompactDisc, P(0, d / 2, 0), P(w, d / 2, 0), kDividerStep,
             &DravikSnap::TiskelCompactDiscLine, &DravikZgroup::CompactDisc);
    if (list) EndAttachReshape();
    DravikQ5RestProjection();
    return list ? list : first;
}

// ---- slots ----

template <class Fn> Fn Base(int32_t slot)
{
    // Names the base class outright. The parent of a WireFrame is WireShelf, whose slots hold the
    // functions below, so going by the object's parent would call the same function without end.
    return ClassSlot<Fn>(kPkg, "TiskelStraightShelfClass", slot);
}

bool IsCD(const Snapper* obj) { return IsExactly(obj, "CDShelf"); }
bool IsWire(const Snapper* obj)
{
    return DravikTiskelIsWireShelf(obj) || DravikTiskelIsWireFrame(obj);
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb c = FrameRgb(obj);
    if (IsWire(obj)) {
        // TiskelWireShelfGraph gets the object as well as its sizes, because it checks how the
        // shelf shares its gables with others.
        PutObjGraphs(obj, TiskelWireShelfGraph(obj, w, d, h, Type(obj), c), ShelfBoxGraph(w, d, h));
        ShelfSnaps(GetObjSnaps(obj), w, d, h, DravikTiskelIsWireShelf(obj));
        WireAttaches(GetObjAttaches(obj), w, d, h, Type(obj));
    } else {
        const bool cd = IsCD(obj);
        // The two pictures of a CD shelf are built separately, so that each place has a graph of
        // its own.
        PutObjGraphs(obj, cd ? TiskelCDShelfGraph(w, d, h, c) : TiskelMetalShelfGraph(w, d, h, c),
                     cd ? TiskelCDShelfGraph(w, d, h, c) : ShelfBoxGraph(w, d, h));
        ShelfSnaps(GetObjSnaps(obj), w, d, h, false);
        MetalAttaches(GetObjAttaches(obj), w, d, h, cd);
    }
    InvalidateBoundBox(obj);
}

void ShowMessage(Snapper* obj)
{
    char text[100];
    // The text goes through "%s" so that a percent sign in it isn't read as a format.
    mSafeSPrintfN(text, sizeof text, "%s",
                  GetRs(kPkg, Type(obj) == 2 ? "WireFrame"
                              : IsWire(obj)  ? "WireShelf"
                                             : ObjClass(obj)->name));
    PutStatusText(text);
}

void Enter(Snapper* obj, PointValue p, int32_t flag)
{
    // Metal and CD shelves come in chrome, whatever the page's colour shows.
    if (!IsWire(obj)) DravikTiskelPutChromeFrame(obj);
    if (auto parent = Base<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
    // The base's Enter may leave the object no longer fully alive; it is reshaped only if it still
    // is, and then with the colour and sizes it has by now.
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

// A wire frame's first drop lays its glass plate on it; a later drop, which may have fitted the
// frame into a bay of another width, gives the plate it carries the catalogue's size for it.
void Drop(Snapper* obj, PointValue p)
{
    // Read before the base's handler runs, since the drop itself changes the answer.
    const bool first = !IsDropped(obj);
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // Plates concern the wire frame, type 2; the other shelves are finished here.
    if (!IsFullyAlive(obj) || Type(obj) != 2) return;
    Attach* center = FindAttach(obj, &zn::center);
    if (first) {
        DravikTiskelInsertFramePlate(center);
    } else if (Snapper* plate = center ? GetAttachNameConnect(obj, &zn::center) : nullptr) {
        // When the catalogue has no plate of this size the miss is logged and the drop still
        // stands.
        if (!DravikTiskelMatchGlassPlate(plate, obj))
            zprintf("Tiskel: no catalogue plate for the wire frame %gx%g\n", Real(obj, &zcs::width),
                    Real(obj, &zcs::depth));
    }
}

Graph* ToolboxShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // This line and the next put the colour on the object before FrameRgb reads it.
    if (IsExactly(obj, "MetalShelf")) DravikTiskelPutMetalShelfColor(obj);
    if (IsCD(obj)) DravikTiskelPutChromeFrame(obj);
    const rgb c = FrameRgb(obj);
    Graph* root = NewGraph();
    Graph* g = AddSubGraphScaled(root, 0, 0, 0, 4, &gd::None);
    // A reduced grid at four times the scale: a count of 2 draws one cross wire and 0 draws none,
    // with three wires lengthwise. The real wire shelf has eight cross wires.
    if (IsWire(obj))
        AppendGraph(g, TiskelAddWireGrid(w, d, h, Type(obj) == 2 ? 0 : 2, 3, c));
    else
        AppendGraph(g,
                    IsCD(obj) ? TiskelCDShelfGraph(w, d, h, c) : TiskelMetalShelfGraph(w, d, h, c));
    return root;
}

int32_t UpdateStateChange(Snapper* obj)
{
    // The base measures the shelf's own line afresh, which lies idle under a plate.
    const double before = Real(obj, &zcs::StandOnThick);
    if (auto parent = Base<int32_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // Metal and CD shelves carry no plate on their centre, so the base's measure is enough for
    // them.
    if (!IsWire(obj) || !FindAttach(obj, &zn::center)) return 1;
    Snapper* p = GetAttachNameConnect(obj, &zn::center);
    // While a plate lies on the shelf things should attach to the plate's line and not to the
    // shelf's; without the plate the shelf's line opens again.
    DravikQ5PutAttachActiveByName(obj, &DravikZname::ShelfHor, p && DravikTiskelIsPlate(p) ? 0 : 1);
    if (!p) return 1;
    // What lies on the shelf only raises the height things stand at.
    const double a = Real(p, &zcs::height);
    // Keeps the highest value met. A difference below kSame is taken as rounding and the property
    // isn't written.
    auto raise = [&](double v) {
        if (v - Real(obj, &zcs::StandOnThick) >= kSame) PutRealProp(obj, &zcs::StandOnThick, v);
    };
    // Example: a shelf at 0 gets a plate of 0.006 and stands at 0.006; an item of 0.02 on the
    // plate raises that to 0.026. If the base then measures 0 at the next change, this line
    // restores 0.026.
    raise(before);
    raise(a);
    if (FindAttach(p, &DravikZname::ShelfHor)) {
        // The line's order must be refreshed before its items are walked.
        InvalidateUpDown(p, &DravikZname::ShelfHor);
        ForEachLineItem(p, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, false,
                        [&](Snapper* item) {
                            // An item stands on the plate, so its height is added to the plate's
                            // thickness; an item without a height is passed over.
                            if (HasProp(item, &zcs::height)) raise(a + Real(item, &zcs::height));
                        });
    }
    return 1;
}

// Drops on a corner upright are dealt with here and don't reach the base: the shelf is replaced by
// the corner's class or refused. Other drops go to the base unchanged.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // On a corner's line a wire shelf becomes the corner's own shelf; nothing else hangs there.
    Snapper* o = placement && placement->attach ? placement->attach->obj : nullptr;
    if (IsTiskelUprightCorner1_25D(o) || IsTiskelUprightCorner2_25D(o)) {
        // Null means that this kind has no counterpart for the corner. That case and a failed
        // replacement both end in the refusal below.
        const char* to = TiskelCornerShelfSwapClass(obj, o);
        auto* klass = to ? static_cast<SnapperClass*>(GetClass(kPkg, to)) : nullptr;
        if (klass && ReplaceAnimated(obj, p, placement->point, placement->angle, placement->snap,
                                     placement->attach, klass))
            return 1;
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Base<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

double StandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent = Base<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    const double z = parent ? parent(obj, p) : 0;
    if (!IsWire(obj)) return z;
    // Stand-on values count downwards, so taking away raises the standing height: from -1.0 a
    // frame gives -1.014 and a wire shelf -1.018.
    return z - (Type(obj) == 2 ? 0.014 : 0.021 - 0.003);
}

// One format serves the four kinds, with width, depth, colour and plate in that order. A kind
// without a plate passes an empty string, and its last %s adds nothing.
void AddArticle(Snapper* listed, const char* format, int32_t w, int32_t d, const char* colour,
                const char* plate, ItemList* list)
{
    char key[kDravikLookupKeySize];
    DravikFormatArticleKey(key, sizeof key, format, w, d, colour, plate);
    DravikLookupItemArticle(listed, key, 1, list);
}

// Articles are listed on the section when there is one, otherwise on the shelf itself. The wire
// kinds give one article and perhaps a corner fitting, a CD shelf gives two.
void GetRefParts(Snapper* obj, Snapper* section, ItemList* list)
{
    Snapper* listed = section ? section : obj;
    // Sizes go into the key as whole centimetres, rounded: 0.46 by 0.187 becomes 46x19. Cutting
    // off would give 18 for the depth.
    const int32_t w = RoundToInt(100 * Real(obj, &zcs::width));
    const int32_t d = RoundToInt(100 * Real(obj, &zcs::depth));
    const char* colour = FrameName(obj);
    if (IsWire(obj)) {
        if (Type(obj) == 2) {
            // A frame without its plate is listed under its own row.
            Snapper* plate =
                FindAttach(obj, &zn::center) ? GetAttachNameConnect(obj, &zn::center) : nullptr;
            const auto* pc = plate ? reinterpret_cast<const DravikColor*>(
                                         GetPropOrNil(plate, &DravikProp::ShelfColor))
                                   : nullptr;
            AddArticle(listed, "Tiskel WireFrame%dx%d%s%s", w, d, colour,
                       DravikKeyWord(pc ? DravikGetColorName(pc) : nullptr), list);
        } else {
            AddArticle(listed, "Tiskel WireShelf%dx%d%s%s", w, d, colour, "", list);
        }
        // Checked for the shelf and the frame alike, so this must stay outside the branches above.
        if (DravikTiskelNeedsInCornerFitting(obj))
            DravikLookupItemArticle(listed, "Tiskel InCornerFitting", 1, list);
        return;
    }
    // Not an alternative to the next line: a CD shelf is listed both as its own article and as the
    // metal plate it is made from, in the same size and colour.
    if (IsCD(obj)) AddArticle(listed, "Tiskel CDShelf%dx%d%s%s", w, d, colour, "", list);
    AddArticle(listed, "Tiskel MetalShelf%dx%d%s%s", w, d, colour, "", list);
}

// Numbers the discs on the shelf's line one after the other and returns the next free layer. From
// layer 5, three plain items get 5, 6 and 7, and 8 is returned. Hidden items take no number.
int32_t CDStackLayer2(Snapper* obj, int32_t layer)
{
    if (auto parent = Base<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2))
        layer = parent(obj, layer);
    if (!FindAttach(obj, &DravikZname::CompactDisc)) return layer;
    InvalidateUpDown(obj, &DravikZname::CompactDisc);
    ForEachLineItem(
        obj, &DravikZname::CompactDisc, &DravikIsHorizontalAcc, true, [&](Snapper* item) {
            if (!DravikIsHorizontalAcc(item) || GetPropOrNil(item, &zp::Hidden)) return;
            PutObjLayer2(item, layer);
            // An item that stacks things itself continues from the layer after its own and reports
            // where it ended.
            auto next = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
            layer = next ? next(item, layer + 1) : layer + 1;
        });
    return layer;
}

// The shelf's body in its section: rods and wires for the wire kinds, the plate with its edge
// (and the dividers of a CD shelf) for the metal ones, between the gables' inner faces.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // Written as "not greater than" so that a width or depth that isn't a number is turned away
    // too. A shelf not hung on a gable has no body.
    if (!(w > 0) || !(d > 0) || !GetSnapNameConnect(obj, &zn::left)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungBackOrigin(obj, &rot);
    // The section's frame starts at the left gable's outer face; the shelf at its middle.
    const double x0 = kBarIn;
    std::vector<Q5Block3D> blocks;
    auto block = [&](double x, double y, double z, double a, double b, double c) {
        blocks.push_back(DravikQ5AxisBlock(x0 + x, y, z, a, b, c));
    };
    if (IsWire(obj)) {
        block(kBarIn, 0, 0, w - 2 * kBarIn, kBarT, kBarH);
        block(kBarIn, d - kBarT, 0, w - 2 * kBarIn, kBarT, kBarH);
        const int32_t m = TiskelWireLengthCount(w);
        for (int32_t i = 0; i < m; ++i) {
            // Spreads the wires evenly between the insets: at 0.46 with three wires they lie at x
            // 0.0245, 0.23 and 0.4355. TiskelWireLengthCount gives at least 3, so m - 1 can't be
            // zero.
            const double x = kWireIn + (w - 2 * kWireIn) * i / (m - 1);
            // Centred on kWireZ, from z 0.0085 to 0.0125, and fitted between the inner sides of
            // the two bars.
            block(x - kWireT / 2, kBarT, kWireZ - kWireT / 2, kWireT, d - 2 * kBarT, kWireT);
        }
        const int32_t k = TiskelWireCrossCount(Type(obj));
        // Starts at 1 and stops before k, so a count of 9 gives eight wires and 0 gives none. They
        // lie half a thickness lower than the lengthwise ones, from z 0.0065 to 0.0105, so the two
        // sets meet without a gap.
        for (int32_t i = 1; i < k; ++i)
            block(kWireIn, d * i / k - kWireT / 2, kWireZ - kWireT, w - 2 * kWireIn, kWireT,
                  kWireT);
    } else {
        block(kBarIn, 0, 0, w - 2 * kBarIn, d, 0.002);
        // The edge is 0.002 thick and lies within the depth, from z -0.021 to the plate at 0.
        block(kBarIn, d - 0.002, -kBarH, w - 2 * kBarIn, 0.002, kBarH);
        // For a width of 0.46 the plate ends at 0.4495: the fourteenth divider at 0.4239 stays,
        // and the fifteenth at 0.4553 is left out.
        if (IsCD(obj)) {
            // Centres the divider in the depth: (0.187 - 0.162) / 2 leaves 0.0125 at the front and
            // at the back.
            const double e = (d - kDividerLen) / 2;
            // The picture's last dividers of a wide shelf reach into the gable: the body keeps
            // those under the plate.
            for (int32_t i = 0, n = TiskelCDDividerCount(w); i < n; ++i)
                if (TiskelCDDividerX(i) + 0.001 - (w - kBarIn) < kSame)
                    block(TiskelCDDividerX(i) - 0.001, e, -kDividerDrop, 0.002, kDividerLen,
                          kDividerDrop);
        }
    }
    return DravikQ5Body3D({{blocks, FrameName(obj)}}, origin, rot);
}

// May return null, so callers test the result before they set anything on it.
SnapperClass* NewShelfClass(const char* name, const char* parentName)
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, parentName));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    if (klass) SetClassOwnGraphs(klass);
    return klass;
}

void PutSizes(SnapperClass* klass)
{
    PutRealProp(klass, &zcs::width, kDefaultW);
    PutRealProp(klass, &zcs::depth, kDefaultD);
    PutRealProp(klass, &zcs::height, kDefaultH);
    PutRealProp(klass, &zcs::UpThick, 0.021);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    // The starting value; UpdateStateChange raises it as things are laid on the shelf.
    PutRealProp(klass, &zcs::StandOnThick, 0);
}

// Called for three of the classes. WireFrame gets the same functions from WireShelf, so a slot
// that must differ for the frame has to test Type or the exact class.
void PutSlots(SnapperClass* klass)
{
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
}

void WireTemplates(SnapperClass* klass, int32_t type)
{
    const rgb c = GetIndexColor(30);
    // No object is passed for a class picture, which also leaves out the check on shared gables.
    PutClassGraphs(klass, TiskelWireShelfGraph(nullptr, kDefaultW, kDefaultD, kDefaultH, type, c),
                   ShelfBoxGraph(kDefaultW, kDefaultD, kDefaultH));
    Snap* snaps = ShelfSnaps(nullptr, kDefaultW, kDefaultD, kDefaultH, type == 1);
    // Built with the functions Reshape uses, so that an object's lists have the entries a later
    // reshape expects.
    PutClassSnaps(klass, snaps, 2.0, WireAttaches(nullptr, kDefaultW, kDefaultD, kDefaultH, type));
}

void MetalTemplates(SnapperClass* klass, bool cd)
{
    const rgb c = GetIndexColor(30);
    Graph* g = cd ? TiskelCDShelfGraph(kDefaultW, kDefaultD, kDefaultH, c)
                  : TiskelMetalShelfGraph(kDefaultW, kDefaultD, kDefaultH, c);
    // The CD shelf needs a second graph of its own here; g can't be given twice.
    PutClassGraphs(klass, g,
                   cd ? TiskelCDShelfGraph(kDefaultW, kDefaultD, kDefaultH, c)
                      : ShelfBoxGraph(kDefaultW, kDefaultD, kDefaultH));
    Snap* snaps = ShelfSnaps(nullptr, kDefaultW, kDefaultD, kDefaultH, false);
    PutClassSnaps(klass, snaps, 2.0, MetalAttaches(nullptr, kDefaultW, kDefaultD, kDefaultH, cd));
}

}  // namespace

int32_t DravikTiskelIsWireShelf(const Snapper* obj) { return IsExactly(obj, "WireShelf") ? 1 : 0; }
int32_t DravikTiskelIsWireFrame(const Snapper* obj) { return IsExactly(obj, "WireFrame") ? 1 : 0; }
// Accepts derived classes, unlike the two tests above. A CD shelf still isn't one, since its
// parent is the straight shelves' base.
int32_t DravikTiskelIsMetalShelf(const Snapper* obj)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, "MetalShelf") : nullptr;
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

// The number of gaps and not of wires: 9 gaps give eight cross wires. Type 2 gets 0 and so has
// none.
int32_t TiskelWireCrossCount(int32_t type) { return type == 1 ? 9 : 0; }
// A shelf 0.8 wide has four lengthwise wires, any other width three. The width is compared within
// kSame because it may carry a rounding error.
int32_t TiskelWireLengthCount(double width) { return std::fabs(width - 0.8) < kSame ? 4 : 3; }
int32_t TiskelCDDividerCount(double width)
{
    // Fifteen dividers to each 0.46 of width, with the fraction dropped: 0.8 gives 26.09 and so
    // 26. A width of zero or less gives none.
    return width > 0 ? static_cast<int32_t>(width / kDefaultW * 15) : 0;
}
// Index 0 lies at 0.0157 and index 14 at 0.4553. Picture and body both take the place from here.
double TiskelCDDividerX(int32_t i) { return kDividerFirst + kDividerStep * i; }

// Draws from back to front: the back bar, the cross wires, the lengthwise wires, then the front
// bar. The counts come from the caller, so the toolbox can ask for a simpler grid than the plan.
Graph* TiskelAddWireGrid(double w, double d, double, int32_t k, int32_t m, rgb fill)
{
    DravikQ5RestProjection();
    Graph* root = NewGraph();
    Graph* shelf = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::Shelf);
    Bar(AddSubGraphScaled(shelf, 0, 0, 0, 1, &gd::None), w, 0, -0.003, fill);
    for (int32_t i = 1; i < k; ++i) {
        // The wire nearest the front comes first: with k 9 and a depth of 0.187 the distances run
        // from 0.1662 down to 0.0208.
        const double y = static_cast<double>(k - i) / k * d;
        Wire(shelf, kWireIn, kBarT, kWireZ, {0, y, 0}, {{w - 2 * kWireIn, y, 0}});
    }
    // At least two wires, since m - 1 is a divisor below.
    m = m < 2 ? 2 : m;
    for (int32_t i = 0; i < m; ++i) {
        const double x = static_cast<double>((m - 1) - i) / (m - 1) * (w - 2 * kWireIn) + kWireIn;
        Wire(shelf, x, kBarT, kWireZ, {0, 0, 0}, {{0, 0, 0}, {0, d - 2 * kBarT, 0}});
    }
    // Added after the wires, to a group of its own, so the front bar comes later in the drawing
    // than the wire ends that meet it.
    Graph* second = AddSubGraphScaled(shelf, 0, 0, 0, 1, &gd::None);
    Flat(second, kBarIn, d - kBarT, 0, w - 2 * kBarIn, kBarT, fill);
    Across(second, kBarIn, d, 0, w - 2 * kBarIn, kBarH, fill);
    End(second, kBarIn, d - kBarT, 0, kBarH, kBarT, fill);
    DravikQ5RestProjection();
    return root;
}

Graph* TiskelWireShelfGraph(Snapper* shelf, double w, double d, double h, int32_t type, rgb fill)
{
    Graph* g = NewGraph();
    AppendGraph(
        g, TiskelAddWireGrid(w, d, h, TiskelWireCrossCount(type), TiskelWireLengthCount(w), fill));
    // The mark is left out for a class picture, which has no shelf, and when the check on shared
    // gables returns a nonzero value.
    if (shelf && !DravikTiskelCheckSharedGableShelf(shelf)) {
        DravikQ5RestProjection();
        // Gives the two diagonals: y0 = 0 runs from (0, 0) to (w, d), and y0 = d from (0, d) to
        // (w, 0).
        for (const double y0 : {0.0, d}) {
            const PointValue a = P(0, y0, 0), b = P(w, d - y0, 0);
            Graph* path = AddGPath(g, a.x, a.y, 0, &gd::None);
            GPathLineToXY(path, b.x - a.x, b.y - a.y);
            EndGPath(path, 0);
            SetGraphLineType(path, 3);
            SetGraphLineColorIndex(path, 4);
            SetGraphFillColorIndex(path, 4);
        }
        DravikQ5RestProjection();
    }
    return g;
}

Graph* TiskelMetalShelfGraph(double w, double d, double, rgb fill)
{
    DravikQ5RestProjection();
    Graph* root = NewGraph();
    PlateBody(root, w, d, fill);
    DravikQ5RestProjection();
    return root;
}

Graph* TiskelCDShelfGraph(double w, double d, double, rgb fill)
{
    DravikQ5RestProjection();
    Graph* root = NewGraph();
    Graph* shelf = PlateBody(root, w, d, fill);
    const double e = (d - kDividerLen) / 2;
    // Draws a divider as an open U: down 0.03 at the back, along for 0.162 and up again at the
    // front. The picture shows the full count, while the body in Get3D leaves out those that pass
    // the plate's end.
    for (int32_t i = 0, n = TiskelCDDividerCount(w); i < n; ++i)
        Wire(shelf, TiskelCDDividerX(i), 0, 0, {0, e, 0},
             {{0, e, -kDividerDrop}, {0, d - e, -kDividerDrop}, {0, d - e, 0}});
    DravikQ5RestProjection();
    return root;
}

void InitTiskelWireShelfClass()
{
    SnapperClass* klass = NewShelfClass("WireShelf", "TiskelStraightShelfClass");
    if (!klass) return;
    PutSlots(klass);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    DravikDeleteColor(&chrome);
    // Type and reshape functions depend on this number: it decides the cross wires, the strength
    // line and the article key.
    PutProp(klass, &DravikProp::ShelfType, 1);
    PutSizes(klass);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    WireTemplates(klass, 1);
}

void InitTiskelWireFrameClass()
{
    SnapperClass* klass = NewShelfClass("WireFrame", "WireShelf");
    if (!klass) return;
    // The slots, sizes and chrome frame come from WireShelf; what changes is the type and, with
    // it, the templates made below.
    PutProp(klass, &DravikProp::ShelfType, 2);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    WireTemplates(klass, 2);
}

void InitTiskelMetalShelfClass()
{
    SnapperClass* klass = NewShelfClass("MetalShelf", "TiskelStraightShelfClass");
    if (!klass) return;
    PutSlots(klass);
    PutSizes(klass);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    MetalTemplates(klass, false);
}

void InitTiskelCDShelfClass()
{
    SnapperClass* klass = NewShelfClass("CDShelf", "TiskelStraightShelfClass");
    if (!klass) return;
    PutSlots(klass);
    // Set for this class alone, as the other shelves have no line of discs to number.
    SetStdSlot(klass, kSlotUpdateStackLayer2, &CDStackLayer2);
    PutSizes(klass);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    MetalTemplates(klass, true);
}
