/*
 * Records changes to a drawing as steps and takes them back. The recording functions open a step
 * on first use and store positions, snapshots, inserted objects, views, model states and custom
 * data; EndUndoStep marks it finished and CommitUndoStep appends it to the list. ApplyUndoRecord
 * rebuilds objects from snapshots at new addresses, fills a step for the opposite direction and
 * returns a map from old to new addresses. Undo applies the newest steps until one is not chained;
 * redo uses the same function. Steps name objects by address, so each map must be carried into the
 * remaining steps.
 */
#include "kernel/core/undo/undo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "kernel/arch/win32/sysdep/widget/cursor.h"
#include "kernel/basic/devmode.h"
#include "kernel/basic/error.h"
#include "kernel/basic/seq.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/binsave.h"
#include "kernel/core/compressor.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/input/update.h"
#include "kernel/core/layer.h"
#include "kernel/core/ref.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/class.h"
#include "kernel/core/snapper/hooks.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/snapper/snapper.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/ui/edge.h"
#include "kernel/core/ui/price.h"
#include "kernel/core/ui/select.h"
#include "kernel/core/undo/record.h"
#include "kernel/core/view.h"

ZR_SOURCE_NAME("kernel/core/undo/undo");

namespace {

// The snap flags a snapshot keeps: 0-9 and 11-20; snapEnabled (10) belongs to the moment.
constexpr uint32_t kKeptSnapBits = 0x1ffbffu;
// A class that rebuilds its snaps and attaches when reshaped.
constexpr uint32_t kClassRebuildsSnaps = 1u << 8;
constexpr uint32_t kAttachKeepsPositions = 1u << 5;
constexpr int32_t kSlotUpdateStateChange = 112;
constexpr int32_t kSlotJoinAttachLines = 171;

UndoWindowHooks gWindow {};
std::vector<UndoRecord*>* gList = nullptr;
UndoRecord* gOpen = nullptr;
// Set by EndUndoStep; until then CommitUndoStep leaves the open step alone.
int32_t gFinished = 0;
// While above zero, EndUndoStep has no effect and the step stays open.
int32_t gEndBlock = 0;
// While above zero, CommitUndoStep keeps even a finished step open, so further changes join it.
int32_t gPostpone = 0;
// While above zero, a committed step is marked chained: undoing it goes straight on to the step
// before it.
int32_t gChain = 0;
// Set while Undo and also Redo apply their steps; a commit made meanwhile must not clear the redo
// list.
int32_t gUndoing = 0;
int32_t gDiscarding = 0;
int32_t gSnapshotting = 0;
int32_t gRestoring = 0;
UndoModelSnapshotFn gModelSnapshot = nullptr;
UndoModelFreeFn gModelFree = nullptr;
UndoModelRestoreFn gModelRestore = nullptr;
// The last two objects recorded as changed in the open step (see UndoChangeObj).
Snapper* gRecent[2] = {nullptr, nullptr};
int gRecentNext = 0;

// Needed whenever gOpen is replaced or an object leaves its changed table. A stale entry would
// make UndoChangeObj take an object for recorded and skip its snapshot.
void ForgetRecent()
{
    gRecent[0] = gRecent[1] = nullptr;
    gRecentNext = 0;
}

intptr_t Key(const void* p) { return reinterpret_cast<intptr_t>(p); }
Snapper* Obj(intptr_t key) { return reinterpret_cast<Snapper*>(key); }

// Walks the live chains: fn may change an entry's value, but must not add entries to this table or
// remove them from it.
template <class Fn> void ForEachEntry(const HashTable* table, Fn fn)
{
    if (!table) return;
    for (int b = 0; b <= table->mask; ++b)
        for (auto* link = static_cast<HashLink*>(table->buckets[b]); link; link = link->next)
            fn(static_cast<IntHashEntry*>(link));
}

// Copies the keys before the first call, so fn may remove members from the set it is walking, as
// CleanDeadRefsWith does.
template <class Fn> void ForEachMember(const HashTable* set, Fn fn)
{
    if (!set) return;
    std::vector<intptr_t> keys;
    keys.reserve(static_cast<size_t>(set->count));
    for (int b = 0; b <= set->mask; ++b)
        for (auto* link = static_cast<HashLink*>(set->buckets[b]); link; link = link->next)
            keys.push_back(link->key);
    for (intptr_t k : keys) fn(k);
}

std::vector<std::pair<intptr_t, intptr_t>> Pairs(const HashTable* table)
{
    std::vector<std::pair<intptr_t, intptr_t>> out;
    ForEachEntry(table, [&](IntHashEntry* e) { out.emplace_back(e->key, e->value); });
    return out;
}

// A key the map does not name comes back unchanged, and so does any key when the map is null. With
// a map of A to A2, A gives A2 and B stays B.
intptr_t Mapped(const IntHash* map, intptr_t key)
{
    return map && IsHashKey(map, key) ? GetHash(map, key) : key;
}

template <class Fn> Fn Slot(const Snapper* obj, int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(ObjClass(obj))[slot]);
}

void CallVoidSlot(Snapper* obj, int32_t slot)
{
    if (auto fn = Slot<void (*)(Snapper*)>(obj, slot)) fn(obj);
}

// The objects of the drawing window, oldest first.
std::vector<Snapper*> ShownObjects()
{
    std::vector<Snapper*> out;
    if (DrawingSlots().forEachObject)
        DrawingSlots().forEachObject(
            [](Snapper* obj, void* data) {
                static_cast<std::vector<Snapper*>*>(data)->push_back(obj);
            },
            &out);
    return out;
}

int32_t IsShownInDrawing(const Snapper* obj)
{
    if (ModelHooks().isInCurWindow) return ModelHooks().isInCurWindow(obj);
    return IsInView(obj);
}

View* DrawingView() { return ViewHooks().drawingView ? ViewHooks().drawingView() : nullptr; }

void MarkMenus()
{
    if (gWindow.markMenusDirty) gWindow.markMenusDirty();
}

void RunFlushUpdates()
{
    if (DrawingSlots().flushUpdates)
        DrawingSlots().flushUpdates();
    else
        FlushDeadpool();
}

// Whether an object's connection list names another, for a pass that asks it of every record
// of thousands of objects: a multi-selection's list names all its members, so a long list is
// counted out once by the objects it names, and kept in step with what the pass adds and takes.
class ConnectIndex {
public:
    // Counting stops at 17, which is enough to tell a long list from a short one. A list of up to
    // 16 connections is asked directly each time; from 17 on it is counted once and answered from
    // lists_, so later changes to it must be reported through Added and Removed.
    bool Names(const Snapper* obj, const Snapper* other)
    {
        auto found = lists_.find(obj);
        if (found == lists_.end()) {
            int n = 0;
            for (const Connect* c = FirstConnect(obj); c && n <= kShort; c = c->next) n++;
            if (n <= kShort) return IsConnectedTo(obj, other) != 0;
            found = lists_.emplace(obj, Counts()).first;
            for (const Connect* c = FirstConnect(obj); c; c = c->next) found->second[c->other]++;
        }
        return found->second.count(other) != 0;
    }
    void Added(const Snapper* obj, const Snapper* other)
    {
        // A list that was not counted out is read live on each question, so there is nothing to
        // update.
        auto found = lists_.find(obj);
        if (found != lists_.end()) found->second[other]++;
    }
    void Removed(const Snapper* obj, const Snapper* other)
    {
        auto found = lists_.find(obj);
        if (found == lists_.end()) return;
        auto count = found->second.find(other);
        // Counts matter because a list may name the same object twice: after one of two
        // connections goes, the object is still named.
        if (count != found->second.end() && --count->second == 0) found->second.erase(count);
    }

private:
    static constexpr int kShort = 16;
    using Counts = std::unordered_map<const Snapper*, int>;
    std::unordered_map<const Snapper*, Counts> lists_;
};

// ---- Snapshots ----

void FreeSnapshot(UndoSnapshot* s)
{
    if (!s) return;
    if (s->props.props) FreeProps(&s->props);
    if (s->graph1) DeleteGraph(s->graph1);
    // Both fields may hold the same graph, since TakeSnapshot keeps the sharing it finds in the
    // object. It is deleted once.
    if (s->graph2 && s->graph2 != s->graph1) DeleteGraph(s->graph2);
    delete s;
}

// Covers the object itself, the objects in its properties and sets, and its connection partners.
// If one of these blocks were freed and reused, the stored address would name a different object.
void MarkSnapshotHeld(const UndoSnapshot* s)
{
    MarkHeldByUndo(s->snapper);
    ForEachEntry(s->props.props, [](IntHashEntry* e) {
        EnumSym symbol = reinterpret_cast<EnumSym>(e->key);
        PropType type = FindPropType(symbol);
        if (type == PROP_SNAPPER && e->value) MarkHeldByUndo(reinterpret_cast<void*>(e->value));
        if (type == PROP_SNAPPERSET && e->value)
            ForEachMember(reinterpret_cast<HashSet*>(e->value),
                          [](intptr_t m) { MarkHeldByUndo(reinterpret_cast<void*>(m)); });
    });
    for (const UndoConnectState& c : s->connects) MarkHeldByUndo(c.other);
}

UndoSnapshot* TakeSnapshot(Snapper* obj)
{
    // Raised until the snapshot is complete, so that IsUndoSnapshotting answers yes to the code
    // called in between. It is a counter, so nested snapshots work too.
    gSnapshotting++;
    auto* s = new UndoSnapshot {};
    s->cls = ObjClass(obj);
    s->props.klass = obj->klass;
    if (obj->props && obj->props->count) CopyProps(&s->props, obj);
    s->snapper = obj;
    // Flags and both layers share one word. The layers have to fit 0 to 255 and 0 to 65535, and
    // Rebuild unpacks them with the same shifts and masks.
    uint32_t bits = 0;
    if (obj->flags & kObjIsEdge) bits |= kUndoBitEdge;
    if (obj->flags & kObjZVisible) bits |= kUndoBitZVisible;
    if (obj->flags & kObjHighlight) bits |= kUndoBitHighlight;
    if (IsShownInDrawing(obj)) bits |= kUndoBitShown;
    bits |= (static_cast<uint32_t>(GetObjRealLayer(obj)) & 0xffu) << kUndoLayerShift;
    bits |= (static_cast<uint32_t>(GetObjLayer2(obj)) & 0xffffu) << kUndoLayer2Shift;
    s->bits = bits;
    s->p = obj->p;
    s->rot = obj->rot;
    // Sized once: every heap call is costly under Wine, and an apply records thousands.
    // The angle records of all attaches share one block, not one each.
    size_t snaps = 0, attaches = 0, connects = 0, angles = 0;
    for (const Snap* sn = obj->snap; sn; sn = sn->next) snaps++;
    for (const Attach* a = obj->attach; a; a = a->next) {
        attaches++;
        if (AttachKindOf(a) == kAttachPoint && a->geometry)
            for (const AttachAngle* r =
                     static_cast<const AttachPointData*>(a->geometry)->snapAngles;
                 r; r = r->next)
                angles++;
    }
    for (const Connect* c = FirstConnect(obj); c; c = c->next) connects++;
    s->snaps.reserve(snaps);
    s->attaches.reserve(attaches);
    s->angles.reserve(angles);
    s->connects.reserve(connects);
    // Snaps carry no key here: Rebuild matches them by their position in the list, so the list
    // order must be kept. The same holds for the attaches below.
    for (const Snap* sn = obj->snap; sn; sn = sn->next)
        s->snaps.push_back({sn->saveGroup, sn->flags & kKeptSnapBits});
    for (const Attach* a = obj->attach; a; a = a->next) {
        UndoAttachState state {};
        state.active = (a->kind & kAttachActive) ? 1 : 0;
        // Each attach owns a run in the shared block. With two angles on the first attach and
        // three on the second, the runs start at 0 and 2 and have lengths 2 and 3.
        state.firstAngle = static_cast<uint32_t>(s->angles.size());
        if (AttachKindOf(a) == kAttachPoint && a->geometry) {
            auto* data = static_cast<const AttachPointData*>(a->geometry);
            state.hasAngles = 1;
            // The copied records still carry the next pointers of the live list. Those must not be
            // followed; RestoreAttach overwrites them.
            for (const AttachAngle* r = data->snapAngles; r; r = r->next) s->angles.push_back(*r);
            if (a->info && (a->info->flags & kAttachKeepsPositions)) {
                state.hasSecondCopy = 1;
                state.position = data->position;
            }
        }
        state.angleCount = static_cast<uint32_t>(s->angles.size()) - state.firstAngle;
        s->attaches.push_back(state);
    }
    for (const Connect* c = FirstConnect(obj); c; c = c->next)
        s->connects.push_back({c->other, c->angle, c->zgroup, (c->flags & kConnectBroken) ? 1 : 0,
                               (c->flags & kConnectNotify) ? 1 : 0});
    // Graphs are copied, so that later changes to the object's own do not reach the snapshot. If
    // the object uses one graph for both fields, the snapshot does so as well.
    if (s->cls->flags & kClassSaveGraphs) {
        s->graph1 = obj->graph ? CopyGraph(obj->graph) : nullptr;
        s->graph2 = obj->graph2 ? (obj->graph2 == obj->graph ? s->graph1 : CopyGraph(obj->graph2))
                                : nullptr;
    }
    // Comes last, when properties and connections are filled in, because their objects are marked
    // too.
    MarkSnapshotHeld(s);
    gSnapshotting--;
    return s;
}

void RestoreAttach(Attach* a, const UndoAttachState& state, const std::vector<AttachAngle>& angles)
{
    if (state.active)
        a->kind |= kAttachActive;
    else
        a->kind &= ~kAttachActive;
    // Angles go back if the snapshot has them and the new attach is a point attach with geometry.
    // Otherwise the active flag set above is all that is restored.
    if (!state.hasAngles || AttachKindOf(a) != kAttachPoint || !a->geometry) return;
    auto* data = static_cast<AttachPointData*>(a->geometry);
    for (AttachAngle* r = data->snapAngles; r;) {
        AttachAngle* next = r->next;
        std::free(r);
        r = next;
    }
    // The records come back in their saved order, so the drawing is the same as before.
    AttachAngle** tail = &data->snapAngles;
    // The pointer to the tail starts at the list head and then moves to the next field of the
    // record just added, so each record is appended without a walk. With a count of zero the loop
    // is skipped and the list ends up empty.
    for (uint32_t k = 0; k < state.angleCount; k++) {
        // Allocated with malloc to match the std::free that released the old list.
        auto* r = static_cast<AttachAngle*>(std::malloc(sizeof(AttachAngle)));
        *r = angles[state.firstAngle + k];
        r->next = nullptr;
        *tail = r;
        tail = &r->next;
    }
    *tail = nullptr;
    if (state.hasSecondCopy) data->position = state.position;
}

Snapper* Rebuild(const UndoSnapshot* s)
{
    // Tells IsUndoRestoring that the calls below come from a rebuild. Both ways out of the
    // function have to lower it again.
    gRestoring++;
    // The object gets a new address, which is why the caller enters it in a map. When none can be
    // made, null is returned and the old key stays out of the map.
    Snapper* obj = NewSnapper(s->cls, static_cast<int32_t>((s->bits >> kUndoLayerShift) & 0xffu));
    if (!obj) {
        gRestoring--;
        return nullptr;
    }
    PutObjLayer2(obj, static_cast<int32_t>((s->bits >> kUndoLayer2Shift) & 0xffffu));
    if (s->props.props) CopyProps(obj, &s->props);
    // The three flags are replaced, not merged: one that the snapshot lacks is cleared even if
    // creating the object had set it.
    obj->flags &= ~(kObjIsEdge | kObjZVisible | kObjHighlight);
    if (s->bits & kUndoBitEdge) obj->flags |= kObjIsEdge;
    if (s->bits & kUndoBitZVisible) obj->flags |= kObjZVisible;
    if (s->bits & kUndoBitHighlight) obj->flags |= kObjHighlight;
    SetObjPos(obj, s->p.x, s->p.y);
    obj->rot = s->rot;
    if (s->bits & kUndoBitShown) {
        if (DrawingSlots().insertInView) {
            DrawingSlots().insertInView(obj, s->p, s->rot);
        } else if (View* view = DrawingView()) {
            InsertInView(view, obj, s->p, s->rot);
        }
        if (ViewLink* link = GetObjViewLink(obj)) RefreshLinkVisibility(link);
    }
    // Added at the head, so walked from the back: the list keeps its saved order.
    for (auto c = s->connects.rbegin(); c != s->connects.rend(); ++c)
        AddStoredConnect(obj, c->other, c->angle, c->zgroup, c->broken, c->notify);
    // Has to come before the two loops below. The reshape rebuilds snaps and attaches, and states
    // restored earlier would be lost with the old ones.
    if (s->cls->flags & kClassRebuildsSnaps) CallVoidSlot(obj, kObjSlotReshape);
    size_t i = 0;
    // States and snaps are paired by position until the shorter list ends: with three states and
    // four snaps, the fourth snap keeps what it was created with.
    for (Snap* sn = obj->snap; sn && i < s->snaps.size(); sn = sn->next, ++i) {
        sn->saveGroup = s->snaps[i].saveGroup;
        // Takes the kept bits from the snapshot and the others, snapEnabled among them, from the
        // new object.
        sn->flags = (sn->flags & ~kKeptSnapBits) | (s->snaps[i].bits & kKeptSnapBits);
    }
    i = 0;
    for (Attach* a = obj->attach; a && i < s->attaches.size(); a = a->next, ++i)
        RestoreAttach(a, s->attaches[i], s->angles);
    if (s->cls->flags & kClassSaveGraphs) {
        ClearGroupVisited(obj);
        // The object gets copies of its own, since the snapshot keeps its graphs until the step is
        // destroyed. One graph shared by both fields stays shared.
        Graph* g1 = s->graph1 ? CopyGraph(s->graph1) : nullptr;
        Graph* g2 = s->graph2 ? (s->graph2 == s->graph1 ? g1 : CopyGraph(s->graph2)) : nullptr;
        PutObjGraphs(obj, g1, g2);
    }
    if (IsInGrid(obj)) FlushGridObj(obj);
    MarkHeldByUndo(obj);
    TouchHolder(obj);
    gRestoring--;
    return obj;
}

void RemapSnapshotProps(PropertyHolder* holder, const IntHash* map)
{
    ForEachEntry(holder->props, [&](IntHashEntry* e) {
        EnumSym symbol = reinterpret_cast<EnumSym>(e->key);
        PropType type = FindPropType(symbol);
        if (type == PROP_SNAPPER && e->value) {
            // The value is overwritten inside the entry, which does not disturb the walk over the
            // table.
            e->value = Mapped(map, e->value);
            MarkHeldByUndo(reinterpret_cast<void*>(e->value));
        } else if (type == PROP_SNAPPERSET && e->value) {
            auto* old = reinterpret_cast<HashSet*>(e->value);
            // As large as the old one: a set's size is saved with the drawing.
            HashSet* fresh = NewHash(HashBucketCount(old));
            ForEachMember(old, [&](intptr_t m) {
                intptr_t to = Mapped(map, m);
                PutHashSet(fresh, to);
                MarkHeldByUndo(reinterpret_cast<void*>(to));
            });
            DeleteHash(old);
            e->value = Key(fresh);
        }
    });
}

// The keys are addresses as well, so the table is filled anew. The snapshots move over by pointer
// and still belong to the record; just the old table is deleted.
void RemapSnapshots(IntHash** table, const IntHash* map)
{
    if (!*table || !map) return;
    IntHash* fresh = NewHash((*table)->count > 8 ? (*table)->count : 8);
    for (auto [key, value] : Pairs(*table)) {
        auto* s = reinterpret_cast<UndoSnapshot*>(value);
        s->snapper = Obj(Mapped(map, key));
        RemapSnapshotProps(&s->props, map);
        for (UndoConnectState& c : s->connects) c.other = Obj(Mapped(map, Key(c.other)));
        MarkSnapshotHeld(s);
        PutHash(fresh, Key(s->snapper), value);
    }
    DeleteHash(*table);
    *table = fresh;
}

// The values are carried over as they are, so the positions of moved objects follow them to their
// new addresses.
void RemapKeys(IntHash** table, const IntHash* map)
{
    if (!*table || !map) return;
    IntHash* fresh = NewHash((*table)->count > 8 ? (*table)->count : 8);
    for (auto [key, value] : Pairs(*table)) {
        intptr_t to = Mapped(map, key);
        PutHash(fresh, to, value);
        MarkHeldByUndo(Obj(to));
    }
    DeleteHash(*table);
    *table = fresh;
}

void RemapSet(HashSet** set, const IntHash* map)
{
    if (!*set || !map) return;
    HashSet* fresh = NewHash(4);
    ForEachMember(*set, [&](intptr_t m) {
        intptr_t to = Mapped(map, m);
        PutHashSet(fresh, to);
        MarkHeldByUndo(Obj(to));
    });
    DeleteHash(*set);
    *set = fresh;
}

void RemapSelect(UndoRecord* record, const IntHash* map)
{
    if (!record->selectObj || !map) return;
    record->selectObj = Obj(Mapped(map, Key(record->selectObj)));
    MarkHeldByUndo(record->selectObj);
}

void RemapCustom(UndoRecord* record, const IntHash* map)
{
    if (!record->custom || !map) return;
    IntHash* fresh = NewHash(8);
    for (auto [key, value] : Pairs(record->custom)) {
        auto* entry = reinterpret_cast<UndoCustomEntry*>(value);
        // What a custom key means is known to its handler alone, so its remap gets the data and
        // returns the new key. Without a remap the key stays.
        intptr_t to =
            entry->handler && entry->handler->remap ? entry->handler->remap(entry->data, map) : key;
        PutHash(fresh, to, value);
    }
    DeleteHash(record->custom);
    record->custom = fresh;
}

// ---- Applying a step ----

// The opposite step's deleted object gone will come back in the place of rebuilt.
void RecordPlace(UndoRecord* opposite, Snapper* gone, Snapper* rebuilt)
{
    // For example, undo replaces A by B, so the redo step holds A as deleted, B as inserted and
    // the place A to B. Redo then rebuilds A as C, moves C to where B stands, and deletes B
    // afterwards.
    if (!opposite || !gone || !rebuilt) return;
    InitHash(&opposite->places, 8);
    PutHash(opposite->places, Key(gone), Key(rebuilt));
    MarkHeldByUndo(gone);
    MarkHeldByUndo(rebuilt);
}

void RemapPlaces(UndoRecord* record, const IntHash* map)
{
    if (!record->places || !map) return;
    IntHash* fresh = NewHash(record->places->count > 8 ? record->places->count : 8);
    for (auto [key, value] : Pairs(record->places)) {
        // Both sides are object addresses, and either of them may have been replaced.
        intptr_t from = Mapped(map, key), to = Mapped(map, value);
        PutHash(fresh, from, to);
        MarkHeldByUndo(Obj(from));
        MarkHeldByUndo(Obj(to));
    }
    DeleteHash(record->places);
    record->places = fresh;
}

// The step may be open already, because both list loops touch it beforehand to save the selection.
// The record functions then go on filling that one.
UndoRecord* OpenOpposite(int32_t direction)
{
    if (direction == kUndoDirection) {
        BeginRedoStep();
        return GetOpenRedoStep();
    }
    BeginUndoStep();
    return gOpen;
}

// What an object taken away covered on screen is drawn anew: its box as its shape now gives
// it (the kept one may be older than its last reshape), with its selection frame and handles,
// which lie a few pixels outside.
void ClearCoveredArea(Snapper* obj)
{
    constexpr double kMarkPixels = 8;
    View* view = IsFullyAlive(obj) ? GetObjView(obj) : nullptr;
    if (!view || GetViewZoom(view) <= 0) return;
    // The kept box is read before it is invalidated and then extended by the newly computed one,
    // so both the old and the present outline get redrawn.
    RectValue box = GetObjBoundBox(obj);
    InvalidateBoundBox(obj);
    ExtendRect(&box, GetObjBoundBox(obj));
    // The margin is given in pixels and divided by the zoom: at zoom 2, eight pixels are four
    // units of the drawing. The zoom was checked above to be over zero.
    RedrawViewRect(view, GrowRect(box, kMarkPixels / GetViewZoom(view)), 1);
}

void DeleteReplaced(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    if (!IsEdge(obj) && gWindow.removeEdges) gWindow.removeEdges(obj);
    // Asked again, because the hook just called works on this object and its edges.
    if (!IsFullyAlive(obj)) return;
    // The reference table must not go on pointing at an object that is deleted here.
    // RepairReferences enters the objects that are shown afterwards.
    if (HasOwnProp(obj, &zp::rid)) {
        auto* company = reinterpret_cast<const char*>(GetPropOrNil(obj, &zp::refCompany));
        auto* tab = reinterpret_cast<const char*>(GetPropOrNil(obj, &zp::refTab));
        if (company && tab)
            RemoveRefTab(company, tab, static_cast<int32_t>(GetPropOrNil(obj, &zp::rid)));
    }
    // There must be no return between this call and the matching one at the end, or the window
    // would stay in its clearing state.
    if (gWindow.setClearingWindow) gWindow.setClearingWindow(1);
    EraseSnapper(obj);
    RemoveFromAllViews(obj);
    if (DrawingSlots().removeFromViews) DrawingSlots().removeFromViews(obj);
    // Only its own connection records go: the neighbours keep theirs until the references are
    // remapped to the rebuilt object, or cleaned when nothing came back.
    for (Connect* c = FirstConnect(obj); c;) {
        // Read before the unlink, after which c is no longer part of the list.
        Connect* next = c->next;
        UnlinkConnect(c);
        c = next;
    }
    DeleteSnapper(obj);
    if (gWindow.setClearingWindow) gWindow.setClearingWindow(0);
}

// An object taken from a neighbour that stays (an accessory lifted off its section) leaves the
// neighbour unrecorded: its record of the pair went with the object, not through a change of its
// own. Brought back, the object ties the pair again from its side.
void TieRestoredConnects(const std::vector<Snapper*>& restored)
{
    ConnectIndex index;
    for (Snapper* obj : restored) {
        if (!IsFullyAlive(obj)) continue;
        for (const Connect* c = FirstConnect(obj); c; c = c->next) {
            // The new connection goes into the list of other, not the one being walked, which is
            // why other must differ from obj.
            Snapper* other = c->other;
            if (!other || other == obj || !IsFullyAlive(other) || IsEdge(other) ||
                index.Names(other, obj))
                continue;
            AddStoredConnect(other, obj, ReverseConnectAngle(obj, c->angle, other), c->zgroup,
                             (c->flags & kConnectBroken) ? 1 : 0,
                             (c->flags & kConnectNotify) ? 1 : 0);
            // Keeps a counted list right, so that a second connection from obj to the same
            // neighbour is not tied twice.
            index.Added(other, obj);
            TouchHolder(other);
        }
    }
}

// A set's objects in the drawing's order, oldest first, those not shown after them in the set's
// order. The set's own order follows their heap addresses: a step of thousands walked in it
// missed the caches on nearly every object, the more so the larger the drawing.
std::vector<Snapper*> InDrawingOrder(const HashSet* set)
{
    std::vector<std::pair<uint64_t, Snapper*>> aged;
    aged.reserve(set ? static_cast<size_t>(set->count) : 0);
    ForEachMember(set, [&](intptr_t k) {
        Snapper* obj = Obj(k);
        const uint64_t age = IsFullyAlive(obj) ? GetViewAge(GetObjView(obj), obj) : 0;
        // An age of 0 means that the object has no place in the view, and it is turned into the
        // largest value to sort last. Ages 7, 0 and 3 come out as 3, 7, 0; the stable sort keeps
        // equal ones in the set's order.
        aged.emplace_back(age ? age : UINT64_MAX, obj);
    });
    std::stable_sort(aged.begin(), aged.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<Snapper*> out;
    out.reserve(aged.size());
    for (const auto& a : aged) out.push_back(a.second);
    return out;
}

void RemapShown(const IntHash* map)
{
    if (!map) return;
    for (Snapper* obj : ShownObjects())
        if (IsFullyAlive(obj)) RemapLiveRefs(obj, map);
}

void RestorePositions(UndoRecord* record, UndoRecord* opposite)
{
    for (auto [key, value] : Pairs(record->moved)) {
        Snapper* obj = Obj(key);
        // What the step inserted is taken away as it is now, so that redo brings it back so:
        // moved back first, a new wall turned while it was placed would come back unturned.
        if (!IsFullyAlive(obj) || IsInHashSet(record->inserted, key)) continue;
        auto* pos = reinterpret_cast<UndoPosition*>(value);
        // Erasing and the grid flush come while the object still stands at its old position; it is
        // entered in the grid and redrawn after the move.
        EraseSnapper(obj);
        FlushGridObj(obj);
        // Recorded before the position is set, since the opposite step has to hold where the
        // object stands now.
        RecordMove(opposite, obj);
        SetObjPos(obj, pos->p.x, pos->p.y);
        SetObjRot(obj, pos->rot);
        obj->boundBox.width = -1.0f;
        PutInGrid(obj);
        RedrawSnapper(obj, 0);
    }
}

void RestoreModels(UndoRecord* record, UndoRecord* opposite, int32_t direction)
{
    if (!GetCurrentAcadModel()) return;
    for (auto [key, value] : Pairs(record->modelSnapshots)) {
        // The present state is taken for the opposite step first; after the restore it would be
        // gone.
        RecordModel(opposite, key);
        if (gModelRestore) gModelRestore(reinterpret_cast<void*>(value), direction);
    }
}

void RestoreCustom(UndoRecord* record, UndoRecord* opposite, int32_t direction)
{
    for (auto [key, value] : Pairs(record->custom)) {
        auto* entry = reinterpret_cast<UndoCustomEntry*>(value);
        if (!entry->handler) continue;
        // The handler takes a snapshot of the present state under the same key before it restores
        // the old one. An entry without a restore function is still recorded.
        RecordCustom(opposite, entry->handler, key);
        if (entry->handler->restore) entry->handler->restore(entry->data, direction);
    }
}

// Compares squared distances, which gives the same order without a root: a snap at 3, 4 counts as
// 25. On a tie the earlier snap in the list stays. Null comes back when no snap is both enabled
// and not deactivated.
Snap* NearestActiveSnap(Snapper* obj)
{
    Snap* best = nullptr;
    double bestDistance = 0;
    for (Snap* s = obj->snap; s; s = s->next) {
        if (!(s->flags & kSnapEnabled) || (s->flags & kSnapDeactivated)) continue;
        double d = s->p.x * s->p.x + s->p.y * s->p.y;
        if (!best || d < bestDistance) {
            best = s;
            bestDistance = d;
        }
    }
    return best;
}

// What names the dead goes: properties, set members and connections without their other half.
void CleanDeadRefsWith(Snapper* obj, ConnectIndex& index)
{
    // Works on a copy of the entries, because RemoveProp changes the table.
    for (auto [key, value] : Pairs(obj->props)) {
        EnumSym symbol = reinterpret_cast<EnumSym>(key);
        PropType type = FindPropType(symbol);
        if (type == PROP_SNAPPER && value && !IsFullyAlive(Obj(value))) {
            RemoveProp(obj, symbol);
        } else if (type == PROP_SNAPPERSET && value) {
            auto* set = reinterpret_cast<HashSet*>(value);
            ForEachMember(set, [&](intptr_t m) {
                if (!IsFullyAlive(Obj(m))) RemoveHashSet(set, m);
            });
        }
    }
    for (Connect* c = FirstConnect(obj); c;) {
        Connect* next = c->next;
        // A connection stays if its partner is alive and names obj in return. A half that is left
        // over from a deleted or replaced object fails one of the two tests.
        if (!IsFullyAlive(c->other) || !index.Names(c->other, obj)) {
            // Told to the index while c can still be read. A later object of the same pass that
            // asks whether obj names it then gets the right answer.
            index.Removed(obj, c->other);
            UnlinkConnect(c);
        }
        c = next;
    }
    // An edge with no living partner other than edges has nothing left to run along, and it needs
    // none of the room checks below.
    if (IsEdge(obj) && CountConnectsIf(obj, [](const Snapper* o) {
                           return IsFullyAlive(o) && !IsEdge(o) ? 1 : 0;
                       }) == 0) {
        PutInDeadpool(obj, 1);
        return;
    }
    auto* room = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::Room));
    if (room) {
        // The property goes if the room is dead, or if the room has a set that does not list obj.
        // A living room without a set keeps it.
        auto* roomSet = IsFullyAlive(room)
                            ? reinterpret_cast<HashSet*>(GetPropOrNil(room, &zp::RoomSet))
                            : nullptr;
        if (!IsFullyAlive(room) || (roomSet && !IsInHashSet(roomSet, Key(obj))))
            RemoveProp(obj, &zp::Room);
    }
    // A room is a member of its own set, never its own room.
    if (auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(obj, &zp::RoomSet)))
        ForEachMember(set, [&](intptr_t m) {
            Snapper* member = Obj(m);
            // The room's set decides: a member that names another room, or none, is pointed back
            // to this one.
            if (member != obj && IsFullyAlive(member) && GetObjPropOrNil(member, &zp::Room) != obj)
                PutObjProp(member, &zp::Room, obj);
        });
}

// Reference holders come back with the objects that refer to them; what lost its partner goes.
void RepairReferences(const std::vector<Snapper*>& shown)
{
    ConnectIndex index;
    // Collects the living objects that have a reference id of their own. The first loop empties
    // their sets, the second fills them again from the objects that refer to them, and the third
    // puts away the holders to which nothing refers.
    HashSet* holders = NewHash(16);
    for (Snapper* obj : shown) {
        if (!IsFullyAlive(obj)) continue;
        // A plan object whose reference did not come back goes too: kept, it would stand
        // without its reference, and the next copy or load of it would drop it.
        auto* lost = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref));
        if (lost && !IsFullyAlive(lost)) {
            RemoveProp(obj, &zp::ref);
            PutInDeadpool(obj, 1);
            continue;
        }
        CleanDeadRefsWith(obj, index);
        // Asked again, as the cleaning above may have put obj in the deadpool.
        if (!IsFullyAlive(obj) || !HasOwnProp(obj, &zp::rid)) continue;
        auto* company = reinterpret_cast<const char*>(GetPropOrNil(obj, &zp::refCompany));
        auto* tab = reinterpret_cast<const char*>(GetPropOrNil(obj, &zp::refTab));
        if (company && tab) {
            EnsureRefTab(company, tab, 4);
            PutRefTab(company, tab, static_cast<int32_t>(GetPropOrNil(obj, &zp::rid)), obj);
        }
        PutHashSet(holders, Key(obj));
        if (auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(obj, &zp::Ref0Set)))
            ClearHashSet(set);
    }
    for (Snapper* obj : shown) {
        if (!IsFullyAlive(obj)) continue;
        auto* target = static_cast<Snapper*>(GetObjPropOrNil(obj, &zp::ref));
        if (!target) continue;
        // The target is not among the collected holders, or was taken out below as already used,
        // so this object cannot keep its reference.
        if (!IsInHashSet(holders, Key(target))) {
            RemoveProp(obj, &zp::ref);
            PutInDeadpool(obj, 1);
        } else if (auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(target, &zp::Ref0Set))) {
            PutHashSet(set, Key(obj));
        } else if (HasProp(target, &zp::OneOneRef)) {
            PutObjProp(target, &zp::ref0, obj);
            // Such a holder serves one object. Taken out of the collection, it is spared the check
            // for empty sets below, and a second object referring to it is put away by the branch
            // above.
            RemoveHashSet(holders, Key(target));
        }
    }
    ForEachMember(holders, [](intptr_t key) {
        Snapper* holder = Obj(key);
        auto* set = reinterpret_cast<HashSet*>(GetPropOrNil(holder, &zp::Ref0Set));
        if (IsFullyAlive(holder) && (!set || set->count == 0)) PutInDeadpool(holder, 1);
    });
    DeleteHash(holders);
}

void PostApply(const IntHash* map, Snapper* selectObj, double zoom, PointValue origin,
               UndoRecord* opposite, int32_t direction)
{
    std::vector<Snapper*> shown = ShownObjects();
    // The repair comes before selection and redraw, so that these already see which objects are
    // going.
    if (!shown.empty()) RepairReferences(shown);
    if (selectObj && IsFullyAlive(selectObj) && IsInView(selectObj)) {
        if (ModelHooks().setSelectObj)
            ModelHooks().setSelectObj(selectObj, NearestActiveSnap(selectObj));
        if (gWindow.setTarget) gWindow.setTarget(selectObj);
    }
    View* view = DrawingView();
    // NewUndoRecord sets the zoom to -1, so a step in which no view was recorded leaves the view
    // alone.
    if (zoom > 0 && view) {
        RecordView(opposite, view);
        SetViewZoom(view, zoom);
        PanView(view, origin, 1);
        if (gWindow.viewRestored) gWindow.viewRestored(view);
    }
    if (map) {
        std::vector<Snapper*> rebuilt;
        // Copied out of the map first, so that the calls made for each object do not run inside
        // the walk over its chains.
        ForEachEntry(map, [&](IntHashEntry* e) { rebuilt.push_back(Obj(e->value)); });
        for (Snapper* obj : rebuilt) {
            if (!IsFullyAlive(obj)) continue;
            EraseSnapper(obj);
            CallVoidSlot(obj, kObjSlotReshape);
            TouchHolder(obj);
            obj->boundBox.width = -1.0f;
            PutInGrid(obj);
        }
        // A loop of its own, started when all rebuilt objects are reshaped and back in the grid,
        // so that joining attach lines does not meet a neighbour which still waits for its
        // reshape.
        for (Snapper* obj : rebuilt) {
            if (!IsFullyAlive(obj)) continue;
            CallVoidSlot(obj, kSlotJoinAttachLines);
            RedrawSnapper(obj, 0);
            if (ModelHooks().invalidate3DObj) ModelHooks().invalidate3DObj(obj);
            // To the opposite step the rebuilt object is an inserted one: applying that step takes
            // it away and brings the former object back from its deleted table.
            RecordInsert(opposite, obj);
        }
    }
    (void)direction;
    // Asked for anew, since the repair and the hooks called above may have changed what is shown.
    shown = ShownObjects();
    for (Snapper* obj : shown) {
        if (!IsFullyAlive(obj)) continue;
        if (!IsEdge(obj)) {
            // Edges are made afresh for each object: the old ones were laid out for the state
            // before this step.
            if (gWindow.removeEdges) gWindow.removeEdges(obj);
            if (gWindow.insertObjEdges) gWindow.insertObjEdges(obj);
        } else if (CountConnectsIf(obj, [](const Snapper* o) {
                       return IsFullyAlive(o) && !IsEdge(o) ? 1 : 0;
                   }) <= 1) {
            // Stricter than CleanDeadRefsWith, which lets an edge with one living partner stay. By
            // now all the objects of the step are back, so a second partner is no longer to be
            // expected.
            PutInDeadpool(obj, 1);
        }
    }
    for (Snapper* obj : shown)
        if (IsFullyAlive(obj)) CallVoidSlot(obj, kSlotUpdateStateChange);
}

}  // namespace

// ---- Records ----

UndoRecord* NewUndoRecord()
{
    // The zeroed block leaves selectObj, chained and places empty; RecordPlace creates the places
    // table when it is first needed. As the block comes from calloc, DestroyUndoRecord must give
    // it back with std::free.
    auto* r = static_cast<UndoRecord*>(std::calloc(1, sizeof(UndoRecord)));
    r->moved = NewHash(8);
    r->modelSnapshots = NewHash(8);
    r->inserted = NewHash(4);
    r->changed = NewHash(8);
    r->deleted = NewHash(8);
    // Stands for no recorded view; PostApply acts on a zoom above zero.
    r->zoom = -1.0;
    r->custom = NewHash(8);
    return r;
}

void DestroyUndoRecord(UndoRecord* r)
{
    // The record owns its positions, snapshots, model states and custom entries, and these go with
    // it. The drawing objects it names are not touched. Null is accepted, so the open step can be
    // passed without a test.
    if (!r) return;
    ForEachEntry(r->moved,
                 [](IntHashEntry* e) { delete reinterpret_cast<UndoPosition*>(e->value); });
    ForEachEntry(r->modelSnapshots, [](IntHashEntry* e) {
        if (gModelFree) gModelFree(reinterpret_cast<void*>(e->value));
    });
    ForEachEntry(r->custom, [](IntHashEntry* e) {
        auto* entry = reinterpret_cast<UndoCustomEntry*>(e->value);
        if (entry->handler && entry->handler->free) entry->handler->free(entry->data);
        delete entry;
    });
    ForEachEntry(r->changed,
                 [](IntHashEntry* e) { FreeSnapshot(reinterpret_cast<UndoSnapshot*>(e->value)); });
    ForEachEntry(r->deleted,
                 [](IntHashEntry* e) { FreeSnapshot(reinterpret_cast<UndoSnapshot*>(e->value)); });
    for (HashTable* t :
         {r->moved, r->modelSnapshots, r->inserted, r->changed, r->deleted, r->custom, r->places})
        if (t) DeleteHash(t);
    std::free(r);
}

void RememberSelection(UndoRecord* record)
{
    // The first selection found is kept for the whole step. While nothing is selected the field
    // stays null, and the next recording call tries again.
    if (record->selectObj || !gWindow.getSelectObj) return;
    record->selectObj = gWindow.getSelectObj();
    if (record->selectObj) MarkHeldByUndo(record->selectObj);
}

void RecordMove(UndoRecord* record, Snapper* obj)
{
    // The first position in a step counts: for an object moved from 0 to 5 and then to 9, undo has
    // to return to 0.
    if (IsHashKey(record->moved, Key(obj))) return;
    PutHash(record->moved, Key(obj), Key(new UndoPosition {obj->p, obj->rot}));
    MarkHeldByUndo(obj);
}

void RecordDelete(UndoRecord* record, Snapper* obj)
{
    // A changed object already has a snapshot of its earlier state, from which it is rebuilt, and
    // one inserted by the same step did not exist before it. Neither needs a snapshot for the
    // deletion.
    if (IsHashKey(record->changed, Key(obj)) || IsInHashSet(record->inserted, Key(obj))) return;
    if (!IsAlive(obj) || !obj->klass || IsHashKey(record->deleted, Key(obj))) return;
    UndoSnapshot* s = TakeSnapshot(obj);
    // ApplyUndoRecord sorts by this age to bring deleted objects back in the drawing order.
    s->age = GetViewAge(GetObjView(obj), obj);
    // Not there, as asked above: a delete of thousands walks each chain once, not twice.
    PutNewHash(record->deleted, Key(obj), Key(s));
}

void RecordInsert(UndoRecord* record, Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    // What the step inserts needs no picture of itself from before: undoing takes it away.
    if (auto* s = reinterpret_cast<UndoSnapshot*>(GetHash(record->changed, Key(obj)))) {
        // The object leaves the changed table here, so the shortcut in UndoChangeObj must not go
        // on taking it for recorded.
        if (record == gOpen) ForgetRecent();
        RemoveHash(record->changed, Key(obj));
        FreeSnapshot(s);
    }
    PutHashSet(record->inserted, Key(obj));
    MarkHeldByUndo(obj);
}

void RecordView(UndoRecord* record, View* view)
{
    if (!view) return;
    // Unlike RecordMove, a repeated call overwrites: the last view given in a step is the one
    // kept.
    record->zoom = view->zoom;
    record->originX = view->originX;
    record->originY = view->originY;
}

void RecordModel(UndoRecord* record, intptr_t key)
{
    if (!record->modelSnapshots || IsHashKey(record->modelSnapshots, key)) return;
    // Without a snapshot hook a null state is stored. The key then still counts as recorded.
    PutHash(record->modelSnapshots, key, Key(gModelSnapshot ? gModelSnapshot(key) : nullptr));
}

void RecordCustom(UndoRecord* record, const UndoCustomHandler* handler, intptr_t key)
{
    if (!handler || !handler->snapshot || IsHashKey(record->custom, key)) return;
    PutHash(record->custom, key, Key(new UndoCustomEntry {handler, handler->snapshot(key)}));
}

// Recompute starts from an empty set and relies on this function, so a new field that names
// objects has to be added here. Custom data is known to its handler alone, which marks the
// addresses through its mark function.
void MarkRecordHeld(const UndoRecord* r)
{
    ForEachEntry(r->moved, [](IntHashEntry* e) { MarkHeldByUndo(Obj(e->key)); });
    ForEachMember(r->inserted, [](intptr_t k) { MarkHeldByUndo(Obj(k)); });
    if (r->selectObj) MarkHeldByUndo(r->selectObj);
    ForEachEntry(r->changed, [](IntHashEntry* e) {
        MarkSnapshotHeld(reinterpret_cast<UndoSnapshot*>(e->value));
    });
    ForEachEntry(r->deleted, [](IntHashEntry* e) {
        MarkSnapshotHeld(reinterpret_cast<UndoSnapshot*>(e->value));
    });
    ForEachEntry(r->custom, [](IntHashEntry* e) {
        auto* entry = reinterpret_cast<UndoCustomEntry*>(e->value);
        if (entry->handler && entry->handler->mark) entry->handler->mark(entry->data);
    });
    ForEachEntry(r->places, [](IntHashEntry* e) {
        MarkHeldByUndo(Obj(e->key));
        MarkHeldByUndo(Obj(e->value));
    });
}

void SetUndoWindowHooks(const UndoWindowHooks& hooks) { gWindow = hooks; }
const UndoWindowHooks& UndoWindowSlots() { return gWindow; }

// ---- Recording ----

int32_t BeginUndoStep()
{
    // Returns 1 to the caller that opened the step and 0 when one was open already. In the second
    // case the finished flag stays as it is.
    if (gOpen) return 0;
    ForgetRecent();
    gOpen = NewUndoRecord();
    gFinished = 0;
    RememberSelection(gOpen);
    return 1;
}

void UndoTouch()
{
    BeginUndoStep();
    // BeginUndoStep does this when it opens a step; the repeat serves a step opened while nothing
    // was selected.
    RememberSelection(gOpen);
}

void UndoMoveObj(Snapper* obj)
{
    BeginUndoStep();
    RecordMove(gOpen, obj);
    RememberSelection(gOpen);
}

namespace {

// Takes over the sequence and deletes it. The members are copied out first, and each is checked
// right before its call, since fn may have affected those that follow. The bounds are inclusive,
// so a last below first gives no members.
template <class Fn> void ForMembers(pseq* members, Fn fn)
{
    if (!members) return;
    std::vector<Snapper*> list;
    for (int i = members->first; i <= members->last; ++i)
        list.push_back(static_cast<Snapper*>(GetPSeq(members, i)));
    DeleteSeq(members);
    for (Snapper* m : list)
        if (IsFullyAlive(m)) fn(m);
}

}  // namespace

void UndoMoveGroup(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    ForMembers(GetGroupSet(obj, 1, 0), UndoMoveObj);
}

void UndoMoveConnected(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    ForMembers(GetConnectedSet(obj, 1, 0, 1, 0), UndoMoveObj);
}

void UndoChangeObj(Snapper* obj)
{
    BeginUndoStep();
    // A batch records the same few objects again and again beside thousands of others (a room
    // for each of its members): those just recorded are known without looking them up.
    if (obj && (obj == gRecent[0] || obj == gRecent[1])) {
        RememberSelection(gOpen);
        return;
    }
    // Recorded already is the common answer in a batch, and it alone decides.
    bool recorded = IsHashKey(gOpen->changed, Key(obj)) != 0;
    // A deletion has its own snapshot and an insertion needs none, so in both cases nothing is
    // taken and the object does not enter the recent pair.
    if (!recorded && !IsHashKey(gOpen->deleted, Key(obj)) &&
        !IsInHashSet(gOpen->inserted, Key(obj)) && IsAlive(obj) && obj->klass) {
        PutHash(gOpen->changed, Key(obj), Key(TakeSnapshot(obj)));
        recorded = true;
    }
    if (recorded) {
        // The two slots are filled in turn: after A, B and C they hold C and B, and A is looked up
        // in the table again.
        gRecent[gRecentNext] = obj;
        gRecentNext ^= 1;
    }
    RememberSelection(gOpen);
}

void UndoChangeGroup(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    ForMembers(GetGroupSet(obj, 1, 0), UndoChangeObj);
}

void UndoDeleteObj(Snapper* obj)
{
    BeginUndoStep();
    RecordDelete(gOpen, obj);
    RememberSelection(gOpen);
}

void UndoDeleteGroup(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    ForMembers(GetGroupSet(obj, 1, 0), UndoDeleteObj);
}

void UndoInsertObj(Snapper* obj)
{
    BeginUndoStep();
    RecordInsert(gOpen, obj);
    RememberSelection(gOpen);
}

void UndoInsertGroup(Snapper* obj)
{
    if (!IsFullyAlive(obj)) return;
    ForMembers(GetGroupSet(obj, 1, 0), UndoInsertObj);
}

void UndoForgetInsert(Snapper* obj)
{
    if (gOpen) RemoveHashSet(gOpen->inserted, Key(obj));
}

void UndoView(View* view)
{
    BeginUndoStep();
    RecordView(gOpen, view);
    RememberSelection(gOpen);
}

void UndoModelState(intptr_t key)
{
    BeginUndoStep();
    RecordModel(gOpen, key);
    RememberSelection(gOpen);
}

void UndoCustom(const UndoCustomHandler* handler, intptr_t key)
{
    BeginUndoStep();
    RecordCustom(gOpen, handler, key);
    RememberSelection(gOpen);
}

// ---- Step control ----

void EndUndoStep()
{
    // The step is just marked here. It stays open for further recording until CommitUndoStep takes
    // it.
    if (gEndBlock <= 0 && gOpen) gFinished = 1;
}

int32_t BlockEndUndoStep() { return ++gEndBlock; }

int32_t UnblockEndUndoStep()
{
    if (gEndBlock > 0) gEndBlock--;
    return gEndBlock;
}

void PostponeUndoCommit() { gPostpone++; }

void ResumeUndoCommit()
{
    // The counter is set back to zero after one resume too many; left at -1, it would make the
    // next postpone ineffective.
    if (--gPostpone < 0) {
        gPostpone = 0;
        ZR_ERROR("ASSERT", "ResumeUndoCommit called more often than PostponeUndoCommit");
    }
}

void BeginUndoChain() { gChain++; }
void EndUndoChain()
{
    if (gChain > 0) gChain--;
}

void CommitUndoStep()
{
    if (gOpen && gFinished && gPostpone <= 0) {
        // Has to be set before the step is handed over, as the chain counter may have changed by
        // the time the step is undone.
        if (gChain > 0) gOpen->chained = 1;
        UndoRecord* step = gOpen;
        gOpen = nullptr;
        ForgetRecent();
        gFinished = 0;
        AppendUndo(gList, step);
        // A new change makes the undone steps meaningless: redoing them would work on a
        // drawing they were not taken from.
        if (!gUndoing) ClearRedoHistory();
        MarkMenus();
    }
    // Runs even if no undo step was committed, so a finished redo step does not depend on there
    // being one.
    CommitRedoStep();
}

void DiscardUndoStep()
{
    gDiscarding = 1;
    DestroyUndoRecord(gOpen);
    gOpen = nullptr;
    ForgetRecent();
    gFinished = 0;
    gDiscarding = 0;
    // The held set may still contain addresses that just this step named. The next question
    // rebuilds it.
    MarkHeldDirty();
}

int32_t IsDiscardingUndoStep() { return gDiscarding; }

void AppendUndo(std::vector<UndoRecord*>* list, UndoRecord* record)
{
    if (!record || !list) {
        ZR_ERROR("ASSERT", "AppendUndo got nil");
        return;
    }
    if (static_cast<int32_t>(list->size()) > kMaxUndoSteps) {
        DestroyUndoRecord(list->front());
        list->erase(list->begin());
        // A chained step is undone together with the one before it, which has just gone, so it
        // must go as well. From A, B chained, C the list is cut down to C.
        while (!list->empty() && list->front()->chained) {
            DestroyUndoRecord(list->front());
            list->erase(list->begin());
        }
        MarkHeldDirty();
    }
    list->push_back(record);
}

namespace {
bool HoldsInHand();
}  // namespace

// The open step of a paste whose piece is still at the pointer counts: Undo closes it first and
// takes it back, also when it is the drawing's first change.
int32_t HasUndo() { return (gList && !gList->empty()) || HoldsInHand() ? 1 : 0; }
int32_t IsUndoing() { return gUndoing; }
void SetUndoing(int32_t flag) { gUndoing = flag; }

void ForgetRedo()
{
    if (!gUndoing) ClearRedoHistory();
}

int32_t IsUndoSnapshotting() { return gSnapshotting > 0 ? 1 : 0; }
int32_t IsUndoRestoring() { return gRestoring > 0 ? 1 : 0; }

void PutUndoModelHooks(UndoModelSnapshotFn snapshot, UndoModelFreeFn free,
                       UndoModelRestoreFn restore)
{
    gModelSnapshot = snapshot;
    gModelFree = free;
    gModelRestore = restore;
}

const std::vector<UndoRecord*>& GetUndoList()
{
    // Gives callers a valid reference to an empty list when the undo list does not exist.
    static const std::vector<UndoRecord*> none;
    return gList ? *gList : none;
}

UndoRecord* GetOpenUndoStep() { return gOpen; }

std::vector<Snapper*> GetOpenStepInserted()
{
    std::vector<Snapper*> out;
    if (gOpen)
        ForEachMember(gOpen->inserted, [&](intptr_t k) {
            if (IsFullyAlive(Obj(k))) out.push_back(Obj(k));
        });
    return out;
}

int32_t IsDeletedInOpenStep(const Snapper* obj)
{
    return gOpen && obj && IsHashKey(gOpen->deleted, Key(obj)) ? 1 : 0;
}

// ---- Applying ----

IntHash* ApplyUndoRecord(UndoRecord* record, int32_t direction)
{
    // The map returned belongs to the caller, who uses it to remap the other steps and then
    // deletes it. It is null if the step holds neither changed nor deleted objects. The record
    // itself is altered on the way by the remapping and has to be destroyed afterwards.
    UndoRecord* opposite = OpenOpposite(direction);
    auto recordDeleted = [&](Snapper* obj) {
        if (direction == kUndoDirection)
            RedoDeleteObj(obj);
        else
            RecordDelete(opposite, obj);
    };
    // Mirrors the undo order below, where positions and custom data wait until the objects they
    // name are rebuilt, and the model states come last.
    if (direction == kRedoDirection) {
        RestorePositions(record, opposite);
        RestoreModels(record, opposite, direction);
        RestoreCustom(record, opposite, direction);
    }
    IntHash* map = nullptr;
    if (record->changed->count) {
        map = NewHash(record->changed->count);
        // Changed objects take three passes. First all replacements are built, then the old
        // objects are recorded in the opposite step, and just then are they deleted. Deleting one
        // cuts its connections, so a snapshot of it has to be taken before that.
        for (auto [key, value] : Pairs(record->changed))
            if (Snapper* obj = Rebuild(reinterpret_cast<UndoSnapshot*>(value))) {
                PutHash(map, key, Key(obj));
                // In the old one's place: the drawing order (what lies on top, the saved file)
                // is the one it had; the opposite step brings the old one back there.
                if (IsFullyAlive(Obj(key))) {
                    TakeViewPlaceOf(obj, Obj(key));
                    RecordPlace(opposite, Obj(key), obj);
                }
            }
        for (auto [key, value] : Pairs(record->changed))
            if (IsFullyAlive(Obj(key))) recordDeleted(Obj(key));
        for (auto [key, value] : Pairs(record->changed)) DeleteReplaced(Obj(key));
        RemapShown(map);
    }
    if (map) {
        // The rest of the step still names the replaced objects. It is remapped before the deleted
        // ones are rebuilt, so that their connections and properties lead to the replacements. The
        // changed table is done with and stays as it is.
        RemapSnapshots(&record->deleted, map);
        RemapSet(&record->inserted, map);
        RemapPlaces(record, map);
        RemapSelect(record, map);
    }
    std::vector<Snapper*> restored;
    if (record->deleted->count) {
        if (!map) map = NewHash(record->deleted->count);
        // Oldest first, each shown one on top of the one before: the drawing order comes back.
        auto deleted = Pairs(record->deleted);
        std::stable_sort(deleted.begin(), deleted.end(), [](const auto& x, const auto& y) {
            return reinterpret_cast<UndoSnapshot*>(x.second)->age <
                   reinterpret_cast<UndoSnapshot*>(y.second)->age;
        });
        for (auto [key, value] : deleted)
            if (Snapper* obj = Rebuild(reinterpret_cast<UndoSnapshot*>(value))) {
                // Joins the entries of the changed objects, so one map covers all replacements of
                // this step.
                PutHash(map, key, Key(obj));
                restored.push_back(obj);
                // Back where the object made for it stood, which this step takes away.
                auto* stood = record->places ? Obj(GetHash(record->places, key)) : nullptr;
                if (stood && IsFullyAlive(stood)) {
                    TakeViewPlaceOf(obj, stood);
                    RecordPlace(opposite, stood, obj);
                }
            }
        // Two deleted neighbours A and B come back as A2 and B2, but A2 still names B. This is
        // settled here, when all replacements exist and the map is complete.
        RemapShown(map);
    }
    if (map) {
        // In the redo direction positions and custom data were applied at the top, so they need no
        // remapping any more.
        if (direction == kUndoDirection) {
            RemapKeys(&record->moved, map);
            RemapCustom(record, map);
        }
        // The selected object may be one of the deleted ones, which were not yet in the map at the
        // first remapping.
        RemapSelect(record, map);
    }
    if (direction == kUndoDirection) {
        RestorePositions(record, opposite);
        RestoreCustom(record, opposite, direction);
    }
    const std::vector<Snapper*> inserted = InDrawingOrder(record->inserted);
    for (Snapper* obj : inserted) {
        if (!IsFullyAlive(obj)) continue;
        recordDeleted(obj);
        // The opposite step now holds obj as deleted and will bring it back; listed as inserted
        // too, it would be taken away again.
        RemoveHashSet(opposite->inserted, Key(obj));
    }
    // Needs the living object to compute its box, so it runs for all of them before the first is
    // deleted.
    for (Snapper* obj : inserted) ClearCoveredArea(obj);
    for (Snapper* obj : inserted) DeleteReplaced(obj);
    // Comes after the inserted objects are gone, so that no restored object is tied to one of
    // those.
    TieRestoredConnects(restored);
    if (direction == kUndoDirection) RestoreModels(record, opposite, direction);
    RunFlushUpdates();
    PostApply(map, record->selectObj, record->zoom, MakePoint(record->originX, record->originY),
              opposite, direction);
    // Marks the opposite step finished; the list loops commit it, because they know whether it has
    // to be chained.
    if (direction == kUndoDirection)
        EndRedoStep();
    else
        EndUndoStep();
    return map;
}

void RemapRecord(UndoRecord* record, const IntHash* map)
{
    // A later step may have replaced an object that an earlier one also names. If step 3 changed A
    // and step 1 moved it, undoing step 3 makes A2, and step 1 must name A2 before its turn comes.
    // The open step is covered too, as its recent pair would hold old addresses.
    if (record == gOpen) ForgetRecent();
    RemapSnapshots(&record->changed, map);
    RemapSnapshots(&record->deleted, map);
    RemapKeys(&record->moved, map);
    RemapSet(&record->inserted, map);
    RemapSelect(record, map);
    RemapCustom(record, map);
    RemapPlaces(record, map);
}

void RemapLiveRefs(Snapper* obj, const IntHash* map)
{
    // A copy, because the loop writes back into the same table.
    std::vector<std::pair<intptr_t, intptr_t>> props = Pairs(obj->props);
    for (auto [key, value] : props) {
        EnumSym symbol = reinterpret_cast<EnumSym>(key);
        PropType type = FindPropType(symbol);
        if (type == PROP_SNAPPER && value) {
            intptr_t to = Mapped(map, value);
            // Old and new address are both marked: other steps may name the old one until they are
            // remapped.
            MarkHeldByUndo(Obj(value));
            MarkHeldByUndo(Obj(to));
            if (to != value) {
                PutHash(obj->props, key, to);
                TouchHolder(obj);
            }
        } else if (type == PROP_SNAPPERSET && value) {
            auto* old = reinterpret_cast<HashSet*>(value);
            // The set is built again, since its members are hashed by address. The bucket count is
            // kept, as it is saved with the drawing.
            HashSet* fresh = NewHash(HashBucketCount(old));
            ForEachMember(old, [&](intptr_t m) {
                intptr_t to = Mapped(map, m);
                MarkHeldByUndo(Obj(m));
                MarkHeldByUndo(Obj(to));
                PutHashSet(fresh, to);
            });
            DeleteHash(old);
            PutHash(obj->props, key, Key(fresh));
            TouchHolder(obj);
        } else if (type == PROP_STRUCTPTR && value) {
            // The layout of a struct is known to its own property class, so the remapping is left
            // to that class's method.
            CallPropRemapMethod(obj, const_cast<IntHash*>(map), symbol, value);
        }
    }
    for (Connect* c = FirstConnect(obj); c; c = c->next) {
        intptr_t to = Mapped(map, Key(c->other));
        // The partner is exchanged inside the connection, which keeps its angle, flags and place
        // in the list.
        if (to != Key(c->other)) {
            MarkHeldByUndo(c->other);
            c->other = Obj(to);
            MarkHeldByUndo(c->other);
        }
    }
}

void CleanDeadRefs(Snapper* obj)
{
    ConnectIndex index;
    CleanDeadRefsWith(obj, index);
}

namespace {

// Applies the newest steps of the undo list until a step ends the chain.
void ApplyUndoList()
{
    bool first = true;
    while (gList && !gList->empty()) {
        // Opens the redo step and saves the selection before the first step alters anything.
        if (first) RedoTouch();
        UndoRecord* step = gList->back();
        IntHash* map = ApplyUndoRecord(step, kUndoDirection);
        int32_t chained = step->chained;
        // Recording functions called while the step was applied may have opened an undo step. It
        // is thrown away, since the redo step already describes the way back.
        DiscardUndoStep();
        // The marks swap ends. If the list holds A and B chained, B is undone first and gives a
        // plain redo step, then A gives a chained one. Redo starts at the end with A, finds it
        // chained and goes on to B.
        CommitRedoForPass(first ? 0 : 1);
        if (map) {
            for (UndoRecord* r : *gList)
                if (r != step) RemapRecord(r, map);
            // The redo step just committed is in this list as well and may name objects that were
            // replaced.
            for (UndoRecord* r : GetRedoList()) RemapRecord(r, map);
            DeleteHash(map);
        }
        gList->pop_back();
        DestroyUndoRecord(step);
        MarkHeldDirty();
        first = false;
        if (!chained) break;
    }
}

bool HoldsChanges(const UndoRecord* r)
{
    // A step with nothing but a selection or a view does not count as a change worth closing for
    // Undo.
    return r->moved->count || r->inserted->count || r->changed->count || r->deleted->count ||
           (r->custom && r->custom->count) || (r->modelSnapshots && r->modelSnapshots->count);
}

bool OpenStepCloses()
{
    // Keeps to the same blocks as the normal way: while ending is blocked or commits are
    // postponed, the step stays open. An empty one is left alone too.
    return gOpen && gEndBlock <= 0 && gPostpone <= 0 && !gUndoing && HoldsChanges(gOpen);
}

// The object at the pointer, when the open step inserted it.
Snapper* HeldInOpenStep()
{
    CanvasWindow* w = GetCurWindow();
    Snapper* held = w ? GetCursorObj(w) : nullptr;
    return held && gOpen && IsInHashSet(gOpen->inserted, Key(held)) ? held : nullptr;
}

bool HoldsInHand() { return OpenStepCloses() && HeldInOpenStep(); }

// A step still open holds the user's last change (a paste whose piece waits at the pointer to
// be hung): closed first, it is the one Undo takes back. Left open, it would go with what the
// undo records, and the step before would be undone in its place.
void CloseOpenStep()
{
    if (!OpenStepCloses()) return;
    if (CanvasWindow* w = GetCurWindow()) {
        Snapper* held = GetCursorObj(w);
        if (held && IsInHashSet(gOpen->inserted, Key(held))) {
            // The piece is let go before the commit, so that the cursor does not hold an object
            // which the undo is about to take away.
            if (IsAnimating(held)) EndAnimation(held);
            ReleaseCursorObj(w);
        }
    }
    // Set directly, because OpenStepCloses has already made sure that ending is not blocked.
    gFinished = 1;
    CommitUndoStep();
}

}  // namespace

void Undo()
{
    ZrPushCursor(ZR_CURSOR_WAIT);
    // Must come before gUndoing is set. With the flag on, OpenStepCloses would refuse, and the
    // commit would not clear the redo steps that the new change has made void.
    CloseOpenStep();
    gUndoing = 1;
    ApplyUndoList();
    gUndoing = 0;
    // The clipboard keeps what the user copied: an undone paste can be pasted again. A copy that
    // names reference objects undo took away is told by the paste's own report.
    MarkMenus();
    RunFlushUpdates();
    if (gWindow.invalidatePrice) gWindow.invalidatePrice();
    ZrPopCursor();
}

void ClearUndoHistory()
{
    if (gOpen) {
        gFinished = 1;
        // Postponing is lifted for this one commit, which would otherwise leave the step open. The
        // old count returns afterwards, so the outstanding resume calls still match.
        int32_t postpone = gPostpone;
        gPostpone = 0;
        CommitUndoStep();
        gPostpone = postpone;
    }
    gFinished = 0;
    if (gList) {
        for (UndoRecord* r : *gList) DestroyUndoRecord(r);
        gList->clear();
    }
    MarkHeldDirty();
    MarkMenus();
    ClearRedoHistory();
    ReleaseHeldAddresses();
}

namespace {

int32_t IsUndoingHook() { return gUndoing; }
int32_t IsHeldHook(const void* address) { return IsHeldByUndo(address); }

}  // namespace

// What undo does to the drawing window around it: the current window's selection, target,
// cursor object and marks, its edge objects, the price and the info controls.
namespace {

void SetCurrentTarget(Snapper* obj)
{
    if (CanvasWindow* w = GetCurWindow()) SetTargetObj(w, obj);
}

void ReleaseWindowForRedo()
{
    // Lets go of what the window holds of objects that redo may replace at new addresses. The
    // status text is cleared even if there is no current window.
    PutStatusText(nullptr);
    CanvasWindow* w = GetCurWindow();
    if (!w) return;
    ClearSelectObj(w);
    ReleaseCursorObj(w);
    SetTargetObj(w, nullptr);
    UnmarkAll(w);
}

}  // namespace

void InitUndo()
{
    UndoWindowHooks window {};
    window.getSelectObj = GetSelectObj;
    window.markMenusDirty = MarkInfoControlDirty;
    window.invalidatePrice = InvalidatePrice;
    window.removeEdges = RemoveEdges;
    window.insertObjEdges = InsertObjEdges;
    window.setClearingWindow = SetClearingWindow;
    window.releaseForRedo = ReleaseWindowForRedo;
    window.setTarget = SetCurrentTarget;
    SetUndoWindowHooks(window);
    SetRedoClearer(ClearRedoHistory);
    UpdateStepHooks update {};
    update.commitUndoStep = CommitUndoStep;
    SetUpdateStepHooks(update);
    // An existing list is kept, so a second call sets the hooks again without losing steps.
    if (!gList) gList = new std::vector<UndoRecord*>;
    gList->reserve(8);
    InitRedo();
    InitHeldAddresses();
    ObjectModelHooks hooks {};
    hooks.isUndoInUse = IsHeldHook;
    hooks.isUndoing = IsUndoingHook;
    SetObjectModelHooks(hooks);
}

void FreeUndo()
{
    // The steps go while the model hooks are still set, since DestroyUndoRecord frees model states
    // through gModelFree. For the same reason those hooks are cleared last, after FreeRedo.
    if (gList) {
        for (UndoRecord* r : *gList) DestroyUndoRecord(r);
        delete gList;
        gList = nullptr;
    }
    DestroyUndoRecord(gOpen);
    gOpen = nullptr;
    ForgetRecent();
    gFinished = gEndBlock = gPostpone = gChain = gUndoing = 0;
    FreeRedo();
    FreeHeldAddresses();
    gWindow = {};
    PutUndoModelHooks(nullptr, nullptr, nullptr);
}
