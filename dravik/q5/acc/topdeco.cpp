// The top decorations of the series and their lamps.
#include "dravik/q5/acc/topdeco.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dravik/main/article.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/colour.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/acc/pattern.h"
#include "dravik/q5/body3d.h"
#include "dravik/q5/choices.h"
#include "dravik/q5/class/snapper/support.h"
#include "dravik/q5/classref.h"
#include "dravik/q5/common.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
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
#include "kernel/t3d/light3d.h"
#include "std/common/classkit.h"
#include "std/common/drawattach.h"

// Handles a strip that sits on a section's top corner and the two lamps that hang on the strip's
// ends. A strip's drag runs DoSnap twice: the first pass fits the length, moves the strip and
// starts its animate step, and the pass nested in that step tests for collisions and makes the
// snap. The two passes share file-level state, which DecoBeginAnimation clears. Wall form and
// direction are kept as properties on the strip, and drawing, snap, attaches and 3D body derive
// their offset and turn from them and from the seat. The lamps replace most of the strip's slots
// with their own.
ZR_SOURCE_NAME("dravik/q5/acc/topdeco");

namespace {

constexpr const char kPkg[] = "DravikQ5";
constexpr const char kName[] = "Topdeco";
constexpr const char kLight[] = "TopdecoLight";
constexpr const char kLight2[] = "TopdecoLight2";
constexpr const char kTable[] = "TopdecoLookupTable";
constexpr double kPi = 3.141592653589793;
constexpr double kSame = 1e-10;
// The strip is twice this wide, 0.032.
constexpr double kHalfWidth = 0.016;
// The length a strip gets at a wall. It also marks the form: a strip that sits nowhere counts as a
// wall strip when it has exactly this length.
constexpr double kWallDepth = 0.074;
constexpr double kClassDepth = 0.62;
constexpr int32_t kSlotGetLight3D = 128;
// The unit in which the large lamp's outline and its 3D arm are measured.
constexpr double kU = 0.055;

Q5KeyCheck gKey {"dravik/q5/acc/topdeco", 200, 0};
Q5KeyCheck gCodeKey {"dravik/q5/acc/topdeco", 200, 0};
Q5KeyCheck gLight2Key {"dravik/q5/acc/topdeco", 200, 0};

// The drag of a strip: the nested snap of its own placing, the last candidate taken and the last
// one without a collision, both of this drag and this strip only, and the retry counter of the
// limited drag. All cleared when a drag starts.
struct Candidate {
    // Kept beside the placement so that a candidate left by one strip is not used for another.
    Snapper* deco = nullptr;
    SnapAngle at {};
};
int32_t gTopdecoPlacing = 0;
Candidate gTopdecoLastSnap;
Candidate gTopdecoGoodSnap;
int32_t gTopdecoDragDepth = 0;
// What the nested snap of the strip's own drag step decided, for the step that ran it.
int32_t gTopdecoNestedSnapped = 0;
// Keeps the after-load hook from being registered a second time when the class is initialised
// again.
bool gTopdecoLight2HookSet = false;

double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }
int32_t Word(const Snapper* obj, EnumSym symbol)
{
    return obj ? static_cast<int32_t>(GetPropOrNil(obj, symbol)) : 0;
}
bool Same(double a, double b) { return std::fabs(a - b) < kSame; }
// Fetches a slot straight from LonelyRemoveClass, not from the object's direct parent. For the
// lamps, whose class is built on the strip's, this passes over the strip's own version. The
// callers test for null before they call.
template <class Fn> Fn Lonely(int32_t slot)
{
    return ClassSlot<Fn>("ZR", "LonelyRemoveClass", slot);
}

rgb ColourOf(const Snapper* obj) { return DravikQ5ColourRgb(obj, &DravikProp::DravikColor); }
const char* ColourNameOf(const Snapper* obj)
{
    return DravikQ5ColourName(obj, &DravikProp::DravikColor);
}

void PutChrome(Snapper* obj) { DravikQ5PutStdColor(obj, &DravikProp::DravikColor, "Chrome"); }

// The section the strip sits on and whether on its left top corner; null when it sits nowhere.
Snapper* SeatOf(Snapper* deco, Attach** attach)
{
    // The section can be found while the attach is not, so callers that need the side have to test
    // the attach as well.
    Snapper* section = deco ? GetSnapNameConnect(deco, &zn::center) : nullptr;
    Attach* a = section ? MatchingAttach(deco, &zn::center) : nullptr;
    if (attach) *attach = a;
    return section;
}
bool IsTopLeft(const Attach* a) { return a && GetAttachName(a) == &DravikZname::TopLeft; }

// The backward rule of one side of the section (the strip's own steps 1 and 2).
int32_t BackwardAt(Snapper* section, int32_t left)
{
    // One call delivers both gables; the side then selects the gable and the two corner flags to
    // read.
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    const GableInfo& g = left ? l : r;
    EnumSym up = left ? &DravikProp::CornerLeftIsUp : &DravikProp::CornerRightIsUp;
    EnumSym otherUp = left ? &DravikProp::CornerRightIsUp : &DravikProp::CornerLeftIsUp;
    int32_t result = 0;
    // A gable that is not the section's own is shared with the neighbour on that side, and then
    // the neighbour decides. Without a neighbour the answer stays 0.
    if (!g.own) {
        if (Snapper* n = DravikQ5GetSideNeighbour(section, left)) {
            result = DravikQ5IsSideNeighbourOf(section, n, left);
            // A neighbour that is a corner is asked for its flag: the one of the same name when it
            // is a side neighbour in the same sense, otherwise the opposite flag, negated.
            if (DravikQ5IsCorner1(n)) result = result ? Word(n, up) : !Word(n, otherUp);
        }
    } else if (DravikQ5IsCorner1(section)) {
        // With its own gable only a corner section can turn the strip, and it does so when the
        // corner flag of that side is not set.
        result = !Word(section, up);
    }
    return result ? 1 : 0;
}

// The placement of the builders: the wall form's offset and turn, then turned back when the
// strip is; the attach builder away from the wall takes the first only.
void Placement(Snapper* deco, double* offset, double* angle, bool backward)
{
    *offset = *angle = 0;
    // The offset and the turn have to be filled in before the second call, which only changes
    // their signs.
    const int32_t wall = GetTopdecoWallPlacement(deco, offset, angle);
    if (backward || wall) ApplyTopdecoBackward(deco, offset, angle);
}

// ---- The strip ----

void Reshape(Snapper* obj)
{
    // The builders read the seat and the wall properties themselves, so these must be up to date
    // on the object before a reshape is asked for.
    const double d = Real(obj, &zcs::depth);
    const rgb colour = ColourOf(obj);
    PutObjGraphs(obj, BuildTopdecoGraph(obj, d, colour), BuildTopdecoGraph2(obj, d, colour));
    BuildTopdecoSnaps(obj->snap, obj);
    BuildTopdecoAttaches(obj->attach, obj, d);
    InvalidateBoundBox(obj);
}

Graph* ToolboxShape(Snapper* obj)
{
    // The colour is set on the object before it is read, so the icon shows the finish the strip
    // will have.
    DravikQ5SetTopdecoColor(obj);
    const rgb colour = ColourOf(obj);
    Graph* g = NewGraph();
    Graph* band = AddGPath(g, 0, 0, 1, &gd::None);
    SetGraphFillColor(band, colour);
    GPathMoveToXY(band, 1, -0.15);
    GPathLineToXY(band, 0.15, -0.15);
    // The path attributes are cleared before and after each arc or ellipse, so that an end point
    // or radius set for one curve does not reach the next.
    ResetGPathAttr();
    PutGPathAttrEndPoint(0.15, 0.15);
    PutGPathAttrRadius(-0.15);
    AddGPathArc(band);
    ResetGPathAttr();
    GPathLineToXY(band, 1, 0.15);
    EndGPath(band, 1);
    Graph* end = AddGPath(g, 1, -0.15, 1, &gd::None);
    SetGraphFillColor(end, colour);
    ResetGPathAttr();
    PutGPathAttrStartDir(3 * kPi / 2);
    PutGPathAttrEndDir(3 * kPi / 2);
    AddGPathEllipse(end, 0.15, 0.15, 0.05);
    ResetGPathAttr();
    EndGPath(end, 1);
    return g;
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    if (!IsFullyAlive(obj)) return;
    // A lamp on either end closes both ends, so a strip carries one lamp at a time; both open
    // again when it is gone.
    const bool busy = GetAttachNameConnect(obj, &zn::left) || GetAttachNameConnect(obj, &zn::right);
    DravikQ5PutAttachActiveByName(obj, &zn::left, busy ? 0 : 1);
    DravikQ5PutAttachActiveByName(obj, &zn::right, busy ? 0 : 1);
}

void Disconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    // The neighbours are placed again before the parent's handler runs, and only when the strip's
    // connection was lost through a snap.
    if (snap) UpdateNeighborSnapPos(obj);
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
}

// What a new drag of a strip must not inherit from an earlier one.
void DecoBeginAnimation(Snapper* obj, PointValue p)
{
    gTopdecoPlacing = 0;
    gTopdecoDragDepth = 0;
    gTopdecoLastSnap = {};
    gTopdecoGoodSnap = {};
    // The flag lives on the object while the candidate lives in this file. NestedSnap asks for
    // both, so they are reset together; the flag is written only when it is set.
    if (obj && GetPropOrNil(obj, &DravikProp::HasGoodFullSnap))
        PutProp(obj, &DravikProp::HasGoodFullSnap, 0);
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kStdBeginAnimation)) parent(obj, p);
}

void Enter(Snapper* obj, PointValue p)
{
    DravikQ5SetTopdecoColor(obj);
    // A finish without a row keeps the class's length: a strip of length 0 would list no article.
    const double depth = TopdecoDepthOfColour(ColourNameOf(obj));
    if (depth > 0) PutRealProp(obj, &zcs::depth, depth);
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    // The parent's enter step comes first and the reshape last, so the drawing is built with the
    // colour and the length chosen above.
    ReshapeObj(obj);
}

// The lamp classes are built on the strip's class, so the second test is needed to keep a strip's
// own lamp from counting as a collision.
int32_t DecorationOnly(Snapper* obj) { return IsTopdeco(obj) && !DravikQ5IsA(obj, kLight); }

int32_t SnapTo(Snapper* obj, const SnapAngle& at)
{
    return SnapToAttach(obj, at.snap, at.attach, at.angle, at.point);
}

// The second snap, inside the strip's own drag step at its new place.
int32_t NestedSnap(Snapper* obj, PointValue p, const SnapAngle* placement, Snapper* section)
{
    // Without a collision the present candidate becomes the good one, to fall back on later in the
    // same drag, and the strip snaps there.
    if (!TestNearbyCollision(obj, section, &DecorationOnly)) {
        PutProp(obj, &DravikProp::HasGoodFullSnap, 1);
        gTopdecoGoodSnap = gTopdecoLastSnap;
        return gTopdecoNestedSnapped = SnapTo(obj, gTopdecoLastSnap.at);
    }
    const Candidate& good = gTopdecoGoodSnap;
    // The good place is usable only if the flag is set, it was recorded for this strip, and the
    // object that carries its attach is still fully alive. The order matters: the attach is tested
    // before its object is read.
    const bool hadGood = GetPropOrNil(obj, &DravikProp::HasGoodFullSnap) && good.deco == obj &&
                         good.at.attach && IsFullyAlive(good.at.attach->obj);
    // A collision on the section that also holds the last good place puts the strip back at that
    // place instead of letting it go.
    if (hadGood && good.at.attach->obj == section)
        return gTopdecoNestedSnapped = SnapTo(obj, good.at);
    gTopdecoNestedSnapped = 0;
    // The flag is cleared before the drag is run again, so the repeated step takes the full path
    // through DoSnap and fits the length for its new section.
    if (hadGood) gTopdecoPlacing = 0;
    DravikQ5Refuse(obj, p);
    if (hadGood) {
        // The collision may repeat in the new drag step, which could lead back here; the counter
        // and the limit of 8 bound that recursion.
        Q5CounterKeeper keep(&gTopdecoDragDepth);
        CallDragPosLimited(obj, p, placement->attach, 8, &gTopdecoDragDepth);
    }
    return 0;
}

// Works in two passes, told apart by gTopdecoPlacing. The outer pass fits and moves the strip,
// then runs its animate step, from which the nested pass arrives here again and goes on to
// NestedSnap.
int32_t DoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Attach* attach = placement ? placement->attach : nullptr;
    Snapper* section = attach ? attach->obj : nullptr;
    if (!section) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    const int32_t left = IsTopLeft(attach) ? 1 : 0;
    int32_t changed = 0;
    // Both calls store what they find on the strip and raise changed without clearing it, so one
    // reshape serves both. The direction needs the wall result, hence the order.
    const int32_t wall = IsTopdecoAtWall(obj, section, left, &changed);
    DecideTopdecoBackward(obj, section, left, wall, &changed);
    if (changed) DravikQ5ReshapeDragged(obj);
    // Wall form and direction have been refreshed by now for the nested pass too; the length was
    // fitted by the outer pass.
    if (gTopdecoPlacing) return NestedSnap(obj, p, placement, section);
    // Raised when the length is altered in either direction, not just when it grows.
    int32_t longer = 0;
    const int32_t ok =
        wall ? FitTopdecoWallDepth(obj, &longer) : FitTopdecoDepth(obj, section, &longer);
    if (!ok) {
        // A fit can fail after it has altered the length, so the drawing is brought into line
        // before the strip is refused.
        if (longer) DravikQ5ReshapeDragged(obj);
        DravikQ5Refuse(obj, p);
        return 0;
    }
    // Recorded before the animate step because the nested pass snaps to this record and not to its
    // own placement.
    gTopdecoLastSnap = {obj, *placement};
    PointValue at {};
    double rot = 0;
    // Works out where the strip would lie on the attach without connecting it, so that the
    // collision test sees it at its new place.
    PlaceOnAttach(obj, placement->snap, attach, placement->point.x, placement->point.y,
                  placement->angle, &at, &rot);
    AnimatePosRotOffset(obj, at, rot);
    // Stays set until this function returns, so the reshape and the animate step below both run
    // under it.
    Q5ScopedFlag placing(&gTopdecoPlacing);
    if (longer) DravikQ5ReshapeDragged(obj);
    // The animate slot returns nothing, so the nested pass leaves its result in this variable.
    // Clearing it first makes a step without a nested snap count as not snapped.
    gTopdecoNestedSnapped = 0;
    if (auto animate = ObjSlot<void (*)(Snapper*, PointValue)>(obj, kStdAnimate)) animate(obj, p);
    return gTopdecoNestedSnapped;
}

void GetParts(Snapper* obj, ItemList* list)
{
    // UpdateStateChange allows one lamp, so looking at the right end only when the left is empty
    // finds it.
    Snapper* lamp = GetAttachNameConnect(obj, &zn::left);
    if (!lamp) lamp = GetAttachNameConnect(obj, &zn::right);
    // The class name is compared exactly, so the large lamp does not count: it lists an article of
    // its own, whereas the small one is covered by the strip's key.
    const bool lit = lamp && std::strcmp(ObjClass(lamp)->name, kLight) == 0;
    char key[200];
    // For a strip 0.62 long the key ends in 62, after the prefix and the word for the finish.
    DravikQ5AccKey(&gKey, key, "%s%s%d", lit ? "Q5 TopdecoLight" : "Q5 Topdeco",
                   DravikKeyWord(ColourNameOf(obj)), DravikQ5Cm(Real(obj, &zcs::depth)));
    DravikQ5AccArticle(obj, obj, key, list);
}

// The strip as a thin chrome slab on the gable's top, turned as the plan draws it.
intptr_t Get3D(Snapper* obj, int32_t quality)
{
    const double d = Real(obj, &zcs::depth);
    if (!(d > 0) || !GetSnapNameConnect(obj, &zn::center)) return 0;
    double offset = 0, angle = 0;
    Placement(obj, &offset, &angle, true);
    // GetTopdecoBaseZ gives heights as negative numbers, so the sign is turned for the 3D body.
    const double base = -GetTopdecoBaseZ(obj);
    // The turn is 0, 90 or -90 degrees, and a tolerance of one degree is ample to tell them apart.
    // Lying across, the strip swaps its half sizes: at a wall hx is 0.037 and hy is 0.016.
    const bool across = std::fabs(std::fabs(angle) - 90) < 1;
    const double hx = across ? d / 2 : kHalfWidth, hy = across ? kHalfWidth : d / 2;
    const char* finish = Q5FinishOfColour(ColourNameOf(obj));
    return Q5BoxesBody3D(obj, {{-hx, offset - hy, base, hx, offset + hy, base + 0.012, finish}},
                         quality);
}

// ---- The lamps ----

Graph* LampGraph(Snapper* obj, bool full)
{
    // The large lamp has a reduced drawing for the second graph; the small one uses the same
    // drawing for both.
    const rgb colour = ColourOf(obj);
    if (DravikQ5IsA(obj, kLight2)) return BuildTopdecoLight2Graph(colour, full ? 0 : 1);
    return BuildTopdecoLightGraph(colour);
}

Snap* BuildTopdecoLightSnaps(Snap* list)
{
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnapXY(kPkg, klass, nullptr, 0, 0, kPi / 2, &DravikSnap::TopDecoLight,
                        &DravikZname::TopDecoLight);
    PutSnapShowSymbol(s, 1);
    return list ? list : s;
}

void LampReshape(Snapper* obj)
{
    PutObjGraphs(obj, LampGraph(obj, true), LampGraph(obj, false));
    BuildTopdecoLightSnaps(obj->snap);
    MakeCenterDrawAttach(obj);
    InvalidateBoundBox(obj);
}

void LampEnter(Snapper* obj, PointValue p)
{
    // Lamps come in chrome whatever colour was chosen for the strips, so the colour is put before
    // the reshape reads it.
    PutChrome(obj);
    if (auto parent = Lonely<void (*)(Snapper*, PointValue)>(kStdEnter)) parent(obj, p);
    ReshapeObj(obj);
}

void LampUpdateStateChange(Snapper* obj)
{
    // Replaces the strip's version, which would switch the attaches at the left and right ends; a
    // lamp has only its centre attach to draw with.
    if (auto parent = Lonely<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
}

void Lamp2UpdateStateChange(Snapper* obj)
{
    LampUpdateStateChange(obj);
    // Brings a dropped lamp back onto its attach. During loading this is left to AfterLoad, when
    // the connections can be followed.
    if (!IsBinLoading() && IsDropped(obj) && IsFullyAlive(obj)) SecureSnapPos(obj);
}

void LampDisconnected(Snapper* obj, Snapper* other, Snap* snap)
{
    if (auto parent = Lonely<void (*)(Snapper*, Snapper*, Snap*)>(kStdDisconnected))
        parent(obj, other, snap);
}

int32_t LampDoSnap(Snapper* obj, PointValue p, const SnapAngle* placement)
{
    Snapper* deco = placement && placement->attach ? placement->attach->obj : nullptr;
    // The large lamp fits any strip, the small one only those that IsTopdecoLightable accepts.
    const bool fits = DravikQ5IsA(obj, kLight2) ? IsTopdeco(deco) != 0 : IsTopdecoLightable(deco);
    if (!fits) {
        DravikQ5Refuse(obj, p);
        return 0;
    }
    return SnapToAttach(obj, placement->snap, placement->attach, placement->angle,
                        placement->point);
}

void LampGetLight3D(Snapper* obj, int32_t)
{
    const double h = GetTopdecoLightBaseZ(obj);
    const bool large = DravikQ5IsA(obj, kLight2) != 0;
    // The light's place relative to the lamp, forward and in height, differs between the two
    // lamps, which share this function.
    const double dy = large ? 0.143 : 0.125, dz = large ? 0.085 : -0.0125;
    // The light is added only when one was created.
    if (LtHandle light = NewNamedPointLight3D(obj->p.x, obj->p.y + dy, h + dz, 0.25, "White"))
        AppendLight3D(light);
}

// The small lamp adds nothing to the list because GetParts switches the strip's key to the one
// with a light.
void LampNoParts(Snapper*, ItemList*) { }

void Lamp2GetParts(Snapper* obj, ItemList* list)
{
    char key[200];
    DravikQ5AccKey(&gLight2Key, key, "%s%s", "Q5 TopdecoLight2", DravikKeyWord(ColourNameOf(obj)));
    DravikQ5AccArticle(obj, obj, key, list);
}

// While it is dragged the large lamp is shown by its outline path alone, without the cross lines
// and the disc.
Graph* Lamp2AnimateShape(Snapper*) { return BuildTopdecoLight2Graph(MakeRgbKind(0), 1); }

Graph* Lamp2ToolboxShape(Snapper*) { return NewTopdecoLight2ToolboxShape(); }

// A housing on the strip's top: the small lamp's stem and head, the large lamp's arm.
intptr_t LampGet3D(Snapper* obj, int32_t quality)
{
    Snapper* deco = GetSnapNameConnect(obj, &DravikZname::TopDecoLight);
    if (!deco) return 0;
    const double base = -GetTopdecoBaseZ(deco);
    const char* finish = Q5FinishOfColour("Chrome");
    std::vector<Q5Box> boxes;
    // The arm runs from -0.0275 to 0.15125, the same extent as the plan drawing. The small lamp's
    // head starts at 0.048, 0.002 before its stem ends, so the two boxes overlap without a gap.
    if (DravikQ5IsA(obj, kLight2))
        boxes = {{-0.016, -kU / 2, base - 0.01, 0.016, 2.75 * kU, base + 0.012, finish}};
    else
        boxes = {{-0.008, 0, base, 0.008, 0.05, base + 0.01, finish},
                 {-0.024, 0.048, base, 0.024, 0.096, base + 0.03, finish}};
    return Q5BoxesBody3D(obj, boxes, quality);
}

void AfterLoad(Snapper* obj, int32_t)
{
    // The hook is handed loaded objects of other kinds too, so the class is tested first.
    if (IsTopdecoLight2(obj)) SecureSnapPos(obj);
}

void PutStripShape(SnapperClass* klass)
{
    const rgb colour = GetIndexColor(30);
    // With a null strip the builders use no offset and no turn, so the class holds the plain form
    // away from a wall.
    PutClassGraphs(klass, BuildTopdecoGraph(nullptr, kClassDepth, colour),
                   BuildTopdecoGraph2(nullptr, kClassDepth, colour));
    PutClassSnaps(klass, BuildTopdecoSnaps(nullptr, nullptr), 0.9,
                  BuildTopdecoAttaches(nullptr, nullptr, kClassDepth));
}

void PutLampShape(SnapperClass* klass, bool large)
{
    const rgb colour = GetIndexColor(30);
    PutClassGraphs(klass,
                   large ? BuildTopdecoLight2Graph(colour, 0) : BuildTopdecoLightGraph(colour),
                   large ? BuildTopdecoLight2Graph(colour, 1) : BuildTopdecoLightGraph(colour));
    PutClassSnaps(klass, BuildTopdecoLightSnaps(nullptr), 0.9, MakeCenterDrawAttach(nullptr));
    // Overrides the depth on the lamp's class with the strip's starting length.
    PutRealProp(klass, &zcs::depth, kClassDepth);
}

}  // namespace

int32_t IsTopdeco(Snapper* obj) { return DravikQ5IsA(obj, kName); }
int32_t IsTopdecoLight2(Snapper* obj) { return DravikQ5IsA(obj, kLight2); }

int32_t IsTopdecoLightable(Snapper* obj)
{
    if (!IsTopdeco(obj)) return 0;
    const char* name = ColourNameOf(obj);
    if (!name || std::strcmp(name, "Chrome") != 0) return 0;
    const double d = Real(obj, &zcs::depth);
    // The lengths are compared within the tolerance and not exactly. A wall strip, 0.074 long,
    // fails this test and so takes no small lamp.
    return Same(d, 0.28) || Same(d, 0.41) || Same(d, 0.62) ? 1 : 0;
}

SnapperClass* SelectTopdeco(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kName, 3, a, b);
}
SnapperClass* SelectTopdecoLight(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kLight, 4, a, b);
}
SnapperClass* SelectTopdecoLight2(const char* toolboxPkg, int32_t a, int32_t b)
{
    return DravikQ5SelectAcc(toolboxPkg, kLight2, 4, a, b);
}

int32_t GetTopdecoWallPlacement(Snapper* deco, double* offset, double* angle)
{
    *offset = *angle = 0;
    if (!deco) return 0;
    Attach* attach = nullptr;
    Snapper* section = SeatOf(deco, &attach);
    // A seated strip follows the wall flag of its side of the section, and 0 when the attach is
    // not known. A strip without a seat has just its length to go by.
    int32_t wall = 0;
    if (section)
        wall = attach ? Word(section,
                             IsTopLeft(attach) ? &DravikProp::LeftIsWand : &DravikProp::RightIsWand)
                      : 0;
    else
        wall = Same(Real(deco, &zcs::depth), kWallDepth) ? 1 : 0;
    // The angle is in degrees. For a section 0.383 deep the offset is -(0.1915 + 0.026) = -0.2175,
    // taken from the depth that IsTopdecoAtWall stored on the strip.
    if (wall) {
        *offset = -(Real(deco, &DravikProp::TopDecoWandDepth) / 2 + 0.021 + 0.005);
        *angle = 90;
    }
    return wall ? 1 : 0;
}

int32_t ApplyTopdecoBackward(Snapper* deco, double* offset, double* angle)
{
    if (!deco) return 0;
    Attach* attach = nullptr;
    Snapper* section = SeatOf(deco, &attach);
    // A seated strip asks its section each time; one without a seat, or whose attach is not known,
    // keeps the direction stored last.
    const int32_t result = section && attach ? BackwardAt(section, IsTopLeft(attach) ? 1 : 0)
                                             : Word(deco, &DravikProp::Backward);
    // Both signs are turned together, so -0.2175 and 90 become 0.2175 and -90, while a strip away
    // from a wall stays at 0 and 0.
    if (result) {
        *offset = -*offset;
        *angle = -*angle;
    }
    // Writes the direction back to the strip, so building a drawing can change this property. It
    // is written only when it differs.
    if (Word(deco, &DravikProp::Backward) != result) PutProp(deco, &DravikProp::Backward, result);
    return result;
}

Graph* BuildTopdecoGraph(Snapper* deco, double d, rgb colour)
{
    double offset = 0, angle = 0;
    Placement(deco, &offset, &angle, true);
    Graph* g = NewGraph();
    // The offset applies to the turned group as a whole, and the angle is converted from degrees
    // to the radians the graph call takes.
    Graph* turned = AddSubGraphScaled(g, 0, offset, angle * kPi / 180, 1, &gd::None);
    SetGraphFillColor(AddGRect(turned, -kHalfWidth, -d / 2, 2 * kHalfWidth, d, &gd::None), colour);
    // A second rectangle of the same size stays at the origin, neither moved nor turned, with line
    // type 0. BuildTopdecoGraph2 is the same drawing without it.
    SetGraphLineType(AddGRect(g, -kHalfWidth, -d / 2, 2 * kHalfWidth, d, &gd::None), 0);
    return g;
}

Graph* BuildTopdecoGraph2(Snapper* deco, double d, rgb colour)
{
    double offset = 0, angle = 0;
    Placement(deco, &offset, &angle, true);
    Graph* g = NewGraph();
    Graph* turned = AddSubGraphScaled(g, 0, offset, angle * kPi / 180, 1, &gd::None);
    SetGraphFillColor(AddGRect(turned, -kHalfWidth, -d / 2, 2 * kHalfWidth, d, &gd::None), colour);
    return g;
}

Snap* BuildTopdecoSnaps(Snap* list, Snapper* deco)
{
    double offset = 0, angle = 0;
    // Worked out before the list is opened for reshaping, since it looks up the strip's connection
    // through the center snap.
    Placement(deco, &offset, &angle, true);
    if (list) BeginSnapReshape(list);
    auto* klass = static_cast<SnapClass*>(LookupClass(kPkg, "BasicSnapClass"));
    Snap* s = NewSnapXY(kPkg, klass, nullptr, 0, 0, kPi / 2, &DravikSnap::Topdeco, &zn::center);
    PutSnapShowSymbol(s, 1);
    // The snap itself stays at the origin; just its marker moves with the strip's offset.
    PutSnapDrawPos(s, MakePoint(0, offset));
    return list ? list : s;
}

Attach* BuildTopdecoAttaches(Attach* list, Snapper* deco, double d)
{
    double offset = 0, angle = 0;
    const int32_t wall = GetTopdecoWallPlacement(deco, &offset, &angle);
    // The direction is applied for the wall form alone, where the offset is not 0 and enters the
    // places of the ends below.
    if (wall) ApplyTopdecoBackward(deco, &offset, &angle);
    if (list) BeginAttachReshape(list);
    Attach* center = AttachPointXY(nullptr, &zn::DrawCenter, 0, 0, &zt::Draw);
    PutAttachZGroup(center, &zg::DrawCenter);
    // Set once, when the attaches are first made; a reshape leaves it alone.
    if (!list) PutAttachCarry(center);
    // Away from a wall the ends lie at half the length along y, at 0.31 and -0.31 for a strip of
    // 0.62. At a wall they lie along x, 0.037 to either side, which is half of kWallDepth.
    const double lx = wall ? -0.037 : 0, ly = wall ? offset : d / 2;
    const double rx = wall ? 0.037 : 0, ry = wall ? offset : -d / 2;
    Attach* left = AttachPointXY(center, &zn::left, lx, ly, &DravikSnap::TopDecoLight);
    // Each end gets its point and its angle from the same coordinates, and the two angles are half
    // a turn apart, so a lamp on either end points away from the strip.
    AttachAngleXY(left, lx, ly, wall ? 0 : 3 * kPi / 2, &DravikSnap::TopDecoLight);
    Attach* right = AttachPointXY(left, &zn::right, rx, ry, &DravikSnap::TopDecoLight);
    AttachAngleXY(right, rx, ry, wall ? kPi : kPi / 2, &DravikSnap::TopDecoLight);
    // Closes the reshape opened above, under the same condition, so the two calls stay paired.
    if (list) EndAttachReshape();
    return list ? list : center;
}

Curve* GetTopdecoCollideCurve(Snapper* deco, Snapper*)
{
    Curve* c = NewCurve(2, 1);
    // While the strip moves, the curve is a short line across it, so its length does not count. At
    // rest it spans two opposite corners with 0.01 to spare on each side: 0.026 by 0.32 for a
    // length of 0.62.
    if (deco && IsAnimating(deco)) {
        AddCurvePoint(c, 0.026, 0);
        AddCurvePoint(c, -0.026, 0);
    } else {
        const double half = Real(deco, &zcs::depth) / 2 + 0.01;
        AddCurvePoint(c, -0.026, -half);
        AddCurvePoint(c, 0.026, half);
    }
    return c;
}

int32_t IsTopdecoAtWall(Snapper* deco, Snapper* section, int32_t left, int32_t* changed)
{
    EnumSym mine = left ? &DravikProp::LeftIsWand : &DravikProp::RightIsWand;
    EnumSym theirs = left ? &DravikProp::RightIsWand : &DravikProp::LeftIsWand;
    int32_t wall = Word(section, mine);
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    // When the gable belongs to the neighbour, the neighbour's flag replaces the section's. Which
    // of its two flags applies depends on how the two sections stand to each other.
    if (!(left ? l : r).own)
        if (Snapper* n = DravikQ5GetSideNeighbour(section, left))
            wall = Word(n, DravikQ5IsSideNeighbourOf(section, n, left) ? mine : theirs);
    wall = wall ? 1 : 0;
    // The section's depth is kept on the strip for the wall form and 0 otherwise. It has to be
    // current before the strip is reshaped, because the offset is computed from it.
    const double depth = wall ? Real(section, &zcs::depth) : 0;
    if (!Same(depth, Real(deco, &DravikProp::TopDecoWandDepth))) {
        // Raises changed without clearing it, so the caller sets it to 0 first and can pass the
        // same variable on.
        PutRealProp(deco, &DravikProp::TopDecoWandDepth, depth);
        *changed = 1;
    }
    return wall;
}

int32_t DecideTopdecoBackward(Snapper* deco, Snapper* section, int32_t left, int32_t wall,
                              int32_t* changed)
{
    // Away from a wall the direction is put back to 0, whatever the section's corners say.
    const int32_t result = wall ? BackwardAt(section, left) : 0;
    if (Word(deco, &DravikProp::Backward) != result) {
        PutProp(deco, &DravikProp::Backward, result);
        *changed = 1;
    }
    return result;
}

int32_t FitTopdecoDepth(Snapper* deco, Snapper* section, int32_t* changed)
{
    const double depth = Real(section, &zcs::depth);
    // Three section depths have a code; with another depth the strip cannot be fitted and the
    // caller refuses it.
    const char* code = Same(depth, 0.383)  ? "38"
                       : Same(depth, 0.6)  ? "60"
                       : Same(depth, 0.25) ? "25"
                                           : nullptr;
    const char* colour = ColourNameOf(deco);
    if (!code || !colour) return 0;
    char key[200];
    // The code column holds colour and depth in one word: Chrome on a section 0.6 deep looks for
    // Chrome60.
    DravikQ5AccKey(&gCodeKey, key, "%s%s", colour, code);
    int32_t matched = 0;
    // The search does not stop at a match, so if several rows share the code, the last in sorted
    // order sets the length.
    for (const std::string& row : DravikSortedTupleKeys(kPkg, kTable)) {
        const char* rowCode = GetTupleSTR(kPkg, kTable, row.c_str(), "code");
        if (!rowCode || std::strcmp(rowCode, key) != 0) continue;
        matched = 1;
        // The table holds millimetres: 620 becomes 0.62.
        const double length = GetTupleINT(kPkg, kTable, row.c_str(), "depth") / 1000.0;
        if (std::fabs(length - Real(deco, &zcs::depth)) >= kSame) {
            PutRealProp(deco, &zcs::depth, length);
            *changed = 1;
        }
    }
    return matched;
}

int32_t FitTopdecoWallDepth(Snapper* deco, int32_t* changed)
{
    // The length is set before the colour is judged, so the function can return 0 and still have
    // changed the strip; DoSnap reshapes it in that case.
    if (!Same(Real(deco, &zcs::depth), kWallDepth)) {
        PutRealProp(deco, &zcs::depth, kWallDepth);
        *changed = 1;
    }
    const char* colour = ColourNameOf(deco);
    return colour && std::strcmp(colour, "Chrome") == 0 ? 1 : 0;
}

double TopdecoDepthOfColour(const char* colour)
{
    double depth = 0;
    if (!colour) return 0;
    // The last matching row in sorted order gives the length. Without a match the result is 0,
    // which Enter takes as a sign to keep the length it has.
    for (const std::string& row : DravikSortedTupleKeys(kPkg, kTable)) {
        const char* c = GetTupleSTR(kPkg, kTable, row.c_str(), "color");
        if (c && std::strcmp(c, colour) == 0)
            depth = GetTupleINT(kPkg, kTable, row.c_str(), "depth") / 1000.0;
    }
    return depth;
}

Graph* BuildTopdecoLightGraph(rgb colour)
{
    Graph* g = NewGraph();
    SetGraphFillColor(AddGRect(g, -0.008, 0, 0.016, 0.05, &gd::None), colour);
    // The disc reaches from 0.048 to 0.096 and so overlaps the end of the stem at 0.05.
    SetGraphFillColor(AddGCircle(g, 0, 0.072, 0.024, &gd::None), colour);
    return g;
}

Graph* BuildTopdecoLight2Graph(rgb colour, int32_t outlineOnly)
{
    const double u = kU;
    Graph* g = NewGraph();
    Graph* path = AddGPath(g, 0, 0, 1, &gd::None);
    SetGraphFillColor(path, colour);
    GPathMoveToXY(path, 0, -u / 2);
    // The outline runs once around the arm, out along one side and back along the other. The neck
    // between u / 2 and 3u / 2 is 0.006 wide, the rest 0.032, and the far end flares to 0.046.
    const PointValue points[] = {{-0.016, -u / 2},    {-0.016, u / 2},     {-0.003, u / 2},
                                 {-0.003, 3 * u / 2}, {-0.016, 3 * u / 2}, {-0.016, 5 * u / 2},
                                 {-0.023, 2.75 * u},  {0.023, 2.75 * u},   {0.016, 5 * u / 2},
                                 {0.016, 3 * u / 2},  {0.003, 3 * u / 2},  {0.003, u / 2},
                                 {0.016, u / 2},      {0.016, -u / 2}};
    for (const PointValue& p : points) GPathLineToXY(path, p.x, p.y);
    EndGPath(path, 1);
    if (outlineOnly) return g;
    // The cross lines mark both ends of the neck and the start of the flare, at 0.0275, 0.0825 and
    // 0.1375.
    for (double y : {u / 2, 3 * u / 2, 5 * u / 2})
        SetGraphLineWidth(AddGVector(g, -0.016, y, 0.016, y, &gd::None), 18);
    SetGraphFillColorIndex(AddGCircle(g, 0, 2.25 * u, 0.005, &gd::None), 13);
    return g;
}

Graph* NewTopdecoLight2ToolboxShape()
{
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    // The tilt of the head, 25 degrees in radians. The end of the arm uses the same angle so that
    // the two join squarely.
    const double a = 0.4363323129985824;
    Graph* g = NewGraph();
    Graph* root = AddSubGraphScaled(g, 0, 0, 0, 1, &gd::None);
    auto rect = [&](Graph* parent, double x0, double y0, double x1, double y1) {
        SetGraphFillColor(AddGRect(parent, x0, y0, x1 - x0, y1 - y0, &gd::None), chrome);
    };
    rect(root, 0, -0.16, 0.4, 0.16);
    Graph* band = AddGPath(root, 0, 0, 1, &gd::None);
    SetGraphFillColor(band, chrome);
    GPathMoveToXY(band, 0.4, 0);
    GPathLineToXY(band, 0.4, 0.04);
    ResetGPathAttr();
    // The arm ends at 8 * 0.15 = 1.2 and 8 * 0.02 = 0.16, and this is one edge of it, 8 * 0.005 =
    // 0.04 off the centre at right angles to the tilt. The other edge follows below with the signs
    // turned.
    PutGPathAttrEndPoint(8 * (0.15 - 0.005 * std::sin(a)), 8 * (0.02 + 0.005 * std::cos(a)));
    PutGPathAttrRadius(2);
    AddGPathArc(band);
    ResetGPathAttr();
    GPathLineToXY(band, 1.2, 0.16);
    GPathLineToXY(band, 8 * (0.15 + 0.005 * std::sin(a)), 8 * (0.02 - 0.005 * std::cos(a)));
    PutGPathAttrEndPoint(0.4, -0.04);
    PutGPathAttrRadius(-2);
    AddGPathArc(band);
    ResetGPathAttr();
    EndGPath(band, 1);
    // Placed where the arm ends, so a change to the arm's end point has to be repeated here.
    Graph* head = AddSubGraphScaled(root, 1.2, 0.16, a, 1, &gd::None);
    rect(head, 0, -0.16, 0.4, 0.16);
    Graph* shade = AddGPath(head, 0.4, 0, 1, &gd::None);
    SetGraphFillColorIndex(shade, 13);
    GPathMoveToXY(shade, 0, 0.16);
    for (const PointValue& p : {PointValue {0.12, 0.2}, {0.12, -0.2}, {0, -0.16}})
        GPathLineToXY(shade, p.x, p.y);
    EndGPath(shade, 1);
    // Turned by a quarter within the head, so the bulb's own x axis points out of the head's edge
    // at -0.16.
    Graph* bulb = AddSubGraphScaled(head, 0.2, -0.16, -kPi / 2, 1, &gd::None);
    rect(bulb, 0, -0.008, 0.2, 0.008);
    Graph* glow = AddGPath(bulb, 0.2, 0, 1, &gd::None);
    SetGraphFillColorIndex(glow, 3);
    GPathMoveToXY(glow, 0, 0);
    GPathLineToXY(glow, 0, 0.008);
    ResetGPathAttr();
    PutGPathAttrMidPoint(0.03, 0.052);
    PutGPathAttrEndPoint(0.06, 0.008);
    AddGPathArc(glow);
    ResetGPathAttr();
    GPathLineToXY(glow, 0.06, -0.008);
    PutGPathAttrMidPoint(0.03, -0.052);
    PutGPathAttrEndPoint(0, -0.008);
    AddGPathArc(glow);
    ResetGPathAttr();
    EndGPath(glow, 1);
    return g;
}

Graph* GetTiskelLampToolboxShape(Snapper* obj)
{
    // The finish is put on the object when there is one; the icon itself is drawn in chrome in
    // either case.
    if (obj) PutChrome(obj);
    const rgb chrome = DravikGetStdColorRgb("Chrome");
    Graph* g = NewGraph();
    Graph* root = AddSubGraphScaled(g, 0, 0, 0, 5, &gd::None);
    // The stem with its rounded end, and the lamp's head as a half disc over it.
    Graph* stem = AddGPath(root, 0, 0, 1, &gd::None);
    SetGraphFillColor(stem, chrome);
    GPathMoveToXY(stem, -0.008, 0.05);
    GPathLineToXY(stem, -0.008, 0.008);
    ResetGPathAttr();
    PutGPathAttrEndPoint(0.008, 0.008);
    // The radius is half the stem's width of 0.016, which makes the end a half circle.
    PutGPathAttrRadius(0.008);
    AddGPathArc(stem);
    ResetGPathAttr();
    GPathLineToXY(stem, 0.008, 0.05);
    EndGPath(stem, 1);
    Graph* head = AddGPath(root, 0, 0, 1, &gd::None);
    SetGraphFillColor(head, chrome);
    GPathMoveToXY(head, -0.03, 0.05);
    ResetGPathAttr();
    PutGPathAttrEndPoint(0.03, 0.05);
    PutGPathAttrRadius(-0.03);
    AddGPathArc(head);
    ResetGPathAttr();
    EndGPath(head, 1);
    return g;
}

// Moves a lamp back onto the end of the strip it is connected to, if the two have drifted apart.
// It returns before breaking the connection in each case where nothing is to be moved, so the
// connection is not left open.
void SecureSnapPos(Snapper* lamp)
{
    if (!lamp) return;
    Snapper* deco = GetSnapNameConnect(lamp, &DravikZname::TopDecoLight);
    if (!deco) {
        zprintf("Error SecureSnapPos obj = %x %s, Have no toObj\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(lamp)), ObjClass(lamp)->name);
        return;
    }
    const PointValue at = GetSnapGlobalPos(lamp, &DravikZname::TopDecoLight);
    PointValue target = at;
    // The strip is asked which of its ends holds the lamp. If neither does, the target remains the
    // present place, the mismatch is logged and the comparison below ends the function.
    if (GetAttachNameConnect(deco, &zn::left) == lamp)
        target = TransformAttach(deco, &zn::left);
    else if (GetAttachNameConnect(deco, &zn::right) == lamp)
        target = TransformAttach(deco, &zn::right);
    else
        zprintf("Error SecureSnapPos obj = %x %s, toObj = %x %s\n",
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(lamp)), ObjClass(lamp)->name,
                static_cast<unsigned>(reinterpret_cast<uintptr_t>(deco)), ObjClass(deco)->name);
    if (IsSamePoint(target, at)) return;
    // The connection is broken for the move and mended afterwards, so that moving the lamp with
    // what is connected to it does not take the strip along.
    SafeBreakSnapNameConnect(lamp, &DravikZname::TopDecoLight);
    MoveConnected(lamp, MakePoint(target.x - at.x, target.y - at.y), 0);
    SafeMendSnapNameConnect(lamp, &DravikZname::TopDecoLight);
}

double GetTopdecoBaseZ(Snapper* deco)
{
    Attach* attach = nullptr;
    Snapper* section = SeatOf(deco, &attach);
    if (!section) return 0;
    GableInfo l {}, r {};
    DravikGetCommonGables(section, 0, &l, &r);
    const EnumSym name = attach ? GetAttachName(attach) : nullptr;
    // Heights are returned as negative numbers: on a left gable 1.2 high the value is -1.2, less
    // the difference for the wheels. Get3D and LampGet3D turn the sign.
    double z = name == &DravikZname::TopLeft    ? -l.height
               : name == &DravikZname::TopRight ? -r.height
                                                : 0;
    return z - DravikGetWheelZDiff(Word(section, &DravikProp::WheelType));
}

double GetTopdecoLightBaseZ(Snapper* lamp)
{
    Snapper* deco = lamp ? GetSnapNameConnect(lamp, &DravikZname::TopDecoLight) : nullptr;
    return deco ? GetTopdecoBaseZ(deco) : 0;
}

void InitTopdecoClass()
{
    // The parent named here is the class whose slots Lonely fetches, so the two must be changed
    // together.
    SnapperClass* klass = DravikQ5DefineAcc(kName, "ZR", "LonelyRemoveClass");
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &Reshape);
    SetStdSlot(klass, kStdToolboxShape, &ToolboxShape);
    SetStdSlot(klass, kSlotGetCollideCurve, &GetTopdecoCollideCurve);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &DoSnap);
    SetStdSlot(klass, kStdEnter, &Enter);
    SetStdSlot(klass, kStdDisconnected, &Disconnected);
    SetStdSlot(klass, kStdGetParts, &GetParts);
    SetStdSlot(klass, kStdBeginAnimation, &DecoBeginAnimation);
    SetStdSlot(klass, kSlotGet3D, &Get3D);
    PutRealProp(klass, &zcs::depth, kClassDepth);
    // The starting values describe a strip away from a wall and not turned, which is also the form
    // the class graphs show.
    PutRealProp(klass, &DravikProp::TopDecoWandDepth, 0.0);
    PutProp(klass, &DravikProp::Backward, 0);
    PutStrProp(klass, &DravikProp::SelectPkg, "DravikQ5GableAcc");
    PutStripShape(klass);
}

void InitTopdecoLightClass()
{
    // Built on the strip's class, so slots not set here, such as the collision curve and the start
    // of a drag, come from the strip.
    SnapperClass* klass = DravikQ5DefineAcc(kLight, kPkg, kName);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &LampReshape);
    SetStdSlot(klass, kStdToolboxShape, &GetTiskelLampToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &LampUpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &LampDoSnap);
    SetStdSlot(klass, kStdEnter, &LampEnter);
    SetStdSlot(klass, kStdDisconnected, &LampDisconnected);
    SetStdSlot(klass, kSlotGetLight3D, &LampGetLight3D);
    SetStdSlot(klass, kStdGetParts, &LampNoParts);
    SetStdSlot(klass, kSlotGet3D, &LampGet3D);
    PutLampShape(klass, false);
}

void InitTopdecoLight2Class()
{
    // Built on the small lamp, from which it takes the enter step, the disconnect handler and the
    // 3D body; the shared functions test the class to tell the two apart.
    SnapperClass* klass = DravikQ5DefineAcc(kLight2, kPkg, kLight);
    if (!klass) return;
    SetStdSlot(klass, kStdReshape, &LampReshape);
    SetStdSlot(klass, kStdAnimateShape, &Lamp2AnimateShape);
    SetStdSlot(klass, kStdToolboxShape, &Lamp2ToolboxShape);
    SetStdSlot(klass, kStdUpdateStateChange, &Lamp2UpdateStateChange);
    SetStdSlot(klass, kStdDoSnap, &LampDoSnap);
    SetStdSlot(klass, kSlotGetLight3D, &LampGetLight3D);
    SetStdSlot(klass, kStdGetParts, &Lamp2GetParts);
    PutLampShape(klass, true);
    if (!gTopdecoLight2HookSet) {
        gTopdecoLight2HookSet = true;
        PutAfterLoadHook(&AfterLoad);
    }
}
