// The newspaper shelf of the series.
#include "dravik/q5/acc/newspapershelf.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/gables.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/flexshelf.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared2.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws, hangs and lists a sloped wire rack that acts as a StraighShelfClass shelf except where a
// slot is replaced. InitNewsShelfClass enters the slots and defaults; Reshape then reads an
// object's measures and rebuilds its graphs, snaps and attaches from them. The 2D drawing and the
// 3D body are built separately from the same constants, so a change of shape has to be made in
// both. In both, a smaller z lies higher: the back rail sits at -0.186, the front rail at 0.
ZR_SOURCE_NAME("dravik/q5/acc/newspapershelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "NewsShelf";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The rails' depth and height, the rack's rise and its margin; the lip's height.
constexpr double kBar = 0.007, kHigh = 0.021, kRise = 0.183, kMargin = 0.035, kLip = 0.0568;

// The 200 has to equal the size of the key buffer in GetRefParts, since DravikQ5AccKey cuts the
// text to it. The last field starts at 0 and is set by the first cut key, so later cuts are not
// logged again.
Q5KeyCheck gKey {"dravik/q5/acc/newspapershelf", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
// Reads the slot from StraighShelfClass and not from the object's own class, so an override that
// calls it does not land in itself again. The result can be null, and both callers test for that.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "StraighShelfClass", slot);
}

// Draws a rail as three faces, inset by 0.0105 at either end, which is why its length is w - kHigh
// (0.021). The front face stands at y + kBar, the rail's outer edge.
void Rail(Graph* parent, double w, double y, double z, rgb colour)
{
    Graph* rail = AddSubGraphScaled(parent, 0, 0, 0, 1, &gd::None);
    DravikQ5AddProjectedFace(rail, {kQ5Top, 0.0105, y, z, w - kHigh, kBar}, &colour);
    DravikQ5AddProjectedFace(rail, {kQ5Front, 0.0105, y + kBar, z, w - kHigh, kHigh}, &colour);
    DravikQ5AddProjectedFace(rail, {kQ5Side, 0.0105, y, z, kHigh, kBar}, &colour);
}

// A wire at the model point P through the points Q (relative to P); the first a move when told.
void Wire(Graph* parent, Point3Value at, std::initializer_list<Point3Value> pts, bool firstMove)
{
    const PointValue o = DravikQ5Project(at.x, at.y, at.z);
    Graph* path = AddGPath(parent, o.x, o.y, 0, &gd::None);
    bool first = true;
    for (const Point3Value& q : pts) {
        const PointValue r = DravikQ5Project(q.x, q.y, q.z);
        // Without the move the path draws from P to the first point. With it the pen starts at
        // that point, so a cross wire gets no stray stroke from its base point.
        if (first && firstMove)
            GPathMoveToXY(path, r.x, r.y);
        else
            GPathLineToXY(path, r.x, r.y);
        first = false;
    }
    EndGPath(path, 0);
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    Graph* second = NewNewsShelfGraph(nullptr, obj, w, d, h, colour);
    PutObjGraphs(obj, NewNewsShelfGraph(nullptr, obj, w, d, h, colour), second);
    MakeFlexShelfSnaps(GetObjSnaps(obj), obj, w, d, h);
    MakeNewsShelfAttaches(GetObjAttaches(obj), obj, w, d, h);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    return PutGraphScale(BuildNewsShelfGraph(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                             Real(obj, &zcs::height),
                                             DravikQ5ColourRgb(obj, &DravikProp::FrameColor)),
                         2);
}

// A side of the section that hangs on a wall has no upright line to hang it on.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* section = DravikGetRef0(line ? line->obj : nullptr);
    if (DravikQ5IsShelf(section)) {
        GableInfo l {}, r {};
        DravikGetCommonGables(section, 0, &l, &r);
        int32_t wl = 0, wr = 0;
        DravikQ5GetWandSides(section, l.own, r.own, &wl, &wr);
        // Only the side being hung on counts: a wall on the left does not keep the shelf off the
        // right line. After a refusal the parent's slot is not asked.
        if ((DravikQ5IsLine(line, &DravikZname::RightVert) && wr) ||
            (DravikQ5IsLine(line, &DravikZname::LeftVert) && wl)) {
            DravikQ5Refuse(obj, p);
            return 0;
        }
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// Tells whether the entry can be picked with the depth chosen in the toolbox: 25, 52 and 60 shut
// it out. Sindor objects skip that test, and with no choice found the entry stays active.
int32_t ToolboxSelectActive(Snapper* obj, void*)
{
    DravikQ5SetProductGroup(obj);
    if (DravikQ5IsSindor(obj)) return 1;
    const char* sel =
        GetToolboxChoiceSelName(DravikQ5SelectingToolbox(obj), "WireShelfDepthChoice");
    for (const char* off : {"25", "52", "60"})
        if (sel && std::strcmp(sel, off) == 0) return 0;
    return 1;
}

int32_t HorizontalAcc(Snapper* obj) { return DravikIsHorizontalAcc(obj); }

int32_t StackLayer2(Snapper* obj, int32_t n)
{
    // Runs even for a shelf that has no Newspaper line. Such a shelf hands n back unchanged, so
    // the numbering goes on as if it were not there.
    InvalidateUpDown(obj, &DravikZname::Newspaper);
    if (!FindAttach(obj, &DravikZname::Newspaper)) return n;
    return DravikQ5NumberLineItems(obj, &DravikZname::Newspaper, &HorizontalAcc, true, n);
}

double StandOn3Dz(Snapper* obj, PointValue p)
{
    auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
    return (parent ? parent(obj, p) : 0) - 0.201;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    double w = Real(obj, &zcs::width);
    // Changes w in place to the standard width, so the key below is built from that and not from
    // the object's real width. A non-zero result means the expanding part has to be listed as
    // well.
    const bool expanded = DravikQ5FloorToShelfWidth(&w) != 0;
    char key[200];
    // With the class defaults 1.04 and 0.383 the key begins "Q5 NewsShelf104x38", since 38.3
    // rounds to 38; the colour's key word follows.
    DravikQ5AccKey(&gKey, key, "Q5 NewsShelf%dx%d%s", DravikQ5Cm(w),
                   DravikQ5Cm(Real(obj, &zcs::depth)),
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
    if (expanded) DravikQ5AddExpandingShelfItem(obj, owner, list);
}

// The two rails as bars, the sloped rack as a thin plate along its slope and the lip as a bar.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    // Written as !(a > b) so that NaN measures are turned away too. Up to a width of 0.07 or a
    // depth of 0.014 the sloped plate would have no extent; a shelf with nothing connected at its
    // left gets no body either.
    if (!(w > 2 * kMargin) || !(d > 2 * kBar) || !GetSnapNameConnect(obj, &zn::left)) return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungBackOrigin(obj, &rot);
    const double L = w - 2 * kMargin;
    // The slope runs from the back rail's foot down to the front: a thin plate along it.
    const Q5Block3D slope {
        {kMargin, kBar, 0.0105 - kRise}, {L, 0, 0}, {0, d - 2 * kBar, kRise}, {0, 0, 0.003}};
    const std::vector<Q5Block3D> parts {
        DravikQ5AxisBlock(0.0105, 0, -0.186, w - kHigh, kBar, kHigh),
        DravikQ5AxisBlock(0.0105, d - kBar, 0, w - kHigh, kBar, kHigh), slope,
        DravikQ5AxisBlock(kMargin, d - 0.003, 0.0105 - kLip, L, 0.003, kLip)};
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return DravikQ5Body3D({{parts, finish ? finish : "Chrome"}}, origin, rot);
}

}  // namespace

int32_t GetNewsShelfRodCount(double width)
{
    if (Same(width, 0.46)) return 3;
    if (Same(width, 0.85)) return 5;
    if (Same(width, 1.04)) return 6;
    return 7;
}

int32_t GetNewsShelfWireCount(double) { return 7; }

// The height is ignored, as rails, rise and lip have fixed measures. The back rail is added first
// and the front rail last.
Graph* BuildNewsShelfGraph(double w, double d, double, rgb colour)
{
    const int32_t n = GetNewsShelfRodCount(w), m = GetNewsShelfWireCount(d);
    const double L = w - 2 * kMargin, z0 = 0.0105 - kRise;
    Graph* g = NewGraph();
    Graph* s = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::Shelf);
    Rail(s, w, 0, 2 * 0.002 - kBar - kRise, colour);
    for (int32_t k = 1; k <= m - 1; ++k) {
        // f falls from 6/7 to 1/7, so the six cross wires go from front to back. At depth 0.383
        // the first lies 0.328 in front of the base point and 0.157 below it.
        const double f = static_cast<double>(m - k) / m;
        Wire(s, {kMargin, kBar, z0}, {{0, f * d, f * kRise}, {L, f * d, f * kRise}}, true);
    }
    for (int32_t k = 0; k < n; ++k) {
        // The rods go from right to left, margin to margin: at width 1.04 there are 6, 0.194
        // apart, from x = 1.005 to x = 0.035. A single rod would divide by zero, so it takes the
        // middle.
        const double x = kMargin + (n > 1 ? L * (n - 1 - k) / (n - 1) : L / 2);
        Wire(s, {x, kBar, z0}, {{0, 0, 0}, {0, d - 2 * kBar, kRise}}, false);
    }
    Wire(s, {kMargin, d, 0.0105}, {{0, 0, -kLip}, {L, 0, -kLip}, {L, 0, 0}}, false);
    for (int32_t k = 0; k <= 2 * n - 4; ++k) {
        // j runs from 2n - 3 down to 1 over 2n - 2 gaps, each half a rod spacing. With 6 rods at
        // width 1.04 that makes 9 bars, 0.097 apart; the two end bars are already part of the
        // outline above.
        const int32_t j = 2 * n - 3 - k;
        Wire(s, {kMargin + L * j / (2 * n - 2), d, 0.0105}, {{0, 0, 0}, {0, 0, -kLip}}, false);
    }
    Rail(s, w, d - kBar, 0, colour);
    return g;
}

Graph* NewNewsShelfGraph(void*, Snapper*, double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildNewsShelfGraph(w, d, h, colour));
    return g;
}

// Without a list a new one is built and its first attach returned. With a list, the same calls run
// between BeginAttachReshape and EndAttachReshape, and the list itself is returned. One sequence
// serves both cases, so an attach that is added or moved here changes both.
Attach* MakeNewsShelfAttaches(Attach* list, Snapper*, double w, double d, double h)
{
    Q5RestingProjection rest;
    if (list) BeginAttachReshape(list);
    auto point = [](Attach* prev, EnumSym name, double x, double y, EnumSym group) {
        const PointValue p = DravikQ5Project(x, y, 0);
        Attach* a = AttachPoint(prev, name, p, nullptr);
        AttachAngleXY(a, p.x, p.y, kPi / 2, nullptr);
        PutAttachZGroup(a, group);
        return a;
    };
    Attach* hor = AttachLine(nullptr, &DravikZname::ShelfHor, DravikQ5Project(0, d / 2, 0),
                             DravikQ5Project(w, d / 2, 0), kPi / 2, 0, nullptr);
    PutAttachZGroup(hor, &DravikZgroup::horizontal);
    Attach* a = point(hor, &zn::center, w / 2, 0, &DravikZgroup::horizontal);
    a = AttachLine(a, &DravikZname::MouseShelf, DravikQ5Project(0, d, h / 2),
                   DravikQ5Project(w, d, h / 2), 3 * kPi / 2, 0, nullptr);
    PutAttachZGroup(a, &DravikZgroup::MouseShelf);
    Attach* draw = AttachPoint(a, &zn::DrawCenter, DravikQ5Project(0, d, h), &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    if (!list) PutAttachCarry(draw);
    // The groups are crossed: the point named up, at the back edge, carries the group down, and
    // the point named down, at the front edge, carries the group up.
    a = point(draw, &zn::up, w / 2, 0, &zg::down);
    a = point(a, &zn::down, w / 2, d, &zg::up);
    Attach* paper =
        AttachLine(a, &DravikZname::Newspaper, DravikQ5Project(w / 8, d / 2, h / 4),
                   DravikQ5Project(w, d / 2, h / 4), kPi / 2, 0, &DravikSnap::NewspaperLine);
    PutAttachZGroup(paper, &DravikZgroup::horizontal);
    if (list) EndAttachReshape();
    return list ? list : hor;
}

SnapperClass* SelectNewsShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitNewsShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, kPkg, "StraighShelfClass");
    // StraighShelfClass has to exist before this call; otherwise no class is made and nothing
    // below runs.
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // These defaults return as plain numbers in the graphs, snaps and attaches at the end. They
    // have to stay equal, or the class shows one shape and a Reshape with the same properties
    // makes another.
    PutRealProp(klass, &zcs::width, 1.04);
    PutRealProp(klass, &zcs::depth, 0.383);
    PutRealProp(klass, &zcs::height, 0.021);
    DravikQ5PutClassColour(klass, &DravikProp::FrameColor, "Chrome");
    PutRealProp(klass, &zcs::UpThick, 0.187);
    PutRealProp(klass, &zcs::DownThick, 0.007);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0.0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    PutProp(klass, &zcs::HasFront, 1);
    PutRealProp(klass, &zcs::FrontUpThick, 0.04975);
    PutRealProp(klass, &zcs::FrontDownThick, 0.007);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Shelves");
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    PutClassGraphs(klass, NewNewsShelfGraph(nullptr, nullptr, 1.04, 0.383, 0.021, chrome),
                   NewNewsShelfGraph(nullptr, nullptr, 1.04, 0.383, 0.021, chrome));
    PutClassSnaps(klass, MakeFlexShelfSnaps(nullptr, nullptr, 1.04, 0.383, 0.021), 0.9,
                  MakeNewsShelfAttaches(nullptr, nullptr, 1.04, 0.383, 0.021));
}
