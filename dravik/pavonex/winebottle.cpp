// A wine bottle that dresses a plan or a shelf: it stands on the floor or a table in the plan,
// stands on a shelf line of the main series in the elevation, and lies on a wine shelf, along the
// depth on its wine lines or along the width on a line named WineLineV. Taken off anything it
// goes. It lists no article.
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/holder.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/home.h"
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
#include "kernel/custom/customsym.h"
#include "kernel/custom/standon.h"
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/classkit.h"

// One property, WineBottleState, steers the bottle: 1 stands in the plan, 2 stands on a shelf
// line, 3 lies along the depth and 4 along the width. DoSnap works out the state from the line and
// snap that meet, redraws the bottle if it changed, and only then looks for a free place and
// connects; DontSnap leads back to 1. The drawing, the reference position and the 3D body each
// read the state anew, and Holding tells the last two which snap carries the bottle. In the
// drawing and the body, z runs down and the neck takes the last fifth of the height.
ZR_SOURCE_NAME("dravik/pavonex/winebottle");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// Body and neck radius, and how far the lying bottle's base sits left of its place.
constexpr double kR = 0.0375, kN = 0.0125, kK = 0.108;
constexpr char kLabelPicture[] = "%s/res/logos/velklogo.jpg";

// The nesting of the drag step run again over a wine shelf's board line.
int32_t gDragDepth = 0;

template <class Fn> Fn Center(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCenterClass", slot); }

// No object counts as one standing in the plan.
int32_t StateOf(const Snapper* obj)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, &DravikProp::WineBottleState)) : 1;
}

double Height(const Snapper* obj) { return GetRealPropOrZero(obj, &zcs::height); }

// The class itself is compared, so a class derived from the rack would not count.
bool IsWineRack(const Snapper* obj)
{
    return static_cast<const void*>(obj->klass) == GetClass(kPkg, "WineRack");
}

// ---- Drawing ----

void Piece(Graph* g, const PvnFace (&faces)[3], rgb fill) { PvnAddPiece(g, faces, &fill); }

void Shape(Graph* g, int32_t state, double h, rgb fill)
{
    const double r = kR, n = kN, k = kK, up = kPi / 2, side = -kPi / 2;
    switch (state) {
    // From above: the body, the neck inside it and an arc 0.01 outside the body, from 45 to 135
    // degrees.
    case 1: {
        SetGraphFillColor(AddGCircle(g, 0, 0, r, &gd::None), fill);
        AddGCircle(g, 0, 0, n, &gd::None);
        AddGArc(g, 0, 0, r + 0.01, kPi / 4, 3 * kPi / 4, &gd::None);
        return;
    }
    // Upright, with the base at 0 and up being negative. With h 0.3 the body reaches -0.24 and the
    // neck goes on to -0.3. Each piece is a box shown by three faces.
    case 2:
        Piece(g,
              {{-r, -r, -0.8 * h, 0, 0, 2 * r, 2 * r},
               {-r, r, -0.8 * h, up, 0, 2 * r, 0.8 * h},
               {-r, -r, -0.8 * h, 0, side, 0.8 * h, 2 * r}},
              fill);
        Piece(g,
              {{-n, -n, -h, 0, 0, 2 * n, 2 * n},
               {-n, n, -h, up, 0, 2 * n, 0.2 * h},
               {-n, -n, -h, 0, side, 0.2 * h, 2 * n}},
              fill);
        return;
    // Lying along y and centred on its place: with h 0.3 the body runs from -0.15 to 0.09 and the
    // neck to 0.15. The body fills z from -2r to 0, so it rests on the line, with the neck at mid
    // height.
    case 3:
        Piece(g,
              {{-r, -0.5 * h, -2 * r, 0, 0, 2 * r, 0.8 * h},
               {-r, 0.3 * h, -2 * r, up, 0, 2 * r, 2 * r},
               {-r, -0.5 * h, -2 * r, 0, side, 2 * r, 0.8 * h}},
              fill);
        Piece(g,
              {{-n, 0.3 * h, -r - n, 0, 0, 2 * n, 0.2 * h},
               {-n, 0.5 * h, -r - n, up, 0, 2 * n, 2 * n},
               {-n, 0.3 * h, -r - n, 0, side, 2 * n, 0.2 * h}},
              fill);
        return;
    // Lying along x from -k: with h 0.3 the body runs from -0.108 to 0.132 and the neck on to
    // 0.192.
    case 4:
        Piece(g,
              {{0.8 * h - k, r - n, -r - n, 0, 0, 0.2 * h, 2 * n},
               {0.8 * h - k, r + n, -r - n, up, 0, 0.2 * h, 2 * n},
               {0.8 * h - k, r - n, -r - n, 0, side, 2 * n, 2 * n}},
              fill);
        Piece(g,
              {{-k, 0, -2 * r, 0, 0, 0.8 * h, 2 * r},
               {-k, 2 * r, -2 * r, up, 0, 0.8 * h, 2 * r},
               {-k, 0, -2 * r, 0, side, 2 * r, 2 * r}},
              fill);
        return;
    // An unknown state draws nothing, and Get3D gives no body for it either.
    default:
        return;
    }
}

// The class's graphs are a small circle; an object's are its bottle in its state.
Graph* MakeGraph(const Snapper* obj, rgb fill)
{
    Graph* g = NewGraph();
    if (!obj) {
        AddGCircle(g, 0, 0, 0.03, &gd::None);
        return g;
    }
    Shape(g, StateOf(obj), Height(obj), fill);
    return g;
}

Snap* MakeSnaps()
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* first = nullptr;
    Snap* last = nullptr;
    // Each snap is chained to the one before it, and the first is handed back as the head of the
    // list. Both sit at the bottle's origin and share one z group; the type decides which lines
    // each one fits.
    for (auto [name, type] :
         {std::pair<EnumSym, EnumSym> {&DravikZname::ShelfAcc, &DravikSnap::Q5ShelfLineH},
          {&DravikZname::WineLine, &DravikSnap::WineLine}}) {
        last = NewSnapXY(kPkg, klass, last, 0, 0, 3 * kPi / 2, type, name);
        PutSnapZGroup(last, &DravikZname::ShelfAcc);
        PutSnapDrawRot(last, kPi / 2);
        if (!first) first = last;
    }
    return first;
}

// ---- Slots ----

void Reshape(Snapper* obj)
{
    const rgb fill = GetSurfaceRGB(obj, "BottleColor");
    Graph* second = MakeGraph(obj, fill);
    PutObjGraphs(obj, MakeGraph(obj, fill), second);
    InvalidateBoundBox(obj);
}

void PutState(Snapper* obj, int32_t state)
{
    // The property has to be set before the redraw, because the shape is chosen from it.
    PutProp(obj, &DravikProp::WineBottleState, state);
    DravikQ5ReshapeDragged(obj);
}

intptr_t Enter(Snapper* obj, PointValue p)
{
    auto parent = Center<intptr_t (*)(Snapper*, PointValue)>(kStdEnter);
    const intptr_t result = parent ? parent(obj, p) : 0;
    // The class's graph is only a small circle, so a new object must be redrawn here to show its
    // bottle.
    Reshape(obj);
    return result;
}

intptr_t Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Center<intptr_t (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // In the other states a line holds the bottle, so only a standing one looks for something
    // under it.
    if (StateOf(obj) == 1) StandOnObjUnder(obj, p);
    return 0;
}

intptr_t DontSnap(Snapper* obj, PointValue p)
{
    const int32_t state = StateOf(obj);
    // A bottle still connected by its ShelfAcc snap keeps its state; otherwise 2, 3 and 4 fall
    // back to 1 before the parent's step.
    if (!GetSnapNameConnect(obj, &DravikZname::ShelfAcc) && state >= 2 && state <= 4)
        PutState(obj, 1);
    auto parent = Center<intptr_t (*)(Snapper*, PointValue)>(kStdDontSnap);
    return parent ? parent(obj, p) : 0;
}

int32_t IsHorizontal(Snapper* obj) { return DravikIsHorizontalAcc(obj); }

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    // The placement, its snap and its attach line may each be missing; the state then stays at 1
    // unless another of them decides it.
    EnumSym name = placement && placement->snap ? GetSnapName(placement->snap) : nullptr;
    Attach* line = placement ? placement->attach : nullptr;
    Snapper* host = line ? line->obj : nullptr;
    const bool wineShelf = host && IsExactlyWineShelf(host);
    int32_t state = 1;
    // The line's name is tested before the snap's, so a WineLineV line gives 4 whichever snap met
    // it. A ShelfAcc snap gives 3 on a wine shelf and 2 on another host.
    if (line && GetAttachName(line) == &DravikZname::WineLineV)
        state = 4;
    else if (name == &DravikZname::WineLine)
        state = 3;
    else if (name == &DravikZname::ShelfAcc)
        state = wineShelf ? 3 : 2;
    // Redrawn only on a change, so that dragging along one line does not rebuild the bottle at
    // each step.
    if (StateOf(obj) != state) PutState(obj, state);
    // Over a wine shelf's board line the bottle looks for the shelf's wine lines instead.
    if (line && wineShelf && GetAttachName(line) == &DravikZname::ShelfHor) {
        // Only during a drag is the step run again, with gDragDepth counting the nesting up to the
        // limit of 4. Either way the board line itself makes no connection.
        if (IsAnimating(obj)) CallDragPosLimited(obj, p, line, 4, &gDragDepth);
        return 0;
    }
    // This also covers a missing placement. DontSnap puts the state back as well as running the
    // parent's step.
    if (state == 1 || !line) {
        DontSnap(obj, p);
        return 0;
    }
    // A copy, because the search for a free place may move the point along the line. If it finds
    // none, the state set above is undone by DontSnap; otherwise the bottle snaps at q, not at the
    // point first offered.
    PointValue q = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, &IsHorizontal, nullptr, &q)) {
        DontSnap(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

intptr_t UpdateStateChange(Snapper* obj)
{
    const int32_t state = StateOf(obj);
    if (auto parent = Center<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // On a shelf the bottle takes the layer of its host.
    if (Snapper* host = GetSnapNameConnect(obj, &DravikZname::ShelfAcc))
        PutObjLayer(obj, GetObjLayer(host));
    // The state was read before the parent's step. A bottle that was on a shelf and has no
    // connection there now turns back into a standing one and is rebuilt where it is.
    if (state == 2 && !GetSnapNameConnect(obj, &DravikZname::ShelfAcc)) {
        PutProp(obj, &DravikProp::WineBottleState, 1);
        DravikQ5RebuildInPlace(obj);
    }
    return 0;
}

// Taken off anything, in any state, it goes.
void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Center<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // The parent deals with the broken connection first, while the bottle is still in use.
    PutInDeadpool(obj, 1);
}

// The snap that holds the bottle in its state; none while it stands in the plan.
EnumSym Holding(int32_t state)
{
    if (state == 2) return &DravikZname::ShelfAcc;
    if (state == 3 || state == 4) return &DravikZname::WineLine;
    return nullptr;
}

void Ref3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    const int32_t state = StateOf(obj);
    EnumSym holding = Holding(state);
    // Standing in the plan, or without a host, the bottle leaves the caller's values as they are.
    Snapper* host = holding ? GetSnapNameConnect(obj, holding) : nullptr;
    if (!x || !y || !z || !host) return;
    Snap* snap = FindSnap(obj, holding);
    Attach* line = snap ? FindMatchingAttach(obj, snap) : nullptr;
    double dx = 0, dz = 0;
    if (line && IsAttachLine(line)) {
        const LineValue l = GetAttachLineGlobal(line);
        const PointValue s = GetSnapGlobalPos(obj, holding);
        // The host answers for its line, and the way from the line's start is added: a start at x
        // 2 and a snap at 2.3 give dx 0.3. A holder that is no line adds nothing.
        dx = s.x - l.p1.x;
        // A WineLineV line stands upright in the elevation.
        if (state == 4) dz = s.y - l.p1.y;
    }
    double px = 0, py = 0, pz = 0;
    if (auto ref =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(host, kStdGetRef3DPos))
        ref(host, line, &px, &py, &pz);
    *x = dx + px;
    *y = py;
    *z = dz + pz;
}

Graph* ToolboxShape(Snapper* obj)
{
    // The picture is used when it can be had; otherwise the icon is the bottle's own drawing,
    // copied so that the object keeps its graph.
    if (Graph* icon = PvnToolboxIcon("Winebottle256.bmp", 1, 1)) return icon;
    Graph* g = NewGraph();
    if (const Graph* own = obj ? GetObjGraph(obj) : nullptr) AppendGraph(g, CopyGraph(own));
    return g;
}

// A round of radius r along the axis from the start, as four bars turned an eighth apart: their
// union is the regular octagon the round circumscribes.
void Round(std::vector<Q5Block3D>* blocks, Point3Value start, Point3Value axis, Point3Value u,
           double length, double r)
{
    // The cross product of axis and u, so that the bars can be turned about the axis. It has
    // length 1 only if axis and u are unit vectors at right angles, which the callers must
    // provide.
    const Point3Value v {axis.y * u.z - axis.z * u.y, axis.z * u.x - axis.x * u.z,
                         axis.x * u.y - axis.y * u.x};
    // Half a side of the octagon whose flat sides lie at distance r: about 0.0155 for the body's
    // 0.0375. With a smaller value the corners of neighbouring bars would not meet.
    const double t = r * std::tan(kPi / 8);
    // Four turns of 45 degrees are enough, as each bar reaches across to the opposite side too.
    for (int i = 0; i < 4; ++i) {
        const double c = std::cos(i * kPi / 4), s = std::sin(i * kPi / 4);
        const Point3Value across {c * u.x + s * v.x, c * u.y + s * v.y, c * u.z + s * v.z};
        const Point3Value thin {-s * u.x + c * v.x, -s * u.y + c * v.y, -s * u.z + c * v.z};
        Q5Block3D b;
        // A block is given by a corner and three edges, so the start on the axis is moved back by
        // half the width and half the thickness.
        b.corner = {start.x - r * across.x - t * thin.x, start.y - r * across.y - t * thin.y,
                    start.z - r * across.z - t * thin.z};
        b.a = {axis.x * length, axis.y * length, axis.z * length};
        b.b = {2 * r * across.x, 2 * r * across.y, 2 * r * across.z};
        b.c = {2 * t * thin.x, 2 * t * thin.y, 2 * t * thin.z};
        blocks->push_back(b);
    }
}

intptr_t Get3D(Snapper* obj, int32_t quality)
{
    const int32_t state = StateOf(obj);
    const double h = Height(obj);
    // Written this way round, the test turns away a height that is not a number as well as zero
    // and negative ones.
    if (!(h > 0)) return 0;
    // This place in the plan serves state 1; the held states overwrite it below.
    Point3Value origin {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)};
    double rot = GetObjRot(obj);
    if (EnumSym holding = Holding(state)) {
        Snapper* host = GetSnapNameConnect(obj, holding);
        if (!host) return 0;
        // A wing's board is asked first, and only if it does not answer does the general shelf
        // rule give the origin.
        if (!PvnOnWingBoard(obj, holding, &origin, &rot))
            origin = DravikQ5ShelfAccOrigin(obj, holding, &rot);
        // A wine rack answers for its line where it stands, turned as its section is: the bottle
        // lies turned with it, not as the drawing's axes run.
        Point3Value rack {};
        // Only the rotation is wanted here; the rack's origin is dropped and the one found above
        // stays.
        if (state == 4 && IsWineRack(host)) PvnHolderOrigin(host, &rack, &rot);
    } else if (state != 1) {
        return 0;
    }
    // Body 0.8 h and neck 0.2 h, where the drawing puts them (z is down, the base at 0).
    std::vector<Q5Block3D> glass;
    const double body = 0.8 * h, neck = 0.2 * h;
    // Only 1 and 2 get here, as the other values below 3 have returned already. The neck starts
    // where the body ends, at -0.24 for h 0.3.
    if (state <= 2) {
        Round(&glass, {0, 0, 0}, {0, 0, -1}, {1, 0, 0}, body, kR);
        Round(&glass, {0, 0, -body}, {0, 0, -1}, {1, 0, 0}, neck, kN);
    } else if (state == 3) {
        // The axis lies one radius above the line, so the round rests on it. The same centre
        // serves the neck, which is thinner.
        Round(&glass, {0, -0.5 * h, -kR}, {0, 1, 0}, {1, 0, 0}, body, kR);
        Round(&glass, {0, 0.3 * h, -kR}, {0, 1, 0}, {1, 0, 0}, neck, kN);
    } else {
        // The shift by kR in y puts the body between 0 and 2r, as in the drawing, and the neck
        // begins at 0.24 - 0.108 = 0.132 for h 0.3.
        Round(&glass, {-kK, kR, -kR}, {1, 0, 0}, {0, 1, 0}, body, kR);
        Round(&glass, {body - kK, kR, -kR}, {1, 0, 0}, {0, 1, 0}, neck, kN);
    }
    return DravikQ5Body3D({{glass, "GreenGlass"}}, origin, rot, quality);
}

void PutSurfaces(SnapperClass* klass)
{
    PvnPutClassSurface(klass, "BottleColor", "SrfBottle", kSurfaceState, 1, "GreenGlass");
    // The label's picture only when its whole path fits: a cut path names some other file.
    char picture[260];
    const char* home = GetHomeDir();
    // The 2 stands for the %s that the home directory replaces, and the strict comparison leaves
    // room for the end mark. The rest of the path is 23 characters, so a home of 236 still fits
    // and one of 237 does not.
    const bool fits = std::strlen(home) + std::strlen(kLabelPicture) - 2 < sizeof(picture);
    mSafeSPrintf(picture, kLabelPicture, home);
    PvnPutClassSurface(klass, "BottleLabel", "SrfLabel", kSurfaceTexture, 0, "White",
                       fits ? picture : nullptr);
}

}  // namespace

void InitWineBottleClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCenterClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "WineBottle", parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOnObjZMinusHeight);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    const rgb glass = GetSurfaceStateColor("GreenGlass");
    // With no object MakeGraph returns the small circle, so the fill colour has no effect here.
    PutClassGraphs(klass, MakeGraph(nullptr, glass), MakeGraph(nullptr, glass));
    PutClassSnaps(klass, MakeSnaps(), 0.9, nullptr);
    PutProp(klass, &zp::AllowCopyTo25D, 0);
    PutRealProp(klass, &zp::z, 0);
    // New bottles stand in the plan until DoSnap finds them a line.
    PutProp(klass, &DravikProp::WineBottleState, 1);
    PutRealProp(klass, &zcs::height, 0.3);
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    // Both thicknesses equal the body's radius kR and have to change with it.
    PutRealProp(klass, &zcs::UpThick, 0.0375);
    PutRealProp(klass, &zcs::DownThick, 0.0375);
    // The surfaces are put on the class before they are loaded.
    PutSurfaces(klass);
    LoadClassSurfaces(klass);
}
