// The trim tool (TrimLine). Guided: a press on a shape and a drag along it hatch the stretch
// between the tool's ends in red; the release removes it from the line, arc or elliptic arc.
// Sketch: a stroke drawn from a press on empty drawing, shown in red, cuts every
// straight line, arc by radius and elliptic arc it crosses back to the nearest cut points on
// either side of the crossing: where it meets other shapes, the ends of other shapes lying on it,
// and its own ends. A whole circle without cut points goes; any other arc without them stays.
// One undo step per stroke; a fresh tool follows.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/basic/geom.h"

struct Snapper;
struct FeatureFilter;

// The pieces cut by a stroke through the points (drawing coordinates); the number of shapes cut.
int32_t SketchTrim(const std::vector<PointValue>& stroke, const Snapper* tool);
// The stretch between p and q removed from the line (both on it): deleted, shortened, or split
// into the pieces from its start to the nearer point and from its end to the farther one.
void TrimLinePieceOf(Snapper* line, PointValue p, PointValue q);

// The shape a guided trim works on, recognised from the tool's two ends.
struct GuidedTrim {
    int32_t mode = 0;  // 0 nothing, 1 a line, 2 an arc by radius, 3 an elliptic arc
    Snapper* target = nullptr;
    // The stretch: mode 2 counter-clockwise absolute angles, mode 3 parameters along the arc.
    double start = 0, end = 0;
};
// The line, arc or elliptic arc of the wall family on which both ends lie. An arc's direction
// is decided at the first look of a gesture and kept while the drag goes on; while the ends lie
// within half a degree of each other on it nothing is recognised.
GuidedTrim FindGuidedTrim(PointValue p1, PointValue p2, const Snapper* tool);
// A new gesture: the next look decides an arc's direction afresh and takes any arc.
void BeginGuidedTrimGesture();
// The stretch removed; 0 when nothing was recognised.
int32_t ApplyGuidedTrim(const GuidedTrim& trim, PointValue p1, PointValue p2);
// At most this many hatch strokes in one preview.
constexpr int32_t kMaxTrimHatch = 2000;
// The red hatch strokes over the stretch, about step apart (drawing coordinates); none for a
// step that is no positive number, at most kMaxTrimHatch spread evenly over the stretch.
std::vector<LineValue> GuidedTrimHatch(const GuidedTrim& trim, PointValue p1, PointValue p2,
                                       double step);

// Shared with the meet tools: the live, shown objects of the current view whose grid cells meet
// the box, in a stable order; and the geometry of those around the box (but skip and the tool)
// as the features of a new filter, for DeleteFeatureFilter.
std::vector<Snapper*> GetShapesInBox(RectValue box, const Snapper* tool);
FeatureFilter* GatherShapeFeatures(RectValue box, const Snapper* skip, const Snapper* tool);

void InitTrimLine();
