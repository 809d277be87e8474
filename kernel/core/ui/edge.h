// Edge objects: a snap that asks for an edge (flag insertEdge and an edge class on its snap class)
// carries a small object of that class exactly while it is free. These make the missing edges of
// an object or of its whole group, and take them away before the group changes.
#pragma once

#include <cstdint>

struct Snapper;
struct Snap;

int32_t InsertEdges(Snapper* obj);
void InsertObjEdges(Snapper* obj);
Snapper* InsertEdgeAtSnap(Snapper* obj, Snap* snap);
void RemoveGroupEdges(Snapper* obj);
void RemoveEdges(Snapper* obj);
void DeleteEdgeAtSnap(Snapper* obj, Snap* snap);
