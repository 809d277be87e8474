/*
 * Collects the accessories connected along a chain of attach lines, orders them by distance from
 * the chain's start and finds the nearest ones on either side of a point. Both searches get their
 * list from GetUpDownItems, which returns the one cached on the line's owner or lets
 * BuildUpDownItems refill it. The cache is keyed by attach name alone, so a list built for one
 * placed snapper and filter serves later callers until it is cleared or rebuilt. Items belong to
 * the cache: pointers from a search end with the next clearing, rebuild or release of the owner.
 */
#include "kernel/custom/attach/updown.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/custom/attach/join.h"
#include "kernel/custom/attach/symbols.h"

ZR_SOURCE_NAME("kernel/custom/attach/updown");

namespace {

constexpr double kEps = 1e-10;
constexpr double kCoverShrink = 0.001;
constexpr double kStepExtent = 1000.0;
// Bounds the walk along joined lines, so a chain that closes on itself still ends.
constexpr int kMaxChain = 1 << 20;

UpDownItem gEmpty {};

// Flag and Real take a null snapper and answer false or 0, so the code below reads settings of
// placed without checking it.
bool Flag(const Snapper* obj, EnumSym symbol) { return obj && GetPropOrNil(obj, symbol) != 0; }
double Real(const Snapper* obj, EnumSym symbol) { return obj ? GetRealPropOrZero(obj, symbol) : 0; }

UpDownItem* Item(const pseq* list, int i) { return static_cast<UpDownItem*>(list->cells[i]); }

int ByPos(void* a, void* b)
{
    return static_cast<UpDownItem*>(a)->pos >= static_cast<UpDownItem*>(b)->pos ? 1 : -1;
}

// Creates the hash on first use and leaves it to the owner's property, whose free method releases
// it.
IntHash* CacheOf(Snapper* owner)
{
    auto* hash = reinterpret_cast<IntHash*>(GetPropOrNil(owner, &zap::CachedUpDown));
    if (!hash) {
        hash = NewHash(4);
        PutProp(owner, &zap::CachedUpDown, reinterpret_cast<intptr_t>(hash));
    }
    return hash;
}

bool Listed(const pseq* list, const Snapper* obj)
{
    for (int i = list->first; i <= list->last; i++)
        if (Item(list, i)->snapper == obj) return true;
    return false;
}

// Adds a floor or roof item unless an item already covers its place.
void AddStepItem(Snapper* placed, pseq* list, Snapper* step, PointValue at, double pos)
{
    // No snapper could be made, so the list simply goes without this floor or roof.
    if (!step) return;
    UpDownItem* item = NewUpDownItem(step, at.x, at.y, pos, 1);
    if (IsItemPositionCovered(placed, list, item)) {
        // This snapper is in no list yet, so it is deleted here together with its item; otherwise
        // the list takes over both.
        DeleteSnapper(step);
        std::free(item);
        return;
    }
    AppendPSeq(list, item);
}

double PointDistance(PointValue p, const UpDownItem* item)
{
    return GetDistance(p, MakePoint(item->x, item->y));
}

// Frees the items; the snappers made for floor and roof items go to the deletion pool, or at once
// when the owner itself is being freed (its cache goes with it, possibly during a pool flush).
void ClearItems(pseq* list, bool now)
{
    if (!list) return;
    for (int i = list->first; i <= list->last; i++) {
        UpDownItem* item = Item(list, i);
        // Only floor and roof items own their snapper. For the others the snapper is a real
        // accessory of the drawing and must survive the list.
        Snapper* made = item->temporary ? item->snapper : nullptr;
        if (made && IsAlive(made) && made->klass) {
            if (!now)
                PutInDeadpool(made, 1);
            else if (!IsInDeadpool(made))
                DeleteSnapper(made);
        }
        std::free(item);
    }
    // The sequence itself stays, so the cache entry that points to it remains valid.
    ClearPSeq(list);
}

}  // namespace

UpDownItem* GetEmptyUpDownItem() { return &gEmpty; }

double UpThickTotal(const Snapper* obj)
{
    return Real(obj, &zap::UpThick) + Real(obj, &zap::StandOnThick);
}

double DownThickTotal(const Snapper* obj)
{
    return Real(obj, &zap::DownThick) + Real(obj, &zap::HangDownThick);
}

// Front extents count only when the caller asks for them and the item has a front; otherwise the
// general extents are returned.
double ItemUpThick(const UpDownItem* item, int32_t front)
{
    return item->hasFront && front ? item->frontUpThick : item->upThick;
}

double ItemDownThick(const UpDownItem* item, int32_t front)
{
    return item->hasFront && front ? item->frontDownThick : item->downThick;
}

UpDownItem* NewUpDownItem(Snapper* obj, double x, double y, double pos, int32_t temporary)
{
    auto* item = static_cast<UpDownItem*>(std::calloc(1, sizeof(UpDownItem)));
    item->snapper = obj;
    item->x = x;
    item->y = y;
    item->pos = pos;
    // Extents are copied when the item is made. A later change of the snapper's properties shows
    // only after the list is invalidated and rebuilt.
    item->upThick = UpThickTotal(obj);
    item->downThick = DownThickTotal(obj);
    item->temporary = temporary;
    item->hasFront = Flag(obj, &zap::HasFront) ? 1 : 0;
    item->frontUpThick = Real(obj, &zap::FrontUpThick);
    item->frontDownThick = Real(obj, &zap::FrontDownThick);
    return item;
}

Snapper* MakeStepSnapper(double up, double down, int32_t front)
{
    auto* klass = static_cast<SnapperClass*>(GetClass("ZR", "BasicClass"));
    if (!klass) {
        ZR_ERROR("ERROR", "no class for floor and roof items");
        return nullptr;
    }
    Snapper* obj = NewSnapper(klass, 0);
    if (!obj) return nullptr;
    PutRealProp(obj, &zap::UpThick, up);
    PutRealProp(obj, &zap::DownThick, down);
    if (front) {
        PutProp(obj, &zap::HasFront, 1);
        PutRealProp(obj, &zap::FrontUpThick, up);
        PutRealProp(obj, &zap::FrontDownThick, down);
    }
    return obj;
}

void ClearUpDownList(pseq* list) { ClearItems(list, false); }

// Runs when the property's value is released. Bucket indices go from 0 to mask inclusive. The
// entries stay intact until DeleteHash, so following next after deleting an entry's list is valid.
void FreeCachedUpDown(PropertyHolder*, intptr_t value)
{
    auto* hash = reinterpret_cast<IntHash*>(value);
    if (!hash) return;
    for (int b = 0; b <= hash->mask; b++)
        for (auto* e = static_cast<IntHashEntry*>(hash->buckets[b]); e;
             e = static_cast<IntHashEntry*>(e->next)) {
            auto* list = reinterpret_cast<pseq*>(e->value);
            ClearItems(list, true);
            DeleteSeq(list);
        }
    DeleteHash(hash);
}

// Only looks: unlike CacheOf it creates nothing, so an owner without a cache stays without one.
pseq* GetCachedUpDown(const Snapper* owner, EnumSym attachName)
{
    auto* hash = reinterpret_cast<IntHash*>(owner ? GetPropOrNil(owner, &zap::CachedUpDown) : 0);
    return reinterpret_cast<pseq*>(GetHashOrNull(hash, reinterpret_cast<intptr_t>(attachName)));
}

void InvalidateUpDown(Snapper* owner, EnumSym attachName)
{
    // The list is emptied, not removed; GetUpDownItems takes an empty list as a request to
    // rebuild.
    if (pseq* list = GetCachedUpDown(owner, attachName)) ClearUpDownList(list);
}

// Tests only the item's position, not its extents, against the span of each listed item. The span
// is shortened by kCoverShrink at both ends so that touching does not count: an item at 100 with
// 20 up and 10 down covers 90.001 to 119.999, and a roof at 120 is kept.
int32_t IsItemPositionCovered(Snapper* placed, const pseq* list, const UpDownItem* item)
{
    bool frontOnly = Flag(placed, &zap::HasFront) && Flag(placed, &zap::ConsiderFrontOnly);
    for (int i = list->first; i <= list->last; i++) {
        const UpDownItem* x = Item(list, i);
        bool front = x->hasFront && frontOnly;
        double lo = x->pos - (front ? x->frontDownThick : x->downThick) + kCoverShrink;
        double hi = x->pos + (front ? x->frontUpThick : x->upThick) - kCoverShrink;
        if (lo < item->pos && item->pos < hi) return 1;
    }
    return 0;
}

// Refills the line's cached list and returns it. The sequence is reused, so a held list pointer
// sees the new content, but pointers to its old items are dead.
pseq* BuildUpDownItems(Snapper* placed, Attach* line, UpDownFilter filter, int32_t sort)
{
    // Must come before CacheOf stores a hash, because registration is what gives the property its
    // free method.
    EnsureAttachLineSymbols();
    Snapper* owner = line->obj;
    IntHash* cache = CacheOf(owner);
    auto key = reinterpret_cast<intptr_t>(GetAttachName(line));
    auto* list = reinterpret_cast<pseq*>(GetHashOrNull(cache, key));
    if (list) {
        ClearUpDownList(list);
    } else {
        list = NewPSeq(16);
        PutHash(cache, key, reinterpret_cast<intptr_t>(list));
    }
    // A point attach of that name (a read drawing may hang a line's items on one) has no items.
    if (!IsAttachLine(line)) return list;
    LineValue chain = JoinedAttachLineGlobal(line);
    PointValue s = chain.p1, e = chain.p2;
    bool frontOnly = Flag(placed, &zap::ConsiderFrontOnly);
    Attach* l = FirstInChain(line);
    // The walk also stops at the first line whose owner is no longer fully alive, leaving out
    // whatever is joined behind it.
    for (int n = 0; l && n < kMaxChain && IsFullyAlive(l->obj); n++, l = GetJoinedNext(l)) {
        for (Connect* c = GetObjConnects(l->obj); c; c = c->next) {
            Snapper* x = GetConnectObj(c);
            if (!x || !IsFullyAlive(x) || (filter && !filter(x))) continue;
            if (frontOnly && !Flag(x, &zap::HasFront)) continue;
            // Connections belong to the whole owner, so a snapper may be connected to it
            // elsewhere; without a snap on this line it is passed over.
            Snap* snap = FindAttachSnapOf(l, x);
            // A snapper with several connections to the owner is one item of the line.
            if (!snap || Listed(list, x)) continue;
            PointValue q = TransformObjPos(x, snap->p);
            // The position is the straight distance from the chain's start s, whichever line of
            // the chain holds the snapper.
            AppendPSeq(list, NewUpDownItem(x, q.x, q.y, GetDistance(s, q), 0));
        }
    }
    PointValue b0 = s, b1 = e;
    // The floor and roof then sit at the ends of the stretch of same-type lines, while positions
    // are still measured from the start of the full chain.
    if (Flag(placed, &zap::SingleTypeEdges)) {
        LineValue same = JoinedAttachLineGlobalSameType(line);
        b0 = same.p1;
        b1 = same.p2;
    }
    bool floorFront = Flag(placed, &zap::LineStepFloorFront);
    if (Flag(placed, &zap::LineStepFloor) || floorFront) {
        double offset = Real(placed, &zap::LineStepFloorOffset);
        PointValue f = std::fabs(offset) < kEps ? b0 : GetPointAlongLineDirected(b0, s, e, offset);
        double pos = GetDistance(s, f);
        // GetDistance gives no sign. For a floor 50 before the chain's start, the distance 50
        // becomes -50, which sorts it ahead of an accessory at 0.
        if (offset < -kEps) pos = -pos;
        // The floor reaches kStepExtent downwards and nothing upwards; the roof is the reverse.
        // The floor goes in first, so the roof is checked against it as well as against the
        // accessories.
        AddStepItem(placed, list, MakeStepSnapper(0, kStepExtent, floorFront), f, pos);
    }
    bool roofFront = Flag(placed, &zap::LineStepRoofFront);
    if (Flag(placed, &zap::LineStepRoof) || roofFront) {
        double offset = Real(placed, &zap::LineStepRoofOffset);
        PointValue r = std::fabs(offset) < kEps ? b1 : GetPointAlongLine(b1, e, s, offset);
        AddStepItem(placed, list, MakeStepSnapper(kStepExtent, 0, roofFront), r, GetDistance(s, r));
    }
    // With sort 0 the cached list stays in the order found, whereas FindUpDownNeighbours depends
    // on ascending positions.
    if (sort) SortPSeqBy(list, &ByPos);
    return list;
}

pseq* GetUpDownItems(Snapper* placed, Attach* line, UpDownFilter filter)
{
    pseq* list = GetCachedUpDown(line->obj, GetAttachName(line));
    // An owner with AutoInvalidate set gets a fresh list on every call, which also ends the life
    // of items handed out before.
    if (list && CountSeq(list) > 0 && !Flag(line->obj, &zap::AutoInvalidate)) return list;
    return BuildUpDownItems(placed, line, filter, 1);
}

// Picks neighbours by position alone, ignoring thickness. The excluded snapper is honoured only in
// this search; with linear set, the search by extent runs without it.
UpDownNeighbours FindUpDownNeighbours(Snapper* placed, Attach* line, PointValue point,
                                      UpDownFilter filter, const Snapper* excluded, int32_t linear)
{
    if (linear) return FindUpDownNeighboursByExtent(placed, line, point, filter);
    UpDownNeighbours out {kUpDownNoDistance, kUpDownNoDistance, &gEmpty, &gEmpty};
    pseq* list = GetUpDownItems(placed, line, filter);
    int n = CountSeq(list);
    if (n == 0) return out;
    double p = GetDistance(JoinedAttachLineGlobal(line).p1, point);
    // Indices relative to the list's first cell.
    auto at = [&](int i) -> UpDownItem* {
        return i >= 0 && i < n ? Item(list, list->first + i) : nullptr;
    };
    // One step past the excluded snapper is enough, since BuildUpDownItems lists a snapper only
    // once.
    auto skip = [&](int i, int step) -> UpDownItem* {
        UpDownItem* x = at(i);
        if (x && excluded && x->snapper == excluded) x = at(i + step);
        return x;
    };
    auto own = [&](int i) -> UpDownItem* {
        UpDownItem* x = at(i);
        return x && excluded && x->snapper == excluded ? nullptr : x;
    };
    UpDownItem* above = nullptr;
    UpDownItem* below = nullptr;
    int last = n - 1;
    // A point on the first item has that item below it, and a point on the last item has that one
    // above it. With a single item the first rule applies.
    if (std::fabs(p - at(0)->pos) < kEps) {
        below = own(0);
        above = skip(1, 1);
    } else if (p < at(0)->pos) {
        above = own(0);
    } else if (std::fabs(p - at(last)->pos) < kEps) {
        above = own(last);
        below = skip(last - 1, -1);
    } else if (p > at(last)->pos) {
        below = own(last);
    } else {
        // Here the point lies strictly between the first and last item, so there are at least two.
        // The loop keeps lo at or before the point and hi after it. With items at 0, 100, 200 and
        // 300 and the point at 200, lo goes 0, 1, 2 and hi stays 3: the item at 200 is below, the
        // one at 300 above.
        int lo = 0, hi = last;
        while (hi - lo > 1) {
            int mid = lo + (hi - lo) / 2;
            if (at(mid)->pos <= p)
                lo = mid;
            else
                hi = mid;
        }
        if (hi - lo != 1) ZR_ERROR("ASSERT", "inconsistent binary search");
        above = skip(hi, 1);
        below = skip(lo, -1);
    }
    if (above) {
        out.above = above;
        // The distance runs to the item's snap position, so its thickness is still included.
        out.aboveDist = PointDistance(point, above);
    }
    if (below) {
        out.below = below;
        out.belowDist = PointDistance(point, below);
    }
    return out;
}

// Scans all items and measures to their edges instead of their positions. An item at 100 with 20
// up and 10 down spans 90 to 120: a point at 50 has it above with gap 40, one at 95 overlaps it
// from below by 5, one at 110 overlaps it from above by 10. The order of the list matters only for
// ties.
UpDownNeighbours FindUpDownNeighboursByExtent(Snapper* placed, Attach* line, PointValue point,
                                              UpDownFilter filter)
{
    UpDownNeighbours out {kUpDownNoDistance, kUpDownNoDistance, &gEmpty, &gEmpty};
    pseq* list = GetUpDownItems(placed, line, filter);
    double p = GetDistance(JoinedAttachLineGlobal(line).p1, point);
    bool frontOnly = Flag(placed, &zap::ConsiderFrontOnly);
    bool placedFront = Flag(placed, &zap::HasFront);
    UpDownItem* above = nullptr;
    UpDownItem* below = nullptr;
    double aboveGap = kUpDownNoDistance, belowGap = kUpDownNoDistance;
    bool aboveOverlap = false, belowOverlap = false;
    double aboveDeep = 0, belowDeep = 0;
    for (int i = list->first; i <= list->last; i++) {
        UpDownItem* x = Item(list, i);
        // Repeated here because the cached list may have been built for a snapper without this
        // setting.
        if (frontOnly && !x->hasFront) continue;
        double up = x->upThick, down = x->downThick;
        if (placedFront && x->hasFront) {
            up = std::max(x->frontUpThick, x->upThick);
            down = std::max(x->frontDownThick, x->downThick);
        }
        double bottom = x->pos - down, top = x->pos + up;
        if (bottom > p || top < p) {
            // An item clear of the point counts only while no overlapping item has been found on
            // that side; then the smallest gap wins.
            if (p <= x->pos && !aboveOverlap && std::fabs(p - bottom) < aboveGap) {
                above = x;
                aboveGap = std::fabs(p - bottom);
            }
            if (p > x->pos && !belowOverlap && std::fabs(p - top) < belowGap) {
                below = x;
                belowGap = std::fabs(p - top);
            }
        } else if (p <= x->pos) {
            double gap = std::fabs(p - bottom);
            // Among overlapping items the deepest overlap wins, and a tie within kEps goes to the
            // later item. The depth starts at 0, so the first overlap always replaces an item that
            // was merely near.
            if (!(gap < aboveDeep - kEps)) {
                above = x;
                aboveDeep = gap;
                aboveOverlap = true;
            }
        } else {
            double gap = std::fabs(p - top);
            if (!(gap < belowDeep - kEps)) {
                below = x;
                belowDeep = gap;
                belowOverlap = true;
            }
        }
    }
    if (above) {
        out.above = above;
        out.aboveDist = PointDistance(point, above);
    }
    if (below) {
        out.below = below;
        out.belowDist = PointDistance(point, below);
    }
    return out;
}
