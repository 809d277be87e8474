// What the product's base classes ask of the main shelving series. The series registers its
// answers at its init; until then the neutral answers hold: no corner shelf, no shelf section,
// no gable update running, nothing to prepare, no wall accessory holder.
#pragma once

#include <cstdint>

struct Snapper;

struct DravikQ5Hooks {
    // Its class is exactly one of the two corner shelves of the series' 2.5D view.
    int32_t (*isShelfCorner25D)(Snapper* obj);
    // An instance of one of the series' 2.5D shelf sections.
    int32_t (*isShelf25D)(Snapper* obj);
    // The counter of running gable-item updates after adding the step (0 only reads it).
    int32_t (*gableItemsBusy)(int32_t step);
    // Prepares a plan section for stretching the gable height on that side.
    void (*prepareGableHeights)(Snapper* section, int32_t leftSide);
    // An instance of the series' wall accessory holder.
    int32_t (*isWandAccHolder)(Snapper* obj);
};
void SetDravikQ5Hooks(const DravikQ5Hooks& hooks);

int32_t DravikQ5IsShelfCorner25D(Snapper* obj);
int32_t DravikQ5IsShelf25D(Snapper* obj);
int32_t DravikQ5GableItemsBusy(int32_t step);
void DravikQ5PrepareGableHeights(Snapper* section, int32_t leftSide);
int32_t DravikQ5IsWandAccHolder(Snapper* obj);
