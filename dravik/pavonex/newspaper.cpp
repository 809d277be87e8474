// Newspapers, towels and shoes: things that show a plan in use. Each lies (or stands) in the plan,
// on the floor, on what it is dropped on, newspapers in a paper holder and on each other, towels
// on towels; on a shelf line of the main series it is a 2.5D box, and a newspaper also lies as a
// sloping sheet on a newspaper shelf's line. One family: the kinds differ by a table. They list
// no article.
#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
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
#include "kernel/custom/surface/surface.h"
#include "kernel/custom/surface/surfacelook.h"
#include "kernel/custom/surface/surfaces.h"
#include "std/common/classkit.h"

// Registers three snapper classes that share one set of slot functions, each of which finds its
// row of a table from the object's class. An integer state property drives the drawing, the height
// and the 3D body: 1 is lying in the plan, 2 is the box on a shelf line, 3 is a newspaper's
// sloping sheet. DoSnap enters state 2 or 3 just before it connects the object, and Holding tells
// the other functions which snap must then be connected. If that snap has lost its connection,
// DontSnap and UpdateStateChange put the object back to 1. State and connection therefore have to
// change together.
ZR_SOURCE_NAME("dravik/pavonex/newspaper");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
// The newspaper's sheet on a newspaper shelf's sloping line.
constexpr double kSlope = -154 * kPi / 180;

// Functions tell the kinds apart by the row's address (index is &k - kKinds), so a Kind must be
// passed on by reference into the table. A copy would give a meaningless index.
struct Kind {
    const char* name;
    EnumSym state;
    int32_t states;  // the last state of the kind
    // Width, depth and height in metres. thick is half the length taken up along a shelf line in
    // state 2, so w / 2: 0.29 gives 0.145 for the newspaper.
    double w, d, t, thick;
    const char* material;
    const char* icon;
    double iconW, iconH;
    const char* info;
    EnumSym holder;  // the type of the centre the kind lies on; null for none
};

// The rows stand in the order of the enum below, which indexes this table. KindIndex has the row
// count 3 written out, so a new kind needs a change there too.
const Kind kKinds[] = {
    {"Newspaper", &DravikProp::PaperState, 3, 0.29, 0.199, 0.015, 0.145, "WhitePlastic",
     "paper.bmp", 1, 0.73, "NewspaperInfo", &PvnSym::PHolder},
    {"Towel", &DravikProp::TowelState, 2, 0.25, 0.35, 0.05, 0.125, "WhitePlastic", "towel.bmp", 1,
     0.61, "TowelInfo", &PvnSym::THolder},
    {"Shoes", &DravikProp::ShoeState, 2, 0.21, 0.28, 0.065, 0.105, "BlackPlastic", "shoes.bmp",
     0.96, 1, "ShoesInfo", nullptr},
};

enum {
    kNewspaper,
    kTowel,
    kShoes
};

// Fetches a slot of the parent class, so an override here can run the inherited behaviour as well.
// Callers test the result for null before calling. The slot is only a number, so the signature
// given as Fn has to be the right one for it.
template <class Fn> Fn Cursor(int32_t slot) { return ClassSlot<Fn>("ZR", "ObjCursorClass", slot); }

// Compares class pointers, looking each class up by package and name. A null object, or one of
// some other class, counts as a newspaper, so the result is a valid index in every case.
int KindIndex(const Snapper* obj)
{
    for (int i = 0; i < 3; ++i)
        if (obj && static_cast<const void*>(obj->klass) == GetClass(kPkg, kKinds[i].name)) return i;
    return kNewspaper;
}

// Without an object the answer is 1, the lying state.
int32_t StateOf(const Snapper* obj, const Kind& k)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, k.state)) : 1;
}

// Writes the values on the object itself, where they stand apart from the class defaults set in
// InitKind.
void PutThick(Snapper* obj, double thick)
{
    PutRealProp(obj, &zcs::UpThick, thick);
    PutRealProp(obj, &zcs::DownThick, thick);
}

// ---- Drawings ----

Graph* PlanRect(const Kind& k, const rgb* fill)
{
    Graph* g = NewGraph();
    Graph* r = AddGRect(g, -k.w / 2, -k.d / 2, k.w, k.d, &gd::None);
    if (fill) SetGraphFillColor(r, *fill);
    return g;
}

// One shoe's sole, from the toe round the heel, starting at x0 on the front edge.
Graph* Shoe(double x0)
{
    // One shoe is half the kind's width, 0.21 / 2, and its ends at y = 0.14 and -0.14 are half the
    // depth of 0.28. These numbers don't follow the table: a change of size there must be repeated
    // here.
    constexpr double w = 0.105, deg = kPi / 180;
    const struct {
        double sweep, dir, radius;
    } toe[] = {{-90, 0, w / 3},
               {-15, 270, 2 * w},
               {22, 260, 1.5 * w},
               {-22, -70, 2 * w},
               {-80, -90, w / 2}},
      heel[] = {
          {-90, 180, w / 2.1}, {-9, 90, 5 * w}, {7, 80, 3 * w}, {-8, 100, 5 * w}, {-90, 90, w / 3}};
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::GPath);
    SetGraphFillColorIndex(path, 2);
    GPathMoveToXY(path, x0, 0.14);
    auto arcs = [&](const auto& list) {
        for (const auto& a : list) {
            // The attributes are cleared before each arc, so that nothing set for the previous one
            // carries over.
            ResetGPathAttr();
            PutGPathAttrSweep(a.sweep * deg);
            PutGPathAttrStartDir(a.dir * deg);
            PutGPathAttrRadius(a.radius);
            AddGPathArc(path);
        }
    };
    arcs(toe);
    // The straight side joins the end of the toe arcs to the start of the heel arcs, wherever the
    // toe arcs ended.
    GPathLineToXY(path, x0, -0.14);
    arcs(heel);
    EndGPath(path, 1);
    return g;
}

// The box on a shelf line: top, front and side faces, its base on the line.
void Box(Graph* g, const Kind& k, const rgb* fill)
{
    Graph* box = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    const double w = k.w, d = k.d, t = k.t;
    // Each row is the face's corner x, y, z, its three turning angles and its two side lengths. Up
    // is negative z, so the faces start at the top, -t, and the two upright ones reach down to the
    // line at 0.
    const double faces[3][8] = {{-w / 2, -d / 2, -t, 0, 0, 0, w, d},
                                {-w / 2, d / 2, -t, kPi / 2, 0, 0, w, t},
                                {-w / 2, -d / 2, -t, 0, -kPi / 2, 0, t, d}};
    for (const auto& f : faces) {
        if (fill)
            DravikAddTurnedFace(box, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], *fill, 4,
                                kDravikNoOutline);
        else
            DravikAddTurnedOutline(box, f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], 4);
    }
}

// graph 1 with the cover's colour, graph 2 the outline the object is picked by.
Graph* MakeGraph(const Kind& k, int32_t state, rgb cover, bool first)
{
    const rgb grey = GetIndexColor(2), white = GetIndexColor(3);
    Graph* g = NewGraph();
    const int index = static_cast<int>(&k - kKinds);
    // Lying shoes differ between the graphs: the first draws the two soles, the second is the
    // plain 0.21 by 0.28 rectangle, so the gap between the soles belongs to the shoes too.
    if (state == 1) {
        if (index == kShoes) {
            if (!first) return AppendGraph(g, PlanRect(k, nullptr)), g;
            AppendGraph(g, Shoe(-0.0525));
            AppendGraph(g, Shoe(0.0525));
            return g;
        }
        AppendGraph(g, PlanRect(k, first ? &cover : nullptr));
        return g;
    }
    if (state == 2) {
        // A null fill makes Box draw outlines only, which is how a towel looks in both graphs.
        // Shoes are white in both, and only the newspaper changes between cover and grey.
        const rgb* fill = index == kShoes   ? &white
                          : index == kTowel ? nullptr
                          : first           ? &cover
                                            : &grey;
        Box(g, k, fill);
        return g;
    }
    if (state == 3 && index == kNewspaper) {
        // The sheet lies with its depth of 0.199 along the line, centred on it, and its width of
        // 0.29 running up the slope. Enter sets the thickness to match.
        DravikAddTurnedFace(g, -k.d / 2, 0, 0, kSlope, 0, 0, k.d, k.w, first ? cover : grey, 0,
                            kDravikNoOutline);
        return g;
    }
    return g;
}

// The cover's colour: the object's "Cover" surface (the class's, unless the user gave it its own).
rgb CoverOf(Snapper* obj) { return GetSurfaceRGB(obj, "Cover"); }

// Builds the snaps for a new class when list is null; otherwise runs the same calls over an
// object's existing snaps and returns that list. The order must be the same both ways, which is
// why one function does both.
Snap* MakeSnaps(Snap* list, const Kind& k)
{
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    const int index = static_cast<int>(&k - kKinds);
    Snap* first = nullptr;
    Snap* last = nullptr;
    auto add = [&](EnumSym name, EnumSym type, EnumSym second) {
        last = NewSnapXY(kPkg, klass, last, 0, 0, 3 * kPi / 2, type, name);
        if (second) AddSnapType1(last, second);
        PutSnapZGroup(last, &DravikZname::ShelfAcc);
        PutSnapShowSymbol(last, 1);
        if (index != kTowel) PutSnapDrawRot(last, kPi / 2);
        if (!first) first = last;
    };
    // Shoes have no holder and so no centre snap; code that asks for that snap has to leave them
    // out.
    if (k.holder) add(&zn::center, k.holder, nullptr);
    // Towels and shoes take both line types on this one snap. For a newspaper the second type sits
    // on the PaperLine snap instead, so that snap can meet an ordinary board as well as a sloping
    // line.
    add(&DravikZname::ShelfAcc, &DravikSnap::Q5ShelfLineH,
        index == kNewspaper ? nullptr : static_cast<EnumSym>(&DravikSnap::DravikStd25D));
    if (index == kNewspaper)
        add(&DravikZname::PaperLine, &DravikSnap::NewspaperLine, &DravikSnap::DravikStd25D);
    return list ? list : first;
}

// Newspapers and towels take one of their kind (or a newspaper in a holder) 0.3 mm aside.
Attach* MakeAttaches(Attach* list, const Kind& k)
{
    // Shoes have no attach of their own, so nothing can be laid on their centre.
    if (!k.holder) return list;
    if (list) BeginAttachReshape(list);
    Attach* center = AttachPointXY(nullptr, &zn::center, 0.0003, 0, k.holder);
    AttachAngleXY(center, 0.0003, 0, kPi / 2, nullptr);
    if (list) EndAttachReshape();
    return list ? list : center;
}

// ---- Slots ----

void Reshape(Snapper* obj)
{
    const Kind& k = kKinds[KindIndex(obj)];
    const int32_t state = StateOf(obj, k);
    const rgb cover = CoverOf(obj);
    Graph* second = MakeGraph(k, state, cover, false);
    PutObjGraphs(obj, MakeGraph(k, state, cover, true), second);
    MakeSnaps(GetObjSnaps(obj), k);
    if (k.holder) MakeAttaches(GetObjAttaches(obj), k);
    InvalidateBoundBox(obj);
}

// Changes state while the object is being dragged. Only the newspaper's thickness depends on the
// state: the sheet has its depth along the line, so state 3 takes 0.199 / 2 = 0.0995 and the
// others 0.145. Towels and shoes keep the class value.
void Enter(Snapper* obj, const Kind& k, int32_t state)
{
    PutProp(obj, k.state, state);
    if (&k == &kKinds[kNewspaper]) PutThick(obj, state == 3 ? k.d / 2 : k.thick);
    DravikQ5ReshapeDragged(obj);
}

// The snap that holds the object in its state; null in the lying state.
EnumSym Holding(const Snapper* obj, const Kind& k, int32_t state)
{
    if (state == 3) return &DravikZname::PaperLine;
    if (state != 2) return nullptr;
    // A newspaper laid on a board through its sheet's snap is held by that snap.
    if (&k == &kKinds[kNewspaper] && !GetSnapNameConnect(obj, &DravikZname::ShelfAcc) &&
        GetSnapNameConnect(obj, &DravikZname::PaperLine))
        return &DravikZname::PaperLine;
    return &DravikZname::ShelfAcc;
}

intptr_t DontSnap(Snapper* obj, PointValue p)
{
    const Kind& k = kKinds[KindIndex(obj)];
    const int32_t state = StateOf(obj, k);
    // An object in state 2 or 3 whose holding snap is no longer connected lies down again first,
    // so the parent's handling already sees it in the lying state.
    if (EnumSym holding = Holding(obj, k, state))
        if (!GetSnapNameConnect(obj, holding)) Enter(obj, k, 1);
    auto parent = Cursor<intptr_t (*)(Snapper*, PointValue)>(kStdDontSnap);
    return parent ? parent(obj, p) : 0;
}

int32_t IsHorizontal(Snapper* obj) { return DravikIsHorizontalAcc(obj); }

// Takes over only a fresh placement on a shelf or sheet line. Other snaps, a missing attach and an
// object that already has connections go to the parent slot. A refused placement returns 0 and
// leaves the state as it was.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    const Kind& k = kKinds[KindIndex(obj)];
    EnumSym name = placement && placement->snap ? GetSnapName(placement->snap) : nullptr;
    Attach* line = placement ? placement->attach : nullptr;
    auto parent = [&] {
        auto slot = Cursor<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
        return slot ? slot(obj, p, placement) : 0;
    };
    // A newspaper never goes onto the one lying on it.
    if (name == &zn::center && line && line->obj == GetAttachNameConnect(obj, &zn::center)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    const bool onShelf = name == &DravikZname::ShelfAcc;
    const bool onSheetLine = name == &DravikZname::PaperLine;
    if (!line || (!onShelf && !onSheetLine) || CountConnects(obj) > 0) return parent();
    // The PaperLine snap alone doesn't decide the state. Met with a board's ShelfHor attach it
    // gives the box, 2; met with any other attach it gives the sheet, 3.
    const int32_t state = onShelf || GetAttachName(line) == &DravikZname::ShelfHor ? 2 : 3;
    // The search for a free place works on this copy, and the snap is made at q, which may differ
    // from the point the pointer gave.
    PointValue q = placement->point;
    if (!DravikQ5FreePlaceOnLine(obj, line, &IsHorizontal, nullptr, &q) ||
        !DravikAccFitsAt(obj, line->obj)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // The new state is entered only after both the free place and the fit are confirmed, and
    // before the connection is made.
    if (StateOf(obj, k) != state) Enter(obj, k, state);
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

intptr_t UpdateStateChange(Snapper* obj)
{
    const Kind& k = kKinds[KindIndex(obj)];
    const int32_t state = StateOf(obj, k);
    if (auto parent = Cursor<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    for (EnumSym name : {static_cast<EnumSym>(&DravikZname::ShelfAcc),
                         static_cast<EnumSym>(&DravikZname::PaperLine)})
        if (FindSnap(obj, name))
            if (Snapper* host = GetSnapNameConnect(obj, name)) PutObjLayer(obj, GetObjLayer(host));
    if (EnumSym holding = Holding(obj, k, state))
        if (!GetSnapNameConnect(obj, holding)) {
            PutProp(obj, k.state, 1);
            if (&k == &kKinds[kNewspaper]) PutThick(obj, k.thick);
            DravikQ5RebuildInPlace(obj);
        }
    return 0;
}

intptr_t Drop(Snapper* obj, PointValue p)
{
    const Kind& k = kKinds[KindIndex(obj)];
    if (auto parent = Cursor<intptr_t (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    const bool lying = StateOf(obj, k) == 1;
    // A towel on another towel, or a newspaper in a holder, keeps the height it lies at.
    if (&k == &kKinds[kShoes] || (lying && !GetSnapNameConnect(obj, &zn::center)))
        StandOnObjUnder(obj, p);
    // Shoes let go on a shelf line draw with the shelf and over it, whatever the pointer was
    // over (with nothing under it they would fall back to the plan's layer).
    if (&k == &kKinds[kShoes])
        if (Snapper* host = GetSnapNameConnect(obj, &DravikZname::ShelfAcc))
            TakeLayerFrom(obj, host);
    return 0;
}

void Info(Snapper* obj)
{
    char text[100];
    // The resource text goes in as an argument, not as the format, so a percent sign in it is
    // printed as it stands.
    mSafeSPrintf(text, "%s", GetRs(kPkg, kKinds[KindIndex(obj)].info));
    PutStatusText(text);
}

// Taken off its board or sheet line it goes with it; lying somewhere (also in a paper holder) it
// stays.
void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // The state is read before the parent slot runs, so the decision below rests on how the object
    // lay when it was taken off.
    const int32_t state = StateOf(obj, kKinds[KindIndex(obj)]);
    if (auto parent = Cursor<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    if (state != 1) PutInDeadpool(obj, 1);
}

// Gives the z of the surface that the next thing would stand on, with up negative. A newspaper on
// the floor at z 0 gives -0.015; a second one on top asks the first through the same slot and
// gives -0.03. On a shelf line the answer is the host's own height, without this object's
// thickness.
double StandOn(Snapper* obj, PointValue p)
{
    const Kind& k = kKinds[KindIndex(obj)];
    const int32_t state = StateOf(obj, k);
    auto below = [&](Snapper* other) {
        auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(other, kStdStandOn3Dz);
        return stand ? stand(other, p) : 0.0;
    };
    if (state == 1) {
        if (k.holder)
            if (Snapper* under = GetSnapNameConnect(obj, &zn::center)) return below(under) - k.t;
        return GetRealPropOrZero(obj, &zp::z) - k.t;
    }
    Snapper* host = GetSnapNameConnect(obj, Holding(obj, k, state));
    return host ? below(host) : 0;
}

Graph* ToolboxShape(Snapper* obj)
{
    const Kind& k = kKinds[KindIndex(obj)];
    if (Graph* icon = PvnToolboxIcon(k.icon, k.iconW, k.iconH)) return icon;
    Graph* g = NewGraph();
    // The graph is copied because the object goes on using its own. Without an icon and without an
    // object the result is an empty graph.
    if (const Graph* own = obj ? GetObjGraph(obj) : nullptr) AppendGraph(g, CopyGraph(own));
    return g;
}

// Sets up one kind's class. It registers nothing if the parent class is not there yet, and
// MakeSnaps looks up BasicSnapClass, so both have to exist before this runs.
void InitKind(int index)
{
    const Kind& k = kKinds[index];
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "ObjCursorClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, k.name, parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDontSnap, &DontSnap);
    SetStdSlot(klass, kStdShowMessage, &Info);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn);
    SetStdSlot(klass, kStdGetRef3DPos, &PvnLyingRef3DPos);
    SetStdSlot(klass, kSlotGet3D, &PvnLyingGet3D);
    // There is no object yet to ask for its Cover surface, so the class graphs take the colour of
    // the kind's default material.
    const rgb cover = GetSurfaceStateColor(k.material);
    PutClassGraphs(klass, MakeGraph(k, 1, cover, true), MakeGraph(k, 1, cover, false));
    PutClassSnaps(klass, MakeSnaps(nullptr, k), 0.5, MakeAttaches(nullptr, k));
    if (index == kNewspaper) PutProp(klass, &DravikProp::IsIn2D, 1);
    PutProp(klass, k.state, 1);
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    PutRealProp(klass, &zcs::height, k.t);
    PutRealProp(klass, &zcs::depth, k.d);
    PutRealProp(klass, &zcs::UpThick, k.thick);
    PutRealProp(klass, &zcs::DownThick, k.thick);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PvnPutClassSurface(klass, "Cover", "SrfCover", kSurfaceState, 0, k.material);
    LoadClassSurfaces(klass);
}

}  // namespace

// Gives the position relative to the host: the distance in x from the start of the line, added to
// the host's own reference. With the line starting at 2.0, the snap at 2.3 and a host reference of
// 0.1, x becomes 0.4. A lying object has no holding snap, and the outputs are then left untouched.
void PvnLyingRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    const Kind& k = kKinds[KindIndex(obj)];
    const int32_t state = StateOf(obj, k);
    EnumSym holding = Holding(obj, k, state);
    if (!x || !y || !z || !holding) return;
    Snapper* host = GetSnapNameConnect(obj, holding);
    Snap* snap = FindSnap(obj, holding);
    Attach* line = snap ? FindMatchingAttach(obj, snap) : nullptr;
    double px = 0, py = 0, pz = 0, dx = 0;
    if (line && IsAttachLine(line))
        dx = GetSnapGlobalPos(obj, holding).x - GetAttachLineGlobal(line).p1.x;
    if (host)
        if (auto ref = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(
                host, kStdGetRef3DPos))
            ref(host, line, &px, &py, &pz);
    *x = dx + px;
    *y = py;
    *z = pz;
}

// A lying object is placed by its own point, z and rotation. On a line both come from the holding
// snap, and without a connection there the result is 0, with no body built.
intptr_t PvnLyingGet3D(Snapper* obj, int32_t quality)
{
    const int index = KindIndex(obj);
    const Kind& k = kKinds[index];
    const int32_t state = StateOf(obj, k);
    Point3Value origin {obj->p.x, obj->p.y, GetRealPropOrZero(obj, &zp::z)};
    double rot = GetObjRot(obj);
    if (state != 1) {
        EnumSym holding = Holding(obj, k, state);
        if (!holding || !GetSnapNameConnect(obj, holding)) return 0;
        // The wing board test fills in origin and rotation itself when it applies; the general
        // shelf origin is worked out only when it does not.
        if (!PvnOnWingBoard(obj, holding, &origin, &rot))
            origin = DravikQ5ShelfAccOrigin(obj, holding, &rot);
    }
    const char* finish = index == kShoes ? "Black" : "MilkGlass";
    std::vector<Q5Block3D> blocks;
    if (index == kShoes && state == 1) {
        // Two soles with their uppers, side by side.
        for (double x : {-k.w / 2, 0.0}) {
            blocks.push_back(
                DravikQ5AxisBlock(x + 0.005, -k.d / 2, -0.02, k.w / 2 - 0.01, k.d, 0.02));
            blocks.push_back(DravikQ5AxisBlock(x + 0.01, -k.d / 2 + 0.03, -k.t, k.w / 2 - 0.02,
                                               k.d * 0.6, k.t - 0.02));
        }
    } else {
        blocks.push_back(DravikQ5AxisBlock(-k.w / 2, -k.d / 2, -k.t, k.w, k.d, k.t));
    }
    return DravikQ5Body3D({{blocks, finish}}, origin, rot, quality);
}

void InitNewspaperClass() { InitKind(kNewspaper); }
void InitTowelClass() { InitKind(kTowel); }
void InitShoesClass() { InitKind(kShoes); }
