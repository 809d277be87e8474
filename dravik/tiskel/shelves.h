// What hangs between the compact series' uprights: the base of everything hung on a gable line
// (VerticalAcc of the series), the straight shelves' base that fits a shelf between two
// gables, the wire, metal and CD shelves built on it, the cosmetic tray hung on a gable, the
// plates laid on the shelves and the castor tokens put under the sections.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct DravikColor;
struct Graph;
struct Q5DragState;
struct Snapper;
struct SnapperClass;

void InitTiskelVerticalAccClass();
void InitTiskelStraightShelfClass();
void InitTiskelWireShelfClass();
void InitTiskelWireFrameClass();
void InitTiskelMetalShelfClass();
void InitTiskelCDShelfClass();
void InitTiskelKosmeticShelfClass();
void InitTiskelPlateClass();
void InitTiskelWheelClass();
void InitTiskelWheelAClass();
void InitTiskelWheelBClass();
void InitTiskelWheelCClass();
void InitTiskelWheelDClass();
// A fresh castor token of the wheel's class and kind on the drawing window's cursor.
void DravikTiskelPutNextWheel(Snapper* wheel);
void InitTiskelGlassPlateClass();

// The first of the two rounds of a drag onto a gable line: the pointer saved, then the object's
// animate run at it shifted by half the left neighbour of the main object and 0.155 down, the
// nested-round flag set only while that runs (also when it unwinds).
void DravikTiskelFirstRound(Snapper* obj, Q5DragState* drag, PointValue p, Snapper* main);
// 1 for an instance of the series' own VerticalAcc (the main series' namesake does not count).
int32_t DravikTiskelIsTiskelVerticalAcc(Snapper* obj);
// 1 when the shelf's kind, colour and depth have a width table with a row of that width. A
// kind without its table is refused (reported once).
int32_t DravikTiskelIsValidShelfWidth(const DravikColor* colour, double width, double depth,
                                      Snapper* shelf);
// The width table's name of the shelf's kind, colour and depth.
void DravikTiskelShelfWidthTable(const DravikColor* colour, double depth, Snapper* shelf, char* out,
                                 int32_t size);
// The width between the pair of gable lines (the owner's main object's width without the far
// one) and the depth: the section's when the shelf takes the depth of what it hangs in.
void DravikTiskelShelfSizeFor(Snapper* shelf, Snapper* owner, Attach* a, Attach* b, double* width,
                              double* depth);
// The far gable line of the bay whose line was met near p; on an inner line its inner twin.
int32_t DravikTiskelFindShelfPair(Snapper* owner, PointValue p, Attach* line, Attach** far);
// 0 when a wire shelf at a shared corner finds no partner shelf at its height on the
// neighbour's elevation (the shelf is marked with a cross).
int32_t DravikTiskelCheckSharedGableShelf(Snapper* shelf);
int32_t DravikTiskelHasMatchingShelf(Snapper* shelf, Snapper* elevation);
// 1 when the shelf's section shares its left gable with the section it hangs beside in a
// corner: the shelf needs a corner fitting.
int32_t DravikTiskelNeedsInCornerFitting(Snapper* shelf);

int32_t DravikTiskelIsWireShelf(const Snapper* obj);
int32_t DravikTiskelIsWireFrame(const Snapper* obj);
int32_t DravikTiskelIsMetalShelf(const Snapper* obj);
// An instance of the series' plate base (the glass plate).
int32_t DravikTiskelIsPlate(const Snapper* obj);
// 1 when the plate lies on a wire frame: the frame's article carries it.
int32_t DravikTiskelIsPlateInWireFrame(const Snapper* plate);
// 1 when the catalogue has a plate for the shelf's size (of equal sizes the row whose key sorts
// last); the plate takes that size. A corner shelf, a size without a row or no table: 0.
int32_t DravikTiskelMatchGlassPlate(Snapper* plate, Snapper* shelf);
// A new plate in the page's plate colour laid on the frame's centre attach; none (and the
// console told) when the catalogue has no plate for the frame, or when one lies there already.
Snapper* DravikTiskelInsertFramePlate(Attach* center);
const char* DravikTiskelGlassPlateWidthCode(double width);
const char* DravikTiskelGlassPlateDepthCode(double depth);
void DravikTiskelGlassPlateKey(const Snapper* plate, char* key, int32_t size);

// The wire grid: two bars along the depth's ends and the wires between them (cross wires k,
// long wires m, at least 2).
Graph* TiskelAddWireGrid(double w, double d, double h, int32_t k, int32_t m, rgb fill);
Graph* TiskelWireShelfGraph(Snapper* shelf, double w, double d, double h, int32_t type, rgb fill);
int32_t TiskelWireCrossCount(int32_t type);
int32_t TiskelWireLengthCount(double width);
Graph* TiskelMetalShelfGraph(double w, double d, double h, rgb fill);
Graph* TiskelCDShelfGraph(double w, double d, double h, rgb fill);
// The CD dividers below a CD shelf that wide.
int32_t TiskelCDDividerCount(double width);
double TiskelCDDividerX(int32_t i);
