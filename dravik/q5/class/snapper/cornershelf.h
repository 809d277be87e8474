// The corner wire and perforated shelves of the series: CornerWireShelf, CornerWireShelf2 (the wide
// variant of the second kind of corner), CornerPerfShelf and CornerPerfShelf2, hung in the corner
// of a 2.5D corner section: a trapezoid drawn as a wire frame or a plate with an inner panel,
// the section's frame colour, one article line, the class they become over another section, and
// their 3D body.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;

// The shape constants of a variant (1 narrow, 2 wide).
struct CornerShelfSizes {
    double t, q, r, s, e, m;
};
CornerShelfSizes DravikQ5CornerShelfSizes(int32_t variant);
// Half the length of wire k (1..10) of the variant.
double DravikQ5CornerWireHalfLength(int32_t variant, int32_t k);

Graph* MakeCornerShelfShape(int32_t variant, int32_t wire, rgb colour);
Graph* MakeCornerShelfGraph(void* list, double depth, int32_t wire, rgb colour);
Graph* MakeCornerShelfGraph2(void* list, double depth, int32_t wire, rgb colour);
Graph* MakeCornerShelf2Graph(void* list, double depth, int32_t wire, rgb colour);
Graph* MakeCornerShelf2Graph2(void* list, double depth, int32_t wire, rgb colour);
Snap* MakeCornerShelfSnaps(Snap* list, double depth, int32_t wire, rgb colour);
Attach* MakeCornerShelfAttaches(Attach* list, double depth);

int32_t IsCornerWireShelf(const Snapper* obj);
int32_t IsExactlyCornerWireShelf(const Snapper* obj);
int32_t IsExactlyCornerWireShelf2(const Snapper* obj);
void InitCornerWireShelf();
void InitCornerWireShelf2();
void InitCornerPerfShelf();
void InitCornerPerfShelf2();

// The article key of the class ("Q5 CornerWireShelfChrome"); 0 for a class of no corner shelf.
int32_t DravikQ5CornerShelfKey(const char* className, const char* colour, char* key, int32_t size);
// The class a corner shelf becomes while dragged onto the owner of the candidate attach: the
// straight shelf of its kind over a straight 2.5D section, the other corner variant over the
// other kind of corner; null when it stays. A straight class that is not linked yet gives null
// and answers *refuse 1: the place is refused instead.
const char* DravikQ5CornerShelfSwapClass(const Snapper* shelf, Snapper* owner, int32_t* refuse);
