/*
 * Searches a chain of attach lines for a place where an object fits between its neighbours, and
 * tests single places. InitPlaceContext gathers the object's margins and extents and the chain's
 * measures once, and the steps only read them. StepUp and StepDown look up the neighbours of a
 * point, push it off one that is too near, put it on a hole unless the object opts out, and let
 * Finish judge the clearances at the result. FindFreeAttachPos repeats them in both directions,
 * with the blocked-hole scan and the caller's test after each free step. Up means away from the
 * chain's start, down means towards it.
 */
#include "kernel/custom/attach/freepos.h"

#include <algorithm>
#include <cmath>

#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/attach/join.h"
#include "kernel/custom/attach/symbols.h"

ZR_SOURCE_NAME("kernel/custom/attach/freepos");

namespace {

// Used for lengths and for squared lengths alike.
constexpr double kEps = 1e-10;
// Bounds each direction of the search, so a crowded chain costs at most 20 steps up and 20 down.
constexpr int kMaxSteps = 20;

bool Flag(const Snapper* obj, EnumSym symbol) { return obj && GetPropOrNil(obj, symbol) != 0; }
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

LineValue Chain(const PlaceContext* ctx) { return JoinedAttachLineGlobal(ctx->attach); }

bool SamePoint(PointValue a, PointValue b)
{
    return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps;
}

// A point on a hole within the precision stays on it; between holes it goes to the hole below.
PointValue SnapToHoleBelow(const PlaceContext* ctx, PointValue p, PointValue s, PointValue e)
{
    return SnapToLineStepDown(ctx->attach, p, s, e, ctx->precisionScale);
}

// What surrounds one point: the gaps that must stay free next to each neighbour, and the room from
// the point to the neighbour's facing edge.
struct Sides {
    UpDownNeighbours n;
    bool hasAbove, hasBelow;
    double upGap, downGap;
    double roomAbove, roomBelow;
};

// An absent neighbour shows as a null snapper in its record; its margins then read as 0 and only
// the object's own margin remains in the gap.
Sides Look(PointValue p, const PlaceContext* ctx)
{
    Sides k;
    k.n = FindUpDownNeighbours(ctx->snapper, ctx->attach, p, ctx->filter, nullptr, ctx->linear);
    Snapper* above = k.n.above->snapper;
    Snapper* below = k.n.below->snapper;
    k.hasAbove = above != nullptr;
    k.hasBelow = below != nullptr;
    // The larger of the two facing margins counts, and the neighbour's minimum comes on top: own
    // 2, neighbour's 5 and minimum 1 give a gap of 6.
    k.upGap = std::max(ctx->upMargin, Real(above, &zap::HangDownMargin)) +
              Real(above, &zap::MinDownMargin);
    k.downGap = std::max(ctx->downMargin, Real(below, &zap::StandOnMargin)) +
                Real(below, &zap::MinUpMargin);
    // A neighbour that ignores margins may be touched, so the whole gap goes, the object's own
    // margin included.
    if (Flag(above, &zap::IgnoreMargins)) k.upGap = 0;
    if (Flag(below, &zap::IgnoreMargins)) k.downGap = 0;
    k.roomAbove = k.n.aboveDist - ItemDownThick(k.n.above, ctx->hasFront);
    k.roomBelow = k.n.belowDist - ItemUpThick(k.n.below, ctx->hasFront);
    return k;
}

// Judges the move from p to q without a second neighbour lookup, by shifting the rooms found at p.
// A refused move answers the old point p, so the caller moves on by span from where it stood.
PlaceStep Finish(Sides& k, PointValue p, PointValue q, PointValue s, double span, int32_t stepped,
                 const PlaceContext* ctx)
{
    // Moving away from the start takes room above and adds it below: with 5 above and 4 below, a
    // move of 2 upwards leaves 3 and 6. Moving towards the start does the reverse.
    double sign = GetSqrDistance(s, q) <= GetSqrDistance(s, p) ? -1 : 1;
    double m = GetDistance(p, q);
    k.roomAbove -= m * sign;
    k.roomBelow += m * sign;
    // An exact fit passes, since the room must fall short by at least kEps to block. Sides without
    // a neighbour are not checked.
    if ((k.hasBelow && k.roomBelow <= OwnDownThick(ctx, k.n.below) + k.downGap - kEps) ||
        (k.hasAbove && k.roomAbove <= OwnUpThick(ctx, k.n.above) + k.upGap - kEps))
        return PlaceStep {1, span, p, 0};
    return PlaceStep {0, span, q, stepped};
}

int32_t Entry(const seq* s, int i) { return GetSeq(s, i); }

// Walks hole by hole from p in direction dir until no entry of the object's kind names the hole
// reached. Without a list the point passes unchanged; with one, the final point must also pass
// TestStepDown, even if no hole was skipped.
BlockedHoleStep PassBlockedHoles(PointValue p, PointValue from, PointValue to,
                                 const PlaceContext* ctx, int32_t dir)
{
    int32_t h = GetLineStepIndex(ctx->attach, p);
    if (!ctx->blockedHoles) return BlockedHoleStep {0, p, 0};
    PointValue q = p;
    const seq* holes = ctx->blockedHoles;
    for (int i = holes->first; i <= holes->last; i++) {
        // Unsigned, so that the shift brings no sign bits into hole numbers of 32768 and up. Kind
        // 3 on hole 5 is stored as 5 * 65536 + 3 = 327683.
        auto entry = static_cast<uint32_t>(Entry(holes, i));
        if (static_cast<int32_t>(entry & 0xffffu) != ctx->checkBlocked ||
            static_cast<int32_t>(entry >> 16) != h)
            continue;
        h += dir;
        // Running off the chain gives back the original point and stops the whole search in this
        // direction.
        if ((dir > 0 && h > ctx->holeCount) || (dir < 0 && h < 0)) return BlockedHoleStep {1, p, 1};
        q = GetPointAlongLine(q, from, to, ctx->holeStep);
        // The list need not be sorted, so the new hole is checked against all entries again; the
        // loop's increment brings i back to the first one.
        i = holes->first - 1;
    }
    return BlockedHoleStep {TestStepDown(q, ctx) ? 0 : 1, q, 0};
}

}  // namespace

// The front thickness counts only when both the object and the neighbour have a front; otherwise
// the full extent applies.
double OwnUpThick(const PlaceContext* ctx, const UpDownItem* item)
{
    return ctx->hasFront && item->hasFront ? ctx->frontUp : ctx->upTotal;
}

double OwnDownThick(const PlaceContext* ctx, const UpDownItem* item)
{
    return ctx->hasFront && item->hasFront ? ctx->frontDown : ctx->downTotal;
}

PlaceContext InitPlaceContext(Snapper* obj, Attach* attach, PointValue, UpDownFilter filter,
                              int32_t precision, int32_t linear)
{
    EnsureAttachLineSymbols();
    // Neighbour data kept for this attach is dropped before the search, except on the attach that
    // is being animated.
    if (attach != GetAnimateAttach()) InvalidateUpDown(attach->obj, GetAttachName(attach));
    PlaceContext ctx {};
    ctx.snapper = obj;
    ctx.minUpMargin = Real(obj, &zap::MinUpMargin);
    ctx.minDownMargin = Real(obj, &zap::MinDownMargin);
    ctx.upMargin = std::max(Real(obj, &zap::UpMargin), ctx.minUpMargin);
    ctx.downMargin = std::max(Real(obj, &zap::DownMargin), ctx.minDownMargin);
    ctx.upTotal = UpThickTotal(obj);
    ctx.downTotal = DownThickTotal(obj);
    ctx.holeStep = GetAttachLineStep(attach);
    LineValue chain = JoinedAttachLineGlobal(attach);
    // Kept squared so that it compares directly with GetSqrDistance results.
    ctx.lineSqrLen = GetSqrDistance(chain.p1, chain.p2);
    ctx.holeCount = JoinedHoleCount(attach);
    ctx.hasFront = Flag(obj, &zap::HasFront) ? 1 : 0;
    ctx.frontUp = ctx.hasFront ? Real(obj, &zap::FrontUpThick) : 0;
    ctx.frontDown = ctx.hasFront ? Real(obj, &zap::FrontDownThick) : 0;
    ctx.attach = attach;
    ctx.filter = filter;
    // Beyond 15 digits a double has nothing left to round.
    ctx.precision = std::clamp(precision, 0, 15);
    // Precision 2 gives a scale of 100.
    ctx.precisionScale = std::pow(10.0, ctx.precision);
    ctx.checkBlocked = obj ? static_cast<int32_t>(GetPropOrNil(obj, &zap::CheckBlocked)) : 0;
    // An object with no kind to check leaves blockedHoles null, which turns the hole scan off.
    if (ctx.checkBlocked)
        ctx.blockedHoles = reinterpret_cast<seq*>(GetPropOrNil(attach->obj, &zap::BlockedHoles));
    ctx.ignoreStepWhenClose = Flag(obj, &zap::IgnoreStepWhenClose) ? 1 : 0;
    ctx.linear = linear;
    return ctx;
}

// Offers the nearest place at or above p. If the item below is too near, the point is set just
// clear of it; otherwise p stays or goes to its hole. The span returned leads past the item above,
// for the next try if this place is refused.
PlaceStep StepUp(PointValue p, const PlaceContext* ctx)
{
    LineValue chain = Chain(ctx);
    PointValue s = chain.p1, e = chain.p2;
    Sides k = Look(p, ctx);
    // Reaches from p to beyond the item above: at distance 10 with an up thickness of 2, own
    // margin 1 and own down thickness 3, the span is 16. The object's lower edge then lies at 13,
    // 1 above the item's top at 12.
    double span = !k.hasAbove ? 2 * ctx->lineSqrLen
                              : ItemUpThick(k.n.above, ctx->hasFront) + k.n.aboveDist +
                                    ctx->downMargin + OwnDownThick(ctx, k.n.above);
    // A zero span would repeat the same place, so one hole step replaces it.
    if (std::fabs(span) < kEps) span = ctx->holeStep;
    PointValue q;
    int32_t stepped = 0;
    if (k.roomBelow - OwnDownThick(ctx, k.n.below) - k.downGap < kEps) {
        // Measured from the item's own point, not from p, so the result does not depend on how far
        // the two overlapped.
        double d = OwnDownThick(ctx, k.n.below) + ItemUpThick(k.n.below, ctx->hasFront) + k.downGap;
        q = GetPointAlongLineDirected(MakePoint(k.n.below->x, k.n.below->y), s, e, d);
        if (!ctx->ignoreStepWhenClose)
            q = SnapToLineStepUp(ctx->attach, q, s, e, ctx->precisionScale);
        // The chain's far end itself is refused too, and the negated comparison also refuses a
        // distance that is not a number.
        if (!(GetSqrDistance(s, q) < ctx->lineSqrLen - kEps)) return PlaceStep {1, span, p, 0};
    } else if (ctx->ignoreStepWhenClose) {
        q = p;
    } else {
        q = SnapToHoleBelow(ctx, p, s, e);
        stepped = 1;
    }
    return Finish(k, p, q, s, span, stepped, ctx);
}

// Mirror of StepUp: pushes the point off the item above towards the start, and its span leads past
// the item below. Holes are still rounded downwards, which here moves away from the item above.
PlaceStep StepDown(PointValue p, const PlaceContext* ctx)
{
    LineValue chain = Chain(ctx);
    PointValue s = chain.p1, e = chain.p2;
    Sides k = Look(p, ctx);
    double span = !k.hasBelow ? 2 * ctx->lineSqrLen
                              : ItemDownThick(k.n.below, ctx->hasFront) + k.n.belowDist +
                                    ctx->upMargin + OwnUpThick(ctx, k.n.below);
    if (std::fabs(span) < kEps) span = ctx->holeStep;
    PointValue q;
    int32_t stepped = 0;
    if (k.roomAbove - OwnUpThick(ctx, k.n.above) - k.upGap < kEps) {
        double d = OwnUpThick(ctx, k.n.above) + ItemDownThick(k.n.above, ctx->hasFront) + k.upGap;
        q = GetPointAlongLineDirected(MakePoint(k.n.above->x, k.n.above->y), e, s, d);
        if (!ctx->ignoreStepWhenClose)
            q = SnapToLineStepDown(ctx->attach, q, s, e, ctx->precisionScale);
        // Distance is taken from the end here, so a place at or beyond the chain's start is
        // refused.
        if (!(GetSqrDistance(e, q) < ctx->lineSqrLen - kEps)) return PlaceStep {1, span, p, 0};
    } else if (ctx->ignoreStepWhenClose) {
        q = p;
    } else {
        q = SnapToHoleBelow(ctx, p, s, e);
        stepped = 1;
    }
    return Finish(k, p, q, s, span, stepped, ctx);
}

// Answers 1 only when a step down is free and leaves p where it is, that is, when p is already a
// valid resting place.
int32_t TestStepDown(PointValue p, const PlaceContext* ctx)
{
    PlaceStep r = StepDown(p, ctx);
    return !r.blocked && SamePoint(r.point, p) ? 1 : 0;
}

BlockedHoleStep CheckBlockedHoles(PointValue p, PointValue s, PointValue e, const PlaceContext* ctx)
{
    return PassBlockedHoles(p, s, e, ctx, 1);
}

BlockedHoleStep CheckBlockedHolesDown(PointValue p, PointValue s, PointValue e,
                                      const PlaceContext* ctx)
{
    // The ends are swapped so that moving along the line leads towards the start, matching the
    // falling hole number.
    return PassBlockedHoles(p, e, s, ctx, -1);
}

void FindFreeAttachPos(Snapper* obj, Attach* attach, PointValue wanted, UpDownFilter filter,
                       AttachPosTest test, int32_t precision, int32_t linear, int32_t* noRoom,
                       PointValue* point)
{
    if (!attach || !IsAttachLine(attach)) {
        if (noRoom) *noRoom = 0;
        return;
    }
    PlaceContext ctx = InitPlaceContext(obj, attach, wanted, filter, precision, linear);
    LineValue chain = JoinedAttachLineGlobal(attach);
    PointValue s = chain.p1, e = chain.p2;
    // True when q is a full chain length or more from the given end, so it has reached or passed
    // the other one.
    auto beyond = [&](PointValue from, PointValue q) {
        double d = GetSqrDistance(from, q);
        return d > ctx.lineSqrLen || std::fabs(d - ctx.lineSqrLen) < kEps;
    };

    PointValue cur = wanted;
    double span = 0;
    int32_t upBlocked = 0;
    for (int i = 0;; i++) {
        // The wanted point is tried as it is; the limits apply only after a move. Leaving here
        // keeps upBlocked at 1 from the refused round before.
        if (i > 0) {
            cur = GetPointAlongLine(cur, s, e, span);
            if (beyond(s, cur) || i >= kMaxSteps) break;
        }
        PlaceStep r = StepUp(cur, &ctx);
        upBlocked = r.blocked;
        span = r.span;
        cur = r.point;
        if (std::fabs(span) < kEps) break;
        if (!upBlocked) {
            BlockedHoleStep b = CheckBlockedHoles(cur, s, e, &ctx);
            upBlocked = b.blocked;
            cur = b.point;
            if (b.stop) break;
        }
        // The caller's test runs last, on places that already have clearance. After its refusal
        // the search advances one hole instead of jumping past the neighbour.
        if (!upBlocked && test && !test(obj, attach, cur.x, cur.y)) {
            upBlocked = 1;
            span = ctx.holeStep;
        }
        if (!upBlocked) break;
    }

    PointValue cur2 = wanted;
    span = 0;
    // Starts as blocked because the loop may end before its first step, when the wanted point
    // already lies at the chain's start.
    int32_t downBlocked = 1;
    for (int i = 0;; i++) {
        if (i > 0) cur2 = GetPointAlongLine(cur2, e, s, span);
        if (beyond(e, cur2) || i >= kMaxSteps) break;
        PlaceStep r = StepDown(cur2, &ctx);
        downBlocked = r.blocked;
        span = r.span;
        cur2 = r.point;
        if (std::fabs(span) < kEps) break;
        if (!downBlocked) {
            BlockedHoleStep b = CheckBlockedHolesDown(cur2, s, e, &ctx);
            downBlocked = b.blocked;
            cur2 = b.point;
            if (b.stop) break;
        }
        if (!downBlocked && test && !test(obj, attach, cur2.x, cur2.y)) {
            downBlocked = 1;
            span = ctx.holeStep;
        }
        if (!downBlocked) break;
    }

    // Both directions failed, so the caller's point is left untouched.
    if (upBlocked && downBlocked) {
        if (noRoom) *noRoom = 1;
        return;
    }
    if (noRoom) *noRoom = 0;
    if (upBlocked) {
        *point = cur2;
    } else if (downBlocked) {
        *point = cur;
    } else if (IsPointOutsideSpan(s, e, cur)) {
        *point = cur2;
    } else if (IsPointOutsideSpan(s, e, cur2)) {
        *point = cur;
    } else {
        *point = GetDistance(wanted, cur2) <= GetDistance(wanted, cur) ? cur2 : cur;
    }
}

namespace {

// Reports moved only when neither direction would leave the wanted point in place. If the step up
// is blocked, the step down is not tried and moved is 0, because a blocked step answers the point
// it was given.
void TestPlace(const PlaceContext& ctx, PointValue wanted, int32_t* blocked, int32_t* moved)
{
    PlaceStep up = StepUp(wanted, &ctx);
    bool upMoved = !SamePoint(up.point, wanted);
    bool downMoved = true;
    int32_t verdict = up.blocked;
    if (!up.blocked) {
        PlaceStep down = StepDown(wanted, &ctx);
        verdict = down.blocked;
        downMoved = !SamePoint(down.point, wanted);
    }
    if (blocked) *blocked = verdict;
    if (moved) *moved = upMoved && downMoved ? 1 : 0;
}

}  // namespace

void TestAttachPos(Snapper* obj, Attach* attach, PointValue wanted, UpDownFilter filter,
                   int32_t precision, int32_t linear, int32_t* blocked, int32_t* moved)
{
    TestPlace(InitPlaceContext(obj, attach, wanted, filter, precision, linear), wanted, blocked,
              moved);
}

void TestAttachPosWithExtents(Snapper* obj, Attach* attach, PointValue wanted, UpDownFilter filter,
                              int32_t precision, int32_t linear, double upThick, double downThick,
                              int32_t* blocked, int32_t* moved)
{
    PlaceContext ctx = InitPlaceContext(obj, attach, wanted, filter, precision, linear);
    // Only the difference is added, so the other parts of the total survive: a total of 5 with an
    // own thickness of 3 becomes 6 for a given thickness of 4.
    ctx.upTotal += upThick - Real(obj, &zap::UpThick);
    ctx.downTotal += downThick - Real(obj, &zap::DownThick);
    TestPlace(ctx, wanted, blocked, moved);
}
