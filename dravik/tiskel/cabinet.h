// The cabinets that hang between two uprights of the compact series: their base class (the bay
// they fit, the door side the drag gives, the backward switch), the three bath cabinets with
// glass doors that open by a double click or from the menu and fill themselves with shelves at
// their first drop, and the metal drawer chest. Their doors, shelves, pick shapes and 3D bodies
// are the main series' builders; what is the series' own is below.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

void InitTiskelCabinetClass();
void InitTiskelBathCabinetGlassDoorClass();
void InitTiskelBathCabinetGlassDDoorClass();
void InitTiskelBathWashCabinetClass();
void InitTiskelMetalChestClass();

// The menu commands of the doors: IsOpenL (the single door, or the right half's) and IsOpenR of
// the selected cabinet, or of the cabinet that holds a selected shelf.
void TiskelToggleDoorLeft();
void TiskelToggleDoorRight();
// 1 for an instance of the series' cabinet base (bath cabinets and the chest).
int32_t DravikTiskelIsCabinet(const Snapper* obj);
// 1 for an object of exactly the wash cabinet's class.
int32_t IsBathWashCabinet(const Snapper* obj);

// A cabinet w wide and d deep hangs in a bay whose section is wide and deep as given: the
// section one upright (0.021) wider, and not shallower.
bool TiskelCabinetFitsBay(double w, double d, double bayWidth, double bayDepth);
// The door side a drag gives: 1 (hinged left) when the direction from the point width/sqrt(2)
// right of the snap place to the pointer, less the turns, lies strictly between 0 and pi.
int32_t TiskelDoorSideFor(double width, PointValue place, PointValue pointer, double turn);
// The article key of a bath cabinet: "Tiskel ", its size key, frame and glass colour names.
void TiskelBathCabinetKey(const Snapper* cabinet, const char* sizeKey, char* key, int32_t size);

// The hanging snaps every cabinet of the series carries: left on the upright's line (a 0.187
// deep cabinet also on the main series' lines), and the two inactive lineCheck snaps one series
// depth behind and before it. With a list the snaps are rebuilt in place; answers the first.
Snap* TiskelCabinetSnaps(Snap* list, Snapper* obj, double w, double d, double h);
// The one-door cabinet's lines: ShelfHor across the bottom at half depth and the centre line its
// shelves hang on; with a list rebuilt in place; answers the first.
Attach* TiskelBathCabinetAttaches(Attach* list, Snapper* obj, double w, double d, double h,
                                  int32_t doorType);
// The front: carcass, the wash cabinet's drain notch, and its door or doors as they stand.
Graph* TiskelNewCabinetFrontGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                                  int32_t twoDoors);
Graph* TiskelNewBathCabinetGraph(void* unused, Snapper* obj, double w, double d, double h,
                                 int32_t doorType);
Graph* TiskelNewBathDoubleDoorGraph(void* unused, Snapper* obj, double w, double d, double h,
                                    int32_t doorType);
// The chest's carcass and drawer fronts (four without handles in the middle for the class).
Graph* TiskelMetalChestFrontGraph(Snapper* obj, double w, double d, double h);
