// The compact series' top decorations in the plan: the chrome bar laid over an upright's top
// corner (Topdeco), the black pair of knobs placed the same way (Topdeco2), and the two lamps
// that hang on a bar's free end (TopdecoLight only on a chrome bar, TopdecoLight2 on any); each
// lamp lights the render with a white point light above its gable. A bar keeps clear of the
// other decorations and of a corner a high shelf blocks, and takes one lamp at most.
#include "dravik/tiskel/topdeco.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/acc/topdeco.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/tiskel/classes.h"
#include "dravik/tiskel/shelves.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/timer.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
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
#include "kernel/t3d/light3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"

// Registers four snapper classes in one tree: Topdeco at the root, Topdeco2 and TopdecoLight under
// it, TopdecoLight2 under TopdecoLight. They share most slot functions, which ask KindOf which
// member they serve. Enter gives colour and depth, and Reshape rebuilds pictures, snaps and
// attaches from these. A drop goes through DecoDoSnap onto an upright's corner or through
// LampDoSnap onto a bar's end, after which BarUpdateStateChange opens or closes both ends. A class
// whose parent isn't registered yet is skipped without notice, so the init functions must run from
// the root down.
ZR_SOURCE_NAME("dravik/tiskel/topdeco");

namespace {

constexpr const char kPkg[] = "DravikTiskel";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
constexpr int32_t kSlotGetLight3D = 128;
// The first is half the bar's width, which makes the bar 0.032 wide; the second is a knob's
// radius, so a knob is 0.045 across.
constexpr double kHalfBar = 0.016, kKnob = 0.0225;

// Fetches the base behaviour by class name and not through the object's own parent. A lamp's
// parent is Topdeco, whose slots hold the functions below, so going by the parent would call the
// same function again. Callers test the result for null before they use it.
template <class Fn> Fn Lonely(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

// True for derived classes as well. A null object, an object without a class and a class name that
// isn't registered all give false.
bool IsA(const Snapper* obj, const char* name)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, name) : nullptr;
    return klass && IsInstanceOf(klass, obj);
}
// False for derived classes, which is how the bar's key tells the small lamp from the large one
// derived from it.
bool IsExactly(const Snapper* obj, const char* name)
{
    ClassRecord* klass = obj && obj->klass ? GetClass(kPkg, name) : nullptr;
    return klass && reinterpret_cast<ClassRecord*>(ObjClass(obj)) == klass;
}

const DravikColor* ColourOf(const Snapper* obj)
{
    return obj ? static_cast<const DravikColor*>(GetObjPropOrNil(obj, &DravikProp::DravikColor))
               : nullptr;
}
// Returns an empty string and not null when there is no colour or no name, so the result can go
// straight into strcmp and a %s.
const char* ColourName(const Snapper* obj)
{
    const DravikColor* c = ColourOf(obj);
    const char* name = c ? DravikGetColorName(c) : nullptr;
    return name ? name : "";
}
rgb FillOf(const Snapper* obj)
{
    const DravikColor* c = ColourOf(obj);
    return c ? DravikGetColorRgb(c) : GetIndexColor(30);
}
// The local colour is deleted as soon as it has been put, so c must not be used after this.
void PutColour(Snapper* obj, const char* name)
{
    DravikColor* c = DravikNewStdColor(name);
    PutStructProp(obj, &DravikProp::DravikColor, reinterpret_cast<intptr_t>(c));
    DravikDeleteColor(&c);
}

enum class Kind {
    kBar,
    kKnobs,
    kLamp,
    kLamp2
};
// The order of the tests matters: TopdecoLight2 is also a TopdecoLight, and both lamps and the
// knobs are also Topdeco, so the most derived class comes first. Whatever matches no test, null
// included, comes out as a bar; a caller that isn't sure of its object must ask
// DravikTiskelIsTopdeco too.
Kind KindOf(const Snapper* obj)
{
    if (IsA(obj, "TopdecoLight2")) return Kind::kLamp2;
    if (IsA(obj, "TopdecoLight")) return Kind::kLamp;
    if (IsA(obj, "Topdeco2")) return Kind::kKnobs;
    return Kind::kBar;
}

// ---- Pictures, snaps and attaches ----

Graph* BarGraph(double depth, rgb c)
{
    Graph* g = NewGraph();
    // The rectangle is centred on the origin: a depth of 0.2 runs from y -0.1 to 0.1, the same
    // places where BarAttaches puts the lamp ends.
    Graph* r = AddGRect(g, -kHalfBar, -depth / 2, 2 * kHalfBar, depth, &gd::None);
    SetGraphFillColor(r, c);
    return g;
}

Graph* KnobsGraph(double depth, rgb c)
{
    Graph* g = NewGraph();
    // The centres lie one radius inside the ends, so the knobs' outer edges keep to the depth: 0.2
    // gives centres at -0.0775 and 0.0775 and edges at -0.1 and 0.1.
    for (const double y : {-depth / 2 + kKnob, depth / 2 - kKnob})
        SetGraphFillColor(AddGCircle(g, 0, y, kKnob, &gd::None), c);
    return g;
}

// Builds a new graph on each call. The flag `second` changes the picture of the large lamp alone;
// the other kinds look the same in both of their graphs.
Graph* MainGraph(Kind kind, double depth, rgb c, bool second)
{
    switch (kind) {
    case Kind::kKnobs:
        return KnobsGraph(depth, c);
    case Kind::kLamp:
        return BuildTopdecoLightGraph(c);
    case Kind::kLamp2:
        return BuildTopdecoLight2Graph(c, second ? 1 : 0);
    default:
        return BarGraph(depth, c);
    }
}

// Serves two callers: PutTemplates passes null and gets a new snap for the class, Reshape passes
// the object's list and has it updated in place. The second call of BeginSnapReshape closes what
// the first opened, and must stay after the last change to the snap.
Snap* DecoSnaps(Snap* list, Kind kind)
{
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    const bool lamp = kind == Kind::kLamp || kind == Kind::kLamp2;
    BeginSnapReshape(list);
    // The lamp's snap type is the one BarAttaches gives the bar's ends, which is what lets the two
    // meet. Get3D finds connections by the snap names set here, so names and look-ups must change
    // together.
    Snap* s =
        lamp ? NewSnapXY(kPkg, klass, nullptr, 0, 0, kPi / 2, &DravikSnap::TopDecoLight,
                         &DravikZname::TopDecoLight)
             : NewSnapXY(kPkg, klass, nullptr, 0, 0, kPi / 2, &DravikSnap::Topdeco, &zn::center);
    PutSnapShowSymbol(s, 1);
    BeginSnapReshape(nullptr);
    return list ? list : s;
}

// Makes the draw point and the two lamp ends, chained in a fixed order for a new list and for a
// reshaped one. The ends have opposite angles, 3/2 pi and 1/2 pi, so that a lamp points away from
// the bar on either side.
Attach* BarAttaches(Attach* list, double depth)
{
    if (list) BeginAttachReshape(list);
    Attach* first = AttachPointXY(nullptr, &zn::DrawCenter, 0, 0, &zt::Draw);
    PutAttachZGroup(first, &zg::DrawCenter);
    if (!list) PutAttachCarry(first);
    Attach* left = AttachPointXY(first, &zn::left, 0, depth / 2, &DravikSnap::TopDecoLight);
    AttachAngleXY(left, 0, depth / 2, 3 * kPi / 2, nullptr);
    Attach* right = AttachPointXY(left, &zn::right, 0, -depth / 2, &DravikSnap::TopDecoLight);
    AttachAngleXY(right, 0, -depth / 2, kPi / 2, nullptr);
    if (list) EndAttachReshape();
    return list ? list : first;
}

Attach* DecoAttaches(Attach* list, Snapper* obj, Kind kind, double depth)
{
    if (kind == Kind::kBar) return BarAttaches(list, depth);
    return MakeCenterDrawAttach(obj);
}

void Reshape(Snapper* obj)
{
    const Kind kind = KindOf(obj);
    const double d = Real(obj, &zcs::depth);
    const rgb c = FillOf(obj);
    PutObjGraphs(obj, MainGraph(kind, d, c, false), MainGraph(kind, d, c, true));
    DecoSnaps(GetObjSnaps(obj), kind);
    // Of the four kinds the bar alone has attaches that move with the depth; the others keep the
    // centre draw attach from their class.
    if (kind == Kind::kBar) DecoAttaches(GetObjAttaches(obj), obj, kind, d);
    // Comes last, since the bounds follow from the graphs just replaced.
    InvalidateBoundBox(obj);
}

const char* DefaultColour(Kind kind) { return kind == Kind::kKnobs ? "Black" : "Chrome"; }

void Enter(Snapper* obj, PointValue p)
{
    const Kind kind = KindOf(obj);
    PutColour(obj, DefaultColour(kind));
    // A lamp gets no depth here and keeps to the value its class was given, 0.01 or 0.62.
    if (kind == Kind::kBar || kind == Kind::kKnobs) PutRealProp(obj, &zcs::depth, 0.2);
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // The parent's handler may leave the object no longer fully alive, hence the test before
    // reshaping.
    if (IsFullyAlive(obj)) ReshapeObj(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    const Kind kind = KindOf(obj);
    if (kind == Kind::kLamp2) return NewTopdecoLight2ToolboxShape();
    if (kind == Kind::kLamp) return GetTiskelLampToolboxShape(obj);
    // The colour has to be on the object before FillOf reads it below. The picture uses a depth of
    // 0.2 at double scale, whatever the object's own depth.
    PutColour(obj, DefaultColour(kind));
    Graph* g = NewGraph();
    Graph* big = AddSubGraphScaled(g, 0, 0, 0, 2, &gd::None);
    AppendGraph(big, MainGraph(kind, 0.2, FillOf(obj), false));
    return g;
}

// One lamp at most: both ends close as soon as one holds something.
void BarUpdateStateChange(Snapper* obj)
{
    if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // Without both ends there is nothing to switch, and the look-ups by name below expect them.
    if (!FindAttach(obj, &zn::left) || !FindAttach(obj, &zn::right)) return;
    // Worked out afresh at each state change, so taking the lamp off opens both ends again. With a
    // lamp on the left, `free` is false and the left end closes along with the right.
    const bool free =
        !GetAttachNameConnect(obj, &zn::left) && !GetAttachNameConnect(obj, &zn::right);
    DravikQ5PutAttachActiveByName(obj, &zn::left, free ? 1 : 0);
    DravikQ5PutAttachActiveByName(obj, &zn::right, free ? 1 : 0);
}

void DecoDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // Done before the parent's handler, and skipped when no snap is given.
    if (snap) UpdateNeighborSnapPos(obj);
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
}

// Calls the base handler directly. Without this slot a lamp would inherit DecoDisconnected and its
// neighbour update from the bar.
void LampDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
}

int32_t IsTopdecoFn(Snapper* obj) { return DravikTiskelIsTopdeco(obj); }

// Refuses three cases: an owner that is neither an upright nor one of the two corner uprights,
// another decoration close by, and a corner blocked by a shelf. With no owner none of them
// applies, and the drop goes on to the base class.
int32_t DecoDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    Snapper* owner = attach ? attach->obj : nullptr;
    if ((owner && !DravikTiskelIsUpright(owner) && !IsA(owner, "TiskelUprightCorner1") &&
         !IsA(owner, "TiskelUprightCorner2")) ||
        (owner && TestNearbyCollision(obj, owner, &IsTopdecoFn)) ||
        DravikTiskelIsTopdecoCornerBlocked(obj, attach)) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    auto parent = Lonely<int32_t (*)(Snapper*, PointValue, const SnapAngle*)>(kStdDoSnap);
    return parent ? parent(obj, p, placement) : 0;
}

// Unlike a bar, a lamp is refused when it has no owner. IsTopdeco accepts knobs and lamps as well,
// so KindOf must confirm that the owner is a bar. TopdecoLight also wants the bar's colour to be
// "Chrome".
int32_t LampDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* owner = placement && placement->attach ? placement->attach->obj : nullptr;
    const bool onBar = owner && DravikTiskelIsTopdeco(owner) && KindOf(owner) == Kind::kBar;
    const bool fits =
        onBar && (KindOf(obj) == Kind::kLamp2 || !std::strcmp(ColourName(owner), "Chrome"));
    if (!fits) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // `fits` can be true only when there is a placement with an attach, so the pointer needs no
    // further test here.
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

void LampGetLight3D(Snapper* obj)
{
    const Point3Value at = DravikTiskelLampLightPos(obj);
    if (LtHandle light = NewNamedPointLight3D(at.x, at.y, at.z, 0.25, "White"))
        AppendLight3D(light);
}

void AddArticle(Snapper* obj, const char* key, double quantity, ItemList* list)
{
    DravikLookupItemArticle(obj, key, quantity, list);
}

void BarGetParts(Snapper* obj, ItemList* list)
{
    char key[200];
    DravikTiskelTopdecoKey(obj, key, sizeof key);
    // The knobs are counted as two pieces under one key, the bar as one.
    AddArticle(obj, key, KindOf(obj) == Kind::kKnobs ? 2 : 1, list);
}
// The small lamp is already paid for by its bar's key, so a line here would count it twice.
void LampNoParts(Snapper*, ItemList*) { }
// Needed because the class would otherwise inherit LampNoParts: the large lamp is an article of
// its own beside the bar.
void Lamp2GetParts(Snapper* obj, ItemList* list)
{
    char key[200];
    DravikTiskelTopdecoKey(obj, key, sizeof key);
    AddArticle(obj, key, 1, list);
}

Graph* Lamp2AnimateShape(Snapper*) { return BuildTopdecoLight2Graph(MakeRgbKind(0), 1); }

// The bar on its gable's top, 0.012 thick; the knobs as two small blocks; a lamp's housing on
// its bar.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    const Kind kind = KindOf(obj);
    const bool lamp = kind == Kind::kLamp || kind == Kind::kLamp2;
    // A lamp takes its height from the bar it hangs on, while a bar or pair of knobs uses itself.
    // A lamp on no bar, or a bar on no gable, has no body.
    Snapper* bar = lamp ? GetSnapNameConnect(obj, &DravikZname::TopDecoLight) : obj;
    if (!bar || !GetSnapNameConnect(bar, &zn::center)) return 0;
    // The sign is turned round so that the boxes below can add their thickness to `base`.
    const double base = -GetTopdecoBaseZ(bar);
    const double d = Real(obj, &zcs::depth);
    const char* chrome = Q5FinishOfColour("Chrome");
    std::vector<Q5Box> boxes;
    switch (kind) {
    case Kind::kBar:
        boxes = {{-kHalfBar, -d / 2, base, kHalfBar, d / 2, base + 0.012,
                  Q5FinishOfColour(ColourName(obj))}};
        break;
    case Kind::kKnobs:
        // Each knob becomes a block 0.045 square around the centre KnobsGraph uses, so plan and
        // body agree.
        for (const double y : {-d / 2 + kKnob, d / 2 - kKnob})
            boxes.push_back({-kKnob, y - kKnob, base, kKnob, y + kKnob, base + 0.03,
                             Q5FinishOfColour(ColourName(obj))});
        break;
    case Kind::kLamp:
        // The arm ends at 0.05 and the head starts at 0.048; the overlap of 0.002 leaves no gap
        // between them.
        boxes = {{-0.008, 0, base, 0.008, 0.05, base + 0.01, chrome},
                 {-0.024, 0.048, base, 0.024, 0.096, base + 0.03, chrome}};
        break;
    case Kind::kLamp2:
        // Starts at 0.012, the bar's thickness, so the housing lies on the bar and not in it.
        boxes = {{-kHalfBar, -0.03, base + 0.012, kHalfBar, 0.16, base + 0.03, chrome}};
        break;
    }
    return static_cast<intptr_t>(Q5BoxesBody3D(obj, boxes, quality));
}

// Returns null when the parent isn't registered or the class can't be made; the init functions
// then stop without setting slots.
SnapperClass* NewDecoClass(const char* name, const char* parentPkg, const char* parentName,
                           double depth)
{
    auto* parent = static_cast<SnapperClass*>(GetClass(parentPkg, parentName));
    SnapperClass* klass = parent ? NewSnapperClass(kPkg, name, parent, nullptr, nullptr) : nullptr;
    if (!klass) return nullptr;
    SetClassOwnGraphs(klass);
    PutRealProp(klass, &zcs::depth, depth);
    return klass;
}

// Builds the class's own pictures, snaps and attaches with the functions Reshape uses. A change to
// the snaps or attaches must hold for both ways, since a reshape works on a list that began as the
// class's.
void PutTemplates(SnapperClass* klass, Kind kind, double depth)
{
    const rgb c = GetIndexColor(30);
    PutClassGraphs(klass, MainGraph(kind, depth, c, false), MainGraph(kind, depth, c, true));
    PutClassSnaps(klass, DecoSnaps(nullptr, kind), 0.9,
                  kind == Kind::kBar ? BarAttaches(nullptr, depth) : MakeCenterDrawAttach(nullptr));
}

}  // namespace

int32_t DravikTiskelIsTopdeco(Snapper* obj) { return IsA(obj, "Topdeco") ? 1 : 0; }
int32_t DravikTiskelIsTopdeco2(Snapper* obj) { return IsA(obj, "Topdeco2") ? 1 : 0; }

double DravikTiskelHighestAccStand(Snapper* section)
{
    Snapper* elevation =
        section ? reinterpret_cast<Snapper*>(GetPropOrNil(section, &zp::ref)) : nullptr;
    if (!elevation) return 0;
    double highest = 0;
    // The walk starts at the record after the first. Objects in the deadpool and things that
    // aren't vertical accessories are passed over.
    for (Connect* c = GetObjConnects(elevation) ? GetObjConnects(elevation)->next : nullptr; c;
         c = c->next) {
        Snapper* o = GetConnectObj(c);
        if (!o || IsInDeadpool(o) || !DravikTiskelIsTiskelVerticalAcc(o)) continue;
        // Stand-on values count downwards, so -1.93 means a height of 1.93. The maximum starts at
        // 0, and anything lower leaves it there.
        if (auto stand = ObjSlot<double (*)(Snapper*, PointValue)>(o, kStdStandOn3Dz))
            highest = std::max(highest, -stand(o, MakePoint(0, 0)));
    }
    return highest;
}

int32_t DravikTiskelIsTopdecoCornerBlocked(Snapper*, Attach* attach)
{
    Snapper* owner = attach ? attach->obj : nullptr;
    if (!owner) return 0;
    // Any attach name other than TopLeft is taken as the right corner.
    const bool left = GetAttachName(attach) == &DravikZname::TopLeft;
    Snapper* neighbour = GetSnapNamePastEdgeConnect(owner, left ? &zn::left : &zn::right);
    const double a = Real(owner, left ? &DravikProp::LeftHeight : &DravikProp::RightHeight);
    const double e =
        std::max(DravikTiskelHighestAccStand(owner), DravikTiskelHighestAccStand(neighbour));
    // With a gable of 2.0 the limit is 1.9225: a shelf at 1.93 blocks the corner and one at 1.92
    // doesn't. A shelf exactly at the limit doesn't block either, as the excess must reach kSame.
    return e - (a - 0.0775) >= kSame ? 1 : 0;
}

void DravikTiskelTopdecoKey(Snapper* obj, char* key, int32_t size)
{
    // Rounded and not cut off, because a product such as 0.29 * 100 can come out just below 29 and
    // would then give 28.
    const int32_t cm = RoundToInt(Real(obj, &zcs::depth) * 100);
    switch (KindOf(obj)) {
    case Kind::kKnobs:
        mSafeSPrintfN(key, size, "Tiskel Topdeco2%s%d", ColourName(obj), cm);
        return;
    case Kind::kLamp2:
        mSafeSPrintfN(key, size, "Q5 TopdecoLight2%s", ColourName(obj));
        return;
    case Kind::kLamp:
        if (size > 0) key[0] = 0;
        return;
    case Kind::kBar:
        break;
    }
    Snapper* lamp = GetAttachNameConnect(obj, &zn::left);
    if (!lamp) lamp = GetAttachNameConnect(obj, &zn::right);
    // The test is for the exact class, so a large lamp leaves the bar's key as it is. A chrome bar
    // of 0.2 gives "Tiskel TopdecoChrome20", and with a small lamp "Tiskel TopdecoLightChrome20".
    const char* prefix = IsExactly(lamp, "TopdecoLight") ? "Tiskel TopdecoLight" : "Tiskel Topdeco";
    mSafeSPrintfN(key, size, "%s%s%d", prefix, ColourName(obj), cm);
}

Point3Value DravikTiskelLampLightPos(Snapper* lamp)
{
    const double z = GetTopdecoLightBaseZ(lamp);
    const bool large = KindOf(lamp) == Kind::kLamp2;
    return {lamp->p.x, lamp->p.y + (large ? 0.143 : 0.125), z + (large ? 0.085 : -0.0125)};
}

void InitTiskelTopdecoClass()
{
    SnapperClass* klass = NewDecoClass("Topdeco", "ZR", "LonelyRemoveClass", 0.2);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdUpdateStateChange, &BarUpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DecoDoSnap);
    SetStdSlot(klass, kStdDisconnected, &DecoDisconnected);
    SetStdSlot(klass, kStdGetParts, &BarGetParts);
    SetStdSlot(klass, kSlotGetCollideCurve, &GetTopdecoCollideCurve);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutTemplates(klass, Kind::kBar, 0.2);
}

void InitTiskelTopdeco2Class()
{
    SnapperClass* klass = NewDecoClass("Topdeco2", kPkg, "Topdeco", 0.2);
    if (!klass) return;
    // Puts the base behaviour back, since the knobs have no lamp ends to open or close. The other
    // slots come from Topdeco and find their way by KindOf.
    SetStdSlot(klass, kStdUpdateStateChange, Lonely<void (*)(Snapper*)>(kStdUpdateStateChange));
    PutTemplates(klass, Kind::kKnobs, 0.2);
}

void InitTiskelTopdecoLightClass()
{
    SnapperClass* klass = NewDecoClass("TopdecoLight", kPkg, "Topdeco", 0.01);
    if (!klass) return;
    // Replaces the bar's rules for uprights, which would refuse a bar as owner.
    SetStdSlot(klass, kStdDoSnap, &LampDoSnap);
    SetStdSlot(klass, kStdUpdateStateChange, Lonely<void (*)(Snapper*)>(kStdUpdateStateChange));
    SetStdSlot(klass, kStdDisconnected, &LampDisconnected);
    SetStdSlot(klass, kSlotGetLight3D, &LampGetLight3D);
    SetStdSlot(klass, kStdGetParts, &LampNoParts);
    PutTemplates(klass, Kind::kLamp, 0.01);
}

// Takes the drop rules, the disconnect handling and the light from TopdecoLight, and replaces the
// parts list and the animated shape.
void InitTiskelTopdecoLight2Class()
{
    SnapperClass* klass = NewDecoClass("TopdecoLight2", kPkg, "TopdecoLight", 0.62);
    if (!klass) return;
    SetStdSlot(klass, kStdAnimateShape, &Lamp2AnimateShape);
    SetStdSlot(klass, kStdGetParts, &Lamp2GetParts);
    PutTemplates(klass, Kind::kLamp2, 0.62);
}
