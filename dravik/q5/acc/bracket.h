// Bracket, BracketW25 and BracketW35: the L-shaped chrome brackets of the series that hang by
// their post on an upright line of a gable and offer horizontal accessories the middle of their
// arm. The arm points to the side of the line the pointer is on; brackets at one height take
// different depth places (AccY) from a short list, two on a shallow section; a bracket keeps
// clear of the cabinets on its side of the line and takes the section's chrome or clear finish.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitBracketClass();
void InitBracketW25Class();
void InitBracketW35Class();
// 1 for a bracket of any width.
int32_t IsBracket(Snapper* obj);

// The toolbox entries (kind 4).
SnapperClass* SelectBracket(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectBracketW25(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectBracketW35(const char* toolboxPkg, int32_t a, int32_t b);

// The 2.5D drawing: the arm and the post as bars 0.004 square, the arm pointing to +x when
// isLeft is set (arm first), else to -x (post first).
Graph* BuildBracketGraph(double width, double accY, rgb colour, int32_t isLeft);
Graph* NewBracketGraph(double width, double accY, rgb colour, int32_t isLeft);
// The one snap "left" at the origin; its marker drawn at the projection of (0, accY, 0).
Snap* MakeBracketSnaps(Snap* list, double width, double accY);
// The side view of the toolbox: the hanging point's dot and the post with its bevelled arm.
Graph* BuildBracketIcon(double width, double height, double radius);
// The first of 0.1, 0.17, 0.24, 0.3 (the first two only on a section less deep than 0.383) that
// no bracket at the point's height, or 0.183 above it, has taken; 1 with it, 0 when all are.
int32_t ChooseBracketAccY(Snapper* bracket, Attach* line, PointValue point, double* accY);
// While a bracket is placed: a cabinet counts as an obstacle when the bracket points to the
// line's own side.
int32_t AcceptBracketObstacle(Snapper* obj);
// The bracket's side from the pointer: 1 when the direction from the bracket's drawn point to
// the pointer, less the carrier's turn and the snap angle, lies strictly between 0 and pi.
int32_t BracketSide(PointValue candidate, double accY, PointValue pointer, double carrierRot,
                    double snapAngle);
