// Wall joining: where the corners of joined walls lie (the mitres), which end lines show, the
// gaps that T-junctions cut into a side line, and the turn of a wall about its far end. The
// joins see walls through WallJoinGraph, so the same walk serves the snapper model and a plain
// table of walls. Nothing here draws or touches a view.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kernel/basic/geom.h"

// A wall's corners by their chain step: the corner snaps upLeft, downLeft, upRight, downRight.
enum WallCorner : int32_t {
    kWallUpLeft = 1,
    kWallDownLeft = 2,
    kWallUpRight = 3,
    kWallDownRight = 4,
};

// The step after a corner when walking round a junction: 1 to 4, 4 to 1, 2 to 3, 3 to 2.
int32_t NextWallChainStep(int32_t step);

// Where a wall lies: its position is its left-up corner, local x runs along it, y across it.
struct WallFrame {
    PointValue pos;
    double rot;
    double width;
    double depth;
};

// What the joins keep on a wall: the corner offsets (inward along the side from the end), the
// end lines and the corners whose mitre failed.
struct WallJoinState {
    double xLeftUp = 0, xLeftDown = 0, xRightUp = 0, xRightDown = 0;
    bool leftSideOn = true, rightSideOn = true;
    bool suppressLeftUp = false, suppressLeftDown = false;
    bool suppressRightUp = false, suppressRightDown = false;
};

// The local corner (0, 0) up-left, (width, 0) up-right, (0, depth) down-left, (width, depth)
// down-right, and the same in drawing coordinates.
PointValue GetWallCornerPoint(const WallFrame& wall, int up, int left);
PointValue GetWallPointGlobal(const WallFrame& wall, PointValue local);

// 1 when the cross product of the two directions is below 1e-6 in magnitude.
int32_t AreLinesParallel(LineValue a, LineValue b);

// The offset of the corner a0 of the side a0-a1 against the neighbour's side b0-b1, measured
// from r (a0 in every use): positive inward, negative beyond the end. Parallel sides fail (0);
// collinear ones answer minus half the smaller end distance, failing when that is below 1e-6.
double MitreOffset(PointValue a0, PointValue a1, PointValue b0, PointValue b1, PointValue r,
                   int32_t* failed);

// The walls as the joins see them. Handles are opaque: a snapper, or a row of a test's table.
class WallJoinGraph {
public:
    virtual ~WallJoinGraph() = default;
    // The wall joined at that corner (whichever wall's snap made the connection), or null.
    virtual void* WallAtCorner(void* wall, int32_t corner) = 0;
    // Anything at all is connected at the corner snap.
    virtual int32_t IsCornerConnected(void* wall, int32_t corner) = 0;
    // The corner snap stands on a line attach.
    virtual int32_t IsCornerOnLine(void* wall, int32_t corner) = 0;
    virtual int32_t IsPillar(void* obj) = 0;
    // What stands at the end snap (left or right), and whether that end stands on a side line.
    virtual void* ObjectAtEnd(void* wall, int32_t left) = 0;
    virtual int32_t IsEndOnSideLine(void* wall, int32_t left) = 0;
    virtual double GetDepth(void* obj) = 0;
    virtual WallFrame GetFrame(void* wall) = 0;
    virtual WallJoinState GetJoin(void* wall) = 0;
    virtual void PutJoin(void* wall, const WallJoinState& state) = 0;
    // Rebuilds the wall's graphs after its join changed.
    virtual void Rebuild(void* wall) = 0;
};

// The joins of one change: the guard keeps the update of neighbours one level deep.
class WallJoiner {
public:
    explicit WallJoiner(WallJoinGraph& graph) : graph_(graph) { }
    // Recomputes both ends of the wall and rebuilds it; other (the wall whose change called) is
    // never updated again from here.
    void UpdateWallJoin(void* wall, void* other);
    // After a thickness change: the walls at both ends of the chains through the left corners
    // update each other, then those of the right corners.
    void UpdateWallEndChains(void* wall);
    // The last wall reached following corner joins from the wall with the first step. A chain
    // from a damaged file may loop without coming back: the walk stops at a wall seen before.
    void* FollowWallChain(void* wall, int32_t step);
    // The wall whose side meets the corner, with the side (1 up, 0 down) in sense, or null.
    void* FindCornerNeighbour(void* wall, int32_t corner, int32_t step, int32_t* sense);
    // Computes one corner of the wall against the neighbour's side and stores it in state.
    void ComputeWallMitre(void* wall, void* neighbour, int32_t left, int32_t up, int32_t sense,
                          WallJoinState* state);

private:
    void UpdateEnd(void* wall, void* other, int32_t left, WallJoinState* state);
    WallJoinGraph& graph_;
    bool updatingNeighbour_ = false;
};

// One item standing on a wall's side line: its distance from the line's start (the line runs
// from the wall's right end to its left end), its extents toward the line's end and start, and
// whether it is a wall (only walls cut the side line).
struct SideLineItem {
    double dist;
    double upThick;
    double downThick;
    bool isWall;
};

struct SideSegment {
    double x0;
    double x1;
};

// The drawn pieces of one side from x0 to x1 of a wall of the given width, with the gaps that
// walls standing on the side cut out of it; points closer than 1e-10 are the same.
std::vector<SideSegment> CutSideLine(double x0, double x1, double width,
                                     const std::vector<SideLineItem>& items);

// The turn of a wall about its far end: pivot, offset of the pointer from the axis, and the
// new width, rotation and position. The limits are the wall's limitWidth and limitRot (null:
// none).
struct WallTurn {
    double width;
    double rot;
    PointValue pos;
};
struct WallTurnLimits {
    std::function<double(double)> width;
    std::function<double(double)> rot;
};
// The left end turns about the up-right corner when that corner is joined, else about the
// down-right one; the right end about the up-left corner (the position), or the down-left one
// when only that is joined.
PointValue GetLeftTurnPivot(const WallFrame& wall, int32_t upRightJoined);
PointValue GetRightTurnPivot(const WallFrame& wall, int32_t upLeftJoined, int32_t downLeftJoined);
double GetLeftTurnOffset(const WallFrame& wall, PointValue pivot, PointValue pointer);
double GetRightTurnOffset(const WallFrame& wall, PointValue pivot, PointValue pointer);
WallTurn TurnLeftEnd(const WallFrame& wall, PointValue pivot, PointValue pointer,
                     const WallTurnLimits* limits);
WallTurn TurnRightEnd(const WallFrame& wall, PointValue pivot, int32_t downLeftJoined,
                      PointValue pointer, const WallTurnLimits* limits);
// A wall whose length stays turned toward the pointer about a point of its own (local
// coordinates, the end that stays): with the right end moving, its axis runs from that point
// toward the pointer; with the left end moving, from the pointer toward it. The width is kept.
WallTurn TurnKeepingLength(const WallFrame& wall, PointValue pivot, int32_t rightMoves,
                           PointValue pointer, const WallTurnLimits* limits);
