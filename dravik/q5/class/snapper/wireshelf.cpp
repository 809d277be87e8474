// The wire shelves of the series.
#include "dravik/q5/class/snapper/wireshelf.h"

#include <cmath>
#include <cstring>
#include <string>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/drawdata.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/plate.h"
#include "dravik/q5/class/snapper/straightshelf.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/q5/init.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/basic/timer.h"
#include "kernel/class/select/select.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "std/common/classkit.h"

// Builds and runs the wire shelf and its kin, told apart by an integer shelf type that selects
// wire counts, shape, attach types and article word. The init functions fill class slots with the
// local methods, and the kin name the plain wire shelf as their parent class and replace a few
// slots. A reshape reads size, type and frame colour from the object and passes them to the graph,
// snap and attach builders, which also make the class shapes when given no object. Drawing goes
// through a shared projection that the builders reset before use. State changes travel from a
// shelf through its left connection to the section that carries it, and from there to the
// section's other items.
ZR_SOURCE_NAME("dravik/q5/class/snapper/wireshelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
// Lengths are compared with this tolerance, so rounding noise in a stored size does not count as a
// difference.
constexpr double kSame = 1e-10;
// Wire and rod thickness, rod height, rod inset and wire-area inset.
constexpr double kT = 0.007, kR = 0.021, kRodIn = 0.0105, kWireIn = 0.035;

bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
// The property slot holds the number itself, cast from a pointer-sized value. A null object gives
// 0, which matches no listed type and so falls to the default branches.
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
    // Index colour 30 stands in when no frame colour is set; the class shapes and the toolbox
    // picture use the same index.
    return c ? DravikGetColorRgb(c) : GetIndexColor(30);
}

// Looks the slot up on the straight shelf class by name, not on the parent of the object's own
// class. The kin name the wire shelf as parent, so going by the object's class would lead a shared
// method back to itself. Callers test the result for null before calling it.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}

// Goes from the shelf's left snap to the object connected there, then to that object's reference
// 0. The result is null when the shelf, the snap or the connection is absent.
Snapper* Section(Snapper* shelf)
{
    Snapper* carrier =
        shelf && FindSnap(shelf, &zn::left) ? GetSnapNameConnect(shelf, &zn::left) : nullptr;
    return carrier ? DravikGetRef0(carrier) : nullptr;
}

// ---- Drawing pieces ----

PointValue P(double x, double y, double z) { return DravikQ5Projected(x, y, z); }

void RodFace(Graph* parent, double x, double y, double z, double a, double b, double w, double d,
             rgb colour)
{
    DravikAddTurnedFace(parent, x, y, z, a, b, 0, w, d, colour, 4, kDravikNoOutline);
}

// A rod as its top, face and end; the face stands at y + faceDy.
void Rod(Graph* parent, double x, double y, double z, double len, double faceDy, rgb colour)
{
    // The top is len by kT, the face is turned a quarter about the first angle to show len by kR,
    // and the end is turned about the second to show kR by kT.
    RodFace(parent, x, y, z, 0, 0, len, kT, colour);
    RodFace(parent, x, y + faceDy, z, kPi / 2, 0, len, kR, colour);
    RodFace(parent, x, y, z, 0, -kPi / 2, kR, kT, colour);
}

// Both ends are projected first, and the line is then given as an offset from the path's start,
// because path points are relative to it.
void Wire(Graph* parent, double x0, double y0, double z0, double x1, double y1, double z1)
{
    const PointValue a = P(x0, y0, z0), b = P(x1, y1, z1);
    Graph* path = AddGPath(parent, a.x, a.y, 0, &gd::None);
    GPathLineToXY(path, b.x - a.x, b.y - a.y);
    EndGPath(path, 0);
}

// Makes n - 1 wires for n divisions, from the largest y to the smallest, so n of 0 or 1 draws
// nothing. With n = 11 and area = 0.383 the first wire lies at kT + 0.348 and the last at kT +
// 0.035.
void LengthWires(Graph* parent, double w, int32_t n, double area, double shortFirst)
{
    for (int32_t i = 1; i < n; ++i) {
        const double y = static_cast<double>(n - i) / n * area;
        // Only the first wire, the one with the largest y, takes the caller's inset; the TV shelf
        // uses this to shorten it at both ends.
        const double in = i == 1 ? shortFirst : kWireIn;
        Wire(parent, in, kT + y, kRodIn, w - in, kT + y, kRodIn);
    }
}

void CrossWires(Graph* parent, double w, double d, int32_t n)
{
    for (int32_t j = 0; j < n; ++j) {
        const double x = DravikQ5CrossWireX(j, n, w);
        Wire(parent, x, kT, kRodIn, x, d - kT, kRodIn);
    }
}

// A filled path through the model points, closed.
Graph* Traced(Graph* parent, const DravikPoint3* pts, int32_t n, rgb fill, EnumSym id)
{
    // The first point becomes the path's origin, so the array needs at least one point and the
    // loop starts at the second.
    const PointValue at = P(pts[0].x, pts[0].y, pts[0].z);
    Graph* path = AddGPath(parent, at.x, at.y, 1, id);
    SetGraphFillColor(path, fill);
    for (int32_t i = 1; i < n; ++i) {
        const PointValue q = P(pts[i].x, pts[i].y, pts[i].z);
        GPathLineToXY(path, q.x - at.x, q.y - at.y);
    }
    EndGPath(path, 1);
    return path;
}

// The Pralve profile in the x-z plane at y, from x0.
Graph* PralveProfile(Graph* parent, double x0, double y, double q, rgb fill, EnumSym id)
{
    // The outline is kR high at both ends, stays flat for 0.037, then rises to 0.05208 at the
    // middle. The points run round the edge in order, since Traced joins them as they come.
    const DravikPoint3 pts[] = {{x0, y, 0},
                                {x0 + q, y, 0},
                                {x0 + q, y, kR},
                                {x0 + q - 0.037, y, kR},
                                {x0 + q / 2, y, 0.05208},
                                {x0 + 0.037, y, kR},
                                {x0, y, kR}};
    return Traced(parent, pts, 7, fill, id);
}

// Types other than 6 and 7 share the standard graph and differ there only through the wire counts
// passed in.
Graph* StdOrVariant(int32_t type, double w, double d, double h, int32_t dd, int32_t n, rgb colour)
{
    if (type == 6) return BuildTVShelfGraph(w, d, h, dd, n, colour);
    if (type == 7) return BuildPralveWireShelfGraph(w, d, h, dd, n, colour);
    return BuildStdWireShelfGraph(w, d, h, dd, n, colour);
}

// ---- Methods ----

void Reshape(Snapper* obj)
{
    const rgb colour = FrameRgb(obj);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = Type(obj);
    // Graphs, snaps and attaches all take the same size, type and colour read above, so the
    // drawing and the connection points stay in step.
    Graph* second = BuildShelfBoxOutline(nullptr, obj, w, d, h);
    PutObjGraphs(obj, BuildWireShelfGraph(nullptr, obj, w, d, h, type, colour), second);
    // Passing the object's present lists makes the two builders reshape them instead of starting
    // new ones.
    BuildWireShelfSnaps(GetObjSnaps(obj), obj, w, d, h, type, colour);
    BuildWireShelfAttaches(GetObjAttaches(obj), obj, w, d, h, type, colour);
    InvalidateBoundBox(obj);
}

// Calls through the object's own slot, so a class that replaces the reshape method gets its own
// version.
void ReshapeIfAlive(Snapper* obj)
{
    if (IsFullyAlive(obj))
        if (auto fn = ObjSlot<void (*)(Snapper*)>(obj, kStdReshape)) fn(obj);
}

// Group, frame and depth are set before the parent method runs. The reshape comes last so that the
// drawing shows the resulting depth, and it is skipped if the object is no longer fully alive by
// then.
void Enter(Snapper* obj, PointValue p)
{
    DravikQ5SetProductGroup(obj);
    DravikSetChromeFrame(obj);
    DravikQ5SetWireShelfDepth(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    ReshapeIfAlive(obj);
}

// Sets no product group or depth and does no reshape, unlike Enter; it also calls the straight
// shelf's method directly, so Enter is not run on the way.
void WineEnter(Snapper* obj, PointValue p)
{
    DravikSetChromeFrame(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
}

// Walks the whole list, so several attaches with the same name are all switched.
void PutAttachesActive(Snapper* obj, EnumSym name, int32_t on)
{
    for (Attach* a = GetObjAttaches(obj); a; a = a->next)
        if (GetAttachName(a) == name) PutAttachActive(a, on);
}

// Takes the object at a shelf's left snap, not the shelf itself. It returns 1 once the section has
// a down attach, even if no item on that line passes the filter.
int32_t UpdateSectionDownItems(Snapper* obj)
{
    Snapper* section = obj ? DravikGetRef0(obj) : nullptr;
    if (!section || !FindAttach(section, &zn::down)) return 0;
    ForEachLineItem(section, &zn::down, &DravikIs2D, false,
                    [](Snapper* item) { CallObjSlot(item, kStdUpdateStateChange); });
    return 1;
}

// Only moves the stand-on thickness upwards, so it can be called for several items in any order
// and the highest wins.
void Raise(Snapper* obj, double h)
{
    if (Real(obj, &zcs::StandOnThick) - h <= -kSame) PutRealProp(obj, &zcs::StandOnThick, h);
}

// Refreshes which attaches accept items and how thick the shelf counts for things standing on it.
// The parent method runs first, so the attach switches set below have the last word.
int32_t UpdateStateChange(Snapper* obj)
{
    if (auto parent = Parent<int32_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    Snapper* centre =
        FindAttach(obj, &zn::center) ? GetAttachNameConnect(obj, &zn::center) : nullptr;
    Snapper* holder = FindAttach(obj, &DravikZname::GarmentHolder)
                          ? GetAttachNameConnect(obj, &DravikZname::GarmentHolder)
                          : nullptr;
    int32_t wl = 0, wr = 0;
    Snapper* left = FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    // The gables are looked up only while the garment holder place is free; otherwise both wand
    // flags stay 0, which switches the attach off below as well.
    if (!holder)
        if (Snapper* section = left ? DravikGetRef0(left) : nullptr) {
            GableInfo l {}, r {};
            DravikGetCommonGables(section, 0, &l, &r);
            DravikQ5GetWandSides(section, l.own, r.own, &wl, &wr);
        }
    // A plate in the centre closes the horizontal line; anything else there, or nothing, leaves it
    // open.
    PutAttachesActive(obj, &DravikZname::ShelfHor, DravikQ5IsPlate(centre) ? 0 : 1);
    // Another holder is accepted only if none is connected and both sides are reported as wands.
    PutAttachesActive(obj, &DravikZname::GarmentHolder, !holder && wl && wr ? 1 : 0);
    if (centre) {
        const double h = Real(centre, &zcs::height);
        Raise(obj, h);
        // Items lying on the centre object add their own height to its height. With a centre of
        // 0.02 and an item of 0.1 on it, the thickness becomes at least 0.12.
        if (FindAttach(centre, &DravikZname::ShelfHor))
            ForEachLineItem(centre, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, false,
                            [&](Snapper* item) {
                                if (HasProp(item, &zcs::height))
                                    Raise(obj, Real(item, &zcs::height) + h);
                            });
    }
    // Only the plain wire shelf passes the change on to its section's items; the kin return 0
    // here.
    return IsExactlyWireShelf(obj) && left ? UpdateSectionDownItems(left) : 0;
}

void Connected(Snapper* obj, Snapper* other)
{
    UpdateWireShelfExtra2d(obj);
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
}

// Puts the extra 2D shape before the parent method runs, and rebuilds the section only when there
// was such a shape to put.
void Loaded(Snapper* obj)
{
    if (!UpdateWireShelfExtra2d(obj)) {
        if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
        return;
    }
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    DravikQ5RebuildInPlace(Section(obj));
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // Read before the parent method, so the update further down does not depend on the connection
    // still being there after it.
    Snapper* left = FindSnap(obj, &zn::left) ? GetSnapNameConnect(obj, &zn::left) : nullptr;
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    if (IsExactlyWireShelf(obj) && left && IsFullyAlive(left)) UpdateSectionDownItems(left);
}

// Over a 2.5D shelf corner the plain wire shelf becomes the corner shelf of that corner, which
// takes over the drag; the kin classes are refused there.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    // A class name comes back only for the plain wire shelf over one of the two exact corner
    // classes, so the normal snap below is untouched in other cases.
    if (const char* to = owner ? DravikQ5WireShelfSwapClass(obj, owner) : nullptr) {
        SnapperClass* klass = DravikQ5Class(to);
        // A missing class or a failed replacement returns 0, and the parent's snap is not tried as
        // a second choice.
        return klass && ReplaceAnimated(obj, p, placement->point, placement->angle, placement->snap,
                                        placement->attach, klass)
                   ? 1
                   : 0;
    }
    // The plain shelf is exempt because its swap is handled above; what reaches this test over
    // such a corner is one of the kin.
    if (owner && !IsExactlyWireShelf(obj) && DravikQ5IsShelfCorner25DExact(owner)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

Graph* ToolboxShape(Snapper* obj)
{
    // The projection is shared state, so it is reset before drawing and again before returning, to
    // keep one picture's setting out of the next.
    DravikQ5RestProjection();
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const int32_t type = Type(obj);
    const rgb colour = GetIndexColor(30);
    Graph* root = NewGraph();
    Graph* sub = AddSubGraphScaled(root, 0, 0, 0, 2.0, &gd::None);
    // Fixed wire counts (D, N) by type; the filing shelf shows its file line too.
    const struct {
        // The first number is depth divisions and gives one wire fewer, the second is cross wires.
        // Thus {2, 3} draws one lengthwise wire and three cross wires, and {0, 6} draws cross
        // wires only.
        int32_t d, n;
    } counts = type == 3   ? decltype(counts) {0, 6}
               : type == 4 ? decltype(counts) {0, 4}
               : type == 5 ? decltype(counts) {0, 3}
               : type == 6 ? decltype(counts) {4, 5}
               : type == 7 ? decltype(counts) {2, 4}
                           : decltype(counts) {2, 3};
    AppendGraph(sub, StdOrVariant(type, w, d, h, counts.d, counts.n, colour));
    if (type == 5) AppendGraph(sub, NewProjectedLineGraph(w, d, 0, 1.04, 0, 0));
    DravikQ5RestProjection();
    return root;
}

void ShowMessage(Snapper* obj)
{
    // The parent writes its status first, since the text is read back below and the corner message
    // is added on a new line under it.
    if (auto parent = Parent<void (*)(Snapper*)>(kStdShowMessage)) parent(obj);
    if (DravikQ5IsStraightShelfAllowed(obj)) return;
    // A long pending status is cut to the line's 255 characters rather than reported: the
    // message runs inside the drag's update.
    std::string text =
        ZrFormat("%s\n%s", GetStatusText(), GetRs(kPkg, "InvalidStraightCornerShelf"));
    if (text.size() > 255) text.resize(255);
    PutStatusText(text.c_str());
}

// Takes the next free layer number and returns the one after the item's own parts. An item without
// the method moves the count on by one.
int32_t NumberOn(Snapper* item, int32_t n)
{
    auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
    return fn ? fn(item, n) : n + 1;
}

// A connected ETV shelf takes number n and uses it up; with none connected, n comes back unchanged
// for the next step.
int32_t StackETV(Snapper* obj, int32_t n)
{
    Snapper* etv = FindAttach(obj, &DravikZname::ETVShelf)
                       ? GetAttachNameConnect(obj, &DravikZname::ETVShelf)
                       : nullptr;
    if (!etv) return n;
    PutObjLayer2(etv, n);
    return n + 1;
}

// Threads one running number through the items of a line. Each visible item takes the current
// number, then its own method continues from the next, so an item's parts come directly after it.
int32_t StackLine(Snapper* obj, EnumSym line, int32_t n)
{
    if (!FindAttach(obj, line)) return n;
    ForEachLineItem(obj, line, &DravikIsHorizontalAcc, true, [&](Snapper* item) {
        // Hidden items take no number, so they leave no gap in the count.
        if (GetPropOrNil(item, &zp::Hidden)) return;
        PutObjLayer2(item, n);
        n = NumberOn(item, n + 1);
    });
    return n;
}

int32_t ParentStack(Snapper* obj, int32_t n)
{
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return parent ? parent(obj, n) : n + 1;
}

// The calls nest, so the innermost numbers first: the parent's parts, then the ETV shelf.
int32_t StackLayer2(Snapper* obj, int32_t n) { return StackETV(obj, ParentStack(obj, n)); }
int32_t WineStackLayer2(Snapper* obj, int32_t n)
{
    // Wine line items are numbered between the parent's parts and the ETV shelf.
    return StackETV(obj, StackLine(obj, &DravikZname::WineLine, ParentStack(obj, n)));
}
int32_t FilingStackLayer2(Snapper* obj, int32_t n)
{
    // Here the hanging files are numbered before the parent's parts, the opposite order to the
    // wine shelf, so they get the lower layer numbers.
    return StackETV(obj, ParentStack(obj, StackLine(obj, &DravikZname::HangMapHor, n)));
}

// Lowers the parent's height by an amount set by the type. If the parent gives 0.5, type 1 yields
// 0.482, or 0.486 with an FDrawer in the centre. IsSharedMountingInCorner compares shelves by this
// slot, so a change here affects fitting counts too.
double StandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    double z = (parent ? parent(obj, p) : 0) - DravikQ5WireStandOnReduction(Type(obj));
    Snapper* centre =
        FindAttach(obj, &zn::center) ? GetAttachNameConnect(obj, &zn::center) : nullptr;
    if (Type(obj) == 1 && DravikQ5IsA(centre, "FDrawer")) z += 0.004;
    return z;
}

void GetRef3DPos(Snapper* obj, Attach* attach, double* x, double* y, double* z)
{
    if (auto parent =
            Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(obj, attach, x, y, z);
    // Past this point only the mouse shelf attach of a plain wire shelf in a section is adjusted.
    // All other cases, and z in every case, keep what the parent wrote.
    if (!x || !y || !IsExactlyWireShelf(obj) || !attach ||
        GetAttachName(attach) != &DravikZname::MouseShelf || !Section(obj))
        return;
    const double half = Real(obj, &zcs::depth) / 2;
    // During a binary load the position is set outright; otherwise the parent's values are
    // shifted. At depth 0.383 the load gives y = 0.1915, while the normal path adds 0.1915 to y.
    if (IsBinLoading()) {
        *y = half;
        *x = -0.035;
    } else {
        *y += half;
        *x -= 0.07;
    }
}

int32_t ToolboxSelectActive(Snapper* obj, void*)
{
    const int32_t type = Type(obj);
    // The group is set before the Sindor test and the choice lookup, both of which work on the
    // same object.
    DravikQ5SetProductGroup(obj);
    if (DravikQ5IsSindor(obj)) return 1;
    const char* sel =
        GetToolboxChoiceSelName(DravikQ5SelectingToolbox(obj), "WireShelfDepthChoice");
    // No depth chosen leaves every type selectable. A choice of 25 or 52 leaves type 1 alone, and
    // 60 turns off types 3 to 7.
    if (!sel) return 1;
    if (!std::strcmp(sel, "25") || !std::strcmp(sel, "52")) return type == 1 ? 1 : 0;
    if (!std::strcmp(sel, "60")) return type >= 3 && type <= 7 ? 0 : 1;
    return 1;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    // Articles are listed under the owner if there is one and under the shelf itself otherwise,
    // while size, type and colour are read from the shelf.
    Snapper* listed = owner ? owner : obj;
    const char* colour = FrameName(obj);
    char key[kDravikLookupKeySize];
    int32_t expanded = 0;
    if (DravikQ5WireShelfKey(Type(obj), Real(obj, &zcs::width), Real(obj, &zcs::depth), colour, key,
                             sizeof key, &expanded)) {
        DravikQ5AddArticle(obj, listed, key, list);
        // Added only when the width had to be cut down to a standard one, and so always next to
        // the article of that narrower shelf.
        if (expanded) DravikQ5AddExpandingShelfItem(obj, listed, list);
    }
    if (const int32_t n = DravikQ5CountInCornerFittings(obj))
        DravikLookupItemArticle(listed, "Q5 InCornerFitting", DravikQ5InCornerFittingQuantity(n),
                                list);
    AddFlexiFittingItems(obj, listed, list, colour);
}

// The shelf as rods and a thin wire deck, at its section's 3D place and stand-on height.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // Written as negated comparisons so that a size that is not a number is refused along with
    // zero and negative ones.
    if (!(w > 0) || !(d > 0) || !Section(obj)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungBackOrigin(obj, &rot);
    // The TV shelf's wire deck is 0.5 deep whatever its depth property says, as in its 2D graph.
    const double deck = Type(obj) == 6 ? 0.5 : d;
    // Two rods at the back and front edges with one thin slab for all the wires. The slab is
    // centred on the height kRodIn where the 2D wires lie, and at depth 0.383 it runs from 0.007
    // to 0.376, just meeting the front rod.
    return DravikQ5Body3D(
        {{{DravikQ5AxisBlock(kRodIn, 0, 0, w - 2 * kRodIn, kT, kR),
           DravikQ5AxisBlock(kRodIn, d - kT, 0, w - 2 * kRodIn, kT, kR),
           DravikQ5AxisBlock(kWireIn, kT, kRodIn - kT / 2, w - 2 * kWireIn, deck - 2 * kT, kT)},
          FrameName(obj)}},
        origin, rot);
}

SnapperClass* NewFamilyClass(const char* name)
{
    // The string view makes this a comparison of text and not of pointers. The plain shelf hangs
    // under the straight shelf class, and all other names under the plain shelf.
    return DravikQ5NewAccClass(
        name, kPkg, name == std::string_view("WireShelf") ? "StraighShelfClass" : "WireShelf",
        true);
}

// The class graphs and snaps from the class's own defaults.
void BuildClassShapes(SnapperClass* klass, double w, double d, double h, int32_t type)
{
    // There is no object yet, so the builders get null for shelf and lists, make fresh ones and
    // skip what needs a live shelf.
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass, BuildWireShelfGraph(nullptr, nullptr, w, d, h, type, colour),
                   BuildShelfBoxOutline(nullptr, nullptr, w, d, h));
    PutClassSnaps(klass, BuildWireShelfSnaps(nullptr, nullptr, w, d, h, type, colour), 2.0,
                  BuildWireShelfAttaches(nullptr, nullptr, w, d, h, type, colour));
}

struct Kin {
    const char* name;
    int32_t type;
    // Zero means the class sets no size of its own, and the shapes are then built at 1.04 wide.
    double width;
    int32_t allowInCorner;
};

// Sets only what differs from the wire shelf. The properties and slots are in place before the
// shapes are built, and a class that could not be made is left alone.
void InitKin(const Kin& kin)
{
    SnapperClass* klass = NewFamilyClass(kin.name);
    if (!klass) return;
    PutProp(klass, &DravikProp::ShelfType, kin.type);
    if (kin.width > 0) {
        PutRealProp(klass, &zcs::width, kin.width);
        PutRealProp(klass, &zcs::depth, 0.383);
        PutRealProp(klass, &zcs::height, 0.021);
    }
    // The profile peaks at 0.05208, so the part above the 0.021 rod height, 0.03108, is entered as
    // the down thickness.
    if (kin.type == 7) {
        PutRealProp(klass, &zcs::UpThick, 0.021);
        PutRealProp(klass, &zcs::DownThick, 0.05208 - 0.021);
    }
    PutProp(klass, &DravikProp::AutoDepth, 0);
    if (kin.type == 6) PutProp(klass, &DravikProp::DravikHasFront, 1);
    PutProp(klass, &DravikProp::AllowShelfInCorner, kin.allowInCorner);
    // Wine shelves use an enter method without the depth step, and a stacking order that includes
    // their wine line.
    if (kin.type == 3) {
        SetStdSlot(klass, kStdEnter, &WineEnter);
        SetStdSlot(klass, kSlotUpdateStackLayer2, &WineStackLayer2);
    }
    if (kin.type == 5) SetStdSlot(klass, kSlotUpdateStackLayer2, &FilingStackLayer2);
    BuildClassShapes(klass, kin.width > 0 ? kin.width : 1.04, 0.383, 0.021, kin.type);
}

SnapperClass* Select(const char* toolboxPkg, const char* name, int32_t antiAlias,
                     int32_t forceFrame)
{
    GetClass(kPkg, name);
    return DefSelectFromOtherPkg(toolboxPkg, kPkg, name, 4, antiAlias, forceFrame,
                                 GetSingleSelectClass());
}

}  // namespace

// ---- Counts ----

int32_t DepthWireDivisions(int32_t type, double depth)
{
    // The result counts gaps, not wires, and LengthWires draws one fewer. At depth 0.383 it is
    // exactly 11, and the small subtraction keeps rounding error from lifting that to 12.
    if (type == 1 || type == 7) {
        const int32_t n = static_cast<int32_t>(std::ceil(11 * depth / 0.383 - 1e-9));
        // Depth 0.25 gives 7.18, rounded up to 8, and then drops one to 7, which makes six wires.
        return Same(depth, 0.25) ? n - 1 : n;
    }
    if (type == 6) return static_cast<int32_t>(std::ceil(12 * depth / 0.383 - 1e-9));
    // The other types have no lengthwise wires, and 0 makes LengthWires draw none.
    return 0;
}

// Counts the wires themselves, edges included. Width 1.04 gives 5.39 and so 6 wires for type 1,
// and 7.17 and so 8 for type 6. Types 5 and 7 keep a fixed number at any width.
int32_t CrossWireCount(int32_t type, double width)
{
    switch (type) {
    case 1:
    case 4:
        return static_cast<int32_t>(std::ceil(width / 0.193 - 1e-9));
    case 3:
        // Taking off a half before rounding up amounts to rounding to the nearest number. Width
        // 0.85 gives 11.01, then 10.51, and so 11 wires.
        return static_cast<int32_t>(std::ceil(width / 0.0772 - 0.5 - 1e-9));
    case 5:
        return 3;
    case 6:
        return static_cast<int32_t>(std::ceil(width / 0.145 - 1e-9));
    case 7:
        return 8;
    default:
        return 0;
    }
}

// Wires are numbered from right to left. With n = 6 and w = 1.04, wire 0 is at 1.005, wire 5 at
// 0.035, and the step is 0.194. A single wire goes in the middle, which also avoids dividing by
// zero.
double DravikQ5CrossWireX(int32_t j, int32_t n, double w)
{
    if (n <= 1) return w / 2;
    return static_cast<double>(n - 1 - j) / (n - 1) * (w - 2 * kWireIn) + kWireIn;
}

double DravikQ5WireStandOnReduction(int32_t type)
{
    return type == 3 || type == 4 || type == 5 ? 0.022 : 0.018;
}

// The word becomes part of the article key, so it has to match the names in the article data. Type
// 1 and unlisted numbers share the plain word.
const char* DravikQ5WireShelfWord(int32_t type)
{
    switch (type) {
    case 3:
        return "WineShelf";
    case 4:
        return "WireFrame";
    case 5:
        return "FilingShelf";
    case 6:
        return "TVShelf";
    case 7:
        return "WireShelfPralve";
    default:
        return "WireShelf";
    }
}

// ---- Articles ----

int32_t DravikQ5WireShelfKey(int32_t type, double width, double depth, const char* colour,
                             char* key, int32_t size, int32_t* expanded)
{
    // The width is floored in place to a standard one, and the flag records whether that changed
    // it. The flag is written even when no key can be made.
    double standard = width;
    const int32_t changed = DravikQ5FloorToShelfWidth(&standard);
    if (expanded) *expanded = changed;
    if (!key || size <= 0) return 0;
    key[0] = 0;
    if (!(standard > 0)) return 0;
    // Sizes go in as whole hundredths: a standard width of 1.04 and a depth of 0.383 give "Q5
    // WireShelf104x38" followed by the colour word.
    DravikFormatArticleKey(key, size, "Q5 %s%dx%d%s", DravikQ5WireShelfWord(type),
                           RoundToInt(standard * 100), RoundToInt(depth * 100),
                           DravikKeyWord(colour));
    return 1;
}

// One article covers two points and an odd point needs a whole one, so 3 points give 2 and 0 or
// less gives 0.
int32_t DravikQ5InCornerFittingQuantity(int32_t points)
{
    return points > 0 ? (points + 1) / 2 : 0;
}

// Counts mounting points at both ends of the shelf's section. Each end with a corner piece that
// has a down line adds one or two, so the total is at most 4.
int32_t DravikQ5CountInCornerFittings(Snapper* shelf)
{
    Snapper* main = Section(shelf);
    // Half the section's depth plus the rod inset; a section 0.58 deep gives 0.3005.
    const double reach = Real(main, &zcs::depth) / 2 + 0.0105;
    int32_t n = 0;
    for (int32_t left : {1, 0}) {
        EnumSym snap = nullptr;
        Snapper* q = DravikQ5CornerPieceAt(main, left, &snap);
        if (!q || !FindAttach(q, &zn::down)) continue;
        const PointValue at = GetSnapGlobalPos(main, snap);
        const LineValue line = GetAttachLineGlobal(FindAttach(q, &zn::down));
        // Two points are needed only if both ends of the corner piece's line lie beyond the reach.
        // One end within it is enough to save a point.
        const bool far =
            GetDistance(at, line.p1) - reach >= kSame && GetDistance(at, line.p2) - reach >= kSame;
        n += far ? 2 : 1;
    }
    return n;
}

// A null shelf counts as allowed, so callers without an object see no restriction.
int32_t DravikQ5IsStraightShelfAllowed(Snapper* shelf)
{
    return shelf ? DravikQ5StraightShelfFitsCorner(shelf) : 1;
}

void DravikQ5AddExpandingShelfItem(Snapper* shelf, Snapper* owner, ItemList* list)
{
    DravikLookupItemArticle(owner ? owner : shelf, "ExpandingShelf", 1.0, list);
}

// ---- Flexi fittings ----

int32_t IsFlexiShelf(const Snapper* obj)
{
    if (IsExactlyWireShelf(obj)) return Type(obj) == 1 || Type(obj) == 7 ? 1 : 0;
    return IsExactlyMetalShelf(obj) || IsExactlyPerfMetalShelf(obj) ? 1 : 0;
}

// Side 1 is left and 2 is right; other values give 0. A fitting is needed where a shelf 0.25 deep
// meets a deeper gable: a gable of 0.383 gives 1, one of 0.25 gives 0.
int32_t NeedsFlexiFitting(Snapper* shelf, int32_t side)
{
    if (!IsFlexiShelf(shelf) || !Same(Real(shelf, &zcs::depth), 0.25)) return 0;
    Snapper* section = Section(shelf);
    if (!section || (side != 1 && side != 2)) return 0;
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    const double depth = side == 1 ? l.depth : r.depth;
    return depth > 0.25 && !Same(depth, 0.25) ? 1 : 0;
}

// Tells whether the section round the corner carries another 0.25 deep flexi shelf at the same
// height. Values 1 and 3 look left, 2 and 4 look right.
int32_t IsSharedMountingInCorner(Snapper* shelf, int32_t inCorner)
{
    Snapper* p = Section(shelf);
    if (!p) return 0;
    Snapper* q = nullptr;
    auto across = [](Snapper* from, EnumSym snap) {
        return FindSnap(from, snap) ? GetSnapNamePastEdgeConnect(from, snap) : nullptr;
    };
    if (inCorner == 1 || inCorner == 3) {
        q = across(p, &zn::left);
        // The neighbour must lead back to this section through its opposite snap, otherwise the
        // connection is not taken as a shared corner.
        if (q && across(q, &zn::right) != p) q = nullptr;
    } else if (inCorner == 2 || inCorner == 4) {
        q = across(p, &zn::right);
        if (q && across(q, &zn::left) != p) q = nullptr;
    } else {
        zprintf("IsSCant happen IsSharedMountingInCorner->inCorner = %d\n", inCorner);
    }
    auto* r = q ? reinterpret_cast<Snapper*>(GetPropOrNil(q, &zp::ref)) : nullptr;
    if (!r || !IsFullyAlive(r)) return 0;
    auto standOn = [](Snapper* obj) {
        auto fn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
        return fn ? fn(obj, MakePoint(0, 0)) : 0.0;
    };
    // Taken before the reference object is broken, so the height belongs to the undisturbed
    // arrangement.
    const double h = standOn(shelf);
    // The connected set is collected and searched between this call and the mending call below. No
    // return may be added in between, or r would stay broken and the set would not be deleted.
    CallObjSlot(r, kSlotBreakRefObj);
    pseq* group = GetConnectedSet(r, 0, 1, 0, 0);
    int32_t answer = 0;
    // The set may be null, and its cells may be null or hold objects that are no longer alive, so
    // each is tested first. The search ends at the first match.
    for (int32_t i = group ? group->first : 0; group && i <= group->last && !answer; ++i) {
        auto* m = static_cast<Snapper*>(group->cells[i]);
        if (m && IsFullyAlive(m) && IsFlexiShelf(m) && Same(Real(m, &zcs::depth), 0.25) &&
            std::fabs(standOn(m) - h) < kSame)
            answer = 1;
    }
    if (group) DeleteSeq(group);
    CallObjSlot(r, kSlotMendRefObj);
    return answer;
}

// Adds one fitting for each side that is not a wand and needs one, or a half if the mounting is
// shared, so two shelves that find each other add up to one. Both sides needed with one shared
// gives 1.5. Without an owner the result is 0.
double DravikQ5FlexiFittingQuantity(Snapper* shelf, Snapper* owner)
{
    double quantity = 0;
    const struct {
        EnumSym wand;
        int32_t side;
    } sides[] = {{&DravikProp::LeftIsWand, 1}, {&DravikProp::RightIsWand, 2}};
    for (const auto& s : sides)
        if (owner && HasProp(owner, s.wand) && !GetPropOrNil(owner, s.wand) &&
            NeedsFlexiFitting(shelf, s.side))
            quantity += IsSharedMountingInCorner(shelf, s.side) ? 0.5 : 1;
    return quantity;
}

void AddFlexiFittingItems(Snapper* shelf, Snapper* owner, ItemList* list, const char* colour)
{
    const double quantity = DravikQ5FlexiFittingQuantity(shelf, owner);
    // Comparing with exactly 0 is sound, because the sum is made only of halves and ones, which a
    // double holds exactly.
    if (quantity == 0) return;
    char key[256];
    DravikFormatArticleKey(key, sizeof key, "Q5 FlexiBeslag%s", DravikKeyWord(colour));
    DravikLookupItemArticle(owner ? owner : shelf, key, quantity, list);
}

// ---- Class tests, inits, selects ----

void DravikQ5PutWireShelfDefaults(SnapperClass* klass, int32_t autoDepth)
{
    // Width, depth and height repeat the numbers that InitWireShelf passes to BuildClassShapes;
    // change them together, or the class shapes will not fit the class's defaults.
    PutRealProp(klass, &zcs::width, 1.04);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, 0.021);
    PutRealProp(klass, &zcs::UpThick, 0.021);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, autoDepth);
}

int32_t IsExactlyWireShelf(const Snapper* obj) { return DravikQ5IsExactly(obj, "WireShelf"); }
int32_t IsExactlyWineShelf(const Snapper* obj) { return DravikQ5IsExactly(obj, "WineShelf"); }
int32_t IsExactlyWireFrame(const Snapper* obj) { return DravikQ5IsExactly(obj, "WireFrame"); }
int32_t IsExactlyTVShelf(const Snapper* obj) { return DravikQ5IsExactly(obj, "TVShelf"); }

// The kin name this class as parent, so a slot set here also serves them unless InitKin replaces
// it. The shapes are built last, once the defaults are in place.
void InitWireShelf()
{
    SnapperClass* klass = NewFamilyClass("WireShelf");
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutProp(klass, &DravikProp::ShelfType, 1);
    DravikQ5PutWireShelfDefaults(klass, 1);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    PutProp(klass, &DravikProp::AllowShelfInCorner, 1);
    BuildClassShapes(klass, 1.04, 0.383, 0.021, 1);
}

void InitWireFrame() { InitKin({"WireFrame", 4, 0, 1}); }
void InitWineShelf() { InitKin({"WineShelf", 3, 0.85, 0}); }
void InitFilingShelf() { InitKin({"FilingShelf", 5, 0.65, 1}); }
void InitTVShelf() { InitKin({"TVShelf", 6, 1.04, 0}); }
void InitWireShelfPralve() { InitKin({"WireShelfPralve", 7, 1.04, 0}); }

SnapperClass* DefineWireShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return Select(toolboxPkg, "WireShelf", antiAlias, forceFrame);
}
SnapperClass* DefineWineShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return Select(toolboxPkg, "WineShelf", antiAlias, forceFrame);
}
SnapperClass* DefineTVShelfSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame)
{
    return Select(toolboxPkg, "TVShelf", antiAlias, forceFrame);
}

// ---- Shapes ----

Graph* BuildWireShelfGraph(void*, Snapper* shelf, double w, double d, double h, int32_t type,
                           rgb colour)
{
    DravikQ5RestProjection();
    Graph* root = NewGraph();
    AppendGraph(root, StdOrVariant(type, w, d, h, DepthWireDivisions(type, d),
                                   CrossWireCount(type, w), colour));
    // A shelf that does not fit its corner gets a cross drawn over it. The two passes run from (0,
    // 0) to (w, d) and from (0, d) to (w, 0). Class shapes pass no shelf and so get no cross.
    if (shelf && !DravikQ5IsStraightShelfAllowed(shelf))
        for (const double y0 : {0.0, d}) {
            const PointValue a = P(0, y0, 0), b = P(w, d - y0, 0);
            Graph* path = AddGPath(root, a.x, a.y, 0, &gd::None);
            GPathLineToXY(path, b.x - a.x, b.y - a.y);
            EndGPath(path, 0);
            SetGraphLineType(path, 3);
            SetGraphLineColorIndex(path, 4);
            SetGraphFillColorIndex(path, 4);
        }
    DravikQ5RestProjection();
    return root;
}

Graph* BuildStdWireShelfGraph(double w, double d, double, int32_t dd, int32_t n, rgb colour)
{
    Graph* top = NewGraph();
    Graph* shelf = AddSubGraphScaled(top, 0, 0, 0, 1, &DravikGid::Shelf);
    // Parts are added from the back edge to the front: rod, lengthwise wires, cross wires, then
    // the front rod. The back rod sits 0.003 lower than the front one.
    Rod(AddSubGraphScaled(shelf, 0, 0, 0, 1, &DravikGid::BackSide), kRodIn, 0, -0.003,
        w - 2 * kRodIn, kT, colour);
    LengthWires(shelf, w, dd, d, kWireIn);
    CrossWires(shelf, w, d, n);
    Rod(AddSubGraphScaled(shelf, 0, 0, 0, 1, &DravikGid::Front), kRodIn, d - kT, 0, w - 2 * kRodIn,
        kT, colour);
    return top;
}

Graph* BuildPralveWireShelfGraph(double w, double d, double, int32_t dd, int32_t n, rgb colour)
{
    Graph* top = NewGraph();
    Graph* shelf = AddSubGraphScaled(top, 0, 0, 0, 1, &DravikGid::Shelf);
    const double q = w - 2 * kRodIn;
    RodFace(shelf, kRodIn, 0, 0, 0, 0, q, kT, colour);
    // The profile stands at the front side of each rod, at kT for the back and at d for the front,
    // and takes the place of the flat face a standard rod has.
    PralveProfile(shelf, kRodIn, kT, q, colour, &DravikGid::BackSide);
    LengthWires(shelf, w, dd, d, kWireIn);
    CrossWires(shelf, w, d, n);
    RodFace(shelf, kRodIn, d - kT, 0, 0, 0, q, kT, colour);
    PralveProfile(shelf, kRodIn, d, q, colour, &DravikGid::Front);
    return top;
}

Graph* BuildTVShelfGraph(double w, double d, double, int32_t dd, int32_t n, rgb colour)
{
    Graph* top = NewGraph();
    Graph* outer = AddSubGraphScaled(top, 0, 0, 0, 1, &gd::None);
    Rod(AddSubGraphScaled(outer, 0, 0, 0, 1, &gd::None), kRodIn, 0, -0.003, w - 2 * kRodIn, kT,
        colour);
    // Only the deck's first wire gets the larger inset of 0.085, which keeps it clear of the
    // slanted corners. The depth of 0.5 is also used in Get3D, the left snap and the 2D extra, and
    // these must agree.
    LengthWires(outer, w, dd, 0.5, 0.085);
    for (int32_t j = 0; j < n; ++j) {
        const double x = DravikQ5CrossWireX(j, n, w);
        // The two outer cross wires follow the sides to d + 0.021, while the inner ones stop at
        // the deck's edge. At depth 0.383 that is 0.404 against 0.493.
        const bool outermost = j == 0 || j == n - 1;
        Wire(outer, x, kT, kRodIn, x, outermost ? d + 0.021 : 0.5 - kT, kRodIn);
    }
    for (const double x : {kRodIn, w - kRodIn}) {
        Graph* bar = AddSubGraphScaled(outer, 0, 0, 0, 1, &gd::None);
        RodFace(bar, x, kT, 0, 0, 0, 0, d, colour);
        RodFace(bar, x, kT + d, 0, kPi / 2, 0, 0, kR, colour);
        RodFace(bar, x, kT, 0, 0, -kPi / 2, kR, d, colour);
    }
    // Slanted piece from the side bar to the middle front rod. The middle stands at 0.507 whatever
    // the depth, so at depth 0.383 the piece runs from 0.39 out to 0.514.
    const DravikPoint3 right[] = {{w - 0.1105, 0.514, kR},
                                  {w - kRodIn, d + kT, kR},
                                  {w - kRodIn, d + kT, 0},
                                  {w - kRodIn, d, 0},
                                  {w - 0.1105, 0.507, 0}};
    Traced(outer, right, 5, colour, &gd::None);
    Wire(outer, w - 0.1105, 0.514, 0, w - kRodIn, d + kT, 0);
    Graph* bar = AddSubGraphScaled(outer, 0, 0, 0, 1, &gd::None);
    // The middle rod is inset 0.1105 at each end, hence the 0.221, and meets the slanted pieces
    // there; at width 1.04 it is 0.819 long.
    Rod(bar, 0.1105, 0.507, 0, w - 0.221, kT, colour);
    const DravikPoint3 left[] = {{kRodIn, d + kT, 0}, {kRodIn, d + kT, kR}, {0.1105, 0.514, kR},
                                 {0.1105, 0.514, 0},  {0.1105, 0.507, 0},   {kRodIn, d, 0}};
    Traced(outer, left, 6, colour, &gd::None);
    Wire(outer, kRodIn, d + kT, 0, 0.1105, 0.514, 0);
    return top;
}

Snap* BuildWireShelfSnaps(Snap* list, Snapper* shelf, double w, double d, double h, int32_t type,
                          rgb)
{
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    const double diff = DravikQ5VertAccSnapDiff(shelf);
    const bool deep38 = Same(d, 0.383);
    // The TV shelf snaps by its deck edge at 0.5, the others by their real depth.
    Snap* left = DravikQ5LeftLineSnap(h, P(w / 2, type == 6 ? 0.5 : d, 0));
    AddSnapType1(left, &DravikSnap::Q5CornerLineV);
    // Only a depth of 0.383 earns the extra snap types, here on the left and again on the right.
    if (deep38) AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    Snap* none = DravikQ5LineCheckSnaps(left, diff, h, h);
    Snap* right =
        NewSnap(kPkg, klass, none, P(w, 0, h), kPi / 2, &DravikSnap::Q5ShelfLineVR, &zn::right);
    if (deep38) AddSnapType1(right, &DravikSnap::Q5ShelfLineVR2);
    PutSnapZGroup(right, &zg::right);
    // The right snap exists by name but is inactive and cannot be dragged by, so placing is done
    // through the left side.
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    DravikQ5RestProjection();
    return list ? list : left;
}

Attach* BuildWireShelfAttaches(Attach* list, Snapper*, double w, double d, double h, int32_t type,
                               rgb)
{
    if (list) BeginAttachReshape(list);
    DravikQ5RestProjection();
    // An attach that does not suit the type is still made, but with a null snap type. The list
    // thus has the same names in the same order for every type, which lookups by name and a
    // reshape of an existing list can rely on.
    auto typeIf = [](bool on, EnumSym t) { return on ? t : nullptr; };
    const bool t1or7 = type == 1 || type == 7;
    auto line = [&](Attach* prev, EnumSym name, Point3Value a, Point3Value b, double angle,
                    double step, EnumSym t, EnumSym group) {
        Attach* at = AttachLine(prev, name, P(a.x, a.y, a.z), P(b.x, b.y, b.z), angle, step, t);
        PutAttachZGroup(at, group);
        return at;
    };
    auto point = [&](Attach* prev, EnumSym name, Point3Value a, EnumSym t, EnumSym group,
                     bool angle) {
        const PointValue p = P(a.x, a.y, a.z);
        Attach* at = AttachPoint(prev, name, p, t);
        if (angle) AttachAngleXY(at, p.x, p.y, kPi / 2, nullptr);
        if (group) PutAttachZGroup(at, group);
        return at;
    };
    Attach* first =
        line(nullptr, &DravikZname::ShelfHor, {kWireIn, d / 2, 0}, {w - kWireIn, d / 2, 0}, kPi / 2,
             0, typeIf(type != 5, &DravikSnap::Q5ShelfLineH), &DravikZgroup::horizontal);
    Attach* a = point(first, &zn::center, {w / 2, 0, 0},
                      typeIf(type == 1 || type == 4 || type == 7, &DravikSnap::Q5PlatePoint),
                      &DravikZgroup::horizontal, true);
    // Begins half a step of 0.193 before the wire inset, at -0.0615, so the line starts outside
    // the shelf's left edge.
    a = line(a, &DravikZname::MouseShelf, {kWireIn - 0.193 / 2, d, h / 2}, {w, d, h / 2},
             3 * kPi / 2, 0.193, typeIf(t1or7, &DravikSnap::MouseShelf), &DravikZgroup::MouseShelf);
    a = point(a, &zn::DrawCenter, {0, d, h}, &zt::Draw, &zg::DrawCenter, false);
    // Set only when the list is first built; a reshape leaves it alone.
    if (!list) PutAttachCarry(a);
    a = point(a, &zn::up, {w / 2, 0, 0}, &DravikSnap::ShelfFence, &zg::down, true);
    a = point(a, &zn::down, {w / 2, d, 0}, &DravikSnap::ShelfFence, &zg::up, true);
    const bool strong = type == 1 || type == 6 || type == 7;
    // Types that accept the strength part keep wider margins. At depth 0.383 their line runs from
    // 0.02 to 0.343.
    a = line(a, &DravikZname::Strength, {w / 2, strong ? 0.02 : 0.01, h},
             {w / 2, d - (strong ? 0.04 : 0.02), h}, kPi / 2, 0.01,
             typeIf(strong, &DravikSnap::Strength), &DravikZgroup::Strength);
    a = point(a, &DravikZname::ETVShelf, {w / 2, d, 0}, typeIf(t1or7, &DravikSnap::ETVShelf),
              &DravikZgroup::ETVShelf, true);
    const double wine = type == 3 ? 0.055 : 0.036;
    a = line(a, &DravikZname::WineLine, {wine, d / 2, -0.003}, {w - wine, d / 2, -0.003}, kPi / 2,
             0.076, typeIf(type == 3, &DravikSnap::WineLine), &DravikZgroup::WineLine);
    a = line(a, &DravikZname::HangMapHor, {kWireIn, d / 2, 0}, {w - kWireIn, d / 2, 0}, kPi / 2, 0,
             typeIf(type == 5, &DravikSnap::HangMapLine), &DravikZgroup::ShelfAcc);
    point(a, &DravikZname::GarmentHolder, {0, 2 * d / 3, 0.042}, &DravikSnap::Q5GarmentBarHolder,
          nullptr, true);
    if (list) EndAttachReshape();
    DravikQ5RestProjection();
    // A reshape returns the list it was given, and a first build returns the head of the new
    // chain.
    return list ? list : first;
}

Graph* BuildTVShelfExtra2d(Snapper* shelf)
{
    const double w = Real(shelf, &zcs::width), d = Real(shelf, &zcs::depth);
    const double s = DravikQ5ShelfWidthBelow(w);
    // Points are centred on the width, so this start shifts the narrower outline until its left
    // edge meets the shelf's. With w = 1.1 and s = 1.04 the start is -0.03 and the outline runs
    // from -0.55 to 0.49.
    Graph* path = NewGPath((s - w) / 2, 0, 1, &gd::GPath);
    SetGraphFillColor(path, FrameRgb(shelf));
    const PointValue pts[] = {{-s / 2, 0},
                              {-s / 2, d},
                              {-s / 2 + 0.04, d},
                              {-s / 2 + 0.132, 0.5},
                              {s / 2 - 0.132, 0.5},
                              {s / 2 - 0.04, d},
                              {s / 2, d},
                              {s / 2, 0},
                              {0, 0}};
    for (const PointValue& p : pts) GPathLineToXY(path, p.x, p.y);
    EndGPath(path, 0);
    return path;
}

Graph* BuildOverhangExtra2d(Snapper* shelf, double a, double b)
{
    const double w = Real(shelf, &zcs::width);
    // Covers the strip from depth a to depth b, with x centred on the shelf and the rod inset left
    // free at both ends.
    Graph* rect = NewGRect(-w / 2 + kRodIn, a, w - 2 * kRodIn, b - a, &gd::None);
    SetGraphFillColor(rect, FrameRgb(shelf));
    return rect;
}

// Returns 1 if an extra shape was put, which Loaded uses to decide on a rebuild. A TV shelf gets
// its outline in any case, and any shelf deeper than its section gets the strip beyond the
// section's depth.
int32_t UpdateWireShelfExtra2d(Snapper* shelf)
{
    Snapper* section = Section(shelf);
    const double d = Real(shelf, &zcs::depth);
    const bool overhang =
        section && HasProp(section, &zcs::depth) && d - Real(section, &zcs::depth) >= kSame;
    const bool tv = IsExactlyTVShelf(shelf) != 0;
    if (!tv && !overhang) return 0;
    if (tv) DravikPutExtra2d(shelf, BuildTVShelfExtra2d(shelf));
    if (overhang)
        DravikPutExtra2d(shelf, BuildOverhangExtra2d(shelf, Real(section, &zcs::depth), d));
    return 1;
}

// Both classes must match exactly. Null means no swap, and DoSnap then goes on to its other cases.
const char* DravikQ5WireShelfSwapClass(const Snapper* shelf, const Snapper* owner)
{
    if (!IsExactlyWireShelf(shelf) || !owner) return nullptr;
    if (DravikQ5IsExactly(owner, "Q5ShelfCorner1_25D")) return "CornerWireShelf";
    if (DravikQ5IsExactly(owner, "Q5ShelfCorner2_25D")) return "CornerWireShelf2";
    return nullptr;
}
