// WallHolder and WandWallHolder, the wall fastenings of a gable (kind 1: a chrome bracket screwed
// to the wall; kind 2: a chrome hook on the wall rail): on a gable's upright line, never on an
// end that hangs on the rail or whose shared gable the neighbour owns; a plan piece for the 2D
// section drawing that follows the gable's side; half an article each.
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Snapper;

void InitWallHolderClass();
void InitWandWallHolderClass();
int32_t IsWallHolder(Snapper* obj);

// The holder's picture of its kind (2 the rail hook, else the bracket).
Graph* MakeWallHolderGraph(Snapper* obj, int32_t kind);
// The one left snap (made, or the list's reshaped in place).
Snap* MakeWallHolderSnaps(Snap* list);
// The plan piece at the gable's side of the section (Q5WallHolderOffset), turned a quarter.
Graph* MakeWallHolderExtra2d(Snapper* obj);
