// The ends of a 2.5D corner, drawn at 45 degrees to the picture plane: a wall upright turned
// about its own axis, and a gable running diagonally across the corner. Each call makes a new
// graph and leaves the shared projection at rest.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;

// The wall upright at (x, y) (its flanges symmetric about (x, y - 0.021)): two flanges over the
// full height and the bars between them at the profile's pitch; no wall holders.
Graph* Q5Shelf25DCornerWandGraph(double x, double y, double height, int32_t left, rgb fill,
                                 int32_t lineFlag);
// The gable from its first post at (x, y) one depth along the diagonal: two posts, a middle strip
// unless the upright is the light one (type 3), and the wedge-shaped rungs between the posts.
Graph* Q5Shelf25DCornerGableGraph(double x, double y, double depth, double height, int32_t left,
                                  rgb fill, int32_t lineFlag, int32_t uprightType);
