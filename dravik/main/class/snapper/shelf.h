// Shelves that hang inside cabinets (horizontal accessories stand on them), and the wheel objects:
// a wheel taken from the toolbox and dropped on an object gives its wheel type to that object
// and to everything connected to it that has one, then removes itself.
#pragma once

#include <cstdint>

struct ItemList;
struct Snapper;

int32_t DravikIsShelfClass(Snapper* obj);
// 0 when a member of the target's group (through its elevation object) refuses wheels.
int32_t DravikAllowsWheels(Snapper* target);
// The visible items on the shelf's line take the layers from `layer` on, the last listed first;
// answers the next free layer.
int32_t DravikStackShelfLineItems(Snapper* shelf, int32_t layer);
int32_t DravikWheelArticle(Snapper* obj, int32_t kind, double quantity, ItemList* list);

void InitDravikShelfClass();
void InitDravikWheelsClass();
