// The chrome shelf cabinets and chests: chrome side panels between a beech top, bottom and back,
// with a chrome or milk-glass door, a pair of doors or drawer fronts before them. The carcass is
// drawn face by face, each face in the group of its gid, so that shelves, the front and the top
// can be layered between its side panels.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Graph;
struct Snapper;

void InitMetalChromeShelfCabinetH113Class();
void InitMetalChromeShelfCabinetGlassH113Class();
void InitMetalChromeShelfCabinetDDH39Class();
void InitMetalChromeShelfCabinetGlassDDH39Class();
void InitMetalChromeShelfChestH56Class();
void InitMetalChromeShelfChestH39Class();

const char* const* DravikQ5ChromeShelfCabinetNames(int32_t* count);

// The carcass of 13 faces: side inset p, plates t thick, boards s thick; a plate colour of kind 5
// takes the frame colour.
Graph* DravikQ5NewChromeShelfCarcass(double w, double d, double h, double p, double t, double s,
                                     rgb back, rgb frame, rgb plate);
// The drawing order: shelves on the centre line from n, then the carcass's faces, then the
// accessories on the top line; answers the next free number.
int32_t DravikQ5ChromeShelfStackLayers(Snapper* obj, int32_t n);
