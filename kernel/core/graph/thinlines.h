// The outlines of very many thin solid vectors (an imported model's plan outline holds one per
// facet edge, millions of them) drawn on the screen as one picture: the vectors are rasterised
// into a one-bit picture of the view, which is put on the window in one blit and kept for the
// next redraw while the collection and the view's placement stay the same. The pixels are those
// the vectors drawn one by one would give.
#pragma once

#include "kernel/core/graph/graph.h"

struct PixWindowRec;

// Draws the collection's vectors placed at base, rotation and scale (the walk's mapping of its
// children) and answers true; false when it is not such an outline (not all alike thin solid
// vectors with room reserved) or the window cannot take the picture, and the walk draws it.
bool DrawThinVectorCollection(PixWindowRec* px, const Graph* collection, PointValue base,
                              double rotation, double scale, int layer2);

// The kept picture of the collection goes (it is being deleted).
void ForgetThinVectorPicture(const Graph* collection);
// Every kept picture goes.
void FreeThinVectorPictures();
// How many pictures are kept, and how many times one was made (for the tests).
int CountThinVectorPictures();
int64_t CountThinVectorRasterisings();
