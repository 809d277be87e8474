// The filing accessory of the series: a chrome frame for hanging files set into a drawer's filing
// place. It takes only drawers 0.365 to 0.555 wide and at least 0.2745 high, is always drawn at
// its catalogue size, carries hanging folders on its line along the depth, and goes away when it
// is left without a drawer.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct SnapAngle;
struct Snapper;

void DefineFilingAccClass();
// The frame: the left profile plain once placed, detailed while dragged or without a snapper.
Graph* DravikQ5NewFilingAccGraph(Snapper* obj);
Attach* DravikQ5MakeFilingAccAttaches(Attach* list);
// 1 when a drawer of that width and height takes the accessory.
int32_t DravikQ5FilingAccFits(double width, double height);
int32_t DravikQ5SnapFilingAcc(Snapper* obj, PointValue p, const SnapAngle* placement);
int32_t DravikQ5FilingAccStackLayers(Snapper* obj, int32_t n);
// The drawer whose filing place holds the accessory (the frame or the CD rack); null when its
// center is connected to nothing.
Snapper* DravikQ5FilingHolder(Snapper* obj);
// The connected accessory's section told of the change: the frame and the CD rack after they
// connect, their own reshape first.
void DravikQ5FilingConnected(Snapper* obj, Snapper* other);
