// The series' plan section and its variants.
#include "dravik/q5/b2d.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/wheel.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/refplace.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/drawattach.h"

// Draws, connects and stretches a shelf section in plan and keeps the elevation object tied to it,
// its reference, in step. Reshape turns an object's properties into one shape record, from which
// the pictures, snaps and attaches are built; the class records get theirs from the same builders
// with a record that has no object. A drop passes through DoSnap, then either DontSnap or Snapped,
// and Connected raises a flag that MirrorConnectRefs needs and Drop clears. A stretch notes its
// starting width first, and MoveNeighbors uses and clears it. The variants replace some of the
// plain section's slots and take the rest from it, so its class has to be set up before theirs.
ZR_SOURCE_NAME("dravik/q5/b2d");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kShelf[] = "Q5Shelf";
constexpr double kPi = 3.141592653589793;
// The tolerance for comparing lengths that come out of sums and differences. Lengths are in the
// same unit as the widths and depths, so 1e-10 covers rounding and no real difference in size.
constexpr double kTol = 1e-10;
// The thickness of one end frame. With width w the left gable fills x from 0 to 0.021 and the
// right one from w to w + 0.021, so w runs from outer face to outer face of the left sides, not
// over the whole section.
constexpr double kGable = 0.021;
// Has to stay half of kGable: the attach points and the wall uprights are centred with it, and
// neighbours would stand apart or overlap if the two drifted.
constexpr double kHalfGable = 0.0105;
// The distance of the side snaps from the back edge. It is half of 0.383, so a section of that
// depth has them at y = 0, while one 0.6 deep has them at -0.3 + 0.1915 = -0.1085. Two depths
// joined there stand with their backs in one line.
constexpr double kSnapDist = 0.1915;
constexpr double kRowOffset = 2.8;

// BasicClass slots of the reference pair and the first stretch after a drop.
enum : int32_t {
    kSlotAutoInsertRef = 94,
    kSlotMirrorConnectRefs = 96,
    kSlotAlignText = 98,
    kSlotFirstDropStretch = 170,
};

// Drag-time state (one drag at a time on the one user-interface thread): the connecting flag
// between a connected and the following drop, the guard against activation recursing through
// the neighbours, the width a stretch started from, and the reshape's nesting count.
int32_t gConnecting = 0;
int32_t gActivating = 0;
double gStretchStart = 0;
int32_t gReshaping = 0;

// Counts up for the life of the scope and down again on each way out, an early return or an unwind
// included. It holds a reference, so the counter must outlive it.
struct Flag {
    int32_t& flag;
    explicit Flag(int32_t& f) : flag(f) { ++flag; }
    ~Flag() { --flag; }
};

// The function type comes from the caller and nothing here checks it against the slot number, so a
// wrong signature compiles and fails in the call.
template <class Fn> Fn Slot(const char* className, int32_t slot)
{
    return ClassSlot<Fn>(kPkg, className, slot);
}
// The slots of the class above Q5Shelf, fetched by name and not through the object. An override
// that asked the object's own slot for its parent would get itself back and recurse; the variants
// also use this to pass over the plain section's version.
template <class Fn> Fn Base(int32_t slot) { return Slot<Fn>("DravikQ5ShelfClass", slot); }
template <class Fn> Fn ShelfSlot(int32_t slot) { return Slot<Fn>(kShelf, slot); }

// Null reads as 0, so callers may pass a neighbour or reference that is not there and get a width,
// depth or height of 0.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    // The property cell is narrowed to 32 bits, so this is for small numbers and flags, not for
    // properties that hold a pointer. An unset property reads as 0.
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
int32_t NotBasic(Snapper* obj) { return DravikIsNotBasicClass(obj); }
bool Near(double a, double b) { return std::fabs(a - b) < kTol; }
Snapper* RefOf(const Snapper* obj) { return DravikQ5LiveRef(obj); }
void CallSlot(Snapper* obj, int32_t slot)
{
    // For slots that take the object alone; an empty slot is passed over. Other signatures have to
    // be fetched with ObjSlot and their own type.
    if (auto fn = ObjSlot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}
void Refresh(Snapper* obj) { DravikQ5RefreshObj(obj); }
void PutSnapOn(Snapper* obj, EnumSym name, bool on)
{
    PutActivateAndShowSnap(obj, name, on ? 1 : 0);
}
void PutAttachOn(Snapper* obj, EnumSym name, bool on)
{
    // Shapes differ in the attaches they have, so a name that is not found is passed over.
    if (Attach* a = FindAttach(obj, name)) PutAttachActive(a, on ? 1 : 0);
}
// The 2D sections and corners of any series.
bool IsSection(Snapper* obj) { return obj && DravikIs2D(obj); }
bool IsShelfOrCorner(Snapper* obj)
{
    return obj && (DravikQ5IsShelf(obj) || DravikQ5IsCorner1(obj) || DravikQ5IsCorner2(obj));
}

// ---- builders ----

Snap* MakeSnap(SnapClass* klass, Snap* prev, double x, double y, double angle, EnumSym type,
               EnumSym name, EnumSym group)
{
    Snap* s = NewSnapXY(kPkg, klass, prev, x, y, angle, type, name);
    // A null group leaves the snap without one, as the back snap is built.
    if (s && group) PutSnapZGroup(s, group);
    return s;
}

Attach* PointAt(Attach* prev, EnumSym name, double x, double y, double angle, EnumSym type,
                EnumSym group)
{
    Attach* a = AttachPointXY(prev, name, x, y, type);
    // A point that could not be made hands back the one before it, so the chain being built goes
    // on from there and is not cut off.
    if (!a) return prev;
    // A negative angle means that the point has no direction, as DrawCenter asks with -1; 0 is a
    // real direction and is set.
    if (angle >= 0) AttachAngleXY(a, x, y, angle, nullptr);
    if (group) PutAttachZGroup(a, group);
    return a;
}

double LeftX(const Q5ShelfShape& s) { return s.commonLeft ? kHalfGable : -kHalfGable; }
double RightX(const Q5ShelfShape& s) { return s.width + kHalfGable; }

void WandSides(const Q5ShelfShape& s, int32_t* left, int32_t* right)
{
    *left = *right = 0;
    // The template record has no object and keeps both answers at 0, so the class pictures show
    // gables and no wall uprights.
    if (s.obj) DravikQ5GetWandSides(s.obj, s.ownLeft, s.ownRight, left, right);
}

void MarkExpanding(Graph* g, double width)
{
    // The marks sit at the standard width found below the real one, not at the section's end, so
    // the part beyond them shows how far the section is pulled out.
    const double w = DravikQ5ShelfWidthBelow(width);
    Graph* bar = AddGRect(g, w - 0.08, -0.006, 0.08, 0.012, &gd::None);
    SetGraphFillColorIndex(bar, 14);
    for (double side : {-1.0, 1.0}) {
        Graph* arrow = AddGVector(g, w, 0.006 * side, w - 0.024, 0.018 * side, &gd::None);
        SetGraphLineType(arrow, 3);
        SetGraphLineWidth(arrow, 18);
    }
    // The line has a fixed length of 0.6, the largest depth a section can have, so on shallower
    // sections it reaches past both edges.
    Graph* edge = AddGVector(g, w, -0.3, w, 0.3, &gd::None);
    SetGraphLineType(edge, 2);
    SetGraphLineWidth(edge, 18);
}

void MarkAntiGable(Graph* g, double w, double h, int32_t pos)
{
    // The cross spans from c to c + w, so its centre is at c + w / 2. For w = 0.46, position 2
    // gives 0.23 to 0.69, centred on the right end, and any other position gives -0.23 to 0.23,
    // centred on the left end.
    const double c = pos == 2 ? w / 2 : -w / 2;
    const double x0 = c, y0 = -h / 2;
    const double pts[][2] = {{-0.0125, 0},    {w / 2 - 0.0125, h / 2}, {-0.0125, h},
                             {0.0125, h},     {w / 2, h / 2 + 0.0125}, {w - 0.0125, h},
                             {w + 0.0125, h}, {w / 2 + 0.0125, h / 2}, {w + 0.0125, 0},
                             {w - 0.0125, 0}, {w / 2, h / 2 - 0.0125}, {0.0125, 0}};
    // The count is the starting point plus the twelve of the table and has to follow the table
    // when points are added or taken away. The start lies between the last and first table points
    // on the same edge, so the outline closes straight.
    Graph* path = NewGPolygonN(13, &gd::None);
    AddGPolygonPoint(path, MakePoint(x0, y0));
    for (const auto& p : pts) AddGPolygonPoint(path, MakePoint(x0 + p[0], y0 + p[1]));
    SetGraphFillColorIndex(path, 4);
    SetGraphLineColorIndex(path, 4);
    AppendGraph(g, path);
}

}  // namespace

Q5ShelfShape Q5ShelfTemplateShape()
{
    // The values follow the order of the record's fields, as in ShapeOf, so a new field has to be
    // placed the same way in both. The null object tells the builders to leave out whatever is
    // read from a section.
    return {nullptr, "", 0.27, 0.383, 1, 1, 1, 0, 0, 0, kSnapDist, kSnapDist, GetIndexColor(30)};
}

int32_t Q5ShelfOutlineColorIndex(Snapper* section)
{
    // The ordinary outline is index 1. UpdateStateChange sets the property for a section within a
    // desk, and just then is the line matched to the desk's colour.
    if (!section || !GetPropOrNil(section, &zp::TopLayerOutLine)) return 1;
    int32_t index = 1;
    // The walk steps over the first node of the list, as the other walks over connections here do.
    for (Connect* c = GetObjConnects(section) ? GetObjConnects(section)->next : nullptr; c;
         c = c->next) {
        Snapper* n = GetConnectObj(c);
        if (!n || !DravikQ5IsDesk(n)) continue;
        const auto* colour =
            reinterpret_cast<const DravikColor*>(GetPropOrNil(n, &DravikProp::DravikColor));
        const rgb c3 = DravikGetColorRgb(colour);
        // There is no break, so with several desks connected the last one in the list decides the
        // colour.
        index = GetContrastColorIndex(c3);
    }
    return index;
}

Graph* Q5ShelfExtra2dGraph(Snapper* section, double x, double y)
{
    Graph* g = NewGraph();
    Graph* sub = AddSubGraph(g, x, y, 0, &gd::None);
    Snapper* ref = RefOf(section);
    // A section without a living reference has nothing hung on it; the answer is then an empty
    // graph, not null, and callers can append it unasked.
    if (!ref) return g;
    auto add = [&](Snapper* member) {
        if (auto* extra = reinterpret_cast<Graph*>(GetPropOrNil(member, &DravikProp::Extra2d)))
            AppendGraph(sub, CopyGraph(extra));
    };
    // The walk over the reference's connections is bracketed by the break slot before and the mend
    // slot after, as everywhere in this code. A return between the two would leave the reference
    // broken.
    CallSlot(ref, kSlotBreakRefObj);
    ForEachConnected(ref, 0, add);
    CallSlot(ref, kSlotMendRefObj);
    // What hangs on the two upright lines is gathered separately, by line, and after the mend.
    // Pictures are copied in, because the property keeps its own graph for the next reshape.
    for (EnumSym line : {&DravikZname::LeftVert, &DravikZname::RightVert})
        ForEachLineItem(ref, line, &NotBasic, false, add);
    return g;
}

Graph* Q5ShelfPlanGraph(const Q5ShelfShape& s)
{
    const int32_t line = Q5ShelfOutlineColorIndex(s.obj);
    // The label is left out while the section is animated and while it stands in a stack.
    const bool showLabel =
        !s.animating && !(s.obj && GetSnapNameConnect(s.obj, &DravikZname::InStack2D));
    const rgb fill = s.obj && DravikQ5IsSindor(s.obj) ? DravikGetStdColorRgb("GreenGlass") : s.fill;
    Graph* g = NewGraph();
    // The hung items' pictures are placed from the middle of the back edge. That middle lies
    // between the gable centres, 0.0105 and w + 0.0105, hence the extra half gable on top of w /
    // 2.
    if (s.obj) AppendGraph(g, Q5ShelfExtra2dGraph(s.obj, s.width / 2 + kHalfGable, -s.depth / 2));
    int32_t leftWall = 0, rightWall = 0;
    WandSides(s, &leftWall, &rightWall);
    AppendGraph(g, DravikTopSheetGraph(s.label, s.width - kGable, s.depth, kGable, showLabel, fill,
                                       line, leftWall || rightWall));
    // A wall upright is drawn 0.06 wide and 0.037 deep behind the back edge, a gable across the
    // full depth. This runs for owned ends alone, so a gable shared by two sections is drawn once.
    auto end = [&](double centre, bool wall) {
        Graph* r = wall
                       ? AddGRect(g, centre - 0.03, -s.depth / 2 - 0.037, 0.06, 0.037, &gd::None)
                       : AddGRect(g, centre - kHalfGable, -s.depth / 2, kGable, s.depth, &gd::None);
        SetGraphLineColorIndex(r, line);
        SetGraphFillColor(r, fill);
    };
    if (s.ownLeft) end(kHalfGable, leftWall);
    if (s.ownRight) end(s.width + kHalfGable, rightWall);
    if (s.obj) {
        // The marks go into a sub-graph of their own because UpdateStackLayer2 puts this id one
        // layer above the top sheet; drawn straight into g they would not get that layer.
        Graph* edge = AddSubGraph(g, 0, 0, 0, &DravikGid::TopEdge);
        Graph* wheel = AddSubGraph(edge, 0.1, -s.depth / 2 + 0.03, 0, &gd::None);
        AppendGraph(wheel, DravikWheelGraph(Int(s.obj, &DravikProp::WheelType), 0));
        if (DravikQ5IsA(s.obj, "Q5ExpandingShelf")) MarkExpanding(edge, s.width);
        if (DravikQ5IsAntiGable(s.obj))
            MarkAntiGable(edge, s.width, s.depth + 0.025, Int(s.obj, &DravikProp::AntiGablePos));
    }
    return g;
}

Graph* Q5ShelfSecondGraph(const Q5ShelfShape& s)
{
    Graph* g = NewGraph();
    // The picking area reaches one gable thickness past the origin on the left and to the outer
    // face of the right gable: for w = 0.46 it runs from -0.021 to 0.481.
    AddGRect(g, -kGable, -s.depth / 2, s.width + 2 * kGable, s.depth, &gd::None);
    if (s.obj) AppendGraph(g, Q5ShelfExtra2dGraph(s.obj, s.width / 2 + kHalfGable, -s.depth / 2));
    return g;
}

Snap* Q5ShelfSnaps(Snap* list, const Q5ShelfShape& s)
{
    // A null list builds the snaps for a class record; otherwise the snaps in the list are
    // reshaped. Both ways run through the same calls in the same order, so a snap added here
    // changes both.
    BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass("DravikMain", "DravikWidthStretch2Class"));
    auto* basic = static_cast<SnapClass*>(GetClass("ZR", "BasicSnapClass"));
    const double xL = LeftX(s), xR = RightX(s);
    // Measured from the back edge, so the distances and not the depth decide where neighbours line
    // up. Negated below, the same values give the front pair: at depth 0.6 the back pair is at
    // -0.1085 and the front pair at 0.1085.
    const double yL = -s.depth / 2 + s.snapDistL, yR = -s.depth / 2 + s.snapDistR;
    const bool desk = Near(s.depth, 0.383);
    Snap* first =
        MakeSnap(stretch, nullptr, xL, yL, kPi, &DravikSnap::ShelfSide, &zn::left, &zg::left);
    Snap* p = first;
    // The snap connects at the gable's centre or outside it but is drawn at the gable's inner
    // face, x = 0.021; the right one is drawn at x = width in the same way.
    if (p) PutSnapDrawPos(p, MakePoint(kGable, yL));
    p = MakeSnap(stretch, p, xR, yR, 0, &DravikSnap::ShelfSide, &zn::right, &zg::right);
    if (p) PutSnapDrawPos(p, MakePoint(s.width, yR));
    p = MakeSnap(stretch, p, xL, -yL, kPi, &DravikSnap::Q5ShelfFront, &zn::left2, &zg::left);
    if (p) {
        PutSnapDrawPos(p, MakePoint(kGable, -yL));
        PutSnapShowSymbol(p, 1);
    }
    p = MakeSnap(stretch, p, xR, -yR, 0, &DravikSnap::Q5ShelfFront, &zn::right2, &zg::right);
    if (p) {
        PutSnapDrawPos(p, MakePoint(s.width, -yR));
        PutSnapShowSymbol(p, 1);
    }
    p = MakeSnap(basic, p, s.width / 2, -s.depth / 2, 3 * kPi / 2, &DravikSnap::ShelfBack, &zn::top,
                 nullptr);
    p = MakeSnap(basic, p, s.width / 2, 0, kPi, &DravikSnap::InStack2D, &DravikZname::InStack2D,
                 &DravikZgroup::InStack2D);
    if (p) {
        // Starts inactive and cannot be dragged by; once something is connected here,
        // UpdateActivation turns the side and back snaps off.
        PutSnapActive(p, 0);
        PutSnapNoDrag(p, 1);
    }
    // Desks take sections 0.383 deep. At other depths a neutral snap with the same name and group
    // is made at the origin, so the list has the same names in the same order at each depth and
    // the reshape meets the snap it expects.
    p = desk ? MakeSnap(basic, p, xL, yL, kPi, &DravikSnap::DeskLeft, &DravikZname::DeskLeft,
                        &zg::left)
             : MakeSnap(basic, p, 0, 0, 0, &zt::NilSnap, &DravikZname::DeskLeft, &zg::left);
    if (p) PutSnapActive(p, 0);
    p = desk ? MakeSnap(basic, p, xR, -yR, 0, &DravikSnap::DeskRight, &DravikZname::DeskRight,
                        &zg::right)
             : MakeSnap(basic, p, 0, 0, 0, &zt::NilSnap, &DravikZname::DeskRight, &zg::right);
    if (p) PutSnapActive(p, 0);
    // The inner-face snaps for a section joined to another's front line start inactive.
    // Stretchable looks them up to compare depths.
    p = MakeSnap(basic, p, kGable, 0, kPi, &DravikSnap::ShelfOnShelf, &DravikZname::LeftShelf,
                 &zg::left);
    if (p) PutSnapActive(p, 0);
    p = MakeSnap(basic, p, s.width, 0, 0, &DravikSnap::ShelfOnShelf, &DravikZname::RightShelf,
                 &zg::right);
    if (p) PutSnapActive(p, 0);
    // Ends the reshape begun at the top. Left out, the kernel would stay in that state when the
    // next snaps are made.
    BeginSnapReshape(nullptr);
    return list ? list : first;
}

Attach* Q5ShelfAttaches(Attach* list, const Q5ShelfShape& s)
{
    // As with the snaps, a null list builds new attaches and a given one is reshaped, so the order
    // of the calls below is the same for both.
    if (list) BeginAttachReshape(list);
    const double xL = LeftX(s), xR = RightX(s), w = s.width, d = s.depth;
    const double yL = -d / 2 + s.snapDistL, yR = -d / 2 + s.snapDistR;
    int32_t leftWall = 0, rightWall = 0;
    WandSides(s, &leftWall, &rightWall);
    // At a wall upright the point keeps its name and place and loses its type. The names stay the
    // same for each shape, and code that finds an attach by name goes on working.
    auto wallAware = [](int32_t wall, EnumSym type) { return wall ? nullptr : type; };
    Attach* first =
        PointAt(nullptr, &zn::left, xL, yL, kPi, &DravikSnap::ShelfSide, &DravikZgroup::LR2D);
    Attach* a = first;
    a = PointAt(a, &zn::right, xR, yR, 0, &DravikSnap::ShelfSide, &DravikZgroup::LR2D);
    a = PointAt(a, &zn::left2, xL, -yL, kPi, wallAware(leftWall, &DravikSnap::Q5ShelfFront),
                &DravikZgroup::LR2D);
    a = PointAt(a, &zn::right2, xR, -yR, 0, wallAware(rightWall, &DravikSnap::Q5ShelfFront),
                &DravikZgroup::LR2D);
    // The back line stops 0.01 short of both ends. With a wall upright on either side it has no
    // type, as the profile takes up the space behind the back edge.
    a = AttachLineXY(a, &zn::top, 0.01, -d / 2, w - 0.01, -d / 2, 3 * kPi / 2, 0,
                     leftWall || rightWall ? nullptr : &DravikSnap::ShelfBack);
    PutAttachZGroup(a, &DravikZgroup::Back);
    a = PointAt(a, &zn::downLeft, 0.19, d / 2 - kHalfGable, kPi / 2, nullptr, &zg::downLeft);
    // Mirrors downLeft about the middle of the whole section: 0.19 and w - 0.169 have their mean
    // at w / 2 + 0.0105.
    a = PointAt(a, &zn::downRight, w - 0.19 + kGable, d / 2 - kHalfGable, kPi / 2, nullptr,
                &zg::downRight);
    a = PointAt(a, &zn::DrawCenter, w / 2 + kHalfGable, 0, -1, &zt::Draw, &zg::DrawCenter);
    if (!list) PutAttachCarry(a);
    // Called in both modes: in a reshape the corner points are already in the list and the answer
    // is not needed, while a new build gets a separate list that is linked on below.
    Attach* corners = MakeCornerDrawAttaches(kHalfGable, -d / 2, w, d);
    if (!list) {
        // PointAt falls back to the point before it, so a null here comes from a line that could
        // not be made. The end of the chain is then looked up again from its first point, so that
        // the corners are still linked on.
        if (!a && first) {
            ZR_ERROR("ERROR",
                     "Ostravend has produced an error that should be logically impossible");
            a = LastAttach(first, nullptr);
        }
        if (a) {
            // After linking, a moves on to the last corner; the points that follow would otherwise
            // be put in the middle of the chain.
            a->next = corners;
            while (a->next) a = a->next;
        } else {
            first = a = corners;
            while (a && a->next) a = a->next;
        }
    }
    a = AttachLineXY(a, &DravikZname::InStack2D, kHalfGable, 0, w - kHalfGable, 0, 0, 0, nullptr);
    PutAttachZGroup(a, &DravikZgroup::InStack2D);
    a = PointAt(a, &DravikZname::TopLeft, kHalfGable, 0, 3 * kPi / 2, &DravikSnap::Topdeco,
                &DravikZgroup::TopLeft);
    a = PointAt(a, &DravikZname::TopRight, w + kHalfGable, 0, 3 * kPi / 2, &DravikSnap::Topdeco,
                &DravikZgroup::TopRight);
    a = PointAt(a, &DravikZname::Sliding, w / 2 + kHalfGable, d / 2, kPi / 2,
                &DravikSnap::Q5SlidingDoor, &DravikZgroup::Sliding);
    a = PointAt(a, &DravikZname::WSupportLU, kHalfGable, -d / 2, 3 * kPi / 2,
                wallAware(leftWall, &DravikSnap::WireSupport), &DravikZgroup::WSupportLU);
    a = PointAt(a, &DravikZname::WSupportLD, kHalfGable, d / 2, kPi / 2,
                wallAware(leftWall, &DravikSnap::WireSupport), &DravikZgroup::WSupportLD);
    a = PointAt(a, &DravikZname::WSupportRU, w + kHalfGable, -d / 2, 3 * kPi / 2,
                wallAware(rightWall, &DravikSnap::WireSupport), &DravikZgroup::WSupportRU);
    a = PointAt(a, &DravikZname::WSupportRD, w + kHalfGable, d / 2, kPi / 2,
                wallAware(rightWall, &DravikSnap::WireSupport), &DravikZgroup::WSupportRD);
    a = PointAt(a, &zn::none, w / 2, 0, kPi, &DravikSnap::Wheel, nullptr);
    // Runs along the front over the whole section with both gables, from 0 to w + 0.021.
    a = AttachLineXY(a, &zn::down, 0, d / 2, w + kGable, d / 2, kPi / 2, 0,
                     &DravikSnap::ShelfOnShelf);
    PutAttachZGroup(a, &zg::down);
    if (list) EndAttachReshape();
    return list ? list : first;
}

double Q5ShelfNormalDepth(double depth)
{
    // A depth within the tolerance of a known size is answered as given, not as the table's value.
    // Callers compare the answer with what they passed, and a depth that is merely off by rounding
    // is then not written again. A depth of 0.45 becomes 0.383.
    for (double d : {0.6, 0.52, 0.383, 0.25})
        if (Near(depth, d)) return depth;
    return 0.383;
}

Snapper* Q5NewReference(Snapper* obj, SnapperClass* klass, double* extra)
{
    Snapper* ref = obj && klass ? NewSnapper(klass, 4) : nullptr;
    // Set before the first return, so the caller can add it to the row offset even when no
    // reference was made.
    if (extra) *extra = 0;
    if (!ref) return nullptr;
    // The reference learns its section before the link is made and before it is reshaped, since
    // its picture is drawn from the section. The section's text comes last, because its number
    // changes from the object's own to the reference's once the link exists.
    PutObjProp(ref, &zp::ref0, obj);
    NewRef(kPkg, "Shelves", obj, ref, 0x10);
    DravikReshapeNeighborsRef(obj);
    ReshapeObj(ref);
    if (auto update = ObjSlot<intptr_t (*)(Snapper*, const char*)>(obj, kSlotUpdateText))
        update(obj, GetRs(kPkg, "Q5RefText"));
    // A section with something at its back needs more distance between plan and elevation. With
    // heights of 0.4 and 2.2 the extra is 1.1 * 2.6 = 2.86, which MakeReference adds to the row
    // offset of 2.8.
    if (extra && GetSnapNameConnect(obj, &zn::top))
        *extra = 1.1 * (GetObjBoundBox(obj).height + GetObjBoundBox(ref).height);
    return ref;
}

const char* Q5ShelfRefClassName(Snapper* section)
{
    if (!section) return nullptr;
    // Asked before the depths, since the wall-mounted kind has its own elevation class whatever
    // its depth.
    if (DravikQ5IsSindorWallMounting(section)) return "Q5Shelf_25D_38_WallMount";
    const double d = Real(section, &zcs::depth);
    if (Near(d, 0.383)) return "Q5Shelf_25D_38";
    if (Near(d, 0.52)) return "Q5Shelf_25D_52";
    if (Near(d, 0.6)) return "Q5Shelf_25D_60";
    if (Near(d, 0.25)) return "Q5Shelf_25D_25";
    // No elevation class fits this depth. The callers that insert references bring the depth onto
    // a known size first, so that this is not reached through them.
    return nullptr;
}

double Q5ExpandingShelfLimitWidth(double x, int32_t productGroup)
{
    static const double kSindor[] = {0.46, 0.65, 0.85};
    const double first = productGroup == 2 ? kSindor[0] : kQ5ShelfWidths[0];
    const double last = productGroup == 2 ? kSindor[2] : kQ5ShelfWidths[5];
    const double requested = x;
    const double b = DravikQ5ShelfWidthBelow(x);
    // Less than one step above the standard width is raised by half a step, so that it rounds up
    // to the first step: with b = 0.65, 0.66 becomes 0.675 and then 0.68. A value at one step is
    // left out of this, because rounding may put it a hair under 0.03, and the raise would carry
    // it to two steps.
    if (x - b < 0.03 && std::fabs(x - b - 0.03) >= kTol) x += 0.015;
    // Rounds to whole steps of 0.03 above the standard width. With b = 0.65 and x = 0.70, 0.05 /
    // 0.03 + 0.5 is about 2.17, so two steps give 0.71.
    x = b + 0.03 * std::floor((x - b) / 0.03 + 0.5);
    // The limits are one step above the smallest width and 0.17 above the largest; for product
    // group 2 that is 0.49 to 1.02.
    x = std::max(x, first + 0.03);
    x = std::min(x, last + 0.2 - 0.03);
    // The standard width itself is not an answer, as the section would then not be pulled out. If
    // the steps or limits land on it, the result goes one step on in the direction it was already
    // moved from the request.
    if (std::fabs(x - b) < kTol) x = x - requested >= kTol ? x + 0.03 : x - 0.03;
    return x;
}

double Q5SindorWallMountingLimitWidth(double x)
{
    // Clamps to 0.46 up to 1.24. A width past a limit by less than the tolerance stays as it is,
    // so a rounding error does not count as a change.
    if (x - 1.24 >= kTol) return 1.24;
    if (0.46 - x >= kTol) return 0.46;
    return x;
}

void DravikMoveRefToSnap(Snapper* ref, Snapper* other, PointValue target, const void* own,
                         const void* theirs)
{
    Snap* mine = FindSnap(ref, own);
    Snap* them = FindSnap(other, theirs);
    // Both snaps are checked before the edges are taken out, so this return cannot leave the
    // reference without its edges.
    if (!mine || !them) return;
    RemoveEdges(ref);
    // Turns the reference so that its snap faces the other one. With both objects unturned, a left
    // snap at pi meeting a right snap at 0 gives 0 + pi - pi = 0; two snaps both at 0 give a half
    // turn.
    double turn = other->rot - ref->rot + them->rot + kPi - mine->rot;
    // The four full turns are added because fmod keeps the sign of its first argument; the result
    // then falls in 0 up to 2 pi for a sum above -8 pi.
    turn = std::fmod(turn + 8 * kPi, 2 * kPi);
    // The snap's position is read before the move, and the shift is the way from there to the
    // target.
    const PointValue at = GetSnapGlobalPos(ref, own);
    MoveConnected(ref, MakePoint(target.x - at.x, target.y - at.y), turn);
    SnapStationary(ref);
    InsertEdges(ref);
}

namespace {

// ---- reshape ----

Q5ShelfShape ShapeOf(Snapper* obj, const char* label, const GableInfo& l, const GableInfo& r)
{
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    // Positional, in the order of the record's fields. The ownership flags come from the gables
    // looked up by the caller, the shared-gable flags from the section's own properties.
    return {obj,
            label,
            Real(obj, &zcs::width),
            Real(obj, &zcs::depth),
            Int(obj, &DravikProp::AlignBack),
            l.own,
            r.own,
            Int(obj, &DravikProp::CommonGableL),
            Int(obj, &DravikProp::CommonGableR),
            IsAnimating(obj),
            Real(obj, &DravikProp::SnapDistL),
            Real(obj, &DravikProp::SnapDistR),
            colour ? DravikGetColorRgb(colour) : GetIndexColor(30)};
}

intptr_t Reshape(Snapper* obj)
{
    // The nesting count is one for the whole class, not per object: while one section reshapes, a
    // reshape asked of another is dropped as well and not kept for later.
    if (!obj || gReshaping) return 0;
    Flag nested(gReshaping);
    const double depth = Real(obj, &zcs::depth);
    const double normal = Q5ShelfNormalDepth(depth);
    // Written back before anything is drawn, so the pictures, the snaps and the choice of
    // elevation class work from the same depth.
    if (normal != depth) PutRealProp(obj, &zcs::depth, normal);
    // Taken out of the grid while the old extent still holds and put back at the end with the new
    // one. A return added between the two would leave the section unfindable in the grid.
    FlushGridObj(obj);
    // A section with a living reference shows the reference's number, so plan and elevation carry
    // the same one; without it the object's own number is used.
    const int32_t number = RefOf(obj) ? GetRefId(obj) : Int(obj, &zp::rid);
    char label[200];
    mSafeSPrintf(label, "%s%d", GetRs(kPkg, "Q5RefText"), number);
    GableInfo l {}, r {};
    // Settles who draws each gable and how high it is. The heights are stored because
    // UpdateActivation and Get3D read them later without looking the gables up for that.
    DravikGetCommonGables(obj, 0, &l, &r);
    PutRealProp(obj, &DravikProp::LeftHeight, l.height);
    PutRealProp(obj, &DravikProp::RightHeight, r.height);
    const Q5ShelfShape shape = ShapeOf(obj, label, l, r);
    Graph* second = Q5ShelfSecondGraph(shape);
    PutObjGraphs(obj, Q5ShelfPlanGraph(shape), second);
    Q5ShelfSnaps(GetObjSnaps(obj), shape);
    Q5ShelfAttaches(GetObjAttaches(obj), shape);
    // The new pictures make the old box stale before the text is aligned, and the aligned text
    // makes it stale again, so it is dropped both times before the grid takes the section.
    InvalidateBoundBox(obj);
    CallSlot(obj, kSlotAlignText);
    InvalidateBoundBox(obj);
    PutInGrid(obj);
    return 0;
}

Graph* AnimateShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    Graph* g = NewGraph();
    AddGRect(g, 0, -d / 2, w, d, &gd::None);
    // A thick line one gable thickness in front of the back edge shows during the drag which way
    // round the section is.
    SetGraphLineWidth(AddGVector(g, 0, -d / 2 + kGable, w, -d / 2 + kGable, &gd::None), 18);
    return g;
}

intptr_t UpdateText(Snapper* obj, const char* prefix)
{
    // The parent is called just for a living object that has its picture; otherwise the call is
    // logged and 0 answered. The log copes with a null object or class.
    if (IsFullyAlive(obj) && GetObjGraph(obj)) {
        if (auto parent = Base<intptr_t (*)(Snapper*, const char*)>(kSlotUpdateText))
            return parent(obj, prefix);
        return 0;
    }
    zprintf("  STRANGE: updateText for %x %s with no fully alive snapper\n",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)),
            obj && obj->klass ? static_cast<const ClassRecordHead*>(obj->klass)->name : "");
    return 0;
}

// ---- in use ----

// The toolbox's choices for a new section: depth (when asked), height and ends, the chrome
// frame with its widths and heights.
void ApplyChoices(Snapper* obj, bool depth)
{
    if (depth) DravikQ5SetDepthFromChoice(obj);
    DravikQ5SetHeightFromChoice(obj);
    DravikQ5SetTypesFromChoices(obj);
    DravikQ5PutStdColor(obj, &DravikProp::FrameColor, "Chrome");
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    // The lists of widths and heights depend on the frame colour and the depth, so both have to be
    // settled before them. With depth false the lists are built for the depth the object already
    // has.
    DravikQ5BuildValidWidths(obj, colour, Real(obj, &zcs::depth));
    DravikQ5BuildValidHeights(obj, colour, Real(obj, &zcs::depth), 0, 0);
    PutProp(obj, &DravikProp::IsWandHeights, 0);
}

intptr_t Enter(Snapper* obj, PointValue p, int32_t flag)
{
    DravikQ5SetProductGroup(obj);
    if (DravikQ5IsSindor(obj)) PutStrProp(obj, &DravikProp::SelectPkg, "DravikQ5Sindor");
    ApplyChoices(obj, true);
    // Set before the parent's enter, so the drag starts at this width. The variants have enter
    // functions of their own because they leave out some of these steps or take another width.
    PutRealProp(obj, &zcs::width, 0.46);
    if (auto parent = Base<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
    return Reshape(obj);
}

Snapper* PastEdge(Snapper* obj, EnumSym snap) { return GetSnapNamePastEdgeConnect(obj, snap); }

// The highest item hanging on an upright, from the lines of the references that meet there.
double HighestOn(Snapper* ref, EnumSym line)
{
    double best = 0;
    if (!ref) return best;
    Attach* a = FindAttach(ref, line);
    if (!a || !IsAttachLine(a)) return best;
    // Item positions are turned into the reference's own coordinates and measured upwards from the
    // line's p1, with y growing downwards: p1 at 0 and an item at -1.2 give a height of 1.2. The
    // answer is 0 when nothing counts.
    const LineValue l = GetAttachLineData(a);
    ForEachLineItem(ref, line, &NotBasic, false, [&](Snapper* item) {
        if (!DravikIsVerticalAcc(item) && !DravikQ5IsA(item, "DravikMirrorRefClass")) return;
        const PointValue at = InverseTransformObjPos(ref, item->p);
        best = std::max(best, l.p1.y - at.y);
    });
    return best;
}

void UpdateActivation(Snapper* obj)
{
    if (auto parent = Base<void (*)(Snapper*)>(kSlotUpdateActivation)) parent(obj);
    Snapper* left = PastEdge(obj, &zn::left);
    Snapper* right = PastEdge(obj, &zn::right);
    // An attach counts as free when the shape has it and nothing is connected to it.
    auto free = [&](EnumSym name) {
        return FindAttach(obj, name) && !GetAttachNameConnect(obj, name);
    };
    bool luU = free(&DravikZname::WSupportLU), luD = free(&DravikZname::WSupportLD);
    bool ruU = free(&DravikZname::WSupportRU), ruD = free(&DravikZname::WSupportRD);
    bool topL = free(&DravikZname::TopLeft), topR = free(&DravikZname::TopRight);
    const bool deskLeft = GetSnapNameConnect(obj, &DravikZname::DeskLeft) && DravikQ5IsDesk(left);
    const bool deskRight =
        GetSnapNameConnect(obj, &DravikZname::DeskRight) && DravikQ5IsDesk(right);
    const bool stacked = GetSnapNameConnect(obj, &DravikZname::InStack2D) != nullptr;
    GableInfo gl {}, gr {};
    DravikGetCommonGables(obj, 0, &gl, &gr);
    // An end whose gable belongs to the neighbour offers no supports and no top decoration here;
    // the neighbour offers them on the same gable.
    if (!gl.own) luU = luD = topL = false;
    if (!gr.own) ruU = ruD = topR = false;
    Snapper* ref = RefOf(obj);
    // A shared upright carries items from both sides, so the own left line is compared with the
    // right line of the left neighbour's reference.
    const double hl = std::max(HighestOn(ref, &DravikZname::LeftVert),
                               HighestOn(RefOf(left), &DravikZname::RightVert));
    const double hr = std::max(HighestOn(ref, &DravikZname::RightVert),
                               HighestOn(RefOf(right), &DravikZname::LeftVert));
    // An item reaching the upright's top takes the place of a top decoration: at a height of 1.98
    // an item at 1.98 shuts it and one at 1.8 does not. The second test keeps an empty upright of
    // height 0 from being shut.
    if (hl - Real(obj, &DravikProp::LeftHeight) > -kTol && hl > 0) topL = false;
    if (hr - Real(obj, &DravikProp::RightHeight) > -kTol && hr > 0) topR = false;
    // The neighbours are brought up to date too, one step far. Their own calls find the count
    // raised and do not go on to their neighbours, which would come back here without end.
    if (!gActivating) {
        Flag guard(gActivating);
        if (left) CallSlot(left, kSlotUpdateActivation);
        if (right) CallSlot(right, kSlotUpdateActivation);
    }
    PutAttachOn(obj, &DravikZname::WSupportLU, luU);
    PutAttachOn(obj, &DravikZname::WSupportLD, luD);
    PutAttachOn(obj, &DravikZname::WSupportRU, ruU);
    PutAttachOn(obj, &DravikZname::WSupportRD, ruD);
    PutAttachOn(obj, &DravikZname::TopLeft, topL);
    PutAttachOn(obj, &DravikZname::TopRight, topR);
    // A section in a stack is held by its stack snap, so its side and back snaps go off.
    for (EnumSym s : {&zn::left, &zn::left2, &zn::right, &zn::right2, &zn::top})
        PutSnapOn(obj, s, !stacked);
    if (deskLeft || deskRight) {
        // Covered means standing on the desk on either side. A covered section offers neither end;
        // otherwise the end away from the desk stays open for the next section.
        const bool covered =
            (left && DravikQ5IsDesk(left) && DravikQ5IsSectionOnDesk(obj, left)) ||
            (right && DravikQ5IsDesk(right) && DravikQ5IsSectionOnDesk(obj, right));
        PutAttachOn(obj, &zn::top, false);
        PutAttachOn(obj, &zn::left, !covered && !deskLeft);
        PutAttachOn(obj, &zn::left2, !covered && !deskLeft);
        PutAttachOn(obj, &zn::right, !covered && !deskRight);
        PutAttachOn(obj, &zn::right2, !covered && !deskRight);
        PutAttachOn(obj, &zn::downLeft, false);
        PutAttachOn(obj, &zn::downRight, false);
        if (Snap* top = FindSnap(obj, &zn::top)) PutSnapActive(top, 0);
    } else if (CountUnbrokenNonEdgeConnects(obj) == 0) {
        // With nothing connected, the ends and the back are opened again, which undoes what a desk
        // shut earlier. A section connected to something other than a desk keeps the state it has.
        if (Snap* top = FindSnap(obj, &zn::top)) PutSnapActive(top, 1);
        for (EnumSym a : {&zn::top, &zn::left, &zn::left2, &zn::right, &zn::right2})
            PutAttachOn(obj, a, true);
    }
}

int32_t Refuse(Snapper* obj, PointValue p)
{
    // Goes through the object's own slot, so that DontSnap also gives back a width that was
    // narrowed for a snap. The answer 0 tells the caller that nothing was snapped.
    if (auto dont = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdDontSnap)) dont(obj, p);
    return 0;
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement->attach;
    Snapper* other = attach ? attach->obj : nullptr;
    if (other && DravikQ5IsDesk(other)) {
        // A desk takes a section that is not hung on the wall, has no item above the desk's height
        // and has no sliding door.
        bool allowed = !DravikQ5IsWallHung(obj);
        Snapper* ref = RefOf(obj);
        if (ref && allowed) {
            const double deskHeight = Real(other, &zcs::height);
            for (EnumSym line : {&DravikZname::LeftVert, &DravikZname::RightVert})
                ForEachLineItem(ref, line, &NotBasic, false, [&](Snapper* item) {
                    if (!DravikIsVerticalAcc(item)) return;
                    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(item, kStdStandOn3Dz);
                    // The slot answers a negated height, hence the sign. With a desk 0.72 high an
                    // item standing at 0.72 is allowed and one at 0.9 is refused.
                    const double level = standOn ? -standOn(item, item->p) : 0;
                    if (level - deskHeight >= kTol) allowed = false;
                });
            if (GetAttachNameConnect(ref, &DravikZname::Sliding)) allowed = false;
        }
        if (!allowed) return Refuse(obj, p);
    }
    const void* name = attach ? GetAttachName(attach) : nullptr;
    if (other && (name == &zn::left || name == &zn::right)) {
        const double d = Real(obj, &zcs::depth), od = Real(other, &zcs::depth);
        const double w = Real(obj, &zcs::width), ow = Real(other, &zcs::width);
        // A section 0.25 deep joins a deeper one just at the width 0.46, so the dragged one is
        // narrowed on the spot. With an elevation in place it must be stretchable first, or what
        // hangs in it would no longer fit.
        if (d == 0.25 && w != 0.46 && od != 0.25) {
            if (RefOf(obj)) {
                auto stretchable = ObjSlot<int32_t (*)(Snapper*, Snap*)>(obj, kStdStretchable);
                if (stretchable && !stretchable(obj, FindSnap(obj, &DravikZname::LeftShelf)))
                    return Refuse(obj, p);
            }
            // Kept until the snap is settled: DontSnap puts this width back, Snapped forgets it.
            PutRealProp(obj, &DravikProp::beforeSnapWidth, w);
            PutRealProp(obj, &zcs::width, 0.46);
            AnimatePos(obj, p);
            // The snaps have to lie at the new width before the parent snaps the section, or it
            // would connect at the old end.
            Reshape(obj);
        } else if (d != 0.25 && od == 0.25 && ow != 0.46) {
            // The mirrored case. Here the section already standing would have to become narrower,
            // and a drag does not change it, so the snap is refused.
            return Refuse(obj, p);
        }
    }
    auto parent = Base<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

void DontSnap(Snapper* obj, PointValue p)
{
    const double before = Real(obj, &DravikProp::beforeSnapWidth);
    // A stored width of 0 means that no narrowing is pending. It is cleared once used, so a second
    // call does not put an older width back.
    if (before != 0) {
        PutRealProp(obj, &zcs::width, before);
        PutRealProp(obj, &DravikProp::beforeSnapWidth, 0);
    }
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdDontSnap)) parent(obj, p);
}

void Snapped(Snapper* obj, Snap* snap, double angle, Attach* attach)
{
    // The snap holds, so the narrowed width is now the real one. Left in place, the old width
    // would come back with the next refused snap.
    PutRealProp(obj, &DravikProp::beforeSnapWidth, 0);
    if (auto parent = Base<void (*)(Snapper*, Snap*, double, Attach*)>(kSlotSnapped))
        parent(obj, snap, angle, attach);
}

intptr_t Connected(Snapper* obj, Snapper* other)
{
    // Raised before the parent runs, so that MirrorConnectRefs, which does nothing without it,
    // works during the connecting. It stays up on the early return as well; Drop clears it.
    gConnecting = 1;
    if (auto parent = Base<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (!other) return 0;
    const bool isLeft = DravikQ5GetSideNeighbour(obj, 1) == other;
    if (IsShelfOrCorner(other)) Q5CornerUpdateTopDecoration(obj, other);
    double value = 0;
    EnumSym side = nullptr;
    // An end on a desk takes its height from the desk. Within a desk the other end gets the shelf
    // height nearest to that, if there is an elevation to ask.
    if (DravikQ5IsDesk(other) && GetSnapNameConnect(obj, &DravikZname::DeskLeft) == other) {
        value = Real(other, &DravikProp::LeftHeight);
        PutRealProp(obj, &DravikProp::LeftHeight, value);
        if (DravikQ5IsWithinDesk(obj) && RefOf(obj))
            PutRealProp(obj, &DravikProp::RightHeight,
                        DravikQ5NearestShelfHeight(RefOf(obj), value));
    } else if (DravikQ5IsDesk(other) && GetSnapNameConnect(obj, &DravikZname::DeskRight) == other) {
        value = Real(other, &DravikProp::RightHeight);
        PutRealProp(obj, &DravikProp::RightHeight, value);
        if (DravikQ5IsWithinDesk(obj) && RefOf(obj))
            PutRealProp(obj, &DravikProp::LeftHeight,
                        DravikQ5NearestShelfHeight(RefOf(obj), value));
    } else if (isLeft && Int(obj, &DravikProp::CommonGableL)) {
        // For a shared gable the side is just noted here; the height is read and limited below.
        // The desk branches leave the side null, so their heights are not limited again.
        side = &DravikProp::LeftHeight;
    } else if (!isLeft && DravikQ5GetSideNeighbour(obj, 0) == other &&
               Int(obj, &DravikProp::CommonGableR)) {
        side = &DravikProp::RightHeight;
    }
    if (side) value = Real(obj, side);
    Snapper* ref = RefOf(obj);
    if (ref && side && (IsSection(other) || DravikQ5IsDesk(other))) {
        // The reference may change the value to what its items and sizes allow before it is
        // written back to that end.
        if (auto limit = ObjSlot<void (*)(Snapper*, double*)>(ref, kSlotLimitHeight))
            limit(ref, &value);
        PutRealProp(obj, side, value);
    }
    if (IsShelfOrCorner(other)) PutProp(obj, &DravikProp::AlignBack, DravikQ5IsAlignShelfBack());
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next)
        if (Snapper* n = GetConnectObj(c))
            if (DravikQ5IsA(n, "WireSupport")) CallSlot(n, kStdUpdateStateChange);
    const bool atLeft = GetSnapNameConnect(obj, &zn::left) == other;
    const bool atRight = GetSnapNameConnect(obj, &zn::right) == other;
    if (atLeft || atRight) {
        // The joint counts as a wall upright if either section says so for the side where they
        // meet: this one's left is the other one's right.
        const bool wall =
            atLeft ? (Int(obj, &DravikProp::LeftIsWand) || Int(other, &DravikProp::RightIsWand))
                   : (Int(obj, &DravikProp::RightIsWand) || Int(other, &DravikProp::LeftIsWand));
        if (wall && ref)
            DravikQ5RefreshJointItems(ref, obj, RefOf(other), other, atLeft ? 1 : 0, 0);
    }
    return 0;
}

void Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // Lowered after the parent's drop, so the connections made in it still move the references.
    gConnecting = 0;
}

int32_t UpdateStackLayer2(Snapper* obj, int32_t layer)
{
    // Takes three layers and answers the next free one: from layer 0 the object lies on 0, its top
    // sheet on 1, the edge marks on 2, and the answer is 3. A stack passes the answer on to the
    // section above.
    PutObjLayer2(obj, layer);
    PutGidLayer(obj, &DravikGid::TopSheet, layer + 1);
    PutGidLayer(obj, &DravikGid::TopEdge, layer + 2);
    return layer + 3;
}

intptr_t UpdateRefLayer2(Snapper* obj)
{
    // The stored layers are removed first, so that the section starts again at layer 0 and not
    // from what a stack gave it.
    RemovePropIfAny(obj, &zp::GraphLayers2);
    return UpdateStackLayer2(obj, 0);
}

intptr_t UpdateStateChange(Snapper* obj)
{
    // Set before the parent's update, since the outline colour of the plan picture depends on it.
    PutProp(obj, &zp::TopLayerOutLine, DravikQ5IsWithinDesk(obj) ? 1 : 0);
    if (auto parent = Base<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    return UpdateRefLayer2(obj);
}

// A section of no size, or of a size no section has (a damaged file), is not read: its pictures
// would be built over the whole of it.
bool SizeReadable(const Snapper* obj, EnumSym symbol)
{
    const double v = GetRealPropOrZero(obj, symbol);
    // Both limits count as readable. Zero has to pass because the end heights start at 0 in the
    // class record; the finite test also catches a NaN.
    return std::isfinite(v) && v >= 0 && v <= 100;
}

// A section is never narrower than nothing: a width read below zero (saved by a program that let
// a handle pass the other end) is taken the other way round, so that the section and what hangs
// in it stay. The smallest standard width stands in for a width of next to nothing.
void TurnNegativeWidth(Snapper* obj)
{
    const double w = GetRealPropOrZero(obj, &zcs::width);
    // Widths that are not finite or lie below -100 are left alone here and are then turned down by
    // SizeReadable.
    if (!(std::isfinite(w) && w < 0 && w >= -100)) return;
    // A width of -0.65 becomes 0.65, while -0.01 becomes the first standard width.
    const double turned = std::max(-w, kQ5ShelfWidths[0]);
    PutRealProp(obj, &zcs::width, turned);
    ZrLogLine(kZrSourceName, __LINE__,
              ZrFormat("a section read %.4f wide is kept %.4f wide\n", w, turned).c_str());
}

int32_t VerifyLoad(Snapper* obj)
{
    // Comes before the size check, which would otherwise refuse the section for the negative width
    // that is put right here. The answer 0 refuses the section.
    TurnNegativeWidth(obj);
    for (EnumSym s : {&zcs::width, &zcs::depth, &DravikProp::LeftHeight, &DravikProp::RightHeight})
        if (!SizeReadable(obj, s)) return 0;
    if (Int(obj, &DravikProp::WheelType) == 4) PutProp(obj, &DravikProp::WheelType, 5);
    auto parent = Base<int32_t (*)(Snapper*)>(kStdVerifyLoad);
    return parent ? parent(obj) : 1;
}

void Loaded(Snapper* obj)
{
    if (auto parent = Base<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    if (RefOf(obj)) DravikReshapeNeighborsRef(obj);
}

// ---- the reference ----

void AlignNeighbourRefs(Snapper* obj, const void*, int32_t (*filter)(const Snapper*))
{
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next) {
        Snapper* n = GetConnectObj(c);
        if (!n) continue;
        if (!filter(n)) break;
        // The neighbour's reference is loosened first where the neighbour meets this section, so
        // that the alignment below starts from references free to move.
        if (PastEdge(n, &zn::left) == obj || PastEdge(n, &zn::right) == obj)
            DravikUnlinkStrayRefs(n, &DravikZgroup::LR2D);
    }
    Snapper* ref = RefOf(obj);
    if (!ref) return;
    for (int left = 1; left >= 0; --left) {
        Snapper* n = DravikQ5GetSideNeighbour(obj, left);
        // A neighbour that has this section on its same side stands the other way round, and one
        // on the front line stands at an angle to it; neither continues the run, so the elevations
        // are not lined up.
        if (!n || DravikQ5GetSideNeighbour(n, left) == obj || DravikQ5StandsOnDownLine(obj, n))
            continue;
        Snapper* nref = RefOf(n);
        if (!nref) continue;
        EnumSym own = left ? &zn::left : &zn::right;
        EnumSym theirs = left ? &zn::right : &zn::left;
        // References already joined at this end are left where they are.
        if (GetSnapNameConnect(ref, own) == nref) continue;
        Snapper* main = DravikGetRef0(nref);
        if (DravikQ5IsCorner1(main) || DravikQ5IsCorner2(main)) continue;
        // Moves this section's reference and leaves the neighbour's in place: its left snap goes
        // onto the neighbour's right one, or the other way about.
        DravikMoveRefToSnap(ref, nref, GetSnapGlobalPos(nref, theirs), own, theirs);
    }
}

// Where a new reference goes: against a neighbour's reference, or (flag 0) beside the group.
PointValue RefPlace(Snapper* obj, Snapper* ref, int32_t* flag)
{
    PointValue point = MakePoint(0, 0);
    *flag = 0;
    bool found = false;
    // Left first, then right, and a place found on the right replaces one from the left.
    for (int left = 1; left >= 0; --left) {
        Snapper* n = PastEdge(obj, left ? &zn::left : &zn::right);
        if (!n) n = PastEdge(obj, left ? &zn::left2 : &zn::right2);
        if (!n) continue;
        Snapper* nref = RefOf(n);
        if (nref) {
            if (!DravikQ5StandsOnDownLine(obj, n)) DravikUnlinkStrayRefs(n, &DravikZgroup::LR2D);
            // The neighbour meets this section with its same side, so it stands turned round. The
            // spacing snaps are then used, which leave a gap between the elevations, and the flag
            // stays 0 because they do not form one run.
            const bool facing = PastEdge(n, left ? &zn::left : &zn::right) == obj ||
                                PastEdge(n, left ? &zn::left2 : &zn::right2) == obj;
            EnumSym theirs = facing ? (left ? &zn::RightSpacing : &zn::LeftSpacing)
                                    : (left ? &zn::right : &zn::left);
            EnumSym mine = facing ? (left ? &zn::LeftSpacing : &zn::RightSpacing)
                                  : (left ? &zn::left : &zn::right);
            // Elevation classes differ in the snaps they have; without both snaps this side gives
            // no place.
            if (!FindSnap(nref, theirs) || !FindSnap(ref, mine)) continue;
            const PointValue t = GetSnapGlobalPos(nref, theirs), m = GetSnapPos(ref, mine);
            // The origin that brings the new reference's snap onto the neighbour's: a target at
            // 3.0 and an own snap at -0.23 give 3.23.
            point = MakePoint(t.x - m.x, t.y - m.y);
            *flag = facing ? 0 : 1;
            found = true;
        } else if (!DravikQ5IsShelf(n)) {
            // A neighbour that is no shelf and has no reference gives a place beside the section,
            // one width to the side and 2.0 or 2.2 in front, in the section's own coordinates.
            point = TransformObjPos(obj, left ? MakePoint(-Real(obj, &zcs::width), 2.0)
                                              : MakePoint(Real(obj, &zcs::width), 2.2));
            *flag = 1;
            found = true;
        }
    }
    (void)found;
    return point;
}

int32_t IsShelfFilter(const Snapper* obj) { return DravikQ5IsShelf(obj); }

void MakeReference(Snapper* obj, const char* className)
{
    auto* klass = className ? static_cast<SnapperClass*>(GetClass(kPkg, className)) : nullptr;
    double extra = 0;
    // An unknown class or a reference that could not be made skips the placing; the section is
    // still refreshed and its neighbours updated.
    if (Snapper* ref = klass ? Q5NewReference(obj, klass, &extra) : nullptr) {
        int32_t flag = 0;
        const PointValue at = RefPlace(obj, ref, &flag);
        PlaceRefObj(obj, ref, flag ? 0 : 1, at, kRowOffset + extra);
        // Placing can end the reference's life, so it is checked again before it is lined up. With
        // flag 0 the reference stands on its own and there is nothing to line it up with.
        if (flag && IsFullyAlive(ref)) {
            AlignNeighbourRefs(obj, &DravikZgroup::LR2D, &IsShelfFilter);
            SnapStationary(ref);
        }
    }
    Refresh(obj);
    DravikUpdateNeighborsActivation(obj);
}

void AutoInsertRef(Snapper* obj)
{
    // The depth is brought onto the four sizes first: a section pasted or typed in with another
    // depth would otherwise never get its elevation, and its accessories would go unlisted.
    const double depth = Real(obj, &zcs::depth);
    if (Q5ShelfNormalDepth(depth) != depth)
        PutRealProp(obj, &zcs::depth, Q5ShelfNormalDepth(depth));
    MakeReference(obj, Q5ShelfRefClassName(obj));
}

void MirrorConnectRefs(Snapper* obj)
{
    // Outside a connecting drop the references stay where they are.
    if (!gConnecting) return;
    // The reference is reshaped first, since the alignment below goes by its snaps, which move
    // with the section's new state.
    if (Snapper* ref = RefOf(obj)) ReshapeObj(ref);
    CallSlot(obj, kSlotUpdateActivation);
    AlignNeighbourRefs(obj, &DravikZgroup::LR2D, &IsShelfFilter);
    DravikUpdateNeighborsActivation(obj);
}

// ---- width stretching ----

Snap* FirstDropStretch(Snapper* obj, PointValue p)
{
    if (Snap* matched = GetAnimateSnap()) {
        const void* name = GetSnapName(matched);
        // The end that has just snapped stays put, so the opposite one becomes the handle: after a
        // match at the left the right end is stretched.
        return FindSnap(obj, name == &zn::left || name == &zn::left2 ? &zn::right : &zn::left);
    }
    auto parent = Base<Snap* (*)(Snapper*, PointValue)>(kSlotFirstDropStretch);
    return parent ? parent(obj, p) : FindSnap(obj, &zn::right);
}

void BeginStretchAnimation(Snapper* obj, Snap* snap)
{
    if (auto parent = Base<void (*)(Snapper*, Snap*)>(kStdBeginStretchAnimation)) parent(obj, snap);
    // MoveNeighbors takes the change in width from this value; 0 there means that no stretch is
    // going on.
    gStretchStart = Real(obj, &zcs::width);
}

bool SideHung(Snapper* member) { return DravikQ5IsSideHung(member) != 0; }

int32_t Stretchable(Snapper* obj, Snap* snap)
{
    auto parent = Base<int32_t (*)(Snapper*, Snap*)>(kStdStretchable);
    bool allowed = parent ? parent(obj, snap) != 0 : true;
    if (Snapper* ref = RefOf(obj)) {
        CallSlot(ref, kSlotBreakRefObj);
        ForEachConnected(ref, 0, [&](Snapper* member) {
            // Items between the two uprights, such as shelves and supports, are made for one width
            // and block the stretch. Items hung on one side do not, as they can follow their end.
            if (allowed && !SideHung(member) &&
                (DravikIsVerticalAcc(member) || DravikQ5IsSupport(member)))
                allowed = false;
        });
        CallSlot(ref, kSlotMendRefObj);
    }
    if (Attach* stack = FindAttach(obj, &DravikZname::InStack2D)) {
        // The list holds the items of the stack line and of the lines joined to it, each naming
        // its object: a live section stacked on this one keeps it from stretching; a neighbour
        // in the run, whose end snap meets the line's end, does not. A corner in the run has no
        // stack snap of its own, so it never stands on the line.
        pseq* items = GetUpDownItems(obj, stack, nullptr);
        for (int i = items ? items->first : 0; items && i <= items->last; ++i) {
            const auto* item = static_cast<const UpDownItem*>(items->cells[i]);
            // Temporary entries do not count as standing on the line.
            Snapper* other = item && !item->temporary ? item->snapper : nullptr;
            if (!other || other == obj || !IsFullyAlive(other) || !IsSection(other)) continue;
            Snap* onStack = FindSnap(other, &DravikZname::InStack2D);
            if (onStack && GetSnapConnect(other, onStack) == obj) allowed = false;
        }
    }
    // A section 0.25 deep next to a deeper one is held at the width DoSnap gave it, so it may not
    // be stretched while they are joined.
    if (allowed && Real(obj, &zcs::depth) == 0.25) {
        for (EnumSym s : {&DravikZname::LeftShelf, &DravikZname::RightShelf}) {
            Snapper* n = GetSnapNameConnect(obj, s);
            if (n && Real(n, &zcs::depth) != 0.25) allowed = false;
        }
    }
    if (GetAttachNameConnect(obj, &DravikZname::Sliding)) allowed = false;
    return allowed ? 1 : 0;
}

void MoveNeighbors(Snapper* obj, PointValue v, double angle, EnumSym group)
{
    if (auto parent = Base<void (*)(Snapper*, PointValue, double, EnumSym)>(kStdMoveNeighbors))
        parent(obj, v, angle, group);
    // The attaches on the right end move with it; the left end and what hangs there stay, as a
    // stretch keeps the section's origin.
    for (EnumSym a : {&DravikZname::TopRight, &DravikZname::WSupportRD, &DravikZname::WSupportRU,
                      &zn::downRight})
        MoveAttachConnected(obj, a, v, angle);
    Snapper* ref = RefOf(obj);
    if (std::fabs(gStretchStart) >= kTol && ref && FindAttach(ref, &zn::right)) {
        const double dw = Real(obj, &zcs::width) - gStretchStart;
        // The elevation is drawn from the section's centre, so both its ends move by half the
        // change: from 0.46 to 0.65, dw is 0.19 and the ends go 0.095 outwards.
        MoveAttachConnected(ref, &zn::right, MakePoint(dw / 2, 0), 0);
        MoveAttachConnected(ref, &zn::RightSpacing, MakePoint(dw / 2, 0), 0);
        MoveAttachConnected(ref, &zn::left, MakePoint(-dw / 2, 0), 0);
        MoveAttachConnected(ref, &zn::LeftSpacing, MakePoint(-dw / 2, 0), 0);
        // Gathered first and moved after the mend, because moving an item changes the connections
        // that the walk goes through.
        std::vector<Snapper*> hung;
        CallSlot(ref, kSlotBreakRefObj);
        ForEachConnected(ref, 0, [&](Snapper* member) {
            if (SideHung(member)) hung.push_back(member);
        });
        CallSlot(ref, kSlotMendRefObj);
        for (Snapper* item : hung) {
            const bool right = item->p.x + dw / 2 - ref->p.x >= kTol;
            // The left snap is opened for the move, so that the item goes alone and does not pull
            // along what it hangs on, and is closed again afterwards.
            BreakSnapNameConnect(item, &zn::left);
            MoveConnected(item, MakePoint(right ? dw : 0, 0), 0);
            MendSnapNameConnect(item, &zn::left);
        }
    }
    // Cleared so that a later move without a stretch does not shift the elevation's neighbours by
    // an old difference.
    gStretchStart = 0;
}

intptr_t ForSideHung(Snapper* obj, void (*fn)(Snapper*))
{
    Snapper* ref = RefOf(obj);
    if (!ref) return 0;
    CallSlot(ref, kSlotBreakRefObj);
    ForEachConnected(ref, 0, [&](Snapper* member) {
        // The function runs while the reference is broken open, so it must not count on the
        // reference's connections being whole.
        if (SideHung(member)) fn(member);
    });
    auto mend = ObjSlot<intptr_t (*)(Snapper*)>(ref, kSlotMendRefObj);
    return mend ? mend(ref) : 0;
}

intptr_t StretchBreakObj(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Base<intptr_t (*)(Snapper*, Snap*, int32_t)>(kStdStretchBreakObj))
        parent(obj, snap, flag);
    // The items hung on one side are taken off the drawing for the stretch; StretchMendObj brings
    // them up to date afterwards.
    return ForSideHung(obj, [](Snapper* member) { EraseSnapper(member); });
}

intptr_t StretchMendObj(Snapper* obj, Snap* snap, int32_t flag)
{
    if (auto parent = Base<intptr_t (*)(Snapper*, Snap*, int32_t)>(kStdStretchMendObj))
        parent(obj, snap, flag);
    return ForSideHung(obj, [](Snapper* member) {
        // The plan picture was made for the old width and is dropped first, so that the state
        // change does not find it again.
        RemovePropIfAny(member, &DravikProp::Extra2d);
        CallSlot(member, kStdUpdateStateChange);
    });
}

// ---- class records ----

void SetUpShelfClass(SnapperClass* klass)
{
    // Runs for each class built through NewShelfClass, so a variant has its own pictures, snaps
    // and starting values and does not share the parent's.
    SetClassOwnGraphs(klass);
    PutClassMultiLayer2(klass, 1);
    const Q5ShelfShape shape = Q5ShelfTemplateShape();
    PutClassGraphs(klass, Q5ShelfPlanGraph(shape), Q5ShelfSecondGraph(shape));
    PutClassSnaps(klass, Q5ShelfSnaps(nullptr, shape), 1.0, Q5ShelfAttaches(nullptr, shape));
    const struct {
        EnumSym symbol;
        double value;
    } reals[] = {{&zcs::width, 0.27},
                 {&zcs::depth, 0.383},
                 {&zcs::height, 0},
                 {&zcs::UpThick, 0.135},
                 {&zcs::DownThick, 0.135},
                 {&DravikProp::LeftHeight, 0},
                 {&DravikProp::RightHeight, 0},
                 {&DravikProp::SnapDistL, kSnapDist},
                 {&DravikProp::SnapDistR, kSnapDist}};
    for (const auto& r : reals) PutRealProp(klass, r.symbol, r.value);
    const struct {
        EnumSym symbol;
        int32_t value;
    } ints[] = {{&DravikProp::CommonGableL, 1},    {&DravikProp::CommonGableR, 1},
                {&DravikProp::LeftIsWand, 0},      {&DravikProp::RightIsWand, 0},
                {&DravikProp::LeftUprightType, 1}, {&DravikProp::RightUprightType, 1}};
    for (const auto& i : ints) PutProp(klass, i.symbol, i.value);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
}

SnapperClass* NewShelfClass(const char* name, const char* parentName)
{
    // The parent is looked up by name, so it must be registered by then. A class that could not be
    // made is answered as null, and the init functions stop there.
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, parentName));
    SnapperClass* klass = NewSnapperClass(kPkg, name, parent, nullptr, nullptr);
    if (klass) SetUpShelfClass(klass);
    return klass;
}

// ---- variants ----

intptr_t ExpandingEnter(Snapper* obj, PointValue p, int32_t flag)
{
    DravikQ5SetProductGroup(obj);
    ApplyChoices(obj, false);
    // One step of 0.03 above the width the object came with, so the section starts pulled out. The
    // depth is left as it is, as the toolbox choice is not asked for it.
    PutRealProp(obj, &zcs::width, Real(obj, &zcs::width) + 0.03);
    if (auto parent = Base<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
    return Reshape(obj);
}

void ExpandingLimitWidth(Snapper* obj, double* width)
{
    // Works on the caller's value in place and allows a null pointer. The product group picks the
    // table of standard widths.
    if (width) *width = Q5ExpandingShelfLimitWidth(*width, Int(obj, &DravikQ5Prop::ProductGroup));
}

intptr_t WallMountingEnter(Snapper* obj, PointValue p, int32_t flag)
{
    // Saved because the expanding enter adds 0.03, which this kind does not want. After putting
    // the width back a second reshape is needed, since the first drew the wider section.
    const double width = Real(obj, &zcs::width);
    ExpandingEnter(obj, p, flag);
    PutRealProp(obj, &zcs::width, width);
    return Reshape(obj);
}

void WallMountingLimitWidth(Snapper*, double* width)
{
    if (width) *width = Q5SindorWallMountingLimitWidth(*width);
}

void WallMountingAutoInsertRef(Snapper* obj)
{
    const double depth = Real(obj, &zcs::depth);
    if (Q5ShelfNormalDepth(depth) != depth)
        PutRealProp(obj, &zcs::depth, Q5ShelfNormalDepth(depth));
    // The class is fixed here, while the plain section picks it by depth. The depth is still
    // normalised first, as the pictures are built from it.
    MakeReference(obj, "Q5Shelf_25D_38_WallMount");
}

void WallMountingActivation(Snapper* obj)
{
    // The plain rules run first and the lines below correct them; the other way round they would
    // be overwritten. A connection at one end shuts the opposite end.
    UpdateActivation(obj);
    if (GetAttachNameConnect(obj, &zn::left)) {
        PutSnapOn(obj, &zn::right, false);
        PutSnapOn(obj, &zn::right2, false);
        PutAttachOn(obj, &zn::right, false);
        PutAttachOn(obj, &zn::right2, false);
    }
    if (GetAttachNameConnect(obj, &zn::right)) {
        PutSnapOn(obj, &zn::left, false);
        PutSnapOn(obj, &zn::left2, false);
        PutAttachOn(obj, &zn::left, false);
        PutAttachOn(obj, &zn::left2, false);
    }
    // Both side snaps are made active again whatever was set above, through the snap itself and
    // not through the helper that also shows it.
    for (EnumSym s : {&zn::left, &zn::right})
        if (Snap* snap = FindSnap(obj, s)) PutSnapActive(snap, 1);
}

intptr_t AntiGableEnter(Snapper* obj, PointValue p, int32_t flag)
{
    ApplyChoices(obj, true);
    if (auto parent = Base<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
    Reshape(obj);
    // Comes after the reshape, which goes over the snaps again. The piece joins a run by its sides
    // alone, so these four are put out and hidden.
    for (EnumSym s :
         {&zn::top, &DravikZname::InStack2D, &DravikZname::LeftShelf, &DravikZname::RightShelf})
        if (Snap* snap = FindSnap(obj, s)) {
            PutSnapActive(snap, 0);
            PutSnapHidden(snap);
        }
    return 0;
}

int32_t AntiGableDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement->attach;
    Snapper* other = attach ? attach->obj : nullptr;
    if (!other) return Refuse(obj, p);
    const double d = Real(obj, &zcs::depth), od = Real(other, &zcs::depth);
    // The piece has to be deeper than the section it meets. Of the pairs among the four depths
    // just 0.6 against 0.25 differs by 0.35, and that one is refused too.
    if (DravikQ5IsAntiGable(other) || DravikQ5IsCorner1(other) || DravikQ5IsCorner2(other) ||
        d - od < kTol || Near(d - od, 0.35))
        return Refuse(obj, p);
    const void* name = GetAttachName(attach);
    Snap* snap = nullptr;
    // With backs aligned the back pair of side points is used, otherwise the front pair, and the
    // piece takes the opposite side of the one it is dropped on.
    if (DravikQ5IsAlignShelfBack()) {
        if (name == &zn::right) snap = FindSnap(obj, &zn::left);
        if (name == &zn::left) snap = FindSnap(obj, &zn::right);
    } else {
        if (name == &zn::right2) snap = FindSnap(obj, &zn::left2);
        if (name == &zn::left2) snap = FindSnap(obj, &zn::right2);
    }
    if (!snap) {
        // Static, so that nested calls coming back here go on with the same count and the limit of
        // 5 holds over all of them.
        static int32_t depthCounter = 0;
        CallDragPosLimited(obj, p, attach, 5, &depthCounter);
        return 0;
    }
    return SnapToAttach(obj, snap, attach, placement->angle, placement->point);
}

void RemoveIfLonely(Snapper* obj)
{
    // The piece has no use without a section beside it, so one left alone is removed. After this
    // call the object may be dead and must not be worked on.
    if (GetSnapNameConnect(obj, &zn::left) || GetSnapNameConnect(obj, &zn::right)) return;
    SnapStationary(obj);
    PutInDeadpool(obj, 1);
}

void AntiGableDrop(Snapper* obj, PointValue p)
{
    Drop(obj, p);
    // The drop may already have ended the object, so it is asked before its snaps are looked at.
    if (IsFullyAlive(obj)) RemoveIfLonely(obj);
}

void AntiGableDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    Q5ShelfDisconnected(obj, other, snap);
    CallSlot(obj, kSlotUpdateActivation);
    if (IsFullyAlive(obj)) RemoveIfLonely(obj);
}

void AntiGableActivation(Snapper* obj)
{
    // Goes straight to the class above the plain section, so the rules for desks, stacks and
    // shared gables do not run here.
    if (auto base = Base<void (*)(Snapper*)>(kSlotUpdateActivation)) base(obj);
    const bool left = PastEdge(obj, &zn::left) != nullptr;
    const bool right = PastEdge(obj, &zn::right) != nullptr;
    // Tells the plan picture where to draw the cross: 2 with a left neighbour puts it on the right
    // end, 1 on the left end.
    PutProp(obj, &DravikProp::AntiGablePos, left ? 2 : 1);
    PutAttachOn(obj, &DravikZname::WSupportLU, left);
    PutAttachOn(obj, &DravikZname::WSupportLD, left);
    PutAttachOn(obj, &DravikZname::TopLeft, left);
    PutAttachOn(obj, &DravikZname::WSupportRU, right);
    PutAttachOn(obj, &DravikZname::WSupportRD, right);
    PutAttachOn(obj, &DravikZname::TopRight, right);
    for (EnumSym a : {&zn::top, &zn::down, &zn::downLeft, &zn::downRight})
        PutAttachOn(obj, a, false);
    // The ends take a new neighbour just while there is none, so the piece closes one section and
    // does not carry the run on.
    for (EnumSym a : {&zn::left, &zn::left2, &zn::right, &zn::right2})
        PutAttachOn(obj, a, !left && !right);
    PutSnapOn(obj, &zn::left, left);
    PutSnapOn(obj, &zn::left2, left);
    PutSnapOn(obj, &zn::right, right);
    PutSnapOn(obj, &zn::right2, right);
    if (Snap* top = FindSnap(obj, &zn::top)) PutSnapActive(top, 0);
}

int32_t AntiGableSelectActive(Snapper* obj, char*)
{
    // The choices are written into the object first and then tested there. A depth of 0.25 is the
    // smallest and could not be deeper than a neighbour, so it is turned down, as are wall
    // uprights.
    DravikQ5SetDepthFromChoice(obj);
    DravikQ5SetTypesFromChoices(obj);
    return !Near(Real(obj, &zcs::depth), 0.25) && !Int(obj, &DravikProp::LeftIsWand) &&
                   !Int(obj, &DravikProp::RightIsWand)
               ? 1
               : 0;
}

// ---- 3D body ----

// The frame's finish as one of the product's 3D materials, as the corners take it; chrome
// without a frame colour.
const char* FinishState(Snapper* obj)
{
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* c = colour ? DravikGetColorName(colour) : nullptr;
    return c ? Q5FinishOfColour(c) : "DravikChrome";
}

// A gable at x0 (its outer face) as two posts with rungs between them, in the camera preview
// and in every render alike: a photo taken close to a run sees through the frame as the preview
// does, where one slab would fill the picture with its side.
// Everything stands lift higher on its wheels or feet.
void GableBody(std::vector<Obj3D>& parts, double x0, double d, double h, double lift)
{
    constexpr double kPost = kQ5GablePost, kRungStep = kQ5RungStep, kFirstRung = kQ5FirstRung,
                     kRung = kQ5GableRung;
    if (h <= 0) return;
    // Heights are negated z, so the post starts at its top, -h - lift, and runs down by h to
    // -lift, where the wheels or feet begin.
    parts.push_back(ClosedTube3D(x0, -d / 2, -h - lift, kPost, kPost, h));
    parts.push_back(ClosedTube3D(x0, d / 2 - kPost, -h - lift, kPost, kPost, h));
    // The tolerance keeps a rung that falls exactly at the top, where the summed steps may come
    // out a hair above h. Each rung is centred on its height and in the post's width and spans the
    // space between the posts.
    for (double z = kFirstRung; z <= h + kTol; z += kRungStep)
        parts.push_back(ClosedTube3D(x0 + (kPost - kRung) / 2, -d / 2 + kPost,
                                     -z - kRung / 2 - lift, kRung, d - 2 * kPost, kRung));
}

// A wall upright: a U-profile 0.06 wide and 0.037 deep behind the back edge, open to the wall.
void WallBody(std::vector<Obj3D>& parts, double centre, double d, double h, double lift)
{
    constexpr double kWidth = 0.06, kDepth = 0.037, kSheet = 0.002;
    if (h <= 0) return;
    const double x0 = centre - kWidth / 2, back = -d / 2 - kDepth;
    parts.push_back(ClosedTube3D(x0, -d / 2 - kSheet, -h - lift, kWidth, kSheet, h));
    parts.push_back(ClosedTube3D(x0, back, -h - lift, kSheet, kDepth, h));
    parts.push_back(ClosedTube3D(x0 + kWidth - kSheet, back, -h - lift, kSheet, kDepth, h));
}

uint32_t Get3D(Snapper* obj, int32_t quality)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    if (w <= 0 || d <= 0) return 0;
    GableInfo l {}, r {};
    // Ownership decides what is built: a gable shared with a neighbour comes from its owner, or
    // two equal bodies would lie in the same place.
    DravikGetCommonGables(obj, 0, &l, &r);
    int32_t leftWall = 0, rightWall = 0;
    DravikQ5GetWandSides(obj, l.own, r.own, &leftWall, &rightWall);
    const double hl = Real(obj, &DravikProp::LeftHeight), hr = Real(obj, &DravikProp::RightHeight);
    // Feet or castors under the front and back of each gable the section owns (a wall upright
    // hangs and has none), inside the section's plan; they lift the section by their height.
    constexpr double kFootIn = 0.025;
    std::vector<PointValue> feet;
    // Measured from the outer faces: for w = 0.46 the feet lie at x = 0.025 and 0.46 + 0.021 -
    // 0.025 = 0.456.
    for (const auto& [own, wall, x] : {std::tuple {l.own, leftWall, kFootIn},
                                       std::tuple {r.own, rightWall, w + kGable - kFootIn}})
        if (own && !wall)
            for (double y : {-d / 2 + kFootIn, d / 2 - kFootIn}) feet.push_back(MakePoint(x, y));
    const int32_t kind = Int(obj, &DravikProp::WheelType);
    std::vector<Q5Box> wheels;
    Q5AddWheelBoxes(&wheels, kind, feet);
    // Without wheel boxes the frame stands on the floor, even if a wheel type is set, as when both
    // ends are wall uprights.
    const double lift = wheels.empty() ? 0 : DravikGetWheelZDiff(kind);
    std::vector<Obj3D> parts;
    if (l.own) {
        if (leftWall)
            WallBody(parts, kHalfGable, d, hl, lift);
        else
            GableBody(parts, 0, d, hl, lift);
    }
    if (r.own) {
        if (rightWall)
            WallBody(parts, w + kHalfGable, d, hr, lift);
        else
            GableBody(parts, w, d, hr, lift);
    }
    // The top lies on the lower of the two ends.
    const double top = std::min(hl, hr) > 0 ? std::min(hl, hr) : std::max(hl, hr);
    // An end without a height does not pull the top down to the floor: 1.98 and 0 give 1.98. The
    // top starts at the inner face of the left gable and ends at that of the right one.
    if (top > 0) parts.push_back(ClosedTube3D(kGable, -d / 2, -top - lift, w - kGable, d, 0.02));
    Q5AppendBoxes3D(&parts, wheels, quality);
    // Bodies that could not be made come back as 0 and are taken out before the count is passed on
    // with the list.
    std::erase(parts, Obj3D(0));
    if (parts.empty()) return 0;
    Obj3D body = NewPrimList3D(static_cast<int32_t>(parts.size()), parts.data());
    if (!body) return 0;
    PutPrimState3D(body, "DravikMain", FinishState(obj), 0);
    PlacePrim3D(body, obj->p.x, obj->p.y, Real(obj, &zp::z), obj->rot);
    return body;
}

void FittingArticle(Snapper* section, const char* key, ItemList* list)
{
    if (section) DravikLookupItemArticle(section, key, 1, list);
}

// The toolbox picture: the section's top in plan at twice the scale, beside it the front view of
// its two ends and the frame of a room corner 2.26 high and 0.6 deep that gives every picture of
// the page the same extent. Drawn for the object the toolbox prepares, with the page's choices.
Graph* ToolboxShape(Snapper* obj)
{
    constexpr double kRoomHeight = 2.26, kRoomDepth = 0.6;
    const rgb fill = GetIndexColor(30);
    DravikQ5SetProductGroup(obj);
    if (DravikQ5IsSindor(obj)) PutStrProp(obj, &DravikProp::SelectPkg, "DravikQ5Sindor");
    ApplyChoices(obj, true);
    PutProp(obj, &DravikProp::AlignBack, DravikQ5IsAlignShelfBack());
    // The prepared object may have no width yet; the same 0.46 as for a new section is then drawn.
    const double w = Real(obj, &zcs::width) > 0 ? Real(obj, &zcs::width) : 0.46;
    const double d = Real(obj, &zcs::depth), h = Real(obj, &DravikProp::LeftHeight);
    int32_t leftWall = 0, rightWall = 0;
    DravikQ5GetWandSides(obj, 0, 0, &leftWall, &rightWall);
    Graph* g = NewGraph();
    // Moves the plan to the middle of the room's height, so that pictures of different depths line
    // up on the page.
    Graph* top = AddSubGraphScaled(g, 0, -(kRoomHeight - d) / 2, 0, 2, &gd::None);
    AppendGraph(top,
                DravikTopSheetGraph("", w - kGable, d, kGable, 1, fill, 1, leftWall || rightWall));
    // Shifts the front view by half of what its height lacks to the room: at 1.98 that is 0.14, at
    // 2.26 nothing.
    Graph* ends = AddSubGraphScaled(g, w + 0.5, -(kRoomHeight - h) / 2, 0, 1, &gd::None);
    AppendGraph(ends, Q5Shelf25DSidesGraph(w, d, d, h, h, 1, 1, fill, 0, 0,
                                           Int(obj, &DravikProp::LeftIsWand),
                                           Int(obj, &DravikProp::RightIsWand),
                                           Int(obj, &DravikProp::LeftUprightType),
                                           Int(obj, &DravikProp::RightUprightType), 1, 1));
    Graph* room = AddSubGraph(AddSubGraph(g, w + 0.5, 0, 0, &gd::None), 0, 0, 0, &gd::None);
    // The plan and front faces have no extent along x and come out as lines; the side face alone
    // spans an area. The room's size does not depend on the choices, which is what keeps the
    // extent equal.
    Q5Shelf25DFace(room, w, 0, -kRoomHeight, kQ5PlanePlan, 0, kRoomDepth, 0, &fill);
    Q5Shelf25DFace(room, w, kRoomDepth, -kRoomHeight, kQ5PlaneFront, 0, kRoomHeight, 0, &fill);
    Q5Shelf25DFace(room, w, 0, -kRoomHeight, kQ5PlaneSide, kRoomHeight, kRoomDepth, 0, &fill);
    return g;
}

}  // namespace

void InitQ5ShelfClass()
{
    SnapperClass* klass = NewShelfClass(kShelf, "DravikQ5ShelfClass");
    if (!klass) return;
    // A slot set here replaces the parent's function for this class and the variants under it.
    // Functions that still need the parent's work call it through Base with the same slot.
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kSlotSnapped, &Snapped);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Q5ShelfDisconnected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdStretchable, &Stretchable);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdBeginStretchAnimation, &BeginStretchAnimation);
    SetStdSlot(klass, kStdVerifyLoad, &VerifyLoad);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateText, &UpdateText);
    SetStdSlot(klass, kSlotAutoInsertRef, &AutoInsertRef);
    SetStdSlot(klass, kSlotUpdateRefLayer2, &UpdateRefLayer2);
    SetStdSlot(klass, kSlotMirrorConnectRefs, &MirrorConnectRefs);
    SetStdSlot(klass, kSlotRemoveRef, &Q5ShelfRemoveRef);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &UpdateStackLayer2);
    SetStdSlot(klass, kStdStretchBreakObj, &StretchBreakObj);
    SetStdSlot(klass, kStdStretchMendObj, &StretchMendObj);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kSlotUpdateActivation, &UpdateActivation);
    SetStdSlot(klass, kSlotFirstDropStretch, &FirstDropStretch);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
}

void InitQ5ExpandingShelfClass()
{
    SnapperClass* klass = NewShelfClass("Q5ExpandingShelf", kShelf);
    if (!klass) return;
    // Two slots differ from the plain section; the others, Reshape and DoSnap among them, are
    // inherited.
    SetStdSlot(klass, kStdEnter, &ExpandingEnter);
    SetStdSlot(klass, kStdLimitWidth, &ExpandingLimitWidth);
}

void InitQ5AntiGableClass()
{
    SnapperClass* klass = NewShelfClass("Q5AntiGable", kShelf);
    if (!klass) return;
    // The starting side of the cross until the first activation finds a neighbour and sets it.
    PutProp(klass, &DravikProp::AntiGablePos, 2);
    SetStdSlot(klass, kStdEnter, &AntiGableEnter);
    SetStdSlot(klass, kStdDrop, &AntiGableDrop);
    SetStdSlot(klass, kStdDisconnected, &AntiGableDisconnected);
    SetStdSlot(klass, kStdDoSnap, &AntiGableDoSnap);
    SetStdSlot(klass, kSlotUpdateActivation, &AntiGableActivation);
    SetStdSlot(klass, kStdToolboxSelectActive, &AntiGableSelectActive);
}

void InitQ5SindorWallMountingClass()
{
    SnapperClass* klass = NewShelfClass("Q5SindorWallMounting", kShelf);
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &WallMountingEnter);
    SetStdSlot(klass, kStdLimitWidth, &WallMountingLimitWidth);
    SetStdSlot(klass, kSlotAutoInsertRef, &WallMountingAutoInsertRef);
    // Inserting the reference and the activation are replaced as well, since this kind has an
    // elevation class of its own and allows a connection at one end.
    SetStdSlot(klass, kSlotUpdateActivation, &WallMountingActivation);
}

void Q5ExpandingShelfArticle(void*, Snapper* section, ItemList* list)
{
    // The key names the article record and is looked up as text, so it has to match the record's
    // spelling.
    FittingArticle(section, "ExpandingShelf", list);
}

void Q5SindorWallMountingArticle(void*, Snapper* section, ItemList* list)
{
    FittingArticle(section, "Sindor Q5SindorWallMounting", list);
}

SnapperClass* AddQ5ShelfSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    // The toolbox entry finds the section class by package and name, so the name must be the one
    // the class was registered under; the two functions below follow the same pattern for their
    // variants.
    return DefSelectFromOtherPkg(toolboxPkg, kPkg, kShelf, 2, a, b,
                                 static_cast<SnapperClass*>(GetClass("ZR", "SingleSelectClass")));
}

SnapperClass* AddQ5ExpandingShelfSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DefSelectFromOtherPkg(toolboxPkg, kPkg, "Q5ExpandingShelf", 2, a, b,
                                 static_cast<SnapperClass*>(GetClass("ZR", "SingleSelectClass")));
}

SnapperClass* AddQ5AntiGableSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DefSelectFromOtherPkg(toolboxPkg, kPkg, "Q5AntiGable", 2, a, b,
                                 static_cast<SnapperClass*>(GetClass("ZR", "SingleSelectClass")));
}
