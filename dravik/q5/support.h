// The wall supports (flat, 0.65 or 0.85 by 0.46, turned to fit a 0.46 bay) and the square
// support (a braced frame whose height comes from SquareSupportLookupTable for the bay's width),
// hung like the cross support on the left upright line of a 2.5D section.
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Snapper;

void InitWallSupportClass();
void InitWallSupport2Class();
void InitSquareSupportClass();

Graph* WallSupportRect(double w, double h);
Graph* WallSupportGraph(double w, double h);
Graph* SquareSupportFrame(double w, double h);
Graph* SquareSupportGraph(double w, double h);
Snap* WallSupportSnaps(Snap* list, Snapper* obj, double w, double h);
Snap* SquareSupportSnaps(Snap* list, Snapper* obj, double w, double h);
// 1 for the bay widths 0.46, 0.65 and 0.85 (within 1e-10).
int32_t DravikQ5IsSupportWidth(double w);
// Height and width from the table's rows of the width, in key order (the last match decides);
// 1 when a row matched.
int32_t SquareSupportPutSize(Snapper* obj, double w);
// The fine line step off the section it was put on; the neighbour moves of 2.5D sections back on
// unless kept off.
void DravikQ5ReleaseSteppedSection(int32_t keepOff);
// The turn of a wall support to the bay width w: 1 when it fits (sizes changed as needed).
int32_t DravikQ5TurnWallSupport(Snapper* obj, double w);
