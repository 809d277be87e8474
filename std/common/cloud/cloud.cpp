// Revision-cloud arcs: their graphs, handles, placing and the cloud they make.
#include "std/common/cloud/cloud.h"

#include <cmath>
#include <vector>

#include "kernel/arch/win32/sysdep/widget/menu.h"
#include "kernel/basic/hash.h"
#include "kernel/basic/rs.h"
#include "kernel/basic/seq.h"
#include "kernel/class/classinit.h"
#include "kernel/class/cursor/objcursor.h"
#include "kernel/class/snapper/basic.h"
#include "kernel/class/snapper/basicsnap.h"
#include "kernel/common/prop.h"
#include "kernel/core/animate/animate.h"
#include "kernel/core/attach/attach.h"
#include "kernel/core/binload.h"
#include "kernel/core/connect.h"
#include "kernel/core/deadpool.h"
#include "kernel/core/graph/def.h"
#include "kernel/core/graph/graph.h"
#include "kernel/core/group.h"
#include "kernel/core/layer.h"
#include "kernel/core/lazy.h"
#include "kernel/core/snap/mindist.h"
#include "kernel/core/snap/snap.h"
#include "kernel/core/snap/stat.h"
#include "kernel/core/snapper/mark.h"
#include "kernel/core/symbols.h"
#include "kernel/core/undo/undo.h"
#include "kernel/core/view.h"
#include "kernel/custom/customsym.h"
#include "std/common/classkit.h"
#include "std/common/room/chainplace.h"
#include "std/common/room/polychain.h"
#include "std/common/room/room.h"
#include "std/common/stdsyms.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The chord of a quarter circle is its radius times this, so a chord divided by it gives the
// radius: the chord to (1, -1) has length 1.414 and radius 1.
constexpr double kSqrt2 = 1.4142135623730951;

// Declared ahead because gChain below takes its address.
void ReshapeArc(Snapper* arc);

// The placing of clouds, one for the program and apart from the poly rooms': a single cloud is
// drawn at a time.
ChainPlacement gChain {ChainPlacement::kIdle, nullptr, 0, &ReshapeArc};
// The number of ArcDoSnap calls now running inside one another.
int32_t gSnapDepth = 0;

SnapperClass* Parent() { return GetObjCursorClass(); }

// Fetches the parent's function for a slot this class replaces, so that the replacement can run
// the inherited step too. Neither the parent nor the slot is tested for null here;
// InitRevisionCloudClass makes no class without a parent.
template <class Fn> Fn ParentSlot(int32_t slot)
{
    return reinterpret_cast<Fn>(ClassSlots(Parent())[slot]);
}

// The arc's end in its own coordinates, where its base is (0, 0). With the object's position it
// fixes the whole shape, since the radius follows from the chord.
PointValue LinePoint(const Snapper* arc)
{
    return GetPointPropOrZero(arc, &StdCommonProp::LinePoint);
}

PointValue BaseOf(const Snapper* arc) { return arc->p; }
PointValue EndOf(const Snapper* arc) { return TransformObjPos(arc, LinePoint(arc)); }

PointValue Along(PointValue p, double angle, double d)
{
    return MakePoint(p.x + d * std::cos(angle), p.y + d * std::sin(angle));
}

void Redisplay(Snapper* obj)
{
    RefreshObj(obj, [&] { ReshapeObj(obj); });
}

rgb ColourOf(const Snapper* arc)
{
    return static_cast<rgb>(GetPropOrNil(arc, &StdCommonProp::Color));
}

// Rebuilds everything that depends on LinePoint: the visible arc, the band round it, the snaps and
// the attaches. Any change of LinePoint has to be followed by this, or the handles stay at the old
// end. It does not touch the grid or the screen, which is why the other methods go through
// Redisplay.
void ReshapeArc(Snapper* arc)
{
    const PointValue end = LinePoint(arc);
    PutObjGraphs(arc, MakeCloudArcGraph(end, ColourOf(arc)), MakeCloudBandGraph(end));
    MakeChainLineSnaps(arc->snap, end);
    MakeChainLineAttaches(arc->attach, end, false);
    InvalidateBoundBox(arc);
}

intptr_t ArcDragRelease(Snapper* arc, PointValue p) { return ChainDragRelease(gChain, arc, p); }
void ArcRelease(Snapper* arc, PointValue p) { ChainRelease(gChain, arc, p); }

void ArcEnter(Snapper* arc, PointValue p)
{
    // A new arc counts as the start of its own cloud until ArcDoSnapOnce or JoinCloud gives it
    // another start.
    PutObjProp(arc, &StdCommonProp::StartArc, arc);
    PutPointProp(arc, &StdCommonProp::LinePoint, 1, -1);
    ChainEnter(gChain, arc, p);
}

void ArcExit(Snapper* arc, PointValue p) { ChainExit(gChain, arc, p); }
void ArcDontSnap(Snapper* arc, PointValue p) { ChainDontSnap(gChain, arc, p); }

int32_t ArcDoSnapOnce(Snapper* arc, PointValue p, const SnapAngle* placement)
{
    // The placement may carry no attach; the owner is then null, which IsRevisionCloud answers
    // with 0, so the arc keeps its start.
    Snapper* owner = placement->attach ? placement->attach->obj : nullptr;
    // An arc put on another cloud's arc joins that cloud.
    if (IsRevisionCloud(owner))
        if (Snapper* start = GetCloudStartArc(owner))
            PutObjProp(arc, &StdCommonProp::StartArc, start);
    return ChainDoSnap(gChain, arc, p, placement);
}

int32_t ArcDoSnap(Snapper* arc, PointValue p, const SnapAngle* placement)
{
    // Snapping that snaps again stops five levels deep.
    if (gSnapDepth >= 5) return 0;
    // Calls entered at depths 0 to 4 run and a sixth nested one gets 0. The count must come down
    // again on every way out, so a return added between these lines would use up a level for good.
    gSnapDepth++;
    const int32_t result = ArcDoSnapOnce(arc, p, placement);
    gSnapDepth--;
    return result;
}

// The set of a cloud's arcs hangs on its start arc as a pointer stored in an integer property;
// null when the arc holds none.
HashSet* ArcSetOf(const Snapper* start)
{
    return reinterpret_cast<HashSet*>(GetPropOrNil(start, &StdCommonProp::ArcSet));
}

// A new cloud, or this arc added to the cloud of the arc it continues.
void JoinCloud(Snapper* arc)
{
    Snapper* previous = nullptr;
    Snapper* next = nullptr;
    FindNeighbourArcs(arc, &previous, &next);
    // With no neighbour the arc founds a cloud: it is its own start and the first member of a new
    // set.
    if (!previous && !next) {
        HashSet* set = NewHash(16);
        PutHashSet(set, reinterpret_cast<intptr_t>(arc));
        PutProp(arc, &StdCommonProp::ArcSet, reinterpret_cast<intptr_t>(set));
        PutObjProp(arc, &StdCommonProp::StartArc, arc);
        return;
    }
    // Only the arc before this one passes on its start. An arc that has just a next neighbour
    // keeps the StartArc it already had and joins no set here.
    Snapper* start = previous ? GetCloudStartArc(previous) : nullptr;
    if (!start) return;
    PutObjProp(arc, &StdCommonProp::StartArc, start);
    HashSet* set = ArcSetOf(start);
    if (set && IsInHashSet(set, reinterpret_cast<intptr_t>(arc))) return;
    // The start's undo record is taken before its set is created or enlarged, and only when the
    // arc is really new to the set. The set is then read from the start again instead of using the
    // pointer fetched before the record.
    UndoChangeObj(start);
    if (!(set = ArcSetOf(start))) {
        set = NewHash(16);
        PutProp(start, &StdCommonProp::ArcSet, reinterpret_cast<intptr_t>(set));
    }
    PutHashSet(set, reinterpret_cast<intptr_t>(arc));
}

void ArcDrop(Snapper* arc, PointValue p)
{
    // Read before the property is set below, as afterwards every drop would look like a repeated
    // one.
    const bool first = !IsDropped(arc);
    ParentSlot<void (*)(Snapper*, PointValue)>(kStdDrop)(arc, p);
    PutProp(arc, &zcp::dropped, 1);
    // Comes after the parent's drop, because the neighbours are searched among the arc's
    // connections.
    JoinCloud(arc);
    Redisplay(arc);
    // A later drop of an arc already placed ends here and leaves the placing alone. On a first
    // drop the placing goes on for as long as HoldOpenChain says so; otherwise the chain is ended
    // and the start arc is redisplayed.
    if (!first || HoldOpenChain(gChain, arc, IsCloudClosed(arc))) return;
    EndChain(gChain);
    if (Snapper* start = GetCloudStartArc(arc)) Redisplay(start);
}

// Collects the living cloud arcs of the arc's group into a vector of its own and deletes the
// sequence, so the caller may delete arcs while walking the result. A null group gives an empty
// vector.
std::vector<Snapper*> GroupArcs(Snapper* arc)
{
    std::vector<Snapper*> arcs;
    pseq* set = GetGroupSet(arc, 1, 0);
    for (int i = set ? set->first : 0; set && i <= set->last; i++) {
        auto* m = static_cast<Snapper*>(set->cells[i]);
        if (IsRevisionCloud(m)) arcs.push_back(m);
    }
    if (set) DeleteSeq(set);
    return arcs;
}

// Deleting an arc while a cloud is open deletes that unfinished cloud; its group is walked
// before the deletion takes the connections away.
void ArcDeleteObj(Snapper* arc, int32_t mode)
{
    if (Snapper* pending = GiveUpChain(gChain, arc)) {
        std::vector<Snapper*> cloud = GroupArcs(pending);
        // The pending arc is added by hand, so it is dealt with even when the group does not list
        // it. The arc being deleted is passed over in the loop, as the parent's slot below deletes
        // it.
        cloud.push_back(pending);
        for (Snapper* m : cloud)
            if (m != arc && IsRevisionCloud(m)) PutInDeadpool(m, 1);
    }
    ParentSlot<void (*)(Snapper*, int32_t)>(kStdDeleteObj)(arc, mode);
}

// Only the corner handle stretches, and only while no living object is connected through zg::left.
intptr_t ArcStretchable(Snapper* arc, Snap* snap)
{
    if (!snap || GetSnapName(snap) != &zn::corner) return 0;
    Snapper* drawn = GetConnectByGroup(arc, &zg::left);
    return drawn && IsFullyAlive(drawn) ? 0 : 1;
}

void ArcBreak(Snapper* arc)
{
    BreakConnectsByGroup(arc, &StdCommonZgroup::LineEnd);
    BreakConnectsByGroup(arc, &StdCommonZgroup::LineBase);
}

// The counterpart of ArcBreak: both must name the same groups, or a connection broken for a
// stretch would not be mended after it.
void ArcMend(Snapper* arc)
{
    MendConnectsByGroup(arc, &StdCommonZgroup::LineEnd);
    MendConnectsByGroup(arc, &StdCommonZgroup::LineBase);
}

void ArcStateChange(Snapper* arc)
{
    ParentSlot<void (*)(Snapper*)>(kStdUpdateStateChange)(arc);
    const bool atBase = GetSnapNameConnect(arc, &StdCommonZname::LineBase) != nullptr;
    const bool atEnd = GetSnapNameConnect(arc, &StdCommonZname::LineEnd) != nullptr;
    // The names cross: a connection on the LineBase snap switches off the LineEnd attach, and one
    // on the LineEnd snap switches off the LineBase attach. Both connections are read before
    // either attach changes.
    if (Attach* end = FindAttach(arc, &StdCommonZname::LineEnd); end && atBase)
        PutAttachActive(end, 0);
    if (Attach* base = FindAttach(arc, &StdCommonZname::LineBase); base && atEnd)
        PutAttachActive(base, 0);
    ReshapeArc(arc);
}

// Together with the zero answered for kStdAllowRot this keeps arcs unrotated; their direction lies
// in LinePoint alone.
void ArcLimitRot(Snapper*, double* angle, double) { *angle = 0; }
int32_t AnswerZero(Snapper*) { return 0; }

void ArcClick2(Snapper*, PointValue) { OpenRevisionCloudPopup(); }

intptr_t ArcContextMenu(Snapper*, pseq* items, PointValue)
{
    AppendPSeq(items, ZrNewMenuItem(nullptr, "_separator", "_separator", "", "", 1, 0, 0, nullptr,
                                    nullptr));
    AppendPSeq(items, ZrNewMenuItem(
                          nullptr, "SetupMenuItem", GetRs("StdCommon", "SetupMenuItem"), "", "", 1,
                          0, 0, [] { OpenRevisionCloudPopup(); }, nullptr));
    return 0;
}

// The toolbox's cloud: eight arcs of one radius round a small loop.
Graph* ArcToolboxShape(Snapper*)
{
    static const PointValue kPoints[] = {{0.9, -0.36}, {2.01, -0.52}, {3.11, -0.49}, {3.9, 0.19},
                                         {2.99, 0.79}, {1.73, 1.03},  {0.41, 0.87},  {0, 0}};
    // The first chord is 0.969 long, which gives a radius of 0.685 for all eight arcs. An arc
    // cannot span more than twice its radius, here 1.371; the longest chord, from (1.73, 1.03) to
    // (0.41, 0.87), is 1.330. Points moved further apart would need a larger radius.
    const double r = std::hypot(0.9, -0.36) / kSqrt2;
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    SetGraphLineColor(path, MakeRgb(255, 0, 0));
    SetGraphLineWidth(path, 50);
    // The path begins at (0, 0) and the last point is (0, 0) again, which closes the loop.
    for (const PointValue& p : kPoints) AddGPathRadiusArcTo(path, p.x, p.y, r);
    PutGraphScale(graph, 0.2);
    return graph;
}

}  // namespace

Graph* MakeCloudArcGraph(PointValue end, rgb colour)
{
    Graph* graph = NewGraph();
    Graph* path = AddGPath(graph, 0, 0, 0, &gd::GPath);
    SetGraphLineColor(path, colour);
    SetGraphLineWidth(path, 50);
    // An end on the base has no chord and would give a radius of 0, so the path stays empty. The
    // class default of LinePoint is such an end.
    if (std::fabs(end.x) >= 1e-10 || std::fabs(end.y) >= 1e-10)
        AddGPathRadiusArcTo(path, end.x, end.y, std::hypot(end.x, end.y) / kSqrt2);
    return graph;
}

// Builds a closed band that follows the arc at a distance of 0.2 on either side. For an end at the
// base it is an empty graph, never null.
Graph* MakeCloudBandGraph(PointValue end)
{
    Graph* graph = NewGraph();
    if (std::fabs(end.x) < 1e-10 && std::fabs(end.y) < 1e-10) return graph;
    constexpr double w = 0.2;
    // A quarter circle leaves its base a quarter turn right of the chord's half and arrives a
    // quarter turn left of it.
    const double chord = std::atan2(end.y, end.x);
    // The directions of travel at the base and at the end. For the end (1, 1) the chord lies at 45
    // degrees, s is 0 and e is 90 degrees, so the four corners become (0, -0.2), (1.2, 1), (0.8,
    // 1) and (0, 0.2).
    const double s = chord - kPi / 4;
    const double e = chord + kPi / 4;
    const PointValue base = MakePoint(0, 0);
    const PointValue p1 = Along(base, s - kPi / 2, w);
    const PointValue p2 = Along(end, e - kPi / 2, w);
    const PointValue p3 = Along(end, e + kPi / 2, w);
    const PointValue p4 = Along(base, s + kPi / 2, w);
    Graph* path = AddGPath(graph, 0, 0, 1, &gd::None);
    GPathMoveTo(path, p1);
    // The two edges share the arc's centre. For the end (1, 1) the outer edge gets the radius 1.2
    // and the inner one 0.8, round an arc of radius 1.
    AddGPathRadiusArcTo(path, p2.x, p2.y, GetDistance(p1, p2) / kSqrt2);
    GPathLineTo(path, p3);
    // The inner edge is drawn back from the end to the base, so its radius is negative to make it
    // bend the same way as the outer edge.
    AddGPathRadiusArcTo(path, p4.x, p4.y, -GetDistance(p3, p4) / kSqrt2);
    EndGPath(path, 1);
    return graph;
}

// Null and objects not fully alive give 0, so callers can pass whatever a connection or a
// placement yields.
int32_t IsRevisionCloud(const Snapper* obj)
{
    return obj && IsFullyAlive(obj) && IsStdInstanceOf(obj, "RevisionCloud") ? 1 : 0;
}

// StartArc can still name an arc that has been deleted; that counts as no start, so callers must
// be ready for null.
Snapper* GetCloudStartArc(const Snapper* arc)
{
    auto* start = reinterpret_cast<Snapper*>(GetPropOrNil(arc, &StdCommonProp::StartArc));
    return start && IsFullyAlive(start) ? start : nullptr;
}

// Follows the LineBase connections from arc to arc. The cloud is closed when the walk returns to
// the arc it began with; an unconnected or dead neighbour means it is open. While a drawing is
// being read the answer is 0 whatever the connections.
int32_t IsCloudClosed(Snapper* arc)
{
    if (IsBinLoading()) return 0;
    std::vector<Snapper*> visited;
    visited.reserve(100);
    Snapper* at = arc;
    for (;;) {
        visited.push_back(at);
        Snapper* next = FindSnap(at, &StdCommonZname::LineBase)
                            ? GetSnapNameConnect(at, &StdCommonZname::LineBase)
                            : nullptr;
        if (!next || !IsFullyAlive(next)) return 0;
        // Tested before the visited arcs, because the first arc is among them and would otherwise
        // be taken for a false loop.
        if (next == arc) return 1;
        // A ring that does not contain the first arc, such as A to B to C and back to B, would be
        // walked for ever; it counts as open.
        for (Snapper* seen : visited)
            if (seen == next) return 0;
        at = next;
    }
}

void FindNeighbourArcs(Snapper* arc, Snapper** previous, Snapper** next)
{
    *previous = *next = nullptr;
    // By the points rather than the handles: a corner in stretch has its connections broken.
    for (Connect* c = GetObjConnects(arc); c && !(*previous && *next); c = c->next) {
        Snapper* other = GetConnectObj(c);
        if (!IsRevisionCloud(other) || other == arc) continue;
        // One connection fills one result at most, next before previous. Where a single arc
        // touches both ends, its second connection can fill previous, as next is then already
        // taken.
        if (!*next && IsSameChainPoint(BaseOf(other), EndOf(arc)))
            *next = other;
        else if (!*previous && IsSameChainPoint(EndOf(other), BaseOf(arc)))
            *previous = other;
    }
}

// Moves the corner at the arc's base to p: the previous arc gets a new end, this arc a new base,
// and the next arc stays where it is.
void StretchCloudCorner(Snapper* arc, PointValue p)
{
    Snapper* previous = nullptr;
    Snapper* next = nullptr;
    FindNeighbourArcs(arc, &previous, &next);
    // An arc that lacks a neighbour is no corner of a cloud: the drawing stays as it is.
    if (!previous || !next) return;
    const PointValue prevEnd = InverseTransformObjPos(previous, p);
    PutPointProp(previous, &StdCommonProp::LinePoint, prevEnd.x, prevEnd.y);
    Redisplay(previous);
    // The far end of this arc must not move, so its place is taken from the next arc's base in
    // drawing coordinates.
    const PointValue nextBase = BaseOf(next);
    if (IsAnimating(arc))
        AnimatePos(arc, p);
    else
        SetObjPos(arc, p.x, p.y);
    // Must follow the move, since the result is relative to the arc's new base. For an unscaled
    // arc moved to (0.5, 0.5) with the next base at (2, 0), LinePoint becomes (1.5, -0.5).
    const PointValue end = InverseTransformObjPos(arc, nextBase);
    PutPointProp(arc, &StdCommonProp::LinePoint, end.x, end.y);
    Redisplay(arc);
    if (View* view = GetObjView(arc)) FlushRedraw(view);
}

void InitRevisionCloudClass()
{
    // Without the class layer there is nothing to build the arcs' handles on.
    if (!Parent() || !GetBasicSnapClass()) return;
    SnapperClass* klass =
        NewSnapperClass("StdCommon", "RevisionCloud", Parent(), NewGraph(), NewGraph());
    // The class itself has empty graphs; ReshapeArc gives each arc its own pair, as each has its
    // own chord.
    SetClassOwnGraphs(klass);
    PutPointProp(klass, &StdCommonProp::LinePoint, 0, 0);
    PutProp(klass, &StdCommonProp::Color, static_cast<intptr_t>(MakeRgb(255, 0, 0)));
    PutRealProp(klass, &zcs::InitialRotDRot, 0);
    PutProp(klass, &zcs::NoSnapHUD, 1);
    PutProp(klass, &StdCommonProp::IsUnaffectedByRooms, 1);
    // Null makes new lists for the class, with both ends at the base. ReshapeArc later passes an
    // arc's existing lists to the same functions to fit them to its chord.
    PutClassSnaps(klass, MakeChainLineSnaps(nullptr, MakePoint(0, 0)), 0.5,
                  MakeChainLineAttaches(nullptr, MakePoint(0, 0), false));
    // SetStdSlot casts any function to the slot's type, so the compiler does not notice a wrong
    // signature: each handler's parameters and result must match what callers of that slot use.
    SetStdSlot(klass, kStdDragRelease, &ArcDragRelease);
    SetStdSlot(klass, kStdClick2, &ArcClick2);
    SetStdSlot(klass, kStdRelease, &ArcRelease);
    SetStdSlot(klass, kStdEnter, &ArcEnter);
    SetStdSlot(klass, kStdExit, &ArcExit);
    SetStdSlot(klass, kStdDrop, &ArcDrop);
    SetStdSlot(klass, kStdDeleteObj, &ArcDeleteObj);
    SetStdSlot(klass, kStdStretchable, &ArcStretchable);
    SetStdSlot(klass, kStdDoSnap, &ArcDoSnap);
    SetStdSlot(klass, kStdDontSnap, &ArcDontSnap);
    SetStdSlot(klass, kStdToolboxShape, &ArcToolboxShape);
    SetStdSlot(klass, kStdLimitRot, &ArcLimitRot);
    SetStdSlot(klass, kStdReshape, &ReshapeArc);
    SetStdSlot(klass, kStdStretchBreakObj, &ArcBreak);
    SetStdSlot(klass, kStdStretchMendObj, &ArcMend);
    SetStdSlot(klass, kStdUpdateStateChange, &ArcStateChange);
    SetStdSlot(klass, kStdAllowRot, &AnswerZero);
    SetStdSlot(klass, kStdGetContextMenu, &ArcContextMenu);
}
