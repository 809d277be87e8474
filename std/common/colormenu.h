// The colour-change entry of object context menus: an object with surfaces (not of the package
// "Simple") offers "Change colour", which opens the surface dialog, when the user level allows
// colour changes (feature kind 20; the shipped level 22 does not).
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct pseq;

// 1 when a user of the level is offered the entry for the object.
int32_t OffersColorChange(const Snapper* obj, int32_t userLevel);
// The hook the drawing window runs after an object's own context-menu entries.
void StdColorChangeMenuHook(Snapper* obj, pseq* items, PointValue p);
// Adds the hook once per process.
void InstallStdColorChangeMenu();
