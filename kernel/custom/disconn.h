// Snap position updates around a moved snapper: after a content class has moved or reshaped a
// snapper, the drawing positions of the connected snaps around it go to the snaps' handlers, inside
// an auto-disconnect block that holds screen updates back.
#pragma once

#include <cstdint>

struct Snapper;
struct Snap;

// Nested blocks keep screen updates held back until the outermost one ends. The reset answers
// whether updates are still held back (1) or free again (0).
void SetAutoDisconnecting();
int32_t ResetAutoDisconnecting();
int32_t IsAutoDisconnecting();
// 0 for a snap that is not connected; else the reset's answer.
int32_t UpdateSnapPos(Snap* snap);
int32_t UpdateNeighborSnapPos(Snapper* obj);
