/*
 * Builds, dissolves and reads the links that make adjoining line attaches one chain.
 * JoinAttachLines clears the links of the listed types in the connected set and makes them anew,
 * going from each line to its neighbours and deciding order and direction pair by pair; one
 * conflict dissolves them all again. While a drawing loads, requests collect in a table that
 * RunPendingJoins works off or DropPendingJoins discards. The reading functions follow the
 * previous and next pointers and the reversed flag, so these must change together.
 */
#include "kernel/custom/attach/join.h"

#include <cmath>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/seq.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/snapper.h"

ZR_SOURCE_NAME("kernel/custom/attach/join");

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kSameEnd = 1e-7;
constexpr double kFold = 0.1;
constexpr double kEps = 1e-10;
// Index into a class's slot table; the entry there must have the signature it is cast to in
// LinkAdjoiningPair.
constexpr int32_t kSlotJoinableAttachLines = 119;
// A chain longer than this is taken for a damaged ring of links: walks stop there.
constexpr int kMaxChain = 1 << 20;

AttachLineData* Data(const Attach* a) { return static_cast<AttachLineData*>(a->geometry); }

double Mod2Pi(double a)
{
    // fmod keeps the sign of its argument, so a quarter turn backwards becomes three quarters
    // forwards.
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}

// A null or empty list matches nothing.
bool Listed(const pseq* types, const Attach* a)
{
    if (!types) return false;
    for (int i = types->first; i <= types->last; i++)
        if (types->cells[i] == a->type) return true;
    return false;
}

bool IsListedLine(const pseq* types, const Attach* a)
{
    return AttachKindOf(a) == kAttachLine && Listed(types, a);
}

double DrawingDirection(const Snapper* owner, const Attach* line)
{
    // The line's angle is relative to its owner, so the owner's rotation is added before lines of
    // different owners are compared.
    return Mod2Pi(owner->rot + Data(line)->angle);
}

// The end at which the chain enters the line, which is the drawn second point when the line is
// reversed.
PointValue StartOf(const Attach* line)
{
    LineValue g = GetAttachLineGlobal(line);
    return (Data(line)->flags & kAttachLineReversed) ? g.p2 : g.p1;
}

PointValue EndOf(const Attach* line)
{
    LineValue g = GetAttachLineGlobal(line);
    return (Data(line)->flags & kAttachLineReversed) ? g.p1 : g.p2;
}

void SetReversed(Attach* line, bool on)
{
    if (on)
        Data(line)->flags |= kAttachLineReversed;
    else
        Data(line)->flags &= ~kAttachLineReversed;
}

// Takes the line out of its chain from both sides and resets its direction.
void Unlink(Attach* line)
{
    AttachLineData* d = Data(line);
    d->flags &= ~kAttachLineReversed;
    // The neighbour's pointer is cleared only if it still points back here, so a link it holds to
    // another line stays intact. The line's own pointers go last because these checks need them.
    if (d->joinedPrev && Data(d->joinedPrev)->joinedNext == line)
        Data(d->joinedPrev)->joinedNext = nullptr;
    if (d->joinedNext && Data(d->joinedNext)->joinedPrev == line)
        Data(d->joinedNext)->joinedPrev = nullptr;
    d->joinedPrev = nullptr;
    d->joinedNext = nullptr;
}

// The neighbours of the owner: far ends of its connections, edges replaced by what they connect.
std::vector<Snapper*> Neighbours(Snapper* owner)
{
    // The set only filters duplicates; the vector keeps the order of the connections, so the order
    // in which lines are linked does not depend on hashing.
    HashSet* seen = NewHash(20);
    std::vector<Snapper*> out;
    auto add = [&](Snapper* s) {
        if (!s || s == owner || IsInHashSet(seen, reinterpret_cast<intptr_t>(s))) return;
        PutHashSet(seen, reinterpret_cast<intptr_t>(s));
        out.push_back(s);
    };
    for (Connect* c = GetObjConnects(owner); c; c = c->next) {
        Snapper* far = GetConnectObj(c);
        if (!far) continue;
        if (IsEdge(far)) {
            for (Connect* e = GetObjConnects(far); e; e = e->next) add(GetConnectObj(e));
        } else {
            add(far);
        }
    }
    DeleteHash(seen);
    return out;
}

// A line holds one successor and one predecessor; Link overwrites both without looking, so this is
// asked first.
bool LinkSlotsFree(Attach* first, Attach* second)
{
    return !Data(first)->joinedNext && !Data(second)->joinedPrev;
}

// first before second in chain order.
void Link(Attach* first, Attach* second)
{
    Data(first)->joinedNext = second;
    Data(second)->joinedPrev = first;
}

// One deferred call of JoinAttachLines. The request owns its copy of the type sequence, which
// FreeRequests deletes.
struct PendingJoin {
    pseq* types;
    int32_t simple;
};
IntHash* gPending = nullptr;  // snapper -> std::vector<PendingJoin>*

void FreeRequests(std::vector<PendingJoin>* list)
{
    for (PendingJoin& r : *list) DeleteSeq(r.types);
    delete list;
}

}  // namespace

Attach* GetJoinedPrev(const Attach* line)
{
    return IsAttachLine(line) ? Data(line)->joinedPrev : nullptr;
}

Attach* GetJoinedNext(const Attach* line)
{
    return IsAttachLine(line) ? Data(line)->joinedNext : nullptr;
}

int32_t IsAttachLineReversed(const Attach* line)
{
    return IsAttachLine(line) && (Data(line)->flags & kAttachLineReversed) ? 1 : 0;
}

Attach* FirstInChain(Attach* line)
{
    // Anything that is not a line counts as its own chain.
    if (!IsAttachLine(line)) return line;
    for (int n = 0; n < kMaxChain && Data(line)->joinedPrev; n++) line = Data(line)->joinedPrev;
    return line;
}

static Attach* LastInChain(Attach* line)
{
    if (!IsAttachLine(line)) return line;
    for (int n = 0; n < kMaxChain && Data(line)->joinedNext; n++) line = Data(line)->joinedNext;
    return line;
}

// Walks forwards, then backwards, both from a itself, so a line is in its own chain. Since a's
// record is read without a check of its kind, a must be a line or null.
int32_t IsInSameChain(const Attach* a, const Attach* b)
{
    const Attach* x = a;
    for (int n = 0; x && n < kMaxChain; n++, x = Data(x)->joinedNext)
        if (x == b) return 1;
    x = a;
    for (int n = 0; x && n < kMaxChain; n++, x = Data(x)->joinedPrev)
        if (x == b) return 1;
    return 0;
}

LineValue JoinedAttachLineGlobal(const Attach* line)
{
    auto* self = const_cast<Attach*>(line);
    // An unlinked line is its own first and last, so this gives just its two ends. The cast serves
    // the shared walk, which writes nothing.
    return LineValue {StartOf(FirstInChain(self)), EndOf(LastInChain(self))};
}

LineValue JoinedAttachLineGlobalSameType(const Attach* line)
{
    const Attach* first = line;
    for (int n = 0; n < kMaxChain; n++) {
        Attach* prev = Data(first)->joinedPrev;
        // The walk ends at the first line of another type; lines of the same type beyond it are
        // not reached.
        if (!prev || prev->type != line->type) break;
        first = prev;
    }
    const Attach* last = line;
    for (int n = 0; n < kMaxChain; n++) {
        Attach* next = Data(last)->joinedNext;
        if (!next || next->type != line->type) break;
        last = next;
    }
    return LineValue {StartOf(first), EndOf(last)};
}

// Counts of 10, -1 and 5 give 15.
int32_t JoinedHoleCount(const Attach* line)
{
    int32_t total = 0;
    bool any = false;
    const Attach* x = line;
    for (int n = 0; x && n < kMaxChain; n++, x = Data(x)->joinedNext) {
        // A line without holes (step 0) answers -1; it adds no holes to the chain.
        int32_t count = GetLineStepCount(x);
        if (count < 0) continue;
        total += count;
        any = true;
    }
    return any ? total : -1;
}

// Of the snaps connected to the line's owner, the first in list order that accepts the line's type
// and lies on the line is taken. A line without a type accepts them all.
Snap* FindAttachSnapOf(const Attach* line, const Snapper* obj)
{
    if (!IsAttachLine(line) || !obj) return nullptr;
    LineValue g = GetAttachLineGlobal(line);
    for (Snap* s = obj->snap; s; s = s->next) {
        if (GetSnapConnect(obj, s) != line->obj) continue;
        if (line->type && !SnapAcceptsType(s, line->type)) continue;
        double d2;
        PointValue closest;
        GetSegmentClosest(TransformObjPos(obj, s->p), g.p1, g.p2, &d2, &closest);
        // The distance is squared, so the tolerance is 1e-6.
        if (d2 < 1e-12) return s;
    }
    return nullptr;
}

// Answers 0 only when a needed link slot is already taken. Pairs that do not belong together
// answer 1, because leaving them unlinked is no conflict and must not undo the joins of others.
int32_t LinkAdjoiningPair(Attach* a, Attach* b, int32_t simple)
{
    // Only the class of a's owner is asked, and a class without the function puts up no objection.
    if (auto joinable = reinterpret_cast<int32_t (*)(Snapper*, Attach*, Snapper*, Attach*)>(
            ClassSlots(ObjClass(a->obj))[kSlotJoinableAttachLines]))
        if (!joinable(a->obj, a, b->obj, b)) return 1;
    LineValue la = GetAttachLineGlobal(a);
    LineValue lb = GetAttachLineGlobal(b);
    PointValue a0 = la.p1, a1 = la.p2, b0 = lb.p1, b1 = lb.p2;
    // Which ends meet: 1 is a's end with b's start, 2 is a's start with b's end, 3 is both ends, 4
    // is both starts.
    int kase;
    if (GetDistance(a1, b0) < kSameEnd)
        kase = 1;
    else if (GetDistance(a0, b1) < kSameEnd)
        kase = 2;
    else if (GetDistance(a1, b1) < kSameEnd)
        kase = 3;
    else if (GetDistance(a0, b0) < kSameEnd)
        kase = 4;
    else
        return 1;
    bool aAtEnd = kase == 1 || kase == 3;
    bool bAtEnd = kase == 2 || kase == 3;
    // Both angles look from the shared point along their line. For a from 0 to 10 and b from 10 to
    // 20 on the x axis they are half a turn apart; equal angles mean that the lines lie on top of
    // each other.
    double ua = aAtEnd ? GetPointAngle(a1, a0) : GetPointAngle(a0, a1);
    double ub = bAtEnd ? GetPointAngle(b1, b0) : GetPointAngle(b0, b1);
    // A line that turns back over the other is no continuation, whichever of the two is asked
    // first (with an exact test at a start the pair asked the other way round would link).
    if (IsNearAngle(ua, ub, kFold)) return 1;
    if (simple && kase == 3)
        ZR_ERROR("ASSERT", "LinkAdjoiningPair: simpleP1P2 inconsitency");
    else if (simple && kase == 4)
        ZR_ERROR("ASSERT", "LinkAdjoiningPair: simpleP1P2 inconsitency");

    // The side arc: the half turn around a's direction towards smaller x (or smaller y).
    double g;
    if (std::fabs(a0.x - a1.x) >= kEps)
        g = a0.x > a1.x ? GetPointAngle(a0, a1) : GetPointAngle(a1, a0);
    else if (std::fabs(a0.y - a1.y) >= kEps)
        g = a0.y > a1.y ? GetPointAngle(a0, a1) : GetPointAngle(a1, a0);
    else
        g = GetPointAngle(a0, a1);
    double lo = Mod2Pi(g - kPi / 2);
    double hi = Mod2Pi(g + kPi / 2);
    if (lo - hi >= kEps) std::swap(lo, hi);
    // Tells on which side of the joint a lies, independent of the direction in which it was drawn.
    // For a horizontal line it is true when a is on the side of smaller x.
    bool inArc = IsAngleInArc(ua, lo, hi) != 0;

    // Keeps a chain from closing into a ring. It also has to come before the slot check: a pair
    // can be met again from its other line, and its slots, taken by its own link, would then count
    // as a conflict.
    if (IsInSameChain(a, b)) return 1;

    bool aFirst;
    bool aRev, bRev;
    switch (kase) {
    // With simple the lines keep their drawn direction. Otherwise a horizontal chain runs towards
    // smaller x: a from 0 to 10 and b from 10 to 20 give b first and both reversed, so the chain
    // starts at 20 and ends at 0.
    case 1:
        aFirst = !(!simple && inArc);
        aRev = bRev = !aFirst;
        break;
    case 2:
        aFirst = !simple && !inArc;
        aRev = bRev = aFirst;
        break;
    // The lines are drawn against each other, so exactly one is reversed: the second one here,
    // which the chain enters at its end. When both starts meet, it is the first one.
    case 3:
        aFirst = !inArc;
        aRev = inArc;
        bRev = !inArc;
        break;
    default:
        aFirst = !inArc;
        aRev = !inArc;
        bRev = inArc;
        break;
    }
    Attach* first = aFirst ? a : b;
    Attach* second = aFirst ? b : a;
    // Checked before anything is written, so a conflict leaves both lines as they were.
    if (!LinkSlotsFree(first, second)) return 0;
    Link(first, second);
    SetReversed(a, aRev);
    SetReversed(b, bRev);
    return 1;
}

int32_t LinkAttachLine(Snapper* owner, const pseq* types, Attach* line, int32_t simple)
{
    // The pair check reads the owner through the line, so a missing one is filled in first, here
    // and for the candidates below.
    if (!line->obj) line->obj = owner;
    double d = DrawingDirection(owner, line);
    for (Snapper* n : Neighbours(owner)) {
        if (!IsFullyAlive(n)) continue;
        for (Attach* m = n->attach; m; m = m->next) {
            if (!m->obj) m->obj = n;
            // Lines in opposite drawing directions are not candidates, even if they lie on one
            // straight line.
            if (!IsListedLine(types, m) || !IsNearAngle(DrawingDirection(n, m), d, kEps)) continue;
            if (!LinkAdjoiningPair(m, line, simple)) return 0;
        }
    }
    // Lines of the same owner can continue each other too; the line itself is left out.
    for (Attach* m = owner->attach; m; m = m->next) {
        if (m == line) continue;
        if (!m->obj) m->obj = owner;
        if (!IsListedLine(types, m) || !IsNearAngle(DrawingDirection(owner, m), d, kEps)) continue;
        if (!LinkAdjoiningPair(m, line, simple)) return 0;
    }
    return 1;
}

// Covers the whole connected set, not just obj, as chains run across several snappers.
void UnlinkAttachLines(Snapper* obj, const pseq* types)
{
    pseq* set = GetConnectedSet(obj, 1, 0, 0, 1);
    for (int i = set->first; i <= set->last; i++) {
        auto* s = static_cast<Snapper*>(set->cells[i]);
        if (!IsFullyAlive(s)) continue;
        for (Attach* a = s->attach; a; a = a->next)
            if (IsListedLine(types, a)) Unlink(a);
    }
    DeleteSeq(set);
}

// Stops at the first conflict but keeps the links made so far; the callers here respond by
// unlinking the set.
int32_t LinkAttachLines(Snapper* obj, const pseq* types, int32_t simple)
{
    pseq* set = GetConnectedSet(obj, 1, 0, 0, 1);
    int32_t ok = 1;
    for (int i = set->first; ok && i <= set->last; i++) {
        auto* s = static_cast<Snapper*>(set->cells[i]);
        if (!IsFullyAlive(s)) continue;
        for (Attach* a = s->attach; ok && a; a = a->next)
            if (IsListedLine(types, a) && !LinkAttachLine(s, types, a, simple)) ok = 0;
    }
    DeleteSeq(set);
    return ok;
}

void JoinAttachLines(Snapper* obj, const pseq* types, int32_t simple)
{
    // An object in the deadpool is passed over silently, while other dead ones are reported.
    if (obj && IsAlive(obj) && IsInDeadpool(obj)) return;
    if (!obj || !IsAlive(obj) || !obj->klass) {
        ZR_ERROR("ASSERT", "JoinAttachLines: dead obj");
        return;
    }
    if (IsBinLoading()) {
        if (!gPending) gPending = NewHash(128);
        IntHashEntry* e = GetHashEntry(gPending, reinterpret_cast<intptr_t>(obj));
        if (!e->value) {
            e->value = reinterpret_cast<intptr_t>(new std::vector<PendingJoin>());
            reinterpret_cast<std::vector<PendingJoin>*>(e->value)->reserve(2);
        }
        // The request outlives this call, so it takes its own copy of the types; a null list
        // becomes a new sequence, which gives FreeRequests something to delete in either case.
        pseq* copy = types ? CopyPSeq(types) : NewPSeq(1);
        reinterpret_cast<std::vector<PendingJoin>*>(e->value)->push_back({copy, simple});
        return;
    }
    // Old links must go first, since they would occupy the slots and turn the new links into
    // conflicts.
    UnlinkAttachLines(obj, types);
    if (!LinkAttachLines(obj, types, simple)) UnlinkAttachLines(obj, types);
}

void RunPendingJoins()
{
    // The table is detached before the walk, so a request that arrives meanwhile goes into a new
    // one and does not alter the buckets being walked.
    IntHash* pending = gPending;
    gPending = nullptr;
    if (!pending) return;
    for (int b = 0; b <= pending->mask; b++)
        for (auto* e = static_cast<IntHashEntry*>(pending->buckets[b]); e;
             e = static_cast<IntHashEntry*>(e->next)) {
            auto* obj = reinterpret_cast<Snapper*>(e->key);
            auto* list = reinterpret_cast<std::vector<PendingJoin>*>(e->value);
            // Life is tested for each request, because the object may have died since it asked or
            // during an earlier join. The request list is freed either way.
            for (PendingJoin& r : *list)
                if (IsAlive(obj) && IsFullyAlive(obj) && !LinkAttachLines(obj, r.types, r.simple))
                    UnlinkAttachLines(obj, r.types);
            FreeRequests(list);
        }
    DeleteHash(pending);
}

// The objects are not touched, only their requests, so this also works when the objects are
// already gone. The lists go before the table, which holds them as plain integers.
void DropPendingJoins()
{
    if (!gPending) return;
    for (int b = 0; b <= gPending->mask; b++)
        for (auto* e = static_cast<IntHashEntry*>(gPending->buckets[b]); e;
             e = static_cast<IntHashEntry*>(e->next))
            FreeRequests(reinterpret_cast<std::vector<PendingJoin>*>(e->value));
    DeleteHash(gPending);
    gPending = nullptr;
}

// Counts requests, not objects: one object with two requests and another with one give 3.
int32_t CountPendingJoins()
{
    if (!gPending) return 0;
    int32_t n = 0;
    for (int b = 0; b <= gPending->mask; b++)
        for (auto* e = static_cast<IntHashEntry*>(gPending->buckets[b]); e;
             e = static_cast<IntHashEntry*>(e->next))
            n +=
                static_cast<int32_t>(reinterpret_cast<std::vector<PendingJoin>*>(e->value)->size());
    return n;
}

// A drawing's reader runs the joins it collected once its last object is in.
[[maybe_unused]] static const bool kLoadJoinsRegistered = [] {
    SetLoadJoinHooks({&RunPendingJoins, &DropPendingJoins});
    return true;
}();
