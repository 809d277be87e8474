// Snapping onto superdraw geometry for objects of other packages while they are dragged (the
// connector's free end, wall lamps, spot racks). The superdraw package registers its search when
// it starts; without it there is no superdraw geometry and nothing is found.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Snapper;

struct FeatureSnapHooks {
    // 1 when a feature of superdraw geometry lies at (x, y): the point on it, the direction there
    // (for a point feature the direction from it to (x, y)), the object that owns it and whether
    // it is a point feature.
    int32_t (*find)(Snapper* obj, double x, double y, PointValue* point, double* angle,
                    Snapper** owner, int32_t* isPoint);
};
void SetFeatureSnapHooks(const FeatureSnapHooks& hooks);
// The registered search's answer; 0 while nothing is registered.
int32_t FindFeatureSnap(Snapper* obj, double x, double y, PointValue* point, double* angle,
                        Snapper** owner, int32_t* isPoint);

// The superdraw package's search.
// q's nearer end of a-b; b when both are as near (within 1e-10).
PointValue NearerSegmentEnd(PointValue q, PointValue a, PointValue b);
// The nearest segment, arc, elliptic arc or point of a superdraw wall shape within the dragged
// shape's snapping reach of the point: kept for the next direction, its reference point (a
// segment's start, a centre, the point) written into the point. Nothing near: none kept.
void FindNearestSpdFeature(Snapper* shape, PointValue* point);
// During a drag: the pointer snapped onto a point of the shapes around, or onto the nearest wall
// line, arc or ellipse, with the direction along it that has the pointer on its left (for a
// point feature the direction from it to the pointer, *isPoint 1); the owner of what was found.
// 1 when the point differs from p. Outside a drag 0, nothing written.
int32_t SnapToSpdGeometry(Snapper* shape, PointValue p, PointValue* out, double* angle,
                          int32_t* isPoint, Snapper** owner);
void FreeSpdSnapFeatures();
// Fills the FindFeatureSnap hook with SnapToSpdGeometry.
void RegisterSpdFeatureSnap();
