// The series' plates: wood and glass plates laid on a straight wire shelf, which take the size of
// the catalogue plate made for that shelf (the match tables "<Class>MatchTable" and the widths
// tables "<Class><Colour>D<depth code>Widths" of the series database) and refuse a shelf the
// catalogue has none for; the corner plates of the corner wire shelves, which change their class
// to fit the shelf under them while dragged; and the auto-inserted glass plate, which lists
// nothing. The plate's picture, box, snap and attach builders serve the compact series too.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

void InitWoodPlateClass();
void InitGlassPlateClass();
void InitWoodPlateCorner1Class();
void InitWoodPlateCorner2Class();
void InitGlassPlateCorner1Class();
void InitGlassPlateCorner2Class();
void InitAutoInsertedGlassPlateClass();

// The plate in the oblique view: its top, front edge and side edge filled with the colour,
// outlined in the contrast colour (in the drag colour while the plate is dragged).
Graph* MakePlateShape(Snapper* obj, double w, double d, double h, rgb fill);
// The plate's box, three faces without colours.
Graph* MakePlateBoxGraph(Snapper* obj, double w, double d, double h);
// The snap center (Q5PlatePoint) at the plate's origin, its marker at the front of the top; the
// list's own snap reshaped in place when one is given.
Snap* MakePlateSnaps(Snap* list, Snapper* obj, double w, double d, double h);
// The line ShelfHor across the middle of the top (Q5ShelfLineH, zgroup horizontal), on which the
// items stand that stand on a shelf.
Attach* MakePlateAttaches(Attach* list, Snapper* obj, double w, double d, double h);

// The depth code of a plate depth ("36", "58", "23"), null for any other depth; the depth of a
// code, 0 for an unknown one.
const char* DravikQ5PlateDepthCode(double depth);
double DravikQ5PlateDepthFromCode(const char* code);
// Whether the catalogue has a plate of the class for the shelf; when it has and the plate's size
// differs, the plate takes the catalogue size and is reshaped. A corner wire shelf, a shelf size
// without a plate, a width code without a width or a depth code without a depth: 0, the plate's
// size unchanged.
int32_t DravikQ5MatchPlateSize(Snapper* plate, Snapper* shelf, const char* className);
// The article key of the plate in the class's catalogue, written into key (size bytes).
void DravikQ5PlateArticleKey(Snapper* plate, const char* className, char* key, int32_t size);

// The class a corner plate over the shelf becomes while dragged: a straight plate over a straight
// wire shelf, the corner plate of the shelf's kind over a corner wire shelf; null when it stays
// (another colour than the class change's, a plate of that class already, any other shelf).
const char* DravikQ5CornerPlateTarget(const Snapper* plate, const Snapper* shelf);
