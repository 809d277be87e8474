// A compact disc in its case: lying free in the plan, on edge in a CD holder, lying on a board,
// standing in a holder on a board, sideways on a compact series' CD line or turned. Each place is
// one state with its own look and sizes; losing the place lays it back flat in the plan.
#include <cmath>
#include <cstring>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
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
#include "kernel/custom/standon.h"
#include "std/common/classkit.h"

// Keeps a CD's whole condition in one number, the property CDState, from which its sizes, both
// graphs and the test for its holding snap follow. During a drag DoSnap picks the state from the
// snap that met a line, Enter stores it and reshapes, and SnapToAttach makes the connection.
// DontSnap and UpdateStateChange put the state back to 1 once the snap that HoldingSnap names has
// no partner. The state has to be stored before a reshape, because Graph1 and Graph2 read it from
// the object. InitCDClass hooks the methods in over those of ObjCursorClass.
ZR_SOURCE_NAME("dravik/pavonex/cd");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// The case: width, height, thickness, inner inset, the hinge and the disc's centre from the
// right edge.
constexpr double W = 0.142, D = 0.124, T = 0.01, e = 0.0015, kHinge = 0.129, kDisc = 0.066;

// One count for the whole program, not one for each object: DoSnap passes its address to
// CallDragPosLimited, so it has to outlive a single call of DoSnap.
int32_t gDragDepth = 0;

// Fetches the inherited method from ObjCursorClass, so that an override can run it as well. The
// result can be null, and callers test it before the call.
template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

// No object counts as state 1, the CD lying free in the plan.
int32_t State(const Snapper* obj)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::CDState)) : 1;
}

struct StateValues {
    double thick, depth, height;
};

StateValues ValuesOf(int32_t state)
{
    switch (state) {
    case 2:
    case 4:
    case 6:
        return {0.001, 0.01, 0.124};
    case 5:
        return {0.01, 0.01, 0.124};
    default:
        // States 1 and 3 lie flat, and an unknown number gets the same sizes. The thickness is
        // half the case's width: 0.071 up and 0.071 down make 0.142.
        return {0.071, 0.124, 0.01};
    }
}

// Stores the state and its sizes together, so that they can't drift apart, but redraws nothing.
// Callers follow it with DravikQ5ReshapeDragged or DravikQ5RebuildInPlace, or the old state's look
// would stay.
void PutState(Snapper* obj, int32_t state)
{
    const StateValues v = ValuesOf(state);
    PutProp(obj, &DravikProp::CDState, state);
    PutRealProp(obj, &zcs::UpThick, v.thick);
    PutRealProp(obj, &zcs::DownThick, v.thick);
    PutRealProp(obj, &zcs::depth, v.depth);
    PutRealProp(obj, &zcs::height, v.height);
}

// ---- Drawings ----

Graph* Rect(Graph* g, double x, double y, double w, double h, int index)
{
    Graph* r = AddGRect(g, x, y, w, h, &gd::None);
    // Index 0 is a colour as well, so only a negative number leaves the fill alone.
    if (index >= 0) SetGraphFillColorIndex(r, index);
    return r;
}

// The largest circle goes in first: all three are filled, and a smaller one added before it would
// be covered.
void Rings(Graph* g, PointValue c)
{
    SetGraphFillColorIndex(AddGCircle(g, c.x, c.y, 0.06, &gd::None), 7);
    SetGraphFillColorIndex(AddGCircle(g, c.x, c.y, 0.018, &gd::None), 13);
    SetGraphFillColorIndex(AddGCircle(g, c.x, c.y, 0.0075, &gd::None), 3);
}

void Hinge(Graph* g, double x0, double y0, double x1, double y1)
{
    Graph* v = AddGVector(g, x0, y0, x1, y1, &gd::None);
    SetGraphLineColorIndex(v, 13);
    SetGraphLineWidth(v, 18);
}

// c is the corner with the smallest coordinates. The inner plate is inset by e on three sides and
// flush at the left. From that left edge the hinge lies at 0.142 - 0.129 = 0.013 and the disc's
// centre at 0.142 - 0.066 = 0.076.
void CaseFront(Graph* g, PointValue c)
{
    Rect(g, c.x, c.y, W, D, 13);
    Rect(g, c.x, c.y + e, W - e, D - 2 * e, 14);
    Rings(g, MakePoint(c.x + W - kDisc, c.y + D / 2));
    Hinge(g, c.x + W - kHinge, c.y + e, c.x + W - kHinge, c.y + D - e);
}

// CaseFront with its axes swapped: what is measured there along x runs here along y, so the hinge
// lies at y 0.013 and the disc's centre at y 0.076.
void TurnedCaseFront(Graph* g, PointValue c)
{
    Rect(g, c.x, c.y, D, W, 13);
    Rect(g, c.x + e, c.y, D - 2 * e, W - e, 14);
    Rings(g, MakePoint(c.x + D / 2, c.y + W - kDisc));
    Hinge(g, c.x + e, c.y + W - kHinge, c.x + D - e, c.y + W - kHinge);
}

Graph* TrayPath()
{
    Graph* path = NewGPath(0, 0, 1, &gd::GPath);
    GPathMoveToXY(path, W - kHinge, e);
    GPathLineToXY(path, W - kHinge, D - e);
    GPathLineToXY(path, W - kDisc, D - e);
    // Round the disc and back, through its left and right sides.
    const double r = (D - 2 * e) / 2;
    // The radius is (0.124 - 0.003) / 2 = 0.0605, so the arcs meet the straight edges exactly. The
    // first runs from (0.076, 0.1225) through (0.0155, 0.062) to (0.076, 0.0015), the second back
    // through (0.1365, 0.062) to where the first began, and the edge goes on to the right from
    // there.
    for (double side : {-1.0, 1.0}) {
        // The arc's points are set as path attributes apart from the path itself, so those of the
        // previous arc are cleared first.
        ResetGPathAttr();
        PutGPathAttrMidPoint(W - kDisc + side * r, D / 2);
        PutGPathAttrEndPoint(W - kDisc, side < 0 ? e : D - e);
        AddGPathArc(path);
    }
    GPathLineToXY(path, W - e, D - e);
    GPathLineToXY(path, W - e, e);
    EndGPath(path, 1);
    SetGraphFillColorIndex(path, 14);
    return path;
}

// The top, front and side faces of the box a x b x c whose top back corner is o.
void BoxFaces(Graph* g, double ox, double oy, double oz, double a, double b, double c,
              const rgb* fill)
{
    // z counts downward, so the box rises from oz and its top face lies at oz - c: with oz 0 and c
    // 0.01 that is -0.01. The front face is the one at oy + b.
    DravikQ5AddProjectedBar(g, {kQ5Top, ox, oy, oz - c, a, b}, {kQ5Front, ox, oy + b, oz - c, a, c},
                            {kQ5Side, ox, oy, oz - c, c, b}, fill);
}

// The coloured graph. States 1 and 2 are seen straight from above, 3 to 6 as projected boxes. The
// toolbox and the class itself pass no object and get state 1.
Graph* Graph1(Snapper* obj)
{
    const int32_t state = obj ? State(obj) : 1;
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    Graph* g = NewGraph();
    switch (state) {
    case 1:
        CaseFront(g, MakePoint(0, 0));
        AppendGraph(g, TrayPath());
        break;
    case 2:
        Rect(g, 0, 0, W, T, 13);
        break;
    case 3:
        BoxFaces(g, 0, 0, 0, W, D, T, &chrome);
        break;
    case 4:
        BoxFaces(g, 0, 0, 0, W, T, D, &chrome);
        // (0, T, -D) is the corner from which BoxFaces draws the front face, so the case's front
        // covers that face exactly. It has to follow the box to lie over it.
        CaseFront(g, DravikQ5Project(0, T, -D));
        break;
    case 5: {
        BoxFaces(g, -T / 2, -W / 2, 0, T, W, D, &chrome);
        Graph* bracket = AddGPath(g, 0, 0, 0, &gd::None);
        // An open line: up 0.03, along y by 0.162 and down again. Its x offset, 0.0157, is also
        // what PvnCDRef3DPos subtracts in state 5.
        const double pts[][3] = {{-0.0157, 0.081, 0},
                                 {-0.0157, 0.081, -0.03},
                                 {-0.0157, -0.081, -0.03},
                                 {-0.0157, -0.081, 0}};
        GPathMoveTo(bracket, DravikQ5Project(pts[0][0], pts[0][1], pts[0][2]));
        for (int i = 1; i < 4; ++i)
            GPathLineTo(bracket, DravikQ5Project(pts[i][0], pts[i][1], pts[i][2]));
        EndGPath(bracket, 0);
        break;
    }
    case 6:
        BoxFaces(g, 0, 0, 0, D, T, W, &chrome);
        TurnedCaseFront(g, DravikQ5Project(0, T, -W));
        break;
    default:
        // An unknown state shows a cube of 0.1, so that the object can still be found.
        BoxFaces(g, 0, 0, 0, 0.1, 0.1, 0.1, nullptr);
        break;
    }
    return g;
}

// The plain counterpart of Graph1, with no fill colours. An unknown state leaves it empty, so only
// Graph1's cube shows then.
Graph* Graph2(Snapper* obj)
{
    const int32_t state = obj ? State(obj) : 1;
    Graph* g = NewGraph();
    switch (state) {
    case 1:
        AddGRect(g, 0, 0, W, D, &gd::None);
        break;
    case 2:
        AddGRect(g, 0, 0, W, T, &gd::None);
        break;
    case 3:
        BoxFaces(g, 0, 0, 0, W, D, T, nullptr);
        break;
    case 4:
        BoxFaces(g, 0, 0, 0, W, T, D, nullptr);
        break;
    case 5:
        BoxFaces(g, 0, -W / 2, 0, T, W, D, nullptr);
        break;
    case 6:
        BoxFaces(g, 0, 0, 0, D, T, W, nullptr);
        break;
    default:
        break;
    }
    return g;
}

// Serves two uses: without a list it builds the class's snaps, with one it reshapes that list
// through the same calls in the same order. Each new snap is chained to the one before, so an
// added snap has to fit into the chain for both uses.
Snap* Snaps(Snap* list)
{
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    const double a = 3 * kPi / 2;
    Snap* shelf = NewSnapXY(kPkg, klass, nullptr, 0.071, 0.031, a, &DravikSnap::Q5ShelfLineH,
                            &DravikZname::ShelfAcc);
    AddSnapType1(shelf, &DravikSnap::DravikStd25D);
    PutSnapZGroup(shelf, &zg::center);
    PutSnapShowSymbol(shelf, 1);
    Snap* center =
        NewSnapXY(kPkg, klass, shelf, 0.071, 0, a, &DravikSnap::CompactDisc, &zn::center);
    PutSnapShowSymbol(center, 1);
    Snap* down =
        NewSnapXY(kPkg, klass, center, 0.071, 0, a, &DravikSnap::CompactDisc25D, &zn::down);
    PutSnapShowSymbol(down, 1);
    Snap* side = NewSnapXY(kPkg, klass, down, 0, 0, a, &DravikSnap::TiskelCompactDiscLine,
                           &DravikZname::CompactDisc);
    // The snap sits at the origin, the middle of the sideways case, but is drawn at y 0.071, half
    // the case's width, which is its front edge.
    PutSnapDrawPos(side, DravikQ5Project(0, 0.071, 0));
    // Only the class's list starts with this snap off; on a reshape the flag is left to
    // UpdateStateChange.
    if (!list) PutSnapActive(side, 0);
    Snap* up =
        NewSnapXY(kPkg, klass, side, 0.071, 0, a, &DravikSnap::CompactDisc25DRotated, &zn::up);
    PutSnapShowSymbol(up, 1);
    return list ? list : shelf;
}

void Reshape(Snapper* obj)
{
    Graph* second = Graph2(obj);
    PutObjGraphs(obj, Graph1(obj), second);
    Snaps(GetObjSnaps(obj));
    // The extent changes with the state, for example from 0.124 deep lying in the plan to 0.01 on
    // edge, so the old box no longer holds.
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper*)
{
    Graph* icon = PvnToolboxIcon("cd.bmp", 1, 0.73);
    // Without the bitmap the icon is the drawing of state 1 at twice its size.
    return icon ? icon : PutGraphScale(Graph1(nullptr), 2);
}

intptr_t Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Cursor<intptr_t (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    const int32_t state = State(obj);
    // Only the two plan states look for something beneath them; in the others the CD's place comes
    // from the line it is snapped to.
    if (state == 1 || state == 2) StandOnObjUnder(obj, p);
    return 0;
}

// The snap whose loss lays the CD of the state back flat.
EnumSym HoldingSnap(int32_t state)
{
    switch (state) {
    case 2:
        return &zn::center;
    case 3:
        return &DravikZname::ShelfAcc;
    case 4:
        return &zn::down;
    case 5:
        return &DravikZname::CompactDisc;
    case 6:
        return &zn::up;
    default:
        return nullptr;
    }
}

intptr_t UpdateStateChange(Snapper* obj)
{
    const int32_t a = State(obj);
    if (auto parent = Cursor<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // The CD moves to the layer of what holds it. Were both snaps connected, the layer of the
    // second would stay.
    if (Snapper* shelf = GetSnapNameConnect(obj, &DravikZname::ShelfAcc))
        PutObjLayer(obj, GetObjLayer(shelf));
    if (Snapper* line = GetSnapNameConnect(obj, &DravikZname::CompactDisc))
        PutObjLayer(obj, GetObjLayer(line));
    // A CD keeps its state's sizes while its place holds; only the loss of it lays it flat.
    if (EnumSym holding = HoldingSnap(a)) {
        if (!GetSnapNameConnect(obj, holding)) {
            // The state goes first, since the rebuilt drawing is made from it. States without a
            // holding snap never get here.
            PutState(obj, 1);
            DravikQ5RebuildInPlace(obj);
        }
    }
    // In state 5 the CompactDisc snap is on and the three below are off, in the other states the
    // reverse. The snap named up is not switched here.
    PutSnapActive(FindSnap(obj, &DravikZname::CompactDisc), a == 5);
    for (EnumSym name : {static_cast<EnumSym>(&DravikZname::ShelfAcc),
                         static_cast<EnumSym>(&zn::center), static_cast<EnumSym>(&zn::down)})
        PutSnapActive(FindSnap(obj, name), a != 5);
    return 0;
}

void Info(Snapper*)
{
    char text[100];
    // The text goes in as an argument and not as the format, so a percent sign in the resource
    // does no harm.
    mSafeSPrintf(text, "%s", GetRs(kPkg, "CDInfo"));
    PutStatusText(text);
}

intptr_t DontSnap(Snapper* obj, PointValue p)
{
    const int32_t a = State(obj);
    EnumSym holding = HoldingSnap(a);
    // While the holding snap still has its partner, the state stays as it is, even though this
    // point of the drag found no line.
    if (holding && !GetSnapNameConnect(obj, holding)) {
        PutState(obj, 1);
        DravikQ5ReshapeDragged(obj);
    }
    auto parent = Cursor<intptr_t (*)(Snapper*, PointValue)>(kStdDontSnap);
    return parent ? parent(obj, p) : 0;
}

int32_t IsHorizontal(Snapper* obj) { return DravikIsHorizontalAcc(obj); }

void Enter(Snapper* obj, int32_t state)
{
    // Without this test each step of a drag along the same line would reshape the CD again.
    if (State(obj) == state) return;
    PutState(obj, state);
    DravikQ5ReshapeDragged(obj);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    EnumSym name = placement && placement->snap ? GetSnapName(placement->snap) : nullptr;
    Attach* line = placement ? placement->attach : nullptr;
    // 0 is no state of a CD: it marks a placement through none of the five snaps below. Such a
    // placement, or one without a line, is left to the inherited method.
    int32_t state = 0;
    if (name == &zn::center)
        state = 2;
    else if (name == &zn::down)
        state = 4;
    else if (name == &DravikZname::CompactDisc)
        state = 5;
    else if (name == &zn::up)
        state = 6;
    else if (name == &DravikZname::ShelfAcc)
        state = 3;
    if (!state || !line) {
        auto parent = Cursor<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
        return parent ? parent(obj, p, placement) : 0;
    }
    // A copy that DravikQ5FreePlaceOnLine can change through its address; SnapToAttach then gets
    // the point as it was left.
    PointValue q = placement->point;
    if (state == 3) {
        // The main series' media trays take CDs on their own lines: the drag looks again.
        if (PvnHasCDLines(line->obj)) {
            // Whether or not the drag is repeated, 0 is returned and nothing is connected through
            // ShelfAcc.
            if (IsAnimating(obj)) CallDragPosLimited(obj, p, line, 4, &gDragDepth);
            return 0;
        }
        // Both tests come before Enter, so a CD refused by a board keeps the state and look it
        // had.
        if (!DravikQ5FreePlaceOnLine(obj, line, &IsHorizontal, nullptr, &q) ||
            !DravikAccFitsAt(obj, line->obj)) {
            DravikQ5Refuse(obj, p);
            return 0;
        }
        Enter(obj, 3);
    } else {
        // Here the state comes first, so that the new sizes are stored when the free place is
        // sought: a CD from the plan is then 0.001 to each side instead of 0.071. After a refusal
        // the new state stays until DontSnap or UpdateStateChange finds its snap without a
        // partner.
        Enter(obj, state);
        if (!DravikQ5FreePlaceOnLine(obj, line, &IsHorizontal, nullptr, &q)) {
            DravikQ5Refuse(obj, p);
            return 0;
        }
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // Read before the inherited method runs, so that the test below sees the state the CD had in
    // its place, whatever that call changes.
    const int32_t a = State(obj);
    if (auto parent = Cursor<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // Taken out of its place it goes with it.
    if (a != 1) PutInDeadpool(obj, 1);
}

double StandOn(Snapper* obj, PointValue p)
{
    if (State(obj) != 2) return GetRealPropOrZero(obj, &zp::z) - 0.01;
    Snapper* holder = GetSnapNameConnect(obj, &zn::center);
    auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(holder, kStdStandOn3Dz);
    // In a holder the CD adds its standing height to the holder's own answer, upward being
    // negative: -0.016 becomes -0.14. A holder without the slot gives 0.
    return stand ? stand(holder, p) - 0.124 : 0;
}

}  // namespace

// One attach under any of the six names is enough, and no object gives 0. DoSnap uses the answer
// to keep a CD from lying down on an object that has its own CD lines.
int32_t PvnHasCDLines(Snapper* obj)
{
    if (!obj) return 0;
    for (EnumSym name :
         {static_cast<EnumSym>(&DravikZname::CDLine1), static_cast<EnumSym>(&DravikZname::CDLine2),
          static_cast<EnumSym>(&DravikZname::CDLine3), static_cast<EnumSym>(&DravikZname::CDLine4),
          static_cast<EnumSym>(&DravikZname::CDLine5), static_cast<EnumSym>(&DravikZname::CDLine6)})
        if (FindAttach(obj, name)) return 1;
    return 0;
}

void PvnCDRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    const int32_t state = State(obj);
    EnumSym holding = HoldingSnap(state);
    // On this and the next early return x, y and z keep what the caller put in them, so they need
    // values beforehand.
    if (!x || !y || !z || state == 1 || state == 2 || !holding) return;
    Snapper* partner = GetSnapNameConnect(obj, holding);
    if (!partner) return;
    Snap* snap = FindSnap(obj, holding);
    Attach* line = snap ? FindMatchingAttach(obj, snap) : nullptr;
    const PointValue s = GetSnapGlobalPos(obj, holding);
    double dx = 0, dy = 0;
    if (line && IsAttachLine(line)) {
        const LineValue l = GetAttachLineGlobal(line);
        // The offset is taken from the line's first point; the partner's own position is added at
        // the end.
        if (state == 3) dx = s.x - l.p1.x;
        if (state == 5) dx = s.x - l.p1.x - 0.0157;
        if (state == 4 || state == 6) {
            const char* n = FindEnumName(GetAttachName(line));
            if (n && std::strstr(n, "CDLine")) {
                // On a CDLine the drawn position is turned into a share of the partner's depth,
                // less 0.021 and centred on 0. With a depth of 0.321, k is 0.3, and a quarter of
                // the way along gives -0.15 + 0.075 = -0.075.
                const double k = GetRealPropOrZero(partner, &zcs::depth) - 0.021;
                const double len = GetDistance(l.p1, l.p2);
                // A line of no length counts as its start, which avoids a division by zero.
                const double t = len > 0 ? GetDistance(l.p1, s) / len : 0;
                dy = -k / 2 + t * k;
            } else {
                dy = s.y - l.p1.y;
            }
        }
    }
    // These zeros remain if the partner has no such slot; the result is then the bare offset at z
    // 0.
    double px = 0, py = 0, pz = 0;
    if (auto ref = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(partner,
                                                                                   kStdGetRef3DPos))
        ref(partner, line, &px, &py, &pz);
    *x = dx + px;
    *y = dy + py;
    *z = pz;
}

void InitCDClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    // ObjCursorClass has to exist by now: without it no class is made and nothing is registered.
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, "CD", parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdShowMessage, &Info);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn);
    SetStdSlot(klass, kStdGetRef3DPos, &PvnCDRef3DPos);
    SetStdSlot(klass, kSlotGet3D, &PvnCDGet3D);
    // The defaults describe state 1 and repeat what ValuesOf gives for it, so a change of the flat
    // sizes has to be made in both places.
    PutProp(klass, &DravikProp::CDState, 1);
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    PutRealProp(klass, &zcs::height, 0.01);
    PutRealProp(klass, &zcs::depth, 0.124);
    PutRealProp(klass, &zp::z, 0);
    PutRealProp(klass, &zcs::UpThick, 0.071);
    PutRealProp(klass, &zcs::DownThick, 0.071);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    // Called without an object or a list, the builders give the look of state 1 and a fresh chain
    // of snaps.
    PutClassGraphs(klass, Graph1(nullptr), Graph2(nullptr));
    PutClassSnaps(klass, Snaps(nullptr), 0.5, nullptr);
}
