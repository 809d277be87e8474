// Wall joining and corner mitres, side-line gaps and the turn about the far end.
#include "std/wall/wall/calc.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

// Works out how joined walls meet and how a wall turns when one end is moved. WallJoiner reads a
// wall's stored join, settles its left end and then its right, storing after each, and rebuilds
// the wall once both are done. An end that takes mitres looks up the wall at each corner and turns
// the crossing of the two sides into an offset. It may update that neighbour on the way, with a
// member flag stopping the neighbour from going further. The side-line cutter and the turn
// functions keep no state and work from the values passed in.
constexpr double kSame = 1e-10;

struct CornerRule {
    int32_t corner;
    int32_t step;
    int32_t sense;
    int32_t up;
};

// The corners of one end: up first, then down, with the first chain step of each and the
// side of the neighbour it starts from.
constexpr CornerRule kLeftCorners[2] = {{kWallUpLeft, kWallDownLeft, 1, 1},
                                        {kWallDownLeft, kWallUpLeft, 0, 0}};
constexpr CornerRule kRightCorners[2] = {{kWallUpRight, kWallDownRight, 1, 1},
                                         {kWallDownRight, kWallUpRight, 0, 0}};

// Returns a reference, so the same call reads an offset or assigns it. ComputeWallMitre passes
// !left to reach the other end of the same side.
double& OffsetOf(WallJoinState* s, int32_t left, int32_t up)
{
    if (left) return up ? s->xLeftUp : s->xLeftDown;
    return up ? s->xRightUp : s->xRightDown;
}

bool& SuppressOf(WallJoinState* s, int32_t left, int32_t up)
{
    if (left) return up ? s->suppressLeftUp : s->suppressLeftDown;
    return up ? s->suppressRightUp : s->suppressRightDown;
}

}  // namespace

int32_t NextWallChainStep(int32_t step)
{
    switch (step) {
    case kWallUpLeft:
        return kWallDownRight;
    case kWallDownRight:
        return kWallUpLeft;
    case kWallDownLeft:
        return kWallUpRight;
    case kWallUpRight:
        return kWallDownLeft;
    default:
        return 0;
    }
}

PointValue GetWallCornerPoint(const WallFrame& wall, int up, int left)
{
    return PointValue {left ? 0.0 : wall.width, up ? 0.0 : wall.depth};
}

PointValue GetWallPointGlobal(const WallFrame& wall, PointValue local)
{
    return TransformPoint(local, wall.pos, wall.rot);
}

// The directions are not normalised, so the lengths count too: at lengths 3 and 2 an angle of 1e-7
// gives 6e-7 and is parallel. A line of zero length is parallel to any other.
int32_t AreLinesParallel(LineValue a, LineValue b)
{
    double ax = a.p2.x - a.p1.x, ay = a.p2.y - a.p1.y;
    double bx = b.p2.x - b.p1.x, by = b.p2.y - b.p1.y;
    return std::fabs(ax * by - ay * bx) < 1e-6 ? 1 : 0;
}

double MitreOffset(PointValue a0, PointValue a1, PointValue b0, PointValue b1, PointValue r,
                   int32_t* failed)
{
    int found = 0, behind = 0;
    PointValue x {};
    IntersectLinesBehind(a0, a1, b0, b1, &found, &x, &behind);
    // With a0 at (0, 0.3), a1 at (5, 0.3) and the neighbour's side on x = 0.3, the crossing (0.3,
    // 0.3) lies 0.3 from r, so the corner moves inward by 0.3.
    if (found) {
        double dist = GetDistance(x, r);
        return behind ? -dist : dist;
    }
    // The line from b1 to r tells parallel sides from collinear ones: r lies on the first side, so
    // another direction means that the neighbour's side runs beside it.
    if (!AreLinesParallel(LineValue {b1, r}, LineValue {a0, a1})) {
        *failed = 1;
        return 0;
    }
    // Collinear sides with a gap meet halfway: ends 0.4 apart give -0.2. Ends that touch give 0
    // and count as failed.
    double t = std::min(GetDistance(b0, r), GetDistance(b1, r));
    double answer = -t / 2;
    if (std::fabs(answer) < 1e-6) {
        *failed = 1;
        return 0;
    }
    return answer;
}

// The step alternates between two diagonal corners, 1 and 4 or 2 and 3. A wall with nothing joined
// at the first corner is its own answer, so the result is not null for a real wall.
void* WallJoiner::FollowWallChain(void* wall, int32_t step)
{
    std::set<void*> seen {wall};
    void* cur = wall;
    for (;;) {
        void* next = graph_.WallAtCorner(cur, step);
        step = NextWallChainStep(step);
        if (!next || next == wall || !seen.insert(next).second) return cur;
        cur = next;
    }
}

// A wall joined directly at the corner is the answer and keeps the given sense. Otherwise the walk
// starts at the other corner of the end and takes the last wall it reaches, flipping sense once
// for the empty corner and once per wall: from sense 1, one wall gives 1 and two walls give 0.
// Null makes UpdateEnd skip the corner.
void* WallJoiner::FindCornerNeighbour(void* wall, int32_t corner, int32_t step, int32_t* sense)
{
    if (graph_.IsCornerOnLine(wall, corner)) return nullptr;
    void* q = graph_.WallAtCorner(wall, corner);
    if (q && graph_.IsPillar(q)) return nullptr;
    if (q) return q;
    *sense = !*sense;
    std::set<void*> seen {wall};
    void* cur = wall;
    for (;;) {
        cur = graph_.WallAtCorner(cur, step);
        step = NextWallChainStep(step);
        if (!cur || cur == wall || !seen.insert(cur).second) break;
        *sense = !*sense;
        q = cur;
    }
    return q;
}

// The far offset is read from state as it stands: during UpdateWallJoin the left end is tested
// against the stored right offset, the right end against the left one just settled. With width 1,
// an offset of 0.8 and 0.3 at the far end make 1.1, so the corner fails and gets 0.
void WallJoiner::ComputeWallMitre(void* wall, void* neighbour, int32_t left, int32_t up,
                                  int32_t sense, WallJoinState* state)
{
    int32_t failed = 0;
    WallFrame w = graph_.GetFrame(wall);
    WallFrame n = graph_.GetFrame(neighbour);
    PointValue p1 = GetWallPointGlobal(w, GetWallCornerPoint(w, up, 1));
    PointValue p2 = GetWallPointGlobal(w, GetWallCornerPoint(w, up, 0));
    PointValue a0 = left ? p1 : p2;
    PointValue a1 = left ? p2 : p1;
    PointValue b0 = GetWallPointGlobal(n, GetWallCornerPoint(n, sense, 1));
    PointValue b1 = GetWallPointGlobal(n, GetWallCornerPoint(n, sense, 0));
    double x = MitreOffset(a0, a1, b0, b1, a0, &failed);
    // At a sharp angle the corner can pass the far end of its side, and the outline would
    // cross itself: such a corner fails like a parallel one.
    if (!failed && x + OffsetOf(state, !left, up) > w.width) {
        failed = 1;
        x = 0;
    }
    OffsetOf(state, left, up) = x;
    SuppressOf(state, left, up) = failed != 0;
}

void WallJoiner::UpdateEnd(void* wall, void* other, int32_t left, WallJoinState* state)
{
    const CornerRule* corners = left ? kLeftCorners : kRightCorners;
    bool sideOn = !graph_.IsCornerConnected(wall, corners[0].corner) &&
                  !graph_.IsCornerConnected(wall, corners[1].corner);
    bool mitreAllowed = true;
    // An object of equal depth continues the wall without a step, and an end on a side line runs
    // into that side; neither case shows an end line or takes a mitre.
    if (void* end = graph_.ObjectAtEnd(wall, left)) {
        if (std::fabs(graph_.GetDepth(end) - graph_.GetFrame(wall).depth) < kSame ||
            graph_.IsEndOnSideLine(wall, left)) {
            sideOn = false;
            mitreAllowed = false;
        }
    }
    (left ? state->leftSideOn : state->rightSideOn) = sideOn;
    if (sideOn || !mitreAllowed) {
        // An end that is not mitred has no failed corner: a flag kept from an earlier join
        // would draw an end line inside a seamless joint.
        for (int32_t up : {1, 0}) {
            OffsetOf(state, left, up) = 0;
            SuppressOf(state, left, up) = false;
        }
        return;
    }
    void* updated = nullptr;
    for (const CornerRule& c : {corners[0], corners[1]}) {
        int32_t sense = c.sense;
        void* n = FindCornerNeighbour(wall, c.corner, c.step, &sense);
        if (!n) continue;
        ComputeWallMitre(wall, n, left, c.up, sense, state);
        // Both corners of an end mostly find the same neighbour: it is updated once.
        if (n != other && n != updated && !updatingNeighbour_) {
            // The neighbour reads our corners: they are stored first.
            graph_.PutJoin(wall, *state);
            // UpdateWallJoin comes back into this method for the neighbour. The flag keeps that
            // inner pass from updating neighbours in turn, which could go round a junction without
            // end.
            updatingNeighbour_ = true;
            UpdateWallJoin(n, other);
            updatingNeighbour_ = false;
            *state = graph_.GetJoin(wall);
            updated = n;
        }
    }
}

void WallJoiner::UpdateWallJoin(void* wall, void* other)
{
    WallJoinState state = graph_.GetJoin(wall);
    UpdateEnd(wall, other, 1, &state);
    graph_.PutJoin(wall, state);
    UpdateEnd(wall, other, 0, &state);
    graph_.PutJoin(wall, state);
    graph_.Rebuild(wall);
}

void WallJoiner::UpdateWallEndChains(void* wall)
{
    void* p = FollowWallChain(wall, kWallUpLeft);
    void* q = FollowWallChain(wall, kWallDownLeft);
    // Both walks return the wall itself when its left end is free, and nothing needs an update.
    // Otherwise each chain end gets its own call, with the opposite one named as the wall to leave
    // alone.
    if (p != q) {
        UpdateWallJoin(p, q);
        UpdateWallJoin(q, p);
    }
    void* r = FollowWallChain(wall, kWallUpRight);
    void* s = FollowWallChain(wall, kWallDownRight);
    if (r != s) {
        UpdateWallJoin(r, s);
        UpdateWallJoin(s, r);
    }
}

// With width 5, an item at dist 2 stands at x = 3; extents of 0.15 each way cut 2.85 to 3.15, so a
// side from 0 to 5 becomes 0 to 2.85 and 3.15 to 5. Each item cuts what the earlier ones left, so
// gaps may overlap and the items need no order.
std::vector<SideSegment> CutSideLine(double x0, double x1, double width,
                                     const std::vector<SideLineItem>& items)
{
    std::vector<SideSegment> segs;
    if (x1 - x0 >= kSame) segs.push_back({x0, x1});
    for (const SideLineItem& item : items) {
        if (!item.isWall) continue;
        double x = width - item.dist;
        double g0 = x - item.downThick, g1 = x + item.upThick;
        std::vector<SideSegment> out;
        for (const SideSegment& s : segs) {
            // The min and max keep a segment that lies wholly to one side of the gap in one piece;
            // a segment inside the gap yields neither part.
            if (g0 - s.x0 >= kSame) out.push_back({s.x0, std::min(s.x1, g0)});
            if (s.x1 - g1 >= kSame) out.push_back({std::max(s.x0, g1), s.x1});
        }
        segs.clear();
        for (const SideSegment& s : out)
            if (s.x1 - s.x0 >= kSame) segs.push_back(s);
    }
    return segs;
}

PointValue GetLeftTurnPivot(const WallFrame& wall, int32_t upRightJoined)
{
    return GetWallPointGlobal(wall, GetWallCornerPoint(wall, upRightJoined ? 1 : 0, 0));
}

PointValue GetRightTurnPivot(const WallFrame& wall, int32_t upLeftJoined, int32_t downLeftJoined)
{
    if (upLeftJoined || !downLeftJoined) return wall.pos;
    return GetWallPointGlobal(wall, GetWallCornerPoint(wall, 0, 1));
}

// Measures from the pointer to the pivot, along the wall's direction, so its sign is opposite to
// the right end's: at rot 0 with pivot (5, 0), pointer (0, 1) gives -1.
double GetLeftTurnOffset(const WallFrame& wall, PointValue pivot, PointValue pointer)
{
    return std::sin(GetPointAngle(pointer, pivot) - wall.rot) * GetDistance(pivot, pointer);
}

double GetRightTurnOffset(const WallFrame& wall, PointValue pivot, PointValue pointer)
{
    return std::sin(GetPointAngle(pivot, pointer) - wall.rot) * GetDistance(pivot, pointer);
}

WallTurn TurnLeftEnd(const WallFrame& wall, PointValue pivot, PointValue pointer,
                     const WallTurnLimits* limits)
{
    WallTurn t {};
    t.width = GetDistance(pivot, pointer);
    if (limits && limits->width) t.width = limits->width(t.width);
    // The left end takes up the change of length before the turn: growing from 4 to 5 puts the
    // position at local x = -1, and the right end stays where it was.
    PointValue p = GetWallPointGlobal(wall, PointValue {-(t.width - wall.width), 0});
    t.rot = GetPointAngle(pointer, pivot);
    if (limits && limits->rot) t.rot = limits->rot(t.rot);
    // Undoing the old rotation about the pivot and applying the limited new one keeps the pivot
    // fixed, even when it is the down-right corner.
    PointValue local = RotateOffset(p, pivot, -wall.rot);
    t.pos = TransformPoint(local, pivot, t.rot);
    return t;
}

WallTurn TurnRightEnd(const WallFrame& wall, PointValue pivot, int32_t downLeftJoined,
                      PointValue pointer, const WallTurnLimits* limits)
{
    WallTurn t {};
    t.width = GetDistance(pivot, pointer);
    if (limits && limits->width) t.width = limits->width(t.width);
    t.rot = GetPointAngle(pivot, pointer);
    if (limits && limits->rot) t.rot = limits->rot(t.rot);
    // Turning about the down-left corner carries the position round with it. A change of length
    // needs no shift here, as local x starts at the left end.
    t.pos = downLeftJoined ? RotatePoint(wall.pos, pivot, t.rot - wall.rot) : wall.pos;
    return t;
}

WallTurn TurnKeepingLength(const WallFrame& wall, PointValue pivot, int32_t rightMoves,
                           PointValue pointer, const WallTurnLimits* limits)
{
    const double c = std::cos(wall.rot), s = std::sin(wall.rot);
    const PointValue fixed {wall.pos.x + pivot.x * c - pivot.y * s,
                            wall.pos.y + pivot.x * s + pivot.y * c};
    WallTurn t {wall.width, wall.rot, wall.pos};
    // A pointer on the fixed point gives no direction, so the wall stays as it is.
    if (GetDistance(fixed, pointer) < kSame) return t;
    t.rot = rightMoves ? GetPointAngle(fixed, pointer) : GetPointAngle(pointer, fixed);
    if (limits && limits->rot) t.rot = limits->rot(t.rot);
    const double nc = std::cos(t.rot), ns = std::sin(t.rot);
    // Solves for the position that leaves the pivot on the fixed point: with fixed (4, 0), pivot
    // (4, 0) and a rotation of 90 degrees it is (4, -4).
    t.pos = {fixed.x - (pivot.x * nc - pivot.y * ns), fixed.y - (pivot.x * ns + pivot.y * nc)};
    return t;
}
