// The series' sink.
#include "dravik/q5/cabinets/sink.h"

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Sink";
constexpr double kPi = 3.141592653589793;

// Fetches the handler of the class this one is registered under, so that the overrides below can
// add to it instead of replacing it. Each caller copes with a null answer.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikHorizontalAcc", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

rgb FrameRgb(const Snapper* obj)
{
    return DravikGetColorRgb(
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor)));
}

// The carrier is whatever the sink's own snap hangs on; it is null while the sink stands free, and
// the 3D methods below test for that.
Snapper* Carrier(Snapper* sink) { return GetSnapNameConnect(sink, &DravikZname::Sink); }

// Puts each box in a subgraph of its own at the origin with scale 1, so x, y and z are the box's
// corner in the coordinates of the whole sink.
void Box(Graph* root, double x, double y, double z, double w, double d, double h, rgb fill)
{
    DravikAddBox(AddSubGraphScaled(root, 0, 0, 0, 1, &gd::None), x, y, z, w, d, h, fill,
                 kDravikNoOutline);
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = FrameRgb(obj);
    PutObjGraphs(obj, DravikQ5NewSinkGraph(w, d, h, colour),
                 DravikQ5NewSinkTopGraph(w, d, h, colour));
    // The snaps are updated in place from the new size, and the attach list is made empty as in
    // the class template: nothing can be hung on a sink.
    DravikQ5MakeSinkSnaps(obj->snap, w, d, h);
    MakeNoAttaches(obj->attach);
    InvalidateBoundBox(obj);
}

int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* cabinet = placement && placement->attach ? placement->attach->obj : nullptr;
    // A sink over no cabinet at all is not refused here; it goes on to the parent's handler. The
    // refusal applies to a cabinet whose sink place or top line is occupied.
    if (cabinet && !DravikQ5CabinetTakesSink(cabinet)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// The cabinet's top line closes (or opens again) with it, and its section hears of it.
void TellCabinet(Snapper* cabinet)
{
    // This also runs while things are being taken apart, so a cabinet that is no longer fully
    // alive gets no slot call.
    if (!cabinet || !IsFullyAlive(cabinet)) return;
    CallObjSlot(cabinet, kStdUpdateStateChange);
    if (Snapper* section = GetSnapNameConnect(cabinet, &zn::left))
        CallObjSlot(section, kStdUpdateStateChange);
}

void Connected(Snapper* obj, Snapper* other)
{
    // The parent handles the connection before the cabinet is told, so the cabinet works out its
    // state after that. Disconnected keeps the same order.
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    TellCabinet(other);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    TellCabinet(other);
}

// Gives the level of the sink's upper face. Levels count upwards as negative, so the height is
// subtracted: on a carrier answering -0.9, a sink 0.07 high answers -0.97. Without a carrier the
// level is 0.
double StandOn3Dz(Snapper* obj, PointValue p)
{
    Snapper* carrier = Carrier(obj);
    if (!carrier) return 0;
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(carrier, kStdStandOn3Dz);
    return (standOn ? standOn(carrier, p) : 0) - Real(obj, &zcs::height);
}

// The position starts from the carrier's own and is then shifted in x, so the shift has to follow
// the call that fills x. The z is replaced by the carrier's stand-on level, where the sink rests,
// without the sink's height that StandOn3Dz takes off. With no carrier or a null output pointer,
// nothing is written.
void GetRef3DPos(Snapper* obj, Attach*, double* x, double* y, double* z)
{
    Snapper* carrier = Carrier(obj);
    if (!carrier || !x || !y || !z) return;
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, nullptr, x, y, z);
    *x += 0.021;
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(carrier, kStdStandOn3Dz);
    *z = standOn ? standOn(carrier, MakePoint(0, 0)) : 0;
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    // The key is fixed, so neither size nor colour changes the article. It is booked under the
    // owner when there is one, else under the sink itself.
    DravikLookupItemArticle(owner ? owner : obj, "Q5 Sink", 1.0, list);
}

}  // namespace

Graph* DravikQ5NewSinkGraph(double w, double d, double h, rgb colour)
{
    Graph* root = NewGraph();
    const rgb squares = GetIndexColor(14);
    Box(root, 0, 0, 0, w, d, h, colour);
    // The basin and the squares are flat boxes at z = 0, the upper face, since z runs downwards in
    // these pictures. They are added after the worktop to lie over it. At 1.019 x 0.6 the basin
    // spans x 0.51 to 0.85 and y 0.15 to 0.45.
    Box(root, w / 2, d / 4, 0, w / 3, d / 2, 0, colour);
    // Both sides come from the width, which keeps the shape square whatever the depth: 0.204 each
    // way at w = 1.019.
    Box(root, w / 10, w / 12, 0, w / 5, w / 5, 0, squares);
    Box(root, w / 10, d - 3 * w / 12, 0, w / 5, w / 5, 0, squares);
    return root;
}

Graph* DravikQ5NewSinkTopGraph(double w, double d, double h, rgb colour)
{
    Graph* root = NewGraph();
    Box(root, 0, 0, 0, w, d, h, colour);
    return root;
}

Snap* DravikQ5MakeSinkSnaps(Snap* list, double w, double d, double h)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    // The snap lies on the back edge at z = h, the underside, where the sink meets the cabinet.
    // The marker is drawn at the front of the upper face.
    Snap* snap = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(w / 2, 0, h), kPi / 2,
                         &DravikSnap::Sink, &DravikZname::Sink);
    PutSnapShowSymbol(snap, 1);
    PutSnapDrawPos(snap, DravikQ5Projected(w / 2, d, 0));
    DravikQ5RestProjection();
    return list ? list : snap;
}

int32_t DravikQ5CabinetTakesSink(Snapper* cabinet)
{
    if (!cabinet) return 0;
    // The sink place is tested first, as an occupied one settles the answer without walking the
    // top line.
    if (GetAttachNameConnect(cabinet, &DravikZname::Sink)) return 0;
    bool taken = false;
    // The line is looked up before it is walked, so a cabinet without one counts as having nothing
    // on it. The sink's own class derives from the horizontal accessories.
    if (FindAttach(cabinet, &DravikZname::ShelfHor))
        ForEachLineItem(cabinet, &DravikZname::ShelfHor, &DravikIsHorizontalAcc, false,
                        [&](Snapper* item) {
                            if (DravikIsHorizontalAcc(item)) taken = true;
                        });
    return taken ? 0 : 1;
}

void InitSinkClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "DravikHorizontalAcc"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdStandOn3Dz, &StandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &GetRef3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &DravikQ5SinkBody3D);
    DravikColor* steel = DravikNewStdColor("Steel");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(steel));
    DravikDeleteColor(&steel);
    const double w = 1.019, d = 0.6, h = 0.07;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    const rgb colour = DravikGetStdColorRgb("Steel");
    // The template is drawn from the colour name, while an object reads its FrameColor property.
    // Both have to name the same colour for the two pictures to agree.
    PutClassGraphs(klass, DravikQ5NewSinkGraph(w, d, h, colour),
                   DravikQ5NewSinkTopGraph(w, d, h, colour));
    PutClassSnaps(klass, DravikQ5MakeSinkSnaps(nullptr, w, d, h), 0.9, MakeNoAttaches());
}
