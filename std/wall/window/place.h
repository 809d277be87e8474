// Openings on a wall: which face a window's glass keeps to, keeping an opening whole on its
// wall, the quarter a door swings into, the gaps to the wall's ends and the neighbouring
// openings, and the geometry of the window and door symbols.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

// The face the pointer chooses: 0 (centre) within 0.25 of the snap point; 2 (down face) when
// the pointer lies strictly within 45 degrees of the down face's normal; else 1 (up face).
int32_t GetWantedWindowAlignment(PointValue snapPoint, PointValue pointer, double wallRot,
                                 double attachAngle);

// Moves the point on the line s-e so that an opening of extent u toward e and d toward s lies
// on the line; the start side is tested first. 0 when the line is shorter than u + d.
int32_t KeepOpeningOnLine(PointValue s, PointValue e, double u, double d, PointValue* point);

// The quarter of a hung door's swing from the pointer, in the door's frame.
void GetDoorSwing(PointValue pos, double rot, PointValue pointer, int32_t* isUp, int32_t* isLeft);

// One opening on a wall's centre line: its distance from the line's start and its extents
// toward the line's end (upThick) and start (downThick).
struct OpeningOnLine {
    double s;
    double upThick;
    double downThick;
};

// The gaps of the opening at index (in a list ordered by s) on a wall of length len: g1 to the
// previous opening's edge or the line's start, g2 to the next one's edge or the wall's end.
void GetOpeningGaps(const std::vector<OpeningOnLine>& items, size_t index, double len, double* g1,
                    double* g2);

// The y of a window's pane line: centred, 0.05 inside the up face or inside the down face.
double GetWindowPaneLine(double up, double down, int32_t alignment);

// A door in plan: the closed leaf at y = closedY; open, its hinge, the open leaf's end and the
// swing's arc (radius, angles in radians, counter-clockwise from start to end).
struct DoorSymbolShape {
    double closedY;
    int32_t open;
    PointValue hinge;
    PointValue leafEnd;
    double radius;
    double arcStart;
    double arcEnd;
};
DoorSymbolShape GetDoorSymbolShape(double left, double right, double up, double down, int32_t isUp,
                                   int32_t isLeft, int32_t doorAngle);
