// Up/down lists of attach-line chains: the accessories sitting on a chain sorted by their
// distance from the chain's start, with virtual floor and roof items, cached per line on the
// line's owner, and the nearest items above and below a point of the chain.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"

struct Snapper;
struct Attach;
struct pseq;
struct HashTable;
struct PropertyHolder;

struct UpDownItem {
    Snapper* snapper;  // null in the empty item
    double x, y;       // the drawing position of the snap connected on the line
    double pos;        // distance from the chain's start
    double upThick;
    double downThick;
    int32_t temporary;  // a floor or roof item whose snapper was made for the list
    int32_t hasFront;
    double frontUpThick;
    double frontDownThick;
};

// What a neighbour search answers; a missing neighbour is the empty item at kUpDownNoDistance.
struct UpDownNeighbours {
    double belowDist;
    double aboveDist;
    UpDownItem* above;
    UpDownItem* below;
};
constexpr double kUpDownNoDistance = 1.7976931348623147e308;

// Nonzero keeps the snapper in the list.
typedef int32_t (*UpDownFilter)(Snapper* obj);

UpDownItem* GetEmptyUpDownItem();

void InvalidateUpDown(Snapper* owner, EnumSym attachName);
pseq* GetUpDownItems(Snapper* placed, Attach* line, UpDownFilter filter);
pseq* BuildUpDownItems(Snapper* placed, Attach* line, UpDownFilter filter, int32_t sort);
pseq* GetCachedUpDown(const Snapper* owner, EnumSym attachName);
void ClearUpDownList(pseq* list);
// The free method of the owner's cache property.
void FreeCachedUpDown(PropertyHolder* holder, intptr_t hash);
UpDownItem* NewUpDownItem(Snapper* obj, double x, double y, double pos, int32_t temporary);
Snapper* MakeStepSnapper(double up, double down, int32_t front);
int32_t IsItemPositionCovered(Snapper* placed, const pseq* list, const UpDownItem* item);
UpDownNeighbours FindUpDownNeighbours(Snapper* placed, Attach* line, PointValue point,
                                      UpDownFilter filter, const Snapper* excluded, int32_t linear);
UpDownNeighbours FindUpDownNeighboursByExtent(Snapper* placed, Attach* line, PointValue point,
                                              UpDownFilter filter);

double UpThickTotal(const Snapper* obj);
double DownThickTotal(const Snapper* obj);
double ItemUpThick(const UpDownItem* item, int32_t front);
double ItemDownThick(const UpDownItem* item, int32_t front);
