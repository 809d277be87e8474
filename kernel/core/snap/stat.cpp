/*
 * Finds the places where snaps of resting snappers already lie on attaches of others, and tells
 * the classes concerned. A run opens a level, gathers snappers from the view's grid into that
 * level's set, looks for matches snapper by snapper, queues them and announces them through class
 * slots, then activates the set and flushes the recorded connected pairs. Slots may start further
 * runs: the outer set is parked on a stack meanwhile, while pairs, pending matches and the cycle
 * sets are shared by the levels. The limited form must be called in the order begin, gather as
 * often as needed, end.
 */
#include "kernel/core/snap/stat.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kernel/arch/win32/sysdep/os/conlog.h"
#include "kernel/basic/error.h"
#include "kernel/basic/hash.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/curve.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/dump.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/snap/stat");

namespace {

// The larger multiples are added before fmod, whose result keeps the sign of its first operand, so
// that moderately negative angles still come out in 0 to two pi.
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kThreePi = 9.42477796076938;
constexpr double kFourPi = 12.566370614359172;
// Reaching this depth is reported, but the run still goes on.
constexpr int32_t kDepthLimit = 30;

// Indexes into the class's slot table. The signature belonging to an index is fixed by the cast
// where it is called, so the two must change together.
enum : int32_t {
    kSlotSnapped = 16,
    kSlotAttached = 17,
    kSlotConnected = 18,
    kSlotActivate = 19,
    kSlotPostConnected = 142,
    kSlotPostAttached = 143,
    kSlotMayConnect = 145,
};

// One level's snapped set: snapper -> snapper, null for one taken out of the run; kept in the
// order of entry so that a run visits the snappers the same way every time.
struct SnappedSet {
    std::unordered_map<Snapper*, Snapper*> value;
    std::vector<Snapper*> order;

    // A snapper that was taken out and is put again gets its old place back. Put A, put B, take
    // out A, put A leaves the order A, B without a second entry for A.
    void Put(Snapper* obj)
    {
        auto [it, added] = value.emplace(obj, obj);
        if (added)
            order.push_back(obj);
        else
            it->second = obj;
    }
    // Null stands both for a snapper that never entered and for one taken out; Has tells the two
    // apart.
    Snapper* Get(Snapper* obj) const
    {
        auto it = value.find(obj);
        return it == value.end() ? nullptr : it->second;
    }
    bool Has(Snapper* obj) const { return value.count(obj) != 0; }
    void Clear()
    {
        value.clear();
        order.clear();
    }
};

// The pair is directed: (a, b) and (b, a) are different keys, and recording both leads to one call
// on a and one on b.
struct PairKey {
    Snapper* a;
    Snapper* b;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const
    {
        return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
    }
};

// A match found but not yet announced. The angle is the snap's, relative to the owner of the
// attach.
struct Pending {
    Snapper* obj;
    Snap* snap;
    double angle;
    Attach* attach;
};

struct StatState {
    // Open levels, 0 when idle. While a run works, the stack holds depth - 1 sets.
    int32_t depth = 0;
    // Set for the outermost level and kept through nested ones; outside of it, additions, removals
    // and pairs are ignored.
    bool gathering = false;
    SnappedSet* current = nullptr;
    // Sets of the suspended outer levels, the innermost last. They are owned here, as is the
    // current one.
    std::vector<SnappedSet*> stack;
    // The keys keep out duplicates, the vector keeps the order in which the pairs are announced.
    std::unordered_set<PairKey, PairKeyHash> pairKeys;
    std::vector<PairKey> pairs;
    // The snaps and attaches matched since the last clearing, which follows each snapper's search.
    std::unordered_set<Snap*> cyclicSnaps;
    std::unordered_set<Attach*> cyclicAttaches;
    // Position of a snap's match in the pending list, valid until that list is swapped out.
    std::unordered_map<Snap*, size_t> pendingIndex;
    std::vector<Pending> pending;
    AttachBuffer* selection = nullptr;
    std::vector<SnapStartListener> startListeners;
    std::vector<SnappedListener> snappedListeners;
};
StatState* gStat = nullptr;

// Makes the state and the first set on demand, so any entry point may come first, also after
// FreeSnapStationary; listeners registered before that are gone then.
StatState& State()
{
    if (!gStat) gStat = new StatState;
    if (!gStat->current) gStat->current = new SnappedSet;
    return *gStat;
}

// The cast is unchecked: Fn must be the signature that the slot's handlers really have. An empty
// slot gives null, which callers test.
template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

void CallSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = Slot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}

// Cut to 32 bits to fit the %x of the report; it serves for reading, not for finding the object
// again.
unsigned Address(const void* p) { return static_cast<unsigned>(reinterpret_cast<uintptr_t>(p)); }

const char* ClassName(const Snapper* obj)
{
    const ClassRecord* klass = obj ? reinterpret_cast<const ClassRecord*>(obj->klass) : nullptr;
    return klass && klass->name ? klass->name : "";
}

bool Coincide(PointValue a, PointValue b)
{
    return std::fabs(a.x - b.x) < 0.0005 && std::fabs(a.y - b.y) < 0.0005;
}

// Three pi is a full turn, which keeps the sum positive for fmod, plus the half turn between a
// snap and the attach it meets. With all angles 0 the result is pi.
double RelativeAngleTo(const Snapper* obj, double angle, const Snapper* other)
{
    return std::fmod(angle + obj->rot - other->rot + kThreePi, kTwoPi);
}

bool IsLike(const Snap* a, const Snap* b)
{
    return GetSnapClassGroup(a) == GetSnapClassGroup(b) && IsConnectAngleEqual(a->rot, b->rot);
}

// A snap looks for an attach while its state is at most 4 and it isn't barred from connecting.
bool Seeks(const Snap* snap)
{
    return GetSnapState(snap) <= 4 && !(snap->flags & kSnapNeverConnect);
}

bool TypeOk(const Snap* snap, EnumSym type) { return !type || SnapAcceptsType(snap, type); }

// The huge distance lets the first real offer win; the null attach is what callers test for no
// match.
StatCandidate Empty() { return StatCandidate {HugeCoord, nullptr, nullptr, {0, 0}, 0}; }

// The attaches of the snapper in list order; past the buffer's end they are dropped after one
// report.
void SelectAttachesOf(Snapper* obj, AttachBuffer* buffer)
{
    buffer->count = 0;
    for (Attach* a = obj->attach; a; a = a->next) {
        if (buffer->count >= kMaxGridAttaches) {
            ZR_ERROR("ASSERT", "attach select overflow");
            return;
        }
        buffer->attaches[buffer->count++] = a;
    }
}

// Runs the work with the snapper connected at the snap (or a like one) out of the grid, so that
// its own attaches are not found.
template <class Fn> void WithoutConnected(Snapper* connected, Fn fn)
{
    // Remembered so that a snapper which wasn't in the grid before isn't put there afterwards.
    bool wasInGrid = connected && IsInGrid(connected);
    if (wasInGrid) FlushGridObj(connected);
    fn();
    if (wasInGrid && IsFullyAlive(connected)) PutInGrid(connected);
}

// A snap has at most one pending match. A second one is reported and replaces the first in its
// place in the list.
void AddPendingMatch(Snapper* obj, Snap* snap, double angle, Attach* attach)
{
    StatState& s = State();
    auto it = s.pendingIndex.find(snap);
    if (it != s.pendingIndex.end()) {
        ZR_ERROR("ASSERT", "snapped set inconsistency");
        s.pending[it->second] = Pending {obj, snap, angle, attach};
        return;
    }
    s.pendingIndex[snap] = s.pending.size();
    s.pending.push_back(Pending {obj, snap, angle, attach});
}

// True for a snapper in the current level's set that hasn't been taken out; null gives false.
bool InSetAsItself(Snapper* obj) { return State().current->Get(obj) == obj && obj; }

// Tells the sides in a fixed order: first the snaps' owners, which are also activated, then the
// attaches' owners, and last the post-attached slot once for each of these.
void CommitPendingMatches()
{
    StatState& s = State();
    // Swapped out before any slot runs, since a slot can start a nested run that queues and
    // commits matches of its own.
    std::vector<Pending> pending;
    pending.swap(s.pending);
    s.pendingIndex.clear();
    for (const Pending& m : pending) {
        // Checked at each step, because a slot called for an earlier match may have taken this
        // snapper out of the run.
        if (!InSetAsItself(m.obj)) continue;
        if (IsEdge(m.obj)) ZR_ERROR("ASSERT", "snapped set inconsistency");
        for (SnappedListener fn : s.snappedListeners) fn(m.snap->obj, m.attach->obj);
        if (auto fn = Slot<void (*)(Snapper*, Snap*, double, Attach*)>(m.obj, kSlotSnapped))
            fn(m.obj, m.snap, m.angle, m.attach);
        CallSlot(m.obj, kSlotActivate);
    }
    std::vector<Snapper*> attached;
    std::unordered_set<Snapper*> seen;
    for (const Pending& m : pending) {
        Snapper* owner = m.attach->obj;
        if (!InSetAsItself(owner)) continue;
        if (auto fn = Slot<void (*)(Snapper*, Snap*, double, Attach*)>(owner, kSlotAttached))
            fn(owner, m.snap, m.angle, m.attach);
        // An owner with three matches gets three attached calls but one post-attached call.
        if (seen.insert(owner).second) attached.push_back(owner);
    }
    for (Snapper* owner : attached)
        if (IsAlive(owner) && owner->klass) CallSlot(owner, kSlotPostAttached);
}

void ReportCyclic(Snapper* obj, Snap* snap, Attach* attach)
{
    DumpAll();
    if (FILE* log = OpenErrorLog(kZrSourceName, __LINE__)) {
        ErrorLogPrintf(log, "Dump generated to $ZR_HOME/dump\n");
        // The log may be a standard stream, which must stay open for the rest of the program.
        if (log != stdout && log != stderr) std::fclose(log);
    }
    ZR_ERROR("ERROR", "cyclic snapping of snap %x %s %s to attach %x %s %s", Address(obj),
             ClassName(obj), FindEnumNameOr(GetSnapName(snap), ""), Address(attach->obj),
             ClassName(attach->obj), FindEnumNameOr(GetAttachName(attach), ""));
}

// Decides whether edges at a snap may go: a count of 0 or 1 non-edge neighbours passes, 2 or more
// keeps them.
bool FewRealNeighbours(Snapper* connected) { return CountNonEdgeConnects(connected) < 2; }

// The search in the other direction: once a snap of obj has matched an attach of the owner, the
// owner's snaps of the same group are tried against the attaches of obj. The first hit is queued,
// so both halves are committed together.
void SnapStationary_FindMatch(Snapper* owner, Snap* q, Snapper* obj)
{
    StatState& s = State();
    if (!s.selection)
        s.selection = static_cast<AttachBuffer*>(std::calloc(1, sizeof(AttachBuffer)));
    for (Snap* p = owner->snap; p; p = p->next) {
        if (!Seeks(p) || GetSnapClassGroup(p) != GetSnapClassGroup(q)) continue;
        // Filled for each snap: a slot called in between may have used the buffer.
        SelectAttachesOf(obj, s.selection);
        Snapper* connected = GetCoincidentSnapConnect(owner, p);
        StatMatch m {nullptr, 0};
        // Passing the buffer restricts the search to the attaches of obj; with null the grid would
        // be searched.
        WithoutConnected(connected, [&] { m = FindCurrentMatch(owner, p, s.selection); });
        if (!m.attach) continue;
        if (connected && FewRealNeighbours(connected)) RemoveEdgesAtSnap(owner, p);
        if (m.attach->obj != obj) ZR_ERROR("ASSERT", "SnapStationary_FindMatch bad match");
        AddPendingMatch(owner, p, m.angle, m.attach);
        return;
    }
}

// Answers true at the level that is reported as too deep.
bool OpenLevel()
{
    StatState& s = State();
    s.depth++;
    // Tested for equality, so going on from 30 to 31 brings no second report.
    bool tooDeep = s.depth == kDepthLimit;
    // The outermost level uses the set that State made. A nested one gets a fresh set, so that its
    // clearing and gathering leave the outer run's snappers alone.
    if (s.depth > 1) {
        s.stack.push_back(s.current);
        s.current = new SnappedSet;
    }
    return tooDeep;
}

// The pair list is common to the levels, so a nested run also announces what outer levels have
// recorded so far. Pairs recorded by the slots called here go into the emptied list and wait for a
// later flush.
void FlushConnectedPairs(std::vector<Snapper*>* post)
{
    StatState& s = State();
    std::vector<PairKey> pairs;
    pairs.swap(s.pairs);
    s.pairKeys.clear();
    std::unordered_set<Snapper*> seen;
    for (const PairKey& k : pairs) {
        if (!IsAlive(k.a) || !IsAlive(k.b) || !k.a->klass) continue;
        if (auto fn = Slot<void (*)(Snapper*, Snapper*)>(k.a, kSlotConnected)) fn(k.a, k.b);
        // Collects each first member once, in order, for the post-connected call after the level
        // is closed.
        if (seen.insert(k.a).second) post->push_back(k.a);
    }
}

// The heart of a run: the two passes, the flush of the connected pairs and the closing.
void RunPasses()
{
    StatState& s = State();
    SnappedSet* set = s.current;
    // A copy, since snapping can add snappers to the set and so grow the vector. Those newcomers
    // aren't searched in this pass.
    std::vector<Snapper*> order = set->order;
    for (Snapper* key : order) {
        // Looked up again at its turn, so that a snapper taken out since the copy was made is
        // skipped.
        Snapper* obj = set->Get(key);
        if (!obj || !IsFullyAlive(obj)) continue;
        SnapStationaryObj(obj);
        s.cyclicSnaps.clear();
        s.cyclicAttaches.clear();
    }
    // Copied anew, so snappers added during the first pass are activated too.
    order = set->order;
    for (Snapper* key : order) {
        Snapper* obj = set->Get(key);
        if (!obj || !IsFullyAlive(obj)) continue;
        CallSlot(obj, kSlotActivate);
        if (!IsEdge(obj) || !obj->connect) continue;
        // Snappers joined to an edge but outside the set are activated with it. They are collected
        // first because a slot may change the connect list. Has also counts a snapper taken out of
        // the run, so that one isn't called here.
        std::vector<Snapper*> far;
        for (Connect* c = obj->connect->next; c; c = c->next)
            if (c->other && !set->Has(c->other)) far.push_back(c->other);
        for (Snapper* f : far)
            if (IsFullyAlive(f)) CallSlot(f, kSlotActivate);
    }
    std::vector<Snapper*> post;
    FlushConnectedPairs(&post);
    // The level is closed before the post-connected slots run: a run started from one of them
    // opens at this same depth, not one deeper, and at the outermost level gathering is already
    // off.
    s.depth--;
    // The outermost set is kept and emptied for the next run; a nested one is deleted and the
    // suspended set comes back.
    if (s.depth == 0) {
        s.gathering = false;
        s.current->Clear();
    } else {
        delete s.current;
        s.current = s.stack.back();
        s.stack.pop_back();
    }
    for (Snapper* obj : post)
        if (IsFullyAlive(obj)) CallSlot(obj, kSlotPostConnected);
}

}  // namespace

void SnapStationary(Snapper* obj)
{
    StatState& s = State();
    if (OpenLevel()) ZR_ERROR("ASSERT", "SnapStationary: recursion limit exceeded");
    // Start listeners hear of outermost runs alone. They run before gathering is switched on, so
    // snappers they try to add are ignored. The list is copied in case a listener registers
    // another.
    if (s.depth == 1) {
        std::vector<SnapStartListener> listeners = s.startListeners;
        for (SnapStartListener fn : listeners) fn(obj);
        s.gathering = true;
    }
    s.current->Clear();
    View* view = GetObjView(obj);
    // Without a view or a grid the set stays empty, yet RunPasses must still follow, as it closes
    // the level.
    if (view && view->grid) {
        RectValue area = GrowRect(GetGroupBoundBoxWithAttaches(obj), 0.01);
        HashTable* found = NewHash(64);
        GetGridObjsInRect(view, found, area);
        std::vector<Snapper*> objs;
        // The mask is the last bucket's index, hence the inclusive bound.
        for (int b = 0; b <= found->mask; b++)
            for (auto* l = static_cast<HashLink*>(found->buckets[b]); l; l = l->next)
                objs.push_back(reinterpret_cast<Snapper*>(l->key));
        DeleteHash(found);
        for (Snapper* o : objs) AddToSnappedSet(o);
    }
    RunPasses();
}

// The short form for one snapper; a caller with several gathers them between one begin and one
// end, so that they share a run.
void SnapStationaryLim(Snapper* obj, double margin)
{
    BeginSnapStatLim();
    GatherSnapStatLim(obj, margin);
    EndSnapStatLim();
}

// Must be matched by EndSnapStatLim, or the level stays open and later runs count as nested.
// Unlike SnapStationary, it calls no start listeners.
void BeginSnapStatLim()
{
    StatState& s = State();
    if (OpenLevel()) ZR_ERROR("ASSERT", "BeginSnapStatLim: recursion limit exceeded");
    if (s.depth == 1) s.gathering = true;
    s.current->Clear();
}

// Adds to the set without clearing it, so repeated calls pile up and a snapper met twice is kept
// once.
void GatherSnapStatLim(Snapper* obj, double margin)
{
    View* view = GetObjView(obj);
    if (!view || !view->grid) return;
    RectValue area = GrowRect(GetObjBoundBox(obj), margin);
    std::vector<Snapper*> objs;
    // The cells met, without the overlap test of the box.
    HashTable* found = NewHash(64);
    GetGridObjsInRect(view, found, area);
    for (int b = 0; b <= found->mask; b++)
        for (auto* l = static_cast<HashLink*>(found->buckets[b]); l; l = l->next)
            objs.push_back(reinterpret_cast<Snapper*>(l->key));
    DeleteHash(found);
    for (Snapper* o : objs) AddToSnappedSet(o);
}

void EndSnapStatLim()
{
    // An end without a begin does nothing, which keeps the depth from going negative.
    if (State().depth <= 0) return;
    RunPasses();
}

// Goes to the innermost level's set; outside a run the call has no effect.
void AddToSnappedSet(Snapper* obj)
{
    StatState& s = State();
    if (s.gathering && obj) s.current->Put(obj);
}

// The entry is set to null, not erased, so a later Put finds its place in the order. Outer levels'
// sets are untouched.
void RemoveFromSnappedSet(Snapper* obj)
{
    StatState& s = State();
    if (!s.gathering) return;
    auto it = s.current->value.find(obj);
    if (it != s.current->value.end()) it->second = nullptr;
}

// Repeats are dropped until the next flush, after which the same pair can be recorded again.
void RecordConnectedPair(Snapper* obj, Snapper* other)
{
    StatState& s = State();
    if (!s.gathering) return;
    PairKey key {obj, other};
    if (s.pairKeys.insert(key).second) s.pairs.push_back(key);
}

// Registering a listener twice makes it run twice, as nothing checks for duplicates.
void AddSnapStationaryStartListener(SnapStartListener fn) { State().startListeners.push_back(fn); }

void AddSnappedListener(SnappedListener fn) { State().snappedListeners.push_back(fn); }

// Reads the pointer directly, so that asking for the depth doesn't create the state.
int32_t GetSnapStationaryDepth() { return gStat ? gStat->depth : 0; }

// Finds the attach nearest to p, among the given ones or, with a null selection, among those near
// p in the grid. Distances between points are squared, so the tolerance must be too: a reach of 5
// is passed as 25.
StatCandidate StatNearestAttach(Snapper* obj, Snap* snap, PointValue p, double tolerance,
                                AttachBuffer* selection)
{
    StatCandidate best = Empty();
    AttachBuffer* gathered = nullptr;
    if (!selection) {
        gathered = static_cast<AttachBuffer*>(std::malloc(sizeof(AttachBuffer)));
        gathered->count = 0;
        GetAttachesNear(obj, p, tolerance, gathered);
        selection = gathered;
    }
    // Equal distances keep the earlier offer, and since the buffer is walked from its end, the
    // attach later in it wins a tie.
    auto offer = [&](double d, Attach* a, PointValue point, double angle) {
        if (d < best.distance) best = StatCandidate {d, snap, a, point, angle};
    };
    // The snap's answer for a type holds for every attach of it: asked once per run of one type.
    bool asked = false, accepts = false;
    EnumSym askedType = nullptr;
    auto acceptsType = [&](EnumSym type) {
        if (!asked || type != askedType) {
            asked = true;
            askedType = type;
            accepts = SnapAcceptsType(snap, type) != 0;
        }
        return accepts;
    };
    if (Seeks(snap))
        for (int32_t i = selection->count - 1; i >= 0; i--) {
            Attach* a = selection->attaches[i];
            if (a->obj == snap->obj || !IsAttachActive(a) || !acceptsType(a->type)) continue;
            switch (AttachKindOf(a)) {
            case kAttachPoint: {
                auto* data = static_cast<AttachPointData*>(a->geometry);
                bool anyActive = false;
                for (AttachAngle* r = data->snapAngles; r; r = r->next) {
                    if (!r->enabled) continue;
                    anyActive = true;
                    if (!TypeOk(snap, r->type)) continue;
                    PointValue g = TransformObjPos(a->obj, r->position);
                    offer(GetSqrDistance(p, g), a, g, 0);
                }
                // The attach's own position counts when no angle is enabled. If some are enabled
                // but none takes the snap's type, nothing is offered.
                if (!anyActive) {
                    PointValue g = TransformObjPos(a->obj, data->position);
                    offer(GetSqrDistance(p, g), a, g, 0);
                }
                break;
            }
            case kAttachLine: {
                auto* data = static_cast<AttachLineData*>(a->geometry);
                if (data->flags & 1u) break;
                LineValue l = GetAttachLineGlobal(a);
                double d;
                PointValue c;
                GetSegmentClosest(p, l.p1, l.p2, &d, &c);
                offer(d, a, c, GetAttachLineAngle(a));
                break;
            }
            case kAttachCurve: {
                auto* data = static_cast<AttachCurveData*>(a->geometry);
                Curve* curve = data->curve;
                if (!curve) break;
                bool remembered = false;
                double e = 0;
                // The curve lies in its owner's frame, so p is brought there for the test. Inside,
                // the distance is 0 and the snap may stay where it is, which beats any offer at a
                // positive distance.
                if ((data->flags & 1u) &&
                    IsPointInsideCurve(curve, InverseTransformObjPos(a->obj, p))) {
                    if (!(data->flags & 2u)) {
                        offer(0, a, p, data->areaAngle);
                        break;
                    }
                    // With the second flag the area still leaves the point at p, but the angle
                    // comes from the nearest stretch of outline, with the area angle added.
                    remembered = true;
                    e = data->areaAngle;
                }
                int n = CurvePointCount(curve);
                // Works on segments, so n points give n - 1 offers and a single point gives none.
                for (int k = 1; k < n; k++) {
                    CurvePoint* u = GetCurvePoint(curve, k - 1);
                    CurvePoint* v = GetCurvePoint(curve, k);
                    PointValue ud = TransformObjPos(a->obj, MakePoint(u->x, u->y));
                    PointValue vd = TransformObjPos(a->obj, MakePoint(v->x, v->y));
                    double d;
                    PointValue c;
                    GetSegmentClosest(p, ud, vd, &d, &c);
                    // A quarter turn back from the tangent at the segment's end. With a tangent of
                    // pi and a data angle of 0 this gives pi / 2; the four pi keep the sum
                    // positive.
                    double angle = std::fmod(v->tan + data->angle - kPi / 2 + kFourPi, kTwoPi);
                    if (remembered)
                        offer(d, a, p, std::fmod(angle + e, kTwoPi));
                    else
                        offer(d, a, c, angle);
                }
                break;
            }
            default:
                ZR_IMPOSSIBLE_AS("kernel/core/snap/stat2");
                break;
            }
        }
    // Null when the caller gave the selection, which free accepts; the caller's buffer stays its
    // own.
    std::free(gathered);
    // A distance equal to the tolerance is already too far.
    if (tolerance <= best.distance) return Empty();
    return best;
}

// Decides whether the nearest candidate is an actual match: q and angleA are the candidate's point
// and angle, a is the snap's angle relative to the attach's owner. A match hands back a, not the
// attach's angle.
StatMatch IsSnapOnAttach(PointValue p, Snap* snap, double a, Attach* attach, PointValue q,
                         double angleA)
{
    const StatMatch none {nullptr, 0};
    switch (AttachKindOf(attach)) {
    case kAttachPoint: {
        if (attach->info->flags & kAttachAcceptAnyRot)
            return Coincide(p, q) ? StatMatch {attach, a} : none;
        auto* data = static_cast<AttachPointData*>(attach->geometry);
        for (AttachAngle* r = data->snapAngles; r; r = r->next) {
            if (!r->enabled || !TypeOk(snap, r->type) || !IsConnectAngleEqual(r->angle, a))
                continue;
            // The first enabled entry that fits in type and angle settles the answer. Its own
            // position is tested instead of q, because q may stem from an entry with another
            // angle.
            return Coincide(p, TransformObjPos(attach->obj, r->position)) ? StatMatch {attach, a}
                                                                          : none;
        }
        return none;
    }
    case kAttachLine:
        return IsConnectAngleEqual(GetAttachLineAngle(attach), a) && Coincide(p, q)
                   ? StatMatch {attach, a}
                   : none;
    case kAttachCurve: {
        auto* data = static_cast<AttachCurveData*>(attach->geometry);
        // A curve with the area flag takes a snap at any angle; other curves need the outline's
        // angle.
        if (!(data->flags & 1u) && !IsConnectAngleEqual(angleA, a)) return none;
        return Coincide(p, q) ? StatMatch {attach, a} : none;
    }
    default:
        ZR_IMPOSSIBLE_AS(kZrSourceName);
        return none;
    }
}

StatMatch FindCurrentMatch(Snapper* obj, Snap* snap, AttachBuffer* selection)
{
    double tolerance = GetObjSnapDistance2(obj);
    PointValue p = TransformObjPos(obj, snap->p);
    StatCandidate c = StatNearestAttach(obj, snap, p, tolerance, selection);
    if (!c.attach) return StatMatch {nullptr, 0};
    if (!IsAttachActive(c.attach) || !SnapAcceptsType(snap, c.attach->type))
        ZR_ERROR("ASSERT", "arg inconsistency");
    // Worked out after the search, since it depends on whose attach was found.
    double a = RelativeAngleTo(obj, snap->rot, c.attach->obj);
    return IsSnapOnAttach(p, snap, a, c.attach, c.point, c.angle);
}

// Tries the snapper's seeking snaps in list order. Matches are committed snap by snap, so a later
// snap is searched with the effects of the earlier slots in place.
void SnapStationaryObj(Snapper* obj)
{
    StatState& s = State();
    for (Snap* q = obj->snap; q; q = q->next) {
        if (!Seeks(q)) continue;
        Snapper* connected = GetCoincidentSnapConnect(obj, q);
        StatMatch m {nullptr, 0};
        WithoutConnected(connected, [&] { m = FindCurrentMatch(obj, q, nullptr); });
        Attach* a = m.attach;
        if (!a) continue;
        if (connected && FewRealNeighbours(connected) &&
            !GetPropOrNil(connected, &zp::DontRemoveEdgeSnapStat))
            RemoveEdgesAtSnap(obj, q);
        // Already joined to the attach's owner, so there is nothing to announce.
        if (connected == a->obj) continue;
        SnapMethod accept = SnapClassSlots(q->snapClass)[26];
        // Either the snap class or, below, the snapper's class can turn the match down by
        // answering zero; an empty slot lets it pass.
        if (accept && !reinterpret_cast<int32_t (*)(Snap*, Attach*)>(accept)(q, a)) continue;
        if (auto may = Slot<int32_t (*)(Snapper*, Snap*, Attach*)>(obj, kSlotMayConnect))
            if (!may(obj, q, a)) continue;
        // Both must have come up since the last clearing, though not necessarily together. The
        // match is reported and then still carried out.
        if (s.cyclicSnaps.count(q) && s.cyclicAttaches.count(a)) ReportCyclic(obj, q, a);
        s.cyclicSnaps.insert(q);
        s.cyclicAttaches.insert(a);
        AddPendingMatch(obj, q, m.angle, a);
        SnapStationary_FindMatch(a->obj, q, obj);
        CommitPendingMatches();
    }
}

void RemoveEdgesAtSnap(Snapper* obj, Snap* snap)
{
    // Collected before anything is removed, so that the walk over the snaps doesn't run while
    // edges are taken away. The list includes the given snap, which is like itself.
    std::vector<Snap*> like;
    for (Snap* s = obj->snap; s; s = s->next)
        if (IsLike(s, snap)) like.push_back(s);
    for (Snap* s : like) {
        Snapper* edge = GetSnapEdgeConnect(obj, s);
        if (!edge || !IsFullyAlive(edge)) continue;
        PutInDeadpool(edge, 0);
        FreeSnapsAtAngle(obj, s);
    }
}

// Not to be called from within a run, which holds a reference to this state. Registered listeners
// are dropped with it.
void FreeSnapStationary()
{
    if (!gStat) return;
    for (SnappedSet* set : gStat->stack) delete set;
    delete gStat->current;
    std::free(gStat->selection);
    delete gStat;
    gStat = nullptr;
}
