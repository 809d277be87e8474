// Vospet, the series' cross support: two braces of one length crossing between the uprights of a
// bay in the elevation, as wide as the bay and rising by sqrt(L² - w²).
#pragma once

#include <cstdint>

struct Graph;
struct Snap;
struct Snapper;

void InitVospetClass();

// sqrt(L² - w²); 0 when the brace does not reach across (w not below L).
double DravikQ5VospetRise(double w, double length);
Graph* VospetCross(double w, double length);
// The cross of the object's length (1.23 without an object).
Graph* VospetGraph(Snapper* obj, double w);
// The left snap (made, or the list's reshaped in place) of the object's length (0.9 without).
Snap* VospetSnaps(Snap* list, Snapper* obj, double w);
void VospetPutWidth(Snapper* obj, double w);
// 1 when 0.395 < w / L < 0.95 (both bounds refused within 1e-10) and w < L.
int32_t VospetFitsWidth(Snapper* obj, double w);
void AddVospetSelect(const char* toolboxPkg, int32_t antiAlias, int32_t forceFrame);
