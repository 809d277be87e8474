// The series' plan corners: two 0.187 faces at a right angle round a post, a gable on each face
// the corner owns, the label, the side snaps that join a run on each face and the attaches of
// what stands on it. Their gables, wheels and article lines are the upright base class's.
#include "dravik/tiskel/corner.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/wheel.h"
#include "dravik/main/series.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/main/toolshape.h"
#include "dravik/q5/b2d.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/class/snapper/shelf2d.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/refplace.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/snaptools.h"
#include "kernel/t3d/obj3d.h"
#include "kernel/t3d/state3d.h"
#include "kernel/t3d/transform3d.h"
#include "std/common/classkit.h"

// Draws and runs the plan view of a corner upright in two kinds that share nearly all their code
// and differ mainly in post offset and label handling. The set-up functions install slots and
// template geometry; later each reshape reads the two gable records, packs them into one
// TiskelCornerShape and passes it to the graph, snap and attach builders. Those builders also make
// the templates, given a null object. Inserting a reference creates the elevation object, which
// reads its gables and colour back from this corner. The first kind's class must exist before the
// second's.
ZR_SOURCE_NAME("dravik/tiskel/corner");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr const char* kNames[2] = {"TiskelUprightCorner1", "TiskelUprightCorner2"};
constexpr const char* kElevations[2] = {"TiskelUprightCorner1_25D", "TiskelUprightCorner2_25D"};
constexpr double kPi = 3.141592653589793;
constexpr double F = 0.187;       // a face's length
constexpr double G = 0.021;       // a gable's thickness
constexpr double kHalf = 0.0935;  // half a face, the template's snapping distance
// A fifth of a gable's thickness, 0.0042. In 3D it is the width of a ladder's posts along the
// face, the square section of the rungs and that of the single post in the corner.
constexpr double kPost = G / 5;
constexpr double kFirstRung = 0.028, kRungStep = 0.155;
constexpr int32_t kNoColour = 30;
constexpr double kRowOffset = 2.8;

// Reshape calls the align slot by this number, and corner25d.cpp declares the same 98 for its own
// call, so the two declarations have to change together.
enum : int32_t {
    kSlotAutoInsertRef = 94,
    kSlotMirrorConnectRefs = 96,
    kSlotAlignText = 98,
};

double PostOf(int32_t second) { return second ? kTiskelCorner2Post : kTiskelCorner1Post; }

// The lookup names the upright base class instead of the object's own parent. The second kind
// derives from the first, so asking for its direct parent's Enter or Snapped would lead back to
// the functions here and recurse without end.
template <class Fn> Fn Base(int32_t slot)
{
    return ClassSlot<Fn>(kPkg, "DravikTiskelUprightClass", slot);
}

// A null corner reads as zero here and in Int below, so callers need no test of their own.
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Int(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
// A missing record counts as an owned gable, which gives the class templates both gables. With a
// record, a gable the corner does not own is left out of the plan.
bool Draws(const GableInfo* g) { return !g || g->own; }
const DravikColor* Frame(const Snapper* obj)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor))
               : nullptr;
}

// The right face's line and the snapping distances (the template's are half a face).
struct Faces {
    double o, yR, yS, sl, sr;
};
// The origin is the middle of the left face's line, which runs along y from -0.0935 to 0.0935. For
// the first kind o is 0.0425, so the right face lies at yR = -0.136 and its snaps at yS = -0.1465,
// halfway through the gable's thickness. Without an object both snapping distances are 0.0935.
Faces FacesOf(const TiskelCornerShape& s)
{
    const double o = PostOf(s.second);
    const double sl = s.obj ? Real(s.obj, &DravikProp::SnapDistL) : kHalf;
    const double sr = s.obj ? Real(s.obj, &DravikProp::SnapDistR) : kHalf;
    return {o, -(kHalf + o), -(kHalf + o + G / 2), sl, sr};
}

void AppendGables(Graph* g, const TiskelCornerShape& s, double o, rgb fill)
{
    AppendGraph(g, TiskelCornerOutline(F, o, fill));
    // The right gable hangs below its face, from -(kHalf + o + G) up to yR; for the first kind
    // that is -0.157 to -0.136. The left one lies outside x = 0, from -0.021 to 0.
    if (Draws(s.right)) SetGraphFillColor(AddGRect(g, o, -(kHalf + o + G), F, G, &gd::None), fill);
    if (Draws(s.left)) SetGraphFillColor(AddGRect(g, -G, -kHalf, G, F, &gd::None), fill);
}

// ---- slots ----

void Reshape(Snapper* corner, int32_t second)
{
    if (!corner) return;
    GableInfo left {}, right {};
    // The records start zeroed and the shape below only points at them and at the label buffer, so
    // the shape must not outlive this call.
    DravikGetCommonGables(corner, 0, &left, &right);
    // The number comes from the reference when the corner has one and from its own rid property
    // otherwise. The elevation picks its number by the same rule.
    const int32_t number = HasProp(corner, &zp::ref) ? GetRefId(corner) : Int(corner, &zp::rid);
    char label[200];
    mSafeSPrintf(label, "%s%d", GetRs(kPkg, "TiskelRefText"), number);
    const TiskelCornerShape s {corner, second, &left, &right, label};
    Graph* graph2 = TiskelCornerSecondGraph(s);
    PutObjGraphs(corner, TiskelCornerPlanGraph(s), graph2);
    // Snaps and attaches are placed again in their existing lists instead of being rebuilt, so the
    // builders must produce the same rows in the same order as they did for the class template.
    TiskelCornerSnaps(GetObjSnaps(corner), s);
    TiskelCornerAttaches(GetObjAttaches(corner), s);
    // The box is dropped before the align slot so that the slot can measure the new graphs, and
    // dropped again afterwards because the slot may have moved the label.
    InvalidateBoundBox(corner);
    CallObjSlot(corner, kSlotAlignText);
    InvalidateBoundBox(corner);
}
void Reshape1(Snapper* corner) { Reshape(corner, 0); }
void Reshape2(Snapper* corner) { Reshape(corner, 1); }

Graph* DragShape(Snapper* corner, int32_t second)
{
    GableInfo left {}, right {};
    DravikGetCommonGables(corner, 0, &left, &right);
    // While the corner is dragged just the second graph is built. That graph carries no label and
    // uses the fixed index colour, so an empty label is enough here.
    return TiskelCornerSecondGraph({corner, second, &left, &right, ""});
}
Graph* DragShape1(Snapper* corner) { return DragShape(corner, 0); }
Graph* DragShape2(Snapper* corner) { return DragShape(corner, 1); }

void Enter(Snapper* corner, PointValue p, int32_t flag)
{
    // The list of valid heights is built before the base class handles the entry, so it is already
    // there when the parent's Enter runs.
    DravikTiskelBuildValidHeights(corner, Frame(corner), Real(corner, &zcs::depth));
    if (auto parent = Base<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(corner, p, flag);
}

void RemoveShelvesRef(Snapper* corner) { RemoveRef(kPkg, "Shelves", corner); }

void AlignText1(Snapper* corner) { CenterLabelAtThirdWidth(corner); }

void Snapped(Snapper* corner, Snap* snap, double angle, Attach* attach)
{
    auto parent = Base<void (*)(Snapper*, Snap*, double, Attach*)>(kSlotSnapped);
    Snapper* other = attach ? attach->obj : nullptr;
    if (!other) {
        if (parent) parent(corner, snap, angle, attach);
        return;
    }
    // This object lives until the function returns, so it covers the parent's handling as well as
    // the equalising below. Moving it into a narrower scope would end its effect before the
    // heights are compared.
    DravikQ5LentHeights lent(corner, other);
    if (parent) parent(corner, snap, angle, attach);
    const EnumSym mine = snap ? GetSnapName(snap) : nullptr, theirs = GetAttachName(attach);
    auto equalise = [&](EnumSym own, EnumSym neighbour) {
        // Both partners end with the larger height: 0.085 meeting 0.24 leaves 0.24 on each side,
        // and equal heights stay as they are.
        const double v = std::fmax(Real(corner, own), Real(other, neighbour));
        PutRealProp(corner, own, v);
        PutRealProp(other, neighbour, v);
    };
    // Symbols are compared by address. Heights are matched when a left side meets a right side or
    // the reverse; a join through left2 or right2 fits neither case and leaves both heights alone.
    if (mine == &zn::left && theirs == &zn::right)
        equalise(&DravikProp::LeftHeight, &DravikProp::RightHeight);
    else if (mine == &zn::right && theirs == &zn::left)
        equalise(&DravikProp::RightHeight, &DravikProp::LeftHeight);
}

void AutoInsertRef(Snapper* corner, int32_t second)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, kElevations[second]));
    Snapper* e = klass ? NewSnapper(klass, 4) : nullptr;
    if (!e) return;
    // The link back to the corner has to be set before the elevation is reshaped. Its builders
    // take heights, ownership and colour from ref0 and would otherwise draw it with zero sizes.
    PutObjProp(e, &zp::ref0, corner);
    NewRef(kPkg, "Shelves", corner, e, 0x10);
    DravikReshapeNeighborsRef(corner);
    ReshapeObj(e);
    if (auto update = ObjSlot<intptr_t (*)(Snapper*, const char*)>(corner, kSlotUpdateText))
        update(corner, GetRs(kPkg, "TiskelRefText"));
    // With something joined at the top snap, the elevation is pushed further out by 1.1 times both
    // box heights. Boxes of 0.3 and 0.2 add 0.55, making the offset 3.35 instead of 2.8. The
    // elevation's box counts here, which is why it is reshaped first.
    const double extra = GetSnapNameConnect(corner, &zn::top)
                             ? 1.1 * (GetObjBoundBox(corner).height + GetObjBoundBox(e).height)
                             : 0;
    PointValue at {0, 0};
    int32_t found = 0;
    GetRefPlaceFromNeighbours(corner, e, &DravikZgroup::LR2D, &at, &found);
    PlaceRefObj(corner, e, found ? 0 : 1, at, kRowOffset + extra);
    // Without a place taken from the neighbours, the plain row placement above is final. The
    // elevation is also checked again before it is moved any further.
    if (!found || !IsFullyAlive(e)) return;
    // Beside a neighbour's elevation the corner's stands through the spacing pair, 0.4 apart.
    for (const bool left : {true, false}) {
        // The left neighbour is tried first and the first usable one ends the search, so the right
        // neighbour matters when the left has no live elevation or lacks the opposite spacing
        // snap. Our left spacing meets the neighbour's right spacing and the reverse.
        Snapper* n = GetSnapNamePastEdgeConnect(corner, left ? &zn::left : &zn::right);
        Snapper* nref = n ? DravikQ5LiveRef(n) : nullptr;
        EnumSym theirs = left ? &zn::RightSpacing : &zn::LeftSpacing;
        if (!nref || !FindSnap(nref, theirs)) continue;
        DravikMoveRefToSnap(e, nref, GetSnapGlobalPos(nref, theirs),
                            left ? &zn::LeftSpacing : &zn::RightSpacing, theirs);
        return;
    }
}
void AutoInsertRef1(Snapper* corner) { AutoInsertRef(corner, 0); }
void AutoInsertRef2(Snapper* corner) { AutoInsertRef(corner, 1); }

// One ladder gable along a face: the posts at both ends joined by the rungs, lift higher. The
// face runs from (x0, y0) along x (along) or along y.
void Ladder(std::vector<Obj3D>& parts, double x0, double y0, bool alongX, double h, double lift)
{
    if (h <= 0) return;
    // Here u runs along the face, v across the gable's thickness and z up from the gable's foot;
    // for a face along y, the u and v positions and sizes swap. Height is negative z in the
    // result: with h = 0.24 and lift = 0.05, a post spans -0.29 to -0.05.
    auto box = [&](double u, double v, double z, double du, double dv, double dz) {
        parts.push_back(alongX ? ClosedTube3D(x0 + u, y0 + v, -z - dz - lift, du, dv, dz)
                               : ClosedTube3D(x0 + v, y0 + u, -z - dz - lift, dv, du, dz));
    };
    box(0, 0, 0, kPost, G, h);
    box(F - kPost, 0, 0, kPost, G, h);
    // For h = 0.24 rungs stand at 0.028 and 0.183, and the next, 0.338, is past the top. The
    // tolerance drops a rung that would coincide with the top, which repeated adding could
    // otherwise place a hair below h. Each rung sits midway through the thickness, 0.0084 in.
    for (double z = kFirstRung; z < h && std::fabs(z - h) >= 1e-10; z += kRungStep)
        box(0, (G - kPost) / 2, z, F, kPost, kPost);
}

intptr_t Get3D(Snapper* corner, int32_t quality, int32_t second)
{
    GableInfo l {}, r {};
    DravikGetCommonGables(corner, 0, &l, &r);
    const double o = PostOf(second), yR = -(kHalf + o);
    const double hl = Real(corner, &DravikProp::LeftHeight);
    const double hr = Real(corner, &DravikProp::RightHeight);
    const int32_t kind = Int(corner, &DravikProp::WheelType);
    constexpr double kFootIn = 0.0105;
    std::vector<PointValue> feet;
    // Each owned gable with a height gets two feet, 0.0105 in from its ends and centred in its
    // thickness. On the left they stand at y = -0.083 and 0.083. A gable that is not owned gets
    // neither feet nor a ladder.
    if (l.own && hl > 0)
        for (double y : {-kHalf + kFootIn, kHalf - kFootIn}) feet.push_back(MakePoint(-G / 2, y));
    if (r.own && hr > 0)
        for (double x : {o + kFootIn, o + F - kFootIn}) feet.push_back(MakePoint(x, yR - G / 2));
    std::vector<Q5Box> wheels;
    Q5AddWheelBoxes(&wheels, kind, feet);
    // The lift follows from whether wheel boxes were really produced, not from the wheel type
    // alone, so a body without wheels rests on the floor. Ladders and post share it and stay
    // level.
    const double lift = wheels.empty() ? 0 : DravikGetWheelZDiff(kind);
    std::vector<Obj3D> parts;
    if (l.own) Ladder(parts, -G, -kHalf, false, hl, lift);
    if (r.own) Ladder(parts, o, yR - G, true, hr, lift);
    // The post stands in the open square between the faces, as high as the lower gable.
    const double post = hl > 0 && hr > 0 ? std::fmin(hl, hr) : std::fmax(hl, hr);
    // Heights of 0.24 and 0.085 give a post of 0.085; if one height is zero the other is taken,
    // and with both zero there is no post. Ownership plays no part, so the post stands even when
    // neither gable is drawn.
    if (post > 0)
        parts.push_back(ClosedTube3D(0, -kHalf - kPost, -post - lift, kPost, kPost, post));
    Q5AppendBoxes3D(&parts, wheels, quality);
    // Primitives that could not be made are zero handles. They are removed before the list is
    // built, and when nothing is left the corner reports no body.
    std::erase(parts, Obj3D(0));
    if (parts.empty()) return 0;
    Obj3D body = NewPrimList3D(static_cast<int32_t>(parts.size()), parts.data());
    if (!body) return 0;
    const DravikColor* c = Frame(corner);
    if (quality >= kQ5FinishQuality)
        PutPrimState3D(body, "DravikMain", Q5FinishOfColour(c ? DravikGetColorName(c) : nullptr),
                       0);
    // All parts were made in the corner's own coordinates; position, height and rotation are
    // applied once, to the finished body.
    PlacePrim3D(body, corner->p.x, corner->p.y, Real(corner, &zp::z), corner->rot);
    return static_cast<intptr_t>(body);
}
intptr_t Get3D1(Snapper* corner, int32_t quality) { return Get3D(corner, quality, 0); }
intptr_t Get3D2(Snapper* corner, int32_t quality) { return Get3D(corner, quality, 1); }

SnapperClass* Define(int32_t second)
{
    // The second kind takes the first as its parent, so it inherits the slots and property values
    // it does not set itself. If the parent class cannot be found, nothing is defined and the
    // set-up function returns early.
    const char* parentName = second ? kNames[0] : "DravikTiskelUprightClass";
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, parentName));
    if (!parent) return nullptr;
    SnapperClass* klass = NewSnapperClass(kPkg, kNames[second], parent, nullptr, nullptr);
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    // A slot is a plain function pointer with no room for the kind, hence a pair of thin functions
    // for each of these four.
    SetStdSlot(klass, kStdReshape, second ? &Reshape2 : &Reshape1);
    SetStdSlot(klass, kStdAnimateShape, second ? &DragShape2 : &DragShape1);
    SetStdSlot(klass, kSlotAutoInsertRef, second ? &AutoInsertRef2 : &AutoInsertRef1);
    SetStdSlot(klass, kSlotGet3D, second ? &Get3D2 : &Get3D1);
    return klass;
}

void PutTemplates(SnapperClass* klass, int32_t second)
{
    // With no object and no gable records, the builders draw both gables in the index colour,
    // leave out the label and put the snaps at the middle of each face.
    const TiskelCornerShape t = TiskelCornerTemplateShape(second);
    PutClassGraphs(klass, TiskelCornerPlanGraph(t), TiskelCornerSecondGraph(t));
    PutClassSnaps(klass, TiskelCornerSnaps(nullptr, t), 0.9, TiskelCornerAttaches(nullptr, t));
}

}  // namespace

TiskelCornerShape TiskelCornerTemplateShape(int32_t second)
{
    return {nullptr, second ? 1 : 0, nullptr, nullptr, ""};
}

Graph* TiskelCornerOutline(double face, double post, rgb fill)
{
    Graph* g = NewGraph();
    // The points are offsets from the path's start at (0, face / 2). The slanted edge joins the
    // far ends of the two faces, and the step through (post, -face) leaves a square notch of post
    // by post between their near ends, where the 3D body has its post.
    Graph* path = AddGPath(g, 0, face / 2, 1, &gd::GPath);
    const double pts[][2] = {{post, 0},
                             {post + face, -face},
                             {post + face, -face - post},
                             {post, -face - post},
                             {post, -face},
                             {0, -face}};
    for (const auto& p : pts) GPathLineToXY(path, p[0], p[1]);
    EndGPath(path, 1);
    SetGraphFillColor(path, fill);
    return g;
}

Graph* TiskelCornerPlanGraph(const TiskelCornerShape& s)
{
    const rgb fill = s.obj ? DravikGetColorRgb(Frame(s.obj)) : GetIndexColor(kNoColour);
    Graph* g = NewGraph();
    AppendGables(g, s, PostOf(s.second), fill);
    // The first kind's label would only flicker while it is dragged.
    if (s.obj && (s.second || !IsAnimating(s.obj)))
        AddGText(g, 0.12, s.label ? s.label : "", 0, 0, 1, 1, 0, &gd::Text);
    return g;
}

Graph* TiskelCornerSecondGraph(const TiskelCornerShape& s)
{
    Graph* g = NewGraph();
    AppendGables(g, s, PostOf(s.second), GetIndexColor(kNoColour));
    return g;
}

Snap* TiskelCornerSnaps(Snap* list, const TiskelCornerShape& s)
{
    const Faces f = FacesOf(s);
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    struct Row {
        EnumSym name;
        double x, y, angle;
        EnumSym type, group;
        int32_t active;
        bool drawn;
        double dx, dy;
    };
    const bool k2 = s.second != 0;
    // With the class default distance of 0.0965, left sits at y = 0.003 and left2 at y = -0.003;
    // at 0.0935 the two would coincide. On the first kind's right face the same distances give x =
    // 0.139 and 0.133. The left2 and right2 snaps are active on the first kind alone.
    const Row rows[] = {
        {&zn::left, -G / 2, f.sl - kHalf, kPi, &DravikSnap::TiskelShelfSide, &zg::right, 1, true, 0,
         0},
        {&zn::right, f.o + f.sr, f.yS, 3 * kPi / 2, &DravikSnap::TiskelShelfSide, &zg::left, 1,
         true, kHalf + f.o, -(kHalf + f.o)},
        {&zn::left2, -G / 2, kHalf - f.sl, kPi, &DravikSnap::TiskelShelfFront, &zg::right,
         k2 ? 0 : 1, k2, 0, f.sl - kHalf},
        {&zn::right2, f.o + F - f.sr, f.yS, 3 * kPi / 2, &DravikSnap::TiskelShelfFront, &zg::left,
         k2 ? 0 : 1, k2, f.o + F - f.sr, f.yR},
        {&zn::top, 0, 0, 0, &zt::NilSnap, nullptr, 0, false, 0, 0},
    };
    // Between this call and the one with null, NewSnapXY places the existing snaps again instead
    // of adding new ones. The closing call must be reached, or the next list built would still be
    // tied to this one.
    if (list) BeginSnapReshape(list);
    Snap* first = nullptr;
    Snap* last = nullptr;
    for (const Row& r : rows) {
        last = NewSnapXY(kPkg, basic, last, r.x, r.y, r.angle, r.type, r.name);
        if (!last) continue;
        if (!first) first = last;
        if (r.group) PutSnapZGroup(last, r.group);
        PutSnapActive(last, r.active);
        if (r.drawn) PutSnapDrawPos(last, MakePoint(r.dx, r.dy));
    }
    if (list) BeginSnapReshape(nullptr);
    return list ? list : first;
}

Attach* TiskelCornerAttaches(Attach* list, const TiskelCornerShape& s)
{
    const Faces f = FacesOf(s);
    const double o = f.o, y = f.yS;
    namespace dz = DravikZname;
    namespace dg = DravikZgroup;
    namespace ds = DravikSnap;
    struct Row {
        EnumSym name;
        double x, y;
        bool angled;
        double angle;
        EnumSym type, group;
        bool carries;
    };
    // The angled flag is separate from the angle because 0 is a real direction, used by the
    // WSupportRD rows. Rows without it get no angle at all.
    const Row head[] = {
        {&zn::left, -G / 2, f.sl - kHalf, true, kPi, &ds::TiskelShelfSide, &dg::LR2D, false},
        {&zn::right, o + f.sr, y, true, 3 * kPi / 2, &ds::TiskelShelfSide, &dg::LR2D, false},
        {&zn::left2, -G / 2, kHalf - f.sl, true, kPi, &ds::TiskelShelfFront, &dg::LR2D, false},
        {&zn::right2, o + F - f.sr, y, true, 3 * kPi / 2, &ds::TiskelShelfFront, &dg::LR2D, false},
        {&dz::TopLeft, -G / 2, 0, true, 3 * kPi / 2, &ds::Topdeco, &dg::TopLeft, false},
        {&dz::TopRight, F / 2 + o, y, true, kPi, &ds::Topdeco, &dg::TopRight, false},
    };
    const Row supports1[] = {
        {&dz::WSupportLD, -G / 2, kHalf, true, kPi / 2, &ds::WireSupport, &dg::WSupportLD, false},
        {&dz::WSupportRD, o + F, y, true, 0, &ds::WireSupport, &dg::WSupportRD, false},
    };
    const Row middle[] = {
        {&zn::DrawUpLeft, -G / 2, -kHalf, false, 0, &zt::Draw, &zg::DrawUpLeft, true},
        {&zn::DrawDownLeft, -G / 2, kHalf, false, 0, &zt::Draw, &zg::DrawDownLeft, true},
        {&zn::DrawUpRight, o, y, false, 0, &zt::Draw, &zg::DrawUpRight, true},
        {&zn::DrawDownRight, o + F, y, false, 0, &zt::Draw, &zg::DrawDownRight, true},
        {&zn::downLeft, 0, 0, true, kPi / 2, nullptr, &zg::downLeft, false},
        {&zn::downRight, 0, 0, true, kPi / 2, nullptr, &zg::downRight, false},
    };
    // The second kind's lower support stands at its right face's end, as the first kind's does.
    const Row supports2[] = {
        {&dz::WSupportLU, 0, kHalf, true, kPi / 2, &ds::WireSupport, &dg::WSupportLU, false},
        {&dz::WSupportRD, o + F, y, true, 0, &ds::WireSupport, &dg::WSupportRD, false},
    };
    if (list) BeginAttachReshape(list);
    Attach* first = nullptr;
    Attach* last = nullptr;
    auto add = [&](const Row* rows, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const Row& r = rows[i];
            last = AttachPointXY(last, r.name, r.x, r.y, r.type);
            if (!last) continue;
            if (!first) first = last;
            // Angles and the carry mark are set when the template list is first built; a reshape
            // updates position, type and group and leaves these two as they are.
            if (r.angled && !list) AttachAngleXY(last, r.x, r.y, r.angle, nullptr);
            if (r.group) PutAttachZGroup(last, r.group);
            if (r.carries && !list) PutAttachCarry(last);
        }
    };
    // Both kinds have fourteen attaches but in a different order: the first kind's supports come
    // before the middle rows, the second's after them. Each kind must keep its own order, since a
    // reshape pairs rows with the existing list by position.
    add(head, std::size(head));
    if (!s.second) add(supports1, std::size(supports1));
    add(middle, std::size(middle));
    if (s.second) add(supports2, std::size(supports2));
    if (list) EndAttachReshape();
    return list ? list : first;
}

int32_t IsTiskelUprightCorner1(const Snapper* obj)
{
    ClassRecord* klass = obj ? GetClass(kPkg, kNames[0]) : nullptr;
    // The test follows inheritance, so a second-kind corner answers 1 here too. Code that tells
    // the kinds apart has to ask for the second one first.
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t IsTiskelUprightCorner2(const Snapper* obj)
{
    ClassRecord* klass = obj ? GetClass(kPkg, kNames[1]) : nullptr;
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

void InitTiskelUprightCorner1Class()
{
    SnapperClass* klass = Define(0);
    if (!klass) return;
    SetStdSlot(klass, kStdToolboxShape, &CopyGraphScaled2);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kSlotRemoveRef, &RemoveShelvesRef);
    SetStdSlot(klass, kSlotAlignText, &AlignText1);
    SetStdSlot(klass, kSlotSnapped, &Snapped);
    SetStdSlot(klass, kSlotMirrorConnectRefs, &ReshapeRefAndNeighbours);
    PutTemplates(klass, 0);
    const struct {
        EnumSym symbol;
        double value;
    } reals[] = {{&zcs::width, F},
                 {&zcs::depth, F},
                 {&zcs::height, 0.085},
                 {&zcs::UpThick, kHalf},
                 {&zcs::DownThick, kHalf},
                 {&DravikProp::LeftHeight, 0.085},
                 {&DravikProp::RightHeight, 0.085},
                 {&DravikProp::SnapDistL, 0.0965},
                 {&DravikProp::SnapDistR, 0.0965}};
    for (const auto& r : reals) PutRealProp(klass, r.symbol, r.value);
    // WheelType is a kind number rather than a flag, but it also starts at 1 and so shares the
    // loop.
    for (EnumSym flag : {&DravikProp::CommonGableL, &DravikProp::CommonGableR,
                         &DravikProp::IsCorner, &DravikProp::WheelType})
        PutProp(klass, flag, 1);
    DravikColor* chrome = DravikNewStdColor("Chrome");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(chrome));
    // This function made the colour and also frees it, once it has been put on the class.
    DravikDeleteColor(&chrome);
}

void InitTiskelUprightCorner2Class()
{
    SnapperClass* klass = Define(1);
    // Reshape, drag shape, reference insertion and 3D were already set by Define with the second
    // kind's versions; just the label alignment differs beyond that.
    if (!klass) return;
    SetStdSlot(klass, kSlotAlignText, &DravikQ5CenterTextInBoundBox);
    PutTemplates(klass, 1);
}
