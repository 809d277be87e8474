// The mirrored reference base class, the row walk, the drawing order and the shared gables.
#include "dravik/main/class/snapper/mirrorref.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/q5hooks.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/layer.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/curveconv.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/snaptools.h"
#include "std/common/classkit.h"

// Gives the parts of a row of mirrored sections their layer numbers and decides which of two
// neighbouring plan sections has the gable between them. UpdateRefLayer2 walks the row and hands
// one running number from section to section through the stack slot; UpdateStackLayer2 spends
// those numbers on the section's own graphs and on the items of its lines. The gable rule compares
// the depths of both neighbours and, where two sections meet with the same side and equal depth,
// falls back on creation numbers, which come from one shared counter and are kept on the objects.
ZR_SOURCE_NAME("dravik/main/class/snapper/mirrorref");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Depths closer than this count as equal, so rounding does not decide who has a gable.
constexpr double kSame = 1e-10;

property gCreationOrder;
int32_t gCreationCounter = 0;

double Real(const Snapper* obj, EnumSym symbol) { return GetRealPropOrZero(obj, symbol); }
bool Flag(const Snapper* obj, EnumSym symbol) { return obj && GetPropOrNil(obj, symbol) != 0; }

int32_t Hidden(Snapper* obj) { return GetPropOrNil(obj, &zp::Hidden) ? 1 : 0; }
int32_t IsLeft(Snapper* obj) { return GetProp(obj, &zp::IsLeft) ? 1 : 0; }

int32_t StackLayer2(Snapper* obj, int32_t n)
{
    // The slot is fetched with the type named here, so a function put into it must have exactly
    // this signature. An object without the slot uses up no further numbers.
    auto fn = ObjSlot<int32_t (*)(Snapper*, int32_t)>(obj, kSlotUpdateStackLayer2);
    return fn ? fn(obj, n) : n;
}

// Which items of a list are numbered.
enum Pick : int32_t {
    kAny,
    kShown,  // not Hidden
    kHidden,
    kRightShown,   // IsLeft 0, not Hidden
    kRightHidden,  // IsLeft 0, Hidden
    kLeftShown,    // IsLeft 1, not Hidden
};

bool Picked(Snapper* item, Pick pick)
{
    switch (pick) {
    case kShown:
        return !Hidden(item);
    case kHidden:
        return Hidden(item);
    case kRightShown:
        return !IsLeft(item) && !Hidden(item);
    case kRightHidden:
        return !IsLeft(item) && Hidden(item);
    case kLeftShown:
        return IsLeft(item) && !Hidden(item);
    default:
        return true;
    }
}

// The owner's lines, each read once for one numbering: every step passes over the same items in
// the same order with a filter of its own, as the list rebuilt with that filter would give them.
class Lines {
public:
    explicit Lines(Snapper* owner) : owner_(owner) { }
    // The reference points into lists_, and asking for a line not read yet can move its elements,
    // so finish with one result before asking for the next. Lines are told apart by address.
    const std::vector<Snapper*>& Of(const zname& line)
    {
        for (const auto& [name, items] : lists_)
            if (name == &line) return items;
        lists_.emplace_back(&line, DravikLineItems(owner_, &line));
        return lists_.back().second;
    }

private:
    Snapper* owner_;
    std::vector<std::pair<EnumSym, std::vector<Snapper*>>> lists_;
};

// Numbers the items of the owner's line that pass the filter and the pick.
void NumberLine(Lines& lines, const zname& line, DravikFilter filter, Pick pick, bool backwards,
                int32_t* n)
{
    const std::vector<Snapper*>& items = lines.Of(line);
    const size_t count = items.size();
    for (size_t k = 0; k < count; ++k) {
        Snapper* item = items[backwards ? count - 1 - k : k];
        // The list was read beforehand and the slots of other items run in between, so each item
        // is tested again when its turn comes.
        if (!IsAlive(item) || !item->klass || !filter(item) || !Picked(item, pick)) continue;
        // At n 5 an item without the slot takes 5 and leaves 6 as the next number; one whose slot
        // numbers the object itself, as UpdateStackLayer2 does, ends up on 6. An item that passes
        // a later call again is renumbered, so its last pass counts.
        PutObjLayer2(item, *n);
        *n = StackLayer2(item, *n + 1);
    }
}

void NumberLine(Snapper* owner, const zname& line, DravikFilter filter, Pick pick, bool backwards,
                int32_t* n)
{
    Lines lines(owner);
    NumberLine(lines, line, filter, pick, backwards, n);
}

void NumberGid(Snapper* obj, const gid& id, int32_t* n)
{
    PutGidLayer(obj, &id, *n);
    ++*n;
}

void RemoveOwnLayers(Snapper* obj)
{
    if (HasOwnProp(obj, &zp::GraphLayers2)) RemoveProp(obj, &zp::GraphLayers2);
}

// ---- slots ----

void MirrorRefDisconnected(Snapper* obj, Snapper* other, Snap*)
{
    // A broken connection can split the row, so both objects have their rows numbered anew. The
    // other one may be on its way out, hence the test before its slot is called.
    UpdateSpacingSnaps(obj);
    CallObjSlot(obj, kSlotUpdateRefLayer2);
    if (other && IsFullyAlive(other)) CallObjSlot(other, kSlotUpdateRefLayer2);
}

void UpdateRefLayer2(Snapper* obj)
{
    // First pass: go to the phi 0 end. The set stops the walk in a closed ring, where end stays on
    // the last section before the repeat.
    std::set<const Snapper*> seen {obj};
    Snapper* end = obj;
    while (Snapper* next = DravikRowNext(obj, end, 0)) {
        if (!seen.insert(next).second) break;
        end = next;
    }
    // Second pass: number from that end towards pi. If the end section answers 40, the next one
    // starts at 40. Directions are now measured from end, not from obj.
    RemoveOwnLayers(end);
    int32_t n = StackLayer2(end, 0);
    std::set<const Snapper*> walked {end};
    for (Snapper* s = DravikRowNext(end, end, kPi); s && walked.insert(s).second;
         s = DravikRowNext(end, s, kPi)) {
        RemoveOwnLayers(s);
        n = StackLayer2(s, n);
    }
}

int32_t UpdateStackLayer2(Snapper* obj, int32_t n)
{
    Lines lines(obj);
    PutObjLayer2(obj, n++);
    // The order of these calls is the layer order, lowest first. Shown gable accessories of both
    // right lines are numbered here whatever their IsLeft; those on RightVert with IsLeft 0 pass
    // again further down and so rise above the shelves, drawers and fronts.
    NumberLine(lines, DravikZname::RightVert, &DravikIsGableAcc, kShown, false, &n);
    NumberLine(lines, DravikZname::RightVert2, &DravikIsGableAcc, kShown, false, &n);
    NumberGid(obj, DravikGid::RightSheet, &n);
    NumberGid(obj, DravikGid::RightEdge, &n);
    // Comes after the right sheet and edge, so that the neighbour's accessories on this gable get
    // higher numbers than both.
    n = DravikLayerSharedGableAccs(obj, n);
    NumberLine(lines, DravikZname::RightVert, &DravikIsGableAcc, kRightHidden, false, &n);
    NumberLine(lines, DravikZname::RightVert2, &DravikIsGableAcc, kRightHidden, false, &n);
    NumberGid(obj, DravikGid::RightFront, &n);
    // Run backwards: of items listed a, b, c, the last one, c, gets the lowest number.
    NumberLine(lines, DravikZname::InStack, &DravikIs25D, kShown, true, &n);
    for (const gid* id :
         {&DravikGid::CenterSheet, &DravikGid::Shelf, &DravikGid::Drawer, &DravikGid::Front})
        NumberGid(obj, *id, &n);
    NumberLine(lines, DravikZname::RightVert, &DravikQ5IsWandAccHolder, kShown, false, &n);
    NumberLine(lines, DravikZname::RightVert, &DravikIsGableAcc, kRightShown, false, &n);
    NumberLine(lines, DravikZname::LeftVert, &DravikIsVerticalAcc, kShown, false, &n);
    NumberLine(lines, DravikZname::LeftVert, &DravikIsVerticalAcc, kHidden, false, &n);
    NumberLine(lines, DravikZname::LeftVert, &DravikIsSlidingDoor25D, kHidden, false, &n);
    // For the left gable, accessories with IsLeft 1 go below the sheet and those with IsLeft 0
    // above it, hidden ones before the left front and shown ones after.
    NumberLine(lines, DravikZname::LeftVert, &DravikIsGableAcc, kLeftShown, false, &n);
    NumberGid(obj, DravikGid::LeftSheet, &n);
    NumberGid(obj, DravikGid::LeftEdge, &n);
    NumberLine(lines, DravikZname::LeftVert, &DravikIsGableAcc, kRightHidden, false, &n);
    NumberLine(lines, DravikZname::LeftVert2, &DravikIsGableAcc, kRightHidden, false, &n);
    NumberGid(obj, DravikGid::LeftFront, &n);
    NumberLine(lines, DravikZname::LeftVert, &DravikIsGableAcc, kRightShown, false, &n);
    NumberLine(lines, DravikZname::LeftVert2, &DravikIsGableAcc, kRightShown, false, &n);
    for (const gid* id :
         {&DravikGid::TopSheet, &DravikGid::TopEdge, &DravikGid::InFront, &DravikGid::TopDeco})
        NumberGid(obj, *id, &n);
    NumberLine(lines, DravikZname::LeftVert, &DravikQ5IsWandAccHolder, kShown, false, &n);
    if (DravikQ5IsShelfCorner25D(obj))
        NumberLine(lines, DravikZname::LeftVert, &DravikIsVerticalNotWandAcc, kShown, false, &n);
    RedrawSnapper(obj, 0);
    return n;
}

// ---- creation order ----

EnumSym CreationOrderSym()
{
    // Registers on first use, so the symbol is valid whoever asks first; repeated calls return
    // early.
    DravikRegisterCreationOrder();
    return &gCreationOrder;
}

int32_t CreationOf(Snapper* obj)
{
    DravikNoteCreation(obj);
    return static_cast<int32_t>(GetPropOrNil(obj, CreationOrderSym()));
}

}  // namespace

Snapper* DravikRowNext(const Snapper* start, const Snapper* section, double phi)
{
    if (!start || !section) return nullptr;
    // Turns the row's direction into the section's own frame: with start at 0, the section turned
    // by pi/2 and phi 0, a is -pi/2 and becomes 3*pi/2. The four added turns are needed because
    // fmod keeps the sign of its first argument.
    double a = GetObjBaseRot(start) + phi - GetObjBaseRot(section);
    if (!(a >= 0 && a < kTwoPi)) a = std::fmod(a + 4 * kTwoPi, kTwoPi);
    return FindConnectByAngle(section, a, &zg::dflt);
}

void DravikRegisterCreationOrder()
{
    if (FindEnumName(&gCreationOrder)) return;
    const PropSymbolEntry entry {&gCreationOrder, "CreationOrder", PROP_INT};
    RegisterPropSymbols(&entry, 1, "DravikMain");
}

void DravikNoteCreation(Snapper* obj)
{
    if (!obj) return;
    EnumSym sym = CreationOrderSym();
    if (HasOwnProp(obj, sym)) {
        const int32_t own = static_cast<int32_t>(GetPropOrNil(obj, sym));
        // An object read with number 12 while the counter stands at 7 moves it to 12, so the next
        // new object gets 13.
        if (own > gCreationCounter) gCreationCounter = own;
        return;
    }
    PutProp(obj, sym, ++gCreationCounter);
}

void DravikRenewCreation(Snapper* obj)
{
    if (!obj) return;
    // Overwrites an existing number, unlike DravikNoteCreation: a copy that brought its source's
    // number along would tie with it.
    PutProp(obj, CreationOrderSym(), ++gCreationCounter);
}

int32_t DravikCreatedAfter(Snapper* a, Snapper* b)
{
    // a is asked before b, so of two unnumbered objects a counts as the older: with the counter at
    // 7 they get 8 and 9 and the answer is 0. Asked the other way round later, the stored numbers
    // give 1.
    const int32_t na = CreationOf(a), nb = CreationOf(b);
    // Numbers are unique but for a copy read from an older file: the address then decides.
    return na != nb ? (na > nb ? 1 : 0) : (a > b ? 1 : 0);
}

int32_t DravikHangsOnNeighbor(Snapper* section, Snapper* neighbour)
{
    if (!section || !neighbour) return 0;
    // Nothing hangs on a neighbour without those lines: asked first, as it costs least.
    if (!FindAttach(neighbour, &zn::down) && !FindAttach(neighbour, &zn::downLeft) &&
        !FindAttach(neighbour, &zn::downRight))
        return 0;
    if (!DravikIsPkgOrDescendant(GetObjPkgName(section), "DravikQ5")) return 0;
    bool found = false;
    ForEachLineItem(neighbour, &zn::down, &DravikIs2D, false,
                    [&](Snapper* item) { found = found || item == section; });
    if (found) return 1;
    for (const zname* side : {&zn::downLeft, &zn::downRight})
        if (Attach* attach = FindAttach(neighbour, side))
            if (GetAttachConnect(neighbour, attach) == section) return 1;
    return 0;
}

int32_t DravikIsVerticalNotWandAcc(Snapper* obj)
{
    return DravikIsVerticalAcc(obj) && !DravikQ5IsWandAccHolder(obj) ? 1 : 0;
}

int32_t DravikLayerSharedGableAccs(Snapper* section25d, int32_t n)
{
    Snapper* plan = DravikGetRef0(section25d);
    if (!plan) return n;
    // Zeroed because DravikGetCommonGables writes nothing for a plan section that is not fully
    // alive; draw then stays 0 and no number is used.
    GableInfo left {}, right {};
    DravikGetCommonGables(plan, 0, &left, &right);
    if (!right.draw) return n;
    Snapper* next = DravikRowNext(section25d, section25d, 0);
    if (!next || !IsFullyAlive(next)) return n;
    // The next section numbers these items too. UpdateRefLayer2 comes from the phi 0 end, so that
    // section was done earlier and the numbers given here are the ones that remain.
    NumberLine(next, DravikZname::LeftVert, &DravikIsGableAcc, kRightHidden, false, &n);
    NumberLine(next, DravikZname::LeftVert, &DravikIsGableAcc, kRightShown, false, &n);
    return n;
}

void DravikGetCommonGables(Snapper* q, int32_t trace, GableInfo* lr, GableInfo* rr)
{
    if (!q || !IsFullyAlive(q) || !lr || !rr) return;
    Snapper* L = GetSnapNamePastEdgeConnect(q, &zn::left);
    Snapper* R = GetSnapNamePastEdgeConnect(q, &zn::right);
    const bool cL = Flag(q, &DravikProp::CommonGableL), cR = Flag(q, &DravikProp::CommonGableR);
    *lr = GableInfo {1, 1, 0, 0};
    *rr = GableInfo {1, 1, 0, 0};
    const double e = Real(q, &zcs::depth), g = Real(q, &DravikProp::LeftHeight),
                 h = Real(q, &DravikProp::RightHeight);
    // A neighbour that is absent or no plan section is given this section's own depth and height,
    // so it compares as equal below. l and m are the left neighbour's depth and right height, t
    // and o the right neighbour's depth and left height.
    const bool l2d = L && DravikIs2D(L), r2d = R && DravikIs2D(R);
    const double l = l2d ? Real(L, &zcs::depth) : e,
                 m = l2d ? Real(L, &DravikProp::RightHeight) : g;
    const double t = r2d ? Real(R, &zcs::depth) : e, o = r2d ? Real(R, &DravikProp::LeftHeight) : h;
    if (trace) {
        zprintf("  comGableR = %s\n", cR ? "true" : "false");
        zprintf("  comGableL = %s\n", cL ? "true" : "false");
        auto line = [](const char* format, Snapper* obj, double depth) {
            zprintf(format, static_cast<unsigned>(reinterpret_cast<uintptr_t>(obj)),
                    obj && obj->klass ? ObjClass(obj)->name : "", depth);
        };
        line("    obj = %x %s >> %g\n", q, e);
        line("   lObj = %x %s >> %g\n", L, l);
        line("   rObj = %x %s >> %g\n", R, t);
    }
    // keep leaves draw and own at the 1 set above; give clears own and sets draw separately.
    auto keep = [](GableInfo* r, double height, double depth) {
        r->height = height;
        r->depth = depth;
    };
    auto give = [](GableInfo* r, int32_t draw, double height, double depth) {
        r->draw = draw;
        r->own = 0;
        r->height = height;
        r->depth = depth;
    };
    const bool lEqual = std::fabs(e - l) < kSame, rEqual = std::fabs(e - t) < kSame;
    if (!cL) {
        keep(lr, m, l);
    } else if (l2d && GetSnapNamePastEdgeConnect(L, &zn::left) == q) {
        // The two sections stand left to left. The deeper one keeps the gable, or at equal depth
        // the one made later; the other still draws it, with the owner's sizes. With common gables
        // on both and depths 0.6 and 0.4, both answer 0.6 and the deeper section's left height,
        // but only that section has own set.
        if ((e > l && !lEqual) || (lEqual && DravikCreatedAfter(q, L)))
            keep(lr, g, e);
        else
            give(lr, 1, Real(L, &DravikProp::LeftHeight), l);
    } else if (L && !Flag(L, &DravikProp::IsCorner) && DravikHangsOnNeighbor(q, L)) {
        give(lr, 1, Real(L, &DravikProp::LeftHeight), l);
    } else if (L && !l2d) {
        give(lr, 1, g, l);
    } else if (e > l || lEqual) {
        // The left side wins a tie, also without any left neighbour, since l is then e.
        keep(lr, g, e);
    } else {
        give(lr, 0, m, l);
    }
    if (!cR || !R) {
        keep(rr, h, e);
    } else if (r2d && GetSnapNamePastEdgeConnect(R, &zn::right) == q) {
        if ((e > t && !rEqual) || (rEqual && DravikCreatedAfter(q, R)))
            keep(rr, h, e);
        else
            give(rr, 1, Real(R, &DravikProp::RightHeight), t);
    } else if (r2d && GetSnapNamePastEdgeConnect(R, &zn::left) == q) {
        // The right side needs a strictly greater depth, the counterpart of the tie rule on the
        // left. With 0.4 on both, the left-hand section gives up its right gable and the
        // right-hand one keeps its left, so it is drawn once.
        if (e > t && !rEqual)
            keep(rr, h, e);
        else
            give(rr, 0, o, t);
    } else if (!Flag(R, &DravikProp::IsCorner) && DravikHangsOnNeighbor(q, R)) {
        give(rr, 1, Real(R, &DravikProp::LeftHeight), t);
    } else if (!r2d) {
        give(rr, 1, h, t);
    } else {
        give(rr, 0, h, t);
    }
    // Has to follow the cases above, which may have set draw to 0. Only draw changes; own, height
    // and depth stay as decided.
    if (L && Flag(L, &DravikProp::IsCorner)) lr->draw = 1;
    if (R && Flag(R, &DravikProp::IsCorner)) rr->draw = 1;
}

Graph* DravikTopSheetGraph(const char* text, double w, double d, double x, int32_t showText,
                           uint32_t fill, int32_t lineColourIndex, int32_t openFront)
{
    Graph* root = NewGraph();
    Graph* top = AddSubGraphScaled(root, 0, 0, 0, 1, &DravikGid::TopSheet);
    auto rect = [&](double height) {
        Graph* r = AddGRect(top, x, -d / 2, w, height, &gd::None);
        SetGraphLineColorIndex(r, lineColourIndex);
        return r;
    };
    // With d 0.4 the sheet runs from -0.2 to 0.2. An open front fills only the strip up to -0.179
    // and outlines the full depth; otherwise all is filled and a line is drawn at -0.179.
    if (openFront) {
        SetGraphFillColor(rect(0.021), fill);
        SetGraphLineType(rect(d), 2);
    } else {
        SetGraphFillColor(rect(d), fill);
        Graph* edge = AddGVector(top, x, -d / 2 + 0.021, x + w, -d / 2 + 0.021, &gd::None);
        SetGraphLineType(edge, 4);
        SetGraphLineColorIndex(edge, lineColourIndex);
        SetGraphLineWidth(edge, 18);
    }
    if (showText) {
        Graph* label =
            AddGText(top, DravikGetTextHeight(), text ? text : "", x, 0, 1, 1, 0, &gd::Text);
        SetGraphLineColorIndex(label, lineColourIndex);
    } else {
        AddGText(top, 0.12, "", x, 0, 1, 0, 0, &gd::Text);
    }
    return root;
}

void InitDravikMirrorRefClass()
{
    SnapperClass* klass = NewDravikClass("DravikMirrorRefClass", "ZR", "MirrorRefClass");
    SetClassOwnGraphs(klass);
    PutProp(klass, &zp::OneOneRef, 1);
    // Activation, loading and the start and end of a drag are MirrorRefClass's: BasicRef's slot,
    // then the spacing snaps (switched off while an automatic insertion runs).
    SetStdSlot(klass, kStdDisconnected, &MirrorRefDisconnected);
    SetStdSlot(klass, kSlotUpdateRefLayer2, &UpdateRefLayer2);
    SetStdSlot(klass, kSlotUpdateStackLayer2, &UpdateStackLayer2);
}
