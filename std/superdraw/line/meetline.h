// The meet tools (MeetLine, MeetLineWithArc): a line drawn from the end of one shape to the end
// of another. Both shapes, continued beyond those ends, meet where they cross: a line's end moves
// there, an arc gets a straight continuation along its tangent. Two lines lying in one direction
// join instead. One undo step per meet; a fresh tool follows.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"
#include "kernel/core/graph/feature.h"

struct Snapper;

// The segments, arcs and elliptic arcs of the wall family that end at the point.
std::vector<Feature> GatherMeetCandidates(PointValue p, const Snapper* tool);
// The line through the picked end pointing away from the shape; false when p is no end of it.
bool GetMeetDirection(const Feature& f, PointValue p, LineValue* direction);
// Where the two shapes, continued beyond their picked ends, cross; (HugeCoord, HugeCoord) when
// they are parallel or the crossing lies behind either end.
PointValue GetMeetPoint(const Feature& f1, const Feature& f2, PointValue p1, PointValue p2);
// The meet of the shapes ending at p1 and p2, the meet point nearest `near` winning; without one
// the collinear join. 1 when the drawing changed.
int32_t MeetShapes(PointValue p1, PointValue p2, PointValue near, const Snapper* tool);
// Two lines of one direction and look joined over the gap between p1 and p2 (one retry after
// exploding what is no plain line); 1 when the drawing changed.
int32_t JoinCollinearLines(PointValue p1, PointValue p2, const Snapper* tool);

void InitMeetLine();
void InitMeetLineWithArc();
