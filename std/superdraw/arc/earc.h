// The elliptic arc by radii (EArcR) and its placed form: the position is the centre, the rotation
// the direction of axis A, EArcRA and EArcRB the radii along and across it, EArcA1 and EArcA2 the
// parameters (eccentric angles) of its ends; a placed arc runs counter-clockwise from A1 to A2.
// While it is drawn, EArcCcw swaps the ends as drawn; the drop folds it into the angles. The
// geometry itself is in earcgeom.h.
#pragma once

#include <cstdint>

#include "kernel/basic/enum.h"
#include "kernel/basic/geom.h"
#include "std/superdraw/arc/earcgeom.h"

struct Snapper;
struct Snap;

// Radii from 0 up to (not including) the arcs' limit, finite angles.
int32_t IsEArcGeometryValid(double ra, double rb, double a1, double a2);
// A new EArcR on layer 9, in no drawing yet.
Snapper* NewEArcR();
// The arc inserted at the centre as the drawing window inserts, with the template's properties
// (not its typed-input locks or thickness), a template's direction flag folded into the angles,
// the angles brought into [0, 2 pi). Null when it did not survive the insertion.
Snapper* InitEArc(Snapper* arc, PointValue centre, double ra, double rb, double rotation, double a1,
                  double a2, Snapper* temp);
// NewEArcR and InitEArc; null (nothing made) when the geometry is not valid.
Snapper* CreateEArcR(PointValue centre, double ra, double rb, double rotation, double a1, double a2,
                     Snapper* temp);
// The placed arc's geometry in drawing coordinates.
EArcValue GetEArcValue(const Snapper* arc);
// One drag step: the radii as magnitudes; nothing outside a drag or when nothing changes.
void AnimateEArc(Snapper* arc, PointValue centre, double ra, double rb, double rotation, double a1,
                 double a2, int32_t ccw);
// The same with the typed radii, angle and direction winning.
void AnimateEArcWithInput(Snapper* arc, PointValue centre, double ra, double rb, double rotation,
                          double a1, double a2, int32_t ccw);
// The arc's values into the panel's fields 0 to 6 (radius A, radius B, angle, x, y, clockwise,
// sweep).
void ShowEArcInput(Snapper* arc);
// The step of the handle of that name towards the point.
void StretchEArcHandle(Snapper* arc, EnumSym name, PointValue p);
// The six handles: "center", "left" (start), "down" (end), "right" and "up" (the axis ends on
// the arc's side) and "right2" (the rotation, half-way along axis A).
Snap* MakeEArcSnaps(Snap* existing, double ra, double rb, double a1, double a2, int32_t ccw);

namespace superdraw {
void InitBasicEArc();
void InitEArcStretchClass();
void InitEArcR();
}  // namespace superdraw
