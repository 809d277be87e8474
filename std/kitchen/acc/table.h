// The kitchen table, its half-round leaf and the chair. The table offers chair lines along its
// edges and a point in the middle of each edge where a leaf or a second table joins; the leaf
// takes its radius from the edge it joins and is raised or folded by the side the pointer is on;
// a chair snaps with its front to a chair line. All three stand on a drawn floor surface.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Snapper;

void InitTable1Class();
void InitTable1EdgeClass();
void InitChair1Class();

// The leaf radius a table's point attach offers: half the depth on the left and right edges,
// half the width on the upper and lower ones, 0 elsewhere.
double GetTableEdgeRadius(const Attach* attach);

// Whether a leaf held at the pointer m over an edge point P (drawing coordinates) of a table
// turned by tableRot, whose attach faces phi in the table's frame, is raised: the pointer lies
// beyond the edge and farther than two thirds of the radius from P.
int32_t IsLeafRaisedAt(PointValue P, PointValue m, double tableRot, double phi, double radius);

// The table's edge an object is connected on is free for chairs only while nothing joins at the
// point of that edge; the lines follow after every change.
void UpdateTableAttaches(Snapper* table);

// Stand-on levels (negated heights): things on the table stand at z - height, on a chair at
// z - height / 2.
double TableStandOn3Dz(Snapper* table, PointValue local);
