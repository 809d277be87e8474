// Openings in walls: BasicWindow, the base of windows and doors, and the two kinds themselves.
// An opening hangs on a wall's centre line by its snap "center", takes the wall's depth, keeps
// whole on the wall and clear of other openings, and masks the wall under it with its symbol;
// a window's glass keeps to the face the pointer chooses, a door is placed in two clicks, the
// second choosing its swing; stretch.cpp gives the handles, wallmenu.cpp the context menu.
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Attach;
struct Snapper;

void DefineBasicWindowClass();
void DefineWindowClass();
void DefineDoorClass();
void DefineWindowStretchClass();

// The symbols, outline, snaps and attaches of an opening of extents l, r (along the wall) and
// u, d (across it); a list is reshaped in place.
Graph* BuildWindowSymbol(double l, double r, double u, double d, int32_t alignment);
Graph* BuildDoorSymbol(double l, double r, double u, double d, int32_t isUp, int32_t isLeft,
                       int32_t doorAngle);
Graph* BuildOpeningOutline(double l, double r, double u, double d);
Snap* BuildOpeningSnaps(Snap* list, double l, double r, double u, double d);
Attach* BuildOpeningAttaches(Attach* list, double l, double r, double u, double d);

// The status text of an opening's gaps along its wall.
void PutOpeningStatusText(Snapper* opening);
