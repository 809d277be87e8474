// The new stairs family: flights of steps (NewStairs) and ramps (Ramp), both BasicStairs, the
// landings between them and the banisters along their sides. They snap together and carry one
// another in height: a level set by a snap is provisional (IsFlying) until the snap is
// confirmed, and a drop without confirmation restores the last confirmed level (oldZ).
// Levels are stored as z; the elevation shown is minus z. Handles are of the scaled stretch
// class, which keeps their size on the screen at every drawing scale.
// Flights of steps and landings hand their cut-outs of the rendered floor and roof planes to
// the 3D kernel when it asks (slot trimPlane3D); ramps cut none.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct Graph;
struct Snap;
struct Attach;
struct Snapper;
struct SnapperClass;
struct PropertyHolder;
struct TrimSet3D;

// ---- numbers ----
constexpr double kStairsLevelStep = 0.18;  // a landing's top above its level, and the ramps' offset
constexpr double kBanisterRailHeight = 1.2;  // the rail above the pitch line or landing top
constexpr int32_t kMaxStairSteps = 10000;

// Steps for a rise: height / step height to the nearest whole, at least 1 and at most 10,000
// (non-positive or non-finite values give 1).
int32_t StairStepCount(double height, double stepHeight);
// Whole degrees of atan(height / depth), truncated; a ramp of length 0 stands at 90.
int32_t RampGradientDegrees(double height, double depth);
// The stored level (z sense) of what stands at local y on a flight or ramp: one height from the
// down edge (y = depth) to the up edge (y = 0), for stairs one step height higher.
double StairsStandOnZ(double z, double depth, double height, double stepHeight, double y);

// The level rules between flights and landings. A flight snapping its end onto a landing at
// landingZ takes this z; a landing snapping onto a flight's end line takes this z.
double FlightZAtLanding(bool ramp, bool upEnd, double landingZ, double flightHeight);
double LandingZAtFlight(bool ramp, bool upLine, double flightZ, double flightHeight,
                        double landingZ);
// Whether a flight or landing at z cuts the rendered plane at level c (how far below it they
// lie is measured from the plane).
int32_t NewStairsCutsPlane(double z, double height, double c);
int32_t LandingCutsPlane(double z, double c);
// Where a flight's cut-out starts along y (0 for the whole outline), z measured from the plane.
double NewStairsCutStart(double z, double depth, double height);
// The cut-outs' outlines, and the classes' trimPlane3D slots.
Graph* NewStairsTrimOutline(const PropertyHolder* stairs, double level);
Graph* LandingTrimOutline(const PropertyHolder* landing);
void NewStairsTrimPlane(Snapper* stairs, PointValue position, double level, double extentA,
                        double extentB, TrimSet3D* cutOuts);
void LandingTrimPlane(Snapper* landing, PointValue position, double level, double extentA,
                      double extentB, TrimSet3D* cutOuts);

// A landing's snap point coordinate along its edge, so that a flight of width flightWidth stays
// whole on an edge of the given length.
double ClampLandingSnapCoord(double v, double flightWidth, double edgeLength);

// What lies on a landing edge, measured from the edge's start: t its place, upThick and
// downThick how far it reaches before and after it.
struct EdgeItem {
    double t, upThick, downThick;
};
// The free gap on an edge of the given length around the match point q: where it starts from
// the edge's start, and its length.
struct BanisterGap {
    double start, length;
};
BanisterGap FindBanisterGap(double q, double edgeLength, const std::vector<EdgeItem>& items);
double BanisterGapLength(double q, double edgeLength, const std::vector<EdgeItem>& items);

// ---- objects ----
int32_t IsNewStairs(const Snapper* obj);
int32_t IsRamp(const Snapper* obj);
int32_t IsBasicStairs(const Snapper* obj);
int32_t IsLanding(const Snapper* obj);
int32_t IsBanister(const Snapper* obj);
int32_t RampGradient(const Snapper* ramp);
void PutNewStairsMaterialSurfaces(Snapper* stairs);
void PutRampMaterialSurfaces(Snapper* ramp);
void SetBanisterType(Snapper* banister, int32_t type);

Graph* NewStairsPlanGraph(const PropertyHolder* stairs, int32_t steps);
Graph* RampPlanGraph(const PropertyHolder* ramp);
Snap* NewStairsSnaps(Snap* list, double width, double depth);
Attach* NewStairsAttaches(Attach* list, double width, double depth);

// The level protocol's steps, shared by flights and landings: the group of obj (itself left
// out) moves by dz and becomes flying; confirming ends every flying member's flight at its
// level; restoring puts each back to its oldZ.
void CarryGroupLevel(Snapper* obj, double dz);
void ConfirmGroupLevels(Snapper* obj);
void RestoreGroupLevels(Snapper* obj);
// The drop of flights and landings.
void StairsFamilyDrop(Snapper* obj, PointValue p);

// The status texts.
void NewStairsInfoText(Snapper* stairs);
void RampInfoText(Snapper* ramp);
void LandingInfoText(Snapper* landing);
void BanisterInfoText(Snapper* banister);

// The classes, defined lazily by the package's registry.
void DefineScaledStretchClass();
void DefineBasicStairsClass();
void DefineNewStairsClass();
void DefineRampClass();
void DefineLandingClass();
void DefineBanisterClass();
