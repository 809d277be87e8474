// The computer shelf of the series.
#include "dravik/q5/acc/computershelf.h"

#include <cmath>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/stdsyms.h"

// Models a shelf made of a main board and a drawer board that slides out, both deeper in the
// middle than at the sides. One set of sizes feeds the 2.5D drawing, the pick area, the snaps, the
// attach lines and the 3D body, while IsOpenDrawer decides how far out the drawer board lies. A
// double click flips that property if the drawer is empty, then renews the plan outline, the
// shelf, its section and the activation of the drawer's line. Connecting and loading also renew
// the plan outline and the section, because the outline depends on the line the shelf hangs on.
// Handlers that extend the parent class call it through Parent.
ZR_SOURCE_NAME("dravik/q5/acc/computershelf");

// Some of these sizes are repeated as plain numbers. The plan outline uses the halves 0.5055 and
// 0.374 and the depths 0.542 and 0.35, and the 0.06, 0.1915 and 0.065 of the position handlers
// follow from them too. A change here has to be carried to those places.
const ComputerShelfSizes kComputerShelfSizes {1.011, 0.679, 0.542, 0.019,
                                              0.748, 0.423, 0.35,  0.016};

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The accessory lines stop this far short of a board's ends.
constexpr double kInset = 0.035;

Q5KeyCheck gKey {"dravik/q5/acc/computershelf", 200, 0};

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}

// The board's low-x edge, so that the boards lie centred on a 1.04 m section.
double Left(const ComputerShelfSizes& s) { return 0.52 - s.W / 2 + 0.0105; }
// The main board's thickness plus a gap: 0.019 + 0.046 = 0.065, the amount StandOn3Dz adds for
// things on the drawer.
double DrawerZ(const ComputerShelfSizes& s) { return s.T + 0.046; }
rgb Colour(const Snapper* shelf) { return DravikQ5ColourRgb(shelf, &DravikProp::FrameColor); }
bool IsOpen(const Snapper* shelf)
{
    // No shelf counts as open, so the class drawing shows the drawer out, in agreement with the
    // class default.
    return !shelf || GetPropOrNil(shelf, &DravikProp::IsOpenDrawer) != 0;
}

Snapper* LeftCarrier(Snapper* shelf)
{
    // The snap is looked for before its connection is asked, so a shelf without a left snap
    // answers null, as does a null shelf.
    return shelf && FindSnap(shelf, &zn::left) ? GetSnapNameConnect(shelf, &zn::left) : nullptr;
}
void RefreshSection(Snapper* shelf)
{
    if (Snapper* main = DravikGetRef0(LeftCarrier(shelf))) DravikQ5RebuildInPlace(main);
}

void InitFrameColor(Snapper* shelf) { DravikQ5SetETVShelfColor(shelf); }

void UpdateActivation(Snapper* shelf)
{
    // A null shelf has to be ruled out here, since IsOpen would call it open. The drawer's line is
    // set after the parent's own update, so that a closed drawer ends up inactive whatever the
    // parent did.
    const int32_t open = shelf && IsOpen(shelf) ? 1 : 0;
    if (auto parent = Parent<void (*)(Snapper*)>(kSlotUpdateActivation)) parent(shelf);
    if (shelf) DravikQ5PutAttachActiveByName(shelf, &DravikZname::FrontShelf, open);
}

Graph* ToolboxShape(Snapper* shelf)
{
    // The colour is set up first because the drawing reads it from the shelf.
    InitFrameColor(shelf);
    return DrawComputerShelf25D(shelf, kComputerShelfSizes, Colour(shelf));
}

void Loaded(Snapper* shelf)
{
    // The outline is put in place before the section is rebuilt.
    DravikQ5PutExtra2d(shelf, MakeComputerShelfPlanGraph(shelf));
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(shelf);
    RefreshSection(shelf);
}

void Enter(Snapper* shelf, PointValue p)
{
    InitFrameColor(shelf);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(shelf, p);
    // The parent's handler may end the shelf's life, so it is reshaped only if it is still fully
    // alive.
    if (IsFullyAlive(shelf)) ReshapeObj(shelf);
}

void Connected(Snapper* shelf, Snapper* other)
{
    // Only the carrier on the left snap, and only when it has a main object, changes the outline;
    // other connections leave plan and section alone.
    if (other && other == LeftCarrier(shelf) && DravikGetRef0(other)) {
        DravikQ5PutExtra2d(shelf, MakeComputerShelfPlanGraph(shelf));
        RefreshSection(shelf);
    }
    // A custom 2.5D item whose center sits on the drawer's line gets a fixed move. Its 0.1915 is
    // the start of that line: 0.025 + 0.1315 + 0.035.
    if (other && GetPropOrNil(other, &zp::IsCust25D) && FindSnap(other, &zn::center)) {
        Attach* on = MatchingAttach(other, &zn::center);
        if (on && on == FindAttach(shelf, &DravikZname::FrontShelf))
            PutPointProp(other, &StdCommonProp::Cust25DMove, 0.1915, 0.5355);
    }
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(shelf, other);
}

int32_t StackLayer2(Snapper* shelf, int32_t n)
{
    // The parent numbers its part first, and the items on the drawer go on from the n it answers.
    if (auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2))
        n = parent(shelf, n);
    InvalidateUpDown(shelf, &DravikZname::FrontShelf);
    if (!FindAttach(shelf, &DravikZname::FrontShelf)) return n;
    return DravikQ5NumberLineItems(shelf, &DravikZname::FrontShelf, &DravikIsHorizontalAcc, true,
                                   n);
}

Attach* Std25DAttach(Snapper* shelf, PointValue* p, int32_t* kind)
{
    // The point is the start of ShelfHor, the board's edge at 0.025 plus the inset of 0.035.
    // Either pointer may be null.
    if (p) *p = MakePoint(0.06, 0);
    if (kind) *kind = 2;
    return FindAttach(shelf, &DravikZname::ShelfHor);
}

double StandOn3Dz(Snapper* shelf, PointValue p)
{
    auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    double z = parent ? parent(shelf, p) : 0;
    // The drawer is recognised by its line's y in the drawing, with a tolerance for rounding. The
    // line has to exist before its position is read, hence the test in front.
    if (FindAttach(shelf, &DravikZname::FrontShelf) &&
        std::fabs(p.y - GetAttachLinePos(shelf, &DravikZname::FrontShelf).p1.y) < kSame)
        z += 0.065;
    return z;
}

void GetRef3DPos(Snapper* shelf, Attach* attach, double* x, double* y, double* z)
{
    if (auto parent =
            Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
        parent(shelf, attach, x, y, z);
    // The changes below write through all three pointers, so with one of them null the parent's
    // answer stands.
    if (!attach || !x || !y || !z) return;
    // On the main board x is replaced by the start of its line. On the drawer x is the start of
    // the drawer's line, while y and z are added to what the parent gave.
    if (GetAttachName(attach) == &DravikZname::ShelfHor) {
        *x = 0.06;
    } else if (GetAttachName(attach) == &DravikZname::FrontShelf) {
        *x = 0.1915;
        *y += 0.4855;
        *z += 0.046;
    }
}

void GetRefParts(Snapper* shelf, Snapper* owner, ItemList* list)
{
    char key[200];
    // The finish is part of the key, so shelves of different finish ask for different articles.
    DravikQ5AccKey(&gKey, key, "Q5 ComputerShelf%s",
                   DravikKeyWord(DravikQ5ColourName(shelf, &DravikProp::FrameColor)));
    DravikQ5AccArticle(shelf, owner, key, list);
}

// A board as two plates: the side-deep part and the bulge between two and three fifths.
void AddBoard(std::vector<Q5Block3D>* blocks, double x, double y, double z, double w, double d,
              double a, double t)
{
    // The slanted flanks of the drawn outline are left out. The main board becomes a plate 1.011
    // by 0.542 with a middle piece 0.2022 wide and 0.137 deep in front of it.
    blocks->push_back(DravikQ5AxisBlock(x, y, z, w, a, t));
    blocks->push_back(DravikQ5AxisBlock(x + 2 * w / 5, y + a, z, w / 5, d - a, t));
}

// The two boards where the shelf hangs, the drawer out or in.
intptr_t Get3D(Snapper* shelf, int32_t)
{
    // The position is taken from the line the shelf hangs on, so without that connection there is
    // no body.
    if (!GetSnapNameConnect(shelf, &zn::left)) return 0;
    const ComputerShelfSizes& s = kComputerShelfSizes;
    const double l = Left(s);
    std::vector<Q5Block3D> blocks;
    AddBoard(&blocks, l, 0, 0, s.W, s.D, s.A, s.T);
    // The narrower drawer board is centred under the same middle: (1.011 - 0.748) / 2 = 0.1315 in
    // from the main board's edge.
    AddBoard(&blocks, l + (s.W - s.B) / 2, ComputerShelfDrawerY(shelf), DrawerZ(s), s.B, s.C, s.E,
             s.F);
    double rot = 0;
    // This call also fills rot, so it has to come before the body is made.
    const Point3Value origin = DravikQ5HungBackOrigin(shelf, &rot);
    const char* finish = DravikQ5ColourName(shelf, &DravikProp::FrameColor);
    return DravikQ5Body3D({{blocks, finish ? finish : "BeechFoil"}}, origin, rot);
}

}  // namespace

// Drawing, pick area, attach line and 3D body all take the drawer's place from here, which keeps
// them together when it moves.
double ComputerShelfDrawerY(const Snapper* shelf) { return IsOpen(shelf) ? 0.45 : 0.22; }

SnapperClass* SelectComputerShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, "ComputerShelf", 4, a, b);
}

Graph* DrawComputerShelfBoard25D(double x, double y, double z, double w, double d, double a,
                                 double t, rgb colour)
{
    Q5RestingProjection rest;
    Graph* g = NewGraph();
    // Path points are relative to the path's origin, so o is taken off each projected corner.
    const PointValue o = DravikQ5Project(x, y, z);
    Graph* path = AddGPath(g, o.x, o.y, 1, &gd::None);
    SetGraphFillColor(path, colour);
    auto to = [&](double px, double py, double pz, bool move) {
        const PointValue q = DravikQ5Project(x + px, y + py, z + pz);
        if (move)
            GPathMoveToXY(path, q.x - o.x, q.y - o.y);
        else
            GPathLineToXY(path, q.x - o.x, q.y - o.y);
    };
    // Both faces run in one unbroken path. It starts at the corner (0, 0, 0), so the first line up
    // to the face at t also draws the upright edge there, and the step back to the second face
    // follows it again.
    for (const double face : {t, 0.0}) {
        to(0, 0, face, false);
        to(w, 0, face, false);
        to(w, a, face, false);
        to(3 * w / 5, d, face, false);
        to(2 * w / 5, d, face, false);
        to(0, a, face, false);
        to(0, 0, face, false);
    }
    // Four more upright edges, each begun with a move so that no line joins it to the one before.
    // The corner at (w, 0) gets none.
    const struct {
        double x, y, z0, z1;
    } edges[] = {{0, a, 0, t}, {2 * w / 5, d, t, 0}, {3 * w / 5, d, 0, t}, {w, a, t, 0}};
    for (const auto& e : edges) {
        to(e.x, e.y, e.z0, true);
        to(e.x, e.y, e.z1, false);
    }
    EndGPath(path, 0);
    return g;
}

Graph* DrawComputerShelf25D(const Snapper* shelf, const ComputerShelfSizes& s, rgb colour)
{
    const double l = Left(s);
    Graph* g = NewGraph();
    // The drawer goes in first, so that the main board is painted over it.
    AppendGraph(g, DrawComputerShelfBoard25D(l + (s.W - s.B) / 2, ComputerShelfDrawerY(shelf),
                                             DrawerZ(s), s.B, s.C, s.E, s.F, colour));
    AppendGraph(g, DrawComputerShelfBoard25D(l, 0, 0, s.W, s.D, s.A, s.T, colour));
    return g;
}

Graph* DrawComputerShelfPickArea25D(const Snapper* shelf, const ComputerShelfSizes& s)
{
    Q5RestingProjection rest;
    const double l = Left(s);
    Graph* g = NewGraph();
    auto board = [&](double x, double y, double z, double w, double d, double a, double t) {
        // Unlike the drawing, each face is a closed path of its own with its origin at its first
        // corner, so two boards give four areas. The last corner is not repeated, as EndGPath with
        // 1 closes the outline.
        for (const double face : {t, 0.0}) {
            const PointValue o = DravikQ5Project(x, y, z + face);
            Graph* path = AddGPath(g, o.x, o.y, 1, &gd::None);
            bool first = true;
            for (const PointValue& q :
                 {PointValue {0, 0}, PointValue {w, 0}, PointValue {w, a},
                  PointValue {3 * w / 5, d}, PointValue {2 * w / 5, d}, PointValue {0, a}}) {
                const PointValue at = DravikQ5Project(x + q.x, y + q.y, z + face);
                if (first)
                    GPathMoveToXY(path, at.x - o.x, at.y - o.y);
                else
                    GPathLineToXY(path, at.x - o.x, at.y - o.y);
                first = false;
            }
            EndGPath(path, 1);
        }
    };
    board(l + (s.W - s.B) / 2, ComputerShelfDrawerY(shelf), DrawerZ(s), s.B, s.C, s.E, s.F);
    board(l, 0, 0, s.W, s.D, s.A, s.T);
    return g;
}

Snap* MakeComputerShelfSnaps(Snap* list, Snapper* shelf, const ComputerShelfSizes& s)
{
    // Without a shelf to ask, as when the class is defined, a fixed distance is used.
    const double e = shelf ? DravikQ5VertAccSnapDiff(shelf) : 0.2205;
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    // The hanging snap lies at the middle of the board's width and at its full depth, the same
    // point as the attach named down. It takes a second line type besides its own, so the shelf
    // can also hang on a line of that type.
    Snap* left = DravikQ5LeftLineSnap(0, DravikQ5Project(Left(s) + s.W / 2, s.D, 0));
    AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    Snap* none = DravikQ5LineCheckSnaps(left, e, 0, 0);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    // This snap is chained behind the line checks, then made inactive and kept from dragging.
    Snap* right = NewSnap(kPkg, klass, none, DravikQ5Project(s.W, 0, s.T), kPi / 2,
                          &DravikSnap::Q5ShelfLineVR, &zn::right);
    PutSnapZGroup(right, &zg::right);
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    return list ? list : left;
}

Attach* MakeComputerShelfAttaches(Attach* list, Snapper* shelf, const ComputerShelfSizes& s)
{
    // The drawer's line follows y0, so the attaches have to be reshaped whenever the drawer moves.
    const double l = Left(s), y0 = ComputerShelfDrawerY(shelf), zd = DrawerZ(s);
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    auto line = [](Attach* prev, EnumSym name, Point3Value a, Point3Value b, EnumSym group) {
        Attach* at =
            AttachLine(prev, name, DravikQ5Project(a.x, a.y, a.z), DravikQ5Project(b.x, b.y, b.z),
                       kPi / 2, 0, &DravikSnap::Q5ShelfLineH);
        PutAttachZGroup(at, group);
        return at;
    };
    auto point = [](Attach* prev, EnumSym name, double x, double y, EnumSym group) {
        const PointValue p = DravikQ5Project(x, y, 0);
        Attach* a = AttachPoint(prev, name, p, nullptr);
        AttachAngleXY(a, p.x, p.y, kPi / 2, nullptr);
        PutAttachZGroup(a, group);
        return a;
    };
    // Runs from 0.06 to 1.001 across the main board, at half its depth of 0.679.
    Attach* first = line(nullptr, &DravikZname::ShelfHor, {l + kInset, s.D / 2, 0},
                         {l + s.W - kInset, s.D / 2, 0}, &DravikZgroup::horizontal);
    // Runs from 0.1915 to 0.8695 at the middle of the drawer's depth: y is 0.6615 with the drawer
    // out and 0.4315 with it in.
    Attach* a =
        line(first, &DravikZname::FrontShelf, {l + (s.W - s.B) / 2 + kInset, s.C / 2 + y0, zd},
             {l + (s.W + s.B) / 2 - kInset, s.C / 2 + y0, zd}, &DravikZgroup::vertical);
    // center and up share one point and differ in name and group, while down lies at the other end
    // of the depth. The list is chained through the first argument, so the order of the calls is
    // the order of the list.
    a = point(a, &zn::center, l + s.W / 2, 0, &DravikZgroup::horizontal);
    a = point(a, &zn::up, l + s.W / 2, 0, &zg::down);
    point(a, &zn::down, l + s.W / 2, s.D, &zg::up);
    if (list) EndAttachReshape();
    return list ? list : first;
}

Graph* MakeComputerShelfPlanGraph(Snapper* shelf)
{
    // Moved back with a shelf on the second left line of a 0.6 m deep section.
    Snapper* carrier = LeftCarrier(shelf);
    Attach* on = carrier ? MatchingAttach(shelf, &zn::left) : nullptr;
    Snapper* main = DravikGetRef0(carrier);
    // The section's depth is compared with a tolerance. On another line or at another depth the
    // outline stays at 0.
    const double h = on && GetAttachName(on) == &DravikZname::LeftVert2 && main &&
                             std::fabs(GetRealPropOrZero(main, &zcs::depth) - 0.6) < kSame
                         ? 0.217
                         : 0;
    const rgb colour = Colour(shelf);
    Graph* g = NewGraph();
    auto outline = [&](double y, double b, double e) {
        // The path starts in the middle of the straight edge, at x = 0, and runs to both ends from
        // there, so b is half the board's width.
        Graph* path = AddGPath(g, 0, y, 1, &gd::GPath);
        SetGraphFillColor(path, colour);
        GPathLineToXY(path, -b, 0);
        GPathLineToXY(path, b, 0);
        GPathLineToXY(path, b, e);
        // The arc's attributes are set by calls that name no path, so they are reset before this
        // arc's end point and radius go in. A radius of 1 over a half width of 0.5055 bulges by 1
        // - 0.8628 = 0.137, which brings the sides' 0.542 to the full depth of 0.679.
        ResetGPathAttr();
        PutGPathAttrEndPoint(-b, e);
        PutGPathAttrRadius(1);
        AddGPathArc(path);
        GPathLineToXY(path, -b, 0);
        EndGPath(path, 1);
    };
    // The drawer shows in plan only when it is out, and is added before the main board, which then
    // covers its rear part.
    if (IsOpen(shelf)) outline(h + 0.45, 0.374, 0.35);
    outline(h, 0.5055, 0.542);
    return g;
}

int32_t ComputerShelfDrawerFree(Snapper* shelf)
{
    // Stays 1 when the walk over the drawer's line meets no horizontal accessory; one is enough to
    // make it 0.
    int32_t free = 1;
    InvalidateUpDown(shelf, &DravikZname::FrontShelf);
    ForEachLineItem(shelf, &DravikZname::FrontShelf, &DravikIsHorizontalAcc, false,
                    [&](Snapper* item) {
                        if (DravikIsHorizontalAcc(item)) free = 0;
                    });
    return free;
}

void ComputerShelfClick2(Snapper* shelf, PointValue p)
{
    if (!shelf) return;
    // A drawer that carries something is not moved, so the items on it keep their place.
    if (ComputerShelfDrawerFree(shelf)) {
        // The property is flipped first because the outline, the rebuild and the activation below
        // all read it.
        PutProp(shelf, &DravikProp::IsOpenDrawer, IsOpen(shelf) ? 0 : 1);
        // The old plan piece is freed as the new one takes its place.
        DravikQ5PutExtra2d(shelf, MakeComputerShelfPlanGraph(shelf));
        DravikQ5RebuildInPlace(shelf);
        RefreshSection(shelf);
        UpdateActivation(shelf);
    }
    // The parent gets the double click whether or not the drawer moved.
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdClick2)) parent(shelf, p);
}

void ComputerShelfReshape(Snapper* shelf)
{
    if (!shelf) return;
    const rgb colour = Colour(shelf);
    // Both graphs are made anew, while the shelf's existing snaps and attaches are reshaped in
    // place. They follow the drawer's place, which may have changed since the last call.
    Graph* first = NewGraph();
    AppendGraph(first, DrawComputerShelf25D(shelf, kComputerShelfSizes, colour));
    PutObjGraphs(shelf, first, DrawComputerShelfPickArea25D(shelf, kComputerShelfSizes));
    MakeComputerShelfSnaps(GetObjSnaps(shelf), shelf, kComputerShelfSizes);
    MakeComputerShelfAttaches(GetObjAttaches(shelf), shelf, kComputerShelfSizes);
    InvalidateBoundBox(shelf);
}

void DefineComputerShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc("ComputerShelf", kPkg, "StraighShelfClass");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &ComputerShelfReshape);
    SetStdSlot(klass, kSlotUpdateActivation, &UpdateActivation);
    SetStdSlot(klass, kSlotInitFromToolbox, &InitFrameColor);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdClick2, &ComputerShelfClick2);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotStd25DAttach, &Std25DAttach);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    const ComputerShelfSizes& s = kComputerShelfSizes;
    const rgb birch = DravikGetStdColorRgb("Birch");
    PutRealProp(klass, &zcs::width, s.W);
    PutRealProp(klass, &zcs::depth, s.D);
    // The whole shelf takes 0.019 + 0.072 = 0.091 in height, and the same sum is set as the
    // thickness downward, so the two belong together.
    PutRealProp(klass, &zcs::height, s.T + 0.072);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, s.T + 0.072);
    // Matches IsOpen for a null shelf, so that the class drawing below agrees with a new shelf.
    PutProp(klass, &DravikProp::IsOpenDrawer, 1);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 1);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5ShelfAcc");
    PutProp(klass, &DravikProp::DontSnapOnWand, 1);
    // There is no shelf to read a finish from yet, so the class drawing is coloured in birch;
    // ComputerShelfReshape later uses the shelf's own finish.
    Graph* first = NewGraph();
    AppendGraph(first, DrawComputerShelf25D(nullptr, s, birch));
    PutClassGraphs(klass, first, DrawComputerShelfPickArea25D(nullptr, s));
    PutClassSnaps(klass, MakeComputerShelfSnaps(nullptr, nullptr, s), 2.0,
                  MakeComputerShelfAttaches(nullptr, nullptr, s));
}
