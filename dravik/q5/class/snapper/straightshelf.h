// StraighShelfClass (spelled so), the base of the series' shelves that hang across a bay from
// the upright line at their left end to the one at their right end: the rules that decide where
// such a shelf may hang, how wide and deep it becomes there, which catalogue widths exist for it
// (the widths tables "<Class><Colour><dcm>Widths" of the series database) and the upkeep of the
// objects around it.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Attach;
struct DravikColor;
struct Snap;
struct Snapper;

void InitStraighShelfClass();

int32_t DravikQ5IsStraightShelfWidth(const DravikColor* colour, double width, double depth,
                                     Snapper* shelf);
int32_t DravikQ5IsWireShelfExtraWidth(double width, const char* table);
void DravikQ5GetStraightShelfSnapArgs(Snapper** carrier, PointValue* point);
int32_t DravikQ5FindShelfFarLine(Snapper* shelf, Snapper* carrier, PointValue p, Attach* line,
                                 Attach** far);
void DravikQ5StraightShelfSize(Snapper* shelf, Snapper* carrier, Attach* line, Attach* far,
                               double* width, double* depth);
int32_t DravikQ5CanPlaceStraightShelf(Snapper* shelf, Snapper* section, double width, double depth,
                                      int32_t found);
int32_t DravikQ5DepthFitsGables(double depth, Snapper* section);
int32_t DravikQ5FlexShelfFits(Snapper* shelf, Snapper* section, double depth);
int32_t DravikQ5IsShelfLineObstacle(Snapper* item);
int32_t DravikQ5IsShelfFarEndFree(Snapper* shelf, Attach* line, double x, double y);
int32_t DravikQ5IsTerminalOrCDShelf(Snapper* obj);
int32_t DravikQ5SnapToTerminalFittings(Snap* snap, Attach* line, Attach* far, double depth,
                                       PointValue* point);
void DravikQ5RefreshStackedItems(Snapper* section);
int32_t DravikQ5OverlapsOnUpright(Snapper* item, int32_t* below, int32_t* above);
int32_t DravikQ5StraightShelfFitsCorner(Snapper* shelf);
// The plan corner piece at that end of the section: an end whose gable the neighbour keeps, where
// the section hangs on a Dravik2D at its end snap (named into *snap); null otherwise.
Snapper* DravikQ5CornerPieceAt(Snapper* main, int32_t left, EnumSym* snap);
int32_t DravikQ5MatchesCornerShelf(Snapper* shelf, Snapper* ref);
// The side flag and count-vertical flag the line filter reads (set by the shelf's own search).
void DravikQ5SetShelfLineFlags(int32_t side, int32_t countVertical);
