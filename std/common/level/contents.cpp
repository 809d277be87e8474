// Level contents and building moves.
#include "std/common/level/contents.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/window/drawing.h"
#include "kernel/common/prop.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/autoinsert/autoinsert.h"
#include "kernel/core/connect.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/grid.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/level/level.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/ui/canvas.h"
#include "kernel/core/ui/curdrawing.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "std/common/classkit.h"
#include "std/common/level/level.h"
#include "std/common/level/leveltext.h"
#include "std/common/stdsyms.h"

namespace {

// Carries objects along with the levels they stand on and shows one storey through the next. A
// drag fills gCaptured when it begins and empties it when it ends, moving the stored sets by the
// whole distance at once. A stretch stores one set per other level and puts its handle in
// gStretch, which makes the plain drag functions return early; LevelMoveNeighbors then uses the
// sets level by level and clears both. Key nudges work without this shared state, on a local set.
// The outline functions only read the storey below and draw or return copies of its graphs.
constexpr double kTolerance = 1e-10;
constexpr double kPickHalf = 25;  // pixels: the 50 by 50 box of feature snapping

// The objects captured for each level, from the start of a drag or stretch to its end.
std::unordered_map<Snapper*, HashSet*> gCaptured;
// The handle of the stretch under way, or null.
void* gStretch = nullptr;
// Owned here: the graph LevelFeatureSnapShape returned last. The next call deletes it, so a
// caller's pointer lasts no longer than that.
Graph* gOutline = nullptr;

SnapperClass* Parent() { return GetObjCursorClass(); }

// The cast takes the caller's word for the slot's signature; nothing checks it. The slot can be
// empty, so the callers here test the result first.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// Copies the keys into a vector, so a loop over the result doesn't depend on the set staying
// unchanged. A null set gives an empty vector, and the order is that of the buckets, not of the
// drawing.
std::vector<Snapper*> Members(HashSet* set)
{
    std::vector<Snapper*> out;
    if (!set) return out;
    // The mask is the last bucket's index, hence the <=: with a mask of 7 there are eight buckets,
    // 0 to 7.
    for (int b = 0; b <= set->mask; ++b)
        for (auto* link = static_cast<HashLink*>(set->buckets[b]); link; link = link->next)
            out.push_back(reinterpret_cast<Snapper*>(link->key));
    return out;
}

// The map owns its sets, so they are deleted before the entries that point to them go.
void ForgetCaptured()
{
    for (auto& entry : gCaptured) DeleteHash(entry.second);
    gCaptured.clear();
}

// Takes ownership of the set. A second capture for the same level frees the first set instead of
// leaking it.
void Capture(Snapper* level, HashSet* set)
{
    auto found = gCaptured.find(level);
    if (found != gCaptured.end()) DeleteHash(found->second);
    gCaptured[level] = set;
}

// Each axis is tested by itself: (0, 1e-11) counts as no shift, (0, 1e-9) as one.
bool IsZero(double dx, double dy)
{
    return std::fabs(dx) < kTolerance && std::fabs(dy) < kTolerance;
}

// The object leaves screen and grid while it still has its old position and returns to both with
// the new one. Setting the position first would leave the old image and grid entry behind.
// Recording for undo is the caller's part.
void MoveObj(Snapper* obj, double dx, double dy)
{
    EraseSnapper(obj);
    FlushGridObj(obj);
    InvalidateBoundBox(obj);
    SetObjPos(obj, obj->p.x + dx, obj->p.y + dy);
    PutInGrid(obj);
    RedrawSnapper(obj, 0);
}

// Null when the level has no label attach, when nothing is connected there, or when the label is
// being deleted.
Snapper* LabelOf(Snapper* level)
{
    if (!FindAttach(level, &StdCommonZname::InvisibleConnect)) return nullptr;
    Snapper* label = GetAttachNameConnect(level, &StdCommonZname::InvisibleConnect);
    return label && IsFullyAlive(label) ? label : nullptr;
}

// The label keeps its offset from its level.
void MoveLabel(Snapper* level, double dx, double dy)
{
    Snapper* label = LabelOf(level);
    if (!label || IsZero(dx, dy)) return;
    UndoChangeObj(label);
    MoveObj(label, dx, dy);
    UpdateLevelText(label);
}

const char* Name(const Snapper* level)
{
    const LevelRecord* r = GetLevelRecord(level);
    return r ? r->name : nullptr;
}

// A level without a record or name belongs to no building, so two unnamed levels are not the same
// building.
bool SameBuilding(const Snapper* a, const Snapper* b)
{
    const char* x = Name(a);
    const char* y = Name(b);
    return x && y && std::strcmp(x, y) == 0;
}

// Used while connected levels are aligned. The level is filed in the grid again even for a zero
// shift; contents and label follow only a real one. Contents move only if a set was captured for
// this level, as a stretch does at its start. Undo and redraw are left to the callers.
void MoveLevelBy(Snapper* level, PointValue delta)
{
    FlushGridObj(level);
    SetObjPos(level, level->p.x + delta.x, level->p.y + delta.y);
    PutInGrid(level);
    if (IsZero(delta.x, delta.y)) return;
    auto found = gCaptured.find(level);
    if (found != gCaptured.end()) MoveLevelObjects(found->second, delta.x, delta.y);
    MoveLabel(level, delta.x, delta.y);
}

// The other storeys of the building take the level's size and its origin's shift; what stands
// on them stays, the rectangles grow or shrink around it.
std::vector<Snapper*> SyncBuildingLevels(Snapper* level, double dx, double dy)
{
    // The shift is subtracted because it comes in with the opposite sign of the origin's move:
    // with dx 0.5 a storey at x 4 goes to 3.5.
    std::vector<Snapper*> synced;
    const LevelRecord* mine = GetLevelRecord(level);
    for (Snapper* other : GetViewLevels()) {
        // SameBuilding holds only if both levels have a named record, so mine is not null past
        // this line.
        if (other == level || !IsLevel(other) || !SameBuilding(other, level)) continue;
        UndoChangeObj(other);
        // The storey gets a record of its own first; otherwise the new size could be written into
        // a record it shares with its class.
        LevelRecord* r = OwnLevelRecord(other);
        r->width = mine->width;
        r->depth = mine->depth;
        EraseSnapper(other);
        FlushGridObj(other);
        InvalidateBoundBox(other);
        SetObjPos(other, other->p.x - dx, other->p.y - dy);
        MoveLabel(other, -dx, -dy);
        ReshapeLevel(other);
        PutInGrid(other);
        RedrawSnapper(other, 0);
        synced.push_back(other);
    }
    return synced;
}

// Names are symbols compared by address. Whatever is not up, down or left gives left, which is
// right for the four names used here.
zname* Opposite(zname* name)
{
    if (name == &zn::up) return &zn::down;
    if (name == &zn::down) return &zn::up;
    if (name == &zn::left) return &zn::right;
    return &zn::left;
}

// Levels connected at the level's handles or attaches are moved until each connection meets
// again: the building on a moved side follows, the one on a side that stayed does not.
void AlignConnectedLevels(Snapper* level, HashSet* moved)
{
    // Each name is tried twice: side 0 is the level's handle on the neighbour's attach, side 1 the
    // level's attach on the neighbour's handle. The shift is our point less theirs: if our right
    // edge is now at x 6 and the neighbour's left edge at 5, the neighbour moves by +1.
    for (zname* name : {&zn::up, &zn::down, &zn::left, &zn::right}) {
        for (int side = 0; side < 2; side++) {
            Snapper* other = nullptr;
            PointValue delta {0, 0};
            if (side == 0 && FindSnap(level, name)) {
                other = GetSnapNameConnect(level, name);
                if (!other || !IsLevel(other) || !FindAttach(other, Opposite(name))) continue;
                const PointValue at = GetSnapGlobalPos(level, name);
                const PointValue theirs = TransformAttach(other, Opposite(name));
                delta = MakePoint(at.x - theirs.x, at.y - theirs.y);
            } else if (side == 1 && FindAttach(level, name)) {
                other = GetAttachNameConnect(level, name);
                if (!other || !IsLevel(other) || !FindSnap(other, Opposite(name))) continue;
                const PointValue at = TransformAttach(level, name);
                const PointValue theirs = GetSnapGlobalPos(other, Opposite(name));
                delta = MakePoint(at.x - theirs.x, at.y - theirs.y);
            } else {
                continue;
            }
            // A level already moved stays put, so where connections form a ring the first path to
            // reach a level decides its place.
            if (IsInHashSet(moved, reinterpret_cast<intptr_t>(other))) continue;
            UndoChangeObj(other);
            MoveLevelBy(other, delta);
            ReshapeLevel(other);
            // Entered before the recursion: the neighbour is connected back to this level, and
            // without the entry the two would call each other without end.
            PutHashSet(moved, reinterpret_cast<intptr_t>(other));
            AlignConnectedLevels(other, moved);
        }
    }
}

// ---- The outline of the storey below ----

RectValue WindowBox(const View* view)
{
    // Without a view or window the box has no size.
    const CanvasWindow* w = view ? view->window : nullptr;
    return MakeRect(0, 0, w ? GetWindowWidth(w) : 0, w ? GetWindowHeight(w) : 0);
}

bool Meets(const RectValue& box, const RectValue& area)
{
    return IsRectInside(&box, &area) || IsRectOverlap(&box, &area);
}

// As the level's members are found: the origin on the floor, borders included, or a member of
// its group standing there.
bool StandsOn(Snapper* obj, const RectValue& floor)
{
    auto on = [&](const Snapper* s) {
        return s->p.x >= floor.x && s->p.x <= floor.x + floor.width && s->p.y >= floor.y &&
               s->p.y <= floor.y + floor.height;
    };
    if (on(obj)) return true;
    bool found = false;
    pseq* group = GetGroupSet(obj, 1, 0);
    // The bounds are inclusive, a missing group skips the loop, and the first member found on the
    // floor ends it.
    for (int i = group ? group->first : 0; group && i <= group->last && !found; ++i) {
        auto* m = static_cast<Snapper*>(GetPSeq(group, i));
        found = IsFullyAlive(m) && !GetPropOrNil(m, &zp::IgnoreByLevel) && on(m);
    }
    if (group) DeleteSeq(group);
    return found;
}

// Null when the outline is switched off for this level or when it lies at elevation 0, the ground.
Snapper* BelowOf(const Snapper* level, const LevelRecord* r)
{
    if (!ShowsBelowOutline(level) || std::fabs(r->elevation) < kTolerance) return nullptr;
    return FindLevelBelow(r->name, r->elevation);
}

}  // namespace

void CaptureLevelContents(Snapper* level)
{
    // A new level still being placed stands on nothing yet: what lies where it entered the
    // canvas stays there.
    if (gStretch || IsAutoInsert() || !IsDropped(level)) return;
    // The set is new and belongs to this function until Capture takes it over.
    HashSet* set = GetLevelMembersOfGroup(level);
    // What the drag moves itself (the level's whole group) is not moved a second time.
    pseq* group = GetGroupSet(level, 1, 0);
    for (int i = group ? group->first : 0; group && i <= group->last; i++)
        RemoveHashSet(set, reinterpret_cast<intptr_t>(GetPSeq(group, i)));
    if (group) DeleteSeq(group);
    Capture(level, set);
}

// Moves the sets of all captured levels, whichever level is passed. During a stretch they are
// kept, because LevelMoveNeighbors still needs them. Otherwise they are dropped even after a zero
// shift, so that a later drag can't move stale contents.
void MoveCapturedContents(Snapper*, double dx, double dy)
{
    if (gStretch) return;
    if (!IsZero(dx, dy))
        for (auto& entry : gCaptured) MoveLevelObjects(entry.second, dx, dy);
    ForgetCaptured();
}

void MoveLevelObjects(HashSet* set, double dx, double dy)
{
    for (Snapper* obj : Members(set)) {
        // Labels are left out because MoveLevelBy shifts them through MoveLabel; moving them here
        // as well would shift them twice.
        if (!IsFullyAlive(obj) || IsLevelText(obj)) continue;
        UndoChangeObj(obj);
        MoveObj(obj, dx, dy);
    }
}

void MoveLevelContents(Snapper* snapper, double dx, double dy)
{
    if (!IsLevel(snapper)) return;
    CaptureLevelContents(snapper);
    MoveCapturedContents(snapper, dx, dy);
}

void FreeLevelContents()
{
    ForgetCaptured();
    gStretch = nullptr;
    if (gOutline) DeleteGraph(gOutline);
    gOutline = nullptr;
}

void LevelBeginAnimation(Snapper* level, PointValue offset)
{
    // Members are found by position, so they are collected before the parent starts moving the
    // level.
    CaptureLevelContents(level);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue)>(kStdBeginAnimation))
        parent(level, offset);
}

void LevelEndAnimation(Snapper* level, PointValue moved, double turned)
{
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue, double)>(kStdEndAnimation))
        parent(level, moved, turned);
    // Contents get the drag's whole shift in one go, after the parent has finished with the level.
    // The turn is not applied to them.
    MoveCapturedContents(level, moved.x, moved.y);
    gStretch = nullptr;
}

void LevelBeginStretchAnimation(Snapper* level, PointValue offset, void* handle)
{
    // The stretch is one undo step with the level's old size.
    UndoChangeObj(level);
    if (auto parent = ParentSlot<void (*)(Snapper*, PointValue, void*)>(kStdBeginStretchAnimation))
        parent(level, offset, handle);
    // Each other level gets its own set, since neighbours can be shifted by different amounts. The
    // stretched level is left out: its contents stay where they are.
    if (!IsAutoInsert())
        for (Snapper* other : GetViewLevels())
            if (other != level && IsLevel(other)) Capture(other, GetLevelMembers(other));
    gStretch = handle;
}

// Does nothing: neighbours, captured sets and the stretch handle are all settled in
// LevelMoveNeighbors.
void LevelEndStretchAnimation(Snapper*, PointValue, double, void*) { }

// Finishes a change of the level's size in a fixed order: the building's other storeys take the
// size, neighbours of all these levels are aligned, then the moved levels are reshaped and the
// label follows. The delta has the opposite sign of the origin's shift, so the label gets its
// negative.
void LevelMoveNeighbors(Snapper* level, PointValue delta, double angle, EnumSym)
{
    HashSet* moved = NewHash(3);
    PutHashSet(moved, reinterpret_cast<intptr_t>(level));
    const std::vector<Snapper*> synced = SyncBuildingLevels(level, delta.x, delta.y);
    // All storeys are entered before the first alignment; otherwise a connection between them
    // could shift one a second time.
    for (Snapper* s : synced) PutHashSet(moved, reinterpret_cast<intptr_t>(s));
    AlignConnectedLevels(level, moved);
    for (Snapper* s : synced) AlignConnectedLevels(s, moved);
    for (Snapper* s : Members(moved))
        if (s != level && IsFullyAlive(s)) RefreshObj(s, [&] { ReshapeLevel(s); });
    MoveAttachConnected(level, &StdCommonZname::InvisibleConnect, MakePoint(-delta.x, -delta.y),
                        angle);
    FlushMoveNotifies();
    if (Snapper* label = LabelOf(level)) UpdateLevelText(label);
    if (View* view = GetObjView(level)) RedrawViewRect(view, GetObjBoundBox(level), 0);
    PutInGrid(level);
    DeleteHash(moved);
    // Dropped only now, because MoveLevelBy reads the sets during the alignments above.
    ForgetCaptured();
    gStretch = nullptr;
}

// Doesn't interpret the key: the parent handles it, and the change of the object's position tells
// whether it was a nudge. If x goes from 2.0 to 2.1, the contents follow by 0.1. The object may be
// a label, in which case its level's contents are meant.
void LevelKeyPressed(Snapper* obj, int32_t key, int32_t down, int32_t shift)
{
    Snapper* level = IsLevelText(obj) ? GetLevelOfText(obj) : obj;
    const PointValue before = obj->p;
    HashSet* contents =
        level && IsLevel(level) && IsDropped(level) ? GetLevelMembersOfGroup(level) : nullptr;
    // The object's own group is taken out, as in CaptureLevelContents, so that its members aren't
    // shifted twice.
    if (contents) {
        pseq* group = GetGroupSet(obj, 1, 0);
        for (int i = group ? group->first : 0; group && i <= group->last; i++)
            RemoveHashSet(contents, reinterpret_cast<intptr_t>(GetPSeq(group, i)));
        if (group) DeleteSeq(group);
    }
    // The nudge and what it carries are one undo step.
    BlockEndUndoStep();
    if (auto parent = ParentSlot<void (*)(Snapper*, int32_t, int32_t, int32_t)>(kStdKey))
        parent(obj, key, down, shift);
    // The key may have deleted the object, so it is tested before its position is read.
    if (contents && IsFullyAlive(obj) && !IsZero(obj->p.x - before.x, obj->p.y - before.y))
        MoveLevelObjects(contents, obj->p.x - before.x, obj->p.y - before.y);
    UnblockEndUndoStep();
    EndUndoStep();
    if (contents) DeleteHash(contents);
}

void LevelBeforeDraw(Snapper* level, RectValue*)
{
    const LevelRecord* r = GetLevelRecord(level);
    View* view = GetObjView(level);
    Snapper* below = r && view ? BelowOf(level, r) : nullptr;
    if (!below) return;
    const RectValue window = WindowBox(view);
    const RectValue own = GetGraphScreenBounds(view, GetObjGraph(level), level->p, level->rot);
    // If the level itself is wholly in the window, the test of each object against the window is
    // skipped.
    const bool whole = IsRectInside(&own, &window) != 0;
    HashSet* contents = GetLevelMembers(below);
    for (Snapper* obj : Members(contents)) {
        if (!IsFullyAlive(obj) || GetPropOrNil(obj, &zp::IgnoreByLevel)) continue;
        const Graph* graph = GetObjGraph(obj);
        if (!graph) continue;
        // Keeps the object's offset from its own storey: with this level at x 10, the one below at
        // 2 and the object at 3, it is drawn at 11.
        const PointValue at =
            MakePoint(level->p.x + obj->p.x - below->p.x, level->p.y + obj->p.y - below->p.y);
        if (!whole && !Meets(GetGraphScreenBounds(view, graph, at, obj->rot), window)) continue;
        // The colour is changed on a copy, so the object keeps its own when it is drawn itself.
        Graph* copy = CopyGraph(graph);
        SetGraphLineColorIndex(copy, 2);
        DrawGraphInView(view, copy, at, obj->rot, 2);
        DeleteGraph(copy);
    }
    DeleteHash(contents);
}

// The caller owns the result, which is an empty graph, not null, when there is no storey below.
// The level's outline switch is not looked at here; LevelFeatureSnapShape tests it before calling.
Graph* MakeBelowOutlineGraph(Snapper* level, const LevelRecord* record, PointValue origin,
                             RectValue pick)
{
    Graph* graph = NewGraph();
    View* view = GetObjView(level);
    Snapper* below = record && view ? FindLevelBelow(record->name, record->elevation) : nullptr;
    const LevelRecord* own = below ? GetLevelRecord(below) : nullptr;
    if (!own) return graph;
    // Only what lies under the pick box, moved onto the storey below, is asked of the grid: a
    // pointer move costs what stands near it, not the whole storey.
    const PointValue a = ScreenToModel(view, MakePoint(pick.x, pick.y));
    const PointValue b = ScreenToModel(view, MakePoint(pick.x + pick.width, pick.y + pick.height));
    // The two corners are sorted because the mapping may swap their order. With the origin at x 10
    // and the storey below at 2, a pick from 11 to 12 searches 3 to 4.
    const RectValue area = MakeRect(std::min(a.x, b.x) + below->p.x - origin.x,
                                    std::min(a.y, b.y) + below->p.y - origin.y,
                                    std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    const RectValue floor = MakeRect(below->p.x, below->p.y, own->width, own->depth);
    HashSet* contents = NewHash(8);
    GetGridObjsInRect(view, contents, area);
    for (Snapper* obj : Members(contents)) {
        // The grid returns whatever lies in the area, so levels themselves (they carry FloorLevel)
        // and objects standing elsewhere are dropped here.
        if (!IsFullyAlive(obj) || GetPropOrNil(obj, &zp::IgnoreByLevel) ||
            HasProp(obj, &zp::FloorLevel) || !StandsOn(obj, floor))
            continue;
        const Graph* shape = GetObjGraph(obj);
        if (!shape) continue;
        const PointValue offset = MakePoint(obj->p.x - below->p.x, obj->p.y - below->p.y);
        const PointValue at = MakePoint(origin.x + offset.x, origin.y + offset.y);
        if (!Meets(GetGraphScreenBounds(view, shape, at, obj->rot), pick)) continue;
        Graph* sub = AddSubGraphScaled(graph, offset.x, offset.y, obj->rot, 1, &gd::None);
        AppendGraph(sub, CopyGraph(shape));
    }
    DeleteHash(contents);
    return graph;
}

// The pick box is centred on the pointer: at pixel (200, 100) it spans 175 to 225 and 75 to 125.
// Without a storey to show, the result is an empty graph.
Graph* LevelFeatureSnapShape(Snapper* level)
{
    if (gOutline) DeleteGraph(gOutline);
    gOutline = nullptr;
    const LevelRecord* r = GetLevelRecord(level);
    View* view = GetObjView(level);
    if (r && view && BelowOf(level, r)) {
        const PointValue pointer = ModelToScreen(view, GetLastDrawingPoint());
        const RectValue pick =
            MakeRect(pointer.x - kPickHalf, pointer.y - kPickHalf, 2 * kPickHalf, 2 * kPickHalf);
        gOutline = MakeBelowOutlineGraph(level, r, level->p, pick);
    } else {
        gOutline = NewGraph();
    }
    return gOutline;
}

int32_t CanCopyLineDrawing(Snapper*) { return GetClass("StdCommonSuperDraw", "SpdBasic") ? 1 : 0; }

void CopyLineDrawingCommand()
{
    Snapper* level = GetCurrentLevel();
    const LevelRecord* mine = GetLevelRecord(level);
    auto* shapes = static_cast<SnapperClass*>(GetClass("StdCommonSuperDraw", "SpdBasic"));
    if (!mine || !shapes) return;
    // Collected once, before the first copy is made, so copies don't become sources.
    HashSet* source = GetLevelMembers(level);
    for (Snapper* target : GetViewLevels()) {
        const LevelRecord* r = GetLevelRecord(target);
        // If the current level has no name, the building test falls away and each higher level in
        // the view is a target.
        if (target == level || (mine->name && !SameBuilding(target, level))) continue;
        // Lower storeys and those at the same elevation are passed over.
        if (r->elevation - mine->elevation < kTolerance) continue;
        for (Snapper* obj : Members(source)) {
            if (!IsFullyAlive(obj) || !IsInstanceOf(shapes, obj)) continue;
            Snapper* copy = NewSnapper(ObjClass(obj), GetObjLayer(obj));
            if (!copy) continue;
            // The copy is reshaped from the copied properties before it is inserted at the same
            // offset from the target as the source has from its level.
            CopyPropsChecked(copy, obj);
            ReshapeObj(copy);
            AutoInsertAtPos(
                copy,
                MakePoint(target->p.x + obj->p.x - level->p.x, target->p.y + obj->p.y - level->p.y),
                obj->rot);
            PutProp(copy, &zcp::dropped, 1);
        }
        RefreshObj(target, [&] { ReshapeLevel(target); });
    }
    DeleteHash(source);
    SetDrawingModified(1);
}
