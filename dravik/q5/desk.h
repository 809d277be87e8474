// Q5Desk: the free-placed desk of the series, a top on two T-shaped leg frames. Sections stand
// beside or over it through its desk attaches; its width is kept to the catalogue's 1.3 and 1.6.
#pragma once

#include <cstdint>
#include <vector>

#include "dravik/q5/body3d.h"

struct Attach;
struct Graph;
struct ItemList;
struct Snap;
struct Snapper;

void InitQ5DeskClass();

// The plan graph (top, frame bar, leg frames) in the desk's colour; palette colour 30 without a
// desk. The second graph is the same in palette colour 30.
Graph* Q5DeskPlanGraph(Snapper* desk);
Graph* Q5DeskSecondGraph(Snapper* desk);
// One leg frame at (x, y), turned half round for the right one.
Graph* Q5DeskLegGraph(double x, double y, int32_t left, int32_t lineIndex);
// Given the desk's own list, the snaps or attaches are placed again in their order.
Snap* Q5DeskSnaps(Snap* list, Snapper* desk);
Attach* Q5DeskAttaches(Attach* list, Snapper* desk);

// The width the rule allows for the colour: 1.6 for milk glass; else 1.3 unless the width asked
// lies 1e-10 or more beyond 1.345.
double Q5DeskAllowedWidth(const char* colour, double width);
// "Q5 Desk<colour><cm>" into the buffer.
void Q5DeskKey(const char* colour, double width, char* key, int32_t size);
// The status text "Desk <colour> Length  1.60m  Width  0.80m" in the user's language.
void Q5DeskStatusText(Snapper* desk, char* text, int32_t size);

// The body's boxes: the top (its lower face at the frame height), two leg frames of a foot across
// the desk, a post and an arm, and the bar between the arms.
std::vector<Q5Box> Q5DeskBoxes(double width, double depth, double height, const char* colour);
