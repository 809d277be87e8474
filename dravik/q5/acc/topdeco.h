// Topdeco, the finishing strip of the series laid over the top of a gable in the plan, and its
// two lamps TopdecoLight and TopdecoLight2. A strip takes its length from the section's depth
// and its finish (TopdecoLookupTable of q5.db); on an end that hangs on the wall it is a short
// chrome piece turned across the gable. Strips on one section keep clear of each other and a
// refused place snaps back to the last free one of the same drag. A lamp hangs on either end of
// a strip, the small one only on a chrome strip of 0.28, 0.41 or 0.62; each lights the render
// with a white point light above its gable.
#pragma once

#include <cstdint>

#include "kernel/basic/colour.h"

struct Attach;
struct Curve;
struct Graph;
struct Snap;
struct Snapper;
struct SnapperClass;

void InitTopdecoClass();
void InitTopdecoLightClass();
void InitTopdecoLight2Class();
// A strip or a lamp (the lamps derive from the strip).
int32_t IsTopdeco(Snapper* obj);
int32_t IsTopdecoLight2(Snapper* obj);
// A strip of the small lamp's lengths in chrome.
int32_t IsTopdecoLightable(Snapper* obj);

// The toolbox entries: the strip (kind 3) and the lamps (kind 4).
SnapperClass* SelectTopdeco(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectTopdecoLight(const char* toolboxPkg, int32_t a, int32_t b);
SnapperClass* SelectTopdecoLight2(const char* toolboxPkg, int32_t a, int32_t b);

// The wall form: 1 when the strip sits on (or, free, has the length of) a wall piece; then the
// offset across the gable and the turn in degrees.
int32_t GetTopdecoWallPlacement(Snapper* deco, double* offset, double* angle);
// Whether the strip is turned the other way where it sits; negates offset and angle when so and
// keeps the answer in Backward.
int32_t ApplyTopdecoBackward(Snapper* deco, double* offset, double* angle);
Graph* BuildTopdecoGraph(Snapper* deco, double depth, rgb colour);
Graph* BuildTopdecoGraph2(Snapper* deco, double depth, rgb colour);
Snap* BuildTopdecoSnaps(Snap* list, Snapper* deco);
Attach* BuildTopdecoAttaches(Attach* list, Snapper* deco, double depth);
// The strip's collision outline: across its middle while dragged, else the diagonal of its
// footprint grown by 0.01.
Curve* GetTopdecoCollideCurve(Snapper* deco, Snapper* other);

// The snapping steps against the section: each answers its result and sets *changed when the
// strip's properties changed.
int32_t IsTopdecoAtWall(Snapper* deco, Snapper* section, int32_t left, int32_t* changed);
int32_t DecideTopdecoBackward(Snapper* deco, Snapper* section, int32_t left, int32_t wall,
                              int32_t* changed);
// The length from the table for the section's depth code and the strip's finish; 1 when a row
// matched (so the place is acceptable).
int32_t FitTopdecoDepth(Snapper* deco, Snapper* section, int32_t* changed);
// 0.074 long; acceptable only in chrome.
int32_t FitTopdecoWallDepth(Snapper* deco, int32_t* changed);
// The length of the last row (in key order) of the finish's name; 0 when no row has it.
double TopdecoDepthOfColour(const char* colour);

// The lamps' drawings: the small one in the colour, the large one in full or as its outline.
Graph* BuildTopdecoLightGraph(rgb colour);
Graph* BuildTopdecoLight2Graph(rgb colour, int32_t outlineOnly);
Graph* NewTopdecoLight2ToolboxShape();
// The small lamp's toolbox picture, the object's finish set to chrome first.
Graph* GetTiskelLampToolboxShape(Snapper* obj);
// Puts a placed large lamp back exactly on its strip's end, the strip left where it is.
void SecureSnapPos(Snapper* lamp);

// The height coordinate of the top of the gable under a strip (the scene's z points down, so
// it is minus the gable's height, less the lift of the section's wheels); 0 when it sits on
// nothing.
double GetTopdecoBaseZ(Snapper* deco);
// The same for the strip a lamp hangs on; 0 when it hangs on none.
double GetTopdecoLightBaseZ(Snapper* lamp);
