// The filing drawer of the series: a pull-out frame for hanging files under a wire shelf. It
// takes the width the filing-drawer table gives for the shelf's width and colour (the last
// matching row wins) and the shelf's colour; a double click pulls it out with its folders.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct SnapAngle;
struct Snapper;
struct SnapperClass;

void DefineFDrawerClass();
// The drawer's width for a carrier of the width and colour: 1 with *width set when a row
// matches (RoundToInt (carrier width x 1000) its fits, the colour its color), else 0.
int32_t DravikQ5FilingDrawerWidth(double carrierWidth, const char* colour, double* width);
// The width in whole centimetres of the article key: 44 is sold as 43.
int32_t DravikQ5FilingDrawerKeyCm(double width);
Graph* DravikQ5NewFDrawerGraph(double w, double d, double h, int32_t open, uint32_t rgb);
Graph* DravikQ5NewFDrawerPlan(Snapper* obj);
int32_t DravikQ5SnapFDrawer(Snapper* obj, PointValue p, const SnapAngle* placement);
void DravikQ5ClickFDrawer(Snapper* obj, PointValue p);
SnapperClass* DravikQ5SelectFDrawer(const char* toolboxPkg, int32_t a, int32_t b);
