// The compact series' plates: their base (a horizontal accessory lying on a shelf's centre,
// carrying what stands on its own line) and the glass plate, which a wire frame takes on its
// first drop. A plate has no free size: it takes the catalogue plate's size for the shelf under
// it (GlassPlateMatchTable of tiskel.db) and refuses a shelf the catalogue has none for.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/shelf.h"
#include "dravik/main/colour.h"
#include "dravik/main/geometry/face.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/class/snapper/woodplate.h"
#include "dravik/q5/hungbody3d.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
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
#include "kernel/custom/disconn.h"
#include "kernel/dbms/tabledb.h"
#include "std/common/classkit.h"

// Registers two snapper classes, a plate base derived from the main series' horizontal accessory
// and the glass plate derived from that base, and exports the helpers that size, name and insert
// glass plates. Behaviour hangs on class slots: a glass plate slot does its own part and hands on
// to the base's slot, which in turn may call the main series' one. The link to the shelf is the
// connection on the plate's centre snap, and position, 3D body and price lookup read it afresh
// through ShelfUnder. Size lives in the width, depth and height properties, so these must be set
// before a reshape, which rebuilds graphs, snaps and attaches from them. The base class must be
// registered before the glass plate, whose initialiser otherwise does nothing.
ZR_SOURCE_NAME("dravik/tiskel/plate");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr const char kBase[] = "TiskelPlateClass";
constexpr double kPi = 3.141592653589793;
// Wide enough to absorb floating-point noise, yet far below the 0.001 step in which the table
// states its sizes.
constexpr double kSame = 1e-10;
// The size a plate has until DravikTiskelMatchGlassPlate gives it another; width and depth here
// yield the codes 44 and 17.
constexpr double kW = 0.433, kD = 0.171, kH = 0.004;
// The shelves' bars: the plate lies on them, inside the bars' inset.
constexpr double kBarIn = 0.0105;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }

// Compares class records by identity, so an instance of a derived class does not count. A class
// that is not registered gives false.
bool IsExactly(const Snapper* obj, const char* name)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, name) : nullptr;
    return klass && reinterpret_cast<ClassRecord*>(ObjClass(obj)) == klass;
}

// Looks the slot up on a class fixed by name, not on the object's own class: a handler asking the
// object would get itself back and recurse. The result may be null, so callers test it before
// calling.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikHorizontalAcc", slot);
}
// The same one level down: the glass plate's handlers reach the base's through this.
template <class Fn> Fn Base(int32_t slot) { return ClassSlot<Fn>(kPkg, kBase, slot); }

const DravikColor* ColourOf(const Snapper* obj)
{
    return static_cast<const DravikColor*>(GetObjPropOrNil(obj, &DravikProp::ShelfColor));
}
const char* ColourName(const Snapper* obj)
{
    const DravikColor* c = ColourOf(obj);
    const char* name = c ? DravikGetColorName(c) : nullptr;
    return name ? name : "";
}
// Without a colour property the fill is index colour 30, the one the class's own graph is drawn
// with.
rgb FillOf(const Snapper* obj)
{
    const DravikColor* c = ColourOf(obj);
    return c ? DravikGetColorRgb(c) : GetIndexColor(30);
}

// Null when the plate is null, has no centre snap or has nothing connected there; callers must
// handle all three as lying on nothing.
Snapper* ShelfUnder(const Snapper* plate)
{
    return plate && FindSnap(plate, &zn::center) ? GetSnapNameConnect(plate, &zn::center) : nullptr;
}

void UpdateState(Snapper* obj)
{
    if (obj && IsFullyAlive(obj)) CallObjSlot(obj, kStdUpdateStateChange);
}

// ---- The base ----

// Laid on a wire shelf or frame, the plate wakes the elevation the shelf hangs in; on anything
// else, the holder of what it lies on.
void BaseConnected(Snapper* obj, Snapper* other)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (!other) return;
    if (DravikTiskelIsWireShelf(other) || DravikTiskelIsWireFrame(other)) {
        // A wire shelf or frame that hangs in nothing has no holder, and control falls through to
        // the general case below.
        if (Snapper* holder = GetSnapNameConnect(other, &zn::left)) {
            UpdateState(holder);
            return;
        }
    }
    Snapper* carrier = ShelfUnder(obj);
    // The carrier's left snap is looked for first, since what the plate lies on need not be
    // something hung by its left side.
    if (carrier && carrier != other && FindSnap(carrier, &zn::left))
        UpdateState(GetSnapNameConnect(carrier, &zn::left));
}

// Lifted off by its own snap, the plate takes what stands on it along.
void BaseDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // A disconnection that starts from another object's snap, such as an item being taken off the
    // plate, leaves the rest standing.
    if (snap && snap->obj == obj) {
        // Collected before anything is put in the deadpool, so the walk does not depend on the
        // connection list staying unchanged meanwhile.
        std::vector<Snapper*> lying;
        for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next)
            if (Snapper* o = GetConnectObj(c)) lying.push_back(o);
        for (Snapper* o : lying) PutInDeadpool(o, 1);
    }
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    // Comes last, so that the object left behind is updated after the inherited handler has run.
    if (other && IsFullyAlive(other)) UpdateState(other);
}

int32_t BaseStackLayer2(Snapper* obj, int32_t layer)
{
    auto parent = Parent<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return DravikStackShelfLineItems(obj, parent ? parent(obj, layer) : layer);
}

// On nothing the plate stands at 0, as every accessory that lies on nothing.
double BaseStandOn3Dz(Snapper* obj, PointValue p)
{
    Snapper* carrier = ShelfUnder(obj);
    if (!carrier) return 0;
    auto standOn = ObjSlot<double (*)(Snapper*, PointValue)>(carrier, kStdStandOn3Dz);
    // Heights grow downwards, so subtracting the plate's height raises the result: a carrier
    // standing things at 0.5 puts a 0.004 thick plate at 0.496. A carrier without the slot counts
    // as 0.
    return (standOn ? standOn(carrier, p) : 0) - Real(obj, &zcs::height);
}

// ---- The glass plate ----

Graph* PlateGraph(Snapper* obj, double w, double d, double h, rgb fill)
{
    DravikQ5RestProjection();
    Graph* graph = NewGraph();
    Graph* sub = AddSubGraphScaled(graph, 0, 0, 0, 1, &gd::None);
    const int32_t line = obj && IsAnimating(obj) ? 1 : DravikContrast(fill);
    DravikAddTurnedFace(sub, -w / 2, 0, -h, 0, 0, 0, w, d, fill, 4, line);
    DravikAddTurnedFace(sub, -w / 2, d, -h, kPi / 2, 0, 0, w, h, fill, 4, line);
    DravikAddTurnedFace(sub, -w / 2, 0, -h, 0, -kPi / 2, 0, h, d, fill, 4, line);
    DravikQ5RestProjection();
    return graph;
}

// With a null list the new centre snap is returned for the class to take; with an object's list
// that same list comes back, which is why Reshape can ignore the result. The closing
// BeginSnapReshape(nullptr) must stay paired with the opening call.
Snap* PlateSnaps(Snap* list, double, double d, double h)
{
    DravikQ5RestProjection();
    BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* center = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), 3 * kPi / 2,
                           &DravikSnap::TiskelPlatePoint, &zn::center);
    PutSnapShowSymbol(center, 1);
    // The snap itself sits at the origin, while its mark is drawn at depth d, raised by the
    // plate's height.
    PutSnapDrawPos(center, DravikQ5Projected(0, d, -h));
    BeginSnapReshape(nullptr);
    DravikQ5RestProjection();
    return list ? list : center;
}

// Takes all sizes and the colour from the properties, so a change to one of them shows only after
// this has run.
void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    PutObjGraphs(obj, PlateGraph(obj, w, d, h, FillOf(obj)), MakePlateBoxGraph(obj, w, d, h));
    PlateSnaps(GetObjSnaps(obj), w, d, h);
    MakePlateAttaches(GetObjAttaches(obj), obj, w, d, h);
    InvalidateBoundBox(obj);
}

Attach* Std25DAttach(Snapper* obj, PointValue* offset, int32_t* kind)
{
    // Either output pointer may be null when the caller wants only the attach.
    if (offset) *offset = MakePoint(0.0245, 0);
    if (kind) *kind = 2;
    return FindAttach(obj, &DravikZname::ShelfHor);
}

Graph* ToolboxShape(Snapper* obj)
{
    // Must come before FillOf below, which reads the colour this sets.
    DravikTiskelPutPlateColor(obj);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    const rgb fill = FillOf(obj);
    DravikQ5RestProjection();
    Graph* graph = NewGraph();
    Graph* outer = AddSubGraphScaled(graph, 0, 0, 0, 4, &gd::None);
    Graph* inner = AddSubGraphScaled(outer, 0, 0, 0, 1, &gd::None);
    DravikAddTurnedFace(inner, 0, 0, 0, 0, 0, 0, w, d, fill, 4, kDravikNoOutline);
    DravikAddTurnedFace(inner, 0, d, 0, kPi / 2, 0, 0, w, h, fill, 4, kDravikNoOutline);
    DravikAddTurnedFace(inner, 0, 0, 0, 0, -kPi / 2, 0, h, d, fill, 4, kDravikNoOutline);
    DravikQ5RestProjection();
    return graph;
}

void Enter(Snapper* obj, PointValue p, int32_t flag)
{
    DravikTiskelPutPlateColor(obj);
    if (auto parent = Base<void (*)(Snapper*, PointValue, int32_t)>(kStdEnter))
        parent(obj, p, flag);
}

// Matching may resize the plate, so it happens before the inherited snap, which then works with
// the final size. Without a live shelf or a catalogue size the plate is refused and the inherited
// snap never runs.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* shelf = placement && placement->attach && IsFullyAlive(placement->attach->obj)
                         ? placement->attach->obj
                         : nullptr;
    if (!shelf || !DravikTiskelMatchGlassPlate(obj, shelf)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Base<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

int32_t StackLayer2(Snapper* obj, int32_t layer)
{
    // The plate keeps the given layer and what follows starts one higher: given 5, the plate is on
    // 5 and the base's stacking begins at 6.
    PutObjLayer2(obj, layer);
    auto parent = Base<int32_t (*)(Snapper*, int32_t)>(kSlotUpdateStackLayer2);
    return parent ? parent(obj, layer + 1) : layer + 1;
}

void Drop(Snapper* obj, PointValue p)
{
    if (auto parent = Base<void (*)(Snapper*, PointValue)>(kStdDrop)) parent(obj, p);
    // Tested after the inherited drop, which may have left the object without a class.
    if (obj && obj->klass) ReshapeObj(obj);
}

void Connected(Snapper* obj, Snapper* other)
{
    if (auto parent = Base<void (*)(Snapper*, Snapper*)>(kStdConnected)) parent(obj, other);
    if (!obj || !obj->klass) return;
    // Half the matched width replaces the class's initial thickness values: 0.433 gives 0.2165 on
    // both sides. The inherited handler has already run, and the reshape follows the new values.
    const double half = Real(obj, &zcs::width) / 2;
    PutRealProp(obj, &zcs::UpThick, half);
    PutRealProp(obj, &zcs::DownThick, half);
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (other && DravikTiskelIsWireFrame(other) && IsFullyAlive(other))
        UpdateNeighborSnapPos(other);
    if (auto parent = Base<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
}

// Centred on the shelf it lies on, at the shelf's stand-on height; on nothing, nothing.
void Ref3DPos(Snapper* obj, Attach* attach, double* x, double* y, double* z)
{
    Snapper* shelf = ShelfUnder(obj);
    if (!shelf || !x || !y || !z) return;
    // With an attach the position is relative to the plate itself, so only the height matters.
    if (attach) {
        *x = *y = 0;
        *z = BaseStandOn3Dz(obj, MakePoint(0, 0));
        return;
    }
    if (auto pos =
            ObjSlot<void (*)(Snapper*, Attach*, double*, double*, double*)>(shelf, kStdGetRef3DPos))
        pos(shelf, nullptr, x, y, z);
    *x += Real(shelf, &zcs::width) / 2 - Real(obj, &zcs::width) / 2 + kBarIn;
    *y += Real(shelf, &zcs::depth) / 2 - Real(obj, &zcs::depth) / 2;
}

void GetRefParts(Snapper* obj, Snapper* section, ItemList* list)
{
    // Listing the plate here as well would count it twice.
    if (DravikTiskelIsPlateInWireFrame(obj)) return;
    char key[kDravikLookupKeySize];
    DravikTiskelGlassPlateKey(obj, key, sizeof key);
    DravikLookupItemArticle(section ? section : obj, key, 1, list);
}

// A glass slab on the shelf's top (heights grow downwards in the shelf's frame).
intptr_t Get3D(Snapper* obj, int32_t)
{
    Snapper* shelf = ShelfUnder(obj);
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The origin below is derived from how the shelf hangs, so a shelf connected to nothing on its
    // left gives no body. Written as !(w > 0), the size tests also turn away NaN.
    if (!shelf || !GetSnapNameConnect(shelf, &zn::left) || !(w > 0) || !(d > 0) || !(h > 0))
        return 0;
    double rot = 0;
    const Point3Value origin = DravikQ5HungBackOrigin(shelf, &rot);
    const double x = kBarIn + (Real(shelf, &zcs::width) - w) / 2;
    // The block starts at -h and is h high, so its underside rests at 0, the shelf's top.
    const double y = (Real(shelf, &zcs::depth) - d) / 2;
    return DravikQ5Body3D({{{DravikQ5AxisBlock(x, y, -h, w, d, h)}, ColourName(obj)}}, origin, rot);
}

}  // namespace

// Unlike IsExactly, this accepts derived classes, so glass plates count as well as the base.
int32_t DravikTiskelIsPlate(const Snapper* obj)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, kBase) : nullptr;
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

int32_t DravikTiskelIsPlateInWireFrame(const Snapper* plate)
{
    return DravikTiskelIsWireFrame(ShelfUnder(plate));
}

// Every width other than the two tested gets the code 78, zero included.
const char* DravikTiskelGlassPlateWidthCode(double width)
{
    if (Same(width, 0.433)) return "44";
    if (Same(width, 0.604)) return "58";
    return "78";
}

const char* DravikTiskelGlassPlateDepthCode(double depth)
{
    // The deep sections' plate is its own article: listing it as the shallow one would price it
    // wrong.
    return Same(depth, 0.351) ? "35" : "17";
}

// A 0.433 by 0.171 plate with a colour named ClearGlass gives "Tiskel GlassPlate44x17ClearGlass".
// Without a colour the key ends after the depth code. GetRefParts looks the article up by this
// text, so its format must agree with the catalogue's keys.
void DravikTiskelGlassPlateKey(const Snapper* plate, char* key, int32_t size)
{
    mSafeSPrintfN(key, size, "Tiskel GlassPlate%sx%s%s",
                  DravikTiskelGlassPlateWidthCode(Real(plate, &zcs::width)),
                  DravikTiskelGlassPlateDepthCode(Real(plate, &zcs::depth)), ColourName(plate));
}

// Besides answering, this changes the plate: on success it has the catalogue's width and depth. On
// failure its size is untouched.
int32_t DravikTiskelMatchGlassPlate(Snapper* plate, Snapper* shelf)
{
    if (!plate || !shelf) return 0;
    if (IsExactly(shelf, "CornerWireShelf1") || IsExactly(shelf, "CornerWireShelf2")) return 0;
    const char* table = "GlassPlateMatchTable";
    char size[200];
    // The key is in whole hundredths: a shelf of 0.58 by 0.19 gives "58x19". Rounding is needed
    // because 100 * 0.58 comes out just below 58 in floating point, and cutting it off would give
    // 57.
    mSafeSPrintfN(size, sizeof size, "%dx%d", RoundToInt(100 * Real(shelf, &zcs::width)),
                  RoundToInt(100 * Real(shelf, &zcs::depth)));
    const char* holder = FindTablePkg(kPkg, table);
    if (!holder) return 0;
    int32_t found = 0;
    double mw = 0, md = 0;
    // The loop does not stop at the first hit; each later usable row replaces the earlier one, and
    // the sorted keys make that outcome repeatable.
    for (const std::string& key : DravikSortedTupleKeys(holder, table)) {
        const char* dim = GetTupleSTR(holder, table, key.c_str(), "shelfDim");
        if (!dim || std::strcmp(dim, size) != 0) continue;
        // The table holds thousandths as integers: 433 becomes 0.433, the value the width code
        // compares with.
        const double w = GetTupleINT(holder, table, key.c_str(), "width") / 1000.0;
        const double d = GetTupleINT(holder, table, key.c_str(), "depth") / 1000.0;
        // A row without a size would make a plate that fits nothing.
        if (!(w > 0) || !(d > 0)) continue;
        mw = w;
        md = d;
        found = 1;
    }
    if (!found) return 0;
    // A plate that already fits skips the reshape, which spares the work when the same shelf is
    // tried again during a drag.
    if (Same(mw, Real(plate, &zcs::width)) && Same(md, Real(plate, &zcs::depth))) return 1;
    PutRealProp(plate, &zcs::width, mw);
    PutRealProp(plate, &zcs::depth, md);
    DravikQ5ReshapeDragged(plate);
    return 1;
}

Snapper* DravikTiskelInsertFramePlate(Attach* center)
{
    Snapper* frame = center ? center->obj : nullptr;
    // An occupied centre is turned away before a plate is created, so calling this again for the
    // same frame adds no second one.
    if (!frame || !IsFullyAlive(frame) || GetAttachNameConnect(frame, &zn::center)) return nullptr;
    auto* klass = static_cast<SnapperClass*>(GetClass(kPkg, "GlassPlate"));
    Snapper* plate = klass ? NewSnapper(klass, 4) : nullptr;
    if (!plate) return nullptr;
    DravikTiskelPutPlateColor(plate);
    if (!DravikTiskelMatchGlassPlate(plate, frame)) {
        const char* name = ObjClass(frame) && ObjClass(frame)->name ? ObjClass(frame)->name : "";
        zprintf("   No matching plate for %x %s\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(frame)), name);
        // The plate is not attached to anything yet, so it has to be deleted here or it would be
        // left over.
        DeleteSnapper(plate);
        return nullptr;
    }
    // Needed even after a successful match, which does not reshape a plate whose initial size
    // already fits; the colour put above would then not show.
    ReshapeObj(plate);
    AutoInsertSnapAtAttach(FindSnap(plate, &zn::center), center);
    // The insertion may fail to keep the plate alive, so the pointer is handed out only after this
    // test.
    return IsFullyAlive(plate) ? plate : nullptr;
}

void InitTiskelPlateClass()
{
    // The main series' class must already be registered; without it no plate class is made, and
    // the glass plate's initialiser then stops too.
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "DravikHorizontalAcc"));
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, kBase, parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    PutClassSelectLayer(klass, 0);
    SetStdSlot(klass, kStdConnected, &BaseConnected);
    SetStdSlot(klass, kStdStandOn3Dz, &BaseStandOn3Dz);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &BaseStackLayer2);
    SetStdSlot(klass, kStdDisconnected, &BaseDisconnected);
}

// Slots not set here, such as the stand-on height, come from the base class.
void InitTiskelGlassPlateClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, kBase));
    SnapperClass* klass =
        parent ? NewSnapperClass(kPkg, "GlassPlate", parent, nullptr, nullptr) : nullptr;
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kSlotStd25DAttach, &Std25DAttach);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &StackLayer2);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdConnected, &Connected);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdGetRef3DPos, &Ref3DPos);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    DravikColor* clear = DravikNewStdColor("ClearGlass");
    PutStructProp(klass, &DravikProp::ShelfColor, reinterpret_cast<intptr_t>(clear));
    DravikDeleteColor(&clear);
    PutRealProp(klass, &zcs::width, kW);
    PutRealProp(klass, &zcs::depth, kD);
    PutRealProp(klass, &zcs::height, kH);
    PutRealProp(klass, &zcs::UpThick, kH);
    PutRealProp(klass, &zcs::DownThick, 0.001);
    PutProp(klass, &zcs::LineStepFloor, 1);
    PutProp(klass, &zcs::LineStepRoof, 1);
    PutRealProp(klass, &zcs::StandOnThick, 0);
    // The class has no object to read from, so the starting sizes are passed directly; they must
    // agree with the properties put above, from which an instance's first reshape draws.
    PutClassGraphs(klass, PlateGraph(nullptr, kW, kD, kH, GetIndexColor(30)),
                   MakePlateBoxGraph(nullptr, kW, kD, kH));
    PutClassSnaps(klass, PlateSnaps(nullptr, kW, kD, kH), 0.9,
                  MakePlateAttaches(nullptr, nullptr, kW, kD, kH));
}
