// DravikTiskelShelf25DClass, the base of the series' elevations: the gable thicknesses, the
// wheel ban of a gable back, the stretching of the two gable heights with their minimums, and
// the height panel shown while stretching.
#include <cmath>
#include <vector>

#include "dravik/main/class/snapper/acc.h"
#include "dravik/main/class/snapper/classes.h"
#include "dravik/main/class/snapper/dravik25d.h"
#include "dravik/main/class/snapper/dravik2d.h"
#include "dravik/main/class/snapper/mirrorref.h"
#include "dravik/main/series.h"
#include "dravik/main/symbols.h"
#include "dravik/q5/b25d.h"
#include "dravik/q5/shared25d.h"
#include "dravik/tiskel/choices.h"
#include "dravik/tiskel/classes.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/discon.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/custom/attach/updown.h"
#include "kernel/custom/customsym.h"
#include "kernel/custom/display.h"

namespace {

// Keeps an elevation in step with its plan section, where the two gable heights are stored, and
// steers the stretching of those heights. BeginStretch records the snap being pulled; LimitHeight,
// ShowMessage and DravikTiskelLimitUprightHeight read it to know which side is meant, and
// EndStretch clears it. LimitHeight alternates between fitting to a valid height and raising to
// what the elevation carries until both agree. When the stretch ends, the height is passed to the
// neighbour that meets that side. Outside a stretch, UpdateStateChange refreshes gable thickness,
// wheel ban, height snaps and sliding doors.
constexpr const char kPkg[] = "DravikTiskel";
constexpr const char kName[] = "DravikTiskelShelf25DClass";
constexpr double kTol = 1e-10;
constexpr int32_t kCursorStretch = 3;
// Upper bound for the loop in LimitHeight; reaching it counts as a refused step.
constexpr int32_t kMaxRounds = 64;

// The snap of the stretch under way (begin to end) and the guard of the neighbour's minimum.
// Both are set and cleared by scopes or at the stretch's ends; a stretch that starts finds
// neither left over from one an error cut short.
Snap* gStretchSnap = nullptr;
int32_t gNeighbourRule = 0;

// Goes to Dravik25D directly, since a lookup on the object's own class would return the handler
// that is asking. Callers test for null.
template <class Fn> Fn Parent(int32_t slot)
{
    return ClassSlot<Fn>("DravikMain", "Dravik25D", slot);
}

// A null snap matches no name, so gStretchSnap may be passed in when no stretch is under way.
bool IsSnap(const Snap* s, EnumSym name) { return s && GetSnapName(s) == name; }

const fseq* HeightsOf(const Snapper* plan)
{
    return plan ? reinterpret_cast<const fseq*>(GetPropOrNil(plan, &DravikProp::Heights)) : nullptr;
}

int32_t IsGableBack(Snapper* obj)
{
    ClassRecord* klass = GetClass("DravikQ5", "GableBack");
    return klass && IsInstanceOf(klass, obj) ? 1 : 0;
}

bool LineHolds(Snapper* obj, EnumSym line, UpDownFilter filter)
{
    Attach* a = FindAttach(obj, line);
    if (!a) return false;
    // The line's stored items are dropped first so that the list reflects what hangs there now.
    InvalidateUpDown(obj, line);
    pseq* items = GetUpDownItems(obj, a, filter);
    // The line's list holds all it carries: only what the filter takes counts.
    for (int i = items ? items->first : 0; items && i <= items->last; ++i) {
        auto* item = static_cast<UpDownItem*>(items->cells[i]);
        if (item && item->snapper && filter(item->snapper)) return true;
    }
    return false;
}

// Writes the property in both cases, so taking the last gable back away lifts the ban again.
void UpdateDontAllowWheel(Snapper* obj)
{
    const bool back = LineHolds(obj, &DravikZname::LeftVert, &IsGableBack) ||
                      LineHolds(obj, &DravikZname::RightVert, &IsGableBack);
    PutProp(obj, &DravikProp::DontAllowWheel, back ? 1 : 0);
}

void UpdateStateChange(Snapper* obj)
{
    if (auto parent = Parent<void (*)(Snapper*)>(kStdUpdateStateChange)) parent(obj);
    // The thicknesses must be set before the reshape, which draws with them.
    DravikTiskelUpdateGableThick(obj);
    ReshapeObj(obj);
    // Without a plan section both stay zeroed, so neither side counts as owned and both height
    // snaps are switched off.
    GableInfo l {}, r {};
    if (Snapper* plan = DravikGetRef0(obj)) DravikGetCommonGables(plan, 0, &l, &r);
    UpdateDontAllowWheel(obj);
    if (FindSnap(obj, &DravikZname::LeftHeightStretch))
        PutActivateAndShowSnap(obj, &DravikZname::LeftHeightStretch, l.own);
    if (FindSnap(obj, &DravikZname::RightHeightStretch))
        PutActivateAndShowSnap(obj, &DravikZname::RightHeightStretch, r.own);
    // The doors are gathered first and called afterwards, because a door's handler may change the
    // connections while the list is being walked.
    std::vector<Snapper*> doors;
    for (Connect* c = GetObjConnects(obj) ? GetObjConnects(obj)->next : nullptr; c; c = c->next)
        if (Snapper* n = GetConnectObj(c); n && DravikIsSlidingDoor25D(n)) doors.push_back(n);
    for (Snapper* door : doors) CallObjSlot(door, kStdUpdateStateChange);
}

// Both height snaps can be stretched whatever the parent says; other snaps follow its answer, or
// are allowed if it has no handler.
intptr_t Stretchable(Snapper* obj, Snap* s)
{
    if (IsSnap(s, &DravikZname::LeftHeightStretch) || IsSnap(s, &DravikZname::RightHeightStretch))
        return 1;
    auto parent = Parent<intptr_t (*)(Snapper*, Snap*)>(kStdStretchable);
    return parent ? parent(obj, s) : 1;
}

// Releases what is attached at these three places for the time of the stretch. StretchMend must
// name the same three, or a connection broken here would not come back.
void StretchBreak(Snapper* obj, Snap*)
{
    for (EnumSym a : {&DravikZname::LeftVert, &DravikZname::RightVert, &DravikZname::Sliding})
        SafeBreakAttachNameConnect(obj, a);
}

void StretchMend(Snapper* obj, Snap*, int32_t)
{
    for (EnumSym a : {&DravikZname::LeftVert, &DravikZname::RightVert, &DravikZname::Sliding})
        SafeMendAttachNameConnect(obj, a);
}

// Builds the panel just in the stretch cursor mode and answers 0 otherwise. ShowMessage fills the
// field by its name "Height", so the two names must stay alike.
int32_t BeginDisplay(Snapper* obj)
{
    if (GetCursorMode() != kCursorStretch) return 0;
    SetDisplayTabs(obj, GetRs(kPkg, "Drv25DDisplayTabs"));
    NewDisplayTextField(obj, "HeightLabel", GetRs(kPkg, "Height"), 1);
    NewDisplayValueField(obj, "Height", 0);
    NewDisplayTextField(obj, "HeightUnit", "cm", 0);
    NewDisplayLine(obj);
    return 1;
}

intptr_t ShowMessage(Snapper* obj)
{
    if (GetCursorMode() != kCursorStretch || !gStretchSnap || !HasDisplay(obj)) return 0;
    Snapper* plan = DravikGetRef0(obj);
    const bool left = IsSnap(gStretchSnap, &DravikZname::LeftHeightStretch);
    if (!plan || (!left && !IsSnap(gStretchSnap, &DravikZname::RightHeightStretch))) return 0;
    // The value comes from the plan section, so the panel shows the height stored there and not
    // the raw pointer position.
    const double h =
        GetRealPropOrZero(plan, left ? &DravikProp::LeftHeight : &DravikProp::RightHeight);
    SetDisplayField(obj, "Height", DravikTiskelGetHeightCode25D(plan, h));
    InvalidateDisplay(obj);
    return 0;
}

// With valid heights 1.0, 1.2 and 1.4 and an item at 1.25, a pull to 1.1 is fitted to 1.2, raised
// to 1.25, fitted to 1.4 in the next round and accepted. The answer is 1 once anything raised the
// height, also when the step ends up refused.
int32_t LimitHeight(Snapper* obj, double* h)
{
    if (!h) return 0;
    Snapper* plan = DravikGetRef0(obj);
    const bool left = IsSnap(gStretchSnap, &DravikZname::LeftHeightStretch);
    // The height to fall back on is the one the plan section holds now. With no plan section or no
    // stretch, it is the height passed in.
    const double stay =
        plan && gStretchSnap
            ? GetRealPropOrZero(plan, left ? &DravikProp::LeftHeight : &DravikProp::RightHeight)
            : *h;
    double v = *h;
    int32_t raised = 0;
    // Fit and raise until nothing is raised; a raise that lands where the round started (a
    // minimum above every valid height) would go round for ever: the step is refused instead.
    for (int32_t round = 0; round < kMaxRounds; ++round) {
        const double start = v;
        DravikQ5CeilToHeights(&v, HeightsOf(plan));
        if (!DravikTiskelLimitUprightHeight(obj, &v)) break;
        raised = 1;
        if (std::fabs(v - start) < kTol || round + 1 == kMaxRounds) {
            v = stay;
            break;
        }
    }
    *h = v;
    return raised;
}

void BeginStretch(Snapper* obj, PointValue p, double rot, Snap* s)
{
    // Set before the parent's handler, so that limits or messages it sets off already know the
    // side.
    gStretchSnap = s;
    gNeighbourRule = 0;
    if (auto parent =
            Parent<void (*)(Snapper*, PointValue, double, Snap*)>(kStdBeginStretchAnimation))
        parent(obj, p, rot, s);
}

// Hands the final height to the neighbour and then closes the stretch. The state is cleared ahead
// of the parent's handler and the final update, so a height check made from there no longer
// applies the neighbour's minimum.
void EndStretch(Snapper* obj, PointValue moved, double turned, Snap* s)
{
    Snapper* plan = DravikGetRef0(obj);
    const bool right = IsSnap(s, &DravikZname::RightHeightStretch);
    const bool left = IsSnap(s, &DravikZname::LeftHeightStretch);
    if (plan && (left || right))
        if (Snapper* n = GetSnapNameConnect(obj, right ? &zn::right : &zn::left);
            n && DravikTiskelIsUpright25D(n)) {
            // The sides cross over: this section's right gable meets the neighbour's left one, so
            // the right height becomes the neighbour's left height.
            if (right)
                DravikPutRef0LeftHeight(n, GetRealPropOrZero(plan, &DravikProp::RightHeight));
            else
                DravikPutRef0RightHeight(n, GetRealPropOrZero(plan, &DravikProp::LeftHeight));
            ReshapeObj(n);
        }
    gStretchSnap = nullptr;
    gNeighbourRule = 0;
    if (auto parent =
            Parent<void (*)(Snapper*, PointValue, double, Snap*)>(kStdEndStretchAnimation))
        parent(obj, moved, turned, s);
    DravikUpdateRef0State(obj);
}

// Clears the flag on every way out of the nested check, including an unwind. It resets to 0 and
// not to an earlier value, which holds because it is made just while the flag is 0.
struct NeighbourRule {
    NeighbourRule() { gNeighbourRule = 1; }
    ~NeighbourRule() { gNeighbourRule = 0; }
};

}  // namespace

void DravikTiskelUpdateGableThick(Snapper* elevation) { DravikPutEndThicks25D(elevation); }

const char* DravikTiskelGetHeightCode25D(Snapper* main, double height)
{
    return DravikTiskelGetHeightCode(main, height);
}

// Raises the height to the first obstacle found and answers 1 if it did. Vertical accessories come
// first, then the sliding door, then the neighbour. One call need not find the highest obstacle:
// items at 1.3 and 1.5 may raise 1.2 just to 1.3, and the rounds of LimitHeight find the rest.
int32_t DravikTiskelLimitUprightHeight(Snapper* e, double* h)
{
    if (!e || !h) return 0;
    int32_t raised = 0;
    const PointValue base = TransformAttach(e, &zn::DrawLeft);
    ForEachLineItem(e, &DravikZname::LeftVert, &DravikIsVerticalAcc, false, [&](Snapper* item) {
        if (raised) return;
        const PointValue at = GetSnapGlobalPos(item, &zn::left);
        const double g = std::hypot(at.x - base.x, at.y - base.y);
        // An item counts when it lies above the height by at least the tolerance; rounding noise
        // does not start another round.
        if (g - *h >= kTol) {
            *h = g;
            raised = 1;
        }
    });
    if (!raised && DravikTiskelIsUpright25D(e))
        if (Attach* sliding = FindAttach(e, &DravikZname::Sliding))
            for (Connect* c = GetObjConnects(e) ? GetObjConnects(e)->next : nullptr; c && !raised;
                 c = c->next) {
                Snapper* door = GetConnectObj(c);
                // Connected objects are skipped unless they are the one joined at the Sliding
                // attach.
                if (!door || GetAttachNameConnect(e, &DravikZname::Sliding) != door) continue;
                // With the line at 2.0 and the door's DrawUp at 0.5, the least height is 1.5 +
                // 0.028 - 0.155 = 1.373.
                const double b = GetAttachLineGlobal(sliding).p1.y -
                                 TransformAttach(door, &zn::DrawUp).y + 0.028 - 0.155;
                if (b > *h || std::fabs(b - *h) < kTol) {
                    // Must be worked out before the height is overwritten. A height within the
                    // tolerance is set exactly to b without being reported as raised, which would
                    // cost the caller a needless round.
                    raised = std::fabs(b - *h) >= kTol ? 1 : 0;
                    *h = b;
                }
            }
    Snapper* plan = DravikGetRef0(e);
    // The flag keeps this to one step. In the nested call the same snap is still set, so without
    // the flag the check would run on from neighbour to neighbour along the row.
    if (!gNeighbourRule && plan && gStretchSnap) {
        const bool left = IsSnap(gStretchSnap, &DravikZname::LeftHeightStretch);
        const bool right = IsSnap(gStretchSnap, &DravikZname::RightHeightStretch);
        // The left side asks its neighbour just when the plan section has a common left gable; the
        // right side asks whichever neighbour is joined there.
        if ((left && GetPropOrNil(plan, &DravikProp::CommonGableL)) || right) {
            Snapper* n = GetSnapNamePastEdgeConnect(plan, left ? &zn::left : &zn::right);
            auto* nref = n ? reinterpret_cast<Snapper*>(GetPropOrNil(n, &zp::ref)) : nullptr;
            if (nref && IsFullyAlive(nref)) {
                NeighbourRule guard;
                if (DravikTiskelLimitUprightHeight(nref, h)) raised = 1;
            }
            // Fits the right side again, with or without a neighbour. The result leaves raised
            // alone, so this fit by itself does not make the caller go round again.
            if (right) DravikQ5CeilToHeights(h, HeightsOf(plan));
        }
    }
    return raised;
}

// Handlers set here replace those of Dravik25D for this class, which is why most of them call the
// parent's version themselves through Parent.
void InitDravikTiskelShelf25DClass()
{
    auto* parent = static_cast<SnapperClass*>(GetClass("DravikMain", "Dravik25D"));
    SnapperClass* klass = NewSnapperClass(kPkg, kName, parent, nullptr, nullptr);
    if (!klass) return;
    SetClassOwnGraphs(klass);
    SetStdSlot(klass, kStdUpdateStateChange, &UpdateStateChange);
    SetStdSlot(klass, kStdStretchable, &Stretchable);
    SetStdSlot(klass, kStdStretchBreakObj, &StretchBreak);
    SetStdSlot(klass, kStdStretchMendObj, &StretchMend);
    SetStdSlot(klass, kStdBeginDisplay, &BeginDisplay);
    SetStdSlot(klass, kStdShowMessage, &ShowMessage);
    SetStdSlot(klass, kSlotLimitHeight, &LimitHeight);
    SetStdSlot(klass, kStdBeginStretchAnimation, &BeginStretch);
    SetStdSlot(klass, kStdEndStretchAnimation, &EndStretch);
}
