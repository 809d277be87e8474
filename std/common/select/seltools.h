// The two tools that build a multi-selection with the mouse: the rubber band (MultiSelectRect),
// which takes what a dragged rectangle encloses or crosses, and the pick-one-more cursor
// (MultiSelectPlus1), which adds or removes one object per pick. Each is a cursor object of the
// drawing window that puts a fresh cursor in its place after every use.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;
struct View;

void StartMultiSelectRect();
void StartMultiSelectPlus1();

// Whether the band (a positive rectangle in drawing coordinates) takes the object: through the
// selection shape of its class when it has one (a path inside the band or crossing its outline),
// else by its bound box overlapping or touching the band.
int32_t IsTakenByBand(Snapper* obj, RectValue band);
// Every object of the view's grid the band takes, locked and hidden ones left out, added to the
// multi-selection; answers how many were taken.
int32_t SelectInBand(View* view, RectValue band, const Snapper* cursor);

void InitMultiSelectRectClass();
void InitMultiSelectPlus1Class();
