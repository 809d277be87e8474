// The pictures, snaps and attaches of an elevation shelf section and its reshape from the plan
// section: every builder makes the same nodes, snaps and attaches in the same order on every path,
// so that a reshape updates the object's own lists in place.
#include <cmath>
#include <cstring>
#include <set>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/gables.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/class/snapper/shelf25d.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "dravik/q5/shared25d.h"
#include "kernel/basic/colour.h"
#include "kernel/basic/error.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/graph/gtext.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Turns the plan section behind an elevation section into two pictures, a chain of snaps and a
// chain of attaches. Q5Shelf25DReshape gathers gables, sizes and colour in one Q5Shelf25DArgs,
// adds the run offset and depth, and passes it to the four builders; with no section in the
// arguments the same builders serve the class templates. The builders ask the plan section again
// through ReadEnds for wall sides, upright types and neighbours. Model points are x, depth y and
// z, and a height h above the base is projected as z = -h, while the box helper takes heights as
// positive numbers. The reshape takes the section out of the grid before changing it and puts it
// back after, and a nesting counter stops inner reshapes.
ZR_SOURCE_NAME("b25d");

namespace {

constexpr double kEps = 1e-10;
constexpr double kPi = 3.141592653589793;
constexpr int32_t kSlotAlignText = 98;

// Starts with null entries, so a hook must be tested before it is called.
Q5Shelf25DHooks gHooks {};
int32_t gReshapeDepth = 0;

bool Same(double a, double b) { return std::fabs(a - b) < kEps; }

PointValue Project(double x, double y, double z) { return DravikProjectPoint(x, y, z); }

// The projection context is shared state: an offset or rotation left in it would shift or turn the
// points projected next. The snap and attach builders therefore clear it before they project and
// again when they finish.
void ResetProjection()
{
    ProjectionContext* c = GetProjectionContext();
    SetProjectionOffset(c, 0, 0, 0);
    SetProjectionRotation(c, 0, 0, 0);
}

// Gives the depth offset of the left and right end. The last argument tells the helper whether
// both ends are drawn, so it has to be read before Q5Shelf25DGraph clears the draw flags in its
// copy.
void SideOffsets(const Q5Shelf25DArgs& a, double* yL, double* yR)
{
    if (a.runKnown)
        Q5Shelf25DSideOffsetsFrom(a.section, a.runOffset, a.dL, a.dR, yL, yR, a.drawL && a.drawR);
    else
        Q5Shelf25DSideOffsets(a.section, a.dL, a.dR, yL, yR, a.drawL && a.drawR);
}

double RunDepth(const Q5Shelf25DArgs& a)
{
    return a.runKnown ? a.runDepth : Q5Shelf25DRunDepth(a.section);
}

// What the builders read of the section besides their argument list.
struct Ends {
    double yL = 0, yR = 0;
    int32_t wallL = 0, wallR = 0;
    int32_t typeL = 1, typeR = 1;
    Snapper* plan = nullptr;
    GableInfo gl {}, gr {};
};

// The offsets are filled in even without a section. The other fields keep their defaults (no wall,
// upright type 1, null plan) when there is no section or its plan section is not fully alive, so
// callers test e.plan before using it.
Ends ReadEnds(const Q5Shelf25DArgs& a)
{
    Ends e;
    SideOffsets(a, &e.yL, &e.yR);
    if (!a.section) return e;
    e.plan = DravikGetRef0(a.section);
    if (!e.plan || !IsFullyAlive(e.plan)) {
        e.plan = nullptr;
        return e;
    }
    DravikGetCommonGables(e.plan, 0, &e.gl, &e.gr);
    DravikQ5GetWandSides(e.plan, e.gl.own, e.gr.own, &e.wallL, &e.wallR);
    DravikQ5GetUprightTypes(e.plan, e.gl.own, e.gr.own, &e.typeL, &e.typeR);
    return e;
}

// The end gable stands on the neighbour's instead of its own.
bool OnNeighbour(const Q5Shelf25DArgs& a, const Ends& e, int32_t left)
{
    const int32_t own = left ? a.ownL : a.ownR, draw = left ? a.drawL : a.drawR;
    return e.plan && !own && draw && DravikQ5StandsOnSideNeighbour(e.plan, left);
}

// Calls fn for the items on one attach line that pass the filter, leaving out entries without a
// snapper and temporary ones. A missing owner, line or item list means no calls. One item may be
// reported for several lines; the caller has to sort out such repeats.
void ForEachItem(Snapper* owner, Attach* line, UpDownFilter filter, void (*fn)(Snapper*, void*),
                 void* data)
{
    if (!owner || !line) return;
    pseq* items = GetUpDownItems(owner, line, filter);
    for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
        auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
        if (item && item->snapper && !item->temporary) fn(item->snapper, data);
    }
}

int32_t IsWireShelf(Snapper* obj) { return DravikQ5IsExactly(obj, "WireShelf"); }
int32_t IsWandAccHolder(Snapper* obj) { return DravikQ5IsWandAccHolder(obj); }

}  // namespace

Graph* Q5Shelf25DRefLabelGraph(const char* text, double x, double y, double z)
{
    Graph* g = NewGraph();
    const PointValue p = Project(x, y, z);
    const double height = DravikGetTextHeight();
    const RectValue box = GetTextRect(MakePoint(0, 0), height, MakeFont(1, 0, 0), text, 1, 1);
    // The text is placed by its left edge, so half the measured width is taken off: a text 0.3
    // wide around x = 1 starts at 0.85. An empty measurement leaves the start on the point itself.
    const double half = box.width > 0 ? box.width / 2 : 0;
    Graph* label = AddGText(g, height, text, p.x - half, p.y, 1, 0, 0, &gd::Text);
    label->visible = 0;
    return g;
}

void Q5Shelf25DAppendFacingHolders(Graph* g, Snapper* s, int32_t left, int32_t lineFlag,
                                   PointValue shift, int32_t corner)
{
    if (!g || !s || !gHooks.wandAccHolderGraph) return;
    EnumSym name = left ? &DravikZname::LeftVert : &DravikZname::RightVert;
    Attach* own = FindAttach(s, name);
    int32_t sameSide = 0;
    Attach* facing = DravikGetNeighbourGableAttach(s, name, &sameSide);
    if (!own || !facing || !facing->obj) return;
    // Both start points are taken in global coordinates, because the two lines belong to different
    // objects and their local coordinates can't be compared.
    const PointValue mine = GetAttachLineGlobal(own).p1;
    const PointValue theirs = GetAttachLineGlobal(facing).p1;
    if (IsSamePoint(mine, theirs)) return;
    // The item list of the neighbour's line is invalidated first, so that the query below does not
    // answer from an outdated list.
    InvalidateUpDown(facing->obj, GetAttachName(facing));
    pseq* items = GetUpDownItems(facing->obj, facing, &IsWandAccHolder);
    for (int32_t i = 0, n = items ? CountSeq(items) : 0; i < n; ++i) {
        auto* item = static_cast<UpDownItem*>(GetPSeq(items, i));
        if (!item || !item->snapper || item->temporary) continue;
        const PointValue local = GetAttachLineData(own).p1;
        // The holder keeps its distance from the start of the neighbour's line, applied to the
        // section's own local start. With an own start of (-0.45, 0), a neighbour start of (5, 2)
        // and a holder at (5, 2.3), the distance is (0, 0.3) and the picture goes to (-0.45, 0.3)
        // plus the shift.
        const PointValue at =
            AddPoint(AddPoint(local, SubPoint(MakePoint(item->x, item->y), theirs)), shift);
        AppendGraph(
            g, gHooks.wandAccHolderGraph(item->snapper, at, corner, corner ? left : 0, lineFlag));
    }
}

namespace {

// A cap over an end: width a centred on x, from y0 over depth b, height h0 to h0 + t.
Graph* CapGraph(Snapper* section, int32_t left, double x, double a, double y0, double b, double h0,
                double t)
{
    Graph* g = NewGraph();
    Snapper* plan = section ? DravikGetRef0(section) : nullptr;
    Snapper* deco = plan ? DravikQ5FindTopdecoAt(plan, left) : nullptr;
    if (!plan || !deco) return g;
    const rgb colour = DravikGetColorRgb(
        static_cast<const DravikColor*>(GetObjPropOrNil(deco, &DravikProp::DravikColor)));
    Graph* box = Q5Shelf25DBox(g, x - a / 2, a, y0, b, h0, t, 4, &colour);
    SetGraphLineColorIndex(box, GetContrastColorIndex(colour));
    return g;
}

}  // namespace

void SetQ5Shelf25DHooks(const Q5Shelf25DHooks& hooks) { gHooks = hooks; }
const Q5Shelf25DHooks& GetQ5Shelf25DHooks() { return gHooks; }

Q5Shelf25DArgs Q5Shelf25DPrototypeArgs(double width, double depth, double height)
{
    Q5Shelf25DArgs a {};
    a.refText = "";
    a.width = width;
    a.dL = a.dR = depth;
    a.hL = a.hR = height;
    a.drawL = a.drawR = a.commonL = a.commonR = a.ownL = a.ownR = 1;
    a.fill = GetIndexColor(30);
    return a;
}

// ---- Pictures ----

Graph* Q5Shelf25DWallCapGraph(Snapper* section, double w, double, double height, double offset,
                              int32_t, int32_t left)
{
    return CapGraph(section, left, left ? -w / 2 : w / 2, 0.06, offset - 0.021, 0.021, height,
                    0.02);
}

// The cap runs over the whole depth of the gable and overlaps its top by 0.01: a gable 2.2 high
// gets a cap from 2.19 to 2.21.
Graph* Q5Shelf25DGableCapGraph(Snapper* section, double w, double depth, double height,
                               double offset, int32_t, int32_t left)
{
    return CapGraph(section, left, left ? -w / 2 : w / 2, 0.02, offset, depth, height - 0.01, 0.02);
}

// Takes the higher of the two common gables, since the caller does not know which end of the
// neighbour it meets. Without a reference or plan section both heights keep their initial value.
double Q5Shelf25DGableHeightOf(Snapper* reference)
{
    GableInfo l {}, r {};
    Snapper* plan = reference ? DravikGetRef0(reference) : nullptr;
    if (plan) DravikGetCommonGables(plan, 0, &l, &r);
    return r.height > l.height ? r.height : l.height;
}

Graph* Q5Shelf25DGableOutlineGraph(double x, double, double d, double h, double y0, int32_t left)
{
    Graph* g = NewGraph();
    auto posts = [&](Graph* group, double y) {
        Q5Shelf25DFace(group, x - 0.0105, y, -h, kQ5PlaneFront, 0.021, h, 2, nullptr);
        Q5Shelf25DFace(group, x - 0.0105, y + 0.0042, -h, kQ5PlaneFront, 0.021, h, 2, nullptr);
        Q5Shelf25DLine(group, x - 0.0105, y, -h, x - 0.0105, y + 0.0042, -h, 2);
        Q5Shelf25DLine(group, x - 0.0105, y, 0, x - 0.0105, y + 0.0042, 0, 2);
        Q5Shelf25DLine(group, x + 0.0105, y, -h, x + 0.0105, y + 0.0042, -h, 2);
    };
    posts(AddSubGraphScaled(g, 0, 0, 0, 1, &gd::Back), y0);
    posts(AddSubGraphScaled(g, 0, 0, 0, 1, left ? &DravikGid::LeftFront : &DravikGid::RightFront),
          y0 + d - 0.0042);
    return g;
}

Graph* Q5Shelf25DGableShelvesGraph(Snapper* owner, double x, double, double d, double y0, rgb fill,
                                   int32_t left)
{
    Graph* g = NewGraph();
    if (!owner || !IsFullyAlive(owner)) return g;
    Graph* group = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    // A wire shelf can be listed on more than one of the lines walked below; the set lets it be
    // drawn once.
    std::set<Snapper*> drawn;
    struct Ctx {
        std::set<Snapper*>* drawn;
        // The item callback is a plain function pointer and cannot capture, so what it needs
        // travels through this struct by pointer. It lives on the stack, which is enough because
        // ForEachItem finishes with it before returning.
        Graph* group;
        double x, y0, d;
        rgb fill;
    } ctx {&drawn, group, x, y0, d, fill};
    for (EnumSym name :
         {&DravikZname::LeftVert, &DravikZname::LeftVert2, &DravikZname::RightVert}) {
        InvalidateUpDown(owner, name);
        ForEachItem(
            owner, FindAttach(owner, name), &IsWireShelf,
            [](Snapper* item, void* data) {
                auto* c = static_cast<Ctx*>(data);
                if (!c->drawn->insert(item).second) return;
                // The height comes from the shelf's own class slot; a class without that slot is
                // drawn at z = 0.
                auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(item, kStdStandOn3Dz);
                const double z = standOn ? standOn(item, MakePoint(0, 0)) : 0;
                Graph* box = AddSubGraphScaled(c->group, 0, 0, 0, 1, &gd::None);
                const double x0 = c->x - 0.0105;
                Q5Shelf25DFace(box, x0, c->y0, z, kQ5PlanePlan, 0.021, c->d, 4, &c->fill);
                Q5Shelf25DFace(box, x0, c->y0 + c->d, z, kQ5PlaneFront, 0.021, 0.021, 4, &c->fill);
                Q5Shelf25DFace(box, x0, c->y0, z, kQ5PlaneSide, 0.021, c->d, 4, &c->fill);
            },
            &ctx);
    }
    PutGraphId(group, left ? &DravikGid::LeftSheet : &DravikGid::RightSheet);
    return g;
}

// Draws the upright from the neighbour's data, with its gable height and its wire shelves, but at
// this section's end, x = -w / 2 or w / 2. Without a neighbour reference the shelf part stays
// empty.
Graph* Q5Shelf25DNeighbourGableGraph(Snapper* section, double w, double depth, double offset,
                                     rgb fill, int32_t left)
{
    Graph* g = NewGraph();
    Snapper* plan = section ? DravikGetRef0(section) : nullptr;
    Snapper* ref = plan ? DravikQ5GetSideNeighbourRef(plan, left) : nullptr;
    const double hN = Q5Shelf25DGableHeightOf(ref);
    const double x = left ? -w / 2 : w / 2;
    AppendGraph(g, Q5Shelf25DGableOutlineGraph(x, depth / 2, depth, hN, offset, left));
    AppendGraph(g, Q5Shelf25DGableShelvesGraph(ref, x, depth / 2, depth, offset, fill, left));
    return g;
}

Graph* Q5Shelf25DGraph(const Q5Shelf25DArgs& args)
{
    // Works on a copy because the draw flags are cleared below for ends that something else draws;
    // the caller's arguments go on unchanged to the other builders.
    Q5Shelf25DArgs a = args;
    Graph* g = NewGraph();
    Snapper* s = a.section;
    const Ends e = ReadEnds(a);
    double yL = e.yL, yR = e.yR;
    const bool nbL = OnNeighbour(a, e, 1), nbR = OnNeighbour(a, e, 0);
    // A neighbour's gable replaces the end's own upright. Clearing the flag keeps the sides graph
    // and the caps below from drawing a second one in its place.
    if (nbL) a.drawL = 0;
    if (nbR) a.drawR = 0;
    if (e.plan && DravikQ5IsSindorWallMounting(e.plan)) {
        const rgb board = GetIndexColor(2);
        // The mounting replaces one upright with a board 0.05 thick that lies outside the width:
        // at the right when active, else at the left. With a width of 0.9 the right board spans x
        // from 0.45 to 0.5 and the left one from -0.5 to -0.45.
        if (DravikQ5IsActiveSindorWallMounting(e.plan)) {
            a.drawR = 0;
            Graph* sheet = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::RightSheet);
            Q5Shelf25DBox(sheet, a.width / 2, 0.05, 0, a.dR, 0, a.hR, 4, &board);
        } else {
            a.drawL = 0;
            Graph* sheet = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::LeftSheet);
            Q5Shelf25DBox(sheet, -a.width / 2 - 0.05, 0.05, 0, a.dL, 0, a.hL, 4, &board);
        }
    }
    // The right neighbour gable goes in before the section's own sides and the left one after
    // them. Keep this sequence: a reshape relies on the same nodes arriving in the same order.
    if (nbR) AppendGraph(g, Q5Shelf25DNeighbourGableGraph(s, a.width, a.dL, yL, a.fill, 0));
    AppendGraph(g,
                Q5Shelf25DSidesGraph(a.width, a.dL, a.dR, a.hL, a.hR, a.drawL, a.drawR, a.fill, yL,
                                     yR, e.wallL, e.wallR, e.typeL, e.typeR, a.ownL, a.ownR));
    if (nbL) AppendGraph(g, Q5Shelf25DNeighbourGableGraph(s, a.width, a.dR, yR, a.fill, 1));
    if (s && IsFullyAlive(s))
        for (int32_t left : {1, 0})
            Q5Shelf25DAppendFacingHolders(g, s, left, left ? a.ownL : a.ownR, MakePoint(0, 0));
    if (s) {
        // The label stands in the middle of the width at the depth of the whole run, not of this
        // section, and 0.13 below the base. An empty reference text still yields its text node.
        const double depth = RunDepth(a);
        AppendGraph(g, Q5Shelf25DRefLabelGraph(a.refText ? a.refText : "", 0, depth, 0.13));
        // With an offset above 0.15, lines lead from the ends to the run depth where the label
        // stands. They start 0.05 in front of the end: for dL = 0.383 and yL = 0.2 the left line
        // begins at y = 0.633. An offset of exactly 0.15 draws none.
        if (std::fabs(yL) - 0.15 >= kEps) {
            Q5Shelf25DLine(g, -a.width / 2, a.dL + yL + 0.05, 0, -a.width / 2, depth, 0, 2);
            if (a.drawR)
                Q5Shelf25DLine(g, a.width / 2, a.dR + yR + 0.05, 0, a.width / 2, depth, 0, 2);
        }
        // The group is added even if no cap goes into it, so the node is there on a later reshape
        // too.
        Graph* deco = AddSubGraphScaled(g, 0, 0, 0, 1, &DravikGid::TopDeco);
        if (a.drawR)
            AppendGraph(deco, e.wallR
                                  ? Q5Shelf25DWallCapGraph(s, a.width, a.dR, a.hR, yR, a.ownR, 0)
                                  : Q5Shelf25DGableCapGraph(s, a.width, a.dR, a.hR, yR, a.ownR, 0));
        if (a.drawL)
            AppendGraph(deco, e.wallL
                                  ? Q5Shelf25DWallCapGraph(s, a.width, a.dL, a.hL, yL, a.ownL, 1)
                                  : Q5Shelf25DGableCapGraph(s, a.width, a.dL, a.hL, yL, a.ownL, 1));
        if (!DravikQ5IsShelf25DWallMount(s)) {
            // Marks a width that differs from the one DravikQ5ShelfWidthBelow returns. If it
            // returns 0.9 for a width of 0.95, the line stands at x = -0.475 + 0.9 = 0.425 over
            // the larger of the two depths, with an arrow from 0.325 whose tip touches it at half
            // depth.
            const double sw = DravikQ5ShelfWidthBelow(a.width);
            const double dm = a.dL > a.dR ? a.dL : a.dR;
            if (std::fabs(a.width - sw) >= kEps) {
                const double xs = -a.width / 2 + sw;
                Q5Shelf25DLine(g, xs, 0, 0, xs, dm, 0, 2);
                Q5Shelf25DLine(g, xs, dm / 2, 0, xs - 0.1, dm / 2, 0, 4);
                Q5Shelf25DLine(g, xs, dm / 2, 0, xs - 0.04, dm / 2 - 0.02, 0, 4);
                Q5Shelf25DLine(g, xs, dm / 2, 0, xs - 0.04, dm / 2 + 0.02, 0, 4);
            }
        }
    }
    return g;
}

Graph* Q5Shelf25DSecondGraph(const Q5Shelf25DArgs& a)
{
    Graph* g = NewGraph();
    Ends e = ReadEnds(a);
    double bL = 0.071, eL = a.dL, bR = 0.071, eR = a.dR;
    // A wall end is shallow, so its box is made wider instead, 0.11 by 0.021, and is moved back by
    // 0.021 to lie where the wall cap does.
    if (e.wallL) {
        bL = 0.11;
        eL = 0.021;
        e.yL -= 0.021;
    }
    if (e.wallR) {
        bR = 0.11;
        eR = 0.021;
        e.yR -= 0.021;
    }
    if (a.section) {
        const double depth = RunDepth(a);
        // The band in front covers the full width at the run depth, from the base to 0.15 below
        // it, and so takes in the height of the reference label at 0.13. Two of its faces have no
        // depth.
        Graph* band = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
        Q5Shelf25DFace(band, -a.width / 2, depth, 0, kQ5PlanePlan, a.width, 0, 4, nullptr);
        Q5Shelf25DFace(band, -a.width / 2, depth, 0, kQ5PlaneFront, a.width, 0.15, 4, nullptr);
        Q5Shelf25DFace(band, -a.width / 2, depth, 0, kQ5PlaneSide, 0.15, 0, 4, nullptr);
    }
    if (a.drawL) Q5Shelf25DBox(g, -a.width / 2 - bL / 2, bL, e.yL, eL, 0, a.hL, 4, nullptr);
    if (a.drawR) Q5Shelf25DBox(g, a.width / 2 - bR / 2, bR, e.yR, eR, 0, a.hR, 4, nullptr);
    return Q5Shelf25DPickable(g);
}

// ---- Snaps and attaches ----

Snap* Q5Shelf25DSnaps(const Q5Shelf25DArgs& a)
{
    double yL = 0, yR = 0;
    SideOffsets(a, &yL, &yR);
    // With a common gable the sections meet at its middle, so the contact lies on the width line.
    // Otherwise it lies half an upright further out: for a width of 0.9 at -0.45 or at -0.4605.
    // Q5Shelf25DAttaches uses the same rule, and the two must stay equal for the contacts to meet.
    const double xl = a.commonL ? -a.width / 2 : -a.width / 2 - 0.0105;
    const double xr = a.commonR ? a.width / 2 : a.width / 2 + 0.0105;
    auto* basic = static_cast<SnapClass*>(LookupClass("DravikQ5", "BasicSnapClass"));
    // Falls back to the general snap class when the series has no class of its own registered
    // under this name.
    if (!basic) basic = GetBasicSnapClass();
    if (a.list) BeginSnapReshape(static_cast<Snap*>(a.list));
    ResetProjection();
    const char* pkg = "DravikQ5";
    Snap* left = NewSnap(pkg, basic, nullptr, Project(xl, 0, 0), kPi,
                         &DravikSnap::ShelfSide25DContact, &zn::left);
    PutSnapActive(left, 0);
    PutSnapNoDrag(left, 1);
    Snap* right = NewSnap(pkg, basic, left, Project(xr, 0, 0), 0, &DravikSnap::ShelfSide25DContact,
                          &zn::right);
    PutSnapActive(right, 0);
    PutSnapNoDrag(right, 1);
    // The spacing snaps stand 0.2 outside the contacts. Where one coincides with the spacing
    // attach of another section, also 0.2 out, the two contacts are 0.4 apart.
    Snap* ls = NewSnap(pkg, basic, right, Project(xl - 0.2, 0, 0), kPi, &DravikSnap::ShelfSide25DL,
                       &zn::LeftSpacing);
    PutSnapZGroup(ls, &zg::Spacing);
    PutSnapShowSymbol(ls, 1);
    Snap* rs = NewSnap(pkg, basic, ls, Project(xr + 0.2, 0, 0), 0, &DravikSnap::ShelfSide25DR,
                       &zn::RightSpacing);
    PutSnapZGroup(rs, &zg::Spacing);
    PutSnapShowSymbol(rs, 1);
    Snap* stack =
        NewSnap(pkg, basic, rs, Project(0, yL, 0), kPi / 2, &zt::NilSnap, &DravikZname::InStack);
    PutSnapZGroup(stack, &DravikZgroup::InStack);
    PutSnapShowSymbol(stack, 1);
    PutSnapNoDrag(stack, 1);
    // The snap works at the back edge, but its symbol is drawn at the front, one section depth
    // further on.
    PutSnapDrawPos(stack, Project(0, a.dL + yL, 0));
    auto* stretch =
        static_cast<SnapClass*>(LookupClass("DravikQ5", "DravikGableHeight2StretchClass"));
    // Without the stretch class the two height snaps are still made, with the basic class, so the
    // number of snaps stays the same.
    if (!stretch) stretch = basic;
    ResetProjection();
    Snap* lh = NewSnap(pkg, stretch, stack, Project(-a.width / 2, a.dL / 2 + yL, -a.hL),
                       3 * kPi / 2, &zt::NilSnap, &DravikZname::LeftHeightStretch);
    PutSnapShowSymbol(lh, 1);
    Snap* rh = NewSnap(pkg, stretch, lh, Project(a.width / 2, a.dR / 2 + yR, -a.hR), 3 * kPi / 2,
                       &zt::NilSnap, &DravikZname::RightHeightStretch);
    PutSnapShowSymbol(rh, 1);
    ResetProjection();
    return left;
}

// Makes the attach chain in a fixed order and returns its first element. Lines that a variant does
// not use are still created, with a null type, so that an in-place reshape keeps matching each
// attach with its own predecessor.
Attach* Q5Shelf25DAttaches(const Q5Shelf25DArgs& args)
{
    Q5Shelf25DArgs a = args;
    if (a.list) BeginAttachReshape(static_cast<Attach*>(a.list));
    double yL = 0, yR = 0;
    SideOffsets(a, &yL, &yR);
    const double w = a.width;
    const double xl = a.commonL ? -w / 2 : -w / 2 - 0.0105;
    const double xr = a.commonR ? w / 2 : w / 2 + 0.0105;
    double stepL = 0.183, stepR = 0.183;
    int32_t wallL = 0, wallR = 0;
    // The lines start one step below the height 0.0385: s0 is -0.1445, and a step of 0.183 leads
    // to 0.0385, the next to 0.2215. For wall ends the halved step of 0.0915 reaches 0.0385 after
    // two steps, so both grids share these heights. A step from the property moves the start along
    // with it.
    double s0 = 0.0385 - 0.183;
    Snapper* s = a.section;
    if (s) {
        const Ends e = ReadEnds(a);
        wallL = e.wallL;
        wallR = e.wallR;
        if (HasProp(s, &DravikProp::AttachLineStep)) {
            stepL = stepR = GetRealProp(s, &DravikProp::AttachLineStep);
            s0 = 0.0385 - stepL;
        } else {
            stepL = wallL ? 0.0915 : 0.183;
            stepR = wallR ? 0.0915 : 0.183;
        }
        const bool nbL = OnNeighbour(a, e, 1), nbR = OnNeighbour(a, e, 0);
        // An upright that stands on the neighbour's has the neighbour's height, so the line must
        // reach as far as that gable and not as this section's.
        if (nbL) a.hL = Q5Shelf25DGableHeightOf(DravikQ5GetSideNeighbourRef(e.plan, 1));
        if (nbR) a.hR = Q5Shelf25DGableHeightOf(DravikQ5GetSideNeighbourRef(e.plan, 0));
        // When just one end stands on a neighbour it takes the step of the other end, so both ends
        // offer equal steps. With a left wall end on the neighbour and a right gable, the left
        // step goes from 0.0915 to 0.183.
        if (nbL && !nbR) stepL = stepR;
        if (nbR && !nbL) stepR = stepL;
    }
    ResetProjection();
    const double down = 3 * kPi / 2;
    auto line = [&](Attach* prev, EnumSym name, double x, double y, double h, double step,
                    EnumSym type, EnumSym group) {
        Attach* at =
            AttachLine(prev, name, Project(x, y, -s0), Project(x, y, -h), down, step, type);
        PutAttachZGroup(at, group);
        return at;
    };
    auto point = [&](Attach* prev, EnumSym name, double x, double y, EnumSym type) {
        return AttachPoint(prev, name, Project(x, y, 0), type);
    };
    Attach* first = line(nullptr, &DravikZname::LeftVert, -w / 2, yL, a.hL, stepL,
                         &DravikSnap::Q5ShelfLineV, &DravikZgroup::vertical);
    Attach* at = line(first, &DravikZname::RightVert, w / 2, yR, a.hR, stepR,
                      &DravikSnap::Q5ShelfLineVR, &DravikZgroup::vertical);
    // Only sections 0.52 or 0.6 deep at both ends, with no wall end, use the second pair of
    // vertical lines. They lie behind the middle by the inset: with no offset at 0.26 - 0.1195 =
    // 0.1405 and at 0.3 - 0.0795 = 0.2205. In other sections the pair is made at the middle with
    // step 0 and no type.
    const bool deep52 = Same(a.dL, 0.52) && Same(a.dR, 0.52) && !wallL && !wallR;
    const bool deep60 = !deep52 && Same(a.dL, 0.6) && Same(a.dR, 0.6) && !wallL && !wallR;
    double qL = a.dL / 2 + yL, qR = a.dR / 2 + yR, step2L = 0, step2R = 0;
    EnumSym type2L = nullptr, type2R = nullptr;
    if (deep52 || deep60) {
        const double inset = deep52 ? 0.1195 : 0.0795;
        qL -= inset;
        qR -= inset;
        step2L = stepL;
        step2R = stepR;
        type2L = &DravikSnap::Q5ShelfLineV2;
        type2R = &DravikSnap::Q5ShelfLineVR2;
    }
    at = line(at, &DravikZname::LeftVert2, -w / 2, qL, a.hL, step2L, type2L,
              &DravikZgroup::vertical);
    at = line(at, &DravikZname::RightVert2, w / 2, qR, a.hR, step2R, type2R,
              &DravikZgroup::vertical);
    // The stacking line is 0.0125 shorter than the width at both ends: for a width of 0.9 it runs
    // from -0.4375 to 0.4375.
    at = AttachLine(at, &DravikZname::InStack, Project(-(w - 0.025) / 2, yL, 0),
                    Project((w - 0.025) / 2, yL, 0), down, 0, &DravikSnap::StackInStack);
    PutAttachZGroup(at, &DravikZgroup::InStack);
    // The sliding line ends at the lower of the two ends. The heights may already be a neighbour's
    // here, so this must come after the adjustment above.
    const double hMin = a.hL < a.hR ? a.hL : a.hR;
    at = line(at, &DravikZname::Sliding, -w / 2, yL + a.dL, hMin, stepL,
              &DravikSnap::Q5SlidingDoor25D, &DravikZgroup::Sliding);
    // The angle is set from the projected position of the point, so the point has to exist before
    // its angle can be given. A null group leaves the attach in its default group.
    auto contact = [&](Attach* prev, EnumSym name, double x, double angle, EnumSym type,
                       EnumSym group) {
        Attach* p = point(prev, name, x, 0, type);
        const PointValue pos = GetAttachPointPos(p);
        AttachAngleXY(p, pos.x, pos.y, angle, nullptr);
        if (group) PutAttachZGroup(p, group);
        ActivateAttach(p);
        return p;
    };
    at = contact(at, &zn::left, xl, kPi, &DravikSnap::ShelfSide25DContact, nullptr);
    at = contact(at, &zn::right, xr, 0, &DravikSnap::ShelfSide25DContact, nullptr);
    // The types are crossed on purpose: the left snap has type ShelfSide25DL, and here the right
    // attach has it. A section's left snap thus finds its partner at the right end of another
    // section.
    at = contact(at, &zn::LeftSpacing, xl - 0.2, kPi, &DravikSnap::ShelfSide25DR, &zg::Spacing);
    at = contact(at, &zn::RightSpacing, xr + 0.2, 0, &DravikSnap::ShelfSide25DL, &zg::Spacing);
    // Heights are given as positive values in this table and negated when projected.
    struct DrawPoint {
        EnumSym name, group;
        double x, y, h;
    } const draws[] = {
        {&zn::DrawCenter, &zg::DrawCenter, 0, a.dL + yL, 0},
        {&zn::DrawLeft, &zg::DrawLeft, -w / 2, yL, 0},
        {&zn::DrawRight, &zg::DrawRight, w / 2, yR, 0},
        {&zn::DrawUpRight, &zg::DrawUpRight, w / 2, yR, a.hR},
        {&zn::DrawUpLeft, &zg::DrawUpLeft, -w / 2, yL, a.hL},
    };
    for (const DrawPoint& d : draws) {
        at = AttachPoint(at, d.name, Project(d.x, d.y, -d.h), &zt::Draw);
        PutAttachZGroup(at, d.group);
        PutAttachCarry(at);
    }
    for (int32_t left : {1, 0}) {
        at = point(at, left ? &zn::left2 : &zn::right2, left ? -w / 2 : w / 2, left ? yL : yR,
                   &DravikSnap::Q5Wand2Gable);
        const PointValue pos = GetAttachPointPos(at);
        AttachAngleXY(at, pos.x, pos.y, kPi / 2, nullptr);
        PutAttachZGroup(at, &DravikZgroup::Wand2Gable);
    }
    // The wall-mount lines get a type in the wall-mount variant only; elsewhere they stay in the
    // chain as untyped places.
    const bool wm = s && DravikQ5IsShelf25DWallMount(s);
    at = line(at, &DravikZname::LeftVertWM, -w / 2, yL, a.hL, stepL,
              wm ? &DravikSnap::Q5ShelfWMLineV : nullptr, &DravikZgroup::vertical);
    line(at, &DravikZname::RightVertWM, w / 2, yR, a.hR, stepR,
         wm ? &DravikSnap::Q5ShelfWMLineVR : nullptr, &DravikZgroup::vertical);
    ResetProjection();
    if (a.list) EndAttachReshape();
    return first;
}

// ---- Reshape ----

int32_t Q5Shelf25DReshapeDepth() { return gReshapeDepth; }

namespace {

// The reshape depth for the life of the scope, also on an unwind.
struct DepthScope {
    DepthScope() { ++gReshapeDepth; }
    ~DepthScope() { --gReshapeDepth; }
};

}  // namespace

// The arguments start from the prototype sizes, so a section without a living plan section still
// gets a complete shape. With one, the gables, colour and width are replaced by the plan's values.
void Q5Shelf25DReshape(Snapper* s)
{
    if (!s) return;
    Snapper* plan = DravikGetRef0(s);
    Q5Shelf25DArgs a = Q5Shelf25DPrototypeArgs(0.27, 0.383, 0.44);
    a.section = s;
    if (plan && IsFullyAlive(plan)) {
        a.fill = DravikGetColorRgb(
            static_cast<const DravikColor*>(GetObjPropOrNil(plan, &DravikProp::FrameColor)));
        GableInfo gl {}, gr {};
        DravikGetCommonGables(plan, 0, &gl, &gr);
        a.drawL = gl.draw;
        a.drawR = gr.draw;
        a.ownL = gl.own;
        a.ownR = gr.own;
        a.hL = gl.height;
        a.hR = gr.height;
        a.dL = gl.depth;
        a.dR = gr.depth;
        a.commonL = GetPropOrNil(plan, &DravikProp::CommonGableL) ? 1 : 0;
        a.commonR = GetPropOrNil(plan, &DravikProp::CommonGableR) ? 1 : 0;
        a.width = DravikGetRef0Width(s);
        // Such an end has no upright: it is neither drawn nor owned and its height is 0. In the
        // attach builder this also brings the sliding line down to height 0, since that takes the
        // lower end. The side is numbered 1 for left and 2 for right here, unlike the left flag of
        // 1 and 0 used elsewhere.
        if (DravikQ5IsAntiGableAt(plan, 1)) a.drawL = a.ownL = 0, a.hL = 0;
        if (DravikQ5IsAntiGableAt(plan, 2)) a.drawR = a.ownR = 0, a.hR = 0;
    } else {
        // No living plan section: a lone section of the class's sizes, drawn but not owned.
        a.ownL = a.ownR = 0;
    }
    // The connected door is reshaped before the nesting test, so it follows even when this call is
    // a nested one that stops on the next line.
    if (Snapper* door = GetAttachNameConnect(s, &DravikZname::Sliding)) ReshapeObj(door);
    if (gReshapeDepth >= 1) return;
    DepthScope depth;
    // The section leaves the grid while its old extent is still in force; it is entered again
    // below, once the new pictures and bounding box are in place.
    FlushGridObj(s);
    char text[200] = "";
    const int32_t number =
        HasProp(s, &zp::ref) ? GetRefId(s) : static_cast<int32_t>(GetPropOrNil(s, &zp::rid));
    mSafeSPrintf(text, "%s%d", GetRs("DravikQ5", "Q5RefText"), number);
    // The arguments only point to the local buffer, so they must not be used after this function
    // returns.
    a.refText = text;
    a.runKnown = 1;
    a.runOffset = DravikQ5RunOffset25D(s);
    a.runDepth = Q5Shelf25DRunDepth(s);
    // The old line has to be read before the attaches are rebuilt in place, since afterwards its
    // position is gone.
    const LineValue before = FindAttach(s, &DravikZname::LeftVert)
                                 ? GetAttachLinePos(s, &DravikZname::LeftVert)
                                 : LineValue {};
    Graph* second = Q5Shelf25DSecondGraph(a);
    Graph* main = Q5Shelf25DGraph(a);
    PutObjGraphs(s, main, second);
    // The heads of the object's own lists switch the builders to reshaping in place; their return
    // values are not needed here.
    a.list = GetObjSnaps(s);
    Q5Shelf25DSnaps(a);
    a.list = GetObjAttaches(s);
    Q5Shelf25DAttaches(a);
    InvalidateBoundBox(s);
    // Connected objects are not moved while loading or undoing, when they get their positions from
    // the stored state; moving them here as well would shift them twice.
    if (!IsLoadingObjects() && !IsUndoing() && DravikQ5RefNeighbourMove()) {
        const LineValue after = GetAttachLinePos(s, &DravikZname::LeftVert);
        if (!IsSamePoint(before.p1, after.p1)) {
            // The shift is that of the line's start: from (2, 1) to (2, 1.2) gives (0, 0.2), which
            // is applied to what hangs on the left line, to the stacked objects and to the sliding
            // doors.
            const PointValue d = SubPoint(after.p1, before.p1);
            MoveAttachConnected(s, &DravikZname::LeftVert, d, 0);
            MoveAttachConnected(s, &DravikZname::InStack, d, 0);
            MoveSlidingAlong(s, d.x, d.y);
        }
    }
    // The text alignment may change the extent, so the bounding box is invalidated again after it
    // and before the section goes back into the grid. Both class slots are optional.
    if (auto align = ObjSlot<void (*)(Snapper*)>(s, kSlotAlignText)) align(s);
    InvalidateBoundBox(s);
    PutInGrid(s);
    if (auto layer = ObjSlot<void (*)(Snapper*)>(s, kSlotUpdateRefLayer2)) layer(s);
}
