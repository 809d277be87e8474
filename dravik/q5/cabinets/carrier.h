// What a loose shelf hands on to the object that carries it at its centre snap: a double click
// and the context menu. A shelf that lost its carrier (a damaged or edited drawing) ignores the
// click and adds no menu items.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct pseq;

// The carrier's click2 with the same arguments.
void DravikPavonexCenterClick2(Snapper* shelf, PointValue p);
// The carrier's context menu with the same arguments.
void DravikCarrierContextMenu(Snapper* shelf, pseq* items, PointValue p);
