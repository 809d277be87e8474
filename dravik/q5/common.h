// The small rules every class of the series asks: the product line, the standard widths, the
// class tests, who stands next to a section and owns the gable between them, whether an end
// hangs on a wall, which upright stands there, which upright line a point lies on and whether an
// accessory may hang at a place, and the article text of the gable at one end.
#pragma once

#include <cstdint>
#include <functional>

#include "kernel/basic/colour.h"
#include "kernel/basic/geom.h"

struct Attach;
struct Graph;
struct Snapper;

// ---- Product line and widths ----
constexpr double kQ5ShelfWidths[] = {0.27, 0.46, 0.65, 0.85, 1.04, 1.24};

// ProductGroup 2 when the active toolbox page is the Sindor page's, else 1.
void DravikQ5SetProductGroup(Snapper* obj);
int32_t DravikQ5IsSindor(const Snapper* obj);
int32_t DravikQ5IsShelf(const Snapper* obj);
// 0 only when the preference ShowTolvigCabinet of DravikMain is exactly "FALSE".
int32_t DravikQ5ShowTolvigCabinet();
// The largest standard width not above the width (within 1e-10), 0 below the narrowest.
double DravikQ5ShelfWidthBelow(double width);
// The width floored to a standard one; 1 when that changed it.
int32_t DravikQ5FloorToShelfWidth(double* width);
// The nearest standard width; a width on a midpoint goes to the lower one.
double DravikQ5NearestShelfWidth(double width);

// ---- Pictures ----
// One line between the projected points (a, b, c) / 2 and ((a, b, c) - (d, e, f)) / 2.
Graph* NewProjectedLineGraph(double a, double b, double c, double d, double e, double f);
// The plan picture of a 2D corner's plate, depth d and leg c: along a wall an open dashed outline,
// else the filled plate and the two board edges.
Graph* DravikQ5CornerPlateGraph(double d, double c, int32_t wall, rgb fill);
// The plan picture of a 2D corner's uprights: the board along the wall and each end's gable or
// wall upright; empty (not null) when none is drawn.
Graph* DravikQ5CornerUprightGraph(double d, double c, int32_t wall, int32_t leftDraw,
                                  int32_t rightDraw, int32_t leftWall, int32_t rightWall,
                                  int32_t leftUp, int32_t rightUp, rgb fill);

// ---- Class tests (null answers 0) ----
int32_t DravikQ5IsAntiGable(const Snapper* obj);
int32_t DravikQ5IsAntiGableAt(const Snapper* obj, int32_t position);
int32_t DravikQ5IsSindorWallMounting(const Snapper* obj);
int32_t DravikQ5IsActiveSindorWallMounting(const Snapper* obj);
int32_t DravikQ5IsDesk(const Snapper* obj);
// The section's left and right snaps lie inside the bound box of the desk, which has a live
// connection.
int32_t DravikQ5IsSectionOnDesk(Snapper* section, Snapper* desk);
int32_t DravikQ5IsSupport(const Snapper* obj);
int32_t DravikQ5IsCorner1(const Snapper* obj);
int32_t DravikQ5IsCorner2(const Snapper* obj);
int32_t DravikQ5IsCabinet(const Snapper* obj);
// A cabinet of this series or of a series that told its kind here: what the door and backward
// menu commands act on.
int32_t DravikQ5IsAnyCabinet(const Snapper* obj);
void DravikQ5AddCabinetKind(int32_t (*isKind)(const Snapper*));
int32_t DravikQ5IsStraightShelf(const Snapper* obj);
// One of the four deep 2.5D sections (not the wall-mounted one, not the plain class).
int32_t DravikQ5IsShelf25DAny(const Snapper* obj);
int32_t DravikQ5IsShelf25DWallMount(const Snapper* obj);
// Exactly one of the two 2.5D corner classes.
int32_t DravikQ5IsShelfCorner25DExact(const Snapper* obj);
// Exactly the first (second) 2.5D corner class; the other kind gives 0.
int32_t DravikQ5IsShelfCorner1_25D(const Snapper* obj);
int32_t DravikQ5IsShelfCorner2_25D(const Snapper* obj);

// ---- Side neighbours and walls ----
// The object at the section's left snap (else left2), or at right (else right2).
Snapper* DravikQ5GetSideNeighbour(const Snapper* section, int32_t left);
int32_t DravikQ5IsSideNeighbourOf(const Snapper* candidate, const Snapper* section, int32_t left);
// The wall flags (upright types) of both ends: the section's own for an end whose gable it owns
// (useOwn set), else the touching end's of the neighbour; 0 without a neighbour or where the
// section rests on the neighbour that owns the gable.
void DravikQ5GetWandSides(Snapper* section, int32_t useOwnLeft, int32_t useOwnRight, int32_t* left,
                          int32_t* right);
void DravikQ5GetUprightTypes(Snapper* section, int32_t useOwnLeft, int32_t useOwnRight,
                             int32_t* left, int32_t* right);
int32_t DravikQ5IsInLineWithNeighbour(Snapper* section, int32_t left);

// The end snap of a section on that side: left/right in drawings of product version 200 and
// older, LeftShelf/RightShelf after.
const void* DravikQ5EndSnapName(int32_t left);
Snapper* DravikQ5GetSideNeighbourRef(Snapper* section, int32_t left);
int32_t DravikQ5StandsOnSideNeighbour(Snapper* section, int32_t left);
int32_t DravikQ5StandsOnAnySideNeighbour(Snapper* section);
int32_t DravikQ5StandsOnDownLine(Snapper* section, Snapper* other);
int32_t DravikQ5CountSharedGables(Snapper* obj);
int32_t DravikQ5SharedGableCount(Snapper* section, Snapper* neighbour, const void* snapName);
double DravikQ5DeepLeftVert2Offset(Snapper* obj);
int32_t DravikQ5IsWithinDesk(Snapper* obj);
int32_t DravikQ5CheckWithinDesk(Snapper* obj);

// ---- Upright lines ----
int32_t DravikQ5IsOnRightVert(Snapper* obj, PointValue p);
int32_t DravikQ5IsOnLeftVert(Snapper* obj, PointValue p);
// Along the row of equally deep sections to the right; a section visited again ends the walk.
int32_t DravikQ5FindVertLine(Snapper* owner, PointValue p, Attach** line);
// The sections joined to the owner's right by default-group connections, in order, while the
// function answers true; a section visited again ends the walk.
void DravikQ5WalkRow(Snapper* owner, const std::function<bool(Snapper*)>& each);
int32_t DravikQ5FitsRightGable(Attach* line, PointValue p, double margin);
int32_t DravikQ5IsBeyondGable(Attach* line, PointValue p, int32_t oneSide);
int32_t DravikQ5FitsDeepGable(PointValue p, Attach* line);
Snapper* DravikQ5FindTopdecoAt(Snapper* section, int32_t left);
int32_t DravikQ5HasTopdecoAt(Snapper* section, int32_t left);
int32_t DravikQ5HasTopdecoOnLowerEnd(Snapper* section);
int32_t DravikQ5IsFlexShelf38(const Snapper* obj);
int32_t DravikQ5IsSideHung(const Snapper* obj);
int32_t DravikQ5IsUprightPosAllowed(Snapper* acc, PointValue p, Attach* line);

// ---- Gable article text ----
// The article key of the gable or upright at that end of the main object; "" for the right end
// of an extra end gable at position 2.
void DravikQ5GetGableKey(Snapper* part, int32_t left, char* key, int32_t size);
// "<article> <description>" of that end into the buffer (at most size characters); the buffer
// is left as it was when there is nothing to tell.
void DravikQ5GetGableText(Snapper* part, char* out, int32_t size, int32_t left);

// Fills the main package's calls up into the series.
void DravikQ5RegisterHooks();
