// The wood TV shelf of the series.
#include "dravik/q5/acc/woodtvshelf.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/divider.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/wireshelf.h"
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
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Draws, places and lists a television shelf: a pointed board on a column with a foot plate, held
// at the front of a carrier through its center snap. DoSnap lets it onto a carrier only if
// ETVShelfFits accepts the height and width. Once it is connected, Carrier leads the other methods
// to the object whose sizes and position they need. Connecting to or leaving a wire shelf also
// tells that shelf's section to update. The builders take plain sizes and a colour, so the class
// defaults, the toolbox and placed objects share them; in them z runs down from the board's top.
ZR_SOURCE_NAME("dravik/q5/acc/woodtvshelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "ETVShelf";
constexpr double kPi = 3.141592653589793;
// Slack for comparing sums of decimals such as 0.618 + 0.032, which binary floating point does not
// hold exactly.
constexpr double kSame = 1e-10;
// The plate under the column stands this far below the board's top: 0.366 - 0.042.
constexpr double kFoot = 0.324;

Q5KeyCheck gKey {"dravik/q5/acc/woodtvshelf", 200, 0};

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikHorizontalAcc", slot);
}
// Gives null for a null object, for one without a center snap and for one whose center snap is not
// connected, so callers need a single test.
Snapper* Carrier(const Snapper* obj)
{
    return obj && FindSnap(obj, &zn::center) ? GetSnapNameConnect(obj, &zn::center) : nullptr;
}
// Asks the object's own slot at the point (0, 0); an object without that slot counts as 0.
double StandOn(Snapper* obj)
{
    auto fn = ObjSlot<double (*)(Snapper*, PointValue)>(obj, kStdStandOn3Dz);
    return fn ? fn(obj, MakePoint(0, 0)) : 0;
}

// Goes through the slot, not straight to DravikQ5SetETVShelfColor, so that a class with another
// function there gets its own colour rule.
void ApplyColour(Snapper* obj)
{
    if (auto fn = ObjSlot<void (*)(Snapper*)>(obj, kSlotInitFromToolbox)) fn(obj);
}

// A filled path at the origin traced through the model points (the first a move).
Graph* Traced(Graph* parent, std::initializer_list<DravikPoint3> pts, const rgb* fill)
{
    // The path is placed at the projected origin and its points are given relative to that, hence
    // the subtraction for each point below.
    const PointValue at = DravikQ5Project(0, 0, 0);
    Graph* path = AddGPath(parent, at.x, at.y, 1, &gd::None);
    // With no fill colour the path stays a bare outline, as the drag shape needs.
    if (fill) SetGraphFillColor(path, *fill);
    bool first = true;
    for (const DravikPoint3& p : pts) {
        const PointValue q = DravikQ5Project(p.x, p.y, p.z);
        if (first)
            GPathMoveToXY(path, q.x - at.x, q.y - at.y);
        else
            GPathLineToXY(path, q.x - at.x, q.y - at.y);
        first = false;
    }
    EndGPath(path, 1);
    return path;
}

Graph* Pentagon(Graph* parent, double w, double d, double z, const rgb* fill)
{
    return Traced(parent,
                  {{0, 0, z},
                   {-w / 2, 0, z},
                   {-w / 2, d / 2, z},
                   {0, d, z},
                   {w / 2, d / 2, z},
                   {w / 2, 0, z}},
                  fill);
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DravikQ5ColourRgb(obj, &DravikProp::FrameColor);
    // The body is built twice so that each of the object's two graphs is one of its own.
    Graph* second = BuildETVShelfGraph(nullptr, w, d, h, colour);
    PutObjGraphs(obj, BuildETVShelfGraph(nullptr, w, d, h, colour), second);
    MakeETVShelfSnaps(GetObjSnaps(obj));
    InvalidateBoundBox(obj);
}

void Enter(Snapper* obj, PointValue p)
{
    // The colour is settled before the base class and the reshape, since the drawing reads
    // FrameColor.
    ApplyColour(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (!IsExactlyWireShelf(other)) return;
    // The plan is shifted by the carrier's depth, so it is built anew when a wire shelf becomes
    // the carrier. Other carriers get only the base class's handling.
    DravikQ5PutExtra2d(obj, BuildETVShelfPlan(obj));
    UpdateCarrierSection(other);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // Works on the object passed in and not on Carrier, which depends on a connection being there.
    if (IsExactlyWireShelf(other)) UpdateCarrierSection(other);
}

void Loaded(Snapper* obj)
{
    // The plan drawing is made again on loading, before the base class's own step.
    DravikQ5PutExtra2d(obj, BuildETVShelfPlan(obj));
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* carrier = placement && placement->attach ? placement->attach->obj : nullptr;
    // Past this test, placement and its attach are known to be non-null, which the fallback to
    // SnapToAttach below relies on.
    if (!carrier || !ETVShelfFits(carrier, Real(obj, &zcs::width))) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement)
                  : SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                                 placement->point);
}

Graph* ToolboxShape(Snapper* obj)
{
    // The colour is applied first because the body is drawn with it. The graph is a fresh one, so
    // nothing of the object's own is handed out.
    ApplyColour(obj);
    return BuildETVShelfBody(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                             Real(obj, &zcs::height),
                             DravikQ5ColourRgb(obj, &DravikProp::FrameColor));
}

Graph* DragShape(Snapper* obj)
{
    return BuildETVShelfDragOutline(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                    Real(obj, &zcs::height));
}

// Without a carrier the neutral zero: nothing to stand on.
double StandOn3Dz(Snapper* obj, PointValue p)
{
    Snapper* carrier = Carrier(obj);
    auto fn = ObjSlot<double (*)(Snapper*, PointValue)>(carrier, kStdStandOn3Dz);
    // The value lies 0.0105 under the carrier's: a carrier at -0.366 gives -0.3765.
    return carrier && fn ? fn(carrier, p) - 0.0105 : 0;
}

// Without a carrier the outputs stay as they are.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* carrier = Carrier(obj);
    // The carrier and the three outputs must all be there, or nothing is written.
    if (!carrier || !x || !y || !z) return;
    // The carrier's own function fills the position first; then x is replaced, y is moved on and z
    // stays as filled. For a carrier 0.65 wide and 0.383 deep, x becomes 0.325 + 0.008 = 0.333 and
    // y grows by 0.1915. As y is added to, callers should pass in a set value.
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, FindAttach(carrier, &DravikZname::ETVShelf), x, y, z);
    *x = Real(carrier, &zcs::width) / 2 + 0.008;
    *y += Real(carrier, &zcs::depth) / 2;
}

int32_t ToolboxSelectActive(Snapper* obj, void*)
{
    // The name tested below is read after this, so the answer follows the colour the toolbox
    // gives. Two finishes are offered; a missing name counts as not offered.
    ApplyColour(obj);
    const char* name = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    return name && (!std::strcmp(name, "BeechFoil") || !std::strcmp(name, "Birch")) ? 1 : 0;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    char key[200];
    // Only the colour varies in the key; the sizes play no part in finding the article.
    DravikQ5AccKey(&gKey, key, "Q5 ETVShelf%s",
                   DravikKeyWord(DravikQ5ColourName(obj, &DravikProp::FrameColor)));
    DravikQ5AccArticle(obj, owner, key, list);
}

// The board as its pointed outline cut from a plate, the column and the foot plate in chrome, in
// front of the middle of the carrier's body.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Snapper* carrier = Carrier(obj);
    // The column is kFoot - h tall, so a board as thick as kFoot would leave none. A depth above
    // 0.1 keeps the foot plate, which starts at d - 0.071, in front of the carrier.
    if (!carrier || !(w > 0) || !(d > 0.1) || !(h > 0) || h >= kFoot) return 0;
    double rot = 0;
    const Point3Value o = DravikQ5HungOrigin(carrier, &rot);
    // x is the middle of the carrier's width and y its front edge, from which the board reaches
    // forward.
    const double x = Real(carrier, &zcs::width) / 2, y = Real(carrier, &zcs::depth);
    Q5Part3D board {{}, nullptr};
    const char* finish = DravikQ5ColourName(obj, &DravikProp::FrameColor);
    board.finish = finish ? finish : "BeechFoil";
    // On a carrier 0.65 wide and 0.383 deep, the board spans x 0.016 to 0.634 and its point is at
    // (0.325, 0.883).
    board.prisms.push_back({{{x - w / 2, y},
                             {x + w / 2, y},
                             {x + w / 2, y + d / 2},
                             {x, y + d},
                             {x - w / 2, y + d / 2}},
                            0,
                            h});
    // Column and plate share a centre 0.021 behind the point: 0.041 - 0.02 and 0.071 - 0.05 both
    // give 0.021. With h 0.021 the column is 0.303 tall. If one offset changes, the other has to
    // follow, here and in BuildETVShelfBody.
    const std::vector<Q5Block3D> metal {
        DravikQ5AxisBlock(x - 0.02, y + d - 0.041, h, 0.04, 0.04, kFoot - h),
        DravikQ5AxisBlock(x - 0.05, y + d - 0.071, kFoot, 0.1, 0.1, 0.01)};
    return DravikQ5Body3D({board, {metal, "Chrome"}}, o, rot);
}

}  // namespace

int32_t ETVShelfFits(Snapper* carrier, double width)
{
    if (!carrier) return 0;
    // The carrier's stand-on value is negated, which turns it into a positive height for the
    // limits below.
    const double t = -StandOn(carrier);
    // Heights from 0.366 to 0.549 fit, both ends included thanks to kSame. The width has to match
    // exactly: a shelf of 0.618 takes only a carrier of 0.65.
    return t - 0.366 > -kSame && t - 0.549 < kSame &&
                   std::fabs(Real(carrier, &zcs::width) - (width + 0.032)) < kSame
               ? 1
               : 0;
}

Graph* BuildETVShelfBody(double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    Graph* front = AddSubGraphScaled(g, 0, 0.021, 0, 1, &DravikGid::InFront);
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    // Parts are added from the foot plate up, then the column, then the board, so that the board
    // comes last. The front face is moved forward by the plate's depth of 0.1.
    DravikQ5AddProjectedBar(front, {kQ5Top, -0.05, d - 0.071, kFoot, 0.1, 0.1},
                            {kQ5Front, -0.05, d - 0.071 + 0.1, kFoot, 0.1, 0.01},
                            {kQ5Side, -0.05, d - 0.071, kFoot, 0.01, 0.1}, &chrome);
    // With h 0.021 this gives 0.303, the same as kFoot - h in the other builders.
    const double column = 0.366 - h - 0.042;
    DravikQ5AddProjectedBar(front, {kQ5Top, -0.02, d - 0.041, h, 0.04, 0.04},
                            {kQ5Front, -0.02, d - 0.041 + 0.04, h, 0.04, column},
                            {kQ5Side, -0.02, d - 0.041, h, column, 0.04}, &chrome);
    Pentagon(front, w, d, 0, &colour);
    // The board gets three edge faces: the left side and the two slanting front ones. The right
    // side and the back are not drawn.
    Traced(front, {{-w / 2, 0, 0}, {-w / 2, 0, h}, {-w / 2, d / 2, h}, {-w / 2, d / 2, 0}},
           &colour);
    Traced(front, {{-w / 2, d / 2, 0}, {-w / 2, d / 2, h}, {0, d, h}, {0, d, 0}}, &colour);
    Traced(front, {{0, d, 0}, {0, d, h}, {w / 2, d / 2, h}, {w / 2, d / 2, 0}}, &colour);
    return g;
}

// The first argument is not used.
Graph* BuildETVShelfGraph(void*, double w, double d, double h, rgb colour)
{
    Graph* g = NewGraph();
    AppendGraph(g, BuildETVShelfBody(w, d, h, colour));
    return g;
}

Graph* BuildETVShelfDragOutline(double w, double d, double h)
{
    Graph* g = NewGraph();
    // The drag shape lies 0.021 further down than the body: for h 0.021 the two faces are at 0.042
    // and 0.021.
    Pentagon(g, w, d, h + 0.021, nullptr);
    Pentagon(g, w, d, 0.021, nullptr);
    const PointValue at = DravikQ5Project(0, d - 0.021, h + 0.021);
    Graph* column = AddGPath(g, at.x, at.y, 0, &gd::None);
    const double low = kFoot - h;
    const PointValue a = DravikQ5Project(-0.02, 0, 0);
    GPathMoveToXY(column, a.x, a.y);
    // An open path down one side of the column, across and up the other. It is left open at the
    // top, where the board's lower face is.
    for (const DravikPoint3& p : {DravikPoint3 {-0.02, 0, low}, {0.02, 0, low}, {0.02, 0, 0}}) {
        const PointValue q = DravikQ5Project(p.x, p.y, p.z);
        GPathLineToXY(column, q.x, q.y);
    }
    EndGPath(column, 0);
    return g;
}

Graph* BuildETVShelfPlan(Snapper* shelf)
{
    const double w = Real(shelf, &zcs::width), d = Real(shelf, &zcs::depth);
    Snapper* carrier = Carrier(shelf);
    // Without a carrier, 0.383 stands in for its depth, so that a plan can still be drawn.
    const double c = carrier ? Real(carrier, &zcs::depth) : 0.383;
    Graph* g = NewGraph();
    Graph* group = AddSubGraphScaled(g, 0, c, 0, 1, &gd::None);
    // The path's own origin is at the left end of the curve, d / 4 in front of the carrier. The
    // straight sides go back from there and the half ellipse goes forward by 3 * d / 4. With d 0.5
    // that is 0.125 of side and 0.375 of curve, together the full depth.
    Graph* path = AddGPath(group, -w / 2, d / 4, 1, &gd::GPath);
    SetGraphFillColor(path, DravikQ5ColourRgb(shelf, &DravikProp::FrameColor));
    GPathMoveToXY(path, 0, -d / 4);
    GPathLineToXY(path, 0, 0);
    ResetGPathAttr();
    PutGPathAttrStartDir(kPi);
    PutGPathAttrEndDir(0);
    AddGPathEllipse(path, -w / 2, -3 * d / 4, 0.05);
    GPathLineToXY(path, w, -d / 4);
    EndGPath(path, 1);
    return g;
}

Snap* MakeETVShelfSnaps(Snap* list)
{
    // Has to be declared before DravikQ5Project is called for the snap's position; it lasts until
    // the return.
    Q5RestingProjection rest;
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnap(kPkg, klass, nullptr, DravikQ5Project(0, 0, 0), 3 * kPi / 2,
                      &DravikSnap::ETVShelf, &zn::center);
    PutSnapZGroup(s, &DravikZgroup::horizontal);
    PutSnapShowSymbol(s, 1);
    return list ? list : s;
}

// Finds the section by way of what the carrier's left snap is connected to, and calls that
// section's state-change slot. If no section is found, nothing happens.
void UpdateCarrierSection(Snapper* carrier)
{
    Snapper* left =
        carrier && FindSnap(carrier, &zn::left) ? GetSnapNameConnect(carrier, &zn::left) : nullptr;
    if (Snapper* section = DravikGetRef0(left)) CallObjSlot(section, kStdUpdateStateChange);
}

SnapperClass* SelectETVShelf(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 4, a, b);
}

void InitETVShelfClass()
{
    SnapperClass* klass = DravikQ5DefineAcc(kName, "DravikMain", "DravikHorizontalAcc");
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &DragShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    // The stacking rule is the divider's, so a change there reaches this shelf as well.
    SetStdSlot(klass, kSlotUpdateStackLayer2, &DividerStackLayer2);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    // This is the slot ApplyColour calls; without it the shelf would keep whatever FrameColor it
    // already has.
    SetStdSlot(klass, kSlotInitFromToolbox, &DravikQ5SetETVShelfColor);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    // The width of 0.618 is what makes the shelf fit a carrier of 0.65 in ETVShelfFits.
    PutRealProp(klass, &zcs::width, 0.618);
    PutRealProp(klass, &zcs::depth, 0.5);
    PutRealProp(klass, &zcs::height, 0.021);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5ShelfAcc");
    const rgb birch = DravikGetStdColorRgb("Birch");
    // The sizes repeat the three properties set above as plain numbers, so a change to one has to
    // be made in both places.
    PutClassGraphs(klass, BuildETVShelfGraph(nullptr, 0.618, 0.5, 0.021, birch),
                   BuildETVShelfGraph(nullptr, 0.618, 0.5, 0.021, birch));
    // The last argument is null: the class is given no attaches, and Reshape accordingly renews
    // only graphs and snaps.
    PutClassSnaps(klass, MakeETVShelfSnaps(nullptr), 0.9, nullptr);
}
