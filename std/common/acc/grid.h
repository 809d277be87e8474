// The grid: a rectangular field of snap points at a fixed spacing with an axis cross at one corner.
// Other 2D objects snap onto its points and move with it; it is never printed. Its width and
// depth stretch in whole metres between 1 and 100.
#pragma once

#include <cstdint>

struct Snapper;
struct Graph;

// The spacing: at least 0.01.
double GetGridSpacing(const Snapper* grid);
// Points across and down: width / spacing rounded (halves up) plus one, at most 101.
int32_t GridPointCount(double length, double spacing);

Graph* GridGraph(int32_t nx, int32_t ny, double spacing);
Graph* GridPickGraph(int32_t nx, int32_t ny, double spacing);

void InitGridClass();
// The grid's rebuild: graphs, handles and one attach per point. Points that a smaller grid no
// longer has lose their attaches and the connections made there.
void ReshapeGrid(Snapper* grid);
