// The series' cabinet shelves and their insertion.
#include "dravik/q5/cabinets/shelf.h"

#include <vector>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/cabinets/cabinet3d.h"
#include "dravik/q5/cabinets/carrier.h"
#include "dravik/q5/cabinets/tiskelbuild.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/devmode.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"

// Makes the shelves that a carrier places on its centre line, and registers their class CabShelf.
// A carrier calls one of the two insert functions, which work out the points on the line; NewShelf
// then creates and sizes the object, and Insert attaches it by its centre snap and has it rebuilt
// through its UpdateStateChange slot. From then on the shelf finds its carrier through that same
// snap, and takes its height in 3D from the carrier's line. The box graphs at the end are plain
// builders that keep no state.
ZR_SOURCE_NAME("dravik/q5/cabinets/shelf");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "CabShelf";
constexpr double kPi = 3.141592653589793;
constexpr double kBoard = 0.016;

// Fetches a slot of DravikShelfClass for the overrides here to call. The result may be null, so
// callers test it before the call.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikShelfClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

rgb FrameRgb(const Snapper* obj)
{
    return DravikGetColorRgb(
        reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor)));
}

Snapper* Carrier(Snapper* shelf) { return GetSnapNameConnect(shelf, &zn::center); }

// A null list makes the snap for the class; a given list is reshaped and handed back. The centre
// snap is left inactive, so Insert looks it up by name.
Snap* MakeShelfSnaps(Snap* list)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    Snap* center = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), kPi / 2,
                           &DravikSnap::LineV, &zn::center);
    PutSnapActive(center, 0);
    DravikQ5RestProjection();
    return list ? list : center;
}

// Rebuilds everything that depends on the size and colour properties: both graphs, the snap and
// the attaches. The bound box is invalidated last, since it depends on the new geometry.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb colour = FrameRgb(obj);
    Graph* second = DravikQ5NewShelfBoxGraph(nullptr, obj, w, d, h, colour);
    PutObjGraphs(obj, TiskelNewCabShelfGraph(nullptr, obj, w, d, h, colour), second);
    MakeShelfSnaps(obj->snap);
    TiskelCabShelfAttaches(obj->attach, obj, w, d, h, colour);
    InvalidateBoundBox(obj);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // The rebuild follows the parent's handler, so it also takes in what that handler changed.
    DravikQ5RebuildInPlace(obj);
}

void Click2(Snapper* obj, PointValue p) { DravikPavonexCenterClick2(obj, p); }

void ContextMenu(Snapper* obj, pseq* items, PointValue p)
{
    DravikCarrierContextMenu(obj, items, p);
}

// Both out values are optional and are filled in even for a null obj, for which the answer is
// null.
Attach* Std25DAttach(Snapper* obj, PointValue* p, int32_t* kind)
{
    if (p) *p = MakePoint(0.037, 0);
    if (kind) *kind = 2;
    return obj ? FindAttach(obj, &DravikZname::ShelfHor) : nullptr;
}

// A new shelf of the carrier's size on layer 4, not yet in the drawing.
Snapper* NewShelf(double w, double d, const DravikColor* colour, double h, int32_t isVirtual,
                  int32_t vShape)
{
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, kName));
    Snapper* shelf = klass ? NewSnapper(klass, 4) : nullptr;
    if (!shelf) return nullptr;
    // One board comes off at either side, so the shelf fits between the carcass walls: a carrier
    // 1.0 wide gets a shelf of 0.968.
    PutRealProp(shelf, &zcs::width, w - 2 * kBoard);
    PutRealProp(shelf, &zcs::depth, d - 2 * kBoard);
    if (colour) PutStructProp(shelf, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
    PutRealProp(shelf, &zcs::height, h);
    if (isVirtual) PutProp(shelf, &DravikProp::IsVirtual, 1);
    PutProp(shelf, &DravikProp::VShape, vShape ? 1 : 0);
    return shelf;
}

void Insert(Snapper* shelf, PointValue at, Attach* line)
{
    // NewShelf answers null when the class or the object can't be had, and its result comes here
    // untested.
    if (!shelf) return;
    AutoInsertObjSnap(shelf, at, FindSnap(shelf, &zn::center), line);
    // The shelf may not have survived the insertion, so it is tested before it is marked. The
    // state change comes last, because it rebuilds the shelf where it now hangs.
    if (!IsFullyAlive(shelf)) return;
    PutProp(shelf, &zp::AutoInserted, 1);
    CallObjSlot(shelf, kStdUpdateStateChange);
}

double Thickness(int32_t glass) { return glass ? 0.008 : kBoard; }

}  // namespace

int32_t DravikIsCabShelf(Snapper* obj) { return DravikQ5IsA(obj, kName); }

void DravikQ5AutoInsertShelf(Attach* line, int32_t n, double w, double d, const DravikColor* colour,
                             int32_t glass, int32_t withVirtual, int32_t vShape)
{
    if (!line || !IsAttachLine(line)) {
        if (IsDeveloper()) ZR_ERROR("ERROR", "DravikQ5AutoInsertShelf: no attachline\n");
        return;
    }
    const LineValue l = GetAttachLineGlobal(line);
    const double length = GetDistance(l.p1, l.p2);
    for (int32_t i = 1; i <= n; ++i)
        Insert(NewShelf(w, d, colour, Thickness(glass), 0, vShape),
               MakePoint(l.p2.x, l.p2.y + i * length / (n + 1)), line);
    if (withVirtual)
        Insert(NewShelf(w, d, colour, 0.0001, 1, vShape),
               MakePoint(l.p2.x, l.p2.y + length - kBoard), line);
}

void DravikQ5AutoInsertShelfAt(Attach* line, double w, double d, const DravikColor* colour,
                               int32_t glass, int32_t isVirtual, int32_t vShape, double distance)
{
    if (!line || !IsAttachLine(line)) {
        if (IsDeveloper()) ZR_ERROR("ERROR", "DravikQ5AutoInsertShelf: no attachline\n");
        return;
    }
    // Counts from p1 towards smaller y, the opposite way to DravikQ5AutoInsertShelf: with p1 at y
    // 2.0 and a distance of 0.5 the shelf lies at 1.5. A virtual shelf is 0.0001 thick whatever
    // the glass flag says.
    const PointValue p0 = GetAttachLineGlobal(line).p1;
    Insert(NewShelf(w, d, colour, isVirtual ? 0.0001 : Thickness(glass), isVirtual, vShape),
           MakePoint(p0.x, p0.y - distance), line);
}

Graph* DravikQ5NewShelfBoxGraph(void*, Snapper*, double w, double d, double h, rgb colour)
{
    return DravikQ5NewShelfSetBoxGraph(nullptr, w, d, h, colour);
}

Graph* DravikQ5NewShelfSetBoxGraph(void*, double w, double d, double h, rgb colour)
{
    return DravikMakeBox25DGraph(nullptr, w, d, h, colour);
}

Graph* DravikMakeBox25DGraph(Snapper*, double w, double d, double h, rgb colour)
{
    Graph* root = NewGraph();
    DravikAddBox(DravikAddGroup(root, &gd::None), -w / 2, 0, 0, w, d, h, colour, kDravikNoOutline);
    return root;
}

Graph* DravikQ5NewShelfSlab(double w, double d, double t, double z, rgb colour)
{
    Graph* root = NewGraph();
    // Only the width is reduced, the depth stays d: for w 1.0 the slab runs from -0.484 to 0.484.
    DravikAddBox(DravikAddGroup(root, &gd::None), -w / 2 + kBoard, 0, z, w - 2 * kBoard, d, t,
                 colour, kDravikNoOutline);
    return root;
}

double DravikQ5CabShelfStandOn3Dz(Snapper* shelf, PointValue p)
{
    Snapper* carrier = Carrier(shelf);
    Attach* line = carrier ? FindAttach(carrier, &zn::center) : nullptr;
    // A loose shelf, or a carrier without a centre line, gives nothing to measure from, so the
    // parent class answers.
    if (!line || !IsAttachLine(line)) {
        auto parent = Parent<double (*)(Snapper*, PointValue)>(kStdStandOn3Dz);
        return parent ? parent(shelf, p) : 0;
    }
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(carrier, kStdStandOn3Dz);
    // Heights grow downwards from p2: a carrier standing at 0.1 with the shelf 0.3 from p2 gives
    // 0.4. A carrier without the slot counts as 0.
    return (standOn ? standOn(carrier, p) : 0) +
           GetDistance(GetAttachLineGlobal(line).p2, GetSnapGlobalPos(shelf, &zn::center));
}

void DravikQ5CabShelfRef3DPos(Snapper* shelf, Attach* asking, double* x, double* y, double* z)
{
    if (!x || !y || !z) return;
    Snapper* carrier = Carrier(shelf);
    if (!carrier) {
        if (auto parent =
                Parent<void (*)(Snapper*, Attach*, double*, double*, double*)>(kStdGetRef3DPos))
            parent(shelf, asking, x, y, z);
        return;
    }
    const double standOn = DravikQ5CabShelfStandOn3Dz(shelf, MakePoint(0, 0));
    // For an asking attach only z is written; x and y keep what the caller put there.
    if (asking) {
        *z = standOn;
        return;
    }
    // The carrier is asked for x and y at its centre line. Its z is then replaced by the middle of
    // the shelf's thickness, 0.008 past the stand-on height for a 0.016 board, so this order
    // matters.
    if (auto pos = ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(carrier,
                                                                                   kStdGetRef3DPos))
        pos(carrier, FindAttach(carrier, &zn::center), x, y, z);
    *z = standOn + Real(shelf, &zcs::height) / 2;
}

void InitCabShelfClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "DravikShelfClass"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdClick2, &Click2);
    SetStdSlot(klass, kStdGetContextMenu, &ContextMenu);
    SetStdSlot(klass, kSlotStd25DAttach, &Std25DAttach);
    SetStdSlot(klass, kStdStandOn3Dz, &DravikQ5CabShelfStandOn3Dz);
    SetStdSlot(klass, kStdGetRef3DPos, &DravikQ5CabShelfRef3DPos);
    SetStdSlot(klass, kSlotGet3D, &DravikQ5CabShelfBody3D);
    // The colour made here belongs to this function, which deletes it once it has been put on the
    // class.
    DravikColor* colour = DravikNewStdColor("BeechFoil");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
    DravikDeleteColor(&colour);
    // The same three sizes feed the class's properties, graphs and attaches, so the class's
    // picture agrees with its default size.
    const double w = 1.019, d = 0.6, h = 0.01;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets60");
    const rgb beech = DravikGetStdColorRgb("BeechFoil");
    PutClassGraphs(klass, TiskelNewCabShelfGraph(nullptr, nullptr, w, d, h, beech),
                   DravikQ5NewShelfBoxGraph(nullptr, nullptr, w, d, h, beech));
    PutClassSnaps(klass, MakeShelfSnaps(nullptr), 0.9,
                  TiskelCabShelfAttaches(nullptr, nullptr, w, d, h, beech));
}
