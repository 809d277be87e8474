// The doors in front of a cabinet carcass in the 2.5D view: single and double solid and glass
// doors, closed or turned open about their hinges, and two sliding glass panes, with their
// handles and the marks that show glass. Every door graph holds one group Front; leaves sit in
// groups of their own inside it, handles and marks beside them.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;

// How far below the top of the opening a door of the type (1 to 17) and height has its handle.
double DravikGetHandleDrop(int32_t type, double H);
// The x of a knob from the leaf's left edge.
double DravikGetHandleOffset(int32_t hingeLeft, double W);

Graph* DravikNewDoorGraph(double W, double H, double x0, double D, double z0, int32_t type,
                          int32_t hingeLeft, int32_t open, int32_t inset, rgb colour);
// A closed right-hinged door of type 17 has no handle.
Graph* DravikNewGlassDoorGraph(double W, double H, double x0, double D, double z0, double T,
                               int32_t type, int32_t hingeLeft, int32_t open, rgb colour);
Graph* DravikNewDoubleDoorGraph(double W, double H, double x0, double D, double z0, double T,
                                int32_t type, int32_t openRight, int32_t openLeft, int32_t inset,
                                rgb colour);
Graph* DravikNewDoubleGlassDoorGraph(double W, double H, double x0, double D, double z0, double T,
                                     int32_t type, int32_t openRight, int32_t openLeft, rgb colour);
// The panes keep the path's default fill; slid, each lies over the other half.
Graph* DravikNewSlidingGlassDoorsGraph(double W, double H, double x0, double D, double z0, double T,
                                       int32_t type, int32_t slideRight, int32_t slideLeft,
                                       rgb colour);
// Two parallel strokes rising to the right in the door plane.
Graph* DravikNewGlassMarksGraph(double x, double y, double z, int32_t outline);
