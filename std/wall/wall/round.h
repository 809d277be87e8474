// The round wall: a ring sector of centre-line radius, thickness and angular extent about its
// position, from the kernel's RadiusCenterClass. It joins other walls end to end only, so it is
// never mitred and carries no openings; an end line hides where a wall of the same thickness
// is joined. Its context menu and dialogs are the straight wall's (wallmenu.h).
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Attach;

void DefineRoundWallClass();

Graph* BuildRoundWallOutline(double r, double d, double a1, double a2, int32_t leftOn,
                             int32_t rightOn);
Snap* BuildRoundWallSnaps(Snap* list, double r, double d, double a1, double a2);
Attach* BuildRoundWallAttaches(Attach* list, double r, double d, double a1, double a2);
