// The standard package StdCommon: the parent of every content package and of the product
// package, so its slots are their defaults; owner of the shared content symbols, the standard
// classes, the print settings and the calculation list. A slot that does something particular to
// the standard package does only the package base class's part for any other package.
#pragma once

#include "kernel/pkg/pkg.h"
#include "std/common/stdsyms.h"

// Creates the package once; every later call changes nothing.
void InitStdCommon();

// The light package builds no toolbox page of its own: its light source is in the 3D section of
// the standard page.
int32_t LightPkgHasToolbox();

// Writes the preference file; 1 when written. The first failure after a success is told to the
// user, so that a failing disk is not reported at every keystroke, nor ever silently ignored.
int32_t SaveStdCommonPrefs();
// 1 while no product package is the main package: the calculation list gives the drawing's
// price.
int32_t CalcListGivesPrice();
// After a value typed into the calculation sheet while it shows the whole drawing's rows, the
// price having been up to date before: the drawing's price takes the list's new part at once;
// 0 when the price must be recalculated instead.
int32_t FollowCalcPrice();

// The package base class's slot (the default part of a standard slot), called with the package.
intptr_t RunBasicPkgSlot(PkgObject* pkg, int32_t slot);
