// The hanging desk of the series.
#include "dravik/q5/hangingdesk.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/vertacc.h"
#include "dravik/q5/common.h"
#include "dravik/q5/hungbody3d.h"
#include "kernel/basic/error.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/select/select.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/tbpages.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

ZR_SOURCE_NAME("dravik/q5/hangingdesk");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "HangingDesk";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;

Q5DragState gDrag {};

template <class Fn> Fn Parent(int32_t slot) { return ClassSlot<Fn>(kPkg, "VerticalAcc", slot); }

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

const DravikColor* ColourOf(const Snapper* obj, EnumSym symbol)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, symbol));
}

const char* ColourName(const Snapper* obj, EnumSym symbol)
{
    const DravikColor* c = obj ? ColourOf(obj, symbol) : nullptr;
    const char* name = c ? DravikGetColorName(c) : nullptr;
    return name ? name : "";
}

rgb DeskRgb(const Snapper* obj)
{
    const DravikColor* c = ColourOf(obj, &DravikProp::DravikColor);
    return DravikGetStdColorRgb(c && DravikGetColorName(c) ? DravikGetColorName(c) : "Black");
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = DeskRgb(obj);
    PutObjGraphs(obj, HangingDeskPicture(w, d, h, colour), HangingDeskPicture(w, d, h, colour));
    HangingDeskSnaps(obj->snap, w, d);
    HangingDeskAttaches(obj->attach, w, d, h);
    InvalidateBoundBox(obj);
}

// The desk's top drawn in the plan of the section it hangs on.
void PlanOverlay(Snapper* obj)
{
    DravikPutExtra2d(obj, HangingDeskPlanGraph(obj));
    if (Snapper* carrier = GetSnapNameConnect(obj, &zn::left))
        DravikQ5RebuildInPlace(DravikGetRef0(carrier));
}

void Enter(Snapper* obj, PointValue p)
{
    DravikQ5SetDeskColor(obj);
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    ReshapeObj(obj);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    PlanOverlay(obj);
}

void Loaded(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdLoaded)) parent(obj);
    PlanOverlay(obj);
}

void BeginAnimationSlot(Snapper* obj, PointValue p)
{
    DravikQ5ResetDragStates();
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdBeginAnimation)) parent(obj, p);
    ReshapeObj(obj);
}

void EndAnimationSlot(Snapper* obj, PointValue moved, double turned)
{
    ReshapeObj(obj);
    DravikQ5ResetDragStates();
    if (auto parent = Parent<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(obj, moved, turned);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* line = DravikQ5SecondPassLine(obj, &gDrag, p, placement);
    if (!line) return 0;
    Snapper* carrier = line->obj;
    Snapper* main = DravikGetRef0(carrier);
    const PointValue top = GetAttachLineGlobal(line).p1;
    const PointValue wanted = MakePoint(top.x, top.y - Real(obj, &zcs::height) - 0.183 - 0.0385);
    PointValue q = wanted;
    if (!DravikQ5FreePlaceOnLine(obj, line, &DravikQ5IsVerticalAcc, nullptr, &q)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    if (GetPropOrNil(main, &DravikProp::WheelType) != 1 || q.y - wanted.y < kSame ||
        !DravikQ5FindVertLine(carrier, q, nullptr) || !DravikQ5HangingDeskFits(obj, main)) {
        DravikQ5Refuse(obj, gDrag.saved);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, line, placement->angle, q);
}

Graph* ToolboxShape(Snapper* obj)
{
    DravikQ5SetDeskColor(obj);
    Graph* graph = HangingDeskPicture(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                                      Real(obj, &zcs::height), DeskRgb(obj));
    PutGraphScale(graph, 1);
    return graph;
}

Graph* AnimateShape(Snapper* obj)
{
    return HangingDeskPicture(Real(obj, &zcs::width), Real(obj, &zcs::depth),
                              Real(obj, &zcs::height), GetIndexColor(30));
}

double StandOn3Dz(Snapper* obj, PointValue) { return -Real(obj, &zcs::height) - 0.004; }

int32_t ToolboxSelectActive(Snapper*, void*) { return DravikQ5HangingDeskActive(); }

void GetRefParts(Snapper* obj, Snapper* listed, ItemList* list)
{
    Snapper* section = listed ? listed : obj;
    const char* colour = ColourName(obj, &DravikProp::DravikColor);
    char key[kDravikLookupKeySize];
    if (std::strcmp(colour, "Beech") != 0) {
        mSafeSPrintfN(key, sizeof key, "Q5 HangingDesk%s", colour);
        DravikQ5AddArticle(obj, section, key, list);
        return;
    }
    mSafeSPrintfN(key, sizeof key, "Q5 HangingDeskTop%s", colour);
    DravikQ5AddArticle(obj, section, key, list);
    mSafeSPrintfN(key, sizeof key, "Q5 2 Legs3%s", ColourName(section, &DravikProp::FrameColor));
    DravikQ5AddArticle(obj, section, key, list);
}

// The top as a slab from the height it offers down, and the two legs to the floor at its front.
intptr_t Get3D(Snapper* obj, int32_t)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    if (!(w > 0) || !(d > 0) || !(h > 0.032)) return 0;
    const DravikColor* c = ColourOf(obj, &DravikProp::DravikColor);
    const char* colour = c && DravikGetColorName(c) ? DravikGetColorName(c) : "Black";
    double rot = 0;
    const Point3Value origin = DravikQ5HungOrigin(obj, &rot);
    std::vector<Q5Block3D> legs;
    for (double x0 : {0.03, w - 0.06})
        legs.push_back(DravikQ5AxisBlock(x0, d - 0.03, 0.032, 0.03, 0.03, h - 0.032));
    return DravikQ5Body3D({{{DravikQ5AxisBlock(0, 0, 0, w, d, 0.032)}, colour}, {legs, "Chrome"}},
                          origin, rot);
}

}  // namespace

Graph* HangingDeskPicture(double w, double depth, double h, rgb colour)
{
    Graph* graph = NewGraph();
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    for (double x0 : {0.03, w - 0.06})
        DravikAddBox(DravikAddGroup(graph, &gd::None), x0, depth - 0.03, 0.032, 0.03, 0.03, h,
                     chrome, kDravikNoOutline);
    DravikAddBox(DravikAddGroup(graph, &gd::None), 0, 0, 0, w, depth, 0.032, colour,
                 DravikContrast(colour));
    return graph;
}

Snap* HangingDeskSnaps(Snap* list, double w, double depth)
{
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    Snap* left = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), kPi / 2,
                         &DravikSnap::Q5ShelfLineV, &zn::left);
    AddSnapType1(left, &DravikSnap::Q5ShelfLineV2);
    PutSnapZGroup(left, &zg::left);
    PutSnapShowSymbol(left, 1);
    PutSnapDrawPos(left, DravikQ5Projected(w / 2, depth, 0));
    Snap* left2 = NewSnap(kPkg, klass, left, DravikQ5Projected(0, -0.2205, 0), kPi / 2,
                          &DravikSnap::Q5ShelfLineV, &zn::left2);
    Snap* none = NewSnap(kPkg, klass, left2, DravikQ5Projected(0, 0.2205, 0), kPi / 2,
                         &DravikSnap::Q5ShelfLineV2, &zn::none);
    for (Snap* s : {left2, none}) {
        PutSnapZGroup(s, &DravikZgroup::lineCheck);
        PutSnapActive(s, 0);
        PutSnapNoDrag(s, 1);
    }
    DravikQ5RestProjection();
    return list ? list : left;
}

Attach* HangingDeskAttaches(Attach* list, double w, double depth, double h)
{
    if (list) BeginAttachReshape(list);
    const PointValue s0 = DravikQ5Projected(0, depth / 2, 0),
                     s1 = DravikQ5Projected(w, depth / 2, 0);
    Attach* shelf =
        AttachLineXY(nullptr, &DravikZname::ShelfHor, s0.x, s0.y, s1.x, s1.y, kPi / 2, 0, nullptr);
    PutAttachZGroup(shelf, &DravikZgroup::horizontal);
    const PointValue c = DravikQ5Projected(w / 2, 0, 0);
    Attach* center = AttachPointXY(shelf, &zn::center, c.x, c.y, nullptr);
    AttachAngleXY(center, c.x, c.y, kPi / 2, nullptr);
    PutAttachZGroup(center, &DravikZgroup::horizontal);
    const PointValue m0 = DravikQ5Projected(0, depth, h / 2),
                     m1 = DravikQ5Projected(w, depth, h / 2);
    Attach* mouse = AttachLineXY(center, &DravikZname::MouseShelf, m0.x, m0.y, m1.x, m1.y,
                                 3 * kPi / 2, 0, nullptr);
    PutAttachZGroup(mouse, &DravikZgroup::MouseShelf);
    const PointValue dc = DravikQ5Projected(0, depth, h);
    Attach* draw = AttachPointXY(mouse, &zn::DrawCenter, dc.x, dc.y, &zt::Draw);
    PutAttachZGroup(draw, &zg::DrawCenter);
    PutAttachCarry(draw);
    Attach* up = AttachPointXY(draw, &zn::up, c.x, c.y, nullptr);
    AttachAngleXY(up, c.x, c.y, kPi / 2, nullptr);
    PutAttachZGroup(up, &zg::down);
    const PointValue dn = DravikQ5Projected(w / 2, depth, 0);
    Attach* down = AttachPointXY(up, &zn::down, dn.x, dn.y, nullptr);
    AttachAngleXY(down, dn.x, dn.y, kPi / 2, nullptr);
    PutAttachZGroup(down, &zg::up);
    if (list) EndAttachReshape();
    return list ? list : shelf;
}

Graph* HangingDeskPlanGraph(Snapper* desk)
{
    const double w = Real(desk, &zcs::width), d = Real(desk, &zcs::depth);
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, DravikQ5DeepLeftVert2Offset(desk), 1, &gd::None);
    SetGraphFillColor(path, DeskRgb(desk));
    GPathLineToXY(path, 0, 0);
    GPathLineToXY(path, -w / 2, 0);
    GPathLineToXY(path, -w / 2, d);
    GPathLineToXY(path, w / 2, d);
    GPathLineToXY(path, w / 2, 0);
    GPathLineToXY(path, 0, 0);
    EndGPath(path, 0);
    return graph;
}

// The desk colour is kept on the accessory page, as DravikQ5SetDeskColor reads it.
int32_t DravikQ5HangingDeskActive()
{
    const char* sel = GetToolboxChoiceSelName("DravikQ5GableAcc", "DeskColor");
    return sel && (std::strcmp(sel, "Black") == 0 || std::strcmp(sel, "Beech") == 0) ? 1 : 0;
}

int32_t DravikQ5HangingDeskFits(Snapper* desk, Snapper* section)
{
    if (!desk || !section || GetPropOrNil(section, &DravikProp::WheelType) != 1) return 0;
    return std::fabs(Real(desk, &zcs::width) + 0.021 - Real(section, &zcs::width)) < kSame ? 1 : 0;
}

void InitHangingDeskClass()
{
    SnapperClass* klass = DravikQ5NewAccClass(kName, "DravikQ5", "VerticalAcc", true);
    if (!klass) return;
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdLoaded, &Loaded);
    SetStdSlot(klass, kStdBeginAnimation, &BeginAnimationSlot);
    SetStdSlot(klass, kStdEndAnimation, &EndAnimationSlot);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdToolboxSelectActive, &ToolboxSelectActive);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    const double w = 0.829, d = 1.5, h = 0.712;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutRealProp(klass, &zcs::UpThick, 0.001);
    PutRealProp(klass, &zcs::DownThick, 0.0915);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0);
    PutProp(klass, &DravikProp::AutoDepth, 0);
    DravikColor* black = DravikNewStdColor("Black");
    PutStructProp(klass, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(black));
    DravikDeleteColor(&black);
    PutProp(klass, &DravikProp::DontAllowWheel, 1);
    const rgb colour = DravikGetStdColorRgb("Black");
    PutClassGraphs(klass, HangingDeskPicture(w, d, h, colour), HangingDeskPicture(w, d, h, colour));
    PutClassSnaps(klass, HangingDeskSnaps(nullptr, w, d), 0.9,
                  HangingDeskAttaches(nullptr, w, d, h));
    DravikQ5KeepDragState(&gDrag);
}
