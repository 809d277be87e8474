// The walks keep an explicit stack rather than recursing: a chain of many thousand connected
// objects must not run out of stack.
#include "kernel/core/group.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/basic/error.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/rotated.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"

// Collects the objects joined to a snapper by connections and measures, erases, deletes or moves
// them as one. Most operations first gather a pseq of members through Walk, work on that list and
// then delete it. Connected sets pass over broken connections, while group sets follow them too.
// Walks usually mark objects with the shared kObjVisited flag, which has to be clear before the
// next walk starts. Boxes, grid and redraw are reached through ModelHooks, each skipped or
// replaced by a fallback when not set. Moves queue notices in gNotices, which are delivered once
// the moving is done.
ZR_SOURCE_NAME("kernel/core/group");

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Fn has to be the exact signature the class stored in that slot, as the cast checks nothing. The
// result is null when the class leaves the slot empty, so callers test it before the call.
template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

int32_t AskSlot(const Snapper* obj, int32_t slot)
{
    auto fn = Slot<int32_t (*)(Snapper*)>(obj, slot);
    return fn ? fn(const_cast<Snapper*>(obj)) : 0;
}

// Tells whether a walk refuses to enter obj. With a = 0 draw connections are refused and b is not
// looked at; with a = 1, b = 0, the pair most callers here pass, nothing is refused.
bool Stops(const Snapper* obj, int32_t a, int32_t b)
{
    if (a == 0) return AskSlot(obj, kSlotIsDrawConnection) != 0;
    if (b != 0) return AskSlot(obj, kSlotIsExtendedConnector) != 0;
    return false;
}

bool IsBrokenConnect(const Connect* c) { return (c->flags & kConnectBroken) != 0; }

// obj->connect is a list head and not a connection itself, so the first real one is its next. An
// object without a head has no connections.
Connect* FirstConnect(const Snapper* obj) { return obj->connect ? obj->connect->next : nullptr; }

// What a walk follows. The defaults enter every class and follow unbroken connections,
// multi-select ones included; c = 0 leaves the multi-select ones out.
struct WalkRule {
    int32_t a = 1;
    int32_t b = 0;
    int32_t c = 1;
    bool allLinks = false;  // broken connections too (the group)
    // Marks go into a hash set instead of the objects' flags, so that the walk neither sees nor
    // disturbs kObjVisited marks already set.
    bool separateMarks = false;
    // Also walks the object named by each member's zp::ref property.
    bool refs = false;
};

// The visited marks of one walk: the snappers' flags or a set of their own.
class Marks {
public:
    explicit Marks(bool separate) : set_(separate ? NewHash(128) : nullptr) { }
    ~Marks()
    {
        if (set_) DeleteHash(set_);
    }
    // Not copyable, since the destructor deletes the set and a copy would delete it a second time.
    Marks(const Marks&) = delete;
    Marks& operator=(const Marks&) = delete;
    bool Has(const Snapper* obj) const
    {
        return set_ ? IsInHashSet(set_, reinterpret_cast<intptr_t>(obj)) != 0
                    : (obj->flags & kObjVisited) != 0;
    }
    void Put(Snapper* obj)
    {
        if (set_)
            PutHashSet(set_, reinterpret_cast<intptr_t>(obj));
        else
            obj->flags |= kObjVisited;
    }
    bool Separate() const { return set_ != nullptr; }

private:
    HashSet* set_;
};

struct Frame {
    Snapper* obj;
    // The connection to look at when the walk comes back to this frame.
    Connect* next;
    int phase;  // 0 connections, 1 walking the referenced object, 2 done
    Snapper* ref;
};

// Asked for every connection a walk may follow; one hook answering true is enough to keep the walk
// from crossing it.
std::vector<LooseConnectFn> gLooseHooks;

// Appends the members reached from start to out in post-order and leaves them marked.
void Walk(Snapper* start, const WalkRule& rule, Marks& marks, pseq* out)
{
    std::vector<Frame> stack;
    auto enter = [&](Snapper* obj) {
        // Dead objects and those without a class are left out here. follows does not test for
        // them, so a connection to one is simply passed over.
        if (!obj || !IsAlive(obj) || !obj->klass) return false;
        if (Stops(obj, rule.a, rule.b)) return false;
        // Neighbours and references are tested for a mark before they come here, so a mark found
        // now usually means that an earlier walk left its flags set on the start.
        if (marks.Has(obj)) {
            if (marks.Separate())
                ZR_ERROR("ASSERT", "mapconnected inconsistency (1)");
            else
                ZR_ERROR("ASSERT", "mapconnected inconsistency");
        }
        marks.Put(obj);
        stack.push_back(Frame {obj, FirstConnect(obj), 0, nullptr});
        return true;
    };
    // Decides by the connection alone whether to cross it. The mark test is what ends the walk on
    // loops: in a ring A-B-C, C does not go back to A.
    auto follows = [&](const Snapper* obj, const Connect* c) {
        if (!rule.allLinks && IsBrokenConnect(c)) return false;
        if (!rule.c && c->zgroup == &zg::MultiSelect) return false;
        return c->other && !marks.Has(c->other) && !IsLooseConnect(obj, c);
    };
    enter(start);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.phase == 0) {
            Connect* c = top.next;
            while (c && !follows(top.obj, c)) c = c->next;
            if (c) {
                // Saved before enter, whose push_back may move the stack's storage and leave top
                // dangling. It also makes the walk go on with the next connection when the
                // neighbour is refused.
                top.next = c->next;
                enter(c->other);
                continue;
            }
            top.phase = 2;
            // The reference comes after all connections, so objects reached both ways are already
            // marked and are not entered again through it.
            if (rule.refs) {
                auto* ref = static_cast<Snapper*>(GetObjPropOrNil(top.obj, &zp::ref));
                if (ref && IsAlive(ref) && ref->klass && !marks.Has(ref)) {
                    // The phase is set before the slot call and the push, so that this frame calls
                    // the mend slot when it is next on top, and also when enter refuses the
                    // reference.
                    top.phase = 1;
                    top.ref = ref;
                    if (auto fn = Slot<void (*)(Snapper*)>(ref, kSlotBreakRefObj)) fn(ref);
                    if (enter(ref)) continue;
                }
            }
        }
        Frame& done = stack.back();
        if (done.phase == 1) {
            Snapper* ref = done.ref;
            // Tested again, because the slots called during the walk of the reference may have
            // changed it.
            if (IsAlive(ref) && ref->klass)
                if (auto fn = Slot<void (*)(Snapper*)>(ref, kSlotMendRefObj)) fn(ref);
        }
        // An object is appended after everything entered through it, so the start comes last. For
        // a chain A-B-C walked from A the order is C, B, A.
        AppendPSeq(out, done.obj);
        stack.pop_back();
    }
}

template <class Fn> void ForEachIn(const pseq* set, Fn fn)
{
    // Both ends are included, so an empty sequence needs last below first. Members are passed on
    // without a test whether they are still alive; each caller does its own.
    for (int i = set->first; i <= set->last; ++i) fn(static_cast<Snapper*>(set->cells[i]));
}

// Runs one walk and returns a new sequence that the caller deletes with DeleteSeq. It holds obj in
// any case, even when obj is dead or was refused.
pseq* Gather(Snapper* obj, const WalkRule& rule)
{
    pseq* out = NewPSeq(256);
    Marks marks(rule.separateMarks);
    Walk(obj, rule, marks, out);
    // Everything marked was also appended, so clearing the flags over the list removes all marks
    // of this walk. Callers can therefore start another walk while they go through the result.
    if (!marks.Separate()) ForEachIn(out, [](Snapper* s) { s->flags &= ~kObjVisited; });
    // A start that was refused leaves the list empty and is added here, so a set has at least one
    // member.
    bool appendStart =
        rule.refs ? CountSeq(out) == 0 : (CountSeq(out) == 0 || GetLastPSeq(out) != obj);
    if (appendStart) AppendPSeq(out, obj);
    return out;
}

WalkRule ConnectedRule(int32_t a, int32_t b, int32_t c, bool separate)
{
    WalkRule rule;
    rule.a = a;
    rule.b = b;
    rule.c = c;
    rule.separateMarks = separate;
    return rule;
}

WalkRule GroupRule(int32_t a, int32_t b, int32_t c)
{
    WalkRule rule = ConnectedRule(a, b, c, false);
    // The one difference between a group and a connected set: a broken connection still holds a
    // group together.
    rule.allLinks = true;
    return rule;
}

bool IsHiddenClass(const Snapper* obj) { return (ObjClass(obj)->flags & kClassHidden) != 0; }

RectValue ObjBox(const Snapper* obj)
{
    RectValue box;
    if (ModelHooks().objBoundBox) {
        ModelHooks().objBoundBox(obj, &box);
        return box;
    }
    // Without the hook the box is a point at the object's position, with no width or height.
    return MakeRect(obj->p.x, obj->p.y, 0, 0);
}

RectValue ObjGraphBox(const Snapper* obj, int32_t graphOnly)
{
    if (!ModelHooks().objGraphBox) return ObjBox(obj);
    RectValue box;
    ModelHooks().objGraphBox(obj, graphOnly, &box);
    return box;
}

// The box of the snapper extended by each qualifying member's box.
template <class BoxOf> RectValue SetBox(Snapper* obj, const pseq* set, BoxOf boxOf, int32_t* count)
{
    // The start's own box counts even when it is dead or of a hidden class; only the members are
    // filtered. count tells how many passed, so a lone visible living object gives 1 and a lone
    // hidden one 0.
    RectValue box = boxOf(obj);
    int32_t n = 0;
    ForEachIn(set, [&](Snapper* s) {
        if (!IsFullyAlive(s) || IsHiddenClass(s)) return;
        ExtendRect(&box, boxOf(s));
        n++;
    });
    if (count) *count = n;
    return box;
}

int32_t Redraw(Snapper* obj, RectValue box, int32_t mode)
{
    return ModelHooks().redrawViewRect ? ModelHooks().redrawViewRect(obj, box, mode) : 0;
}

void FlushGrid(Snapper* obj)
{
    if (ModelHooks().flushGridObj) ModelHooks().flushGridObj(obj);
}

void PutGrid(Snapper* obj)
{
    if (ModelHooks().putInGrid) ModelHooks().putInGrid(obj);
}

// fmod keeps the sign and limits the result to less than one turn either way: 6 + 1 radians
// becomes about 0.717, while -1 stays -1.
void TurnBy(Snapper* obj, double angle) { SetObjRot(obj, std::fmod(obj->rot + angle, kTwoPi)); }

// Moves every fully alive member but obj by the offset, turned about obj's position.
RectValue MoveSet(Snapper* obj, const pseq* set, PointValue d, double t, bool notices)
{
    RectValue box = ObjBox(obj);
    // Below this angle rotations are left as they are and no rotation notice is sent, so a plain
    // shift does not touch them.
    bool turns = std::fabs(t) >= 1e-10;
    ForEachIn(set, [&](Snapper* s) {
        if (!IsFullyAlive(s)) return;
        if (notices)
            for (Connect* c = FirstConnect(s); c; c = c->next)
                if (c->flags & kConnectNotify) QueueMoveNotify(s, c->other, c->angle, c->zgroup);
        if (s != obj) {
            PointValue p = RotatePoint(AddPoint(s->p, d), obj->p, t);
            SetObjPos(s, p.x, p.y);
            if (turns) SetObjRot(s, std::fmod(t + s->rot, kTwoPi));
            if (!IsHiddenClass(s)) ExtendRect(&box, ObjBox(s));
        }
        // Done for obj as well when it is in the set, since its position was changed by the
        // caller.
        PutGrid(s);
        if (turns) NotifyRotatedLater(s);
    });
    return box;
}

struct MoveNotice {
    Snapper* other;
    double angle;
    EnumSym zgroup;
};

// Keyed by the moved object, with a malloc'd MoveNotice as value. Null until the first notice and
// again after each delivery.
IntHash* gNotices = nullptr;

}  // namespace

// The caller owns the returned sequence. A nonzero separateMarks lets it be called while
// kObjVisited is in use by another walk.
pseq* GetConnectedSet(Snapper* obj, int32_t a, int32_t b, int32_t c, int32_t separateMarks)
{
    return Gather(obj, ConnectedRule(a, b, c, separateMarks != 0));
}

pseq* GetConnectedSetWithRefs(Snapper* obj, int32_t a, int32_t b, int32_t c)
{
    WalkRule rule = ConnectedRule(a, b, c, false);
    rule.refs = true;
    return Gather(obj, rule);
}

pseq* GetGroupSet(Snapper* obj, int32_t a, int32_t b) { return GetGroupSetEx(obj, a, b, 1); }

pseq* GetGroupSetEx(Snapper* obj, int32_t a, int32_t b, int32_t c)
{
    return Gather(obj, GroupRule(a, b, c));
}

// The caller owns the set. It holds obj too, as every gathered set does.
HashSet* GetGroupHashSet(Snapper* obj, int buckets)
{
    HashSet* set = NewHash(buckets);
    pseq* members = GetGroupSet(obj, 1, 0);
    ForEachIn(members, [&](Snapper* s) { PutHashSet(set, reinterpret_cast<intptr_t>(s)); });
    DeleteSeq(members);
    return set;
}

void ForEachConnectedWithRefs(Snapper* obj, SnapperVisitor fn, void* data, int32_t a, int32_t b,
                              int32_t c)
{
    pseq* set = GetConnectedSetWithRefs(obj, a, b, c);
    ForEachIn(set, [&](Snapper* s) { fn(s, data); });
    DeleteSeq(set);
}

// The members are gathered and unmarked before the first call, so fn may change connections or
// walk again without altering the list. It may be handed a member that an earlier call killed.
void ForEachInGroup(Snapper* obj, SnapperVisitor fn, void* data, int32_t a, int32_t b)
{
    pseq* set = GetGroupSet(obj, a, b);
    ForEachIn(set, [&](Snapper* s) { fn(s, data); });
    DeleteSeq(set);
}

// Follows unbroken connections only, which is what the loop tests below rely on. A fully alive obj
// counts as being in its own set.
int32_t IsInConnectedSet(Snapper* obj, Snapper* other)
{
    if (!IsFullyAlive(other)) return 0;
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 0);
    int32_t found = IsInSeq(set, other) ? 1 : 0;
    DeleteSeq(set);
    return found;
}

namespace {
// Spreads from obj through marked objects only, so a mark behind an unmarked object stays. Each
// mark is cleared before its object is pushed, which pushes it once at most and ends the walk on
// loops.
template <class Follow> void ClearVisited(Snapper* obj, Follow follow, bool aliveTest)
{
    if (!obj) return;
    if (!aliveTest || IsAlive(obj)) obj->flags &= ~kObjVisited;
    std::vector<Snapper*> stack {obj};
    while (!stack.empty()) {
        Snapper* s = stack.back();
        stack.pop_back();
        if (!s->connect) continue;
        for (Connect* c = FirstConnect(s); c; c = c->next) {
            Snapper* o = c->other;
            if (!o || !follow(c) || !IsAlive(o) || !(o->flags & kObjVisited)) continue;
            o->flags &= ~kObjVisited;
            stack.push_back(o);
        }
    }
}
}  // namespace

void ClearGroupVisited(Snapper* obj)
{
    ClearVisited(
        obj, [](const Connect*) { return true; }, true);
}

void ClearConnectedVisited(Snapper* obj)
{
    ClearVisited(
        obj, [](const Connect* c) { return !IsBrokenConnect(c); }, false);
}

// Breaks the snap's connection for a moment and asks whether the other object can still be
// reached. In a triangle A-B-C, B is still found through C after A-B is broken, giving 1; in a
// plain chain the answer is 0.
int32_t IsSnapInLoop(Snapper* obj, Snap* snap)
{
    Snapper* other = GetSnapConnect(obj, snap);
    if (!other) return 0;
    bool wasBroken = IsSnapConnectBroken(obj, snap) != 0;
    if (!wasBroken) BreakSnapConnect(obj, snap);
    int32_t loop = IsInConnectedSet(obj, other);
    // Mended only if it was broken here, so a connection that was already broken stays so.
    if (!wasBroken) MendSnapConnect(obj, snap);
    return loop;
}

// The same test as IsSnapInLoop, with all connections of the attach broken at once.
int32_t IsAttachInLoop(Snapper* obj, Attach* attach)
{
    Snapper* other = GetAttachConnect(obj, attach);
    if (!other) return 0;
    bool wasBroken = IsAttachConnectBroken(obj, attach) != 0;
    if (!wasBroken) SetAttachConnectsBroken(obj, attach, 1);
    int32_t loop = IsInConnectedSet(obj, other);
    if (!wasBroken) SetAttachConnectsBroken(obj, attach, 0);
    return loop;
}

// Each test makes a walk of its own, so the cost grows with the number of snaps and attaches times
// the size of the set; the first loop found ends it.
int32_t IsInConnectLoop(Snapper* obj)
{
    for (Snap* s = obj->snap; s; s = s->next)
        if (IsSnapInLoop(obj, s)) return 1;
    for (Attach* a = obj->attach; a; a = a->next)
        if (IsAttachInLoop(obj, a)) return 1;
    return 0;
}

RectValue GetGroupBoundBox(Snapper* obj)
{
    pseq* set = GetGroupSet(obj, 1, 0);
    RectValue box = SetBox(obj, set, &ObjBox, nullptr);
    DeleteSeq(set);
    return box;
}

RectValue GetGroupBoundBoxEx(Snapper* obj, int32_t graphOnly)
{
    pseq* set = GetGroupSet(obj, 1, 0);
    RectValue box = SetBox(
        obj, set, [&](const Snapper* s) { return ObjGraphBox(s, graphOnly); }, nullptr);
    DeleteSeq(set);
    return box;
}

RectValue GetGroupBoundBoxWithAttaches(Snapper* obj)
{
    pseq* set = GetGroupSet(obj, 1, 0);
    RectValue box = SetBox(
        obj, set,
        [](const Snapper* s) {
            RectValue b = ObjBox(s);
            ExtendRectByAttaches(s, &b);
            return b;
        },
        nullptr);
    DeleteSeq(set);
    return box;
}

RectValue GetConnectedBoundBox(Snapper* obj)
{
    RectValue box;
    GetConnectedSetBoundBox(obj, &box, nullptr);
    return box;
}

void GetConnectedSetBoundBox(Snapper* obj, RectValue* box, int32_t* count)
{
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 0);
    *box = SetBox(obj, set, &ObjBox, count);
    DeleteSeq(set);
}

namespace {
// Takes over the set and deletes it. The objects live on but stay out of the grid until something
// puts them back, as MoveSet does.
void EraseSet(Snapper* obj, pseq* set, double margin = 0)
{
    // Measured first, then the objects leave the grid, then the area is redrawn, so that the
    // redraw no longer finds them there.
    RectValue box = SetBox(obj, set, &ObjBox, nullptr);
    if (margin > 0) box = GrowRect(box, margin);
    ForEachIn(set, [](Snapper* s) {
        if (IsFullyAlive(s)) FlushGrid(s);
    });
    DeleteSeq(set);
    Redraw(obj, box, 1);
}
}  // namespace

void EraseConnectedSet(Snapper* obj) { EraseSet(obj, GetConnectedSet(obj, 1, 0, 1, 0)); }

void EraseConnectedSetGrown(Snapper* obj, double margin)
{
    EraseSet(obj, GetConnectedSet(obj, 1, 0, 1, 0), margin);
}

void EraseGroup(Snapper* obj) { EraseSet(obj, GetGroupSet(obj, 1, 0)); }

int32_t DeleteGroup(Snapper* obj)
{
    pseq* set = GetGroupSet(obj, 1, 0);
    // The box has to be taken while the members are alive, because SetBox leaves out those that
    // are not.
    RectValue box = SetBox(obj, set, &ObjBox, nullptr);
    ForEachIn(set, [](Snapper* s) {
        // Tested for each member in turn, as putting one in the deadpool may affect others further
        // down the list.
        if (IsFullyAlive(s)) PutInDeadpool(s, 0);
    });
    DeleteSeq(set);
    return Redraw(obj, box, 1);
}

namespace {
std::vector<StandingPiecesFn> gStandingHooks;
const HashSet* gKeptStanding = nullptr;
}  // namespace

// Keeps the pointer and not a copy: the set must outlive its use here, and null ends the
// exception.
void KeepStandingPieces(const HashSet* kept) { gKeptStanding = kept; }

void PutLooseConnectHook(LooseConnectFn fn)
{
    // A hook already in the list is not added again, so registering twice does no harm.
    if (fn && std::find(gLooseHooks.begin(), gLooseHooks.end(), fn) == gLooseHooks.end())
        gLooseHooks.push_back(fn);
}

bool IsLooseConnect(const Snapper* obj, const Connect* c)
{
    for (LooseConnectFn fn : gLooseHooks)
        if (fn(obj, c)) return true;
    return false;
}

void PutStandingPiecesHook(StandingPiecesFn fn)
{
    if (fn && std::find(gStandingHooks.begin(), gStandingHooks.end(), fn) == gStandingHooks.end())
        gStandingHooks.push_back(fn);
}

// Returns what the hooks found, in their order, without repeats, members or objects not fully
// alive. If hooks report P, Q, P and Q is a member, the result is P alone.
std::vector<Snapper*> GetStandingPieces(const std::vector<Snapper*>& members)
{
    std::vector<Snapper*> found, out;
    if (members.empty()) return out;
    for (StandingPiecesFn fn : gStandingHooks) fn(members, &found);
    for (Snapper* s : found)
        if (IsFullyAlive(s) && std::find(members.begin(), members.end(), s) == members.end() &&
            std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    return out;
}

// Returns the number of groups deleted, not of pieces: a piece that went with an earlier one's
// group is no longer fully alive and is not counted.
int32_t DeleteStandingOnGroup(Snapper* obj)
{
    if (gStandingHooks.empty() || !IsFullyAlive(obj)) return 0;
    std::vector<Snapper*> members;
    pseq* set = GetGroupSet(obj, 1, 0);
    ForEachIn(set, [&](Snapper* s) {
        if (IsFullyAlive(s)) members.push_back(s);
    });
    DeleteSeq(set);
    std::vector<Snapper*> standing = GetStandingPieces(members);
    if (gKeptStanding)
        standing.erase(std::remove_if(standing.begin(), standing.end(),
                                      [](Snapper* s) {
                                          return IsInHashSet(gKeptStanding,
                                                             reinterpret_cast<intptr_t>(s));
                                      }),
                       standing.end());
    // All recorded before any goes: a piece's group may hold another piece.
    for (Snapper* s : standing) UndoDeleteGroup(s);
    int32_t n = 0;
    for (Snapper* s : standing)
        if (IsFullyAlive(s)) {
            DeleteGroup(s);
            n++;
        }
    return n;
}

// Deletes the connected set but keeps obj. With withBox the area is measured beforehand and
// redrawn at the end, provided some member was visible and obj is in a view.
void DeleteConnectedOthers(Snapper* obj, int32_t withBox)
{
    RectValue box {};
    int32_t count = 0;
    if (withBox) GetConnectedSetBoundBox(obj, &box, &count);
    if (!IsAlive(obj)) return;
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 0);
    HashSet* others = NewHash(64);
    ForEachIn(set, [&](Snapper* s) {
        if (s != obj && IsFullyAlive(s)) PutHashSet(others, reinterpret_cast<intptr_t>(s));
    });
    DeleteSeq(set);
    // Mode 1 is for the case where a box was asked for but no member counted towards it; then no
    // redraw follows here.
    int32_t mode = withBox && count == 0 ? 1 : 0;
    // mask is the index of the last bucket, hence the inclusive bound.
    for (int b = 0; b <= others->mask; ++b)
        for (auto* link = static_cast<HashLink*>(others->buckets[b]); link; link = link->next) {
            auto* s = reinterpret_cast<Snapper*>(link->key);
            if (IsFullyAlive(s)) PutInDeadpool(s, mode);
        }
    DeleteHash(others);
    if (withBox && count > 0 && IsInView(obj)) Redraw(obj, box, 1);
}

// Leaves the queued notices undelivered and obj itself unmoved: the caller moves obj first and
// calls FlushMoveNotifies afterwards.
RectValue MoveConnectedSet(Snapper* obj, PointValue offset, double angle)
{
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 0);
    RectValue box = MoveSet(obj, set, offset, angle, true);
    DeleteSeq(set);
    return box;
}

int32_t MoveConnected(Snapper* obj, PointValue offset, double angle)
{
    PointValue p = AddPoint(obj->p, offset);
    SetObjPos(obj, p.x, p.y);
    TurnBy(obj, angle);
    RectValue box = MoveConnectedSet(obj, offset, angle);
    FlushMoveNotifies();
    return Redraw(obj, box, 0);
}

// For an obj that the caller has already moved; only the others are shifted and turned here.
int32_t MoveConnectedOthers(Snapper* obj, PointValue offset, double angle)
{
    RectValue box = MoveConnectedSet(obj, offset, angle);
    FlushMoveNotifies();
    int32_t queued = Redraw(obj, box, 0);
    PutGrid(obj);
    return queued;
}

RectValue MoveGroupSet(Snapper* obj, PointValue offset, double angle)
{
    pseq* set = GetGroupSet(obj, 1, 0);
    RectValue box = MoveSet(obj, set, offset, angle, false);
    DeleteSeq(set);
    return box;
}

// Unlike MoveConnected, this also carries members behind broken connections and queues no move
// notices.
int32_t MoveGroup(Snapper* obj, PointValue offset, double angle)
{
    PointValue p = AddPoint(obj->p, offset);
    SetObjPos(obj, p.x, p.y);
    TurnBy(obj, angle);
    return Redraw(obj, MoveGroupSet(obj, offset, angle), 0);
}

// Breaks the connections between the two first, so that the erase and the move starting at other
// do not come straight back to obj.
void MoveConnectedAlong(Snapper* obj, Connect* connect, PointValue offset, double angle)
{
    Snapper* other = connect->other;
    SetConnectsToBroken(obj, other, 1);
    // Erased at the old place while the positions are still unchanged; the move then redraws the
    // new place.
    EraseConnectedSet(other);
    MoveConnected(other, offset, angle);
    SetConnectsToBroken(obj, other, 0);
}

void MoveAttachConnected(Snapper* obj, EnumSym attachName, PointValue offset, double angle)
{
    Attach* attach = FindAttach(obj, attachName);
    if (!attach) return;
    EnumSym group = GetAttachZGroup(attach);
    // An attach that accepts any rotation moves everything connected in its group; otherwise the
    // connection's angle has to match one of the attach's.
    bool anyRot = (attach->info->flags & kAttachAcceptAnyRot) != 0;
    for (Connect* c = FirstConnect(obj); c; c = c->next) {
        if (IsBrokenConnect(c) || c->zgroup != group || IsInDeadpool(c->other)) continue;
        if (anyRot) {
            MoveConnectedAlong(obj, c, offset, angle);
            continue;
        }
        switch (AttachKindOf(attach)) {
        case kAttachPoint:
            for (AttachAngle* r = static_cast<AttachPointData*>(attach->geometry)->snapAngles; r;
                 r = r->next)
                if (IsConnectAngleEqual(c->angle, r->angle))
                    MoveConnectedAlong(obj, c, offset, angle);
            break;
        case kAttachLine:
            if (IsConnectAngleEqual(c->angle, GetAttachLineAngle(attach)))
                MoveConnectedAlong(obj, c, offset, angle);
            break;
        // A curve has no fixed angle to compare here, so nothing moves unless it accepts any
        // rotation.
        case kAttachCurve:
            break;
        default:
            ZR_IMPOSSIBLE_AS(kZrSourceName);
            break;
        }
    }
}

void MoveSnapConnected(Snapper* obj, EnumSym snapName, PointValue offset, double angle)
{
    Snap* snap = FindSnap(obj, snapName);
    if (!snap) return;
    // Only an unbroken connection is taken, so mending it at the end restores the state found,
    // with no need to remember it.
    Snapper* other = GetUnbrokenSnapConnect(obj, snap);
    if (!other) return;
    BreakSnapConnect(obj, snap);
    EraseConnectedSet(other);
    MoveConnected(other, offset, angle);
    MendSnapConnect(obj, snap);
}

// Holds one notice for each moved object, the latest replacing the one before: if a member has
// notifying connections to X and then Y, only Y's is delivered.
void QueueMoveNotify(Snapper* moved, Snapper* other, double angle, EnumSym zgroup)
{
    if (!gNotices) gNotices = NewHash(4);
    auto* notice = static_cast<MoveNotice*>(std::malloc(sizeof(MoveNotice)));
    *notice = MoveNotice {other, angle, zgroup};
    IntHashEntry* entry = GetHashEntry(gNotices, reinterpret_cast<intptr_t>(moved));
    std::free(reinterpret_cast<void*>(entry->value));
    entry->value = reinterpret_cast<intptr_t>(notice);
}

void FlushMoveNotifies()
{
    if (!gNotices || gNotices->count == 0) return;
    // Taken before delivery: a notified class may move objects and queue notices again.
    IntHash* taken = gNotices;
    gNotices = nullptr;
    // Copied out so that the table and its notices are freed before any class code runs.
    std::vector<std::pair<Snapper*, MoveNotice>> notices;
    for (int b = 0; b <= taken->mask; ++b)
        for (auto* link = static_cast<HashLink*>(taken->buckets[b]); link; link = link->next) {
            auto* notice = reinterpret_cast<MoveNotice*>(static_cast<IntHashEntry*>(link)->value);
            notices.emplace_back(reinterpret_cast<Snapper*>(link->key), *notice);
            std::free(notice);
        }
    DeleteHash(taken);
    for (auto& [moved, n] : notices) {
        // Tested right before each call, since an earlier notified class may have deleted either
        // object.
        if (!IsAlive(moved) || !IsAlive(n.other) || IsInDeadpool(moved) || IsInDeadpool(n.other))
            continue;
        if (auto fn =
                Slot<void (*)(Snapper*, double, EnumSym, Snapper*)>(moved, kSlotNotifyWhenMoved))
            fn(moved, n.angle, n.zgroup, n.other);
    }
}

void RetractForNotifyConnects(Snapper* obj)
{
    auto retract = Slot<void (*)(Snapper*)>(obj, kSlotRetract);
    pseq* set = GetConnectedSet(obj, 1, 0, 1, 0);
    ForEachIn(set, [&](Snapper* s) {
        if (!IsFullyAlive(s)) return;
        for (Connect* c = FirstConnect(s); c; c = c->next)
            if ((c->flags & kConnectNotify) && retract) retract(obj);
    });
    DeleteSeq(set);
}

namespace {
bool NavigableAlone(const Snapper* obj)
{
    return IsFullyAlive(obj) && IsInView(obj) && !AskSlot(obj, kSlotIsDrawConnection) &&
           !AskSlot(obj, kSlotIsExtendedConnector) && !IsEdge(obj);
}

// True means that the class gave a primitive, whether or not a hook is there to delete it.
bool DropNavigate(Snapper* obj)
{
    auto get = Slot<void* (*)(Snapper*)>(obj, kSlotGetNavigate3D);
    void* prim = get ? get(obj) : nullptr;
    if (!prim) return false;
    if (ModelHooks().deletePrim3D) ModelHooks().deletePrim3D(prim);
    return true;
}
}  // namespace

// Drops at most one primitive, trying obj itself before the walk, and returns 1 if one was found.
// Objects that fail NavigableAlone are neither asked nor walked through.
int32_t DropGroupNavigate3D(Snapper* obj)
{
    if (!NavigableAlone(obj)) return 0;
    if (!(ModelHooks().isInCurWindow && ModelHooks().isInCurWindow(obj))) return 0;
    if (DropNavigate(obj)) return 1;
    // The group walk enters members until one primitive is found, each after its neighbours.
    bool found = false;
    std::vector<Snapper*> entered;
    std::vector<std::pair<Snapper*, Connect*>> stack;
    auto enter = [&](Snapper* s) {
        if (found || !IsAlive(s) || !NavigableAlone(s)) return;
        if (s->flags & kObjVisited) ZR_ERROR("ASSERT", "mapconnected inconsistency");
        s->flags |= kObjVisited;
        entered.push_back(s);
        stack.emplace_back(s, FirstConnect(s));
    };
    enter(obj);
    while (!stack.empty()) {
        auto& [s, next] = stack.back();
        Connect* c = next;
        // Broken connections are followed as in a group, but multi-select ones are not.
        while (c && (c->zgroup == &zg::MultiSelect || !c->other || (c->other->flags & kObjVisited)))
            c = c->next;
        if (c && !found) {
            // Stored before enter, because a push may move the stack and with it the pair that
            // next refers to.
            next = c->next;
            enter(c->other);
            continue;
        }
        // Copied out, as s refers into the stack entry that is about to be popped. Once a
        // primitive is found the remaining entries are just popped.
        Snapper* done = s;
        stack.pop_back();
        if (!found && DropNavigate(done)) found = true;
    }
    // The marks are shared flags, so they are cleared for every entered object, also when the walk
    // ended early.
    for (Snapper* s : entered) s->flags &= ~kObjVisited;
    ClearGroupVisited(obj);
    return found ? 1 : 0;
}
