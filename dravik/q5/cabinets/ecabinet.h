// The E-series cabinets: one or two door leaves standing 0.016 before the carcass, with an inset
// panel of milk glass, perforated metal, beech or carbon, or flat with a knob of the second style;
// and the low cabinets of the Pralve line. Fourteen classes of DravikQ5 on CabinetClass, one tree
// under ECabinetGlass with the two-door branch under ECabinetDDGlass, each defined from one row of
// a table (parent, doors, size, door type, shelves, front colour, the slots it sets itself and its
// article's lookup name). A cabinet hangs in a section's elevation like the door cabinets, opens
// its doors by a double click or its context menu, fills itself with its shelves at its first drop
// and lists one article of the catalogue.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Graph;
struct Snapper;

void InitECabinetGlassClass();
void InitECabinetPerfClass();
void InitECabinetBeechClass();
void InitECabinetGlass25Class();
void InitECabinetCarbonClass();
void InitECabinetPralveClass();
void InitECabinetDDGlassClass();
void InitECabinetDDPerfClass();
void InitECabinetDDBeechClass();
void InitECabinetDDBirchClass();
void InitECabinetDDBirchW46Class();
void InitECabinetDDCarbonClass();
void InitECabinetDDPralveClass();
void InitECabinetDDPralve2Class();

// The classes of the table in their order, for the toolbox page and the tests.
const char* const* DravikQ5ECabinetNames(int32_t* count);

// ---- Family tests (0 for none) ----
// The class is exactly ECabinetCarbon or ECabinetDDCarbon.
int32_t DravikQ5IsCarbonECabinet(Snapper* obj);
// The class is exactly ECabinetPralve or ECabinetDDPralve.
int32_t DravikQ5IsPralveECabinet(Snapper* obj);
// An ECabinetGlass or below that is neither of the two.
int32_t DravikQ5IsPlainECabinet(Snapper* obj);

// ---- Methods ----
// The prototype's own colours from its toolbox, then whether the valid-colour table of the
// user's market has a row for its class and frame colour.
int32_t DravikQ5ECabinetSelectActive(Snapper* obj, void* reason);
// CabinetClass's drop; at the first drop the cabinet's shelves in its frame colour, never glass,
// and the virtual one.
void DravikQ5DropECabinet(Snapper* obj, PointValue p);
void DravikQ5ReshapeECabinet(Snapper* obj);
void DravikQ5ReshapeECabinetDD(Snapper* obj);
// The shelves on the centre line, then the carcass's gids; answers the next free number.
int32_t DravikQ5ECabinetStackLayers(Snapper* obj, int32_t n);
Graph* DravikQ5ECabinetToolboxShape(Snapper* obj);
Graph* DravikQ5ECabinetDDToolboxShape(Snapper* obj);

// ---- Pictures ----
// The carcass (three shelves when asked, the pick colour while dragged) with its doors in the
// sub-graph InFront.
Graph* DravikQ5NewECabinetGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                                int32_t twoDoors, int32_t withShelves);
Graph* DravikQ5NewECabinetClassGraph(void* unused, Snapper* obj, double w, double d, double h,
                                     int32_t doorType);
Graph* DravikQ5NewECabinetDDClassGraph(void* unused, Snapper* obj, double w, double d, double h,
                                       int32_t doorType);
Graph* DravikQ5NewECabinetToolboxGraph(Snapper* obj, int32_t twoDoors);
// The doors by type and open state: leaves with panel and knob shut, turned about their hinges
// open; the Pralve types as door pairs that never open in the picture.
Graph* DravikQ5NewECabinetFronts(Snapper* obj, double w, double d, double h, int32_t doorType,
                                 int32_t twoDoors);
// One shut leaf from x to x + w; door types 7, 8, 10 and 14 with an inset panel and edges.
Graph* DravikQ5NewECabinetLeaf(double x, double w, double d, double h, int32_t doorType,
                               int32_t unused, rgb colour);
// The knob of the door type (the second style for 11 and 12) near the leaf's free edge, for 12
// in the middle of a leaf of a pair.
Graph* DravikQ5NewECabinetHandle(int32_t doorType, int32_t towardsLargerX, double x, double y,
                                 double z, rgb colour);
// The two-door pick shape: the carcass, with both doors open for the glass, solid and sliding
// types.
Graph* DravikQ5NewECabinetDDOutline(void* unused, Snapper* obj, double w, double d, double h,
                                    int32_t doorType);
