// The rectangular floor corner cabinets over CornerCabinetBase: family 1 with the floor cabinets'
// cut corners, family 2 with one corner rounded off, each an Inner class (the toolbox's) and its
// Outer twin. An unconnected corner cabinet dragged to the end of a run turns into the twin that
// fits the side of the run the pointer is on; once connected it keeps its kind.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Graph;
struct PropertyHolder;
struct Snapper;

void InitCornerCabinetBaseClass();
// Whether the object is one of the floor corner cabinets (of CornerCabinetBase).
int32_t IsFloorCornerCabinet(Snapper* obj);
// 1 for an inner floor corner cabinet, 2 for an outer one, 0 for anything else.
int32_t FloorCornerKindOf(const Snapper* obj);
// The cabinet's body as closed prisms over a convex outline in its frame: skirting (none when 0),
// carcass up to the height and, when asked, the 0.03 worktop on it.
intptr_t MakeOutlineBody(Snapper* cabinet, const std::vector<PointValue>& outline, double skirt,
                         double height, bool worktop);
// The same over convex pieces of the outline (each counter-clockwise), with door leaves on the
// front: a polyline along edges of the pieces, the body on its left. Behind it the carcass is set
// back by the doors' thickness; from the skirting up to the height the front is split into
// `leaves` leaves of equal length with a gap between them (none for 0 leaves). At a quality above
// 0 each leaf of a cabinet with a handle type gets its handle near its opening edge.
intptr_t MakeFrontedBody(Snapper* cabinet, const std::vector<std::vector<PointValue>>& pieces,
                         const std::vector<PointValue>& front, int32_t leaves, double skirt,
                         double height, bool worktop, int32_t quality = 0);
// The doors' thickness and the gap between two leaves.
constexpr double kCornerDoorThickness = 0.019;
constexpr double kCornerDoorGap = 0.004;
// A corner door's handle: its height and its distance from the leaf's opening edge.
constexpr double kCornerHandle = 0.12;
constexpr double kCornerHandleInset = 0.04;
// The class initialiser of one of the four names, null for any other name.
void (*GetCornerCabinetInit(const char* name))();

// Whether a corner cabinet matched with its snap of that name on an attach at Q (angle alpha in
// the frame of its owner, turned by ownerRot) should be the Inner kind with the pointer at P.
bool CornerCabinetWantsInner(PointValue q, PointValue p, double ownerRot, double alpha,
                             EnumSym snapName);

// The plan symbols (outline, fronts, worktop parts and the open-end marks of an active cabinet)
// and the plain footprints, each a new graph of the holder's class or object.
Graph* MakeCornerCabinetPlanGraph(const PropertyHolder* holder, const char* className);
Graph* MakeCornerCabinetFootprint(const PropertyHolder* holder, const char* className);
