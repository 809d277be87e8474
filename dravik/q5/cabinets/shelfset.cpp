// The wardrobe's set of three shelves: dropped into a wardrobe it sets in three real shelves on
// the wardrobe's centre line and stays, drawn as its box, as their article.
#include <cmath>

#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/cabinets/bedcabinet.h"
#include "dravik/q5/cabinets/shelf.h"
#include "dravik/q5/cabinets/wardrobe.h"
#include "dravik/q5/class/snapper/support.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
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
#include "kernel/custom/disconn.h"
#include "std/common/classkit.h"

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "WardrobeShelves";
constexpr double kPi = 3.141592653589793;
constexpr double kMiddle = 0.33;  // the middle shelf above the drawer block
constexpr double kLowest = 1.098;
constexpr double kSame = 1e-10;

Q5KeyCheck gKey {"dravik/q5/cabinets/shelf", 256, 0};

// Looks slots up on DravikShelfClass in DravikMain, although InitWardrobeShelvesClass registers
// the class under CabShelf. An override that chains through here therefore steps over whatever
// CabShelf itself puts in that slot. The callers test the answer for null before calling it.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "DravikShelfClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

const DravikColor* Colour(const Snapper* obj)
{
    return reinterpret_cast<const DravikColor*>(GetPropOrNil(obj, &DravikProp::FrameColor));
}

// Serves the class template, which passes no list, and Reshape, which passes the object's own
// snaps. With a list the snap is made between reshape calls and the list comes back; without one
// the new snap is the answer. The projection is shared, so it is put at rest before points are
// projected and again on leaving. The snap sits at the back edge, x = 0, because the set is
// centred on its own origin; the marker is drawn d further forward.
Snap* MakeSnaps(Snap* list, double d)
{
    auto* klass = static_cast<SnapClass*>(GetClass(kPkg, "BasicSnapClass"));
    if (list) BeginSnapReshape(list);
    DravikQ5RestProjection();
    Snap* center = NewSnap(kPkg, klass, nullptr, DravikQ5Projected(0, 0, 0), kPi / 2,
                           &DravikSnap::WardrobeShelves, &zn::center);
    PutSnapShowSymbol(center, 1);
    PutSnapDrawPos(center, DravikQ5Projected(0, d, 0));
    DravikQ5RestProjection();
    return list ? list : center;
}

void Reshape(Snapper* obj)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    // The first graph stays empty and the box goes in as the second, the same split as the class
    // graphs, so an object looks like its template.
    PutObjGraphs(obj, NewGraph(),
                 DravikQ5NewShelfSetBoxGraph(nullptr, w, d, h, DravikGetColorRgb(Colour(obj))));
    MakeSnaps(GetObjSnaps(obj), d);
    InvalidateBoundBox(obj);
}

// Three boards, as the set's three shelves stand, a step apart.
Graph* Slabs(Snapper* obj, double step)
{
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth);
    const rgb colour = DravikGetColorRgb(Colour(obj));
    Graph* root = NewGraph();
    for (const double z : {step, 0.0, -step})
        AppendGraph(root, DravikQ5NewShelfSlab(w, d, 0.01, z, colour));
    return root;
}
// The fixed step 0.15 is half the class height of 0.3, so at that height the toolbox picture and
// the animated one show the same spacing. AnimateShape follows the object's height instead.
Graph* ToolboxShape(Snapper* obj) { return Slabs(obj, 0.15); }
Graph* AnimateShape(Snapper* obj) { return Slabs(obj, Real(obj, &zcs::height) / 2); }

// Lets the shelf class finish its drop first and then looks at what is left: an object that is
// gone, still counts as dropped or hangs on nothing at its centre snap inserts no shelves.
void Drop(Snapper* obj, PointValue p)
{
    if (auto drop = Parent<void (*)(Snapper*, PointValue)>(kStdDrop)) drop(obj, p);
    if (!obj || !IsFullyAlive(obj) || IsDropped(obj)) return;
    Snapper* wardrobe = GetSnapNameConnect(obj, &zn::center);
    if (!wardrobe) return;
    const double w = Real(obj, &zcs::width), d = Real(obj, &zcs::depth),
                 h = Real(obj, &zcs::height);
    Attach* center = FindAttach(wardrobe, &zn::center);
    // The height is the span between the outer shelves, centred on kMiddle. With h = 0.3 the
    // shelves go in at 0.18, 0.33 and 0.48. They take the set's own width, which DoSnap has
    // matched to the wardrobe.
    for (const double at : {kMiddle - h / 2, kMiddle, kMiddle + h / 2})
        DravikQ5AutoInsertShelfAt(center, w, d, Colour(obj), 0, 0, 0, at);
}

// Only a wardrobe takes the set, which takes the wardrobe's width.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* target = placement && placement->attach ? placement->attach->obj : nullptr;
    if (!DravikIsWardrobe(target)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    const double w = Real(target, &zcs::width);
    // The width is taken over before the parent places the set, so placement works with the final
    // shape. The tolerance spares a reshape on each further move over the same wardrobe.
    if (std::fabs(Real(obj, &zcs::width) - w) >= kSame) {
        PutRealProp(obj, &zcs::width, w);
        DravikQ5ReshapeDragged(obj);
    }
    auto parent = Parent<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// Taken out, the wardrobe's lowest shelves are placed on their line again.
void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Parent<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
    if (!other || !DravikIsWardrobe(other)) return;
    for (int i = 0; i < 5; ++i) {
        Snapper* shelf = GetAttachNameConnect(other, &zn::center);
        if (!shelf || !DravikIsCabShelf(shelf)) break;
        // The stand-on value counts upwards as negative, so it is negated here to compare as a
        // height with kLowest.
        const double v = -DravikQ5CabShelfStandOn3Dz(shelf, MakePoint(0, 0));
        // A shelf at 0.33 is placed again; one at 1.098, or within kSame of it, is left where it
        // is, so rounding cannot pull a shelf on the limit into the group.
        if (v < kLowest && std::fabs(v - kLowest) >= kSame)
            if (Snap* s = FindSnap(shelf, &zn::center)) UpdateSnapPos(s);
    }
}

void GetRefParts(Snapper* obj, Snapper* owner, ItemList* list)
{
    const char* colour = DravikGetColorName(Colour(obj));
    char key[256];
    // The width goes into the key in whole hundredths, rounded: 0.829 gives W83. A missing colour
    // name becomes an empty string, because a null must not reach the %s.
    DravikQ5AccKey(&gKey, key, "Q5 WardrobeShelvesW%d%s", RoundToInt(Real(obj, &zcs::width) * 100),
                   colour ? colour : "");
    DravikQ5AccArticle(obj, owner, key, list);
}

// The set's three shelves stand in 3D themselves.
intptr_t Get3D(Snapper*, int32_t) { return 0; }

}  // namespace

void InitWardrobeShelvesClass()
{
    // CabShelf is fetched by name, so its class has to be registered before this runs.
    auto* parent = static_cast<SnapperClass*>(GetClass(kPkg, "CabShelf"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kStdAnimateShape, &AnimateShape);
    SetStdSlot(klass, kStdToolboxSelectActive, &DravikQ5WoodChoiceIsBeechFoil);
    SetStdSlot(klass, kStdDrop, &Drop);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kSlotGetRefParts, &GetRefParts);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    DravikColor* colour = DravikNewStdColor("BeechFoil");
    PutStructProp(klass, &DravikProp::FrameColor, reinterpret_cast<intptr_t>(colour));
    DravikDeleteColor(&colour);
    const double w = 0.829, d = 0.6, h = 0.3;
    PutRealProp(klass, &zcs::width, w);
    PutRealProp(klass, &zcs::depth, d);
    PutRealProp(klass, &zcs::height, h);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5Cabinets60");
    // There is no object yet, so the size and the colour are passed in directly. They have to
    // agree with the properties set above, or the class picture would differ from a newly reshaped
    // object.
    PutClassGraphs(
        klass, NewGraph(),
        DravikQ5NewShelfSetBoxGraph(nullptr, w, d, h, DravikGetStdColorRgb("BeechFoil")));
    PutClassSnaps(klass, MakeSnaps(nullptr, d), 0.9, nullptr);
}
