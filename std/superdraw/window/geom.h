// The geometry the openings in superdraw walls share: a window's place on its wall line (origin
// p on the base line, x along the wall to width, y across it to depth, whose sign is the side),
// the typed depth, turning it to the other face, laying it along the wall under the pointer while
// it is dragged, the divisions of old drawings and a window's outline in the wall's elevation.
// Plain values in and out, so that the window classes and their tests share one rule.
#pragma once

#include <cstdint>

#include "kernel/basic/geom.h"

struct Graph;

namespace superdraw {

struct WindowPlace {
    PointValue p;
    double rot;
    double width;
    double depth;
};

// The drawing position of the window's local point (x, y).
PointValue WindowLocalPoint(const WindowPlace& w, double x, double y);

// A clear height below 0.1 is raised to it; one within 1e-10 of it stays.
double LimitWindowHeight(double height);

// The glazing bars drawn for a stored division count: its whole part within 1..100, whatever
// the file or the preference held (the stored value is kept).
int32_t DrawnWindowDivisions(double stored);

// The divisions of a window read from a drawing: below version 400 the two counts meant the
// other direction. Own values are those the window carries (null when it has none); the
// class's fill in. Counts come back as stored reals.
struct WindowDivisions {
    double horizontal;
    double vertical;
};
WindowDivisions LoadedWindowDivisions(int32_t version, const double* ownHorizontal,
                                      const double* ownVertical, double classHorizontal,
                                      double classVertical);

// The typed inputs of the depth: a locked Depth gives the magnitude, a locked Orientation the
// side (0 the negative one); the magnitude is never below the opening's smallest depth.
struct WindowDepthLocks {
    bool depthLocked;
    double depth;
    bool sideLocked;
    double side;
};
double TypedWindowDepth(double given, double minDepth, const WindowDepthLocks& locks);

// The same opening with its origin on the other face: depth negated.
WindowPlace FlipWindowSide(const WindowPlace& w);

// Where the pointer holds a dragged window, from the grab vector (pointer to origin) turned into
// the last wall's frame: nearer the origin end, beyond half the depth.
struct WindowGrab {
    bool holdsOrigin;
    bool holdsFarFace;
};
WindowGrab GetWindowGrab(PointValue grab, double lastAngle, double width, double depth);

// A window laid on a wall line through the snapped point: the line's direction, turned round when
// it runs against the last wall angle by more than a quarter turn so that the window keeps its
// direction; the side of the raw pointer; the origin placed so that the held end and face stay
// under the pointer. The target still lacks the drag's grab offset.
struct WindowWallLay {
    PointValue target;
    double angle;
    double depth;
};
WindowWallLay LayWindowOnWall(LineValue wall, PointValue snapped, PointValue pointer,
                              double lastAngle, double width, double lastDepth, WindowGrab grab);

// The opening in the wall's elevation (x along the wall, y up): a filled path of the rectangle
// inset by 1 mm, located at (0, elevation); the elliptical window's ellipse of the width and
// height, located at its lowest point (width / 2, elevation).
Graph* MakeRectWindowElevation(double width, double height, double elevation);
Graph* MakeEllipticalWindowElevation(double width, double height, double elevation);

}  // namespace superdraw
