// ContinuousMeasure: a chain of straight dimensions along one line, each member starting where
// the one before ends, each showing its own length and the running total up to its end. The
// members are separate objects joined by the snap continMeasure at a member's start and the
// attach of the same name at its predecessor's end.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <unordered_set>
#include <utility>
#include <vector>

#include "kernel/arch/win32/sysdep/os/report.h"
#include "kernel/basic/error.h"
#include "kernel/basic/units.h"
#include "kernel/class/classinit.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/class/snapper/linesnap.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/pref.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/layer.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/undo.h"
#include "kernel/custom/customsym.h"
#include "std/common/viewzoom.h"
#include "std/superdraw/closed/closed.h"
#include "std/superdraw/measure/arrowhead.h"
#include "std/superdraw/measure/measure.h"
#include "std/superdraw/measure/measurepriv.h"
#include "std/superdraw/shape.h"
#include "std/superdraw/spdpriv.h"
#include "std/superdraw/spdsyms.h"
#include "std/superdraw/stretch.h"

// Registers and runs the chained dimension: its mouse states, its geometry and its handles.
// Placing one member ends in ContinueChain, which copies its settings to the object under the
// cursor and clicks that object's first point into place, so the chain goes on. The order of
// members is read from their links at each use, through GetContinuousHead and GetContinuousChain.
// Changes to a length end in RefreshContinuousChain, which writes the totals of the whole chain
// before it rebuilds shapes, because ChainReshape sizes each total against the widest one.
ZR_SOURCE_NAME("std/superdraw/measure/continuous");

namespace {

// Slack for lengths and offsets in drawing units: changes smaller than this are ignored, and an
// offset counts as negative only beyond it.
constexpr double kTol = 1e-10;
// Placement state in which the pointer chooses where the running total goes. It follows the length
// text's states and is skipped when ShowAccMeasure is off.
constexpr int32_t kAccState = 10;
constexpr int32_t kAccTextFree = 16;  // AccTextAdjust: the total stands at TextPoint2

SnapperClass* gChain = nullptr;
bool gFirstMember = false;
// Nonzero while ContinueChain is feeding a click to the next member. That click's release can
// reach ContinueChain again, and the count makes the nested call return at once.
int gContinuing = 0;

double Real(const Snapper* s, EnumSym sym) { return GetRealPropOrZero(s, sym); }
double Width(const Snapper* s) { return Real(s, &zcs::width); }
// The caller picks the value for a property that is not there, so an object without BaseLine or
// ShowAccMeasure is read as a first member or as showing its total.
bool Flag(const Snapper* s, EnumSym sym, bool absent)
{
    return HasProp(s, sym) ? GetProp(s, sym) != 0 : absent;
}
// A missing text comes back as an empty string, so callers may test the first character or measure
// it without a null check.
const char* Str(const Snapper* s, EnumSym sym)
{
    const char* t = reinterpret_cast<const char*>(GetPropOrNil(s, sym));
    return t ? t : "";
}

// Most mouse handlers here go to LineMeasure directly and pass over the parent StraightMeasure,
// since the states between the clicks are run by this class itself.
template <class Fn> Fn LineSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("LineMeasure"), slot);
}
template <class Fn> Fn StraightSlot(int32_t slot)
{
    return SpdClassSlot<Fn>(SpdClass("StraightMeasure"), slot);
}

// A link counts only when the other side is alive and itself a continuous measure. With anything
// else joined there the member is treated as the chain's head, or in Successor as its last.
Snapper* Predecessor(const Snapper* m)
{
    Snapper* p = GetSnapNameConnect(m, &spdzn::continMeasure);
    return p && IsFullyAlive(p) && IsContinuousMeasure(p) ? p : nullptr;
}

Snapper* Successor(const Snapper* m)
{
    Snapper* n = GetAttachNameConnect(m, &spdzn::continMeasure);
    return n && IsFullyAlive(n) && IsContinuousMeasure(n) ? n : nullptr;
}

// The sign is dropped, so a sum of -2.5 is written as 2.5. Each member formats with its own
// showUnit setting.
void FormatAcc(char* text, int size, const Snapper* m, double value)
{
    FormatDistUnit(text, size, std::fabs(value), MeasureInt(m, &spd::showUnit, 0) ? 1 : 0);
}

// ---- Slots ----

intptr_t ChainEnter(Snapper* m, PointValue p, int32_t flag)
{
    PutProp(m, &spd::ShowChainMeasure, GetSpdShowChainMeasure() ? 1 : 0);
    PutProp(m, &spd::ShowAccMeasure, GetSpdShowAccMeasure() ? 1 : 0);
    auto fn = StraightSlot<intptr_t (*)(Snapper*, PointValue, int32_t)>(kSpdEnter);
    return fn ? fn(m, p, flag) : 0;
}

void ChainBeginAnimation(Snapper* m, PointValue offset)
{
    if (!IsDropped(m) && Flag(m, &spd::BaseLine, true)) gFirstMember = true;
    if (auto fn = StraightSlot<void (*)(Snapper*, PointValue)>(kSpdBeginAnimation)) fn(m, offset);
}

// While the member is being placed a press only advances the state; the matching release in
// ChainReleaseWith decides what comes next. The second point goes from kSpdFirstPlaced to
// kSpdSecondDown, and the press that fixes the length text goes from kSpdSecondPlaced to 8.
void ChainSelect(Snapper* m, PointValue p)
{
    auto line = LineSlot<void (*)(Snapper*, PointValue)>(kSpdSelect);
    if (IsDropped(m)) {
        if (line) line(m, p);
        return;
    }
    FollowMeasurePress(m, p);
    switch (GetShapeState(m)) {
    case kSpdFirstPlaced:
        SetShapeState(m, kSpdSecondDown);
        return;
    case kSpdSecondPlaced:
        SetShapeState(m, 8);
        return;
    case kSpdWaiting:
    case kAccState:
    case 55:
        if (line) line(m, p);
        return;
    default:
        return;
    }
}

// Runs the placement after each release. With both texts shown a first member goes kSpdSecondDown,
// kSpdSecondPlaced, 8, kAccState, then is placed. With the length text off it goes from
// kSpdSecondDown straight to kAccState, and with both off it is placed on that same release. The
// slot argument lets a click and a drag share these steps while each calls its own LineMeasure
// method.
void ChainReleaseWith(Snapper* m, PointValue p, int32_t slot)
{
    auto line = LineSlot<void (*)(Snapper*, PointValue)>(slot);
    if (IsDropped(m)) {
        SetShapeState(m, kSpdIdle);
        if (line) line(m, p);
        return;
    }
    const bool chainText = Flag(m, &spd::ShowChainMeasure, true);
    const bool accText = Flag(m, &spd::ShowAccMeasure, true);
    // The state is set first because LineMeasure's handler is what finishes the object, and it
    // must find the member in kSpdWaiting and not in one of the text states.
    auto place = [&] {
        SetShapeState(m, kSpdWaiting);
        if (line) line(m, p);
    };
    switch (GetShapeState(m)) {
    case kSpdFirstDown:
        if (line) line(m, p);
        break;
    case kSpdSecondDown:
        if (chainText)
            SetShapeState(m, kSpdSecondPlaced);
        else if (accText)
            SetShapeState(m, kAccState);
        else
            place();
        break;
    case 8:
        if (accText)
            SetShapeState(m, kAccState);
        else
            place();
        break;
    case kAccState:
    case 55:
        place();
        break;
    default:
        return;
    }
    // The call into LineMeasure may have ended the object, so its life is checked before any state
    // is read from it.
    if (!IsFullyAlive(m)) return;
    if (!IsDropped(m)) {
        const int32_t state = GetShapeState(m);
        // A following member takes one click: finished at once, joined to its predecessor.
        if (!Flag(m, &spd::BaseLine, true) && (state == kSpdSecondPlaced || state == kAccState)) {
            // The inner call enters at kAccState, where place() moves the member on to
            // kSpdWaiting, so this does not repeat. The inner call also does the work after the
            // drop; the outer one returns below, and so refreshes and continues the chain no
            // second time.
            SetShapeState(m, kAccState);
            ChainReleaseWith(m, p, slot);
        }
        return;
    }
    gFirstMember = false;
    // The join has to come before the refresh, which finds the members through their links. For
    // lengths 2 and 3, a follower not yet joined would be taken as a head and show 3 instead of 5.
    if (!Flag(m, &spd::BaseLine, true)) SnapStationary(m);
    RefreshContinuousChain(m);
    ContinueChain(m);
}

void ChainRelease(Snapper* m, PointValue p) { ChainReleaseWith(m, p, kSpdRelease); }
void ChainDragRelease(Snapper* m, PointValue p)
{
    ChainReleaseWith(m, p, kSpdDragRelease);
    SetSpdStretchDragging(0);
}

void ChainMove(Snapper* m, PointValue p)
{
    auto straight = StraightSlot<void (*)(Snapper*, PointValue)>(kSpdMove);
    if (!GetAnimation() || IsDropped(m)) {
        if (straight) straight(m, p);
        return;
    }
    switch (GetShapeState(m)) {
    case kSpdFirstPlaced:
        // A first member is free to turn with its second point. A follower keeps the start and
        // rotation it took over, and the pointer changes its length alone.
        if (Flag(m, &spd::BaseLine, true))
            DragStraightMeasureSecondPoint(m, p);
        else
            DragContinuationEnd(m, p, 1);
        // The total is written after the drag, since it is summed from the width the drag has just
        // set.
        SetContinuousAccText(m);
        return;
    case kSpdSecondPlaced:
        // The line and its length text follow the pointer, as do the total's below: the click
        // leaves them where they are shown.
        DragStraightMeasureLine(m, p, 0);
        DragContinuousText(m, p);
        return;
    case kAccState:
        SetContinuousAccText(m);
        DragContinuousAccText(m, p);
        return;
    default:
        if (straight) straight(m, p);
        return;
    }
}

// Leaving while a first member waits for a text position completes it as if that click had been
// made. Entering at kAccState skips the remaining text steps. Escape is excluded, so a cancel goes
// straight to LineMeasure's exit.
void ChainExit(Snapper* m, PointValue p)
{
    const int32_t state = GetShapeState(m);
    // A first member waiting for its offset or its total's side stays as drawn.
    if (!IsEscapeCancel() && IsFullyAlive(m) && !IsDropped(m) && ObjClass(m) == gChain &&
        Flag(m, &spd::BaseLine, true) && (state == kSpdSecondPlaced || state == kAccState)) {
        SetShapeState(m, kAccState);
        ChainReleaseWith(m, p, kSpdRelease);
    }
    if (auto fn = LineSlot<void (*)(Snapper*, PointValue)>(kSpdExit)) fn(m, p);
}

// Empty on purpose of the slot table: with this entry filled, the inherited handler does not run
// when something attaches.
void ChainAttached(Snapper*, Snap*, double, Attach*) { }

intptr_t ChainContextMenu(Snapper* m, pseq* items, PointValue p)
{
    // Taken from Measure itself, so the handlers of LineMeasure and StraightMeasure are passed
    // over.
    auto fn = SpdClassSlot<intptr_t (*)(Snapper*, pseq*, PointValue)>(SpdClass("Measure"),
                                                                      kSpdGetContextMenu);
    return fn ? fn(m, items, p) : 0;
}

// The end may move up to the far end of the successor, never behind the start.
intptr_t ChainLimitWidth(Snapper* m, double* v)
{
    // A null pointer is accepted and ignored. Every path returns 0; the result is the value left
    // in v.
    if (!v) return 0;
    if (Snapper* next = Successor(m)) {
        const double limit = Real(m, &zcs::widthSave) + Width(next);
        if (*v - limit >= kTol) {
            *v = limit;
            return 0;
        }
    }
    // Values between -kTol and 0 are rounding noise and are left as they are; anything further
    // back is put to the start.
    if (*v < -kTol) *v = 0;
    return 0;
}

// Builds the point where the next member's link snap joins, at the end of the dimension line. A
// member that has attaches already gets them reshaped between the begin and end calls, and its
// list is not replaced; the new list is put on the object only when there was none.
Attach* MakeChainAttaches(Snapper* m, double length)
{
    Attach* existing = GetObjAttaches(m);
    if (existing) BeginAttachReshape(existing);
    Attach* a = AttachPointXY(nullptr, &spdzn::continMeasure, length, 0, &spdzt::continMeasure);
    if (a) {
        AttachAngleXY(a, length, 0, 0, &spdzt::continMeasure);
        PutAttachZGroup(a, &spdzg::continMeasure);
    }
    if (existing)
        EndAttachReshape();
    else
        PutObjAttaches(m, a);
    return a;
}

// The last stretch of the extension lines, from the gap to the measured point, shows only while
// the member is being placed, marked or animated.
bool IsChainDashed(Snapper* m) { return !IsDropped(m) || IsMarked(m) || IsAnimating(m); }

double WidestAccText(const std::vector<Snapper*>& chain, const MeasureLayout* l)
{
    double widest = 0;
    for (Snapper* s : chain) {
        double w = 0, h = 0;
        GetMeasureTextBox(Str(s, &spd::AccText), l, &w, &h);
        widest = std::fmax(widest, w);
    }
    return widest;
}

// While a chain is refreshed its members' reshapes share the widest total, measured once for
// each text size: measured by every member for itself, a refresh grew with the chain's square.
struct RefreshedChain {
    // Points at the chain held by RefreshContinuousChain on its stack, so the record may be used
    // only while that call runs.
    const std::vector<Snapper*>* members = nullptr;
    std::unordered_set<const Snapper*> in;
    // One cached result. Height and static size together are the key, because members of one chain
    // may have different text sizes.
    struct Size {
        double height;
        int32_t staticSize;
        double widest;
    };
    std::vector<Size> sizes;
};
// Null outside a refresh; ChainAccTextWidth then walks and measures the chain afresh.
RefreshedChain* gRefreshed = nullptr;

// The widest running total of the chain, as its member's own text would be measured.
double ChainAccTextWidth(Snapper* m, const MeasureLayout* l)
{
    // A member outside the chain being refreshed must not use its cached widths, so membership is
    // checked as well as the pointer.
    if (!gRefreshed || !gRefreshed->in.count(m)) return WidestAccText(GetContinuousChain(m), l);
    for (const RefreshedChain::Size& s : gRefreshed->sizes)
        if (s.height == l->textHeight && s.staticSize == l->staticSize) return s.widest;
    const double widest = WidestAccText(*gRefreshed->members, l);
    gRefreshed->sizes.push_back({l->textHeight, l->staticSize, widest});
    return widest;
}

// Where the running total stands in the member's frame: at the end of its dimension line,
// written across it (AccTextAdjust: 4 on the line's near side, 8 on the far side in line with
// the end's extension line, 16 at TextPoint2).
PointValue PlaceChainAccText(Snapper* m, int32_t bits, double tw, double th, double a, double L,
                             bool flipped, bool below)
{
    if (bits & kAccTextFree) return GetPointProp(m, &spd::TextPoint2);
    // A flipped text reads the other way round, so the two sides trade places before the distances
    // are chosen. The example above becomes kTextBelow with y = -0.2 and x = 4, and the later step
    // back by height and width gives (3.7, -1.2).
    if (flipped) {
        if (bits & kTextAbove)
            bits = (bits & ~kTextAbove) | kTextBelow;
        else if (bits & kTextBelow)
            bits = (bits & ~kTextBelow) | kTextAbove;
    }
    double y = bits & kTextBelow ? -a : bits & kTextAbove ? tw + 2 * a : tw + 1.5 * a;
    double x = std::fabs(L) + (bits & kTextAbove ? th / 2 : 0);
    if (below) y = tw - y;
    if (flipped) {
        x -= th;
        y -= tw;
    }
    return MakePoint(x, y);
}

// The running total as drawn: its text's origin and turn in the member's frame, its extent,
// and the start value's place; shown is false when the member draws no total.
struct ChainTotal {
    bool shown = false;
    bool flipped = false;
    PointValue handle {0, 0};  // where the total's handle stands
    PointValue at {0, 0};      // the text's origin
    double rot = 0, width = 0, height = 0;
    PointValue start {0, 0};  // the start value's origin (first member only)
    double startRot = 0;
};

// The one source for where the total stands. Drawing, the handle and the pick areas all use it, so
// a change of placement belongs here and not in one of them.
ChainTotal PlaceChainTotal(Snapper* m, const MeasureLayout* l)
{
    ChainTotal t;
    const char* acc = Str(m, &spd::AccText);
    // An empty total (a member not yet measured) has no size and draws nothing.
    if (!Flag(m, &spd::ShowAccMeasure, true) || !*acc) return t;
    t.shown = true;
    const int32_t accBits = MeasureInt(m, &spd::AccTextAdjust, kTextAbove);
    const double leftD = Real(m, &spd::MeasureLeftD);
    double W = 0, th = 0;
    GetMeasureTextBox(acc, l, &W, &th);
    // The member's own width is included, so widest - W cannot be negative even when the member is
    // missing from the walked chain.
    const double widest = std::fmax(W, ChainAccTextWidth(m, l));
    // The two fmod calls bring any rotation into 0 to 2 pi: -0.5 becomes about 5.78. The text is
    // flipped between 160 and 340 degrees.
    t.flipped = IsAngleInArc(std::fmod(std::fmod(m->rot, kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi),
                             2.792526803190927, 5.934119456780721) != 0;
    const bool below = leftD < -kTol;
    const double a = l->arrowSize;
    const PointValue at = PlaceChainAccText(m, accBits, W, th, a, l->length, t.flipped, below);
    // The totals of a chain end in one line, the start value with them.
    const double n = static_cast<double>(std::strlen(acc)), e = a / 4, g = 2 * a;
    // Gives h, the start value's distance from the total's corner, and o, the shift that lines up
    // totals of different width. Take an upright total with below set, a = 0.2, W = 0.6 in 3
    // characters, widest 1 and its corner at y = -0.4. Then o = -0.4, so it runs down from -0.8 to
    // -1.4, where the widest total ends too. With h = -0.8 the start value begins at -1.2 and, 0.2
    // wide, also ends at -1.4.
    double h = W / n - W, dx = -e, startY = -g, o = 0;
    if (t.flipped && below) {
        h = -h;
    } else if (!t.flipped && !below) {
        dx = e;
        startY = g;
    } else if (below) {
        h = -(widest - W / n);
        o = -(widest - W);
        dx = e;
    } else {
        h = widest - W / n;
        o = widest - W;
        startY = g;
    }
    // The handle keeps the unshifted place, while the text's origin is moved by dx and o.
    t.handle = at;
    t.at = MakePoint(at.x - dx, at.y + o);
    t.rot = l->textRot + (t.flipped ? kSpdPi : 0) - kSpdPi / 2;
    t.width = W;
    t.height = th;
    // A freed total no longer sets the line for the start value, which then stays two arrow sizes
    // from the dimension line.
    if (!(accBits & kAccTextFree)) startY = h + at.y;
    t.start = MakePoint(0, startY);
    t.startRot = l->textRot + (t.flipped ? 1 : -1) * kSpdPi / 2;
    return t;
}

// The member's handles: the ends (the start ones on a first member only), the length text, the
// running total, and the link to its predecessor. The list keeps its order whatever is shown;
// the text handles stay last so earlier files' snaps keep their places.
Snap* MakeChainSnaps(Snap* existing, Snapper* m, const MeasureLayout* l, const ChainTotal& total)
{
    SnapClass* klass = SpdSnapClass("ContinuousMeasureStretchClass");
    const double leftD = Real(m, &spd::MeasureLeftD), rightD = Real(m, &spd::MeasureRightD);
    const bool base = Flag(m, &spd::BaseLine, true);
    const bool chainText = Flag(m, &spd::ShowChainMeasure, true);
    const PointValue t = GetMeasureTextHandle(l);
    if (existing) BeginSnapReshape(existing);
    // Seven handles in the same order as the class snaps made in InitContinuousMeasure; the two
    // lists must be changed together. Unwanted ones are still created and merely hidden, because
    // skipping one would move the rest up a place.
    Snap* left = NewSnapXY(kSpdPkg, klass, nullptr, 0, 0, 0, nullptr, &zn::left);
    Snap* right = NewSnapXY(kSpdPkg, klass, left, l->length, 0, kSpdPi, nullptr, &zn::right);
    Snap* left2 = NewSnapXY(kSpdPkg, klass, right, 0, -leftD, 0, nullptr, &zn::left2);
    Snap* right2 =
        NewSnapXY(kSpdPkg, klass, left2, l->length, -rightD, kSpdPi, nullptr, &zn::right2);
    // Sits at the member's start on the dimension line, where the predecessor's attach at (length,
    // 0) meets it. Its symbol stays hidden, as the joint is not for dragging.
    Snap* link = NewSnapXY(kSpdPkg, GetBasicSnapClass(), right2, 0, 0, kSpdPi,
                           &spdzt::continMeasure, &spdzn::continMeasure);
    Snap* text =
        NewSnapXY(kSpdPkg, klass, link, t.x, t.y, l->textFlipped ? kSpdPi / 2 : 3 * kSpdPi / 2,
                  nullptr, &spdzn::measureText);
    Snap* acc = NewSnapXY(kSpdPkg, klass, text, total.handle.x, total.handle.y,
                          total.flipped ? kSpdPi / 2 : kSpdPi, nullptr, &spdzn::accMeasureText);
    // Passing null ends the reshape begun above, before the handles get their groups and
    // visibility.
    if (existing) BeginSnapReshape(nullptr);
    if (left) PutSnapZGroup(left, &zg::left);
    if (right) PutSnapZGroup(right, &zg::right);
    if (link) PutSnapZGroup(link, &spdzg::continMeasure);
    // A follower's start belongs to its predecessor's end, so these two are switched off as well
    // as hidden; the start can be moved only through the predecessor or the head.
    for (Snap* s : {left, left2}) {
        if (!s) continue;
        PutSnapShowSymbol(s, base ? 1 : 0);
        PutSnapActive(s, base ? 1 : 0);
    }
    for (Snap* s : {right, right2})
        if (s) PutSnapShowSymbol(s, 1);
    if (text) PutSnapShowSymbol(text, chainText ? 1 : 0);
    if (acc) PutSnapShowSymbol(acc, total.shown ? 1 : 0);
    if (link) PutSnapShowSymbol(link, 0);
    return left;
}

// Rebuilds graphs, handles and attach from the properties. AccText and the length text must be
// current before the call, as both are read here and not computed. In the member's frame the
// dimension line is y = 0 and the measured points lie at -MeasureLeftD and -MeasureRightD.
intptr_t ChainReshape(Snapper* m)
{
    MeasureLayout* l = BuildMeasureLayout(m);
    if (!l) return 0;
    const double leftD = Real(m, &spd::MeasureLeftD), rightD = Real(m, &spd::MeasureRightD);
    const double gap = Real(m, &spd::MeasureGap), overshoot = l->arrowSize / 2;
    const bool base = Flag(m, &spd::BaseLine, true);
    const bool chainText = Flag(m, &spd::ShowChainMeasure, true);
    const char* acc = Str(m, &spd::AccText);
    const ChainTotal total = PlaceChainTotal(m, l);
    const bool accText = total.shown;
    const int32_t accBits = MeasureInt(m, &spd::AccTextAdjust, kTextAbove);
    PutRealProp(m, &spd::MeasureSideWidth, l->arrowSize * 1.5 + l->textWidth);
    // A shallow copy, so that emptying the text hides the length while l keeps its measured sizes
    // for the rest of the method. Only l is freed at the end.
    MeasureLayout own = *l;
    if (!chainText) own.text = "";
    Graph* graph = BuildMeasureLineGraph(&own);
    const double widest = accText ? std::fmax(total.width, ChainAccTextWidth(m, l)) : 0;
    // Only the first member draws the start's extension line: the predecessor's end line
    // stands there. A total placed plainly beside the end lengthens both lines past it.
    const bool dashed = IsChainDashed(m);
    // The signs make the lines pass the dimension line on the side away from the measured point.
    // With leftD = 0.3, gap 0.05 and arrow size 0.2 the line runs from 0.1 to -0.25 and the dashed
    // rest to -0.3; with leftD = -0.3 everything is mirrored.
    const double sL = leftD >= 0 ? 1 : -1, sR = rightD >= 0 ? 1 : -1;
    // With arrow size 0.2 and widest total 1 the lines reach 0.1 + 0.2 + 1 = 1.3, the same height
    // at which PlaceChainAccText puts the corner of such a total.
    const double over = overshoot + (accText && accBits == 0 ? l->arrowSize + widest : 0);
    Graph* ext = NewGraph();
    auto line = [&](double x, double y0, double y1, int32_t type) {
        Graph* v = AddGVector(ext, x, y0, x, y1, &gd::None);
        SetGraphLineType(v, type);
        SetGraphLineColor(v, l->lineColour);
        SetGraphLineWidth(v, 18);
    };
    if (base) {
        line(0, over * sL, gap * sL - leftD, l->lineType);
        if (dashed) line(0, gap * sL - leftD, -leftD, 2);
    }
    line(l->length, over * sR, gap * sR - rightD, l->lineType);
    if (dashed) line(l->length, gap * sR - rightD, -rightD, 2);
    AppendGraph(graph, ext);
    if (total.shown && (accBits & kAccTextFree)) {
        // A freed total is led to from the line's end.
        const double c = 1.5 * l->textWidth;
        const bool below = leftD < -kTol;
        const double c1 = below ? (total.flipped ? -c : 0) : (total.flipped ? 0 : c);
        const double c2 = below ? (total.flipped ? -c : c) : (total.flipped ? -c : c);
        const PointValue q = total.handle;
        for (const auto& seg :
             {std::pair<PointValue, PointValue> {MakePoint(l->length, 0), MakePoint(q.x, q.y - c1)},
              std::pair<PointValue, PointValue> {MakePoint(q.x, q.y - c2), q}}) {
            Graph* v =
                AddGVector(graph, seg.first.x, seg.first.y, seg.second.x, seg.second.y, &gd::None);
            SetGraphLineType(v, l->lineType);
            SetGraphLineColor(v, l->lineColour);
            SetGraphLineWidth(v, 18);
        }
    }
    if (total.shown) {
        Graph* sub = AddSubGraph(graph, total.at.x, total.at.y, total.rot, &gd::None);
        AppendGraph(sub, BuildMeasureTextGraph(acc, l->length, l->textHeight, 0, l->textColour,
                                               l->staticSize));
        if (base) {
            Graph* start =
                AddSubGraph(graph, total.start.x, total.start.y, total.startRot, &gd::None);
            AppendGraph(start, BuildMeasureTextGraph("0", l->length, l->textHeight, 0,
                                                     l->textColour, l->staticSize));
        }
    }
    PutObjGraphs(m, graph, NewGraph());
    MakeChainSnaps(GetObjSnaps(m), m, l, total);
    MakeChainAttaches(m, l->length);
    InvalidateBoundBox(m);
    // The layout is released last, because the graphs, handles and attach above are all built from
    // it.
    FreeMeasureLayout(l);
    return 0;
}

// A closed band of width k around the segment a-b.
void ChainBand(Graph* graph, PointValue a, PointValue b, double k)
{
    const double along = GetPointAngle(a, b);
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::GPath);
    GPathMoveTo(path, GetPolarPoint(a, along - kSpdPi / 2, k / 2));
    GPathLineTo(path, GetPolarPoint(b, along - kSpdPi / 2, k / 2));
    GPathLineTo(path, GetPolarPoint(b, along + kSpdPi / 2, k / 2));
    GPathLineTo(path, GetPolarPoint(a, along + kSpdPi / 2, k / 2));
    EndGPath(path, 1);
}

// The parts that pick the total: its text's box, the band from the line's end to it, and on a
// first member the start line and the start value; each part's box or band of width k.
void AddChainTotalParts(Graph* graph, Snapper* m, const MeasureLayout* l, double k, bool total,
                        bool start)
{
    const ChainTotal t = PlaceChainTotal(m, l);
    if (!t.shown) return;
    // Grows the text's box by k / 2 on every side. With height 0.3, descent 0.05 and k = 0.2 it
    // spans y from -0.35 to 0.15 in the turned frame of the text.
    auto box = [&](PointValue at, double rot, double w) {
        Graph* sub = AddSubGraph(graph, at.x, at.y, rot, &gd::None);
        AddGRect(sub, -k / 2, l->descent - (t.height + k) + k / 2, w + k, t.height + k, &gd::None);
    };
    if (total) {
        box(t.at, t.rot, t.width);
        ChainBand(graph, MakePoint(l->length, 0), t.handle, k);
    }
    if (start && Flag(m, &spd::BaseLine, true)) {
        const double leftD = Real(m, &spd::MeasureLeftD);
        ChainBand(graph, MakePoint(0, -leftD),
                  MakePoint(0, (leftD >= 0 ? 1 : -1) * l->arrowSize / 2), k);
        double w = 0, h = 0;
        GetMeasureTextBox("0", l, &w, &h);
        box(t.start, t.startRot, w);
    }
}

Graph* ChainPickShape(Snapper* m)
{
    auto straight = StraightSlot<Graph* (*)(Snapper*)>(kSpdPickShape);
    Graph* graph = straight ? straight(m) : NewGraph();
    if (MeasureLayout* l = BuildMeasureLayout(m)) {
        // The parent's shape knows nothing of the total, so its parts are added to it. The margin
        // goes through the view zoom, as it does in ChainToolTip, so both answer to the same area.
        AddChainTotalParts(graph, m, l, ScaleByViewZoom(0.17), true, true);
        FreeMeasureLayout(l);
    }
    return graph;
}

// Over the total or the start value the total or "0"; elsewhere the member's own length.
void ChainToolTip(Snapper* m, PointValue p, char* text)
{
    if (!text) return;
    const PointValue local = ToMeasureFrame(m, p);
    const double k = ScaleByViewZoom(0.17);
    // Builds the requested parts in a temporary graph and tests the pointer against them. Without
    // a layout nothing is hit, and the tip falls back to the length.
    auto hits = [&](bool total, bool start) {
        MeasureLayout* l = BuildMeasureLayout(m);
        if (!l) return false;
        Graph* parts = NewGraph();
        AddChainTotalParts(parts, m, l, k, total, start);
        const bool hit = IsGraphHit(parts, local, MakePoint(0, 0), MakePoint(0, 0), 0, 1) != 0;
        DeleteGraph(parts);
        FreeMeasureLayout(l);
        return hit;
    };
    // The total is tested first and wins where its area overlaps that of the start value. The
    // caller's buffer must hold 200 characters.
    if (hits(true, false)) {
        mSafeSPrintfN(text, 200, "%s: %s", SpdText("ContinuousMeasureTooltip"),
                      Str(m, &spd::AccText));
    } else if (hits(false, true)) {
        mSafeSPrintfN(text, 200, "%s: %s", SpdText("ContinuousMeasureTooltip"), "0");
    } else {
        char length[30];
        FormatDist(length, sizeof length, Width(m));
        mSafeSPrintfN(text, 200, "%s %s", SpdText("LineInputLength"), length);
    }
}

Graph* ChainToolboxShape(Snapper* m)
{
    Graph* graph = NewGraph();
    if (!m->graph) return graph;
    AppendGraph(graph, CopyGraph(m->graph));
    // The class shape is one unit wide, so a copy moved by 1 continues the first and the icon
    // shows two members.
    AppendGraph(AddSubGraph(graph, 1, 0, 0, &gd::None), CopyGraph(m->graph));
    return graph;
}

// Both joints are handled, the one at the start to the predecessor and the one at the end to the
// successor. ChainMend restores the same pair.
void ChainBreak(Snapper* m)
{
    SafeBreakSnapNameConnect(m, &spdzn::continMeasure);
    SafeBreakAttachNameConnect(m, &spdzn::continMeasure);
}

void ChainMend(Snapper* m)
{
    SafeMendSnapNameConnect(m, &spdzn::continMeasure);
    SafeMendAttachNameConnect(m, &spdzn::continMeasure);
}

void ForgetChain(ClassRecord* record)
{
    // Cleared with the class, since ChainExit compares an object's class with this pointer.
    DestroySnapperClass(record);
    gChain = nullptr;
}

// ---- ContinuousMeasureStretchClass ----

intptr_t ChainHandleBegin(Snap* snap, PointValue p)
{
    if (Snapper* m = snap ? snap->obj : nullptr) {
        // The stretch changes the member's length and its successor's start and length: both
        // go into the undo step whole, not as moves.
        UndoChangeObj(m);
        // The length at the start of the stretch is what ChainLimitWidth reads as widthSave, so it
        // must be stored before the first stretch call.
        PutRealProp(m, &zcs::widthSave, Width(m));
        if (Snapper* next = Successor(m)) {
            UndoChangeObj(next);
            PutRealProp(next, &zcs::widthSave, Width(next));
        }
    }
    return CallExtendStretchSlot(kSnapBeginStretch, snap, p);
}

intptr_t ChainHandleStretch(Snap* snap, PointValue p)
{
    Snapper* m = snap ? snap->obj : nullptr;
    if (!m) return 0;
    const EnumSym name = GetSnapName(snap);
    if (name == &zn::right || name == &zn::right2) {
        // Only the x in the member's frame is used, so pulling the end sideways changes neither
        // the rotation nor the offset.
        const PointValue local = ToMeasureFrame(m, p);
        double v = local.x;
        ChainLimitWidth(m, &v);
        StretchChainEnd(m, v);
    } else if (name == &zn::left || name == &zn::left2) {
        DragStraightMeasureStartPoint(m, p);
        // Moving the head's start changes its length, and with it the running total of every
        // member after it.
        RefreshContinuousChain(m);
    } else if (name == &spdzn::measureText) {
        DragContinuousText(m, p);
    } else if (name == &spdzn::accMeasureText) {
        DragContinuousAccText(m, p);
    }
    return 0;
}

}  // namespace

int32_t IsContinuousMeasure(const Snapper* obj)
{
    return obj && IsSpdInstance("ContinuousMeasure", obj) ? 1 : 0;
}

// Follows the links back to a member without a predecessor. In a ring where A follows C, C follows
// B and B follows A, a walk from A passes C and B, meets A again and returns B.
Snapper* GetContinuousHead(Snapper* m)
{
    std::set<const Snapper*> seen {m};
    Snapper* head = m;
    // A ring of links (a damaged file) ends at the first member met again.
    while (Snapper* p = Predecessor(head)) {
        if (!seen.insert(p).second) break;
        head = p;
    }
    return head;
}

std::vector<Snapper*> GetContinuousChain(Snapper* m)
{
    std::vector<Snapper*> chain;
    std::set<const Snapper*> seen;
    // The set stops a ring here too, so a member is listed once and the sums built on this list
    // are finite.
    for (Snapper* s = GetContinuousHead(m); s && seen.insert(s).second; s = Successor(s))
        chain.push_back(s);
    return chain;
}

// The member's own length is part of its total: in a chain of 2, 3 and 1 the second member gives
// 5.
double GetContinuousAccValue(Snapper* m)
{
    double sum = 0;
    for (Snapper* s : GetContinuousChain(m)) {
        sum += Width(s);
        if (s == m) break;
    }
    return sum;
}

// Stores the text and nothing more. The caller has to reshape the member for it to be seen.
void SetContinuousAccText(Snapper* m)
{
    char text[255];
    FormatAcc(text, sizeof text, m, GetContinuousAccValue(m));
    PutStrProp(m, &spd::AccText, text);
}

void RefreshContinuousChain(Snapper* m)
{
    const std::vector<Snapper*> chain = GetContinuousChain(m);
    double sum = 0;
    // Every total first: each member's shape fits the widest of them.
    for (Snapper* s : chain) {
        // For lengths 2, 3 and 1 this writes 2, 5 and 6.
        sum += Width(s);
        char text[255];
        FormatAcc(text, sizeof text, s, sum);
        PutStrProp(s, &spd::AccText, text);
        SetMeasureDistText(s, Width(s));
    }
    RefreshedChain refreshed;
    refreshed.members = &chain;
    refreshed.in.insert(chain.begin(), chain.end());
    // The outer record is kept and put back, so a refresh started from within another does not
    // leave it pointing at a finished chain.
    RefreshedChain* const outer = gRefreshed;
    gRefreshed = &refreshed;
    for (Snapper* s : chain) {
        // A member still being placed is only reshaped; the full rebuild is for those already
        // dropped.
        if (IsDropped(s))
            RebuildMeasure(s);
        else
            SpdReshape(s);
    }
    gRefreshed = outer;
}

// Moves the joint between two members. Changes within kTol return before anything is touched, so a
// still pointer causes no rebuild.
void StretchChainEnd(Snapper* m, double length)
{
    const double before = Width(m);
    if (std::fabs(length - before) < kTol) return;
    Snapper* next = Successor(m);
    if (IsAnimating(m)) AnimateReshaped(m);
    PutRealProp(m, &zcs::width, length);
    SetMeasureDistText(m, length);
    SpdReshape(m);
    if (next) {
        // The successor keeps its far end: it starts at the new end and is shorter by as much.
        const double d = length - before;
        // The successor is erased and flushed at its old place before its position changes, and
        // goes back into the grid at the new one. Its own shape is rebuilt by the refresh at the
        // end.
        EraseSnapper(next);
        FlushGridObj(next);
        const PointValue at = GetPolarPoint(next->p, next->rot, d);
        SetObjPos(next, at.x, at.y);
        PutRealProp(next, &zcs::width, Width(next) - d);
        PutInGrid(next);
    }
    RefreshContinuousChain(m);
}

int32_t ClassifyContinuousTextDrag(double x, double y, double length, bool d, bool e, double size)
{
    const double g = ScaleByViewZoom(size);
    if ((y > 2 * g && d == e) || (-y > 2 * g && d != e))
        return kAccTextFree + (x < length / 2 ? kTextBeforeStart : x >= length ? kTextPastEnd : 0);
    return y > g ? kTextAbove : y > -g ? 0 : kTextBelow;
}

namespace {

bool RotationIn(const Snapper* m, double from, double to)
{
    return IsAngleInArc(std::fmod(std::fmod(m->rot, kSpdTwoPi) + kSpdTwoPi, kSpdTwoPi), from, to) !=
           0;
}

// Both texts: a pull well off the line frees the text at the pointer, else it goes to a side.
void DragChainText(Snapper* m, PointValue pointer, bool total)
{
    const PointValue at = ToMeasureFrame(m, pointer);
    double x = at.x, y = at.y;
    const double L = Width(m);
    // A line drawn backwards is mirrored for the classification alone; the point stored for a
    // freed text stays in the member's real frame.
    if (L < 0) x = -x;
    const bool s = Real(m, &spd::MeasureLeftD) < -kTol;
    // The total stands across the line and the length text along it, so they turn over at
    // different angles: 160 to 340 degrees for the total, 70 to 240 for the length.
    const bool f = total ? RotationIn(m, 2.792526803190927, 5.934119456780721)
                         : RotationIn(m, 1.2217304763960306, 4.1887902047863905);
    if (total ? f != s : f) y = -y;
    const int32_t bits = ClassifyContinuousTextDrag(x, y, std::fabs(L), f, total ? false : s, 0.4);
    EnumSym adjust = total ? &spd::AccTextAdjust : &spd::TextAdjust;
    EnumSym point = total ? &spd::TextPoint2 : &zp::TextPoint;
    if (bits & kAccTextFree) PutPointProp(m, point, at.x, at.y);
    // Staying in the same band needs no rebuild. A freed text goes on regardless, because its
    // point has moved even though its bits are the same.
    if (bits == MeasureInt(m, adjust, total ? kTextAbove : 0) && !(bits & kAccTextFree)) return;
    if (IsAnimating(m)) AnimateReshaped(m);
    PutProp(m, adjust, bits);
    SpdReshape(m);
}

}  // namespace

void DragContinuousText(Snapper* m, PointValue pointer) { DragChainText(m, pointer, false); }
void DragContinuousAccText(Snapper* m, PointValue pointer) { DragChainText(m, pointer, true); }

void DragContinuationEnd(Snapper* m, PointValue pointer, int32_t lock)
{
    PointValue p = pointer;
    // The pointer is snapped before it is projected on the line, so the length is taken from the
    // feature found and not from the raw position.
    MeasureFeatureSnap(m, m->p, &p);
    double x = ToMeasureFrame(m, p).x;
    // A pointer behind the start gives length 0, so a follower cannot run back over its
    // predecessor.
    if (x <= -kTol) x = 0;
    ApplyStraightMeasureGeometry(m, m->p, m->rot, x, Real(m, &spd::MeasureLeftD),
                                 Real(m, &spd::MeasureRightD), MeasureInt(m, &spd::TextAdjust, 0),
                                 lock ? 0 : 1);
}

void CopyChainSettings(Snapper* from, Snapper* to)
{
    PutProp(to, &spd::BaseLine, 0);
    SetObjRot(to, from->rot);
    // The follower's start offset is the end offset of the member before, as both describe the
    // same extension line.
    PutRealProp(to, &spd::MeasureLeftD, Real(from, &spd::MeasureRightD));
    for (EnumSym real : {&spd::MeasureRightD, &spd::MeasureGap, &spd::TextRot})
        PutRealProp(to, real, Real(from, real));
    PutRealProp(to, &zcs::width, Width(from));
    for (EnumSym i :
         {&spd::SpdLineType, &spd::LeftArrow, &spd::RightArrow, &spd::TextAdjust,
          &spd::SpdStaticSize, &spd::AccTextAdjust, &spd::ShowChainMeasure, &spd::ShowAccMeasure})
        if (HasProp(from, i)) PutProp(to, i, GetProp(from, i));
    for (EnumSym pt : {&zp::TextPoint, &spd::TextPoint2}) {
        const PointValue v = GetPointPropOrZero(from, pt);
        PutPointProp(to, pt, v.x, v.y);
    }
}

void ContinueChain(Snapper* placed)
{
    if (gContinuing) return;
    gContinuing++;
    CanvasWindow* w = GetCurWindow();
    Snapper* next = w ? GetCursorObj(w) : nullptr;
    // The chain goes on only if the cursor already carries another live continuous measure; with
    // any other tool, or no window, placing a member ends here.
    if (next && IsFullyAlive(next) && next != placed && IsContinuousMeasure(next)) {
        CopyChainSettings(placed, next);
        // The measured point at the end of the placed member, not the end of its dimension line:
        // with width 2 and MeasureRightD 0.3 it is (2, -0.3) in that member's frame.
        const PointValue s =
            FromMeasureFrame(placed, MakePoint(Width(placed), -Real(placed, &spd::MeasureRightD)));
        // Move, press and release at one point make a complete first click, which takes the
        // follower through its own handlers. The settings are copied before it, so those handlers
        // already see BaseLine as 0.
        SpdCallPoint(next, kSpdMove, s);
        SpdCallPoint(next, kSpdSelect, s);
        SpdCallPoint(next, kSpdRelease, s);
    }
    gContinuing--;
}

void InitContinuousMeasure()
{
    SnapperClass* parent = SpdClass("StraightMeasure");
    // Without the parent class nothing is registered, and the same goes for a failed class
    // creation.
    if (!parent) return;
    SnapperClass* klass = NewSnapperClass(kSpdPkg, "ContinuousMeasure", parent, nullptr, nullptr);
    if (!klass) return;
    gChain = klass;
    klass->destroy = &ForgetChain;
    SetClassOwnGraphs(klass);
    PutRealProp(klass, &spd::MeasureLeftD, 0.3);
    PutRealProp(klass, &spd::MeasureRightD, 0.3);
    PutProp(klass, &spd::BaseLine, 1);
    PutProp(klass, &spd::ShowChainMeasure, 1);
    PutProp(klass, &spd::ShowAccMeasure, 1);
    PutStrProp(klass, &spd::AccText, "");
    PutProp(klass, &spd::AccTextAdjust, 8);
    PutPointProp(klass, &spd::TextPoint2, 1.0, 0);
    SpdSetSlot(klass, kSpdDragRelease, &ChainDragRelease);
    SpdSetSlot(klass, kSpdSelect, &ChainSelect);
    SpdSetSlot(klass, kSpdRelease, &ChainRelease);
    SpdSetSlot(klass, kSpdEnter, &ChainEnter);
    SpdSetSlot(klass, kSpdExit, &ChainExit);
    SpdSetSlot(klass, kSpdMove, &ChainMove);
    SpdSetSlot(klass, kSpdAttached, &ChainAttached);
    SpdSetSlot(klass, kSpdToolboxShape, &ChainToolboxShape);
    SpdSetSlot(klass, kOwnerLimitWidth, &ChainLimitWidth);
    SpdSetSlot(klass, kSpdBeginAnimation, &ChainBeginAnimation);
    SpdSetSlot(klass, kSpdReshape, &ChainReshape);
    SpdSetSlot(klass, 102, &ChainBreak);
    SpdSetSlot(klass, 103, &ChainMend);
    SpdSetSlot(klass, kSpdGetContextMenu, &ChainContextMenu);
    SpdSetSlot(klass, kSpdToolTip, &ChainToolTip);
    SpdSetSlot(klass, kSpdPickShape, &ChainPickShape);
    // The sample shape has length 1, which the handles and the attach below repeat by hand: the
    // ends at x = 1 and the offset handles at -0.3, matching the default offsets of 0.3.
    MeasureLayout* l = NewMeasureLayout(1);
    if (!l) return;
    PutClassGraphs(klass, BuildMeasureLineGraph(l), NewGraph());
    SnapClass* sc = SpdSnapClass("ContinuousMeasureStretchClass");
    Snap* left = NewSnapXY(kSpdPkg, sc, nullptr, 0, 0, 0, nullptr, &zn::left);
    Snap* right = NewSnapXY(kSpdPkg, sc, left, 1, 0, kSpdPi, nullptr, &zn::right);
    Snap* left2 = NewSnapXY(kSpdPkg, sc, right, 0, -0.3, 0, nullptr, &zn::left2);
    Snap* right2 = NewSnapXY(kSpdPkg, sc, left2, 1, -0.3, kSpdPi, nullptr, &zn::right2);
    Snap* link = NewSnapXY(kSpdPkg, GetBasicSnapClass(), right2, 0, 0, kSpdPi,
                           &spdzt::continMeasure, &spdzn::continMeasure);
    Snap* text = NewSnapXY(kSpdPkg, sc, link, 0.5, 0, 3 * kSpdPi / 2, nullptr, &spdzn::measureText);
    NewSnapXY(kSpdPkg, sc, text, 1, 0, kSpdPi, nullptr, &spdzn::accMeasureText);
    Attach* a = AttachPointXY(nullptr, &spdzn::continMeasure, 1, 0, &spdzt::continMeasure);
    if (a) {
        AttachAngleXY(a, 1, 0, 0, &spdzt::continMeasure);
        PutAttachZGroup(a, &spdzg::continMeasure);
    }
    PutClassSnaps(klass, left, 0.9, a);
    FreeMeasureLayout(l);
}

// Adds the chain's own begin and stretch steps to ExtendStretchClass; slots not set here stay as
// that class has them. InitContinuousMeasure and MakeChainSnaps find this class by its name.
void InitContinuousMeasureStretchClass()
{
    SnapClass* klass =
        NewSnapClass(kSpdPkg, "ContinuousMeasureStretchClass", SpdSnapClass("ExtendStretchClass"));
    if (!klass) return;
    SnapClassSlots(klass)[kSnapBeginStretch] = reinterpret_cast<SnapMethod>(&ChainHandleBegin);
    SnapClassSlots(klass)[kSnapStretch] = reinterpret_cast<SnapMethod>(&ChainHandleStretch);
}
