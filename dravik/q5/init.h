// DravikQ5, the package of the firm's main shelving series: child of DravikMain, parent of the
// series' toolbox packages. It owns the series' table database q5.db, its resource folder and
// texts, its class registry (dravik/q5/registry), five property symbols and its part of a
// drawing file: the values of nine choices of its toolbox page.
#pragma once

#include "kernel/pkg/pkg.h"

// Creates DravikMain first when needed, then the package once; later calls change nothing.
void DravikInitQ5Pkg();
// The package class, for the toolbox packages that run its init and resource slots.
PkgClass* DravikQ5PkgClass();

// The series' property symbols.
namespace DravikQ5Prop {
extern property WallHolderType;
extern property FrontFillingType;
extern property CanHoldSlidingDoor;
extern property ProductGroup;
extern property VertAccSnapDiff;
}  // namespace DravikQ5Prop

// Slots, also for the tests.
char* DravikQ5ResFolder(PkgObject* pkg, char* buffer);
intptr_t DravikQ5LoadDrawingData(PkgObject* pkg);
intptr_t DravikQ5SaveDrawingData(PkgObject* pkg);
intptr_t DravikQ5ReloadDb(PkgObject* pkg);
intptr_t DravikQ5LoadDbOnce(PkgObject* pkg);
intptr_t DravikQ5LoadRes(PkgObject* pkg);

// The plain choices of the package's section, in their order after the colour choice that
// drawings of product version 100 and older hold first; the colour-style height choices sit
// between the second and the third.
constexpr const char* kQ5OldColourChoice = "ShelfColorChoice";
constexpr const char* kQ5LeadingChoices[] = {"ShelfTypeChoice", "ShelfDepthChoice"};
constexpr const char* kQ5HeightChoices[] = {"ShelfHeightChrome38Choice",
                                            "ShelfHeightChrome60Choice", "ShelfHeightClear38Choice",
                                            "ShelfHeightClear60Choice"};
constexpr const char* kQ5TrailingChoices[] = {"WireShelfDepthChoice", "WoodPlateColor",
                                              "GlassPlateColor"};
// The last product version whose drawings hold the colour choice.
constexpr int32_t kQ5LastColourChoiceVersion = 100;
