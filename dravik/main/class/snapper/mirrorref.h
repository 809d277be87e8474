// DravikMirrorRefClass, the base of the elevation objects that mirror a plan section: the drawing
// order of a row of 2.5D sections and of what hangs on each, and the shared-gable rule that
// every drawing, snapping and article function of the series asks: which of two neighbouring
// sections draws and owns the gable between them, with which height and depth.
#pragma once

#include <cstdint>

struct Graph;
struct Snapper;

// One side of a section.
struct GableInfo {
    int32_t draw;  // this section draws the gable (and offers its vertical line)
    int32_t own;   // the gable belongs to this section
    double height;
    double depth;
};

// Fills both records for a plan section; nothing for a missing or dead one. With the trace flag
// the inputs go to the debug console.
void DravikGetCommonGables(Snapper* section, int32_t trace, GableInfo* left, GableInfo* right);
// 1 when a main-series section hangs on the neighbour (on its line down, or at its downLeft or
// downRight).
int32_t DravikHangsOnNeighbor(Snapper* section, Snapper* neighbour);
int32_t DravikIsVerticalNotWandAcc(Snapper* obj);
// Numbers the accessories that hang on the right gable of the 2.5D section when it draws that
// gable; answers the next free number.
int32_t DravikLayerSharedGableAccs(Snapper* section25d, int32_t n);
// The plan symbol of a section top.
Graph* DravikTopSheetGraph(const char* text, double w, double d, double x, int32_t showText,
                           uint32_t fill, int32_t lineColourIndex, int32_t openFront);

// The next section of a row in direction phi (0 to one end, pi to the other) of a walk that
// started at the section start.
Snapper* DravikRowNext(const Snapper* start, const Snapper* section, double phi);

// The order in which two objects were made, kept with each object in the drawing: 1 when a was
// made after b. An object that has no number yet gets the next one.
int32_t DravikCreatedAfter(Snapper* a, Snapper* b);
// Gives the object the next number of creation unless it has one (a read object keeps its own;
// the counter moves past it).
void DravikNoteCreation(Snapper* obj);
// A copy is a new object: it takes the next number.
void DravikRenewCreation(Snapper* obj);
// The number's property symbol, registered with the package's symbols (drawings store it).
void DravikRegisterCreationOrder();

void InitDravikMirrorRefClass();
