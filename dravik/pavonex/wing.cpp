// The wing: five boards on chrome rods that stand on round feet and bend into the depth at the
// top, 1 or 2 m wide. In the plan it stretches by its side handles and snaps to a wall while it
// is dragged; its label creates its elevation, which draws the rods and carries the boards as
// objects of their own.
#include <cmath>
#include <cstring>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/shelf.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/accshared.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"

// Defines two linked drawing classes, a product seen in plan and its elevation, with helpers whose
// Pvn names other products can share. The plan object holds the width; the elevation looks its
// product up and reads the width from there each time it is reshaped. Dropping the plan object
// inserts a label if none hangs on it, and the elevation's first drop fills it with five board
// objects. Parts, layers and moves then run from the product through the view to those boards. The
// graph, snap and attach builders serve twice: with null for the class's default look, and with a
// live object or its existing list to reshape it.
ZR_SOURCE_NAME("dravik/pavonex/wing");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
constexpr double kDepth = 0.28, kTop = 1.998, kPitch = 0.345, kBend = 0.336, kFoot = -0.235;

// These three look up a method of a named ancestor class. An override uses them to run the
// inherited behaviour, and the result is tested for null before it is called.
template <class Fn> Fn Rect(int32_t slot) { return ClassSlot<Fn>("ZR", "RectCenterClass", slot); }
template <class Fn> Fn Mirror(int32_t slot) { return ClassSlot<Fn>("ZR", "MirrorRefClass", slot); }
template <class Fn> Fn Base(int32_t slot) { return ClassSlot<Fn>("ZR", "BasicRef", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

const DravikColor* Colour(const Snapper* obj, EnumSym symbol)
{
    return obj ? reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol)) : nullptr;
}

// Without an object the width is 1.0, not the 0 that Real gives, so the class graphs and an
// elevation that has no product still get a drawable size.
double WidthOf(const Snapper* wing) { return wing ? Real(wing, &zcs::width) : 1.0; }

// A rod's profile in the elevation: from the foot up, bent into the depth, to the top.
void AddRod(Graph* g, double x)
{
    const PointValue at = DravikProjectPoint(0, 0, 0);
    Graph* path = AddGPath(g, at.x, at.y, 0, &gd::None);
    SetGraphLineType(path, 3);
    const PointValue p0 = DravikProjectPoint(x, 0, kFoot);
    GPathMoveToXY(path, p0.x, p0.y);
    // The rod is straight up to 1.449, slants back by kBend until 1.968, and ends in a short
    // upright piece up to 1.998. Each corner is projected by itself, so the slant is right in the
    // oblique view too.
    for (const DravikPoint3 p : {DravikPoint3 {x, 0, 1.449}, DravikPoint3 {x, kBend, kTop - 0.03},
                                 DravikPoint3 {x, kBend, kTop}}) {
        const PointValue q = DravikProjectPoint(p.x, p.y, p.z);
        GPathLineToXY(path, q.x, q.y);
    }
    EndGPath(path, 0);
}

// The three faces of a board-like box at (x, y, z): its top w x d, its edge w x t, its end t x d.
Graph* AddSlab(Graph* g, double x, double z, double w, double d, double t, const rgb* fill)
{
    Graph* sub = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    // Each face is a flat w x d rectangle placed at depth y and turned by a or b: the top lies
    // unturned, the edge is turned up at the front depth d, and the end is turned about the other
    // axis. Without a fill the same three faces are drawn as outlines only.
    struct Face {
        double y, a, b, w, d;
    } const faces[] = {{0, 0, 0, w, d}, {d, kPi / 2, 0, w, t}, {0, 0, -kPi / 2, t, d}};
    for (const Face& f : faces)
        if (fill)
            DravikAddTurnedFace(sub, x, f.y, z, f.a, f.b, 0, f.w, f.d, *fill, 4, kDravikNoOutline);
        else
            DravikAddTurnedOutline(sub, x, f.y, z, f.a, f.b, 0, f.w, f.d, 4);
    return sub;
}

// ---- The plan ----

Graph* WingGraph(Snapper* wing)
{
    // A null wing is allowed and gives the class's default look: 1 m wide and without text.
    const double w = WidthOf(wing);
    const rgb frame = DravikGetColorRgb(Colour(wing, &DravikProp::FrameColor));
    Graph* g = NewGraph();
    SetGraphFillColorIndex(AddGRect(g, 0, 0, w, kDepth, &gd::None), 27);
    for (double x : PvnWingRods(w)) {
        // The rod strip runs to 0.305, so it shows 0.025 in front of the 0.28 deep board. The
        // foot's circle touches the board's rear edge at y 0 and reaches back to -0.05, the line
        // on which WingSnaps puts the snap center.
        SetGraphFillColor(AddGRect(g, x - 0.003, 0, 0.006, 0.305, &gd::None), frame);
        SetGraphFillColor(AddGCircle(g, x, -0.025, 0.025, &gd::None), frame);
    }
    const char* text = wing ? PvnProductRefText(wing) : "";
    if (*text) {
        // The measured box centres the text on the width. The text graph is added but made
        // invisible.
        const RectValue box = PvnTextRect(text, 0.15);
        SetGraphVisible(AddGRText(g, 0, 0.15, text, w / 2 - box.width / 2.0,
                                  0.14 + box.height / 2.0, 1, 0, 0, &gd::Text),
                        0);
    }
    return g;
}

Graph* WingGraph2(Snapper* wing)
{
    // The second graph is the bare board rectangle, without rods, feet or text.
    Graph* g = NewGraph();
    AddGRect(g, 0, 0, WidthOf(wing), kDepth, &gd::None);
    return g;
}

Snap* WingSnaps(Snap* list, Snapper* wing)
{
    // With a list the calls below reshape its snaps, without one they make new ones. Both cases
    // run through the same calls in the same order, each snap chained to the one before, so a snap
    // added here has to be added for both.
    const double w = WidthOf(wing);
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "WidthDepthStretchClass"));
    Snap* center =
        NewSnapXY(kPkg, klass, nullptr, w / 2, -0.05, 3 * kPi / 2, &zt::WallUpLine, &zn::center);
    // Off at rest: a drag switches it on while nothing stands on the snap up.
    if (!list) {
        // Done at creation only: a reshape in the middle of a drag must not switch off the snap
        // that PvnWallSnapWhileDragged has just switched on.
        AddSnapType1(center, &zt::WallDownLine);
        PutSnapActive(center, 0);
    }
    // The snap up lies on the board's rear edge, 0.05 in front of center, which lies behind the
    // feet. The side snaps sit at half the depth and serve as the handles for the width.
    Snap* up = NewSnapXY(kPkg, klass, center, w / 2, 0, 3 * kPi / 2, &zt::NilSnap, &zn::up);
    Snap* left = NewSnapXY(kPkg, klass, up, 0, kDepth / 2, kPi, &zt::NilSnap, &zn::left);
    NewSnapXY(kPkg, klass, left, w, kDepth / 2, 0, &zt::NilSnap, &zn::right);
    return list ? list : center;
}

}  // namespace

Attach* PvnProductAttaches(Attach* list, double w, double d)
{
    // As with the snaps, a given list is reshaped and a null one is built new. The angle belongs
    // to the creation alone. The attach center, at the middle of the front edge, is the one
    // PvnProductDrop tests for a label.
    if (list) BeginAttachReshape(list);
    Attach* center = AttachPointXY(nullptr, &zn::center, w / 2, d, &PvnSym::PvnRef);
    if (!list) AttachAngleXY(center, w / 2, d, 3 * kPi / 2, nullptr);
    Attach* draw = AttachPointXY(center, &zn::DrawCenter, w / 2, d / 2, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    AppendAttachList(draw, MakeCornerDrawAttaches(0, 0, w, d), list);
    if (list) EndAttachReshape();
    return list ? list : center;
}

std::vector<double> PvnWingRods(double w)
{
    // The outer rods stand 0.2 in from each end. The middle one needs a width of exactly 2.0: 2.0
    // gives 0.2, 1.8 and 1.0, while 1.99 gives just the two outer ones.
    std::vector<double> rods {0.2, w - 0.2};
    if (w == 2.0) rods.push_back(w / 2);
    return rods;
}

void PvnWingKey(const Snapper* wing, char* key, int32_t size)
{
    // The key is built from the width in centimetres and the colour's name: a 1 m wing with the
    // colour ALU gives "Pvn WingW100ALU". Rounding keeps a width stored a hair under 2 m from
    // becoming 199. Without a colour the key ends after the number.
    const char* colour = DravikGetColorName(Colour(wing, &DravikProp::FrameColor));
    mSafeSPrintfN(key, size, "Pvn WingW%d%s", RoundToInt(WidthOf(wing) * 100),
                  colour ? colour : "");
}

void PvnAddElevationParts(Snapper* product, ItemList* list)
{
    Snapper* view = PvnGetProductRef(product);
    if (!view || !IsFullyAlive(view)) return;
    // This call and the mend below enclose the walk over the view's connections. A return added
    // between them would leave the reference broken.
    CallObjSlot(view, kSlotBreakRefObj);
    // Objects whose class has no such slot are passed over. The product, not the view, is handed
    // on as the owner of the parts.
    ForEachConnected(view, 0, [&](Snapper* member) {
        if (auto parts = ObjSlot<void (*)(Snapper*, Snapper*, ItemList*)>(member, kSlotGetRefParts))
            parts(member, product, list);
    });
    CallObjSlot(view, kSlotMendRefObj);
}

void PvnWallSnapWhileDragged(Snapper* product)
{
    // The snap center is active just while up reports state 1; if up is not found, center is
    // switched off.
    Snap* up = FindSnap(product, &zn::up);
    PutActivateAndShowSnap(product, &zn::center, up && GetSnapState(up) == 1 ? 1 : 0);
}

void PvnProductDrop(Snapper* product, PointValue p)
{
    // The inherited drop runs first, so the product is tested for being alive afterwards. The test
    // for a connected label keeps later drops from adding a second one.
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(product, p);
    if (IsFullyAlive(product) && !GetAttachNameConnect(product, &zn::center))
        PvnInsertRefLabel(product);
}

namespace {

void Reshape(Snapper* wing)
{
    // The graphs, snaps and attaches all take the width from the wing, so a change of width has to
    // be stored before this runs. The bounding box is invalidated last, once the new shape is in
    // place.
    PutObjGraphs(wing, WingGraph(wing), WingGraph2(wing));
    WingSnaps(wing->snap, wing);
    PvnProductAttaches(wing->attach, WidthOf(wing), kDepth);
    InvalidateBoundBox(wing);
}

Graph* ToolboxShape(Snapper* wing) { return PutGraphScale(MakeWingPicture(WidthOf(wing)), 1.5); }

intptr_t Enter(Snapper* wing, PointValue p)
{
    // The frame colour is set before the inherited enter runs.
    DravikSetChromeFrame(wing);
    auto parent = Rect<intptr_t (*)(Snapper*, PointValue)>(kStdEnter);
    return parent ? parent(wing, p) : 0;
}

intptr_t UpdateStateChange(Snapper* wing)
{
    // The parent's result is dropped; the 3D body is rebuilt after the parent has dealt with the
    // change.
    if (auto parent = Rect<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(wing);
    DravikQ5RebuildInPlace(wing);
    return 0;
}

intptr_t Stretchable(Snapper* wing, Snap* snap)
{
    // Two cases forbid stretching: a frame colour named exactly "ALU", and an elevation with
    // something connected to its line shelf1. Otherwise the parent decides, and without a parent
    // method stretching is allowed.
    const char* frame = DravikGetColorName(Colour(wing, &DravikProp::FrameColor));
    if (frame && std::strcmp(frame, "ALU") == 0) return 0;
    Snapper* view = PvnGetProductRef(wing);
    if (view && GetAttachNameConnect(view, &PvnSym::shelf1)) return 0;
    auto parent = Rect<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(wing, snap) : 1;
}

void MoveNeighbors(Snapper* wing, PointValue d, double angle, EnumSym group)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue, double, EnumSym)>(kStdMoveNeighbors))
        parent(wing, d, angle, group);
    // The attach center lies at half the width, so what hangs on it goes half the way: from 1 m to
    // 2 m the attach goes from 0.5 to 1.0. The elevation then gets the full d and passes it to its
    // own neighbours.
    MoveAttachConnected(wing, &zn::center, MakePoint(d.x / 2, d.y / 2), angle);
    Snapper* view = PvnGetProductRef(wing);
    if (auto move =
            ObjSlot<void (*)(Snapper*, PointValue, double, EnumSym)>(view, kStdMoveNeighbors))
        move(view, d, angle, group);
}

void AnimateWidth(Snapper* wing, PointValue p, double width)
{
    // The width is stored before the reshape because Reshape reads it back from the property.
    AnimatePos(wing, p);
    PutRealProp(wing, &zcs::width, width);
    ReshapeObj(wing);
}

void WingBeginAnimation(Snapper* wing, PointValue offset)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(wing, offset);
    // The inherited begin runs first, then the wall snap is set according to whether up is free at
    // that moment.
    PvnWallSnapWhileDragged(wing);
}

void WingEndAnimation(Snapper* wing, PointValue moved, double turned)
{
    if (auto parent = Rect<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(wing, moved, turned);
    // The wall snap goes back to its resting state whatever the drag did, and a living elevation
    // is told to update itself.
    PutActivateAndShowSnap(wing, &zn::center, 0);
    if (Snapper* view = PvnGetProductRef(wing))
        if (IsFullyAlive(view)) CallObjSlot(view, kStdUpdateStateChange);
}

void GetParts(Snapper* wing, ItemList* list)
{
    char key[200];
    PvnWingKey(wing, key, sizeof key);
    // The wing's own article comes first, then those of the objects on its elevation.
    DravikLookupItemArticle(wing, key, 1.0, list);
    PvnAddElevationParts(wing, list);
}

void ShowInfo(Snapper* wing)
{
    // A missing colour is shown as Chrome. Both sizes are shown in whole centimetres, so a depth
    // of 0.28 reads 28.
    const char* colour = DravikGetColorName(Colour(wing, &DravikProp::FrameColor));
    char text[100];
    mSafeSPrintf(text, "%s %s\n%s %d %s %d", GetRs(kPkg, "Wing"),
                 GetRs(kPkg, colour ? colour : "Chrome"), GetRs(kPkg, "Width"),
                 RoundToInt(WidthOf(wing) * 100), GetRs(kPkg, "Depth"),
                 RoundToInt(Real(wing, &zcs::depth) * 100));
    PutStatusText(text);
}

double StandOn(Snapper*, PointValue) { return -2.0; }

// ---- The elevation ----

void RefText(const Snapper* view, char (&text)[10])
{
    // The label is the resource text followed by the view's rid, or 0 without a view. The
    // reference to an array of ten ties callers to that size, the closing zero included.
    mSafeSPrintf(text, "%s%d", GetRs(kPkg, "PvnRefText"),
                 view ? static_cast<int>(GetPropOrNil(view, &zp::rid)) : 0);
}

Graph* ViewGraph(double w, const char* text)
{
    Graph* g = NewGraph();
    AddRod(g, 0.2);
    AddRod(g, w - 0.2);
    // The middle rod is drawn from 1.5 upwards, whereas PvnWingRods wants exactly 2.0; at the end
    // widths of 1 and 2 m both give the same rods.
    if (w >= 1.5) AddRod(g, w / 2);
    // The sum comes to w / 2, midway between the outer rods, and the text stands a third of a
    // pitch above their top, at 1.998 + 0.115 = 2.113.
    AppendGraph(g, DravikMakeRefTextGraph(text, 0.2 + (w - 2 * 0.2) / 2, kBend, kTop + kPitch / 3));
    return g;
}

Graph* ViewGraph2(double w)
{
    Graph* g = NewGraph();
    // The second graph outlines two boxes: the body over the full width and depth up to kTop, and
    // at the bent top a plate between the outer rods, w - 0.4 wide, 0.15 high and without depth.
    Graph* body = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedOutline(body, 0, 0, 0, 0, 0, 0, w, kDepth, 4);
    DravikAddTurnedOutline(body, 0, kDepth, 0, kPi / 2, 0, 0, w, kTop, 4);
    DravikAddTurnedOutline(body, 0, 0, 0, 0, -kPi / 2, 0, kTop, kDepth, 4);
    Graph* plate = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedOutline(plate, 0.2, kBend, kTop, 0, 0, 0, w - 0.4, 0, 4);
    DravikAddTurnedOutline(plate, 0.2, kBend, kTop, kPi / 2, 0, 0, w - 0.4, 0.15, 4);
    DravikAddTurnedOutline(plate, 0.2, kBend, kTop, 0, -kPi / 2, 0, 0.15, 0, 4);
    return g;
}

}  // namespace

Snap* PvnViewSideSnaps(Snap* list, PointValue left, PointValue right)
{
    if (list) BeginSnapReshape(list);
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    // Snaps and attaches are typed crosswise: the left snap is a Pvn25dL, and so is the right
    // attach in PvnViewSideAttaches. One elevation's left side thus fits another's right side, and
    // views line up in a row.
    Snap* first = NewSnapXY(kPkg, basic, nullptr, left.x, left.y, kPi, &PvnSym::Pvn25dL, &zn::left);
    PutSnapShowSymbol(first, 1);
    PutSnapShowSymbol(
        NewSnapXY(kPkg, basic, first, right.x, right.y, 0, &PvnSym::Pvn25dR, &zn::right), 1);
    return list ? list : first;
}

Attach* PvnViewSideAttaches(Attach* list, PointValue l, PointValue r, Attach** last)
{
    // This opens no reshape of its own: a caller that passes a list must already have called
    // BeginAttachReshape, as ViewAttaches does. The second attach is handed out through last so
    // that the caller can chain more behind it.
    Attach* first = AttachPointXY(nullptr, &zn::left, l.x, l.y, &PvnSym::Pvn25dR);
    if (!list) AttachAngleXY(first, l.x, l.y, kPi, nullptr);
    Attach* second = AttachPointXY(first, &zn::right, r.x, r.y, &PvnSym::Pvn25dL);
    if (!list) AttachAngleXY(second, r.x, r.y, 0, nullptr);
    if (last) *last = second;
    return first;
}

namespace {

Attach* ViewAttaches(Attach* list, double w)
{
    if (list) BeginAttachReshape(list);
    Attach* last = nullptr;
    // The right point lies 0.1 beyond the width, which keeps a gap to the next elevation: at 1 m
    // it is at 1.1. ViewReshape and InitWing25DClass use the same offset for the snaps, and the
    // three must agree.
    Attach* first = PvnViewSideAttaches(list, DravikProjectPoint(0, kBend, kTop),
                                        DravikProjectPoint(w + 0.1, kBend, kTop), &last);
    const EnumSym shelves[] = {&PvnSym::shelf1, &PvnSym::shelf2, &PvnSym::shelf3, &PvnSym::shelf4,
                               &PvnSym::shelf5};
    for (int i = 0; i < 5; ++i) {
        // The lines run across the full width at half the depth, at heights 0, 0.345, 0.69, 1.035
        // and 1.38.
        const double z = kPitch * i;
        last = AttachLine(last, shelves[i], DravikProjectPoint(0, 0.14, z),
                          DravikProjectPoint(w, 0.14, z), kPi / 2, 0, nullptr);
        PutAttachZGroup(last, &DravikZgroup::horizontal);
    }
    // The upright line center runs from the top down to the lowest board at the middle of the
    // width. ViewDrop inserts the boards on it and PvnViewStackLayer2 walks it.
    last = AttachLine(last, &zn::center, DravikProjectPoint(w / 2, 0, kTop),
                      DravikProjectPoint(w / 2, 0, 0), 3 * kPi / 2, 0, &PvnSym::PvnWingLineV);
    PutAttachZGroup(last, &zg::center);
    if (list) EndAttachReshape();
    return list ? list : first;
}

void ViewReshape(Snapper* view)
{
    char text[10];
    RefText(view, text);
    // The width comes from the product, so the elevation must be reshaped after the product's
    // width has changed. Without a product it is drawn 1 m wide.
    Snapper* wing = PvnGetRefProduct(view);
    const double w = WidthOf(wing);
    Graph* second = ViewGraph2(w);
    PutObjGraphs(view, ViewGraph(w, text), second);
    PvnViewSideSnaps(view->snap, DravikProjectPoint(0, kBend, kTop),
                     DravikProjectPoint(w + 0.1, kBend, kTop));
    ViewAttaches(view->attach, w);
    InvalidateBoundBox(view);
}

void ViewDrop(Snapper* view, PointValue p)
{
    // This has to be read before the inherited drop, after which the view may already count as
    // dropped and would get no boards.
    const bool first = !IsDropped(view);
    PvnViewDropQuiet(view);
    if (auto parent = Mirror<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(view, p);
    Snapper* wing = PvnGetRefProduct(view);
    // Later drops insert nothing, so boards the user has removed do not come back. The view is
    // tested again because the parent's drop has run in between.
    if (!first || !wing || !IsFullyAlive(view)) return;
    Attach* line = FindAttach(view, &zn::center);
    const double w = WidthOf(wing), d = Real(wing, &zcs::depth);
    const auto* colour = Colour(view, &DravikProp::ShelfColor);
    // Each board is placed at the middle of the width, one pitch above the last, in the view's own
    // coordinates; TransformObjPos turns that into a place in the drawing. The boards are 0.018
    // thick, as in MakeWingPicture.
    for (int i = 0; i < 5; ++i)
        PvnAutoInsertShelf(line, w, d, 0.018, TransformObjPos(view, MakePoint(w / 2, kPitch * i)),
                           colour);
}

}  // namespace

intptr_t PvnViewUpdateStateChange(Snapper* view)
{
    if (auto parent = Mirror<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(view);
    // The layers are renewed after the parent's update, then the 3D body, and the sides come last.
    CallObjSlot(view, kSlotUpdateRefLayer2);
    DravikQ5RebuildInPlace(view);
    PvnViewSidesOn(view);
    return 0;
}

void PvnViewMoveNeighbors(Snapper* view, PointValue d, double angle, EnumSym group)
{
    if (auto parent = Mirror<void (*)(Snapper*, PointValue, double, EnumSym)>(kStdMoveNeighbors))
        parent(view, d, angle, group);
    // What is connected at the snap right goes along by the full d.
    MoveSnapConnected(view, &zn::right, d, angle);
}

int32_t PvnViewStackLayer2(Snapper* view, int32_t n)
{
    PutObjLayer2(view, n);
    InvalidateUpDown(view, &zn::center);
    // k is the next free layer. With n = 10 the view takes 10 and the first board 11; if that
    // board stacks its own goods from 12 and returns 15, the next board gets 15. Hidden boards use
    // up no layer, and the caller goes on from the value returned.
    int32_t k = n + 1;
    ForEachLineItem(view, &zn::center, &DravikIsShelfClass, false, [&](Snapper* item) {
        if (!DravikIsShelfClass(item) || GetPropOrNil(item, &zp::Hidden)) return;
        PutObjLayer2(item, k);
        auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(item, kSlotUpdateStackLayer2);
        k = fn ? fn(item, k + 1) : k + 1;
    });
    return k;
}

void PvnViewBeginAnimation(Snapper* view, PointValue offset)
{
    // This goes straight to BasicRef and so leaves out whatever MirrorRefClass does here;
    // PvnViewEndAnimation does the same, so the two stay a pair.
    if (auto base = Base<void (*)(Snapper*, PointValue)>(kStdBeginAnimation)) base(view, offset);
}

void PvnViewEndAnimation(Snapper* view, PointValue moved, double turned)
{
    if (auto base = Base<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        base(view, moved, turned);
}

void PvnWing25DRef3DPos(Snapper*, Attach* attach, double* x, double* y, double* z)
{
    if (!x || !y || !z) return;
    *x = *y = *z = 0;
    const EnumSym shelves[] = {&PvnSym::shelf1, &PvnSym::shelf2, &PvnSym::shelf3, &PvnSym::shelf4,
                               &PvnSym::shelf5};
    for (int i = 0; i < 5 && attach; ++i)
        if (GetAttachName(attach) == shelves[i]) {
            *y = kDepth / 2 + 2 * 0.025;
            *z = 0.235 + kPitch * i - kTop - 2 * 0.009;
        }
}

namespace {

// The mirrored references' activation, disconnection and load, less their spacing snaps, which
// these views have not.
constexpr int32_t kActivateSlot = 19;

void ViewActivate(Snapper* view)
{
    if (auto base = Base<void (*)(Snapper*)>(kActivateSlot)) base(view);
}

void ViewDisconnected(Snapper* view, Snapper* other, Snap* snap)
{
    // Both sides have their layers renewed before the inherited disconnect runs. The other object
    // may be on its way out, so it is tested first.
    CallObjSlot(view, kSlotUpdateRefLayer2);
    if (other && IsFullyAlive(other)) CallObjSlot(other, kSlotUpdateRefLayer2);
    if (auto base = Base<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        base(view, other, snap);
}

void ViewLoaded(Snapper* view)
{
    // The layers are renewed only after the inherited load has finished.
    if (auto base = Base<void (*)(Snapper*)>(kStdLoaded)) base(view);
    CallObjSlot(view, kSlotUpdateRefLayer2);
}

}  // namespace

SnapperClass* PvnDefineElevation(const char* name, void (*reshape)(Snapper*))
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "MirrorRefClass"));
    // A missing parent class or a failed creation gives null, which callers must test before they
    // set anything. The class returned still needs its graphs, snaps and attaches, and its own
    // drop if it wants one, as InitWing25DClass shows.
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, name, parent, nullptr, nullptr) : nullptr;
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdReshape, reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &PvnViewUpdateStateChange);
    SetStdSlot(klass, kStdMoveNeighbors, &PvnViewMoveNeighbors);
    SetStdSlot(klass, kStdShowMessage, &PvnViewShowProductInfo);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &PvnViewStackLayer2);
    SetStdSlot(klass, kStdBeginAnimation, &PvnViewBeginAnimation);
    SetStdSlot(klass, kStdEndAnimation, &PvnViewEndAnimation);
    SetStdSlot(klass, kActivateSlot, &ViewActivate);
    SetStdSlot(klass, kStdDisconnected, &ViewDisconnected);
    SetStdSlot(klass, kStdLoaded, &ViewLoaded);
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    return klass;
}

Graph* MakeWingPicture(double w)
{
    Graph* g = NewGraph();
    // Just the two outer rods are drawn at any width, and the boards come after them, so they
    // cover the rods. The heights are those of the lines in ViewAttaches.
    AddRod(g, 0.2);
    AddRod(g, w - 0.2);
    const rgb board = GetIndexColor(30);
    for (int i = 0; i < 5; ++i) AddSlab(g, 0, kPitch * i, w, kDepth, 0.018, &board);
    return g;
}

Graph* MakeWing25DGraph(double w, const char* text) { return ViewGraph(w, text); }

void InitWingClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "RectCenterClass"));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "Wing", parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDrop, &PvnProductDrop);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdStretchable, &Stretchable);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdAnimateWidth, &AnimateWidth);
    SetStdSlot(klass, kStdBeginAnimation, &WingBeginAnimation);
    SetStdSlot(klass, kStdEndAnimation, &WingEndAnimation);
    SetStdSlot(klass, kStdGetParts, &GetParts);
    SetStdSlot(klass, kStdShowMessage, &ShowInfo);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn);
    SetStdSlot(klass, kSlotGet3D, &PvnWingGet3D);
    // The null arguments give the 1 m default look, which has to match the default width set
    // below.
    PutClassGraphs(klass, WingGraph(nullptr), WingGraph2(nullptr));
    PutClassSnaps(klass, WingSnaps(nullptr, nullptr), 0.9,
                  PvnProductAttaches(nullptr, 1.0, kDepth));
    struct Default {
        EnumSym symbol;
        // Equal limits and a step of 0 hold the depth at 0.28, while the width goes from 1 to 2 in
        // steps of 1. Stretching therefore changes the width alone.
        double value;
    } const defaults[] = {{&zcs::width, 1},         {&zcs::depth, kDepth}, {&zcs::minWidth, 1},
                          {&zcs::maxWidth, 2},      {&zcs::stepWidth, 1},  {&zcs::minDepth, kDepth},
                          {&zcs::maxDepth, kDepth}, {&zcs::stepDepth, 0}};
    for (const Default& d : defaults) PutRealProp(klass, d.symbol, d.value);
    PutStrProp(klass, &PvnProp::PvnRefText, "WingRef");
}

void InitWing25DClass()
{
    SnapperClass* klass = PvnDefineElevation("Wing25D", &ViewReshape);
    if (!klass) return;
    SetStdSlot(klass, kStdDrop, &ViewDrop);
    SetStdSlot(klass, kStdGetRef3DPos, &PvnWing25DRef3DPos);
    DravikColor* colour = DravikNewStdColor("BeechFoil");
    // ViewDrop reads this colour from the view and passes it to each board it inserts.
    PutStructProp(klass, &DravikProp::ShelfColor, reinterpret_cast<intptr_t>(colour));
    DravikDeleteColor(&colour);
    PutRealProp(klass, &zcs::width, 1);
    PutClassGraphs(klass, ViewGraph(1, ""), ViewGraph2(1));
    PutClassSnaps(klass,
                  PvnViewSideSnaps(nullptr, DravikProjectPoint(0, kBend, kTop),
                                   DravikProjectPoint(1.1, kBend, kTop)),
                  0.9, ViewAttaches(nullptr, 1));
}
