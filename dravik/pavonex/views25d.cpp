// The elevation views of the round products: each stands in the elevation for the cylinder or
// Kelmar its label is on, draws that product's front with the label's number above it and
// chains sideways with its neighbours.
#include <cstring>

#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/seriesclass.h"
#include "dravik/main/symbols.h"
#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "dravik/q5/acc/pattern.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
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
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Two view classes share the slots that DefineView fills in and differ only in their reshape. A
// reshape fetches the product behind the view, takes its size or variant, replaces both graphs and
// moves the side snaps and attach points to match. A state change runs that reshape again and then
// switches the sides on, while a drop during an automatic insertion switches them off first. The
// right snap of one view fits the left attach point of the next, and a move is passed on over the
// right snap.
ZR_SOURCE_NAME("dravik/pavonex/views25d");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr double kPi = 3.141592653589793;
constexpr double kR = 0.1835, kH = 0.6085;

template <class Fn> Fn Base(int32_t slot) { return ClassSlot<Fn>("ZR", "BasicRef", slot); }

SnapperClass* Class(const char* name) { return static_cast<SnapperClass*>(GetClass(kPkg, name)); }

// A null object and a class name that is not registered both answer false.
bool Is(const Snapper* obj, const char* name)
{
    SnapperClass* klass = Class(name);
    return obj && klass && IsInstanceOf(klass, obj);
}

// "<PvnRefText><rid>", at most 9 characters.
void RefText(const Snapper* view, char (&text)[10])
{
    // Without a view the number is 0. The array is taken by reference, so its size of 10, end mark
    // included, stays known here.
    mSafeSPrintf(text, "%s%d", GetRs(kPkg, "PvnRefText"),
                 view ? static_cast<int>(GetPropOrNil(view, &zp::rid)) : 0);
}

// The left and right snaps and attach points at the two model points (x, 0, z).
Snap* SideSnaps(Snap* list, double left, double right, double z)
{
    // A given list is reshaped in place and handed back, as the reshape slots need; with null a
    // new pair is made and its first member returned, as the class setup needs.
    if (list) BeginSnapReshape(list);
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    const PointValue l = DravikProjectPoint(left, 0, z), r = DravikProjectPoint(right, 0, z);
    // The left snap faces kPi and the right one 0, so both point away from the view.
    Snap* first = NewSnapXY(kPkg, basic, nullptr, l.x, l.y, kPi, &PvnSym::Pvn25dL, &zn::left);
    PutSnapShowSymbol(first, 1);
    PutSnapShowSymbol(NewSnapXY(kPkg, basic, first, r.x, r.y, 0, &PvnSym::Pvn25dR, &zn::right), 1);
    return list ? list : first;
}

Attach* SideAttaches(Attach* list, double left, double right, double z)
{
    if (list) BeginAttachReshape(list);
    const PointValue l = DravikProjectPoint(left, 0, z), r = DravikProjectPoint(right, 0, z);
    // The symbols are crossed against the snaps: the left attach point carries Pvn25dR, the type
    // of a right snap, and the right one Pvn25dL. That way a right side meets a left side and
    // never another right one.
    Attach* first = AttachPointXY(nullptr, &zn::left, l.x, l.y, &PvnSym::Pvn25dR);
    AttachAngleXY(first, l.x, l.y, kPi, nullptr);
    Attach* second = AttachPointXY(first, &zn::right, r.x, r.y, &PvnSym::Pvn25dL);
    AttachAngleXY(second, r.x, r.y, 0, nullptr);
    if (list) EndAttachReshape();
    return list ? list : first;
}

// Only the snaps are switched here; the callers set the attach points themselves, as these also
// depend on what is connected.
void SideSwitch(Snapper* view, int32_t on)
{
    PutActivateAndShowSnap(view, &zn::left, on);
    PutActivateAndShowSnap(view, &zn::right, on);
}

// ---- Cylinder25D ----

struct CylinderModel {
    int32_t flag;  // 0 the aluminium family, 1 the framed one
    double h;
    rgb fill;
    double a;  // half width
};

CylinderModel ModelOf(Snapper* view)
{
    Snapper* product = PvnGetRefProduct(view);
    // These values stand when no known product is found, and InitCylinder25DClass draws the class
    // with the same ones.
    CylinderModel m {0, 0.1, DravikGetColorRgb(nullptr), 0.195};
    if (Is(product, "CylinderH45")) {
        m.h = GetRealPropOrZero(product, &zcs::height);
    } else if (Is(product, "Cylinder2H45")) {
        m.flag = 1;
        m.h = GetRealPropOrZero(product, &zcs::height);
        // Only the framed family has its fill read from the product; CylinderFront ignores the
        // fill when the flag is 0.
        m.fill = DravikGetColorRgb(
            reinterpret_cast<const DravikColor*>(GetPropOrNil(product, &DravikProp::FrameColor)));
    } else if (view) {
        const char* name = view->klass ? ObjClass(view)->name : nullptr;
        zprintf("    STRANGE:  No ref0 for %p %s in reshape\n", static_cast<void*>(view),
                name ? name : "");
    }
    // The framed product is 0.4 wide, the other 0.39. The text, the top outline and the sides all
    // follow from this half width.
    if (m.flag) m.a = 0.2;
    return m;
}

Graph* CylinderFront(const CylinderModel& m)
{
    return m.flag ? MakeCylinder2FrontGraph(m.h, m.fill) : MakeCylinderFrontGraph(m.h);
}

Graph* Cylinder25DGraph(const CylinderModel& m, const char* text)
{
    Graph* g = NewGraph();
    AppendGraph(g, CylinderFront(m));
    // The front starts at x 0, so the half width is its middle. For a product 0.45 high the number
    // stands at 0.64.
    AppendGraph(g, DravikMakeRefTextGraph(text, m.a, 0, m.h + 0.19));
    return g;
}

Graph* Cylinder25DGraph2(const CylinderModel& m)
{
    Graph* g = NewGraph();
    AppendGraph(g, CylinderFront(m));
    Graph* top = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    // The outline is drawn in by 0.025 at both ends: 2 * (0.195 - 0.025) gives 0.34. The box has
    // no depth, so of its three faces only the one turned by kPi / 2, w by 0.15, has an area.
    const double w = 2 * (m.a - 0.025);
    DravikAddTurnedOutline(top, 0.025, 0, m.h + 0.07, 0, 0, 0, w, 0, 4);
    DravikAddTurnedOutline(top, 0.025, 0, m.h + 0.07, kPi / 2, 0, 0, w, 0.15, 4);
    DravikAddTurnedOutline(top, 0.025, 0, m.h + 0.07, 0, -kPi / 2, 0, 0.15, 0, 4);
    return g;
}

void Cylinder25DReshape(Snapper* view)
{
    char text[10];
    RefText(view, text);
    // The model is read once, so that the graphs, snaps and attach points agree. A framed product
    // 0.45 high puts the sides at x -0.1 and 0.5, at height 0.47.
    const CylinderModel m = ModelOf(view);
    PutObjGraphs(view, Cylinder25DGraph(m, text), Cylinder25DGraph2(m));
    SideSnaps(view->snap, -0.1, 2 * m.a + 0.1, m.h + 0.02);
    SideAttaches(view->attach, -0.1, 2 * m.a + 0.1, m.h + 0.02);
    InvalidateBoundBox(view);
}

// ---- Kelmar25D ----

Graph* Kelmar25DGraph(int32_t flag, const char* text)
{
    Graph* g = NewGraph();
    AppendGraph(g, MakeKelmarFrontGraph(flag));
    // This front is centred on x 0, unlike the cylinder's, so the text needs no shift. Its height
    // comes to 0.06 + 0.6085 + 0.15 = 0.8185.
    AppendGraph(g, DravikMakeRefTextGraph(text, 0, 0, 2 * 0.03 + kH + 0.15));
    return g;
}

Graph* Kelmar25DGraph2()
{
    Graph* g = NewGraph();
    // The second graph is a bare rectangle 0.367 by 0.6085, without the number and the same for
    // both variants.
    AddGRect(g, -kR, 0, 2 * kR, kH, &gd::None);
    return g;
}

void Kelmar25DReshape(Snapper* view)
{
    char text[10];
    RefText(view, text);
    Snapper* product = PvnGetRefProduct(view);
    // The class must be KelmarII itself; anything else, and a missing product too, is drawn as the
    // plain stand.
    const int32_t flag = product && product->klass == Class("KelmarII") ? 1 : 0;
    PutObjGraphs(view, Kelmar25DGraph(flag, text), Kelmar25DGraph2());
    // The sides lie at plus and minus 0.2835, which is 0.1 outside the stand.
    SideSnaps(view->snap, -(kR + 0.1), kR + 0.1, kH);
    SideAttaches(view->attach, -(kR + 0.1), kR + 0.1, kH);
    InvalidateBoundBox(view);
}

// ---- Shared slots ----

intptr_t UpdateStateChange(Snapper* view)
{
    // The parent goes first, then the view is redrawn, and only then are the sides switched on, at
    // the places the reshape has given them.
    if (auto parent = Base<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(view);
    RefreshObj(view, [view] { ReshapeObj(view); });
    PvnViewSidesOn(view);
    return 0;
}

void Drop(Snapper* view, PointValue p)
{
    // This must come before the parent's drop, so that the sides are already off while it runs.
    PvnViewDropQuiet(view);
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(view, p);
}

void MoveNeighbors(Snapper* view, PointValue d, double angle, EnumSym group)
{
    if (auto parent = Base<void (*)(Snapper*, PointValue, double, EnumSym)>(kStdMoveNeighbors))
        parent(view, d, angle, group);
    // What hangs on the right snap gets the same shift and angle after the parent has moved its
    // own neighbours.
    MoveSnapConnected(view, &zn::right, d, angle);
}

// A view has no place of its own in space and answers with the origin. Each pointer may be null.
void NoRef3DPos(Snapper*, Attach*, double* x, double* y, double* z)
{
    if (x) *x = 0;
    if (y) *y = 0;
    if (z) *z = 0;
}

SnapperClass* DefineView(const char* name, void (*reshape)(Snapper*))
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "BasicRef"));
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, name, parent, nullptr, nullptr) : nullptr;
    // Null tells the caller to stop, since there is no class to put graphs and snaps on.
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdReshape, reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdMoveNeighbors, &MoveNeighbors);
    SetStdSlot(klass, kStdShowMessage, &PvnViewShowProductInfo);
    SetStdSlot(klass, kStdGetRef3DPos, &NoRef3DPos);
    PutProp(klass, &DravikProp::IsHorAcc, 1);
    return klass;
}

}  // namespace

void PvnViewSidesOn(Snapper* view)
{
    SideSwitch(view, 1);
    // An attach point that already has a neighbour is switched off; a free one is switched on.
    for (EnumSym name : {static_cast<EnumSym>(&zn::left), static_cast<EnumSym>(&zn::right)})
        DravikQ5PutAttachActiveByName(view, name, GetAttachNameConnect(view, name) ? 0 : 1);
}

void PvnViewDropQuiet(Snapper* view)
{
    // A drop outside automatic insertion changes nothing here. The sides switched off below come
    // back with PvnViewSidesOn.
    if (IsAutoInsert() <= 0) return;
    SideSwitch(view, 0);
    DravikQ5PutAttachActiveByName(view, &zn::left, 0);
    DravikQ5PutAttachActiveByName(view, &zn::right, 0);
}

void PvnViewShowProductInfo(Snapper* view)
{
    Snapper* product = PvnGetRefProduct(view);
    // The slot of the product is called with the product, so the message shown is the product's
    // own.
    if (auto info = ObjSlot<void (*)(Snapper*)>(product, kStdShowMessage)) info(product);
}

void InitCylinder25DClass()
{
    SnapperClass* klass = DefineView("Cylinder25D", &Cylinder25DReshape);
    if (!klass) return;
    PutRealProp(klass, &zcs::height, 0.45);
    const CylinderModel m {0, 0.1, DravikGetColorRgb(nullptr), 0.195};
    PutClassGraphs(klass, Cylinder25DGraph(m, ""), Cylinder25DGraph2(m));
    // Null lists make new snaps and attach points, which later reshapes of the objects move in
    // place.
    PutClassSnaps(klass, SideSnaps(nullptr, -0.1, 2 * m.a + 0.1, m.h + 0.02), 0.9,
                  SideAttaches(nullptr, -0.1, 2 * m.a + 0.1, m.h + 0.02));
}

void InitKelmar25DClass()
{
    SnapperClass* klass = DefineView("Kelmar25D", &Kelmar25DReshape);
    if (!klass) return;
    // No product exists yet, so the class shows the plain stand with an empty text.
    PutClassGraphs(klass, Kelmar25DGraph(0, ""), Kelmar25DGraph2());
    PutClassSnaps(klass, SideSnaps(nullptr, -(kR + 0.1), kR + 0.1, kH), 0.9,
                  SideAttaches(nullptr, -(kR + 0.1), kR + 0.1, kH));
}
