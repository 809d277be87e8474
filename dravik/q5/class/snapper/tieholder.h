// TieHolder, the Sindor tie rack: a slanted rod through the depth of a section beside one
// upright, with twelve pegs sideways, left-hand or right-hand of its line by where the pointer
// is; it keeps clear of the other vertical accessories on its side of the upright and carries a
// line for the ties that hang on it.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

void InitTieHolderClass();
int32_t IsTieHolder(Snapper* obj);
void DefineTieHolderSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);

Graph* MakeTieHolderGraph(void* ignored, Snapper* obj);
Graph* MakeTieHolderLeftGraph(Snapper* obj);
Graph* MakeTieHolderRightGraph(Snapper* obj);
Snap* MakeTieHolderSnaps(Snap* list, Snapper* obj);
Attach* MakeTieHolderAttaches(Attach* list, Snapper* obj);
// The vertical accessories that block the holder on a line: tie holders only on the side the
// last snap decided.
int32_t TieHolderLineFilter(Snapper* obj);
// The checks of a snap onto the line with the pointer at p: the hand and line-check distance
// taken (the holder reshaped when they change) and the free place found; 1 with the place, 0
// when the holder is refused there (no section, a wall end of that line, the outer lines of a
// 0.52 section, no room).
int32_t DravikQ5TieHolderPlace(Snapper* holder, PointValue p, Attach* line, PointValue* q);
