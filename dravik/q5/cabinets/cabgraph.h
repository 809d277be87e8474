// The 2.5D pictures, snaps and attaches of the series' cabinets and chests: the carcass with its
// doors (two doors or one), the pick shapes, the side snaps that hang a cabinet on a section's
// upright lines, the attaches where shelves, accessories, a sink and the drawing centre sit, and
// the reshape and toolbox-shape methods built on them. Every builder takes the object or none
// (the class templates), reads the sizes it is given and leaves the shared projection at rest.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

// Board and door leaf thickness, gable thickness, and how far below its top a cabinet hangs
// (the kitchen cabinet's door type 6 hangs lower).
constexpr double kQ5CabinetBoard = 0.016;
constexpr double kQ5CabinetGable = 0.021;
constexpr double kQ5CabinetHang = 0.024;
constexpr double kQ5KitchenHang = 0.074;
constexpr int32_t kQ5KitchenDoorType = 6;

// The carcass (shelves drawn into it when asked) and the doors by type: 1, 2, 17 glass, 3 to 6,
// 15, 16 solid (a single door not 6), 13 sliding (a pair only); others none.
Graph* DravikQ5NewCabinetGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                               int32_t twoDoors, int32_t withShelves);
// The doors alone, as a carcass w by d by h of the series carries them: empty for a type that
// has none.
Graph* DravikQ5NewCabinetDoorGraph(double w, double d, double h, int32_t doorType, int32_t twoDoors,
                                   int32_t hingeLeft, int32_t openL, int32_t openR, rgb colour);
Graph* DravikQ5NewTwoDoorGraph(void* unused, Snapper* obj, double w, double d, double h,
                               int32_t doorType);
Graph* DravikQ5NewOneDoorGraph(void* unused, Snapper* obj, double w, double d, double h,
                               int32_t doorType);
Graph* DravikQ5NewCabinetToolboxGraph(Snapper* obj, int32_t twoDoors);
// The pick shapes: the one-door carcass with its door as it stands, all in palette colour 30;
// the plain carcass of a chest.
Graph* DravikQ5NewOneDoorOutline(void* unused, Snapper* obj, double w, double d, double h,
                                 int32_t doorType);
Graph* DravikQ5NewOutlineGraph(double w, double d, double h);
// A chest: its carcass and drawer fronts in the frame colour.
Graph* DravikQ5NewChestBody(Snapper* obj, double w, double d, double h);
Graph* DravikQ5NewChestGraph(Snapper* obj, double w, double d, double h);

// The side snaps left, left2, none and right (the first alone active); with a list given they
// are updated in place. Answers the first.
Snap* DravikQ5MakeCabinetSnaps(Snap* list, Snapper* obj, double w, double d, double h,
                               int32_t kind);
// The same snaps hung zs below the top, the marker of left drawn at (w / 2, d, markZ).
Snap* DravikQ5MakeHangingSnaps(Snap* list, Snapper* obj, double w, double d, double h, double zs,
                               double markZ);
// DrawCenter, Sink (taking a sink only for door type 6), ShelfHor and center.
Attach* DravikQ5MakeCabinetAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                    int32_t kind);
// ShelfHor, center and DrawCenter; the same for any cabinet of the size.
Attach* DravikQ5MakeOneDoorAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                    int32_t doorType);

void DravikQ5ReshapeTwoDoorCabinet(Snapper* obj);
void DravikQ5ReshapeOneDoorCabinet(Snapper* obj);
void DravikQ5ReshapeChest(Snapper* obj);
// The object's colours from its toolbox, then its picture with shelves, 1.35 times larger.
Graph* DravikQ5TwoDoorToolboxShape(Snapper* obj);
Graph* DravikQ5OneDoorToolboxShape(Snapper* obj);
Graph* DravikQ5ChestToolboxShape(Snapper* obj);
