// The reference label of the free-standing series: dropped on a product's centre it creates the
// product's elevation, takes the next number of the series and carries the text both show.
#include <cstring>

#include "dravik/pavonex/classes.h"
#include "dravik/pavonex/init.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/ref.h"
#include "kernel/core/refplace.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"

// Turns a label connected to a product into a link between that product and a new elevation view.
// Connected leads to PvnLabelCreateElevation, which picks the view class from the product,
// registers the reference, places the view and then writes the number into the label's text
// property. Later state changes refresh that text, reshape the product and update the view, in
// this order, because product drawings can read the text from the label. HasLiveRef keeps a label
// that already has a view from getting a second one.
ZR_SOURCE_NAME("dravik/pavonex/ref");

namespace {

constexpr const char kPkg[] = "DravikPavonex";
constexpr const char kTab[] = "PvnRef";
constexpr double kHalfPi = 1.5707963267948966;

template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

SnapperClass* Class(const char* name) { return static_cast<SnapperClass*>(GetClass(kPkg, name)); }

// A null object or a class that is not found gives false, so the tests can be chained without
// checks before them.
bool Is(const Snapper* obj, const char* className)
{
    SnapperClass* klass = Class(className);
    return obj && klass && IsInstanceOf(klass, obj);
}

Graph* LabelGraph(const Snapper* label)
{
    Graph* graph = NewGraph();
    // A connected label draws nothing of its own. Loose, or as the class drawing with a null
    // label, it shows the 0.6 by 0.2 box.
    if (label && CountConnects(label) > 0) return graph;
    SetGraphLineType(AddGRect(graph, 0, 0, 0.6, 0.2, &gd::None), 2);
    return graph;
}

Snap* LabelSnaps(Snap* list)
{
    if (list) BeginSnapReshape(list);
    auto* basic = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    // The snap lies in the middle of the box edge at y 0.2, since 0.3 is half of 0.6; a new box
    // size has to move it as well.
    Snap* center = NewSnapXY(kPkg, basic, nullptr, 0.3, 0.2, kHalfPi, &PvnSym::PvnRef, &zn::center);
    PutSnapShowSymbol(center, 1);
    PutSnapActive(center, 0);
    return list ? list : center;
}

void Reshape(Snapper* label)
{
    PutObjGraphs(label, LabelGraph(label), MakeEmptyGraph());
    LabelSnaps(label->snap);
    InvalidateBoundBox(label);
}

void Enter(Snapper* label, PointValue p)
{
    if (auto parent = Parent<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(label, p);
    Reshape(label);
}

Snapper* Product(Snapper* label) { return GetSnapNameConnect(label, &zn::center); }

// Runs the update slot found through the object itself, so a product or a view reacts in its own
// way. An object without that slot is passed over.
void UpdateObj(Snapper* obj)
{
    if (auto update = ObjSlot<intptr_t (*)(Snapper*)>(obj, kStdUpdateStateChange)) update(obj);
}

void Connected(Snapper* label, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(label, other);
    if (HasLiveRef(label)) return;
    PvnLabelCreateElevation(label);
}

void Disconnected(Snapper* label, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(label, other, snap);
    // The product is updated after the parent has dealt with the disconnection, because its
    // drawing may carry the label's text.
    UpdateObj(other);
}

// Gives the view only while it is fully alive, so callers need no check beyond null.
Snapper* LiveRef(const Snapper* label)
{
    auto* ref = reinterpret_cast<Snapper*>(GetPropOrNil(label, &zp::ref));
    return ref && IsFullyAlive(ref) ? ref : nullptr;
}

intptr_t UpdateStateChange(Snapper* label)
{
    if (auto parent = Parent<intptr_t (*)(Snapper*)>(kStdUpdateStateChange)) parent(label);
    Snapper* ref = LiveRef(label);
    if (!ref) return 0;
    // The limit is 20 here but 50 at creation, so prefix and number have to fit the smaller one
    // for the text to stay the same after an update.
    PvnLabelRefreshText(label, 20);
    if (Snapper* product = Product(label)) ReshapeObj(product);
    UpdateObj(ref);
    return 0;
}

void RemoveLabelRef(Snapper* label) { RemoveRef(kPkg, kTab, label); }

bool IsView(const Snapper* obj)
{
    // These are the view classes PvnLabelCreateElevation can make; a class added there has to be
    // added here to be chained on to.
    for (const char* name : {"Cylinder25D", "Kelmar25D", "Wing25D", "Wing225D"})
        if (Is(obj, name)) return true;
    return false;
}

// The free right joint of another of the series' views nearest to where the new view's left
// joint comes when it goes 2 m beyond the label's group, within the view's snap reach; or null.
// A wing's joints stand 2 m above the point an insertion snaps from, out of that reach.
Attach* LeftNeighbourJoint(Snapper* label, Snapper* view)
{
    Snap* left = FindSnap(view, &zn::left);
    View* shown = GetObjView(label);
    if (!left || !shown || !shown->objects) return nullptr;
    const PointValue at = RefPlaceOverGroup(label, 2.0);
    // The snap's own offset is added to the spot the view would take. With the spot at (5, 3) and
    // the snap at (-0.2, 0) the joint is expected at (4.8, 3).
    const PointValue joint = MakePoint(at.x + left->p.x, at.y + left->p.y);
    const double reach = GetObjSnapDistance(view);
    Attach* best = nullptr;
    // Distances are compared squared, starting from the reach itself. With a reach of 0.9 the
    // start is 0.81: a joint 0.5 away gives 0.25 and wins, one exactly 0.9 away does not. Of
    // equally near joints the first found stays.
    double nearest = reach * reach;
    for (ViewEntry* e = shown->objects->next; e; e = e->next) {
        Snapper* other = e->link ? e->link->obj : nullptr;
        if (!other || other == view || !IsFullyAlive(other) || !IsView(other) ||
            GetAttachNameConnect(other, &zn::right))
            continue;
        Attach* a = FindAttach(other, &zn::right);
        if (!a || AttachKindOf(a) != kAttachPoint || !IsAttachActive(a) || !IsSnapEligible(left, a))
            continue;
        const PointValue g = TransformObjPos(other, GetAttachPointPos(a));
        const double d = (g.x - joint.x) * (g.x - joint.x) + (g.y - joint.y) * (g.y - joint.y);
        if (d < nearest) nearest = d, best = a;
    }
    return best;
}

void InDeadPool(Snapper* label)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdInDeadPool)) parent(label);
    if (LiveRef(label)) RemoveLabelRef(label);
}

}  // namespace

void PvnLabelRefreshText(Snapper* label, int32_t size)
{
    char text[50];
    // Sizes outside 1 to 50 fall back to the full buffer: 20 stays 20, while 0 and 80 both become
    // 50.
    const int32_t n = size > 0 && size <= 50 ? size : 50;
    mSafeSPrintfN(text, n, "%s%d", GetRs(kPkg, "PvnRefText"), GetRefId(label));
    PutStrProp(label, &PvnProp::PvnRefText, text);
}

void PvnLabelCreateElevation(Snapper* label)
{
    // Repeated calls are expected: inserting a label can reach this through Connected, and
    // PvnInsertRefLabel calls it again afterwards. The second call ends here.
    if (!label || HasLiveRef(label)) return;
    Snapper* product = Product(label);
    if (!product) return;
    const char* viewClass = nullptr;
    int32_t layer = 4;
    // The H65 and H84 cylinders derive from the H45 classes and KelmarII from Kelmar, so the base
    // names stand for their families. A product that matches none gets no view.
    if (Is(product, "Wing"))
        viewClass = "Wing25D", layer = 3;
    else if (Is(product, "CylinderH45") || Is(product, "Cylinder2H45"))
        viewClass = "Cylinder25D";
    else if (Is(product, "Kelmar"))
        viewClass = "Kelmar25D";
    else if (Is(product, "Wing2C1") || Is(product, "Wing2C2"))
        viewClass = "Wing225D", layer = 3;
    SnapperClass* klass = viewClass ? Class(viewClass) : nullptr;
    Snapper* view = klass ? NewSnapper(klass, layer) : nullptr;
    if (!view) return;
    PutProp(view, &zp::OneOneRef, 1);
    PutObjProp(view, &zp::ref0, label);
    NewRef(kPkg, kTab, label, view, 16);
    // The neighbour search reads the view's left snap, so the view is shaped before it is placed.
    ReshapeObj(view);
    // Beside a view with a free right joint it chains on to it, 0.1 beyond that product.
    if (Attach* joint = LeftNeighbourJoint(label, view))
        AutoInsertSnapAtAttach(FindSnap(view, &zn::left), joint);
    else
        PlaceRefObjAt(label, view, 2.0);
    UpdateObj(view);
    // The number is read from the reference, so this has to follow NewRef, and it has to come
    // before the product's update, which may draw the text.
    PvnLabelRefreshText(label, 50);
    Reshape(label);
    if (Snapper* p = Product(label)) UpdateObj(p);
}

void InitPvnref2DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("ZR", "LonelyRemoveClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, "Pvnref2D", parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kSlotRemoveRef, &RemoveLabelRef);
    SetStdSlot(klass, kStdInDeadPool, &InDeadPool);
    PutClassGraphs(klass, LabelGraph(nullptr), MakeEmptyGraph());
    PutClassSnaps(klass, LabelSnaps(nullptr), 1.1, nullptr);
    PutStrProp(klass, &PvnProp::PvnRefText, GetRs(kPkg, "DefaultRefText"));
}
