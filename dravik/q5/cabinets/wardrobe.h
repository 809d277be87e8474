// The wardrobes: tall cabinets 0.6 deep that hang between two upright lines of a section's
// elevation, a door compartment over a block of two drawer fronts 0.36 high. One door (0.439) or
// two (0.829), each with a milk-glass, perforated or beech panel: six classes of DravikQ5 on
// CabinetClass, one tree under EWardrobeGlass with the two-door branch under EWardrobeDDGlass.
// At its first drop a wardrobe fills itself with a shelf and its garment bar; connected to a
// section it sets two wire shelves on the section's left upright, never twice.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

void InitEWardrobeGlassClass();
void InitEWardrobePerfClass();
void InitEWardrobeBeechClass();
void InitEWardrobeDDGlassClass();
void InitEWardrobeDDPerfClass();
void InitEWardrobeDDBeechClass();

// The classes in their order, for the toolbox page and the tests.
const char* const* DravikQ5WardrobeNames(int32_t* count);

// 1 for an instance of EWardrobeGlass or of a class derived from it; 0 for null and while the
// wardrobes are not linked.
int32_t DravikIsWardrobe(const Snapper* obj);
// 1 for a wardrobe in a section with a gable lower than the least height that carries one, the
// height its refusal names.
int32_t DravikQ5WardrobeGablesTooLow(const Snapper* wardrobe, Snapper* section);

// ---- Methods ----
void DravikQ5WardrobeEnter(Snapper* obj, PointValue p);
// CabinetClass's drop; at the first drop a shelf 1.4 above the drawer block and the garment bar
// 0.35 below the top of the centre line.
void DravikQ5WardrobeDrop(Snapper* obj, PointValue p);
// CabinetClass's connected; on a 2.5D section the lower hanging depth and the wire shelves.
void DravikQ5WardrobeConnected(Snapper* obj, Snapper* other);
// Two wire shelves w by d on the line, marked AutoInserted: at its second end and height below it;
// as many as the line carries of such shelves already are not set in again. Not a line: nothing,
// reported in developer mode.
void DravikQ5InsertWardrobeWireShelves(Attach* line, double w, double d, double h);
int32_t DravikQ5WardrobeStackLayers(Snapper* obj, int32_t n);
// The height the wardrobe hangs at on its line, as the section's gables must clear it: the
// cabinets' height, 0.0385 lower and a rung higher. Its 3D body and what hangs in it stand
// 0.1445 lower than that (the 3D height below), where the section draws it less its raise, but
// never lower than on the floor.
double DravikQ5WardrobeHangZ(Snapper* obj, PointValue p);
double DravikQ5WardrobeStandOn3Dz(Snapper* obj, PointValue p);

// ---- Snaps, attaches and pictures ----
// The cabinet side snaps hung 0.207 below the top, left's marker 0.0315 below the bottom.
Snap* DravikQ5WardrobeSnaps(Snap* list, Snapper* obj, double w, double d, double h);
// ShelfHor, center (from the drawer block up to 0.032 below the top), DrawCenter and
// WardrobeShelves.
Attach* DravikQ5WardrobeAttaches(Attach* list, Snapper* obj, double w, double d, double h);
// The carcass (shelves when asked, the pick colour while dragged), the compartment's bottom board
// while a door stands open, and the fronts in the sub-graph InFront; all 0.021 lower.
Graph* DravikQ5NewWardrobeGraph(Snapper* obj, double w, double d, double h, int32_t doorType,
                                int32_t twoDoors, int32_t withShelves);
// The drawer block and the door leaves, shut with panel, knob and glass marks, or open.
Graph* DravikQ5NewWardrobeFronts(Snapper* obj, double w, double d, double h, int32_t doorType,
                                 int32_t twoDoors);
Graph* DravikQ5NewWardrobeToolboxGraph(Snapper* obj, int32_t twoDoors);
