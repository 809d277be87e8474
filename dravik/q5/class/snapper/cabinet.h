// CabinetClass, the base of the series' cabinets that hang between two uprights and fill the bay
// (0.021 narrower than its 2D section): their snapping rules (bay width and depth, the wall-hung
// side, VertAccSnapDiff, IsLeft), the wall holders beside them, their 3D offsets and the
// context-menu switch Backward.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Snapper;
struct pseq;

void InitCabinetClass();
int32_t DravikQ5CabinetLineFilter(Snapper* obj);
// The callback of the Backward menu item: the selected cabinet (or the cabinet a selected front
// belongs to) turns.
void ToggleBackward();
// The check of the second pass before the line search: 0 accepted, else refused (the object's
// DownThick, VertAccSnapDiff and IsLeft set as the place asks).
enum Q5CabinetFit : int32_t {
    kCabinetFits = 0,
    kCabinetRefused = 1,
    // Refused with the shifted point of the pass (a 0.383 cabinet on a first line of a 0.52 bay).
    kCabinetRefusedHere = 2,
};
int32_t DravikQ5CabinetFit(Snapper* cabinet, Attach* line, PointValue q, double angle,
                           PointValue saved);
// The cabinet's menu items: a separator and the check item Backward.
void DravikQ5CabinetMenu(Snapper* cabinet, pseq* items);
