// What stands on kitchen tables and worktops: the bowls, glasses, cups, plate, tray, bottles,
// candlestick and the two small appliances. Each stands on the object it is dropped on, tells
// what it is in the status line, lists one article line and has a body in 3D.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

// The class initialiser of a member by its class name, or null for another name.
void (*GetTablewareInit(const char* name))();

// A bowl has two sizes: below 0.25 (not within 1e-10 of it) 0.2, otherwise 0.3.
double LimitBowlRadius(double wanted);

// The seven candle lights of a candlestick and its point in the own frame of each: the lights'
// positions in drawing coordinates (turned with the candlestick) and their levels (negated
// heights).
struct CandleLight {
    double x, y, z, intensity;
};
int32_t GetCandleLights(Snapper* candlestick, CandleLight* lights, int32_t capacity);

// The height of the drink in a tumbler as a part of its height.
constexpr double kFluidLevel = 0.6;
