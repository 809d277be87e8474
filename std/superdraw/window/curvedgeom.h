// The geometry of a window set into an arc wall, as plain values: the reference arc of radius r
// from a1 counter-clockwise to a2 about the window's centre, the wall's thickness with its sign
// (the far face at r - thick), the band of the glazing frame, the four handles, the stretches,
// the drag along arc walls keeping the window's arc length, and the turn to the other face.
// Angles are radians in the window's own frame.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

namespace superdraw {

struct CurvedWindowArc {
    double r;
    double a1;
    double a2;
    double thick;
};

// The angle at the centre a length laid across the circle takes: 2 atan(length / 2 / radius).
double ChordAngle(double length, double radius);
// The counter-clockwise sweep from a1 to a2, in [0, 2 pi).
double CurvedWindowSweep(const CurvedWindowArc& arc);

struct RadialBand {
    double inner;
    double outer;
};
// The wall the window stands in, whatever the sign of its thickness.
RadialBand CurvedWindowWall(const CurvedWindowArc& arc);
// The glazing frame's band: its depth across the wall, edge depth inside the reference face
// when inside first, else inside the far face.
RadialBand CurvedWindowFrameBand(const CurvedWindowArc& arc, double edgeDepth, double frameDepth,
                                 bool insideFirst);

// The handles right, left, top (reference face) and bottom (far face), in that order.
struct CurvedWindowHandle {
    PointValue p;
    double angle;
};
void GetCurvedWindowHandles(const CurvedWindowArc& arc, CurvedWindowHandle out[4]);

// A sweep within 3 degrees of a quarter, half or three-quarter turn (or none) becomes it.
double SnapSweepToQuarters(double sweep);

// The reference face following the pointer at the distance d from the centre while the far face
// stays; the magnitude never below the smallest. The radius follows as r - thick + new thick.
CurvedWindowArc StretchCurvedNearFace(const CurvedWindowArc& arc, double d, double minThick);
// The far face following the pointer at the distance d.
CurvedWindowArc StretchCurvedFarFace(const CurvedWindowArc& arc, double d);

// The same wall band with the reference arc on the other face.
CurvedWindowArc FlipCurvedWindow(const CurvedWindowArc& arc);

// Where the pointer held the window at the start of a drag: the grab vector from the centre
// (rot the window's rotation).
struct CurvedWindowGrab {
    CurvedWindowArc arc;
    double length;     // the arc length on the reference face
    bool onReference;  // within half the thickness of the reference face
    double exact;      // minus the arc length from the start to the grab point
    double snapped;    // the same to the nearest of start, middle and end
};
CurvedWindowGrab GetCurvedWindowGrab(const CurvedWindowArc& arc, double rot, PointValue grab);

// The window laid on the arc of centre c and radius r through the snapped point q, the pointer
// at pointer: the wall on the pointer's side, the held face on the arc, the held point on q and
// the arc length kept. exact picks the exact grab offset (the wider snap search).
CurvedWindowArc LayCurvedWindowOnArc(const CurvedWindowGrab& grab, double thick, double rot,
                                     PointValue c, double r, PointValue q, PointValue pointer,
                                     bool exact);

// The window's opening in the unrolled wall: its arc length on the reference face.
double CurvedWindowOpeningLength(const CurvedWindowArc& arc);

}  // namespace superdraw
