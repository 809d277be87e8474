// The series' plan section TiskelUpright: a bay between two wire ladder gables, drawn from its
// properties alone, joined to its neighbours through its side snaps, paired with its numbered
// elevation in the row of elevations, stretched to the catalogue's widths and shown in 3D as its
// two ladders on feet or castors.
#include <algorithm>
#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/wheel.h"
#include "dravik/main/series.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/q5/common.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/class/classinit.h"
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
#include "kernel/core/ui/edge.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/select/single.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/drawattach.h"

// Derives the section's graphs, snaps, attaches and 3D body from its stored properties, and fills
// class slots through which entering, dragging, connecting and stretching reach this code. Reshape
// is the hub: it gathers properties and gable ownership into a TiskelUprightShape for the graph,
// snap and attach builders, which also build the class template from a fixed shape. AutoInsertRef
// creates and places the elevation; MirrorConnectRefs and MoveNeighbors keep neighbouring
// elevations in step. Order matters: a connection raises gConnecting until the drop has run, and a
// stretch leaves its starting width in gStretchStart. In plan, x starts at the left gable's outer
// face and y is negative at the back.
ZR_SOURCE_NAME("dravik/tiskel/b2d");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr const char kName[] = "TiskelUpright";
constexpr double kPi = 3.141592653589793;
constexpr double kTol = 1e-10;
// The width property is not the overall width: the gables stand at x 0 and x width, so a section
// of width 0.46 measures 0.481 outside and 0.439 clear between its gables.
constexpr double kGable = 0.021;
constexpr double kHalfGable = 0.0105;
constexpr double kPost = kGable / 5;  // a post's thickness, a rung's width and height
constexpr double kSnapDist = 0.19;
// Half of kShallow, written out as a number; a change to one needs the other changed too.
constexpr double kHalfShallow = 0.0935;
constexpr double kRowOffset = 2.8;
constexpr double kShallow = 0.187, kDeep = 0.367;
// Heights above the foot of the ladder: the first rung, the step from rung to rung, and the top of
// the low front part of a deep gable.
constexpr double kFirstRung = 0.028, kRungStep = 0.155, kLowerFront = 0.676;

// BasicClass slots of the reference pair and the first stretch after a drop.
enum : int32_t {
    kSlotAutoInsertRef = 94,
    kSlotMirrorConnectRefs = 96,
    kSlotAlignText = 98,
    kSlotFirstDropStretch = 170,
};

// Drag-time state (one drag at a time on the one user-interface thread): the connecting flag
// between a connected and the following drop, and the width a stretch started from. Both start
// afresh at every drag and stretch start, so a drag an error cut short leaves nothing behind.
int32_t gConnecting = 0;
// Zero means that no stretch is under way, and MoveNeighbors then leaves the elevation's
// neighbours where they are.
double gStretchStart = 0;

// Looks the slot up in the parent class rather than in the object's own class, so an override can
// call what it replaces without calling itself. The result can be null, hence the test at each
// use.
template <class Fn> Fn Base(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "DravikTiskelUprightClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
bool Near(double a, double b) { return std::fabs(a - b) < kTol; }
Snapper* RefOf(const Snapper* obj) { return DravikQ5LiveRef(obj); }
// An object whose class leaves the slot empty is passed over silently.
void CallSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = ObjSlot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}
Snapper* PastEdge(Snapper* obj, EnumSym snap) { return GetSnapNamePastEdgeConnect(obj, snap); }

Snap* MakeSnap(SnapClass* klass, Snap* prev, double x, double y, double angle, EnumSym type,
               EnumSym name, EnumSym group)
{
    Snap* s = NewSnapXY(kPkg, klass, prev, x, y, angle, type, name);
    if (s && group) PutSnapZGroup(s, group);
    return s;
}

// Adds one point attach behind prev and returns the new end of the chain. If none is made, prev
// comes back, so the next call still has something to link to. A negative angle means the attach
// gets no direction, as for DrawCenter.
Attach* PointAt(Attach* prev, EnumSym name, double x, double y, double angle, EnumSym type,
                EnumSym group)
{
    Attach* a = AttachPointXY(prev, name, x, y, type);
    if (!a) return prev;
    if (angle >= 0) AttachAngleXY(a, x, y, angle, nullptr);
    if (group) PutAttachZGroup(a, group);
    return a;
}

double LeftX(const TiskelUprightShape& s) { return s.commonLeft ? kHalfGable : -kHalfGable; }
double RightX(const TiskelUprightShape& s) { return s.width + kHalfGable; }

// What stands in the elevation shows its plan symbol on the section.
Graph* ExtraGraph(Snapper* section, double x, double y)
{
    Graph* g = NewGraph();
    // The members' pictures go into a subgraph placed at x, y, so each keeps its own coordinates.
    // Without an elevation the graph comes back with this subgraph empty.
    Graph* sub = AddSubGraph(g, x, y, 0, &gd::None);
    Snapper* ref = RefOf(section);
    if (!ref) return g;
    // The walk over the elevation's members is bracketed by the break and mend slots; a return
    // between the two would leave the elevation broken.
    CallSlot(ref, kSlotBreakRefObj);
    ForEachConnected(ref, 0, [&](Snapper* member) {
        if (auto* extra = reinterpret_cast<Graph*>(GetPropOrNil(member, &DravikProp::Extra2d)))
            AppendGraph(sub, CopyGraph(extra));
    });
    CallSlot(ref, kSlotMendRefObj);
    return g;
}

}  // namespace

TiskelUprightShape TiskelUprightTemplateShape()
{
    // The values follow the field order of TiskelUprightShape, the same order ShapeOf uses, so a
    // new field has to be added in both places. The null object keeps the builders from asking for
    // an elevation or a wheel type.
    return {nullptr, "", 0.46, kShallow, 1, 1, 1, 0, 0, 0, kSnapDist, kSnapDist, GetIndexColor(30)};
}

double TiskelNormalDepth(double depth)
{
    // A depth within kTol of a catalogue depth is returned untouched, so callers that compare the
    // result with their input write nothing back. Any other depth becomes the shallow one: 0.2
    // gives 0.187.
    return Near(depth, kShallow) || Near(depth, kDeep) ? depth : kShallow;
}

const char* TiskelElevationClassFor(double depth)
{
    if (Near(depth, kDeep)) return "TiskelUpright_25D_37";
    if (Near(depth, kShallow)) return "TiskelUpright_25D_19";
    // Callers have to allow for null; AutoInsertRef normalizes the depth first so that one of the
    // two classes is found.
    return nullptr;
}

int32_t DravikTiskelIsUpright(const Snapper* obj)
{
    ClassRecord* klass = obj ? GetClass(kPkg, kName) : nullptr;
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

Graph* TiskelUprightGraph(const TiskelUprightShape& s)
{
    Graph* g = NewGraph();
    if (s.obj) AppendGraph(g, ExtraGraph(s.obj, s.width / 2 + kHalfGable, -s.depth / 2));
    AppendGraph(g, DravikTopSheetGraph(s.label, s.width - kGable, s.depth, kGable, !s.animating,
                                       s.fill, 1, 0));
    // A gable that is not the section's own is left out, here as well as in the 3D body, so a
    // gable shared by two sections need not be drawn twice.
    for (const auto& [own, x] : {std::pair {s.ownLeft, 0.0}, std::pair {s.ownRight, s.width}}) {
        if (!own) continue;
        Graph* r = AddGRect(g, x, -s.depth / 2, kGable, s.depth, &gd::None);
        SetGraphFillColor(r, s.fill);
    }
    // The small wheel mark at the back left depends on the object's WheelType, so the class
    // template goes without it.
    if (s.obj) {
        Graph* edge = AddSubGraph(g, 0, 0, 0, &DravikGid::TopEdge);
        Graph* wheel = AddSubGraphScaled(edge, 0.05, -s.depth / 2 + 0.03, 0, 0.5, &gd::None);
        AppendGraph(wheel, DravikWheelGraph(Int(s.obj, &DravikProp::WheelType), 0));
    }
    return g;
}

// The second graph is a plain outline with the elevation's extras, reaching one gable past x 0 and
// one past x width: from -0.021 to 0.481 for a width of 0.46.
Graph* TiskelUprightGraph2(const TiskelUprightShape& s)
{
    Graph* g = NewGraph();
    AddGRect(g, -kGable, -s.depth / 2, s.width + 2 * kGable, s.depth, &gd::None);
    if (s.obj) AppendGraph(g, ExtraGraph(s.obj, s.width / 2 + kHalfGable, -s.depth / 2));
    return g;
}

// Serves two cases: a null list makes new snaps for the class, a given list is reshaped in place.
// Both run through the same calls, so the snaps keep the same number and order; an added snap
// belongs in this common sequence, not in a branch.
Snap* TiskelUprightSnaps(Snap* list, const TiskelUprightShape& s)
{
    BeginSnapReshape(list);
    auto* stretch = static_cast<SnapClass*>(GetClass(kPkg, "DravikWidthStretch2Class"));
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    const double xL = LeftX(s), xR = RightX(s), d = s.depth, w = s.width;
    // The side snaps are measured from the back edge, and left2 and right2 below from the front
    // edge. With 0.19 on both sections, a shallow and a deep one joined at left and right line up
    // at the back, whereas joined at left2 and right2 they line up at the front.
    Snap* first = MakeSnap(stretch, nullptr, xL, -d / 2 + s.snapDistL, kPi,
                           &DravikSnap::TiskelShelfSide, &zn::left, &zg::left);
    Snap* p = first;
    // The handle is drawn away from the snap's real position. In a shallow section the marks of
    // left and left2 both fall on y 0; in a deep one they lie at 0.09 and -0.09.
    if (p) PutSnapDrawPos(p, MakePoint(kGable, d / 2 - kHalfShallow));
    p = MakeSnap(stretch, p, xR, -d / 2 + s.snapDistR, 0, &DravikSnap::TiskelShelfSide, &zn::right,
                 &zg::right);
    if (p) PutSnapDrawPos(p, MakePoint(w, d / 2 - kHalfShallow));
    p = MakeSnap(stretch, p, xL, d / 2 - s.snapDistL, kPi, &DravikSnap::TiskelShelfFront,
                 &zn::left2, &zg::left);
    if (p) {
        PutSnapDrawPos(p, MakePoint(kGable, -d / 2 + kHalfShallow));
        PutSnapShowSymbol(p, 1);
    }
    p = MakeSnap(stretch, p, xR, d / 2 - s.snapDistR, 0, &DravikSnap::TiskelShelfFront, &zn::right2,
                 &zg::right);
    if (p) {
        PutSnapDrawPos(p, MakePoint(w, -d / 2 + kHalfShallow));
        PutSnapShowSymbol(p, 1);
    }
    // An angle of three quarters of a turn points to negative y, out of the back, so another
    // section can stand behind this one.
    p = MakeSnap(basic, p, w / 2, -d / 2, 3 * kPi / 2, &DravikSnap::ShelfBack, &zn::top, nullptr);
    p = MakeSnap(basic, p, w / 2, 0, kPi, &zt::NilSnap, &DravikZname::InStack2D,
                 &DravikZgroup::InStack2D);
    if (p) PutSnapActive(p, 0);
    // Ends the reshape begun above; it has to run before snaps of another object are built.
    BeginSnapReshape(nullptr);
    return list ? list : first;
}

// Works like TiskelUprightSnaps: a null list builds the class's attaches, a given one is reshaped
// through the same sequence of calls. The four side attaches sit exactly on the four side snaps,
// so neighbours meet at the same points whichever of them is dragged.
Attach* TiskelUprightAttaches(Attach* list, const TiskelUprightShape& s)
{
    if (list) BeginAttachReshape(list);
    const double xL = LeftX(s), xR = RightX(s), w = s.width, d = s.depth;
    Attach* first = PointAt(nullptr, &zn::left, xL, -d / 2 + s.snapDistL, kPi,
                            &DravikSnap::TiskelShelfSide, &DravikZgroup::LR2D);
    Attach* a = first;
    a = PointAt(a, &zn::right, xR, -d / 2 + s.snapDistR, 0, &DravikSnap::TiskelShelfSide,
                &DravikZgroup::LR2D);
    a = PointAt(a, &zn::left2, xL, d / 2 - s.snapDistL, kPi, &DravikSnap::TiskelShelfFront,
                &DravikZgroup::LR2D);
    a = PointAt(a, &zn::right2, xR, d / 2 - s.snapDistR, 0, &DravikSnap::TiskelShelfFront,
                &DravikZgroup::LR2D);
    // The back is a line rather than a point, so a section behind can be shifted along it. It
    // stops 0.01 short of x 0 and of x width.
    a = AttachLineXY(a, &zn::top, 0.01, -d / 2, w - 0.01, -d / 2, 3 * kPi / 2, 0.05,
                     &DravikSnap::ShelfBack);
    PutAttachZGroup(a, &DravikZgroup::Back);
    // These two take a neighbour's side snap at the front edge, for a section standing crosswise.
    // They mirror each other about the middle of the section: for a width of 0.46 they lie at 0.19
    // and 0.291, either side of 0.2405.
    a = PointAt(a, &zn::downLeft, 0.19, d / 2 - kHalfGable, kPi / 2, &DravikSnap::TiskelShelfSide,
                &zg::downLeft);
    a = PointAt(a, &zn::downRight, w - 0.19 + kGable, d / 2 - kHalfGable, kPi / 2,
                &DravikSnap::TiskelShelfSide, &zg::downRight);
    a = PointAt(a, &zn::DrawCenter, w / 2 + kHalfGable, 0, -1, &zt::Draw, &zg::DrawCenter);
    if (!list) PutAttachCarry(a);
    // The corners are made in both cases to keep the sequence the same, but they are linked in by
    // hand just when the list is new. Afterwards a must stand on the last corner, or the attaches
    // that follow would be hooked into the middle of the chain.
    Attach* corners = MakeCornerDrawAttaches(kHalfGable, -d / 2, w, d);
    if (!list) {
        if (!a && first) {
            ZR_ERROR("ERROR",
                     "Ostravend has produced an error that should be logically impossible");
            // Finds the end of the chain again from its first attach, so that the corners are
            // added behind what was already built.
            a = LastAttach(first, nullptr);
        }
        if (a) {
            a->next = corners;
            while (a->next) a = a->next;
        } else {
            first = a = corners;
            while (a && a->next) a = a->next;
        }
    }
    a = AttachLineXY(a, &DravikZname::InStack2D, kHalfGable, 0, w - kHalfGable, 0, 0, 0, nullptr);
    PutAttachZGroup(a, &DravikZgroup::InStack2D);
    a = PointAt(a, &DravikZname::TopLeft, kHalfGable, -d / 2 + kHalfShallow, 3 * kPi / 2,
                &DravikSnap::Topdeco, &DravikZgroup::TopLeft);
    a = PointAt(a, &DravikZname::TopRight, w + kHalfGable, -d / 2 + kHalfShallow, 3 * kPi / 2,
                &DravikSnap::Topdeco, &DravikZgroup::TopRight);
    a = PointAt(a, &DravikZname::Sliding, w / 2 + kHalfGable, d / 2, kPi / 2,
                &DravikSnap::Q5SlidingDoor, &DravikZgroup::Sliding);
    a = PointAt(a, &DravikZname::WSupportLU, kHalfGable, -d / 2, 3 * kPi / 2,
                &DravikSnap::WireSupport, &DravikZgroup::WSupportLU);
    a = PointAt(a, &DravikZname::WSupportLD, kHalfGable, d / 2, kPi / 2, &DravikSnap::WireSupport,
                &DravikZgroup::WSupportLD);
    a = PointAt(a, &DravikZname::WSupportRU, w + kHalfGable, -d / 2, 3 * kPi / 2,
                &DravikSnap::WireSupport, &DravikZgroup::WSupportRU);
    a = PointAt(a, &DravikZname::WSupportRD, w + kHalfGable, d / 2, kPi / 2,
                &DravikSnap::WireSupport, &DravikZgroup::WSupportRD);
    a = PointAt(a, &zn::none, w / 2, 0, kPi, &DravikSnap::TiskelWheel, nullptr);
    if (list) EndAttachReshape();
    return list ? list : first;
}

namespace {

// ---- reshape ----

TiskelUprightShape ShapeOf(Snapper* obj, const char* label, const GableInfo& l, const GableInfo& r)
{
    // The colour property may be missing; the fill then falls back to the indexed colour the
    // template uses.
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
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

// Rebuilds everything drawn or snapped to from the properties. It must run after a change of
// width, depth, colour or gable ownership, since the builders see just the shape gathered here.
intptr_t Reshape(Snapper* obj)
{
    if (!obj) return 0;
    const double depth = Real(obj, &zcs::depth);
    // The depth is put right before the shape is read, so the graphs, snaps and attaches below
    // agree on one catalogue depth.
    if (TiskelNormalDepth(depth) != depth) PutRealProp(obj, &zcs::depth, TiskelNormalDepth(depth));
    // The object leaves the grid while its old extent still holds and is put back at the end with
    // the new one; changing the shape in between would otherwise leave it filed under its old
    // place.
    FlushGridObj(obj);
    // The number is the elevation's when the section has that property, otherwise the section's
    // own rid, so both drawings can carry the same label.
    const int32_t number = HasProp(obj, &zp::ref) ? GetRefId(obj) : Int(obj, &zp::rid);
    char label[200];
    mSafeSPrintf(label, "%s%d", GetRs(kPkg, "TiskelRefText"), number);
    GableInfo l {}, r {};
    DravikGetCommonGables(obj, 0, &l, &r);
    PutRealProp(obj, &DravikProp::LeftHeight, l.height);
    PutRealProp(obj, &DravikProp::RightHeight, r.height);
    // The shape just points to the label in this call's stack buffer and must not be kept beyond
    // the call.
    const TiskelUprightShape shape = ShapeOf(obj, label, l, r);
    Graph* second = TiskelUprightGraph2(shape);
    PutObjGraphs(obj, TiskelUprightGraph(shape), second);
    TiskelUprightSnaps(GetObjSnaps(obj), shape);
    TiskelUprightAttaches(GetObjAttaches(obj), shape);
    InvalidateBoundBox(obj);
    CallSlot(obj, kSlotAlignText);
    // Aligning the text may change the extent again, so the box computed for it is thrown away
    // before the grid uses it.
    InvalidateBoundBox(obj);
    PutInGrid(obj);
    return 0;
}

Graph* AnimateShape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    Graph* g = NewGraph();
    AddGRect(g, 0, -d / 2, w, d, &gd::None);
    SetGraphLineWidth(AddGVector(g, 0, -d / 2 + kGable, w, -d / 2 + kGable, &gd::None), 18);
    return g;
}

intptr_t UpdateText(Snapper* obj, const char* prefix)
{
    // The inherited update needs a live object with a graph; in other states the call is logged
    // and dropped, and the result is 0.
    if (IsFullyAlive(obj) && GetObjGraph(obj)) {
        if (auto parent = Base<intptr_t (*)(Snapper*, const char*)>(kSlotUpdateText))
            return parent(obj, prefix);
        return 0;
    }
    zprintf("    STRANGE: updateText for %x %s with no fully alive snapper\n",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)),
            obj && obj->klass ? static_cast<const ClassRecordHead*>(obj->klass)->name : "");
    return 0;
}

// The valid sizes of the frame colour and the depth, the gables as high as the last height.
void ApplyChoices(Snapper* obj)
{
    // The depth is stored before it is read back below, because the valid heights and widths are
    // built for that depth and the frame colour.
    PutProp(obj, &DravikProp::AlignBack, DravikTiskelIsAlignBack());
    DravikTiskelPutShelfDepth(obj);
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const double depth = Real(obj, &zcs::depth);
    DravikTiskelBuildValidHeights(obj, colour, depth);
    DravikTiskelBuildValidWidths(obj, colour, depth);
}

// Runs when a section enters the drawing. The choices come first so that the inherited step and
// the final Reshape work with the chosen depth.
intptr_t Enter(Snapper* obj, PointValue p, int32_t flag)
{
    ApplyChoices(obj);
    if (auto parent = Base<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
    const auto* heights = reinterpret_cast<const fseq*>(GetPropOrNil(obj, &DravikProp::Heights));
    // A sequence whose last index lies below its first is empty; the gable heights then stay as
    // they were.
    if (heights && heights->last >= heights->first) {
        const double last = heights->cells[heights->last];
        PutRealProp(obj, &DravikProp::LeftHeight, last);
        PutRealProp(obj, &DravikProp::RightHeight, last);
    }
    return Reshape(obj);
}

// Refines what the inherited activation has set, so it has to run after it. It depends on the
// current connections, which is why connecting and disconnecting both lead back here.
void Activation(Snapper* obj)
{
    if (auto parent = Base<void (*)(Snapper*)>(kSlotUpdateActivation)) parent(obj);
    GableInfo l {}, r {};
    DravikGetCommonGables(obj, 0, &l, &r);
    const struct {
        EnumSym name;
        bool own;
    } ends[] = {{&DravikZname::WSupportLU, l.own != 0}, {&DravikZname::WSupportLD, l.own != 0},
                {&DravikZname::TopLeft, l.own != 0},    {&DravikZname::WSupportRU, r.own != 0},
                {&DravikZname::WSupportRD, r.own != 0}, {&DravikZname::TopRight, r.own != 0}};
    // An attach on a gable is open while the gable is the section's own and nothing hangs there
    // yet. A shared gable thus offers its supports and top decoration from the owning section
    // alone.
    for (const auto& e : ends)
        if (Attach* a = FindAttach(obj, e.name))
            PutAttachActive(a, e.own && !GetAttachNameConnect(obj, e.name) ? 1 : 0);
    for (EnumSym s : {&zn::left, &zn::left2, &zn::right, &zn::right2, &zn::top})
        PutActivateAndShowSnap(obj, s, 1);
    // A section with no connections closes its back snap, just opened in the loop above, and opens
    // its attaches instead, so others can join it from the sides, back or front.
    if (CountConnects(obj) == 0) {
        if (Snap* top = FindSnap(obj, &zn::top)) PutSnapActive(top, 0);
        for (EnumSym name : {&zn::top, &zn::left, &zn::left2, &zn::right, &zn::right2,
                             &zn::downLeft, &zn::downRight})
            if (Attach* a = FindAttach(obj, name)) PutAttachActive(a, 1);
    }
}

intptr_t Connected(Snapper* obj, Snapper* other)
{
    // Raised before the inherited handler, so that whatever it triggers already sees the
    // connection in progress.
    gConnecting = 1;
    if (auto parent = Base<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    Snapper* ref = RefOf(obj);
    // The height limit is called for its effect on the elevation; the value it writes to height is
    // not used here.
    if (ref && other && DravikIs2D(other))
        if (auto limit = ObjSlot<int32_t (*)(Snapper*, double*)>(ref, kSlotLimitHeight)) {
            double height = 0;
            limit(ref, &height);
        }
    PutProp(obj, &DravikProp::AlignBack, DravikTiskelIsAlignBack());
    return 0;
}

void Drop(Snapper* obj, PointValue p)
{
    // The flag is lowered after the inherited drop, so a MirrorConnectRefs called during the drop
    // still does its work.
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    gConnecting = 0;
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Base<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    CallSlot(obj, kSlotUpdateActivation);
}

// ---- the elevation ----

// The left (right) neighbour in the plan and whether it faces the section with the same side.
struct Beside {
    Snapper* n;
    bool facing;
};
// Tries the back-aligned snap first, then the front-aligned one. Two sections in a row meet left
// to right; if this one's left edge leads to n and n's left edge leads back here, n is turned
// round and facing is true.
Beside NeighbourAt(Snapper* obj, bool left)
{
    Snapper* n = PastEdge(obj, left ? &zn::left : &zn::right);
    if (!n) n = PastEdge(obj, left ? &zn::left2 : &zn::right2);
    if (!n) return {nullptr, false};
    const bool facing = PastEdge(n, left ? &zn::left : &zn::right) == obj ||
                        PastEdge(n, left ? &zn::left2 : &zn::right2) == obj;
    return {n, facing};
}

// Where the new elevation goes: against a neighbour's elevation (found), or beside the group.
PointValue FindRefPlace(Snapper* obj, Snapper* ref, bool* found)
{
    PointValue point = MakePoint(0, 0);
    *found = false;
    // The left side is tried first and the right side second, so with usable neighbours on both
    // sides the right one decides the place.
    for (int left = 1; left >= 0; --left) {
        const Beside b = NeighbourAt(obj, left != 0);
        if (!b.n) continue;
        if (Snapper* nref = RefOf(b.n)) {
            DravikUnlinkStrayRefs(b.n, &DravikZgroup::LR2D);
            // For a neighbour in line the elevations meet edge to edge, its right against this
            // left. For one turned round the spacing snaps are used instead, on the same outer
            // sides.
            EnumSym theirs = b.facing ? (left ? &zn::RightSpacing : &zn::LeftSpacing)
                                      : (left ? &zn::right : &zn::left);
            EnumSym mine = b.facing ? (left ? &zn::LeftSpacing : &zn::RightSpacing)
                                    : (left ? &zn::left : &zn::right);
            if (!FindSnap(nref, theirs) || !FindSnap(ref, mine)) continue;
            const PointValue t = GetSnapGlobalPos(nref, theirs);
            const PointValue m = TransformObjPos(ref, GetSnapPos(ref, mine));
            // Shifts the elevation by the gap between the two snaps: with the elevation at x 1,
            // its own snap at 1.2 and the neighbour's at 5, the new x is 4.8.
            point = MakePoint(ref->p.x + t.x - m.x, ref->p.y + t.y - m.y);
            *found = true;
        } else if (!DravikTiskelIsUpright(b.n)) {
            const double w = Real(obj, &zcs::width);
            // A neighbour of another kind without an elevation gives no snap to aim at, so the
            // place is taken in the section's own coordinates, one width to the side and about two
            // units to the front.
            point = TransformObjPos(obj, left ? MakePoint(-w, 2.0) : MakePoint(w, 2.2));
            *found = true;
        }
    }
    return point;
}

int32_t IsUprightFilter(const Snapper* obj) { return DravikTiskelIsUpright(obj); }

void JoinNeighborRefs(Snapper* obj)
{
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next) {
        Snapper* n = GetConnectObj(c);
        if (!n || IsInDeadpool(n)) continue;
        if (!IsUprightFilter(n)) break;
        if (PastEdge(n, &zn::left) == obj || PastEdge(n, &zn::right) == obj)
            DravikUnlinkStrayRefs(n, &DravikZgroup::LR2D);
    }
    Snapper* ref = RefOf(obj);
    if (!ref) return;
    // Moves this section's elevation against that of each side neighbour standing in line.
    // Neighbours turned round are passed over, and so are elevations already joined, which keeps a
    // repeated call from moving anything twice.
    for (int left = 1; left >= 0; --left) {
        Snapper* n = DravikQ5GetSideNeighbour(obj, left);
        if (!n || DravikQ5GetSideNeighbour(n, left) == obj) continue;
        Snapper* nref = RefOf(n);
        EnumSym own = left ? &zn::left : &zn::right;
        EnumSym theirs = left ? &zn::right : &zn::left;
        if (!nref || GetSnapNameConnect(ref, own) == nref) continue;
        DravikMoveRefToSnap(ref, nref, GetSnapGlobalPos(nref, theirs), own, theirs);
    }
}

// Creates the elevation, links it as a reference, and only then shapes, labels and places it,
// since those steps find the section through that link. If no elevation can be made, the refresh
// and the neighbours' activation at the end still run.
void AutoInsertRef(Snapper* obj)
{
    // The depth is brought onto the series' two first: a section pasted with another depth would
    // otherwise never get its elevation, and what hangs in it would go unlisted.
    const double depth = Real(obj, &zcs::depth);
    if (TiskelNormalDepth(depth) != depth) PutRealProp(obj, &zcs::depth, TiskelNormalDepth(depth));
    const char* className = TiskelElevationClassFor(Real(obj, &zcs::depth));
    auto* klass = className ? static_cast<SnapperClass*>(GetClass(kPkg, className)) : nullptr;
    if (Snapper* ref = klass ? NewSnapper(klass, 4) : nullptr) {
        PutObjProp(ref, &zp::ref0, obj);
        NewRef(kPkg, "Shelves", obj, ref, 0x10);
        DravikReshapeNeighborsRef(obj);
        ReshapeObj(ref);
        if (auto update = ObjSlot<intptr_t (*)(Snapper*, const char*)>(obj, kSlotUpdateText))
            update(obj, GetRs(kPkg, "TiskelRefText"));
        // A connected back means another section behind, so the elevation is set further off. With
        // box heights of, say, 0.2 and 2.1 the extra is 1.1 times 2.3, or 2.53, and the distance
        // grows from 2.8 to 5.33.
        const double extra = GetSnapNameConnect(obj, &zn::top)
                                 ? 1.1 * (GetObjBoundBox(obj).height + GetObjBoundBox(ref).height)
                                 : 0;
        bool found = false;
        const PointValue at = FindRefPlace(obj, ref, &found);
        PlaceRefObj(obj, ref, found ? 0 : 1, at, kRowOffset + extra);
        // Placing and joining can each do away with the new elevation, so it is tested again
        // before every further step.
        if (found && IsFullyAlive(ref)) JoinNeighborRefs(obj);
        if (IsFullyAlive(ref)) SnapStationary(ref);
    }
    DravikQ5RefreshObj(obj);
    DravikUpdateNeighborsActivation(obj);
}

void MirrorConnectRefs(Snapper* obj)
{
    // Acts just between a connection and the end of its drop; at other times the elevations are
    // left alone.
    if (!gConnecting) return;
    if (Snapper* ref = RefOf(obj)) ReshapeObj(ref);
    CallSlot(obj, kSlotUpdateActivation);
    JoinNeighborRefs(obj);
    DravikUpdateNeighborsActivation(obj);
}

void RemoveShelvesRef(Snapper* obj) { RemoveRef(kPkg, "Shelves", obj); }

// ---- width stretching ----

Snap* FirstDropStretch(Snapper* obj, PointValue p)
{
    // With a snap already matched, the stretch takes the opposite handle, because the matched end
    // has to stay put: a match at left or left2 gives the right handle, any other match the left
    // one.
    if (Snap* matched = GetAnimateSnap()) {
        const void* name = GetSnapName(matched);
        return FindSnap(obj, name == &zn::left || name == &zn::left2 ? &zn::right : &zn::left);
    }
    auto parent = Base<Snap* (*)(Snapper*, PointValue)>(kSlotFirstDropStretch);
    return parent ? parent(obj, p) : FindSnap(obj, &zn::right);
}

void BeginStretchAnimation(Snapper* obj, Snap* snap)
{
    // Cleared before the inherited call and set after it, so a call cut short leaves zero instead
    // of the width of an earlier stretch.
    gStretchStart = 0;
    if (auto parent = Base<void (*)(Snapper*, Snap*)>(kStdBeginStretchAnimation)) parent(obj, snap);
    gStretchStart = Real(obj, &zcs::width);
}

// A refusal by the inherited rule stands. Beyond that, a vertical accessory or support in the
// elevation, or a connected sliding door, fixes the width.
int32_t Stretchable(Snapper* obj, Snap* snap)
{
    auto parent = Base<int32_t (*)(Snapper*, Snap*)>(kStdStretchable);
    bool allowed = parent ? parent(obj, snap) != 0 : true;
    if (Snapper* ref = RefOf(obj)) {
        CallSlot(ref, kSlotBreakRefObj);
        // The walk goes on after a refusal instead of leaving early, so that the mend slot below
        // is reached.
        ForEachConnected(ref, 0, [&](Snapper* member) {
            if (allowed && (DravikIsVerticalAcc(member) || DravikQ5IsSupport(member)))
                allowed = false;
        });
        CallSlot(ref, kSlotMendRefObj);
    }
    if (GetAttachNameConnect(obj, &DravikZname::Sliding)) allowed = false;
    return allowed ? 1 : 0;
}

void MoveNeighbors(Snapper* obj, PointValue v, double angle, EnumSym group)
{
    // Read before the base moves anything; cleared whatever happens below.
    const double start = gStretchStart;
    gStretchStart = 0;
    // The elevation is looked up before the inherited move, which may alter the connections.
    Snapper* ref = RefOf(obj);
    if (auto parent = Base<void (*)(Snapper*, PointValue, double, EnumSym)>(kStdMoveNeighbors))
        parent(obj, v, angle, group);
    // These attaches sit on the right-hand side, so what hangs on them has to be carried along by
    // the same vector when the width changes.
    for (EnumSym a : {&DravikZname::TopRight, &DravikZname::WSupportRD, &DravikZname::WSupportRU,
                      &zn::downRight})
        MoveAttachConnected(obj, a, v, angle);
    if (std::fabs(start) >= kTol && ref && FindAttach(ref, &zn::right)) {
        // The elevation widens about its middle, so its neighbours move by half the change on
        // either side: from 0.46 to 0.50 gives 0.02 to the right and 0.02 to the left. A narrower
        // section gives a negative h and draws them in.
        const double h = (Real(obj, &zcs::width) - start) / 2;
        MoveAttachConnected(ref, &zn::right, MakePoint(h, 0), angle);
        MoveAttachConnected(ref, &zn::left, MakePoint(-h, 0), angle);
        MoveAttachConnected(ref, &zn::RightSpacing, MakePoint(h, 0), angle);
        MoveAttachConnected(ref, &zn::LeftSpacing, MakePoint(-h, 0), angle);
    }
}

// ---- 3D body ----

const char* FinishState(Snapper* obj)
{
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const char* c = colour ? DravikGetColorName(colour) : nullptr;
    return c ? Q5FinishOfColour(c) : "DravikChrome";
}

// One ladder gable at x0 (its left face) in plan coordinates: the back and front posts (and
// the middle post of a deep section) joined by the rungs, everything lift higher.
void LadderBody(std::vector<Obj3D>& parts, double x0, double d, double h, double lift)
{
    if (h <= 0) return;
    const double back = -d / 2;
    const bool deep = Near(d, kDeep);
    // Height is counted in negative z, so a post begins at its top, -height - lift, and reaches
    // down to -lift, where the feet take over.
    auto post = [&](double y, double height) {
        parts.push_back(ClosedTube3D(x0, y, -height - lift, kGable, kPost, height));
    };
    // The rungs reach the front of the section, however deep.
    auto rungs = [&](double y, double below) {
        // The cap matters in the deep section: rungs from the middle post at y 0 have 0.1835 left
        // to the front, and the full 0.187 would stick out by 0.0035.
        const double length = std::min(kShallow, back + d - y);
        // The second test stops a rung that would fall on the limit itself but comes out a hair
        // below it through rounding. With a limit of 0.676 the rungs lie at 0.028, 0.183, 0.338,
        // 0.493 and 0.648.
        for (double v = kFirstRung; v < below && !Near(v, below); v += kRungStep)
            parts.push_back(
                ClosedTube3D(x0 + (kGable - kPost) / 2, y, -v - lift, kPost, length, kPost));
    };
    post(back, h);
    rungs(back, h);
    if (deep) {
        post(back + d / 2, h);
        // The front half of a deep gable ends at 0.676 or at the gable's own height if that is
        // less, while its back and middle posts run to full height. A shallow gable has two full
        // posts.
        rungs(back + d / 2, std::min(h, kLowerFront));
        post(back + d - kPost, std::min(h, kLowerFront));
    } else {
        post(back + d - kPost, h);
    }
}

uint32_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    if (w <= 0 || d <= 0) return 0;
    GableInfo l {}, r {};
    DravikGetCommonGables(obj, 0, &l, &r);
    constexpr double kFootIn = 0.025;
    std::vector<PointValue> feet;
    // Two feet for each gable of the section's own, 0.025 in from the outer faces. At width 0.46
    // they stand at x 0.025 and 0.456, so a shared gable gets no second pair.
    for (const auto& [own, x] :
         {std::pair {l.own, kFootIn}, std::pair {r.own, w + kGable - kFootIn}})
        if (own)
            for (double y : {-d / 2 + kFootIn, d / 2 - kFootIn}) feet.push_back(MakePoint(x, y));
    const int32_t kind = Int(obj, &DravikProp::WheelType);
    std::vector<Q5Box> wheels;
    Q5AddWheelBoxes(&wheels, kind, feet);
    // The ladders are raised just when wheel boxes were really made; otherwise they stand on the
    // floor.
    const double lift = wheels.empty() ? 0 : DravikGetWheelZDiff(kind);
    std::vector<Obj3D> parts;
    if (l.own) LadderBody(parts, 0, d, Real(obj, &DravikProp::LeftHeight), lift);
    if (r.own) LadderBody(parts, w, d, Real(obj, &DravikProp::RightHeight), lift);
    Q5AppendBoxes3D(&parts, wheels, 2);
    // Primitives that could not be made are null and are dropped before the list is built; with
    // nothing left the section has no body.
    std::erase(parts, Obj3D(0));
    if (parts.empty()) return 0;
    Obj3D body = NewPrimList3D(static_cast<int32_t>(parts.size()), parts.data());
    if (!body) return 0;
    PutPrimState3D(body, "DravikMain", FinishState(obj), 0);
    // The parts were built in plan coordinates around the section's origin; here the whole body
    // takes the object's position, height and rotation.
    PlacePrim3D(body, obj->p.x, obj->p.y, Real(obj, &zp::z), obj->rot);
    return body;
}

}  // namespace

// ---- the toolbox picture ----

Graph* TiskelUprightToolboxShape(Snapper* obj)
{
    constexpr double kHeight = 2.08;
    const auto* colour =
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
    const rgb fill = colour ? DravikGetColorRgb(colour) : GetIndexColor(30);
    DravikTiskelPutShelfDepth(obj);
    PutProp(obj, &DravikProp::AlignBack, 0);
    const double d = Real(obj, &zcs::depth);
    // A missing or zero width is replaced by the default, so the picture does not collapse.
    const double w = Real(obj, &zcs::width) > 0 ? Real(obj, &zcs::width) : 0.46;
    Graph* g = NewGraph();
    // The plan is raised by half the difference between height and depth, 0.9465 for a shallow
    // section, to stand about level with the middle of the elevation.
    Graph* top = AddSubGraphScaled(g, 0, -(kHeight - d) / 2, 0, 2, &gd::None);
    AppendGraph(top, DravikTopSheetGraph("", w - kGable, d, kGable, 1, GetIndexColor(30), 1, 0));
    TiskelUpright25DShape view = TiskelUpright25DTemplateShape(d);
    view.width = w;
    view.fill = fill;
    Graph* ends = AddSubGraph(g, w + 0.9, 0, 0, &gd::None);
    AppendGraph(ends, MakeTiskelUpright25DGraph(view));
    Graph* frame = AddSubGraph(g, w + 0.9, 0, 0, &gd::None);
    Q5Shelf25DFace(frame, w, 0, -kHeight, kQ5PlaneSide, kHeight, 0.37, 0, nullptr);
    return g;
}

SnapperClass* DefTiskelUprightSelect(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikSeriesSelect(toolboxPkg, kPkg, kName, 2, a, b);
}

void InitTiskelUprightClass()
{
    // The parent class named here is the one Base searches, so the two names have to agree.
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "DravikTiskelUprightClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdStretchable, &Stretchable);
    SetStdSlot(klass, kStdToolboxShape, &TiskelUprightToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdBeginStretchAnimation, &BeginStretchAnimation);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotUpdateText, &UpdateText);
    SetStdSlot(klass, kSlotAutoInsertRef, &AutoInsertRef);
    SetStdSlot(klass, kSlotMirrorConnectRefs, &MirrorConnectRefs);
    SetStdSlot(klass, kSlotRemoveRef, &RemoveShelvesRef);
    SetStdSlot(klass, kSlotUpdateActivation, &Activation);
    SetStdSlot(klass, kSlotFirstDropStretch, &FirstDropStretch);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The class gets its pictures, snaps and attaches from the template shape; a placed section
    // rebuilds them from its own properties in Reshape.
    const TiskelUprightShape shape = TiskelUprightTemplateShape();
    PutClassGraphs(klass, TiskelUprightGraph(shape), TiskelUprightGraph2(shape));
    PutClassSnaps(klass, TiskelUprightSnaps(nullptr, shape), 1.0,
                  TiskelUprightAttaches(nullptr, shape));
    const struct {
        EnumSym symbol;
        double value;
    } reals[] = {{&zcs::width, 0.46},
                 {&zcs::depth, kShallow},
                 {&zcs::height, 2.08},
                 {&zcs::UpThick, 0.23},
                 {&zcs::DownThick, 0.23},
                 {&DravikProp::LeftHeight, 2.08},
                 {&DravikProp::RightHeight, 2.08},
                 {&DravikProp::SnapDistL, kSnapDist},
                 {&DravikProp::SnapDistR, kSnapDist}};
    // Stored on the class as defaults for sections that have no value of their own. Width and
    // depth match the template shape and have to be changed together with it.
    for (const auto& r : reals) PutRealProp(klass, r.symbol, r.value);
    PutProp(klass, &DravikProp::CommonGableL, 1);
    PutProp(klass, &DravikProp::CommonGableR, 1);
    PutProp(klass, &DravikProp::WheelType, 1);
    // Its widths are the catalogue's: a width handle follows the pointer to the nearest of them
    // and never snaps to an attach in reach, which would give any width, a neighbour's corner
    // attach even one behind the section's fixed end.
    PutProp(klass, &zcp::dontStretchSnap, 1);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    DravikDeleteColor(&chrome);
}
